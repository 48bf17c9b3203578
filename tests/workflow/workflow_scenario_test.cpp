// Scenarios of the electrode workflow whose checks need code: the shape of
// the base's faces and of its mark line, which the part dump does not show,
// and the sample insert's generator against the checked-in sample. Every
// other workflow scenario is a case folder (tests/scenarios/
// workflow_step_driver); these start from the same scene, made by the
// fixture command workflow_scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "workflow_test_helpers.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

using namespace wftest;

namespace {

// Makes the scene with the fixture entries and runs the workflow's steps
// (the base step unless order says others) on it with the answers, the
// extra kxrun options first; the saved part is result.prt.
kxtest::RunResult workflow_on_scene(const kxtest::TempDir& dir, const std::string& scene_entries,
                                    const std::string& answers, const std::vector<std::string>& options = {},
                                    const std::string& order = "workflow_step_driver: c E") {
  const std::string scene = dir.file("scene.prt");
  std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/test-commands", "--new", "scene.prt",
                                   "--save", scene};
  for (size_t at = 0; at < scene_entries.size();) {
    size_t space = scene_entries.find(' ', at);
    if (space == std::string::npos) space = scene_entries.size();
    args.push_back(scene_entries.substr(at, space - at));
    at = space + 1;
  }
  kxtest::RunResult made = kxtest::run_kxrun(args);
  EXPECT_EQ(made.exit_code, 0) << made.out << made.err;
  const std::string conf = make_conf(dir.path, order);
  kxtest::write_file(dir.file("answers.txt"), answers);
  std::vector<std::string> run_args = options;
  run_args.push_back("--commands");
  run_args.insert(run_args.end(), {kxtest::build_dir() + "/commands", "--conf", conf, "--part", scene, "--answers",
                                   dir.file("answers.txt"), "--save", dir.file("result.prt"), "workflow_step_driver"});
  return kxtest::run_kxrun(run_args);
}

// Runs the base step on the scene with the dialog answers `items` (after the
// pick of the blank's top and the name E1) and OK; opens the saved part.
tag_t base_on_scene(const kxtest::TempDir& dir, const std::string& scene_entries, const std::string& items) {
  kxtest::RunResult run =
      workflow_on_scene(dir, scene_entries, "pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 off\n" + items + "ok\n");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return open_part(dir.file("result.prt"));
}

// The outward normal in the middle of a face (false when it has none).
bool middle_normal(tag_t face, double n[3]) {
  double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], r[2];
  if (UF_MODL_ask_face_uv_minmax(face, uv) != 0) return false;
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  return UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, r) == 0;
}

// Planar faces of the body whose outward normal lies in the XY plane at 45
// degrees to the axes.
int diagonal_faces(tag_t body) {
  int count = 0;
  for (tag_t f : faces_of(body)) {
    int type = 0;
    double n[3];
    if (UF_MODL_ask_face_type(f, &type) != 0 || type != UF_MODL_PLANAR_FACE || !middle_normal(f, n)) continue;
    if (std::fabs(std::fabs(n[0]) - M_SQRT1_2) < 1e-3 && std::fabs(std::fabs(n[1]) - M_SQRT1_2) < 1e-3 &&
        std::fabs(n[2]) < 1e-3)
      ++count;
  }
  return count;
}

void expect_box(const Box& b, const Box& want, const std::string& what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], want.min[i], 0.01) << what << " min " << i;
    EXPECT_NEAR(b.max[i], want.max[i], 0.01) << what << " max " << i;
  }
}

TEST(WorkflowBase, TheChamferSitsAtTheReferenceCornerAndTheMarkLineOnTheEdmFace) {
  kxtest::TempDir dir;
  tag_t part = base_on_scene(dir, "workflow_scene", "");
  tag_t elec = named("E1");
  ASSERT_NE(elec, NULL_TAG);
  // The chamfer at the reference corner (min X, max Y for the default 1).
  bool chamfer = false;
  for (tag_t f : faces_of(elec)) {
    double n[3];
    if (middle_normal(f, n) && std::fabs(n[0] + M_SQRT1_2) < 1e-3 && std::fabs(n[1] - M_SQRT1_2) < 1e-3) chamfer = true;
  }
  EXPECT_TRUE(chamfer);
  // The diagonal mark line across the EDM face (z 16) of the 22 x 22 base.
  int lines = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
    ++lines;
    expect_box(box_of(o), Box{{19, 9, 16}, {41, 31, 16}}, "mark line");
  }
  EXPECT_EQ(lines, 1);
}

TEST(WorkflowBase, FaceDataGivesTheOutwardNormalOfEveryPlanarFaceAtEveryReferenceCorner) {
  // The chamfer's plane comes out of the kernel turned one way or the other
  // by corner; face data must agree with face properties on all of them.
  for (int corner = 0; corner <= 3; ++corner) {
    SCOPED_TRACE("reference corner " + std::to_string(corner));
    kxtest::TempDir dir;
    base_on_scene(dir, "workflow_scene", "set RADIO_9 " + std::to_string(corner) + "\n");
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG);
    int planar = 0, diagonal = 0;
    for (tag_t f : faces_of(elec)) {
      int type = 0, norm_dir = 0;
      double point[3], dir_data[3], box[6], radius = 0, rad_data = 0, n[3];
      ASSERT_EQ(UF_MODL_ask_face_data(f, &type, point, dir_data, box, &radius, &rad_data, &norm_dir), 0);
      if (type != UF_MODL_PLANAR_FACE) continue;
      ++planar;
      ASSERT_TRUE(middle_normal(f, n));
      EXPECT_EQ(norm_dir, 1) << "face " << f;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(dir_data[i], n[i], 1e-9) << "face " << f << " component " << i;
      if (std::fabs(std::fabs(n[0]) - M_SQRT1_2) < 1e-3 && std::fabs(n[2]) < 1e-3) ++diagonal;
    }
    EXPECT_GE(planar, 10);
    EXPECT_EQ(diagonal, 1);
  }
}

TEST(WorkflowBase, TwoAngleBaseIsTheOverlapWithTheTurnedBlock) {
  // Plain base: the chamfer is its only diagonal face. Two-angle at 45
  // degrees: the turned block's four sides cut the corners as well.
  struct Case { const char* what; const char* items; int diagonals; };
  const Case cases[] = {{"plain", "", 1}, {"two-angle", "set TOGGLE_26 on\n", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    base_on_scene(dir, "workflow_scene", c.items);
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG);
    expect_box(box_of(elec), Box{{19, 9, 10}, {41, 31, 22}}, c.what);
    if (c.diagonals == 1) {
      EXPECT_EQ(diagonal_faces(elec), 1);
    } else {
      EXPECT_GE(diagonal_faces(elec), c.diagonals);
    }
  }
}

TEST(WorkflowBase, TheBigRadiusCornerIsTheReferenceCornersNeighbour) {
  // Reference corner (min X, max Y); a square base: along the length side the
  // neighbour across X, else the one across Y.
  struct Case { const char* what; const char* items; double x, y; };
  const Case cases[] = {
      {"on the length side", "set TOGGLE_24 on\n", 41, 31},
      {"on the width side", "set TOGGLE_24 on\nset TOGGLE_25 off\n", 19, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    base_on_scene(dir, "workflow_scene", c.items);
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG);
    int big = 0;
    for (tag_t f : faces_of(elec)) {
      int type = 0, norm_dir = 0;
      double point[3], axis[3], box[6], radius = 0, rad_data = 0;
      if (UF_MODL_ask_face_data(f, &type, point, axis, box, &radius, &rad_data, &norm_dir) != 0) continue;
      if (type != UF_MODL_CYLINDRICAL_FACE || std::fabs(radius - 2.5) > 1e-6) continue;
      ++big;
      Box b = box_of(f);
      EXPECT_TRUE(std::fabs(b.min[0] - c.x) < 2.6 || std::fabs(b.max[0] - c.x) < 2.6);
      EXPECT_TRUE(std::fabs(b.min[1] - c.y) < 2.6 || std::fabs(b.max[1] - c.y) < 2.6);
    }
    EXPECT_EQ(big, 1);
  }
}

double volume_of(tag_t body) {
  double acc[11] = {0.99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
  return props[1];
}

// The solid bodies of the display part.
std::vector<tag_t> solids_of_part(tag_t part) {
  std::vector<tag_t> out;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && subtype == UF_solid_body_subtype) out.push_back(o);
  }
  return out;
}

// The volume of the body below the level: the test's own intersection with
// a block under it (the body itself stays).
double volume_below(tag_t body, double level) {
  tag_t below = make_block(Box{{-1000, -1000, -1000}, {1000, 1000, level}});
  tag_t feature = NULL_TAG;
  EXPECT_EQ(UF_MODL_intersect_bodies_with_retained_options(below, body, FALSE, TRUE, &feature), 0);
  tag_t piece = NULL_TAG;
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &piece), 0);
  return 1000 * volume_of(piece);   // mm3: volume_of gives cm3
}

TEST(WorkflowBase, ABaseAtItsRoundedLevelJoinsABlankWhoseTopIsAHairUnderIt) {
  // The blank (20 x 20, Z 10 up to 16 less the gap) and the 22 x 22 base at
  // Z 16: one electrode whose part under Z 16 is the whole blank.
  const struct {
    const char* entry;
    double gap;
  } cases[] = {{"workflow_scene:ufusr_shy_1e6", 1e-6}, {"workflow_scene:ufusr_shy_3e7", 3e-7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    kxtest::TempDir dir;
    kxtest::RunResult run = workflow_on_scene(dir, c.entry, "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("合并失败"), std::string::npos) << run.out;
    tag_t part = open_part(dir.file("result.prt"));
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG);
    EXPECT_EQ(solids_of_part(part).size(), 2u) << "the insert and one electrode";
    expect_box(box_of(elec), Box{{19, 9, 10}, {41, 31, 22}}, "electrode");
    double blank = 20 * 20 * (6 - c.gap);
    EXPECT_NEAR(volume_below(elec, 16 - 1e-3), 20 * 20 * (6 - 1e-3), 1e-3) << "the blank is in the electrode";
    EXPECT_GT(1000 * volume_of(elec), blank + 22 * 22 * 6 * 0.9) << "and the base on it";
  }
}

TEST(WorkflowBase, AFailedUniteTakesTheStepBackBeforeTheSparkGaps) {
  kxtest::TempDir dir;
  kxtest::RunResult run = workflow_on_scene(dir, "workflow_scene", "pick name=ELEC_TOP\nset STR_0 E1\nok\n",
                                            {"--fail", "UF_MODL_unite_bodies:1"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("电极 E1 的基准台没有与电极合并成一个实体"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("spark_gap_count_editor"), std::string::npos) << "no spark-gap dialog\n" << run.out;
  tag_t part = open_part(dir.file("result.prt"));
  EXPECT_EQ(named("E1"), NULL_TAG) << "no base named as the electrode";
  for (tag_t body : solids_of_part(part))
    for (const char* title : {"elec_rough_space", "elec_finish_space", "elec_rough_number", "elec_finish_number"}) {
      int type = 0;
      EXPECT_EQ(UF_ATTR_find_attribute(body, UF_ATTR_any, title, &type), 0);
      EXPECT_EQ(type, 0) << title << " on body " << body;
    }
  tag_t elec = named("ELEC");
  ASSERT_NE(elec, NULL_TAG);
  EXPECT_NEAR(1000 * volume_of(elec), 20 * 20 * 6, 1e-6) << "the blank as it was (mm3)";
  EXPECT_EQ(solids_of_part(part).size(), 2u) << "the insert and the blank, nothing left of the base";
}

// The face box round every face of a cavity whose floors lie at several
// depths, with a core pin flush with the parting face, or with an undercut
// (a screw's head under its shank), on the absolute axes or on a part tilted
// with its frame: the planes of the higher floor, the pin's top, the
// shoulder and the walls that look across the cavity cannot trim it (each
// would cut away the cavity beyond it), the outer walls do; nor can the
// pin's grown cylinder (it would take the margin over the pin's top). The
// block is then the cavity with the margin above it, within the outer walls,
// whose volume is the closed form's; on the tilted part along the frame.
TEST(WorkflowFaceBox, ACavityOfSeveralLevelsKeepsEveryLevel) {
  const double pin = M_PI * 4 * 4 * 20;
  const struct {
    const char* scene;
    const char* items;
    double volume;   // the cavity and the margin's 1 mm slab over it, mm3
    int left_out;
    const char* curved;   // the listing's line of curved faces left out, or ""
  } cases[] = {
      {"workflow_scene:ufusr_stepped", "", 30 * 40 * 20 - pin + 30 * 20 * 10 + 60 * 40 * 1, 5, ""},
      {"workflow_scene:ufusr_stepped", "set TOGGLE_26 on\n", 30 * 40 * 20 - pin + 30 * 20 * 10 + 60 * 40 * 1, 5,
       "方块没有按 1 个选中曲面修剪"},
      {"workflow_scene:ufusr_undercut", "", 30 * 30 * 15 + 20 * 20 * 15 + 30 * 30 * 1, 5, ""},
      {"workflow_scene:ufusr_stepped workflow_scene:ufusr_turn_tilted", "set TOGGLE_18 on\n",
       30 * 40 * 20 - pin + 30 * 20 * 10 + 60 * 40 * 1, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.items);
    kxtest::TempDir dir;
    kxtest::RunResult run = workflow_on_scene(dir, c.scene, std::string("pick name=CAVITY\n") + c.items + "ok\nback\n",
                                              {}, "workflow_step_driver: b E");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("方块没有建成"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("方块没有按 " + std::to_string(c.left_out) + " 个选中平面修剪"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.curved), std::string::npos) << run.out;
    tag_t part = open_part(dir.file("result.prt"));
    tag_t insert = named("INSERT");
    std::vector<tag_t> blocks;
    for (tag_t body : solids_of_part(part))
      if (body != insert) blocks.push_back(body);
    ASSERT_EQ(blocks.size(), 1u) << "one block beside the insert";
    EXPECT_NEAR(1000 * volume_of(blocks[0]), c.volume, 1e-3);
    // No steel in it: the test's own intersection with the insert is empty.
    tag_t feature = NULL_TAG;
    EXPECT_NE(UF_MODL_intersect_bodies_with_retained_options(blocks[0], insert, TRUE, TRUE, &feature), 0)
        << "the block and the insert share no volume";
  }
}

// (0, 0, 1) turned by the angle about the axis through the origin
// (Rodrigues' formula): where a part turned so with its frame has its Z.
void turned_z(const double axis[3], double degrees, double z[3]) {
  double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  double k[3] = {axis[0] / len, axis[1] / len, axis[2] / len}, a = degrees * M_PI / 180;
  const double v[3] = {0, 0, 1};
  double kxv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  double kv = k[2];
  for (int i = 0; i < 3; ++i) z[i] = v[i] * std::cos(a) + kxv[i] * std::sin(a) + k[i] * kv * (1 - std::cos(a));
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The face of the body that carries the string marker; null unless one does.
tag_t marked_face(tag_t body, const char* title) {
  tag_t found = NULL_TAG;
  int count = 0;
  for (tag_t f : faces_of(body)) {
    int type = 0;
    if (UF_ATTR_find_attribute(f, UF_ATTR_string, const_cast<char*>(title), &type) == 0 && type != 0) {
      found = f;
      ++count;
    }
  }
  return count == 1 ? found : NULL_TAG;
}

// The whole workflow (face box along the frame, then the base on the
// block's face that faces the frame's Z) on the stepped cavity of a part
// turned or tilted with its work frame: the electrode is made, none of it
// lies in the steel (the test's own intersection with the insert), and its
// base stands along the frame: every flat face of the electrode faces along
// the frame's Z or across it (a base along an absolute axis would not, on
// the tilted part), the back face along it and the EDM face against it.
TEST(WorkflowBase, OnATurnedOrTiltedPartTheBaseStandsAlongTheFrame) {
  const struct {
    const char* turn;
    double axis[3];
    double degrees;
  } cases[] = {
      {"workflow_scene:ufusr_turn_tilted", {1, 1, 0}, 30},
      {"workflow_scene:ufusr_turn_a30", {0, 0, 1}, 30},
      {"workflow_scene:ufusr_turn_z_to_x", {0, 1, 0}, 90},
      {"workflow_scene:ufusr_turn_over", {1, 0, 0}, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.turn);
    double z[3];
    turned_z(c.axis, c.degrees, z);
    char pick[160];
    std::snprintf(pick, sizeof pick, "pick face of=newest normal=%.6f,%.6f,%.6f\n", z[0], z[1], z[2]);
    kxtest::TempDir dir;
    kxtest::RunResult run = workflow_on_scene(
        dir, std::string("workflow_scene:ufusr_stepped ") + c.turn,
        std::string("pick name=CAVITY\nset TOGGLE_18 on\nok\n") + pick + "set STR_0 E1\nset TOGGLE_19 off\nok\n", {},
        "workflow_step_driver: b c E");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("倒扣"), std::string::npos) << "no undercut\n" << run.out;
    EXPECT_EQ(run.out.find("干涉"), std::string::npos) << "no interference\n" << run.out;
    open_part(dir.file("result.prt"));
    tag_t elec = named("E1"), insert = named("INSERT");
    ASSERT_NE(elec, NULL_TAG) << run.out;
    ASSERT_NE(insert, NULL_TAG);
    tag_t feature = NULL_TAG;
    EXPECT_NE(UF_MODL_intersect_bodies_with_retained_options(elec, insert, TRUE, TRUE, &feature), 0)
        << "the electrode and the insert share no volume";
    for (tag_t f : faces_of(elec)) {
      int type = 0;
      double n[3];
      if (UF_MODL_ask_face_type(f, &type) != 0 || type != UF_MODL_PLANAR_FACE || !middle_normal(f, n)) continue;
      double along = std::fabs(dot(n, z));
      EXPECT_TRUE(along < 1e-6 || std::fabs(along - 1) < 1e-6) << "face " << f << " at " << along << " to the frame's Z";
    }
    double n[3];
    tag_t back = marked_face(elec, "ELEC_BASE_BOTTOM_FACE"), edm = marked_face(elec, "ELEC_BASE_EDM_FACE");
    ASSERT_NE(back, NULL_TAG);
    ASSERT_NE(edm, NULL_TAG);
    ASSERT_TRUE(middle_normal(back, n));
    EXPECT_NEAR(dot(n, z), 1, 1e-9) << "the back face along the frame's Z";
    ASSERT_TRUE(middle_normal(edm, n));
    EXPECT_NEAR(dot(n, z), -1, 1e-9) << "the EDM face against it";
  }
}

TEST(WorkflowMainJob, TheGeneratorRemakesTheSampleInsert) {
  kxtest::TempDir dir;
  kxtest::RunResult r = kxtest::run_kxrun({"--new", "insert.prt", "--save", dir.file("insert.prt"), "make_sample_insert"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  open_part(dir.file("insert.prt"));
  tag_t made = named("INSERT");
  ASSERT_NE(made, NULL_TAG);
  double made_volume = volume_of(made);
  int pocket_faces = 0;
  for (tag_t f : faces_of(made)) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (UF_OBJ_ask_name(f, name) == 0 && std::strcmp(name, "POCKET_A") == 0) ++pocket_faces;
  }
  EXPECT_EQ(pocket_faces, 9);  // floor, four walls, four fillets
  open_part(kxtest::source_dir() + "/samples/insert.prt");
  EXPECT_NEAR(volume_of(named("INSERT")), made_volume, 1e-3);
}

}  // namespace
