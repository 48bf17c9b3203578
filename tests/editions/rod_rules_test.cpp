// Unit tables of the round base's rules: the proposed diameter with and
// without the 5 mm grid (one answer wherever it is asked), the 3-decimal
// label text and the layer category name.
#include <gtest/gtest.h>

#include <string>

#include "plinth_arith.h"

namespace {

struct DiameterCase {
  const char* what;
  double measured, addition;
  int grid;
  // The rim is taken off both sides of the grid circle: 18.4 + 2 x 1 rounds to 20, but 20 - 2 = 18
  // falls below that, so the step 25 gives 25 - 2 = 23.
  double rim;
  int ok;
  double diameter;
};

const DiameterCase kDiameters[] = {
    {"addition on both sides of the rounded circle", 18.4, 1.0, 0, 1.0, 1, 20.0},
    {"half a millimetre rounds away from zero", 18.5, 1.0, 0, 1.0, 1, 21.0},
    {"grid: 20 would shrink to 18, so the next step", 18.4, 1.0, 1, 1.0, 1, 23.0},
    {"grid: 19 would shrink to 18, so the next step", 17.0, 1.0, 1, 1.0, 1, 23.0},
    {"grid: 23 stays on the grid with its rim", 21.0, 1.0, 1, 1.0, 1, 23.0},
    {"grid without rim: the next multiple of 5", 21.0, 1.0, 1, 0.0, 1, 25.0},
    {"grid below 5 is refused", 2.0, 1.0, 1, 1.0, 0, -1.0},
    {"without the grid a small circle is kept", 2.0, 1.0, 0, 1.0, 1, 4.0},
};

TEST(RodBaseDiameter, Table) {
  for (const DiameterCase& c : kDiameters) {
    // The refused row expects this start value back, so a refusal that wrote another diameter
    // would fail.
    double d = -1.0;
    EXPECT_EQ(rod_base_diameter(c.measured, c.addition, c.grid, c.rim, &d), c.ok) << c.what;
    EXPECT_DOUBLE_EQ(d, c.diameter) << c.what;
  }
}

// The row -0.0001 pins the sign: a value that rounds to zero prints without the minus that a plain
// %.3f would keep.
TEST(FormatReal3dp, Table) {
  struct {
    double value;
    const char* text;
  } cases[] = {{18.4, "18.400"}, {-1.23456, "-1.235"}, {2.0004, "2.000"}, {2.0005, "2.001"},
               {0.0, "0.000"},   {-0.0001, "0.000"},   {1234.5678, "1234.568"}};
  for (const auto& c : cases) {
    char out[64];
    EXPECT_STREQ(format_real_3dp(c.value, out, sizeof out), c.text) << c.value;
  }
}

TEST(RodCategoryName, Table) {
  struct {
    double diameter;
    // The flags choose the parts, joined by a comma. An empty name counts as absent: 12.0 with
    // both flags gives D12 without a comma, and by name alone nothing is made.
    int by_diameter, by_name;
    const char* name;
    int made;
    const char* category;
  } cases[] = {
      {12.0, 1, 1, "E009", 1, "D12,E009"}, {12.5, 1, 0, "E009", 1, "D12.5"}, {12.0, 1, 1, "", 1, "D12"},
      {8.25, 0, 1, "E1", 1, "E1"},         {8.0, 0, 1, "", 0, ""},           {8.0, 0, 0, "E1", 0, ""},
  };
  for (const auto& c : cases) {
    char out[128] = "";
    EXPECT_EQ(rod_category_name(c.diameter, c.by_diameter, c.by_name, c.name, out, sizeof out), c.made);
    // The text is compared only after success; what a refusal leaves in the buffer is not pinned.
    if (c.made) {
      EXPECT_STREQ(out, c.category);
    }
  }
}

}  // namespace
