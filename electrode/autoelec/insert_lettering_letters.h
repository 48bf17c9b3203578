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
} letter_solids_request;

/* The template layer of a character: 1-9 the digits 1-9, 10 the 0, 11-36
   A-Z (any case), 37 _, 38 -, 39 #, 40 ., 41 *, 42 +; 0 for any other. */
int template_letter_layer(unsigned char c);
/* 1 when every byte of the text has a template layer (and it is not empty). */
int template_letters_allowed(const char *text);
/* The direction code of a normal: +1 z >= 0.5, -1 z <= -0.5, +-3 by x, +-2
   by y, else +1. */
int site_direction_code(const double n[3]);

/* Cuts the text into the insert; 1 when the letters were subtracted, else 0
   after a message (letters made so far stay in the part). */
int mr_kz(const letter_solids_request *request);

KX_END_C

#endif
