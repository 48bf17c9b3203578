// The cut-level rules the cut-level routines share (inside planlib).
#pragma once

#include "uf_cam.h"
#include "uf_defs.h"
#include "cam_records.h"

namespace cutlev {

// The frame of an object's MCS: its code, the absolute axis index (0 X,
// 1 Y, 2 Z), the sign along it, the origin and the Z axis. A frame along no
// absolute axis (an electrode's own, tilted with its part) has code 0 and
// counts heights along its Z axis alone.
struct Frame {
  int code = 0;
  int axis = 2;
  double sign = 1;
  double origin[3] = {0, 0, 0};
  double z[3] = {0, 0, 1};
};

// An object's frame: read; unread (the host failed a read, already in the
// call report); or none (no object, or one without an MCS). An MCS along no
// absolute axis is a frame of code 0.
enum FrameRead { kFrameRead, kFrameUnread, kNoFrame };
FrameRead read_frame(tag_t object, Frame *f);
// Whether the object's frame was read.
bool frame_of(tag_t object, Frame *f);
// The frame a level setter works in; false when it has none: a failed read
// is said by the call report alone (its cause is no frame off the axes),
// an object without an MCS by the catalogue's message.
bool level_frame(tag_t object, Frame *f);
// Whether the frame takes the points of an electrode's record (or of a list
// headed by it): an aligned frame any; one along no absolute axis only those
// of an electrode read in its own frame (a record along the absolute axes
// under it was refused before, and is so still).
bool counts_record(const Frame &f, const elec_cam_data *e);
// A point's height along the frame's Z axis from its origin.
double height(const Frame &f, const double p[3]);
// The highest corner of a box along the frame's Z axis.
double box_top(const Frame &f, const double min[3], const double max[3]);
// The highest corner along the frame's Z axis of a box of an electrode's record.
double record_box_top(const Frame &f, const elec_cam_data *e, const double min[3], const double max[3]);
// The bottom rule at height z; 0 after the key's message without levels.
int bottom_to(tag_t oper, double z, const char *no_levels_key);
// The first range's top at height z.
int top_to(tag_t oper, double z, const char *no_levels_key);

}  // namespace cutlev
