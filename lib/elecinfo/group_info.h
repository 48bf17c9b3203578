/* Rules of the electrode group information that need no host: the next
   group name after an apply, the lines of the group's name note and where
   the note stands beside the strip. */
#ifndef KX_GROUP_INFO_H
#define KX_GROUP_INFO_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* The name after name: a trailing number grows by one ("%d", leading zeros
   dropped), a last letter A to Y becomes the next letter (Z stays), else
   "_1" is appended. Letters are taken as they are (the caller upper-cases).
   out holds size bytes; 0 when the result does not fit (out empty). */
int next_group_name(const char *name, char *out, size_t size);

/* The stages of a strip in the order of the note's lines: rough, middle,
   finish. */
typedef struct group_note_stage {
  const char *label;   /* the stage's catalogue label */
  int count;           /* electrodes of the stage; 0 leaves it out */
  double gap;          /* spark gap, written at 3 decimals without trailing zeros */
} group_note_stage;

/* The lines of the name note: the name, then (when asked and not empty) the
   count line "label count+label count..." and the gap line "labelgap...",
   each made of the stages with a count above zero (middle and finish
   counts always after a "+"). 1 to 3 lines of
   line_size bytes each; the number of lines. */
int group_note_lines(const char *name, const group_note_stage stages[3], int add_counts, int add_gaps,
                     char lines[3][256]);

/* The note's position beside the strip's box: half width w = ratio x height
   x name_bytes x 0.5; x = xmin - w - 20 on the left (side 0), xmax + w + 20
   on the right; y the box's middle, raised by (lines - 1) x 1.3 x height / 2
   for lettering (kind 1); z = zmin. */
void group_note_origin(const double min[3], const double max[3], double height, double ratio, size_t name_bytes,
                       int lines, int kind, int side, double origin[3]);

KX_END_C

#endif
