/* The texts and the column layout of coordinate labels. Plain functions on
   numbers and arrays; no host calls. */
#ifndef KX_COORD_LABELS_H
#define KX_COORD_LABELS_H

#include "uf_defs.h"

KX_BEGIN_C

#define COORD_LABEL_LINE_BUFSIZE 96

/* The lines of a label for point p with the coordinates show[0..2] (X, Y,
   Z): one line per shown coordinate ("X:12.500", three decimals) when
   one_per_line, else one line ("X=12.5; Y=-3;Z=40.125", trailing zeros
   cut). The number of lines (0 when nothing is shown). */
int coord_label_lines(const double p[3], const int show[3], int one_per_line,
                      char lines[3][COORD_LABEL_LINE_BUFSIZE]);

/* One label of the drawing columns. */
typedef struct label_slot {
  double x, y;   /* the point on the drawing */
  int lines;     /* its label's line count */
  int index;     /* the point's pick order */
  int right;     /* out: 1 right column, 0 left */
  double label_y; /* out: the label's height */
} label_slot;

/* Puts each point in the right column (x at or right of the middle of
   x_left..x_right) or the left one, and stacks the labels of each column
   so that they do not overlap: in each column the points above the middle
   of its lowest and highest point (all of them when it has one) keep their
   height or are raised over the label below them by its lines x pitch; the
   others are lowered under the label above them likewise. The order of
   placing is written to order[] (count entries): right upper, right lower,
   left upper, left lower. Always 1. */
int stack_label_columns(label_slot *slots, int count, double x_left, double x_right, double pitch, int *order);

KX_END_C

#endif
