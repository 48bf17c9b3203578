/* The labels of a sheet's insert view: the chamfer label of each electrode
   (beside the electrode, or outside the view out from its nearest edge) and its
   ID symbol with the sequence number; the EDM coordinate labels and the
   mirror-electrode labels set in two columns beside the view; and the
   numbered labels of the electrodes' inspection points. Settings come from
   config_edm_sheet.def and texts from burn_sheet_composer.txt, read at the
   first call of a load; every builder gives the drafting preferences back
   as it found them. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_notes.h"
#include "sheet_notes_internal.h"
#include "sheet_context.h"
#include "sheet_place.h"
#include "sheet_steps.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_view.h"

using namespace sheet_note_prefs;

namespace {

const int kNoColour = -1;

int note_colour(int sheet_note_colours::*which) {
  const sheet_context &s = *sheet_ctx();
  return s.use_note_color ? s.colours.*which : kNoColour;
}

/* A number of config_edm_sheet.def; false after the reader's message. */
bool sheet_key(const char *key, double *value) {
  return sheet_read_setting(key, value, sheet_settings_file()) == 1;
}

/* The arrowheads of an arrow kind 1 to 4 (others leave them). */
void set_arrow_kind(int mpi[], int kind) {
  // kind  first  second
  static const int kArrows[5][2] = {{0, 0}, {1, 2}, {1, 1}, {4, 2}, {4, 1}};
  if (kind < 1 || kind > 4) return;
  mpi[UF_DRF_MPI_FIRST_ARROW] = kArrows[kind][0];
  mpi[UF_DRF_MPI_SECOND_ARROW] = kArrows[kind][1];
}

/* Working preferences: the saved ones with the listed changes and the
   arrow kind (0: none). */
void set_label_prefs(const SavedPrefs &saved, std::vector<IntPref> ints, const std::vector<RealPref> &reals,
                     int arrow_kind) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  set_arrow_kind(mpi, arrow_kind);
  ints.push_back({29, mpi[UF_DRF_MPI_FIRST_ARROW]});
  ints.push_back({39, mpi[UF_DRF_MPI_SECOND_ARROW]});
  set_working_prefs(saved, ints.data(), static_cast<int>(ints.size()), reals.data(), static_cast<int>(reals.size()));
}

struct Box2 {
  double x0, y0, x1, y1;
  double cx() const { return (x0 + x1) / 2; }
  double cy() const { return (y0 + y1) / 2; }
};

/* The drawing box of two model corners seen through the view. */
/* The drawing rectangle of a box given in box coordinates: the sheet
   frame's when the run boxes in a turned frame (its corners are taken to
   the model through the frame first), else the model's. */
bool drawing_box(tag_t view, const double a[3], const double b[3], Box2 *box) {
  double p[2], q[2], ma[3], mb[3];
  sheet_box_model_point(a, ma);
  sheet_box_model_point(b, mb);
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, ma, p)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, mb, q)) != 0)
    return false;
  *box = {std::min(p[0], q[0]), std::min(p[1], q[1]), std::max(p[0], q[0]), std::max(p[1], q[1])};
  return true;
}

/* An electrode's box on the drawing, from its box in the sheet frame. */
bool elec_drawing_box(tag_t view, const elec_edm_record *e, Box2 *box) {
  double lo[3], hi[3];
  sheet_box_of_elec(e, lo, hi);
  return drawing_box(view, lo, hi, box);
}

/* The middle of an edge with two vertices; false for any other edge. */
bool edge_middle(tag_t edge, double middle[3]) {
  if (edge == NULL_TAG) return false;
  double a[3], b[3];
  int count = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &count)) != 0 || count != 2) return false;
  for (int i = 0; i < 3; ++i) middle[i] = (a[i] + b[i]) / 2;
  return true;
}

/* A label of the given lines; its leader ends at the object seen through
   the view at the model point `at` (object null: at the model point), or,
   without a view, at the sheet point `at`. Null when not made. */
tag_t make_label(const std::vector<std::string> &lines, double x, double y, int attach, tag_t object, tag_t view,
                 const double at[3]) {
  std::vector<std::vector<char>> buffers;
  std::vector<char *> texts;
  for (const std::string &l : lines) buffers.emplace_back(l.c_str(), l.c_str() + l.size() + 1);
  for (auto &b : buffers) texts.push_back(b.data());
  UF_DRF_object_t record;
  UF_DRF_init_object_structure(&record);
  record.object_tag = object;
  record.object_view_tag = view;
  double origin[3] = {x, y, 0}, leader[3] = {at[0], at[1], at[2]};
  tag_t label = NULL_TAG;
  if (UF_CALL(UF_DRF_create_label(static_cast<int>(texts.size()), texts.data(), origin, attach, &record, leader,
                                  &label)) != 0)
    return NULL_TAG;
  return label;
}

/* ---- Chamfer labels and ID symbols ---------------------------------------- */

struct ChamferSettings {
  bool text_read;
  char text[FRAME_TEXT_BUFSIZE];
  double width, add_seq, size, arrow, dist;
  bool have_width, have_add_seq, have_size, have_arrow, have_dist;
};
ChamferSettings s_chamfer = {};

/* The settings a builder needs, read until each was found once. */
bool read_chamfer(bool width, bool dist) {
  ChamferSettings &c = sheet_context_record(s_chamfer, "labels.chamfer");
  if (!c.text_read) {
    if (!read_lang_text("note_elec_base_chamf_sit_01:", c.text, sheet_catalogue())) return false;
    c.text_read = true;
  }
  struct Key { const char *key; double *value; bool *have; bool wanted; };
  const Key keys[] = {{"mr_view_chamf_width:", &c.width, &c.have_width, width},
                      {"require_add_chamfer_seq:", &c.add_seq, &c.have_add_seq, true},
                      {"mr_view_chamf_size:", &c.size, &c.have_size, true},
                      {"draw_chamf_arrow_type:", &c.arrow, &c.have_arrow, true},
                      {"mr_view_chamf_and_view_dist:", &c.dist, &c.have_dist, dist}};
  for (const Key &k : keys) {
    if (!k.wanted || *k.have) continue;
    if (!sheet_key(k.key, k.value)) return false;
    *k.have = true;
  }
  return true;
}

/* What both chamfer labels share: the test, the boxes, the leader's object
   and the text. */
struct ChamferLabel {
  Box2 view, elec;
  double point[2];        // the chamfer point on the drawing
  double leader_at[3];    // model point of the leader's end
  tag_t attach;           // the chamfer edge
  std::string text;
  double aspect;
};

bool prepare_chamfer_label(tag_t view, const double vmin[3], const double vmax[3], const elec_edm_record *e,
                           int view_code, int seq, ChamferLabel *out) {
  if (e->chamfer_corner < 1 || e->chamfer_corner > 4) return false;
  char side[16] = "";
  const bool fits = sheet_check_dir_site_code(view_code, sheet_box_direction_of_elec(e)) == 1;
  if (!fits) sheet_ask_chamfer_up_down_text(view_code, e, side);
  if (!fits && !side[0]) return false;
  if (!drawing_box(view, vmin, vmax, &out->view) || !elec_drawing_box(view, e, &out->elec))
    return false;
  // The leader ends on the chamfer edge at its middle (the middle of its
  // box when it has not two vertices). A point object there would serve
  // as well only when shown, and a shown point would clutter the view.
  double middle[3];
  if (e->chamfer_edge_tag == NULL_TAG) return false;
  if (!edge_middle(e->chamfer_edge_tag, middle)) {
    double lo[3], hi[3];
    if (!MY_edge_box_verts(e->chamfer_edge_tag, lo, hi)) return false;
    for (int i = 0; i < 3; ++i) middle[i] = (lo[i] + hi[i]) / 2;
  }
  out->attach = e->chamfer_edge_tag;
  std::memcpy(out->leader_at, middle, sizeof middle);
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, middle, out->point)) != 0) return false;
  const bool numbered = s_chamfer.add_seq != 0;
  char text[FRAME_TEXT_BUFSIZE + 16];
  if (numbered && side[0])
    std::snprintf(text, sizeof text, "%s%d", side, seq);
  else if (numbered)
    std::snprintf(text, sizeof text, "C%d", seq);
  else
    MY_copy_text(text, sizeof text, side[0] ? side : s_chamfer.text);
  out->text = text;
  out->aspect = numbered ? 0.65 : 0.8;
  return true;
}

tag_t draw_chamfer_label(tag_t view, const ChamferLabel &c, double x, double y, double ax, double ay,
                         const std::vector<RealPref> &extra_reals) {
  SavedPrefs saved;
  save_prefs(&saved);
  std::vector<RealPref> reals = {{44, s_chamfer.size}, {45, c.aspect}, {9, 1.5}};
  reals.insert(reals.end(), extra_reals.begin(), extra_reals.end());
  set_label_prefs(saved, {{1, x > ax ? 1 : 2}}, reals, static_cast<int>(s_chamfer.arrow));
  (void)ay;
  tag_t label = make_label({c.text}, x, y, UF_DRF_leader_attach_object, c.attach, view, c.leader_at);
  if (label != NULL_TAG) {
    int colour = note_colour(&sheet_note_colours::c_cham);
    if (colour != kNoColour) UF_CALL(UF_OBJ_set_color(label, colour));
    MY_set_line_width(label, 2);
  }
  restore_prefs(&saved);
  return label;
}

}  // namespace

void sheet_note_elec_base_chamf_sit(tag_t view, const double view_min[3], const double view_max[3],
                              const elec_edm_record *elec, int view_code, int seq) {
  if (!read_chamfer(true, false)) return;
  ChamferLabel c;
  if (!prepare_chamfer_label(view, view_min, view_max, elec, view_code, seq, &c)) return;
  const Box2 &b = c.elec;
  const double px = c.point[0], py = c.point[1], cx = b.cx(), cy = b.cy();
  double x, y, ax, ay;
  // case (tested in order)         label origin                  attach position
  if (px >= cx && py >= cy)       x = b.x1 + 7, y = b.y1 + 2.5,  ax = b.x1, ay = b.y1;
  else if (px <= cx && py >= cy)  x = b.x0 - 7, y = b.y1 + 2.5,  ax = b.x0, ay = b.y1;
  else if (px <= cx && py < cy)   x = b.x0 - 7, y = b.y0 - 2.5,  ax = b.x0, ay = b.y0;
  else                            x = b.x1 + 7, y = b.y0 - 2.5,  ax = b.x1, ay = b.y0;
  // The label's text stands beside its leader whatever the user's setting,
  // which it gets back.
  int text_above = 0;
  bool have_text_above = UF_CALL(UF_DRF_ask_text_above_leader(&text_above)) == 0;
  if (have_text_above) UF_CALL(UF_DRF_set_text_above_leader(0));
  tag_t label = draw_chamfer_label(view, c, x, y, ax, ay, {{5, 3.0}, {28, 3.0}});
  if (have_text_above) UF_CALL(UF_DRF_set_text_above_leader(text_above));
  if (label != NULL_TAG) {
    // The extra width, its whole part held to the codes 0 to 2 (5 is 2, -1
    // is 0), compared as a real so that no value is an int it cannot be.
    const double width = s_chamfer.width;
    MY_set_line_width(label, width < 1.0 ? 0 : width < 2.0 ? 1 : 2);
  }
}

namespace {

/* Where an outside chamfer label stands: out from the view's edge nearest
   the chamfer corner, a little towards the corner's side, so that its
   leader runs short and straight from the corner out of the view, clear of
   the electrode's own outline and of its neighbours' leaders (labels piled
   at the view's corners reach across the view and cross each other's
   leaders). The label's point is the middle of its text (half its width w2
   from either end); its stub (stub long, from the text's end towards the
   corner) keeps out of the view; below the view it stands beyond the
   dimensions set there, whose text lies above their line. The layout pass
   then moves a label that meets another along its leader. */
void outside_label_point(const Box2 &v, double ax, double ay, int sx, int sy, double d, double size, double w2,
                         double stub, double *x, double *y) {
  const double to_edge[4] = {v.y1 - ay, ax - v.x0, ay - v.y0, v.x1 - ax};   // top, left, bottom, right
  int edge = 0;
  for (int k = 1; k < 4; ++k)
    if (to_edge[k] < to_edge[edge]) edge = k;
  const double beside = ax + sx * (size + stub + w2);
  switch (edge) {
    case 0:  *x = beside, *y = v.y1 + d; break;
    case 2:  *x = beside, *y = v.y0 - d - 2 * size; break;   // below the lane of the dimensions there
    case 1:  *x = v.x0 - d - stub - w2, *y = ay + sy * size; break;
    default: *x = v.x1 + d + stub + w2, *y = ay + sy * size; break;
  }
}

}  // namespace

void sheet_note_elec_base_chamf_sit_outside(tag_t view, const double view_min[3], const double view_max[3],
                                      const elec_edm_record *elec, int view_code, int seq) {
  if (!read_chamfer(false, true)) return;
  ChamferLabel c;
  if (!prepare_chamfer_label(view, view_min, view_max, elec, view_code, seq, &c)) return;
  const Box2 &v = c.view, &b = c.elec;
  const double px = c.point[0], py = c.point[1], cx = b.cx(), cy = b.cy();
  // The corner of the electrode the chamfer lies at (right: sx 1, up: sy 1),
  // tested in the order upper right, lower right, upper left, lower left.
  int sx, sy;
  if (px >= cx && py >= cy)
    sx = 1, sy = 1;
  else if (px > cx && py < cy)
    sx = 1, sy = -1;
  else if (py >= cy)
    sx = -1, sy = 1;
  else
    sx = -1, sy = -1;
  const double ax = sx > 0 ? b.x1 : b.x0, ay = sy > 0 ? b.y1 : b.y0;
  const double size = s_chamfer.size;
  // (a byte of the text is about a narrow character wide)
  const double w2 = static_cast<double>(c.text.size()) * size * c.aspect / 2;
  SavedPrefs prefs;
  save_prefs(&prefs);
  const double stub = prefs.mpr[UF_DRF_MPR_LABEL_DOGLEG_LENGTH] + prefs.lettering.leader_text_gap;
  double x, y;
  outside_label_point(v, ax, ay, sx, sy, s_chamfer.dist, size, w2, stub, &x, &y);
  draw_chamfer_label(view, c, x, y, ax, ay, {});
}

void sheet_create_chamfer_id_symbol(tag_t view, const elec_edm_record *elec, int seq) {
  // Only the key's presence is asked for here.
  sheet_context_record(s_chamfer, "labels.chamfer");
  if (!s_chamfer.have_add_seq) {
    if (!sheet_key("require_add_chamfer_seq:", &s_chamfer.add_seq)) return;
    s_chamfer.have_add_seq = true;
  }
  double centre[3], at[2];
  for (int i = 0; i < 3; ++i) centre[i] = (elec->elec_box_min[i] + elec->elec_box_max[i]) / 2;
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, centre, at)) != 0) return;
  double origin[3] = {at[0], at[1], 0};
  if (!elec->have_att_side_pt) origin[0] += 2.7, origin[1] += 2.7;
  SavedPrefs saved;
  save_prefs(&saved);
  const IntPref ints[] = {{UF_DRF_MPI_TEXT_ALIGNMENT, 5}};
  const RealPref reals[] = {
      {UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.5}, {UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.85}, {UF_DRF_MPR_SYMBOL_SIZE, 4.5}};
  set_working_prefs(saved, ints, 1, reals, 3);
  char number[16];
  std::snprintf(number, sizeof number, "%d", seq);
  UF_DRF_object_t record;
  UF_DRF_init_object_structure(&record);
  record.object_view_tag = view;
  record.object_assoc_type = UF_DRF_end_point;
  tag_t symbol = NULL_TAG;
  UF_CALL(UF_DRF_create_id_symbol(UF_DRF_sym_circle, number, number, origin, UF_DRF_without_leader,
                                  UF_DRF_leader_attach_screen, &record, centre, &symbol));
  restore_prefs(&saved);
  int colour = note_colour(&sheet_note_colours::other);
  if (symbol != NULL_TAG && colour != kNoColour) UF_CALL(UF_OBJ_set_color(symbol, colour));
}

/* ---- EDM coordinate and mirror labels ----------------------------------- */

namespace {

/* One label of a column: its electrode, lines, label point (model and
   drawing) and own height. */
struct ColumnLabel {
  elec_edm_record *elec;
  std::vector<std::string> lines;
  double model_point[3];
  double y;           // drawing height of the label point
  double own_height;  // U
  int width;          // w, in characters
};

/* The label point of an electrode: its side touch point when it is placed
   by it, else its EDM point. */
const double *label_point_of(const elec_edm_record *e) { return e->have_att_side_pt ? e->att_side_pt : e->elec_point; }

struct ColumnStyle {
  double size;      // S
  double dist;      // d
  int arrow;
  int colour;
};

/* Splits the electrodes into the left and right column (each top to
   bottom). false when a sort failed (its message shown). */
bool split_columns(tag_t view, elec_edm_record *const *batch, const Box2 &v, std::vector<elec_edm_record *> *left,
                   std::vector<elec_edm_record *> *right) {
  std::vector<elec_edm_record *> all;
  for (int i = 0; batch[i] && i < SHEET_BATCH_MAX; ++i) all.push_back(batch[i]);
  if (all.empty()) return true;
  if (all.size() == 1) {
    double p[2];
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, label_point_of(all[0]), p)) != 0) return false;
    (p[0] <= (v.x0 + v.x1) / 2 ? left : right)->push_back(all[0]);
    return true;
  }
  all.push_back(nullptr);
  if (!sheet_elec_data_left_to_right_sor(all.data(), view)) return false;
  all.pop_back();
  const size_t half = (all.size() + 1) / 2;
  left->assign(all.begin(), all.begin() + static_cast<long>(half));
  right->assign(all.begin() + static_cast<long>(half), all.end());
  for (auto *column : {left, right}) {
    column->push_back(nullptr);
    if (!sheet_elec_data_top_to_bottom_sor(column->data(), view)) return false;
    column->pop_back();
  }
  return true;
}

/* Places one column's labels (label_column_placement) and makes them. */
void place_column(tag_t view, std::vector<ColumnLabel> &labels, const Box2 &v, bool is_left, double label_height,
                  const ColumnStyle &style, const SavedPrefs &saved) {
  const int n = static_cast<int>(labels.size());
  if (n == 0) return;
  const double L = label_height, N = L / 2, S = style.size;
  const bool fits = n * L < (v.y1 + N) - v.y0;
  double prev = 0;
  for (int l = 0; l < n; ++l) {
    ColumnLabel &c = labels[static_cast<size_t>(l)];
    double y;
    if (fits) {
      if (l == 0)
        y = n * L >= c.y + N - v.y0 ? v.y0 + n * L : c.y + N;
      else if (c.y - v.y0 > (n - l) * c.own_height && prev - L > N + c.y)
        y = c.y + c.own_height / 2;
      else
        y = prev - L;
    } else {
      y = l == 0 ? v.y1 + N : prev - L;
    }
    prev = y;
    const double x = is_left ? v.x0 - c.width * S / 2 - style.dist : v.x1 + c.width * S / 2 + 6 + style.dist;
    set_label_prefs(saved, {{3, 2}, {7, 1}, {9, 3}, {30, 2}, {90, 0}, {1, is_left ? 2 : 1}},
                    {{9, 3.0}, {32, 3.175}, {33, 0.75}, {34, 0.1}, {44, S}, {45, 0.7}, {46, 0.1}, {47, 0.65}},
                    style.arrow);
    tag_t point = NULL_TAG;
    sheet_ask_layer_point_disp(c.elec->layer_info[0], c.model_point, &point);
    tag_t label = make_label(c.lines, x, y, UF_DRF_leader_attach_object, point, view, c.model_point);
    if (label != NULL_TAG) {
      MY_set_line_width(label, 2);
      if (style.colour != kNoColour) UF_CALL(UF_OBJ_set_color(label, style.colour));
    }
  }
}

struct CsysSettings {
  bool texts_read;
  char texts[9][FRAME_TEXT_BUFSIZE];   // [1..8]
  bool read;
  double size, dist, arrow, add_quadrant, decimals;
};
CsysSettings s_csys = {};

struct MirrorSettings {
  bool text_read;
  char text[FRAME_TEXT_BUFSIZE];
  bool read;
  double size, dist, arrow;
};
MirrorSettings s_mirror = {};

/* A key with a fallback after the reader's message. */
double key_or(const char *key, double fallback) {
  double v = 0;
  return sheet_key(key, &v) ? v : fallback;
}

bool read_csys() {
  CsysSettings &c = sheet_context_record(s_csys, "labels.csys");
  if (!c.texts_read) {
    for (int i = 1; i <= 8; ++i) {
      char key[48];
      std::snprintf(key, sizeof key, "create_csys_edm_numbe_%02d:", i);
      if (!read_lang_text(key, c.texts[i], sheet_catalogue())) return false;
    }
    c.texts_read = true;
  }
  if (c.read) return true;
  c.size = key_or("csys_edm_xyz_note_size:", 3.175);
  c.dist = key_or("csys_edm_note_and_view_dis:", 1);
  double present = 0;
  if (!sheet_key("draw_dim_arrow_type:", &c.arrow)) return false;
  c.add_quadrant = key_or("csys_edm_add_quadrant:", 1);
  if (!sheet_key("single_elec_dis_edm_xy:", &present) || !sheet_key("edm_number_decimals:", &c.decimals)) return false;
  c.read = true;
  return true;
}

bool read_mirror() {
  MirrorSettings &m = sheet_context_record(s_mirror, "labels.mirror");
  if (!m.text_read) {
    if (!read_lang_text("create_mirror_elec_label_01:", m.text, sheet_catalogue())) return false;
    m.text_read = true;
  }
  if (m.read) return true;
  m.size = key_or("csys_edm_xyz_note_size:", 3.175);
  m.dist = key_or("csys_edm_note_and_view_dis:", 1);
  if (!sheet_key("draw_dim_arrow_type:", &m.arrow)) return false;
  m.read = true;
  return true;
}

/* The quadrant line of an electrode's coordinate label. */
const char *quadrant_text(tag_t view, const elec_edm_record *e) {
  double middle[3];
  if (!edge_middle(e->chamfer_edge_tag, middle)) return s_csys.texts[3];
  Box2 b;
  double p[2];
  if (!elec_drawing_box(view, e, &b) ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, middle, p)) != 0)
    return s_csys.texts[8];
  const double cx = b.cx(), cy = b.cy();
  if (p[0] >= cx && p[1] >= cy) return s_csys.texts[4];
  if (p[0] > cx && p[1] < cy) return s_csys.texts[7];
  if (p[0] <= cx && p[1] >= cy) return s_csys.texts[5];
  return s_csys.texts[6];
}

int decimals_of(double configured) {
  // 0 to 3 places as they stand; any other value (a fraction too) gives 4
  for (int d = 0; d <= 3; ++d)
    if (configured == d) return d;
  return 4;
}

/* The lines of an electrode's coordinate label; false when its point cannot
   be mapped into the sheet coordinate system. */
bool csys_label_lines(tag_t view, const elec_edm_record *e, int view_code, ColumnLabel *c) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  const bool named = MY_read_object_name(e->elec_tag, name) > 0 && name[0];
  std::string first = named ? name : s_csys.texts[1];
  int bare = named ? static_cast<int>(std::strlen(name)) : static_cast<int>(std::strlen(s_csys.texts[1]));
  if (e->have_att_side_pt) {
    first += s_csys.texts[2];
    bare = named ? static_cast<int>(std::strlen(name)) : 0;
  }
  c->lines.push_back(first);
  if (s_csys.add_quadrant != 0 && sheet_check_dir_site_code(view_code, sheet_box_direction_of_elec(e)) == 1)
    c->lines.push_back(quadrant_text(view, e));
  const math_csys_record &m = sheet_ctx()->math;
  double shown[3];
  if (!MY_map_point_abs_to_csys(m.origin, m.matrix, label_point_of(e), shown)) return false;
  int width = bare;
  static const char *const kAxes[3] = {"x:%s", "y:%s", "z:%s"};
  for (int i = 0; i < 3; ++i) {
    char number[64], line[80];
    MY_format_decimals(shown[i], static_cast<unsigned>(decimals_of(s_csys.decimals)), number);
    std::snprintf(line, sizeof line, kAxes[i], number);
    c->lines.push_back(line);
    width = std::max(width, static_cast<int>(std::strlen(line)));
  }
  c->width = width;
  return true;
}

/* Fills a column's records: lines by `lines_of`, label point, drawing
   height. false when a record could not be made. */
template <typename LinesOf>
bool fill_column(tag_t view, const std::vector<elec_edm_record *> &elecs, LinesOf lines_of,
                 std::vector<ColumnLabel> *out) {
  for (elec_edm_record *e : elecs) {
    ColumnLabel c{};
    c.elec = e;
    std::memcpy(c.model_point, label_point_of(e), sizeof c.model_point);
    double p[2];
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, c.model_point, p)) != 0) return false;
    c.y = p[1];
    if (!lines_of(e, &c)) return false;
    out->push_back(std::move(c));
  }
  return true;
}


/* The character size a column of coordinate labels is set in: the
   configured S, or, when the column is too tall for the view and, stacked
   down from its top, would reach into the lists or the title block below,
   as much smaller as lets it end above them (not under 0.6 S: a smaller
   one stays at that and the layout pass finds its labels room). */
double column_size(const std::vector<ColumnLabel> &labels, const Box2 &v, bool is_left, double S, double dist) {
  const double kSmallest = 0.6, kClear = 1;
  const int n = static_cast<int>(labels.size());
  const double k = static_cast<double>(labels.back().lines.size());
  const double L = (k - 1) * 0.65 * S + k * S;
  if (n < 2 || n * L < (v.y1 + L / 2) - v.y0) return S;   // it fits beside the view
  int width = 0;
  for (const ColumnLabel &c : labels) width = std::max(width, c.width);
  const double x0 = is_left ? v.x0 - width * S - dist : v.x1 + 6 + dist;
  const double x1 = is_left ? v.x0 - dist : v.x1 + 6 + dist + width * S;
  // The column's labels stand at y1 + L/2, then L lower each: its foot is
  // L/2 under its last label's middle.
  const double floor = sheet_floor_below(labels.front().elec, x0, x1, v.y1) + kClear;
  const double room = v.y1 + L / 2 - floor;   // from the first label's middle down to the floor
  if (room >= (n - 0.5) * L) return S;
  return S * std::max(kSmallest, room / ((n - 0.5) * L));
}

}  // namespace

int sheet_create_csys_edm_numbe(tag_t view, elec_edm_record *const *batch, const double view_min[3],
                          const double view_max[3], int view_code) {
  if (!read_csys()) return 0;
  Box2 v;
  if (!drawing_box(view, view_min, view_max, &v)) return 0;
  std::vector<elec_edm_record *> left, right;
  if (!split_columns(view, batch, v, &left, &right)) return 0;
  SavedPrefs saved;
  save_prefs(&saved);
  bool ok = true;
  for (int side = 0; side < 2 && ok; ++side) {
    std::vector<ColumnLabel> labels;
    ok = fill_column(view, side == 0 ? left : right,
                     [&](const elec_edm_record *e, ColumnLabel *c) { return csys_label_lines(view, e, view_code, c); },
                     &labels);
    if (!ok || labels.empty()) continue;
    const double S = column_size(labels, v, side == 0, s_csys.size, s_csys.dist);
    for (ColumnLabel &c : labels) c.own_height = 1.65 * S * static_cast<double>(c.lines.size());
    const ColumnStyle style = {S, s_csys.dist, static_cast<int>(s_csys.arrow),
                               note_colour(&sheet_note_colours::edm)};
    const double k = static_cast<double>(labels.back().lines.size());
    place_column(view, labels, v, side == 0, (k - 1) * 0.65 * S + k * S, style, saved);
  }
  restore_prefs(&saved);
  return ok ? 1 : 0;
}

int sheet_create_mirror_elec_label(tag_t view, elec_edm_record *const *batch, tag_t drawing, const double view_min[3],
                             const double view_max[3]) {
  (void)drawing;
  if (!read_mirror()) return 0;
  std::vector<elec_edm_record *> mirrors;
  for (int i = 0; i < SHEET_BATCH_MAX && batch[i]; ++i) {
    int mark = 0;
    if (read_obj_int_att(batch[i]->elec_tag, "IS_MIRROR_ELEC", &mark) == 1 && mark == 1) mirrors.push_back(batch[i]);
  }
  if (mirrors.empty()) return 1;
  Box2 v;
  if (!drawing_box(view, view_min, view_max, &v)) return 1;
  mirrors.push_back(nullptr);
  std::vector<elec_edm_record *> left, right;
  if (!split_columns(view, mirrors.data(), v, &left, &right)) return 1;
  const double S = s_mirror.size, L = 1.65 * S;
  const ColumnStyle style = {S, s_mirror.dist, static_cast<int>(s_mirror.arrow), kNoColour};
  SavedPrefs saved;
  save_prefs(&saved);
  for (int side = 0; side < 2; ++side) {
    std::vector<ColumnLabel> labels;
    if (!fill_column(view, side == 0 ? left : right,
                     [&](const elec_edm_record *, ColumnLabel *c) {
                       c->lines.push_back(s_mirror.text);
                       c->own_height = L;
                       c->width = static_cast<int>(std::strlen(s_mirror.text));
                       return true;
                     },
                     &labels))
      continue;
    place_column(view, labels, v, side == 0, L, style, saved);
  }
  restore_prefs(&saved);
  return 1;
}

/* ---- Check-point labels ------------------------------------------------- */

namespace {

struct CheckPoint {
  double point[3];     // absolute
  double shown[3];     // as the label shows it
  double at[2];        // drawing point
  int order;           // the order read, for ties
  int number;
};

struct CheckSettings {
  bool read;
  double more_rows, size, dist;
};
CheckSettings s_check = {};

bool read_check_settings() {
  if (sheet_context_record(s_check, "labels.check").read) return true;
  if (!sheet_key("check_point_use_more_row_note:", &s_check.more_rows) ||
      !sheet_key("check_point_note_size:", &s_check.size) ||
      !sheet_key("check_point_2d_view_note_dist:", &s_check.dist))
    return false;
  s_check.read = true;
  return true;
}

void sort_by_height(std::vector<CheckPoint> &list, bool ascending) {
  std::stable_sort(list.begin(), list.end(), [ascending](const CheckPoint &a, const CheckPoint &b) {
    return ascending ? a.at[1] < b.at[1] : a.at[1] > b.at[1];
  });
}

/* Splits the points into the right and left columns by the middle of their
   box on the drawing, balances them and divides each at mid-height:
   out[0..3] = right upper, right lower, left upper, left lower. */
bool split_check_points(tag_t view, std::vector<CheckPoint> points, std::vector<CheckPoint> out[4]) {
  double lo[3], hi[3];
  for (int i = 0; i < 3; ++i) lo[i] = hi[i] = points[0].point[i];
  for (const CheckPoint &p : points)
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p.point[i]), hi[i] = std::max(hi[i], p.point[i]);
  double a[2], b[2];
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, lo, a)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, hi, b)) != 0)
    return false;
  const double cx = (a[0] + b[0]) / 2;
  std::vector<CheckPoint> right, left;
  for (const CheckPoint &p : points) (p.at[0] >= cx ? right : left).push_back(p);
  auto by_order = [](const CheckPoint &p, const CheckPoint &q) { return p.order < q.order; };
  const int d = std::abs(static_cast<int>(right.size()) - static_cast<int>(left.size()));
  if (d >= 2) {
    const bool right_more = right.size() > left.size();
    std::vector<CheckPoint> &more = right_more ? right : left, &fewer = right_more ? left : right;
    // From the outside in: the points nearest the middle move over.
    std::stable_sort(more.begin(), more.end(), [right_more](const CheckPoint &p, const CheckPoint &q) {
      return right_more ? p.at[0] > q.at[0] : p.at[0] < q.at[0];
    });
    const size_t keep = more.size() - static_cast<size_t>(d / 2);
    fewer.insert(fewer.end(), more.begin() + static_cast<long>(keep), more.end());
    more.resize(keep);
  }
  for (int column = 0; column < 2; ++column) {
    std::vector<CheckPoint> &list = column == 0 ? right : left;
    if (list.empty()) continue;
    std::stable_sort(list.begin(), list.end(), by_order);
    sort_by_height(list, true);
    const double middle = (list.front().at[1] + list.back().at[1]) / 2;
    for (const CheckPoint &p : list) out[column * 2 + (p.at[1] > middle ? 0 : 1)].push_back(p);
    sort_by_height(out[column * 2], true);
    sort_by_height(out[column * 2 + 1], false);
  }
  return true;
}

std::vector<std::string> check_label_lines(const CheckPoint &p, bool four_lines) {
  char number[32], x[48], y[48], z[48];
  std::snprintf(number, sizeof number, p.number < 10 ? "NO:0%d" : "NO:%d", p.number);
  MY_format_decimals_trim(p.shown[0], 3, x);
  MY_format_decimals_trim(p.shown[1], 3, y);
  MY_format_decimals_trim(p.shown[2], 3, z);
  if (four_lines)
    return {number, std::string("X:") + x, std::string("Y:") + y, std::string("Z:") + z};
  return {std::string(number) + "; X=" + x + "; Y=" + y + "; Z=" + z};
}

void place_check_point_labels(tag_t view, std::vector<CheckPoint> &points, const double vmin[3],
                              const double vmax[3]) {
  if (!read_check_settings() || points.empty()) return;
  Box2 v;
  if (!drawing_box(view, vmin, vmax, &v)) return;
  for (CheckPoint &p : points)
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, p.point, p.at)) != 0) return;
  std::vector<CheckPoint> lists[4];
  if (!split_check_points(view, points, lists)) return;
  // Right column from its top down gets 1, 2, ...; the left one goes on.
  int next = 1;
  for (int column = 0; column < 2; ++column) {
    std::vector<CheckPoint> &upper = lists[column * 2], &lower = lists[column * 2 + 1];
    for (size_t i = upper.size(); i-- > 0;) upper[i].number = next++;
    for (CheckPoint &p : lower) p.number = next++;
  }
  const bool four = s_check.more_rows != 0;
  const double S = s_check.size, kP = (four ? 4 : 1) * 1.65 * S;
  for (int column = 0; column < 2; ++column) {
    const bool right = column == 0;
    const double x = right ? v.x1 + s_check.dist : v.x0 - s_check.dist;
    double prev = 0, upper_first = 0;
    bool have_prev = false, have_upper = false;
    for (int part = 0; part < 2; ++part) {
      const bool is_upper = part == 0;
      if (!is_upper) {
        // The lower list starts below the column's first upper label; a
        // column without one starts at its first point's own height.
        prev = upper_first;
        have_prev = have_upper;
      }
      for (const CheckPoint &p : lists[column * 2 + part]) {
        double y = p.at[1];
        if (have_prev && is_upper && y - prev < kP) y = prev + kP;
        if (have_prev && !is_upper && prev - y < kP) y = prev - kP;
        if (is_upper && !have_upper) upper_first = y, have_upper = true;
        prev = y;
        have_prev = true;
        SavedPrefs saved;
        save_prefs(&saved);
        std::vector<IntPref> ints = {{7, 1}, {9, 3}};
        if (right) ints.insert(ints.end(), {{1, 1}, {30, 1}});
        else ints.insert(ints.end(), {{1, 2}, {30, 3}});
        set_working_prefs(saved, ints.data(), static_cast<int>(ints.size()),
                          std::vector<RealPref>{{44, S}, {45, 0.6}, {47, 0.65}}.data(), 3);
        const double end[3] = {p.at[0], p.at[1], 0};
        tag_t label =
            make_label(check_label_lines(p, four), x, y, UF_DRF_leader_attach_screen, NULL_TAG, NULL_TAG, end);
        if (label != NULL_TAG) MY_set_line_width(label, 2);
        restore_prefs(&saved);
      }
    }
  }
}

}  // namespace

void sheet_create_check_point_notes(tag_t view, elec_edm_record *const *batch, const double view_min[3],
                                    const double view_max[3]) {
  const sheet_context *ctx = sheet_ctx();
  const bool in_csys = ctx->group_mode || ctx->use_wcs;
  std::vector<CheckPoint> points;
  for (int i = 0; i < SHEET_BATCH_MAX && batch[i]; ++i) {
    sheet_check_point *read = nullptr;
    if (!get_solid_check_point_dat(batch[i]->elec_tag, &read)) return;
    for (const sheet_check_point *n = read; n; n = n->next) {
      if (!n->complete) continue;
      CheckPoint p{};
      std::memcpy(p.point, n->point, sizeof p.point);
      std::memcpy(p.shown, p.point, sizeof p.shown);
      if (in_csys) MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, p.point, p.shown);
      p.order = static_cast<int>(points.size());
      points.push_back(p);
    }
    free_check_point_list(read);
  }
  place_check_point_labels(view, points, view_min, view_max);
}

void sheet_labels_reset(void) {
  s_chamfer = ChamferSettings{};
  s_csys = CsysSettings{};
  s_mirror = MirrorSettings{};
  s_check = CheckSettings{};
}

double sheet_floor_below(const elec_edm_record *first, double x0, double x1, double top) {
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  double floor = drawing != NULL_TAG ? sheet_highest_line_below(drawing, x0, x1, top) : -1e300;
  // the list's own reader says a value that is no number; here it is off
  char on[FRAME_TEXT_BUFSIZE];
  double band[4], list_on = 0;
  if (read_config_value_char_quiet("require_elec_check_list:", on, sheet_settings_file()) &&
      MY_text_to_real_in(on, -FRAME_CONFIG_NUMBER_LIMIT, FRAME_CONFIG_NUMBER_LIMIT, &list_on) && list_on != 0 &&
      sheet_check_list_band(first, band) && band[2] > x0 && band[0] < x1 && band[3] < top)
    floor = std::max(floor, band[3]);
  return floor;
}
