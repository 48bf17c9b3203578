/* The work-frame edition's measuring in a frame of any axes: the box of a
   list of solids in a frame, and the frame's orientation code for the
   insert-view builders. */
#ifndef KX_USERFRAME_FRAMES_H
#define KX_USERFRAME_FRAMES_H

#include "uf.h"

/* The box of the solids in the frame (origin, matrix rows X, Y, Z), corners
   in its coordinates, by the distance method. Every tag is checked first: a
   null tag, an object that is no body or a body that is no solid shows its
   message and gives 0 before anything is measured. A count of 0 gives 1
   with the corners as they were. */
int MY_solid_list_box_dist_wcs_math(const tag_t *solids, int count, const double origin[3], const double matrix[9],
                                    double min[3], double max[3]);

/* The orientation code the insert-view builders work with in the frame
   (rows X, Y, Z): its own code when the frame is axis-aligned, else 101
   (the builders measure along the frame's own axes, boxes in the frame). */
int userframe_site_code(const double matrix[9]);

#endif
