/* Matrices, coordinate systems and the work coordinate system (WCS).

   A matrix object (UF_matrix_type) holds a 3x3 orientation in the layout of
   uf_mtx.h: rows X, Y, Z axis as unit vectors in absolute coordinates. Only a
   right-handed orthonormal matrix is stored (within 1e-5; it is stored
   re-orthonormalised); anything else is refused with UF_err_matrix_invalid.
   A coordinate-system object (UF_coordinate_system_type) is an origin in
   absolute coordinates and a matrix object.

   Every part has a WCS; it belongs to the part's state, so an undo restores
   it and the part file keeps it. UF_CSYS_set_wcs makes a coordinate system
   the WCS; asking the WCS afterwards gives that system's tag, so a caller can
   remember the tag and set it back later. Deleting the coordinate system that
   is the WCS leaves the WCS where it was (the next UF_CSYS_ask_wcs gives a new
   tag for it). The WCS is that of the display part. */
#ifndef KX_UF_CSYS_H
#define KX_UF_CSYS_H

#include "uf_defs.h"

/* Subtypes of UF_coordinate_system_type */
#define UF_csys_normal_subtype 0
#define UF_csys_wcs_subtype 1

/* Coordinate frames of UF_CSYS_map_point. Without assemblies the work part's
   absolute coordinates are the display part's. */
#define UF_CSYS_ROOT_COORDS 1       /* absolute coordinates of the display part */
#define UF_CSYS_WORK_COORDS 2       /* absolute coordinates of the work part */
#define UF_CSYS_ROOT_WCS_COORDS 3   /* the WCS of the display part */

KX_HOST_API int UF_CSYS_create_matrix(const double matrix_values[9], tag_t *matrix_id);
KX_HOST_API int UF_CSYS_ask_matrix_values(tag_t matrix_id, double matrix_values[9]);

/* A coordinate system at origin (absolute) with the orientation of the matrix
   object. A temporary one is the same object, marked as made for a moment
   (commands delete it, or leave it as the WCS). */
KX_HOST_API int UF_CSYS_create_csys(const double csys_origin[3], tag_t matrix_id, tag_t *csys_id);
KX_HOST_API int UF_CSYS_create_temp_csys(const double csys_origin[3], tag_t matrix_id, tag_t *csys_id);
KX_HOST_API int UF_CSYS_ask_csys_info(tag_t csys_id, tag_t *csys_matrix_id, double csys_origin[3]);
KX_HOST_API int UF_CSYS_set_origin(tag_t csys_id, const double csys_origin[3]);

/* The orientation of an object: a coordinate system's matrix, a planar face's
   or a circle's axes, a view's matrix. Objects that have none answer 0 with
   matrix_id NULL_TAG; a deleted or unknown tag is an error. */
KX_HOST_API int UF_CSYS_ask_matrix_of_object(tag_t object_id, tag_t *matrix_id);
/* Gives a coordinate system the orientation of a matrix object. */
KX_HOST_API int UF_CSYS_edit_matrix_of_object(tag_t object_id, tag_t matrix_id);

KX_HOST_API int UF_CSYS_ask_wcs(tag_t *wcs_id);
KX_HOST_API int UF_CSYS_set_wcs(tag_t wcs_id);

/* Maps a point between the frames above. */
KX_HOST_API int UF_CSYS_map_point(int input_csys, const double input_point[3], int output_csys,
                                  double output_point[3]);

#endif
