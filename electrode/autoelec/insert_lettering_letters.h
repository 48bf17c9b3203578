/* The insert lettering CAM command's solid letters: each character's curves
   from the letter template part temp\kx_part.prt, extruded, set side by
   side, scaled to the text height, laid into the face at the site and
   subtracted from the insert. */
#ifndef KX_INSERT_LETTERING_LETTERS_H
#define KX_INSERT_LETTERING_LETTERS_H

#include "uf_defs.h"

KX_BEGIN_C

/* What the letters are made of and where they go. */
typedef struct letter_solids_request {
  const char *catalogue;     /* the command's catalogue */
  const char *text;          /* the text (upper-cased here) */
  double height;             /* REAL_1: the scale */
  double depth;              /* REAL_2 */
  double angle;              /* REAL_3, degrees about the normal */
  const double *site;        /* the site point */
  const double *normal;      /* the unit face normal there */
  tag_t insert;              /* the solid the letters are cut from */
  int component_mode;        /* RADIO_0 = 1 */
  tag_t component_solid;     /* the picked solid of a component */
  int failed;                /* out: 1 when the host failed the letters (not a refused text) */
} letter_solids_request;

/* The direction code of a normal: +1 z >= 0.5, -1 z <= -0.5, +-3 by x, +-2
   by y, else +1. */
int site_direction_code(const double n[3]);

/* The font the letter template part's letters were drawn from (its glyphs
   at one unit high, centred on their cells: runner/make_glyph_template). */
#define TEMPLATE_LETTER_FONT "Arial"

/* Cuts the text into the insert; 1 when the letters were subtracted, else 0
   after a message, with no letter left in the part. */
int mr_kz(letter_solids_request *request);

/* The notes that engrave the letters mr_kz cuts for the request: one note a
   letter, in the template letters' font at the text height, each laid by
   the letters' own transform over its letter (its outline's middle on its
   cell, its baseline half a height under the cell's middle, on the face)
   and read along the letters in the plane of the frame (rows X, Y, Z) the
   CAM text lays them in; in the displayed part's coordinates. The count
   made into notes (at most max; 0 when none could be, reported). */
int template_letter_notes(const letter_solids_request *request, const double frame[9], tag_t *notes, int max);

KX_END_C

#endif
