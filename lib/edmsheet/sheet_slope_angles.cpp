/* The lifter slope angle on the insert's front view: an angular dimension
   between the origin's horizontal centre line and the longest edge of the
   lifter's slope face, set just inside the insert's outline where the slope
   rises. At most one angle a sheet. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>
#include <vector>

#include "drafting_prefs.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

const double kPi = 3.14159265358979323846;
const int kSheetInsertMax = 200;
/* Layer of the temporary construction lines the dimensions hang on. */
const int kConstructionLayer = 253;
/* Below this gap (sheet millimetres) between the origin line and the slope
   at the dimension's x the two nearly cross there, and the text goes along
   the angle's bisector instead. */
const double kMinSectorGap = 3.0;

struct angle_settings {
  bool read = false;
  int decimals = 1, drop_zeros = 0;
  double to_edge = -1000;   // not read yet
};

bool read_settings(angle_settings &s) {
  if (s.read && sheet_family_keys("slope_angles").loaded) return true;
  int decimals = 0, drop = 0;
  double dist = 0;
  // the switch by its whole part: 0.5 keeps the zeros as 0 does
  if (!sheet_read_decimals("xd_angle_dim_decimals:", &decimals, sheet_settings_file()) ||
      !sheet_read_nonzero("require_xd_angle_dim_remove_tail_zero:", &drop, sheet_settings_file()) ||
      !sheet_read_setting("xd_angle_dim_to_edge_dist:", &dist, sheet_settings_file()))
    return false;
  s.decimals = decimals;
  s.drop_zeros = drop;
  s.to_edge = dist;
  s.read = sheet_family_keys("slope_angles").loaded = true;
  return true;
}

/* The small angle between two directions, in degrees. */
double small_angle(const double a[3], const double b[3]) {
  double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (na == 0 || nb == 0) return 0;
  double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb);
  c = c > 1 ? 1 : c < -1 ? -1 : c;
  return std::acos(c) * 180 / kPi;
}

/* The sheet's insert solids: the group's, the picked ones or the boxed ones. */
std::vector<tag_t> sheet_inserts(const sheet_context *ctx, int group) {
  const tag_t *tags = ctx->mr_solids;
  int count = ctx->mr_solid_count;
  if (ctx->group_mode && group >= 0 && group < SHEET_GROUP_MAX && ctx->groups[group].count > 0)
    tags = ctx->groups[group].tags, count = ctx->groups[group].count;
  else if (ctx->picked_inserts.count > 0)
    tags = ctx->picked_inserts.tags, count = ctx->picked_inserts.count;
  if (count > kSheetInsertMax) count = kSheetInsertMax;
  return std::vector<tag_t>(tags, tags + (count > 0 ? count : 0));
}

bool is_blanked(tag_t object) {
  UF_OBJ_disp_props_t props{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &props)) == 0 && props.blank_status == UF_OBJ_BLANKED;
}

/* Where the angle's text goes so that the dimension measures the acute
   angle between the horizontal origin line (at height line_y) and the slope
   (through low and high): between the two lines at the dimension's x, or,
   where they nearly cross there, out along the bisector of the angle on the
   high end's side, step away from the crossing. */
void acute_sector_point(double x, double slope_y, double line_y, const double high[2], const double low[2],
                        double step, double at[3]) {
  at[2] = 0;
  if (std::fabs(slope_y - line_y) >= kMinSectorGap) {
    at[0] = x, at[1] = (slope_y + line_y) / 2;
    return;
  }
  const double sx = high[0] - low[0], sy = high[1] - low[1], len = std::hypot(sx, sy);
  const double cx = std::fabs(sy) > 1e-9 ? low[0] + (line_y - low[1]) * sx / sy : x;
  // Unit rays from the crossing: along the line and along the slope, both
  // toward the high end's side.
  const double side = sx >= 0 ? 1 : -1;
  double bx = side + (len > 0 ? std::fabs(sx) / len * side : 0), by = len > 0 ? std::fabs(sy) / len : 0;
  if (sy < 0) by = -by;
  const double blen = std::hypot(bx, by);
  if (blen > 1e-9) bx /= blen, by /= blen;
  at[0] = cx + step * bx, at[1] = line_y + step * by;
}

UF_DRF_object_t drf_object(tag_t object, tag_t view, int end) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  o.object_tag = object;
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  o.object_assoc_modifier = end;
  return o;
}

/* The slope plane of the first of the sheet's inserts that has one. */
const xd_slope_plane *first_slope_plane(sheet_context *ctx, int group) {
  for (tag_t solid : sheet_inserts(ctx, group))
    for (const xd_slope_plane *p = ctx->slope_planes; p; p = p->next)
      if (p->solid == solid) return p;
  return nullptr;
}

/* The slope edge: the longest straight edge of the face that runs across
   the view direction (within 45 degrees of square to it), its ends in a and
   b; NULL_TAG when none. */
tag_t slope_edge_of(tag_t face, const double view_dir[3], double a_out[3], double b_out[3]) {
  uf_list_p_t edges = nullptr;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return NULL_TAG;
  tag_t best = NULL_TAG;
  double best_length = 0;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  for (int i = 0; i < n; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0, verts = 0;
    double a[3], b[3];
    if (UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) != 0) continue;
    if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) != 0 || type != UF_MODL_LINEAR_EDGE) continue;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts)) != 0 || verts != 2) continue;
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    if (std::fabs(small_angle(d, view_dir) - 90) > 45) continue;
    double length = MY_point_dist(a, b);
    if (length > best_length) {
      best = edge, best_length = length;
      std::memcpy(a_out, a, 3 * sizeof(double));
      std::memcpy(b_out, b, 3 * sizeof(double));
    }
  }
  UF_CALL(UF_MODL_delete_list(&edges));
  return best;
}

/* The origin's horizontal line: of X, Y, Z the first that the view shows
   as a line (not end-on) lying along the sheet's X, its ends on the sheet
   in line_s and line_e; NULL_TAG when none. */
tag_t horizontal_origin_line(const sheet_context *ctx, tag_t front_view, double line_s[2], double line_e[2]) {
  for (tag_t candidate : {ctx->center_line_x, ctx->center_line_y, ctx->center_line_z}) {
    if (candidate == NULL_TAG) continue;
    UF_CURVE_line_t data;
    if (UF_CALL(UF_CURVE_ask_line_data(candidate, &data)) != 0) continue;
    double s2[2], e2[2];
    UF_CALL(UF_VIEW_map_model_to_drawing(front_view, data.start_point, s2));
    UF_CALL(UF_VIEW_map_model_to_drawing(front_view, data.end_point, e2));
    if (std::fabs(s2[0] - e2[0]) <= 0.5 && std::fabs(s2[1] - e2[1]) <= 0.5) continue;
    const double dir[3] = {e2[0] - s2[0], e2[1] - s2[1], 0}, plus_x[3] = {1, 0, 0};
    double along = small_angle(dir, plus_x);
    if (along <= 0.1 || along >= 179.9) {
      std::memcpy(line_s, s2, 2 * sizeof(double));
      std::memcpy(line_e, e2, 2 * sizeof(double));
      return candidate;
    }
  }
  return NULL_TAG;
}

/* The angle dimensions' preferences over the saved ones: the sheet's slope
   angle table, then the configured decimals and trailing zeros. */
void set_angle_prefs(const sheet_prefs_guard &saved, const angle_settings &settings) {
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  MY_drf_apply_prefs(&MY_drf_sheet_slope_angles, mpi, mpr);
  mpi[UF_DRF_MPI_DECIMALS] = settings.decimals;
  mpi[UF_DRF_MPI_TRAILING_ZEROS] = settings.drop_zeros;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr));
}

}  // namespace

void sheet_create_xd_angle_dim(tag_t front_view, const double mr_min[3], const double mr_max[3], int group) {
  static angle_settings settings;
  if (!read_settings(settings)) return;
  sheet_context *ctx = sheet_ctx();
  if (!ctx->slope_planes) return;
  if (front_view == NULL_TAG) {
    uc1601("mr view mr_view_tag is null,create_mr_front_ord", 1);
    return;
  }
  double m[9];
  if (UF_CALL(UF_VIEW_ask_rotation(front_view, m)) != 0) return;
  const double *view_x = m, *view_dir = m + 6;

  const xd_slope_plane *slope = first_slope_plane(ctx, group);
  if (!slope) return;
  // Seen edge-on: the face's normal lies across the view direction.
  if (std::fabs(small_angle(slope->normal, view_dir) - 90) > 1) return;

  double best_a[3] = {0, 0, 0}, best_b[3] = {0, 0, 0};
  tag_t best = slope_edge_of(slope->face, view_dir, best_a, best_b);
  if (best == NULL_TAG) return;

  double pa[2], pb[2], lo2[2], hi2[2];
  UF_CALL(UF_VIEW_map_model_to_drawing(front_view, best_a, pa));
  UF_CALL(UF_VIEW_map_model_to_drawing(front_view, best_b, pb));
  bool first_high = pa[1] > pb[1];   // on a tie the second vertex is the high end
  const double *high = first_high ? pa : pb, *other = first_high ? pb : pa;
  bool rises_right = other[0] < high[0];
  UF_CALL(UF_VIEW_map_model_to_drawing(front_view, mr_min, lo2));
  UF_CALL(UF_VIEW_map_model_to_drawing(front_view, mr_max, hi2));
  double box_lo_x = std::fmin(lo2[0], hi2[0]), box_hi_x = std::fmax(lo2[0], hi2[0]);
  double b_angle = small_angle(view_x, slope->normal) * kPi / 180;
  const double c = settings.to_edge;
  double x = rises_right ? box_hi_x - c : box_lo_x + c;
  double d = rises_right ? box_hi_x - high[0] : high[0] - box_lo_x;
  // The slope's height at the dimension's x. A normal along the view's X
  // axis is a vertical slope face: no finite height, the point stays level
  // with the high end.
  double e = high[1];
  if (std::fabs(std::sin(b_angle)) > 1e-9) {
    double t = std::tan(kPi / 2 - b_angle);
    e = t * d + high[1] - t * c;
  }

  sheet_prefs_guard saved;
  set_angle_prefs(saved, settings);
  double line_s[2] = {0, 0}, line_e[2] = {0, 0};
  tag_t line = horizontal_origin_line(ctx, front_view, line_s, line_e);
  if (line == NULL_TAG) return;
  int line_end;
  if (line_e[0] == line_s[0]) line_end = UF_DRF_last_end_point;
  else if (rises_right) line_end = line_e[0] < line_s[0] ? UF_DRF_first_end_point : UF_DRF_last_end_point;
  else line_end = line_e[0] > line_s[0] ? UF_DRF_first_end_point : UF_DRF_last_end_point;
  // A blanked insert (the quick box stands in for it) cannot carry the
  // dimension: a construction line along the slope edge does.
  tag_t slope_edge = best;
  if (is_blanked(slope->solid)) slope_edge = sheet_construction_line(best_a, best_b, kConstructionLayer);
  if (slope_edge == NULL_TAG) return;
  UF_DRF_object_t o1 = drf_object(line, front_view, line_end);
  UF_DRF_object_t o2 = drf_object(slope_edge, front_view, first_high ? UF_DRF_first_end_point : UF_DRF_last_end_point);
  double at[3];
  acute_sector_point(x, e, line_s[1], high, other, 3 * 3.5 * 2, at);
  char user[] = "a", appended_line[] = "b";
  char *appended[1] = {appended_line};
  UF_DRF_text_t text{user, 1, appended};
  tag_t dim = NULL_TAG;
  UF_CALL(UF_DRF_create_angular_dim(UF_DRF_angle_minor, &o1, &o2, &text, at, &dim));
  sheet_colour_if_wanted(dim, ctx->colours.c_cham);
}
