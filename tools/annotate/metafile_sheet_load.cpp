/* Imports CGM files into the displayed part as drawing sheets, each sheet
   named after its file (the name made free of the sheets already there,
   letter case aside). The files are chosen in the multi-file picker.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\metafile_sheet_load.txt and the picker's reply
   (MY_sel_more_file of the annotate library). */
#define UF_CALL_SOURCE "metafile_sheet_load"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "annotate.h"
#include "call_report.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cgm.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_part.h"

#define CATALOGUE FRAME_LANG_DIR "\\metafile_sheet_load.txt"
#define CGM_FILTER "CGM Files (*.cgm) $ *.cgm"
#define SHEET_NAME_MAX 30   /* longer stems are cut to the base */
#define SHEET_NAME_BASE 27  /* room for "-n" after it */

/* The drawing sheets of the part, as the host lists them. */
typedef struct drawing_sheet_entry {
  tag_t sheet;
  char name[UF_OBJ_NAME_BUFSIZE];
  struct drawing_sheet_entry *next;
} drawing_sheet_entry;

static void show_text(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, CATALOGUE)) MY_show_message(text);
}

static void free_sheets(drawing_sheet_entry **list) {
  while (*list) {
    drawing_sheet_entry *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

/* The part's drawing sheets in the host's order; 0 after a message. */
static int get_existent_shee(drawing_sheet_entry **list) {
  *list = NULL;
  int count = 0;
  tag_t *drawings = NULL;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &drawings)) != 0) return 0;
  drawing_sheet_entry **tail = list;
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    drawing_sheet_entry *e = (drawing_sheet_entry *)calloc(1, sizeof *e);
    if (!e) {
      show_text("get_existent_shee_02:");
      ok = 0;
      break;
    }
    e->sheet = drawings[i];
    if (UF_CALL(UF_OBJ_ask_name(drawings[i], e->name)) != 0) {
      free(e);
      show_text("get_existent_shee_01:");
      ok = 0;
      break;
    }
    *tail = e;
    tail = &e->next;
  }
  if (drawings) UF_free(drawings);
  if (!ok) free_sheets(list);
  return ok;
}

static int sheet_known(const drawing_sheet_entry *list, tag_t sheet) {
  for (; list; list = list->next)
    if (list->sheet == sheet) return 1;
  return 0;
}

static int name_taken(const drawing_sheet_entry *list, const char *name) {
  for (; list; list = list->next)
    if (strcasecmp(list->name, name) == 0) return 1;
  return 0;
}

/* The name for a sheet of this stem: the stem (a longer one cut to 27
   bytes, never inside a character), else the base with -1, -2, ...,
   whichever the known sheets do not bear. */
static void metafile_sheet_name(const drawing_sheet_entry *known, const char *stem, char *out, size_t size) {
  char base[SHEET_NAME_BASE + 1], first[SHEET_NAME_MAX + 1];
  MY_copy_text(base, sizeof base, stem);
  if (strlen(stem) > SHEET_NAME_MAX)
    MY_copy_text(first, sizeof first, base);
  else
    MY_copy_text(first, sizeof first, stem);
  if (!name_taken(known, first)) {
    MY_copy_text(out, size, first);
    return;
  }
  for (int n = 1;; ++n) {
    char candidate[SHEET_NAME_BASE + 16];
    snprintf(candidate, sizeof candidate, "%s-%d", base, n);
    if (!name_taken(known, candidate)) {
      MY_copy_text(out, size, candidate);
      return;
    }
  }
}

/* Names the one sheet the import added; 0 (after its message) unless
   exactly one is new. The known sheets are read again either way, so a
   failed import does not make the next file's sheet look like two. */
static int set_import_sheet_nam(drawing_sheet_entry **known, const char *stem) {
  drawing_sheet_entry *now = NULL;
  if (!get_existent_shee(&now)) return 0;
  tag_t fresh = NULL_TAG;
  int fresh_count = 0;
  for (const drawing_sheet_entry *e = now; e; e = e->next)
    if (!sheet_known(*known, e->sheet)) fresh = e->sheet, ++fresh_count;
  int ok = fresh_count == 1;
  if (ok) {
    char name[UF_OBJ_NAME_BUFSIZE];
    metafile_sheet_name(*known, stem, name, sizeof name);
    ok = UF_CALL(UF_OBJ_set_name(fresh, name)) == 0;
    if (ok)
      for (drawing_sheet_entry *e = now; e; e = e->next)
        if (e->sheet == fresh) MY_copy_text(e->name, sizeof e->name, name);
  } else {
    show_text("set_import_sheet_nam_01:");
  }
  free_sheets(known);
  *known = now;
  return ok;
}

/* The file's name without its folder and without its last extension. */
static void file_stem(const char *path, char *out, size_t size) {
  const char *name = path;
  for (const unsigned char *p = (const unsigned char *)path; *p; ++p) {
    if (*p >= 0x80 && p[1]) {  /* the second byte of a character is no separator */
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/') name = (const char *)p + 1;
  }
  MY_copy_text(out, size, name);
  char *dot = strrchr(out, '.');
  if (dot && dot != out) *dot = '\0';
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message("当前没有图档打开!");
    UF_terminate();
    return;
  }
  char *names[SEL_MORE_FILE_MAX];
  int count = 0;
  drawing_sheet_entry *known = NULL;
  if (restrict_nx_versio() && MY_sel_more_file(&count, names, CGM_FILTER) && get_existent_shee(&known)) {
    for (int i = 0; i < count; ++i) {
      UF_CALL(UF_CGM_import_cgm(names[i], NULL));
      char stem[MAX_FSPEC_SIZE + 1];
      file_stem(names[i], stem, sizeof stem);
      set_import_sheet_nam(&known, stem);
    }
  }
  for (int i = 0; i < count; ++i) free(names[i]);
  free_sheets(&known);
  UF_terminate();
}
