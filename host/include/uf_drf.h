/* Drafting objects: notes.

   A note (UF_drafting_entity_type, UF_draft_note_subtype) is made in the work
   part and holds its text lines as given (code page 936, any length, empty
   lines kept), its origin (absolute coordinates; on a drawing, drawing
   coordinates with z 0) and whether it reads horizontally or vertically. It
   belongs to the part's state: the part file and undo keep it, and the usual
   object calls (names, display properties, attributes, delete) work on it.

   UF_DRF_create_note clears *note_tag first, so a failed call never leaves
   a tag behind that a caller could take for the note. */
#ifndef KX_UF_DRF_H
#define KX_UF_DRF_H

#include "uf_defs.h"
#include "uf_object_types.h"

/* Reading direction of a note */
#define UF_DRF_NOTE_HORIZONTAL 0
#define UF_DRF_NOTE_VERTICAL 1

/* num_lines_text >= 1 lines, none of them null; origin_3d 3 reals;
   h_or_v UF_DRF_NOTE_HORIZONTAL or UF_DRF_NOTE_VERTICAL. */
KX_HOST_API int UF_DRF_create_note(int num_lines_text, char *text_string[], double origin_3d[3], int h_or_v,
                                   tag_t *note_tag);

/* The note's lines in host memory (free with UF_free_string_array). */
KX_HOST_API int UF_DRF_ask_note_text(tag_t note_tag, int *num_lines_text, char ***text_string);

/* The note's origin and reading direction; h_or_v may be null. */
KX_HOST_API int UF_DRF_ask_note_origin(tag_t note_tag, double origin_3d[3], int *h_or_v);

#endif
