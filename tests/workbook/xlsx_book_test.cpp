// Editing a workbook in place: cells land in row and column order among the
// template's, texts keep the cell's style, borders are made once per
// weight, and what is no workbook is refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kx_fault.h"
#include "kx_win.h"
#include "kxtest.hpp"
#include "xlsx_book.h"

namespace {

std::string copy_template(const kxtest::TempDir& dir) {
  std::string path = dir.file("book.xlsx");
  kxtest::write_file(path, kxtest::read_file(kxtest::source_dir() + "/conf/edm_list_excel.xlsx"));
  return path;
}

// The pictures and cells of a workbook's first sheet as openpyxl reads them.
std::string read_back(const std::string& path) {
  std::string command = "/usr/bin/python3 '" + kxtest::source_dir() + "/tests/workbook/read_pictures.py' '" + path +
                        "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run python3";
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A BMP of width x height pixels (24-bit, bottom-up rows padded to 4 bytes).
std::string sized_bmp(int width, int height) {
  const int row = (3 * width + 3) / 4 * 4;
  std::string b(54 + size_t(row) * height, '\0');
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
  };
  b[0] = 'B', b[1] = 'M';
  le32(2, uint32_t(b.size()));
  le32(10, 54);
  le32(14, 40);
  le32(18, uint32_t(width));
  le32(22, uint32_t(height));
  b[26] = 1, b[28] = 24;
  le32(34, uint32_t(row * height));
  for (size_t i = 54; i < b.size(); ++i) b[i] = char(0x80);
  return b;
}

std::string small_bmp() { return sized_bmp(4, 3); }

TEST(XlsxBook, PictureIsAnchoredOverItsCellsAndReadBackByOpenpyxl) {
  kxtest::TempDir dir;
  std::string path = dir.file("points.xlsx");
  kxtest::write_file(path, kxtest::read_file(kxtest::source_dir() + "/conf/check_point.xlsx"));
  std::string picture = dir.file("picture.bmp");
  kxtest::write_file(picture, small_bmp());
  {
    xlsx::Book book;
    ASSERT_TRUE(book.open(path)) << book.error();
    ASSERT_TRUE(book.set_text(0, 5, 1, "01"));
    ASSERT_TRUE(book.add_picture(0, picture, "F4", "L20")) << book.error();
    ASSERT_TRUE(book.save()) << book.error();
  }
  std::string out = read_back(path);
  // F4 to L20 included: the anchor ends at the top left of M21.
  EXPECT_NE(out.find("F4:M21 bmp 4x3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("A5=01\n"), std::string::npos) << out;
  EXPECT_NE(out.find("A4=点号\n"), std::string::npos) << out;   // the template's cells stay

  // A second picture goes into the same drawing.
  {
    xlsx::Book book;
    ASSERT_TRUE(book.open(path)) << book.error();
    ASSERT_TRUE(book.add_picture(0, picture, "A30", "B31")) << book.error();
    ASSERT_TRUE(book.save()) << book.error();
  }
  out = read_back(path);
  EXPECT_NE(out.find("F4:M21 bmp 4x3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("A30:C32 bmp 4x3\n"), std::string::npos) << out;
}

TEST(XlsxBook, PictureThatCannotBeAddedLeavesTheBookAsItWas) {
  kxtest::TempDir dir;
  std::string path = dir.file("points.xlsx");
  const std::string original = kxtest::read_file(kxtest::source_dir() + "/conf/check_point.xlsx");
  kxtest::write_file(path, original);
  std::string picture = dir.file("picture.bmp"), text = dir.file("picture.txt");
  kxtest::write_file(picture, small_bmp());
  kxtest::write_file(text, "no picture at all, only text");
  struct Case { const char* what; std::string file, from, to; };
  // case                        image            from    to
  const Case cases[] = {
      {"missing file", dir.file("none.bmp"), "F4", "L20"},
      {"not an image", text, "F4", "L20"},
      {"no cell", picture, "F", "L20"},
      {"lower case", picture, "f4", "L20"},
      {"end before start", picture, "L20", "F4"},
  };
  for (const Case& c : cases) {
    xlsx::Book book;
    ASSERT_TRUE(book.open(path)) << book.error();
    EXPECT_FALSE(book.add_picture(0, c.file, c.from, c.to)) << c.what;
    EXPECT_FALSE(book.error().empty()) << c.what;
  }
  EXPECT_EQ(kxtest::read_file(path), original);
  xlsx::Book book;
  ASSERT_TRUE(book.open(path));
  EXPECT_FALSE(book.add_picture(1, picture, "F4", "L20"));   // no second sheet
}

TEST(XlsxBook, ColumnNames) {
  struct Case { int column; const char* name; };
  const Case cases[] = {{0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const Case& c : cases) EXPECT_EQ(xlsx::column_name(c.column), c.name) << c.column;
}

TEST(XlsxBook, GbkTextsBecomeUtf8AndBrokenBytesAQuestionMark) {
  EXPECT_EQ(xlsx::from_gbk(kxtest::gbk("电极 E1").c_str()), "电极 E1");
  std::string cut = kxtest::gbk("电").substr(0, 1);
  EXPECT_EQ(xlsx::from_gbk(("A" + cut).c_str()), "A?");
  EXPECT_EQ(xlsx::from_gbk(""), "");
}

TEST(XlsxBook, EditsLandInOrderAndSurviveASave) {
  kxtest::TempDir dir;
  std::string path = copy_template(dir);
  {
    xlsx::Book book;
    ASSERT_TRUE(book.open(path)) << book.error();
    EXPECT_EQ(book.sheet_count(), 1);
    int title_style = book.cell_style(0, 4, 2);
    EXPECT_GT(title_style, 0);
    // Replacing a template text keeps its style; new cells go between the
    // template's rows and columns (row 3 before row 4, column C before E).
    ASSERT_TRUE(book.set_text(0, 4, 2, "名称"));
    ASSERT_TRUE(book.set_text(0, 3, 3, "between"));
    ASSERT_TRUE(book.set_number(0, 9, 1, 2.5));
    ASSERT_TRUE(book.set_text(0, 2, 30, "AD"));
    EXPECT_FALSE(book.set_text(0, 0, 1, "no row 0"));
    EXPECT_FALSE(book.set_text(1, 1, 1, "no second sheet"));
    EXPECT_EQ(book.cell_style(0, 4, 2), title_style);
    ASSERT_TRUE(book.save()) << book.error();
  }
  xlsx::Book again;
  ASSERT_TRUE(again.open(path)) << again.error();
  EXPECT_EQ(again.cell_text(0, 4, 2), "名称");
  EXPECT_EQ(again.cell_text(0, 3, 3), "between");
  EXPECT_EQ(again.cell_text(0, 9, 1), "2.5");
  EXPECT_EQ(again.cell_text(0, 2, 30), "AD");
  EXPECT_EQ(again.cell_text(0, 1, 1), "EDM 放电清单");   // untouched template text
  EXPECT_EQ(again.cell_text(0, 7, 7), "");
}

TEST(XlsxBook, BorderedStylesAreMadeOncePerWeight) {
  kxtest::TempDir dir;
  xlsx::Book book;
  ASSERT_TRUE(book.open(copy_template(dir)));
  int thin = book.bordered_style(1);
  int thick = book.bordered_style(3);
  EXPECT_GT(thin, 0);
  EXPECT_NE(thin, thick);
  EXPECT_EQ(book.bordered_style(1), thin);
  EXPECT_EQ(book.bordered_style(0), -1);
  EXPECT_EQ(book.bordered_style(5), -1);
  ASSERT_TRUE(book.set_text(0, 5, 1, "x", thick));
  EXPECT_EQ(book.cell_style(0, 5, 1), thick);
}

TEST(XlsxBook, RefusesWhatIsNoWorkbook) {
  kxtest::TempDir dir;
  struct Case { const char* name; std::string bytes; };
  const Case cases[] = {{"text.xlsx", "just text"}, {"empty.xlsx", ""}};
  for (const Case& c : cases) {
    kxtest::write_file(dir.file(c.name), c.bytes);
    xlsx::Book book;
    EXPECT_FALSE(book.open(dir.file(c.name))) << c.name;
    EXPECT_FALSE(book.error().empty());
    EXPECT_FALSE(book.set_text(0, 1, 1, "x"));
  }
  xlsx::Book book;
  EXPECT_FALSE(book.open(dir.file("missing.xlsx")));
}



TEST(XlsxListWriters, ListedNamesAreFoundInTheText) {
  const struct { const char *text, *names; bool found; } cases[] = {
      {"石墨 TTK-50", "石墨;GRAPHITE", true},
      {"RED COPPER", "石墨;GRAPHITE", false},
      {"GRAPHITE", ";;GRAPHITE;", true},     // empty names are passed over
      {"COPPER", ";", false},                // an empty name never matches
      {"COPPER", "", false},
      {"COPPER", nullptr, false},
  };
  for (const auto &c : cases) EXPECT_EQ(xlsx::text_has_listed_name(c.text, c.names), c.found) << c.text;
  EXPECT_EQ(xlsx::border_weight_or_thin(3), 3);
  EXPECT_EQ(xlsx::border_weight_or_thin(0), 1);
  EXPECT_EQ(xlsx::border_weight_or_thin(5), 1);
}

TEST(XlsxListWriters, ARowTakesItsFieldsInKeyOrderAndPicturesUnderTheirKeys) {
  kxtest::TempDir dir;
  std::string path = copy_template(dir);
  std::string picture = dir.file("e1.bmp");
  kxtest::write_file(picture, small_bmp());
  {
    xlsx::Book book;
    ASSERT_TRUE(book.open(path)) << book.error();
    const int heading_on[3] = {1, 30, 2}, heading_off[3] = {0, 30, 3}, heading_no_row[3] = {1, 0, 4};
    xlsx::set_heading_text(book, heading_on, "\xc4\xa3\xbe\xdf");   // "模具" in code page 936
    xlsx::set_heading_text(book, heading_off, "off");
    xlsx::set_heading_text(book, heading_no_row, "no row");
    auto field = [](char key) { return key == '2' ? "E1" : key == '5' ? "3" : ""; };
    xlsx::set_row_in_key_order(book, 9, "52x", book.bordered_style(1), field, "x", picture.c_str());
    xlsx::set_row_in_key_order(book, 10, "25", book.bordered_style(1), field, "x", "");
    ASSERT_TRUE(book.save()) << book.error();
  }
  xlsx::Book again;
  ASSERT_TRUE(again.open(path)) << again.error();
  EXPECT_EQ(again.cell_text(0, 30, 2), "模具");
  EXPECT_EQ(again.cell_text(0, 30, 3), "");
  EXPECT_EQ(again.cell_text(0, 9, 1), "3");
  EXPECT_EQ(again.cell_text(0, 9, 2), "E1");
  EXPECT_EQ(again.cell_text(0, 10, 1), "E1");
  EXPECT_EQ(again.cell_text(0, 10, 2), "3");
  const std::string out = read_back(path);
  // The "x" column of row 9 only, at the picture's own size, in its cell.
  EXPECT_NE(out.find("C9+4x3 bmp 4x3 row - col 91\n"), std::string::npos) << out;   // the template's cell holds it
  EXPECT_EQ(out.find(" bmp ", out.find(" bmp ") + 1), std::string::npos) << out;
}

// A row's picture keeps its proportions: one larger than the row's picture
// box is shown as large as the box takes, one smaller at its own size, and
// the cell's row and column grow to hold it (a spreadsheet shows it there,
// not squeezed into the template's cell or over the next rows).
TEST(XlsxListWriters, ARowsPictureKeepsItsProportionsInACellThatHoldsIt) {
  struct Case {
    int width, height;   // the image
    int shown_w, shown_h;   // the extent it is shown at
  } cases[] = {{1024, 768, 200, 150}, {984, 472, 200, 96}, {300, 600, 75, 150}, {120, 90, 120, 90}};
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    std::string path = copy_template(dir);
    std::string picture = dir.file("e1.bmp");
    kxtest::write_file(picture, sized_bmp(c.width, c.height));
    {
      xlsx::Book book;
      ASSERT_TRUE(book.open(path)) << book.error();
      auto field = [](char key) { return key == '2' ? "E1" : ""; };
      xlsx::set_row_in_key_order(book, 9, "52x", book.bordered_style(1), field, "x", picture.c_str());
      ASSERT_TRUE(book.save()) << book.error();
    }
    const std::string out = read_back(path);
    int w = 0, h = 0, iw = 0, ih = 0, row = 0, column = 0;
    size_t at = out.find("C9+");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "C9+%dx%d bmp %dx%d row %d col %d", &w, &h, &iw, &ih, &row, &column), 6)
        << out;
    EXPECT_EQ(iw, c.width);
    EXPECT_EQ(ih, c.height);
    EXPECT_NEAR(w, c.shown_w, 1) << c.width << "x" << c.height;
    EXPECT_NEAR(h, c.shown_h, 1) << c.width << "x" << c.height;
    EXPECT_GE(row, h) << "the row holds the picture\n" << out;
    EXPECT_GE(column, w) << "the column holds the picture\n" << out;
    EXPECT_NE(out.find("B9=E1\n"), std::string::npos) << out;
  }
}

// ---- failed and killed saves

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Opens path, puts text into A9 and saves: what save answered.
bool edit_and_save(const std::string& path, const std::string& text, std::string* error = nullptr) {
  xlsx::Book book;
  if (!book.open(path) || !book.set_text(0, 9, 1, text)) return false;
  bool saved = book.save();
  if (error) *error = book.error();
  return saved;
}

TEST(XlsxBookSave, EveryFailedStepOfASaveLeavesTheWorkbookAsItWasAndNothingBesideIt) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  const std::string path = copy_template(dir), original = kxtest::read_file(path);
  const char* const steps[] = {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"};
  for (const char* step : steps) {
    ASSERT_EQ(kx_fail_call(step, 0, UF_err_fault_injected), 0);   // counts the step's calls in one save
    ASSERT_TRUE(edit_and_save(path, "counted"));
    const int calls = kx_fault_calls_seen(step);
    kx_clear_faults();
    kxtest::write_file(path, original);
    ASSERT_GE(calls, 1) << step << ": a save goes through the host's new-file routine";
    for (int nth = 1; nth <= calls; ++nth) {
      ASSERT_EQ(kx_fail_call(step, nth, UF_err_fault_injected), 0);
      std::string error;
      EXPECT_FALSE(edit_and_save(path, "lost", &error)) << step << " " << nth;
      EXPECT_NE(error.find(path), std::string::npos) << "the error names the workbook: " << error;
      kx_clear_faults();
      EXPECT_EQ(kxtest::read_file(path), original) << step << " " << nth;
      EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"book.xlsx"}) << step << " " << nth;
    }
  }
  ASSERT_TRUE(edit_and_save(path, "kept"));
  EXPECT_NE(read_back(path).find("A9=kept\n"), std::string::npos) << "a save after the failures is whole";
}

// A writer's new workbook beside target, as the two kinds of writers name
// it: the host's scratch name, or a run token's (the set-up sheet's).
std::string new_book_beside(const std::string& target, bool run_token) {
  if (!run_token) {
    char scratch[1024];
    return kx_scratch_beside(target.c_str(), scratch, sizeof scratch) == 0 ? scratch : "";
  }
  char token[64];
  kx_unique_token(token, sizeof token);
  return target + "." + token + ".kxnew";
}

// One writer's run: the template copied to its new workbook, edited, saved
// and put in the target's place.
bool write_beside(const std::string& target, bool run_token, const std::string& text) {
  const std::string fresh = new_book_beside(target, run_token);
  const std::string source = kxtest::source_dir() + "/conf/edm_list_excel.xlsx";
  return !fresh.empty() && kx_copy_file(source.c_str(), fresh.c_str(), 0) == 0 && edit_and_save(fresh, text) &&
         kx_replace_with(fresh.c_str(), target.c_str()) == 0;
}

TEST(XlsxBookSave, AWriterKilledWhileSavingLeavesNothingTheNextWriterDoesNotClear) {
  for (bool run_token : {false, true}) {
    kxtest::fresh_session();   // a clock of its own: tokens name the process
    kxtest::TempDir dir;
    const std::string target = dir.file("book.xlsx");
    ASSERT_TRUE(write_beside(target, run_token, "before"));
    const std::string before = kxtest::read_file(target);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // killed once the saved workbook's bytes are in its scratch file
      kx::session().calls_counted = true;
      kx::session().on_call = [](const char* call, long) {
        if (std::strcmp(call, "kx_new_file_sync") == 0) ::raise(SIGKILL);
      };
      write_beside(target, run_token, "killed");
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was killed in its save";
    EXPECT_EQ(kxtest::read_file(target), before);
    EXPECT_GE(names_in(dir.path).size(), 3u) << "the kill left the new workbook and its save's scratch file";
    ASSERT_TRUE(write_beside(target, run_token, "after")) << (run_token ? "run token" : "host scratch");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"book.xlsx"}) << (run_token ? "run token" : "host scratch");
    EXPECT_NE(read_back(target).find("A9=after\n"), std::string::npos);
  }
}

}  // namespace
