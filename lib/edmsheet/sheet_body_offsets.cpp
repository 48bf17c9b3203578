/* How far an electrode's body stands back from its whole box (base
   included) on its top view: one horizontal and one vertical dimension
   from a box edge to the matching body edge, on the sides the burn
   direction chooses (or, in the sheet frame, the low X and low Y sides).
   A side with no straight edge gets a construction point on layer 253.
   The text stands centred when it fits between the two edges, else
   beside them. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drafting_prefs.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_view.h"

namespace {

const int kConstructionLayer = 253;
/* Width of one character of the value when the text's fit is judged. */
const double kCharWidth = 2.5;
void set_offset_prefs(const sheet_prefs_guard &saved, int arrow_type) {
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  MY_drf_apply_prefs(&MY_drf_sheet_check_dims, mpi, mpr);
  mpi[UF_DRF_MPI_DECIMALS] = 2;
  sheet_apply_arrow_type(arrow_type, mpi);
  sheet_set_prefs(mpi, mpr);
}

/* Maps points between the absolute system and the frame the dimension
   works in (none: absolute). */
struct frame_map {
  const math_csys_record *csys;
  void in(const double abs[3], double out[3]) const {
    if (csys) MY_map_point_abs_to_csys(csys->origin, csys->matrix, abs, out);
    else std::memcpy(out, abs, 3 * sizeof(double));
  }
  void out(const double p[3], double abs[3]) const {
    if (csys) MY_map_point_csys_to_abs(csys->origin, csys->matrix, p, abs);
    else std::memcpy(abs, p, 3 * sizeof(double));
  }
};

/* One dimension's rule: the measured axis and side (max: box max - body
   max, else body min - box min), the axis whose end order picks the edge
   end of the first three candidates, and whether the first end is taken
   when it is the greater one there. */
struct offset_rule {
  int axis;
  bool use_max;
  int along_axis;
  bool along_first_greater;
};

/* The end of a candidate edge: along the side for the first three
   candidates, at the measured side for the fourth (its greater end on a
   max side). */
int edge_end(tag_t edge, int candidate, const offset_rule &r, const frame_map &m) {
  double a[3], b[3], pa[3], pb[3];
  int n = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) != 0) return UF_DRF_first_end_point;
  m.in(a, pa);
  m.in(b, pb);
  bool first;
  if (candidate < 3)
    first = r.along_first_greater ? pa[r.along_axis] > pb[r.along_axis] : pb[r.along_axis] > pa[r.along_axis];
  else
    first = r.use_max ? pa[r.axis] > pb[r.axis] : pb[r.axis] > pa[r.axis];
  return first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

/* The object of one end: the first candidate edge of the four slots, else
   a construction point at the fallback place (frame coordinates). */
UF_DRF_object_t end_object(tag_t view, const mr_box_edges *table, int first_slot, const offset_rule &r,
                           const double fallback[3], const frame_map &m) {
  for (int c = 0; c < 4 && table; ++c) {
    tag_t edge = table->edge[first_slot + 2 * c];
    if (edge != NULL_TAG) return sheet_drf_object(edge, view, edge_end(edge, c, r, m));
  }
  double at[3];
  m.out(fallback, at);
  return sheet_drf_object(sheet_construction_point(at, kConstructionLayer), view, UF_DRF_first_end_point);
}

/* Text place along the measured direction (sign -1: towards smaller sheet
   values): centred between the two edges when the value's text fits there,
   else beyond the body side. */
double text_along(double start, double scale, double value, double sign) {
  char text[64];
  MY_format_decimals_trim(value, 2, text);
  const double w = kCharWidth * static_cast<double>(std::strlen(text));
  return scale * value >= w + 2 ? start + sign * scale * value / 2 : start + sign * (scale * value + w / 2 + 4);
}

/* The two dimensions of one call; everything in the frame of m. */
struct offset_call {
  tag_t view;
  const mr_box_edges *box_edges, *body_edges;
  frame_map m;
  double box_lo[3], box_hi[3], body_lo[3], body_hi[3];
  double centre[2], scale;   // the box's centre on the sheet, the view's scale
};

tag_t make_dimension(const offset_call &c, bool horizontal, const offset_rule &r, const double box_fallback[3],
                     const double body_fallback[3], const double at[3]) {
  // Horizontal dimensions take the X-extreme slots (8..15), vertical ones
  // the Y-extreme slots (0..7); odd slots are the max sides.
  const int first_slot = (horizontal ? 8 : 0) + (r.use_max ? 1 : 0);
  UF_DRF_object_t box = end_object(c.view, c.box_edges, first_slot, r, box_fallback, c.m);
  UF_DRF_object_t body = end_object(c.view, c.body_edges, first_slot, r, body_fallback, c.m);
  char user[] = "H", empty[] = "";
  char *lines[1] = {empty};
  UF_DRF_text_t text{user, 1, lines};
  double position[3] = {at[0], at[1], 0};
  tag_t dim = NULL_TAG;
  if (horizontal)
    UF_CALL(UF_DRF_create_horizontal_dim(&box, &body, &text, position, &dim));
  else
    UF_CALL(UF_DRF_create_vertical_dim(&box, &body, &text, position, &dim));
  sheet_colour_if_wanted(dim, sheet_ctx()->colours.elec_check);
  return dim;
}

double measured(const offset_call &c, const offset_rule &r) {
  return r.use_max ? c.box_hi[r.axis] - c.body_hi[r.axis] : c.body_lo[r.axis] - c.box_lo[r.axis];
}

void mid_point(const double lo[3], const double hi[3], double out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = (lo[k] + hi[k]) / 2;
}

/* The call's frame, boxes and the box's place on the view. */
void start_call(offset_call &c, tag_t drawing, tag_t view, const double box_min[3], const double box_max[3],
                const elec_edm_record &elec, const mr_box_edges *a, const mr_box_edges *b,
                const math_csys_record *csys) {
  c.view = view, c.box_edges = a, c.body_edges = b, c.m.csys = csys;
  double p[3], q[3];
  c.m.in(box_min, p), c.m.in(box_max, q);
  for (int k = 0; k < 3; ++k) c.box_lo[k] = std::fmin(p[k], q[k]), c.box_hi[k] = std::fmax(p[k], q[k]);
  c.m.in(elec.elec_body_min, p), c.m.in(elec.elec_body_max, q);
  for (int k = 0; k < 3; ++k) c.body_lo[k] = std::fmin(p[k], q[k]), c.body_hi[k] = std::fmax(p[k], q[k]);
  // The texts stand about the box as the view shows it: a view moved so
  // that its box stands at its place has its reference point elsewhere.
  (void)drawing;
  double mid[3];
  for (int k = 0; k < 3; ++k) mid[k] = (box_min[k] + box_max[k]) / 2;
  c.centre[0] = c.centre[1] = 0, c.scale = 1;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, mid, c.centre));
  UF_CALL(UF_DRAW_ask_view_scale(view, &c.scale));
}


}  // namespace

int sheet_create_elec_body_offset_dim(tag_t drawing, tag_t top_view, int dir_code, int projection, const double box_min[3],
                                const double box_max[3], elec_edm_record elec, const mr_box_edges *box_edges,
                                const mr_box_edges *body_edges, int shift) {
  (void)projection;
  int arrow_type = 0;
  if (!sheet_family_arrow_type("body_offsets", &arrow_type)) return 0;
  sheet_prefs_guard saved;
  set_offset_prefs(saved, arrow_type);
  if (dir_code == 0 || std::abs(dir_code) > 3) return 1;
  const int row = (std::abs(dir_code) - 1) * 2 + (dir_code < 0 ? 1 : 0);
  // Per direction (1, -1, 2, -2, 3, -3): horizontal and vertical rule.
  static const offset_rule horizontal_rules[6] = {
      {0, true, 1, true}, {0, true, 1, false}, {0, false, 2, false},
      {0, true, 2, false}, {1, false, 2, false}, {1, true, 2, false},
  };
  static const offset_rule vertical_rules[6] = {
      {1, true, 0, true}, {1, false, 0, true}, {2, false, 0, false},
      {2, false, 0, true}, {2, false, 1, false}, {2, false, 1, true},
  };
  offset_call c;
  start_call(c, drawing, top_view, box_min, box_max, elec, box_edges, body_edges, nullptr);
  const bool end_on_y = std::abs(dir_code) == 1;   // the view's vertical is model y for ±1, z otherwise

  const offset_rule &h = horizontal_rules[row];
  double box_fb[3], body_fb[3];
  mid_point(c.box_lo, c.box_hi, box_fb);
  mid_point(c.body_lo, c.body_hi, body_fb);
  box_fb[h.axis] = h.use_max ? c.box_hi[h.axis] : c.box_lo[h.axis];
  body_fb[h.axis] = h.use_max ? c.body_hi[h.axis] : c.body_lo[h.axis];
  if (end_on_y) box_fb[2] = c.box_hi[2], body_fb[2] = c.body_lo[2];
  double value = measured(c, h);
  const int vertical_axis = end_on_y ? 1 : 2;
  double at[3] = {0, 0, 0};
  at[1] = c.centre[1] - c.scale * (c.box_hi[vertical_axis] - c.box_lo[vertical_axis]) / 2 - 3;
  at[0] = text_along(c.centre[0] + c.scale * (c.box_hi[h.axis] - c.box_lo[h.axis]) / 2, c.scale, value, -1);
  make_dimension(c, true, h, box_fb, body_fb, at);

  const offset_rule &v = vertical_rules[row];
  mid_point(c.box_lo, c.box_hi, box_fb);
  mid_point(c.body_lo, c.body_hi, body_fb);
  box_fb[v.axis] = v.use_max ? c.box_hi[v.axis] : c.box_lo[v.axis];
  body_fb[v.axis] = v.use_max ? c.body_hi[v.axis] : c.body_lo[v.axis];
  value = measured(c, v);
  const int across_axis = std::abs(dir_code) == 3 ? 1 : 0;
  at[0] = c.centre[0] + c.scale * (c.box_hi[across_axis] - c.box_lo[across_axis]) / 2 + 3 + (shift ? 6 : 0);
  at[1] = text_along(c.centre[1] - c.scale * (c.box_hi[v.axis] - c.box_lo[v.axis]) / 2, c.scale, value, 1);
  make_dimension(c, false, v, box_fb, body_fb, at);
  return 1;
}

int sheet_create_elec_body_offset_dim_csys(tag_t drawing, tag_t top_view, int dir_code, int projection,
                                     const double box_min[3], const double box_max[3], elec_edm_record elec,
                                     const mr_box_edges *box_edges, const mr_box_edges *body_edges, int shift) {
  (void)dir_code, (void)projection;
  int arrow_type = 0;
  if (!sheet_family_arrow_type("body_offsets.csys", &arrow_type)) return 0;
  sheet_prefs_guard saved;
  set_offset_prefs(saved, arrow_type);
  offset_call c;
  start_call(c, drawing, top_view, box_min, box_max, elec, box_edges, body_edges, &sheet_ctx()->math);

  // The low X sides, then the low Y sides, of the sheet frame.
  const offset_rule h = {0, false, 1, false}, v = {1, false, 0, false};
  double box_fb[3] = {c.box_lo[0], (c.box_lo[1] + c.box_hi[1]) / 2, c.box_lo[2]};
  double body_fb[3] = {c.body_lo[0], (c.body_lo[1] + c.body_hi[1]) / 2, c.body_hi[2]};
  double at[3] = {0, c.centre[1] - c.scale * (c.box_hi[1] - c.box_lo[1]) / 2 - 3, 0};
  at[0] = text_along(c.centre[0] + c.scale * (c.box_hi[0] - c.box_lo[0]) / 2, c.scale, measured(c, h), -1);
  make_dimension(c, true, h, box_fb, body_fb, at);

  mid_point(c.box_lo, c.box_hi, box_fb);
  mid_point(c.body_lo, c.body_hi, body_fb);
  box_fb[1] = c.box_lo[1], body_fb[1] = c.body_lo[1];
  at[0] = c.centre[0] + c.scale * (c.box_hi[0] - c.box_lo[0]) / 2 + 3 + (shift ? 6 : 0);
  at[1] = text_along(c.centre[1] - c.scale * (c.box_hi[1] - c.box_lo[1]) / 2, c.scale, measured(c, v), 1);
  make_dimension(c, false, v, box_fb, body_fb, at);
  return 1;
}
