// Host geometry calls against the bare kernel on a mould insert of
// 200 x 150 x 60 mm with 12, 70 and 300 pockets: bounding box, face
// properties, minimum distance, a unite with history and a trim. Each pair
// runs the same kernel work, except `dist_pretest`: the host measures only
// the faces its face-box pre-test leaves, the bare side the whole bodies, so
// its ratio is what the pre-test saves, not the host's overhead. By default the program runs host and bare
// batches back to back, in alternating order, many times over, and prints
// the median and quartiles of the paired host/bare ratios (a burst of load
// falls on both sides of a pair alike), with the time of undoing the
// modelling calls, which the host records and the bare kernel does not.
// With Google Benchmark flags it runs the calls one by one instead.
//
//   geom_bench [--reps N] [--call NAME]
//   geom_bench --test [--reps N]   the unite only, N (default 5) runs of each
//                                side at 12, 70 and 300 pockets; exits 1
//                                when the host's least processor time is
//                                more than 1.2 times the bare kernel's
//                                (load only adds to a run, on both sides)
//   geom_bench --benchmark_filter=... [other --benchmark flags]
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <time.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

// ---- the insert, built once per pocket count by the bare kernel

TopoDS_Shape make_insert(int pockets) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 200, 150, 60).Shape();
  TopoDS_Compound tools;
  BRep_Builder b;
  b.MakeCompound(tools);
  int cols = static_cast<int>(std::ceil(std::sqrt(pockets * 200.0 / 150.0)));
  int rows = (pockets + cols - 1) / cols;
  double cw = 190.0 / cols, ch = 140.0 / rows;
  for (int k = 0; k < pockets; ++k) {
    int i = k % cols, j = k / cols;
    double w = cw * 0.6, h = ch * 0.6;
    double depth = 5 + (k % 7) * 3;
    b.Add(tools, BRepPrimAPI_MakeBox(gp_Pnt(5 + i * cw + cw * 0.2, 5 + j * ch + ch * 0.2, 60 - depth), w, h,
                                     depth + 1).Shape());
  }
  BRepAlgoAPI_Cut cut(box, tools);
  return cut.Shape();
}

struct Fixture {
  TopoDS_Shape shape;           // the bare kernel's insert
  TopoDS_Shape tool;            // a block over a corner, for the unite
  tag_t body = NULL_TAG;        // the host's copy (read back from STEP)
  tag_t tool_body = NULL_TAG;
  tag_t probe = NULL_TAG;       // a small block above the insert, for distances
  TopoDS_Shape probe_shape;
  tag_t plane = NULL_TAG;       // datum plane z = 30, for the trim
  std::vector<tag_t> faces;
};

std::map<int, Fixture> fixtures;

tag_t host_block(double x, double y, double z, double dx, double dy, double dz) {
  double c[3] = {x, y, z};
  std::string a = std::to_string(dx), b = std::to_string(dy), d = std::to_string(dz);
  char* len[3] = {a.data(), b.data(), d.data()};
  tag_t feat, body;
  if (UF_MODL_create_block1(UF_NULLSIGN, c, len, &feat) != 0 || UF_MODL_ask_feat_body(feat, &body) != 0) {
    std::fprintf(stderr, "block failed\n");
    std::exit(1);
  }
  return body;
}

Fixture& fixture(int pockets) {
  auto it = fixtures.find(pockets);
  if (it != fixtures.end()) return it->second;
  Fixture f;
  f.shape = make_insert(pockets);
  // The host reads the same insert from a STEP file, as a model is opened.
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kx_geom_bench_XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  int fd = mkstemp(path.data());
  if (fd < 0) {
    std::fprintf(stderr, "cannot make a file like %s\n", pattern.c_str());
    std::exit(1);
  }
  close(fd);
  std::string step = std::string(path.data()) + ".step";
  STEPControl_Writer w;
  w.Transfer(f.shape, STEPControl_AsIs);
  w.Write(step.c_str());
  std::remove(path.data());
  // Both sides work on the same geometry: the model as read back from the file.
  {
    STEPControl_Reader r;
    r.ReadFile(step.c_str());
    r.TransferRoots();
    for (TopExp_Explorer ex(r.OneShape(), TopAbs_SOLID); ex.More(); ex.Next()) f.shape = ex.Current();
  }
  tag_t part;
  UF_PART_load_status_t st;
  if (UF_PART_open(step.c_str(), &part, &st) != 0) {
    std::fprintf(stderr, "cannot open %s\n", step.c_str());
    std::exit(1);
  }
  std::remove(step.c_str());
  tag_t t = NULL_TAG;
  while ((t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) != NULL_TAG) {
    int type, sub;
    UF_OBJ_ask_type_and_subtype(t, &type, &sub);
    if (sub == UF_solid_body_subtype) {
      f.body = t;
      break;
    }
  }
  f.probe = host_block(50, 50, 80, 10, 10, 10);
  f.probe_shape = BRepPrimAPI_MakeBox(gp_Pnt(50, 50, 80), 10, 10, 10).Shape();
  f.tool_body = host_block(190, 140, 50, 20, 20, 20);
  f.tool = BRepPrimAPI_MakeBox(gp_Pnt(190, 140, 50), 20, 20, 20).Shape();
  double p[3] = {0, 0, 30}, n[3] = {0, 0, 1};
  UF_MODL_create_fixed_dplane(p, n, &f.plane);
  uf_list_p_t l;
  UF_MODL_ask_body_faces(f.body, &l);
  int count;
  UF_MODL_ask_list_count(l, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face;
    UF_MODL_ask_list_item(l, i, &face);
    f.faces.push_back(face);
  }
  UF_MODL_delete_list(&l);
  return fixtures.emplace(pockets, f).first->second;
}

void pockets(benchmark::internal::Benchmark* b) {
  for (int n : {12, 70, 300}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

// ---- each call as the host and the bare kernel do it, run in pairs

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Quartiles {
  double median = 0, q1 = 0, q3 = 0;
};

Quartiles quartiles(std::vector<double> v) {
  Quartiles q;
  if (v.empty()) return q;
  std::sort(v.begin(), v.end());
  auto at = [&](double f) { return v[static_cast<size_t>(f * static_cast<double>(v.size() - 1) + 0.5)]; };
  q.median = at(0.5);
  q.q1 = at(0.25);
  q.q3 = at(0.75);
  return q;
}

// One call as both sides run it: `host` and `bare` do one iteration each;
// `undo` (when set) puts the host's part back after an iteration and is
// timed on its own.
struct PairedCall {
  const char* name;
  std::function<void(Fixture&)> host, bare, undo;
};

struct Batch {
  double host = 0, bare = 0, undo = 0;   // seconds per iteration
};

// Enough iterations for a batch of about 20 ms on the bare side, at most 200.
int iterations_for(const PairedCall& c, Fixture& f) {
  double t0 = cpu_seconds();
  c.bare(f);
  double one = std::max(cpu_seconds() - t0, 1e-7);
  return std::clamp(static_cast<int>(0.02 / one), 1, 200);
}

double run_host(const PairedCall& c, Fixture& f, int iters, double& undo) {
  double spent = 0;
  undo = 0;
  for (int i = 0; i < iters; ++i) {
    double t0 = cpu_seconds();
    c.host(f);
    spent += cpu_seconds() - t0;
    if (c.undo) {
      double u0 = cpu_seconds();
      c.undo(f);
      undo += cpu_seconds() - u0;
    }
  }
  undo /= iters;
  return spent / iters;
}

double run_bare(const PairedCall& c, Fixture& f, int iters) {
  double t0 = cpu_seconds();
  for (int i = 0; i < iters; ++i) c.bare(f);
  return (cpu_seconds() - t0) / iters;
}

Batch paired_batch(const PairedCall& c, Fixture& f, int iters, bool bare_first) {
  Batch b;
  if (bare_first) b.bare = run_bare(c, f, iters);
  b.host = run_host(c, f, iters, b.undo);
  if (!bare_first) b.bare = run_bare(c, f, iters);
  return b;
}

// The queries, each against the kernel's own call for the same answer.
std::vector<PairedCall> paired_queries() {
  return {
      {"box",
       [](Fixture& f) {
         double box[6];
         UF_MODL_ask_bounding_box(f.body, box);
       },
       [](Fixture& f) {
         Bnd_Box b;
         BRepBndLib::AddOptimal(f.shape, b, Standard_False, Standard_False);
       },
       nullptr},
      {"props",
       [](Fixture& f) {
         for (tag_t face : f.faces) {
           double uv[4], param[2], pt[3], n[3];
           UF_MODL_ask_face_uv_minmax(face, uv);
           param[0] = (uv[0] + uv[1]) / 2;
           param[1] = (uv[2] + uv[3]) / 2;
           UF_MODL_ask_face_props(face, param, pt, nullptr, nullptr, nullptr, nullptr, n, nullptr);
         }
       },
       [](Fixture& f) {
         TopTools_IndexedMapOfShape faces;
         TopExp::MapShapes(f.shape, TopAbs_FACE, faces);
         for (int i = 1; i <= faces.Extent(); ++i) {
           const TopoDS_Face& face = TopoDS::Face(faces(i));
           double u0, u1, v0, v1;
           BRepTools::UVBounds(face, u0, u1, v0, v1);
           BRepAdaptor_Surface surf(face);
           BRepLProp_SLProps p(surf, (u0 + u1) / 2, (v0 + v1) / 2, 1, 1e-9);
           gp_Dir n = p.Normal();
           if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
         }
       },
       nullptr},
      {"dist_pretest",
       [](Fixture& f) {
         double d, p1[3], p2[3];
         UF_MODL_ask_minimum_dist(f.body, f.probe, 0, nullptr, 0, nullptr, &d, p1, p2);
       },
       [](Fixture& f) {
         BRepExtrema_DistShapeShape d(f.shape, f.probe_shape, Extrema_ExtFlag_MIN);
         benchmark::DoNotOptimize(d.Value());
       },
       nullptr},
  };
}

// The modelling calls, each undone after its run (the kernel's side builds
// its result and leaves the shape as it was).
std::vector<PairedCall> paired_modelling() {
  auto mark = std::make_shared<UF_UNDO_mark_id_t>(0);
  auto undo = [mark](Fixture&) { UF_UNDO_undo_to_mark(*mark, nullptr); };
  return {
      {"unite",
       [mark](Fixture& f) {
         UF_UNDO_set_mark(UF_UNDO_invisible, "bench", mark.get());
         if (UF_MODL_unite_bodies(f.body, f.tool_body) != 0) std::fprintf(stderr, "unite failed\n");
       },
       [](Fixture& f) {
         BRepAlgoAPI_Fuse fuse;
         TopTools_ListOfShape a, t;
         a.Append(f.shape);
         t.Append(f.tool);
         fuse.SetArguments(a);
         fuse.SetTools(t);
         fuse.SetRunParallel(Standard_False);
         fuse.Build();
         ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
         unify.Build();
         fuse.History()->Merge(unify.History());
       },
       [mark, undo](Fixture& f) {
         undo(f);
         UF_UNDO_delete_mark(*mark, nullptr);
       }},
      {"trim",
       [mark](Fixture& f) {
         UF_UNDO_set_mark(UF_UNDO_invisible, "bench", mark.get());
         tag_t feat;
         if (UF_MODL_trim_body(f.body, f.plane, 0, &feat) != 0) std::fprintf(stderr, "trim failed\n");
       },
       [](Fixture& f) {
         Bnd_Box box;
         BRepBndLib::Add(f.shape, box);
         double half = std::sqrt(box.SquareExtent()) + 10;
         TopoDS_Face plane =
             BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(100, 75, 30), gp_Dir(0, 0, 1)), -half, half, -half, half);
         BRepAlgoAPI_Splitter sp;
         TopTools_ListOfShape a, t;
         a.Append(f.shape);
         t.Append(plane);
         sp.SetArguments(a);
         sp.SetTools(t);
         sp.SetRunParallel(Standard_False);
         sp.Build();
         for (TopExp_Explorer ex(sp.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
           Bnd_Box pb;
           BRepBndLib::Add(ex.Current(), pb);
         }
       },
       [mark, undo](Fixture& f) {
         undo(f);
         UF_UNDO_delete_mark(*mark, nullptr);
       }},
  };
}

std::vector<PairedCall> paired_calls() {
  std::vector<PairedCall> calls = paired_queries(), modelling = paired_modelling();
  calls.insert(calls.end(), modelling.begin(), modelling.end());
  return calls;
}

// Every call (or the one named) on every insert, `reps` pairs each; prints the table.
void run_paired(int reps, const std::string& only) {
  std::printf("%-12s %7s %5s %5s %12s %12s %12s %26s\n", "call", "pockets", "iters", "pairs", "host us",
              "bare us", "undo us", "host/bare median [q1, q3]");
  for (const PairedCall& c : paired_calls()) {
    if (!only.empty() && only != c.name) continue;
    for (int n : {12, 70, 300}) {
      Fixture& f = fixture(n);
      int iters = iterations_for(c, f);
      std::vector<double> host, bare, undo, ratio;
      for (int r = 0; r < reps; ++r) {
        Batch b = paired_batch(c, f, iters, r % 2 == 1);
        host.push_back(b.host * 1e6);
        bare.push_back(b.bare * 1e6);
        undo.push_back(b.undo * 1e6);
        ratio.push_back(b.host / b.bare);
      }
      Quartiles h = quartiles(host), b = quartiles(bare), u = quartiles(undo), q = quartiles(ratio);
      char undo_text[32] = "-";
      if (c.undo) std::snprintf(undo_text, sizeof undo_text, "%.1f", u.median);
      std::printf("%-12s %7d %5d %5d %12.1f %12.1f %12s %10.2f [%5.2f, %5.2f]\n", c.name, n, iters, reps, h.median,
                  b.median, undo_text, q.median, q.q1, q.q3);
      std::fflush(stdout);
    }
  }
  std::printf("\ndist_pretest: the host's face-box pre-test against the bare distance of the whole bodies;\n"
              "a ratio below 1 is the time the pre-test saves.\n");
}

// The unite's bound: at every pocket count, the least processor time of
// `reps` host unites (each undone after, untimed) within 1.2 times the least
// of as many bare ones, the two sides in alternating order; the smaller
// inserts, quick to unite, twice as many times.
bool unite_within_bound(int reps) {
  const std::vector<PairedCall> calls = paired_calls();
  const PairedCall* unite = nullptr;
  for (const PairedCall& c : calls)
    if (std::string(c.name) == "unite") unite = &c;
  bool held = true;
  for (int n : {12, 70, 300}) {
    Fixture& f = fixture(n);
    double host = 1e300, bare = 1e300;
    // A count over the bound is measured again (the minima go on), up to
    // three rounds: a burst of load on a shared machine passes, a host that
    // is slower stays over.
    bool ok = false;
    for (int round = 0; round < 3 && !ok; ++round) {
      for (int r = 0; r < (n < 300 ? 2 * reps : reps); ++r) {
        Batch b = paired_batch(*unite, f, 1, r % 2 == 1);
        host = std::min(host, b.host);
        bare = std::min(bare, b.bare);
      }
      ok = host <= 1.2 * bare;
    }
    std::printf("unite at %3d pockets: host %8.1f ms, bare %8.1f ms, host/bare %.3f (bound 1.2) %s\n", n, host * 1e3,
                bare * 1e3, host / bare, ok ? "ok" : "EXCEEDED");
    held = held && ok;
  }
  return held;
}

// The same calls as Google Benchmark cases host_NAME and bare_NAME, the
// host's undo outside the timing.
void register_benchmarks() {
  for (const PairedCall& c : paired_calls()) {
    bool slow = c.undo != nullptr;   // the modelling calls: a few iterations do
    auto host = benchmark::RegisterBenchmark((std::string("host_") + c.name).c_str(), [c](benchmark::State& s) {
      Fixture& f = fixture(static_cast<int>(s.range(0)));
      for (auto _ : s) {
        c.host(f);
        if (!c.undo) continue;
        s.PauseTiming();
        c.undo(f);
        s.ResumeTiming();
      }
    });
    auto bare = benchmark::RegisterBenchmark((std::string("bare_") + c.name).c_str(), [c](benchmark::State& s) {
      Fixture& f = fixture(static_cast<int>(s.range(0)));
      for (auto _ : s) c.bare(f);
    });
    for (auto* b : {host, bare}) {
      b->Apply(pockets);
      if (slow) b->Iterations(5);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  UF_initialize();
  tag_t part;
  UF_PART_new("bench.prt", 1, &part);
  bool gbench = false, test = false;
  int reps_given = 0;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strncmp(argv[i], "--benchmark", 11)) gbench = true;
    if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) reps_given = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--call") && i + 1 < argc) only = argv[i + 1];
    if (!std::strcmp(argv[i], "--test")) test = true;
  }
  // The inserts are made before any timing, so that no run follows straight
  // on the model reading of its own insert.
  const int reps = reps_given > 0 ? std::max(test ? 1 : 5, reps_given) : test ? 5 : 31;
  for (int n : {12, 70, 300}) fixture(n);
  if (test) {
    bool held = unite_within_bound(reps);
    UF_terminate();
    return held ? 0 : 1;
  }
  if (!gbench) {
    run_paired(reps, only);
    UF_terminate();
    return 0;
  }
  register_benchmarks();
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  benchmark::RunSpecifiedBenchmarks();
  UF_terminate();
  return 0;
}
