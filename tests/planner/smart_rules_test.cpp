// The smart schemes: rows picked from a scheme by kind, class and tool size
// or made from library tools, the rule families, and the whole rebuild of the
// table from the electrodes' gaps and fillet radii.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "plan_fixtures.hpp"
#include "planner_core.h"
#include "smart_rules.h"

namespace {

using planfix::ConfCopy;

// A radius of half the diameter makes a ball (R2 is 4 mm with r 2), 0 a flat end, and a value
// between them a bull nose such as D4R0.5.
struct Tool {
  const char *name;
  double dia, r, feed;
};

// The library every case uses unless it builds its own.
const std::vector<Tool> kLibrary = {
    {"D10", 10, 0, 2500}, {"D6", 6, 0, 2500},    {"D4", 4, 0, 2000},   {"D3", 3, 0, 1800},
    {"D2", 2, 0, 1500},   {"R3", 6, 3, 2000},    {"R2", 4, 2, 2000},   {"R1.5", 3, 1.5, 1800},
    {"R1", 2, 1, 1500},   {"D4R0.5", 4, 0.5, 2000}, {"D6R1", 6, 1, 2200}, {"D8R1", 8, 1, 2200},
};

// A scheme row: class, kind, tool and description.
struct Row {
  // In these cases 1 is roughing, 2 the middle pass and 3 finishing; kSmartScheme also holds a
  // base row of class 6.
  int rmf;
  const char *kind, *tool, *des;
};

// Owns everything a smart scheme call reads or writes, so that each case starts from its own
// configuration copy, library, scheme, empty table and electrodes. The structures point into one
// another, so a fixture is built in place and not copied: a copy would free the same rows twice.
struct Fixture {
  ConfCopy conf;
  std::vector<tool_libref_rec> tool_recs;
  template_def scheme;
  static_tool_path table;
  face_angle_record classes;
  elec_cam_data *electrodes = nullptr;
  int refused = 0;

  explicit Fixture(const std::vector<Row> &rows, const std::vector<Tool> &library = kLibrary)
  {
    // The vector gets its full size before any record is linked. The next pointers aim at its
    // elements, so growing it later would leave them dangling.
    tool_recs.resize(library.size());
    for (size_t i = 0; i < library.size(); i++) {
      tool_libref_rec &t = tool_recs[i];
      MY_clear_tool_libref_rec(&t);
      std::snprintf(t.tool_name, sizeof t.tool_name, "%s", library[i].name);
      t.tool_dia = library[i].dia;
      t.tool_r = library[i].r;
      t.cut_feed = library[i].feed;
      t.speed = 6000;
      t.per_cut_depth = 0.2;
      t.step_dis = 0.3;
      t.next = i + 1 < library.size() ? &tool_recs[i + 1] : nullptr;
    }
    std::memset(&scheme, 0, sizeof scheme);
    for (const Row &r : rows) add_scheme_row(r);
    init_static_tool_path(&table);
    std::memset(&classes, 0, sizeof classes);
  }
  ~Fixture()
  {
    // Table rows keep source_oper pointers to the scheme's own rows, so the table goes before the
    // scheme.
    free_static_tool_path(&table);
    free_elec_anay_list(&electrodes);
    // The list function frees a chain from its head, but scheme is a member and not a heap block.
    // A heap copy of the head takes over the row chain and is freed with it; the member's pointers
    // are stale afterwards and nothing reads them.
    template_def *head = (template_def *)std::calloc(1, sizeof *head);
    *head = scheme;
    free_template_def_list(&head);
  }
  // Appends at the tail, so the scheme keeps the order of the case's list, which the leading-row
  // rule depends on. The texts are copied, so the caller's strings need only last for the call.
  void add_scheme_row(const Row &r)
  {
    template_oper *o = (template_oper *)std::calloc(1, sizeof *o);
    o->state = 1;
    o->rmf = r.rmf;
    o->feed = 1000;
    o->speed = 5000;
    o->step_or_depth = 0.5;
    // Scheme rows carry no stock of their own; rows made from the library are expected to show the
    // same mark.
    o->part_stock = o->floor_stock = PLAN_NO_STOCK;
    std::snprintf(o->oper_des, sizeof o->oper_des, "%s", r.des);
    std::snprintf(o->oper_name, sizeof o->oper_name, "%s", r.kind);
    std::snprintf(o->tool_name, sizeof o->tool_name, "%s", r.tool);
    std::snprintf(o->ref_tool_name, sizeof o->ref_tool_name, "none");
    template_oper **p = &scheme.template_oper_head;
    while (*p) p = &(*p)->next;
    *p = o;
  }
  // The lists hold pointers into the fixture, so rows made through any copy of them turn up in
  // this table and scheme. The null entry is the list of descriptions already in use, which one
  // test fills in.
  smart_lists lists() { return smart_lists{&table, tool_recs.data(), &scheme, nullptr, &refused}; }

  // An electrode facing +Z, the given height, with raised islands at the
  // gaps and concave fillets of the radii in its first edge area.
  void electrode(double height, const std::vector<double> &gaps, const std::vector<double> &radii)
  {
    elec_cam_data *e = (elec_cam_data *)std::calloc(1, sizeof *e);
    // The box runs from the zeroed minimum at the origin to 20 x 20 x height, so the height alone
    // decides the electrode's size along its direction.
    e->elec_data.elec_dir = 1;
    e->elec_data.elec_box_max[0] = e->elec_data.elec_box_max[1] = 20;
    e->elec_data.elec_box_max[2] = height;
    // With no gaps the loop record stays null, and with no radii the area list does too, so the
    // empty cases also cover electrodes that lack these records.
    if (!gaps.empty()) {
      e->edm_face_loops = (face_loop_record *)std::calloc(1, sizeof *e->edm_face_loops);
      e->edm_face_loops->boss_count = (int)gaps.size();
      e->edm_face_loops->boss_gaps = (double *)std::malloc(gaps.size() * sizeof(double));
      for (size_t i = 0; i < gaps.size(); i++) e->edm_face_loops->boss_gaps[i] = gaps[i];
    }
    if (!radii.empty()) {
      e->pair_area_list = (area_record *)std::calloc(1, sizeof *e->pair_area_list);
      // p always points at the link to fill next, which keeps the faces in the order of the radii
      // without a special case for the first one.
      face_record **p = &e->pair_area_list->area_faces;
      for (double r : radii) {
        *p = (face_record *)std::calloc(1, sizeof **p);
        (*p)->bulge = -1;
        (*p)->radius = r;
        p = &(*p)->next;
      }
    }
    // Added at the end of the list, so repeated calls give a job of several electrodes.
    elec_cam_data **p = &electrodes;
    while (*p) p = &(*p)->next;
    *p = e;
  }

  // gw is 1 for the graphite rules and 0 for the others; the one side_stock value fills both stock
  // inputs. Returns the rebuild's own result, 1 when the table was made and 0 when it was refused.
  int rebuild(int gw, double side_stock = 0.25)
  {
    smart_inputs in = {gw, side_stock, side_stock};
    smart_lists l = lists();
    return smart_re_set_table(&l, &in, electrodes, &classes);
  }

  // The table as "kind tool" lines, a "+" before rows that start a group.
  std::string table_text() const
  {
    std::string out;
    for (int i = 0; i < table.count; i++) {
      const template_oper &o = table.rows[i].oper;
      out += std::string(o.new_group ? "+" : "") + o.oper_name + " " + o.tool_name + "\n";
    }
    return out;
  }
  // Counts made rows as well, since those are linked into the same chain; the tests use this to
  // tell a picked row from a made one.
  int scheme_rows() const
  {
    int n = 0;
    for (const template_oper *o = scheme.template_oper_head; o; o = o->next) n++;
    return n;
  }
};

std::string transcript(const char *kind) { return kx::session().transcript.text_of(kind); }

// Sets a key of the copied config_cam.def.
void set_config(const ConfCopy &c, const std::string &key, const std::string &value)
{
  std::ifstream in(c.path("config_cam.def"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // The newline in front ties the match to the start of a line, so a key inside a comment or a
  // longer name is passed over. A key on the very first line would not be found.
  size_t at = text.find("\n" + key);
  // A fatal assertion leaves only this function, so the calling test carries on with the
  // configuration unchanged.
  ASSERT_NE(at, std::string::npos) << key;
  size_t end = text.find('\n', at + 1);
  // The whole line after the key is replaced, any trailing remark included. When the key is on the
  // last line without a newline, end is npos and the replacement runs to the end of the text.
  text.replace(at + 1, end - at - 1, key + " " + value);
  kxtest::write_file(c.path("config_cam.def"), text);
}

// An expected size of 0 means that no second rough tool is wanted. The 4 passed in each call is
// also the size that fillets of 0.5 and 0.8 end up with.
TEST(SmartMeasures, SecondRoughToolFromGapsAndRadii) {
  struct Case {
    const char *what;
    std::vector<double> gaps, radii;
    double d0, side, expect_o;
    int expect_narrow;
  } cases[] = {
      {"one gap 5.0: F = 4.3", {5.0, 5.0}, {}, 10, 0.25, 4, 1},
      {"gap the first tool fits", {12, 12.01}, {}, 10, 0.25, 0, 0},
      {"two gaps, the narrowest 3: a wider one takes 6", {3, 9}, {}, 10, 0.25, 6, 1},
      {"fillets 1.2 and 2.5, no gaps", {}, {1.2, 2.5}, 10, 0.25, 4, 0},
      {"fillets all below 0.99: raised to the minimum", {}, {0.5, 0.8}, 10, 0.25, 4, 0},
      {"fillet of 3 takes 6", {}, {3.0}, 10, 0.25, 6, 0},
      {"fillets not below half the first tool are left out", {}, {5.0}, 10, 0.25, 0, 0},
  };
  for (const Case &c : cases) {
    Fixture f({{1, "CAV_BOT", "D10", "r"}});
    f.electrode(10, c.gaps, c.radii);
    smart_measures m;
    smart_measure_electrodes(f.electrodes, c.d0, &m);
    // Starts at a value no case expects, so a call that leaves the flag unset fails.
    int narrow = -1;
    EXPECT_DOUBLE_EQ(smart_second_rough_dia(&m, c.d0, c.side, 4, &narrow), c.expect_o) << c.what;
    EXPECT_EQ(narrow, c.expect_narrow) << c.what;
  }
  Fixture f({{1, "CAV_BOT", "D10", "r"}});
  f.electrode(10, {}, {1.2, 1.21, 2.5, 0.3});
  smart_measures m;
  smart_measure_electrodes(f.electrodes, 10, &m);
  // Fatal, because radii[0] is read next. The smallest radius comes first although 0.3 was given
  // last.
  ASSERT_EQ(m.radius_count, 3) << "1.2 and 1.21 are one radius";
  EXPECT_DOUBLE_EQ(m.radii[0], 0.3);
  EXPECT_EQ(m.c4, 1);
  EXPECT_EQ(m.c2, 1);
}

TEST(SmartRows, RowsPickedOrMadeFromTheLibrary) {
  std::vector<Tool> library = kLibrary;
  // Same size as D4 but with feed 2500, so two library tools compete and only the name and the
  // row's class can decide.
  library.push_back({"D4F", 4, 0, 2500});
  Fixture f({{1, "CAV_BOT", "D10", "开粗"}, {3, "ZLE_0_90", "D6", "等高光侧"}}, library);
  smart_lists l = f.lists();
  const template_oper *row = nullptr;
  // A scheme row of the size is taken as it stands.
  ASSERT_EQ(with_dia_r_and_rmf_get_oper_dat(6, 0, 3, 0, 1, "x", "ZLE_", "none", &l, &row), 1);
  EXPECT_STREQ(row->oper_des, "等高光侧");
  EXPECT_EQ(f.scheme_rows(), 2);
  // A rough row prefers the tool without "F", a finishing row the one with it.
  ASSERT_EQ(with_dia_r_and_rmf_get_oper_dat(4, 0, 1, 0, 1, "二粗", "CAV_EDM", "D10", &l, &row), 1);
  EXPECT_STREQ(row->tool_name, "D4");
  EXPECT_STREQ(row->oper_des, "二粗1");
  EXPECT_STREQ(row->ref_tool_name, "D10");
  EXPECT_DOUBLE_EQ(row->step_or_depth, 0.2) << "per_cut_depth asked";
  // The feed is D4's from the library, neither the 1000 of the scheme rows nor the 2500 of D4F.
  EXPECT_EQ(row->feed, 2000);
  EXPECT_EQ(row->part_stock, PLAN_NO_STOCK);
  ASSERT_EQ(with_dia_r_and_rmf_get_oper_dat(4, 0, 3, 1, 1, "二粗", "ZLE_QJ", "none", &l, &row), 1);
  EXPECT_STREQ(row->tool_name, "D4F");
  // The rough row made above already took number 1, so numbers are shared across classes and
  // kinds.
  EXPECT_STREQ(row->oper_des, "二粗2") << "the number is not used twice";
  // This is the record's step_dis, where the rough row took per_cut_depth 0.2; the fourth argument
  // went from 0 to 1 between the two calls.
  EXPECT_DOUBLE_EQ(row->step_or_depth, 0.3);
  EXPECT_EQ(f.scheme_rows(), 4) << "made rows join the scheme's rows";
  // No library tool of the size: the size message, nothing made.
  ASSERT_EQ(with_dia_r_and_rmf_get_oper_dat(5, 0, 1, 0, 1, "x", "CAV_EDM", "none", &l, &row), 0);
  EXPECT_NE(transcript("message").find("5.000"), std::string::npos) << transcript("message");
  EXPECT_EQ(f.scheme_rows(), 4);
}

// Numbers 1 to 100 are used by scheme rows and 101 only by the separate description list, so p102
// comes out only if both places are searched and the search goes beyond two digits.
TEST(SmartRows, MadeDescriptionsNeverRepeat) {
  Fixture f({{1, "CAV_BOT", "D10", "r"}});
  for (int n = 1; n <= 100; n++) f.add_scheme_row({3, "FIX_0_45", "R2", ("p" + std::to_string(n)).c_str()});
  oper_des_entry listed = {};
  std::snprintf(listed.oper_name, sizeof listed.oper_name, "X");
  std::snprintf(listed.oper_des, sizeof listed.oper_des, "p101");
  smart_lists l = f.lists();
  l.descriptions = &listed;
  const template_oper *row = nullptr;
  ASSERT_EQ(with_dia_r_and_rmf_get_oper_dat(2, 1, 3, 1, 1, "p", "FIX_FLOW", "none", &l, &row), 1);
  EXPECT_STREQ(row->oper_des, "p102");
}

TEST(SmartRows, CornerRadiusOfMadeTools) {
  Fixture f({{1, "CAV_BOT", "D10", "r"}});
  // An exact radius is kept, as with 6/3 and 4/0.5. Otherwise 3 mm takes its ball's 1.5 over the
  // flat tool's 0, 8 mm takes the 1.0 of D8R1, its only tool, and 12 mm, which the library lacks,
  // gets half the diameter.
  struct Case {
    double dia, r, expect;
  } cases[] = {{3, 0.2, 1.5}, {8, 0.2, 1.0}, {6, 3, 3}, {4, 0.5, 0.5}, {12, 0.2, 6}};
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(choose_tool_r_for_dia(f.tool_recs.data(), c.dia, c.r), c.expect) << c.dia << " " << c.r;
  // The 4 mm tools have radii 0, 0.5 and 2. With the ball's 2 left out, the flag 1 asks for the
  // smallest and 0 for the largest.
  EXPECT_DOUBLE_EQ(ask_tool_r_extreme_for_dia(f.tool_recs.data(), 1, 4), 0) << "R2 is a ball";
  EXPECT_DOUBLE_EQ(ask_tool_r_extreme_for_dia(f.tool_recs.data(), 0, 4), 0.5);
  EXPECT_EQ(smart_is_ball(4, 2), 1);
  EXPECT_EQ(smart_is_bull(4, 0.5), 1);
  // A radius only 0.04 short of half the diameter already counts as too near a ball to be a bull
  // nose.
  EXPECT_EQ(smart_is_bull(4, 1.96), 0);
}

TEST(SmartRows, EdmSideInLayersForTallElectrodes) {
  for (double height : {40.0, 10.0}) {
    Fixture f({{1, "CAV_BOT", "D10", "r"}, {3, "PLAN_EDM", "D10", "分层"}});
    f.electrode(height, {}, {});
    smart_lists l = f.lists();
    // Starts at 0, so the first row added opens the group and the side row after it joins that
    // group.
    int group_set = 0;
    ASSERT_EQ(add_edm_bottom_and_side_ope(&l, f.electrodes, 0, 0, 10, &group_set), 1);
    ASSERT_EQ(f.table.count, 2) << f.table_text();
    const template_oper &bottom = f.table.rows[0].oper;
    EXPECT_STREQ(bottom.oper_name, "FACE_E_BOT");
    EXPECT_EQ(bottom.state, 0) << "a made floor row starts unticked";
    EXPECT_EQ(bottom.new_group, 1);
    const template_oper &side = f.table.rows[1].oper;
    if (height == 40) {
      EXPECT_STREQ(side.oper_name, "PLAN_EDM");
      // For 40 mm this is about 13.83: a third of the height plus 0.5. The description stays
      // unnumbered because the scheme's own PLAN_EDM row was taken.
      EXPECT_NEAR(side.step_or_depth, 40.0 / 3 + 0.5, 1e-9);
      EXPECT_STREQ(side.oper_des, "分层");
    } else {
      EXPECT_STREQ(side.oper_name, "FACE_EDM") << "below the layer depth the side is cut whole";
      EXPECT_EQ(side.smart, 1);
    }
    EXPECT_EQ(side.new_group, 0);
  }
}

TEST(SmartRows, SelectedSurfaceRowsByConfiguredCount) {
  struct Case {
    const char *n;
    int rows;
  } cases[] = {{"0", 0}, {"2", 2}, {"7", 5}, {"-1", 0}};
  // The count is held between 0 and 5: 7 gives five rows and -1 none. Adding no rows still returns
  // success.
  for (const Case &c : cases) {
    Fixture f({{1, "CAV_BOT", "D10", "r"}, {3, "FIX_SEL_SUR", "R3", "选择面"}});
    set_config(f.conf, "smart_path_master_f_insert_sur_oper_type:", c.n);
    smart_lists l = f.lists();
    ASSERT_EQ(add_fix_sur_ope(&l, "D6R1"), 1) << c.n;
    ASSERT_EQ(f.table.count, c.rows) << c.n;
    for (int i = 0; i < f.table.count; i++) {
      // The tool passed in replaces the R3 of the scheme row that the new rows are based on.
      EXPECT_STREQ(f.table.rows[i].oper.tool_name, "D6R1");
      for (int k = 0; k < i; k++)
        EXPECT_STRNE(f.table.rows[i].oper.oper_des, f.table.rows[k].oper.oper_des) << "rows of one table stay apart";
    }
  }
}

TEST(SmartRows, CornerCleaningOfExactSize) {
  Fixture f({{1, "CAV_BOT", "D10", "r"}, {3, "ZLE_QJ", "D3", "清角"}});
  smart_lists l = f.lists();
  ASSERT_EQ(add_qj_ope(&l, 0, 1, 4, 2), 1);
  ASSERT_EQ(f.table.count, 1);
  EXPECT_STREQ(f.table.rows[0].oper.tool_name, "D4") << "the 3 mm row is not taken; a 4 mm row is made";
  EXPECT_STREQ(f.table.rows[0].oper.oper_des, "清角1");
  // The second argument 1 still adds the row but leaves it unticked, although the scheme row it
  // comes from has state 1.
  ASSERT_EQ(add_qj_ope(&l, 1, 1, 3, 1), 1);
  EXPECT_STREQ(f.table.rows[1].oper.tool_name, "D3");
  EXPECT_EQ(f.table.rows[1].oper.state, 0) << "switched off";
  // The library lacks the size: the message and a failure.
  ASSERT_EQ(add_qj_ope(&l, 0, 1, 5, 2), 0);
  // The failed call must leave the table as it was.
  EXPECT_EQ(f.table.count, 2);
}

// The rows every smart scheme of these cases holds.
const std::vector<Row> kSmartScheme = {
    {1, "CAV_BOT", "D10", "开粗"},       {2, "FIX_0_45", "R2", "中光缓面"}, {2, "ZLE_0_90", "D6", "中光侧"},
    {3, "FIX_0_45", "R2", "光缓面"},     {3, "ZLE_0_90", "D6", "等高光侧"}, {3, "FACE_EDM", "D10", "光放电面"},
    {6, "FACE_BOT", "D10", "光基准台底面"}, {3, "FIX_TEXT", "D2", "刻字"},
};

// Rows a, b and c share the first row's tool and are taken over whatever their class; d has
// another tool and ends the run, so e is left out even though it uses D10 again.
TEST(SmartRebuild, LeadingRowsOfTheFirstTool) {
  std::vector<Row> rows = {{1, "CAV_BOT", "D10", "a"}, {1, "CAV_EDM", "D10", "b"}, {2, "CAV_A_ALL", "D10", "c"},
                           {3, "ZLE_0_90", "D6", "d"}, {1, "CAV_FK_BOT", "D10", "e"}};
  Fixture f(rows);
  f.electrode(10, {}, {});
  ASSERT_EQ(f.rebuild(0), 1) << transcript("message");
  ASSERT_GE(f.table.count, 4);
  EXPECT_STREQ(f.table.rows[0].oper.oper_des, "a");
  EXPECT_STREQ(f.table.rows[1].oper.oper_des, "b");
  EXPECT_STREQ(f.table.rows[2].oper.oper_des, "c");
  EXPECT_STRNE(f.table.rows[3].oper.oper_des, "e") << "the row after another tool is not a leading row";
  // The table row points at the scheme row itself, not at a copy, so the scheme has to outlive the
  // table.
  EXPECT_EQ(f.table.rows[0].source_oper, f.scheme.template_oper_head);
}

// R1 has radius 1 and fits a 1.2 fillet; R2 has radius 2 and fits 2.5, which needs no extra
// CAV_A_ALL row. At 0.8 even R1 is too large: it is still used, but the listing names it.
TEST(SmartRebuild, GraphiteFinishingSizeFromTheSmallestFillet) {
  struct Case {
    double radius;
    const char *cav_a_all;   // tool of the CAV_A_ALL row, "" for none
    bool notice;
  } cases[] = {{1.2, "R1", false}, {0.8, "R1", true}, {2.5, "", false}};
  for (const Case &c : cases) {
    Fixture f(kSmartScheme);
    f.electrode(10, {}, {c.radius});
    // The fixture zeroes the face counts, so this gives the graphite rules faces of that class to
    // work on.
    f.classes.count[ANG_0_60_FACE] = 3;
    ASSERT_EQ(f.rebuild(1), 1) << c.radius << transcript("message");
    const std::string text = f.table_text();
    EXPECT_NE(text.find("+CAV_EDM D4\n"), std::string::npos) << "O = 4\n" << text;
    if (c.cav_a_all[0])
      EXPECT_NE(text.find(std::string("CAV_A_ALL ") + c.cav_a_all + "\n"), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("CAV_A_ALL"), std::string::npos) << text;
    const std::string finish = c.cav_a_all[0] ? "R1" : "R2";
    EXPECT_NE(text.find("FIX_0_45 " + finish + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ZLE_EDM D4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("+FIX_TEXT D2\n"), std::string::npos) << text;
    // The last case expects no notice right after one that had it, so listing text must not carry
    // over from one fixture to the next.
    EXPECT_EQ(transcript("listing").find("R1") != std::string::npos, c.notice) << c.radius;
  }
}

TEST(SmartRebuild, OtherElectrodeMiddleToolFromFillets) {
  Fixture f(kSmartScheme);
  f.electrode(10, {}, {2.2, 2.6, 3.5});
  ASSERT_EQ(f.rebuild(0), 1) << transcript("message");
  const std::string text = f.table_text();
  // O = 6 from the 3.5 fillet; C6 = 1 but O is not above 6.1, so N = 4.
  EXPECT_EQ(text.find("CAV_BOT D10\n+CAV_EDM D6\n"), 0u) << text;
  // The newline directly before the kind shows that this row does not open a group; table_text
  // would have put a plus there.
  EXPECT_NE(text.find("\nCAV_EDM D4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("+FIX_0_45 R2\n"), std::string::npos) << "middle and finish with the 4 mm ball\n" << text;
  EXPECT_NE(text.find("+FIX_TEXT D2\n"), std::string::npos) << text;
  for (int i = 0; i < f.table.count; i++)
    for (int k = 0; k < i; k++) EXPECT_STRNE(f.table.rows[i].oper.oper_des, f.table.rows[k].oper.oper_des) << text;
}

// A 1.6 fillet takes at most a 3.2 mm ball, which leads to the library's 3 mm R1.5.
TEST(SmartRebuild, FlowRowsForSmallFillets) {
  Fixture f(kSmartScheme);
  f.electrode(10, {}, {1.6, 2.5, 3.5});
  ASSERT_EQ(f.rebuild(0), 1) << transcript("message");
  const std::string text = f.table_text();
  // O = 6, N = 4; the smallest fillet 1.6 asks for a 3 mm flow tool: a
  // second rough row of 3 with its area rows, then the flow row.
  const size_t cav = text.find("+CAV_A_ALL R1.5\n+FIX_0_45 R1.5\nZLE_45_90 R1.5\nFIX_FLOW R1.5\n");
  // Matching the four lines as one piece checks their order and grouping as well, and guarantees
  // that the loop below finds a CAV_A_ALL row.
  EXPECT_NE(cav, std::string::npos) << text;
  for (int i = 0; i < f.table.count; i++)
    if (!std::strcmp(f.table.rows[i].oper.oper_name, "CAV_A_ALL")) {
      EXPECT_STREQ(f.table.rows[i].oper.ref_tool_name, "D4") << "refers to the last finishing tool";
    }
}

// D77 is in the scheme but not in the library, so the rebuild fails and the message names the
// tool. A scheme without rows has no first tool to start from and fails too.
TEST(SmartRebuild, MissingToolAndEmptyScheme) {
  Fixture f({{1, "CAV_BOT", "D10", "a"}, {3, "ZLE_0_90", "D77", "b"}});
  f.electrode(10, {}, {});
  EXPECT_EQ(f.rebuild(0), 0);
  EXPECT_NE(transcript("message").find("D77"), std::string::npos) << transcript("message");
  Fixture empty({});
  EXPECT_EQ(empty.rebuild(0), 0);
}

}  // namespace
