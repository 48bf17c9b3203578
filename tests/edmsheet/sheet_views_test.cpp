// The builders of the insert views and their dimensions, and the dogleg
// bridge they finish ordinate dimensions with.
#include <array>
#include <string>

#include "geom_fixtures.hpp"
#include "sheet_fixture.hpp"
#include "sheet_library.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_view.h"

namespace {

struct SheetViews : sheettest::SheetTest {
  tag_t drawing = NULL_TAG;
  void make_drawing() {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {297, 420};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &info, &drawing), 0);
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

}  // namespace
