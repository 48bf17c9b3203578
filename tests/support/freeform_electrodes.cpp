#include "freeform_electrodes.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "geom_fixtures.hpp"
#include "kx_dex_import.h"
#include "product_shapes.hpp"
#include "solid_basics.hpp"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace kxfix {

namespace {

using kxbasic::check;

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

// The solid the part holds, or NULL_TAG.
tag_t only_solid(tag_t part) {
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) == 0 && subtype == UF_solid_body_subtype) return t;
  }
  return NULL_TAG;
}

}  // namespace

tag_t link_rod_electrode(double x, double y) {
  return on_base(kxshape::link_rod_head(x, y), x - 17, y - 17, 14, 34, 34);
}

tag_t bottle_electrode(double x, double y) {
  return on_base(kxshape::bottle_head(x, y, false), x - 27, y - 16, 12, 58, 32);
}

tag_t cavity_electrode(const std::string& step_file, const std::string& part_file) {
  kx_dex_importer_t importer = nullptr;
  check(kx_dex_create_importer(KX_DEX_STEP214, &importer), "kx_dex_create_importer");
  kx_dex_importer_set_input_file(importer, step_file.c_str());
  kx_dex_importer_set_output_file(importer, part_file.c_str());
  kx_dex_importer_set_solids_only(importer, 1);
  kx_dex_importer_set_open_file(importer, 1);
  int rc = kx_dex_importer_commit(importer);
  kx_dex_importer_destroy(importer);
  check(rc, "kx_dex_importer_commit");
  tag_t insert = only_solid(UF_PART_ask_display_part());
  if (insert == NULL_TAG) throw std::runtime_error(step_file + " holds no solid");
  double box[6];
  check(UF_MODL_ask_bounding_box(insert, box), "UF_MODL_ask_bounding_box");
  // The product lies 20 mm inside the insert's sides and bottom; a block
  // 1 mm larger than that, less the insert, is the cavity's whole space.
  const double steel = 20, top = box[5];
  tag_t head = block(box[0] + steel - 1, box[1] + steel - 1, box[2] + steel - 1, box[3] - box[0] - 2 * steel + 2,
                     box[4] - box[1] - 2 * steel + 2, top - box[2] - steel + 1);
  check(UF_MODL_subtract_bodies(head, insert), "UF_MODL_subtract_bodies");
  const double plate = steel - 6;
  return on_base(head, box[0] + plate, box[1] + plate, top, box[3] - box[0] - 2 * plate, box[4] - box[1] - 2 * plate);
}

}  // namespace kxfix
