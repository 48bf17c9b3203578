// part_facts: what a chain needs to know of a part between its steps,
// without the cost of a whole description (`kxrun --dump` writes every
// note and view of every drawing):
//
//   part_facts PART.prt
//
// prints `work_layer N`, `hidden_layers N` (layers neither selectable nor
// the work layer), a line `drawing NAME` for each drawing in the part's
// order (the order `kxrun --sheets` pages them) and `solid TAG NAME` for each
// solid body. Exit status 2 when the part cannot be read.
#include <cstdio>
#include <string>

#include "core/session.hpp"
#include "part/parts.hpp"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: part_facts PART.prt\n");
    return 2;
  }
  UF_initialize();
  try {
    kx::open_part(argv[1]);
  } catch (const kx::Error& e) {
    std::fprintf(stderr, "part_facts: cannot read %s: %s\n", argv[1], e.what());
    return 2;
  }
  int work = 0, hidden = 0;
  UF_LAYER_ask_work_layer(&work);
  for (int layer = 1; layer <= UF_LAYER_MAX_LAYER; ++layer) {
    int status = 0;
    if (UF_LAYER_ask_status(layer, &status) == 0 && status != UF_LAYER_WORK_LAYER && status != UF_LAYER_ACTIVE_LAYER)
      ++hidden;
  }
  std::printf("work_layer %d\nhidden_layers %d\n", work, hidden);
  tag_t part = UF_PART_ask_display_part();
  for (tag_t d = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, NULL_TAG); d != NULL_TAG;
       d = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, d)) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(d, name);
    std::printf("drawing %s\n", name);
  }
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    int type = 0, subtype = 0, body_type = 0;
    UF_OBJ_ask_type_and_subtype(b, &type, &subtype);
    if (subtype != UF_solid_body_subtype || UF_MODL_ask_body_type(b, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY)
      continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(b, name);
    std::printf("solid %u %s\n", static_cast<unsigned>(b), name);
  }
  return 0;
}
