// The strips of the blank lists: rows along Y, each body in one row only,
// and the strip table that grows with the strips added.
#include <gtest/gtest.h>

#include <vector>

#include "blanklib.h"
#include "exchange.h"
#include "kxtest.hpp"

namespace {

// Row starts are derived from the ordered centres first, then each centre is looked up against
// them. Distance counts from a row's start, not from the previous centre: at tolerance 3 the chain
// 0, 2.9, 5.8, 8.7 opens a second row at 5.8, and 8.7 joins that one.
TEST(BlankStrips, EachCentreJoinsTheFirstRowWithinTolerance) {
  struct Row {
    const char* what;
    std::vector<double> y;  // ordered centres
    double tol;
    std::vector<int> rows;
  } rows[] = {
      {"2.5 lies within 3 of both starts 0 and 5: the first row only", {0, 2.5, 5}, 3, {0, 0, 1}},
      {"bounds of the tolerance are within", {0, 3, 6}, 3, {0, 0, 1}},
      {"one row", {1, 1, 1.5}, 3, {0, 0, 0}},
      {"apart", {0, 10, 20}, 3, {0, 1, 2}},
      {"a chain of near centres still starts new rows", {0, 2.9, 5.8, 8.7}, 3, {0, 0, 1, 1}},
  };
  for (const Row& r : rows) {
    // Each centre may open a row of its own, so the buffer needs at least one entry per centre.
    std::vector<double> starts(r.y.size() + 1);
    int n = MY_y_strip_starts(r.y.data(), int(r.y.size()), r.tol, starts.data(), int(starts.size()));
    std::vector<int> got;
    for (double y : r.y) got.push_back(blank_row_of_centre(starts.data(), n, y, r.tol));
    EXPECT_EQ(got, r.rows) << r.what;
  }
  const double start = 0;
  EXPECT_EQ(blank_row_of_centre(&start, 1, 3.01, 3), -1) << "outside every row";
}

TEST(BlankStrips, TableGrowsPastFiveHundredStripsAndEmptiesOnFree) {
  blank_strip_table table = {};
  const tag_t bodies[3] = {11, 12, 13};
  // The sizes cycle through 1, 2, 3, so strip 599 gets 1 + 599 % 3 = 3 bodies.
  for (int k = 0; k < 600; ++k)
    ASSERT_EQ(blank_strip_add(&table, bodies, 1 + k % 3, "unused.txt", "unused:"), 1) << k;
  ASSERT_EQ(table.count, 600);
  EXPECT_EQ(table.strips[599].count, 3);
  EXPECT_EQ(table.strips[599].solids[2], 13u);
  EXPECT_EQ(table.strips[0].count, 1);
  blank_strip_table_free(&table);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.strips, nullptr);
}

}  // namespace
