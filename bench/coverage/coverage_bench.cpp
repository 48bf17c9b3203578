// The EDM area sweep's work per electrode: the faces of the EDM colour
// measured, their projected area on the burn direction added and the
// attribute written, over 50 and 200 electrodes of 20 faces each (a block
// with a stepped head). The sweep should take at most 3 s at 50 and 10 s
// at 200, about flat per electrode.
#include <benchmark/benchmark.h>

#include <vector>

#include "edm_faces.h"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

std::vector<tag_t> make_electrodes(int count) {
  kxtest::fresh_session();
  std::vector<tag_t> out;
  for (int i = 0; i < count; ++i) {
    double x = (i % 20) * 30.0, y = (i / 20) * 30.0;
    tag_t head = kxfix::block(x, y, 0, 20, 20, 10);
    tag_t step = kxfix::block(x + 5, y + 5, -4, 10, 10, 4);
    UF_MODL_unite_bodies(head, step);
    uf_list_p_t faces = NULL;
    UF_MODL_ask_body_faces(head, &faces);
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int k = 0; k < n; ++k) {
      tag_t face = NULL_TAG;
      UF_MODL_ask_list_item(faces, k, &face);
      UF_OBJ_set_color(face, 106);
    }
    UF_MODL_delete_list(&faces);
    out.push_back(head);
  }
  return out;
}

void sweep(benchmark::State& state) {
  std::vector<tag_t> bodies = make_electrodes(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (tag_t body : bodies) {
      edm_face_sums sums;
      sum_edm_faces("coverage_bench", body, 106, 1, &sums);
      set_obj_real_attr(body, "ELEC_EDM_AREA", sums.projected);
    }
  state.counters["s_per_electrode"] = benchmark::Counter(static_cast<double>(bodies.size()),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(sweep)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
