// The shared routines of the trim and split commands: whole-number rounding
// and the side-trim proposals, circles and plane normals, menu texts, face
// convexity, and the side each road keeps, checked on the volumes it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "geomlib.h"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "trim_split.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

using kxfix::block;
using kxfix::cylinder;
using kxfix::volume_of;

const double kPi = M_PI;

TEST(WholeNumber, RoundsHalfAwayFromZeroThroughItsPrintedForm) {
  struct Case {
    double x, whole;
  };
  const Case cases[] = {
      {12.5, 13}, {-0.4, 0}, {7.0, 7}, {2.5, 3}, {-2.5, -3}, {0.0, 0}, {0.49, 0}, {-0.9, -1},
      // a hair below a half prints as the half and rounds up
      {2.4999996, 3}, {2.4999994, 2}, {-12.37, -12}, {1e6 + 0.5, 1e6 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    double w = MY_round_to_whole(c.x);
    EXPECT_EQ(w, c.whole);
    EXPECT_FALSE(std::signbit(w) && w == 0) << "no negative zero";
  }
}

TEST(WholeNumber, SideTrimProposesTheWholeNumberBelowOrAbove) {
  struct Case {
    double c, even, odd;
  };
  const Case cases[] = {{12.37, 12, 13}, {12.0, 12, 13}, {0.0, -1, 1}, {-2.3, -3, -2}, {-2.0, -3, -2}, {0.5, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    for (int option = 0; option < 6; ++option)
      EXPECT_EQ(side_trim_proposal(option, c.c), option % 2 == 0 ? c.even : c.odd) << "option " << option;
  }
}

TEST(Geometry, CircleThroughThreePoints) {
  double c[3], r = 0;
  const double a[3] = {10, 0, 5}, b[3] = {0, 10, 5}, d[3] = {-10, 0, 5};
  ASSERT_EQ(MY_circle_from_3_points(a, b, d, c, &r), 1);
  EXPECT_NEAR(r, 10, 1e-9);
  EXPECT_NEAR(c[0], 0, 1e-9);
  EXPECT_NEAR(c[1], 0, 1e-9);
  EXPECT_NEAR(c[2], 5, 1e-9);
  const double same[3] = {10, 0.0005, 5}, on_line[3] = {20, -10, 5};
  EXPECT_EQ(MY_circle_from_3_points(a, same, b, c, &r), 0) << "two points within 0.001";
  EXPECT_EQ(MY_circle_from_3_points(a, b, on_line, c, &r), 0) << "three points on a line";
}

TEST(Geometry, PlaneThroughTwoPointsAndADirection) {
  struct Case {
    const char *what;
    double p1[3], p2[3], dir[3];
    int ok;
    double normal[3];
  };
  const Case cases[] = {
      {"points along X, direction Z", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, 1, {0, -1, 0}},
      {"points along Y, direction Z", {5, 0, 3}, {5, 7, 3}, {0, 0, 1}, 1, {1, 0, 0}},
      {"direction along the points' line", {0, 0, 0}, {10, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},
      {"direction against the line", {0, 0, 0}, {0, 0, 4}, {0, 0, -1}, 0, {0, 0, 0}},
      {"points that coincide", {1, 2, 3}, {1, 2, 3}, {0, 0, 1}, 0, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    double n[3] = {9, 9, 9};
    ASSERT_EQ(plane_normal_through_line(c.p1, c.p2, c.dir, n), c.ok);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], c.ok ? c.normal[k] : 9, 1e-12);
  }
}

TEST(MenuText, CutsAtACharacterBoundary) {
  char out[TRIM_MENU_ITEM_BUFSIZE];
  copy_menu_text(out, "keep");
  EXPECT_STREQ(out, "keep");
  // 36 ASCII bytes and a two-byte character: the character does not fit whole.
  std::string text(36, 'a');
  text += kxtest::gbk("面");
  copy_menu_text(out, text.c_str());
  EXPECT_EQ(std::string(out), std::string(36, 'a'));
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += kxtest::gbk("面");
  copy_menu_text(out, wide.c_str());
  EXPECT_EQ(std::strlen(out), 36u);
}

TEST(SideFlags, TheTablesOfEachRoad) {
  EXPECT_EQ(plane_trim_side(1), 0);
  EXPECT_EQ(plane_trim_side(0), 1);
  struct Curved {
    int same, sign, flag;
  };
  for (const Curved &c : {Curved{1, -1, 1}, Curved{1, 1, 0}, Curved{0, 1, 1}, Curved{0, -1, 0}})
    EXPECT_EQ(curved_trim_side(c.same, c.sign), c.flag) << c.same << " " << c.sign;
  struct Sheet {
    int same, opposed, flag;
  };
  for (const Sheet &c : {Sheet{1, 1, 1}, Sheet{0, 0, 1}, Sheet{1, 0, 0}, Sheet{0, 1, 0}})
    EXPECT_EQ(sheet_trim_side(c.same, c.opposed), c.flag) << c.same << " " << c.opposed;
}

// The face of kind type of the body.
tag_t face_of_type(tag_t body, int type) {
  for (tag_t f : kxfix::faces_of(body)) {
    int t = 0;
    if (UF_MODL_ask_face_type(f, &t) == 0 && t == type) return f;
  }
  return NULL_TAG;
}

// A 40 x 40 x 40 block with a blind bore of diameter 10 and depth 20 from the top.
tag_t block_with_bore() {
  tag_t b = block(0, 0, 0, 40, 40, 40);
  EXPECT_EQ(UF_MODL_subtract_bodies(b, cylinder(20, 20, 20, 10, 30)), 0);
  return b;
}

tag_t sphere(double x, double y, double z, double diameter) {
  double c[3] = {x, y, z};
  char d[32];
  std::snprintf(d, sizeof d, "%g", diameter);
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, c, d, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

TEST(Convexity, OfCurvedFacesSeenFromOutsideTheirBody) {
  struct Case {
    const char *what;
    std::function<tag_t()> face;
    int sign;
  };
  const Case cases[] = {
      {"a bore's wall", [] { return face_of_type(block_with_bore(), UF_MODL_CYLINDRICAL_FACE); }, -1},
      {"a round bar's wall", [] { return face_of_type(cylinder(0, 0, 0, 10, 20), UF_MODL_CYLINDRICAL_FACE); }, 1},
      {"a ball", [] { return face_of_type(sphere(0, 0, 0, 20), UF_MODL_SPHERICAL_FACE); }, 1},
      {"a spherical dent",
       [] {
         tag_t b = block(0, 0, 0, 40, 40, 40);
         EXPECT_EQ(UF_MODL_subtract_bodies(b, sphere(20, 20, 40, 20)), 0);
         return face_of_type(b, UF_MODL_SPHERICAL_FACE);
       },
       -1},
      {"a plane", [] { return face_of_type(block(0, 0, 0, 5, 5, 5), UF_MODL_PLANAR_FACE); }, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t face = c.face();
    ASSERT_NE(face, NULL_TAG);
    EXPECT_EQ(ask_face_convex_sign(face), c.sign);
  }
}

using kxfix::body_count;

int keep_always() { return 1; }
int reverse_always() { return 0; }

// What each road leaves of a solid, by its volume: the side flag the road
// chooses against the host's convention is what these pin.
TEST(Roads, KeepTheSideTheFaceTurnsAwayFrom) {
  const double through = kPi * 25 * 40;
  struct Case {
    const char *what;
    // Builds the scene, answers the solid and the face to trim by.
    std::function<void(tag_t &, tag_t &)> scene;
    trim_keep_fn keep;
    double volume;
  };
  const Case cases[] = {
      {"the solid's own bore goes through it",
       [](tag_t &s, tag_t &f) {
         s = block_with_bore();
         f = face_of_type(s, UF_MODL_CYLINDRICAL_FACE);
       },
       keep_always, 64000 - through},
      {"another body's round bar keeps what lies outside it",
       [](tag_t &s, tag_t &f) {
         s = block(0, 0, 0, 40, 40, 40);
         f = face_of_type(cylinder(20, 20, 30, 10, 5), UF_MODL_CYLINDRICAL_FACE);
       },
       keep_always, 64000 - through},
      {"reversed: only the core inside the bar stays",
       [](tag_t &s, tag_t &f) {
         s = block(0, 0, 0, 40, 40, 40);
         f = face_of_type(cylinder(20, 20, 30, 10, 5), UF_MODL_CYLINDRICAL_FACE);
       },
       reverse_always, through},
      {"another body's ball makes a dent",
       [](tag_t &s, tag_t &f) {
         s = block(0, 0, 0, 40, 40, 40);
         f = face_of_type(sphere(20, 20, 40, 20), UF_MODL_SPHERICAL_FACE);
       },
       keep_always, 64000 - 4.0 / 3.0 * kPi * 1000 / 2},
  };
  static const curved_road_texts texts = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t solid = NULL_TAG, face = NULL_TAG;
    c.scene(solid, face);
    ASSERT_NE(face, NULL_TAG);
    size_t bodies_before = body_count();
    EXPECT_EQ(curved_tool_trim(solid, face, ask_trim_face_kind(face), &texts, c.keep), 1);
    EXPECT_NEAR(volume_of(solid), c.volume, 1e-2);
    EXPECT_EQ(body_count(), bodies_before) << "the large tool body is gone";
  }
}

TEST(Roads, APlaneOfTheSolidCutsAwayWhatLiesBeyondIt) {
  struct Case {
    const char *what;
    bool own_face;
    trim_keep_fn keep;
    double volume;
  };
  // An L: a 50 x 20 x 10 foot with a 10 x 20 x 20 column at x 0..10.
  const Case cases[] = {
      {"the column's side plane, own face: the foot beyond it goes", true, keep_always, 6000},
      {"the same, reversed: the column goes", true, reverse_always, 8000},
      {"another body's face at x 10: what overlaps that body goes", false, keep_always, 8000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t l = block(0, 0, 0, 50, 20, 10);
    ASSERT_EQ(UF_MODL_unite_bodies(l, block(0, 0, 10, 10, 20, 20)), 0);
    tag_t face = NULL_TAG;
    if (c.own_face) {
      for (tag_t f : kxfix::faces_of(l)) {
        double box[6];
        UF_MODL_ask_bounding_box(f, box);
        double p[3], d[3], r, rd;
        int t, nd;
        UF_MODL_ask_face_data(f, &t, p, d, box, &r, &rd, &nd);
        if (t == UF_MODL_PLANAR_FACE && d[0] > 0.99 && std::fabs(p[0] - 10) < 1e-6) face = f;
      }
    } else {
      // A body at x -20..10: its +X face lies in the column's side plane.
      face = kxfix::face_facing(block(-20, -5, -5, 30, 30, 40), 1, 0, 0);
    }
    ASSERT_NE(face, NULL_TAG);
    EXPECT_EQ(plane_tool_trim(l, face, "D:\\kx_conf\\lang\\none.txt", "x:", c.keep), 1);
    EXPECT_NEAR(volume_of(l), c.volume, 1e-6);
  }
}

}  // namespace

namespace {

// Each face's trim sits behind its own visible mark, so undo steps back one
// face at a time: the last mark takes back the plane's trim and leaves the
// bore's, and the bore's own mark takes the bore's back.
TEST(Roads, UndoTakesBackOneFaceAtATime) {
  static const curved_road_texts texts = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  kxtest::fresh_session();
  tag_t solid = block_with_bore();
  const double start = volume_of(solid);
  ASSERT_EQ(curved_tool_trim(solid, face_of_type(solid, UF_MODL_CYLINDRICAL_FACE), TRIM_FACE_CYLINDER, &texts,
                             keep_always),
            1);
  const double after_bore = volume_of(solid);
  EXPECT_LT(after_bore, start);
  tag_t other = block(30, -5, -5, 20, 50, 50);
  ASSERT_EQ(plane_tool_trim(solid, kxfix::face_facing(other, -1, 0, 0), "D:\\kx_conf\\lang\\none.txt", "x:",
                            keep_always),
            1);
  EXPECT_NEAR(volume_of(solid), 30 * 40 * 40 - kPi * 25 * 40, 1e-2) << "what overlaps the other block goes";
  ASSERT_EQ(UF_UNDO_undo_to_last_mark(), 0);
  EXPECT_NEAR(volume_of(solid), after_bore, 1e-2);

  kxtest::fresh_session();
  solid = block_with_bore();
  ASSERT_EQ(curved_tool_trim(solid, face_of_type(solid, UF_MODL_CYLINDRICAL_FACE), TRIM_FACE_CYLINDER, &texts,
                             keep_always),
            1);
  ASSERT_EQ(UF_UNDO_undo_to_last_mark(), 0);
  EXPECT_NEAR(volume_of(solid), start, 1e-2);
}

}  // namespace

namespace {

// A half ring's toroidal face: its level edge sets the tool torus at the
// tube's height, and the whole ring's inside goes from the plate it lies in.
TEST(Roads, AHalfRingTrimsByItsWholeTorus) {
  static const curved_road_texts texts = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  kxtest::fresh_session();
  double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, major = 20, minor = 5;
  tag_t ring = NULL_TAG, plane = NULL_TAG, feature = NULL_TAG;
  ASSERT_EQ(uf6503(centre, &major, &minor, axis, &ring), 0);
  double origin[3] = {0, 0, 0}, normal[3] = {0, 1, 0};
  ASSERT_EQ(UF_MODL_create_fixed_dplane(origin, normal, &plane), 0);
  ASSERT_EQ(UF_MODL_trim_body(ring, plane, 1, &feature), 0);
  tag_t face = face_of_type(ring, UF_MODL_TOROIDAL_FACE);
  ASSERT_NE(face, NULL_TAG);
  ASSERT_EQ(ask_trim_face_kind(face), TRIM_FACE_TORUS);
  tag_t plate = block(-50, -50, -10, 100, 100, 20);
  EXPECT_EQ(curved_tool_trim(plate, face, TRIM_FACE_TORUS, &texts, keep_always), 1);
  EXPECT_NEAR(volume_of(plate), 200000 - 2 * kPi * kPi * major * minor * minor, 1e-1);
}

}  // namespace

namespace {

// The enlarged-sheet road on a face whose sheets never reach the solid: the
// first enlargement is by half; when it succeeds every later sheet grows the
// last one by 30 % until nine growths did not help; when it fails the face is
// enlarged by 40, 30, 20, 10 and 0 % in turn. Each row fails the listed
// enlargements and expects how many were asked and which text ended the road.
TEST(Roads, EnlargementSequences) {
  static const enlarged_road_texts texts = {FRAME_LANG_DIR "\\body_clip_by_face.txt", "enlarge_tri_01:",
                                            "enlarge_tri_02:", "enlarge_tri_03:", "enlarge_tri_04:"};
  struct Case {
    const char *what;
    std::vector<int> failing;  // enlargement calls that fail, from 1
    int asked;                 // enlargements asked in all
    const char *ending;        // the start of the text shown
  };
  const Case cases[] = {
      {"half, then nine growths by 30 %", {}, 10, "面扩展多次后仍然不能修剪"},
      {"a growth that fails ends the road", {3}, 3, "高亮显示的面无法再扩展"},
      {"half fails: 40, 30, 20, 10 and 0 %", {1}, 6, "高亮显示的面无法修剪"},
      {"a shrink that fails goes on with the next", {1, 3}, 6, "高亮显示的面无法修剪"},
      {"nothing down to 0 % can be made", {1, 2, 3, 4, 5, 6}, 6, "高亮显示的面无法扩展"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t solid = block(0, 0, 0, 40, 40, 40);
    // a plate far off the solid: neither the face nor any sheet of it cuts it
    tag_t face = kxfix::face_facing(block(100, 0, 0, 10, 20, 20), 1, 0, 0);
    const double start = volume_of(solid);
    ASSERT_EQ(kx_fail_call("UF_MODL_create_enlarge", 0, 0), 0);
    for (int n : c.failing) ASSERT_EQ(kx_fail_call("UF_MODL_create_enlarge", n, UF_err_bad_parameter_number_1), 0);
    EXPECT_EQ(enlarged_sheet_trim(solid, face, &texts, NULL, 0), 0);
    EXPECT_EQ(kx_fault_calls_seen("UF_MODL_create_enlarge"), c.asked);
    const std::string shown = kx::session().transcript.text_of("message");
    EXPECT_NE(shown.find(c.ending), std::string::npos) << shown;
    EXPECT_NEAR(volume_of(solid), start, 1e-6) << "the solid is as it was";
    kx_clear_faults();
  }
}

}  // namespace

namespace {

// The cone of a hole about (20, 20) in the 40 x 40 x 40 block with its apex
// at z apex and half angle degrees, up past the block's top: what a trim
// by a cone face of the hole takes away.
tag_t cone_up_from(double apex, double degrees) {
  const double height = 60, top = 2 * height * std::tan(degrees * kPi / 180);
  double origin[3] = {20, 20, apex}, up[3] = {0, 0, 1};
  char h[32], d0[] = "0", d1[32];
  std::snprintf(h, sizeof h, "%f", height);
  std::snprintf(d1, sizeof d1, "%f", top);
  char *diameters[2] = {d0, d1};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, h, diameters, up, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

// A cone face of a hole trims by the whole cone it lies on, as a bore's
// wall trims by its whole cylinder: the drill point of a hole (its apex on
// the face) made here and read from a STEP file (its wall two faces, as
// other systems write it). The trim takes away what lies inside the cone,
// from its apex up through the block's top; judged against the test's own
// block with its own cone taken away. A countersink's cone holds nothing
// of the block (the bore lies inside it below the countersink): its trim
// is refused and the block stays as it was.
TEST(Roads, AHolesConeTrimsByItsWholeCone) {
  static const curved_road_texts texts = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  const double point = 5 / std::tan(59 * kPi / 180);   // the drill point's height below the bore
  struct Case {
    const char *what;
    bool countersunk, step;
    double apex, degrees;   // the cone the trim follows; degrees 0: the trim is refused
  };
  const Case cases[] = {
      {"a drill point", false, false, 30 - point, 59},
      {"a drill point read from STEP, the wall two halves", false, true, 30 - point, 59},
      {"a countersink", true, false, 30, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    kxtest::fresh_session();
    tag_t solid = kxfix::drill_hole(block(0, 0, 0, 40, 40, 40), 20, 20, 40, 10, 10, c.step);
    if (c.countersunk) {
      // Out from the bore's 10 at z 35 to 20 at the top, at 45 degrees.
      double origin[3] = {20, 20, 35}, up[3] = {0, 0, 1};
      char h[] = "5", d0[] = "10", d1[] = "20";
      char *diameters[2] = {d0, d1};
      tag_t feature = NULL_TAG, sink = NULL_TAG;
      ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, h, diameters, up, &feature), 0);
      ASSERT_EQ(UF_MODL_ask_feat_body(feature, &sink), 0);
      ASSERT_EQ(UF_MODL_subtract_bodies(solid, sink), 0);
    }
    if (c.step) {
      ASSERT_EQ(kxfix::write_step({solid}, dir.file("drilled.stp")), 0);
      ASSERT_TRUE(kxfix::open_as_display_part(dir.file("drilled.stp")));
      const std::vector<tag_t> read = kxfix::solid_bodies_of_display_part();
      ASSERT_EQ(read.size(), 1u);
      solid = read[0];
      int walls = 0;
      for (tag_t f : kxfix::faces_of(solid)) {
        int t = 0;
        if (UF_MODL_ask_face_type(f, &t) == 0 && t == UF_MODL_CYLINDRICAL_FACE) ++walls;
      }
      ASSERT_EQ(walls, 2) << "the wall read back as two faces";
    }
    // The countersink's cone is the one at the top; the drill point's the only one.
    tag_t face = NULL_TAG;
    for (tag_t f : kxfix::faces_of(solid)) {
      int t = 0;
      double box[6];
      if (UF_MODL_ask_face_type(f, &t) == 0 && t == UF_MODL_CONICAL_FACE && UF_MODL_ask_bounding_box(f, box) == 0 &&
          (box[5] > 39.99) == c.countersunk)
        face = f;
    }
    ASSERT_NE(face, NULL_TAG);
    ASSERT_EQ(ask_trim_face_kind(face), TRIM_FACE_CONE);
    const size_t bodies_before = body_count();
    const double before = volume_of(solid);
    EXPECT_EQ(curved_tool_trim(solid, face, TRIM_FACE_CONE, &texts, keep_always), c.degrees > 0 ? 1 : 0);
    EXPECT_EQ(body_count(), bodies_before) << "the large tool body is gone";
    if (c.degrees == 0) {
      EXPECT_NEAR(volume_of(solid), before, 1e-6) << "refused: the block as it was";
      continue;
    }
    tag_t expected = kxfix::drill_hole(block(0, 0, 0, 40, 40, 40), 20, 20, 40, 10, 10, false);
    ASSERT_EQ(UF_MODL_subtract_bodies(expected, cone_up_from(c.apex, c.degrees)), 0);
    const double want = volume_of(expected);
    EXPECT_NEAR(volume_of(solid), want, 0.01) << "mm3";
    // Where the trimmed block is: it holds the test's block less a cone
    // 0.01 wider (its apex 0.01 lower) and lies within the block less a
    // cone 0.01 narrower, so that no face of the test's solids lies on
    // the trimmed face (the kernel's Booleans of two faces on one cone
    // fail or not by the last digits of the cones' data).
    for (const double shift : {-0.01, 0.01}) {
      tag_t bound = kxfix::drill_hole(block(0, 0, 0, 40, 40, 40), 20, 20, 40, 10, 10, false);
      ASSERT_EQ(UF_MODL_subtract_bodies(bound, cone_up_from(c.apex + shift, c.degrees)), 0);
      const double common = kxfix::common_volume(solid, bound), whole = shift < 0 ? volume_of(bound) : want;
      EXPECT_NEAR(common, whole, 0.01) << (shift < 0 ? "mm3 of the wider cone's block outside the trimmed one"
                                                     : "mm3 of the trimmed block outside the narrower cone's");
    }
  }
}

}  // namespace

namespace {

// The face of the body of that type lying in the box.
tag_t face_in_box(tag_t body, int type, const double lo[3], const double hi[3]) {
  for (tag_t f : kxfix::faces_of(body)) {
    int t = 0;
    double box[6];
    if (UF_MODL_ask_face_type(f, &t) != 0 || t != type || UF_MODL_ask_bounding_box(f, box) != 0) continue;
    if (box[0] > lo[0] && box[1] > lo[1] && box[2] > lo[2] && box[3] < hi[0] && box[4] < hi[1] && box[5] < hi[2])
      return f;
  }
  return NULL_TAG;
}

// The solid cone the face lies on, from its apex 400 along the way it
// widens: its apex and half angle from the face's data, each of the face's
// vertices checked to lie on it (so the test's cone is the face's own).
tag_t own_cone_of(tag_t face) {
  int type = 0, sense = 0;
  double point[3], axis[3], box[6], radius = 0, half = 0;
  EXPECT_EQ(UF_MODL_ask_face_data(face, &type, point, axis, box, &radius, &half, &sense), 0);
  const double s = std::tan(std::fabs(half)), sign = half > 0 ? 1 : -1;
  double apex[3], widens[3];
  for (int k = 0; k < 3; ++k) {
    widens[k] = sign * axis[k];
    apex[k] = point[k] - radius / s * widens[k];
  }
  uf_list_p_t edges = NULL;
  int count = 0;
  EXPECT_EQ(UF_MODL_ask_face_edges(face, &edges), 0);
  UF_MODL_ask_list_count(edges, &count);
  EXPECT_GT(count, 0);
  for (int j = 0; j < count; ++j) {
    tag_t e = NULL_TAG;
    double v[2][3];
    int n = 0;
    UF_MODL_ask_list_item(edges, j, &e);
    if (UF_MODL_ask_edge_verts(e, v[0], v[1], &n) != 0) continue;
    for (int i = 0; i < n; ++i) {
      double d[3] = {v[i][0] - apex[0], v[i][1] - apex[1], v[i][2] - apex[2]};
      const double along = d[0] * widens[0] + d[1] * widens[1] + d[2] * widens[2];
      const double off = std::sqrt(std::fmax(0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - along * along));
      EXPECT_NEAR(off, along * s, 1e-4) << "a vertex of the face off the test's cone";
    }
  }
  UF_MODL_delete_list(&edges);
  const double height = 400;
  char h[32], d0[] = "0", d1[32];
  std::snprintf(h, sizeof h, "%f", height);
  std::snprintf(d1, sizeof d1, "%f", 2 * height * s);
  char *diameters[2] = {d0, d1};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, apex, h, diameters, widens, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

// A cone face of a cavity insert (read from its STEP file) trims the insert
// by its whole cone: the pump nut's chamfer takes away what lies in the
// solid cone, judged by the test's own cone (its every vertex checked on
// the face) measured against the insert before the trim. (The chamfer at
// the nut's other end, its axis the other way in the file, and the motor
// housing's drafted walls trim alike; each trim of a chamfer costs the
// kernel some eight seconds, so one stands for them.)
TEST(Roads, AConeFaceOfACavityInsertTrimsByItsWholeCone) {
  static const curved_road_texts texts = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  struct Case {
    const char *what, *model;
    int type;
    double lo[3], hi[3];                 // the face's box lies within
    std::function<tag_t(tag_t)> tool;    // the test's own solid the trim takes away
  };
  const Case cases[] = {
      {"the nut's chamfer", "cavity-nut.step", UF_MODL_CONICAL_FACE, {61.7, 20.4, 28.5}, {73.6, 22.9, 50.1},
       own_cone_of},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(kxfix::open_as_display_part(kxtest::source_dir() + "/tests/data/models/" + c.model));
    const std::vector<tag_t> read = kxfix::solid_bodies_of_display_part();
    ASSERT_EQ(read.size(), 1u);
    tag_t face = face_in_box(read[0], c.type, c.lo, c.hi);
    ASSERT_NE(face, NULL_TAG);
    tag_t insert = read[0];
    const double before = volume_of(insert);
    // What the test's own solid takes from the insert, measured before the trim.
    const tag_t tool = c.tool ? c.tool(face) : NULL_TAG;
    const double taken = c.tool ? kxfix::common_volume(insert, tool) : 0;
    if (c.tool) EXPECT_GT(taken, 100) << "the test's solid takes something away";
    const size_t bodies_before = body_count();
    EXPECT_EQ(curved_tool_trim(insert, face, ask_trim_face_kind(face), &texts, keep_always), c.tool ? 1 : 0);
    EXPECT_EQ(body_count(), bodies_before) << "the large tool body is gone";
    // The kernel's booleans on a body of millions of mm3 agree to a few
    // parts in ten million.
    EXPECT_NEAR(volume_of(insert), before - taken, c.tool ? 1e-6 * before : 1e-6) << "mm3";
    if (c.tool) EXPECT_NEAR(kxfix::common_volume(insert, tool), 0, 0.05) << "mm3 left in the test's solid";
  }
}


// A fillet round the pump nut's half bore (read from the insert's STEP
// file): its torus face is bounded by half circles whose middles lie on the
// axis above and below the torus's centre, so the plane that levels the
// tool torus is found from the circles' middle points square to the axis
// (the chords' middles gave the axis itself, and the trim stopped on a
// vector of length 0). The ring holds none of the insert's steel: the
// insert's own trim is refused and it stays as it was. A block of the
// test's that the ring passes through once keeps what lies in the ring (the
// face is hollow seen from its own body, and what overlaps that body goes),
// judged by the test's own ring.
TEST(Roads, AFilletRoundAHalfBoreTrimsByItsWholeTorus) {
  static const curved_road_texts texts = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  for (bool insert_itself : {true, false}) {
    SCOPED_TRACE(insert_itself ? "the insert itself" : "a block the ring passes through");
    ASSERT_TRUE(kxfix::open_as_display_part(kxtest::source_dir() + "/tests/data/models/cavity-nut.step"));
    const std::vector<tag_t> read = kxfix::solid_bodies_of_display_part();
    ASSERT_EQ(read.size(), 1u);
    const double lo[3] = {30.9, 20.4, 33.9}, hi[3] = {63.1, 21.6, 50.1};
    tag_t face = face_in_box(read[0], UF_MODL_TOROIDAL_FACE, lo, hi);
    ASSERT_NE(face, NULL_TAG);
    ASSERT_EQ(ask_trim_face_kind(face), TRIM_FACE_TORUS);
    // The bore's fillet: radius 1 about the circle of 16 at y 21.5 round
    // the nut's axis (x 47, z 50).
    double centre[3] = {47, 21.5, 50}, axis[3] = {0, 1, 0}, major = 16, minor = 1;
    tag_t ring = NULL_TAG;
    ASSERT_EQ(uf6503(centre, &major, &minor, axis, &ring), 0);
    tag_t solid = insert_itself ? read[0] : block(25, 10, 40, 15, 20, 20);
    const double before = volume_of(solid), kept = insert_itself ? before : kxfix::common_volume(solid, ring);
    const size_t bodies_before = body_count();
    EXPECT_EQ(curved_tool_trim(solid, face, TRIM_FACE_TORUS, &texts, keep_always), insert_itself ? 0 : 1);
    EXPECT_EQ(body_count(), bodies_before) << "the large tool body is gone";
    EXPECT_NEAR(volume_of(solid), kept, 1e-3) << "mm3";
    if (!insert_itself) {
      EXPECT_GT(kept, 60) << "the ring's arc through the block";
      // What stays lies in the ring's arc: the tube of 1 about y 21.5, on
      // the circle of 16 left of the axis between z 40 and 60 (x 47 - 16 at
      // z 50, 47 - 16 cos(asin(10 / 16)) + 1 at most at the block's faces).
      double box[6];
      ASSERT_EQ(UF_MODL_ask_bounding_box(solid, box), 0);
      const double inner = 47 - 16 * std::cos(std::asin(10.0 / 16)) + 1;
      EXPECT_NEAR(box[0], 30, 1e-3);
      EXPECT_NEAR(box[1], 20.5, 1e-3);
      EXPECT_NEAR(box[4], 22.5, 1e-3);
      EXPECT_LE(box[3], inner + 0.5) << "a box of curved faces may stand off them a little";
      EXPECT_NEAR(box[2], 40, 1e-3);
      EXPECT_NEAR(box[5], 60, 1e-3);
    }
  }
}

}  // namespace

namespace {

// A road whose take-back mark cannot be set (its report) makes nothing: no
// tool, sheet or trial split of it stays in the part, and the solid keeps
// its volume. Each row fails the road's mark and a call the road would then
// have had to take back.
TEST(Roads, ARoadWhoseTakeBackMarkCannotBeSetMakesNothing) {
  static const curved_road_texts curved = {"D:\\kx_conf\\lang\\none.txt", "a:", "b:", "c:"};
  static const enlarged_road_texts enlarged = {FRAME_LANG_DIR "\\body_clip_by_face.txt", "enlarge_tri_01:",
                                               "enlarge_tri_02:", "enlarge_tri_03:", "enlarge_tri_04:"};
  using Road = int (*)(tag_t solid, tag_t face);
  struct Case {
    const char *what;
    tag_t (*face)(tag_t solid);  // made before the faults
    int mark;                    // the mark call that fails, from 1
    const char *other_call;      // and the call failing after it
    Road road;
  };
  const Case cases[] = {
      {"the curved tool, its face not measured",
       [](tag_t solid) { return face_of_type(solid, UF_MODL_CYLINDRICAL_FACE); }, 1, "UF_MODL_ask_face_uv_minmax",
       [](tag_t solid, tag_t face) { return curved_tool_trim(solid, face, TRIM_FACE_CYLINDER, &curved, keep_always); }},
      {"the enlarged sheet, its thickening refused",
       [](tag_t) { return kxfix::face_facing(block(100, 0, 0, 10, 20, 20), 1, 0, 0); }, 1,
       "UF_MODL_create_thicken_sheet",
       [](tag_t solid, tag_t face) { return enlarged_sheet_trim(solid, face, &enlarged, NULL, 0); }},
      {"the enlarged sheet's trial split",
       [](tag_t) { return kxfix::face_facing(block(-10, -10, 15, 60, 60, 5), 0, 0, -1); }, 2, nullptr,
       [](tag_t solid, tag_t face) { return enlarged_sheet_split(solid, face, &enlarged); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t solid = block_with_bore();
    tag_t face = c.face(solid);
    ASSERT_NE(face, NULL_TAG);
    const double start = volume_of(solid);
    const size_t before = body_count();
    ASSERT_EQ(kx_fail_call("UF_UNDO_set_mark", c.mark, UF_err_bad_parameter_number_1), 0);
    if (c.other_call) ASSERT_EQ(kx_fail_call(c.other_call, 1, UF_err_bad_parameter_number_1), 0);
    EXPECT_EQ(c.road(solid, face), 0);
    kx_clear_faults();
    EXPECT_EQ(body_count(), before) << "no body of the road stays";
    EXPECT_NEAR(volume_of(solid), start, 1e-6);
  }
}

}  // namespace
