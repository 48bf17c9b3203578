// Points into a coordinate system object, and a system's origin and matrix.
#define UF_CALL_SOURCE "my_func"
#include "my_func.h"
#include "uf_csys.h"
#include "uf_obj.h"

namespace {

// The origin and matrix of a coordinate system object; false (and the
// catalogue message of the key) when the object is not one, false too when
// its origin or matrix cannot be read (reported): the identity at the
// absolute origin in their place would give absolute coordinates for work
// ones, a block, base or mark off by the frame's turn and shift.
bool csys_data(tag_t csys_tag, const char *not_csys_key, double csys_origin[3], double matrix_values[9]) {
  int type = 0, subtype = 0;
  UF_CALL(UF_OBJ_ask_type_and_subtype( csys_tag, &type, &subtype ));
  if (type != UF_coordinate_system_type) {
    MY_show_catalogue_text(not_csys_key, MY_FUNC_CATALOGUE);
    return false;
  }
  tag_t matrix_tag = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_csys_info( csys_tag, &matrix_tag, csys_origin )) != 0) return false;
  return UF_CALL(UF_CSYS_ask_matrix_values( matrix_tag, matrix_values )) == 0;
}

}  // namespace

int abs_to_wcsr(tag_t csys, const double abs_point[3], double out[3]) {
  double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!csys_data(csys, "abs_to_wcsr_01:", origin, matrix)) return 0;
  return MY_map_point_abs_to_csys(origin, matrix, abs_point, out);
}

int abs_to_wcsr_vec(tag_t csys, const double abs_vector[3], double out[3]) {
  int type = 0, subtype = 0;
  // Quiet host calls: a vector is asked in loops where the point mapping
  // beside it has already reported a failing system.
  if (UF_OBJ_ask_type_and_subtype(csys, &type, &subtype) != 0 || type != UF_coordinate_system_type) {
    MY_show_catalogue_text("abs_to_wcsr_01:", MY_FUNC_CATALOGUE);
    return 0;
  }
  tag_t matrix_tag = NULL_TAG;
  double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (UF_CSYS_ask_csys_info(csys, &matrix_tag, origin) != 0 || UF_CSYS_ask_matrix_values(matrix_tag, matrix) != 0)
    return 0;
  return MY_map_vector_abs_to_csys(matrix, abs_vector, out);
}

int get_wcs_math_csys_dat(tag_t csys, math_csys_record *out) {
  double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!out || !csys_data(csys, "get_wcs_math_csys_dat_01:", origin, matrix)) return 0;
  for (int i = 0; i < 3; ++i) out->origin[i] = origin[i];
  for (int i = 0; i < 9; ++i) out->matrix[i] = matrix[i];
  return 1;
}
