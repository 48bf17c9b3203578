/* spark_inspection_sheet: one check drawing for every electrode layer of a
   layer range: the electrode's four views with its check dimensions, hole
   and check-point labels, the title notes, its spark gap and count notes,
   its name and type and the check-number list. The copies of an electrode
   on one layer share its drawing.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads: lang\spark_inspection_sheet.txt, config_spark_inspection_sheet.def,
   config.def, spark_inspection_sheet.prt. Writes:
   temp\config_spark_inspection_sheet_<release>.dat on OK. */
#define UF_CALL_SOURCE "spark_inspection_sheet"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "sheet_steps.h"
#include "check_sheet_common.h"
#include "check_sheet_views.h"
#include "elec_check_dlg_kx_items.h"
#include "kx_win.h"
#include "progsheetlib.h"
#include "sheet_builders.h"
#include "sheet_check_elec.h"
#include "sheet_context.h"
#include "sheet_dialog_fill.h"
#include "sheet_library.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_inspection_sheet.txt"
#define SETTINGS FRAME_CONF_DIR "\\config_spark_inspection_sheet.def"
#define TEMPLATE FRAME_CONF_DIR "\\spark_inspection_sheet.prt"
#define I(name) ELEC_CHECK_##name

namespace {

/* ---- the remembered dialog record (1048 bytes as stored) ------------- */

struct check_sheet_state {
  char client[255];
  char mold_no[133];
  char mr_no[389];
  char font_1[100];
  char font_2[103];
  int first_layer;
  int last_layer;
  int drawing_layer;
  int radio_9;
  int check_names;
  char unused[16];
  int step_dims;
  int label_points;
  int four_lines;
  int reserved;
  double label_size;
  double label_distance;
};
static_assert(sizeof(check_sheet_state) == 1048, "the stored record is 1048 bytes");
static_assert(offsetof(check_sheet_state, font_1) == 777, "");
static_assert(offsetof(check_sheet_state, first_layer) == 980, "");
static_assert(offsetof(check_sheet_state, step_dims) == 1016, "");
static_assert(offsetof(check_sheet_state, label_size) == 1032, "");

const char kDefaultFont[] = "blockfont (中文岚拓)";

/* item | record, member | range | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), check_sheet_state, client, 0),
    MY_TEXT_FIELD(I(STR_1), check_sheet_state, mold_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_2), check_sheet_state, mr_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, check_sheet_state, font_1, 0),
    MY_TEXT_FIELD(NULL, check_sheet_state, font_2, 0),
    MY_INT_FIELD(I(INT_1), check_sheet_state, first_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_2), check_sheet_state, last_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_4), check_sheet_state, drawing_layer, -1000000, 1000000, 254, 0),
    MY_INT_FIELD(I(RADIO_9), check_sheet_state, radio_9, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), check_sheet_state, check_names, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), check_sheet_state, step_dims, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), check_sheet_state, label_points, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_12), check_sheet_state, four_lines, 1, 0),
    MY_REAL_FIELD(I(REAL_13), check_sheet_state, label_size, -1e6, 1e6, 4.0, 0),
    MY_REAL_FIELD(I(REAL_11), check_sheet_state, label_distance, -1e6, 1e6, 25.0, 0),
};

/* The run: the dialog's record and what OK hands to the driver. */
struct check_sheet_run {
  check_sheet_state state;
  MY_dlg_record record;
  check_sheet_handover handover;
  int distance_method;
  double note_size;
  int drawings_made;         // the page number of the next drawing, less one
};
static check_sheet_run g_run;

const check_sheet_dialog_items kItems = {
    SOURCE, SETTINGS, I(STR_0), I(STR_1), I(STR_2), I(OPTION_8), I(OPTION_9),
    g_run.state.mold_no, sizeof g_run.state.mold_no, g_run.state.mr_no, sizeof g_run.state.mr_no,
    g_run.state.font_1, sizeof g_run.state.font_1, g_run.state.font_2, sizeof g_run.state.font_2};

void default_state(MY_dialog *) {
  check_sheet_state *s = &g_run.state;
  std::memset(s, 0, sizeof *s);
  MY_copy_text(s->font_1, sizeof s->font_1, kDefaultFont);
  MY_copy_text(s->font_2, sizeof s->font_2, kDefaultFont);
  s->first_layer = s->last_layer = 1;
  s->drawing_layer = 254;
  s->check_names = s->step_dims = s->label_points = s->four_lines = 1;
  s->label_size = 4.0;
  s->label_distance = 25.0;
}

int show_text(const char *key) { return MY_show_catalogue_text(key, CATALOGUE); }

/* ---- dialog ----------------------------------------------------------- */

void set_label_sensitivity(int dialog_id) {
  const int on = MY_dlg_ask_int(SOURCE, dialog_id, I(TOGGLE_11));
  MY_dlg_set_sensitive(SOURCE, dialog_id, I(TOGGLE_12), on);
  MY_dlg_set_sensitive(SOURCE, dialog_id, I(REAL_13), on);
  MY_dlg_set_sensitive(SOURCE, dialog_id, I(REAL_11), on);
}

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  check_sheet_open_dialog(dialog_id, &kItems);
  MY_dlg_set_int(SOURCE, dialog_id, I(RADIO_10), 0);
  set_label_sensitivity(dialog_id);
  UF_UI_set_prompt("岚拓软件(Kelto software)--电极检测图");
  return UF_UI_CB_CONTINUE_DIALOG;
}

int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  sheet_forget_font_list();
  return UF_UI_CB_CONTINUE_DIALOG;
}

int toggle_11_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_label_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Every solid body of the range that is shown, is no clamp or base block
   and holds more than 6 cubic millimetres must be named; the unnamed ones
   are listed by layer (at most 500). 1 when all are named. */
int check_elec_nam(int first, int last) {
  int unnamed = 0;
  for (int layer = first; layer <= last; ++layer) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
      if (!sheet_is_layer_elec_solid(object)) continue;
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      const int named = MY_read_object_name(object, name);
      if (named > 0) continue;
      if (named < 0) return 0;   // reported: not a solid without a name
      if (++unnamed <= 500) {
        char line[64];
        std::snprintf(line, sizeof line, "\n第 %d 层中的实体没有命名.", layer);
        MY_write_listing_window(line);
      }
    }
  }
  if (unnamed == 0) return 1;
  uc1601("有实体没有命名, 请查看窗口信息.", 1);
  return 0;
}

/* The range holds a shown solid body: 1; else the box of _01: (none at all)
   or _02: (only blanked ones). */
int check_elec_layer_have_soli(int first, int last) {
  int found = 0;
  for (int layer = first; layer <= last; ++layer) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
      int type = 0, subtype = 0;
      if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_solid_type ||
          subtype != UF_solid_body_subtype)
        continue;
      ++found;
      UF_OBJ_disp_props_t props{};
      if (UF_OBJ_ask_display_properties(object, &props) == 0 && props.blank_status != UF_OBJ_BLANKED) return 1;
    }
  }
  show_text(found ? "check_elec_layer_have_soli_02:" : "check_elec_layer_have_soli_01:");
  return 0;
}

void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("config_spark_inspection_sheet", 1, path); }

/* The record is remembered only once OK accepts its layers (a refused OK
   leaves the remembered values as they were), so OK writes it itself. */
void save_accepted_record(void) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  char fail[FRAME_TEXT_BUFSIZE] = "";
  read_lang_text("ok_cb_06:", fail, CATALOGUE);
  MY_dlg_record_write_file(path, &g_run.record, fail);
}

int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  check_sheet_state *s = &g_run.state;
  const int refusal = check_sheet_layer_refusal(s->first_layer, s->last_layer, s->drawing_layer);
  if (refusal != 0) {
    char key[16];
    std::snprintf(key, sizeof key, "ok_cb_%02d:", refusal);
    show_text(key);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  g_run.distance_method = MY_dlg_ask_int(SOURCE, dialog_id, I(RADIO_10)) != 0;
  check_sheet_take_fonts(dialog_id, &kItems, &g_run.handover);
  save_accepted_record();
  if (!check_elec_layer_have_soli(s->first_layer, s->last_layer) ||
      (s->check_names && !check_elec_nam(s->first_layer, s->last_layer)))
    return UF_UI_CB_CONTINUE_DIALOG;
  return check_sheet_hand_over(&kItems, s->first_layer, s->last_layer, s->drawing_layer, &g_run.handover);
}

/* item | reason | step */
const MY_dialog_item kItemSteps[] = {
    {I(TOGGLE_11), UF_STYLER_ACTIVATE_CB, toggle_11_step},
};

/* The record is written by OK itself (save_accepted_record). */
const check_sheet_dialog_steps kDialogSteps = {
    SOURCE, ELEC_CHECK_DIALOG, MY_DIALOG_SAVE_BY_COMMAND, default_state, open_step, ok_step, close_step, kItemSteps,
    static_cast<int>(sizeof kItemSteps / sizeof kItemSteps[0])};

/* ---- the drawing and its title notes ---------------------------------- */

struct title_settings {
  bool read = false;
  double client[2], mold_no[2], part_no[2], time[2], path[2], page[2];
  double path_on = 0, sheet_high = 0, sheet_width = 0;
  char page_texts[2][FRAME_TEXT_BUFSIZE];
};
title_settings s_title;

bool read_title_settings(title_settings &t) {
  if (t.read) return true;
  if (!read_lang_text("import_dra_02:", t.page_texts[0], CATALOGUE) ||
      !read_lang_text("import_dra_03:", t.page_texts[1], CATALOGUE))
    return false;
  t.read = check_sheet_read_point(SETTINGS, "client_note_point", t.client) &&
           check_sheet_read_point(SETTINGS, "elec_check_mold_no_note_point", t.mold_no) &&
           check_sheet_read_point(SETTINGS, "elec_check_part_no_note_point", t.part_no) &&
           check_sheet_read_point(SETTINGS, "elec_check_time_note_point", t.time) &&
           check_sheet_read_point(SETTINGS, "elec_check_part_path_note_point", t.path) &&
           check_sheet_read_point(SETTINGS, "elec_check_page_note_point", t.page) &&
           sheet_read_setting("elec_check_part_path_true:", &t.path_on, SETTINGS) &&
           sheet_read_setting("edm_sheet_high:", &t.sheet_high, SETTINGS) &&
           sheet_read_setting("edm_sheet_width:", &t.sheet_width, SETTINGS);
  return t.read;
}

tag_t plain_note(const std::string &text, const double at[2]) { return check_sheet_note(text.c_str(), at, 0, 0); }

tag_t shim_note(const std::string &text, const double at[2], int bridge_orientation = 0) {
  return check_sheet_note(text.c_str(), at, 1, bridge_orientation);
}

void set_title_lettering(const UF_DRF_lettering_preferences_t &base, double aspect, int align) {
  UF_DRF_lettering_preferences_t l = base;
  l.general_text.size = g_run.note_size;
  l.general_text.cspace_factor = 1.0;
  l.general_text.aspect_ratio = aspect;
  if (align) l.align_position = align;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
}

void write_title_notes(const char *mold_no, const char *part_no) {
  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return;
  set_title_lettering(saved, 0.8, 0);
  const time_t now = static_cast<time_t>(kx_time());
  struct tm local {};
  localtime_r(&now, &local);
  char date[32];
  std::snprintf(date, sizeof date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  plain_note(date, s_title.time);
  char page[2 * FRAME_TEXT_BUFSIZE + 16];
  std::snprintf(page, sizeof page, "%s %d %s", s_title.page_texts[0], g_run.drawings_made, s_title.page_texts[1]);
  tag_t page_note = shim_note(page, s_title.page);
  if (page_note != NULL_TAG) MY_set_line_width(page_note, 2);
  shim_note(mold_no, s_title.mold_no);
  shim_note(part_no, s_title.part_no);
  // The client note once: one note a reader finds, not two on each other.
  set_title_lettering(saved, 1.0, 0);
  plain_note(g_run.state.client, s_title.client);
  if (s_title.path_on != 0) {
    set_title_lettering(saved, 0.8, 4);
    char dir[FRAME_PATH_BUFSIZE], name[FRAME_PATH_BUFSIZE];
    MY_ask_display_part_dir(dir);
    MY_ask_display_part_short_name(name);
    std::string path = std::string(dir) + name + ".PRT";
    for (char &c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A long folder would run into the title block: the path is cut before
    // it at a character's start, "…" and the file name kept.
    char fitted[2 * FRAME_PATH_BUFSIZE];
    sheet_fit_text_to_cell(path.c_str(), s_title.path, g_run.note_size, 0.8, s_title.sheet_width, fitted,
                           sizeof fitted);
    shim_note(fitted, s_title.path, 1);
  }
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

int import_dra(const char *name, const char *mold_no, const char *part_no, tag_t *drawing) {
  *drawing = NULL_TAG;
  if (!check_sheet_name_fits(name)) return 0;
  if (!check_sheet_in_modelling_or_drafting()) {
    show_text("import_dra_01:");
    return 0;
  }
  if (!read_title_settings(s_title)) return 0;
  if (!check_sheet_new_drawing(name, s_title.sheet_high, s_title.sheet_width, drawing)) {
    char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
    read_lang_text("import_dra_04:", a, CATALOGUE);
    read_lang_text("import_dra_05:", b, CATALOGUE);
    std::string message = std::string(a) + " " + name + " " + b;
    uc1601(message.c_str(), 1);
    return 0;
  }
  UF_import_part_modes_t modes{};
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(TEMPLATE, &modes, axes, origin, 1.0, &group));
  ++g_run.drawings_made;
  check_sheet_first_drawing(&g_run.handover);
  write_title_notes(mold_no, part_no);
  return 1;
}

/* ---- the electrode's own notes ---------------------------------------- */

struct elec_note_settings {
  bool read = false;
  double name[2], type[2], wcut[2], default_material = 0;
  char name_none[FRAME_TEXT_BUFSIZE], types[2][FRAME_TEXT_BUFSIZE];
};
elec_note_settings s_notes;

bool read_elec_note_settings(elec_note_settings &n) {
  if (n.read) return true;
  n.read = read_lang_text("note_elec_name_and_shar_01:", n.name_none, CATALOGUE) &&
           read_lang_text("create_elec_info_not_01:", n.types[0], CATALOGUE) &&
           read_lang_text("create_elec_info_not_02:", n.types[1], CATALOGUE) &&
           check_sheet_read_point(SETTINGS, "elec_check_elec_no_note_point", n.name) &&
           sheet_read_setting("elec_default_material:", &n.default_material, SETTINGS) &&
           check_sheet_read_point(SETTINGS, "elec_type_note_point", n.type) &&
           check_sheet_read_point(SETTINGS, "elec_require_wcut_point", n.wcut);
  return n.read;
}

void note_elec_name_and_shar(tag_t elec) {
  if (!read_elec_note_settings(s_notes)) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(elec, name) <= 0 || !name[0]) MY_copy_text(name, sizeof name, s_notes.name_none);
  plain_note(name, s_notes.name);
}

int create_elec_info_not(tag_t elec) {
  if (!read_elec_note_settings(s_notes)) return 0;
  int type = 0, wcut = 0;
  if (!read_obj_int_att(elec, "elec_type", &type)) type = 0;
  if (type != 1 && type != 2) type = static_cast<int>(s_notes.default_material);
  const char *text = type == 1 ? s_notes.types[0] : type == 2 ? s_notes.types[1] : "";
  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0) {
    UF_DRF_lettering_preferences_t l = saved;
    l.general_text.size = 3.175, l.general_text.cspace_factor = 1.0, l.general_text.aspect_ratio = 1.0;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
    if (text[0]) shim_note(text, s_notes.type);
    UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  }
  if (read_obj_int_att(elec, "require_wcut", &wcut) && wcut != 0) MY_create_tick_mark(s_notes.wcut, 3.2);
  return 1;
}

/* ---- the driver ------------------------------------------------------- */

struct run_keys {
  int check_list = 0, numbered = 0;
};

bool read_run_keys(run_keys *k) {
  double list = 0, numbered = 0;
  if (!sheet_read_setting("require_elec_check_list:", &list, SETTINGS) ||
      !sheet_read_setting("require_draw_add_eoo1_sort:", &numbered, SETTINGS))
    return false;
  k->check_list = list != 0, k->numbered = numbered != 0;
  return true;
}

/* The free name of the group's drawing. */
bool drawing_name_for(const run_keys &k, int number, const char *elec_name, char *out, size_t size) {
  for (int count = 0;; ++count) {
    if (!sheet_check_drawing_name(k.numbered, number, elec_name, count, out, size)) return false;
    if (!sheet_drawing_name_taken(out)) return true;
  }
}

int import_vie(int first_layer, int last_layer, const char *mold_no, const char *mr_no) {
  sheet_elec_collection edition{};
  char texts[7][FRAME_TEXT_BUFSIZE];
  const char *keys[7] = {"check_ele_01:", "check_ele_03:", "check_ele_04:", "check_ele_05:", "check_ele_06:",
                         "check_ele_02:", "ufusr_01:"};
  for (int i = 0; i < 6; ++i)
    if (!read_lang_text(keys[i], texts[i], CATALOGUE)) return 0;
  // The catalogue's words around the layer number; a % in them is shown as such.
  auto escaped = [](const char *t) {
    std::string s;
    for (const char *c = t; *c; ++c) s += *c == '%' ? std::string("%%") : std::string(1, *c);
    return s;
  };
  const std::string name_format = escaped(texts[1]) + " %d " + escaped(texts[2]);
  const std::string size_format = escaped(texts[3]) + " %d " + escaped(texts[4]);
  edition.memory_text = texts[0];
  edition.name_format = name_format.c_str();
  edition.size_format = size_format.c_str();
  edition.incomplete_text = "电极信息不全, 请查看窗口信息!";
  edition.distance_method = g_run.distance_method;
  elec_list_node *list = nullptr;
  int result = 0;
  bool lists_missing = false;
  run_keys k;
  if (sheet_check_ele(&edition, first_layer, last_layer, &list)) {
    sheet_number_list_pages(list, 1);
    result = read_run_keys(&k);
  }
  int number = 1;
  if (result && k.numbered) {
    int highest = 0;
    sheet_ask_max_drawing_number('C', &highest);
    number = highest + 1;
  }
  check_view_edition views{};
  views.label_points = g_run.state.label_points;
  views.four_line_labels = g_run.state.four_lines;
  views.label_size = g_run.state.label_size;
  views.label_distance = g_run.state.label_distance;
  views.note_size = g_run.note_size;
  sheet_ctx()->elec_view_check_dims = g_run.state.step_dims;
  for (elec_list_node *group = result ? list : nullptr; group; ++number) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named_elec = MY_read_object_name(group->elec_tag, name);
    if (named_elec <= 0) {
      // a read that failed is reported: no "unnamed" box for it
      if (named_elec == 0) show_text("import_vie_01:");
      result = 0;
      break;
    }
    char drawing_name[UF_OBJ_NAME_BUFSIZE + 32];
    tag_t drawing = NULL_TAG;
    if (!drawing_name_for(k, number, name, drawing_name, sizeof drawing_name) ||
        !import_dra(drawing_name, mold_no, mr_no, &drawing)) {
      result = 0;
      break;
    }
    // notes whose settings are refused stop the run here (said once), not
    // at each electrode's notes
    if (!read_elec_note_settings(s_notes)) {
      result = 0;
      break;
    }
    note_elec_name_and_shar(group->elec_tag);
    create_elec_info_not(group->elec_tag);
    // The group's views come from its first electrode with check points,
    // else from its last.
    elec_list_node *chosen = group, *next = group;
    const int layer = group->layer_info[0];
    for (elec_list_node *e = group; e && e->layer_info[0] == layer && (e == group || e->layer_info[2] != 1);
         e = e->next) {
      next = e->next;
      chosen = e;
      if (solid_has_check_point(e->elec_tag)) break;
    }
    while (next && next->layer_info[0] == layer && next->layer_info[2] != 1) next = next->next;
    // The check list stands where its settings put it, whatever the views
    // take: the views keep off its box (its rows are this electrode's).
    // Settings refused are said once, here, and the list is not drawn.
    const bool list_readable = k.check_list && sheet_check_list_readable();
    elec_list_node alone = *chosen;
    alone.next = nullptr;
    views.keep_off_block = list_readable && sheet_check_list_band(&alone, views.block);
    if (!create_elec_check_view_and_di(chosen->elec_tag, chosen, &views)) {
      result = 0;
      break;
    }
    // A list that cannot be drawn (its box said why) leaves the drawing
    // without it: the other drawings are made, but the run is not done.
    // Its sizes as the views measure them (along its own axes when its base
    // stands along a turned frame).
    elec_list_node measured;
    check_sheet_measured_record(chosen, &measured);
    if (k.check_list && (!list_readable || !sheet_create_elec_check_number_lis(&measured))) lists_missing = true;
    // A sheet without the gaps it could not read (a failed call) is no
    // finished sheet.
    const int failures_before = MY_reported_call_failures();
    if (!sheet_check_note_edm_space_and_number(chosen->elec_tag) && MY_reported_call_failures() != failures_before) {
      result = 0;
      break;
    }
    group = next;
  }
  // every view and dimension drawn: the EDM points they took go out of sight
  sheet_hide_run_points();
  sheet_free_elec_list(&list);
  return lists_missing ? 0 : result;
}

/* ---- the entry -------------------------------------------------------- */

int make_check_sheets(void) {
  const check_sheet_handover &h = g_run.handover;
  return import_vie(h.first_layer, h.last_layer, h.mold_no, h.mr_no);
}

void run_command(void) {
  char texts[2][FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("ufusr_01:", texts[0], CATALOGUE) || !read_lang_text("ufusr_02:", texts[1], CATALOGUE)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(texts[0], 1);
    return;
  }
  MY_set_grid_off();
  if (!sheet_read_setting("elec_check_note_size:", &g_run.note_size, SETTINGS) || !restrict_nx_versio()) return;
  sheet_context_scope scope;
  sheet_context *ctx = &scope.ctx;
  MY_copy_text(ctx->settings.edm_sheet, sizeof ctx->settings.edm_sheet, SETTINGS);
  MY_copy_text(ctx->settings.catalogue, sizeof ctx->settings.catalogue, CATALOGUE);
  if (!read_config_edm_descr(&ctx->spark_defaults)) return;
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dialog dialog;
  check_sheet_dialog_init(&dialog, &kDialogSteps, &g_run.record, path, NULL);
  check_sheet_run_dialog(&dialog, &g_run.handover, 1, make_check_sheets, texts[1]);
}

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  std::memset(&g_run, 0, sizeof g_run);
  check_sheet_report_as(SOURCE);
  g_run.record = {SOURCE, kFields, static_cast<int>(sizeof kFields / sizeof kFields[0]), &g_run.state,
                  sizeof g_run.state, 0};
  run_command();
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
