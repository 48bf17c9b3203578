// The outside curve-extrusion component: extrudes one closed outline of
// curves between two limits along a direction and reports the feature. The
// double-line letters call it when the host refused the outline's curves; it
// tries them again and then a chain of straight lines through points of
// each curve (chord tolerance 0.001), which the host extrudes as a polygon.
// The lines are deleted again; the caller's curves are left as they were.
#include <cstdlib>
#include <cstring>

#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

const double kChordTolerance = 0.001;

tag_t extrude(uf_list_p_t objects, char* limits[2], double point[3], double direction[3]) {
  uf_list_p_t features = nullptr;
  if (UF_MODL_create_extruded(objects, const_cast<char*>("0"), limits, point, direction, UF_NULLSIGN,
                              &features) != 0)
    return NULL_TAG;
  tag_t feature = NULL_TAG;
  int count = 0;
  UF_MODL_ask_list_count(features, &count);
  if (count == 1) UF_MODL_ask_list_item(features, 0, &feature);
  UF_MODL_delete_list(&features);
  return feature;
}

tag_t extrude_curves(tag_t* curves, int count, char* limits[2], double point[3], double direction[3]) {
  uf_list_p_t list = nullptr;
  if (UF_MODL_create_list(&list) != 0) return NULL_TAG;
  for (int i = 0; i < count; ++i) UF_MODL_put_list_item(list, curves[i]);
  tag_t feature = extrude(list, limits, point, direction);
  UF_MODL_delete_list(&list);
  return feature;
}

// Lines through the sampled points of each curve into list; false when a
// curve cannot be sampled or a line cannot be made.
bool add_chord_lines(tag_t curve, uf_list_p_t lines) {
  int n = 0;
  double* pts = nullptr;
  if (UF_MODL_ask_curve_points(curve, kChordTolerance, 0.0, 0.0, &n, &pts) != 0) return false;
  bool ok = n >= 2;
  for (int i = 0; ok && i + 1 < n; ++i) {
    UF_CURVE_line_t segment;
    std::memcpy(segment.start_point, pts + 3 * i, sizeof segment.start_point);
    std::memcpy(segment.end_point, pts + 3 * (i + 1), sizeof segment.end_point);
    double dx = segment.end_point[0] - segment.start_point[0], dy = segment.end_point[1] - segment.start_point[1],
           dz = segment.end_point[2] - segment.start_point[2];
    if (dx * dx + dy * dy + dz * dz < 1e-12) continue;  // repeated point
    tag_t line = NULL_TAG;
    ok = UF_CURVE_create_line(&segment, &line) == 0;
    if (ok) UF_MODL_put_list_item(lines, line);
  }
  UF_free(pts);
  return ok;
}

void delete_listed(uf_list_p_t* list) {
  int n = 0;
  UF_MODL_ask_list_count(*list, &n);
  for (int i = 0; i < n; ++i) {
    tag_t t = NULL_TAG;
    if (UF_MODL_ask_list_item(*list, i, &t) == 0 && t != NULL_TAG) UF_OBJ_delete_object(t);
  }
  UF_MODL_delete_list(list);
}

tag_t extrude_chord_polygon(tag_t* curves, int count, char* limits[2], double point[3], double direction[3]) {
  uf_list_p_t lines = nullptr;
  if (UF_MODL_create_list(&lines) != 0) return NULL_TAG;
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) ok = add_chord_lines(curves[i], lines);
  tag_t feature = ok ? extrude(lines, limits, point, direction) : NULL_TAG;
  delete_listed(&lines);
  return feature;
}

}  // namespace

// success is non-zero exactly when one extrusion feature was made and
// written to *feature.
KX_EXPORT void contour_pull_shim(tag_t* curves, int count, double direction[3], double point[3],
                                 const char* start_limit, const char* end_limit, tag_t* feature, int guard,
                                 int* success) {
  if (success == nullptr) return;
  *success = 0;
  if (guard != KX_CALLER_GUARD || curves == nullptr || count <= 0 || feature == nullptr || direction == nullptr ||
      point == nullptr || start_limit == nullptr || end_limit == nullptr)
    return;
  char start[64], end[64];
  std::strncpy(start, start_limit, sizeof start - 1);
  start[sizeof start - 1] = '\0';
  std::strncpy(end, end_limit, sizeof end - 1);
  end[sizeof end - 1] = '\0';
  char* limits[2] = {start, end};
  tag_t made = extrude_curves(curves, count, limits, point, direction);
  if (made == NULL_TAG) made = extrude_chord_polygon(curves, count, limits, point, direction);
  if (made == NULL_TAG) return;
  *feature = made;
  *success = 1;
}
