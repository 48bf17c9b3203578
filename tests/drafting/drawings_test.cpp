// Drawings and member views: the model-to-sheet map and its inverse, views
// projected from others, the life of a drawing, and the codes of refused calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/bytes.hpp"
#include "core/describe.hpp"
#include "drafting/drafting.hpp"
#include "geom_fixtures.hpp"
#include "kx_sheet_out.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"
#include "uf_view.h"

namespace {

using V3 = std::array<double, 3>;

double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Makes a sheet of a custom size, 420 wide and 297 high unless told otherwise, and returns its
// tag. The new drawing becomes the current one and the display switches to it, which later decides
// whether curves land on a sheet or in the model.
tag_t make_drawing(const char* name, double width = 420, double height = 297) {
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = height;
  info.size.custom_size.width = width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t d = NULL_TAG;
  EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0);
  return d;
}

// Looks up a view of the model by name. These views are the sources for import and are distinct
// from the member views standing on a sheet.
tag_t model_view(const char* name) {
  tag_t v = NULL_TAG;
  EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &v), 0) << name;
  return v;
}

// Places a model view on the given drawing with its reference point at (x, y) and returns the new
// member view. Unless a view's bounds are set by hand, they and its centre come from what the
// model shows at that moment, so tests build their geometry first.
tag_t import(tag_t drawing, const char* view_name, double x, double y, double scale) {
  UF_DRAW_view_info_t info;
  EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
  info.view_scale = scale;
  double ref[2] = {x, y};
  tag_t v = NULL_TAG;
  EXPECT_EQ(UF_DRAW_import_view(drawing, model_view(view_name), ref, &info, &v), 0) << view_name;
  return v;
}

struct Orientation {
  const char* view;
  V3 x, y;   // the sheet's right and up in model axes, written out by hand
};

// The expected axes are literals and not values asked from the library, so a wrong matrix in the
// library cannot agree with itself.
const Orientation kStandard[] = {
    {"TOP", {1, 0, 0}, {0, 1, 0}},    {"FRONT", {1, 0, 0}, {0, 0, 1}},  {"RIGHT", {0, 1, 0}, {0, 0, 1}},
    {"BACK", {-1, 0, 0}, {0, 0, 1}},  {"BOTTOM", {1, 0, 0}, {0, -1, 0}}, {"LEFT", {0, -1, 0}, {0, 0, 1}},
};

// The model origin, the far corner and the centre of a 100 x 80 x 40 block, and two points off the
// block: the map is not limited to what the picture shows.
const V3 kSamples[] = {{0, 0, 0}, {100, 80, 40}, {12.5, -7, 33}, {50, 40, 20}, {-250, 0.001, 1e3}};

struct DrawingTest : ::testing::Test {
  void SetUp() override { kxtest::fresh_session("sheet.prt"); }
};

// Every standard orientation at three scales: sheet = ref + s * (X.(p - c), Y.(p - c))
// with c the centre of the block the view shows; the inverse gives back the
// point moved onto the view's plane through c.
TEST_F(DrawingTest, MapsStandardViewsExactlyBothWays) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  const V3 centre{50, 40, 20};
  tag_t drawing = make_drawing("SHEET1");
  for (const Orientation& o : kStandard)
    for (double s : {0.5, 1.0, 2.5}) {
      SCOPED_TRACE(std::string(o.view) + " scale " + std::to_string(s));
      // Each round adds another view to the same sheet, all at one reference point; the views do
      // not influence each other's maps.
      tag_t view = import(drawing, o.view, 210, 148.5, s);
      // The viewing direction is the cross product of right and up. For FRONT, (1, 0, 0) x (0, 0,
      // 1) gives (0, -1, 0).
      V3 z{o.x[1] * o.y[2] - o.x[2] * o.y[1], o.x[2] * o.y[0] - o.x[0] * o.y[2], o.x[0] * o.y[1] - o.x[1] * o.y[0]};
      for (const V3& p : kSamples) {
        V3 d{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        double sheet[2];
        ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, p.data(), sheet), 0);
        // With TOP at scale 2.5 the corner (100, 80, 40) is (50, 40, 20) from the centre, so it
        // maps to 210 + 125 = 335 and 148.5 + 100 = 248.5.
        EXPECT_NEAR(sheet[0], 210 + s * dot(o.x, d), 1e-9);
        EXPECT_NEAR(sheet[1], 148.5 + s * dot(o.y, d), 1e-9);
        double back[3];
        ASSERT_EQ(UF_VIEW_map_drawing_to_model(view, sheet, back), 0);
        // The sheet has no depth, so the way back can only give a point on the plane through the
        // centre. In TOP the corner (100, 80, 40) has depth 20 and returns as (100, 80, 20).
        double depth = dot(z, d);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i] - depth * z[i], 1e-9);
      }
    }
}

// A view turned by hand: 30 degrees about Z, then tilted 40 degrees.
TEST_F(DrawingTest, MapsATiltedViewAtSeveralScales) {
  // The block is centred on the model origin, so the centre drops out of the map and the checks
  // can use p directly.
  kxfix::block(-10, -10, -10, 20, 20, 20);
  const double a = 30 * M_PI / 180, b = 40 * M_PI / 180;
  // The three axes are unit vectors at right angles to each other, and z is x cross y, as a view
  // matrix requires. They are written out in sines and cosines of the two turns.
  const V3 x{std::cos(a), std::sin(a), 0};
  const V3 y{-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)};
  const V3 z{std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b), std::cos(b)};
  // The matrix is stored by rows: right, up, then towards the viewer.
  double m[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
  // The view is first made under its own name from TOP and then turned, so TOP keeps its standard
  // orientation.
  ASSERT_EQ(uc6450("TOP", "TILT", 0, 0), 0);
  ASSERT_EQ(uc6434("TILT", UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, m), 0);
  tag_t drawing = make_drawing("SHEET1");
  for (double s : {0.2, 1.0, 4.0}) {
    SCOPED_TRACE(s);
    tag_t view = import(drawing, "TILT", 100, 50, s);
    double rot[9];
    ASSERT_EQ(UF_VIEW_ask_rotation(view, rot), 0) << "a member view answers its orientation too";
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rot[i], m[i], 1e-12);
    for (const V3& p : kSamples) {
      double sheet[2], back[3];
      ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, p.data(), sheet), 0);
      EXPECT_NEAR(sheet[0], 100 + s * dot(x, p), 1e-9);
      EXPECT_NEAR(sheet[1], 50 + s * dot(y, p), 1e-9);
      ASSERT_EQ(UF_VIEW_map_drawing_to_model(view, sheet, back), 0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i] - dot(z, p) * z[i], 1e-9);
    }
  }
}

// Moving a view moves its whole picture; scaling keeps the reference point.
TEST_F(DrawingTest, MovingAndScalingAViewMovesItsPicture) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  tag_t drawing = make_drawing("SHEET1");
  tag_t view = import(drawing, "TOP", 210, 148.5, 1.0);
  const double corner[3] = {100, 80, 40};
  double before[2], after[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, corner, before), 0);
  // The block's centre sits on the reference point, so the corner lies 50 to the right and 40 up:
  // 210 + 50 = 260 and 148.5 + 40 = 188.5.
  EXPECT_DOUBLE_EQ(before[0], 260);
  EXPECT_DOUBLE_EQ(before[1], 188.5);
  double to[2] = {100, 60};
  ASSERT_EQ(UF_DRAW_set_drawing_ref_pt(drawing, view, to), 0);
  ASSERT_EQ(UF_DRAW_set_view_scale(view, 2.0), 0);
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, corner, after), 0);
  // After the move to (100, 60) and the change to scale 2, the same corner lies at 100 + 2 * 50 =
  // 200 and 60 + 2 * 40 = 140.
  EXPECT_DOUBLE_EQ(after[0], 200);
  EXPECT_DOUBLE_EQ(after[1], 140);
  double bounds[4];
  ASSERT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
  // Bounds come as left, bottom, right, top. The picture is now 200 x 160 around (100, 60), so it
  // runs from 0 to 200 and from -20 to 140; a view may reach past the edge of the sheet.
  EXPECT_DOUBLE_EQ(bounds[0], 0);
  EXPECT_DOUBLE_EQ(bounds[1], -20);
  EXPECT_DOUBLE_EQ(bounds[2], 200);
  EXPECT_DOUBLE_EQ(bounds[3], 140);
  // A rectangle 5 larger on each side than the automatic bounds, so the two cannot be confused.
  double rect[4] = {-5, -25, 205, 145};
  ASSERT_EQ(UF_DRAW_define_view_manual_rect(view, rect), 0);
  double to2[2] = {110, 70};
  // The drawing may be left null when the view is given. The reference point moves by (10, 10),
  // which takes the left edge from -5 to 5 and the top from 145 to 155.
  ASSERT_EQ(UF_DRAW_set_drawing_ref_pt(NULL_TAG, view, to2), 0);
  ASSERT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
  EXPECT_DOUBLE_EQ(bounds[0], 5) << "manual bounds move with the view";
  EXPECT_DOUBLE_EQ(bounds[3], 155);
}

TEST_F(DrawingTest, ProjectedViewsTurnAQuarterAboutTheParent) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  tag_t drawing = make_drawing("SHEET1");
  tag_t top = import(drawing, "TOP", 150, 200, 0.5);
  tag_t front = import(drawing, "FRONT", 150, 100, 0.5);
  // Each projection must have the orientation of a known standard view. The same view can be a
  // parent and a result: FRONT lies below TOP, and TOP lies above FRONT.
  struct Case {
    tag_t parent;
    int direction;
    const char* expected;   // the standard view of the same orientation
  } cases[] = {{top, UF_DRAW_project_below, "FRONT"},
               {front, UF_DRAW_project_above, "TOP"},
               {front, UF_DRAW_project_right, "RIGHT"},
               {front, UF_DRAW_project_left, "LEFT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    double ref[2] = {300, 100};
    tag_t v = NULL_TAG;
    ASSERT_EQ(UF_DRAW_add_orthographic_view(drawing, c.parent, c.direction, ref, &v), 0);
    double got[9], want[9];
    ASSERT_EQ(UF_VIEW_ask_rotation(v, got), 0);
    // The orientation wanted is asked by the standard view's name, so the projection is compared
    // with a second source.
    ASSERT_EQ(uc6433(c.expected, want), 0);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-12);
    double s = 0;
    ASSERT_EQ(UF_DRAW_ask_view_scale(v, &s), 0);
    // No scale is passed to the projecting call: the new view takes the 0.5 of its parent.
    EXPECT_EQ(s, 0.5);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(v, name), 0);
    // Only the beginning of the name is compared, since a member view's name carries a suffix
    // after the name of its source, as in FRONT@2.
    EXPECT_EQ(std::string(name).rfind(c.expected, 0), 0u) << name;
    // The projected view lines up with its parent across the fold.
    const double p[3] = {100, 80, 40};
    double a[2], b[2];
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(c.parent, p, a), 0);
    ASSERT_EQ(UF_VIEW_map_model_to_drawing(v, p, b), 0);
    // Above or below, the two views share the horizontal direction, so a point stands equally far
    // from each reference point: 0.5 * 50 = 25 for this corner. Views to the left and right share
    // the vertical direction and are left out here.
    if (c.direction == UF_DRAW_project_below || c.direction == UF_DRAW_project_above) {
      EXPECT_NEAR(b[0] - 300, a[0] - 150, 1e-9);
    }
  }
  double ref[2] = {1, 1};
  // Starts at a value other than null, to show that the refused direction clears the result.
  tag_t v = 77;
  EXPECT_EQ(UF_DRAW_add_orthographic_view(drawing, top, 5, ref, &v), UF_err_bad_parameter_number_3);
  EXPECT_EQ(v, NULL_TAG);
}

TEST_F(DrawingTest, DrawingsAreListedOpenedRenamedAndDeletedWithWhatStandsOnThem) {
  kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t first = make_drawing("E001");
  tag_t second = make_drawing("e002");
  tag_t current = NULL_TAG;
  ASSERT_EQ(UF_DRAW_ask_current_drawing(&current), 0);
  EXPECT_EQ(current, second) << "a new drawing is current";
  int state = 0;
  ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
  EXPECT_EQ(state, UF_DRAW_DRAWING_DISPLAY);

  int n = 0;
  tag_t* list = nullptr;
  ASSERT_EQ(UF_DRAW_ask_drawings(&n, &list), 0);
  ASSERT_EQ(n, 2);
  // The drawings come in the order they were made. The array belongs to the caller and is released
  // with UF_free.
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list[1], second);
  UF_free(list);

  tag_t d = NULL_TAG;
  // This record is valid in itself, so the creating calls below can be refused for the name alone.
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_METRIC_SIZE;
  info.size.metric_size_code = UF_DRAW_A3;
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  EXPECT_EQ(UF_DRAW_create_drawing("E001", &info, &d), UF_err_drawing_name_in_use);
  EXPECT_EQ(UF_DRAW_create_drawing("e001", &info, &d), UF_err_drawing_name_in_use) << "names ignore case";
  EXPECT_EQ(d, NULL_TAG);
  EXPECT_EQ(UF_DRAW_rename_drawing(second, "E001"), UF_err_drawing_name_in_use);
  EXPECT_EQ(UF_DRAW_rename_drawing(second, "E003"), 0);

  // The second drawing is current at this point. The first is opened so that the deletion below
  // hits the drawing being shown.
  ASSERT_EQ(UF_DRAW_open_drawing(first), 0);
  tag_t view = import(first, "TOP", 100, 100, 1);
  std::string text = "A";
  char* lines[] = {&text[0]};
  double origin[3] = {20, 20, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
  // The view and the note go with their drawing. The other drawing still exists but is not chosen
  // in its place: there is no current drawing afterwards and the display returns to the model.
  ASSERT_EQ(UF_DRAW_delete_drawing(first), 0);
  EXPECT_EQ(UF_OBJ_ask_status(view), UF_OBJ_DELETED);
  EXPECT_EQ(UF_OBJ_ask_status(note), UF_OBJ_DELETED);
  ASSERT_EQ(UF_DRAW_ask_current_drawing(&current), 0);
  EXPECT_EQ(current, NULL_TAG);
  ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
  EXPECT_EQ(state, UF_DRAW_MODEL_DISPLAY);
}

// Each refused call answers its own code and leaves no result behind.
TEST_F(DrawingTest, RefusedCallsAnswerClearCodes) {
  tag_t block = kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t one = make_drawing("ONE");
  tag_t two = make_drawing("TWO");
  tag_t view = import(one, "TOP", 50, 50, 1);
  tag_t gone = make_drawing("GONE");
  ASSERT_EQ(UF_DRAW_delete_drawing(gone), 0);
  double ref[2] = {10, 10};
  double nan_ref[2] = {std::nan(""), 1};
  double p[3] = {0, 0, 0}, out[2];
  tag_t made = NULL_TAG;
  // The calls run while this array is being filled, from top to bottom, and the loop below merely
  // compares the stored codes. A new row therefore acts on whatever state the rows above it have
  // left.
  struct Case {
    const char* name;
    int got;
    int code;
  } cases[] = {
      {"import onto a body", UF_DRAW_import_view(block, model_view("TOP"), ref, nullptr, &made),
       UF_err_wrong_object_type},
      {"import onto no drawing", UF_DRAW_import_view(NULL_TAG, model_view("TOP"), ref, nullptr, &made),
       UF_err_invalid_tag},
      {"import onto a deleted drawing", UF_DRAW_import_view(gone, model_view("TOP"), ref, nullptr, &made),
       UF_err_object_deleted},
      {"import a member view", UF_DRAW_import_view(two, view, ref, nullptr, &made), UF_err_wrong_object_type},
      {"import at no point", UF_DRAW_import_view(two, model_view("TOP"), nan_ref, nullptr, &made),
       UF_err_bad_parameter_number_3},
      {"move with another drawing", UF_DRAW_set_drawing_ref_pt(two, view, ref), UF_err_view_not_on_drawing},
      {"update with another drawing", UF_DRAW_update_one_view(two, view), UF_err_view_not_on_drawing},
      {"map through a model view", UF_VIEW_map_model_to_drawing(model_view("TOP"), p, out), UF_err_not_a_member_view},
      {"map through a body", UF_VIEW_map_model_to_drawing(block, p, out), UF_err_wrong_object_type},
      {"scale zero", UF_DRAW_set_view_scale(view, 0), UF_err_bad_parameter_number_2},
      {"open a view", UF_DRAW_open_drawing(view), UF_err_wrong_object_type},
      {"empty name", UF_DRAW_rename_drawing(one, ""), UF_err_bad_parameter_number_2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.code) << c.name;
  // The refused imports all write to one variable, so this sees the last of them, or a tag left
  // behind by an earlier one.
  EXPECT_EQ(made, NULL_TAG) << "a refused import leaves no view";
  // The right edge at 5 lies left of the left edge at 10.
  double bad_rect[4] = {10, 10, 5, 20};
  EXPECT_EQ(UF_DRAW_define_view_manual_rect(view, bad_rect), UF_err_bad_parameter_number_2);
  double s = 0;
  ASSERT_EQ(UF_DRAW_ask_view_scale(view, &s), 0);
  // The view still has the scale it was imported with, although a scale of 0 was asked for in the
  // table.
  EXPECT_EQ(s, 1.0) << "a refused call changes nothing";
  tag_t d = 5;
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = -1;
  info.size.custom_size.width = 10;
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  // The size is the only fault in the record, and the code points at the record as the second
  // argument.
  EXPECT_EQ(UF_DRAW_create_drawing("BAD", &info, &d), UF_err_bad_parameter_number_2);
  EXPECT_EQ(d, NULL_TAG);
}

TEST_F(DrawingTest, ViewDisplayRecordUpdatesAndBorders) {
  kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t drawing = make_drawing("SHEET1");
  tag_t view = import(drawing, "TOP", 50, 50, 1);
  UF_DRAW_view_prfs_t d;
  ASSERT_EQ(UF_DRAW_ask_view_display(view, &d), 0);
  // Written by byte position, as the sheet code does.
  auto at = [&](int offset) -> int& { return *reinterpret_cast<int*>(reinterpret_cast<char*>(&d) + offset); };
  at(0) = 1;
  at(8) = 2;
  at(12) = 2;
  at(104) = 1;
  at(108) = -1;
  reinterpret_cast<char*>(&d)[117] = 1;
  ASSERT_EQ(UF_DRAW_set_view_display(view, &d), 0);
  UF_DRAW_view_prfs_t back;
  ASSERT_EQ(UF_DRAW_ask_view_display(view, &back), 0);
  // Reading the named members of a second record proves that the byte offsets and the declared
  // members mean the same places, and that the values survived being stored in the view.
  EXPECT_EQ(back.hidden_line_font, 2);
  EXPECT_EQ(back.hidden_line_width, 2);
  EXPECT_EQ(back.visible_line_width, -1);
  EXPECT_EQ(back.edges_hidden_by_own_solid, 1);
  // The rest of the record has just been accepted, so the refusal is due to this font value.
  d.hidden_line_font = 42;
  EXPECT_EQ(UF_DRAW_set_view_display(view, &d), UF_err_bad_parameter_number_2);

  // Turning automatic updates off does not stop explicit ones. Both calls below count, with the
  // drawing named or left null, which is why the dump is expected to say "updates 2".
  ASSERT_EQ(UF_DRAW_set_auto_update(view, FALSE), 0);
  ASSERT_EQ(UF_DRAW_update_one_view(drawing, view), 0);
  ASSERT_EQ(UF_DRAW_update_one_view(NULL_TAG, view), 0);
  logical on = TRUE;
  ASSERT_EQ(UF_DRAW_ask_auto_update(view, &on), 0);
  EXPECT_FALSE(on);
  tag_t of = NULL_TAG;
  ASSERT_EQ(UF_DRAW_ask_drawing_of_view(view, &of), 0);
  EXPECT_EQ(of, drawing);
  ASSERT_EQ(UF_DRAW_set_border_display(FALSE), 0);
  logical border = TRUE;
  ASSERT_EQ(UF_DRAW_ask_border_display(&border), 0);
  EXPECT_FALSE(border);
  std::string dump = kx::dump_part(kx::session().require_work_part());
  EXPECT_NE(dump.find("no auto update updates 2"), std::string::npos) << dump;
}

}  // namespace

namespace {

// A small sheet: a drawing with a view of a block, a second projected view,
// a note and changed preferences.
void build_sheet() {
  // The geometry comes first, because the views made further down take their bounds and centre
  // from it. The ASSERTs here leave this helper alone; the calling test goes on and fails at its
  // own checks.
  kxfix::block(0, 0, 0, 100, 80, 40);
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  // Decimals and text size are changed so that sheet_state can show whether preferences are saved
  // and undone along with the objects.
  mpi[UF_DRF_MPI_DECIMALS] = 3;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 4.5;
  ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr), 0);
  tag_t drawing = make_drawing("SHEET1");
  tag_t top = import(drawing, "TOP", 150, 200, 0.5);
  double ref[2] = {150, 100};
  tag_t front = NULL_TAG;
  ASSERT_EQ(UF_DRAW_add_orthographic_view(drawing, top, UF_DRAW_project_below, ref, &front), 0);
  double rect[4] = {90, 80, 210, 120};
  // The automatic bounds are replaced by a manual rectangle, so the file has to keep both kinds:
  // the top view's are still automatic.
  ASSERT_EQ(UF_DRAW_define_view_manual_rect(front, rect), 0);
  std::string text = kxtest::gbk("放电间隙");
  char* lines[] = {&text[0]};
  double at[3] = {300, 30, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &note), 0);
}

// The dump lines of the drafting objects and the preferences asked.
std::string sheet_state() {
  // Reduces the part to text that can be compared between sessions: the dump is cut into lines,
  // tag numbers are removed, the drafting lines are kept, and two preferences are added at the
  // end.
  std::string dump = kx::dump_part(kx::session().require_work_part()), out;
  size_t pos = 0;
  while (pos < dump.size()) {
    size_t end = dump.find('\n', pos);
    std::string line = dump.substr(pos, end - pos);
    // Tags are numbered again when the part is read: the bodies a view
    // shows count by their number of marks.
    for (size_t mark = line.find('#'); mark != std::string::npos; mark = line.find('#', mark + 1)) {
      size_t digits = line.find_first_not_of("0123456789", mark + 1);
      // The digits after each mark are removed and the mark stays, so "#12 #7" becomes "# #". Two
      // bodies still read differently from one, while new numbers make no difference.
      line.erase(mark + 1, (digits == std::string::npos ? line.size() : digits) - mark - 1);
    }
    if (line.find("drawing ") != std::string::npos || line.find("view ") != std::string::npos ||
        line.find("note ") != std::string::npos)
      out += line + "\n";
    // The last line may lack a line break; pos is then set to the end so that the loop stops.
    pos = end == std::string::npos ? dump.size() : end + 1;
  }
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  EXPECT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  return out + "decimals " + std::to_string(mpi[UF_DRF_MPI_DECIMALS]) + " note size " +
         std::to_string(mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE]) + "\n";
}

TEST_F(DrawingTest, TheSheetSurvivesThePartFileAndUndo) {
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "sheet", &mark), 0);
  // Taken before anything is built, as the state the undo has to reach. It holds no tag numbers,
  // so it can also be compared in the later session.
  const std::string empty = sheet_state();
  build_sheet();
  const std::string built = sheet_state();
  EXPECT_NE(built.find("drawing \"SHEET1\" 420 x 297 scale 1 metric current"), std::string::npos) << built;
  EXPECT_NE(built.find("view FRONT@2 of FRONT scale 0.5 ref (150, 100) bounds (90, 80, 210, 120) manual"),
            std::string::npos)
      << built;
  // At scale 0.5 the 100 x 80 top face covers 50 x 40 around (150, 200), which gives the bounds
  // 125 to 175 and 180 to 220.
  EXPECT_NE(built.find("view TOP@1 of TOP scale 0.5 ref (150, 200) bounds (125, 180, 175, 220)"), std::string::npos)
      << built;

  kxtest::TempDir dir;
  ASSERT_EQ(UF_PART_save_as(dir.file("sheet.prt").c_str()), 0);
  // A new session removes the built part from memory, so what is compared next has been read from
  // the file.
  kxtest::fresh_session("other.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(dir.file("sheet.prt").c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_PART_set_display_part(part), 0);
  EXPECT_EQ(sheet_state(), built);
  tag_t current = NULL_TAG;
  ASSERT_EQ(UF_DRAW_ask_current_drawing(&current), 0);
  // Only checked for being set, since the drawing may have another tag after loading.
  EXPECT_NE(current, NULL_TAG) << "the current drawing is remembered";

  // The sheet is built a second time in a new part, because the undo needs a mark set in the same
  // session as the changes.
  kxtest::fresh_session("again.prt");
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "sheet", &mark), 0);
  build_sheet();
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_EQ(sheet_state(), empty);
}

// A member view's record grew its layers with format version 2: a record
// of version 1 (without them) still reads, and follows the part's layer
// statuses; a version 2 record brings its layers back.
TEST_F(DrawingTest, MemberViewRecordsOfBothFormatVersionsRead) {
  const kx::PayloadLoader* load = kx::payload_loader("drafting.member_view");
  ASSERT_NE(load, nullptr);
  kx::MemberViewPayload saved;
  saved.own_layers = true;
  // Two separate layers are set, so a loader that filled in all or none of them would be noticed.
  saved.shown_layers[0] = saved.shown_layers[10] = 1;
  kx::ByteWriter now;
  saved.save(now);
  kx::ByteReader current(now.data());
  auto back = std::dynamic_pointer_cast<kx::MemberViewPayload>((*load)(current));
  ASSERT_TRUE(back);
  // All bytes must have been used: a rest would mean that saving and loading disagree about the
  // record's fields.
  EXPECT_TRUE(current.at_end());
  EXPECT_TRUE(back->own_layers);
  EXPECT_EQ(back->shown_layers, saved.shown_layers);

  // Without layers of its own the record ends with the flag, one byte. Taking that byte off leaves
  // just what a version 1 record holds; with own_layers set, the layers would follow the flag and
  // the cut would be wrong.
  saved.own_layers = false;
  kx::ByteWriter older;
  saved.save(older);
  std::string v1 = older.data();
  v1.pop_back();   // version 1 ends before the layer flag
  // The version is handed to the reader, and the loader must use it to know that no flag follows.
  kx::ByteReader old_reader(v1, 1);
  back = std::dynamic_pointer_cast<kx::MemberViewPayload>((*load)(old_reader));
  ASSERT_TRUE(back);
  EXPECT_TRUE(old_reader.at_end());
  EXPECT_FALSE(back->own_layers);
}

}  // namespace

namespace {

// Lines drawn while the sheet is shown are sheet geometry: they do not widen
// the views' pictures, and they go with their drawing.
TEST_F(DrawingTest, CurvesMadeOnAShownSheetStandOnIt) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  tag_t drawing = make_drawing("SHEET1");
  UF_CURVE_line_t frame{{0, 0, 0}, {420, 297, 0}};
  tag_t on_sheet = NULL_TAG, in_model = NULL_TAG;
  // The new drawing is being shown, so this line becomes part of the sheet.
  ASSERT_EQ(UF_CURVE_create_line(&frame, &on_sheet), 0);
  // Switching to the model display makes the next line model geometry, although the drawing still
  // exists.
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  UF_CURVE_line_t edge{{0, 0, 0}, {0, 0, 40}};
  ASSERT_EQ(UF_CURVE_create_line(&edge, &in_model), 0);
  ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  tag_t view = import(drawing, "TOP", 200, 150, 1);
  double bounds[4];
  ASSERT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
  // The block alone is 100 wide around x = 200. With the frame included the picture would be 420
  // wide.
  EXPECT_DOUBLE_EQ(bounds[0], 150);
  EXPECT_DOUBLE_EQ(bounds[2], 250) << "the sheet frame is not part of the picture";
  EXPECT_NE(kx::describe(*kx::session().find(on_sheet)).find("on sheet SHEET1"), std::string::npos);
  EXPECT_EQ(kx::describe(*kx::session().find(in_model)).find("on sheet"), std::string::npos);
  ASSERT_EQ(UF_DRAW_delete_drawing(drawing), 0);
  EXPECT_EQ(UF_OBJ_ask_status(on_sheet), UF_OBJ_DELETED);
  EXPECT_NE(UF_OBJ_ask_status(in_model), UF_OBJ_DELETED);
}

// A run of many sheets leaves each sheet's drawing, member views, notes and
// frame lines on a layer the next sheet's views show: a view still draws
// the model alone. Judged by the block's outline and the model line across
// its top, as a view at scale 1 centred at (200, 150) must draw them, and
// by the view's border on the block's box.
TEST_F(DrawingTest, AViewDrawsTheModelNotTheSheetsBeforeIt) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  UF_CURVE_line_t across{{0, 0, 40}, {100, 80, 40}};
  tag_t model_line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&across, &model_line), 0);
  // The block's top face at scale 1 around (200, 150): 200 - 50 = 150, 150 - 40 = 110, 250 and
  // 190.
  const double lo[2] = {150, 110}, hi[2] = {250, 190};
  // Sorts every stroke of one view into outline or diagonal and adds up the lengths. The sums
  // catch missing strokes and ones drawn twice, and a stroke in neither group fails by itself.
  auto check_view = [&](tag_t d, tag_t view, const std::string& sheet) {
    double bounds[4];
    ASSERT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
    EXPECT_NEAR(bounds[0], lo[0], 1e-6) << sheet;
    EXPECT_NEAR(bounds[1], lo[1], 1e-6) << sheet;
    EXPECT_NEAR(bounds[2], hi[0], 1e-6) << sheet;
    EXPECT_NEAR(bounds[3], hi[1], 1e-6) << sheet;
    int count = 0;
    KX_SHEET_item_t* items = nullptr;
    ASSERT_EQ(KX_SHEET_ask_items(d, NULL_TAG, &count, &items), 0);
    double outline = 0, diagonal = 0;
    for (int i = 0; i < count; ++i) {
      const KX_SHEET_item_t& it = items[i];
      // The list covers the whole drawing. Strokes of the sheet itself, such as its frame lines,
      // and texts have no part in what the view draws.
      if (it.owner != view || it.is_text != 0) continue;
      for (const double* p : {it.p, it.q}) {
        EXPECT_GE(p[0], lo[0] - 1e-6) << sheet;
        EXPECT_LE(p[0], hi[0] + 1e-6) << sheet;
        EXPECT_GE(p[1], lo[1] - 1e-6) << sheet;
        EXPECT_LE(p[1], hi[1] + 1e-6) << sheet;
      }
      const double dx = it.q[0] - it.p[0], dy = it.q[1] - it.p[1], length = std::hypot(dx, dy);
      // An upright stroke must lie on the left or right side, and a level one on the bottom or
      // top. An axis-parallel stroke inside the box does not count.
      const bool on_side =
          (std::fabs(dx) < 1e-6 && (std::fabs(it.p[0] - lo[0]) < 1e-6 || std::fabs(it.p[0] - hi[0]) < 1e-6)) ||
          (std::fabs(dy) < 1e-6 && (std::fabs(it.p[1] - lo[1]) < 1e-6 || std::fabs(it.p[1] - hi[1]) < 1e-6));
      // On the line from (150, 110) to (250, 190): 80 x - 100 y = 80 * 150 - 100 * 110.
      const bool on_diagonal = std::fabs(80 * it.p[0] - 100 * it.p[1] - 1000) < 1e-3 &&
                               std::fabs(80 * it.q[0] - 100 * it.q[1] - 1000) < 1e-3;
      // Outline and border lie on the same rectangle, so both end up in this sum: twice the
      // perimeter of 360, that is 720.
      if (on_side)
        outline += length;
      else if (on_diagonal)
        diagonal += length;
      else
        ADD_FAILURE() << sheet << ": a stroke off the model, (" << it.p[0] << ", " << it.p[1] << ") - (" << it.q[0]
                      << ", " << it.q[1] << ")";
    }
    UF_free(items);
    // The block's outline and the view's border round it, each once.
    EXPECT_NEAR(outline, 2 * (2 * 100 + 2 * 80), 1e-3) << sheet;
    // The line's length is hypot(100, 80), about 128.06, and a second copy would double it.
    EXPECT_NEAR(diagonal, std::hypot(100, 80), 1e-3) << sheet << ": the model line, once";
  };
  std::vector<tag_t> drawings, views;
  for (int n = 1; n <= 3; ++n) {
    drawings.push_back(make_drawing(("S" + std::to_string(n)).c_str()));
    ASSERT_EQ(UF_DRAW_open_drawing(drawings.back()), 0);
    // The frame lines are drawn with the sheet open, so they belong to it and must not appear in
    // any view.
    for (UF_CURVE_line_t frame : {UF_CURVE_line_t{{5, 5, 0}, {415, 5, 0}}, UF_CURVE_line_t{{5, 5, 0}, {5, 292, 0}}}) {
      tag_t line = NULL_TAG;
      ASSERT_EQ(UF_CURVE_create_line(&frame, &line), 0);
    }
    std::string text = "SHEET " + std::to_string(n);
    char* lines[] = {&text[0]};
    double origin[3] = {300, 20, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
    views.push_back(import(drawings.back(), "TOP", 200, 150, 1));
    // Checked in every round, since from the second sheet on there are older sheets whose content
    // could leak into the picture.
    check_view(drawings.back(), views.back(), "sheet " + std::to_string(n));
  }
  // With a sheet deleted the others still draw the model alone.
  ASSERT_EQ(UF_DRAW_delete_drawing(drawings[0]), 0);
  // The third view was made while the first sheet existed. Its drawing is asked for its items
  // again after that sheet has gone.
  check_view(drawings[2], views[2], "sheet 3 after sheet 1 went");
}

// What a sheet holds (its views, notes, dimensions and curves) is found by
// its drawing, in creation order, while objects are made on the sheets in
// turn, deleted, brought back by an undo and read from the part file.
TEST_F(DrawingTest, EachSheetsContentsAreFoundByItsDrawingThroughUndoAndThePartFile) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  const char* const names[] = {"S1", "S2", "S3"};
  for (const char* name : names) make_drawing(name);
  // Made on the sheets in turn, so that their tags interleave.
  for (int round = 0; round < 2; ++round)
    for (const char* name : names) {
      // The drawing is found by name in each round and not through a kept tag; the check below
      // does the same, because it also runs on the part read from the file.
      tag_t d = NULL_TAG;
      ASSERT_EQ(UF_OBJ_cycle_by_name(name, &d), 0);
      ASSERT_EQ(UF_DRAW_open_drawing(d), 0);
      import(d, round ? "FRONT" : "TOP", 100 + 100 * round, 100, 1);
      // The text names its sheet and round, such as "S2/1", so a note listed under the wrong sheet
      // or in the wrong order changes the compared string.
      std::string text = std::string(name) + "/" + std::to_string(round);
      char* lines[] = {&text[0]};
      double origin[3] = {20.0 + round, 20, 0};
      tag_t note = NULL_TAG;
      ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
      UF_CURVE_line_t frame{{0, 10.0 * round, 0}, {420, 10.0 * round, 0}};
      tag_t line = NULL_TAG;
      ASSERT_EQ(UF_CURVE_create_line(&frame, &line), 0);
    }
  // Each sheet's contents as the walk over the whole part finds them.
  auto walked = [](kx::Part& part, tag_t d) {
    std::string out;
    for (const auto& [t, o] : part.state.objects) {
      const auto* v = o->as<kx::MemberViewPayload>();
      const auto* a = o->as<kx::AnnotationPayload>();
      if (v && v->drawing == d) out += "view " + o->name + ";";
      if (a && a->drawing == d) out += "note " + a->lines.at(0) + ";";
      if (kx::sheet_of_object(part, t) == d) out += "curve;";
    }
    return out;
  };
  auto described = [](const std::vector<tag_t>& all) {
    std::string out;
    for (tag_t t : all) {
      const kx::Object& o = kx::session().get(t);
      if (o.as<kx::MemberViewPayload>()) out += "view " + o.name + ";";
      else if (const auto* a = o.as<kx::AnnotationPayload>()) out += "note " + a->lines.at(0) + ";";
      else out += "curve;";
    }
    return out;
  };
  auto indexed = [&](kx::Part& part, tag_t d) {
    std::vector<tag_t> all = kx::views_on(part, d);
    for (tag_t t : kx::annotations_on(part, d)) all.push_back(t);
    for (tag_t t : kx::objects_on_sheet(part, d)) all.push_back(t);
    // The three lookups answer one kind of object each. Sorting the joined list by tag restores
    // the creation order in which the walk meets the objects.
    std::sort(all.begin(), all.end());
    return described(all);
  };
  // What the commands are answered: the same, in the same order.
  auto asked = [&](tag_t d) {
    int count = 0;
    tag_t* objects = nullptr;
    EXPECT_EQ(KX_SHEET_ask_objects(d, &count, &objects), 0);
    std::vector<tag_t> all(objects, objects + count);
    UF_free(objects);
    return described(all);
  };
  auto check = [&](const char* when) {
    // The part is fetched anew at each check, since after the reload it is a different object.
    kx::Part& part = kx::session().require_work_part();
    for (const char* name : names) {
      tag_t d = NULL_TAG;
      ASSERT_EQ(UF_OBJ_cycle_by_name(name, &d), 0);
      ASSERT_NE(d, NULL_TAG) << when;
      EXPECT_EQ(indexed(part, d), walked(part, d)) << name << " " << when;
      EXPECT_EQ(asked(d), walked(part, d)) << name << " " << when;
      // Guards against a comparison of two empty strings, which would agree without proving
      // anything.
      EXPECT_NE(walked(part, d), "") << name << " " << when;
    }
  };
  check("made");
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "delete", &mark), 0);
  tag_t second = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("S2", &second), 0);
  kx::Part& part = kx::session().require_work_part();
  const std::vector<tag_t> notes = kx::annotations_on(part, second);
  // One note per round was made on S2; notes[0] is the one from the first round.
  ASSERT_EQ(notes.size(), 2u);
  ASSERT_EQ(UF_OBJ_delete_object(notes[0]), 0);
  check("a note deleted");
  // The note has to return to its old place in the order, between the first view and the first
  // curve, and not at the end of the list.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  check("undone");
  kxtest::TempDir dir;
  ASSERT_EQ(UF_PART_save_as(dir.file("sheets.prt").c_str()), 0);
  kxtest::fresh_session("other.prt");
  tag_t loaded = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(dir.file("sheets.prt").c_str(), &loaded, &status), 0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_PART_set_display_part(loaded), 0);
  check("read back");
}

// The picture of a view holds what the model shows on its layers: a block
// and a line beside it, not the notes nor the frame of an earlier sheet on
// the same layer. Both are walked by layer and type; a type left out of the
// walk would shrink the picture to the block.
TEST_F(DrawingTest, APictureHoldsTheModelButNotNotesOrEarlierSheets) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  make_drawing("SHEET1");
  // The frame is far larger than the block, so the bounds would be clearly off if it entered the
  // picture of the second sheet.
  UF_CURVE_line_t frame{{-900, -900, 0}, {900, 900, 0}};
  tag_t on_sheet = NULL_TAG, beside = NULL_TAG, note = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&frame, &on_sheet), 0);
  char text[] = "NOTE";
  char* lines[] = {text};
  double at[3] = {-500, 700, 0};
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, 0, &note), 0);
  // From here new curves belong to the model, so the next line is one that the view must show.
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  UF_CURVE_line_t line{{100, 0, 0}, {300, 0, 0}};
  ASSERT_EQ(UF_CURVE_create_line(&line, &beside), 0);
  tag_t second = make_drawing("SHEET2");
  ASSERT_EQ(UF_DRAW_open_drawing(second), 0);
  tag_t view = import(second, "TOP", 200, 150, 1);
  double bounds[4];
  ASSERT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
  // Block and line together reach from x = 0 to 300 and y = 0 to 80. Around (200, 150) at scale 1
  // that gives 50 to 350 and 110 to 190; the block alone would give 150 to 250.
  EXPECT_DOUBLE_EQ(bounds[0], 50);
  EXPECT_DOUBLE_EQ(bounds[2], 350);
  EXPECT_DOUBLE_EQ(bounds[1], 110);
  EXPECT_DOUBLE_EQ(bounds[3], 190);
  // the view is centred on the same box: its centre maps onto the reference point
  const double centre[3] = {150, 40, 20};
  double sheet[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, centre, sheet), 0);
  EXPECT_NEAR(sheet[0], 200, 1e-9);
  EXPECT_NEAR(sheet[1], 150, 1e-9);
}

// A block turned about Z and views turned with it: each view's automatic
// bounds and import centre are those of the unturned block in the unturned
// view, whatever the angle; the block's absolute box would give bounds that
// grow with the turn.
TEST_F(DrawingTest, ATurnedBlockBoundsItsTurnedViewsAsUnturned) {
  struct Case {
    const char* view;
    V3 y;              // the view's up before the turn
    // The views have scale 2, so half the extent on the sheet equals the full extent in the model.
    // That is why w and h are added to the reference point as they are.
    double w, h;       // the unturned block's extent across the view
  };
  const Case views[] = {{"TOP", {0, 1, 0}, 40, 20}, {"FRONT", {0, 0, 1}, 40, 10}};
  for (double degrees : {0.0, 30.0, 45.0, 60.0}) {
    // Each angle starts with an empty part, so the view names T_TOP and T_FRONT are free again.
    kxtest::fresh_session("sheet.prt");
    tag_t block = kxfix::block(0, 0, 0, 40, 20, 10);
    kxfix::rotate(block, 0, 0, 1, degrees);
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    // The same turn about the model's Z axis as applied to the block. At 30 degrees (1, 0, 0)
    // becomes about (0.866, 0.5, 0).
    auto turned = [&](const V3& v) { return V3{c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]}; };
    tag_t drawing = make_drawing("SHEET1");
    for (const Case& k : views) {
      SCOPED_TRACE(std::string(k.view) + " turned " + std::to_string(degrees));
      // Right and up are turned together with the block, so the view sees the block's faces as if
      // neither had moved.
      const V3 x = turned({1, 0, 0}), y = turned(k.y);
      const V3 z{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
      double m[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
      const std::string name = std::string("T_") + k.view;
      ASSERT_EQ(uc6450("TOP", name.c_str(), 0, 0), 0);
      ASSERT_EQ(uc6434(name.c_str(), UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, m), 0);
      tag_t view = import(drawing, name.c_str(), 200, 150, 2);
      double bounds[4];
      ASSERT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
      // For TOP this means 160 to 240 across and 130 to 170 up, at every angle. At 45 degrees the
      // absolute box of the block would reach 60 to each side and not 40.
      EXPECT_NEAR(bounds[0], 200 - k.w, 1e-6);
      EXPECT_NEAR(bounds[2], 200 + k.w, 1e-6);
      EXPECT_NEAR(bounds[1], 150 - k.h, 1e-6);
      EXPECT_NEAR(bounds[3], 150 + k.h, 1e-6);
      // The middle of the unturned block, turned with it. It must fall on the reference point,
      // which shows that the view is centred on the same tight box that gives the bounds.
      const V3 centre = turned({20, 10, 5});
      double sheet[2];
      ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, centre.data(), sheet), 0);
      EXPECT_NEAR(sheet[0], 200, 1e-6);
      EXPECT_NEAR(sheet[1], 150, 1e-6);
    }
  }
}

// A sheet's line outlives its drawing when the drawing alone is deleted as
// an object: it is model geometry then, and the picture of a view holds it;
// after an undo brings the drawing back it is the sheet's again.
TEST_F(DrawingTest, ALineWhoseSheetIsGoneIsModelGeometryAgain) {
  kxfix::block(0, 0, 0, 100, 80, 40);
  tag_t first = make_drawing("SHEET1");
  // Drawn while SHEET1 is shown, so it belongs to that sheet. It reaches to x = 300, well past the
  // block, which makes its presence visible in the width of a picture.
  UF_CURVE_line_t frame{{100, 0, 0}, {300, 0, 0}};
  tag_t on_sheet = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&frame, &on_sheet), 0);
  tag_t second = make_drawing("SHEET2");
  // Imports a new view on each call, because the question is what a picture taken now contains.
  // EXPECT is used since the lambda returns a value.
  auto picture_width = [&] {
    EXPECT_EQ(UF_DRAW_open_drawing(second), 0);
    tag_t view = import(second, "TOP", 200, 150, 1);
    double bounds[4] = {0, 0, 0, 0};
    EXPECT_EQ(UF_DRAW_ask_view_bounds(view, bounds), 0);
    return bounds[2] - bounds[0];
  };
  EXPECT_DOUBLE_EQ(picture_width(), 100);
  UF_UNDO_mark_id_t mark;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, "drop", &mark), 0);
  // This deletes the drawing as a plain object and leaves its line alive. UF_DRAW_delete_drawing,
  // by contrast, takes the sheet's curves with it.
  ASSERT_EQ(UF_OBJ_delete_object(first), 0);
  ASSERT_NE(UF_OBJ_ask_status(on_sheet), UF_OBJ_DELETED);
  // The block from 0 to 100 and the line from 100 to 300 now make one picture 300 wide.
  EXPECT_DOUBLE_EQ(picture_width(), 300) << "the line is model geometry now";
  // The mark lies before the deletion and after the second drawing was made, so that drawing's tag
  // is still good for the last measurement.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_DOUBLE_EQ(picture_width(), 100) << "the line is the sheet's again";
}

}  // namespace
