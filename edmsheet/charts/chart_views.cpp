/* The chart's views: an electrode's two small views and notes in its slot,
   the insert views of a sheet with the electrodes' labels, the large body
   view pair with its size dimensions, and the manual note. */
#define UF_CALL_SOURCE chart_source()

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "chart_run.h"
#include "check_sheet_common.h"
#include "check_sheet_views.h"
#include "sheet_builders.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_view.h"

/* The distance of a slot's note lines (the name, size and coordinate
   notes, the spark counts): the five lines stay inside the frame. */
const double kSlotNoteStep = 4.2;

namespace {

const double kSheetWidth = 210, kSheetHeight = 297;
// Where the insert's labels may stand: a row within the frame (at 5 and
// 205) less 2 mm; a column above the slots' band and the insert's depth
// note, below the frame.
const double kLabelLeft = 7, kLabelRight = 203, kLabelColumnLow = 203, kLabelColumnHigh = 287;

/* Every layer but the work layer hidden, the given ones shown. */
void show_only_layers(const int *layers, int count) {
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  for (int layer = 1; layer <= 256; ++layer)
    if (layer != work) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  for (int i = 0; i < count; ++i)
    if (layers[i] >= 1 && layers[i] <= 256 && layers[i] != work) UF_CALL(UF_LAYER_set_status(layers[i], UF_LAYER_ACTIVE_LAYER));
}

int work_layer(void) {
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  return work;
}

/* The preferences as they were, set back when it goes (sheet_prefs_guard),
   with the working sets a builder changes them to. */
struct saved_prefs : sheet_prefs_guard {
  /* The saved drafting preferences with changes, set. */
  template <typename F> void set(F change) const {
    if (!have_prefs) return;
    int m[UF_DRF_NUM_INT_PREFS];
    double r[UF_DRF_NUM_REAL_PREFS];
    std::memcpy(m, mpi, sizeof m);
    std::memcpy(r, mpr, sizeof r);
    change(m, r);
    sheet_set_prefs(m, r);
  }
  /* The saved lettering with the general text's size, spacing, aspect
     (and alignment when not 0), stub gap 0, set. */
  void letter(double size, double cspace, double aspect, int align = 0) const {
    if (!have_lettering) return;
    UF_DRF_lettering_preferences_t l = lettering;
    l.general_text.size = size;
    l.general_text.cspace_factor = cspace;
    l.general_text.aspect_ratio = aspect;
    l.stub_gap = 0;
    if (align) l.align_position = align;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
};

/* One drafting integer set in place. */
void set_mpi(int index, int value) {
  int m[UF_DRF_NUM_INT_PREFS];
  double r[UF_DRF_NUM_REAL_PREFS];
  char a[UF_DRF_SYMBOL_TEXT_BUFSIZE], b[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(m, r, a, b)) != 0) return;
  m[index] = value;
  UF_CALL(UF_DRF_set_preferences(m, r, a, b));
}

/* Lettering alignment in place (middle left 4, middle centre 5). */
void set_alignment(int align) {
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) != 0) return;
  l.align_position = align;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
}

tag_t note(const char *text, const double at[2]) { return check_sheet_note(text, at, 0, 0); }

tag_t note_at(const char *text, double x, double y) {
  const double at[2] = {x, y};
  return note(text, at);
}

/* A one-line label at origin whose leader ends at the model point seen in
   the view, thin. */
tag_t label_to_model_point(const char *text, const double origin[2], tag_t view, const double model[3]) {
  double at[2] = {0, 0};
  UF_CALL(UF_VIEW_map_model_to_drawing(view, model, at));
  char line[256];
  MY_copy_text(line, sizeof line, text);
  char *lines[1] = {line};
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  double place[3] = {origin[0], origin[1], 0}, leader[3] = {at[0], at[1], 0};
  tag_t label = NULL_TAG;
  if (UF_CALL(UF_DRF_create_label(1, lines, place, UF_DRF_leader_attach_screen, &o, leader, &label)) == 0)
    MY_set_line_width(label, 2);
  else
    label = NULL_TAG;
  return label;
}

/* The drawing-display width switch off (the views are drawn thin). */
void widths_off(void) {
  UF_CALL(UF_DRAW_set_border_display(false));
  UF_DISP_drawing_display_t d;
  if (UF_CALL(UF_DISP_ask_drawing_display(&d)) == 0 && d.show_widths == 1) {
    d.show_widths = 0;
    UF_CALL(UF_DISP_set_drawing_display(&d));
  }
}

/* The view's display: the check views' values (the trio edition: hidden
   lines not removed first). */
void apply_display(tag_t drawing, tag_t view, bool trio, UF_DRAW_view_prfs_t *out, bool *have) {
  *have = UF_CALL(UF_DRAW_ask_view_display(view, out)) == 0;
  if (!*have) return;
  MY_adjust_drf_prefs_by_release(out);
  const int edges_first = out->hidden_line_edges_first;
  check_sheet_view_display(out);
  if (trio) out->hidden_line_edges_first = edges_first;
  UF_CALL(UF_DRAW_set_view_display(view, out));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
}

/* The square border of an iso view round the box's centre. */
void iso_square(tag_t view, const double c1[3], const double c2[3], double scale, double rect[4]) {
  double a[2] = {0, 0}, b[2] = {0, 0};
  UF_CALL(UF_VIEW_map_model_to_drawing(view, c1, a));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, c2, b));
  const double cx = (a[0] + b[0]) / 2, cy = (a[1] + b[1]) / 2, d = MY_point_dist(c1, c2);
  const double r = d / 2 * scale + 5 + d / 2;
  rect[0] = cx - r, rect[1] = cy - r, rect[2] = cx + r, rect[3] = cy + r;
}

void widen(double rect[4], double by) { rect[0] -= by, rect[1] -= by, rect[2] += by, rect[3] += by; }

/* The view's border and place: the border as it stands once the box's
   centre is at at; only a border that would then leave the sheet is
   fitted to the sheet instead. */
void place_view(tag_t drawing, tag_t view, double scale, double rect[4], const double lo[3], const double hi[3],
                const double at[2]) {
  const double dx = at[0] - (rect[0] + rect[2]) / 2, dy = at[1] - (rect[1] + rect[3]) / 2;
  const bool leaves = rect[0] + dx <= 0 || rect[1] + dy <= 0 || rect[2] + dx >= kSheetWidth || rect[3] + dy >= kSheetHeight;
  check_sheet_bound_and_place(drawing, view, scale, rect, lo, hi, kSheetWidth, kSheetHeight, leaves ? 1 : 0, at);
}

/* ---- slot views ------------------------------------------------------- */

/* code | first view | second view | caption (elec_view_NN:) | size note axes */
struct dir_entry {
  int dir;
  const char *first, *second;
  int caption;
  int size_axes[3];
};
const dir_entry kDirs[] = {
    {1, "top", "reve_iso", 5, {0, 1, 2}},          {-1, "bottom", "positive_iso", 6, {0, 1, 2}},
    {2, "positive_iso", "reve_f_r", 10, {0, 2, 1}}, {-2, "positive_iso", "reve_f", 9, {0, 2, 1}},
    {3, "positive_iso", "reve_s_r", 8, {1, 2, 0}},  {-3, "positive_iso", "reve_s", 7, {1, 2, 0}},
};

const dir_entry *dir_of(int dir) {
  for (const dir_entry &d : kDirs)
    if (d.dir == dir) return &d;
  return nullptr;
}

/* The library catalogue's slot texts and the three switches of the run
   (chart_read_slot_settings reads them afresh at its start). */
struct slot_texts {
  int state = 0;   // 0 not read, 1 read, -1 missing or refused
  char t[15][FRAME_TEXT_BUFSIZE];
  double shorten = 0, counts = 0, gaps = 0;
};
slot_texts s_slot;

bool read_slot_texts(void) {
  if (s_slot.state) return s_slot.state > 0;
  s_slot.state = -1;
  for (int i = 1; i <= 14; ++i) {
    char key[20];
    std::snprintf(key, sizeof key, "elec_view_%02d:", i);
    if (!read_lang_text(key, s_slot.t[i], CHART_LIBRARY_CATALOGUE)) return false;
  }
  // a refused switch has no default: the slots would drop their notes
  // without a word
  if (!sheet_read_setting("require_elec_note_limit_char:", &s_slot.shorten, CHART_MORE_SETTINGS) ||
      !sheet_read_setting("require_elec_count_note:", &s_slot.counts, CHART_MORE_SETTINGS) ||
      !sheet_read_setting("require_elec_space_note:", &s_slot.gaps, CHART_MORE_SETTINGS))
    return false;
  s_slot.state = 1;
  return true;
}

bool slot_point(int layout, int slot, int item, double at[2]) {
  const char *error = nullptr;
  if (chart_slot_point(layout, slot, item, at, &error)) return true;
  uc1601(error, 1);
  return false;
}

/* Arcs of the layer centred on the side point (3 decimals) stay in the
   views: the erase list leaves them out. */
void keep_side_point_arcs(const double side[3], std::vector<tag_t> *erase) {
  erase->erase(std::remove_if(erase->begin(), erase->end(),
                              [&](tag_t o) {
                                int type = 0, subtype = 0;
                                if (UF_CALL(UF_OBJ_ask_type_and_subtype(o, &type, &subtype)) != 0 || type != UF_circle_type)
                                  return false;
                                UF_CURVE_arc_t arc;
                                if (UF_CURVE_ask_arc_data(o, &arc) != 0) return false;
                                for (int k = 0; k < 3; ++k)
                                  if (MY_round_to_decimals(arc.arc_center[k], 3) != MY_round_to_decimals(side[k], 3))
                                    return false;
                                return true;
                              }),
               erase->end());
}

int layer_of(tag_t object) {
  UF_OBJ_disp_props_t p{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &p)) == 0 ? p.layer : 0;
}

}  // namespace

int chart_read_slot_settings(void) {
  s_slot.state = 0;
  return read_slot_texts() ? 1 : 0;
}

int MY_elec_spark_count_texts(tag_t elec, char rough[64], char middle[64], char finish[64]) {
  rough[0] = middle[0] = finish[0] = '\0';
  if (!read_slot_texts()) return 1;
  const int with_count = s_slot.counts != 0, with_gap = s_slot.gaps != 0;
  if (!with_count && !with_gap) return 1;
  spark_text_set texts{};
  if (!MY_read_elec_spark_text(elec, &texts)) return 0;
  char *outs[3] = {rough, middle, finish};
  const char letters[3] = {'R', 'M', 'F'};
  const int counts[3] = {SPARK_TEXT_ROUGH_NUMBER, SPARK_TEXT_MIDDLE_NUMBER, SPARK_TEXT_FINISH_NUMBER};
  const int gaps[3] = {SPARK_TEXT_ROUGH_SPACE, SPARK_TEXT_MIDDLE_SPACE, SPARK_TEXT_FINISH_SPACE};
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const char *count = texts.text[counts[i]];
    if (!count[0] || std::strcmp(count, "0") == 0) continue;
    chart_count_text(letters[i], count, texts.text[gaps[i]], with_count, with_gap, outs[i], 64);
    any = true;
  }
  if (any) return 1;
  const spark_gap_descr &d = chart_run_state()->spark;
  const char *dc[3] = {d.rough_number, d.middle_number, d.finish_number};
  const char *dg[3] = {d.rough_space, d.middle_space, d.finish_space};
  for (int i = 0; i < 3; ++i)
    if (std::atof(dc[i]) > 0) chart_count_text(letters[i], dc[i], dg[i], with_count, with_gap, outs[i], 64);
  return 1;
}

namespace {

/* The slot's points and the model views of the electrode's burn direction;
   false after a message. */
bool slot_views_ready(int slot, int layout, const elec_list_node &node, double at[CHART_SLOT_ITEMS][2],
                      const dir_entry **d, tag_t models[2]) {
  tag_t top = check_sheet_model_view("top"), bottom = check_sheet_model_view("bottom");
  tag_t iso = check_sheet_model_view("positive_iso");
  if (top == NULL_TAG || bottom == NULL_TAG || iso == NULL_TAG) {
    uc1601(top == NULL_TAG ? "ask top view err!" : bottom == NULL_TAG ? "ask bottom view err!" : "ask iso view err!", 1);
    return false;
  }
  for (int i = 0; i < CHART_SLOT_ITEMS; ++i)
    if (!slot_point(layout, slot, i, at[i])) return false;
  *d = dir_of(node.edm_dir);
  models[1] = *d ? check_sheet_model_view((*d)->second) : NULL_TAG;
  if (models[1] == NULL_TAG) {
    uc1601("ask reve_view err!", 1);
    return false;
  }
  models[0] = check_sheet_model_view((*d)->first);
  return true;
}

/* The slot's two views of the electrode (lo..hi its box), each scaled and
   placed at its point: the plan view (first along Z) by the box's larger
   side, the others as iso views. */
void place_slot_views(tag_t drawing, const tag_t models[2], const std::vector<tag_t> &erase, const double lo[3],
                      const double hi[3], const elec_list_node &node, const double at[CHART_SLOT_ITEMS][2],
                      tag_t views[2]) {
  const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
  const double plan = 24.0 / std::max(std::max(dx, dy), 1e-9), iso_scale = 24.0 * chart_iso_scale(dx, dy, dz) / 50.0;
  const bool plan_first = std::abs(node.edm_dir) == 1;
  const double centre[2] = {kSheetWidth / 2, kSheetHeight / 2};
  const int work = work_layer();
  for (int v = 0; v < 2; ++v) {
    const bool is_plan = v == 0 && plan_first;
    const double scale = is_plan ? plan : iso_scale;
    views[v] = check_sheet_import_view(drawing, models[v], centre, work, erase, nullptr, scale);
    if (views[v] == NULL_TAG) continue;
    UF_DRAW_view_prfs_t display{};
    bool have = false;
    apply_display(drawing, views[v], false, &display, &have);
    double rect[4];
    if (is_plan) {
      check_sheet_mapped_rect(views[v], lo, hi, rect);
      widen(rect, 5);
    } else {
      iso_square(views[v], lo, hi, scale, rect);
    }
    place_view(drawing, views[v], scale, rect, lo, hi, at[v == 0 ? CHART_FIRST_VIEW : CHART_SECOND_VIEW]);
  }
}

/* The first view's notes: its captions, the side point's label, the
   electrode's own note and the mirror mark. */
void first_view_notes(tag_t elec, const elec_list_node &node, const dir_entry *d, tag_t first_view,
                      const double at[CHART_SLOT_ITEMS][2]) {
  note(s_slot.t[1], at[CHART_FIRST_CAPTION]);
  note(s_slot.t[d->caption], at[CHART_DIR_CAPTION]);
  double free_at[2] = {at[CHART_FREE_NOTE][0], at[CHART_FREE_NOTE][1]};
  if (node.use_att_side_pt) {
    note(s_slot.t[4], at[CHART_SIDE_CAPTION]);
    if (first_view != NULL_TAG) label_to_model_point(s_slot.t[3], at[CHART_SIDE_LABEL], first_view, node.att_side_pt);
    free_at[0] += 22;
  }
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  if (read_obj_string_att(elec, "ELEC_NOTE", text)) {
    char cut[FRAME_ATTR_TEXT_BUFSIZE];
    chart_shorten_note(text, s_slot.shorten != 0, cut, sizeof cut);
    set_alignment(4);
    note(cut, free_at);
    set_alignment(5);
  }
  int mirror = 0;
  if (read_obj_int_att(elec, "IS_MIRROR_ELEC", &mirror) && mirror == 1) note("镜像电极", at[CHART_MIRROR_NOTE]);
}

/* The second view's caption, the electrode's name and its size along the
   direction's axes (along its own axes, its burn axis last, for an
   electrode along a turned frame: its box along the absolute axes is taken
   round it). */
void second_view_notes(tag_t elec, const elec_list_node &node, const dir_entry *d,
                       const double at[CHART_SLOT_ITEMS][2]) {
  note(s_slot.t[2], at[CHART_SECOND_CAPTION]);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  std::string line;
  if (MY_read_object_name(elec, name) > 0 && name[0])
    line = std::string(s_slot.t[12]) + name;
  else
    line = s_slot.t[13];
  note(line.c_str(), at[CHART_NAME_NOTE]);
  char n[3][64];
  const bool own = node.along_own_frame != 0;
  const double *lo = own ? node.own_box_min : node.elec_box_min, *hi = own ? node.own_box_max : node.elec_box_max;
  for (int k = 0; k < 3; ++k) {
    const int axis = own ? k : d->size_axes[k];
    MY_format_decimals_trim(hi[axis] - lo[axis], 2, n[k]);
  }
  line = std::string(s_slot.t[14]) + n[0] + "x" + n[1] + "x" + n[2];
  note(line.c_str(), at[CHART_SIZE_NOTE]);
}

/* The EDM point's coordinates (in the work frame with use_wcs), the burn
   axis left out where the electrode's box gives no site along it; the
   height the count notes start at (the X line's). */
double coordinate_notes(tag_t elec, const elec_list_node &node, int use_wcs, const double at[CHART_SLOT_ITEMS][2]) {
  double p[3];
  std::memcpy(p, node.use_att_side_pt ? node.att_side_pt : node.elec_point, sizeof p);
  if (use_wcs) {
    const math_csys_record &w = chart_run_state()->wcs;
    double q[3];
    if (MY_map_point_abs_to_csys(w.origin, w.matrix, p, q)) std::memcpy(p, q, sizeof p);
  }
  tag_t tilt[GEOM_TILT_FACE_MAX];
  int tilt_count = 0;
  // An electrode along its own turned frame has its EDM point on its base's
  // EDM face: its coordinate along the burn axis is known.
  const bool leave_burn_axis = node.body_box_unset && !node.use_att_side_pt && !node.along_own_frame &&
                               !MY_get_tilt_elec_edm_face(elec, tilt, &tilt_count);
  const int burn_axis = std::abs(node.edm_dir) == 3 ? 0 : std::abs(node.edm_dir) == 2 ? 1 : 2;
  double y = at[CHART_COORD_NOTE][1];
  double count_y = at[CHART_SIZE_NOTE][1];
  bool first_coord = true;
  set_alignment(4);
  for (int k = 0; k < 3; ++k) {
    if (leave_burn_axis && k == burn_axis) continue;
    char v[64];
    MY_format_decimals(p[k], 2, v);
    const std::string t = std::string(k == 0 ? "X:" : k == 1 ? "Y:" : "Z:") + v;
    note_at(t.c_str(), at[CHART_COORD_NOTE][0], y);
    if (first_coord && k == 0) count_y = y;
    first_coord = false;
    y -= kSlotNoteStep;
  }
  return count_y;
}

/* The rough, middle and finish count notes from count_y down. */
bool count_notes(tag_t elec, const saved_prefs &saved, double x, double count_y) {
  char rough[64], middle[64], finish[64];
  if (!MY_elec_spark_count_texts(elec, rough, middle, finish)) return false;
  saved.letter(3.15, 0.1, 0.5, 4);
  if (rough[0]) note_at(rough, x, count_y);
  if (middle[0]) note_at(middle, x, count_y - kSlotNoteStep);
  if (finish[0]) note_at(finish, x, count_y - (middle[0] ? 2 : 1) * kSlotNoteStep);
  return true;
}

}  // namespace

int MY_elec_view(tag_t elec, tag_t drawing, int slot, int layout, int use_wcs, elec_list_node node) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null tag, err!  ( MY_elec_view )", 1);
    return 0;
  }
  if (!read_slot_texts()) return 0;
  double at[CHART_SLOT_ITEMS][2];
  const dir_entry *d = nullptr;
  tag_t models[2] = {NULL_TAG, NULL_TAG};
  if (!slot_views_ready(slot, layout, node, at, &d, models)) return 0;
  double lo[3], hi[3];
  if (!MY_solid_box_edge(elec, lo, hi)) std::memcpy(lo, node.elec_box_min, sizeof lo), std::memcpy(hi, node.elec_box_max, sizeof hi);
  const int layer = layer_of(elec);
  show_only_layers(&layer, 1);
  std::vector<tag_t> erase;
  if (!check_sheet_erase_list(layer, elec, NULL_TAG, &erase)) {
    uc1601(s_slot.t[11], 1);
    return 0;
  }
  if (node.use_att_side_pt) keep_side_point_arcs(node.att_side_pt, &erase);
  widths_off();
  saved_prefs saved;
  // The working preferences first: they carry the general text's size too,
  // which the lettering then sets.
  saved.set([](int *m, double *) { m[1] = 2, m[16] = 1; });
  saved.letter(3.0, 0.1, 0.6);
  tag_t views[2] = {NULL_TAG, NULL_TAG};
  place_slot_views(drawing, models, erase, lo, hi, node, at, views);
  first_view_notes(elec, node, d, views[0], at);
  second_view_notes(elec, node, d, at);
  const double count_y = coordinate_notes(elec, node, use_wcs, at);
  // A slot without its counts is no finished slot (the read said why).
  return count_notes(elec, saved, at[CHART_COUNT_NOTE][0], count_y) ? 1 : 0;
}

/* ---- insert views ----------------------------------------------------- */

int elec_name_site_sor(elec_list_node **slots) {
  int n = 0;
  while (n < CHART_SLOT_MAX && slots[n]) ++n;
  std::stable_sort(slots, slots + n, [](const elec_list_node *a, const elec_list_node *b) {
    return a->elec_box_min[0] < b->elec_box_min[0];
  });
  return 1;
}

namespace {

struct mr_texts {
  bool read = false;
  char t[5][FRAME_TEXT_BUFSIZE];
};
mr_texts s_mr;

bool read_mr_texts(void) {
  if (s_mr.read) return true;
  for (int i = 1; i <= 4; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "import_mr_vie_%02d:", i);
    if (!read_lang_text(key, s_mr.t[i], CHART_CATALOGUE)) return false;
  }
  s_mr.read = true;
  return true;
}

/* The objects to erase from the insert views: those of the electrodes'
   layers but the sheet's own electrodes. */
bool insert_view_erase_list(elec_list_node *const *elecs, int n, std::vector<tag_t> *erase) {
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    const int layer = elecs[i]->layer_info[0];
    if (layer == previous) continue;
    previous = layer;
    std::vector<tag_t> found;
    if (!check_sheet_erase_list(layer, NULL_TAG, NULL_TAG, &found)) return false;
    for (tag_t o : found) {
      bool own = false;
      for (int j = 0; j < n && !own; ++j) own = elecs[j]->elec_tag == o;
      UF_OBJ_disp_props_t p{};
      if (own || UF_OBJ_ask_display_properties(o, &p) != 0 || p.blank_status == UF_OBJ_BLANKED) continue;
      try {
        erase->push_back(o);
      } catch (const std::bad_alloc &) {
        return false;
      }
    }
  }
  return true;
}

/* A view imported at its reference point (box centre), scaled and listed
   for the update after the run. */
tag_t place_insert_view(tag_t drawing, tag_t model, const std::vector<tag_t> &erase, double scale, const double at[2],
                        bool trio, const double lo[3], const double hi[3]) {
  const double centre[2] = {kSheetWidth / 2, kSheetHeight / 2};
  tag_t view = check_sheet_import_view(drawing, model, centre, work_layer(), erase, nullptr, scale);
  if (view == NULL_TAG) return NULL_TAG;
  UF_DRAW_view_prfs_t display{};
  bool have = false;
  apply_display(drawing, view, trio, &display, &have);
  double rect[4];
  check_sheet_mapped_rect(view, lo, hi, rect);
  widen(rect, 5);
  check_sheet_bound_and_place(drawing, view, scale, rect, lo, hi, kSheetWidth, kSheetHeight, 0, at);
  sheet_list_view_for_refresh(chart_run_state()->ctx, view);
  return view;
}

/* The electrodes' labels of the insert's top view, each with its name and
   its leader on the electrode's EDM point, stacked along the band's side
   of the view in the order of their electrodes (chart_place_labels). The
   labels' lettering and stub are those set for the insert views. */
void label_electrodes(tag_t top_view, elec_list_node *const *slots, int n, chart_label_band band) {
  std::vector<chart_label_place> places;
  std::vector<std::string> names;
  std::vector<int> which;
  UF_DRF_lettering_preferences_t l;
  const bool lettering = UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0;
  const double size = lettering ? l.general_text.size : 2.8, aspect = lettering ? l.general_text.aspect_ratio : 0.7,
               cspace = lettering ? l.general_text.cspace_factor : 0.1;
  band.gap = lettering ? l.leader_text_gap : 1.0;
  int m[UF_DRF_NUM_INT_PREFS];
  double r[UF_DRF_NUM_REAL_PREFS];
  char a[UF_DRF_SYMBOL_TEXT_BUFSIZE], b[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  band.stub = UF_CALL(UF_DRF_ask_preferences(m, r, a, b)) == 0 ? r[UF_DRF_MPR_LABEL_DOGLEG_LENGTH] : 20.0;
  for (int i = 0; i < n; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(slots[i]->elec_tag, name) <= 0 || !name[0]) continue;
    chart_label_place p{};
    // A character as wide as its height times the aspect, spaced apart:
    // the widest the lettering draws a name.
    const double chars = static_cast<double>(std::strlen(name));
    p.width = chars * size * aspect + (chars - 1) * cspace * size;
    UF_CALL(UF_VIEW_map_model_to_drawing(top_view, slots[i]->elec_point, p.target));
    places.push_back(p);
    names.emplace_back(name);
    which.push_back(i);
  }
  chart_place_labels(&band, places.data(), static_cast<int>(places.size()));
  for (size_t k = 0; k < places.size(); ++k) {
    set_mpi(UF_DRF_MPI_LABEL_LEADER_SIDE, places[k].side);
    label_to_model_point(names[k].c_str(), places[k].origin, top_view, slots[which[k]]->elec_point);
  }
}

/* The views to bring up to date after the run are listed whole or the run
   stops: a view left off the list would keep the quick box's picture. */
bool listed_views_have_room(const chart_run *run) {
  if (!run->ctx->quick_box_wanted || run->ctx->view_count + 3 <= CHART_LISTED_VIEW_MAX) return true;
  char text[160];
  std::snprintf(text, sizeof text, "要更新的模仁视图超过了 %d 个, 请分开出图!", CHART_LISTED_VIEW_MAX);
  uc1601(text, 1);
  return false;
}

}  // namespace

int chart_import_mr_view(tag_t drawing, tag_t *top_view, tag_t *side_view, elec_list_node **slots, double view_min[3],
                         double view_max[3], int layout) {
  chart_run *run = chart_run_state();
  *top_view = *side_view = NULL_TAG;
  if (!read_mr_texts()) return 0;
  if (drawing == NULL_TAG) {
    uc1601("draw_tag is unll,err!", 1);
    return 0;
  }
  tag_t top_model = check_sheet_model_view("top"), iso_model = check_sheet_model_view("positive_iso");
  if (top_model == NULL_TAG || iso_model == NULL_TAG) {
    uc1601(top_model == NULL_TAG ? s_mr.t[1] : s_mr.t[2], 1);
    return 0;
  }
  if (layout != 5 && layout != 10) {
    uc1601(s_mr.t[3], 1);
    return 0;
  }
  if (!listed_views_have_room(run)) return 0;
  std::memcpy(view_min, run->mr_min, 3 * sizeof(double));
  std::memcpy(view_max, run->mr_max, 3 * sizeof(double));
  int layers[SHEET_LAYER_LIST_MAX + CHART_SLOT_MAX], nl = 0;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && run->mr_layers[i]; ++i) layers[nl++] = run->mr_layers[i];
  int n = 0;
  while (n < CHART_SLOT_MAX && slots[n]) ++n;
  std::vector<tag_t> erase;
  if (run->show_elecs) {
    if (n >= 2) elec_name_site_sor(slots);
    for (int i = 0; i < n && i < (layout == 5 ? 10 : 15); ++i) {
      layers[nl++] = slots[i]->layer_info[0];
      for (int k = 0; k < 3; ++k) {
        view_min[k] = std::min(view_min[k], slots[i]->elec_box_min[k]);
        view_max[k] = std::max(view_max[k], slots[i]->elec_box_max[k]);
      }
    }
    if (!insert_view_erase_list(slots, n, &erase)) {
      uc1601(s_mr.t[4], 1);
      return 0;
    }
  }
  show_only_layers(layers, nl);
  const double dx = view_max[0] - view_min[0], dy = view_max[1] - view_min[1], dz = view_max[2] - view_min[2];
  widths_off();
  saved_prefs saved;
  saved.set([](int *m, double *r) {
    m[1] = 1, m[16] = 1, r[5] = 2.8, r[27] = 20.0;
    if (r[28] < 0.01) r[28] = 1.2;
  });
  saved.letter(2.8, 0.1, 0.7);   // after the preferences, which hold the general size too
  const bool trio = run->edition->trio_view_display != 0;
  const double iso_scale = chart_iso_scale(dx, dy, dz);
  if (layout == 5) {
    double scale, top_at[2], side_at[2], iso_at[2];
    chart_insert_views_5(dx, dy, dz, &scale, top_at, side_at, iso_at);
    *top_view = place_insert_view(drawing, top_model, erase, scale, top_at, trio, view_min, view_max);
    if (*top_view == NULL_TAG) return 1;
    const double centre[2] = {kSheetWidth / 2, kSheetHeight / 2};
    *side_view = check_sheet_projected_view(drawing, *top_view, UF_DRAW_project_right, centre, work_layer(), erase,
                                            nullptr);
    if (*side_view != NULL_TAG) {
      UF_DRAW_view_prfs_t display{};
      bool have = false;
      apply_display(drawing, *side_view, trio, &display, &have);
      double rect[4];
      check_sheet_mapped_rect(*side_view, view_min, view_max, rect);
      widen(rect, 5);
      check_sheet_bound_and_place(drawing, *side_view, scale, rect, view_min, view_max, kSheetWidth, kSheetHeight, 0,
                                  side_at);
      sheet_list_view_for_refresh(run->ctx, *side_view);
    }
    place_insert_view(drawing, iso_model, erase, iso_scale, iso_at, trio, view_min, view_max);
    if (run->show_elecs) {
      // The labels' row 15 mm above the view, beyond its top ordinates.
      double rect[4];
      check_sheet_mapped_rect(*top_view, view_min, view_max, rect);
      label_electrodes(*top_view, slots, n, {1, rect[3] + 15, kLabelLeft, kLabelRight, 0, 0, 0});
    }
    return 1;
  }
  // Layout 10: the top view and the iso view, or the labels beside it.
  const double top_scale = 56.0 / std::max(std::max(dx, dy), 1e-9);
  const double top_at[2] = {run->show_elecs ? 78.0 : 53.0, 232.0}, iso_at[2] = {118.0, 232.0};
  *top_view = place_insert_view(drawing, top_model, erase, top_scale, top_at, trio, view_min, view_max);
  if (*top_view == NULL_TAG) return 1;
  if (!run->show_elecs) {
    place_insert_view(drawing, iso_model, erase, iso_scale, iso_at, trio, view_min, view_max);
    return 1;
  }
  // The labels in a column on the view's right, which no ordinate takes,
  // between the slots' band and the frame.
  double rect[4];
  check_sheet_mapped_rect(*top_view, view_min, view_max, rect);
  label_electrodes(*top_view, slots, n, {0, rect[2] + 6, kLabelColumnLow, kLabelColumnHigh, 0, 0, 8.0});
  return 1;
}

/* ---- the body view pair ----------------------------------------------- */

namespace {

/* The pair's caption at (9.5, 273) would be centred there and begin off
   the sheet: it starts at x 7, inside the border, and stands above the
   pair's upper size dimensions (11 mm above the higher view, their texts
   some 4 mm high) when those reach its row. The stub gap stays 0. */
void pair_caption(const char *text, tag_t first, tag_t second, const double lo[3], const double hi[3]) {
  double top = -1e300, rect[4];
  for (tag_t view : {first, second}) {
    if (view == NULL_TAG) continue;
    check_sheet_mapped_rect(view, lo, hi, rect);
    top = std::max(top, rect[3]);
  }
  const double half_height = 2.5, clear = 11 + 4 + 1;
  const double y = std::max(273.0, top + clear + half_height);
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) != 0) return;
  UF_DRF_lettering_preferences_t kept = l;
  kept.stub_gap = 0;
  l.stub_gap = 0;
  l.align_position = 4;   // the middle of its left side
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
  note_at(text, 7.0, y);
  UF_CALL(UF_DRF_set_lettering_preferences(&kept));
}

}  // namespace

int chart_elec_body_view_and_di(tag_t elec, elec_list_node *node) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null", 1);
    return 0;
  }
  char texts[4][FRAME_TEXT_BUFSIZE];
  for (int i = 1; i <= 3; ++i) {
    char key[40];
    std::snprintf(key, sizeof key, "elec_body_view_and_di_%02d:", i);
    if (!read_lang_text(key, texts[i], CHART_CATALOGUE)) return 0;
  }
  const int layer = layer_of(elec);
  show_only_layers(&layer, 1);
  std::vector<tag_t> erase;
  if (!check_sheet_erase_list(layer, elec, NULL_TAG, &erase)) {
    uc1601(texts[1], 1);
    return 0;
  }
  const double *lo = node->elec_box_min, *hi = node->elec_box_max;
  chart_body_pair pair;
  if (!chart_body_pair_layout(node->edm_dir, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], &pair)) {
    uc1601("analy elec body dir err", 1);
    uc1601(texts[2], 1);
    return 0;
  }
  tag_t model = check_sheet_model_view(pair.model_view);
  if (model == NULL_TAG) {
    uc1601(texts[2], 1);
    return 0;
  }
  widths_off();
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  const double centre[2] = {kSheetWidth / 2, kSheetHeight / 2};
  tag_t first = check_sheet_import_view(drawing, model, centre, work_layer(), erase, nullptr, pair.scale);
  if (first == NULL_TAG) {
    uc1601(texts[2], 1);
    return 0;
  }
  UF_DRAW_view_prfs_t display{};
  bool have = false;
  apply_display(drawing, first, false, &display, &have);
  double rect[4];
  check_sheet_mapped_rect(first, lo, hi, rect);
  widen(rect, 5);
  place_view(drawing, first, pair.scale, rect, lo, hi, pair.first);
  const int projection = pair.stacked ? UF_DRAW_project_below : UF_DRAW_project_right;
  tag_t second = check_sheet_projected_view(drawing, first, projection, centre, work_layer(), erase,
                                            have ? &display : nullptr);
  if (second != NULL_TAG) {
    check_sheet_mapped_rect(second, lo, hi, rect);
    widen(rect, 5);
    check_sheet_bound_and_place(drawing, second, pair.scale, rect, lo, hi, kSheetWidth, kSheetHeight, 0, pair.second);
  }
  pair_caption(texts[3], first, second, lo, hi);
  if (second == NULL_TAG) return 0;
  return create_elec_size_dims(drawing, first, second, node->edm_dir, pair.stacked ? 3 : 2, lo, hi, *node);
}

/* ---- size dimensions -------------------------------------------------- */

namespace {

typedef int (*edge_analysis)(const tag_t *, int, const double *, const double *, view_edge_extremes *);

const int kLow1[4] = {8, 10, 12, 14}, kHigh1[4] = {9, 11, 13, 15}, kLow2[4] = {0, 2, 4, 6}, kHigh2[4] = {1, 3, 5, 7};

/* The anchor of one side: the first edge of the slots at its end by the
   deciding model axis (smaller or larger), a diagonal edge (d) at the
   dimensioned extreme; an auxiliary point when the side has no edge. */
UF_DRF_object_t side_anchor(tag_t view, const view_edge_extremes &set, const int slots[4], int decide_axis,
                            bool decide_larger, int dim_axis, bool high, const double fallback[3]) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  for (int i = 0; i < 4; ++i) {
    tag_t edge = set.edge[slots[i]];
    if (edge == NULL_TAG) continue;
    double p1[3], p2[3];
    int count = 0;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &count)) != 0) continue;
    const int axis = i == 3 ? dim_axis : decide_axis;
    const bool larger = i == 3 ? high : decide_larger;
    const double a = MY_round_to_decimals(p1[axis], 3), b = MY_round_to_decimals(p2[axis], 3);
    const bool first = a != b && (larger ? a > b : a < b);
    o.object_tag = edge;
    o.object_assoc_modifier = first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
    return o;
  }
  o.object_tag = sheet_construction_point(fallback, 0);
  o.object_assoc_modifier = UF_DRF_first_end_point;
  return o;
}

double text_width(double value) {
  char t[64];
  MY_format_decimals_trim(value, 2, t);
  return 2.5 * std::strlen(t);
}

}  // namespace

int create_elec_size_dims(tag_t drawing, tag_t main_view, tag_t side_view, int dir, int projection,
                          const double box_min[3], const double box_max[3], elec_data record) {
  (void)drawing;   // auxiliary points reopen the current drawing, which is this one
  const int a = std::abs(dir);
  if (a < 1 || a > 3) return 0;
  saved_prefs saved;
  saved.set([](int *m, double *r) {
    m[3] = 2, m[7] = 1, m[9] = 3, m[16] = 1, m[30] = 5, m[90] = 1;
    r[32] = 2.8, r[33] = 0.75, r[34] = 0.3;
    if (r[5] < 0.01) r[5] = 3.175;
    if (r[28] < 0.01) r[28] = 1.2;
  });
  // burn axis | main horizontal, vertical | main analysis | side other axis by projection
  const int burn = a == 1 ? 2 : a == 2 ? 1 : 0;
  const int h_axis = a == 3 ? 1 : 0, v_axis = a == 1 ? 1 : 2;
  const edge_analysis main_an = a == 1 ? analy_elec_top : a == 2 ? analy_elec_front : analy_elec_right;
  // The side analysis by code and projection, and whether the burn axis is
  // its second axis (top: X, Y; front: X, Z; right: Y, Z).
  edge_analysis side_an;
  int side_second;
  if (a == 1)
    side_an = projection == 3 ? analy_elec_front : analy_elec_right, side_second = 1;
  else if (a == 2)
    side_an = projection == 3 ? analy_elec_top : analy_elec_right, side_second = projection == 3;
  else
    side_an = projection == 3 ? analy_elec_top : analy_elec_front, side_second = 0;
  const int other = projection == 3 ? h_axis : v_axis;
  // deciding axis and side for horizontal / vertical dimensions by code
  auto decide = [&](bool horizontal, int *axis, bool *larger) {
    if (horizontal) {
      *axis = a == 1 ? 1 : 2;
      *larger = dir != 1;
    } else {
      *axis = a == 3 ? 1 : 0;
      *larger = dir == 2 || dir == 3;
    }
  };
  tag_t solid = record.elec_tag;
  auto one_dim = [&](tag_t view, edge_analysis an, bool second_axis, int dim_axis, bool horizontal,
                     const double lo[3], const double hi[3], int number) {
    view_edge_extremes set{};
    if (!an(&solid, 1, lo, hi, &set)) return false;
    double mid[3], plo[3], phi[3];
    for (int k = 0; k < 3; ++k) mid[k] = (lo[k] + hi[k]) / 2;
    std::memcpy(plo, mid, sizeof plo), std::memcpy(phi, mid, sizeof phi);
    plo[dim_axis] = lo[dim_axis], phi[dim_axis] = hi[dim_axis];
    if (number == 1 || number == 4) {
      if (a == 1) plo[2] = phi[2] = lo[2];
    }
    int axis = 0;
    bool larger = false;
    decide(horizontal, &axis, &larger);
    UF_DRF_object_t o1 = side_anchor(view, set, second_axis ? kLow2 : kLow1, axis, larger, dim_axis, false, plo);
    UF_DRF_object_t o2 = side_anchor(view, set, second_axis ? kHigh2 : kHigh1, axis, larger, dim_axis, true, phi);
    // The view's reference point is where the electrode box's centre
    // stands on the sheet (the views are placed by it).
    double rect[4], scale = 1;
    check_sheet_mapped_rect(view, box_min, box_max, rect);
    const double ref[2] = {(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2};
    UF_CALL(UF_DRAW_ask_view_scale(view, &scale));
    const double value = hi[dim_axis] - lo[dim_axis], size = value * scale, w = text_width(value);
    const bool fits = w <= size;
    const double *eb = box_min, *et = box_max;
    const double Eh = (et[h_axis] - eb[h_axis]) * scale, Ev = (et[v_axis] - eb[v_axis]) * scale;
    const double Eb = (et[burn] - eb[burn]) * scale, Eo = (et[other] - eb[other]) * scale;
    double at[3] = {ref[0], ref[1], 0};
    double body_mid[2] = {ref[0], ref[1]};
    if (number >= 4) {
      double m1[2] = {0, 0}, m2[2] = {0, 0};
      UF_CALL(UF_VIEW_map_model_to_drawing(main_view, record.elec_body_min, m1));
      UF_CALL(UF_VIEW_map_model_to_drawing(main_view, record.elec_body_max, m2));
      body_mid[0] = (m1[0] + m2[0]) / 2, body_mid[1] = (m1[1] + m2[1]) / 2;
    }
    switch (number) {
      case 1: at[1] = ref[1] + Ev / 2 + 11; if (!fits) at[0] = ref[0] - size / 2 - w / 2 - 3; break;
      case 2: at[0] = ref[0] - Eh / 2 - 11; if (!fits) at[1] = ref[1] - size / 2 - w / 2 - 3; break;
      case 3:
        if (projection == 3) { at[0] = ref[0] - Eo / 2 - 11; if (!fits) at[1] = ref[1] - size / 2 - w / 2 - 3; }
        else { at[1] = ref[1] + Eo / 2 + 11; if (!fits) at[0] = ref[0] + size / 2 + w / 2 + 3; }
        break;
      case 4: at[0] = body_mid[0]; at[1] = ref[1] + Ev / 2 + 5.5; if (!fits) at[0] = ref[0] - Eh / 2 - w / 2 - 3; break;
      case 5:
        at[0] = ref[0] - Eh / 2 - 5.5; at[1] = body_mid[1];
        if (!fits) { at[1] = ref[1] - Ev / 2 - w / 2 - 3; if (projection == 3) at[0] = ref[0] + Eh / 2 + 5.5; }
        break;
      default:
        if (projection == 3) { at[0] = ref[0] - Eo / 2 - 5.5; at[1] = ref[1] + Eb / 2 - size / 2; if (!fits) at[1] = ref[1] - Eb / 2 - w / 2 - 3; }
        else { at[1] = ref[1] + Eo / 2 + 5.5; at[0] = ref[0] - (Eb / 2 - size / 2); if (!fits) at[0] = ref[0] + Eb / 2 + w / 2 + 3; }
        break;
    }
    UF_DRF_text_t text{};
    tag_t dim = NULL_TAG;
    if (horizontal)
      UF_CALL(UF_DRF_create_horizontal_dim(&o1, &o2, &text, at, &dim));
    else
      UF_CALL(UF_DRF_create_vertical_dim(&o1, &o2, &text, at, &dim));
    return true;
  };
  const bool side_horizontal = projection == 2;
  if (!one_dim(main_view, main_an, false, h_axis, true, box_min, box_max, 1) ||
      !one_dim(main_view, main_an, true, v_axis, false, box_min, box_max, 2) ||
      !one_dim(side_view, side_an, side_second != 0, burn, side_horizontal, box_min, box_max, 3))
    return 0;
  if (record.body_box_unset) return 1;
  if (!one_dim(main_view, main_an, false, h_axis, true, record.elec_body_min, record.elec_body_max, 4) ||
      !one_dim(main_view, main_an, true, v_axis, false, record.elec_body_min, record.elec_body_max, 5) ||
      !one_dim(side_view, side_an, side_second != 0, burn, side_horizontal, record.elec_body_min, record.elec_body_max, 6))
    return 0;
  return 1;
}

/* ---- the manual note -------------------------------------------------- */

void manual_not(tag_t top_view) {
  chart_run *run = chart_run_state();
  chart_manual_note &m = run->manual;
  if (m.given_up) return;
  char t[10][FRAME_TEXT_BUFSIZE];
  for (int i = 1; i <= 9; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "manual_not_%02d:", i);
    if (!read_lang_text(key, t[i], CHART_CATALOGUE)) return;
  }
  saved_prefs saved;
  saved.set([](int *mi, double *r) {
    mi[3] = 2, mi[9] = 2, mi[30] = 5, mi[90] = 1;
    r[32] = 3.175, r[33] = 1.0, r[34] = 1.0, r[44] = 4.0;
    if (r[5] < 0.01) r[5] = 3.175;
    if (r[28] < 0.01) r[28] = 1.2;
  });
  if (!m.text[0]) MY_copy_text(m.text, sizeof m.text, run->state.manual_text);
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  auto make_label = [&]() {
    double mapped[2] = {0, 0};
    UF_CALL(UF_VIEW_map_model_to_drawing(top_view, m.model_point, mapped));
    set_mpi(1, mapped[0] > m.sheet_point[0] ? 2 : 1);
    return label_to_model_point(m.text, m.sheet_point, top_view, m.model_point);
  };
  if (m.asking) {
    int layers[SHEET_LAYER_LIST_MAX], n = 0;
    for (int i = 0; i < SHEET_LAYER_LIST_MAX && run->mr_layers[i]; ++i) layers[n++] = run->mr_layers[i];
    show_only_layers(layers, n);
    for (;;) {
      sheet_show_mr_hide_quick_box();
      UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
      int mode = 14;
      if (uc1616(t[2], &mode, 0, m.model_point) != UF_UI_POINT_GIVEN) {
        const int yes = MY_ask_yes_back_no(t[3]) == 1;
        if (yes) {
          m.given_up = 1;
          if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
          break;
        }
        continue;
      }
      if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
      mode = 1;
      if (uc1616(t[4], &mode, 0, m.sheet_point) != UF_UI_POINT_GIVEN) {
        if (MY_ask_yes_back_no(t[5]) == 1) {
          m.given_up = 1;
          break;
        }
        continue;
      }
      if (run->state.manual_z) {
        double z = m.model_point[2];
        if (run->state.use_wcs) {
          double q[3];
          if (!MY_map_point_abs_to_csys(run->wcs.origin, run->wcs.matrix, m.model_point, q)) break;
          z = q[2];
        }
        char number[64];
        MY_format_decimals_trim(z, 3, number);
        std::string text = std::string(run->state.manual_text) + number;
        MY_copy_text(m.text, sizeof m.text, text.c_str());
      }
      m.asking = 0;
      tag_t label = make_label();
      const std::string question = std::string(t[6]) + "\n" + t[7];
      if (MY_ask_yes_back_no(question.c_str()) == 1) break;
      if (label != NULL_TAG) UF_CALL(UF_OBJ_delete_object(label));
      m.asking = 1;
    }
  } else {
    make_label();
  }
  sheet_show_quick_box_hide_mr();
}
