// The electrode base module as the workflow runs it: which bodies the
// automatic unite takes (on the sample insert and on marked bodies around a
// small electrode), and the interference check of an unchanged base that OK
// does not repeat (the module run in this process, its host calls counted).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "elec_base_module.h"
#include "engrave_module.h"
#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "workflow_test_helpers.hpp"
#include "ui/driver.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace fs = std::filesystem;
using namespace wftest;

namespace {

void set_string(tag_t object, const char* title, const char* text) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_string;
  v.value.string = const_cast<char*>(text);
  ASSERT_EQ(UF_ATTR_assign(object, title, v), 0) << title;
}

void set_int(tag_t object, const char* title, int value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = value;
  ASSERT_EQ(UF_ATTR_assign(object, title, v), 0) << title;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Answers of the base dialog that unite automatically with every shown
// solid of the work layer and hand the electrode to no other module.
const char kAutoUniteEverything[] =
    "set RADIO_11 2\nset TOGGLE_51 off\nset TOGGLE_19 off\nset TOGGLE_42 off\nset TOGGLE_43 off\n"
    "set TOGGLE_66 off\n";

// ---- which bodies the automatic unite takes ---------------------------------

TEST(BaseAutoUnite, TheSampleInsertShownOnTheWorkLayerStaysOutOfTheElectrode) {
  kxtest::TempDir dir;
  std::string answers = kxtest::read_file(kxtest::source_dir() + "/samples/make-electrode.answers");
  // The face box leaves the insert shown, and the base unites with every
  // shown solid of the work layer.
  size_t pick = answers.find("pick name=POCKET_A\n");
  ASSERT_NE(pick, std::string::npos);
  answers.insert(pick + std::strlen("pick name=POCKET_A\n"), "set TOGGLE_3 0\n");
  size_t name = answers.find("set STR_0 E1\n");
  ASSERT_NE(name, std::string::npos);
  answers.insert(name + std::strlen("set STR_0 E1\n"), "set RADIO_11 2\nset TOGGLE_51 off\n");
  kxtest::write_file(dir.file("answers.txt"), answers);
  std::string saved = dir.file("result.prt");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                          kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                          dir.file("answers.txt"), "--save", saved, "workflow_step_driver"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  open_part(saved);
  tag_t insert = named("INSERT"), electrode = named("E1");
  ASSERT_NE(insert, NULL_TAG) << "the insert was united into the electrode";
  ASSERT_NE(electrode, NULL_TAG);
  int type = 0, subtype = 0;
  UF_OBJ_ask_type_and_subtype(electrode, &type, &subtype);
  ASSERT_EQ(subtype, UF_solid_body_subtype);
  Box in = box_of(insert), el = box_of(electrode);
  EXPECT_NEAR(in.max[0] - in.min[0], 120.0, 0.01);
  EXPECT_NEAR(in.max[1] - in.min[1], 80.0, 0.01);
  // The electrode is the blank of pocket A with its base, well inside the insert's outline.
  EXPECT_GT(el.min[0], in.min[0] + 10);
  EXPECT_LT(el.max[0], in.max[0] - 10);
  EXPECT_EQ(faces_of(insert).size(), 33u);
}

struct MarkerCase {
  const char* what;
  void (*mark)(tag_t neighbour);
  bool joins;
};

// An insert (marked as such) with a pocket, the electrode blank on the pocket
// floor, and a neighbour block touching the blank's +X side, marked by the
// case. The base goes on the blank's top face.
std::string make_marker_part(const std::string& dir, const MarkerCase& c) {
  kxtest::fresh_session("markers.prt");
  tag_t insert = make_block(Box{{0, 0, 0}, {80, 40, 20}});
  EXPECT_EQ(UF_MODL_subtract_bodies(insert, make_block(Box{{10, 5, 10}, {70, 35, 21}})), 0);
  UF_OBJ_set_name(insert, "INSERT");
  set_string(insert, "IS_MR", "1");
  tag_t elec = make_block(Box{{20, 10, 10}, {40, 30, 16}});
  UF_OBJ_set_name(elec, "ELEC");
  UF_OBJ_set_name(face_at(elec, 2, 16), "ELEC_TOP");
  tag_t neighbour = make_block(Box{{40, 12, 10}, {46, 28, 14}});
  UF_OBJ_set_name(neighbour, "NEIGHBOUR");
  c.mark(neighbour);
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  for (tag_t b : {insert, elec, neighbour}) UF_MODL_put_list_item(bodies, b);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  std::string path = dir + "/markers.prt";
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  return path;
}

TEST(BaseAutoUnite, MouldInsertsClampsAndOtherElectrodesAreNeverUnited) {
  const MarkerCase cases[] = {
      {"an unmarked body touching the electrode joins it", [](tag_t) {}, true},
      {"a mould insert", [](tag_t b) { set_string(b, "IS_MR", "1"); }, false},
      {"a clamp, whatever the marker's value", [](tag_t b) { set_string(b, "IS_CLAMP", ""); }, false},
      {"a clamp's bottom block", [](tag_t b) { set_string(b, "IS_ELEC_BOT_BLOCK", "1"); }, false},
      {"an electrode with its base faces",
       [](tag_t b) { set_string(face_at(b, 2, 10), "ELEC_BASE_BOTTOM_FACE", "1"); }, false},
      {"an electrode with spark data", [](tag_t b) { set_int(b, "elec_rough_number", 2); }, false},
      {"an electrode on the work frame", [](tag_t b) { set_string(b, "IS_WCS_BASE_ELEC", "1"); }, false},
      {"an unrelated attribute does not matter", [](tag_t b) { set_string(b, "MATERIAL", "P20"); }, true},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string part = make_marker_part(dir.path, c);
    std::string conf = make_conf(dir.path, "workflow_step_driver: c E");
    kxtest::write_file(dir.file("answers.txt"),
                       std::string("pick name=ELEC_TOP\nset STR_0 E7\n") + kAutoUniteEverything + "ok\n");
    std::string saved = dir.file("result.prt");
    kxtest::RunResult r =
        kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", part,
                           "--answers", dir.file("answers.txt"), "--save", saved, "workflow_step_driver"});
    ASSERT_EQ(r.exit_code, 0) << c.what << "\n" << r.out << r.err;
    open_part(saved);
    ASSERT_NE(named("E7"), NULL_TAG) << c.what << "\n" << r.out;
    EXPECT_NE(named("INSERT"), NULL_TAG) << c.what << ": the marked insert was united";
    EXPECT_EQ(named("NEIGHBOUR") == NULL_TAG, c.joins) << c.what;
    if (c.joins) {
      EXPECT_GT(box_of(named("E7")).max[0], 45.9) << c.what;
    }
  }
}

// ---- the interference check of an unchanged base ---------------------------

// Counts the clearance analyses the host runs (a fault that never fires).
const char kAnalysis[] = "UF_CLEAR_do_clearance_analysis";
void count_clearance_analyses() { kx_fail_call(kAnalysis, 0, UF_err_fault_injected); }

// The insert's pocket is 24 wide in X (18..42): a base 30 wide runs into its
// walls, so every check finds the insert.
void make_tight_pocket_in_session() {
  tag_t insert = make_block(Box{{0, 0, 0}, {60, 40, 20}});
  EXPECT_EQ(UF_MODL_subtract_bodies(insert, make_block(Box{{18, 5, 10}, {42, 35, 21}})), 0);
  UF_OBJ_set_name(insert, "INSERT");
  tag_t elec = make_block(Box{{20, 10, 10}, {40, 30, 16}});
  UF_OBJ_set_name(face_at(elec, 2, 16), "ELEC_TOP");
}

struct ClearanceCase {
  const char* what;
  std::string dialog;  // answers between the pick and OK
  int analyses;        // one per different base: the insert is the only other body
  int messages;        // reports of the insert, repeated ones included
};

TEST(BaseInterference, OkReusesTheCheckOfTheUnchangedPreviewAndRepeatsItsReport) {
  const char kReport[] = "高亮显示的实体(1个)与基准台";
  // The opening's base (the remembered margin) clears the pocket; the margin
  // of 5 makes the base 30 wide. Each item entered rebuilds the preview.
  const ClearanceCase cases[] = {
      {"OK on the preview of the last margin", "set REAL_31 5\n", 2, 2},
      {"a rebuild of the same base", "set REAL_31 5\npress ACTION_17\n", 2, 3},
      {"a changed corner radius is another base", "set REAL_31 5\nset REAL_7 2\npress ACTION_17\n", 3, 4},
      {"a changed side distance is another check", "set REAL_31 5\nset REAL_67 0.5\n", 3, 2},
  };
  for (const auto& c : cases) {
    kxtest::TempDir dir;
    std::string conf = make_conf(dir.path, "workflow_step_driver: c E");
    kxtest::fresh_session("tight.prt", conf);
    make_tight_pocket_in_session();
    kx::use_answers_text("pick name=ELEC_TOP\nset STR_0 E3\n" + c.dialog +
                             "set RADIO_11 0\nset TOGGLE_19 off\nset TOGGLE_42 off\nset TOGGLE_43 off\n"
                             "set TOGGLE_66 off\nok\n",
                         "answers.txt");
    count_clearance_analyses();
    ASSERT_EQ(run_elec_base_step(), 1) << c.what;
    std::string shown = kx::session().transcript.text_of("message");
    EXPECT_EQ(kx_fault_calls_seen(kAnalysis), c.analyses) << c.what << "\n" << shown;
    EXPECT_EQ(occurrences(shown, kReport), c.messages) << c.what << "\n" << shown;
    EXPECT_EQ(kx::unused_answers(), "") << c.what;
    // The base still lies in the insert at OK: the step is taken back and
    // the workflow stops with the electrode's name.
    EXPECT_EQ(named("E3"), NULL_TAG) << c.what;
    EXPECT_EQ(occurrences(shown, "电极 E3 的基准台伸进实体 INSERT"), 1) << c.what << "\n" << shown;
  }
}

// ---- engraving markers under the names other commands use ---------------

int faces_marked(tag_t body, const char* title) {
  int n = 0;
  for (tag_t f : faces_of(body)) {
    int type = 0;
    if (UF_ATTR_find_attribute(f, UF_ATTR_string, title, &type) == 0 && type != 0) ++n;
  }
  return n;
}

TEST(EngraveMarkers, EachMarkerMovesToTheLastFaceGivenAndStaysOnOneFace) {
  struct Case {
    const char* title;
    int (*mark)(tag_t, tag_t);
  };
  const Case cases[] = {{"ELEC_TOP_KZ_FACE", mark_elec_top_kz_face}, {"ELEC_SIDE_KZ_FACE", mark_elec_side_kz_face}};
  for (const auto& c : cases) {
    kxtest::fresh_session();
    tag_t body = make_block(Box{{0, 0, 0}, {20, 10, 5}});
    tag_t top = face_at(body, 2, 5), side = face_at(body, 0, 20);
    c.mark(body, top);
    c.mark(body, side);
    EXPECT_EQ(faces_marked(body, c.title), 1) << c.title;
    int type = 0;
    EXPECT_EQ(UF_ATTR_find_attribute(side, UF_ATTR_string, c.title, &type), 0);
    EXPECT_NE(type, 0) << c.title;
    c.mark(body, NULL_TAG);
    EXPECT_EQ(faces_marked(body, c.title), 1) << c.title << ": a null face changed the marker";
  }
  kxtest::fresh_session();
  tag_t body = make_block(Box{{0, 0, 0}, {20, 10, 5}});
  EXPECT_EQ(find_elec_side_kz_face(body), NULL_TAG);
  mark_elec_side_kz_face(body, face_at(body, 1, 0));
  EXPECT_EQ(find_elec_side_kz_face(body), face_at(body, 1, 0));
}

}  // namespace

namespace {

// The run's block whose body cannot be found is taken back to a mark set
// before it; when that mark cannot be set (its report) no block is made,
// and when it can the block found without its body goes: either way the
// part holds no block of the failed build.
TEST(BaseBlocks, ABlockWithoutItsBodyLeavesNothingMarkOrNot) {
  const double lo[3] = {0, 0, 0}, hi[3] = {10, 20, 30};
  for (bool mark_fails : {false, true}) {
    SCOPED_TRACE(mark_fails ? "the mark not set" : "the mark set");
    kxtest::fresh_session();
    const size_t before = kxfix::body_count();
    if (mark_fails) ASSERT_EQ(kx_fail_call("UF_UNDO_set_mark", 1, UF_err_fault_injected), 0);
    ASSERT_EQ(kx_fail_call("UF_MODL_ask_feat_body", 1, UF_err_fault_injected), 0);
    tag_t body = NULL_TAG;
    EXPECT_EQ(MY_create_box_abs_body(lo, hi, &body), 0);
    kx_clear_faults();
    EXPECT_EQ(kxfix::body_count(), before);
  }
}

}  // namespace
