// The CAM utilities' shared rules: the release filter of the tool length
// checks and the right-aligned listing cells.
#include <gtest/gtest.h>

#include <string>

#include "camutil.h"
#include "uf_cam.h"

namespace {

TEST(ReleaseFilter, SubtypesThatTakePartByRelease) {
  struct Case {
    double release;
    int subtype;
    int takes_part;
  };
  const Case cases[] = {
      {3.0, UF_mach_cavity_mill_subtype, 1},    {3.0, UF_mach_zlevel_subtype, 0},
      {7.49, UF_mach_fixed_contour_subtype, 0}, {7.5, UF_mach_fixed_contour_subtype, 1},
      {8.0, UF_mach_planar_mill_subtype, 0},    {8.0, UF_mach_zlevel_subtype, 1},
      {9.5, UF_mach_cavity_mill_subtype, 1},    {9.5, UF_mach_face_mill_subtype, 0},
      {9.51, UF_mach_planar_mill_subtype, 1},   {10.0, UF_mach_planar_mill_subtype, 1},
      {2.9, UF_mach_planar_mill_subtype, 1},    {1847, UF_mach_drill_subtype, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(camutil_release_takes_subtype(c.release, c.subtype), c.takes_part) << c.release << " " << c.subtype;
}

// The cutting-data commands, the override and the listing all take the
// depth per cut from these parameters (the host's numbers written out, not
// its names).
TEST(DepthPerCut, TheParameterOfEachSubtype) {
  struct Case {
    const char* kind;
    int subtype;
    int param;
  } cases[] = {
      {"planar milling", 110, 312},  {"cavity milling", 260, 342}, {"z-level milling", 263, 342},
      {"face milling", 261, 336},    {"drilling", 10, 0},          {"fixed-axis contour", 210, 0},
      {"plunge milling", 265, 0},    {"planar text", 120, 0},      {"not an operation", -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(camutil_depth_per_cut_param(c.subtype), c.param) << c.kind;
}

// The cell rule the tool table and the holder listing share.
TEST(ListingCells, TheCellRule) {
  struct Case {
    const char* what;
    const char* text;
    int align, width, lead;
    const char* cell;
  } cases[] = {
      {"left with its lead", "D10", CAMUTIL_ALIGN_LEFT, 8, 2, "  D10   "},
      {"right with its lead", "D10", CAMUTIL_ALIGN_RIGHT, 8, 1, "    D10 "},
      {"no room for the lead", "D10R1", CAMUTIL_ALIGN_RIGHT, 6, 2, " D10R1"},
      {"room just for the lead", "D10R1", CAMUTIL_ALIGN_LEFT, 7, 2, "  D10R1"},
      {"as wide as the cell: whole", "D10R1", CAMUTIL_ALIGN_RIGHT, 5, 1, "D10R1"},
      {"wider than the cell: whole", "D10R1.5", CAMUTIL_ALIGN_LEFT, 5, 1, "D10R1.5"},
      {"centred: empty", "D10", CAMUTIL_ALIGN_CENTRE, 8, 1, ""},
      {"an empty text", "", CAMUTIL_ALIGN_RIGHT, 3, 1, "   "},
  };
  for (const Case& c : cases) {
    char out[64];
    ASSERT_TRUE(camutil_align_cell(c.text, c.align, c.width, c.lead, out, sizeof out)) << c.what;
    EXPECT_STREQ(out, c.cell) << c.what;
  }
  std::string over(2001, 'x'), limit(2000, 'x');
  static char big[CAMUTIL_CELL_BUFSIZE];
  EXPECT_FALSE(camutil_align_cell(over.c_str(), CAMUTIL_ALIGN_LEFT, 8, 1, big, sizeof big)) << "over 2000 bytes";
  EXPECT_TRUE(camutil_align_cell(limit.c_str(), CAMUTIL_ALIGN_LEFT, 8, 1, big, sizeof big));
  char small[4];
  EXPECT_FALSE(camutil_align_cell("D10", CAMUTIL_ALIGN_LEFT, 8, 1, small, sizeof small)) << "a cell out cannot hold";
}

TEST(ListingCells, RightAlignedWithOneBlankAfter) {
  struct Case {
    const char* text;
    int width;
    const char* cell;
  };
  const Case cases[] = {
      {"E1", 6, "   E1 "},
      {"17.500", 7, "17.500 "},
      {"17.500", 4, "17.500 "},  // wider than its field: written whole
      {"", 3, "   "},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(std::string(camutil_right_cell(c.text, c.width, out, sizeof out)), c.cell) << c.text;
  }
}

TEST(ReachLength, StickOutAllowanceMinimumAndHolderOffset) {
  struct Case {
    double s, allowance, minimum, offset, length;
  };
  const Case cases[] = {
      {12, 2, 3, 40, 54},  // s + allowance + offset
      {2, 2, 3, 40, 43},   // the minimum wins over s
      {-0.1, 2, 0, 0, 2.5}, // a negative stick-out counts 0.5
      {3, 2, 3, 0, 5},      // a minimum equal to s does not win
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(camutil_reach_tool_length(c.s, c.allowance, c.minimum, c.offset), c.length) << c.s;
}

TEST(SeriesSteps, CountFromStartDownToEnd) {
  struct Case {
    double start, decrement, end;
    int steps;
  };
  const Case cases[] = {
      {0, 0.005, -0.03, 7},   // the defaults
      {0.3, 0.1, 0, 4},       // 0.3, 0.2, 0.1 and the end 0
      {0.1, 0.5, 0, 2},       // one decrement past the end: start and end
      {0.2, 0.0999, 0, 4},    // a rest above 0.001 adds a step before the end
      {0.2, 0.1, 0.2, 0},     // end not below start
      {0, -0.005, -0.03, 0},  // a decrement that is not positive
      {0, 0, -0.03, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(camutil_series_step_count(c.start, c.decrement, c.end), c.steps) << c.start << " " << c.decrement;
}

}  // namespace
