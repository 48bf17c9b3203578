// The EDM list rows and the record files burn_list_exchange.dat and
// mr_fz_data.dat read back byte by byte at their offsets, and the EDM list
// workbook filled from the records and read back by an independent reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "burn_list_book_writer.h"
#include "kxtest.hpp"
#include "core/session.hpp"
#include "sheet_list.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the file into unsigned bytes, so that a byte of 0x80 or more is not sign-extended when
// int_at shifts it into place.
Bytes read_bytes(const std::string& path) {
  std::string s = kxtest::read_file(path);
  return Bytes(s.begin(), s.end());
}
// Puts four bytes together lowest first: 10 04 00 00 gives 0x0410 = 1040. The top byte is shifted
// as unsigned because shifting a set high bit into an int's sign would not be portable. The caller
// must have checked that at + 3 lies inside the file.
int32_t int_at(const Bytes& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
// Copies the bytes out instead of casting the pointer, since the offset within the buffer need not
// be aligned for a double. The value is read in the host's byte order.
double real_at(const Bytes& b, size_t at) {
  double v;
  std::memcpy(&v, &b[at], sizeof v);
  return v;
}
// Reads up to the first zero byte, so it shows a field's text but says nothing of the bytes behind
// the terminator.
std::string text_at(const Bytes& b, size_t at) { return std::string(reinterpret_cast<const char*>(&b[at])); }
// The range is half open: 4 to 8 checks bytes 4, 5, 6 and 7.
bool zero_between(const Bytes& b, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (b[i]) return false;
  return true;
}

// Owns a linked list of rows for one test and frees them when it goes out of scope, also when an
// ASSERT leaves the test early. Rows must come from new, because the destructor deletes them one
// by one.
struct Chain {
  edm_list_row* head = nullptr;
  ~Chain() {
    while (head) {
      // The link has to be read before the row that holds it is deleted.
      edm_list_row* next = head->next;
      delete head;
      head = next;
    }
  }
  // Starts the row from its defaults and only then sets name and sequence, as the initialiser
  // would overwrite them. The row is returned so that a test can fill more fields; the chain keeps
  // ownership.
  edm_list_row* add(const char* name, int sequence) {
    edm_list_row* row = new edm_list_row;
    sheet_init_edm_list_row(row, "M1203");
    std::strcpy(row->name, name);
    row->sequence = sequence;
    sheet_add_edm_list_row(&head, row);
    return row;
  }
};

edm_list_header sample_header(const std::string& target) {
  edm_list_header h;
  // Clears the whole struct, so that unset fields, text tails and padding are zero when the header
  // is compared byte by byte in the record file.
  std::memset(&h, 0, sizeof h);
  std::strcpy(h.client, kxtest::gbk("本厂").c_str());
  std::strcpy(h.mold_no, "M1203");
  std::strcpy(h.mr_no, "CAV-1");
  std::strcpy(h.date, "2026.12.17");
  // Each header item has a switch, a row and a column, counted from 1: the client at row 2, column
  // 2 lands in cell B2, the mould number at row 2, column 4 in D2.
  h.require_client = 1, h.client_row = 2, h.client_column = 2;
  h.require_m_no = 1, h.m_no_row = 2, h.m_no_column = 4;
  // The insert number has a text but its switch is off, which lets the workbook test prove that
  // the switch, not an empty text, keeps it out.
  h.require_mr_no = 0, h.mr_no_row = 0, h.mr_no_column = 0;
  h.require_date = 1, h.date_row = 3, h.date_column = 2;
  std::strcpy(h.target_path, target.c_str());
  std::strcpy(h.elec_list_order, "name");
  // Row 4 of the template holds the column headings, so the body begins one row below them.
  h.body_start_row = 5;
  h.border_line_size = 2;
  return h;
}

class SheetListFiles : public ::testing::Test {
 protected:
  // A new session for each test keeps messages and faults of one test out of the next.
  void SetUp() override { kxtest::fresh_session(); }
  std::string messages() { return kx::session().transcript.text_of("message"); }
  kxtest::TempDir dir;
};

TEST_F(SheetListFiles, FreshRowHoldsItsDefaults) {
  edm_list_row row;
  // Fills the row with a nonzero pattern first, so that a field the initialiser forgets shows up
  // instead of passing as zero by luck.
  std::memset(&row, 0x5a, sizeof row);
  sheet_init_edm_list_row(&row, "M1203");
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&row);
  Bytes bytes(b, b + sizeof row);
  struct Text { size_t at; const char* value; };
  // Offsets are written as plain numbers on purpose: taken from the struct itself, they would move
  // along with a changed layout and the test would not notice.
  const Text texts[] = {{40, "-"},   {70, "-"},    {100, "-"},  {130, "-"},   {160, "-"}, {190, ""},
                        {1238, "-"}, {1318, "-"},  {1348, "-"}, {3935, "M1203"}, {4015, "+Z"},
                        {4095, "0"}, {4175, "0"},  {4255, ""},  {5455, ""}};
  for (const Text& t : texts) EXPECT_EQ(text_at(bytes, t.at), t.value) << "offset " << t.at;
  EXPECT_EQ(int_at(bytes, 36), 1);
  // Covers the nine integers at offsets 0 to 32; the one at 36 is the exception that starts at 1.
  for (size_t at = 0; at < 36; at += 4) EXPECT_EQ(int_at(bytes, at), 0) << "offset " << at;
  EXPECT_EQ(bytes[3214], 0);
  EXPECT_EQ(row.next, nullptr);
}

TEST_F(SheetListFiles, LongMouldNumberIsCutAtACharacterBoundary) {
  // 39 two-byte characters and one more: the 80-byte field holds 79 bytes,
  // which would end in the first half of the 40th character.
  std::string mould = "A";
  // Makes 1 + 40 * 2 = 81 bytes, two more than fit. The first 79 are the letter and 39 whole
  // characters, so here the cut needs no step back.
  for (int i = 0; i < 40; ++i) mould += kxtest::gbk("模");
  edm_list_row row;
  sheet_init_edm_list_row(&row, mould.c_str());
  std::string kept = row.mold_no;
  EXPECT_EQ(kept.size(), 79u);
  EXPECT_EQ(kept, mould.substr(0, 79));
  // A second letter moves the character boundaries by one: 2 + 38 * 2 = 78, and byte 79 would be
  // the first half of the next character. The cut must therefore step back to 78.
  std::string over = "AB";
  for (int i = 0; i < 40; ++i) over += kxtest::gbk("模");
  sheet_init_edm_list_row(&row, over.c_str());
  EXPECT_EQ(std::string(row.mold_no), over.substr(0, 78));   // never half a character
}

TEST_F(SheetListFiles, ListFileHoldsHeaderAndRowsInChainOrder) {
  struct Case { int rows; size_t size; };
  // The size is 1040 bytes of header plus 5720 for each row, so three rows give 1040 + 17160 =
  // 18200. Three rows also give the first two a non-null next pointer, which the check on the last
  // eight bytes of a row needs to mean anything.
  const Case cases[] = {{0, 1040}, {1, 6760}, {3, 18200}};
  for (const Case& c : cases) {
    Chain chain;
    // The names are out of order although the sample header asks for order by name: the record
    // file keeps the chain's order, and sorting belongs to the workbook writer.
    const char* names[] = {"E3", "E1", "E2"};
    for (int i = 0; i < c.rows; ++i) chain.add(names[i], i + 1);
    edm_list_header h = sample_header("D:\\lists\\a.xlsx");
    // A stale count that the writer has to replace with the number of rows it finds, both in the
    // caller's header and at offset 1036 of the file.
    h.row_count = 77;
    std::string path = dir.file("burn_list_exchange.dat");
    ASSERT_EQ(sheet_write_excel_dat(&h, chain.head, path.c_str()), 1);
    Bytes b = read_bytes(path);
    ASSERT_EQ(b.size(), c.size) << c.rows << " rows";
    EXPECT_EQ(h.row_count, c.rows);
    EXPECT_EQ(int_at(b, 1036), c.rows);
    EXPECT_EQ(text_at(b, 50), "M1203");
    EXPECT_EQ(text_at(b, 150), "2026.12.17");
    EXPECT_EQ(int_at(b, 204), 2);
    EXPECT_EQ(int_at(b, 248), 1);
    EXPECT_EQ(text_at(b, 260), "D:\\lists\\a.xlsx");
    EXPECT_EQ(text_at(b, 516), "name");
    EXPECT_EQ(int_at(b, 1028), 5);
    EXPECT_EQ(int_at(b, 1032), 2);
    // The sample puts nothing but zeros in the twelve bytes ahead of the date's switch, so a
    // neighbouring field that slipped into them would show.
    EXPECT_TRUE(zero_between(b, 236, 248));
    for (int i = 0; i < c.rows; ++i) {
      // Row i starts behind the header and i full rows; the third one (i = 2) starts at 1040 +
      // 11440 = 12480.
      size_t row = 1040 + static_cast<size_t>(i) * 5720;
      EXPECT_EQ(int_at(b, row + 8), i + 1);
      EXPECT_EQ(text_at(b, row + 190), names[i]);
      EXPECT_EQ(text_at(b, row + 3935), "M1203");
      // No address of the writing process lands in the file.
      EXPECT_TRUE(zero_between(b, row + 5712, row + 5720));
    }
  }
}

TEST_F(SheetListFiles, CentringFileHoldsTheRecordAtItsOffsets) {
  mr_fz_record r;
  std::memset(&r, 0, sizeof r);
  r.pattern = 3;
  r.sphere_dia = 6.35;
  // One component is set in each of several points, with differing values, so that swapped points
  // or axes are caught. A point takes 24 bytes, and its y and z lie 8 and 16 bytes in.
  r.x_plus[0] = 50.5, r.y_minus[1] = -40.25, r.z_point[2] = 12.5;
  r.box_min[0] = -60, r.box_max[2] = 30;
  std::strcpy(r.mold_no, "M1203");
  std::strcpy(r.mr_no, "CAV-1");
  std::strcpy(r.workbook_path, "D:\\lists\\a_mr_fz.xls");
  std::string path = dir.file("mr_fz_data.dat");
  ASSERT_EQ(sheet_write_mr_fz_dat(&r, path.c_str()), 1);
  Bytes b = read_bytes(path);
  ASSERT_EQ(b.size(), 848u);
  EXPECT_EQ(int_at(b, 0), 3);
  // These four bytes are the gap that aligns the first double to 8; the memset above makes them
  // zero.
  EXPECT_TRUE(zero_between(b, 4, 8));
  EXPECT_DOUBLE_EQ(real_at(b, 8), 6.35);
  EXPECT_DOUBLE_EQ(real_at(b, 16), 50.5);
  EXPECT_DOUBLE_EQ(real_at(b, 88 + 8), -40.25);
  EXPECT_DOUBLE_EQ(real_at(b, 112 + 16), 12.5);
  EXPECT_DOUBLE_EQ(real_at(b, 136), -60);
  EXPECT_DOUBLE_EQ(real_at(b, 160 + 16), 30);
  EXPECT_EQ(text_at(b, 184), "M1203");
  EXPECT_EQ(text_at(b, 264), "CAV-1");
  EXPECT_EQ(text_at(b, 344), "D:\\lists\\a_mr_fz.xls");
}

TEST_F(SheetListFiles, ReadOnlyLeftoverIsReplaced) {
  std::string path = dir.file("mr_fz_data.dat");
  kxtest::write_file(path, "left over from an earlier run");
  // The leftover has no write permission, so the writer cannot count on opening it in place. The
  // exact size checked below also shows that none of the old text remains.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  mr_fz_record r;
  std::memset(&r, 0, sizeof r);
  r.pattern = 1;
  ASSERT_EQ(sheet_write_mr_fz_dat(&r, path.c_str()), 1);
  Bytes b = read_bytes(path);
  ASSERT_EQ(b.size(), 848u);
  EXPECT_EQ(int_at(b, 0), 1);
  EXPECT_EQ(messages(), "");
}

TEST_F(SheetListFiles, UnwritableFileIsReportedAndNothingIsClaimed) {
  edm_list_header h = sample_header("x.xlsx");
  std::string path = dir.file("no such folder/burn_list_exchange.dat");
  // A null chain is a valid empty list, so the failure here comes from the missing folder alone.
  EXPECT_EQ(sheet_write_excel_dat(&h, nullptr, path.c_str()), 0);
  EXPECT_NE(messages().find("无法创建数据交换文件"), std::string::npos) << messages();
}

TEST_F(SheetListFiles, FailedWriteLeavesNoHalfFile) {
  // Each step of the write failing in turn (a full disk, a failed sync or
  // rename): reported, and no record file left, old or half-written.
  std::string path = dir.file("burn_list_exchange.dat");
  for (const char* call : {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"}) {
    SCOPED_TRACE(call);
    kxtest::write_file(path, "an earlier run's record\n");
    // Messages pile up over the three rounds; remembering the length lets each round look only at
    // its own text.
    const size_t shown_before = messages().size();
    kx::session().faults.push_back(kx::Fault{call, 1, 9000, 0});
    Chain chain;
    chain.add("E1", 1);
    edm_list_header h = sample_header("x.xlsx");
    EXPECT_EQ(sheet_write_excel_dat(&h, chain.head, path.c_str()), 0);
    // Faults are dropped before the next round, so that each round fails at its own step only.
    kx::session().faults.clear();
    EXPECT_NE(messages().substr(shown_before).find("写入"), std::string::npos) << messages();
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "no record file for the outside program";
  }
  // A place that is a device is never written over nor replaced.
  if (access("/dev/full", W_OK) == 0) {
    // Writes to /dev/full fail as on a full disk. The path is a link to it, so the stat below
    // shows whether the device itself is still a character device afterwards.
    std::string link = dir.file("device.dat");
    ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
    edm_list_header h = sample_header("x.xlsx");
    EXPECT_EQ(sheet_write_excel_dat(&h, nullptr, link.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

/* ---- The workbook ---------------------------------------------------------- */

// Reads the cells of the first sheet with openpyxl: "A1=text|style" lines.
std::string read_back(const std::string& path) {
  std::string script = kxtest::source_dir() + "/tests/sheetlists/read_workbook.py";
  // The distribution's interpreter, which has the distribution's openpyxl.
  std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run python3";
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Matches whole lines only: "A5=1" is not found in "A5=10". The added newline in front lets the
// first line match as well.
bool has_line(const std::string& cells, const std::string& line) {
  return ("\n" + cells).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(SheetListFiles, WorkbookHoldsHeaderAndRowsReadBackIndependently) {
  std::string book = dir.file("M1203_edm_list.xlsx");
  // The writer fills a workbook that already exists at the header's target path, so the template
  // has to be copied there first.
  kxtest::write_file(book, kxtest::read_file(kxtest::source_dir() + "/conf/edm_list_excel.xlsx"));
  Chain chain;
  // E2 is chained first with sequence 1 and E1 second with sequence 2. Sorted by name, E1 goes to
  // row 5 and is numbered 1, so neither the chain order nor the stored sequence can pass for the
  // right result.
  edm_list_row* e2 = chain.add("E2", 1);
  e2->rough_count = 2, e2->finish_count = 1;
  std::strcpy(e2->rough_gap, "-0.25");
  std::strcpy(e2->edm_x, "12.500");
  std::strcpy(e2->material, kxtest::gbk("紫铜").c_str());
  std::strcpy(e2->note, kxtest::gbk("注意清角").c_str());
  edm_list_row* e1 = chain.add("E1", 2);
  std::strcpy(e1->edm_x, "-3.000");
  edm_list_header h = sample_header(book);
  ASSERT_EQ(excel_file_2010(&h, chain.head), 1);
  std::string cells = read_back(book);
  // Header cells where the header says; the insert number's switch is off.
  EXPECT_TRUE(has_line(cells, "B2=本厂")) << cells;
  EXPECT_TRUE(has_line(cells, "D2=M1203")) << cells;
  EXPECT_TRUE(has_line(cells, "B3=2026.12.17")) << cells;
  EXPECT_EQ(cells.find("CAV-1"), std::string::npos) << cells;
  // The template's own texts stay.
  EXPECT_TRUE(has_line(cells, "A1=EDM 放电清单")) << cells;
  EXPECT_TRUE(has_line(cells, "B4=电极名称|thin")) << cells;
  // Rows by name from the body start row, numbered anew, medium borders.
  EXPECT_TRUE(has_line(cells, "A5=1|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "B5=E1|medium")) << cells;
  // The field's text was "-3.000"; it reads back as -3 because it is stored as a number.
  EXPECT_TRUE(has_line(cells, "I5=-3|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "B6=E2|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "C6=2|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "E6=1|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "F6=-0.25|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "G6=-|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "L6=紫铜|medium")) << cells;
  EXPECT_TRUE(has_line(cells, "M6=注意清角|medium")) << cells;
  // Two rows fill 5 and 6, so nothing may be written in row 7.
  EXPECT_EQ(cells.find("A7="), std::string::npos) << cells;
  // Counts, sizes and gaps are number cells a spreadsheet can sum; names,
  // materials and the "-" of an empty field stay texts.
  std::string types = kxtest::workbook_cell_types(book);
  for (const char* number : {"A5 n", "I5 n", "C6 n", "E6 n", "F6 n"}) EXPECT_TRUE(has_line(types, number)) << types;
  for (const char* text : {"B5 s", "G6 s", "L6 s", "D2 s"}) EXPECT_TRUE(has_line(types, text)) << types;
}

TEST_F(SheetListFiles, WorkbookKeepsChainOrderUnlessAskedByName) {
  std::string book = dir.file("list.xlsx");
  kxtest::write_file(book, kxtest::read_file(kxtest::source_dir() + "/conf/edm_list_excel.xlsx"));
  Chain chain;
  chain.add("E2", 1);
  chain.add("E1", 2);
  edm_list_header h = sample_header(book);
  // With any sorting by name E1 would come to row 5; the chain has E2 first, and it must stay
  // there.
  std::strcpy(h.elec_list_order, "sheet");
  h.border_line_size = 1;
  ASSERT_EQ(excel_file_2010(&h, chain.head), 1);
  std::string cells = read_back(book);
  EXPECT_TRUE(has_line(cells, "B5=E2|thin")) << cells;
  EXPECT_TRUE(has_line(cells, "B6=E1|thin")) << cells;
}

TEST_F(SheetListFiles, EmptyListFillsOnlyTheHeader) {
  std::string book = dir.file("list.xlsx");
  kxtest::write_file(book, kxtest::read_file(kxtest::source_dir() + "/conf/edm_list_excel.xlsx"));
  edm_list_header h = sample_header(book);
  ASSERT_EQ(excel_file_2010(&h, nullptr), 1);
  std::string cells = read_back(book);
  EXPECT_TRUE(has_line(cells, "D2=M1203")) << cells;
  EXPECT_EQ(cells.find("A5="), std::string::npos) << cells;
}

TEST_F(SheetListFiles, BrokenOrMissingWorkbookIsRefusedAndLeftAsItWas) {
  std::string broken = dir.file("broken.xlsx");
  kxtest::write_file(broken, "PK not really a workbook");
  edm_list_header h = sample_header(broken);
  EXPECT_EQ(excel_file_2010(&h, nullptr), 0);
  // A refused workbook must keep its bytes, and a missing one must not be created by the attempt.
  EXPECT_EQ(kxtest::read_file(broken), "PK not really a workbook");
  edm_list_header missing = sample_header(dir.file("missing.xlsx"));
  EXPECT_EQ(excel_file_2010(&missing, nullptr), 0);
  EXPECT_NE(access(dir.file("missing.xlsx").c_str(), F_OK), 0);
}

TEST_F(SheetListFiles, HandOverReportsAFailedWorkbook) {
  std::string book = dir.file("list.xlsx.kxnew");
  kxtest::write_file(book, kxtest::read_file(kxtest::source_dir() + "/conf/edm_list_excel.xlsx"));
  Chain chain;
  chain.add("E1", 1);
  chain.add("E2", 2);
  // The header names list.xlsx while the call is given list.xlsx.kxnew, so the test can tell which
  // of the two paths is filled.
  edm_list_header h = sample_header(dir.file("list.xlsx"));
  EXPECT_EQ(sheet_call_excel_file_2010(&h, chain.head, book.c_str()), 1);
  EXPECT_EQ(h.row_count, 2);
  // The header keeps its target; the writer filled the copy it was handed.
  EXPECT_EQ(std::string(h.target_path), dir.file("list.xlsx"));
  EXPECT_TRUE(has_line(read_back(book), "B6=E2|medium"));
  // Must be checked before the failing call below, since messages are only ever added within a
  // session.
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(sheet_call_excel_file_2010(&h, chain.head, dir.file("gone.xlsx").c_str()), 0);
  EXPECT_NE(messages().find("EDM清单表格写入失败"), std::string::npos) << messages();
}

}  // namespace
