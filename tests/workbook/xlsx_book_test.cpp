// Editing a workbook in place: cells land in row and column order among the
// template's, texts keep the cell's style, borders are made once per
// weight, and what is no workbook is refused.
#include <gtest/gtest.h>

#include <string>

#include "kxtest.hpp"
#include "xlsx_book.h"

namespace {

std::string copy_template(const kxtest::TempDir& dir) {
  std::string path = dir.file("book.xlsx");
  kxtest::write_file(path, kxtest::read_file(kxtest::source_dir() + "/conf/edm_list_excel.xlsx"));
  return path;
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
