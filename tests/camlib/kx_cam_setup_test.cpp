// The template programming's CAM set-up: the frame made from the
// electrodes, the clearance plane, MCS_KX_0 reused, the workpiece, the
// electrode record by the burn-direction face, the start points beside an
// electrode, and the multi-file selection file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "geomlib.h"
#include "kx_cam_setup.h"
#include "kxtest.hpp"
#include "ui/driver.hpp"
#include "more_file_select.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

// The message channel and the listing channel are kept apart: refused electrode tags are looked
// for in the listing, refusals meant for the user in the messages. Many assertions stream
// messages() so that a failure shows what the routine reported.
std::string messages() { return kx::session().transcript.text_of("message"); }
std::string listing() { return kx::session().transcript.text_of("listing"); }

// The length of want decides how many values are compared, so got must hold at least that many.
// EXPECT_NEAR evaluates got[i++] once, before the failure text is built, which is why the printed
// index is i - 1.
void expect_vec(const double *got, std::initializer_list<double> want, const char *what) {
  int i = 0;
  for (double w : want) EXPECT_NEAR(got[i++], w, 1e-9) << what << " [" << i - 1 << "]";
}

// The axes are rows X, Y, Z of the frame. Level 0 puts the origin on the box side that the frame's
// Z points to, level 1 at the base point's coordinate, level 2 on the opposite side; the other two
// coordinates are the box centre. For dir 1 Z points down, so the levels give z 0, 7 and 10, while
// dir -1 points up and starts at z 10.
TEST(McsFrame, EachDirectionTurnsTheFrameAndPlacesItsOriginByLevel) {
  // Box 0..40 x 0..20 x 0..10 (X extent the longest), base point (5, 6, 7).
  const double mn[3] = {0, 0, 0}, mx[3] = {40, 20, 10}, base[3] = {5, 6, 7};
  struct Case {
    int dir, level;
    double axes[9];
    double origin[3];
  } cases[] = {
      {1, 0, {1, 0, 0, 0, -1, 0, 0, 0, -1}, {20, 10, 0}},
      {1, 1, {1, 0, 0, 0, -1, 0, 0, 0, -1}, {20, 10, 7}},
      {1, 2, {1, 0, 0, 0, -1, 0, 0, 0, -1}, {20, 10, 10}},
      {-1, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {20, 10, 10}},
      {-1, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {20, 10, 0}},
      {2, 0, {1, 0, 0, 0, 0, -1, 0, 1, 0}, {20, 20, 5}},
      {-2, 1, {1, 0, 0, 0, 0, 1, 0, -1, 0}, {20, 6, 5}},
      {3, 0, {0, 1, 0, 0, 0, -1, -1, 0, 0}, {0, 10, 5}},
      {-3, 0, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {40, 10, 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " level " << c.level);
    double axes[9], origin[3];
    ASSERT_EQ(mcs_frame_from_electrodes(c.dir, mn, mx, base, c.level, axes, origin), 1);
    // Compared exactly, without tolerance: the axes have to be plain 0, 1 and -1.
    for (int i = 0; i < 9; i++) EXPECT_EQ(axes[i], c.axes[i]) << i;
    for (int i = 0; i < 3; i++) EXPECT_NEAR(origin[i], c.origin[i], 1e-9) << i;
  }
  // The first extent smaller than the second turns X onto the other axis.
  const double tall[3] = {10, 40, 10};
  double axes[9], origin[3];
  // For dir 1 the X and Y extents are compared. With 10 against 40 the frame's X goes along
  // absolute Y and its Y along absolute X; exchanging both keeps Z down and the frame
  // right-handed.
  ASSERT_EQ(mcs_frame_from_electrodes(1, mn, tall, base, 0, axes, origin), 1);
  expect_vec(axes, {0, 1, 0, 1, 0, 0, 0, 0, -1}, "dir 1, Y longer");
  // For dir -3 the extents compared are Y and Z. Y is the longer one here as in the table above,
  // so the axes are the same as in that row.
  ASSERT_EQ(mcs_frame_from_electrodes(-3, mn, tall, base, 0, axes, origin), 1);
  expect_vec(axes, {0, 1, 0, 0, 0, 1, 1, 0, 0}, "dir -3, Y longer than Z");
  // Direction 0 names no axis and is refused by the return value; what is left in axes and origin
  // is not checked.
  EXPECT_EQ(mcs_frame_from_electrodes(0, mn, mx, base, 0, axes, origin), 0);
}

// The plane lies 20 beyond the box on the side the frame's Z points to, and the point's other
// coordinates are 0: Z up gives 15 + 20 = 35, Z down -7 - 20 = -27. The tilted row has an upright
// Z but X and Y turned within the plane, and that alone is enough for a refusal.
TEST(McsClearance, ThePlaneLiesBeyondTheBoxAlongTheFramesZ) {
  const double mn[3] = {-5, -6, -7}, mx[3] = {5, 6, 15};
  struct Case {
    const char *what;
    double axes[9];
    double point[3], normal[3];
  } cases[] = {
      {"Z up", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 35}, {0, 0, 1}},
      {"Z down, X along Y", {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, -27}, {0, 0, -1}},
      {"Y up", {1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 26, 0}, {0, 1, 0}},
      {"Y down", {0, 0, 1, 1, 0, 0, 0, -1, 0}, {0, -26, 0}, {0, -1, 0}},
      {"X up", {0, 1, 0, 0, 0, 1, 1, 0, 0}, {25, 0, 0}, {1, 0, 0}},
      {"X down", {0, 0, 1, 0, 1, 0, -1, 0, 0}, {-25, 0, 0}, {-1, 0, 0}},
      {"values within the rounding", {0.999, 0.001, 0, 0, 1, 0, 0.001, 0, 1.004}, {0, 0, 35}, {0, 0, 1}},
      {"a tilted frame gives nothing", {0.707, 0.707, 0, -0.707, 0.707, 0, 0, 0, 1}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Left unset on purpose of the check below: the zeros expected for the tilted row must be
    // written by the routine itself.
    double point[3], normal[3];
    // The expected return value hangs on the word "tilted" in the row's text, so rewording that
    // row changes what is tested.
    const bool tilted = std::string(c.what).find("tilted") != std::string::npos;
    EXPECT_EQ(mcs_clearance_plane(c.axes, mn, mx, 20, point, normal), tilted ? 0 : 1);
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(point[i], c.point[i], 1e-9) << i;
      EXPECT_NEAR(normal[i], c.normal[i], 1e-9) << i;
    }
  }
}

// Both points lie 10 outside the side facing the frame's -Y, at half the box height. The front
// point is at the middle of that side, the side point at its end towards the frame's +X. With X
// along +Y, -Y is absolute +X: x = 20 + 10 = 30, with y 5 in the middle and y 10 at the end.
TEST(StartPoints, TenBeyondTheSideFacingTheMcsMinusY) {
  const double mn[3] = {0, 0, 0}, mx[3] = {20, 10, 6};
  struct Case {
    const char *what;
    double axes[9];
    double front[3], side[3];
    int aligned;
  } cases[] = {
      {"Z up, X along +X", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, -10, 3}, {20, -10, 3}, 1},
      {"Z up, X along +Y", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {30, 5, 3}, {30, 10, 3}, 1},
      {"Z down, X along +X", {1, 0, 0, 0, -1, 0, 0, 0, -1}, {10, 20, 3}, {20, 20, 3}, 1},
      {"X along -X", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {10, -10, 3}, {0, -10, 3}, 1},
      {"tilted", {0.707, 0.707, 0, -0.707, 0.707, 0, 0, 0, 1}, {7, 7, 7}, {8, 8, 8}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The presets 7 and 8 are what the tilted row expects back: an unaligned frame leaves both
    // points as the caller had them. The -1 in aligned shows that the flag is written in either
    // case.
    double front[3] = {7, 7, 7}, side[3] = {8, 8, 8};
    int aligned = -1;
    front_and_side_start_points(mn, mx, c.axes, front, side, &aligned);
    EXPECT_EQ(aligned, c.aligned);
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(front[i], c.front[i], 1e-9) << i;
      EXPECT_NEAR(side[i], c.side[i], 1e-9) << i;
    }
  }
}

// A part with a CAM set-up and two electrodes side by side.
struct CamPart {
  kxfix::Electrode e1, e2;
  // The records form a list through next, and r1.next points at the r2 member of this same object.
  // A copied CamPart would still point into the one it was copied from.
  elec_cam_data r1{}, r2{};
  // EXPECT is used because gtest's ASSERT macros cannot return from a constructor; a failed step
  // is reported but the test goes on.
  CamPart() {
    kxtest::fresh_session("cam.prt");
    EXPECT_EQ(UF_CAM_init_session(), 0);
    // The template type is added before the set-up is created, since UF_SETUP_create names it as
    // "TT".
    EXPECT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), 0);
    EXPECT_EQ(UF_SETUP_create(UF_PART_ask_display_part(), "TT"), 0);
    kxfix::ElectrodeSpec s;
    s.name = "E1";
    e1 = kxfix::electrode(s);
    s.name = "E2";
    // 60 along X puts E2's base at x 50..80, clear of E1's at -10..20. The union box of both
    // therefore runs from -10 to 80.
    s.x = 60;
    e2 = kxfix::electrode(s);
    EXPECT_EQ(analy_elec_data_edm_face(e1.body, &r1), 1);
    EXPECT_EQ(analy_elec_data_edm_face(e2.body, &r2), 1);
    r1.next = &r2;
  }
};

TEST(CamSetup, ElectrodeRecordByItsBoxWhenNoBurnFaceIsMarked) {
  CamPart p;
  const cam_elec_data &d = p.r1.elec_data;
  EXPECT_EQ(d.elec_tag, p.e1.body);
  // With no marked face the direction falls back to -1 and the electrode counts as a whole solid.
  // The centre is then that of the box: (-10 + 20) / 2 = 5, (-11 + 19) / 2 = 4, 20 / 2 = 10.
  EXPECT_EQ(d.elec_dir, -1);
  EXPECT_EQ(d.whole_solid, 1);
  // The base plate (30 x 30 over the 10 x 8 head) from z 12 to 20.
  EXPECT_NEAR(d.elec_box_min[0], -10, 1e-6);
  EXPECT_NEAR(d.elec_box_max[0], 20, 1e-6);
  EXPECT_NEAR(d.elec_box_max[2], 20, 1e-6);
  expect_vec(d.edm_face_centre, {5, 4, 10}, "box centre");
  // The base's top covers the whole top side of the box.
  EXPECT_EQ(d.elec_top_face, p.e1.base_top);

  elec_cam_data rec{};
  EXPECT_EQ(analy_elec_data_edm_face(NULL_TAG, &rec), 0);
  // A face tag is a valid object but no solid body; it is refused with a listing line different
  // from that of the null tag.
  EXPECT_EQ(analy_elec_data_edm_face(p.e1.base_top, &rec), 0);
  EXPECT_NE(listing().find("err! elec_tag is null."), std::string::npos);
  EXPECT_NE(listing().find("err! elec_tag is not solid_body type!"), std::string::npos);
}

TEST(CamSetup, McsFromTheElectrodesIsMadeOnceWithItsClearancePlane) {
  CamPart p;
  tag_t mcs = NULL_TAG;
  // The third argument chooses the axes: 2 takes them from the electrodes' direction, 0 the
  // absolute ones. The last is the clearance above the union box, so 20 gives a plane at z 20 + 20
  // = 40, and 5 further down gives 25.
  ASSERT_EQ(create_camgeom_mcs_add_clear_plane(&p.r1, &mcs, 2, 0, 20), 1) << messages();
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(mcs, name);
  EXPECT_STREQ(name, "MCS_KX_0");
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  double origin[3], axes[9];
  // The group holds only a reference to its coordinate system, so the frame is read in steps:
  // group to csys, csys to origin and matrix, matrix to the nine axis values.
  ASSERT_EQ(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys), 0);
  ASSERT_EQ(UF_CSYS_ask_csys_info(csys, &matrix, origin), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, axes), 0);
  // Direction -1 (no burn face): Z up, X along the longer X extent, origin
  // on the top of the union box (x -10..80, y -11..19, z 0..20).
  expect_vec(axes, {1, 0, 0, 0, 1, 0, 0, 0, 1}, "axes");
  expect_vec(origin, {35, 4, 20}, "origin");
  double point[3], normal[3];
  ASSERT_EQ(UF_CAM_ask_clear_plane_data(mcs, point, normal), 0);
  expect_vec(point, {0, 0, 40}, "plane point");
  expect_vec(normal, {0, 0, 1}, "plane normal");

  // A second call asking for the same frame finds it.
  tag_t again = NULL_TAG;
  ASSERT_EQ(create_camgeom_mcs_add_clear_plane(&p.r1, &again, 2, 0, 20), 1);
  EXPECT_EQ(again, mcs);

  // Another frame (absolute axes, clearance 5) is not this one: it gets a
  // frame group of its own under the next free name, and the first stays
  // as it was.
  tag_t other = NULL_TAG;
  ASSERT_EQ(create_camgeom_mcs_add_clear_plane(&p.r1, &other, 0, 0, 5), 1);
  EXPECT_NE(other, mcs);
  UF_OBJ_ask_name(other, name);
  EXPECT_STREQ(name, "MCS_KX_1");
  ASSERT_EQ(UF_CAM_ask_clear_plane_data(other, point, normal), 0);
  expect_vec(point, {0, 0, 25}, "its plane point");
  ASSERT_EQ(UF_CAM_ask_clear_plane_data(mcs, point, normal), 0);
  EXPECT_NEAR(point[2], 40, 1e-9);
  // Asked for again, the absolute frame is that second group.
  tag_t third = NULL_TAG;
  // The search has to go on past MCS_KX_0, which does not match, instead of making a third group.
  ASSERT_EQ(create_camgeom_mcs_add_clear_plane(&p.r1, &third, 0, 0, 5), 1);
  EXPECT_EQ(third, other);

  tag_t workpiece = NULL_TAG;
  // Only the list head is passed; E2's body gets into the workpiece through r1.next.
  ASSERT_EQ(MY_create_workpiec(&p.r1, &workpiece, mcs), 1) << messages();
  UF_OBJ_ask_name(workpiece, name);
  EXPECT_STREQ(name, "WORKPIECE_KX");
  int count = 0;
  tag_t *items = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_items(workpiece, UF_CAM_part, &count, &items), 0);
  ASSERT_EQ(count, 1);   // one item holding both solids
  int n = 0;
  tag_t *entities = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_collector_items(items[0], &n, &entities), 0);
  UF_free(items);
  ASSERT_EQ(n, 2);
  tag_t first = entities[0], second = entities[1];
  UF_free(entities);
  EXPECT_EQ(first, p.e1.body);
  EXPECT_EQ(second, p.e2.body);

  double front[3] = {0, 0, 0};
  // E2's box is x 50..80, y -11..19, z 0..20 and the frame is parallel to the absolute axes: the
  // middle of X is 65, y is -11 - 10 = -21, half height is 10.
  ask_front_start_point(&p.r2, mcs, front);
  expect_vec(front, {65, -21, 10}, "front start point of E2");
}

TEST(CamSetup, AWorkpieceOutsideAnMcsIsRefused) {
  CamPart p;
  // A nonzero start value, so that NULL_TAG afterwards proves the routine cleared the output on
  // refusal.
  tag_t workpiece = 7;
  // The parent handed over is a solid body, not a frame group.
  EXPECT_EQ(MY_create_single_workpiec(&p.r1, &workpiece, p.e1.body), 0);
  EXPECT_EQ(workpiece, NULL_TAG);
  EXPECT_NE(messages().find("编程坐标系不能接受工件几何体"), std::string::npos) << messages();
}

TEST(CheckBlocks, TheBlankOffsetsLieOnTheAbsoluteAxesByTheOrientationCode) {
  // E1's box -10..20 x -11..19 x 0..20; offsets MCS x 1, y 2, z 3.
  struct Case {
    int code;
    // Three different offsets make an exchanged axis visible. For code 402 absolute X grows by the
    // MCS y offset 2, Y by z 3 and Z by x 1, so the block spans x -12..22, y -14..22, z -1..21.
    // The growth is the same on both ends, so the sign of an axis does not show.
    double grow[3];   // on absolute X, Y, Z
  } cases[] = {
      {101, {1, 2, 3}}, {203, {1, 2, 3}}, {102, {2, 1, 3}}, {204, {2, 1, 3}}, {301, {1, 3, 2}},
      {402, {2, 3, 1}}, {503, {3, 2, 1}}, {604, {3, 1, 2}},
  };
  const double offsets[3] = {1, 2, 3};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    // A new part for each code: a block left from an earlier row could otherwise be found and
    // taken again.
    CamPart p;
    // One slot per record, filled in list order; the array must be as long as the list from the
    // record passed in.
    tag_t blocks[2] = {NULL_TAG, NULL_TAG};
    ASSERT_EQ(create_check_bloc(&p.r1, c.code, offsets, 231, blocks), 1) << messages();
    double mn[3], mx[3];
    ASSERT_EQ(MY_solid_box_edge(blocks[0], mn, mx), 1);
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(mn[k], p.r1.elec_data.elec_box_min[k] - c.grow[k], 1e-6) << k;
      EXPECT_NEAR(mx[k], p.r1.elec_data.elec_box_max[k] + c.grow[k], 1e-6) << k;
    }
    int layer = 0;
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(blocks[0], &props), 0);
    layer = props.layer;
    EXPECT_EQ(layer, 231);
    // The block serves as check geometry only and is hidden on its layer, yet it must still be
    // found by later calls.
    EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
  }
}

TEST(CheckBlocks, ElectrodesWantingOneBlockInOneCallShareIt) {
  CamPart p;
  elec_cam_data first = p.r1, twin = p.r1;   // the same box twice
  first.next = &twin;
  // The copy took over r1's link to r2. Without this the list would have three records and blocks
  // only two slots.
  twin.next = nullptr;
  const double offsets[3] = {1, 1, 0.5};
  const int before = static_cast<int>(kxfix::solid_bodies_of_display_part().size());
  tag_t blocks[2] = {NULL_TAG, NULL_TAG};
  ASSERT_EQ(create_check_bloc(&first, 101, offsets, 230, blocks), 1) << messages();
  EXPECT_NE(blocks[0], NULL_TAG);
  EXPECT_EQ(blocks[1], blocks[0]);
  // Equal tags alone would not show a second solid made and left behind; the body count does.
  EXPECT_EQ(static_cast<int>(kxfix::solid_bodies_of_display_part().size()), before + 1);
}

TEST(CheckBlocks, AMatchingBlockIsTakenAndTheOtherElectrodesBlockIsChecked) {
  CamPart p;
  const double offsets[3] = {1, 1, 0.5};
  tag_t blocks[2], again[2];
  ASSERT_EQ(create_check_bloc(&p.r1, 201, offsets, 0, blocks), 1);
  EXPECT_NE(messages().find("230"), std::string::npos) << messages();   // layer 0 refused: 230
  // Asking for layer 230 finds the blocks of the first call, which proves that they were really
  // put there after layer 0 was refused.
  ASSERT_EQ(create_check_bloc(&p.r1, 201, offsets, 230, again), 1);
  EXPECT_EQ(again[0], blocks[0]);
  EXPECT_EQ(again[1], blocks[1]);
  EXPECT_EQ(create_check_bloc(&p.r1, 0, offsets, 230, again), 0);   // no table row

  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  ASSERT_EQ(create_camgeom_mcs_add_clear_plane(&p.r1, &mcs, 0, 0, 20), 1);
  ASSERT_EQ(create_single_solid_workpiece_add_check_geo(&p.r1, &p.r1, blocks, &workpiece, mcs), 1) << messages();
  int count = 0, n = 0;
  tag_t *items = nullptr, *entities = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_items(workpiece, UF_CAM_check, &count, &items), 0);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(UF_CAMGEOM_ask_collector_items(items[0], &n, &entities), 0);
  UF_free(items);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(entities[0], blocks[1]);   // E2's block, not E1's own
  UF_free(entities);
}

// A selection file of count records of 500 bytes, cut after bytes when >= 0.
std::string selection_file(int announced, int records, long cut = -1) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<char>((announced >> (8 * i)) & 0xff);
  for (int i = 0; i < records; i++) {
    std::string r = "D:\\parts\\p" + std::to_string(i) + ".prt";
    r.resize(MORE_FILE_RECORD_SIZE, '\0');
    bytes += r;
  }
  if (cut >= 0) bytes.resize(static_cast<size_t>(cut));
  return bytes;
}

TEST(MoreFileSelection, RecordsAreReadUpTo401AndAShortFileIsReported) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir.file("lang"));
  std::filesystem::create_directories(dir.file("temp"));
  std::filesystem::copy_file(kxtest::source_dir() + "/conf/lang/my_func_cam.txt", dir.file("lang/my_func_cam.txt"));
  kxtest::fresh_session("files.prt", dir.path);
  struct Case {
    const char *what;
    std::string bytes;
    // A short file gives result 0 but still counts the complete records: cut at 4 + 500 + 100
    // bytes, one whole path is delivered and count is 1.
    int result, count;
    bool message;
  } cases[] = {
      {"three paths", selection_file(3, 3), 1, 3, false},
      {"500 announced: 401 read", selection_file(500, 500), 1, 401, false},
      {"none", selection_file(0, 0), 1, 0, false},
      {"a record cut short", selection_file(2, 2, 4 + 500 + 100), 0, 1, true},
      {"no count", std::string("\x01\x00", 2), 0, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one session, so a message from the previous row would otherwise be found
    // again.
    kx::session().transcript.clear();
    kxtest::write_file(dir.file("temp/sel.dat"), c.bytes);
    int count = -1;
    char *paths[MORE_FILE_MAX] = {nullptr};
    // The D:\kx_conf path is resolved to the test's temporary directory, where the file was just
    // written.
    EXPECT_EQ(read_sel_more_file("D:\\kx_conf\\temp\\sel.dat", &count, paths), c.result);
    EXPECT_EQ(count, c.count);
    if (count > 0) {
      EXPECT_STREQ(paths[0], "D:\\parts\\p0.prt");
    }
    // Index 400 is the last of the 401 entries, so this checks that the limit cuts after the full
    // 401st record.
    if (count == 401) {
      EXPECT_STREQ(paths[400], "D:\\parts\\p400.prt");
    }
    // The paths belong to the caller, also when the result is 0, and are released with free.
    for (int i = 0; i < count; i++) std::free(paths[i]);
    EXPECT_EQ(messages().find("文件内容不完整") != std::string::npos, c.message) << messages();
  }
  int count = -1;
  char *paths[MORE_FILE_MAX] = {nullptr};
  // A file that does not exist sets count to 0 instead of leaving the -1.
  EXPECT_EQ(read_sel_more_file("D:\\kx_conf\\temp\\missing.dat", &count, paths), 0);
  EXPECT_EQ(count, 0);
}

TEST(MoreFileSelection, TheStandInWritesTheChosenFilesAndTheFileIsDeletedAfter) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir.file("lang"));
  std::filesystem::create_directories(dir.file("temp"));
  std::filesystem::copy_file(kxtest::source_dir() + "/conf/lang/my_func_cam.txt", dir.file("lang/my_func_cam.txt"));
  kxtest::fresh_session("files.prt", dir.path);
  // Each file line answers one selection and cancel ends the choosing; the two files chosen before
  // it are kept.
  kx::use_answers_text("file D:\\parts\\a.prt\nfile D:\\parts\\b.prt\ncancel\n");
  int count = 0;
  char *paths[MORE_FILE_MAX] = {nullptr};
  ASSERT_EQ(MY_sel_more_file(&count, paths), 1);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(paths[0], "D:\\parts\\a.prt");
  EXPECT_STREQ(paths[1], "D:\\parts\\b.prt");
  for (int i = 0; i < count; i++) std::free(paths[i]);
  EXPECT_FALSE(std::filesystem::exists(dir.file("temp/sel_more_file.dat")));

  // Nothing chosen: no file, nothing read, no message.
  kx::use_answers_text("cancel\n");
  // Here cancel comes first: count must go back from 2 to 0, as the pointers still in paths were
  // freed above.
  EXPECT_EQ(MY_sel_more_file(&count, paths), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(messages(), "");
}

}  // namespace
