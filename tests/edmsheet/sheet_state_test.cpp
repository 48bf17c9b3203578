// The sheet dialog's record as its file holds it, the ranges that keep a
// damaged file's numbers out of the run, and the dialog's text rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "sheet_dialog_state.h"
#include "sheet_rules.h"

namespace {

// Builds the value from little-endian bytes whatever the host's order: D8 00 00 00 gives 216. The
// top byte is widened to unsigned first, because 0x80 or more moved up 24 places does not fit a
// signed int.
int32_t int_at(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
double real_at(const std::vector<unsigned char>& b, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
// The inverse of int_at. Shifting the unsigned value keeps a negative number's two's-complement
// bytes, so -5 is stored as FB FF FF FF and reads back as -5.
void put_int(std::vector<unsigned char>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}
void put_real(std::vector<unsigned char>& b, size_t at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}
std::string text_at(const std::vector<unsigned char>& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(&b[at]));
}

// Ties a state to the record describing it. Decode and check get only the record, yet their
// results are read from state, so use a Record where it was built and do not copy it.
struct Record {
  sheet_dialog_state state;
  MY_dlg_record record;
  Record() { sheet_dialog_record(&state, &record); }
  std::vector<unsigned char> bytes() {
    std::vector<unsigned char> b(SHEET_DIALOG_STATE_SIZE);
    MY_dlg_record_encode(&record, b.data());
    return b;
  }
};

TEST(SheetDialogRecord, FirstRunValuesAtTheirOffsets) {
  Record r;
  // With each byte set to 0x5a, a field the initialiser skips shows up as 1515870810 or a run of Z
  // instead of passing as a lucky zero.
  std::memset(&r.state, 0x5a, sizeof r.state);
  init_sheet_dialog_state(&r.state, "1203-CAV1", 1);
  std::vector<unsigned char> b = r.bytes();
  ASSERT_EQ(b.size(), 1784u);
  struct Text { size_t at; std::string value; };
  // The texts are packed without alignment: the first field is 255 bytes wide, so the second
  // starts at 255 and the third at 511.
  const Text texts[] = {
      {0, ""}, {255, ""}, {511, "1203-CAV1"}, {767, "240"}, {1023, "Z="},
      {1279, kxtest::gbk("blockfont (中文岚拓)")}, {1379, kxtest::gbk("blockfont (中文岚拓)")},
      {1479, kxtest::gbk("单边")},
  };
  for (const Text& t : texts) EXPECT_EQ(text_at(b, t.at), t.value) << t.at;
  struct Int { size_t at; int value; };
  const Int ints[] = {
      {1560, 1},   {1564, 1},  {1568, 254}, {1572, 0},  {1576, 1},  {1580, 1},  {1584, 0},  {1588, 0},
      {1592, 1},   {1596, 0},  {1600, 0},   {1604, 1},  {1608, 1},  {1612, 1},  {1616, 1},  {1620, 0},
      {1624, 0},   {1628, 30}, {1632, 0},   {1636, 0},  {1640, 44}, {1644, 216}, {1648, 44}, {1652, 0},
      {1656, 78},  {1660, 0},  {1664, 29},  {1668, 1},  {1672, 0},  {1676, 0},  {1680, 0},  {1684, 1},
      {1688, 0},   {1692, 1000}, {1696, 0}, {1700, 0},  {1704, 1},  {1708, 0},  {1780, 0},
  };
  for (const Int& i : ints) EXPECT_EQ(int_at(b, i.at), i.value) << i.at;
  EXPECT_EQ(real_at(b, 1712), 0.01);
  // Fifteen 4-byte colours from 1720 end at 1780, where the last integer stands; 1780 + 4 makes
  // the 1784 bytes.
  const int colours[15] = {155, 130, 169, 83, 125, 152, 73, 83, 73, 155, 55, 83, 212, 101, 69};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(int_at(b, 1720 + 4 * i), colours[i]) << i;
  // Bytes between a text's terminator and its field's end are zero.
  for (size_t at = 767 + 4; at < 1023; ++at) ASSERT_EQ(b[at], 0) << at;
  // A hidden-line value outside 0..2 is not a first-run value.
  init_sheet_dialog_state(&r.state, "", 3);
  EXPECT_EQ(r.state.mr_top_view_elec_hide_line, 0);
}

TEST(SheetDialogRecord, DamagedNumbersBecomeTheirFallbacks) {
  Record good;
  init_sheet_dialog_state(&good.state, "A1", 0);
  std::vector<unsigned char> b = good.bytes();
  struct Case { const char* what; size_t at; bool real; double stored; double opened; };
  // NaN fails both "below the minimum" and "above the maximum", so a range test written as two
  // rejections lets it through. 1e308 is finite, so a finiteness test alone is not enough either.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"CTOL_68 0", 1656, false, 0, 78},        {"CTOL_68 217", 1656, false, 217, 78},
      {"CTOL_64 0", 1648, false, 0, 44},        {"CTOL_71 -5", 1664, false, -5, 29},
      {"RADIO_78 3", 1684, false, 3, 0},        {"RADIO_78 2 kept", 1684, false, 2, 2},
      {"INT_1 999", 1560, false, 999, 1},       {"INT_4 0", 1568, false, 0, 254},
      {"INT_10 100 kept", 1628, false, 100, 100}, {"toggle 7", 1604, false, 7, 1},
      {"note colour 0", 1720 + 4 * 6, false, 0, 73}, {"REAL_82 NaN", 1712, true, nan, 0.01},
      {"REAL_82 1e308", 1712, true, 1e308, 0.01}, {"REAL_82 0.05 kept", 1712, true, 0.05, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps one damaged field from affecting another's result. A number out
    // of range takes its field's fallback, not the nearest limit: 217 at 1656 opens as 78.
    std::vector<unsigned char> damaged = b;
    if (c.real)
      put_real(damaged, c.at, c.stored);
    else
      put_int(damaged, c.at, static_cast<int32_t>(c.stored));
    Record r;
    MY_dlg_record_decode(&r.record, damaged.data());
    MY_dlg_record_check(&r.record);
    std::vector<unsigned char> after = r.bytes();
    if (c.real)
      EXPECT_EQ(real_at(after, c.at), c.opened);
    else
      EXPECT_EQ(int_at(after, c.at), static_cast<int>(c.opened));
  }
  // A text without its terminator is cut within its field.
  std::vector<unsigned char> open_text = b;
  // Fills the whole client field, so no zero stands before the next one. mold_no must still match,
  // which shows the cut does not disturb a later field.
  std::memset(&open_text[0], 'x', 255);
  Record r;
  MY_dlg_record_decode(&r.record, open_text.data());
  EXPECT_LT(std::strlen(r.state.client), sizeof r.state.client);
  EXPECT_EQ(std::string(r.state.mold_no), std::string(good.state.mold_no));
}

TEST(SheetDialogRules, MouldAndInsertNumbersByFillType) {
  struct Case { int type; const char* mold; const char* part; };
  const char* path = "D:\\work\\1203\\moulds\\1203-CAV1_b.prt";
  // Type 0 keeps the saved texts. Type 2 splits the part name at the dash, type 3 at the
  // underscore. Type 4 takes the mould from the folder holding the file and the part from the
  // separate "CAT 7" argument. A type outside the range empties both.
  const Case cases[] = {
      {0, "saved M", "saved P"}, {1, "1203-CAV1_b", "1203-CAV1_b"}, {2, "1203", "CAV1_b"},
      {3, "1203-CAV1", "b"},     {4, "moulds", "CAT 7"},           {5, "1203", ""},
      {6, "", ""},               {-1, "", ""},
  };
  for (const Case& c : cases) {
    char mold[256], part[256];
    sheet_fill_mold_no(c.type, "saved M", "1203-CAV1_b", path, mold, sizeof mold);
    sheet_fill_part_no(c.type, "saved P", "1203-CAV1_b", "CAT 7", part, sizeof part);
    EXPECT_STREQ(mold, c.mold) << c.type;
    EXPECT_STREQ(part, c.part) << c.type;
  }
  char out[256];
  sheet_fill_part_no(2, "", "NODASH", "", out, sizeof out);
  EXPECT_STREQ(out, "NODASH");
  sheet_fill_mold_no(4, "", "x", "x.prt", out, sizeof out);
  EXPECT_STREQ(out, "x.prt");
  // A two-byte character is never cut in half.
  const std::string wide = kxtest::gbk("模具模具");
  // Six bytes leave five for text. Each character takes two, so two fit whole and the fifth byte
  // is not given half of the third.
  char small[6];
  sheet_fill_mold_no(1, "", wide.c_str(), "", small, sizeof small);
  EXPECT_EQ(std::string(small), wide.substr(0, 4));
}

TEST(SheetDialogRules, WorkbookNames) {
  // The centring workbook takes the extension of the template it is copied from.
  struct Case { const char* list; const char* centring_template; const char* centring; };
  // The "_edm_list" ending comes off the file name alone, and repeatedly: x_edm_list_edm_list
  // becomes x, while a folder called edm_list stays. A dot in a folder name is no extension, so
  // the template under kx.conf has none and .xls is used.
  const Case cases[] = {
      {"D:\\work\\A1_edm_list.xlsx", "D:\\kx_conf\\edm_mr_fz_data.xls", "D:\\work\\A1_mr_fz.xls"},
      {"D:\\work\\A1_edm_list.xlsx", "D:\\kx_conf\\edm_mr_fz_data.xlsx", "D:\\work\\A1_mr_fz.xlsx"},
      {"D:\\work\\list.xls", "D:\\kx_conf\\edm_mr_fz_data.xlsx", "D:\\work\\list_mr_fz.xlsx"},
      {"D:\\work\\list.xls", "D:\\kx_conf\\edm_mr_fz_data.xls", "D:\\work\\list_mr_fz.xls"},
      {"D:\\edm_list\\A1.xls", "D:\\kx_conf\\edm_mr_fz_data.xls", "D:\\edm_list\\A1_mr_fz.xls"},
      {"D:\\edm_list.d\\A1", "D:\\kx.conf\\edm_mr_fz_data", "D:\\edm_list.d\\A1_mr_fz.xls"},
      {"D:\\edm_list\\x_edm_list_edm_list.xls", "D:\\kx_conf\\edm_mr_fz_data.xls", "D:\\edm_list\\x_mr_fz.xls"},
  };
  for (const Case& c : cases) {
    char out[256];
    EXPECT_EQ(sheet_centring_workbook(c.list, c.centring_template, out, sizeof out), 1);
    EXPECT_STREQ(out, c.centring) << c.list << " from " << c.centring_template;
  }
  // The full name needs 22 characters and a terminator; the call must report 0 when it does not
  // fit.
  char tiny[8];
  EXPECT_EQ(sheet_centring_workbook("D:\\work\\list.xls", "D:\\kx_conf\\edm_mr_fz_data.xls", tiny, sizeof tiny), 0);
  char name[256];
  sheet_edm_list_workbook("D:\\work\\", "A1", "D:\\kx_conf\\edm_list_excel.xlsx", name, sizeof name);
  EXPECT_STREQ(name, "D:\\work\\A1_edm_list.xlsx");
  sheet_edm_list_workbook("D:\\work\\", "A1", "D:\\kx.conf\\edm_list_excel", name, sizeof name);
  EXPECT_STREQ(name, "D:\\work\\A1_edm_list.xls");
}

TEST(SheetDialogRules, ListDateHasNoLeadingZeros) {
  // The expected day depends on the time zone: the stamp is midnight UTC, so a zone west of it
  // would give 2024.1.1. tzset makes the C library take up the new TZ.
  setenv("TZ", "UTC", 1);
  tzset();
  char date[32];
  sheet_list_date(1704153600LL, date, sizeof date);   // 2024-01-02
  EXPECT_STREQ(date, "2024.1.2");
}

}  // namespace
