// Screen outlines of the region trims: the table of picked positions, the
// screen-aligned work coordinate system, the preview while the cursor moves,
// and the tool body extruded along the viewing direction.
#define UF_CALL_SOURCE "trim_split"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

void to_work(const double abs_point[3], double out[3]) {
  UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, abs_point, UF_CSYS_ROOT_WCS_COORDS, out));
}
void to_abs(const double wcs_point[3], double out[3]) {
  UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, wcs_point, UF_CSYS_WORK_COORDS, out));
}

// The rectangle's corners from two opposite points, in screen axes: p1,
// (x2, y1, z1), p2, (x1, y2, z2), absolute.
void rectangle_corners(const double p1[3], const double p2[3], double corners[4][3]) {
  double a[3], b[3];
  to_work(p1, a);
  to_work(p2, b);
  double c1[3] = {b[0], a[1], a[2]}, c2[3] = {a[0], b[1], b[2]};
  memcpy(corners[0], p1, sizeof corners[0]);
  to_abs(c1, corners[1]);
  memcpy(corners[2], p2, sizeof corners[2]);
  to_abs(c2, corners[3]);
}

// Extrudes the closed loop of lines through the points both ways along the
// viewing direction, far past the solid's box. 1 with the tool body.
int extrude_loop(const outline_state *state, const double (*points)[3], int count, tag_t *body) {
  *body = NULL_TAG;
  uf_list_p_t lines = NULL;
  if (UF_CALL(UF_MODL_create_list(&lines)) != 0) return 0;
  tag_t made[TRIM_OUTLINE_MAX_POINTS];
  int made_count = 0;
  for (int i = 0; i < count; ++i) {
    UF_CURVE_line_t line;
    memcpy(line.start_point, points[i], sizeof line.start_point);
    memcpy(line.end_point, points[(i + 1) % count], sizeof line.end_point);
    tag_t t = NULL_TAG;
    /* a loop with a side missing would make a tool of another shape */
    int put = UF_CALL(UF_CURVE_create_line(&line, &t)) == 0;
    if (put) made[made_count++] = t;
    if (!put || UF_CALL(UF_MODL_put_list_item(lines, t)) != 0) {
      UF_MODL_delete_list(&lines);
      for (int k = 0; k < made_count; ++k) UF_CALL(UF_OBJ_delete_object(made[k]));
      return 0;
    }
  }
  double extent = 0;
  for (int k = 0; k < 3; ++k) extent = fmax(extent, state->box_max[k] - state->box_min[k]);
  char low[64], high[64];
  snprintf(low, sizeof low, "-%f", 2.0 * extent);
  snprintf(high, sizeof high, "%f", 2.0 * extent);
  char *limits[2] = {low, high};
  double origin[3] = {0, 0, 0}, dir[3] = {state->view_dir[0], state->view_dir[1], state->view_dir[2]};
  uf_list_p_t features = NULL;
  // a tool whose body cannot be found is taken back: without the mark none is made
  UF_UNDO_mark_id_t before_tool = 0;
  if (!MY_set_take_back_mark(UF_UNDO_invisible, NULL, &before_tool)) {
    *body = NULL_TAG;
  } else if (UF_CALL(UF_MODL_create_extruded(lines, (char *)"0", limits, origin, dir, UF_NULLSIGN, &features)) != 0) {
    uc1601("Create extruded err", 1);
  } else {
    tag_t feature = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(features, 0, &feature)) != 0 || UF_CALL(UF_MODL_ask_feat_body(feature, body)) != 0)
      *body = NULL_TAG;
    UF_MODL_delete_list(&features);
    /* a tool whose body cannot be found would stay in the part unused */
    if (*body == NULL_TAG) UF_CALL(UF_UNDO_undo_to_mark(before_tool, NULL));
    if (*body != NULL_TAG) strip_parameters(body, 1, 0);
  }
  UF_MODL_delete_list(&lines);
  for (int i = 0; i < made_count; ++i) UF_CALL(UF_OBJ_delete_object(made[i]));
  return *body != NULL_TAG;
}

}  // namespace

void outline_solid_box(tag_t solid, outline_state *state) {
  if (MY_obj_box(solid, state->box_min, state->box_max) || MY_solid_box_edge(solid, state->box_min, state->box_max) ||
      MY_solid_box_iso(solid, state->box_min, state->box_max))
    return;
  for (int k = 0; k < 3; ++k) state->box_min[k] = state->box_max[k] = -2000.0;
}

int outline_screen_wcs(outline_state *state, const char *view_failed) {
  double view[9];
  if (UF_CALL(uc6433("", view)) != 0) {
    uc1601(view_failed, 1);
    return 0;
  }
  memcpy(state->view_dir, view + 6, sizeof state->view_dir);
  tag_t wcs = NULL_TAG, wcs_matrix = NULL_TAG;
  double origin[3], centre[3];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &wcs_matrix, origin)) != 0)
    return 0;
  for (int k = 0; k < 3; ++k) centre[k] = (state->box_min[k] + state->box_max[k]) / 2.0;
  const double *z = state->view_dir;
  double shift = (z[0] * centre[0] + z[1] * centre[1] + z[2] * centre[2]) -
                 (z[0] * origin[0] + z[1] * origin[1] + z[2] * origin[2]);
  for (int k = 0; k < 3; ++k) origin[k] += shift * z[k];
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(view, &matrix)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &csys)) != 0) return 0;
  state->screen_csys = csys;
  return UF_CALL(UF_CSYS_set_wcs(csys)) == 0;
}

void outline_restore_wcs(outline_state *state, tag_t user_wcs) {
  UF_CALL(UF_CSYS_set_wcs(user_wcs));
  if (state->screen_csys != NULL_TAG) UF_CALL(UF_OBJ_delete_object(state->screen_csys));
  state->screen_csys = NULL_TAG;
}

int outline_add_point(outline_state *state, const double point[3]) {
  if (state->count >= TRIM_OUTLINE_MAX_POINTS) {
    uc1601("轮廓点数已达上限(100个), 不再接受更多的点.", 1);
    return 0;
  }
  memcpy(state->points[state->count++], point, sizeof state->points[0]);
  return 1;
}

void outline_motion_cb(double cursor[3], UF_UI_motion_cb_data_p_t data, void *client) {
  const outline_state *state = (const outline_state *)client;
  tag_t view = data != NULL ? data->view : NULL_TAG;
  if (state == NULL || state->count == 0) return;
  if (!state->polygon) {
    double corners[5][3];
    rectangle_corners(state->points[0], cursor, corners);
    memcpy(corners[4], corners[0], sizeof corners[4]);
    UF_CALL(UF_DISP_display_ogp_polyline(view, corners, 5));
    return;
  }
  if (state->count == 1) {
    double start[3] = {state->points[0][0], state->points[0][1], state->points[0][2]};
    UF_CALL(UF_DISP_display_ogp_line(view, start, cursor));
    return;
  }
  // The stored points (the table holds at most 100), the cursor, and back
  // to the first.
  double line[TRIM_OUTLINE_MAX_POINTS + 2][3];
  int n = 0;
  for (int i = 0; i < state->count; ++i) memcpy(line[n++], state->points[i], sizeof line[0]);
  memcpy(line[n++], cursor, sizeof line[0]);
  memcpy(line[n++], state->points[0], sizeof line[0]);
  UF_CALL(UF_DISP_display_ogp_polyline(view, line, n));
}

int build_rectangle_tool(const outline_state *state, tag_t *body) {
  *body = NULL_TAG;
  if (state->count < 2) return 0;
  double corners[4][3];
  rectangle_corners(state->points[0], state->points[1], corners);
  return extrude_loop(state, corners, 4, body);
}

int build_polygon_tool(const outline_state *state, tag_t *body) {
  *body = NULL_TAG;
  if (state->count < 3) return 0;
  return extrude_loop(state, state->points, state->count, body);
}
