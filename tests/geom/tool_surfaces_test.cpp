// Tools that follow a face's surface far beyond the face: the whole-torus
// primitive, and a large body's face replaced by a small face of the same
// surface, which then cuts what the small face alone could not.
#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_modl.h"

namespace {

using kxfix::block;
using kxfix::cylinder;
using kxfix::faces_of;
using kxfix::volume_of;

tag_t face_of_type(tag_t body, int type) {
  for (tag_t f : faces_of(body)) {
    int t = 0;
    if (UF_MODL_ask_face_type(f, &t) == 0 && t == type) return f;
  }
  return NULL_TAG;
}

TEST(Torus, AWholeTorusBodyOrTheReasonItCannotBe) {
  struct Case {
    const char *what;
    double major, minor;
    int code;
  };
  const Case cases[] = {
      {"a doughnut", 20, 5, 0},
      {"a minor radius as large as the major", 5, 5, UF_err_bad_parameter_number_5},
      {"no tube", 20, 0, UF_err_bad_parameter_number_5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    double centre[3] = {1, 2, 3}, axis[3] = {0, 0, 2};
    tag_t body = NULL_TAG;
    EXPECT_EQ(uf6503(centre, &c.major, &c.minor, axis, &body), c.code);
    if (c.code != 0) {
      EXPECT_EQ(body, NULL_TAG);
      continue;
    }
    EXPECT_NEAR(volume_of(body), 2 * M_PI * M_PI * c.major * c.minor * c.minor, 1e-3);
    tag_t face = face_of_type(body, UF_MODL_TOROIDAL_FACE);
    ASSERT_NE(face, NULL_TAG);
    int torus = 0;
    EXPECT_EQ(UF_MODL_ask_face_torus_type(face, &torus), 0);
    EXPECT_EQ(torus, UF_MODL_TORUS_DOUGHNUT);
  }
  double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 1;
  EXPECT_EQ(uf6503(centre, &r, &r, axis, nullptr), UF_err_bad_parameter_number_5);
}

// A blind bore's wall ends inside the block: trimming by it fails, but a
// cylinder 2500 long whose face is replaced by the wall cuts the bore through.
TEST(Replacement, ALongToolTakesTheShortFacesSurface) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 40, 40, 40);
  ASSERT_EQ(UF_MODL_subtract_bodies(b, cylinder(20, 20, 20, 10, 30)), 0);
  tag_t bore = face_of_type(b, UF_MODL_CYLINDRICAL_FACE);
  tag_t feature = NULL_TAG;
  EXPECT_NE(UF_MODL_trim_body(b, bore, 1, &feature), 0) << "the wall alone does not cut the block";
  tag_t tool = cylinder(20, 20, -1000, 10, 2500);
  tag_t long_face = face_of_type(tool, UF_MODL_CYLINDRICAL_FACE);
  ASSERT_EQ(UF_MODL_create_replace_face(&long_face, 1, nullptr, 0, bore, false, &feature), 0);
  EXPECT_NEAR(volume_of(tool), M_PI * 25 * 2500, 1e-2) << "the same surface: the tool keeps its size";
  ASSERT_EQ(UF_MODL_trim_body(b, long_face, 1, &feature), 0);
  EXPECT_NEAR(volume_of(b), 64000 - M_PI * 25 * 40, 1e-2);
}

}  // namespace

namespace {

// The offset sheet of a block's top (z 10) or of a bore's wall: where it
// lands, and what is refused. The original sheet stays where it was.
TEST(OffsetSheet, MovesAlongTheNormalsIntoANewSheet) {
  struct Case {
    const char *what;
    bool bore;        // the bore's wall instead of the top
    double distance;  // offset
    double tolerance;
    int code;
    double zmax;      // top: the new sheet's height; bore: its radius
  };
  const Case cases[] = {
      {"top up", false, 2.0, 0.025, 0, 12.0},
      {"top down", false, -0.02, 0.025, 0, 9.98},
      {"no distance", false, 0.0, 0.025, UF_err_bad_parameter_number_2, 0},
      {"no tolerance", false, 1.0, 0.0, UF_err_bad_parameter_number_3, 0},
      {"a bore's wall, outward along its normals (into the hole)", true, 1.0, 0.025, 0, 4.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t body = kxfix::block(0, 0, 0, 20, 20, 10);
    tag_t face = c.bore ? NULL_TAG : kxfix::face_facing(body, 0, 0, 1);
    if (c.bore) {
      tag_t bore = kxfix::cylinder(10, 10, 0, 10, 10);
      ASSERT_EQ(UF_MODL_subtract_bodies(body, bore), 0);
      face = face_of_type(body, UF_MODL_CYLINDRICAL_FACE);
    }
    ASSERT_NE(face, NULL_TAG);
    tag_t sheet = NULL_TAG, moved = 99;
    ASSERT_EQ(UF_MODL_extract_face(face, 0, &sheet), 0);
    EXPECT_EQ(uf5450(&sheet, &c.distance, &c.tolerance, &moved), c.code);
    if (c.code != 0) {
      EXPECT_EQ(moved, NULL_TAG);
      continue;
    }
    ASSERT_NE(moved, NULL_TAG);
    EXPECT_NE(moved, sheet);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(moved, &type), 0);
    EXPECT_EQ(type, UF_MODL_SHEET_BODY);
    double box[6], before[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(moved, box), 0);
    ASSERT_EQ(UF_MODL_ask_bounding_box(sheet, before), 0);
    if (c.bore) {
      EXPECT_NEAR((box[3] - box[0]) / 2, c.zmax, 0.03);
      EXPECT_NEAR((before[3] - before[0]) / 2, 5.0, 0.03);
    } else {
      EXPECT_NEAR(box[2], c.zmax, 1e-6);
      EXPECT_NEAR(box[5], c.zmax, 1e-6);
      EXPECT_NEAR(before[5], 10.0, 1e-6);
    }
  }
}

TEST(OffsetSheet, RefusesASolidAndMissingArguments) {
  kxtest::fresh_session();
  tag_t body = kxfix::block(0, 0, 0, 20, 20, 10);
  double d = 1.0, tol = 0.025;
  tag_t moved = 7;
  EXPECT_EQ(uf5450(&body, &d, &tol, &moved), UF_err_wrong_object_type);
  EXPECT_EQ(moved, NULL_TAG);
  EXPECT_EQ(uf5450(nullptr, &d, &tol, &moved), UF_err_bad_parameter_number_1);
  EXPECT_EQ(uf5450(&body, &d, &tol, nullptr), UF_err_bad_parameter_number_4);
}

}  // namespace
