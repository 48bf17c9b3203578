// The renderer: hidden-line projection, its cache, pictures of the window in
// every format, and the vector files.
#include <gtest/gtest.h>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <FreeImage.h>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <string>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "shell_output.hpp"
#include "render/page.hpp"
#include "render/picture.hpp"
#include "render/projection.hpp"
#include "render/projection_store.hpp"
#include "geom/geom.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"
#include "uf_view.h"
#include "view/view.hpp"

namespace {

using kx::render::Pt2;

kx::Mat3 standard(const char* name) {
  for (const auto& v : kx::standard_views())
    if (std::string(v.name) == name) return v.matrix;
  ADD_FAILURE() << name;
  return kx::kIdentity3;
}

double length(const kx::render::ProjectedEdge& e) {
  double l = 0;
  for (size_t i = 1; i < e.points.size(); ++i)
    l += std::hypot(e.points[i].x - e.points[i - 1].x, e.points[i].y - e.points[i - 1].y);
  return l;
}

double total_length(const kx::render::Projection& p, bool visible) {
  double l = 0;
  for (const auto& e : p.edges)
    if (e.visible == visible) l += length(e);
  return l;
}

int count_of(const kx::render::Projection& p, tag_t source, bool visible) {
  int n = 0;
  for (const auto& e : p.edges) n += e.source == source && e.visible == visible;
  return n;
}

// A 24-bit BMP as the tests read it: size from the header, pixels bottom-up.
struct Bmp {
  int width = 0, height = 0;
  std::string bytes;
  unsigned offset = 0;
  explicit Bmp(const std::string& file) : bytes(kxtest::read_file(file)) {
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") return;
    std::memcpy(&offset, bytes.data() + 10, 4);
    std::memcpy(&width, bytes.data() + 18, 4);
    std::memcpy(&height, bytes.data() + 22, 4);
  }
  // Pixel (x, y) counted from the upper left, as r, g, b.
  std::array<int, 3> at(int x, int y) const {
    size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    size_t i = offset + row * static_cast<size_t>(height - 1 - y) + 3 * static_cast<size_t>(x);
    auto b = [&](size_t k) { return static_cast<int>(static_cast<unsigned char>(bytes[k])); };
    return {b(i + 2), b(i + 1), b(i)};
  }
  // Pixels in the rectangle that are not the colour given.
  int differing(int x0, int y0, int x1, int y1, std::array<int, 3> colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) != colour;
    return n;
  }
  int with_colour(std::array<int, 3> colour) const { return width * height - differing(0, 0, width, height, colour); }
};

const std::array<int, 3> kWhite{255, 255, 255};

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    kx::render::clear_projection_cache();
  }
  kx::Part& part() { return kx::session().require_work_part(); }
  // Makes the isometric view the work view, fitted to what it shows.
  void iso_work_view() {
    ASSERT_EQ(uc6464("", "", "TFR-ISO"), 0);
    ASSERT_EQ(UF_VIEW_fit_view(NULL_TAG, 0.8), 0);
  }
  std::string picture(const std::string& name, UF_DISP_image_format_t format = UF_DISP_BMP,
                      UF_DISP_background_color_t background = UF_DISP_WHITE) {
    std::string file = dir.file(name);
    int corner[2] = {0, 0};
    EXPECT_EQ(UF_DISP_create_framed_image(file.c_str(), format, background, corner, 0, 0), 0);
    return file;
  }
  kxtest::TempDir dir;
};

// ---- projection

TEST_F(Render, BlockInTheIsometricViewHasNineVisibleAndThreeHiddenEdges) {
  tag_t b = kxfix::block(0, 0, 0, 40, 30, 20);
  for (auto algorithm : {kx::render::Algorithm::exact, kx::render::Algorithm::polygonal}) {
    auto p = kx::render::project_objects({b}, standard("TFR-ISO"), algorithm);
    EXPECT_EQ(p.exact, algorithm == kx::render::Algorithm::exact);
    EXPECT_EQ(p.faces, 6);
    // The polygonal algorithm may cut an edge where the mesh meets it:
    // compare lengths, which cutting does not change.
    if (p.exact) {
      EXPECT_EQ(p.visible_count(), 9);
      EXPECT_EQ(p.hidden_count(), 3);
    }
    // Projected lengths of the edges: each of 40, 30, 20 shortened by the
    // view; three of every length, one of them hidden.
    kx::Mat3 m = standard("TFR-ISO");
    auto proj = [&](double x, double y, double z) {
      return std::hypot(m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z);
    };
    double one_each = proj(40, 0, 0) + proj(0, 30, 0) + proj(0, 0, 20);
    EXPECT_NEAR(total_length(p, true), 3 * one_each, 1e-3 * one_each);
    EXPECT_NEAR(total_length(p, false), one_each, 1e-3 * one_each);
  }
}

TEST_F(Render, ThePocketShowsFromAboveAndIsHiddenFromBelow) {
  kxfix::InsertSpec spec;
  spec.pockets = {{20, 20, 30, 20, 10}};
  tag_t insert = kxfix::mould_insert(spec);
  struct {
    const char* view;
    bool pocket_rim_visible;
  } cases[] = {{"TOP", true}, {"BOTTOM", false}};
  for (const auto& c : cases) {
    auto p = kx::render::project_objects({insert}, standard(c.view));
    // The top face's outer rectangle alone gives 4 visible edges; the
    // pockets add theirs only when seen from above.
    if (c.pocket_rim_visible)
      EXPECT_GT(p.visible_count(), 4) << c.view;
    else
      EXPECT_GT(p.hidden_count(), 0) << c.view;
    EXPECT_EQ(p.visible_count() >= 8, c.pocket_rim_visible) << c.view;
  }
}

TEST_F(Render, CylinderSideShowsItsSilhouettesAndNoSeam) {
  tag_t c = kxfix::cylinder(0, 0, 0, 20, 50);
  // The seam lies on the axis side facing the RIGHT view (x = 10, y = 0).
  auto p = kx::render::project_objects({c}, standard("RIGHT"));
  int outlines = 0;
  for (const auto& e : p.edges) {
    outlines += e.kind == kx::render::EdgeKind::outline && e.visible;
    bool vertical_in_the_middle = std::fabs(e.points.front().x) < 1e-6 && std::fabs(e.points.back().x) < 1e-6;
    EXPECT_FALSE(e.visible && vertical_in_the_middle) << "the seam is not drawn";
  }
  EXPECT_EQ(outlines, 2);
  Pt2 lo, hi;
  ASSERT_TRUE(p.bounds(lo, hi));
  EXPECT_NEAR(hi.x - lo.x, 20, 1e-3);
  EXPECT_NEAR(hi.y - lo.y, 50, 1e-3);
}

TEST_F(Render, TranslucentBodyHidesNothingBehindIt) {
  // The small block sits behind the large one as the isometric view sees it.
  tag_t front = kxfix::block(0, 0, 0, 50, 50, 50);
  tag_t back = kxfix::block(-40, 40, 10, 10, 10, 10);
  kx::Mat3 iso = standard("TFR-ISO");
  auto opaque = kx::render::cached_projection({front, back}, iso);
  ASSERT_EQ(UF_OBJ_set_translucency(front, 60), 0);
  auto clear = kx::render::cached_projection({front, back}, iso);
  EXPECT_LT(count_of(*opaque, back, true), count_of(*clear, back, true));
  EXPECT_EQ(count_of(*clear, back, false), 3) << "the back block still hides its own back edges";
  EXPECT_EQ(count_of(*clear, front, true), count_of(*opaque, front, true));
}

TEST_F(Render, CacheKeepsAProjectionUntilModelOrViewChanges) {
  tag_t a = kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t b = kxfix::block(20, 0, 0, 10, 10, 10);
  kx::Mat3 iso = standard("TFR-ISO");
  auto& n = kx::render::projection_cache_counters();
  n = {};
  auto first = kx::render::cached_projection({a, b}, iso);
  auto again = kx::render::cached_projection({a, b}, iso);
  EXPECT_EQ(first, again);
  ASSERT_EQ(UF_OBJ_set_color(a, 186), 0);   // styles are drawn later: no new projection
  EXPECT_EQ(kx::render::cached_projection({a, b}, iso), first);
  EXPECT_EQ(n.misses, 1);
  EXPECT_EQ(n.hits, 2);

  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"view turned", [&] { iso = standard("TOP"); }},
      {"body changed", [&] {
         tag_t tool = kxfix::block(5, 5, 5, 10, 10, 10);
         tag_t feat;
         ASSERT_EQ(UF_MODL_unite_bodies(a, tool), 0);
         (void)feat;
       }},
      {"translucency set", [&] { ASSERT_EQ(UF_OBJ_set_translucency(b, 50), 0); }},
  };
  for (const auto& c : changes) {
    int misses = n.misses;
    c.apply();
    auto p = kx::render::cached_projection({a, b}, iso);
    EXPECT_EQ(n.misses, misses + 1) << c.what;
    EXPECT_EQ(kx::render::cached_projection({a, b}, iso), p) << c.what;
  }
}

// Whether two projections hold the same edges, point for point.
bool same_edges(const kx::render::Projection& a, const kx::render::Projection& b) {
  if (a.edges.size() != b.edges.size()) return false;
  for (size_t i = 0; i < a.edges.size(); ++i) {
    const auto &x = a.edges[i], &y = b.edges[i];
    if (x.source != y.source || x.kind != y.kind || x.visible != y.visible || x.points.size() != y.points.size() ||
        x.arc.has_value() != y.arc.has_value())
      return false;
    for (size_t k = 0; k < x.points.size(); ++k)
      if (x.points[k].x != y.points[k].x || x.points[k].y != y.points[k].y) return false;
  }
  return true;
}

TEST_F(Render, AnInsertsOutlinesKeptFromAnEarlierProjectionDrawTheSameBesideAnotherElectrode) {
  // An insert with a round pocket and a boss, and electrodes of different
  // shapes in and over it: each view draws the insert beside one of them,
  // as the sheets of a run do, and must draw what a fresh projection does.
  kxfix::InsertSpec spec;
  spec.pockets.push_back({40, 30, 30, 20, 15});
  tag_t insert = kxfix::mould_insert(spec);
  tag_t boss = kxfix::cylinder(20, 60, 30, 12, 20);
  ASSERT_EQ(UF_MODL_unite_bodies(insert, boss), 0);
  const std::vector<tag_t> electrodes = {kxfix::cylinder(50, 40, 30, 8, 40), kxfix::block(70, 10, 35, 12, 6, 30),
                                         kxfix::cylinder(30, 30, 38, 20, 25)};
  const char* const views[] = {"TOP", "FRONT", "RIGHT", "TFR-ISO", "TFR-TRI"};
  std::map<std::pair<std::string, size_t>, kx::render::Projection> fresh;
  for (const char* name : views)
    for (size_t i = 0; i < electrodes.size(); ++i) {
      kx::render::clear_projection_cache();
      const kx::render::Projection p = kx::render::project_objects({insert, electrodes[i]}, standard(name));
      EXPECT_GT(p.visible_count(), 0) << name;
      fresh[std::make_pair(std::string(name), i)] = p;
    }
  // Now with the outlines kept from view to view and electrode to electrode.
  kx::render::clear_projection_cache();
  for (const char* name : views)
    for (size_t i = 0; i < electrodes.size(); ++i)
      EXPECT_TRUE(same_edges(fresh[std::make_pair(std::string(name), i)],
                             kx::render::project_objects({insert, electrodes[i]}, standard(name))))
          << name << ", electrode " << i;
}

// Whether two projections are the same in every field a drawing reads.
bool same_projection(const kx::render::Projection& a, const kx::render::Projection& b) {
  if (a.exact != b.exact || a.faces != b.faces || !same_edges(a, b)) return false;
  for (size_t i = 0; i < a.edges.size(); ++i) {
    const auto &x = a.edges[i].arc, &y = b.edges[i].arc;
    if (x && (x->centre.x != y->centre.x || x->centre.y != y->centre.y || x->radius != y->radius ||
              x->start != y->start || x->end != y->end))
      return false;
  }
  return true;
}

// The edges of the body's planar faces whose curve in the plane is stored,
// and all of them.
std::pair<int, int> plane_curves_stored(const TopoDS_Shape& body) {
  int stored = 0, all = 0;
  for (TopExp_Explorer f(body, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    if (BRepAdaptor_Surface(face, false).GetType() != GeomAbs_Plane) continue;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      double first = 0, last = 0;
      bool kept = false;
      BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last, &kept);
      stored += kept;
      ++all;
    }
  }
  return {stored, all};
}

// The hidden-line work asks for the edges of planar faces as curves in their
// planes again and again, and the kernel projects each anew unless it is
// stored (an electrode copied into place has none); the projection stores
// them on the bodies once. Each view must draw what the same bodies drew
// before, projected with nothing stored and nothing kept from it.
TEST_F(Render, CurvesStoredInTheBodiesPlanesDrawWhatTheKernelComputesEachTime) {
  kxfix::InsertSpec spec;
  spec.pockets.push_back({40, 30, 30, 20, 15});
  const tag_t insert = kxfix::mould_insert(spec);
  const tag_t boss = kxfix::cylinder(20, 60, 30, 12, 20);
  ASSERT_EQ(UF_MODL_unite_bodies(insert, boss), 0);
  tag_t block = kxfix::block(50, 10, 15, 12, 6, 30);
  double shift[3] = {10, 0, 10}, m[12];
  uf5943(shift, m);
  int one = 1, copy_it = 2, layer = 0, trace = 2, status = -1;
  tag_t electrode = NULL_TAG;
  uf5947(m, &block, &one, &copy_it, &layer, &trace, &electrode, nullptr, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(UF_OBJ_delete_object(block), 0);
  const TopoDS_Shape& copied = kx::geom::body_payload(electrode).shape();
  ASSERT_EQ(plane_curves_stored(copied).first, 0) << "the copied electrode carries curves in its planes";
  std::vector<kx::render::ProjectionInput> inputs;
  for (tag_t body : {insert, electrode}) {
    kx::render::ProjectionInput in;
    in.source = body;
    in.shape = kx::geom::body_payload(body).shape();
    inputs.push_back(in);
  }
  const char* const views[] = {"TOP", "FRONT", "RIGHT", "TFR-ISO", "TFR-TRI"};
  std::map<std::string, kx::render::Projection> before;
  for (const char* name : views)
    before[name] = kx::render::project_inputs(inputs, standard(name), kx::render::Algorithm::by_face_count);
  ASSERT_EQ(plane_curves_stored(copied).first, 0);
  kx::render::clear_projection_cache();
  for (const char* name : views) {
    const kx::render::Projection drawn = kx::render::project_objects({insert, electrode}, standard(name));
    EXPECT_GT(drawn.visible_count(), 0) << name;
    EXPECT_TRUE(same_projection(drawn, before[name])) << name;
  }
  for (tag_t body : {insert, electrode}) {
    const std::pair<int, int> stored = plane_curves_stored(kx::geom::body_payload(body).shape());
    EXPECT_EQ(stored.first, stored.second) << "body " << body;
  }
}

size_t files_in(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file();
  return n;
}

// A sweep's copies share projections through a store folder. Judged against
// projections made without cache or store: a kept one is taken for an
// input alike in every coordinate, with this run's own tags, and never for
// another input or from a damaged file.
TEST_F(Render, AProjectionKeptForASweepsCopiesIsTakenOnlyForTheInputItWasMadeFrom) {
  const std::string store = dir.file("store");
  std::filesystem::create_directories(store);
  kx::session().projection_store = store;
  struct Unset {
    ~Unset() { kx::session().projection_store.clear(); }
  } unset;
  kxfix::InsertSpec spec;
  spec.pockets.push_back({40, 30, 30, 20, 15});
  tag_t insert = kxfix::mould_insert(spec);
  tag_t electrode = kxfix::cylinder(50, 40, 30, 8, 40);
  UF_CURVE_line_t segment = {{0, 0, 60}, {80, 60, 60}};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&segment, &note), 0);
  const kx::Mat3 iso = standard("TFR-ISO");
  auto projected = [&](const std::vector<tag_t>& objects, const kx::Mat3& view) {
    kx::render::clear_projection_cache();   // the session's own cache aside: the store alone
    return kx::render::cached_projection(objects, view);
  };
  const kx::render::Projection fresh = kx::render::project_objects({insert, electrode, note}, iso);
  ASSERT_GT(fresh.hidden_count(), 0);
  EXPECT_TRUE(same_projection(*projected({insert, electrode, note}, iso), fresh)) << "made and kept";
  ASSERT_EQ(files_in(store), 1u);
  EXPECT_TRUE(same_projection(*projected({insert, electrode, note}, iso), fresh)) << "taken from the store";
  EXPECT_EQ(files_in(store), 1u);

  // The same shapes under other tags (a copy's new objects): taken, its
  // edges naming this run's objects.
  tag_t electrode2 = kxfix::cylinder(50, 40, 30, 8, 40);
  auto renamed = projected({insert, electrode2, note}, iso);
  EXPECT_EQ(files_in(store), 1u) << "the same input under another tag is the same projection";
  EXPECT_TRUE(same_projection(*renamed, kx::render::project_objects({insert, electrode2, note}, iso)));
  EXPECT_EQ(count_of(*renamed, electrode, true), 0);

  // Another input of any kind is projected, and kept beside.
  struct Other {
    const char* what;
    std::vector<tag_t> objects;
    kx::Mat3 view;
    std::function<void()> before;
  } others[] = {
      {"another view", {insert, electrode, note}, standard("TOP"), [] {}},
      {"a body moved by a micron", {insert, kxfix::cylinder(50, 40.001, 30, 8, 40), note}, iso, [] {}},
      {"the order of the objects", {electrode, insert, note}, iso, [] {}},
      {"one object twice", {insert, electrode, electrode}, iso, [] {}},
      // (the same shapes as the last, but under two tags: which edge is whose)
      {"two objects of one shape", {insert, electrode, electrode2}, iso, [] {}},
      {"a translucent body", {insert, electrode, note}, iso, [&] { ASSERT_EQ(UF_OBJ_set_translucency(insert, 50), 0); }},
  };
  size_t kept = files_in(store);
  for (Other& o : others) {
    o.before();
    const kx::render::Projection made = kx::render::project_objects(o.objects, o.view);
    EXPECT_TRUE(same_projection(*projected(o.objects, o.view), made)) << o.what;
    EXPECT_EQ(files_in(store), ++kept) << o.what;
    EXPECT_TRUE(same_projection(*projected(o.objects, o.view), made)) << o.what << ", taken again";
  }

  // A file cut short (a copy that ended while writing) is no projection.
  for (const auto& e : std::filesystem::directory_iterator(store))
    std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) - 3);
  // (the translucent insert's projection, the last kept)
  const kx::render::Projection made = kx::render::project_objects({insert, electrode, note}, iso);
  EXPECT_TRUE(same_projection(*projected({insert, electrode, note}, iso), made)) << "a file cut short";
  EXPECT_TRUE(same_projection(*projected({insert, electrode, note}, iso), made)) << "kept again whole";
}

// ---- pictures of the window

TEST_F(Render, FramedImageWritesEveryFormatAtTheFrameSize) {
  kxfix::block(0, 0, 0, 40, 30, 20);
  iso_work_view();
  struct {
    UF_DISP_image_format_t format;
    const char* name;
    std::string magic;
  } cases[] = {{UF_DISP_BMP, "p.bmp", "BM"},
               {UF_DISP_PNG, "p.png", "\x89PNG"},
               {UF_DISP_JPEG, "p.jpg", "\xFF\xD8\xFF"},
               {UF_DISP_TIFF, "p.tif", "II*"},
               {UF_DISP_GIF, "p.gif", "GIF8"}};
  for (const auto& c : cases) {
    std::string file = dir.file(c.name);
    int corner[2] = {100, 50};
    ASSERT_EQ(UF_DISP_create_framed_image(file.c_str(), c.format, UF_DISP_WHITE, corner, 300, 200), 0) << c.name;
    std::string bytes = kxtest::read_file(file);
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.name;
  }
  Bmp bmp(dir.file("p.bmp"));
  EXPECT_EQ(bmp.width, 300);
  EXPECT_EQ(bmp.height, 200);
  // PNG: the size sits in the header chunk, big-endian.
  std::string png = kxtest::read_file(dir.file("p.png"));
  auto be32 = [&](size_t i) {
    return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
           (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
  };
  EXPECT_EQ(be32(16), 300);
  EXPECT_EQ(be32(20), 200);
  int corner[2] = {0, 0};
  EXPECT_EQ(UF_DISP_create_framed_image(dir.file("q.bmp").c_str(), static_cast<UF_DISP_image_format_t>(3),
                                        UF_DISP_WHITE, corner, 0, 0),
            UF_err_bad_parameter_number_2);
}

// The PNG writer is the host's own: the image library reads its file back
// to the very pixels of the BMP of the same window, at 72 dpi as before,
// at a width whose rows fill no whole word and on a coloured background.
TEST_F(Render, APngPictureReadsBackToTheBmpsPixels) {
  tag_t red = kxfix::block(0, 0, 0, 40, 30, 20), other = kxfix::block(50, 0, 0, 20, 20, 35);
  ASSERT_EQ(UF_OBJ_set_color(red, 186), 0);
  ASSERT_EQ(UF_OBJ_set_line_width(red, UF_OBJ_WIDTH_THICK), 0);
  ASSERT_EQ(UF_DISP_set_highlight(other, 1), 0);
  iso_work_view();
  for (UF_DISP_background_color_t background : {UF_DISP_WHITE, UF_DISP_ORIGINAL}) {
    int corner[2] = {7, 3};
    const std::string bmp_file = dir.file("w.bmp"), png_file = dir.file("w.png");
    ASSERT_EQ(UF_DISP_create_framed_image(bmp_file.c_str(), UF_DISP_BMP, background, corner, 301, 203), 0);
    ASSERT_EQ(UF_DISP_create_framed_image(png_file.c_str(), UF_DISP_PNG, background, corner, 301, 203), 0);
    Bmp bmp(bmp_file);
    ASSERT_EQ(bmp.width, 301);
    EXPECT_GT(bmp.differing(0, 0, bmp.width, bmp.height, bmp.at(0, 0)), 500) << "the blocks are drawn";
    FIBITMAP* png = FreeImage_Load(FIF_PNG, png_file.c_str(), 0);
    ASSERT_NE(png, nullptr) << "the image library reads the PNG";
    ASSERT_EQ(FreeImage_GetWidth(png), 301u);
    ASSERT_EQ(FreeImage_GetHeight(png), 203u);
    ASSERT_EQ(FreeImage_GetBPP(png), 24u);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(png), 2835u);
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(png), 2835u);
    int differ = 0;
    for (int y = 0; y < 203; ++y)
      for (int x = 0; x < 301; ++x) {
        RGBQUAD q{};
        FreeImage_GetPixelColor(png, static_cast<unsigned>(x), static_cast<unsigned>(202 - y), &q);
        differ += bmp.at(x, y) != std::array<int, 3>{q.rgbRed, q.rgbGreen, q.rgbBlue};
      }
    FreeImage_Unload(png);
    EXPECT_EQ(differ, 0) << "pixels of the PNG unlike the BMP's, background " << background;
  }
}

TEST_F(Render, WholeWindowOnWhiteOrOriginalBackground) {
  kxfix::block(0, 0, 0, 40, 30, 20);
  iso_work_view();
  Bmp white(picture("white.bmp"));
  EXPECT_EQ(white.width, UF_DISP_WINDOW_WIDTH);
  EXPECT_EQ(white.height, UF_DISP_WINDOW_HEIGHT);
  EXPECT_EQ(white.at(0, 0), kWhite);
  EXPECT_EQ(white.at(UF_DISP_WINDOW_WIDTH - 1, UF_DISP_WINDOW_HEIGHT - 1), kWhite);
  EXPECT_GT(white.differing(0, 0, white.width, white.height, kWhite), 500) << "the block is drawn";
  Bmp original(picture("original.bmp", UF_DISP_BMP, UF_DISP_ORIGINAL));
  auto bg = original.at(0, 0);
  EXPECT_NE(bg, kWhite);
  EXPECT_EQ(original.at(UF_DISP_WINDOW_WIDTH - 1, 0), bg);
}

TEST_F(Render, BlankedOrErasedBodyIsAbsentFromThePicture) {
  tag_t left = kxfix::block(0, 0, 0, 40, 40, 40);
  tag_t right = kxfix::block(200, 0, 0, 40, 40, 40);
  ASSERT_EQ(uc6464("", "", "TOP"), 0);
  ASSERT_EQ(UF_VIEW_fit_view(NULL_TAG, 0.9), 0);
  Bmp both(picture("both.bmp"));
  // TOP: x to the right; the right block fills the right side of the window.
  int half = UF_DISP_WINDOW_WIDTH / 2;
  ASSERT_GT(both.differing(half, 0, both.width, both.height, kWhite), 100);
  ASSERT_GT(both.differing(0, 0, half, both.height, kWhite), 100);

  struct {
    const char* what;
    std::function<void()> hide, show;
  } cases[] = {
      {"blanked", [&] { UF_OBJ_set_blank_status(right, UF_OBJ_BLANKED); },
       [&] { UF_OBJ_set_blank_status(right, UF_OBJ_NOT_BLANKED); }},
      {"erased from the view", [&] { uc6400("TOP", right); }, [] {}},
      {"layer hidden in the view", [&] {
         UF_OBJ_set_layer(right, 50);
         int layers[256];
         uc6446("TOP", layers);
         layers[49] = 0;
         uc6447("TOP", layers);
       }, [] {}},
  };
  for (const auto& c : cases) {
    c.hide();
    Bmp one(picture("one.bmp"));
    EXPECT_EQ(one.differing(half, 0, one.width, one.height, kWhite), 0) << c.what;
    EXPECT_GT(one.differing(0, 0, half, one.height, kWhite), 100) << c.what;
    c.show();
  }
  (void)left;
}

TEST_F(Render, ColoursAndHighlightShowInThePicture) {
  tag_t b = kxfix::block(0, 0, 0, 40, 30, 20);
  ASSERT_EQ(UF_OBJ_set_color(b, 186), 0);   // 186: red 1, green 0, blue 1
  ASSERT_EQ(UF_OBJ_set_line_width(b, UF_OBJ_WIDTH_THICK), 0);
  iso_work_view();
  const std::array<int, 3> magenta{255, 0, 255}, highlight{255, 115, 0};
  Bmp plain(picture("plain.bmp"));
  EXPECT_GT(plain.with_colour(magenta), 50);
  EXPECT_EQ(plain.with_colour(highlight), 0);
  ASSERT_EQ(UF_DISP_set_highlight(b, 1), 0);
  Bmp lit(picture("lit.bmp"));
  EXPECT_EQ(lit.with_colour(magenta), 0);
  EXPECT_GT(lit.with_colour(highlight), 50);
}

TEST_F(Render, BadTargetsLeaveNoFile) {
  kxfix::block(0, 0, 0, 40, 30, 20);
  int corner[2] = {0, 0};
  std::string missing = dir.file("no-such-folder/p.bmp");
  EXPECT_NE(UF_DISP_create_framed_image(missing.c_str(), UF_DISP_BMP, UF_DISP_WHITE, corner, 0, 0), 0);
  EXPECT_THROW(kx::render::write_window_file(dir.file("p.xyz")), kx::Error);
  EXPECT_THROW(kx::render::write_window_file(dir.file("p")), kx::Error);
  std::string existing = dir.file("old.png");
  kxtest::write_file(existing, "old");
  EXPECT_THROW(kx::render::write_picture(existing, kx::render::FileKind::png, {}, 0, 10), kx::Error);
  EXPECT_EQ(kxtest::read_file(existing), "old");
  EXPECT_FALSE(std::ifstream(dir.file("p.xyz")).good());
}

// ---- vector files

TEST_F(Render, SvgHoldsOnePathPerVisibleEdge) {
  tag_t b = kxfix::block(0, 0, 0, 40, 30, 20);
  auto p = kx::render::cached_projection({b}, standard("TFR-ISO"));
  kx::render::Page page;
  page.width = 200;
  page.height = 150;
  kx::render::draw_projection(page, *p, {2, 100, 75}, [](const kx::render::ProjectedEdge& e) {
    return e.visible ? std::optional<kx::render::Stroke>(kx::render::Stroke{}) : std::nullopt;
  });
  std::string file = dir.file("block.svg");
  kx::render::write_svg(file, page, true);
  std::string svg = kxtest::read_file(file);
  ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
  ASSERT_NE(svg.find("<svg"), std::string::npos);
  ASSERT_NE(svg.find("</svg>"), std::string::npos);
  // Every element opened is closed: the file parses as XML.
  int depth = 0;
  for (size_t i = svg.find("<svg"); i < svg.size(); ++i) {
    if (svg[i] != '<') continue;
    size_t end = svg.find('>', i);
    ASSERT_NE(end, std::string::npos);
    if (svg[i + 1] == '/') --depth;
    else if (svg[end - 1] != '/' && svg[i + 1] != '?' && svg[i + 1] != '!') ++depth;
    ASSERT_GE(depth, 0);
    i = end;
  }
  EXPECT_EQ(depth, 0);
  int strokes = 0;
  for (size_t i = svg.find("<path"); i != std::string::npos; i = svg.find("<path", i + 1)) {
    size_t end = svg.find('>', i);
    strokes += svg.substr(i, end - i).find("stroke-width") != std::string::npos;
  }
  EXPECT_EQ(strokes, 9);
}

std::string run(const std::string& command) { return kxtest::shell_output(command); }

TEST_F(Render, PdfPagesHaveTheirSizesAndCarryTheirTexts) {
  kx::render::Page a3, a4;
  a3.width = 420;
  a3.height = 297;
  a4.width = 210;
  a4.height = 297;
  kx::render::PageText latin;
  latin.utf8 = "ELECTRODE E-01 x 2";
  latin.origin = {20, 20};
  a3.texts.push_back(latin);
  kx::render::PageText chinese;
  chinese.utf8 = "放电间隙 粗公 精公";
  chinese.family = "SimSun";
  chinese.origin = {20, 250};
  chinese.height = 5;
  a4.texts.push_back(chinese);
  a4.lines.push_back({{{10, 10}, {200, 10}, {200, 287}, {10, 287}}, {}, true, false});
  std::string file = dir.file("two.pdf");
  kx::render::write_pdf(file, {a3, a4});
  std::string info = run("pdfinfo -f 1 -l 2 '" + file + "' 2>&1");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    1 size:  1190.55 x 841.89 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts"), std::string::npos) << info;
  std::string text = run("pdftotext -layout '" + file + "' - 2>&1");
  EXPECT_NE(text.find("ELECTRODE E-01 x 2"), std::string::npos) << text;
  EXPECT_NE(text.find("放电间隙"), std::string::npos) << text;
  EXPECT_NE(text.find("精公"), std::string::npos) << text;
}

TEST_F(Render, ChineseAndLatinTextsHaveEveryGlyph) {
  struct {
    const char* family;
    const char* text;
  } cases[] = {{"SimSun", "电极编号 E01 放电间隙 0.15"},
               {"Liberation Sans", "粗公 x 2, 精公 x 1"},
               {"no such family", "铜公 ABC 123"}};
  for (const auto& c : cases) EXPECT_EQ(kx::render::missing_glyphs(c.text, c.family), "") << c.family;
}

}  // namespace
