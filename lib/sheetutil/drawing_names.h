/* Drawing names and view display settings of the drawing commands. */
#ifndef KX_SHEETUTIL_DRAWING_NAMES_H
#define KX_SHEETUTIL_DRAWING_NAMES_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* 1 when two code page 936 names are equal with Latin letters compared
   without regard to case (a two-byte character must match exactly). */
int MY_names_equal_nocase(const char *a, const char *b);

/* The first of base, base_1, base_2, ... that no drawing of the work part
   carries, letter case aside, into out (size bytes; a candidate that does
   not fit is cut at a character boundary). A failed drawing list is
   reported and read as no drawings. 1. */
int MY_unique_drawing_name(const char *base, char *out, size_t size);

/* The name choice without the host: the first free candidate among the
   count names given. */
void unique_name_among(const char *base, const char *const *names, int count, char *out, size_t size);

/* The release adjustment of a member view's display record (uf_draw.h):
   from release 10 on the smooth-edge gap 2, the virtual-intersection gap 0,
   the shaded-edge font 2 and the shaded hidden-line font 2; below it
   nothing. The thread display stays as it is. The release is read once
   per load. Returns 10. */
int MY_adjust_view_display_by_release(void *view_display_record);

KX_END_C

#endif
