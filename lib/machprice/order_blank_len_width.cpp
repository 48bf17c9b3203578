/* A blank box turned to its burn direction. */
#include <stdlib.h>

#include "machprice.h"

// Puts the side along the burn axis in slot 2 and the longer of the other two in slot 0: with dir
// 3 the burn axis is X, so a 10 x 20 x 30 box comes out as 30, 20, 10.
int order_blank_len_width(int dir, const double min[3], const double max[3], double out_min[3], double out_max[3]) {
  int along;
  switch (abs(dir)) {
    case 1: along = 2; break;
    case 2: along = 1; break;
    case 3: along = 0; break;
    default: return 1;
  }
  int a = along == 0 ? 1 : 0, b = along == 2 ? 1 : 2;
  if (max[b] - min[b] > max[a] - min[a]) {
    int t = a;
    a = b, b = t;
  }
  out_min[0] = min[a], out_max[0] = max[a];
  out_min[1] = min[b], out_max[1] = max[b];
  out_min[2] = min[along], out_max[2] = max[along];
  return 1;
}
