/* Rules of the minimum-radius scan that need no host: the concavity test
   from sample points, the view directions and which hits are shown. */
#ifndef KX_CURVATURE_SCAN_H
#define KX_CURVATURE_SCAN_H

#include "uf_defs.h"

KX_BEGIN_C

/* Normal components within this of zero do not decide. */
#define SCAN_DECIDE_TOL 0.001

/* The face's side from its middle point p with unit normal n and two
   samples: the first sample whose direction from p leaves the tangent
   plane decides; 1 concave (the sample lies on the normal's side), 0
   convex or undecided. */
int scan_concave_from_samples(const double p[3], const double n[3], const double first[3], const double second[3]);
/* The view direction of the dialog's choice 0 to 5 (top, bottom, front,
   back, right, left: towards the viewer); top for any other value. */
void scan_view_direction(int choice, double v[3]);
/* 1 when a hit of this radius is shown: up to limit + tol, or (near only)
   within tol of the limit; an undercut hit not when undercuts are left out. */
int scan_hit_shown(double radius, double limit, double tol, int up_to_limit, int undercut, int leave_out_undercuts);

KX_END_C

#endif
