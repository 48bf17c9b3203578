// The electrode views of the program sheet: the view code of a machining
// system, the layout's sizes, the text rules of the ordinates and names,
// the body and wireframe analyses on small electrodes, and the model views
// made in the machining orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "progsheet_test_steps.hpp"
#include "frame_limits.h"
#include "my_func.h"
#include "prog_elec_views.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_object_types.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_view.h"

namespace {

TEST(ProgSheetViewCode, MachiningSystemsAgainstTheAbsoluteAxes) {
  struct Row {
    double m[9];
    int code;
  } const rows[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 101},                 // the absolute system
      {{0, 1, 0, -1, 0, 0, 0, 0, 1}, 102},                // X along +Y
      {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, 103},
      {{0, -1, 0, 1, 0, 0, 0, 0, 1}, 104},
      {{1, 0, 0, 0, -1, 0, 0, 0, -1}, 201},               // turned over
      {{0, 1, 0, 1, 0, 0, 0, 0, -1}, 202},
      {{1, 0, 0, 0, 0, -1, 0, 1, 0}, 301},
      {{0, 0, 1, 1, 0, 0, 0, 1, 0}, 302},                 // X along +Z
      {{0, 0, -1, 1, 0, 0, 0, -1, 0}, 404},              // Z along -Y, X along -Z
      {{0, 0, -1, 0, 1, 0, 1, 0, 0}, 501},                // Z along +X: j from the Y axis
      {{0, -1, 0, 0, 0, 1, 1, 0, 0}, 502},
      {{0, 0, 1, 0, -1, 0, -1, 0, 0}, 603},
      {{0.999, -0.001, 0, 0.001, 0.999, 0, 0, 0, 1}, 101}, // rounds to the axes
      {{0.99, 0.14, 0, -0.14, 0.99, 0, 0, 0, 1}, 0},       // skewed
      {{0.707, 0.707, 0, -0.707, 0.707, 0, 0, 0, 1}, 0},   // Z fits, X fits no test
      {{1, 0, 0, 0, 0.8, 0.6, 0, -0.6, 0.8}, 0},          // Z fits no row
  };
  for (const Row& r : rows) EXPECT_EQ(mcs_view_code_of_matrix(r.m), r.code) << r.m[0] << " " << r.m[6];
}

TEST(ProgSheetViewLayout, ViewSizesFollowTheCode) {
  // An electrode 40 x 20 x 30: t and o swap for the codes ending in 2 and 4.
  struct Row {
    int code;
    double w1, h1, second;
  } const rows[] = {
      {101, 40, 20, 30}, {102, 20, 40, 30}, {0, 40, 20, 30},  {204, 20, 40, 30},
      {301, 40, 30, 20}, {302, 20, 30, 40}, {501, 20, 30, 40}, {604, 40, 30, 20},
  };
  for (const Row& r : rows) {
    double w1, h1, second, diagonal;
    prog_view_layout_sizes(r.code, 40, 20, 30, &w1, &h1, &second, &diagonal);
    EXPECT_DOUBLE_EQ(w1, r.w1) << r.code;
    EXPECT_DOUBLE_EQ(h1, r.h1) << r.code;
    EXPECT_DOUBLE_EQ(second, r.second) << r.code;
  }
  double w1, h1, second, diagonal;
  prog_view_layout_sizes(101, 40, 20, 30, &w1, &h1, &second, &diagonal);
  EXPECT_DOUBLE_EQ(diagonal, std::sqrt(40.0 * 40 + 20 * 20));  // the largest is in the plane
  prog_view_layout_sizes(101, 10, 20, 30, &w1, &h1, &second, &diagonal);
  EXPECT_DOUBLE_EQ(diagonal, std::sqrt(10.0 * 10 + 30 * 30));  // the depth is the largest
}

TEST(ProgSheetOrdinateRules, TextsMoveAsideNearTheOrigin) {
  enum { kFront, kFrontAlt, kSide, kSideAlt };
  enum { kBody, kBottom, kTop };
  struct Row {
    const char* what;
    int member, which, body;
    double m, bot, top, b;
    int with_d;
    double e;
    int dogleg;
    double t;
  } const rows[] = {
      // No body, the origin 2 below the electrode's bottom: the bottom moves up.
      {"front bottom over a low origin", kFront, kBottom, 0, 100, 102, 110, 0, 0, 0, 1, 106.45},
      {"front top over it", kFront, kTop, 0, 100, 102, 110, 0, 0, 0, 1, 110.75},
      {"front top far away", kFront, kTop, 0, 100, 102, 120, 0, 0, 0, 0, 0},
      // One electrode, body bottom 1 and electrode bottom 3 below the origin.
      {"front body near", kFront, kBody, 1, 100, 97, 130, 99, 0, 0, 1, 97.85},
      {"front bottom below the body's text", kFront, kBottom, 1, 100, 97, 130, 99, 1, 97.85, 1, 93.55},
      {"front bottom without dogleg of the body", kFront, kBottom, 1, 100, 97, 130, 99, 0, 0, 1, 96.85},
      {"front bottom on the origin row", kFront, kBottom, 0, 100, 90, 130, 0, 0, 0, 0, 0},
      // Z down the drawing.
      {"front alt top just below", kFrontAlt, kTop, 0, 100, 130, 103, 0, 0, 0, 1, 106.45},
      {"front alt bottom far", kFrontAlt, kBottom, 0, 100, 130, 103, 0, 0, 0, 0, 0},
      {"front alt body on the bottom", kFrontAlt, kBody, 1, 100, 100, 70, 95, 0, 0, 1, 97.85},
      // Z to the left: a text 2.15 right of the origin, 8.6 when the top's is there.
      {"side top just right", kSide, kTop, 0, 100, 130, 101, 0, 0, 0, 1, 102.15},
      {"side bottom near, top left of the origin", kSide, kBottom, 0, 100, 103, 95, 0, 0, 0, 1, 102.15},
      {"side bottom near, top just right", kSide, kBottom, 0, 100, 104, 101, 0, 0, 0, 1, 108.6},
      {"side bottom with the top on the origin", kSide, kBottom, 0, 100, 105, 100, 0, 0, 0, 1, 102.15},
      {"side bottom squeezed by the top", kSide, kBottom, 0, 100, 105, 100.5, 0, 0, 0, 1, 108.6},
      // Z to the right; the top's threshold with a dogleg is 6.45.
      {"side alt top over the body's text", kSideAlt, kTop, 1, 100, 90, 110, 104, 1, 104.3, 1, 108.6},
      {"side alt top far from the body's text", kSideAlt, kTop, 1, 100, 90, 112, 104, 1, 104.3, 0, 0},
  };
  for (const Row& r : rows) {
    double t = -1;
    EXPECT_EQ(prog_side_ord_rule(r.member, r.which, r.body, r.m, r.bot, r.top, r.b, r.with_d, r.e, &t), r.dogleg)
        << r.what;
    if (r.dogleg) {
      EXPECT_NEAR(t, r.t, 1e-9) << r.what;
    }
  }
}

TEST(ProgSheetNames, NamesAlternateWhereTheyCollide) {
  // Three electrodes drawn 4 wide with six-byte names: above, below, above.
  int flag = 0;
  double x = 0, y = 0;
  const double lifts[3][2] = {{0, 4}, {10, 14}, {20, 24}};
  const double expected_y[3] = {26, -5, 26};
  for (int i = 0; i < 3; ++i) {
    prog_name_note_place(lifts[i][0], lifts[i][1], 0, 20, 500, 6, 0, &flag, &x, &y);
    EXPECT_DOUBLE_EQ(x, lifts[i][0] + 2);
    EXPECT_DOUBLE_EQ(y, expected_y[i]) << i;
  }
  // A name below the body over the origin goes 4 lower.
  flag = 1;
  prog_name_note_place(0, 4, 0, 20, 3, 6, 0, &flag, &x, &y);
  EXPECT_DOUBLE_EQ(y, -9);
  // A wide body always has its name above, with the triad, body and
  // distance dimensions all on: 6 + extend 5 + 12.
  flag = 1;
  prog_name_note_place(0, 40, 0, 20, 500, 6, 5 + 6 + 6, &flag, &x, &y);
  EXPECT_DOUBLE_EQ(y, 20 + 6 + 5 + 12);
  EXPECT_EQ(flag, 1);
}

TEST(ProgSheetSizeDims, TextOutsideWhenTooShort) {
  EXPECT_EQ(prog_size_text_fits(3, 1), 1);      // "3": 3 >= 2.5
  EXPECT_EQ(prog_size_text_fits(6.25, 1), 0);   // "6.25": 6.25 < 10
  EXPECT_EQ(prog_size_text_fits(6.25, 2), 1);   // drawn 12.5
  EXPECT_EQ(prog_size_text_fits(12.0, 0.2), 0); // "12" drawn 2.4 < 5
}

// An electrode: a 30 x 30 x 5 base plate on top of a 10 x 10 x 10 head.
tag_t electrode_with_head() {
  tag_t base = kxfix::block(0, 0, 10, 30, 30, 5);
  tag_t head = kxfix::block(10, 10, 0, 10, 10, 10);
  EXPECT_EQ(UF_MODL_unite_bodies(base, head), 0);
  return base;
}

TEST(ProgSheetBodyAnalysis, HeadBeyondTheBasePlate) {
  kxtest::fresh_session("body.prt");
  tag_t e = electrode_with_head();
  for (int dist = 0; dist < 2; ++dist) {
    elec_body_data d;
    std::memset(&d, 0x55, sizeof d);
    ASSERT_EQ(dist ? MY_analy_elec_body_data_dist(e, &d) : MY_analy_elec_body_data(e, &d), 1);
    EXPECT_EQ(d.elec_tag, e);
    EXPECT_EQ(d.dir_code, 1);  // the base face's normal is +Z
    ASSERT_NE(d.base_face, NULL_TAG);
    ASSERT_NE(d.edm_face, NULL_TAG);
    EXPECT_EQ(d.base_face, kxfix::face_facing(e, 0, 0, 1));
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(d.edm_face, box), 0);  // the plate's underside
    EXPECT_NEAR(box[2], 10, 1e-9);
    EXPECT_NEAR(box[5], 10, 1e-9);
    EXPECT_NEAR(box[3] - box[0], 30, 1e-9);
    const double mn[3] = {10, 10, 0}, mx[3] = {20, 20, 10};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(d.elec_body_min[k], mn[k], 1e-9) << dist << " " << k;
      EXPECT_NEAR(d.elec_body_max[k], mx[k], 1e-9) << dist << " " << k;
    }
  }
  // A plain block has two whole-side faces: no base face, and the message
  // names the electrode it is about.
  tag_t plain = kxfix::block(50, 0, 0, 10, 10, 10);
  ASSERT_EQ(UF_OBJ_set_name(plain, "E9"), 0);
  elec_body_data d;
  EXPECT_EQ(MY_analy_elec_body_data(plain, &d), 0);
  const std::string shown = kx::session().transcript.text_of("message");
  EXPECT_NE(shown.find("电极 E9: 电极的基准面分析失败"), std::string::npos) << shown;
  EXPECT_EQ(MY_analy_elec_body_data(NULL_TAG, &d), 0);
}

// Both ends of an edge, in absolute coordinates.
void ends_of(tag_t edge, double a[3], double b[3]) {
  int verts = 0;
  ASSERT_EQ(UF_MODL_ask_edge_verts(edge, a, b, &verts), 0);
  ASSERT_EQ(verts, 2);
}

bool spans_x_at(tag_t edge, double y, double z, double x0, double x1) {
  double a[3], b[3];
  ends_of(edge, a, b);
  return a[1] == y && b[1] == y && a[2] == z && b[2] == z &&
         ((a[0] == x0 && b[0] == x1) || (a[0] == x1 && b[0] == x0));
}

TEST(ProgSheetWireframe, EdgesStandingForTheSides) {
  kxtest::fresh_session("wire.prt");
  tag_t e = electrode_with_head();
  side_edge_set s;
  // The whole electrode: the base plate runs the full width at depths 10
  // and 15, nothing at the reference depth z = 0.
  const double lo[3] = {0, 0, 0}, hi[3] = {30, 30, 15};
  ASSERT_EQ(analy_elec_top_wc(&e, 1, lo, hi, &s), 1);
  EXPECT_EQ(s.slot[0], NULL_TAG);
  EXPECT_EQ(s.slot[8], NULL_TAG);
  ASSERT_NE(s.slot[2], NULL_TAG);
  EXPECT_TRUE(spans_x_at(s.slot[2], 0, 10, 0, 30) || spans_x_at(s.slot[2], 0, 15, 0, 30));
  ASSERT_NE(s.slot[4], NULL_TAG);
  ASSERT_NE(s.slot[6], NULL_TAG);
  ASSERT_NE(s.slot[11], NULL_TAG);
  // The head's box, its corner a little off zero: its bottom edges lie on
  // the reference depth after rounding.
  const double hlo[3] = {10, 10, -0.0004}, hhi[3] = {20, 20, 10};
  ASSERT_EQ(analy_elec_top_wc(&e, 1, hlo, hhi, &s), 1);
  ASSERT_NE(s.slot[0], NULL_TAG);
  EXPECT_TRUE(spans_x_at(s.slot[0], 10, 0, 10, 20));
  ASSERT_NE(s.slot[1], NULL_TAG);
  EXPECT_TRUE(spans_x_at(s.slot[1], 20, 0, 10, 20));
  // The front view: the depth plane is Y maximum, v is Z.
  ASSERT_EQ(analy_elec_front_wc(&e, 1, lo, hi, &s), 1);
  ASSERT_NE(s.slot[1], NULL_TAG);
  EXPECT_TRUE(spans_x_at(s.slot[1], 30, 15, 0, 30));
  EXPECT_EQ(s.slot[0], NULL_TAG);  // no edge at Z = 0 spans the width
  // Without solids the record is left as it was.
  side_edge_set untouched;
  std::memset(&untouched, 0x11, sizeof untouched);
  EXPECT_EQ(analy_elec_right_wc(&e, 0, lo, hi, &untouched), 0);
  EXPECT_EQ(untouched.slot[3], 0x11111111u);
}

TEST(ProgSheetWireframe, LongestEdgeOnASideIsTheFirstOfEqualOnes) {
  kxtest::fresh_session("wire2.prt");
  tag_t a = kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t b = kxfix::block(20, 0, 0, 10, 10, 10);
  tag_t both[2] = {a, b};
  side_edge_set s;
  const double lo[3] = {0, 0, 0}, hi[3] = {30, 10, 10};
  ASSERT_EQ(analy_elec_top_wc(both, 2, lo, hi, &s), 1);
  // No edge spans the common box; the longest on Y min is block a's.
  EXPECT_EQ(s.slot[0], NULL_TAG);
  EXPECT_EQ(s.slot[2], NULL_TAG);
  ASSERT_NE(s.slot[4], NULL_TAG);
  double p[3], q[3];
  ends_of(s.slot[4], p, q);
  EXPECT_LE(std::fmax(p[0], q[0]), 10);
  // The X maximum side is block b's alone.
  ASSERT_NE(s.slot[11], NULL_TAG);
  ends_of(s.slot[11], p, q);
  EXPECT_EQ(p[0], 30);
  // A blanked solid gives nothing: the X maximum side stays empty.
  ASSERT_EQ(UF_OBJ_set_blank_status(b, UF_OBJ_BLANKED), 0);
  ASSERT_EQ(analy_elec_top_wc(both, 2, lo, hi, &s), 1);
  EXPECT_EQ(s.slot[11], NULL_TAG);
  EXPECT_EQ(s.slot[9], NULL_TAG);
}

TEST(ProgSheetModelViews, ViewsInTheMachiningSystemTakeTheFirstFreeNumber) {
  kxtest::fresh_session("views.prt");
  // A machining system with Z along -Y and X along -Z: code 404.
  const double m[9] = {0, 0, -1, 1, 0, 0, 0, -1, 0}, origin[3] = {5, 6, 7};
  tag_t matrix = NULL_TAG, mcs = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
  ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &mcs), 0);
  // A view of number 1 and a non-view object named like number 2.
  ASSERT_EQ(uc6450("", "KX_WCS_VIEW1", 0, 0), 0);
  tag_t other = kxfix::block(0, 0, 0, 1, 1, 1);
  ASSERT_EQ(UF_OBJ_set_name(other, "KX_WCS_VIEW2"), 0);
  char layout_before[UF_OBJ_NAME_BUFSIZE] = "", work_before[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(uc6466(layout_before, work_before), 0);
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  tag_t top = NULL_TAG, iso = NULL_TAG;
  int code = -1;
  ASSERT_EQ(create_modl_vie(&run, mcs, &top, &iso, &code), 1);
  EXPECT_EQ(code, 404);
  EXPECT_STREQ(prog_current_top_view_name(), "KX_WCS_VIEW2");
  EXPECT_STREQ(prog_current_iso_view_name(), "KX_WCS_ISO_VIEW1");
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(UF_OBJ_ask_name(top, name), 0);
  EXPECT_STREQ(name, "KX_WCS_VIEW2");
  tag_t view_matrix = NULL_TAG;
  double v[9];
  ASSERT_EQ(UF_CSYS_ask_matrix_of_object(top, &view_matrix), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(view_matrix, v), 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(v[i], m[i], 1e-9) << i;
  // The layout's work view is the one before.
  char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(uc6466(layout, work), 0);
  EXPECT_STRCASEEQ(layout, layout_before);
  EXPECT_STRCASEEQ(work, work_before);
  // Again: the next free numbers.
  ASSERT_EQ(create_modl_vie(&run, mcs, &top, &iso, &code), 1);
  EXPECT_STREQ(prog_current_top_view_name(), "KX_WCS_VIEW3");
  EXPECT_STREQ(prog_current_iso_view_name(), "KX_WCS_ISO_VIEW2");
  // The origin point on layer 255.
  tag_t point = NULL_TAG;
  ASSERT_EQ(create_mcs_ori_poin(&run, mcs, &point), 1);
  double at[3];
  ASSERT_EQ(UF_CURVE_ask_point_data(point, at), 0);
  EXPECT_EQ(at[0], 5);
  EXPECT_EQ(at[2], 7);
  UF_OBJ_disp_props_t props;
  ASSERT_EQ(UF_OBJ_ask_display_properties(point, &props), 0);
  EXPECT_EQ(props.layer, 255);
}

// The ordinates of the top view of a 20 x 10 block drawn at scale 1, from
// a machining origin at (mx, my) on its top: value and dogleg of each.
struct Ordinate {
  double value;
  bool dogleg;
  double text[2];    // where its text stands on the sheet
  double origin[2];  // the machining origin on the sheet
};
std::vector<Ordinate> top_ordinates(double mx, double my) {
  kxtest::fresh_session("ords.prt");
  tag_t e = kxfix::block(0, 0, 0, 20, 10, 5);
  const tag_t view = top_view_on_new_drawing("S1");
  double p[3] = {mx, my, 5};
  tag_t point = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_point(p, &point), 0);
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  const double mn[3] = {0, 0, 0}, mxc[3] = {20, 10, 5};
  side_edge_set edges;
  EXPECT_EQ(create_top_view_ord_dims(&run, view, point, 101, mn, mxc, &e, 1, &edges), 1);
  std::vector<Ordinate> out;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t d = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, NULL_TAG); d != NULL_TAG;
       d = UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, d)) {
    double value = 0, angle = 0, offset = 0, text_at[3] = {0, 0, 0}, m[2] = {0, 0};
    char text[UF_DRF_MAX_TEXT_BUFSIZE];
    EXPECT_EQ(UF_DRF_ask_dim_value(d, &value, text), 0);
    EXPECT_EQ(UF_DRF_ask_ord_dogleg(d, &angle, &offset), 0);
    EXPECT_EQ(UF_DRF_ask_origin(d, text_at), 0);
    EXPECT_EQ(UF_VIEW_map_model_to_drawing(view, p, m), 0);
    out.push_back({value, angle != 0, {text_at[0], text_at[1]}, {m[0], m[1]}});
  }
  return out;
}

TEST(ProgSheetTopOrdinates, SidesNearTheOriginMoveAside) {
  // The origin 3 above the Y-minimum side, 5 right of the X-minimum one:
  // in Y the base, the bottom (3, within 4.3: a dogleg) and the top (7); in
  // X the base, the left (5, no dogleg) and the right (15).
  std::vector<Ordinate> d = top_ordinates(5, 3);
  ASSERT_EQ(d.size(), 6u);
  const double values[6] = {0, 3, 7, 0, 5, 15};
  const bool doglegs[6] = {false, true, false, false, false, false};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(d[i].value, values[i], 1e-6) << i;
    EXPECT_EQ(d[i].dogleg, doglegs[i]) << i;
  }
  EXPECT_NEAR(d[1].text[1], d[1].origin[1] - 2.15, 1e-6);  // the bottom's text below the origin's
  // On the Y-minimum side: no bottom dimension in Y.
  d = top_ordinates(5, 0);
  ASSERT_EQ(d.size(), 5u);
  EXPECT_NEAR(d[1].value, 10, 1e-6);
  // Left of the electrode: the left side's gap is negative, a dogleg.
  d = top_ordinates(-2, 5);
  ASSERT_EQ(d.size(), 6u);
  EXPECT_NEAR(d[4].value, 2, 1e-6);
  EXPECT_TRUE(d[4].dogleg);
  EXPECT_NEAR(d[4].text[0], d[4].origin[0] - 6.45, 1e-6);  // left of the origin's text
  EXPECT_NEAR(d[5].value, 22, 1e-6);
  EXPECT_FALSE(d[5].dogleg);
}

TEST(ProgSheetBodyAnalysis, BoxOfSolidsInATurnedSystem) {
  kxtest::fresh_session("turned.prt");
  tag_t b = kxfix::block(0, 0, 0, 10, 20, 30);
  // A system turned a quarter about Z at (100, 0, 0): X along absolute Y.
  const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {100, 0, 0};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
  ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
  double mn[3], mx[3];
  ASSERT_EQ(MY_solids_box_edge(&b, csys, 1, mn, mx), 1);
  const double emn[3] = {0, 90, 0}, emx[3] = {20, 100, 30};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(mn[k], emn[k], 1e-9) << k;
    EXPECT_NEAR(mx[k], emx[k], 1e-9) << k;
  }
  tag_t none = NULL_TAG;
  EXPECT_EQ(MY_solids_box_edge(&none, csys, 1, mn, mx), 0);
}

}  // namespace

namespace {

// The notes of the display part and where each stands.
std::vector<std::vector<double>> note_places() {
  std::vector<std::vector<double>> out;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t d = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); d != NULL_TAG;
       d = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, d)) {
    int type = 0, subtype = 0;
    double at[3] = {0, 0, 0};
    if (UF_OBJ_ask_type_and_subtype(d, &type, &subtype) == 0 && subtype == UF_draft_note_subtype &&
        UF_DRF_ask_origin(d, at) == 0)
      out.push_back({at[0], at[1]});
  }
  return out;
}

tag_t frame_at(double x) {
  const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {x, 0, 0};
  tag_t matrix = NULL_TAG, frame = NULL_TAG;
  EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
  EXPECT_EQ(UF_CSYS_create_csys(origin, matrix, &frame), 0);
  return frame;
}

}  // namespace

// Two electrodes 4 wide side by side in a top view at scale 1: the first's
// name goes above it, the second's below, 5 under its box, and 4 further
// down where the sheet's machining origin (whose axis names stand there)
// lies under it. Two sheets of one pass in two machining systems: each
// sheet's names keep clear of its own origin, whichever sheet came first.
TEST(ProgSheetNames, ANameBelowKeepsClearOfItsOwnSheetsOrigin) {
  kxtest::fresh_session("names.prt");
  tag_t e1 = kxfix::block(0, 0, 0, 4, 4, 5), e2 = kxfix::block(10, 0, 0, 4, 4, 5);
  ASSERT_EQ(UF_OBJ_set_name(e1, "E1"), 0);
  ASSERT_EQ(UF_OBJ_set_name(e2, "E2"), 0);
  const tag_t far_frame = frame_at(80), near_frame = frame_at(12);
  const tag_t view = top_view_on_new_drawing("S1");
  ASSERT_NE(view, NULL_TAG);
  double low[3] = {10, 0, 5}, low_on_sheet[2];
  ASSERT_EQ(UF_VIEW_map_model_to_drawing(view, low, low_on_sheet), 0);
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  run.config_path = FRAME_CONF_DIR "\\config_prog_sheet_elec_auto.def";
  run.state.prog_sheet_add_aix = 1;
  const tag_t bodies[2] = {e1, e2};
  // (the sheet's frame, how far below the box the second name stands)
  const struct { tag_t frame; double below; } sheets[] = {{far_frame, 5}, {near_frame, 9}, {far_frame, 5}};
  for (const auto& sheet : sheets) {
    const size_t before = note_places().size();
    run.mcs = sheet.frame;
    ASSERT_EQ(disp_draw_elec_nam(&run, view, bodies, 2), 1);
    const std::vector<std::vector<double>> notes = note_places();
    ASSERT_EQ(notes.size(), before + 2);
    const double lowest = std::min(notes[before][1], notes[before + 1][1]);
    EXPECT_NEAR(lowest, low_on_sheet[1] - sheet.below, 1e-9) << "frame at x " << (sheet.frame == near_frame ? 12 : 80);
  }
}
