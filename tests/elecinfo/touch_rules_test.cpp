// Unit tables of the touch-off datum rule: the axis a face normal stands
// for, the pairs of faces that may be picked together, and the datum of
// three to five faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "touch_datum.h"

namespace {

// Normal first, then the vertex. Only the vertex coordinate along the normal's axis should reach
// the datum: {1, 0, 0, 30, 1, 2} gives X = 30, and its 1 and 2 are there to show up if the wrong
// coordinate is taken.
struct Face {
  double nx, ny, nz;
  double x, y, z;  // the face's vertex
};

touch_face_eval eval(const Face& f) {
  touch_face_eval e{{f.nx, f.ny, f.nz}, {f.x, f.y, f.z}};
  return e;
}

// x, y and z are compared only when result is TOUCH_DATUM_OK; the failing cases fill them with
// zeros that nothing reads.
struct DatumCase {
  const char* what;
  std::vector<Face> faces;
  int result;
  double x, y, z;
};

// One face on an axis gives its own coordinate, two give the mean: X faces at 30 and 10 give 20,
// and a third at 99 leaves it at 20. Missing axes are reported in the order X, Y, Z, so an empty
// list answers NO_X.
TEST(TouchDatum, TakesEachAxisFromItsFirstTwoFaces) {
  const std::vector<DatumCase> cases = {
      {"+X, +Y and -Z faces give their own coordinates",
       {{1, 0, 0, 30, 1, 2}, {0, 1, 0, 3, 20, 4}, {0, 0, -1, 5, 6, -7}}, TOUCH_DATUM_OK, 30, 20, -7},
      {"two opposite X faces give the middle",
       {{1, 0, 0, 30, 0, 0}, {-1, 0, 0, 10, 0, 0}, {0, -1, 0, 0, 5, 0}, {0, 0, 1, 0, 0, 8}}, TOUCH_DATUM_OK, 20, 5, 8},
      {"a third X face is ignored",
       {{1, 0, 0, 30, 0, 0}, {-1, 0, 0, 10, 0, 0}, {1, 0, 0, 99, 0, 0}, {0, 1, 0, 0, 2, 0}, {0, 0, 1, 0, 0, 3}},
       TOUCH_DATUM_OK, 20, 2, 3},
      {"a normal within the tolerance counts", {{0.99995, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 2, 0}, {0, 0, 1, 0, 0, 3}},
       TOUCH_DATUM_OK, 1, 2, 3},
      {"a skew face counts for no axis", {{0.6, 0.8, 0, 1, 1, 1}, {0, 1, 0, 0, 2, 0}, {0, 0, 1, 0, 0, 3}},
       TOUCH_DATUM_NO_X, 0, 0, 0},
      {"no face at all reports X", {}, TOUCH_DATUM_NO_X, 0, 0, 0},
      {"no Y face", {{1, 0, 0, 1, 0, 0}, {-1, 0, 0, 3, 0, 0}, {0, 0, 1, 0, 0, 3}}, TOUCH_DATUM_NO_Y, 0, 0, 0},
      {"no Z face", {{1, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 2, 0}, {0, -1, 0, 0, 4, 0}}, TOUCH_DATUM_NO_Z, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<touch_face_eval> evals;
    for (const auto& f : c.faces) evals.push_back(eval(f));
    // No case expects -1, so a coordinate the function leaves unwritten fails the comparison.
    double datum[3] = {-1, -1, -1};
    int result = touch_datum_from_faces(evals.data(), (int)evals.size(), datum);
    EXPECT_EQ(result, c.result) << c.what;
    if (c.result == TOUCH_DATUM_OK && result == TOUCH_DATUM_OK) {
      EXPECT_DOUBLE_EQ(datum[0], c.x) << c.what;
      EXPECT_DOUBLE_EQ(datum[1], c.y) << c.what;
      EXPECT_DOUBLE_EQ(datum[2], c.z) << c.what;
    }
  }
}

// The two normals are not interchangeable: the same skew and axis pair answers NOT_AXIS with the
// skew face later, but SKEW with it earlier.
struct PairCase {
  const char* what;
  double earlier[3];
  double later[3];
  int result;
};

// In the last case the later normal is near enough to Y to pass as an axis face, yet its dot
// product with the earlier one is 0.0002, which already counts as not square.
TEST(TouchDatum, LaterFacesLieAlongAnAxisAndSquareToEarlierOnes) {
  const std::vector<PairCase> cases = {
      {"parallel", {1, 0, 0}, {-1, 0, 0}, TOUCH_PAIR_OK},
      {"square", {1, 0, 0}, {0, 0, 1}, TOUCH_PAIR_OK},
      {"later face off every axis", {1, 0, 0}, {0.70710678, 0.70710678, 0}, TOUCH_PAIR_NOT_AXIS},
      {"skew earlier face against an axis face", {0.70710678, 0.70710678, 0}, {1, 0, 0}, TOUCH_PAIR_SKEW},
      {"an axis face just off square to the earlier one", {1, 0, 0}, {0.0002, 0.99999998, 0}, TOUCH_PAIR_SKEW},
  };
  for (const auto& c : cases) EXPECT_EQ(touch_pair_check(c.earlier, c.later), c.result) << c.what;
}

// The sign of the normal plays no part, and the answer 0, 1 or 2 is also the index into the datum;
// -1 means no axis.
TEST(TouchDatum, NormalAxisTestsXFirst) {
  const double x[3] = {-1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, -0.99995}, none[3] = {0.6, 0, 0.8};
  EXPECT_EQ(touch_normal_axis(x), 0);
  EXPECT_EQ(touch_normal_axis(y), 1);
  EXPECT_EQ(touch_normal_axis(z), 2);
  EXPECT_EQ(touch_normal_axis(none), -1);
}

}  // namespace
