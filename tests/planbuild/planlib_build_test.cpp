// The planner's shared construction routines: holder library rows and
// sections, cutters from the tool library, cut levels, path copies, names
// and the small utilities.
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <filesystem>

#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kx_path.h"
#include "my_func.h"
#include "planbuild.h"
#include "planbuild_fixture.hpp"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_param.h"

namespace fs = std::filesystem;

namespace {

// ---- holder library

TEST(HolderLibrary, RowsKeepNamesInCapitalsAndSectionsAsText) {
  kxtest::fresh_session();
  struct Case {
    const char* row;
    int ok;
    int no;
    const char* name;
    const char* sections;
    size_t messages;
  };
  const std::string long_name(81, 'a');
  const Case cases[] = {
      {"3|bt30-er20|32x40x0x0;20x25x0x0|spare", 1, 3, "BT30-ER20", "32x40x0x0;20x25x0x0", 0},
      {"4 | BT 30 , A|25x10|", 1, 4, "BT30A", "25x10", 0},
      {"5||25x10|", 1, 5, "NULL", "25x10", 1},               // empty name: warned
      {"6|HX|25*10|", 1, 6, "HX", "25*10", 1},                // a character sections cannot hold: warned, kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    kx::session().transcript.clear();
    holder_libref_rec rec;
    EXPECT_EQ(read_holder_libref_from_row(c.row, &rec), c.ok);
    EXPECT_EQ(rec.row_no, c.no);
    EXPECT_STREQ(rec.holder_name, c.name);
    EXPECT_STREQ(rec.sections, c.sections);
    size_t shown = 0;
    for (const auto& e : kx::session().transcript.entries()) shown += e.kind == "message";
    EXPECT_EQ(shown, c.messages);
  }
  holder_libref_rec rec;
  EXPECT_EQ(read_holder_libref_from_row(("1|" + long_name + "|1x1|").c_str(), &rec), 0);
}

TEST(HolderLibrary, SectionsParseOrStopAtAGivenNonPositiveSize) {
  kxtest::fresh_session();
  struct Case {
    const char* text;
    int ok;
    std::vector<std::vector<double>> sections;
  };
  const Case cases[] = {
      {"32x40x0x0;20x25x0x0", 1, {{32, 40, 0, 0}, {20, 25, 0, 0}}},
      {"25", 1, {{25, 0, 0, 0}}},                       // a length not given counts 0
      {"25x0", 0, {}},                                  // a length given as 0 is refused
      {"20x30x2.5x1;0x10", 0, {{20, 30, 2.5, 1}}},      // what parsed before stays
      {"40X20x0x0x9;", 1, {{40, 20, 0, 0}}},            // values beyond four ignored
      {"", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    holder_section* list = nullptr;
    EXPECT_EQ(get_char_holder_section_dat("H", c.text, &list), c.ok);
    std::vector<std::vector<double>> got;
    for (holder_section* s = list; s; s = s->next) got.push_back({s->diameter, s->length, s->taper, s->corner});
    EXPECT_EQ(got, c.sections);
    free_holder_sections(&list);
  }
}

struct HolderFile : ::testing::Test {
  kxtest::TempDir conf;
  void SetUp() override {
    kxtest::fresh_session("t.prt", conf.path);
    fs::create_directories(conf.path + "/lang");
    fs::copy(std::string(KX_TEST_SOURCE_DIR) + "/conf/lang", conf.path + "/lang",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::string file(const std::string& text) {
    kxtest::write_file(conf.path + "/holders.def", text);
    return "D:\\kx_conf\\holders.def";
  }
};

TEST_F(HolderFile, ReadsUpToEOFAndKeepsTheOldListOnAnyRefusal) {
  holder_libref_rec* list = nullptr;
  const std::string good =
      "# heads\nholder_data_define_start_1: rest ignored\nno|name|sections|remark\n"
      "1|hd20|20x25x0x0;32x40x0x0|a\n\n2|HD32|32x30x0x0|b\nEOF\n3|AFTER|1x1|\n";
  ASSERT_EQ(MY_read_holder_libre(HOLDER_LIBREF_KEY, &list, file(good).c_str()), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->holder_name, "HD20");
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->next->holder_name, "HD32");
  EXPECT_EQ(list->next->next, nullptr);
  EXPECT_NE(find_holder_rec_by_name(list, "HD32"), nullptr);
  EXPECT_EQ(find_holder_rec_by_name(list, "hd32"), nullptr);   // names are capitals
  holder_libref_rec* kept = list;
  const char* refused[] = {
      "holder_data_define_start_1:\nheads\n1|A|1x1|\n",                       // no EOF
      "other_key:\nheads\n1|A|1x1|\nEOF\n",                                    // no key
      "holder_data_define_start_1:\nheads\n1|" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" "|1x1|\nEOF\n",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MY_read_holder_libre(HOLDER_LIBREF_KEY, &list, file(text).c_str()), 0);
    EXPECT_EQ(list, kept);
  }
  EXPECT_EQ(MY_read_holder_libre(HOLDER_LIBREF_KEY, &list, "D:\\kx_conf\\missing.def"), 0);
  EXPECT_EQ(list, kept);
  // Two rows of one name: reported, both kept, the first found.
  kx::session().transcript.clear();
  ASSERT_EQ(MY_read_holder_libre(HOLDER_LIBREF_KEY, &list, file("holder_data_define_start_1:\nh\n1|A|1x1|\n2|A|2x2|\nEOF\n").c_str()), 1);
  EXPECT_EQ(find_holder_rec_by_name(list, "A")->row_no, 1);
  EXPECT_NE(kx::session().transcript.text_of("message").find("A"), std::string::npos);
  free_holder_libref_list(&list);
}

TEST(HolderLibrary, TheShippedLibraryReads) {
  kxtest::fresh_session();
  holder_libref_rec* list = nullptr;
  ASSERT_EQ(MY_read_holder_libre(HOLDER_LIBREF_KEY, &list, HOLDER_LIBREF_PATH), 1);
  const holder_libref_rec* hd20 = find_holder_rec_by_name(list, "HD20");
  ASSERT_NE(hd20, nullptr);
  holder_section* sections = nullptr;
  EXPECT_EQ(get_char_holder_section_dat(hd20->holder_name, hd20->sections, &sections), 1);
  EXPECT_NE(sections, nullptr);
  free_holder_sections(&sections);
  free_holder_libref_list(&list);
}

// ---- tools from the library

struct Tools : plantest::CamScene {
  tool_libref_rec d10{};
  holder_libref_rec* holders = nullptr;
  void SetUp() override {
    plantest::CamScene::SetUp();
    MY_clear_tool_libref_rec(&d10);
    std::strcpy(d10.tool_name, "D10");
    std::strcpy(d10.holder_name, "HD20");
    d10.tool_dia = 10;
    d10.tool_number = 4;
    d10.tool_len = 75;
    d10.speed = 4500;
    d10.cut_feed = 2500;
    d10.taper_angle = 2;
    set_planner_tool_list(&d10);
    ASSERT_EQ(MY_read_holder_libre(HOLDER_LIBREF_KEY, &holders, HOLDER_LIBREF_PATH), 1);
    set_planner_holder_list(holders);
  }
  void TearDown() override {
    set_planner_tool_list(nullptr);
    set_planner_holder_list(nullptr);
    free_holder_libref_list(&holders);
  }
  double real(tag_t t, int index) {
    double v = -1;
    UF_PARAM_ask_double_value(t, index, &v);
    return v;
  }
};

TEST_F(Tools, CuttersAreNamedBySizeAndFoundAgainOnlyWhenEverythingMatches) {
  struct Case {
    double dia, corner;
    const char* name;
  };
  const Case cases[] = {
      {10, 0, "D10"}, {10.1, 0.05, "D10_0.05"}, {9.9, 0, "D10-0.05"}, {9.98, 0, "D10-0.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_t t = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(create_too(c.dia, c.corner, &d10, &t), 1);
    EXPECT_EQ(name_of(t), c.name);
    EXPECT_DOUBLE_EQ(real(t, UF_PARAM_TL_DIAMETER), c.dia);
    EXPECT_DOUBLE_EQ(real(t, UF_PARAM_TL_COR1_RAD), c.corner);
    ASSERT_EQ(create_too(c.dia, c.corner, &d10, &again), 1);
    EXPECT_EQ(again, t);
    char original[FRAME_ATTR_TEXT_BUFSIZE] = "";
    EXPECT_EQ(read_obj_string_att(t, "ORI_TOOL_NAME", original), 1);
    EXPECT_STREQ(original, "D10");
    double cut = 0;
    EXPECT_EQ(read_obj_real_att(t, "cut_feed", &cut), 1);
    EXPECT_EQ(cut, 2500);
  }
  // Another tool of the name (another tool number) makes the next one _1.
  tool_libref_rec other = d10;
  other.tool_number = 9;
  tag_t t = NULL_TAG;
  ASSERT_EQ(create_too(10, 0, &other, &t), 1);
  EXPECT_EQ(name_of(t), "D10_1");
  tag_t again = NULL_TAG;
  ASSERT_EQ(create_too(10, 0, &other, &again), 1);
  EXPECT_EQ(again, t);
  EXPECT_EQ(listing(), "");
}

// A tool of the name that cannot be read is not another tool: making one
// more under "_1" would give the part two cutters of one size under one
// tool number. Each read the match makes is failed in turn.
TEST_F(Tools, AToolThatCannotBeReadIsNotMadeAgain) {
  tag_t t = NULL_TAG;
  ASSERT_EQ(create_too(10.1, 0.05, &d10, &t), 1);
  ASSERT_EQ(name_of(t), "D10_0.05");
  for (const char* call : {"UF_ATTR_find_attribute", "UF_ATTR_read_value", "UF_PARAM_ask_int_value",
                           "UF_PARAM_ask_double_value"}) {
    SCOPED_TRACE(call);
    kx_fail_call(call, 1, 9000);
    const int step_failures = planner_step_failures();
    tag_t again = NULL_TAG;
    EXPECT_EQ(create_too(10.1, 0.05, &d10, &again), 0);
    EXPECT_EQ(kx_fault_calls_seen(call), 1) << "the match made the call";
    kx_clear_faults();
    EXPECT_EQ(again, NULL_TAG);
    EXPECT_EQ(planner_step_failures(), step_failures + 1);
    tag_t made = NULL_TAG;
    UF_OBJ_cycle_by_name("D10_0.05_1", &made);
    EXPECT_EQ(made, NULL_TAG) << "no second cutter of the size";
  }
  tag_t found = NULL_TAG;
  ASSERT_EQ(create_too(10.1, 0.05, &d10, &found), 1);
  EXPECT_EQ(found, t);
}

TEST_F(Tools, HolderSectionsAndCuttingDataComeFromTheLibraries) {
  tag_t t = NULL_TAG;
  ASSERT_EQ(with_tool_struct_data_create_too(&d10, &t), 1);
  EXPECT_EQ(name_of(t), "D10");
  int count = 0;
  UF_CUTTER_ask_section_count(t, &count);
  EXPECT_EQ(count, 3);   // HD20 of the shipped library
  double d = 0, l = 0, taper = 0, r = 0;
  UF_CUTTER_ask_holder_data(t, 1, &d, &l, &taper, &r);
  EXPECT_EQ(d, 32);
  EXPECT_EQ(l, 40);
  EXPECT_NEAR(real(t, UF_PARAM_TL_TAPER_ANG), 2 * M_PI / 180, 1e-12);
  int number = 0;
  UF_PARAM_ask_int_value(t, UF_PARAM_TL_NUMBER, &number);
  EXPECT_EQ(number, 4);
  double speed = 0;
  EXPECT_EQ(read_obj_real_att(t, "speed", &speed), 1);
  EXPECT_EQ(speed, 4500);
  // The same name again reuses the tool; a holder name in lower case finds
  // no holder and the cutter keeps the template's sections.
  tag_t again = NULL_TAG;
  ASSERT_EQ(with_tool_struct_data_create_too(&d10, &again), 1);
  EXPECT_EQ(again, t);
  tool_libref_rec lower = d10;
  std::strcpy(lower.tool_name, "D10B");
  std::strcpy(lower.holder_name, "hd20");
  tag_t plain = NULL_TAG, reference = NULL_TAG;
  ASSERT_EQ(with_tool_struct_data_create_too(&lower, &plain), 1);
  UF_CUTTER_create("kx_tool_template", "D12", &reference);
  int template_count = -1;
  UF_CUTTER_ask_section_count(reference, &template_count);
  UF_CUTTER_ask_section_count(plain, &count);
  EXPECT_EQ(count, template_count);
  tool_libref_rec empty = d10;
  empty.tool_name[0] = '\0';
  EXPECT_EQ(with_tool_struct_data_create_too(&empty, &t), 0);
}

TEST_F(Tools, ReferenceToolsOfFinishingAndFlowRows) {
  tool_libref_rec r5 = d10, d6r05 = d10, d4 = d10;
  std::strcpy(r5.tool_name, "R5");
  r5.tool_dia = 10;
  r5.tool_r = 5;
  std::strcpy(d6r05.tool_name, "D6R0.5");
  d6r05.tool_dia = 6;
  d6r05.tool_r = 0.5;
  std::strcpy(d4.tool_name, "D4");
  d4.tool_dia = 4;
  d10.next = &r5;
  r5.next = &d6r05;
  d6r05.next = &d4;
  d4.next = nullptr;
  operation_row rows[4];
  std::memset(rows, 0, sizeof rows);
  auto row = [&](int i, int state, int rmf, const char* kind, const char* tool) {
    rows[i].oper.state = state;
    rows[i].oper.rmf = rmf;
    std::strcpy(rows[i].oper.oper_name, kind);
    std::strcpy(rows[i].oper.tool_name, tool);
  };
  row(0, 1, 3, "ZLE_BOT", "R5");
  row(1, 1, 6, "ZLE_0_90", "D6R0.5");
  row(2, 1, 1, "ZLE_EDM", "D6R0.5");   // roughing: no candidate
  row(3, 1, 3, "FIX_FLOW", "D4");
  tag_t face = 77;
  double r = -1;
  ASSERT_EQ(ask_min_finish_tool_r_for_face(rows, 4, face, &r), 1);
  EXPECT_EQ(r, 5);   // the face row does not hold the face
  rows[1].area_face_count = 1;
  rows[1].area_face_p = &face;
  ASSERT_EQ(ask_min_finish_tool_r_for_face(rows, 4, face, &r), 1);
  EXPECT_EQ(r, 0.5);
  ASSERT_EQ(ask_min_finish_tool_r(rows, 1, &r), 1);
  EXPECT_EQ(r, 5);
  ASSERT_EQ(ask_min_finish_tool_r(rows, 0, &r), 1);
  EXPECT_EQ(r, 0);
  double dia = 0, corner = 0;
  char name[64] = "x";
  ASSERT_EQ(get_flow_ref_tool(rows, 4, 3, &dia, &corner, name, sizeof name), 1);
  EXPECT_STREQ(name, "D6R0.5");   // smaller in diameter and corner than R5
  EXPECT_EQ(dia, 6);
  std::strcpy(rows[3].oper.tool_name, "NOPE");
  EXPECT_EQ(get_flow_ref_tool(rows, 4, 3, &dia, &corner, name, sizeof name), 0);
  d10.next = nullptr;
}

// ---- cut levels

// A feed's value is replaced and its unit treated by the caller's rule: the
// tool library's feeds must reach a feed the host reads (a unitless one is
// not), while a feed given per revolution stays so under every rule.
struct Feeds : plantest::CamScene {};

TEST_F(Feeds, ValuesReplacedWithTheUnitByTheRule) {
  struct Case {
    feed_unit_rule rule;
    int unit_before;
    int unit_after;
  } cases[] = {
      {FEED_UNIT_KEPT, UF_PARAM_feed_none, UF_PARAM_feed_none},
      {FEED_UNIT_KEPT, UF_PARAM_feed_rapid, UF_PARAM_feed_rapid},
      {FEED_UNIT_KEPT, UF_PARAM_feed_per_revolution, UF_PARAM_feed_per_revolution},
      {FEED_UNITLESS_PER_MINUTE, UF_PARAM_feed_none, UF_PARAM_feed_per_minute},
      {FEED_UNITLESS_PER_MINUTE, UF_PARAM_feed_rapid, UF_PARAM_feed_rapid},
      {FEED_UNITLESS_PER_MINUTE, UF_PARAM_feed_per_revolution, UF_PARAM_feed_per_revolution},
      {FEED_UNITLESS_OR_RAPID_PER_MINUTE, UF_PARAM_feed_none, UF_PARAM_feed_per_minute},
      {FEED_UNITLESS_OR_RAPID_PER_MINUTE, UF_PARAM_feed_rapid, UF_PARAM_feed_per_minute},
      {FEED_UNITLESS_OR_RAPID_PER_MINUTE, UF_PARAM_feed_per_revolution, UF_PARAM_feed_per_revolution},
  };
  tag_t op = NULL_TAG;
  ASSERT_EQ(UF_OPER_create("TT", "CAVITY_MILL", &op), 0);
  for (const Case& c : cases) {
    UF_PARAM_feedrate_t before{};
    before.unit = c.unit_before;
    before.value = 0;
    ASSERT_EQ(UF_PARAM_set_subobj_ptr_value(op, UF_PARAM_FEED_ENGAGE, &before), 0);
    EXPECT_EQ(set_oper_feed_value("planlib_build_test", op, UF_PARAM_FEED_ENGAGE, 350.0, c.rule), 0);
    UF_PARAM_feedrate_t after{};
    ASSERT_EQ(UF_PARAM_ask_subobj_ptr_value(op, UF_PARAM_FEED_ENGAGE, &after), 0);
    EXPECT_EQ(after.value, 350.0) << "rule " << c.rule << ", unit " << c.unit_before;
    EXPECT_EQ(after.unit, c.unit_after) << "rule " << c.rule << ", unit " << c.unit_before;
  }
  UF_PARAM_feedrate_t cut{};
  cut.unit = UF_PARAM_feed_per_minute;
  cut.value = 1200;
  ASSERT_EQ(UF_PARAM_set_subobj_ptr_value(op, UF_PARAM_FEED_CUT, &cut), 0);
  EXPECT_NE(set_oper_feed_value("planlib_build_test", NULL_TAG, UF_PARAM_FEED_CUT, 5.0, FEED_UNIT_KEPT), 0)
      << "no operation: the host's refusal is the answer";
  UF_PARAM_feedrate_t kept{};
  UF_PARAM_ask_subobj_ptr_value(op, UF_PARAM_FEED_CUT, &kept);
  EXPECT_EQ(kept.value, 1200.0) << "another operation's feed is not touched";
}

struct Levels : plantest::CamScene {
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG, body = NULL_TAG;
  // An MCS along -Z with its origin at absolute z = origin_z; a block from
  // z -30 to 0 as part.
  void frame(const double z_axis[3], double origin_z) {
    mcs = group(UF_NCGEOM_create, "MCS", geom_root);
    workpiece = group(UF_NCGEOM_create, "WORKPIECE_KX", mcs);
    double x[3] = {1, 0, 0}, y[3];
    MY_cross_product(z_axis, x, y);
    double m[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z_axis[0], z_axis[1], z_axis[2]};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    UF_CSYS_create_matrix(m, &matrix);
    double origin[3] = {0, 0, origin_z};
    UF_CSYS_create_temp_csys(origin, matrix, &csys);
    UF_PARAM_set_tag_value(mcs, UF_PARAM_MCS, csys);
    body = kxfix::block(0, 0, -30, 40, 30, 30);
    UF_CAMGEOM_append_items(workpiece, UF_CAM_part, 1, &body, nullptr);
    double offsets[6] = {3, 3, 3, 3, 1, 0};
    UF_CAM_set_auto_blank(workpiece, UF_CAM_auto_block_type, offsets);
  }
  // An upright electrode's record under a frame along -Z: its EDM face 10
  // deep at (20, 15), its box from 4 to 22 deep.
  static elec_cam_data upright_electrode() {
    elec_cam_data e;
    std::memset(&e, 0, sizeof e);
    e.elec_data.elec_dir = 1;
    const double edm[3] = {20, 15, -10}, mn[3] = {10, 5, -22}, mx[3] = {30, 25, -4};
    std::memcpy(e.elec_data.edm_face_centre, edm, sizeof edm);
    std::memcpy(e.elec_data.elec_box_min, mn, sizeof mn);
    std::memcpy(e.elec_data.elec_box_max, mx, sizeof mx);
    return e;
  }
  // A fresh scene turned 30 degrees about X: the frame (its Z the turned -Z)
  // and the part; the record read in its own frame, the same turn (rows X,
  // Y, Z), its base faces (when asked) picked before the part turns.
  void turned_scene(elec_cam_data* e, bool faces) {
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    const double own[9] = {1, 0, 0, 0, c, sn, 0, -sn, c}, turned[3] = {0, sn, -c};
    kxtest::fresh_session();
    plantest::CamScene::SetUp();
    frame(turned, 0);
    if (faces) {
      e->elec_data.elec_top_face = kxfix::face_facing(body, 0, 0, 1);
      e->elec_data.elec_edm_face = kxfix::face_facing(body, 0, 1, 0);
    }
    kxfix::rotate(body, 1, 0, 0, 30);
    e->elec_data.own_frame = 1;
    std::memcpy(e->elec_data.frame_axes, own, sizeof own);
  }
  tag_t cavity() {
    tag_t op = NULL_TAG;
    UF_OPER_create("TT", "CAVITY_MILL", &op);
    UF_NCGROUP_accept_member(workpiece, op);
    return op;
  }
  std::vector<double> levels(tag_t op) {
    UF_CUT_LEVELS_p_t l = nullptr;
    std::vector<double> out;
    if (UF_CUT_LEVELS_load(op, &l) != 0) return out;
    for (int i = 0; i < l->num_levels; ++i) out.push_back(l->cut_levels[i].z_level);
    UF_CUT_LEVELS_free(l);
    return out;
  }
};

TEST_F(Levels, BottomLevelsByHeightAlongTheFramesAxis) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  struct Case { double point_z, offset, bottom; };
  // The blank stands 1 above the block: a bottom at or above it closes the
  // range at the blank's top (nothing to cut), never below it.
  const Case cases[] = {
      {-20, 0, -20}, {-20, -2, -22}, {-35, 0, -35}, {-7, 0.5, -6.5},
      {0.5, 0, 0.5},  {1, 0, 1},     {3, 0, 1},     {-2, 4, 1},
  };
  for (const Case& c : cases) {
    tag_t op = cavity();
    double p[3] = {5, 5, c.point_z};
    ASSERT_EQ(set_cut_depth_valu(op, p, c.offset, workpiece), 1);
    EXPECT_EQ(levels(op), std::vector<double>{c.bottom}) << c.point_z;
    UF_PARAM_ask_double_value(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, nullptr);
  }
}

// The top rules start the cut at their height: the range's own top moves
// (the blank stands 1 above the block, the default range runs from 1 to the
// block's floor -30), the bottom rule follows. A top at or below the floor
// closes the range there first, so that the bottom set after it still finds
// its range; a bottom above the top leaves nothing to cut.
TEST_F(Levels, TopRulesStartTheCutAtTheirHeight) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  struct Case { double top_z, bottom_z, offset, top, bottom; };
  const Case cases[] = {
      {-5, -20, 0.5, -4.5, -19.5}, {-5, -40, 0, -5, -40}, {-35, -40, 0, -35, -40},
      {-5, 0, 0, -5, -5},          {3, -10, 0, 3, -10},
  };
  auto top_of = [](tag_t op) {
    UF_CUT_LEVELS_p_t l = nullptr;
    double top = 1e9;
    if (UF_CUT_LEVELS_load(op, &l) == 0) top = l->top_z;
    UF_CUT_LEVELS_free(l);
    return top;
  };
  for (const Case& c : cases) {
    tag_t op = cavity();
    double top[3] = {5, 5, c.top_z}, bottom[3] = {5, 5, c.bottom_z};
    ASSERT_EQ(set_cut_depth_value_top_and_botto(op, top, bottom, c.offset, workpiece), 1);
    EXPECT_NEAR(top_of(op), c.top, 1e-9) << c.top_z << " " << c.bottom_z;
    EXPECT_EQ(levels(op), std::vector<double>{c.bottom}) << c.top_z << " " << c.bottom_z;
  }
  // The range kinds: a user-defined range from 0.2 above the EDM face down
  // to the part's floor, as the frame counts heights.
  elec_cam_data e;
  std::memset(&e, 0, sizeof e);
  e.elec_data.edm_face_centre[2] = -10;
  tag_t op = cavity();
  ASSERT_EQ(set_cut_depth_cav_top_f_range(&e, op, 0, workpiece), 1);
  EXPECT_NEAR(top_of(op), -9.8, 1e-9);
  EXPECT_EQ(levels(op), std::vector<double>{-30});
  UF_CUT_LEVELS_p_t l = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &l), 0);
  EXPECT_EQ(l->range_type, UF_CUT_LEVELS_RANGE_USER);
  UF_CUT_LEVELS_free(l);
  EXPECT_EQ(listing(), "");
}

TEST_F(Levels, AFrameAlongMinusZCountsHeightsFromItsOrigin) {
  const double down[3] = {0, 0, -1};
  frame(down, 0);
  tag_t op = cavity();
  // Absolute z 10 under a frame facing -Z is height -10; depth 2 gives -8.
  double p[3] = {0, 0, 10};
  EXPECT_EQ(levels(op), std::vector<double>{0});   // the block's top face is its floor seen along -Z
  ASSERT_EQ(set_cut_depth_valu(op, p, 2, workpiece), 1);
  EXPECT_EQ(levels(op), std::vector<double>{-8});
  // The frame's origin counts: 5 below absolute zero, the same point is 5 higher.
  tag_t mcs2 = group(UF_NCGEOM_create, "MCS", geom_root);
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys);
  double origin[3];
  UF_CSYS_ask_csys_info(csys, &matrix, origin);
  double lower[3] = {0, 0, -5};
  tag_t moved = NULL_TAG;
  UF_CSYS_create_temp_csys(lower, matrix, &moved);
  UF_PARAM_set_tag_value(mcs2, UF_PARAM_MCS, moved);
  ASSERT_EQ(set_cut_depth_valu(op, p, 2, mcs2), 1);
  EXPECT_EQ(levels(op), std::vector<double>{-13});
}

TEST_F(Levels, EdmFaceDepthsKeepTheBaseDistanceOrTheFloorStock) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  elec_cam_data e;
  std::memset(&e, 0, sizeof e);
  e.elec_data.elec_dir = -1;
  e.elec_data.edm_face_centre[2] = -25;
  struct Case { int row_class; double floor, extra, offset, bottom; };
  const Case cases[] = {
      {1, 0, 0, 0, -25 + 0.2},                // rough: r_mach_to_base_dist 0.2
      {3, 0, 0, 0, -25 + 0.1},                // finish: f_mach_to_base_dist 0.1
      {3, 0.3, 0, 0, -25 + 0.301},            // the floor stock wins
      {3, 0.3, 0.1, -0.5, -25 + 0.401 - 0.5},
  };
  for (const Case& c : cases) {
    tag_t op = cavity();
    UF_PARAM_set_double_value(op, UF_PARAM_STOCK_FLOOR, c.floor);
    ASSERT_EQ(set_cut_depth_ed(op, workpiece, &e, c.offset, c.extra, c.row_class), 1);
    std::vector<double> got = levels(op);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], c.bottom, 1e-9) << c.row_class << " " << c.floor;
  }
  // Machined whole: nothing changes.
  e.elec_data.whole_solid = 1;
  tag_t op = cavity();
  std::vector<double> before = levels(op);
  EXPECT_EQ(set_cut_depth_ed(op, workpiece, &e, 0, 0, 3), 1);
  EXPECT_EQ(levels(op), before);
  // The deepest EDM face of two electrodes with bases.
  elec_cam_data a = e, b = e;
  a.elec_data.whole_solid = 0;
  a.elec_data.edm_face_centre[2] = -20;
  b.elec_data.whole_solid = 0;
  b.elec_data.edm_face_centre[2] = -24;
  a.next = &b;
  op = cavity();
  UF_PARAM_set_double_value(op, UF_PARAM_STOCK_FLOOR, 0);
  ASSERT_EQ(set_cut_max_depth_ed(op, workpiece, &a, 0, 0), 1);
  ASSERT_EQ(levels(op).size(), 1u);
  EXPECT_NEAR(levels(op)[0], -24 + 0.101, 1e-9);
}

// The cut levels of an electrode read in its own frame, under its frame
// turned 30 degrees about X with the part, are the upright electrode's under
// the upright frame (Z down): every rule counts heights along the frame's Z.
TEST_F(Levels, AnElectrodesOwnFrameCountsAsTheUprightFrame) {
  elec_cam_data e = upright_electrode();
  struct Run { std::vector<double> ed, max_ed, top_f, cav_to, checked; double range_top; };
  auto run = [&](int code) {
    Run r;
    auto bottom = [&](const std::function<int(tag_t)>& rule) {
      tag_t op = cavity();
      EXPECT_EQ(rule(op), 1);
      return levels(op);
    };
    r.ed = bottom([&](tag_t op) { return set_cut_depth_ed(op, workpiece, &e, 0, 0, 1); });
    r.max_ed = bottom([&](tag_t op) { return set_cut_max_depth_ed(op, workpiece, &e, 0.5, 0); });
    r.top_f = bottom([&](tag_t op) { return set_cut_depth_cav_top_f(&e, op, -3, workpiece); });
    r.cav_to = bottom([&](tag_t op) { return set_cut_depth_cav_to(op, -4, workpiece, &e); });
    r.checked = bottom([&](tag_t op) { return check_elec_edm_z_dept(&e, op, code); });
    tag_t op = cavity();
    EXPECT_EQ(set_cut_depth_cav_top_f_range(&e, op, 0, workpiece), 1);
    UF_CUT_LEVELS_p_t l = nullptr;
    r.range_top = UF_CUT_LEVELS_load(op, &l) == 0 ? l->top_z : 1e9;
    UF_CUT_LEVELS_free(l);
    return r;
  };
  const double down[3] = {0, 0, -1};
  frame(down, 0);
  Run upright = run(201);
  // Closed form: the EDM face 10 deep, the box's far end 22.
  EXPECT_EQ(upright.ed.size(), 1u);
  EXPECT_NEAR(upright.ed.at(0), 10 + 0.2, 1e-9);
  EXPECT_NEAR(upright.top_f.at(0), 22 - 3, 1e-9);
  EXPECT_NEAR(upright.checked.back(), 10 + 0.1, 1e-9);

  turned_scene(&e, false);
  Run tilted = run(201);   // the frame's code as the electrode's own axes see it
  auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << i;
  };
  same(tilted.ed, upright.ed);
  same(tilted.max_ed, upright.max_ed);
  same(tilted.top_f, upright.top_f);
  same(tilted.cav_to, upright.cav_to);
  same(tilted.checked, upright.checked);
  EXPECT_NEAR(tilted.range_top, upright.range_top, 1e-6);
}

TEST_F(Levels, LevelsBelowTheEdmFaceAreRaisedAndListed) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  elec_cam_data e;
  std::memset(&e, 0, sizeof e);
  e.elec_data.elec_dir = -1;   // lies on a +Z frame (code 1xx)
  e.elec_data.edm_face_centre[2] = -20;
  tag_t op = cavity();
  UF_OBJ_set_name(op, "ZLE_0_90");
  clear_shown();
  ASSERT_EQ(check_elec_edm_z_dept(&e, op, 101), 1);
  EXPECT_NEAR(levels(op)[0], -19.9, 1e-9);
  EXPECT_NE(listing().find("ZLE_0_90"), std::string::npos);
  clear_shown();
  ASSERT_EQ(check_elec_edm_z_dept(&e, op, 101), 1);   // already above: nothing written
  EXPECT_EQ(listing(), "");
  e.elec_data.elec_dir = 2;   // another axis: nothing done
  tag_t other = cavity();
  ASSERT_EQ(check_elec_edm_z_dept(&e, other, 101), 1);
  EXPECT_EQ(levels(other), std::vector<double>{-30});
}

TEST_F(Levels, OffsetsTopLevelsAndRefusals) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  tag_t op = cavity();
  ASSERT_EQ(set_cut_depth_offset_valu(op, -2), 1);
  EXPECT_EQ(levels(op), std::vector<double>{-32});
  ASSERT_EQ(set_cut_depth_offset_valu(op, 3), 1);
  EXPECT_EQ(levels(op), std::vector<double>{-29});
  ASSERT_EQ(set_cut_depth_offset_valu(op, 0), 1);
  EXPECT_EQ(levels(op), std::vector<double>{-29});
  // Depth per cut written: the global cut depth less 0.001.
  UF_CUT_LEVELS_p_t l = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &l), 0);
  double global = 0;
  UF_PARAM_ask_double_value(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, &global);
  EXPECT_NEAR(l->cut_levels[0].depth_per_cut, global - 0.001, 1e-12);
  UF_CUT_LEVELS_free(l);
  // A face-milling operation has no levels; a frame that is not aligned is refused.
  tag_t face = NULL_TAG;
  UF_OPER_create("TT", "FACE_MILLING", &face);
  UF_NCGROUP_accept_member(workpiece, face);
  clear_shown();
  double p[3] = {0, 0, -10};
  EXPECT_EQ(set_cut_depth_valu(face, p, 0, workpiece), 0);
  EXPECT_EQ(messages().size(), 1u);
  tag_t bare = NULL_TAG;
  UF_OPER_create("TT", "CAVITY_MILL", &bare);   // no MCS above it
  clear_shown();
  EXPECT_EQ(set_cut_depth_valu(bare, p, 0, NULL_TAG), 0);
  EXPECT_EQ(messages().size(), 1u);
  // Blank stock at least part stock + extra.
  UF_PARAM_set_double_value(face, UF_PARAM_STOCK_PART, 0.3);
  ASSERT_EQ(check_and_set_face_bland_stoc(face, 0.2), 1);
  double blank = 0;
  UF_PARAM_ask_double_value(face, UF_PARAM_STOCK_BLANK, &blank);
  EXPECT_NEAR(blank, 0.5, 1e-12);
  clear_shown();
  EXPECT_EQ(check_and_set_face_bland_stoc(mcs, 0.2), 0);
  EXPECT_EQ(messages().size(), 1u);
}

// ---- path copies and names

TEST_F(Levels, PathsMoveAlongTheToolAxisByReleaseAndCarryTheirShift) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  tag_t tool = this->tool("D10R1");
  tag_t op = cavity();
  UF_NCGROUP_accept_member(tool, op);
  UF_NCGROUP_accept_member(program_root, op);
  UF_OBJ_set_name(op, "CAV_BOT");
  ASSERT_EQ(UF_PARAM_generate(op, nullptr), 0);
  KX_PATH_figures_t before{}, after{};
  ASSERT_EQ(KX_PATH_ask_figures(op, &before), 0);
  // Release 12: the copier moves it; no copy, shift 0.5.
  ASSERT_EQ(tran_tool_path_z(op, 0.5, 0), 1);
  ASSERT_EQ(KX_PATH_ask_figures(op, &after), 0);
  EXPECT_NEAR(after.lowest_z, before.lowest_z + 0.5, 1e-9);
  double shift = 0;
  EXPECT_EQ(read_obj_real_att(op, "KX_AUTO_OPER_TRAN_Z", &shift), 1);
  EXPECT_EQ(shift, 0.5);
  // A copy with a shift: the copy moves and carries it, the source stays.
  size_t before_count = members(program_root).size();
  ASSERT_EQ(tran_tool_path_z(op, -0.2, 1), 1);
  std::vector<tag_t> now = members(program_root);
  ASSERT_EQ(now.size(), before_count + 1);
  tag_t copy = now.back();
  ASSERT_EQ(KX_PATH_ask_figures(copy, &after), 0);
  EXPECT_NEAR(after.lowest_z, before.lowest_z + 0.5 - 0.2, 1e-9);
  EXPECT_EQ(read_obj_real_att(copy, "KX_AUTO_OPER_TRAN_Z", &shift), 1);
  EXPECT_EQ(shift, -0.2);
  // Shift 0 without copy: nothing, no attribute.
  tag_t still = cavity();
  EXPECT_EQ(tran_tool_path_z(still, 0, 0), 1);
  EXPECT_EQ(read_obj_real_att(still, "KX_AUTO_OPER_TRAN_Z", &shift), 0);
  // Release 6: the GRIP programme; a long name is cut to 17 first, and a
  // copy gets no attribute.
  kx::session().config.release = "NX V6.0";
  UF_OBJ_set_name(op, "CAV_BOT_ELECTRODE_ONE_25");
  ASSERT_EQ(tran_tool_path_z(op, 0.1, 0), 1);
  EXPECT_EQ(name_of(op), "CAV_BOT_ELECTRODE");
  ASSERT_EQ(KX_PATH_ask_figures(op, &after), 0);
  EXPECT_NEAR(after.lowest_z, before.lowest_z + 0.6, 1e-9);
  EXPECT_EQ(read_obj_real_att(op, "KX_AUTO_OPER_TRAN_Z", &shift), 1);
  EXPECT_EQ(shift, 0.1);
  std::vector<tag_t> earlier = members(program_root);
  ASSERT_EQ(tran_tool_path_z(op, 0.3, 1), 1);
  now = members(program_root);
  ASSERT_EQ(now.size(), earlier.size() + 1);
  tag_t grip_copy = NULL_TAG;
  for (tag_t t : now)
    if (std::find(earlier.begin(), earlier.end(), t) == earlier.end()) grip_copy = t;
  EXPECT_EQ(read_obj_real_att(grip_copy, "KX_AUTO_OPER_TRAN_Z", &shift), 1);
  EXPECT_EQ(shift, 0.1);   // the copy's attribute is its source's, not written anew
  EXPECT_EQ(listing(), "");
}

// A frame reused under a WCS another command left along the absolute axes:
// the shift still runs along the turned frame's tool axis, by either release
// (the path as a whole, every motion's end by the same move).
TEST_F(Levels, AShiftRunsAlongATurnedFramesAxisWhereverTheWcsStands) {
  const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6), axis[3] = {0, sn, -c};
  for (const char* release : {"NX V12.0.2.9", "NX V6.0"}) {
    SCOPED_TRACE(release);
    elec_cam_data e = upright_electrode();
    turned_scene(&e, false);
    kx::session().config.release = release;
    const double absolute[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, at[3] = {0, 0, 0};
    tag_t matrix = NULL_TAG, wcs = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(absolute, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_temp_csys(at, matrix, &wcs), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(wcs), 0);
    tag_t op = cavity();
    UF_NCGROUP_accept_member(this->tool("D10R1"), op);
    UF_NCGROUP_accept_member(program_root, op);
    UF_OBJ_set_name(op, "CAV_BOT");
    ASSERT_EQ(UF_PARAM_generate(op, nullptr), 0);
    int count = 0;
    ASSERT_EQ(KX_PATH_ask_motion_count(op, &count), 0);
    ASSERT_GT(count, 0);
    std::vector<KX_PATH_motion_t> before(count);
    for (int i = 0; i < count; ++i) ASSERT_EQ(KX_PATH_ask_motion(op, i, &before[i]), 0);
    const double shift = 0.5;   // away from the part: nothing is raised to its floor
    ASSERT_EQ(tran_tool_path_z(op, shift, 0), 1);
    for (int i = 0; i < count; ++i) {
      KX_PATH_motion_t now{};
      ASSERT_EQ(KX_PATH_ask_motion(op, i, &now), 0);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(now.end[k] - before[i].end[k], shift * axis[k], 1e-9) << i << " " << k;
    }
  }
  EXPECT_EQ(listing(), "");
}

TEST_F(Levels, ShiftedAndCopiedOperationsAreNamedAfterTheirKind) {
  const double up[3] = {0, 0, 1};
  frame(up, 0);
  tag_t a = cavity(), b = cavity(), c = cavity(), d = cavity();
  name_tool_with_dia(a, "ZLE_0_90", 0.05);
  name_tool_with_dia(b, "ZLE_0_90", 0.05);
  name_tool_with_dia(c, "ZLE_0_90", -0.1);
  EXPECT_EQ(name_of(a), "ZLE_0_90_T0.05");
  EXPECT_EQ(name_of(b), "ZLE_0_90_T0.05_1");
  EXPECT_EQ(name_of(c), "ZLE_0_90_T-0.1");
  name_tool_with_c(d, "FACE_EDM");
  tag_t e = cavity();
  name_tool_with_c(e, "FACE_EDM");
  EXPECT_EQ(name_of(d), "FACE_EDM_C");
  EXPECT_EQ(name_of(e), "FACE_EDM_C1");
  // A curve of the name does not count.
  double at[3] = {0, 0, 0};
  tag_t p = create_hidden_point(at);
  UF_OBJ_set_name(p, "X_C");
  tag_t f = cavity();
  name_tool_with_c(f, "X");
  EXPECT_EQ(name_of(f), "X_C");
}

TEST_F(Levels, CustomStartPointsByRelease) {
  std::vector<start_pt_node> nodes(105);
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i] = start_pt_node{double(i), 1, 2, i + 1 < nodes.size() ? &nodes[i + 1] : nullptr};
  }
  UF_CAMGEOM_custom_point_t* records[PLANNER_START_POINT_MAX];
  tag_t points[PLANNER_START_POINT_MAX];
  int count = 0;
  ASSERT_EQ(create_start_poin(&nodes[0], records, points, &count), 1);
  EXPECT_EQ(count, 100);
  UF_OBJ_disp_props_t props{};
  UF_OBJ_ask_display_properties(points[99], &props);
  EXPECT_EQ(props.layer, 253);
  EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
  EXPECT_EQ(records[0], nullptr);
  kx::session().config.release = "NX V4.0";
  ASSERT_EQ(create_start_poin(&nodes[0], records, points, &count), 1);
  ASSERT_NE(records[3], nullptr);
  EXPECT_EQ(records[3]->point[0], 3);
  EXPECT_EQ(points[3], NULL_TAG);
  for (int i = 0; i < count; ++i) UF_free(records[i]);
}

// ---- utilities

TEST(PlannerUtilities, NumbersAfterKeywords) {
  struct Case { const char* text; const char* key; int found; double number; int zero; };
  const Case cases[] = {
      {"ZLE_DEF_ANG30", "ZLE_DEF_ANG", 1, 30, 0},
      {"ZLE_DEF_ANG_Q", "ZLE_DEF_ANG", 1, 0, 1},
      {"CAV_BOT-S0.05", "-S", 1, 0.05, 0},
      {"CAV_BOT-S", "-S", 1, 0, 1},
      {"CAV_BOT-S0", "-S", 1, 0, 1},
      {"CAV_BOT-S-0.1-Z0.2", "-Z", 1, 0.2, 0},
      {"CAV_BOT", "-S", 0, -1, 0},
      {"CAV_BOT", "", 0, -1, 0},
  };
  for (const Case& c : cases) {
    double n = -1;
    EXPECT_EQ(ask_oper_key_number(c.text, c.key, &n), c.found) << c.text;
    EXPECT_DOUBLE_EQ(n, c.number) << c.text;
    EXPECT_EQ(check_oper_key_zero(c.text, c.key), c.zero) << c.text;
  }
}

TEST(PlannerUtilities, CircleThroughThreePointsAndNoneOnALine) {
  struct Case { std::vector<double> a, b, c; int ok; double cx, cy, r; };
  const Case cases[] = {
      {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 1, 1, 1, std::sqrt(2.0)},
      {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 1, 0, 0, 1},
      {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0, 0, 0, 0},            // on one line
      {{0, 0, 0}, {0.0005, 0, 0}, {0, 2, 0}, 0, 0, 0, 0},       // two the same
  };
  for (const Case& c : cases) {
    double centre[3] = {-9, -9, -9}, r = -9;
    int ok = MY_circle_from_3_points(c.a.data(), c.b.data(), c.c.data(), centre, &r);
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) continue;
    EXPECT_NEAR(centre[0], c.cx, 1e-9);
    EXPECT_NEAR(centre[1], c.cy, 1e-9);
    EXPECT_NEAR(r, c.r, 1e-9);
  }
  const double p[3] = {0, 0, 0}, q[3] = {0.001, 0, 0};
  EXPECT_EQ(MY_is_same_point(p, q, 0.001), 0);   // the interval is open
}

}  // namespace

namespace {

// ---- boundary records

// The boundary records of an electrode read in its own frame, under its
// frame turned 30 degrees about X, stand where the upright electrode's stand
// under the upright frame (Z down), turned with it.
TEST_F(Levels, BoundaryRecordsOfAnElectrodeInItsOwnFrameAreTheUprightOnesTurned) {
  elec_cam_data e = upright_electrode();
  auto origins = [&](int code) {
    std::vector<std::vector<double>> out;
    UF_CAMBND_boundary_data_t data;
    tag_t xform = NULL_TAG;
    auto keep = [&](int made) {
      EXPECT_EQ(made, 1) << out.size();
      EXPECT_NE(xform, NULL_TAG) << out.size();
      out.push_back({data.origin[0], data.origin[1], data.origin[2]});
    };
    keep(create_top_plane_bound_data(&e, code, workpiece, &data, &xform));
    keep(create_base_plane_bound_data(&e, code, workpiece, &data, &xform));
    keep(create_top_face_bound_data_and_edm_plane_xform_1(&e, code, workpiece, &data, &xform));
    keep(create_top_face_bound_data_and_edm_plane_xfor(&e, code, workpiece, &data, &xform));
    keep(create_all_elec_plane_bound_data(&e, &e, code, workpiece, &data, &xform));
    EXPECT_EQ(check_elec_top_over_bases(&e, &e, code), 1);
    return out;
  };
  const double down[3] = {0, 0, -1};
  frame(down, 0);
  e.elec_data.elec_top_face = kxfix::face_facing(body, 0, 0, 1);
  e.elec_data.elec_edm_face = kxfix::face_facing(body, 0, 1, 0);
  std::vector<std::vector<double>> upright = origins(201);
  // 0.3 beyond the far end (z -22), the EDM face (z -10) and the near end (-4).
  const double levels[5] = {-22.3, -10.3, -10.3, -22.3, -10.3};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(upright[k][0], 20, 1e-12);
    EXPECT_NEAR(upright[k][1], 15, 1e-12);
    EXPECT_NEAR(upright[k][2], levels[k], 1e-12) << k;
  }

  turned_scene(&e, true);
  const double* own = e.elec_data.frame_axes;
  std::vector<std::vector<double>> tilted = origins(201);   // the code as its own axes see it
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < 3; ++i) {
      const double *u = upright[k].data();
      EXPECT_NEAR(tilted[k][i], u[0] * own[i] + u[1] * own[3 + i] + u[2] * own[6 + i], 1e-9) << k << " " << i;
    }
}

// The part's floor along the frame (the lowest height of the block, along
// Z from the origin) is its top, height 0, upright and turned 30 degrees
// with its frame: the block's own extent, not its absolute box's corners,
// which reach 13 past it when it leans (a shifted path would then have
// been left under the floor).
TEST_F(Levels, ThePartsFloorIsTheBodysExtentAlongATurnedFrame) {
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "upright");
    if (turned) {
      elec_cam_data e = upright_electrode();
      turned_scene(&e, false);
    } else {
      const double down[3] = {0, 0, -1};
      frame(down, 0);
    }
    double origin[3], axis[3], floor = 99;
    int found = 0;
    ASSERT_EQ(oper_part_floor(cavity(), origin, axis, &floor, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(floor, 0, 1e-6);
  }
}

TEST_F(Levels, BoundaryRecordsStandBeyondTopOrBaseAlongTheToolAxis) {
  const double minus_y[3] = {0, -1, 0};
  frame(minus_y, 0);   // code 4xx
  elec_cam_data e;
  std::memset(&e, 0, sizeof e);
  const double mn[3] = {0, -20, 0}, mx[3] = {10, 0, 6}, edm[3] = {5, -8, 3};
  std::memcpy(e.elec_data.elec_box_min, mn, sizeof mn);
  std::memcpy(e.elec_data.elec_box_max, mx, sizeof mx);
  std::memcpy(e.elec_data.edm_face_centre, edm, sizeof edm);
  e.elec_data.elec_top_face = kxfix::face_facing(body, 0, 0, 1);
  e.elec_data.elec_edm_face = kxfix::face_facing(body, 0, 1, 0);
  UF_CAMBND_boundary_data_t data;
  tag_t xform = NULL_TAG;
  int code = 401;
  ASSERT_EQ(create_top_plane_bound_data(&e, code, workpiece, &data, &xform), 1);
  EXPECT_NEAR(data.origin[1], -20.3, 1e-12);
  EXPECT_NEAR(data.origin[0], 5, 1e-12);
  EXPECT_EQ(data.material_side, 1);
  EXPECT_NE(xform, NULL_TAG);
  EXPECT_NEAR(data.matrix[7], -1, 1e-12);   // the MCS Z row
  ASSERT_EQ(create_base_plane_bound_data(&e, code, workpiece, &data, &xform), 1);
  EXPECT_NEAR(data.origin[1], -8.3, 1e-12);
  ASSERT_EQ(create_top_face_bound_data_and_edm_plane_xform_1(&e, code, workpiece, &data, &xform), 1);
  EXPECT_NEAR(data.origin[1], -8.3, 1e-12);
  e.elec_data.whole_solid = 1;
  clear_shown();
  EXPECT_EQ(create_top_face_bound_data_and_edm_plane_xfor(&e, code, workpiece, &data, &xform), 0);
  EXPECT_EQ(messages().size(), 1u);
  ASSERT_EQ(set_bound_matrix_from_mcs(workpiece, &data), 1);
  EXPECT_EQ(data.plane_type, 1);
  EXPECT_EQ(data.boundary_type, 0);
  // The top of an electrode over the other electrodes' bases.
  elec_cam_data low = e, high = e;
  low.elec_data.whole_solid = high.elec_data.whole_solid = 0;
  low.elec_data.edm_face_centre[1] = -8;   // height 8 along -Y
  high.elec_data.elec_box_max[1] = -9;     // box bottom at height 9
  low.next = &high;
  EXPECT_EQ(check_elec_top_over_bases(&low, &high, code), 0);
  high.elec_data.elec_box_max[1] = -7;
  EXPECT_EQ(check_elec_top_over_bases(&low, &high, code), 1);
  EXPECT_EQ(check_elec_top_over_bases(&low, &high, 0), 0);
}

}  // namespace
