/* Puts a centre mark (a point) on the axis of every hole among the picked
   faces. Cylindrical holes are sorted by diameter into six groups, each
   with its own layer and colour; conical holes get marks of their own
   layer and colour at the centre of their section. The mark sits at the far or near side of
   the part or of the hole along a viewing direction, optionally lowered by
   the radius and shifted. Options recolour the hole faces, keep only
   through holes and add a display cylinder per hole.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\bore_axis_marks.dat. */
#define UF_CALL_SOURCE "bore_axis_marks"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "annotate.h"
#include "bore_axis_marks_dlg_items.h"
#include "clamptools.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\bore_axis_marks.dat"

// The stored record, the GROUP_ROWS lines, kGroupItems and the table in hole_defaults are all laid
// out for six groups. Another number changes the record's size, which the assertion below the
// record stops at compile time.
#define HOLE_GROUPS 6
/* Candidates of one run, faces of one hole, bodies of one box. */
#define HOLE_MAX_CANDIDATES 1000
// Both collectors stop at this many faces. cut_section and found_hole rely on that, because they
// copy the faces into arrays of this size without checking the count again.
#define HOLE_MAX_FACES 50
// bodies_of stops adding at this number, which keeps its result inside the callers' arrays and
// inside the cache of the same size.
#define HOLE_MAX_BODIES 100
/* Same diameter, same axis place, same point. */
#define HOLE_TOL 0.02
/* The largest angle between a hole's axis and the direction, degrees. */
#define HOLE_MAX_TILT 0.05

/* The remembered dialog values, as stored: 232 bytes. */
typedef struct hole_mark_state {
  int group_sel[HOLE_GROUPS];     /* 1_SEL .. 6_SEL */
  int group_layer[HOLE_GROUPS];   /* 1_LAYER .. 6_LAYER */
  int group_color[HOLE_GROUPS];   /* 1_COLOR .. 6_COLOR */
  // Both ends belong to the range. Ranges may overlap; group_of then gives the diameter to the
  // lowest selected group.
  double group_diam[HOLE_GROUPS][2]; /* n_DIAM_FROM, n_DIAM_TO */
  // Index into kViews, not looked at while use_work_wcs_view is on.
  int view;                       /* VIEW */
  int use_work_wcs_view;          /* USE_WORK_WCS_VIEW */
  // 0 far side of the bodies, 1 their near side, 2 far side of the hole, 3 its near side. Far
  // means the larger coordinate along the run's direction.
  int point_site;                 /* POINT_SITE */
  // Non-zero takes half the hole's diameter off the mark's level, against the direction.
  int point_site_down_radius;     /* POINT_SITE_DOWN_RADIUS */
  // A menu choice, not a host width code; set_mark_width turns it into one.
  int point_line_width;           /* POINT_LINE_WIDTH */
  int change_hole_color;          /* CHANGE_HOLE_COLOR */
  // Holds for the cylindrical holes; the conical marking does not test for it.
  int only_through_hole;          /* ONLY_THROUGH_HOLE_CREATE_POINT */
  int create_hole_cyl;            /* CREATE_HOLE_CYL */
  // Non-zero marks after each pick and asks for the next one at once. Zero just keeps the picked
  // faces until Apply or OK.
  int allow_continue_sel_face;    /* ALLOW_CONTINUE_SEL_FACE */
  // Fills the four bytes before the next double, so that z_axis_tran_dist lies at offset 208.
  int reserved;
  // Added to the mark's level, so a positive value moves the mark along the direction and a
  // negative one back.
  double z_axis_tran_dist;        /* Z_AXIS_TRAN_DIST */
  // The largest difference allowed between the surface radius at the first section curve's middle
  // and at the middles of the others.
  double cone_hole_r_tol;         /* CONE_HOLE_R_TOL */
  // A value outside 1 to 256, such as the default 0, leaves the mark on the layer it was created
  // on.
  int cone_point_layer;           /* CONE_POINT_LAYER */
  int cone_point_color;           /* CONE_POINT_COLOR */
} hole_mark_state;
// The offsets add up as 18 ints (72 bytes), 12 doubles (96, so view is at 168), ten ints (208),
// two doubles and two ints (232). A member added or moved would make stored values read back into
// the wrong places.
static_assert(offsetof(hole_mark_state, group_diam) == 72 && offsetof(hole_mark_state, view) == 168 &&
                  offsetof(hole_mark_state, z_axis_tran_dist) == 208 &&
                  offsetof(hole_mark_state, cone_point_color) == 228 && sizeof(hole_mark_state) == 232,
              "232-byte record");

// The five rows of one group. The number is pasted into the item names, so it has to be a literal
// digit, while n - 1 is the array index. Group 3, for instance, uses the 3_ items, index 2 and
// fallback layer 103; group 5 is the one that falls back to unselected.
#define GROUP_ROWS(n)                                                                                          \
  MY_TOGGLE_FIELD(BORE_AXIS_MARKS_##n##_SEL, hole_mark_state, group_sel[n - 1], n == 5 ? 0 : 1, 0),            \
      MY_INT_FIELD(BORE_AXIS_MARKS_##n##_LAYER, hole_mark_state, group_layer[n - 1], -100000, 100000, 100 + n, 0), \
      MY_INT_FIELD(BORE_AXIS_MARKS_##n##_COLOR, hole_mark_state, group_color[n - 1], 1, 216, 1, 0),             \
      MY_REAL_FIELD(BORE_AXIS_MARKS_##n##_DIAM_FROM, hole_mark_state, group_diam[n - 1][0], 0.0, 100000.0, 0.0, 0), \
      MY_REAL_FIELD(BORE_AXIS_MARKS_##n##_DIAM_TO, hole_mark_state, group_diam[n - 1][1], 0.0, 100000.0, 0.0, 0)

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    GROUP_ROWS(1), GROUP_ROWS(2), GROUP_ROWS(3), GROUP_ROWS(4), GROUP_ROWS(5), GROUP_ROWS(6),
    MY_INT_FIELD(BORE_AXIS_MARKS_VIEW, hole_mark_state, view, 0, 5, 0, 0),
    MY_TOGGLE_FIELD(BORE_AXIS_MARKS_USE_WORK_WCS_VIEW, hole_mark_state, use_work_wcs_view, 0, 0),
    MY_INT_FIELD(BORE_AXIS_MARKS_POINT_SITE, hole_mark_state, point_site, 0, 3, 0, 0),
    MY_TOGGLE_FIELD(BORE_AXIS_MARKS_POINT_SITE_DOWN_RADIUS, hole_mark_state, point_site_down_radius, 0, 0),
    MY_INT_FIELD(BORE_AXIS_MARKS_POINT_LINE_WIDTH, hole_mark_state, point_line_width, 0, 8, 5, 0),
    MY_TOGGLE_FIELD(BORE_AXIS_MARKS_CHANGE_HOLE_COLOR, hole_mark_state, change_hole_color, 1, 0),
    MY_TOGGLE_FIELD(BORE_AXIS_MARKS_ONLY_THROUGH_HOLE_CREATE_POINT, hole_mark_state, only_through_hole, 1, 0),
    MY_TOGGLE_FIELD(BORE_AXIS_MARKS_CREATE_HOLE_CYL, hole_mark_state, create_hole_cyl, 0, 0),
    MY_TOGGLE_FIELD(BORE_AXIS_MARKS_ALLOW_CONTINUE_SEL_FACE, hole_mark_state, allow_continue_sel_face, 1, 0),
    MY_REAL_FIELD(BORE_AXIS_MARKS_Z_AXIS_TRAN_DIST, hole_mark_state, z_axis_tran_dist, -100000.0, 100000.0, 0.0, 0),
    MY_REAL_FIELD(BORE_AXIS_MARKS_CONE_HOLE_R_TOL, hole_mark_state, cone_hole_r_tol, 0.0, 1000.0, 0.1, 0),
    MY_INT_FIELD(BORE_AXIS_MARKS_CONE_POINT_LAYER, hole_mark_state, cone_point_layer, -100000, 100000, 0, 0),
    MY_INT_FIELD(BORE_AXIS_MARKS_CONE_POINT_COLOR, hole_mark_state, cone_point_color, 1, 216, 1, 0),
};
// The dialog record's buffer and also what the marking reads its options from, so values shown in
// the dialog count once they have been read into it.
static hole_mark_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, sizeof kFields / sizeof kFields[0], &s_state,
                                 sizeof s_state, 0};

/* group | sensitivity items */
static const char *const kGroupItems[HOLE_GROUPS][5] = {
    {BORE_AXIS_MARKS_1_SEL, BORE_AXIS_MARKS_1_LAYER, BORE_AXIS_MARKS_1_COLOR, BORE_AXIS_MARKS_1_DIAM_FROM,
     BORE_AXIS_MARKS_1_DIAM_TO},
    {BORE_AXIS_MARKS_2_SEL, BORE_AXIS_MARKS_2_LAYER, BORE_AXIS_MARKS_2_COLOR, BORE_AXIS_MARKS_2_DIAM_FROM,
     BORE_AXIS_MARKS_2_DIAM_TO},
    {BORE_AXIS_MARKS_3_SEL, BORE_AXIS_MARKS_3_LAYER, BORE_AXIS_MARKS_3_COLOR, BORE_AXIS_MARKS_3_DIAM_FROM,
     BORE_AXIS_MARKS_3_DIAM_TO},
    {BORE_AXIS_MARKS_4_SEL, BORE_AXIS_MARKS_4_LAYER, BORE_AXIS_MARKS_4_COLOR, BORE_AXIS_MARKS_4_DIAM_FROM,
     BORE_AXIS_MARKS_4_DIAM_TO},
    {BORE_AXIS_MARKS_5_SEL, BORE_AXIS_MARKS_5_LAYER, BORE_AXIS_MARKS_5_COLOR, BORE_AXIS_MARKS_5_DIAM_FROM,
     BORE_AXIS_MARKS_5_DIAM_TO},
    {BORE_AXIS_MARKS_6_SEL, BORE_AXIS_MARKS_6_LAYER, BORE_AXIS_MARKS_6_COLOR, BORE_AXIS_MARKS_6_DIAM_FROM,
     BORE_AXIS_MARKS_6_DIAM_TO},
};

/* The run: the picked faces of the dialog, the box cache and the failure
   count of the marking under way. */
typedef struct hole_run {
  // Owned by the run: pick_pressed frees the old array when it stores a new one, and run_command
  // frees the last.
  tag_t *faces; /* malloc'd */
  int face_count;
  // Set by the last pick and kept with its faces, so a later Apply or OK marks them as the same
  // kind of hole.
  int cone_mode;
  /* the box of the bodies, for these sorted bodies, direction and WCS */
  int cached;
  // Sorted by tag, as bodies_of returns them, so that a plain memory comparison finds the same set
  // whatever the picking order.
  tag_t cache_bodies[HOLE_MAX_BODIES];
  int cache_count, cache_wcs, cache_view;
  double cache_matrix[9];
  // In WCS coordinates when cache_wcs is set, otherwise in absolute ones.
  double cache_min[3], cache_max[3];
  /* Host failures of the current marking: a marking that meets one is
     taken back whole, so no hole is left half-marked. */
  int failures;
  /* Holes of the current marking left without a mark, by why. */
  int out_of_groups, not_through;
} hole_run;

// Valid once run_command has stored the run in dialog.user, which it does before the dialog
// starts.
static hole_run *run_of(MY_dialog *dialog) { return (hole_run *)dialog->user; }

/* The host call's code, counted into *failures (the run's count) when it failed. */
static int counted(int *failures, int code) {
  if (code != 0) ++*failures;
  return code;
}
// Counting a failure instead of leaving at once lets the clean-up calls still run; run_marks looks
// at the count at the end and decides whether the marking stays.
#define CHECKED(failures, call) counted(failures, UF_CALL(call))

/* A cylindrical candidate face. */
typedef struct hole_candidate {
  tag_t face;
  double diameter;
  // As the host gives them: the axis may run against the direction, so users of it turn a unit
  // copy first.
  double point[3], axis[3];
  // Set by collect_hole for every face it takes, and kept even when the hole is later dropped for
  // an open section, so the same faces are not tried again from another start.
  int hole;   /* in a hole already */
} hole_candidate;

/* The direction of the run and how coordinates along it are taken. */
typedef struct hole_frame {
  double d[3];
  // Non-zero when d is the WCS Z axis and levels are WCS Z coordinates, measured from the WCS
  // origin.
  int wcs;
  tag_t wcs_tag;
  double wcs_origin[3], wcs_matrix[9];
  int *failures;   /* the run's count of failed host calls */
} hole_frame;

/* The coordinate of a point along the direction. */
static double along(const hole_frame *f, const double p[3]) {
  // In both modes, moving a point by s along d raises this coordinate by s, which is what the mark
  // positions are computed from. With VIEW 1 the direction is (0, 0, -1), so a point at Z 10 has
  // the coordinate -10.
  if (!f->wcs) return p[0] * f->d[0] + p[1] * f->d[1] + p[2] * f->d[2];
  double q[3];
  MY_map_point_abs_to_csys(f->wcs_origin, f->wcs_matrix, p, q);
  return q[2];
}

/* The near and far coordinates of a box along the direction (with the WCS,
   the box is in WCS coordinates already). */
static void box_levels(const hole_frame *f, const double lo[3], const double hi[3], double *near_level,
                       double *far_level) {
  if (f->wcs) {
    *near_level = lo[2];
    *far_level = hi[2];
    return;
  }
  *near_level = 1e300;
  *far_level = -1e300;
  // The three bits of c choose low or high for X, Y and Z; c = 5 is high X, low Y, high Z. For a
  // box from Z 0 to 20 and the direction (0, 0, -1) the levels become -20 and 0, so the near side
  // is the one at Z 20.
  for (int c = 0; c < 8; ++c) {
    double p[3] = {c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2]};
    double t = along(f, p);
    *near_level = fmin(*near_level, t);
    *far_level = fmax(*far_level, t);
  }
}

// Built afresh for each marking, so a changed view or a moved WCS takes effect at the next one.
// The WCS is read even when it does not give the direction, and a failure to read it ends the
// marking.
static int ask_frame(hole_frame *f, int *failures) {
  memset(f, 0, sizeof *f);
  f->failures = failures;
  /* VIEW | direction */
  static const double kViews[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  tag_t matrix = NULL_TAG;
  if (CHECKED(f->failures, UF_CSYS_ask_wcs(&f->wcs_tag)) != 0 ||
      CHECKED(f->failures, UF_CSYS_ask_csys_info(f->wcs_tag, &matrix, f->wcs_origin)) != 0 ||
      CHECKED(f->failures, UF_CSYS_ask_matrix_values(matrix, f->wcs_matrix)) != 0)
    return 0;
  f->wcs = s_state.use_work_wcs_view;
  // The third row of the matrix, elements 6 to 8, is the Z axis of the WCS. A view number outside
  // the table falls back to the first direction.
  if (f->wcs)
    memcpy(f->d, f->wcs_matrix + 6, sizeof f->d);
  else
    memcpy(f->d, kViews[s_state.view >= 0 && s_state.view < 6 ? s_state.view : 0], sizeof f->d);
  return 1;
}

/* ---- holes ---- */

static int is_candidate(const hole_frame *f, tag_t face, hole_candidate *c) {
  // Fills *c as it goes, also for a face it then rejects; the caller raises its count on 1 alone,
  // so the next face overwrites a rejected entry.
  int type = 0, norm_dir = 0;
  double box[6], radius = 0, rad_data = 0;
  if (CHECKED(f->failures,
              UF_MODL_ask_face_data(face, &type, c->point, c->axis, box, &radius, &rad_data, &norm_dir)) != 0)
    return 0;
  // A normal direction of 1 means the face's normal points away from the cylinder's axis, as on a
  // shaft. Such outside faces are no holes.
  if (type != UF_MODL_CYLINDRICAL_FACE || norm_dir == 1) return 0;
  double small = 0, large = 0, d[3] = {f->d[0], f->d[1], f->d[2]};
  if (CHECKED(f->failures, UF_MODL_ask_vector_angle(c->axis, d, &small, &large)) != 0) return 0;
  /* The axis is turned along the direction before it is used, so a hole
     cut the other way is as good. */
  double tilt = small * 57.29577951308235;
  // With the limit of 0.05 degrees, angles of 0.03 and 179.97 pass and 0.1 does not.
  if (tilt > HOLE_MAX_TILT && tilt < 180.0 - HOLE_MAX_TILT) return 0;
  c->face = face;
  c->diameter = 2.0 * radius;
  c->hole = 0;
  return 1;
}

/* Where the candidate's axis meets the plane through the origin normal to d. */
static int axis_foot(const hole_frame *f, const hole_candidate *c, double foot[3]) {
  // Coaxial faces at different depths share this point, which makes it a key for the axis place.
  // With the direction along Z, axes through (5, 7, 2) and (5, 7, 30) both give (5, 7, 0).
  const double origin[3] = {0, 0, 0};
  double a[3];
  if (!unit_vector_quiet(c->axis, a)) return 0;
  // Turned along the direction, so two faces of one hole whose axes are stored opposite ways are
  // treated alike.
  if (a[0] * f->d[0] + a[1] * f->d[1] + a[2] * f->d[2] < 0)
    for (double &k : a) k = -k;
  return line_plane_cross_point(c->point, a, origin, f->d, foot);
}

// The index, or -1 for a face that was not picked or did not pass is_candidate; a hole therefore
// grows through picked faces alone.
static int find_candidate(hole_candidate *all, int count, tag_t face) {
  for (int i = 0; i < count; ++i)
    if (all[i].face == face) return i;
  return -1;
}

/* The candidates reachable from the start through adjacent candidates of
   the same diameter and axis place; at most HOLE_MAX_FACES. */
static int collect_hole(const hole_frame *f, hole_candidate *all, int count, int start, int *members) {
  // The members array is the result and the work queue at once: next walks over entries already
  // found while n grows behind it. A bore made of two half faces starts with the first, adds the
  // second as its neighbour, finds nothing new from the second and returns 2.
  int n = 0;
  members[n++] = start;
  // Marked before its neighbours are visited, or the start would be found again from the next face
  // and entered twice.
  all[start].hole = 1;
  for (int next = 0; next < n && n < HOLE_MAX_FACES; ++next) {
    const hole_candidate *from = &all[members[next]];
    double foot_from[3];
    if (!axis_foot(f, from, foot_from)) continue;
    uf_list_p_t adjacent = NULL;
    int m = 0;
    if (CHECKED(f->failures, UF_MODL_ask_adjac_faces(from->face, &adjacent)) != 0) continue;
    CHECKED(f->failures, UF_MODL_ask_list_count(adjacent, &m));
    for (int k = 0; k < m && n < HOLE_MAX_FACES; ++k) {
      tag_t face = NULL_TAG;
      if (CHECKED(f->failures, UF_MODL_ask_list_item(adjacent, k, &face)) != 0) continue;
      int at = find_candidate(all, count, face);
      // Compared with the face it is reached from, not with the start, so the tolerance holds from
      // neighbour to neighbour. A step between two coaxial bores of different diameter separates
      // them into two holes.
      if (at < 0 || all[at].hole || fabs(all[at].diameter - from->diameter) > HOLE_TOL) continue;
      double foot[3];
      if (!axis_foot(f, &all[at], foot) || !MY_same_point_in_tol(foot_from, foot, HOLE_TOL)) continue;
      all[at].hole = 1;
      members[n++] = at;
    }
    UF_MODL_delete_list(&adjacent);
  }
  return n;
}

/* The section point of faces: the middle of the box around their box centres. */
static int section_point(int *failures, const tag_t *faces, int count, double point[3]) {
  // For two half faces of a bore of radius 5 around X 0, the box centres lie at X -2.5 and 2.5 and
  // the middle is 0, on the axis. A single face gives the centre of its own box.
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int i = 0; i < count; ++i) {
    double a[3], b[3];
    if (!MY_face_box(faces[i], a, b)) {
      // The box helper's failure is counted by hand, as it does not go through CHECKED.
      ++*failures;
      return 0;
    }
    for (int k = 0; k < 3; ++k) {
      lo[k] = fmin(lo[k], (a[k] + b[k]) / 2.0);
      hi[k] = fmax(hi[k], (a[k] + b[k]) / 2.0);
    }
  }
  for (int k = 0; k < 3; ++k) point[k] = (lo[k] + hi[k]) / 2.0;
  return 1;
}

/* The curves where a blanked plane through the section point, normal to the
   direction, cuts the faces; the caller ends them with end_section. */
typedef struct hole_section {
  // The crossing is the intersection object built on the plane; end_section deletes it before the
  // plane.
  tag_t plane, crossing;
  tag_t *curves;   /* host memory */
  int count;
} hole_section;

static int cut_section(const hole_frame *f, const tag_t *faces, int count, hole_section *section) {
  // Cleared before anything can fail, so end_section can be called after every return, including
  // 0, and removes just what was made.
  memset(section, 0, sizeof *section);
  double point[3], normal[3] = {f->d[0], f->d[1], f->d[2]};
  if (!section_point(f->failures, faces, count, point)) return 0;
  if (CHECKED(f->failures, UF_MODL_create_fixed_dplane(point, normal, &section->plane)) != 0) return 0;
  CHECKED(f->failures, UF_OBJ_set_blank_status(section->plane, UF_OBJ_BLANKED));
  // The count may be at most HOLE_MAX_FACES, which holds for the output of collect_hole and
  // collect_cone_hole.
  tag_t set1[HOLE_MAX_FACES];
  memcpy(set1, faces, sizeof(tag_t) * (size_t)count);
  return CHECKED(f->failures, UF_CURVE_create_int_object(count, set1, 1, &section->plane, &section->crossing)) == 0 &&
         CHECKED(f->failures, UF_CURVE_ask_int_curves(section->crossing, &section->count, &section->curves)) == 0;
}

static void end_section(int *failures, hole_section *section) {
  if (section->curves != NULL) UF_free(section->curves);
  if (section->crossing != NULL_TAG) CHECKED(failures, UF_OBJ_delete_object(section->crossing));
  if (section->plane != NULL_TAG) CHECKED(failures, UF_OBJ_delete_object(section->plane));
  // Leaves nothing to release, so a second call on the same section does no harm.
  memset(section, 0, sizeof *section);
}

/* The points of a curve at tolerance 0.01 (host memory, UF_free); 0. */
static int curve_points(int *failures, tag_t curve, int *count, double **points) {
  *points = NULL;
  *count = 0;
  // The points are x, y, z triples running from one end of the curve to the other. The pointer
  // starts as NULL, so callers can test and free it after a failure as well.
  return CHECKED(failures, UF_MODL_ask_curve_points(curve, 0.01, 0, 0, count, points)) == 0 && *count > 0;
}

/* 1 when the curves' ends close: one curve whose ends meet, or several
   whose every end meets an end of another. */
static int ends_closed(double (*ends)[2][3], int n) {
  // A full circle comes as one curve and passes when its first and last points meet. Two half arcs
  // pass because both ends of each meet the other's; a single half arc fails, and so does an empty
  // set.
  if (n == 1) return MY_same_point_in_tol(ends[0][0], ends[0][1], HOLE_TOL);
  int closed = n > 1;
  for (int c = 0; c < n && closed; ++c)
    for (int e = 0; e < 2 && closed; ++e) {
      int met = 0;
      for (int o = 0; o < n && !met; ++o)
        met = o != c && (MY_same_point_in_tol(ends[c][e], ends[o][0], HOLE_TOL) ||
                         MY_same_point_in_tol(ends[c][e], ends[o][1], HOLE_TOL));
      closed = met;
    }
  return closed;
}

/* 1 when the faces' section across the direction is closed. */
static int section_closed(const hole_frame *f, const tag_t *faces, int count) {
  hole_section section;
  int closed = 0;
  // A failed cut and an empty section both count as open. The section is ended below in every
  // case, so its plane and curves do not stay in the part.
  if (cut_section(f, faces, count, &section) && section.count > 0) {
    double (*ends)[2][3] = (double(*)[2][3])calloc((size_t)section.count, sizeof *ends);
    int ok = ends != NULL;
    if (!ok) MY_show_message("分配内存失败, 可能是内存不够的原因.");
    for (int c = 0; c < section.count && ok; ++c) {
      int points = 0;
      double *pts = NULL;
      // A curve that cannot be read makes the section open: ok ends the loop, after this pass has
      // released its own points.
      ok = curve_points(f->failures, section.curves[c], &points, &pts);
      if (ok) {
        memcpy(ends[c][0], pts, sizeof ends[c][0]);
        // The last triple: with 9 points it starts at element 24.
        memcpy(ends[c][1], pts + 3 * (points - 1), sizeof ends[c][1]);
      }
      if (pts != NULL) UF_free(pts);
    }
    closed = ok && ends_closed(ends, section.count);
    free(ends);
  }
  end_section(f->failures, &section);
  return closed;
}

static int compare_tags(const void *a, const void *b) {
  // Compared rather than subtracted, because tags are unsigned and a difference could wrap to the
  // wrong sign.
  tag_t x = *(const tag_t *)a, y = *(const tag_t *)b;
  return x < y ? -1 : x > y;
}

/* The distinct bodies of the faces, sorted. */
static int bodies_of(int *failures, const tag_t *faces, int count, tag_t *bodies) {
  // A face whose body cannot be asked is skipped here, but the failure is counted and the whole
  // marking is undone at its end.
  int n = 0;
  for (int i = 0; i < count; ++i) {
    tag_t body = NULL_TAG;
    if (CHECKED(failures, UF_MODL_ask_face_body(faces[i], &body)) != 0) continue;
    int known = 0;
    for (int k = 0; k < n && !known; ++k) known = bodies[k] == body;
    if (!known && n < HOLE_MAX_BODIES) bodies[n++] = body;
  }
  qsort(bodies, (size_t)n, sizeof(tag_t), compare_tags);
  return n;
}

/* The box of the bodies (WCS coordinates with the WCS on), from the cache
   when bodies, direction and WCS are the same. */
static int bodies_box(hole_run *run, const hole_frame *f, const tag_t *bodies, int n, double lo[3], double hi[3]) {
  // The count is compared before the tags, so the memory comparison stays within the entries that
  // both arrays hold.
  int same = run->cached && run->cache_count == n && run->cache_wcs == f->wcs &&
             memcmp(run->cache_bodies, bodies, sizeof(tag_t) * (size_t)n) == 0;
  if (same && !f->wcs) same = run->cache_view == s_state.view;
  for (int k = 0; k < 9 && same && f->wcs; ++k) same = fabs(run->cache_matrix[k] - f->wcs_matrix[k]) <= 0.01;
  if (!same) {
    if (f->wcs) {
      int has = 0;
      for (int i = 0; i < n; ++i) {
        double a[3], b[3];
        if (!MY_solid_box_dist_method_wcs(bodies[i], a, b)) return 0;
        for (int k = 0; k < 3; ++k) {
          run->cache_min[k] = has ? fmin(run->cache_min[k], a[k]) : a[k];
          run->cache_max[k] = has ? fmax(run->cache_max[k], b[k]) : b[k];
        }
        has = 1;
      }
    } else if (!MY_solid_list_box_dist(bodies, n, run->cache_min, run->cache_max)) {
      return 0;
    }
    run->cached = 1;
    run->cache_count = n;
    memcpy(run->cache_bodies, bodies, sizeof(tag_t) * (size_t)n);
    run->cache_wcs = f->wcs;
    run->cache_view = s_state.view;
    memcpy(run->cache_matrix, f->wcs_matrix, sizeof run->cache_matrix);
  }
  memcpy(lo, run->cache_min, sizeof run->cache_min);
  memcpy(hi, run->cache_max, sizeof run->cache_max);
  return 1;
}

/* The group of a diameter: the first one in use whose closed range holds it; -1. */
static int group_of(double diameter) {
  // Returns an index from 0. With the default ranges a diameter of 3.0 gives 0 although the sixth
  // range, 1 to 20, holds it too. A diameter of 8.0 gives 5, because the fifth group is not
  // selected.
  for (int g = 0; g < HOLE_GROUPS; ++g)
    if (s_state.group_sel[g] && s_state.group_diam[g][0] <= diameter && diameter <= s_state.group_diam[g][1])
      return g;
  return -1;
}

static void put_on_layer(int *failures, tag_t object, int layer) {
  // Layers run from 1 to 256. Another number is taken as no wish for a layer and is not passed on,
  // since the host's error would undo the marking.
  if (layer >= 1 && layer <= 256) CHECKED(failures, UF_OBJ_set_layer(object, layer));
}

static void set_mark_width(int *failures, tag_t mark) {
  double release = 0.0;
  MY_ask_nx_release_real(&release);
  // From release 8.5 the choices 0 to 8 become the codes 5 to 13. Before it, 0 becomes 2, 1
  // becomes 0 and the rest become 1. The default choice 5 thus gives 10 or 1.
  int code = release >= 8.5 ? s_state.point_line_width + 5
                            : s_state.point_line_width == 0 ? 2 : s_state.point_line_width == 1 ? 0 : 1;
  counted(failures, MY_set_line_width(mark, code));
}

/* 1 when no body of the hole meets a cylinder just narrower than the hole
   through the whole box. */
static int is_through_hole(const hole_frame *f, const tag_t *bodies, int n, const double point[3], const double a[3],
                           double diameter, double near_level, double far_level) {
  // The test cylinder stands out by 1 on both sides: for levels 0 to 30 it starts at -1 and is 32
  // long, ending at 31. That way a floor lying exactly on the box's side is still met.
  double start = near_level - 1.0, height = far_level - near_level + 2.0;
  double origin[3], axis[3] = {a[0], a[1], a[2]};
  // The distance from the candidate's own point to the start level. The axis must be a unit vector
  // turned along the direction, as the caller prepares it, or the start would land on the wrong
  // side.
  double s = start - along(f, point);
  for (int k = 0; k < 3; ++k) origin[k] = point[k] + s * a[k];
  char h[64], dia[64];
  // The create call takes height and diameter as expression text, not as numbers.
  snprintf(h, sizeof h, "%f", height);
  // The 0.04 leaves a gap of 0.02 all round, so the hole's own wall does not count as an obstacle:
  // a 6.0 hole is tested with 5.96.
  snprintf(dia, sizeof dia, "%f", diameter - 0.04);
  tag_t feature = NULL_TAG, cylinder = NULL_TAG;
  // A feature whose body cannot be asked is not deleted here. The counted failure makes run_marks
  // undo it with the rest.
  if (CHECKED(f->failures, UF_MODL_create_cyl1(UF_NULLSIGN, origin, h, dia, axis, &feature)) != 0 ||
      CHECKED(f->failures, UF_MODL_ask_feat_body(feature, &cylinder)) != 0)
    return 0;
  int through = 1;
  for (int i = 0; i < n && through; ++i) {
    // 2 is the one answer that keeps the hole a through hole. 0 also counts as a failure, so it
    // takes back the marking instead of passing quietly for a blind hole.
    int clear = clamp_pair_clearance(bodies[i], cylinder);
    if (clear == 0) ++*f->failures;
    through = clear == 2;
  }
  CHECKED(f->failures, UF_OBJ_delete_object(cylinder));
  return through;
}

/* The display cylinder of a hole from start to end level along a. */
static void display_cylinder(const hole_frame *f, const double point[3], const double a[3], double diameter,
                             double start, double end, int layer, int color) {
  // Happens when lowering or shifting puts the mark at or beyond the other end. Asking the host
  // for a cylinder of no or negative height would count as a failure and undo the whole marking.
  if (end <= start) return;
  double origin[3], axis[3] = {a[0], a[1], a[2]};
  double s = start - along(f, point);
  for (int k = 0; k < 3; ++k) origin[k] = point[k] + s * a[k];
  char h[64], dia[64];
  snprintf(h, sizeof h, "%f", end - start);
  snprintf(dia, sizeof dia, "%f", diameter);
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (CHECKED(f->failures, UF_MODL_create_cyl1(UF_NULLSIGN, origin, h, dia, axis, &feature)) != 0 ||
      CHECKED(f->failures, UF_MODL_ask_feat_body(feature, &body)) != 0)
    return;
  put_on_layer(f->failures, body, layer);
  CHECKED(f->failures, UF_OBJ_set_color(body, color));
  uf_list_p_t faces = NULL;
  int n = 0;
  if (CHECKED(f->failures, UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  CHECKED(f->failures, UF_MODL_ask_list_count(faces, &n));
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    if (CHECKED(f->failures, UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    // The flat ends become fully transparent, leaving the round wall to be seen. The type question
    // is not counted as a failure: without an answer the face just keeps its look.
    if (UF_MODL_ask_face_type(face, &type) == 0 && type == UF_MODL_PLANAR_FACE)
      CHECKED(f->failures, UF_OBJ_set_translucency(face, 100));
  }
  UF_MODL_delete_list(&faces);
}

/* The level of the mark for the site, from the bodies' box or the hole's faces. */
static int hole_levels(const hole_frame *f, const tag_t *faces, int n, double *near_level, double *far_level) {
  // The box is taken in WCS coordinates when the frame uses the WCS, because box_levels then reads
  // its Z values directly.
  double lo[3], hi[3];
  int ok = f->wcs ? MY_face_list_box_wcs(faces, n, lo, hi) : MY_face_list_box(faces, n, lo, hi);
  if (!ok) {
    ++*f->failures;
    return 0;
  }
  box_levels(f, lo, hi, near_level, far_level);
  return 1;
}

/* A hole: its faces and the candidate that started it. */
typedef struct found_hole {
  // Index into the candidates. This one face's diameter, point and axis stand for the whole hole
  // in the group choice and the mark's position.
  int start;
  tag_t faces[HOLE_MAX_FACES];
  int count;
} found_hole;

// Works in three passes: faces to candidates, candidates to holes with a closed section, then one
// mark per hole. The box comes between the last two because its levels cover the bodies of all the
// holes found, not just the hole being marked.
static void mark_cylinder_holes(hole_run *run) {
  hole_frame f;
  if (!ask_frame(&f, &run->failures)) return;
  hole_candidate *all = (hole_candidate *)calloc(HOLE_MAX_CANDIDATES, sizeof *all);
  if (all == NULL) return;
  int count = 0;
  for (int i = 0; i < run->face_count && count < HOLE_MAX_CANDIDATES; ++i)
    if (is_candidate(&f, run->faces[i], &all[count])) ++count;
  found_hole *holes = (found_hole *)calloc((size_t)(count > 0 ? count : 1), sizeof *holes);
  int hole_count = 0;
  // Large enough without a check: a candidate joins at most one hole, and there are at most
  // HOLE_MAX_CANDIDATES of them. Being static keeps the array off the stack.
  static tag_t all_faces[HOLE_MAX_CANDIDATES];
  int all_face_count = 0;
  for (int i = 0; i < count && holes != NULL; ++i) {
    if (all[i].hole) continue;
    int members[HOLE_MAX_FACES];
    int n = collect_hole(&f, all, count, i, members);
    // Filled in place before the section test. When the section is open, hole_count stays and the
    // next hole overwrites the entry.
    found_hole *h = &holes[hole_count];
    h->start = i;
    h->count = n;
    for (int k = 0; k < n; ++k) h->faces[k] = all[members[k]].face;
    // An open section belongs to a groove, a rounded corner or a hole of which not all wall faces
    // were picked. These get no mark and are not in the counts told to the user.
    if (!section_closed(&f, h->faces, n)) continue;
    for (int k = 0; k < n; ++k) all_faces[all_face_count++] = h->faces[k];
    ++hole_count;
  }
  tag_t bodies[HOLE_MAX_BODIES];
  int body_count = bodies_of(&run->failures, all_faces, all_face_count, bodies);
  double lo[3], hi[3];
  int boxed = hole_count > 0 && bodies_box(run, &f, bodies, body_count, lo, hi);
  // bodies_box does not count its own failure, so it is counted here. Without holes there is
  // nothing to box and no failure.
  if (hole_count > 0 && !boxed) ++run->failures;
  if (boxed) {
    double part_near, part_far;
    box_levels(&f, lo, hi, &part_near, &part_far);
    for (int h = 0; h < hole_count; ++h) {
      const hole_candidate *c = &all[holes[h].start];
      int g = group_of(c->diameter);
      // Not a failure: the other marks stay, and the user is told the number afterwards. Because
      // this test comes before the through test, a hole that would fail both is counted once,
      // under its diameter.
      if (g < 0) {
        ++run->out_of_groups;
        continue;
      }
      tag_t hole_bodies[HOLE_MAX_BODIES];
      int hole_body_count = bodies_of(&run->failures, holes[h].faces, holes[h].count, hole_bodies);
      double a[3];
      if (!unit_vector_quiet(c->axis, a)) continue;
      // After this turn a positive step along a raises the level, whichever way the face's axis
      // was stored.
      if (a[0] * f.d[0] + a[1] * f.d[1] + a[2] * f.d[2] < 0)
        for (double &k : a) k = -k;
      // The levels of all the bodies are used for the test cylinder, but just the bodies that own
      // this hole's faces are tested against it.
      if (s_state.only_through_hole &&
          !is_through_hole(&f, hole_bodies, hole_body_count, c->point, a, c->diameter, part_near, part_far)) {
        ++run->not_through;
        continue;
      }
      double hole_near = part_near, hole_far = part_far;
      // The hole's own box is needed for sites 2 and 3 alone. A failure is already counted inside
      // hole_levels.
      if (s_state.point_site >= 2 && !hole_levels(&f, holes[h].faces, holes[h].count, &hole_near, &hole_far)) continue;
      /* site | level */
      const double levels[4] = {part_far, part_near, hole_far, hole_near};
      double level = levels[s_state.point_site >= 0 && s_state.point_site < 4 ? s_state.point_site : 0];
      // With part levels 0 to 30, site 0, diameter 8, lowering on and a shift of 2, the mark goes
      // to 30 - 4 + 2 = 28.
      double mark_level = level - (s_state.point_site_down_radius ? c->diameter / 2.0 : 0.0) + s_state.z_axis_tran_dist;
      // Continuing those numbers, a candidate point at level 10 gives s = 18, and the mark lies 18
      // along the axis from it.
      double s = mark_level - along(&f, c->point), at[3];
      for (int k = 0; k < 3; ++k) at[k] = c->point[k] + s * a[k];
      tag_t point = NULL_TAG;
      if (CHECKED(&run->failures, UF_CURVE_create_point(at, &point)) != 0) continue;
      put_on_layer(&run->failures, point, s_state.group_layer[g]);
      CHECKED(&run->failures, UF_OBJ_set_color(point, s_state.group_color[g]));
      if (s_state.change_hole_color)
        for (int k = 0; k < holes[h].count; ++k)
          CHECKED(&run->failures, UF_OBJ_set_color(holes[h].faces[k], s_state.group_color[g]));
      if (s_state.create_hole_cyl) {
        /* site | start | end of the cylinder */
        const double spans[4][2] = {{part_near, mark_level}, {mark_level, part_far}, {hole_near, mark_level},
                                    {mark_level, hole_far}};
        // The cylinder runs between the mark and the side opposite the chosen site: part near to
        // mark for site 0, mark to part far for site 1. In the numbers above it reaches from 0 to
        // 28.
        const double *span = spans[s_state.point_site >= 0 && s_state.point_site < 4 ? s_state.point_site : 0];
        display_cylinder(&f, c->point, a, c->diameter, span[0], span[1], s_state.group_layer[g],
                         s_state.group_color[g]);
      }
      set_mark_width(&run->failures, point);
    }
  }
  free(holes);
  free(all);
}


/* ---- conical holes ---- */

/* A face of a conical hole: not planar, its normal at least 40 degrees off
   the direction. */
static int is_cone_candidate(const hole_frame *f, tag_t face) {
  double point[3], normal[3], d[3] = {f->d[0], f->d[1], f->d[2]}, small = 0, large = 0;
  int type = 0;
  // A face without a middle point is passed over and not counted, so unlike a failed host call it
  // does not undo the marking.
  if (!MY_ask_face_mid_point_normal(face, point, normal)) return 0;
  if (CHECKED(f->failures, UF_MODL_ask_vector_angle(normal, d, &small, &large)) != 0) return 0;
  if (small * 57.29577951308235 < 40.0) return 0;
  // The angle alone would let a flat side wall through, as its normal is 90 degrees off the
  // direction, so planar faces are dropped by type.
  return CHECKED(f->failures, UF_MODL_ask_face_type(face, &type)) == 0 && type != UF_MODL_PLANAR_FACE;
}

/* The candidates reachable from the start through adjacent candidates. */
static int collect_cone_hole(int *failures, const tag_t *candidates, int count, int *used, int start, tag_t *faces) {
  // Unlike collect_hole this compares neither diameter nor axis, since the radius of a cone
  // changes with depth. Adjacent candidates are taken as one hole, and cone_section decides
  // afterwards whether they form one.
  int n = 0;
  faces[n++] = candidates[start];
  // used runs parallel to candidates and is shared by all the calls of one marking, so a face goes
  // to one hole at most.
  used[start] = 1;
  for (int next = 0; next < n && n < HOLE_MAX_FACES; ++next) {
    uf_list_p_t adjacent = NULL;
    int m = 0;
    if (CHECKED(failures, UF_MODL_ask_adjac_faces(faces[next], &adjacent)) != 0) continue;
    CHECKED(failures, UF_MODL_ask_list_count(adjacent, &m));
    for (int k = 0; k < m && n < HOLE_MAX_FACES; ++k) {
      tag_t face = NULL_TAG;
      if (CHECKED(failures, UF_MODL_ask_list_item(adjacent, k, &face)) != 0) continue;
      for (int c = 0; c < count; ++c)
        if (candidates[c] == face && !used[c]) {
          used[c] = 1;
          faces[n++] = face;
          break;
        }
    }
    UF_MODL_delete_list(&adjacent);
  }
  return n;
}

/* The smaller principal radius of the first hole face that holds the point; 0 when none does. */
static int radius_at(int *failures, const tag_t *faces, int n, const double p[3], double *radius) {
  for (int i = 0; i < n; ++i) {
    double ref[3] = {p[0], p[1], p[2]}, parm[2], on[3], q[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
    if (CHECKED(failures, UF_MODL_ask_face_parm(faces[i], ref, parm, on)) != 0) continue;
    if (CHECKED(failures, UF_MODL_ask_face_props(faces[i], parm, q, u1, v1, u2, v2, normal, radii)) != 0) continue;
    // The host gives the nearest place on the surface even for a point elsewhere. Comparing it
    // with p at 0.01 picks out the face that really holds the point.
    if (!MY_same_point_in_tol(p, q, 0.01)) continue;
    *radius = fmin(fabs(radii[0]), fabs(radii[1]));
    return 1;
  }
  return 0;
}

/* The section circle of a conical hole: centre and diameter; 0 when the
   section is no closed circle of one radius. */
static int cone_section(const hole_frame *f, const tag_t *faces, int n, double centre[3], double *diameter) {
  // The circle is put through three points of the section, chosen by how many curves it has. The
  // surface radii serve just to check that it is round, because on a cone they differ from the
  // section's radius: with a half angle of 30 degrees and a section radius of 5 the surface radius
  // is about 5.77.
  hole_section section;
  int ok = cut_section(f, faces, n, &section) && section.count > 0;
  int curves = ok ? section.count : 0;
  double (*ends)[2][3] = ok ? (double(*)[2][3])calloc((size_t)curves, sizeof *ends) : NULL;
  double middles[HOLE_MAX_FACES][3], circle[3][3];
  int middle_count = 0;
  if (ok && ends == NULL) {
    MY_show_message("分配内存失败, 可能是内存不够的原因.");
    ok = 0;
  }
  for (int c = 0; c < curves && ok; ++c) {
    int type = 0, subtype = 0, count = 0;
    double *pts = NULL;
    // A straight line cannot be part of a circle, so one line rejects the hole.
    ok = CHECKED(f->failures, UF_OBJ_ask_type_and_subtype(section.curves[c], &type, &subtype)) == 0 &&
         type != UF_line_type && curve_points(f->failures, section.curves[c], &count, &pts);
    // Five points are the fewest that give three separate ones below: the quarter step is then 1
    // and points 1, 2 and 3 are taken, not point 4, which closes the circle on point 0.
    if (ok && curves == 1) ok = count >= 5;
    if (ok) {
      memcpy(ends[c][0], pts, sizeof ends[c][0]);
      memcpy(ends[c][1], pts + 3 * (count - 1), sizeof ends[c][1]);
      if (middle_count < HOLE_MAX_FACES) memcpy(middles[middle_count++], pts + 3 * (count / 2), sizeof middles[0]);
      if (curves == 1) {
        // With 9 points the step is 2 and the points 2, 4 and 6 are used, a quarter of the list
        // apart.
        int q = count / 4;
        for (int k = 0; k < 3; ++k) memcpy(circle[k], pts + 3 * (q * (k + 1)), sizeof circle[0]);
      } else if (curves == 2 && c == 0) {
        // Two curves: both ends of the first and the middle of the second. The ends of the second
        // would repeat those of the first and leave no third point.
        memcpy(circle[0], pts, sizeof circle[0]);
        memcpy(circle[1], pts + 3 * (count - 1), sizeof circle[0]);
      } else if (curves == 2 && c == 1) {
        memcpy(circle[2], pts + 3 * (count / 2), sizeof circle[0]);
      } else if (curves >= 3 && c < 3) {
        // Three or more curves: the middles of the first three, which cannot fall on a shared end.
        memcpy(circle[c], pts + 3 * (count / 2), sizeof circle[0]);
      }
    }
    if (pts != NULL) UF_free(pts);
  }
  // The test of ok comes first, because ends is NULL when the cut or the allocation failed.
  ok = ok && ends_closed(ends, curves);
  free(ends);
  end_section(f->failures, &section);
  double first = 0.0;
  for (int m = 0; m < middle_count && ok; ++m) {
    double r = 0.0;
    // Each stored middle must lie on one of the hole's faces, and its radius must agree with the
    // first one. A section that is closed but not round is rejected here.
    ok = radius_at(f->failures, faces, n, middles[m], &r);
    if (m == 0) first = r;
    ok = ok && fabs(r - first) <= s_state.cone_hole_r_tol;
  }
  if (!ok || !circle_centre_of_three_points(circle[0], circle[1], circle[2], centre)) return 0;
  *diameter = 2.0 * MY_point_dist(centre, circle[0]);
  return 1;
}

// Simpler than the cylindrical marking: no diameter groups, no through test and no display
// cylinder, with one layer and colour for all the marks. A hole whose section is no circle is
// passed over without being counted.
static void mark_cone_holes(hole_run *run) {
  hole_frame f;
  if (!ask_frame(&f, &run->failures)) return;
  double part_near = 0.0, part_far = 0.0;
  // Sites 2 and 3 measure each hole by itself, so the box of the bodies is left out for them. Here
  // it covers the bodies of all the picked faces, holes or not.
  if (s_state.point_site == 0 || s_state.point_site == 1) {
    tag_t bodies[HOLE_MAX_BODIES];
    int body_count = bodies_of(&run->failures, run->faces, run->face_count, bodies);
    double lo[3], hi[3];
    if (!bodies_box(run, &f, bodies, body_count, lo, hi)) {
      ++run->failures;
      return;
    }
    box_levels(&f, lo, hi, &part_near, &part_far);
  }
  // At least one element is asked for, because an allocation of zero bytes may return NULL and
  // look like a failure.
  tag_t *candidates = (tag_t *)malloc(sizeof(tag_t) * (size_t)(run->face_count > 0 ? run->face_count : 1));
  int *used = (int *)calloc((size_t)(run->face_count > 0 ? run->face_count : 1), sizeof(int));
  int count = 0;
  for (int i = 0; i < run->face_count && candidates != NULL && used != NULL; ++i)
    if (is_cone_candidate(&f, run->faces[i])) candidates[count++] = run->faces[i];
  // If either allocation failed, count is still 0, the loop does nothing and freeing NULL is
  // harmless.
  for (int i = 0; i < count; ++i) {
    if (used[i]) continue;
    tag_t faces[HOLE_MAX_FACES];
    int n = collect_cone_hole(&run->failures, candidates, count, used, i, faces);
    double centre[3], diameter = 0.0;
    if (!cone_section(&f, faces, n, centre, &diameter)) continue;
    double hole_near = part_near, hole_far = part_far;
    if (s_state.point_site >= 2 && !hole_levels(&f, faces, n, &hole_near, &hole_far)) continue;
    const double levels[4] = {part_far, part_near, hole_far, hole_near};
    double level = levels[s_state.point_site >= 0 && s_state.point_site < 4 ? s_state.point_site : 0];
    // For level 30, centre at 12 and diameter 10 with lowering on and no shift, s is 30 - 12 - 5 =
    // 13. The step is taken along the direction itself, as no axis is known for these faces.
    double s = level - along(&f, centre) - (s_state.point_site_down_radius ? diameter / 2.0 : 0.0) +
               s_state.z_axis_tran_dist;
    double at[3];
    for (int k = 0; k < 3; ++k) at[k] = centre[k] + s * f.d[k];
    tag_t point = NULL_TAG;
    if (CHECKED(&run->failures, UF_CURVE_create_point(at, &point)) != 0) continue;
    // Shows the section's centre for the moment; the lasting mark is the point created above,
    // which may lie at another level.
    MY_disp_temp_point(centre);
    put_on_layer(&run->failures, point, s_state.cone_point_layer);
    CHECKED(&run->failures, UF_OBJ_set_color(point, s_state.cone_point_color));
    if (s_state.change_hole_color)
      for (int k = 0; k < n; ++k) CHECKED(&run->failures, UF_OBJ_set_color(faces[k], s_state.cone_point_color));
    set_mark_width(&run->failures, point);
  }
  free(candidates);
  free(used);
}

/* ---- picking ---- */

/* The faces adjacent to the picks that are no picks themselves, each once. */
static int grow_faces(int *failures, const tag_t *picked, int count, tag_t **grown, int *grown_count) {
  // Turns a picked flat face into the walls of the holes that open on it. On 1 the caller owns the
  // array and frees it with free, even when it holds no faces; on 0 the output arguments are left
  // as they were.
  int room = 64, n = 0;
  tag_t *out = (tag_t *)malloc(sizeof(tag_t) * (size_t)room);
  if (out == NULL) {
    MY_show_message("无法分配内存, 可能是内存不够的原因!");
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    uf_list_p_t adjacent = NULL;
    int m = 0;
    if (CHECKED(failures, UF_MODL_ask_adjac_faces(picked[i], &adjacent)) != 0) continue;
    CHECKED(failures, UF_MODL_ask_list_count(adjacent, &m));
    for (int k = 0; k < m; ++k) {
      tag_t face = NULL_TAG;
      if (CHECKED(failures, UF_MODL_ask_list_item(adjacent, k, &face)) != 0) continue;
      int known = 0;
      // Checked against the picks and then against what was already found, since two picked faces
      // can share a neighbour.
      for (int p = 0; p < count && !known; ++p) known = picked[p] == face;
      for (int p = 0; p < n && !known; ++p) known = out[p] == face;
      if (known) continue;
      if (n == room) {
        // Doubles the room, 64 to 128 and so on. The result goes to a separate pointer, because a
        // failed realloc leaves the old block in place and it must still be freed.
        tag_t *more = (tag_t *)realloc(out, sizeof(tag_t) * (size_t)(room *= 2));
        if (more == NULL) {
          MY_show_message("无法分配内存, 可能是内存不够的原因!");
          free(out);
          UF_MODL_delete_list(&adjacent);
          return 0;
        }
        out = more;
      }
      out[n++] = face;
    }
    UF_MODL_delete_list(&adjacent);
  }
  *grown = out;
  *grown_count = n;
  return 1;
}

/* Says how many holes got no mark and why, so none is passed over unseen. */
static void tell_unmarked(const hole_run *run) {
  // Both counts stay 0 in a conical marking, so no message follows one.
  if (run->out_of_groups + run->not_through == 0) return;
  char text[400];
  snprintf(text, sizeof text, "有 %d 个孔没有构建中心点: %d 个孔的直径不在所选各组的范围内, %d 个孔不是通孔 (只对通孔构建点)。",
           run->out_of_groups + run->not_through, run->out_of_groups, run->not_through);
  MY_show_message(text);
}

static void run_marks(hole_run *run) {
  UF_UNDO_mark_id_t mark = 0;
  // Without the mark a failed marking could not be taken back, so nothing is built.
  if (CHECKED(&run->failures, UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark)) != 0) return;
  // Cleared after the mark is set, so failures from picking or from an earlier marking do not undo
  // this one.
  run->failures = 0;
  run->out_of_groups = run->not_through = 0;
  if (run->cone_mode)
    mark_cone_holes(run);
  else
    mark_cylinder_holes(run);
  if (run->failures == 0) {
    tell_unmarked(run);
    return;
  }
  // Takes back the points, the recoloured faces and the display cylinders together.
  CHECKED(&run->failures, UF_UNDO_undo_to_mark(mark, NULL));
  MY_show_message("孔中心点没有构建完成, 本次构建已还原。");
}

// Choices 0 and 1 pick for cylindrical holes, 2 and 3 for conical ones; 1 and 3 use the neighbours
// of the picked faces instead of the faces themselves. With continued picking on, the loop goes on
// until the selection is cancelled or memory runs out.
static int pick_pressed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  hole_run *run = run_of(dialog);
  // The marking below and the test for continued picking read s_state, so the dialog's present
  // values have to be in it first.
  MY_dlg_record_from_dialog(dialog_id, &s_record);
  int choice = data->value.integer;
  for (;;) {
    tag_t *picked = NULL;
    int count = 0;
    if (!MY_select_faces(&picked, &count, "请选择要面, 用以构建点. 可以框选.")) return UF_UI_CB_CONTINUE_DIALOG;
    // The host's array must be released with UF_free, whereas run->faces is released with free.
    // The copy keeps the two kinds of memory apart.
    tag_t *kept = (tag_t *)malloc(sizeof(tag_t) * (size_t)(count > 0 ? count : 1));
    int kept_count = count;
    if (kept != NULL && count > 0) memcpy(kept, picked, sizeof(tag_t) * (size_t)count);
    if (picked != NULL) UF_free(picked);
    if (kept == NULL) return UF_UI_CB_CONTINUE_DIALOG;
    if (choice == 1 || choice == 3) {
      tag_t *grown = NULL;
      int grown_count = 0;
      int ok = grow_faces(&run->failures, kept, kept_count, &grown, &grown_count);
      free(kept);
      if (!ok) return UF_UI_CB_CONTINUE_DIALOG;
      kept = grown;
      kept_count = grown_count;
    }
    // Replaced once the new set is complete, so a cancelled pick or a failed allocation keeps the
    // former faces for Apply and OK.
    free(run->faces);
    run->faces = kept;
    run->face_count = kept_count;
    run->cone_mode = choice >= 2;
    if (!s_state.allow_continue_sel_face) return UF_UI_CB_CONTINUE_DIALOG;
    run_marks(run);
  }
}

/* ---- dialog steps ---- */

static void hole_defaults(MY_dialog *) {
  static const double kRanges[HOLE_GROUPS][2] = {{2.95, 3.05}, {3.95, 4.05}, {4.95, 5.05},
                                                 {5.95, 6.05}, {7.95, 8.05}, {1.0, 20.0}};
  // Leaves the rest at zero: the first view, the far side of the part, no shift, no display
  // cylinders and no layer for the conical marks.
  memset(&s_state, 0, sizeof s_state);
  // The first five ranges lie 0.05 either side of 3, 4, 5, 6 and 8. The wide sixth range takes the
  // other diameters from 1 to 20, and it has to come last because group_of stops at the first
  // match.
  for (int g = 0; g < HOLE_GROUPS; ++g) {
    s_state.group_sel[g] = g == 4 ? 0 : 1;
    s_state.group_layer[g] = 101 + g;
    s_state.group_color[g] = 1;
    s_state.group_diam[g][0] = kRanges[g][0];
    s_state.group_diam[g][1] = kRanges[g][1];
  }
  s_state.point_line_width = 5;
  s_state.change_hole_color = 1;
  s_state.only_through_hole = 1;
  s_state.allow_continue_sel_face = 1;
  s_state.cone_hole_r_tol = 0.1;
  s_state.cone_point_color = 1;
}

static void apply_sensitivity(int dialog_id) {
  // Starts at 1 because entry 0 is the group's own toggle; greyed out with the others, it could
  // not be switched on again.
  for (int g = 0; g < HOLE_GROUPS; ++g)
    for (int k = 1; k < 5; ++k) MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, kGroupItems[g][k], s_state.group_sel[g]);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, BORE_AXIS_MARKS_VIEW, !s_state.use_work_wcs_view);
}

static int open_hole_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int toggle_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Has to come first: apply_sensitivity looks at s_state, which would still hold the toggle's
  // former value.
  MY_dlg_record_from_dialog(dialog_id, &s_record);
  apply_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK and Apply need picked faces. */
static int has_faces(hole_run *run) {
  if (run->face_count > 0) return 1;
  MY_show_message("没有选择面, 请选择面后再点确定.");
  return 0;
}

static int apply_marks(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  hole_run *run = run_of(dialog);
  // The faces stay with the run, so Apply can be pressed again for the same faces with other
  // options.
  if (has_faces(run)) run_marks(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_marks(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  hole_run *run = run_of(dialog);
  // Without faces OK keeps the dialog open so that the user can still pick. After a marking the
  // dialog closes, even if the marking was taken back.
  if (!has_faces(run)) return UF_UI_CB_CONTINUE_DIALOG;
  run_marks(run);
  return UF_UI_CB_EXIT_DIALOG;
}

// Back and Cancel undo nothing: marks made by Apply or by continued picking stay in the part.
static int leave_marks(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BORE_AXIS_MARKS_TOOL_55, UF_STYLER_ACTIVATE_CB, pick_pressed},
    {BORE_AXIS_MARKS_1_SEL, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {BORE_AXIS_MARKS_2_SEL, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {BORE_AXIS_MARKS_3_SEL, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {BORE_AXIS_MARKS_4_SEL, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {BORE_AXIS_MARKS_5_SEL, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {BORE_AXIS_MARKS_6_SEL, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {BORE_AXIS_MARKS_USE_WORK_WCS_VIEW, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
};

static void run_command(void) {
  /* The release guard and a displayed part, as every command of the suite. */
  if (!restrict_nx_versio() || !not_open_part_prompt()) return;
  static hole_run run;
  // A static keeps its contents between runs, so it is cleared here; otherwise a second run in the
  // same session could see a freed or outdated cache and face list.
  memset(&run, 0, sizeof run);
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BORE_AXIS_MARKS_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = hole_defaults;
  dialog.open = open_hole_dialog;
  dialog.apply = apply_marks;
  dialog.ok = ok_marks;
  dialog.back = leave_marks;
  dialog.cancel = leave_marks;
  dialog.items = kItems;
  dialog.item_count = sizeof kItems / sizeof kItems[0];
  // Set before the dialog starts, as the steps reach the run through this pointer alone.
  dialog.user = &run;
  MY_dialog_run(&dialog);
  // The steps use the faces as long as the dialog runs, so they are released after it has ended.
  free(run.faces);
  run.faces = NULL;
  run.face_count = 0;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  // Without a session no other host call may follow, so the status is shown and UF_terminate is
  // not called.
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
