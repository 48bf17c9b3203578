/* The clamp library on disk: the family names, the catalogue
   "clamp_type.def" of a library folder, the library list and the paths of
   a clamp's part and picture. */
#define UF_CALL_SOURCE "clamptools"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "clamptools.h"
#include "uf.h"
#include "kx_win.h"
#include "uf_cfi.h"

/* The catalogue keys of the five families, in family order. */
static const char *const kFamilyKeys[CLAMP_FAMILY_COUNT] = {"fc_clamp_char:", "ac_clamp_char:", "pb_clamp_char:",
                                                            "ux_clamp_char:", "tx_clamp_char:"};
/* A catalogue line has at most this many columns. */
#define CLAMP_COLUMNS 6

int clamp_read_family_names(clamp_family_names *names) {
  for (int i = 0; i < CLAMP_FAMILY_COUNT; ++i)
    if (!read_lang_text(kFamilyKeys[i], names->text[i], CLAMP_MOUNT_CATALOGUE)) return 0;
  return 1;
}

int clamp_family_of(const clamp_family_names *names, const char *family) {
  if (family == NULL) return -1;
  for (int i = 0; i < CLAMP_FAMILY_COUNT; ++i)
    if (strcmp(names->text[i], family) == 0) return i;
  return -1;
}

static int is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/* Cuts the line at ';' and '=' into at most CLAMP_COLUMNS columns, blanks
   and line ends removed (inside a column too); columns not on the line stay
   empty. */
static void split_columns(const char *line, char columns[CLAMP_COLUMNS][CLAMP_TEXT_BUFSIZE]) {
  memset(columns, 0, sizeof(char) * CLAMP_COLUMNS * CLAMP_TEXT_BUFSIZE);
  int column = 0;
  size_t len = 0;
  for (const char *c = line; *c != '\0'; ++c) {
    if (*c == ';' || *c == '=') {
      if (++column == CLAMP_COLUMNS) return;
      len = 0;
    } else if (!is_blank_byte(*c) && len + 1 < CLAMP_TEXT_BUFSIZE) {
      columns[column][len++] = *c;
    }
  }
}

/* A size column "L", "LxW" or "LXW": CLAMP_LINE_TAKEN, or the error code. */
static int parse_size(const char *column, double *length, double *width) {
  if (column[0] == '\0') return CLAMP_LINE_EMPTY_SIZE;
  for (const char *c = column; *c != '\0'; ++c)
    if (!isdigit((unsigned char)*c) && *c != '.' && *c != 'x' && *c != 'X') return CLAMP_LINE_BAD_SIZE;
  *length = atof(column);
  const char *x = strpbrk(column, "xX");
  *width = x != NULL ? atof(x + 1) : 0.0;
  return CLAMP_LINE_TAKEN;
}

/* A Z blank column: empty (read as 0) or digits and points. */
static int z_blank_column_ok(const char *column) {
  for (const char *c = column; *c != '\0'; ++c)
    if (!isdigit((unsigned char)*c) && *c != '.') return 0;
  return 1;
}

int clamp_parse_line(const char *line, const clamp_family_names *names, clamp_record *out, char *bad_column) {
  memset(out, 0, sizeof *out);
  if (bad_column != NULL) bad_column[0] = '\0';
  if (strchr(line, '#') != NULL || strlen(line) <= 4) return CLAMP_LINE_SKIPPED;
  int only_blanks = 1;
  for (const char *c = line; *c != '\0'; ++c) only_blanks = only_blanks && is_blank_byte(*c);
  if (only_blanks) return CLAMP_LINE_SKIPPED;

  char col[CLAMP_COLUMNS][CLAMP_TEXT_BUFSIZE];
  split_columns(line, col);
  snprintf(out->name, sizeof out->name, "%s", col[0]);
  snprintf(out->family, sizeof out->family, "%s", col[1]);
  int family = clamp_family_of(names, out->family);
  if (family < 0) return CLAMP_LINE_TAKEN;
  /* family | first number column | size column | Z blank column | picture column
     (the groove width and the plate minimum are single numbers: a size
     column's first number) */
  static const int kColumns[CLAMP_FAMILY_COUNT][4] = {
      {2, 3, 4, 5}, {2, 3, 4, 5}, {2, 3, 4, 5}, {-1, -1, 2, 3}, {-1, -1, 2, 3}};
  const int *c = kColumns[family];
  double a = 0, b = 0, p = 0, q = 0;
  for (int i = 0; i < 2; ++i) {
    if (c[i] < 0) continue;
    int result = i == 0 ? parse_size(col[c[i]], &a, &b) : parse_size(col[c[i]], &p, &q);
    if (result != CLAMP_LINE_TAKEN) {
      if (bad_column != NULL) snprintf(bad_column, CLAMP_TEXT_BUFSIZE, "%s", col[c[i]]);
      return result;
    }
  }
  switch (family) {
    case CLAMP_SQUARE_SLOT:
      out->slot_length = a;
      out->slot_width = b;
      out->second_length = p;
      out->second_width = q;
      break;
    case CLAMP_GROOVE:
      out->groove_width = a;
      out->clamp_length = p;
      out->clamp_width = q;
      break;
    case CLAMP_FLAT_PLATE:
      out->plate_min_length = a;
      out->plate_length = p;
      out->plate_width = q;
      break;
    default:
      break;
  }
  /* the Z blank is a length too: digits and "." only, so that a negative
     or exponent-sized stock is refused with the line rather than taken */
  if (!z_blank_column_ok(col[c[2]])) {
    if (bad_column != NULL) snprintf(bad_column, CLAMP_TEXT_BUFSIZE, "%s", col[c[2]]);
    return CLAMP_LINE_BAD_SIZE;
  }
  out->z_blank[family] = atof(col[c[2]]);
  snprintf(out->picture, sizeof out->picture, "%s", col[c[3]]);
  return CLAMP_LINE_TAKEN;
}

void clamp_free_records(clamp_record *list) {
  while (list != NULL) {
    clamp_record *next = list->next;
    free(list);
    list = next;
  }
}

/* The size message: "%s: %s" of the catalogue text and the column, or the
   text alone for an empty column. */
static void show_size_message(int code, const char *column) {
  char text[FRAME_TEXT_BUFSIZE];
  if (code == CLAMP_LINE_EMPTY_SIZE) {
    MY_show_catalogue_text("divide_len_and_widt_01:", CLAMP_MOUNT_CATALOGUE);
    return;
  }
  if (!read_lang_text("divide_len_and_widt_02:", text, CLAMP_MOUNT_CATALOGUE)) return;
  char message[FRAME_TEXT_BUFSIZE * 2 + 4];
  snprintf(message, sizeof message, "%s: %s", text, column);
  MY_show_message(message);
}

int read_clamp_dat(const char *library_folder, const clamp_family_names *names, clamp_record **list) {
  *list = NULL;
  char path[CLAMP_TEXT_BUFSIZE * 2];
  snprintf(path, sizeof path, "%s\\%s", library_folder, CLAMP_CATALOGUE_FILE);
  FILE *file = MY_file_exists(path) ? kx_fopen(path, "r") : NULL;
  if (file == NULL) {
    char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("read_clamp_dat_01:", before, CLAMP_MOUNT_CATALOGUE) &&
        read_lang_text("read_clamp_dat_02:", after, CLAMP_MOUNT_CATALOGUE)) {
      char message[FRAME_TEXT_BUFSIZE * 2 + CLAMP_TEXT_BUFSIZE * 2 + 8];
      snprintf(message, sizeof message, "%s\xa1\xb0%s\xa1\xb1%s", before, path, after);
      MY_show_message(message);
    }
    return 0;
  }
  clamp_record *head = NULL, **tail = &head;
  char line[CLAMP_LINE_BUFSIZE + 1];
  int result = 1;
  while (fgets(line, sizeof line, file) != NULL) {
    /* A line longer than the buffer goes on in the next read: drop the rest. */
    size_t len = strlen(line);
    if (len > 0 && line[len - 1] != '\n' && !feof(file)) {
      int ch;
      while ((ch = fgetc(file)) != EOF && ch != '\n') {
      }
    }
    clamp_record record;
    char bad[CLAMP_TEXT_BUFSIZE];
    int code = clamp_parse_line(line, names, &record, bad);
    if (code == CLAMP_LINE_SKIPPED) continue;
    if (code != CLAMP_LINE_TAKEN) {
      show_size_message(code, bad);
      result = -1;
      break;
    }
    clamp_record *node = (clamp_record *)malloc(sizeof *node);
    if (node == NULL) {
      result = -1;
      break;
    }
    *node = record;
    node->next = NULL;
    *tail = node;
    tail = &node->next;
  }
  fclose(file);
  if (result != 1) {
    clamp_free_records(head);
    return result;
  }
  *list = head;
  return 1;
}

const clamp_record *clamp_find(const clamp_record *list, const char *name) {
  for (const clamp_record *r = list; r != NULL && name != NULL; r = r->next)
    if (strcasecmp(r->name, name) == 0) return r;
  return NULL;
}

double clamp_z_blank_default(const clamp_record *record, int family) {
  return record != NULL && family >= 0 && family < CLAMP_FAMILY_COUNT ? record->z_blank[family] : 0.0;
}

static int compare_names(const void *a, const void *b) {
  return strcasecmp((const char *)a, (const char *)b);
}

int list_clamp_libraries(char names[][CLAMP_TEXT_BUFSIZE], int *count) {
  *count = 0;
  if (uc4508(CLAMP_ROOT_DIR, 10240, 2, "*") != 0) return 0;
  while (*count < CLAMP_MAX_LIBRARIES && uc4518() == 0) {
    char path[MAX_FSPEC_SIZE + 1], name[MAX_FSPEC_SIZE + 1];
    if (uc4519(path) != 0 || uc4574(path, 3, name) != 0) continue;
    if (strchr(name, '.') != NULL || strlen(name) >= CLAMP_TEXT_BUFSIZE) continue;
    snprintf(names[*count], CLAMP_TEXT_BUFSIZE, "%s", name);
    ++*count;
  }
  uc4548();
  qsort(names, (size_t)*count, CLAMP_TEXT_BUFSIZE, compare_names);
  return 1;
}

int clamp_part_path(const char *library, const char *clamp_name, char *path, size_t size) {
  int n = snprintf(path, size, "%s\\%s\\%s.prt", CLAMP_ROOT_DIR, library, clamp_name);
  return n > 0 && (size_t)n < size;
}

int clamp_picture_path(const char *library, const char *picture, char *path, size_t size) {
  int n = snprintf(path, size, "%s\\%s\\%s", CLAMP_ROOT_DIR, library, picture);
  return n > 0 && (size_t)n < size;
}
