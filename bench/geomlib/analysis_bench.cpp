// The EDM sheets' electrode analysis by layer on a mould insert with 50
// electrodes, each on its own layer with base markers and a touch line on
// its EDM face: one sweep analyses every electrode as the sheets do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"

namespace {

constexpr int kElectrodes = 50;
constexpr int kFirstLayer = 11;

struct Scene {
  tag_t insert = NULL_TAG;
  std::vector<tag_t> electrodes;
};

// The insert with a pocket, and the electrodes in a grid above it, each
// burning in one of the six directions in turn.
Scene make_scene() {
  Scene s;
  kxtest::fresh_session();
  s.insert = geomfix::subtract(geomfix::block({0, 0, -80}, {1000, 600, 0}), geomfix::block({100, 100, -40}, {900, 500, 1}));
  geomfix::set_layer(s.insert, 1);
  static const int codes[6] = {1, -1, 2, -2, 3, -3};
  for (int i = 0; i < kElectrodes; i++) {
    int dir = codes[i % 6];
    geomfix::Vec off{100.0 * (i % 10), 120.0 * (i / 10), 300};
    auto e = geomfix::electrode(dir, off);
    geomfix::mark_base(e);
    int layer = kFirstLayer + i;
    geomfix::set_layer(e.body, layer);
    char name[16];
    std::snprintf(name, sizeof name, "E%d", i + 1);
    geomfix::set_name(e.body, name);
    geomfix::set_string(e.body, "ELEC_BELONG_M_NO", "M001");
    geomfix::Vec p = geomfix::along_code(dir, -20, -15, 25), q = geomfix::along_code(dir, 20, 15, 25);
    for (int k = 0; k < 3; k++) {
      p[k] += off[k];
      q[k] += off[k];
    }
    geomfix::line(p, q, layer);
    s.electrodes.push_back(e.body);
  }
  return s;
}

template <int (*Analyse)(tag_t, elec_data_record*, int, int, int, int, int, int, char*)>
void sweep(benchmark::State& state) {
  Scene s = make_scene();
  const int method = static_cast<int>(state.range(0));
  int analysed = 0;
  for (auto _ : state) {
    analysed = 0;
    for (int i = 0; i < kElectrodes; i++) {
      elec_data_record rec;
      rec.sheet_count = rec.sheet_no = 0;
      rec.next = nullptr;
      char msg[256];
      analysed += Analyse(s.electrodes[i], &rec, kFirstLayer + i, 1, 1, 1, 1, method, msg);
    }
    benchmark::DoNotOptimize(analysed);
  }
  if (analysed != kElectrodes) state.SkipWithError("not every electrode was analysed");
  state.counters["electrodes"] = analysed;
  state.SetItemsProcessed(state.iterations() * kElectrodes);
}

BENCHMARK_TEMPLATE(sweep, analy_elec_data_new)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(sweep, analy_elec_data_new_dist)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
