/* Writes electrode strips one per file: the strips are picked by hand one
   after another, or formed from one pick by layer or by the Y position of
   the electrodes; each strip is copied, moved with its box centre onto the
   Z axis and its top to a height, and written as a part file, IGES and STEP
   (AP203), with a list file for outside electrode software. The picked
   bodies, the work coordinate system and the layers are as before when the
   run ends.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\spark_strip_files.txt, D:\kx_conf\config.def,
   D:\kx_conf\temp\spark_strip_files.dat. Writes the state file whenever
   the dialog closes, the exported files and the list files. */
#define UF_CALL_SOURCE "spark_strip_files"

#include <stddef.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "spark_strip_files_dlg_kx_items.h"
#include "blanklib.h"
#include "elec_base_module.h"
#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_strip_files.txt"
#define CREDIT "( Kelto software, kelto@kelto.cn )"
#define NO_XT_TEXT "本系统不能写 Parasolid 文本文件 (x_t), 请选择 PRT, IGES 或 STEP 格式!"

/* ---- the dialog-state record, 64 bytes as stored ---- */

typedef struct strip_export_state {
  int to_origin;     /* TOGGLE_4 */
  int write_part;    /* TOGGLE_5 */
  int write_xt;      /* TOGGLE_6 */
  int write_iges;    /* TOGGLE_10 */
  int write_step;    /* TOGGLE_11 */
  int by_group_name; /* TOGGLE_0 */
  int sel_elec_type; /* OPTION_1: 0 by hand, 1 automatic */
  int auto_type;     /* OPTION_2: 0 by layer, 1 by Y */
  int list_kind;     /* OPTION_14 */
  int list_per_item; /* OPTION_15 */
  int part_preview;  /* TOGGLE_12 */
  int reserved;      /* kept as read */
  double y_tol;      /* REAL_3 */
  double z_level;    /* REAL_2 */
} strip_export_state;
static_assert(sizeof(strip_export_state) == 64, "the stored record is 64 bytes");
static_assert(offsetof(strip_export_state, y_tol) == 48, "offset of REAL_3");
static_assert(offsetof(strip_export_state, z_level) == 56, "offset of REAL_2");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_4, strip_export_state, to_origin, 1, 0),
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_5, strip_export_state, write_part, 1, 0),
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_6, strip_export_state, write_xt, 0, 0),
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_10, strip_export_state, write_iges, 0, 0),
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_11, strip_export_state, write_step, 0, 0),
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_0, strip_export_state, by_group_name, 0, 0),
    MY_INT_FIELD(SPARK_STRIP_FILES_OPTION_1, strip_export_state, sel_elec_type, 0, 1, 1, 0),
    MY_INT_FIELD(SPARK_STRIP_FILES_OPTION_2, strip_export_state, auto_type, 0, 1, 1, 0),
    MY_INT_FIELD(SPARK_STRIP_FILES_OPTION_14, strip_export_state, list_kind, 0, 3, 0, 0),
    MY_INT_FIELD(SPARK_STRIP_FILES_OPTION_15, strip_export_state, list_per_item, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(SPARK_STRIP_FILES_TOGGLE_12, strip_export_state, part_preview, 0, 0),
    MY_INT_FIELD(NULL, strip_export_state, reserved, -2147483647 - 1, 2147483647, 0, 0),
    MY_REAL_FIELD(SPARK_STRIP_FILES_REAL_3, strip_export_state, y_tol, -1.0e6, 1.0e6, 3.0, 0),
    MY_REAL_FIELD(SPARK_STRIP_FILES_REAL_2, strip_export_state, z_level, -1.0e6, 1.0e6, 0.0, 0),
};
#define STATE_FIELD_COUNT ((int)(sizeof kStateFields / sizeof kStateFields[0]))

static const strip_export_state kDefaults = {1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 3.0, 0.0};

/* One exported strip's box before any move, for the overlap report. */
typedef struct strip_box_node {
  char name[80];
  double min[3], max[3];
  struct strip_box_node *next;
} strip_box_node;

typedef struct strip_run {
  strip_export_state s;
  char start_name[EXPORT_START_NAME_BUFSIZE];
  char list_name[EXPORT_LIST_NAME_BUFSIZE];
  int bridge;
  char display_part_file[EXPORT_PATH_BUFSIZE];
  char folder[EXPORT_PATH_BUFSIZE];
  char prefix[EXPORT_START_NAME_BUFSIZE];
  int start_number;
  blank_strip_table strips;
  strip_box_node *nodes;
  FILE *list_file;
  char list_path[EXPORT_PATH_BUFSIZE];
  kx_new_file_t *list_temp;
  int list_complete; /* the run went through: its list replaces the old one even when empty */
  int listed;                   /* entries written into the icam list */
  int list_unwritten;           /* the shared list could not be put in place: a file not written */
  MY_held_entries icam_entries; /* the icam list's, until its head can say how many */
  translator_log_list logs;
  char preview[EXPORT_PREVIEW_MAX][EXPORT_PATH_BUFSIZE];
  int preview_count;
  export_guard guard;
} strip_run;

static strip_run s_run;
static MY_dlg_record s_record = {SOURCE, kStateFields, STATE_FIELD_COUNT, &s_run.s, sizeof s_run.s, 0};

enum { TEXT_COUNT = 20 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static const char *txt(int n) { return s_texts[n - 1]; }

static int read_texts(int first, int last) { return MY_export_read_texts(CATALOGUE, s_texts, first, last); }

static void show_key(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* ---- dialog callbacks ---- */

static void toggle_naming(int dialog_id) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_STRIP_FILES_STR_1,
                       MY_dlg_ask_int(SOURCE, dialog_id, SPARK_STRIP_FILES_TOGGLE_0) == 0);
}

static void strip_defaults(MY_dialog *) { s_run.s = kDefaults; }

static int open_strip_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char short_name[FRAME_TEXT_BUFSIZE], start[FRAME_TEXT_BUFSIZE + 4];
  MY_ask_display_part_short_name(short_name);
  snprintf(start, sizeof start, "%s_01", short_name);
  MY_dlg_set_text(SOURCE, dialog_id, SPARK_STRIP_FILES_STR_1, start);
  MY_dlg_set_text(SOURCE, dialog_id, SPARK_STRIP_FILES_STR_16, short_name);
  toggle_naming(dialog_id);
  MY_export_set_dialog_cue(dialog_id, CREDIT);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* 0 after the message of the first problem (the dialog stays). */
static int strip_values_acceptable(int dialog_id) {
  char t[4][FRAME_TEXT_BUFSIZE];
  if (!MY_export_read_ok_texts(CATALOGUE, t)) return 1;
  const strip_export_state *s = &s_run.s;
  char start[FRAME_DIALOG_TEXT_MAX], list[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_STRIP_FILES_STR_1, start, sizeof start);
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_STRIP_FILES_STR_16, list, sizeof list);
  if (s->by_group_name == 0 && !MY_export_numbered_start_acceptable(start, t)) return 0;
  if (!MY_export_start_name_fits(start)) return 0;
  if (s->sel_elec_type == 1 && s->auto_type == 1 && s->y_tol <= 0) return MY_show_message(t[3]), 0;
  // The strips' catalogue has no text of its own for no format chosen.
  if (!MY_export_formats_acceptable(s->write_part, s->write_xt, s->write_iges, s->write_step, NO_XT_TEXT)) return 0;
  if ((s->list_kind == 1 && s->list_per_item == 0) || s->list_kind == 2) {
    if (!list[0]) return MY_show_message("列表文件名不能为空!"), 0;
    if (!MY_export_list_name_fits(list)) return 0;
  }
  snprintf(s_run.start_name, sizeof s_run.start_name, "%.31s", start);
  snprintf(s_run.list_name, sizeof s_run.list_name, "%.400s", list);
  return 1;
}

static int strip_dialog_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return strip_values_acceptable(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int strip_naming_toggled(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  toggle_naming(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_STRIP_FILES_TOGGLE_0, UF_STYLER_VALUE_CHANGED_CB, strip_naming_toggled},
};

/* 1 when the dialog ended with OK. The file takes what the dialog shows
   whenever it closes; the run goes on with the values OK checked. */
static int show_strip_dialog(void) {
  // defaults | open | OK | item steps | saved
  static const export_dialog_steps kSteps = {strip_defaults, open_strip_dialog, strip_dialog_ok,
                                             kItems, (int)(sizeof kItems / sizeof kItems[0]),
                                             MY_DIALOG_SAVE_ON_CLOSE};
  return MY_export_run_dialog(SOURCE, SPARK_STRIP_FILES_DIALOG, &s_record, &kSteps);
}

/* ---- forming the strips ---- */

/* Strips picked one after another until the pick is cancelled. */
static int strips_by_hand(void) {
  for (int k = 1; s_run.strips.count < EXPORT_STRIPS_MAX; ++k) {
    char prompt[3 * FRAME_TEXT_BUFSIZE];
    if (k == 1)
      snprintf(prompt, sizeof prompt, "%.255s", txt(2));
    else
      snprintf(prompt, sizeof prompt, "%.255s %d %.255s", txt(5), k, txt(6));
    tag_t *solids = NULL;
    int count = 0;
    if (!MY_select_solids(&solids, &count, prompt)) break;
    int ok = blank_strip_add(&s_run.strips, solids, count, CATALOGUE, "with_layer_divi_grou_02:");
    if (solids) UF_free(solids);
    if (!ok) return 0;
  }
  return 1;
}

/* The division's setup: this command's catalogue and Y-row tolerance. */
static strip_division_setup division_setup(void) { return strip_division_setup{CATALOGUE, s_run.s.y_tol}; }

/* ---- names ---- */

/* The name of strip k (GROUP_ELEC_NAME, or prefix and number); 0 after
   the message of a strip without a usable name. */
static int strip_name(int k, char name[80]) {
  if (s_run.s.by_group_name) {
    const blank_strip *g = &s_run.strips.strips[k];
    for (int i = 0; i < g->count; ++i) {
      char text[FRAME_ATTR_TEXT_BUFSIZE] = "";
      if (read_obj_string_att(g->solids[i], "GROUP_ELEC_NAME", text) && text[0]) {
        if (strlen(text) >= 80 || !MY_file_name_is_safe(text)) {
          MY_show_unsafe_name(text);
          return 0;
        }
        snprintf(name, 80, "%s", text);
        return 1;
      }
    }
    MY_show_message(txt(19));
    return 0;
  }
  snprintf(name, 80, "%.40s%d", s_run.prefix, s_run.start_number + k);
  return 1;
}

/* The extensions of a strip's files in the chosen formats; the count. */
static int strip_extensions(const char *exts[3]) {
  int n = 0;
  if (s_run.s.write_part) exts[n++] = "prt";
  if (s_run.s.write_iges) exts[n++] = "igs";
  if (s_run.s.write_step) exts[n++] = "stp";
  return n;
}

/* The stem of strip k's files: the name's, or its first variant free for
   every chosen format; *variant the number used. */
static int strip_stem(const char *name, char stem[EXPORT_PATH_BUFSIZE], int *variant) {
  char wanted[EXPORT_PATH_BUFSIZE];
  snprintf(wanted, sizeof wanted, "%.400s%s", s_run.folder, name);
  const char *exts[3];
  int ext_count = strip_extensions(exts);
  return MY_first_free_stem(wanted, exts, ext_count, NULL, stem, variant);
}

/* The part path of a strip of the stem: its part file, or without part
   files a work file that only the translators read. */
static int strip_part_path(const char *stem, char path[EXPORT_PATH_BUFSIZE]) {
  if (s_run.s.write_part) {
    int n = snprintf(path, EXPORT_PATH_BUFSIZE, "%s.prt", stem);
    return n > 0 && n < EXPORT_PATH_BUFSIZE;
  }
  char work[EXPORT_PATH_BUFSIZE];
  snprintf(work, sizeof work, "%.480s_kx_", stem);
  char first[EXPORT_PATH_BUFSIZE + 8];
  snprintf(first, sizeof first, "%s.prt", work);
  kx_remove(first);
  return MY_first_free_name(work, "prt", NULL, path, NULL);
}

/* Names of every strip checked, and the questions of existing part files;
   0 ends the run before anything is written. */
static int check_pass(void) {
  for (int k = 0; k < s_run.strips.count; ++k) {
    char name[80], path[EXPORT_PATH_BUFSIZE], wanted[EXPORT_PATH_BUFSIZE], stem[EXPORT_PATH_BUFSIZE];
    if (!strip_name(k, name)) return 0;
    if (!s_run.s.write_part) continue;
    snprintf(wanted, sizeof wanted, "%.400s%s.prt", s_run.folder, name);
    int variant = 0;
    if (!strip_stem(name, stem, &variant) || !strip_part_path(stem, path)) return 0;
    if (variant > 0) {
      char question[2 * EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
      snprintf(question, sizeof question, "%.511s %.255s\n%.511s%.255s", wanted, txt(7), path, txt(8));
      if (!MY_export_ask_yes_no("", question)) return 0;
    }
    if (MY_export_part_name_is_loaded(path)) {
      const char *file = strrchr(path, '\\');
      char message[EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
      snprintf(message, sizeof message, "%.255s: %.511s %.255s", txt(12), file ? file + 1 : path, txt(13));
      MY_show_message(message);
      return 0;
    }
  }
  return 1;
}

/* ---- the list file ---- */

static char s_list_texts[27][FRAME_TEXT_BUFSIZE];
static char s_defaults[6][EXPORT_DESCR_BUFSIZE];
static int s_list_loaded = 0;

static int load_list_texts(void) {
  if (s_list_loaded) return 1;
  for (int n = 1; n <= 26; ++n) {
    if (n >= 21 && n <= 23) continue;   // messages, read when shown
    char key[48];
    snprintf(key, sizeof key, "output_other_wg_forma_%02d:", n);
    if (!read_lang_text(key, s_list_texts[n - 1], CATALOGUE)) return 0;
  }
  if (!MY_list_read_gap_defaults(s_defaults)) return 0;
  s_list_loaded = 1;
  return 1;
}

static const char *lt(int n) { return s_list_texts[n - 1]; }

static void put(FILE *f, const char *format, ...) {
  char line[4 * EXPORT_PATH_BUFSIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  for (const char *p = line; *p; ++p) {
    if (*p == '\n') fputc('\r', f);
    fputc(*p, f);
  }
}

/* The first body of the strip holding any of the three attributes; its values. */
static int group_ints(const blank_strip *g, const char *const titles[3], int values[3]) {
  for (int i = 0; i < g->count; ++i) {
    int any = 0;
    for (int k = 0; k < 3; ++k) {
      values[k] = 0;
      if (read_obj_int_att(g->solids[i], titles[k], &values[k])) any = 1;
    }
    if (any) return 1;
  }
  return 0;
}

static int group_reals(const blank_strip *g, const char *const titles[3], double values[3]) {
  for (int i = 0; i < g->count; ++i) {
    int any = 0;
    for (int k = 0; k < 3; ++k) {
      values[k] = 0;
      if (read_obj_real_att(g->solids[i], titles[k], &values[k])) any = 1;
    }
    if (any) return 1;
  }
  return 0;
}

/* The count line's fields from group counts or the defaults. */
static void strip_gap_fields(int have_counts, const int counts[3], const double gaps[3], char *out, size_t size) {
  out[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < 3; ++i) {
    bool last = i == 2;
    char pair[96], g[32];
    if (have_counts)
      snprintf(pair, sizeof pair, last ? "%d,%s" : "%d,%s,", counts[i], MY_format_decimals_trim(gaps[i], 3, g));
    else if (strcmp(s_defaults[3 + i], "0") == 0)
      snprintf(pair, sizeof pair, "%s", last ? "," : ",,");
    else
      snprintf(pair, sizeof pair, last ? "%s,%s" : "%s,%s,", s_defaults[3 + i], s_defaults[i]);
    int n = snprintf(out + used, size - used, "%s", pair);
    if (n < 0 || (size_t)n >= size - used) return;
    used += (size_t)n;
  }
}

/* What a strip's list entry shows: the mould file, the strip's gaps and
   counts, material, note and sizes (3 and 2 decimals). */
struct strip_list_entry {
  char base[EXPORT_PATH_BUFSIZE], mould[EXPORT_PATH_BUFSIZE + 8];
  int have_counts;
  int counts[3];
  double gaps[3];
  char material[FRAME_ATTR_TEXT_BUFSIZE], note[FRAME_ATTR_TEXT_BUFSIZE];
  char sz[3][32], sz2[3][32], fields[256];
};

/* The strip's counts and gaps (the defaults when only counts are given),
   material, note, sizes and gap fields. The sizes are those of the box its
   copies were measured by before they were written, so that an entry is
   never missing from the list beside files already written. */
static void gather_strip_entry(const blank_strip *g, const double min[3], const double max[3],
                               strip_list_entry *e) {
  static const char *const kCounts[3] = {"GROUP_ELEC_ROUGH_NUMBER", "GROUP_ELEC_MIDDLE_NUMBER", "GROUP_ELEC_FINISH_NUMBER"};
  static const char *const kGaps[3] = {"GROUP_ELEC_ROUGH_SPACE", "GROUP_ELEC_MIDDLE_SPACE", "GROUP_ELEC_FINISH_SPACE"};
  static const char *const kElecGaps[3] = {"elec_rough_space", "elec_middle_space", "elec_finish_space"};
  e->have_counts = group_ints(g, kCounts, e->counts);
  if (e->have_counts && !group_reals(g, kGaps, e->gaps) && !group_reals(g, kElecGaps, e->gaps))
    for (int k = 0; k < 3; ++k) e->gaps[k] = atof(s_defaults[k]);
  for (int i = 0; i < g->count && !e->material[0]; ++i) read_obj_string_att(g->solids[i], "ELEC_MAT_NAME", e->material);
  for (int i = 0; i < g->count && !e->note[0]; ++i) read_obj_string_att(g->solids[i], "GROUP_ELEC_NOTE", e->note);
  for (int k = 0; k < 3; ++k) {
    MY_format_decimals_trim(max[k] - min[k], 3, e->sz[k]);
    MY_format_decimals(max[k] - min[k], 2, e->sz2[k]);
  }
  strip_gap_fields(e->have_counts, e->counts, e->gaps, e->fields, sizeof e->fields);
}

/* The machine list's entry (.jmml): in the run's list file, or in a file
   of the entry's own written whole. */
static void write_strip_jmml_entry(const strip_list_entry *e, const char *name) {
  char own[EXPORT_PATH_BUFSIZE + 8];
  kx_new_file_t *temp = NULL;
  FILE *f = s_run.list_file;
  if (!f) {
    snprintf(own, sizeof own, "%.500s.jmml", e->base);
    if (!(f = MY_list_file_open(own, &temp))) return show_key("output_other_wg_forma_22:");
  }
  put(f, "[START]\n");
  put(f, "MOLD_TYPE=2\n");
  put(f, "MOLD_PATH=%s\n", e->mould);
  put(f, "ELECTRODE_NAME=%s\n", name);
  put(f, "ELECTRODE_EDM_POINT=\n");
  put(f, "ELECTRODE_RSF=%s\n", e->fields);
  put(f, "ELECTRODE_MATERIAL=%s\n", e->material[0] ? e->material : lt(20));
  put(f, "ELECTRODE_BOM_SIZE=%s*%s*%s\n", e->sz[0], e->sz[1], e->sz[2]);
  put(f, "ELECTRODE_NOTE=%s\n", e->note);
  put(f, "[END]\n");
  if (s_run.list_file)
    put(f, "\n\n");
  else if (!MY_list_file_commit(temp))
    show_key("output_other_wg_forma_22:");
}

/* The run's icam list's entry, held and counted for the head the list gets
   when the run ends; nothing without a list file. */
static void write_strip_shared_entry(const strip_list_entry *e, const char *name) {
  FILE *f = s_run.icam_entries.stream;
  if (!f) return;
  ++s_run.listed;
  put(f, "[%s]\n", name);
  for (int i = 0; i < 3; ++i) {
    char g2[32];
    if (e->have_counts)
      e->counts[i] < 1 ? put(f, "%s=0*0\n", lt(4 + i))
                       : put(f, "%s=%s*%d\n", lt(4 + i), MY_format_decimals_trim(e->gaps[i], 3, g2), e->counts[i]);
    else if (strcmp(s_defaults[3 + i], "0") == 0)
      put(f, "%s=0*0\n", lt(4 + i));
    else
      put(f, "%s=%s*%s\n", lt(4 + i), s_defaults[i], s_defaults[3 + i]);
  }
  put(f, "%s=%s*%s*%s\n", lt(7), e->sz2[0], e->sz2[1], e->sz2[2]);
  put(f, "\n");
}

/* The entry's own .ini file, written whole. */
static void write_strip_ini_entry(const strip_list_entry *e, const char *name) {
  char own[EXPORT_PATH_BUFSIZE + 8];
  kx_new_file_t *temp = NULL;
  snprintf(own, sizeof own, "%.500s.ini", e->base);
  FILE *f = MY_list_file_open(own, &temp);
  if (!f) return show_key("output_other_wg_forma_23:");
  put(f, "[%s]\n", lt(8));
  put(f, "%s=%s\n", lt(9), name);
  put(f, "%s=%s*%s*%s\n", lt(10), e->sz[0], e->sz[1], e->sz[2]);
  if (e->have_counts) {
    char group_fields[256] = "";
    size_t used = 0;
    for (int i = 0; i < 3; ++i) {
      char g2[32];
      bool last = i == 2;
      int n = e->counts[i] < 1 ? snprintf(group_fields + used, sizeof group_fields - used, "%s", last ? "," : ",,")
                               : snprintf(group_fields + used, sizeof group_fields - used, last ? "%d,%s" : "%d,%s,",
                                          e->counts[i], MY_format_decimals_trim(e->gaps[i], 3, g2));
      if (n > 0 && (size_t)n < sizeof group_fields - used) used += (size_t)n;
    }
    put(f, "%s%s\n", lt(11), group_fields);
  } else {
    put(f, "ELECTRODE_RSF=%s\n", e->fields);
  }
  e->material[0] ? put(f, "%s=%s\n", lt(12), e->material) : put(f, "%s\n", lt(13));
  put(f, "%s=%s\n", lt(16), e->note);
  if (!MY_list_file_commit(temp)) show_key("output_other_wg_forma_23:");
}

/* A strip's list entry names one of its files (IGES, else STEP, else the
   part file): it is written only when that file holds every body of the
   strip; refused: the bodies the translator left out of that file. */
static void output_strip_list_entry(const blank_strip *g, const strip_box_node *box, const char *name,
                                    const char *part_path, int refused) {
  int kind = s_run.s.list_kind;
  if (kind == 0 || !load_list_texts()) return;
  if (!part_path[0]) return;
  strip_list_entry e;
  memset(&e, 0, sizeof e);
  const char *dot = strrchr(part_path, '.');
  if (!dot) return show_key("output_other_wg_forma_21:");
  snprintf(e.base, sizeof e.base, "%.*s", (int)(dot - part_path), part_path);
  const char *ext = s_run.s.write_iges ? "igs" : s_run.s.write_step ? "stp" : s_run.s.write_part ? "prt" : "igs";
  snprintf(e.mould, sizeof e.mould, "%s.%s", e.base, ext);
  if (!MY_file_exists(e.mould)) {
    char line[2 * EXPORT_PATH_BUFSIZE];
    snprintf(line, sizeof line, "\n文件 %.500s 没有写成, 列表中不写入 %s 的条目!", e.mould, name);
    MY_write_listing_window(line);
    return;
  }
  if (refused > 0) {
    // an entry would send the EDM software a strip short of its bodies
    char line[2 * EXPORT_PATH_BUFSIZE];
    snprintf(line, sizeof line, "\n文件 %.500s 缺少 %d 个实体, 列表中不写入 %s 的条目!", e.mould, refused, name);
    MY_write_listing_window(line);
    return;
  }
  gather_strip_entry(g, box->min, box->max, &e);
  if (kind == 1)
    write_strip_jmml_entry(&e, name);
  else if (kind == 2)
    write_strip_shared_entry(&e, name);
  else if (kind == 3)
    write_strip_ini_entry(&e, name);
}

/* ---- export ---- */

static int open_list_file(void) {
  if (!((s_run.s.list_kind == 1 && s_run.s.list_per_item == 0) || s_run.s.list_kind == 2)) return 1;
  const char *ext = s_run.s.list_kind == 1 ? "jmml" : "ini";
  int n = snprintf(s_run.list_path, sizeof s_run.list_path, "%s%s.%s", s_run.folder, s_run.list_name, ext);
  if (n <= 0 || n >= 500) return MY_show_message("列表文件的路径太长!"), 0;
  if (MY_file_exists(s_run.list_path)) {
    char question[EXPORT_PATH_BUFSIZE + 2 * FRAME_TEXT_BUFSIZE + 8];
    snprintf(question, sizeof question, "%.255s %.511s %.255s", txt(15), s_run.list_path, txt(16));
    if (!MY_export_ask_yes_no(txt(17), question)) return 0;
  }
  s_run.list_file = MY_list_file_open(s_run.list_path, &s_run.list_temp);
  if (!s_run.list_file || (s_run.s.list_kind == 2 && !MY_held_entries_open(&s_run.icam_entries)))
    return MY_show_message(txt(18)), 0;
  return 1;
}

/* The icam list's head, with the number of entries written, and then the
   entries: 0 when they could not be held or written. */
static int complete_icam_list(void) {
  if (s_run.s.list_kind != 2) return 1;
  if (!load_list_texts()) return 0;
  put(s_run.list_file, "[%s]\n%s\n%s=%d\n\n", lt(1), lt(26), lt(3), s_run.listed);
  return MY_held_entries_write(&s_run.icam_entries, s_run.list_file);
}

/* A strip whose copies could not be made whole: said, counted with the
   failures, and the run goes on with the next strip. */
static int strip_not_made(const char *name, int *failures) {
  char line[128];
  snprintf(line, sizeof line, "\n电极排 %s 没有完整做成, 没有导出!", name);
  MY_write_listing_window(line);
  ++*failures;
  return 1;
}

/* One strip copied, moved and written; *failures counts its files not
   written. 0 ends the run. */
static int export_strip(int k, int *failures) {
  const blank_strip *g = &s_run.strips.strips[k];
  char name[80], part_path[EXPORT_PATH_BUFSIZE], stem[EXPORT_PATH_BUFSIZE];
  if (!strip_name(k, name)) return 0;
  if (!strip_stem(name, stem, NULL) || !strip_part_path(stem, part_path)) return 0;
  if (g->count == 0) return 1;
  if (g->count > EXPORT_STRIP_BODIES_MAX) return MY_show_message("solid number > 500, err!"), 0;
  const int failures_before = MY_reported_call_failures();
  tag_t copies[EXPORT_STRIP_BODIES_MAX];
  const double zero[3] = {0, 0, 0};
  if (!elec_pw_tran_more_solid(g->solids, copies, zero, g->count, 2)) return 0;
  for (int i = 0; i < g->count; ++i) {
    MY_export_guard_add_copy(&s_run.guard, copies[i]);
    char body_name[UF_OBJ_NAME_BUFSIZE] = "";
    // a name that cannot be read (reported) is not "no name": the strip is
    // then not written, below
    if (MY_read_object_name(g->solids[i], body_name) > 0) UF_CALL(UF_OBJ_set_name(copies[i], body_name));
  }
  // A strip whose box cannot be measured is not made (said below): it
  // keeps no place among the strips compared for overlaps.
  double box_min[3], box_max[3];
  if (!MY_solid_list_box_dist(copies, g->count, box_min, box_max)) return strip_not_made(name, failures);
  strip_box_node *node = (strip_box_node *)calloc(1, sizeof *node);
  if (!node) return MY_show_message(txt(20)), 0;
  snprintf(node->name, sizeof node->name, "%s", name);
  memcpy(node->min, box_min, sizeof box_min);
  memcpy(node->max, box_max, sizeof box_max);
  strip_box_node **tail = &s_run.nodes;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
  double t[3] = {0, 0, s_run.s.z_level};
  if (s_run.s.to_origin) {
    t[0] = -(node->min[0] + node->max[0]) / 2;
    t[1] = -(node->min[1] + node->max[1]) / 2;
    t[2] = s_run.s.z_level - node->max[2];
  }
  if ((t[0] != 0 || t[1] != 0 || t[2] != 0) && !MY_move_objects(copies, g->count, t)) return 0;
  // copies not named, measured or moved as asked (the failure in the
  // listing window) would pass for the strip: it is not written
  if (MY_reported_call_failures() != failures_before) return strip_not_made(name, failures);
  if (s_run.s.write_part || !s_run.bridge) {
    if (!write_part_file(copies, g->count, part_path)) {
      if (!s_run.bridge) return 0;   // the legacy translators need the part: the run ends
      ++*failures;
      return 1;
    }
    if (s_run.s.write_part && s_run.s.part_preview && s_run.preview_count < EXPORT_PREVIEW_MAX)
      snprintf(s_run.preview[s_run.preview_count++], EXPORT_PATH_BUFSIZE, "%s", part_path);
  }
  // The STEP file of a strip is always AP203.
  neutral_write_result neutral[2] = {{0, 0}, {0, 0}};   // IGES, STEP
  if (s_run.bridge) {
    if (s_run.s.write_iges) bind_neutral_cad_writer(copies, g->count, stem, s_run.display_part_file, 0, 0, &neutral[0]);
    if (s_run.s.write_step) bind_neutral_cad_writer(copies, g->count, stem, s_run.display_part_file, 1, 0, &neutral[1]);
  } else {
    if (s_run.s.write_iges) MY_translate_like_batch(0, part_path, stem, copies, g->count, &neutral[0]);
    if (s_run.s.write_step) MY_translate_like_batch(1, part_path, stem, copies, g->count, &neutral[1]);
  }
  if (s_run.s.write_iges || s_run.s.write_step) MY_translator_logs_add(&s_run.logs, stem);
  MY_export_guard_delete_copies(&s_run.guard);
  if (!s_run.s.write_part) kx_remove(part_path);
  // the file the entry names: IGES before STEP (the part file is whole)
  const int listed_refused = s_run.s.write_iges ? neutral[0].refused : s_run.s.write_step ? neutral[1].refused : 0;
  output_strip_list_entry(g, node, name, part_path, listed_refused);
  const char *exts[3] = {s_run.s.write_part ? "prt" : NULL, s_run.s.write_iges ? "igs" : NULL,
                         s_run.s.write_step ? "stp" : NULL};
  for (int f = 0; f < 3; ++f) {
    if (!exts[f]) continue;
    char file[EXPORT_PATH_BUFSIZE + 8];
    if (f == 0)
      snprintf(file, sizeof file, "%s", part_path);
    else
      snprintf(file, sizeof file, "%.500s.%s", stem, exts[f]);
    const int neutral_file = f > 0;
    MY_list_export_file(file, neutral_file ? neutral[f - 1].written : MY_file_exists(file),
                        neutral_file ? neutral[f - 1].refused : 0, failures);
  }
  return 1;
}

/* Strips whose Y ranges overlap, in the listing window. */
static void check_elec_group_between_overla(void) {
  char t[3][FRAME_TEXT_BUFSIZE];
  static const char *const kKeys[] = {"check_elec_group_between_overla_01:", "check_elec_group_between_overla_02:",
                                      "check_elec_group_between_overla_03:"};
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(kKeys[i], t[i], CATALOGUE)) return;
  for (strip_box_node *p = s_run.nodes; p; p = p->next)
    for (strip_box_node *q = p->next; q; q = q->next)
      if (q->min[1] <= p->max[1] && p->min[1] <= q->max[1]) {
        char line[4 * FRAME_TEXT_BUFSIZE];
        snprintf(line, sizeof line, "\n%.200s %s %.200s %s %.200s", t[0], p->name, t[1], q->name, t[2]);
        MY_write_listing_window(line);
      }
}

static void end_run(void) {
  MY_export_guard_end(&s_run.guard);
  /* a run that ended before its first entry leaves the old list as it
     was; one that ended later leaves a list of the files it wrote */
  if (s_run.list_file) {
    const int keep = s_run.list_complete || s_run.listed > 0 || ftell(s_run.list_file) > 0;
    const int completed = keep && complete_icam_list();
    s_run.list_unwritten = !MY_list_file_end(s_run.list_temp, s_run.list_path, keep, completed, txt(18));
  }
  s_run.list_file = NULL;
  MY_held_entries_drop(&s_run.icam_entries);
  MY_translator_logs_delete(&s_run.logs);
  blank_strip_table_free(&s_run.strips);
  while (s_run.nodes) {
    strip_box_node *next = s_run.nodes->next;
    free(s_run.nodes);
    s_run.nodes = next;
  }
}

static void export_strips(void) {
  const int failures_at_start = MY_reported_call_failures();
  if (!read_texts(15, 20)) return;
  // The list's texts and default gaps and counts before any strip is picked
  // or written: a refused one ends the run with nothing written and the old
  // list as it was, said once rather than at each strip's entry.
  if (s_run.s.list_kind != 0 && !load_list_texts()) return end_run();
  strip_division_setup setup = division_setup();
  int formed = s_run.s.sel_elec_type == 0 ? strips_by_hand()
               : s_run.s.auto_type == 0   ? with_layer_divi_grou(&setup, &s_run.strips)
                                          : with_y_axis_divi_grou(&setup, &s_run.strips);
  if (!formed || s_run.strips.count == 0) return end_run();
  char dir[EXPORT_PATH_BUFSIZE];
  MY_export_display_part_dir(dir);
  char prompt[FRAME_TEXT_BUFSIZE + 64], default_name[EXPORT_PATH_BUFSIZE + 8], chosen[MAX_FSPEC_SIZE + 1] = "";
  snprintf(prompt, sizeof prompt, "%.60s%s", txt(3), CREDIT);
  snprintf(default_name, sizeof default_name, "%s1.prt", dir);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, txt(4), "", default_name, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return end_run();
  if (!MY_folder_of_chosen_path(chosen, s_run.folder)) {
    MY_show_message("请在要导出到的文件夹中选一个文件名 (只用它的文件夹)!");
    return end_run();
  }
  if (kx_access(s_run.folder, 0) != 0) {
    char message[EXPORT_PATH_BUFSIZE + 64];
    snprintf(message, sizeof message, "文件夹 %.500s 不存在!", s_run.folder);
    MY_show_message(message);
    return end_run();
  }
  if (!divide_elec_name_keep_zeros(s_run.start_name, s_run.prefix, &s_run.start_number)) return end_run();
  if (!open_list_file()) return end_run();
  if (!MY_export_guard_begin(&s_run.guard)) return end_run();
  int exported = 0, failures = 0;   // strips with every file written; files not written
  if (s_run.s.write_part || s_run.s.write_iges || s_run.s.write_step) {
    if (!check_pass()) return end_run();
    UF_CALL(UF_UI_open_listing_window());
    for (int k = 0; k < s_run.strips.count; ++k) {
      int before = failures;
      if (!export_strip(k, &failures)) return end_run();
      if (failures == before) ++exported;
    }
    char line[3 * FRAME_TEXT_BUFSIZE];
    snprintf(line, sizeof line, "\n%.255s %d %.255s", txt(9), exported, txt(10));
    MY_write_listing_window(line);
  }
  check_elec_group_between_overla();
  s_run.list_complete = 1;
  end_run();
  if (s_run.s.write_part && s_run.s.part_preview) MY_resave_parts_with_preview(s_run.preview, s_run.preview_count);
  MY_show_export_end(txt(11), failures + s_run.list_unwritten, failures_at_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  exchange_set_call_source(UF_CALL_SOURCE);
  int code = UF_initialize();
  memset(&s_run, 0, sizeof s_run);
  if (!read_texts(1, 14)) return show_fail_status(UF_terminate());
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(txt(1));
    return show_fail_status(UF_terminate());
  }
  if (!restrict_nx_versio()) return show_fail_status(UF_terminate());
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  char dir[EXPORT_PATH_BUFSIZE], short_name[FRAME_TEXT_BUFSIZE];
  MY_export_display_part_dir(dir);
  snprintf(s_run.display_part_file, sizeof s_run.display_part_file, "%.250s%.250s.PRT", dir,
           MY_ask_display_part_short_name(short_name));
  double release = 0;
  MY_ask_nx_release_real(&release);
  s_run.bridge = release >= 6.0;
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (show_strip_dialog()) export_strips();
  show_fail_status(UF_terminate());
}
