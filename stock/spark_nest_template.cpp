/* Lays copies of picked electrodes out on the sites of plates for milling:
   each electrode is turned to its machining axis, copied once or by its
   counts, and each copy moved onto a free site so that footprints keep a
   set spacing and overhang the plate by no more than a set percentage. The
   sites are the points of a template part or a row-column array; a full
   plate opens the next (same sites, next layer); plates may be exported as
   parts of their own. One undo mark, set before the dialog, covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\spark_nest_template.txt, D:\kx_conf\config.def and
   the template part; reads and writes D:\kx_conf\temp\spark_nest_template.dat;
   writes the plate parts. */
#define UF_CALL_SOURCE "spark_nest_template"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "call_report.h"
#include "blanklib.h"
#include "dialog_runner.h"
#include "exchange.h"
#include "font_list.h"
#include "geomlib.h"
#include "kx_win.h"
#include "drf_defaults.h"
#include "layout_turns.h"
#include "my_func.h"
#include "part_name.h"
#include "spark_nest_template_dlg_kx_items.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_nest_template.txt"
#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"
#define STATE_FILE FRAME_TEMP_DIR "\\spark_nest_template.dat"
#define DEFAULT_TEMPLATE FRAME_CONF_DIR "\\template_file\\template_pw_1.prt"
/* Notes one run collects for the plates' exports at most. */
#define NOTE_ROOM 4096

/* The remembered dialog values, as stored: 1264 bytes. */
typedef struct static_dlg_defa {
  int z_site_type;                    /* RADIO_0 */
  int require_copy_layer;             /* TOGGLE_6 */
  // Counts up by one with each plate during a run, since open_plate writes to s_state itself;
  // lay_item and import_plate read it as the current plate's layer, not as the number the user
  // typed.
  int copy_layer_on;                  /* INT_6 */
  int require_export_part;            /* TOGGLE_7 */
  int use_elec_count;                 /* TOGGLE_8 */
  int keep_copies_together;           /* TOGGLE_10 */
  int name_note_type;                 /* RADIO_26 */
  int use_point_array;                /* TOGGLE_1 */
  int array_row_count;                /* INT_4 */
  int array_column_count;             /* INT_5 */
  int use_template;                   /* TOGGLE_12 */
  int import_template_plate;          /* TOGGLE_21 */
  int compute_type;                   /* RADIO_12 */
  int sort_type;                      /* RADIO_32 */
  int exceed_elec_percentage;         /* INT_32 */
  int chamfer_position_y;             /* RADIO_25 */
  int set_edm_face_color;             /* TOGGLE_32 */
  int edm_face_color;                 /* CTOL_33 */
  int keep_clamp_with_elec;           /* TOGGLE_29 */
  int not_elec_dir_with_top_dir_calc; /* TOGGLE_30 */
  int pt_to_pt_alignment_type;        /* TOOL_37 */
  int note_color;                     /* CTOL_16 */
  double height_discrepancy;          /* REAL_34 */
  double y_space;                     /* REAL_4 */
  double x_space;                     /* REAL_5 */
  double z_offset;                    /* REAL_0 */
  double array_row_pitch;             /* REAL_2 */
  double array_column_pitch;          /* REAL_3 */
  char template_file_name[512];       /* WIDE_S_17 */
  char export_part_name[512];         /* STR_7 */
  char note_font_name[104];           /* OPTION_32, the entry's text */
} static_dlg_defa;
// Pins the stored byte layout. The 22 ints fill bytes 0 to 87, with note_color last at 84; six
// doubles follow from 88 to 135, then the texts at 136, 648 and 1160, and 1160 + 104 = 1264. A
// member added, removed or moved shifts these offsets, and old state files would then be read into
// the wrong members.
static_assert(offsetof(static_dlg_defa, note_color) == 84 && offsetof(static_dlg_defa, height_discrepancy) == 88 &&
                  offsetof(static_dlg_defa, template_file_name) == 136 &&
                  offsetof(static_dlg_defa, export_part_name) == 648 &&
                  offsetof(static_dlg_defa, note_font_name) == 1160 && sizeof(static_dlg_defa) == 1264,
              "1264-byte record");

#define D static_dlg_defa
#define I(item) SPARK_NEST_TEMPLATE_##item
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(RADIO_0), D, z_site_type, 0, 2, 2, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_6), D, require_copy_layer, 1, 0),
    MY_INT_FIELD(I(INT_6), D, copy_layer_on, -100000, 100000, 100, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_7), D, require_export_part, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_8), D, use_elec_count, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), D, keep_copies_together, 1, 0),
    MY_INT_FIELD(I(RADIO_26), D, name_note_type, 0, 2, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_1), D, use_point_array, 0, 0),
    MY_INT_FIELD(I(INT_4), D, array_row_count, -100000, 100000, 10, 0),
    MY_INT_FIELD(I(INT_5), D, array_column_count, -100000, 100000, 10, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_12), D, use_template, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_21), D, import_template_plate, 1, 0),
    MY_INT_FIELD(I(RADIO_12), D, compute_type, 0, 1, 0, 0),
    MY_INT_FIELD(I(RADIO_32), D, sort_type, 0, 1, 0, 0),
    MY_INT_FIELD(I(INT_32), D, exceed_elec_percentage, -100000, 100000, 30, 0),
    MY_INT_FIELD(I(RADIO_25), D, chamfer_position_y, 0, 2, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_32), D, set_edm_face_color, 1, 0),
    MY_INT_FIELD(I(CTOL_33), D, edm_face_color, 1, 216, 134, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_29), D, keep_clamp_with_elec, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_30), D, not_elec_dir_with_top_dir_calc, 1, 0),
    MY_INT_FIELD(I(TOOL_37), D, pt_to_pt_alignment_type, 0, 4, 0, 0),
    MY_INT_FIELD(I(CTOL_16), D, note_color, 1, 216, 1, 0),
    MY_REAL_FIELD(I(REAL_34), D, height_discrepancy, -1e6, 1e6, 100.0, 0),
    MY_REAL_FIELD(I(REAL_4), D, y_space, -1e6, 1e6, 20.0, 0),
    MY_REAL_FIELD(I(REAL_5), D, x_space, -1e6, 1e6, 50.0, 0),
    MY_REAL_FIELD(I(REAL_0), D, z_offset, -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(I(REAL_2), D, array_row_pitch, -1e6, 1e6, 50.0, 0),
    MY_REAL_FIELD(I(REAL_3), D, array_column_pitch, -1e6, 1e6, 50.0, 0),
    MY_TEXT_FIELD(I(WIDE_S_17), D, template_file_name, 0),
    MY_TEXT_FIELD(I(STR_7), D, export_part_name, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, D, note_font_name, 0), /* the font menu's entry, set by the command */
};
#undef D
// Shared by the dialog steps and the run: the field table describes it, the callbacks check it,
// and the layout functions read it directly instead of getting settings passed in.
static static_dlg_defa s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, sizeof kFields / sizeof kFields[0], &s_state,
                                 sizeof s_state, 0};

// The order must match kKeys, because s_texts is indexed by these names; TEXT_COUNT sizes both
// arrays and has to stay last.
enum { TEXT_PICK, TEXT_DONE, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_02:", "ufusr_06:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
// MY_lang_block_read takes this block at the start of run_command, before s_texts is first used as
// the pick prompt and the closing word.
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* One electrode to lay out, with what travels along. */
typedef struct layout_item {
  // The X and Y extent of the electrode's box, taken after the turn. They are the footprint unless
  // clamp_travels is set, and the sort goes by them in either case.
  double width, length;
  spark_layout_record rec;
  // When set, clamp_min and clamp_max replace the electrode's own box for the footprint, the
  // anchor shift and the bottom height in lay_item.
  int clamp_travels;
  tag_t clamp, block;
  double clamp_min[3], clamp_max[3];
} layout_item;

/* Everything one run holds. */
typedef struct template_run {
  // Filled once by get_point_dat and then kept as the pattern for each plate. The marks for
  // occupied sites go into the copy in plate, so a new plate starts with free sites again.
  std::vector<site_node> sites;       /* the run's sites */
  std::vector<site_node> plate;       /* the current plate's sites */
  site_rules rules;
  int plate_open;
  int plate_count;
  int site_points;                    /* require_sb_pw_create_site_point: (-1 not read, -2 missing) */
  // Tags of what belongs to the current plate: created points, imported template objects, placed
  // pieces and their notes. export_plate empties it, so a tag must be added after the plate it
  // belongs to was opened.
  std::vector<tag_t> export_list;
  int plates_kept;                    /* plates whose export did not happen */
  int failures_at_start;              /* reported call failures when the run began */
  UF_UNDO_mark_id_t mark;             /* the part as the run found it */
  char export_prefix[MAX_FSPEC_SIZE + 1];
  long export_number;
  int export_named;
  int font_count;
  // Runs parallel to font_names, both indexed by the menu position that OPTION_32 returns.
  int font_numbers[FRAME_OPTION_FIELDS];
  char font_names[FRAME_OPTION_FIELDS][UF_UGFONT_NAME_BUFSIZE + 32];
} template_run;

/* ---- dialog ---- */

static void template_defaults(MY_dialog *) {
  // The values repeat the fallbacks in kFields, so change both together. The memset supplies the
  // members whose default is 0, such as sort_type and z_offset. The two texts set at the end have
  // no fallback in the table, and the export name stays empty until open_template_dialog proposes
  // one.
  static_dlg_defa d;
  memset(&d, 0, sizeof d);
  d.z_site_type = 2, d.require_copy_layer = 1, d.copy_layer_on = 100, d.keep_copies_together = 1;
  d.name_note_type = 1, d.array_row_count = 10, d.array_column_count = 10, d.use_template = 1;
  d.import_template_plate = 1, d.exceed_elec_percentage = 30, d.chamfer_position_y = 1, d.set_edm_face_color = 1;
  d.edm_face_color = 134, d.not_elec_dir_with_top_dir_calc = 1, d.note_color = 1, d.height_discrepancy = 100.0;
  d.y_space = 20.0, d.x_space = 50.0, d.array_row_pitch = 50.0, d.array_column_pitch = 50.0;
  snprintf(d.template_file_name, sizeof d.template_file_name, "%s", DEFAULT_TEMPLATE);
  snprintf(d.note_font_name, sizeof d.note_font_name, "%s", "blockfont (中文岚拓)");
  s_state = d;
}

static void sensitive(int dialog_id, const char *item, int on) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, item, on);
}

static int ask(int dialog_id, const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item); }

// Works out the dependent items in one pass from what the dialog shows now, not from s_state, so
// any callback can call it after a change. The height difference REAL_34 counts only when sorting
// by height, RADIO_32 = 1, just as lay_item tests it.
static void update_sensitivity(int dialog_id) {
  sensitive(dialog_id, I(INT_6), ask(dialog_id, I(TOGGLE_6)));
  int export_part = ask(dialog_id, I(TOGGLE_7));
  sensitive(dialog_id, I(STR_7), export_part);
  sensitive(dialog_id, I(ACTION_7), export_part);
  sensitive(dialog_id, I(TOGGLE_10), ask(dialog_id, I(TOGGLE_8)));
  int array = ask(dialog_id, I(TOGGLE_1)), plate = ask(dialog_id, I(TOGGLE_12));
  const char *array_items[4] = {I(INT_4), I(REAL_2), I(INT_5), I(REAL_3)};
  for (const char *item : array_items) sensitive(dialog_id, item, array);
  sensitive(dialog_id, I(TOGGLE_21), plate);
  sensitive(dialog_id, I(WIDE_S_17), plate);
  sensitive(dialog_id, I(ACTION_20), plate);
  sensitive(dialog_id, I(REAL_34), ask(dialog_id, I(RADIO_32)) == 1);
}

/* The array and the template exclude each other. */
static int array_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The other toggle gets the opposite value, so after a change exactly one of the two is on:
  // switching the array off switches the template on. update_sensitivity must follow, since it
  // reads both toggles.
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_12), !ask(dialog_id, I(TOGGLE_1)));
  update_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int template_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_1), !ask(dialog_id, I(TOGGLE_12)));
  update_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int toggle_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  update_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A file box whose choice goes into the item. */
static void choose_file(int dialog_id, const char *item, const char *prompt_key, const char *title_key,
                        const char *filter) {
  // Both texts have to be readable before the box opens. A cancelled or failed box leaves the item
  // as it was, because the text is set only on OK.
  char prompt[FRAME_TEXT_BUFSIZE], title[FRAME_TEXT_BUFSIZE], chosen[MAX_FSPEC_SIZE + 1] = "";
  if (!read_lang_text(prompt_key, prompt, CATALOGUE) || !read_lang_text(title_key, title, CATALOGUE)) return;
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, title, filter, "", chosen, &response)) == 0 &&
      response == UF_UI_DIALOG_OK)
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, item, chosen);
}

static int choose_export_part(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char current[512];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_7), current, sizeof current);
  choose_file(dialog_id, I(STR_7), "SB_PW_sel_new_part_c_01:", "SB_PW_sel_new_part_c_02:", current);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int choose_template(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The filter becomes the template's folder plus a pattern: D:\a\b.prt is cut after its last
  // backslash and gives D:\a\*.prt. At most 511 characters of current, 5 of the pattern and the
  // end mark make 517, which fits into 520. A name without a backslash is passed as it stands.
  char current[512], filter[520];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_17), current, sizeof current);
  char *slash = strrchr(current, '\\');
  if (slash != NULL) {
    slash[1] = '\0';
    snprintf(filter, sizeof filter, "%s*.prt", current);
  } else {
    snprintf(filter, sizeof filter, "%s", current);
  }
  choose_file(dialog_id, I(WIDE_S_17), "sel_template_file_c_01:", "sel_template_file_c_02:", filter);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The layout commands' font menu: each name once, blockfont with the
   shop's name for it, and from release 8 Arial Unicode MS added when the
   part lacks it and listed just behind blockfont. */
static const MY_font_list_rules kFontRules = {{" (中文岚拓)", NULL, NULL, NULL}, 1, NULL, 1};

/* The part's fonts as menu entries, the stored one chosen. */
static void fill_font_menu(int dialog_id, template_run *run) {
  // The list is handed over by MY_font_menu_fill and freed here, so numbers and texts are copied
  // into the run first; template_ok needs them when OK is pressed. The limit passed is also the
  // size of the run's two arrays. A negative count is stored as 0, which makes template_ok leave
  // the font alone.
  MY_font_list_entry *list = NULL;
  int count = MY_font_menu_fill(UF_CALL_SOURCE, dialog_id, I(OPTION_32), &kFontRules, FRAME_OPTION_FIELDS,
                                s_state.note_font_name, &list);
  run->font_count = count > 0 ? count : 0;
  for (int i = 0; i < run->font_count; ++i) {
    run->font_numbers[i] = list[i].font;
    MY_copy_text(run->font_names[i], sizeof run->font_names[i], list[i].text);
  }
  free(list);
}

static int open_template_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char dir[FRAME_PATH_BUFSIZE], name[FRAME_PATH_BUFSIZE];
  // The two asking calls below have their results ignored, so a failure shows only as a rise in
  // the count of reported call failures.
  const int failures_before = MY_reported_call_failures();
  MY_ask_display_part_dir(dir);
  MY_ask_display_part_short_name(name);
  // A part name that could not be asked (listed) proposes no export name:
  // the remembered one stays, so that the state file does not take a name
  // made of nothing.
  if (MY_reported_call_failures() == failures_before) {
    char path[2 * FRAME_PATH_BUFSIZE + 16];
    snprintf(path, sizeof path, "%s%s_sb_1.prt", dir, name);
    MY_copy_text(s_state.export_part_name, sizeof s_state.export_part_name, path);
  }
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_7), s_state.export_part_name);
  update_sensitivity(dialog_id);
  fill_font_menu(dialog_id, (template_run *)dialog->user);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Returns the continue code so that template_ok can show a message and keep the dialog open in one
// statement.
static int refuse(const char *key) {
  MY_show_catalogue_text(key, CATALOGUE);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The export name, cut at its last point, ends in a digit (or has no point). */
static int export_name_numbered(const char *path) {
  // abc_sb_1.prt passes because a digit stands before the point; abc.prt is refused. The digit
  // matters because exprot_sb_ta splits a number off the name and counts it up from plate to
  // plate.
  const char *dot = strrchr(path, '.');
  if (dot == NULL) return 1;
  return dot > path && dot[-1] >= '0' && dot[-1] <= '9';
}

// Checks s_state rather than the items, apart from the font menu, and leaves the dialog open at
// the first value refused. The array and distance values are checked in template mode as well. A
// test such as !(x > 0) also refuses a value that is not a number, which x <= 0 would let through.
static int template_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  template_run *run = (template_run *)dialog->user;
  if (!(s_state.y_space > 0)) return refuse("ok_c_01:");
  if (!(s_state.x_space > 0)) return refuse("ok_c_02:");
  if (s_state.require_copy_layer) {
    // The field table lets INT_6 run from -100000 to 100000, so the layer range of 1 to 256 has to
    // be enforced here. The layer is then made selectable if it is neither that nor the work
    // layer; layers of later plates get their status in open_plate.
    if (s_state.copy_layer_on < 1 || s_state.copy_layer_on > 256) return refuse("ok_c_03:");
    int status = 0;
    if (UF_CALL(UF_LAYER_ask_status(s_state.copy_layer_on, &status)) == 0 && status != UF_LAYER_WORK_LAYER &&
        status != UF_LAYER_ACTIVE_LAYER)
      UF_CALL(UF_LAYER_set_status(s_state.copy_layer_on, UF_LAYER_ACTIVE_LAYER));
  }
  if (s_state.array_row_count <= 0) return refuse("ok_c_04:");
  if (!(s_state.array_row_pitch > 0)) return refuse("ok_c_05:");
  if (s_state.array_column_count <= 0) return refuse("ok_c_06:");
  if (!(s_state.array_column_pitch > 0)) return refuse("ok_c_07:");
  if (s_state.require_export_part && !export_name_numbered(s_state.export_part_name)) return refuse("ok_c_08:");
  if (run->font_count > 0) {
    // note_font_name has no dialog item in kFields, so the chosen entry's text must be copied by
    // hand or the choice would not reach the stored state. The range test protects the two font
    // arrays from an index outside the menu.
    int entry = ask(dialog_id, I(OPTION_32));
    if (entry >= 0 && entry < run->font_count) {
      set_drf_text_font(entry + 1, run->font_numbers[entry]);
      MY_copy_text(s_state.note_font_name, sizeof s_state.note_font_name, run->font_names[entry]);
    }
  }
  return UF_UI_CB_EXIT_DIALOG;
}

static int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(TOGGLE_6), UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {I(TOGGLE_7), UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {I(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {I(TOGGLE_1), UF_STYLER_VALUE_CHANGED_CB, array_changed},
    {I(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, template_changed},
    {I(RADIO_32), UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {I(ACTION_7), UF_STYLER_ACTIVATE_CB, choose_export_part},
    {I(ACTION_20), UF_STYLER_ACTIVATE_CB, choose_template},
};

/* ---- sites ---- */

static void insert_site(std::vector<site_node> &sites, const site_node &site) {
  // Searches from the end for the place, keeping the list by Y and then by X; equal points stay in
  // the order they were read. The comparison is exact and relies on the coordinates being rounded
  // beforehand.
  size_t at = sites.size();
  while (at > 0 && (sites[at - 1].y > site.y || (sites[at - 1].y == site.y && sites[at - 1].x > site.x))) --at;
  sites.insert(sites.begin() + (long)at, site);
}

/* The union of a body's box into the plate box (first: the first body's). */
static void add_plate_body(site_rules *rules, int *bodies, tag_t body) {
  // Bodies whose type or box cannot be had are skipped and not counted. That keeps *bodies at 0
  // until a real box has been taken, and the first one then overwrites plate_min and plate_max
  // outright. Were a first body from 10 to 110 merely compared with the zeros there, the plate
  // would seem to begin at 0.
  double min[3], max[3];
  int body_type = 0;
  if (UF_CALL(UF_MODL_ask_body_type(body, &body_type)) != 0) return;
  int boxed = body_type == UF_MODL_SOLID_BODY ? MY_solid_box_iso(body, min, max) : MY_solid_box_edge_box(body, min, max);
  if (!boxed) return;
  for (int a = 0; a < 2; ++a) {
    if (*bodies == 0 || min[a] < rules->plate_min[a]) rules->plate_min[a] = min[a];
    if (*bodies == 0 || max[a] > rules->plate_max[a]) rules->plate_max[a] = max[a];
  }
  ++*bodies;
}

/* Whether the body is shown on a work or selectable layer. */
static int body_shown(tag_t body) {
  // A failed question counts as not shown, so a body enters the plate box only when its display
  // and its layer status are both known.
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) != 0 || props.blank_status == UF_OBJ_BLANKED) return 0;
  int status = 0;
  return UF_CALL(UF_LAYER_ask_status(props.layer, &status)) == 0 &&
         (status == UF_LAYER_WORK_LAYER || status == UF_LAYER_ACTIVE_LAYER);
}

/* The template part's points (rounded, by Y then X) and plate box. */
static void read_template_sites(template_run *run) {
  // A missing or unopenable template leaves run->sites empty, which lay_out later reports before
  // any electrode is turned.
  const char *path = s_state.template_file_name;
  if (!MY_file_exists(path)) {
    char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE], text[3 * FRAME_TEXT_BUFSIZE + 600];
    if (read_lang_text("get_point_dat_01:", a, CATALOGUE) && read_lang_text("get_point_dat_02:", b, CATALOGUE)) {
      snprintf(text, sizeof text, "%s %s %s", a, path, b);
      MY_show_message(text);
    }
    return;
  }
  // Opening the template makes it the display part, so the user's part is remembered here and put
  // back once points and bodies have been read.
  tag_t display = UF_PART_ask_display_part(), part = NULL_TAG;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  if (UF_CALL(UF_PART_open(path, &part, &status)) != 0 || part == NULL_TAG) {
    UF_PART_free_load_status(&status);
    char text[700];
    snprintf(text, sizeof text, "打开 %s 模板失败, 请查看此模板是否打开,如打开请关掉再用此功能", path);
    MY_show_message(text);
    return;
  }
  UF_PART_free_load_status(&status);
  // A point that cannot be read stops the loop with a message, but the points read so far remain
  // as sites and the plate box is still taken.
  for (tag_t p = UF_OBJ_cycle_objs_in_part(part, UF_point_type, NULL_TAG); p != NULL_TAG;
       p = UF_OBJ_cycle_objs_in_part(part, UF_point_type, p)) {
    double xyz[3];
    if (UF_CALL(UF_CURVE_ask_point_data(p, xyz)) != 0) {
      MY_show_catalogue_text("get_point_dat_03:", CATALOGUE);
      break;
    }
    // Rounding to three decimals makes points of one row compare equal in Y: 49.9999996 and
    // 50.0000002 both become 50. Without it such a row would be ordered by its tiny Y differences
    // rather than by X. The two zeros mark the site as free.
    site_node site = {MY_round_to_decimals(xyz[0], 3), MY_round_to_decimals(xyz[1], 3),
                      MY_round_to_decimals(xyz[2], 3), 0, 0};
    insert_site(run->sites, site);
  }
  int bodies = 0;
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(b, &type, &subtype) != 0 || subtype != UF_solid_body_subtype) continue;
    if (body_shown(b)) add_plate_body(&run->rules, &bodies, b);
  }
  // The box counts as a plate only if it measures more than about 0.1 in both X and Y; a body flat
  // in either direction gives no area to measure an overhang against.
  run->rules.has_plate = bodies > 0 && !MY_equal_in_tol(run->rules.plate_max[0] - run->rules.plate_min[0], 0, 0.1) &&
                         !MY_equal_in_tol(run->rules.plate_max[1] - run->rules.plate_min[1], 0, 0.1);
  // The user's part has to be displayed again before the template is unloaded, as the run
  // continues in it.
  UF_CALL(UF_PART_set_display_part(display));
  UF_CALL(UF_PART_close(part, UF_PART_close_only_part, UF_PART_close_mode_unload));
}

/* The run's sites: the array's or the template's. */
static void get_point_dat(template_run *run) {
  // Rows run along Y and columns along X: with a row pitch of 40 and a column pitch of 60, i = 1
  // and j = 2 give the site (120, 40, 0). As template_ok demands positive pitches, the sites arise
  // by Y and then X and need no insert_site. If both modes were set, the array would win.
  if (s_state.use_point_array) {
    for (int i = 0; i < s_state.array_row_count; ++i)
      for (int j = 0; j < s_state.array_column_count; ++j)
        run->sites.push_back({j * s_state.array_column_pitch, i * s_state.array_row_pitch, 0, 0, 0});
  } else if (s_state.use_template) {
    read_template_sites(run);
  }
  // The overhang limit needs a plate box; without one it has no effect, and the user is told so
  // while the run goes on.
  if (!run->rules.has_plate && s_state.exceed_elec_percentage > 0) {
    char text[700];
    snprintf(text, sizeof text, "在 “%s”文件中没有找到板的实体, “电极最多超板悬空百分比”参数将不起作用!",
             s_state.template_file_name);
    MY_show_message(text);
  }
}

/* ---- export ---- */

/* Writes the plate's objects as the next numbered part; 1 when exported
   or there was nothing to export. */
static int exprot_sb_ta(template_run *run) {
  // The name is split once per run; from then on only export_number changes. A failed split leaves
  // export_named at 0, so the next plate tries again.
  if (!run->export_named) {
    char name[MAX_FSPEC_SIZE + 1];
    MY_divide_part_name(s_state.export_part_name, name, sizeof name);
    if (!divide_part_nam(name, run->export_prefix, sizeof run->export_prefix, &run->export_number)) {
      MY_show_catalogue_text("divide_part_nam_01:", CATALOGUE);
      return 0;
    }
    run->export_named = 1;
  }
  /* a part opened from a machine path names its folder with slashes */
  const char *slash = strrchr(s_state.export_part_name, '\\'), *other = strrchr(s_state.export_part_name, '/');
  // The later of the two separators ends the folder. In D:\job/abc_sb_1.prt that is the forward
  // slash, which gives the folder D:\job, and the same character is written back into the path.
  if (other != NULL && (slash == NULL || other > slash)) slash = other;
  if (slash == NULL) {
    MY_show_catalogue_text("exprot_sb_ta_01:", CATALOGUE);
    return 0;
  }
  char path[MAX_FSPEC_SIZE + 64];
  // With the folder D:\job, the prefix abc_sb_ and the number 2 this gives D:\job\abc_sb_2.prt.
  // The precision of %.*s stops just before the separator, which %c then adds.
  snprintf(path, sizeof path, "%.*s%c%s%ld.prt", (int)(slash - s_state.export_part_name), s_state.export_part_name,
           *slash, run->export_prefix, run->export_number);
  // Counted up before the file is tested, so a plate that is refused or fails still uses its
  // number and the next plate gets a different name.
  run->export_number++;
  // An existing file is removed only after the user agrees. A no, a missing question text or a
  // failed removal returns 0, and the plate then stays in the work part.
  if (MY_file_exists(path)) {
    char question[FRAME_TEXT_BUFSIZE], text[sizeof path + FRAME_TEXT_BUFSIZE + 8];
    if (!read_lang_text("exprot_sb_ta_02:", question, CATALOGUE)) return 0;
    snprintf(text, sizeof text, "%s  %s", path, question);
    if (!MY_ask_yes_back_no(text)) return 0;
    if (kx_remove(path) != 0) {
      MY_show_catalogue_text("exprot_sb_ta_03:", CATALOGUE);
      return 0;
    }
  }
  if (run->export_list.empty()) return 1;
  return UF_CALL(UF_PART_export(path, (int)run->export_list.size(), run->export_list.data())) == 0;
}

/* The plate's objects go to their part; they leave the work part only when
   the export succeeded. */
static void export_plate(template_run *run) {
  // open_plate calls this also for the very first plate, when nothing has been collected; the
  // empty list makes that call do nothing.
  if (!s_state.require_export_part || run->export_list.empty()) return;
  if (exprot_sb_ta(run))
    UF_CALL(UF_OBJ_delete_array_of_objects((int)run->export_list.size(), run->export_list.data(), NULL));
  else
    ++run->plates_kept;
  // Cleared on failure too. Otherwise the objects of a plate that was kept would go out again with
  // the next plate's part.
  run->export_list.clear();
}

/* ---- plates ---- */

/* The bodies and points of the work part, to tell what an import added.
   Faces and edges share the solid type but go with their body: a part is
   exported from whole objects only. */
static void part_objects(std::vector<tag_t> &out) {
  tag_t part = UF_ASSEM_ask_work_part();
  const int kTypes[2] = {UF_solid_type, UF_point_type};
  for (int type : kTypes)
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, type, o)) {
      int t = 0, subtype = 0;
      if (type == UF_solid_type && (UF_CALL(UF_OBJ_ask_type_and_subtype(o, &t, &subtype)) != 0 ||
                                    subtype != UF_solid_body_subtype))
        continue;
      out.push_back(o);
    }
}

// Finds what the import added by comparing the part's objects before and after it. The points that
// open_plate created are already in the first list, so they are not entered twice in export_list.
// Both lists are needed for the export alone and are skipped without it.
static void import_plate(template_run *run) {
  std::vector<tag_t> before, after;
  if (s_state.require_export_part) part_objects(before);
  // The plate's layer is made the work layer for the import and the former work layer is put back
  // afterwards, so the user's setting outlasts the run.
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (s_state.copy_layer_on >= 1 && s_state.copy_layer_on <= 256)
    UF_CALL(UF_LAYER_set_status(s_state.copy_layer_on, UF_LAYER_WORK_LAYER));
  UF_import_part_modes_t modes;
  memset(&modes, 0, sizeof modes);
  modes.group_mode = 1;
  double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(s_state.template_file_name, &modes, csys, origin, 1.0, &group));
  UF_CALL(UF_LAYER_set_status(work, UF_LAYER_WORK_LAYER));
  if (!s_state.require_export_part) return;
  part_objects(after);
  for (tag_t o : after) {
    int known = 0;
    for (size_t i = 0; i < before.size() && !known; ++i) known = before[i] == o;
    if (!known) run->export_list.push_back(o);
  }
}

/* Closes the current plate (export) and opens the next. */
static void open_plate(template_run *run) {
  // Raised before anything is put on the new plate. lay_out lowered the number by one beforehand,
  // so an entered 100 goes to 99 there and back to 100 for the first plate, and the second gets
  // 101.
  if (s_state.require_copy_layer) s_state.copy_layer_on++;
  run->plate_count++;
  // The configuration is read for the first plate only; the answer is then 1, 0 or -2 and -1 does
  // not come back.
  if (run->site_points == -1) {
    double value = 0.0;
    run->site_points = read_config_value("require_sb_pw_create_site_point:", &value, CONFIG_FILE) ? value != 0.0 : -2;
  }
  // The old plate must leave before the new one adds points and imported objects, because both use
  // the same export_list.
  export_plate(run);
  run->plate.clear();
  // Without the configuration entry the plate stays empty. lay_item then finds no site even after
  // opening a further plate, shows its message and ends the run.
  if (run->site_points == -2) return;
  run->plate = run->sites;
  for (const site_node &site : run->plate) {
    double at[3] = {site.x, site.y, site.z};
    MY_disp_temp_point(at);
    // The sites are displayed temporarily in any case; real points are created only when the
    // configuration value is not 0.
    if (run->site_points != 1) continue;
    tag_t point = NULL_TAG;
    if (UF_CALL(UF_CURVE_create_point(at, &point)) != 0) continue;
    if (s_state.require_export_part) run->export_list.push_back(point);
    if (s_state.require_copy_layer) UF_CALL(UF_OBJ_set_layer(point, s_state.copy_layer_on));
  }
  // Only template sites bring a plate body along; an array has none to import.
  if (s_state.use_template && !s_state.use_point_array && s_state.import_template_plate) import_plate(run);
  // Leaves the plate's layer selectable for the pieces to come. Numbers outside 1 to 256 are
  // passed over, since they name no layer.
  if (s_state.copy_layer_on >= 1 && s_state.copy_layer_on <= 256)
    UF_CALL(UF_LAYER_set_status(s_state.copy_layer_on, UF_LAYER_ACTIVE_LAYER));
}

/* ---- electrodes ---- */

static int analyse(tag_t solid, spark_layout_record *rec) {
  // Tries the kinds 1, 2 and 3 in turn and keeps the first that succeeds, so a solid accepted as
  // kind 2 is not tested as kind 3. compute_type selects which of the two analyses runs. If all
  // three fail, the solid is taken by its top direction when the toggle allows it; otherwise the 0
  // ends the run through prepare_item.
  for (int kind = 1; kind <= 3; ++kind) {
    int done = s_state.compute_type == 0 ? MY_analy_elec_pw_data(solid, rec, kind)
                                         : MY_analy_elec_pw_data_dist(solid, rec, kind);
    if (done) return 1;
  }
  return s_state.not_elec_dir_with_top_dir_calc && init_elec_node(solid, rec);
}

// Measured on the electrode's own box, without clamp or block, for the sort and for the height
// difference between plates.
static double height_of(const layout_item &item) { return item.rec.elec_box_max[2] - item.rec.elec_box_min[2]; }

/* Whether a comes after b in the layout order. */
static int comes_after(const layout_item &a, const layout_item &b) {
  // Smaller items come first: by height if sort_type is 1, then by length, then by width. With
  // plain size sorting, 20 x 30 (width by length) stands before 10 x 40, as the length decides.
  // Full equals count as coming after, which keeps them in the order they were prepared.
  if (s_state.sort_type == 1 && height_of(a) != height_of(b)) return height_of(a) > height_of(b);
  if (a.length != b.length) return a.length > b.length;
  return a.width >= b.width;
}

static void insert_item(std::vector<layout_item> &items, const layout_item &item) {
  // Walks back from the end past each item the new one does not come after, so the list is sorted
  // after every insertion. lay_out then goes through it from front to back.
  size_t at = items.size();
  while (at > 0 && !comes_after(item, items[at - 1])) --at;
  items.insert(items.begin() + (long)at, item);
}

/* Turns the electrode (with what travels along) and makes its item; 0
   ends the run. */
static int prepare_item(tag_t solid, const clamp_entry *clamps, const clamp_entry *blocks,
                        std::vector<layout_item> &items) {
  layout_item item;
  memset(&item, 0, sizeof item);
  if (!analyse(solid, &item.rec)) return 0;
  if (!fill_elec_spark_counts(&item.rec)) return 0;
  // The electrode comes first, then clamp, then block, without gaps. lay_item builds the same
  // order, which is why result 0 there is always the electrode.
  tag_t objects[3] = {solid, NULL_TAG, NULL_TAG};
  int count = 1;
  if (s_state.keep_clamp_with_elec) {
    // a clamp that could not be told (reported) would be left behind
    if (!get_clamp_and_z_blan(solid, clamps, blocks, &item.clamp, &item.block, &item.clamp_travels, item.clamp_min,
                              item.clamp_max, CATALOGUE))
      return 0;
    if (item.clamp != NULL_TAG) objects[count++] = item.clamp;
    if (item.block != NULL_TAG) objects[count++] = item.block;
  }
  /* the picked bodies lose their history only when they are moved themselves
     (not when copies are laid out) */
  if (!s_state.require_copy_layer) MY_remove_parameters(objects, count, MY_PARMS_OBJECT | MY_PARMS_BODY);
  layout_turn_settings settings = {s_state.compute_type, CATALOGUE, s_state.chamfer_position_y};
  int marked = 0;
  double matrix[12];
  // An electrode carrying this attribute with a value other than 0 takes the turn for a face axis
  // set by hand; a missing attribute or a 0 takes the usual one. Both fill matrix, which the
  // clamp's box needs below.
  if (read_obj_int_att(solid, "HAVE_SET_SOLID_FACE_AXIS", &marked) && marked != 0) {
    if (!spark_nest_rows_rotate_set_solid_face_axi_with(&settings, &item.rec, objects, count,
                                                        s_state.require_copy_layer, s_state.copy_layer_on, matrix))
      return 0;
  } else if (!spark_nest_rows_rotat(&settings, &item.rec, objects, count, s_state.require_copy_layer,
                                    s_state.copy_layer_on, matrix)) {
    return 0;
  }
  /* The clamp and block turn with the electrode, whichever turn it took. */
  if (item.clamp_travels) map_box_corners(matrix, item.clamp_min, item.clamp_max);
  // The tags are read back from objects after the turn, which was given that array to work on.
  // With clamp and block they are objects[1] and objects[2]. With a clamp alone both expressions
  // give objects[1], so the block is reset to none; with a block alone the clamp is already none
  // and objects[1] is the block.
  item.clamp = item.clamp != NULL_TAG && count > 1 ? objects[1] : NULL_TAG;
  item.block = count > 1 ? objects[count - 1] : NULL_TAG;
  if (item.block == item.clamp) item.block = NULL_TAG;
  // Has to follow the turn: the extents along X and Y are those of the machining position, and
  // insert_item sorts by them.
  item.width = item.rec.elec_box_max[0] - item.rec.elec_box_min[0];
  item.length = item.rec.elec_box_max[1] - item.rec.elec_box_min[1];
  insert_item(items, item);
  return 1;
}

/* The piece kind of copy j by the record's counts. */
static int copy_kind(const spark_layout_record &rec, int j) {
  // With 2 rough, 1 middle and 1 finish piece, copies 0 and 1 give 1, copy 2 gives 2 and copy 3
  // gives 3. Later copies, which come from t_rough_count and t_finish_count, give 0, as do all
  // copies when the counts are not used.
  if (!s_state.use_elec_count) return 0;
  if (j < rec.rough_count) return 1;
  if (j < rec.rough_count + rec.middle_count) return 2;
  if (j < rec.rough_count + rec.middle_count + rec.finish_count) return 3;
  return 0;
}

/* Places the item's n copies on the current plate, opening plates as
   needed; 0 ends the run. */
static int lay_item(template_run *run, const layout_item &item, int *new_plate, double *plate_height,
                    layout_note_settings *notes) {
  // The footprint is the clamp's box if a clamp travels, because the clamp may reach further than
  // the electrode and would otherwise touch its neighbours.
  double w = item.clamp_travels ? item.clamp_max[0] - item.clamp_min[0] : item.width;
  double l = item.clamp_travels ? item.clamp_max[1] - item.clamp_min[1] : item.length;
  double height = height_of(item);
  // plate_height is the height of the item that opened the plate. As items come in rising height,
  // one difference is enough: with a plate begun at 40 and a limit of 100, an item of 140 still
  // goes on it and one of 141 opens a new plate. A limit of 0.01 or less turns the rule off, and a
  // plate_height of 0 means that no plate is open yet.
  if (s_state.sort_type == 1 && *plate_height != 0.0 && s_state.height_discrepancy > 0.01 &&
      s_state.height_discrepancy < height - *plate_height)
    *new_plate = 1;
  const spark_layout_record &rec = item.rec;
  int n = 1;
  if (s_state.use_elec_count)
    n = rec.rough_count + rec.middle_count + rec.finish_count + rec.t_rough_count + rec.t_finish_count;
  // Receives indexes into run->plate, one for each copy that found a site. It has at least one
  // element so that data() points to real storage.
  std::vector<int> group((size_t)(n > 0 ? n : 1));
  int taken = run->plate.empty() ? 0 : place_copies_on_plate(&run->rules, run->plate.data(), (int)run->plate.size(), w, l, n, group.data());
  // An item is not begun on a plate that cannot take all its copies; the whole lot moves to a
  // fresh one. Only if the fresh plate is too small as well are the copies spread, by the loop
  // below.
  if (taken != n || taken == 0 || *new_plate) {
    open_plate(run);
    taken = run->plate.empty() ? 0 : place_copies_on_plate(&run->rules, run->plate.data(), (int)run->plate.size(), w, l, n, group.data());
    *plate_height = height;
    *new_plate = 0;
  }
  // The same box must serve for the footprint, the anchor and the bottom height, or the piece
  // would stand beside the place reserved for it.
  const double *box_min = item.clamp_travels ? item.clamp_min : rec.elec_box_min;
  const double *box_max = item.clamp_travels ? item.clamp_max : rec.elec_box_max;
  tag_t objects[3] = {rec.elec_tag, item.clamp, item.block};
  int count = 1 + (item.clamp != NULL_TAG) + (item.block != NULL_TAG);
  if (item.clamp == NULL_TAG && item.block != NULL_TAG) objects[1] = item.block;
  // j counts the copies and g the sites of the current plate. With 5 copies and 3 sites taken,
  // copies 0 to 2 use g = 0 to 2; at j = 3 a plate is opened, sites are asked for the remaining 2
  // and g starts again at 0. If even a fresh plate takes none, the run ends.
  for (int j = 0, g = 0; j < n; ++j, ++g) {
    if (g >= taken) {
      open_plate(run);
      taken = run->plate.empty() ? 0 : place_copies_on_plate(&run->rules, run->plate.data(), (int)run->plate.size(), w, l, n - j, group.data());
      *plate_height = height;
      g = 0;
      if (taken == 0) {
        MY_show_message("取出放置位失败!");
        return 0;
      }
    }
    // A reference into run->plate, so that the marks set below are seen when the next item looks
    // for sites. It must be taken after open_plate, which replaces the vector's contents.
    site_node &site = run->plate[(size_t)group[(size_t)g]];
    double target[3] = {site.x, site.y, site.z}, shift[2];
    site_anchor_shift(s_state.pt_to_pt_alignment_type, box_min, box_max, target, shift);
    // Type 0 puts the top of the electrode's box at the site's height, type 1 its point, and type
    // 2 the bottom of the box in use, clamp included. Abnormal electrodes go by their top under
    // type 1. With type 2, a site at 0 and a box bottom at -35 give dz = 35, and a z_offset of 5
    // makes the move 40.
    double dz = s_state.z_site_type == 0 || (s_state.z_site_type == 1 && rec.abnormal_elec)
                    ? site.z - rec.elec_box_max[2]
                : s_state.z_site_type == 1 ? site.z - rec.elec_point[2]
                                           : site.z - box_min[2];
    double vector[3] = {shift[0], shift[1], dz + s_state.z_offset};
    // Marked before the move, so the site stays reserved even if pw_tran fails and the copy is
    // skipped.
    site.occupied_w = w, site.occupied_l = l;
    tag_t results[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    // The flag j < n - 1 is 1 for all copies but the last: three copies pass 1, 1, 0 and a single
    // one passes 0. The last piece can thus be the prepared bodies themselves, with no extra set
    // left over.
    if (!pw_tran(CATALOGUE, objects, count, vector, j < n - 1, results)) continue;
    for (int k = 0; k < count; ++k) {
      if (results[k] == NULL_TAG) continue;
      if (s_state.require_copy_layer) UF_CALL(UF_OBJ_set_layer(results[k], s_state.copy_layer_on));
      if (s_state.require_export_part) run->export_list.push_back(results[k]);
    }
    if (s_state.name_note_type != 0) {
      // The note gets a record of its own that names the placed body; the item's record must keep
      // the original tag, as the item is const and serves the remaining copies.
      spark_layout_record placed = rec;
      placed.elec_tag = results[0];
      // The buffer is reused for each copy, so its tags have to be added to export_list before the
      // next round overwrites them.
      notes->note_count = 0;
      notes->note_layer = s_state.require_copy_layer ? s_state.copy_layer_on : 0;
      note_elec_name_r(notes, &placed, results[0], target, copy_kind(rec, j));
      if (s_state.require_export_part)
        for (int k = 0; k < notes->note_count; ++k) run->export_list.push_back(notes->notes[k]);
    }
  }
  return 1;
}

/* The closing word: done, or how many plates were not written. */
static void tell_end(const template_run *run) {
  // The plain closing text appears only if no export failed; otherwise the user learns how many
  // plates are still in the work part.
  if (run->plates_kept == 0) {
    MY_show_run_end(s_texts[TEXT_DONE], run->failures_at_start);
    return;
  }
  char text[200];
  snprintf(text, sizeof text, "有 %d 块模板没有输出成部件, 它们的对象留在工作部件中.", run->plates_kept);
  MY_show_message(text);
}

// Works in two passes: all electrodes are analysed, turned and sorted first, then laid out. The
// layout needs the complete order, and a failure in the first pass can be undone before any plate
// exists.
static void lay_out(template_run *run, const tag_t *picked, int picked_count) {
  clamp_entry *clamps = NULL, *blocks = NULL;
  tag_t *electrodes = NULL;
  int count = 0;
  if (!separate_clam(picked, picked_count, &clamps, &blocks, &electrodes, &count, CATALOGUE)) {
    MY_free_clamp_list(&clamps);
    MY_free_clamp_list(&blocks);
    return;
  }
  get_point_dat(run);
  if (run->sites.empty()) {
    MY_show_catalogue_text("ufusr_03:", CATALOGUE);
  } else {
    std::vector<layout_item> items;
    int ok = 1;
    for (int i = 0; i < count && ok; ++i) ok = prepare_item(electrodes[i], clamps, blocks, items);
    // nothing half-prepared stays: the electrodes turned before are turned back
    if (!ok) layout_take_back(run->mark, run->failures_at_start);
    if (ok) {
      // Balances the increase in open_plate for the first plate. It has to come after
      // prepare_item, which hands the layer as entered to the turning functions, and it depends on
      // the same toggle as the increase.
      if (s_state.require_copy_layer) s_state.copy_layer_on--;
      // Owns the storage that note_settings.notes points to, so it must not be resized and must
      // outlive the loop over the items.
      std::vector<tag_t> notes(NOTE_ROOM);
      layout_note_settings note_settings;
      memset(&note_settings, 0, sizeof note_settings);
      note_settings.catalogue = CATALOGUE;
      note_settings.mode = s_state.name_note_type;
      note_settings.z_site = s_state.z_site_type;
      note_settings.colour = s_state.note_color;
      note_settings.template_edition = 1;
      note_settings.notes = notes.data();
      note_settings.note_room = NOTE_ROOM;
      // Forces a plate to be opened for the first item; lay_item clears the flag once that is
      // done.
      int new_plate = 1;
      double plate_height = 0.0;
      for (const layout_item &item : items)
        if (!(ok = lay_item(run, item, &new_plate, &plate_height, &note_settings))) break;
      // open_plate exports only the plate before it, so the last one has to be exported here. A
      // layout that stopped early skips both steps: the objects of its last plate stay in the work
      // part and no closing word follows.
      if (ok) {
        export_plate(run);
        tell_end(run);
      }
    }
  }
  if (electrodes != NULL) UF_free(electrodes);
  MY_free_clamp_list(&clamps);
  MY_free_clamp_list(&blocks);
}

// Checks texts, display part, configuration and release before anything is changed, then sets the
// mark, runs the dialog and hands the picked bodies to lay_out. The run object lives on the heap
// until the end and is deleted on each way out after its creation.
static void run_command(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_catalogue_text("ufusr_01:", CATALOGUE);
    return;
  }
  MY_check_apple_ug_ve();
  set_default_drf_preferences();
  // Only the presence of this entry matters here: without it the command ends, while the value
  // read is not used further on.
  double same_template = 0.0;
  if (!read_config_value("sb_pw_r_f_in_same_template:", &same_template, CONFIG_FILE) || !restrict_nx_versio()) return;
  // The parentheses zero the plain members before the vectors are built. So has_plate, plates_kept
  // and export_named start at 0, and array sites, which set no plate box, keep has_plate at 0.
  template_run *run = new template_run();
  run->failures_at_start = MY_reported_call_failures();
  run->site_points = -1;
  // electrodes turned before a failure are turned back to this mark:
  // without it none is turned
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &run->mark)) {
    delete run;
    return;
  }
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = SPARK_NEST_TEMPLATE_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = template_defaults;
  dialog.open = open_template_dialog;
  dialog.ok = template_ok;
  dialog.back = close_dialog;
  dialog.cancel = close_dialog;
  dialog.items = kItems;
  dialog.item_count = sizeof kItems / sizeof kItems[0];
  // The callbacks reach the run only through this pointer; open_template_dialog puts the fonts
  // there and template_ok reads them.
  dialog.user = run;
  if (MY_dialog_run(&dialog) == 0 && dialog.response == UF_UI_DIALOG_OK) {
    MY_open_layout_L1();
    // Copied after the dialog has closed, since s_state has the accepted values only then.
    // lay_item passes these rules with each search for sites.
    run->rules.x_space = s_state.x_space;
    run->rules.y_space = s_state.y_space;
    run->rules.exceed_percentage = s_state.exceed_elec_percentage;
    // Keeping copies together has a meaning only when the counts are used; the stored toggle may
    // still be on while its item is greyed out.
    run->rules.keep_copies_together = s_state.use_elec_count && s_state.keep_copies_together;
    run->rules.anchor = s_state.pt_to_pt_alignment_type;
    tag_t *picked = NULL;
    int count = 0;
    // The array of picked bodies belongs to this function and is freed below whether or not
    // anything was laid out.
    if (remove_same_nam(&picked, &count, s_texts[TEXT_PICK]) && count > 0) lay_out(run, picked, count);
    if (picked != NULL) UF_free(picked);
  }
  delete run;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  // Nothing else may call the NX functions before this succeeds. After a success run_command
  // returns normally on all its paths, so UF_terminate is reached once for each start.
  int status = UF_initialize();
  if (status != 0) {
    show_fail_status(status);
    return;
  }
  run_command();
  UF_CALL(UF_terminate());
}
