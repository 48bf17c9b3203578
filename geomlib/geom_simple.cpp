// The quick analysis of one electrode (direction, box, base faces), the
// single face covering a side of a solid's box, the top face with its
// chamfered corner and the body box beyond a reference point, and the tick.
#include "geom_internal.h"

// A box routine fills the minimum and maximum corner of an object and returns 0 on failure. The
// solid and face routines share this signature, which lets rounded() wrap either of them.
typedef int (*box_fn)(tag_t, double *, double *);

// Box routines per method type: solid, face.
static int method_fns(int method, box_fn *solid_fn, box_fn *face_fn) {
  switch (method) {
    case 1: *solid_fn = MY_solid_box_edge; *face_fn = MY_face_box_edge; return 1;
    case 2: *solid_fn = MY_solid_box_edge_box; *face_fn = MY_face_box_edge_box; return 1;
    case 3: *solid_fn = MY_solid_box_iso; *face_fn = MY_face_box_iso; return 1;
    default: return 0;
  }
}

// Measures and then rounds both corners to 3 decimals. The exact comparisons in same_range and
// geom_box_side_covered depend on this: 9.9996 and 10.0004 only compare equal once both have
// become 10.000. On a 0 return min and max must not be used.
static int rounded(box_fn fn, tag_t object, double min[3], double max[3]) {
  if (!fn(object, min, max)) return 0;
  geom_round_box(min, max, 3);
  return 1;
}

// Compares with ==, so both boxes must have come through rounded() first.
static int same_range(const double amin[3], const double amax[3], const double bmin[3],
                      const double bmax[3], int axis) {
  return amin[axis] == bmin[axis] && amax[axis] == bmax[axis];
}

// The single planar face that covers a side of the box; 0 when none or more.
static int single_side_face(const char *src, tag_t solid, box_fn face_fn, const double smin[3],
                            const double smax[3], tag_t *face, int *failed) {
  tag_t *faces = NULL;
  int n = geom_body_faces(src, solid, &faces), counting = 0;
  *face = NULL_TAG;
  *failed = 0;
  // A second match already decides the outcome, so the loop stops at two.
  for (int i = 0; i < n && counting < 2; i++) {
    double fmin[3], fmax[3];
    if (geom_face_type(src, faces[i]) != GEOM_PLANAR_FACE) continue;
    // A face that cannot be measured might be a second match, so the search fails as a whole
    // instead of skipping it.
    if (!rounded(face_fn, faces[i], fmin, fmax)) {
      *failed = 1;
      break;
    }
    if (geom_box_side_covered(fmin, fmax, smin, smax)) {
      counting++;
      *face = faces[i];
    }
  }
  geom_free_tags(faces);
  // On a count of 2 the face still holds the last match, so it is cleared along with the failed
  // case.
  if (*failed || counting != 1) {
    *face = NULL_TAG;
    return 0;
  }
  return 1;
}

// Tries up to three sources in turn: for method 1 a dedicated direction face, then the base faces
// if they span the box, then a search for a covering side face and its counterpart. The record's
// box is filled last, so after a 0 return it must not be relied on.
int MY_analy_elec_data_simple(tag_t solid, elec_simple_record *rec, int method) {
  const char *src = GEOM_SRC_FUNC;
  box_fn solid_fn, face_fn;
  if (solid == NULL_TAG) {
    geom_show("err! elec_tag in null. ( MY_analy_elec_data_simple )");
    return 0;
  }
  if (!geom_is_type(solid, GEOM_BODY_SUBTYPE)) {
    geom_show("err! elec_tag in not solid type. ( MY_analy_elec_data_simple ) ");
    return 0;
  }
  if (!geom_is_solid_body(solid)) {
    geom_show("err! elec_tag is not MODL_SOLID_BODY type. ( MY_analy_elec_data_simple ) ");
    return 0;
  }
  // Reset ahead of the method check, so a refused method leaves the solid set, direction 0 and
  // null faces.
  rec->solid = solid;
  rec->dir = 0;
  rec->bottom_face = rec->edm_face = NULL_TAG;
  // No caller passes another method; refusing it keeps the record defined.
  if (!method_fns(method, &solid_fn, &face_fn)) return 0;

  double smin[3], smax[3];
  if (!rounded(solid_fn, solid, smin, smax)) return 0;

  // This shortcut yields a direction only: both faces in the record stay null even though the call
  // succeeds. Any result other than 1 falls through to the base faces.
  if (method == 1) {
    tag_t face;
    int dir;
    double point[3];
    if (MY_get_elec_edm_dir_face(solid, &face, &dir, point) == 1) {
      rec->dir = dir;
      return MY_solid_box_iso(solid, rec->box_min, rec->box_max);
    }
  }

  tag_t edm = NULL_TAG, bottom = NULL_TAG;
  int code = 0, found = 0;
  if (MY_ask_elec_base_faces(solid, &edm, &bottom, &code) == 1) {
    double emin[3], emax[3];
    int a, b;
    // The face is measured with the iso routine whatever the method, while smin and smax come from
    // the method's own routine. The comparison below therefore allows 0.01 instead of asking for
    // equality.
    if (!rounded(MY_face_box_iso, edm, emin, emax)) return 0;
    geom_code_cross_axes(code, &a, &b);
    // The face must span the whole box across the direction. For code 1 the axes are 0 and 1, so
    // its X and Y ranges must both match the solid's. A mismatch is no failure, it only leads to
    // the search below.
    if (MY_equal_in_tol(smin[a], emin[a], 0.01) && MY_equal_in_tol(smax[a], emax[a], 0.01) &&
        MY_equal_in_tol(smin[b], emin[b], 0.01) && MY_equal_in_tol(smax[b], emax[b], 0.01)) {
      rec->bottom_face = bottom;
      rec->edm_face = edm;
      rec->dir = code;
      found = 1;
    }
  }
  // Fallback: f is the one planar face covering a side of the box, g another planar face with the
  // same extent in two axes.
  if (!found) {
    tag_t f;
    int failed;
    double p[3], n[3], fmin[3], fmax[3];
    if (!single_side_face(src, solid, face_fn, smin, smax, &f, &failed)) return 0;
    if (!geom_face_mid_normal(f, p, n)) return 0;
    // The direction is read from the normal of f, with Z tried first, then Y, then X: a normal of
    // (0, 0, -1) gives -1.
    int f_code = geom_code_zyx(n);
    if (!rounded(face_fn, f, fmin, fmax)) return 0;
    tag_t *faces = NULL, g = NULL_TAG;
    int nf = geom_body_faces(src, solid, &faces), ok = 1;
    // The first matching face in the body's own order wins; later candidates are not compared.
    for (int i = 0; i < nf && g == NULL_TAG; i++) {
      double gmin[3], gmax[3];
      if (faces[i] == f || geom_face_type(src, faces[i]) != GEOM_PLANAR_FACE) continue;
      if (!rounded(face_fn, faces[i], gmin, gmax)) {
        ok = 0;
        break;
      }
      // Two equal ranges are enough, the third is left out. With f over X 0..40, Y 0..30 at Z 0
      // and g over the same X and Y at Z 12, xy holds although the Z ranges differ.
      int xy = same_range(gmin, gmax, fmin, fmax, 0) && same_range(gmin, gmax, fmin, fmax, 1);
      int xz = same_range(gmin, gmax, fmin, fmax, 0) && same_range(gmin, gmax, fmin, fmax, 2);
      int yz = same_range(gmin, gmax, fmin, fmax, 1) && same_range(gmin, gmax, fmin, fmax, 2);
      if (xy || xz || yz) g = faces[i];
    }
    geom_free_tags(faces);
    // Faces and direction are stored together only once both faces are known, so a failed search
    // leaves them at their reset values.
    if (!ok || g == NULL_TAG) return 0;
    rec->bottom_face = f;
    rec->edm_face = g;
    rec->dir = f_code;
  }
  // Method 3 has already measured the solid with the iso routine, so that box is reused, rounded
  // to 3 decimals. The other methods measure it again below and store it without rounding here.
  if (method == 3) {
    for (int i = 0; i < 3; i++) {
      rec->box_min[i] = smin[i];
      rec->box_max[i] = smax[i];
    }
    return 1;
  }
  return MY_solid_box_iso(solid, rec->box_min, rec->box_max);
}

// Works like the fallback search of the simple analysis, but with the edge-box routines fixed.
// Outputs are cleared first and set only after the normal is known, so a 0 return leaves a null
// face and direction 0. The direction comes from the normal, not from the side that was matched.
int MY_get_solid_box_side_plane_face(tag_t solid, tag_t *face, int *dir) {
  double smin[3], smax[3], p[3], n[3];
  int failed = 0;
  *face = NULL_TAG;
  *dir = 0;
  if (!rounded(MY_solid_box_edge_box, solid, smin, smax)) return 0;
  tag_t f;
  if (!single_side_face(GEOM_SRC_FUNC1, solid, MY_face_box_edge_box, smin, smax, &f, &failed)) return 0;
  if (!geom_face_mid_normal(f, p, n)) return 0;
  *face = f;
  *dir = geom_code_zyx(n);
  return 1;
}

// --- top face, chamfer corner and body box --------------------------------

// The side of the box the code points to, and the opposite one.
static double toward_side(int dir, const double min[3], const double max[3]) {
  // The code must be one of 1 to 3 or its negative: geom_code_axis gives -1 for anything else,
  // which is no valid index. The caller checks this before calling.
  int axis = geom_code_axis(dir);
  // Codes 1, -2 and 3 point to the maximum side (+Z, +Y, +X).
  return (dir == 1 || dir == -2 || dir == 3) ? max[axis] : min[axis];
}

// The sign alone does not tell the side, because Y is reversed: -2 points to +Y and 2 to -Y.
static int points_to_max(int dir) {
  return dir == 1 || dir == -2 || dir == 3;
}

// Corners (A, B) of the chamfer test per code, as (use max for a?, use max for b?).
static void chamfer_corner(int dir, int corner, const double min[3], const double max[3], double *A,
                           double *B) {
  // The corner order depends on the direction. On a top of X 0..40, Y 0..30, index 1 is (0, 30)
  // for code 1 but (0, 0) for code -1.
  static const int table[6][4][2] = {
      /* 1 */ {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
      /* -1 */ {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
      /* 2 */ {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
      /* -2 */ {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
      /* 3 */ {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
      /* -3 */ {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  int row = dir == 1 ? 0 : dir == -1 ? 1 : dir == 2 ? 2 : dir == -2 ? 3 : dir == 3 ? 4 : 5;
  int a, b;
  geom_code_cross_axes(dir, &a, &b);
  *A = table[row][corner][0] ? max[a] : min[a];
  *B = table[row][corner][1] ? max[b] : min[b];
}

// Returns the number of hits and leaves the last one in corner and edge, so those are unambiguous
// only when the result is 1. With no hit both keep the caller's values. Corners are reported from
// 1 to 4.
int geom_chamfer_scan(const char *src, tag_t face, int dir, const double rmin[3], const double rmax[3],
                      double tol, int *corner, tag_t *edge) {
  int a, b, hits = 0;
  geom_code_cross_axes(dir, &a, &b);
  tag_t *edges = NULL;
  int ne = geom_face_edges(src, face, &edges);
  for (int i = 0; i < ne; i++) {
    int type = 0, count = 0;
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    GEOM_CALL(src, UF_MODL_ask_edge_type(edges[i], &type));
    if (type != GEOM_LINEAR_EDGE) continue;
    GEOM_CALL(src, UF_MODL_ask_edge_verts(edges[i], p, q, &count));
    // The box corners passed in by the top face analysis are rounded to 2 decimals as well; with
    // its tolerance of 0.0 the ends could otherwise miss a side by a tiny fraction.
    geom_round_point(p, 2);
    geom_round_point(q, 2);
    // An edge parallel to either cross axis cannot cut off a corner.
    if (p[a] == q[a] || p[b] == q[b]) continue;
    double da = p[a] > q[a] ? p[a] - q[a] : q[a] - p[a];
    double db = p[b] > q[b] ? p[b] - q[b] : q[b] - p[b];
    // Equal runs along both axes, within 0.02, mean 45 degrees.
    int is_45 = da >= db - 0.02 && da <= db + 0.02;
    for (int c = 0; c < 4; c++) {
      double A, B;
      chamfer_corner(dir, c, rmin, rmax, &A, &B);
      // One end must lie on each of the two sides meeting at the corner, in either order. With
      // maxima 40 and 30, an edge from (40, 25) to (35, 30) has runs of 5 and 5 and touches A = 40
      // and B = 30, which gives corner 1 for code 1.
      int touches = (MY_equal_in_tol(A, p[a], tol) && MY_equal_in_tol(B, q[b], tol)) ||
                    (MY_equal_in_tol(A, q[a], tol) && MY_equal_in_tol(B, p[b], tol));
      if (touches && is_45) {
        *corner = c + 1;
        *edge = edges[i];
        // The loop goes on after a hit, so the full diagonal of a square top counts for two
        // corners and is not taken as a single chamfer.
        hits++;
      }
    }
  }
  geom_free_tags(edges);
  return hits;
}

// Finds the top face, looks for its chamfer, then measures the part of the solid behind the
// reference point. The body box is written from the start, so it changes even when 0 is returned.
// The corner outputs are written only for exactly one chamfer hit, so the caller has to preset
// them.
int MY_analy_elec_top_face_edges(tag_t solid, const double point[3], int dir,
                                 const double box_min[3], const double box_max[3],
                                 double body_min[3], double body_max[3],
                                 int *corner, tag_t *corner_edge) {
  const char *src = GEOM_SRC_FUNC1;
  int axis = geom_code_axis(dir), a, b;
  if (axis < 0) return 0;
  geom_code_cross_axes(dir, &a, &b);
  // Start: the box flattened onto the side opposite to the direction.
  for (int i = 0; i < 3; i++) {
    body_min[i] = box_min[i];
    body_max[i] = box_max[i];
  }
  if (points_to_max(dir))
    body_max[axis] = box_min[axis];
  else
    body_min[axis] = box_max[axis];

  // Top face: the largest face lying flat on the side the code points to.
  double top_level = toward_side(dir, box_min, box_max);
  // Faces of a tenth of this area or less are ignored: for a 40 by 30 box a top face must exceed
  // 120.
  double box_area = (box_max[a] - box_min[a]) * (box_max[b] - box_min[b]);
  tag_t *faces = NULL, top = NULL_TAG;
  int n = geom_body_faces(src, solid, &faces);
  double best = 0.0;
  for (int i = 0; i < n; i++) {
    double fmin[3], fmax[3];
    if (geom_face_type(src, faces[i]) != GEOM_PLANAR_FACE) continue;
    if (!MY_face_box_edge(faces[i], fmin, fmax)) {
      geom_free_tags(faces);
      return 0;
    }
    // The face must sit at the top level and have no thickness along the axis, each within 0.01.
    if (!MY_equal_in_tol(top_level, fmin[axis], 0.01) || !MY_equal_in_tol(fmax[axis], fmin[axis], 0.01))
      continue;
    // This is the area of the face's box, not of the face itself, so holes and cut corners do not
    // reduce it. On a tie the earlier face is kept.
    double area = (fmax[a] - fmin[a]) * (fmax[b] - fmin[b]);
    if (area > box_area / 10.0 && (top == NULL_TAG || area > best)) {
      best = area;
      top = faces[i];
    }
  }
  geom_free_tags(faces);
  if (top == NULL_TAG) return 0;

  // Chamfer corner of the top face, on values rounded to 2 decimals.
  double rmin[3], rmax[3];
  for (int i = 0; i < 3; i++) {
    rmin[i] = geom_round(box_min[i], 2);
    rmax[i] = geom_round(box_max[i], 2);
  }
  int last_corner = 0;
  tag_t last_edge = NULL_TAG;
  if (geom_chamfer_scan(src, top, dir, rmin, rmax, 0.0, &last_corner, &last_edge) == 1) {
    *corner = last_corner;
    *corner_edge = last_edge;
  }

  // The reference point must stand inside the box with 0.5 to spare.
  if (point[axis] < box_min[axis] + 0.5 || point[axis] > box_max[axis] - 0.5) return 0;

  // Body box: faces lying wholly beyond the point, against the direction.
  faces = NULL;
  n = geom_body_faces(src, solid, &faces);
  geom_box_acc acc;
  geom_acc_init(&acc);
  double level = point[axis];
  for (int i = 0; i < n; i++) {
    double fmin[3], fmax[3];
    if (!MY_face_box_iso(faces[i], fmin, fmax)) {
      geom_free_tags(faces);
      return 0;
    }
    // With code 1 and level 20, a face reaching up to 20.005 counts, one reaching 20.02 does not.
    // Faces crossing the level are left out entirely.
    int beyond = points_to_max(dir) ? fmax[axis] <= level + 0.01 : fmin[axis] >= level - 0.01;
    if (!beyond) continue;
    // A flat face lying at the level itself must not widen the body box across the direction.
    int flat_at_level = geom_face_type(src, faces[i]) == GEOM_PLANAR_FACE &&
                        MY_equal_in_tol(level, fmin[axis], 0.02) &&
                        MY_equal_in_tol(fmax[axis], fmin[axis], 0.02);
    if (flat_at_level) continue;
    geom_acc_box(&acc, fmin, fmax);
  }
  geom_free_tags(faces);
  // If no face was collected this writes nothing, and the flattened box from the start keeps the
  // full cross ranges. The end facing the direction is then set to the level either way: with code
  // 1, a lowest collected Z of 0 and level 20, the body runs from 0 to 20.
  geom_acc_write(&acc, body_min, body_max);
  if (points_to_max(dir))
    body_max[axis] = level;
  else
    body_min[axis] = level;
  return 1;
}

// Draws two joined lines in the plane Z = 0, with offsets that scale with size. At (0, 0) and size
// 10 they run from (-3.921, 3.576) through (-0.191, -3.422) to (6.138, 7.188).
int MY_create_tick_mark(const double point[2], double size) {
  const double x = point[0], y = point[1], s = size;
  const double pts[3][3] = {{x - 0.3921 * s, y + 0.3576 * s, 0.0},
                            {x - 0.0191 * s, y - 0.3422 * s, 0.0},
                            {x + 0.6138 * s, y + 0.7188 * s, 0.0}};
  for (int i = 0; i < 2; i++) {
    UF_CURVE_line_t line;
    tag_t tag = NULL_TAG;
    for (int k = 0; k < 3; k++) {
      line.start_point[k] = pts[i][k];
      line.end_point[k] = pts[i + 1][k];
    }
    GEOM_CALL(GEOM_SRC_FUNC1, UF_CURVE_create_line(&line, &tag));
  }
  return 1;
}
