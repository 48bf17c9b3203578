/* The material library of the layout and list commands:
   D:\kx_conf\other_def\material_lib.def, one material a line: name,
   density, a class word and two numbers, separated by blanks; a line
   holding '#' anywhere is a comment.

   Catalogue: my_func.txt (read_mat_densit_01: to _03:). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kx_win.h"
#include "my_func.h"

#include "elecrecord.h"

static const char *const MATERIAL_FILE = "D:\\kx_conf\\other_def\\material_lib.def";

static void show_catalogue_text(const char *key)
{
  char catalogue[MAX_FSPEC_SIZE], text[FRAME_TEXT_BUFSIZE];
  snprintf(catalogue, sizeof catalogue, "%s\\my_func.txt", FRAME_LANG_DIR);
  if (read_lang_text(key, text, catalogue)) MY_show_message(text);
}

static void show_file_missing(void)
{
  char catalogue[MAX_FSPEC_SIZE], before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE];
  snprintf(catalogue, sizeof catalogue, "%s\\my_func.txt", FRAME_LANG_DIR);
  if (!read_lang_text("read_mat_densit_01:", before, catalogue)) return;
  if (!read_lang_text("read_mat_densit_02:", after, catalogue)) return;
  char message[3 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE];
  snprintf(message, sizeof message, "%s %s %s", before, MATERIAL_FILE, after);
  MY_show_message(message);
}

/* Copies a word into a field of `size` bytes; a longer word keeps whole
   characters of code page 936 only (a lead byte is never left without its
   second byte). */
static void copy_word(char *field, size_t size, const char *word, size_t length)
{
  size_t n = 0;
  while (n < length) {
    size_t step = ((unsigned char)word[n] >= 0x81 && n + 1 < length) ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  memcpy(field, word, n);
  field[n] = '\0';
}

static int is_blank(char c)
{
  return c == ' ' || c == '\t';
}

/* The piece as a material line: comment and short pieces give 0; else the
   text without its leading blanks and trailing line ends and blanks. */
static char *material_text_of(char *piece)
{
  if (piece[0] == '\0' || strchr(piece, '#')) return NULL;
  while (is_blank(*piece)) piece++;
  size_t n = strlen(piece);
  while (n > 0 && (piece[n - 1] == '\r' || piece[n - 1] == '\n' || is_blank(piece[n - 1]))) piece[--n] = '\0';
  return n < 2 ? NULL : piece;
}

/* Fills the entry from the words of a material line. */
static void fill_entry(material_entry *e, const char *line)
{
  int word = 0;
  const char *p = line;
  while (*p != '\0' && word < 5) {
    while (is_blank(*p) || *p == '\n') p++;
    if (*p == '\0') break;
    const char *start = p;
    while (*p != '\0' && !is_blank(*p) && *p != '\n') p++;
    size_t length = (size_t)(p - start);
    char number[MAT_LINE_BUFSIZE];
    memcpy(number, start, length);
    number[length] = '\0';
    switch (++word) {
    case 1: copy_word(e->name, sizeof e->name, start, length); break;
    case 2: e->density = atof(number); break;
    case 3: copy_word(e->third, sizeof e->third, start, length); break;
    case 4: e->fourth = atof(number); break;
    case 5: e->fifth = atof(number); break;
    }
  }
}

static void free_entries(material_entry *e)
{
  while (e) {
    material_entry *next = e->next;
    free(e);
    e = next;
  }
}

int read_mat_densit(material_entry **head)
{
  *head = NULL;
  FILE *fp = kx_fopen(MATERIAL_FILE, "r");
  if (!fp) {
    show_file_missing();
    return 0;
  }
  material_entry *first = NULL, *last = NULL;
  char piece[MAT_LINE_BUFSIZE];
  while (fgets(piece, sizeof piece, fp)) {
    char *line = material_text_of(piece);
    if (!line) continue;
    material_entry *e = (material_entry *)calloc(1, sizeof *e);
    if (!e) {
      fclose(fp);
      free_entries(first);
      show_catalogue_text("read_mat_densit_03:");
      return 0;
    }
    fill_entry(e, line);
    if (last) last->next = e;
    else first = e;
    last = e;
  }
  fclose(fp);
  *head = first;
  return 1;
}
