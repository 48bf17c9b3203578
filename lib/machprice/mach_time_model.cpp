/* The machining-time model: the steps of a typical electrode programme
   (block roughing, smaller roughing tools for island gaps and corners, flat
   and contour finishing, slope finishing with ball tools, corner finishing,
   area finishing), each with a tool chosen from the machining-time library
   by the electrode's geometry and timed on a virtual path. */
#define UF_CALL_SOURCE "cnc_hours_quote"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "call_report.h"
#include "geomlib.h"
#include "machprice.h"
#include "my_func.h"
#include "plan_lists.h"
#include "uf.h"
#include "uf_ui.h"

// Size of the three work arrays in plan_mach_time_tools; distinct values past this number are
// dropped.
#define DISTINCT_MAX 500

static void show(const char *text) { uc1601(text, 1); }

// The format must hold exactly one floating-point conversion, since dia is the one argument
// passed.
static void show_dia(const char *format, double dia) {
  char message[160];
  snprintf(message, sizeof message, format, dia);
  show(message);
}

// A value within 0.02 of one already kept is dropped, so the first one met stands for its group:
// 3.00, 3.015, 3.03 keeps 3.00 and 3.03. The caller's out array needs room for max values. Sorting
// comes last because the comparison works on the order of arrival.
int distinct_sorted_values(const double *values, int count, double *out, int max) {
  int n = 0;
  for (int i = 0; i < count && n < max; ++i) {
    bool near = false;
    for (int j = 0; j < n && !near; ++j) near = fabs(out[j] - values[i]) <= 0.02;
    if (!near) out[n++] = values[i];
  }
  std::sort(out, out + n);
  return n;
}

static double smallest(const double *values, int count) {
  double m = 0;
  for (int i = 0; i < count; ++i)
    if (i == 0 || values[i] < m) m = values[i];
  return m;
}

/* The second roughing diameter for a gap list with smallest gap m. */
static double gap_tool(const double *distinct, int n, double m) {
  // From a smallest gap of 4 up, that gap alone decides. Below it, a single distinct gap takes 3,
  // 2 or nothing, while several take the largest step that any of them reaches: gaps 2.5 and 7
  // give 6, and the narrower gap is left to the third tool.
  if (m >= 6) return 6;
  if (m >= 4) return 4;
  if (n == 1) return m >= 3 ? 3 : m >= 2 ? 2 : 0;
  static const double steps[4] = {6, 4, 3, 2};
  for (double s : steps)
    for (int i = 0; i < n; ++i)
      if (distinct[i] >= s) return s;
  return 0;
}

// Picks the second and third roughing diameters and the slope ball for roughing diameter d. Zero
// in a field means no such tool, which the initial memset provides, so any early exit leaves a
// valid plan. The gap lists take precedence over the corner radii.
void plan_mach_time_tools(double d, const double *edm_gaps, int edm_count, const double *plane_gaps, int plane_count,
                          const double *radii, int radius_count, mach_time_plan *p) {
  memset(p, 0, sizeof *p);
  double a1[DISTINCT_MAX], a2[DISTINCT_MAX], a3[DISTINCT_MAX];
  const int n1 = distinct_sorted_values(edm_gaps, edm_count, a1, DISTINCT_MAX);
  const int n2 = distinct_sorted_values(plane_gaps, plane_count, a2, DISTINCT_MAX);
  const int n3 = distinct_sorted_values(radii, radius_count, a3, DISTINCT_MAX);
  p->radius_count = n3;
  for (int i = 0; i < n3; ++i) {
    // The bands are named by ball diameter and start 0.01 below its radius, so a radius measured
    // as 2.995 still counts for the 6. Radii under 0.99 fall in no band but are included in
    // radius_count.
    if (a3[i] >= 2.99) ++p->b6;
    else if (a3[i] >= 1.99) ++p->b4;
    else if (a3[i] >= 1.49) ++p->b3;
    else if (a3[i] >= 0.99) ++p->b2;
  }
  // The minimum comes from the raw list, not from the distinct one, where a slightly smaller value
  // may have been merged into an earlier one: 3.01 followed by 3.00 keeps only 3.01.
  const double m = n1 ? smallest(edm_gaps, edm_count) : 0, l = n2 ? smallest(plane_gaps, plane_count) : 0;
  p->smallest_a1 = m;
  p->smallest_a2 = l;
  // Gaps of d or more are open to the first roughing tool and call for no smaller one.
  if (n1 && m < d) {
    p->narrow = 1;
    p->s1 = gap_tool(a1, n1, m);
  }
  if (n2 && l < d) {
    p->narrow = 1;
    p->k = gap_tool(a2, n2, l);
  }
  // The smaller of the two minima, where 0 means the list was empty: 5 and 3 give 3, 5 and 0 give
  // 5, 0 and 3 give 3.
  p->smallest_gap = (m == 0 || (l > 0 && l < m)) ? l : m;
  if (p->s1 > 0)
    p->second = p->s1;
  else if (p->k > 0)
    p->second = p->k;
  else if (n3 == 0)
    p->second = 0;
  else
    p->second = p->b6 ? 6 : p->b4 ? 4 : p->b3 ? 3 : p->b2 ? 2 : 0;
  // Without a second tool, third and slope_ball stay 0; calc_elec_mach_time then takes the
  // finishing path that does not read them.
  if (p->second <= 0) return;
  const double s = p->second, g = p->smallest_gap;
  if (p->narrow && g < s) {
    // The largest step that fits the smallest gap: second 6 with a gap of 2.5 gives third 2. A gap
    // under 1.5 fits none and leaves third at 0.
    static const double steps[5] = {6, 4, 3, 2, 1.5};
    for (double q : steps)
      if (q <= g) {
        p->third = q;
        break;
      }
  } else if (n3) {
    // The extra 0.1 makes the third tool smaller than the second: with second 4 the 4 band is
    // passed over and a filled 3 band gives 3.
    if (p->b6 && s >= 6.1) p->third = 6;
    else if (p->b4 && s >= 4.1) p->third = 4;
    else if (p->b3 && s >= 3.1) p->third = 3;
    else if (p->b2 && s >= 2.1) p->third = 2;
  }
  // A second tool of 2 or 3 gets a slope ball of 6; 4 and 6 are used as they are.
  p->slope_ball = s < 4 ? 6 : s;
}

// a and b are diameters, the radii lie strictly between their halves: 4 and 2.9 select radii above
// 1.45 and below 2. Finding none is a success with a NULL list and count 0. Otherwise the caller
// owns the list and must release it with UF_free.
int collect_corner_faces_by_radius(const elec_cam_data *list, double a, double b, tag_t **faces, int *count) {
  *faces = NULL;
  *count = 0;
  std::vector<tag_t> found;
  for (const elec_cam_data *e = list; e; e = e->next)
    for (const area_record *area = e->pair_area_list; area; area = area->next)
      for (const face_record *f = area->area_faces; f; f = f->next) {
        const double r = f->radius;
        if (f->bulge == -1 && f->major_radius == 0 && r != 0 && r > b / 2 && r < a / 2) found.push_back(f->face_tag);
      }
  if (found.empty()) return 1;
  int error = 0;
  // Allocated through UF rather than new because the callers release it with UF_free.
  tag_t *out = (tag_t *)UF_allocate_memory((unsigned int)(found.size() * sizeof(tag_t)), &error);
  if (!out || error) {
    show("无法分配内存，可能是内存不够的原因!");
    return 0;
  }
  std::copy(found.begin(), found.end(), out);
  *faces = out;
  *count = (int)found.size();
  return 1;
}

// Opposite directions share the same extents. Any other direction returns 0 and leaves the outputs
// untouched, which lets callers repeat the call with direction 1 as a fallback.
int elec_extents_across(int dir, const double mn[3], const double mx[3], double *u, double *v, double *along) {
  const double dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
  switch (dir) {
    case 1: case -1: *u = dx, *v = dy, *along = dz; return 1;
    case 2: case -2: *u = dx, *v = dz, *along = dy; return 1;
    case 3: case -3: *u = dy, *v = dz, *along = dx; return 1;
    default: return 0;
  }
}

static int corner_profile_time(int dir, tag_t face, const mach_time_tool *tool, const mach_time_settings *s,
                               double *minutes) {
  *minutes = 0;
  double mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0}, u = 0, v = 0, h = 0;
  // This first call, on a zero box, only checks the direction, so that a bad one is reported
  // before the face is measured. There is no fallback to direction 1 here.
  if (!elec_extents_across(dir, mn, mx, &u, &v, &h)) {
    show("电极方向错误!");
    return 0;
  }
  if (!MY_face_box(face, mn, mx)) return 0;   // no corner time of nothing (reported)
  elec_extents_across(dir, mn, mx, &u, &v, &h);
  return calc_wall_profile_time(u > v ? u : v, h, tool, s->accel, s->accel_len, minutes);
}

static int side_walls_time(const elec_cam_data *rec, const face_angle_data *classes, const mach_time_tool *tool,
                           const mach_time_settings *s, double *minutes) {
  *minutes = 0;
  const tag_t edm = rec->elec_data.elec_edm_face;
  if (edm == NULL_TAG) return 1;
  for (int i = 0; i < classes->count[ANG_90_FACE]; ++i) {
    const tag_t face = classes->faces[ANG_90_FACE][i];
    const std::vector<tag_t> next = plan_adjac_faces(face);
    // Walls that touch elec_edm_face are left out of this step.
    if (std::find(next.begin(), next.end(), edm) != next.end()) continue;
    double mn[3], mx[3], u = 0, v = 0, h = 0, t = 0;
    // A wall left out (its box not read, reported) would price the
    // electrode short of it.
    if (!MY_face_box(face, mn, mx)) return 0;
    if (!elec_extents_across(rec->elec_data.elec_dir, mn, mx, &u, &v, &h)) elec_extents_across(1, mn, mx, &u, &v, &h);
    if (!calc_wall_profile_time(u > v ? u : v, 0, tool, s->accel, s->accel_len, &t)) return 0;
    *minutes += t;
  }
  return 1;
}

static int area_finish_time(double d, const elec_cam_data *rec, const mach_time_tool *tool,
                            const mach_time_settings *s, double *minutes) {
  *minutes = 0;
  double total = 0;
  int faces = 0;
  // A face counts with its area up to 0.3 d squared. For d = 10 the cap is 30: an area of 20
  // counts as 20, one of 50 as 30, and a face whose area cannot be read also as 30.
  const double cap = 0.3 * d * d;
  for (const area_record *a = rec->pair_area_list; a; a = a->next)
    for (int i = 0; i < a->ang_0_face_count; ++i) {
      double area = 0;
      ++faces;
      if (!ask_face_sheet_area(a->ang_0_face_p[i], &area) || area > d * d) area = cap;
      total += area < cap ? area : cap;
    }
  if (!faces) return 1;
  return calc_square_zigzag_time(total, tool, s->accel, s->accel_len, minutes);
}

/* The corner faces of radius between b / 2 and a / 2 each profiled with the
   tool, added to *t. */
static int corner_faces_time(const elec_cam_data *rec, double a, double b, const mach_time_tool *tool,
                             const mach_time_settings *s, double *t) {
  tag_t *faces = NULL;
  int count = 0;
  if (!collect_corner_faces_by_radius(rec, a, b, &faces, &count)) return 0;
  int ok = 1;
  // The loop stops at the first failure instead of returning, so the list is still released below.
  for (int i = 0; i < count && ok; ++i) {
    double m = 0;
    ok = corner_profile_time(rec->elec_data.elec_dir, faces[i], tool, s, &m);
    *t += m;
  }
  UF_free(faces);
  return ok;
}

/* The island-gap and corner roughing from diameter `from` down to the tool. */
static int gap_roughing_time(const elec_cam_data *rec, const mach_time_plan *p, double from,
                             const mach_time_tool *tool, const mach_time_settings *s, double *t) {
  const cam_elec_data *e = &rec->elec_data;
  double m = 0;
  // Here s1 and k only switch the steps on; the diameter comes from the tool passed in. With s1 =
  // 4 and k = 6 the plan's second is 4, and both kinds of face are timed with it. m is set anew by
  // each call, so it is added after each one.
  if (p->s1 > 0 && e->elec_edm_face != NULL_TAG) {
    if (!calc_island_gap_rough_time(e->elec_dir, e->elec_center, e->elec_edm_face, from, tool->tool_dia, tool,
                                    s->accel, s->accel_len, &m))
      return 0;
    *t += m;
  }
  if (p->k > 0)
    for (const face_loop_record *l = rec->plane_face_loops; l; l = l->next) {
      if (!calc_island_gap_rough_time(e->elec_dir, e->elec_center, l->loop_face, from, tool->tool_dia, tool,
                                      s->accel, s->accel_len, &m))
        return 0;
      *t += m;
    }
  // The lower bound 0 takes in every corner radius under half of the previous diameter, however
  // small.
  return corner_faces_time(rec, from, 0, tool, s, t);
}

// The negated comparisons refuse NaN as well as zero and negative values. The first setting that
// fails is shown and ends the check; the acceleration length matters only when acceleration is
// switched on.
static int check_settings(const mach_time_settings *s) {
  if (!(s->rough_dia > 0)) {
    show("“开粗刀具直径”必须大于0.0!");
    return 0;
  }
  if (!(s->corner_step > 0)) {
    show("“平底刀具清角步进距离”必须大于0.0!");
    return 0;
  }
  if (!(s->corner_feed > 0)) {
    show("“平底刀具清角切削速度”必须大于0.0!");
    return 0;
  }
  if (s->accel && !(s->accel_len > 0)) {
    show("当“使用加减速计算加工时间”打勾时, “加减速线长度”必须大于0，请重新输入!");
    return 0;
  }
  return 1;
}

/* The gap and radius statistics of the electrode, planned. */
static void plan_of(const elec_cam_data *rec, double d, mach_time_plan *p) {
  // A missing loop record leaves its vector empty, and a count of 0 reads as no gaps in the
  // planning.
  std::vector<double> g1, g2, radii;
  if (rec->edm_face_loops)
    g1.assign(rec->edm_face_loops->boss_gaps, rec->edm_face_loops->boss_gaps + rec->edm_face_loops->boss_count);
  if (rec->plane_face_loops)
    g2.assign(rec->plane_face_loops->boss_gaps,
              rec->plane_face_loops->boss_gaps + rec->plane_face_loops->boss_count);
  // A corner of radius d / 2 or more is already open to the roughing tool, so only smaller ones
  // ask for another: for d = 10 a radius of 4.5 counts and 5 does not.
  for (const area_record *a = rec->pair_area_list; a; a = a->next)
    for (const face_record *f = a->area_faces; f; f = f->next)
      if (f->bulge == -1 && f->major_radius == 0 && f->radius > 0 && f->radius < d / 2) radii.push_back(f->radius);
  plan_mach_time_tools(d, g1.data(), (int)g1.size(), g2.data(), (int)g2.size(), radii.data(), (int)radii.size(), p);
}

/* Block roughing across the burn direction: the electrode's two extents
   across it plus a tool diameter, its extent along it plus the top stock. */
static int block_roughing_time(const elec_cam_data *rec, const mach_time_tool *tool, const mach_time_settings *s,
                               double *t) {
  double volume = 0;
  if (!ask_body_volume(rec->elec_data.elec_tag, &volume)) {
    show("计算体积失败!");
    return 0;
  }
  double u = 0, v = 0, h = 0;
  const cam_elec_data *e = &rec->elec_data;
  if (!elec_extents_across(e->elec_dir, e->elec_box_min, e->elec_box_max, &u, &v, &h))
    elec_extents_across(1, e->elec_box_min, e->elec_box_max, &u, &v, &h);
  // An electrode 40 by 30 and 20 high, a tool of 10 and a top stock of 2 give a = 50, b = 40 and
  // 22 x 50 x 40 = 44000, from which the electrode's own volume is taken.
  const double a = u + tool->tool_dia, b = v + tool->tool_dia;
  return calc_block_rough_time(a, b, (h + s->top_stock) * a * b - volume, tool, s->accel, s->accel_len, t);
}

/* Flat, contour and wall finishing with the finishing tool F. */
static int finishing_time(const elec_cam_data *rec, const face_angle_data *c, const mach_time_tool *f,
                          const mach_time_settings *s, double *t) {
  const cam_elec_data *e = &rec->elec_data;
  double m = 0;
  if (c->count[ANG_0_FACE] > 0) {
    if (!calc_flat_faces_time(e->elec_dir, c->faces[ANG_0_FACE], c->count[ANG_0_FACE], f, s->accel, s->accel_len, &m))
      return 0;
    *t += m;
  }
  // Without this face finishing ends successfully with the flat faces alone; the contours and
  // walls below are not timed.
  if (e->elec_edm_face == NULL_TAG) return 1;
  if (!calc_flat_faces_time(e->elec_dir, &e->elec_edm_face, 1, f, s->accel, s->accel_len, &m)) return 0;
  *t += m;
  // Two different boxes are used: the contour around the elec_body extents is counted twice, the
  // one around the elec_box extents once.
  double u = 0, v = 0, h = 0;
  if (!elec_extents_across(e->elec_dir, e->elec_body_min, e->elec_body_max, &u, &v, &h))
    elec_extents_across(1, e->elec_body_min, e->elec_body_max, &u, &v, &h);
  if (!calc_rect_contour_time(u, v, f, s->accel, s->accel_len, &m)) return 0;
  *t += 2 * m;
  if (!elec_extents_across(e->elec_dir, e->elec_box_min, e->elec_box_max, &u, &v, &h))
    elec_extents_across(1, e->elec_box_min, e->elec_box_max, &u, &v, &h);
  if (!calc_rect_contour_time(u, v, f, s->accel, s->accel_len, &m)) return 0;
  *t += m;
  if (c->count[ANG_90_FACE] > 0) {
    if (!side_walls_time(rec, c, f, s, &m)) return 0;
    *t += m;
  }
  return 1;
}

// With middle_pass set the same faces are counted twice, so 12 minutes become 24.
static int slope_finishing_time(const elec_cam_data *rec, const face_angle_data *c, const mach_time_tool *ball,
                                const mach_time_settings *s, double *t) {
  double b = 0;
  if (!calc_faces_area_time(rec, c->faces[ANG_0_90_FACE], c->count[ANG_0_90_FACE], ball, s->accel, s->accel_len, &b))
    return 0;
  *t += s->middle_pass ? 2 * b : b;
  return 1;
}

// dia selects the finishing tool, while d is the roughing diameter that sets the area cap in
// area_finish_time.
static int area_finishing_with(const elec_cam_data *rec, const mach_time_tool *tools, double dia, double d,
                               const mach_time_settings *s, double *t) {
  const mach_time_tool *f = find_mach_time_tool(tools, dia, MACH_TOOL_FINISH);
  if (!f) {
    show_dia("没有找到直径为 %.2f 的精加工刀具!", dia);
    return 0;
  }
  double m = 0;
  if (!area_finish_time(d, rec, f, s, &m)) return 0;
  *t += m;
  return 1;
}

/* Steps 9 and 10 of the plan: slope, corner and area finishing. */
static int finishing_without_second(const elec_cam_data *rec, const face_angle_data *c, const mach_time_tool *tools,
                                    const mach_time_settings *s, int has_areas, double *t) {
  // The order is the preference: 6 first, then 8, 4 and 3, and the first one found in the library
  // is used.
  static const double balls[4] = {6, 8, 4, 3};
  const mach_time_tool *ball = NULL;
  for (double dia : balls)
    if ((ball = find_mach_time_tool(tools, dia, MACH_TOOL_BALL)) != NULL) break;
  if (!ball) {
    // The message names 3, the last diameter tried, although all four were looked for.
    show_dia("没有找到直径为 %.2f 的精加工球刀刀具!", 3);
    return 0;
  }
  if (!slope_finishing_time(rec, c, ball, s, t)) return 0;
  return !has_areas || area_finishing_with(rec, tools, 6, s->rough_dia, s, t);
}

static int finishing_with_second(const elec_cam_data *rec, const face_angle_data *c, const mach_time_tool *tools,
                                 const mach_time_settings *s, const mach_time_plan *p, int has_areas, double *t) {
  // The third tool clears what the second could not enter. With diameters 10, 6 and 3 the second
  // covers gaps between 6.4 and 10.4 and the third those between 3.4 and 6.4, so no point pair
  // falls in both.
  if (p->third > 0 && p->third < p->second) {
    const mach_time_tool *s3 = find_mach_time_tool(tools, p->third, MACH_TOOL_ROUGH);
    if (!s3) {
      show_dia("没有找到直径为 %.2f 的二粗刀具!", p->third);
      return 0;
    }
    if (!gap_roughing_time(rec, p, p->second, s3, s, t)) return 0;
  }
  const double tb = p->slope_ball;
  const mach_time_tool *ball = find_mach_time_tool(tools, tb, MACH_TOOL_BALL);
  if (!ball) {
    show_dia("没有找到直径为 %.2f 的精加工球刀刀具!", tb);
    return 0;
  }
  if (!slope_finishing_time(rec, c, ball, s, t)) return 0;
  /* ball | band count | condition | corner faces a, b */
  const struct { double dia; int band; double a, b; } corners[4] = {
      {6, p->b6, tb, 5.9}, {4, p->b4, 6, 3.9}, {3, p->b3, 4, 2.9}, {2, p->b2, 3, 0}};
  for (const auto &row : corners) {
    // A corner ball is worth a pass only if its radius band is filled and it is smaller than the
    // slope ball that has already run.
    if (!(row.band > 0 && tb > row.dia)) continue;
    const mach_time_tool *b = find_mach_time_tool(tools, row.dia, MACH_TOOL_BALL);
    if (!b) {
      show_dia("没有找到直径为 %.2f 的精加工球刀刀具!", row.dia);
      // A missing corner ball is shown and its row skipped, whereas a missing slope ball above
      // ends the calculation.
      continue;
    }
    tag_t *faces = NULL;
    int count = 0;
    if (!collect_corner_faces_by_radius(rec, row.a, row.b, &faces, &count)) return 0;
    double m = 0;
    int ok = count == 0 || calc_faces_area_time(rec, faces, count, b, s->accel, s->accel_len, &m);
    // Released before the result is tested, so a failed timing does not leak the list.
    UF_free(faces);
    if (!ok) return 0;
    *t += m;
  }
  return !has_areas || area_finishing_with(rec, tools, p->second, s->rough_dia, s, t);
}

// Adds the steps up in a local total and writes minutes only at the end, so a failure at any step
// leaves it at 0. The plan is made after the passes of the first roughing tool and decides whether
// a second tool runs and which finishing path follows.
int calc_elec_mach_time(const mach_time_settings *s, const elec_cam_data *rec, const face_angle_data *c,
                        const mach_time_tool *tools, double *minutes) {
  *minutes = 0;
  if (!check_settings(s)) return 0;
  const double d = s->rough_dia;
  const mach_time_tool *rough = find_mach_time_tool(tools, d, MACH_TOOL_ROUGH);
  if (!rough) {
    show("没有找到开粗刀具!");
    return 0;
  }
  double t = 0, m = 0;
  const cam_elec_data *e = &rec->elec_data;
  if (!block_roughing_time(rec, rough, s, &t)) return 0;
  if (c->count[ANG_0_FACE] > 0) {
    if (!calc_flat_faces_time(e->elec_dir, c->faces[ANG_0_FACE], c->count[ANG_0_FACE], rough, s->accel,
                              s->accel_len, &m))
      return 0;
    t += m;
  }
  // The optional extra pass still uses the roughing tool, over the faces of the 0 to 60 class.
  if (s->fix_pass) {
    if (!calc_faces_area_time(rec, c->faces[ANG_0_60_FACE], c->count[ANG_0_60_FACE], rough, s->accel, s->accel_len,
                              &m))
      return 0;
    t += m;
  }
  mach_time_plan plan;
  plan_of(rec, d, &plan);
  if (plan.second > 0) {
    const mach_time_tool *s2 = find_mach_time_tool(tools, plan.second, MACH_TOOL_ROUGH);
    if (!s2) {
      show_dia("没有找到直径为 %.2f 的二粗刀具!", plan.second);
      return 0;
    }
    if (!gap_roughing_time(rec, &plan, d, s2, s, &t)) return 0;
  }
  // The finishing tool must have the same diameter as the roughing tool; another size in the
  // library is not tried.
  const mach_time_tool *f = find_mach_time_tool(tools, d, MACH_TOOL_FINISH);
  if (!f) {
    show_dia("没有找到直径为 %.2f 的精光刀具!", d);
    return 0;
  }
  if (!finishing_time(rec, c, f, s, &t)) return 0;
  const int has_areas = rec->pair_area_list && rec->pair_area_list->ang_0_face_count > 0;
  int ok = plan.second > 0 ? finishing_with_second(rec, c, tools, s, &plan, has_areas, &t)
                           : finishing_without_second(rec, c, tools, s, has_areas, &t);
  if (!ok) return 0;
  // The total is in minutes and the limit in hours: with minimum_hours = 0.5, a total of 22 is
  // raised to 30.
  if (s->limit_minimum && t < s->minimum_hours * 60) t = s->minimum_hours * 60;
  *minutes = t;
  return 1;
}
