// The hole marks on the plate of clamp_scene:ufusr_plate (Z -20..0, through
// holes of 3, 4, 6, 7 at X 10, 30, 50, 70 and a blind hole of 4 at X 90): the
// marks' places and layers, read back from the saved part; holes cut up and
// down seen from either side; what the run says of holes left unmarked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

struct Mark {
  double x, y, z;
  int layer;
};

// Marks the scene's faces picked with the answers' settings and pick and
// reads the marks back.
std::vector<Mark> marks_after(const std::string& settings, const char* scene_entry = "clamp_scene:ufusr_plate",
                              const char* pick = "press TOOL_55 0\npick name=HOLE\n", std::string* shown = nullptr) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--new", "plate.prt", "--save", dir.file("in.prt"), scene_entry});
  EXPECT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  kxtest::write_file(dir.file("answers.txt"), settings + pick + "cancel\ncancel\n");
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", dir.file("in.prt"),
                                "--answers", dir.file("answers.txt"), "--save", dir.file("out.prt"),
                                "bore_axis_marks"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  if (shown) *shown = run.out;
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  EXPECT_EQ(UF_PART_open(dir.file("out.prt").c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  std::vector<Mark> marks;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_point_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_point_type, o)) {
    double p[3];
    UF_OBJ_disp_props_t props;
    EXPECT_EQ(UF_CURVE_ask_point_data(o, p), 0);
    EXPECT_EQ(UF_OBJ_ask_display_properties(o, &props), 0);
    marks.push_back({p[0], p[1], p[2], props.layer});
  }
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.x < b.x; });
  return marks;
}

struct MarkCase {
  const char* what;
  const char* settings;
  std::vector<Mark> expected;
};

TEST(BoreAxisMarks, ThroughHolesGetMarksOnTheirGroupsLayers) {
  const MarkCase cases[] = {
      {"defaults: far side of +Z, only through holes; 7 goes to group 6 (group 5 is off)",
       "",
       {{10, 20, 0, 101}, {30, 20, 0, 102}, {50, 20, 0, 104}, {70, 20, 0, 106}}},
      {"lowered by the radius: the 4 mm mark at Z -2",
       "set POINT_SITE_DOWN_RADIUS on\n",
       {{10, 20, -1.5, 101}, {30, 20, -2, 102}, {50, 20, -3, 104}, {70, 20, -3.5, 106}}},
      {"blind holes too, at the near side shifted 1 towards the far side",
       "set ONLY_THROUGH_HOLE_CREATE_POINT off\nset POINT_SITE 1\nset Z_AXIS_TRAN_DIST 1\n",
       {{10, 20, -19, 101}, {30, 20, -19, 102}, {50, 20, -19, 104}, {70, 20, -19, 106}, {90, 20, -19, 102}}},
      {"the far end of the blind hole itself", "set ONLY_THROUGH_HOLE_CREATE_POINT off\nset POINT_SITE 2\nset 6_SEL off\n",
       {{10, 20, 0, 101}, {30, 20, 0, 102}, {50, 20, 0, 104}, {90, 20, 0, 102}}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Mark> got = marks_after(c.settings);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-6) << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-6) << i;
      EXPECT_NEAR(got[i].z, c.expected[i].z, 1e-6) << i;
      EXPECT_EQ(got[i].layer, c.expected[i].layer) << i;
    }
  }
}

TEST(BoreAxisMarks, HolesCutEitherWayAreMarkedFromEitherSide) {
  // Far side of the plate along the view: Z 0 looking along +Z, Z -20 along
  // -Z; near side the other.
  const struct {
    const char* settings;
    double z;
  } cases[] = {{"", 0}, {"set VIEW 1\n", -20}, {"set VIEW 1\nset POINT_SITE 1\n", 0}, {"set POINT_SITE 1\n", -20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    std::string shown;
    std::vector<Mark> got = marks_after(c.settings, "clamp_scene:ufusr_plate_both_ways",
                                        "press TOOL_55 0\npick name=HOLE\n", &shown);
    ASSERT_EQ(got.size(), 2u) << shown;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(got[i].x, i == 0 ? 20 : 60, 1e-6);
      EXPECT_NEAR(got[i].y, 20, 1e-6);
      EXPECT_NEAR(got[i].z, c.z, 1e-6);
      EXPECT_EQ(got[i].layer, 102);
    }
    EXPECT_EQ(shown.find("没有构建中心点"), std::string::npos) << shown;
  }
}

TEST(BoreAxisMarks, HolesLeftUnmarkedAreToldWhy) {
  std::string shown;
  // Only through holes: the blind 4 stays unmarked; with group 6 off the 7
  // lies in no group as well.
  marks_after("set 6_SEL off\n", "clamp_scene:ufusr_plate", "press TOOL_55 0\npick name=HOLE\n", &shown);
  EXPECT_NE(shown.find("有 2 个孔没有构建中心点: 1 个孔的直径不在所选各组的范围内, 1 个孔不是通孔"), std::string::npos)
      << shown;
}

TEST(BoreAxisMarks, AConicalHoleGetsItsMarkAtTheSectionCentre) {
  // The cone narrows from 12 at Z 0 to 6 at Z -10: the section centre lies on
  // its axis; the mark goes to the far side, on the work layer (cone layer 0).
  std::vector<Mark> got = marks_after("", "clamp_scene:ufusr_cone_plate", "press TOOL_55 2\npick name=CONE\n");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].x, 20, 1e-3);
  EXPECT_NEAR(got[0].y, 20, 1e-3);
  EXPECT_NEAR(got[0].z, 0, 1e-6);
  EXPECT_EQ(got[0].layer, 1);
}

}  // namespace
