// The print libraries' own rules: whole copies, the drawing numbers a print
// macro uses, the release folders of the direct print library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "plotter_macro_bridge.h"
#include "sheet_output_bridges.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

TEST(PrintRoute, CopiesAreRoundedToAWholeNumberOfAtLeastOne) {
  struct Case {
    double copies;
    int whole;
  } cases[] = {{1, 1}, {1.4, 1}, {1.5, 2}, {2.6, 3}, {0.2, 1}, {0.5, 1}, {1e12, 1000000}};
  for (const Case& c : cases) EXPECT_EQ(plotter_whole_copies(c.copies), c.whole) << c.copies;
}

std::vector<std::string> macro_order() {
  tag_t* drawings = nullptr;
  int count = 0;
  EXPECT_EQ(plotter_macro_drawing_order(&drawings, &count), 1);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(drawings[i], name);
    names.push_back(name);
  }
  free(drawings);
  return names;
}

void make_drawings(const std::vector<std::string>& names) {
  kxtest::fresh_session("macro_order.prt");
  for (const std::string& n : names) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {297, 420};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_drawing(n.c_str(), &info, &drawing), 0);
  }
}

// A macro counts drawings by name; when the part's first two drawings are
// not in rising order the whole list is turned round.
TEST(PrintRoute, MacroDrawingNumbersFollowNamesTurnedWhenThePartsFirstTwoFall) {
  struct Case {
    std::vector<std::string> in_part, numbered;
  } cases[] = {
      {{"B", "A", "C"}, {"C", "B", "A"}},
      {{"A", "C", "B"}, {"A", "B", "C"}},
      {{"E1_2"}, {"E1_2"}},
      {{"b1", "B2", "a"}, {"b1", "a", "B2"}},   // "b1" is not lower than "B2" (bytes): turned round
  };
  for (const Case& c : cases) {
    make_drawings(c.in_part);
    EXPECT_EQ(macro_order(), c.numbered) << c.in_part.front();
  }
}

TEST(PrintRoute, LandscapeWhenTheCustomSizesFirstValueIsTheLarger) {
  kxtest::fresh_session("orientation.prt");
  struct Case {
    double first, second;
    int landscape;
  } cases[] = {{420, 297, 1}, {297, 420, 0}, {297, 297, 0}};
  int k = 0;
  for (const Case& c : cases) {
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_CUSTOM_SIZE;
    info.size.custom_size = {c.first, c.second};
    info.drawing_scale = 1;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = 1;
    tag_t drawing = NULL_TAG;
    std::string name = "S" + std::to_string(k++);
    ASSERT_EQ(UF_DRAW_create_drawing(name.c_str(), &info, &drawing), 0);
    EXPECT_EQ(plotter_sheet_is_landscape(drawing), c.landscape) << c.first << " x " << c.second;
  }
}

TEST(PrintRoute, ReleaseFoldersOfTheDirectPrintLibrary) {
  struct Case {
    double release;
    const char* folder;   // nullptr: nothing printed, the sheet counts as done
  } cases[] = {
      {4.99, nullptr}, {5, "ug5"}, {6.5, "ug6"}, {7, "ug7"}, {8.49, "ug8"},
      {8.5, "ug8.5"},  {12, "ug8.5"}, {1872, "ug8.5"}, {3000, "ug8.5"}, {3000.01, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = plotter_direct_bridge_folder(c.release);
    if (c.folder) {
      EXPECT_STREQ(got, c.folder) << c.release;
    } else {
      EXPECT_EQ(got, nullptr) << c.release;
    }
  }
}

// A printer list longer than the dialog's option menu holds gives its
// first 100 names; comments, blank lines and trailing blanks are no names.
TEST(PrintRoute, PrinterListFromAFileGivesTheFirstHundredNames) {
  kxtest::TempDir conf;
  kxtest::write_file(conf.file("config.def"), "print_printer_list: D:\\kx_conf\\printers.txt\n");
  std::string list = "# the shop's queues\n\n";
  for (int i = 1; i <= 105; ++i) list += "queue_" + std::to_string(i) + "  \r\n";
  kxtest::write_file(conf.file("printers.txt"), list);
  kxtest::fresh_session("printers.prt", conf.path);
  char rows[PLOTTER_PRINTER_ROWS][PLOTTER_PRINTER_BUFSIZE];
  int count = -1;
  ASSERT_NE(get_print_list(rows, &count), 0);
  ASSERT_EQ(count, 100);
  EXPECT_STREQ(rows[0], "queue_1");
  EXPECT_STREQ(rows[99], "queue_100");
}

// Without lp on the path nothing is printed, and the listing says why and
// names the sheet: a print never passes for done.
TEST(PrintRoute, MissingLpIsReportedNeverSilent) {
  kxtest::TempDir empty;
  const char* old = getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", empty.path.c_str(), 1);
  make_drawings({"E1"});
  int printed = plotter_print_sheet(UF_PART_ask_display_part(), "plotter_a3", "E1", 0, 1.0);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(printed, 0);
  std::string listing = kx::session().transcript.text_of("listing");
  EXPECT_NE(listing.find("lp"), std::string::npos) << listing;
  EXPECT_NE(listing.find("cups-client"), std::string::npos) << listing;
  EXPECT_NE(listing.find("E1"), std::string::npos) << listing;
  EXPECT_EQ(kx::session().transcript.text_of("program"), "");
}

}  // namespace
