// The electrode's marked faces (EDM direction, axis faces, base faces,
// tilted touch faces) turned into direction codes and reference points, and
// a few shape facts of its bottom.
#include <math.h>
#include <stdlib.h>

#include "geom_internal.h"

#define SRC GEOM_SRC_FUNC

// A missing attribute and one holding another value give the same answer, so a flag set to 0
// counts as not set.
static int int_att_is_one(tag_t object, const char *title) {
  int v = 0;
  return geom_attr_int(SRC, object, title, &v) && v == 1;
}

// Only the presence of the title counts; the text is read and dropped, so even a marker holding
// "0" is a marker.
static int has_string_att(tag_t object, const char *title) {
  char text[GEOM_TEXT_SIZE];
  return geom_attr_string(SRC, object, title, text, sizeof text);
}

// The host gives the normal for a plane and the axis for a cylinder, which lets the planar and
// cylindrical Z markers share this reader.
static void face_direction(tag_t face, double dir[3]) {
  int type = 0, norm_dir = 0;
  double point[3], box[6], radius = 0, rad_data = 0;
  dir[0] = dir[1] = dir[2] = 0.0;
  GEOM_CALL(SRC, UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir));
}

int MY_get_elec_edm_dir_face(tag_t solid, tag_t *face, int *dir, double point[3]) {
  *face = NULL_TAG;
  // Without the solid's flag its faces are not searched, and dir and point keep what the caller
  // had in them.
  if (!int_att_is_one(solid, "SOLID_HAVE_EDM_DIR_FACE")) return 0;
  *dir = 0;
  point[0] = point[1] = point[2] = 0.0;
  tag_t *faces = NULL, found = NULL_TAG;
  int n = geom_body_faces(SRC, solid, &faces);
  // The first face carrying the attribute wins, whatever its value; others after it are not looked
  // at.
  for (int i = 0; i < n && found == NULL_TAG; i++)
    if (geom_has_attr(faces[i], UF_ATTR_integer, "ELEC_EDM_DIR_FACE")) found = faces[i];
  geom_free_tags(faces);
  if (found == NULL_TAG) return 0;
  double d[3], min[3], max[3];
  face_direction(found, d);
  *dir = geom_code_zxy(d);
  // On this failure dir already holds the code while face is still NULL_TAG, so callers must go by
  // the return value.
  if (!MY_face_box_dist_method(found, min, max)) return 0;
  // The middle of the face's box, not a point guaranteed to lie on the face: a side from 0 to 20
  // gives 10.
  for (int i = 0; i < 3; i++) point[i] = (min[i] + max[i]) / 2.0;
  *face = found;
  return 1;
}

// A Z marker alone decides the direction. Without one, both an X and a Y marker are needed and
// their cross product stands in for it.
int MY_get_solid_face_axis(tag_t solid, int *dir) {
  *dir = 0;
  if (!int_att_is_one(solid, "HAVE_SET_SOLID_FACE_AXIS")) return 0;
  // Z markers in the order tested; positive ones give the face direction negated.
  static const struct { const char *title; int positive; } z_marks[4] = {
      {"INPUT_POS_Z_DIR_CYLINDER_FACE", 1}, {"INPUT_NEG_Z_DIR_CYLINDER_FACE", 0},
      {"INPUT_POS_Z_DIR_FACE", 1}, {"INPUT_NEG_Z_DIR_FACE", 0}};
  tag_t *faces = NULL, z_face = NULL_TAG, x_face = NULL_TAG, y_face = NULL_TAG;
  int z_positive = 0;
  int n = geom_body_faces(SRC, solid, &faces);
  for (int i = 0; i < n && z_face == NULL_TAG; i++) {
    // On a single face the titles are tried in table order, so a cylinder marker is preferred to a
    // plain face marker.
    for (int m = 0; m < 4 && z_face == NULL_TAG; m++) {
      if (int_att_is_one(faces[i], z_marks[m].title)) {
        z_face = faces[i];
        z_positive = z_marks[m].positive;
      }
    }
    if (z_face != NULL_TAG) break;
    if (int_att_is_one(faces[i], "INPUT_POS_X_DIR_FACE")) x_face = faces[i];
    if (int_att_is_one(faces[i], "INPUT_POS_Y_DIR_FACE")) y_face = faces[i];
    // The search ends once the X and Y pair is complete, so a Z marker on a later face is not
    // seen.
    if (x_face != NULL_TAG && y_face != NULL_TAG) break;
  }
  geom_free_tags(faces);
  double v[3];
  if (z_face != NULL_TAG) {
    face_direction(z_face, v);
    // A face pointing along (0,0,1) and marked positive gives (0,0,-1); one marked negative is
    // used as it points.
    if (z_positive)
      for (int i = 0; i < 3; i++) v[i] = -v[i];
  } else if (x_face != NULL_TAG && y_face != NULL_TAG) {
    double x[3], y[3], c[3];
    face_direction(x_face, x);
    face_direction(y_face, y);
    // Negated below to agree with a positive Z marker: x (1,0,0) and y (0,1,0) give (0,0,1), which
    // becomes (0,0,-1).
    MY_cross_product(x, y, c);
    for (int i = 0; i < 3; i++) v[i] = -c[i];
  } else {
    return 0;
  }
  *dir = geom_code_zxy(v);
  return 1;
}

// Area of a face box across an axis pair.
static double box_area(const double min[3], const double max[3], int a, int b) {
  // The rectangle around the face, not its true area: an L-shaped face within 10 by 8 counts as
  // 80.
  return (max[a] - min[a]) * (max[b] - min[b]);
}

// Moves a small bottom marker to the strictly largest coplanar planar face
// when that one is larger; returns the face that carries it afterwards,
// NULL_TAG when a face could not be read.
static tag_t move_bottom_marker(tag_t solid, tag_t bottom, const char *title, double area,
                                void (*axes_of)(const double n[3], int dir, int *a, int *b), int dir) {
  double mid[3], normal[3];
  // Without a normal no coplanar face can be recognised, so the marker stays where it is.
  if (MY_ask_face_mid_point_normal(bottom, mid, normal) != 1) return bottom;
  // Distance of the face's plane from the origin along its normal. A face at z = 12 facing up has
  // 12, and coplanar faces share the value.
  double offset = normal[0] * mid[0] + normal[1] * mid[1] + normal[2] * mid[2];
  tag_t *faces = NULL, winner = NULL_TAG;
  // A face that cannot be read (reported) could be the larger piece: no
  // marker is moved on a guess, the search fails (NULL_TAG).
  const int failures_before = MY_reported_call_failures();
  int n = geom_body_faces(SRC, solid, &faces), collected = 0;
  // Starting from the marker's own area means a face of the same size does not take it over; among
  // equal larger faces the first wins.
  double best = area;
  for (int i = 0; i < n && collected < GEOM_COPLANAR_FACE_MAX; i++) {
    if (faces[i] == bottom || geom_face_type(SRC, faces[i]) != GEOM_PLANAR_FACE) continue;
    double m[3], nn[3];
    if (MY_ask_face_mid_point_normal(faces[i], m, nn) != 1) continue;
    // Faces looking the opposite way fail here, even when they lie in the same plane.
    if (!MY_same_point_in_tol(normal, nn, 0.005)) continue;
    if (!MY_equal_in_tol(offset, nn[0] * m[0] + nn[1] * m[1] + nn[2] * m[2], 0.02)) continue;
    collected++;
    double fmin[3], fmax[3];
    int a, b;
    if (!MY_face_box(faces[i], fmin, fmax)) break;
    axes_of(nn, dir, &a, &b);
    double fa = box_area(fmin, fmax, a, b);
    if (fa > best) {
      best = fa;
      winner = faces[i];
    }
  }
  geom_free_tags(faces);
  // Compares the count of reported calls with the one taken before the loop, so a failure on any
  // face counts, including one that was skipped.
  if (MY_reported_call_failures() != failures_before) return NULL_TAG;
  if (winner == NULL_TAG) return bottom;
  // The old marker goes before the new one is set, so the title stays on one face.
  // find_marked_pair rejects a title found on two.
  delete_obj_string_att(bottom, title);
  set_obj_string_att(winner, title, "1");
  return winner;
}

// Uses the code of the marked face for every candidate, so all areas are measured across the same
// two axes.
static void axes_by_code(const double n[3], int dir, int *a, int *b) {
  (void)n;
  geom_code_cross_axes(dir, a, b);
}

static void axes_by_normal(const double n[3], int dir, int *a, int *b) {
  (void)dir;
  // A unit normal has at least one component of 0.577 or more, so a face failing both tests points
  // mainly along x. Where two components reach 0.5, z goes before y: (0.7, 0, 0.7) is measured in
  // x and y.
  if (fabs(n[2]) >= 0.5) {
    *a = 0; *b = 1;
  } else if (fabs(n[1]) >= 0.5) {
    *a = 0; *b = 2;
  } else {
    *a = 1; *b = 2;
  }
}

// Counts the faces carrying each marker; an output stays only when exactly one does.
static void find_marked_pair(tag_t solid, const char *edm_title, const char *bottom_title,
                             tag_t *edm_face, tag_t *bottom_face) {
  // One face may carry both titles and is then returned for both. Each title is counted
  // separately, so an ambiguous one does not spoil the other.
  tag_t *faces = NULL;
  int n = geom_body_faces(SRC, solid, &faces), n_edm = 0, n_bottom = 0;
  for (int i = 0; i < n; i++) {
    if (has_string_att(faces[i], edm_title)) {
      n_edm++;
      *edm_face = faces[i];
    }
    if (has_string_att(faces[i], bottom_title)) {
      n_bottom++;
      *bottom_face = faces[i];
    }
  }
  geom_free_tags(faces);
  // Two marked faces are as unusable as none, since nothing tells which is meant.
  if (n_edm != 1) *edm_face = NULL_TAG;
  if (n_bottom != 1) *bottom_face = NULL_TAG;
}

// Needs both faces for success, but fills in what it finds on the way: with only the bottom marked
// it returns 0 with bottom_face and dir set.
int MY_ask_elec_base_faces(tag_t solid, tag_t *edm_face, tag_t *bottom_face, int *dir) {
  *edm_face = *bottom_face = NULL_TAG;
  *dir = 0;
  find_marked_pair(solid, "ELEC_BASE_EDM_FACE", "ELEC_BASE_BOTTOM_FACE", edm_face, bottom_face);
  if (*bottom_face == NULL_TAG) return 0;
  double point[3], normal[3];
  if (!geom_face_mid_normal(*bottom_face, point, normal)) return 0;
  *dir = geom_code_zyx(normal);
  if (*edm_face == NULL_TAG) return 0;
  double min[3], max[3];
  int a, b;
  if (!MY_face_box(*bottom_face, min, max)) return 0;
  geom_code_cross_axes(*dir, &a, &b);
  double area = box_area(min, max, a, b);
  // Small pieces may be fragments of a larger bottom. A marked face of 9 by 11 (99) starts the
  // search, one of 10 by 10 (100) keeps its marker.
  if (area < 100.0)
    *bottom_face = move_bottom_marker(solid, *bottom_face, "ELEC_BASE_BOTTOM_FACE", area, axes_by_code, *dir);
  // The bottom is lost only when a face could not be read during the search. The other face is
  // dropped with it, so that no half pair is returned.
  if (*bottom_face == NULL_TAG) *edm_face = NULL_TAG;
  return *bottom_face != NULL_TAG;
}

// Unlike the absolute version, this one accepts either face alone, gives no direction code and
// searches for a larger bottom only below an area of 50.
int MY_ask_elec_base_faces_wcs(tag_t solid, tag_t *edm_face, tag_t *bottom_face) {
  *edm_face = *bottom_face = NULL_TAG;
  if (!has_string_att(solid, "IS_WCS_BASE_ELEC")) return 0;
  find_marked_pair(solid, "ELEC_BASE_EDM_FACE_WCS", "ELEC_BASE_BOTTOM_FACE_WCS", edm_face, bottom_face);
  if (*edm_face == NULL_TAG && *bottom_face == NULL_TAG) return 0;
  if (*bottom_face != NULL_TAG) {
    double min[3], max[3], mid[3], normal[3];
    int a, b;
    if (!MY_face_box(*bottom_face, min, max)) return 0;
    // If the normal cannot be read the marked face is kept as it is and the call still succeeds.
    if (MY_ask_face_mid_point_normal(*bottom_face, mid, normal) == 1) {
      axes_by_normal(normal, 0, &a, &b);
      double area = box_area(min, max, a, b);
      if (area < 50.0)
        *bottom_face = move_bottom_marker(solid, *bottom_face, "ELEC_BASE_BOTTOM_FACE_WCS", area,
                                          axes_by_normal, 0);
      if (*bottom_face == NULL_TAG) {
        *edm_face = NULL_TAG;
        return 0;
      }
    }
  }
  return 1;
}

// Gives the first vertex of the edge whose ends lie farthest apart. The point is the origin
// whenever 0 is returned.
int MY_face_len_edge_one_point(tag_t face, double point[3]) {
  point[0] = point[1] = point[2] = 0.0;
  if (face == NULL_TAG) {
    geom_show("face is null tag, err! ( MY_face_len_edge_one_point )");
    return 0;
  }
  if (!geom_is_type(face, GEOM_FACE_SUBTYPE)) {
    geom_show(" err! face is not solid face. ( MY_face_len_edge_one_point )");
    return 0;
  }
  tag_t *edges = NULL;
  int n = geom_face_edges(SRC, face, &edges), found = 0;
  // Below any distance, so that even an edge of zero length is accepted when there is no better
  // one.
  double best = -1.0;
  for (int i = 0; i < n; i++) {
    double p[3], q[3];
    int count = 0;
    GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edges[i], p, q, &count));
    // Closed edges have no two ends; a face bounded only by full circles therefore finds nothing.
    if (count != 2) continue;
    // The straight distance between the ends, not the length along the curve: a half circle of
    // radius 10 counts as 20.
    double len = MY_point_dist(p, q);
    if (len > best) {
      best = len;
      for (int k = 0; k < 3; k++) point[k] = p[k];
      found = 1;
    }
  }
  geom_free_tags(edges);
  return found;
}

// --- tilted electrodes ----------------------------------------------------

int MY_get_tilt_elec_edm_face(tag_t solid, tag_t faces[GEOM_TILT_FACE_MAX], int *count) {
  *count = 0;
  // The solid's flag is tested first to spare the search. Whenever 0 is returned, count is 0, and
  // that is what tells the caller how much of faces is valid.
  if (!int_att_is_one(solid, "HAVE_SLANTED_TOUCH_PLANE")) return 0;
  tag_t *all = NULL;
  int n = geom_body_faces(SRC, solid, &all), kept = 0;
  for (int i = 0; i < n && kept < GEOM_TILT_FACE_MAX; i++) {
    if (geom_face_type(SRC, all[i]) != GEOM_PLANAR_FACE) continue;
    if (int_att_is_one(all[i], "TILT_ELEC_EDM_FACE")) faces[kept++] = all[i];
  }
  geom_free_tags(all);
  // Too few faces is a failure, though some entries of faces have been written by then.
  if (kept < GEOM_TILT_FACE_MIN) return 0;
  *count = kept;
  return 1;
}

static void tilt_message(const tag_t *faces, int count, const char *case_key) {
  char t1[GEOM_TEXT_SIZE], t2[GEOM_TEXT_SIZE], t3[GEOM_TEXT_SIZE];
  char name[UF_OBJ_NAME_BUFSIZE] = "", msg[4 * GEOM_TEXT_SIZE];
  int layer = 0;
  // All three texts must be readable before anything is shown; the reader has already said why one
  // was not.
  if (!geom_lang_text(GEOM_CATALOGUE, "MY_get_tilt_elec_edm_poin_01:", t1)) return;
  if (!geom_lang_text(GEOM_CATALOGUE, "MY_get_tilt_elec_edm_poin_02:", t2)) return;
  if (!geom_lang_text(GEOM_CATALOGUE, case_key, t3)) return;
  // Without a face there is no electrode to name: layer 0 and no name.
  if (count > 0) {
    tag_t body = NULL_TAG;
    UF_OBJ_disp_props_t props;
    memset(&props, 0, sizeof props);
    GEOM_CALL(SRC, UF_MODL_ask_face_body(faces[0], &body));
    GEOM_CALL(SRC, UF_OBJ_ask_display_properties(body, &props));
    layer = props.layer;
    MY_read_object_name_at(SRC, __LINE__, body, name);   // a failed read is reported
  }
  geom_format(msg, sizeof msg, "%s %d %s %s %s", t1, layer, t2, name, t3);
  geom_show(msg);
}

// A kept face's coordinate along its axis, from its edges' vertices.
static double tilt_face_value(tag_t face, int axis, double fallback) {
  // The face is square to the axis, so any of its vertices gives the coordinate. The value passed
  // as fallback, taken at the face's middle, stands when no edge yields a vertex.
  tag_t *edges = NULL;
  int n = geom_face_edges(SRC, face, &edges);
  double value = fallback;
  for (int i = 0; i < n; i++) {
    double p[3], q[3];
    int count = 0;
    GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edges[i], p, q, &count));
    if (count >= 1) value = p[axis];
    // The first edge with two ends settles the value; one with a single vertex is used only until
    // such an edge turns up.
    if (count == 2) break;
  }
  geom_free_tags(edges);
  return value;
}

// Each coordinate comes from the faces square to that axis, as the mean of up to two. X faces at
// 10 and 30 give 20, and a lone Z face at 5 gives 5.
int MY_get_tilt_elec_edm_poin(const tag_t *faces, int count, double point[3], int show_messages) {
  static const char *missing_key[3] = {"MY_get_tilt_elec_edm_poin_04:", "MY_get_tilt_elec_edm_poin_05:",
                                       "MY_get_tilt_elec_edm_poin_06:"};
  tag_t kept[3][2];
  double coord[3][2];
  int nkept[3] = {0, 0, 0};
  for (int i = 0; i < count; i++) {
    double p[3], n[3];
    if (!geom_face_mid_normal(faces[i], p, n)) {
      if (show_messages) tilt_message(faces, count, "MY_get_tilt_elec_edm_poin_03:");
      return 0;
    }
    for (int axis = 0; axis < 3; axis++) {
      // The tolerance admits a tilt of about 0.8 degrees. Faces tilted further match no axis and
      // do not contribute.
      if (MY_equal_in_tol(1.0, fabs(n[axis]), 0.0001)) {
        // The first two faces of an axis are used and later ones ignored.
        if (nkept[axis] < 2) {
          kept[axis][nkept[axis]] = faces[i];
          coord[axis][nkept[axis]] = p[axis];
          nkept[axis]++;
        }
        // A unit normal can lie along one axis only, so the remaining axes need no test.
        break;
      }
    }
  }
  // All axes are checked before point is written, so a missing one leaves the caller's point
  // unchanged.
  for (int axis = 0; axis < 3; axis++) {
    if (nkept[axis] == 0) {
      if (show_messages) tilt_message(faces, count, missing_key[axis]);
      return 0;
    }
  }
  for (int axis = 0; axis < 3; axis++) {
    double sum = 0.0;
    for (int k = 0; k < nkept[axis]; k++) sum += tilt_face_value(kept[axis][k], axis, coord[axis][k]);
    point[axis] = sum / nkept[axis];
  }
  return 1;
}

// --- round bottom ---------------------------------------------------------

static double lesser(double a, double b) { return a < b ? a : b; }
static double greater(double a, double b) { return a < b ? b : a; }

// Rounded positions compare by value: a -0.0 from rounding a small
// negative number equals 0.0 (their bytes differ).
static int same_values(const double a[3], const double b[3]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Rounding to three decimals lets face boxes be compared exactly with the line's box and the
// solid's box.
static int rounded_face_box(tag_t face, double min[3], double max[3]) {
  if (!MY_face_box_dist_method(face, min, max)) return 0;
  geom_round_box(min, max, 3);
  return 1;
}

// True when the bottom is a plane on a side of the box and its outer boundary consists of arcs
// about one centre. The line chooses the bottom first, then the direction face, and otherwise the
// caller's face is used.
logical MY_check_elec_edm_face_arc(tag_t solid, int unused, const double box_min[3],
                                   const double box_max[3], tag_t line, tag_t edm_dir_face,
                                   tag_t bottom_face, double *diameter) {
  (void)unused;
  double bmin[3], bmax[3], fmin[3], fmax[3];
  *diameter = 0.0;
  for (int i = 0; i < 3; i++) {
    bmin[i] = geom_round(box_min[i], 3);
    bmax[i] = geom_round(box_max[i], 3);
  }
  tag_t bottom = bottom_face;
  // The line acts as the diagonal of the face's box. A line from (0,0,5) to (20,20,5) picks a
  // round face of diameter 20 at z = 5. If none fits, the caller's bottom face remains.
  if (line != NULL_TAG) {
    UF_CURVE_line_t data;
    memset(&data, 0, sizeof data);
    GEOM_CALL(SRC, UF_CURVE_ask_line_data(line, &data));
    double lmin[3], lmax[3];
    // The line may run either way along each axis, so its ends are sorted into a box first.
    for (int i = 0; i < 3; i++) {
      lmin[i] = geom_round(lesser(data.start_point[i], data.end_point[i]), 3);
      lmax[i] = geom_round(greater(data.start_point[i], data.end_point[i]), 3);
    }
    tag_t *faces = NULL;
    int n = geom_body_faces(SRC, solid, &faces), failed = 0;
    for (int i = 0; i < n; i++) {
      if (geom_face_type(SRC, faces[i]) != GEOM_PLANAR_FACE) continue;
      // The unmeasured face could have been the one meant, so the whole check fails rather than
      // moving on to another.
      if (!rounded_face_box(faces[i], fmin, fmax)) {
        failed = 1;
        break;
      }
      if (same_values(fmin, lmin) && same_values(fmax, lmax)) {
        bottom = faces[i];
        break;
      }
    }
    geom_free_tags(faces);
    if (failed) return FALSE;
  } else if (edm_dir_face != NULL_TAG && geom_face_type(SRC, edm_dir_face) == GEOM_PLANAR_FACE) {
    if (!rounded_face_box(edm_dir_face, fmin, fmax)) return FALSE;
    // A direction face that does not cover a side of the box is passed over in favour of the
    // caller's bottom face.
    if (geom_box_side_covered(fmin, fmax, bmin, bmax)) bottom = edm_dir_face;
  }
  if (bottom == NULL_TAG || geom_face_type(SRC, bottom) != GEOM_PLANAR_FACE) return FALSE;
  if (!rounded_face_box(bottom, fmin, fmax)) return FALSE;
  if (!geom_box_side_covered(fmin, fmax, bmin, bmax)) return FALSE;

  geom_loop *loops = NULL;
  int nloops = geom_face_loops(SRC, bottom, &loops), arcs = 0, ok = 1;
  double first[3] = {0, 0, 0}, largest = 0.0;
  for (int l = 0; l < nloops && ok; l++) {
    // Only the outer boundary has to be round; holes in the bottom may have any shape.
    if (loops[l].type != GEOM_PERIPHERAL_LOOP) continue;
    for (int e = 0; e < loops[l].count && ok; e++) {
      int type = 0;
      double c[3], r = 0.0;
      GEOM_CALL(SRC, UF_MODL_ask_edge_type(loops[l].edges[e], &type));
      if (type != GEOM_CIRCULAR_EDGE || !geom_arc_centre(SRC, loops[l].edges[e], c, &r)) {
        ok = 0;
        break;
      }
      // The first arc's centre is the reference, so the deviations of later arcs cannot add up
      // from one to the next.
      if (arcs == 0)
        memcpy(first, c, sizeof first);
      else if (!MY_same_point_in_tol(first, c, 0.005))
        ok = 0;
      // Concentric arcs may differ in radius: 10 and 9.5 give a diameter of 20.
      if (2.0 * r > largest) largest = 2.0 * r;
      arcs++;
    }
  }
  geom_free_loops(loops, nloops);
  // Finding no arc must fail as well, since a face without an outer loop passes the loop above
  // with ok still set. The diameter stays 0.0 on failure.
  if (!ok || arcs == 0) return FALSE;
  *diameter = largest;
  return TRUE;
}

// --- arc on the electrode's layer -----------------------------------------

static int layer_has_arc_at(tag_t solid, const double point[3], int *layer) {
  // The layer is handed out before the search, because the callers name it in their message when
  // nothing is found.
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  GEOM_CALL(SRC, UF_OBJ_ask_display_properties(solid, &props));
  *layer = props.layer;
  // A copy is rounded, leaving the caller's record untouched.
  double want[3] = {point[0], point[1], point[2]};
  geom_round_point(want, 3);
  tag_t object = NULL_TAG;
  for (;;) {
    if (GEOM_CALL(SRC, UF_LAYER_cycle_by_layer(props.layer, &object)) != 0 || object == NULL_TAG) break;
    int type = 0, sub = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &sub) != 0 || type != GEOM_ARC_TYPE) continue;
    double c[3], r;
    if (!geom_arc_centre(SRC, object, c, &r)) continue;
    geom_round_point(c, 3);
    // Only the centre counts, whatever the radius; the first arc found there ends the search.
    if (c[0] == want[0] && c[1] == want[1] && c[2] == want[2]) return 1;
  }
  return 0;
}

static int side_arc_texts(char t1[GEOM_TEXT_SIZE], char t2[GEOM_TEXT_SIZE], char t3[GEOM_TEXT_SIZE]) {
  // The reads stop at the first one refused, so a single complaint is shown instead of three.
  return geom_lang_text(GEOM_CATALOGUE, "check_elec_side_have_arc_01:", t1) &&
         geom_lang_text(GEOM_CATALOGUE, "check_elec_side_have_arc_02:", t2) &&
         geom_lang_text(GEOM_CATALOGUE, "check_elec_side_have_arc_03:", t3);
}

// Returns 1 when an arc is centred on the record's side point. If the texts cannot be read no
// message appears, but the answer is still 0.
int check_elec_side_have_arc(tag_t solid, const elec_data_record *elec) {
  int layer = 0;
  if (layer_has_arc_at(solid, elec->att_side_pt, &layer)) return 1;
  char t1[GEOM_TEXT_SIZE], t2[GEOM_TEXT_SIZE], t3[GEOM_TEXT_SIZE], msg[4 * GEOM_TEXT_SIZE];
  if (side_arc_texts(t1, t2, t3)) {
    geom_format(msg, sizeof msg, "%s %d %s*%s", t1, layer, t2, t3);
    geom_show(msg);
  }
  return 0;
}

// Writes to the listing window instead of a box that waits for OK, so a run over several
// electrodes is not held up.
int check_elec_side_have_arc_list(tag_t solid, const elec_data_record *elec, char *pass) {
  int layer = 0;
  if (layer_has_arc_at(solid, elec->att_side_pt, &layer)) return 1;
  char t1[GEOM_TEXT_SIZE], t2[GEOM_TEXT_SIZE], t3[GEOM_TEXT_SIZE], msg[4 * GEOM_TEXT_SIZE];
  if (side_arc_texts(t1, t2, t3)) {
    logical open = FALSE;
    geom_format(msg, sizeof msg, "\n%s %d %s%s", t1, layer, t2, t3);
    GEOM_CALL(SRC, UF_UI_is_listing_window_open(&open));
    // A window already open is left as it is, so earlier lines stay together with this one.
    if (!open) GEOM_CALL(SRC, UF_UI_open_listing_window());
    GEOM_CALL(SRC, UF_UI_write_listing_window(msg));
  }
  // Cleared on a miss and not touched on a hit, so one flag set beforehand can gather the result
  // of several calls.
  if (pass != NULL) *pass = 0;
  return 0;
}
