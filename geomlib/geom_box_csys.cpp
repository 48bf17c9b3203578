// Extents measured along a given coordinate system by the distance method;
// the result is in the system's coordinates.
#include "geom_internal.h"
#include "kx_geom.h"

#define SRC GEOM_SRC_FUNC

/* Far enough beyond a start box made of two mapped corners to stand outside
   the object along every axis of a turned system. */
static const double kPlaneOffset = 5000.0;

// The host answers for a plane that is no object, so measuring leaves no
// scratch planes in the part.
// A distance the host cannot give is reported beside the box's own message.
static int plane_distance(tag_t object, const double origin[3], const double normal[3], double *dist) {
  return GEOM_CALL("geom_box_csys", kx_ask_plane_distance(object, origin, normal, dist)) == 0;
}

static void map_in(const double origin[3], const double matrix[9], const double p[3], double out[3]) {
  MY_map_point_abs_to_csys(origin, matrix, p, out);
}

// Six sides along the system's axes from the absolute start box.
static int measure_in_system(tag_t object, const double origin[3], const double matrix[9],
                             const double amin[3], const double amax[3], double min[3], double max[3]) {
  double c1[3], c2[3], mid[3];
  map_in(origin, matrix, amin, c1);
  map_in(origin, matrix, amax, c2);
  for (int i = 0; i < 3; i++) {
    min[i] = c1[i] < c2[i] ? c1[i] : c2[i];
    max[i] = c1[i] < c2[i] ? c2[i] : c1[i];
    mid[i] = (min[i] + max[i]) / 2.0;
  }
  for (int side = 0; side < 6; side++) {
    int axis = side / 2, is_max = side % 2;
    double local[3] = {mid[0], mid[1], mid[2]}, point[3], normal[3], dist = 0.0;
    local[axis] = is_max ? max[axis] + kPlaneOffset : min[axis] - kPlaneOffset;
    MY_map_point_csys_to_abs(origin, matrix, local, point);
    for (int i = 0; i < 3; i++) normal[i] = is_max ? matrix[3 * axis + i] : -matrix[3 * axis + i];
    if (!plane_distance(object, point, normal, &dist)) {
      geom_show("Ask dist err");
      return 0;
    }
    if (is_max)
      max[axis] = local[axis] - dist;
    else
      min[axis] = local[axis] + dist;
  }
  return 1;
}

// A box that could not be measured is the empty one, not what the caller's
// arrays held.
static int no_box(double min[3], double max[3]) {
  for (int i = 0; i < 3; i++) min[i] = max[i] = 0.0;
  return 0;
}

static int edge_box_in_system(tag_t edge, const double origin[3], const double matrix[9], double min[3],
                              double max[3]) {
  int type = 0, sub = 0, edge_type = 0;
  if (edge == NULL_TAG) {
    geom_show("edge is null tag, err! ( MY_edge_box_dist_method_wcs_math)");
    return 0;
  }
  if (GEOM_CALL(SRC, UF_OBJ_ask_type_and_subtype(edge, &type, &sub)) != 0) return 0;
  if (type != GEOM_SOLID_TYPE || sub != GEOM_EDGE_SUBTYPE) {
    geom_show(" err! edge is not solid type( MY_edge_box_dist_method_wcs_math )");
    return 0;
  }
  if (GEOM_CALL(SRC, UF_MODL_ask_edge_type(edge, &edge_type)) != 0) return 0;
  if (edge_type == GEOM_LINEAR_EDGE) {
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0}, mp[3], mq[3];
    int count = 0;
    if (GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edge, p, q, &count)) != 0) return 0;
    map_in(origin, matrix, p, mp);
    map_in(origin, matrix, q, mq);
    for (int i = 0; i < 3; i++) {
      min[i] = mp[i] < mq[i] ? mp[i] : mq[i];
      max[i] = mp[i] < mq[i] ? mq[i] : mp[i];
    }
    return 1;
  }
  double amin[3], amax[3];
  if (!MY_edge_box_verts(edge, amin, amax)) {
    geom_show("Err! MY_edge_box_dist_method_wcs_math");
    return 0;
  }
  return measure_in_system(edge, origin, matrix, amin, amax, min, max);
}

int MY_edge_box_dist_method_wcs_math(tag_t edge, const double origin[3], const double matrix[9],
                                     double min[3], double max[3]) {
  return edge_box_in_system(edge, origin, matrix, min, max) ? 1 : no_box(min, max);
}

static int face_box_in_system(tag_t face, const double origin[3], const double matrix[9],
                                     double min[3], double max[3]) {
  double amin[3], amax[3];
  if (face == NULL_TAG) {
    geom_show("err! face is null tag.  ( MY_face_box_dist_method_wcs_math )");
    return 0;
  }
  if (!MY_face_box_edge_box(face, amin, amax)) {
    geom_show("Err! MY_face_box_dist_method_wcs_math");
    return 0;
  }
  return measure_in_system(face, origin, matrix, amin, amax, min, max);
}

int MY_face_box_dist_method_wcs_math(tag_t face, const double origin[3], const double matrix[9],
                                     double min[3], double max[3]) {
  return face_box_in_system(face, origin, matrix, min, max) ? 1 : no_box(min, max);
}

static int solid_box_in_system(tag_t solid, const double origin[3], const double matrix[9],
                                      double min[3], double max[3]) {
  double amin[3], amax[3];
  if (solid == NULL_TAG) {
    geom_show("err! face is null tag.  ( MY_solid_box_dist_method_wcs_math )");
    return 0;
  }
  if (!MY_solid_box_edge_box(solid, amin, amax)) {
    geom_show("Err! MY_solid_box_dist_method_wcs_math");
    return 0;
  }
  return measure_in_system(solid, origin, matrix, amin, amax, min, max);
}

int MY_solid_box_dist_method_wcs_math(tag_t solid, const double origin[3], const double matrix[9],
                                      double min[3], double max[3]) {
  return solid_box_in_system(solid, origin, matrix, min, max) ? 1 : no_box(min, max);
}
