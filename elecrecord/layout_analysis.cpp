/* The layout analysis of an electrode: how it sits (box, reference side and
   direction code, reference point, reference and EDM faces, the corner of
   its chamfer or largest arc) for the commands that lay electrodes out in
   rows, on template plates or move them to a position. Marks the modelling
   commands left (axis faces, EDM-direction face, a touch line on the
   electrode's layer) come first; only without them are the faces analysed.

   Two editions: boxes by edges or isoclines (source my_func) and by the
   distance method (source my_func_dist). Each keeps its own last edge box.

   Catalogue: my_func.txt (analy_elec_pw_data_04: to _08:). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

#include "elecrecord.h"

/* Tolerances of the few comparisons that are not exact after rounding. */
static const double TOUCH_LINE_TOL = 0.003;
static const double SPAN_TOL = 0.01;
static const double ARC_RADIUS_TOL = 0.01;
static const double CHAMFER_LEG_TOL = 0.02;

/* One edition of the analysis and its module state. */
typedef struct layout_edition {
  const char *source;       /* name in the call reports */
  int distance_method;
  double last_edge_box[6];  /* working box of the last method-1 call */
} layout_edition;

static layout_edition plain_edition = {"my_func", 0, {0, 0, 0, 0, 0, 0}};
static layout_edition dist_edition = {"my_func_dist", 1, {0, 0, 0, 0, 0, 0}};

/* A box as minimum and maximum corner. */
typedef struct layout_box {
  double min[3];
  double max[3];
} layout_box;

static double rnd(double v)
{
  return MY_round_to_decimals(v, 3);
}

static void round_box(layout_box *b)
{
  for (int i = 0; i < 3; i++) {
    b->min[i] = rnd(b->min[i]);
    b->max[i] = rnd(b->max[i]);
  }
}

/* The axis (0 X, 1 Y, 2 Z) along a direction code. */
static int axis_of_code(int dir)
{
  switch (dir < 0 ? -dir : dir) {
  case 2: return 1;
  case 3: return 0;
  default: return 2;
  }
}

/* The two axes (a, b) across a direction code. */
static void plane_axes_of_code(int dir, int *a, int *b)
{
  switch (dir < 0 ? -dir : dir) {
  case 2: *a = 0, *b = 2; break;
  case 3: *a = 1, *b = 2; break;
  default: *a = 0, *b = 1; break;
  }
}

/* Direction code of a unit face normal. */
static int code_of_normal(const double n[3])
{
  if (n[2] >= 0.5) return 1;
  if (n[2] <= -0.5) return -1;
  if (n[1] >= 0.5) return -2;
  if (n[1] <= -0.5) return 2;
  if (n[0] >= 0.5) return 3;
  if (n[0] <= -0.5) return -3;
  return 1;
}

/* ---- boxes by method ------------------------------------------------------------- */

static int solid_box_by_method(const layout_edition *ed, tag_t solid, int method, layout_box *b)
{
  switch (method) {
  case 1: return MY_solid_box_edge(solid, b->min, b->max);
  case 2: return MY_solid_box_edge_box(solid, b->min, b->max);
  case 3:
  case 4:
    return ed->distance_method ? MY_solid_box_dist_method(solid, b->min, b->max)
                               : MY_solid_box_iso(solid, b->min, b->max);
  default: return 0;
  }
}

static int face_box_by_method(const layout_edition *ed, tag_t face, int method, layout_box *b)
{
  int ok = 0;
  switch (method) {
  case 1: ok = MY_face_box_edge(face, b->min, b->max); break;
  case 2: ok = MY_face_box_edge_box(face, b->min, b->max); break;
  case 3:
  case 4:
    ok = ed->distance_method ? MY_face_box_dist_method(face, b->min, b->max) : MY_face_box_iso(face, b->min, b->max);
    break;
  default: ok = 0; break;
  }
  if (ok) round_box(b);
  return ok;
}

/* ---- sides and corners of the working box ------------------------------------------ */

/* The six sides in the order they are tested, as the rectangle each covers. */
typedef struct box_side {
  layout_box rect;
  int code;
} box_side;

static void sides_of_box(const layout_box *w, box_side sides[6])
{
  const double x0 = w->min[0], y0 = w->min[1], z0 = w->min[2];
  const double x1 = w->max[0], y1 = w->max[1], z1 = w->max[2];
  const box_side table[6] = {
      /* minimum corner   maximum corner   code    side */
      {{{x0, y0, z1}, {x1, y1, z1}}, 1},   /* top */
      {{{x0, y0, z0}, {x1, y1, z0}}, -1},  /* bottom */
      {{{x0, y0, z0}, {x1, y0, z1}}, 2},   /* minimum Y */
      {{{x0, y1, z0}, {x1, y1, z1}}, -2},  /* maximum Y */
      {{{x1, y0, z0}, {x1, y1, z1}}, 3},   /* maximum X */
      {{{x0, y0, z0}, {x0, y1, z1}}, -3},  /* minimum X */
  };
  memcpy(sides, table, sizeof table);
}

static int boxes_equal(const layout_box *a, const layout_box *b)
{
  for (int i = 0; i < 3; i++) {
    if (a->min[i] != b->min[i] || a->max[i] != b->max[i]) return 0;
  }
  return 1;
}

/* Corner k (1 to 4) of the reference face of a code: (A, B) in the axes of
   the code, and whether A and B are the maximum of their axis. */
static void corner_of_code(int dir, int k, const layout_box *w, double *A, double *B, int *a_high, int *b_high)
{
  /* a high, b high per corner 1..4 and code */
  static const struct {
    int code;
    int high[4][2];
  } corners[6] = {
      /* code  corner 1  corner 2  corner 3  corner 4 */
      {1, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {-1, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
      {2, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {-2, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {3, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {-3, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
  };
  int a = 0, b = 0, row = 0;
  plane_axes_of_code(dir, &a, &b);
  for (int i = 0; i < 6; i++) {
    if (corners[i].code == dir) row = i;
  }
  *a_high = corners[row].high[k - 1][0];
  *b_high = corners[row].high[k - 1][1];
  *A = *a_high ? w->max[a] : w->min[a];
  *B = *b_high ? w->max[b] : w->min[b];
}

/* ---- face and edge lists ------------------------------------------------------------- */

typedef struct tag_array {
  tag_t *tags;
  int count;
} tag_array;

/* The items of a host list, in order; the list is deleted. */
static tag_array array_of_list(const layout_edition *ed, uf_list_p_t list)
{
  tag_array out = {NULL, 0};
  int count = 0;
  if (!list) return out;
  UF_CALL_AS(ed->source, UF_MODL_ask_list_count( list, &count ));
  if (count > 0) out.tags = (tag_t *)calloc((size_t)count, sizeof(tag_t));
  if (out.tags) {
    for (int i = 0; i < count; i++) UF_CALL_AS(ed->source, UF_MODL_ask_list_item( list, i, &out.tags[i] ));
    out.count = count;
  }
  UF_MODL_delete_list(&list);
  return out;
}

static tag_array body_faces(const layout_edition *ed, tag_t solid)
{
  uf_list_p_t face_list = NULL;
  UF_CALL_AS(ed->source, UF_MODL_ask_body_faces( solid, &face_list ));
  return array_of_list(ed, face_list);
}

static tag_array face_edges(const layout_edition *ed, tag_t face)
{
  uf_list_p_t edge_list = NULL;
  UF_CALL_AS(ed->source, UF_MODL_ask_face_edges( face, &edge_list ));
  return array_of_list(ed, edge_list);
}

static int is_planar(const layout_edition *ed, tag_t face)
{
  int type = 0;
  UF_CALL_AS(ed->source, UF_MODL_ask_face_type( face, &type ));
  return type == UF_MODL_PLANAR_FACE;
}

/* ---- problem messages ---------------------------------------------------------------- */

/* Cuts a text that filled its buffer back to a whole code page 936 character. */
static void cut_at_character(char *text)
{
  size_t n = strlen(text), i = 0, last_whole = 0;
  while (i < n) {
    size_t step = ((unsigned char)text[i] >= 0x81) ? 2 : 1;
    if (i + step > n) break;
    i += step;
    last_whole = i;
  }
  text[last_whole] = '\0';
}

/* Writes the problem of the electrode to the listing window; 0 (nothing
   written) when a catalogue text is missing. */
static int write_problem(const layout_edition *ed, tag_t solid, const char *problem_key)
{
  char catalogue[MAX_FSPEC_SIZE];
  char before[FRAME_TEXT_BUFSIZE], middle[FRAME_TEXT_BUFSIZE], problem[FRAME_TEXT_BUFSIZE];
  char unnamed[FRAME_TEXT_BUFSIZE], name[UF_OBJ_NAME_BUFSIZE];
  snprintf(catalogue, sizeof catalogue, "%s\\my_func.txt", FRAME_LANG_DIR);
  if (!read_lang_text("analy_elec_pw_data_05:", before, catalogue)) return 0;
  if (!read_lang_text("analy_elec_pw_data_06:", middle, catalogue)) return 0;
  if (!read_lang_text(problem_key, problem, catalogue)) return 0;
  const char *shown_name = name;
  if (MY_read_object_name(solid, name) <= 0) {
    if (!read_lang_text("analy_elec_pw_data_04:", unnamed, catalogue)) return 0;
    shown_name = unnamed;
  }
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL_AS(ed->source, UF_OBJ_ask_display_properties( solid, &props ));
  char message[LAYOUT_MSG_BUFSIZE];
  int wanted = snprintf(message, sizeof message, "\n%s %d %s: %s%s", before, props.layer, middle, shown_name, problem);
  if (wanted >= (int)sizeof message) cut_at_character(message);
  MY_write_listing_window(message);
  return 1;
}

/* ---- steps -------------------------------------------------------------------------- */

/* Step 1: a solid body, else a message and 0. */
static int check_solid_body(const layout_edition *ed, tag_t solid)
{
  if (solid == NULL_TAG) {
    MY_show_message("err! elec_tag in not solid_body type. ( MY_analy_elec_pw_data )");
    return 0;
  }
  int type = 0, subtype = 0, body_type = 0;
  UF_CALL_AS(ed->source, UF_OBJ_ask_type_and_subtype( solid, &type, &subtype ));
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) {
    MY_show_message("err! elec_tag in not solid_body type. ( MY_analy_elec_pw_data ) ");
    return 0;
  }
  UF_CALL_AS(ed->source, UF_MODL_ask_body_type( solid, &body_type ));
  if (body_type != UF_MODL_SOLID_BODY) {
    MY_show_message("err! elec_tag is not MODL_SOLID_BODY type. ( MY_analy_elec_pw_data ) ");
    return 0;
  }
  return 1;
}

/* Step 6: the first line on the electrode's layer that lies along a side of
   the working box. */
static int find_touch_line(const layout_edition *ed, tag_t solid, const layout_box *w, spark_layout_record *rec)
{
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL_AS(ed->source, UF_OBJ_ask_display_properties( solid, &props ));

  tag_t *lines = NULL;
  int count = 0;
  tag_t object = NULL_TAG;
  for (;;) {
    UF_CALL_AS(ed->source, UF_LAYER_cycle_by_layer( props.layer, &object ));
    if (object == NULL_TAG) break;
    int type = 0, subtype = 0;
    UF_CALL_AS(ed->source, UF_OBJ_ask_type_and_subtype( object, &type, &subtype ));
    if (type != UF_line_type || subtype != UF_line_normal_subtype) continue;
    tag_t *grown = (tag_t *)realloc(lines, (size_t)(count + 1) * sizeof(tag_t));
    if (!grown) break;
    lines = grown;
    lines[count++] = object;
  }

  box_side sides[6];
  sides_of_box(w, sides);
  int found = 0;
  for (int i = 0; i < count && !found; i++) {
    UF_CURVE_line_t data;
    if (UF_CALL_AS(ed->source, UF_CURVE_ask_line_data( lines[i], &data )) != 0) continue;
    layout_box lb;
    for (int k = 0; k < 3; k++) {
      lb.min[k] = rnd(data.start_point[k] < data.end_point[k] ? data.start_point[k] : data.end_point[k]);
      lb.max[k] = rnd(data.start_point[k] > data.end_point[k] ? data.start_point[k] : data.end_point[k]);
    }
    for (int s = 0; s < 6 && !found; s++) {
      int match = 1;
      for (int k = 0; k < 3; k++) {
        match = match && MY_equal_in_tol(lb.min[k], sides[s].rect.min[k], TOUCH_LINE_TOL) &&
                MY_equal_in_tol(lb.max[k], sides[s].rect.max[k], TOUCH_LINE_TOL);
      }
      if (!match) continue;
      found = 1;
      rec->abnormal_elec = 1;
      rec->elec_dir = sides[s].code;
      for (int k = 0; k < 3; k++) rec->elec_point[k] = (lb.min[k] + lb.max[k]) / 2.0;
      rec->point_kind = LAYOUT_POINT_TOUCH_LINE;
    }
  }
  free(lines);
  return found;
}

/* Index into a box of the working end of a code: 0-2 minimum, 3-5 maximum. */
static double *working_end(layout_box *b, int dir)
{
  switch (dir) {
  case 1: return &b->min[2];
  case -1: return &b->max[2];
  case 2: return &b->max[1];
  case -2: return &b->min[1];
  case 3: return &b->min[0];
  case -3: return &b->max[0];
  default: return &b->min[2];
  }
}

/* Step 7: the electrode was found by its marks or a touch line. */
static int quick_road(layout_edition *ed, tag_t solid, spark_layout_record *rec)
{
  tag_t tilt_faces[GEOM_TILT_FACE_MAX];
  int tilt_count = 0;
  double point[3];
  double s[3];
  if (MY_get_tilt_elec_edm_face(solid, tilt_faces, &tilt_count) == 1 &&
      MY_get_tilt_elec_edm_poin(tilt_faces, tilt_count, point, 0) == 1) {
    memcpy(rec->elec_point, point, sizeof point);
    rec->point_kind = LAYOUT_POINT_TILT;
  } else if (read_obj_real_att(solid, "s_x", &s[0]) && read_obj_real_att(solid, "s_y", &s[1]) &&
             read_obj_real_att(solid, "s_z", &s[2])) {
    memcpy(rec->elec_point, s, sizeof s);
    rec->point_kind = LAYOUT_POINT_TOUCH_VALUES;
  }

  if (MY_box_side_min_dist(solid, rec->elec_dir, rec->elec_box_min, rec->elec_box_max) != 0) return 1;

  layout_box last;
  memcpy(last.min, ed->last_edge_box, sizeof last.min);
  memcpy(last.max, ed->last_edge_box + 3, sizeof last.max);
  round_box(&last);
  memcpy(ed->last_edge_box, last.min, sizeof last.min);
  memcpy(ed->last_edge_box + 3, last.max, sizeof last.max);

  const int axis = axis_of_code(rec->elec_dir);
  const double end = *working_end(&last, rec->elec_dir);
  tag_array faces = body_faces(ed, solid);
  int ok = 1;
  for (int i = 0; i < faces.count; i++) {
    if (!is_planar(ed, faces.tags[i])) continue;
    layout_box fb;
    if (!MY_face_box_edge(faces.tags[i], fb.min, fb.max)) {
      ok = 0;
      break;
    }
    round_box(&fb);
    if (fb.min[axis] == fb.max[axis] && fb.min[axis] == end) {
      layout_box record_box;
      memcpy(record_box.min, rec->elec_box_min, sizeof record_box.min);
      memcpy(record_box.max, rec->elec_box_max, sizeof record_box.max);
      *working_end(&record_box, rec->elec_dir) = end;
      memcpy(rec->elec_box_min, record_box.min, sizeof record_box.min);
      memcpy(rec->elec_box_max, record_box.max, sizeof record_box.max);
      break;
    }
  }
  free(faces.tags);
  return ok;
}

/* Step 11: the EDM face box's extent along an axis becomes the coordinate of
   its longest straight edge's vertex, or its edge range. */
static int replace_extent(tag_t face, int axis, layout_box *b)
{
  double point[3];
  if (MY_face_len_edge_one_point(face, point) == 1) {
    b->min[axis] = b->max[axis] = point[axis];
    return 1;
  }
  layout_box eb;
  if (!MY_face_box_edge(face, eb.min, eb.max)) return 0;
  b->min[axis] = eb.min[axis];
  b->max[axis] = eb.max[axis];
  return 1;
}

/* Step 9: the one planar face that covers a side of the working box.
   Result: 1 found (face, code and its box), 2 none or more than one,
   0 a measurement failed. */
static int find_reference_face(const layout_edition *ed, tag_t solid, int method, const layout_box *w,
                               tag_t *face, int *code, layout_box *face_box)
{
  box_side sides[6];
  sides_of_box(w, sides);
  tag_array faces = body_faces(ed, solid);
  int counting = 0, result = 2;
  tag_t single = NULL_TAG;
  for (int i = 0; i < faces.count && counting < 2; i++) {
    if (!is_planar(ed, faces.tags[i])) continue;
    layout_box fb;
    if (!face_box_by_method(ed, faces.tags[i], method, &fb)) {
      free(faces.tags);
      return 0;
    }
    for (int s = 0; s < 6; s++) {
      if (boxes_equal(&fb, &sides[s].rect)) {
        counting++;
        single = faces.tags[i];
        break;
      }
    }
  }
  free(faces.tags);
  if (counting != 1) return result;

  double uv[4], param[2], point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
  if (UF_CALL_AS(ed->source, UF_MODL_ask_face_uv_minmax( single, uv )) != 0) return 0;
  param[0] = (uv[0] + uv[1]) / 2.0;
  param[1] = (uv[2] + uv[3]) / 2.0;
  if (UF_CALL_AS(ed->source, UF_MODL_ask_face_props( single, param, point, u1, v1, u2, v2, normal, radii )) != 0)
    return 0;
  if (!face_box_by_method(ed, single, method, face_box)) return 0;
  *face = single;
  *code = code_of_normal(normal);
  return 1;
}

/* Step 10: the first planar face with the reference face's extents in two
   axes. Result: 1 found (face, the axis to replace and its box), 2 none,
   0 a measurement failed. */
static int find_edm_face(const layout_edition *ed, tag_t solid, int method, tag_t reference,
                         const layout_box *ref_box, tag_t *face, int *axis, layout_box *face_box)
{
  static const int pairs[3][3] = {
      /* equal axes  replaced axis */
      {0, 1, 2},
      {0, 2, 1},
      {1, 2, 0},
  };
  tag_array faces = body_faces(ed, solid);
  int result = 2;
  for (int i = 0; i < faces.count && result == 2; i++) {
    if (faces.tags[i] == reference || !is_planar(ed, faces.tags[i])) continue;
    layout_box fb;
    if (!face_box_by_method(ed, faces.tags[i], method, &fb)) {
      result = 0;
      break;
    }
    for (int p = 0; p < 3; p++) {
      int a = pairs[p][0], b = pairs[p][1];
      if (fb.min[a] == ref_box->min[a] && fb.max[a] == ref_box->max[a] && fb.min[b] == ref_box->min[b] &&
          fb.max[b] == ref_box->max[b]) {
        *face = faces.tags[i];
        *axis = pairs[p][2];
        *face_box = fb;
        result = 1;
        break;
      }
    }
  }
  free(faces.tags);
  return result;
}

/* Step 16: the corner of the reference face that carries its single
   45-degree chamfer edge. */
static void find_chamfer_corner(const layout_edition *ed, const layout_box *w, spark_layout_record *rec)
{
  int a = 0, b = 0, passes = 0;
  plane_axes_of_code(rec->elec_dir, &a, &b);
  tag_array edges = face_edges(ed, rec->elec_top_face);
  for (int i = 0; i < edges.count; i++) {
    int type = 0, verts = 0;
    UF_CALL_AS(ed->source, UF_MODL_ask_edge_type( edges.tags[i], &type ));
    if (type != UF_MODL_LINEAR_EDGE) continue;
    double p[3], q[3];
    UF_CALL_AS(ed->source, UF_MODL_ask_edge_verts( edges.tags[i], p, q, &verts ));
    for (int k = 0; k < 3; k++) p[k] = rnd(p[k]), q[k] = rnd(q[k]);
    if (p[a] == q[a] || p[b] == q[b]) continue;
    double leg_a = MY_double_abs(p[a] - q[a]), leg_b = MY_double_abs(p[b] - q[b]);
    int is_45 = leg_a >= leg_b - CHAMFER_LEG_TOL && leg_a <= leg_b + CHAMFER_LEG_TOL;
    for (int k = 1; k <= 4; k++) {
      double A, B;
      int a_high, b_high;
      corner_of_code(rec->elec_dir, k, w, &A, &B, &a_high, &b_high);
      int touches = (p[a] == A && q[b] == B) || (q[a] == A && p[b] == B);
      if (touches && is_45) {
        rec->chamfer_corner = k;
        rec->chamfer_edge_tag = edges.tags[i];
        passes++;
      }
    }
  }
  free(edges.tags);
  if (passes != 1) rec->chamfer_corner = 0;
}

/* Step 17: the corner at which the single largest arc edge of the
   reference face lies, seen from the record box's centre. */
static void find_arc_corner(const layout_edition *ed, const layout_box *w, spark_layout_record *rec)
{
  int a = 0, b = 0, count = 0, have_point = 0;
  double largest = 0.0, kept[3] = {0, 0, 0};
  plane_axes_of_code(rec->elec_dir, &a, &b);
  tag_array edges = face_edges(ed, rec->elec_top_face);
  for (int i = 0; i < edges.count; i++) {
    int type = 0, verts = 0;
    UF_CALL_AS(ed->source, UF_MODL_ask_edge_type( edges.tags[i], &type ));
    if (type != UF_MODL_CIRCULAR_EDGE) continue;
    double p[3], q[3];
    UF_CALL_AS(ed->source, UF_MODL_ask_edge_verts( edges.tags[i], p, q, &verts ));
    if (verts != 2) continue;
    UF_CURVE_arc_t arc;
    memset(&arc, 0, sizeof arc);
    UF_CALL_AS(ed->source, UF_CURVE_ask_arc_data( edges.tags[i], &arc ));
    if (arc.radius > largest + ARC_RADIUS_TOL) {
      largest = arc.radius;
      count = 1;
      have_point = 1;
      for (int k = 0; k < 3; k++) kept[k] = (p[k] + q[k]) / 2.0;
    } else if (MY_equal_in_tol(arc.radius, largest, ARC_RADIUS_TOL)) {
      count++;
    }
  }
  free(edges.tags);
  if (count != 1 || !have_point) return;
  for (int k = 1; k <= 4; k++) {
    double A, B;
    int a_high, b_high;
    corner_of_code(rec->elec_dir, k, w, &A, &B, &a_high, &b_high);
    int side_a = a_high ? kept[a] > rec->elec_center[a] : kept[a] < rec->elec_center[a];
    int side_b = b_high ? kept[b] > rec->elec_center[b] : kept[b] < rec->elec_center[b];
    if (side_a && side_b) {
      rec->arc_corner = k;
      return;
    }
  }
}

/* Steps 12 and 15 to 18, after the EDM face was found or method 3 went on
   without one. */
static int finish_analysis(const layout_edition *ed, tag_t solid, const layout_box *w, spark_layout_record *rec)
{
  if (!ed->distance_method) MY_box_side_min_dist(solid, rec->elec_dir, rec->elec_box_min, rec->elec_box_max);
  if (rec->elec_top_face != NULL_TAG) {
    find_chamfer_corner(ed, w, rec);
    if (!ed->distance_method) find_arc_corner(ed, w, rec);
  }
  return 1;
}

static void set_edm_point(spark_layout_record *rec, int code, const layout_box *edm_box)
{
  rec->elec_dir = code;
  rec->point_kind = LAYOUT_POINT_EDM_FACE;
  for (int k = 0; k < 3; k++) rec->elec_point[k] = (edm_box->min[k] + edm_box->max[k]) / 2.0;
}

/* Step 8: the base faces, when their EDM face spans the working box. Result:
   1 done (go on at step 15), 2 not spanning or no base faces, 0 failure. */
static int analyse_base_faces(tag_t solid, const layout_box *w,
                              spark_layout_record *rec)
{
  tag_t edm = NULL_TAG, bottom = NULL_TAG;
  int code = 0;
  if (MY_ask_elec_base_faces(solid, &edm, &bottom, &code) != 1) return 2;
  rec->elec_edm_face = edm;
  rec->elec_top_face = bottom;
  layout_box eb;
  if (!MY_face_box_iso(edm, eb.min, eb.max)) return 0;
  round_box(&eb);
  int a = 0, b = 0;
  plane_axes_of_code(code, &a, &b);
  int spans = 1;
  for (int k = 0; k < 2; k++) {
    int axis = k == 0 ? a : b;
    spans = spans && MY_equal_in_tol(eb.min[axis], w->min[axis], SPAN_TOL) &&
            MY_equal_in_tol(eb.max[axis], w->max[axis], SPAN_TOL);
  }
  if (!spans) return 2;
  if (!replace_extent(edm, axis_of_code(code), &eb)) return 0;
  set_edm_point(rec, code, &eb);
  return 1;
}

static int analyse(layout_edition *ed, tag_t solid, spark_layout_record *rec, int method)
{
  if (!check_solid_body(ed, solid)) return 0;
  MY_init_elec_pw_data(rec);

  layout_box record_box;
  int boxed = ed->distance_method ? MY_solid_box_dist_method(solid, record_box.min, record_box.max)
                                  : MY_solid_box_iso(solid, record_box.min, record_box.max);
  if (!boxed) return 0;
  rec->elec_tag = solid;
  for (int k = 0; k < 3; k++) {
    rec->elec_box_min[k] = record_box.min[k];
    rec->elec_box_max[k] = record_box.max[k];
    rec->elec_center[k] = (record_box.min[k] + record_box.max[k]) / 2.0;
  }

  layout_box w;
  if (!solid_box_by_method(ed, solid, method, &w)) return 0;
  round_box(&w);
  if (method == 1) {
    memcpy(ed->last_edge_box, w.min, sizeof w.min);
    memcpy(ed->last_edge_box + 3, w.max, sizeof w.max);
  }

  /* Steps 5 to 7: marks, then a touch line. */
  int dir = 0;
  tag_t dir_face = NULL_TAG;
  double face_point[3];
  int found = 0;
  if (MY_get_solid_face_axis(solid, &dir) == 1) {
    rec->elec_dir = dir;
    memcpy(rec->elec_point, rec->elec_center, sizeof rec->elec_point);
    rec->abnormal_elec = 1;
    found = 1;
  } else if (MY_get_elec_edm_dir_face(solid, &dir_face, &dir, face_point) == 1) {
    rec->elec_dir = dir;
    memcpy(rec->elec_point, face_point, sizeof face_point);
    rec->abnormal_elec = 1;
    found = 1;
  } else {
    found = find_touch_line(ed, solid, &w, rec);
  }
  if (found) return quick_road(ed, solid, rec);

  /* Step 8: base faces. */
  int base = analyse_base_faces(solid, &w, rec);
  if (base == 0) return 0;
  if (base == 1) return finish_analysis(ed, solid, &w, rec);

  /* Step 9: the reference face. */
  tag_t top = NULL_TAG;
  int code = 0;
  layout_box top_box;
  int ref = find_reference_face(ed, solid, method, &w, &top, &code, &top_box);
  if (ref == 0) return 0;
  if (ref == 2) {
    rec->abnormal_elec = 1;
    rec->elec_dir = 1;
    if (method != 3) return 0;
    return write_problem(ed, solid, "analy_elec_pw_data_07:");
  }
  rec->elec_top_face = top;

  /* Step 10: the EDM face. */
  tag_t edm = NULL_TAG;
  int axis = 2;
  layout_box edm_box;
  int edm_found = find_edm_face(ed, solid, method, top, &top_box, &edm, &axis, &edm_box);
  if (edm_found == 0) return 0;
  if (edm_found == 1) {
    rec->elec_edm_face = edm;
    if (!replace_extent(edm, axis, &edm_box)) return 0;
    set_edm_point(rec, code, &edm_box);
    return finish_analysis(ed, solid, &w, rec);
  }

  /* Step 14: no EDM face. */
  rec->elec_dir = code;
  if (method != 3) return 0;
  UF_CALL_AS(ed->source, UF_DISP_set_highlight( solid, 1 ));
  rec->abnormal_elec = 1;
  if (!write_problem(ed, solid, "analy_elec_pw_data_08:")) return 0;
  return finish_analysis(ed, solid, &w, rec);
}

int MY_init_elec_pw_data(spark_layout_record *rec)
{
  memset(rec, 0, sizeof *rec);
  return 1;
}

int MY_analy_elec_pw_data(tag_t solid, spark_layout_record *rec, int box_method)
{
  return analyse(&plain_edition, solid, rec, box_method);
}

int MY_analy_elec_pw_data_dist(tag_t solid, spark_layout_record *rec, int box_method)
{
  return analyse(&dist_edition, solid, rec, box_method);
}
