// Times a large sheet of the sample insert: a drawing with 20 member views,
// then notes and ordinate dimensions (two notes for each dimension), then the
// part saved and opened again. Runs several annotation counts so that the
// growth shows: the cost per annotation should stay flat.
//
//   drafting_bench [COUNT ...]      default: 100 1000 1500 5000
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_part.h"
#include "uf_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Any nonzero return code ends the whole process, so the code after a check can use the tags it
// filled in without testing them.
void check(int rc, const char* call) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s failed: %d\n", call, rc);
  std::exit(1);
}

// Times are in seconds. The size stays 0 if the saved file cannot be read by stat.
struct Figures {
  int annotations = 0;
  double build = 0, save = 0, open = 0;
  long bytes = 0;
};

Figures run(int annotations, const std::string& folder) {
  kx::Session& s = kx::session();
  // Each count starts from a reset session and default configuration, so the drawing of one run
  // does not add to the figures of the next.
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  check(UF_PART_open(KX_SOURCE_DIR "/samples/insert.prt", &part, &status), "UF_PART_open");
  UF_PART_free_load_status(&status);
  check(UF_PART_set_display_part(part), "UF_PART_set_display_part");

  Figures f;
  f.annotations = annotations;
  // The build clock starts once the sample is open, so loading the insert is not counted, while
  // the drawing, views and points are.
  auto t0 = Clock::now();
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {841, 1189};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t drawing = NULL_TAG;
  check(UF_DRAW_create_drawing("BENCH", &info, &drawing), "UF_DRAW_create_drawing");
  const char* names[] = {"TOP", "FRONT", "RIGHT", "BACK", "BOTTOM", "LEFT", "TFR-ISO", "TFR-TRI"};
  std::vector<tag_t> views;
  for (int i = 0; i < 20; ++i) {
    tag_t model_view = NULL_TAG;
    check(UF_VIEW_ask_tag_of_view_name(names[i % 8], &model_view), "UF_VIEW_ask_tag_of_view_name");
    UF_DRAW_view_info_t vi;
    UF_DRAW_initialize_view_info(&vi);
    vi.view_scale = 0.5;
    // Five views to a row: i / 5 is integer division, so view 7 (TFR-TRI) lands in column 2, row
    // 1, at 500, 280.
    double ref[2] = {100.0 + 200 * (i % 5), 100.0 + 180 * (i / 5)};
    tag_t v = NULL_TAG;
    check(UF_DRAW_import_view(drawing, model_view, ref, &vi, &v), "UF_DRAW_import_view");
    views.push_back(v);
  }
  // Ordinates need points in the model, made as the sheet code makes them.
  check(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), "UF_DRAW_set_display_state");
  std::vector<tag_t> points;
  for (int i = 0; i < 50; ++i) {
    double c[3] = {i * 1.5, i * 0.7, i * 0.3};
    tag_t p = NULL_TAG;
    check(UF_CURVE_create_point(c, &p), "UF_CURVE_create_point");
    points.push_back(p);
  }
  check(UF_DRAW_open_drawing(drawing), "UF_DRAW_open_drawing");
  UF_DRF_object_t origin_record;
  UF_DRF_init_object_structure(&origin_record);
  // Point 0 in the second view (FRONT) is the zero of the ordinate set; the dimensions below
  // measure other points in that same view.
  origin_record.object_tag = points[0];
  origin_record.object_view_tag = views[1];
  tag_t origin = NULL_TAG, margin = NULL_TAG;
  check(UF_DRF_create_ordorigin(&origin_record, 1, 1, 2, nullptr, &origin), "UF_DRF_create_ordorigin");
  check(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, nullptr, nullptr, nullptr, -6, &margin),
        "UF_DRF_create_ordmargin");

  // The division rounds down and notes take the remainder, so the two always add up to the count:
  // 100 gives 33 dimensions and 67 notes.
  const int dims = annotations / 3, notes = annotations - dims;
  for (int i = 0; i < notes; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "NOTE %d", i);
    char* lines[] = {text};
    // A hundred notes to a row, 11 apart, with rows 6 apart: note 250 goes to x = 10 + 50 * 11 =
    // 560, y = 10 + 2 * 6 = 22.
    double at[3] = {10.0 + (i % 100) * 11, 10.0 + (i / 100) * 6, 0};
    tag_t note = NULL_TAG;
    check(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), "UF_DRF_create_note");
  }
  for (int i = 0; i < dims; ++i) {
    UF_DRF_object_t r;
    UF_DRF_init_object_structure(&r);
    // The index runs from 1 to 49 and then wraps, which keeps the origin's point 0 out. Dimension
    // 49 is back at point 1, so larger counts reuse points.
    r.object_tag = points[static_cast<size_t>(1 + i % 49)];
    r.object_view_tag = views[1];
    double at[3] = {0, 0, 0};
    tag_t dim = NULL_TAG;
    check(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &r, 0, 0, nullptr, 1, at, &dim),
          "UF_DRF_create_orddimension");
  }
  f.build = seconds_since(t0);

  std::string file = folder + "/bench_" + std::to_string(annotations) + ".prt";
  auto t1 = Clock::now();
  check(UF_PART_save_as(file.c_str()), "UF_PART_save_as");
  f.save = seconds_since(t1);
  struct stat st {};
  if (stat(file.c_str(), &st) == 0) f.bytes = static_cast<long>(st.st_size);

  // The session is reset before the timed open so that the part is loaded from the file, not found
  // still open. Initialising again comes before the clock starts.
  s.reset();
  UF_initialize();
  auto t2 = Clock::now();
  tag_t again = NULL_TAG;
  check(UF_PART_open(file.c_str(), &again, &status), "UF_PART_open (again)");
  UF_PART_free_load_status(&status);
  f.open = seconds_since(t2);
  // The file has to go before main ends, because rmdir there removes only an empty folder.
  std::remove(file.c_str());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {100, 1000, 1500, 5000};
  // This must be a writable array, since mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/kx-drafting-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::printf("%11s %10s %10s %10s %14s %12s %16s\n", "annotations", "build s", "save s", "open s",
              "us/annotation", "file bytes", "bytes/annotation");
  for (int n : counts) {
    Figures f = run(n, folder);
    // Microseconds per annotation over all three phases: 0.3 s in total for 1000 annotations gives
    // 300. The fixed cost of views and points is shared out too, so it weighs more on small
    // counts.
    double per = (f.build + f.save + f.open) / n * 1e6;
    std::printf("%11d %10.3f %10.3f %10.3f %14.1f %12ld %16.1f\n", n, f.build, f.save, f.open, per, f.bytes,
                static_cast<double>(f.bytes) / n);
  }
  rmdir(folder);
  return 0;
}
