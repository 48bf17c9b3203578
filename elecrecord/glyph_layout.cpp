/* Glyph outlines and text layout: asks the glyph provider for each
   character of a text, turns its point records into closed, cleaned
   contours laid out side by side on one line, repairs contours that cross
   themselves, maps and turns the laid-out points into the model and draws
   them as lines. Everything works on plain linked lists of points; the host
   is used only for the lines and the rotation matrix. */

#include <math.h>
#include <stdlib.h>
#include <string.h>

#define UF_CALL_SOURCE "my_func_true_font"
#include "my_func.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"

#include "elecrecord.h"
#include "elecrecord_internal.h"
#include "glyph_outline_source.h"

static glyph_source_fn glyph_source = glyph_outline_source;

void elecrecord_set_glyph_source(glyph_source_fn source)
{
  glyph_source = source ? source : glyph_outline_source;
}

/* Layout constants, in units of the height h and the width ratio w. */
static const double SPACE_HALF_WIDTH = 0.275;   /* a space is 0.55 w h wide */
static const double MARK_OFFSET = 0.45;         /* quotes and low marks from the middle */
static const double POINT_TOL = 0.005;
static const double CROSS_TOL = 0.01;
static const double PARALLEL_LIMIT = 0.0001;    /* on |d1 x d2|^2 of unit directions */

/* ---- small vector helpers ---------------------------------------------- */

static void sub3(const double a[3], const double b[3], double out[3])
{
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

static double dot3(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

static double len3(const double a[3])
{
  return sqrt(dot3(a, a));
}

/* The unit vector of a; the zero vector stays zero (it then crosses nothing). */
static void unit3(const double a[3], double out[3])
{
  double l = len3(a);
  for (int i = 0; i < 3; i++) out[i] = l > 0.0 ? a[i] / l : 0.0;
}

static void point_xyz(const glyph_point *p, double out[3])
{
  out[0] = p->x;
  out[1] = p->y;
  out[2] = p->z;
}

/* Points that agree within tol in each coordinate. */
static int points_agree(const glyph_point *a, const glyph_point *b, double tol)
{
  return MY_equal_in_tol(a->x, b->x, tol) && MY_equal_in_tol(a->y, b->y, tol) &&
         MY_equal_in_tol(a->z, b->z, tol);
}

static int xyz_agree(const double a[3], const double b[3], double tol)
{
  return MY_equal_in_tol(a[0], b[0], tol) && MY_equal_in_tol(a[1], b[1], tol) &&
         MY_equal_in_tol(a[2], b[2], tol);
}

/* ---- freeing --------------------------------------------------------------- */

static void free_points(glyph_point *p)
{
  while (p) {
    glyph_point *next = p->next;
    free(p);
    p = next;
  }
}

static void free_contours(glyph_contour *c)
{
  while (c) {
    glyph_contour *next = c->next;
    free_points(c->points);
    free(c);
    c = next;
  }
}

void MY_glyph_words_free(glyph_outline_list **glyphs)
{
  if (!glyphs) return;
  glyph_outline_list *g = *glyphs;
  while (g) {
    glyph_outline_list *next = g->next;
    free_contours(g->contours);
    free(g);
    g = next;
  }
  *glyphs = NULL;
}

void MY_glyph_list_append(glyph_contour_ref **head, glyph_contour_ref *node)
{
  if (!head || !node) return;
  node->next = NULL;
  glyph_contour_ref **tail = head;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
}

void MY_glyph_list_free(glyph_contour_ref **head)
{
  if (!head) return;
  glyph_contour_ref *r = *head;
  while (r) {
    glyph_contour_ref *next = r->next;
    free(r);
    r = next;
  }
  *head = NULL;
}

/* ---- building the glyphs of a text ---------------------------------------- */

/* One character of the text starting at text[*at]: its bytes with a
   terminator in ch, *at moved past it. A lead byte that ends the text has
   no second byte: 0, and the walk stops there. */
static int next_character(const char *text, size_t length, size_t *at, char ch[3])
{
  unsigned char b = (unsigned char)text[*at];
  if (b > 0 && b < 128) {
    ch[0] = (char)b;
    ch[1] = '\0';
    *at += 1;
    return 1;
  }
  if (*at + 1 >= length) return 0;
  ch[0] = text[*at];
  ch[1] = text[*at + 1];
  ch[2] = '\0';
  *at += 2;
  return 1;
}

/* The contours of the provider's records; a record with the contour flag
   starts a new contour (records before the first such record form a
   contour of their own). 0 after the message when memory runs out. */
static int contours_of_records(const glyph_outline_point *records, int count, glyph_contour **out)
{
  glyph_contour *first = NULL, *current = NULL;
  glyph_point *last_point = NULL;
  *out = NULL;
  for (int i = 0; i < count; i++) {
    if (!current || records[i].flag == GLYPH_OUTLINE_NEW_CONTOUR) {
      glyph_contour *c = (glyph_contour *)calloc(1, sizeof *c);
      if (!c) {
        free_contours(first);
        MY_show_message("分配字体数据内存错误.");
        return 0;
      }
      if (current) current->next = c;
      else first = c;
      current = c;
      last_point = NULL;
    }
    glyph_point *p = (glyph_point *)calloc(1, sizeof *p);
    if (!p) {
      free_contours(first);
      MY_show_message("分配点数据内存错误.");
      return 0;
    }
    p->x = records[i].x;
    p->y = records[i].y;
    p->z = records[i].z;
    if (last_point) last_point->next = p;
    else current->points = p;
    last_point = p;
  }
  *out = first;
  return 1;
}

/* Removes every point that agrees with the kept point before it, then
   closes the contour on its first point. 0 after the message when the
   closing copy cannot be allocated. */
static int clean_contour(glyph_contour *c)
{
  glyph_point *kept = c->points;
  if (!kept) return 1;
  while (kept->next) {
    glyph_point *next = kept->next;
    if (points_agree(kept, next, POINT_TOL)) {
      kept->next = next->next;
      free(next);
    } else {
      kept = next;
    }
  }
  glyph_point *first = c->points;
  if (kept != first && points_agree(kept, first, POINT_TOL)) {
    kept->x = first->x;
    kept->y = first->y;
    kept->z = first->z;
    return 1;
  }
  glyph_point *copy = (glyph_point *)calloc(1, sizeof *copy);
  if (!copy) {
    MY_show_message("分配点数据内存错误.");
    return 0;
  }
  copy->x = first->x;
  copy->y = first->y;
  copy->z = first->z;
  kept->next = copy;
  return 1;
}

typedef struct glyph_box {
  double xmin, xmax, ymin, ymax;
} glyph_box;

static glyph_box box_of_contours(const glyph_contour *contours)
{
  glyph_box b = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
  for (const glyph_contour *c = contours; c; c = c->next) {
    for (const glyph_point *p = c->points; p; p = p->next) {
      if (p->x < b.xmin) b.xmin = p->x;
      if (p->x > b.xmax) b.xmax = p->x;
      if (p->y < b.ymin) b.ymin = p->y;
      if (p->y > b.ymax) b.ymax = p->y;
    }
  }
  return b;
}

/* The height on the glyph that goes onto the line's middle. */
static double vertical_reference(unsigned char first_byte, const glyph_box *b, double height)
{
  switch (first_byte) {
  case '\'':
  case '"':
    return b->ymax - MARK_OFFSET * height;
  case '.':
  case ',':
  case ':':
  case ';':
  case '_':
    return b->ymin + MARK_OFFSET * height;
  default:
    return (b->ymin + b->ymax) / 2.0;
  }
}

static void shift_contours(glyph_contour *contours, double dx, double dy, double dz)
{
  for (glyph_contour *c = contours; c; c = c->next) {
    for (glyph_point *p = c->points; p; p = p->next) {
      p->x += dx;
      p->y += dy;
      p->z += dz;
    }
  }
}

/* The contours of one character from the provider, cleaned and closed.
   1 with *contours NULL when the provider cannot deliver the character;
   0 after a message when memory runs out. */
static int glyph_contours_of(const char *ch, const char *font_name, double height, double width_ratio,
                             glyph_outline_point *records, glyph_contour **contours)
{
  int count = 0;
  *contours = NULL;
  if (!glyph_source(ch, font_name, height, width_ratio, records, &count) || count <= 0) return 1;
  if (count > GLYPH_POINT_RECORDS_MAX) count = GLYPH_POINT_RECORDS_MAX;
  if (!contours_of_records(records, count, contours)) return 0;
  for (glyph_contour *c = *contours; c; c = c->next) {
    if (!clean_contour(c)) {
      free_contours(*contours);
      *contours = NULL;
      return 0;
    }
  }
  return 1;
}

int MY_build_glyph_contours(const char *text, const char *font_name, double height, double width_ratio,
                            double gap_factor, glyph_outline_list **glyphs, double centre[3], double *width)
{
  *glyphs = NULL;
  centre[0] = centre[1] = centre[2] = 0.0;
  *width = 0.0;
  if (!text) return 1;

  glyph_outline_point *records =
      (glyph_outline_point *)calloc(GLYPH_POINT_RECORDS_MAX, sizeof(glyph_outline_point));
  if (!records) {
    MY_show_message("分配点数据内存错误.");
    return 0;
  }

  const double gap = gap_factor * width_ratio * height;
  glyph_outline_list *tail = NULL;
  double pen = 0.0, previous_width = 0.0, left = 0.0;
  int laid_out = 0, have_left = 0;
  size_t length = strlen(text), at = 0;
  char ch[3];

  while (at < length && next_character(text, length, &at, ch)) {
    int is_space = ch[0] == ' ' && ch[1] == '\0';
    glyph_contour *contours = NULL;
    glyph_box box;
    double z0 = 0.0;
    if (is_space) {
      box.xmin = -SPACE_HALF_WIDTH * width_ratio * height;
      box.xmax = SPACE_HALF_WIDTH * width_ratio * height;
      box.ymin = -0.5 * height;
      box.ymax = 0.5 * height;
    } else {
      if (!glyph_contours_of(ch, font_name, height, width_ratio, records, &contours)) {
        free(records);
        MY_glyph_words_free(glyphs);
        return 0;
      }
      if (!contours) continue; /* not delivered: no glyph, no advance */
      box = box_of_contours(contours);
      z0 = contours->points->z;
    }

    double char_width = box.xmax - box.xmin;
    if (laid_out > 0) pen += (previous_width + char_width) / 2.0 + gap;
    if (!have_left && char_width != 0.0) {
      left = -char_width / 2.0;
      have_left = 1;
    }

    if (!is_space) {
      double e = vertical_reference((unsigned char)ch[0], &box, height);
      shift_contours(contours, pen - (box.xmin + box.xmax) / 2.0, -e, -z0);
      glyph_outline_list *g = (glyph_outline_list *)calloc(1, sizeof *g);
      if (!g) {
        free_contours(contours);
        free(records);
        MY_glyph_words_free(glyphs);
        MY_show_message("分配字数据的连表内存失败, 可能是内存不够的原因!");
        return 0;
      }
      g->contours = contours;
      if (tail) tail->next = g;
      else *glyphs = g;
      tail = g;
    }
    previous_width = char_width;
    laid_out++;
  }
  free(records);

  double right = laid_out > 0 ? pen + previous_width / 2.0 : 0.0;
  *width = right - left;
  centre[0] = (left + right) / 2.0;
  return 1;
}

/* ---- self-crossing repair ---------------------------------------------------- */

static int segments_cross(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
                          int ray, double point[3], double *x2_out)
{
  double e1[3], e2[3], d1[3], d2[3], c[3], w[3], wd2[3], wd1[3];
  sub3(p2, p1, e1);
  sub3(q2, q1, e2);
  unit3(e1, d1);
  unit3(e2, d2);
  MY_cross_product(d1, d2, c);
  double cc = dot3(c, c);
  if (MY_equal_in_tol(cc, 0.0, PARALLEL_LIMIT)) return 0;
  sub3(q1, p1, w);
  MY_cross_product(w, d2, wd2);
  MY_cross_product(w, d1, wd1);
  double s = dot3(wd2, c) / cc;
  double u = dot3(wd1, c) / cc;
  double x1[3], x2[3];
  for (int i = 0; i < 3; i++) {
    x1[i] = p1[i] + s * d1[i];
    x2[i] = q1[i] + u * d2[i];
  }
  if (!xyz_agree(x1, x2, CROSS_TOL)) return 0;
  if (!(s > 0.0)) return 0;
  if (!ray && s > len3(e1)) return 0;
  if (!(u > 0.0) || u > len3(e2)) return 0;
  for (int i = 0; i < 3; i++) point[i] = ray ? x2[i] : (x1[i] + x2[i]) / 2.0;
  if (x2_out) {
    for (int i = 0; i < 3; i++) x2_out[i] = x2[i];
  }
  return 1;
}

int MY_glyph_segments_cross(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
                            double point[3])
{
  return segments_cross(p1, p2, q1, q2, 0, point, NULL);
}

int MY_segment_pair_cross(const double p1[3], const double p2[3], const double q1[3], const double q2[3],
                          double point[3])
{
  return MY_glyph_segments_cross(p1, p2, q1, q2, point);
}

int MY_glyph_ray_cross(const double r[3], const double r_through[3], const double a[3], const double b[3],
                       double point[3], int *at_vertex)
{
  *at_vertex = 0;
  if (!segments_cross(r, r_through, a, b, 1, point, NULL)) return 0;
  *at_vertex = xyz_agree(point, a, POINT_TOL) || xyz_agree(point, b, POINT_TOL);
  return 1;
}

int MY_segment_cross_point(const double r[3], const double r_through[3], const double a[3], const double b[3],
                           double point[3], int *at_vertex)
{
  return MY_glyph_ray_cross(r, r_through, a, b, point, at_vertex);
}

int MY_glyph_list_prev(glyph_point *first, glyph_point *point, glyph_point **prev)
{
  *prev = NULL;
  for (glyph_point *p = first; p && p->next; p = p->next) {
    if (p->next == point) {
      *prev = p;
      return 1;
    }
  }
  return 0;
}

/* One crossing of the segment under test (start, end) with a segment of
   the same contour (crossed_start, crossed_end). */
typedef struct glyph_crossing {
  double point[3];
  glyph_point *crossed_start;
  glyph_point *crossed_end;
  glyph_point *test_start;
  glyph_point *test_end;
  struct glyph_crossing *next;
} glyph_crossing;

static void free_crossings(glyph_crossing *c)
{
  while (c) {
    glyph_crossing *next = c->next;
    free(c);
    c = next;
  }
}

/* Moves b1 towards `anchor` so that it ends short of the crossing. */
static void pull_back(glyph_point *b1, const glyph_point *anchor, const double crossing[3])
{
  double a[3], v[3], dir[3], toward[3];
  point_xyz(anchor, a);
  double r = MY_point_dist(a, crossing);
  double g = r > 0.1 ? r - 0.05 : r / 2.0;
  point_xyz(b1, v);
  sub3(v, a, toward);
  unit3(toward, dir);
  b1->x = a[0] + g * dir[0];
  b1->y = a[1] + g * dir[1];
  b1->z = a[2] + g * dir[2];
}

/* The crossings of segment (p, q) with the other segments of the contour
   that share neither point, in contour order. 0 after the message when
   memory runs out. */
static int crossings_of(glyph_point *first, glyph_point *p, glyph_point *q, glyph_crossing **out, int *count)
{
  glyph_crossing *head = NULL, *tail = NULL;
  double pp[3], qq[3];
  point_xyz(p, pp);
  point_xyz(q, qq);
  *count = 0;
  for (glyph_point *a = first; a && a->next; a = a->next) {
    glyph_point *b = a->next;
    if (a == p || a == q || b == p || b == q) continue;
    double aa[3], bb[3], x[3];
    point_xyz(a, aa);
    point_xyz(b, bb);
    if (!MY_glyph_segments_cross(pp, qq, aa, bb, x)) continue;
    glyph_crossing *c = (glyph_crossing *)calloc(1, sizeof *c);
    if (!c) {
      free_crossings(head);
      MY_show_message("分配相交线内存失败.");
      return 0;
    }
    memcpy(c->point, x, sizeof x);
    c->crossed_start = a;
    c->crossed_end = b;
    c->test_start = p;
    c->test_end = q;
    if (tail) tail->next = c;
    else head = c;
    tail = c;
    (*count)++;
  }
  *out = head;
  return 1;
}

/* Repairs one contour; 0 when the rest of the glyph is to be given up. */
static int untwist_contour(glyph_contour *contour)
{
  glyph_point *first = contour->points;
  for (glyph_point *p = first; p && p->next; p = p->next) {
    glyph_point *q = p->next;
    glyph_crossing *crossings = NULL;
    int count = 0;
    if (!crossings_of(first, p, q, &crossings, &count)) return 0;
    if (count == 2 && crossings->next->crossed_start == crossings->crossed_end) {
      glyph_point *b1 = crossings->crossed_end;
      glyph_point *b2 = crossings->next->crossed_end;
      glyph_point *b0 = NULL;
      if (!MY_glyph_list_prev(first, b1, &b0)) {
        free_crossings(crossings);
        MY_show_message("取出前一个数据错误!");
        return 1; /* the rest of this contour is left as it is */
      }
      double d[3] = {q->x - p->x, q->y - p->y, q->z - p->z};
      double leg0[3] = {b1->x - b0->x, b1->y - b0->y, b1->z - b0->z};
      double leg2[3] = {b2->x - b1->x, b2->y - b1->y, b2->z - b1->z};
      double a = MY_double_abs(dot3(leg0, d));
      double b = MY_double_abs(dot3(leg2, d));
      if (b <= a) pull_back(b1, b2, crossings->next->point);
      else pull_back(b1, b0, crossings->point);
    }
    free_crossings(crossings);
  }
  return 1;
}

void MY_glyph_loop_untwist(glyph_contour *contours)
{
  for (glyph_contour *c = contours; c; c = c->next) {
    if (!untwist_contour(c)) return;
  }
}

void MY_glyph_insert_crossings(glyph_contour *contours)
{
  MY_glyph_loop_untwist(contours);
}

void MY_glyph_loops_orient(glyph_outline_list *glyphs)
{
  for (glyph_outline_list *g = glyphs; g; g = g->next) MY_glyph_loop_untwist(g->contours);
}

/* ---- placing the points in the model ---------------------------------------- */

void MY_glyph_points_to_csys(glyph_outline_list *glyphs, const double centre[3], const double frame[9],
                             const double origin[3])
{
  for (glyph_outline_list *g = glyphs; g; g = g->next) {
    for (glyph_contour *c = g->contours; c; c = c->next) {
      for (glyph_point *p = c->points; p; p = p->next) {
        double d[3] = {p->x - centre[0], p->y - centre[1], p->z - centre[2]};
        p->x = origin[0] + d[0] * frame[0] + d[1] * frame[3] + d[2] * frame[6];
        p->y = origin[1] + d[0] * frame[1] + d[1] * frame[4] + d[2] * frame[7];
        p->z = origin[2] + d[0] * frame[2] + d[1] * frame[5] + d[2] * frame[8];
      }
    }
  }
}

void MY_glyph_points_rotate(glyph_outline_list *glyphs, const double origin[3], const double axis[3],
                            double angle)
{
  double matrix[16];
  double o[3] = {origin[0], origin[1], origin[2]};
  double v[3] = {axis[0], axis[1], axis[2]};
  if (UF_MTX4_rotation(o, v, angle, matrix) != 0) return; /* no axis: nothing to turn about */
  for (glyph_outline_list *g = glyphs; g; g = g->next) {
    for (glyph_contour *c = g->contours; c; c = c->next) {
      for (glyph_point *p = c->points; p; p = p->next) {
        double in[3] = {p->x, p->y, p->z}, out[3];
        UF_MTX4_vec3_multiply(in, matrix, out);
        p->x = out[0];
        p->y = out[1];
        p->z = out[2];
      }
    }
  }
}

void MY_glyph_outline_lines(glyph_outline_list *glyphs, int colour, uf_list_p_t line_list)
{
  for (glyph_outline_list *g = glyphs; g; g = g->next) {
    for (glyph_contour *c = g->contours; c; c = c->next) {
      for (glyph_point *p = c->points; p && p->next; p = p->next) {
        UF_CURVE_line_t line_coord;
        tag_t line_tag = NULL_TAG;
        point_xyz(p, line_coord.start_point);
        point_xyz(p->next, line_coord.end_point);
        UF_CALL(UF_CURVE_create_line( &line_coord, &line_tag ));
        UF_OBJ_set_color(line_tag, colour);
        UF_CALL(UF_MODL_put_list_item( line_list, line_tag));
      }
    }
  }
}
