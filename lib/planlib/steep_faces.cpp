// Steep faces in depth groups: input faces joined by adjacency, then split
// by the level of their lowest point; and the segments (top and bottom
// point) the faces met along a level edge give a steep-face cut.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geomlib.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_modl.h"

namespace {

// The direction number of an orientation code, 0 for another code.
int direction_number(int code) {
  static const int kDirection[6] = {1, -1, -2, 2, 3, -3};
  int a = code / 100;
  if (a < 1 || a > 6 || code % 100 < 1 || code % 100 > 4) return 0;
  return kDirection[a - 1];
}

// The axis (0 X, 1 Y, 2 Z) and the height sign of a direction number.
void axis_of(int direction, int *axis, double *sign) {
  int d = std::abs(direction);
  *axis = d == 1 ? 2 : d == 2 ? 1 : 0;
  // The Y pair runs against its sign: 2 is -Y, -2 is +Y.
  *sign = d == 2 ? (direction > 0 ? -1 : 1) : (direction > 0 ? 1 : -1);
}

std::vector<tag_t> list_of(uf_list_p_t list) {
  std::vector<tag_t> out;
  int n = 0;
  // Reported reads (the build is taken back on them); an item not read is
  // left out rather than standing as a null face.
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  for (int i = 0; i < n; ++i) {
    tag_t t = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(list, i, &t)) == 0) out.push_back(t);
  }
  UF_MODL_delete_list(&list);
  return out;
}

std::vector<tag_t> adjacent(tag_t face) {
  uf_list_p_t list = nullptr;
  if (UF_CALL(UF_MODL_ask_adjac_faces(face, &list)) != 0) return {};
  return list_of(list);
}

bool contains(const std::vector<tag_t> &v, tag_t t) {
  for (tag_t x : v)
    if (x == t) return true;
  return false;
}

// An accepted neighbour and its segment; -1 when the flat test cannot be made.
// Points, boxes and the direction are taken in the frame's axes (the
// electrodes' own when they were read in one, NULL the absolute axes); the
// segment's ends are given back in the absolute axes.
int accept_neighbour(tag_t seed, tag_t other, double x, int direction, const elec_cam_data *frame, tag_t *face,
                     double a[3], double b[3], double edge_heights[2] = nullptr) {
  face_pair_record pair;
  int relation = 0;
  double angle = 0, v[3];
  const double *along = elec_direction_vector(frame, direction, v) ? v : nullptr;
  if (!anay_face_pair_relation_along(seed, other, 4, along, &pair, &relation, &angle) || angle < 5 || angle > 180.001)
    return 0;
  int axis = 2;
  double sign = 1;
  axis_of(direction, &axis, &sign);
  uf_list_p_t shared = nullptr;
  if (UF_CALL(UF_MODL_ask_shared_edges(seed, other, &shared)) != 0) return 0;
  bool any = false;
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  for (tag_t edge : list_of(shared)) {
    double v1[3], v2[3];
    int count = 0;
    // an edge whose ends cannot be read is no closed edge: the test cannot
    // be made (reported), rather than judged on the other edges alone
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, v1, v2, &count)) != 0) return -1;
    if (count < 2) continue;
    absolute_point_to_elec(frame, v1, v1);
    absolute_point_to_elec(frame, v2, v2);
    if (std::fabs(v1[axis] - v2[axis]) > 1) return 0;   // a sloping edge: not accepted
    std::memcpy(p, v1, sizeof p);
    std::memcpy(q, v2, sizeof q);
    any = true;
  }
  if (!any) return 0;
  if (edge_heights) edge_heights[0] = sign * p[axis], edge_heights[1] = sign * q[axis];
  int type = 0;
  // a type not read would take a plane for a curved face (reported)
  if (UF_CALL(UF_MODL_ask_face_type(other, &type)) != 0) return -1;
  bool flat = false;
  if (type == UF_MODL_PLANAR_FACE) {
    double face_angle = 0;
    if (!along) {   // a code along no axis: the view angle's message, as before
      with_view_calc_face_angl(direction, other, &face_angle);
      return -1;
    }
    face_angle_along(along, other, &face_angle);
    flat = std::fabs(face_angle) <= 0.001;
  }
  if (flat) {
    *face = NULL_TAG;
    std::memcpy(b, p, 3 * sizeof(double));
    std::memcpy(a, p, 3 * sizeof(double));
    a[axis] += sign * x;
  } else {
    *face = other;
    bool p_higher = sign * p[axis] >= sign * q[axis];
    std::memcpy(a, p_higher ? p : q, 3 * sizeof(double));
    std::memcpy(b, p_higher ? q : p, 3 * sizeof(double));
    a[axis] += sign * x / 2;
    b[axis] -= sign * x / 2;
  }
  elec_point_to_absolute(frame, a, a);
  elec_point_to_absolute(frame, b, b);
  return 1;
}

}  // namespace

int get_face_zle_qj_top_bottom_dept(tag_t face, double x, int code, const elec_cam_data *frame, steep_range **ranges) {
  *ranges = nullptr;
  steep_range **tail = ranges;
  int direction = direction_number(code);
  for (tag_t other : adjacent(face)) {
    steep_range r{};
    int ok = accept_neighbour(face, other, x, direction, frame, &r.face, r.top, r.bottom);
    if (ok < 0) return 0;
    if (ok == 0) continue;
    auto *node = static_cast<steep_range *>(std::malloc(sizeof(steep_range)));
    if (!node) {
      planner_message("get_face_zle_qj_top_bottom_dept_01");
      return 0;
    }
    *node = r;
    node->next = nullptr;
    *tail = node;
    tail = &node->next;
  }
  return 1;
}

int get_face_zle_qj_top_bottom_depth_more_fac(const tag_t *faces, int count, double x, int code,
                                              const elec_cam_data *frame, steep_range_set *out) {
  std::memset(out, 0, sizeof *out);
  int direction = direction_number(code), axis = 2;
  double sign = 1;
  axis_of(direction, &axis, &sign);
  std::vector<tag_t> input, kept;
  bool segment = false;
  for (int i = 0; i < count; ++i) {
    if (!contains(input, faces[i])) input.push_back(faces[i]);
    double mn[3], mx[3];
    // a face that cannot be boxed (reported) is no face without steep sides
    if (!elec_face_box(frame, faces[i], mn, mx)) return 0;
    double lowest = std::min(sign * mn[axis], sign * mx[axis]);
    for (tag_t other : adjacent(faces[i])) {
      steep_range r{};
      double heights[2];
      int ok = accept_neighbour(faces[i], other, x, direction, frame, &r.face, r.top, r.bottom, heights);
      if (ok < 0) return 0;
      if (ok == 0) continue;
      // The shared edge runs along the seed's bottom.
      if (!(lowest > heights[0] - 0.03 && lowest > heights[1] - 0.03)) continue;
      if (!segment) {
        std::memcpy(out->top, r.top, sizeof out->top);
        std::memcpy(out->bottom, r.bottom, sizeof out->bottom);
        segment = true;
      }
      if (r.face && !contains(kept, r.face) && !contains(input, r.face)) kept.push_back(r.face);
    }
  }
  input.insert(input.end(), kept.begin(), kept.end());
  if (input.empty()) return 1;
  if (!plan_append_tags(&out->faces, &out->count, input.data(), static_cast<int>(input.size()))) {
    planner_message("get_face_zle_qj_top_bottom_depth_more_fac_01");
    return 0;
  }
  return 1;
}

int divi_depth_fac(const tag_t *faces, int count, int code, const elec_cam_data *frame, tag_t **groups,
                   int *group_counts, int *group_count) {
  *group_count = 0;
  int direction = direction_number(code);
  if (direction == 0) {
    planner_message("divi_depth_fac_01");
    return 0;
  }
  int axis = 2;
  double sign = 1;
  axis_of(direction, &axis, &sign);
  std::vector<tag_t> input(faces, faces + count);
  // Clusters by adjacency, merged while two share a face.
  std::vector<std::vector<tag_t>> clusters;
  for (tag_t f : input) {
    std::vector<tag_t> c = {f};
    for (tag_t n : adjacent(f))
      if (contains(input, n) && !contains(c, n)) c.push_back(n);
    clusters.push_back(c);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < clusters.size() && !merged; ++i)
      for (size_t j = i + 1; j < clusters.size() && !merged; ++j) {
        bool share = false;
        for (tag_t t : clusters[j]) share = share || contains(clusters[i], t);
        if (!share) continue;
        for (tag_t t : clusters[j])
          if (!contains(clusters[i], t)) clusters[i].push_back(t);
        clusters.erase(clusters.begin() + static_cast<long>(j));
        merged = true;
      }
  }
  for (const std::vector<tag_t> &c : clusters) {
    std::vector<std::vector<tag_t>> parts;
    std::vector<double> levels;
    for (tag_t f : c) {
      double mn[3], mx[3];
      if (!elec_face_box(frame, f, mn, mx)) {   // no group short of a face (reported)
        for (int g = 0; g < *group_count; ++g) UF_free(groups[g]), groups[g] = nullptr;
        *group_count = 0;
        return 0;
      }
      double level = sign > 0 ? mn[axis] : mx[axis];
      size_t k = 0;
      for (; k < parts.size(); ++k)
        if (std::fabs(levels[k] - level) <= 0.05 && parts[k].size() < PLANNER_DEPTH_GROUP_FACES) break;
      if (k == parts.size()) {
        if (parts.size() >= PLANNER_DEPTH_GROUPS) continue;
        parts.push_back({});
        levels.push_back(level);
      }
      parts[k].push_back(f);
    }
    for (const std::vector<tag_t> &p : parts) {
      if (*group_count >= PLANNER_DEPTH_GROUPS) break;
      groups[*group_count] = nullptr;
      group_counts[*group_count] = 0;
      if (!plan_append_tags(&groups[*group_count], &group_counts[*group_count], p.data(), static_cast<int>(p.size()))) {
        planner_message("divi_depth_fac_02");
        return 0;
      }
      ++*group_count;
    }
  }
  return 1;
}

void free_steep_ranges(steep_range **ranges) {
  while (*ranges) {
    steep_range *next = (*ranges)->next;
    std::free(*ranges);
    *ranges = next;
  }
}
