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

/* What kx_modl_ask_solid_soundness finds wrong with a body, the first of
   these in this order; KX_SOLID_SOUND when nothing. */
#define KX_SOLID_SOUND 0
#define KX_SOLID_NOT_ONE_SOLID 1      /* a sheet, several solids or shells */
#define KX_SOLID_OPEN 2               /* an edge of its shell with one face */
#define KX_SOLID_INVALID 3            /* the kernel's check refuses it */
#define KX_SOLID_NO_VOLUME 4          /* volume 0 or below */
#define KX_SOLID_BEYOND_ITS_BOX 5     /* more volume than its box holds */

/* Whether the body is one sound solid: one solid of one closed shell
   (every edge between two faces), valid by the kernel's full check
   (geometry too), its volume above 0 and within its own box. 0 with
   *finding one of KX_SOLID_..., or an error code (not a body:
   UF_err_bad_parameter_number_1, a null or dead tag: its own code). */
KX_HOST_API int kx_modl_ask_solid_soundness(tag_t body, int *finding);

/* The volume (mm3) the two bodies hold in common, from the kernel's common
   of their shapes, made for the question alone: no object is made and
   both bodies stay as they are. 0 when they do not meet; an error code
   when either is no solid body or the kernel cannot tell. */
KX_HOST_API int kx_modl_ask_common_volume(tag_t body, tag_t other, double *volume);

#ifdef __cplusplus
}
#endif

#endif
