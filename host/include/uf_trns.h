/* Transformation matrices and the transform of objects.

   A transformation matrix is twelve doubles: the first three rows of the 4x4
   matrix of uf_mtx.h (rotation or linear part in columns 1 to 3, translation
   in column 4), so a 16-value UF_MTX4_ matrix can be passed where one is
   taken. A point p goes to R x p + t. Angles are in degrees, right-handed.
   Scalar inputs are passed by address, as this family always has. A status
   of 0 means success. */
#ifndef KX_UF_TRNS_H
#define KX_UF_TRNS_H

#include "uf_defs.h"

/* The model's size: every position in a part lies within this distance of
   the absolute origin along each axis (millimetres, a cube 1 km across), so
   that the kernel's tolerances hold everywhere in it. uf5947 and the point
   dialogs refuse a value that is not finite or a position beyond it, and a
   part file that holds one is refused whole when read. */
#define UF_TRNS_MODEL_SIZE 500000.0

/* Status of the builders when an input is degenerate (zero axis or normal,
   object that is not a coordinate system or plane). */
#define UF_TRNS_STATUS_BAD_INPUT 1
/* Status of uf5947 when an object could not be transformed. */
#define UF_TRNS_STATUS_FAILED 11

/* The motion that carries coordinate system from_csys onto to_csys. */
KX_HOST_API void uf5940(const tag_t *from_csys, const tag_t *to_csys, double matrix[12], int *status);
/* product: first applied, then second. */
KX_HOST_API void uf5942(const double first[12], const double second[12], double product[12]);
/* Translation by a vector. */
KX_HOST_API void uf5943(const double translation[3], double matrix[12]);
/* Rotation by *degrees about the line through origin along direction. */
KX_HOST_API void uf5945(const double origin[3], const double direction[3], const double *degrees, double matrix[12],
                        int *status);
/* Reflection in a plane object (or datum plane). */
KX_HOST_API void uf5946(const tag_t *plane, double matrix[12], int *status);

/* Transforms objects by a matrix.
   move_or_copy: 1 moves the objects, 2 copies them (the copies' tags go to
   copies[i], in the order of objects).
   dest_layer: 0 keeps each object's own layer, -1 puts the results on the work
   layer, 1 to 256 on that layer.
   trace_curves: 1 draws trace curves (their group tag goes to
   *trace_curve_group), 2 draws none.
   status: 0 on success, UF_TRNS_STATUS_FAILED when an object could not be
   transformed: among others a matrix holding a value that is not finite, or
   an object that would reach beyond UF_TRNS_MODEL_SIZE (the error message
   says which; nothing is moved or copied then). */
KX_HOST_API void uf5947(const double matrix[12], const tag_t objects[], const int *n_objects, const int *move_or_copy,
                        const int *dest_layer, const int *trace_curves, tag_t copies[], tag_t *trace_curve_group,
                        int *status);

#endif
