/* The centre lines of the insert views and the sheet origin point: model
   lines through the origin along X, Y and Z on the insert layer, long enough
   to cross the insert view, that the position dimensions attach to. Lines
   and points of earlier sheets with the same ends are found again. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_run_points.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

const int kCenterLineFont = 3;     // the host's centre-line font
const int kCenterLineColour = 155;
/* The lines reach this far (sheet millimetres) beyond the insert box. */
const double kReachBeyondBox = 5.0;
const double kLayerPointTol = 0.0003;

/* "center_line_width:" as a width code: below 0 is 0, 3 and 4 are 2, above
   13 is 13. A missing key gives 0 after the reader's message. */
int read_center_line_width(const char *file) {
  double value = 0;
  if (!sheet_read_setting("center_line_width:", &value, file)) return 0;
  if (!(value >= 0)) return 0;
  const int code = value > 13 ? 13 : static_cast<int>(value);
  return code == 3 || code == 4 ? 2 : code;
}

/* The width code of the centre lines, read once per run for the family
   (the insert's lines and the groups' lines each read it on first use). */
int center_line_width(const char *family) {
  sheet_key_table &keys = sheet_family_keys(family);
  if (!keys.loaded) {
    keys.keep("center_line_width:", read_center_line_width(keys.file.c_str()));
    keys.loaded = true;
  }
  return static_cast<int>(keys.get("center_line_width:"));
}

struct line_ends {
  double start[3], end[3];
};

/* The expected X, Y and Z lines through origin for the box. */
void expected_lines(const double box_min[3], const double box_max[3], const double origin[3], double view_scale,
                    line_ends lines[3]) {
  double r = kReachBeyondBox / view_scale, at[3];
  sheet_box_point_of_model(origin, at);
  for (int axis = 0; axis < 3; ++axis) {
    double start[3], end[3];
    for (int k = 0; k < 3; ++k) {
      start[k] = k == axis ? box_min[k] - r : at[k];
      end[k] = k == axis ? box_max[k] + r : at[k];
    }
    sheet_box_model_point(start, lines[axis].start);
    sheet_box_model_point(end, lines[axis].end);
  }
}

bool of_type(tag_t object, int wanted) {
  int type = 0, subtype = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == wanted;
}

bool visible_of_type(tag_t object, int wanted) {
  if (!of_type(object, wanted)) return false;
  UF_OBJ_disp_props_t props{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &props)) == 0 && props.blank_status == UF_OBJ_NOT_BLANKED;
}

/* The part's modelling tolerance: coordinates read back from a saved part
   are rounded, so earlier lines match only within it. */
double modelling_tolerance(void) {
  double tolerance = 0;
  if (UF_CALL(UF_MODL_ask_distance_tolerance(&tolerance)) != 0 || !(tolerance > 0)) tolerance = 0.01;
  return tolerance;
}


/* Walks the layer for visible lines with the expected ends within the
   modelling tolerance (stored start first) and, when point is given, a point
   at origin, shown or not (an earlier run hid its own at its end: one found
   only when shown would be made anew on every run); a later match replaces
   an earlier one. */
void find_on_layer(int layer, const line_ends expected[3], tag_t lines[3], const double origin[3], tag_t *point,
                   int width) {
  const double tol = modelling_tolerance();
  tag_t object = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
    if (visible_of_type(object, UF_line_type)) {
      UF_CURVE_line_t data;
      if (UF_CALL(UF_CURVE_ask_line_data(object, &data)) != 0) continue;
      for (int axis = 0; axis < 3; ++axis)
        if (MY_same_point_in_tol(data.start_point, expected[axis].start, tol) &&
            MY_same_point_in_tol(data.end_point, expected[axis].end, tol)) {
          lines[axis] = object;
          if (width >= 0) {
            UF_CALL(UF_OBJ_set_font(object, kCenterLineFont));
            MY_set_line_width(object, width);
          }
        }
    } else if (point && of_type(object, UF_point_type)) {
      double at[3];
      if (UF_CALL(UF_CURVE_ask_point_data(object, at)) == 0 && MY_same_point_in_tol(at, origin, tol)) *point = object;
    }
  }
}

/* The lines not found made on the layer; the sheets made before keep
   their own lines alone (one of another scale or origin reaches past
   theirs, through the texts laid out there). */
void create_missing_lines(const line_ends expected[3], tag_t lines[3], int layer, tag_t drawing) {
  for (int axis = 0; axis < 3; ++axis) {
    if (lines[axis] != NULL_TAG) continue;
    UF_CURVE_line_t data;
    for (int k = 0; k < 3; ++k) data.start_point[k] = expected[axis].start[k], data.end_point[k] = expected[axis].end[k];
    if (UF_CALL(UF_CURVE_create_line(&data, &lines[axis])) != 0) continue;
    UF_CALL(UF_OBJ_set_layer(lines[axis], layer));
    sheet_erase_from_other_sheets(lines[axis], drawing);
  }
}

void dress_lines(const tag_t lines[3], int width) {
  for (int axis = 0; axis < 3; ++axis) {
    if (lines[axis] == NULL_TAG) continue;
    UF_CALL(UF_OBJ_set_font(lines[axis], kCenterLineFont));
    MY_set_line_width(lines[axis], width);
    UF_CALL(UF_OBJ_set_color(lines[axis], kCenterLineColour));
  }
}

}  // namespace

int sheet_create_mr_center_lines(const double box_min[3], const double box_max[3], tag_t drawing, double view_scale,
                           int mr_layer) {
  const int width = center_line_width("center_lines");
  sheet_context *ctx = sheet_ctx();
  double origin[3] = {0, 0, 0};
  if (ctx->use_wcs)
    for (int k = 0; k < 3; ++k) origin[k] = ctx->math.origin[k];
  line_ends expected[3];
  expected_lines(box_min, box_max, origin, view_scale, expected);
  tag_t lines[3] = {NULL_TAG, NULL_TAG, NULL_TAG}, point = NULL_TAG;
  find_on_layer(mr_layer, expected, lines, origin, &point, width);
  sheet_show_run_point(point);   // the ordinates attach to it; hidden when the run ends
  ctx->center_line_x = lines[0], ctx->center_line_y = lines[1], ctx->center_line_z = lines[2];
  ctx->origin_point = point;
  if (lines[0] && lines[1] && lines[2] && point) return 1;

  UF_CALL(UF_DRAW_set_display_state(1));
  create_missing_lines(expected, lines, mr_layer, drawing);
  if (point == NULL_TAG && UF_CALL(UF_CURVE_create_point(origin, &point)) == 0) {
    UF_CALL(UF_OBJ_set_layer(point, mr_layer));
    sheet_erase_from_other_sheets(point, drawing);
    sheet_show_run_point(point);
  }
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  dress_lines(lines, width);
  ctx->center_line_x = lines[0], ctx->center_line_y = lines[1], ctx->center_line_z = lines[2];
  ctx->origin_point = point;
  return 1;
}

int sheet_create_mr_group_center_lines(const double box_min[3], const double box_max[3], tag_t drawing, double view_scale,
                                 int mr_layer, int group) {
  const int width = center_line_width("center_lines.groups");
  if (group < 0 || group >= SHEET_GROUP_MAX) return 1;
  sheet_context *ctx = sheet_ctx();
  sheet_group_lines *g = &ctx->group_lines[group];
  double origin[3] = {0, 0, 0};
  if (g->origin_point != NULL_TAG) UF_CALL(UF_CURVE_ask_point_data(g->origin_point, origin));
  line_ends expected[3];
  expected_lines(box_min, box_max, origin, view_scale, expected);
  tag_t lines[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
  find_on_layer(mr_layer, expected, lines, origin, nullptr, -1);
  UF_CALL(UF_DRAW_set_display_state(1));
  create_missing_lines(expected, lines, mr_layer, drawing);
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  dress_lines(lines, width);
  g->center_line_x = lines[0], g->center_line_y = lines[1], g->center_line_z = lines[2];
  return 1;
}

int sheet_ask_layer_point_disp(int layer, const double point[3], tag_t *point_tag) {
  *point_tag = NULL_TAG;
  tag_t object = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
    if (!visible_of_type(object, UF_point_type)) continue;
    double at[3];
    if (UF_CALL(UF_CURVE_ask_point_data(object, at)) != 0) continue;
    if (MY_equal_in_tol(at[0], point[0], kLayerPointTol) && MY_equal_in_tol(at[1], point[1], kLayerPointTol) &&
        MY_equal_in_tol(at[2], point[2], kLayerPointTol)) {
      *point_tag = object;
      return 1;
    }
  }
  return 0;
}
