/* Drawings exported as binary CGM (the drawing set of version 1: lines,
   filled outlines, arcs, texts in a declared double-byte character set,
   direct colours, absolute widths, coordinates in micrometres). The file
   appears whole or not at all. */
#ifndef KX_UF_CGM_H
#define KX_UF_CGM_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Export options. Only the defaults are written today; other values are
   refused, so that a caller never gets a file other than it asked for. */
typedef struct UF_CGM_export_options_s {
  long long size_mode;   /* offset 0: 0 the drawing's own sheet size */
  int reserved[20];      /* 0 */
  int text_mode;         /* offset 88: 0 texts written as text */
  int reserved_end;      /* 0 */
} UF_CGM_export_options_t;

/* Fills *options with the defaults (all 0). */
KX_HOST_API int UF_CGM_ask_default_export_options(UF_CGM_export_options_t *options);

/* Writes the drawing (of any loaded part) to the CGM file (Windows form).
   Errors: not a drawing, a drawing without views, options other than the
   defaults, a target folder that is missing. */
KX_HOST_API int UF_CGM_export_cgm(tag_t drawing, UF_CGM_export_options_t *options, const char *file_name);

/* Imports a CGM file of the subset the export writes (kx_cgm_read.h) into
   the work part as one new drawing: a custom sheet of the picture's extent
   at scale 1, named CGM_<n> with a number no object bears, its lines and
   outlines as sheet lines, its arcs as sheet arcs and its texts as notes
   (their height and angle kept; colours and widths are not carried). The
   new drawing is shown. options may be NULL. Errors: no such file, a file
   outside the subset, damaged or truncated (nothing is made then). */
KX_HOST_API int UF_CGM_import_cgm(const char *file_name, void *options);

#ifdef __cplusplus
}
#endif

#endif
