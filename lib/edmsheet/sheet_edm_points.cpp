/* The EDM point objects of the electrodes (made on the electrode's layer
   when missing, found again by the dimensions), point look-ups on a layer,
   the site codes that fit a burn direction, the test that an electrode
   belongs to an insert group (through the boxes of its base face's inner
   loops), and the small readers the notes and ordinates share: the
   materials of an information note, the near-Y test of a direction and the
   inspection points stored on a solid. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sheet_steps.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

int s_point_width = -1;   // the line width code of EDM points; -1: not read this run

std::vector<tag_t> layer_points(int layer) {
  std::vector<tag_t> out;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_point_type) out.push_back(object);
  }
  return out;
}

const double *touch_point(const elec_edm_record *rec) {
  return rec->have_att_side_pt ? rec->att_side_pt : rec->elec_point;
}

/* The point object of the layer at the touch point (3 decimals). */
tag_t matching_point(const elec_edm_record *rec, int layer) {
  const double *p = touch_point(rec);
  for (tag_t point : layer_points(layer)) {
    double q[3];
    if (UF_CALL(UF_CURVE_ask_point_data(point, q)) != 0) continue;
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) same = MY_round_to_decimals(q[i], 3) == MY_round_to_decimals(p[i], 3);
    if (same) return point;
  }
  return NULL_TAG;
}

int line_width_of(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return -1;
  return props.line_width;
}

/* Overlap of [a0, a1] with the group's [g0, g1]. */
bool ranges_overlap(double a0, double a1, double g0, double g1) {
  return (g0 < a0 && a0 < g1) || (g0 < a1 && a1 < g1) || (a0 <= g0 && a1 >= g1);
}

void sorted_box(const double a[3], const double b[3], double lo[3], double hi[3]) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(a[i], b[i]);
    hi[i] = std::max(a[i], b[i]);
  }
}

}  // namespace

namespace {

int whole_width(double value) {
  const double whole = std::trunc(value);
  return whole < -1000 ? -1000 : whole > 1000 ? 1000 : static_cast<int>(whole);
}

}  // namespace

int edm_point_width_code(double setting) {
  const int value = whole_width(setting);
  switch (value) {
    case 0: case 2: return 0;
    case 1: return 2;
    case 3: return 1;
    default: return value;
  }
}

int elec_on_mr_width_code(double setting) {
  const int value = whole_width(setting);
  if (value == 0) return 2;
  if (value == 1) return 0;
  if (value == 2) return 1;
  if (value == 3 || value == 4) return 2;
  if (value > 13) return 13;
  return value;
}

int ensure_edm_point(const elec_edm_record *rec, int layer) {
  if (s_point_width == -1) {
    double v = 0;
    if (!sheet_read_setting("edm_point_line_width:", &v, sheet_settings_file())) return 0;
    s_point_width = edm_point_width_code(v);
  }
  tag_t point = matching_point(rec, layer);
  if (point != NULL_TAG) {
    if (line_width_of(point) != s_point_width) MY_set_line_width(point, s_point_width);
    sheet_show_run_point(point);
    return 1;
  }
  UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  double at[3];
  std::memcpy(at, touch_point(rec), sizeof at);
  if (UF_CALL(UF_CURVE_create_point(at, &point)) != 0) {
    uc1601(rec->have_att_side_pt ? "create edm point err! att_side_pt" : "create edm point err! elec_point", 1);
    return 0;
  }
  UF_CALL(UF_OBJ_set_layer(point, layer));
  MY_set_line_width(point, s_point_width);
  sheet_show_run_point(point);
  return 1;
}

int find_edm_point(tag_t *point, const elec_edm_record *rec, int layer) {
  *point = matching_point(rec, layer);
  if (*point != NULL_TAG) return sheet_show_run_point(*point), 1;
  uc1601("find_edm_point err!", 1);
  return 0;
}

int ask_layer_point_tol(int layer, const double point[3], double tol, tag_t *found) {
  *found = NULL_TAG;
  for (tag_t candidate : layer_points(layer)) {
    double q[3];
    if (UF_CALL(UF_CURVE_ask_point_data(candidate, q)) != 0) continue;
    if (MY_equal_in_tol(q[0], point[0], tol) && MY_equal_in_tol(q[1], point[1], tol) &&
        MY_equal_in_tol(q[2], point[2], tol)) {
      *found = candidate;
      return 1;
    }
  }
  return 0;
}

int ask_layer_point(const double point[3], int layer, tag_t *found) {
  // an anchor an earlier run hid is dimensioned to again: shown for this run
  if (!ask_layer_point_tol(layer, point, 0.005, found)) return 0;
  sheet_show_run_point(*found);
  return 1;
}

int sheet_check_dir_site_code(int site_code, int direction_code) {
  int hundreds;
  switch (direction_code) {
    case 1: hundreds = 1; break;
    case -1: hundreds = 2; break;
    case -2: hundreds = 3; break;
    case 2: hundreds = 4; break;
    case 3: hundreds = 5; break;
    case -3: hundreds = 6; break;
    default: return 0;
  }
  return site_code >= hundreds * 100 + 1 && site_code <= hundreds * 100 + 4;
}

int is_elec_in_mr_group(const double gmin[3], const double gmax[3], const double emin[3], const double emax[3],
                        int direction_code, tag_t face) {
  const sheet_context *ctx = sheet_ctx();
  const math_csys_record *m = &ctx->math;
  bool in_sheet = ctx->use_wcs != 0;
  double g0[3], g1[3], e0[3], e1[3], z[3] = {0, 0, 1};
  if (sheet_boxes_in_frame()) {
    // The group box is in the frame already; the electrode's box is taken
    // into it by its eight corners (the frame is turned).
    sorted_box(gmin, gmax, g0, g1);
    sheet_box_of_model_box(emin, emax, e0, e1);
    std::memcpy(z, m->matrix + 6, sizeof z);
  } else if (in_sheet) {
    double a[3], b[3];
    MY_map_point_abs_to_csys(m->origin, m->matrix, gmin, a);
    MY_map_point_abs_to_csys(m->origin, m->matrix, gmax, b);
    sorted_box(a, b, g0, g1);
    MY_map_point_abs_to_csys(m->origin, m->matrix, emin, a);
    MY_map_point_abs_to_csys(m->origin, m->matrix, emax, b);
    sorted_box(a, b, e0, e1);
    std::memcpy(z, m->matrix + 6, sizeof z);
  } else {
    sorted_box(gmin, gmax, g0, g1);
    sorted_box(emin, emax, e0, e1);
  }
  if (!ranges_overlap(e0[2], e1[2], g0[2], g1[2])) return 0;
  int axis = std::abs(direction_code) == 1 ? 2 : std::abs(direction_code) == 2 ? 1 : std::abs(direction_code) == 3 ? 0 : -1;
  if (face != NULL_TAG && axis >= 0 && MY_equal_in_tol(std::fabs(z[axis]), 1.0, 0.01)) {
    sheet_loop_box *loops = nullptr;
    if (ask_face_loop_edges(face, &loops, in_sheet, m) && loops) {
      int inside = 0;
      for (const sheet_loop_box *b = loops; b && !inside; b = b->next)
        inside = ranges_overlap(b->min[0], b->max[0], g0[0], g1[0]) && ranges_overlap(b->min[1], b->max[1], g0[1], g1[1]);
      free_loop_box_list(loops);
      return inside;
    }
  }
  return ranges_overlap(e0[0], e1[0], g0[0], g1[0]) && ranges_overlap(e0[1], e1[1], g0[1], g1[1]);
}

int ask_face_loop_edges(tag_t face, sheet_loop_box **head, int in_csys, const math_csys_record *csys) {
  *head = nullptr;
  if (in_csys && !csys) return 0;
  uf_loop_p_t loops = nullptr;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 0;
  sheet_loop_box **tail = head;
  bool ok = true;
  for (uf_loop_p_t loop = loops; loop && ok; loop = loop->next) {
    if (loop->type == UF_MODL_LOOP_PERIPHERAL) continue;
    sheet_loop_box box;
    std::memset(&box, 0, sizeof box);
    bool first = true;
    int edges = 0;
    UF_CALL(UF_MODL_ask_list_count(loop->edge_list, &edges));
    for (int e = 0; e < edges && ok; ++e) {
      tag_t edge = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(loop->edge_list, e, &edge)) != 0) continue;
      double lo[3], hi[3];
      ok = in_csys ? MY_edge_box_dist_method_wcs_math(edge, csys->origin, csys->matrix, lo, hi) == 1
                   : MY_edge_box_verts(edge, lo, hi) == 1;
      if (!ok) break;
      for (int i = 0; i < 3; ++i) {
        box.min[i] = first ? lo[i] : std::min(box.min[i], lo[i]);
        box.max[i] = first ? hi[i] : std::max(box.max[i], hi[i]);
      }
      first = false;
    }
    if (!ok || first) continue;
    sheet_loop_box *node = static_cast<sheet_loop_box *>(std::calloc(1, sizeof *node));
    if (!node) {
      ok = false;
      break;
    }
    *node = box;
    *tail = node;
    tail = &node->next;
  }
  UF_MODL_delete_loop_list(&loops);
  if (!ok) {
    free_loop_box_list(*head);
    *head = nullptr;
  }
  return ok ? 1 : 0;
}

void free_loop_box_list(sheet_loop_box *head) {
  while (head) {
    sheet_loop_box *next = head->next;
    std::free(head);
    head = next;
  }
}

int is_dir_near_y_axis(const double direction[3], const math_csys_record *csys) {
  // The angle is measured from the sheet system's own X axis: mapping the
  // absolute X axis along with the direction would turn both alike and
  // leave the sheet system out of the answer.
  double d[3] = {direction[0], direction[1], direction[2]};
  const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  if (sheet_ctx()->use_wcs && csys) MY_map_vector_abs_to_csys(csys->matrix, direction, d);
  d[2] = 0;
  // A direction along Z has no side to lean to: it is not near Y.
  if (std::hypot(d[0], d[1]) < 1e-9) return 0;
  double angle = 0;
  if (UF_CALL(UF_VEC3_angle_between(x, d, z, &angle)) != 0) return 0;
  double a = angle * 180.0 / M_PI;
  return (a >= 45 && a <= 135) || (a > 225 && a <= 315);
}

