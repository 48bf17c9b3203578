// Apply and grouping over real electrode solids: the rows of a scheme built
// through their kind setters, generated, copied for the finish class into
// numbered programme groups, with the paths checked against the blank.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kx_path.h"
#include "machprice.h"
#include "my_func.h"
#include "planbuild.h"
#include "planbuild_fixture.hpp"
#include "planner_build.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_errors.h"
#include "uf_modl.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_object_types.h"

namespace {

const char* const kScheme = "kx_elec_copper";
const char* const kSchemePart = "D:\\kx_conf\\cam_kx\\cam_list\\ug12\\kx_elec_copper.prt";

using plantest::tool_rec;

operation_row make_row(const char* kind, const char* tool, int rmf, double part, double floor, double step) {
  operation_row r;
  std::memset(&r, 0, sizeof r);
  r.oper.state = 1;
  r.oper.rmf = rmf;
  r.oper.feed = rmf == 1 ? 2500 : 1200;
  r.oper.speed = rmf == 1 ? 4500 : 8000;
  r.oper.step_or_depth = step;
  std::strcpy(r.oper.oper_name, kind);
  std::strcpy(r.oper.oper_des, kind);
  std::strcpy(r.oper.tool_name, tool);
  std::strcpy(r.oper.ref_tool_name, "N");
  std::snprintf(r.oper.serial_text, sizeof r.oper.serial_text, "%s", kind);
  r.dlg_part_stock = part;
  r.dlg_floor_stock = floor;
  return r;
}

struct Apply : plantest::CamScene {
  tool_libref_rec d10 = tool_rec("D10", 10, 0, 1), d6 = tool_rec("D6", 6, 0, 2);
  std::vector<elec_cam_data> electrodes;
  std::vector<kxfix::Electrode> solids;
  dlg_defa s{};
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  check_block_rec* blocks = nullptr;
  std::vector<operation_row> rows;
  start_point_set* starts = nullptr;

  void SetUp() override {
    plantest::CamScene::SetUp();
    d10.next = &d6;
    set_planner_tool_list(&d10);
    std::memset(&s, 0, sizeof s);
    s.have_r = s.have_f = 1;
    s.r_stock = -0.2;
    s.f_stock = -0.05;
    s.clear_plane = 10;
    s.x_add_blank = s.y_add_blank = 2.5;
    s.z_add_blank = 0.25;
    s.generate_path = 1;
    s.gouge_check = 1;
    std::strcpy(s.prog_name, "P");
    std::strcpy(s.prog_suffix, "01");
    std::strcpy(s.group_name, "P");
    std::strcpy(s.group_suffix, "R");
    ASSERT_EQ(UF_CAM_opt_add_type(kSchemePart), 0);
    starts = new start_point_set;
  }
  void TearDown() override {
    for (auto& e : electrodes) UF_free(e.elec_data.head_faces);
    for (auto& r : rows) UF_free(r.oper_p);
    free_check_block_list(&blocks);
    planner_forget_start_points();
    delete starts;
    set_planner_tool_list(nullptr);
  }
  // Electrodes standing head down at the x positions, analysed as the dialog does.
  void make_electrodes(const std::vector<double>& xs) {
    for (size_t i = 0; i < xs.size(); ++i) {
      kxfix::ElectrodeSpec spec;
      spec.x = xs[i];
      spec.name = "E" + std::to_string(i + 1);
      spec.base_bottom_marks = {kxfix::string_mark("ELEC_BASE_BOTTOM_FACE", "1")};
      solids.push_back(kxfix::electrode(spec));
    }
    electrodes.resize(solids.size());
    for (size_t i = 0; i < solids.size(); ++i) {
      std::memset(&electrodes[i], 0, sizeof electrodes[i]);
      ASSERT_EQ(analy_elec_data_cam(solids[i].body, &electrodes[i], 1), 1);
      electrodes[i].next = i + 1 < solids.size() ? &electrodes[i + 1] : nullptr;
    }
  }
  void set_up_cam() {
    ASSERT_EQ(initialized_ca(kSchemePart), 1);
    ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &electrodes[0], &mcs), 1);
    ASSERT_EQ(create_workpiec(&s, &electrodes[0], mcs, &workpiece), 1);
    ASSERT_EQ(create_from_side_start_poin(&electrodes[0], mcs, starts), 1);
  }
  int apply(int quiet = 0) {
    return calc_tool_pat(&s, rows.data(), static_cast<int>(rows.size()), mcs, workpiece, kScheme, &d10,
                         &electrodes[0], &blocks, quiet);
  }
  int group() {
    return copy_other_tool_pat(&s, rows.data(), static_cast<int>(rows.size()), workpiece, &electrodes[0]);
  }
  std::vector<std::string> member_names(tag_t g) {
    std::vector<std::string> out;
    for (tag_t m : members(g)) out.push_back(name_of(m));
    return out;
  }
  tag_t child(tag_t g, const std::string& name) {
    for (tag_t m : members(g))
      if (name_of(m) == name) return m;
    return NULL_TAG;
  }
  double real(tag_t o, int index) {
    double v = -99;
    UF_PARAM_ask_double_value(o, index, &v);
    return v;
  }
  // A CAV_BOT row and a FACE_EDM row on the electrodes' tips.
  void rough_and_tip_rows() {
    rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("FACE_EDM", "D6", 4, 0, 0, 0.1)};
    tips = tip_faces();
    rows[1].area_face_count = static_cast<int>(tips.size());
    rows[1].area_face_p = tips.data();
  }
  std::vector<tag_t> tips;   // the FACE_EDM row's faces, kept while it points at them
  std::vector<tag_t> tip_faces() {
    std::vector<tag_t> out;
    for (auto& e : solids) out.push_back(e.tip);
    return out;
  }
  std::vector<tag_t> side_faces() {
    std::vector<tag_t> out;
    for (auto& e : solids)
      for (tag_t f : kxfix::faces_of(e.body)) {
        double box[6];
        UF_MODL_ask_bounding_box(f, box);
        // the head's four walls: vertical, below the base
        if (box[5] <= 12 + 1e-6 && box[5] - box[2] > 1 && (box[3] - box[0] < 1e-6 || box[4] - box[1] < 1e-6))
          out.push_back(f);
      }
    return out;
  }
};

TEST_F(Apply, ElectrodeRecordsAreWhatTheBuildExpects) {
  make_electrodes({0, 40});
  EXPECT_EQ(electrodes[0].elec_data.whole_solid, 0);
  EXPECT_NE(electrodes[0].elec_data.elec_edm_face, NULL_TAG);
  EXPECT_TRUE(electrodes[0].elec_data.elec_dir == 1 || electrodes[0].elec_data.elec_dir == -1);
  EXPECT_EQ(electrodes[1].elec_data.elec_dir, electrodes[0].elec_data.elec_dir);
}

TEST_F(Apply, RoughAndFinishProgrammeOfTwoElectrodes) {
  make_electrodes({0, 40});
  set_up_cam();
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("ZLE_0_90", "D6", 3, 0, 0, 0.15),
          make_row("FACE_EDM", "D6", 4, 0, 0, 0.1)};
  std::vector<tag_t> sides = side_faces(), tips = tip_faces();
  ASSERT_FALSE(sides.empty());
  rows[1].area_face_count = static_cast<int>(sides.size());
  rows[1].area_face_p = sides.data();
  rows[2].area_face_count = static_cast<int>(tips.size());
  rows[2].area_face_p = tips.data();
  clear_shown();
  ASSERT_EQ(apply(), 1) << listing();
  // Check blocks: one per electrode.
  int count = 0;
  for (check_block_rec* b = blocks; b; b = b->next) ++count;
  EXPECT_EQ(count, 2);
  // Rough CAV_BOT: one operation for both, under the workpiece; z-level one per electrode; face milling one.
  EXPECT_EQ(rows[0].oper_count, 1);
  EXPECT_EQ(rows[1].oper_count, 2);
  EXPECT_EQ(rows[2].oper_count, 1);
  tag_t cav = rows[0].oper_p[0];
  tag_t geom = NULL_TAG;
  UF_OPER_ask_geom_group(cav, &geom);
  EXPECT_EQ(geom, workpiece);
  int is_auto = 0;
  EXPECT_EQ(read_obj_int_att(cav, "IS_KX_AUTO_OPER", &is_auto), 1);
  EXPECT_EQ(is_auto, 1);
  char des[FRAME_ATTR_TEXT_BUFSIZE] = "";
  EXPECT_EQ(read_obj_string_att(cav, "OPER_RMF_DES", des), 1);
  // Base class rough: the fool tool is D10 grown by twice the rough gap.
  tag_t tool = NULL_TAG;
  UF_OPER_ask_cutter_group(cav, &tool);
  EXPECT_NEAR(real(tool, UF_PARAM_TL_DIAMETER), 9.6, 1e-9);
  EXPECT_EQ(name_of(tool), "D10-0.2");
  EXPECT_NEAR(real(cav, UF_PARAM_STOCK_PART), 0.4, 1e-9);
  EXPECT_NEAR(real(cav, UF_PARAM_SPINDLE_RPM), 4500, 1e-9);
  UF_PARAM_feedrate_t feed{};
  UF_PARAM_ask_subobj_ptr_value(cav, UF_PARAM_FEED_CUT, &feed);
  EXPECT_EQ(feed.value, 2500);
  // Every path generated.
  for (auto& r : rows)
    for (int k = 0; k < r.oper_count; ++k) {
      KX_PATH_figures_t f{};
      EXPECT_EQ(KX_PATH_ask_figures(r.oper_p[k], &f), 0) << name_of(r.oper_p[k]) << listing();
    }
  // A second apply builds nothing more.
  ASSERT_EQ(apply(1), 1);
  EXPECT_EQ(rows[0].oper_count, 1);

  ASSERT_EQ(group(), 1) << listing();
  tag_t rough = child(program_root, "P-R"), finish = child(program_root, "P-F");
  ASSERT_NE(rough, NULL_TAG);
  ASSERT_NE(finish, NULL_TAG);
  // Tools D10 then D6 twice: two group sets.
  EXPECT_EQ(member_names(rough), (std::vector<std::string>{"P-R01", "P-R02"}));
  EXPECT_EQ(member_names(finish), (std::vector<std::string>{"P-F01", "P-F02"}));
  std::vector<tag_t> f1 = members(child(finish, "P-F01"));
  ASSERT_EQ(f1.size(), 1u);
  // The finish copy of the roughing: shifted by the finish gap, named after its kind.
  tag_t copy = f1[0];
  EXPECT_EQ(name_of(copy).rfind("CAV_BOT", 0), 0u) << name_of(copy);
  UF_OPER_ask_cutter_group(copy, &tool);
  EXPECT_NEAR(real(tool, UF_PARAM_TL_DIAMETER), 9.9, 1e-9);
  EXPECT_NEAR(real(copy, UF_PARAM_STOCK_PART), 0.2 + 0.15 + 0.05, 1e-9);
  KX_PATH_figures_t f{};
  EXPECT_EQ(KX_PATH_ask_figures(copy, &f), 0);
  // Its path lies deeper by the shift it carries on purpose: no gouge is
  // reported for that; a path nearer than its stocks by more still is.
  double shift = 0;
  ASSERT_EQ(read_obj_real_att(copy, "KX_AUTO_OPER_TRAN_Z", &shift), 1);
  EXPECT_LT(shift, 0);
  logical gouged = true;
  ASSERT_EQ(oper_path_gouged(copy, &gouged), 0);
  EXPECT_FALSE(gouged);
  EXPECT_EQ(KX_PATH_is_gouged_allowing(copy, -0.1, &gouged), UF_err_bad_parameter_number_2);
  ASSERT_EQ(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_PART, 2), 0);
  ASSERT_EQ(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_FLOOR, 2), 0);
  ASSERT_EQ(oper_path_gouged(copy, &gouged), 0);
  EXPECT_TRUE(gouged);
  EXPECT_EQ(members(child(rough, "P-R02")).size(), 3u);
  EXPECT_EQ(members(child(finish, "P-F02")).size(), 3u);

  // A second grouping adds nothing: the copies of the first are replaced.
  ASSERT_EQ(group(), 1);
  std::vector<tag_t> all;
  plantest::operations_below(program_root, &all);
  EXPECT_EQ(all.size(), 8u);
}

TEST_F(Apply, AMissingRowToolStopsTheApplyBeforeAnythingIsMade) {
  make_electrodes({0});
  set_up_cam();
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("CAV_TOP", "D4", 1, 0.2, 0.2, 0.5)};
  clear_shown();
  EXPECT_EQ(apply(), 0);
  EXPECT_EQ(rows[0].oper_count, 0);
  EXPECT_EQ(messages().size(), 1u);
  // An operation the template type lacks is named with its serial number.
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("PLAN_NOTHING", "D10", 1, 0, 0, 0.5)};
  clear_shown();
  EXPECT_EQ(apply(), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("PLAN_NOTHING"), std::string::npos);
  // None of the classes wanted: nothing, silently.
  s.have_r = s.have_f = 0;
  clear_shown();
  EXPECT_EQ(apply(), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Apply, ARowWhoseSetterStopsStopsAloneAndIsNamed) {
  make_electrodes({0});
  set_up_cam();
  // FIX_FLOW without area faces stops; the CAV_BOT row is built and kept,
  // and the Apply says a row was not built instead of "done".
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("FIX_FLOW", "D6", 3, 0, 0, 0.15)};
  clear_shown();
  EXPECT_EQ(apply(), 1);
  EXPECT_EQ(rows[0].oper_count, 1);
  EXPECT_EQ(rows[1].oper_count, 0);
  EXPECT_NE(listing().find("FIX_FLOW"), std::string::npos);
  ASSERT_EQ(messages().size(), 1u);
  // The transcript holds the texts as UTF-8 (the catalogue's are code page
  // 936): the message is read as the user reads it.
  EXPECT_EQ(messages()[0].find("刀路计算完成!"), std::string::npos) << messages()[0];
  EXPECT_NE(messages()[0].find("未能完成"), std::string::npos) << messages()[0];
}

// The operation factory answers no operation, without a word, when a host
// call fails inside it: that is a failed call, not a row that stops alone,
// so the Apply is not done (its caller takes it back whole) and no message
// says the other rows are.
TEST_F(Apply, AnOperationTheFactoryDoesNotMakeLeavesTheApplyNotDone) {
  make_electrodes({0});
  set_up_cam();
  rough_and_tip_rows();
  // The factory asks the method group once per operation; the second ask
  // is the FACE_EDM row's.
  ASSERT_EQ(kx_fail_call("UF_SETUP_ask_mthd_null", 2, 1), 0);
  clear_shown();
  EXPECT_EQ(apply(), 0) << listing();
  EXPECT_EQ(kx_fault_calls_seen("UF_SETUP_ask_mthd_null"), 2);
  kx_clear_faults();
  EXPECT_EQ(rows[0].oper_count, 1);
  EXPECT_EQ(rows[1].oper_count, 0);
  const std::string text = listing();
  const size_t said = text.find("操作未能建立");
  ASSERT_NE(said, std::string::npos) << text;
  EXPECT_NE(text.find("FACE_EDM", said), std::string::npos) << text;
  for (const std::string& m : messages()) EXPECT_EQ(m.find("刀路计算完成"), std::string::npos) << m;
}

TEST_F(Apply, AnAngleClassRowWithoutFacesIsPassedOverAndNamed) {
  make_electrodes({0});
  set_up_cam();
  // The box electrode has no sloping face: the ZLE_0_90 and FIX_0_45 rows
  // have nothing to machine, which is no failure.
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("ZLE_0_90", "D6", 3, 0, 0, 0.15),
          make_row("FIX_0_45", "D6", 3, 0, 0, 0.15)};
  clear_shown();
  EXPECT_EQ(apply(), 1) << listing();
  EXPECT_EQ(rows[0].oper_count, 1);
  EXPECT_EQ(rows[1].oper_count, 0);
  EXPECT_EQ(rows[2].oper_count, 0);
  std::string text = listing();
  size_t head = text.find("没有可加工的面");
  ASSERT_NE(head, std::string::npos) << text;
  EXPECT_NE(text.find("ZLE_0_90", head), std::string::npos) << text;
  EXPECT_NE(text.find("FIX_0_45", head), std::string::npos) << text;
  EXPECT_EQ(text.find("未能完成"), std::string::npos) << text;
}

// The dialog classes the electrodes' faces as it opens, long before Apply:
// a user angle of the classes that is no number is refused there (listed,
// nothing stands in for it), and an Apply of that run builds nothing and
// shows no "done"; the next run, with its settings whole, builds.
TEST_F(Apply, ASettingRefusedBeforeTheBuildLeavesTheApplyOfTheRunNotDone) {
  make_electrodes({0});
  set_up_cam();
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5)};
  planlib_reset_run();   // the planner's run begins
  struct NoNumberFor {   // every read of the key gives nan, until the scope ends
    explicit NoNumberFor(const char* key) {
      kx::session().on_config_number = [key](const char*, const char* asked, std::string& word) {
        if (std::strcmp(asked, key) != 0) return false;
        word = "nan";
        return true;
      };
    }
    ~NoNumberFor() { kx::session().on_config_number = nullptr; }
  };
  {
    NoNumberFor hostile("fix_user_def_oper_start_angle:");
    face_angle_record classes;
    std::memset(&classes, 0, sizeof classes);
    const cam_elec_data& d = electrodes[0].elec_data;
    EXPECT_EQ(MY_class_faces_by_angle(d.head_face_count, d.head_faces, 101, &classes), 0);
    for (tag_t* faces : classes.faces) UF_free(faces);
  }
  EXPECT_NE(listing().find("fix_user_def_oper_start_angle:"), std::string::npos) << listing();
  clear_shown();
  EXPECT_EQ(apply(), 0);
  EXPECT_EQ(rows[0].oper_count, 0);
  EXPECT_TRUE(messages().empty());
  planlib_reset_run();
  EXPECT_EQ(apply(), 1) << listing();
  EXPECT_EQ(rows[0].oper_count, 1);
}

TEST_F(Apply, UntickedRowsLoseTheirOperationsAndCopiesAtTheNextGrouping) {
  make_electrodes({0});
  set_up_cam();
  s.generate_path = 0;
  // (A CAV_TOP row here meets a cut-level edit the host refuses, which an
  // apply no longer passes over; the grouping is shown with a ZLE_EDM row.)
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("ZLE_EDM", "D6", 1, 0.1, 0.1, 0.5)};
  ASSERT_EQ(apply(), 1) << listing();
  ASSERT_EQ(group(), 1);
  tag_t gone = rows[1].oper_p[0];
  rows[1].oper.state = 0;
  ASSERT_EQ(group(), 1);
  EXPECT_EQ(rows[1].oper_count, 0);
  int type = 0, subtype = 0;
  EXPECT_NE(UF_OBJ_ask_type_and_subtype(gone, &type, &subtype), 0);
  std::vector<tag_t> all;
  plantest::operations_below(program_root, &all);
  EXPECT_EQ(all.size(), 2u);   // the CAV_BOT and its finish copy
}

}  // namespace

namespace {

TEST_F(Apply, PlanarRowsAlongTheBaseAndTheTop) {
  make_electrodes({0, 40});
  set_up_cam();
  s.generate_path = 0;
  std::vector<tag_t> edm, tops;
  for (auto& e : electrodes) {
    edm.push_back(e.elec_data.elec_edm_face);
    tops.push_back(e.elec_data.elec_top_face);
  }
  rows = {make_row("PLAN_EDM", "D6", 3, 0, 0, 2), make_row("PLA_TOP_TO_BOT", "D10", 1, 0.1, 0.1, 2),
          make_row("PLAN_E_MC", "D6", 1, -0.5, 0, 2)};
  rows[0].area_face_count = rows[2].area_face_count = 2;
  rows[0].area_face_p = rows[2].area_face_p = edm.data();
  rows[1].area_face_count = 2;
  rows[1].area_face_p = tops.data();
  clear_shown();
  EXPECT_EQ(apply(), 1) << listing();
  // PLAN_EDM: one operation per electrode, the head's outline as its part
  // boundary on the plane beyond the EDM face; its depths marked kept.
  ASSERT_EQ(rows[0].oper_count, 2);
  tag_t plan = rows[0].oper_p[0];
  int n = 0;
  tag_t* boundaries = nullptr;
  ASSERT_EQ(UF_CAMBND_ask_boundaries(plan, UF_CAM_part, &n, &boundaries), 0);
  EXPECT_EQ(n, 1);
  UF_free(boundaries);
  tag_t xform = NULL_TAG;
  EXPECT_EQ(UF_PARAM_ask_tag_value(plan, UF_PARAM_FLOOR_PLANE, &xform), 0);
  EXPECT_NE(xform, NULL_TAG);
  char mark[FRAME_ATTR_TEXT_BUFSIZE] = "";
  EXPECT_EQ(read_obj_string_att(plan, "NOT_SET_PRE_CUT_DEPTH", mark), 1);
  // PLA_TOP_TO_BOT: one per electrode with its top face as part boundary.
  EXPECT_EQ(rows[1].oper_count, 2);
  // PLAN_E_MC of the roughing class: the outer loop, floor stock 0.2, the
  // part stock no deeper than the base overhangs the head.
  ASSERT_EQ(rows[2].oper_count, 2);
  double overhang = 0;
  ask_box_body_min_dist(&electrodes[0], &overhang);
  EXPECT_NEAR(real(rows[2].oper_p[0], UF_PARAM_STOCK_FLOOR), 0.2, 1e-9);
  EXPECT_GE(real(rows[2].oper_p[0], UF_PARAM_STOCK_PART), -overhang - 1e-9);

  // Generated, each path goes down to its floor plane (PLAN_EDM and
  // PLAN_E_MC to the EDM face, PLA_TOP_TO_BOT to the base's bottom face)
  // by its floor stock, and touches no electrode.
  for (size_t i = 0; i < rows.size(); ++i)
    for (int k = 0; k < rows[i].oper_count; ++k) {
      tag_t o = rows[i].oper_p[k];
      SCOPED_TRACE(name_of(o));
      ASSERT_EQ(UF_PARAM_generate(o, nullptr), 0) << listing();
      double floor_box[6];
      tag_t floor_face = i == 1 ? electrodes[k].elec_data.elec_top_face : electrodes[k].elec_data.elec_edm_face;
      ASSERT_EQ(UF_MODL_ask_bounding_box(floor_face, floor_box), 0);
      int motions = 0;
      ASSERT_EQ(KX_PATH_ask_motion_count(o, &motions), 0);
      double nearest = 1e9;
      for (int m = 0; m < motions; ++m) {
        KX_PATH_motion_t mo{};
        ASSERT_EQ(KX_PATH_ask_motion(o, m, &mo), 0);
        if (mo.kind == KX_PATH_cut) nearest = std::min(nearest, std::fabs(mo.end[2] - floor_box[2]));
      }
      EXPECT_NEAR(nearest, real(o, UF_PARAM_STOCK_FLOOR), 1e-3);
      logical gouged = true;
      ASSERT_EQ(oper_path_gouged(o, &gouged), 0);
      EXPECT_FALSE(gouged);
    }
}

}  // namespace

namespace {

TEST_F(Apply, SteepFacesInDepthGroupsWithTheirSegments) {
  make_electrodes({0, 40});
  set_up_cam();
  std::vector<tag_t> sides = side_faces();
  ASSERT_EQ(sides.size(), 8u);
  // Each head's four walls touch in a ring: one cluster each, one level each.
  tag_t* groups[PLANNER_DEPTH_GROUPS];
  int counts[PLANNER_DEPTH_GROUPS], n = 0;
  ASSERT_EQ(divi_depth_fac(sides.data(), 8, 201, electrodes.data(), groups, counts, &n), 1);
  EXPECT_EQ(n, 2);
  for (int g = 0; g < n; ++g) {
    EXPECT_EQ(counts[g], 4);
    UF_free(groups[g]);
  }
  clear_shown();
  EXPECT_EQ(divi_depth_fac(sides.data(), 8, 0, electrodes.data(), groups, counts, &n), 0);
  EXPECT_EQ(messages().size(), 1u);
  // A wall meets the base's flat face along its level top edge: one flat
  // range from the edge up by x; its neighbour walls meet it outside (270).
  steep_range* ranges = nullptr;
  ASSERT_EQ(get_face_zle_qj_top_bottom_dept(sides[0], 0.6, 201, electrodes.data(), &ranges), 1);
  ASSERT_NE(ranges, nullptr);
  EXPECT_EQ(ranges->next, nullptr);
  EXPECT_EQ(ranges->face, NULL_TAG);
  EXPECT_NEAR(ranges->top[2], ranges->bottom[2] - 0.6, 1e-9);   // up along the frame's Z (-Z)
  free_steep_ranges(&ranges);
  // The ZLE_QJ row: one operation per range of the groups.
  rows = {make_row("ZLE_QJ", "D6", 3, 0, 0, 0.1)};
  rows[0].area_face_count = 8;
  rows[0].area_face_p = sides.data();
  s.generate_path = 0;
  ASSERT_EQ(apply(), 1) << listing();
  EXPECT_EQ(rows[0].oper_count, 2);
}

}  // namespace

namespace {

int line_count() {
  int n = 0;
  for (tag_t l = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, NULL_TAG); l != NULL_TAG;
       l = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, l))
    ++n;
  return n;
}

TEST_F(Apply, ElectrodeNameTextAndTopLineRows) {
  make_electrodes({0, 40});
  set_up_cam();
  s.generate_path = 0;
  rows = {make_row("FIX_TEXT", "D6", 3, 0, 0, 0.1), make_row("PLAN_LINE_TOP", "D6", 3, 0, 0, 0.1)};
  clear_shown();
  EXPECT_EQ(apply(), 1) << listing() << kx::session().transcript.text_of("message");
  // One text operation per electrode standing along the frame's axis, each
  // with its name note as text.
  ASSERT_EQ(rows[0].oper_count, 2) << listing();
  for (int i = 0; i < rows[0].oper_count; ++i) {
    int n = 0;
    tag_t *notes = nullptr;
    ASSERT_EQ(UF_CAMTEXT_ask_items(rows[0].oper_p[i], &n, &notes), 0);
    EXPECT_EQ(n, 1);
    UF_free(notes);
  }
  // The tops wider than the tool less 3: three sides of each as one
  // boundary, cut zig-zag; a second build reuses the lines it drew.
  ASSERT_EQ(rows[1].oper_count, 2) << listing();
  int method = -1, n = 0;
  tag_t *boundaries = nullptr;
  UF_PARAM_ask_int_value(rows[1].oper_p[0], UF_PARAM_CUT_METHOD, &method);
  EXPECT_EQ(method, UF_PARAM_cut_method_zig_zag);
  ASSERT_EQ(UF_CAMBND_ask_boundaries(rows[1].oper_p[0], UF_CAM_part, &n, &boundaries), 0);
  EXPECT_GE(n, 1);
  UF_free(boundaries);
  const int lines = line_count();
  EXPECT_GT(lines, 0);
  top_cut_lines again;
  ASSERT_EQ(create_solid_top_cut_lin(&electrodes[0], 0, 6, 0, &again), 1);
  EXPECT_EQ(line_count(), lines);
  EXPECT_GE(again.triple_count, 1);
  free_top_cut_line_data(&again);
  // A tool wider than the top (limit its diameter less 3).
  top_cut_lines wide;
  ASSERT_EQ(create_solid_top_cut_lin(&electrodes[0], 0, 200, 0, &wide), 1);
  EXPECT_GE(wide.single_count, 1) << "a top narrower than the limit gets a centre line";
  EXPECT_EQ(wide.triple_count, 0);
  free_top_cut_line_data(&wide);
}

// The texts an operation engraves, as its notes read.
std::multiset<std::string> engraved(tag_t oper) {
  std::multiset<std::string> out;
  int n = 0;
  tag_t* notes = nullptr;
  if (UF_CAMTEXT_ask_items(oper, &n, &notes) != 0) return out;
  for (int i = 0; i < n; ++i) {
    int data[10] = {0};
    char text[UF_DRF_MAX_TEXT_BUFSIZE] = "";
    if (UF_DRF_ask_ann_data(notes[i], data, nullptr, nullptr, nullptr) == 0 && uc5574(1, data, text) == 0)
      out.insert(text);
  }
  UF_free(notes);
  return out;
}

// The name texts of a rough and finish programme: the roughing's engrave
// the rough names, their copies in the finish group the finish names, each
// electrode once in each group.
TEST_F(Apply, TheFinishCopiesOfNameTextsEngraveTheFinishNames) {
  make_electrodes({0, 40});
  set_up_cam();
  s.generate_path = 0;
  rows = {make_row("FIX_TEXT", "D6", 3, 0, 0, 0.1)};
  ASSERT_EQ(apply(), 1) << listing();
  ASSERT_EQ(rows[0].oper_count, 2) << listing();
  ASSERT_EQ(group(), 1) << listing();
  tag_t rough = child(program_root, "P-R"), finish = child(program_root, "P-F");
  ASSERT_NE(rough, NULL_TAG);
  ASSERT_NE(finish, NULL_TAG);
  auto texts_below = [&](tag_t g) {
    std::vector<tag_t> opers;
    plantest::operations_below(g, &opers);
    std::multiset<std::string> all;
    for (tag_t o : opers) {
      std::multiset<std::string> t = engraved(o);
      EXPECT_EQ(t.size(), 1u) << name_of(o);
      all.insert(t.begin(), t.end());
    }
    return all;
  };
  EXPECT_EQ(texts_below(rough), (std::multiset<std::string>{"E1-R", "E2-R"}));
  EXPECT_EQ(texts_below(finish), (std::multiset<std::string>{"E1-F", "E2-F"}));
}

// The build without generation makes no path, each shift waits for its
// operation's path; the generation afterwards moves each path by its shift
// once (a plain generation of the same operation lies that much apart).
TEST_F(Apply, WithoutGenerationTheShiftsWaitForThePaths) {
  make_electrodes({0});
  set_up_cam();
  s.generate_path = 0;
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5)};
  ASSERT_EQ(apply(), 1) << listing();
  ASSERT_EQ(group(), 1) << listing();
  std::vector<tag_t> all;
  plantest::operations_below(program_root, &all);
  ASSERT_EQ(all.size(), 2u);   // the rough CAV_BOT and its finish copy
  std::set<double> shifts;
  for (tag_t o : all) {
    int motions = 0;
    EXPECT_TRUE(KX_PATH_ask_motion_count(o, &motions) != 0 || motions == 0) << name_of(o);   // no path
    double shift = 0;
    ASSERT_TRUE(read_obj_real_att(o, "KX_AUTO_OPER_TRAN_Z", &shift)) << name_of(o);
    shifts.insert(shift);
    std::string failed;
    EXPECT_EQ(generate_group_opers(o, &failed), 0) << failed;
    KX_PATH_figures_t moved, plain;
    ASSERT_EQ(KX_PATH_ask_figures(o, &moved), 0);
    ASSERT_GT(moved.count[KX_PATH_cut], 0) << name_of(o);
    ASSERT_EQ(UF_PARAM_generate(o, nullptr), 0);
    ASSERT_EQ(KX_PATH_ask_figures(o, &plain), 0);
    // Along the tool axis (down the -Z of this frame): moved once, neither lost nor doubled.
    EXPECT_NEAR(plain.lowest_z - moved.lowest_z, shift, 1e-9) << name_of(o);
  }
  EXPECT_EQ(shifts, (std::set<double>{-0.2, -0.05}));
}

// With generation each operation is generated once and its path moved once
// by its shift: a row operation's move waits for the generation at the end
// of the Apply (its start points and clearance, set after the move, would
// send a path made for the move back), a class copy's for the grouping's.
TEST_F(Apply, EachPathIsGeneratedOnceAndMovedOnceByItsShift) {
  make_electrodes({0});
  set_up_cam();
  rough_and_tip_rows();
  ASSERT_EQ(kx_fail_call("UF_PARAM_generate", 0, 0), 0);   // counts the generations only
  ASSERT_EQ(apply(), 1) << listing();
  ASSERT_EQ(rows[0].oper_count, 1);
  ASSERT_EQ(rows[1].oper_count, 1);
  EXPECT_EQ(kx_fault_calls_seen("UF_PARAM_generate"), 2);
  ASSERT_EQ(group(), 1) << listing();
  std::vector<tag_t> all;
  plantest::operations_below(program_root, &all);
  ASSERT_EQ(all.size(), 4u);   // both rows' operations and their finish copies
  EXPECT_EQ(kx_fault_calls_seen("UF_PARAM_generate"), 4);
  kx_clear_faults();
  int shifted = 0;
  for (tag_t o : all) {
    double shift = 0;
    if (!read_obj_real_att(o, "KX_AUTO_OPER_TRAN_Z", &shift)) continue;
    ++shifted;
    KX_PATH_figures_t moved, plain;
    ASSERT_EQ(KX_PATH_ask_figures(o, &moved), 0) << name_of(o);
    ASSERT_EQ(UF_PARAM_generate(o, nullptr), 0);
    ASSERT_EQ(KX_PATH_ask_figures(o, &plain), 0);
    EXPECT_NEAR(plain.lowest_z - moved.lowest_z, shift, 1e-9) << name_of(o);
  }
  EXPECT_EQ(shifted, 2);   // the rough CAV_BOT and its finish copy
}

}  // namespace

namespace {

// The top cut mills the blank down to the electrodes' top plus its floor
// stock. Over a blank standing higher than that it cuts a layer there; over
// a thinner one its range closes at the blank's top and it cuts nothing
// (the host refuses a bottom above the range's top; the range left whole
// would rough the electrode to its floor a second time).
struct TopCutCase {
  double blank_top;   // blank above the head tips
  bool cuts;
};
struct TopCut : Apply, ::testing::WithParamInterface<TopCutCase> {};

TEST_P(TopCut, StopsAtTheElectrodesTopPlusItsFloorStock) {
  const TopCutCase c = GetParam();
  s.z_add_blank = c.blank_top;
  make_electrodes({0});
  set_up_cam();
  rows = {make_row("CAV_BOT", "D10", 1, 0.2, 0.2, 0.5), make_row("CAV_TOP", "D10", 1, 0.2, 0.2, 0.5)};
  clear_shown();
  ASSERT_EQ(apply(), 1) << listing();
  ASSERT_EQ(rows[1].oper_count, 1);
  tag_t top = rows[1].oper_p[0];
  UF_CUT_LEVELS_p_t levels = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(top, &levels), 0);
  ASSERT_EQ(levels->num_levels, 1);
  // Heights from the frame's origin at the head tips.
  double wanted = std::min(real(top, UF_PARAM_STOCK_FLOOR) + 0.001, c.blank_top);
  EXPECT_NEAR(levels->cut_levels[0].z_level, wanted, 1e-9);
  EXPECT_NEAR(levels->top_z, c.blank_top, 1e-9);
  UF_CUT_LEVELS_free(levels);
  KX_PATH_figures_t f{};
  ASSERT_EQ(KX_PATH_ask_figures(top, &f), 0);
  EXPECT_EQ(f.count[KX_PATH_cut] > 0, c.cuts);
  if (c.cuts) {
    // The deepest cut at the bottom level, moved by the shift the operation
    // carries (the frame's Z runs down from the tips at absolute z 0).
    double shift = 0;
    read_obj_real_att(top, "KX_AUTO_OPER_TRAN_Z", &shift);
    EXPECT_NEAR(-f.highest_z, wanted + shift, 1e-6);
  }
  ASSERT_EQ(group(), 1) << listing();
}

INSTANTIATE_TEST_SUITE_P(BlankTops, TopCut, ::testing::Values(TopCutCase{0.25, false}, TopCutCase{2.0, true}));

}  // namespace

namespace {

// One angle-to-side mapping for the build and the angle's re-set: 0 to 45
// and above 315 the back, then left, front, right.
TEST(FixAngle, SideSetOfAnAngle) {
  struct Case { int angle, set; };
  const Case cases[] = {{0, 6},   {45, 6},  {46, 4},   {134, 4}, {135, 1}, {225, 1},
                        {226, 5}, {315, 5}, {316, 6},  {360, 6}, {361, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(start_set_of_angle(c.angle), c.set) << c.angle;
}

// A new fixed angle on a built fixed-contour row: its start points become
// the angle's side set and its cut angle the angle; flow rows, rows with
// picked start points and negative angles are left as they were.
TEST_F(Apply, ANewFixedAngleResetsStartPointsAndCutAngle) {
  make_electrodes({0});
  set_up_cam();
  s.generate_path = 0;
  rows = {make_row("FIX_0_90", "D6", 3, 0, 0, 0.15)};
  std::vector<tag_t> sides = side_faces();
  rows[0].area_face_count = static_cast<int>(sides.size());
  rows[0].area_face_p = sides.data();
  ASSERT_EQ(apply(), 1) << listing();
  rows[0].area_face_count = 0;
  rows[0].area_face_p = nullptr;
  ASSERT_EQ(rows[0].oper_count, 1);
  tag_t op = rows[0].oper_p[0];
  const start_point_set* set = planner_start_points();
  ASSERT_NE(set, nullptr);
  struct Case { int angle, set; };
  const Case cases[] = {{100, 4}, {200, 1}, {10, 6}};
  for (const Case& c : cases) {
    ASSERT_EQ(reset_fix_angle_oper(op, &rows[0], c.angle), 1);
    int count = 0;
    UF_CAMGEOM_custom_point_t* points = nullptr;
    ASSERT_EQ(UF_CAMGEOM_ask_custom_points(op, UF_CAMGEOM_cut_region_start_type, &count, &points), 0);
    EXPECT_EQ(count, set->counts[c.set]) << c.angle;   // replaced, not added to
    UF_free(points);
    EXPECT_NEAR(real(op, UF_PARAM_CUT_ANGLE), c.angle, 1e-9);
    int method = 0;
    UF_PARAM_ask_int_value(op, UF_PARAM_CUT_ANGLE_METHOD, &method);
    EXPECT_EQ(method, UF_PARAM_cut_angle_method_user_defined);
  }
  operation_row other = rows[0];
  EXPECT_EQ(reset_fix_angle_oper(op, &other, -5), 0);
  other.oper.start_pt = 9;
  EXPECT_EQ(reset_fix_angle_oper(op, &other, 90), 0);
  other = rows[0];
  std::strcpy(other.oper.oper_name, "FIX_FLOW");
  EXPECT_EQ(reset_fix_angle_oper(op, &other, 90), 0);
  EXPECT_NEAR(real(op, UF_PARAM_CUT_ANGLE), 10, 1e-9);
}

}  // namespace
