#include "runner_planes.h"

#include "my_func.h"

int ask_mcs_orientation_code(const double matrix[9], int *code) {
  double m[9];
  for (int i = 0; i < 9; ++i) m[i] = MY_round_to_decimals(matrix[i], 2) + 0.0;
  const double *x = m, *y = m + 3, *z = m + 6;
  auto is = [](const double *r, double a, double b, double c) { return r[0] == a && r[1] == b && r[2] == c; };
  // The unit digit from the row that fixes the turn and the two of its
  // components that may be 1 or -1.
  auto turn = [](const double *r, int first, int second) {
    if (r[first] == 1) return 1;
    if (r[second] == 1) return 2;
    if (r[first] == -1) return 3;
    if (r[second] == -1) return 4;
    return 0;
  };
  int hundreds = 0, unit = 0;
  if (is(z, 0, 0, 1)) hundreds = 1, unit = turn(x, 0, 1);
  else if (is(z, 0, 0, -1)) hundreds = 2, unit = turn(x, 0, 1);
  else if (is(z, 0, 1, 0)) hundreds = 3, unit = turn(x, 0, 2);
  else if (is(z, 0, -1, 0)) hundreds = 4, unit = turn(x, 0, 2);
  else if (is(z, 1, 0, 0)) hundreds = 5, unit = turn(y, 1, 2);
  else if (is(z, -1, 0, 0)) hundreds = 6, unit = turn(y, 1, 2);
  *code = hundreds && unit ? 100 * hundreds + unit : 0;
  return 1;
}

int runner_plane_origins(int code, const double lo[3], const double hi[3], double d, double e, double plane[3],
                         double floor[3]) {
  const double c[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  for (int i = 0; i < 3; ++i) plane[i] = floor[i] = c[i];
  switch (code / 100) {
    case 1: plane[2] = hi[2] + d + e, floor[2] = hi[2]; break;
    case 2: plane[2] = lo[2] - d - e, floor[2] = lo[2]; break;
    case 3: plane[1] = hi[1] + d + e, floor[1] = hi[1]; break;
    case 4: plane[1] = lo[1] - d - e, floor[1] = lo[1]; break;
    case 5: plane[0] = hi[0] + d + e, floor[0] = hi[0]; break;
    case 6: plane[0] = lo[0] - d - e, floor[0] = lo[0]; break;
    default: return 0;
  }
  return 1;
}


double runner_plane_distance(int follow, double r, double distance) { return follow && r >= 0 ? r : distance; }
