// The sheet datum's rules: the origin where the faces' planes meet and the
// stored axes from face directions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_datum_rules.h"

namespace {

// A plane is fixed by its normal and one point on it, so the point may lie anywhere on the face;
// the box faces below use their centres.
struct Face {
  double normal[3];
  double point[3];
};

// The faces of the box (0, 0, 0)-(120, 80, 40), each with its centre.
const Face kMinX = {{-1, 0, 0}, {0, 40, 20}}, kMaxX = {{1, 0, 0}, {120, 40, 20}};
const Face kMinY = {{0, -1, 0}, {60, 0, 20}}, kMaxY = {{0, 1, 0}, {60, 80, 20}};
const Face kMinZ = {{0, 0, -1}, {60, 40, 0}}, kMaxZ = {{0, 0, 1}, {60, 40, 40}};

// The origin is compared only when the result is DATUM_ORIGIN_OK; in refused cases the zeros just
// fill the field.
struct OriginCase {
  const char* what;
  std::vector<Face> faces;
  int result;
  double origin[3];
};

// Two opposite faces form one group that stands for the plane halfway between them: x = 0 and x =
// 120 give 60, while z = 40 without its partner gives 40 itself. Fewer than three groups is
// DATUM_ORIGIN_FEW_PLANES; three groups whose normals lie in one plane is a separate result.
TEST(SheetDatumOrigin, ThePlanesOfTheFaceGroupsMeetAtTheOrigin) {
  const OriginCase cases[] = {
      {"three faces at a corner", {kMaxX, kMaxY, kMinZ}, DATUM_ORIGIN_OK, {120, 80, 0}},
      {"six faces: the box centre", {kMinX, kMaxX, kMinY, kMaxY, kMinZ, kMaxZ}, DATUM_ORIGIN_OK, {60, 40, 20}},
      {"pairs in any order", {kMaxZ, kMinX, kMinZ, kMaxY, kMaxX, kMinY}, DATUM_ORIGIN_OK, {60, 40, 20}},
      {"two pairs and one face", {kMinX, kMaxX, kMinY, kMaxY, kMaxZ}, DATUM_ORIGIN_OK, {60, 40, 40}},
      {"two directions only", {kMinX, kMaxX, kMinY}, DATUM_ORIGIN_FEW_PLANES, {0, 0, 0}},
      // A prism's three side faces: normals in one plane, no single point.
      {"normals in one plane",
       {{{0, -1, 0}, {0, 0, 0}}, {{0.866025, 0.5, 0}, {5, 3, 0}}, {{-0.866025, 0.5, 0}, {-5, 3, 0}}},
       DATUM_ORIGIN_NO_INTERSECTION,
       {0, 0, 0}},
      // A tilted plane x + z = 10 with the faces y = 0 and z = 0.
      {"a tilted face", {{{0.707107, 0, 0.707107}, {10, 0, 0}}, kMinY, kMinZ}, DATUM_ORIGIN_OK, {10, 0, 0}},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The zeroed set is the empty one, and each case needs its own because faces accumulate in it.
    datum_face_set set{};
    for (const Face& f : c.faces) {
      // Admitting only asks whether the face fits, with the faces taken so far; taking it
      // afterwards records it.
      ASSERT_EQ(datum_face_admit(&set, f.normal), DATUM_FACE_OK);
      datum_face_take(&set, f.normal, f.point);
    }
    // No case expects -1, so an origin left unwritten cannot pass as a result.
    double origin[3] = {-1, -1, -1};
    ASSERT_EQ(datum_origin_of_faces(&set, origin), c.result);
    if (c.result != DATUM_ORIGIN_OK) continue;
    for (int k = 0; k < 3; k++) EXPECT_NEAR(origin[k], c.origin[k], 1e-4) << "axis " << k;
  }
}

TEST(SheetDatumOrigin, RefusesAThirdParallelFaceAndAFourthDirection) {
  datum_face_set set{};
  // Four faces in three groups: x is full with its pair, y and z have one face each.
  for (const Face& f : {kMinX, kMaxX, kMinY, kMaxZ}) datum_face_take(&set, f.normal, f.point);
  EXPECT_EQ(datum_face_admit(&set, kMinX.normal), DATUM_FACE_TOO_PARALLEL);
  const double x_again[3] = {1, 0.0005, 0};  // parallel within 0.001
  EXPECT_EQ(datum_face_admit(&set, x_again), DATUM_FACE_TOO_PARALLEL);
  // This direction is parallel to none of the three groups, so it would need a fourth.
  const double fourth[3] = {0.6, 0.8, 0};
  EXPECT_EQ(datum_face_admit(&set, fourth), DATUM_FACE_TOO_MANY_AXES);
  // The y group still has room for the opposite face.
  EXPECT_EQ(datum_face_admit(&set, kMaxY.normal), DATUM_FACE_OK);
  datum_face_take(&set, kMaxY.normal, kMaxY.point);
  datum_face_take(&set, kMinZ.normal, kMinZ.point);
  EXPECT_EQ(set.count, 6);
  EXPECT_EQ(set.groups, 3);
  // With six faces the answer is no longer DATUM_FACE_TOO_PARALLEL, although this normal repeats
  // one in the z group.
  EXPECT_EQ(datum_face_admit(&set, kMaxZ.normal), DATUM_FACE_TOO_MANY_AXES);  // a full set takes none
}

// Each direction comes with the axis it is to become; a minus axis reverses it. x and y matter
// only when ok is 1.
struct AxesCase {
  const char* what;
  double first[3];
  int first_axis;
  double second[3];
  int second_axis;
  int ok;
  double x[3], y[3];
};

// With Z named, the missing axis comes from a cross product: Y = (0, 1, 0) and Z = (0, 0, -1) give
// X = Y x Z = (-1, 0, 0). For the leaning Y, (0.3, 1, 0) loses its 0.3 along X and becomes (0, 1,
// 0). X with -X is refused even though the directions are square, since both name one axis.
TEST(SheetDatumAxes, TheNamedAxesGiveXAndYRightHanded) {
  const AxesCase cases[] = {
      {"X and Y", {1, 0, 0}, DATUM_AXIS_X, {0, 1, 0}, DATUM_AXIS_Y, 1, {1, 0, 0}, {0, 1, 0}},
      {"-X and -Y", {1, 0, 0}, DATUM_AXIS_MINUS_X, {0, 1, 0}, DATUM_AXIS_MINUS_Y, 1, {-1, 0, 0}, {0, -1, 0}},
      {"Z then X: Y = Z x X", {0, 0, 1}, DATUM_AXIS_Z, {1, 0, 0}, DATUM_AXIS_X, 1, {1, 0, 0}, {0, 1, 0}},
      {"Z on a bottom face, then Y: X = Y x Z", {0, 0, -1}, DATUM_AXIS_Z, {0, 1, 0}, DATUM_AXIS_Y, 1, {-1, 0, 0},
       {0, 1, 0}},
      {"Y then -Z", {0, 1, 0}, DATUM_AXIS_Y, {0, 0, 1}, DATUM_AXIS_MINUS_Z, 1, {-1, 0, 0}, {0, 1, 0}},
      // A second direction off square: Y is made perpendicular to X.
      {"X and a leaning Y", {2, 0, 0}, DATUM_AXIS_X, {0.3, 1, 0}, DATUM_AXIS_Y, 1, {1, 0, 0}, {0, 1, 0}},
      {"parallel directions", {1, 0, 0}, DATUM_AXIS_Z, {-1, 0.02, 0}, DATUM_AXIS_X, 0, {0, 0, 0}, {0, 0, 0}},
      {"the same axis twice", {1, 0, 0}, DATUM_AXIS_X, {0, 1, 0}, DATUM_AXIS_MINUS_X, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const AxesCase& c : cases) {
    SCOPED_TRACE(c.what);
    double x[3] = {9, 9, 9}, y[3] = {9, 9, 9};
    ASSERT_EQ(datum_axes_of_directions(c.first, c.first_axis, c.second, c.second_axis, x, y), c.ok);
    if (!c.ok) continue;
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(x[k], c.x[k], 1e-9) << "X " << k;
      EXPECT_NEAR(y[k], c.y[k], 1e-9) << "Y " << k;
    }
  }
}

// The row index is the button value: 0 to 3 pair Z with X, -X, Y, -Y, and 4 to 7 pair X or -X with
// Y or -Y.
TEST(SheetDatumAxes, TwoFaceButtonsNameTheirAxes) {
  const int expected[8][2] = {{DATUM_AXIS_Z, DATUM_AXIS_X}, {DATUM_AXIS_Z, DATUM_AXIS_MINUS_X},
                              {DATUM_AXIS_Z, DATUM_AXIS_Y}, {DATUM_AXIS_Z, DATUM_AXIS_MINUS_Y},
                              {DATUM_AXIS_X, DATUM_AXIS_Y}, {DATUM_AXIS_X, DATUM_AXIS_MINUS_Y},
                              {DATUM_AXIS_MINUS_X, DATUM_AXIS_Y}, {DATUM_AXIS_MINUS_X, DATUM_AXIS_MINUS_Y}};
  for (int value = 0; value < 8; value++) {
    int first = -1, second = -1;
    ASSERT_EQ(datum_two_face_axes(value, &first, &second), 1) << value;
    EXPECT_EQ(first, expected[value][0]) << value;
    EXPECT_EQ(second, expected[value][1]) << value;
  }
  // The values just outside 0 to 7 on both sides return 0.
  int first = -1, second = -1;
  EXPECT_EQ(datum_two_face_axes(8, &first, &second), 0);
  EXPECT_EQ(datum_two_face_axes(-1, &first, &second), 0);
}

}  // namespace
