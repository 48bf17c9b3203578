/* The EDM-position dimensions: the distance of each electrode's EDM point
   from the sheet origin as linear dimensions on the insert's top and front
   views, measured to the views' centre lines and set outside the insert on
   the EDM point's side (on a several-electrode sheet in lanes by the
   electrode's sequence number). The sides taken are handed back for the
   ordinate builders of the same views. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>

#include "sheet_context.h"
#include "sheet_place.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* Sheet millimetres: the character width the text fit counts with, the
   clearance of a dimension from the insert outline, and the lane spacing. */
const double kCharWidth = 3.175;
const double kAbove = 11, kBelow = 4, kRight = 4, kLeft = 11;
const double kLaneStep = 10, kGroupShift = 12;
const double kLaneHalf = 2.0;   // half a value's height and a little: its frame may touch the list's top line

struct edm_dim_settings {
  bool read = false;
  int decimals = 0;
  int arrow_type = 0;
};

bool read_settings(edm_dim_settings &s) {
  if (s.read && sheet_family_keys("edm_dims").loaded) return true;
  int decimals = 0;
  int arrow = SHEET_ARROW_UNREAD;
  if (!sheet_read_decimals("edm_number_decimals:", &decimals, sheet_settings_file())) return false;
  if (!sheet_read_arrow_type(&arrow)) return false;
  s.decimals = decimals;
  s.arrow_type = arrow;
  s.read = sheet_family_keys("edm_dims").loaded = true;
  return true;
}

/* The working preferences of the position dimensions over the saved ones. */
void set_working_prefs(const sheet_prefs_guard &saved, const edm_dim_settings &s, bool hide_appended) {
  if (saved.have_lettering) {
    UF_DRF_lettering_preferences_t lettering = saved.lettering;
    lettering.general_text_frame_gap = 0.5;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  mpi[UF_DRF_MPI_DECIMALS] = s.decimals;
  if (sheet_ctx()->edm_number_border) mpi[UF_DRF_MPI_VALUE_FRAME] = 8;
  if (hide_appended) mpi[UF_DRF_MPI_APPENDED_TEXT] = 1;
  mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 3;
  mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 2;
  mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0;
  sheet_apply_arrow_type(s.arrow_type, mpi);
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.175;
  mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = 0.75;
  mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = 0.1;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 3.175;
  if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  std::memcpy(radius, saved.radius, sizeof radius);
  std::memcpy(diameter, saved.diameter, sizeof diameter);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

bool valid_dir_code(int dir_code) {
  int hundreds = dir_code / 100, units = dir_code % 100;
  return hundreds >= 1 && hundreds <= 6 && units >= 1 && units <= 4;
}

/* The model axes that lie horizontal and vertical in the top view, and the
   one the front view's heights run along. */
void view_axes(int dir_code, int *h, int *v, int *front) {
  int hundreds = dir_code / 100;
  bool turned = dir_code % 2 == 0;
  static const int plain[7][2] = {{0, 0}, {0, 1}, {0, 1}, {0, 2}, {0, 2}, {2, 1}, {2, 1}};
  *h = turned ? plain[hundreds][1] : plain[hundreds][0];
  *v = turned ? plain[hundreds][0] : plain[hundreds][1];
  static const int heights[7] = {0, 2, 2, 1, 1, 0, 0};
  *front = heights[hundreds];
}

/* What every position dimension needs of its view. */
struct view_frame {
  tag_t view = NULL_TAG;
  bool have_scale = false;     // the view's scale could be read
  bool have_point = false;     // the EDM point's place could be read and mapped
  double scale = 1;
  double edm[3] = {0, 0, 0};   // the EDM point, model
  double e[2] = {0, 0};        // the EDM point, drawing
  double mid[2] = {0, 0};      // the insert's middle, drawing: which side a dimension takes
  double lo[2] = {0, 0}, hi[2] = {0, 0};   // what the view draws: the lanes stand off it
};

view_frame frame_of(tag_t view, const double mr_min[3], const double mr_max[3], tag_t edm_point) {
  view_frame f;
  f.view = view;
  f.have_scale = UF_CALL(UF_DRAW_ask_view_scale(view, &f.scale)) == 0;
  f.have_point = UF_CALL(UF_CURVE_ask_point_data(edm_point, f.edm)) == 0 &&
                 UF_CALL(UF_VIEW_map_model_to_drawing(view, f.edm, f.e)) == 0;
  double a[2] = {0, 0}, b[2] = {0, 0};
  sheet_map_box_point_to_drawing(view, mr_min, a);
  sheet_map_box_point_to_drawing(view, mr_max, b);
  for (int k = 0; k < 2; ++k) f.lo[k] = std::fmin(a[k], b[k]), f.hi[k] = std::fmax(a[k], b[k]);
  for (int k = 0; k < 2; ++k) f.mid[k] = (f.lo[k] + f.hi[k]) / 2;
  // The views show the electrodes, clamps and origin too, which may stand
  // past the insert (an electrode above a turned insert's face): a lane
  // set off the insert's box alone would put its boxed value on them.
  const sheet_context *ctx = sheet_ctx();
  if (ctx->have_drawn_box) {
    sheet_map_box_point_to_drawing(view, ctx->drawn_min, a);
    sheet_map_box_point_to_drawing(view, ctx->drawn_max, b);
    for (int k = 0; k < 2; ++k)
      f.lo[k] = std::fmin(f.lo[k], std::fmin(a[k], b[k])), f.hi[k] = std::fmax(f.hi[k], std::fmax(a[k], b[k]));
  }
  return f;
}

double distance_along(int axis, const double point[3]) {
  if (sheet_boxes_in_frame()) {
    double in_frame[3];
    sheet_box_point_of_model(point, in_frame);   // the frame's origin is its zero
    return std::fabs(in_frame[axis]);
  }
  return std::fabs(sheet_ctx()->math.origin[axis] - point[axis]);
}

/* The text-fit shift: a dimension shorter than its two-decimal text puts
   the text beside the EDM point, away from the centre line. */
bool text_fit(double distance, double scale, double line_at, double edm_at, double *at) {
  char text[64];
  double w = static_cast<double>(std::strlen(MY_format_decimals(distance, 2, text))) * kCharWidth;
  if (std::fabs(distance * scale) >= w) return false;
  *at = line_at <= edm_at ? edm_at + w / 2 + 4 : edm_at - w / 2 - 4;
  return true;
}

void line_start_on_drawing(tag_t view, tag_t line, double out[2]) {
  UF_CURVE_line_t data;
  out[0] = out[1] = 0;
  if (UF_CALL(UF_CURVE_ask_line_data(line, &data)) == 0)
    UF_CALL(UF_VIEW_map_model_to_drawing(view, data.start_point, out));
}

UF_DRF_object_t drf_object(tag_t object, tag_t view) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  o.object_tag = object;
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  o.object_assoc_modifier = UF_DRF_first_end_point;
  return o;
}

/* One dimension from the EDM point to the centre line at the point where
   its text goes (horizontal: at y; vertical: at x). */
tag_t make_dimension(const view_frame &f, tag_t edm_point, tag_t line, bool horizontal, double distance,
                     double across_at) {
  const sheet_edition *edition = sheet_ctx()->edition;
  if (line == NULL_TAG && edition && edition->lists_skipped_dimensions) {
    sheet_list_skipped_dimension(nullptr, horizontal ? "EDM 位置的水平尺寸" : "EDM 位置的竖直尺寸",
                                 horizontal ? "视图中没有竖直的中心线" : "视图中没有水平的中心线");
    return NULL_TAG;
  }
  double l[2];
  line_start_on_drawing(f.view, line, l);
  int along = horizontal ? 0 : 1;
  double at[3] = {0, 0, 0};
  at[along] = (l[along] + f.e[along]) / 2;
  text_fit(distance, f.scale, l[along], f.e[along], &at[along]);
  at[1 - along] = across_at;
  UF_DRF_object_t o1 = drf_object(edm_point, f.view), o2 = drf_object(line, f.view);
  char user[] = "h", empty[] = "";
  char *appended[1] = {empty};
  UF_DRF_text_t text{user, 1, appended};
  tag_t dim = NULL_TAG;
  if (horizontal)
    UF_CALL(UF_DRF_create_horizontal_dim(&o1, &o2, &text, at, &dim));
  else
    UF_CALL(UF_DRF_create_vertical_dim(&o1, &o2, &text, at, &dim));
  sheet_colour_if_wanted(dim, sheet_ctx()->colours.edm);
  return dim;
}

/* Whether the EDM point lies at or past the middle of the insert along
   the sheet axis k. A point on the middle counts as past it wherever the
   part stands: mapped through a turned work frame the middle and the point
   pick up rounding noise of either sign, which must not flip the side. */
char at_or_past_middle(const view_frame &f, int k) {
  const double kMiddleTol = 1e-6;
  return f.e[k] >= f.mid[k] - kMiddleTol ? 1 : 0;
}

void top_sides(const view_frame &f, edm_dim_side *side) {
  side->flag[1] = at_or_past_middle(f, 1);
  side->flag[0] = at_or_past_middle(f, 0);
}

/* Where the insert's front view stands on the sheet, bottom and top (y),
   false without one. */
bool front_view_span(const view_frame &f, double *bottom, double *top) {
  const sheet_context *ctx = sheet_ctx();
  const tag_t front = ctx->mr_front_view;
  if (front == NULL_TAG || front == f.view || !ctx->have_drawn_box) return false;
  double a[2] = {0, 0}, b[2] = {0, 0};
  sheet_map_box_point_to_drawing(front, ctx->drawn_min, a);
  sheet_map_box_point_to_drawing(front, ctx->drawn_max, b);
  *bottom = std::fmin(a[1], b[1]);
  *top = std::fmax(a[1], b[1]);
  return true;
}

/* The top of the insert's front view where it stands under the top view
   (the top view uppermost): the space between the views is the lanes'
   fixed step, so lane 2 would lie on the electrodes' tops and lane 4 run
   through the front view. Beside or above the top view it blocks no lower
   lane. */
bool front_view_under(const view_frame &f, double *top) {
  double bottom = 0;
  return front_view_span(f, &bottom, top) && *top < f.lo[1];
}

/* The lower lanes stand over whatever the sheet keeps under the insert's
   view: the check list placed there by its settings, the EDM list's
   heading, the title block. A lane whose value would reach into them would
   have its line run through the list's values, and the layout pass finds
   it no room (it moves a dimension out, further in); the front view stacked
   under the top view stops them likewise. Such a lane 2 comes up
   to the band just above the list, while that band stays clear of the
   electrodes' labels under the view; else it goes over the view, to the
   next lane above that the frame has room for. Such a lane 4 goes over the
   view (one lane further when lane 2 went there too). With no such room a
   lane stays. Both lanes judge by the floor under the insert's views (the
   run finds it before the lanes: sheet_context.h), so that they agree on
   where lane 2 went. */
double lower_lane_or_above(const view_frame &f, int lane) {
  const double kLabelRoom = 8.0;   // under the view: the electrodes' labels and the origin's mark
  const double lane2 = f.lo[1] - kBelow - kGroupShift, lane4 = lane2 - kLaneStep;
  const double own = lane == 2 ? lane2 : lane4;
  const sheet_context *ctx = sheet_ctx();
  double floor = ctx->have_lane_floor ? ctx->lane_floor : -1e300, front_top = 0;
  if (front_view_under(f, &front_top)) floor = std::fmax(floor, front_top);
  if (floor <= -1e299 || own - kLaneHalf >= floor) return own;
  const double band = floor + kLaneHalf + 0.5;
  const bool lane2_blocked = lane2 - kLaneHalf < floor, band_free = band <= f.lo[1] - kLabelRoom;
  if (lane == 2 && band_free) return band;
  tag_t drawing = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) return own;
  const double ceiling = sheet_lowest_line_above(drawing, f.lo[0], f.hi[0], f.hi[1]);
  // lanes 1 and 3 hold the first two lanes above
  auto above = [&](int n) { return f.hi[1] + kAbove + n * kLaneStep; };
  const bool lane2_above = lane2_blocked && !band_free && above(2) + kLaneHalf < ceiling;
  const double y = above(lane == 4 && lane2_above ? 3 : 2);
  return y + kLaneHalf < ceiling ? y : own;
}

/* The front view stacked over the top view (as shipped) stands a lane
   step and a little above it: lane 3 would run through the front view, on
   its outlines where the front view is low (a thin insert at a small
   scale). It goes under the view, a lane past lane 4, where the floor under
   the views leaves it room; else over the front view, where the frame
   leaves room; else it stays. */
double upper_lane_or_below(const view_frame &f) {
  const double own = f.hi[1] + kAbove + kLaneStep;
  double front_bottom = 0, front_top = 0;
  if (!front_view_span(f, &front_bottom, &front_top) || front_bottom <= f.hi[1] || own + kLaneHalf <= front_bottom)
    return own;
  const sheet_context *ctx = sheet_ctx();
  const double below = f.lo[1] - kBelow - kGroupShift - 2 * kLaneStep;
  if (!ctx->have_lane_floor || below - kLaneHalf >= ctx->lane_floor) return below;
  tag_t drawing = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) return own;
  const double over = front_top + kAbove;
  return over + kLaneHalf < sheet_lowest_line_above(drawing, f.lo[0], f.hi[0], front_top) ? over : own;
}

int view_error(void) {
  uc1601("视图错误!", 1);
  return 0;
}

}  // namespace

namespace {
/* The text shown for an electrode without a sequence number, read once per
   sheet context from the context's catalogue. */
struct LaneError {
  bool read;
  char text[FRAME_TEXT_BUFSIZE];
};
}  // namespace

int sheet_is_value_near(double a, double b, double tol) { return b - tol < a && a < b + tol; }

int sheet_create_mr_top_edm_dim(tag_t top_view, const double mr_min[3], const double mr_max[3], tag_t edm_point,
                          edm_dim_side *side, int dir_code) {
  static edm_dim_settings settings;
  if (!read_settings(settings)) return 0;
  sheet_prefs_guard saved;
  set_working_prefs(saved, settings, false);
  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(top_view, &vertical, &horizontal);
  view_frame f = frame_of(top_view, mr_min, mr_max, edm_point);
  // Without the view's scale the texts cannot be fitted to their
  // dimensions, and without the EDM point's place a dimension would measure
  // from the origin: the reported failure stops the sheet.
  if (!f.have_scale || !f.have_point) return 0;
  if (!valid_dir_code(dir_code)) return view_error();
  int h = 0, v = 0, front = 0;
  view_axes(dir_code, &h, &v, &front);
  top_sides(f, side);
  make_dimension(f, edm_point, vertical, true, distance_along(h, f.edm),
                 side->flag[1] ? f.hi[1] + kAbove : f.lo[1] - kBelow);
  make_dimension(f, edm_point, horizontal, false, distance_along(v, f.edm),
                 side->flag[0] ? f.hi[0] + kRight : f.lo[0] - kLeft);
  return 1;
}

int sheet_create_mr_top_dim_j(tag_t top_view, const double mr_min[3], const double mr_max[3], const elec_edm_record *elec,
                        tag_t edm_point, edm_dim_side *side, int dir_code) {
  static edm_dim_settings settings;
  static LaneError s_lane_error;
  if (!read_settings(settings)) return 0;
  LaneError &no_lane = sheet_context_record(s_lane_error, "edm_dims.lane_error");
  if (!no_lane.read) {
    if (!read_lang_text("create_mr_top_dim_j_01:", no_lane.text, sheet_catalogue())) return 0;
    no_lane.read = true;
  }
  sheet_prefs_guard saved;
  set_working_prefs(saved, settings, true);
  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(top_view, &vertical, &horizontal);
  view_frame f = frame_of(top_view, mr_min, mr_max, edm_point);
  if (!f.have_scale || !f.have_point) return 0;
  // The sequence number picks one of four lanes around the view; beyond 28
  // the lanes repeat (the dimensions of electrode 29 lie in lane 1 with
  // those of 1, 5, ...) rather than the sheet stopping.
  int seq = elec->layer_info[2];
  if (seq < 1) {
    uc1601(no_lane.text, 1);
    return 0;
  }
  if (!valid_dir_code(dir_code)) return view_error();
  int lane = (seq - 1) % 4 + 1;
  bool last_of_layer = seq == elec->layer_info[1];
  double y = 0, x = 0;
  switch (lane) {
    case 1: y = f.hi[1] + kAbove, x = f.lo[0] - kLeft; break;
    case 2:
      y = f.lo[1] - kBelow - kGroupShift;
      x = last_of_layer ? f.hi[0] + kRight + kGroupShift : f.lo[0] - kLeft - kLaneStep;
      break;
    case 3: y = f.hi[1] + kAbove + kLaneStep, x = f.hi[0] + kRight + kGroupShift; break;
    default: y = f.lo[1] - kBelow - kGroupShift - kLaneStep, x = f.hi[0] + kRight + kGroupShift + kLaneStep; break;
  }
  if (lane == 2 || lane == 4) y = lower_lane_or_above(f, lane);
  if (lane == 3) y = upper_lane_or_below(f);
  int h = 0, v = 0, front = 0;
  view_axes(dir_code, &h, &v, &front);
  make_dimension(f, edm_point, vertical, true, distance_along(h, f.edm), y);
  make_dimension(f, edm_point, horizontal, false, distance_along(v, f.edm), x);
  side->flag[0] = 0;
  side->flag[1] = 1;
  return 1;
}

int sheet_create_mr_front_edm_dim(tag_t front_view, const double mr_min[3], const double mr_max[3],
                            const elec_edm_record *elec, tag_t edm_point, edm_dim_side *side, int dir_code) {
  (void)elec;
  static edm_dim_settings settings;
  if (!read_settings(settings)) return 0;
  sheet_prefs_guard saved;
  set_working_prefs(saved, settings, false);
  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(front_view, &vertical, &horizontal);
  view_frame f = frame_of(front_view, mr_min, mr_max, edm_point);
  if (!f.have_scale || !f.have_point) return 0;
  if (!valid_dir_code(dir_code)) return view_error();
  int h = 0, v = 0, front = 0;
  view_axes(dir_code, &h, &v, &front);
  side->flag[0] = at_or_past_middle(f, 0);
  if (make_dimension(f, edm_point, horizontal, false, distance_along(front, f.edm),
                     side->flag[0] ? f.hi[0] + kRight : f.lo[0] - kLeft) != NULL_TAG) {
    // The height dimension that may follow on this side stands a lane
    // further out, not on this one.
    sheet_ctx()->front_edm_dim_view = front_view;
    sheet_ctx()->front_edm_dim_side = side->flag[0];
  }
  return 1;
}

int sheet_ask_mr_top_edm_dim_side(tag_t top_view, const double mr_min[3], const double mr_max[3], tag_t edm_point,
                            edm_dim_side *side, int dir_code) {
  if (!valid_dir_code(dir_code)) return view_error();
  top_sides(frame_of(top_view, mr_min, mr_max, edm_point), side);
  return 1;
}

int sheet_ask_mr_front_edm_dim_side(tag_t front_view, const double mr_min[3], const double mr_max[3],
                              const elec_edm_record *elec, tag_t edm_point, edm_dim_side *side, int dir_code) {
  (void)elec;
  if (!valid_dir_code(dir_code)) return view_error();
  view_frame f = frame_of(front_view, mr_min, mr_max, edm_point);
  side->flag[0] = at_or_past_middle(f, 0);
  return 1;
}
