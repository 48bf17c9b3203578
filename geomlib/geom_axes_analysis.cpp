// One electrode described in its own axes, built from its bottom face, for
// tilted and other electrodes that the absolute analysis cannot place.
#include <math.h>
#include <stdlib.h>

#include "geom_internal.h"

#define SRC GEOM_SRC_DIST

static const double kDegrees = 57.29577951308235;
static const double kZero[3] = {0, 0, 0};

static void to_axes(const double axes[9], const double p[3], double out[3]) {
  MY_map_point_abs_to_csys(kZero, axes, p, out);
}

// Touch point from marked tilted faces; 1 when this rule applied and
// succeeded, 0 when it did not apply, -1 when it applied and failed.
static int tilt_point(tag_t solid, elec_axes_data_record *r) {
  int v = 0;
  if (!geom_attr_int(SRC, solid, "HAVE_SLANTED_TOUCH_PLANE", &v) || v != 1) return 0;
  tag_t faces[GEOM_TILT_FACE_MAX];
  int n = 0;
  tag_t *all = NULL;
  int na = geom_body_faces(SRC, solid, &all);
  for (int i = 0; i < na && n < GEOM_TILT_FACE_MAX; i++) {
    int mark = 0;
    if (geom_face_type(SRC, all[i]) != GEOM_PLANAR_FACE) continue;
    if (geom_attr_int(SRC, all[i], "TILT_ELEC_EDM_FACE", &mark) && mark == 1) faces[n++] = all[i];
  }
  geom_free_tags(all);
  if (n >= GEOM_TILT_FACE_MIN) memcpy(r->tilt_edm_faces, faces, sizeof(tag_t) * (size_t)n);
  if (!MY_get_tilt_elec_edm_poin(faces, n, r->elec_point, 1)) return -1;
  r->is_tilt_elec = 1;
  return 1;
}

// The bottom face's middle (in the reference axes) dropped onto the EDM face's plane.
static int dropped_point(elec_axes_data_record *r, const double ref_axes[9]) {
  double bmin[3], bmax[3], emin[3], emax[3], c[3], ca[3];
  if (r->elec_top_face == NULL_TAG || r->elec_edm_face == NULL_TAG) return 0;
  if (!MY_face_box_dist_method_wcs_math(r->elec_top_face, kZero, ref_axes, bmin, bmax)) return 0;
  if (!MY_face_box_dist_method_wcs_math(r->elec_edm_face, kZero, ref_axes, emin, emax)) return 0;
  for (int i = 0; i < 3; i++) c[i] = (bmin[i] + bmax[i]) / 2.0;
  MY_map_point_csys_to_abs(kZero, ref_axes, c, ca);
  double mb[3], nb[3], me[3], ne[3];
  if (MY_ask_face_mid_point_normal(r->elec_top_face, mb, nb) != 1) {
    geom_show("取出电极的底面的法向失败!");
    return 0;
  }
  if (MY_ask_face_mid_point_normal(r->elec_edm_face, me, ne) != 1) {
    geom_show("取出电极的EDM面的法向失败!");
    return 0;
  }
  double d[3] = {mb[0] - me[0], mb[1] - me[1], mb[2] - me[2]};
  double g = MY_double_abs(nb[0] * d[0] + nb[1] * d[1] + nb[2] * d[2]);
  for (int i = 0; i < 3; i++) r->elec_point[i] = ca[i] - g * nb[i];
  return 1;
}

// Merges an edge's box along the electrode axes; 0 when it failed.
static int merge_edge(tag_t edge, const double axes[9], geom_box_acc *acc) {
  double min[3], max[3];
  if (!MY_edge_box_dist_method_wcs_math(edge, kZero, axes, min, max)) return 0;
  geom_acc_box(acc, min, max);
  return 1;
}

// Which side of the EDM face an edge's other face lies on: 1 towards the
// body (along the EDM face's normal), 0 away from it, -1 when no other face
// of the edge could be read.
static int other_face_side(tag_t edge, tag_t edm, const double me[3], const double ne[3]) {
  uf_list_p_t list = NULL;
  int nfaces = 0, side = -1;
  GEOM_CALL(SRC, UF_MODL_ask_edge_faces(edge, &list));
  if (list == NULL) return -1;
  GEOM_CALL(SRC, UF_MODL_ask_list_count(list, &nfaces));
  for (int k = 0; k < nfaces && side < 0; k++) {
    tag_t f = NULL_TAG;
    double m[3], n[3];
    GEOM_CALL(SRC, UF_MODL_ask_list_item(list, k, &f));
    if (f == edm || MY_ask_face_mid_point_normal(f, m, n) != 1) continue;
    side = (m[0] - me[0]) * ne[0] + (m[1] - me[1]) * ne[1] + (m[2] - me[2]) * ne[2] > 0;
  }
  GEOM_CALL(SRC, UF_MODL_delete_list(&list));
  return side;
}

// Whether a peripheral edge of the EDM face bounds the body: not when both
// its ends lie on the box outline, and not when its other face lies on the
// base's side of the EDM face. The second test matters where a chamfer or
// notch of the base cuts across the body's outline in plan: the base's
// chamfer face then meets the EDM face along an edge that runs from the
// outline to the body's wall, which is no edge of the body. -1 when the
// edge's faces cannot be read (a body box with or without the edge would
// be a guess).
static int peripheral_edge_bounds_body(const elec_axes_data_record *r, tag_t edge, const double me[3],
                                       const double ne[3]) {
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0}, lp[3], lq[3];
  int count = 0;
  GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edge, p, q, &count));
  if (count == 2) {
    to_axes(r->elec_axes, p, lp);
    to_axes(r->elec_axes, q, lq);
    int on_outline = 1;
    const double *ends[2] = {lp, lq};
    for (int k = 0; k < 2; k++) {
      const double *x = ends[k];
      on_outline &= MY_equal_in_tol(r->elec_box_min[0], x[0], 0.02) ||
                    MY_equal_in_tol(r->elec_box_max[0], x[0], 0.02) ||
                    MY_equal_in_tol(r->elec_box_min[1], x[1], 0.02) ||
                    MY_equal_in_tol(r->elec_box_max[1], x[1], 0.02);
    }
    if (on_outline) return 0;
  }
  int side = other_face_side(edge, r->elec_edm_face, me, ne);
  return side < 0 ? -1 : side;
}

// The body box from the EDM face's loops: a hole loop that opens towards the
// body, else the peripheral edges that bound the body.
static int body_box(elec_axes_data_record *r) {
  double me[3], ne[3];
  tag_t edm = r->elec_edm_face;
  if (MY_ask_face_mid_point_normal(edm, me, ne) != 1) return 0;
  geom_loop *loops = NULL;
  int nl = geom_face_loops(SRC, edm, &loops), ok = 1, opened = 0;
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int l = 0; l < nl && ok; l++) {
    if (loops[l].type != GEOM_HOLE_LOOP) continue;
    int side = -1;
    for (int e = 0; e < loops[l].count && side < 0; e++) side = other_face_side(loops[l].edges[e], edm, me, ne);
    if (side != 1) continue;
    opened = 1;
    for (int e = 0; e < loops[l].count && ok; e++) ok = merge_edge(loops[l].edges[e], r->elec_axes, &acc);
  }
  if (ok && !opened) {
    for (int l = 0; l < nl && ok; l++) {
      if (loops[l].type != GEOM_PERIPHERAL_LOOP) continue;
      for (int e = 0; e < loops[l].count && ok; e++) {
        int bounds = peripheral_edge_bounds_body(r, loops[l].edges[e], me, ne);
        if (bounds < 0) ok = 0;
        else if (bounds) ok = merge_edge(loops[l].edges[e], r->elec_axes, &acc);
      }
    }
  }
  geom_free_loops(loops, nl);
  if (!ok) return 0;
  geom_acc_write(&acc, r->elec_body_min, r->elec_body_max);
  double emin[3], emax[3];
  if (!MY_face_box_dist_method_wcs_math(edm, kZero, r->elec_axes, emin, emax)) return 0;
  r->elec_body_min[2] = r->elec_box_min[2];
  r->elec_body_max[2] = emax[2];
  if (MY_equal_in_tol(r->elec_box_min[0], r->elec_body_min[0], 0.01) &&
      MY_equal_in_tol(r->elec_box_min[1], r->elec_body_min[1], 0.01) &&
      MY_equal_in_tol(r->elec_box_max[0], r->elec_body_max[0], 0.01) &&
      MY_equal_in_tol(r->elec_box_max[1], r->elec_body_max[1], 0.01))
    r->abnormal_elec = 1;
  return 1;
}

static double angle_degrees(const double a[3], const double b[3]) {
  double va[3] = {a[0], a[1], a[2]}, vb[3] = {b[0], b[1], b[2]}, smaller = 0.0, larger = 0.0;
  GEOM_CALL(SRC, UF_MODL_ask_vector_angle(va, vb, &smaller, &larger));
  return smaller * kDegrees;
}

// Direction of an edge along the electrode axes, made unit.
static int edge_direction(const double axes[9], const double p[3], const double q[3], double u[3]) {
  double lp[3], lq[3], d[3];
  to_axes(axes, p, lp);
  to_axes(axes, q, lq);
  for (int i = 0; i < 3; i++) d[i] = lq[i] - lp[i];
  return MY_unit_vector(d, u);
}

// The chamfer's quadrant (1 to 4; 0 on an axis) from the offset tu of the
// chamfer's middle from the bottom face's centre along the reference axes.
// An electrode standing along the reference's Z takes the reference's X and
// Y. A side electrode's bottom face lies across the reference's X or Y, so
// it takes the two reference axes across its burn direction, numbered as the
// library's analysis numbers a side electrode's corners along the absolute
// axes (by its direction code along the reference).
static int corner_across(const double elec_z[3], const double ref_axes[9], const double tu[3]) {
  static const int kSigns[6][4][2] = {
      // the corners' sides (+1, -1) along the two cross axes, by direction code
      /* 1 */ {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}},   /* -1 */ {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}},
      /* 2 */ {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}},   /* -2 */ {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}},
      /* 3 */ {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}},   /* -3 */ {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
  double z[3];
  to_axes(ref_axes, elec_z, z);
  int k = 2;
  for (int i = 1; i >= 0; i--)
    if (fabs(z[i]) > fabs(z[k]) + 1e-9) k = i;
  const int code = k == 2 ? (z[k] > 0 ? 1 : -1) : k == 1 ? (z[k] > 0 ? -2 : 2) : (z[k] > 0 ? 3 : -3);
  const int row = code == 1 ? 0 : code == -1 ? 1 : code == 2 ? 2 : code == -2 ? 3 : code == 3 ? 4 : 5;
  int a = 0, b = 1;
  geom_code_cross_axes(code, &a, &b);
  const double t = tu[a], u = tu[b];
  if (fabs(t) <= 0.05 || fabs(u) <= 0.05) return 0;
  for (int c = 0; c < 4; c++)
    if ((t > 0) == (kSigns[row][c][0] > 0) && (u > 0) == (kSigns[row][c][1] > 0)) return c + 1;
  return 0;
}

// The single 45-degree chamfer of the bottom face's outline and its quadrant.
static int chamfer(elec_axes_data_record *r, const double ref_axes[9]) {
  geom_loop *loops = NULL;
  int nl = geom_face_loops(SRC, r->elec_top_face, &loops);
  const geom_loop *outer = NULL;
  for (int l = 0; l < nl && outer == NULL; l++)
    if (loops[l].type == GEOM_PERIPHERAL_LOOP) outer = &loops[l];
  int ok = 1;
  if (outer != NULL && outer->count >= 3) {
    double ref[3] = {0, 0, 0}, best = -1.0;
    int have_ref = 0;
    for (int e = 0; e < outer->count; e++) {
      int type = 0, count = 0;
      double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
      GEOM_CALL(SRC, UF_MODL_ask_edge_type(outer->edges[e], &type));
      if (type != GEOM_LINEAR_EDGE) continue;
      GEOM_CALL(SRC, UF_MODL_ask_edge_verts(outer->edges[e], p, q, &count));
      double len = MY_point_dist(p, q);
      if (len > best) {
        best = len;
        have_ref = edge_direction(r->elec_axes, p, q, ref);
      }
    }
    tag_t found = NULL_TAG;
    int hits = 0;
    double fp[3] = {0, 0, 0}, fq[3] = {0, 0, 0};
    for (int e = 0; have_ref && e < outer->count; e++) {
      int type = 0, count = 0;
      double p[3] = {0, 0, 0}, q[3] = {0, 0, 0}, u[3];
      GEOM_CALL(SRC, UF_MODL_ask_edge_type(outer->edges[e], &type));
      if (type != GEOM_LINEAR_EDGE) continue;
      GEOM_CALL(SRC, UF_MODL_ask_edge_verts(outer->edges[e], p, q, &count));
      if (MY_point_dist(p, q) <= 0.5 || !edge_direction(r->elec_axes, p, q, u)) continue;
      if (MY_equal_in_tol(45.0, angle_degrees(u, ref), 2.0)) {
        hits++;
        found = outer->edges[e];
        memcpy(fp, p, sizeof fp);
        memcpy(fq, q, sizeof fq);
      }
    }
    if (hits == 1) {
      double bmin[3], bmax[3], centre[3], mid[3], tu[3];
      r->chamfer_edge_tag = found;
      if (!MY_face_box(r->elec_top_face, bmin, bmax)) {
        ok = 0;
      } else {
        for (int i = 0; i < 3; i++) {
          centre[i] = (bmin[i] + bmax[i]) / 2.0;
          mid[i] = (fp[i] + fq[i]) / 2.0;
        }
        MY_map_point_abs_to_csys(centre, ref_axes, mid, tu);
        r->chamfer_corner = corner_across(r->elec_axes + 6, ref_axes, tu);
      }
    }
  }
  geom_free_loops(loops, nl);
  return ok;
}

int MY_analy_elec_edm_data_dist(tag_t solid, elec_axes_data_record *r, int layer, int layer_elec_count,
                                int elec_index, const double reference[12]) {
  if (solid == NULL_TAG) {
    geom_show("err! elec_tag is null.");
    return 0;
  }
  if (!geom_is_type(solid, GEOM_BODY_SUBTYPE)) {
    geom_show("err! elec_tag is not solid_body type ");
    return 0;
  }
  if (!geom_is_solid_body(solid)) {
    geom_show("err! elec_tag is not MODL_SOLID_BODY type");
    return 0;
  }
  double axes_kept[9];
  memcpy(axes_kept, r->elec_axes, sizeof axes_kept);
  memset(r, 0, sizeof *r);
  memcpy(r->elec_axes, axes_kept, sizeof axes_kept);
  r->layer_info[0] = layer;
  r->layer_info[1] = layer_elec_count;
  r->layer_info[2] = elec_index;
  geom_attr_string(SRC, solid, "ELEC_BELONG_M_NO", r->elec_belong_m_no, sizeof r->elec_belong_m_no);
  geom_attr_string(SRC, solid, "ELEC_BELONG_MR_NO", r->elec_belong_mr_no, sizeof r->elec_belong_mr_no);
  const double *ref_axes = reference + 3;

  // Faces from the geometry, completed by the base markers.
  tag_t bottom = NULL_TAG, edm = NULL_TAG, mb = NULL_TAG, me = NULL_TAG;
  int candidates = 0, code = 0;
  // A search a failed read (listed) cut short is no electrode without a
  // bottom face: the base markers or the reference's axes would frame it.
  if (MY_get_elec_bot_and_edm_face_any(solid, &bottom, &edm, &candidates) < 0) return 0;
  r->elec_top_face = bottom;
  r->elec_edm_face = edm;
  if (MY_ask_elec_base_faces_wcs(solid, &me, &mb) == 1 || MY_ask_elec_base_faces(solid, &me, &mb, &code) == 1) {
    if (r->elec_top_face == NULL_TAG && mb != NULL_TAG) r->elec_top_face = mb;
    if (r->elec_edm_face == NULL_TAG && me != NULL_TAG) r->elec_edm_face = me;
  }
  tag_t dir_face = NULL_TAG;
  double centre[3];
  MY_get_elec_edm_dir_face(solid, &dir_face, &code, centre);
  r->edm_dir_face = dir_face;

  // Touch point: tilted faces, stored touch-off values, or the dropped middle.
  int tilt = tilt_point(solid, r);
  if (tilt < 0) return 0;
  if (tilt == 0) {
    double v[3];
    int have = geom_attr_real(SRC, solid, "s_x", &v[0]) & geom_attr_real(SRC, solid, "s_y", &v[1]) &
               geom_attr_real(SRC, solid, "s_z", &v[2]);
    if (have) {
      memcpy(r->att_side_pt, v, sizeof v);
      r->have_att_side_pt = 1;
    } else if (!dropped_point(r, ref_axes)) {
      return 0;
    }
  }

  // Axes, box and the body box along them.
  if (r->elec_top_face != NULL_TAG) {
    // The reference's axes stand in for a bottom face without a frame of
    // its own, not for one whose frame a failed host call (listed) left
    // unread: the electrode would be drawn and measured turned.
    const int failures_before = MY_reported_call_failures();
    if (!MY_get_elec_bot_face_matrix_ref(solid, r->elec_top_face, r->elec_axes, reference)) {
      if (MY_reported_call_failures() != failures_before) return 0;
      memcpy(r->elec_axes, ref_axes, sizeof r->elec_axes);
    }
    r->same_axes_as_ref = (char)MY_same_point_in_tol(ref_axes + 6, r->elec_axes + 6, 0.005);
  } else {
    memcpy(r->elec_axes, ref_axes, sizeof r->elec_axes);
  }
  if (!MY_solid_box_dist_method_wcs_math(solid, kZero, r->elec_axes, r->elec_box_min, r->elec_box_max)) return 0;
  memcpy(r->elec_body_min, r->elec_box_min, sizeof r->elec_body_min);
  r->elec_body_max[0] = r->elec_box_max[0];
  r->elec_body_max[1] = r->elec_box_max[1];
  r->elec_body_max[2] = r->elec_box_min[2];
  if (r->elec_edm_face != NULL_TAG) {
    if (!body_box(r)) return 0;
  } else {
    r->abnormal_elec = 1;
  }

  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // a name that cannot be read (reported) fails the analysis: the record
  // would carry "" to the sheets and lists
  if (MY_read_object_name_at(SRC, __LINE__, solid, name) < 0) return 0;
  geom_copy_text(r->elec_name, sizeof r->elec_name, name);
  r->elec_tag = solid;

  if (r->elec_top_face != NULL_TAG && !chamfer(r, ref_axes)) return 0;
  return 1;
}

// A back face this near an absolute axis is one: the base stands along the
// absolute axes and the layer analysis finds its faces there.
#define FRAMED_AXIS_TOL 0.005

// A side this far out of the absolute axis it is nearest (the sine of its
// turn about the burn axis) is turned: a box along the absolute axes round
// it is visibly larger than the base on a sheet's two decimals.
#define TURNED_SIDE_TOL 1e-4

// 1 when the back face's straight sides are turned about its normal, which
// lies along absolute axis `axis`: its box along the absolute axes is no
// base outline. A face without straight sides (a round base) is along every
// turn about its axis, so never turned. -1 when its sides cannot be read
// (reported).
static int sides_turned_about(tag_t back, int axis) {
  double x[3];
  const int straight = geom_face_straight_x_axis(back, x);
  if (straight <= 0) return straight;
  const double a = fabs(x[(axis + 1) % 3]), b = fabs(x[(axis + 2) % 3]);
  return (a < b ? a : b) > TURNED_SIDE_TOL;
}

// The marked back face of the base (the block base's, else the work-frame
// base's) when it faces no absolute axis, or faces one with its sides
// turned about it; NULL_TAG otherwise, with *failed set when its sides could
// not be read (reported).
static tag_t framed_back_face(tag_t solid, double normal[3], int turned_sides, int *failed) {
  tag_t edm = NULL_TAG, back = NULL_TAG;
  int code = 0;
  if (MY_ask_elec_base_faces(solid, &edm, &back, &code) != 1 &&
      MY_ask_elec_base_faces_wcs(solid, &edm, &back) != 1)
    return NULL_TAG;
  double point[3];
  if (back == NULL_TAG || edm == NULL_TAG || !geom_face_mid_normal(back, point, normal)) return NULL_TAG;
  for (int i = 0; i < 3; i++)
    if (fabs(normal[i]) >= 1.0 - FRAMED_AXIS_TOL) {
      if (!turned_sides) return NULL_TAG;
      const int turned = sides_turned_about(back, i);
      *failed = turned < 0;
      return turned > 0 ? back : NULL_TAG;
    }
  return back;
}

// The box along the absolute axes round a box given along axes.
static void absolute_box_of(const double axes[9], const double lo[3], const double hi[3], double out_lo[3],
                            double out_hi[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < 8; i++) {
    const double corner[3] = {(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
    double p[3];
    MY_map_point_csys_to_abs(kZero, axes, corner, p);
    geom_acc_point(&acc, p);
  }
  geom_acc_write(&acc, out_lo, out_hi);
}

int geom_framed_base_record(tag_t solid, elec_data_record *r, const double box_min[3], const double box_max[3],
                            int turned_sides) {
  double normal[3];
  int failed = 0;
  tag_t back = framed_back_face(solid, normal, turned_sides, &failed);
  if (failed) return 0;
  if (back == NULL_TAG) return -1;
  // Along the back face's own axes (its edges): its box there is the base's
  // outline, whose middle is the EDM point's, where the box along other
  // axes of a chamfered outline is not centred on it.
  double own_frame[12] = {0, 0, 0};
  if (!MY_get_elec_bot_face_matrix(solid, back, own_frame + 3)) return 0;
  elec_axes_data_record own;
  memset(&own, 0, sizeof own);
  if (MY_analy_elec_edm_data_dist(solid, &own, r->layer_info[0], r->layer_info[1], r->layer_info[2], own_frame) != 1)
    return 0;
  r->elec_tag = solid;
  memcpy(r->elec_name, own.elec_name, sizeof r->elec_name);
  r->elec_dir = geom_code_zyx(normal);
  r->elec_top_face = own.elec_top_face;
  r->elec_edm_face = own.elec_edm_face;
  r->edm_dir_face = own.edm_dir_face;
  r->touch_line_tag = own.touch_line_tag;
  memcpy(r->elec_point, own.elec_point, sizeof r->elec_point);
  memcpy(r->att_side_pt, own.att_side_pt, sizeof r->att_side_pt);
  r->have_att_side_pt = own.have_att_side_pt;
  memcpy(r->elec_box_min, box_min, sizeof r->elec_box_min);
  memcpy(r->elec_box_max, box_max, sizeof r->elec_box_max);
  absolute_box_of(own.elec_axes, own.elec_body_min, own.elec_body_max, r->elec_body_min, r->elec_body_max);
  geom_round_box(r->elec_body_min, r->elec_body_max, 3);
  r->chamfer_corner = own.chamfer_corner;
  r->chamfer_edge_tag = own.chamfer_edge_tag;
  memcpy(r->own_axes, own.elec_axes, sizeof r->own_axes);
  memcpy(r->own_box_min, own.elec_box_min, sizeof r->own_box_min);
  memcpy(r->own_box_max, own.elec_box_max, sizeof r->own_box_max);
  memcpy(r->own_body_min, own.elec_body_min, sizeof r->own_body_min);
  memcpy(r->own_body_max, own.elec_body_max, sizeof r->own_body_max);
  r->own_body_unset = own.abnormal_elec;
  // The sheets draw it in its own views and measure it along its own axes,
  // as they do a tilted electrode: no box side of the absolute axes holds
  // its faces.
  r->is_tilt_elec = 1;
  r->along_own_frame = 1;
  r->abnormal_elec = 1;
  return 1;
}

void MY_elec_data_extents(const elec_data_record *rec, double out[3]) {
  const double *lo = rec->along_own_frame ? rec->own_box_min : rec->elec_box_min;
  const double *hi = rec->along_own_frame ? rec->own_box_max : rec->elec_box_max;
  for (int i = 0; i < 3; i++) out[i] = MY_round_to_decimals(hi[i] - lo[i], 3);
}
