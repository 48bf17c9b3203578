// The work-frame edition through kxrun. Its entry leaves the user's WCS as
// it is and gives back the view-update suppression and the system display
// parameter, on Cancel as after a sheet; and the positions its cases show
// (the top view's EDM dimensions and the list's X and Y) are the EDM
// point's coordinates in the case's work frame, worked out here from the
// saved part's dump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "sheet_probe_lines.hpp"

namespace {

struct UserframeCommand : ::testing::Test, sheettest::ProbeRuns {
  void SetUp() override { prepare({"burn_sheet_userframe", "workflow_step_driver"}); }
};

TEST_F(UserframeCommand, TheRunKeepsTheWcsAndGivesBackViewUpdatesAndDisplayParameter) {
  sheettest::expect_entry_gives_back(*this, "burn_sheet_userframe");
}

// ---- the cases' values against their frame ---------------------------------

struct Frame {
  double origin[3], x[3], y[3];
};

bool read_triple(const std::string &text, double out[3]) {
  return std::sscanf(text.c_str(), "%lf, %lf, %lf", &out[0], &out[1], &out[2]) == 3;
}

// The WCS of the dump: "csys origin=(..) X=(..) Y=(..) Z=(..) wcs".
bool frame_of(const std::string &dump, Frame *f) {
  std::smatch m;
  static const std::regex wcs(R"(csys origin=\(([^)]*)\) X=\(([^)]*)\) Y=\(([^)]*)\) Z=\([^)]*\) wcs)");
  return std::regex_search(dump, m, wcs) && read_triple(m[1], f->origin) && read_triple(m[2], f->x) &&
         read_triple(m[3], f->y);
}

// The insert group's EDM origin (the MR_EDM_ORI_* attributes the dialog
// set on the insert), which replaces the WCS origin in group mode.
bool group_origin(const std::string &dump, double out[3]) {
  const char *axes[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k) {
    std::smatch m;
    std::regex attr(std::string("attr MR_EDM_ORI_") + axes[k] + R"( = ([-0-9.e]+))");
    if (!std::regex_search(dump, m, attr)) return false;
    out[k] = std::stod(m[1]);
  }
  return true;
}

// The centre of the electrode's box in XY (where the workflow puts its EDM
// point on a square base).
bool electrode_centre(const std::string &dump, const std::string &name, double out[2]) {
  std::regex body("name=" + name + R"( layer=\d+ color=\d+\n(?:    attr [^\n]*\n)*    solid body [^\n]*box=\(([^)]*)\)-\(([^)]*)\))");
  std::smatch m;
  double lo[3], hi[3];
  if (!std::regex_search(dump, m, body) || !read_triple(m[1], lo) || !read_triple(m[2], hi)) return false;
  out[0] = (lo[0] + hi[0]) / 2, out[1] = (lo[1] + hi[1]) / 2;
  return true;
}

// The values of the top view's EDM dimensions (horizontal, vertical): the
// dimensions of the sheet's first view, the insert's top view along the
// frame (TOP, BOTTOM or an EDM_TOP_VIEW made along the frame).
std::vector<double> dimension_values(const std::string &dump, const char *kind) {
  std::vector<double> out;
  std::regex dim(std::string("    ") + kind +
                 R"( dimension value=([-0-9.e]+) text="[^"]*" origin=\([^)]*\) view [A-Z_0-9]+@1 )");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), dim); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod((*it)[1]));
  return out;
}

// The list's X or Y of its first row: the heading row names the columns
// ("序号 电极 X Y Z ..."), the row under it holds the values ("1 E1 25.000 ...").
bool list_value(const std::string &sheets, const char *axis, double *out) {
  std::istringstream lines(sheets);
  std::string line;
  std::vector<std::string> heading;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (heading.empty()) {
      if (w.size() > 3 && w[2] == "X" && w[3] == "Y") heading = w;
      continue;
    }
    if (w.empty() || w[0] != "1") continue;
    for (size_t i = 0; i < heading.size() && i < w.size(); ++i)
      if (heading[i] == axis) {
        *out = std::stod(w[i]);
        return true;
      }
    return false;
  }
  return false;
}

TEST(UserframeCases, PositionsAreTheEdmPointInTheWorkFrame) {
  // The frame: the WCS; in group-origin at the group's EDM origin, along
  // the WCS's axes.
  const char *cases[] = {"main", "moved-frame", "group-origin", "turned-frame", "turned-rerun"};
  for (const char *c : cases) {
    SCOPED_TRACE(c);
    std::string folder = kxtest::source_dir() + "/tests/scenarios/burn_sheet_userframe/" + c;
    std::string dump = kxtest::read_file(folder + "/expected.dump");
    std::string sheets = kxtest::read_file(folder + "/expected.sheets");
    Frame f;
    double centre[2];
    ASSERT_TRUE(frame_of(dump, &f));
    group_origin(dump, f.origin);
    ASSERT_TRUE(electrode_centre(dump, "E1", centre));
    const double d[3] = {centre[0] - f.origin[0], centre[1] - f.origin[1], 0};
    const double fx = d[0] * f.x[0] + d[1] * f.x[1], fy = d[0] * f.y[0] + d[1] * f.y[1];
    double lx = 0, ly = 0;
    ASSERT_TRUE(list_value(sheets, "X", &lx) && list_value(sheets, "Y", &ly)) << sheets;
    EXPECT_NEAR(lx, fx, 0.0005);
    EXPECT_NEAR(ly, fy, 0.0005);
    auto h = dimension_values(dump, "horizontal"), v = dimension_values(dump, "vertical");
    ASSERT_EQ(h.size(), 1u);
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(h[0], std::fabs(fx), 0.0005);
    EXPECT_NEAR(v[0], std::fabs(fy), 0.0005);
  }
}

// The whole part turned with the WCS about the frame's origin stands in the
// frame as the unturned part stands in the WCS moved there (moved-frame):
// the electrode, turned with the frame, is analysed along its own axes, and
// the list's positions and the top view's EDM dimensions are the same.
// The frame may be turned about Z, stand with its Z along +X, upside down,
// or tilted against every axis.
TEST(UserframeCases, APartTurnedWithItsFrameShowsTheUnturnedValues) {
  const std::string root = kxtest::source_dir() + "/tests/scenarios/burn_sheet_userframe/";
  const std::string moved_dump = kxtest::read_file(root + "moved-frame/expected.dump");
  const std::string moved_sheets = kxtest::read_file(root + "moved-frame/expected.sheets");
  for (const char *c : {"turned-part", "turned-part-z-along-x", "turned-part-upside-down", "turned-part-tilted"}) {
    const std::string turned_dump = kxtest::read_file(root + c + "/expected.dump");
    const std::string turned_sheets = kxtest::read_file(root + c + "/expected.sheets");
    for (const char *axis : {"X", "Y", "Z"}) {
      SCOPED_TRACE(std::string(c) + " list " + axis);
      double moved = 0, turned = 0;
      ASSERT_TRUE(list_value(moved_sheets, axis, &moved));
      ASSERT_TRUE(list_value(turned_sheets, axis, &turned)) << turned_sheets;
      EXPECT_NEAR(turned, moved, 0.0005);
    }
    for (const char *kind : {"horizontal", "vertical"}) {
      SCOPED_TRACE(std::string(c) + " " + kind);
      auto moved = dimension_values(moved_dump, kind), turned = dimension_values(turned_dump, kind);
      ASSERT_FALSE(moved.empty());
      ASSERT_EQ(turned.size(), moved.size());
      for (size_t i = 0; i < moved.size(); ++i) EXPECT_NEAR(turned[i], moved[i], 0.0005);
    }
  }
}

// Each page's list rows ("1 E1 43.000 35.000 41.000 -"), page by page.
std::vector<std::string> list_rows_by_page(const std::string &sheets) {
  std::vector<std::string> out;
  std::istringstream lines(sheets);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("== page ", 0) == 0) out.emplace_back();
    else if (!out.empty() && std::regex_match(line, std::regex(R"(\d+ \S+ -?[0-9.]+ -?[0-9.]+ -?[0-9.]+ .*)")))
      out.back() += line + "\n";
  }
  return out;
}

// A side electrode turned 60 degrees about Z with its part and frame burns
// along the frame's X, while its record's code, rounded to the nearest
// absolute axis, says Y: the sheets come in the unturned order (by the
// frame's direction) and list the unturned positions and depths; its
// chamfer is found across its burn direction, so its "C上" label and the
// mirror question are the unturned run's too.
TEST(UserframeCases, ASideElectrodeTurnedWithItsFrameListsAsUnturned) {
  const std::string root = kxtest::source_dir() + "/tests/scenarios/burn_sheet_userframe/";
  const std::string moved_sheets = kxtest::read_file(root + "moved-side-electrode/expected.sheets");
  const std::string turned_sheets = kxtest::read_file(root + "turned-side-electrode/expected.sheets");
  const auto moved = list_rows_by_page(moved_sheets), turned = list_rows_by_page(turned_sheets);
  ASSERT_EQ(moved.size(), 2u);
  ASSERT_EQ(turned.size(), moved.size());
  for (size_t i = 0; i < moved.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    EXPECT_FALSE(moved[i].empty());
    EXPECT_EQ(turned[i], moved[i]);
  }
  EXPECT_EQ(turned_sheets, moved_sheets);
  EXPECT_EQ(kxtest::read_file(root + "turned-side-electrode/expected.transcript"),
            kxtest::read_file(root + "moved-side-electrode/expected.transcript"));
}

// The top view's EDM dimensions of kind (horizontal, vertical) on the sheet.
std::vector<double> sheet_dimension_values(const std::string &dump, const char *kind, const std::string &sheet) {
  std::vector<double> out;
  std::regex dim(std::string("    ") + kind +
                 R"( dimension value=([-0-9.e]+) text="[^"]*" origin=\([^)]*\) view (?:TOP|EDM_TOP_VIEW_\d+)@\d+ boxed on )" +
                 sheet + "\n");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), dim); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod((*it)[1]));
  return out;
}

// Each group measures from its own origin (INSERT_B's MR_EDM_ORI_* point,
// the work frame's origin for INSERT_A) along the work frame's axes, and a
// deleted origin is no longer measured from: the later sheet measures from
// the work frame's origin.
TEST(UserframeCases, GroupsAndLaterRunsMeasureFromTheirOrigins) {
  struct Sheet {
    const char *folder, *sheet, *electrode;
    double origin[2];
  };
  const Sheet sheets[] = {
      {"two-groups", "E1", "E1", {0, 0}},
      {"two-groups", "E2", "E2", {200, 0}},
      {"group-origin", "E1", "E1", {60, 40}},
      {"delete-origins", "E1_1", "E1", {0, 0}},
      // In the WCS turned 30 degrees at (5, 5, 0): along its axes.
      {"turned-groups", "E1", "E1", {5, 5}},
      {"turned-groups", "E2", "E2", {200, 0}},
  };
  for (const Sheet &c : sheets) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.sheet);
    std::string dump =
        kxtest::read_file(kxtest::source_dir() + "/tests/scenarios/burn_sheet_userframe/" + c.folder + "/expected.dump");
    double centre[2];
    Frame f;
    ASSERT_TRUE(electrode_centre(dump, c.electrode, centre));
    ASSERT_TRUE(frame_of(dump, &f));
    const double d[2] = {centre[0] - c.origin[0], centre[1] - c.origin[1]};
    auto h = sheet_dimension_values(dump, "horizontal", c.sheet), v = sheet_dimension_values(dump, "vertical", c.sheet);
    ASSERT_EQ(h.size(), 1u);
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(h[0], std::fabs(d[0] * f.x[0] + d[1] * f.x[1]), 0.0005);
    EXPECT_NEAR(v[0], std::fabs(d[0] * f.y[0] + d[1] * f.y[1]), 0.0005);
  }
  std::string deleted =
      kxtest::read_file(kxtest::source_dir() + "/tests/scenarios/burn_sheet_userframe/delete-origins/expected.dump");
  EXPECT_EQ(deleted.find("MR_EDM_ORI_"), std::string::npos);
}

// The X and Y axes of the model view of that name ("view X=(..) Y=(..)").
bool view_axes(const std::string &dump, const std::string &name, double x[3], double y[3]) {
  std::regex view("name=" + name + R"( layer=\d+ color=\d+\n    view X=\(([^)]*)\) Y=\(([^)]*)\))");
  std::smatch m;
  return std::regex_search(dump, m, view) && read_triple(m[1], x) && read_triple(m[2], y);
}

TEST(UserframeCases, TurnedFrameViewsFollowTheFrameAndTopKeepsItsOrientation) {
  for (const char *c : {"turned-frame", "turned-rerun", "turned-part", "turned-part-tilted"}) {
    SCOPED_TRACE(c);
    std::string dump =
        kxtest::read_file(kxtest::source_dir() + "/tests/scenarios/burn_sheet_userframe/" + c + "/expected.dump");
    Frame f;
    ASSERT_TRUE(frame_of(dump, &f));
    double x[3], y[3];
    ASSERT_TRUE(view_axes(dump, "EDM_TOP_VIEW_1", x, y));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(x[k], f.x[k], 1e-5);
      EXPECT_NEAR(y[k], f.y[k], 1e-5);
    }
    ASSERT_TRUE(view_axes(dump, "TOP", x, y));
    const double top_x[3] = {1, 0, 0}, top_y[3] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(x[k], top_x[k], 1e-9);
      EXPECT_NEAR(y[k], top_y[k], 1e-9);
    }
    // One set of frame views, however many runs.
    EXPECT_EQ(dump.find("name=EDM_TOP_VIEW_2 "), std::string::npos);
    EXPECT_EQ(dump.find("name=EDM_ISO_VIEW_2 "), std::string::npos);
    EXPECT_EQ(dump.find("name=EDM_ELEC_TOP_VIEW_2 "), std::string::npos);
  }
}

}  // namespace
