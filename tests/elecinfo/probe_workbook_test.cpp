// The inspection-point export through kxrun, checked on the files it
// writes: the picture of the requested views, and the workbook, read back
// with a reader of its own (the zip container and the sheet's XML), which
// replaces an old workbook only once it is whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kxtest.hpp"

#if KX_HAVE_XLSX_BOOK
#include <pugixml.hpp>
#include <zip.h>
#endif

namespace fs = std::filesystem;

namespace {

// One point on E1's base top, exported with a 4 mm probe; the picture shows
// the top view and the right view turned from it (made as TOP_R).
const char* kAnswers =
    "pick name E1\n"
    "press BLO_4 0\n"
    "point 40 30 32\n"
    "cancel\n"
    "set MULTI_LIST_0 0\n"
    "set TOGGLE_2 on\n"
    "set REAL_2 4\n"
    "set TOGGLE_6 on\n"
    "set OPTION_7 2\n"
    "press BLO_4 5\n"
    "button YES\n"
    "back\n";

struct Export {
  kxtest::RunResult result;
  std::string conf, workbook;
};

// The export, with check_point.def lines put first when given (the reader
// takes the first of a key).
Export run_export(const kxtest::TempDir& dir, const std::string& def_lines = "") {
  Export e;
  e.conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", e.conf, fs::copy_options::recursive);
  if (!def_lines.empty())
    kxtest::write_file(e.conf + "/check_point.def", def_lines + kxtest::read_file(e.conf + "/check_point.def"));
  std::string part = dir.file("core.prt");
  fs::copy_file(kxtest::source_dir() + "/tests/data/elecinfo/electrodes.prt", part);
  e.workbook = dir.file("core_check_pt.xlsx");
  kxtest::write_file(e.workbook, "the old workbook");
  kxtest::write_file(dir.file("answers.txt"), kAnswers);
  e.result = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", e.conf, "--part", part,
                                "--answers", dir.file("answers.txt"), "probe_inspect_spots"});
  return e;
}

uint32_t le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
         uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The pictures of the first sheet as openpyxl reads them ("F4:M21 bmp
// 1024x768" lines), then its cells.
std::string pictures_read_back(const std::string& workbook) {
  std::string command = "/usr/bin/python3 '" + kxtest::source_dir() + "/tests/workbook/read_pictures.py' '" +
                        workbook + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run python3";
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

#if KX_HAVE_XLSX_BOOK
// The text of a cell of the first sheet (inline, shared or a number).
std::string cell(const std::string& workbook, const std::string& ref) {
  int error = 0;
  zip_t* zip = zip_open(workbook.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return "<not a zip>";
  auto part = [&](const char* name) {
    std::string bytes;
    zip_file_t* f = zip_fopen(zip, name, 0);
    if (f == nullptr) return bytes;
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
    zip_fclose(f);
    return bytes;
  };
  std::string sheet = part("xl/worksheets/sheet1.xml"), shared = part("xl/sharedStrings.xml");
  zip_close(zip);
  pugi::xml_document doc, strings;
  doc.load_string(sheet.c_str());
  strings.load_string(shared.c_str());
  pugi::xml_node c = doc.select_node(("//*[local-name()='c'][@r='" + ref + "']").c_str()).node();
  if (!c) return "";
  std::string type = c.attribute("t").value();
  if (type == "inlineStr") return c.select_node(".//*[local-name()='t']").node().text().get();
  std::string v = c.select_node("*[local-name()='v']").node().text().get();
  if (type == "s") {
    auto items = strings.select_nodes("//*[local-name()='si']");
    size_t index = std::stoul(v);
    return index < items.size() ? items[index].node().select_node(".//*[local-name()='t']").node().text().get() : "";
  }
  return v;
}
#endif

TEST(ProbeWorkbook, PictureAndWorkbookOfTheChosenPoints) {
  kxtest::TempDir dir;
  Export e = run_export(dir);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  // the picture: a BMP of the graphics window, 1024 x 768
  std::string bmp = kxtest::read_file(e.conf + "/temp/probe_inspect_spots_pictrue.bmp");
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(le32(bmp, 18), 1024u);
  EXPECT_EQ(le32(bmp, 22), 768u);
  EXPECT_FALSE(fs::exists(e.workbook + ".kxtmp")) << "no half-made workbook is left";
#if KX_HAVE_XLSX_BOOK
  EXPECT_NE(e.result.out.find("完成!"), std::string::npos) << e.result.out;
  EXPECT_EQ(cell(e.workbook, "B2"), "core");
  EXPECT_EQ(cell(e.workbook, "F2"), "4.000");
  EXPECT_EQ(cell(e.workbook, "A4"), "点号");  // the template's column titles stay
  EXPECT_EQ(cell(e.workbook, "A5"), "01");
  EXPECT_EQ(cell(e.workbook, "B5"), "40");
  EXPECT_EQ(cell(e.workbook, "C5"), "30");
  EXPECT_EQ(cell(e.workbook, "D5"), "34");  // moved by the probe radius along the normal
  EXPECT_EQ(cell(e.workbook, "A6"), "");
  // The co-ordinates are number cells as openpyxl reads them; the point
  // number "01" keeps its leading zero as a text.
  std::string types = "\n" + kxtest::workbook_cell_types(e.workbook);
  for (const char* line : {"\nB5 n\n", "\nC5 n\n", "\nD5 n\n", "\nA5 s\n"})
    EXPECT_NE(types.find(line), std::string::npos) << line << types;
  // The picture over the configured cells F4 to L20 (check_point.def), the
  // command's BMP as it was taken.
  std::string read = pictures_read_back(e.workbook);
  EXPECT_NE(read.find("F4:M21 bmp 1024x768\n"), std::string::npos) << read;
#else
  // without the workbook-editing library nothing can be written: the old
  // workbook stays as it was and the user is told
  EXPECT_EQ(kxtest::read_file(e.workbook), "the old workbook");
  EXPECT_NE(e.result.out.find("检测点表格不能写入!"), std::string::npos) << e.result.out;
#endif
}

#if KX_HAVE_XLSX_BOOK
TEST(ProbeWorkbook, WorkbookWhosePictureCannotBePlacedIsReportedAndNotWritten) {
  kxtest::TempDir dir;
  Export e = run_export(dir, "excel_picture_start_cell: L20\nexcel_picture_end_cell: F4\n");
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  EXPECT_EQ(kxtest::read_file(e.workbook), "the old workbook");
  EXPECT_FALSE(fs::exists(e.workbook + ".kxtmp")) << "no half-made workbook is left";
  EXPECT_NE(e.result.out.find("检测点表格不能写入!"), std::string::npos) << e.result.out;
  EXPECT_EQ(e.result.out.find("完成!"), std::string::npos) << e.result.out;
}
#endif

}  // namespace
