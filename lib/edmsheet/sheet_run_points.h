/* The points a run dimensions to (EDM points, construction anchors, the
   insert's origin, a set-up sheet's side points): shown while the run uses
   them (a view does not dimension to a hidden object), hidden again when it
   ends, so that none stands as a dot in the model or in a later sheet's
   views. The end of every run path calls sheet_hide_run_points. */
#ifndef KX_SHEET_RUN_POINTS_H
#define KX_SHEET_RUN_POINTS_H

#include "uf_defs.h"

void sheet_show_run_point(tag_t point);
void sheet_hide_run_points(void);

#endif
