/* The search for an electrode's check block among the part's box solids,
   shared by the planner and template programming: the part is walked once
   for all the electrodes (a walk per electrode grew with the square of a
   part of many electrodes and blocks). */
#ifndef KX_CAMLIB_CHECK_BLOCK_SEARCH_H
#define KX_CAMLIB_CHECK_BLOCK_SEARCH_H

#include <vector>

#include "uf_defs.h"

/* A box solid of the part (six faces) with its box, or a body that could
   not be read. */
struct cam_box_solid {
  tag_t body = NULL_TAG;
  bool unreadable = false;
  double mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
};

/* Whether the solid body is a box solid, its box read into `out`; a failed
   read (reported) marks it unreadable. With axes (rows X, Y, Z through the
   absolute origin: electrodes read in their own frame) the box is taken
   along them, as those electrodes' boxes are. */
bool cam_read_box_solid(tag_t body, cam_box_solid *out, const double *axes = nullptr);

/* The part's box solids and unreadable bodies, in the part's order, their
   boxes along the axes as above. */
std::vector<cam_box_solid> cam_box_solids(tag_t part, const double *axes = nullptr);

/* The first box solid matching the wanted corners within 0.03. A body that
   cannot be read before it fails the search (`*failed`): the block it may be
   would be made a second time. */
tag_t cam_existing_block(const std::vector<cam_box_solid> &boxes, const double want_min[3],
                         const double want_max[3], bool *failed);

/* A new blanked check block of corners min and max along the axes (as
   above; NULL the absolute axes) on the layer: a box made along the
   absolute axes and turned onto them. NULL_TAG when it cannot be made or
   turned (reported; a block it could not turn is deleted). */
tag_t cam_new_check_block(const double min[3], const double max[3], const double *axes, int layer);

#endif
