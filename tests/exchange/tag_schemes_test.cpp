// The four foreign attribute schemes: what each writes from an electrode's
// attributes, what each reads back, and a part taken out and back in.
#include <gtest/gtest.h>

#include <iconv.h>
#include <strings.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "geomlib.h"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "call_report.h"
#include "tag_schemes.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_obj.h"

namespace {

// One attribute as "TITLE=i:2", "TITLE=r:0.15" or "TITLE=s:text" (UTF-8).
using Attrs = std::map<std::string, std::string>;

// The part holds code page 936; the test's texts are UTF-8.
std::string utf8(const std::string& gbk_text) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  std::string in = gbk_text, out(in.size() * 2 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

Attrs attrs_of(tag_t body) {
  Attrs out;
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t v;
  while (UF_ATTR_cycle(body, &index, UF_ATTR_any, title, &v) == 0 && index != 0) {
    char text[64];
    std::string value;
    if (v.type == UF_ATTR_integer) {
      value = "i:" + std::to_string(v.value.integer);
    } else if (v.type == UF_ATTR_real) {
      std::snprintf(text, sizeof text, "r:%g", v.value.real);
      value = text;
    } else if (v.type == UF_ATTR_string) {
      value = "s:" + utf8(v.value.string ? v.value.string : "");
      UF_free(v.value.string);
    }
    out[utf8(title)] = value;
  }
  char name[UF_OBJ_NAME_BUFSIZE];
  if (UF_OBJ_ask_name(body, name) == 0) out["(name)"] = utf8(name);
  return out;
}

// Puts attributes given as "TITLE=i:N", "TITLE=r:X", "TITLE=s:TEXT", "(name)=N".
void put(tag_t body, const std::vector<std::string>& marks) {
  for (const std::string& m : marks) {
    size_t eq = m.find('=');
    std::string title = kxtest::gbk(m.substr(0, eq));
    if (title == "(name)") {
      ASSERT_EQ(UF_OBJ_set_name(body, kxtest::gbk(m.substr(eq + 1)).c_str()), 0);
      continue;
    }
    std::string value = m.substr(eq + 3);
    char kind = m[eq + 1];
    if (kind == 'i') ASSERT_EQ(MY_set_obj_int_attr(body, title.c_str(), std::stoi(value)), 1);
    else if (kind == 'r') ASSERT_EQ(set_obj_real_attr(body, title.c_str(), std::stod(value)), 1);
    else ASSERT_EQ(set_obj_string_att(body, title.c_str(), kxtest::gbk(value).c_str()), 1);
  }
}

// What the conversion added: attributes after that were not there before.
Attrs added(const Attrs& before, const Attrs& after) {
  Attrs out;
  for (const auto& a : after)
    if (!before.count(a.first) || before.at(a.first) != a.second) out.insert(a);
  return out;
}

struct Case {
  const char* name;
  int scheme;
  std::vector<std::string> marks;
  Attrs expected;  // exactly what the conversion adds or changes
};

const std::vector<std::string> kRoughOnly = {"elec_rough_number=i:2", "elec_rough_space=r:0.15",
                                             "elec_finish_number=i:0"};

TEST(ForeignTagsOut, EachSchemeWritesItsTitles) {
  const Case cases[] = {
      {"rough kind, Chinese", 0, kRoughOnly, {{"粗公数量", "s:2"}, {"粗公火花位", "s:0.15"}, {"粗公", "s:1"}}},
      {"rough kind, words", 3, kRoughOnly, {{"ROUGH", "s:0.15/2"}}},
      {"rough kind, UP_ with no material", 1, kRoughOnly,
       {{"UP_ELECTRODE_ROUGH_QUANTITY", "i:2"}, {"UP_ELECTRODE_ROUGH_SPACE", "r:0.15"},
        {"UP_ELECTRODE_ROUGH_MATERIAL", "s:"}}},
      {"rough kind, ELE_", 2, kRoughOnly, {{"ELE_R_COUNT", "s:2"}, {"ELE_R_SG", "s:0.15"}}},
      {"no gap attribute: Chinese writes none", 0, {"elec_rough_number=i:3"},
       {{"粗公数量", "s:3"}, {"粗公", "s:1"}}},
      {"no gap attribute: UP_ writes 0", 1, {"elec_rough_number=i:3"},
       {{"UP_ELECTRODE_ROUGH_QUANTITY", "i:3"}, {"UP_ELECTRODE_ROUGH_SPACE", "r:0"},
        {"UP_ELECTRODE_ROUGH_MATERIAL", "s:"}}},
      {"no gap attribute: words write 0", 3, {"elec_rough_number=i:3"}, {{"ROUGH", "s:0/3"}}},
      {"no gap attribute: ELE_ writes no gap", 2, {"elec_rough_number=i:3"}, {{"ELE_R_COUNT", "s:3"}}},
      {"middle kind under its lower-case titles", 2, {"elec_middle_number=i:1", "elec_middle_space=r:0.1"},
       {{"ELE_S_COUNT", "s:1"}, {"ELE_S_SG", "s:0.1"}}},
      {"copper material, UP_", 1, {"elec_finish_number=i:1", "ELEC_MAT_NAME=s:紫铜"},
       {{"UP_ELECTRODE_FINE_QUANTITY", "i:1"}, {"UP_ELECTRODE_FINE_SPACE", "r:0"},
        {"UP_ELECTRODE_FINE_MATERIAL", "s:COPPER"}}},
      {"graphite material, ELE_", 2, {"ELEC_MAT_NAME=s:石墨"}, {{"ELE_MATERIAL", "s:GR"}}},
      {"carbon material, ELE_", 2, {"ELEC_MAT_NAME=s:碳"}, {{"ELE_MATERIAL", "s:GR"}}},
      {"other material stays", 2, {"ELEC_MAT_NAME=s:TTK-50"}, {{"ELE_MATERIAL", "s:TTK-50"}}},
      {"per-kind material only: Chinese writes an empty material", 0, {"ELEC_F_MAT_NAME=s:紫铜"},
       {{"材料属性", "s:"}}},
      {"per-kind material only: words take it", 3, {"ELEC_F_MAT_NAME=s:紫铜"}, {{"MATERIAL", "s:紫铜"}}},
      {"both process flags", 1, {"require_wcut=i:1", "REQUIRE_JK=i:1"}, {{"UP_PART_WP_PROCESS_RM", "s:线割,雕刻"}}},
      {"engraving flag alone", 1, {"REQUIRE_JK=i:1"}, {{"UP_PART_WP_PROCESS_RM", "s:雕刻"}}},
      {"flags in words", 3, {"require_wcut=i:1", "REQUIRE_AVOID=i:1", "REQUIRE_JK=i:1"},
       {{"WCUT", "s:1"}, {"AVOID", "s:1"}}},
      {"note in each scheme: Chinese", 0, {"ELEC_NOTE=s:加急"}, {{"电极备注", "s:加急"}}},
      {"note: UP_", 1, {"ELEC_NOTE=s:加急"}, {{"UP_PART_WP_REMARK", "s:加急"}}},
      {"named body without electrode data: Chinese gives its name", 0, {"(name)=CLAMP_1"},
       {{"电极名字", "s:CLAMP_1"}}},
      {"named body without electrode data: nothing in words", 3, {"(name)=CLAMP_1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t body = kxfix::block(0, 0, 0, 10, 10, 10);
    put(body, c.marks);
    Attrs before = attrs_of(body);
    ASSERT_EQ(tags_to_scheme(c.scheme, &body, 1), 1);
    EXPECT_EQ(added(before, attrs_of(body)), c.expected);
  }
}

TEST(ForeignTagsOut, BodiesAreConvertedEachOnItsOwn) {
  kxtest::fresh_session();
  tag_t bodies[2] = {kxfix::block(0, 0, 0, 10, 10, 10), kxfix::block(20, 0, 0, 10, 10, 10)};
  put(bodies[0], {"elec_rough_number=i:1", "ELEC_MAT_NAME=s:紫铜"});
  put(bodies[1], {"elec_rough_number=i:1"});
  tags_to_scheme(1, bodies, 2);
  EXPECT_EQ(attrs_of(bodies[0]).at("UP_ELECTRODE_ROUGH_MATERIAL"), "s:COPPER");
  EXPECT_EQ(attrs_of(bodies[1]).at("UP_ELECTRODE_ROUGH_MATERIAL"), "s:");
}

// A count or gap the host fails to read is no count of 0 nor a missing
// gap: the conversion stops at the body (the frame then takes it back), and
// writes nothing of it. Each read of the record fails in turn, each scheme.
TEST(ForeignTagsOut, AFailedReadConvertsNothingOfTheBody) {
  for (int scheme = 0; scheme <= 3; ++scheme) {
    for (const char *call : {"UF_ATTR_read_value", "UF_ATTR_find_attribute", "UF_OBJ_ask_name"}) {
      kxtest::fresh_session();
      tag_t body = kxfix::block(0, 0, 0, 10, 10, 10);
      put(body, {"elec_rough_number=i:2", "elec_rough_space=r:0.15", "elec_finish_number=i:1",
                 "elec_finish_space=r:0.05", "(name)=E1"});
      const Attrs before = attrs_of(body);
      // The record's reads come before any write: a clean read of the
      // record counts them (the writers ask for the old title too).
      spark_attr_record rec;
      ASSERT_EQ(kx_fail_call(call, 0, 0), 0);
      ASSERT_EQ(MY_read_elec_attr_record(body, &rec), 1);
      char name[UF_OBJ_NAME_BUFSIZE];
      ASSERT_EQ(MY_read_object_name(body, name), 1);
      const int reads = kx_fault_calls_seen(call);
      kx_clear_faults();
      ASSERT_GE(reads, 1);
      ASSERT_EQ(tags_to_scheme(scheme, &body, 1), 1);
      ASSERT_NE(attrs_of(body), before);
      for (int nth = 1; nth <= reads; ++nth) {
        SCOPED_TRACE(std::to_string(scheme) + " " + call + " " + std::to_string(nth));
        kxtest::fresh_session();
        tag_t b = kxfix::block(0, 0, 0, 10, 10, 10);
        put(b, {"elec_rough_number=i:2", "elec_rough_space=r:0.15", "elec_finish_number=i:1",
                "elec_finish_space=r:0.05", "(name)=E1"});
        ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
        EXPECT_EQ(tags_to_scheme(scheme, &b, 1), 0);
        kx_clear_faults();
        EXPECT_EQ(attrs_of(b), before) << "nothing written after the failed read";
      }
    }
  }
}

TEST(ForeignTagsIn, EachSchemeIsRead) {
  const Case cases[] = {
      {"Chinese kind present", 0, {"粗公=s:1", "粗公数量=s:2", "粗公火花位=s:0.15"},
       {{"elec_rough_number", "i:2"}, {"elec_rough_space", "r:0.15"}}},
      {"Chinese kind marked 0 is passed over", 0, {"粗公=s:0", "粗公数量=s:2", "粗公火花位=s:0.15"}, {}},
      {"a count stored as an integer is not read", 0, {"粗公=s:1", "粗公数量=i:2"}, {}},
      {"middle kind goes to the capital titles", 0, {"中公=s:1", "中公数量=s:4"}, {{"ELEC_MIDDLE_NUMBER", "i:4"}}},
      {"name, material and note", 0, {"电极名字=s:E7", "材料属性=s:紫铜", "电极备注=s:加急"},
       {{"(name)", "E7"}, {"ELEC_MAT_NAME", "s:紫铜"}, {"ELEC_NOTE", "s:加急"}}},
      {"words with a slash", 3, {"ROUGH=s:0.2/3"}, {{"elec_rough_number", "i:3"}, {"elec_rough_space", "r:0.2"}}},
      {"words without a slash write nothing", 3, {"ROUGH=s:0.2"}, {}},
      {"WCUT 0 clears nothing", 3, {"WCUT=s:0", "require_wcut=i:1"}, {}},
      {"WCUT and AVOID 1", 3, {"WCUT=s:1", "AVOID=s:1"}, {{"require_wcut", "i:1"}, {"REQUIRE_AVOID", "i:1"}}},
      {"UP_ copper in any case", 1, {"UP_ELECTRODE_ROUGH_MATERIAL=s:copper"}, {{"ELEC_MAT_NAME", "s:红铜"}}},
      {"UP_ Graphite", 1, {"UP_ELECTRODE_ROUGH_MATERIAL=s:Graphite"}, {{"ELEC_MAT_NAME", "s:碳公"}}},
      {"UP_ Cu stays Cu", 1, {"UP_ELECTRODE_FINE_MATERIAL=s:Cu"}, {{"ELEC_MAT_NAME", "s:Cu"}}},
      {"UP_ first material present decides even when empty", 1,
       {"UP_ELECTRODE_ROUGH_MATERIAL=s:", "UP_ELECTRODE_FINE_MATERIAL=s:COPPER"}, {}},
      {"UP_ counts and gaps by their types", 1,
       {"UP_ELECTRODE_SUITABLE_QUANTITY=i:2", "UP_ELECTRODE_SUITABLE_SPACE=r:0.08", "UP_ELECTRODE_ROUGH_SPACE=s:0.3"},
       {{"ELEC_MIDDLE_NUMBER", "i:2"}, {"ELEC_MIDDLE_SPACE", "r:0.08"}}},
      {"UP_ both process words", 1, {"UP_PART_WP_PROCESS_RM=s:线割,雕刻"},
       {{"require_wcut", "i:1"}, {"REQUIRE_JK", "i:1"}}},
      {"ELE_ codes stay as texts", 2, {"ELE_MATERIAL=s:CU", "ELE_F_COUNT=s:2", "ELE_F_SG=s:0.05"},
       {{"ELEC_MAT_NAME", "s:CU"}, {"elec_finish_number", "i:2"}, {"elec_finish_space", "r:0.05"}}},
      {"numbers that are no numbers read 0", 2, {"ELE_R_COUNT=s:abc", "ELE_R_SG=s:nan"},
       {{"elec_rough_number", "i:0"}, {"elec_rough_space", "r:0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t body = kxfix::block(0, 0, 0, 10, 10, 10);
    put(body, c.marks);
    Attrs before = attrs_of(body);
    ASSERT_EQ(tags_from_scheme(c.scheme, &body, 1), 1);
    EXPECT_EQ(added(before, attrs_of(body)), c.expected);
  }
}

// The electrode's own titles (the ones a scheme carries), as read back.
Attrs own_titles(tag_t body, const std::vector<std::string>& titles) {
  Attrs all = attrs_of(body), out;
  for (const auto& a : all)
    for (const std::string& t : titles)
      if (strcasecmp(a.first.c_str(), t.c_str()) == 0) out[t] = a.second;
  return out;
}

TEST(ForeignTags, OutAndBackInGivesTheSameData) {
  const std::vector<std::string> electrode = {
      "elec_rough_number=i:2", "elec_rough_space=r:0.2",  "elec_finish_number=i:1", "elec_finish_space=r:0.05",
      "elec_middle_number=i:1", "elec_middle_space=r:0.1", "ELEC_MAT_NAME=s:石墨",    "ELEC_NOTE=s:加急",
      "require_wcut=i:1",       "REQUIRE_JK=i:1",         "REQUIRE_AVOID=i:1",      "(name)=E5"};
  const std::vector<std::string> counts = {"elec_rough_number", "elec_rough_space",  "elec_finish_number",
                                           "elec_finish_space", "elec_middle_number", "elec_middle_space",
                                           "ELEC_NOTE"};
  struct Trip {
    int scheme;
    std::vector<std::string> carried;  // besides the counts, gaps and note
  } trips[] = {
      {0, {"ELEC_MAT_NAME", "(name)"}},
      {1, {"require_wcut", "REQUIRE_JK"}},
      {2, {}},
      {3, {"ELEC_MAT_NAME", "require_wcut", "REQUIRE_AVOID"}},
  };
  for (const Trip& t : trips) {
    SCOPED_TRACE("scheme " + std::to_string(t.scheme));
    kxtest::fresh_session();
    tag_t original = kxfix::block(0, 0, 0, 10, 10, 10);
    put(original, electrode);
    ASSERT_EQ(tags_to_scheme(t.scheme, &original, 1), 1);
    // A body of another system holds only the scheme's titles.
    tag_t foreign = kxfix::block(20, 0, 0, 10, 10, 10);
    Attrs mine = attrs_of(original);
    for (const auto& a : attrs_of(original)) {
      bool own = false;
      for (const std::string& m : electrode) own = own || m.compare(0, a.first.size() + 1, a.first + "=") == 0;
      if (own || a.first.rfind("ELEC_", 0) == 0 || a.first == "elec_type") continue;
      put(foreign, {a.first + "=" + a.second});
    }
    ASSERT_EQ(tags_from_scheme(t.scheme, &foreign, 1), 1);
    std::vector<std::string> titles = counts;
    titles.insert(titles.end(), t.carried.begin(), t.carried.end());
    EXPECT_EQ(own_titles(foreign, titles), own_titles(original, titles));
  }
}

TEST(ForeignTags, TextsAndNumbers) {
  struct Row {
    const char* text;
    int as_int;
    double as_real;
  } rows[] = {{"2", 2, 2.0},       {"0.15", 0, 0.15},  {" 3/", 3, 3.0},       {"1e2x", 1, 100.0},
              {"abc", 0, 0.0},     {"inf", 0, 0.0},    {"0x10", 0, 0.0},      {"-4.5", -4, -4.5},
              {"99999999999", 2147483647, 99999999999.0}, {"", 0, 0.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(MY_scheme_text_int(r.text), r.as_int);
    EXPECT_DOUBLE_EQ(MY_scheme_text_real(r.text), r.as_real);
  }
  // A character is found whole, never across the halves of two characters.
  std::string across = "\xB0\xCD\xAD\xB0";  // two characters whose middle bytes spell no 铜
  EXPECT_EQ(MY_text_holds(across.c_str(), kxtest::gbk("铜").c_str()), 0);
  EXPECT_EQ(MY_text_holds(kxtest::gbk("紫铜").c_str(), kxtest::gbk("铜").c_str()), 1);
}

}  // namespace
