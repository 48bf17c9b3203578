// Helpers of the workflow's tests: blocks made through the host, faces and
// boxes asked of it, a configuration copy with a step order, a saved part
// opened again in this process.
#pragma once

#include <string>
#include <vector>

#include "uf_defs.h"

namespace wftest {

struct Box {
  double min[3];
  double max[3];
};

// A block with the corners of b (a failed call fails the test).
tag_t make_block(const Box& b);
// The body's faces in the host's order.
std::vector<tag_t> faces_of(tag_t body);
Box box_of(tag_t object);
// The face of the body on the plane axis = level, or NULL_TAG.
tag_t face_at(tag_t body, int axis, double level);
// The first object of the work part with the name, or NULL_TAG.
tag_t named(const char* name);
// A copy of the repository's configuration folder in dir/conf whose step
// order line is order_line (e.g. "workflow_step_driver: c E"); its path.
std::string make_conf(const std::string& dir, const std::string& order_line);
// Opens a saved part in a fresh session and displays it.
tag_t open_part(const std::string& path);

}  // namespace wftest
