// The electrode analysis for the EDM sheets, in two editions that share one
// road: the layer edition (edge boxes, then the working end tightened) and
// the distance-method edition (exact boxes, no tightening, narrower bands).
// The analysis reads what the modelling commands left: touch lines on the
// electrode's layer, marked faces, stored touch-off values; where marks are
// missing it falls back, in a fixed order, to the geometry itself.
#include <math.h>
#include <stdlib.h>

#include "geom_internal.h"

typedef int (*box_fn)(tag_t, double *, double *);

/* What differs between the two editions. */
typedef struct edition {
  int dist;               /* 1: exact boxes, no tightening, no kept box */
  const char *src;        /* source name of the call report */
  double body_near;       /* body box band on the EDM face's side */
  double body_far;        /* body box band beyond it */
  double chamfer_tol;     /* chamfer corner touch tolerance */
} edition;

static const edition kLayerEdition = {0, GEOM_SRC_FUNC1, 0.05, 0.05, 0.02};
static const edition kDistEdition = {1, GEOM_SRC_DIST, 0.01, 0.03, 0.0};

/* The method-1 solid box of the electrode last measured by the layer
   edition; the side fallback uses it only for that same electrode, so a box
   remembered from an earlier electrode is never applied to the next one. */
static struct {
  tag_t solid;
  double min[3];
  double max[3];
} last_edge_box;

// Box sides in test order: the code of each, and which corner values make it.
static const struct { int code; int axis; int at_max; } kSides[6] = {
    {1, 2, 1}, {-1, 2, 0}, {2, 1, 0}, {-2, 1, 1}, {3, 0, 1}, {-3, 0, 0}};

static void side_corners(int s, const double min[3], const double max[3], double cmin[3], double cmax[3]) {
  for (int i = 0; i < 3; i++) {
    cmin[i] = min[i];
    cmax[i] = max[i];
  }
  double v = kSides[s].at_max ? max[kSides[s].axis] : min[kSides[s].axis];
  cmin[kSides[s].axis] = cmax[kSides[s].axis] = v;
}

static int within_box(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3],
                      double tol) {
  for (int i = 0; i < 3; i++)
    if (!MY_equal_in_tol(bmin[i], amin[i], tol) || !MY_equal_in_tol(bmax[i], amax[i], tol)) return 0;
  return 1;
}

static int points_to_max(int dir) {
  return dir == 1 || dir == -2 || dir == 3;
}

static void copy3(double dst[3], const double src[3]) {
  for (int i = 0; i < 3; i++) dst[i] = src[i];
}

// --- the analysis in hand -------------------------------------------------

typedef struct analysis {
  const edition *ed;
  tag_t solid;
  elec_data_record *rec;
  int auto_edm_dir;
  int default_dir;
  int method;
  char *msg;
  int layer;
  box_fn solid_fn;
  box_fn face_fn;
  tag_t *lines;
  int line_count;
  double smin[3], smax[3]; /* the rounded solid box of the method */
} analysis;

static void compose(analysis *an, const char *k2, const char *k3) {
  char t1[GEOM_TEXT_SIZE], t2[GEOM_TEXT_SIZE], t3[GEOM_TEXT_SIZE];
  if (an->method != 3 || an->msg == NULL) return;
  if (!geom_lang_text(GEOM_CATALOGUE1, "analy_elec_data_new_01:", t1)) return;
  if (!geom_lang_text(GEOM_CATALOGUE1, k2, t2)) return;
  if (k3 == NULL) {
    geom_format(an->msg, GEOM_MSG_SIZE, "%s %d %s", t1, an->layer, t2);
    return;
  }
  if (!geom_lang_text(GEOM_CATALOGUE1, k3, t3)) return;
  geom_format(an->msg, GEOM_MSG_SIZE, "%s %d %s*%s", t1, an->layer, t2, t3);
}

static int rounded(box_fn fn, tag_t object, double min[3], double max[3]) {
  if (!fn(object, min, max)) return 0;
  geom_round_box(min, max, 3);
  return 1;
}

// The record carries the electrode's name to sheets and lists: a name that
// cannot be read (reported) fails the analysis rather than naming it "".
static int store_name(analysis *an) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name_at(an->ed->src, __LINE__, an->solid, name) < 0) return 0;
  geom_copy_text(an->rec->elec_name, sizeof an->rec->elec_name, name);
  return 1;
}

static int have_side_values(analysis *an, double v[3]) {
  return geom_attr_real(an->ed->src, an->solid, "s_x", &v[0]) &
         geom_attr_real(an->ed->src, an->solid, "s_y", &v[1]) &
         geom_attr_real(an->ed->src, an->solid, "s_z", &v[2]);
}

// s_x decides; the three values are taken as they stand.
static void store_side_point(analysis *an) {
  if (!geom_has_attr(an->solid, UF_ATTR_real, "s_x")) return;
  an->rec->have_att_side_pt = 1;
  geom_attr_real(an->ed->src, an->solid, "s_x", &an->rec->att_side_pt[0]);
  geom_attr_real(an->ed->src, an->solid, "s_y", &an->rec->att_side_pt[1]);
  geom_attr_real(an->ed->src, an->solid, "s_z", &an->rec->att_side_pt[2]);
}

// Side fallback: a flat face at the kept method-1 box's working end sets the
// electrode box's working end. 0 when a face box failed.
static int side_fallback(analysis *an, int planar_only) {
  elec_data_record *r = an->rec;
  if (last_edge_box.solid != an->solid) return 1;
  geom_round_box(last_edge_box.min, last_edge_box.max, 3);
  int axis = geom_code_axis(r->elec_dir);
  if (axis < 0) return 1;
  int work_max = !points_to_max(r->elec_dir);
  double level = work_max ? last_edge_box.max[axis] : last_edge_box.min[axis];
  tag_t *faces = NULL;
  int n = geom_body_faces(an->ed->src, an->solid, &faces), ok = 1;
  for (int i = 0; i < n; i++) {
    double fmin[3], fmax[3];
    if (planar_only && geom_face_type(an->ed->src, faces[i]) != GEOM_PLANAR_FACE) continue;
    if (!rounded(MY_face_box_edge, faces[i], fmin, fmax)) {
      ok = 0;
      break;
    }
    if (fmin[axis] == fmax[axis] && fmin[axis] == level) {
      if (work_max)
        r->elec_box_max[axis] = level;
      else
        r->elec_box_min[axis] = level;
      break;
    }
  }
  geom_free_tags(faces);
  return ok;
}

enum { FALLBACK_ALL_FACES, FALLBACK_NONE };

// Working end tightened, with the side fallback over all faces when the
// distance query fails and the road has one. -1 when the fallback failed.
static int tighten(analysis *an, int fallback) {
  if (an->ed->dist) return 1;
  if (MY_box_side_min_dist(an->solid, an->rec->elec_dir, an->rec->elec_box_min, an->rec->elec_box_max))
    return 1;
  if (fallback == FALLBACK_NONE) return 0;
  return side_fallback(an, 0) ? 0 : -1;
}

static void top_face_edges(analysis *an, const double point[3]) {
  elec_data_record *r = an->rec;
  if (MY_analy_elec_top_face_edges(an->solid, point, r->elec_dir, r->elec_box_min, r->elec_box_max,
                                   r->elec_body_min, r->elec_body_max, &r->chamfer_corner,
                                   &r->chamfer_edge_tag) == 1)
    r->abnormal_elec = 0;
}

// --- tilted electrode -----------------------------------------------------

static int tilted(analysis *an) {
  elec_data_record *r = an->rec;
  tag_t faces[GEOM_TILT_FACE_MAX];
  int n = 0;
  tag_t *all = NULL;
  int na = geom_body_faces(an->ed->src, an->solid, &all);
  for (int i = 0; i < na && n < GEOM_TILT_FACE_MAX; i++) {
    int v = 0;
    if (geom_face_type(an->ed->src, all[i]) != GEOM_PLANAR_FACE) continue;
    if (geom_attr_int(an->ed->src, all[i], "TILT_ELEC_EDM_FACE", &v) && v == 1) faces[n++] = all[i];
  }
  geom_free_tags(all);
  if (n >= GEOM_TILT_FACE_MIN) memcpy(r->tilt_edm_faces, faces, sizeof(tag_t) * (size_t)n);
  if (!store_name(an)) return 0;
  r->elec_tag = an->solid;
  r->abnormal_elec = 1;
  if (!MY_get_tilt_elec_edm_poin(faces, n, r->elec_point, 1)) return 0;
  r->is_tilt_elec = 1;

  tag_t face = NULL_TAG, edm = NULL_TAG, bottom = NULL_TAG;
  double centre[3];
  int dir = 0, from_marks = 0;
  if (MY_get_elec_edm_dir_face(an->solid, &face, &dir, centre) == 1) {
    r->edm_dir_face = face;
    from_marks = 1;
  } else if (MY_get_solid_face_axis(an->solid, &dir) == 1 ||
             MY_ask_elec_base_faces(an->solid, &edm, &bottom, &dir) == 1) {
    from_marks = 1;
  }
  box_fn exact = an->ed->dist ? MY_solid_box_dist_method : MY_solid_box_iso;
  int have_box = 0;
  if (from_marks) {
    r->elec_dir = dir;
  } else {
    elec_simple_record simple;
    memset(&simple, 0, sizeof simple);
    if (MY_analy_elec_data_simple(an->solid, &simple, an->method) == 1) {
      r->elec_dir = simple.dir;
      if (!an->ed->dist) {
        copy3(r->elec_box_min, simple.box_min);
        copy3(r->elec_box_max, simple.box_max);
        have_box = 1;
      }
    } else if (!an->auto_edm_dir) {
      compose(an, "analy_elec_data_new_07:", NULL);
      return 0;
    } else {
      tag_t top = NULL_TAG;
      int code = 0;
      if (MY_get_solid_box_side_plane_face(an->solid, &top, &code) == 1) {
        r->elec_dir = code;
        r->elec_top_face = top;
      } else {
        r->elec_dir = an->default_dir;
      }
    }
  }
  if (!have_box && !exact(an->solid, r->elec_box_min, r->elec_box_max)) return 0;
  if (!an->ed->dist) MY_box_side_min_dist(an->solid, r->elec_dir, r->elec_box_min, r->elec_box_max);
  top_face_edges(an, r->elec_point);
  return 1;
}

// --- touch lines ----------------------------------------------------------

static void collect_lines(analysis *an) {
  tag_t object = NULL_TAG;
  int cap = 0;
  for (;;) {
    if (GEOM_CALL(an->ed->src, UF_LAYER_cycle_by_layer(an->layer, &object)) != 0 || object == NULL_TAG) break;
    int type = 0, sub = 0;
    // A layer object whose kind cannot be read is no touch line, and said:
    // the electrode's lines then lack it.
    if (GEOM_CALL(an->ed->src, UF_OBJ_ask_type_and_subtype(object, &type, &sub)) != 0) continue;
    if (type != GEOM_LINE_TYPE || sub != 0) continue;
    if (an->line_count == cap) {
      int ncap = cap ? 2 * cap : 16;
      tag_t *grown = (tag_t *)realloc(an->lines, sizeof(tag_t) * (size_t)ncap);
      if (grown == NULL) break;
      an->lines = grown;
      cap = ncap;
    }
    an->lines[an->line_count++] = object;
  }
}

static void line_corners(analysis *an, tag_t line, double lmin[3], double lmax[3]) {
  UF_CURVE_line_t data;
  memset(&data, 0, sizeof data);
  GEOM_CALL(an->ed->src, UF_CURVE_ask_line_data(line, &data));
  for (int i = 0; i < 3; i++) {
    double a = data.start_point[i], b = data.end_point[i];
    lmin[i] = geom_round(a < b ? a : b, 3);
    lmax[i] = geom_round(a < b ? b : a, 3);
  }
}

// The first line that lies along a diagonal of a side of the solid box.
static tag_t touch_line_on_box(analysis *an, int *code, double lmin[3], double lmax[3]) {
  for (int i = 0; i < an->line_count; i++) {
    line_corners(an, an->lines[i], lmin, lmax);
    for (int s = 0; s < 6; s++) {
      double cmin[3], cmax[3];
      side_corners(s, an->smin, an->smax, cmin, cmax);
      if (within_box(lmin, lmax, cmin, cmax, 0.003)) {
        *code = kSides[s].code;
        return an->lines[i];
      }
    }
  }
  return NULL_TAG;
}

static tag_t touch_line_on_face(analysis *an, const double fmin[3], const double fmax[3]) {
  for (int i = 0; i < an->line_count; i++) {
    double lmin[3], lmax[3];
    line_corners(an, an->lines[i], lmin, lmax);
    if (within_box(lmin, lmax, fmin, fmax, 0.003)) return an->lines[i];
  }
  return NULL_TAG;
}

// Touch point known from a touch line or the EDM-direction face.
static int touch_point_road(analysis *an, tag_t line, int line_code, const double lmin[3], const double lmax[3],
                            tag_t dir_face, int dir_code, const double dir_centre[3]) {
  elec_data_record *r = an->rec;
  if (!store_name(an)) return 0;
  r->elec_tag = an->solid;
  if (an->ed->dist) {
    if (!MY_solid_box_dist_method(an->solid, r->elec_box_min, r->elec_box_max)) return 0;
  } else {
    copy3(r->elec_box_min, an->smin);
    copy3(r->elec_box_max, an->smax);
  }
  if (dir_face != NULL_TAG) {
    r->elec_dir = dir_code;
    copy3(r->elec_point, dir_centre);
    r->touch_line_tag = NULL_TAG;
  } else {
    r->touch_line_tag = line;
    for (int i = 0; i < 3; i++) r->elec_point[i] = (lmin[i] + lmax[i]) / 2.0;
    r->elec_dir = line_code;
  }
  store_side_point(an);
  if (tighten(an, FALLBACK_ALL_FACES) < 0) return 0;
  top_face_edges(an, r->have_att_side_pt ? r->att_side_pt : r->elec_point);
  return 1;
}

// --- EDM face -------------------------------------------------------------

// Both ends of the EDM face box along the axis become one level: the vertex
// of its longest edge, else its vertex-and-chord box.
static int replace_extent(analysis *an, tag_t face, int axis, double fmin[3], double fmax[3]) {
  double p[3], bmin[3], bmax[3];
  if (!an->ed->dist && MY_face_len_edge_one_point(face, p) == 1) {
    fmin[axis] = fmax[axis] = p[axis];
    return 1;
  }
  if (!MY_face_box_edge(face, bmin, bmax)) return 0;
  fmin[axis] = bmin[axis];
  fmax[axis] = bmax[axis];
  return 1;
}

// Tests (a), (b), (c): the axis whose extent is replaced, -1 when none.
static int parallel_axis(const double vmin[3], const double vmax[3], const double wmin[3], const double wmax[3]) {
  static const int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
  for (int k = 0; k < 3; k++) {
    int a = pairs[k][0], b = pairs[k][1];
    if (vmin[a] == wmin[a] && vmax[a] == wmax[a] && vmin[b] == wmin[b] && vmax[b] == wmax[b]) return pairs[k][2];
  }
  return -1;
}

typedef struct plane_entry {
  tag_t face;
  double normal[3];
  double point[3];
  double area;
  double min[3], max[3];
  struct plane_entry *next;
} plane_entry;

static void free_planes(plane_entry *head) {
  while (head != NULL) {
    plane_entry *next = head->next;
    free(head);
    head = next;
  }
}

// Planar faces merged per plane; the largest face represents its plane.
// Returns 0 when a face box failed.
static int merged_planes(analysis *an, plane_entry **head) {
  tag_t *faces = NULL;
  int n = geom_body_faces(an->ed->src, an->solid, &faces), ok = 1;
  plane_entry *tail = NULL;
  *head = NULL;
  for (int i = 0; i < n; i++) {
    double p[3], nn[3], fmin[3], fmax[3];
    if (geom_face_type(an->ed->src, faces[i]) != GEOM_PLANAR_FACE) continue;
    if (MY_ask_face_mid_point_normal(faces[i], p, nn) != 1) continue;
    int aligned = 0;
    for (int k = 0; k < 3; k++) aligned |= MY_equal_in_tol(1.0, fabs(nn[k]), 0.005);
    if (!aligned) continue;
    if (!rounded(an->face_fn, faces[i], fmin, fmax)) {
      ok = 0;
      break;
    }
    double area = MY_equal_in_tol(1.0, fabs(nn[2]), 0.005)   ? (fmax[0] - fmin[0]) * (fmax[1] - fmin[1])
                  : MY_equal_in_tol(1.0, fabs(nn[1]), 0.005) ? (fmax[2] - fmin[2]) * (fmax[0] - fmin[0])
                                                             : (fmax[2] - fmin[2]) * (fmax[1] - fmin[1]);
    plane_entry *e = *head;
    while (e != NULL && !(MY_same_point_in_tol(e->normal, nn, 0.005) && MY_same_projection(e->point, e->normal, p, 0.02)))
      e = e->next;
    if (e != NULL) {
      if (area > e->area) {
        e->face = faces[i];
        e->area = area;
      }
      for (int k = 0; k < 3; k++) {
        if (fmin[k] < e->min[k]) e->min[k] = fmin[k];
        if (fmax[k] > e->max[k]) e->max[k] = fmax[k];
      }
      continue;
    }
    e = (plane_entry *)calloc(1, sizeof *e);
    if (e == NULL) {
      geom_show("分析电极多个EDM平面时,无法分配内存,可能是内存不够的原因!");
      break;
    }
    e->face = faces[i];
    copy3(e->normal, nn);
    copy3(e->point, p);
    e->area = area;
    copy3(e->min, fmin);
    copy3(e->max, fmax);
    if (tail == NULL)
      *head = e;
    else
      tail->next = e;
    tail = e;
  }
  geom_free_tags(faces);
  return ok;
}

// Endings with stored touch-off values and no EDM face (or no single
// reference face). Returns the analysis result.
static int side_values_ending(analysis *an, tag_t w, int w_code, int no_reference) {
  elec_data_record *r = an->rec;
  double v[3];
  const char *k2 = no_reference ? "analy_elec_data_new_02:" : "analy_elec_data_new_04:";
  const char *k3 = no_reference ? NULL : "analy_elec_data_new_05:";
  if (an->method != 3 || !have_side_values(an, v)) {
    compose(an, k2, k3);
    return 0;
  }
  int dir = 0;
  if (MY_get_solid_face_axis(an->solid, &dir) != 1) {
    if (!an->auto_edm_dir) {
      compose(an, k2, k3);
      return 0;
    }
    dir = no_reference ? an->default_dir : w_code;
  }
  if (!no_reference && !an->ed->dist) r->elec_top_face = w;
  copy3(r->elec_box_min, an->smin);
  copy3(r->elec_box_max, an->smax);
  r->elec_dir = dir;
  r->elec_tag = an->solid;
  r->have_att_side_pt = 1;
  r->abnormal_elec = 1;
  copy3(r->att_side_pt, v);
  tighten(an, FALLBACK_NONE);
  top_face_edges(an, r->att_side_pt);
  return 1;
}

// Body box beyond the EDM face, closed at it.
static int body_box(analysis *an, tag_t edm, const double emin[3], const double emax[3], int *selected) {
  elec_data_record *r = an->rec;
  int axis = geom_code_axis(r->elec_dir);
  double e = emin[axis];
  double near_band = an->ed->body_near, far_band = an->ed->body_far;
  box_fn fn = an->ed->dist ? MY_face_box_dist_method : MY_face_box_iso;
  tag_t *faces = NULL;
  int n = geom_body_faces(an->ed->src, an->solid, &faces), ok = 1;
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < n; i++) {
    double fmin[3], fmax[3];
    if (faces[i] == edm) continue;
    if (!rounded(fn, faces[i], fmin, fmax)) {
      ok = 0;
      break;
    }
    int take = points_to_max(r->elec_dir) ? fmax[axis] <= e + near_band && fmin[axis] < e - far_band
                                          : fmin[axis] >= e - near_band && fmax[axis] > e + far_band;
    if (take) geom_acc_box(&acc, fmin, fmax);
  }
  geom_free_tags(faces);
  if (!ok) return 0;
  geom_acc_write(&acc, r->elec_body_min, r->elec_body_max);
  *selected = acc.have;
  if (points_to_max(r->elec_dir))
    r->elec_body_max[axis] = emax[axis];
  else
    r->elec_body_min[axis] = emin[axis];
  return 1;
}

static int record_from_edm_face(analysis *an, tag_t edm, tag_t w, int code, double emin[3], double emax[3]) {
  elec_data_record *r = an->rec;
  double v[3];
  tag_t line = touch_line_on_face(an, emin, emax);
  if (line == NULL_TAG && !have_side_values(an, v)) {
    compose(an, "analy_elec_data_new_06:", NULL);
    return 0;
  }
  if (an->ed->dist && an->method != 3) {
    if (!MY_solid_box_dist_method(an->solid, an->smin, an->smax)) return 0;
    geom_round_box(an->smin, an->smax, 3);
  }
  r->elec_edm_face = edm;
  r->elec_tag = an->solid;
  copy3(r->elec_box_min, an->smin);
  copy3(r->elec_box_max, an->smax);
  r->touch_line_tag = line;
  r->elec_top_face = w;
  for (int i = 0; i < 3; i++) r->elec_point[i] = (emin[i] + emax[i]) / 2.0;
  r->elec_dir = code;
  store_side_point(an);

  int selected = 0;
  if (!body_box(an, edm, emin, emax, &selected)) return 0;
  if (!an->ed->dist) {
    if (selected) {
      for (int i = 0; i < 3; i++) {
        if (r->elec_body_min[i] < r->elec_box_min[i]) r->elec_box_min[i] = r->elec_body_min[i];
        if (r->elec_body_max[i] > r->elec_box_max[i]) r->elec_box_max[i] = r->elec_body_max[i];
      }
    }
    int axis = geom_code_axis(code);
    if (MY_box_side_min_dist(an->solid, code, r->elec_box_min, r->elec_box_max)) {
      if (points_to_max(code))
        r->elec_body_min[axis] = r->elec_box_min[axis];
      else
        r->elec_body_max[axis] = r->elec_box_max[axis];
    } else if (!side_fallback(an, 1)) {
      return 0;
    }
  }

  // Chamfer corner of the reference face against the box at 2 decimals.
  double cmin[3], cmax[3];
  for (int i = 0; i < 3; i++) {
    cmin[i] = geom_round(an->ed->dist ? r->elec_box_min[i] : an->smin[i], 2);
    cmax[i] = geom_round(an->ed->dist ? r->elec_box_max[i] : an->smax[i], 2);
  }
  r->chamfer_corner = 0;
  r->chamfer_edge_tag = NULL_TAG;
  if (w != NULL_TAG &&
      geom_chamfer_scan(an->ed->src, w, code, cmin, cmax, an->ed->chamfer_tol, &r->chamfer_corner,
                        &r->chamfer_edge_tag) != 1)
    r->chamfer_corner = 0;
  return store_name(an);
}

/* The solid's layer, its lines and its box (rounded to 3 decimals); the box
   kept for the next electrode by the edge-box method. 1 when measured. */
static int measure_layer_solid(analysis *an) {
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  GEOM_CALL(an->ed->src, UF_OBJ_ask_display_properties(an->solid, &props));
  an->layer = props.layer;
  collect_lines(an);

  if (!an->solid_fn(an->solid, an->smin, an->smax)) {
    if (!an->ed->dist && an->method == 1) last_edge_box.solid = NULL_TAG;
    return 0;
  }
  if (!an->ed->dist && an->method == 1) {
    last_edge_box.solid = an->solid;
    copy3(last_edge_box.min, an->smin);
    copy3(last_edge_box.max, an->smax);
  }
  geom_round_box(an->smin, an->smax, 3);
  return 1;
}

/* Touch point from a touch line or the EDM-direction face: the road's
   result, or -1 when the solid has neither. */
static int touch_road(analysis *an) {
  elec_data_record *r = an->rec;
  double lmin[3], lmax[3], centre[3];
  int line_code = 0, dir_code = 0;
  tag_t line = touch_line_on_box(an, &line_code, lmin, lmax);
  if (line != NULL_TAG) r->abnormal_elec = 1;
  tag_t dir_face = NULL_TAG;
  if (MY_get_elec_edm_dir_face(an->solid, &dir_face, &dir_code, centre) == 1) {
    r->edm_dir_face = dir_face;
    r->abnormal_elec = 1;
  } else {
    dir_face = NULL_TAG;
  }
  if (line == NULL_TAG && dir_face == NULL_TAG) return -1;
  return touch_point_road(an, line, line_code, lmin, lmax, dir_face, dir_code, centre);
}

/* Base faces marked by the base build, when the EDM face spans the box
   across its direction: the road's result, or -1 when not taken. */
static int base_faces_road(analysis *an) {
  tag_t edm = NULL_TAG, w = NULL_TAG;
  int code = 0;
  double emin[3], emax[3];
  if (MY_ask_elec_base_faces(an->solid, &edm, &w, &code) != 1) return -1;
  int a, b, axis = geom_code_axis(code);
  if (!rounded(MY_face_box_iso, edm, emin, emax)) return 0;
  geom_code_cross_axes(code, &a, &b);
  if (!(MY_equal_in_tol(an->smin[a], emin[a], 0.01) && MY_equal_in_tol(an->smax[a], emax[a], 0.01) &&
        MY_equal_in_tol(an->smin[b], emin[b], 0.01) && MY_equal_in_tol(an->smax[b], emax[b], 0.01)))
    return -1;
  double p[3], bmin[3], bmax[3];
  if (MY_face_len_edge_one_point(edm, p) == 1) {
    emin[axis] = emax[axis] = p[axis];
  } else {
    if (!MY_face_box_edge(edm, bmin, bmax)) return 0;
    emin[axis] = bmin[axis];
    emax[axis] = bmax[axis];
  }
  return record_from_edm_face(an, edm, w, code, emin, emax);
}

/* The EDM face among the body's planar faces: one of the same outline as
   the reference face w (box wmin-wmax), its box in emin-emax and the axis
   they are parallel along; NULL_TAG when none; -1 in *failed when a face
   could not be measured. */
static tag_t parallel_planar_face(analysis *an, const tag_t *faces, int n, tag_t w, const double wmin[3],
                                  const double wmax[3], double emin[3], double emax[3], int *axis, int *failed) {
  *axis = -1;
  *failed = 0;
  for (int i = 0; i < n; i++) {
    double vmin[3], vmax[3];
    if (faces[i] == w || geom_face_type(an->ed->src, faces[i]) != GEOM_PLANAR_FACE) continue;
    if (!rounded(an->face_fn, faces[i], vmin, vmax)) {
      *failed = 1;
      return NULL_TAG;
    }
    *axis = parallel_axis(vmin, vmax, wmin, wmax);
    if (*axis >= 0) {
      copy3(emin, vmin);
      copy3(emax, vmax);
      return faces[i];
    }
  }
  return NULL_TAG;
}

/* The EDM face among the merged planes of the body, as above; 0 when the
   planes could not be had. */
static int parallel_merged_plane(analysis *an, tag_t w, const double wmin[3], const double wmax[3], tag_t *edm,
                                 double emin[3], double emax[3], int *axis) {
  plane_entry *head = NULL;
  int ok = merged_planes(an, &head);
  for (plane_entry *e = head; ok && e != NULL && *edm == NULL_TAG; e = e->next) {
    if (e->face == w) continue;
    *axis = parallel_axis(e->min, e->max, wmin, wmax);
    if (*axis >= 0) {
      *edm = e->face;
      copy3(emin, e->min);
      copy3(emax, e->max);
    }
  }
  free_planes(head);
  return ok;
}

/* Reference face: the single planar face covering a side of the box; the
   EDM face: a planar face of the same outline. */
static int reference_face_road(analysis *an) {
  tag_t *faces = NULL;
  int n = geom_body_faces(an->ed->src, an->solid, &faces), counting = 0;
  tag_t w = NULL_TAG;
  for (int i = 0; i < n && counting < 2; i++) {
    double fmin[3], fmax[3];
    if (geom_face_type(an->ed->src, faces[i]) != GEOM_PLANAR_FACE) continue;
    if (!rounded(an->face_fn, faces[i], fmin, fmax)) {
      geom_free_tags(faces);
      return 0;
    }
    if (geom_box_side_covered(fmin, fmax, an->smin, an->smax)) {
      counting++;
      w = faces[i];
    }
  }
  if (counting != 1) {
    geom_free_tags(faces);
    return side_values_ending(an, NULL_TAG, 0, 1);
  }
  double p[3], nn[3], wmin[3], wmax[3];
  if (!geom_face_mid_normal(w, p, nn) || !rounded(an->face_fn, w, wmin, wmax)) {
    geom_free_tags(faces);
    return 0;
  }
  int w_code = geom_code_zyx(nn);

  double emin[3], emax[3];
  int axis = -1, failed = 0;
  tag_t edm = parallel_planar_face(an, faces, n, w, wmin, wmax, emin, emax, &axis, &failed);
  geom_free_tags(faces);
  if (failed) return 0;
  if (edm == NULL_TAG && !an->ed->dist && !parallel_merged_plane(an, w, wmin, wmax, &edm, emin, emax, &axis))
    return 0;
  if (edm == NULL_TAG) return side_values_ending(an, w, w_code, 0);
  if (!replace_extent(an, edm, axis, emin, emax)) return 0;
  return record_from_edm_face(an, edm, w, w_code, emin, emax);
}

static int layer_road(analysis *an) {
  if (!measure_layer_solid(an)) return 0;
  int result = touch_road(an);
  if (result < 0) result = geom_framed_base_record(an->solid, an->rec, an->smin, an->smax, 0);
  if (result < 0) result = base_faces_road(an);
  // A base turned about its burn axis: its EDM face spans no side of the
  // absolute box, so the base faces' road leaves it, and no reference face
  // covers a side either. Its sides are read only here, where the roads
  // before found nothing.
  if (result < 0) result = geom_framed_base_record(an->solid, an->rec, an->smin, an->smax, 1);
  if (result < 0) result = reference_face_road(an);
  return result;
}

static int analyse(const edition *ed, tag_t elec_tag, elec_data_record *rec, int layer, int layer_elec_count,
                   int elec_index, int auto_edm_dir, int default_dir, int box_method, char *msg) {
  if (msg != NULL) msg[0] = '\0';
  if (elec_tag == NULL_TAG) {
    geom_show("err! elec_tag is null.");
    return 0;
  }
  if (!geom_is_type(elec_tag, GEOM_BODY_SUBTYPE)) {
    geom_show("err! elec_tag is not solid_body type ");
    return 0;
  }
  if (!geom_is_solid_body(elec_tag)) {
    geom_show("err! elec_tag is not MODL_SOLID_BODY type");
    return 0;
  }
  int sheet_count = rec->sheet_count, sheet_no = rec->sheet_no;
  elec_data_record *next = rec->next;
  memset(rec, 0, sizeof *rec);
  rec->sheet_count = sheet_count;
  rec->sheet_no = sheet_no;
  rec->next = next;
  rec->layer_info[0] = layer;
  rec->layer_info[1] = layer_elec_count;
  rec->layer_info[2] = elec_index;
  geom_attr_string(ed->src, elec_tag, "ELEC_BELONG_M_NO", rec->elec_belong_m_no, sizeof rec->elec_belong_m_no);
  geom_attr_string(ed->src, elec_tag, "ELEC_BELONG_MR_NO", rec->elec_belong_mr_no, sizeof rec->elec_belong_mr_no);

  analysis an;
  memset(&an, 0, sizeof an);
  an.ed = ed;
  an.solid = elec_tag;
  an.rec = rec;
  an.auto_edm_dir = auto_edm_dir;
  an.default_dir = default_dir;
  an.method = box_method;
  an.msg = msg;
  switch (box_method) {
    case 1: an.solid_fn = MY_solid_box_edge; an.face_fn = MY_face_box_edge; break;
    case 2: an.solid_fn = MY_solid_box_edge_box; an.face_fn = MY_face_box_edge_box; break;
    case 3:
      an.solid_fn = ed->dist ? MY_solid_box_dist_method : MY_solid_box_iso;
      an.face_fn = ed->dist ? MY_face_box_dist_method : MY_face_box_iso;
      break;
    default: return 0;
  }
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  GEOM_CALL(ed->src, UF_OBJ_ask_display_properties(elec_tag, &props));
  an.layer = props.layer;

  int tilt = 0, result;
  if (geom_attr_int(ed->src, elec_tag, "HAVE_SLANTED_TOUCH_PLANE", &tilt) && tilt == 1)
    result = tilted(&an);
  else
    result = layer_road(&an);
  free(an.lines);
  return result;
}

int analy_elec_data_new(tag_t elec_tag, elec_data_record *elec_rec, int layer, int layer_elec_count,
                        int elec_index, int auto_edm_dir, int default_dir, int box_method, char *msg) {
  return analyse(&kLayerEdition, elec_tag, elec_rec, layer, layer_elec_count, elec_index, auto_edm_dir,
                 default_dir, box_method, msg);
}

int analy_elec_data_new_dist(tag_t elec_tag, elec_data_record *elec_rec, int layer, int layer_elec_count,
                             int elec_index, int auto_edm_dir, int default_dir, int box_method, char *msg) {
  return analyse(&kDistEdition, elec_tag, elec_rec, layer, layer_elec_count, elec_index, auto_edm_dir,
                 default_dir, box_method, msg);
}
