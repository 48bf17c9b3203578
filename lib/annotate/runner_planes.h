/* The orientation of a machining coordinate system and the planes of the
   runner milling, without the host. */
#ifndef KX_RUNNER_PLANES_H
#define KX_RUNNER_PLANES_H

#include "uf_defs.h"

KX_BEGIN_C

/* The orientation code of a coordinate system (rows X, Y, Z) whose axes lie
   along the absolute ones, the values rounded to 2 decimals: hundreds the Z
   axis (1 +Z, 2 -Z, 3 +Y, 4 -Y, 5 +X, 6 -X), units the axis fixing the turn
   (X for the first four: +X, then the other axis +, -X, the other -; Y for
   +-X); 0 for one that is not axis-parallel. Always 1. */
int ask_mcs_orientation_code(const double matrix[9], int *code);

/* The boundary plane origin (d + e beyond the curves' box side the code's Z
   points to, at the box's middle) and the floor plane origin (on that side)
   for an orientation code; 0 for a code outside the table. */
int runner_plane_origins(int code, const double lo[3], const double hi[3], double d, double e, double plane[3],
                         double floor[3]);

/* The boundary plane's distance from the guide curves: the largest runner
   radius r when follow is on and r is known (r >= 0), else distance. Curves
   picked as they are carry r = -1 and so take distance, whichever way the
   MCS points: the plane never lands on the far side of them. */
double runner_plane_distance(int follow, double r, double distance);

KX_END_C

#endif
