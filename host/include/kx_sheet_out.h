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

/* One item of what a drawing's page shows, in sheet millimetres: a text's
   box (is_text 1: where its glyphs' ink lies, a twentieth of its height
   wider all round), a filled shape's box (is_text 2: an arrowhead, whose
   outline comes as segments too, or a point's dot) or a stroked segment p-q (is_text 0) of
   pen `width` with its box grown by half the pen. The owner is the annotation,
   member view or table that draws it; NULL_TAG for the sheet's own curves
   (frame and title-block lines). */
typedef struct KX_SHEET_item_s {
  tag_t owner;
  int is_text;
  double box[4];   /* xmin, ymin, xmax, ymax */
  double p[2], q[2];
  double width;
} KX_SHEET_item_t;

/* The items a drawing's page shows as the sheet renderer draws it (views
   with hidden lines removed, sheet curves, annotations, tables), or with
   `only` an annotation of the drawing, only that annotation's items as it
   stands now (none when it is not shown or is no annotation of the
   drawing), or with `only` the drawing itself, everything but its member
   views (their hidden-line projections are most of the cost of a read:
   for the sheet's own lines and the texts). *items is freed with UF_free; *count may be 0. Errors: no
   count or items pointer, not an object of a loaded part. */
KX_HOST_API int KX_SHEET_ask_items(tag_t drawing, tag_t only, int *count, KX_SHEET_item_t **items);

/* The objects that stand on a drawing: its own curves and points (made
   while it was shown: the frame, the title block's lines), its member
   views, notes, labels, symbols, dimensions and tables, in creation order;
   found without a walk over the other sheets' objects. *objects is freed
   with UF_free; *count may be 0. Errors: no count or objects pointer, not
   a drawing of a loaded part. */
KX_HOST_API int KX_SHEET_ask_objects(tag_t drawing, int *count, tag_t **objects);

#ifdef __cplusplus
}
#endif

#endif
