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

#ifdef __cplusplus
}
#endif

#endif
