// Template programming's rules: kinds and stocks read from names, names a
// row can carry, the dialog stock of an operation, the group names counted
// from a start name, free CAM names, the _temp name of a handed-over part,
// the template tree read from a template part (names that repeat or hold a
// blank refused), the stock reset of face and planar rows, start points
// and the byte copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "template_apply.h"
#include "uf_cam.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

std::string messages() { return kx::session().transcript.text_of("message"); }

TEST(TemplateNames, KindsComeFromTheWholeNameOrASuffix) {
  struct Case {
    const char *name;
    int prog_kind, name_kind;
  } cases[] = {
      {"r", TPL_ROUGH, TPL_OTHER},         {"M", TPL_MIDDLE, TPL_OTHER},      {"F", TPL_FINISH, TPL_OTHER},
      {"RF", TPL_OTHER, TPL_OTHER},        {"CAV-m2", TPL_OTHER, TPL_MIDDLE}, {"CAV-R-F", TPL_OTHER, TPL_ROUGH},
      {"ZLE_0_90-F", TPL_OTHER, TPL_FINISH}, {"FIX_TEXT", TPL_OTHER, TPL_OTHER},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tpl_prog_group_kind(c.name), c.prog_kind);
    EXPECT_EQ(tpl_name_kind(c.name), c.name_kind);
  }
}

TEST(TemplateNames, TheStockSuffixAddsToThePartStock) {
  struct Case {
    const char *name;
    double part;
    int found;
    double value;
  } cases[] = {
      {"CAV-R-S0.3", 0.5, 1, 0.8}, {"ZLE-S-0.1", 0.3, 1, 0.2}, {"ZLE-S", 0.3, 1, 0.3},
      {"CAV-Sx", 0.5, 1, 0.5},     {"CAV-S-", 0.5, 1, 0.5},    {"ZLE", 0.3, 0, 0},
      {"CAV-s0.3", 0.5, 0, 0},   // the marker is case-sensitive
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double v = -1;
    EXPECT_EQ(tpl_name_stock(c.name, c.part, &v), c.found);
    EXPECT_NEAR(v, c.value, 1e-12);
  }
}

TEST(TemplateNames, RowsCarryNoBlankAndOperationsNoPlus) {
  EXPECT_EQ(tpl_name_is_usable("CAV_TOP-R", 1), 1);
  EXPECT_EQ(tpl_name_is_usable("CAV TOP", 1), 0);
  EXPECT_EQ(tpl_name_is_usable("CAV+1", 1), 0);
  EXPECT_EQ(tpl_name_is_usable("R+F", 0), 1);
  EXPECT_EQ(tpl_name_is_usable("", 0), 0);
}

TEST(RunSettings, TheDialogStockGradesByTheOperationsKindElseItsGroups) {
  template_run_settings s;
  template_run_settings_defaults(&s);
  EXPECT_EQ(s.radio_2, 2);
  EXPECT_EQ(s.int_34, 230);
  EXPECT_DOUBLE_EQ(s.real_23, 20.0);
  s.real_5 = 0.1, s.real_7 = 0.3, s.real_9 = -0.05, s.real_11 = 0.7;
  s.real_35 = 0.25, s.real_36 = 0.05;
  struct Case {
    const char *what;
    int oper_kind, group_kind, slot, result;
    double value;
  } cases[] = {
      {"rough operation in slot 0", TPL_ROUGH, TPL_OTHER, 0, 1, 0.35},
      {"other operation in a middle group", TPL_OTHER, TPL_MIDDLE, 1, 1, 0.35},
      {"finish adds nothing", TPL_FINISH, TPL_ROUGH, 2, 1, -0.05},
      {"another slot takes REAL_11", TPL_ROUGH, TPL_ROUGH, 3, 1, 0.95},
      {"other in other: no stock at all", TPL_OTHER, TPL_OTHER, 3, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    template_group_node g{};
    template_oper_node o{};
    g.kind = c.group_kind;
    o.kind = c.oper_kind;
    double v = -9;
    EXPECT_EQ(ask_oper_stock_value(&s, &g, &o, c.slot, &v), c.result);
    EXPECT_NEAR(v, c.value, 1e-12);
  }
}

TEST(StartNames, NumbersKeepTheirWidthLettersCountUpToY) {
  struct Case {
    const char *start;
    int count, result;
    const char *failure;   // "" none
    const char *first, *last;
  } cases[] = {
      {"E001", 4, 1, "", "E001", "E004"},
      {"E9", 4, 1, "", "E9", "E12"},
      {"e01", 2, 1, "", "E01", "E02"},
      {"EA", 4, 1, "", "EA", "ED"},
      {"A", 25, 1, "", "A", "Y"},
      {"A", 26, 0, "02", "", ""},
      {"12", 2, 1, "", "12", "13"},
      {"007", 2, 1, "", "007", "008"},
      {"E-", 2, 0, "01", "", ""},
      {"", 1, 0, "01", "", ""},
      {"P12345678", 1, 0, "05", "", ""},
      {"E-", 0, 0, "01", "", ""},   // no groups: a bad end still fails first
      {"EZ", 0, 1, "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start);
    char names[30][TPL_NAME_SIZE] = {};
    const char *failure = nullptr;
    EXPECT_EQ(start_names(c.start, c.count, names, &failure), c.result);
    EXPECT_STREQ(failure ? failure : "", c.failure);
    if (c.result && c.count > 0) {
      EXPECT_STREQ(names[0], c.first);
      EXPECT_STREQ(names[c.count - 1], c.last);
    }
  }
}

TEST(TempPartName, TheFileNamesExtensionIsKept) {
  struct Case {
    const char *path, *temp;
  } cases[] = {
      {"D:\\work\\p7.prt", "D:\\work\\p7_temp.prt"},
      {"D:\\v1.2\\p7.prt", "D:\\v1.2\\p7_temp.prt"},   // not the folder's "."
      {"D:\\v1.2\\p7", "D:\\v1.2\\p7_temp.prt"},
      {"D:\\work\\a.b.prt", "D:\\work\\a.b_temp.prt"},
  };
  for (const Case &c : cases) {
    char out[300];
    temp_part_name(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.temp) << c.path;
  }
}

// A part with a set-up and CAM groups of the given names.
void cam_part() {
  kxtest::fresh_session("names.prt");
  ASSERT_EQ(UF_CAM_init_session(), 0);
  ASSERT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), 0);
  ASSERT_EQ(UF_SETUP_create(UF_PART_ask_display_part(), "TT"), 0);
}

tag_t named_group(const char *name) {
  tag_t g = NULL_TAG, setup = NULL_TAG, root = NULL_TAG;
  EXPECT_EQ(UF_NCPROG_create("TT", "PROGRAM", &g), 0);
  EXPECT_EQ(UF_OBJ_set_name(g, name), 0);
  UF_SETUP_ask_setup(&setup);
  UF_SETUP_ask_program_root(setup, &root);
  EXPECT_EQ(UF_NCGROUP_accept_member(root, g), 0);
  return g;
}

TEST(UniqueNames, NumberedFormsSkipNamesOfCamObjectsOnly) {
  cam_part();
  for (const char *n : {"CAV_R", "CAV_R_1", "E05", "E_05", "12"}) named_group(n);
  struct Case {
    const char *wanted, *name;
  } cases[] = {
      {"CAV_R", "CAV_R_2"}, {"E05", "E_6"}, {"E_05", "E_6"}, {"12", "13"}, {"FREE", "FREE"}, {"CAV_R_1", "CAV_R_2"},
  };
  for (const Case &c : cases) {
    char out[UF_OBJ_NAME_BUFSIZE];
    make_unique_prog_name(c.wanted, out, sizeof out);
    EXPECT_STREQ(out, c.name) << c.wanted;
  }
}

// A one-group tree holding the named operations (static nodes, not freed).
struct SmallTree {
  template_prog_group_node prog{};
  template_group_node group{};
  template_oper_node opers[4]{};
  SmallTree(std::initializer_list<const char *> names) {
    std::snprintf(prog.name, sizeof prog.name, "R");
    std::snprintf(group.name, sizeof group.name, "CAV-R");
    prog.groups = &group;
    int i = 0;
    for (const char *n : names) {
      std::snprintf(opers[i].name, sizeof opers[i].name, "%s", n);
      if (i > 0) opers[i - 1].next = &opers[i], opers[i].prev = &opers[i - 1];
      i++;
    }
    group.opers = i > 0 ? &opers[0] : nullptr;
  }
};

TEST(TreeNames, ACopyTakesTheFirstFreeNumberedFormKeepingSuffixNumbers) {
  struct Case {
    const char *taken, *wanted, *name;
  } cases[] = {
      {"CAV_R", "CAV_R", "CAV_R_1"},
      {"CAV_2", "CAV_2", "CAV_3"},
      {"CAV2", "CAV2", "CAV_3"},
      {"FIX_0_45", "FIX_0_45", "FIX_0_45_1"},
      {"zle_0_90", "ZLE_0_90", "ZLE_0_90_1"},         // keywords without regard to case
      {"ZLE-S0.2", "ZLE-S0.2", "ZLE-S0.2_1"},
      {"PLA_TOP-Z-0.2", "PLA_TOP-Z-0.2", "PLA_TOP-Z-0.2_1"},
      {"123", "123", "124"},
      {"cav-r", "CAV-R", "CAV-R_1"},                // the group's name, any case
      {"X", "FREE", "FREE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.wanted);
    SmallTree t{c.taken};
    char name[TPL_NAME_SIZE] = "";
    ASSERT_EQ(make_unique_tree_name(&t.prog, c.wanted, name, sizeof name), 1);
    EXPECT_STREQ(name, c.name);
  }
  // Each candidate is compared with the whole tree again.
  SmallTree full{"CAV_R", "CAV_R_1", "CAV_R_2"};
  char name[TPL_NAME_SIZE] = "";
  ASSERT_EQ(make_unique_tree_name(&full.prog, "CAV_R", name, sizeof name), 1);
  EXPECT_STREQ(name, "CAV_R_3");
  EXPECT_EQ(has_stock_or_depth_suffix("CAV-S0.3"), 1);
  EXPECT_EQ(has_stock_or_depth_suffix("CAV-Z-2"), 1);
  EXPECT_EQ(has_stock_or_depth_suffix("CAV_2"), 0);
  EXPECT_EQ(has_stock_or_depth_suffix("-0.5"), 0);
}

TEST(TreeNames, ACopyOwnsItsToolRecordsAndMarksBothChanged) {
  kxtest::fresh_session();
  SmallTree t{"CAV_FK_TOP-R"};
  template_oper_node &source = t.opers[0];
  std::snprintf(source.source_name, sizeof source.source_name, "CAV_FK_TOP-R");
  source.tool = static_cast<tool_libref_rec *>(std::calloc(1, sizeof(tool_libref_rec)));
  source.tool->tool_dia = 10;
  source.part_stock = 0.3;
  template_oper_node *copy = copy_oper_node(&t.prog, &source);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->name, "CAV_FK_TOP-R_1");
  ASSERT_NE(copy->tool, nullptr);
  EXPECT_NE(copy->tool, source.tool);   // freed with the copy, the source's stays
  EXPECT_EQ(copy->tool->tool_dia, 10);
  EXPECT_EQ(copy->part_stock, 0.3);
  EXPECT_EQ(copy->changed, 1);
  EXPECT_EQ(source.changed, 1);
  link_oper_after(&t.group, &source, copy);
  EXPECT_EQ(source.next, copy);
  EXPECT_EQ(copy->prev, &source);
  unlink_and_free_oper(&t.group, copy);
  EXPECT_EQ(source.next, nullptr);
  std::free(source.tool);
}

TEST(StartNameCheck, ANameAnNcGroupBearsStopsTheNaming) {
  cam_part();
  named_group("E02");
  template_group_node g2{}, g1{};
  template_prog_group_node p{};
  std::strcpy(g1.name, "CAV-R");
  std::strcpy(g2.name, "FIN-F");
  g1.next = &g2;
  p.groups = &g1;
  char start[384] = "e01";
  EXPECT_EQ(check_start_prog_nam(start, &p), 0);
  EXPECT_STREQ(start, "E01");
  EXPECT_NE(messages().find("E02"), std::string::npos) << messages();
  char other[384] = "E05";
  EXPECT_EQ(check_start_prog_nam(other, &p), 1);
}

TEST(TemplateTree, TheShippedTemplateGivesItsGroupsOperationsAndTools) {
  kxtest::fresh_session("electrodes.prt");
  template_prog_group_node *tree = nullptr, *groups = nullptr, *opers = nullptr;
  tag_t read_parts[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
  ASSERT_EQ(get_template_group_and_ope("kx_tpl_rough_finish.prt", 0, &tree, &groups, &opers, read_parts), 1) << messages();
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->name, "R");
  EXPECT_EQ(tree->kind, TPL_ROUGH);
  ASSERT_NE(tree->groups, nullptr);
  EXPECT_STREQ(tree->groups->name, "CAV-R");
  EXPECT_EQ(tree->groups->expanded, 0);
  const template_oper_node *o = tree->groups->opers;
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(o->name, "CAV_TOP-R");
  EXPECT_EQ(o->subtype, 260);
  EXPECT_STREQ(o->tool_name, "D10R0.5");
  ASSERT_NE(o->tool, nullptr);
  EXPECT_DOUBLE_EQ(o->tool->tool_r, 0.5);
  EXPECT_STREQ(o->template_part, "kx_tpl_rough_finish");
  EXPECT_EQ(o->tag, NULL_TAG);
  EXPECT_EQ(o->changed, 1);
  EXPECT_DOUBLE_EQ(o->part_stock, 0.3);
  EXPECT_EQ(o->has_stock_suffix, 0);
  ASSERT_NE(tree->next, nullptr);
  EXPECT_STREQ(tree->next->name, "F");
  EXPECT_EQ(count_template_groups(tree), 2);
  // The insert trees: groups expanded.
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(UF_PART_ask_display_part() != NULL_TAG, true);
  template_oper_node *found = nullptr;
  template_group_node *g = nullptr;
  template_prog_group_node *p = nullptr;
  EXPECT_EQ(find_oper_by_name(tree, "fix_text", &found, &g, &p), 1);
  EXPECT_STREQ(p->name, "F");
  free_template_tree(&tree);
  free_template_tree(&groups);
  free_template_tree(&opers);
}

// The displayed part's own tree (edit mode): a group with a blank and two
// operations whose names differ only in case are refused, naming them.
TEST(TemplateTree, NamesARowCannotResolveAreRefusedWhenRead) {
  struct Case {
    const char *group, *first, *second, *shown;
  } cases[] = {
      {"G 1", "A", "B", "G 1"},
      {"G1", "CAV", "cav", "cav"},
      {"G1", "CAV+1", "B", "CAV+1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown);
    cam_part();
    tag_t prog = named_group("R");
    tag_t group = NULL_TAG, a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(UF_NCPROG_create("TT", "PROGRAM", &group), 0);
    UF_OBJ_set_name(group, c.group);
    ASSERT_EQ(UF_NCGROUP_accept_member(prog, group), 0);
    ASSERT_EQ(UF_OPER_create("TT", "CAVITY_MILL", &a), 0);
    ASSERT_EQ(UF_OPER_create("TT", "CAVITY_MILL", &b), 0);
    UF_OBJ_set_name(a, c.first);
    UF_OBJ_set_name(b, c.second);
    ASSERT_EQ(UF_NCGROUP_accept_member(group, a), 0);
    ASSERT_EQ(UF_NCGROUP_accept_member(group, b), 0);
    template_prog_group_node *tree = nullptr, *groups = nullptr, *opers = nullptr;
    tag_t read_parts[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    EXPECT_EQ(get_template_group_and_ope("", 1, &tree, &groups, &opers, read_parts), 0);
    EXPECT_EQ(tree, nullptr);
    EXPECT_NE(messages().find(std::string("模板中的名称 ") + c.shown), std::string::npos) << messages();
  }
}

// Face and planar rows of the stock reset: a face-milling operation of the
// tree re-stocked from the dialog (finish stock REAL_9, rough REAL_5 with
// its extra 0.25), or from its template stocks with "-S"; a second reset
// gives the same values (nothing drifts by "-Z" added twice).
TEST(StockReset, FaceAndPlanarRowsFollowTheirKeyword) {
  struct Case {
    const char *name;
    int prog_kind;
    double dialog;                  // REAL_5 for rough, REAL_9 for finish
    double part, floor_stock;       // expected
    int offset_on;
    double offset;
  } cases[] = {
      {"FACE_ALL-F", TPL_FINISH, 0.1, 0.1, 0.1, 0, 0},
      {"FACE_ALL-F-Z-0.3", TPL_FINISH, 0.1, 0.1, 0, 1, -0.2},     // a negative floor goes to the tool
      {"FACE_ALL-F", TPL_FINISH, -0.05, -0.05, 0, 1, -0.05},
      {"FACE_ALL-F-Z0.02", TPL_FINISH, -0.05, -0.05, 0, 1, -0.03},
      {"FACE_ALL-F-Z0.1", TPL_FINISH, -0.05, -0.05, 0.05, 0, 0},   // past the offset: floor instead
      {"FACE_ALL-S0.2", TPL_FINISH, 0.1, 0.5, 0.3, 0, 0},          // template 0.3 / 0.1 plus 0.2
      {"FACE_EDM-F", TPL_FINISH, 0.1, 0.1, 0, 0, 0},
      {"FACE_EDM-R", TPL_ROUGH, 0.1, 0.35, 0.1, 0, 0},
      {"FACE_BOT-R-Z-0.5", TPL_ROUGH, 0, 0.25, 0, 0, 0},           // floor stops at 0
      {"PLAN_EDM-F-Z0.05", TPL_FINISH, 0.1, 0.1, 0.05, 0, 0},
      {"PLA_TOP_TO_BOT-F-Z0.02", TPL_FINISH, 0.1, 0.1, 0.02, 0, 0},
      {"SPOT_FACE-F", TPL_FINISH, 0.1, 0.3, 0.1, 0, 0},            // no keyword: stocks untouched
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cam_part();
    tag_t oper = NULL_TAG;
    ASSERT_EQ(UF_OPER_create("TT", "FACE_MILLING", &oper), 0);
    ASSERT_EQ(set_oper_part_floor_stock(oper, 0.3, 0.1), 1);
    template_oper_node o{};
    template_group_node g{};
    template_prog_group_node p{};
    std::snprintf(o.name, sizeof o.name, "%s", c.name);
    std::strcpy(g.name, "FACE");
    std::strcpy(p.name, c.prog_kind == TPL_ROUGH ? "R" : "F");
    o.kind = tpl_name_kind(c.name);
    o.type = UF_machining_operation_type;
    o.tag = oper;
    o.part_stock = 0.3, o.floor_stock = 0.1;
    g.kind = TPL_OTHER, g.opers = &o;
    p.kind = c.prog_kind, p.groups = &g;
    template_run run{};
    template_run_settings_defaults(&run.settings);
    run.settings.real_5 = run.settings.real_9 = c.dialog;
    run.tree = &p;
    run.mcs = oper;   // any object: these rows take no height from it
    run.mcs_code = 101;
    for (int pass = 0; pass < 2; pass++) {
      ASSERT_EQ(reset_all_oper_stock_and_cut_depth(&run), 1);
      double part = 0, floor_stock = 0, offset = 0;
      int on = 0;
      ask_oper_part_floor_stock(oper, &part, &floor_stock);
      UF_PARAM_ask_int_value(oper, UF_PARAM_TL_Z_OFFSET_TOG, &on);
      UF_PARAM_ask_double_value(oper, UF_PARAM_TL_Z_OFFSET, &offset);
      EXPECT_NEAR(part, c.part, 1e-9) << "pass " << pass;
      EXPECT_NEAR(floor_stock, c.floor_stock, 1e-9) << "pass " << pass;
      EXPECT_EQ(on, c.offset_on) << "pass " << pass;
      if (c.offset_on) {
        EXPECT_NEAR(offset, c.offset, 1e-9) << "pass " << pass;
      }
      EXPECT_EQ(o.changed, 1);
    }
  }
}

// The reset refuses without a machining frame or with a tilted one, and
// passes over a node without an operation.
TEST(StockReset, NeedsAnAlignedFrame) {
  cam_part();
  tag_t oper = NULL_TAG;
  ASSERT_EQ(UF_OPER_create("TT", "FACE_MILLING", &oper), 0);
  template_oper_node o{};
  template_group_node g{};
  template_prog_group_node p{};
  std::strcpy(o.name, "FACE_ALL-F");
  std::strcpy(p.name, "F");
  g.opers = &o, p.groups = &g, p.kind = TPL_FINISH;
  template_run run{};
  template_run_settings_defaults(&run.settings);
  run.tree = &p;
  EXPECT_EQ(reset_oper_stock_and_cut_dept(&run, &o), 0) << "no operation yet";
  o.tag = oper;
  EXPECT_EQ(reset_oper_stock_and_cut_dept(&run, &o), 0);
  EXPECT_NE(messages().find("MCS_KX_0"), std::string::npos) << messages();
  run.mcs = oper, run.mcs_code = 0;
  EXPECT_EQ(reset_oper_stock_and_cut_dept(&run, &o), 0);
  EXPECT_NE(messages().find("轴不一致"), std::string::npos) << messages();
}

// Start points: one hidden point (layer 253, blanked) per node, at most 100.
TEST(StartPoints, TheFirstHundredPointsOfTheListBecomeHiddenPoints) {
  kxtest::fresh_session("points.prt");
  tpl_point_node *list = nullptr, **tail = &list;
  for (int i = 0; i < 120; i++) {
    auto *n = static_cast<tpl_point_node *>(std::calloc(1, sizeof(tpl_point_node)));
    n->point[0] = i, n->point[1] = -i, n->point[2] = 5;
    *tail = n, tail = &n->next;
  }
  tag_t tags[100];
  int count = -1;
  ASSERT_EQ(create_start_points(list, &count, tags), 1);
  EXPECT_EQ(count, 100);
  double at[3];
  ASSERT_EQ(UF_CURVE_ask_point_data(tags[99], at), 0);
  EXPECT_EQ(at[0], 99);
  EXPECT_EQ(at[1], -99);
  UF_OBJ_disp_props_t props;
  ASSERT_EQ(UF_OBJ_ask_display_properties(tags[0], &props), 0);
  EXPECT_EQ(props.layer, 253);
  EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
  free_point_list(list);
  ASSERT_EQ(create_start_points(nullptr, &count, tags), 1);
  EXPECT_EQ(count, 0);
}

// The byte copy: whole files (an empty one too) and a missing source.
TEST(CopyFileBytes, CopiesEveryByteAndRefusesAMissingSource) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir.file("temp"));
  kxtest::fresh_session("copy.prt", dir.path);
  std::string bytes("\x00\x01\r\n\x1a\xff tail", 10);
  for (const std::string &content : {std::string(), bytes}) {
    kxtest::write_file(dir.file("temp/from.bin"), content);
    EXPECT_EQ(copy_file_bytes("D:\\kx_conf\\temp\\from.bin", "D:\\kx_conf\\temp\\to.bin"), 1);
    EXPECT_EQ(kxtest::read_file(dir.file("temp/to.bin")), content);
  }
  EXPECT_EQ(copy_file_bytes("D:\\kx_conf\\temp\\none.bin", "D:\\kx_conf\\temp\\to2.bin"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("temp/to2.bin")));
}

// Three electrode records in list order: E1 and E2 with a base (base points
// at z 2 and 5, x -10 and 40, y 0 and 8), a whole-solid one W lower than
// both, which takes no part in the extremes.
struct ElectrodeSet {
  elec_cam_data rec[3];
  ElectrodeSet() {
    std::memset(rec, 0, sizeof rec);
    struct Box {
      tag_t tag;
      double min[3], max[3], base[3];
      char whole;
    } boxes[3] = {
        {101, {-20, -5, 2}, {0, 5, 12}, {-10, 0, 2}, 0},
        {102, {30, 3, 5}, {50, 13, 9}, {40, 8, 5}, 0},
        {103, {-40, -40, -30}, {60, 60, 1}, {10, 10, -30}, 1},
    };
    for (int i = 0; i < 3; i++) {
      cam_elec_data &d = rec[i].elec_data;
      d.elec_tag = boxes[i].tag;
      std::memcpy(d.elec_box_min, boxes[i].min, sizeof d.elec_box_min);
      std::memcpy(d.elec_box_max, boxes[i].max, sizeof d.elec_box_max);
      std::memcpy(d.edm_face_centre, boxes[i].base, sizeof d.edm_face_centre);
      d.whole_solid = boxes[i].whole;
      rec[i].next = i < 2 ? &rec[i + 1] : nullptr;
    }
  }
};

TEST(ElectrodeSet, AnElectrodeReachesTheExtremeBaseAlongTheMcsDirection) {
  ElectrodeSet set;
  const elec_cam_data *e1 = &set.rec[0], *e2 = &set.rec[1], *w = &set.rec[2];
  struct Case {
    int code;
    const elec_cam_data *electrode;
    int reaches;
  } cases[] = {
      // lowest base z is E1's 2: E2's box starts at 5
      {101, e1, 1}, {104, e2, 0}, {101, w, 1},
      // highest base z is E2's 5: E1's box goes up to 12, W's only to 1
      {201, e1, 1}, {203, e2, 1}, {202, w, 0},
      // y: lowest base 0 (E2 starts at 3), highest 8 (E1 ends at 5)
      {301, e1, 1}, {302, e2, 0}, {401, e1, 0}, {404, e2, 1},
      // x: lowest base -10, highest 40
      {501, e2, 0}, {501, e1, 1}, {601, e1, 0}, {602, e2, 1},
      // codes of no direction always reach
      {0, e2, 1}, {105, e2, 1}, {700, e2, 1}, {-1, e2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(elec_reaches_set_extreme(set.rec, c.electrode, c.code), c.reaches);
  }
  // Without an electrode that has a base there is no extreme to reach.
  EXPECT_EQ(elec_reaches_set_extreme(w, w, 101), 0);
  EXPECT_EQ(elec_reaches_set_extreme(nullptr, e1, 201), 0);
}

TEST(ElectrodeSet, AnOperationsBoxJoinsItsElectrodesBoxesAndMeasuresOtherBodies) {
  kxtest::fresh_session("bodies.prt");
  ElectrodeSet set;
  // A body that is no electrode of the list is measured: a block 1 x 2 x 3
  // at (100, 0, -50).
  double corner[3] = {100, 0, -50};
  char *sizes[3] = {const_cast<char *>("1"), const_cast<char *>("2"), const_cast<char *>("3")};
  tag_t feature = NULL_TAG, block = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &block), 0);

  const elec_cam_data *found = nullptr;
  EXPECT_EQ(find_elec_cam_data(set.rec, 102, &found), 1);
  EXPECT_EQ(found, &set.rec[1]);
  EXPECT_EQ(find_elec_cam_data(set.rec, block, &found), 0);

  struct Case {
    const char *what;
    std::vector<tag_t> bodies;
    int result;
    double min[3], max[3];
  } cases[] = {
      {"one electrode", {102}, 1, {30, 3, 5}, {50, 13, 9}},
      {"two electrodes", {101, 102}, 1, {-20, -5, 2}, {50, 13, 12}},
      {"an electrode and a measured block", {102, block}, 1, {30, 0, -50}, {101, 13, 9}},
      {"no bodies: the points as given", {}, 1, {7, 7, 7}, {8, 8, 8}},
      {"a body that cannot be measured", {101, NULL_TAG}, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    template_oper_node oper;
    std::memset(&oper, 0, sizeof oper);
    oper.bodies = c.bodies.data();
    oper.body_count = static_cast<int>(c.bodies.size());
    double min[3] = {7, 7, 7}, max[3] = {8, 8, 8};
    ASSERT_EQ(ask_oper_bodies_box(set.rec, &oper, min, max), c.result);
    if (c.result == 0) continue;
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(min[k], c.min[k], 1e-6) << k;
      EXPECT_NEAR(max[k], c.max[k], 1e-6) << k;
    }
  }
}

}  // namespace
