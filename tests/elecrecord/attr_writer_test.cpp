// The electrode attribute record writer: a record read from one body and
// written onto another leaves the second body with exactly the first body's
// electrode data under the record's titles, whatever it carried before.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kx_fault.h"
#include "elecrecord.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"

namespace {

// Only the member that belongs to type is filled and the others keep their defaults, so equality
// can compare all four. Reals are compared exactly because the values are copied from body to
// body, not calculated.
struct Attr {
  int type = 0;
  int i = 0;
  double r = 0.0;
  std::string s;
  Attr() = default;
  // The defaults let {UF_ATTR_real} stand for a real attribute of 0.0 in the tables below.
  Attr(int t, int iv = 0, double rv = 0.0, std::string sv = "") : type(t), i(iv), r(rv), s(std::move(sv)) {}
  bool operator==(const Attr &o) const { return type == o.type && i == o.i && r == o.r && s == o.s; }
};

// A point object serves as the body: the tests only hang attributes on it and never need solid
// geometry.
tag_t new_body() {
  double p[3] = {0, 0, 0};
  tag_t t = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
  return t;
}

// A failed ASSERT in this helper, as in the two after it, marks the test failed but returns only
// from the helper; the calling test runs on.
void put_int(tag_t o, const char *title, int v) {
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_integer;
  value.value.integer = v;
  ASSERT_EQ(UF_ATTR_assign(o, title, value), 0);
}
void put_real(tag_t o, const char *title, double v) {
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_real;
  value.value.real = v;
  ASSERT_EQ(UF_ATTR_assign(o, title, value), 0);
}
void put_text(tag_t o, const char *title, const std::string &v) {
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_string;
  value.value.string = const_cast<char *>(v.c_str());
  ASSERT_EQ(UF_ATTR_assign(o, title, value), 0);
}

// Every attribute of the object, by upper-case title.
std::map<std::string, Attr> attrs_of(tag_t o) {
  std::map<std::string, Attr> out;
  // One pass per type. If an object carried the same title under two types, the map would keep the
  // later one in this order.
  for (int type : {UF_ATTR_integer, UF_ATTR_real, UF_ATTR_string}) {
    // The index must go back to 0 for each type: 0 starts a cycle, and 0 coming back from the call
    // means there are no more attributes.
    int index = 0;
    char title[UF_ATTR_MAX_TITLE_LEN + 1];
    UF_ATTR_value_t value{};
    do {
      if (UF_ATTR_cycle(o, &index, type, title, &value) != 0 || index == 0) break;
      std::string key(title);
      // Titles are folded to capitals so that elec_type and ELEC_TYPE meet under one key. The cast
      // to unsigned char is needed because toupper is undefined for negative values.
      for (auto &ch : key) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
      Attr a{type};
      if (type == UF_ATTR_integer) a.i = value.value.integer;
      if (type == UF_ATTR_real) a.r = value.value.real;
      if (type == UF_ATTR_string) {
        // The text is copied before it is freed; the string handed out by the cycle call belongs
        // to the caller.
        a.s = value.value.string ? value.value.string : "";
        UF_free(value.value.string);
      }
      out[key] = a;
    } while (index != 0);
  }
  return out;
}

// A body carrying every title of the record.
void give_full_record(tag_t o) {
  // The spelling of the titles is mixed on purpose with what the tests look up: attrs_of folds the
  // case, so expectations are always written in capitals.
  put_real(o, "ELEC_ROUGH_SPACE", 0.25);
  put_real(o, "elec_finish_space", 0.05);
  put_real(o, "elec_middle_space", 0.12);
  put_int(o, "elec_rough_number", 1);
  put_int(o, "elec_finish_number", 2);
  put_int(o, "elec_middle_number", 3);
  put_int(o, "t_elec_rough_number", 4);
  put_int(o, "t_elec_finish_number", 5);
  put_real(o, "T_ELEC_ROUGH_SPACE", 0.3);
  put_real(o, "T_ELEC_FINISH_SPACE", 0.08);
  put_int(o, "elec_type", 3);
  // 200 does not fit a signed 8-bit field; read back through one it would become -56.
  put_int(o, "require_wcut", 200);
  put_int(o, "REQUIRE_JK", 1);
  put_int(o, "REQUIRE_AVOID", 2);
  put_text(o, "ELEC_NOTE", kxtest::gbk("注意清角"));
  put_text(o, "ELEC_ADD_INLAY_CHAR", "A1");
  put_text(o, "ELEC_SUB_INLAY_CHAR", "B2");
  put_text(o, "ELEC_AGAIN_MACH", kxtest::gbk("是"));
  put_text(o, "ELEC_MACH_TYPE", "CNC");
  put_text(o, "NEW_OR_MODIFY_MODL", kxtest::gbk("新模"));
  put_int(o, "IS_MIRROR_ELEC", 1);
  put_int(o, "USE_INPUT_KL_SIZE", 1);
  put_int(o, "INPUT_KL_SIZE_LWH_EXTRA_ADD", 1);
  put_real(o, "INPUT_KL_SIZE_LEN", 50);
  put_real(o, "INPUT_KL_SIZE_WIDTH", 40);
  put_real(o, "INPUT_KL_SIZE_HEIGHT", 30);
  put_text(o, "MACH_TEMPLATE", "T1");
  put_text(o, "R_ELEC_SMOOTH", "VDI30");
  put_text(o, "M_ELEC_SMOOTH", "VDI24");
  put_text(o, "F_ELEC_SMOOTH", "VDI18");
  put_text(o, "ELEC_SHAPE", kxtest::gbk("方"));
  put_text(o, "EDM_SWING_TYPE", kxtest::gbk("圆周"));
  put_text(o, "EDM_CORRESPONDING_MATER", "S136");
  put_real(o, "ELEC_EDM_AREA", 123.5);
  put_text(o, "TECHNOLOGY_TYPE", kxtest::gbk("标准"));
  put_text(o, "EXTRA_ADD_ATTR_1", "x1");
  put_text(o, "EXTRA_ADD_ATTR_2", "x2");
  put_text(o, "ELEC_MAT_NAME", kxtest::gbk("紫铜"));
  put_text(o, "ELEC_R_MAT_NAME", kxtest::gbk("石墨-细颗粒"));
  put_text(o, "ELEC_M_MAT_NAME", kxtest::gbk("紫铜"));
  put_text(o, "ELEC_F_MAT_NAME", kxtest::gbk("紫铜"));
}

// Different stale values under the same titles (other spellings too).
void give_stale_record(tag_t o) {
  // Only some of the record's titles are stale here, so one write has to both replace existing
  // attributes and create new ones.
  put_real(o, "elec_rough_space", 9.0);
  put_int(o, "ELEC_FINISH_NUMBER", 9);
  put_real(o, "t_elec_rough_space", 9.0);
  put_int(o, "elec_type", 9);
  put_int(o, "require_wcut", 9);
  put_int(o, "REQUIRE_AVOID", 9);
  put_text(o, "elec_note", "old");
  put_int(o, "IS_MIRROR_ELEC", 1);
  put_real(o, "INPUT_KL_SIZE_LEN", 9.0);
  put_real(o, "ELEC_EDM_AREA", 9.0);
  put_text(o, "ELEC_MAT_NAME", "old");
  put_text(o, "TECHNOLOGY_TYPE", "old");
}

// Checks the round trip twice: once as records, by reading the target back, and once as raw
// attributes, which also shows titles left over that the reader would not look at.
TEST(AttrWriter, FullRecordRoundTripsOverStaleValues) {
  kxtest::fresh_session();
  tag_t source = new_body(), target = new_body();
  give_full_record(source);
  give_stale_record(target);
  // A title outside the record must survive the write, so removal of stale data has to go by title
  // and not clear the whole object.
  put_text(target, "UNRELATED_TITLE", "stays");

  // Both records start value-initialised because memcmp below compares whole records; leftover
  // bytes in one of them would count as a difference.
  spark_attr_record written{}, read_back{};
  ASSERT_EQ(MY_read_elec_attr_record(source, &written), 1);
  ASSERT_EQ(MY_write_elec_attr_record(target, &written), 1);
  ASSERT_EQ(MY_read_elec_attr_record(target, &read_back), 1);
  EXPECT_EQ(std::memcmp(&written, &read_back, sizeof written), 0);

  auto want = attrs_of(source);
  want["UNRELATED_TITLE"] = Attr{UF_ATTR_string, 0, 0.0, "stays"};
  auto got = attrs_of(target);
  // Equal sizes together with every wanted title being found mean that the target carries nothing
  // extra.
  EXPECT_EQ(got.size(), want.size());
  for (const auto &w : want) {
    SCOPED_TRACE(w.first);
    // The count is asserted first because got[...] would insert an empty Attr for a missing title.
    ASSERT_EQ(got.count(w.first), 1u);
    EXPECT_TRUE(got[w.first] == w.second);
  }
  // The older gaps are written in small letters; the reader's capitals find them.
  EXPECT_EQ(got["T_ELEC_ROUGH_SPACE"].r, 0.3);
  EXPECT_EQ(got["REQUIRE_WCUT"].i, 200);  // a choice above 127 stays positive
}

// give_source fills the source body; change_record, which may be null, edits the record between
// reading and writing, to reach values the source did not supply.
struct EdgeCase {
  const char *name;
  void (*give_source)(tag_t);
  void (*change_record)(spark_attr_record *);
  std::map<std::string, Attr> expected;  // the target's whole attribute set
};

// The three input sizes are written even when the source has none, as reals of 0.0, so each edge
// case expects at least these.
const std::map<std::string, Attr> kBlankSizes = {
    {"INPUT_KL_SIZE_LEN", {UF_ATTR_real}},
    {"INPUT_KL_SIZE_WIDTH", {UF_ATTR_real}},
    {"INPUT_KL_SIZE_HEIGHT", {UF_ATTR_real}},
};

// insert keeps entries already present, so an extra given under one of the three size titles would
// not replace the blank one.
std::map<std::string, Attr> with_sizes(std::map<std::string, Attr> extra) {
  auto m = kBlankSizes;
  m.insert(extra.begin(), extra.end());
  return m;
}

// The target starts with a full record, so any title missing from expected must have been deleted
// by the writer, not merely skipped. The counts go together: a finish count of 2 alone also writes
// rough 0 and middle 0.
TEST(AttrWriter, EdgeCases) {
  const EdgeCase cases[] = {
      {"source without electrode data", [](tag_t) {}, nullptr, kBlankSizes},
      {"finish count only: all three counts written",
       [](tag_t o) { put_int(o, "elec_finish_number", 2); }, nullptr,
       with_sizes({{"ELEC_ROUGH_NUMBER", {UF_ATTR_integer, 0}},
                   {"ELEC_FINISH_NUMBER", {UF_ATTR_integer, 2}},
                   {"ELEC_MIDDLE_NUMBER", {UF_ATTR_integer, 0}}})},
      {"material type without material text is dropped", [](tag_t o) { put_int(o, "elec_type", 3); }, nullptr,
       kBlankSizes},
      {"material type with material text",
       [](tag_t o) {
         // The type is written only when a material name comes with it; the finish material's name
         // alone is enough.
         put_int(o, "elec_type", 3);
         put_text(o, "ELEC_F_MAT_NAME", "Cu");
       },
       nullptr,
       with_sizes({{"ELEC_TYPE", {UF_ATTR_integer, 3}}, {"ELEC_F_MAT_NAME", {UF_ATTR_string, 0, 0.0, "Cu"}}})},
      {"wire cut 0 writes nothing", [](tag_t o) { put_int(o, "require_wcut", 0); }, nullptr, kBlankSizes},
      {"negative area set in the record is written", [](tag_t) {},
       [](spark_attr_record *r) { r->elec_edm_area = -4.5; },
       with_sizes({{"ELEC_EDM_AREA", {UF_ATTR_real, 0, -4.5}}})},
      {"mirror flag keeps the record's value", [](tag_t) {},
       [](spark_attr_record *r) { r->is_mirror_elec = 2; },
       with_sizes({{"IS_MIRROR_ELEC", {UF_ATTR_integer, 2}}})},
      {"marked empty note is written empty", [](tag_t o) { put_text(o, "ELEC_NOTE", ""); }, nullptr,
       with_sizes({{"ELEC_NOTE", {UF_ATTR_string, 0, 0.0, ""}}})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    tag_t source = new_body(), target = new_body();
    c.give_source(source);
    give_full_record(target);
    spark_attr_record rec{};
    // The result is not checked, since some sources carry no electrode data at all and the record
    // is written all the same.
    MY_read_elec_attr_record(source, &rec);
    if (c.change_record) c.change_record(&rec);
    ASSERT_EQ(MY_write_elec_attr_record(target, &rec), 1);
    auto got = attrs_of(target);
    EXPECT_EQ(got.size(), c.expected.size());
    for (const auto &w : c.expected) {
      SCOPED_TRACE(w.first);
      ASSERT_EQ(got.count(w.first), 1u);
      EXPECT_TRUE(got[w.first] == w.second);
    }
  }
}

// The target starts bare, so a missing title shows an assignment that failed, and the later titles
// being present shows that the writer went on after it.
TEST(AttrWriter, AFailedHostCallIsReportedAndTheRestIsWritten) {
  kxtest::fresh_session();
  tag_t source = new_body(), target = new_body();
  give_full_record(source);
  spark_attr_record rec{};
  MY_read_elec_attr_record(source, &rec);
  // The first assignment (elec_rough_space) fails: the writer answers 0, so
  // that the caller can take the half-written record back.
  kx_fail_call("UF_ATTR_assign", 1, 9000);
  ASSERT_EQ(MY_write_elec_attr_record(target, &rec), 0);
  std::string listing = kx::session().transcript.text_of("listing");
  EXPECT_NE(listing.find("my_func1"), std::string::npos) << listing;
  EXPECT_NE(listing.find("UF_ATTR_assign"), std::string::npos) << listing;
  auto got = attrs_of(target);
  EXPECT_EQ(got.count("ELEC_ROUGH_SPACE"), 0u);
  EXPECT_EQ(got.count("ELEC_FINISH_SPACE"), 1u);
  EXPECT_EQ(got.count("ELEC_F_MAT_NAME"), 1u);
}

// Whatever host call fails, in whichever phase of the write, the writer
// answers 0 and the listing names the call.
TEST(AttrWriter, EveryPhaseAnswersItsFailure) {
  // nth picks one call by its position in the write. Adding, removing or reordering titles in the
  // writer shifts these numbers, and a case may then hit another phase than its remark says.
  struct failing { const char *call; int nth; } cases[] = {
      {"UF_ATTR_delete", 1},   // removing a stale gap of the direct phase
      {"UF_ATTR_delete", 30},  // removing a stale text of the helper phase
      {"UF_ATTR_assign", 16},  // a text of the direct phase
      {"UF_ATTR_assign", 30},  // a material name of the helper phase
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.call) + ":" + std::to_string(c.nth));
    kxtest::fresh_session();
    tag_t source = new_body(), target = new_body();
    give_full_record(source);
    // The target is filled as well, so that there are stale attributes for the delete cases to
    // remove.
    give_full_record(target);
    spark_attr_record rec{};
    MY_read_elec_attr_record(source, &rec);
    // Armed only after both bodies are filled: the helpers call UF_ATTR_assign themselves and
    // would otherwise use up the count.
    kx_fail_call(c.call, c.nth, 9000);
    EXPECT_EQ(MY_write_elec_attr_record(target, &rec), 0);
    std::string listing = kx::session().transcript.text_of("listing");
    EXPECT_NE(listing.find(c.call), std::string::npos) << listing;
  }
}

}  // namespace
