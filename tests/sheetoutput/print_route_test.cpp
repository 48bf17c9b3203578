// The print libraries' own rules: whole copies, the drawing numbers a print
// macro uses, the release folders of the direct print library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kxtest.hpp"
#include "plotter_macro_bridge.h"
#include "sheet_output_bridges.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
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

tag_t make_sheet(const std::string& name, double height, double width) {
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = height;
  info.size.custom_size.width = width;
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  EXPECT_EQ(UF_DRAW_create_drawing(name.c_str(), &info, &drawing), 0);
  return drawing;
}

// Across is the sheet's own width against its height, however the sizes
// are stored; the A-series sheets lie across as the host lays them.
TEST(PrintRoute, LandscapeWhenTheSheetIsWiderThanHigh) {
  kxtest::fresh_session("orientation.prt");
  struct Case {
    double height, width;
    int landscape;
  } cases[] = {{297, 420, 1}, {420, 297, 0}, {297, 297, 0}, {210, 297, 1}, {1189, 841, 0}};
  int k = 0;
  for (const Case& c : cases) {
    tag_t drawing = make_sheet("S" + std::to_string(k++), c.height, c.width);
    EXPECT_EQ(plotter_sheet_is_landscape(drawing), c.landscape) << c.height << " high x " << c.width << " wide";
  }
  UF_DRAW_info_t a4{};
  a4.size_state = UF_DRAW_METRIC_SIZE;
  a4.size.metric_size_code = UF_DRAW_A4;
  a4.drawing_scale = 1;
  a4.units = UF_DRAW_METRIC;
  a4.projection_angle = 1;
  tag_t drawing = NULL_TAG;
  ASSERT_EQ(UF_DRAW_create_drawing("A4", &a4, &drawing), 0);
  EXPECT_EQ(plotter_sheet_is_landscape(drawing), 1);
}

// A stand-in for the CUPS client: writes its arguments, one a line, to
// args.txt beside it and exits with the status given.
void fake_lp(const std::string& dir, int status) {
  kxtest::write_file(dir + "/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n"
                                  "exit " + std::to_string(status) + "\n");
  chmod((dir + "/lp").c_str(), 0755);
}

// The route hands lp what the sheet is: an upright sheet without
// "-o landscape", a wide one with it; a queue that refuses the sheet gives
// 0 and the sheet named in the listing window.
TEST(PrintRoute, LpIsToldTheSheetsOrientationAndARefusalIsNoPrint) {
  struct Case {
    double height, width;
    int status;
    bool across, taken;
  } cases[] = {{297, 420, 0, true, true}, {420, 297, 0, false, true}, {297, 420, 1, true, false}};
  std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  int k = 0;
  for (const Case& c : cases) {
    kxtest::TempDir folder;
    const std::string& dir = folder.path;
    fake_lp(dir, c.status);
    setenv("PATH", (dir + ":" + path).c_str(), 1);
    kxtest::TempDir conf;
    mkdir((conf.path + "/temp").c_str(), 0755);
    tag_t part = kxtest::fresh_session("lp.prt", conf.path);
    kx::session().config.record_programs = false;   // the fake lp runs
    std::string name = "P" + std::to_string(k++);
    tag_t drawing = make_sheet(name, c.height, c.width);
    // A sheet with something on it: an empty one is not printed at all.
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    char text[] = "NOTE";
    char* lines[1] = {text};
    double origin[3] = {50, 50, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
    int taken = plotter_print_sheet(part, "queue", name.c_str(), plotter_sheet_is_landscape(drawing), 1);
    setenv("PATH", path.c_str(), 1);
    std::string args = kxtest::read_file(dir + "/args.txt");
    EXPECT_EQ(taken, c.taken ? 1 : 0) << name;
    EXPECT_EQ(args.find("landscape\n") != std::string::npos, c.across) << name << ": " << args;
    std::string listing = kx::session().transcript.text_of("listing");
    if (!c.taken) {
      EXPECT_NE(listing.find(name), std::string::npos) << listing;
    } else {
      EXPECT_EQ(listing, "") << name;
    }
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
