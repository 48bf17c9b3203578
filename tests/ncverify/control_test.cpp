// The control reading on the golden FANUC_3X programme (tests/cam/post):
// as posted it passes; each fault a control refuses or misruns, planted in
// it, is found under its kind, and only that one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_text.hpp"
#include "control.hpp"
#include "kxtest.hpp"

namespace {

std::string posts_dir() { return kxtest::source_dir() + "/host/src/cam/install/MACH/resource/postprocessor"; }

const ncv::PostDefinitions& definitions() {
  static ncv::PostDefinitions defs = [] {
    ncv::PostDefinitions d;
    std::string error;
    EXPECT_TRUE(ncv::read_post_definitions(posts_dir(), d, error)) << error;
    return d;
  }();
  return defs;
}

std::string golden() { return kxtest::read_file(kxtest::source_dir() + "/tests/cam/post/golden/prog_1_fanuc_3x.nc"); }

ncv::Posted posted(const std::string& file, const std::string& text) {
  ncv::Posted p;
  p.file = file;
  p.text = text;
  return p;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string kinds(const std::vector<ncv::Line>& lines) {
  std::string s;
  for (const ncv::Line& l : lines) s += (s.empty() ? "" : " ") + l.kind;
  return s;
}

std::string shown(const std::vector<ncv::Line>& lines) {
  std::string s;
  for (const ncv::Line& l : lines) s += l.file + " " + l.kind + " " + std::to_string(l.value) + " " + l.detail + "\n";
  return s;
}

std::vector<ncv::Line> judge(const std::vector<ncv::Posted>& files, const std::string& drives = "") {
  return ncv::control_findings(files, definitions(), drives);
}

// How a block's text splits before its words are read: comments apart
// (joined, an unclosed one to the end), nothing after a ';' outside them.
TEST(Control, BlocksSplitIntoCodeAndComments) {
  struct Case {
    const char* raw;
    std::vector<std::string> code;
    const char* comment;
  };
  const Case cases[] = {
      {"G0 X1 Y2", {"G0 X1 Y2"}, ""},
      {"T1 M06 (D10R0.5)", {"T1 M06 ", ""}, "D10R0.5"},
      {"(A)X1(B)", {"", "X1", ""}, "A B"},
      {"X1 (open to the end", {"X1 ", ""}, "open to the end"},
      {"X1 ; Y2 (not read)", {"X1 "}, ""},
      {"(a ; inside) Z3", {"", " Z3"}, "a ; inside"},
  };
  for (const Case& c : cases) {
    ncv::BlockText t = ncv::split_block(c.raw);
    EXPECT_EQ(t.code, c.code) << c.raw;
    EXPECT_EQ(t.comment, c.comment) << c.raw;
  }
}

TEST(Control, TheGoldenProgrammePassesUnderItsPost) {
  std::vector<ncv::Line> f = judge({posted("NC/FANUC_3X/prog_1.nc", golden())});
  EXPECT_TRUE(f.empty()) << shown(f);
  // Named for no post, its extension's posts judge it: one of them forms it.
  f = judge({posted("NC/prog_1.nc", golden())});
  EXPECT_TRUE(f.empty()) << shown(f);
  // A fixed extension the set-up sheet gave it (another post's .tap): the
  // post that forms it still judges it.
  f = judge({posted("NC/prog_1.tap", golden())});
  EXPECT_TRUE(f.empty()) << shown(f);
}

struct Planted {
  const char* what;
  std::vector<std::pair<std::string, std::string>> edits;
  const char* kinds;  // what is found, in the order the judge reports
};

TEST(Control, EachPlantedFaultIsFoundUnderItsKind) {
  const Planted cases[] = {
      {"a tool change to T0 with H0", {{"T1 M06", "T0 M06"}, {"Z30. H1", "Z30. H0"}}, "control/T0"},
      {"the length register of another tool", {{"Z30. H2", "Z30. H1"}}, "control/H"},
      {"no length offset before the first move along Z", {{"N70 G43 Z30. H1", "N70 Z30."}}, "control/H"},
      {"two tools under one number", {{"T2 M06 (R5)", "T1 M06 (R5)"}, {"Z30. H2", "Z30. H1"}}, "control/T-twice"},
      {"a NUL byte in a block", {{"N30 G91 G28 Z0", std::string("N30 G91\0 G28 Z0", 15)}},
       "control/character control/block"},
      {"a word the definition never writes", {{"N160 X0. Y-8.", "N160 G41 X0. Y-8."}}, "control/block"},
      {"a number against its format", {{"N80 X-15. Y38.", "N80 X-15.000 Y38."}}, "control/block"},
      {"a block with no line number where the definition numbers them", {{"N110 Y-38.", "Y-38."}}, "control/block"},
      {"line numbers out of their count", {{"N100 Z0.3", "N105 Z0.3"}}, "control/numbers"},
      {"programme number 0", {{"O0001 (PROG_1)", "O0000 (PROG_1)"}}, "control/O-range"},
  };
  for (const Planted& c : cases) {
    std::string text = golden();
    for (const auto& e : c.edits) text = replaced(text, e.first, e.second);
    std::vector<ncv::Line> f = judge({posted("NC/FANUC_3X/prog_1.nc", text)});
    EXPECT_EQ(kinds(f), c.kinds) << c.what << "\n" << shown(f);
  }
}

TEST(Control, FilesOfOneFolderShareNumbersAndTools) {
  std::string other = replaced(replaced(golden(), "T1 M06 (D10)", "T1 M06 (D12)"), "O0001 (PROG_1)", "O0002 (PROG_2)");
  // Two programmes of one folder under one O number; in two folders they may.
  std::vector<ncv::Line> f = judge({posted("NC/A/one.nc", golden()), posted("NC/A/two.nc", golden())});
  EXPECT_EQ(kinds(f), "control/O-twice") << shown(f);
  EXPECT_EQ(f.at(0).file, "NC/A/two.nc");
  EXPECT_TRUE(judge({posted("NC/A/one.nc", golden()), posted("NC/B/one.nc", golden())}).empty());
  // T1 is a D10 in one file and a D12 in the other.
  f = judge({posted("NC/A/one.nc", golden()), posted("NC/A/two.nc", other)});
  EXPECT_EQ(kinds(f), "control/T-folder") << shown(f);
  // One D10 programmed for two sizes (the spark gap's fool tools) is one tool.
  std::string sized = replaced(replaced(golden(), "(D10)", "(D10-0.2)"), "O0001 (PROG_1)", "O0002 (PROG_2)");
  f = judge({posted("NC/A/one.nc", golden()), posted("NC/A/two.nc", sized)});
  EXPECT_TRUE(f.empty()) << shown(f);
}

TEST(Control, PathsAreMeasuredAsTheShopsWindowsMachineNamesThem) {
  EXPECT_EQ(ncv::shop_path("/run/drives/e/NC/E01/A.nc", "/run/drives"), "E:\\NC\\E01\\A.nc");
  // A character of code page 936 is one character of the path.
  EXPECT_EQ(ncv::path_characters("E:\\\xB9\xE2\xB5\xB6.nc"), 8u);
  std::string folder = "/run/drives/e/NC/";
  std::string name(259 - std::string("E:\\NC\\.nc").size(), 'A');
  EXPECT_TRUE(judge({posted(folder + name + ".nc", golden())}, "/run/drives").empty());
  std::vector<ncv::Line> f = judge({posted(folder + name + "B.nc", golden())}, "/run/drives");
  EXPECT_EQ(kinds(f), "control/path") << shown(f);
  EXPECT_EQ(f.at(0).value, 260);
}

TEST(Control, TheCompactPostsBlocksAreItsOwnNotAnothers) {
  const std::string turbo =
      "%\nO0001(T)\nG40G49G80G90G17G21\n(OP)\nT1M06(D10)\nS8000M03\nG00G90G54X-40.Y30.\nG43Z30.H1\n"
      "G01Z5.F3000\nX-15.Y38.F1500\nG17G03X-5.I5.J0.K0.\nM05\nM30\n%\n";
  std::vector<ncv::Line> f = judge({posted("NC/MILL_3_AXIS_TURBO/t.nc", turbo)});
  EXPECT_TRUE(f.empty()) << shown(f);
  f = judge({posted("NC/FANUC_3X/t.nc", turbo)});
  EXPECT_EQ(kinds(f), "control/block") << shown(f);
}

TEST(Control, DefinitionsAreReadStrictly) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"an unknown key", "format X 3 trim\nspindle_speed 3\nblock rapid G00 X\n"},
      {"a key given twice", "separator space\nseparator none\nblock rapid G00\n"},
      {"a control character", "format X 3\nblock rapid G00\x01 X\n"},
      {"an address with no format", "block rapid G00 X\n"},
      {"an unknown text", "block start ({mould})\n"},
      {"an unknown event", "block warm_up G00\n"},
  };
  for (const auto& c : cases) {
    ncv::PostDefinition d;
    std::string error;
    EXPECT_FALSE(ncv::read_post_definition(c.text, "test.kxpost", d, error)) << c.what;
    EXPECT_NE(error.find("test.kxpost, line "), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
