// Sheets of a holed plate with rounded corners, written as DXF, CGM and PDF
// and read back by readers that share nothing with the writers: ezdxf for
// DXF, the tests' own CGM reader (read_cgm.py) for the element list,
// pdftotext for PDF. The holes and fillets must come back as circles and
// arcs where the model's centres project onto the sheet, on the layer and
// in the colour of the plate; hole labels must show the diameter sign.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drafting/drafting.hpp"
#include "geom_fixtures.hpp"
#include "kx_sheet_out.h"
#include "kxtest.hpp"
#include "render/page.hpp"
#include "render/picture.hpp"
#include "render/projection.hpp"
#include "render/vector_files.hpp"
#include "shell_output.hpp"
#include "uf_cgm.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_view.h"

namespace {

// ---- the plate: 100 x 60 x 10 from the origin, its four upright corners
// rounded, three holes through it

struct Hole {
  double x, y, diameter;
};
const Hole kHoles[] = {{20, 20, 12}, {80, 40, 12}, {50, 30, 6}};
constexpr double kFillet = 5;
constexpr int kPlateLayer = 5, kPlateColour = 181;   // colour 181: pure red
constexpr int kLabelLayer = 7, kLabelColour = 6;     // colour 6: pure blue

// The top view at scale 2 with its reference point (where the plate's box
// centre (50, 30) lands) at (150, 105) of an A4 sheet.
constexpr double kScale = 2, kRefX = 150, kRefY = 105;

struct Point {
  double x, y;
};
Point on_sheet(double x, double y) { return {kRefX + kScale * (x - 50), kRefY + kScale * (y - 30)}; }

// A circle or arc expected on the sheet: start and sweep in degrees.
struct Curve {
  Point centre;
  double radius, start, sweep;
  std::string what;
};

std::vector<Curve> hole_circles() {
  std::vector<Curve> out;
  for (const Hole& h : kHoles)
    out.push_back({on_sheet(h.x, h.y), kScale * h.diameter / 2, 0, 360, "hole at " + std::to_string(h.x)});
  return out;
}

std::vector<Curve> fillet_arcs() {
  const double f = kFillet;
  return {{on_sheet(f, f), kScale * f, 180, 90, "fillet lower left"},
          {on_sheet(100 - f, f), kScale * f, 270, 90, "fillet lower right"},
          {on_sheet(100 - f, 60 - f), kScale * f, 0, 90, "fillet upper right"},
          {on_sheet(f, 60 - f), kScale * f, 90, 90, "fillet upper left"}};
}

void round_upright_edges(tag_t body) {
  uf_list_p_t edges = nullptr;
  ASSERT_EQ(UF_MODL_create_list(&edges), 0);
  int n = 0;
  for (tag_t e : kxfix::edges_of(body)) {
    double a[3], b[3];
    int verts = 0;
    ASSERT_EQ(UF_MODL_ask_edge_verts(e, a, b, &verts), 0);
    bool corner = (a[0] == 0 || a[0] == 100) && (a[1] == 0 || a[1] == 60);
    if (verts == 2 && a[0] == b[0] && a[1] == b[1] && corner) {
      UF_MODL_put_list_item(edges, e);
      ++n;
    }
  }
  ASSERT_EQ(n, 4);
  char radius[] = "5";
  tag_t blend = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_blend(radius, edges, 0, 0, 0, 0.01, &blend), 0);
  UF_MODL_delete_list(&edges);
}

tag_t holed_plate() {
  tag_t plate = kxfix::block(0, 0, 0, 100, 60, 10);
  round_upright_edges(plate);
  for (const Hole& h : kHoles) EXPECT_EQ(UF_MODL_subtract_bodies(plate, kxfix::cylinder(h.x, h.y, -1, h.diameter, 12)), 0);
  EXPECT_EQ(UF_OBJ_set_layer(plate, kPlateLayer), 0);
  EXPECT_EQ(UF_OBJ_set_color(plate, kPlateColour), 0);
  return plate;
}

// ---- reading back

std::string run(const std::string& command) { return kxtest::shell_output(command); }

std::string source_file(const char* name) { return std::string(KX_SHEET_VECTORS_DIR) + "/" + name; }

// The Debian interpreter, where the packaged ezdxf is installed.
bool ezdxf_missing() {
  return run("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1 && echo yes") != "yes\n";
}

using Record = std::vector<std::string>;

std::vector<Record> records_of(const std::string& text) {
  std::vector<Record> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    Record r;
    size_t bar = line.find(" |");
    std::istringstream words(line.substr(0, bar));
    for (std::string w; words >> w;) r.push_back(w);
    if (bar != std::string::npos) r.push_back(line.substr(bar + 2));
    out.push_back(r);
  }
  return out;
}

std::vector<Record> read_dxf(const std::string& file) {
  return records_of(run("/usr/bin/python3 '" + source_file("read_dxf.py") + "' '" + file + "' 2>&1"));
}

std::vector<Record> read_cgm(const std::string& file) {
  return records_of(run("/usr/bin/python3 '" + source_file("read_cgm.py") + "' '" + file + "' 2>&1"));
}

std::vector<Record> of_kind(const std::vector<Record>& all, const std::string& kind) {
  std::vector<Record> out;
  for (const Record& r : all)
    if (!r.empty() && r[0] == kind) out.push_back(r);
  return out;
}

double num(const Record& r, size_t i) { return i < r.size() ? std::stod(r[i]) : NAN; }

// A circle or arc found in a file: centre, radius, start and sweep.
struct Found {
  Point centre;
  double radius, start, sweep;
};

double turn(double degrees) { return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0); }

// DXF records: circle/arc LAYER ACI R G B TRUE CX CY RADIUS [START END].
std::vector<Found> dxf_curves(const std::vector<Record>& all) {
  std::vector<Found> out;
  for (const Record& r : of_kind(all, "circle")) out.push_back({{num(r, 7), num(r, 8)}, num(r, 9), 0, 360});
  for (const Record& r : of_kind(all, "arc")) {
    double start = turn(num(r, 10)), sweep = turn(num(r, 11) - num(r, 10));
    out.push_back({{num(r, 7), num(r, 8)}, num(r, 9), start, sweep == 0 ? 360 : sweep});
  }
  return out;
}

// CGM records: circle CX CY R; arc CX CY R START END.
std::vector<Found> cgm_curves(const std::vector<Record>& all) {
  std::vector<Found> out;
  for (const Record& r : of_kind(all, "circle")) out.push_back({{num(r, 1), num(r, 2)}, num(r, 3), 0, 360});
  for (const Record& r : of_kind(all, "arc")) {
    double sweep = turn(num(r, 5) - num(r, 4));
    out.push_back({{num(r, 1), num(r, 2)}, num(r, 3), num(r, 4), sweep == 0 ? 360 : sweep});
  }
  return out;
}

constexpr double kTol = 2e-3;   // sheet millimetres: the CGM's micrometre grid and the files' decimals

bool same_circle(const Found& f, const Curve& c) {
  return std::hypot(f.centre.x - c.centre.x, f.centre.y - c.centre.y) < kTol && std::fabs(f.radius - c.radius) < kTol;
}

// Every curve found lies on an expected one and within its span; every
// expected curve is covered whole by what was found on it.
void expect_curves(const std::vector<Found>& found, const std::vector<Curve>& want, const std::string& file) {
  for (const Found& f : found) {
    bool known = false;
    for (const Curve& c : want) {
      if (!same_circle(f, c)) continue;
      double into = turn(f.start - c.start);
      if (into > 360 - 1e-3) into -= 360;
      known = known || (into > -1e-3 && into + f.sweep <= c.sweep + 1e-3);
    }
    EXPECT_TRUE(known) << file << ": a curve at (" << f.centre.x << ", " << f.centre.y << ") radius " << f.radius
                       << " from " << f.start << " through " << f.sweep << " degrees is no hole or fillet";
  }
  for (const Curve& c : want) {
    double covered = 0;
    for (const Found& f : found)
      if (same_circle(f, c)) covered += f.sweep;
    EXPECT_GE(covered, c.sweep - 1e-3) << file << ": " << c.what << " at (" << c.centre.x << ", " << c.centre.y
                                       << ") radius " << c.radius;
  }
}

// Whether a segment is one of the plate's sides between its fillets.
bool is_plate_side(Point a, Point b) {
  const double f = kFillet;
  const Point sides[4][2] = {{on_sheet(f, 0), on_sheet(100 - f, 0)},
                             {on_sheet(f, 60), on_sheet(100 - f, 60)},
                             {on_sheet(0, f), on_sheet(0, 60 - f)},
                             {on_sheet(100, f), on_sheet(100, 60 - f)}};
  auto near = [](Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y) < kTol; };
  for (const auto& s : sides)
    if ((near(a, s[0]) && near(b, s[1])) || (near(a, s[1]) && near(b, s[0]))) return true;
  return false;
}

std::vector<Curve> joined(std::vector<Curve> a, const std::vector<Curve>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- the drawings

class PlateSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
    plate = holed_plate();
  }
  tag_t part_tag() { return UF_PART_ask_display_part(); }

  tag_t drawing(const char* name) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {210, 297};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    tag_t d = NULL_TAG;
    EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0);
    EXPECT_EQ(UF_DRAW_set_border_display(false), 0);
    return d;
  }
  // A model view on the drawing at the reference point and scale, its
  // visible edges in the objects' colours and its hidden edges left out.
  tag_t view(tag_t d, const char* model_view) {
    tag_t mv = NULL_TAG, v = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(model_view, &mv), 0);
    UF_DRAW_view_info_t vi{};
    EXPECT_EQ(UF_DRAW_initialize_view_info(&vi), 0);
    vi.view_scale = kScale;
    double ref[2] = {kRefX, kRefY};
    EXPECT_EQ(UF_DRAW_import_view(d, mv, ref, &vi, &v), 0);
    UF_DRAW_view_prfs_t p{};
    EXPECT_EQ(UF_DRAW_ask_view_display(v, &p), 0);
    p.hidden_line_removal = 1;
    p.hidden_line_font = 0;
    p.visible_line_color = 0;
    p.visible_line_font = 1;
    EXPECT_EQ(UF_DRAW_set_view_display(v, &p), 0);
    return v;
  }
  // The small hole's label, as the check sheet writes it, and a note with
  // the radius and degree codes, on their own layer in blue (their texts in
  // their own colour, as the preferences' text colour 0 has it).
  void labels() {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
    mpi[UF_DRF_MPI_TEXT_COLOR] = 0;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    std::string hole = "<O>:6.00", note = "<R>5 90<$s>";
    char* hole_lines[] = {hole.data()};
    char* note_lines[] = {note.data()};
    Point h = on_sheet(50, 30);
    double at[3] = {h.x + 30, h.y + 40, 0}, end[3] = {h.x + 3, h.y + 3, 0}, note_at[3] = {20, 20, 0};
    UF_DRF_object_t none;
    UF_DRF_init_object_structure(&none);
    tag_t label = NULL_TAG, n = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, hole_lines, at, UF_DRF_leader_attach_screen, &none, end, &label), 0);
    ASSERT_EQ(UF_DRF_create_note(1, note_lines, note_at, UF_DRF_NOTE_HORIZONTAL, &n), 0);
    for (tag_t t : {label, n}) {
      EXPECT_EQ(UF_OBJ_set_layer(t, kLabelLayer), 0);
      EXPECT_EQ(UF_OBJ_set_color(t, kLabelColour), 0);
    }
    hole_label = label;
  }
  std::string dxf(const char* name, int release) {
    std::string file = dir.file(std::string(name) + (release == KX_SHEET_DXF_R12 ? "_r12" : "_r2000") + ".dxf");
    EXPECT_EQ(KX_SHEET_write_dxf(part_tag(), name, file.c_str(), release), 0);
    return file;
  }
  std::string cgm(tag_t d, const char* name) {
    UF_CGM_export_options_t options;
    EXPECT_EQ(UF_CGM_ask_default_export_options(&options), 0);
    std::string file = dir.file(std::string(name) + ".cgm");
    EXPECT_EQ(UF_CGM_export_cgm(d, &options, file.c_str()), 0);
    return file;
  }

  tag_t plate = NULL_TAG, hole_label = NULL_TAG;
  kxtest::TempDir dir;
};

const int kReleases[] = {KX_SHEET_DXF_R12, KX_SHEET_DXF_R2000};

TEST_F(PlateSheets, DxfHoldsTheHolesAndFilletsAsCirclesAndArcsWhereTheModelProjects) {
  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  view(drawing("TOP"), "TOP");
  for (int release : kReleases) {
    std::string file = dxf("TOP", release);
    std::vector<Record> all = read_dxf(file);
    ASSERT_FALSE(of_kind(all, "audit").empty()) << run("cat '" + file + "' | head -50");
    EXPECT_EQ(of_kind(all, "audit")[0], (Record{"audit", "0"})) << file;
    expect_curves(dxf_curves(all), joined(hole_circles(), fillet_arcs()), file);
    // No hole or fillet is left as chords: every straight line of the view
    // is one of the plate's four sides between its fillets.
    for (const Record& r : of_kind(all, "line")) {
      Point a{num(r, 7), num(r, 8)}, b{num(r, 9), num(r, 10)};
      EXPECT_TRUE(is_plate_side(a, b)) << file << ": line (" << a.x << ", " << a.y << ") - (" << b.x << ", " << b.y
                                       << ")";
    }
    EXPECT_TRUE(of_kind(all, "poly").empty()) << file << ": the view has only lines, circles and arcs";
    // The plate's layer by its number, its red as index 1 (the true colour
    // beside it in R2000).
    std::vector<Record> drawn = of_kind(all, "circle");
    for (const char* kind : {"arc", "line"})
      for (const Record& r : of_kind(all, kind)) drawn.push_back(r);
    ASSERT_FALSE(drawn.empty()) << file;
    for (const Record& r : drawn) {
      EXPECT_EQ(r[1], std::to_string(kPlateLayer)) << file;
      EXPECT_EQ(r[2], "1") << file;
      EXPECT_EQ(r[3] + " " + r[4] + " " + r[5], "255 0 0") << file;
      EXPECT_EQ(r[6], release == KX_SHEET_DXF_R2000 ? std::to_string(0xff0000) : "-1") << file;
    }
    std::vector<Record> layers = of_kind(all, "layer");
    EXPECT_NE(std::find(layers.begin(), layers.end(), Record{"layer", "0"}), layers.end()) << file;
    EXPECT_NE(std::find(layers.begin(), layers.end(), Record{"layer", "5"}), layers.end()) << file;
  }
}

TEST_F(PlateSheets, ViewBoundsCutTheCirclesWhereTheyCross) {
  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  // Bounds ending at the right hole's centre line: its left half stays, the
  // right-hand fillets go; the other holes and the left fillets stay whole.
  tag_t v = view(drawing("CUT"), "TOP");
  const Point right = on_sheet(80, 0);
  double rect[4] = {10, 10, right.x, 200};
  ASSERT_EQ(UF_DRAW_define_view_manual_rect(v, rect), 0);
  const Hole& cut = kHoles[1];
  std::vector<Curve> want{{on_sheet(kHoles[0].x, kHoles[0].y), kScale * kHoles[0].diameter / 2, 0, 360, "left hole"},
                          {on_sheet(kHoles[2].x, kHoles[2].y), kScale * kHoles[2].diameter / 2, 0, 360, "small hole"},
                          {on_sheet(cut.x, cut.y), kScale * cut.diameter / 2, 90, 180, "cut hole's left half"}};
  for (const Curve& f : fillet_arcs())
    if (f.centre.x < right.x) want.push_back(f);
  for (int release : kReleases) {
    std::string file = dxf("CUT", release);
    expect_curves(dxf_curves(read_dxf(file)), want, file);
  }
  // Bounds through a circle at two rows: the small hole is cut at y = its
  // centre + r/2 and - r/2, which leaves two arcs of 120 degrees.
  const Hole& small = kHoles[2];
  const Point c = on_sheet(small.x, small.y);
  const double r = kScale * small.diameter / 2;
  double band[4] = {c.x - 2 * r, c.y - r / 2, c.x + 2 * r, c.y + r / 2};
  ASSERT_EQ(UF_DRAW_define_view_manual_rect(v, band), 0);
  std::string file = dxf("CUT", KX_SHEET_DXF_R2000);
  expect_curves(dxf_curves(read_dxf(file)), {{c, r, 330, 60, "right piece"}, {c, r, 150, 60, "left piece"}}, file);
}

TEST_F(PlateSheets, ACircleSeenAslantIsAPolylineNotACircle) {
  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  tag_t v = view(drawing("ISO"), "TFR-ISO");
  // A rim: a circle of the model at height z about an upright axis.
  struct Rim {
    double x, y, radius, z;
  };
  std::vector<Rim> rims;
  for (double z : {0.0, 10.0}) {
    for (const Hole& h : kHoles) rims.push_back({h.x, h.y, h.diameter / 2, z});
    for (double x : {kFillet, 100 - kFillet})
      for (double y : {kFillet, 60 - kFillet}) rims.push_back({x, y, kFillet, z});
  }
  // The rim a sheet point shows, if any: the model point on the rim's
  // height that lies behind the sheet point along the view's direction
  // (the isometric view looks from (1, -1, 1)).
  const double view_dir[3] = {1 / std::sqrt(3.0), -1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
  auto rim_at = [&](Point q) -> int {
    double at[2] = {q.x, q.y}, m[3];
    if (UF_VIEW_map_drawing_to_model(v, at, m) != 0) return -1;
    for (size_t i = 0; i < rims.size(); ++i) {
      double t = (rims[i].z - m[2]) / view_dir[2];
      double x = m[0] + t * view_dir[0], y = m[1] + t * view_dir[1];
      if (std::fabs(std::hypot(x - rims[i].x, y - rims[i].y) - rims[i].radius) < 1e-3) return static_cast<int>(i);
    }
    return -1;
  };
  for (int release : kReleases) {
    std::string file = dxf("ISO", release);
    std::vector<Record> all = read_dxf(file);
    EXPECT_TRUE(of_kind(all, "circle").empty()) << file;
    EXPECT_TRUE(of_kind(all, "arc").empty()) << file;
    // Every polyline runs along one rim's ellipse, point for point.
    std::vector<bool> seen(rims.size(), false);
    for (const Record& r : of_kind(all, "poly")) {
      EXPECT_EQ(r[1], std::to_string(kPlateLayer)) << file;
      const int rim = rim_at({num(r, 8), num(r, 9)});
      ASSERT_GE(rim, 0) << file << ": a polyline from (" << r[8] << ", " << r[9] << ") is on no rim";
      for (size_t k = 8; k + 1 < r.size(); k += 2)
        EXPECT_EQ(rim_at({num(r, k), num(r, k + 1)}), rim) << file << ": point " << (k - 8) / 2;
      seen[static_cast<size_t>(rim)] = true;
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(seen[rims.size() / 2 + i]) << file << ": the top rim of hole " << i;
    EXPECT_EQ(of_kind(all, "audit")[0], (Record{"audit", "0"})) << file;
  }
}

TEST_F(PlateSheets, CgmHoldsCirclesAndArcCentreElements) {
  tag_t d = drawing("TOP");
  view(d, "TOP");
  std::string file = cgm(d, "TOP");
  std::vector<Record> all = read_cgm(file);
  ASSERT_FALSE(all.empty()) << file;
  // The element list: CIRCLE is class 4 id 12, CIRCULAR ARC CENTRE 4/15.
  int circles = 0, arcs = 0;
  for (const Record& r : of_kind(all, "element")) {
    circles += r[1] == "4" && r[2] == "12";
    arcs += r[1] == "4" && r[2] == "15";
  }
  EXPECT_EQ(circles, static_cast<int>(of_kind(all, "circle").size()));
  EXPECT_EQ(arcs, static_cast<int>(of_kind(all, "arc").size()));
  EXPECT_GE(circles, 3);
  EXPECT_GE(arcs, 4);
  expect_curves(cgm_curves(all), joined(hole_circles(), fillet_arcs()), file);
  for (const Record& r : of_kind(all, "polyline"))
    EXPECT_EQ(r[1], "2") << file << ": only the plate's straight sides are lines";
}

// Points of the model on the plate's top, on its layer in its colour: the
// print shows each as a dot, so the exchange files hold each where the view
// puts it, DXF as a POINT (dots as the point style), CGM as a dot marker
// the pen's width across.
const Point kModelPoints[] = {{30, 45}, {70, 15}};

void add_model_points() {
  for (const Point& p : kModelPoints) {
    double at[3] = {p.x, p.y, 10};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    EXPECT_EQ(UF_OBJ_set_layer(point, kPlateLayer), 0);
    EXPECT_EQ(UF_OBJ_set_color(point, kPlateColour), 0);
  }
}

// Each expected point found once among the (x, y) read, and nothing else.
void expect_points(const std::vector<Point>& found, const std::string& file) {
  EXPECT_EQ(found.size(), std::size(kModelPoints)) << file;
  for (const Point& p : kModelPoints) {
    Point want = on_sheet(p.x, p.y);
    int seen = 0;
    for (const Point& f : found) seen += std::hypot(f.x - want.x, f.y - want.y) < kTol;
    EXPECT_EQ(seen, 1) << file << ": the point at (" << want.x << ", " << want.y << ")";
  }
}

TEST_F(PlateSheets, ModelPointsAreDxfPointsAndCgmDotMarkersWhereTheViewPrintsThem) {
  add_model_points();
  tag_t d = drawing("TOP");
  view(d, "TOP");
  if (!ezdxf_missing()) {
    for (int release : kReleases) {
      std::string file = dxf("TOP", release);
      std::vector<Record> all = read_dxf(file);
      ASSERT_FALSE(of_kind(all, "audit").empty()) << file;
      EXPECT_EQ(of_kind(all, "audit")[0], (Record{"audit", "0"})) << file;
      EXPECT_EQ(of_kind(all, "pdmode"), (std::vector<Record>{{"pdmode", "0"}})) << file << ": points shown as dots";
      std::vector<Point> found;
      for (const Record& r : of_kind(all, "point")) {
        found.push_back({num(r, 7), num(r, 8)});
        EXPECT_EQ(r[1], std::to_string(kPlateLayer)) << file;
        EXPECT_EQ(r[3] + " " + r[4] + " " + r[5], "255 0 0") << file;
      }
      expect_points(found, file);
    }
  }
  std::string file = cgm(d, "TOP");
  std::vector<Record> all = read_cgm(file);
  std::vector<Point> found;
  for (const Record& r : of_kind(all, "marker")) found.push_back({num(r, 1), num(r, 2)});
  expect_points(found, file);
  EXPECT_EQ(of_kind(all, "marker-size-mode"), (std::vector<Record>{{"marker-size-mode", "0"}})) << file;
  std::vector<Record> types = of_kind(all, "marker-type"), sizes = of_kind(all, "marker-size");
  ASSERT_FALSE(types.empty()) << file;
  for (const Record& r : types) EXPECT_EQ(r[1], "1") << file << ": a dot";
  ASSERT_FALSE(sizes.empty()) << file;
  for (const Record& r : sizes) EXPECT_GT(num(r, 1), 0.05) << file << ": a dot the pen's width across";
}

// Curves drawn on the sheet itself: an arc keeps its turn whichever way its
// frame faces, and a circle stays whole.
TEST(SheetCurves, ArcsOfTheSheetKeepTheirSpanWhicheverWayTheirFrameFaces) {
  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  kxtest::fresh_session();
  kx::render::clear_projection_cache();
  kxtest::TempDir dir;
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {210, 297};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t d = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing("FRAME", &info, &d), 0);
  ASSERT_EQ(UF_DRAW_set_border_display(false), 0);
  ASSERT_EQ(UF_DRAW_open_drawing(d), 0);
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
  struct Case {
    const char* what;
    double frame[9];
    double centre[3];   // in the frame
    double from, to;    // degrees, in the frame
    Curve want;         // on the sheet
  } cases[] = {
      {"facing the viewer", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {30, 30, 0}, 0, 90, {{30, 30}, 10, 0, 90, ""}},
      // Y down, Z away from the viewer: the arc runs clockwise on the sheet.
      {"facing away", {1, 0, 0, 0, -1, 0, 0, 0, -1}, {80, -30, 0}, 0, 90, {{80, 30}, 10, 270, 90, ""}},
      {"across the zero angle", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {130, 30, 0}, -45, 45, {{130, 30}, 10, 315, 90, ""}},
      {"a whole circle", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {30, 80, 0}, 30, 390, {{30, 80}, 10, 0, 360, ""}},
  };
  std::vector<Curve> want;
  for (const Case& c : cases) {
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(c.frame, &m), 0) << c.what;
    UF_CURVE_arc_t a{};
    a.matrix_tag = m;
    a.start_angle = c.from * M_PI / 180;
    a.end_angle = c.to * M_PI / 180;
    for (int i = 0; i < 3; ++i) a.arc_center[i] = c.centre[i];
    a.radius = 10;
    tag_t arc = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0) << c.what;
    want.push_back(c.want);
    want.back().what = c.what;
  }
  for (int release : kReleases) {
    std::string file = dir.file(release == KX_SHEET_DXF_R12 ? "frame12.dxf" : "frame2000.dxf");
    ASSERT_EQ(KX_SHEET_write_dxf(UF_PART_ask_display_part(), "FRAME", file.c_str(), release), 0);
    std::vector<Record> all = read_dxf(file);
    EXPECT_EQ(of_kind(all, "circle").size(), 1u) << file;
    EXPECT_EQ(of_kind(all, "arc").size(), 3u) << file;
    expect_curves(dxf_curves(all), want, file);
  }
}

// Circles the sheet draws of its own accord: the ring of an ID symbol.
TEST(SheetCurves, IdSymbolRingsAreCircles) {
  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  kxtest::fresh_session();
  kxtest::TempDir dir;
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {210, 297};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t d = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing("SYMBOLS", &info, &d), 0);
  ASSERT_EQ(UF_DRAW_set_border_display(false), 0);
  UF_DRF_object_t none;
  UF_DRF_init_object_structure(&none);
  // Size 10 by the preferences: rings of radius 5; a square has none.
  struct Case {
    int shape;
    double x, y;
  } cases[] = {{UF_DRF_sym_circle, 60, 60}, {UF_DRF_sym_divided_circle, 120, 60}, {UF_DRF_sym_square, 60, 120}};
  for (const Case& c : cases) {
    std::string upper = "A1", lower = "B2";
    double at[3] = {c.x, c.y, 0}, end[3] = {0, 0, 0};
    tag_t symbol = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_id_symbol(c.shape, upper.data(), lower.data(), at, UF_DRF_without_leader,
                                      UF_DRF_leader_attach_screen, &none, end, &symbol),
              0);
  }
  std::string file = dir.file("symbols.dxf");
  ASSERT_EQ(KX_SHEET_write_dxf(UF_PART_ask_display_part(), "SYMBOLS", file.c_str(), KX_SHEET_DXF_R2000), 0);
  std::vector<Record> all = read_dxf(file);
  EXPECT_EQ(of_kind(all, "circle").size(), 2u) << file;
  expect_curves(dxf_curves(all), {{{60, 60}, 5, 0, 360, "circle"}, {{120, 60}, 5, 0, 360, "divided circle"}}, file);
}

// Each of the host's 216 colours goes to a palette index whose colour, as
// ezdxf's own palette has it, is as near as any index's (the hues differ by
// a few units between programs, hence the slack); the greys, whose ramp
// differs more between programs, go to a grey index.
TEST(SheetColours, EveryHostColourGoesToTheNearestPaletteIndex) {
  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  kxtest::TempDir dir;
  std::string table;
  for (int n = 1; n <= 216; ++n) {
    kx::render::Rgb c = kx::render::colour_of_index(n);
    kx::render::VecColour v{static_cast<uint8_t>(std::lround(c.r * 255)), static_cast<uint8_t>(std::lround(c.g * 255)),
                            static_cast<uint8_t>(std::lround(c.b * 255))};
    table += std::to_string(v.r) + " " + std::to_string(v.g) + " " + std::to_string(v.b) + " " +
             std::to_string(kx::render::dxf_colour_index(v)) + "\n";
  }
  kxtest::write_file(dir.file("colours.txt"), table);
  const char* check =
      "import sys\n"
      "from ezdxf.colors import aci2rgb\n"
      "def d(a, b): return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5\n"
      "for line in open(sys.argv[1]):\n"
      "    r, g, b, i = map(int, line.split())\n"
      "    c = (r, g, b)\n"
      "    if c in ((0, 0, 0), (255, 255, 255)):\n"
      "        print('ok' if i == 7 else f'{c}: {i}, not 7')\n"
      "        continue\n"
      "    if r == g == b:\n"
      "        print('ok' if i in (8, 9, 250, 251, 252, 253, 254, 255) else f'{c}: {i}, no grey')\n"
      "        continue\n"
      "    best = min(d(c, aci2rgb(k)) for k in range(1, 256) if k != 7)\n"
      "    got = d(c, aci2rgb(i))\n"
      "    print('ok' if got <= best + 12 else f'{c}: index {i} at {got:.1f}, the nearest at {best:.1f}')\n";
  kxtest::write_file(dir.file("check.py"), check);
  std::string out = run("/usr/bin/python3 '" + dir.file("check.py") + "' '" + dir.file("colours.txt") + "' 2>&1");
  std::string expected;
  for (int n = 1; n <= 216; ++n) expected += "ok\n";
  EXPECT_EQ(out, expected);
}

// ---- signs in texts

// A UTF-8 text's bytes in hexadecimal, as the CGM reader prints texts.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

TEST_F(PlateSheets, HoleLabelShowsTheDiameterSignInEveryWriter) {
  tag_t d = drawing("TOP");
  view(d, "TOP");
  labels();
  // The label keeps its text as typed; only what is drawn shows the signs.
  UF_DRF_label_info_t* info = nullptr;
  ASSERT_EQ(UF_DRF_ask_label_info(hole_label, &info), 0);
  EXPECT_STREQ(info->lines[0], "<O>:6.00");
  UF_DRF_free_label_info(info);

  // The page every picture writer (PNG, BMP, SVG, the window) and the PDF draw.
  kx::render::Page page = kx::render::drawing_page(kx::session().require_work_part(), d);
  std::vector<std::string> texts;
  for (const kx::render::PageText& t : page.texts) texts.push_back(t.utf8);
  EXPECT_EQ(texts, (std::vector<std::string>{"Ø:6.00", "R5 90°"}));

  const char* names[] = {"TOP"};
  std::string pdf = dir.file("TOP.pdf");
  ASSERT_EQ(KX_SHEET_write_pdf(part_tag(), names, 1, pdf.c_str()), 0);
  std::string shown = run("pdftotext '" + pdf + "' - 2>&1");
  EXPECT_NE(shown.find("Ø:6.00"), std::string::npos) << shown;
  EXPECT_NE(shown.find("R5 90°"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('<'), std::string::npos) << shown;

  // CGM: the code page's own diameter sign (Ø is not in code page 936) and degree sign.
  std::vector<std::string> cgm_texts;
  for (const Record& r : of_kind(read_cgm(cgm(d, "TOP")), "text")) cgm_texts.push_back(r[3]);
  EXPECT_EQ(cgm_texts, (std::vector<std::string>{hex("\xa6\xd5:6.00"), hex("R5 90\xa1\xe3")}));

  if (ezdxf_missing()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/setup-deps.sh installs it)";
  for (int release : kReleases) {
    std::string file = dxf("TOP", release);
    std::vector<std::string> dxf_texts;
    for (const Record& r : of_kind(read_dxf(file), "text")) {
      dxf_texts.push_back(r.back());
      EXPECT_EQ(r[1], std::to_string(kLabelLayer)) << file;
      EXPECT_EQ(r[2], "5") << file << ": blue";
    }
    EXPECT_EQ(dxf_texts, (std::vector<std::string>{"Ø:6.00", "R5 90°"})) << file;
    // Stored as the control code every DXF reader knows.
    EXPECT_NE(kxtest::read_file(file).find("%%c:6.00"), std::string::npos) << file;
  }
}

TEST(DraftingSigns, CodesBecomeTheirSignsAndNothingElseChanges) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"<O>:6.00", "Ø:6.00"},
      {"孔<O>6 深<R>3", "孔Ø6 深R3"},
      {"45<$s><$s>", "45°°"},
      {"<<O>>", "<Ø>"},
      {"<o> <O <$S> <$s", "<o> <O <$S> <$s"},   // near misses stay as typed
      {"a < b > c", "a < b > c"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::with_signs(c.text), c.shown) << c.text;
}

}  // namespace
