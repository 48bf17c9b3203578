/* The faces of an electrode that carry the EDM colour: their area, their
   area projected on the burn direction and their box. */
#ifndef KX_EDM_FACES_H
#define KX_EDM_FACES_H

#include "uf_defs.h"

KX_BEGIN_C

/* The vector along which faces of an electrode of that direction code burn
   (1: -Z, -1: +Z, 2: +Y, -2: -Y, 3: -X, -3: +X); 0 for another code. */
int edm_vector_of(int dir, double v[3]);

typedef struct edm_face_sums {
  int faces;          /* faces of the colour */
  double area;        /* mm2 */
  double projected;   /* mm2 on the burn direction; 0 without one */
  double box_min[3];  /* box of those faces (when faces > 0) */
  double box_max[3];
} edm_face_sums;

/* Sums the faces of the solid in the EDM colour. dir 0 leaves the projected
   area and the box out. A face's area comes from the host's mass properties
   of its copy (0.005 cm2 when they cannot be had); a face turned towards
   the burn direction, or across it, adds area times the cosine to its
   normal (a cosine within 0.005 of 0 counts as 0). 1; 0 when a face's area
   is not above 0 (the caller's run ends). Failures of the host's calls go
   to the listing window under source. */
int sum_edm_faces(const char *source, tag_t solid, int colour, int dir, edm_face_sums *sums);

/* The burn direction code of an electrode by the analysis's box methods 1,
   2 and 3 in turn; 0 when all fail. */
int edm_burn_direction(tag_t solid);

/* The extent of the box along the direction's axis (Z for +-1, Y for +-2,
   X for +-3). */
double edm_depth_along(int dir, const double box_min[3], const double box_max[3]);

KX_END_C

#endif
