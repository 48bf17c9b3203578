// The single-electrode blank list's workbooks: what the writer puts where
// (read back with openpyxl, a reader that is not the system's own), and a
// whole run whose blank workbook carries E1's line and its picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "kxtest.hpp"
#include "stock_bill_book_writer.h"
#include "strip_bill_records.h"

namespace {

// Runs python3 through a shell and returns what it printed. The first argument is pasted in as it
// stands, so the caller quotes it; the second gets single quotes here and must hold none itself.
// Stderr is folded into the text and the exit status dropped, so a failing script shows up as its
// traceback in the failed expectation's message.
std::string run_python(const std::string& code_or_script, const std::string& argument) {
  std::string command = "/usr/bin/python3 " + code_or_script + " '" + argument + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run python3";
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Cells come back in the form the expectations below spell out: B5=E1|medium is a value with its
// border style, D2=M2301 a cell without one.
std::string read_back(const std::string& path) {
  return run_python("'" + kxtest::source_dir() + "/tests/sheetlists/read_workbook.py'", path);
}

// The cells the drawing of the first sheet anchors pictures over, "col,row" (from 0).
std::string picture_anchors(const std::string& path) {
  // Reads the first drawing found in the xlsx archive and prints one pair per anchor, so a picture
  // in cell D5 gives 3,4. Without a drawing only an empty line comes out. The program keeps to
  // double quotes inside, because the shell takes it whole between single quotes.
  const char* code =
      "-c 'import sys,zipfile,re\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "d=[n for n in z.namelist() if n.startswith(\"xl/drawings/drawing\")]\n"
      "t=z.read(d[0]).decode() if d else \"\"\n"
      "print(\" \".join(\"%s,%s\" % m for m in re.findall(r\"<xdr:from><xdr:col>(\\d+)</xdr:col>.*?<xdr:row>(\\d+)</xdr:row>\", t)))'";
  return run_python(code, path);
}

// Matches whole lines only: the newline put in front lets the first cell match too, and the one
// behind keeps D5=2 from matching D5=26.
bool has_line(const std::string& cells, const std::string& line) {
  return ("\n" + cells).find("\n" + line + "\n") != std::string::npos;
}

void put(char* field, size_t size, const std::string& text) { std::snprintf(field, size, "%s", text.c_str()); }
// The field has to be a real char array: for a pointer, sizeof would give the pointer's size and
// the text would be cut to fit that.
#define PUT(field, text) put(field, sizeof(field), text)

// Hands the writer a header and two linked records without any dialog. Each character of the order
// fills the next column from A: in 12356F the 1 is the line number, 2 the name, 3 the blank, 5 the
// count, 6 the material and F the weight.
TEST(StockBillBook, WriterPutsHeadingRowsAndTotalsWhereTheHeaderSays) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  std::string book = dir.file("list.xlsx");
  kxtest::write_file(book, kxtest::read_file(kxtest::source_dir() + "/conf/single_kl_sheet.xlsx"));
  stock_bill_book_header h;
  std::memset(&h, 0, sizeof h);
  PUT(h.client, kxtest::gbk("本厂"));
  PUT(h.mould_no, "M2301");
  PUT(h.date, "2026.12.18");
  // The three numbers are a switch, a row and a column, the last two counted from 1: 1, 2, 2 is
  // cell B2 and 1, 2, 4 is D2.
  h.client_cell[0] = 1, h.client_cell[1] = 2, h.client_cell[2] = 2;
  h.mould_cell[0] = 1, h.mould_cell[1] = 2, h.mould_cell[2] = 4;
  h.date_cell[0] = 0, h.date_cell[1] = 3, h.date_cell[2] = 6;  // switched off
  PUT(h.path, book);
  PUT(h.order, "12356F");
  h.body_start_row = 5;
  // A 2 is read back as a medium border, the 1 in the strip test as a thin one.
  h.bound_line_size = 2;
  h.total_all = 1;
  stock_bill_book_record a, b;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  a.next = &b;
  PUT(a.line_number, "1"), PUT(a.name, "E1"), PUT(a.blank, "26x26x13"), PUT(a.count, "2");
  PUT(a.material, kxtest::gbk("紫铜")), PUT(a.weight, "0.157");
  PUT(b.line_number, "2"), PUT(b.name, "E2"), PUT(b.blank, "30x20x10"), PUT(b.count, "1");
  // TTK is in the graphite list passed to the writer, so its figure is a volume: 30 x 20 x 10 is
  // 6000 mm3, or 6.00 cm3.
  PUT(b.material, "TTK"), PUT(b.weight, "6.00");
  ASSERT_EQ(export_to_excel_2010(&h, &a, 1, "TTK;EDM-3"), 1);
  std::string cells = read_back(book);
  EXPECT_TRUE(has_line(cells, "B2=本厂")) << cells;
  EXPECT_TRUE(has_line(cells, "D2=M2301")) << cells;
  EXPECT_EQ(cells.find("2026.12.18"), std::string::npos) << "the date's switch is off\n" << cells;
  EXPECT_TRUE(has_line(cells, "A5=1|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "B5=E1|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "C5=26x26x13|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "D5=2|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "E5=紫铜|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "F5=0.157|medium")) << cells;
  // Two records from row 5 take rows 5 and 6, so the totals checked next stand in row 7, with 2 +
  // 1 = 3 as the count.
  EXPECT_TRUE(has_line(cells, "B6=E2|medium")) << cells;
  // Totals: the count, and the copper weight apart from the graphite volume.
  EXPECT_TRUE(has_line(cells, "D7=3|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "F7=0.157 / 6.00|medium")) << cells;
}

// The order 12735 puts the number in A, the strip's name in B, the blank in D and the count in E.
// Column C, which belongs to the 7, is not checked here.
TEST(StripBillBook, WriterPutsStripRowsAndTotalsByTheOrder) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  std::string book = dir.file("strips.xlsx");
  kxtest::write_file(book, kxtest::read_file(kxtest::source_dir() + "/conf/group_kl_sheet.xlsx"));
  strip_bill_book_header h;
  std::memset(&h, 0, sizeof h);
  PUT(h.mould_no, "M2301");
  h.mould_cell[0] = 1, h.mould_cell[1] = 2, h.mould_cell[2] = 4;
  PUT(h.path, book);
  PUT(h.order, "12735");
  // The strip total is handed over ready as text, 2 + 2 for the two rows below.
  PUT(h.total_count, "4");
  h.body_start_row = 5;
  h.bound_line_size = 1;
  strip_bill_book_row a, b;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  a.next = &b;
  PUT(a.number, "1"), PUT(a.name, "S-01"), PUT(a.names, "E1,E2,E3,\nE4"), PUT(a.blank, "106x30x15"), PUT(a.count, "2");
  PUT(b.number, "2"), PUT(b.name, "S-02"), PUT(b.names, "E5"), PUT(b.blank, "48x30x15"), PUT(b.count, "2");
  ASSERT_EQ(more_export_to_excel_2010(&h, &a), 1);
  std::string cells = read_back(book);
  EXPECT_TRUE(has_line(cells, "D2=M2301")) << cells;
  EXPECT_TRUE(has_line(cells, "A5=1|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "B5=S-01|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "D5=106x30x15|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "E6=2|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "E7=4|thin")) << "the total count under the counts\n" << cells;
}

// The writer fills a workbook that is already there, which is why the tests above first copy a
// template into place. With no file at the path it has to answer 0 instead of 1 and create
// nothing.
TEST(StockBillBook, MissingWorkbookIsRefusedAndNothingIsMade) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  stock_bill_book_header h;
  std::memset(&h, 0, sizeof h);
  PUT(h.path, dir.file("none.xlsx"));
  PUT(h.order, "1");
  EXPECT_EQ(export_to_excel_2010(&h, nullptr, 0, ""), 0);
  EXPECT_NE(access(dir.file("none.xlsx").c_str(), F_OK), 0);
}

// Covers the whole path: one run builds and saves the scene, a second opens it, takes it through
// workflow_step_driver, where the name E1 is entered, and then writes the list with
// spark_stock_bill.
TEST(StockBillBook, RunWritesTheLineAndItsPictureIntoTheBlankWorkbook) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  // The runs work on a copy of the configuration, since sed edits it here and the workbook lands
  // in its temp folder.
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
  ASSERT_EQ(std::system(("sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' '" + conf + "/config.def'").c_str()), 0);
  // The 7 stands fourth in this order, so the picture goes to column D and count, weight and
  // material follow in E, F and G.
  ASSERT_EQ(std::system(("sed -i 's/^excel_kl_order:.*/excel_kl_order: 12375F6/' '" + conf +
                         "/config_kl_single_sheet.def'").c_str()),
            0);
  std::string answers = dir.file("answers");
  // One file answers both commands in order: the first line serves the workflow step, the rest the
  // stock bill. The Windows folder in WIDE_S_19 comes out as the temp folder of the copied
  // configuration, and the .xls ending as .xlsx.
  kxtest::write_file(answers,
                     "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n"
                     "set STR_2 M2301\nset TOGGLE_8 on\nset WIDE_S_19 D:\\kx_conf\\temp\\E1_list.xls\nok\n"
                     "pick name=E1\nok\n");
  std::string scene = dir.file("scene.prt");
  kxtest::RunResult s = kxtest::run_kxrun({"--conf", conf, "--new", "scene.prt", "--save", scene, "workflow_scene"});
  ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           scene, "--answers", answers, "--time", "1700000000",
                                           "workflow_step_driver", "spark_stock_bill"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  std::string book = conf + "/temp/E1_list.xlsx";
  std::string cells = read_back(book);
  EXPECT_TRUE(has_line(cells, "D2=M2301")) << cells;
  EXPECT_TRUE(has_line(cells, "B5=E1|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "C5=26x26x13|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "E5=2|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "F5=0.157|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "G5=紫铜|thin")) << cells;
  // Anchors count from 0, so column 3 and row 4 are D5. The exact match also rules out a second
  // picture.
  EXPECT_EQ(picture_anchors(book), "3,4\n") << "the picture over its row's picture cell D5";
  EXPECT_NE(access((conf + "/temp/kl_picture_1_kl.png").c_str(), F_OK), 0) << "no picture left behind";
  EXPECT_NE(access((conf + "/temp/E1_list.xlsx.kxnew").c_str(), F_OK), 0) << "no temporary workbook left";
}

// The mould-part list on the export scene's insert, whose part information
// holds a count of 2, the project number P-2024-17, material 718H and a
// length alone (so the part is measured): the blank workbook's row by its
// order (4 5 6 B 8 9 A E N 1 2 R) with the volume and area times the count
// and the blank volume, the interface workbook beside it, nothing
// temporary left.
TEST(WorkpieceBillBook, RunWritesThePartRowIntoBothWorkbooks) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
  std::string answers = dir.file("answers");
  kxtest::write_file(answers, "set REAL_2 1\nset REAL_3 1\nset REAL_4 1\nset TOGGLE_8 on\nset TOGGLE_21 on\n"
                              "set WIDE_S_19 D:\\kx_conf\\temp\\parts.xlsx\nok\npick name=INSERT\nok\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           kxtest::source_dir() + "/tests/data/export/electrodes.prt", "--answers",
                                           answers, "--time", "1700000000", "workpiece_stock_bill"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  std::string cells = read_back(conf + "/temp/parts.xlsx");
  EXPECT_TRUE(has_line(cells, "F2=P-2024-17")) << "the shown insert's project number\n" << cells;
  EXPECT_TRUE(has_line(cells, "A5=1|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "B5=INSERT|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "C5=P-2024-17|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "D5=M-718|thin")) << cells;
  // The allowance of 1 counts on both sides of each axis: 120 + 2 gives 122, 80 + 2 gives 82 and
  // 40 + 2 gives 42.
  EXPECT_TRUE(has_line(cells, "E5=122x82x42|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "F5=120x80x40|thin")) << "a length alone: the box is measured\n" << cells;
  EXPECT_TRUE(has_line(cells, "G5=2|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "H5=718H|thin")) << cells;
  // The dump measures the insert at 313964.389 mm3 and 40598.619 mm2.
  EXPECT_TRUE(has_line(cells, "J5=627928.78|thin")) << "twice the volume\n" << cells;
  EXPECT_TRUE(has_line(cells, "K5=81197.24|thin")) << "twice the area\n" << cells;
  EXPECT_TRUE(has_line(cells, "L5=840336|thin")) << "2 x 122 x 82 x 42\n" << cells;
  EXPECT_TRUE(has_line(cells, "G6=2|thin")) << "the total count under the counts\n" << cells;
  std::string erp = read_back(conf + "/temp/parts_erp.xlsx");
  EXPECT_TRUE(has_line(erp, "B5=INSERT|thin")) << erp;
  EXPECT_NE(access((conf + "/temp/parts.xlsx.kxnew").c_str(), F_OK), 0) << "no temporary workbook left";
}

// The workbook's first body row against the worksheet: a row of 0 or 1e308
// is refused by key (no default would keep the lines off the title) before
// the dialog and no workbook is written; row 3 puts the part's line there.
TEST(WorkpieceBillBook, FirstBodyRowOutsideTheWorksheetIsRefusedByName) {
  struct Case {
    const char* value;
    bool written;
  };
  // Each value gets its own folder and configuration copy, so a workbook written in one case can't
  // be taken for the result of another.
  for (const Case& c : {Case{"0", false}, Case{"1e308", false}, Case{"3", true}}) {
    SCOPED_TRACE(c.value);
    kxtest::TempDir dir;
    std::string conf = dir.file("conf");
    ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
    ASSERT_EQ(std::system(("sed -i 's/^excel_body_start_row:.*/excel_body_start_row: " + std::string(c.value) +
                           "/' '" + conf + "/part/config_part.def'")
                              .c_str()),
              0);
    std::string answers = dir.file("answers");
    kxtest::write_file(answers, "set REAL_2 1\nset REAL_3 1\nset REAL_4 1\nset TOGGLE_8 on\nset TOGGLE_21 on\n"
                                "set WIDE_S_19 D:\\kx_conf\\temp\\parts.xlsx\nok\npick name=INSERT\nok\n");
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                             kxtest::source_dir() + "/tests/data/export/electrodes.prt", "--answers",
                                             answers, "--time", "1700000000", "workpiece_stock_bill"});
    // a refused row ends the run before its dialog: kxrun says the answers went unused (4)
    ASSERT_EQ(r.exit_code, c.written ? 0 : 4) << r.out << r.err;
    // The comparison checks both directions: the key is named in the output when the row is
    // refused and stays out of it when the row is accepted.
    EXPECT_EQ(r.out.find("excel_body_start_row:") != std::string::npos, !c.written) << r.out;
    EXPECT_EQ(access((conf + "/temp/parts.xlsx").c_str(), F_OK) == 0, c.written) << r.out;
    if (c.written) EXPECT_TRUE(has_line(read_back(conf + "/temp/parts.xlsx"), "B3=INSERT|thin"));
  }
}

// Six electrodes of 紫铜, 石墨-细颗粒 and 铬锆铜 with the blank workbook split
// in copper and graphite: each line goes into the workbook of its class,
// and no line is in both.
TEST(StockBillBook, CopperAndGraphiteLinesGoIntoTheirOwnWorkbooks) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
  std::string scene = dir.file("scene.prt");
  // Both scene steps run in one call, so the materials go onto the electrodes before the part is
  // saved.
  kxtest::RunResult s = kxtest::run_kxrun({"--conf", conf, "--new", "scene.prt", "--save", scene, "strip_scene",
                                           "stock_marks:ufusr_materials"});
  ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
  std::string answers = dir.file("answers");
  kxtest::write_file(answers, kxtest::read_file(kxtest::source_dir() +
                                                "/tests/scenarios/spark_stock_bill/workbook-copper-graphite/answers"));
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           scene, "--answers", answers, "--time", "1700000000", "spark_stock_bill"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  std::string copper = read_back(conf + "/temp/E_list.xlsx");
  // The graphite workbook takes the copper one's name plus a suffix that is in GBK bytes on disk,
  // so the suffix is converted before the path is used.
  std::string graphite = read_back(conf + "/temp/E_list" + kxtest::gbk("_石墨") + ".xlsx");
  // The = and | round the name pin it to a whole cell value, so E1 would not be found in E10. The
  // first check also proves that the workbook was read: on an error text the absence check alone
  // would pass.
  for (const char* name : {"E1", "E2", "E3", "E6"}) {
    EXPECT_NE(copper.find(std::string("=") + name + "|"), std::string::npos) << name << "\n" << copper;
    EXPECT_EQ(graphite.find(std::string("=") + name + "|"), std::string::npos) << name << "\n" << graphite;
  }
  for (const char* name : {"E4", "E5"}) {
    EXPECT_NE(graphite.find(std::string("=") + name + "|"), std::string::npos) << name << "\n" << graphite;
    EXPECT_EQ(copper.find(std::string("=") + name + "|"), std::string::npos) << name << "\n" << copper;
  }
}

}  // namespace
