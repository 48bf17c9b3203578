/* Drawing steps the program sheet's page, note and view sources share
   (internal to progsheetlib). */
#ifndef KX_PROG_SHEET_DRAWING_H
#define KX_PROG_SHEET_DRAWING_H

#include "geomlib.h"
#include "progsheetlib.h"

/* A one-line note at (x, y) with the alignment, size, aspect and spacing
   given, by the note component (shim) or the host's note call, thin, in
   the colour while the note colours are on; the lettering preferences as
   they were afterwards. false (named in the listing) when no note was made. */
bool prog_sheet_note(const prog_sheet_run *run, const char *text, double x, double y, int align, double size,
                     double aspect, double spacing, int color, bool shim);
/* A drawing of height x width millimetres, scale 1, metric; false when the
   host refuses it (reported). */
bool prog_new_drawing(const char *name, double high, double width, tag_t *drawing);
/* The material text of a body whose electrode record names materials: the
   one name they share, or each named entry led by its rough, middle and
   finish marks, joined by ";"; with no entry the body's MR_MATERAL (empty
   when it has none, or when a catalogue text or position is missing). */
void prog_elec_material_of_entries(const prog_sheet_run *run, tag_t body, const spark_attr_record *rec, char *out,
                                   size_t size);

#endif
