// The dialog-state records on disk: every field at its offset, defaults for
// missing or short files, colours kept in range, texts cut at 255 bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "kxtest.hpp"
#include "my_func.h"
#include "spark_state.h"

namespace {

// Checks the saved dialog records at byte level and the rules that mend bad data in them. i32_at
// and f64_at rebuild numbers from raw bytes, low byte first, so the encoder's output is judged
// without using the decoder. The file tests open a session on a temporary directory, create its
// temp folder, and then give the readers and writers D:\kx_conf paths, which land in that folder.
// The check tests skip files altogether: they fill a record in memory, run spark_state_check on it
// and compare the fields.
int i32_at(const unsigned char* b, int off) {
  return (int)((unsigned)b[off] | (unsigned)b[off + 1] << 8 | (unsigned)b[off + 2] << 16 | (unsigned)b[off + 3] << 24);
}
// Gathers the eight bytes into one 64-bit word, byte i going to bits 8*i and up, so byte 7 brings
// the sign. memcpy then moves the bits into a double; reading through a cast pointer would break
// the alignment and aliasing rules.
double f64_at(const unsigned char* b, int off) {
  unsigned long long u = 0;
  for (int i = 0; i < 8; i++) u |= (unsigned long long)b[off + i] << (8 * i);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

// Rough and finish are wanted while middle is off with a count of 0, and the three gaps differ, so
// a default record with swapped fields shows up in the comparisons.
spark_state_defaults sample_defaults() {
  spark_state_defaults d{};
  d.want_rough = 1;
  d.want_middle = 0;
  d.want_finish = 1;
  d.rough_count = 2;
  d.middle_count = 0;
  d.finish_count = 1;
  d.rough_gap = -0.2;
  d.middle_gap = -0.1;
  d.finish_gap = -0.05;
  d.plus_tol = 0.02;
  d.minus_tol = -0.02;
  return d;
}

// The layout table gives one offset per item, and it serves twice: to reach the member in memory
// and to find the value in the encoded bytes. The test therefore fails if the struct and the
// stored record drift apart.
TEST(SparkDialogState, EveryItemStandsAtItsOffset) {
  // offset, item, value written through the record
  struct Case { int offset; const char* item; double value; bool real; };
  // The jump from 28 to 544 is the room of the two texts, 256 bytes each at 32 and 288. The words
  // at 604 and 676 have no row; they bring the doubles after them to multiples of 8. The last
  // double, at 752, ends the record at 760.
  const Case cases[] = {
      {0, "TOGGLE_20", 1, false},   {4, "TOGGLE_9", 1, false},    {8, "TOGGLE_11", 1, false},
      {12, "OPTION_15", 3, false},  {16, "OPTION_16", 4, false},  {20, "OPTION_5", 5, false},
      {24, "OPTION_8", 6, false},   {28, "OPTION_11", 7, false},  {544, "TOGGLE_40", 1, false},
      {548, "CTOL_37", 106, false}, {552, "OPTION_32", 8, false}, {556, "OPTION_36", 9, false},
      {560, "OPTION_37", 10, false}, {564, "OPTION_33", 11, false}, {568, "OPTION_38", 12, false},
      {572, "OPTION_34", 13, false}, {576, "OPTION_17", 14, false}, {580, "OPTION_19", 15, false},
      {584, "OPTION_23", 16, false}, {588, "TOGGLE_36", 1, false}, {592, "TOGGLE_43", 1, false},
      {596, "TOGGLE_44", 1, false}, {600, "TOGGLE_45", 1, false}, {608, "REAL_38", 3.5, true},
      {616, "REAL_39", 2.5, true},  {624, "REAL_40", 1.5, true},  {632, "OPTION_50", 17, false},
      {636, "OPTION_51", 18, false}, {640, "TOGGLE_78", 1, false}, {644, "TOGGLE_74", 1, false},
      {648, "TOGGLE_77", 1, false}, {652, "TOGGLE_3", 1, false},  {656, "TOGGLE_7", 1, false},
      {660, "TOGGLE_13", 1, false}, {664, "INT_4", 21, false},    {668, "INT_6", 22, false},
      {672, "INT_5", 23, false},    {680, "REAL_2", -0.25, true}, {688, "REAL_4", -0.15, true},
      {696, "REAL_3", -0.05, true}, {704, "RADIO_2", 3, false},   {708, "TOGGLE_62", 1, false},
      {712, "CTOL_64", 31, false},  {716, "CTOL_66", 32, false},  {720, "TOGGLE_68", 1, false},
      {724, "CTOL_70", 33, false},  {728, "CTOL_72", 34, false},  {732, "TOGGLE_79", 1, false},
      {736, "TOGGLE_64", 1, false}, {740, "TOGGLE_63", 1, false}, {744, "REAL_64", 0.03, true},
      {752, "REAL_65", -0.01, true},
  };
  int n = 0;
  const MY_dlg_field* layout = spark_state_fields(&n);
  // Ties the table above to the layout: a field added to the layout without a row here stops the
  // test instead of going unchecked.
  ASSERT_EQ(n, (int)(sizeof cases / sizeof cases[0]) + 2);  // and the two texts

  spark_dialog_state st{};
  for (const Case& c : cases) {
    // Stays null when the layout lacks the item, and the assertion below then stops the test
    // before the pointer is used.
    const MY_dlg_field* f = nullptr;
    for (int i = 0; i < n; i++)
      if (std::string(layout[i].item) == c.item) f = &layout[i];
    ASSERT_NE(f, nullptr) << c.item;
    EXPECT_EQ((int)f->offset, c.offset) << c.item;
    EXPECT_EQ(f->kind, c.real ? MY_FIELD_REAL : MY_FIELD_INT) << c.item;
    // Writes through the layout's own offset, not the member's name, so a wrong offset puts the
    // value in the wrong place and shows after encoding.
    char* member = (char*)&st + f->offset;
    if (c.real) *(double*)member = c.value; else *(int*)member = (int)c.value;
  }
  std::strcpy(st.add_inlay_text, "A1");
  std::strcpy(st.sub_inlay_text, "B2");

  unsigned char bytes[SPARK_DIALOG_STATE_BYTES];
  // A filler other than zero: the reserved words and the rest of the text fields can only read as
  // 0 later if the encoder writes them itself.
  std::memset(bytes, 0xAB, sizeof bytes);
  spark_state_encode(&st, bytes);
  for (const Case& c : cases) {
    if (c.real) EXPECT_DOUBLE_EQ(f64_at(bytes, c.offset), c.value) << c.item;
    else EXPECT_EQ(i32_at(bytes, c.offset), (int)c.value) << c.item;
  }
  EXPECT_STREQ((const char*)bytes + 32, "A1");
  EXPECT_STREQ((const char*)bytes + 288, "B2");
  EXPECT_EQ(i32_at(bytes, 604), 0);  // reserved words
  EXPECT_EQ(i32_at(bytes, 676), 0);
  // Starts at 34, just behind the two letters of "A1", and runs to the last byte before the second
  // text.
  for (int i = 32 + 2; i < 288; i++) ASSERT_EQ(bytes[i], 0) << i;  // text field zero-filled

  // Decoding and encoding again must give the same 760 bytes. Comparing bytes covers all fields at
  // once and leaves out any padding the struct may have in memory.
  spark_dialog_state back{};
  spark_state_decode(bytes, &back);
  unsigned char again[SPARK_DIALOG_STATE_BYTES];
  spark_state_encode(&back, again);
  EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
}

// The encoder has to bound its copy by the field's size, since a search for the terminator would
// run past the member. Of the 256 bytes in the record, indexes 0 to 254 hold text and index 255
// holds the closing zero.
TEST(SparkDialogState, LongTextIsCutAt255Bytes) {
  spark_dialog_state st{};
  std::memset(st.add_inlay_text, 'x', sizeof st.add_inlay_text);  // no terminator at all
  unsigned char bytes[SPARK_DIALOG_STATE_BYTES];
  spark_state_encode(&st, bytes);
  EXPECT_EQ(bytes[32 + 254], 'x');
  EXPECT_EQ(bytes[32 + 255], 0);
  EXPECT_EQ(bytes[288], 0);  // did not run into the next field
  spark_dialog_state back{};
  spark_state_decode(bytes, &back);
  EXPECT_EQ(std::strlen(back.add_inlay_text), 255u);
}

TEST(SparkDialogState, MissingOrShortFileGivesTheDefaultRecord) {
  kxtest::TempDir dir;
  kxtest::fresh_session("t.prt", dir.path);
  // The D:\kx_conf path used below resolves to this directory, so the folder has to exist before a
  // case can put its file there.
  std::filesystem::create_directories(dir.path + "/temp");
  const spark_state_defaults d = sample_defaults();
  struct Case { const char* what; int bytes; int from_file; };
  // A size of -1 means no file is made, while 0 makes an empty one. 759 is one byte short and
  // gives the defaults; 760 is the exact record; the 40 extra bytes of the longer file do not
  // spoil it.
  const Case cases[] = {{"missing", -1, 0}, {"empty", 0, 0}, {"short", 759, 0}, {"whole", 760, 1}, {"longer", 800, 1}};
  for (const Case& c : cases) {
    const std::string file = dir.path + "/temp/spark_gap_count_editor.dat";
    // Each case starts without the file of the one before; removing a file that is not there is no
    // error.
    std::filesystem::remove(file);
    if (c.bytes >= 0) kxtest::write_file(file, std::string(c.bytes, '\x07'));
    spark_dialog_state st{};
    int got = spark_state_read_file("D:\\kx_conf\\temp\\spark_gap_count_editor.dat", &d, &st);
    EXPECT_EQ(got, c.from_file) << c.what;
    if (!c.from_file) {
      // Counts, gaps and tolerances come from d. The material index and the colours are not set in
      // sample_defaults, so the default record has to bring them itself.
      EXPECT_EQ(st.elec_mat_index, 1) << c.what;
      EXPECT_EQ(st.edm_face_colour, 106) << c.what;
      EXPECT_EQ(st.want_rough, 1);
      EXPECT_EQ(st.want_middle, 0);
      EXPECT_EQ(st.rough_count, 2);
      EXPECT_DOUBLE_EQ(st.finish_gap, -0.05);
      EXPECT_EQ(st.colour_rough_finish, 78);
      EXPECT_EQ(st.colour_finish_only, 89);
      EXPECT_EQ(st.colour_copper, 78);
      EXPECT_EQ(st.colour_graphite, 87);
      EXPECT_DOUBLE_EQ(st.plus_tol, 0.02);
      EXPECT_DOUBLE_EQ(st.minus_tol, -0.02);
      EXPECT_EQ(st.default_set, 0);
    } else {
      // A file of 0x07 bytes holds no valid toggle or colour: each takes its
      // fallback; the EDM face colour is taken as it stands.
      EXPECT_EQ(st.inlay_from_last, 0) << c.what;
      // Four bytes of 0x07 read as the integer 117901063, far beyond any menu or colour, so the
      // index returns to 1 and the copper colour to 78.
      EXPECT_EQ(st.elec_mat_index, 1) << c.what;
      EXPECT_EQ(st.colour_copper, 78) << c.what;
      EXPECT_EQ(st.edm_face_colour, 0x07070707) << c.what;
      EXPECT_EQ(st.rough_count, 0) << c.what << ": a count beyond 9999";
    }
  }
}

TEST(SparkDialogState, WriteThenReadKeepsEveryField) {
  kxtest::TempDir dir;
  kxtest::fresh_session("t.prt", dir.path);
  std::filesystem::create_directories(dir.path + "/temp");
  const spark_state_defaults d = sample_defaults();
  spark_dialog_state st{};
  // Starting from the default record keeps the untouched fields within their ranges, so the read
  // has no reason to replace them. The default set of 2 also lies within the accepted 0 to 3.
  spark_state_make_default(&d, &st);
  st.default_set = 2;
  st.add_len = 3.25;
  std::strcpy(st.sub_inlay_text, kxtest::gbk("镶件A").c_str());
  ASSERT_EQ(spark_state_write_file("D:\\kx_conf\\temp\\spark_gap_count_editor.dat", &st, nullptr), 1);
  // The record has a fixed length: a short text is padded, so the file is 760 bytes whatever the
  // texts hold.
  EXPECT_EQ(std::filesystem::file_size(dir.path + "/temp/spark_gap_count_editor.dat"), 760u);
  spark_dialog_state back{};
  ASSERT_EQ(spark_state_read_file("D:\\kx_conf\\temp\\spark_gap_count_editor.dat", &d, &back), 1);
  EXPECT_EQ(back.default_set, 2);
  EXPECT_DOUBLE_EQ(back.add_len, 3.25);
  EXPECT_EQ(std::string(back.sub_inlay_text), kxtest::gbk("镶件A"));
}

TEST(SparkDialogState, BodyColoursOutOfRangeFallBackToTheirDefaults) {
  // CTOL_64, CTOL_66, CTOL_70, CTOL_72 as read, then as shown
  struct Case { int in[4]; int out[4]; };
  // The valid range is 1 to 216, both ends included. In the second row 250, 217 and -3 fall
  // outside and become 78, 89 and 78, each field's own fallback, while 216 stays.
  const Case cases[] = {
      {{0, 0, 0, 0}, {78, 89, 78, 87}},
      {{250, 217, -3, 216}, {78, 89, 78, 216}},
      {{1, 100, 5, 7}, {1, 100, 5, 7}},
  };
  for (const Case& c : cases) {
    spark_dialog_state st{};
    st.colour_rough_finish = c.in[0];
    st.colour_finish_only = c.in[1];
    st.colour_copper = c.in[2];
    st.colour_graphite = c.in[3];
    st.edm_face_colour = 999;  // taken as the file holds it
    spark_state_check(&st);
    EXPECT_EQ(st.colour_rough_finish, c.out[0]);
    EXPECT_EQ(st.colour_finish_only, c.out[1]);
    EXPECT_EQ(st.colour_copper, c.out[2]);
    EXPECT_EQ(st.colour_graphite, c.out[3]);
    EXPECT_EQ(st.edm_face_colour, 999);
  }
}

TEST(SparkDialogState, DamagedNumbersNeverReachTheDialog) {
  // field, value as stored, value after the check
  struct Case { const char* what; double spark_dialog_state::*real; int spark_dialog_state::*integer; double in, out; };
  // This is a finite number, so a test for NaN or infinity alone would let it through; only a
  // limit on the size catches it. The same goes for 1e308.
  const double huge = 2261634.5;  // a double of eight 'A' bytes
  const Case cases[] = {
      {"allowance of 'A' bytes", &spark_dialog_state::add_len, nullptr, huge, 0.0},
      {"rough gap NaN", &spark_dialog_state::rough_gap, nullptr, std::nan(""), 0.0},
      {"plus tolerance 1e308", &spark_dialog_state::plus_tol, nullptr, 1e308, 0.02},
      {"minus tolerance -1e308", &spark_dialog_state::minus_tol, nullptr, -1e308, -0.02},
      {"gap in range", &spark_dialog_state::finish_gap, nullptr, -0.05, -0.05},
      {"default set 4", nullptr, &spark_dialog_state::default_set, 4, 0},
      {"default set 3", nullptr, &spark_dialog_state::default_set, 3, 3},
      {"toggle 2", nullptr, &spark_dialog_state::counts_from_last, 2, 0},
      {"menu index beyond the menu", nullptr, &spark_dialog_state::elec_mat_index, 5000, 1},
      {"count 2^31-1", nullptr, &spark_dialog_state::rough_count, 2147483647, 0},
      {"count 3", nullptr, &spark_dialog_state::rough_count, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spark_dialog_state st{};
    // Zero is no valid colour, so the four are given good values and the row's own field is the
    // one under test.
    st.colour_rough_finish = 78;
    st.colour_finish_only = 89;
    st.colour_copper = 78;
    st.colour_graphite = 87;
    // The cast to int loses nothing: a double holds 2147483647 exactly.
    if (c.real) st.*c.real = c.in; else st.*c.integer = (int)c.in;
    spark_state_check(&st);
    // Exact comparison is right here, because a value is either kept or replaced by a constant,
    // not computed. A NaN left in place would fail, as it equals nothing.
    if (c.real) EXPECT_EQ(st.*c.real, c.out); else EXPECT_EQ(st.*c.integer, (int)c.out);
  }
}

TEST(EngraveSettings, SixteenBytesAndTheirDefaults) {
  kxtest::TempDir dir;
  kxtest::fresh_session("t.prt", dir.path);
  std::filesystem::create_directories(dir.path + "/temp");
  const char* path = "D:\\kx_conf\\temp\\sinker_flank_engrave.dat";
  const std::string file = dir.path + "/temp/sinker_flank_engrave.dat";

  engrave_settings s{};
  // Set to a value that is not the default, so the 10.0 below proves that a read without a file
  // fills the settings in.
  s.max_work_height = -1;
  EXPECT_EQ(engrave_settings_read_file(path, &s), 0);
  EXPECT_EQ(s.add_elec_count, 0);
  EXPECT_EQ(s.add_elec_space, 0);
  EXPECT_DOUBLE_EQ(s.max_work_height, 10.0);

  kxtest::write_file(file, std::string(15, '\x01'));  // one byte short
  EXPECT_EQ(engrave_settings_read_file(path, &s), 0);
  EXPECT_DOUBLE_EQ(s.max_work_height, 10.0);

  // The count and the height differ from their defaults of 0 and 10, so the read at the end cannot
  // pass by falling back. The layout is two 4-byte integers at 0 and 4, then the double at 8.
  engrave_settings w{1, 0, 4.5};
  ASSERT_EQ(engrave_settings_write_file(path, &w), 1);
  const std::string bytes = kxtest::read_file(file);
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(i32_at((const unsigned char*)bytes.data(), 0), 1);
  EXPECT_EQ(i32_at((const unsigned char*)bytes.data(), 4), 0);
  EXPECT_DOUBLE_EQ(f64_at((const unsigned char*)bytes.data(), 8), 4.5);
  engrave_settings r{};
  EXPECT_EQ(engrave_settings_read_file(path, &r), 1);
  EXPECT_EQ(r.add_elec_count, 1);
  EXPECT_DOUBLE_EQ(r.max_work_height, 4.5);
}

}  // namespace
