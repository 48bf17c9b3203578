/* The host's own geometry questions beyond the host system's interface:
   answers computed on the kernel's shapes, with no object made for them. */
#ifndef KX_GEOM_H
#define KX_GEOM_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The least distance from an object (body, face, edge or curve) to the
   plane through origin with the normal, as UF_MODL_ask_minimum_dist would
   answer for a plane object there, but without making one. 0 or an error
   code (a null normal: UF_err_bad_parameter_number_3). */
KX_HOST_API int kx_ask_plane_distance(tag_t object, const double origin[3], const double normal[3],
                                      double *distance);

/* Extends the sheet body that owns the edges across them by the distance
   (above 0): every edge, an open edge of that sheet (one face), grows a
   strip that carries its face on along the face's tangent plane, straight
   on, away from the face; where two strips leave a corner less than 120
   degrees apart in one plane a flat patch fills the gap between them; the
   strips and patches become faces of the sheet, which keeps
   its tag, its faces and their orientation. 0 and the feature, or an error
   code with the sheet unchanged (edges of several bodies or of a solid, an
   edge with two faces: UF_err_bad_parameter_number_2; strips that do not
   join the sheet: UF_err_modeling_failed). */
KX_HOST_API int kx_modl_extend_sheet(int num_edges, const tag_t *edges, double distance, tag_t *feature);

#ifdef __cplusplus
}
#endif

#endif
