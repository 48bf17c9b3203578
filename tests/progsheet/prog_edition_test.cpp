// What the program-sheet editions rely on, as tables: the stock a tool's
// name tells, the proposed part number, programme names that would share
// an NC file and the programme information file's fields; the hand-made
// insert edition's workbook cells read by openpyxl; the grouped insert
// edition's type and material texts, and its material and clamp cells; and
// the times of the grouped insert edition's programmes (split by tool
// number) against an independent sum over their stored motions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "shell_output.hpp"
#include "progsheet_test_steps.hpp"
#include "prog_edition.h"
#include "prog_edition_internal.h"
#include "prog_elec_views.h"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_modl.h"
#include "uf_param.h"

namespace {

// Records of the given names and times in one group, or one per group.
struct Programs {
  prog_group_list list;
  std::vector<prog_info_record> records;
  Programs(const std::vector<std::string>& names, const std::vector<double>& times, bool one_group = true)
      : records(names.size()) {
    std::memset(&list, 0, sizeof list);
    list.group_count = one_group ? 1 : static_cast<int>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      init_prog_record(&records[i]);
      std::snprintf(records[i].prog_name, sizeof records[i].prog_name, "%s", names[i].c_str());
      records[i].mach_time = i < times.size() ? times[i] : 1.0;
      records[i].lowest_z = -5;
      if (one_group) {
        records[i].next = i + 1 < names.size() ? &records[i + 1] : nullptr;
      } else {
        std::snprintf(list.group_names[i], sizeof list.group_names[i], "G%zu", i + 1);
        list.heads[i] = &records[i];
      }
    }
    if (one_group) {
      std::strcpy(list.group_names[0], "G1");
      list.heads[0] = records.empty() ? nullptr : &records[0];
    }
  }
};

TEST(ProgEditionDialog, PartNumberFromTheShortName) {
  struct Row {
    const char* part;
    const char* type;  // nullptr: no key
    int result;
    const char* expected;
  } rows[] = {
      {"A123-CAV01", "2", 1, "CAV01"}, {"ABC", "2", 1, "ABC"},         {"A123_CAV01", "3", 1, "CAV01"},
      {"A123-CAV01", "1", 1, "A123-CAV01"}, {"A123-CAV01", "0", 1, "given"}, {"A123-CAV01", "4", 1, ""},
      {"A123-CAV01", "7", 1, ""},      {"A123-CAV01", "2.9", 1, "CAV01"}, {"A123-CAV01", nullptr, 0, ""},
  };
  for (const Row& r : rows) {
    kxtest::TempDir dir;
    kxtest::fresh_session(dir.file(std::string(r.part) + ".prt"));
    std::string config = dir.file("config_prog_sheet_mr.def");
    kxtest::write_file(config, r.type ? std::string("dlg_part_no_filling_in_type: ") + r.type + "\n" : "x: 1\n");
    char out[256] = "unchanged";
    EXPECT_EQ(fill_dlg_part_no(config.c_str(), "given", out, sizeof out), r.result) << r.part << " " << r.type;
    EXPECT_STREQ(out, r.expected) << r.part << " " << (r.type ? r.type : "(none)");
  }
}

TEST(ProgEditionPosts, ProgrammeNamesThatShareAnNcFile) {
  struct Row {
    std::vector<std::string> names;
    bool one_group;
    const char* clash;  // nullptr: none
  } rows[] = {
      {{"P1", "P2"}, true, nullptr},
      {{"P1", "P1"}, true, "P1"},
      {{"P1", "p1"}, true, "P1"},      // the file system ignores case
      {{"P1", "P2", "P1"}, false, "P1"},  // across groups
      {{"P1"}, true, nullptr},
      {{}, true, nullptr},
  };
  for (const Row& r : rows) {
    Programs p(r.names, {}, r.one_group);
    char clash[128] = "";
    EXPECT_EQ(prog_edition_name_clash(&p.list, clash, sizeof clash), r.clash ? 1 : 0) << r.names.size();
    if (r.clash) {
      EXPECT_STREQ(clash, r.clash);
    }
  }
}

TEST(ProgEditionPostinfo, SeparatorsInsideValuesBecomeBlanks) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("job.prt"));
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  prog_sheet_state_defaults(&run.state);
  run.post_type = "mr_man";
  std::snprintf(run.state.nc_file_dir, sizeof run.state.nc_file_dir, "%s", dir.path.c_str());
  std::strcpy(run.state.mould_no, "M^1");
  std::strcpy(run.solid_kl_size, "60x40x20");
  Programs p({"P^1"}, {12.4});
  std::strcpy(p.list.group_names[0], "G\n1");
  std::strcpy(p.records[0].remark, "H1^line\r\nnext");
  ASSERT_EQ(write_postinfo_file(&run, &p.list, 0.0, 5.0, "13"), 1);
  std::string text = kxtest::read_file(dir.file("job.postinfo"));
  // One header line and one programme line, each with all its fields.
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(text.substr(0, 24), "post_type:mr_man^mould_c");
  EXPECT_NE(text.find("^mould_code:M 1^part_code:"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\ngroup_name:G 1^prog_name:P 1^"), std::string::npos) << text;
  EXPECT_NE(text.find("^desc:H1 line  next"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '^'), 5 + 14 - 1) << text;
}

// ---- On the insert scene

// The workflow's insert programmed by cam_programme_scene:ufusr_insert,
// made once.
ProgrammedScene& insert_scene() {
  static ProgrammedScene s("cam_programme_scene:ufusr_insert");
  return s;
}

tag_t object_named(const char* name) {
  tag_t t = NULL_TAG;
  UF_OBJ_cycle_by_name(name, &t);
  return t;
}

TEST(ProgEditionQueries, StockThatTheToolNameTells) {
  ProgrammedScene& s = insert_scene();
  ASSERT_TRUE(s.made);
  kxtest::fresh_session("x.prt", s.conf);
  ASSERT_TRUE(kxfix::open_as_display_part(s.part));
  tag_t d10 = object_named("D10R0.5"), d6 = object_named("D6");
  ASSERT_NE(d10, NULL_TAG);
  ASSERT_NE(d6, NULL_TAG);
  ASSERT_EQ(UF_PARAM_set_double_value(d10, UF_PARAM_TL_DIAMETER, 9.9), 0);
  ASSERT_EQ(UF_PARAM_set_double_value(d6, UF_PARAM_TL_DIAMETER, 6.2), 0);
  struct Row {
    tag_t tool;
    const char* name;  // nullptr: as the scene named it
    double stock;
  } rows[] = {
      {d10, nullptr, 0.05},   // D10R0.5 at 9.9
      {d6, nullptr, -0.1},    // D6 at 6.2
      {d6, "BALL6", 0},       {d6, "NONE", 0},  {d6, "DR5", 0},
      {d6, "D6.5X", 0.15},    // the digits and points after D
  };
  for (const Row& r : rows) {
    if (r.name) {
      ASSERT_EQ(UF_OBJ_set_name(r.tool, r.name), 0);
    }
    EXPECT_NEAR(ask_tool_name_dia_stock(r.tool), r.stock, 1e-9) << (r.name ? r.name : "scene name");
  }
}

TEST(ProgEditionTimes, ProgrammesSplitByToolHoldTheSumOfTheirMotions) {
  ProgrammedScene& s = insert_scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  kxtest::fresh_session("x.prt", s.conf);
  ASSERT_TRUE(kxfix::open_as_display_part(s.part));
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  run.config_path = "D:\\kx_conf\\config_prog_sheet_mr_auto.def";
  prog_sheet_state_defaults(&run.state);
  std::snprintf(run.state.nc_file_dir, sizeof run.state.nc_file_dir, "%s", work.file("nc").c_str());
  run.state.use_ug_prog_time = 0;
  run.state.allow_all_oper_in_one_group = 1;
  run.part_ordinal = 1;
  std::strcpy(run.posts[0].name, "POST_A");
  std::strcpy(run.posts[0].extension, "nc");
  run.posts[0].used = 1;
  tag_t picked = object_named("INS-F01");
  ASSERT_NE(picked, NULL_TAG);
  prog_group_list list;
  std::memset(&list, 0, sizeof list);
  tag_t mcs = NULL_TAG;
  ASSERT_EQ(collect_selected_programs(&run, &list, &mcs, &picked, 1), 1);
  ASSERT_EQ(list.group_count, 1);
  tag_t matrix = NULL_TAG;
  double origin[3];
  ASSERT_EQ(UF_CSYS_ask_csys_info(mcs, &matrix, origin), 0);
  // Programmes "1" (face milling and z-level, tool 1) and "2" (tool 2).
  std::vector<int> members;
  for (prog_info_record* r = list.heads[0]; r; r = r->next) {
    ASSERT_EQ(post_cls_read_depth_and_tim(&run, r), 1) << r->prog_name;
    members.push_back(r->oper_count);
    double expected = 0, lowest = 1e9;
    for (int i = 0; i < r->oper_count; ++i) {
      // Each member has its own CLSF: its first move is free.
      bool first = true;
      double last[3] = {0, 0, 0};
      expected += motion_minutes(r->opers[i], run.state.rapid_feed, &first, last);
      KX_PATH_figures_t f;
      ASSERT_EQ(KX_PATH_ask_figures(r->opers[i], &f), 0);
      lowest = std::min(lowest, f.lowest_z);
    }
    ASSERT_GT(expected, 0.1) << r->prog_name;
    EXPECT_NEAR(r->mach_time, expected, expected * 0.005) << r->prog_name;
    EXPECT_NEAR(r->lowest_z, lowest - origin[2], 0.001) << r->prog_name;
  }
  EXPECT_EQ(members, (std::vector<int>{2, 1}));
  prog_free_group_list(&list);
}

// An insert edition run by kxrun on the scene's part with the answers, in
// a folder of its own; the workbook's cells as read_workbook.py lists them
// (empty when the run failed, named in the failure).
struct InsertRun {
  kxtest::TempDir work;
  std::string cells;
  InsertRun(const ProgrammedScene& s, const char* command, const std::string& answers) {
    if (std::system(("mkdir -p '" + work.file("drives") + "' && cp -r '" + s.conf + "' '" + work.file("conf") + "'")
                        .c_str()) != 0) {
      ADD_FAILURE() << "cannot copy the configuration";
      return;
    }
    kxtest::write_file(work.file("answers"), answers);
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf",
                                             work.file("conf"), "--drives", work.file("drives"), "--part", s.part,
                                             "--answers", work.file("answers"), "--save", work.file("out.prt"),
                                             "--app", "cam", command});
    if (r.exit_code != 0) {
      ADD_FAILURE() << command << ": " << r.out << r.err;
      return;
    }
    cells = kxtest::shell_output("/usr/bin/python3 '" + kxtest::source_dir() + "/tests/sheetlists/read_workbook.py' '" +
                                 work.file("drives/e/NC/insert.xlsx") + "' 2>&1");
  }
};

TEST(ProgEditionRun, InsertWorkbookHoldsTheInsertsCells) {
  ProgrammedScene& s = insert_scene();
  ASSERT_TRUE(s.made);
  // INS-F01 on the first post, part type 前模, the workbook on; the
  // program information asks four times about the two tools.
  InsertRun run(s, "cavity_setup_sheet_manual",
                "pick name=INS-F01\nset MULTI_LIST_0 0\nok\nset STR_0 M7\nset OPTION_6 1\n"
                "set WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\ncancel\n"
                "button 不再提示\nbutton 不再提示\nbutton 不再提示\nbutton 不再提示\n");
  const std::string& cells = run.cells;
  EXPECT_NE(cells.find("B2=M7"), std::string::npos) << cells;
  EXPECT_NE(cells.find("K2=INS-01"), std::string::npos) << cells;
  EXPECT_NE(cells.find("K3=前模"), std::string::npos) << cells;
  EXPECT_NE(cells.find("B6=INS-F01"), std::string::npos) << cells;
  // The information file beside it is the hand-made insert edition's.
  std::string info = kxtest::read_file(run.work.file("drives/e/NC/insert.postinfo"));
  EXPECT_EQ(info.rfind("post_type:mr_man^mould_code:M7^", 0), 0u) << info;
}

TEST(ProgEditionNotes, InsertTypeAndMaterialTexts) {
  // The choice "BY-RECORD" asks for the record's type; "NONE" is the
  // choice under which no material is shown.
  struct TypeRow {
    const char *choice;
    int have_material, elec_type;
    const char *type;
  } const types[] = {
      {"前模", 0, 1, "前模"},        // a plain choice stands
      {"BY-RECORD", 1, 1, "T-ONE"},  // the record's type 1
      {"BY-RECORD", 1, 2, "T-TWO"},  // and type 2
      {"BY-RECORD", 1, 3, ""},       // another type: none
      {"BY-RECORD", 0, 1, ""},       // a record without materials gives none
  };
  for (const TypeRow &r : types)
    EXPECT_STREQ(prog_insert_type_text(r.choice, "BY-RECORD", r.have_material, r.elec_type, "T-ONE", "T-TWO"), r.type)
        << r.choice << " " << r.elec_type;
  struct MaterialRow {
    int use_body;
    int have_attribute;
    const char *attribute;
    int have_material;
    const char *choice;
    const char *material;  // nullptr: from the record's entries
  } const materials[] = {
      {0, 1, "P20", 0, "S136", "S136"},  // own material off: the choice, whatever the body holds
      {0, 0, "", 0, "NONE", ""},         // the none choice shows nothing
      {1, 1, "P20", 1, "S136", "P20"},   // the body's own material first
      {1, 1, "", 0, "S136", "S136"},     // an empty one gives the choice
      {1, 1, "", 0, "NONE", ""},         // unless that is the none choice
      {1, 0, "", 0, "S136", "S136"},     // no attribute, no record: the choice
      {1, 0, "", 0, "", ""},
      {1, 0, "", 1, "S136", nullptr},    // no attribute, a record naming materials
  };
  for (const MaterialRow &r : materials) {
    const char *got = prog_insert_material_text(r.use_body, r.have_attribute, r.attribute, r.have_material, r.choice,
                                                "NONE");
    if (!r.material)
      EXPECT_EQ(got, nullptr) << r.choice;
    else
      EXPECT_STREQ(got ? got : "(null)", r.material) << r.use_body << " " << r.attribute << " " << r.choice;
  }
}

TEST(ProgEditionRun, GroupedInsertWorkbookHoldsMaterialAndClamp) {
  // The insert carries MR_MATERAL P20 and the clamp EROWA / ER-009; the
  // workbook's material and clamp cells are on.
  static ProgrammedScene s("cam_programme_scene:ufusr_insert_noted",
                           "sed -i -e \"s/^require_material: 0/require_material: 1\\nmaterial_row: 4\\nmaterial_column: 11/\" "
                           "-e \"s/^require_excel_clamp_name: 0/require_excel_clamp_name: 1\\nclamp_name_row: 5\\nclamp_name_column: 11/\" "
                           "-e \"s/^require_excel_clamp_type: 0/require_excel_clamp_type: 1\\nclamp_type_row: 6\\nclamp_type_column: 11/\" "
                           "\"$1/config_prog_sheet_mr_auto.def\"");
  ASSERT_TRUE(s.made);
  InsertRun run(s, "cavity_setup_sheet_grouped",
                "pick name=INS-F01\nset MULTI_LIST_0 0\nok\nset STR_0 M7\nset TOGGLE_70 on\n"
                "set WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\ncancel\n");
  const std::string& cells = run.cells;
  EXPECT_NE(cells.find("K2=INS-01"), std::string::npos) << cells;
  EXPECT_NE(cells.find("K4=P20"), std::string::npos) << cells;
  EXPECT_NE(cells.find("K5=EROWA"), std::string::npos) << cells;
  EXPECT_NE(cells.find("K6=ER-009"), std::string::npos) << cells;
}

TEST(ProgEditionNotes, SizeNoteOrderFollowsTheMachiningSystem) {
  // The size note takes the extents of the bodies' box in the machining
  // system. For every square orientation that gives the length, width and
  // height the orientation table asks of the absolute box (extents 10, 20,
  // 30 along X, Y, Z).
  struct Row {
    int code;
    double z[3], second[3];  // Z axis, and the X axis (codes 1xx-4xx) or the Y axis (5xx, 6xx)
    double lwh[3];
  } const rows[] = {
      {101, {0, 0, 1}, {1, 0, 0}, {10, 20, 30}},   {102, {0, 0, 1}, {0, 1, 0}, {20, 10, 30}},
      {103, {0, 0, 1}, {-1, 0, 0}, {10, 20, 30}},  {104, {0, 0, 1}, {0, -1, 0}, {20, 10, 30}},
      {202, {0, 0, -1}, {0, 1, 0}, {20, 10, 30}},  {203, {0, 0, -1}, {-1, 0, 0}, {10, 20, 30}},
      {301, {0, 1, 0}, {1, 0, 0}, {10, 30, 20}},   {302, {0, 1, 0}, {0, 0, 1}, {30, 10, 20}},
      {403, {0, -1, 0}, {-1, 0, 0}, {10, 30, 20}}, {404, {0, -1, 0}, {0, 0, -1}, {30, 10, 20}},
      {501, {1, 0, 0}, {0, 1, 0}, {30, 20, 10}},   {502, {1, 0, 0}, {0, 0, 1}, {20, 30, 10}},
      {603, {-1, 0, 0}, {0, -1, 0}, {30, 20, 10}}, {604, {-1, 0, 0}, {0, 0, -1}, {20, 30, 10}},
  };
  auto cross = [](const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  const double lo[3] = {5, -7, 2}, hi[3] = {15, 13, 32}, origin[3] = {1, 2, 3};
  for (const Row &r : rows) {
    double x[3], y[3];
    if (r.code < 500) {
      std::memcpy(x, r.second, sizeof x);
      cross(r.z, x, y);
    } else {
      std::memcpy(y, r.second, sizeof y);
      cross(y, r.z, x);
    }
    const double matrix[9] = {x[0], x[1], x[2], y[0], y[1], y[2], r.z[0], r.z[1], r.z[2]};
    ASSERT_EQ(mcs_view_code_of_matrix(matrix), r.code);
    double mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
    for (int c = 0; c < 8; ++c) {
      const double p[3] = {(c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1], (c & 4) ? hi[2] : lo[2]};
      double local[3];
      MY_map_point_abs_to_csys(origin, matrix, p, local);
      for (int k = 0; k < 3; ++k) {
        mn[k] = c == 0 ? local[k] : std::min(mn[k], local[k]);
        mx[k] = c == 0 ? local[k] : std::max(mx[k], local[k]);
      }
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mx[k] - mn[k], r.lwh[k], 1e-9) << r.code << " axis " << k;
  }
}

TEST(ProgEditionViews, InsertHeightOrdinateTextPlaces) {
  // member 0 front (bottom at low y), 1 front (bottom at high y), 2 side
  // (bottom at high x), 3 side (bottom at low x); which 1 bottom, 2 top;
  // positions along the dimension axis. t < 0: no dogleg.
  struct Row {
    int member, which;
    double o, lo, hi, t;
    const char *why;
  } const rows[] = {
      {0, 1, 100, 97, 100, 97.85, "origin on the top of a part 3 high: beside the origin"},
      {0, 1, 100, 80, 100, -1, "origin on the top of a tall part: no dogleg"},
      {0, 1, 102, 97, 100, 95.55, "origin just above the top"},
      {0, 1, 110, 97, 100, 97.85, "origin far above a part 3 high: beside the top"},
      {0, 1, 100, 98, 110, 97.85, "bottom 2 below the origin"},
      {0, 1, 100, 95.7, 110, -1, "bottom 4.3 below: room enough"},
      {0, 1, 100, 95.701, 110, -1, "compared at 2 decimals"},
      {0, 2, 100, 80, 102, 106.45, "top 2 above the origin"},
      {1, 1, 100, 80, 98, 97.85, "origin above both ends"},
      {1, 1, 99, 80, 101, 105.45, "origin inside, bottom 2 beyond"},
      {1, 1, 80, 80, 83, 86.45, "origin on the low end"},
      {1, 1, 79, 80, 83, 89.75, "origin just below the low end"},
      {1, 2, 99, 96, 120, 96.85, "origin inside, top 3 away"},
      {2, 2, 100, 97, 120, 93.55, "side: origin inside, top 3 away"},
      {2, 1, 100, 70, 102, 102.15, "side: bottom 2 beyond the origin"},
      {3, 2, 100, 70, 98, 93.55, "side alt: top 2 below the origin"},
      {3, 1, 100, 99, 120, 93.55, "side alt: bottom 1 below the origin"},
      {3, 1, 100, 97, 100, 93.55, "side alt: origin on the high end"},
  };
  for (const Row &r : rows) {
    double t = -99;
    int dogleg = prog_height_dim_rule(r.member, r.which, r.o, r.lo, r.hi, &t);
    EXPECT_EQ(dogleg, r.t >= 0 ? 1 : 0) << r.why;
    if (r.t >= 0) {
      EXPECT_NEAR(t, r.t, 1e-9) << r.why;
    }
  }
}

TEST(ProgEditionRun, ManualInsertHeightOrdinatesFromTheMachiningOrigin) {
  ProgrammedScene& s = insert_scene();
  ASSERT_TRUE(s.made);
  InsertRun run(s, "cavity_setup_sheet_manual",
                "pick name=INS-F01\nset MULTI_LIST_0 0\nok\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nok\ncancel\n"
                "button 不再提示\nbutton 不再提示\nbutton 不再提示\nbutton 不再提示\n");
  // What the second (front) view's ordinates say, from the saved part.
  kxtest::RunResult dump = kxtest::run_kxrun({"--dump", run.work.file("out.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  std::vector<double> shown;
  size_t at = 0;
  while ((at = dump.out.find("ordinate dimension value=", at)) != std::string::npos) {
    size_t end = dump.out.find('\n', at);
    std::string line = dump.out.substr(at, end - at);
    if (line.find("view ORTHO@") != std::string::npos) shown.push_back(std::atof(line.c_str() + 25));
    at = end;
  }
  std::sort(shown.begin(), shown.end());
  // The same from the part itself: the scene puts the machining origin on
  // the insert's top, so the ordinates are 0 there and the insert's height
  // at its lowest level.
  kxtest::fresh_session("x.prt", s.conf);
  ASSERT_TRUE(kxfix::open_as_display_part(s.part));
  tag_t insert = object_named("INSERT");
  ASSERT_NE(insert, NULL_TAG);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(insert, box), 0);
  std::vector<double> expected = {0.0, box[5] - box[2]};
  ASSERT_EQ(shown.size(), 2u) << dump.out.substr(0, 400);
  EXPECT_NEAR(shown[0], expected[0], 0.01);
  EXPECT_NEAR(shown[1], expected[1], 0.01);
  EXPECT_GT(expected[1], 1.0);
}

}  // namespace
