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

/* Cuts the text into the insert; 1 when the letters were subtracted, else 0
   after a message, with no letter left in the part. */
int mr_kz(letter_solids_request *request);

KX_END_C

#endif
