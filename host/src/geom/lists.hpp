// Host-made tag lists and loop lists (see uf_modl.h for their layout).
#pragma once

#include "module_guard.hpp"

#include <vector>

#include "uf_modl.h"

namespace kx::geom {

uf_list_p_t make_list(const std::vector<tag_t>& tags);   // throws UF_err_memory
std::vector<tag_t> list_tags(uf_list_p_t list);         // the items, head excluded
void free_list(uf_list_p_t list);

}  // namespace kx::geom
