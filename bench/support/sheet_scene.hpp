// The sheet benchmarks' scene: the workflow's electrode E1 in the sample
// insert, copied in place onto further layers, so that every electrode
// layer makes one EDM sheet. Needs the host's session (host/src).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_steps.hpp"
#include "core/session.hpp"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

namespace kxbench {

/* The scene of count electrodes: E1 stays on layer 1 with the insert, its
   copies E2.. go to layers 2.. at the same place (with own_layers, count
   copies on layers 2 .. count + 1); with turned_wcs the WCS stands at
   (5, 5, 0) turned 30 degrees about Z. */
inline void make_scene(const std::string& electrode_part, const std::string& scene, int count, bool own_layers,
                bool turned_wcs) {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  check(UF_PART_open(electrode_part.c_str(), &part, &status), "UF_PART_open");
  UF_PART_free_load_status(&status);
  check(UF_PART_set_display_part(part), "UF_PART_set_display_part");
  tag_t e1 = NULL_TAG;
  check(UF_OBJ_cycle_by_name("E1", &e1), "UF_OBJ_cycle_by_name");
  if (e1 == NULL_TAG) {
    std::fprintf(stderr, "no electrode E1 in %s\n", electrode_part.c_str());
    std::exit(1);
  }
  // The electrode goes with its touch line (the lines of its layer).
  std::vector<tag_t> objects = {e1};
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
    UF_OBJ_disp_props_t props{};
    if (UF_OBJ_ask_display_properties(o, &props) == 0 && props.layer == 1) objects.push_back(o);
  }
  const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  const int n = static_cast<int>(objects.size());
  const int last = own_layers ? count + 1 : count;
  for (int k = 2; k <= last; ++k) {
    const int copy = 2, trace = 2;
    std::vector<tag_t> made(objects.size());
    tag_t group = NULL_TAG;
    int rc = 0;
    uf5947(identity, objects.data(), &n, &copy, &k, &trace, made.data(), &group, &rc);
    check(rc, "uf5947");
    check(UF_OBJ_set_name(made[0], ("E" + std::to_string(k)).c_str()), "UF_OBJ_set_name");
  }
  if (turned_wcs) {
    const double a = 30 * M_PI / 180, m[9] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
    const double origin[3] = {5, 5, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    check(UF_CSYS_create_matrix(m, &matrix), "UF_CSYS_create_matrix");
    check(UF_CSYS_create_csys(origin, matrix, &csys), "UF_CSYS_create_csys");
    check(UF_CSYS_set_wcs(csys), "UF_CSYS_set_wcs");
  }
  check(UF_PART_save_as(scene.c_str()), "UF_PART_save_as");
}

}  // namespace kxbench
