/* The ordinate-offset edition's rules that need no part, only the host's
   vector maths: the electrode
   (burn) frame of a direction code, the side class of a face direction, the
   turn of an electrode's chamfer quadrant, when a direction change parts two
   sheets and when two electrodes share a height. */
#ifndef KX_OFFSETS_RULES_H
#define KX_OFFSETS_RULES_H

#include "geomlib.h"

/* The electrode frame of a direction code (±1, ±2, ±3): its X, Y and Z axes
   in absolute coordinates as the rows of m. 1, or 0 and a zero matrix for
   another code. */
int offsets_elec_frame(int dir, double m[9]);

/* p in the electrode frame of direction dir (burn axis Z): (x, y, z) for
   +1, (x, -y, -z) for -1, (x, z, -y) for +2, (-x, z, y) for -2, (y, z, x)
   for +3, (-y, z, -x) for -3; p as it stands for another code. */
void offsets_burn_frame_point(int dir, const double p[3], double out[3]);

/* The side class of the unit vector v seen along the electrode of direction
   dir: -1 along the burn axis (component beyond 0.98), else 1 for the faces
   turned 45 to 135 or 225 to 315 degrees from the direction's reference
   and 0 for the others; -1 also for an unknown direction. */
int classify_face_direction(int dir, const double v[3]);

/* The orientation of a chamfer quadrant (1..4) on an electrode of direction
   dir: out = R2^T x in, or R1^T x R2^T x in for every direction but -1
   (R1 a turn about Z, R2 about the direction's axis). 1, or 0 with out
   untouched for a direction or quadrant outside the table. */
int chamfer_quadrant_turn(int dir, int quadrant, const double in[9], double out[9]);

/* The insert views of a sheet whose first electrode burns in direction dir:
   the standard view looked at against the burn direction and its isometric
   view of the part's standard-view family, the orientation code the sheet's
   insert-view builders work with (that of the standard view unturned), and
   the outline edges (0 top, 1 front, 2 side) the top-view and front-view
   ordinates measure from. */
typedef struct offsets_direction_views {
  int dir;
  const char *principal_view, *iso_view;
  int site;
  int top_view_edges, front_view_edges;
} offsets_direction_views;

/* The axes (0 X, 1 Y, 2 Z) across and up the standard view of direction
   dir: X and Y for +-1, X and Z for +-2, Y and Z for +-3; 0 and axes
   untouched for another code. */
int offsets_view_axes(int dir, int axes[2]);

/* The row of a direction code; null for a code outside +-1, +-2, +-3. */
const offsets_direction_views *offsets_views_of(int dir);

/* 1 when two neighbouring electrodes of a layer run burn in different
   directions, so that the later one opens a sheet (and a block) of its own. */
int offsets_directions_part(int prev_dir, int next_dir);

/* 1 when two EDM points burn at one height for an electrode of direction
   dir: their coordinates along its axis (z for +-1, y for +-2, x for +-3),
   rounded to 2 decimals, are equal. 0 for an unknown direction. */
int offsets_same_height(int dir, const double p0[3], const double p1[3]);

/* The insert's face-centre point (0 X-min, 1 X-max, 2 Y-min, 3 Y-max,
   4 Z-min, 5 Z-max) at the lower or upper extreme across (sheet_axis 0) or
   up (1) the standard view of direction dir, which anchors a top-view
   ordinate no outline edge can: the view's axes run along the model's
   (across X, X, Y; up Y, Z, Z for +-1, +-2, +-3) or against them (up for
   -1, across for -2 and -3). -1 for another code. */
int offsets_extreme_fallback_point(int dir, int sheet_axis, int upper);

/* The direction-block note's text "k/n"; false when it does not fit. */
bool offsets_block_note_text(int block, int blocks, char *out, unsigned long size);

/* chamfer_quadrant_turn for an electrode of the run: an unrecognised
   quadrant (0) is taken as the fourth after a line in the listing window
   naming the layer and electrode; an electrode analysed without a top face
   and without a direction gets (and keeps) direction +1. */
int chamfer_quadrant_matrix(elec_edm_record *elec, const double in[9], double out[9]);
#endif
