// Vector, 3x3 and 4x4 matrix helpers and the transformation-matrix builders,
// checked against hand-computed answers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kxtest.hpp"
#include "csys/csys.hpp"
#include "uf_errors.h"
#include "uf_mtx.h"
#include "uf_object_types.h"
#include "uf_trns.h"

namespace {

using V3 = std::array<double, 3>;
using M3 = std::array<double, 9>;
// An absolute tolerance, not a relative one. It fits here because the expected values stay small,
// the largest being a few tens, so it only absorbs the rounding of sines, cosines and square
// roots.
constexpr double kEps = 1e-12;
// Both the sine and the cosine of 45 degrees, about 0.7071, for the case that turns X by -45
// degrees to (r2, -r2, 0).
const double r2 = std::sqrt(0.5);

// Reads n elements from both arrays, so each must hold at least that many. EXPECT rather than
// ASSERT lets a failing matrix report each wrong element in one run. An eps of 0 asks for equal
// values.
void expect_near(const double* got, const double* want, int n, double eps = kEps) {
  for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], eps) << "element " << i;
}

struct RotationCase {
  const char* what;
  V3 axis;
  double degrees;
  V3 in;
  V3 out;
};

TEST(Mtx3, RotationsTurnRightHandedAboutTheirAxis) {
  const RotationCase cases[] = {
      {"Z by 90 takes X to Y", {0, 0, 1}, 90, {1, 0, 0}, {0, 1, 0}},
      {"X by 90 takes Y to Z", {1, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
      {"Y by 90 takes Z to X", {0, 1, 0}, 90, {0, 0, 1}, {1, 0, 0}},
      {"-Z by 90 takes X to -Y", {0, 0, -1}, 90, {1, 0, 0}, {0, -1, 0}},
      {"Z by -45", {0, 0, 1}, -45, {1, 0, 0}, {r2, -r2, 0}},
      {"axis length does not matter", {0, 0, 7}, 180, {1, 2, 3}, {-1, -2, 3}},
      {"(1,1,1) by 120 cycles the axes", {1, 1, 1}, 120, {1, 0, 0}, {0, 1, 0}},
      {"a vector on the axis stays", {0, 3, 4}, 77, {0, 0.6, 0.8}, {0, 0.6, 0.8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double m[9], out[3];
    // The angle is in radians here, whereas UF_MTX4_rotation and uf5945 further down are given
    // degrees. ASSERT stops the test on a refusal, because m would then hold nothing to multiply
    // with.
    ASSERT_EQ(UF_MTX3_rotate_about_axis(c.axis.data(), c.degrees * M_PI / 180, m), 0);
    UF_MTX3_vec_multiply(c.in.data(), m, out);
    expect_near(out, c.out.data(), 3);
    // The transpose turns back.
    double back[3];
    // The transpose equals the inverse only for a matrix without scale or shear. A builder that
    // forgot to normalise the axis (0,0,7) would therefore fail here as well as in the forward
    // turn.
    UF_MTX3_vec_multiply_t(out, m, back);
    expect_near(back, c.in.data(), 3);
  }
  double m[9] = {0};
  const double zero[3] = {0, 0, 0};
  // A zero axis has no direction to turn about, and the code points at the first argument, the
  // axis.
  EXPECT_EQ(UF_MTX3_rotate_about_axis(zero, 1.0, m), UF_err_bad_parameter_number_1);
}

// The want matrix is read only when rc is 0, so refused cases leave it empty.
struct InitCase {
  const char* what;
  V3 x, y;
  int rc;
  M3 want;
};

// The expected rows are the unit X, then Y with its part along X removed and made unit, then X
// cross Y. For the slanted case, (1,2,0) cross (0,0,1) is (2,-1,0), which divided by the square
// root of 5 gives the third row.
TEST(Mtx3, InitializeNormalisesXAndMakesYPerpendicular) {
  const double s5 = 1 / std::sqrt(5.0);
  const InitCase cases[] = {
      {"identity", {1, 0, 0}, {0, 1, 0}, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"lengths are dropped", {5, 0, 0}, {0, 0, 2}, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {"Y keeps only its part across X", {1, 0, 0}, {3, 1, 0}, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"mirrored electrode axes", {-1, 0, 0}, {0, 1, 0}, 0, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
      {"slanted", {1, 2, 0}, {0, 0, 1}, 0, {s5, 2 * s5, 0, 0, 0, 1, 2 * s5, -s5, 0}},
      {"Y parallel to X", {1, 1, 0}, {-2, -2, 0}, UF_err_matrix_invalid, {}},
      {"zero X", {0, 0, 0}, {0, 1, 0}, UF_err_matrix_invalid, {}},
      {"zero Y", {1, 0, 0}, {0, 0, 0}, UF_err_matrix_invalid, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No expected matrix contains a 9, so an element that the call touched or failed to fill can
    // be told apart.
    double m[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(UF_MTX3_initialize(c.x.data(), c.y.data(), m), c.rc);
    if (c.rc == 0) {
      expect_near(m, c.want.data(), 9);
    } else {
      for (double v : m) EXPECT_EQ(v, 9) << "a refused call leaves the output alone";
    }
  }
}

TEST(Mtx3, ProductsTransposesAndInverses) {
  double rz[9], rx[9], p[9];
  const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  UF_MTX3_rotate_about_axis(z, M_PI / 2, rz);
  UF_MTX3_rotate_about_axis(x, M_PI / 2, rx);
  // rz x rx applies rx first: Y -> Z (rx), Z stays under rz.
  UF_MTX3_multiply(rz, rx, p);
  const double y[3] = {0, 1, 0};
  double out[3];
  UF_MTX3_vec_multiply(y, p, out);
  const double want_z[3] = {0, 0, 1};
  expect_near(out, want_z, 3);
  // The columns are the images of the axes: X goes to Y, Y to Z and Z to X. With the factors
  // swapped, Y would go to -X instead of Z.
  const M3 want_p = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  expect_near(p, want_p.data(), 9);

  struct Case {
    const char* what;
    M3 m;
    int rc;
  } cases[] = {
      {"diagonal", {2, 0, 0, 0, 4, 0, 0, 0, 0.5}, 0},
      {"general", {1, 2, 3, 0, 1, 4, 5, 6, 0}, 0},
      {"rotation", {0, 0, 1, 1, 0, 0, 0, 1, 0}, 0},
      {"singular", {1, 2, 3, 2, 4, 6, 0, 0, 1}, UF_err_matrix_invalid},
      {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, UF_err_matrix_invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double inv[9];
    ASSERT_EQ(UF_MTX3_invert(c.m.data(), inv), c.rc);
    // After a refusal only the return code counts; inv is not looked at.
    if (c.rc) continue;
    double id[9];
    // Multiplying back to the identity checks the inverse without a hand-computed answer for each
    // case.
    UF_MTX3_multiply(c.m.data(), inv, id);
    const M3 eye = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    expect_near(id, eye.data(), 9, 1e-12);
  }
  // The determinant is 1*(0-24) - 2*(0-20) + 3*(0-5) = -24 + 40 - 15 = 1, so the inverse is the
  // adjugate itself and has whole numbers throughout.
  const M3 g = {1, 2, 3, 0, 1, 4, 5, 6, 0};
  double inv[9], det = 0, t[9];
  UF_MTX3_invert(g.data(), inv);
  const M3 want_inv = {-24, 18, 5, 20, -15, -4, -5, 4, 1};   // by hand: det = 1
  expect_near(inv, want_inv.data(), 9, 1e-12);
  UF_MTX3_determinant(g.data(), &det);
  EXPECT_NEAR(det, 1.0, 1e-12);
  UF_MTX3_transpose(g.data(), t);
  const M3 want_t = {1, 0, 5, 2, 1, 6, 3, 4, 0};
  // A transpose only moves values and does no arithmetic, so the tolerance is 0.
  expect_near(t, want_t.data(), 9, 0);
}

TEST(Mtx3, OrthonormalizeRepairsSmallErrorsAndRefusesDegenerateMatrices) {
  struct Case {
    const char* what;
    M3 in;
    int rc;
    M3 want;
  } cases[] = {
      {"already orthonormal", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 0, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
      {"rounded values", {1, 0.001, 0, -0.001, 1, 0, 0, 0, 1}, 0, {}},
      {"left-handed Z is replaced", {1, 0, 0, 0, 1, 0, 0, 0, -1}, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"rows 1 and 2 parallel", {1, 0, 0, 2, 0, 0, 0, 0, 1}, UF_err_matrix_invalid, {}},
      {"zero first row", {0, 0, 0, 0, 1, 0, 0, 0, 1}, UF_err_matrix_invalid, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call works in place, so it gets a copy; c.in is still needed below to compare the
    // direction of row 1.
    M3 m = c.in;
    ASSERT_EQ(UF_MTX3_orthonormalize(m.data()), c.rc);
    if (c.rc) continue;
    EXPECT_TRUE(kx::is_rotation(m, 1e-12));
    // An empty want is recognised by zeros in its first two elements, and then only the general
    // checks apply. A case that does state its result therefore needs a first row with an X or Y
    // part.
    if (c.want[0] != 0 || c.want[1] != 0) expect_near(m.data(), c.want.data(), 9);
    EXPECT_NEAR(m[0], c.in[0] / std::hypot(c.in[0], c.in[1], c.in[2]), 1e-12) << "row 1 keeps its direction";
  }
}

// The third vector decides which way round to count. X to Y is 90 about Z but 270 about -Z, and
// (1,-1) gives 315 rather than the shorter 45.
TEST(Vec3, AngleBetweenIsMeasuredCounterClockwiseAboutTheReference) {
  struct Case {
    const char* what;
    V3 from, to, ccw;
    double degrees;
  } cases[] = {
      {"X to Y about Z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},
      {"X to Y about -Z", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 270},
      {"X to -X", {1, 0, 0}, {-2, 0, 0}, {0, 0, 1}, 180},
      {"same direction", {0, 3, 0}, {0, 1, 0}, {0, 0, 1}, 0},
      {"X to (1,-1) about Z", {1, 0, 0}, {1, -1, 0}, {0, 0, 1}, 315},
      {"+Y reference of a face normal", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting at -1, which no case expects, exposes a call that returns 0 without writing the
    // angle.
    double a = -1;
    ASSERT_EQ(UF_VEC3_angle_between(c.from.data(), c.to.data(), c.ccw.data(), &a), 0);
    EXPECT_NEAR(a * 180 / M_PI, c.degrees, 1e-9);
  }
  const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0};
  double a;
  EXPECT_NE(UF_VEC3_angle_between(zero, x, x, &a), 0);
}

// The tolerance is an angle in radians: against 0.001, a vector tilted by 0.0005 passes and one
// tilted by 0.002 does not. A zero vector counts as parallel, with return code 0, so callers get
// no error for it.
TEST(Vec3, ParallelMeansSameOrOppositeWithinTheTolerance) {
  struct Case {
    const char* what;
    V3 a, b;
    double tol;
    int parallel;
  } cases[] = {
      {"same", {0, 0, 1}, {0, 0, 5}, 0.001, 1},
      {"opposite faces of a block", {0, 0, 1}, {0, 0, -1}, 0.0001, 1},
      {"0.0005 rad off", {1, 0, 0}, {1, 0.0005, 0}, 0.001, 1},
      {"0.002 rad off", {1, 0, 0}, {1, 0.002, 0}, 0.001, 0},
      {"perpendicular", {1, 0, 0}, {0, 1, 0}, 0.001, 0},
      {"zero vector", {0, 0, 0}, {0, 1, 0}, 0.001, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int p = -1;
    ASSERT_EQ(UF_VEC3_is_parallel(c.a.data(), c.b.data(), c.tol, &p), 0);
    EXPECT_EQ(p, c.parallel);
  }
}

TEST(Vec3, UnitizeRefusesVectorsNotLongerThanTheTolerance) {
  double v[3] = {3, 0, 4}, mag = 0;
  // Input and output are the same array, so the length must be taken before the elements are
  // overwritten.
  ASSERT_EQ(UF_VEC3_unitize(v, 0.0001, &mag, v), 0);   // in place
  EXPECT_DOUBLE_EQ(mag, 5);
  const double want[3] = {0.6, 0, 0.8};
  expect_near(v, want, 3);
  // The length 0.00005 is below the tolerance of 0.0001. Unlike UF_MTX3_initialize, a refused call
  // does write its output: the sevens must turn into zeros, and mag still reports the true length.
  double s[3] = {0.00005, 0, 0}, u[3] = {7, 7, 7};
  EXPECT_EQ(UF_VEC3_unitize(s, 0.0001, &mag, u), UF_err_bad_parameter_number_1);
  EXPECT_DOUBLE_EQ(mag, 0.00005);
  const double zero[3] = {0, 0, 0};
  expect_near(u, zero, 3, 0);
  double c[3];
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  UF_VEC3_cross(x, y, c);
  const double z[3] = {0, 0, 1};
  expect_near(c, z, 3, 0);
}

TEST(Mtx4, RotationMirrorAndFrameMotionsMovePointsAsByHand) {
  struct Case {
    const char* what;
    // Holds its own copy of the 16 values, made from a pointer pair, so rot, mir and c2c must be
    // filled before the case table is built.
    std::vector<double> mtx;
    V3 in, out;
  };
  double rot[16], mir[16], c2c[16];
  const double p10[3] = {10, 0, 0}, z[3] = {0, 0, 1};
  ASSERT_EQ(UF_MTX4_rotation(p10, z, 90, rot), 0);
  const double pp[3] = {0, 0, 5}, n[3] = {0, 0, 2};
  // The normal has length 2 on purpose, since only its direction may count: z = 8 must land at 2*5
  // - 8 = 2.
  ASSERT_EQ(UF_MTX4_mirror(pp, n, mir), 0);
  // A face frame at (1,2,3) with X along +Y and Y along +Z, laid onto the absolute axes at (1,2,3).
  const double o[3] = {1, 2, 3}, fx[3] = {0, 1, 0}, fy[3] = {0, 0, 1}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
  // The source frame comes first and the target second. Its normal is Y cross Z = X, so the point
  // (2,2,3), one unit along that normal from the origin (1,2,3), ends one unit up at (1,2,4).
  ASSERT_EQ(UF_MTX4_csys_to_csys(o, fx, fy, o, ax, ay, c2c), 0);
  const Case cases[] = {
      {"rotation about a line through (10,0,0)", {rot, rot + 16}, {20, 0, 0}, {10, 10, 0}},
      {"a point on the rotation line stays", {rot, rot + 16}, {10, 0, 7}, {10, 0, 7}},
      {"mirror in z = 5", {mir, mir + 16}, {1, 2, 8}, {1, 2, 2}},
      {"frame X goes to absolute X", {c2c, c2c + 16}, {1, 3, 3}, {2, 2, 3}},
      {"frame normal goes to absolute Z", {c2c, c2c + 16}, {2, 2, 3}, {1, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double out[3];
    UF_MTX4_vec3_multiply(c.in.data(), c.mtx.data(), out);
    expect_near(out, c.out.data(), 3);
  }
  const double zero[3] = {0, 0, 0};
  double m[16];
  EXPECT_NE(UF_MTX4_rotation(p10, zero, 90, m), 0);
  EXPECT_NE(UF_MTX4_mirror(p10, zero, m), 0);
  // Passing fx for both axes spans no plane, so the frame has no normal.
  EXPECT_NE(UF_MTX4_csys_to_csys(o, fx, fx, o, ax, ay, m), 0);
}

TEST(Mtx4, ProductAppliesTheRightFactorFirstAndInverseUndoes) {
  double rot[16], shift[16], ab[16], inv[16];
  const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, t[3] = {5, 0, 0};
  const double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  UF_MTX4_rotation(origin, z, 90, rot);
  UF_MTX4_initialize(1.0, t, r, shift);
  UF_MTX4_multiply(rot, shift, ab);   // shift first, then turn
  const double p[3] = {1, 0, 0};
  double out[3];
  UF_MTX4_vec3_multiply(p, ab, out);
  // The shift takes (1,0,0) to (6,0,0) and the turn takes that to (0,6,0). The other order would
  // give (5,1,0).
  const double want[3] = {0, 6, 0};
  expect_near(out, want, 3);
  ASSERT_EQ(UF_MTX4_invert(ab, inv), 0);
  double back[3];
  UF_MTX4_vec3_multiply(out, inv, back);
  expect_near(back, p, 3);
  const double singular[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(UF_MTX4_invert(singular, inv), UF_err_matrix_invalid);
  double rr[9], tt[3];
  UF_MTX4_ask_rotation(ab, rr);
  UF_MTX4_ask_translation(ab, tt);
  // The translation is where the origin lands: shifted to (5,0,0), then turned to (0,5,0). It is
  // not the (5,0,0) that went in.
  const double want_t[3] = {0, 5, 0};
  expect_near(tt, want_t, 3);
}

TEST(Transforms, BuildersGiveTheHandComputedMatrices) {
  double m[12];
  int status = -1;
  const double t[3] = {1, -2, 3};
  uf5943(t, m);
  // Three rows of four, with the shift at indices 3, 7 and 11.
  const double want_t[12] = {1, 0, 0, 1, 0, 1, 0, -2, 0, 0, 1, 3};
  expect_near(m, want_t, 12, 0);

  const double c[3] = {10, 0, 0}, z[3] = {0, 0, 1};
  double deg = 90;
  uf5945(c, z, &deg, m, &status);
  EXPECT_EQ(status, 0);
  // p -> Rz(90) (p - c) + c
  const double want_r[12] = {0, -1, 0, 10, 1, 0, 0, -10, 0, 0, 1, 0};
  // The last column is c minus the turned c: (10,0,0) - (0,10,0) = (10,-10,0).
  expect_near(m, want_r, 12);

  const double zero[3] = {0, 0, 0};
  uf5945(c, zero, &deg, m, &status);
  EXPECT_EQ(status, UF_TRNS_STATUS_BAD_INPUT);

  // First turn 90 about Z through the origin, then shift by (5,0,0): (1,0,0) -> (0,1,0) -> (5,1,0).
  double turn[12], shift[12], both[12], other[12];
  uf5945(zero, z, &deg, turn, &status);
  const double s[3] = {5, 0, 0};
  uf5943(s, shift);
  uf5942(turn, shift, both);
  // uf5942 applies its first argument first, the reverse of UF_MTX4_multiply. Swapping the
  // arguments shifts (1,0,0) to (6,0,0) before turning it to (0,6,0).
  uf5942(shift, turn, other);
  kx::Affine a = kx::Affine::from12(both), b = kx::Affine::from12(other);
  auto p = a.point({1, 0, 0}), q = b.point({1, 0, 0});
  const double want_p[3] = {5, 1, 0}, want_q[3] = {0, 6, 0};
  expect_near(p.data(), want_p, 3);
  expect_near(q.data(), want_q, 3);

  // The two flags are independent: a mirror keeps lengths and is rigid as well as a reflection,
  // while scale and shear are neither.
  struct Kind {
    const char* what;
    std::vector<double> m12;
    bool rigid, reflection;
  } kinds[] = {
      {"turn", {both, both + 12}, true, false},
      {"translation", {shift, shift + 12}, true, false},
      {"mirror in x = 0", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, true, true},
      {"scale by 2", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}, false, false},
      {"shear", {1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, false, false},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    kx::Affine af = kx::Affine::from12(k.m12.data());
    EXPECT_EQ(af.is_rigid(), k.rigid);
    EXPECT_EQ(af.is_reflection(), k.reflection);
    double back[12];
    af.to12(back);
    expect_near(back, k.m12.data(), 12, 0);
  }

  // A 4x4 matrix of the UF_MTX4_ helpers is taken where 12 values are.
  double m4[16];
  // Only the first 12 of the 16 values are compared. They match because both layouts store rows of
  // four with the shift last, and the 4x4 merely adds a fourth row.
  UF_MTX4_rotation(zero, z, 90, m4);
  expect_near(m4, turn, 12);
}

}  // namespace
