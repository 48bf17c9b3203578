// Dimensions measured through a member view, on a block and a cylinder,
// against arithmetic on the model coordinates; labels and ID symbols with
// their leaders; template notes imported onto a sheet as a group.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/describe.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

using P3 = std::array<double, 3>;

// Compares with an absolute tolerance of 1e-6 on each coordinate, so vertices that come back with
// rounding noise still match. a must point at three readable doubles.
bool same(const double* a, const P3& b) {
  return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6 && std::fabs(a[2] - b[2]) < 1e-6;
}

// The edge of a body from a to b (either way) and the modifier that names a.
std::pair<tag_t, int> edge_end(tag_t body, const P3& a, const P3& b) {
  for (tag_t e : kxfix::edges_of(body)) {
    double p1[3], p2[3];
    int n = 0;
    // Edges that do not end in two vertices are passed over together with failed calls: a closed
    // edge has no pair of ends that a and b could be matched with.
    if (UF_MODL_ask_edge_verts(e, p1, p2, &n) != 0 || n != 2) continue;
    // The modifier depends on the order in which the modeller stores the two vertices, which the
    // tests cannot foresee. Asked for (10, 20, 5) to (10, 20, 35), the answer is the first end if
    // p1 is the vertex at z = 5, and the last end if p1 is the one at z = 35.
    if (same(p1, a) && same(p2, b)) return {e, UF_DRF_first_end_point};
    if (same(p1, b) && same(p2, a)) return {e, UF_DRF_last_end_point};
  }
  // ADD_FAILURE is used because the ASSERT macros need a function returning void. The test goes on
  // with a null edge, so later checks may fail as well; this message is the one to read first.
  ADD_FAILURE() << "no edge";
  return {NULL_TAG, 0};
}

// The circular edge of a cylinder at height z.
tag_t circle_at(tag_t body, double z) {
  for (tag_t e : kxfix::edges_of(body)) {
    int type = 0;
    UF_MODL_ask_edge_type(e, &type);
    // Sorting out other edge types first means arc data is asked of circular edges alone.
    if (type != UF_MODL_CIRCULAR_EDGE) continue;
    UF_CURVE_arc_t arc;
    // Only the height of the centre is compared. That is enough for a cylinder standing along Z,
    // whose two circles differ in z; a body with several circles at one height would give
    // whichever comes first.
    if (UF_CURVE_ask_arc_data(e, &arc) == 0 && std::fabs(arc.arc_center[2] - z) < 1e-6) return e;
  }
  ADD_FAILURE() << "no circle at " << z;
  return NULL_TAG;
}

// A refused call is recorded by EXPECT and the tag is still returned, since a function with a
// result cannot use ASSERT.
tag_t point(double x, double y, double z) {
  double c[3] = {x, y, z};
  tag_t p = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_point(c, &p), 0);
  return p;
}

tag_t line(const P3& a, const P3& b) {
  UF_CURVE_line_t l{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
  tag_t t = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
  return t;
}

// Builds the record that ties one end of a dimension or leader to an object seen in a view. The
// defaults name an end point, which serves points and lines as they are; edges pass the modifier
// from edge_end, and circles pass UF_DRF_arc_center.
UF_DRF_object_t record(tag_t object, tag_t view, int modifier = UF_DRF_first_end_point,
                       int assoc = UF_DRF_end_point) {
  UF_DRF_object_t r;
  // The initialising call has to come before the assignments, because it fills the whole structure
  // and would wipe fields set earlier.
  EXPECT_EQ(UF_DRF_init_object_structure(&r), 0);
  r.object_tag = object;
  r.object_view_tag = view;
  r.object_assoc_type = assoc;
  r.object_assoc_modifier = modifier;
  return r;
}

// Answers the measured value and, when text is given, also the string the dimension shows. Both
// come from one call, so a test can compare the full value with its rounded text.
double value_of(tag_t dim, std::string* text = nullptr) {
  // No dimension in these tests measures -1, so a call that writes nothing cannot pass for a right
  // answer.
  double v = -1;
  char buf[UF_DRF_MAX_TEXT_BUFSIZE];
  EXPECT_EQ(UF_DRF_ask_dim_value(dim, &v, buf), 0);
  if (text) *text = buf;
  return v;
}

// Gives each test a new part with a block, a cylinder, a low point and a sheet holding a front and
// a top view. The tests take their expected values from the coordinates in SetUp, so changing a
// size here changes the numbers in most of them.
struct Sheet : ::testing::Test {
  tag_t block = NULL_TAG, cyl = NULL_TAG, drawing = NULL_TAG, front = NULL_TAG, top = NULL_TAG;
  tag_t low = NULL_TAG;   // a point below everything
  void SetUp() override {
    kxtest::fresh_session("dims.prt");
    // The block reaches from (10, 20, 5) to (70, 60, 35); its edges are later looked up by these
    // corners.
    block = kxfix::block(10, 20, 5, 60, 40, 30);
    // The axis stands at x = 100, y = 40 and the circles lie at z = 5 and z = 5 + 30 = 35, level
    // with the bottom and top of the block.
    cyl = kxfix::cylinder(100, 40, 5, 20, 30);
    // The uneven height shows up in the decimals of what is measured from here: the block's top is
    // 35 + 12.345 = 47.345 above the point.
    low = point(0, 0, -12.345);
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {297, 420};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    // A fatal failure in SetUp keeps the test body from running, so no test works with a null
    // drawing.
    ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &info, &drawing), 0);
    // The two views have different scales, and neither is 1, so a dimension that measured on the
    // sheet would give a wrong value: the block's width of 60 covers 120 in the front view and 30
    // in the top view.
    front = import("FRONT", 200, 100, 2.0);
    top = import("TOP", 200, 220, 0.5);
  }
  // Finds the model view by name and places it on the fixture's drawing member, whichever drawing
  // is current, with its reference point at (x, y) on the sheet. The tag it returns is that of the
  // new member view, which differs from the model view's tag.
  tag_t import(const char* name, double x, double y, double scale) {
    tag_t mv = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &mv), 0);
    UF_DRAW_view_info_t info;
    // The record is filled with its defaults first, and the scale is set afterwards so that it is
    // not overwritten.
    UF_DRAW_initialize_view_info(&info);
    info.view_scale = scale;
    double ref[2] = {x, y};
    tag_t v = NULL_TAG;
    EXPECT_EQ(UF_DRAW_import_view(drawing, mv, ref, &info, &v), 0);
    return v;
  }
};

// Horizontal and vertical dimensions between edge ends, circle centres and a
// point, in a view at scale 2: the values are model distances.
TEST_F(Sheet, LinearDimensionsMeasureTheModel) {
  // The vertical edge at x = 10, y = 20, with the modifier for its lower end at z = 5.
  auto [post, bottom_mod] = edge_end(block, {10, 20, 5}, {10, 20, 35});
  // The same edge also supplies its upper end: an edge has two ends, so the top is whichever
  // modifier the bottom did not get.
  int top_mod = bottom_mod == UF_DRF_first_end_point ? UF_DRF_last_end_point : UF_DRF_first_end_point;
  auto [far_post, far_mod] = edge_end(block, {70, 20, 5}, {70, 20, 35});
  tag_t cyl_top = circle_at(cyl, 35), cyl_bottom = circle_at(cyl, 5);
  // Expected values are differences of model coordinates along the measured axis. Horizontally
  // these are 70 - 10 = 60, 100 - 10 = 90 and 70 - 0 = 70; vertically 35 - 5 = 30 and 35 + 12.345
  // = 47.345. The ends may differ in the other direction too, as with the post and the cylinder
  // axis, and that offset must not enter the value.
  struct Case {
    const char* name;
    bool horizontal;
    UF_DRF_object_t a, b;
    double expected;
  } cases[] = {
      {"block width", true, record(post, front, bottom_mod), record(far_post, front, far_mod), 60},
      {"block height", false, record(post, front, bottom_mod), record(post, front, top_mod), 30},
      {"post to cylinder axis", true, record(post, front, top_mod),
       record(cyl_top, front, 1, UF_DRF_arc_center), 90},
      {"cylinder height by centres", false, record(cyl_bottom, front, 1, UF_DRF_arc_center),
       record(cyl_top, front, 1, UF_DRF_arc_center), 30},
      {"point to cylinder top", false, record(low, front), record(cyl_top, front, 1, UF_DRF_arc_center), 47.345},
      {"point to far post", true, record(low, front), record(far_post, front, far_mod), 70},
  };
  // One text position serves all cases, since it has no part in a linear value.
  double at[3] = {150, 60, 0};
  for (Case& c : cases) {
    tag_t dim = NULL_TAG;
    int rc = c.horizontal ? UF_DRF_create_horizontal_dim(&c.a, &c.b, nullptr, at, &dim)
                          : UF_DRF_create_vertical_dim(&c.a, &c.b, nullptr, at, &dim);
    // Stops at the first refused call, because the checks below would otherwise ask about a null
    // dimension.
    ASSERT_EQ(rc, 0) << c.name;
    EXPECT_NEAR(value_of(dim), c.expected, 1e-9) << c.name;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(dim, &type, &subtype);
    EXPECT_EQ(type, UF_dimension_type);
    // Both creating calls take the same arguments, so the subtype is checked to tell a horizontal
    // dimension from a vertical one.
    EXPECT_EQ(subtype, c.horizontal ? UF_dim_horizontal_subtype : UF_dim_vertical_subtype);
  }
}

// Two lines that meet form several angles, and the text position chooses among them. Both lines
// start at (0, 0, 50) and are dimensioned in the top view, where the plane z = 50 is seen square
// on.
TEST_F(Sheet, AnglesFaceTheTextPosition) {
  const double a = 30 * M_PI / 180;
  tag_t base = line({0, 0, 50}, {10, 0, 50});
  // The second ray has the same length of 10 and is turned 30 degrees from the base, which lies
  // along X.
  tag_t slope = line({0, 0, 50}, {10 * std::cos(a), 10 * std::sin(a), 50});
  // The text positions, taken in the model and mapped into the top view.
  auto sheet_of = [&](double x, double y) {
    // The API wants sheet coordinates, while the cases are easier to read in the model. Going
    // through the view keeps them right if its place or scale changes. The third coordinate of a
    // sheet position is 0.
    double m[3] = {x, y, 50}, s[2];
    EXPECT_EQ(UF_VIEW_map_model_to_drawing(top, m, s), 0);
    return std::array<double, 3>{s[0], s[1], 0};
  };
  // Seen from the vertex, (20, 5) lies at about 14 degrees, between the rays at 0 and 30. (-20,
  // -5) lies at about 194, in the opposite sector from 180 to 210, which is also 30 wide. (-20, 5)
  // lies at about 166, in the sector from 30 to 180, hence 150. The major angle is 360 - 30 = 330.
  struct Case {
    const char* name;
    int type;
    std::array<double, 3> at;
    double expected;
  } cases[] = {
      {"between the rays", UF_DRF_angle_minor, sheet_of(20, 5), 30},
      {"the other side of the slope", UF_DRF_angle_minor, sheet_of(-20, -5), 30},
      {"beside the base", UF_DRF_angle_minor, sheet_of(-20, 5), 150},
      {"major of between", UF_DRF_angle_major, sheet_of(20, 5), 330},
  };
  for (Case& c : cases) {
    UF_DRF_object_t r1 = record(base, top), r2 = record(slope, top);
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_angular_dim(c.type, &r1, &r2, nullptr, c.at.data(), &dim), 0) << c.name;
    EXPECT_NEAR(value_of(dim), c.expected, 1e-9) << c.name;
  }
  // The base moved by 5 in y: the two lines have no common point, so no angle can be formed and
  // the call must answer a geometry error.
  tag_t parallel = line({0, 5, 50}, {10, 5, 50});
  UF_DRF_object_t r1 = record(base, top), r2 = record(parallel, top);
  double at[3] = {1, 1, 0};
  // Starts at a value other than null, so the last check shows that the refused call itself
  // cleared the result.
  tag_t dim = 99;
  EXPECT_EQ(UF_DRF_create_angular_dim(1, &r1, &r2, nullptr, at, &dim), UF_err_geometry_invalid);
  EXPECT_EQ(dim, NULL_TAG);
}

// Ordinates from a point below the block: each a distance from the origin
// along its axis; texts written by the preferences in force.
TEST_F(Sheet, OrdinatesMeasureFromTheirOrigin) {
  // The origin is the low point seen in the front view, so y ordinates are heights above z =
  // -12.345 and x ordinates are distances from x = 0.
  UF_DRF_object_t at_origin = record(low, front);
  tag_t origin = NULL_TAG, vmargin = NULL_TAG, hmargin = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_ordorigin(&at_origin, 1, 1, 2, (char*)"", &origin), 0);
  double zero[3] = {0, 0, 0};
  // The offset of -6 is measured on the sheet from the origin: the vertical margin stands 6 to the
  // left of it and the horizontal margin 6 below, as the position checks in the loop confirm.
  ASSERT_EQ(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, nullptr, zero, zero, -6.0, &vmargin), 0);
  ASSERT_EQ(UF_DRF_create_ordmargin(UF_DRF_margin_horizontal, origin, nullptr, zero, zero, -6.0, &hmargin), 0);
  double low_sheet[2];
  const double low_model[3] = {0, 0, -12.345};
  // Sheet position of the origin point, from which the expected text positions are worked out.
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(front, low_model, low_sheet), 0);

  auto [post, bottom_mod] = edge_end(block, {10, 20, 5}, {10, 20, 35});
  int top_mod = bottom_mod == UF_DRF_first_end_point ? UF_DRF_last_end_point : UF_DRF_first_end_point;
  tag_t cyl_top = circle_at(cyl, 35);
  std::string a = "a", b = kxtest::gbk("单边");
  char* appended[] = {&b[0]};
  // The text record holds pointers into a and b, so both strings must live, and keep their length,
  // until the last dimension has been made.
  UF_DRF_text_t text{&a[0], 1, appended};

  // Each row pairs a measured value with the text its preferences must produce. With zeros
  // dropped, 100 at two decimals reads "100", not "100.00"; dropping leaves 17.345 as it is, since
  // it has no trailing zeros. All rows pass the same appended text, but it is expected after the
  // number in the last row alone, where show_appended is 2.
  struct Case {
    const char* name;
    tag_t margin;
    int type;
    UF_DRF_object_t obj;
    int decimals, suppress, show_appended;
    double expected;
    const char* shown;
  } cases[] = {
      {"block top", vmargin, UF_DRF_ordinate_y, record(post, front, top_mod), 2, 0, 1, 47.345, "47.35"},
      {"block bottom, zeros dropped", vmargin, UF_DRF_ordinate_y, record(post, front, bottom_mod), 3, 1, 1, 17.345,
       "17.345"},
      {"cylinder centre height", vmargin, UF_DRF_ordinate_y, record(cyl_top, front, 1, UF_DRF_arc_center), 1, 1, 1,
       47.345, "47.3"},
      {"cylinder axis x", hmargin, UF_DRF_ordinate_x, record(cyl_top, front, 1, UF_DRF_arc_center), 2, 1, 1, 100,
       "100"},
      {"with appended text", hmargin, UF_DRF_ordinate_x, record(post, front, top_mod), 2, 0, 2, 10,
       "10.00 \xb5\xa5\xb1\xdf"},
  };
  for (Case& c : cases) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    // The preferences are read, changed in three places and written back whole, so the others keep
    // their values. Each case sets all three, and nothing carries over from the case before.
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
    mpi[UF_DRF_MPI_DECIMALS] = c.decimals;
    mpi[UF_DRF_MPI_TRAILING_ZEROS] = c.suppress;
    mpi[UF_DRF_MPI_APPENDED_TEXT] = c.show_appended;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
    double text_at[3] = {0, 0, 0};
    tag_t dim = NULL_TAG;
    // The preferences must be in force before this call, as the dimension's text is expected to
    // follow them. The two zeros are the dogleg's angle and offset.
    ASSERT_EQ(UF_DRF_create_orddimension(c.margin, c.type, &c.obj, 0, 0, &text, 1, text_at, &dim), 0) << c.name;
    std::string shown;
    // The value is compared at full precision although the text is rounded: 47.345 must come back
    // whole even where "47.3" is shown.
    EXPECT_NEAR(value_of(dim, &shown), c.expected, 1e-9) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    // The text stands on the margin, level with the object when no position is given.
    double o[3];
    ASSERT_EQ(UF_DRF_ask_origin(dim, o), 0);
    // On the vertical margin x is fixed by the margin and y by the object. The front view has
    // scale 2, so a height of 47.345 puts the text 94.69 above the origin on the sheet.
    if (c.margin == vmargin) {
      EXPECT_NEAR(o[0], low_sheet[0] - 6, 1e-9) << c.name;
      EXPECT_NEAR(o[1], low_sheet[1] + 2 * c.expected, 1e-9) << c.name;
    } else {
      EXPECT_NEAR(o[1], low_sheet[1] - 6, 1e-9) << c.name;
    }
  }
  // A text position given along the axis is kept; the margin sets the other coordinate.
  double text_at[3] = {999, 123, 0};
  UF_DRF_object_t obj = record(post, front, top_mod);
  tag_t dim = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_orddimension(vmargin, UF_DRF_ordinate_y, &obj, 60, 3, &text, 1, text_at, &dim), 0);
  double o[3];
  ASSERT_EQ(UF_DRF_ask_origin(dim, o), 0);
  // The given x of 999 gives way to the margin's place, 6 to the left of the origin. The dogleg of
  // 60 degrees and offset 3 does not move the text off that line.
  EXPECT_NEAR(o[0], low_sheet[0] - 6, 1e-9);
  // Compared exactly, because a coordinate that is kept goes through no arithmetic.
  EXPECT_EQ(o[1], 123);
}

// A dogleg set after the dimension was made changes only the dogleg, goes
// with undo, and is refused for anything but an ordinate dimension.
TEST_F(Sheet, OrdinateDoglegCanBeSetAfterwards) {
  UF_DRF_object_t at_origin = record(low, front);
  tag_t origin = NULL_TAG, margin = NULL_TAG, dim = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_ordorigin(&at_origin, 1, 1, 2, nullptr, &origin), 0);
  // No object and no points are passed here: the origin and the offset are enough to place the
  // margin.
  ASSERT_EQ(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, nullptr, nullptr, nullptr, -6.0, &margin), 0);
  auto [post, bottom_mod] = edge_end(block, {10, 20, 5}, {10, 20, 35});
  UF_DRF_object_t obj = record(post, front, bottom_mod);
  // Made with a dogleg of 30 degrees and offset 1. These are the values that the undo must bring
  // back and that the refused calls must leave alone.
  ASSERT_EQ(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &obj, 30, 1, nullptr, 0, nullptr, &dim), 0);
  double before[3], value_before = value_of(dim);
  ASSERT_EQ(UF_DRF_ask_origin(dim, before), 0);

  // The mark is set after the dimension exists, so undoing to it takes back the dogleg change
  // while the dimension and its tag remain usable.
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "dogleg", &mark), 0);
  ASSERT_EQ(UF_DRF_set_ord_dogleg(dim, 45, 7.5), 0);
  double angle = 0, offset = 0, after[3];
  ASSERT_EQ(UF_DRF_ask_ord_dogleg(dim, &angle, &offset), 0);
  EXPECT_EQ(angle, 45);
  EXPECT_EQ(offset, 7.5);
  ASSERT_EQ(UF_DRF_ask_origin(dim, after), 0);
  // The vectors let all three coordinates be compared exactly in one check, since the text must
  // not move at all.
  EXPECT_EQ(std::vector<double>(after, after + 3), std::vector<double>(before, before + 3));
  EXPECT_NEAR(value_of(dim), value_before, 1e-12);

  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  ASSERT_EQ(UF_DRF_ask_ord_dogleg(dim, &angle, &offset), 0);
  EXPECT_EQ(angle, 30);
  EXPECT_EQ(offset, 1);

  // The codes name the argument at fault: the angle is the second and the offset the third. The
  // rows on the dimension itself pass offsets other than the 1 in force, so a refused value that
  // was stored after all would show in the last check.
  struct Case {
    const char* name;
    tag_t object;
    double angle, offset;
    int code;
  } cases[] = {
      {"the margin", margin, 0, 3, UF_err_wrong_object_type},
      {"the origin", origin, 0, 3, UF_err_wrong_object_type},
      {"no object", NULL_TAG, 0, 3, UF_err_invalid_tag},
      {"an angle not a number", dim, std::nan(""), 3, UF_err_bad_parameter_number_2},
      {"an endless offset", dim, 0, HUGE_VAL, UF_err_bad_parameter_number_3},
  };
  for (const Case& c : cases) EXPECT_EQ(UF_DRF_set_ord_dogleg(c.object, c.angle, c.offset), c.code) << c.name;
  ASSERT_EQ(UF_DRF_ask_ord_dogleg(dim, &angle, &offset), 0);
  EXPECT_EQ(offset, 1) << "a refused call changes nothing";
}

// Every refused dimension answers its code and leaves no tag.
TEST_F(Sheet, RefusedDimensionsAnswerClearCodes) {
  // This name finds the model's own TOP view. It is a different object from the fixture's member
  // view top, and a dimension cannot refer to it.
  tag_t model_top = NULL_TAG;
  ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &model_top), 0);
  tag_t hidden = point(5, 5, 5);
  char view_name[UF_OBJ_NAME_BUFSIZE];
  ASSERT_EQ(UF_OBJ_ask_name(front, view_name), 0);
  // Erases the point from the front view alone. The call takes the view's name and not its tag,
  // which is why the name is asked first.
  ASSERT_EQ(uc6400(view_name, hidden), 0);
  tag_t blanked = point(6, 6, 6);
  ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
  // The tag is kept after the deletion on purpose: an object that once existed must be told apart
  // from a null tag, and the two have different codes.
  tag_t deleted = point(7, 7, 7);
  ASSERT_EQ(UF_OBJ_delete_object(deleted), 0);
  std::string n = "n";
  char* lines[] = {&n[0]};
  double at[3] = {1, 1, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, 0, &note), 0);
  tag_t other_drawing_view = NULL_TAG;
  {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {100, 100};
    info.drawing_scale = 1;
    info.units = 1;
    info.projection_angle = 1;
    tag_t other = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_drawing("OTHER", &info, &other), 0);
    other_drawing_view = import("TOP", 50, 50, 1);
  }
  // Each refused pair has one fault, and the other record is the valid low point, so the code can
  // come from that fault alone. The bad record stands sometimes first and sometimes second, to
  // show that both are checked.
  struct Case {
    const char* name;
    UF_DRF_object_t a, b;
    int code;
  } cases[] = {
      {"erased from the view", record(low, front), record(hidden, front), UF_err_object_not_in_view},
      {"blanked", record(blanked, front), record(low, front), UF_err_object_not_in_view},
      {"no view", record(low, NULL_TAG), record(low, front), UF_err_not_a_member_view},
      {"a model view", record(low, model_top), record(low, front), UF_err_not_a_member_view},
      {"a body", record(block, front), record(low, front), UF_err_wrong_object_type},
      {"a note", record(low, front), record(note, front), UF_err_wrong_object_type},
      {"a deleted point", record(deleted, front), record(low, front), UF_err_object_deleted},
      {"no object", record(NULL_TAG, front), record(low, front), UF_err_invalid_tag},
      {"two views", record(low, front), record(low, other_drawing_view), UF_err_bad_parameter_number_2},
      {"a modifier of 3", record(kxfix::edges_of(block)[0], front, 3), record(low, front),
       UF_err_bad_parameter_number_1},
  };
  for (Case& c : cases) {
    // Set to a value other than null before each call, so that finding NULL_TAG afterwards proves
    // the refused call cleared it.
    tag_t dim = 99;
    EXPECT_EQ(UF_DRF_create_horizontal_dim(&c.a, &c.b, nullptr, at, &dim), c.code) << c.name;
    EXPECT_EQ(dim, NULL_TAG) << c.name;
  }
  UF_DRF_object_t o = record(low, front);
  tag_t origin = NULL_TAG, margin = NULL_TAG, dim = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_ordorigin(&o, 1, 1, 2, nullptr, &origin), 0);
  // A margin has to hang on an ordinate origin; the note is a living object of the wrong type.
  EXPECT_EQ(UF_DRF_create_ordmargin(1, note, nullptr, nullptr, nullptr, 0, &margin), UF_err_wrong_object_type);
  ASSERT_EQ(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, nullptr, nullptr, nullptr, 6, &margin), 0);
  EXPECT_EQ(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_x, &o, 0, 0, nullptr, 0, nullptr, &dim),
            UF_err_bad_parameter_number_2)
      << "a vertical margin carries y ordinates";
  // The origin is passed where the margin belongs. Both are ordinate objects, yet they cannot
  // stand in for each other.
  EXPECT_EQ(UF_DRF_create_orddimension(origin, UF_DRF_ordinate_y, &o, 0, 0, nullptr, 0, nullptr, &dim),
            UF_err_wrong_object_type);
  EXPECT_EQ(dim, NULL_TAG);
}

// The same position argument is read in different ways, depending on the kind of attachment and on
// whether the record names a view. The labels test where the leader ends, and the symbols test the
// shapes and the texts.
TEST_F(Sheet, LabelsAndSymbolsEndTheirLeadersWhereTheCallerMeant) {
  std::string t1 = "C0.5", t2 = "R2";
  char* lines[] = {&t1[0], &t2[0]};
  double origin[3] = {300, 250, 0};
  // The block's upper corner at (70, 60, 35). The top view maps it to the sheet, and the leader is
  // expected to end there.
  const double model[3] = {70, 60, 35};
  double expected[2], low_top[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, model, expected), 0);
  const double low_model[3] = {0, 0, -12.345};
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(top, low_model, low_top), 0);

  // With a view, a screen position is a model point and is mapped through that view. Without a
  // view it is taken as sheet coordinates, so (12, 34) stays (12, 34). Attached to an object, the
  // leader ends at the object's own point and the zeros in pos do not count.
  struct Case {
    const char* name;
    int attach;
    UF_DRF_object_t obj;
    double pos[3];
    double end_x, end_y;
  } cases[] = {
      {"a model point through the view", UF_DRF_leader_attach_screen, record(NULL_TAG, top), {70, 60, 35},
       expected[0], expected[1]},
      {"a sheet point", UF_DRF_leader_attach_screen, record(NULL_TAG, NULL_TAG), {12, 34, 0}, 12, 34},
      {"on an object, at its point", UF_DRF_leader_attach_object, record(low, top), {0, 0, 0},
       low_top[0], low_top[1]},
  };
  for (Case& c : cases) {
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(2, lines, origin, c.attach, &c.obj, c.pos, &label), 0) << c.name;
    // The call hands back a record that the test must free with UF_DRF_free_label_info. The checks
    // up to that point are EXPECTs, so a failed one does not skip the release.
    UF_DRF_label_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_label_info(label, &info), 0);
    EXPECT_EQ(info->num_lines, 2);
    EXPECT_STREQ(info->lines[1], "R2");
    EXPECT_NEAR(info->leader_end[0], c.end_x, 1e-9) << c.name;
    EXPECT_NEAR(info->leader_end[1], c.end_y, 1e-9) << c.name;
    UF_DRF_free_label_info(info);
  }

  // Pairs each symbol type with the words that the description of the object uses for it.
  struct Shape {
    int type;
    const char* dump;
  } shapes[] = {{UF_DRF_sym_circle, "circle"},          {UF_DRF_sym_divided_circle, "divided circle"},
                {UF_DRF_sym_square, "square"},          {UF_DRF_sym_divided_square, "divided square"},
                {UF_DRF_sym_hexagon, "hexagon"},        {UF_DRF_sym_divided_hexagon, "divided hexagon"},
                {UF_DRF_sym_triangle_up, "triangle up"}, {UF_DRF_sym_triangle_down, "triangle down"}};
  for (const Shape& s : shapes) {
    UF_DRF_object_t r = record(NULL_TAG, top);
    double pos[3] = {70, 60, 35};
    tag_t sym = NULL_TAG;
    // The type's number serves as both texts, so a mismatch in the output shows at once which
    // shape it belongs to. A named string is needed because the call takes writable characters.
    std::string num = std::to_string(s.type);
    ASSERT_EQ(UF_DRF_create_id_symbol(s.type, &num[0], &num[0], origin, UF_DRF_with_leader,
                                      UF_DRF_leader_attach_screen, &r, pos, &sym),
              0);
    std::string line = kx::describe(*kx::session().find(sym));
    EXPECT_NE(line.find(std::string("id symbol ") + s.dump + " \"" + num + "\" / \"" + num + "\""),
              std::string::npos)
        << line;
    // No size is passed to the creating call, so the 10 in the description comes from the
    // library's side.
    EXPECT_NE(line.find("size 10 leader to"), std::string::npos) << line;
  }
  tag_t sym = 5;
  UF_DRF_object_t r = record(NULL_TAG, top);
  double pos[3] = {0, 0, 0};
  // The codes follow the argument order: the symbol type comes first and the kind of leader
  // attachment sixth. Symbol type 9 and attachment 3 are values the call does not know.
  EXPECT_EQ(UF_DRF_create_id_symbol(9, nullptr, nullptr, origin, 1, 2, &r, pos, &sym), UF_err_bad_parameter_number_1);
  EXPECT_EQ(UF_DRF_create_id_symbol(1, nullptr, nullptr, origin, 1, 3, &r, pos, &sym), UF_err_bad_parameter_number_6);
  EXPECT_EQ(sym, NULL_TAG);
}

// A template's notes imported while a sheet is shown stand on that sheet,
// keep their texts, names and attributes, and come as one group.
TEST(TemplateImport, NotesLandOnTheSheetAsAGroup) {
  kxtest::TempDir dir;
  kxtest::fresh_session("template.prt");
  // The title goes in as GBK bytes, while the dump further down is searched for the same word as
  // written in this source.
  std::string title = kxtest::gbk("模号"), code = "*E1*";
  char* lines[] = {&title[0]};
  char* code_lines[] = {&code[0]};
  double at[3] = {20, 10, 0}, at2[3] = {60, 10, 0};
  tag_t note = NULL_TAG, bar = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, 0, &note), 0);
  ASSERT_EQ(UF_DRF_create_note(1, code_lines, at2, 0, &bar), 0);
  // The name is how this note is found again after the import, since the copies in the other part
  // have tags of their own.
  ASSERT_EQ(UF_OBJ_set_name(bar, "CODE_BAR_WORD"), 0);
  kxfix::mark(bar, kxfix::string_mark("ELEC_NAME_CODEBAR", "1"));
  // The frame: a model line of the template.
  UF_CURVE_line_t frame = {{10, 10, 0}, {287, 10, 0}};
  tag_t frame_line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&frame, &frame_line), 0);
  // The import reads from disk, so the template has to be saved before the next session replaces
  // it.
  ASSERT_EQ(UF_PART_save_as(dir.file("template.prt").c_str()), 0);

  kxtest::fresh_session("sheet.prt");
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {297, 420};
  info.drawing_scale = 1;
  info.units = 1;
  info.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  // Creating a drawing also makes it the one shown, and that is the condition for the imported
  // objects to land on the sheet.
  ASSERT_EQ(UF_DRAW_create_drawing("E001", &info, &drawing), 0);
  UF_import_part_modes_t modes{};
  modes.group_mode = 1;
  // The six numbers are the X and Y directions of the target axes, here unturned. With the origin
  // at zero and a scale of 1 the notes keep their coordinates, so (20, 10, 0) is expected again in
  // the dump.
  double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  ASSERT_EQ(UF_PART_import(dir.file("template.prt").c_str(), &modes, csys, origin, 1.0, &group), 0);
  ASSERT_NE(group, NULL_TAG);
  tag_t* members = nullptr;
  int count = 0;
  ASSERT_EQ(UF_GROUP_ask_group_data(group, &members, &count), 0);
  // Two notes and one frame line.
  ASSERT_EQ(count, 3);
  tag_t got_bar = NULL_TAG;
  for (int i = 0; i < count; ++i) {
    // Starts empty, so a member without a name compares as an empty string and not as leftover
    // characters.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(members[i], name);
    if (std::string(name) == "CODE_BAR_WORD") got_bar = members[i];
  }
  ASSERT_NE(got_bar, NULL_TAG);
  int type_found = 0;
  EXPECT_EQ(UF_ATTR_find_attribute(got_bar, UF_ATTR_string, "ELEC_NAME_CODEBAR", &type_found), 0);
  EXPECT_EQ(type_found, UF_ATTR_string);
  // Changes the text of the imported bar code note, to show that the copy can be edited like a
  // note made in this part.
  ASSERT_EQ(uc5566(got_bar, 1, 1, "*E2*"), 0);
  std::string dump = kx::dump_part(kx::session().require_work_part());
  EXPECT_NE(dump.find("note \"模号\" origin=(20, 10, 0) horizontal size 3.5 align 1 on E001"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("note \"*E2*\""), std::string::npos) << dump;
  // Its frame line stands on the sheet too, and only there.
  int lines_on_sheet = 0;
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype), 0);
    if (type != UF_line_type) continue;
    // Counted so that the check on the description cannot pass merely because no line was found
    // among the members.
    ++lines_on_sheet;
    EXPECT_NE(kx::describe(*kx::session().find(members[i])).find("on sheet E001"), std::string::npos);
  }
  EXPECT_EQ(lines_on_sheet, 1);
  UF_free(members);

  // Ungrouping deletes the group object alone, and its members live on as separate objects.
  ASSERT_EQ(UF_GROUP_ungroup_all(group), 0);
  EXPECT_EQ(UF_OBJ_ask_status(group), UF_OBJ_DELETED);
  EXPECT_NE(UF_OBJ_ask_status(got_bar), UF_OBJ_DELETED) << "members stay";
}

}  // namespace
