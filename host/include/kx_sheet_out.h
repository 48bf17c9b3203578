/* Drawing sheets of a loaded part written to files for outside components
   (the print and vector export libraries): named drawings, in the order
   given, as the pages of one PDF, and one drawing as DXF. Drawings are
   drawn as the sheet renderer draws them (lines, texts with font, size and
   angle, in sheet millimetres). Paths are in Windows form; names in code
   page 936. Every file is made whole and then moved into place: on any
   failure the file at the path is as it was. */
#ifndef KX_SHEET_OUT_H
#define KX_SHEET_OUT_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* DXF releases written. */
#define KX_SHEET_DXF_R12 0
#define KX_SHEET_DXF_R2000 1

/* Writes the drawings of `part` named in names[0..count-1] (an exact match
   first, else one without regard to case), a page each, into one PDF.
   Errors: no part, no names, a name without its drawing, a drawing without
   views, a target folder that is missing. */
KX_HOST_API int KX_SHEET_write_pdf(tag_t part, const char *const *names, int count, const char *path);

/* Writes the named drawing of `part` as ASCII DXF of the release
   (KX_SHEET_DXF_R12 or KX_SHEET_DXF_R2000), texts in code page 936 under
   $DWGCODEPAGE ANSI_936. */
KX_HOST_API int KX_SHEET_write_dxf(tag_t part, const char *name, const char *path, int release);

#ifdef __cplusplus
}
#endif

#endif
