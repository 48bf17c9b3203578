/* sinker_spec_callout: labels picked electrodes in the model with their
   name, spark counts, spark gaps and size, as notes or as double-line letter
   curves, on the side of each electrode's box that its burn direction
   designates (or flat under it). The dialog rebuilds the labels live; OK
   keeps them, Cancel removes them, and a button deletes every information
   note the command ever made in the part. The drafting preferences and the
   text font the labels need are set for the run and restored at its end.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads: lang\sinker_spec_callout.txt, config.def (default counts and
   gaps), temp\kx_part.prt; reads and writes temp\sinker_spec_callout.dat
   (144 bytes). */
#define UF_CALL_SOURCE "sinker_spec_callout"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "blanklib.h"
#include "dialog_runner.h"
#include "double_line_letters.h"
#include "engrave_module.h"
#include "geomlib.h"
#include "kx_win.h"
#include "font_list.h"
#include "my_func.h"
#include "sinker_spec_callout_dlg_items.h"
#include "sheet_drafting_preferences.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CALLOUT_CATALOGUE "D:\\kx_conf\\lang\\sinker_spec_callout.txt"
#define CALLOUT_STATE_FILE "D:\\kx_conf\\temp\\sinker_spec_callout.dat"
#define CALLOUT_WRITE_FAILED "写默认值错误!"
#define CALLOUT_DEFAULT_FONT "blockfont (中文岚拓)"
/* A label holds at most four lines of at most 255 bytes. */
#define CALLOUT_LINES 4
#define CALLOUT_LINE_SIZE 256
/* Notes deleted by one press of the purge button. */
#define CALLOUT_PURGE_MAX 500
/* Entries of the font menu: the "no change" entry and the part's fonts. */
#define CALLOUT_FONT_MAX 100

/* The 144 bytes of temp\sinker_spec_callout.dat, laid out as its file. */
typedef struct callout_state {
  char font_name[104]; /* OPTION_0: the chosen font's menu text */
  double size;         /* REAL_0 */
  int colour;          /* CTOL_2 */
  int beside;          /* RADIO_0: 1 beside the electrode, else centred on its side */
  int count_line;      /* TOGGLE_2 */
  int gap_line;        /* TOGGLE_3 */
  int size_line;       /* TOGGLE_7 */
  int by_burn_dir;     /* TOGGLE_6 */
  int letters;         /* RADIO_4: 0 notes, else double-line letter curves */
  int blank_size;      /* TOGGLE_10 */
} callout_state;

static_assert(sizeof(callout_state) == 144, "sinker_spec_callout.dat is 144 bytes");
static_assert(offsetof(callout_state, size) == 104, "REAL_0 at 104");
static_assert(offsetof(callout_state, blank_size) == 140, "TOGGLE_10 at 140");

#define I(id) SINKER_SPEC_CALLOUT_##id

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kCalloutFields[] = {
    MY_TEXT_FIELD(NULL, callout_state, font_name, 0), /* OPTION_0: the menu text, moved by the command */
    MY_REAL_FIELD(I(REAL_0), callout_state, size, 0.001, 1000.0, 3.5, 0),
    MY_INT_FIELD(I(CTOL_2), callout_state, colour, 1, 216, 1, 0),
    MY_INT_FIELD(I(RADIO_0), callout_state, beside, 0, 1, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_2), callout_state, count_line, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_3), callout_state, gap_line, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_7), callout_state, size_line, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_6), callout_state, by_burn_dir, 0, 0),
    MY_INT_FIELD(I(RADIO_4), callout_state, letters, 0, 1, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), callout_state, blank_size, 0, 0),
};

/* One picked electrode of the run. */
typedef struct info_note_elec {
  tag_t solid;
  tag_t note; /* made in this run, or null */
  double box_min[3], box_max[3];
  int analysed;
  /* a measure of its box failed (reported): its label would show a wrong
     size or stand in a wrong place, so it gets none */
  int unmeasured;
  elec_simple_record analysis;
  struct info_note_elec *next;
} info_note_elec;

/* A font of the menu: its text and its number in the part's font table. */
typedef struct font_entry {
  char text[104];
  int font;
} font_entry;

/* The run: the electrodes, the letter curves per line, the font menu, the
   record and the drafting preferences to restore. */
typedef struct callout_run {
  info_note_elec *elecs;
  uf_list_p_t lines[CALLOUT_LINES];
  font_entry fonts[CALLOUT_FONT_MAX];
  int font_count;
  callout_state state;
  MY_dlg_record record;
  int prefs_saved;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius_val[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter_val[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t lettering;
} callout_run;

/* The labels of the rough, middle and finish electrode (keys 02, 05, 03),
   read once per load for each letter kind. */
static const char *const kLabelKeys[] = {"note_elec_name_r_01:", "note_elec_name_r_02:", "note_elec_name_r_03:",
                                         "note_elec_name_r_04:", "note_elec_name_r_05:"};
static char s_label_texts[2][5][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_labels[2] = {{CALLOUT_CATALOGUE, kLabelKeys, 5, s_label_texts[0], 0},
                                    {CALLOUT_CATALOGUE, kLabelKeys, 5, s_label_texts[1], 0}};

/* ---- label texts ---- */

/* The label lines of one electrode into lines; the count of lines, or 0
   when the labels or the electrode's name cannot be read. Empty lines are
   left out. */
static int build_label_lines(tag_t solid, int kind, const int counts[3], const double gaps[3],
                             const double box_min[3], const double box_max[3], const callout_state *s,
                             char lines[CALLOUT_LINES][CALLOUT_LINE_SIZE]) {
  if (!MY_lang_block_read(&s_labels[kind])) return 0;
  const char *label[3] = {MY_lang_block_text(&s_labels[kind], 1), MY_lang_block_text(&s_labels[kind], 4),
                          MY_lang_block_text(&s_labels[kind], 2)};
  char built[CALLOUT_LINES][CALLOUT_LINE_SIZE];
  memset(built, 0, sizeof built);
  /* a name that cannot be read (reported) makes no label: a callout
     without its electrode's name reads as one of an unnamed electrode */
  if (MY_read_object_name(solid, built[0]) < 0) return 0;
  for (int i = 0, first = 1; s->count_line && i < 3; i++) {
    if (counts[i] <= 0) continue;
    size_t used = strlen(built[1]);
    snprintf(built[1] + used, sizeof built[1] - used, first ? "%s%d" : "+%s%d", label[i], counts[i]);
    first = 0;
  }
  for (int i = 0; s->gap_line && i < 3; i++) {
    if (counts[i] <= 0) continue;
    char gap[64];
    MY_format_decimals_trim(gaps[i], 3, gap);
    size_t used = strlen(built[2]);
    snprintf(built[2] + used, sizeof built[2] - used, "%s%s", label[i], gap);
  }
  if (s->size_line) {
    char len[FRAME_ATTR_TEXT_BUFSIZE] = "", wid[FRAME_ATTR_TEXT_BUFSIZE] = "", hei[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (s->blank_size && read_obj_string_att(solid, "KL_SIZE_LEN", len) &&
        read_obj_string_att(solid, "KL_SIZE_WIDTH", wid) && read_obj_string_att(solid, "KL_SIZE_HEIGHT", hei)) {
      snprintf(built[3], sizeof built[3], "%sx%sx%s", len, wid, hei);
    } else {
      char x[64], y[64], z[64];
      MY_format_decimals_trim(box_max[0] - box_min[0], 2, x);
      MY_format_decimals_trim(box_max[1] - box_min[1], 2, y);
      MY_format_decimals_trim(box_max[2] - box_min[2], 1, z);
      snprintf(built[3], sizeof built[3], "%sx%sx%s", x, y, z);
    }
  }
  int n = 0;
  for (int i = 0; i < CALLOUT_LINES; i++)
    if (built[i][0] != '\0') memcpy(lines[n++], built[i], CALLOUT_LINE_SIZE);
  return n;
}

/* ---- note labels ---- */

/* Axes (X, Y, Z rows) and origin of the note frame of direction code c;
   beside moves the origin off the box by half its extent and H. */
static void note_frame(int c, const double mn[3], const double mx[3], double H, int beside, double axes[9],
                       double origin[3]) {
  /* code | X | Y | Z | origin on the box | axis and sign of the move beside */
  static const struct {
    int code;
    double axes[9];
    int at_max_axis, at_min_axis; /* the box side the origin lies on: axis or -1 */
    int move_axis;
    double move_sign;
  } table[] = {
      {1, {1, 0, 0, 0, -1, 0, 0, 0, -1}, 2, -1, 1, 1},
      {-1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, -1, 2, 1, -1},
      {2, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, -1, 1, 2, -1},
      {-2, {1, 0, 0, 0, 0, 1, 0, -1, 0}, 1, -1, 2, -1},
      {3, {0, -1, 0, 0, 0, 1, -1, 0, 0}, 0, -1, 2, -1},
      {-3, {0, 1, 0, 0, 0, 1, 1, 0, 0}, -1, 0, 2, -1},
  };
  int row = 1; /* code -1 for anything unknown */
  for (int i = 0; i < 6; i++)
    if (table[i].code == c) row = i;
  memcpy(axes, table[row].axes, sizeof table[row].axes);
  for (int k = 0; k < 3; k++) origin[k] = (mn[k] + mx[k]) / 2;
  if (table[row].at_max_axis >= 0) origin[table[row].at_max_axis] = mx[table[row].at_max_axis];
  if (table[row].at_min_axis >= 0) origin[table[row].at_min_axis] = mn[table[row].at_min_axis];
  if (beside) {
    int a = table[row].move_axis;
    origin[a] += table[row].move_sign * ((mx[a] - mn[a]) / 2 + H);
  }
}

/* One label as a note under a temporary WCS of the note frame; the note
   replaces the electrode's earlier one of this run. */
static void place_info_note(info_note_elec *e, int c, const double mn[3], const double mx[3],
                            char lines[CALLOUT_LINES][CALLOUT_LINE_SIZE], int n, const callout_state *s) {
  double axes[9], origin[3];
  note_frame(c, mn, mx, 0.75 * n * s->size, s->beside == 1, axes, origin);
  tag_t wcs = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return;
  if (UF_CALL(UF_CSYS_create_matrix(axes, &matrix)) != 0 ||
      UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &csys)) != 0 || UF_CALL(UF_CSYS_set_wcs(csys)) != 0) {
    if (csys != NULL_TAG) UF_OBJ_delete_object(csys);
    return;
  }
  UF_DRF_lettering_preferences_t saved, lettering;
  int have_lettering = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_lettering) {
    lettering = saved;
    lettering.general_text.size = s->size;
    lettering.general_text.cspace_factor = 0.1;
    lettering.general_text.aspect_ratio = 0.7;
    lettering.general_text.line_space_factor = 0.5;
    lettering.align_position = 5;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char rv[UF_DRF_SYMBOL_TEXT_BUFSIZE], dv[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, rv, dv)) == 0) {
    if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
    if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, rv, dv));
  }
  char *texts[CALLOUT_LINES];
  for (int i = 0; i < n; i++) texts[i] = lines[i];
  double at[3] = {origin[0], origin[1], origin[2]};
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(n, texts, at, UF_DRF_NOTE_HORIZONTAL, &note)) == 0) {
    UF_CALL(UF_OBJ_set_color(note, s->colour));
    MY_set_line_width(note, 2);
    if (e->note != NULL_TAG) UF_OBJ_delete_object(e->note);
    e->note = note;
    MY_set_obj_int_attr(note, "IS_ELEC_INFO_NOTE", 1);
  }
  if (have_lettering) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  UF_CALL(UF_CSYS_set_wcs(wcs));
  UF_CALL(UF_OBJ_delete_object(csys));
}

/* ---- letter labels ---- */

/* One label as double-line letter curves; the curves of line i join the
   run's list i. A line that cannot be made ends the label. */
static void place_info_note_letters(callout_run *run, int c, const double mn[3], const double mx[3],
                                    char lines[CALLOUT_LINES][CALLOUT_LINE_SIZE], int n, const callout_state *s) {
  const double sz = s->size, A = 0.7 * sz, C = 1.3 * sz, w = 0.65 * (n - 1) * sz;
  const double D = (mx[1] - mn[1]) / 2 + 0.75 * n * sz, F = (mx[2] - mn[2]) / 2 + 0.75 * n * sz;
  const double cx = (mn[0] + mx[0]) / 2, cy = (mn[1] + mx[1]) / 2, cz = (mn[2] + mx[2]) / 2;
  const int beside = s->beside == 1;
  for (int i = 0; i < n; i++) {
    double a = (i == 1 || i == 2) ? A : 0.0, p[3];
    int code;
    switch (c) {
      case 1: code = -1; p[0] = cx + a; p[1] = cy - w + i * C + (beside ? D : 0); p[2] = mx[2]; break;
      case 2: code = -2; p[0] = cx - a; p[1] = mn[1]; p[2] = cz + w - i * C - (beside ? F : 0); break;
      case -2: code = 2; p[0] = cx + a; p[1] = mx[1]; p[2] = cz + w - i * C - (beside ? F : 0); break;
      case 3: code = -3; p[0] = mx[0]; p[1] = cy - a; p[2] = cz + w - i * C - (beside ? F : 0); break;
      case -3: code = 3; p[0] = mn[0]; p[1] = cy + a; p[2] = cz + w - i * C - (beside ? F : 0); break;
      default: code = 1; p[0] = cx + a; p[1] = cy + w - i * C - (beside ? D : 0); p[2] = mn[2]; break;
    }
    uf_list_p_t made = NULL;
    if (!create_double_line_wor(lines[i], code, sz, 0.7, p, 0.0, &made, s->colour, 0, 0.1, NULL, NULL)) return;
    int count = 0;
    // reported reads: a curve not taken into the run's lines is a letter the
    // note's preview does not hold, and the run's failure count tells it
    UF_CALL(UF_MODL_ask_list_count(made, &count));
    for (int k = 0; k < count; k++) {
      tag_t curve = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(made, k, &curve)) != 0) continue;
      UF_CALL(UF_MODL_put_list_item(run->lines[i], curve));
    }
    UF_MODL_delete_list(&made);
  }
}

/* ---- the run's labels ---- */

/* Deletes the run's notes and letter curves. */
static void delete_run_labels(callout_run *run) {
  for (info_note_elec *e = run->elecs; e; e = e->next) {
    if (e->note != NULL_TAG) UF_CALL(UF_OBJ_delete_object(e->note));
    e->note = NULL_TAG;
  }
  for (int i = 0; i < CALLOUT_LINES; i++) {
    // reported: letter curves that cannot be read stay in the part beside
    // the new labels, so the run must not end as done
    int count = 0;
    UF_CALL(UF_MODL_ask_list_count(run->lines[i], &count));
    for (int k = 0; k < count; k++) {
      tag_t curve = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(run->lines[i], k, &curve)) == 0 && curve != NULL_TAG)
        UF_CALL(UF_OBJ_delete_object(curve));
    }
    UF_MODL_delete_list(&run->lines[i]);
    UF_CALL(UF_MODL_create_list(&run->lines[i]));
  }
}

/* The simple analysis of every electrode that has none (box methods 1, 2, 3). */
static void analyse_info_note_elecs(callout_run *run) {
  for (info_note_elec *e = run->elecs; e; e = e->next) {
    const int failed_before = MY_reported_call_failures();
    for (int method = 1; method <= 3 && !e->analysed; method++)
      e->analysed = MY_analy_elec_data_simple(e->solid, &e->analysis, method) == 1;
    if (MY_reported_call_failures() != failed_before) e->unmeasured = 1;
  }
}

/* Boxes every electrode (all = 0: only those whose box is flat along an
   axis). One that cannot be boxed (reported) is marked unmeasured and gets
   no label; the others are boxed all the same, so that none is labelled
   from a box it never had. */
static void box_info_note_elecs(callout_run *run, int all) {
  for (info_note_elec *e = run->elecs; e; e = e->next) {
    int flat = 0;
    for (int k = 0; k < 3; k++) flat = flat || e->box_max[k] - e->box_min[k] == 0.0;
    if (!all && !flat) continue;
    const int failed_before = MY_reported_call_failures();
    int boxed = MY_solid_box_iso(e->solid, e->box_min, e->box_max);
    if (!boxed || MY_reported_call_failures() != failed_before) e->unmeasured = 1;
  }
}

/* The font menu entry's font becomes the drafting text font (entry 0 or
   one past the menu leaves it); the run restores the preferences at its end. */
static void set_callout_font(callout_run *run, int entry) {
  if (entry < 1 || entry > run->font_count) return;
  set_drf_text_font(entry, run->fonts[entry - 1].font);
}

/* Reads the dialog and builds every label of the run again. */
static int read_info_note_dialog(int dialog_id, callout_run *run) {
  if (!MY_dlg_record_from_dialog(dialog_id, &run->record)) return 1;
  callout_state *s = &run->state;
  set_callout_font(run, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0)));
  delete_run_labels(run);
  int kind = s->letters != 0;
  for (info_note_elec *e = run->elecs; e; e = e->next) {
    int counts[3];
    double gaps[3];
    if (e->unmeasured || !read_default_gap_count(ENGRAVE_TOP, e->solid, counts, gaps)) continue;
    int c = -1;
    if (s->by_burn_dir && e->analysed) {
      c = e->analysis.dir;
      memcpy(e->box_min, e->analysis.box_min, sizeof e->box_min);
      memcpy(e->box_max, e->analysis.box_max, sizeof e->box_max);
    }
    char lines[CALLOUT_LINES][CALLOUT_LINE_SIZE];
    int n = build_label_lines(e->solid, kind, counts, gaps, e->box_min, e->box_max, s, lines);
    if (n == 0) continue; /* an empty label makes no note */
    if (s->letters == 0)
      place_info_note(e, c, e->box_min, e->box_max, lines, n, s);
    else
      place_info_note_letters(run, c, e->box_min, e->box_max, lines, n, s);
  }
  return 1;
}

/* ---- the font menu ---- */

/* Fills OPTION_0 with "no change" and the part's fonts (each name once,
   blockfont shown as the default text) and chooses the stored name; entry
   0 when none fits. */
static void set_font_option_menu(int dialog_id, callout_run *run) {
  static const MY_font_list_rules kRules = {{" (中文岚拓)", NULL, NULL, NULL}, 0, NULL, 0};
  const char *entries[CALLOUT_FONT_MAX + 1];
  entries[0] = "(不改变)";
  run->font_count = 0;
  int chosen = 0;
  MY_font_list_entry *list = NULL;
  int count = MY_font_list_read(UF_CALL_SOURCE, &kRules, CALLOUT_FONT_MAX, &list);
  for (int i = 0; i < count; ++i) {
    font_entry *fe = &run->fonts[run->font_count++];
    fe->font = list[i].font;
    MY_copy_text(fe->text, sizeof fe->text, list[i].text);
    entries[run->font_count] = fe->text;
    if (strcmp(fe->text, run->state.font_name) == 0) chosen = run->font_count;
  }
  free(list);
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entries, run->font_count + 1);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0), chosen);
}

/* ---- dialog steps (the run as the dialog's user data) ---- */

static callout_run *run_of(MY_dialog *dialog) { return (callout_run *)dialog->user; }

static void callout_defaults(MY_dialog *dialog) {
  callout_run *run = run_of(dialog);
  memset(&run->state, 0, sizeof run->state);
  snprintf(run->state.font_name, sizeof run->state.font_name, "%s", CALLOUT_DEFAULT_FONT);
  run->state.size = 3.5;
  run->state.colour = 1;
  run->state.beside = 1;
  run->state.count_line = 1;
  run->state.gap_line = 1;
  run->state.letters = 1;
}

/* After the record is in the dialog: the font menu and the first labels. */
static int on_construct(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  callout_run *run = run_of(dialog);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(TOGGLE_10), run->state.size_line);
  set_font_option_menu(dialog_id, run);
  if (run->state.by_burn_dir) analyse_info_note_elecs(run);
  else box_info_note_elecs(run, 1);
  read_info_note_dialog(dialog_id, run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Before the record is saved: the font menu's text goes into the record
   (the menu's entries are this run's fonts, not a field of the table). */
static int on_destruct(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  callout_run *run = run_of(dialog);
  // Without the part's font table (its read failed, listed) the menu lists
  // no font: the remembered one stays for the next run.
  if (!run->record.filled || run->font_count == 0) return UF_UI_CB_CONTINUE_DIALOG;
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  const char *name = entry >= 1 && entry <= run->font_count ? run->fonts[entry - 1].text : "";
  snprintf(run->state.font_name, sizeof run->state.font_name, "%s", name);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_rebuild(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  read_info_note_dialog(dialog_id, run_of(dialog));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_cancel(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  delete_run_labels(run_of(dialog));
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_size_line(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(TOGGLE_10), MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_7)));
  read_info_note_dialog(dialog_id, run_of(dialog));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_burn_dir(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  callout_run *run = run_of(dialog);
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_6))) analyse_info_note_elecs(run);
  else box_info_note_elecs(run, 0);
  read_info_note_dialog(dialog_id, run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_4: every information note of the part goes (at most 500 a press),
   with this run's letter curves; nothing is rebuilt. */
static int purge_info_notes(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  callout_run *run = run_of(dialog);
  delete_run_labels(run);
  tag_t part = UF_PART_ask_display_part(), found[CALLOUT_PURGE_MAX];
  int n = 0;
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG);
       t != NULL_TAG && n < CALLOUT_PURGE_MAX; t = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, t)) {
    int value = 0;
    if (read_obj_int_att(t, "IS_ELEC_INFO_NOTE", &value)) found[n++] = t;
  }
  for (int i = 0; i < n; i++) UF_CALL(UF_OBJ_delete_object(found[i]));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kCalloutItems[] = {
    {I(OPTION_0), UF_STYLER_ACTIVATE_CB, on_rebuild},
    {I(REAL_0), UF_STYLER_ACTIVATE_CB, on_rebuild},
    {I(CTOL_2), UF_STYLER_VALUE_CHANGED_CB, on_rebuild},
    {I(RADIO_0), UF_STYLER_VALUE_CHANGED_CB, on_rebuild},
    {I(RADIO_4), UF_STYLER_VALUE_CHANGED_CB, on_rebuild},
    {I(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_rebuild},
    {I(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_rebuild},
    {I(TOGGLE_10), UF_STYLER_VALUE_CHANGED_CB, on_rebuild},
    {I(TOGGLE_7), UF_STYLER_VALUE_CHANGED_CB, on_size_line},
    {I(TOGGLE_6), UF_STYLER_VALUE_CHANGED_CB, on_burn_dir},
    {I(BLO_4), UF_STYLER_ACTIVATE_CB, purge_info_notes},
};

/* ---- the run ---- */

/* The drafting preferences and lettering as the run found them. */
static void save_drafting_preferences(callout_run *run) {
  run->prefs_saved = UF_CALL(UF_DRF_ask_preferences(run->mpi, run->mpr, run->radius_val, run->diameter_val)) == 0 &&
                     UF_CALL(UF_DRF_ask_lettering_preferences(&run->lettering)) == 0;
}

static void restore_drafting_preferences(callout_run *run) {
  if (!run->prefs_saved) return;
  UF_CALL(UF_DRF_set_preferences(run->mpi, run->mpr, run->radius_val, run->diameter_val));
  UF_CALL(UF_DRF_set_lettering_preferences(&run->lettering));
}

static void free_elecs(callout_run *run) {
  while (run->elecs) {
    info_note_elec *next = run->elecs->next;
    free(run->elecs);
    run->elecs = next;
  }
}

/* The electrode list in pick order; 0 when memory runs out. */
static int build_elec_list(callout_run *run, const tag_t *solids, int count) {
  info_note_elec **tail = &run->elecs;
  for (int i = 0; i < count; i++) {
    info_note_elec *e = (info_note_elec *)calloc(1, sizeof *e);
    if (e == NULL) return 0;
    e->solid = solids[i];
    *tail = e;
    tail = &e->next;
  }
  return 1;
}

KX_EXPORT void ufusr(char *, int *retcode, int) {
  if (retcode) *retcode = 0;
  // The engraving defaults are read afresh for this run.
  engrave_reset_run(ENGRAVE_TOP, NULL);
  int status = UF_initialize();
  if (status != 0) {
    show_fail_status(status);
    return;
  }
  char texts[2][FRAME_TEXT_BUFSIZE];
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    if (read_lang_text("ufus_01:", texts[0], CALLOUT_CATALOGUE)) MY_show_message(texts[0]);
    UF_terminate();
    return;
  }
  tag_t *solids = NULL;
  int count = 0;
  if (!read_lang_text("ufus_02:", texts[1], CALLOUT_CATALOGUE) || !MY_select_solids(&solids, &count, texts[1])) {
    UF_terminate();
    return;
  }
  /* The dialog is modal: the run outlives it on this stack frame. */
  static callout_run run;
  memset(&run, 0, sizeof run);
  const MY_dlg_record made = {UF_CALL_SOURCE, kCalloutFields, (int)(sizeof kCalloutFields / sizeof kCalloutFields[0]),
                              &run.state, sizeof run.state, 0};
  run.record = made;
  int lists_made = 1;
  for (int i = 0; i < CALLOUT_LINES; i++) lists_made = lists_made && UF_CALL(UF_MODL_create_list(&run.lines[i])) == 0;
  save_drafting_preferences(&run);
  if (lists_made && build_elec_list(&run, solids, count)) {
    set_sheet_drafting_preferences();
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, SINKER_SPEC_CALLOUT_DIALOG,
                   &run.record, CALLOUT_STATE_FILE, CALLOUT_WRITE_FAILED);
    dialog.defaults = callout_defaults;
    dialog.open = on_construct;
    dialog.apply = on_rebuild;
    dialog.cancel = on_cancel;
    dialog.close = on_destruct;
    dialog.items = kCalloutItems;
    dialog.item_count = (int)(sizeof kCalloutItems / sizeof kCalloutItems[0]);
    dialog.user = &run;
    MY_dialog_run(&dialog);
  }
  restore_drafting_preferences(&run);
  for (int i = 0; i < CALLOUT_LINES; i++)
    if (run.lines[i]) UF_MODL_delete_list(&run.lines[i]);
  free_elecs(&run);
  UF_free(solids);
  show_fail_status(UF_terminate());
}
