// Editing a workbook in place: cells land in row and column order among the
// template's, texts keep the cell's style, borders are made once per
// weight, and what is no workbook is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace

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
