// The shared-face tint on a 200 x 150 x 60 insert with 12 and 70 pockets
// and an electrode standing on the floor of 1, 10 and 50 of them:
// every electrode face is tried against the insert's faces whose boxes
// meet its own, so the time per electrode should stay flat as the insert
// and the electrode count grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "tint_shared_faces.h"
#include "uf_modl.h"

namespace {

struct Scene {
  tag_t insert = NULL_TAG;
  std::vector<tag_t> electrodes;
};

// Pockets 6 x 6, 5 deep, in a grid; the first `electrodes` pockets get a
// 4 x 4 block on their floor (with a base above the insert, so each
// electrode has a bottom face on the floor and its base's EDM face).
Scene make_scene(int pockets, int electrodes) {
  Scene s;
  kxtest::fresh_session();
  kxfix::InsertSpec spec;
  spec.size[0] = 200;
  spec.size[1] = 150;
  spec.size[2] = 60;
  int cols = static_cast<int>(std::ceil(std::sqrt(pockets * 200.0 / 150.0)));
  int rows = (pockets + cols - 1) / cols;
  double pitch_x = 200.0 / cols, pitch_y = 150.0 / rows;
  for (int k = 0; k < pockets; ++k) {
    double x = (k % cols) * pitch_x + (pitch_x - 6) / 2, y = (k / cols) * pitch_y + (pitch_y - 6) / 2;
    spec.pockets.push_back({x, y, 6, 6, 5});
    if (k >= electrodes) continue;
    tag_t body = kxfix::block(x + 1, y + 1, 55, 4, 4, 15);
    tag_t base = kxfix::block(x - 0.5, y - 0.5, 70, 7, 7, 3);
    UF_MODL_unite_bodies(body, base);
    s.electrodes.push_back(body);
  }
  s.insert = kxfix::mould_insert(spec);
  return s;
}

void tint(benchmark::State& state) {
  const int pockets = static_cast<int>(state.range(0)), electrodes = static_cast<int>(state.range(1));
  Scene s = make_scene(pockets, electrodes);
  tint_settings settings = {0, 106, 1, 106, 1, 0, 251, 161, 0.02};
  for (auto _ : state) tint_shared_faces(&settings, &s.insert, 1, s.electrodes.data(), electrodes);
  state.counters["s_per_electrode"] =
      benchmark::Counter(electrodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// 50 electrodes on the 70-pocket insert: the 300-pocket insert takes the
// host minutes to sink pocket by pocket, far longer than the tint itself.
BENCHMARK(tint)->Args({12, 1})->Args({70, 10})->Args({70, 50})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
