// The store's walks on parts of 50, 200 and 1,000 electrodes, per electrode
// as the sheets and lists call them: cycling the electrode's layer, finding
// it by name, deleting it (and undoing the deletions), its box by the
// distance method, and a mark and undo around one deletion. Each indexed
// call is paired with a plain walk over every object of the part (what a
// store without indexes does), run back to back in alternating order; the
// program prints per-electrode times and the median and quartiles of the
// paired ratios. Each timed sample is a batch of repeats lasting at least
// 10 ms, far above the timer's step and the jitter of a shared machine.
// Flat per-electrode times from 50 to 1,000 electrodes are linear growth of
// the whole.
//
//   store_bench [--reps N] [--electrodes N]   (default: 50, 200 and 1,000)
//   store_bench --test   deletion and undo alone on 1, 10 and 100
//       electrodes, per electrode, the median of 15 batches of each part
//       taken in turns, with the bounds of a test on the cost per electrode
//       at 10 against 1 and at 100 against 10 (see small_test_bounds).
//   store_bench --large-test   the same on 50 and 1,000 electrodes from cold
//       caches (see test_bounds), run as a program.
//
// Deletion and undo, microseconds per electrode (39 objects each), median
// of 15, pinned to one core of a loaded machine (2026-12-19):
//                       50     200   1,000 electrodes   1,000 / 50
//   node trees  delete  17.7    52.2   108.9            6.1
//               undo    18.2    50.3    93.3            5.1
//          undo one     14.8    23.3    25.0            1.7
//   tag chunks  delete  19.7    23.4    24.2            1.23
//               undo     9.5    14.1    13.3            1.40
//          undo one     25.7    22.7    19.5            0.76
// Undo bringing objects and keys back as runs (TagChunks::assign_run), two
// runs of each library one after the other on a core of a machine loaded
// three times over (load average near 50 on 15 cores), median of 9:
//          undo one, before   22.8-24.0  22.0-22.9  15.8-24.3
//          undo one, after    14.4-15.0  11.6-12.8  13.5-15.0  0.9-1.0
//          undo,     before    5.5-6.9   10.1-12.5  13.1-17.3  2.4-2.5
//          undo,     after     7.4-7.8   12.8-15.0  16.8-17.0  2.2-2.3
// The log read once and freed as it is read, the restored objects filed
// list by list as runs, emptied lists kept for the next new key: the old and
// new host library on this program side by side (two cores of a machine
// under two builds and a test run, load average near 45), three runs each,
// the median, --reps 9 (2026-12-19):
//                       50     200   1,000 electrodes   1,000 / 50
//          undo, before  9.00   13.83   16.77           1.86
//          undo, after   4.62    7.73    9.29           2.01
//        delete, before 18.08   23.16   27.21           1.50
//        delete, after  18.15   22.07   26.73           1.47
//      undo one, before 15.54   13.63   14.81           0.95
//      undo one, after  11.20    9.22    9.55           0.85
// The undo is about twice as fast at every size but still grows: its own
// work per object is flat (a loop of deletions and undos alone, profiled,
// costs 1.15 times as much per electrode at 1,000 as at 50), and what grows
// is the first reading of a log, keys and lists several megabytes large,
// which the walks and deletion between the timed undos have pushed out of
// the caches.
// The store keeps its objects, its index and the undo log in chunks by tag
// (host/src/core/tag_chunks.hpp); a deletion moves each object's pointer and
// index keys into the log without reading the object, an undo moves them
// back, a run of neighbouring tags with one shift of its chunk.
// Names filed by number (index keys of plain numbers, moved as bytes), chunk
// directories of pointers (a chunk made or dropped shifts pointers, not
// vectors) and emptied chunks handed on for reuse: instructions and cache
// misses counted by a cache simulator (a 32 KiB first level and a 1 MiB
// second, as a core of this machine has), deletion and undo of every
// electrode, three cycles at 1,000 and sixty at 50, per electrode
// (2026-12-19):
//                                 50     1,000 electrodes   1,000 / 50
//   before  instructions         135.4k  158.8k             1.17
//           second-level misses    2.4   287.4
//   after   instructions          98.6k  111.8k             1.13
//           second-level misses    1.8   181.5
// The work per object is flat; what grows is where its data comes from. A
// deletion and its undo move some 9 KB per electrode through the store (each
// object's index keys and entry, and their copies in the log), about 150
// cache lines: at 50 electrodes all of it stays in the second-level cache,
// at 1,000 (some 8 MB) it comes from the shared third level or memory, and
// so the time per electrode still grows. Timed on one core, deletions and
// undos alone, the old and new library in turn, median of five: deletion
// 14.4 / 24.9 us per electrode at 50 / 1,000 before, 7.8 / 15.3 after; the
// undo of every deletion 3.2 / 9.1 before, 1.6 / 5.5 after. Deleting only
// the first 50 electrodes of the part of 1,000 no longer pays directory
// shifts that grew with the part: with its undo 1.3 to 1.45 and 1.6 to 1.8
// times what the part of 50 costs (was 1.45 and 3.6); "undo one" 8.4 us per
// undo at 50 and 7.5 at 1,000 (was 11.5 and 8.6). This program's own runs,
// with the plain walks between the timed batches, vary by a third from run
// to run on this machine.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

#include "bench_steps.hpp"
#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

constexpr int kFirstLayer = 2;
constexpr int kLayers = 250;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double timed(const std::function<void()>& f) {
  double t0 = cpu_seconds();
  f();
  return cpu_seconds() - t0;
}

constexpr double kBatchSeconds = 0.01;

// How many repeats of f make a batch of kBatchSeconds (f is run once to see).
int repeats_for(const std::function<void()>& f) {
  double one = std::max(timed(f), 1e-9);
  return std::clamp(static_cast<int>(std::ceil(kBatchSeconds / one)), 1, 100000);
}

// The time of one run of f, from a batch of `repeats` runs.
double batched(const std::function<void()>& f, int repeats) {
  return timed([&] {
           for (int i = 0; i < repeats; ++i) f();
         }) /
         repeats;
}

struct Stats {
  double median = 0, q1 = 0, q3 = 0;
};

Stats stats_of(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto at = [&](double f) { return v[static_cast<size_t>(f * static_cast<double>(v.size() - 1) + 0.5)]; };
  s.median = at(0.5);
  s.q1 = at(0.25);
  s.q3 = at(0.75);
  return s;
}

struct Scene {
  tag_t part = NULL_TAG;
  std::vector<tag_t> bodies;
  std::vector<std::string> names;
  size_t objects = 0;
};

// Electrodes in a grid, burning in the six directions in turn, each named
// and on one of 250 layers (four to a layer at 1,000). In a fresh session,
// or `beside` the parts made so far, in a part of its own.
Scene make_scene(int electrodes, bool beside = false) {
  Scene s;
  if (!beside) {
    s.part = kxtest::fresh_session();
  } else {
    const std::string name = "beside" + std::to_string(electrodes) + ".prt";
    if (UF_PART_new(name.c_str(), UF_PART_METRIC, &s.part) != 0) std::abort();
  }
  static const int codes[6] = {1, -1, 2, -2, 3, -3};
  for (int i = 0; i < electrodes; i++) {
    geomfix::Vec off{100.0 * (i % 40), 120.0 * (i / 40), 300};
    auto e = geomfix::electrode(codes[i % 6], off);
    geomfix::mark_base(e);
    geomfix::set_layer(e.body, kFirstLayer + i % kLayers);
    std::string name = "E" + std::to_string(i + 1);
    geomfix::set_name(e.body, name.c_str());
    s.bodies.push_back(e.body);
    s.names.push_back(name);
  }
  s.objects = kx::session().require_work_part().state.objects.size();
  return s;
}

const kx::ObjectMap& objects() { return kx::session().require_work_part().state.objects; }

// ---- the walks, indexed (through the host's calls) and plain

int layer_of(int i) { return kFirstLayer + i % kLayers; }

size_t host_layers(const Scene& s) {
  size_t seen = 0;
  for (size_t i = 0; i < s.bodies.size(); ++i) {
    tag_t t = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(layer_of(static_cast<int>(i)), &t) == 0 && t != NULL_TAG) ++seen;
  }
  return seen;
}

size_t plain_layers(const Scene& s) {
  size_t seen = 0;
  for (size_t i = 0; i < s.bodies.size(); ++i) {
    int layer = layer_of(static_cast<int>(i));
    for (const auto& [t, o] : objects())
      if (o->parent == NULL_TAG && kx::displayable_type(o->type) && o->disp.layer == layer) ++seen;
  }
  return seen;
}

size_t host_names(const Scene& s) {
  size_t found = 0;
  for (const std::string& n : s.names) {
    tag_t t = NULL_TAG;
    if (UF_OBJ_cycle_by_name(n.c_str(), &t) == 0 && t != NULL_TAG) ++found;
  }
  return found;
}

size_t plain_names(const Scene& s) {
  size_t found = 0;
  for (const std::string& n : s.names)
    for (const auto& [t, o] : objects())
      if (kx::iequals(o->name, n)) {
        ++found;
        break;
      }
  return found;
}

// Deletes every electrode under an undo mark, then undoes; the two timed
// apart, each the mean of `cycles` deletions and undos; `between`, when
// given, runs untimed between each deletion and its undo.
void host_delete(const Scene& s, int cycles, double& deleting, double& undoing,
                 const std::function<void()>& between = nullptr) {
  deleting = undoing = 0;
  for (int c = 0; c < cycles; ++c) {
    UF_UNDO_mark_id_t mark;
    UF_UNDO_set_mark(UF_UNDO_invisible, "bench", &mark);
    deleting += timed([&] {
      for (tag_t b : s.bodies)
        if (UF_OBJ_delete_object(b) != 0) std::abort();
    });
    if (between) between();
    undoing += timed([&] { UF_UNDO_undo_to_mark(mark, nullptr); });
    UF_UNDO_delete_mark(mark, nullptr);
  }
  deleting /= cycles;
  undoing /= cycles;
}

// Deletion and undo cycles enough for a batch of kBatchSeconds of either.
int delete_cycles(const Scene& s) {
  double d = 0, u = 0;
  host_delete(s, 1, d, u);
  return std::clamp(static_cast<int>(std::ceil(kBatchSeconds / std::max(std::min(d, u), 1e-9))), 1, 1000);
}

// A command's cancel on a large part: a mark, one electrode deleted, undone.
// Fifty electrodes spread over the part, each in its own mark; the time of
// the marks and undos alone (the deletions are taken out).
double host_undo_one(const Scene& s) {
  size_t step = std::max<size_t>(1, s.bodies.size() / 50);
  double spent = 0;
  size_t done = 0;
  for (size_t i = 0; i < s.bodies.size(); i += step, ++done) {
    UF_UNDO_mark_id_t mark;
    spent += timed([&] { UF_UNDO_set_mark(UF_UNDO_invisible, "one", &mark); });
    if (UF_OBJ_delete_object(s.bodies[i]) != 0) std::abort();
    spent += timed([&] {
      UF_UNDO_undo_to_mark(mark, nullptr);
      UF_UNDO_delete_mark(mark, nullptr);
    });
  }
  return spent / static_cast<double>(done);
}

// What deletion costs a store without an owner index: a walk for the children.
size_t plain_children(const Scene& s) {
  size_t children = 0;
  for (tag_t b : s.bodies)
    for (const auto& [t, o] : objects())
      if (o->parent == b) ++children;
  return children;
}

size_t host_boxes(const Scene& s) {
  size_t ok = 0;
  for (tag_t b : s.bodies) {
    double lo[3], hi[3];
    ok += MY_solid_box_dist_method(b, lo, hi) ? 1 : 0;
  }
  return ok;
}

struct Row {
  std::string walk;
  int electrodes;
  size_t objects;
  Stats host, plain, ratio;   // host and plain in microseconds per electrode
};

void pair_up(std::vector<Row>& rows, const char* walk, const Scene& s, int reps, const std::function<void()>& host,
             const std::function<void()>& plain) {
  std::vector<double> h, p, r;
  double n = static_cast<double>(s.bodies.size());
  const int host_repeats = repeats_for(host), plain_repeats = repeats_for(plain);
  for (int k = 0; k < reps; ++k) {
    double th, tp;
    if (k % 2) {
      tp = batched(plain, plain_repeats);
      th = batched(host, host_repeats);
    } else {
      th = batched(host, host_repeats);
      tp = batched(plain, plain_repeats);
    }
    h.push_back(th / n * 1e6);
    p.push_back(tp / n * 1e6);
    r.push_back(th / tp);
  }
  rows.push_back({walk, static_cast<int>(s.bodies.size()), s.objects, stats_of(h), stats_of(p), stats_of(r)});
}

void alone(std::vector<Row>& rows, const char* walk, const Scene& s, const std::vector<double>& seconds) {
  std::vector<double> h;
  for (double t : seconds) h.push_back(t / static_cast<double>(s.bodies.size()) * 1e6);
  rows.push_back({walk, static_cast<int>(s.bodies.size()), s.objects, stats_of(h), {}, {}});
}

// The deletion and undo figures of one part: microseconds per electrode,
// the median of `reps` batches.
struct StoreCosts {
  double remove = 0, undo = 0, undo_one = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Writes over more memory than the caches hold, so that what follows
// reads the store from memory on a part of any size, as a command does
// after the user's other work.
void evict_caches() {
  static std::vector<unsigned char> other(64u << 20);
  static unsigned char round = 0;
  ++round;
  for (size_t i = 0; i < other.size(); i += 64) other[i] = round;
}

// The batches of one part: microseconds per electrode.
struct StoreSamples {
  std::vector<double> remove, undo, undo_one;
};

// One batch of each figure on the scene's part, made the work part. A batch
// deletes and undoes as many electrodes on either part (1,000: once on the
// large part, twenty times on the part of 50), so that a batch of the small
// part is not a millisecond that one interruption doubles. The undo of one
// electrode is timed on a store in use (a first pass of its undos is not
// timed), sixteen passes of fifty undos: from cold caches its fifty undos touch
// fifty electrodes side by side on the part of 50 and fifty spread over the
// part of 1,000, which measures where they lie, not the work.
void sample_store(const Scene& s, StoreSamples& out) {
  if (UF_PART_set_display_part(s.part) != 0) std::abort();
  const double n = static_cast<double>(s.bodies.size());
  host_undo_one(s);
  double spent = 0;
  for (int pass = 0; pass < 16; ++pass) spent += host_undo_one(s);
  out.undo_one.push_back(spent / 16 * 1e6);
  const int cycles = std::max(1, 1000 / static_cast<int>(s.bodies.size()));
  double d = 0, u = 0;
  for (int c = 0; c < cycles; ++c) {
    double dc = 0, uc = 0;
    evict_caches();
    host_delete(s, 1, dc, uc, evict_caches);
    d += dc;
    u += uc;
  }
  out.remove.push_back(d / (n * cycles) * 1e6);
  out.undo.push_back(u / (n * cycles) * 1e6);
}

StoreCosts median_of(const StoreSamples& s) { return {median(s.remove), median(s.undo), median(s.undo_one)}; }

// The bounds of the test, each batch timed after the caches were filled
// with other data, so that both parts are read from memory and what is
// compared is the work per object, not whether 9 KB an electrode of keys
// and log still fit in the second-level cache (they do at 50 electrodes,
// not at 1,000: see the figures above). The undo is timed after the caches
// were filled again: straight after the deletions a part of 50 electrodes
// still has all its log in the cache, one of 1,000 not, which made the undo
// of every deletion measure 1.3 to 1.8 for the same work per object. A walk
// of the part in each deletion or undo (20 times the work at 1,000) fails.
// With one part measured after the other (the median or the best of its
// batches), a burst of load over one part's batches made 1.2 to 1.6 of the
// same work (two runs in six on a machine loaded over its cores); the
// median of batches taken in turns, eleven runs on one core of that machine
// at a load average of 30 to 38 (2026-12-28): deletion 0.96 to 1.16, the
// undo of every deletion 0.86 to 1.00, the undo of one electrode 0.89 to
// 1.19. What the deletion still grows under load is its look-ups in the
// chunk directories read from memory (some 600 and 1,200 chunks for the
// objects and their keys at 1,000 electrodes, 30 and 60 at 50); the work
// per object is flat (a loop of undos of one electrode, warm: 8.9 and 8.3
// us an undo at 50 and 1,000).
int test_bounds() {
  // Both parts in one session, measured in turns: a burst of load on the
  // machine slows the batches of both parts that it meets, and the median
  // batch of each part is one it did not meet.
  const Scene small_part = make_scene(50), large_part = make_scene(1000, true);
  StoreSamples small_samples, large_samples;
  for (int round = 0; round < 15; ++round) {
    sample_store(small_part, small_samples);
    sample_store(large_part, large_samples);
  }
  const StoreCosts small = median_of(small_samples), large = median_of(large_samples);
  std::printf("us per electrode at 50 / 1,000: delete %.2f / %.2f, undo %.2f / %.2f, undo one %.2f / %.2f\n",
              small.remove, large.remove, small.undo, large.undo, small.undo_one, large.undo_one);
  bool held = kxbench::within_bound("delete, 1,000 electrodes against 50", large.remove / small.remove, 1.2);
  held = kxbench::within_bound("undo of every deletion, 1,000 against 50", large.undo / small.undo, 1.2) && held;
  held = kxbench::within_bound("undo of one electrode, 1,000 against 50", large.undo_one / small.undo_one, 1.2) && held;
  return held ? 0 : 1;
}

// One warm batch of each figure on the scene's part, made the work part:
// per electrode, deletions and undos of about 1,000 electrodes in all
// (1,000 cycles of the part of 1, 10 of the part of 100), and about 800
// undos of one electrode after a pass that is not timed. Parts of 1 to
// 100 electrodes (up to some 900 KB of keys and log) stay in the caches a
// command finds them in, so warm batches compare the work per object.
void sample_warm(const Scene& s, StoreSamples& out) {
  if (UF_PART_set_display_part(s.part) != 0) std::abort();
  const double n = static_cast<double>(s.bodies.size());
  const int undos_a_pass = static_cast<int>(std::min<size_t>(s.bodies.size(), 50));
  const int passes = std::max(16, 800 / undos_a_pass);
  host_undo_one(s);
  double spent = 0;
  for (int pass = 0; pass < passes; ++pass) spent += host_undo_one(s);
  out.undo_one.push_back(spent / passes * 1e6);
  const int cycles = std::max(1, 1000 / static_cast<int>(s.bodies.size()));
  double d = 0, u = 0;
  host_delete(s, cycles, d, u);
  out.remove.push_back(d / n * 1e6);
  out.undo.push_back(u / n * 1e6);
}

// The bounds of the test on parts of 1, 10 and 100 electrodes in one
// session, measured in turns (a burst of load meets the batches of every
// part alike; the median batch of each is one it did not meet). Measured on
// one core of a machine loaded by a full test run at -j 3 (2026-12-29, two
// runs, us per electrode at 1 / 10 / 100): delete 12.2-13.4 / 16.4-17.8 /
// 21.9-22.8, a third more each tenfold (the look-ups in the chunk
// directories deepen with the part); the undo of every deletion 5.4-6.0 /
// 3.6-3.8 / 5.2-5.3 (its mark and log work shared by the part's electrodes
// at 10); the undo of one electrode 6.9-7.4 / 11.1-11.2 / 11.3-11.5 (in a
// part of one the object goes back into an empty chunk, in larger parts
// among its neighbours), then flat. Ratios 0.63 to 1.61. A walk of the part
// in each deletion or undo grows tenfold from 10 to 100 electrodes (at some
// 10 ns an object, 39 us an electrode at 100 beside the 20 of the work: a
// ratio of 2.6): the bound 2.0 fails it and holds the ratios seen with a
// quarter to spare for a loaded two-core run.
constexpr double kGrowthBound = 2.0;

int small_test_bounds() {
  const Scene one = make_scene(1), ten = make_scene(10, true), hundred = make_scene(100, true);
  const Scene* scenes[3] = {&one, &ten, &hundred};
  StoreSamples samples[3];
  for (int round = 0; round < 15; ++round)
    for (int k = 0; k < 3; ++k) sample_warm(*scenes[k], samples[k]);
  StoreCosts c[3];
  for (int k = 0; k < 3; ++k) c[k] = median_of(samples[k]);
  std::printf("us per electrode at 1 / 10 / 100: delete %.2f / %.2f / %.2f, undo %.2f / %.2f / %.2f, "
              "undo one %.2f / %.2f / %.2f\n",
              c[0].remove, c[1].remove, c[2].remove, c[0].undo, c[1].undo, c[2].undo, c[0].undo_one, c[1].undo_one,
              c[2].undo_one);
  bool held = true;
  const char* const steps[2] = {"10 electrodes against 1", "100 against 10"};
  for (int k = 0; k < 2; ++k) {
    const std::string del = std::string("delete per electrode, ") + steps[k];
    const std::string undo = std::string("undo of every deletion per electrode, ") + steps[k];
    const std::string one_undo = std::string("undo of one electrode, ") + steps[k];
    held = kxbench::within_bound(del.c_str(), c[k + 1].remove / c[k].remove, kGrowthBound) && held;
    held = kxbench::within_bound(undo.c_str(), c[k + 1].undo / c[k].undo, kGrowthBound) && held;
    held = kxbench::within_bound(one_undo.c_str(), c[k + 1].undo_one / c[k].undo_one, kGrowthBound) && held;
  }
  return held ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && !std::strcmp(argv[1], "--test")) return small_test_bounds();
  if (argc == 2 && !std::strcmp(argv[1], "--large-test")) return test_bounds();
  int reps = 15;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) reps = std::max(3, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--electrodes") && i + 1 < argc) sizes.push_back(std::max(1, std::atoi(argv[++i])));
  }
  if (sizes.empty()) sizes = {50, 200, 1000};
  std::vector<Row> rows;
  for (int n : sizes) {
    Scene s = make_scene(n);
    size_t sink = 0;
    pair_up(rows, "layer", s, reps, [&] { sink += host_layers(s); }, [&] { sink += plain_layers(s); });
    pair_up(rows, "name", s, reps, [&] { sink += host_names(s); }, [&] { sink += plain_names(s); });
    // Deletion pairs with the walk a store without an owner index makes
    // for each body's children, back to back in alternating order.
    std::vector<double> del, undo, plain;
    const int cycles = delete_cycles(s);
    const std::function<void()> children = [&] { sink += plain_children(s); };
    const int plain_repeats = repeats_for(children);
    for (int k = 0; k < reps; ++k) {
      double d = 0, u = 0, p = 0;
      if (k % 2) p = batched(children, plain_repeats);
      host_delete(s, cycles, d, u);
      if (!(k % 2)) p = batched(children, plain_repeats);
      del.push_back(d);
      undo.push_back(u);
      plain.push_back(p);
    }
    alone(rows, "delete", s, del);
    {
      std::vector<double> per, ratio;
      for (size_t k = 0; k < plain.size(); ++k) {
        per.push_back(plain[k] / n * 1e6);
        ratio.push_back(del[k] / plain[k]);
      }
      rows.back().plain = stats_of(per);
      rows.back().ratio = stats_of(ratio);
    }
    alone(rows, "undo", s, undo);
    {
      std::vector<double> one;
      const int repeats = repeats_for([&] { host_undo_one(s); });
      for (int k = 0; k < reps; ++k) {
        double sum = 0;
        for (int i = 0; i < repeats; ++i) sum += host_undo_one(s);
        one.push_back(sum / repeats * n);   // alone() divides by n
      }
      alone(rows, "undo one", s, one);
    }
    size_t before = objects().size();
    std::vector<double> box;
    // One pass over the electrodes takes far longer than a batch.
    for (int k = 0; k < std::max(3, reps / 3); ++k) box.push_back(timed([&] { sink += host_boxes(s); }));
    alone(rows, "dist box", s, box);
    if (objects().size() != before) std::fprintf(stderr, "the distance method left objects behind\n");
    if (sink == 0) std::fprintf(stderr, "nothing was found\n");
  }
  std::printf("%-9s %6s %8s %22s %22s %24s\n", "walk", "elecs", "objects", "host us/elec [q1,q3]",
              "plain us/elec [q1,q3]", "host/plain [q1,q3]");
  for (const Row& r : rows) {
    char h[64], p[64] = "-", q[64] = "-";
    std::snprintf(h, sizeof h, "%.2f [%.2f,%.2f]", r.host.median, r.host.q1, r.host.q3);
    if (r.plain.median > 0) std::snprintf(p, sizeof p, "%.2f [%.2f,%.2f]", r.plain.median, r.plain.q1, r.plain.q3);
    if (r.ratio.median > 0) std::snprintf(q, sizeof q, "%.4f [%.4f,%.4f]", r.ratio.median, r.ratio.q1, r.ratio.q3);
    std::printf("%-9s %6d %8zu %22s %22s %24s\n", r.walk.c_str(), r.electrodes, r.objects, h, p, q);
  }
  std::printf("\nPer-electrode times that stay flat from 50 to 1,000 electrodes mean the walk grows linearly;\n"
              "the plain walk's grow with the part (its whole grows with the square). 'delete' pairs with the\n"
              "walk for each body's children; 'undo' restores all the deletions at once; 'undo one' is a mark, one\n"
              "electrode deleted and the undo, per undo, which should not grow with the part.\n");
  return 0;
}
