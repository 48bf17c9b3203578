// The per-layer sheets' electrode collection, page numbers, drawing names
// and the wire-cut sheet size.
#include <cmath>
#include <string>
#include <vector>

#include "elec_fixtures.hpp"
#include "my_func.h"
#include "sheet_check_elec.h"
#include "sheet_fixture.hpp"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

// Checks the sheet rules in two groups. The first runs plain functions for sizes, names, numbers,
// pages and paper over tables of cases, with no part needed. The second builds electrodes and bare
// blocks on layers of a part, runs the collection over a range of layers, and looks at the list,
// the points it adds, the listing and the boxes. The list belongs to the test, which frees it
// before collecting again; the fixture frees what is left.
TEST(CheckElecRules, SizesMatchInAnyAxisOrderWithinTheTolerance) {
  struct Case {
    double a[3], b[3];
    int match;
  } cases[] = {
      {{20, 10, 30}, {20, 10, 30}, 1},
      {{20, 10, 30}, {10, 20, 30}, 1},     // turned 90 degrees about Z
      {{30, 10, 20}, {10, 20, 30}, 1},
      {{20, 10, 30}, {20.02, 10, 30}, 1},  // exactly the tolerance
      {{20, 10, 30}, {20.021, 10, 30}, 0},
      {{20, 10, 30}, {20, 10, 31}, 0},
      {{10, 10, 30}, {10, 30, 30}, 0},
  };
  // Sides are paired one to one: {10, 10, 30} and {10, 30, 30} hold the same values, yet one 10 is
  // left to face a 30 and the match fails.
  for (const Case &c : cases) EXPECT_EQ(sheet_elec_sizes_match(c.a, c.b, 0.02), c.match) << c.b[0] << " " << c.b[2];
}

TEST(CheckElecRules, DrawingNames) {
  struct Case {
    // With numbered 0 the number is left out even when one is given: 5 with count 1 gives C_E1_1.
    // Otherwise it is padded to three digits and grows past them, as in C1000. A count of 0 adds
    // no ending.
    int numbered, number, count;
    const char *want;
  } cases[] = {
      {1, 1, 0, "C001_E1"},    {1, 42, 0, "C042_E1"},     {1, 100, 0, "C100_E1"},
      {1, 1000, 0, "C1000_E1"}, {1, 1000, 2, "C1000_E1_2"}, {1, 7, 1, "C007_E1_1"},
      {0, 0, 0, "C_E1"},       {0, 5, 1, "C_E1_1"},        {0, 0, 2, "C_E1_2"},
  };
  for (const Case &c : cases) {
    char out[64];
    ASSERT_EQ(sheet_check_drawing_name(c.numbered, c.number, "E1", c.count, out, sizeof out), 1);
    EXPECT_STREQ(out, c.want);
  }
  // C001_E1 needs eight bytes with its end mark; a name that does not fit is refused with 0.
  char tiny[6];
  EXPECT_EQ(sheet_check_drawing_name(1, 1, "E1", 0, tiny, sizeof tiny), 0);
  char wc[32];
  ASSERT_EQ(sheet_wcut_drawing_name("E1", 0, wc, sizeof wc), 1);
  EXPECT_STREQ(wc, "WC_E1");
  ASSERT_EQ(sheet_wcut_drawing_name("E1", 2, wc, sizeof wc), 1);
  EXPECT_STREQ(wc, "WC_E1_2");
}

TEST(CheckElecRules, DrawingNumbersReadEveryDigit) {
  struct Case {
    const char *name;
    int found, number;
  } cases[] = {
      {"C001_A", 1, 1},   {"C999_A", 1, 999},  {"C1000_A", 1, 1000}, {"C1001_A_1", 1, 1001},
      {"C000_A", 0, 0},   {"C_A", 0, 0},       {"C12_A", 0, 0},      {"CAB1_A", 0, 0},
      {"E001_A_1", 0, 0}, {"C001", 0, 0},      {"c001_A", 0, 0},
  };
  for (const Case &c : cases) {
    // Names that are refused expect 0 here, so the function must write the number on failure too.
    // C12_A has too few digits, C001 lacks the underscore, and C000_A is refused because numbers
    // start at 1.
    int number = -1;
    EXPECT_EQ(sheet_drawing_number_of(c.name, 'C', &number), c.found) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

TEST(CheckElecRules, PagesOfAListCountEntries) {
  // The nodes live on the stack and are linked by hand, so this list must never go to
  // sheet_free_elec_list. Zeroing gives the last one its null end.
  elec_list_node n[5] = {};
  for (int i = 0; i < 4; ++i) n[i].next = &n[i + 1];
  struct Case {
    int per_sheet;
    int want[5];
    int total;
  } cases[] = {{1, {1, 2, 3, 4, 5}, 5}, {2, {1, 1, 2, 2, 3}, 3}, {5, {1, 1, 1, 1, 1}, 1}, {0, {1, 2, 3, 4, 5}, 5}};
  // Five entries at two to a sheet give pages 1, 1, 2, 2, 3 and a total of 3, which every entry
  // carries. A per_sheet of 0 works as 1.
  for (const Case &c : cases) {
    ASSERT_EQ(sheet_number_list_pages(n, c.per_sheet), 1);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(n[i].sheet_no, c.want[i]) << c.per_sheet << " " << i;
      EXPECT_EQ(n[i].sheet_count, c.total);
    }
  }
  EXPECT_EQ(sheet_number_list_pages(nullptr, 1), 1);
}

TEST(CheckElecRules, ExtentsFollowTheBurnAxis) {
  const double lo[3] = {0, 0, 0}, hi[3] = {40, 30, 20};
  struct Case {
    int dir;
    double b, w, c;
  } cases[] = {{1, 20, 40, 30}, {-1, 20, 40, 30}, {2, 30, 40, 20}, {-2, 30, 40, 20}, {3, 40, 30, 20}, {-3, 40, 30, 20}};
  // Direction 1 puts the Z extent of 20 in b, 2 the Y extent of 30 and 3 the X extent of 40. The
  // other two go to w and c in axis order, and the sign changes nothing.
  for (const Case &c : cases) {
    double b, w, cc;
    ASSERT_EQ(sheet_elec_extents_by_dir(c.dir, lo, hi, &b, &w, &cc), 1);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(cc, c.c);
  }
  double b, w, c;
  // 0 names no axis and is refused.
  EXPECT_EQ(sheet_elec_extents_by_dir(0, lo, hi, &b, &w, &c), 0);
}

TEST(CheckElecRules, TheSmallestSheetThatHoldsTheNeedStrictly) {
  struct Case {
    double width, height;
    int index;
    double sheet_h, sheet_w;
  } cases[] = {
      {110, 100, 0, 210, 297},   {296.9, 209.9, 0, 210, 297}, {110, 210, 1, 297, 420},
      {297, 100, 1, 297, 420},   {420, 100, 2, 420, 594},     {600, 500, 3, 594, 841},
      {841, 100, 4, 841, 1189},  {5000, 5000, 4, 841, 1189},
  };
  // A side equal to the sheet's does not fit: width 297 moves from index 0 to 1. Past the largest
  // sheet the answer stays at index 4, so that index does not promise that the need fits.
  for (const Case &c : cases) {
    double h = 0, w = 0;
    EXPECT_EQ(sheet_standard_size(c.width, c.height, &h, &w), c.index) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.sheet_h);
    EXPECT_EQ(w, c.sheet_w);
  }
}

TEST(CheckElecRules, WireCutSheetNeedAndSize) {
  struct Case {
    double w, b, c;
    int iso;
    double need_w, need_h;
    int sheet;
  } cases[] = {
      {40, 20, 30, 0, 110, 100, 0},          // margins 20/20, gap 15: A4
      {40, 20, 30, 1, 40 + 20 + 15 + 20 + 10 + 40, 100, 0},
      {40, 20, 160, 0, 110, 230, 1},         // too high for A4
      {40, 20, 140, 0, 110, 210, 1},         // exactly A4's height: A3
  };
  for (const Case &c : cases) {
    double n = 0, m = 0, h = 0, w = 0;
    // In these rows the height needed is c plus 70, so 140 gives 210 and the strict rule picks A3.
    // The iso view widens the need from 110 to 145 and leaves the height at 100.
    sheet_wcut_sheet_need(c.w, c.b, c.c, 20, 20, 15, 10, c.iso, &n, &m);
    EXPECT_DOUBLE_EQ(n, c.need_w);
    EXPECT_DOUBLE_EQ(m, c.need_h);
    EXPECT_EQ(sheet_standard_size(n, m, &h, &w), c.sheet) << n << "x" << m;
  }
}

struct CheckElec : sheettest::SheetTest {
  // The %d takes the layer number, so a name mismatch on layer 3 shows as "names differ on 3".
  sheet_elec_collection edition{"no memory", "names differ on %d", "sizes differ on %d", "incomplete", 0, 0, nullptr};
  elec_list_node *list = nullptr;
  // Some tests have already freed the list by then, so freeing must leave the pointer fit to be
  // freed again.
  void TearDown() override { sheet_free_elec_list(&list); }

  // An analysable electrode (base marked) at x on the layer, named.
  geomfix::Electrode elec(double x, int layer, const std::string &name, double = 0) {
    geomfix::Electrode e = geomfix::electrode(1, {x, 0, 0});
    geomfix::mark_base(e);
    geomfix::set_layer(e.body, layer);
    geomfix::line({x - 20, -15, 25}, {x + 20, 15, 25}, layer);  // the touch line across the base
    // An empty name leaves the body without one, which the collection must treat as different from
    // E1.
    if (!name.empty()) geomfix::set_name(e.body, name.c_str());
    return e;
  }
  int points_on(int layer) {
    int n = 0;
    tag_t object = NULL_TAG;
    // The cycle starts from NULL_TAG and gives it back after the last object; an error code ends
    // the loop too.
    while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
      int type = 0, subtype = 0;
      UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
      n += type == UF_point_type;
    }
    return n;
  }
  int length() const {
    int n = 0;
    for (elec_list_node *e = list; e; e = e->next) ++n;
    return n;
  }
};

TEST_F(CheckElec, CopiesOnALayerGiveOneEntryEachAndOneEdmPointEach) {
  elec(0, 3, "E1");
  elec(100, 3, "E1");
  elec(0, 5, "E2");
  ASSERT_EQ(sheet_check_ele(&edition, 1, 6, &list), 1) << listing();
  ASSERT_EQ(length(), 3);
  // layer_info holds the layer, then the number of electrodes on it, then the entry's place among
  // them: the second entry on layer 3 has 2 and 2.
  EXPECT_EQ(list->layer_info[0], 3);
  EXPECT_EQ(list->layer_info[1], 2);
  EXPECT_EQ(list->next->layer_info[2], 2);
  EXPECT_EQ(list->next->next->layer_info[0], 5);
  EXPECT_EQ(points_on(3), 2);
  EXPECT_EQ(points_on(5), 1);
  sheet_free_elec_list(&list);
  ASSERT_EQ(sheet_check_ele(&edition, 1, 6, &list), 1);
  EXPECT_EQ(points_on(3), 2) << "a second run adds no point";
  EXPECT_TRUE(messages().empty());
}

TEST_F(CheckElec, ALayerWhoseElectrodesDifferStopsTheCollection) {
  struct Case {
    const char *second_name;
    double grow_x;
    int result;
    const char *box;
  } cases[] = {{"E9", 0, 0, "names differ on 3"},
               {"", 0, 0, "names differ on 3"},
               {"E1", 0, 1, nullptr}};
  for (const Case &c : cases) {
    // Run again by hand so that each row starts on its own. Were E9 still on layer 3, the last row
    // could not succeed.
    SetUp();
    elec(0, 3, "E1");
    elec(100, 3, c.second_name, c.grow_x);
    EXPECT_EQ(sheet_check_ele(&edition, 3, 3, &list), c.result) << listing();
    std::vector<std::string> want;
    if (c.box) want.push_back(c.box);
    EXPECT_EQ(messages(), want) << c.second_name << " " << c.grow_x;
    sheet_free_elec_list(&list);
  }
}

TEST_F(CheckElec, FailedAnalysesAreAllListedThenOneBox) {
  elec(0, 3, "E1");
  for (double x : {100.0, 200.0}) {  // unmarked bare blocks: no direction, no analysis
    tag_t b = geomfix::block({x, 0, 0}, {x + 10, 10, 10});
    geomfix::set_layer(b, 4);
    geomfix::set_name(b, "X");
  }
  // The sound electrode on layer 3 does not save the run: the failures on layer 4 make the result
  // 0.
  EXPECT_EQ(sheet_check_ele(&edition, 3, 4, &list), 0);
  EXPECT_EQ(messages().back(), "incomplete");
}

TEST_F(CheckElec, PastFiveHundredFailuresOneLineCountsTheRest) {
  std::vector<std::string> keys;
  for (int i = 1; i <= 9; ++i) keys.push_back("read_config_edm_descr_0" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) keys.push_back("analy_elec_data_new_0" + std::to_string(i));
  // Texts that begin with their own keys let the listing be counted by key, whatever the shipped
  // wording is.
  kxtest::write_file(conf_file("lang/my_func1.txt"), sheettest::key_catalogue(keys));
  // Three more than the 500 messages kept, which gives the "... 3 more" line.
  for (int i = 0; i < 503; ++i) {  // bare blocks: no direction, no analysis
    tag_t b = geomfix::block({i * 20.0, 0, 0}, {i * 20.0 + 10, 10, 10});
    geomfix::set_layer(b, 4);
  }
  clear_shown();
  EXPECT_EQ(sheet_check_ele(&edition, 4, 4, &list), 0);
  const std::string text = listing();
  // Each kept message stands on a line of its own that starts with its key.
  size_t lines = 0;
  // The line break in the search text counts a key only where it starts a line.
  for (size_t at = text.find("\nanaly_elec_data_new"); at != std::string::npos;
       at = text.find("\nanaly_elec_data_new", at + 1))
    ++lines;
  EXPECT_EQ(lines, 500u) << text.substr(0, 300);
  EXPECT_NE(text.find("... 3 more"), std::string::npos);
  EXPECT_EQ(messages(), std::vector<std::string>{"incomplete"});
}

TEST_F(CheckElec, TheFilterLeavesOutClampsSmallBodiesAndWireCutZero) {
  tag_t cut = elec(0, 3, "E1").body;
  tag_t plain = elec(0, 4, "E2").body;
  tag_t zero = elec(0, 5, "E3").body;
  tag_t clamp = geomfix::block({200, 0, 0}, {220, 20, 20});
  geomfix::set_layer(clamp, 3);
  // Clamp and small block share layer 3 with E1. Neither bears that name, so if one slipped
  // through the filter, the layer's names would differ and the collection would stop.
  set_obj_string_att(clamp, "IS_CLAMP", "1");
  tag_t small = geomfix::block({300, 0, 0}, {301, 2, 3});  // volume 6: not an electrode
  geomfix::set_layer(small, 3);
  MY_set_obj_int_attr(cut, "require_wcut", 1);
  MY_set_obj_int_attr(zero, "require_wcut", 0);
  (void)plain;
  ASSERT_EQ(sheet_check_ele(&edition, 3, 5, &list), 1) << listing();
  // The wire-cut attribute plays no part here, so all three electrodes stay.
  EXPECT_EQ(length(), 3);
  sheet_free_elec_list(&list);
  // Now only the body with require_wcut 1 is left; the one with 0 and the one without the
  // attribute both drop out.
  edition.wcut_only = 1;
  ASSERT_EQ(sheet_check_ele(&edition, 3, 5, &list), 1);
  ASSERT_EQ(length(), 1);
  EXPECT_EQ(list->elec_tag, cut);
}

}  // namespace
