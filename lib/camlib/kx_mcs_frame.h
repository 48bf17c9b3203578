/* The machining frames the CAM commands make (MCS_KX_0, MCS_KX_1, ...):
   what frame a group holds, whether two frames are one, the group holding
   a frame, and the next free name. A command takes over an existing frame
   only when it is the one it would make itself: the lettering's frame runs
   up from the insert, the electrodes' frames down onto their heads, and an
   operation placed under another command's frame machines from its side. */
#ifndef KX_CAMLIB_MCS_FRAME_H
#define KX_CAMLIB_MCS_FRAME_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* The machining frame: axes (rows X, Y, Z), origin and clearance plane. */
typedef struct kx_mcs_frame {
  double axes[9];
  double origin[3];
  double clear_point[3];
  double clear_normal[3];
} kx_mcs_frame;

/* The frame an MCS group holds (its csys and clearance plane); 0 for a
   group without a csys. */
int kx_mcs_frame_of(tag_t mcs, kx_mcs_frame *frame);
/* A frame given in the axes of a frame of its own (own: rows X, Y, Z through
   the absolute origin, as a tilted electrode's record is read) carried into
   the absolute axes in place: its axes, origin and clearance plane. */
void kx_mcs_frame_to_absolute(const double own[9], kx_mcs_frame *frame);
/* 1 when the two frames are one: axes within 1e-6, origin within 0.001,
   clearance planes of one normal at one level within 0.001 (two planes
   without a normal count as one). */
int kx_mcs_frames_match(const kx_mcs_frame *a, const kx_mcs_frame *b);
/* 1 for a machining frame group (MCS) named MCS_KX_<number>: the frames
   the commands make. */
int kx_mcs_is_frame_group(tag_t group);
/* The first machining frame group of the set-up's geometry root named
   MCS_KX_<number> that holds this frame; NULL_TAG when none does. A
   command takes over a frame only when it is the one it would make:
   operations placed under another command's frame machine from its side. */
tag_t find_kx_mcs_of_frame(const kx_mcs_frame *frame);
/* MCS_KX_0, else MCS_KX_1, MCS_KX_2, ...: the first such name no object
   bears. */
void free_kx_mcs_name(char *name, size_t size);

KX_END_C

#endif
