// The few host calls every test-side solid maker needs, once: a failed call
// as an exception, a length as the text the modelling calls take, a
// feature's body, a host list read into tags, a block, a body's faces and
// edges. The tests' own, not the suite's: the tests judge what the suite's
// routines make, so they build their solids without them.
#pragma once

#include <string>
#include <vector>

#include "uf_defs.h"
#include "uf_modl.h"

namespace kxbasic {

// Throws std::runtime_error naming the call when rc is not 0.
void check(int rc, const char* what);
// A length or an angle as the modelling calls' expression text.
std::string num(double v);
// The body a modelling feature made; throws when the host has none.
tag_t body_of_feature(tag_t feature);
// The tags of a list the caller owns, in list order; the list is freed. A
// count or an item the host refuses throws (the list is freed first).
std::vector<tag_t> tags_of_list(uf_list_p_t list);
// An axis-aligned block from corner (x, y, z) with sizes (dx, dy, dz); its body.
tag_t block(double x, double y, double z, double dx, double dy, double dz);
// All faces, or all edges, of the body, in body order.
std::vector<tag_t> faces_of(tag_t body);
std::vector<tag_t> edges_of(tag_t body);

}  // namespace kxbasic
