/* The electrode placement drawing: one drawing of the solids shown on the
   screen in a top view, with notes beside each electrode (name, size,
   spark gaps and counts, material), the date, the plate or job number and a
   list of the electrode names in framed cells. Its dialog keeps its values
   per release in temp\spark_placement_plan_<release>.dat (496 bytes).

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Template: D:\kx_conf\elec_position_draw.prt. */
#define UF_CALL_SOURCE "spark_placement_plan"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "dialog_runner.h"
#include "drawing_names.h"
#include "font_option_menu.h"
#include "geomlib.h"
#include "kx_sheet_out.h"
#include "kx_win.h"
#include "my_func.h"
#include "round_up_to_step.h"
#include "sheet_cells.h"
#include "sheet_drafting_preferences.h"
#include "sheet_library.h"
#include "sheet_place.h"
#include "template_drawing.h"
#include "spark_placement_plan_dlg_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define I(id) SPARK_PLACEMENT_PLAN_##id

namespace {

const char kTemplate[] = FRAME_CONF_DIR "\\elec_position_draw.prt";
const char kDefaultFont[] = "blockfont (中文岚拓)";

/* The remembered values, laid out as the state file holds them. */
struct placement_settings_record {
  char plate_no[80];         /* STR_0 */
  char note_font[100];       /* OPTION_1's text */
  int name_list;             /* TOGGLE_2 */
  int list_to_right;         /* TOGGLE_14 */
  int list_font_position;    /* OPTION_19 */
  double note_height;        /* REAL_2 */
  double note_aspect;        /* REAL_3 */
  double frame_length;       /* REAL_10 */
  double frame_height;       /* REAL_11 */
  double view_x;             /* REAL_12 */
  double view_y;             /* REAL_13 */
  double plate_x;            /* REAL_15 */
  double plate_y;            /* REAL_16 */
  double row_height;         /* REAL_4 */
  double column_width;       /* REAL_22 */
  double list_left;          /* REAL_5 */
  double list_top;           /* REAL_6 */
  double list_bottom;        /* REAL_7 */
  double sheet_width;        /* REAL_8 */
  double sheet_height;       /* REAL_9 */
  double date_x;             /* REAL_23 */
  double date_y;             /* REAL_24 */
  double line_gap;           /* REAL_28 */
  double add_x;              /* REAL_29 */
  double add_y;              /* REAL_30 */
  double add_z;              /* REAL_31 */
  int round_x;               /* TOGGLE_35 */
  int round_y;               /* TOGGLE_36 */
  int round_z;               /* TOGGLE_37 */
  char list_font[100];       /* OPTION_19's text */
  int size_note;             /* TOGGLE_40 */
  int spark_note;            /* TOGGLE_41 */
  int material_note;         /* TOGGLE_42 */
  int size_above;            /* TOGGLE_43 */
  int material_above;        /* TOGGLE_44 */
  int size_decimals;         /* RADIO_46 */
};
static_assert(offsetof(placement_settings_record, name_list) == 180, "");
static_assert(offsetof(placement_settings_record, note_height) == 192, "");
static_assert(offsetof(placement_settings_record, add_z) == 352, "");
static_assert(offsetof(placement_settings_record, list_font) == 372, "");
static_assert(offsetof(placement_settings_record, size_note) == 472, "");
static_assert(sizeof(placement_settings_record) == 496, "");

#define S placement_settings_record
const double kBig = 1e9;
/* item | record, member | range lo, hi | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), S, plate_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, S, note_font, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_2), S, name_list, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), S, list_to_right, 1, 0),
    MY_INT_FIELD(I(OPTION_19), S, list_font_position, 0, 499, 1, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_2), S, note_height, -kBig, kBig, 3.5, 0),
    MY_REAL_FIELD(I(REAL_3), S, note_aspect, -kBig, kBig, 0.65, 0),
    MY_REAL_FIELD(I(REAL_10), S, frame_length, -kBig, kBig, 257, 0),
    MY_REAL_FIELD(I(REAL_11), S, frame_height, -kBig, kBig, 210, 0),
    MY_REAL_FIELD(I(REAL_12), S, view_x, -kBig, kBig, 164, 0),
    MY_REAL_FIELD(I(REAL_13), S, view_y, -kBig, kBig, 105, 0),
    MY_REAL_FIELD(I(REAL_15), S, plate_x, -kBig, kBig, 202, 0),
    MY_REAL_FIELD(I(REAL_16), S, plate_y, -kBig, kBig, 205, 0),
    MY_REAL_FIELD(I(REAL_4), S, row_height, -kBig, kBig, 5.0, 0),
    MY_REAL_FIELD(I(REAL_22), S, column_width, -kBig, kBig, 30, 0),
    MY_REAL_FIELD(I(REAL_5), S, list_left, -kBig, kBig, 1.0, 0),
    MY_REAL_FIELD(I(REAL_6), S, list_top, -kBig, kBig, 209, 0),
    MY_REAL_FIELD(I(REAL_7), S, list_bottom, -kBig, kBig, 10, 0),
    MY_REAL_FIELD(I(REAL_8), S, sheet_width, -kBig, kBig, 297, 0),
    MY_REAL_FIELD(I(REAL_9), S, sheet_height, -kBig, kBig, 210, 0),
    MY_REAL_FIELD(I(REAL_23), S, date_x, -kBig, kBig, 263, 0),
    MY_REAL_FIELD(I(REAL_24), S, date_y, -kBig, kBig, 205, 0),
    MY_REAL_FIELD(I(REAL_28), S, line_gap, -kBig, kBig, 0.3, 0),
    MY_REAL_FIELD(I(REAL_29), S, add_x, -kBig, kBig, 0, 0),
    MY_REAL_FIELD(I(REAL_30), S, add_y, -kBig, kBig, 0, 0),
    MY_REAL_FIELD(I(REAL_31), S, add_z, -kBig, kBig, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_35), S, round_x, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_36), S, round_y, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_37), S, round_z, 0, 0),
    MY_TEXT_FIELD(NULL, S, list_font, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_40), S, size_note, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_41), S, spark_note, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_42), S, material_note, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_43), S, size_above, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_44), S, material_above, 0, 0),
    MY_INT_FIELD(I(RADIO_46), S, size_decimals, 0, 3, 1, 0),
};
#undef S

/* ---- The run ---------------------------------------------------------------------- */

struct placement_entry {
  tag_t solid = NULL_TAG;
  std::string name;
  double box_min[3] = {0, 0, 0}, box_max[3] = {0, 0, 0};
  spark_attr_record attrs{};
};

struct placement_run {
  placement_settings_record s{};
  MY_dlg_record record{};
  font_menu note_menu{}, list_menu{};
  int note_font = 1, list_font = 1;
  bool first_drawing = true;
};

placement_run s_run;

void set_defaults(placement_settings_record *s) {
  std::memset(s, 0, sizeof *s);
  fill_record_fallbacks(kFields, static_cast<int>(sizeof kFields / sizeof kFields[0]), s);
  MY_copy_text(s->note_font, sizeof s->note_font, kDefaultFont);
  MY_copy_text(s->list_font, sizeof s->list_font, kDefaultFont);
}

/* ---- Dialog ---------------------------------------------------------------------- */

void apply_list_rule(int dialog_id) {
  const int on = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_2)) != 0;
  for (const char *item : {I(TOGGLE_14), I(REAL_4), I(REAL_5), I(REAL_22), I(REAL_6), I(REAL_7)})
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, item, on);
}

void defaults_step(MY_dialog *) { set_defaults(&s_run.s); }

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_0), MY_ask_display_part_short_name(short_name));
  font_menu_free(&s_run.note_menu);
  font_menu_free(&s_run.list_menu);
  set_font_option_menu(UF_CALL_SOURCE, dialog_id, I(OPTION_1), s_run.s.note_font, &s_run.note_menu);
  set_font_option_menu(UF_CALL_SOURCE, dialog_id, I(OPTION_19), s_run.s.list_font, &s_run.list_menu);
  apply_list_rule(dialog_id);
  UF_CALL(UF_UI_set_prompt("岚拓软件(Kelto software)--电极位置图"));
  return UF_UI_CB_CONTINUE_DIALOG;
}

int list_toggle(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_list_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The font number of a menu position: its entry's, else the position. */
int font_of(const font_menu *menu, int position) {
  const font_menu_entry *e = font_menu_at(menu, position);
  return e ? e->font : position;
}

/* The chosen entries' texts into the record (kept when no entry is there). */
void read_font_texts(int dialog_id) {
  const int note_pos = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_1));
  const int list_pos = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_19));
  if (const font_menu_entry *e = font_menu_at(&s_run.note_menu, note_pos))
    MY_copy_text(s_run.s.note_font, sizeof s_run.s.note_font, e->text);
  if (const font_menu_entry *e = font_menu_at(&s_run.list_menu, list_pos))
    MY_copy_text(s_run.s.list_font, sizeof s_run.s.list_font, e->text);
  s_run.s.list_font_position = list_pos;
}

void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("spark_placement_plan", 1, path); }

int restore_defaults(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  kx_remove(path);
  set_defaults(&s_run.s);
  MY_dlg_record_to_dialog(dialog_id, dialog->record);
  open_step(dialog_id, dialog, nullptr);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int close_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_run.record.filled) read_font_texts(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

int compose(void);

int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const placement_settings_record &s = s_run.s;
  const struct {
    double value;
    const char *text;
  } checks[] = {{s.note_height, "字体高度必需是大于 0 的数."},
                {s.note_aspect, "字宽比率必需是大于 0 的数."},
                {s.frame_length, "视图边框长度必需是大于 0 的数."},
                {s.frame_height, "视图边框宽度必需是大于 0 的数."},
                {s.row_height, "电极名称格子高度必需是大于 0 的数."}};
  for (const auto &c : checks)
    if (!(c.value > 0)) {
      uc1601(c.text, 1);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  s_run.note_font = font_of(&s_run.note_menu, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_1)));
  s_run.list_font = font_of(&s_run.list_menu, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_19)));
  read_font_texts(dialog_id);
  return compose() ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Composition ---------------------------------------------------------------- */

/* The shown solids as entries in ascending byte order of their names,
   equal names in the order found. */
bool gather_entries(std::vector<placement_entry> *entries) {
  tag_t *solids = nullptr;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return false;
  if (count == 0) {
    if (solids) UF_free(solids);
    uc1601("当前屏幕中的实体的数目为0", 1);
    return false;
  }
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    placement_entry e;
    e.solid = solids[i];
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(solids[i], name) > 0) e.name = name;
    if (!MY_solid_box_dist_method(solids[i], e.box_min, e.box_max)) ok = false;
    else if (!MY_read_elec_attr_record(solids[i], &e.attrs)) ok = false;
    entries->push_back(e);
  }
  UF_free(solids);
  std::stable_sort(entries->begin(), entries->end(), [](const placement_entry &a, const placement_entry &b) {
    return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  return ok;
}

/* The drawing from the template; the null tag after the message. */
tag_t create_placement_drawing(const char *base) {
  const placement_settings_record &s = s_run.s;
  tag_t drawing = create_template_drawing(base, s.sheet_width, s.sheet_height, kTemplate);
  if (drawing == NULL_TAG) return NULL_TAG;
  if (s_run.first_drawing) {
    set_sheet_drafting_preferences();
    set_text_font_preference(s_run.note_font);
    s_run.first_drawing = false;
  }
  return drawing;
}

/* The top view of all entries in the frame; the null tag after the message. */
tag_t create_top_view(tag_t drawing, const std::vector<placement_entry> &entries) {
  const placement_settings_record &s = s_run.s;
  if (drawing == NULL_TAG) {
    uc1601("传过来的图纸为空的, 错误!", 1);
    return NULL_TAG;
  }
  double lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = entries[0].box_min[i];
    hi[i] = entries[0].box_max[i];
  }
  for (const placement_entry &e : entries)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], e.box_min[i]);
      hi[i] = std::max(hi[i], e.box_max[i]);
    }
  // A box without extent along an axis does not limit the scale.
  double scale = 0;
  const double ex = hi[0] - lo[0], ey = hi[1] - lo[1];
  if (ex > 1e-9) scale = s.frame_length / ex;
  if (ey > 1e-9) scale = scale > 0 ? std::min(scale, s.frame_height / ey) : s.frame_height / ey;
  if (!(scale > 0)) scale = 1.0;
  tag_t model_view = NULL_TAG;
  if (UF_VIEW_ask_tag_of_view_name("top", &model_view) != 0 || model_view == NULL_TAG) {
    uc1601("create_top_view 查找 top 视图失败!", 1);
    return NULL_TAG;
  }
  UF_CALL(UF_DRAW_set_border_display(false));
  UF_DRAW_view_info_t vi{};   // defaults even when the host cannot initialise it
  UF_CALL(UF_DRAW_initialize_view_info(&vi));
  vi.view_scale = scale;
  double at[2] = {s.view_x, s.view_y};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model_view, at, &vi, &view)) != 0 || view == NULL_TAG) return NULL_TAG;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) == 0)
    for (tag_t wire : sheet_model_wires()) UF_CALL(uc6400(name, wire));
  set_hidden_line_view_display(view);
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, at));
  return view;
}

/* "LxWxH" of an entry with the allowances and rounding switched on. */
std::string size_text(const placement_entry &e) {
  const placement_settings_record &s = s_run.s;
  double v[3] = {e.box_max[0] - e.box_min[0] + 2 * s.add_x, e.box_max[1] - e.box_min[1] + 2 * s.add_y,
                 e.box_max[2] - e.box_min[2] + s.add_z};
  const int round[3] = {s.round_x, s.round_y, s.round_z};
  char parts[3][40];
  for (int i = 0; i < 3; ++i) {
    if (round[i]) v[i] = MY_round_up_to_step(v[i], 5);
    MY_format_decimals_trim(v[i], static_cast<unsigned>(s.size_decimals), parts[i]);
  }
  return std::string(parts[0]) + "x" + parts[1] + "x" + parts[2];
}

/* An entry's outline on the sheet (the box of its eight mapped corners: on
   a part turned about its work frame's Z two opposite corners span only a
   sliver of what the view draws, and the notes went onto its lines); false
   when it cannot be mapped. */
bool mapped_outline(tag_t view, const placement_entry &e, double out[4]) {
  out[0] = out[1] = 1e300, out[2] = out[3] = -1e300;
  for (int i = 0; i < 8; ++i) {
    const double c[3] = {i & 1 ? e.box_max[0] : e.box_min[0], i & 2 ? e.box_max[1] : e.box_min[1],
                         i & 4 ? e.box_max[2] : e.box_min[2]};
    double at[2];
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, c, at)) != 0) return false;
    out[0] = std::min(out[0], at[0]), out[1] = std::min(out[1], at[1]);
    out[2] = std::max(out[2], at[0]), out[3] = std::max(out[3], at[1]);
  }
  return true;
}

bool boxes_meet(const double a[4], const double b[4]) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

bool box_inside(const double inner[4], const double outer[4]) {
  return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

/* What a block of notes must keep clear of: the other entries' outlines
   (a block wholly inside one that holds its own electrode's middle, as an
   electrode's notes inside the insert, crosses none of its lines; inside
   another electrode's it would be read as that one's), the blocks placed
   before, the room the notes stand in and, once the view is where it
   stays, what the drawing shows (a turned or round insert's outline is no
   box: a block inside its box may still lie across its edge). */
struct note_room {
  std::vector<std::array<double, 4>> outlines, blocks;
  double frame[4];
  const sheet_board *drawn = nullptr;
  bool far = false;   // a block may stand further off once no nearer place is clear
};

bool block_clear(const note_room &room, const double box[4], const double inked[4], size_t own) {
  if (!box_inside(box, room.frame)) return false;
  const std::array<double, 4> &mine = room.outlines[own];
  const double middle[4] = {(mine[0] + mine[2]) / 2, (mine[1] + mine[3]) / 2, (mine[0] + mine[2]) / 2,
                            (mine[1] + mine[3]) / 2};
  for (size_t i = 0; i < room.outlines.size(); ++i) {
    const double *o = room.outlines[i].data();
    if (i != own && boxes_meet(box, o) && !(box_inside(box, o) && box_inside(middle, o))) return false;
  }
  for (const std::array<double, 4> &b : room.blocks)
    if (boxes_meet(inked, b.data())) return false;
  if (!room.drawn) return true;
  KX_SHEET_item_t block{};
  block.is_text = 1;
  std::memcpy(block.box, inked, sizeof block.box);
  return sheet_board_free(room.drawn, &block, 1, 0, 0, NULL_TAG);
}

/* Half the width of a note line of so many bytes (a byte of code page 936
   taken as 0.9 of the letters' height times the aspect ratio wide, a
   little more than the lettering draws: at 0.8 two size notes "40x40x16"
   and "40x40x15" set side by side met). */
double half_line_width(size_t bytes, double fh) { return 0.9 * s_run.s.note_aspect * fh * static_cast<double>(bytes) / 2; }

/* Whether a line holds a double-byte character of code page 936. */
bool has_double_byte(const std::string &line) {
  for (unsigned char c : line)
    if (c >= 0x81) return true;
  return false;
}

/* How far a line's letters ink past its letter height, below its base and
   above its capitals: digits and capitals some 0.04 of it, double-byte
   ones as "材料:紫铜" 0.13, and a "/" of a spark note ("R1-0.100/F1-0.100")
   0.13 below (as "_", "," and letters with a tail): counted at 0.05 the
   "/" stood on the outline of the electrode below. */
double ink_above(const std::string &line, double fh) { return (has_double_byte(line) ? 0.15 : 0.05) * fh; }

double ink_below(const std::string &line, double fh) {
  const bool tail = line.find_first_of("/_,;()|gjpqy") != std::string::npos;
  return (has_double_byte(line) || tail ? 0.15 : 0.05) * fh;
}

/* Where an entry's block of note lines stands (its first line's middle):
   under (or, upward, above) the entry's middle; where it would lie on
   another entry's outline or on an earlier block, the nearest place clear
   of them, sideways as far as its middle stays over the entry, else a
   as near the entry as the line gap's `pull` allows (the lines a little
   closer to the outline, as with no gap), else a block farther from the
   entry at a time (so that neighbours' notes do not run into each other,
   and each block stands under its own electrode); with none clear under
   it, the same beside it (far: the far-th round further off, beside it
   and, from the second, further below or above it). With no clear place
   within its reach the first place stays and the answer is false. */
bool place_note_block(note_room *room, size_t own, const std::vector<std::string> &lines, double fh, double step,
                      int upward, double pull, double at[2], int far = 0) {
  pull = upward ? pull : -pull;
  if (lines.empty()) return true;
  size_t longest = 0;
  for (const std::string &l : lines) longest = std::max(longest, l.size());
  const double half = half_line_width(longest, fh);
  const double height = step * static_cast<double>(lines.size() - 1) + fh;
  // Letters ink a little past their height: blocks counted to the letter
  // height alone met, a name on the size note of the entry below it, and a
  // material line stood on the insert's edge.
  const std::string &top = upward ? lines.back() : lines.front(), &bottom = upward ? lines.front() : lines.back();
  const double over = ink_above(top, fh), under_ink = ink_below(bottom, fh);
  // out: the block to the letter height (what stays in the room and off the
  // other entries' boxes); inked: as far as its ink reaches (what keeps off
  // the other blocks' ink and off what the drawing shows).
  auto box_at = [&](double x, double y, double out[4], double inked[4]) {
    out[0] = x - half, out[2] = x + half;
    out[1] = upward ? y - fh / 2 : y - height + fh / 2;
    out[3] = upward ? y + height - fh / 2 : y + fh / 2;
    inked[0] = out[0], inked[2] = out[2], inked[1] = out[1] - under_ink, inked[3] = out[3] + over;
  };
  // A block stays under its own entry: its middle within the entry's width;
  // where none is clear (a small electrode on the insert's edge, its notes
  // across the insert's outline wherever they stand under it), beside it:
  // its near side within a letter's height of the entry's.
  // far: only further off, a block's width beyond the last reach a round
  // (a side electrode in the corner of a turned insert's slanted edges at
  // the page's foot, every place nearer across one edge or the other), and
  // from the second such round two blocks further from the entry too (an
  // electrode among others on a crowded plate, its long spark note wider
  // than the gaps round it: left where it first stood it lay on the
  // neighbours' notes and outlines); tried once no nearer place on either
  // side is clear.
  const std::array<double, 4> &mine = room->outlines[own];
  const double under = std::max(0.0, (mine[2] - mine[0]) / 2);
  const int tiers = 3 + 2 * std::max(0, far - 1), tried_tiers = far > 1 ? tiers - 2 : 3;
  double box[4], inked[4], tried = far ? under + (2 * far - 1) * half + fh : -1;
  const std::vector<double> reaches = far ? std::vector<double>{under + (2 * far + 1) * half + fh}
                                          : std::vector<double>{under, under + half + fh};
  for (const double reach : reaches) {
    for (int tier = -1; tier <= tiers; ++tier) {
      if (tier == 0 && pull == 0) continue;
      const double y = tier < 0 ? at[1] : at[1] + (upward ? 1 : -1) * tier * (height + fh / 2) - (tier ? 0 : pull);
      for (int k = 0;; ++k) {
        const double dx = (k % 2 ? -1 : 1) * ((k + 1) / 2) * fh / 2;
        if (std::fabs(dx) > reach) break;
        if (std::fabs(dx) <= tried && tier <= tried_tiers) continue;   // tried nearer already
        box_at(at[0] + dx, y, box, inked);
        if (!block_clear(*room, box, inked, own)) continue;
        at[0] += dx, at[1] = y;
        room->blocks.push_back({inked[0], inked[1], inked[2], inked[3]});
        return true;
      }
    }
    tried = reach;
  }
  box_at(at[0], at[1], box, inked);
  room->blocks.push_back({inked[0], inked[1], inked[2], inked[3]});
  return false;
}

/* The lines of an entry's notes: those under it and those above it, in
   the order they are written. */
struct entry_notes {
  std::vector<std::string> below, above;
};

entry_notes notes_of(const placement_entry &e, const spark_gap_descr &defaults) {
  const placement_settings_record &s = s_run.s;
  entry_notes n;
  const std::string size = size_text(e);
  char spark[FRAME_TEXT_BUFSIZE], material[FRAME_TEXT_BUFSIZE];
  elec_spark_note_text(&e.attrs, &defaults, spark, sizeof spark);
  elec_material_text(&e.attrs, material, sizeof material);
  if (!e.name.empty()) n.below.push_back(e.name);
  if (s.size_note && !s.size_above) n.below.push_back(size);
  if (s.spark_note && !e.name.empty() && spark[0]) n.below.push_back(spark);
  if (s.material_note && !s.material_above && material[0]) n.below.push_back(material);
  if (s.size_note && s.size_above) n.above.push_back(size);
  if (s.material_note && s.material_above && material[0]) n.above.push_back(material);
  return n;
}

/* The lettering's sizes: the character height, the step between lines under
   an electrode (the lines' letters reach some 0.15 of their height beyond
   it, an "_" below, a "/" above: a gap of g heights between lines is
   counted from there, or one line's "_" met the next one's "/"), the step
   above it, and how far the first line's middle stands off the outline
   below and above. */
struct note_pitch {
  double fh, step, step_up, first_below, first_above, pull;
};

note_pitch pitch_of(const placement_settings_record &s) {
  const double fh = s.note_height, g = s.line_gap, extra = g > 0 ? g * fh : 0;
  const double step = fh * (1.15 + g);
  return {fh, step, step + 0.1 * fh, fh / 2 + 0.1 * fh + extra, fh / 2 + extra, extra};
}

const int kFarRounds = 4;   // rounds further off, each a block's width beyond the one before

/* A block of lines at `at` on its own side of the entry (upward or not),
   else, its lines in reverse order, at `other` on the other side; nearer
   places first, then (when the room allows) further off. 1: on its own
   side (at moved), 2: on the other (other moved), 0: none clear (its first
   place stays among the room's blocks). */
int place_on_either_side(note_room *room, size_t own, const std::vector<std::string> &lines, double fh, double step,
                         int upward, double pull, double at[2], double other[2]) {
  const std::vector<std::string> reversed(lines.rbegin(), lines.rend());
  for (int far = 0; far <= kFarRounds; ++far) {
    if (far && !room->far) break;
    if (far) room->blocks.pop_back();   // the first place, kept by the round before
    if (place_note_block(room, own, lines, fh, step, upward, pull, at, far)) return 1;
    const std::array<double, 4> first = room->blocks.back();
    room->blocks.pop_back();
    if (place_note_block(room, own, reversed, fh, step, !upward, pull, other, far)) return 2;
    room->blocks.back() = first;
  }
  return 0;
}

/* An entry's notes under it, or, where no place under or beside it is
   clear (the entry below stands so near that the room between them went to
   that one's notes above it), above it: the same lines in the same order
   top to bottom (written upwards from its last line), its notes above it
   then going higher. at: the first line's middle. With neither side clear,
   the same a block's width further off when the room allows it. False
   when none is clear (the first place under it stays). */
bool place_notes_under(note_room *room, size_t own, const std::vector<std::string> &lines, const note_pitch &p,
                       double at[2]) {
  const std::array<double, 4> &o = room->outlines[own];
  double up[2] = {(o[0] + o[2]) / 2, o[3] + p.first_above};
  const int side = place_on_either_side(room, own, lines, p.fh, p.step, 0, p.pull, at, up);
  if (side == 2) {
    at[0] = up[0];
    at[1] = up[1] + p.step * static_cast<double>(lines.size() - 1);
  }
  return side != 0;
}

/* An entry's notes above it, or, where no place above or beside it is
   clear (a side electrode at a turned insert's slanted edge, every place
   above it across that edge), under it, below its lines there: the same
   lines in the same order top to bottom (written downwards from its top
   line). up: the first (lowest) line's middle; below_from: the middle of
   the first free line under the entry's lines below. With neither side
   clear, the same a block's width further off when the room allows it.
   False when none is clear (the first place above it stays). */
bool place_notes_above(note_room *room, size_t own, const std::vector<std::string> &lines, const note_pitch &p,
                       double below_from, double up[2]) {
  const std::array<double, 4> &o = room->outlines[own];
  double down[2] = {(o[0] + o[2]) / 2, below_from};
  const int side = place_on_either_side(room, own, lines, p.fh, p.step_up, 1, p.pull, up, down);
  if (side == 2) {
    up[0] = down[0];
    up[1] = down[1] - p.step_up * static_cast<double>(lines.size() - 1);
  }
  return side != 0;
}

/* Where each entry's blocks of notes stand (the first line's middle of
   the block under it and of the one above it), the entries' outlines
   given, in the room (and off what `drawn` shows, when given): how many
   blocks found no clear place (0: every one did). */
int lay_note_blocks(const std::vector<std::array<double, 4>> &outlines, const std::vector<entry_notes> &notes,
                    const double frame[4], std::vector<std::array<double, 4>> *places,
                    const sheet_board *drawn = nullptr, bool far = false) {
  const note_pitch p = pitch_of(s_run.s);
  note_room room;
  room.far = far;
  std::memcpy(room.frame, frame, sizeof room.frame);
  room.drawn = drawn;
  room.outlines = outlines;
  places->clear();
  int misses = 0;
  for (size_t i = 0; i < outlines.size(); ++i) {
    const std::array<double, 4> &o = outlines[i];
    double at[2] = {(o[0] + o[2]) / 2, o[1] - p.first_below};
    double up[2] = {(o[0] + o[2]) / 2, o[3] + p.first_above};
    misses += !place_notes_under(&room, i, notes[i].below, p, at);
    // The first free line under the lines below (under the entry when they went above it).
    const bool under = !notes[i].below.empty() && at[1] < o[1];
    const double below_from =
        under ? at[1] - p.step * static_cast<double>(notes[i].below.size()) : o[1] - p.first_below;
    misses += !place_notes_above(&room, i, notes[i].above, p, below_from, up);
    places->push_back({at[0], at[1], up[0], up[1]});
  }
  return misses;
}

/* How many times the view is made smaller for its notes, and by how much. */
const int kShrinkRounds = 3;
const double kShrinkStep = 0.9;

/* The view at that scale about its reference point; false when the host
   cannot set it. */
bool set_scale(tag_t drawing, tag_t view, double scale) {
  return UF_CALL(UF_DRAW_set_view_scale(view, scale)) == 0 && UF_CALL(UF_DRAW_update_one_view(drawing, view)) == 0;
}

/* The entries' blocks of notes laid on the drawing as it stands: how many
   found no clear place, -1 when the drawing cannot be read (the blocks
   then kept off the entries' boxes alone). */
int lay_on_drawing(tag_t drawing, tag_t view, const std::vector<placement_entry> &entries,
                   const std::vector<entry_notes> &notes, const double frame[4],
                   std::vector<std::array<double, 4>> *places, bool far = false) {
  std::vector<std::array<double, 4>> outlines;
  for (const placement_entry &e : entries) {
    double o[4] = {0, 0, 0, 0};
    mapped_outline(view, e, o);
    outlines.push_back({o[0], o[1], o[2], o[3]});
  }
  sheet_board drawn;
  const bool read = sheet_board_read(drawing, &drawn) && !drawn.failed;
  const int misses = lay_note_blocks(outlines, notes, frame, places, read ? &drawn : nullptr, far);
  return read ? misses : -1;
}

/* The notes written where lay_note_blocks puts them on the drawing as it
   stands (its view where fit_view left it). */
void electrode_notes(tag_t drawing, tag_t view, const std::vector<placement_entry> &entries,
                     const std::vector<entry_notes> &notes, const double frame[4]) {
  const placement_settings_record &s = s_run.s;
  const note_pitch p = pitch_of(s);
  lettering_guard keep;
  if (!set_note_lettering(p.fh, s.note_aspect, 0.1, 5)) return;
  std::vector<std::array<double, 4>> places;
  // The fit counts the entries' boxes alone: where a note then finds no
  // place clear of what the view draws (a side electrode on a turned
  // insert's slanted edge at the page's foot), the view is made smaller
  // about its middle, inside the room it had, and the notes laid again; on
  // a crowded plate a smaller view crowds its notes more: the scale that
  // left the fewest notes without a clear place is kept. A note still
  // without one there may stand a block's width further off (it would else
  // stay where it lies across a line).
  double best_scale = 0;
  int best = -1, misses = 0;
  for (int round = 0;; ++round) {
    double scale = 0;
    misses = lay_on_drawing(drawing, view, entries, notes, frame, &places);
    if (misses <= 0 || UF_CALL(UF_DRAW_ask_view_scale(view, &scale)) != 0) break;
    if (best < 0 || misses < best) best = misses, best_scale = scale;
    if (round == kShrinkRounds) {
      if (scale != best_scale && set_scale(drawing, view, best_scale))
        misses = lay_on_drawing(drawing, view, entries, notes, frame, &places);
      break;
    }
    if (!set_scale(drawing, view, scale * kShrinkStep)) break;
  }
  if (misses > 0) lay_on_drawing(drawing, view, entries, notes, frame, &places, true);
  for (size_t i = 0; i < entries.size(); ++i) {
    double y = places[i][1];
    for (const std::string &text : notes[i].below) {
      sheet_note_at(places[i][0], y, text.c_str(), 0);
      y -= p.step;
    }
    y = places[i][3];
    for (const std::string &text : notes[i].above) {
      sheet_note_at(places[i][2], y, text.c_str(), 0);
      y += p.step_up;
    }
  }
}

/* One cell of the name list: the entry it names, its left and top edges. */
struct list_place {
  size_t entry;
  double left, top;
};

/* The name list's cells: the named entries in list order, a row each from
   the top edge down; a column that reaches the bottom limit goes on in the
   next one, to the right or to the left. */
std::vector<list_place> list_places(const std::vector<placement_entry> &entries) {
  const placement_settings_record &s = s_run.s;
  std::vector<list_place> out;
  double l = s.list_left, t = s.list_top;
  const double h = s.row_height;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name.empty()) continue;
    out.push_back({i, l, t});
    t -= h;
    if (t - h < s.list_bottom) {
      l = s.list_to_right ? l + s.column_width : l - s.column_width;
      t = s.list_top;
    }
  }
  return out;
}

void date_plate_and_list(const std::vector<placement_entry> &entries) {
  const placement_settings_record &s = s_run.s;
  lettering_guard keep;
  set_text_font_preference(s_run.list_font);
  if (!set_note_lettering(0.85 * s.row_height, 0.6, 0.1, 5)) return;
  time_t now = static_cast<time_t>(kx_time());
  struct tm local {};
  localtime_r(&now, &local);
  char date[64];
  std::snprintf(date, sizeof date, "%d.%d.%d %d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  sheet_note_at(s.date_x, s.date_y, date, 0);
  if (s.plate_no[0]) sheet_note_at(s.plate_x, s.plate_y, s.plate_no, 0);
  if (!s.name_list) return;
  const std::vector<list_place> cells = list_places(entries);
  for (const list_place &c : cells)
    draw_list_cell(c.left, c.left + s.column_width, c.top, s.row_height, entries[c.entry].name.c_str(), 5, 0.8);
  set_text_font_preference(s_run.note_font);
}

/* ---- The view's room ------------------------------------------------------------- */

typedef std::array<double, 4> box4;

const double kRoomGap = 1.0;   // what the view and its notes keep clear of the fields and the list

void grow_box(box4 *b, const double o[4]) {
  (*b)[0] = std::min((*b)[0], o[0]), (*b)[1] = std::min((*b)[1], o[1]);
  (*b)[2] = std::max((*b)[2], o[2]), (*b)[3] = std::max((*b)[3], o[3]);
}

const box4 kEmptyBox = {1e300, 1e300, -1e300, -1e300};

/* Whether a stroke runs along one edge of the box (a border line). */
bool along_edge(const KX_SHEET_item_t &it, const box4 &b) {
  for (int k = 0; k < 2; ++k)
    for (int side : {k, k + 2})
      if (std::fabs(it.p[k] - b[side]) < 1 && std::fabs(it.q[k] - b[side]) < 1) return true;
  return false;
}

/* The template's fields as the drawing shows them: the sheet's own lines
   and the notes beside the view, those that touch joined into one box, the
   border (the lines along the edges of their box) left out. */
std::vector<box4> template_fields(tag_t drawing, tag_t view) {
  int count = 0;
  KX_SHEET_item_t *items = nullptr;
  std::vector<box4> out;
  if (UF_CALL(KX_SHEET_ask_items(drawing, NULL_TAG, &count, &items)) != 0) return out;
  box4 all = kEmptyBox;
  for (int i = 0; i < count; ++i)
    if (items[i].owner != view) grow_box(&all, items[i].box);
  for (int i = 0; i < count; ++i)
    if (items[i].owner != view && !(items[i].is_text == 0 && along_edge(items[i], all)))
      out.push_back({items[i].box[0], items[i].box[1], items[i].box[2], items[i].box[3]});
  UF_free(items);
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < out.size() && !joined; ++i)
      for (size_t j = i + 1; j < out.size() && !joined; ++j) {
        const box4 &a = out[i], &b = out[j];
        if (a[0] > b[2] + kRoomGap || b[0] > a[2] + kRoomGap || a[1] > b[3] + kRoomGap || b[1] > a[3] + kRoomGap)
          continue;
        grow_box(&out[i], b.data());
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
      }
  }
  return out;
}

/* Where the view and its notes may stand: the page, 2 in from its edges
   (the frame sets the view's scale and middle; its notes stand around it),
   cut clear of each field and the name list on the side that keeps the
   most room. */
box4 view_room(const std::vector<box4> &obstacles) {
  const placement_settings_record &s = s_run.s;
  box4 r = {2, 2, s.sheet_width - 2, s.sheet_height - 2};
  for (const box4 &o : obstacles) {
    if (!boxes_meet(r.data(), o.data())) continue;
    box4 cuts[4] = {r, r, r, r};
    cuts[0][3] = o[1] - kRoomGap, cuts[1][1] = o[3] + kRoomGap;
    cuts[2][2] = o[0] - kRoomGap, cuts[3][0] = o[2] + kRoomGap;
    double best = 0;
    for (const box4 &c : cuts) {
      const double area = std::max(0.0, c[2] - c[0]) * std::max(0.0, c[3] - c[1]);
      if (area > best) best = area, r = c;
    }
  }
  return r;
}

/* The box of the entries' outlines (as mapped now, scaled by k about the
   view's reference point) with their blocks of note lines. */
box4 drawn_extent(const std::vector<box4> &outlines, const std::vector<entry_notes> &notes, const double ref[2],
                  double k) {
  const note_pitch p = pitch_of(s_run.s);
  box4 b = kEmptyBox;
  auto longest = [](const std::vector<std::string> &lines) {
    size_t n = 0;
    for (const std::string &l : lines) n = std::max(n, l.size());
    return n;
  };
  for (size_t i = 0; i < outlines.size(); ++i) {
    const box4 &o = outlines[i];
    const double m[4] = {ref[0] + k * (o[0] - ref[0]), ref[1] + k * (o[1] - ref[1]), ref[0] + k * (o[2] - ref[0]),
                         ref[1] + k * (o[3] - ref[1])};
    grow_box(&b, m);
    const double mid = (m[0] + m[2]) / 2;
    const std::vector<std::string> &below = notes[i].below, &above = notes[i].above;
    if (!below.empty()) {
      const double half = half_line_width(longest(below), p.fh);
      const double depth = p.first_below + p.step * static_cast<double>(below.size() - 1) + p.fh / 2;
      const double block[4] = {mid - half, m[1] - depth, mid + half, m[1]};
      grow_box(&b, block);
    }
    if (!above.empty()) {
      const double half = half_line_width(longest(above), p.fh);
      const double height = p.first_above + p.step_up * static_cast<double>(above.size() - 1) + p.fh / 2;
      const double block[4] = {mid - half, m[3], mid + half, m[3] + height};
      grow_box(&b, block);
    }
  }
  return b;
}

/* The frame is where the view starts: when the view with its notes would
   leave the page, lie on the template's fields or the name list, or its
   notes find no clear place (a plate of many electrodes fills the frame,
   which is as high as the sheet, and leaves no room between the rows), it
   takes the largest scale up to the frame's, in hundredths, at which it
   fits the room with every note clear, else the largest at which it fits
   the room, and moves the least way into it; a room too small for the
   notes at any scale leaves the view as the frame put it. `frame`: the
   room the notes then stand in (the page, 2 in from its edges, when the
   view cannot be measured). */
void fit_view(tag_t drawing, tag_t view, const std::vector<placement_entry> &entries,
              const std::vector<entry_notes> &notes, double frame[4]) {
  const placement_settings_record &s = s_run.s;
  frame[0] = 2, frame[1] = 2, frame[2] = s.sheet_width - 2, frame[3] = s.sheet_height - 2;
  double ref[2], scale = 0;
  if (UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref)) != 0 || UF_CALL(UF_DRAW_ask_view_scale(view, &scale)) != 0)
    return;
  std::vector<box4> outlines;
  for (const placement_entry &e : entries) {
    double o[4];
    if (!mapped_outline(view, e, o)) return;
    outlines.push_back({o[0], o[1], o[2], o[3]});
  }
  std::vector<box4> obstacles = template_fields(drawing, view);
  if (s.name_list) {
    box4 list = kEmptyBox;
    for (const list_place &c : list_places(entries)) {
      const double cell[4] = {c.left, c.top - s.row_height, c.left + s.column_width, c.top};
      grow_box(&list, cell);
    }
    if (list[0] < list[2]) obstacles.push_back(list);
  }
  const box4 room = view_room(obstacles);
  std::memcpy(frame, room.data(), 4 * sizeof(double));
  double shift[2] = {0, 0};
  auto fits = [&](double k, bool clear) {
    const box4 b = drawn_extent(outlines, notes, ref, k);
    if (b[2] - b[0] > room[2] - room[0] || b[3] - b[1] > room[3] - room[1]) return false;
    shift[0] = std::clamp(0.0, room[0] - b[0], room[2] - b[2]);
    shift[1] = std::clamp(0.0, room[1] - b[1], room[3] - b[3]);
    if (!clear) return true;
    std::vector<box4> moved, places;
    for (const box4 &o : outlines)
      moved.push_back({ref[0] + shift[0] + k * (o[0] - ref[0]), ref[1] + shift[1] + k * (o[1] - ref[1]),
                       ref[0] + shift[0] + k * (o[2] - ref[0]), ref[1] + shift[1] + k * (o[3] - ref[1])});
    return lay_note_blocks(moved, notes, room.data(), &places) == 0;
  };
  double k = 0;
  for (bool clear : {true, false})
    for (int step = 100; step > 0 && k == 0; --step)
      if (fits(step / 100.0, clear)) k = step / 100.0;
  if (k == 0) {
    frame[0] = 2, frame[1] = 2, frame[2] = s.sheet_width - 2, frame[3] = s.sheet_height - 2;
    return;
  }
  fits(k, false);
  if (k == 1 && shift[0] == 0 && shift[1] == 0) return;
  double at[2] = {ref[0] + shift[0], ref[1] + shift[1]};
  UF_CALL(UF_DRAW_set_view_scale(view, scale * k));
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, at));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
}

int compose(void) {
  const placement_settings_record &s = s_run.s;
  const char *base = s.plate_no[0] ? s.plate_no : "SPARK_PLACEMENT_PLAN";
  std::vector<placement_entry> entries;
  if (!gather_entries(&entries)) return 0;
  tag_t drawing = create_placement_drawing(base);
  if (drawing == NULL_TAG) return 0;
  tag_t view = create_top_view(drawing, entries);
  if (view == NULL_TAG) return 0;
  // Without the default spark-gap texts no electrode note is written.
  spark_gap_descr defaults{};
  if (read_config_edm_descr(&defaults)) {
    std::vector<entry_notes> notes;
    for (const placement_entry &e : entries) notes.push_back(notes_of(e, defaults));
    double frame[4];
    fit_view(drawing, view, entries, notes, frame);
    electrode_notes(drawing, view, entries, notes, frame);
  }
  date_plate_and_list(entries);
  return 1;
}

const MY_dialog_item kItems[] = {
    {I(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, list_toggle},
    {I(ACTION_51), UF_STYLER_ACTIVATE_CB, restore_defaults},
};

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  MY_check_apple_ug_ve();
  MY_set_grid_off();
  call_occluded_edge_setup();
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  s_run = placement_run();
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
  dialog.dialog_file = SPARK_PLACEMENT_PLAN_DIALOG;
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
  font_menu_free(&s_run.note_menu);
  font_menu_free(&s_run.list_menu);
  UF_CALL(UF_terminate());
}
