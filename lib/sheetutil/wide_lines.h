/* The wide line of the sheet utilities' frames, list cells and notes. */
#ifndef KX_SHEETUTIL_WIDE_LINES_H
#define KX_SHEETUTIL_WIDE_LINES_H

#include "uf_defs.h"

KX_BEGIN_C

/* The width code of the wide line on a release: 2 below 8.5, else 5. */
int wide_line_code(double release);

/* Gives the object the wide line of the running release; the host's code
   (reported when it fails). */
int set_obj_wide_line(tag_t object);

/* A one-line horizontal drafting note at origin (drawing coordinates) with
   the wide line; 1 with its tag, 0 (reported) when the host refused it. */
int create_wide_note(char *text[], double origin[3], tag_t *note);

KX_END_C

#endif
