/* The electrode CAM data list: the gaps between raised features on the
   electrodes' planar faces, the thin-root (gw) test, the list's order and
   its release. */
#define UF_CALL_SOURCE "operation_row_planner"
#include <math.h>
#include <stdlib.h>

#include <vector>

#include "planlib.h"
#include "plan_lists.h"

#include "planlib_limits.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_mtx.h"

// Gathers loop records from an electrode's planar faces, decides whether root loops are thin, and
// keeps and releases the electrode list. Loop records come from analysis_face_loo and are chained
// in face order; the chains belong to whoever receives them until free_face_loop_list runs. The
// thin test walks the list, samples the hole loops of the EDM faces as polylines and lets
// loop_is_thin weigh narrow against wide distances. Records are inserted in rows by Y, then X, and
// free_elec_anay_list releases them with what they own.
static void append_loop_record(face_loop_record **head, face_loop_record *rec)
{
  while (*head) head = &(*head)->next;
  *head = rec;
}

int anay_elec_plane_face_loops(const elec_cam_data *rec, int direction, face_loop_record **edm_face_loops,
                               face_loop_record **plane_face_loops)
{
  const cam_elec_data *d = &rec->elec_data;
  std::vector<tag_t> faces;
  *edm_face_loops = NULL;
  *plane_face_loops = NULL;
  // A whole solid has no separate EDM face to analyse, so its EDM list stays NULL and the faces of
  // the body are candidates for the plane list.
  if (d->whole_solid) {
    faces = plan_body_faces(d->elec_tag);
  } else {
    if (d->elec_edm_face != NULL_TAG) analysis_face_loo(d->elec_edm_face, edm_face_loops);
    faces.assign(d->head_faces, d->head_faces + (d->head_face_count > 0 ? d->head_face_count : 0));
  }
  double dv[3] = {0, 0, 1};
  elec_direction_vector(rec, direction, dv);
  for (tag_t f : faces) {
    if (plan_face_type(f) != UF_MODL_PLANAR_FACE) continue;
    double c[3], n[3];
    // Faces turned against the direction are dropped. Upright ones, with a product of 0, stay, and
    // so does a face whose normal cannot be found.
    if (ask_face_centre_normal(f, c, n) && n[0] * dv[0] + n[1] * dv[1] + n[2] * dv[2] <= -0.001) continue;
    face_loop_record *lr = NULL;
    analysis_face_loo(f, &lr);
    if (lr) append_loop_record(plane_face_loops, lr);
  }
  return 1;
}

/* A polyline of one loop edge, points at most 1.0 apart. */
typedef std::vector<double> polyline;

static double seg_len(const double *p, const double *q) { return MY_point_dist(p, q); }

/* Narrow and wide distances across one root loop of the EDM face. */
static int loop_is_thin(const std::vector<polyline> &lines, const double normal[3], double width)
{
  int narrow = 0, wide = 0, counted = 0;
  for (const polyline &s : lines) {
    size_t ns = s.size() / 3;
    // Four points give three segments, the least that leaves one once both end segments are
    // skipped.
    if (ns < 4) continue;
    double total = 0;
    for (size_t i = 0; i + 1 < ns; i++) total += seg_len(&s[3 * i], &s[3 * i + 3]);
    if (total < 2) continue;
    for (size_t i = 1; i + 2 < ns; i++) {          /* every segment but the first and last */
      const double *p = &s[3 * i], *q = &s[3 * i + 3];
      double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
      double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
      if (uu <= 0) continue;
      // Segment direction crossed with the face normal lies in the face, square to the segment, so
      // projecting on it later measures the width across the loop.
      double cr[3] = {u[1] * normal[2] - u[2] * normal[1], u[2] * normal[0] - u[0] * normal[2],
                      u[0] * normal[1] - u[1] * normal[0]};
      double n[3], mag = 0;
      if (UF_VEC3_unitize(cr, 0.0001, &mag, n) != 0 || mag < 0.0001) continue;
      for (const polyline &o : lines) {
        size_t no = o.size() / 3;
        for (size_t k = 1; k + 1 < no; k++) {
          const double *P = &o[3 * k], *N = &o[3 * k + 3];
          int same_p = fabs(P[0] - p[0]) < 0.05 && fabs(P[1] - p[1]) < 0.05 && fabs(P[2] - p[2]) < 0.05;
          int same_q = fabs(P[0] - q[0]) < 0.05 && fabs(P[1] - q[1]) < 0.05 && fabs(P[2] - q[2]) < 0.05;
          // A segment starting at p or q touches the one being measured. Its distance of about 0
          // would count as narrow in any loop.
          if (same_p || same_q) continue;
          double w[3] = {N[0] - P[0], N[1] - P[1], N[2] - P[2]};
          double ww = sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
          if (ww <= 0) continue;
          double c = fabs(u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / (sqrt(uu) * ww);
          if (c > 1) c = 1;
          if (acos(c) * 57.29577951308235 > 30) continue;
          double pp[3] = {P[0] - p[0], P[1] - p[1], P[2] - p[2]};
          double t = (pp[0] * u[0] + pp[1] * u[1] + pp[2] * u[2]) / uu;
          // P counts when its foot falls within the segment. For p (0,0,0), q (1,0,0) and P
          // (0.4,2.5,0), t is 0.4 and the distance 2.5, narrow at a width of 2.8. Points further
          // along the same straight line fall outside.
          if (t < 0 || t > 1) continue;
          double dist = fabs(n[0] * pp[0] + n[1] * pp[1] + n[2] * pp[2]);
          if (counted >= PLAN_GW_DIST_MAX) continue;
          counted++;
          if (dist <= width) narrow++;
          else wide++;
        }
      }
    }
  }
  // Eleven narrow distances suffice whatever the number of wide ones; below that narrow must
  // outnumber wide. A loop with no distances counted is not thin.
  return wide < narrow || narrow > 10;
}

int anay_edm_loop_gw_width(const elec_cam_data *list, char *gw)
{
  double width = 2.8;
  *gw = 0;
  if (!MY_read_config_value_strict("auto_determ_gw_width:", &width, PLAN_CONFIG, 0, PLAN_SIZE_MAX)) return 0;
  // An empty list is a valid answer of not thin; 0 is returned for an unreadable width.
  if (list == NULL) return 1;
  int thin_loops = 0;
  for (const elec_cam_data *e = list; e; e = e->next) {
    const cam_elec_data *d = &e->elec_data;
    if (d->whole_solid || d->elec_edm_face == NULL_TAG) continue;
    int type = 0, norm_dir = 0;
    double pt[3], n[3], box[6], r = 0, rd = 0;
    if (UF_CALL(UF_MODL_ask_face_data(d->elec_edm_face, &type, pt, n, box, &r, &rd, &norm_dir)) != 0) continue;
    for (const plan_loop &l : plan_face_loops(d->elec_edm_face)) {
      if (l.type != UF_MODL_LOOP_HOLE) continue;
      std::vector<polyline> lines;
      for (tag_t edge : l.edges) {
        int m = 0;
        double *pts = NULL;
        if (UF_MODL_ask_curve_points(edge, 0.0, 0.0, 1.0, &m, &pts) != 0) continue;
        lines.push_back(polyline(pts, pts + 3 * m));
        UF_free(pts);
      }
      // One thin loop on one electrode is enough to set the flag for the whole list.
      if (loop_is_thin(lines, n, width)) thin_loops++;
    }
  }
  *gw = thin_loops > 0;
  return 1;
}

void insert_elec_cam_data_sorted(elec_cam_data **head, elec_cam_data *rec)
{
  const double *c = rec->elec_data.edm_face_centre;
  elec_cam_data **p = head;
  for (; *p; p = &(*p)->next) {
    const double *e = (*p)->elec_data.edm_face_centre;
    // Centres within 0.03 in Y share a row and sort by X. With (10, 0) and (30, 0) listed, (20,
    // 0.02) goes between them; an exact comparison of Y would put it last. Equal centres keep
    // their order of insertion.
    int same_row = fabs(e[1] - c[1]) <= 0.03;
    if ((same_row && e[0] > c[0]) || (!same_row && e[1] > c[1])) break;
  }
  rec->next = *p;
  *p = rec;
}

void free_elec_anay_list(elec_cam_data **head)
{
  while (*head) {
    // The link must be read before the record is freed.
    elec_cam_data *next = (*head)->next;
    free_face_loop_list(&(*head)->edm_face_loops);
    free_face_loop_list(&(*head)->plane_face_loops);
    free_area_list(&(*head)->pair_area_list);
    free_area_list(&(*head)->non_flat_area_list);
    // The face array is host memory and goes back through UF_free, while the record goes through
    // free; the two must not be swapped.
    UF_free((*head)->elec_data.head_faces);
    free(*head);
    *head = next;
  }
}
