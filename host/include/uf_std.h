/* Binary STL files of solid bodies: a file is opened, bodies are meshed
   into it, and it is written when it is closed, whole or not at all. */
#ifndef KX_UF_STD_H
#define KX_UF_STD_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opens an STL file to be filled (Windows path). append 1 keeps the facets
   of an existing binary STL file of that name; header (up to 80 bytes, may
   be NULL) heads the file. *file_handle is freed by UF_STD_close_stl_file. */
KX_HOST_API int UF_STD_open_binary_stl_file(const char *file_name, logical append, const char *header,
                                            void **file_handle);
/* Meshes the solid body into the file, its points given in the coordinates
   of csys (NULL_TAG: absolute). facet_tol is the chord tolerance; edges of
   facets are kept between min_edge_len and max_edge_len where the mesher
   can. *num_errors (may be NULL) counts the faces that could not be
   meshed. */
KX_HOST_API int UF_STD_put_solid_in_stl_file(void *file_handle, tag_t csys, tag_t body, double min_edge_len,
                                             double max_edge_len, double facet_tol, int *num_errors);
/* Writes the file (a temporary file beside it, then a rename) and frees the
   handle, also when the write fails. */
KX_HOST_API int UF_STD_close_stl_file(void *file_handle);

#ifdef __cplusplus
}
#endif

#endif
