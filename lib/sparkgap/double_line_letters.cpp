/* Double-line lettering from the glyph template part.
   Each character's glyph lies on its own layer of the template, drawn one
   unit high round the template origin with lines and splines; every curve
   carries BORD (its outline), CHILD_BORD (its hole) and PARENT_BORD_NO (the
   outline holding the hole). The copies are extruded per outline, holes are
   cut from their outline, and the curves are deleted again.
   Catalogue: my_func.txt (create_double_line_wor_01: to _06:). */
#include "double_line_letters.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define UF_CALL_SOURCE "..\\..\\my_func\\my_func"
#include "my_func.h"
#include "engrave_layout.h"
#include "glyph_frame.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_obj.h"
#include "uf_part.h"

#define OUTLINE_SLOTS 100

int glyph_template_layer(unsigned char c) {
  static const char others[] = "_-#.*+/\\!@$%^&()=|<>?"; /* layers 37 to 57 */
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0') return 10;
  if (c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return 11 + (c - 'A');
  const char *at = c ? strchr(others, c) : NULL;
  return at ? 37 + (int)(at - others) : 0;
}

static int map_points(const double in[3], double out[3], double advance, int plane_code, double h, double w,
                      const double origin[3], double angle) {
  return glyph_map_point(in, advance, plane_code, h, w, origin, angle, out);
}

/* A template point scaled (h x w, h, 1), moved by the advance along X, turned
   into the frame of the matrix rows about the absolute origin and moved onto
   the anchor. */
static void map_point_mtx(const double in[3], double out[3], double advance, double h, double w,
                          const double anchor[3], const double matrix[9]) {
  double local[3] = {in[0] * h * w + advance, in[1] * h, in[2]}, turned[3];
  double zero[3] = {0, 0, 0};
  MY_map_point_csys_to_abs(zero, matrix, local, turned);
  for (int k = 0; k < 3; k++) out[k] = turned[k] + anchor[k];
}

int MY_transform_text_line_mtx(tag_t line, tag_t *new_line, double advance, double h, double w,
                               const double anchor[3], const double matrix[9]) {
  *new_line = NULL_TAG;
  UF_CURVE_line_t src, dst;
  if (UF_CALL(UF_CURVE_ask_line_data(line, &src)) != 0) return 0;
  map_point_mtx(src.start_point, dst.start_point, advance, h, w, anchor, matrix);
  map_point_mtx(src.end_point, dst.end_point, advance, h, w, anchor, matrix);
  return UF_CALL(UF_CURVE_create_line(&dst, new_line)) == 0;
}

int MY_transform_text_spline_mtx(tag_t spline, tag_t *new_spline, double advance, double h, double w,
                                 const double anchor[3], const double matrix[9]) {
  *new_spline = NULL_TAG;
  int degree = 0, periodic = 0, n = 0;
  UF_CURVE_pt_slope_crvatr_t *pts = NULL;
  double *params = NULL;
  if (UF_CALL(UF_CURVE_ask_spline_thru_pts(spline, &degree, &periodic, &n, &pts, &params)) != 0) return 0;
  for (int i = 0; i < n; i++) {
    double p[3];
    map_point_mtx(pts[i].point, p, advance, h, w, anchor, matrix);
    memcpy(pts[i].point, p, sizeof p);
  }
  int ok = UF_CALL(UF_CURVE_create_spline_thru_pts(degree, periodic, n, pts, params, 0, new_spline)) == 0;
  UF_free(pts);
  UF_free(params);
  return ok;
}

/* One template curve copied into place by the pose: 1, or 0 after the
   copy's own message. */
static int copy_curve(const letter_pose *pose, int type, tag_t curve, tag_t *copy, double advance, double h,
                      double w, const double origin[3]) {
  if (pose->use_matrix)
    return type == UF_line_type ? MY_transform_text_line_mtx(curve, copy, advance, h, w, origin, pose->matrix)
                                : MY_transform_text_spline_mtx(curve, copy, advance, h, w, origin, pose->matrix);
  return type == UF_line_type
             ? MY_transform_text_line(curve, copy, advance, pose->plane_code, h, w, origin, pose->angle)
             : MY_transform_text_spline(curve, copy, advance, pose->plane_code, h, w, origin, pose->angle);
}

int MY_transform_text_line(tag_t line, tag_t *new_line, double advance, int plane_code, double h, double w,
                           const double origin[3], double angle) {
  *new_line = NULL_TAG;
  UF_CURVE_line_t src, dst;
  if (UF_CALL(UF_CURVE_ask_line_data(line, &src)) != 0) return 0;
  if (!map_points(src.start_point, dst.start_point, advance, plane_code, h, w, origin, angle) ||
      !map_points(src.end_point, dst.end_point, advance, plane_code, h, w, origin, angle)) {
    MY_show_message("dir err!");
    return 0;
  }
  return UF_CALL(UF_CURVE_create_line(&dst, new_line)) == 0;
}

int MY_transform_text_spline(tag_t spline, tag_t *new_spline, double advance, int plane_code, double h,
                             double w, const double origin[3], double angle) {
  *new_spline = NULL_TAG;
  int degree = 0, periodic = 0, n = 0;
  UF_CURVE_pt_slope_crvatr_t *pts = NULL;
  double *params = NULL;
  if (UF_CALL(UF_CURVE_ask_spline_thru_pts(spline, &degree, &periodic, &n, &pts, &params)) != 0) return 0;
  int ok = 1;
  for (int i = 0; i < n && ok; i++) {
    double p[3];
    ok = map_points(pts[i].point, p, advance, plane_code, h, w, origin, angle);
    memcpy(pts[i].point, p, sizeof p);
  }
  if (!ok) MY_show_message("dir err!");
  else ok = UF_CALL(UF_CURVE_create_spline_thru_pts(degree, periodic, n, pts, params, 0, new_spline)) == 0;
  UF_free(pts);
  UF_free(params);
  return ok;
}

/* The curves of one glyph, filed by outline and by hole. */
typedef struct hole_group {
  int parent;
  int number;
  uf_list_p_t curves;
  struct hole_group *next;
} hole_group;

typedef struct glyph_curves {
  uf_list_p_t outline[OUTLINE_SLOTS];
  hole_group *holes;
} glyph_curves;

/* The curve's integer attribute into *value (0 when it has none); 0 when the
   host fails the read (reported): a glyph curve filed by a guess would draw
   a wrong outline. */
static int curve_int_attr(tag_t curve, const char *title, int *value) {
  UF_ATTR_value_t v;
  *value = 0;
  if (UF_CALL(UF_ATTR_read_value(curve, title, UF_ATTR_integer, &v)) != 0) return 0;
  if (v.type == UF_ATTR_integer) *value = v.value.integer;
  return 1;
}

/* Deletes the list's objects and the list; 0 when the list could not be read
   whole (reported): a construction curve not read stays in the part, so the
   caller takes its letters back. */
static int delete_list_objects(uf_list_p_t *list) {
  if (*list == NULL) return 1;
  int n = 0, whole = 1;
  if (UF_CALL(UF_MODL_ask_list_count(*list, &n)) != 0) whole = 0;
  for (int i = 0; i < n; i++) {
    tag_t t = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(*list, i, &t)) != 0) whole = 0;
    else if (t != NULL_TAG) UF_OBJ_delete_object(t);
  }
  UF_MODL_delete_list(list);
  return whole;
}

/* 0 when a curve list could not be read whole (reported). */
static int free_glyph_curves(glyph_curves *g) {
  int whole = 1;
  for (int i = 0; i < OUTLINE_SLOTS; i++) whole &= delete_list_objects(&g->outline[i]);
  while (g->holes) {
    hole_group *next = g->holes->next;
    whole &= delete_list_objects(&g->holes->curves);
    free(g->holes);
    g->holes = next;
  }
  return whole;
}

static hole_group *hole_for(glyph_curves *g, int parent, int number) {
  for (hole_group *h = g->holes; h; h = h->next)
    if (h->parent == parent && h->number == number) return h;
  hole_group *h = (hole_group *)calloc(1, sizeof *h);
  if (h == NULL) return NULL;
  h->parent = parent;
  h->number = number;
  if (UF_CALL(UF_MODL_create_list(&h->curves)) != 0) {
    free(h);
    return NULL;
  }
  h->next = g->holes;
  g->holes = h;
  return h;
}

static int list_count(uf_list_p_t list) {
  int n = 0;
  if (list) UF_CALL(UF_MODL_ask_list_count(list, &n));
  return n;
}

/* The outline's curves extruded by the outside curve-extrusion bridge; the
   feature's body, or NULL_TAG (also when the bridge made no feature). */
static tag_t extrude_by_bridge(uf_list_p_t curves, char *limits[2], double direction[3]) {
  int n = list_count(curves);
  tag_t *array = (tag_t *)malloc(sizeof(tag_t) * (size_t)(n > 0 ? n : 1));
  if (array == NULL) {
    MY_show_message("分配内存失败!，可能是内存不够的原因!");
    return NULL_TAG;
  }
  // an outline with a curve not read is no outline to extrude
  for (int i = 0; i < n; i++)
    if (UF_CALL(UF_MODL_ask_list_item(curves, i, &array[i])) != 0) {
      free(array);
      return NULL_TAG;
    }
  double at[3] = {0, 0, 0};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (call_contour_pull_shim(array, n, direction, at, limits[0], limits[1], &feature) && feature != NULL_TAG)
    UF_CALL(UF_MODL_ask_feat_body(feature, &body));
  free(array);
  return body;
}

/* One extrusion that must give exactly one feature; its body or NULL_TAG.
   With bridge set, an outline the host refuses goes to the outside bridge. */
static int extrude_one(uf_list_p_t curves, char *limits[2], double direction[3], int bridge, tag_t *body,
                       int *features) {
  uf_list_p_t feats = NULL;
  double at[3] = {0, 0, 0};
  *body = NULL_TAG;
  *features = 0;
  if (UF_CALL(UF_MODL_create_extruded(curves, (char *)"0", limits, at, direction, UF_NULLSIGN, &feats)) != 0) {
    if (!bridge) return 0;
    *body = extrude_by_bridge(curves, limits, direction);
    *features = *body != NULL_TAG;
    return *body != NULL_TAG;
  }
  *features = list_count(feats);
  tag_t feat = NULL_TAG;
  if (*features >= 1) UF_CALL(UF_MODL_ask_list_item(feats, 0, &feat));
  if (feat != NULL_TAG) UF_CALL(UF_MODL_ask_feat_body(feat, body));
  if (*features > 1) {
    for (int i = 0; i < *features; i++) {
      tag_t f = NULL_TAG, b = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(feats, i, &f)) == 0 && UF_MODL_ask_feat_body(f, &b) == 0 && b) UF_OBJ_delete_object(b);
    }
    *body = NULL_TAG;
  }
  UF_MODL_delete_list(&feats);
  return *body != NULL_TAG;
}

/* Result array that grows one body at a time, in host memory. */
static int append_body(tag_t **bodies, int *count, tag_t body) {
  int err = 0;
  tag_t *grown = (tag_t *)UF_reallocate_memory(*bodies, (unsigned)((*count + 1) * sizeof(tag_t)), &err);
  if (grown == NULL || err != 0) return 0;
  grown[(*count)++] = body;
  *bodies = grown;
  return 1;
}

static void delete_bodies(tag_t *bodies, int count) {
  for (int i = 0; i < count; i++)
    if (bodies[i] != NULL_TAG) UF_OBJ_delete_object(bodies[i]);
}

static const char *outline_text(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  if (!read_lang_text(key, text, MY_FUNC_CATALOGUE)) snprintf(text, FRAME_TEXT_BUFSIZE, "%s", key);
  return text;
}

/* Extrudes the glyph's outlines, cuts their holes, and appends the bodies.
   0 after a message. */
static int extrude_glyph(glyph_curves *g, char *limits[2], double direction[3], int bridge, tag_t **bodies,
                         int *count) {
  char text[FRAME_TEXT_BUFSIZE];
  for (int k = 0; k < OUTLINE_SLOTS; k++) {
    if (list_count(g->outline[k]) == 0) {
      if (k == 0) continue;
      break; /* the first empty outline above 0 ends the glyph */
    }
    tag_t body = NULL_TAG;
    int features = 0;
    if (!extrude_one(g->outline[k], limits, direction, bridge, &body, &features)) {
      MY_show_message(outline_text(features > 1 ? "create_double_line_wor_05:" : "create_double_line_wor_06:", text));
      return 0;
    }
    for (hole_group *h = g->holes; h; h = h->next) {
      if (h->parent != k) continue;
      tag_t hole = NULL_TAG;
      int hf = 0;
      /* A hole the host and the bridge could not extrude, or one that cannot
         be cut (reported), would leave a letter filled where it is open: no
         such letter is made, and neither body is left lying in the part. A
         host's refusal the bridge extruded instead is no failure here. */
      if (!extrude_one(h->curves, limits, direction, bridge, &hole, &hf)) {
        MY_show_message(outline_text("create_double_line_wor_06:", text));
        UF_OBJ_delete_object(body);
        return 0;
      }
      if (UF_CALL(UF_MODL_subtract_bodies(body, hole)) != 0) {
        UF_OBJ_delete_object(hole);
        UF_OBJ_delete_object(body);
        return 0;
      }
    }
    if (!append_body(bodies, count, body)) {
      UF_OBJ_delete_object(body);
      return 0;
    }
    uf_list_p_t one = NULL;
    if (UF_MODL_create_list(&one) == 0) {
      UF_MODL_put_list_item(one, body);
      UF_CALL(UF_MODL_delete_body_parms(one));
      UF_MODL_delete_list(&one);
    }
    if (!delete_list_objects(&g->outline[k])) return 0;
  }
  return 1;
}

/* The template part, loaded when it is not; the display and work parts are
   kept as they were. */
static tag_t glyph_template(void) {
  tag_t part = UF_PART_ask_part_tag(GLYPH_TEMPLATE_PART);
  if (part != NULL_TAG) return part;
  tag_t display = UF_PART_ask_display_part(), work = UF_ASSEM_ask_work_part();
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  int rc = UF_PART_open_quiet(GLYPH_TEMPLATE_PART, &part, &status);
  UF_PART_free_load_status(&status);
  /* With the template left shown, what follows would be built in it and it
     would be the part saved: it is closed and no letters are made. */
  if ((display != NULL_TAG && UF_CALL(UF_PART_set_display_part(display)) != 0) ||
      (work != NULL_TAG && UF_CALL(UF_ASSEM_set_work_part(work)) != 0)) {
    if (rc == 0) UF_CALL(UF_PART_close(part, 0, 1));
    return NULL_TAG;
  }
  return rc == 0 ? part : NULL_TAG;
}

/* Copies the glyph's curves of the layer into place; 0 after a message. */
static int copy_glyph_curves(tag_t template_part, int layer, double advance, const letter_pose *pose, double h,
                             double w, const double origin[3], int make_solids, int colour, uf_list_p_t curve_list,
                             glyph_curves *g) {
  for (tag_t obj = UF_OBJ_cycle_all(template_part, NULL_TAG); obj != NULL_TAG;
       obj = UF_OBJ_cycle_all(template_part, obj)) {
    int type = 0, subtype = 0;
    // A template object whose type cannot be read (reported) may be one of
    // the glyph's curves: the letter is not made without it.
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(obj, &type, &subtype)) != 0) return 0;
    if (type != UF_line_type && type != UF_spline_type) continue;
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(obj, &props)) != 0 || props.layer != layer) continue;
    tag_t copy = NULL_TAG;
    int ok = copy_curve(pose, type, obj, &copy, advance, h, w, origin);
    if (!ok) return 0;
    if (!make_solids) {
      UF_CALL(UF_OBJ_set_color(copy, colour));
      // a copy the list does not hold would stay behind when the letters go
      if (UF_CALL(UF_MODL_put_list_item(curve_list, copy)) != 0) {
        UF_OBJ_delete_object(copy);
        return 0;
      }
      continue;
    }
    int bord = 0, child = 0, parent = 0;
    if (!curve_int_attr(obj, "BORD", &bord) || !curve_int_attr(obj, "CHILD_BORD", &child) ||
        !curve_int_attr(obj, "PARENT_BORD_NO", &parent)) {
      UF_OBJ_delete_object(copy);
      return 0;
    }
    int filed = 0;
    if ((bord != 0 || child == 0) && bord >= 0 && bord < OUTLINE_SLOTS) {
      if (g->outline[bord] == NULL && UF_CALL(UF_MODL_create_list(&g->outline[bord])) != 0) {
        UF_OBJ_delete_object(copy);
        return 0;
      }
      if (UF_CALL(UF_MODL_put_list_item(g->outline[bord], copy)) != 0) {
        UF_OBJ_delete_object(copy);
        return 0;
      }
      filed = 1;
    }
    if (child != 0 && parent != 0) {
      hole_group *hg = hole_for(g, parent, child);
      if (hg == NULL) {
        UF_OBJ_delete_object(copy);
        MY_show_message("无法分配内存，可能是内存不够的原因!");
        return 0;
      }
      /* a curve filed twice is copied again for the hole, so each list owns its curves */
      tag_t hole_copy = copy;
      if (filed) {
        ok = copy_curve(pose, type, obj, &hole_copy, advance, h, w, origin);
        if (!ok) return 0;
      }
      UF_MODL_put_list_item(hg->curves, hole_copy);
      filed = 1;
    }
    if (!filed) UF_OBJ_delete_object(copy);
  }
  return 1;
}

int create_double_line_letters(const char *text, const letter_pose *pose, double h, double w, const double origin[3],
                               uf_list_p_t *curve_list, int colour, int make_solids, double depth, tag_t **solids,
                               int *count) {
  if (solids) *solids = NULL;
  if (count) *count = 0;
  char special[3][FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("create_double_line_wor_01:", special[0], MY_FUNC_CATALOGUE) ||
      !read_lang_text("create_double_line_wor_02:", special[1], MY_FUNC_CATALOGUE) ||
      !read_lang_text("create_double_line_wor_03:", special[2], MY_FUNC_CATALOGUE))
    return 0;
  tag_t template_part = glyph_template();
  if (template_part == NULL_TAG) {
    MY_show_message("open text_file err");
    return 0;
  }
  double direction[3] = {0, 0, 1};
  if (pose->use_matrix) {
    memcpy(direction, pose->matrix + 6, sizeof direction);
  } else {
    double r[3], u[3];
    if (!text_frame(pose->plane_code, 0.0, r, u, direction)) {
      direction[0] = direction[1] = 0;
      direction[2] = 1; /* +1 and any unknown code */
    }
  }
  char lower[32], upper[32];
  snprintf(lower, sizeof lower, "%f", -depth);
  snprintf(upper, sizeof upper, "%f", depth);
  char *limits[2] = {lower, upper};
  if (!make_solids) {
    if (curve_list == NULL || UF_CALL(UF_MODL_create_list(curve_list)) != 0) return 0;
  }

  const size_t len = strlen(text);
  int specials = 0;
  for (size_t i = 0; i + 1 < len; i++)
    for (int s = 0; s < 3; s++)
      if (special[s][0] && strncmp(text + i, special[s], 2) == 0) specials++;
  if (len == 0) return 1;

  double advance = glyph_first_advance(h, w, (int)len, specials);
  tag_t *bodies = NULL;
  int made = 0;
  char msg[FRAME_TEXT_BUFSIZE];
  for (size_t i = 0; i < len;) {
    int layer = 0;
    size_t step = 1;
    for (int s = 0; s < 3 && i + 1 < len; s++) {
      if (special[s][0] && strncmp(text + i, special[s], 2) == 0) {
        layer = 201 + s;
        step = 2;
        break;
      }
    }
    if (layer == 0) layer = glyph_template_layer((unsigned char)text[i]);
    if (layer == 0) {
      /* nothing of the text is left behind: the letters made so far go too */
      delete_bodies(bodies, made);
      UF_free(bodies);
      if (!make_solids) delete_list_objects(curve_list);
      MY_show_message(outline_text("create_double_line_wor_04:", msg));
      return 0;
    }
    glyph_curves g;
    memset(&g, 0, sizeof g);
    int ok = copy_glyph_curves(template_part, layer, advance, pose, h, w, origin, make_solids, colour,
                               make_solids ? NULL : *curve_list, &g);
    if (ok && make_solids) ok = extrude_glyph(&g, limits, direction, pose->bridge_fallback, &bodies, &made);
    if (!free_glyph_curves(&g)) ok = 0;
    if (!ok) {
      delete_bodies(bodies, made);
      UF_free(bodies);
      if (!make_solids) delete_list_objects(curve_list);
      return 0;
    }
    advance += h * w;
    i += step;
  }
  if (make_solids && solids && count) {
    *solids = bodies;
    *count = made;
  } else {
    UF_free(bodies);
  }
  return 1;
}

int create_double_line_wor(const char *text, int plane_code, double h, double w, const double origin[3],
                           double angle, uf_list_p_t *curve_list, int colour, int make_solids, double depth,
                           tag_t **solids, int *count) {
  letter_pose pose;
  memset(&pose, 0, sizeof pose);
  pose.plane_code = plane_code;
  pose.angle = angle;
  return create_double_line_letters(text, &pose, h, w, origin, curve_list, colour, make_solids, depth, solids,
                                    count);
}

int create_double_line_wor_ex(const char *text, double h, double w, const double anchor[3], const double matrix[9],
                              uf_list_p_t *curve_list, int colour, int make_solids, double depth, tag_t **solids,
                              int *count) {
  letter_pose pose;
  memset(&pose, 0, sizeof pose);
  pose.use_matrix = 1;
  memcpy(pose.matrix, matrix, sizeof pose.matrix);
  pose.bridge_fallback = 1;
  return create_double_line_letters(text, &pose, h, w, anchor, curve_list, colour, make_solids, depth, solids,
                                    count);
}
