// The minimum-radius scan's rules: the concavity test from sample points
// (the second sample decides when the first lies in the tangent plane),
// the view directions and which hits are shown.
#include <gtest/gtest.h>

#include "curvature_scan.h"

namespace {

// What counts is the sample's offset along the normal: above the face means concave, below means
// not. Offsets of 0.0005 and 0.0009 still count as lying in the plane, while 0.3 does not. If
// neither sample leaves the plane, the answer is 0.
TEST(ScanConcavity, TheFirstSampleOffTheTangentPlaneDecides) {
  const double p[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  struct Case {
    const char *what;
    double first[3], second[3];
    int concave;
  } cases[] = {
      {"first sample on the normal's side", {1, 0, 0.5}, {0, 0, -1}, 1},
      {"first sample behind the face", {1, 0, -0.5}, {0, 0, 1}, 0},
      {"first in the tangent plane, second above", {1, 0, 0.0005}, {-1, 0, 0.4}, 1},
      {"first in the tangent plane, second below", {1, 0, 0}, {-1, 0, -0.4}, 0},
      {"both in the tangent plane", {1, 0, 0}, {0, 1, 0.0009}, 0},
      {"first sample on the middle point", {0, 0, 0}, {0, 1, 0.3}, 1},
  };
  for (const Case &c : cases) EXPECT_EQ(c.concave, scan_concave_from_samples(p, up, c.first, c.second)) << c.what;
}

// The choices 6 and -1 stand for values outside the list 0 to 5 and fall back to +Z, the same as
// choice 0.
TEST(ScanViewDirection, PointsTowardsTheViewer) {
  struct Case {
    int choice;
    double v[3];
  } cases[] = {{0, {0, 0, 1}},  {1, {0, 0, -1}}, {2, {0, -1, 0}}, {3, {0, 1, 0}},
               {4, {1, 0, 0}},  {5, {-1, 0, 0}}, {6, {0, 0, 1}},  {-1, {0, 0, 1}}};
  for (const Case &c : cases) {
    double v[3];
    scan_view_direction(c.choice, v);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.v[k], v[k]) << c.choice;
  }
}

// With up_to_limit set, anything up to 3.0 + 0.05 is shown, however small. Without it the radius
// must lie within 0.05 of 3.0 on either side, so 2.9 drops out. An undercut is hidden only when
// leave_out is set too.
TEST(ScanHitShown, UpToOrNearTheLimitAndUndercutsLeftOut) {
  struct Case {
    const char *what;
    double radius;
    int up_to_limit, undercut, leave_out;
    int shown;
  } cases[] = {
      {"inner fillet 2 under limit 3", 2.0, 1, 0, 0, 1},
      {"radius just over limit plus tolerance", 3.06, 1, 0, 0, 0},
      {"radius at limit plus tolerance", 3.05, 1, 0, 0, 1},
      {"near: 2.96 within 0.05 of 3", 2.96, 0, 0, 0, 1},
      {"near: 2.9 too far below 3", 2.9, 0, 0, 0, 0},
      {"undercut shown", 2.0, 1, 1, 0, 1},
      {"undercut left out", 2.0, 1, 1, 1, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.shown, scan_hit_shown(c.radius, 3.0, 0.05, c.up_to_limit, c.undercut, c.leave_out)) << c.what;
}

}  // namespace
