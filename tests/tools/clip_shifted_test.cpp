// The shifted clip on the drafted pocket of the trim scene, checked on the
// faces of what it leaves: every wall stands square in the chosen view, the
// corner wall keeps its direction across the corner, and the offset moves
// the cut faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

struct PlaneFace {
  double point[3], normal[3];
};

std::vector<PlaneFace> planar_faces(tag_t body) {
  std::vector<PlaneFace> out;
  for (tag_t f : kxfix::faces_of(body)) {
    int type = 0, flag = 0;
    double box[6], r = 0, rd = 0;
    PlaneFace p;
    if (UF_MODL_ask_face_data(f, &type, p.point, p.normal, box, &r, &rd, &flag) == 0 && type == UF_MODL_PLANAR_FACE)
      out.push_back(p);
  }
  return out;
}

// Runs the clip on a fresh slopes scene with the answers; the clipped BLANK
// of the saved part (in a session of its own).
tag_t clipped_blank(const kxtest::TempDir& dir, const std::string& answers) {
  auto scene = kxtest::run_kxrun({"--new", "scene.prt", "--save", dir.file("in.prt"), "trim_scene:ufusr_slopes"});
  EXPECT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  kxtest::write_file(dir.file("answers.txt"), answers);
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", dir.file("in.prt"),
                                "--answers", dir.file("answers.txt"), "--save", dir.file("out.prt"),
                                "sheet_clip_shifted"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  tag_t part = kxtest::open_in_fresh_session(dir.file("out.prt"));
  EXPECT_NE(part, NULL_TAG);
  tag_t blank = NULL_TAG;
  UF_OBJ_cycle_by_name("BLANK", &blank);
  return blank;
}

const char kPocketFaces[] =
    "pick name=SLOPE_FLOOR; name=WEST_WALL; name=SOUTH_WALL; name=NORTH_WALL; name=SLOPE_WALL; name=CORNER_WALL\n";

TEST(ShiftedClip, SquaredInTheTopViewEveryWallStandsAndTheCornerKeepsItsWay) {
  kxtest::TempDir dir;
  tag_t blank = clipped_blank(dir, std::string("number 0\npick name=BLANK\n") + kPocketFaces + "menu 1\n");
  ASSERT_NE(blank, NULL_TAG);
  const double h = std::sqrt(0.5);
  bool corner = false, east = false;
  for (const PlaneFace& f : planar_faces(blank)) {
    if (std::fabs(std::fabs(f.normal[2]) - 1) < 1e-6) continue;   // floor and top
    EXPECT_NEAR(f.normal[2], 0, 1e-6) << "a wall stands square to the top view";
    corner = corner || (std::fabs(f.normal[0] + h) < 1e-6 && std::fabs(f.normal[1] + h) < 1e-6);
    if (std::fabs(f.normal[0] - 1) < 1e-6) {
      east = true;
      // the leaning wall's middle: 7.5 below the insert's top edge at x 560
      EXPECT_NEAR(f.point[0], 560 - 7.5 * std::tan(M_PI / 9), 1e-4);
    }
  }
  EXPECT_TRUE(corner) << "the corner wall looks (-1, -1, 0), away from the pocket's corner";
  EXPECT_TRUE(east);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(blank, box), 0);
  EXPECT_NEAR(box[0], 520, 1e-4);
  EXPECT_NEAR(box[1], 15, 1e-4);
  EXPECT_NEAR(box[2], 20, 1e-4);
}

TEST(ShiftedClip, TheOffsetMovesEveryCutFace) {
  kxtest::TempDir dir;
  tag_t blank = clipped_blank(dir, std::string("number -0.5\npick name=BLANK\n") + kPocketFaces + "menu 1\n");
  ASSERT_NE(blank, NULL_TAG);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(blank, box), 0);
  EXPECT_NEAR(box[0], 520.5, 1e-4);
  EXPECT_NEAR(box[1], 15.5, 1e-4);
  EXPECT_NEAR(box[2], 20.5, 1e-4);
  EXPECT_NEAR(box[4], 44.5, 1e-4);
  EXPECT_NEAR(box[5], 45, 1e-4) << "the top was not cut: it stays";
}

}  // namespace
