/* Arithmetic of the electrode base and the workflow steps: sizes on the 5 mm
   grid, the base position and level, the block and its corners by base
   direction, and the direction choices of the steps. No host calls: every
   routine works on numbers the callers measured. */
#ifndef KX_PLINTH_ARITH_H
#define KX_PLINTH_ARITH_H

#include <stddef.h>

/* Rounding half away from zero to n decimals (0..4, more counts as 4) by
   printing and cutting, as every position comparison of the suite does. */
double wf_round_decimals(double value, int n);
/* The same rounding as text; the _trim form drops trailing zeros and point
   ("12.500" -> "12.5", "3.000" -> "3"), and "" or "-" becomes "0". */
char *wf_format_decimals(double value, int n, char *buffer, size_t size);
char *wf_format_decimals_trim(double value, int n, char *buffer, size_t size);

/* a = whole * b + remainder, whole from the printed quotient. 0 when a < b
   (the caller shows "ori_number < dou_number, err!"). */
int split_quotient(double a, double b, double *whole, double *remainder);

/* Length and width brought to the 5 mm grid with a margin per side. 1 when
   both were rounded; 0 (values untouched) when a size is below 5. */
int round_base_size_to_grid(double *length, double *width, double margin);

/* A measured length or place to the whole millimetre, judged at 3 decimals
   like the levels: a box measured along a turned or tilted frame (one typed
   at six decimals is off by some 1e-6 rad) carries noise of up to some
   1e-4, which would decide alone which way a value on a half millimetre
   goes, and two copies of one electrode would get bases a millimetre
   apart. */
double wf_round_measured(double value);
/* Whole-millimetre levels along the base axis, judged at 3 decimals: a
   level whole to within that rounds the same way on every pocket. */
double round_level_down(double value);
double round_level_up(double value);

/* Axes by base direction code (+/-1 Z, +/-2 Y, +/-3 X): first axis (length,
   REAL_6), second axis (width, REAL_9), base axis. 0 for an unknown code. */
int base_axes(int direction, int *first, int *second, int *base_axis);
/* Signs (+1/-1) with which REAL_6 and REAL_9 move the centre. */
void base_offset_signs(int direction, int *sign_first, int *sign_second);

/* Start size of the dialog from the electrode's extents. 1, or 0 when the grid
   rounding failed. */
int base_start_size(double extent_first, double extent_second, double allowance_first,
                    double allowance_second, double min_width, int use_grid, double grid_margin,
                    double *length, double *width);

/* Position of the base (x, y, z in the box's coordinates) from a box. The
   snap of small values takes the closed interval -1..1 when snap_closed. */
typedef struct base_position_input {
  int direction;
  double min[3];
  double max[3];
  double length;       /* REAL_3 (or the new L) for the one-millimetre corrections */
  double width;        /* REAL_4 (or the new W) */
  double offset_first; /* REAL_6 */
  double offset_second;/* REAL_9 */
  double allowance;    /* REAL_31 */
  int exact_centre;    /* TOGGLE_18 */
  int snap_closed;
} base_position_input;
/* 1 with the position and the three label values (centres across, bound on
   the base axis); 0 for an unknown direction. */
int base_position(const base_position_input *in, double position[3], double label_values[3]);
/* Level of the base along its axis and the bound it was taken from. */
int base_level(int direction, const double min[3], const double max[3], double *level,
               double *bound);

/* Total height shown in REAL_5's label. 0 when the code is unknown. */
int base_total_height(int direction, double position_on_axis, double height, double tip_level,
                      double *total);

/* The base block: corner and edge lengths along X, Y, Z, and the levels of
   the EDM face and the back face on the base axis. */
typedef struct base_block_geometry {
  double corner[3];
  double edge[3];
  double edm_level;
  double back_level;
  int first, second, base_axis;
  double first_min, first_max, second_min, second_max;
} base_block_geometry;
int base_block(int direction, const double point[3], double length, double width, double height,
               base_block_geometry *out);

/* Reference (chamfered) corner: 1 when the corner lies at the maximum of the
   first (second) axis, 0 at the minimum. Values other than 1..3 count as 0. */
void reference_corner(int direction, int chamfer_corner, int *first_is_max, int *second_is_max);
/* The big-radius corner next to the reference corner. */
void big_radius_corner(int ref_first_is_max, int ref_second_is_max, double length, double width,
                       int in_length_side, int *first_is_max, int *second_is_max);

/* Base direction code from the first picked face's direction (z tested first). */
int base_direction_from_normal(const double normal[3]);
/* Unit vector of a base direction code. 0 for an unknown code. */
int base_direction_vector(int direction, double v[3]);
/* Axis the extrude step uses for a face direction: +Z, -Z, +X, -X, +Y, -Y
   tested in this order, else +X. */
void extrude_axis_for_direction(const double dir[3], double axis[3]);
/* Normal of the trim by two points in a standard view (0 top, 1 front,
   2 right): the view axis with the larger move, ties to the second. */
void trim_normal_from_points(int view, const double first[3], const double second[3],
                             double normal[3]);
/* Axes (X, Y, Z rows) of the standard view 0 top, 1 front, 2 right. */
void standard_view_axes(int view, double axes[9]);
/* Face of the block that OPTION_9 names: 1 +Z, 2 -Z, 3 +Y, 4 -Y, 5 +X, 6 -X.
   0 for other values. */
int axis_face_direction(int option, double v[3]);

/* Undercut test of one face: n its unit normal, angle_rad its angle to the
   base direction. 1 when the face counts and exceeds the tolerance. */
int undercut_face(int direction, const double normal[3], double angle_rad, double tol_degrees);

/* The plinth value checks: 0 when they pass, else the number of the failing
   catalogue text (5..11 for base_dlg_05..base_dlg_11). */
int plinth_value_check(double length, double width, double height, double corner_radius,
                       double chamfer);

/* Layer category name from the size and the name, by TOGGLE_13 and
   TOGGLE_14. 0 when no category is made. */
int layer_category_name(double length, double width, int size_category, int name_category,
                        const char *elec_name, char *out, size_t size);

/* The round base's diameter: the measured diameter rounded to whole
   millimetres plus the addition on both sides, then on the 5 mm grid with
   the rim when use_grid (the one grid rule of the base sizes). 1, or 0 when
   the grid rule failed (a value below 5; *diameter untouched). */
int rod_base_diameter(double measured, double addition, int use_grid, double rim, double *diameter);
/* The value with exactly 3 decimals, 0.0005 added away from zero and the
   rest cut: 18.4 -> "18.400", -1.23456 -> "-1.235". */
char *format_real_3dp(double value, char *out, size_t size);
/* Layer category of a round base: "D" and the diameter (2 decimals, trailing
   zeros and point removed), with "," and the name as the toggles say; 0 when
   no category is made. */
int rod_category_name(double diameter, int diameter_category, int name_category, const char *elec_name, char *out,
                      size_t size);

#endif
