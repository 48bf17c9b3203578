/* The check dimensions of an electrode's top and side views on an EDM
   sheet: the size of the electrode box and of its body box across and up
   the top view and along the burn direction in the side view, in absolute
   axes, in the sheet frame, or in a tilted electrode's own frame; and the
   two offsets between box and body of a tilted electrode. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>

#include "drafting_prefs.h"
#include "sheet_elec_view_rules.h"
#include "sheet_elec_views.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_view.h"

namespace {

/* The working drafting preferences of the check dimensions on top of the
   saved ones. */
void apply_check_prefs(const sheet_prefs_guard &saved, int decimals, int arrow) {
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  std::memcpy(radius, saved.radius, sizeof radius);
  std::memcpy(diameter, saved.diameter, sizeof diameter);
  MY_drf_apply_prefs(&MY_drf_sheet_check_dims, mpi, mpr);
  mpi[UF_DRF_MPI_DECIMALS] = decimals >= 0 && decimals <= 4 ? decimals : 2;
  sheet_apply_arrow_type(arrow, mpi);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

/* The frame the boxes and vertices are measured in: the absolute axes when
   csys is null. */
struct measure_frame {
  const math_csys_record *csys;
  void to_frame(const double abs[3], double out[3]) const {
    if (csys) MY_map_point_abs_to_csys(csys->origin, csys->matrix, abs, out);
    else std::memcpy(out, abs, 3 * sizeof(double));
  }
  void to_abs(const double in[3], double out[3]) const {
    if (csys) MY_map_point_csys_to_abs(csys->origin, csys->matrix, in, out);
    else std::memcpy(out, in, 3 * sizeof(double));
  }
};

void sorted(const double a[3], const double b[3], double lo[3], double hi[3]) {
  for (int k = 0; k < 3; ++k) lo[k] = std::fmin(a[k], b[k]), hi[k] = std::fmax(a[k], b[k]);
}

/* A point of the model on the hidden layer for a dimension end, made in the
   model display (the drawing shown again after). */
tag_t temporary_point(tag_t drawing, const double at[3]) {
  int state = 0;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state == 2) UF_CALL(UF_DRAW_set_display_state(1));
  double p[3] = {at[0], at[1], at[2]};
  tag_t point = NULL_TAG;
  UF_CALL(UF_CURVE_create_point(p, &point));
  if (point != NULL_TAG) UF_CALL(UF_OBJ_set_layer(point, SHEET_TEMP_POINT_LAYER));
  if (state == 2) UF_CALL(UF_DRAW_open_drawing(drawing));
  return point;
}

/* One end of a dimension: the first edge among the side's four candidates
   (slots first_slot + high_side + 2k) with the end the rule picks, else a
   temporary point at the side's middle. */
void dimension_end(tag_t drawing, const measure_frame &f, const check_dim_rule &rule, const mr_box_edges &edges,
                   int high_side, const double lo[3], const double hi[3], tag_t view, UF_DRF_object_t *object) {
  UF_CALL(UF_DRF_init_object_structure(object));
  object->object_view_tag = view;
  object->object_assoc_type = UF_DRF_end_point;
  for (int k = 0; k < 4; ++k) {
    tag_t edge = edges.edge[rule.first_slot + high_side + 2 * k];
    if (edge == NULL_TAG) continue;
    double a[3], b[3], p1[3], p2[3];
    int count = 0;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &count)) == 0) {
      f.to_frame(a, p1);
      f.to_frame(b, p2);
      object->object_assoc_modifier = sheet_check_dim_end_modifier(&rule, k + 1, high_side, p1, p2);
    } else {
      object->object_assoc_modifier = UF_DRF_first_end_point;
    }
    object->object_tag = edge;
    return;
  }
  double at[3], abs[3];
  for (int k = 0; k < 3; ++k) at[k] = (lo[k] + hi[k]) / 2;
  at[rule.axis] = high_side ? hi[rule.axis] : lo[rule.axis];
  if (rule.z_low) at[2] = lo[2];
  f.to_abs(at, abs);
  object->object_tag = temporary_point(drawing, abs);
  object->object_assoc_modifier = UF_DRF_first_end_point;
}

/* The sheet position of a model point on the view. */
void on_sheet(tag_t view, const double model[3], double out[2]) {
  out[0] = out[1] = 0;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, model, out));
}

/* One check dimension of the measured box lo..hi (frame) on the view. */
struct dimension_job {
  tag_t drawing, view;
  const measure_frame *frame;
  const check_dim_rule *rule;
  const mr_box_edges *edges;
  const double *lo, *hi;
  check_dim_place place;   // rx, ry, across, up, along and the body fields filled by the caller
};

/* The line appended to a check dimension's text: the edition's, else empty;
   copied into line (size bytes), which is returned. */
char *appended_check_line(char *line, size_t size) {
  const sheet_edition *edition = sheet_ctx()->edition;
  MY_copy_text(line, size, edition && edition->check_dim_appended ? edition->check_dim_appended : "");
  return line;
}

int make_dimension(dimension_job &job) {
  UF_DRF_object_t end1, end2;
  dimension_end(job.drawing, *job.frame, *job.rule, *job.edges, 0, job.lo, job.hi, job.view, &end1);
  dimension_end(job.drawing, *job.frame, *job.rule, *job.edges, 1, job.lo, job.hi, job.view, &end2);
  double s = 1;
  UF_CALL(UF_DRAW_ask_view_scale(job.view, &s));
  job.place.s = s;
  job.place.m = job.hi[job.rule->axis] - job.lo[job.rule->axis];
  job.place.w = sheet_check_dim_text_width(job.place.m);
  double point[3];
  int shift = sheet_check_dim_point(job.rule, &job.place, point);
  char text[] = "H", line[FRAME_TEXT_BUFSIZE];
  char *appended[1] = {appended_check_line(line, sizeof line)};
  UF_DRF_text_t drf_text{text, 1, appended};
  tag_t dim = NULL_TAG;
  if (job.rule->horizontal) UF_CALL(UF_DRF_create_horizontal_dim(&end1, &end2, &drf_text, point, &dim));
  else UF_CALL(UF_DRF_create_vertical_dim(&end1, &end2, &drf_text, point, &dim));
  const sheet_context *ctx = sheet_ctx();
  if (dim != NULL_TAG && ctx->use_note_color) UF_CALL(UF_OBJ_set_color(dim, ctx->colours.elec_check));
  return shift;
}

/* The edges of the electrode at the sides of the box (absolute corners c1,
   c2) as the finder's view sees them, in the frame (absolute: the plain
   finders). */
int find_edges(int finder, tag_t elec, const double c1[3], const double c2[3], const math_csys_record *csys,
               mr_box_edges *out) {
  std::memset(out, 0, sizeof *out);
  tag_t solids[1] = {elec};
  if (!csys) {
    double lo[3], hi[3];
    sorted(c1, c2, lo, hi);
    switch (finder) {
      case ELEC_FINDER_TOP: return analy_elec_top(solids, 1, lo, hi, out);
      case ELEC_FINDER_FRONT: return analy_elec_front(solids, 1, lo, hi, out);
      default: return analy_elec_right(solids, 1, lo, hi, out);
    }
  }
  switch (finder) {
    case ELEC_FINDER_TOP: return sheet_ask_mr_box_edges(solids, 1, c1, c2, out, csys);
    case ELEC_FINDER_FRONT: return sheet_ask_mr_box_edges_front(solids, 1, c1, c2, out, csys);
    default: return sheet_ask_mr_box_edges_side(solids, 1, c1, c2, out, csys);
  }
}

/* What one edition hands the shared six-dimension procedure. */
struct check_job {
  tag_t drawing, top_view, side_view;
  int projection;
  const check_dim_rule *rules;    // top horizontal, top vertical, side
  const int *view_axes;           // across / up the top view, across the side below, up the side right
  const math_csys_record *csys;   // null: absolute axes
  tag_t elec;
  double box_c1[3], box_c2[3];    // absolute corners of the electrode box
  double body_c1[3], body_c2[3];  // absolute corners of the body box
  bool box_only;
  int step;
  mr_box_edges top_box, top_body; // out: the top view's edges for the step dimensions
  int shift;                      // out
};

/* The box dimensions, then (unless box_only) the body dimensions. 0 when an
   edge finder fails. */
int make_check_dims(check_job &job) {
  measure_frame f{job.csys};
  double a[3], b[3], lo[3], hi[3], blo[3], bhi[3];
  f.to_frame(job.box_c1, a);
  f.to_frame(job.box_c2, b);
  sorted(a, b, lo, hi);
  const check_dim_rule &side = job.rules[2];
  tag_t views[3] = {job.top_view, job.top_view, job.side_view};
  double ext[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};

  for (int pass = 0; pass < 2; ++pass) {
    bool body = pass == 1;
    if (body && job.box_only) break;
    const double *c1 = body ? job.body_c1 : job.box_c1, *c2 = body ? job.body_c2 : job.box_c2;
    double *mlo = body ? blo : lo, *mhi = body ? bhi : hi;
    if (body) {
      f.to_frame(job.body_c1, a);
      f.to_frame(job.body_c2, b);
      sorted(a, b, blo, bhi);
    }
    mr_box_edges top_edges, side_edges;
    if (!find_edges(job.rules[0].finder, job.elec, c1, c2, job.csys, &top_edges)) return 0;
    if (body) job.top_body = top_edges;
    else job.top_box = top_edges;
    // The body's centre and upper side on the top view.
    double centre_box[3], xc = 0, yc = 0, yb = -1e300;
    for (int k = 0; k < 3; ++k) centre_box[k] = (job.box_c1[k] + job.box_c2[k]) / 2;
    if (body) {
      double p1[2], p2[2];
      on_sheet(job.top_view, job.body_c1, p1);
      on_sheet(job.top_view, job.body_c2, p2);
      xc = (p1[0] + p2[0]) / 2, yc = (p1[1] + p2[1]) / 2;
      for (int i = 0; i < 8; ++i) {
        double fc[3] = {i & 1 ? bhi[0] : blo[0], i & 2 ? bhi[1] : blo[1], i & 4 ? bhi[2] : blo[2]}, abs[3], d[2];
        f.to_abs(fc, abs);
        on_sheet(job.top_view, abs, d);
        yb = std::fmax(yb, d[1]);
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (i == 2 && !find_edges(side.finder, job.elec, c1, c2, job.csys, &side_edges)) return 0;
      const check_dim_rule &rule = job.rules[i];
      dimension_job d{};
      d.drawing = job.drawing;
      d.view = views[i];
      d.frame = &f;
      d.rule = &rule;
      d.edges = i == 2 ? &side_edges : &top_edges;
      d.lo = mlo, d.hi = mhi;
      // The view's reference point: where the electrode box's centre stands.
      double ref[2];
      on_sheet(d.view, centre_box, ref);
      d.place.rx = ref[0], d.place.ry = ref[1];
      if (i < 2) {
        d.place.across = ext[job.view_axes[0]], d.place.up = ext[job.view_axes[1]];
      } else {
        d.place.across = ext[job.view_axes[2]], d.place.up = ext[job.view_axes[3]];
      }
      d.place.along = ext[rule.axis];
      d.place.xc = xc, d.place.yc = yc, d.place.yb = yb;
      d.place.body = body, d.place.projection = job.projection, d.place.step = job.step;
      int shift = make_dimension(d);
      if (body && i == 1) job.shift = shift;
    }
  }
  return 1;
}


/* The mirrored frame of a tilted electrode's top view: X reversed, Y kept,
   Z their cross product, about the absolute origin. */
void mirrored_frame(const double box_matrix[9], math_csys_record *out) {
  double x[3] = {-box_matrix[0], -box_matrix[1], -box_matrix[2]};
  double y[3] = {box_matrix[3], box_matrix[4], box_matrix[5]};
  std::memset(out, 0, sizeof *out);
  UF_CALL(UF_MTX3_initialize(x, y, out->matrix));
}

void box_to_abs(const double box_matrix[9], const double in[3], double out[3]) {
  const double zero[3] = {0, 0, 0};
  MY_map_point_csys_to_abs(zero, box_matrix, in, out);
}

/* The rules of the three check dimensions and the axes they read. */
struct check_dim_rules_t {
  check_dim_rule rules[3];
  int axes[4];
};

}  // namespace

namespace {

/* The box and body dimensions of the direction code's rules, measured along
   the axes (NULL: the absolute axes; else the boxes are given along them),
   then the step dimensions where the absolute axes hold them. */
int check_dims_along(tag_t drawing, tag_t top_view, tag_t side_view, int dir, int projection,
                     const double box_min[3], const double box_max[3], const elec_edm_record &elec,
                     const double *axes) {
  sheet_key_table &keys = sheet_family_keys("check_dims.box");
  const bool first = !keys.loaded;
  int arrow = 0;
  if (!sheet_family_arrow_type("check_dims.box", &arrow)) return 0;
  if (first) {
    int decimals = 2;
    MY_read_config_int_in("elec_check_decimals:", &decimals, keys.file.c_str(), 0, 6, 2);
    keys.keep("elec_check_decimals:", decimals);
  }
  const int check_decimals = static_cast<int>(keys.get("elec_check_decimals:"));
  check_job job{};
  check_dim_rules_t rules;
  math_csys_record frame{};
  if (axes) std::memcpy(frame.matrix, axes, sizeof frame.matrix);
  {
    sheet_prefs_guard saved;
    apply_check_prefs(saved, check_decimals, arrow);
    if (!sheet_check_dim_rules(dir, projection, rules.rules, rules.axes)) return 1;
    job.drawing = drawing, job.top_view = top_view, job.side_view = side_view, job.projection = projection;
    job.rules = rules.rules, job.view_axes = rules.axes, job.csys = axes ? &frame : nullptr;
    job.elec = elec.elec_tag;
    const double *corners[4] = {box_min, box_max, elec.elec_body_min, elec.elec_body_max};
    double *into[4] = {job.box_c1, job.box_c2, job.body_c1, job.body_c2};
    for (int i = 0; i < 4; ++i)
      if (axes) box_to_abs(axes, corners[i], into[i]);
      else std::memcpy(into[i], corners[i], 3 * sizeof(double));
    job.box_only = elec.abnormal_elec != 0;
    job.step = sheet_ctx()->elec_view_check_dims != 0;
    if (!make_check_dims(job)) return 0;
    if (job.box_only) return 1;
  }
  // The step dimensions measure along the absolute axes only.
  if (job.step && !axes)
    sheet_create_elec_body_offset_dim(drawing, top_view, dir, projection, box_min, box_max, elec, &job.top_box,
                                &job.top_body, job.shift);
  return 1;
}

}  // namespace

int sheet_create_elec_check_dim(tag_t drawing, tag_t top_view, tag_t side_view, int dir, int projection,
                          const double box_min[3], const double box_max[3], elec_edm_record elec) {
  return check_dims_along(drawing, top_view, side_view, dir, projection, box_min, box_max, elec, nullptr);
}

int sheet_create_elec_check_dim_along(tag_t drawing, tag_t top_view, tag_t side_view, int projection,
                                      elec_edm_record elec, const double axes[9]) {
  return check_dims_along(drawing, top_view, side_view, elec.elec_dir, projection, elec.elec_box_min,
                          elec.elec_box_max, elec, axes);
}

int sheet_create_elec_check_dim_csys(tag_t drawing, tag_t top_view, tag_t side_view, int dir, int projection,
                               const double box_min[3], const double box_max[3], elec_edm_record elec) {
  int arrow = 0;
  if (!sheet_family_arrow_type("check_dims.box_csys", &arrow)) return 0;
  const sheet_context *ctx = sheet_ctx();
  check_job job{};
  check_dim_rule rules[3];
  int axes[4];
  {
    sheet_prefs_guard saved;
    apply_check_prefs(saved, 2, arrow);
    if (!sheet_check_dim_rules_in_frame(projection, rules, axes)) return 1;
    job.drawing = drawing, job.top_view = top_view, job.side_view = side_view, job.projection = projection;
    job.rules = rules, job.view_axes = axes, job.csys = &ctx->math, job.elec = elec.elec_tag;
    std::memcpy(job.box_c1, box_min, sizeof job.box_c1);
    std::memcpy(job.box_c2, box_max, sizeof job.box_c2);
    std::memcpy(job.body_c1, elec.elec_body_min, sizeof job.body_c1);
    std::memcpy(job.body_c2, elec.elec_body_max, sizeof job.body_c2);
    job.box_only = elec.abnormal_elec != 0;
    job.step = ctx->elec_view_check_dims != 0;
    if (!make_check_dims(job)) return 0;
    if (job.box_only) return 1;
  }
  if (job.step)
    sheet_create_elec_body_offset_dim_csys(drawing, top_view, dir, projection, box_min, box_max, elec, &job.top_box,
                                     &job.top_body, job.shift);
  return 1;
}

int sheet_create_elec_check_dim_dist(tag_t drawing, tag_t top_view, tag_t side_view, int projection,
                               const double box_min[3], const double box_max[3], elec_dist_record elec) {
  int arrow = 0;
  if (!sheet_family_arrow_type("check_dims.dist", &arrow)) return 0;
  math_csys_record frame;
  mirrored_frame(elec.box_matrix, &frame);
  check_job job{};
  check_dim_rule rules[3];
  int axes[4];
  {
    sheet_prefs_guard saved;
    apply_check_prefs(saved, 2, arrow);
    if (!sheet_check_dim_rules_in_frame(projection, rules, axes)) return 1;
    job.drawing = drawing, job.top_view = top_view, job.side_view = side_view, job.projection = projection;
    job.rules = rules, job.view_axes = axes, job.csys = &frame, job.elec = elec.elec_tag;
    box_to_abs(elec.box_matrix, elec.elec_box_min, job.box_c1);
    box_to_abs(elec.box_matrix, elec.elec_box_max, job.box_c2);
    box_to_abs(elec.box_matrix, elec.elec_body_min, job.body_c1);
    box_to_abs(elec.box_matrix, elec.elec_body_max, job.body_c2);
    job.box_only = elec.abnormal_elec != 0;
    job.step = sheet_ctx()->elec_view_check_dims != 0;
    if (!make_check_dims(job)) return 0;
    if (job.box_only) return 1;
  }
  if (job.step)
    sheet_create_edge_vert_dim(drawing, top_view, projection, box_min, box_max, elec, &job.top_box, &job.top_body,
                         job.shift);
  return 1;
}

int sheet_create_edge_vert_dim(tag_t drawing, tag_t top_view, int projection, const double box_min[3],
                         const double box_max[3], elec_dist_record elec, const mr_box_edges *box_edges,
                         const mr_box_edges *body_edges, int shift) {
  (void)projection, (void)box_min, (void)box_max;
  int arrow = 0;
  if (!sheet_family_arrow_type("check_dims.body_dist", &arrow)) return 0;
  sheet_prefs_guard saved;
  apply_check_prefs(saved, 2, arrow);
  math_csys_record frame;
  mirrored_frame(elec.box_matrix, &frame);
  measure_frame f{&frame};
  double a[3], b[3], lo1[3], hi1[3], lo2[3], hi2[3];
  const double zero[3] = {0, 0, 0};
  MY_map_point_csys_to_csys(zero, elec.box_matrix, elec.elec_box_min, frame.origin, frame.matrix, a);
  MY_map_point_csys_to_csys(zero, elec.box_matrix, elec.elec_box_max, frame.origin, frame.matrix, b);
  sorted(a, b, lo1, hi1);
  MY_map_point_csys_to_csys(zero, elec.box_matrix, elec.elec_body_min, frame.origin, frame.matrix, a);
  MY_map_point_csys_to_csys(zero, elec.box_matrix, elec.elec_body_max, frame.origin, frame.matrix, b);
  sorted(a, b, lo2, hi2);
  // Both are measured on the side of the one box against the same side of
  // the other: X-max sides (slots 9..15) across, Y-min sides (0..6) up.
  const check_dim_rule across = {0, 1, ELEC_FINDER_TOP, 8, 0, 1, -1, 0};
  const check_dim_rule up = {0, 0, ELEC_FINDER_TOP, 0, 1, 0, +1, 0};
  double centre[3], centre_abs[3];
  for (int k = 0; k < 3; ++k) centre[k] = (lo1[k] + hi1[k]) / 2;
  f.to_abs(centre, centre_abs);
  for (int pass = 0; pass < 2; ++pass) {
    bool horizontal = pass == 0;
    const check_dim_rule &rule = horizontal ? across : up;
    UF_DRF_object_t end1, end2;
    // Box end and body end on the same side: X max across, Y min up.
    int side = horizontal ? 1 : 0;
    double box_side_lo[3], box_side_hi[3], body_side_lo[3], body_side_hi[3];
    std::memcpy(box_side_lo, lo1, sizeof box_side_lo), std::memcpy(box_side_hi, hi1, sizeof box_side_hi);
    std::memcpy(body_side_lo, lo2, sizeof body_side_lo), std::memcpy(body_side_hi, hi2, sizeof body_side_hi);
    // The fallback points stand at the side's middle, the horizontal
    // dimension's at the top Z of their box.
    if (horizontal) box_side_lo[2] = box_side_hi[2], body_side_lo[2] = body_side_hi[2];
    dimension_end(drawing, f, rule, *box_edges, side, box_side_lo, box_side_hi, top_view, &end1);
    dimension_end(drawing, f, rule, *body_edges, side, body_side_lo, body_side_hi, top_view, &end2);
    double s = 1, ref[2] = {0, 0};
    UF_CALL(UF_DRAW_ask_view_scale(top_view, &s));
    on_sheet(top_view, centre_abs, ref);
    double d = horizontal ? hi1[0] - hi2[0] : lo2[1] - lo1[1];
    double w = sheet_check_dim_text_width(d);
    double point[3] = {0, 0, 0};
    if (horizontal) {
      double x0 = ref[0] + s * (hi1[0] - lo1[0]) / 2;
      point[1] = ref[1] - s * (hi1[1] - lo1[1]) / 2 - 3;
      point[0] = s * d < w + 2 ? x0 - s * d - w / 2 - 4 : x0 - s * d / 2;
    } else {
      double y0 = ref[1] - s * (hi1[1] - lo1[1]) / 2;
      point[0] = ref[0] + s * (hi1[0] - lo1[0]) / 2 + 3 + (shift ? 6 : 0);
      point[1] = s * d < w + 2 ? y0 + s * d + w / 2 + 4 : y0 + s * d / 2;
    }
    char text[] = "H", line[FRAME_TEXT_BUFSIZE];
    char *appended[1] = {appended_check_line(line, sizeof line)};
    UF_DRF_text_t drf_text{text, 1, appended};
    tag_t dim = NULL_TAG;
    if (horizontal) UF_CALL(UF_DRF_create_horizontal_dim(&end1, &end2, &drf_text, point, &dim));
    else UF_CALL(UF_DRF_create_vertical_dim(&end1, &end2, &drf_text, point, &dim));
    const sheet_context *ctx = sheet_ctx();
    if (dim != NULL_TAG && ctx->use_note_color) UF_CALL(UF_OBJ_set_color(dim, ctx->colours.elec_check));
  }
  return 1;
}
