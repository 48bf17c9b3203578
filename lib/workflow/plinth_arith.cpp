/* Arithmetic of the electrode base and the workflow steps (see the header). */
#include "plinth_arith.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"

/* Sized copy of a number text (plain ASCII). */
static void copy_number_text(char *buffer, size_t size, const char *text) {
  if (size == 0) return;
  size_t n = strlen(text);
  if (n > size - 1) n = size - 1;
  memcpy(buffer, text, n);
  buffer[n] = '\0';
}

/* The suite's rounding is the frame's; these keep the sized-buffer form the
   base module's callers use. */
double wf_round_decimals(double value, int n) {
  // A negative n counts as 0, because the bare cast would turn it into a huge number of decimals.
  return MY_round_to_decimals(value, n < 0 ? 0u : (unsigned int)n);
}

char *wf_format_decimals(double value, int n, char *buffer, size_t size) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  // The number is written in full to a buffer of the frame's own size and then cut to the caller's
  // room.
  MY_format_decimals(value, n < 0 ? 0u : (unsigned int)n, text);
  copy_number_text(buffer, size, text);
  return buffer;
}

char *wf_format_decimals_trim(double value, int n, char *buffer, size_t size) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals_trim(value, n < 0 ? 0u : (unsigned int)n, text);
  copy_number_text(buffer, size, text);
  return buffer;
}

// Splits a / b into its whole part and the rest in units of b: 12 and 5 give 2 and about 2.0. When
// a is below b it returns 0 and leaves the outputs untouched.
int split_quotient(double a, double b, double *whole, double *remainder) {
  if (a < b) return 0;
  if (a == b) {
    *whole = 1.0;
    *remainder = 0.0;
    return 1;
  }
  char text[512];
  // Going through text with six decimals lets a quotient such as 2.9999999 count as 3 with no
  // remainder, instead of 2 with nearly a whole b left over.
  snprintf(text, sizeof text, "%f", a / b);
  char *point = strchr(text, '.');
  double fraction = 0.0;
  if (point != NULL) {
    fraction = atof(point);
    *point = '\0';
  }
  *whole = atof(text);
  *remainder = fraction * b;
  return 1;
}

/* c5(s): the multiple of 5 at or above s, by the quotient split. */
static int up_to_five(double s, double *out) {
  // 12 goes to 15 and 20 stays 20. A size below 5 fails in split_quotient, so the callers up to
  // base_start_size and rod_base_diameter return 0 as well.
  double whole = 0.0, remainder = 0.0;
  if (!split_quotient(s, 5.0, &whole, &remainder)) return 0;
  *out = 5.0 * whole + (remainder != 0.0 ? 5.0 : 0.0);
  return 1;
}

// Finds a size that is a multiple of 5 once the margin is added on both sides, and not below s.
// With s 21 and margin 1, 25 - 2 = 23 is enough.
static int grid_size(double s, double margin, double *out) {
  double c5 = 0.0;
  if (!up_to_five(s, &c5)) return 0;
  double t = c5 - 2.0 * margin;
  // Taking the margins off can fall below s: s 23 with margin 1.5 gives 25 - 3 = 22, so the size
  // is raised with the margins included: 26 goes to 30, and 30 - 3 = 27.
  if (margin > 0 && s > t) {
    if (!up_to_five(s + 2.0 * margin, &c5)) return 0;
    t = c5 - 2.0 * margin;
  }
  *out = t;
  return 1;
}

int round_base_size_to_grid(double *length, double *width, double margin) {
  // Both results are held back until both succeed, so a failure leaves length and width as they
  // were.
  double l = 0.0, w = 0.0;
  if (!grid_size(*length, margin, &l)) return 0;
  if (!grid_size(*width, margin, &w)) return 0;
  *length = l;
  *width = w;
  return 1;
}

/* Decimals at which a measured place, size or level is judged before it goes
   to the whole millimetre. A work frame typed at six decimals is off the
   part's own frame by up to some 1e-6 rad, so a plane that is whole in the
   part's frame measures up to 1e-4 from whole 100 mm from the origin, either
   side by where it lies: judged finer, equal pockets got bases a millimetre
   apart (one of them down on the steel). Three decimals hold that noise for
   parts up to about half a metre and stay below what a sheet shows. */
#define WF_JUDGED_DECIMALS 3

static double judged(double value) { return wf_round_decimals(value, WF_JUDGED_DECIMALS); }

// Rounding in two steps lets 12.49999 and 12.50001 both become 12.500 first and so reach the same
// whole millimetre.
double wf_round_measured(double value) { return wf_round_decimals(judged(value), 0); }

// Rounds to the nearest whole and steps back if that went above the judged value: 12.7 gives 13
// and then 12. 12.9999 is judged as 13.000 and stays 13, so noise does not cost a millimetre.
double round_level_down(double value) {
  double v = wf_round_decimals(value, 0), w = judged(value);
  return v > w ? v - 1.0 : v;
}

// The mirror of round_level_down: 12.2 gives 13, while 12.0001 is judged as 12.000 and stays 12.
double round_level_up(double value) {
  double v = wf_round_decimals(value, 0), w = judged(value);
  return v < w ? v + 1.0 : v;
}

/* direction | first | second | base | sign first | sign second */
static const struct {
  // Direction numbers run against the axis indices: 1 lies along index 2, 2 along index 1 and 3
  // along index 0, with the sign giving the sense. first and second are the remaining indices in
  // ascending order. The two signs tell which way a positive offset moves the centre along each.
  int direction, first, second, base_axis, sign_first, sign_second;
} kBaseAxes[] = {
    {+1, 0, 1, 2, +1, +1}, {-1, 0, 1, 2, +1, -1},
    {+2, 0, 2, 1, -1, +1}, {-2, 0, 2, 1, +1, +1},
    {+3, 1, 2, 0, +1, +1}, {-3, 1, 2, 0, -1, +1},
};

static int axes_row(int direction) {
  for (size_t i = 0; i < sizeof kBaseAxes / sizeof kBaseAxes[0]; ++i)
    if (kBaseAxes[i].direction == direction) return (int)i;
  // Any direction without a row, 0 included, ends here: base_axes then fails, while
  // base_offset_signs falls back to +1 for both.
  return -1;
}

int base_axes(int direction, int *first, int *second, int *base_axis) {
  int row = axes_row(direction);
  if (row < 0) return 0;
  *first = kBaseAxes[row].first;
  *second = kBaseAxes[row].second;
  *base_axis = kBaseAxes[row].base_axis;
  return 1;
}

void base_offset_signs(int direction, int *sign_first, int *sign_second) {
  int row = axes_row(direction);
  *sign_first = row < 0 ? 1 : kBaseAxes[row].sign_first;
  *sign_second = row < 0 ? 1 : kBaseAxes[row].sign_second;
}

// The minimum is applied before the grid, so a raised size still lands on the grid. An extent of
// 18.2 with allowance 3 gives 18 + 6 = 24, and the grid with margin 0 makes it 25. On failure
// length and width are not written.
int base_start_size(double extent_first, double extent_second, double allowance_first,
                    double allowance_second, double min_width, int use_grid, double grid_margin,
                    double *length, double *width) {
  double l = wf_round_measured(extent_first) + 2.0 * allowance_first;
  double w = wf_round_measured(extent_second) + 2.0 * allowance_second;
  if (l < min_width) l = min_width;
  if (w < min_width) w = min_width;
  if (use_grid && !round_base_size_to_grid(&l, &w, grid_margin)) return 0;
  *length = l;
  *width = w;
  return 1;
}

// Limits the shift to the allowance while keeping its sense: p 10, offset -5, allowance 3 and sign
// +1 give 7, with sign -1 they give 13.
static double offset_centre(double p, double offset, double allowance, int sign) {
  if (fabs(offset) < allowance) return p + sign * offset;
  return offset > 0 ? p + sign * allowance : p - sign * allowance;
}

// Pulls a centre close to the origin onto 0; closed decides whether exactly 1 and -1 are pulled
// too.
static double snap_small(double p, int closed) {
  if (closed ? (p >= -1.0 && p <= 1.0) : (p > -1.0 && p < 1.0)) return 0.0;
  return p;
}

/* The box's sides judged as its centre was rounded. */
static double millimetre_corrections(double p, double lo, double hi, double size) {
  lo = judged(lo);
  hi = judged(hi);
  // Moves the base one millimetre towards a box side that sticks out. With size 20, p 12 and a box
  // from 1.5 to 18, the base would start at 2, so p becomes 11. The second test works on p as the
  // first left it.
  if (lo < p - size / 2.0) p -= 1.0;
  if (hi > p + size / 2.0) p += 1.0;
  return p;
}

int base_level(int direction, const double min[3], const double max[3], double *level,
               double *bound) {
  int first, second, axis;
  if (!base_axes(direction, &first, &second, &axis)) return 0;
  // The level is rounded away from the box, down at its lower side and up at its upper side, while
  // bound keeps the measured value.
  if (direction > 0) {
    *bound = min[axis];
    *level = round_level_down(min[axis]);
  } else {
    *bound = max[axis];
    *level = round_level_up(max[axis]);
  }
  return 1;
}

// Works out the base point on all three axes, and beside it the unrounded centre and bound for the
// labels. An unknown direction returns 0 before anything is written.
int base_position(const base_position_input *in, double position[3], double label_values[3]) {
  int first, second, axis;
  if (!base_axes(in->direction, &first, &second, &axis)) return 0;
  int sign_first, sign_second;
  base_offset_signs(in->direction, &sign_first, &sign_second);
  double ca = in->max[first] * 0.5 + in->min[first] * 0.5;
  double cb = in->max[second] * 0.5 + in->min[second] * 0.5;
  double pa, pb;
  // The exact centre skips offset, snapping and correction; it is just rounded to three decimals.
  if (in->exact_centre) {
    pa = wf_round_decimals(ca, 3);
    pb = wf_round_decimals(cb, 3);
  } else {
    pa = offset_centre(wf_round_measured(ca), in->offset_first, in->allowance, sign_first);
    pb = offset_centre(wf_round_measured(cb), in->offset_second, in->allowance, sign_second);
    pa = snap_small(pa, in->snap_closed);
    pb = snap_small(pb, in->snap_closed);
    // Must come last: rounding, offset and snapping can each move the base so that a side of the
    // box lies outside it.
    pa = millimetre_corrections(pa, in->min[first], in->max[first], in->length);
    pb = millimetre_corrections(pb, in->min[second], in->max[second], in->width);
  }
  double level = 0.0, bound = 0.0;
  // The result needs no check, because base_axes has already accepted this direction.
  base_level(in->direction, in->min, in->max, &level, &bound);
  position[first] = pa;
  position[second] = pb;
  position[axis] = level;
  label_values[first] = ca;
  label_values[second] = cb;
  label_values[axis] = bound;
  return 1;
}

// Measures from the tip to the back of the base. Direction 1 with position 10, height 15 and tip
// -20 gives 45; direction -1 with the same position and height and tip 40 gives 40 - (10 - 15) =
// 45.
int base_total_height(int direction, double position_on_axis, double height, double tip_level,
                      double *total) {
  if (direction == 1 || direction == 2 || direction == 3) {
    *total = position_on_axis + height - tip_level;
    return 1;
  }
  if (direction == -1 || direction == -2 || direction == -3) {
    *total = tip_level - (position_on_axis - height);
    return 1;
  }
  return 0;
}

int base_block(int direction, const double point[3], double length, double width, double height,
               base_block_geometry *out) {
  int first, second, axis;
  if (!base_axes(direction, &first, &second, &axis)) return 0;
  memset(out, 0, sizeof *out);
  out->first = first;
  out->second = second;
  out->base_axis = axis;
  // The corner is the lowest one on all three axes and the edges are lengths from it, so for a
  // negative direction it drops by the height. With point 10 and height 15 on the axis, direction
  // -1 gives corner -5, edm_level 10 and back_level -5.
  out->corner[first] = point[first] - length / 2.0;
  out->corner[second] = point[second] - width / 2.0;
  out->corner[axis] = direction > 0 ? point[axis] : point[axis] - height;
  out->edge[first] = length;
  out->edge[second] = width;
  out->edge[axis] = height;
  out->edm_level = point[axis];
  out->back_level = direction > 0 ? point[axis] + height : point[axis] - height;
  out->first_min = point[first] - length / 2.0;
  out->first_max = point[first] + length / 2.0;
  out->second_min = point[second] - width / 2.0;
  out->second_max = point[second] + width / 2.0;
  return 1;
}

/* direction | value 0 (first max?, second max?) | value 1 | value 2 | value 3 */
static const struct {
  int direction;
  // Indexed by the corner value 0 to 3; each pair says whether the corner lies at the maximum (1)
  // or minimum (0) of the first and second axis.
  int corner[4][2];
} kReferenceCorners[] = {
    {+1, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {-1, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
    {+2, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    {-2, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {+3, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {-3, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
};

void reference_corner(int direction, int chamfer_corner, int *first_is_max, int *second_is_max) {
  // Any value outside 1 to 3 is taken as 0, which keeps the table index in range.
  int value = (chamfer_corner >= 1 && chamfer_corner <= 3) ? chamfer_corner : 0;
  for (size_t i = 0; i < sizeof kReferenceCorners / sizeof kReferenceCorners[0]; ++i) {
    if (kReferenceCorners[i].direction == direction) {
      *first_is_max = kReferenceCorners[i].corner[value][0];
      *second_is_max = kReferenceCorners[i].corner[value][1];
      return;
    }
  }
  *first_is_max = 1;
  *second_is_max = 1;
}

// Flips exactly one of the two flags, so the result is a neighbour of the reference corner and not
// the opposite one. With length 30, width 20 and reference (1, 1), in_length_side gives (0, 1) and
// otherwise (1, 0). Equal sides count as length >= width.
void big_radius_corner(int ref_first_is_max, int ref_second_is_max, double length, double width,
                       int in_length_side, int *first_is_max, int *second_is_max) {
  /* The neighbour across the first axis is joined by a side of length L. */
  int flip_first = in_length_side ? (length >= width) : (length < width);
  *first_is_max = flip_first ? !ref_first_is_max : ref_first_is_max;
  *second_is_max = flip_first ? ref_second_is_max : !ref_second_is_max;
}

// The tests run in the order Z, X, Y, so a normal halfway between Z and X gives 1. A unit vector
// has at least one component beyond 0.5 in size, so the last return is for other input such as a
// zero vector.
int base_direction_from_normal(const double n[3]) {
  if (n[2] >= 0.5) return 1;
  if (n[2] <= -0.5) return -1;
  if (n[0] >= 0.5) return 3;
  if (n[0] <= -0.5) return -3;
  if (n[1] >= 0.5) return 2;
  if (n[1] <= -0.5) return -2;
  return 1;
}

int base_direction_vector(int direction, double v[3]) {
  int first, second, axis;
  v[0] = v[1] = v[2] = 0.0;
  // An unknown direction returns 0 with v already set to zero.
  if (!base_axes(direction, &first, &second, &axis)) return 0;
  v[axis] = direction > 0 ? 1.0 : -1.0;
  return 1;
}

// Tests the components in the same order as base_direction_from_normal, but its fallback is +X,
// where that function's fallback is direction 1, along +Z.
void extrude_axis_for_direction(const double d[3], double axis[3]) {
  axis[0] = axis[1] = axis[2] = 0.0;
  if (d[2] >= 0.5) axis[2] = 1.0;
  else if (d[2] <= -0.5) axis[2] = -1.0;
  else if (d[0] >= 0.5) axis[0] = 1.0;
  else if (d[0] <= -0.5) axis[0] = -1.0;
  else if (d[1] >= 0.5) axis[1] = 1.0;
  else if (d[1] <= -0.5) axis[1] = -1.0;
  else axis[0] = 1.0;
}

/* view | X axis | Y axis | Z axis */
static const double kViewAxes[3][9] = {
    {1, 0, 0, 0, 1, 0, 0, 0, 1},   /* top */
    {1, 0, 0, 0, 0, 1, 0, -1, 0},  /* front */
    {0, 1, 0, 0, 0, 1, 1, 0, 0},   /* right */
};
/* The absolute axes in each view's plane: first and second. */
static const int kViewPlaneAxes[3][2] = {{0, 1}, {0, 2}, {1, 2}};

void standard_view_axes(int view, double axes[9]) {
  // An unknown view is taken as the top view, which also keeps the table index in range.
  if (view < 0 || view > 2) view = 0;
  memcpy(axes, kViewAxes[view], sizeof kViewAxes[view]);
}

void trim_normal_from_points(int view, const double first[3], const double second[3],
                             double normal[3]) {
  if (view < 0 || view > 2) view = 0;
  int a = kViewPlaneAxes[view][0], b = kViewPlaneAxes[view][1];
  // Takes the plane axis with the larger distance; a tie goes to the second one. In the top view,
  // from (0, 0, 0) to (5, -8, 0) the normal is (0, -1, 0), pointing towards the second point.
  int axis = fabs(second[a] - first[a]) > fabs(second[b] - first[b]) ? a : b;
  normal[0] = normal[1] = normal[2] = 0.0;
  normal[axis] = second[axis] > first[axis] ? 1.0 : -1.0;
}

// Options 1 to 6 stand for +Z, -Z, +Y, -Y, +X and -X. Any other option returns 0 and leaves v
// zero.
int axis_face_direction(int option, double v[3]) {
  static const double kAxes[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0},
                                     {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  v[0] = v[1] = v[2] = 0.0;
  if (option < 1 || option > 6) return 0;
  memcpy(v, kAxes[option - 1], sizeof kAxes[0]);
  return 1;
}

int undercut_face(int direction, const double normal[3], double angle_rad, double tol_degrees) {
  int first, second, axis;
  if (!base_axes(direction, &first, &second, &axis)) return 0;
  double along = normal[axis];
  // Just the faces whose normal has a component in the sense of the direction can count; a normal
  // square to the axis does not.
  int same_sense = direction > 0 ? along > 0.0 : along < 0.0;
  if (!same_sense) return 0;
  // Four decimals take off the noise of the conversion from radians before the comparison. With a
  // tolerance of 5, an angle of 80 degrees leaves 10 and counts, while 88 leaves 2 and does not.
  double degrees = wf_round_decimals(angle_rad / 3.141592653589793 * 180.0, 4);
  return 90.0 - degrees > tol_degrees;
}

// Returns the number of the first rule broken, or 0. The negated comparisons also refuse a size
// that is not a number, which a plain <= 0 would let through.
int plinth_value_check(double length, double width, double height, double corner_radius,
                       double chamfer) {
  if (!(length > 0)) return 5;
  if (!(width > 0)) return 6;
  if (!(height > 0)) return 7;
  if (corner_radius < 0) return 8;
  if (chamfer < 0) return 9;
  // A side must hold a radius and a chamfer at its ends, and two radii as well: length 20 with
  // radius 10 and no chamfer fails because 20 is not above 20.
  if (!(length > corner_radius + chamfer && length > 2.0 * corner_radius)) return 10;
  if (!(width > corner_radius + chamfer && width > 2.0 * corner_radius)) return 11;
  return 0;
}

int layer_category_name(double length, double width, int size_category, int name_category,
                        const char *elec_name, char *out, size_t size) {
  char small[64], large[64], size_text[160];
  // The smaller side goes first, so 30 by 20 and 20 by 30 get the same category.
  wf_format_decimals_trim(length < width ? length : width, 2, small, sizeof small);
  wf_format_decimals_trim(length < width ? width : length, 2, large, sizeof large);
  snprintf(size_text, sizeof size_text, "%sx%s", small, large);
  int has_name = elec_name != NULL && elec_name[0] != '\0';
  // A name that is asked for but null or empty is left out. If no part remains, the function
  // returns 0 and out is not written.
  if (size_category && name_category && has_name)
    snprintf(out, size, "%s,%s", size_text, elec_name);
  else if (size_category)
    snprintf(out, size, "%s", size_text);
  else if (name_category && has_name)
    snprintf(out, size, "%s", elec_name);
  else
    return 0;
  return 1;
}

int rod_base_diameter(double measured, double addition, int use_grid, double rim, double *diameter) {
  double d = wf_round_measured(measured) + 2.0 * addition;
  if (use_grid) {
    // The grid takes two sides, so the diameter is passed as both and either result will do. A
    // diameter of 22 with rim 1 becomes 25 - 2 = 23.
    double length = d, width = d;
    if (!round_base_size_to_grid(&length, &width, rim)) return 0;
    d = length;
  }
  *diameter = d;
  return 1;
}

char *format_real_3dp(double value, char *out, size_t size) {
  // Half a thousandth is added away from zero and the text is then cut after three decimals:
  // 1.2346 becomes 1.2351 and "1.235".
  double shifted = value < 0 ? value - 0.0005 : value + 0.0005;
  char text[400];
  snprintf(text, sizeof text, "%f", shifted);
  char *point = strchr(text, '.');
  if (point != NULL && strlen(point) > 4) point[4] = '\0';
  // A small negative value would keep its sign: -0.0002 becomes -0.0007 and is cut to "-0.000".
  if (strcmp(text, "-0.000") == 0) snprintf(text, sizeof text, "0.000");
  snprintf(out, size, "%s", text);
  return out;
}

// Chooses the parts as layer_category_name does, with "D" and the diameter in place of the two
// sides; 0 again means that out was not written.
int rod_category_name(double diameter, int diameter_category, int name_category, const char *elec_name, char *out,
                      size_t size) {
  char number[64], diameter_text[80];
  snprintf(diameter_text, sizeof diameter_text, "D%s", wf_format_decimals_trim(diameter, 2, number, sizeof number));
  int has_name = elec_name != NULL && elec_name[0] != '\0';
  if (diameter_category && name_category && has_name)
    snprintf(out, size, "%s,%s", diameter_text, elec_name);
  else if (diameter_category)
    snprintf(out, size, "%s", diameter_text);
  else if (name_category && has_name)
    snprintf(out, size, "%s", elec_name);
  else
    return 0;
  return 1;
}
