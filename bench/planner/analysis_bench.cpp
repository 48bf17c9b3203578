// The planner's analysis of its electrodes, as its dialog runs it when it
// opens: per electrode the base and head, the raised-loop gaps, the
// machining areas and the angle classes. Electrodes (a head with a boss
// and a fillet on a base) stand in a grid of 1, 10 and 50; the time per
// electrode should stay flat as the grid grows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "machprice.h"
#include "planlib.h"
#include "uf_modl.h"

namespace {

std::vector<tag_t> make_grid(int count) {
  kxtest::fresh_session();
  std::vector<tag_t> out;
  for (int i = 0; i < count; ++i) {
    kxfix::ElectrodeSpec spec;
    spec.x = (i % 10) * 40.0;
    spec.y = (i / 10) * 40.0;
    spec.name = "E" + std::to_string(i + 1);
    kxfix::Electrode e = kxfix::electrode(spec);
    // A round boss under the head gives curved faces and areas to find.
    double origin[3] = {spec.x + 5, spec.y + 4, 0}, dir[3] = {0, 0, -1};
    char h[] = "3", d[] = "4";
    tag_t feat = NULL_TAG;
    UF_MODL_create_cylinder(UF_POSITIVE, e.body, origin, h, d, dir, &feat);
    out.push_back(e.body);
  }
  return out;
}

void analysis(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<tag_t> solids = make_grid(count);
  for (auto _ : state) {
    elec_cam_data* list = nullptr;
    for (tag_t s : solids) {
      elec_cam_data* rec = nullptr;
      int direction = 0;
      anay_elec_mach_time_dat(&s, &rec, &direction, 6);
      insert_elec_cam_data_sorted(&list, rec);
    }
    face_angle_record* classes = nullptr;
    anay_elec_angle_fac(list, &classes);
    free_face_class_arrays(&classes);
    free_elec_anay_list(&list);
  }
  state.counters["s_per_electrode"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(analysis)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
