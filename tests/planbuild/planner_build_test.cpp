// The planner's programme build: the CAM set-up, start points and check
// blocks, stocks by electrode class, and apply plus grouping over real
// electrode solids with generated paths.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "geom_fixtures.hpp"
#include "kx_path.h"
#include "machprice.h"
#include "my_func.h"
#include "planbuild_fixture.hpp"
#include "planner_build.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

using plantest::tool_rec;

dlg_defa default_settings() {
  dlg_defa s;
  std::memset(&s, 0, sizeof s);
  s.have_r = 1;
  s.have_f = 1;
  s.r_stock = -0.2;
  s.f_stock = -0.05;
  s.clear_plane = 10;
  s.x_add_blank = 2.5;
  s.y_add_blank = 2.5;
  s.z_add_blank = 0.25;
  std::strcpy(s.prog_name, "P");
  std::strcpy(s.prog_suffix, "01");
  std::strcpy(s.group_name, "P");
  std::strcpy(s.group_suffix, "R");
  return s;
}

operation_row make_row(const char* kind, const char* tool, int rmf, double part, double floor) {
  operation_row r;
  std::memset(&r, 0, sizeof r);
  r.oper.state = 1;
  r.oper.rmf = rmf;
  r.oper.feed = 1800;
  r.oper.speed = 6000;
  r.oper.step_or_depth = 0.3;
  std::strcpy(r.oper.oper_name, kind);
  std::strcpy(r.oper.oper_des, kind);
  std::strcpy(r.oper.tool_name, tool);
  std::strcpy(r.oper.ref_tool_name, "N");
  std::strcpy(r.oper.serial_text, "1");
  r.dlg_part_stock = part;
  r.dlg_floor_stock = floor;
  return r;
}

// ---- stocks by electrode class

struct Stocks : ::testing::Test {
  tool_libref_rec d10 = tool_rec("D10", 10, 0.5, 1), d6 = tool_rec("D6", 6, 0.1, 2), r02 = tool_rec("D4R0.2", 4, 0.2, 3);
  void SetUp() override {
    kxtest::fresh_session();
    d10.next = &d6;
    d6.next = &r02;
    set_planner_tool_list(&d10);
  }
  void TearDown() override { set_planner_tool_list(nullptr); }
};

TEST_F(Stocks, BaseClassFollowsTheClassesMade) {
  struct Case { int r, m, f, radio, base; };
  const Case cases[] = {{1, 0, 1, 1, 2}, {1, 0, 1, 0, 0}, {0, 1, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 1, 1, 0, 2}, {1, 1, 0, 1, 0}};
  for (const Case& c : cases) {
    dlg_defa s = default_settings();
    s.have_r = c.r, s.have_m = c.m, s.have_f = c.f, s.calc_r_or_f = c.radio;
    EXPECT_EQ(ask_stock_base_class(&s), c.base) << c.r << c.m << c.f << c.radio;
  }
}

TEST_F(Stocks, CavityRuleTable) {
  struct Case {
    const char* what;
    const char* kind;
    const char* tool;
    int fool, tried, floor_flag, elec_class;
    double part, floor, gap_r, gap_m;
    double dia, corner, p, f, z;
  };
  const Case cases[] = {
      {"fool tool, floor flag 1", "CAV_BOT", "D10", 0, 0, 1, 0, -0.1, -0.1, -0.1, 0, 9.8, 0.4, 0, 0, -0.1},
      {"fool tool, floor flag 0", "FIX_0_90", "D10", 0, 0, 0, 0, -0.1, -0.1, -0.1, 0, 9.8, 0.4, 0, 0, -0.1},
      {"tried, radius takes it", "CAV_BOT", "D10", 0, 1, 1, 0, -0.2, -0.2, 0, 0, 10, 0.5, -0.2, -0.2, 0},
      {"tried, radius too small", "CAV_BOT", "D6", 0, 1, 1, 0, -0.2, -0.3, 0, 0, 5.6, 0, 0, 0, -0.3},
      {"no fool tool, floor below radius", "CAV_BOT", "D4R0.2", 2, 0, 1, 0, -0.1, -0.5, 0, 0, 4, 0.2, -0.1, -0.2, -0.3},
      {"key numbers add", "CAV_BOT-S0.1-Z0.05", "D10", 2, 0, 1, 0, 0, 0, 0, 0, 10, 0.5, 0.1, 0.05, 0},
      {"middle from rough", "CAV_BOT", "D10", 2, 0, 1, 1, 0, 0, -0.3, -0.15, 10, 0.5, 0.15, 0.15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dlg_defa s = default_settings();
    s.have_f = 0;
    s.have_m = c.elec_class == 1;
    s.r_stock = c.gap_r;
    s.m_stock = c.gap_m;
    s.tried_not_use_fool_tool = c.tried;
    operation_row row = make_row(c.kind, c.tool, 1, c.part, c.floor);
    row.oper.fool_tool = c.fool;
    stock_data d;
    ASSERT_EQ(calc_cav_stock_data(&row, &s, c.elec_class, c.floor_flag, &d), 1);
    EXPECT_NEAR(d.fool_tool_dia, c.dia, 1e-9);
    EXPECT_NEAR(d.fool_tool_r, c.corner, 1e-9);
    EXPECT_NEAR(d.part_stock, c.p, 1e-9);
    EXPECT_NEAR(d.floor_stock, c.f, 1e-9);
    EXPECT_NEAR(d.tran_z, c.z, 1e-9);
  }
}

TEST_F(Stocks, EdmSideRowsFaceRuleAndRefusals) {
  dlg_defa s = default_settings();
  stock_data d;
  // CAV_E_TO_BOT with the EDM-side switch off keeps the row's own stocks in every class.
  operation_row row = make_row("CAV_E_TO_BOT-S0.3", "D10", 1, 0.05, 0.02);
  row.oper.fool_tool = 2;
  ASSERT_EQ(calc_cav_stock_data(&row, &s, 2, 1, &d), 1);
  EXPECT_NEAR(d.part_stock, 0.05, 1e-12);
  // PLAN_E_MC: floor 0.2 for roughing classes, the "-Z" number otherwise.
  operation_row plan = make_row("PLAN_E_MC-Z0.07", "D10", 1, 0.1, 0.1);
  ASSERT_EQ(calc_face_stock_data(&plan, &s, 0, 0, &d), 1);
  EXPECT_NEAR(d.floor_stock, 0.2, 1e-12);
  plan.oper.rmf = 3;
  ASSERT_EQ(calc_face_stock_data(&plan, &s, 0, 0, &d), 1);
  EXPECT_NEAR(d.floor_stock, 0.07, 1e-12);
  // The face rule on release 6 turns a negative floor into the shift.
  operation_row face = make_row("FACE_EDM", "D10", 3, 0, -0.05);
  face.oper.fool_tool = 2;
  ASSERT_EQ(calc_face_stock_data(&face, &s, 0, 1, &d), 1);
  EXPECT_NEAR(d.floor_stock, -0.05, 1e-12);
  EXPECT_EQ(d.tran_z, 0);
  kx::session().config.release = "NX V6.0";
  ASSERT_EQ(calc_face_stock_data(&face, &s, 0, 1, &d), 1);
  EXPECT_EQ(d.floor_stock, 0);
  EXPECT_NEAR(d.tran_z, -0.05, 1e-12);
  // A tool not in the library and a class outside 0..2 are refused.
  operation_row missing = make_row("CAV_BOT", "NOPE", 1, 0, 0);
  EXPECT_EQ(calc_cav_stock_data(&missing, &s, 0, 1, &d), 0);
  EXPECT_EQ(calc_cav_stock_data(&row, &s, 3, 1, &d), 0);
}

// ---- the CAM set-up

struct Setup : plantest::CamScene {
  elec_cam_data a{}, b{};
  void box(elec_cam_data* e, double x0, double y0, double z0, double x1, double y1, double z1, int dir) {
    std::memset(e, 0, sizeof *e);
    e->elec_data.elec_dir = dir;
    double mn[3] = {x0, y0, z0}, mx[3] = {x1, y1, z1};
    std::memcpy(e->elec_data.elec_box_min, mn, sizeof mn);
    std::memcpy(e->elec_data.elec_box_max, mx, sizeof mx);
  }
  void frame_of(tag_t mcs, double m[9], double origin[3]) {
    tag_t csys = NULL_TAG, matrix = NULL_TAG;
    UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys);
    UF_CSYS_ask_csys_info(csys, &matrix, origin);
    UF_CSYS_ask_matrix_values(matrix, m);
  }
};

TEST_F(Setup, FramesFromTheElectrodesDirectionAndBox) {
  struct Case { int dir; double z[3], x[3], origin[3]; double plane_point[3], plane_normal[3]; };
  // Box 10 x 20 x 30 from (0, 0, 0); Z move 2, clearance 10.
  const Case cases[] = {
      {1, {0, 0, -1}, {0, 1, 0}, {5, 10, -2}, {0, 0, -10}, {0, 0, -1}},
      {-1, {0, 0, 1}, {0, 1, 0}, {5, 10, 32}, {0, 0, 40}, {0, 0, 1}},
      {2, {0, 1, 0}, {0, 0, -1}, {5, 22, 15}, {0, 30, 0}, {0, 1, 0}},
      {3, {-1, 0, 0}, {0, 0, 1}, {-2, 10, 15}, {-10, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    kxtest::fresh_session();
    SetUp();
    box(&a, 0, 0, 0, 10, 20, 30, c.dir);
    dlg_defa s = default_settings();
    s.mcs_z_move = 2;
    tag_t mcs = NULL_TAG;
    ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &mcs), 1);
    EXPECT_EQ(name_of(mcs), "MCS_KX_0");
    double m[9], o[3];
    frame_of(mcs, m, o);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m[6 + i], c.z[i], 1e-12);
      EXPECT_NEAR(m[i], c.x[i], 1e-12);
      EXPECT_NEAR(o[i], c.origin[i], 1e-12);
    }
    double point[3], normal[3];
    ASSERT_EQ(UF_CAM_ask_clear_plane_data(mcs, point, normal), 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(point[i], c.plane_point[i], 1e-12);
      EXPECT_NEAR(normal[i], c.plane_normal[i], 1e-12);
    }
  }
}

// Electrodes read in their own frame (turned 30 degrees about X) get the
// frame an upright electrode of the same box gets, turned with them: the
// first case above, its axes, origin and clearance plane carried by the turn.
TEST_F(Setup, ElectrodesInTheirOwnFrameGetTheUprightFrameTurned) {
  const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
  const double own[9] = {1, 0, 0, 0, c, sn, 0, -sn, c};
  auto turned = [&](const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = v[0] * own[i] + v[1] * own[3 + i] + v[2] * own[6 + i];
  };
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  a.elec_data.own_frame = 1;
  std::memcpy(a.elec_data.frame_axes, own, sizeof own);
  dlg_defa s = default_settings();
  s.mcs_z_move = 2;
  tag_t mcs = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &mcs), 1);
  double m[9], o[3], point[3], normal[3];
  frame_of(mcs, m, o);
  ASSERT_EQ(UF_CAM_ask_clear_plane_data(mcs, point, normal), 0);
  const double up_z[3] = {0, 0, -1}, up_x[3] = {0, 1, 0}, up_o[3] = {5, 10, -2}, up_p[3] = {0, 0, -10};
  double z[3], x[3], org[3], p[3];
  turned(up_z, z), turned(up_x, x), turned(up_o, org), turned(up_p, p);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(m[6 + i], z[i], 1e-12);
    EXPECT_NEAR(m[i], x[i], 1e-12);
    EXPECT_NEAR(o[i], org[i], 1e-12);
    EXPECT_NEAR(normal[i], z[i], 1e-12);
  }
  // The plane lies 10 beyond the electrode's far end along the frame's Z.
  EXPECT_NEAR((p[0] - point[0]) * z[0] + (p[1] - point[1]) * z[1] + (p[2] - point[2]) * z[2], 0, 1e-9);
  // One electrode along the absolute axes beside it: they face two ways.
  box(&b, 20, 0, 0, 30, 20, 30, 1);
  a.next = &b;
  size_t before = members(geom_root).size();
  tag_t refused = NULL_TAG;
  EXPECT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &refused), 0);
  b.next = &a, a.next = nullptr;   // in either order
  EXPECT_EQ(create_mcs_add_clear_plan(&s, nullptr, &b, &refused), 0);
  EXPECT_EQ(members(geom_root).size(), before);
}

TEST_F(Setup, ExistingFramesNumberingAndRefusedDirections) {
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  a.elec_data.elec_tag = kxfix::block(0, 0, 0, 10, 20, 30);
  dlg_defa s = default_settings();
  tag_t first = NULL_TAG, again = NULL_TAG, absolute = NULL_TAG, wp = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &first), 1);
  ASSERT_EQ(create_workpiec(&s, &a, first, &wp), 1);
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &again), 1);
  EXPECT_EQ(again, first);
  s.mcs_csys = 1;
  s.mcs_z0_site = 1;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &absolute), 1);
  EXPECT_EQ(name_of(absolute), "MCS_KX_1");
  s.mcs_csys = 3;
  tag_t named = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, "MCS_KX_1", &a, &named), 1);
  EXPECT_EQ(named, absolute);
  EXPECT_EQ(create_mcs_add_clear_plan(&s, "NO_SUCH", &a, &named), 0);
  // Electrodes facing two ways, or a direction that is no axis: refused
  // before any CAM object is made.
  s.mcs_csys = 0;
  kxtest::fresh_session();
  SetUp();
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  box(&b, 20, 0, 0, 30, 20, 30, -1);
  a.next = &b;
  size_t before = members(geom_root).size();
  clear_shown();
  tag_t refused = NULL_TAG;
  EXPECT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &refused), 0);
  EXPECT_EQ(messages().size(), 1u);
  b.elec_data.elec_dir = 7;
  EXPECT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &refused), 0);
  EXPECT_EQ(members(geom_root).size(), before);
  EXPECT_EQ(refused, NULL_TAG);
}

// The solids of a workpiece group's part geometry.
std::vector<tag_t> part_solids(tag_t wp) {
  std::vector<tag_t> out;
  int n = 0;
  tag_t* items = nullptr;
  if (UF_CAMGEOM_ask_items(wp, UF_CAM_part, &n, &items) != 0) return out;
  for (int i = 0; i < n; ++i) {
    int m = 0;
    tag_t* solids = nullptr;
    UF_CAMGEOM_ask_collector_items(items[i], &m, &solids);
    out.insert(out.end(), solids, solids + m);
    UF_free(solids);
  }
  UF_free(items);
  return out;
}

// A later run on other electrodes gets a frame and workpiece of its own, so
// the earlier programme keeps machining what it was made for; a run on the
// electrodes of an earlier set-up takes that set-up over.
TEST_F(Setup, ALaterRunTakesOverOnlyASetUpOfExactlyItsElectrodes) {
  tag_t e1 = kxfix::block(0, 0, 0, 10, 20, 30), e2 = kxfix::block(40, 0, 0, 10, 20, 30);
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  box(&b, 40, 0, 0, 50, 20, 30, 1);
  a.elec_data.elec_tag = e1;
  b.elec_data.elec_tag = e2;
  dlg_defa s = default_settings();
  struct Run { elec_cam_data* picked; tag_t mcs, wp; } runs[4] = {{&a, 0, 0}, {&b, 0, 0}, {&b, 0, 0}, {&a, 0, 0}};
  for (Run& r : runs) {
    a.next = b.next = nullptr;
    ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, r.picked, &r.mcs), 1);
    ASSERT_EQ(create_workpiec(&s, r.picked, r.mcs, &r.wp), 1);
  }
  EXPECT_EQ(name_of(runs[0].mcs), "MCS_KX_0");
  EXPECT_EQ(name_of(runs[1].mcs), "MCS_KX_1");
  EXPECT_NE(runs[1].wp, runs[0].wp);
  EXPECT_EQ(name_of(runs[1].wp), "WORKPIECE_KX_1");
  EXPECT_EQ(part_solids(runs[0].wp), std::vector<tag_t>{e1});
  EXPECT_EQ(part_solids(runs[1].wp), std::vector<tag_t>{e2});
  // The frame of E2's run is E2's own: its origin over E2's centre.
  double m[9], o[3];
  frame_of(runs[1].mcs, m, o);
  EXPECT_NEAR(o[0], 45, 1e-9);
  EXPECT_EQ(runs[2].mcs, runs[1].mcs);   // E2 again: its own set-up
  EXPECT_EQ(runs[2].wp, runs[1].wp);
  EXPECT_EQ(runs[3].mcs, runs[0].mcs);   // E1 again: MCS_KX_0
  EXPECT_EQ(runs[3].wp, runs[0].wp);
  // Both together hold neither set-up exactly: a third one.
  a.next = &b;
  tag_t both = NULL_TAG, both_wp = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &both), 1);
  ASSERT_EQ(create_workpiec(&s, &a, both, &both_wp), 1);
  EXPECT_EQ(name_of(both), "MCS_KX_2");
  EXPECT_EQ(part_solids(both_wp), (std::vector<tag_t>{e1, e2}));
  // A named frame keeps its group but gets a workpiece of the picked ones.
  s.mcs_csys = 3;
  a.next = nullptr;
  tag_t named = NULL_TAG, named_wp = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, "MCS_KX_1", &a, &named), 1);
  EXPECT_EQ(named, runs[1].mcs);
  ASSERT_EQ(create_workpiec(&s, &a, named, &named_wp), 1);
  EXPECT_NE(named_wp, runs[1].wp);
  EXPECT_EQ(part_solids(named_wp), std::vector<tag_t>{e1});
  EXPECT_EQ(part_solids(runs[1].wp), std::vector<tag_t>{e2});
}

// Another command's set-up on the part: a frame group MCS_KX_0 with the
// axes and origin given (clearance plane 10 beyond z 0 or 30 along its Z)
// and a workpiece of exactly the solid with the blank given.
struct ForeignSetUp {
  tag_t mcs = NULL_TAG, wp = NULL_TAG;
};
ForeignSetUp foreign_set_up(Setup& t, const double axes[9], const double origin[3], tag_t solid,
                            const double blank[6]) {
  ForeignSetUp f;
  f.mcs = t.group(UF_NCGEOM_create, "MCS", t.geom_root);
  UF_OBJ_set_name(f.mcs, "MCS_KX_0");
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  UF_CSYS_create_matrix(axes, &matrix);
  UF_CSYS_create_temp_csys(origin, matrix, &csys);
  UF_PARAM_set_tag_value(f.mcs, UF_PARAM_MCS, csys);
  double up = axes[8] > 0 ? 1 : -1;
  double point[3] = {0, 0, up > 0 ? 40.0 : -10.0}, normal[3] = {0, 0, up};
  UF_CAM_set_clear_plane_data(f.mcs, point, normal);
  f.wp = t.group(UF_NCGEOM_create, "WORKPIECE_KX", f.mcs);
  UF_CAMGEOM_append_items(f.wp, UF_CAM_part, 1, &solid, nullptr);
  UF_CAM_set_auto_blank(f.wp, UF_CAM_auto_block_type, const_cast<double*>(blank));
  return f;
}

// The planner takes over a frame of the part only when it is the very frame
// and workpiece it would make: a lettering's frame (Z up out of the top) or
// template programming's workpiece of the same electrode (its own blank)
// get a set-up of the planner's own beside them, left as they were.
TEST_F(Setup, AnotherCommandsFrameOrWorkpieceIsNotTakenOver) {
  tag_t e1 = kxfix::block(0, 0, 0, 10, 20, 30);
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  a.elec_data.elec_tag = e1;
  dlg_defa s = default_settings();
  const double blank[6] = {2.5, 2.5, 2.5, 2.5, 0.25, 0}, other_blank[6] = {1, 1, 1, 1, 0.5, 0};
  const double up[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, up_origin[3] = {5, 10, 30};
  // The planner's own frame for this electrode: Z down, origin on z 0.
  const double down[9] = {0, 1, 0, 1, 0, 0, 0, 0, -1}, down_origin[3] = {5, 10, 0};
  struct Case {
    const char* what;
    const double *axes, *origin, *blank;
    bool taken;
  } cases[] = {
      {"the lettering's frame", up, up_origin, blank, false},
      {"the planner's frame with another blank", down, down_origin, other_blank, false},
      {"the planner's frame and blank", down, down_origin, blank, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    SetUp();
    e1 = kxfix::block(0, 0, 0, 10, 20, 30);
    a.elec_data.elec_tag = e1;
    ForeignSetUp f = foreign_set_up(*this, c.axes, c.origin, e1, c.blank);
    tag_t mcs = NULL_TAG, wp = NULL_TAG;
    ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &mcs), 1);
    ASSERT_EQ(create_workpiec(&s, &a, mcs, &wp), 1);
    EXPECT_EQ(mcs == f.mcs, c.taken);
    EXPECT_EQ(wp == f.wp, c.taken);
    double m[9], o[3];
    frame_of(mcs, m, o);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], down[i], 1e-12) << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(o[i], down_origin[i], 1e-12) << i;
    if (!c.taken) {
      EXPECT_EQ(name_of(mcs), "MCS_KX_1");
      EXPECT_EQ(part_solids(wp), std::vector<tag_t>{e1});
      // the other command's set-up keeps its frame
      frame_of(f.mcs, m, o);
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], c.axes[i], 1e-12) << i;
    }
  }
}

TEST_F(Setup, WorkpieceWithTheElectrodesAndItsBlankOnce) {
  tag_t e1 = kxfix::block(0, 0, 0, 10, 10, 10), e2 = kxfix::block(20, 0, 0, 10, 10, 10);
  box(&a, 0, 0, 0, 10, 10, 10, 1);
  box(&b, 20, 0, 0, 30, 10, 10, 1);
  a.elec_data.elec_tag = e1;
  b.elec_data.elec_tag = e2;
  a.next = &b;
  dlg_defa s = default_settings();
  tag_t mcs = NULL_TAG, wp = NULL_TAG, again = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &mcs), 1);
  ASSERT_EQ(create_workpiec(&s, &a, mcs, &wp), 1);
  EXPECT_NE(name_of(wp).find("WORKPIECE_KX"), std::string::npos);
  int n = 0;
  tag_t* items = nullptr;
  ASSERT_EQ(UF_CAMGEOM_ask_items(wp, UF_CAM_part, &n, &items), 0);
  ASSERT_EQ(n, 1);
  int m = 0;
  tag_t* solids = nullptr;
  UF_CAMGEOM_ask_collector_items(items[0], &m, &solids);
  EXPECT_EQ(std::vector<tag_t>(solids, solids + m), (std::vector<tag_t>{e1, e2}));
  UF_free(solids);
  UF_free(items);
  int type = 0;
  double offsets[6];
  ASSERT_EQ(UF_CAM_ask_auto_blank(wp, &type, offsets), 0);
  EXPECT_EQ(type, UF_CAM_auto_block_type);
  EXPECT_EQ(std::vector<double>(offsets, offsets + 6), (std::vector<double>{2.5, 2.5, 2.5, 2.5, 0.25, 0}));
  ASSERT_EQ(create_workpiec(&s, &a, mcs, &again), 1);
  EXPECT_EQ(again, wp);
  ASSERT_EQ(UF_CAMGEOM_ask_items(wp, UF_CAM_part, &n, &items), 0);
  EXPECT_EQ(n, 1);
  UF_free(items);
  EXPECT_EQ(create_workpiec(&s, &a, e1, &again), 0);   // not a group
}

TEST_F(Setup, ProgrammeGroupsAreCutNumberedAndPlaced) {
  tag_t g = NULL_TAG;
  const std::string long_name(35, 'N');
  ASSERT_EQ(create_nc_prog_grou(long_name.c_str(), &g, program_root), 1);
  EXPECT_EQ(name_of(g), std::string(30, 'N'));
  // 31 bytes of which the last is half a character: cut before it.
  std::string wide = std::string(29, 'A') + "\xb5\xe7";
  ASSERT_EQ(create_nc_prog_grou(wide.c_str(), &g, program_root), 1);
  EXPECT_EQ(name_of(g), std::string(29, 'A'));
  double at[3] = {0, 0, 0};
  tag_t curve = create_hidden_point(at);
  UF_OBJ_set_name(curve, "A");
  std::vector<std::string> got;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(create_nc_prog_grou("A", &g, program_root), 1);
    got.push_back(name_of(g));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"A", "A_1", "A_2"}));
  clear_shown();
  EXPECT_EQ(create_nc_prog_grou("", &g, program_root), 0);
  EXPECT_EQ(create_nc_prog_grou("B", &g, NULL_TAG), 0);
  EXPECT_NE(g, NULL_TAG);   // made, unparented
  tag_t tool = this->tool();
  EXPECT_EQ(create_nc_prog_grou("C", &g, tool), 0);   // a tool takes no programme group
  EXPECT_EQ(messages().size(), 3u);
  double dia = 0, corner = 0;
  tool_libref_rec d6 = tool_rec("D6R0.5", 6, 0.5, 1);
  EXPECT_EQ(ask_tool_dia_r_by_name("d6r0.5", &d6, &dia, &corner), 1);
  EXPECT_EQ(dia, 6);
  EXPECT_EQ(ask_tool_dia_r_by_name("D8", &d6, &dia, &corner), 0);
  EXPECT_EQ(dia, 0);
}

// ---- start points and check blocks

TEST_F(Setup, StartPointsStandAroundEachBoxInTheFrame) {
  box(&a, 0, 0, 0, 10, 20, 30, -1);   // frame Z up: code 101 when X stays absolute
  dlg_defa s = default_settings();
  s.mcs_csys = 1;   // absolute axes
  tag_t mcs = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &a, &mcs), 1);
  start_point_set set;
  ASSERT_EQ(create_from_side_start_poin(&a, mcs, &set), 1);
  EXPECT_EQ(planner_start_points(), &set);
  auto at = [&](int s_, int i) {
    double p[3];
    UF_CURVE_ask_point_data(set.points[s_ - 1][i], p);
    return std::vector<double>(p, p + 3);
  };
  EXPECT_EQ(at(1, 0), (std::vector<double>{5, -10, 15}));
  EXPECT_EQ(at(7, 0), (std::vector<double>{10, 30, 15}));
  EXPECT_EQ(at(4, 0), (std::vector<double>{-10, 10, 15}));
  EXPECT_EQ(set.counts[0], 0);   // no base: no outline points
  // Frame code 102 (X' = +Y): set 1 at (x1 + 10, cy), set 5 at (cx, y1 + 10).
  double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, o[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  UF_CSYS_create_matrix(m, &matrix);
  UF_CSYS_create_temp_csys(o, matrix, &csys);
  UF_PARAM_set_tag_value(mcs, UF_PARAM_MCS, csys);
  start_point_set turned;
  ASSERT_EQ(create_from_side_start_poin(&a, mcs, &turned), 1);
  double p[3];
  UF_CURVE_ask_point_data(turned.points[0][0], p);
  EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{20, 10, 15}));
  UF_CURVE_ask_point_data(turned.points[4][0], p);
  EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{5, 30, 15}));
  planner_forget_start_points();
}

// The start points of electrodes read in their own frame stand around their
// boxes in their machining frame as the upright electrode's stand in the
// upright frame, turned with them (30 degrees about X).
TEST_F(Setup, StartPointsOfElectrodesInTheirOwnFrameAreTheUprightOnesTurned) {
  const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
  const double own[9] = {1, 0, 0, 0, c, sn, 0, -sn, c};
  auto points = [&](elec_cam_data* e) {
    dlg_defa s = default_settings();
    tag_t mcs = NULL_TAG;
    EXPECT_EQ(create_mcs_add_clear_plan(&s, nullptr, e, &mcs), 1);
    start_point_set set;
    EXPECT_EQ(create_from_side_start_poin(e, mcs, &set), 1);
    std::vector<std::vector<double>> out;
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(set.counts[k + 1], 1);
      double p[3];
      UF_CURVE_ask_point_data(set.points[k][0], p);
      out.push_back({p[0], p[1], p[2]});
    }
    planner_forget_start_points();
    return out;
  };
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  std::vector<std::vector<double>> upright = points(&a);
  EXPECT_EQ(upright[0], (std::vector<double>{-10, 10, 15}));   // 10 beside the box, at its middle
  kxtest::fresh_session();
  SetUp();
  box(&a, 0, 0, 0, 10, 20, 30, 1);
  a.elec_data.own_frame = 1;
  std::memcpy(a.elec_data.frame_axes, own, sizeof own);
  std::vector<std::vector<double>> tilted = points(&a);
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < 3; ++i) {
      const double* u = upright[k].data();
      EXPECT_NEAR(tilted[k][i], u[0] * own[i] + u[1] * own[3 + i] + u[2] * own[6 + i], 1e-9) << k << " " << i;
    }
}

TEST_F(Setup, HundredAndOneElectrodesGiveStartPointsForAHundred) {
  std::vector<elec_cam_data> list(101);
  for (size_t i = 0; i < list.size(); ++i) {
    box(&list[i], 20.0 * i, 0, 0, 20.0 * i + 10, 10, 10, -1);
    list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
  }
  dlg_defa s = default_settings();
  s.mcs_csys = 1;
  tag_t mcs = NULL_TAG;
  ASSERT_EQ(create_mcs_add_clear_plan(&s, nullptr, &list[0], &mcs), 1);
  static start_point_set set;
  clear_shown();
  ASSERT_EQ(create_from_side_start_poin(&list[0], mcs, &set), 1);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(set.counts[k], 100);
  EXPECT_EQ(messages().size(), 1u);   // the 101st is reported
  planner_forget_start_points();
}

TEST_F(Setup, CheckBlocksAreMadeOnceAndFoundAgain) {
  box(&a, 0, 0, 0, 10, 10, 10, 1);
  box(&b, 20, 0, 0, 30, 10, 10, 1);
  a.next = &b;
  dlg_defa s = default_settings();
  check_block_rec* list = nullptr;
  ASSERT_EQ(create_check_bloc(201, &a, &s, &list), 1);   // Z' = -Z: grown on the -Z side
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  double box6[6];
  UF_MODL_ask_bounding_box(list->check_solid_tag, box6);
  EXPECT_NEAR(box6[0], -2.5, 1e-6);
  EXPECT_NEAR(box6[2], -0.25, 1e-6);
  EXPECT_NEAR(box6[5], 10, 1e-6);
  UF_OBJ_disp_props_t props{};
  UF_OBJ_ask_display_properties(list->check_solid_tag, &props);
  EXPECT_EQ(props.layer, 252);
  EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
  check_block_rec* again = nullptr;
  ASSERT_EQ(create_check_bloc(201, &a, &s, &again), 1);
  EXPECT_EQ(again->check_solid_tag, list->check_solid_tag);
  EXPECT_EQ(again->next->check_solid_tag, list->next->check_solid_tag);
  free_check_block_list(&list);
  free_check_block_list(&again);
}

// The corners of a body's vertices along the axes (rows X, Y, Z).
void vertex_box_along(tag_t body, const double axes[9], double mn[3], double mx[3]) {
  for (int i = 0; i < 3; ++i) mn[i] = 1e9, mx[i] = -1e9;
  for (tag_t edge : kxfix::edges_of(body)) {
    double p[2][3];
    int n = 0;
    ASSERT_EQ(UF_MODL_ask_edge_verts(edge, p[0], p[1], &n), 0);
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < 3; ++i) {
        double v = p[k][0] * axes[3 * i] + p[k][1] * axes[3 * i + 1] + p[k][2] * axes[3 * i + 2];
        mn[i] = std::min(mn[i], v), mx[i] = std::max(mx[i], v);
      }
  }
}

// Electrodes read in their own frame (turned 30 degrees about X) get the
// blocks the upright ones get (first test above), turned with them: the
// block's vertices span the grown box along the frame, its volume is the
// box's, and a second build finds it again.
TEST_F(Setup, CheckBlocksOfElectrodesInTheirOwnFrameStandAlongIt) {
  const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
  const double own[9] = {1, 0, 0, 0, c, sn, 0, -sn, c};
  box(&a, 0, 0, 0, 10, 10, 10, 1);
  box(&b, 20, 0, 0, 30, 10, 10, 1);
  a.next = &b;
  for (elec_cam_data* e : {&a, &b}) {
    e->elec_data.own_frame = 1;
    std::memcpy(e->elec_data.frame_axes, own, sizeof own);
  }
  dlg_defa s = default_settings();
  check_block_rec* list = nullptr;
  ASSERT_EQ(create_check_bloc(201, &a, &s, &list), 1);
  ASSERT_TRUE(list && list->next);
  double mn[3], mx[3];
  vertex_box_along(list->check_solid_tag, own, mn, mx);
  const double want_mn[3] = {-2.5, -2.5, -0.25}, want_mx[3] = {12.5, 12.5, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mn[i], want_mn[i], 1e-6) << i;
    EXPECT_NEAR(mx[i], want_mx[i], 1e-6) << i;
  }
  EXPECT_NEAR(kxfix::volume_of(list->check_solid_tag), 15 * 15 * 10.25, 1e-3);
  check_block_rec* again = nullptr;
  ASSERT_EQ(create_check_bloc(201, &a, &s, &again), 1);
  EXPECT_EQ(again->check_solid_tag, list->check_solid_tag);
  EXPECT_EQ(again->next->check_solid_tag, list->next->check_solid_tag);
  EXPECT_NE(list->check_solid_tag, list->next->check_solid_tag);
  free_check_block_list(&list);
  free_check_block_list(&again);
}

TEST_F(Setup, ElectrodesWantingOneBlockShareItAndNearBoxesWithinTheToleranceAreTaken) {
  // Code 101 (Z' = +Z), default growth: a block from (-2.5, -2.5, 0) to
  // (12.5, 12.5, 10.25) for a, and for c, which stands where a does.
  elec_cam_data c{};
  box(&a, 0, 0, 0, 10, 10, 10, 1);
  box(&b, 40, 0, 0, 50, 10, 10, 1);
  box(&c, 0, 0, 0, 10, 10, 10, 1);
  a.next = &b;
  b.next = &c;
  dlg_defa s = default_settings();
  // Box solids the user left: one 0.02 off b's block (taken), one 0.05 off
  // a's (not).
  tag_t near_b = kxfix::block(37.52, -2.5, 0, 15, 15, 10.25);
  tag_t off_a = kxfix::block(-2.45, -2.5, 0, 15, 15, 10.25);
  ASSERT_NE(near_b, NULL_TAG);
  ASSERT_NE(off_a, NULL_TAG);
  const int before = static_cast<int>(kxfix::solid_bodies_of_display_part().size());
  check_block_rec* list = nullptr;
  ASSERT_EQ(create_check_bloc(101, &a, &s, &list), 1);
  ASSERT_TRUE(list && list->next && list->next->next);
  EXPECT_NE(list->check_solid_tag, off_a);
  EXPECT_EQ(list->next->check_solid_tag, near_b);
  EXPECT_EQ(list->next->next->check_solid_tag, list->check_solid_tag);
  EXPECT_EQ(static_cast<int>(kxfix::solid_bodies_of_display_part().size()), before + 1);   // a's block alone was made
  double box6[6];
  UF_MODL_ask_bounding_box(list->check_solid_tag, box6);
  EXPECT_NEAR(box6[0], -2.5, 1e-6);
  EXPECT_NEAR(box6[5], 10.25, 1e-6);
  free_check_block_list(&list);
}

}  // namespace

namespace {

TEST(GroupNames, ClassAndNumberedGroupsFollowTheNamesAndSuffixes) {
  struct Case {
    const char *group_name, *group_suffix, *prog_name, *prog_suffix;
    int r, m, f, base, sets;
    std::vector<std::string> classes;     // R, M, F
    std::vector<std::string> first_two;   // the first two numbered groups of R, M, F in turn
  };
  const Case cases[] = {
      {"CORE", "R", "CORE", "01", 1, 1, 1, 0, 2, {"CORE-R", "CORE-M", "CORE-F"},
       {"CORE-R01", "CORE-R02", "CORE-M01", "CORE-M02", "CORE-F01", "CORE-F02"}},
      {"CORE", "-", "E5", "", 1, 0, 1, 0, 2, {"CORE--R", "", "CORE--F"}, {"E5", "E6", "", "", "E7", "E8"}},
      {"CORE", "_", "E05", "R", 1, 0, 1, 0, 2, {"CORE_-R", "", "CORE_-F"}, {"E05R", "E06R", "", "", "E05F", "E06F"}},
      {"G007", "", "P", "", 1, 1, 1, 0, 1, {"G007", "G008", "G009"}, {"P1", "", "P2", "", "P3", ""}},
      {"G", "", "P", "", 1, 0, 1, 2, 1, {"G2", "", "G1"}, {"P2", "", "", "", "P1", ""}},
      {"CORE", "S2", "CORE", "01", 1, 0, 1, 0, 1, {"CORE" "S2", "", "CORE" "S3"}, {"CORE-R01", "", "", "", "CORE-F01", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group_name) + "|" + c.group_suffix + "|" + c.prog_name + "|" + c.prog_suffix);
    dlg_defa s = default_settings();
    std::strcpy(s.group_name, c.group_name);
    std::strcpy(s.group_suffix, c.group_suffix);
    std::strcpy(s.prog_name, c.prog_name);
    std::strcpy(s.prog_suffix, c.prog_suffix);
    s.have_r = c.r, s.have_m = c.m, s.have_f = c.f;
    std::vector<std::string> classes, numbered;
    for (int k = 0; k < 3; ++k) {
      char name[128];
      class_group_name(&s, c.base, k, name, sizeof name);
      classes.push_back(name);
      for (int i = 0; i < 2; ++i) {
        numbered_group_name(&s, c.base, k, c.sets, i, name, sizeof name);
        numbered.push_back(name);
      }
    }
    EXPECT_EQ(classes, c.classes);
    EXPECT_EQ(numbered, c.first_two);
  }
}

}  // namespace
