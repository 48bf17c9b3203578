/* The rules of clamp loading that need no host: face frames, the automatic
   choice, the blank size, the placement, the bottom block and the chamfer
   corners of the copy step. */
#define UF_CALL_SOURCE "clamptools"

#include <math.h>
#include <string.h>

#include "clamptools.h"
#include "round_up_to_step.h"

/* Sizes compared "exactly" still meet through sums of printed decimals. */
#define CLAMP_SAME_SIZE 1e-9
/* The blank rounding step of the dialog's toggles. */
#define CLAMP_ROUND_STEP 5.0

// The defaults go in before any read because the && chain stops at the first read that fails; the
// settings after it then still hold 5, 40 or 20 instead of being unset.
int clamp_read_fit_settings(clamp_fit_settings *settings) {
  settings->fit_tolerance = 5.0;
  settings->length_allowance = 40.0;
  settings->width_allowance = 20.0;
  return MY_read_config_value_in("fc_and_ac_auto_fit_width:", &settings->fit_tolerance, CLAMP_SETTINGS_FILE, 0.0,
                                 10000.0, 5.0) &&
         MY_read_config_value_in("elec_len_than_clamp_len_limit:", &settings->length_allowance,
                                 CLAMP_SETTINGS_FILE, 0.0, 10000.0, 40.0) &&
         MY_read_config_value_in("elec_width_than_clamp_width_limit:", &settings->width_allowance,
                                 CLAMP_SETTINGS_FILE, 0.0, 10000.0, 20.0);
}

static int same_size(double a, double b) { return fabs(a - b) <= CLAMP_SAME_SIZE; }

static double rounded_if(int on, double value) { return on ? MY_round_up_to_step(value, CLAMP_ROUND_STEP) : value; }

// Each family gets its own pass over the whole list, so family order beats file order: a flat
// plate on the first line still loses to a fitting square slot on the last. Merging the loops
// would change the choice.
const clamp_record *auto_sel_clam(const clamp_record *list, const clamp_family_names *names, double extent_a,
                                  double extent_b, const clamp_blank_options *options,
                                  const clamp_fit_settings *settings) {
  double larger = extent_a >= extent_b ? extent_a : extent_b;
  double smaller = extent_a >= extent_b ? extent_b : extent_a;
  double l0 = larger + 2.0 * options->stock, w0 = smaller + 2.0 * options->stock;
  // l0 and w0 are the bare sizes with stock, l and w the ones after the optional rounding. Extents
  // 42 x 30 with stock 1 give l0 = 44 and w0 = 32, and with both roundings on l = 45 and w = 35.
  // The ranged tests below use the bare sizes, the exact tests and the flat plates the rounded
  // ones.
  double l = rounded_if(options->round_length, l0), w = rounded_if(options->round_width, w0);
  double t = settings->fit_tolerance;
  for (const clamp_record *r = list; r != NULL; r = r->next) {
    if (clamp_family_of(names, r->family) != CLAMP_SQUARE_SLOT) continue;
    // In the ranged test with l0 = 44 and a tolerance of 5, slot lengths from 44 to 49 pass, both
    // ends included.
    int fits = options->fit_to_slot ? r->slot_length >= l0 && r->slot_length >= w0 && r->slot_length <= l0 + t &&
                                          r->slot_width <= w0 + t
                                    : same_size(r->slot_length, l) && same_size(r->slot_width, w);
    if (fits) return r;
  }
  for (const clamp_record *r = list; r != NULL; r = r->next) {
    if (clamp_family_of(names, r->family) != CLAMP_GROOVE) continue;
    int fits = options->fit_to_slot ? r->groove_width >= w0 && r->groove_width <= w0 + t
                                    : same_size(r->groove_width, w);
    // The clamp may be shorter than the blank by less than the allowance at both ends together: a
    // clamp length of 100 with an allowance of 40 takes l0 below 180, and 180 itself is refused.
    if (fits && r->clamp_length + 2.0 * settings->length_allowance > l0) return r;
  }
  for (const clamp_record *r = list; r != NULL; r = r->next) {
    if (clamp_family_of(names, r->family) != CLAMP_FLAT_PLATE) continue;
    // Plates have no exact or ranged variant; fit_to_slot plays no part here. A minimum length of
    // 50, a length of 100 and an allowance of 40 accept l from 66 to 180, both included.
    if (l >= r->plate_min_length + 16.0 && l <= r->plate_length + 2.0 * settings->length_allowance &&
        w <= r->plate_width + 2.0 * settings->width_allowance)
      return r;
  }
  return NULL;
}

void clamp_blank_size(int family, const clamp_record *record, double extent_a, double extent_b,
                      const clamp_blank_options *options, double z_blank, double elec_length, clamp_blank *out) {
  // Clearing first is what leaves height and elec_length at 0 when neither height option is set.
  memset(out, 0, sizeof *out);
  double larger = extent_a >= extent_b ? extent_a : extent_b;
  double smaller = extent_a >= extent_b ? extent_b : extent_a;
  out->length = rounded_if(options->round_length, larger + 2.0 * options->stock);
  out->width = rounded_if(options->round_width, smaller + 2.0 * options->stock);
  // The slot sizes replace the rounded ones, so this must follow the rounding. A groove fixes only
  // the width; its length stays as computed, and without a record both sizes do.
  if (options->fit_to_slot && record != NULL) {
    if (family == CLAMP_SQUARE_SLOT) out->length = out->width = record->slot_length;
    if (family == CLAMP_GROOVE) out->width = record->groove_width;
  }
  out->z_blank = z_blank;
  if (options->round_height || options->measure_height) {
    out->elec_length = elec_length;
    out->height = elec_length + z_blank;
    if (options->round_height) {
      out->height = MY_round_up_to_step(out->height, CLAMP_ROUND_STEP);
      // The rounding surplus goes into the Z blank, since the electrode length is a measured fact:
      // length 42.3 with Z blank 10 makes 52.3, rounded to 55, and the Z blank becomes 12.7.
      out->z_blank = out->height - elec_length;
    }
  }
}

// The order of the tests decides for slanted normals: (0.6, 0, 0.8) gives 1, not 3, because Z is
// asked first. A unit vector has some component of at least 0.577, so the last return serves only
// vectors that are not of unit length, such as a zero one.
int clamp_face_axis_code(const double n[3]) {
  if (n[2] >= 0.5) return 1;
  if (n[2] <= -0.5) return -1;
  if (n[0] >= 0.5) return 3;
  if (n[0] <= -0.5) return -3;
  if (n[1] >= 0.5) return -2;
  if (n[1] <= -0.5) return 2;
  return 1;
}

/* code | u | v | n | first in-face axis | second | normal axis */
typedef struct face_frame_row {
  int code;
  double u[3], v[3], n[3];
  // Indexes into coordinate triples (0 X, 1 Y, 2 Z) without a sign; the direction is in u, v and
  // n. For code -2 the first axis is 0 although u points to -X.
  int first_axis, second_axis, normal_axis;
} face_frame_row;
// The +Z row must stay first: the callers of frame_of fall back to element 0 for an unknown code.
static const face_frame_row kFrames[] = {
    {1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 1, 2},     {-1, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, 0, 1, 2},
    {2, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 0, 2, 1},    {-2, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0, 2, 1},
    {3, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 1, 2, 0},     {-3, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, 1, 2, 0},
};

static const face_frame_row *frame_of(int code) {
  for (const face_frame_row &row : kFrames)
    if (row.code == code) return &row;
  return NULL;
}

int clamp_face_frame(int code, double u[3], double v[3], double n[3]) {
  const face_frame_row *row = frame_of(code);
  int known = row != NULL;
  if (!known) row = &kFrames[0];
  memcpy(u, row->u, sizeof row->u);
  memcpy(v, row->v, sizeof row->v);
  memcpy(n, row->n, sizeof row->n);
  return known;
}

void clamp_face_extents(int code, const double min[3], const double max[3], double *first, double *second,
                        double *normal_extent) {
  const face_frame_row *row = frame_of(code);
  if (row == NULL) row = &kFrames[0];
  *first = max[row->first_axis] - min[row->first_axis];
  *second = max[row->second_axis] - min[row->second_axis];
  *normal_extent = max[row->normal_axis] - min[row->normal_axis];
}

/* code | X, Y of square-slot and round clamps | X, Y of the others along a longer second side */
typedef struct placement_row {
  int code;
  double x[3], y[3];
  // Used when the second side is the longer one: x lies along the row's first in-face axis, long_x
  // along the second.
  double long_x[3], long_y[3];
} placement_row;
// In every row both pairs satisfy X x Y = -n of the same code in kFrames. Changing the sign of one
// vector alone would turn the clamp's Z axis out of the electrode.
static const placement_row kPlacements[] = {
    {1, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}},     {-1, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}},
    {2, {1, 0, 0}, {0, 0, -1}, {0, 0, -1}, {-1, 0, 0}},   {-2, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}},
    {3, {0, 1, 0}, {0, 0, -1}, {0, 0, -1}, {0, -1, 0}},   {-3, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, -1, 0}},
};

void clamp_placement_axes(int code, int family, double first_extent, double second_extent, double x_axis[3],
                          double y_axis[3]) {
  const placement_row *row = &kPlacements[0];
  for (const placement_row &r : kPlacements)
    if (r.code == code) row = &r;
  // The comparison is strict, so a face with equal sides keeps the ordinary pair. A groove clamp
  // on a 30 x 50 face of code 1 gets its X axis along +Y.
  int along_longer = (family == CLAMP_GROOVE || family == CLAMP_FLAT_PLATE || family == CLAMP_T_SHAPED) &&
                     second_extent > first_extent;
  memcpy(x_axis, along_longer ? row->long_x : row->x, sizeof row->x);
  memcpy(y_axis, along_longer ? row->long_y : row->y, sizeof row->y);
}

// The offsets follow the face frame, not the clamp's own axes: for code -1 a y of 5 moves the
// point towards -Y. A positive z leads away from the electrode.
void clamp_placement_point(int code, const double centre[3], double x, double y, double z, double point[3]) {
  double u[3], v[3], n[3];
  clamp_face_frame(code, u, v, n);
  for (int k = 0; k < 3; ++k) point[k] = centre[k] + x * u[k] + y * v[k] + z * n[k];
}

void clamp_bottom_block_corners(int code, const double face_min[3], const double face_max[3], double blank_length,
                                double blank_width, double extra, double z, double lo[3], double hi[3]) {
  const face_frame_row *row = frame_of(code);
  if (row == NULL) row = &kFrames[0];
  int a = row->first_axis, b = row->second_axis, c = row->normal_axis;
  double ea = face_max[a] - face_min[a], eb = face_max[b] - face_min[b];
  /* The longer side takes the blank length; equal sides give it to the second axis. */
  double size_a = ea > eb ? blank_length : blank_width;
  double size_b = ea > eb ? blank_width : blank_length;
  // Growth is shared equally by both sides, which keeps the block centred on the face. A 40 x 30
  // face with a 50 x 35 blank and extra 2 grows by 7 and 4.5 per side, to 54 x 39. A blank smaller
  // than the face can make the growth negative and draw the corners inwards.
  double grow_a = (size_a - ea) / 2.0 + extra, grow_b = (size_b - eb) / 2.0 + extra;
  lo[a] = face_min[a] - grow_a;
  hi[a] = face_max[a] + grow_a;
  lo[b] = face_min[b] - grow_b;
  hi[b] = face_max[b] + grow_b;
  lo[c] = face_min[c];
  hi[c] = face_max[c];
  // Only the outward side moves, so the block starts at the face plane; a z of 0 or more keeps lo
  // below or equal to hi.
  if (row->n[c] > 0)
    hi[c] += z;
  else
    lo[c] -= z;
}

// Each case orders the subtraction so that a far end on the inner side gives a positive length:
// code 1 with the face at Z 50 and the far end at Z 8 gives 42. Unknown codes are measured as +Z,
// matching the frame fallback.
double clamp_electrode_length(int code, const double face_min[3], const double face_max[3], double far_end) {
  switch (code) {
    case -1: return far_end - face_min[2];
    case 2: return far_end - face_min[1];
    case -2: return face_max[1] - far_end;
    case 3: return face_max[0] - far_end;
    case -3: return far_end - face_min[0];
    default: return face_max[2] - far_end;
  }
}

/* Rounded coordinates compare equal within this. */
#define CLAMP_SAME_ROUNDED 1e-6
/* A slanted edge is a chamfer when its two legs differ by at most this. */
#define CLAMP_CHAMFER_LEG_TOL 0.02

static int eq(double a, double b) { return fabs(a - b) <= CLAMP_SAME_ROUNDED; }

// Marks add up over calls, so the caller sets *marks to 0 before the first edge of a face. *corner
// keeps its old value when nothing matches and holds the last match when several do; the diagonal
// of a square box marks both corners 2 and 4.
void clamp_mark_chamfer_corner(const double p1[2], const double p2[2], const double box[4], int *marks,
                               int *corner) {
  double min_u = box[0], max_u = box[1], min_v = box[2], max_v = box[3];
  if (eq(p1[0], p2[0]) || eq(p1[1], p2[1])) return;
  if (!MY_equal_in_tol(fabs(p1[0] - p2[0]), fabs(p1[1] - p2[1]), CLAMP_CHAMFER_LEG_TOL + CLAMP_SAME_ROUNDED))
    return;
  /* corner | the edge's two ends meet the box's u side and v side */
  const struct {
    int corner;
    double u_side, v_side;
  } kCorners[] = {{1, max_u, max_v}, {2, min_u, max_v}, {3, min_u, min_v}, {4, max_u, min_v}};
  for (const auto &c : kCorners) {
    // The ends may come in either order. In a box 0..40 by 0..30 the edge from (40, 25) to (35,
    // 30) touches max_u with one end and max_v with the other, which marks corner 1.
    if ((eq(p1[0], c.u_side) && eq(p2[1], c.v_side)) || (eq(p2[0], c.u_side) && eq(p1[1], c.v_side))) {
      ++*marks;
      *corner = c.corner;
    }
  }
}

double clamp_copy_turn_degrees(int reference_corner, int other_corner) {
  // The remainder of a negative number is negative in C++, hence the added 4 and second remainder:
  // from corner 4 to corner 1, -3 becomes 1 step, or 90 degrees.
  int steps = ((other_corner - reference_corner) % 4 + 4) % 4;
  return steps * 90.0;
}

/* ---- circle through three points ------------------------------------------- */

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// out must not be the same array as a or b, because its elements are written while the inputs are
// still being read.
static void cross3(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

/* The unit vector of v; 0 for a vector shorter than 0.001. */
static int unit3(const double v[3], double out[3]) {
  double len = sqrt(dot3(v, v));
  if (len < 0.001) return 0;
  for (int k = 0; k < 3; ++k) out[k] = v[k] / len;
  return 1;
}

int segments_cross(const double a1[3], const double a2[3], const double b1[3], const double b2[3], double out[3]) {
  double da[3], db[3], e1[3], e2[3], n[3];
  for (int k = 0; k < 3; ++k) {
    da[k] = a2[k] - a1[k];
    db[k] = b2[k] - b1[k];
  }
  // With unit directions, s and t below are distances along the segments and can be compared with
  // their lengths.
  if (!unit3(da, e1) || !unit3(db, e2)) return 0;
  cross3(e1, e2, n);
  double nn = dot3(n, n);
  // nn is the squared sine of the angle between the directions, so lines within about 0.57 degrees
  // of parallel are refused before the division by nn.
  if (nn <= 0.0001) return 0;
  /* The closest points: a1 + s e1 and b1 + t e2. */
  double w[3] = {b1[0] - a1[0], b1[1] - a1[1], b1[2] - a1[2]}, wn1[3], wn2[3];
  cross3(w, e2, wn1);
  cross3(w, e1, wn2);
  // For A from the origin along +X and B from (3, -2, 0) along +Y this gives s = 3 and t = 2, the
  // crossing at (3, 0, 0).
  double s = dot3(wn1, n) / nn, t = dot3(wn2, n) / nn;
  double q1[3], q2[3];
  for (int k = 0; k < 3; ++k) {
    q1[k] = a1[k] + s * e1[k];
    q2[k] = b1[k] + t * e2[k];
  }
  // Skew lines also have closest points; this test keeps only those that really meet.
  if (!MY_same_point_in_tol(q1, q2, 0.01)) return 0;
  double la = sqrt(dot3(da, da)), lb = sqrt(dot3(db, db));
  if (!(s > 0 && s <= la) || !(t > 0 && t <= lb)) return 0;
  for (int k = 0; k < 3; ++k) out[k] = (q1[k] + q2[k]) / 2.0;
  return 1;
}

int circle_centre_of_three_points(const double p1[3], const double p2[3], const double p3[3], double centre[3]) {
  double v1[3], v2[3], t1[3], t2[3];
  for (int k = 0; k < 3; ++k) {
    v1[k] = p2[k] - p1[k];
    v2[k] = p3[k] - p1[k];
  }
  if (!MY_unit_vector(v1, t1) || !MY_unit_vector(v2, t2)) return 0;
  double c = fabs(dot3(t1, t2));
  // Rounding can lift c just above 1, where acos gives a NaN that would slip past the parallel
  // test below.
  double small = acos(c > 1.0 ? 1.0 : c) * 57.29577951308235;
  // The absolute value above folds opposite directions together, so p1 between the other two
  // counts as in line too, and so does p2 equal to p3. Beyond this angle the cross product is
  // longer than 0.001, which is why the unit3 results below need no check.
  if (small <= 0.1) {
    MY_show_message("两向量平行,不能求出圆的中心.");
    return 0;
  }
  double normal[3], raw[3], w1[3], w2[3];
  cross3(t1, t2, raw);
  unit3(raw, normal);
  cross3(normal, t1, raw);
  unit3(raw, w1);
  cross3(normal, t2, raw);
  unit3(raw, w2);
  double a1[3], a2[3], b1[3], b2[3];
  for (int k = 0; k < 3; ++k) {
    // Each bisector runs 5000 to both sides of its chord's midpoint. Starting before the midpoint
    // matters: in a right triangle the centre can be the midpoint itself, and segments_cross
    // refuses a crossing at a segment's start. A centre farther than 5000 from either midpoint is
    // not found.
    double m1 = (p1[k] + p2[k]) / 2.0, m2 = (p1[k] + p3[k]) / 2.0;
    a1[k] = m1 - 5000.0 * w1[k];
    a2[k] = m1 + 5000.0 * w1[k];
    b1[k] = m2 - 5000.0 * w2[k];
    b2[k] = m2 + 5000.0 * w2[k];
  }
  if (!segments_cross(a1, a2, b1, b2, centre)) {
    MY_show_message("没有找到中心点.");
    return 0;
  }
  return 1;
}
