/* Small vector and matrix helpers: 3-vectors, 3x3 orientation matrices and
   4x4 transformation matrices.

   Layouts (the same everywhere in the host interface):
   - a 3x3 matrix is nine doubles in rows; as an orientation, row 1 is the
     system's X axis, row 2 its Y axis, row 3 its Z axis, each a unit vector in
     absolute coordinates. Mapping an absolute vector into the system is M x v,
     back out is transpose(M) x v.
   - a 4x4 matrix is sixteen doubles in rows: the rotation (or any linear
     part) in the upper-left 3x3, the translation in elements 3, 7 and 11,
     and 0, 0, 0, 1 in the last row. A point p goes to R x p + t. The first
     twelve values are the host's 12-value transformation matrix (uf_trns.h),
     so a 4x4 matrix can be handed wherever those are taken.
   - angles are in radians for UF_MTX3_ and UF_VEC3_, in degrees for UF_MTX4_
     rotations; a positive angle turns right-handed about its axis.
   Calls that can refuse their input return 0 or an error code; the others
   cannot fail. */
#ifndef KX_UF_MTX_H
#define KX_UF_MTX_H

#include "uf_defs.h"

/* ---- 3-vectors */
KX_HOST_API void UF_VEC3_add(const double vec1[3], const double vec2[3], double sum[3]);
KX_HOST_API void UF_VEC3_sub(const double vec1[3], const double vec2[3], double difference[3]);
KX_HOST_API void UF_VEC3_scale(double scale, const double vec[3], double scaled[3]);
KX_HOST_API void UF_VEC3_negate(const double vec[3], double negated[3]);
KX_HOST_API void UF_VEC3_dot(const double vec1[3], const double vec2[3], double *dot_product);
KX_HOST_API void UF_VEC3_cross(const double vec1[3], const double vec2[3], double cross_product[3]);
KX_HOST_API void UF_VEC3_mag(const double vec[3], double *magnitude);
KX_HOST_API void UF_VEC3_distance(const double point1[3], const double point2[3], double *distance);
/* unit_vec = vec / |vec|. When |vec| is not above tolerance, unit_vec is set to
   (0, 0, 0) and UF_err_bad_parameter_number_1 returned; magnitude is always set.
   vec and unit_vec may be the same array. */
KX_HOST_API int UF_VEC3_unitize(const double vec[3], double tolerance, double *magnitude, double unit_vec[3]);
/* The angle (radians, 0 <= angle < 2 pi) that turns vec_from onto vec_to,
   counter-clockwise when seen from the tip of vec_ccw. Refuses a zero vector. */
KX_HOST_API int UF_VEC3_angle_between(const double vec_from[3], const double vec_to[3], const double vec_ccw[3],
                                      double *angle);
/* is_parallel = 1 when the two directions are parallel or opposite: the cross
   product of their unit vectors is not longer than tolerance (the sine of the
   angle between them). A zero vector counts as parallel to every vector. */
KX_HOST_API int UF_VEC3_is_parallel(const double vec1[3], const double vec2[3], double tolerance, int *is_parallel);

/* ---- 3x3 matrices */
KX_HOST_API void UF_MTX3_identity(double mtx[9]);
/* An orientation from an X and a Y direction: X normalised, Y made
   perpendicular to X and normalised, Z = X x Y. Refuses (UF_err_matrix_invalid)
   a zero X or a Y parallel to X; mtx is then untouched. */
KX_HOST_API int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double mtx[9]);
/* The rotation by angle (radians) about axis: UF_MTX3_vec_multiply(v, mtx)
   then turns v right-handed about the axis. Refuses a zero axis. */
KX_HOST_API int UF_MTX3_rotate_about_axis(const double rotation_axis[3], double angle, double mtx[9]);
/* vec_product = mtx x vec */
KX_HOST_API void UF_MTX3_vec_multiply(const double vec[3], const double mtx[9], double vec_product[3]);
/* vec_product = transpose(mtx) x vec */
KX_HOST_API void UF_MTX3_vec_multiply_t(const double vec[3], const double mtx[9], double vec_product[3]);
/* mtx_product = mtx1 x mtx2 */
KX_HOST_API void UF_MTX3_multiply(const double mtx1[9], const double mtx2[9], double mtx_product[9]);
KX_HOST_API void UF_MTX3_transpose(const double mtx[9], double transpose[9]);
KX_HOST_API void UF_MTX3_determinant(const double mtx[9], double *determinant);
/* Refuses (UF_err_matrix_invalid) a singular matrix. */
KX_HOST_API int UF_MTX3_invert(const double mtx[9], double inverse[9]);
/* Makes the rows orthonormal and right-handed, keeping the direction of
   row 1 and the plane of rows 1 and 2. Refuses a degenerate matrix. */
KX_HOST_API int UF_MTX3_orthonormalize(double mtx[9]);
/* The rows of an orientation. */
KX_HOST_API void UF_MTX3_x_vec(const double mtx[9], double x_vec[3]);
KX_HOST_API void UF_MTX3_y_vec(const double mtx[9], double y_vec[3]);
KX_HOST_API void UF_MTX3_z_vec(const double mtx[9], double z_vec[3]);

/* ---- 4x4 matrices */
KX_HOST_API void UF_MTX4_identity(double mtx[16]);
/* [scale x rotation | translation]: a point p goes to scale x R x p + t. */
KX_HOST_API void UF_MTX4_initialize(double scale, const double translation[3], const double rotation[9], double mtx[16]);
/* The rotation by angle (degrees) about the line through point along axis.
   Refuses a zero axis. */
KX_HOST_API int UF_MTX4_rotation(const double point[3], const double axis[3], double angle, double mtx[16]);
/* The reflection in the plane through point with the normal. Refuses a zero normal. */
KX_HOST_API int UF_MTX4_mirror(const double point[3], const double normal[3], double mtx[16]);
/* The rigid motion that carries the frame (from_origin, from_x, from_y) onto
   (to_origin, to_x, to_y): a point with coordinates (a, b, c) in the first
   frame lands on the point with the same coordinates in the second. The axes
   are taken as UF_MTX3_initialize takes them; degenerate axes are refused. */
KX_HOST_API int UF_MTX4_csys_to_csys(const double from_origin[3], const double from_x_axis[3],
                                     const double from_y_axis[3], const double to_origin[3],
                                     const double to_x_axis[3], const double to_y_axis[3], double mtx[16]);
/* The point vec transformed (translation included). */
KX_HOST_API void UF_MTX4_vec3_multiply(const double vec[3], const double mtx[16], double vec_product[3]);
/* mtx_product = mtx1 x mtx2: the transform that applies mtx2 first, then mtx1. */
KX_HOST_API void UF_MTX4_multiply(const double mtx1[16], const double mtx2[16], double mtx_product[16]);
/* Refuses (UF_err_matrix_invalid) a singular matrix. */
KX_HOST_API int UF_MTX4_invert(const double mtx[16], double inverse[16]);
/* The upper-left 3x3 and the translation of a 4x4 matrix. */
KX_HOST_API void UF_MTX4_ask_rotation(const double mtx[16], double rotation[9]);
KX_HOST_API void UF_MTX4_ask_translation(const double mtx[16], double translation[3]);

#endif
