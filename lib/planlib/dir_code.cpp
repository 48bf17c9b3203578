/* Direction codes and orientation codes of machining frames. */
#define UF_CALL_SOURCE "operation_row_planner"
#include "planlib.h"

#include "my_func.h"
#include "uf_csys.h"

// Translates machining-frame directions between a signed number from 1 to 3, a three-digit code
// and a unit vector. The hundreds of a code give the Z axis, the last digit the turn about it, and
// 0 stands for a frame along no absolute axis or one that could not be read. Matrices become codes
// in matrix_dir_code, fed with absolute axes by ask_csys_dir_code or with an electrode's own axes
// by elec_frame_dir_code. The tables here must stay in step, or one code would mean two axes.
int direction_code_vector(int direction, double vector[3])
{
  static const double kVectors[7][3] = {
      {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
  if (direction < -3 || direction > 3 || direction == 0) return 0;
  for (int i = 0; i < 3; i++) vector[i] = kVectors[direction + 3][i];
  return 1;
}

int dir_code_direction(int dir_code)
{
  // Code 0 falls to 1 here, the same answer as 1xx, whereas dir_code_axis refuses it. 301 gives
  // -2, which direction_code_vector turns into (0, 1, 0).
  switch (dir_code / 100) {
    case 1: return 1;
    case 2: return -1;
    case 3: return -2;
    case 4: return 2;
    case 5: return 3;
    case 6: return -3;
    default: return 1;
  }
}

int dir_code_axis(int dir_code, double axis[3])
{
  static const double kAxes[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  int a = dir_code / 100;
  if (dir_code < 101 || dir_code > 604 || a < 1 || a > 6) return 0;
  for (int i = 0; i < 3; i++) axis[i] = kAxes[a - 1][i];
  return 1;
}

/* The hundreds of a Z axis, 0 when it lies on no absolute axis. */
static int z_axis_digit(const double z[3])
{
  static const double kAxes[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  for (int a = 0; a < 6; a++)
    if (z[0] == kAxes[a][0] && z[1] == kAxes[a][1] && z[2] == kAxes[a][2]) return a + 1;
  return 0;
}

int matrix_dir_code(const double matrix[9])
{
  double m[9];
  // The axis tests below compare with exact 0, 1 and -1, so numeric noise has to be rounded away
  // first.
  for (int i = 0; i < 9; i++) m[i] = MY_round_to_decimals(matrix[i], 2) + 0.0;   /* -0 compares as 0 */
  const double *x = m, *y = m + 3;
  int a = z_axis_digit(m + 6);
  if (a == 0) return 0;
  /* The second digit follows X (its x, then its y or z component), or the
     Y axis for a tool axis along X. */
  const double *v = a <= 4 ? x : y;
  int first = a <= 4 ? 0 : 1;
  int second = a <= 2 ? 1 : 2;
  int b = 0;
  if (v[first] == 1) b = 1;
  else if (v[second] == 1) b = 2;
  else if (v[first] == -1) b = 3;
  else if (v[second] == -1) b = 4;
  return b == 0 ? 0 : 100 * a + b;
}

int ask_csys_dir_code(tag_t csys, int *dir_code)
{
  tag_t matrix = 0;
  double values[9];
  *dir_code = 0;
  // A failed read leaves the code at 0 and still answers 1; read_frame tells it from a tilted
  // frame by the failure count.
  if (UF_CALL(UF_CSYS_ask_matrix_of_object(csys, &matrix)) != 0) return 1;
  if (UF_CALL(UF_CSYS_ask_matrix_values(matrix, values)) != 0) return 1;
  *dir_code = matrix_dir_code(values);
  return 1;
}

int check_dir_code_axis(int dir_code, int direction)
{
  static const int kDirection[7] = {0, -1, 1, 2, -2, -3, 3};
  int a = dir_code / 100;
  if (dir_code < 101 || dir_code > 604 || dir_code % 100 < 1 || dir_code % 100 > 4) return 0;
  return kDirection[a] == direction;
}

int elec_frame_dir_code(tag_t csys, const elec_cam_data *electrodes)
{
  int k = 0;
  if (!electrodes || !electrodes->elec_data.own_frame) {
    ask_csys_dir_code(csys, &k);
    return k;
  }
  tag_t matrix = 0;
  double m[9], origin[3], local[9];
  if (UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return 0;
  const double *own = electrodes->elec_data.frame_axes;
  // Row r is axis r of the csys measured along the electrode's own axes, so a csys that coincides
  // with that frame gives the identity and code 101, however the part is tilted.
  for (int r = 0; r < 3; r++)
    for (int i = 0; i < 3; i++)
      local[3 * r + i] = m[3 * r] * own[3 * i] + m[3 * r + 1] * own[3 * i + 1] + m[3 * r + 2] * own[3 * i + 2];
  return matrix_dir_code(local);
}
