/* Virtual tool paths: short point lists shaped like the path a milling
   operation of each kind takes over a simple stand-in geometry (a block, a
   square, a wall, a rectangle), timed with the feeds of a machining-time
   tool. No host tool path is made; a path is built, timed and freed in one
   call. Lengths mm, feeds mm/min, times minutes. */
#define UF_CALL_SOURCE "virtual_tool_path"
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "geomlib.h"
#include "machprice.h"
#include "my_func.h"
#include "planlib.h"
#include "uf_ui.h"

/* The height of non-cutting moves above the first cutting level. */
#define SAFE_HEIGHT 25.0
/* Moves this short or shorter take no time. */
#define ZERO_MOVE 0.01

static const double kDegPerRad = 57.29577951308235;

static int rounded_count(double v) { return (int)(v + 0.5); }

/* A path under construction: its first and last point. */
typedef struct path_builder {
  path_point *first, *last;
  int failed;
} path_builder;

static void add_point(path_builder *b, double feed, double x, double y, double z) {
  if (b->failed) return;
  path_point *p = (path_point *)malloc(sizeof *p);
  if (!p) {
    b->failed = 1;
    return;
  }
  p->feed = feed;
  p->pt[0] = x, p->pt[1] = y, p->pt[2] = z;
  p->next = NULL;
  if (b->last)
    b->last->next = p;
  else
    b->first = p;
  b->last = p;
}

static void free_path(path_point *p) {
  while (p) {
    path_point *next = p->next;
    free(p);
    p = next;
  }
}

/* The rows of a zigzag over length x width at height z, from (0, 0, z). */
static void add_zigzag_rows(path_builder *b, double length, double width, int rows, double z, double feed) {
  if (rows <= 0) return;
  const double step = width / rows;
  for (int j = 0; j < rows; ++j) {
    const double x = j % 2 == 0 ? length : 0;
    add_point(b, feed, x, j * step, z);
    if (j + 1 < rows) add_point(b, feed, x, (j + 1) * step, z);
  }
}

/* A retract from the last point straight up to the safe height. */
static void add_retract(path_builder *b, double feed) {
  if (b->failed || !b->last) return;
  add_point(b, feed, b->last->pt[0], b->last->pt[1], SAFE_HEIGHT);
}

/* Times the built path and frees it; 0 after the message when a point could
   not be had. */
static int finish_path(path_builder *b, int accel, double accel_len, double *minutes) {
  *minutes = 0;
  if (b->failed) {
    free_path(b->first);
    uc1601("分配点数据内存失败, 可能是内存不够的原因!", 1);
    return 0;
  }
  calc_virtual_path_time(b->first, accel, accel_len, minutes);
  free_path(b->first);
  return 1;
}

static double move_length(const path_point *p, const path_point *q) {
  const double d[3] = {q->pt[0] - p->pt[0], q->pt[1] - p->pt[1], q->pt[2] - p->pt[2]};
  return sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

/* The corner factor at q between the way back to p and on to r: the angle
   over 180, a straight run 1; an angle below half a degree counts straight. */
static double corner_factor(const path_point *p, const path_point *q, const path_point *r) {
  double u[3], v[3];
  for (int i = 0; i < 3; ++i) u[i] = p->pt[i] - q->pt[i], v[i] = r->pt[i] - q->pt[i];
  const double lu = sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const double lv = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  double cosine = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv);
  if (cosine > 1) cosine = 1;
  if (cosine < -1) cosine = -1;
  double theta = acos(cosine) * kDegPerRad;
  if (theta < 0.5) theta = 180;
  return theta / 180;
}

int calc_virtual_path_time(const path_point *first, int accel, double accel_len, double *minutes) {
  double total = 0, previous_corner = -1;
  for (const path_point *p = first; p && p->next; p = p->next) {
    const path_point *q = p->next;
    const double length = move_length(p, q);
    if (length <= ZERO_MOVE) continue;
    const double feed = q->feed;
    const path_point *r = q->next;
    if (!accel || !r || move_length(q, r) <= ZERO_MOVE) {
      total += length / feed;
      continue;
    }
    const double d = corner_factor(p, q, r);
    const double c = previous_corner < 0 ? d : previous_corner;
    if (length > 2 * accel_len)
      total += (length - 2 * accel_len) / feed + accel_len / (feed * c) + accel_len / (feed * d);
    else
      total += (length / 2) / (feed * c) + (length / 2) / (feed * d);
    previous_corner = d;
  }
  *minutes = total;
  return 1;
}

int calc_block_rough_time(double a, double b, double volume, const mach_time_tool *tool, int accel, double accel_len,
                          double *minutes) {
  int levels = rounded_count(volume / (a * b * tool->per_cut_depth));
  if (levels <= 0) levels = 1;
  const int rows = rounded_count(b / (0.45 * tool->tool_dia));
  path_builder path = {NULL, NULL, 0};
  add_point(&path, tool->fast_feed, a / 2, b / 2, SAFE_HEIGHT);
  for (int k = 0; k < levels; ++k) {
    const double z = -k * tool->per_cut_depth;
    add_point(&path, tool->fast_feed, 0, 0, SAFE_HEIGHT);
    add_point(&path, tool->fast_feed, 0, 0, z);
    add_zigzag_rows(&path, a, b, rows, z, tool->cut_feed);
    add_retract(&path, tool->fast_feed);
  }
  return finish_path(&path, accel, accel_len, minutes);
}

/* A square of side `side` cut in `rows` zigzag rows at height 0, entered
   and left at the safe height. */
static int square_zigzag_time(double side, int rows, const mach_time_tool *tool, int accel, double accel_len,
                              double *minutes) {
  path_builder path = {NULL, NULL, 0};
  add_point(&path, tool->fast_feed, side / 2, side / 2, SAFE_HEIGHT);
  add_point(&path, tool->fast_feed, 0, 0, SAFE_HEIGHT);
  add_point(&path, tool->fast_feed, 0, 0, 0);
  add_zigzag_rows(&path, side, side, rows, 0, tool->cut_feed);
  add_retract(&path, tool->fast_feed);
  return finish_path(&path, accel, accel_len, minutes);
}

/* The face's area, else the area of its box across the direction, else 0. */
static double face_area_or_box(tag_t face, int dir) {
  double area = 0;
  if (ask_face_sheet_area(face, &area)) return area;
  double mn[3], mx[3];
  if (!MY_face_box(face, mn, mx)) return 0;
  const double dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
  switch (dir) {
    case 2: case -2: return dx * dz;
    case 3: case -3: return dy * dz;
    default: return dx * dy;
  }
}

int ask_face_sheet_area(tag_t face, double *area) { return ask_face_area(face, area); }

int calc_flat_faces_time(int dir, const tag_t *faces, int count, const mach_time_tool *tool, int accel,
                         double accel_len, double *minutes) {
  *minutes = 0;
  for (int i = 0; i < count; ++i) {
    const double side = sqrt(face_area_or_box(faces[i], dir)) + tool->tool_dia;
    double t = 0;
    if (!square_zigzag_time(side, rounded_count(side / (0.5 * tool->tool_dia)), tool, accel, accel_len, &t)) return 0;
    *minutes += t;
  }
  return 1;
}

int calc_faces_area_time(const elec_cam_data *rec, const tag_t *faces, int count, const mach_time_tool *tool,
                         int accel, double accel_len, double *minutes) {
  double area = 0;
  for (int i = 0; i < count; ++i) area += face_area_or_box(faces[i], rec->elec_data.elec_dir);
  const double side = sqrt(area);
  return square_zigzag_time(side, rounded_count(side / tool->step_dis), tool, accel, accel_len, minutes);
}

int calc_square_zigzag_time(double area, const mach_time_tool *tool, int accel, double accel_len, double *minutes) {
  const double side = sqrt(area > 0 ? area : 0);
  return square_zigzag_time(side, rounded_count(side / (0.5 * tool->tool_dia)), tool, accel, accel_len, minutes);
}

int calc_wall_profile_time(double a, double h, const mach_time_tool *tool, int accel, double accel_len,
                           double *minutes) {
  int levels = rounded_count(h / tool->per_cut_depth);
  if (levels <= 0) levels = 1;
  const double d = tool->tool_dia;
  path_builder path = {NULL, NULL, 0};
  add_point(&path, tool->fast_feed, a / 2, 0, SAFE_HEIGHT);
  for (int k = 0; k < levels; ++k) {
    const double z = -k * tool->per_cut_depth;
    add_point(&path, tool->fast_feed, 0, 0, SAFE_HEIGHT);
    add_point(&path, tool->fast_feed, 0, 0, z);
    add_point(&path, tool->cut_feed, 0, -d, z);
    add_point(&path, tool->cut_feed, a, -d, z);
    add_point(&path, tool->cut_feed, a, 0, z);
    add_point(&path, tool->fast_feed, a, 0, SAFE_HEIGHT);
  }
  return finish_path(&path, accel, accel_len, minutes);
}

int calc_rect_contour_time(double a, double b, const mach_time_tool *tool, int accel, double accel_len,
                           double *minutes) {
  const double w = a + tool->tool_dia, h = b + tool->tool_dia, e = tool->tool_dia / 2;
  path_builder path = {NULL, NULL, 0};
  const double fast = tool->fast_feed, cut = tool->cut_feed;
  add_point(&path, fast, w / 2, h / 2, SAFE_HEIGHT);
  add_point(&path, fast, 0, -e, SAFE_HEIGHT);
  add_point(&path, fast, 0, -e, 0);
  add_point(&path, cut, 0, 0, 0);
  add_point(&path, cut, 0, h, 0);
  add_point(&path, cut, w, h, 0);
  add_point(&path, cut, w, 0, 0);
  add_point(&path, cut, 0, 0, 0);
  add_point(&path, cut, 0, -e, 0);
  add_point(&path, fast, 0, -e, SAFE_HEIGHT);
  return finish_path(&path, accel, accel_len, minutes);
}
