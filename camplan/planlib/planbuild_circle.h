/* The circle through three points, a utility of the planner's library. */
#ifndef KX_PLANBUILD_CIRCLE_H
#define KX_PLANBUILD_CIRCLE_H

#include "uf_defs.h"

KX_BEGIN_C

/* 1 with the centre and radius of the circle through a, b and c; 0 when two
   of them coincide (within 0.001, open interval) or they lie on one line. */
int MY_circle_from_3_points(const double a[3], const double b[3], const double c[3], double centre[3], double *radius);

KX_END_C

#endif
