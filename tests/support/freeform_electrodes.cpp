#include "freeform_electrodes.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "geom_fixtures.hpp"
#include "product_shapes.hpp"
#include "uf_modl.h"

namespace kxfix {

namespace {

// The head united with its base plate (corner x0, y0 at z0, dx x dy x 8),
// the base's face round the head marked as the electrode's base bottom.
tag_t on_base(tag_t head, double x0, double y0, double z0, double dx, double dy) {
  tag_t base = block(x0, y0, z0, dx, dy, 8);
  if (UF_MODL_unite_bodies(base, head) != 0) throw std::runtime_error("UF_MODL_unite_bodies failed");
  for (tag_t f : faces_of(base)) {
    double box[6];
    if (UF_MODL_ask_bounding_box(f, box) != 0) continue;
    if (std::abs(box[2] - z0) < 1e-6 && std::abs(box[5] - z0) < 1e-6 && box[3] - box[0] > dx - 1e-3)
      mark(f, string_mark("ELEC_BASE_BOTTOM_FACE", "1"));
  }
  return base;
}

}  // namespace

tag_t link_rod_electrode(double x, double y) {
  return on_base(kxshape::link_rod_head(x, y), x - 17, y - 17, 14, 34, 34);
}

tag_t bottle_electrode(double x, double y) {
  return on_base(kxshape::bottle_head(x, y, false), x - 27, y - 16, 12, 58, 32);
}

}  // namespace kxfix
