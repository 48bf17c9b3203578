// The renderer against the bare kernel: hidden-line projection of the sample
// insert and of inserts with 12, 70 and 300 pockets in the isometric view,
// through the host (objects to edges, with the algorithm the host picks by
// face count) and through the kernel's own algorithm alone; and a picture of
// the work view, first (projection made) and again (projection cached); and
// an A3 sheet of a 12-pocket insert with 4 member views and 200 annotations
// written as PDF, first and again; and parts of 1, 10 and 50 A4 sheets
// (a view of a 12-pocket insert and 20 notes each) written to PDF, DXF, CGM
// and PNG, per sheet (flat: 50 within 1.2 times of 10).
// Prints host/bare ratios (medians of interleaved repetitions) at the end.
//
//   render_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <Message.hxx>
#include <Message_PrinterOStream.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "geom/geom.hpp"
#include "render/picture.hpp"
#include "render/projection.hpp"
#include "render/render.hpp"
#include "kx_sheet_out.h"
#include "uf.h"
#include "uf_cgm.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_view.h"
#include "view/view.hpp"

namespace {

// Size 0 is the sample insert.
const std::vector<int> kSizes = {0, 12, 70, 300};

// Cuts a grid of blind pockets into a 200 x 150 x 60 block. The count must be at least 1, because
// the grid sizes are divisors; size 0 takes the sample part instead and never gets here.
TopoDS_Shape make_insert(int pockets) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 200, 150, 60).Shape();
  TopoDS_Compound tools;
  BRep_Builder b;
  b.MakeCompound(tools);
  // The grid follows the block's 4:3 outline: 12 pockets give sqrt(16) = 4 columns and (12 + 3) /
  // 4 = 3 rows, 300 give 20 by 15. Rounding both up leaves room for every pocket.
  int cols = static_cast<int>(std::ceil(std::sqrt(pockets * 200.0 / 150.0)));
  int rows = (pockets + cols - 1) / cols;
  // A margin of 5 stays free around the edge. For 12 pockets a cell is 47.5 wide, and its pocket
  // takes the middle 60 %, 28.5, so neighbouring pockets keep a wall between them.
  double cw = 190.0 / cols, ch = 140.0 / rows;
  for (int k = 0; k < pockets; ++k) {
    int i = k % cols, j = k / cols;
    // Depths run 5, 8, ... 23 and then repeat, so floors lie at up to seven heights and none comes
    // near the block's underside.
    double depth = 5 + (k % 7) * 3;
    // The tool box is 1 taller than the pocket is deep and so sticks out above the top face at Z
    // 60. Ending flush would give the cut two coincident faces to resolve.
    b.Add(tools, BRepPrimAPI_MakeBox(gp_Pnt(5 + i * cw + cw * 0.2, 5 + j * ch + ch * 0.2, 60 - depth), cw * 0.6,
                                     ch * 0.6, depth + 1)
                     .Shape());
  }
  // One cut with all tools in a compound, rather than a cut per pocket. This relies on the tools
  // not touching each other, which the cell margins ensure.
  BRepAlgoAPI_Cut cut(box, tools);
  return cut.Shape();
}

// One test body as both sides need it: the tags serve the host calls, the shape serves the bare
// kernel, and the face count decides the algorithm and is printed with the results.
struct Fixture {
  tag_t part = NULL_TAG;
  tag_t body = NULL_TAG;
  TopoDS_Shape shape;
  int faces = 0;
};

// Keyed by pocket count and filled by make_fixtures before any benchmark runs; the benchmarks only
// look entries up.
std::map<int, Fixture> fixtures;
kx::Mat3 iso;

// Throws std::out_of_range for a size that make_fixtures did not build, so a size added for a
// benchmark must be in kSizes too.
Fixture& fixture(int size) { return fixtures.at(size); }

void make_fixtures() {
  for (int size : kSizes) {
    Fixture f;
    tag_t part;
    if (size == 0) {
      UF_PART_load_status_t st;
      if (UF_PART_open(KX_SAMPLE_PART, &part, &st) != 0) {
        std::fprintf(stderr, "cannot open %s\n", KX_SAMPLE_PART);
        std::exit(1);
      }
      tag_t t = NULL_TAG;
      // Passing NULL_TAG starts the cycle, and each returned tag asks for the next object. The
      // subtype is checked because the cycle filters by type alone; the first solid body found is
      // the one measured.
      while ((t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) != NULL_TAG) {
        int type, sub;
        UF_OBJ_ask_type_and_subtype(t, &type, &sub);
        if (sub == UF_solid_body_subtype) {
          f.body = t;
          break;
        }
      }
    } else {
      UF_PART_new(("bench" + std::to_string(size) + ".prt").c_str(), UF_PART_METRIC, &part);
      f.body = kx::geom::add_body(kx::session().part(part), make_insert(size));
    }
    f.part = part;
    // The shape is read back from the host's body for generated inserts as well, so host_project
    // and bare_project work on the same geometry.
    f.shape = kx::geom::body_payload(f.body).shape();
    for (TopExp_Explorer ex(f.shape, TopAbs_FACE); ex.More(); ex.Next()) ++f.faces;
    fixtures[size] = f;
  }
  // The host's own isometric matrix is taken, so that both projections look from the same
  // direction; projector() reads it for the bare kernel.
  for (const auto& v : kx::standard_views())
    if (std::string(v.name) == "TFR-ISO") iso = v.matrix;
}

HLRAlgo_Projector projector() {
  // The third row of the matrix becomes the projection axis and the first row the X direction of
  // the picture; the kernel derives Y from these two.
  return HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(iso[6], iso[7], iso[8]), gp_Dir(iso[0], iso[1], iso[2])));
}

// ---- the projection

void host_project(benchmark::State& s) {
  Fixture& f = fixture(static_cast<int>(s.range(0)));
  for (auto _ : s) {
    // Without clearing inside the loop, only the first iteration would compute a projection and
    // the rest would time a cache lookup. The clearing itself is therefore part of the measured
    // time.
    kx::render::clear_projection_cache();
    auto p = kx::render::cached_projection({f.body}, iso);
    benchmark::DoNotOptimize(p->edges.size());
  }
  s.counters["faces"] = f.faces;
}

// The kernel's algorithm as the host would pick it, with the same six kinds
// of edges taken out.
void bare_project(benchmark::State& s) {
  Fixture& f = fixture(static_cast<int>(s.range(0)));
  // Uses the host's own limit, so changing kExactFaceLimit moves both sides together and the ratio
  // keeps comparing like with like.
  bool exact = f.faces <= kx::render::kExactFaceLimit;
  for (auto _ : s) {
    TopoDS_Shape out[6];
    if (exact) {
      Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
      algo->Add(f.shape);
      algo->Projector(projector());
      algo->Update();
      algo->Hide();
      HLRBRep_HLRToShape ext(algo);
      // Visible edges come first, then hidden ones, each as sharp edges, smooth edges and
      // outlines. The extraction belongs inside the timed loop, since the host also has to deliver
      // edges and not just a solved algorithm.
      out[0] = ext.VCompound(f.shape);
      out[1] = ext.Rg1LineVCompound(f.shape);
      out[2] = ext.OutLineVCompound(f.shape);
      out[3] = ext.HCompound(f.shape);
      out[4] = ext.Rg1LineHCompound(f.shape);
      out[5] = ext.OutLineHCompound(f.shape);
    } else {
      // The kernel meshes the body it is given; a copy keeps the next run
      // from finding the mesh made.
      TopoDS_Shape shape = BRepBuilderAPI_Copy(f.shape, false, false).Shape();
      // The deflection 0.13 is an absolute length, as the false after it turns off scaling by edge
      // size; 0.35 is the angle in radians, about 20 degrees. The last false keeps meshing on one
      // thread, which matters because CPU time is compared.
      BRepMesh_IncrementalMesh mesh(shape, 0.13, false, 0.35, false);
      Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
      // The polygonal algorithm works on the triangles stored in the shape, so the meshing above
      // has to come before Load.
      algo->Load(shape);
      algo->Projector(projector());
      algo->Update();
      HLRBRep_PolyHLRToShape ext;
      ext.Update(algo);
      out[0] = ext.VCompound(shape);
      out[1] = ext.Rg1LineVCompound(shape);
      out[2] = ext.OutLineVCompound(shape);
      out[3] = ext.HCompound(shape);
      out[4] = ext.Rg1LineHCompound(shape);
      out[5] = ext.OutLineHCompound(shape);
    }
    benchmark::DoNotOptimize(out);
  }
  s.counters["faces"] = f.faces;
}

// ---- pictures of the work view

void show(Fixture& f) {
  // Interleaved benchmarks leave other parts on display, so each picture benchmark has to select
  // its own part before its loop; fitting the view then happens outside the timing as well.
  kx::session().display_part = kx::session().work_part = f.part;
  UF_VIEW_fit_view(NULL_TAG, 1.0);
}

void picture_first(benchmark::State& s) {
  Fixture& f = fixture(static_cast<int>(s.range(0)));
  show(f);
  int corner[2] = {0, 0};
  for (auto _ : s) {
    kx::render::clear_projection_cache();
    UF_DISP_create_framed_image("/tmp/kx_render_bench.bmp", UF_DISP_BMP, UF_DISP_WHITE, corner, 0, 0);
  }
}

void picture_again(benchmark::State& s) {
  Fixture& f = fixture(static_cast<int>(s.range(0)));
  show(f);
  int corner[2] = {0, 0};
  // An untimed picture fills the projection cache, so that every timed iteration below is a
  // repeat, even when the loop runs only once.
  UF_DISP_create_framed_image("/tmp/kx_render_bench.bmp", UF_DISP_BMP, UF_DISP_WHITE, corner, 0, 0);
  for (auto _ : s) UF_DISP_create_framed_image("/tmp/kx_render_bench.bmp", UF_DISP_BMP, UF_DISP_WHITE, corner, 0, 0);
}

// ---- a sheet to PDF

tag_t sheet_part = NULL_TAG;

// A3 with the top, front, right and isometric views of a 12-pocket insert at
// half size, and 200 annotations: notes in Chinese and Latin, labels, ID
// symbols, horizontal and vertical dimensions between corner points.
void make_sheet() {
  // The new part has to be made the display and work part before the calls below, several of which
  // take no part argument.
  UF_PART_new("bench-sheet.prt", UF_PART_METRIC, &sheet_part);
  kx::session().display_part = kx::session().work_part = sheet_part;
  kx::geom::add_body(kx::session().part(sheet_part), make_insert(12));
  tag_t corners[4];
  double at[4][3] = {{0, 0, 60}, {200, 150, 60}, {0, 0, 0}, {200, 0, 60}};
  for (int i = 0; i < 4; ++i) UF_CURVE_create_point(at[i], &corners[i]);
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_METRIC_SIZE;
  info.size.metric_size_code = UF_DRAW_A3;
  info.drawing_scale = 0.5;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t drawing = NULL_TAG, views[4];
  UF_DRAW_create_drawing("BENCH", &info, &drawing);
  const char* names[4] = {"TOP", "FRONT", "RIGHT", "TFR-ISO"};
  double refs[4][2] = {{110, 200}, {110, 80}, {260, 80}, {320, 210}};
  for (int i = 0; i < 4; ++i) {
    tag_t model_view = NULL_TAG;
    UF_VIEW_ask_tag_of_view_name(names[i], &model_view);
    UF_DRAW_import_view(drawing, model_view, refs[i], nullptr, &views[i]);
  }
  // The space after the last escape must stay: a hex escape takes in every hex digit that follows,
  // so 0.15 set directly against it would change the character.
  char latin[] = "E-01 ROUGH x 2", chinese[] = "\xb7\xc5\xb5\xe7\xbc\xe4\xcf\xb6 0.15";
  char* note_lines[] = {latin, chinese};
  char upper[] = "A", lower[] = "1";
  for (int k = 0; k < 200; ++k) {
    // Twenty annotations to a row, X from 20 to 381, and ten rows, Y from 20 to 74, which keeps
    // every origin within the A3 width of 420.
    double x = 20 + (k % 20) * 19, y = 20 + (k / 20) * 6, p[3] = {x, y, 0}, end[3] = {x + 5, y + 20, 0};
    tag_t t = NULL_TAG;
    UF_DRF_object_t a, b;
    // Each of the five kinds gets 40 of the 200 annotations. As a row holds 20, a column always
    // holds the same kind.
    switch (k % 5) {
      case 0: UF_DRF_create_note(2, note_lines, p, UF_DRF_NOTE_HORIZONTAL, &t); break;
      case 1: UF_DRF_create_label(1, note_lines, p, UF_DRF_leader_attach_screen, nullptr, end, &t); break;
      case 2:
        // The symbol type runs over 1 to 8. The k that reach this case are 2, 7, 12, 17 and so on,
        // whose remainders by 8 take all eight values, so each type appears five times.
        UF_DRF_create_id_symbol(1 + k % 8, upper, lower, p, UF_DRF_with_leader, UF_DRF_leader_attach_screen, nullptr,
                                end, &t);
        break;
      default:
        UF_DRF_init_object_structure(&a);
        UF_DRF_init_object_structure(&b);
        a.object_tag = corners[0];
        // Remainder 3 measures vertically from (0, 0, 60) to (200, 150, 60), a distance of 150;
        // remainder 4 measures horizontally to (200, 0, 60), a distance of 200. Both refer to the
        // top view.
        b.object_tag = corners[k % 5 == 3 ? 1 : 3];
        a.object_view_tag = b.object_view_tag = views[0];
        if (k % 5 == 3)
          UF_DRF_create_vertical_dim(&a, &b, nullptr, p, &t);
        else
          UF_DRF_create_horizontal_dim(&a, &b, nullptr, p, &t);
    }
  }
}

void sheet_pdf_first(benchmark::State& s) {
  // The part is passed explicitly, so this benchmark does not set the display part, whichever one
  // an interleaved run left there.
  kx::Part& part = kx::session().part(sheet_part);
  for (auto _ : s) {
    kx::render::clear_projection_cache();
    kx::render::write_sheets_pdf(part, "/tmp/kx_render_bench.pdf");
  }
}

void sheet_pdf_again(benchmark::State& s) {
  kx::Part& part = kx::session().part(sheet_part);
  // Written once before timing starts, so that the loop finds the projections of all four views
  // already made.
  kx::render::write_sheets_pdf(part, "/tmp/kx_render_bench.pdf");
  for (auto _ : s) kx::render::write_sheets_pdf(part, "/tmp/kx_render_bench.pdf");
}

// ---- parts of many sheets to files, per sheet

const int kSheetCounts[] = {1, 10, 50};
// Both maps are keyed by sheet count and filled by make_export_part; export_sheets needs an entry
// in each.
std::map<int, tag_t> export_parts;
std::map<int, std::vector<std::string>> export_names;

// An A4 sheet of the insert's top view at 1:2 and 20 notes, `count` times.
void make_export_part(int count) {
  tag_t part = NULL_TAG;
  std::string file = "bench-export-" + std::to_string(count) + ".prt";
  UF_PART_new(file.c_str(), UF_PART_METRIC, &part);
  kx::session().display_part = kx::session().work_part = part;
  kx::geom::add_body(kx::session().part(part), make_insert(12));
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_METRIC_SIZE;
  info.size.metric_size_code = UF_DRAW_A4;
  info.drawing_scale = 0.5;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  char text[] = "E-01 \xb4\xd6 x 2";
  char* lines[] = {text};
  for (int k = 0; k < count; ++k) {
    std::string name = "SHEET" + std::to_string(k + 1);
    tag_t drawing = NULL_TAG, view = NULL_TAG, top = NULL_TAG;
    UF_DRAW_create_drawing(name.c_str(), &info, &drawing);
    UF_VIEW_ask_tag_of_view_name("TOP", &top);
    double ref[2] = {100, 110};
    UF_DRAW_import_view(drawing, top, ref, nullptr, &view);
    for (int n = 0; n < 20; ++n) {
      double p[3] = {20.0 + (n % 5) * 50, 20.0 + (n / 5) * 8, 0};
      tag_t note = NULL_TAG;
      UF_DRF_create_note(1, lines, p, UF_DRF_NOTE_HORIZONTAL, &note);
    }
    // Names are appended in sheet order. Call this function once per count: a second call would
    // add the names again, and export_sheets takes the list to hold exactly `count` of them.
    export_names[count].push_back(name);
  }
  export_parts[count] = part;
}

enum ExportFormat { kPdf, kDxf, kCgm, kPng };

// Every sheet of the part of `count` sheets to files of the format; the
// time is given per sheet.
void export_sheets(benchmark::State& s, ExportFormat format) {
  int count = static_cast<int>(s.range(0));
  tag_t part = export_parts.at(count);
  kx::session().display_part = kx::session().work_part = part;
  const std::vector<std::string>& names = export_names.at(count);
  std::vector<const char*> all;
  // The pointers refer into the strings held by export_names, which must not change while `all` is
  // in use. They are gathered before the loop to keep this out of the timing.
  for (const std::string& n : names) all.push_back(n.c_str());
  for (auto _ : s) {
    // Cleared once per iteration and not between sheets, so anything cached while writing one
    // sheet is still there for the next.
    kx::render::clear_projection_cache();
    if (format == kPdf) {
      // PDF takes all sheets in one call and one file. The other formats are written sheet by
      // sheet, each overwriting the file before it.
      KX_SHEET_write_pdf(part, all.data(), count, "/tmp/kx_export_bench.pdf");
      continue;
    }
    for (const std::string& n : names) {
      tag_t drawing = NULL_TAG;
      UF_OBJ_cycle_by_name_and_type(part, n.c_str(), UF_drawing_type, false, &drawing);
      if (format == kDxf) {
        KX_SHEET_write_dxf(part, n.c_str(), "/tmp/kx_export_bench.dxf", KX_SHEET_DXF_R2000);
      } else if (format == kCgm) {
        UF_CGM_export_options_t options;
        UF_CGM_ask_default_export_options(&options);
        UF_CGM_export_cgm(drawing, &options, "/tmp/kx_export_bench.cgm");
      } else {
        // The image call has no drawing argument and pictures what is displayed, so the sheet has
        // to be opened first.
        UF_DRAW_open_drawing(drawing);
        int corner[2] = {0, 0};
        UF_DISP_create_framed_image("/tmp/kx_export_bench.png", UF_DISP_PNG, UF_DISP_WHITE, corner, 0, 0);
      }
    }
  }
  // This only adds a rate in sheets per second. The reported time still covers all `count` sheets,
  // and main divides it for its table.
  s.SetItemsProcessed(s.iterations() * count);
}

void export_pdf(benchmark::State& s) { export_sheets(s, kPdf); }
void export_dxf(benchmark::State& s) { export_sheets(s, kDxf); }
void export_cgm(benchmark::State& s) { export_sheets(s, kCgm); }
void export_png(benchmark::State& s) { export_sheets(s, kPng); }

void sheet_counts(benchmark::internal::Benchmark* b) {
  // Each Arg adds its number to the benchmark's name, as in export_pdf/10, which is how main finds
  // the results. The millisecond unit also matches the headings of the printed tables.
  for (int n : kSheetCounts) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(export_pdf)->Apply(sheet_counts);
BENCHMARK(export_dxf)->Apply(sheet_counts);
BENCHMARK(export_cgm)->Apply(sheet_counts);
BENCHMARK(export_png)->Apply(sheet_counts);

BENCHMARK(sheet_pdf_first)->Unit(benchmark::kMillisecond);
BENCHMARK(sheet_pdf_again)->Unit(benchmark::kMillisecond);

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(host_project)->Apply(sizes);
BENCHMARK(bare_project)->Apply(sizes);
BENCHMARK(picture_first)->Apply(sizes);
BENCHMARK(picture_again)->Apply(sizes);

// Collects each run's time per iteration; a call's time is the median of
// its repetitions.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> runs_of;
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Only single repetitions are kept. The library also reports mean, median and deviation rows,
    // which would distort the median taken in Finalize. The adjusted time is CPU time per
    // iteration in the benchmark's own unit.
    for (auto& r : runs)
      if (!r.error_occurred && r.iterations > 0 && r.run_type == Run::RT_Iteration)
        runs_of[r.benchmark_name()].push_back(r.GetAdjustedCPUTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [name, v] : runs_of) {
      std::sort(v.begin(), v.end());
      // With the default five repetitions this is the third of the sorted times; for an even
      // number it is the mean of the middle two. `times` stays empty until the library calls
      // Finalize at the end of the run.
      times[name] = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
  }
};

// Prints benchmark a's median over b's for size n, and nothing when either is absent, as happens
// when a filter left it out or its runs failed.
void print_ratio(const Collector& rep, const std::string& what, const std::string& a, const std::string& b, int n) {
  std::string suffix = "/" + std::to_string(n);
  auto x = rep.times.find(a + suffix), y = rep.times.find(b + suffix);
  if (x == rep.times.end() || y == rep.times.end()) return;
  std::printf("%-22s %8s %8d %12.2f %12.2f %8.2f\n", what.c_str(), n ? std::to_string(n).c_str() : "sample",
              fixture(n).faces, x->second, y->second, x->second / y->second);
}

}  // namespace

int main(int argc, char** argv) {
  // Detaches the kernel's console printer, whose messages would otherwise land among the result
  // lines.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  UF_initialize();
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repeat[] = "--benchmark_repetitions=5";
  // Inserted ahead of the caller's own arguments: flags are read in order and the last one wins,
  // so a --benchmark_repetitions given on the command line still overrides the 5.
  args.insert(args.begin() + 1, {interleave, repeat});
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  // All parts are built before the run, so their cost stays out of the timings. UF_initialize has
  // to come before them, and the benchmarks look up what these three steps leave behind.
  make_fixtures();
  make_sheet();
  for (int n : kSheetCounts) make_export_part(n);
  Collector rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\n%-22s %8s %8s %12s %12s %8s\n", "", "pockets", "faces", "A ms", "B ms", "A/B");
  for (int n : kSizes) print_ratio(rep, "projection host/bare", "host_project", "bare_project", n);
  for (int n : kSizes) print_ratio(rep, "picture again/first", "picture_again", "picture_first", n);
  // These two benchmarks take no size, so their names carry no suffix and print_ratio, which
  // always adds one, cannot be used.
  auto first = rep.times.find("sheet_pdf_first"), again = rep.times.find("sheet_pdf_again");
  if (first != rep.times.end() && again != rep.times.end())
    std::printf("%-22s %8s %8s %12.2f %12.2f %8.2f\n", "sheet PDF again/first", "12", "4 views", again->second,
                first->second, again->second / first->second);
  std::printf("(exact hidden-line removal up to %d faces, polygonal above)\n", kx::render::kExactFaceLimit);
  std::printf("\n%-10s %12s %12s %12s %10s\n", "sheets to", "1 ms/sheet", "10 ms/sheet", "50 ms/sheet", "50/10");
  for (const char* f : {"export_pdf", "export_dxf", "export_cgm", "export_png"}) {
    double per[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      auto it = rep.times.find(std::string(f) + "/" + std::to_string(kSheetCounts[i]));
      // Turns the time for a whole part into time per sheet: 600 ms for 50 sheets gives 12. A
      // benchmark that did not run leaves 0.
      if (it != rep.times.end()) per[i] = it->second / kSheetCounts[i];
    }
    // f + 7 skips "export_" and leaves the format's name. The last column is near 1 when the cost
    // per sheet stays flat, and prints 0 when the 10-sheet run is missing, which avoids dividing
    // by zero.
    std::printf("%-10s %12.2f %12.2f %12.2f %10.2f\n", f + 7, per[0], per[1], per[2], per[1] > 0 ? per[2] / per[1] : 0.0);
  }
  UF_terminate();
  return 0;
}
