// Numbers, points and vectors: tolerance tests, maps, unit vectors, crossings,
// the point-in-loop test, the option-list splitter, rounding and formatting.
#include <cmath>
#include <cstring>
#include <vector>

#include "frame_fixture.hpp"
#include "my_func.h"

namespace {

// Feeds fixed numbers to the numeric helpers and compares the results with values that can be
// worked out by hand. Most tests are tables of cases run through one loop, with the edge cases as
// rows of their own. Only the unit vector test uses the session fixture, because a vector that is
// too short is reported in a message box as well as by the return value.
struct Numeric : frametest::FrameTest {};

// Both ends of the interval count as equal. The values 0.5, 1.0 and 1.5 are exact in binary, so
// the first two rows really hit the ends.
TEST(Tolerance, ClosedIntervalAndPoints) {
  struct Case { double a, b, tol; int equal; };
  const Case cases[] = {{1.0, 1.5, 0.5, 1}, {1.0, 0.5, 0.5, 1}, {1.0, 1.5001, 0.5, 0}, {1.0, 0.4999, 0.5, 0},
                        {-2, -2, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(MY_equal_in_tol(c.a, c.b, c.tol), c.equal) << c.a << " " << c.b;
  const double p[3] = {1, 2, 3}, q[3] = {1.01, 1.99, 3.0}, r[3] = {1, 2, 3.02};
  // The tolerance applies to each coordinate: these points are about 0.014 apart but differ by
  // 0.01 in x and in y. In doubles 1.01 - 1 comes out slightly above 0.01, so a bare comparison of
  // the difference with the tolerance would return 0 here.
  EXPECT_EQ(MY_same_point_in_tol(p, q, 0.01), 1);
  EXPECT_EQ(MY_same_point_in_tol(p, r, 0.01), 0);
  EXPECT_EQ(MY_double_abs(-2.5), 2.5);
  EXPECT_EQ(MY_double_abs(2.5), 2.5);
  const double o[3] = {0, 0, 0}, d[3] = {3, 4, 12};
  EXPECT_DOUBLE_EQ(MY_point_dist(o, d), 13.0);
  // Only the distance along the direction counts, here 0.004, which lies between the two
  // tolerances below. The points are far apart in x and y, and that must not matter.
  const double dir[3] = {0, 0, 1}, s1[3] = {5, 5, 2.0}, s2[3] = {-3, 1, 2.004};
  EXPECT_EQ(MY_same_projection(s1, dir, s2, 0.005), 1);
  EXPECT_EQ(MY_same_projection(s1, dir, s2, 0.003), 0);
}

TEST(CoordinateMaps, RoundTripAndDirections) {
  // A system turned 90 degrees about Z at (10, 20, 30): X axis = abs Y.
  const double origin[3] = {10, 20, 30};
  // The rows are the system's axes in absolute coordinates. The point minus the origin is (1, 5,
  // 3); its products with the rows give 5, -1 and 3.
  const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const double p[3] = {11, 25, 33};
  double local[3], back[3];
  MY_map_point_abs_to_csys(origin, m, p, local);
  EXPECT_DOUBLE_EQ(local[0], 5);
  EXPECT_DOUBLE_EQ(local[1], -1);
  EXPECT_DOUBLE_EQ(local[2], 3);
  MY_map_point_csys_to_abs(origin, m, local, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-12);
  double same[3] = {11, 25, 33};
  MY_map_point_abs_to_csys(origin, m, same, same);   // in place
  EXPECT_DOUBLE_EQ(same[0], 5);
  double v[3];
  const double ax[3] = {0, 1, 0};
  // A direction takes no origin, since it is turned but not shifted. Absolute Y is this system's X
  // axis, hence (1, 0, 0).
  MY_map_vector_abs_to_csys(m, ax, v);
  EXPECT_DOUBLE_EQ(v[0], 1);
  EXPECT_DOUBLE_EQ(v[1], 0);
  const double o2[3] = {0, 0, 0}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double via[3];
  // The target system is the absolute one, so the result must be the point the local coordinates
  // came from.
  MY_map_point_csys_to_csys(origin, m, local, o2, id, via);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(via[i], p[i], 1e-12);
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  double c[3];
  MY_cross_product(a, b, c);
  EXPECT_EQ(c[0], -3);
  EXPECT_EQ(c[1], 6);
  EXPECT_EQ(c[2], -3);
}

TEST_F(Numeric, UnitVectors) {
  double v[3] = {3, 0, 4};
  EXPECT_EQ(MY_unit_vector(v, v), 1);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
  EXPECT_TRUE(messages().empty());
  const double tiny[3] = {0.0005, 0, 0};
  // The nines show that a refused vector leaves the output as it was.
  double out[3] = {9, 9, 9};
  EXPECT_EQ(MY_unit_vector(tiny, out), 0);
  EXPECT_EQ(out[0], 9);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "计算向量的模错误，模为0, 不为一个向量。");
  const double flat[2] = {0, 0.0009};
  double o2[2];
  EXPECT_EQ(MY_unit_vector_2d(flat, o2), 0);
  const double flat2[2] = {0, -2};
  EXPECT_EQ(MY_unit_vector_2d(flat2, o2), 1);
  EXPECT_EQ(o2[1], -1);
}

// A crossing counts only within the ends of the segments, give or take the tolerance: 0.01 beyond
// an end is too far for 0.002. For skew lines the point returned is midway across the gap, so
// heights 0 and 0.001 give 0.0005.
TEST(LineLineClosest, Segments) {
  struct Case {
    const char* what;
    double p1[3], p2[3], q1[3], q2[3];
    double tol;
    int result;
    double x[3];
  };
  const Case cases[] = {
      {"crossing in the middle", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0.002, 1, {5, 0, 0}},
      {"touching at an end point", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, 0.002, 1, {10, 0, 0}},
      {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0.002, 0, {0, 0, 0}},
      {"crossing 0.01 beyond an end", {0, 0, 0}, {10, 0, 0}, {10.01, -5, 0}, {10.01, 5, 0}, 0.002, 0, {0, 0, 0}},
      {"crossing before the start", {0, 0, 0}, {10, 0, 0}, {-1, -5, 0}, {-1, 5, 0}, 0.002, 0, {0, 0, 0}},
      {"skew lines apart", {0, 0, 0}, {10, 0, 0}, {5, -5, 1}, {5, 5, 1}, 0.002, 0, {0, 0, 0}},
      {"skew lines within tolerance", {0, 0, 0}, {10, 0, 0}, {5, -5, 0.001}, {5, 5, 0.001}, 0.002, 1,
       {5, 0, 0.0005}},
  };
  for (const Case& c : cases) {
    double x[3] = {0, 0, 0};
    EXPECT_EQ(MY_line_line_closest(c.p1, c.p2, c.q1, c.q2, c.tol, x), c.result) << c.what;
    // Rows with result 0 have no point to compare; their zeros only fill the field.
    if (c.result) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], c.x[i], 1e-9) << c.what;
    }
  }
}

// The nodes point at each other inside the vector's own storage. Returning it keeps that storage,
// but copying the vector or making it grow would leave the links pointing at the old nodes. The
// last node has no successor, so the closing edge is implied.
std::vector<point_loop_node> loop_of(const std::vector<std::pair<double, double>>& pts) {
  std::vector<point_loop_node> nodes(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    nodes[i].x = pts[i].first;
    nodes[i].y = pts[i].second;
    nodes[i].next = i + 1 < pts.size() ? &nodes[i + 1] : nullptr;
  }
  return nodes;
}

// The result is 1 inside, 0 outside and 2 on the boundary. The point (0.01, 0.01) is 0.014 from
// the corner and 0.01 from two edges, within the first tolerance but not the second; (5, 0.001) is
// within both of the bottom edge.
TEST(PointInLoop, SquareAndDegenerateLoops) {
  auto square = loop_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Case { double x, y; int result; };
  const Case cases[] = {{5, 5, 1},     {15, 5, 0},  {10, 5, 2}, {0.01, 0.01, 2}, {5, 0.001, 2},
                        {-5, -5, 0},   {5, 10.5, 0}, {2, 8, 1}};
  for (const Case& c : cases) {
    const double pt[2] = {c.x, c.y};
    EXPECT_EQ(MY_point_in_point_loop(square.data(), pt, 0.02, 0.005), c.result) << c.x << "," << c.y;
  }
  auto two = loop_of({{0, 0}, {10, 10}});
  const double pt[2] = {5, 5};
  // The point lies exactly on the line between the two nodes, yet the answer is 0 and not 2: fewer
  // than three nodes make no loop.
  EXPECT_EQ(MY_point_in_point_loop(two.data(), pt, 0.02, 0.005), 0);
  EXPECT_EQ(MY_point_in_point_loop(nullptr, pt, 0.02, 0.005), 0);
  // A loop with a repeated node and a tiny edge: both are passed over.
  auto noisy = loop_of({{0, 0}, {10, 0}, {10, 0.01}, {10, 10}, {10, 10}, {0, 10}});
  EXPECT_EQ(MY_point_in_point_loop(noisy.data(), pt, 0.02, 0.005), 1);
}

// Empty fields are dropped, not kept as blanks, so a field's index is its place among the filled
// ones: in "a;;b;" b has index 1.
TEST(SplitSemicolonList, Fields) {
  struct Case { std::string text; std::vector<std::string> fields; };
  const Case cases[] = {
      {"a;;b;", {"a", "b"}}, {";a", {"a"}}, {"whole text", {"whole text"}}, {"", {}},
      {";;;", {}}, {"a;b", {"a", "b"}}, {"x;", {"x"}},
  };
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  for (const Case& c : cases) {
    // Starting from -1 shows that the count is written even when the text holds no field.
    int count = -1;
    MY_split_semicolon_list(c.text.c_str(), fields, &count);
    ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.text;
    for (int i = 0; i < count; ++i) EXPECT_EQ(fields[i], c.fields[i]) << c.text;
  }
  std::string many;
  for (int i = 0; i < 150; ++i) many += std::string(1, static_cast<char>('a' + i % 26)) + ";";
  int count = 0;
  MY_split_semicolon_list(many.c_str(), fields, &count);
  // Of 150 fields the first 100 are kept and the rest dropped without overrunning the array. Index
  // 99 is 21 past a multiple of 26, hence the letter v.
  EXPECT_EQ(count, 100);
  EXPECT_STREQ(fields[99], "v");   // the 100th letter
  const std::string longest = std::string(300, 'z') + ";b";
  MY_split_semicolon_list(longest.c_str(), fields, &count);
  ASSERT_EQ(count, 2);
  // An overlong field is cut to 255 characters and its remainder is skipped, so it does not spill
  // into the next field.
  EXPECT_EQ(std::string(fields[0]), std::string(255, 'z'));
  EXPECT_STREQ(fields[1], "b");
}

// The double nearest 1.005 lies just below it and must still round to 1.01, so simply adding a
// half and cutting is not enough. Asking for 7 decimals gives four.
TEST(Rounding, HalfAwayFromZeroThroughSixDecimals) {
  struct Case { double value; unsigned n; double rounded; const char* plain; const char* trimmed; };
  const Case cases[] = {
      {2.5, 0, 3, "3", "3"},
      {-2.5, 0, -3, "-3", "-3"},
      {0.125, 2, 0.13, "0.13", "0.13"},
      {-1.25, 1, -1.3, "-1.3", "-1.3"},
      {12.5, 3, 12.5, "12.500", "12.5"},
      {3.0, 3, 3, "3.000", "3"},
      {100, 2, 100, "100.00", "100"},
      {1.005, 2, 1.01, "1.01", "1.01"},
      {-0.0004, 3, -0.0, "-0.000", "-0"},
      {-0.3, 0, -0.0, "-0", "-0"},
      {1.23456789, 7, 1.2346, "1.2346", "1.2346"},
      {0, 2, 0, "0.00", "0"},
      {10.0, 0, 10, "10", "10"},
  };
  for (const Case& c : cases) {
    char plain[64], trimmed[64];
    // This comparison takes 0.0 and -0.0 as equal, so the sign kept on a small negative value is
    // checked only by the two texts below.
    EXPECT_DOUBLE_EQ(MY_round_to_decimals(c.value, c.n), c.rounded) << c.value << " n=" << c.n;
    EXPECT_STREQ(MY_format_decimals(c.value, c.n, plain), c.plain) << c.value << " n=" << c.n;
    // Trimming stops at the decimal point: "100.00" becomes "100", and the zero of "10" stays.
    EXPECT_STREQ(MY_format_decimals_trim(c.value, c.n, trimmed), c.trimmed) << c.value << " n=" << c.n;
  }
}

}  // namespace
