// The ordinate-offset edition's rules: the side class of a face direction,
// the turn of a chamfer quadrant, the electrode (burn) frame of a direction
// code, the centring types with their touch sides, and the direction blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "kxtest.hpp"
#include "offsets_rules.h"

namespace {

const double kPi = 3.14159265358979323846;

/* A unit vector at f degrees from the direction's reference, turned about
   its turning axis, in absolute coordinates. */
void turned(int dir, double f, double v[3]) {
  double c = std::cos(f * kPi / 180), s = std::sin(f * kPi / 180);
  // The reference r and turning axis t of each direction: the vector is
  // r cos f + (t x r) sin f.
  struct Row {
    int dir;
    double r[3], t[3];
  };
  const Row rows[] = {{1, {1, 0, 0}, {0, 0, 1}},  {-1, {1, 0, 0}, {0, 0, -1}}, {2, {1, 0, 0}, {0, -1, 0}},
                      {-2, {-1, 0, 0}, {0, 1, 0}}, {3, {0, 1, 0}, {0, 0, 1}},  {-3, {0, -1, 0}, {0, 0, 1}}};
  for (const Row &row : rows) {
    if (row.dir != dir) continue;
    const double *r = row.r, *t = row.t;
    double txr[3] = {t[1] * r[2] - t[2] * r[1], t[2] * r[0] - t[0] * r[2], t[0] * r[1] - t[1] * r[0]};
    for (int i = 0; i < 3; ++i) v[i] = r[i] * c + txr[i] * s;
  }
}

TEST(OffsetsFaceClass, EdgesOfTheSectorsFallAsTheTableSays) {
  // f: 45 and 135 are sides (1), 225 is a front (0), 315 a side, 360 a front.
  struct Row {
    double f;
    int expected;
  };
  const Row rows[] = {{0, 0}, {30, 0}, {45, 1}, {90, 1}, {135, 1}, {180, 0},
                      {225, 0}, {270, 1}, {315, 1}, {340, 0}, {360, 0}};
  for (int dir : {1, -1, 2, -2})
    for (const Row &row : rows) {
      double v[3];
      turned(dir, row.f, v);
      EXPECT_EQ(classify_face_direction(dir, v), row.expected) << "direction " << dir << ", " << row.f << " degrees";
    }
}

TEST(OffsetsFaceClass, SideBurningElectrodesMeasureFromY) {
  // For +-3 the turning axis Z lies in the face plane YZ, so the angle from
  // the reference is taken without sense: up and down are both sides.
  struct Row {
    int dir;
    double v[3];
    int expected;
  };
  const double h = std::sqrt(0.5);
  const Row rows[] = {{3, {0, 1, 0}, 0},  {3, {0, -1, 0}, 0}, {3, {0, 0, 1}, 1}, {3, {0, 0, -1}, 1},
                      {3, {0, h, h}, 1},  {3, {0, 0.9, 0.1}, 0}, {-3, {0, -1, 0}, 0}, {-3, {0, 0, 1}, 1}};
  for (const Row &row : rows)
    EXPECT_EQ(classify_face_direction(row.dir, row.v), row.expected)
        << "direction " << row.dir << " (" << row.v[1] << ", " << row.v[2] << ")";
}

TEST(OffsetsFaceClass, AlongTheBurnAxisOrUnknownDirection) {
  struct Row {
    int dir;
    double v[3];
    int expected;
  };
  const Row rows[] = {
      {1, {0, 0, 0.99}, -1},          // beyond 0.98 along Z
      {-1, {0, 0, -1}, -1},
      {2, {0.1, -0.995, 0}, -1},      // along Y
      {3, {0.985, 0.17, 0}, -1},      // along X
      {1, {0.199, 0, 0.98}, 0},       // exactly 0.98 is not along the axis
      {0, {1, 0, 0}, -1},             // no direction
      {4, {1, 0, 0}, -1},
  };
  for (const Row &row : rows)
    EXPECT_EQ(classify_face_direction(row.dir, row.v), row.expected) << "direction " << row.dir;
}

void expect_matrix(const double got[9], const double want[9], const std::string &what) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " element " << i;
}

TEST(OffsetsChamferQuadrant, TurnsOfTheTable) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  struct Row {
    int dir, quadrant;
    double want[9];
  };
  const Row rows[] = {
      // +1: half a turn about Y, then a quarter turn per quadrant about Z.
      {1, 4, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
      {1, 1, {0, 1, 0, 1, 0, 0, 0, 0, -1}},
      {1, 2, {1, 0, 0, 0, -1, 0, 0, 0, -1}},
      // -1: only the turn about Z, which is the quadrant's.
      {-1, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {-1, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
      // +2 quadrant 2: a quarter turn about X, and a whole one about Z.
      {2, 2, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      // -3 quadrant 1: a quarter turn about Y forward, a whole one about Z.
      {-3, 1, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
  };
  for (const Row &row : rows) {
    double out[9];
    ASSERT_EQ(chamfer_quadrant_turn(row.dir, row.quadrant, identity, out), 1);
    expect_matrix(out, row.want, "direction " + std::to_string(row.dir) + " quadrant " + std::to_string(row.quadrant));
  }
}

TEST(OffsetsChamferQuadrant, TurnsTheMatrixItIsGiven) {
  // out = R^T x in: -1 quadrant 1 undoes three quarter turns about Z, so a
  // matrix of three quarter turns comes out as the identity (it is turned,
  // not replaced).
  const double three_quarters[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double out[9];
  ASSERT_EQ(chamfer_quadrant_turn(-1, 1, three_quarters, out), 1);
  expect_matrix(out, identity, "turned input");
}

TEST(OffsetsChamferQuadrant, OutsideTheTableLeavesTheMatrix) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (auto [dir, quadrant] : {std::pair{0, 1}, {5, 1}, {1, 0}, {1, 5}, {-2, -1}}) {
    double out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(chamfer_quadrant_turn(dir, quadrant, identity, out), 0) << dir << "/" << quadrant;
    EXPECT_EQ(out[0], 7);
  }
}

TEST(OffsetsChamferQuadrant, ElectrodeWithoutQuadrantOrDirection) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  elec_edm_record e;
  std::memset(&e, 0, sizeof e);
  e.layer_info[0] = 11;
  std::strcpy(e.elec_name, "E1");
  e.elec_dir = 1;
  e.chamfer_quadrant = 0;   // unrecognised: taken as the fourth
  double out[9], fourth[9];
  ASSERT_EQ(chamfer_quadrant_matrix(&e, identity, out), 1);
  ASSERT_EQ(chamfer_quadrant_turn(1, 4, identity, fourth), 1);
  expect_matrix(out, fourth, "quadrant 0 as 4");
  EXPECT_EQ(e.chamfer_quadrant, 0);   // the entry keeps what it had

  e.elec_dir = 0;
  e.chamfer_quadrant = 2;
  EXPECT_EQ(chamfer_quadrant_matrix(&e, identity, out), 0);   // a direction is needed
  e.body_box_unset = 1;                                        // analysed without a top face
  EXPECT_EQ(chamfer_quadrant_matrix(&e, identity, out), 1);
  EXPECT_EQ(e.elec_dir, 1);
}

TEST(OffsetsBurnFrame, FramesAreRightHandedPermutations) {
  struct Row {
    int dir;
    double z[3];   // the burn axis of the frame
  };
  const Row rows[] = {{1, {0, 0, 1}}, {-1, {0, 0, -1}}, {2, {0, -1, 0}},
                      {-2, {0, 1, 0}}, {3, {1, 0, 0}},  {-3, {-1, 0, 0}}};
  for (const Row &row : rows) {
    double m[9];
    ASSERT_EQ(offsets_elec_frame(row.dir, m), 1) << row.dir;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m[6 + i], row.z[i]) << "direction " << row.dir;
    // X x Y = Z: a right-handed frame, so mapped points keep their sense.
    const double *x = m, *y = m + 3, *z = m + 6;
    double c[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[i], z[i]) << "direction " << row.dir;
  }
  double m[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(offsets_elec_frame(0, m), 0);
  for (double v : m) EXPECT_EQ(v, 0);
}

TEST(OffsetsCentring, TypesReadAndRequireTheirSides) {
  struct Row {
    int type;
    int x_points, y_points, sides;
  };
  const int all = FZ_SIDE_PX | FZ_SIDE_NX | FZ_SIDE_PY | FZ_SIDE_NY;
  const Row rows[] = {{0, 2, 2, all},
                      {1, 1, 1, FZ_SIDE_PX | FZ_SIDE_PY},
                      {3, 1, 1, FZ_SIDE_NX | FZ_SIDE_NY},
                      {5, 2, 1, FZ_SIDE_PX | FZ_SIDE_NX | FZ_SIDE_PY},
                      {6, 1, 2, FZ_SIDE_NX | FZ_SIDE_PY | FZ_SIDE_NY},
                      {8, 1, 2, FZ_SIDE_PX | FZ_SIDE_PY | FZ_SIDE_NY},
                      {9, 2, 2, all}};
  for (const Row &row : rows) {
    const mr_fz_type_row *t = mr_fz_type_of(row.type);
    ASSERT_NE(t, nullptr) << row.type;
    EXPECT_EQ(t->x_points, row.x_points) << row.type;
    EXPECT_EQ(t->y_points, row.y_points) << row.type;
    EXPECT_EQ(t->sides_required, row.sides) << row.type;
  }
  EXPECT_EQ(mr_fz_type_of(10), nullptr);
  EXPECT_EQ(mr_fz_type_of(-1), nullptr);
}

TEST(OffsetsCentring, SidesFoundByTheirNormals) {
  // Type 1 with X point 1 facing +X and Y point 1 facing -Y: +Y is missing.
  const double normals[4][3] = {{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, 0, 0}};
  const int present[4] = {1, 0, 1, 0};
  int side_of[4];
  int found = mr_fz_find_sides(normals, present, side_of);
  EXPECT_EQ(found, FZ_SIDE_PX | FZ_SIDE_NY);
  EXPECT_EQ(side_of[0], 0);
  EXPECT_EQ(side_of[3], 2);
  EXPECT_EQ(side_of[2], -1);
  char text[256];
  ASSERT_TRUE(mr_fz_missing_side_text(mr_fz_type_of(1), found, text, sizeof text));
  EXPECT_EQ(text, kxtest::gbk("“1=1象限”方式中缺少+Y轴的分中点!"));
  // All four for type 0: nothing missing.
  const double four[4][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const int all[4] = {1, 1, 1, 1};
  found = mr_fz_find_sides(four, all, side_of);
  EXPECT_EQ(side_of[0], 1);   // +X from X point 2
  EXPECT_EQ(side_of[1], 0);
  EXPECT_FALSE(mr_fz_missing_side_text(mr_fz_type_of(0), found, text, sizeof text));
  EXPECT_STREQ(text, "");
  // A normal just off the axis (beyond 0.001) gives no side.
  const double off[4][3] = {{0.998, 0.06, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  const int first[4] = {1, 0, 0, 0};
  EXPECT_EQ(mr_fz_find_sides(off, first, side_of), 0);
}

TEST(OffsetsCentring, ZNormalMustPointUp) {
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, almost[3] = {0, 0.05, 0.9985};
  EXPECT_EQ(mr_fz_z_normal_up(up), 1);
  EXPECT_EQ(mr_fz_z_normal_up(down), 0);   // an electrode burning up sees the insert's top from below
  EXPECT_EQ(mr_fz_z_normal_up(almost), 0);
  char text[256];
  mr_fz_z_normal_text(mr_fz_type_of(0), text, sizeof text);
  EXPECT_EQ(text, kxtest::gbk("模仁分中程式中“0=四面分中”方式中Z轴的分中法向错误!"));
}

TEST(OffsetsDirectionBlocks, ChangeOfDirectionPartsAndTheNoteCounts) {
  EXPECT_EQ(offsets_directions_part(1, 1), 0);
  EXPECT_EQ(offsets_directions_part(1, -3), 1);
  EXPECT_EQ(offsets_directions_part(-1, 1), 1);
  char text[8];
  ASSERT_TRUE(offsets_block_note_text(2, 2, text, sizeof text));
  EXPECT_STREQ(text, "2/2");
  char small[3];
  EXPECT_FALSE(offsets_block_note_text(10, 12, small, sizeof small));
}

TEST(OffsetsHeights, AlongTheBurnAxisAtTwoDecimals) {
  struct Row {
    int dir;
    double p0[3], p1[3];
    int same;
  };
  const Row rows[] = {
      {1, {5, 5, 10.000}, {9, 9, 10.004}, 1},     // 10.00 both
      {1, {5, 5, 10.000}, {5, 5, 10.006}, 0},     // 10.01 against 10.00
      {-1, {5, 5, 10.004}, {5, 5, 10.006}, 0},
      {2, {5, 10.000, 1}, {5, 10.004, 7}, 1},     // y for +-2; z does not count
      {-2, {5, 10.000, 1}, {5, 10.006, 1}, 0},
      {3, {10.000, 1, 1}, {10.004, 9, 9}, 1},     // x for +-3
      {-3, {10.000, 1, 1}, {10.006, 1, 1}, 0},
      {0, {1, 1, 1}, {1, 1, 1}, 0},
  };
  for (const Row &row : rows)
    EXPECT_EQ(offsets_same_height(row.dir, row.p0, row.p1), row.same) << "direction " << row.dir;
}

}  // namespace
