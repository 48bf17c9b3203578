// Scenarios of the electrode workflow through kxrun: a small insert with a
// pocket and an electrode blank in it is made in code, the workflow runs on
// it with a step order and scripted answers, and the saved part, the state
// files and the transcript are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "workflow_test_helpers.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace fs = std::filesystem;
using namespace wftest;

namespace {

// Names each face of the body whose box lies inside the region.
void name_faces_within(tag_t body, const Box& region, const char* name) {
  for (tag_t f : faces_of(body)) {
    Box b = box_of(f);
    bool inside = true;
    for (int i = 0; i < 3; ++i)
      inside = inside && b.min[i] >= region.min[i] - 1e-6 && b.max[i] <= region.max[i] + 1e-6;
    if (inside) UF_OBJ_set_name(f, name);
  }
}

// The insert X 0..60, Y 0..40, Z 0..20 with a pocket X pocket_x0..60-pocket_x0,
// Y 5..35, Z 10..20, and the electrode blank X 20..40, Y 10..30, Z 10..16 on
// the pocket floor. Names: INSERT, POCKET (its faces), POCKET_FLOOR,
// INSERT_TOP, ELEC, ELEC_TOP. The WCS is left at wcs_origin, turned by
// wcs_degrees about Z.
std::string make_fixture_part(const std::string& dir, double pocket_x0 = 10, double wcs_degrees = 0,
                              const double wcs_origin[3] = nullptr, bool undercut_notch = false) {
  kxtest::fresh_session("fixture.prt");
  tag_t insert = make_block(Box{{0, 0, 0}, {60, 40, 20}});
  tag_t pocket = make_block(Box{{pocket_x0, 5, 10}, {60 - pocket_x0, 35, 21}});
  EXPECT_EQ(UF_MODL_subtract_bodies(insert, pocket), 0);
  UF_OBJ_set_name(insert, "INSERT");
  name_faces_within(insert, Box{{pocket_x0, 5, 10}, {60 - pocket_x0, 35, 20}}, "POCKET");
  UF_OBJ_set_name(face_at(insert, 2, 10), "POCKET_FLOOR");
  UF_OBJ_set_name(face_at(insert, 2, 20), "INSERT_TOP");
  tag_t elec = make_block(Box{{20, 10, 10}, {40, 30, 16}});
  if (undercut_notch) {
    // A notch in the side whose floor faces the base: an undercut.
    EXPECT_EQ(UF_MODL_subtract_bodies(elec, make_block(Box{{19, 9, 12}, {25, 31, 14}})), 0);
  }
  UF_OBJ_set_name(elec, "ELEC");
  UF_OBJ_set_name(face_at(elec, 2, 16), "ELEC_TOP");
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, insert);
  UF_MODL_put_list_item(bodies, elec);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  if (wcs_origin != nullptr) {
    double a = wcs_degrees * M_PI / 180.0;
    double m[9] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    EXPECT_EQ(UF_CSYS_create_csys(wcs_origin, matrix, &csys), 0);
    EXPECT_EQ(UF_CSYS_set_wcs(csys), 0);
  }
  std::string path = dir + "/fixture.prt";
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  return path;
}

struct WorkflowRun {
  kxtest::RunResult result;
  std::string saved;
  std::string conf;
};

WorkflowRun run_workflow(const kxtest::TempDir& dir, const std::string& part, const std::string& order_line,
                 const std::string& answers) {
  WorkflowRun run;
  run.conf = make_conf(dir.path, order_line);
  kxtest::write_file(dir.file("answers.txt"), answers);
  run.saved = dir.file("result.prt");
  run.result = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", run.conf, "--part",
                                  part, "--answers", dir.file("answers.txt"), "--save", run.saved,
                                  "workflow_step_driver"});
  return run;
}

std::vector<tag_t> solid_bodies(tag_t part) {
  std::vector<tag_t> out;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    if (subtype == UF_solid_body_subtype) out.push_back(o);
  }
  return out;
}

void expect_box(const Box& b, const Box& want, const std::string& what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], want.min[i], 0.01) << what << " min " << i;
    EXPECT_NEAR(b.max[i], want.max[i], 0.01) << what << " max " << i;
  }
}

int faces_with_string_attr(tag_t body, const char* title, const char* value) {
  int n = 0;
  for (tag_t f : faces_of(body)) {
    UF_ATTR_value_t v;
    std::memset(&v, 0, sizeof v);
    if (UF_ATTR_read_value(f, title, UF_ATTR_string, &v) == 0 && v.type == UF_ATTR_string && v.value.string) {
      if (std::strcmp(v.value.string, value) == 0) ++n;
      UF_free(v.value.string);
    }
  }
  return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- step orders and configuration -----------------------------------------

struct OrderCase {
  const char* what;
  std::string order_line;
  std::string answers;
  std::string transcript_has;  // UTF-8
  int solid_count;             // solid bodies in the saved part
};

TEST(WorkflowOrder, LettersAndConfigurationErrors) {
  const std::vector<OrderCase> cases = {
      {"bq: the face box once, then quit", "workflow_step_driver: b q E", "pick name=POCKET\nok\n", "", 3},
      {"bo: box, then Back in the offset ends", "workflow_step_driver: b,o E", "pick name=POCKET\nok\nback\n", "", 3},
      {"Cancel in the box selection moves on; c ends", "workflow_step_driver:bc\nE", "cancel\ncancel\n", "", 2},
      {"c first never reaches b", "workflow_step_driver: c b E", "cancel\n", "", 2},
      {"Back in the first step ends the run", "workflow_step_driver: o b E", "back\n", "", 2},
      {"Back in the face box selection", "workflow_step_driver: b c E", "back\n", "", 2},
      {"Back in the extrude selection", "workflow_step_driver: e b E", "back\n", "", 2},
      {"Back in the replace selection", "workflow_step_driver: r b E", "back\n", "", 2},
      {"Back in the trim selection", "workflow_step_driver: t b E", "back\n", "", 2},
      {"Back in the split selection", "workflow_step_driver: s b E", "back\n", "", 2},
      {"Back in the view menu of the point trim", "workflow_step_driver: a b E", "back\n", "", 2},
      {"Cancel in every small step moves on to q", "workflow_step_driver: a e o r s t q E",
       "cancel\ncancel\ncancel\ncancel\ncancel\ncancel\n", "", 2},
      {"Back in the base selection", "workflow_step_driver: c E", "back\n", "", 2},
      {"key inside a longer word", "my_workflow_step_driver: b E", "", "找不到 workflow_step_driver:", 2},
      {"a digit in the order", "workflow_step_driver: b1 E", "", "步骤顺序中的字符 1 不是步骤字母", 2},
      {"empty order", "workflow_step_driver: E", "", "步骤顺序为空", 2},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, c.order_line, c.answers);
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    if (!c.transcript_has.empty()) {
      EXPECT_TRUE(contains(run.result.out, c.transcript_has)) << c.what << "\n" << run.result.out;
    }
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), static_cast<size_t>(c.solid_count)) << c.what;
  }
}

// ---- face box ------------------------------------------------------------------

TEST(WorkflowFaceBox, BlockTakesThePocketShapeAlongAbsoluteAxesAndTheWcsIsAligned) {
  struct Case { const char* what; double degrees; };
  const Case cases[] = {{"absolute WCS", 0}, {"WCS turned 30 degrees", 30}};
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    const double origin[3] = {5, 5, 0};
    std::string part = make_fixture_part(dir.path, 10, c.degrees, origin);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: b q E", "pick name=POCKET\nok\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    tag_t block = NULL_TAG;
    for (tag_t b : solid_bodies(saved))
      if (b != named("INSERT") && b != named("ELEC")) block = b;
    ASSERT_NE(block, NULL_TAG) << c.what;
    // The insert is subtracted and the block trimmed to the pocket's planes;
    // the +Z margin of 1 stays above the open pocket.
    expect_box(box_of(block), Box{{10, 5, 10}, {50, 35, 21}}, c.what);
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    double at[3], m[9];
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    ASSERT_EQ(UF_CSYS_ask_csys_info(wcs, &matrix, at), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, m), 0);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], identity[i], 1e-9) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], origin[i], 1e-9) << c.what;
    std::string state = kxtest::read_file(run.conf + "/temp/surface_bound_block_workflow_step_driver.dat");
    EXPECT_EQ(state.size(), 48u) << c.what;
  }
}

// ---- small steps -------------------------------------------------------------------

struct StepCase {
  const char* what;
  std::string order_line;
  std::string answers;
  const char* body;   // the body checked by name
  Box box;
  int solid_count;
};

TEST(WorkflowSmallSteps, EachStepChangesThePickedBody) {
  const std::vector<StepCase> cases = {
      {"offset the top by 2", "workflow_step_driver: o E", "pick name=ELEC_TOP\nnumber 2\nback\n", "ELEC",
       Box{{20, 10, 10}, {40, 30, 18}}, 2},
      {"trim the insert by the pocket floor", "workflow_step_driver: t E", "pick name=POCKET_FLOOR\nback\n",
       "INSERT", Box{{0, 0, 0}, {60, 40, 10}}, 2},
      {"split the insert by the pocket floor", "workflow_step_driver: s E", "pick name=POCKET_FLOOR\nback\n",
       "INSERT", Box{{0, 0, 0}, {60, 40, 10}}, 3},
      {"replace the top by the insert top", "workflow_step_driver: r E",
       "pick name=ELEC_TOP\npick name=INSERT_TOP\nback\n", "ELEC", Box{{20, 10, 10}, {40, 30, 20}}, 2},
      {"extrude the top by 2 and unite", "workflow_step_driver: e q E", "pick name=ELEC_TOP\nok\n", "ELEC",
       Box{{20, 10, 10}, {40, 30, 18}}, 2},
      {"trim by two points in the top view", "workflow_step_driver: a E",
       "menu 1\npick name=ELEC\npoint 30 20 0\npoint 25 20 0\nback\n", "ELEC", Box{{30, 10, 10}, {40, 30, 16}}, 2},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, c.order_line, c.answers);
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    tag_t body = named(c.body);
    ASSERT_NE(body, NULL_TAG) << c.what;
    expect_box(box_of(body), c.box, c.what);
    EXPECT_EQ(solid_bodies(saved).size(), static_cast<size_t>(c.solid_count)) << c.what;
  }
}

TEST(WorkflowSmallSteps, CancelInTheDistanceInputMovesOnAndBackThereEndsTheWorkflow) {
  struct Case { const char* what; std::string answers; };
  const Case cases[] = {
      // Cancel in the distance goes on to q; Back there ends before q would.
      {"cancel", "pick name=ELEC_TOP\ncancel\n"},
      {"back", "pick name=ELEC_TOP\nback\n"},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: o q E", c.answers);
    EXPECT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    open_part(run.saved);
    expect_box(box_of(named("ELEC")), Box{{20, 10, 10}, {40, 30, 16}}, c.what);
  }
}

// ---- the electrode base ------------------------------------------------------------------

TEST(WorkflowBase, BaseOnTheElectrodeTopWithChamferMarksLineCategoryAndState) {
  kxtest::TempDir dir;
  const double wcs_origin[3] = {5, 5, 0};
  std::string part = make_fixture_part(dir.path, 10, 0, wcs_origin);
  WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                         "pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 off\nok\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  tag_t saved = open_part(run.saved);
  tag_t elec = named("E1");
  ASSERT_NE(elec, NULL_TAG) << run.result.out;
  // United: the insert and the electrode with its base, nothing else.
  EXPECT_EQ(solid_bodies(saved).size(), 2u);
  // 20 x 20 electrode + 1 per side; level at the top face z = 16, height 6.
  expect_box(box_of(elec), Box{{19, 9, 10}, {41, 31, 22}}, "electrode with base");
  EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_EDM_FACE", "1"), 1);
  EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_BOTTOM_FACE", "1"), 1);
  // The chamfer at the reference corner (min X, max Y for the default 1).
  bool chamfer = false;
  for (tag_t f : faces_of(elec)) {
    double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], n[3], r[2];
    if (UF_MODL_ask_face_uv_minmax(f, uv) != 0) continue;
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    if (UF_MODL_ask_face_props(f, param, p, u1, v1, u2, v2, n, r) != 0) continue;
    if (std::fabs(n[0] + M_SQRT1_2) < 1e-3 && std::fabs(n[1] - M_SQRT1_2) < 1e-3) chamfer = true;
  }
  EXPECT_TRUE(chamfer);
  // The diagonal mark line in the EDM-face plane.
  int lines = 0;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(saved, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(saved, UF_line_type, o)) {
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(o, &props), 0);
    if (props.blank_status == UF_OBJ_BLANKED) continue;
    ++lines;
    EXPECT_EQ(props.color, 212);
    expect_box(box_of(o), Box{{19, 9, 16}, {41, 31, 16}}, "mark line");
  }
  EXPECT_EQ(lines, 1);
  tag_t category = NULL_TAG;
  ASSERT_EQ(UF_LAYER_ask_category_tag("22x22,E1", &category), 0);
  ASSERT_NE(category, NULL_TAG);
  UF_LAYER_category_info_t info;
  ASSERT_EQ(UF_LAYER_ask_category_info(category, &info), 0);
  EXPECT_TRUE(info.layer_mask[0]);
  // The WCS is as before the step.
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double at[3];
  ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
  ASSERT_EQ(UF_CSYS_ask_csys_info(wcs, &matrix, at), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], wcs_origin[i], 1e-9);
  std::string state = kxtest::read_file(run.conf + "/temp/sinker_plinth_setup.dat");
  ASSERT_EQ(state.size(), 400u);
  EXPECT_STREQ(state.data() + 164, "E1");
  int work_layer = 0;
  std::memcpy(&work_layer, state.data() + 292, 4);
  EXPECT_EQ(work_layer, 1);
}

TEST(WorkflowBase, CancelAndBackInTheDialogLeaveThePartAsItWas) {
  struct Case { const char* what; std::string close; const char* stored_name; };
  const Case cases[] = {
      // Cancel stores the name remembered before (none); Back the typed one.
      {"cancel", "cancel\n", ""},
      {"back", "back\n", "E7"},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                           "pick name=ELEC_TOP\nset STR_0 E7\npress ACTION_17\n" + c.close);
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), 2u) << c.what;
    expect_box(box_of(named("ELEC")), Box{{20, 10, 10}, {40, 30, 16}}, c.what);
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(saved, UF_line_type, NULL_TAG), NULL_TAG) << c.what;
    std::string state = kxtest::read_file(run.conf + "/temp/sinker_plinth_setup.dat");
    ASSERT_EQ(state.size(), 400u) << c.what;
    EXPECT_STREQ(state.data() + 164, c.stored_name) << c.what;
  }
}

TEST(WorkflowBase, TheInterferenceCheckFindsABaseThatCutsTheInsert) {
  kxtest::TempDir dir;
  // A pocket only 24 wide in X: a base 30 wide runs into its walls above z 16.
  std::string part = make_fixture_part(dir.path, 18);
  WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                         "pick name=ELEC_TOP\nset REAL_31 5\ncancel\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  EXPECT_TRUE(contains(run.result.out, "高亮显示的实体(1个)与基准台有干涉!")) << run.result.out;
}

TEST(WorkflowBase, ADestructorAfterAnIncompleteConstructorKeepsTheRememberedSettings) {
  kxtest::TempDir dir;
  std::string part = make_fixture_part(dir.path);
  WorkflowRun first = run_workflow(dir, part, "workflow_step_driver: c E",
                           "pick name=ELEC_TOP\nset STR_0 E5\nset TOGGLE_19 off\nok\n");
  ASSERT_EQ(first.result.exit_code, 0) << first.result.out << first.result.err;
  std::string remembered = kxtest::read_file(first.conf + "/temp/sinker_plinth_setup.dat");
  ASSERT_EQ(remembered.size(), 400u);
  // Without the side allowance key the constructor stops before it sets any
  // item; closing the dialog must not store the dialog file's own values.
  kxtest::TempDir second_dir;
  std::string conf = make_conf(second_dir.path, "workflow_step_driver: c E");
  std::string def = kxtest::read_file(conf + "/config.def");
  size_t at = def.find("base_x_and_y_wide_offset:");
  def.replace(at, std::strlen("base_x_and_y_wide_offset:"), "removed_offset_key:");
  kxtest::write_file(conf + "/config.def", def);
  kxtest::write_file(conf + "/temp/sinker_plinth_setup.dat.keep", remembered);
  fs::remove(conf + "/temp/sinker_plinth_setup.dat");
  kxtest::write_file(second_dir.file("answers.txt"), "pick name=ELEC_TOP\ncancel\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf,
                                           "--part", part, "--answers", second_dir.file("answers.txt"),
                                           "workflow_step_driver"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(conf + "/temp/sinker_plinth_setup.dat")) << r.out;
}

}  // namespace

namespace {

// ---- the main job: the sample insert and its answers -------------------------------

double volume_of(tag_t body) {
  double acc[11] = {0.99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
  EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
  return props[1];
}

TEST(WorkflowMainJob, TheSampleInsertGivesOneElectrodeWithItsBase) {
  kxtest::TempDir dir;
  const std::string sample = kxtest::source_dir() + "/samples/insert.prt";
  kxtest::RunResult r = kxtest::run_kxrun(
      {"--commands", kxtest::build_dir() + "/commands", "--part", sample, "--answers",
       kxtest::source_dir() + "/samples/make-electrode.answers", "--save", dir.file("result.prt"),
       "workflow_step_driver"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  tag_t part = open_part(dir.file("result.prt"));
  ASSERT_EQ(solid_bodies(part).size(), 2u);
  tag_t elec = named("E1");
  ASSERT_NE(elec, NULL_TAG);
  // Pocket A (25 x 30, floor at z 15) with the face box's +Z margin of 1, and
  // a base 27 x 32 x 6 on its top at z 26.
  expect_box(box_of(elec), Box{{34.5, 24, 15}, {61.5, 56, 32}}, "electrode");
  EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_EDM_FACE", "1"), 1);
  EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_BOTTOM_FACE", "1"), 1);
  UF_ATTR_value_t v;
  std::memset(&v, 0, sizeof v);
  EXPECT_EQ(UF_ATTR_read_value(elec, "ELEC_MAT_NAME", UF_ATTR_string, &v), 0) << "spark-gap data";
  if (v.value.string) UF_free(v.value.string);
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

namespace {

TEST(WorkflowBase, AFailedBuildAtOkHandsNothingToTheModules) {
  kxtest::TempDir dir;
  std::string part = make_fixture_part(dir.path);
  std::string conf = make_conf(dir.path, "workflow_step_driver: c E");
  // Without the build's catalogue text every build fails before it makes
  // anything, the one at OK included.
  std::string catalogue = kxtest::read_file(conf + "/lang/sinker_plinth_setup.txt");
  size_t at = catalogue.find("create_bas_01:");
  ASSERT_NE(at, std::string::npos);
  catalogue.replace(at, std::strlen("create_bas_01:"), "removed_key_01:");
  kxtest::write_file(conf + "/lang/sinker_plinth_setup.txt", catalogue);
  // The spark-gap module is on (the default): had it been run it would ask a
  // question this script does not answer.
  kxtest::write_file(dir.file("answers.txt"), "pick name=ELEC_TOP\nset STR_0 E2\nok\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           part, "--answers", dir.file("answers.txt"), "--save",
                                           dir.file("result.prt"), "workflow_step_driver"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(contains(r.out, "spark_gap_count_editor")) << r.out;
  tag_t saved = open_part(dir.file("result.prt"));
  EXPECT_EQ(solid_bodies(saved).size(), 2u);
  EXPECT_EQ(named("E2"), NULL_TAG);
}

}  // namespace

namespace {

TEST(WorkflowFaceBox, ASubtractionThatCutsTheBlockInTwoReportsBothPieces) {
  kxtest::TempDir dir;
  // Around both inner pockets of the sample without the +Z margin, the rib
  // of the main pocket's floor between them cuts the block in two.
  WorkflowRun run = run_workflow(dir, kxtest::source_dir() + "/samples/insert.prt", "workflow_step_driver: b q E",
                                 "pick name=POCKET_A; name=POCKET_B\nset TOGGLE_4 off\nset SCALE_REAL_11 0\nok\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  EXPECT_TRUE(contains(run.result.out, "方块减去镶件后得到 2 个实体")) << run.result.out;
  tag_t saved = open_part(run.saved);
  std::vector<tag_t> bodies = solid_bodies(saved);
  ASSERT_EQ(bodies.size(), 3u);
  for (tag_t b : bodies) {
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(b, &props), 0);
    EXPECT_EQ(props.layer, 1);
  }
}

}  // namespace

namespace {

TEST(WorkflowBase, UndercutFacesWarnAtOpeningAndAskAtOk) {
  struct Case { const char* what; const char* answer; int solid_count; };
  const Case cases[] = {{"no keeps the dialog open", "button no\ncancel\n", 2}, {"yes builds", "button yes\n", 2}};
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path, 10, 0, nullptr, true);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   std::string("pick name=ELEC_TOP\nset STR_0 E3\nset TOGGLE_19 off\nok\n") + c.answer);
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    EXPECT_TRUE(contains(run.result.out, "电极有倒扣面, 已高亮显示")) << c.what << "\n" << run.result.out;
    EXPECT_TRUE(contains(run.result.out, "仍然建立基准台吗")) << c.what << "\n" << run.result.out;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), static_cast<size_t>(c.solid_count)) << c.what;
    EXPECT_EQ(named("E3") != NULL_TAG, std::string(c.answer) == "button yes\n") << c.what;
  }
}

}  // namespace

namespace {

TEST(WorkflowDialogs, CancelKeepsTheFaceBoxPreviewAndUndoesTheExtrusions) {
  struct Case {
    const char* what;
    std::string order_line;
    std::string answers;
    int solid_count;
    const char* state_file;
    size_t state_size;  // 0: not written
  };
  const std::vector<Case> cases = {
      {"face box: the preview stays, the settings are saved", "workflow_step_driver: b q E",
       "pick name=POCKET\nset REAL_1 2\ncancel\n", 3, "surface_bound_block_workflow_step_driver.dat", 48},
      {"extrude: every rebuild goes, nothing is saved", "workflow_step_driver: e q E",
       "pick name=ELEC_TOP\nset REAL_1 3\npress ACTION_2\nset TOGGLE_4 off\ncancel\n", 2, "outline_pull_solid.dat", 0},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, c.order_line, c.answers);
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), static_cast<size_t>(c.solid_count)) << c.what;
    expect_box(box_of(named("ELEC")), Box{{20, 10, 10}, {40, 30, 16}}, c.what);
    std::string state = run.conf + "/temp/" + c.state_file;
    if (c.state_size == 0) {
      EXPECT_FALSE(fs::exists(state)) << c.what;
    } else {
      EXPECT_EQ(kxtest::read_file(state).size(), c.state_size) << c.what;
    }
  }
}

}  // namespace

namespace {

TEST(WorkflowBase, NameRulesAndSaveLayerRefuseAtOk) {
  struct Case { const char* what; std::string items; const char* message; };
  const std::vector<Case> cases = {
      {"name without a trailing digit", "set STR_0 E1A\n", "电极名称必须以数字结尾"},
      {"name with a space", "set STR_0 E 1\n", "电极名称不能含有空格"},
      {"name with a character outside the rule", "set STR_0 E#1\n", "电极名称只能包含字母"},
      {"save layer 0", "set TOGGLE_17 on\nset INT_18 0\n", "电极存放层必须在1到255之间"},
      {"save layer 256", "set TOGGLE_17 on\nset INT_18 256\n", "电极存放层必须在1到255之间"},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   "pick name=ELEC_TOP\nset TOGGLE_19 off\n" + c.items + "ok\ncancel\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    EXPECT_TRUE(contains(run.result.out, c.message)) << c.what << "\n" << run.result.out;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), 2u) << c.what;
    expect_box(box_of(named("ELEC")), Box{{20, 10, 10}, {40, 30, 16}}, c.what);
  }
}

TEST(WorkflowBase, SaveLayerAndNextWorkLayerAfterOk) {
  kxtest::TempDir dir;
  std::string part = make_fixture_part(dir.path);
  WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                 "pick name=ELEC_TOP\nset STR_0 E4\nset TOGGLE_19 off\nset TOGGLE_17 on\n"
                                 "set INT_18 12\nset TOGGLE_52 on\nok\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  tag_t saved = open_part(run.saved);
  tag_t elec = named("E4");
  ASSERT_NE(elec, NULL_TAG);
  UF_OBJ_disp_props_t props;
  ASSERT_EQ(UF_OBJ_ask_display_properties(elec, &props), 0);
  EXPECT_EQ(props.layer, 12);
  tag_t line = UF_OBJ_cycle_objs_in_part(saved, UF_line_type, NULL_TAG);
  ASSERT_NE(line, NULL_TAG);
  ASSERT_EQ(UF_OBJ_ask_display_properties(line, &props), 0);
  EXPECT_EQ(props.layer, 12);
  int work = 0;
  ASSERT_EQ(UF_LAYER_ask_work_layer(&work), 0);
  EXPECT_EQ(work, 2);
  std::string state = kxtest::read_file(run.conf + "/temp/sinker_plinth_setup.dat");
  ASSERT_EQ(state.size(), 400u);
  int next_layer = 0;
  std::memcpy(&next_layer, state.data() + 348, 4);
  EXPECT_EQ(next_layer, 13);
}

}  // namespace

namespace {

TEST(WorkflowFaceBox, CurvedFaceTrimsFollowTheFilletsAndLeaveNoToolsBehind) {
  kxtest::TempDir dir;
  WorkflowRun run = run_workflow(dir, kxtest::source_dir() + "/samples/insert.prt", "workflow_step_driver: b q E",
                                 "pick name=POCKET_A\nset TOGGLE_26 on\nok\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  tag_t saved = open_part(run.saved);
  // Only the insert and the blank: every enlarged sheet and thin tool is gone.
  std::vector<tag_t> bodies = solid_bodies(saved);
  ASSERT_EQ(bodies.size(), 2u);
  tag_t blank = bodies[0] == named("INSERT") ? bodies[1] : bodies[0];
  expect_box(box_of(blank), Box{{35, 25, 15}, {60, 55, 26}}, "blank");
  // The fillets' surfaces, carried up through the +Z margin, round the
  // blank's corners there too: less than the straight margin would leave.
  double acc[11] = {0.99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
  ASSERT_EQ(UF_MODL_ask_mass_props_3d(&blank, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
  EXPECT_LT(props[1], 8.215);  // cm3
  EXPECT_GT(props[1], 8.200);
}

}  // namespace

namespace {

// Planar faces of the body whose outward normal lies in the XY plane at 45
// degrees to the axes.
int diagonal_faces(tag_t body) {
  int n = 0;
  for (tag_t f : faces_of(body)) {
    double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], normal[3], r[2];
    int type = 0;
    if (UF_MODL_ask_face_type(f, &type) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (UF_MODL_ask_face_uv_minmax(f, uv) != 0) continue;
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    if (UF_MODL_ask_face_props(f, param, p, u1, v1, u2, v2, normal, r) != 0) continue;
    if (std::fabs(std::fabs(normal[0]) - M_SQRT1_2) < 1e-3 && std::fabs(std::fabs(normal[1]) - M_SQRT1_2) < 1e-3 &&
        std::fabs(normal[2]) < 1e-3)
      ++n;
  }
  return n;
}

TEST(WorkflowBase, TwoAngleBaseIsTheOverlapWithTheTurnedBlock) {
  struct Case { const char* what; const char* two_angle; int diagonals; };
  // Plain base: the chamfer is its only diagonal face. Two-angle at 45
  // degrees: the turned block's four sides cut the corners as well.
  const Case cases[] = {{"plain", "", 1}, {"two-angle", "set TOGGLE_26 on\n", 4}};
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   std::string("pick name=ELEC_TOP\nset STR_0 E6\nset TOGGLE_19 off\n") + c.two_angle +
                                       "ok\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), 2u) << c.what;
    tag_t elec = named("E6");
    ASSERT_NE(elec, NULL_TAG) << c.what;
    expect_box(box_of(elec), Box{{19, 9, 10}, {41, 31, 22}}, c.what);
    if (c.diagonals == 1) {
      EXPECT_EQ(diagonal_faces(elec), 1) << c.what;
    } else {
      EXPECT_GE(diagonal_faces(elec), c.diagonals) << c.what;
    }
  }
}

}  // namespace

namespace {

TEST(WorkflowBase, TheChosenCamSchemeIsRecordedOnTheBase) {
  struct Case { const char* what; std::string items; std::string scheme; };
  const std::vector<Case> cases = {
      {"a scheme of the list", "set TOGGLE_22 on\nset OPTION_21 石墨粗精加工\n", "石墨粗精加工"},
      {"the empty entry", "set TOGGLE_22 on\nset OPTION_21 0\n", ""},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   "pick name=ELEC_TOP\nset STR_0 E8\nset TOGGLE_19 off\n" + c.items + "ok\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    open_part(run.saved);
    tag_t elec = named("E8");
    ASSERT_NE(elec, NULL_TAG) << c.what;
    UF_ATTR_value_t v;
    std::memset(&v, 0, sizeof v);
    int found = UF_ATTR_read_value(elec, "ELEC_DEFA_LIST_CAM_TEMPLATE", UF_ATTR_string, &v) == 0 &&
                v.type == UF_ATTR_string && v.value.string != nullptr;
    if (c.scheme.empty()) {
      EXPECT_FALSE(found) << c.what;
    } else {
      ASSERT_TRUE(found) << c.what;
      EXPECT_EQ(std::string(v.value.string), kxtest::gbk(c.scheme)) << c.what;
    }
    if (found) UF_free(v.value.string);
  }
}

}  // namespace

namespace {

TEST(WorkflowBase, TheInterferenceDistancesGrowTheBaseForTheCheck) {
  struct Case { const char* what; const char* items; const char* message; };
  const Case cases[] = {
      {"side distance 10 reaches the pocket walls", "set REAL_67 10\npress ACTION_17\n",
       "高亮显示的实体(1个)与基准台(深度:0.00,侧边:10.00的距离内)有干涉!"},
      {"depth distance 7 reaches the pocket floor", "set REAL_66 7\npress ACTION_17\n",
       "高亮显示的实体(1个)与基准台(深度:7.00,侧边:0.00的距离内)有干涉!"},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   std::string("pick name=ELEC_TOP\n") + c.items + "cancel\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    EXPECT_TRUE(contains(run.result.out, c.message)) << c.what << "\n" << run.result.out;
    // Without the distances the same base clears the insert.
    EXPECT_FALSE(contains(run.result.out, "与基准台有干涉")) << c.what;
  }
}

}  // namespace

namespace {

TEST(WorkflowBase, TheBigRadiusCornerIsTheReferenceCornersNeighbour) {
  struct Case { const char* what; const char* items; double x, y; };
  // Reference corner (min X, max Y); a square base: along the length side the
  // neighbour across X, else the one across Y.
  const Case cases[] = {
      {"on the length side", "set TOGGLE_24 on\n", 41, 31},
      {"on the width side", "set TOGGLE_24 on\nset TOGGLE_25 off\n", 19, 9},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   std::string("pick name=ELEC_TOP\nset STR_0 E9\nset TOGGLE_19 off\n") + c.items + "ok\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    open_part(run.saved);
    tag_t elec = named("E9");
    ASSERT_NE(elec, NULL_TAG) << c.what;
    int big = 0;
    for (tag_t f : faces_of(elec)) {
      int type = 0, norm_dir = 0;
      double point[3], dir3[3], box[6], radius = 0, rad_data = 0;
      if (UF_MODL_ask_face_data(f, &type, point, dir3, box, &radius, &rad_data, &norm_dir) != 0) continue;
      if (type != UF_MODL_CYLINDRICAL_FACE || std::fabs(radius - 2.5) > 1e-6) continue;
      ++big;
      Box b = box_of(f);
      EXPECT_TRUE(std::fabs(b.min[0] - c.x) < 2.6 || std::fabs(b.max[0] - c.x) < 2.6) << c.what;
      EXPECT_TRUE(std::fabs(b.min[1] - c.y) < 2.6 || std::fabs(b.max[1] - c.y) < 2.6) << c.what;
    }
    EXPECT_EQ(big, 1) << c.what;
  }
}

}  // namespace

namespace {

// ---- a pick of more than 500 faces -------------------------------------------------------

// The fixture insert with an L-shaped electrode: the blank ELEC (top face
// ELEC_TOP at z 16) with a ledge X 40..46 at z 10..12 (top face LEDGE_TOP),
// and a grid of 121 dimples 0.5 deep in its bottom whose faces are named
// DIMPLE (605 faces).
std::string make_many_faces_part(const std::string& dir) {
  std::string base_part = make_fixture_part(dir);
  tag_t part = open_part(base_part);
  (void)part;
  tag_t elec = named("ELEC");
  EXPECT_EQ(UF_MODL_unite_bodies(elec, make_block(Box{{40, 10, 10}, {46, 30, 12}})), 0);
  for (int i = 0; i < 11; ++i) {
    for (int j = 0; j < 11; ++j) {
      double x = 21.0 + 1.7 * i, y = 11.0 + 1.7 * j;
      EXPECT_EQ(UF_MODL_subtract_bodies(elec, make_block(Box{{x, y, 9.5}, {x + 0.6, y + 0.6, 10.5}})), 0);
    }
  }
  name_faces_within(elec, Box{{20.5, 10.5, 10}, {39.5, 29.5, 10.5}}, "DIMPLE");
  UF_OBJ_set_name(face_at(elec, 2, 12), "LEDGE_TOP");
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, elec);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  std::string path = dir + "/many_faces.prt";
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  return path;
}

int faces_named(tag_t body, const char* name) {
  int n = 0;
  for (tag_t f : faces_of(body)) {
    char text[UF_OBJ_NAME_BUFSIZE];
    if (UF_OBJ_ask_name(f, text) == 0 && std::strcmp(text, name) == 0) ++n;
  }
  return n;
}

TEST(WorkflowBase, APickOfMoreThan500FacesBuildsOverTheBoxOfEveryPickedFace) {
  kxtest::TempDir dir;
  std::string part = make_many_faces_part(dir.path);
  open_part(part);
  ASSERT_GT(faces_named(named("ELEC"), "DIMPLE"), 500);
  kxtest::TempDir run_dir;
  // The ledge comes after 600 faces: it still widens the base.
  WorkflowRun run = run_workflow(run_dir, part, "workflow_step_driver: c E",
                                 "pick name=ELEC_TOP; name=DIMPLE; name=LEDGE_TOP\n"
                                 "set STR_0 E1\nset TOGGLE_19 off\nok\nbutton yes\n");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  // The ledge top looks at the base from below it: an undercut.
  EXPECT_TRUE(contains(run.result.out, "仍然建立基准台吗")) << run.result.out;
  tag_t saved = open_part(run.saved);
  EXPECT_EQ(solid_bodies(saved).size(), 2u);
  tag_t elec = named("E1");
  ASSERT_NE(elec, NULL_TAG) << run.result.out;
  // The pick box spans X 20..46 and Y 10..30; 1 more per side; the level
  // is that of the first face, z 16.
  expect_box(box_of(elec), Box{{19, 9, 10}, {47, 31, 22}}, "electrode with base");
  EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_EDM_FACE", "1"), 1);
  EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_BOTTOM_FACE", "1"), 1);
}

// ---- uniting by pick ---------------------------------------------------------------------

TEST(WorkflowBase, TheUniteByPickTakesOnlyThePickedSolidsAndNeverTheBaseItself) {
  struct Case {
    const char* what;
    std::string picks;   // answers to the solid selection after OK
    bool elec_united;
    bool other_united;
    int solid_count;
  };
  const std::vector<Case> cases = {
      {"the electrode blank", "pick name=ELEC\n", true, false, 3},
      {"the base picked first, then the blank", "pick name=E1; name=ELEC\n", true, false, 3},
      {"the blank and the neighbour", "pick name=ELEC; name=OTHER\n", true, true, 2},
      {"cancel unites nothing", "cancel\n", false, false, 4},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string fixture = make_fixture_part(dir.path);
    open_part(fixture);
    // A neighbour that the base overlaps at X 40..41.
    tag_t other = make_block(Box{{40, 12, 16}, {45, 28, 20}});
    UF_OBJ_set_name(other, "OTHER");
    std::string part = dir.file("with_other.prt");
    ASSERT_EQ(UF_PART_save_as(part.c_str()), 0);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   "pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 off\nset RADIO_11 手动合并\nok\n" +
                                       c.picks);
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    EXPECT_TRUE(contains(run.result.out, "请选择要与基准台合并的实体")) << c.what << "\n" << run.result.out;
    EXPECT_FALSE(contains(run.result.out, "个所选实体没有与基准台合并")) << c.what << "\n" << run.result.out;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), static_cast<size_t>(c.solid_count)) << c.what;
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG) << c.what;
    EXPECT_EQ(named("ELEC") == NULL_TAG, c.elec_united) << c.what;
    EXPECT_EQ(named("OTHER") == NULL_TAG, c.other_united) << c.what;
    Box want{{19, 9, c.elec_united ? 10.0 : 16.0}, {c.other_united ? 45.0 : 41.0, 31, 22}};
    expect_box(box_of(elec), want, c.what);
    if (!c.other_united) expect_box(box_of(named("OTHER")), Box{{40, 12, 16}, {45, 28, 20}}, c.what);
  }
}

// ---- the engraving modules after the base ------------------------------------------------

TEST(WorkflowBase, TheEngravingModulesCutTheNumberIntoTheNewElectrode) {
  struct Case { const char* what; const char* items; const char* marker; };
  const Case cases[] = {
      {"no engraving", "", nullptr},
      {"side engraving with the stored settings", "set TOGGLE_42 on\nset TOGGLE_45 off\n", "ELEC_SIDE_KZ_FACE"},
      {"top engraving with the stored settings", "set TOGGLE_43 on\nset TOGGLE_47 off\n", "ELEC_TOP_KZ_FACE"},
  };
  double plain_volume = 0;
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: c E",
                                   std::string("pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 off\n") + c.items +
                                       "ok\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    EXPECT_EQ(solid_bodies(saved).size(), 2u) << c.what;
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG) << c.what << "\n" << run.result.out;
    double acc[11] = {0.99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(&elec, 1, 1, 3, 1.0, 1, acc, props, stats), 0);
    const char* markers[2] = {"ELEC_SIDE_KZ_FACE", "ELEC_TOP_KZ_FACE"};
    if (c.marker == nullptr) {
      plain_volume = props[1];
      for (const char* m : markers) EXPECT_EQ(faces_with_string_attr(elec, m, "1"), 0) << c.what << " " << m;
      continue;
    }
    // 0.1 mm deep letters: less material, but not much less.
    EXPECT_LT(props[1], plain_volume - 1e-6) << c.what << "\n" << run.result.out;
    EXPECT_GT(props[1], plain_volume * 0.99) << c.what;
    for (const char* m : markers)
      EXPECT_EQ(faces_with_string_attr(elec, m, "1"), std::strcmp(m, c.marker) == 0 ? 1 : 0) << c.what << " " << m;
    // The electrode keeps its base markers through the engraving.
    EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_EDM_FACE", "1"), 1) << c.what;
    EXPECT_EQ(faces_with_string_attr(elec, "ELEC_BASE_BOTTOM_FACE", "1"), 1) << c.what;
  }
}

// ---- the face box along the WCS --------------------------------------------------------

TEST(WorkflowFaceBox, AlongTheWcsTheBlockFollowsTheAlignedWcsAtItsOrigin) {
  // The driver turns the WCS parallel to the absolute axes before any step,
  // so along the WCS a turned WCS gives the block along the absolute axes;
  // the WCS origin must not shift it.
  struct Case { const char* what; double degrees; double origin[3]; };
  const Case cases[] = {
      {"WCS at the absolute origin", 0, {0, 0, 0}},
      {"WCS moved", 0, {5, 7, 3}},
      {"WCS moved and turned 30 degrees", 30, {5, 7, 3}},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path, 10, c.degrees, c.origin);
    WorkflowRun run = run_workflow(dir, part, "workflow_step_driver: b q E",
                                   "pick name=POCKET\nset TOGGLE_18 on\nok\n");
    ASSERT_EQ(run.result.exit_code, 0) << c.what << "\n" << run.result.out << run.result.err;
    tag_t saved = open_part(run.saved);
    tag_t block = NULL_TAG;
    for (tag_t b : solid_bodies(saved))
      if (b != named("INSERT") && b != named("ELEC")) block = b;
    ASSERT_NE(block, NULL_TAG) << c.what;
    expect_box(box_of(block), Box{{10, 5, 10}, {50, 35, 21}}, c.what);
  }
}

}  // namespace

namespace {

// The face box settings file as the dialog stores it: margin, the six
// switches, translucency, the two colours, the free-face switch and the axis
// face, 48 bytes.
std::string face_box_state_bytes(double margin, int block_colour, int cut_colour) {
  std::string b(48, '\0');
  std::memcpy(&b[0], &margin, 8);
  const int ints[10] = {1, 0, 0, 1, 0, 85, block_colour, cut_colour, 0, 1};
  std::memcpy(&b[8], ints, sizeof ints);
  return b;
}

// The solid that is neither the insert nor the electrode: the face box block.
tag_t face_box_block(tag_t part) {
  for (tag_t body : solid_bodies(part)) {
    Box b = box_of(body);
    bool insert = std::fabs(b.max[0] - b.min[0] - 60) < 1e-6 && std::fabs(b.max[1] - b.min[1] - 40) < 1e-6;
    if (body != named("ELEC") && !insert) return body;
  }
  return NULL_TAG;
}

TEST(WorkflowDialogs, AFaceBoxDialogThatStoppedEarlyKeepsTheRememberedSettings) {
  kxtest::TempDir dir;
  std::string part = make_fixture_part(dir.path);
  std::string conf = make_conf(dir.path, "workflow_step_driver: b q E");
  const std::string remembered = face_box_state_bytes(2.5, 11, 22);
  kxtest::write_file(conf + "/temp/surface_bound_block_workflow_step_driver.dat", remembered);
  // The dialog's cue text is missing: its constructor stops before it fills
  // the items, which then hold the dialog file's start values.
  std::string catalogue = kxtest::read_file(conf + "/lang/surface_bound_block.txt");
  size_t at = catalogue.find("face_box_dlg_01:");
  ASSERT_NE(at, std::string::npos);
  catalogue.replace(at, std::strlen("face_box_dlg_01:"), "removed_dlg_01:");
  kxtest::write_file(conf + "/lang/surface_bound_block.txt", catalogue);
  kxtest::write_file(dir.file("answers.txt"), "pick name=POCKET\nok\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           part, "--answers", dir.file("answers.txt"), "--save",
                                           dir.file("result.prt"), "workflow_step_driver"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "face_box_dlg_01:")) << "the catalogue reader says what is missing\n" << r.out;
  EXPECT_EQ(kxtest::read_file(conf + "/temp/surface_bound_block_workflow_step_driver.dat"), remembered)
      << "margin 2.5 and colours 11 and 22 stay";
  tag_t saved = open_part(dir.file("result.prt"));
  EXPECT_EQ(solid_bodies(saved).size(), 2u) << "an unfilled dialog builds nothing at OK";
}

TEST(WorkflowDialogs, ADamagedFaceBoxStateFileOpensWithTheDefaults) {
  // file content, margin stored back, block colour stored back
  struct Case {
    const char* what;
    std::string content;
    double margin;
    int block_colour;
  };
  const double nan = std::nan("");
  const std::vector<Case> cases = {
      {"48 bytes of 'A'", std::string(48, 'A'), 1.0, 78},
      {"margin not a number", face_box_state_bytes(nan, 12, 22), 1.0, 12},
      {"negative margin, colour 256", face_box_state_bytes(-4.0, 256, 22), 1.0, 78},
      {"margin beyond the extents' scale", face_box_state_bytes(1e308, 12, 22), 1.0, 12},
      {"a good file", face_box_state_bytes(2.5, 12, 22), 2.5, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    std::string conf = make_conf(dir.path, "workflow_step_driver: b q E");
    const std::string state = conf + "/temp/surface_bound_block_workflow_step_driver.dat";
    kxtest::write_file(state, c.content);
    kxtest::write_file(dir.file("answers.txt"), "pick name=POCKET\ncancel\n");
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf,
                                             "--part", part, "--answers", dir.file("answers.txt"), "--save",
                                             dir.file("result.prt"), "workflow_step_driver"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    tag_t saved = open_part(dir.file("result.prt"));
    tag_t block = face_box_block(saved);
    ASSERT_NE(block, NULL_TAG);
    // The pocket spans 10..50, 5..35, 10..20; the preview adds the margin.
    const double m = c.margin;
    expect_box(box_of(block), Box{{10 - m, 5 - m, 10 - m}, {50 + m, 35 + m, 20 + m}}, c.what);
    const std::string stored = kxtest::read_file(state);
    ASSERT_EQ(stored.size(), 48u);
    double margin = 0;
    int colour = 0;
    std::memcpy(&margin, stored.data(), 8);
    std::memcpy(&colour, stored.data() + 32, 4);
    EXPECT_EQ(margin, c.margin);
    EXPECT_EQ(colour, c.block_colour);
  }
}

}  // namespace

namespace {

// Replaces the value of a key of config.def.
void set_config_value(const std::string& conf, const std::string& key, const std::string& value) {
  std::string def = kxtest::read_file(conf + "/config.def");
  size_t at = def.find(key);
  ASSERT_NE(at, std::string::npos) << key;
  size_t end = def.find('\n', at);
  def.replace(at, end - at, key + " " + value);
  kxtest::write_file(conf + "/config.def", def);
}

TEST(WorkflowBase, NumbersOutOfRangeFromConfigurationOrStateGiveTheDefaults) {
  // key and value set in config.def (or none), state file content (or none),
  // whether the range message is shown
  struct Case {
    const char* what;
    const char* key;
    const char* value;
    std::string state;
    bool message;
  };
  const std::vector<Case> cases = {
      {"base height 1e308", "base_default_high_value:", "1e308", "", true},
      {"base height beyond a double", "base_default_high_value:", "1e999", "", true},
      {"base colour 2^32", "create_base_color:", "4294967296", "", true},
      {"side allowance -1e300", "base_x_and_y_wide_offset:", "-1e300", "", true},
      {"a state file of 400 'A' bytes", nullptr, nullptr, std::string(400, 'A'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    std::string conf = make_conf(dir.path, "workflow_step_driver: c E");
    if (c.key) set_config_value(conf, c.key, c.value);
    if (!c.state.empty()) kxtest::write_file(conf + "/temp/sinker_plinth_setup.dat", c.state);
    kxtest::write_file(dir.file("answers.txt"), "pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 off\nok\n");
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf,
                                             "--part", part, "--answers", dir.file("answers.txt"), "--save",
                                             dir.file("result.prt"), "workflow_step_driver"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(contains(r.out, "的数值超出范围"), c.message) << r.out;
    if (c.key) {
      EXPECT_EQ(contains(r.out, c.key), c.message) << r.out;
    }
    open_part(dir.file("result.prt"));
    tag_t elec = named("E1");
    ASSERT_NE(elec, NULL_TAG) << r.out;
    // The built-in height 6 and side allowance 1 on the 20 x 20 electrode.
    expect_box(box_of(elec), Box{{19, 9, 10}, {41, 31, 22}}, c.what);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(elec, &props), 0);
    EXPECT_GE(props.color, 1);
    EXPECT_LE(props.color, 216);
    // The record written back holds the defaults, not the damage.
    const std::string stored = kxtest::read_file(conf + "/temp/sinker_plinth_setup.dat");
    ASSERT_EQ(stored.size(), 400u);
    double height = 0;
    std::memcpy(&height, stored.data(), 8);
    EXPECT_EQ(height, 6.0);
  }
}

}  // namespace

namespace {

TEST(WorkflowDialogs, FaceBoxColoursFromConfigurationOnlyWithinTheirRange) {
  // configured block colour, colour stored after the run, message shown
  struct Case {
    const char* value;
    int stored;
    bool message;
  };
  const Case cases[] = {{"12", 12, false}, {"99999999999", 78, true}, {"256", 78, true}, {"-1", 78, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    kxtest::TempDir dir;
    std::string part = make_fixture_part(dir.path);
    std::string conf = make_conf(dir.path, "workflow_step_driver: b q E");
    set_config_value(conf, "surface_bound_block_color:", c.value);
    kxtest::write_file(dir.file("answers.txt"), "pick name=POCKET\ncancel\n");
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf,
                                             "--part", part, "--answers", dir.file("answers.txt"), "--save",
                                             dir.file("result.prt"), "workflow_step_driver"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(contains(r.out, "的数值超出范围"), c.message) << r.out;
    const std::string stored = kxtest::read_file(conf + "/temp/surface_bound_block_workflow_step_driver.dat");
    ASSERT_EQ(stored.size(), 48u);
    int colour = 0;
    std::memcpy(&colour, stored.data() + 32, 4);
    EXPECT_EQ(colour, c.stored);
  }
}

}  // namespace
