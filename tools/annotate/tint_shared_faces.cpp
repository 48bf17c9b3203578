/* The run of the shared-face tint. Every electrode face is tried against
   every insert face whose box meets its own; a face pair coincides when the
   electrode face's centre lies on the insert face with parallel normals.
   Twin features (equal bosses on one face, moved or turned in quarter
   turns about the base EDM face's normal) are found from the vertices of
   the hole loops they stand in, and a coloured face carries its colour to
   the matching face of each twin. */
#define UF_CALL_SOURCE "contact_patch_tint"

#include "tint_shared_faces.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "collect_adjac_faces.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

#define POINT_TOL 0.01   /* a projected point on the other face */
#define NORMAL_TOL 0.005 /* per component of unit normals */
#define TWIN_TOL 0.015   /* loop vertices of twin regions */

/* ---- face boxes ---- */

typedef struct face_box {
  tag_t face;
  double min[3], max[3];
} face_box;

typedef struct face_box_list {
  face_box *items;
  int count, capacity;
} face_box_list;

static int face_box_add(face_box_list *list, tag_t face) {
  if (list->count == list->capacity) {
    int capacity = list->capacity == 0 ? 64 : list->capacity * 2;
    face_box *grown = (face_box *)realloc(list->items, sizeof *grown * (size_t)capacity);
    if (grown == NULL) return 0;
    list->items = grown;
    list->capacity = capacity;
  }
  face_box *b = &list->items[list->count];
  b->face = face;
  if (!MY_face_box(face, b->min, b->max)) return 1; /* its message is shown; the face is left out */
  ++list->count;
  return 1;
}

/* The faces of the solids in order, with their boxes. 0 when a read on
   the way failed (reported) or memory ran out (said): a face left out
   would be neither coloured nor compared, and the run would pass for whole. */
static int face_boxes_of(const tag_t *solids, int count, face_box_list *list) {
  const int failures_before = MY_reported_call_failures();
  for (int s = 0; s < count; ++s) {
    uf_list_p_t faces = NULL;
    if (UF_CALL(UF_MODL_ask_body_faces(solids[s], &faces)) != 0) return 0;
    int n = 0;
    int read = UF_CALL(UF_MODL_ask_list_count(faces, &n)) == 0;
    for (int i = 0; read && i < n; ++i) {
      tag_t face = NULL_TAG;
      read = UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) == 0;
      if (read && !face_box_add(list, face)) {
        uc1601("无法分配面内存, 可能是内存不够的原因.", 1);
        read = 0;
      }
    }
    UF_MODL_delete_list(&faces);
    if (!read || MY_reported_call_failures() != failures_before) return 0;
  }
  return 1;
}

/* Closed intervals on all three axes, no tolerance. */
static int face_boxes_overlap(const face_box *a, const face_box *b) {
  for (int k = 0; k < 3; ++k)
    if (a->max[k] < b->min[k] || b->max[k] < a->min[k]) return 0;
  return 1;
}

/* ---- evaluations ---- */

/* Point and unit normal of the face at fractions (fu, fv) of its parameter box. */
static int face_point_at(tag_t face, double fu, double fv, double point[3], double normal[3]) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  double param[2] = {uv[0] + fu * (uv[1] - uv[0]), uv[2] + fv * (uv[3] - uv[2])};
  double u1[3], v1[3], u2[3], v2[3], radii[2];
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) == 0;
}

static int normals_parallel(const double a[3], const double b[3]) {
  int same = 1, opposite = 1;
  for (int k = 0; k < 3; ++k) {
    same = same && MY_equal_in_tol(a[k], b[k], NORMAL_TOL);
    opposite = opposite && MY_equal_in_tol(a[k], -b[k], NORMAL_TOL);
  }
  return same || opposite;
}

/* 1 when p lies on the face within POINT_TOL and the face's normal there is
   parallel to n. */
static int point_on_face_with_normal(tag_t face, const double p[3], const double n[3]) {
  double parm[2], q[3];
  double ref[3] = {p[0], p[1], p[2]};
  if (UF_CALL(UF_MODL_ask_face_parm(face, ref, parm, q)) != 0) return 0;
  if (!MY_same_point_in_tol(p, q, POINT_TOL)) return 0;
  double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, point, u1, v1, u2, v2, normal, radii)) != 0) return 0;
  return normals_parallel(normal, n);
}

int faces_coincide(tag_t elec_face, tag_t insert_face) {
  double p[3], n[3];
  if (!face_point_at(elec_face, 0.5, 0.5, p, n)) return 0;
  return point_on_face_with_normal(insert_face, p, n);
}

/* ---- the base of an electrode ---- */

static void round_box(double min[3], double max[3]) {
  for (int k = 0; k < 3; ++k) {
    min[k] = MY_round_to_decimals(min[k], 3);
    max[k] = MY_round_to_decimals(max[k], 3);
  }
}

static int face_box_by(int method, tag_t face, double min[3], double max[3]) {
  switch (method) {
    case 1: return MY_face_box_edge(face, min, max);
    case 2: return MY_face_box_edge_box(face, min, max);
    default: return MY_face_box_iso(face, min, max);
  }
}

static int solid_box_by(int method, tag_t solid, double min[3], double max[3]) {
  switch (method) {
    case 1: return MY_solid_box_edge(solid, min, max);
    case 2: return MY_solid_box_edge_box(solid, min, max);
    default: return MY_solid_box_iso(solid, min, max);
  }
}

static int is_solid_body(tag_t solid) {
  if (solid == NULL_TAG) {
    uc1601("err! elec_tag is null.", 1);
    return 0;
  }
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    uc1601("err! elec_tag is not solid_body type!", 1);
    return 0;
  }
  if (UF_CALL(UF_MODL_ask_body_type(solid, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) {
    uc1601("err! elec_tag is not MODL_SOLID_BODY type!", 1);
    return 0;
  }
  return 1;
}

int analyse_elec_base_faces(tag_t solid, int method, tag_t *bottom_face, tag_t *edm_face) {
  *bottom_face = NULL_TAG;
  *edm_face = NULL_TAG;
  if (!is_solid_body(solid)) return 0;
  double smin[3], smax[3];
  if (!solid_box_by(method, solid, smin, smax)) return 0;
  round_box(smin, smax);
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return 0;
  int n = 0, ok = 1;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  double bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  /* two walks: the bottom face first, then the EDM face against it */
  for (int pass = 0; pass < 2 && ok; ++pass) {
    if (pass == 1 && *bottom_face == NULL_TAG) break;
    for (int i = 0; i < n && ok; ++i) {
      tag_t face = NULL_TAG;
      int type = 0;
      if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
      if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) continue;
      if (pass == 1 && face == *bottom_face) continue;
      double fmin[3], fmax[3];
      if (!face_box_by(method, face, fmin, fmax)) {
        ok = 0;
        break;
      }
      round_box(fmin, fmax);
      if (pass == 0 && fmin[0] == smin[0] && fmin[1] == smin[1] && fmin[2] == smin[2] && fmax[0] == smax[0] &&
          fmax[1] == smax[1] && fmax[2] == smin[2]) {
        *bottom_face = face;
        memcpy(bmin, fmin, sizeof bmin);
        memcpy(bmax, fmax, sizeof bmax);
        break;
      }
      if (pass == 1 && fmin[0] == bmin[0] && fmin[1] == bmin[1] && fmax[0] == bmax[0] && fmax[1] == bmax[1] &&
          fmax[2] != smax[2]) {
        double height[3];
        if (!MY_face_len_edge_one_point(face, height) && !MY_face_box_edge(face, fmin, fmax)) ok = 0;
        else *edm_face = face;
        break;
      }
    }
  }
  UF_MODL_delete_list(&faces);
  if (!ok) return 0;
  if (*bottom_face != NULL_TAG && *edm_face != NULL_TAG) return 1;
  *edm_face = NULL_TAG;
  return method == 3;
}

/* ---- twin regions ---- */

typedef struct elec_region {
  int group;          /* 0: no twin */
  tag_t *faces;       /* host memory, in the order found */
  int face_count;
  double (*points)[3]; /* the hole loop's vertices, nearest the origin first */
  int point_count;
} elec_region;

typedef struct elec_node {
  tag_t solid;
  tag_t edm_face;
  double axis[3]; /* the turning axis of twins */
  elec_region *regions;
  int region_count;
} elec_node;

/* A hole loop of a face and the first other face along its first edge. */
typedef struct hole_entry {
  tag_t holed_face;
  tag_t seed_face;
} hole_entry;

static void free_node(elec_node *node) {
  for (int i = 0; i < node->region_count; ++i) {
    if (node->regions[i].faces != NULL) UF_free(node->regions[i].faces);
    free(node->regions[i].points);
  }
  free(node->regions);
  node->regions = NULL;
  node->region_count = 0;
}

/* The first face along the edge that is not the face. */
static tag_t other_face_of_edge(tag_t edge, tag_t face) {
  uf_list_p_t faces = NULL;
  tag_t other = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_edge_faces(edge, &faces)) != 0) return NULL_TAG;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n && other == NULL_TAG; ++i) {
    tag_t f = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) == 0 && f != face) other = f;
  }
  UF_MODL_delete_list(&faces);
  return other;
}

/* The hole loops of every face of the solid, each with its seed face.
   *entries: malloc'd. 0 when memory runs out. */
static int hole_entries_of(tag_t solid, hole_entry **entries, int *count) {
  *entries = NULL;
  *count = 0;
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return 1;
  int n = 0, ok = 1;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n && ok; ++i) {
    tag_t face = NULL_TAG;
    uf_loop_p_t loops = NULL;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) continue;
    int loop_count = 0;
    UF_CALL(UF_MODL_ask_loop_list_count(loops, &loop_count));
    for (int l = 0; l < loop_count && ok; ++l) {
      int type = 0;
      uf_list_p_t edges = NULL;
      if (UF_CALL(UF_MODL_ask_loop_list_item(loops, l, &type, &edges)) != 0 || type != 2) continue;
      tag_t edge = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(edges, 0, &edge)) != 0) continue;
      tag_t seed = other_face_of_edge(edge, face);
      if (seed == NULL_TAG) continue;
      hole_entry *grown = (hole_entry *)realloc(*entries, sizeof *grown * (size_t)(*count + 1));
      if (grown == NULL) {
        ok = 0;
        break;
      }
      grown[*count].holed_face = face;
      grown[*count].seed_face = seed;
      *entries = grown;
      ++*count;
    }
    UF_MODL_delete_loop_list(&loops);
  }
  UF_MODL_delete_list(&faces);
  return ok;
}

/* Inserts p after the points no farther from the origin. */
static void insert_by_distance(double (*points)[3], int *count, const double p[3]) {
  double d = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
  int at = *count;
  while (at > 0) {
    const double *q = points[at - 1];
    if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] <= d) break;
    memcpy(points[at], points[at - 1], sizeof points[0]);
    --at;
  }
  memcpy(points[at], p, sizeof points[0]);
  ++*count;
}

/* The vertices of the hole loop of holed that holds the first edge it
   shares with seed, by distance from the origin. 0 when the faces share no
   edge or memory runs out (the list then empty). */
static int region_loop_points(tag_t holed, tag_t seed, double (**points)[3], int *count) {
  *points = NULL;
  *count = 0;
  uf_list_p_t shared = NULL;
  if (UF_CALL(UF_MODL_ask_shared_edges(holed, seed, &shared)) != 0) return 0;
  tag_t edge = NULL_TAG;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(shared, &n));
  if (n > 0) UF_CALL(UF_MODL_ask_list_item(shared, 0, &edge));
  UF_MODL_delete_list(&shared);
  if (edge == NULL_TAG) return 0;
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(holed, &loops)) != 0) return 0;
  int loop_count = 0, ok = 1;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &loop_count));
  for (int l = 0; l < loop_count; ++l) {
    int type = 0, edge_count = 0, holds = 0;
    uf_list_p_t edges = NULL;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, l, &type, &edges)) != 0 || type != 2) continue;
    UF_CALL(UF_MODL_ask_list_count(edges, &edge_count));
    for (int e = 0; e < edge_count && !holds; ++e) {
      tag_t t = NULL_TAG;
      holds = UF_MODL_ask_list_item(edges, e, &t) == 0 && t == edge;
    }
    if (!holds) continue;
    double(*list)[3] = (double(*)[3])malloc(sizeof *list * (size_t)(2 * edge_count + 1));
    if (list == NULL) {
      uc1601("分配内存失败, 可能是内存不够的原因.", 1);
      ok = 0;
      break;
    }
    for (int e = 0; e < edge_count; ++e) {
      tag_t t = NULL_TAG;
      double p1[3], p2[3];
      int vertices = 0;
      if (UF_CALL(UF_MODL_ask_list_item(edges, e, &t)) != 0) continue;
      if (UF_CALL(UF_MODL_ask_edge_verts(t, p1, p2, &vertices)) != 0) continue;
      if (vertices >= 1) insert_by_distance(list, count, p1);
      if (vertices >= 2) insert_by_distance(list, count, p2);
    }
    *points = list;
    break;
  }
  UF_MODL_delete_loop_list(&loops);
  return ok && *points != NULL;
}

/* The centre of the points' box; 0 for none. */
static int point_list_centre(double (*points)[3], int count, double centre[3]) {
  if (count < 1) return 0;
  for (int k = 0; k < 3; ++k) {
    double lo = points[0][k], hi = points[0][k];
    for (int i = 1; i < count; ++i) {
      if (points[i][k] < lo) lo = points[i][k];
      if (points[i][k] > hi) hi = points[i][k];
    }
    centre[k] = (lo + hi) / 2.0;
  }
  return 1;
}

/* 1 when R's points, moved onto Q's centre and turned by one of the
   quarter turns about the axis there, each land on one of Q's points. */
static int regions_are_twins(const elec_region *r, const elec_region *q, const double axis[3]) {
  double cr[3], cq[3];
  if (!point_list_centre(r->points, r->point_count, cr) || !point_list_centre(q->points, q->point_count, cq))
    return 0;
  for (int angle = 0; angle < 359; angle += 90) {
    double m[16];
    double a[3] = {axis[0], axis[1], axis[2]};
    if (UF_MTX4_rotation(cq, a, (double)angle, m) != 0) return 0;
    int all = 1;
    for (int i = 0; i < r->point_count && all; ++i) {
      double moved[3] = {r->points[i][0] + cq[0] - cr[0], r->points[i][1] + cq[1] - cr[1],
                         r->points[i][2] + cq[2] - cr[2]};
      double turned[3];
      UF_MTX4_vec3_multiply(moved, m, turned);
      int found = 0;
      for (int j = 0; j < q->point_count && !found; ++j) found = MY_same_point_in_tol(turned, q->points[j], TWIN_TOL);
      all = found;
    }
    if (all) return 1;
  }
  return 0;
}

static void number_twin_groups(elec_node *node) {
  int next_group = 1;
  for (int i = 0; i < node->region_count; ++i) {
    elec_region *r = &node->regions[i];
    if (r->point_count == 0) continue;
    for (int j = 0; j < node->region_count; ++j) {
      elec_region *q = &node->regions[j];
      if (j == i || q->point_count != r->point_count) continue;
      if (!regions_are_twins(r, q, node->axis)) continue;
      if (r->group == 0) {
        if (q->group == 0) q->group = next_group++;
        r->group = q->group;
      } else {
        q->group = r->group;
      }
    }
  }
}

/* The unit normal at the centre of the EDM face, (0, 0, -1) without one. */
static int turning_axis(tag_t edm_face, double axis[3]) {
  axis[0] = 0;
  axis[1] = 0;
  axis[2] = -1;
  if (edm_face == NULL_TAG) return 1;
  double p[3];
  return face_point_at(edm_face, 0.5, 0.5, p, axis);
}

/* The regions of one electrode with their twin groups; 0 after a memory
   message or when a region's faces cannot be collected (reported). */
static int build_elec_regions(elec_node *node) {
  if (!turning_axis(node->edm_face, node->axis)) return 0;
  hole_entry *entries = NULL;
  int entry_count = 0;
  if (!hole_entries_of(node->solid, &entries, &entry_count)) {
    uc1601("分配面区域内存失败, 可能是内存不够的原因。", 1);
    free(entries);
    return 0;
  }
  tag_t *stops = (tag_t *)malloc(sizeof(tag_t) * (size_t)(entry_count + 1));
  node->regions = (elec_region *)calloc((size_t)(entry_count + 1), sizeof(elec_region));
  if (stops == NULL || node->regions == NULL) {
    uc1601("分配面区域内存失败, 可能是内存不够的原因。", 1);
    free(stops);
    free(entries);
    return 0;
  }
  for (int i = 0; i < entry_count; ++i) stops[i] = entries[i].holed_face;
  int ok = 1;
  for (int i = 0; i < entry_count && ok; ++i) {
    elec_region *r = &node->regions[node->region_count];
    tag_t *faces = NULL;
    int face_count = 0;
    // A region short of a face it could not reach (reported) would carry
    // the colour to some of its twin's faces and not others.
    if (!collect_adjac_faces_recursive(entries[i].holed_face, entries[i].seed_face, stops, entry_count, &faces,
                                       &face_count)) {
      if (faces != NULL) UF_free(faces);
      ok = 0;
      break;
    }
    r->faces = faces;
    r->face_count = face_count;
    region_loop_points(entries[i].holed_face, entries[i].seed_face, &r->points, &r->point_count);
    ++node->region_count;
  }
  free(stops);
  free(entries);
  number_twin_groups(node);
  return ok;
}

static int edge_count_of(tag_t face) {
  uf_list_p_t edges = NULL;
  int n = -1;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return -1;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  UF_MODL_delete_list(&edges);
  return n;
}

/* The face g matches e moved by c2 - c1 and turned by angle degrees about
   the axis through c2: its quarter points land on g with the turned
   normals. -1 when an evaluation fails. */
static int face_matches_moved(tag_t e, const double c1[3], tag_t g, const double c2[3], const double axis[3],
                              int angle) {
  double m[16], r[9];
  double a[3] = {axis[0], axis[1], axis[2]};
  if (UF_CALL(UF_MTX4_rotation(c2, a, (double)angle, m)) != 0) return -1;
  if (UF_CALL(UF_MTX3_rotate_about_axis(a, angle * 0.01745329251994328, r)) != 0) return -1;
  static const double kAt[2] = {0.25, 0.75};
  for (int i = 0; i < 2; ++i) {
    double p[3], n[3];
    if (!face_point_at(e, kAt[i], kAt[i], p, n)) return -1;
    double moved[3] = {p[0] + c2[0] - c1[0], p[1] + c2[1] - c1[1], p[2] + c2[2] - c1[2]};
    double turned[3], normal[3];
    UF_MTX4_vec3_multiply(moved, m, turned);
    UF_MTX3_vec_multiply(n, r, normal);
    if (!point_on_face_with_normal(g, turned, normal)) return 0;
  }
  return 1;
}

/* Translated: angle 0; rotated: the quarter turns about the EDM face's
   normal. -1 when an evaluation fails (a twin it would have matched would
   keep its colour). */
static int faces_match(tag_t e, const double c1[3], tag_t g, const double c2[3], const elec_node *node) {
  for (int angle = 0; angle < 359; angle += 90) {
    int m = face_matches_moved(e, c1, g, c2, node->axis, angle);
    if (m != 0) return m;
  }
  return 0;
}

/* The colour carried from e to the matching faces of its region's twins.
   0 when a read or evaluation failed (reported): the twins would keep
   their colour by what happened to be read. */
static int tint_region_twins(tag_t e, elec_node *nodes, int node_count, int colour) {
  int edges = edge_count_of(e);
  tag_t body = NULL_TAG;
  if (edges < 0 || UF_CALL(UF_MODL_ask_face_body(e, &body)) != 0) return 0;
  elec_node *node = NULL;
  for (int i = 0; i < node_count && node == NULL; ++i)
    if (nodes[i].solid == body) node = &nodes[i];
  if (node == NULL) return 1;
  const elec_region *r = NULL;
  for (int i = 0; i < node->region_count && r == NULL; ++i)
    for (int f = 0; f < node->regions[i].face_count && r == NULL; ++f)
      if (node->regions[i].faces[f] == e) r = &node->regions[i];
  if (r == NULL || r->group == 0) return 1;
  double c1[3], c2[3];
  if (!point_list_centre(r->points, r->point_count, c1)) return 1;
  for (int i = 0; i < node->region_count; ++i) {
    const elec_region *q = &node->regions[i];
    if (q == r || q->group != r->group || !point_list_centre(q->points, q->point_count, c2)) continue;
    for (int f = 0; f < q->face_count; ++f) {
      tag_t g = q->faces[f];
      const int n = edge_count_of(g);
      if (n < 0) return 0;
      if (n != edges) continue;
      const int m = faces_match(e, c1, g, c2, node);
      if (m < 0) return 0;
      if (m == 1 && UF_CALL(UF_OBJ_set_color(g, colour)) != 0) return 0;
    }
  }
  return 1;
}

/* ---- the run ---- */

static void free_nodes(elec_node *nodes, int node_count) {
  for (int i = 0; i < node_count; ++i) free_node(&nodes[i]);
  free(nodes);
}

/* Electrode nodes for the twin colouring: only electrodes whose base is
   recognised by one of the three box methods. 0 when a read on the way
   failed (reported): its base or a region could have been found by it, so
   the twins would take the colour by what happened to be read. */
static int twin_nodes_of(const tag_t *elecs, int elec_count, elec_node **nodes, int *node_count) {
  *node_count = 0;
  *nodes = (elec_node *)calloc((size_t)elec_count, sizeof(elec_node));
  if (*nodes == NULL) {
    uc1601("分配面区域内存失败, 可能是内存不够的原因。", 1);
    return 1;
  }
  const int failures_before = MY_reported_call_failures();
  for (int i = 0; i < elec_count; ++i) {
    tag_t bottom = NULL_TAG, edm = NULL_TAG;
    int found = 0;
    for (int method = 1; method <= 3 && !found; ++method) found = analyse_elec_base_faces(elecs[i], method, &bottom, &edm);
    if (MY_reported_call_failures() != failures_before) break;
    if (!found) continue;
    elec_node *node = &(*nodes)[*node_count];
    node->solid = elecs[i];
    node->edm_face = edm;
    int built = build_elec_regions(node);
    if (MY_reported_call_failures() != failures_before) break;
    if (built) ++*node_count;
    else free_node(node);
  }
  if (MY_reported_call_failures() == failures_before) return 1;
  free_node(&(*nodes)[*node_count]);
  free_nodes(*nodes, *node_count);
  *nodes = NULL;
  *node_count = 0;
  uc1601("无法读取电极的孪生区域, 共面著色未进行!", 1);
  return 0;
}

/* The face as a sheet on the copy layer, and its two offset sheets. */
static void copy_shared_face(const tint_settings *s, tag_t face, uf_list_p_t copies) {
  tag_t sheet = NULL_TAG;
  if (UF_CALL(UF_MODL_extract_face(face, 0, &sheet)) != 0) return;
  UF_CALL(UF_OBJ_set_layer(sheet, s->copy_layer));
  UF_CALL(UF_OBJ_set_color(sheet, s->copy_colour));
  UF_CALL(UF_MODL_put_list_item(copies, sheet));
  if (s->copy_offset == 0.0) return;
  const double tolerance = 0.025;
  const double distances[2] = {s->copy_offset, -s->copy_offset};
  for (int i = 0; i < 2; ++i) {
    tag_t offset = NULL_TAG;
    if (UF_CALL(uf5450(&sheet, &distances[i], &tolerance, &offset)) != 0) continue;
    UF_CALL(UF_OBJ_set_layer(offset, s->copy_layer));
    UF_CALL(UF_OBJ_set_color(offset, s->copy_colour));
  }
}

/* Every electrode face lying on an insert face coloured (and that insert
   face, on request), copied and carried to its twins. 0 at the first read,
   colour or copy that failed (reported): the run would end as whole with
   faces it never coloured. */
static int tint_pairs(const tint_settings *s, const face_box_list *elec_faces, const face_box_list *insert_faces,
                      elec_node *nodes, int node_count, uf_list_p_t copies) {
  const int failures_before = MY_reported_call_failures();
  for (int i = 0; i < elec_faces->count; ++i) {
    const face_box *e = &elec_faces->items[i];
    for (int j = 0; j < insert_faces->count; ++j) {
      const face_box *m = &insert_faces->items[j];
      if (!face_boxes_overlap(e, m) || !faces_coincide(e->face, m->face)) {
        if (MY_reported_call_failures() != failures_before) return 0;
        continue;
      }
      if (s->tint_elecs) {
        UF_CALL(UF_OBJ_set_color(e->face, s->elec_colour));
        if (s->copy_faces) copy_shared_face(s, e->face, copies);
        if (s->tint_twins && !tint_region_twins(e->face, nodes, node_count, s->elec_colour)) return 0;
      }
      if (s->tint_inserts) UF_CALL(UF_OBJ_set_color(m->face, s->insert_colour));
      if (MY_reported_call_failures() != failures_before) return 0;
      if (!s->tint_inserts) break;
    }
  }
  return 1;
}

int tint_shared_faces(const tint_settings *s, const tag_t *inserts, int insert_count, const tag_t *elecs,
                      int elec_count) {
  if (insert_count < 1 || elec_count < 1) return 1;
  if (s->copy_layer < 1 || s->copy_layer > 256) {
    uc1601("层号只能是从1到256的整数, 请修改“复制的面的层号”的值!", 1);
    return 0;
  }
  int node_count = 0;
  elec_node *nodes = NULL;
  if (s->tint_twins && !twin_nodes_of(elecs, elec_count, &nodes, &node_count)) return 0;
  face_box_list elec_faces = {NULL, 0, 0}, insert_faces = {NULL, 0, 0};
  uf_list_p_t copies = NULL;
  int whole = face_boxes_of(elecs, elec_count, &elec_faces) && face_boxes_of(inserts, insert_count, &insert_faces) &&
              UF_CALL(UF_MODL_create_list(&copies)) == 0 &&
              tint_pairs(s, &elec_faces, &insert_faces, nodes, node_count, copies);
  if (copies != NULL) {
    int n = 0;
    if (whole && UF_CALL(UF_MODL_ask_list_count(copies, &n)) != 0) whole = 0;
    if (whole && n > 0 && UF_CALL(UF_MODL_delete_body_parms(copies)) != 0) whole = 0;
    UF_MODL_delete_list(&copies);
  }
  if (nodes != NULL) free_nodes(nodes, node_count);
  free(elec_faces.items);
  free(insert_faces.items);
  if (!whole) {
    uc1601("共面著色中有调用失败(见信息窗口), 已撤销, 没有著色!", 1);
    return 0;
  }
  UF_CALL(UF_DISP_refresh());
  return 1;
}
