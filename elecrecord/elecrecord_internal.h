/* Seams of the electrode-record library for its own tests. */
#ifndef KX_ELECRECORD_INTERNAL_H
#define KX_ELECRECORD_INTERNAL_H

#include "glyph_outline_source.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The provider the layout asks for outlines: glyph_outline_source unless a
   test puts another in its place (NULL puts it back). */
typedef int (*glyph_source_fn)(const char *character, const char *font_name, double height, double width_ratio,
                               glyph_outline_point *points, int *count);
void elecrecord_set_glyph_source(glyph_source_fn source);

#ifdef __cplusplus
}
#endif

#endif
