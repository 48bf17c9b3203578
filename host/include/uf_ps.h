/* Bodies written to and read from kernel transmit files (the names the
   commands give them end in .x_t). The file holds this host's own B-rep
   text: files written here are read back here, by any later run. */
#ifndef KX_UF_PS_H
#define KX_UF_PS_H

#include "uf_defs.h"
#include "uf_modl.h"

/* Writes the bodies of the list to the file (replacing it). */
KX_HOST_API int UF_PS_export_data(uf_list_p_t bodies, const char *file_name);
/* Writes n_bodies bodies; version and keys are accepted for the callers'
   sake; *n_unexported (may be NULL) is the count of bodies not written. */
KX_HOST_API int UF_PS_export_linked_data(tag_t *bodies, int n_bodies, const char *file_name, int version,
                                         const void *keys, int *n_unexported);
/* Reads the file's bodies into the work part, appending their tags to the
   list (made by the caller). A file that is not whole (cut short, damaged
   text, face colours out of range or not matching its bodies) is refused
   before any body is added. */
KX_HOST_API int UF_PS_import_data(const char *file_name, uf_list_p_t bodies);

#endif
