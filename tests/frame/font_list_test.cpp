// The font list behind the font option menus: each name once, the shops'
// suffixes, Arial Unicode MS added and placed behind blockfont where the
// rules ask for it, and the cut to the menu's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "font_list.h"
#include "frame_fixture.hpp"
#include "uf_drf.h"

namespace {

// Tests the font list in three stages: built from an array of names, reordered so that Arial
// follows blockfont, and read whole from a part's font table. In these rules the four suffixes
// belong, in order, to blockfont, Arial Unicode MS, chinesef and chineset. The first two tests
// need only arrays; the last needs the fixture's session, because the result depends on the
// release set there and on fonts that earlier reads added to the part.
const MY_font_list_rules kSheetRules = {{" (A)", " (B)", " (C)", " (D)"}, 1, "Arial Unicode MS (added)", 1};

// Number and text are joined so that one comparison also catches an entry whose text is right but
// whose font number belongs to another row.
std::vector<std::string> texts_of(const MY_font_list_entry* e, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(std::to_string(e[i].font) + ":" + e[i].text);
  return out;
}

// A font's number is its place in the table counted from 1, and skipped rows still use theirs up.
// With a, b, a, c, d and a capacity of 3 the second a is dropped but was number 3, so c comes out
// as 4. The capacity counts entries kept, not rows looked at.
TEST(FontList, EachNameOnceWithItsSuffix) {
  struct Case {
    const char* what;
    std::vector<const char*> table;
    MY_font_list_rules rules;
    int capacity;
    std::vector<std::string> entries;
  } cases[] = {
      {"a name twice, in another case", {"blockfont", "ISO", "BLOCKFONT", "iso"}, kSheetRules, 10,
       {"1:blockfont (A)", "2:ISO"}},
      {"each marked name", {"chinesef", "Arial Unicode MS", "chineset", "blockfont"}, kSheetRules, 10,
       {"1:chinesef (C)", "2:Arial Unicode MS (B)", "3:chineset (D)", "4:blockfont (A)"}},
      {"a mark the rules leave out", {"Arial Unicode MS", "blockfont"}, {{" (A)", nullptr, "", ""}, 0, nullptr, 0},
       10, {"1:Arial Unicode MS", "2:blockfont (A)"}},
      {"fonts without a name keep their numbers", {"", nullptr, "ISO"}, kSheetRules, 10, {"3:ISO"}},
      {"cut to the capacity", {"a", "b", "a", "c", "d"}, kSheetRules, 3, {"1:a", "2:b", "4:c"}},
  };
  for (const Case& c : cases) {
    // Ten entries is the largest capacity in the cases; a case with a larger one needs a larger
    // array.
    MY_font_list_entry out[10];
    int n = MY_font_list_from_names(c.table.data(), (int)c.table.size(), &c.rules, out, c.capacity);
    EXPECT_EQ(texts_of(out, n), c.entries) << c.what;
  }
}

// Taking Arial out shifts its neighbours. When it stands before blockfont, ISO and blockfont each
// move up one, and Arial lands at index 2, not at blockfont's old index plus one.
TEST(FontList, ArialFollowsBlockfont) {
  struct Case {
    const char* what;
    std::vector<const char*> texts;
    std::vector<const char*> after;
  } cases[] = {
      {"behind others", {"blockfont (A)", "ISO", "kanji", "Arial Unicode MS (B)"},
       {"blockfont (A)", "Arial Unicode MS (B)", "ISO", "kanji"}},
      {"before blockfont", {"Arial Unicode MS (B)", "ISO", "blockfont (A)", "kanji"},
       {"ISO", "blockfont (A)", "Arial Unicode MS (B)", "kanji"}},
      {"already behind it", {"ISO", "blockfont", "arial unicode ms", "kanji"},
       {"ISO", "blockfont", "arial unicode ms", "kanji"}},
      {"no blockfont: left where it is", {"Arial Unicode MS", "ISO"}, {"Arial Unicode MS", "ISO"}},
      {"no Arial", {"ISO", "blockfont"}, {"ISO", "blockfont"}},
  };
  for (const Case& c : cases) {
    std::vector<MY_font_list_entry> e(c.texts.size());
    // Only texts are filled in and compared here. That the number travels with its text shows in
    // the read test, where font 5 ends up second.
    for (size_t i = 0; i < e.size(); ++i) snprintf(e[i].text, sizeof e[i].text, "%s", c.texts[i]);
    MY_font_list_arial_after_blockfont(e.data(), (int)e.size());
    std::vector<const char*> got;
    for (const MY_font_list_entry& x : e) got.push_back(x.text);
    ASSERT_EQ(got.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(got[i], c.after[i]) << c.what << " at " << i;
  }
}

struct FontListRead : frametest::FrameTest {
  void add(const char* name) {
    int font = 0;
    ASSERT_EQ(UF_UGFONT_add_standard_font(name, &font), 0) << name;
  }
  std::vector<std::string> read(const MY_font_list_rules& rules, int capacity) {
    MY_font_list_entry* list = nullptr;
    int n = MY_font_list_read("font_list_test", &rules, capacity, &list);
    // A null list becomes a text of its own, so a failed read cannot pass for an empty list. The
    // texts are copied out before the list is freed.
    std::vector<std::string> out = list ? texts_of(list, n) : std::vector<std::string>{"no table"};
    std::free(list);
    return out;
  }
};

// A new part's table holds blockfont, chinesef and chineset.
TEST_F(FontListRead, ArialIsAddedFromRelease8AndPlacedBehindBlockfont) {
  add("ISO");
  kx::session().config.release = "NX V7.5";
  EXPECT_EQ(read(kSheetRules, 499),
            (std::vector<std::string>{"1:blockfont (A)", "2:chinesef (C)", "3:chineset (D)", "4:ISO"}))
      << "no Arial before release 8";
  // The order of the reads matters: this one adds Arial to the part as font 5, so the next finds
  // it in the table and gives it the suffix instead of the added text.
  kx::session().config.release = "NX V8.0";
  EXPECT_EQ(read(kSheetRules, 499), (std::vector<std::string>{"1:blockfont (A)", "5:Arial Unicode MS (added)",
                                                              "2:chinesef (C)", "3:chineset (D)", "4:ISO"}));
  EXPECT_EQ(read(kSheetRules, 499), (std::vector<std::string>{"1:blockfont (A)", "5:Arial Unicode MS (B)",
                                                              "2:chinesef (C)", "3:chineset (D)", "4:ISO"}))
      << "found the second time, not added again";
  // Arial is last in the table, yet survives a capacity of 2. Cutting before the move would have
  // left blockfont and chinesef.
  EXPECT_EQ(read(kSheetRules, 2), (std::vector<std::string>{"1:blockfont (A)", "5:Arial Unicode MS (B)"}))
      << "cut to the capacity after the move";
  const MY_font_list_rules no_arial = {{" (A)", " (B)", "", ""}, 0, nullptr, 0};
  EXPECT_EQ(read(no_arial, 499).size(), 5u) << "Arial stays where the table has it";
}

}  // namespace
