/* The outline edges of the insert at the limits of its box as one view sees
   them: per side of the box in the view plane, the edge along the whole side
   on the view's depth side, along the whole side at any depth, the longest
   edge lying in the side's plane and an edge touching it. The ordinate and
   height dimensions hang on these edges. Everything is compared in the
   sheet's (or group's) frame after rounding to two decimals. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>
#include <vector>

#include "sheet_builders.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

/* Solids taken from the layers, and from a given list. */
const int kLayerSolidMax = 200;
const int kListedSolidMax = 50;

/* The view plane: horizontal axis h, vertical axis v, depth axis d and
   whether the depth side is the high one. */
struct view_plane {
  int h, v, d;
  bool depth_high;
};
const view_plane kTopPlane = {0, 1, 2, false};
const view_plane kFrontPlane = {0, 2, 1, true};
const view_plane kSidePlane = {1, 2, 0, false};

struct edge_finder {
  view_plane plane;
  const math_csys_record *csys;
  double lo[3], hi[3];
  tag_t slot[16];
  double held_length[16];   // slots 4, 5, 12, 13: the held edge's length along its axis
};

void map_rounded(const edge_finder &f, const double in[3], double out[3], bool round) {
  MY_map_point_abs_to_csys(f.csys->origin, f.csys->matrix, in, out);
  if (round)
    for (int i = 0; i < 3; ++i) out[i] = MY_round_to_decimals(out[i], 2);
}

/* Whether the two ends are a and b, either way round, on the axes given. */
bool ends_are(const double p1[3], const double p2[3], const double a[3], const double b[3], const int *axes,
              int axis_count) {
  bool forward = true, backward = true;
  for (int i = 0; i < axis_count; ++i) {
    int k = axes[i];
    forward = forward && p1[k] == a[k] && p2[k] == b[k];
    backward = backward && p1[k] == b[k] && p2[k] == a[k];
  }
  return forward || backward;
}

/* Slots of one side: base + 0 for the low side, + 1 for the high side.
   across: the axis the side is a limit of; along: the axis the side runs. */
void test_side_slots(edge_finder &f, tag_t edge, const double p1[3], const double p2[3], int across, int along,
                     int first_slot) {
  const int depth = f.plane.d;
  const double d0 = f.plane.depth_high ? f.hi[depth] : f.lo[depth];
  for (int high = 0; high < 2; ++high) {
    double limit = high ? f.hi[across] : f.lo[across];
    double a[3], b[3];
    a[across] = b[across] = limit;
    a[along] = f.lo[along];
    b[along] = f.hi[along];
    a[depth] = b[depth] = d0;
    const int all_axes[3] = {across, along, depth};
    if (ends_are(p1, p2, a, b, all_axes, 3)) f.slot[first_slot + high] = edge;
    if (ends_are(p1, p2, a, b, all_axes, 2)) f.slot[first_slot + 2 + high] = edge;
    if (p1[across] == limit && p2[across] == limit && p1[along] != p2[along]) {
      double length = std::fabs(p1[along] - p2[along]);
      int s = first_slot + 4 + high;
      if (f.slot[s] == NULL_TAG) {
        f.slot[s] = edge;
        f.held_length[s] = length;
      } else {
        // The held edge is measured again unrounded, as the competitor is
        // compared with the edge itself rather than with a rounded record.
        double h1[3], h2[3], m1[3], m2[3];
        int n = 0;
        if (UF_CALL(UF_MODL_ask_edge_verts(f.slot[s], h1, h2, &n)) == 0) {
          map_rounded(f, h1, m1, false);
          map_rounded(f, h2, m2, false);
          f.held_length[s] = std::fabs(m1[along] - m2[along]);
        }
        if (length > f.held_length[s]) {
          f.slot[s] = edge;
          f.held_length[s] = length;
        }
      }
    }
  }
}

void test_touch_slots(edge_finder &f, tag_t edge, const double p1[3], const double p2[3], int across, int first_slot) {
  const int h = f.plane.h, v = f.plane.v;
  bool differ = p1[h] != p2[h] || p1[v] != p2[v];
  if (!differ) return;   // an edge along the depth axis touches no side
  for (int high = 0; high < 2; ++high) {
    double limit = high ? f.hi[across] : f.lo[across];
    if (p1[across] == limit || p2[across] == limit) f.slot[first_slot + 6 + high] = edge;
  }
}

void test_edge(edge_finder &f, tag_t edge) {
  int type = 0, count = 0;
  double a[3], b[3], p1[3], p2[3];
  if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) != 0) return;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &count)) != 0) return;
  map_rounded(f, a, p1, count == 2);
  map_rounded(f, b, p2, count == 2);
  if (type != UF_MODL_LINEAR_EDGE) return;
  test_side_slots(f, edge, p1, p2, f.plane.v, f.plane.h, 0);
  test_side_slots(f, edge, p1, p2, f.plane.h, f.plane.v, 8);
  if (count != 2) return;
  test_touch_slots(f, edge, p1, p2, f.plane.v, 0);
  test_touch_slots(f, edge, p1, p2, f.plane.h, 8);
}

bool is_blanked(tag_t object) {
  UF_OBJ_disp_props_t props{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &props)) == 0 && props.blank_status != 0;
}

void walk_edge_list(edge_finder &f, uf_list_p_t edges) {
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  for (int i = 0; i < n; ++i) {
    tag_t edge = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) == 0) test_edge(f, edge);
  }
  UF_CALL(UF_MODL_delete_list(&edges));
}

enum class edge_source { bodies, faces };

int find_box_edges(const view_plane &plane, edge_source source, const tag_t *objects, int count,
                   const double corner1[3], const double corner2[3], mr_box_edges *out,
                   const math_csys_record *csys) {
  if (count < 1 || !objects) {
    uc1601("实体数目为0,无法计算!", 1);
    return 0;
  }
  edge_finder f{};
  f.plane = plane;
  f.csys = csys;
  // Corners given in the frame's coordinates (sheet_boxes_in_frame) are
  // taken to the model first, as the edges are.
  double c1[3], c2[3], m1[3], m2[3];
  sheet_box_model_point(corner1, c1);
  sheet_box_model_point(corner2, c2);
  map_rounded(f, c1, m1, false);
  map_rounded(f, c2, m2, false);
  for (int i = 0; i < 3; ++i) {
    f.lo[i] = MY_round_to_decimals(std::fmin(m1[i], m2[i]), 2);
    f.hi[i] = MY_round_to_decimals(std::fmax(m1[i], m2[i]), 2);
  }
  for (int i = 0; i < count; ++i) {
    if (is_blanked(objects[i])) continue;
    uf_list_p_t edges = nullptr;
    int failed = source == edge_source::bodies ? UF_CALL(UF_MODL_ask_body_edges(objects[i], &edges))
                                               : UF_CALL(UF_MODL_ask_face_edges(objects[i], &edges));
    if (failed == 0) walk_edge_list(f, edges);
  }
  std::memcpy(out->edge, f.slot, sizeof f.slot);
  return 1;
}

bool is_solid(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_solid_type &&
         subtype == UF_solid_body_subtype && UF_MODL_ask_body_type(object, &body_type) == 0 &&
         body_type == UF_MODL_SOLID_BODY;
}

/* The solids of the list (at most 50) or, without one, of the layers (at
   most 200). */
std::vector<tag_t> gather_solids(const int layers[SHEET_LAYER_LIST_MAX], const tag_t *solids, int count) {
  std::vector<tag_t> out;
  if (solids) {
    for (int i = 0; i < count && i < kListedSolidMax; ++i) out.push_back(solids[i]);
    return out;
  }
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0; ++i) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(layers[i], &object) == 0 && object != NULL_TAG) {
      if (!is_solid(object)) continue;
      if (static_cast<int>(out.size()) >= kLayerSolidMax) return out;
      out.push_back(object);
    }
  }
  return out;
}

}  // namespace

int sheet_ask_mr_box_edges(const tag_t *solids, int count, const double corner1[3], const double corner2[3],
                     mr_box_edges *out, const math_csys_record *csys) {
  return find_box_edges(kTopPlane, edge_source::bodies, solids, count, corner1, corner2, out, csys);
}

int sheet_ask_mr_box_edges_front(const tag_t *solids, int count, const double corner1[3], const double corner2[3],
                           mr_box_edges *out, const math_csys_record *csys) {
  return find_box_edges(kFrontPlane, edge_source::bodies, solids, count, corner1, corner2, out, csys);
}

int sheet_ask_mr_box_edges_side(const tag_t *solids, int count, const double corner1[3], const double corner2[3],
                          mr_box_edges *out, const math_csys_record *csys) {
  return find_box_edges(kSidePlane, edge_source::bodies, solids, count, corner1, corner2, out, csys);
}

int sheet_ask_mr_layer_box_edges(const int layers[SHEET_LAYER_LIST_MAX], const double corner1[3], const double corner2[3],
                           mr_box_edges *out, const tag_t *solids, int count, const math_csys_record *csys) {
  std::vector<tag_t> gathered = gather_solids(layers, solids, count);
  return find_box_edges(kTopPlane, edge_source::bodies, gathered.data(), static_cast<int>(gathered.size()), corner1,
                        corner2, out, csys);
}

int sheet_ask_mr_layer_box_edges_front(const int layers[SHEET_LAYER_LIST_MAX], const double corner1[3],
                                 const double corner2[3], mr_box_edges *out, const tag_t *solids, int count,
                                 const math_csys_record *csys) {
  std::vector<tag_t> gathered = gather_solids(layers, solids, count);
  return find_box_edges(kFrontPlane, edge_source::bodies, gathered.data(), static_cast<int>(gathered.size()),
                        corner1, corner2, out, csys);
}

int sheet_ask_mr_face_box_edges(const tag_t *faces, int count, const double corner1[3], const double corner2[3],
                             mr_box_edges *out, const math_csys_record *csys) {
  return find_box_edges(kTopPlane, edge_source::faces, faces, count, corner1, corner2, out, csys);
}

int sheet_ask_mr_face_box_edges_front(const tag_t *faces, int count, const double corner1[3], const double corner2[3],
                                   mr_box_edges *out, const math_csys_record *csys) {
  return find_box_edges(kFrontPlane, edge_source::faces, faces, count, corner1, corner2, out, csys);
}

int sheet_ask_mr_face_box_edges_side(const tag_t *faces, int count, const double corner1[3], const double corner2[3],
                                  mr_box_edges *out, const math_csys_record *csys) {
  return find_box_edges(kSidePlane, edge_source::faces, faces, count, corner1, corner2, out, csys);
}
