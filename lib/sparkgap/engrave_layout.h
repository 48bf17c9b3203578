/* Where and how large the electrode number is engraved: the side-face
   classes, the texts, the height limits and the placement of the side and top
   engravings. Host-free, so that every rule is tested on numbers. */
#ifndef ENGRAVE_LAYOUT_H
#define ENGRAVE_LAYOUT_H

#include <stddef.h>

#include "spark_limits.h"

/* Class 1 to 4 of a side face by its direction (components rounded to 3
   decimals) for the electrode's direction code; 0 when it fits none. */
int side_face_class(int direction_code, const double dir[3]);

/* The axis (0 X, 1 Y, 2 Z) along which a face of the class is measured. */
int side_class_extent_axis(int direction_code, int side_class);

/* The winning class among those present (present[1..4], extent[1..4]);
   0 when no class has a face. */
int choose_side_class(int direction_code, const int present[5], const double extent[5]);

/* Along (reading) and across (up) axes of the side face box. */
void side_text_axes(int direction_code, int side_class, int *along_axis, int *across_axis);

/* Plane code and angle of the side text; 0 for an unknown code or side. */
int side_text_placement(int direction_code, int side_class, int *plane_code, double *angle);

/* Counts and gaps of the rough, middle and finish electrodes, the gaps
   already written as the engraving shows them; prefixes from the catalogue. */
typedef struct engrave_values {
  int count[3];
  const char *gap_text[3];
  const char *prefix[3];
} engrave_values;

/* The one-line side text. *parts receives the number of appended parts
   (counts and gaps). 0 when the text would not fit into out_size bytes; out
   then holds the empty text. */
int build_side_text(const char *name, const engrave_values *v, int add_count, int add_space, char *out,
                    size_t out_size, int *parts);

/* Height of the side text: 0.8 x across and (along - 1) / (0.8 x L) limit
   it, L the byte length less half a byte per appended part; never more than
   max_height. The result is not above 0 when the face is too narrow. */
double limit_side_height(double along, double across, size_t text_len, int parts, double max_height);

/* The top text lines: name, counts (when asked), gaps (when asked). Each
   buffer holds SPARK_ENGRAVE_LINE_SIZE bytes. Returns the line count 1 to 3,
   or 0 when a line would not fit. */
int build_top_lines(const char *name, const engrave_values *v, int add_count, int add_space,
                    char lines[3][SPARK_ENGRAVE_LINE_SIZE]);

/* 1 when the top face's first axis is at least as long as its second. */
int top_long_axis_flag(int direction_code, const double box_min[3], const double box_max[3]);

/* Along and across axes of the top face. */
void top_text_axes(int direction_code, int long_axis_flag, int *along_axis, int *across_axis);

/* The top letter height from the face extents (0.9 of across for one line,
   0.7 of it shared by more, (along - 1) / longest line), capped by max_height. */
double limit_top_height(double along, double across, size_t longest_len, int line_count, double max_height);

/* The reading and up directions of a text in a plane code at an angle in
   degrees (right-hand turn about the plane's normal); 0 for a bad code. */
int text_frame(int plane_code, double angle, double reading[3], double up[3], double normal[3]);

/* Origins of the top lines round the face centre. */
int place_top_lines(int direction_code, int long_axis_flag, const double centre[3], double height,
                    int line_count, int *plane_code, double *angle, double origins[3][3]);

/* Anchors of line_count lines of letter height h in a text frame's own
   coordinates round its centre: the first line 0.65 x (n - 1) x h up, each
   next one 1.3 x h lower and 0.8 x h further along the reading direction. */
void frame_line_anchors(const double centre[3], double height, int line_count, double anchors[3][3]);

/* The top of the usable height of a side face (frame Y from side_min to
   side_max): the burn face's top when there is one strictly inside that
   range by more than tol, else the side face's own top. */
double side_usable_top(double side_min, double side_max, int have_burn, double burn_max, double tol);

#endif
