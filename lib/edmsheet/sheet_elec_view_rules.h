/* The layout rules of an electrode's own views on an EDM sheet and of its
   check dimensions, without the host: which model views show an electrode
   of a direction code, how its top and side views share their frame, and
   which box sides, edge slots and axes each check dimension measures. */
#ifndef KX_SHEET_ELEC_VIEW_RULES_H
#define KX_SHEET_ELEC_VIEW_RULES_H

/* Where the side view stands against the top view (the host's projection
   directions). */
#define ELEC_SIDE_RIGHT 2
#define ELEC_SIDE_BELOW 3

/* The model views of an electrode by its direction code, and the axes
   (0 X, 1 Y, 2 Z) of its top view's width, height and of the depth the side
   view shows. */
typedef struct elec_dir_views {
  int dir;
  const char *top_view;
  const char *iso_view;
  int width_axis, height_axis, depth_axis;
} elec_dir_views;

/* The row of the direction code (+-1, +-2, +-3); null for any other. */
const elec_dir_views *sheet_elec_dir_views_of(int dir);

/* The top and side views in one frame (width bx, height by, centre px, py,
   gap g) for a top view w wide and h high showing a depth d: the side view
   goes right (frame no wider in aspect than the view) or below, both at one
   scale that fills the frame one way and keeps the gap between them. */
typedef struct elec_view_layout {
  int projection;          /* ELEC_SIDE_RIGHT or ELEC_SIDE_BELOW */
  double scale;
  double top_centre[2];
  double side_centre[2];
} elec_view_layout;
/* 0 when an extent or the frame is not above 0 (nothing can be laid out). */
int sheet_layout_elec_views(double bx, double by, double px, double py, double g, double w, double h, double d,
                      elec_view_layout *out);

/* The length an iso view of the extents must show: the diagonal of width
   and depth when the depth is the largest, else of width and height. */
double sheet_elec_iso_length(double w, double h, double d);

/* The edge finder a view's dimension reads: first and second axis X, Y
   (top), X, Z (front) or Y, Z (right). */
enum { ELEC_FINDER_TOP = 0, ELEC_FINDER_FRONT = 1, ELEC_FINDER_RIGHT = 2 };

/* One check dimension: its view (0 top, 1 side), horizontal or vertical,
   the finder and the first slot of its two sides (0 second-axis sides, 8
   first-axis sides), the measured axis, the end direction that picks an
   edge's end (axis and sign), and whether its temporary points sit at the
   low Z instead of the middle. */
typedef struct check_dim_rule {
  int side_view;
  int horizontal;
  int finder;
  int first_slot;
  int axis;
  int end_axis, end_sign;
  int z_low;
} check_dim_rule;

/* The top view's horizontal and vertical dimensions and the side view's
   dimension of an electrode of direction code dir with its side view at
   projection; view_axes gets the model axes across and up the top view,
   across the side view below and up the side view to the right. 0 for a
   direction code or projection outside the tables. */
int sheet_check_dim_rules(int dir, int projection, check_dim_rule rules[3], int view_axes[4]);

/* The same rules measured in a frame whose Z the top view looks along
   (the sheet frame, or a tilted electrode's own frame). */
int sheet_check_dim_rules_in_frame(int projection, check_dim_rule rules[3], int view_axes[4]);

/* The end modifier (1 first end, 2 last end) of an edge with ends p1, p2 as
   the end of a dimension: candidates 1 to 3 take the end further along the
   end direction, candidate 4 the end on the measured side (high_side 0 the
   low side). */
int sheet_check_dim_end_modifier(const check_dim_rule *rule, int candidate, int high_side, const double p1[3],
                           const double p2[3]);

/* The estimated width of a dimension's text: 2.5 a character of the value
   written with 2 decimals, trailing zeros cut. */
double sheet_check_dim_text_width(double value);

/* What places one check dimension on its view: the view's reference point
   (the electrode box's centre on the sheet) and scale; the electrode box's
   extents across and up the receiving view and along the measured axis;
   the measured extent m and its text width w; for body dimensions the body
   centre on the top view and the drawing height of the body's upper side;
   whether it is a body dimension, where the side view stands and whether
   the step dimensions follow. */
typedef struct check_dim_place {
  double rx, ry, s;
  double across, up, along;
  double m, w;
  double xc, yc, yb;
  int body, projection, step;
} check_dim_place;
/* The dimension point (z 0) of the rule's dimension: 11 beyond the box's
   half extent for box dimensions, 5.5 for body ones, outside the extension
   lines when s m < w. 1 when the top view's vertical body dimension went
   right of the view for the step dimensions (their shift flag), else 0. */
int sheet_check_dim_point(const check_dim_rule *rule, const check_dim_place *p, double out[3]);

#endif
