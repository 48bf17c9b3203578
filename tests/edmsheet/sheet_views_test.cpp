// The builders of the insert views and their dimensions, and the dogleg
// bridge they finish ordinate dimensions with.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "uf_modl.h"
#include "sheet_fixture.hpp"
#include "sheet_builders.h"
#include "sheet_library.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "sheet_place.h"
#include "sheet_code39.h"
#include "kx_sheet_out.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_view.h"

// The builders read the library's own sheet context; the tests fill it.
namespace {

using P3 = std::array<double, 3>;

struct SheetViews : sheettest::SheetTest {
  tag_t drawing = NULL_TAG;
  void SetUp() override {
    sheettest::SheetTest::SetUp();
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       sheettest::key_catalogue({"elec_site_view_distinguish_quadran_01",
                                                 "elec_site_view_distinguish_quadran_02", "get_note_top_diam_ele_01"}));
  }
  void make_drawing(const char* name = "SHEET1") {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {297, 420};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    ASSERT_EQ(UF_DRAW_create_drawing(name, &info, &drawing), 0);
  }
  tag_t import(const char* model_view, double x, double y, double scale) {
    tag_t mv = NULL_TAG, view = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(model_view, &mv), 0);
    UF_DRAW_view_info_t vi;
    UF_DRAW_initialize_view_info(&vi);
    vi.view_scale = scale;
    double at[2] = {x, y};
    EXPECT_EQ(UF_DRAW_import_view(drawing, mv, at, &vi, &view), 0);
    return view;
  }
  static tag_t point(double x, double y, double z) {
    double c[3] = {x, y, z};
    tag_t p = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_point(c, &p), 0);
    return p;
  }
  static UF_DRF_object_t record(tag_t object, tag_t view) {
    UF_DRF_object_t r;
    UF_DRF_init_object_structure(&r);
    r.object_tag = object;
    r.object_view_tag = view;
    r.object_assoc_type = UF_DRF_end_point;
    r.object_assoc_modifier = UF_DRF_first_end_point;
    return r;
  }
  // An ordinate dimension of a point 25 above the origin on the front view.
  tag_t ordinate(tag_t view, double dogleg_dist) {
    UF_DRF_object_t at_origin = record(point(0, 0, 0), view), at_point = record(point(0, 0, 25), view);
    tag_t origin = NULL_TAG, margin = NULL_TAG, dim = NULL_TAG;
    EXPECT_EQ(UF_DRF_create_ordorigin(&at_origin, 1, 0, 1, nullptr, &origin), 0);
    EXPECT_EQ(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, nullptr, nullptr, nullptr, -10, &margin), 0);
    EXPECT_EQ(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &at_point, 30, dogleg_dist, nullptr, 0,
                                         nullptr, &dim),
              0);
    return dim;
  }
};

// The builders finish ordinates through the bridge: with the bridge of the
// release installed the dogleg ends at the given offset, keeping its angle;
// without it the dimension stays as made and the listing says why.
TEST_F(SheetViews, DoglegBridgeMovesTheOrdinatesDogleg) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  make_drawing();
  tag_t front = import("FRONT", 150, 200, 1.0);
  struct Case {
    const char* what;
    const char* release;
    bool installed;
    double offset, expected;
  } cases[] = {
      {"release 12", "NX V12.0.2.9", true, 6.5, 6.5},
      {"release 7", "NX V7.0", true, 4, 4},
      {"below the bridge's releases", "NX V3.0", true, 6.5, 1},
      {"bridge missing", "NX V12.0", false, 6.5, 1},
  };
  kxtest::TempDir empty;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kx::session().config.release = c.release;
    kx::session().config.install_dir = c.installed ? kxtest::build_dir() + "/install" : empty.path;
    tag_t dim = ordinate(front, 1);
    call_baseline_dogleg_shift(dim, 0, c.offset, 0);
    double angle = 0, offset = 0;
    ASSERT_EQ(UF_DRF_ask_ord_dogleg(dim, &angle, &offset), 0);
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(offset, c.expected);
  }
}

// The 24 orientation codes: Z axis class by hundreds, the second axis by
// the units; values are rounded to two decimals before they are compared.
TEST(SheetDirCode, ClassifiesTheAxesOfAFrame) {
  struct Case {
    const char* what;
    std::array<double, 9> m;
    int code;
  } cases[] = {
      {"absolute", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 101},
      {"turned a quarter about Z", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 102},
      {"X backwards", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, 103},
      {"X along -Y", {0, -1, 0, 1, 0, 0, 0, 0, 1}, 104},
      {"upside down", {1, 0, 0, 0, -1, 0, 0, 0, -1}, 201},
      {"Z along +Y, X along +Z", {0, 0, 1, 1, 0, 0, 0, 1, 0}, 302},
      {"Z along -Y", {1, 0, 0, 0, 0, 1, 0, -1, 0}, 401},
      {"Z along -Y, X along -Z", {0, 0, -1, 1, 0, 0, 0, -1, 0}, 404},
      {"Z along +X", {0, 1, 0, 0, 0, 1, 1, 0, 0}, 502},
      {"Z along -X, Y along -Z", {0, -1, 0, 0, 0, -1, -1, 0, 0}, 604},
      {"0.996 counts as 1, 0.004 as 0", {0.996, 0.004, 0, -0.004, 0.996, 0, 0, 0.004, 0.996}, 101},
      {"a Z axis tilted by 0.3 degrees", {1, 0, 0, 0, 1, -0.005, 0, 0.005, 1}, 0},
      {"turned 45 degrees", {0.7071, 0.7071, 0, -0.7071, 0.7071, 0, 0, 0, 1}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sheet_edm_dir_code_of_matrix(c.m.data()), c.code) << c.what;
}

tag_t model_view_named_for_test(const char* name) {
  tag_t v = NULL_TAG;
  EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &v), 0);
  return v;
}

struct ModelViews : SheetViews {
  tag_t frame(const std::array<double, 9>& m) {
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    double origin[3] = {0, 0, 0};
    EXPECT_EQ(UF_CSYS_create_matrix(m.data(), &matrix), 0);
    EXPECT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    return csys;
  }
  static std::array<double, 9> orientation(tag_t view) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    std::array<double, 9> m{};
    EXPECT_EQ(UF_OBJ_ask_name(view, name), 0);
    EXPECT_EQ(uc6433(name, m.data()), 0);
    return m;
  }
  static std::string name_of(tag_t view) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(view, name);
    return name;
  }
  static void expect_same(const std::array<double, 9>& a, const std::array<double, 9>& b, const char* what) {
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << what << " value " << i;
  }
  int model_view_count() {
    int n = 0;
    for (tag_t v = UF_OBJ_cycle_objs_in_part(part, UF_view_type, NULL_TAG); v != NULL_TAG;
         v = UF_OBJ_cycle_objs_in_part(part, UF_view_type, v))
      ++n;
    return n;
  }
};

// For every axis-aligned frame the sheet's top view looks down the frame's
// Z with its X to the right, and the electrode-side view is that view turned
// over; a second run finds the views of the first again.
TEST_F(ModelViews, TopViewsShowTheFrameAndAreFoundAgain) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  const std::array<double, 9> frames[] = {
      {1, 0, 0, 0, 1, 0, 0, 0, 1},   {0, 1, 0, -1, 0, 0, 0, 0, 1},  {-1, 0, 0, 0, -1, 0, 0, 0, 1},
      {0, -1, 0, 1, 0, 0, 0, 0, 1},  {1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
      {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, -1, 0, -1, 0, 0, 0, 0, -1}, {1, 0, 0, 0, 0, -1, 0, 1, 0},
      {0, 0, 1, 1, 0, 0, 0, 1, 0},   {-1, 0, 0, 0, 0, 1, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
      {1, 0, 0, 0, 0, 1, 0, -1, 0},  {0, 0, -1, 1, 0, 0, 0, -1, 0}, {-1, 0, 0, 0, 0, -1, 0, -1, 0},
      {0, 0, 1, -1, 0, 0, 0, -1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0},   {0, 0, -1, 0, 1, 0, 1, 0, 0},
      {0, -1, 0, 0, 0, -1, 1, 0, 0}, {0, 0, 1, 0, -1, 0, 1, 0, 0},  {0, 0, 1, 0, 1, 0, -1, 0, 0},
      {0, -1, 0, 0, 0, 1, -1, 0, 0}, {0, 0, -1, 0, -1, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, -1, 0, 0},
  };
  for (const auto& m : frames) {
    tag_t csys = frame(m);
    tag_t top = NULL_TAG, iso = NULL_TAG, elec = NULL_TAG;
    int code = -1;
    ASSERT_EQ(sheet_create_edm_model_views(csys, &top, &iso, &elec, &code), 1);
    std::string what = "code " + std::to_string(code);
    EXPECT_NE(code, 0);
    ASSERT_NE(top, NULL_TAG);
    ASSERT_NE(iso, NULL_TAG);
    ASSERT_NE(elec, NULL_TAG);
    expect_same(orientation(top), m, (what + " top").c_str());
    std::array<double, 9> turned = orientation(elec);
    EXPECT_NEAR(turned[6], -m[6], 1e-9) << what;
    EXPECT_NEAR(turned[7], -m[7], 1e-9) << what;
    EXPECT_NEAR(turned[8], -m[8], 1e-9) << what;
    int views = model_view_count();
    tag_t top2 = NULL_TAG, iso2 = NULL_TAG, elec2 = NULL_TAG;
    ASSERT_EQ(sheet_create_edm_model_views(csys, &top2, &iso2, &elec2, &code), 1);
    EXPECT_EQ(top2, top) << what;
    EXPECT_EQ(iso2, iso) << what;
    EXPECT_EQ(elec2, elec) << what;
    EXPECT_EQ(model_view_count(), views) << what;
  }
  // The standard views keep their own orientation.
  expect_same(orientation(model_view_named_for_test("TOP")), {1, 0, 0, 0, 1, 0, 0, 0, 1}, "TOP");
}

TEST_F(ModelViews, AFrameNotAlongTheAxesMakesNoView) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  int views = model_view_count();
  tag_t top = 5, iso = 5, elec = 5;
  int code = -1;
  EXPECT_EQ(sheet_create_edm_model_views(frame({0.7071067811865476, 0.7071067811865476, 0, -0.7071067811865476,
                                          0.7071067811865476, 0, 0, 0, 1}),
                                   &top, &iso, &elec, &code),
            0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(top, NULL_TAG);
  EXPECT_EQ(model_view_count(), views);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "坐标系不垂直视图,将不能在图形区中出图!");
}

// A new orientation gets the first name no view holds; a name held by an
// object that is no view does not count.
TEST_F(ModelViews, TheFirstNameNoViewHoldsIsTaken) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  tag_t top = NULL_TAG, iso = NULL_TAG, elec = NULL_TAG;
  int code = 0;
  ASSERT_EQ(sheet_create_edm_model_views(frame({0, 1, 0, -1, 0, 0, 0, 0, 1}), &top, &iso, &elec, &code), 1);
  EXPECT_EQ(name_of(top), "EDM_TOP_VIEW1");
  ASSERT_EQ(UF_OBJ_set_name(point(1, 2, 3), "EDM_TOP_VIEW2"), 0);
  ASSERT_EQ(sheet_create_edm_model_views(frame({1, 0, 0, 0, 1, 0, 0, 0, 1}), &top, &iso, &elec, &code), 1);
  EXPECT_EQ(name_of(top), "EDM_TOP_VIEW2");
  EXPECT_EQ(name_of(iso), "EDM_ISO_VIEW2");
  EXPECT_EQ(name_of(elec), "EDM_ELEC_TOP_VIEW2");
}

// The fall-back fit leaves the view's reference point at the area's centre
// with exactly the caller's border and scale, whatever the body's size, and
// the border round the body (a border round the reference point, where the
// model view's centre stands, left a body away from that centre outside
// it: the view came out empty once moved to its place).
TEST_F(ModelViews, FitPutsTheViewInTheMiddleOfTheArea) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  make_drawing();
  tag_t view = import("TOP", 40, 40, 3.0);
  kxfix::block(0, 0, 0, 500, 300, 20);
  const double lo[3] = {0, 0, 0}, hi[3] = {500, 300, 20};
  ASSERT_EQ(sheet_fit_view_to_solid_box(drawing, view, 0.25, 120, 80, lo, hi, 297, 210), 1);
  double ref[2], rect[4], scale = 0;
  ASSERT_EQ(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref), 0);
  EXPECT_NEAR(ref[0], 148.5, 1e-9);
  EXPECT_NEAR(ref[1], 105, 1e-9);
  ASSERT_EQ(UF_DRAW_ask_view_scale(view, &scale), 0);
  EXPECT_EQ(scale, 0.25);
  ASSERT_EQ(UF_DRAW_ask_view_bounds(view, rect), 0);
  EXPECT_NEAR(rect[2] - rect[0], 120, 1e-9);
  EXPECT_NEAR(rect[3] - rect[1], 80, 1e-9);
  const double mid[3] = {250, 150, 10};
  double at[2] = {0, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, mid, at), 0);
  EXPECT_NEAR((rect[0] + rect[2]) / 2, at[0], 1e-9);
  EXPECT_NEAR((rect[1] + rect[3]) / 2, at[1], 1e-9);
}

// A body far from the model view's centre: once the fitted view is moved so
// that the body stands at its place, the border still holds it, and cut to
// the sheet it stays on the page.
TEST_F(ModelViews, FittedViewKeepsItsBodyWhereverItGoes) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  make_drawing();
  tag_t view = import("TOP", 40, 40, 1.0);
  kxfix::block(400, 300, 0, 420, 320, 20);
  const double lo[3] = {400, 300, 0}, hi[3] = {420, 320, 20};
  ASSERT_EQ(sheet_fit_view_to_solid_box(drawing, view, 1.0, 60, 60, lo, hi, 297, 210), 1);
  const double mid[3] = {410, 310, 10};
  double ref[2], at[2] = {0, 0};
  ASSERT_EQ(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref), 0);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, mid, at), 0);
  const double place[2] = {20, 30};   // near the sheet's corner: the border reaches off it
  double to[2] = {place[0] + ref[0] - at[0], place[1] + ref[1] - at[1]};
  ASSERT_EQ(UF_DRAW_set_drawing_ref_pt(drawing, view, to), 0);
  sheet_clip_view_to_sheet(view, 297, 210);
  double rect[4];
  ASSERT_EQ(UF_DRAW_ask_view_bounds(view, rect), 0);
  EXPECT_NEAR(rect[0], 0, 1e-9);
  EXPECT_NEAR(rect[1], 0, 1e-9);
  EXPECT_NEAR(rect[2], 50, 1e-9);
  EXPECT_NEAR(rect[3], 60, 1e-9);
}

// When the host cannot tell a view's bounds (reported), the border it was
// given is cut to the page in their stead: a fitted border round the body's
// middle and a manual rectangle, each moved near the sheet's corner, end
// as the border would have been cut had the bounds been read.
TEST_F(ModelViews, UnreadBoundsAreCutByTheBorderGiven) {
  ASSERT_EQ(MY_create_std_view_family(), 1);
  make_drawing();
  kxfix::block(400, 300, 0, 420, 320, 20);
  const double lo[3] = {400, 300, 0}, hi[3] = {420, 320, 20};
  double mid[3] = {410, 310, 10};
  struct {
    bool fitted;
    double place[2];
    double cut[4];   // the border as the test works it out, cut to 297 x 210
  } cases[] = {
      {true, {20, 30}, {0, 0, 50, 60}},          // 60 x 60 about (20, 30)
      {false, {280, 200}, {250, 170, 297, 210}},  // 60 x 60 about (280, 200)
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fitted ? "fitted" : "manual");
    tag_t view = import("TOP", 148, 105, 1.0);
    double at[2] = {0, 0}, ref[2] = {0, 0};
    double rect[4];
    if (c.fitted) {
      ASSERT_EQ(sheet_fit_view_to_solid_box(drawing, view, 1.0, 60, 60, lo, hi, 297, 210), 1);
      rect[0] = rect[1] = 0, rect[2] = rect[3] = 60;   // its size alone counts
    }
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, mid, at), 0);
    if (!c.fitted) {
      double given[4] = {at[0] - 30, at[1] - 30, at[0] + 30, at[1] + 30};
      ASSERT_EQ(UF_DRAW_define_view_manual_rect(view, given), 0);
      std::memcpy(rect, given, sizeof rect);
    }
    ASSERT_EQ(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref), 0);
    double to[2] = {c.place[0] + ref[0] - at[0], c.place[1] + ref[1] - at[1]};
    ASSERT_EQ(UF_DRAW_set_drawing_ref_pt(drawing, view, to), 0);
    double placed[4];
    sheet_moved_border(rect, c.fitted, at, c.place, placed);
    ASSERT_EQ(kx_fail_call("UF_DRAW_ask_view_bounds", 1, UF_err_fault_injected), 0);
    sheet_clip_view_to_sheet(view, 297, 210, placed);
    kx_clear_faults();
    double now[4];
    ASSERT_EQ(UF_DRAW_ask_view_bounds(view, now), 0);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(now[k], c.cut[k], 1e-9) << k;
  }
}

// ---- edge finders

using Ends = std::array<double, 6>;

// An edge as its two ends (rounded to 0.01, lower end first), or all
// -1 for none.
Ends ends_of(tag_t edge) {
  if (edge == NULL_TAG) return {-1, -1, -1, -1, -1, -1};
  double a[3], b[3];
  int n = 0;
  EXPECT_EQ(UF_MODL_ask_edge_verts(edge, a, b, &n), 0);
  for (int i = 0; i < 3; ++i) a[i] = std::round(a[i] * 100) / 100, b[i] = std::round(b[i] * 100) / 100;
  if (std::lexicographical_compare(b, b + 3, a, a + 3)) std::swap(a, b);
  return {a[0], a[1], a[2], b[0], b[1], b[2]};
}

const math_csys_record kAbsolute = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
const Ends kNone = {-1, -1, -1, -1, -1, -1};

struct BoxEdges : SheetViews {};

// The slots of a plain block and of a stepped insert, per view plane, in the
// absolute frame and in a frame turned a quarter about Z; limits compared
// after rounding to two decimals.
TEST_F(BoxEdges, SlotsHoldTheOutlineEdgesOfEachSide) {
  tag_t plain = kxfix::block(0, 0, 0, 100, 80, 40);
  kxfix::InsertSpec spec;
  spec.steps.push_back({80, 100, 10});
  spec.layer = 2;
  tag_t stepped = kxfix::mould_insert(spec);
  ASSERT_NE(stepped, NULL_TAG);
  const math_csys_record turned = {{100, 0, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}};
  using Finder = int (*)(const tag_t*, int, const double*, const double*, mr_box_edges*, const math_csys_record*);
  struct Case {
    const char* what;
    Finder finder;
    tag_t body;
    P3 hi;
    const math_csys_record* frame;
    int slot;
    std::vector<Ends> expected;   // any of them
  } cases[] = {
      {"top: bottom edge at y min", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &kAbsolute, 0, {{0, 0, 0, 100, 0, 0}}},
      {"top: bottom edge at y max", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &kAbsolute, 1, {{0, 80, 0, 100, 80, 0}}},
      {"top: either edge at y min", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &kAbsolute, 2,
       {{0, 0, 0, 100, 0, 0}, {0, 0, 40, 100, 0, 40}}},
      {"top: a full edge in y min", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &kAbsolute, 4,
       {{0, 0, 0, 100, 0, 0}, {0, 0, 40, 100, 0, 40}}},
      {"top: bottom edge at x min", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &kAbsolute, 8, {{0, 0, 0, 0, 80, 0}}},
      {"top: bottom edge at x max", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &kAbsolute, 9,
       {{100, 0, 0, 100, 80, 0}}},
      {"top: limit 100.004 rounds onto the edge", sheet_ask_mr_box_edges, plain, {100.004, 80, 40}, &kAbsolute, 9,
       {{100, 0, 0, 100, 80, 0}}},
      {"top: limit 100.006 does not", sheet_ask_mr_box_edges, plain, {100.006, 80, 40}, &kAbsolute, 9, {kNone}},
      {"front: bottom edge on the back side", sheet_ask_mr_box_edges_front, plain, {100, 80, 40}, &kAbsolute, 0,
       {{0, 80, 0, 100, 80, 0}}},
      {"front: top edge on the back side", sheet_ask_mr_box_edges_front, plain, {100, 80, 40}, &kAbsolute, 1,
       {{0, 80, 40, 100, 80, 40}}},
      {"front: left edge on the back side", sheet_ask_mr_box_edges_front, plain, {100, 80, 40}, &kAbsolute, 8,
       {{0, 80, 0, 0, 80, 40}}},
      {"side: bottom edge at y min, x min", sheet_ask_mr_box_edges_side, plain, {100, 80, 40}, &kAbsolute, 0,
       {{0, 0, 0, 0, 80, 0}}},
      {"turned frame: the frame's y min is x max", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &turned, 0,
       {{100, 0, 0, 100, 80, 0}}},
      {"turned frame: the frame's x max is y max", sheet_ask_mr_box_edges, plain, {100, 80, 40}, &turned, 9,
       {{0, 80, 0, 100, 80, 0}}},
      {"stepped top: the split top edge leaves the bottom", sheet_ask_mr_box_edges, stepped, {100, 80, 40}, &kAbsolute, 3,
       {{0, 80, 0, 100, 80, 0}}},
      {"stepped front: no full top edge", sheet_ask_mr_box_edges_front, stepped, {100, 80, 40}, &kAbsolute, 1, {kNone}},
      {"stepped front: the longest edge at the top", sheet_ask_mr_box_edges_front, stepped, {100, 80, 40}, &kAbsolute, 5,
       {{0, 0, 40, 80, 0, 40}, {0, 80, 40, 80, 80, 40}}},
  };
  for (const Case& c : cases) {
    mr_box_edges out;
    const double lo[3] = {0, 0, 0};
    ASSERT_EQ(c.finder(&c.body, 1, lo, c.hi.data(), &out, c.frame), 1) << c.what;
    Ends got = ends_of(out.edge[c.slot]);
    bool matched = false;
    for (const Ends& e : c.expected) matched = matched || e == got;
    EXPECT_TRUE(matched) << c.what << ": got " << got[0] << "," << got[1] << "," << got[2] << " - " << got[3]
                         << "," << got[4] << "," << got[5];
  }
}

// The marked faces' edges per view: over every face of a block each face
// finder gives the side edges its view's body finder gives for the block (a
// finder of another view does not).
TEST_F(BoxEdges, FaceFindersSeeTheirViewsOutline) {
  tag_t plain = kxfix::block(0, 0, 0, 100, 80, 40);
  uf_list_p_t list = nullptr;
  ASSERT_EQ(UF_MODL_ask_body_faces(plain, &list), 0);
  int n = 0;
  UF_MODL_ask_list_count(list, &n);
  std::vector<tag_t> faces(n);
  for (int i = 0; i < n; ++i) UF_MODL_ask_list_item(list, i, &faces[i]);
  UF_MODL_delete_list(&list);
  using Finder = int (*)(const tag_t*, int, const double*, const double*, mr_box_edges*, const math_csys_record*);
  struct Case {
    const char* what;
    Finder faces, body;
  } cases[] = {
      {"top", sheet_ask_mr_face_box_edges, sheet_ask_mr_box_edges},
      {"front", sheet_ask_mr_face_box_edges_front, sheet_ask_mr_box_edges_front},
      {"side", sheet_ask_mr_face_box_edges_side, sheet_ask_mr_box_edges_side},
  };
  const double lo[3] = {0, 0, 0}, hi[3] = {100, 80, 40};
  mr_box_edges by_view[3];
  for (int c = 0; c < 3; ++c) {
    mr_box_edges from_faces, from_body;
    ASSERT_EQ(cases[c].faces(faces.data(), n, lo, hi, &from_faces, &kAbsolute), 1) << cases[c].what;
    ASSERT_EQ(cases[c].body(&plain, 1, lo, hi, &from_body, &kAbsolute), 1) << cases[c].what;
    // The strictest candidate of each side (the looser ones may take another
    // edge of equal standing, found in another order).
    for (int slot : {0, 1, 8, 9})
      EXPECT_EQ(ends_of(from_faces.edge[slot]), ends_of(from_body.edge[slot])) << cases[c].what << " slot " << slot;
    by_view[c] = from_faces;
  }
  EXPECT_NE(ends_of(by_view[0].edge[0]), ends_of(by_view[1].edge[0])) << "top and front see other edges";
  EXPECT_NE(ends_of(by_view[1].edge[0]), ends_of(by_view[2].edge[0])) << "front and side see other edges";
}

TEST_F(BoxEdges, CurvedBlankedAndMissingSolids) {
  const double lo[3] = {0, 0, 0}, hi[3] = {20, 20, 30};
  mr_box_edges out;
  tag_t cyl = kxfix::cylinder(10, 10, 0, 20, 30);
  ASSERT_EQ(sheet_ask_mr_box_edges(&cyl, 1, lo, hi, &out, &kAbsolute), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out.edge[i], NULL_TAG) << "a circular edge takes no slot: " << i;

  tag_t block = kxfix::block(0, 0, 0, 20, 20, 30);
  ASSERT_EQ(UF_OBJ_set_blank_status(block, UF_OBJ_BLANKED), 0);
  ASSERT_EQ(sheet_ask_mr_box_edges(&block, 1, lo, hi, &out, &kAbsolute), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out.edge[i], NULL_TAG) << "a blanked solid is passed over: " << i;

  std::memset(&out, 0x5a, sizeof out);
  EXPECT_EQ(sheet_ask_mr_box_edges(&block, 0, lo, hi, &out, &kAbsolute), 0);
  EXPECT_EQ(out.edge[0], static_cast<tag_t>(0x5a5a5a5a)) << "the record is not touched";
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "实体数目为0,无法计算!");
  // Gathered from the layers: the blanked block is on layer 1 with the cylinder.
  int layers[SHEET_LAYER_LIST_MAX] = {1};
  ASSERT_EQ(sheet_ask_mr_layer_box_edges(layers, lo, hi, &out, nullptr, 0, &kAbsolute), 1);
  int empty_layers[SHEET_LAYER_LIST_MAX] = {7};
  EXPECT_EQ(sheet_ask_mr_layer_box_edges_front(empty_layers, lo, hi, &out, nullptr, 0, &kAbsolute), 0);
}

// ---- quick box

struct QuickBox : SheetViews {
  void TearDown() override {
    sheet_context *run = sheet_ctx();
    sheet_context_reset(run);
  }
  static bool blanked(tag_t o) {
    UF_OBJ_disp_props_t p{};
    EXPECT_EQ(UF_OBJ_ask_display_properties(o, &p), 0);
    return p.blank_status == UF_OBJ_BLANKED;
  }
  static bool marked(tag_t o, const char* title) {
    char value[FRAME_ATTR_TEXT_BUFSIZE];
    return read_obj_string_att(o, title, value) == 1;
  }
};

// The block covers the insert box on the insert's layer; the visible
// inserts of the insert layers are blanked and marked, a hidden one is left
// alone; showing and hiding swap the two.
TEST_F(QuickBox, StandsInForTheVisibleInserts) {
  kxfix::InsertSpec spec;
  spec.layer = 3;
  tag_t insert = kxfix::mould_insert(spec);
  tag_t hidden = kxfix::block(200, 0, 0, 10, 10, 10);
  ASSERT_EQ(UF_OBJ_set_layer(hidden, 3), 0);
  ASSERT_EQ(UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED), 0);
  sheet_context *run = sheet_ctx();
  run->mr_layers[0] = 3;
  const double lo[3] = {0, 0, 0}, hi[3] = {100, 80, 40};
  ASSERT_EQ(sheet_place_quick_box(3, lo, hi), 1);
  tag_t box = run->quick_box;
  ASSERT_NE(box, NULL_TAG);
  double box_min[3], box_max[3];
  ASSERT_EQ(MY_obj_box(box, box_min, box_max), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(box_min[i], lo[i], 1e-6);
    EXPECT_NEAR(box_max[i], hi[i], 1e-6);
  }
  UF_OBJ_disp_props_t props{};
  ASSERT_EQ(UF_OBJ_ask_display_properties(box, &props), 0);
  EXPECT_EQ(props.layer, 3);
  EXPECT_TRUE(marked(box, "QUICK_BOX_DRAW_TEMP_BOX"));
  EXPECT_TRUE(blanked(insert));
  EXPECT_TRUE(marked(insert, "QUICK_BOX_DRAW_MR_ATTR"));
  EXPECT_FALSE(marked(hidden, "QUICK_BOX_DRAW_MR_ATTR")) << "a hidden solid is no insert of the views";
  ASSERT_EQ(run->quick_box_inserts.count, 1);

  sheet_show_mr_hide_quick_box();
  EXPECT_FALSE(blanked(insert));
  EXPECT_TRUE(blanked(box));
  sheet_show_quick_box_hide_mr();
  EXPECT_TRUE(blanked(insert));
  EXPECT_FALSE(blanked(box));
  EXPECT_TRUE(blanked(hidden));
}

TEST_F(QuickBox, WithoutABlockShowingChangesNothing) {
  tag_t insert = kxfix::block(0, 0, 0, 10, 10, 10);
  sheet_show_mr_hide_quick_box();
  sheet_show_quick_box_hide_mr();
  EXPECT_FALSE(blanked(insert));
  // A box the host cannot make (no volume) stops the run and blanks nothing.
  sheet_ctx()->mr_layers[0] = 1;
  const double lo[3] = {0, 0, 0}, flat[3] = {10, 10, 0};
  EXPECT_EQ(sheet_place_quick_box(1, lo, flat), 0);
  EXPECT_EQ(sheet_ctx()->quick_box, NULL_TAG);
  EXPECT_FALSE(blanked(insert));
}

// ---- site quadrants

quadrant_entry site(double x, double y) {
  quadrant_entry e{};
  e.map_edm_point[0] = x;
  e.map_edm_point[1] = y;
  return e;
}

// Two sites of quadrant 1 close in y: the one nearer the Y axis goes across
// when quadrant 2 has room; the distance must lie in (0.005, 2) and the sites
// be more than 0.5 apart across.
TEST(SheetQuadrants, CrowdedSitesGoAcrossWhenTheNeighbourHasRoom) {
  struct Case {
    const char* what;
    double y2, x2;              // the second site of quadrant 1 (the first: x 120, y 50)
    bool neighbour_near;        // quadrant 2 holds a site at y 51
    int q;                      // the quadrant tested
    bool first_flagged, second_flagged;
  } cases[] = {
      {"1.5 apart: the one nearer the axis", 51.5, 80, false, 1, false, true},
      {"1.5 apart, neighbour taken", 51.5, 80, true, 1, false, false},
      {"0.004 apart is one place", 50.004, 80, false, 1, false, false},
      {"2.0 apart is apart", 52.0, 80, false, 1, false, false},
      {"only 0.5 apart across", 51.0, 119.5, false, 1, false, false},
      {"the first nearer the axis", 51.0, 130, false, 1, true, false},
      {"left of the origin: the larger x is nearer", 51.0, 130, false, 2, false, true},
  };
  for (const Case& c : cases) {
    quadrant_entry a = site(120, 50), b = site(c.x2, c.y2), n = site(-40, 51);
    quadrant_entry* tested[3] = {&a, &b, nullptr};
    quadrant_entry* empty[1] = {nullptr};
    quadrant_entry* with_n[2] = {&n, nullptr};
    quadrant_entry** neighbour = c.neighbour_near ? with_n : empty;
    // Quadrant 1's neighbour across the Y axis is 2, quadrant 2's is 1.
    quadrant_entry** q1 = c.q == 1 ? tested : neighbour;
    quadrant_entry** q2 = c.q == 1 ? neighbour : tested;
    ASSERT_EQ(sheet_flag_crowded_quadrant_sites(tested, c.q, 1, q1, q2, empty, empty), 1) << c.what;
    EXPECT_EQ(a.y_dim_across != 0, c.first_flagged) << c.what;
    EXPECT_EQ(b.y_dim_across != 0, c.second_flagged) << c.what;
    EXPECT_EQ(a.x_dim_across + b.x_dim_across, 0) << c.what << ": the Y test sets no row flag";
  }
  quadrant_entry* none[1] = {nullptr};
  EXPECT_EQ(sheet_flag_crowded_quadrant_sites(none, 5, 1, none, none, none, none), 0);
}

struct SheetSites : SheetViews {
  tag_t top = NULL_TAG, origin = NULL_TAG;
  std::vector<elec_edm_record> recs;
  void SetUp() override {
    SheetViews::SetUp();
    ASSERT_EQ(MY_create_std_view_family(), 1);
    make_drawing();
    top = import("TOP", 150, 200, 1.0);
    origin = point(0, 0, 0);
  }
  std::vector<elec_edm_record*> batch_of(const std::vector<std::array<double, 3>>& sites) {
    recs.assign(sites.size(), elec_edm_record{});
    std::vector<elec_edm_record*> out;
    for (size_t i = 0; i < sites.size(); ++i) {
      for (int k = 0; k < 3; ++k) recs[i].elec_point[k] = sites[i][k];
      out.push_back(&recs[i]);
    }
    out.push_back(nullptr);
    return out;
  }
};

TEST_F(SheetSites, SitesOnTheAxesGoUpAndLeft) {
  auto batch = batch_of({{10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {-5, -5, 0}, {5, -5, 0}});
  quadrant_entry *q1[SHEET_BATCH_MAX + 1], *q2[SHEET_BATCH_MAX + 1], *q3[SHEET_BATCH_MAX + 1],
      *q4[SHEET_BATCH_MAX + 1];
  ASSERT_EQ(sheet_elec_site_view_distinguish_quadran(batch.data(), top, origin, q1, q2, q3, q4), 1);
  auto members = [](quadrant_entry** q) {
    std::vector<elec_edm_record*> out;
    for (int i = 0; q[i]; ++i) out.push_back(q[i]->elec);
    return out;
  };
  EXPECT_EQ(members(q1), (std::vector<elec_edm_record*>{batch[0]})) << "on the horizontal line, right";
  EXPECT_EQ(members(q2), (std::vector<elec_edm_record*>{batch[1], batch[2]})) << "on the vertical line; the origin";
  EXPECT_EQ(members(q3), (std::vector<elec_edm_record*>{batch[3]}));
  EXPECT_EQ(members(q4), (std::vector<elec_edm_record*>{batch[4]}));
  sheet_free_quadrant_lists(q1, q2, q3, q4);
  EXPECT_EQ(q2[0], nullptr);

  elec_edm_record* found = nullptr;
  auto tie = batch_of({{5, 1, 0}, {5, 9, 0}, {-3, 0, 0}});
  ASSERT_EQ(sheet_get_note_top_diam_ele(tie.data(), top, origin, 1, &found), 1);
  EXPECT_EQ(found, tie[0]) << "equal x keeps the earlier";
  ASSERT_EQ(sheet_get_note_top_diam_ele(tie.data(), top, origin, 0, &found), 1);
  EXPECT_EQ(found, tie[2]);

  elec_edm_record* nothing[1] = {nullptr};
  EXPECT_EQ(sheet_elec_site_view_distinguish_quadran(nothing, top, origin, q1, q2, q3, q4), 0);
  EXPECT_EQ(sheet_elec_site_view_distinguish_quadran(tie.data(), top, NULL_TAG, q1, q2, q3, q4), 0);
  EXPECT_EQ(sheet_get_note_top_diam_ele(tie.data(), top, NULL_TAG, 1, &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"elec_site_view_distinguish_quadran_01", "ori_point_tag is null",
                                                  "ori_point_tag is null"}));
}

// A side touch point on the box outline, within 0.015 on the sheet.
TEST_F(SheetSites, SidePointOnTheOutline) {
  struct Case {
    const char* what;
    bool has_side;
    double side[3];
    char on_x, on_y;
  } cases[] = {
      {"no side point", false, {0, 0, 0}, 0, 0},
      {"on the x min side", true, {-10, 3, 0}, 1, 0},
      {"0.015 off still counts", true, {-9.985, 5.015, 0}, 1, 1},
      {"0.02 off does not", true, {-9.98, 5.02, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    elec_edm_record r{};
    r.elec_box_min[0] = -10, r.elec_box_min[1] = -5;
    r.elec_box_max[0] = 10, r.elec_box_max[1] = 5;
    r.have_att_side_pt = c.has_side;
    for (int k = 0; k < 3; ++k) r.att_side_pt[k] = c.side[k];
    char on_x = 9, on_y = 9;
    ASSERT_EQ(sheet_ask_elec_site_draw_points(&r, top, &on_x, &on_y), 1);
    EXPECT_EQ(on_x, c.on_x) << c.what;
    EXPECT_EQ(on_y, c.on_y) << c.what;
  }
}

// ---- centre lines

struct CenterLines : SheetViews {
  void TearDown() override { sheet_context_reset(sheet_ctx()); }
  static std::array<double, 6> ends(tag_t line) {
    UF_CURVE_line_t d{};
    EXPECT_EQ(UF_CURVE_ask_line_data(line, &d), 0);
    return {d.start_point[0], d.start_point[1], d.start_point[2], d.end_point[0], d.end_point[1], d.end_point[2]};
  }
  int objects_on(int layer) {
    int n = 0;
    tag_t o = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(layer, &o) == 0 && o != NULL_TAG) ++n;
    return n;
  }
};

// Lines 5 sheet millimetres beyond the box through the origin, made once:
// the next sheet finds them and the point again; a line stored end to start
// or blanked is not one of them.
TEST_F(CenterLines, MadeOnceOnTheInsertLayerAndFoundAgain) {
  const double lo[3] = {-50, -40, -30}, hi[3] = {50, 40, 10};
  ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, NULL_TAG, 0.5, 4), 1);
  sheet_context *run = sheet_ctx();
  tag_t x = run->center_line_x, y = run->center_line_y, z = run->center_line_z;
  ASSERT_NE(x, NULL_TAG);
  EXPECT_EQ(ends(x), (std::array<double, 6>{-60, 0, 0, 60, 0, 0}));
  EXPECT_EQ(ends(y), (std::array<double, 6>{0, -50, 0, 0, 50, 0}));
  EXPECT_EQ(ends(z), (std::array<double, 6>{0, 0, -40, 0, 0, 20}));
  UF_OBJ_disp_props_t p{};
  ASSERT_EQ(UF_OBJ_ask_display_properties(z, &p), 0);
  EXPECT_EQ(p.layer, 4);
  EXPECT_EQ(p.color, 155);
  EXPECT_EQ(p.font, 3);
  ASSERT_NE(run->origin_point, NULL_TAG);
  int made = objects_on(4);
  EXPECT_EQ(made, 4);

  sheet_context_reset(run);
  ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, NULL_TAG, 0.5, 4), 1);
  EXPECT_EQ(run->center_line_x, x);
  EXPECT_EQ(run->center_line_z, z);
  EXPECT_EQ(objects_on(4), made);

  // Reversed and blanked lines do not count; a new line stands beside them.
  ASSERT_EQ(UF_OBJ_set_blank_status(x, UF_OBJ_BLANKED), 0);
  UF_CURVE_line_t reversed{{0, 50, 0}, {0, -50, 0}};
  tag_t rev = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&reversed, &rev), 0);
  ASSERT_EQ(UF_OBJ_set_layer(rev, 4), 0);
  ASSERT_EQ(UF_OBJ_delete_object(y), 0);
  sheet_context_reset(run);
  ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, NULL_TAG, 0.5, 4), 1);
  EXPECT_NE(run->center_line_x, x);
  EXPECT_NE(run->center_line_y, rev);
  EXPECT_EQ(ends(run->center_line_y), (std::array<double, 6>{0, -50, 0, 0, 50, 0}));
  EXPECT_EQ(run->center_line_z, z);
}

TEST_F(CenterLines, GroupLinesThroughTheGroupsOrigin) {
  sheet_context *run = sheet_ctx();
  run->group_lines[7].origin_point = point(10, 20, 30);
  const double lo[3] = {0, 0, 0}, hi[3] = {40, 40, 40};
  ASSERT_EQ(sheet_create_mr_group_center_lines(lo, hi, NULL_TAG, 1.0, 6, 7), 1);
  EXPECT_EQ(ends(run->group_lines[7].center_line_x), (std::array<double, 6>{-5, 20, 30, 45, 20, 30}));
  EXPECT_EQ(ends(run->group_lines[7].center_line_z), (std::array<double, 6>{10, 20, -5, 10, 20, 45}));
  EXPECT_EQ(run->center_line_x, NULL_TAG) << "the sheet's own lines are not touched";
}

TEST_F(CenterLines, LayerPointWithinTolerance) {
  tag_t p = point(1, 2, 3);
  ASSERT_EQ(UF_OBJ_set_layer(p, 9), 0);
  struct Case {
    const char* what;
    std::array<double, 3> at;
    int found;
  } cases[] = {
      {"0.0002 off in each", {1.0002, 1.9998, 3.0002}, 1},
      {"0.0004 off in one", {1, 2, 3.0004}, 0},
  };
  for (const Case& c : cases) {
    tag_t got = 5;
    EXPECT_EQ(sheet_ask_layer_point_disp(9, c.at.data(), &got), c.found) << c.what;
    EXPECT_EQ(got, c.found ? p : NULL_TAG) << c.what;
  }
}

// The strokes a drawing's member views draw, as the renderer reads them.
std::vector<std::array<double, 4>> view_strokes(tag_t drawing) {
  int count = 0;
  KX_SHEET_item_t *items = nullptr;
  std::vector<std::array<double, 4>> out;
  EXPECT_EQ(KX_SHEET_ask_items(drawing, NULL_TAG, &count, &items), 0);
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0;
    if (items[i].is_text == 0 && items[i].owner != NULL_TAG &&
        UF_OBJ_ask_type_and_subtype(items[i].owner, &type, &subtype) == 0 && type == UF_view_type)
      out.push_back({items[i].p[0], items[i].p[1], items[i].q[0], items[i].q[1]});
  }
  UF_free(items);
  std::sort(out.begin(), out.end());
  return out;
}

// A later sheet of the same insert at another scale makes longer lines (and
// an ordinate's anchor of its own) on the insert's layer: the sheet laid out
// before draws what it drew, the new sheet shows its own lines.
TEST_F(CenterLines, ALaterSheetsLinesStayOffTheSheetsBefore) {
  const double lo[3] = {-50, -40, -30}, hi[3] = {50, 40, 10};
  make_drawing();
  const tag_t first = drawing;
  import("TOP", 150, 200, 0.5);
  ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, first, 0.5, 1), 1);
  const auto before = view_strokes(first);
  ASSERT_FALSE(before.empty());

  make_drawing("SHEET2");
  import("TOP", 150, 200, 0.25);
  sheet_context_reset(sheet_ctx());
  ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, drawing, 0.25, 1), 1);
  const double a[3] = {-50, -40, 0}, b[3] = {-49.7, -40, 0};
  const tag_t anchor = sheet_construction_line(a, b, 1);
  ASSERT_NE(anchor, NULL_TAG);
  EXPECT_EQ(view_strokes(first), before) << "the first sheet shows the later lines";

  // The new X line reaches 5 sheet millimetres (20 at this scale) past the
  // insert on its own sheet: 70 * 0.25 from the view's centre.
  double reach = 0;
  for (const auto &s : view_strokes(drawing))
    if (std::fabs(s[1] - s[3]) < 1e-6) reach = std::max({reach, std::fabs(s[0] - 150), std::fabs(s[2] - 150)});
  EXPECT_NEAR(reach, 17.5, 0.05);
}


// ---- EDM-position dimensions

struct EdmDims : SheetViews {
  tag_t top = NULL_TAG;
  const double lo[3] = {-50, -40, -30}, hi[3] = {50, 40, 10};
  void SetUp() override {
    SheetViews::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "center_line_width: 1\nedm_number_decimals: 2\ndraw_dim_arrow_type: 3\n");
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       sheettest::key_catalogue({"create_mr_top_dim_j_01"}));
    ASSERT_EQ(MY_create_std_view_family(), 1);
    make_drawing();
    top = import("TOP", 150, 200, 1.0);
    sheet_ctx()->use_note_color = 1;
    sheet_ctx()->colours.edm = 155;
    ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, drawing, 1.0, 1), 1);
  }
  void TearDown() override { sheet_context_reset(sheet_ctx()); }
  std::vector<tag_t> dimensions() {
    std::vector<tag_t> out;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, o))
      out.push_back(o);
    return out;
  }
  static double value(tag_t dim) {
    double v = -1;
    EXPECT_EQ(UF_DRF_ask_dim_value(dim, &v, nullptr), 0);
    return v;
  }
  static std::array<double, 2> at(tag_t dim) {
    double o[3] = {0, 0, 0};
    EXPECT_EQ(UF_DRF_ask_origin(dim, o), 0);
    return {o[0], o[1]};
  }
  std::array<double, 2> drawn(const double model[3]) {
    double d[2];
    EXPECT_EQ(UF_VIEW_map_model_to_drawing(top, model, d), 0);
    return {d[0], d[1]};
  }
  std::vector<int> prefs() {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    EXPECT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    std::vector<int> out(mpi, mpi + UF_DRF_NUM_INT_PREFS);
    for (double r : mpr) out.push_back(static_cast<int>(r * 1000));
    UF_DRF_lettering_preferences_t l;
    EXPECT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
    out.push_back(static_cast<int>(l.general_text_frame_gap * 1000));
    return out;
  }
};

// The distances from the origin to the EDM point as two dimensions outside
// the insert on the point's side (its middle counts as above and right);
// the preferences as they were afterwards.
TEST_F(EdmDims, TopDimensionsMeasureFromTheOriginOnThePointsSide) {
  struct Case {
    const char* what;
    std::array<double, 3> p;
    char right, above;
  } cases[] = {
      {"upper right", {20, 15, -30}, 1, 1},
      {"lower left", {-20.5, -15.25, -30}, 0, 0},
      {"the middle of the box", {0, 0, -30}, 1, 1},
  };
  for (const Case& c : cases) {
    auto before_dims = dimensions();
    auto before = prefs();
    tag_t p = point(c.p[0], c.p[1], c.p[2]);
    edm_dim_side side{{9, 9}};
    ASSERT_EQ(sheet_create_mr_top_edm_dim(top, lo, hi, p, &side, 101), 1) << c.what;
    EXPECT_EQ(side.flag[0], c.right) << c.what;
    EXPECT_EQ(side.flag[1], c.above) << c.what;
    EXPECT_EQ(prefs(), before) << c.what;
    auto dims = dimensions();
    ASSERT_EQ(dims.size(), before_dims.size() + 2) << c.what;
    tag_t h = dims[dims.size() - 2], v = dims.back();
    EXPECT_NEAR(value(h), std::fabs(c.p[0]), 1e-9) << c.what;
    EXPECT_NEAR(value(v), std::fabs(c.p[1]), 1e-9) << c.what;
    auto box_lo = drawn(lo), box_hi = drawn(hi);
    EXPECT_NEAR(at(h)[1], c.above ? box_hi[1] + 11 : box_lo[1] - 4, 1e-9) << c.what;
    EXPECT_NEAR(at(v)[0], c.right ? box_hi[0] + 4 : box_lo[0] - 11, 1e-9) << c.what;
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_object_preferences(h, mpi, mpr, nullptr, nullptr), 0);
    EXPECT_EQ(mpi[UF_DRF_MPI_DECIMALS], 2) << "edm_number_decimals";
    EXPECT_EQ(mpi[UF_DRF_MPI_FIRST_ARROW], 4) << "arrow type 3";
    EXPECT_EQ(mpi[UF_DRF_MPI_SECOND_ARROW], 2) << "arrow type 3";
    UF_OBJ_disp_props_t props{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(v, &props), 0);
    EXPECT_EQ(props.color, 155);
  }
  // Side tests draw nothing.
  size_t n = dimensions().size();
  edm_dim_side side{{9, 9}};
  tag_t p = point(-1, 1, 0);
  ASSERT_EQ(sheet_ask_mr_top_edm_dim_side(top, lo, hi, p, &side, 101), 1);
  EXPECT_EQ(side.flag[0], 0);
  EXPECT_EQ(side.flag[1], 1);
  EXPECT_EQ(dimensions().size(), n);
}

// Whichever read of the EDM point or of its place on the view fails, the
// top dimensions either measure the point's true distances or are not made
// (the reported failure stops the sheet): never a dimension from the origin.
TEST_F(EdmDims, AnUnreadPointMakesNoDimensionRatherThanAWrongOne) {
  const std::array<double, 3> at_point = {20, 15, -30};
  for (const char* call : {"UF_CURVE_ask_point_data", "UF_VIEW_map_model_to_drawing"}) {
    tag_t p = point(at_point[0], at_point[1], at_point[2]);
    edm_dim_side side{{9, 9}};
    ASSERT_EQ(kx_fail_call(call, 0, UF_err_fault_injected), 0);
    ASSERT_EQ(sheet_create_mr_top_edm_dim(top, lo, hi, p, &side, 101), 1);
    const int calls = kx_fault_calls_seen(call);
    kx_clear_faults();
    ASSERT_GT(calls, 0) << call;
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(nth));
      auto before = dimensions();
      ASSERT_EQ(kx_fail_call(call, nth, UF_err_fault_injected), 0);
      const int made = sheet_create_mr_top_edm_dim(top, lo, hi, p, &side, 101);
      kx_clear_faults();
      auto dims = dimensions();
      if (!made) {
        EXPECT_EQ(dims.size(), before.size());
        continue;
      }
      for (size_t i = before.size(); i < dims.size(); ++i) {
        const double v = value(dims[i]);
        EXPECT_TRUE(std::fabs(v - at_point[0]) < 1e-9 || std::fabs(v - at_point[1]) < 1e-9) << v;
      }
    }
  }
}

TEST_F(EdmDims, ShortDimensionsPutTheirTextBesideThePoint) {
  // dH 123.45 at scale 0.1 is 12.345 long; "123.45" is 6 characters, 19.05
  // wide: the text goes 9.525 + 4 beyond the point, away from the line.
  tag_t small = import("TOP", 60, 60, 0.1);
  const double big_lo[3] = {-200, -200, -30}, big_hi[3] = {200, 200, 10};
  tag_t p = point(123.45, 150, 0);
  edm_dim_side side{};
  ASSERT_EQ(sheet_create_mr_top_edm_dim(small, big_lo, big_hi, p, &side, 101), 1);
  tag_t h = dimensions()[dimensions().size() - 2];
  double e[2];
  const double pm[3] = {123.45, 150, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(small, pm, e), 0);
  EXPECT_NEAR(at(h)[0], e[0] + 9.525 + 4, 1e-9);
  EXPECT_NEAR(value(h), 123.45, 1e-9);
}

TEST_F(EdmDims, AnUnknownOrientationDrawsNothing) {
  auto before = prefs();
  tag_t p = point(1, 2, 3);
  edm_dim_side side{};
  EXPECT_EQ(sheet_create_mr_top_edm_dim(top, lo, hi, p, &side, 0), 0);
  EXPECT_EQ(sheet_create_mr_front_edm_dim(top, lo, hi, nullptr, p, &side, 105), 0);
  EXPECT_EQ(sheet_ask_mr_top_edm_dim_side(top, lo, hi, p, &side, 700), 0);
  EXPECT_TRUE(dimensions().empty());
  EXPECT_EQ(prefs(), before);
  EXPECT_EQ(messages(), (std::vector<std::string>{"视图错误!", "视图错误!", "视图错误!"}));
}

// Several electrodes: lanes by sequence number; the last electrode of its
// layer in lane 2 goes right; beyond 28 the lanes repeat instead of the
// sheet stopping.
TEST_F(EdmDims, GroupSheetLanes) {
  auto box_lo = drawn(lo), box_hi = drawn(hi);
  struct Case {
    int seq, layer_count;
    double h_y, v_x;
  } cases[] = {
      {1, 6, box_hi[1] + 11, box_lo[0] - 11},
      {2, 6, box_lo[1] - 16, box_lo[0] - 21},
      {3, 6, box_hi[1] + 21, box_hi[0] + 16},
      {4, 6, box_lo[1] - 26, box_hi[0] + 26},
      {6, 6, box_lo[1] - 16, box_hi[0] + 16},
      {29, 40, box_hi[1] + 11, box_lo[0] - 11},
  };
  for (const Case& c : cases) {
    elec_edm_record e{};
    e.layer_info[1] = c.layer_count;
    e.layer_info[2] = c.seq;
    tag_t p = point(10, -10, 0);
    edm_dim_side side{};
    ASSERT_EQ(sheet_create_mr_top_dim_j(top, lo, hi, &e, p, &side, 101), 1) << c.seq;
    auto dims = dimensions();
    EXPECT_NEAR(at(dims[dims.size() - 2])[1], c.h_y, 1e-9) << c.seq;
    EXPECT_NEAR(at(dims.back())[0], c.v_x, 1e-9) << c.seq;
    EXPECT_EQ(side.flag[0], 0);
    EXPECT_EQ(side.flag[1], 1);
  }
  elec_edm_record none{};
  edm_dim_side side{};
  size_t n = dimensions().size();
  EXPECT_EQ(sheet_create_mr_top_dim_j(top, lo, hi, &none, point(1, 1, 0), &side, 101), 0);
  EXPECT_EQ(dimensions().size(), n);
  EXPECT_EQ(messages().back(), "create_mr_top_dim_j_01");
}

// ---- the sheet from the template

struct SheetTemplate : SheetViews {
  void SetUp() override {
    SheetViews::SetUp();
    // The view frame these tests measure by stands first: the first of a
    // repeated key counts. It leaves the views' left margin its room inside
    // the border.
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "mr_top_and_front_view_bound_x: 100\nmr_top_and_front_view_bound_y: 120\n"
                       "mr_top_and_front_view_point_x: 85\nmr_top_and_front_view_point_y: 175\n"
                       "mr_top_and_front_view_space: 12\nproject_type: 1\nelec_on_mr_line_disp_width: 0\n"
                       "mr_top_view_have_edm_side_att_move_down_dist: 5\n"
                       "mr_top_view_have_edm_side_att_add_space: 4\n" +
                           kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet.def"));
    kxtest::write_file(conf_file("my_edm_A4_a.prt"), kxtest::read_file(kxtest::source_dir() + "/conf/my_edm_A4_a.prt"));
    kxtest::write_file(conf_file("config_edm_sheet_auto.def"),
                       kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet_auto.def"));
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       kxtest::read_file(kxtest::source_dir() + "/conf/lang/burn_sheet_composer.txt"));
  }
  void TearDown() override { sheet_context_reset(sheet_ctx()); }
  static std::string text_of(tag_t note) {
    int n = 0;
    char** lines = nullptr;
    EXPECT_EQ(UF_DRF_ask_note_text(note, &n, &lines), 0);
    std::string out = n > 0 ? lines[0] : "";
    UF_free_string_array(n, lines);
    return out;
  }
  tag_t note_with_attr(const char* title) {
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
      char v[FRAME_ATTR_TEXT_BUFSIZE];
      if (read_obj_string_att(o, title, v) == 1) return o;
    }
    return NULL_TAG;
  }
};

// A named sheet of the configured size with the template's frame and title
// block, the numbers in their notes, the mould number in its bar code, the
// part bar codes in their fields (codes beyond the fields left out) and the
// template's coordinate system gone; listed for the page notes.
TEST_F(SheetTemplate, MakesTheNamedSheetWithItsTitleBlock) {
  sheet_context *run = sheet_ctx();
  std::strcpy(run->barcodes[0], "P-1");
  std::strcpy(run->barcodes[1], "P-2");
  std::strcpy(run->barcodes[2], "P-3");
  std::strcpy(run->barcodes[3], "P-4");
  run->barcode_count = 4;
  std::strcpy(run->client, "ACME");
  tag_t taken = point(0, 0, 0);
  ASSERT_EQ(UF_OBJ_set_name(taken, "ZZZZZZZZZZ1"), 0);
  tag_t sheet = NULL_TAG;
  ASSERT_EQ(sheet_import_dra("E001_K1", "m-2024", "MR-7", &sheet), 1);
  ASSERT_NE(sheet, NULL_TAG);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(UF_OBJ_ask_name(sheet, name), 0);
  EXPECT_STREQ(name, "E001_K1");
  UF_DRAW_info_t info{};
  ASSERT_EQ(UF_DRAW_ask_drawing_info(sheet, &info), 0);
  EXPECT_EQ(info.size.custom_size.width, 297);
  EXPECT_EQ(info.size.custom_size.height, 210);
  ASSERT_EQ(run->sheet_list_count, 1);
  EXPECT_EQ(run->sheet_list[0], sheet);

  tag_t mold = note_with_attr("SHEET_NOTE_M_NO"), mr = note_with_attr("SHEET_NOTE_MR_NO");
  ASSERT_NE(mold, NULL_TAG);
  EXPECT_EQ(text_of(mold), "m-2024");
  EXPECT_EQ(text_of(mr), "MR-7");
  std::vector<std::string> barcodes;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
    std::string t = text_of(o);
    if (t.size() > 2 && t.front() == '*' && t.back() == '*') barcodes.push_back(t);
  }
  std::sort(barcodes.begin(), barcodes.end());
  EXPECT_EQ(barcodes, (std::vector<std::string>{"*M-2024*", "*P-1*", "*P-2*", "*P-3*"}));
  EXPECT_EQ(note_with_attr("PART_CODE_BAR_WORD"), NULL_TAG) << "every field was filled";
  EXPECT_EQ(note_with_attr("M_NAME_CODEBAR"), NULL_TAG) << "roles are taken off";
  EXPECT_NE(sheet_elec_name_barcode(), NULL_TAG);
  int csys_count = 0;
  for (tag_t c = UF_OBJ_cycle_objs_in_part(part, UF_coordinate_system_type, NULL_TAG); c != NULL_TAG;
       c = UF_OBJ_cycle_objs_in_part(part, UF_coordinate_system_type, c))
    ++csys_count;
  EXPECT_EQ(csys_count, 0);
}

TEST_F(SheetTemplate, RefusesANameOfMoreThan383Bytes) {
  tag_t sheet = 7;
  EXPECT_EQ(sheet_import_dra(std::string(384, 'A').c_str(), "M", "P", &sheet), 0);
  EXPECT_EQ(sheet, NULL_TAG);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("383"), std::string::npos);
  EXPECT_EQ(sheet_ctx()->sheet_list_count, 0);
  ASSERT_EQ(sheet_import_dra(std::string(383, 'A').c_str(), "M", "P", &sheet), 1) << "383 bytes fit";
}

// The run's drafting defaults: decimals, alignment and text sizes as the
// sheet contents expect them; the minimum sizes only where none is set.
TEST_F(SheetTemplate, RunDraftingDefaults) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  mpr[UF_DRF_MPR_EXT_LINE_GAP] = 5.0;   // set already: kept
  ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
  ASSERT_EQ(sheet_set_drf_prefs(), 1);
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  EXPECT_EQ(mpi[UF_DRF_MPI_DECIMALS], 2);
  EXPECT_EQ(mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION], 2);
  EXPECT_EQ(mpi[UF_DRF_MPI_LINEAR_UNITS], 1);
  EXPECT_EQ(mpi[UF_DRF_MPI_TEXT_ALIGNMENT], 5);
  EXPECT_EQ(mpi[UF_DRF_MPI_LEADER_WIDTH], 3);
  EXPECT_EQ(mpi[UF_DRF_MPI_TEXT_WIDTH], 3);
  EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_DIM_TEXT_SIZE], 3.175);
  EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_DIM_TEXT_ASPECT], 1.0);
  EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE], 3.175);
  EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_EXT_LINE_GAP], 5.0);
}

// The first sheet's drafting preferences: the composer's, or the charts'
// for an edition that asks for them (the general text's frame gap only the
// charts' set; a set arrow length is kept by both).
TEST_F(SheetTemplate, AnEditionMayTakeTheChartsDraftingPreferences) {
  for (int charts : {0, 1}) {
    SCOPED_TRACE(charts);
    sheet_context_reset(sheet_ctx());
    sheet_edition edition{};
    edition.chart_drafting_preferences = charts;
    sheet_ctx()->edition = &edition;
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    mpr[UF_DRF_MPR_ARROW_LENGTH] = 4.0;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    UF_DRF_lettering_preferences_t l;
    ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
    l.general_text_frame_gap = 0.5;
    ASSERT_EQ(UF_DRF_set_lettering_preferences(&l), 0);
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(sheet_import_dra(charts ? "K2" : "K1", "M", "P", &sheet), 1);
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
    EXPECT_EQ(mpi[UF_DRF_MPI_DECIMALS], 2);
    EXPECT_EQ(mpi[UF_DRF_MPI_TEXT_ALIGNMENT], 5);
    EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_DIM_TEXT_SIZE], 3.175);
    EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_ARROW_LENGTH], 4.0);
    EXPECT_DOUBLE_EQ(l.general_text_frame_gap, charts ? 0.1 : 0.5);
    sheet_ctx()->edition = nullptr;
  }
}

// ---- the insert views

struct InsertViews : SheetTemplate {
  tag_t insert = NULL_TAG, edm_top = NULL_TAG, edm_iso = NULL_TAG, elec_top = NULL_TAG;
  kxfix::Electrode elec;
  elec_edm_record rec{};
  int dir_code = 0;
  void SetUp() override {
    SheetTemplate::SetUp();
    kxfix::InsertSpec spec;
    spec.layer = 2;
    insert = kxfix::mould_insert(spec);
    kxfix::ElectrodeSpec es;
    es.x = 30, es.y = 30, es.layer = 5;
    elec = kxfix::electrode(es);
    rec.elec_tag = elec.body;
    ASSERT_EQ(MY_obj_box(elec.body, rec.elec_box_min, rec.elec_box_max), 1);
    rec.elec_point[0] = 35, rec.elec_point[1] = 34, rec.elec_point[2] = 0;
    rec.layer_info[0] = 5, rec.layer_info[1] = 1, rec.layer_info[2] = 1;
    ASSERT_EQ(MY_create_std_view_family(), 1);
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    ASSERT_EQ(sheet_create_edm_model_views(wcs, &edm_top, &edm_iso, &elec_top, &dir_code), 1);
    sheet_ctx()->mr_layers[0] = 2;
  }
  std::vector<tag_t> shown_in(tag_t view) {
    std::vector<tag_t> out;
    tag_t o = NULL_TAG;
    while (UF_VIEW_cycle_objects(view, UF_VIEW_VISIBLE_OBJECTS, &o) == 0 && o != NULL_TAG) out.push_back(o);
    return out;
  }
  static bool has(const std::vector<tag_t>& v, tag_t t) { return std::find(v.begin(), v.end(), t) != v.end(); }
};

// Top and front views at s = min(bound_x / W, (bound_y - gap) / (D + H)),
// stacked top over front (projection type 1) from the frame's upper edge,
// the iso view in its own frame; the centre lines made; foreign objects of
// the electrode layer erased, the EDM point kept.
TEST_F(InsertViews, StacksTheViewsAtOneScaleAndErasesForeignObjects) {
  tag_t stray = kxfix::block(60, 60, 0, 2, 2, 2);
  ASSERT_EQ(UF_OBJ_set_layer(stray, 5), 0);
  tag_t edm_point = point(35, 34, 0), near_point = point(35.01, 34, 0);
  ASSERT_EQ(UF_OBJ_set_layer(edm_point, 5), 0);
  ASSERT_EQ(UF_OBJ_set_layer(near_point, 5), 0);
  ASSERT_EQ(sheet_import_dra("K1", "M", "P", &drawing), 1);
  elec_edm_record* batch[2] = {&rec, nullptr};
  const double mr_min[3] = {0, 0, 0}, mr_max[3] = {100, 80, 40};
  tag_t top = NULL_TAG, front = NULL_TAG;
  double vmin[3], vmax[3];
  ASSERT_EQ(sheet_import_mr_view(drawing, &top, &front, sheet_ctx()->mr_layers, 1, batch, vmin, vmax, 5, mr_min,
                           mr_max, edm_top, edm_iso, dir_code, 0),
            1);
  ASSERT_NE(top, NULL_TAG);
  ASSERT_NE(front, NULL_TAG);
  EXPECT_EQ(std::vector<double>(vmin, vmin + 3), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(std::vector<double>(vmax, vmax + 3), (std::vector<double>{100, 80, 40}));
  const double s = std::min(100.0 / 100, (120.0 - 12) / (80 + 40));
  double scale = 0;
  ASSERT_EQ(UF_DRAW_ask_view_scale(top, &scale), 0);
  EXPECT_NEAR(scale, s, 1e-9);
  ASSERT_EQ(UF_DRAW_ask_view_scale(front, &scale), 0);
  EXPECT_NEAR(scale, s, 1e-9);
  // The insert box's centre stands at the configured places.
  const double centre[3] = {50, 40, 20};
  double at[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, centre, at), 0);
  EXPECT_NEAR(at[0], 85, 0.01);
  EXPECT_NEAR(at[1], 175 - s * 80 / 2, 0.01);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, centre, at), 0);
  EXPECT_NEAR(at[0], 85, 0.01);
  EXPECT_NEAR(at[1], 175 - s * 80 - 12 - s * 40 / 2, 0.01);
  // The front view looks along -Y: the insert's top (z 40) above its bottom.
  const double bottom[3] = {50, 40, 0}, top_face[3] = {50, 40, 40};
  double b[2], t[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, bottom, b), 0);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, top_face, t), 0);
  EXPECT_NEAR(t[1] - b[1], 40 * s, 1e-6);

  sheet_context *run = sheet_ctx();
  ASSERT_NE(run->center_line_x, NULL_TAG);
  std::vector<tag_t> shown = shown_in(top);
  EXPECT_TRUE(has(shown, insert));
  EXPECT_TRUE(has(shown, elec.body));
  EXPECT_TRUE(has(shown, edm_point));
  EXPECT_TRUE(has(shown, run->center_line_y));
  EXPECT_FALSE(has(shown, stray));
  EXPECT_FALSE(has(shown, near_point)) << "0.01 off the EDM point";
}

// A frame that puts the views' left side nearer the border than their left
// margin needs (its ordinate margin 6 out, 3 of clearance, 1.9 a character
// of the widest value, here "100.00": 30.4 from the sheet's edge, the
// border standing at 10): the views move right as far as their frame
// reaches, then shrink, their right side at the frame's; measured on the
// views as drawn.
TEST_F(InsertViews, ViewsCrowdingTheBorderMoveRightThenShrink) {
  struct Case {
    const char *what;
    double bound_x, point_x;
    double left, right, scale;
  } const cases[] = {
      {"room to move: the views move right", 150, 60, 30.4, 30.4 + 100 * 108.0 / 120, 108.0 / 120},
      {"the frame ends first: the views shrink", 100, 65, 30.4, 115, (115 - 30.4) / 100},
  };
  const std::string rest = kxtest::read_file(conf_file("config_edm_sheet.def"));
  elec_edm_record *batch[2] = {&rec, nullptr};
  const double mr_min[3] = {0, 0, 0}, mr_max[3] = {100, 80, 40};
  for (const Case &c : cases) {
    char frame[160];
    std::snprintf(frame, sizeof frame, "mr_top_and_front_view_bound_x: %g\nmr_top_and_front_view_point_x: %g\n",
                  c.bound_x, c.point_x);
    kxtest::write_file(conf_file("config_edm_sheet.def"), frame + rest);
    sheet_context_reset(sheet_ctx());
    sheet_ctx()->mr_layers[0] = 2;
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(sheet_import_dra(c.point_x == 60 ? "K1" : "K2", "M", "P", &drawing), 1) << c.what;
    tag_t top = NULL_TAG, front = NULL_TAG;
    double vmin[3], vmax[3];
    ASSERT_EQ(sheet_import_mr_view(drawing, &top, &front, sheet_ctx()->mr_layers, 1, batch, vmin, vmax, 5, mr_min,
                                   mr_max, edm_top, edm_iso, dir_code, 0),
              1)
        << c.what;
    for (tag_t view : {top, front}) {
      double scale = 0, a[2], b[2];
      ASSERT_EQ(UF_DRAW_ask_view_scale(view, &scale), 0);
      EXPECT_NEAR(scale, c.scale, 1e-9) << c.what;
      ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, mr_min, a), 0);
      ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, mr_max, b), 0);
      EXPECT_NEAR(std::fmin(a[0], b[0]), c.left, 1e-6) << c.what;
      EXPECT_NEAR(std::fmax(a[0], b[0]), c.right, 1e-6) << c.what;
    }
  }
}

// The top view stacked uppermost (projection type 1) has the X ordinates
// of its upper margin above it, their texts reading upwards: 6 out, 3 of
// clearance and 1.9 a character of "100.00" below the border (at 200 on
// the 210 high sheet) put the views' top at 179.6 at most. A frame that
// starts higher lowers them as far as its bottom lets, then they shrink;
// measured on the views as drawn.
TEST_F(InsertViews, ViewsCrowdingTheTopBorderMoveDownThenShrink) {
  struct Case {
    const char *what;
    double bound_y, point_y;
    double top, scale;
  } const cases[] = {
      {"room below: the views move down", 150, 190, 179.6, 1.0},
      {"the frame's bottom (55) stops them: they shrink", 130, 185, 179.6, (179.6 - 55 - 12) / 120},
      {"room above: they stay", 120, 175, 175, 108.0 / 120},
  };
  const std::string rest = kxtest::read_file(conf_file("config_edm_sheet.def"));
  elec_edm_record *batch[2] = {&rec, nullptr};
  const double mr_min[3] = {0, 0, 0}, mr_max[3] = {100, 80, 40};
  int n = 0;
  for (const Case &c : cases) {
    char frame[160];
    std::snprintf(frame, sizeof frame, "mr_top_and_front_view_bound_y: %g\nmr_top_and_front_view_point_y: %g\n",
                  c.bound_y, c.point_y);
    kxtest::write_file(conf_file("config_edm_sheet.def"), frame + rest);
    sheet_context_reset(sheet_ctx());
    sheet_ctx()->mr_layers[0] = 2;
    tag_t drawing = NULL_TAG;
    const std::string name = "K" + std::to_string(++n);
    ASSERT_EQ(sheet_import_dra(name.c_str(), "M", "P", &drawing), 1) << c.what;
    tag_t top = NULL_TAG, front = NULL_TAG;
    double vmin[3], vmax[3];
    ASSERT_EQ(sheet_import_mr_view(drawing, &top, &front, sheet_ctx()->mr_layers, 1, batch, vmin, vmax, 5, mr_min,
                                   mr_max, edm_top, edm_iso, dir_code, 0),
              1)
        << c.what;
    double scale = 0, a[2], b[2], f[2];
    ASSERT_EQ(UF_DRAW_ask_view_scale(top, &scale), 0);
    EXPECT_NEAR(scale, c.scale, 1e-9) << c.what;
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, mr_min, a), 0);
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, mr_max, b), 0);
    EXPECT_NEAR(std::fmax(a[1], b[1]), c.top, 1e-6) << c.what;
    // The front view under it, the space between them kept.
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, mr_max, f), 0);
    EXPECT_NEAR(std::fmin(a[1], b[1]) - f[1], 12, 1e-6) << c.what;
  }
}

TEST_F(InsertViews, RefusesAnUnknownOrientationAndNoDrawing) {
  ASSERT_EQ(sheet_import_dra("K1", "M", "P", &drawing), 1);
  elec_edm_record* batch[2] = {&rec, nullptr};
  const double mr_min[3] = {0, 0, 0}, mr_max[3] = {100, 80, 40};
  tag_t top = 5, front = 5;
  double vmin[3], vmax[3];
  clear_shown();
  EXPECT_EQ(sheet_import_mr_view(drawing, &top, &front, sheet_ctx()->mr_layers, 1, batch, vmin, vmax, 5, mr_min,
                           mr_max, edm_top, edm_iso, 0, 0),
            0);
  EXPECT_EQ(sheet_import_mr_view(NULL_TAG, &top, &front, sheet_ctx()->mr_layers, 1, batch, vmin, vmax, 5,
                           mr_min, mr_max, edm_top, edm_iso, 101, 0),
            0);
  EXPECT_EQ(top, NULL_TAG);
  int n = 0;
  tag_t* views = nullptr;
  ASSERT_EQ(UF_DRAW_ask_views(drawing, &n, &views), 0);
  UF_free(views);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{"视图错误!", "import_mr_view draw_tag is unll,err!"}));
}

// ---- lifter slope angles

struct SlopeAngles : EdmDims {
  tag_t front = NULL_TAG, insert = NULL_TAG;
  xd_slope_plane slope{};
  void SetUp() override {
    EdmDims::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "center_line_width: 1\nxd_angle_dim_decimals: 2\n"
                       "require_xd_angle_dim_remove_tail_zero: 0\nxd_angle_dim_to_edge_dist: 5\n");
    front = import("FRONT", 150, 60, 1.0);
    insert = kxfix::block(-50, -40, -30, 100, 80, 40);
    sheet_context *run = sheet_ctx();
    run->mr_solids[0] = insert;
    run->mr_solid_count = 1;
    run->slope_planes = &slope;
    slope.solid = insert;
  }
  void TearDown() override {
    sheet_ctx()->slope_planes = nullptr;   // the fixture's own record, not the context's to free
    sheet_context_reset(sheet_ctx());
  }
};

// A chamfered top edge seen edge-on in the front view: one angle between the
// origin's horizontal line and the slope's edge; a face whose normal runs
// along the view's X axis (a vertical face) is dimensioned without a
// division by zero; the preferences as they were.
TEST_F(SlopeAngles, OneAngleOnTheSlopeSeenEdgeOn) {
  auto [edge, mod] = std::pair<tag_t, int>{NULL_TAG, 0};
  for (tag_t e : kxfix::edges_of(insert)) {
    double a[3], b[3];
    int n = 0;
    ASSERT_EQ(UF_MODL_ask_edge_verts(e, a, b, &n), 0);
    if (a[0] == 50 && b[0] == 50 && a[2] == 10 && b[2] == 10) edge = e;
  }
  ASSERT_NE(edge, NULL_TAG);
  uf_list_p_t list = nullptr;
  ASSERT_EQ(UF_MODL_create_list(&list), 0);
  ASSERT_EQ(UF_MODL_put_list_item(list, edge), 0);
  char o1[] = "10", o2[] = "20", theta[] = "0";
  tag_t feature = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_chamfer(2, o1, o2, theta, list, &feature), 0);
  UF_MODL_delete_list(&list);
  slope.face = NULL_TAG;
  for (tag_t f : kxfix::faces_of(insert)) {
    double p[3], n[3];
    if (MY_ask_face_mid_point_normal(f, p, n) == 1 && std::fabs(n[0]) > 0.1 && std::fabs(n[2]) > 0.1) {
      slope.face = f;
      std::copy(n, n + 3, slope.normal);
    }
  }
  ASSERT_NE(slope.face, NULL_TAG);
  auto before = prefs();
  size_t n = dimensions().size();
  sheet_create_xd_angle_dim(front, lo, hi, 0);
  ASSERT_EQ(dimensions().size(), n + 1);
  // The chamfer's 10 by 20: the slope's angle with the horizontal, or its
  // supplement on the side the text stands.
  double v = value(dimensions().back());
  double acute = std::min(v, 180 - v);
  EXPECT_TRUE(std::fabs(acute - 26.565) < 0.01 || std::fabs(acute - 63.435) < 0.01) << v;
  EXPECT_EQ(prefs(), before);

  // The side face at x max: its normal is the view's X axis.
  slope.face = kxfix::face_facing(insert, 1, 0, 0);
  slope.normal[0] = 1, slope.normal[1] = 0, slope.normal[2] = 0;
  sheet_create_xd_angle_dim(front, lo, hi, 0);
  ASSERT_EQ(dimensions().size(), n + 2);
  EXPECT_NEAR(value(dimensions().back()), 90, 0.01);
  double at[3];
  ASSERT_EQ(UF_DRF_ask_origin(dimensions().back(), at), 0);
  EXPECT_TRUE(std::isfinite(at[0]) && std::isfinite(at[1]));

  // A face seen at a slant (normal along the view direction) gets nothing.
  slope.face = kxfix::face_facing(insert, 0, -1, 0);
  slope.normal[0] = 0, slope.normal[1] = -1, slope.normal[2] = 0;
  sheet_create_xd_angle_dim(front, lo, hi, 0);
  EXPECT_EQ(dimensions().size(), n + 2);
}

// ---- electrode-top height note

TEST(SheetHeightNote, AddsTheClampHeight) {
  struct Case {
    const char* what;
    double h;
    const char* type;
    double clamp_bottom;
    const char* note;
  } cases[] = {
      {"no clamp type: the configured bottom height", 40, nullptr, 30, "40+30=70"},
      {"height and name", 40, "25.5_VISE", 30, "VISE 40+25.5=65.5"},
      {"height and name without underscore", 12.125, "8VISE", 30, "VISE 12.125+8=20.125"},
      {"a name alone", 40, "VISE", 30, "VISE"},
      {"three decimals, no trailing zeros", 40.1004, nullptr, 30.5, "40.1+30.5=70.6"},
  };
  for (const Case& c : cases) EXPECT_EQ(elec_top_height_note(c.h, c.type, c.clamp_bottom), c.note) << c.what;
}

TEST_F(EdmDims, HeightOfAnElectrodeAlongAnotherAxisIsNotDrawn) {
  elec_edm_record e{};
  e.elec_dir = 3;   // burns along -X: no height on a sheet seen from +Z
  edm_dim_side side{{7, 7}};
  size_t n = dimensions().size();
  EXPECT_EQ(sheet_create_mr_front_height_dim(top, lo, hi, &e, &side, 101), 1);
  EXPECT_EQ(dimensions().size(), n);
  EXPECT_EQ(side.flag[0], 7);
}

// An edition that names what it leaves out: the height of an electrode
// burning along another axis, and EDM-position dimensions without a centre
// line to measure from (not attempted then).
TEST_F(EdmDims, AnEditionListsTheDimensionsItLeavesOut) {
  sheet_edition edition{};
  edition.lists_skipped_dimensions = 1;
  sheet_ctx()->edition = &edition;
  elec_edm_record e{};
  e.elec_dir = 3;
  e.layer_info[0] = 11;
  std::snprintf(e.elec_name, sizeof e.elec_name, "E7");
  edm_dim_side side{{7, 7}};
  size_t n = dimensions().size();
  EXPECT_EQ(sheet_create_mr_front_height_dim(top, lo, hi, &e, &side, 101), 1);
  EXPECT_NE(listing().find("第 11 层的电极 E7 没有标注电极的高度"), std::string::npos) << listing();
  // Without centre lines.
  sheet_ctx()->center_line_x = sheet_ctx()->center_line_y = sheet_ctx()->center_line_z = NULL_TAG;
  tag_t p = point(20, 15, -30);
  EXPECT_EQ(sheet_create_mr_top_edm_dim(top, lo, hi, p, &side, 101), 1);
  EXPECT_EQ(dimensions().size(), n);
  EXPECT_NE(listing().find("没有标注EDM 位置的水平尺寸: 视图中没有竖直的中心线"), std::string::npos) << listing();
  EXPECT_NE(listing().find("没有标注EDM 位置的竖直尺寸: 视图中没有水平的中心线"), std::string::npos) << listing();
  EXPECT_EQ(listing().find("Invalid object tag"), std::string::npos) << listing();
  sheet_ctx()->edition = nullptr;
}

// ---- front-view height ordinates

struct FrontOrdinates : SheetViews {
  tag_t front = NULL_TAG, insert = NULL_TAG;
  double lo[3] = {-50, -40, -3}, hi[3] = {50, 40, 37};
  void SetUp() override {
    SheetViews::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "center_line_width: 1\nedm_number_decimals: 2\nmr_front_view_ori_dim_y_0: 1\n"
                       "mr_front_view_ori_dim_y_edm: 1\nmr_front_view_ori_dim_y_min: 1\n"
                       "mr_front_view_ori_dim_y_max: 1\nrequire_edm_ord_same_disp_edm: 0\n");
    kx::session().config.release = "NX V12.0.2.9";
    kx::session().config.install_dir = kxtest::build_dir() + "/install";
    ASSERT_EQ(MY_create_std_view_family(), 1);
    make_drawing();
    front = import("FRONT", 150, 100, 1.0);
    insert = kxfix::block(lo[0], lo[1], lo[2], 100, 80, 40);
    ASSERT_EQ(sheet_create_mr_center_lines(lo, hi, drawing, 1.0, 1), 1);
  }
  void TearDown() override { sheet_context_reset(sheet_ctx()); }
  // A linear dimension between two points of the front view, its value in
  // a frame, the preferences left as found (null when the host refuses).
  tag_t boxed_dimension(bool vertical, tag_t from, tag_t to, const double at[3]) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    if (UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr) != 0) return NULL_TAG;
    const int frame_before = mpi[UF_DRF_MPI_VALUE_FRAME];
    mpi[UF_DRF_MPI_VALUE_FRAME] = 8;
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    UF_DRF_object_t a = record(from, front), b = record(to, front);
    double place[3] = {at[0], at[1], at[2]};
    tag_t dim = NULL_TAG;
    if (vertical) EXPECT_EQ(UF_DRF_create_vertical_dim(&a, &b, nullptr, place, &dim), 0);
    else EXPECT_EQ(UF_DRF_create_horizontal_dim(&a, &b, nullptr, place, &dim), 0);
    mpi[UF_DRF_MPI_VALUE_FRAME] = frame_before;
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    return dim;
  }
  std::vector<tag_t> ordinates() {
    std::vector<tag_t> out;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, o)) {
      double v = 0, a = 0, d = 0;
      if (UF_DRF_ask_ord_dogleg(o, &a, &d) == 0 && UF_DRF_ask_dim_value(o, &v, nullptr) == 0) out.push_back(o);
    }
    return out;
  }
};

// The insert's bottom 3 below the origin: its text moves 3.5 below the zero
// text with a dogleg when the EDM point is not above the origin, and stays
// when it is; the top (37) is not near the zero and stays; both finished
// with the end offset 2.5; the zeros on both margins.
TEST_F(FrontOrdinates, TextsNearTheZeroMoveClearOfIt) {
  mr_box_edges edges;
  const math_csys_record absolute = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  ASSERT_EQ(sheet_ask_mr_box_edges_front(&insert, 1, lo, hi, &edges, &absolute), 1);
  double o[2];
  const double origin[3] = {0, 0, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, origin, o), 0);
  struct Case {
    const char* what;
    double edm_z;
    bool bottom_moved;
  } cases[] = {{"EDM point below the origin", -1, true}, {"EDM point above it", 5, false}};
  for (const Case& c : cases) {
    size_t before = ordinates().size();
    tag_t edm = point(0, 0, c.edm_z);
    edm_dim_side side{{0, 0}};
    ASSERT_EQ(sheet_create_mr_front_ord(front, lo, hi, &edges, lo, hi, &side, edm, 1), 1) << c.what;
    auto ords = ordinates();
    ASSERT_EQ(ords.size(), before + 4) << c.what << ": two zeros, the bottom and the top";
    std::vector<double> values;
    for (size_t i = before; i < ords.size(); ++i) {
      double v = 0;
      UF_DRF_ask_dim_value(ords[i], &v, nullptr);
      values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<double>{0, 0, 3, 37})) << c.what;
    double at[3], angle = 0, offset = 0;
    ASSERT_EQ(UF_DRF_ask_origin(ords[before + 2], at), 0);
    ASSERT_EQ(UF_DRF_ask_ord_dogleg(ords[before + 2], &angle, &offset), 0);
    if (c.bottom_moved) {
      EXPECT_NEAR(at[1], o[1] - 3.5, 1e-9) << c.what;
      EXPECT_EQ(angle, 60) << c.what;
    } else {
      EXPECT_NEAR(at[1], o[1] - 3, 1e-9) << c.what;
      EXPECT_EQ(angle, 0) << c.what;
    }
    EXPECT_EQ(offset, 2.5) << c.what;
    ASSERT_EQ(UF_DRF_ask_ord_dogleg(ords[before + 3], &angle, &offset), 0);
    EXPECT_EQ(angle, 0) << c.what;
    EXPECT_EQ(offset, 2.5) << c.what;
  }
}

// An edition that finishes the ordinates itself gets every one the EDM
// sheet would hand to the dogleg bridge, with the end offset, and the
// bridge leaves them alone.
std::vector<std::pair<tag_t, double>> g_doglegs;
void record_dogleg(tag_t dimension, double end_offset) { g_doglegs.push_back({dimension, end_offset}); }

TEST_F(FrontOrdinates, AnEditionsDoglegHookFinishesTheOrdinates) {
  mr_box_edges edges;
  const math_csys_record absolute = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  ASSERT_EQ(sheet_ask_mr_box_edges_front(&insert, 1, lo, hi, &edges, &absolute), 1);
  const sheet_layout_hooks layout = {nullptr, record_dogleg, nullptr};
  sheet_edition edition{};
  edition.layout = &layout;
  sheet_ctx()->edition = &edition;
  g_doglegs.clear();
  edm_dim_side side{{0, 0}};
  const bool made = sheet_create_mr_front_ord(front, lo, hi, &edges, lo, hi, &side, point(0, 0, -1), 1) == 1;
  sheet_ctx()->edition = nullptr;
  ASSERT_TRUE(made);
  const std::vector<tag_t> ords = ordinates();
  ASSERT_EQ(g_doglegs.size(), 2u) << "the bottom and the top";
  for (const auto& [dim, offset] : g_doglegs) {
    EXPECT_NE(std::find(ords.begin(), ords.end(), dim), ords.end());
    EXPECT_EQ(offset, 2.5);
    double angle = 0, end_offset = 0;
    ASSERT_EQ(UF_DRF_ask_ord_dogleg(dim, &angle, &end_offset), 0);
    EXPECT_NE(end_offset, 2.5) << "the bridge did not run";
  }
}

// The electrode's heights on the insert's margin: its lowest point 2 over
// the origin (its text set beside the zero text) and its EDM point 6 over
// it. Whatever the placement, the texts stand in the order of the heights
// they measure, a text's height apart, and off the zero text: otherwise
// their doglegs cross.
TEST_F(FrontOrdinates, TheElectrodesHeightsStandInTheirOrder) {
  kxtest::write_file(conf_file("config_edm_sheet.def"),
                     "center_line_width: 1\nedm_number_decimals: 2\nmr_front_view_ori_dim_y_0: 1\n"
                     "mr_front_view_ori_dim_y_edm: 1\nmr_front_view_ori_dim_y_min: 1\n"
                     "mr_front_view_ori_dim_y_max: 1\nrequire_edm_ord_same_disp_edm: 0\n"
                     "mr_front_view_ori_elec_top_face: 1\n");
  mr_box_edges edges;
  const math_csys_record absolute = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  ASSERT_EQ(sheet_ask_mr_box_edges_front(&insert, 1, lo, hi, &edges, &absolute), 1);
  edm_dim_side side{{0, 0}};
  ASSERT_EQ(sheet_create_mr_front_ord(front, lo, hi, &edges, lo, hi, &side, point(20, 0, 6), 1), 1);
  sheet_ctx()->math = absolute;
  elec_edm_record e{};
  e.elec_tag = kxfix::block(15, -5, 2, 10, 10, 10);
  const double box_lo[3] = {15, -5, 2}, box_hi[3] = {25, 5, 12};
  std::memcpy(e.elec_box_min, box_lo, sizeof box_lo);
  std::memcpy(e.elec_box_max, box_hi, sizeof box_hi);
  e.elec_dir = 1;
  const size_t before = ordinates().size();
  ASSERT_EQ(sheet_create_mr_front_elec_top_line_ord(front, lo, hi, &side, point(20, 0, 6), 1, &e, 101), 1);
  const std::vector<tag_t> ords = ordinates();
  ASSERT_EQ(ords.size(), before + 2) << "the EDM point's and the electrode's lowest";
  double o[2];
  const double origin[3] = {0, 0, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, origin, o), 0);
  std::vector<std::pair<double, double>> by_value;   // value, text height on the sheet
  for (size_t i = before; i < ords.size(); ++i) {
    double v = 0, at[3];
    ASSERT_EQ(UF_DRF_ask_dim_value(ords[i], &v, nullptr), 0);
    ASSERT_EQ(UF_DRF_ask_origin(ords[i], at), 0);
    by_value.push_back({v, at[1]});
  }
  std::sort(by_value.begin(), by_value.end());
  EXPECT_NEAR(by_value[0].first, 2, 1e-6);
  EXPECT_NEAR(by_value[1].first, 6, 1e-6);
  EXPECT_GE(by_value[0].second, o[1] + 3.175) << "the lowest point's text off the zero text";
  EXPECT_GE(by_value[1].second - by_value[0].second, 3.175) << "the EDM text over the lowest point's";
}

// The texts and strokes of one annotation as the page draws them.
std::vector<KX_SHEET_item_t> drawn(tag_t drawing, tag_t annotation) {
  int count = 0;
  KX_SHEET_item_t *items = nullptr;
  EXPECT_EQ(KX_SHEET_ask_items(drawing, annotation, &count, &items), 0);
  std::vector<KX_SHEET_item_t> out(items, items + count);
  UF_free(items);
  return out;
}

// The least distance between a box and a segment (0 when they meet).
double box_segment_distance(const double box[4], const double p[2], const double q[2]) {
  double best = 1e300;
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0, x = p[0] + t * (q[0] - p[0]), y = p[1] + t * (q[1] - p[1]);
    const double dx = std::max({box[0] - x, 0.0, x - box[2]}), dy = std::max({box[1] - y, 0.0, y - box[3]});
    best = std::min(best, std::hypot(dx, dy));
  }
  return best;
}

// A note set just over a boxed dimension's frame (its text 0.2 off the
// frame's line), where the other texts' 0.1 leaves it: the layout pass
// takes it off, until a reader tells the note from the frame. Judged on the
// page's own strokes: the frame's pen keeps 0.5 off the note's text.
TEST_F(FrontOrdinates, TheLayoutPassTakesANoteOffABoxedValuesFrame) {
  double at[3] = {150, 160, 0};
  const tag_t dim = boxed_dimension(false, point(-30, 0, 45), point(30, 0, 45), at);
  ASSERT_NE(dim, NULL_TAG);
  // The frame: the strokes round the dimension's text, as it stands now.
  double text[4] = {0, 0, 0, 0}, frame_top = -1e300;
  auto frame_now = [&]() {
    std::vector<KX_SHEET_item_t> frame;
    for (const KX_SHEET_item_t &it : drawn(drawing, dim))
      if (it.is_text == 1) std::memcpy(text, it.box, sizeof text);
    frame_top = -1e300;
    for (const KX_SHEET_item_t &it : drawn(drawing, dim))
      if (it.is_text == 0 && it.box[0] >= text[0] - 2 && it.box[2] <= text[2] + 2 && it.box[1] >= text[1] - 2 &&
          it.box[3] <= text[3] + 2) {
        frame.push_back(it);
        frame_top = std::max(frame_top, std::max(it.p[1], it.q[1]) + it.width / 2);
      }
    return frame;
  };
  ASSERT_EQ(frame_now().size(), 4u) << "a boxed value";
  char line[] = "NOTE";
  char *lines[1] = {line};
  double origin[3] = {(text[0] + text[2]) / 2, frame_top + 5, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  double note_box[4] = {0, 0, 0, 0};
  for (const KX_SHEET_item_t &it : drawn(drawing, note))
    if (it.is_text == 1) std::memcpy(note_box, it.box, sizeof note_box);
  origin[1] -= note_box[1] - (frame_top + 0.2);
  ASSERT_EQ(UF_DRF_set_origin(note, origin), 0);
  ASSERT_GE(sheet_layout_pass(drawing, nullptr, 0), 1) << "the note or the dimension moved";
  for (const KX_SHEET_item_t &it : drawn(drawing, note))
    if (it.is_text == 1) std::memcpy(note_box, it.box, sizeof note_box);
  const std::vector<KX_SHEET_item_t> frame = frame_now();
  ASSERT_EQ(frame.size(), 4u);
  for (const KX_SHEET_item_t &s : frame)
    EXPECT_GE(box_segment_distance(note_box, s.p, s.q) - s.width / 2, 0.5) << "the note off the frame";
}

// A boxed vertical dimension whose value stands past its upper tip, its
// frame 0.2 over that tip's extension line (where the pass had slid the
// side electrode's "35.00" clear of a label on its middle): a reader takes
// the value for standing on the line. The pass moves it off. Judged on the
// page's own strokes: the frame's pen keeps 0.25 off every extension line's
// pen, and the dimension measures what it did.
TEST_F(FrontOrdinates, TheLayoutPassTakesAValueOffItsOwnExtensionLine) {
  double at[3] = {225, 115, 0};
  const tag_t dim = boxed_dimension(true, point(60, 0, 0), point(60, 0, 30), at);
  ASSERT_NE(dim, NULL_TAG);
  double value_before = 0;
  ASSERT_EQ(UF_DRF_ask_dim_value(dim, &value_before, nullptr), 0);
  // The frame (the strokes round the value's text) and the extension
  // lines (strokes across the dimension line, longer than an arrowhead's
  // base), as the dimension stands now.
  struct Parts {
    double text[4] = {0, 0, 0, 0};
    std::vector<KX_SHEET_item_t> frame, extensions;
  };
  auto parts = [&]() {
    Parts out;
    const std::vector<KX_SHEET_item_t> items = drawn(drawing, dim);
    for (const KX_SHEET_item_t &it : items)
      if (it.is_text == 1) std::memcpy(out.text, it.box, sizeof out.text);
    for (const KX_SHEET_item_t &it : items) {
      if (it.is_text != 0) continue;
      const bool round_text = it.box[0] >= out.text[0] - 2 && it.box[2] <= out.text[2] + 2 &&
                              it.box[1] >= out.text[1] - 2 && it.box[3] <= out.text[3] + 2;
      const bool across = std::fabs(it.p[1] - it.q[1]) < 1e-6 && std::fabs(it.p[0] - it.q[0]) > 2;
      if (round_text) out.frame.push_back(it);
      else if (across) out.extensions.push_back(it);
    }
    return out;
  };
  Parts before = parts();
  ASSERT_EQ(before.frame.size(), 4u) << "a boxed value";
  ASSERT_EQ(before.extensions.size(), 2u);
  double tip_line = -1e300, frame_bottom = 1e300;
  for (const KX_SHEET_item_t &e : before.extensions) tip_line = std::max(tip_line, e.p[1] + e.width / 2);
  for (const KX_SHEET_item_t &f : before.frame) frame_bottom = std::min(frame_bottom, std::min(f.p[1], f.q[1]) - f.width / 2);
  at[1] += tip_line + 0.2 - frame_bottom;
  ASSERT_EQ(UF_DRF_set_origin(dim, at), 0);
  sheet_layout_pass(drawing, nullptr, 0);
  const Parts now = parts();
  ASSERT_EQ(now.frame.size(), 4u);
  ASSERT_EQ(now.extensions.size(), 2u);
  for (const KX_SHEET_item_t &f : now.frame)
    for (const KX_SHEET_item_t &e : now.extensions) {
      const double pen[4] = {f.box[0], f.box[1], f.box[2], f.box[3]};
      EXPECT_GE(box_segment_distance(pen, e.p, e.q) - e.width / 2, 0.25) << "the frame off the extension line";
    }
  double value_after = 0;
  ASSERT_EQ(UF_DRF_ask_dim_value(dim, &value_after, nullptr), 0);
  EXPECT_DOUBLE_EQ(value_after, value_before);
}

// A horizontal dimension whose line lies on the insert's top edge in the
// front view, its value free above it (where an edition's builder left
// seed 203's "43.00" on an electrode's edge): the line reads as the edge.
// Every sheet's pass takes it off. Judged on the view's own mapping of the
// edge: no stroke of the dimension along x within 0.4 of the edge's line
// over more than a millimetre, and the dimension measures what it did.
TEST_F(FrontOrdinates, TheLayoutPassTakesADimensionLineOffAnOutline) {
  const double edge_model[3] = {0, lo[1], hi[2]};
  double edge[2] = {0, 0}, left[2] = {0, 0}, right[2] = {0, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, edge_model, edge), 0);
  const double left_model[3] = {lo[0], lo[1], hi[2]}, right_model[3] = {hi[0], lo[1], hi[2]};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, left_model, left), 0);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, right_model, right), 0);
  UF_DRF_object_t a = record(point(10, 0, 30), front), b = record(point(40, 0, 30), front);
  double at[3] = {edge[0] + 25, edge[1] + 2, 0};
  tag_t dim = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim), 0);
  double value_before = 0;
  ASSERT_EQ(UF_DRF_ask_dim_value(dim, &value_before, nullptr), 0);
  // The dimension line: its longest stroke along x.
  const auto line_y = [&]() {
    double y = 0, longest = 0;
    for (const KX_SHEET_item_t &it : drawn(drawing, dim))
      if (it.is_text == 0 && std::fabs(it.p[1] - it.q[1]) < 1e-6 && std::fabs(it.q[0] - it.p[0]) > longest)
        longest = std::fabs(it.q[0] - it.p[0]), y = it.p[1];
    return y;
  };
  at[1] += edge[1] - line_y();
  ASSERT_EQ(UF_DRF_set_origin(dim, at), 0);
  ASSERT_NEAR(line_y(), edge[1], 1e-6) << "the line on the edge before the pass";
  ASSERT_GE(sheet_layout_pass(drawing, nullptr, 0), 1) << "the dimension moved";
  const double x0 = std::min(left[0], right[0]), x1 = std::max(left[0], right[0]);
  for (const KX_SHEET_item_t &it : drawn(drawing, dim)) {
    if (it.is_text != 0 || std::fabs(it.p[1] - it.q[1]) > 1e-6) continue;
    const double run = std::min(x1, std::max(it.p[0], it.q[0])) - std::max(x0, std::min(it.p[0], it.q[0]));
    EXPECT_FALSE(run > 1.0 && std::fabs(it.p[1] - edge[1]) < 0.4)
        << "a stroke at y " << it.p[1] << " along the edge at " << edge[1] << " over " << run;
  }
  double value_after = 0;
  ASSERT_EQ(UF_DRF_ask_dim_value(dim, &value_after, nullptr), 0);
  EXPECT_DOUBLE_EQ(value_after, value_before);
}

// The top view uppermost, the front view under it by the space the lanes
// step by: the group sheet's lower lanes (2 and 4) keep off the front view.
// Judged on the page: each dimension line's strokes stand above the front
// view's top as the view maps the drawn box, or above the top view.
TEST_F(EdmDims, LowerLanesKeepOffAFrontViewUnderTheTopView) {
  tag_t front = import("FRONT", 150, 124, 1.0);
  double front_top[2] = {0, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, hi, front_top), 0);
  const double top_bottom = drawn(lo)[1];
  ASSERT_NEAR(top_bottom - front_top[1], 16, 1e-6) << "the views a lane step apart";
  sheet_context *ctx = sheet_ctx();
  ctx->mr_front_view = front;
  ctx->have_drawn_box = 1;
  for (int k = 0; k < 3; ++k) ctx->drawn_min[k] = lo[k], ctx->drawn_max[k] = hi[k];
  for (int seq : {2, 4}) {
    elec_edm_record e{};
    e.layer_info[1] = 6;
    e.layer_info[2] = seq;
    edm_dim_side side{};
    ASSERT_EQ(sheet_create_mr_top_dim_j(top, lo, hi, &e, point(10, -10, 0), &side, 101), 1) << seq;
    const std::vector<tag_t> dims = dimensions();
    const tag_t horizontal = dims[dims.size() - 2];
    int lines = 0;
    for (const KX_SHEET_item_t &it : ::drawn(drawing, horizontal)) {
      if (it.is_text != 0 || std::fabs(it.p[1] - it.q[1]) > 1e-6 || std::fabs(it.p[0] - it.q[0]) < 5) continue;
      ++lines;
      const double y = it.p[1] - it.width / 2;
      EXPECT_GT(y, front_top[1] + 1) << "lane of " << seq << " off the front view, at " << it.p[1];
    }
    EXPECT_GE(lines, 1) << seq;
  }
}

// The front view stacked over the top view by the shipped space, a lane
// step and a little: lane 3 (electrodes 3, 7, ...) keeps out of the front
// view, where its line lay on the electrodes' tops of a thin insert.
// Judged on the page: the dimension line's strokes stand clear of the band
// the front view covers, as the view maps the drawn box.
TEST_F(EdmDims, LaneThreeKeepsOutOfAFrontViewOverTheTopView) {
  tag_t front = import("FRONT", 150, 276, 1.0);
  double front_lo[2] = {0, 0}, front_hi[2] = {0, 0};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, lo, front_lo), 0);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, hi, front_hi), 0);
  ASSERT_NEAR(front_lo[1] - drawn(hi)[1], 16, 1e-6) << "the views the shipped space apart";
  sheet_context *ctx = sheet_ctx();
  ctx->mr_front_view = front;
  ctx->have_drawn_box = 1;
  for (int k = 0; k < 3; ++k) ctx->drawn_min[k] = lo[k], ctx->drawn_max[k] = hi[k];
  elec_edm_record e{};
  e.layer_info[1] = 6;
  e.layer_info[2] = 3;
  edm_dim_side side{};
  ASSERT_EQ(sheet_create_mr_top_dim_j(top, lo, hi, &e, point(10, -10, 0), &side, 101), 1);
  const std::vector<tag_t> dims = dimensions();
  int lines = 0;
  for (const KX_SHEET_item_t &it : ::drawn(drawing, dims[dims.size() - 2])) {
    if (it.is_text != 0 || std::fabs(it.p[1] - it.q[1]) > 1e-6 || std::fabs(it.p[0] - it.q[0]) < 5) continue;
    ++lines;
    EXPECT_TRUE(it.p[1] < front_lo[1] - 1 || it.p[1] > front_hi[1] + 1) << "lane 3 at " << it.p[1];
  }
  EXPECT_GE(lines, 1);
}

// Two codes set side by side a millimetre apart, as the set-up sheet's
// object codes came out of the pass (seed 149's "*E12*" and "*E8*"): a
// scanner reads bars that close as one run. The pass keeps ten narrow
// elements of quiet zone between them. Judged on the page's own strokes:
// the bars drawn as they stand, split where more than a wide space lies
// between two bars.
TEST_F(FrontOrdinates, TheLayoutPassKeepsAQuietZoneBetweenTwoCodes) {
  char first[] = "**", second[] = "**";
  char *one[1] = {first}, *two[1] = {second};
  double at[3] = {300, 250, 0};
  tag_t left = NULL_TAG, right = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, one, at, UF_DRF_NOTE_HORIZONTAL, &left), 0);
  sheet_set_code39_note(left, "E12");
  // Where its bars end, read off the page.
  auto bars = [&]() {
    std::vector<std::array<double, 2>> xs;
    for (const KX_SHEET_item_t &it : drawn(drawing, drawing))
      if (it.is_text == 0 && std::fabs(it.p[0] - it.q[0]) < 1e-6 && std::fabs(std::fabs(it.p[1] - it.q[1]) - 6) < 0.5 &&
          it.p[1] > 240)
        xs.push_back({it.p[0] - it.width / 2, it.p[0] + it.width / 2});
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  const std::vector<std::array<double, 2>> own = bars();
  ASSERT_GE(own.size(), 20u) << "the first code's bars";
  at[0] = own.back()[1] + 1 - (own.front()[0] - 300);
  ASSERT_EQ(UF_DRF_create_note(1, two, at, UF_DRF_NOTE_HORIZONTAL, &right), 0);
  sheet_set_code39_note(right, "E8");
  ASSERT_GE(sheet_layout_pass(drawing, nullptr, 0), 1) << "a code moved";
  const std::vector<std::array<double, 2>> all = bars();
  std::vector<double> gaps;
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i][0] - all[i - 1][1] > CODE39_WIDE + 0.01) gaps.push_back(all[i][0] - all[i - 1][1]);
  ASSERT_EQ(gaps.size(), 1u) << "two runs of bars side by side";
  EXPECT_GE(gaps[0], 10 * CODE39_NARROW - 1e-6) << "the codes' quiet zone";
}

// A dimension whose text lies on a note, and two places for it: the first
// past a line drawn across the sheet from where it stands (a field's or a
// table's border), the second on its own side of it. The first free one
// that keeps to the field is taken: a text past the border would be read
// as the other field's. Judged on the page: the text's ink stays on its
// side of the line, off the note.
TEST_F(FrontOrdinates, AFirstFreePlaceKeepsToTheFieldOfItsDimension) {
  UF_DRF_object_t a = record(point(-30, 0, 45), front), b = record(point(30, 0, 45), front);
  double at[3] = {150, 215, 0};
  tag_t dim = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim), 0);
  char block[] = "BLOCK";
  char *lines[1] = {block};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  UF_CURVE_line_t border = {{20, 205, 0}, {400, 205, 0}};
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&border, &line), 0);
  sheet_board board;
  ASSERT_TRUE(sheet_board_read(drawing, &board));
  const double places[2][2] = {{150, 195}, {150, 225}};
  EXPECT_EQ(sheet_place_at_first_free(&board, drawing, dim, places, 2), 1) << "the place on its side of the border";
  double text[4] = {0, 0, 0, 0};
  for (const KX_SHEET_item_t &it : drawn(drawing, dim))
    if (it.is_text == 1) std::memcpy(text, it.box, sizeof text);
  EXPECT_GT(text[1], 205) << "the text above the border";
  EXPECT_GT(text[1], 215) << "and off the note";
}

}  // namespace

namespace {

// ---- top-view ordinates from the sheet origin

// The settings of one load: positions measured from the origin, one
// ordinate per value within a quadrant.
struct TopOrdinates : EdmDims {
  void SetUp() override {
    EdmDims::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "center_line_width: 1\nedm_number_decimals: 2\ndraw_dim_arrow_type: 3\n"
                       "mr_top_view_ori_dim_y_0: 1\nmr_top_view_ori_dim_y_edm: 1\nmr_top_view_ori_dim_y_min: 1\n"
                       "mr_top_view_ori_dim_y_max: 1\nmr_top_view_ori_dim_x_0: 1\nmr_top_view_ori_dim_x_edm: 1\n"
                       "mr_top_view_ori_dim_x_min: 1\nmr_top_view_ori_dim_x_max: 1\nelec_ori_csys_edm_xyz: 1\n"
                       "many_elec_dis_edm_xy: 1\nsingle_elec_dis_edm_xy: 1\nelec_ori_csys_edm_same_quad_is_one: 1\n"
                       "require_edm_ord_same_disp_edm: 0\nrequire_dim_mr_out_remove_tail_zero: 1\n"
                       "edm_point_line_width: 1\n");
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       sheettest::key_catalogue({"elec_site_view_distinguish_quadran_01",
                                                 "elec_site_view_distinguish_quadran_02"}));
    insert = kxfix::block(lo[0], lo[1], lo[2], 100, 80, 40);
  }
  tag_t insert = NULL_TAG;
  std::vector<elec_edm_record> recs = std::vector<elec_edm_record>(4);
  // An electrode site with its EDM point object on layer 5 (none: no point).
  elec_edm_record *site(size_t i, double x, double y, bool with_point = true) {
    elec_edm_record &r = recs[i];
    r = elec_edm_record{};
    r.elec_point[0] = x, r.elec_point[1] = y, r.elec_point[2] = 0;
    r.layer_info[0] = 5;
    if (with_point) {
      EXPECT_EQ(UF_OBJ_set_layer(point(x, y, 0), 5), 0);
    }
    return &r;
  }
  std::vector<double> values_from(size_t first) {
    std::vector<double> out;
    auto dims = dimensions();
    for (size_t i = first; i < dims.size(); ++i) out.push_back(value(dims[i]));
    std::sort(out.begin(), out.end());
    return out;
  }
  int run(std::vector<elec_edm_record *> batch, edm_dim_side *written = nullptr) {
    mr_box_edges edges;
    const math_csys_record absolute = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_EQ(sheet_ask_mr_box_edges(&insert, 1, lo, hi, &edges, &absolute), 1);
    mr_compute_rate_points none{};
    edm_dim_side side{{0, 0}};
    int count = static_cast<int>(batch.size());
    batch.push_back(nullptr);
    return sheet_create_mr_top_ord(top, lo, hi, &edges, &none, lo, hi, written ? written : &side, count, batch.data(),
                             nullptr, &absolute);
  }
};

// Every site gets its X and Y distance from the origin; the insert's
// extremes stand on the sides away from the sites; the zero lines on all
// four margins; one ordinate for two sites at one Y of a quadrant.
TEST_F(TopOrdinates, SitesExtremesAndZerosFromTheOrigin) {
  struct Case {
    const char *what;
    std::vector<std::array<double, 2>> sites;
    std::vector<double> values;
  } cases[] = {
      {"sites in Q1 and Q3", {{20, 10}, {-30, -25}}, {0, 0, 0, 0, 10, 20, 25, 30, 40, 40, 50, 50}},
      {"two sites of Q1 at one Y", {{20, 10}, {30, 10.0004}}, {0, 0, 0, 0, 10, 20, 30, 40, 40, 50, 50}},
  };
  for (const Case &c : cases) {
    std::vector<elec_edm_record *> batch;
    for (size_t i = 0; i < c.sites.size(); ++i) batch.push_back(site(i, c.sites[i][0], c.sites[i][1]));
    size_t before = dimensions().size();
    auto prefs_before = prefs();
    ASSERT_EQ(run(batch), 1) << c.what;
    EXPECT_EQ(values_from(before), c.values) << c.what;
    EXPECT_EQ(prefs(), prefs_before) << c.what;
  }
}

// With electrode positions the side pair goes back to the driver by the
// quadrants the sites stand in, whatever it held.
TEST_F(TopOrdinates, TheSidePairIsWrittenBackByQuadrant) {
  struct Case {
    const char *what;
    std::vector<std::array<double, 2>> sites;
    char flag[2];
  } cases[] = {
      {"Q1", {{20, 10}}, {1, 1}},
      {"Q2", {{-20, 10}}, {0, 1}},
      {"Q3", {{-20, -10}}, {0, 0}},
      {"Q4", {{20, -10}}, {1, 0}},
      {"Q1 and Q4", {{20, 10}, {25, -10}}, {1, 1}},
      {"Q2 and Q3", {{-20, 10}, {-25, -10}}, {0, 1}},
      {"Q3 and Q4", {{-20, -10}, {25, -15}}, {0, 0}},
      {"Q1 and Q3", {{20, 10}, {-25, -15}}, {0, 1}},
      {"Q1 and Q2", {{20, 10}, {-25, 15}}, {0, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<elec_edm_record *> batch;
    for (size_t i = 0; i < c.sites.size(); ++i) batch.push_back(site(i, c.sites[i][0], c.sites[i][1]));
    for (char start : {0, 1}) {
      edm_dim_side side{{start, static_cast<char>(!start)}};
      ASSERT_EQ(run(batch, &side), 1);
      EXPECT_EQ(side.flag[0], c.flag[0]);
      EXPECT_EQ(side.flag[1], c.flag[1]);
    }
  }
}

// A site whose EDM point object is missing stops the sheet, and the
// preferences are given back all the same.
TEST_F(TopOrdinates, MissingEdmPointStopsWithThePreferencesBack) {
  auto before = prefs();
  EXPECT_EQ(run({site(0, 20, 10, false)}), 0);
  EXPECT_EQ(prefs(), before);
  EXPECT_EQ(messages().back(), "find_edm_point err!");
}

// ---- check ordinates of the electrode's own views

struct CheckOrdinates : EdmDims {
  kxfix::Electrode elec;
  elec_edm_record rec{};
  tag_t front = NULL_TAG, side_view = NULL_TAG;
  void SetUp() override {
    EdmDims::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "center_line_width: 1\nedm_number_decimals: 2\ndraw_dim_arrow_type: 3\n"
                       "elec_check_decimals: 2\n");
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       sheettest::key_catalogue({"create_elec_chcek_top_or_01", "create_elec_chcek_front_or_01",
                                                 "create_elec_chcek_right_or_01"}));
    kxfix::ElectrodeSpec es;
    es.x = 0, es.y = 0, es.layer = 5;
    elec = kxfix::electrode(es);
    rec.elec_tag = elec.body;
    rec.elec_dir = 1;
    ASSERT_EQ(MY_obj_box(elec.body, rec.elec_box_min, rec.elec_box_max), 1);
    std::memcpy(rec.elec_body_min, rec.elec_box_min, sizeof rec.elec_box_min);
    std::memcpy(rec.elec_body_max, rec.elec_box_max, sizeof rec.elec_box_max);
    front = import("FRONT", 150, 100, 1.0);
    side_view = import("RIGHT", 250, 100, 1.0);
  }
  // The ordinates made since, as (value, text x, text y, dogleg angle).
  std::vector<std::array<double, 4>> ordinates_from(size_t first) {
    std::vector<std::array<double, 4>> out;
    auto dims = dimensions();
    for (size_t i = first; i < dims.size(); ++i) {
      double angle = 0, offset = 0, o[3] = {0, 0, 0};
      if (UF_DRF_ask_ord_dogleg(dims[i], &angle, &offset) != 0) continue;
      UF_DRF_ask_origin(dims[i], o);
      out.push_back({value(dims[i]), o[0], o[1], angle});
    }
    return out;
  }
};

// The box of the electrode measured from its EDM point on the three views:
// every value is the model distance from the point to the box's side.
TEST_F(CheckOrdinates, ValuesAreTheDistancesToTheBox) {
  const double *box_lo = rec.elec_box_min, *box_hi = rec.elec_box_max;
  const double e[3] = {(box_lo[0] + box_hi[0]) / 2 + 1, (box_lo[1] + box_hi[1]) / 2 - 2, box_lo[2] + 3};
  tag_t edm = point(e[0], e[1], e[2]);
  auto before = prefs();
  size_t n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_chcek_top_or(top, edm, &rec), 1);
  std::vector<double> got;
  for (const auto &o : ordinates_from(n)) got.push_back(std::round(o[0] * 1000) / 1000);
  std::sort(got.begin(), got.end());
  auto r3 = [](double v) { return std::round(v * 1000) / 1000; };
  // The body is the box here: each side twice (as body and as box), and
  // the two zeros.
  std::vector<double> with_body = {0, 0};
  for (double v : {e[0] - box_lo[0], box_hi[0] - e[0], e[1] - box_lo[1], box_hi[1] - e[1]})
    with_body.insert(with_body.end(), 2, r3(v));
  std::sort(with_body.begin(), with_body.end());
  EXPECT_EQ(got, with_body);
  EXPECT_EQ(prefs(), before);

  n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_chcek_front_or(front, edm, &rec), 1);
  got.clear();
  for (const auto &o : ordinates_from(n)) got.push_back(r3(o[0]));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<double>{0, r3(e[2] - box_lo[2]), r3(box_hi[2] - e[2])}));
  // The bottom lies 3 below the point: its text 4 below the point, with a
  // dogleg of 60 degrees.
  double pe[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, e, pe), 0);
  bool bottom_moved = false;
  for (const auto &o : ordinates_from(n))
    if (std::fabs(o[0] - 3) < 1e-6) bottom_moved = std::fabs(o[2] - (pe[1] - 4)) < 1e-6 && o[3] == 60;
  EXPECT_TRUE(bottom_moved);
  EXPECT_EQ(prefs(), before);

  n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_chcek_right_or(side_view, edm, &rec), 1);
  got.clear();
  for (const auto &o : ordinates_from(n)) got.push_back(r3(o[0]));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<double>{0, r3(e[1] - box_lo[1]), r3(box_hi[1] - e[1])}));
  EXPECT_EQ(prefs(), before);
}

// With the face-direction flag only the box is measured; with the point on
// the box's top in the front view only the bottom is; a null view stops.
TEST_F(CheckOrdinates, FlaggedBodyPointOnTheTopAndNoView) {
  const double *box_lo = rec.elec_box_min, *box_hi = rec.elec_box_max;
  rec.body_box_unset = 1;
  tag_t edm = point((box_lo[0] + box_hi[0]) / 2, (box_lo[1] + box_hi[1]) / 2, box_hi[2]);
  size_t n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_chcek_top_or(top, edm, &rec), 1);
  EXPECT_EQ(ordinates_from(n).size(), 6u) << "two zeros and the four sides of the box";
  n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_chcek_front_or(front, edm, &rec), 1);
  auto front_ords = ordinates_from(n);
  ASSERT_EQ(front_ords.size(), 2u) << "the zero and the bottom";
  EXPECT_NEAR(front_ords[1][0], box_hi[2] - box_lo[2], 1e-6);
  EXPECT_EQ(sheet_create_elec_chcek_right_or(NULL_TAG, edm, &rec), 0);
  EXPECT_EQ(messages().back(), "create_elec_chcek_right_or_01");
  EXPECT_EQ(sheet_create_elec_chcek_top_or(NULL_TAG, edm, &rec), 0);
  EXPECT_EQ(messages().back(), "t_view_tag is null, err!");
}

}  // namespace

namespace {

// ---- front-view heights of the electrode top and from the sheet origin

struct FrontHeights : FrontOrdinates {
  kxfix::Electrode elec;
  elec_edm_record rec{};
  void SetUp() override {
    FrontOrdinates::SetUp();
    kxtest::write_file(conf_file("config_edm_sheet.def"),
                       "center_line_width: 1\nedm_number_decimals: 2\ndraw_dim_arrow_type: 1\n"
                       "mr_front_view_ori_dim_y_0: 1\nmr_front_view_ori_dim_y_edm: 1\nmr_front_view_ori_dim_y_min: 1\n"
                       "mr_front_view_ori_dim_y_max: 1\nrequire_edm_ord_same_disp_edm: 0\n"
                       "elec_ori_csys_edm_xyz: 1\nmr_front_view_ori_elec_top_face: 1\n"
                       "require_elec_ori_csys_edm_z: 0\nelec_ori_csys_edm_same_quad_is_one: 1\n"
                       "require_dim_mr_out_remove_tail_zero: 1\nclamp_bottom_height: 30\n"
                       "elec_top_add_height_char_size: 3\n");
    kxtest::write_file(conf_file("lang/burn_sheet_composer.txt"),
                       sheettest::key_catalogue({"elec_site_view_distinguish_quadran_01",
                                                 "elec_site_view_distinguish_quadran_02", "get_note_top_diam_ele_01"}));
    sheet_context *run = sheet_ctx();
    run->math = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
    kxfix::ElectrodeSpec es;
    es.x = 20, es.y = 0, es.layer = 5;
    elec = kxfix::electrode(es);
    rec.elec_tag = elec.body;
    rec.elec_dir = 1;
    rec.layer_info[0] = 5;
    ASSERT_EQ(MY_obj_box(elec.body, rec.elec_box_min, rec.elec_box_max), 1);
  }
  std::vector<tag_t> dims_from(size_t first) {
    std::vector<tag_t> out;
    size_t i = 0;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, o), ++i)
      if (i >= first) out.push_back(o);
    return out;
  }
  size_t dim_count() { return dims_from(0).size(); }
};

// The electrode top's height from the origin beside the view, on the
// high point's side, with the clamp note beside it; the side flag says
// which side it took; the preferences as they were.
TEST_F(FrontHeights, ElectrodeTopHeightBesideTheView) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  std::vector<int> before(mpi, mpi + UF_DRF_NUM_INT_PREFS);
  edm_dim_side side{{0, 0}};
  size_t n = dim_count();
  ASSERT_EQ(sheet_create_mr_front_height_dim(front, lo, hi, &rec, &side, 101), 1);
  auto dims = dims_from(n);
  ASSERT_EQ(dims.size(), 1u);
  double v = 0;
  ASSERT_EQ(UF_DRF_ask_dim_value(dims[0], &v, nullptr), 0);
  EXPECT_NEAR(v, rec.elec_box_max[2], 1e-6) << "from the origin's line to the electrode's top";
  EXPECT_EQ(side.flag[0], 1) << "the electrode stands right of the view's middle";
  double at[3], right[2];
  ASSERT_EQ(UF_DRF_ask_origin(dims[0], at), 0);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, hi, right), 0);
  EXPECT_NEAR(at[0], right[0] + 4, 1e-6);
  bool note_found = false;
  char expected[64];
  std::snprintf(expected, sizeof expected, "%g+30=%g", rec.elec_box_max[2], rec.elec_box_max[2] + 30);
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
    int lines = 0;
    char **text = nullptr;
    if (UF_DRF_ask_note_text(o, &lines, &text) != 0) continue;
    if (lines > 0 && std::string(text[0]) == expected) note_found = true;
    UF_free_string_array(lines, text);
  }
  EXPECT_TRUE(note_found) << expected;
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  EXPECT_EQ(std::vector<int>(mpi, mpi + UF_DRF_NUM_INT_PREFS), before);
}

// Heights from the origin: every EDM point, the insert's bottom and top and
// the electrode's top, their values the model heights; the insert rows on
// the side the quadrants give, and the side flag set from them.
TEST_F(FrontHeights, HeightsFromTheOriginByQuadrant) {
  mr_box_edges edges;
  const math_csys_record absolute = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  ASSERT_EQ(sheet_ask_mr_box_edges_front(&insert, 1, lo, hi, &edges, &absolute), 1);
  struct Case {
    const char *what;
    std::vector<double> edm_z;   // EDM points at x 20 (right of the origin)
    char flag0;
  } cases[] = {
      {"one electrode above the origin (Q1)", {10}, 1},
      {"electrodes above and below it (Q1 and Q4)", {10, -2}, 1},
  };
  std::vector<elec_edm_record> recs(2, rec);
  for (const Case &c : cases) {
    std::vector<elec_edm_record *> batch;
    for (size_t i = 0; i < c.edm_z.size(); ++i) {
      recs[i].elec_point[0] = 20, recs[i].elec_point[1] = 0, recs[i].elec_point[2] = c.edm_z[i];
      ASSERT_EQ(UF_OBJ_set_layer(point(20, 0, c.edm_z[i]), 5), 0);
      batch.push_back(&recs[i]);
    }
    batch.push_back(nullptr);
    edm_dim_side side{{0, 0}};
    mr_compute_rate_points none{};
    size_t n = dim_count();
    ASSERT_EQ(sheet_create_mr_front_ord_csys(front, lo, hi, &edges, &none, lo, hi, &side, static_cast<int>(c.edm_z.size()),
                                       batch.data(), 101),
              1)
        << c.what;
    std::vector<double> values;
    for (tag_t d : dims_from(n)) {
      double v = 0;
      UF_DRF_ask_dim_value(d, &v, nullptr);
      values.push_back(std::round(v * 1000) / 1000);
    }
    std::sort(values.begin(), values.end());
    std::vector<double> want = {0, 0, 3, 37, std::round(rec.elec_box_min[2] * 1000) / 1000};
    for (double z : c.edm_z) want.push_back(std::fabs(z));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(values, want) << c.what;
    EXPECT_EQ(side.flag[0], c.flag0) << c.what;
  }
}

// The body offsets of a box with no outline edges: construction points at
// the sides; a value too long for the gap puts its text beyond the body
// side (w / 2 + 4), the shift flag moves the vertical one 6 further out.
TEST_F(EdmDims, BodyOffsetTextsOutsideWhenTheyDoNotFit) {
  elec_edm_record e{};
  e.elec_dir = 1;
  const double box_min[3] = {-10, -10, 0}, box_max[3] = {10, 10, 20};
  const double body_min[3] = {-10, -10, 0}, body_max[3] = {9.6, 8, 20};
  std::memcpy(e.elec_body_min, body_min, sizeof body_min);
  std::memcpy(e.elec_body_max, body_max, sizeof body_max);
  mr_box_edges none{};
  auto before = prefs();
  size_t n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_body_offset_dim(drawing, top, 1, 3, box_min, box_max, e, &none, &none, 1), 1);
  auto dims = dimensions();
  ASSERT_EQ(dims.size(), n + 2);
  double ref[2];
  ASSERT_EQ(UF_DRAW_ask_drawing_ref_pt(drawing, top, ref), 0);
  EXPECT_NEAR(value(dims[n]), 0.4, 1e-9);
  EXPECT_NEAR(at(dims[n])[0], ref[0] + 10 - 0.4 - 7.5 / 2 - 4, 1e-9) << "x beside the body side";
  EXPECT_NEAR(at(dims[n])[1], ref[1] - 10 - 3, 1e-9);
  EXPECT_NEAR(value(dims[n + 1]), 2, 1e-9);
  EXPECT_NEAR(at(dims[n + 1])[0], ref[0] + 10 + 3 + 6, 1e-9) << "shifted";
  EXPECT_NEAR(at(dims[n + 1])[1], ref[1] - 10 + 2 + 2.5 / 2 + 4, 1e-9);
  EXPECT_EQ(prefs(), before);
}

// An electrode's box away from the model view's centre, as on a sheet whose
// view is moved so that its box stands at its place: the texts stand about
// the box where the view draws it (its corners mapped here), not about the
// view's reference point, at the same places as for a box about the centre.
TEST_F(EdmDims, BodyOffsetTextsStandAboutTheBoxWhereTheViewDrawsIt) {
  elec_edm_record e{};
  e.elec_dir = 1;
  const double box_min[3] = {20, 15, 0}, box_max[3] = {40, 35, 20};
  const double body_min[3] = {20, 15, 0}, body_max[3] = {39.6, 33, 20};
  std::memcpy(e.elec_body_min, body_min, sizeof body_min);
  std::memcpy(e.elec_body_max, body_max, sizeof body_max);
  mr_box_edges none{};
  size_t n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_body_offset_dim(drawing, top, 1, 3, box_min, box_max, e, &none, &none, 0), 1);
  auto dims = dimensions();
  ASSERT_EQ(dims.size(), n + 2);
  const double low_corner[3] = {20, 15, 0}, high_corner[3] = {40, 35, 0};
  const auto a = drawn(low_corner), b = drawn(high_corner);
  double ref[2];
  ASSERT_EQ(UF_DRAW_ask_drawing_ref_pt(drawing, top, ref), 0);
  ASSERT_GT(std::fabs(ref[0] - (a[0] + b[0]) / 2), 20) << "the box stands away from the reference point";
  EXPECT_NEAR(value(dims[n]), 0.4, 1e-9);
  EXPECT_NEAR(at(dims[n])[0], b[0] - 0.4 - 7.5 / 2 - 4, 1e-9) << "beside the body side";
  EXPECT_NEAR(at(dims[n])[1], a[1] - 3, 1e-9) << "below the box";
  EXPECT_NEAR(value(dims[n + 1]), 2, 1e-9);
  EXPECT_NEAR(at(dims[n + 1])[0], b[0] + 3, 1e-9) << "right of the box";
  EXPECT_NEAR(at(dims[n + 1])[1], a[1] + 2 + 2.5 / 2 + 4, 1e-9);
}

// In the sheet frame the low X and low Y sides are measured, whatever the
// burn direction.
TEST_F(EdmDims, BodyOffsetsInTheSheetFrameMeasureTheLowSides) {
  sheet_ctx()->math = {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  elec_edm_record e{};
  const double box_min[3] = {-10, -10, 0}, box_max[3] = {10, 10, 20};
  const double body_min[3] = {-9, -8, 0}, body_max[3] = {10, 10, 20};
  std::memcpy(e.elec_body_min, body_min, sizeof body_min);
  std::memcpy(e.elec_body_max, body_max, sizeof body_max);
  mr_box_edges none{};
  size_t n = dimensions().size();
  ASSERT_EQ(sheet_create_elec_body_offset_dim_csys(drawing, top, -3, 2, box_min, box_max, e, &none, &none, 0), 1);
  auto dims = dimensions();
  ASSERT_EQ(dims.size(), n + 2);
  double ref[2];
  ASSERT_EQ(UF_DRAW_ask_drawing_ref_pt(drawing, top, ref), 0);
  EXPECT_NEAR(value(dims[n]), 1, 1e-9);
  EXPECT_NEAR(at(dims[n])[0], ref[0] + 10 - 1 - 2.5 / 2 - 4, 1e-9);
  EXPECT_NEAR(value(dims[n + 1]), 2, 1e-9);
  EXPECT_NEAR(at(dims[n + 1])[0], ref[0] + 10 + 3, 1e-9);
  EXPECT_NEAR(at(dims[n + 1])[1], ref[1] - 10 + 2 + 2.5 / 2 + 4, 1e-9);
}

// The shipped frame of the insert views lies on the sheet, clear of the
// template's title block and bar codes, the EDM list and the iso frame.
TEST_F(SheetViews, InsertViewFrameLiesInTheFreeArea) {
  kxtest::write_file(conf_file("config_edm_sheet.def"),
                     kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet.def"));
  auto key = [](const char *k) {
    double v = 0;
    EXPECT_EQ(read_config_value(k, &v, SHEET_CONFIG_EDM_SHEET), 1) << k;
    return v;
  };
  const double bx = key("mr_top_and_front_view_bound_x:"), by = key("mr_top_and_front_view_bound_y:");
  const double px = key("mr_top_and_front_view_point_x:"), py = key("mr_top_and_front_view_point_y:");
  const double ix = key("mr_iso_view_point_x:"), iy = key("mr_iso_view_point_y:");
  const double ibx = key("mr_iso_view_bound_x:"), iby = key("mr_iso_view_bound_y:");
  struct Rect {
    const char *what;
    double x0, y0, x1, y1;
  };
  const Rect frame = {"frame", px - bx / 2, py - by, px + bx / 2, py};
  EXPECT_GE(frame.x0, 10);
  EXPECT_LE(frame.x1, 287);
  EXPECT_GE(frame.y0, 10);
  EXPECT_LE(frame.y1, 200);
  // The template (297 x 210, border 10): title block 180 x 40 in the lower
  // right corner with its bar codes up to 28 above it; the EDM list from
  // the left border to x 105 below y 50.
  const Rect taken[] = {
      {"title block", 107, 10, 287, 50},
      {"bar codes", 107, 50, 287, 78},
      {"EDM list", 12, 10, 105, 50},
      {"iso view", ix - ibx / 2, iy - iby / 2, ix + ibx / 2, iy + iby / 2},
  };
  for (const Rect &r : taken)
    EXPECT_TRUE(frame.x1 <= r.x0 || r.x1 <= frame.x0 || frame.y1 <= r.y0 || r.y1 <= frame.y0) << r.what;
}

}  // namespace
