// Bottom and EDM faces of an electrode in any orientation, found from the
// geometry alone, and the electrode's own axes built from its bottom face.
#include <math.h>
#include <stdlib.h>

#include "geom_internal.h"
#include "uf_part.h"

#define SRC GEOM_SRC_DIST

// Radians to degrees, 180 / pi: vector_angle_degrees scales the host's angle by it.
static const double kDegrees = 57.29577951308235;

static void sub3(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

static double dot3(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Treats both segments as endless lines and accepts a crossing outside either one. With unit
// directions d1 and d2 and c = d1 x d2, it computes the nearest point on each line and returns
// their middle. For example, (0,0,0)-(2,0,0) and (3,1,0)-(3,2,0) give c = (0,0,1), s = 3, u = -1,
// and both nearest points are (3,0,0). Returns 0, with point untouched, for a segment without
// direction, for near-parallel lines, or for lines that pass each other further apart than tol.
int MY_line_line_closest_node(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
                              double tol, double point[3]) {
  double da[3], db[3], d1[3], d2[3], c[3], w[3], wd2[3], wd1[3];
  sub3(a2, a1, da);
  sub3(b2, b1, db);
  if (!MY_unit_vector(da, d1) || !MY_unit_vector(db, d2)) return 0;
  MY_cross_product(d1, d2, c);
  double t = dot3(c, c);
  // t is the squared sine of the angle between the lines, so 0.0001 turns away angles below about
  // 0.6 degrees. It must come before the divisions by t.
  if (MY_equal_in_tol(0.0, t, 0.0001)) return 0;
  sub3(b1, a1, w);
  MY_cross_product(w, d2, wd2);
  MY_cross_product(w, d1, wd1);
  double s = dot3(wd2, c) / t, u = dot3(wd1, c) / t;
  double x1[3], x2[3];
  for (int i = 0; i < 3; i++) {
    x1[i] = a1[i] + s * d1[i];
    x2[i] = b1[i] + u * d2[i];
  }
  // Two lines in space need not meet: the nearest points have to coincide within tol before their
  // middle counts as a node.
  if (!MY_same_point_in_tol(x1, x2, tol)) return 0;
  for (int i = 0; i < 3; i++) point[i] = (x1[i] + x2[i]) / 2.0;
  return 1;
}

// --- axes from the bottom face --------------------------------------------

static int check_solid_and_face(tag_t solid, tag_t face) {
  // The null tests come before the type queries on the same tag, and each refusal shows its own
  // message, so callers only return 0.
  if (solid == NULL_TAG) {
    geom_show(" err! elec_tag is null tag. ");
    return 0;
  }
  if (!geom_is_type(solid, GEOM_BODY_SUBTYPE)) {
    geom_show("错误! 你所传入的不是一个 solid_body 类型 ");
    return 0;
  }
  if (!geom_is_solid_body(solid)) {
    geom_show("错误! 你所传入的不是一个 MODL_SOLID_BODY 的类型 ");
    return 0;
  }
  if (face == NULL_TAG) {
    geom_show("电极底面为空的!");
    return 0;
  }
  if (!geom_is_type(face, GEOM_FACE_SUBTYPE)) {
    geom_show("错误! 传入的不是一个 面 类型 ");
    return 0;
  }
  return 1;
}

// The matrices of part in creation order, in a list to free (NULL when it
// has none); 0 when the list cannot be had.
static int part_matrices(tag_t part, tag_t **list, int *count) {
  int room = 0;
  *list = NULL;
  *count = 0;
  for (tag_t m = UF_OBJ_cycle_objs_in_part(part, UF_matrix_type, NULL_TAG); m != NULL_TAG;
       m = UF_OBJ_cycle_objs_in_part(part, UF_matrix_type, m)) {
    if (*count == room) {
      room = room ? 2 * room : 16;
      tag_t *grown = (tag_t *)realloc(*list, sizeof(tag_t) * (size_t)room);
      if (grown == NULL) {
        // A partial list must not be handed back: object_matrix would take a matrix missing from
        // it for a new one and delete it.
        free(*list);
        *list = NULL;
        *count = 0;
        return 0;
      }
      *list = grown;
    }
    (*list)[(*count)++] = m;
  }
  return 1;
}

// Whether mtx is one of the count matrices listed.
static int listed_matrix(const tag_t *list, int count, tag_t mtx) {
  for (int i = 0; i < count; i++)
    if (list[i] == mtx) return 1;
  return 0;
}

// The orientation of an object; 0 when it has none. The host answers a
// planar face with a matrix object of the face's part: one that stood
// already (matrices of equal values are shared, a coordinate system's among
// them) or one made for the question. A matrix the work part gained by the
// question is deleted once read, so that every analysis leaves the part as
// it found it; one made in another part (a component's face) is left.
static int object_matrix(tag_t object, double matrix[9]) {
  // The same part is listed before and after the question; the comparison means nothing if the two
  // listings cover different parts.
  const tag_t part = UF_PART_ask_display_part();
  int before_count = 0;
  tag_t *before = NULL;
  const int listed = part_matrices(part, &before, &before_count);
  tag_t mtx = NULL_TAG;
  GEOM_CALL(SRC, UF_CSYS_ask_matrix_of_object(object, &mtx));
  const int read = mtx != NULL_TAG && GEOM_CALL(SRC, UF_CSYS_ask_matrix_values(mtx, matrix)) == 0;
  // Deletion needs a complete earlier list, a matrix absent from it, and a tag other than the
  // object itself. The values were copied out just above, so the matrix is no longer needed.
  if (listed && mtx != NULL_TAG && mtx != object && !listed_matrix(before, before_count, mtx)) {
    int after_count = 0;
    tag_t *after = NULL;
    // The second listing shows that the new matrix belongs to this part. A matrix of another part
    // is absent from both lists and would otherwise pass for a new one.
    if (part_matrices(part, &after, &after_count) && listed_matrix(after, after_count, mtx))
      GEOM_CALL(SRC, UF_OBJ_delete_object(mtx));
    free(after);
  }
  free(before);
  return read;
}

typedef struct long_edge {
  double p[3], q[3];
  double length;
} long_edge;

// Finds an X axis from the linear edges longer than 1.0: the longest edge that has a shorter one
// perpendicular to it, else simply the longest. With lengths 40, 30 and 20, where only 30 and 20
// are perpendicular, X runs along the 30 edge. Its sense follows the edge's vertex order. Returns
// 1 with x set, 0 when no edge qualifies, and -1 when an edge could not be read.
int geom_face_straight_x_axis(tag_t face, double x[3]) {
  long_edge kept[GEOM_AXIS_EDGE_MAX];
  int n = 0;
  tag_t *edges = NULL;
  int ne = geom_face_edges(SRC, face, &edges);
  int failed = 0;
  // At most GEOM_AXIS_EDGE_MAX edges are kept, in the order the face lists them; the bound also
  // keeps kept[n] below inside the array.
  for (int i = 0; i < ne && n < GEOM_AXIS_EDGE_MAX && !failed; i++) {
    int type = 0, count = 0;
    // an edge that cannot be read (reported) fails the axis: a side taken
    // from what the host left would turn the face's frame
    if (GEOM_CALL(SRC, UF_MODL_ask_edge_type(edges[i], &type)) != 0) failed = 1;
    if (failed || type != GEOM_LINEAR_EDGE) continue;
    // The ends go straight into the next free slot. The slot counts only once n is raised, so a
    // short edge is overwritten by the next one.
    if (GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edges[i], kept[n].p, kept[n].q, &count)) != 0) failed = 1;
    kept[n].length = MY_point_dist(kept[n].p, kept[n].q);
    if (!failed && kept[n].length > 1.0) n++;
  }
  geom_free_tags(edges);
  if (failed) return -1;
  if (n == 0) return 0;
  // Sorts longest first, so that the first perpendicular pair found below belongs to the longest
  // edge that has one.
  for (int i = 0; i < n; i++)
    for (int k = i + 1; k < n; k++)
      if (kept[k].length > kept[i].length) {
        long_edge t = kept[i];
        kept[i] = kept[k];
        kept[k] = t;
      }
  for (int m = 0; m < n; m++) {
    double dm[3], um[3];
    sub3(kept[m].q, kept[m].p, dm);
    if (!MY_unit_vector(dm, um)) continue;
    // Only shorter edges are tried: pairs with a longer edge were already tested when that edge
    // was m.
    for (int c = m + 1; c < n; c++) {
      double dc[3], uc[3];
      sub3(kept[c].q, kept[c].p, dc);
      if (!MY_unit_vector(dc, uc)) continue;
      // For unit vectors the dot product is the cosine, so 0.001 allows about 0.06 degrees off
      // square. The absolute value makes the edges' senses irrelevant.
      if (fabs(dot3(um, uc)) <= 0.001) {
        for (int i = 0; i < 3; i++) x[i] = um[i];
        return 1;
      }
    }
  }
  // No perpendicular pair: the longest edge decides. It is longer than 1.0, so it has a direction.
  double d[3];
  sub3(kept[0].q, kept[0].p, d);
  MY_unit_vector(d, x);
  return 1;
}

// X along the face's straight sides (geom_face_straight_x_axis); without
// straight edges the face's own X.
static int bottom_x_axis(tag_t face, double x[3]) {
  const int straight = geom_face_straight_x_axis(face, x);
  // An unreadable edge (-1) ends in failure and does not fall through to the face's own matrix,
  // which could give a different X for the same face. Only 0, no straight edge, goes on.
  if (straight != 0) return straight > 0 ? 1 : 0;
  double m[9];
  if (!object_matrix(face, m)) {
    geom_show("取出元体的矩阵失败!");
    return 0;
  }
  // The first three of the nine matrix values are the X axis.
  for (int i = 0; i < 3; i++) x[i] = m[i];
  return 1;
}

// Z along the bottom normal, X as found, Y = Z x X. A refused matrix is a
// failure: the output would otherwise hold whatever the host left.
static int axes_from(tag_t face, const double normal[3], double matrix[9]) {
  double x[3], y[3], n[3] = {normal[0], normal[1], normal[2]};
  if (!bottom_x_axis(face, x)) return 0;
  // The host derives Z as X x Y, and x x (n x x) gives back n when x is perpendicular to n. For n
  // = (0,0,-1) and x = (1,0,0), y is (0,-1,0) and Z comes out as (0,0,-1).
  MY_cross_product(n, x, y);
  if (GEOM_CALL(SRC, UF_MTX3_initialize(x, y, matrix)) != 0) {
    geom_show("取出元体的矩阵失败!");
    return 0;
  }
  return 1;
}

// Gives axes only, no origin: Z is the bottom face's outward normal and X follows the face's
// straight sides. Returns 0 after a refused tag, an unreadable normal or a failed X axis.
int MY_get_elec_bot_face_matrix(tag_t solid, tag_t bottom_face, double matrix[9]) {
  double mid[3], normal[3];
  if (!check_solid_and_face(solid, bottom_face)) return 0;
  if (MY_ask_face_mid_point_normal(bottom_face, mid, normal) != 1) {
    geom_show("取出电极的底面的法向失败!");
    return 0;
  }
  return axes_from(bottom_face, normal, matrix);
}

// As MY_get_elec_bot_face_matrix, but keeps a given frame's turn about the normal where it can.
// The nine axis values start at reference[3], so the reference Z is reference[9] to reference[11].
int MY_get_elec_bot_face_matrix_ref(tag_t solid, tag_t bottom_face, double matrix[9], const double reference[12]) {
  double mid[3], normal[3];
  if (!check_solid_and_face(solid, bottom_face)) return 0;
  if (MY_ask_face_mid_point_normal(bottom_face, mid, normal) != 1) {
    geom_show("取出电极的底面的法向失败!");
    return 0;
  }
  const double *ref_axes = reference + 3;
  // Only Z is compared. On a match the reference axes are copied unchanged, so X may differ from
  // the one the face's own edges would give.
  if (MY_same_point_in_tol(ref_axes + 6, normal, 0.005)) {
    memcpy(matrix, ref_axes, 9 * sizeof(double));
    return 1;
  }
  return axes_from(bottom_face, normal, matrix);
}

// --- bottom and EDM faces -------------------------------------------------

typedef struct point_list {
  // An array owned by the list, with count points in use out of cap. A list starts as {NULL, 0,
  // 0}, and whoever declares it frees p.
  double (*p)[3];
  int count;
  int cap;
} point_list;

// Growing may move the array, so no pointer into pl->p may be held across a call; restore_chamfers
// works on copies for this reason.
static void push_point(point_list *pl, const double p[3]) {
  if (pl->count == pl->cap) {
    int ncap = pl->cap ? 2 * pl->cap : 64;
    double(*grown)[3] = (double(*)[3])realloc(pl->p, sizeof(double[3]) * (size_t)ncap);
    if (grown == NULL) return;
    pl->p = grown;
    pl->cap = ncap;
  }
  for (int i = 0; i < 3; i++) pl->p[pl->count][i] = p[i];
  pl->count++;
}

// The first of several near-equal points stays, and later ones are dropped, not averaged.
static void push_distinct(point_list *pl, const double p[3], double tol) {
  for (int i = 0; i < pl->count; i++)
    if (MY_same_point_in_tol(pl->p[i], p, tol)) return;
  push_point(pl, p);
}

// Every distinct vertex of the body, and the chord points of closed edges.
static void body_points(tag_t solid, point_list *pl) {
  tag_t *edges = NULL;
  int n = geom_body_edges(SRC, solid, &edges);
  for (int i = 0; i < n; i++) {
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    int count = 0;
    // Neighbouring edges share vertices, so the ends are pushed as distinct points: a block's 12
    // edges leave 8 points, not 24.
    GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edges[i], p, q, &count));
    if (count >= 1) push_distinct(pl, p, 0.02);
    if (count >= 2) push_distinct(pl, q, 0.02);
    // A closed edge such as a full circle has no two ends to describe it, so points along the
    // curve at chord tolerance 0.05 stand for it.
    if (count < 2) {
      int np = 0;
      double *pts = NULL;
      if (GEOM_CALL(SRC, UF_MODL_ask_curve_points(edges[i], 0.05, 0.0, 0.0, &np, &pts)) == 0)
        for (int k = 0; k < np; k++) push_point(pl, pts + 3 * k);
      UF_free(pts);
    }
  }
  geom_free_tags(edges);
}

// Maps about the absolute origin, so this is a pure rotation. Local coordinates can be compared
// with each other only when they were made with the same matrix m.
static void to_face(const double m[9], const double p[3], double out[3]) {
  static const double zero[3] = {0, 0, 0};
  MY_map_point_abs_to_csys(zero, m, p, out);
}

// Polygon of a peripheral loop in face axes, rounded to 2 decimals.
static void loop_polygon(const geom_loop *loop, const double m[9], point_list *poly) {
  // Each edge adds the end at which the walk enters it, so n edges give n corners in order. With
  // edges (A,B), (C,B), (C,D), (A,D), the last edge's first end A touches the first edge, and the
  // walk yields A, B, C, D although two edges are stored backwards. Needs at least one edge;
  // face_encloses sends loops of three or more.
  int n = loop->count;
  double cur[3] = {0, 0, 0}, p[3], q[3];
  int chain = 0, count = 0;
  GEOM_CALL(SRC, UF_MODL_ask_edge_verts(loop->edges[n - 1], p, q, &count));
  double fp[3] = {0, 0, 0}, fq[3] = {0, 0, 0};
  GEOM_CALL(SRC, UF_MODL_ask_edge_verts(loop->edges[0], fp, fq, &count));
  if (MY_same_point_in_tol(fp, p, 0.03) || MY_same_point_in_tol(fq, p, 0.03)) {
    memcpy(cur, p, sizeof cur);
    chain = 1;
  }
  for (int i = 0; i < n; i++) {
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, add[3], local[3];
    GEOM_CALL(SRC, UF_MODL_ask_edge_verts(loop->edges[i], a, b, &count));
    if (chain && MY_same_point_in_tol(cur, a, 0.03)) {
      memcpy(add, a, sizeof add);
      memcpy(cur, b, sizeof cur);
    } else if (chain && MY_same_point_in_tol(cur, b, 0.03)) {
      memcpy(add, b, sizeof add);
      memcpy(cur, a, sizeof cur);
    } else {
      // Once an edge does not continue the walk, chaining stays off and each remaining edge gives
      // its first stored end.
      chain = 0;
      memcpy(add, a, sizeof add);
    }
    to_face(m, add, local);
    geom_round_point(local, 2);
    push_distinct(poly, local, 0.01);
  }
}

static void points_box(const point_list *pl, double min[3], double max[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < pl->count; i++) geom_acc_point(&acc, pl->p[i]);
  // Gives the corners defined values before the accumulator is written out.
  min[0] = min[1] = min[2] = max[0] = max[1] = max[2] = 0.0;
  geom_acc_write(&acc, min, max);
}

static double vector_angle_degrees(const double a[3], const double b[3]) {
  // The host call takes writable vectors, hence the copies. The smaller of the two angles is used,
  // so the result lies between 0 and 180 degrees.
  double va[3] = {a[0], a[1], a[2]}, vb[3] = {b[0], b[1], b[2]}, smaller = 0.0, larger = 0.0;
  GEOM_CALL(SRC, UF_MODL_ask_vector_angle(va, vb, &smaller, &larger));
  return smaller * kDegrees;
}

// Restores the sharp corners that small 45-degree chamfers cut off, so the
// electrode's corner points test inside the outline.
static void restore_chamfers(point_list *poly) {
  // Slides a window of four consecutive corners g, h, I, J around the outline. It starts with the
  // last two points as g and h, so the edge that closes the outline is examined too.
  if (poly->count < 3) return;
  double g[3], h[3];
  memcpy(g, poly->p[poly->count - 2], sizeof g);
  memcpy(h, poly->p[poly->count - 1], sizeof h);
  for (int i = 0; i < poly->count; i++) {
    double I[3], J[3], hi[3], ji[3], gh[3];
    memcpy(I, poly->p[i], sizeof I);
    memcpy(J, poly->p[(i + 1) % poly->count], sizeof J);
    sub3(h, I, hi);
    sub3(J, I, ji);
    sub3(g, h, gh);
    double node[3];
    if (MY_point_dist(h, I) < 2.5 && MY_equal_in_tol(45.0, vector_angle_degrees(hi, ji), 2.0) &&
        MY_equal_in_tol(90.0, vector_angle_degrees(gh, ji), 2.0) &&
        MY_line_line_closest_node(g, h, J, I, 0.02, node)) {
      geom_round_point(node, 2);
      // The new corner belongs between h and I. For i = 0, h is the last point, so the corner goes
      // at the end of the list.
      int at = i == 0 ? poly->count : i;
      push_point(poly, node);
      if (at < poly->count - 1) {
        // push_point has already made room and raised count. Inserting at 3 into 8 points makes
        // count 9, and the 5 points from 3 to 7 move up by one.
        memmove(poly->p[at + 1], poly->p[at], sizeof(double[3]) * (size_t)(poly->count - 1 - at));
        memcpy(poly->p[at], node, sizeof node);
        i++;
      }
      // The new corner takes the place of h, so the next round sees it as g.
      memcpy(h, node, sizeof h);
    }
    memcpy(g, h, sizeof g);
    memcpy(h, I, sizeof h);
    if (i == poly->count - 1) break;
  }
}

// poly is already in face axes, while pts are absolute and are mapped here. Only x and y count, so
// height above the face plays no part. The first point that is not held ends the test, and failing
// to build the node chain also answers 0.
static int inside_polygon(const point_list *poly, const point_list *pts, const double m[9]) {
  point_loop_node *head = NULL, *tail = NULL;
  int ok = 1;
  for (int i = 0; i < poly->count && ok; i++) {
    point_loop_node *node = (point_loop_node *)calloc(1, sizeof *node);
    if (node == NULL) {
      ok = 0;
      break;
    }
    node->x = poly->p[i][0];
    node->y = poly->p[i][1];
    if (tail == NULL)
      head = node;
    else
      tail->next = node;
    tail = node;
  }
  for (int i = 0; i < pts->count && ok; i++) {
    double local[3], pt[2];
    to_face(m, pts->p[i], local);
    // Rounded to 2 decimals like the polygon's corners, so that a body vertex lying on the outline
    // is compared on equal terms.
    pt[0] = geom_round(local[0], 2);
    pt[1] = geom_round(local[1], 2);
    // Answers 1 and 2 both count as held; any other answer makes the face fail.
    int where = MY_point_in_point_loop(head, pt, 0.02, 0.005);
    if (where != 1 && where != 2) ok = 0;
  }
  while (head != NULL) {
    point_loop_node *next = head->next;
    free(head);
    head = next;
  }
  return ok;
}

// Whether the planar face's peripheral outline holds every point of the body.
static int face_encloses(tag_t face, const double m[9], const point_list *pts) {
  geom_loop *loops = NULL;
  int nl = geom_face_loops(SRC, face, &loops), encloses = 0;
  for (int l = 0; l < nl; l++) {
    const geom_loop *loop = &loops[l];
    // Only the outer outline matters: holes, such as the foot of a raised part, do not stop a face
    // from enclosing the body. Each path below leaves the loop, so the first peripheral loop
    // decides.
    if (loop->type != GEOM_PERIPHERAL_LOOP) continue;
    int type = 0;
    if (loop->count == 1) GEOM_CALL(SRC, UF_MODL_ask_edge_type(loop->edges[0], &type));
    // Outlines without a usable polygon or circle, that is no edge, two edges or a single
    // non-circular edge, count as not enclosing.
    if (loop->count == 2 || loop->count == 0 || (loop->count == 1 && type != GEOM_CIRCULAR_EDGE)) break;
    if (loop->count == 1) {
      double c[3], lc[3], r = 0.0;
      if (!geom_arc_centre(SRC, loop->edges[0], c, &r)) break;
      to_face(m, c, lc);
      encloses = 1;
      for (int i = 0; i < pts->count && encloses; i++) {
        double lp[3];
        to_face(m, pts->p[i], lp);
        // x and y are tested separately against the radius, which is a test against the square
        // around the circle. With radius 10 about (0,0), the point (9,9) passes and (10.05,0) does
        // not.
        encloses = fabs(lp[0] - lc[0]) <= r + 0.02 && fabs(lp[1] - lc[1]) <= r + 0.02;
      }
      break;
    }
    point_list poly = {NULL, 0, 0};
    loop_polygon(loop, m, &poly);
    if (poly.count > 2) {
      point_list local = {NULL, 0, 0};
      for (int i = 0; i < pts->count; i++) {
        double lp[3];
        to_face(m, pts->p[i], lp);
        geom_round_point(lp, 2);
        push_point(&local, lp);
      }
      double pmin[3], pmax[3], qmin[3], qmax[3];
      points_box(&poly, pmin, pmax);
      points_box(&local, qmin, qmax);
      free(local.p);
      // Corners are looked at only when the outline spans the whole body in x and y and lies at
      // one end of it in z. The outline of a smaller or intermediate face is used as it is.
      if (MY_equal_in_tol(qmin[0], pmin[0], 0.02) && MY_equal_in_tol(qmin[1], pmin[1], 0.02) &&
          MY_equal_in_tol(qmax[0], pmax[0], 0.02) && MY_equal_in_tol(qmax[1], pmax[1], 0.02) &&
          (MY_equal_in_tol(qmin[2], pmin[2], 0.02) || MY_equal_in_tol(qmax[2], pmax[2], 0.02)))
        restore_chamfers(&poly);
      encloses = inside_polygon(&poly, pts, m);
    }
    free(poly.p);
    break;
  }
  geom_free_loops(loops, nl);
  return encloses;
}

// A point of the body lies in front of the face (on its normal's side).
static int point_in_front(tag_t face, const point_list *pts) {
  double mid[3], n[3];
  if (MY_ask_face_mid_point_normal(face, mid, n) != 1) return 0;
  for (int i = 0; i < pts->count; i++) {
    double d[3], u[3];
    sub3(pts->p[i], mid, d);
    // Points close to the face's mid point give no reliable direction and are passed over.
    if (MY_point_dist(pts->p[i], mid) <= 0.2) continue;
    // The limit is on the direction, not on the height: 50 away from the mid point, a height of
    // 0.4 gives 0.008 and is ignored, while 0.6 gives 0.012 and counts as in front.
    if (MY_unit_vector(d, u) && dot3(u, n) > 0.01) return 1;
  }
  return 0;
}

static int anti_parallel(tag_t face, const double n[3]) {
  double mid[3], fn[3];
  if (MY_ask_face_mid_point_normal(face, mid, fn) != 1) return 0;
  for (int i = 0; i < 3; i++) fn[i] = -fn[i];
  return MY_same_point_in_tol(n, fn, 0.001);
}

// EDM face centred on the bottom face, less than 1 inside it along x.
static int centred_edm_face(tag_t solid, tag_t bottom, tag_t *edm) {
  // Takes the largest planar face opposite the bottom and accepts it only if its margins to the
  // bottom's box match on both sides. Bottom x -20..20, y -15..15 against x -19.5..19.5, y -12..12
  // has margins 0.5 and 3, and passes; x -18..18 leaves 2 and fails. The limit of 1 applies to x
  // alone.
  double axes[9], mid[3], n[3];
  if (!MY_get_elec_bot_face_matrix(solid, bottom, axes)) return 0;
  if (MY_ask_face_mid_point_normal(bottom, mid, n) != 1) return 0;
  tag_t *faces = NULL, best = NULL_TAG;
  int nf = geom_body_faces(SRC, solid, &faces);
  double best_area = -1.0, cmin[3] = {0, 0, 0}, cmax[3] = {0, 0, 0};
  for (int i = 0; i < nf; i++) {
    double fmin[3], fmax[3];
    if (geom_face_type(SRC, faces[i]) != GEOM_PLANAR_FACE || !anti_parallel(faces[i], n)) continue;
    // Measured in the bottom face's axes about its mid point, so that the extents and margins hold
    // for a tilted electrode too.
    if (!MY_face_box_dist_method_wcs_math(faces[i], mid, axes, fmin, fmax)) continue;
    // The area of the face's box, not of the face itself; of equal ones the first stays.
    double area = (fmax[0] - fmin[0]) * (fmax[1] - fmin[1]);
    if (area > best_area) {
      best_area = area;
      best = faces[i];
      memcpy(cmin, fmin, sizeof cmin);
      memcpy(cmax, fmax, sizeof cmax);
    }
  }
  geom_free_tags(faces);
  double bmin[3], bmax[3];
  if (best == NULL_TAG || !MY_face_box_dist_method_wcs_math(bottom, mid, axes, bmin, bmax)) return 0;
  if (bmax[0] - cmax[0] < 1.0 && MY_equal_in_tol(bmax[0] - cmax[0], cmin[0] - bmin[0], 0.03) &&
      MY_equal_in_tol(bmax[1] - cmax[1], cmin[1] - bmin[1], 0.03)) {
    *edm = best;
    return 1;
  }
  return 0;
}

// Returns 1 with both faces, 2 when no bottom was found, 3 with a bottom but no EDM face, and 0
// for a refused tag. A 40 x 30 x 20 block shows the path: all six faces enclose it with nothing in
// front, the first 40 x 30 face wins by area, and the opposite one becomes the EDM face.
static int bot_and_edm_faces(tag_t solid, tag_t *bottom_face, tag_t *edm_face, int *candidate_count) {
  if (solid == NULL_TAG) {
    geom_show("err! elec_tag in not solid_body type. ( MY_get_elec_bot_and_edm_face_any )");
    return 0;
  }
  if (!geom_is_type(solid, GEOM_BODY_SUBTYPE)) {
    geom_show("错误! 你所传入的不是一个 solid_body 类型 ");
    return 0;
  }
  if (!geom_is_solid_body(solid)) {
    geom_show("错误! 你所传入的不是一个 MODL_SOLID_BODY 的类型 ");
    return 0;
  }
  point_list pts = {NULL, 0, 0};
  body_points(solid, &pts);
  // Three points or fewer span no volume, so no face can be judged by them.
  if (pts.count <= 3) {
    free(pts.p);
    return 2;
  }
  tag_t enclosing[GEOM_ANY_FACE_MAX], bottoms[GEOM_ANY_FACE_MAX];
  int n_enc = 0, n_bot = 0;
  tag_t *faces = NULL;
  int nf = geom_body_faces(SRC, solid, &faces);
  for (int i = 0; i < nf; i++) {
    double m[9];
    if (geom_face_type(SRC, faces[i]) != GEOM_PLANAR_FACE || !object_matrix(faces[i], m)) continue;
    if (!face_encloses(faces[i], m, &pts)) continue;
    // Faces that enclose the body but have points in front are kept as well: a base's upper face
    // around a raised part is no bottom, yet it can be the EDM face.
    if (n_enc < GEOM_ANY_FACE_MAX) enclosing[n_enc++] = faces[i];
    if (!point_in_front(faces[i], &pts) && n_bot < GEOM_ANY_FACE_MAX) bottoms[n_bot++] = faces[i];
  }
  geom_free_tags(faces);
  free(pts.p);
  if (n_bot == 0) return 2;
  tag_t bottom = NULL_TAG;
  if (n_bot == 1) {
    bottom = bottoms[0];
  } else {
    double best = -1.0;
    for (int i = 0; i < n_bot; i++) {
      double area = 0.0;
      if (MY_ask_face_area(bottoms[i], &area) != 1) continue;
      if (area > best) {
        best = area;
        bottom = bottoms[i];
      }
    }
  }
  *candidate_count = n_bot;
  if (bottom == NULL_TAG) return 2;
  *bottom_face = bottom;

  double mid[3], n[3];
  if (MY_ask_face_mid_point_normal(bottom, mid, n) == 1) {
    for (int i = 0; i < n_enc; i++) {
      // The bottom is left out by tag, and the first enclosing face looking the other way is
      // taken.
      if (enclosing[i] != bottom && anti_parallel(enclosing[i], n)) {
        *edm_face = enclosing[i];
        return 1;
      }
    }
  }
  // Reached when no enclosing face lies opposite, for instance when that face is slightly narrower
  // than the bottom.
  tag_t edm = NULL_TAG;
  if (!centred_edm_face(solid, bottom, &edm)) return 3;
  *edm_face = edm;
  return 1;
}

// Runs the search between two readings of the failure counter and passes its result 0 to 3 through
// when the counter has not moved. Otherwise it clears the outputs again and returns -1, so a
// caller must tell -1 from the plain "not found" answers 2 and 3.
int MY_get_elec_bot_and_edm_face_any(tag_t solid, tag_t *bottom_face, tag_t *edm_face, int *candidate_count) {
  *bottom_face = *edm_face = NULL_TAG;
  *candidate_count = 0;
  // Every measure of the search passes over a face it cannot read as if it
  // did not qualify: a failed read (listed) would so give another bottom or
  // EDM face, or none, and the caller would frame the electrode by another
  // road. It is told apart instead, and no face is handed out.
  const int failures_before = MY_reported_call_failures();
  const int found = bot_and_edm_faces(solid, bottom_face, edm_face, candidate_count);
  if (MY_reported_call_failures() == failures_before) return found;
  *bottom_face = *edm_face = NULL_TAG;
  *candidate_count = 0;
  return -1;
}
