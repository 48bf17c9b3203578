// The sheet lists of the output dialogs: block moves up and down by the
// shape of the selection, the stable sorts by name and by head and number,
// moves by name without regard to case, names wider than the list, and the
// file names made from sheet names, which never leave their folder, and the
// release folders of the vector export library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_file_names.h"
#include "sheet_list_pair.h"
#include "sheet_output_bridges.h"

namespace {

struct List {
  sheet_list list{};
  explicit List(const std::vector<std::string>& names, int width = SHEET_NAME_WIDTH_EXPORT) {
    tag_t tag = 100;
    for (const std::string& n : names) EXPECT_EQ(sheet_list_append(&list, tag++, n.c_str(), width), 1) << n;
  }
  ~List() { sheet_list_free(&list); }
  std::string names() const {
    std::string out;
    for (int i = 0; i < list.count; ++i) out += (i ? " " : "") + std::string(list.items[i].name);
    return out;
  }
};

std::vector<const char*> texts(const std::vector<std::string>& v) {
  std::vector<const char*> out;
  for (const std::string& s : v) out.push_back(s.c_str());
  return out;
}

TEST(SheetLists, BlocksMoveUpAndDownByTheShapeOfTheSelection) {
  struct Case {
    const char* name;
    std::vector<std::string> selected;
    int up;
    int result;
    const char* after;
  } cases[] = {
      /* name | selection | up | result | list after */
      {"top block up", {"A", "B"}, 1, SHEET_SHIFT_MOVED, "B C D A"},
      {"bottom block down", {"C", "D"}, 0, SHEET_SHIFT_MOVED, "D A B C"},
      {"middle block up", {"B", "C"}, 1, SHEET_SHIFT_MOVED, "B C A D"},
      {"middle block down", {"B", "C"}, 0, SHEET_SHIFT_MOVED, "A D B C"},
      {"bottom block up", {"C", "D"}, 1, SHEET_SHIFT_MOVED, "A C D B"},
      {"top block down", {"A", "B"}, 0, SHEET_SHIFT_MOVED, "C A B D"},
      {"split block up", {"A", "D"}, 1, SHEET_SHIFT_MOVED, "B C D A"},
      {"split block down", {"A", "D"}, 0, SHEET_SHIFT_MOVED, "D A B C"},
      {"first with a gap up", {"A", "C"}, 1, SHEET_SHIFT_TOP_REFUSED, "A B C D"},
      {"last with a gap up", {"B", "D"}, 1, SHEET_SHIFT_BOTTOM_REFUSED, "A B C D"},
      {"everything up, in another order", {"A", "B", "D", "C"}, 1, SHEET_SHIFT_ALL_SELECTED, "A B C D"},
      {"everything down", {"D", "C", "B", "A"}, 0, SHEET_SHIFT_ALL_SELECTED, "A B C D"},
      {"two apart in the middle", {"B", "D"}, 0, SHEET_SHIFT_BOTTOM_REFUSED, "A B C D"},
      {"names in another case", {"b", "c"}, 1, SHEET_SHIFT_MOVED, "B C A D"},
      {"a name not in the list", {"X"}, 1, SHEET_SHIFT_MIDDLE_REFUSED, "A B C D"},
  };
  for (const Case& c : cases) {
    List l({"A", "B", "C", "D"});
    std::vector<const char*> t = texts(c.selected);
    EXPECT_EQ(sheet_list_shift(&l.list, t.data(), static_cast<int>(t.size()), c.up), c.result) << c.name;
    EXPECT_EQ(l.names(), c.after) << c.name;
  }
  // A split block that is not the first a and last b entries.
  List five({"A", "B", "C", "D", "E"});
  std::vector<std::string> split = {"A", "C", "E"};
  std::vector<const char*> t = texts(split);
  EXPECT_EQ(sheet_list_shift(&five.list, t.data(), 3, 1), SHEET_SHIFT_SPLIT_REFUSED);
  EXPECT_EQ(five.names(), "A B C D E");
  // A middle block that is not one run.
  List six({"A", "B", "C", "D", "E", "F"});
  std::vector<std::string> gaps = {"B", "D"};
  t = texts(gaps);
  EXPECT_EQ(sheet_list_shift(&six.list, t.data(), 2, 0), SHEET_SHIFT_MIDDLE_REFUSED);
  EXPECT_EQ(six.names(), "A B C D E F");
  // An empty list moves nothing.
  List none({});
  EXPECT_NE(sheet_list_shift(&none.list, t.data(), 2, 1), SHEET_SHIFT_MOVED);
}

TEST(SheetLists, SortsAreStableByNameOrByHeadAndNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    int by_number;
    const char* after;
  } cases[] = {
      {"bytes, case significant", {"E2", "E10", "a1", "A1"}, 0, "A1 E10 E2 a1"},
      {"heads then numbers", {"E2", "E10", "A1", "E1"}, 1, "A1 E1 E2 E10"},
      {"leading zeros count as the number", {"A010", "A7", "A007", "A9"}, 1, "A7 A007 A9 A010"},
      {"no number is 0", {"B1", "B", "A"}, 1, "A B B1"},
      {"Chinese heads by their bytes", {"\xbe\xab\xb9\xab" "2", "\xb4\xd6\xb9\xab" "1", "\xbe\xab\xb9\xab" "1"}, 1,
       "\xb4\xd6\xb9\xab" "1 \xbe\xab\xb9\xab" "1 \xbe\xab\xb9\xab" "2"},
  };
  for (const Case& c : cases) {
    List l(c.names);
    EXPECT_EQ(sheet_list_sort(&l.list, c.by_number), 1) << c.name;
    EXPECT_EQ(l.names(), c.after) << c.name;
  }
  // Equal keys keep their order: the tags tell the two A7 apart.
  List same({"A7", "B1", "A007"});
  ASSERT_EQ(sheet_list_sort(&same.list, 1), 1);
  EXPECT_EQ(same.list.items[0].drawing, 100u);
  EXPECT_EQ(same.list.items[1].drawing, 102u);
}

TEST(SheetLists, MovesByNameTakeTheFirstMatchWithoutRegardToCase) {
  List from({"s1", "S1", "B"});
  List to({});
  std::vector<std::string> picked = {"S1", "X", "b"};
  std::vector<const char*> t = texts(picked);
  EXPECT_EQ(sheet_list_move_named(&from.list, &to.list, t.data(), 3), 1) << "X has no entry";
  EXPECT_EQ(to.names(), "s1 B") << "the first of s1 and S1 moves";
  EXPECT_EQ(from.names(), "S1");
  EXPECT_EQ(to.list.items[0].drawing, 100u);
}

TEST(SheetLists, NamesWiderThanTheListAreRefusedWhole) {
  sheet_list l{};
  std::string fits(SHEET_NAME_WIDTH_EXPORT, 'x'), wide(SHEET_NAME_WIDTH_EXPORT + 1, 'x');
  EXPECT_EQ(sheet_list_append(&l, 1, fits.c_str(), SHEET_NAME_WIDTH_EXPORT), 1);
  EXPECT_EQ(sheet_list_append(&l, 2, wide.c_str(), SHEET_NAME_WIDTH_EXPORT), 0);
  EXPECT_EQ(sheet_list_append(&l, 3, wide.c_str(), SHEET_NAME_WIDTH_PRINT), 1);
  ASSERT_EQ(l.count, 2);
  EXPECT_EQ(l.items[1].drawing, 3u);
  EXPECT_STREQ(l.items[0].head, fits.c_str());
  EXPECT_EQ(l.items[0].number, 0);
  sheet_list_free(&l);
}

TEST(SheetFileNames, TheLastBackslashIsNeverHalfACharacter) {
  struct Case {
    const char* path;
    int at;   // -1: none
  } cases[] = {
      {"D:\\out\\A1.pdf", 6},
      {"A1.pdf", -1},
      {"D:\\\xb0\x5c", 2},            // the character's second byte is no separator
      {"D:\\\xb0\x5c\\x", 5},
      {"", -1},
  };
  for (const Case& c : cases) {
    const char* got = sheet_last_backslash(c.path);
    EXPECT_EQ(got ? static_cast<int>(got - c.path) : -1, c.at) << c.path;
  }
}

TEST(SheetOutputBridges, ReleaseFoldersOfTheVectorExportLibrary) {
  struct Case {
    double release;
    const char* folder;   // nullptr: no library, the call counts as done
  } cases[] = {
      {4.9, nullptr}, {5, "ug5"},     {5.99, "ug5"},     {6, "ug6"},        {7.5, "ug7"},     {8, "ug8"},
      {8.49, "ug8"},  {8.5, "ug8.5"}, {12, "ug8.5"},     {1871.9, "ug8.5"}, {1872, "ug1872"}, {3000, "ug1872"},
      {3000.5, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = vector_outbound_bridge_folder(c.release);
    if (c.folder) {
      EXPECT_STREQ(got, c.folder) << c.release;
    } else {
      EXPECT_EQ(got, nullptr) << c.release;
    }
  }
}

}  // namespace
