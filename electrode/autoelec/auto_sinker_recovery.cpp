// The automatic electrode's extra sheets for the sewn-sheet cut: rim faces
// of the picked set rebuilt out to their natural extent (recovery faces),
// patches that close holes bounded only by rim edges, and enlarged copies
// of faces whose whole outline lies on the rim.
#define UF_CALL_SOURCE "auto_sinker_wizard"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "auto_sinker_wizard.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "planlib.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"

// The attribute in which a sheet carries the tag of the face it was enlarged from. A double holds
// each 32-bit tag exactly, so the stored real can be turned back into the tag.
#define FACE_ID_TITLE "FACE_ID_KX"
#define SAME_POINT 0.02

/* ---- small lists ---- */

typedef struct tag_list {
  tag_t *items;
  int count;
  int size;
} tag_list;

static int list_add(tag_list *l, tag_t t) {
  if (l->count == l->size) {
    int size = l->size ? 2 * l->size : 16;
    // Room grows 16, 32, 64 and so on. The result goes through a local pointer because a failed
    // realloc leaves the old array alive, and l must still own it for list_free.
    tag_t *items = (tag_t *)realloc(l->items, size * sizeof(tag_t));
    if (items == NULL) return 0;
    l->items = items;
    l->size = size;
  }
  l->items[l->count++] = t;
  return 1;
}

static int list_has(const tag_list *l, tag_t t) {
  for (int i = 0; i < l->count; ++i)
    if (l->items[i] == t) return 1;
  return 0;
}

static void list_free(tag_list *l) {
  free(l->items);
  memset(l, 0, sizeof *l);
}

static int set_has(const tag_t *faces, int count, tag_t face) {
  for (int i = 0; i < count; ++i)
    if (faces[i] == face) return 1;
  return 0;
}

static int same_point(const double a[3], const double b[3]) {
  return fabs(a[0] - b[0]) <= SAME_POINT && fabs(a[1] - b[1]) <= SAME_POINT && fabs(a[2] - b[2]) <= SAME_POINT;
}

/* The border edges of the face set (edges no other face of the set shares),
   with the faces that own them (each once). 0 when memory runs out. */
static int collect_border_edges(const tag_t *faces, int count, tag_list *edges, tag_list *owners) {
  for (int i = 0; i < count; ++i) {
    uf_list_p_t list = NULL;
    if (UF_CALL(UF_MODL_ask_face_edges(faces[i], &list)) != 0) continue;
    int n = 0;
    // reported reads: a border edge missed is a hole the recovery leaves open
    UF_CALL(UF_MODL_ask_list_count(list, &n));
    for (int j = 0; j < n; ++j) {
      tag_t edge = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(list, j, &edge)) != 0) continue;
      uf_list_p_t edge_faces = NULL;
      int m = 0, shared = 0;
      // The edge's other faces decide: with A and B in the set and C outside, the edge A-B is
      // inner, while A-C is border and makes A an owner. An edge used by one face alone, such as a
      // seam, counts as border too.
      if (UF_CALL(UF_MODL_ask_edge_faces(edge, &edge_faces)) == 0) {
        UF_CALL(UF_MODL_ask_list_count(edge_faces, &m));
        for (int k = 0; k < m; ++k) {
          tag_t other = NULL_TAG;
          if (UF_CALL(UF_MODL_ask_list_item(edge_faces, k, &other)) != 0) continue;
          if (other != faces[i] && set_has(faces, count, other)) shared = 1;
        }
        UF_MODL_delete_list(&edge_faces);
      }
      if (shared || list_has(edges, edge)) continue;
      if (!list_add(edges, edge) || (!list_has(owners, faces[i]) && !list_add(owners, faces[i]))) {
        UF_MODL_delete_list(&list);
        return 0;
      }
    }
    UF_MODL_delete_list(&list);
  }
  return 1;
}

/* The edges of a loop of the face (index) and its type; 0 when there is no
   such loop. The caller deletes the list. */
static int face_loop(tag_t face, int index, int *type, uf_list_p_t *edges) {
  uf_loop_p_t loops = NULL;
  *edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 0;
  int n = 0, found = 0;
  // reported reads: a loop read short is a hole whose edges are missed
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &n));
  if (index < n) {
    // inner belongs to the loop list and goes away with it below, so its edges are copied into a
    // list of the caller's own.
    uf_list_p_t inner = NULL;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, index, type, &inner)) == 0 &&
        UF_CALL(UF_MODL_create_list(edges)) == 0) {
      int m = 0;
      UF_CALL(UF_MODL_ask_list_count(inner, &m));
      for (int i = 0; i < m; ++i) {
        tag_t e = NULL_TAG;
        if (UF_CALL(UF_MODL_ask_list_item(inner, i, &e)) == 0) UF_CALL(UF_MODL_put_list_item(*edges, e));
      }
      found = 1;
    }
  }
  UF_MODL_delete_loop_list(&loops);
  return found;
}

/* The first peripheral loop of the face split into out edges (border
   edges) and in edges. */
static int split_outer_loop(tag_t face, const tag_list *border, tag_list *out_edges, tag_list *in_edges) {
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 0;
  // reported reads, as the other loop reads: an edge missed is a border
  // the recovery sheet is not trimmed to
  int n = 0, ok = 1;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &n));
  for (int i = 0; i < n; ++i) {
    int type = 0;
    uf_list_p_t edges = NULL;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &type, &edges)) != 0 || type != 1) continue;
    int m = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &m));
    for (int j = 0; j < m && ok; ++j) {
      tag_t e = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(edges, j, &e)) != 0) continue;
      ok = list_has(border, e) ? list_add(out_edges, e) : list_add(in_edges, e);
    }
    break;
  }
  UF_MODL_delete_loop_list(&loops);
  return ok;
}

/* ---- geometry helpers ---- */

void MY_vec3_unitize(const double v[3], double unit[3]) {
  double length = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length < 0.001) {
    uc1601("计算向量的模错误，模为0, 不为一个向量。", 1);
    return;
  }
  for (int a = 0; a < 3; ++a) unit[a] = v[a] / length;
}

static void cross(const double a[3], const double b[3], double c[3]) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

static double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Solves for the closest points on two unbounded lines; skew lines whose points differ by more
// than SAME_POINT on an axis are refused. With p1 (0,0,0), d1 (1,0,0), p2 (2,-1,0), d2 (0,1,0): c
// is (0,0,1), s is 2, u is 1 and both points are (2,0,0). point is written on success alone.
int intersect_two_lines(const double p1[3], const double d1[3], const double p2[3], const double d2[3],
                        double point[3]) {
  double c[3];
  cross(d1, d2, c);
  double c2 = dot(c, c);
  if (fabs(c2) <= 0.0001) return 0;
  double w[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}, wd2[3], wd1[3];
  cross(w, d2, wd2);
  cross(w, d1, wd1);
  double s = dot(wd2, c) / c2, u = dot(wd1, c) / c2;
  double x1[3], x2[3];
  for (int a = 0; a < 3; ++a) {
    x1[a] = p1[a] + s * d1[a];
    x2[a] = p2[a] + u * d2[a];
  }
  if (!same_point(x1, x2)) return 0;
  for (int a = 0; a < 3; ++a) point[a] = (x1[a] + x2[a]) / 2;
  return 1;
}

/* The corner angle inside the face between two edges with a common end. */
static int ask_face_corner_angle(tag_t face, tag_t edge1, tag_t edge2, double *angle) {
  double a1[3], a2[3], b1[3], b2[3];
  int na = 0, nb = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge1, a1, a2, &na)) != 0 || na != 2) return 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge2, b1, b2, &nb)) != 0 || nb != 2) return 0;
  const double *v = NULL, *fa = NULL, *fb = NULL;
  if (same_point(a1, b1)) v = a1, fa = a2, fb = b2;
  else if (same_point(a1, b2)) v = a1, fa = a2, fb = b1;
  else if (same_point(a2, b1)) v = a2, fa = a1, fb = b2;
  else if (same_point(a2, b2)) v = a2, fa = a1, fb = b1;
  else return 0;
  double d1[3] = {fa[0] - v[0], fa[1] - v[1], fa[2] - v[2]}, d2[3] = {fb[0] - v[0], fb[1] - v[1], fb[2] - v[2]};
  double l1 = sqrt(dot(d1, d1)), l2 = sqrt(dot(d2, d2));
  double u1[3] = {d1[0], d1[1], d1[2]}, u2[3] = {d2[0], d2[1], d2[2]};
  MY_vec3_unitize(d1, u1);
  MY_vec3_unitize(d2, u2);
  double small_angle = 0, large_angle = 0;
  UF_CALL(UF_MODL_ask_vector_angle(u1, u2, &small_angle, &large_angle));
  double t = small_angle * 180.0 / M_PI;
  // Above 100 the inside test isn't needed: the caller asks whether the corner exceeds 100, and
  // 360 - t, at least 180 here, would give the same answer.
  if (t > 100) {
    *angle = t;
    return 1;
  }
  /* a probe into the corner's inside, tested against the face */
  const double *shorter_far = l1 < l2 ? fa : fb;
  const double *longer_unit = l1 < l2 ? u2 : u1;
  // Equal steps along both edges put m on the bisector. With the corner at (0,0) and far ends
  // (4,0) and (0,2), shorter is 2, on_longer (2,0), m (1,1) and the probe about (0.07,0.07).
  double shorter = fmin(l1, l2), on_longer[3], m[3], probe[3], dm[3], um[3];
  for (int a = 0; a < 3; ++a) {
    on_longer[a] = v[a] + longer_unit[a] * shorter;
    m[a] = (on_longer[a] + shorter_far[a]) / 2;
    dm[a] = m[a] - v[a];
  }
  MY_vec3_unitize(dm, um);
  for (int a = 0; a < 3; ++a) probe[a] = v[a] + 0.1 * um[a];
  double on_face[3];
  int status = 0;
  // A probe on the face means the corner is the small angle; otherwise it is the reflex one. A 90
  // degree corner thus gives 90 or 270, and the latter passes the caller's test for more than 100.
  // A failed projection counts as off the face.
  if (project_point_to_face(face, probe, on_face) && UF_MODL_ask_point_containment(on_face, face, &status) == 0 &&
      (status == UF_MODL_POINT_INSIDE || status == UF_MODL_POINT_ON_BOUNDARY))
    *angle = t;
  else
    *angle = 360 - t;
  return 1;
}

/* ---- recovery faces ---- */

/* Whether out edges with two vertices leave an end no other shares. */
static int out_edges_open(const tag_list *out_edges) {
  for (int i = 0; i < out_edges->count; ++i) {
    double p[2][3];
    int n = 0;
    if (UF_MODL_ask_edge_verts(out_edges->items[i], p[0], p[1], &n) != 0 || n != 2) continue;
    for (int end = 0; end < 2; ++end) {
      int shared = 0;
      for (int j = 0; j < out_edges->count && !shared; ++j) {
        double q[2][3];
        int m = 0;
        if (j == i || UF_MODL_ask_edge_verts(out_edges->items[j], q[0], q[1], &m) != 0 || m != 2) continue;
        shared = same_point(p[end], q[0]) || same_point(p[end], q[1]);
      }
      if (!shared) return 1;
    }
  }
  return 0;
}

int auto_find_recovery_fac(asw_run *run) {
  if (run->picked.count == 0) return 0;
  tag_list border = {NULL, 0, 0}, owners = {NULL, 0, 0}, found = {NULL, 0, 0};
  int ok = collect_border_edges(run->picked.faces, run->picked.count, &border, &owners);
  if (!ok) asw_message("auto_find_recovery_fac_01:");
  for (int i = 0; ok && i < owners.count; ++i) {
    tag_list out_edges = {NULL, 0, 0}, in_edges = {NULL, 0, 0};
    if (!split_outer_loop(owners.items[i], &border, &out_edges, &in_edges)) {
      asw_message("auto_find_recovery_fac_03:");
      ok = 0;
    } else if (out_edges.count > 0 && out_edges_open(&out_edges)) {
      double angle = 0;
      // Needs an open run of border edges: more than two qualify outright, two qualify when their
      // corner is over 100 degrees, and one doesn't qualify. angle is read after
      // ask_face_corner_angle has succeeded, since && stops at a failure.
      int recover = out_edges.count > 2 ||
                    (out_edges.count == 2 &&
                     ask_face_corner_angle(owners.items[i], out_edges.items[0], out_edges.items[1], &angle) &&
                     angle > 100);
      if (recover && !list_add(&found, owners.items[i])) {
        asw_message("auto_find_recovery_fac_05:");
        ok = 0;
      }
    }
    list_free(&out_edges);
    list_free(&in_edges);
  }
  if (ok && found.count > 0) {
    int error = 0;
    // asw_faces_take is given UF memory here, as with the array from the selection dialog, so the
    // malloc array in found is copied instead of handed over. When nothing is found the stored
    // recovery set stays as it was.
    tag_t *faces = (tag_t *)UF_allocate_memory(found.count * sizeof(tag_t), &error);
    if (faces != NULL && error == 0) {
      memcpy(faces, found.items, found.count * sizeof(tag_t));
      asw_faces_take(&run->recovery, faces, found.count);
    }
  }
  list_free(&border);
  list_free(&owners);
  list_free(&found);
  return ok;
}

/* The sheet of the face enlarged by percent, or null. */
static tag_t enlarged_sheet(tag_t face, const char *percent) {
  char *sizes[4] = {(char *)percent, (char *)percent, (char *)percent, (char *)percent};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (UF_CALL(UF_MODL_create_enlarge(face, 1, sizes, 0.005, &feature)) != 0) return NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) return NULL_TAG;
  return body;
}

/* The reference point of a sheet trim: the first vertex of the first edge
   that has one, else the middle of the first edge. */
static int reference_point(const tag_t *edges, int count, double point[3]) {
  for (int i = 0; i < count; ++i) {
    double p1[3], p2[3];
    int n = 0;
    if (UF_MODL_ask_edge_verts(edges[i], p1, p2, &n) == 0 && n > 0) {
      memcpy(point, p1, sizeof p1);
      return 1;
    }
  }
  return count > 0 && ask_edge_mid_point(edges[0], point);
}

static int body_edge_list(tag_t body, tag_list *edges) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(body, &list)) != 0) return 0;
  int n = 0, ok = 1;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  for (int i = 0; i < n && ok; ++i) {
    tag_t e = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(list, i, &e)) != 0) continue;
    ok = list_add(edges, e);
  }
  UF_MODL_delete_list(&list);
  return ok;
}

/* Trims the sheet by the edges or curves, region mode 0 keeping and 1
   removing the region of the point; the sheet loses its parameters. */
static int trim_sheet(tag_t sheet, const tag_t *curves, int count, const double point[3], int region) {
  // The boundary is projected along the normal of the sheet's own face, and the one point passed
  // in names the region to keep or remove. The caller must choose a point that lies on the sheet.
  UF_MODL_vector_t projection;
  memset(&projection, 0, sizeof projection);
  projection.defined_by = UF_MODL_VECTOR_FACE_NORMAL;
  projection.face = first_face_of_body(sheet);
  double p[3] = {point[0], point[1], point[2]};
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_trimmed_sheet(sheet, count, (tag_t *)curves, &projection, region, 1, p, 0.01,
                                           &feature)) != 0)
    return 0;
  // Without parameters the sheet doesn't depend on its trimming curves, which recovery_single_fac
  // deletes after the sheet is made.
  asw_remove_parms(sheet);
  return 1;
}

static int with_edge_fill_hol(tag_t face, const tag_list *hole, tag_t *sheet) {
  *sheet = enlarged_sheet(face, "0");
  if (*sheet == NULL_TAG) return 0;
  tag_list edges = {NULL, 0, 0};
  double point[3];
  if (!body_edge_list(*sheet, &edges)) {
    UF_CALL(UF_OBJ_delete_object(*sheet));
    asw_message("with_edge_fill_hol_01:");
    return 0;
  }
  // The point comes from the sheet's own edges, outside the hole, so mode 1 removes everything
  // around the hole and leaves the patch that fills it.
  int ok = reference_point(edges.items, edges.count, point) && trim_sheet(*sheet, hole->items, hole->count, point, 1);
  list_free(&edges);
  if (!ok) {
    UF_CALL(UF_OBJ_delete_object(*sheet));
    *sheet = NULL_TAG;
    asw_message("with_edge_fill_hol_02:");
  }
  return ok;
}

/* Whether the loop shares an edge with the list. */
static int loop_shares_edge(uf_list_p_t loop, const tag_list *edges) {
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(loop, &n));
  for (int i = 0; i < n; ++i) {
    tag_t e = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(loop, i, &e)) != 0) continue;
    if (list_has(edges, e)) return 1;
  }
  return 0;
}

static int loop_edges(uf_list_p_t loop, tag_list *edges) {
  int n = 0, ok = 1;
  UF_CALL(UF_MODL_ask_list_count(loop, &n));
  for (int i = 0; i < n && ok; ++i) {
    tag_t e = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(loop, i, &e)) != 0) continue;
    ok = list_add(edges, e);
  }
  return ok;
}

// Keeps the enlarged surface beyond the outline but restores the face's other openings. The point
// lies on the outline, outside the holes, so each mode 0 trim keeps the sheet around it and cuts
// the hole out.
static int enlarge_face_out_edg(tag_t face, const tag_list *outline, tag_t *sheet) {
  *sheet = enlarged_sheet(face, "10");
  if (*sheet == NULL_TAG) return 0;
  set_obj_real_attr(*sheet, FACE_ID_TITLE, (double)face);
  double point[3];
  if (!reference_point(outline->items, outline->count, point)) return 1;
  for (int i = 0;; ++i) {
    int type = 0;
    uf_list_p_t loop = NULL;
    if (!face_loop(face, i, &type, &loop)) break;
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(loop, &n));
    // A peripheral loop is the outline itself when it has as many edges and shares one of them; it
    // isn't trimmed, since the sheet has to reach past it. Holes and further peripheral loops are
    // cut.
    int trim = type == 2 || (type == 1 && !(n == outline->count && loop_shares_edge(loop, outline)));
    tag_list edges = {NULL, 0, 0};
    int ok = 1;
    if (trim) {
      if (!loop_edges(loop, &edges)) {
        asw_message("enlarge_face_out_edg_01:");
        ok = 0;
      } else {
        ok = trim_sheet(*sheet, edges.items, edges.count, point, 0);
      }
    }
    list_free(&edges);
    UF_MODL_delete_list(&loop);
    if (!ok) {
      UF_CALL(UF_OBJ_delete_object(*sheet));
      *sheet = NULL_TAG;
      return 0;
    }
  }
  return 1;
}

// On success the malloc array in *sheets passes to the caller; it is NULL with a count of 0 when
// no loop qualified, which still returns 1. A 0 return leaves *sheets NULL.
int fill_hole_and_expand_fac(asw_run *run, tag_t **sheets, int *count) {
  *sheets = NULL;
  *count = 0;
  if (run->picked.count == 0 || run->blank == NULL_TAG) return 0;
  tag_list border = {NULL, 0, 0}, owners = {NULL, 0, 0}, made = {NULL, 0, 0};
  if (!collect_border_edges(run->picked.faces, run->picked.count, &border, &owners)) {
    asw_message("fill_hole_and_expand_fac_01:");
    list_free(&border);
    list_free(&owners);
    return 0;
  }
  int ok = 1;
  for (int f = 0; f < owners.count && ok; ++f) {
    int outline_done = 0;
    for (int i = 0; ok; ++i) {
      int type = 0;
      uf_list_p_t loop = NULL;
      if (!face_loop(owners.items[f], i, &type, &loop)) break;
      int n = 0, all_border = 1;
      UF_CALL(UF_MODL_ask_list_count(loop, &n));
      for (int j = 0; j < n && all_border; ++j) {
        tag_t e = NULL_TAG;
        // a loop that cannot be read whole is patched by no sheet (reported)
        all_border = UF_CALL(UF_MODL_ask_list_item(loop, j, &e)) == 0 && list_has(&border, e);
      }
      tag_list edges = {NULL, 0, 0};
      // n > 0 is needed because an empty loop leaves all_border at 1. With two peripheral loops
      // both on the border, the first makes the enlarged sheet and enlarge_face_out_edg trims it
      // at the second, so outline_done keeps the second from making another.
      if (all_border && n > 0 && (type == 2 || (type == 1 && !outline_done))) {
        tag_t sheet = NULL_TAG;
        if (!loop_edges(loop, &edges)) {
          asw_message("fill_hole_and_expand_fac_02:");
          ok = 0;
        } else if (type == 2) {
          ok = with_edge_fill_hol(owners.items[f], &edges, &sheet);
        } else {
          outline_done = 1;
          ok = enlarge_face_out_edg(owners.items[f], &edges, &sheet);
        }
        if (ok && !list_add(&made, sheet)) {
          asw_message("fill_hole_and_expand_fac_03:");
          ok = 0;
        }
      }
      list_free(&edges);
      UF_MODL_delete_list(&loop);
    }
  }
  list_free(&border);
  list_free(&owners);
  if (!ok) {
    list_free(&made);
    return 0;
  }
  *sheets = made.items;
  *count = made.count;
  return 1;
}

/* ---- recovery sheets ---- */

static void edge_middle(tag_t edge, double point[3]) {
  double p1[3], p2[3];
  int n = 0;
  if (UF_MODL_ask_edge_verts(edge, p1, p2, &n) == 0 && n == 2) {
    for (int a = 0; a < 3; ++a) point[a] = (p1[a] + p2[a]) / 2;
    return;
  }
  ask_share_edge_mid_point(edge, point);
}

/* p projected on the plane through the origin across the unit normal. */
static void flatten(const double p[3], const double n[3], double out[3]) {
  double d = dot(p, n);
  for (int a = 0; a < 3; ++a) out[a] = p[a] - d * n[a];
}

static int line_between(const double a[3], const double b[3], tag_list *curves) {
  UF_CURVE_line_t line;
  memcpy(line.start_point, a, 3 * sizeof(double));
  memcpy(line.end_point, b, 3 * sizeof(double));
  tag_t t = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&line, &t)) != 0) return 0;
  return list_add(curves, t);
}

/* Whether the line through a and b meets the segment c-d (flattened). */
static int line_meets_segment(const double a[3], const double b[3], const double c[3], const double d[3],
                              const double n[3]) {
  double fa[3], fb[3], fc[3], fd[3], da[3], dc[3], x[3];
  flatten(a, n, fa);
  flatten(b, n, fb);
  flatten(c, n, fc);
  flatten(d, n, fd);
  for (int k = 0; k < 3; ++k) {
    da[k] = fb[k] - fa[k];
    dc[k] = fd[k] - fc[k];
  }
  if (!intersect_two_lines(fa, da, fc, dc, x)) return 0;
  double len2 = dot(dc, dc);
  if (len2 <= 0) return 0;
  double along[3] = {x[0] - fc[0], x[1] - fc[1], x[2] - fc[2]};
  // t runs from 0 at c to 1 at d, and slack is 0.01 of length turned into that scale: 0.002 on a
  // segment of length 5. Crossings right at an end therefore count.
  double t = dot(along, dc) / len2, slack = 0.01 / sqrt(len2);
  return t >= -slack && t <= 1 + slack;
}

/* How many inner edges the ray from each outer edge's middle, along the
   side s1-s2's outward direction (away from centre, flattened along n),
   meets ahead of it. */
static int side_hits(const double s1[3], const double s2[3], const double n[3], const double centre[3],
                     const tag_list *out_edges, const tag_list *in_edges) {
  double along[3] = {s2[0] - s1[0], s2[1] - s1[1], s2[2] - s1[2]}, out_dir[3], mid[3], to_mid[3];
  cross(along, n, out_dir);
  for (int a = 0; a < 3; ++a) {
    mid[a] = (s1[a] + s2[a]) / 2;
    to_mid[a] = mid[a] - centre[a];
  }
  // The cross product may point either way, depending on the direction in which the side runs, so
  // it is turned to point away from the centre.
  if (dot(out_dir, to_mid) < 0)
    for (int a = 0; a < 3; ++a) out_dir[a] = -out_dir[a];
  double fod[3];
  flatten(out_dir, n, fod);
  int hits = 0;
  for (int o = 0; o < out_edges->count; ++o) {
    double out_mid[3];
    if (out_edges->count == 1) edge_middle(out_edges->items[o], out_mid);
    else {
      double q1[3], q2[3];
      int nq = 0;
      if (UF_MODL_ask_edge_verts(out_edges->items[o], q1, q2, &nq) == 0 && nq == 2)
        for (int a = 0; a < 3; ++a) out_mid[a] = (q1[a] + q2[a]) / 2;
      else edge_middle(out_edges->items[o], out_mid);
    }
    for (int k = 0; k < in_edges->count; ++k) {
      double e1[3], e2[3], x[3], fm[3], f1[3], f2[3], de[3];
      int ne = 0;
      if (UF_MODL_ask_edge_verts(in_edges->items[k], e1, e2, &ne) != 0 || ne != 2) continue;
      flatten(out_mid, n, fm);
      flatten(e1, n, f1);
      flatten(e2, n, f2);
      for (int a = 0; a < 3; ++a) de[a] = f2[a] - f1[a];
      if (!intersect_two_lines(fm, fod, f1, de, x)) continue;
      double ahead[3] = {x[0] - fm[0], x[1] - fm[1], x[2] - fm[2]};
      // fod isn't a unit vector; the sign of the product is enough to drop crossings behind the
      // start or at it.
      if (dot(ahead, fod) <= 0) continue;
      double len2 = dot(de, de), at[3] = {x[0] - f1[0], x[1] - f1[1], x[2] - f1[2]};
      double t = len2 > 0 ? dot(at, de) / len2 : -1, slack = len2 > 0 ? 0.01 / sqrt(len2) : 0;
      if (t >= -slack && t <= 1 + slack) ++hits;
    }
  }
  return hits;
}

/* The sides of the sheet (straight edges, the first 100) that no inner edge
   stands in front of: where the bond lines may run. */
static void collect_free_sides(const tag_list *sides, const double n[3], const double centre[3],
                               const tag_list *out_edges, const tag_list *in_edges, tag_list *free_sides) {
  // counted rises for edges with two vertices, whether free or not, so the limit bounds the sides
  // tested rather than the sides found. When memory runs out the list just ends early.
  int counted = 0;
  for (int i = 0; i < sides->count && counted < 100; ++i) {
    double s1[3], s2[3];
    int nv = 0;
    if (UF_MODL_ask_edge_verts(sides->items[i], s1, s2, &nv) != 0 || nv != 2) continue;
    ++counted;
    if (side_hits(s1, s2, n, centre, out_edges, in_edges) == 0 && !list_add(free_sides, sides->items[i])) return;
  }
}

/* The free ends of the inner edge chain (ends no other inner edge shares),
   up to four; how many. */
static int chain_free_ends(const tag_list *in_edges, double ends[4][3]) {
  int nends = 0;
  for (int k = 0; k < in_edges->count; ++k) {
    double e[2][3];
    int ne = 0;
    if (UF_MODL_ask_edge_verts(in_edges->items[k], e[0], e[1], &ne) != 0 || ne != 2) continue;
    for (int end = 0; end < 2; ++end) {
      int shared = 0;
      for (int j = 0; j < in_edges->count && !shared; ++j) {
        double q[2][3];
        int nq = 0;
        if (j == k || UF_MODL_ask_edge_verts(in_edges->items[j], q[0], q[1], &nq) != 0 || nq != 2) continue;
        shared = same_point(e[end], q[0]) || same_point(e[end], q[1]);
      }
      if (!shared && nends < 4) memcpy(ends[nends++], e[end], sizeof ends[0]);
    }
  }
  return nends;
}

/* The lines that close the chain's two free ends round the free sides (one
   to three of them): straight across for one side, through the sides'
   shared corner for two, through both corners, in the order whose lines do
   not cross, for three. 1 when made. */
static int closing_lines(double ends[4][3], const tag_list *free_sides, const double n[3], tag_list *lines) {
  double c[4][2][3];
  int nv = 0;
  for (int i = 0; i < free_sides->count; ++i) UF_MODL_ask_edge_verts(free_sides->items[i], c[i][0], c[i][1], &nv);
  double corners[2][3];
  int ncorners = 0;
  // Corners are taken where two sides share an end. Sides left, top and right of a square
  // (0,0)-(10,10), in that order, give (0,10) and then (10,10).
  for (int i = 0; i < free_sides->count && ncorners < 2; ++i)
    for (int j = i + 1; j < free_sides->count && ncorners < 2; ++j)
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
          if (ncorners < 2 && same_point(c[i][a], c[j][b])) memcpy(corners[ncorners++], c[i][a], sizeof corners[0]);
  if (free_sides->count == 1) return line_between(ends[0], ends[1], lines);
  if (free_sides->count == 2) {
    if (ncorners == 0) {
      asw_message("create_recovery_face_bond_lin_03:");
      return 0;
    }
    return line_between(ends[0], corners[0], lines) && line_between(corners[0], ends[1], lines);
  }
  if (ncorners != 2) return 0;
  double *c1 = corners[0], *c2 = corners[1];
  // Tests whether the legs from end 1 to c2 and from end 0 to c1 cross. With ends (10,0), (0,0)
  // and corners (0,10), (10,10) they cross at (5,5), so the corners are exchanged and the path
  // runs (10,0), (10,10), (0,10), (0,0). If both orders cross, no lines are made.
  int swap = line_meets_segment(ends[1], c2, ends[0], c1, n);
  if (swap && line_meets_segment(ends[0], c2, ends[1], c1, n)) return 0;
  if (swap) {
    double *t = c1;
    c1 = c2;
    c2 = t;
  }
  return line_between(ends[0], c1, lines) && line_between(c1, c2, lines) && line_between(c2, ends[1], lines);
}

/* The bond's curves into curves: a curve of each inner edge, then the
   closing lines. 1 when all were added. */
static int take_bond_curves(const tag_list *in_edges, const tag_list *lines, tag_list *curves) {
  int result = 1;
  for (int k = 0; k < in_edges->count && result; ++k) {
    tag_t curve = NULL_TAG;
    if (UF_CALL(UF_MODL_create_curve_from_edge(in_edges->items[k], &curve)) != 0 || !list_add(curves, curve))
      result = 0;
  }
  for (int k = 0; k < lines->count && result; ++k) result = list_add(curves, lines->items[k]);
  if (!result) asw_message("create_recovery_face_bond_lin_04:");
  return result;
}

// Finds the outline the face gets when its border side is grown out to the extent of the surface:
// the inner edges stay, and lines round the free sides of a plain copy close them. A chain without
// exactly two free ends, or a copy with no free side or more than three, gives 0.
static int create_recovery_face_bond_lin(tag_t face, const tag_list *border, tag_list *curves) {
  tag_list out_edges = {NULL, 0, 0}, in_edges = {NULL, 0, 0};
  int result = 0;
  tag_t copy = NULL_TAG;
  if (!split_outer_loop(face, border, &out_edges, &in_edges)) {
    asw_message("create_recovery_face_bond_lin_01:");
    goto done;
  }
  {
    // The block closes before the label because C++ doesn't allow goto to jump past initialised
    // variables that are still in scope there.
    double bmin[3], bmax[3], centre[3], n[3], p[3];
    if (!MY_face_box_edge_box(face, bmin, bmax) || !ask_face_centre_point_normal(face, n, p)) goto done;
    for (int a = 0; a < 3; ++a) centre[a] = (bmin[a] + bmax[a]) / 2;
    copy = enlarged_sheet(face, "0");
    if (copy == NULL_TAG) goto done;
    tag_list sides = {NULL, 0, 0}, free_sides = {NULL, 0, 0};
    if (!body_edge_list(copy, &sides)) {
      asw_message("create_recovery_face_bond_lin_02:");
      goto done;
    }
    collect_free_sides(&sides, n, centre, &out_edges, &in_edges, &free_sides);
    double ends[4][3];
    int nends = chain_free_ends(&in_edges, ends);
    int lines_ok = 0;
    tag_list lines = {NULL, 0, 0};
    if (nends == 2 && free_sides.count >= 1 && free_sides.count <= 3)
      lines_ok = closing_lines(ends, &free_sides, n, &lines);
    if (lines_ok) {
      result = take_bond_curves(&in_edges, &lines, curves);
    } else {
      // closing_lines can fail after drawing some lines, so these are deleted here; after a
      // success they go on in curves.
      for (int k = 0; k < lines.count; ++k) UF_CALL(UF_OBJ_delete_object(lines.items[k]));
    }
    list_free(&lines);
    list_free(&sides);
    list_free(&free_sides);
  }
done:
  if (copy != NULL_TAG) UF_CALL(UF_OBJ_delete_object(copy));
  list_free(&out_edges);
  list_free(&in_edges);
  return result;
}

// Holes are cut first and the bond last. The point lies on the edge of the enlarged sheet, outside
// the bond, so the hole trims keep its region while the bond trim removes it and leaves the
// inside. The other order would remove the point's region before the hole trims could refer to it.
static int recovery_face_with_bound_line_tri(tag_t face, const tag_list *curves, tag_t *sheet) {
  *sheet = NULL_TAG;
  if (curves->count == 0) return 0;
  tag_t s = enlarged_sheet(face, "10");
  if (s == NULL_TAG) return 0;
  set_obj_real_attr(s, FACE_ID_TITLE, (double)face);
  tag_list edges = {NULL, 0, 0};
  double point[3];
  if (!body_edge_list(s, &edges) || !reference_point(edges.items, edges.count, point)) {
    list_free(&edges);
    UF_CALL(UF_OBJ_delete_object(s));
    asw_message("recovery_face_with_bound_line_tri_01:");
    return 0;
  }
  list_free(&edges);
  for (int i = 0;; ++i) {
    int type = 0;
    uf_list_p_t loop = NULL;
    if (!face_loop(face, i, &type, &loop)) break;
    int ok = 1;
    if (type == 2) {
      tag_list hole = {NULL, 0, 0};
      ok = loop_edges(loop, &hole) && trim_sheet(s, hole.items, hole.count, point, 0);
      list_free(&hole);
    }
    UF_MODL_delete_list(&loop);
    if (!ok) {
      UF_CALL(UF_OBJ_delete_object(s));
      return 0;
    }
  }
  if (!trim_sheet(s, curves->items, curves->count, point, 1)) {
    UF_CALL(UF_OBJ_delete_object(s));
    return 0;
  }
  *sheet = s;
  return 1;
}

// A 0 return after a failure can still come with sheets in *sheets, as the array is handed over on
// that path too, so the caller has to free it either way. A face whose bond or trim fails is
// passed over and the rest go on; running out of memory ends the loop.
int recovery_single_fac(asw_run *run, tag_t **sheets, int *count) {
  *sheets = NULL;
  *count = 0;
  if (run->recovery.count == 0 || run->picked.count == 0 || run->blank == NULL_TAG) return 0;
  tag_list set = {NULL, 0, 0}, border = {NULL, 0, 0}, owners = {NULL, 0, 0}, made = {NULL, 0, 0};
  int ok = 1;
  for (int i = 0; i < run->picked.count && ok; ++i) ok = list_add(&set, run->picked.faces[i]);
  // The border is taken over picked and recovery faces together, so an edge between two of them
  // isn't a rim. Recovery faces already in the set are skipped.
  for (int i = 0; i < run->recovery.count && ok; ++i)
    if (!list_has(&set, run->recovery.faces[i])) ok = list_add(&set, run->recovery.faces[i]);
  if (!ok) asw_message("recovery_single_fac_01:");
  if (ok && !collect_border_edges(set.items, set.count, &border, &owners)) {
    asw_message("recovery_single_fac_02:");
    ok = 0;
  }
  for (int i = 0; ok && i < run->recovery.count; ++i) {
    tag_list curves = {NULL, 0, 0};
    tag_t sheet = NULL_TAG;
    if (create_recovery_face_bond_lin(run->recovery.faces[i], &border, &curves) &&
        recovery_face_with_bound_line_tri(run->recovery.faces[i], &curves, &sheet) && !list_add(&made, sheet)) {
      asw_message("recovery_single_fac_03:");
      ok = 0;
    }
    // Runs for failed faces too, since create_recovery_face_bond_lin may have filled part of the
    // list before it gave up.
    for (int k = 0; k < curves.count; ++k) UF_CALL(UF_OBJ_delete_object(curves.items[k]));
    list_free(&curves);
  }
  list_free(&set);
  list_free(&border);
  list_free(&owners);
  *sheets = made.items;
  *count = made.count;
  return ok;
}

void sel_single_recovery_face(asw_run *run) {
  static char cue[ASW_TEXT_BUFSIZE], title[ASW_TEXT_BUFSIZE];
  if (!asw_text_once("sel_single_recovery_face_c_01:", cue) ||
      !asw_text_once("sel_single_recovery_face_c_02:", title))
    return;
  asw_blank_blank(run, 1);
  int response = 0, count = 0;
  tag_t *faces = NULL;
  // pre copies the struct but shares the face array with run->recovery, so that set has to stay
  // unchanged until the dialog has returned.
  asw_faces pre = run->recovery;
  if (UF_CALL(UF_UI_select_with_class_dialog(cue, title, UF_UI_SEL_SCOPE_WORK_PART, face_sel_init_proc, &pre,
                                             &response, &count, &faces)) == 0 &&
      response == UF_UI_OK) {
    for (int i = 0; i < count; ++i) UF_DISP_set_highlight(faces[i], 0);
    // Pressing OK replaces the stored set, even when nothing is chosen; any other answer keeps it,
    // and an array that came back is freed below.
    asw_faces_take(&run->recovery, faces, count);
  } else if (faces != NULL) {
    UF_free(faces);
  }
  asw_blank_blank(run, 0);
}
