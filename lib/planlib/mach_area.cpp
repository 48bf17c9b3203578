/* Machining areas of an electrode: faces meeting in inside corners or small
   tangent fillets, collected edge by edge, joined where they share a face and
   sorted into flat, shallow and steep faces; and the smallest radii of the
   faces seen from a view direction. */
#define UF_CALL_SOURCE "anay_face"
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "planlib.h"
#include "plan_lists.h"

#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_ui.h"

// An area starts as the related face pairs of a single edge. The edge analysis fills two lists
// side by side, one with the kept pairs and one with just the pairs that are not flat, then joins
// areas, drops repeats and classifies, in that order. List nodes come from malloc or calloc and go
// back through free, while the tag arrays of an area go back through UF_free, so an area must be
// released by free_area_list. The radius search is a separate path with its own list, released by
// free_simple_list.
static const double kDegPerRad = 57.29577951308235;

/* The end points of an edge for the root-band test: its vertices, or the
   first two chord points of a closed edge. 0 when there are no two. */
static int edge_end_points(tag_t edge, double a[3], double b[3])
{
  int n = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) == 0 && n == 2) return 1;
  // An edge with a single vertex gives that point as both ends, so the band test then rests on
  // this one point.
  if (n == 1) {
    for (int i = 0; i < 3; i++) b[i] = a[i];
    return 1;
  }
  // Without vertices the edge is sampled, coarse chord tolerance first, and refined until the host
  // returns at least two points.
  for (double tol = 0.85; tol >= 0.01 - 1e-9; tol -= 0.2) {
    if (tol < 0.05) tol = 0.01;
    double *pts = NULL;
    int m = 0;
    if (UF_MODL_ask_curve_points(edge, tol, 0, 0, &m, &pts) == 0 && m >= 2) {
      memcpy(a, pts, 3 * sizeof(double));
      memcpy(b, pts + 3, 3 * sizeof(double));
      UF_free(pts);
      return 1;
    }
    UF_free(pts);
    if (tol == 0.01) break;
  }
  return 0;
}

// Returns 0 for an edge to be left out: the view runs against elec_dir and both end points lie
// within 0.1 of the body box side that elec_dir selects. One end outside the band is enough to
// keep the edge, and so is a failure to get end points. With elec_dir 1, direction -1 and a box
// top at 20, ends at 19.95 and 20 give 0, while ends at 19.95 and 12 give 1.
char edge_outside_root_band(const elec_cam_data *rec, int direction, tag_t edge)
{
  const cam_elec_data *d = &rec->elec_data;
  if (d->whole_solid || direction != -d->elec_dir) return 1;
  double p[2][3];
  if (!edge_end_points(edge, p[0], p[1])) return 1;
  for (int k = 0; k < 2; k++) {
    absolute_point_to_elec(rec, p[k], p[k]);   // the body box lies in the record's axes
    switch (d->elec_dir) {
      case 1: if (p[k][2] < d->elec_body_max[2] - 0.1) return 1; break;
      case -1: if (p[k][2] > d->elec_body_min[2] + 0.1) return 1; break;
      case 2: if (p[k][1] > d->elec_body_min[1] + 0.1) return 1; break;
      case -2: if (p[k][1] < d->elec_body_max[1] - 0.1) return 1; break;
      case 3: if (p[k][0] < d->elec_body_max[0] - 0.1) return 1; break;
      case -3: if (p[k][0] > d->elec_body_min[0] + 0.1) return 1; break;
      default: return 0;
    }
  }
  return 0;
}

// Appends a copy, so the caller may pass a record on its stack. When memory runs out the list
// stays as it was and only the message tells.
void copy_to_face_strcu(face_record **head, const face_record *rec)
{
  face_record *c = (face_record *)malloc(sizeof *c);
  if (c == NULL) {
    MY_show_catalogue_text("copy_to_face_strcu_01:", PLAN_CATALOGUE);
    return;
  }
  *c = *rec;
  // The copied link belongs to the source record's list and must not be carried over.
  c->next = NULL;
  while (*head) head = &(*head)->next;
  *head = c;
}

// The new area takes over the face list itself, not a copy, and free_area_list later frees it. An
// empty list makes no area, so callers need not test for it.
void add_face_data_to_area_strcu(area_record **head, face_record *faces)
{
  if (faces == NULL) return;
  // Zeroed memory matters here: classification frees the three tag arrays before it fills them,
  // and needs null pointers and zero counts on a new area.
  area_record *a = (area_record *)calloc(1, sizeof *a);
  if (a == NULL) {
    MY_show_catalogue_text("add_face_data_to_area_strcu_01:", PLAN_CATALOGUE);
    return;
  }
  a->area_faces = faces;
  while (*head) head = &(*head)->next;
  *head = a;
}

static void free_face_list(face_record *f)
{
  while (f) {
    face_record *next = f->next;
    free(f);
    f = next;
  }
}

void free_area_list(area_record **head)
{
  while (*head) {
    area_record *next = (*head)->next;
    free_face_list((*head)->area_faces);
    UF_free((*head)->ang_0_face_p);
    UF_free((*head)->ang_0_45_face_p);
    UF_free((*head)->ang_45_90_face_p);
    free(*head);
    *head = next;
  }
}

/* Joins areas sharing a face until no pass joins any more: the shared record
   leaves the later area, the rest of it moves to the end of the earlier, the
   kept record takes the smaller radius. */
static void join_areas(area_record **head)
{
  // Faces moved to the end of an area are reached by the same walk over f, so chains close
  // quickly: {A,B}, {C,D}, {B,C} becomes {A,B,C} at face B and {A,B,C,D} at face C. The last pass
  // joins nothing and ends the loop.
  for (int joined = 1; joined;) {
    joined = 0;
    for (area_record *a = *head; a; a = a->next)
      for (face_record *f = a->area_faces; f; f = f->next)
        for (area_record **bp = &a->next; *bp;) {
          area_record *b = *bp;
          face_record **mp = &b->area_faces;
          while (*mp && (*mp)->face_tag != f->face_tag) mp = &(*mp)->next;
          if (*mp == NULL) {
            bp = &b->next;
            continue;
          }
          face_record *match = *mp;
          *mp = match->next;
          if (match->radius < f->radius) f->radius = match->radius;
          free(match);
          face_record **tail = &a->area_faces;
          while (*tail) tail = &(*tail)->next;
          *tail = b->area_faces;
          // The faces now belong to the earlier area, and the link to the next area is cut below.
          // Without both steps free_area_list would free the moved records and all areas after
          // this one.
          b->area_faces = NULL;
          *bp = b->next;
          b->next = NULL;
          free_area_list(&b);
          joined = 1;
        }
  }
}

// Needed after joining, which removes just one shared record: two faces meeting at two edges give
// {A,B} and {A,B}, joined to A, B, B. The first record of a face stays, with its own radius.
static void drop_repeated_faces(area_record *areas)
{
  for (area_record *a = areas; a; a = a->next)
    for (face_record *f = a->area_faces; f; f = f->next)
      for (face_record **p = &f->next; *p;) {
        if ((*p)->face_tag == f->face_tag) {
          face_record *dup = *p;
          *p = dup->next;
          free(dup);
        } else {
          p = &(*p)->next;
        }
      }
}

// Reads the code in absolute axes; for a record with its own frame the vector must be made first
// and given to classify_area_faces_along.
int classify_area_faces(area_record *areas, int direction)
{
  double d[3];
  if (!direction_code_vector(direction, d)) {
    MY_show_catalogue_text("analysis_elec_mach_area_with_edg_02:", PLAN_CATALOGUE);
    return 0;
  }
  return classify_area_faces_along(areas, d);
}

int classify_area_faces_along(area_record *areas, const double direction[3])
{
  double d[3] = {direction[0], direction[1], direction[2]};   // the host takes no const vector
  for (area_record *a = areas; a; a = a->next) {
    // Old results are dropped first, so the same areas can be classified again for another
    // direction.
    UF_free(a->ang_0_face_p), UF_free(a->ang_0_45_face_p), UF_free(a->ang_45_90_face_p);
    a->ang_0_face_p = a->ang_0_45_face_p = a->ang_45_90_face_p = NULL;
    a->ang_0_face_count = a->ang_0_45_face_count = a->ang_45_90_face_count = 0;
    for (face_record *f = a->area_faces; f; f = f->next) {
      double c[3], n[3];
      // A face whose normal or angle cannot be had stays in area_faces but enters none of the
      // three arrays.
      if (!ask_face_centre_normal(f->face_tag, c, n)) continue;
      double small = 0, large = 0;
      if (UF_CALL(UF_MODL_ask_vector_angle(d, n, &small, &large)) != 0) continue;
      // Rounding to three decimals makes the comparison with 0 below workable: 0.0004 degrees
      // counts as 0.
      double ang = MY_round_to_decimals(small * kDegPerRad, 3);
      int plane = plan_face_type(f->face_tag) == UF_MODL_PLANAR_FACE;
      int ok = 1;
      // Only planes count as flat; a curved face at 0 degrees goes to the 0-45 array. Exactly 45
      // is still shallow, and a face at 120 degrees, turned away from the direction, enters no
      // array.
      if (plane && ang == 0) ok = plan_append_tags(&a->ang_0_face_p, &a->ang_0_face_count, &f->face_tag, 1);
      else if (ang <= 45) ok = plan_append_tags(&a->ang_0_45_face_p, &a->ang_0_45_face_count, &f->face_tag, 1);
      else if (ang <= 90.001) ok = plan_append_tags(&a->ang_45_90_face_p, &a->ang_45_90_face_count, &f->face_tag, 1);
      if (!ok) {
        MY_show_catalogue_text("analysis_elec_mach_area_with_edg_01:", PLAN_CATALOGUE);
        return 0;
      }
    }
  }
  return 1;
}

/* The face record of one side of a related pair. */
static face_record side_record(tag_t face, int bulge, double radius, double major, char aligned)
{
  face_record r;
  r.face_tag = face, r.bulge = bulge, r.radius = radius, r.major_radius = major, r.aligned = aligned, r.next = NULL;
  return r;
}

// On success the caller owns both lists and frees them with free_area_list. On 0 both are empty.
int analysis_elec_mach_area_with_edg(const elec_cam_data *rec, int direction, area_record **pair_list,
                                     area_record **non_flat_list, double area_tool_dia)
{
  *pair_list = NULL;
  *non_flat_list = NULL;
  double d[3];
  // The code is read in the electrode's own axes, and all later face tests use this absolute
  // vector.
  if (!elec_direction_vector(rec, direction, d)) {
    MY_show_catalogue_text("analysis_elec_mach_area_with_edg_02:", PLAN_CATALOGUE);
    return 0;
  }
  double tool_radius = area_tool_dia / 2;
  for (tag_t edge : plan_body_edges(rec->elec_data.elec_tag)) {
    if (!edge_outside_root_band(rec, direction, edge)) continue;
    std::vector<tag_t> faces = plan_edge_faces(edge);
    if (faces.size() < 2) continue;
    face_record *edge_faces = NULL, *non_flat = NULL;
    // Each pair of the edge's faces is tried once; a face turned against the direction takes part
    // in none.
    for (size_t i = 0; i + 1 < faces.size(); i++) {
      char s_against = 0, s_flat = 0;
      ask_face_state_along(faces[i], d, &s_against, &s_flat);
      if (s_against) continue;
      int s_plane = plan_face_type(faces[i]) == UF_MODL_PLANAR_FACE;
      for (size_t j = i + 1; j < faces.size(); j++) {
        char p_against = 0, p_flat = 0;
        ask_face_state_along(faces[j], d, &p_against, &p_flat);
        if (p_against) continue;
        face_pair_record pr;
        int relation = -1;
        double angle = 0;
        memset(&pr, 0, sizeof pr);
        if (!anay_edge_face_pair_relation_along(faces[i], faces[j], tool_radius, d, &pr, &relation, &angle, edge))
          continue;
        if (relation != FACE_REL_TANGENT && relation != FACE_REL_INSIDE) continue;
        face_record p_rec = side_record(faces[j], pr.bulge_2, pr.radius_2, pr.major_radius_2, pr.aligned_2);
        face_record s_rec = side_record(faces[i], pr.bulge_1, pr.radius_1, pr.major_radius_1, pr.aligned_1);
        copy_to_face_strcu(&edge_faces, &p_rec);
        copy_to_face_strcu(&edge_faces, &s_rec);
        int p_plane = plan_face_type(faces[j]) == UF_MODL_PLANAR_FACE;
        int curved_pair;
        // Two planes enter the second list only if neither is flat, so a flat floor meeting a wall
        // is left out. A flat plane with a curved face enters it only if the curved face has bulge
        // -1; two curved faces do in every case.
        if (s_plane && p_plane) curved_pair = !s_flat && !p_flat;
        else if (s_plane) curved_pair = !s_flat || pr.bulge_2 == -1;
        else if (p_plane) curved_pair = !p_flat || pr.bulge_1 == -1;
        else curved_pair = 1;
        if (curved_pair) {
          copy_to_face_strcu(&non_flat, &p_rec);
          copy_to_face_strcu(&non_flat, &s_rec);
        }
      }
    }
    add_face_data_to_area_strcu(pair_list, edge_faces);
    add_face_data_to_area_strcu(non_flat_list, non_flat);
  }
  join_areas(pair_list);
  join_areas(non_flat_list);
  drop_repeated_faces(*pair_list);
  drop_repeated_faces(*non_flat_list);
  // Classification stops at the first failure, so both lists are released rather than handed out
  // half sorted.
  if (!classify_area_faces_along(*pair_list, d) || !classify_area_faces_along(*non_flat_list, d)) {
    free_area_list(pair_list);
    free_area_list(non_flat_list);
    return 0;
  }
  return 1;
}

void free_simple_list(min_radius_record **head)
{
  while (*head) {
    min_radius_record *next = (*head)->next;
    free(*head);
    *head = next;
  }
}

// Adds up to two records per face, in face order. When the radii call or the allocation fails it
// returns 0 with the records so far still in out, and the caller has to free them.
int anay_elec_face_min_radii(const elec_cam_data *list, int direction, min_radius_record **out)
{
  double d[3];
  *out = NULL;
  // Checking the code once here lets the loop ignore the result of elec_direction_vector, which
  // fails only for a bad code.
  if (!direction_code_vector(direction, d)) return 0;
  min_radius_record **tail = out;
  for (const elec_cam_data *e = list; e; e = e->next) {
    elec_direction_vector(e, direction, d);   // as the record sees the code
    std::vector<tag_t> faces;
    if (e->elec_data.whole_solid) faces = plan_body_faces(e->elec_data.elec_tag);
    else faces.assign(e->elec_data.head_faces, e->elec_data.head_faces + e->elec_data.head_face_count);
    for (tag_t f : faces) {
      int type = 0, norm_dir = 0;
      double p[3], dir[3], box[6], r = 0, rd = 0;
      if (UF_CALL(UF_MODL_ask_face_data(f, &type, p, dir, box, &r, &rd, &norm_dir)) != 0) continue;
      if (type == UF_MODL_PLANAR_FACE) continue;
      if (e->elec_data.whole_solid ? ask_face_bulge_sign(f) == 1 : norm_dir == 1) continue;
      double c[3], n[3];
      if (!ask_face_centre_normal(f, c, n)) continue;
      // The small allowance keeps walls parallel to the view: a product of -0.0004 from rounding
      // stays in. Only the normal at the face centre is tested.
      if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < -0.001) continue;
      int num = 0;
      double radii[2], pos[6], params[4];
      if (UF_MODL_ask_face_min_radii(f, &num, radii, pos, params) != 0) {
        uc1601("UF_MODL_ask_face_min_radii err", 1);
        return 0;
      }
      // The arrays hold two results, whatever count comes back.
      for (int k = 0; k < num && k < 2; k++) {
        /* The host signs a concave radius; the size is what is shown. */
        double rad = fabs(radii[k]);
        min_radius_record *m = (min_radius_record *)calloc(1, sizeof *m);
        if (m == NULL) return 0;
        m->face_tag = f, m->radius = rad;
        // Each radius has three coordinates in pos, so the second one starts at pos[3].
        memcpy(m->position, pos + 3 * k, sizeof m->position);
        *tail = m;
        tail = &m->next;
      }
    }
  }
  return 1;
}
