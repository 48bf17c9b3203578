/* Standard-size tables of the blank lists: the reader of kl_yz_material:
   and kl_yx_material: and the fit of a blank to a table. */
#define UF_CALL_SOURCE "blanklib"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "blanklib.h"
#include "call_report.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"

namespace {

const int kMaxRows = 29;        /* rows a table may hold */
const int kMaxSizes = 30;       /* sizes of one row, the first included */
const size_t kWordMax = 79;     /* longer words of the file are dropped */

enum table_result { TABLE_OK, TABLE_NO_FILE, TABLE_NO_KEY, TABLE_NO_END, TABLE_NO_SECOND, TABLE_ROWS_ORDER,
                    TABLE_SIZES_ORDER };

/* The file's text as Windows text mode gives it (no CR). */
struct text_cursor {
  const char *p;
  const char *end;
  int peek() const { return p < end ? (unsigned char)*p : EOF; }
  int get() { return p < end ? (unsigned char)*p++ : EOF; }
};

bool is_gap(int c) { return c == ' ' || c == '\t' || c == ','; }
bool is_x(int c) { return c == 'x' || c == 'X'; }

/* Moves past the key word; false when the file has no such word. */
bool find_key(text_cursor &t, const char *key) {
  char word[kWordMax + 2];
  size_t n = 0;
  bool too_long = false;
  for (;;) {
    int c = t.get();
    if (c == EOF || is_gap(c) || c == '\n') {
      word[n] = '\0';
      if (!too_long && n > 0 && strcmp(word, key) == 0) return true;
      if (c == EOF) return false;
      n = 0, too_long = false;
      continue;
    }
    if (n < kWordMax) word[n++] = (char)c;
    else too_long = true;
  }
}

double to_number(const char *text) { return strtod(text, NULL); }

/* Reads the rows after the key: TABLE_OK at the end word, TABLE_NO_END when
   the file or the row limit comes first. */
table_result read_rows(text_cursor &t, kl_size_table *table) {
  memset(table, 0, sizeof *table);
  for (int row = 0;; ++row) {
    if (row >= kMaxRows) return TABLE_NO_END;
    char word[kWordMax + 1];
    size_t n = 0;
    int c;
    while ((c = t.peek()) != EOF && (is_gap(c) || c == '\n' || c == '\r' || is_x(c))) t.get();
    if (c == EOF) return TABLE_NO_END;
    while ((c = t.peek()) != EOF && !is_gap(c) && c != '\n' && !is_x(c)) {
      t.get();
      if (n < kWordMax) word[n++] = (char)c;
    }
    if (c != EOF && !is_x(c)) t.get(); /* an x stays for the next size */
    word[n] = '\0';
    table->cell[row][0] = to_number(word);
    for (int col = 1; col < kMaxSizes; ++col) {
      while ((c = t.peek()) != EOF && is_gap(c)) t.get();
      if (c == EOF) return TABLE_NO_END;
      if (c == '\n') {
        t.get();
        table->cell[row][col] = BLANK_NO_SIZE;
        break;
      }
      n = 0;
      while ((c = t.peek()) != EOF && !is_x(c) && !is_gap(c) && c != '\n') {
        t.get();
        if (n < kWordMax) word[n++] = (char)c;
      }
      word[n] = '\0';
      if (strcmp(word, "EOF") == 0) {
        table->cell[row][col] = BLANK_NO_SIZE;
        table->cell[row + 1][0] = table->cell[row + 1][1] = BLANK_NO_SIZE;
        return TABLE_OK;
      }
      if (!is_x(c)) {
        /* Text that is neither a size nor the end word: the row ends here. */
        table->cell[row][col] = BLANK_NO_SIZE;
        break;
      }
      while ((c = t.peek()) != EOF && (is_gap(c) || is_x(c))) t.get();
      n = 0;
      while ((c = t.peek()) != EOF && !is_x(c) && !is_gap(c) && c != '\n') {
        t.get();
        if (n < kWordMax) word[n++] = (char)c;
      }
      if (c != EOF && is_gap(c)) t.get();
      word[n] = '\0';
      table->cell[row][col] = to_number(word);
    }
  }
}

table_result check_table(kl_size_table *table) {
  if (!(table->cell[0][0] > 0)) return TABLE_NO_SECOND;
  for (int r = 0; r < KL_TABLE_SIZE; ++r)
    if (table->cell[r][0] > 0 && !(table->cell[r][1] > 0)) return TABLE_NO_SECOND;
  double previous_first = 0;
  for (int r = 0; r < KL_TABLE_SIZE; ++r) {
    double *row = table->cell[r];
    if (!(row[0] > 0)) continue;
    for (int c = 0; c < KL_TABLE_SIZE; ++c)
      if (row[c] != 0) row[c] = MY_round_to_decimals(row[c], 2);
    if (r > 0 && !(row[0] > previous_first)) return TABLE_ROWS_ORDER;
    previous_first = row[0];
    for (int c = 2; c < KL_TABLE_SIZE && row[c] != 0; ++c)
      if (!(row[c] > row[c - 1])) return TABLE_SIZES_ORDER;
  }
  return TABLE_OK;
}

/* The box of a table problem: "first path second" from my_func1.txt, or the
   one text of _05. */
void show_table_message(const char *routine, table_result result, const char *path) {
  int first = 0, second = 0;
  switch (result) {
    case TABLE_NO_FILE: first = 8, second = 9; break;
    case TABLE_NO_KEY: first = 10, second = 11; break;
    case TABLE_NO_END: first = 16, second = 17; break;
    case TABLE_NO_SECOND: first = 5; break;
    case TABLE_ROWS_ORDER: first = 12, second = 13; break;
    case TABLE_SIZES_ORDER: first = 14, second = 15; break;
    default: return;
  }
  char key[64], a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE] = "";
  snprintf(key, sizeof key, "%s_%02d:", routine, first);
  if (!read_lang_text(key, a, MY_FUNC1_CATALOGUE)) return;
  if (second) {
    snprintf(key, sizeof key, "%s_%02d:", routine, second);
    if (!read_lang_text(key, b, MY_FUNC1_CATALOGUE)) return;
  }
  char message[3 * FRAME_TEXT_BUFSIZE + 8];
  if (second)
    snprintf(message, sizeof message, "%s %s %s", a, path, b);
  else
    snprintf(message, sizeof message, "%s", a);
  uc1601(message, 1);
}

/* The whole file as text, CR dropped; NULL when it cannot be read. */
char *read_text_file(const char *path, size_t *size) {
  FILE *f = kx_fopen(path, "r");
  if (!f) return NULL;
  size_t cap = 4096, n = 0;
  char *text = (char *)malloc(cap);
  int c;
  while (text && (c = fgetc(f)) != EOF) {
    if (c == '\r') continue;
    if (n + 1 >= cap) {
      char *grown = (char *)realloc(text, cap *= 2);
      if (!grown) free(text);
      text = grown;
      if (!text) break;
    }
    text[n++] = (char)c;
  }
  fclose(f);
  if (text) text[n] = '\0';
  *size = n;
  return text;
}

int read_table(kl_size_table *table, const char *path, const char *key, const char *routine) {
  size_t size = 0;
  char *text = read_text_file(path, &size);
  table_result result = TABLE_NO_FILE;
  if (text) {
    text_cursor t = {text, text + size};
    result = !find_key(t, key) ? TABLE_NO_KEY : read_rows(t, table);
    if (result == TABLE_OK) result = check_table(table);
    free(text);
  }
  if (result == TABLE_OK) return 1;
  show_table_message(routine, result, path);
  return 0;
}

}  // namespace

int read_kl_yz_material(kl_size_table *table, const char *path) {
  return read_table(table, path, "kl_yz_material:", "read_kl_yz_material");
}

int read_kl_yx_material(kl_size_table *table, const char *path) {
  return read_table(table, path, "kl_yx_material:", "read_kl_yx_material");
}

void kl_table_fit(const kl_size_table *table, double width, double width_add, double second, double second_add,
                  double *std_width, double *std_second) {
  const double eps = 1e-9;
  double w = MY_round_to_decimals(width, 2) + 2 * width_add;
  double s = MY_round_to_decimals(second, 2) + second_add;
  *std_width = *std_second = BLANK_NO_SIZE;
  for (int r = 0; r < KL_TABLE_SIZE; ++r) {
    const double *row = table->cell[r];
    if (!(row[0] >= w - eps)) continue;
    *std_width = row[0];
    for (int c = 1; c < KL_TABLE_SIZE; ++c)
      if (row[c] != 0 && row[c] >= s - eps) {
        *std_second = row[c];
        return;
      }
    return;
  }
}
