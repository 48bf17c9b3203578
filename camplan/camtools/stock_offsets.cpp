/* Stock block corners by burn direction (see the header). */
#include "stock_offsets.h"

/* Per direction: which axis takes the top and bottom offsets, whether the
   top lies on the minimum side, and the axes that take the X and Y
   offsets. */
typedef struct offset_row {
  int dir;
  int top_axis;
  int top_on_min;
  int x_axis;
  int y_axis;
} offset_row;

static const offset_row kRows[] = {
    /* dir  top axis  top on min  X offset on  Y offset on */
    {1, 2, 1, 0, 1},
    {-1, 2, 0, 0, 1},
    {2, 1, 0, 0, 2},
    {-2, 1, 1, 0, 2},
    {3, 0, 1, 1, 2},
    {-3, 0, 0, 1, 2},
};
static const offset_row kNoDirection = {0, 2, 0, 0, 1};

void stock_block_corners(int dir, const double box_min[3], const double box_max[3], const stock_offsets *o,
                         double block_min[3], double block_max[3]) {
  const offset_row *row = &kNoDirection;
  for (const offset_row &r : kRows)
    if (r.dir == dir) row = &r;
  for (int k = 0; k < 3; ++k) {
    block_min[k] = box_min[k];
    block_max[k] = box_max[k];
  }
  block_min[row->x_axis] -= o->x;
  block_max[row->x_axis] += o->x;
  block_min[row->y_axis] -= o->y;
  block_max[row->y_axis] += o->y;
  if (row->top_on_min) {
    block_min[row->top_axis] -= o->top;
    block_max[row->top_axis] += o->bottom;
  } else {
    block_min[row->top_axis] -= o->bottom;
    block_max[row->top_axis] += o->top;
  }
}
