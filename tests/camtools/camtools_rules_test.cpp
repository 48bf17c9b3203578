// The name sequences of program groups and the batch queue's job record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <filesystem>
#include <vector>

#include "background_job_record.h"
#include "batch_queue_rules.h"
#include "edm_ratio_table.h"
#include "kxtest.hpp"
#include "name_sequence.h"
#include "stock_offsets.h"

namespace {

// Pins rule code by comparing its results with fixed tables: names counted up from a start name,
// the batch queue's records, file names and status bytes, stock block corners and the EDM ratio
// table. The helper here collects names until the count is reached or one is refused, and hands
// the last outcome back through last_result, so a refusal shows as a short or empty list plus its
// reason. Tests that need files write them to their own temporary folder, and no test relies on
// another having run.
std::vector<std::string> names_from(const char* start, int count, int roll_over, int* last_result = nullptr) {
  name_sequence seq;
  name_sequence_start(start, roll_over, &seq);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // Room for 30 characters and the terminator, the longest name the sequence may make.
    char name[31];
    int made = name_sequence_next(&seq, name, sizeof name);
    // Stored before the loop can break, so the caller sees the refusal itself and not the success
    // before it.
    if (last_result) *last_result = made;
    if (made != NAME_SEQUENCE_MADE) break;
    out.push_back(name);
  }
  return out;
}

// Only the trailing run of digits counts, and it keeps its leading zeros: A09 goes to A10, A099 to
// A100, and in E1-R01 the 1 after E stays. A name ending in a letter advances that letter; with
// roll_over set, Z is kept and a new A follows it. A small z comes out as a capital.
TEST(NameSequence, NumbersKeepTheStartWidthAndLettersRunOn) {
  struct Row {
    const char* start;
    int count;
    int roll_over;
    std::vector<std::string> names;
  } rows[] = {
      {"A1", 3, 1, {"A1", "A2", "A3"}},
      {"A09", 3, 1, {"A09", "A10", "A11"}},
      {"A099", 3, 1, {"A099", "A100", "A101"}},
      {"0", 3, 1, {"0", "1", "2"}},
      {"00", 3, 1, {"00", "01", "02"}},
      {"E1-R01", 2, 1, {"E1-R01", "E1-R02"}},
      {"12345678A1", 2, 1, {"12345678A1", "12345678A2"}},
      {"ELEC", 3, 1, {"ELEC", "ELED", "ELEE"}},
      {"Y", 5, 1, {"Y", "Z", "ZA", "ZB", "ZC"}},
      {"z", 2, 1, {"Z", "ZA"}},
      {"G", 3, 0, {"G", "H", "I"}},
  };
  for (const Row& r : rows) EXPECT_EQ(names_from(r.start, r.count, r.roll_over), r.names) << r.start;
  // From Y the letters pass ZZ on to ZZA.
  std::vector<std::string> long_run = names_from("Y", 29, 1);
  // Stops the test here on a short list, since the next checks index up to 28.
  ASSERT_EQ(long_run.size(), 29u);
  // Y is index 0 and Z index 1, so ZA to ZZ take 2 to 27 and ZZA falls on 28.
  EXPECT_EQ(long_run[27], "ZZ");
  EXPECT_EQ(long_run[28], "ZZA");
}

TEST(NameSequence, WidthsAboveSevenAndNamesTooLongAreRefused) {
  int result = 0;
  // Eight digits are refused before any name is made, while the seven of A0000001 below are
  // accepted.
  EXPECT_TRUE(names_from("A00000001", 1, 1, &result).empty());
  EXPECT_EQ(result, NAME_SEQUENCE_TOO_WIDE);
  EXPECT_EQ(names_from("A0000001", 1, 1, &result), std::vector<std::string>{"A0000001"});
  // 30 characters fit a name; 31 do not.
  std::string thirty(29, 'P');
  // Twenty-nine letters and one digit make exactly 30 characters; the next call has one letter
  // more and gets nothing.
  EXPECT_EQ(names_from((thirty + "1").c_str(), 1, 1, &result).size(), 1u);
  EXPECT_TRUE(names_from((thirty + "P1").c_str(), 1, 1, &result).empty());
  EXPECT_EQ(result, NAME_SEQUENCE_TOO_LONG);
}

// The last character alone decides, and an empty name gives 0. The final row ends in a byte above
// 127, which must not count as a letter.
TEST(NameSequence, StartNamesMustEndInALetterOrDigit) {
  struct Row {
    const char* name;
    int ends;
  } rows[] = {{"A1", 1}, {"ELEC", 1}, {"A-", 0}, {"A ", 0}, {"", 0}, {"\xb5\xe7", 0}};
  for (const Row& r : rows) EXPECT_EQ(name_ends_in_letter_or_digit(r.name), r.ends) << r.name;
}

TEST(BackgroundJobRecord, FieldsSitAtTheirOffsetsLittleEndian) {
  background_job_record rec{};
  // Four different bytes, so a wrong byte order cannot pass unnoticed.
  rec.status = 0x01020304;
  strcpy(rec.part_name, "a");
  strcpy(rec.user_name, "kx");
  strcpy(rec.return_path, "D:\\ret\\a.prt");
  unsigned char bytes[BACKGROUND_JOB_RECORD_SIZE];
  // Filled with a non-zero pattern so that a byte the encoder leaves untouched shows up in the
  // zero checks below.
  memset(bytes, 0xee, sizeof bytes);
  background_job_record_encode(&rec, bytes);
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 4), "a");
  EXPECT_EQ(bytes[5 + 10], 0);  // the rest of a text is zero
  // The status takes 4 bytes and each text 256, which puts the texts at 4, 260 and 516 and ends
  // the record at 772.
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 260), "kx");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 516), "D:\\ret\\a.prt");
  // The last byte of the record, so the padding must reach the very end of the return path.
  EXPECT_EQ(bytes[771], 0);
  background_job_record back{};
  background_job_record_decode(bytes, &back);
  EXPECT_EQ(back.status, rec.status);
  EXPECT_STREQ(back.return_path, rec.return_path);
}

TEST(BackgroundJobRecord, UnterminatedTextsEndAndShortFilesAreRefused) {
  unsigned char bytes[BACKGROUND_JOB_RECORD_SIZE];
  memset(bytes, 'x', sizeof bytes);
  background_job_record rec{};
  background_job_record_decode(bytes, &rec);
  // The field is 256 bytes with no terminator among them; decoding gives up the last one to end
  // the text.
  EXPECT_EQ(strlen(rec.part_name), 255u);
  EXPECT_EQ(strlen(rec.return_path), 255u);

  kxtest::TempDir dir;
  background_job_record written{};
  written.status = 1;
  strcpy(written.part_name, "b");
  ASSERT_EQ(background_job_record_write(dir.file("b.temp").c_str(), &written), 1);
  EXPECT_EQ(kxtest::read_file(dir.file("b.temp")).size(), size_t(BACKGROUND_JOB_RECORD_SIZE));
  background_job_record read{};
  ASSERT_EQ(background_job_record_read(dir.file("b.temp").c_str(), &read), 1);
  EXPECT_STREQ(read.part_name, "b");

  // One byte short of a record. The plain read answers 0 for this and for a missing file alike;
  // only the load function in the next test tells the two apart.
  kxtest::write_file(dir.file("short.temp"), std::string(771, '\0'));
  EXPECT_EQ(background_job_record_read(dir.file("short.temp").c_str(), &read), 0);
  EXPECT_EQ(background_job_record_read(dir.file("missing.temp").c_str(), &read), 0);
}

// What the queue may take from a record file: only a whole one whose texts
// end inside their fields; a short, long or unterminated one is damaged,
// never a record of defaults. A write never replaces a record.
TEST(BackgroundJobRecord, DamagedFilesAreToldFromMissingOnesAndWritesNeverReplace) {
  kxtest::TempDir dir;
  std::string whole(BACKGROUND_JOB_RECORD_SIZE, '\0');
  // The least significant byte of the status; the part name starts at offset 4.
  whole[0] = 1;
  whole[4] = 'a';
  std::string unterminated = whole;
  // Fills the whole return path field, leaving no terminator inside it. Decoding would cut such a
  // text to 255 characters, but loading must call the file damaged.
  for (int i = 516; i < 772; ++i) unterminated[i] = 'x';
  struct Row {
    const char* name;
    std::string bytes;
    int verdict;
  } rows[] = {{"whole.temp", whole, BACKGROUND_JOB_SOUND},
              {"short.temp", whole.substr(0, 771), BACKGROUND_JOB_DAMAGED},
              {"long.temp", whole + "x", BACKGROUND_JOB_DAMAGED},
              {"empty.temp", "", BACKGROUND_JOB_DAMAGED},
              {"open.temp", unterminated, BACKGROUND_JOB_DAMAGED}};
  for (const Row& r : rows) {
    kxtest::write_file(dir.file(r.name), r.bytes);
    background_job_record rec{};
    EXPECT_EQ(background_job_record_load(dir.file(r.name).c_str(), &rec), r.verdict) << r.name;
    if (r.verdict == BACKGROUND_JOB_SOUND) {
      EXPECT_STREQ(rec.part_name, "a");
    } else {
      // Nothing from a damaged file may reach the caller's record, not even the part name, which
      // is readable in most of these rows.
      EXPECT_EQ(rec.part_name[0], '\0') << r.name;
    }
  }
  background_job_record rec{};
  EXPECT_EQ(background_job_record_load(dir.file("missing.temp").c_str(), &rec), BACKGROUND_JOB_MISSING);
  background_job_record other{};
  other.status = 1;
  strcpy(other.part_name, "other");
  // The target exists from the table above, so the write must fail and leave its bytes as they
  // were.
  EXPECT_EQ(background_job_record_write(dir.file("whole.temp").c_str(), &other), 0);
  EXPECT_EQ(kxtest::read_file(dir.file("whole.temp")), whole);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) files += entry.is_regular_file();
  EXPECT_EQ(files, sizeof rows / sizeof rows[0]);  // no scratch file left beside them
}

}  // namespace

namespace {

// The sign does not mean the same side on each axis: 1 and 3 put the top offset on the low side of
// Z and X, while 2 puts it on the high side of Y. The x offset goes to the first of the two
// remaining axes and y to the second, so for direction 3 they widen Y and Z. Direction 0 and
// unknown values such as 7 act as -1.
TEST(StockOffsets, EachDirectionPutsTheTopOnTheBurningSide) {
  const double lo[3] = {0, 0, 0}, hi[3] = {10, 20, 30};
  // Four different values, so that two offsets exchanged by mistake change a corner.
  stock_offsets o = {0.5, 2.0, 3.0, 0.25};  // top, x, y, bottom
  struct Row {
    int dir;
    double min[3], max[3];
  } rows[] = {
      {1, {-2, -3, -0.5}, {12, 23, 30.25}},
      {-1, {-2, -3, -0.25}, {12, 23, 30.5}},
      {2, {-2, -0.25, -3}, {12, 20.5, 33}},
      {-2, {-2, -0.5, -3}, {12, 20.25, 33}},
      {3, {-0.5, -2, -3}, {10.25, 22, 33}},
      {-3, {-0.25, -2, -3}, {10.5, 22, 33}},
      {0, {-2, -3, -0.25}, {12, 23, 30.5}},
      {7, {-2, -3, -0.25}, {12, 23, 30.5}},
  };
  for (const Row& r : rows) {
    double mn[3], mx[3];
    stock_block_corners(r.dir, lo, hi, &o, mn, mx);
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(mn[k], r.min[k]) << "dir " << r.dir << " axis " << k;
      EXPECT_DOUBLE_EQ(mx[k], r.max[k]) << "dir " << r.dir << " axis " << k;
    }
  }
  // The shipped defaults without a direction: (0,0,0)-(10,20,30) gives
  // (-2,-2,0)-(12,22,30.5).
  stock_offsets d = {0.5, 2.0, 2.0, 0.0};
  double mn[3], mx[3];
  stock_block_corners(0, lo, hi, &d, mn, mx);
  EXPECT_DOUBLE_EQ(mn[0], -2);
  EXPECT_DOUBLE_EQ(mn[2], 0);
  EXPECT_DOUBLE_EQ(mx[1], 22);
  EXPECT_DOUBLE_EQ(mx[2], 30.5);
}

}  // namespace

namespace {

TEST(BatchQueueRules, TimeTextPadsOnlyTheSecond) {
  struct Row {
    int h, m, s;
    const char* text;
  } rows[] = {{9, 5, 7, "9:5:07"}, {23, 59, 59, "23:59:59"}, {0, 0, 0, "0:0:00"}, {10, 10, 10, "10:10:10"}};
  for (const Row& r : rows) {
    char text[32];
    batch_time_text(r.h, r.m, r.s, text, sizeof text);
    EXPECT_STREQ(text, r.text);
  }
}

TEST(BatchQueueRules, QueuedNamesJobFilesAndReturnPaths) {
  struct Part {
    const char* file;
    int queued;
    const char* base;
  } parts[] = {{"a.prt", 1, "a"},         {"a.b.prt", 1, "a.b"},     {"M2026.E1.prt", 1, "M2026.E1"},
               {"B.PRT", 1, "B"},         {"A.Prt", 0, ""},          {"x.prtx", 0, ""},
               {"a.prt.part", 0, ""},     {"note.txt", 0, ""},       {".g.prt", 0, ""},
               {"noext", 0, ""}};
  for (const Part& p : parts) {
    char base[64] = "";
    EXPECT_EQ(batch_part_base_name(p.file, base, sizeof base), p.queued) << p.file;
    if (p.queued) {
      EXPECT_STREQ(base, p.base) << p.file;
    }
  }
  struct Job {
    const char* file;
    const char* base;
    int matches;
  } jobs[] = {{"a.temp", "a", 1},          {"A.TEMP", "a", 1},           {"M2026.E1.temp", "M2026.E1", 1},
              {"M2026.temp", "M2026.E1", 0}, {"a.x.TEMP", "a", 0},        {"ab.temp", "a", 0},
              {"a.Temp", "a", 0},          {"a.prt", "a", 0},            {"a.temp.kxnew", "a", 0}};
  // The base is compared without regard to case but must match whole: M2026.temp does not belong
  // to M2026.E1. The ending must be .temp or .TEMP.
  for (const Job& j : jobs) EXPECT_EQ(batch_job_file_matches(j.file, j.base), j.matches) << j.file;
  struct Return {
    const char* path;
    int acceptable;
  } returns[] = {{"E:\\q\\ret\\a.prt", 1},      {"e:\\Q\\ret\\A.PRT", 1},   {"E:\\q\\ok\\deep\\a.prt", 1},
                 {"E:\\q\\a.prt", 0},           {"E:\\victim\\a.prt", 0},    {"E:\\qq\\ret\\a.prt", 0},
                 {"E:\\q\\..\\..\\x.prt", 0},   {"E:\\q\\ret\\..\\a.prt", 0}, {"E:\\q\\.\\a.prt", 0},
                 {"E:\\q\\ret\\\\a.prt", 0},  {"E:\\q\\ret\\b.prt", 0},    {"ret\\a.prt", 0},
                 {"E:\\q\\ret\\a.prt.exe", 0}, {"", 0}};
  // The path must name the part's own file in a folder below the queue folder, ignoring case. A
  // file directly in the queue folder, a sibling such as E:\qq that merely starts alike, and any
  // empty, single-dot or double-dot step are refused.
  for (const Return& r : returns) EXPECT_EQ(batch_return_path_acceptable(r.path, "a", "E:\\q"), r.acceptable) << r.path;
}

TEST(BatchQueueRules, StatusFileOrdersWaitingBackwardsThenProcessed) {
  batch_queue_entry w1{}, w2{}, p1{}, p2{};
  strcpy(w1.part_name, "next");
  strcpy(w2.part_name, "last_queued");
  strcpy(p1.part_name, "first_done");
  p1.done = 1;
  p1.result = BATCH_NO_OPERATION;
  strcpy(p2.part_name, "last_done");
  const batch_queue_entry* waiting[] = {&w1, &w2};
  const batch_queue_entry* processed[] = {&p1, &p2};
  // A 4-byte count comes first, then one fixed-size record for each entry.
  std::vector<unsigned char> bytes(4 + 4 * BATCH_RECORD_SIZE);
  ASSERT_EQ(batch_status_encode(waiting, 2, processed, 2, bytes.data(), bytes.size()), bytes.size());
  EXPECT_EQ(bytes[0], 4);
  const char* order[] = {"last_queued", "next", "first_done", "last_done"};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4 + i * BATCH_RECORD_SIZE + 12), order[i]);
  // Record 2 is the first processed one, after the two waiting; within a record, done is at 4, the
  // result at 8 and the part name at 12.
  EXPECT_EQ(bytes[4 + 2 * BATCH_RECORD_SIZE + 4], 1);  // done
  EXPECT_EQ(bytes[4 + 2 * BATCH_RECORD_SIZE + 8], BATCH_NO_OPERATION);
  // One byte too few yields 0 rather than a cut-off list.
  EXPECT_EQ(batch_status_encode(waiting, 2, processed, 2, bytes.data(), bytes.size() - 1), 0u);
}

}  // namespace

namespace {

TEST(EdmRatioTable, RowsSortedByLimitAndLookedUpAboveTheValue) {
  kxtest::TempDir dir;
  // The comment line holds a complete row on purpose: if it were read, the count would be 5. Blank
  // lines, spaces around the signs and the unknown field X are passed over.
  kxtest::write_file(dir.file("r.def"),
                     "# comment, A=0, R=9\n\n   \n3, A=100, R=1.5\n1 , A = 5 , R= 1.0 , X=7\n2, A=20, R=1.2\n"
                     "2b, A=20, R=1.25\n");
  static edm_ratio_table t;
  ASSERT_EQ(read_edm_ratio_table(dir.file("r.def").c_str(), &t), 1);
  ASSERT_EQ(t.count, 4);
  EXPECT_STREQ(t.rows[0].id, "1");
  EXPECT_STREQ(t.rows[1].id, "2");   // equal limits keep the file's order
  EXPECT_STREQ(t.rows[2].id, "2b");
  struct Row {
    double value;
    int found;
    double ratio;
  } rows[] = {{0.005, 1, 1.0}, {5, 1, 1.2}, {6, 1, 1.2}, {20, 1, 1.5}, {99.9, 1, 1.5}, {100, 0, 0}, {1e6, 0, 0}};
  // The row used is the first whose limit lies strictly above the value: 5 skips the row limited
  // to 5 and takes 1.2 from row 2, which stands before 2b. From 100 on no row is left.
  for (const Row& r : rows) {
    double ratio = -1;
    EXPECT_EQ(edm_ratio_lookup(&t, r.value, &ratio), r.found) << r.value;
    if (r.found) {
      EXPECT_DOUBLE_EQ(ratio, r.ratio) << r.value;
    }
  }
}

TEST(EdmRatioTable, FaultyRowsEndTheReading) {
  // In turn: no limit, no ratio, no equals sign, an empty value, a blank value and a blank field.
  const char* bad[] = {"1, R=1.0\n", "1, A=5\n", "1, A5, R=1\n", "1, A=, R=1\n", "1, A=  , R=1\n", "1,   , A=5, R=1\n"};
  for (const char* text : bad) {
    kxtest::fresh_session();
    kxtest::TempDir dir;
    kxtest::write_file(dir.file("r.def"), text);
    static edm_ratio_table t;
    EXPECT_EQ(read_edm_ratio_table(dir.file("r.def").c_str(), &t), 0) << text;
  }
  static edm_ratio_table t;
  // A file that cannot be opened gives the same 0 as a faulty row.
  EXPECT_EQ(read_edm_ratio_table("/no/such/file.def", &t), 0);
}

}  // namespace
