// The sheet's tables on a drawing: the check-number list's rows, kinds and
// check sizes, its refusals, the chamfer symbol cell, and the electrode sorts
// by drawn place and chamfer quadrant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "sheet_run.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_view.h"

// The command keeps the run's state; this program has its own.
namespace {
// One state serves all the tests in this program, so SetUp clears it; otherwise the spark defaults
// set by one test would reach the next.
sheet_run g_run;
}
// Stands outside the unnamed namespace because the sheet code links to it by name.
sheet_run *sheet_run_state(void) { return &g_run; }

namespace {

// A note reduced to its first line, in UTF-8, and its origin on the drawing.
struct Note {
  std::string text;
  double x, y;
};

// Gives each test a new part with an open A4 metric drawing. A test writes its settings with
// configure before it makes a table, and calls sheet_tables_reset before making another check list
// under changed conditions. The tables are then judged from the notes and lines found in the part.
class SheetTables : public ::testing::Test {
 protected:
  kxtest::TempDir conf;
  tag_t part = NULL_TAG, drawing = NULL_TAG;

  void SetUp() override {
    std::memset(&g_run, 0, sizeof g_run);
    std::string repo = kxtest::source_dir() + "/conf";
    part = kxtest::fresh_session("tables.prt", conf.path);
    std::string lang = conf.path + "/lang";
    // The quotes close before *.txt so that the shell expands the pattern; inside them it would be
    // taken as a literal file name.
    std::string cmd = "mkdir -p '" + lang + "' '" + conf.path + "/temp' && cp '" + repo + "/lang/'*.txt '" + lang + "/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    sheet_tables_reset();
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_METRIC_SIZE;
    info.size.metric_size_code = UF_DRAW_A4;
    info.drawing_scale = 1.0;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    ASSERT_EQ(UF_DRAW_create_drawing("E001", &info, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  }

  // The list settings of the shipped file with some keys changed.
  void configure(const std::map<std::string, std::string> &changes) {
    // Each call starts again from the shipped file, so the changes of an earlier configure in the
    // same test are gone.
    std::string shipped = kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet.def");
    std::string out;
    // The changed keys go ahead of the shipped text, which still holds its own lines for them. The
    // tests therefore rely on the reader taking the first line of a key.
    for (const auto &c : changes) out += c.first + " " + c.second + "\n";
    kxtest::write_file(conf.path + "/config_edm_sheet.def", out + shipped);
  }

  // Walks the part's drafting objects, starting from and ending at NULL_TAG. Objects that give no
  // note text are passed over. The texts are converted from code page 936 so that they compare
  // equal to the UTF-8 literals here.
  std::vector<Note> notes() {
    std::vector<Note> out;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
      int n = 0;
      char **lines = nullptr;
      if (UF_DRF_ask_note_text(o, &n, &lines) != 0) continue;
      double origin[3];
      UF_DRF_ask_note_origin(o, origin, nullptr);
      out.push_back({n > 0 ? kx::cp936_to_utf8(lines[0]) : "", origin[0], origin[1]});
      UF_free_string_array(n, lines);
    }
    return out;
  }
  // The texts of the row whose notes stand at y, left to right.
  std::string row_at(double y) {
    // Notes come in the part's cycling order, not the table's, so they are sorted by X before
    // joining. An empty result means that no row stands at this height.
    std::vector<Note> row;
    for (const Note &n : notes())
      if (std::fabs(n.y - y) < 1e-6) row.push_back(n);
    std::sort(row.begin(), row.end(), [](const Note &a, const Note &b) { return a.x < b.x; });
    std::string out;
    for (const Note &n : row) out += (out.empty() ? "" : " ") + n.text;
    return out;
  }
  // Counts the lines of the whole part, including those of tables made earlier in the test, so
  // tests that draw repeatedly compare against a count taken before.
  int line_count() {
    int n = 0;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o))
      ++n;
    return n;
  }
  std::string messages() { return kx::session().transcript.text_of("message"); }

  // An electrode record whose solid carries the counts and gaps given.
  elec_edm_record electrode(int dir, const std::vector<std::pair<const char *, double>> &reals,
                            const std::vector<std::pair<const char *, int>> &ints) {
    // The block exists to carry the attributes. The boxes in the record are set by hand below and
    // are not measured from it.
    double origin[3] = {0, 0, 0};
    char *sizes[3] = {const_cast<char *>("22"), const_cast<char *>("18"), const_cast<char *>("25")};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    // EXPECT is used because googletest's ASSERT macros return without a value, which a function
    // returning a record cannot do.
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, origin, sizes, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    for (const auto &r : reals) EXPECT_EQ(set_obj_real_attr(body, r.first, r.second), 1);
    for (const auto &i : ints) EXPECT_EQ(MY_set_obj_int_attr(body, i.first, i.second), 1);
    elec_edm_record e;
    std::memset(&e, 0, sizeof e);
    e.elec_tag = body;
    e.elec_dir = dir;
    std::strcpy(e.elec_name, "E7");
    // The box minimum stays 0 from the memset, so the box is 22 x 18 x 25; the body is 21-1, 17-1
    // and 25-10, that is 20 x 16 x 15.
    const double box_max[3] = {22, 18, 25}, body_min[3] = {1, 1, 10}, body_max[3] = {21, 17, 25};
    for (int i = 0; i < 3; ++i) {
      e.elec_box_max[i] = box_max[i];
      e.elec_body_min[i] = body_min[i];
      e.elec_body_max[i] = body_max[i];
    }
    return e;
  }
};

TEST(CheckListRows, KindsByModeAndOrder) {
  struct Case { int mode; int counts[5]; int reversed; std::vector<int> kinds; };
  // Mode 3 gives one row per piece, so counts of 2 and 1 make 2, 2, 3. Mode 2 gives one row per
  // kind with a count above 0, making 2, 3. Mode 1 gives a single row of kind 0 even when all
  // counts are 0. Reversing turns the finished order round, and a negative count adds nothing.
  const Case cases[] = {
      {3, {0, 0, 2, 1, 0}, 0, {2, 2, 3}},
      {3, {0, 0, 2, 1, 0}, 1, {3, 2, 2}},
      {2, {0, 0, 2, 1, 0}, 0, {2, 3}},
      {1, {0, 0, 2, 1, 0}, 0, {0}},
      {7, {0, 1, 1, 1, 2}, 0, {1, 2, 3, 4, 4}},
      {2, {0, 1, 0, 0, 2}, 1, {4, 1}},
      {3, {0, 0, 0, 0, 0}, 0, {}},
      {2, {0, 0, 0, 0, 0}, 0, {}},
      {1, {0, 0, 0, 0, 0}, 0, {0}},
      {3, {0, 0, -2, 1, 0}, 0, {3}},
  };
  for (const Case &c : cases) {
    int kinds[16];
    int n = check_list_row_kinds(c.mode, c.counts, c.reversed, kinds, 16);
    EXPECT_EQ(std::vector<int>(kinds, kinds + n), c.kinds) << "mode " << c.mode << " reversed " << c.reversed;
  }
  // 100 rows are asked for with room for two. The result is the number written, not the number
  // wanted, so a caller can use it as the length of the array.
  int kinds[2];
  const int many[5] = {0, 0, 50, 50, 0};
  EXPECT_EQ(check_list_row_kinds(3, many, 0, kinds, 2), 2);
}

TEST_F(SheetTables, CheckListRowsCarryCheckSizesCorrectedByTheirGap) {
  configure({{"elec_check_list_y_start_site:", "110"}, {"elec_check_list_word_space:", "5"}});
  elec_edm_record e = electrode(1, {{"elec_rough_space", -0.25}, {"elec_finish_space", -0.1}},
                                {{"elec_rough_number", 2}, {"elec_finish_number", 1}});
  ASSERT_EQ(create_elec_check_number_lis(&e), 1) << messages();
  // Texts sit half a row and 0.5 below each row's top edge: 107, 102, 97.
  // Columns: sequence, kind, check length, width, height, gap of the row.
  EXPECT_EQ(row_at(107), "1 粗公 19.50 15.50 14.75 -0.25");
  // The gap is negative and is added twice to length and width but once to height: 20 - 0.5, 16 -
  // 0.5 and 15 - 0.25. The finish row does the same with -0.1, giving 19.80, 15.80 and 14.90. The
  // sizes have two decimals, while the gap is shown as -0.1.
  EXPECT_EQ(row_at(102), "2 粗公 19.50 15.50 14.75 -0.25");
  EXPECT_EQ(row_at(97), "3 精公 19.80 15.80 14.90 -0.1");
  EXPECT_EQ(row_at(92), "");
  // Three rows of six cells, each cell drawing its own four edges; neighbours do not share a line.
  EXPECT_EQ(line_count(), 3 * 6 * 4);
  EXPECT_EQ(messages(), "");
}

TEST_F(SheetTables, CheckListSizesFollowDirectionAndSite) {
  // Box 22 x 18 x 25 and body 20 x 16 x 15 (X, Y, Z); one row of no kind,
  // so no gap correction. Columns by X: total length, sequence, check sizes.
  configure({{"check_list_elec_item_display_number:", "1"},
             {"require_check_list_r_f_note:", "0"},
             {"require_check_list_elec_r_f_space:", "0"},
             {"require_check_list_elec_total_len:", "1"},
             {"check_list_elec_total_len_x_start_site:", "150"},
             {"check_list_elec_total_len_x_end_site:", "165"},
             {"elec_check_list_decimal_places:", "0"}});
  struct Case { int dir; int site; bool by_site; const char *row; };
  // Direction 1 measures height along Z, 2 along Y and 3 along X, whatever the sign. Sites 102,
  // 304 and 601 swap length and width, while 602 gives the same row as direction 3 without a site.
  // The total length is the box's size along the axis used for length: 22 for X, 18 for Y, 25 for
  // Z. Its column starts at 150, left of the sequence number, so it comes first in the row.
  const Case cases[] = {
      {1, 0, false, "22 1 20 16 15"},   {-1, 102, true, "18 1 16 20 15"}, {2, 0, false, "22 1 20 15 16"},
      {-2, 304, true, "25 1 15 20 16"}, {3, 0, false, "18 1 16 15 20"}, {-3, 601, true, "25 1 15 16 20"},
      {3, 602, true, "18 1 16 15 20"},
  };
  for (const Case &c : cases) {
    sheet_tables_reset();
    int before = line_count();
    elec_edm_record e = electrode(c.dir, {}, {{"elec_rough_number", 1}});
    ASSERT_EQ(c.by_site ? create_elec_check_number_lis_site(&e, c.site) : create_elec_check_number_lis(&e), 1);
    EXPECT_EQ(row_at(107), c.row) << "direction " << c.dir << " site " << c.site;
    EXPECT_GT(line_count(), before);
    // The notes are removed so that the next case's row at 107 is not mixed with this one's. The
    // search restarts from NULL_TAG each time because the tag just deleted cannot serve as a
    // starting point. Lines stay, hence the count taken before each case.
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG))
      UF_OBJ_delete_object(o);
  }
}

TEST_F(SheetTables, CheckListOfAnElectrodeWithoutCountsUsesTheRunDefaults) {
  configure({});
  // The defaults are held as texts. They step in here because the solid carries neither counts nor
  // gaps.
  std::strcpy(g_run.spark_defaults.rough_number, "1");
  std::strcpy(g_run.spark_defaults.finish_number, "1");
  std::strcpy(g_run.spark_defaults.rough_space, "-0.3");
  std::strcpy(g_run.spark_defaults.finish_space, "-0.05");
  elec_edm_record e = electrode(1, {}, {});
  ASSERT_EQ(create_elec_check_number_lis(&e), 1);
  // -0.3 is applied twice to length and width and once to height: 20 - 0.6, 16 - 0.6 and 15 - 0.3.
  EXPECT_EQ(row_at(107), "1 粗公 19.40 15.40 14.70 -0.3");
  EXPECT_EQ(row_at(102), "2 精公 19.90 15.90 14.95 -0.05");
  // With zero defaults there is nothing to make: no rows in mode 3.
  sheet_tables_reset();
  std::strcpy(g_run.spark_defaults.rough_number, "0");
  std::strcpy(g_run.spark_defaults.finish_number, "0");
  // The first list's lines are still in the part, so "no rows" means an unchanged count, not 0.
  // Having nothing to draw still returns 1.
  int lines = line_count();
  ASSERT_EQ(create_elec_check_number_lis(&e), 1);
  EXPECT_EQ(line_count(), lines);
}

TEST_F(SheetTables, CheckListRefusesBadDirectionAndMisplacedColumns) {
  configure({});
  elec_edm_record e = electrode(0, {}, {{"elec_rough_number", 1}});
  EXPECT_EQ(create_elec_check_number_lis(&e), 0);
  EXPECT_NE(messages().find("放电方向不是"), std::string::npos) << messages();
  // The refusal comes before anything is drawn, so no half-made table is left behind.
  EXPECT_EQ(line_count(), 0);
  // A column whose left edge is not left of its right edge.
  kx::session().transcript.clear();
  sheet_tables_reset();
  configure({{"check_list_elec_check_len_x_start_site:", "240"}});
  // The direction must be valid now, or the call would stop there again and never reach the column
  // check.
  e.elec_dir = 1;
  EXPECT_EQ(create_elec_check_number_lis(&e), 0);
  EXPECT_NE(messages().find("检查长列"), std::string::npos) << messages();
  EXPECT_EQ(line_count(), 0);
  // Text settings that are not above 0 stop at the first cell.
  kx::session().transcript.clear();
  sheet_tables_reset();
  configure({{"elec_check_list_word_high:", "0"}});
  EXPECT_EQ(create_elec_check_number_lis(&e), 0);
  EXPECT_NE(messages().find("elec_check_list_word_high: 必须大于0"), std::string::npos) << messages();
}

TEST_F(SheetTables, CheckListLeavesTheDraftingPreferencesAsFound) {
  configure({});
  int before_i[UF_DRF_NUM_INT_PREFS], after_i[UF_DRF_NUM_INT_PREFS];
  double before_r[UF_DRF_NUM_REAL_PREFS], after_r[UF_DRF_NUM_REAL_PREFS];
  ASSERT_EQ(UF_DRF_ask_preferences(before_i, before_r, nullptr, nullptr), 0);
  UF_DRF_lettering_preferences_t before_l, after_l;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&before_l), 0);
  elec_edm_record e = electrode(1, {}, {{"elec_rough_number", 1}});
  ASSERT_EQ(create_elec_check_number_lis(&e), 1);
  ASSERT_EQ(UF_DRF_ask_preferences(after_i, after_r, nullptr, nullptr), 0);
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&after_l), 0);
  // The arrays are compared byte for byte, so even a rounding difference from saving and restoring
  // a preference would show.
  EXPECT_EQ(0, std::memcmp(before_i, after_i, sizeof before_i));
  EXPECT_EQ(0, std::memcmp(before_r, after_r, sizeof before_r));
  EXPECT_EQ(before_l.align_position, after_l.align_position);
  EXPECT_EQ(before_l.general_text.size, after_l.general_text.size);
}

TEST_F(SheetTables, ChamferSymbolCutsTheQuadrantsCorner) {
  configure({{"list_note_high:", "5"}});
  // Square of side 4 around the cell centre (20, 47.5); f = 2.
  struct Case { int quadrant; double ax, ay, bx, by; };
  // The cell spans X 10 to 30 and Y 45 to 50. The cut joins the middles of the two sides that meet
  // at the quadrant's corner, running counter-clockwise: quadrant 1 goes from the right side (22,
  // 47.5) to the top (20, 49.5).
  const Case cases[] = {{1, 22, 47.5, 20, 49.5}, {2, 20, 49.5, 18, 47.5}, {3, 18, 47.5, 20, 45.5},
                        {4, 20, 45.5, 22, 47.5}};
  for (const Case &c : cases) {
    int before = line_count();
    ASSERT_EQ(create_chamfer_qua(5, 50, 10, 30, c.quadrant), 1);
    // Four lines for the cell's frame and five for the symbol: a square with one corner cut off
    // has five sides only if two are shortened, and the cut is one of them.
    EXPECT_EQ(line_count() - before, 4 + 5) << c.quadrant;
    bool cut = false;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
      UF_CURVE_line_t l;
      UF_CURVE_ask_line_data(o, &l);
      cut |= std::fabs(l.start_point[0] - c.ax) < 1e-9 && std::fabs(l.start_point[1] - c.ay) < 1e-9 &&
             std::fabs(l.end_point[0] - c.bx) < 1e-9 && std::fabs(l.end_point[1] - c.by) < 1e-9;
      UF_OBJ_delete_object(o);
    }
    EXPECT_TRUE(cut) << c.quadrant;
  }
  // Quadrant 0 is accepted, not refused: the call returns 1 but draws no symbol.
  EXPECT_EQ(create_chamfer_qua(5, 50, 10, 30, 0), 1);
  EXPECT_EQ(line_count(), 4);   // frame only
}

/* ---- Sorts ------------------------------------------------------------- */

struct SortCase {
  const char *name;
  double x, y;
  int quadrant;
};

// Adds a TOP view to the drawing, since the sorts go by where an electrode appears on the sheet.
// The base SetUp must run first because it creates the drawing that receives the view.
class SheetSorts : public SheetTables {
 protected:
  tag_t view = NULL_TAG;
  std::vector<elec_edm_record> records;
  void SetUp() override {
    SheetTables::SetUp();
    tag_t top = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
    UF_DRAW_view_info_t info{};
    info.view_scale = 1;
    // At scale 1 the reference point shifts all places by the same amount, so the X and Y given in
    // the cases decide the order directly.
    double ref[2] = {100, 100};
    ASSERT_EQ(UF_DRAW_import_view(drawing, top, ref, &info, &view), 0);
  }
  std::vector<elec_edm_record *> make(const std::vector<SortCase> &cases) {
    // The records are sized once, before their addresses are taken, as growing the vector later
    // could move them. Another call to make refills the same vector, so arrays from earlier calls
    // must no longer be used.
    records.assign(cases.size(), elec_edm_record{});
    std::vector<elec_edm_record *> array;
    for (size_t i = 0; i < cases.size(); ++i) {
      std::strcpy(records[i].elec_name, cases[i].name);
      records[i].elec_point[0] = cases[i].x;
      records[i].elec_point[1] = cases[i].y;
      records[i].chamfer_quadrant = cases[i].quadrant;
      // Indexes start at 3 rather than 0 or 1, which shows that a sort counts on from the first
      // record's value.
      records[i].layer_info[2] = static_cast<int>(i) + 3;
      array.push_back(&records[i]);
    }
    // The sorts are given no length; the null pointer marks the end.
    array.push_back(nullptr);
    return array;
  }
  static std::string order(const std::vector<elec_edm_record *> &array) {
    std::string out;
    for (elec_edm_record *e : array)
      if (e) out += std::string(out.empty() ? "" : " ") + e->elec_name + "#" + std::to_string(e->layer_info[2]);
    return out;
  }
};

TEST_F(SheetSorts, SiteSortGroupsByQuadrantThenOrdersByDrawnPlace) {
  // In the first group X ascending gives B, C, F. Y descending then puts C and F, both at 20,
  // before B at 5, and the tie keeps its X order. Quadrant 2 follows with E at Y 5 before A at 0,
  // then D.
  auto array = make({{"A", 30, 0, 2}, {"B", -10, 5, 0}, {"C", 10, 20, 1}, {"D", 0, -5, 4}, {"E", 5, 5, 2},
                     {"F", 40, 20, 0}});
  ASSERT_EQ(elec_dis_site_sor(array.data(), view), 1);
  // Quadrants 0 and 1 first (Y descending after X ascending), then 2, 3, 4;
  // indexes count on from the first record's (3).
  EXPECT_EQ(order(array), "C#3 F#4 B#5 E#6 A#7 D#8");
}

TEST_F(SheetSorts, OnePassSortsAndShortArrays) {
  // The single passes ignore the quadrant: A's 2 does not hold it back, its X of 30 does.
  auto array = make({{"A", 30, 0, 2}, {"B", -10, 5, 0}, {"C", 10, 20, 1}});
  ASSERT_EQ(elec_data_left_to_right_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "B#3 C#4 A#5");
  ASSERT_EQ(elec_data_top_to_bottom_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "C#3 B#4 A#5");
  auto single = make({{"S", 1, 1, 0}});
  // A lone record keeps its own index, so 9 must come back unchanged.
  single[0]->layer_info[2] = 9;
  ASSERT_EQ(elec_dis_site_sor(single.data(), view), 1);
  EXPECT_EQ(order(single), "S#9");
}

TEST_F(SheetSorts, TouchPointIsTheDrawnPlaceWhenSet) {
  auto array = make({{"A", 0, 0, 0}, {"B", 10, 0, 0}});
  // By its electrode point A, at X 0, would come before B at 10. With the flag set, its touch
  // point at X 50 counts instead and A moves behind B.
  records[0].have_att_side_pt = 1;
  records[0].att_side_pt[0] = 50;
  ASSERT_EQ(elec_data_left_to_right_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "B#3 A#4");
}

}  // namespace
