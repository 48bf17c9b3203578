// Relief cut into holes whose bottom is more than one face, or whose wall
// is: a blind hole of 10 in a 40 x 40 x 20 block with its floor edge
// rounded (radius 2: the round face and the flat floor), and a drilled hole
// of 10, 10 deep with its 118 degree point, its wall one face or two halves
// as other systems' files give it. The blocks are made here, and read back
// from STEP files the host's exchange writes where a case says so; the
// command relieves the picked bottom faces, and the result is judged by the
// test's own solids: the hole with a flat floor at the depth the relief
// reaches, compared by a boolean of copies; then colour face by face. A
// relief that fails leaves the block as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

const double kHoleDepth = 8;
const int kUncut = 87, kColour = 36;
// The drilled hole's point: its apex this far below the bore's end (z -10).
const double kPoint = 5 / std::tan(59 * M_PI / 180);

// The block with the hole about (20, 20) from its top at z 0, the floor's
// rim rounded when rounded; its body.
tag_t holed_block(bool rounded) {
  tag_t block = kxfix::block(0, 0, -20, 40, 40, 20);
  EXPECT_EQ(UF_MODL_subtract_bodies(block, kxfix::cylinder(20, 20, -kHoleDepth, 10, kHoleDepth + 1)), 0);
  if (!rounded) return block;
  uf_list_p_t rim = NULL;
  UF_MODL_create_list(&rim);
  for (tag_t edge : kxfix::edges_of(block)) {
    double box[6];
    if (UF_MODL_ask_bounding_box(edge, box) == 0 && std::fabs(box[2] + kHoleDepth) < 1e-6 &&
        std::fabs(box[5] + kHoleDepth) < 1e-6)
      UF_MODL_put_list_item(rim, edge);
  }
  char radius[] = "2";
  tag_t blend = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_blend(radius, rim, 0, 0, 0, 0.0, &blend), 0);
  UF_MODL_delete_list(&rim);
  return block;
}

// The block with the drilled hole about (20, 20) from its top at z 0.
tag_t drilled_block(bool halves) {
  return kxfix::drill_hole(kxfix::block(0, 0, -20, 40, 40, 20), 20, 20, 0, 10, 10, halves);
}

// The 40 x 40 x 20 block with a hole of 10 and a flat floor at z floor.
tag_t flat_hole_block(double floor) {
  tag_t block = kxfix::block(0, 0, -20, 40, 40, 20);
  EXPECT_EQ(UF_MODL_subtract_bodies(block, kxfix::cylinder(20, 20, floor, 10, 1 - floor)), 0);
  return block;
}

// What one case runs and what it must leave.
struct ReliefCase {
  const char *what;
  const char *answers;    // settings and picks; the dialog then closes
  double floor;           // z of the hole's flat floor after the run; 0: the block stays as it was
  double coloured_below;  // faces in the hole wholly below this z are the cut's and coloured; faces
                          // reaching above the old bottom or outside the hole keep theirs
  const char *shown;      // a text the run shows, or ""
  bool step = false;      // the block read from a STEP file
  const char *fail = "";  // a host call made to fail (kxrun --fail CALL:N), or ""
};

// Runs the relief on PART with ANSWERS (after the shared tolerance),
// failing FAIL when given; the run must say SHOWN, or say nothing when it
// is empty. The saved part is left open as the display part.
void run_relief(const kxtest::TempDir &dir, const std::string &part, const std::string &answers, const char *fail,
                const char *shown) {
  kxtest::write_file(dir.file("answers"), "set CTOL_11 36\n" + answers);
  std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/commands", "--part", part,
                                   "--answers", dir.file("answers"), "--save", dir.file("out.prt")};
  if (*fail) args.insert(args.end(), {"--fail", fail});
  args.push_back("clearance_relief_body");
  kxtest::RunResult run = kxtest::run_kxrun(args);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  if (*shown) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
  } else {
    EXPECT_EQ(run.out.find("[message]"), std::string::npos) << run.out;
  }
  ASSERT_TRUE(kxfix::open_as_display_part(dir.file("out.prt")));
}

// Runs the case on the scene the builder makes (named BLOCK, saved as a
// part or written to STEP) and judges the saved part against the test's own
// block; bottom_top: z of the old bottom's top edge.
void run_relief_case(const ReliefCase &c, const std::function<tag_t()> &scene, double bottom_top) {
  SCOPED_TRACE(c.what);
  kxtest::TempDir dir;
  kxtest::fresh_session("scene.prt");
  tag_t block = scene();
  ASSERT_EQ(UF_OBJ_set_name(block, "BLOCK"), 0);
  std::string part = dir.file(c.step ? "scene.stp" : "scene.prt");
  if (c.step) {
    ASSERT_EQ(kxfix::write_step({block}, part), 0);
  } else {
    ASSERT_EQ(UF_PART_save_as(part.c_str()), 0);
  }
  run_relief(dir, part, std::string(c.answers) + "ok\n", c.fail, c.shown);
  if (::testing::Test::HasFatalFailure()) return;
  std::vector<tag_t> solids = kxfix::solid_bodies_of_display_part();
  ASSERT_EQ(solids.size(), 1u) << "the block alone, no relief body or sheet left over";
  tag_t result = solids[0];
  // The test's own block: the scene when nothing was to change, else the
  // hole with a flat floor at the depth reached.
  tag_t expected = c.floor == 0 ? scene() : flat_hole_block(c.floor);
  const double want = kxfix::volume_of(expected);
  EXPECT_NEAR(kxfix::volume_of(result), want, 0.01) << "mm3";
  EXPECT_NEAR(kxfix::common_volume(result, expected), want, 0.01) << "mm3 where the test's block is";
  if (c.floor == 0) {
    EXPECT_EQ(kxfix::faces_of(result).size(), kxfix::faces_of(expected).size()) << "its faces";
  }
  for (tag_t face : kxfix::faces_of(result)) {
    double box[6];
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
    ASSERT_EQ(UF_OBJ_ask_display_properties(face, &props), 0);
    const bool in_hole = box[0] > 14 && box[3] < 26 && box[1] > 14 && box[4] < 26;
    if (in_hole && box[5] < c.coloured_below) {
      EXPECT_EQ(props.color, kColour) << "a relief face, z " << box[2] << ".." << box[5];
    } else if (!in_hole || box[5] > bottom_top + 1e-6) {
      EXPECT_EQ(props.color, kUncut) << "an untouched face, z " << box[2] << ".." << box[5];
    }
  }
}

// The bottom: the round face and the floor, in a box round the hole's foot.
#define BOTTOM "face of=BLOCK within=14,14,-8.01,26,26,-5.99"
#define FLOOR "face of=BLOCK within=16,16,-8.01,24,24,-7.99"

TEST(ReliefBottoms, AHoleBottomOfSeveralFacesIsRelievedAsOneFloor) {
  const ReliefCase cases[] = {
      // Flattened onto the floor's plane, offset -0.3 and a slab 2 either
      // side taken out: the floor ends 2.3 below where it was; what the
      // slab cut below the offset floor (z -8.3) is coloured.
      {"thickened, round face picked first", "press TOOL_6 0\npick " BOTTOM "\nback\n", -10.3, -8.3 + 1e-6, ""},
      {"thickened, floor picked first", "press TOOL_6 0\npick " FLOOR "; " BOTTOM "\nback\n", -10.3, -8.3 + 1e-6, ""},
      // The top face of the hole proposes no bottom (its wall is one face):
      // the user adds the two faces in the confirmation.
      {"thickened, the bottom added to the hole's top", "press TOOL_6 1\npick face of=BLOCK max=Z\npick " BOTTOM "\n",
       -10.3, -8.3 + 1e-6, ""},
      // Offset only, -2: the flattened floor moves down, only it is coloured.
      {"offset only", "set TOOL_0 2\npress TOOL_6 0\npick " BOTTOM "\nback\n", -10, -10 + 1e-6, ""},
      // Extruded on the outline (the rim where the round face meets the
      // wall) from 2 below the bottom: the hole goes on down to z -10.
      {"extruded, no offset", "set TOOL_0 1\nset AVOID_AND_PERPEN_OFFSET 0\npress TOOL_6 0\npick " BOTTOM "\nback\n",
       -10, -6 + 1e-6, ""},
      // The round face cannot be offset alone: the wall it runs into would
      // move with it. Refused, saying that the relief can be made without
      // the offset, and nothing of the block changes.
      {"extruded with an offset: refused", "set TOOL_0 1\npress TOOL_6 0\npick " BOTTOM "\nback\n", 0, -100,
       "构建 offset 失败! 可将偏置值设为 0 (不偏置面) 再构建."},
      // The same from a STEP file: the faces come in the reader's order.
      {"from STEP, thickened, floor picked first", "press TOOL_6 0\npick " FLOOR "; " BOTTOM "\nback\n", -10.3,
       -8.3 + 1e-6, "", true},
      {"from STEP, thickened without an offset",
       "set AVOID_AND_PERPEN_OFFSET 0\npress TOOL_6 0\npick " BOTTOM "\nback\n", -10, -8 + 1e-6, "", true},
      {"from STEP, the thickening fails: the block as it was", "press TOOL_6 0\npick " BOTTOM "\nback\n", 0, -100,
       "曲面加厚失败!", true, "UF_MODL_create_thicken_sheet:1"},
      // Read from STEP the wall is one face as made here: the hole's top
      // proposes no bottom, and the two faces added in the confirmation are
      // relieved as one floor, as when picked.
      {"from STEP, the bottom added to the hole's top", "press TOOL_6 1\npick face of=BLOCK max=Z\npick " BOTTOM "\n",
       -10.3, -8.3 + 1e-6, "", true},
  };
  for (const ReliefCase &c : cases) run_relief_case(c, [] { return holed_block(true); }, -6);
}

// The drill point, whatever faces the wall is: flattened at the apex
// (z -13.004), offset -0.3 and a slab 2 either side taken out, so the floor
// ends at the apex less 2.3; what the slab cut below the offset floor is
// coloured; or offset and extruded on its rim. A failure after the
// flattening takes the block back as it was.
#define POINT "face of=BLOCK within=14,14,-13.1,26,26,-9.99"
TEST(ReliefBottoms, ADrilledHoleIsRelievedWhateverItsWallIsMadeOf) {
  const double apex = -10 - kPoint, along = 0.3 / std::sin(59 * M_PI / 180);
  for (bool halves : {false, true}) {
    const ReliefCase cases[] = {
        {"the point picked", "press TOOL_6 0\npick " POINT "\nback\n", apex - 2.3, apex - 0.3 + 1e-6, ""},
        {"from STEP, the point picked", "press TOOL_6 0\npick " POINT "\nback\n", apex - 2.3, apex - 0.3 + 1e-6,
         "", true},
        // Without an offset the slab reaches 2 below the apex.
        {"from STEP, no offset", "set AVOID_AND_PERPEN_OFFSET 0\npress TOOL_6 0\npick " POINT "\nback\n",
         apex - 2, apex + 1e-6, "", true},
        // Offset only, -2: the flattened floor moves down, only it is coloured.
        {"offset only", "set TOOL_0 2\npress TOOL_6 0\npick " POINT "\nback\n", apex - 2, apex - 2 + 1e-6, ""},
        // Extruded: the point offset -0.3 (its apex 0.3 / sin 59 lower), the
        // prism on its rim from 2 below that apex up through the hole.
        {"extruded", "set TOOL_0 1\npress TOOL_6 0\npick " POINT "\nback\n", apex - along - 2, -10 + 1e-6, ""},
        {"from STEP, extruded", "set TOOL_0 1\npress TOOL_6 0\npick " POINT "\nback\n", apex - along - 2,
         -10 + 1e-6, "", true},
        {"the thickening fails", "press TOOL_6 0\npick " POINT "\nback\n", 0, -100, "曲面加厚失败!", false,
         "UF_MODL_create_thicken_sheet:1"},
        {"the subtraction fails", "press TOOL_6 0\npick " POINT "\nback\n", 0, -100, "", false,
         "UF_MODL_subtract_bodies_with_retained_options:1"},
    };
    const ReliefCase by_top[] = {
        // A wall of two halves proposes the point under the hole's top.
        {"from STEP, the hole's top picked", "press TOOL_6 1\npick face of=BLOCK max=Z\nok\n", apex - 2.3,
         apex - 0.3 + 1e-6, "", true},
    };
    SCOPED_TRACE(halves ? "the wall two halves" : "the wall one face");
    for (const ReliefCase &c : cases) run_relief_case(c, [halves] { return drilled_block(halves); }, -10);
    if (halves)
      for (const ReliefCase &c : by_top) run_relief_case(c, [halves] { return drilled_block(halves); }, -10);
  }
}


// The screw insert's cavity read from its STEP file: the screw head's
// pocket, 40 across about (40, 40.5), its floor at z 20.5 rounded into its
// wall by a fillet of 10 (the fillet's torus meets the floor at the axis,
// as the customer's file gives it). The fillet and the floor relieved with
// the defaults flatten into one floor at 20.5, offset 0.3 down and a slab
// 2 below it: the pocket's wall runs down to a flat floor at 18.2. Judged
// by the test's own cylinder of the pocket's width down to that floor,
// measured against the insert before the run: the room under the shank and
// the steel round the shank above it stay (the flattening once cut the
// floor's column up through the undercut and the top, widening the shank's
// hole to the head's 40). A relief that fails leaves the insert as it was.
TEST(ReliefBottoms, TheScrewInsertsRoundedFloorIsRelievedAsOneFloor) {
  const std::string model = kxtest::source_dir() + "/tests/data/models/cavity-screw.step";
  const struct {
    const char *what, *fail, *shown;
    double floor;   // z of the relieved floor; 0: the insert stays as it was
  } cases[] = {
      {"the defaults", "", "", 18.2},
      {"the thickening fails", "UF_MODL_create_thicken_sheet:1", "曲面加厚失败!", 0},
  };
  // The test's own pocket: the head's wall carried down to the floor.
  auto pocket = [](double floor) { return kxfix::cylinder(40, 40.5, floor, 40, 30.5 - floor); };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    ASSERT_TRUE(kxfix::open_as_display_part(model));
    std::vector<tag_t> read = kxfix::solid_bodies_of_display_part();
    ASSERT_EQ(read.size(), 1u);
    const double before = kxfix::volume_of(read[0]);
    const size_t faces_before = kxfix::faces_of(read[0]).size();
    const double taken = c.floor == 0 ? 0 : kxfix::common_volume(read[0], pocket(c.floor));
    run_relief(dir, model, "press TOOL_6 0\npick face of=newest within=19.9,20.4,20.4,60.1,60.6,30.6\nback\nok\n",
               c.fail, c.shown);
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<tag_t> solids = kxfix::solid_bodies_of_display_part();
    ASSERT_EQ(solids.size(), 1u) << "the insert alone, no relief body or sheet left over";
    EXPECT_NEAR(kxfix::volume_of(solids[0]), before - taken, 0.05) << "mm3";
    if (c.floor == 0) {
      EXPECT_EQ(kxfix::faces_of(solids[0]).size(), faces_before) << "its faces";
      continue;
    }
    EXPECT_NEAR(kxfix::common_volume(solids[0], pocket(c.floor)), 0, 0.05) << "mm3 of steel left in the pocket";
    // The relief's faces (the new floor and the wall below the old floor)
    // have the relief's colour, the rest the insert's.
    for (tag_t face : kxfix::faces_of(solids[0])) {
      double box[6];
      UF_OBJ_disp_props_t props;
      ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
      ASSERT_EQ(UF_OBJ_ask_display_properties(face, &props), 0);
      const bool in_pocket = box[0] > 19.9 && box[3] < 60.1 && box[1] > 20.4 && box[4] < 60.6;
      const bool relief = in_pocket && box[5] < 20.5 - 1e-6;
      EXPECT_EQ(props.color, relief ? kColour : kUncut) << "a face at z " << box[2] << ".." << box[5];
    }
  }
}

}  // namespace
