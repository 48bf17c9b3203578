/* The overview of one mould insert and every electrode that burns it: a
   drawing whose sheets carry an iso view of the insert in its frame, one
   framed cell per electrode name (a view of the electrode and up to three
   notes under it), row by row across the layout area, and a list of the
   names with their burn-site counts, electrode counts and EDM areas. A full
   sheet is followed by a further drawing. The dialog keeps its values per
   release in temp\cavity_spark_overview_<release>.dat (488 bytes).

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Template: D:\kx_conf\cavity_spark_overview.prt. */
#define UF_CALL_SOURCE "cavity_spark_overview"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cavity_spark_overview_dlg_items.h"
#include "dialog_runner.h"
#include "drawing_names.h"
#include "font_option_menu.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "round_up_to_step.h"
#include "sheet_builders.h"
#include "sheet_cells.h"
#include "sheet_check_elec.h"
#include "sheet_drafting_preferences.h"
#include "sheet_library.h"
#include "template_drawing.h"
#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"
#include "wide_lines.h"

#define I(id) CAVITY_SPARK_OVERVIEW_##id

namespace {

const char kTemplate[] = FRAME_CONF_DIR "\\cavity_spark_overview.prt";
const char kDefaultFont[] = "blockfont (中文岚拓)";

/* The remembered values, laid out as the state file holds them. */
struct overview_settings_record {
  char insert_no[80];        /* STR_1 */
  char insert_layers[80];    /* STR_2 */
  char note_font[100];       /* OPTION_8's text */
  int first_layer;           /* INT_2 */
  int last_layer;            /* INT_3 */
  int name_note;             /* TOGGLE_15 */
  int spark_note;            /* TOGGLE_16 */
  int size_note;             /* TOGGLE_17 */
  int insert_view;           /* TOGGLE_14 */
  int name_list;             /* TOGGLE_18 */
  int insert_view_each;      /* TOGGLE_31 */
  int insert_frame;          /* TOGGLE_30 */
  int site_column;           /* TOGGLE_46 */
  int count_column;          /* TOGGLE_48 */
  int area_column;           /* TOGGLE_50 */
  int padding;
  double sheet_width;        /* REAL_3 */
  double sheet_height;       /* REAL_4 */
  double cell_width;         /* REAL_0 */
  double cell_height;        /* REAL_1 */
  double area_left;          /* REAL_6 */
  double area_right;         /* REAL_7 */
  double area_top;           /* REAL_8 */
  double area_bottom;        /* REAL_9 */
  double frame_width;        /* REAL_31 */
  double frame_height;       /* REAL_37 */
  double frame_x;            /* REAL_38 */
  double frame_y;            /* REAL_39 */
  double row_height;         /* REAL_32 */
  double name_width;         /* REAL_33 */
  double list_left;          /* REAL_34 */
  double list_top;           /* REAL_35 */
  double list_bottom;        /* REAL_36 */
  double site_width;         /* REAL_47 */
  double count_width;        /* REAL_49 */
  double area_width;         /* REAL_51 */
  double note_height;        /* REAL_10 */
  double note_aspect;        /* REAL_11 */
};
static_assert(offsetof(overview_settings_record, first_layer) == 260, "");
static_assert(offsetof(overview_settings_record, area_column) == 304, "");
static_assert(offsetof(overview_settings_record, sheet_width) == 312, "");
static_assert(offsetof(overview_settings_record, row_height) == 408, "");
static_assert(offsetof(overview_settings_record, note_aspect) == 480, "");
static_assert(sizeof(overview_settings_record) == 488, "");

#define S overview_settings_record
const double kBig = 1e9;
/* item | record, member | range lo, hi | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_1), S, insert_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_2), S, insert_layers, 0),
    MY_TEXT_FIELD(NULL, S, note_font, 0),
    MY_INT_FIELD(I(INT_2), S, first_layer, -kBig, kBig, 1, 0),
    MY_INT_FIELD(I(INT_3), S, last_layer, -kBig, kBig, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_15), S, name_note, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_16), S, spark_note, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_17), S, size_note, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), S, insert_view, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_18), S, name_list, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_31), S, insert_view_each, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_30), S, insert_frame, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_46), S, site_column, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_48), S, count_column, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_50), S, area_column, 1, 0),
    MY_REAL_FIELD(I(REAL_3), S, sheet_width, -kBig, kBig, 297, 0),
    MY_REAL_FIELD(I(REAL_4), S, sheet_height, -kBig, kBig, 210, 0),
    MY_REAL_FIELD(I(REAL_0), S, cell_width, -kBig, kBig, 29.5, 0),
    MY_REAL_FIELD(I(REAL_1), S, cell_height, -kBig, kBig, 34.66, 0),
    MY_REAL_FIELD(I(REAL_6), S, area_left, -kBig, kBig, 1.0, 0),
    MY_REAL_FIELD(I(REAL_7), S, area_right, -kBig, kBig, 237, 0),
    MY_REAL_FIELD(I(REAL_8), S, area_top, -kBig, kBig, 209, 0),
    MY_REAL_FIELD(I(REAL_9), S, area_bottom, -kBig, kBig, 1.0, 0),
    MY_REAL_FIELD(I(REAL_31), S, frame_width, -kBig, kBig, 88.5, 0),
    MY_REAL_FIELD(I(REAL_37), S, frame_height, -kBig, kBig, 69.3, 0),
    MY_REAL_FIELD(I(REAL_38), S, frame_x, -kBig, kBig, 45.25, 0),
    MY_REAL_FIELD(I(REAL_39), S, frame_y, -kBig, kBig, 174.34, 0),
    MY_REAL_FIELD(I(REAL_32), S, row_height, -kBig, kBig, 3.85, 0),
    MY_REAL_FIELD(I(REAL_33), S, name_width, -kBig, kBig, 30, 0),
    MY_REAL_FIELD(I(REAL_34), S, list_left, -kBig, kBig, 237, 0),
    MY_REAL_FIELD(I(REAL_35), S, list_top, -kBig, kBig, 204, 0),
    MY_REAL_FIELD(I(REAL_36), S, list_bottom, -kBig, kBig, 1.0, 0),
    MY_REAL_FIELD(I(REAL_47), S, site_width, -kBig, kBig, 8, 0),
    MY_REAL_FIELD(I(REAL_49), S, count_width, -kBig, kBig, 9, 0),
    MY_REAL_FIELD(I(REAL_51), S, area_width, -kBig, kBig, 12, 0),
    MY_REAL_FIELD(I(REAL_10), S, note_height, -kBig, kBig, 3.0, 0),
    MY_REAL_FIELD(I(REAL_11), S, note_aspect, -kBig, kBig, 0.6, 0),
};
#undef S

/* ---- The run ------------------------------------------------------------------------ */

struct overview_entry {
  elec_simple_record rec{};
  std::string name;
  int layer = 0;
  int sites = 0, elecs = 0;
  double area = 0;
};

struct overview_run {
  overview_settings_record s{};
  MY_dlg_record record{};
  font_menu fonts{};
  std::vector<tag_t> inserts, elecs;   // the picks of BLO_5
  int font = 1;
  bool first_drawing = true;
  int insert_dir = 0;
};

overview_run s_run;

void set_defaults(overview_settings_record *s) {
  std::memset(s, 0, sizeof *s);
  fill_record_fallbacks(kFields, static_cast<int>(sizeof kFields / sizeof kFields[0]), s);
  MY_copy_text(s->insert_layers, sizeof s->insert_layers, "240");
  MY_copy_text(s->note_font, sizeof s->note_font, kDefaultFont);
}

/* ---- Dialog ---------------------------------------------------------------------------- */

int ask(int dialog_id, const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item); }
void sensitive(int dialog_id, const char *item, int on) { MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, item, on); }

void apply_list_rule(int dialog_id) {
  const int v = ask(dialog_id, I(TOGGLE_18)) != 0;
  for (const char *item : {I(REAL_32), I(REAL_33), I(REAL_34), I(REAL_35), I(REAL_36), I(TOGGLE_46), I(TOGGLE_48),
                           I(TOGGLE_50)})
    sensitive(dialog_id, item, v);
  sensitive(dialog_id, I(REAL_47), v && ask(dialog_id, I(TOGGLE_46)));
  sensitive(dialog_id, I(REAL_49), v && ask(dialog_id, I(TOGGLE_48)));
  sensitive(dialog_id, I(REAL_51), v && ask(dialog_id, I(TOGGLE_50)));
}

void apply_insert_rule(int dialog_id) {
  const int v = ask(dialog_id, I(TOGGLE_14)) != 0;
  for (const char *item : {I(REAL_31), I(REAL_37), I(REAL_38), I(REAL_39), I(TOGGLE_31), I(TOGGLE_30)})
    sensitive(dialog_id, item, v);
}

int list_toggle(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_list_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int insert_toggle(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_insert_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int column_toggle(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  sensitive(dialog_id, I(REAL_47), ask(dialog_id, I(TOGGLE_46)));
  sensitive(dialog_id, I(REAL_49), ask(dialog_id, I(TOGGLE_48)));
  sensitive(dialog_id, I(REAL_51), ask(dialog_id, I(TOGGLE_50)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

void defaults_step(MY_dialog *) { set_defaults(&s_run.s); }

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_1), MY_ask_display_part_short_name(short_name));
  font_menu_free(&s_run.fonts);
  set_font_option_menu(UF_CALL_SOURCE, dialog_id, I(OPTION_8), s_run.s.note_font, &s_run.fonts);
  apply_list_rule(dialog_id);
  apply_insert_rule(dialog_id);
  UF_CALL(UF_UI_set_prompt("岚拓软件(Kelto software)--模仁电极总图"));
  return UF_UI_CB_CONTINUE_DIALOG;
}

void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("cavity_spark_overview", 1, path); }

int restore_defaults(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  kx_remove(path);
  set_defaults(&s_run.s);
  MY_dlg_record_to_dialog(dialog_id, dialog->record);
  open_step(dialog_id, dialog, nullptr);
  return UF_UI_CB_CONTINUE_DIALOG;
}

bool picks_of(std::vector<tag_t> *out, const char *prompt) {
  out->clear();
  tag_t *solids = nullptr;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return false;
  out->assign(solids, solids + count);
  if (solids) UF_free(solids);
  return true;
}

int pick_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const int which = data ? data->value.integer : -1;
  if (which == 0 && !picks_of(&s_run.inserts, "请选择模仁")) return UF_UI_CB_CONTINUE_DIALOG;
  if (which == 1 && !picks_of(&s_run.elecs, "请选择用于出EDM图纸的电极")) return UF_UI_CB_CONTINUE_DIALOG;
  if (which == 2) {
    s_run.inserts.clear();
    s_run.elecs.clear();
  }
  for (tag_t insert : s_run.inserts)
    if (std::find(s_run.elecs.begin(), s_run.elecs.end(), insert) != s_run.elecs.end())
      uc1601("所选的模仁与所选的电极相互包含, 请重新选择!", 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

void read_font_text(int dialog_id) {
  if (const font_menu_entry *e = font_menu_at(&s_run.fonts, ask(dialog_id, I(OPTION_8))))
    MY_copy_text(s_run.s.note_font, sizeof s_run.s.note_font, e->text);
}

int close_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_run.record.filled) read_font_text(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

/* The first failing check's text, or null when the values pass. */
const char *refused_value(const overview_settings_record &s) {
  if (s_run.inserts.empty()) {
    int layers[SHEET_LAYER_LIST_MAX];
    if (!divide_mr_layer_data_char(s.insert_layers, layers)) return "";
    if (layers[0] == 0) return "“模仁层”的值不能为空的, 请输入!";
    for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0; ++i)
      if (layers[i] < 1 || layers[i] > 256) return "“模仁层” 的范围只能为 1 到 256, 输入错误!";
  }
  if (s.first_layer < 1 || s.first_layer > 255) return "电极层--从 只能是 1 到 255 的层,请重新输入.";
  if (s.last_layer < 1 || s.last_layer > 255) return "电极层--到 只能是 1 到 255 的层,请重新输入.";
  if (s.last_layer < s.first_layer) return "电极层--从 不能大于 电极层--到, 请重新输入.";
  const struct {
    bool refused;
    const char *text;
  } checks[] = {
      {!(s.sheet_width > 0), "图纸宽度必须大于0"},
      {!(s.sheet_height > 0), "图纸高度必须大于0"},
      {!(s.cell_width > 0), "单个视图边框宽必须大于0"},
      {!(s.cell_height > 0), "单个视图边框高必须大于0"},
      {s.area_left < 0, "总布局的X方向起始位置必须大于0"},
      {s.area_left > s.sheet_width, "总布局的X方向起始位置必须小于图纸的宽度"},
      {s.area_right < 0, "总布局的X方向结束位置必须大于0"},
      {s.area_right > s.sheet_width, "总布局的X方向结束位置必须小于图纸的宽度"},
      {s.area_top < 0, "总布局的Y方向起始位置必须大于0"},
      {s.area_top > s.sheet_height, "总布局的Y方向起始位置必须小于图纸的高度"},
      {s.area_bottom < 0, "总布局的Y方向结束位置必须大于0"},
      {s.area_bottom > s.area_top, "总布局的Y方向起始位置必须大于总布局的Y方向结束位置"},
      {!(s.frame_width > 0), "模仁视图边框宽必须大于0"},
      {!(s.frame_height > 0), "模仁视图边框高必须大于0"},
      {s.frame_x < 0, "模仁视图放置位置点x必须大于0"},
      {s.frame_x > s.sheet_width, "模仁视图放置位置点x必须小于图纸的宽度"},
      {s.frame_y < 0, "模仁视图放置位置点y必须大于0"},
      {s.frame_y > s.sheet_height, "模仁视图放置位置点y必须小于图纸的高度"},
      {!(s.row_height > 0), "电极名称格子高度必须大于0"},
      {!(s.name_width > 0), "电极名称格子的宽度必须大于0"},
  };
  for (const auto &c : checks)
    if (c.refused) return c.text;
  return nullptr;
}

int compose_overview(void);

int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (const char *text = refused_value(s_run.s)) {
    if (text[0]) uc1601(text, 1);   // an empty text: the layer reader has said why
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const int position = ask(dialog_id, I(OPTION_8));
  const font_menu_entry *e = font_menu_at(&s_run.fonts, position);
  s_run.font = e ? e->font : position;
  read_font_text(dialog_id);
  // The views show only the insert's and each electrode's layers; the
  // user's layers come back when the overview is made (its own layer stays
  // the work layer).
  sheet_layer_statuses *layers = new sheet_layer_statuses();
  sheet_remember_layer_statuses(layers);
  compose_overview();
  sheet_give_back_layer_statuses(layers);
  delete layers;
  return UF_UI_CB_EXIT_DIALOG;
}

/* ---- Electrodes -------------------------------------------------------------------------- */

int object_layer(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.layer;
}

bool is_clamp_or_block(tag_t solid) {
  return sheet_has_string_attr(solid, "IS_CLAMP") || sheet_has_string_attr(solid, "IS_ELEC_BOT_BLOCK");
}

/* A clamp or bottom block on an electrode layer is drawn wide (unless its
   width code is 2 already) and is no electrode. */
void widen_clamp(tag_t solid) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(solid, &props)) == 0 && props.line_width != 2) set_obj_wide_line(solid);
}

overview_entry make_entry(tag_t solid) {
  overview_entry e;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(solid, name) > 0) e.name = name;
  e.layer = object_layer(solid);
  bool done = false;
  for (int method = 1; method <= 3 && !done; ++method) done = MY_analy_elec_data_simple(solid, &e.rec, method) != 0;
  if (!done) {
    std::memset(&e.rec, 0, sizeof e.rec);
    e.rec.solid = solid;
    e.rec.dir = 1;
    MY_solid_box_dist_method(solid, e.rec.box_min, e.rec.box_max);
  }
  return e;
}

void rounded_extents(const overview_entry &e, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = MY_round_to_3_decimals(e.rec.box_max[i] - e.rec.box_min[i]);
}

void list_notice(const char *format, int layer) {
  char line[FRAME_TEXT_BUFSIZE * 2];
  std::snprintf(line, sizeof line, format, layer);
  MY_write_listing_window(line);
}

/* The notices of two electrodes of one layer that differ in name or shape. */
void compare_with_previous(const overview_entry &e, const overview_entry &previous, const char *shape_format) {
  if (e.name.empty() || previous.name.empty() || e.name != previous.name)
    list_notice("\n第 %d 层中有多个铜公, 但铜公的名称却不相同(或有一个未命名)!请返回检查!", e.layer);
  double a[3], b[3];
  rounded_extents(e, a);
  rounded_extents(previous, b);
  if (!sheet_elec_sizes_match(a, b, 0.02)) list_notice(shape_format, e.layer);
}

void gather_from_layers(std::vector<overview_entry> *out) {
  for (int layer = s_run.s.first_layer; layer <= s_run.s.last_layer; ++layer) {
    const size_t first = out->size();
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
      // Type and body reads are reported: a solid passed over unseen would
      // be missing from the overview.
      if (!sheet_is_checked_solid(object)) continue;
      if (is_clamp_or_block(object)) {
        widen_clamp(object);
        continue;
      }
      out->push_back(make_entry(object));
      if (out->size() > first + 1)
        compare_with_previous(out->back(), (*out)[out->size() - 2],
                              "\n第 %d 层中有多个铜公, 但铜公外形数却不相同!请检查!");
    }
  }
}

void gather_from_picks(std::vector<overview_entry> *out) {
  std::vector<std::pair<int, tag_t>> taken;
  for (tag_t solid : s_run.elecs)
    if (sheet_box_volume(solid) > 6.0 && !is_clamp_or_block(solid)) taken.push_back({object_layer(solid), solid});
  std::stable_sort(taken.begin(), taken.end(),
                   [](const std::pair<int, tag_t> &a, const std::pair<int, tag_t> &b) { return a.first < b.first; });
  for (const auto &t : taken) {
    out->push_back(make_entry(t.second));
    if (out->size() > 1 && (*out)[out->size() - 2].layer == out->back().layer)
      compare_with_previous(out->back(), (*out)[out->size() - 2],
                            "\n第 %d 层中有多个铜公, 但铜公外形数却不相同!请返回检查!");
  }
}

int int_attr(tag_t solid, const char *title) {
  int type = 0, value = 0;
  // a refused look-up is reported, not taken in silence for a count of 0
  if (UF_CALL(UF_ATTR_find_attribute(solid, UF_ATTR_integer, title, &type)) != 0 || type == 0) return 0;
  return read_obj_int_att(solid, title, &value) ? value : 0;
}

bool edm_area(tag_t solid, double *area) {
  if (!sheet_has_real_attr(solid, "ELEC_EDM_AREA")) return false;
  return read_obj_real_att(solid, "ELEC_EDM_AREA", area) != 0;
}

/* Burn sites, electrode counts and EDM areas of each name group (names
   compared exactly), over the whole list. */
void count_entries(std::vector<overview_entry> *list, const spark_gap_descr &d) {
  for (size_t i = 0; i < list->size(); ++i) {
    overview_entry &e = (*list)[i];
    bool copied = false;
    for (size_t j = 0; j < i && !copied; ++j)
      if ((*list)[j].name == e.name) {
        e.sites = (*list)[j].sites, e.elecs = (*list)[j].elecs, e.area = (*list)[j].area;
        copied = true;
      }
    if (copied) continue;
    e.sites = 1;
    double area = 0;
    if (!edm_area(e.rec.solid, &area)) area = 0;
    for (size_t j = i + 1; j < list->size(); ++j) {
      if ((*list)[j].name != e.name) continue;
      ++e.sites;
      double other = 0;
      if (edm_area((*list)[j].rec.solid, &other)) area = std::max(area, other);
    }
    e.area = area;
    int counts[3] = {int_attr(e.rec.solid, "elec_rough_number"), int_attr(e.rec.solid, "ELEC_MIDDLE_NUMBER"),
                     int_attr(e.rec.solid, "elec_finish_number")};
    if (counts[0] == 0 && counts[1] == 0 && counts[2] == 0) {
      counts[0] = std::atoi(d.rough_number);
      counts[1] = std::atoi(d.middle_number);
      counts[2] = std::atoi(d.finish_number);
    }
    const int grades = (counts[0] > 0) + (counts[1] > 0) + (counts[2] > 0);
    e.elecs = e.sites * grades;
  }
}

/* The last entry of each name stays; unnamed entries all stay. Names that
   differ only in letter case are other names: each keeps its cell, as it
   keeps its own counts. */
void drop_repeated_names(std::vector<overview_entry> *list) {
  std::vector<overview_entry> kept;
  for (size_t i = 0; i < list->size(); ++i) {
    const overview_entry &e = (*list)[i];
    bool later = false;
    for (size_t j = i + 1; j < list->size() && !later && !e.name.empty(); ++j) later = (*list)[j].name == e.name;
    if (!later) kept.push_back(e);
  }
  list->swap(kept);
}

/* ---- Views -------------------------------------------------------------------------------- */

/* The view names and extents (a, b, c) by direction code. */
struct view_choice {
  int code;
  const char *insert_view, *elec_view;
  int a, b, c;
};
const view_choice kViews[] = {
    {1, "positive_iso", "reve_iso", 0, 1, 2},  {-1, "reve_iso", "positive_iso", 0, 1, 2},
    {2, "reve_f", "reve_f_r", 0, 2, 1},        {-2, "reve_f_r", "reve_f", 0, 2, 1},
    {3, "reve_s", "reve_s_r", 1, 2, 0},        {-3, "reve_s_r", "reve_s", 1, 2, 0},
};

const view_choice &choice_of(int code) {
  for (const view_choice &v : kViews)
    if (v.code == code) return v;
  return kViews[0];
}

/* The view size of a box: the diagonal of its two largest extents as the view sees them. */
double view_size(const double lo[3], const double hi[3], int code) {
  const view_choice &v = choice_of(code);
  const double a = hi[v.a] - lo[v.a], b = hi[v.b] - lo[v.b], c = hi[v.c] - lo[v.c];
  const double d = c > a && c > b ? std::hypot(a, c) : std::hypot(a, b);
  return d > 1e-9 ? d : 1.0;
}

tag_t model_view_named(const char *name) {
  tag_t view = NULL_TAG;
  if (UF_VIEW_ask_tag_of_view_name(name, &view) != 0) return NULL_TAG;
  return view;
}

/* The view shows those layers alone, whatever the part's layers show
   later: the user's layers come back when the overview ends. */
void view_shows_only(tag_t view, const int *layers, int count) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) != 0) return;
  int visibility[256] = {0};
  for (int i = 0; i < count; ++i)
    if (layers[i] >= 1 && layers[i] <= 256) visibility[layers[i] - 1] = 1;
  UF_CALL(uc6447(name, visibility));
}

void only_layers_active(const int *layers, int count) {
  UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER));
  for (int i = 0; i < count; ++i) UF_CALL(UF_LAYER_set_status(layers[i], UF_LAYER_ACTIVE_LAYER));
}

void wide_line(double x1, double y1, double x2, double y2) {
  UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) set_obj_wide_line(line);
}

void wide_rectangle(double cx, double cy, double w, double h) {
  const double l = cx - w / 2, r = cx + w / 2, b = cy - h / 2, t = cy + h / 2;
  wide_line(l, t, r, t);
  wide_line(r, t, r, b);
  wide_line(r, b, l, b);
  wide_line(l, b, l, t);
}

/* Moves the view so that the middle of the box's mapped corners stands at p. */
void centre_view_on_box(tag_t drawing, tag_t view, const double lo[3], const double hi[3], const double p[2]) {
  double a[2], b[2], ref[2];
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, lo, a)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, hi, b)) != 0 ||
      UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref)) != 0)
    return;
  double to[2] = {ref[0] + p[0] - (a[0] + b[0]) / 2, ref[1] + p[1] - (a[1] + b[1]) / 2};
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, to));
}

/* The extents on the sheet of the box's eight corners as the view shows
   them: x min, y min, x max, y max. */
bool mapped_corner_extents(tag_t view, const double lo[3], const double hi[3], double ext[4]) {
  ext[0] = ext[1] = 1e300, ext[2] = ext[3] = -1e300;
  for (int k = 0; k < 8; ++k) {
    const double corner[3] = {k & 1 ? hi[0] : lo[0], k & 2 ? hi[1] : lo[1], k & 4 ? hi[2] : lo[2]};
    double at[2];
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, corner, at)) != 0) return false;
    ext[0] = std::min(ext[0], at[0]), ext[1] = std::min(ext[1], at[1]);
    ext[2] = std::max(ext[2], at[0]), ext[3] = std::max(ext[3], at[1]);
  }
  return true;
}

/* The insert view scaled so that the box as it shows it fills the frame
   below the band of the insert's name (4 high, 3 below the frame's top
   line) and centred there: its scale from the frame's smaller side and
   the box's diagonal let a turned box reach past the frame and its lines
   run under the name. */
void fit_insert_view(tag_t drawing, tag_t view, const double lo[3], const double hi[3], double scale) {
  const overview_settings_record &s = s_run.s;
  const double kClear = 1.5, kNameBand = s.insert_no[0] ? 7 : 0;
  const double width = s.frame_width - 2 * kClear, height = s.frame_height - 2 * kClear - kNameBand;
  double ext[4];
  if (width <= 0 || height <= 0 || !mapped_corner_extents(view, lo, hi, ext)) return;
  const double ew = ext[2] - ext[0], eh = ext[3] - ext[1];
  if (ew <= 1e-9 && eh <= 1e-9) return;
  const double fit = std::min(ew > 1e-9 ? width / ew : 1e300, eh > 1e-9 ? height / eh : 1e300);
  if (UF_CALL(UF_DRAW_set_view_scale(view, scale * fit)) != 0) return;
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  const double centre[2] = {s.frame_x, s.frame_y - kNameBand / 2};
  centre_view_on_box(drawing, view, lo, hi, centre);
}

/* The most frequent direction code of the entries; ties in the order 1, -1, 2, -2, 3, -3. */
int main_direction(const std::vector<overview_entry> &list) {
  int best = 1, best_count = -1;
  for (const view_choice &v : kViews) {
    int n = 0;
    for (const overview_entry &e : list) n += e.rec.dir == v.code;
    if (n > best_count) best = v.code, best_count = n;
  }
  return best;
}

/* The insert view on the current sheet; false when the composition ends. */
bool insert_view(tag_t drawing, const std::vector<overview_entry> &list) {
  const overview_settings_record &s = s_run.s;
  int layers[SHEET_LAYER_LIST_MAX] = {0};
  if (s_run.inserts.empty()) {
    if (!divide_mr_layer_data_char(s.insert_layers, layers)) return false;
    tag_t *solids = nullptr;
    int count = 0;
    if (!ask_mr_layer_solids(layers, &solids, &count)) return false;
    s_run.inserts.assign(solids, solids + count);
    if (solids) UF_free(solids);
  }
  if (s_run.inserts.empty()) {
    uc1601("当前没有选择到模仁, 无法出模仁视图.", 1);
    return false;
  }
  double lo[3], hi[3];
  if (!MY_solid_list_box_dist(s_run.inserts.data(), static_cast<int>(s_run.inserts.size()), lo, hi)) return false;
  if (s_run.insert_dir == 0) s_run.insert_dir = main_direction(list);
  if (s.insert_frame) wide_rectangle(s.frame_x, s.frame_y, s.frame_width, s.frame_height);

  // The view itself: a failure here leaves the sheet without it.
  tag_t current = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&current)) != 0 || current == NULL_TAG) {
    uc1601("图纸为空的, 错误!", 1);
    return true;
  }
  tag_t model_view = model_view_named(choice_of(s_run.insert_dir).insert_view);
  if (model_view == NULL_TAG) {
    uc1601(" import_mr_view 查找 iso 视图失败!", 1);
    return true;
  }
  if (!divide_mr_layer_data_char(s.insert_layers, layers)) {
    uc1601("分解模仁层失败.", 1);
    return true;
  }
  int count = 0;
  while (count < SHEET_LAYER_LIST_MAX && layers[count] != 0) ++count;
  only_layers_active(layers, count);
  UF_CALL(UF_DRAW_set_border_display(false));
  UF_DRAW_view_info_t vi;
  UF_CALL(UF_DRAW_initialize_view_info(&vi));
  vi.view_scale = std::min(s.frame_width, s.frame_height) / view_size(lo, hi, s_run.insert_dir);
  double at[2] = {s.frame_x, s.frame_y};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model_view, at, &vi, &view)) != 0 || view == NULL_TAG) return true;
  view_shows_only(view, layers, count);
  // The view is fitted to the inserts' box: the model's curves on their
  // layers (a sketch of the part beside it) would run past the frame.
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) == 0)
    for (tag_t wire : sheet_model_wires()) UF_CALL(uc6400(name, wire));
  set_hidden_line_view_display(view);
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  fit_insert_view(drawing, view, lo, hi, vi.view_scale);
  if (s.insert_no[0]) {
    lettering_guard keep;
    if (set_note_lettering(4.0, s.note_aspect, 0.1, 5))
      sheet_note_at(s.frame_x, s.frame_y + s.frame_height / 2 - 3, s.insert_no, 1);
  }
  return true;
}

/* The other objects of the electrode's layer its view leaves out. */
std::vector<tag_t> other_layer_objects(tag_t elec, int layer) {
  std::vector<tag_t> out;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
    if (object == elec) continue;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) continue;
    const bool kind = type == UF_point_type || type == UF_line_type || type == UF_circle_type ||
                      type == UF_spline_type || type == UF_coordinate_system_type || type == UF_plane_type ||
                      (type == UF_solid_type && subtype == UF_solid_body_subtype);
    if (kind && sheet_is_visible(object)) out.push_back(object);
  }
  return out;
}

/* The scale at which the box, seen in the view, fits w by h: the scale
   from the box's diagonal, made smaller as far as the box's projected
   corners need (an iso view of a cube stands some 15 % higher than its
   diagonal across, and reached out of its cell and onto its name). */
double fitted_scale(tag_t view, const double lo[3], const double hi[3], double w, double h, double scale) {
  double unit = 0;
  if (UF_CALL(UF_DRAW_ask_view_scale(view, &unit)) != 0 || !(unit > 0)) return scale;
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  for (int i = 0; i < 8; ++i) {
    const double c[3] = {i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]};
    double at[2] = {0, 0};
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, c, at)) != 0) return scale;
    box[0] = std::min(box[0], at[0]), box[1] = std::min(box[1], at[1]);
    box[2] = std::max(box[2], at[0]), box[3] = std::max(box[3], at[1]);
  }
  // the projected extents at the start scale
  const double across = (box[2] - box[0]) / unit * scale, up = (box[3] - box[1]) / unit * scale;
  double fit = 1;
  if (across > w) fit = std::min(fit, w / across);
  if (up > h) fit = std::min(fit, h / up);
  return scale * fit;
}

void electrode_view(tag_t drawing, const overview_entry &e, double w, double h, const double p[2]) {
  const overview_settings_record &s = s_run.s;
  int layer[1] = {e.layer};
  only_layers_active(layer, 1);
  const std::vector<tag_t> erase = other_layer_objects(e.rec.solid, e.layer);
  const double start_scale = std::min(w, h) / view_size(e.rec.box_min, e.rec.box_max, e.rec.dir);
  tag_t model_view = model_view_named(choice_of(e.rec.dir).elec_view);
  if (model_view == NULL_TAG) {
    uc1601("查找 modl iso 视图错误!", 1);
    return;
  }
  UF_CALL(UF_DRAW_set_border_display(false));
  UF_DRAW_view_info_t vi;
  UF_CALL(UF_DRAW_initialize_view_info(&vi));
  vi.view_scale = 0.01;
  double centre[2] = {s.sheet_width / 2, s.sheet_height / 2};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model_view, centre, &vi, &view)) != 0 || view == NULL_TAG) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) == 0) {
    // The electrode's layer alone (the work layer, the sheet's, hidden).
    int work = 0;
    UF_CALL(UF_LAYER_ask_work_layer(&work));
    if (e.layer != work) view_shows_only(view, &e.layer, 1);
    for (tag_t object : erase) UF_CALL(uc6400(name, object));
  }
  set_hidden_line_view_display(view);
  const double scale = fitted_scale(view, e.rec.box_min, e.rec.box_max, w, h, start_scale);
  UF_CALL(UF_DRAW_set_view_scale(view, scale));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  double a[2] = {0, 0}, b[2] = {0, 0};
  UF_CALL(UF_VIEW_map_model_to_drawing(view, e.rec.box_min, a));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, e.rec.box_max, b));
  const double u = (a[0] + b[0]) / 2, v = (a[1] + b[1]) / 2;
  double diag = 0;
  for (int i = 0; i < 3; ++i) diag += std::pow(e.rec.box_max[i] - e.rec.box_min[i], 2);
  const double r = std::sqrt(diag) * scale / 2 + 5;
  double rect[4] = {u - r, v - r, u + r, v + r};
  if (rect[0] > 0 && rect[1] > 0 && rect[2] < s.sheet_width && rect[3] < s.sheet_height)
    UF_CALL(UF_DRAW_define_view_manual_rect(view, rect));
  else
    sheet_fit_view_to_solid_box(drawing, view, scale, 2 * r, 2 * r, e.rec.box_min, e.rec.box_max, s.sheet_width,
                          s.sheet_height);
  centre_view_on_box(drawing, view, e.rec.box_min, e.rec.box_max, p);
  // Either border is a square of 2r round the electrode's middle, now at p.
  const double placed[4] = {p[0] - r, p[1] - r, p[0] + r, p[1] + r};
  sheet_clip_view_to_sheet(view, s.sheet_width, s.sheet_height, placed);
}

/* ---- Notes and the name list --------------------------------------------------------- */

std::string size_text(const overview_entry &e) {
  const double x = e.rec.box_max[0] - e.rec.box_min[0], y = e.rec.box_max[1] - e.rec.box_min[1],
               z = e.rec.box_max[2] - e.rec.box_min[2];
  double across1 = x, across2 = y, along = z;
  if (std::abs(e.rec.dir) == 2) across2 = z, along = y;
  if (std::abs(e.rec.dir) == 3) across1 = y, across2 = z, along = x;
  if (across2 > across1) std::swap(across1, across2);
  char a[40], b[40], c[40];
  return std::string(MY_format_decimals_trim(across1, 2, a)) + "x" + MY_format_decimals_trim(across2, 2, b) + "x" +
         MY_format_decimals_trim(along, 2, c);
}

struct name_list {
  double top;
  int sites = 0, elecs = 0;   // the sheet's sums
};

void list_row(name_list *l, const overview_entry *e) {
  const overview_settings_record &s = s_run.s;
  const double h = s.row_height, aspect = s.note_aspect;
  double x = s.list_left + s.name_width;
  if (e) {
    if (!e->name.empty()) draw_list_cell(s.list_left, x, l->top, h, e->name.c_str(), 5, aspect);
    l->sites += e->sites;
    l->elecs += e->elecs;
  } else {
    draw_list_cell(s.list_left, x, l->top, h, "总计:", 6, aspect);
  }
  char text[40];
  if (s.site_column) {
    std::snprintf(text, sizeof text, "%d", e ? e->sites : l->sites);
    draw_list_cell(x, x + s.site_width, l->top, h, text, 5, aspect);
    x += s.site_width;
  }
  if (s.count_column) {
    std::snprintf(text, sizeof text, "%d", e ? e->elecs : l->elecs);
    draw_list_cell(x, x + s.count_width, l->top, h, text, 5, aspect);
    x += s.count_width;
  }
  if (s.area_column) {
    if (e && e->area != 0)
      MY_format_decimals_trim(e->area * 0.01, 2, text);
    else
      text[0] = '\0';
    draw_list_cell(x, x + s.area_width, l->top, h, text, 5, aspect);
  }
  l->top -= h;
}

/* What a cell's notes keep clear of its wide frame lines on either side. */
const double kCellMargin = 1.0;

/* The distance of the notes' lines under a view: half as much again as
   their letters are high, so that one line's letters stay off the next's. */
double note_pitch(const overview_settings_record &s) { return 1.5 * s.note_height; }

/* The cell's name, size and gap notes. A record that cannot be read
   (reported) leaves the gap note out, as any failed element of the drawing:
   the defaults noted in its place would be gaps the electrode may not have. */
void cell_notes(const overview_entry &e, double cx, double cy, double m, const spark_gap_descr &d) {
  const overview_settings_record &s = s_run.s;
  const double pitch = note_pitch(s), hh = s.cell_height;
  double y = cy - hh / 2 + (m - 0.1 * hh) + 0.4 - pitch / 2;
  spark_attr_record attrs;
  std::memset(&attrs, 0, sizeof attrs);
  char spark[FRAME_TEXT_BUFSIZE] = "";
  if (MY_read_elec_attr_record(e.rec.solid, &attrs)) elec_spark_note_text(&attrs, &d, spark, sizeof spark);
  const std::string size = size_text(e);
  const struct {
    int on;
    const char *text;
  } notes[] = {{s.name_note, e.name.c_str()}, {s.size_note, size.c_str()}, {s.spark_note, spark}};
  // A note wider than its cell (many grades' gaps on a small cell) would
  // lie across the cell's lines and on the neighbour's notes.
  const double room = s.cell_width - 2 * kCellMargin;
  for (const auto &n : notes) {
    if (!n.on || !n.text[0]) continue;
    sheet_note_within(cx, y, n.text, 0, room);
    y -= pitch;
  }
}

/* ---- Sheets and the layout ------------------------------------------------------------- */

tag_t create_sheet(const char *base) {
  const overview_settings_record &s = s_run.s;
  tag_t drawing = create_template_drawing(base, s.sheet_width, s.sheet_height, kTemplate);
  if (drawing == NULL_TAG) return NULL_TAG;
  if (s_run.first_drawing) {
    set_sheet_drafting_preferences();
    set_text_font_preference(s_run.font);
    s_run.first_drawing = false;
  }
  return drawing;
}

/* Where the cells go on one sheet. */
struct cell_cursor {
  double cx, cy;
  bool has_insert_view;
};

void reset_cursor(cell_cursor *c, bool has_insert_view) {
  const overview_settings_record &s = s_run.s;
  c->cx = s.area_left - s.cell_width / 2;
  c->cy = s.area_top - s.cell_height / 2;
  c->has_insert_view = has_insert_view;
}

bool overlaps_insert_frame(double cx, double cy) {
  const overview_settings_record &s = s_run.s;
  const double e = 0.01;
  const double cl = cx - s.cell_width / 2 + e, cr = cx + s.cell_width / 2 - e;
  const double cb = cy - s.cell_height / 2 + e, ct = cy + s.cell_height / 2 - e;
  const double fl = s.frame_x - s.frame_width / 2 + e, fr = s.frame_x + s.frame_width / 2 - e;
  const double fb = s.frame_y - s.frame_height / 2 + e, ft = s.frame_y + s.frame_height / 2 - e;
  return cl < fr && fl < cr && cb < ft && fb < ct;
}

/* The next cell's centre: true with it, false when the sheet is full. */
bool next_cell(cell_cursor *c) {
  const overview_settings_record &s = s_run.s;
  c->cx += s.cell_width;
  for (;;) {
    if (c->cx + s.cell_width / 2 > s.area_right) {
      c->cy -= s.cell_height;
      c->cx = s.area_left + s.cell_width / 2;
    }
    if (c->cy - s.cell_height / 2 < s.area_bottom) return false;
    if (!c->has_insert_view || !overlaps_insert_frame(c->cx, c->cy)) return true;
    c->cx += s.cell_width;
  }
}

/* 1 when an empty sheet holds at least one cell: a cell larger than the
   layout area, or an insert frame covering every place, would otherwise
   make new sheets without end. */
bool empty_sheet_holds_a_cell(bool has_insert_view) {
  cell_cursor c;
  reset_cursor(&c, has_insert_view);
  return next_cell(&c);
}

/* The entries laid out from the first sheet on; false when it stopped. */
bool lay_out(tag_t drawing, const std::vector<overview_entry> &list, bool first_has_view, const char *base,
             const spark_gap_descr &d) {
  const overview_settings_record &s = s_run.s;
  const int n = (s.name_note != 0) + (s.size_note != 0) + (s.spark_note != 0);
  const double m = 0.1 * s.cell_height + note_pitch(s) * n;
  cell_cursor c;
  reset_cursor(&c, first_has_view);
  name_list l;
  l.top = s.list_top;
  lettering_guard keep;
  set_note_lettering(s.note_height, s.note_aspect, 0.1, 5);
  for (size_t i = 0; i < list.size(); ++i) {
    const overview_entry &e = list[i];
    if (!next_cell(&c)) {
      if (s.name_list) list_row(&l, nullptr);
      drawing = create_sheet(base);
      if (drawing == NULL_TAG) return false;
      const bool view = s.insert_view && s.insert_view_each;
      if (view && !insert_view(drawing, list)) return false;
      set_note_lettering(s.note_height, s.note_aspect, 0.1, 5);
      reset_cursor(&c, view);
      l = name_list();
      l.top = s.list_top;
      if (!next_cell(&c)) return false;   // cannot happen: checked before the first sheet
    }
    wide_rectangle(c.cx, c.cy, s.cell_width, s.cell_height);
    const double p[2] = {c.cx, c.cy + m / 2};
    electrode_view(drawing, e, s.cell_width, s.cell_height - m, p);
    cell_notes(e, c.cx, c.cy, m, d);
    if (s.name_list) list_row(&l, &e);
  }
  if (s.name_list) list_row(&l, nullptr);
  return true;
}

int compose_overview(void) {
  const overview_settings_record &s = s_run.s;
  std::vector<overview_entry> list;
  if (!s_run.elecs.empty())
    gather_from_picks(&list);
  else
    gather_from_layers(&list);
  spark_gap_descr d{};
  if (!read_config_edm_descr(&d)) return 0;
  count_entries(&list, d);
  drop_repeated_names(&list);
  const char *base = s.insert_no[0] ? s.insert_no : "CAVITY_SPARK_OVERVIEW";
  // A further sheet holds what the first holds: it has the insert view
  // only when the first has it too.
  if (!empty_sheet_holds_a_cell(s.insert_view != 0)) {
    uc1601("单个视图边框放不进总布局的范围(或被模仁视图占满), 无法排列电极视图, 请修改布局!", 1);
    return 0;
  }
  MY_create_std_view_family();
  UF_CALL(UF_LAYER_set_status(254, UF_LAYER_WORK_LAYER));
  tag_t drawing = create_sheet(base);
  if (drawing == NULL_TAG) return 0;
  if (s.insert_view && !insert_view(drawing, list)) return 0;
  if (!read_config_edm_descr(&d)) return 0;
  return lay_out(drawing, list, s.insert_view != 0, base, d) ? 1 : 0;
}

const MY_dialog_item kItems[] = {
    {I(BLO_5), UF_STYLER_ACTIVATE_CB, pick_step},
    {I(TOGGLE_14), UF_STYLER_VALUE_CHANGED_CB, insert_toggle},
    {I(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, list_toggle},
    {I(TOGGLE_46), UF_STYLER_VALUE_CHANGED_CB, column_toggle},
    {I(TOGGLE_48), UF_STYLER_VALUE_CHANGED_CB, column_toggle},
    {I(TOGGLE_50), UF_STYLER_VALUE_CHANGED_CB, column_toggle},
    {I(ACTION_46), UF_STYLER_ACTIVATE_CB, restore_defaults},
};

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_MODELING) {
    uc1601("此功能必需在MODELING模块下运行!", 1);
    UF_CALL(UF_terminate());
    return;
  }
  call_occluded_edge_setup();
  MY_check_apple_ug_ve();
  MY_set_grid_off();
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  s_run = overview_run();
  s_run.record.source = UF_CALL_SOURCE;
  s_run.record.fields = kFields;
  s_run.record.field_count = static_cast<int>(sizeof kFields / sizeof kFields[0]);
  s_run.record.data = &s_run.s;
  s_run.record.size = sizeof s_run.s;
  set_defaults(&s_run.s);
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dialog dialog;
  std::memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CAVITY_SPARK_OVERVIEW_DIALOG;
  dialog.record = &s_run.record;
  dialog.state_file = path;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = defaults_step;
  dialog.open = open_step;
  dialog.ok = ok_step;
  dialog.cancel = close_step;
  dialog.close = close_step;
  dialog.items = kItems;
  dialog.item_count = static_cast<int>(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  MY_dialog_run(&dialog);
  font_menu_free(&s_run.fonts);
  UF_CALL(UF_terminate());
}
