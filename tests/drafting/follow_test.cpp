// Member views and dimensions that follow the model: a view fitted to what
// it shows, and dimensions measured again when their objects move, when their
// view changes, and marked detached when their object goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/describe.hpp"
#include "drafting/drafting.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

struct Follow : ::testing::Test {
  tag_t drawing = NULL_TAG;
  void SetUp() override {
    kxtest::fresh_session("follow.prt");
    make_drawing();
  }
  void make_drawing() {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {297, 420};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &info, &drawing), 0);
  }
  tag_t import(const char* name, double x, double y, double scale) {
    tag_t mv = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &mv), 0);
    UF_DRAW_view_info_t info;
    UF_DRAW_initialize_view_info(&info);
    info.view_scale = scale;
    double ref[2] = {x, y};
    tag_t v = NULL_TAG;
    EXPECT_EQ(UF_DRAW_import_view(drawing, mv, ref, &info, &v), 0);
    return v;
  }
  static std::array<double, 4> bounds(tag_t view) {
    std::array<double, 4> b{};
    EXPECT_EQ(UF_DRAW_ask_view_bounds(view, b.data()), 0);
    return b;
  }
  static std::array<double, 2> sheet_of(tag_t view, double x, double y, double z) {
    double p[3] = {x, y, z}, s[2] = {0, 0};
    EXPECT_EQ(UF_VIEW_map_model_to_drawing(view, p, s), 0);
    return {s[0], s[1]};
  }
};

tag_t point(double x, double y, double z) {
  double c[3] = {x, y, z};
  tag_t p = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_point(c, &p), 0);
  return p;
}

void move(tag_t object, double dx, double dy, double dz) {
  double by[3] = {dx, dy, dz}, m[12];
  uf5943(by, m);
  int n = 1, mode = 1, layer = 0, trace = 2, status = -1;
  tag_t group = NULL_TAG;
  uf5947(m, &object, &n, &mode, &layer, &trace, nullptr, &group, &status);
  ASSERT_EQ(status, 0);
}

UF_DRF_object_t record(tag_t object, tag_t view) {
  UF_DRF_object_t r;
  UF_DRF_init_object_structure(&r);
  r.object_tag = object;
  r.object_view_tag = view;
  return r;
}

// Fitting a view with manual bounds scales the picture of a 50 x 20 block
// into them and centres it; automatic bounds keep scale and place.
TEST_F(Follow, AFittedViewFillsItsBoundsInTheTighterDirection) {
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  kxfix::block(10, 20, 5, 50, 20, 25);   // 50 x 20 seen from the top
  struct Case {
    const char* name;
    double rect[4];   // manual bounds; all zero: automatic
    double fraction;
    double scale;     // expected after the fit
  } cases[] = {
      {"square bounds: the width limits", {100, 100, 200, 200}, 1.0, 2.0},
      {"square bounds at half", {100, 100, 200, 200}, 0.5, 1.0},
      {"flat bounds: the height limits", {50, 150, 350, 170}, 1.0, 1.0},
      {"flat bounds at 0.8", {50, 150, 350, 170}, 0.8, 0.8},
      {"automatic bounds", {0, 0, 0, 0}, 0.5, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_t v = import("TOP", 120, 80, 0.7);
    const bool manual = c.rect[2] > c.rect[0];
    if (manual) {
      ASSERT_EQ(UF_DRAW_define_view_manual_rect(v, const_cast<double*>(c.rect)), 0);
    }
    const auto before = bounds(v);
    ASSERT_EQ(UF_VIEW_fit_view(v, c.fraction), 0);
    double scale = 0;
    ASSERT_EQ(UF_DRAW_ask_view_scale(v, &scale), 0);
    EXPECT_NEAR(scale, c.scale, 1e-9);
    const auto after = bounds(v);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << "bounds " << i;
    // The block's middle is in the middle of the bounds.
    auto mid = sheet_of(v, 35, 30, 17.5);
    EXPECT_NEAR(mid[0], (after[0] + after[2]) / 2, 1e-9);
    EXPECT_NEAR(mid[1], (after[1] + after[3]) / 2, 1e-9);
    auto corner = sheet_of(v, 60, 40, 30);
    EXPECT_NEAR(corner[0] - mid[0], 25 * c.scale, 1e-9);
    EXPECT_NEAR(corner[1] - mid[1], 10 * c.scale, 1e-9);
    ASSERT_EQ(UF_DRAW_delete_drawing(drawing), 0);
    make_drawing();
  }
}

TEST_F(Follow, FittingAViewThatShowsNothingLeavesIt) {
  tag_t v = import("TOP", 120, 80, 0.7);
  double rect[4] = {100, 100, 200, 200};
  ASSERT_EQ(UF_DRAW_define_view_manual_rect(v, rect), 0);
  ASSERT_EQ(UF_VIEW_fit_view(v, 1.0), 0);
  double scale = 0;
  ASSERT_EQ(UF_DRAW_ask_view_scale(v, &scale), 0);
  EXPECT_EQ(scale, 0.7);
  EXPECT_EQ(UF_VIEW_fit_view(v, 1.5), UF_err_bad_parameter_number_2);
}

// A horizontal dimension between two points and an ordinate from one to the
// other follow the points; the stored record catches up on a view update; a
// deleted point leaves the dimension detached, and undo brings it back.
TEST_F(Follow, DimensionsFollowTheirObjectsAndTellWhenOneIsGone) {
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  tag_t a = point(0, 0, 0), b = point(50, 10, 0);
  ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  tag_t v = import("TOP", 150, 150, 2.0);
  UF_DRF_object_t ra = record(a, v), rb = record(b, v);
  double at[3] = {200, 200, 0};
  tag_t horizontal = NULL_TAG, origin = NULL_TAG, margin = NULL_TAG, ordinate = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_horizontal_dim(&ra, &rb, nullptr, at, &horizontal), 0);
  ASSERT_EQ(UF_DRF_create_ordorigin(&ra, 1, 0, 1, nullptr, &origin), 0);
  ASSERT_EQ(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, nullptr, nullptr, nullptr, -10, &margin), 0);
  ASSERT_EQ(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &rb, 0, 0, nullptr, 0, nullptr, &ordinate), 0);

  struct Expect {
    tag_t dim;
    double value;
    const char* text;
  };
  auto check = [](std::initializer_list<Expect> list) {
    for (const Expect& e : list) {
      double value = -1;
      char text[UF_DRF_MAX_TEXT_BUFSIZE] = "";
      ASSERT_EQ(UF_DRF_ask_dim_value(e.dim, &value, text), 0);
      EXPECT_NEAR(value, e.value, 1e-9);
      EXPECT_STREQ(text, e.text);
    }
  };
  check({{horizontal, 50, "50.00"}, {ordinate, 10, "10.00"}});

  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "moved", &mark), 0);
  move(b, 12.5, 5, 7);   // the height does not show from the top
  check({{horizontal, 62.5, "62.50"}, {ordinate, 15, "15.00"}});
  std::string d = kx::dump_part(kx::session().require_work_part());
  EXPECT_NE(d.find("horizontal dimension value=62.5 text=\"62.50\""), std::string::npos) << d;

  // A view update stores the new measure; so does a change of the view.
  ASSERT_EQ(UF_DRAW_update_one_view(drawing, v), 0);
  EXPECT_EQ(kx::annotation_of(horizontal).value, 62.5);
  double ref[2] = {100, 100};
  ASSERT_EQ(UF_DRAW_set_drawing_ref_pt(drawing, v, ref), 0);
  auto s = sheet_of(v, 62.5, 15, 7);
  EXPECT_NEAR(kx::annotation_of(ordinate).obj1.sheet[1], s[1], 1e-9) << "the measured point moved with the view";

  ASSERT_EQ(UF_OBJ_delete_object(b), 0);
  double value = -1;
  EXPECT_EQ(UF_DRF_ask_dim_value(horizontal, &value, nullptr), UF_err_dimension_detached);
  d = kx::dump_part(kx::session().require_work_part());
  EXPECT_NE(d.find("horizontal dimension value=62.5 text=\"62.50\" origin=(200, 200, 0) view TOP@1 detached"),
            std::string::npos)
      << d;
  ASSERT_EQ(UF_DRAW_update_one_view(drawing, v), 0);
  EXPECT_TRUE(kx::annotation_of(ordinate).detached);
  EXPECT_EQ(kx::annotation_of(ordinate).text, "15.00") << "the last text stays";

  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  check({{horizontal, 50, "50.00"}, {ordinate, 10, "10.00"}});
}

// A dimension on a block's vertical edge follows the block when it moves;
// a point blanked after it was dimensioned is still measured.
TEST_F(Follow, ADimensionOnABlockEdgeFollowsTheMovedBlock) {
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  tag_t block = kxfix::block(0, 0, 0, 40, 30, 20);
  tag_t edge = NULL_TAG;
  for (tag_t e : kxfix::edges_of(block)) {
    double p1[3], p2[3];
    int n = 0;
    if (UF_MODL_ask_edge_verts(e, p1, p2, &n) == 0 && n == 2 && p1[0] == 40 && p2[0] == 40 && p1[1] == 30 &&
        p2[1] == 30)
      edge = e;
  }
  ASSERT_NE(edge, NULL_TAG);
  tag_t mark = point(0, 0, 0);
  ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  tag_t v = import("FRONT", 150, 150, 1.0);
  UF_DRF_object_t first = record(edge, v), last = record(edge, v), base = record(mark, v);
  last.object_assoc_modifier = UF_DRF_last_end_point;
  double at[3] = {150, 200, 0};
  tag_t height = NULL_TAG, width = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_vertical_dim(&first, &last, nullptr, at, &height), 0);
  ASSERT_EQ(UF_DRF_create_horizontal_dim(&base, &first, nullptr, at, &width), 0);
  ASSERT_EQ(UF_OBJ_set_blank_status(mark, UF_OBJ_BLANKED), 0);
  move(block, 7, 0, 3);
  double value = 0;
  ASSERT_EQ(UF_DRF_ask_dim_value(height, &value, nullptr), 0);
  EXPECT_NEAR(value, 20, 1e-9);
  ASSERT_EQ(UF_DRF_ask_dim_value(width, &value, nullptr), 0);
  EXPECT_NEAR(value, 47, 1e-9);
}

}  // namespace
