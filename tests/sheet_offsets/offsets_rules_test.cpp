// The ordinate-offset edition's rules: the side class of a face direction,
// the turn of a chamfer quadrant, the electrode (burn) frame of a direction
// code, the direction blocks and the shared heights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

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

TEST(OffsetsBurnFrame, ListedPointsArePermutedByDirection) {
  // One point with distinct coordinates, so a swapped or unsigned axis shows.
  const double p[3] = {10, 20, 30};
  struct Row {
    int dir;
    double listed[3];
  };
  const Row rows[] = {{1, {10, 20, 30}},   {-1, {10, -20, -30}}, {2, {10, 30, -20}}, {-2, {-10, 30, 20}},
                      {3, {20, 30, 10}},   {-3, {-20, 30, -10}}, {0, {10, 20, 30}},  {4, {10, 20, 30}}};
  for (const Row &row : rows) {
    double out[3] = {-1, -1, -1};
    offsets_burn_frame_point(row.dir, p, out);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], row.listed[i]) << "direction " << row.dir << " axis " << i;
  }
  double same[3] = {1, 2, 3};
  offsets_burn_frame_point(-3, same, same);   // in and out may be one array
  EXPECT_EQ(same[0], -2);
  EXPECT_EQ(same[1], 3);
  EXPECT_EQ(same[2], -1);
}

// The top C view's extents: across and up the standard view of the
// direction.
TEST(OffsetsDirectionViews, AxesAcrossAndUpTheStandardView) {
  struct Row {
    int dir, across, up;
  };
  const Row rows[] = {{1, 0, 1}, {-1, 0, 1}, {2, 0, 2}, {-2, 0, 2}, {3, 1, 2}, {-3, 1, 2}};
  for (const Row &row : rows) {
    int axes[2] = {-1, -1};
    ASSERT_EQ(offsets_view_axes(row.dir, axes), 1) << row.dir;
    EXPECT_EQ(axes[0], row.across) << row.dir;
    EXPECT_EQ(axes[1], row.up) << row.dir;
  }
  int axes[2] = {7, 7};
  EXPECT_EQ(offsets_view_axes(0, axes), 0);
  EXPECT_EQ(axes[0], 7);
}

TEST(OffsetsDirectionViews, ViewsAndEdgesFollowTheBurnDirection) {
  // The top-view ordinates measure from the outline the principal view
  // shows (top, front or side edges); the front-view ordinates from the
  // front edges when burning down or up, else from the top edges. The
  // orientation's hundreds name the viewing axis (1, 2: Z; 3, 4: Y; 5, 6: X).
  struct Row {
    int dir;
    const char *view, *iso;
    int axis_group;   // site / 100, rounded down to odd
    int top_edges, front_edges;
  };
  const Row rows[] = {{1, "TOP", "positive_iso", 1, 0, 1},   {-1, "BOTTOM", "reve_iso", 1, 0, 1},
                      {2, "FRONT", "reve_f", 3, 1, 0},        {-2, "BACK", "reve_f_r", 3, 1, 0},
                      {3, "RIGHT", "reve_s", 5, 2, 0},        {-3, "LEFT", "reve_s_r", 5, 2, 0}};
  for (const Row &row : rows) {
    const offsets_direction_views *v = offsets_views_of(row.dir);
    ASSERT_NE(v, nullptr) << row.dir;
    EXPECT_STREQ(v->principal_view, row.view) << row.dir;
    EXPECT_STREQ(v->iso_view, row.iso) << row.dir;
    EXPECT_EQ((v->site / 100 - 1) / 2 * 2 + 1, row.axis_group) << row.dir;
    EXPECT_EQ(v->top_view_edges, row.top_edges) << row.dir;
    EXPECT_EQ(v->front_view_edges, row.front_edges) << row.dir;
  }
  // Opposite directions look from opposite sides.
  for (int dir : {1, 2, 3}) EXPECT_NE(offsets_views_of(dir)->site / 100, offsets_views_of(-dir)->site / 100) << dir;
  EXPECT_EQ(offsets_views_of(0), nullptr);
  EXPECT_EQ(offsets_views_of(4), nullptr);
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

// The face-centre point that anchors a top-view ordinate of the standard
// view's extreme: the view's axes by direction, min and max exchanged where
// the view looks along a model axis reversed.
TEST(OffsetsFallbackPoints, ExtremesOfTheStandardViewByDirection) {
  enum { XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX };
  struct Case {
    int dir;
    int across_low, across_high, up_low, up_high;
  };
  const Case cases[] = {
      {+1, XMIN, XMAX, YMIN, YMAX}, {-1, XMIN, XMAX, YMAX, YMIN}, {+2, XMIN, XMAX, ZMIN, ZMAX},
      {-2, XMAX, XMIN, ZMIN, ZMAX}, {+3, YMIN, YMAX, ZMIN, ZMAX}, {-3, YMAX, YMIN, ZMIN, ZMAX},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(offsets_extreme_fallback_point(c.dir, 0, 0), c.across_low);
    EXPECT_EQ(offsets_extreme_fallback_point(c.dir, 0, 1), c.across_high);
    EXPECT_EQ(offsets_extreme_fallback_point(c.dir, 1, 0), c.up_low);
    EXPECT_EQ(offsets_extreme_fallback_point(c.dir, 1, 1), c.up_high);
  }
  for (int dir : {0, 4, -4}) EXPECT_EQ(offsets_extreme_fallback_point(dir, 1, 1), -1);
}
