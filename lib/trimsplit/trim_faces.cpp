// Face kinds, convexity and trim sides, and the tools a picked face makes:
// datum planes, large bodies of the face's own kind, thin bodies on
// enlarged sheets.
#define UF_CALL_SOURCE "trim_split"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "elec_base_module.h"
#include "geomlib.h"
#include "kx_geom.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Point and unit normal at (u, v) of the face.
bool face_point_normal(tag_t face, double u, double v, double point[3], double normal[3]) {
  double param[2] = {u, v}, du[3], dv[3], duu[3], dvv[3], radii[2];
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, du, dv, duu, dvv, normal, radii)) == 0;
}

// -1 when the surface bends towards its normal seen from p along q, 1 when it
// bends away, 0 when q lies in the tangent plane.
int bend_towards(const double p[3], const double normal[3], const double q[3]) {
  double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, unit[3];
  double length = sqrt(dot3(d, d));
  if (length < 0.0001) return 0;
  for (int i = 0; i < 3; ++i) unit[i] = d[i] / length;
  double s = dot3(normal, unit);
  if (MY_equal_in_tol(0.0, s, 0.001)) return 0;
  return s > 0 ? -1 : 1;
}

// A circle through three points, or an infinite radius for three points on
// a line (a straight direction has no curvature to speak of).
bool circle_radius(const double a[3], const double b[3], const double c[3], double *radius) {
  double centre[3];
  if (MY_same_point_in_tol(a, b, 0.001) || MY_same_point_in_tol(b, c, 0.001) || MY_same_point_in_tol(a, c, 0.001))
    return false;
  if (!MY_circle_from_3_points(a, b, c, centre, radius)) *radius = HUGE_VAL;
  return true;
}

tag_t feature_body(tag_t feature) {
  tag_t body = NULL_TAG;
  UF_CALL(UF_MODL_ask_feat_body(feature, &body));
  return body;
}

// The first face of the body whose type is one of the two.
tag_t first_face_of_type(tag_t body, int type1, int type2) {
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t found = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(UF_MODL_ask_face_type(face, &type)) == 0 && (type == type1 || type == type2)) found = face;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

// The unit direction from the axis through the point, square to the axis
// (the point's height along the axis does not count); false on the axis.
bool radial_direction(const double point[3], const double centre[3], const double axis[3], double radial[3]) {
  double d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
  const double along = dot3(axis, d);
  for (int k = 0; k < 3; ++k) d[k] -= along * axis[k];
  if (sqrt(dot3(d, d)) < 1e-6) return false;
  return MY_unit_vector(d, radial);
}

// Moves the torus centre along the axis to the level of the tube: the
// section of the face by the plane through the centre and a level edge holds
// arcs whose centres lie at the tube's level. 0 ends the road silently.
bool level_torus_centre(tag_t face, const double axis[3], double centre[3]) {
  uf_list_p_t edges = NULL;
  int count = 0;
  double mid[3], radial[3];
  bool level = false;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return false;
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  for (int i = 0; i < count && !level; ++i) {
    tag_t edge = NULL_TAG;
    double e1[3], e2[3];
    int vertices = 0;
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, e1, e2, &vertices)) != 0 || vertices != 2) continue;
    if (!MY_equal_in_tol(dot3(axis, e1), dot3(axis, e2), 0.02)) continue;
    for (int k = 0; k < 3; ++k) mid[k] = (e1[k] + e2[k]) / 2.0;
    // A half circle's ends have the axis between them (a fillet round a
    // half bore, as every insert split at its parting plane has, wherever
    // the centre stands on the axis): its middle point gives the radial
    // direction instead.
    level = radial_direction(mid, centre, axis, radial) ||
            (ask_edge_mid_point(edge, mid) && radial_direction(mid, centre, axis, radial));
  }
  UF_MODL_delete_list(&edges);
  if (!level) return false;
  double normal[3], cross[3];
  MY_cross_product(axis, radial, cross);
  if (!MY_unit_vector(cross, normal)) return false;
  tag_t plane = NULL_TAG, section = NULL_TAG;
  if (!make_dplane(centre, normal, 1, &plane)) return false;
  tag_t plane_set[1] = {plane}, face_set[1] = {face};
  if (UF_CALL(UF_CURVE_create_int_object(1, plane_set, 1, face_set, &section)) != 0) {
    UF_CALL(UF_OBJ_delete_object(plane));
    return false;
  }
  int curve_count = 0;
  tag_t *curves = NULL;
  UF_CALL(UF_CURVE_ask_int_curves(section, &curve_count, &curves));
  if (curve_count == 0) {
    UF_CALL(UF_OBJ_delete_object(section));
    UF_CALL(UF_OBJ_delete_object(plane));
    if (curves != NULL) UF_free(curves);
    return false;
  }
  for (int i = 0; i < curve_count; ++i) {
    int type = 0, subtype = 0;
    UF_CALL(UF_OBJ_set_blank_status(curves[i], UF_OBJ_BLANKED));
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(curves[i], &type, &subtype)) != 0 || type != UF_circle_type) continue;
    UF_CURVE_arc_t arc;
    double matrix[9], origin[3] = {0, 0, 0}, arc_centre[3];
    if (UF_CALL(UF_CURVE_ask_arc_data(curves[i], &arc)) != 0) continue;
    if (UF_CALL(UF_CSYS_ask_matrix_values(arc.matrix_tag, matrix)) != 0) continue;
    MY_map_point_csys_to_abs(origin, matrix, arc.arc_center, arc_centre);
    double gap = dot3(axis, arc_centre) - dot3(axis, centre);
    if (fabs(gap) > 0.001)
      for (int k = 0; k < 3; ++k) centre[k] += gap * axis[k];
  }
  UF_free(curves);
  UF_CALL(UF_OBJ_delete_object(section));
  UF_CALL(UF_OBJ_delete_object(plane));
  return true;
}

// How far the solid and the face reach behind the point along dir (the
// farthest corner of either box), and ahead of it, each with a margin, so
// a tool from point - behind * dir to point + ahead * dir crosses all of
// them. A tool built no larger than the part needs keeps the kernel's
// intersections of its faces short (the fixed reach of a metre made the
// trim of a chamfer cone cost seconds).
bool reach_along(tag_t solid, const double face_box[6], const double point[3], const double dir[3],
                 double *behind, double *ahead) {
  double solid_box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(solid, solid_box)) != 0) return false;
  const double margin = 10.0;
  *behind = *ahead = 0;
  const double *boxes[2] = {solid_box, face_box};
  for (const double *box : boxes)
    for (int corner = 0; corner < 8; ++corner) {
      const double c[3] = {box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1], box[(corner & 4) ? 5 : 2]};
      const double d[3] = {c[0] - point[0], c[1] - point[1], c[2] - point[2]}, along = dot3(d, dir);
      *behind = fmax(*behind, -along);
      *ahead = fmax(*ahead, along);
    }
  *behind += margin;
  *ahead += margin;
  return true;
}

// The large body of the kind, reaching across the solid, or null.
tag_t make_large_body(tag_t face, trim_face_kind kind, tag_t solid) {
  int type = 0, norm_dir = 0;
  double point[3], axis[3], box[6], radius = 0, rad_data = 0, behind = 0, ahead = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, axis, box, &radius, &rad_data, &norm_dir)) != 0)
    return NULL_TAG;
  tag_t feature = NULL_TAG;
  char a[64], b[64], c[64];
  switch (kind) {
    case TRIM_FACE_CYLINDER: {
      double origin[3];
      if (!reach_along(solid, box, point, axis, &behind, &ahead)) return NULL_TAG;
      for (int k = 0; k < 3; ++k) origin[k] = point[k] - behind * axis[k];
      snprintf(a, sizeof a, "%f", behind + ahead);
      // In full, as the cone's: the tool's wall is the face's own.
      snprintf(b, sizeof b, "%.17g", 2.0 * radius);
      if (UF_CALL(UF_MODL_create_cyl1(UF_NULLSIGN, origin, a, b, axis, &feature)) != 0) return NULL_TAG;
      return feature_body(feature);
    }
    case TRIM_FACE_CONE: {
      // The tool narrows to the apex along the axis it is built on: take the
      // face's axis the way its radius shrinks.
      double s = tan(rad_data), along[3] = {axis[0], axis[1], axis[2]};
      if (s > 0) {
        for (int k = 0; k < 3; ++k) along[k] = -axis[k];
      } else {
        s = -s;
      }
      if (s < 1e-9) return NULL_TAG;
      // The height is a whole number of millimetres and the diameter is
      // written in full, so that the texts hold them exactly and the tool's
      // cone is the face's own to the last digit: a drill point's apex is a
      // vertex of the solid, and a tool whose apex or angle a text's
      // rounding moved by 1e-7 cut the solid there into a body of the
      // wrong volume, or not, by the rounding's sign.
      double origin[3];
      if (!reach_along(solid, box, point, along, &behind, &ahead)) return NULL_TAG;
      const double height = ceil(radius / s + behind);
      behind = height - radius / s;
      for (int k = 0; k < 3; ++k) origin[k] = point[k] - behind * along[k];
      snprintf(a, sizeof a, "%f", height);
      snprintf(b, sizeof b, "%.17g", 2.0 * height * s);
      snprintf(c, sizeof c, "%f", 0.0);
      char *diameters[2] = {b, c};
      if (UF_CALL(UF_MODL_create_cone1(UF_NULLSIGN, origin, a, diameters, along, &feature)) != 0) return NULL_TAG;
      return feature_body(feature);
    }
    case TRIM_FACE_SPHERE:
      snprintf(a, sizeof a, "%f", 2.0 * radius);
      if (UF_CALL(UF_MODL_create_sphere1(UF_NULLSIGN, point, a, &feature)) != 0) return NULL_TAG;
      return feature_body(feature);
    case TRIM_FACE_TORUS: {
      if (!level_torus_centre(face, axis, point)) return NULL_TAG;
      tag_t body = NULL_TAG;
      if (UF_CALL(uf6503(point, &radius, &rad_data, axis, &body)) != 0) return NULL_TAG;
      return body;
    }
    default:
      return NULL_TAG;
  }
}

}  // namespace

trim_face_kind ask_trim_face_kind(tag_t face) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) return TRIM_FACE_OTHER;
  switch (type) {
    case UF_MODL_PLANAR_FACE: return TRIM_FACE_PLANE;
    case UF_MODL_CYLINDRICAL_FACE: return TRIM_FACE_CYLINDER;
    case UF_MODL_CONICAL_FACE: return TRIM_FACE_CONE;
    case UF_MODL_SPHERICAL_FACE: return TRIM_FACE_SPHERE;
    case UF_MODL_TOROIDAL_FACE: {
      int torus = 0;
      if (UF_CALL(UF_MODL_ask_face_torus_type(face, &torus)) != 0) return TRIM_FACE_OTHER;
      return torus == UF_MODL_TORUS_DOUGHNUT ? TRIM_FACE_TORUS : TRIM_FACE_OTHER;
    }
    default: return TRIM_FACE_OTHER;
  }
}

int ask_face_convex_sign(tag_t face) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) return 1;
  if (type == UF_MODL_PLANAR_FACE) return 1;
  if (type == UF_MODL_TOROIDAL_FACE) {
    int data_type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &data_type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
      return 1;
    return norm_dir == 1 ? 1 : -1;
  }
  double uv[4], p[3], n[3];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 1;
  double um = (uv[0] + uv[1]) / 2.0, vm = (uv[2] + uv[3]) / 2.0;
  if (!face_point_normal(face, um, vm, p, n)) return 1;
  double q1[3], q2[3], scratch[3];
  if (type == UF_MODL_PARAMETRIC_FACE) {
    double vs[3], ve[3], us[3], ue[3], v_radius = 0, u_radius = 0;
    if (!face_point_normal(face, um, uv[2], vs, scratch) || !face_point_normal(face, um, uv[3], ve, scratch) ||
        !face_point_normal(face, uv[0], vm, us, scratch) || !face_point_normal(face, uv[1], vm, ue, scratch))
      return 1;
    if (!circle_radius(vs, p, ve, &v_radius) || !circle_radius(us, p, ue, &u_radius)) return 1;
    // The stronger bend (the smaller circle) decides.
    const double *a = u_radius > v_radius ? vs : us, *b = u_radius > v_radius ? ve : ue;
    memcpy(q1, a, sizeof q1);
    memcpy(q2, b, sizeof q2);
  } else {
    if (!face_point_normal(face, uv[0], uv[2], q1, scratch) || !face_point_normal(face, uv[1], uv[3], q2, scratch))
      return 1;
  }
  int sign = bend_towards(p, n, q1);
  if (sign == 0) sign = bend_towards(p, n, q2);
  return sign == 0 ? 1 : sign;
}

int plane_trim_side(int same_body) { return same_body ? 0 : 1; }

int curved_trim_side(int same_body, int convex_sign) {
  return ((same_body && convex_sign == -1) || (!same_body && convex_sign == 1)) ? 1 : 0;
}

int sheet_trim_side(int same_body, int opposed) { return (!same_body == !opposed) ? 1 : 0; }

int face_is_on_body(tag_t face, tag_t body) {
  tag_t owner = NULL_TAG;
  return UF_CALL(UF_MODL_ask_face_body(face, &owner)) == 0 && owner == body;
}

int make_dplane(const double point[3], const double normal[3], int blank, tag_t *dplane) {
  double p[3] = {point[0], point[1], point[2]}, n[3] = {normal[0], normal[1], normal[2]};
  *dplane = NULL_TAG;
  if (UF_CALL(UF_MODL_create_fixed_dplane(p, n, dplane)) != 0 || *dplane == NULL_TAG) return 0;
  if (blank) UF_CALL(UF_OBJ_set_blank_status(*dplane, UF_OBJ_BLANKED));
  return 1;
}

int make_face_dplane(tag_t face, int blank, tag_t *dplane) {
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  *dplane = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 0;
  return make_dplane(point, dir, blank, dplane);
}

int build_curved_tool(tag_t face, trim_face_kind kind, tag_t solid, tag_t *aux, tag_t *tool) {
  *aux = NULL_TAG;
  *tool = NULL_TAG;
  tag_t body = make_large_body(face, kind, solid);
  if (body == NULL_TAG) return 0;
  int want1 = UF_MODL_CYLINDRICAL_FACE, want2 = UF_MODL_CONICAL_FACE;
  if (kind == TRIM_FACE_CONE) want1 = want2 = UF_MODL_CONICAL_FACE;
  if (kind == TRIM_FACE_SPHERE) want1 = want2 = UF_MODL_SPHERICAL_FACE;
  if (kind == TRIM_FACE_TORUS) want1 = want2 = UF_MODL_TOROIDAL_FACE;
  tag_t candidate = first_face_of_type(body, want1, want2);
  if (candidate == NULL_TAG) {
    UF_CALL(UF_OBJ_delete_object(body));
    return 0;
  }
  tag_t replaced = NULL_TAG;
  if (UF_CALL(UF_MODL_create_replace_face(&candidate, 1, NULL, 0, face, FALSE, &replaced)) != 0) {
    UF_CALL(UF_OBJ_delete_object(body));
    return -1;
  }
  *aux = body;
  *tool = candidate;
  return 1;
}

int replace_solid_face_same_thicken_fac(tag_t face, tag_t sheet, tag_t *body, tag_t *tool_face,
                                        const char *catalogue) {
  *body = NULL_TAG;
  *tool_face = NULL_TAG;
  double x = 0.3, tolerance = 0;
  if (UF_CALL(UF_MODL_ask_distance_tolerance(&tolerance)) == 0 && tolerance > 0.3) x = tolerance + 0.05;
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) == 0) {
    if (type == UF_MODL_CONICAL_FACE) x = -x;
    else if ((type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_SPHERICAL_FACE) && fabs(radius) > x) x = -x;
    else if (type == UF_MODL_TOROIDAL_FACE && fabs(radius) > fabs(x) && fabs(rad_data) > fabs(x)) x = -x;
  }
  double normal[3], centre[3];
  if (!ask_face_centre_point_normal(face, normal, centre)) {
    MY_show_catalogue_text("replace_solid_face_same_thicken_fac_01:", catalogue);
    return 0;
  }
  char second[64];
  snprintf(second, sizeof second, "%f", x);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_thicken_sheet(sheet, (char *)"0.0", second, UF_NULLSIGN, &feature)) != 0) {
    MY_show_catalogue_text("replace_solid_face_same_thicken_fac_01:", catalogue);
    return 0;
  }
  tag_t thin = feature_body(feature);
  if (thin == NULL_TAG) {
    delete_unfound_feature(feature);
    MY_show_catalogue_text("replace_solid_face_same_thicken_fac_01:", catalogue);
    return 0;
  }
  UF_CALL(UF_OBJ_set_blank_status(thin, UF_OBJ_BLANKED));
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t match = NULL_TAG;
  UF_CALL(UF_MODL_ask_body_faces(thin, &faces));
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && match == NULL_TAG; ++i) {
    tag_t candidate = NULL_TAG;
    double parm[2], near[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &candidate));
    if (UF_CALL(UF_MODL_ask_face_parm(candidate, centre, parm, near)) != 0) continue;
    if (MY_same_point_in_tol(centre, near, 0.01)) match = candidate;
  }
  UF_MODL_delete_list(&faces);
  if (match == NULL_TAG) {
    UF_CALL(UF_OBJ_delete_object(thin));
    return 0;
  }
  tag_t replaced = NULL_TAG;
  if (UF_CALL(UF_MODL_create_replace_face(&match, 1, NULL, 0, face, FALSE, &replaced)) != 0) {
    MY_show_catalogue_text("replace_solid_face_same_thicken_fac_01:", catalogue);
    UF_CALL(UF_OBJ_delete_object(thin));
    return 0;
  }
  *body = thin;
  *tool_face = match;
  return 1;
}

tag_t enlarge_face_sheet(tag_t face, int percent) {
  char text[32];
  snprintf(text, sizeof text, "%d", percent);
  char *sizes[4] = {text, text, text, text};
  tag_t feature = NULL_TAG;
  // A refusal is an answer here: the roads try another size.
  if (UF_MODL_create_enlarge(face, 1, sizes, 0.005, &feature) != 0) return NULL_TAG;
  tag_t sheet = feature_body(feature);
  // A sheet that cannot be found is never among those a road deletes: its
  // feature goes now, or it would stay in the part.
  if (sheet == NULL_TAG) delete_unfound_feature(feature);
  return sheet;
}

tag_t first_face_of_body(tag_t body) {
  uf_list_p_t faces = NULL;
  tag_t face = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) == 0) {
    UF_CALL(UF_MODL_ask_list_item(faces, 0, &face));
    UF_MODL_delete_list(&faces);
  }
  return face;
}

void park_on_layer_255(tag_t object) {
  UF_CALL(UF_OBJ_set_layer(object, TRIM_PARK_LAYER));
  UF_CALL(UF_OBJ_set_blank_status(object, UF_OBJ_BLANKED));
}

int strip_parameters(const tag_t *bodies, int count, int object_parms) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return 0;
  for (int i = 0; i < count; ++i)
    if (bodies[i] != NULL_TAG) UF_CALL(UF_MODL_put_list_item(list, bodies[i]));
  int code = object_parms ? UF_CALL(UF_MODL_delete_object_parms(list)) : UF_CALL(UF_MODL_delete_body_parms(list));
  UF_MODL_delete_list(&list);
  return code == 0;
}

