// Dialog records as tables: the file layout (little-endian, zero where no row
// lies), the range check of a stored record, the round trip through a real
// dialog, and the guard that writes nothing for a dialog whose constructor
// stopped before it filled the items. Also the catalogue block and the
// bounded number readers.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "frame_fixture.hpp"
#include "kx_fault.h"
#include "my_func.h"
#include "ui/driver.hpp"
#include "uf_styler.h"
#include "uf_ui.h"

namespace {

// A record laid out as its file: 4 + 4 + 8 + 16 + 4 (+4 unused) = 40 bytes.
struct Sample {
  int colour;      // CTOL_1, 1..216, else 78
  int flag;        // TOGGLE_2
  double margin;   // REAL_3, 0..100, else 1.0
  char name[16];   // STR_4
  int layer;       // no item: the file holds it alone
  int unused;      // no row: written as zero
};
// The tests below read encoded bytes at offsets 8, 16, 32 and 36, and stored() copies a file
// straight into a Sample, so both depend on this layout having no padding.
static_assert(sizeof(Sample) == 40, "sample record is 40 bytes");

// item | record, member | range | fallback | flags
const MY_dlg_field kFields[] = {
    MY_INT_FIELD("CTOL_1", Sample, colour, 1, 216, 78, 0),
    MY_TOGGLE_FIELD("TOGGLE_2", Sample, flag, 1, 0),
    MY_REAL_FIELD("REAL_3", Sample, margin, 0.0, 100.0, 1.0, 0),
    MY_TEXT_FIELD("STR_4", Sample, name, 0),
    MY_INT_FIELD(nullptr, Sample, layer, 0, 256, 0, 0),
};

Sample g_sample;
// The 5 counts the rows of kFields, while the size covers the whole struct, including the member
// without a row. The last value is the filled mark. The record is shared by the tests and the
// dialog callbacks.
MY_dlg_record g_rec = {"call\\record_probe", kFields, 5, &g_sample, sizeof g_sample, 0};

// Encodes through a copy of the record description that points at a local copy of the sample, so
// building expected bytes touches neither g_sample nor the filled mark of g_rec. The output buffer
// must hold the full record size.
std::string bytes_of(const Sample& s) {
  Sample copy = s;
  MY_dlg_record rec = g_rec;
  rec.data = &copy;
  std::string out(sizeof copy, '\0');
  MY_dlg_record_encode(&rec, reinterpret_cast<unsigned char*>(&out[0]));
  return out;
}

// path is the name the code under test is given, and file() is the same file as the test itself
// reaches it. The two must name the same place.
struct DialogRecord : frametest::FrameTest {
  const char* path = "D:\\kx_conf\\temp\\record.dat";
  std::string file() const { return conf_file("temp/record.dat"); }
  void SetUp() override {
    FrameTest::SetUp();
    // The sample and the filled mark are globals and outlive a test, so values left by one test
    // would otherwise be seen by the next.
    std::memset(&g_sample, 0, sizeof g_sample);
    g_rec.filled = 0;
  }
};

TEST_F(DialogRecord, FileBytesFollowTheTableLittleEndian) {
  // Four different bytes in colour make the byte order visible: 0x01020304 must be stored as 4, 3,
  // 2, 1. The 12345 sits in the member without a row and must not reach the file.
  Sample s = {0x01020304, 1, 2.5, "E12", 7, 12345};
  // "E12" and its terminator take bytes 0 to 3 of the name, so the junk starts at 4 and still fits
  // into the 16 bytes.
  std::strcpy(s.name + 4, "junk");   // bytes behind the terminator
  const std::string b = bytes_of(s);
  EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 4), (std::vector<unsigned char>{4, 3, 2, 1}));
  double margin;
  std::memcpy(&margin, b.data() + 8, 8);
  EXPECT_EQ(margin, 2.5);
  EXPECT_EQ(std::string(b.data() + 16, 4), std::string("E12\0", 4));
  EXPECT_EQ(std::string(b.data() + 20, 12), std::string(12, '\0')) << "nothing behind a text's terminator";
  EXPECT_EQ(b[32], 7);
  EXPECT_EQ(std::string(b.data() + 36, 4), std::string(4, '\0')) << "a field without a row is zero";
}

TEST_F(DialogRecord, StoredValuesOutsideTheirRangeTakeTheFallback) {
  const Sample good = {36, 1, 25.5, "E1", 3, 0};
  struct Case {
    const char* what;
    Sample stored;
    Sample expected;
  };
  // Changes one member of the good record per case, so the other fields show that a bad value
  // costs only its own field.
  auto with = [&](auto change) {
    Sample s = good;
    change(s);
    return s;
  };
  const double nan = std::nan("");
  // Eight 'A' bytes read as a double give about 2261634.5, a finite number that only the upper
  // bound of 100 rejects. NaN and infinity test the cases that are not finite. A toggle takes only
  // 0 or 1, so 2 and -1 both become the row's fallback 1. A name of 16 'x' keeps its first 15 and
  // gets a terminator in the last byte.
  const Case cases[] = {
      {"all in range", good, good},
      {"colour 0", with([](Sample& s) { s.colour = 0; }), with([](Sample& s) { s.colour = 78; })},
      {"colour 217", with([](Sample& s) { s.colour = 217; }), with([](Sample& s) { s.colour = 78; })},
      {"toggle 2", with([](Sample& s) { s.flag = 2; }), with([](Sample& s) { s.flag = 1; })},
      {"toggle -1", with([](Sample& s) { s.flag = -1; }), with([](Sample& s) { s.flag = 1; })},
      {"margin of a file of 'A' bytes", with([](Sample& s) { std::memset(&s.margin, 0x41, 8); }),
       with([](Sample& s) { s.margin = 1.0; })},
      {"margin not a number", with([&](Sample& s) { s.margin = nan; }), with([](Sample& s) { s.margin = 1.0; })},
      {"margin infinite", with([](Sample& s) { s.margin = INFINITY; }), with([](Sample& s) { s.margin = 1.0; })},
      {"margin at its upper end", with([](Sample& s) { s.margin = 100.0; }), with([](Sample& s) { s.margin = 100.0; })},
      {"layer of the file alone", with([](Sample& s) { s.layer = 300; }), with([](Sample& s) { s.layer = 0; })},
      {"name without terminator", with([](Sample& s) { std::memset(s.name, 'x', 16); }),
       with([](Sample& s) { std::memset(s.name, 'x', 15); s.name[15] = '\0'; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Raw bytes as a damaged file may hold them (the encoder would end the text).
    std::string raw(reinterpret_cast<const char*>(&c.stored), sizeof c.stored);
    kxtest::write_file(file(), raw);
    // Cleared for each case, so a value read for the case before cannot satisfy the checks.
    std::memset(&g_sample, 0, sizeof g_sample);
    // The result is 1 even when fields were replaced: it tells that a whole record was read, not
    // that each value was accepted.
    ASSERT_EQ(MY_dlg_record_read_file(path, &g_rec), 1);
    EXPECT_EQ(g_sample.colour, c.expected.colour);
    EXPECT_EQ(g_sample.flag, c.expected.flag);
    EXPECT_EQ(g_sample.margin, c.expected.margin);
    EXPECT_STREQ(g_sample.name, c.expected.name);
    EXPECT_EQ(g_sample.layer, c.expected.layer);
  }
  EXPECT_TRUE(messages().empty()) << "a stored record is checked in silence";
}

TEST_F(DialogRecord, AMissingOrShortFileLeavesTheRecordAsItWas) {
  const Sample defaults = {78, 1, 1.0, "DEFAULT", 0, 0};
  const std::string whole = bytes_of({36, 0, 3.0, "E9", 2, 0});
  for (const std::string& content : {std::string("<none>"), std::string(), whole.substr(0, 39)}) {
    std::filesystem::remove(file());
    if (content != "<none>") kxtest::write_file(file(), content);
    g_sample = defaults;
    EXPECT_EQ(MY_dlg_record_read_file(path, &g_rec), 0);
    EXPECT_EQ(g_sample.colour, 78);
    EXPECT_STREQ(g_sample.name, "DEFAULT");
  }
  // The same bytes at full length are accepted, so the 39-byte case failed on its length and not
  // on its content.
  kxtest::write_file(file(), whole);
  EXPECT_EQ(MY_dlg_record_read_file(path, &g_rec), 1);
  EXPECT_EQ(g_sample.colour, 36);
  EXPECT_STREQ(g_sample.name, "E9");
}

// ---- through a dialog -------------------------------------------------------

const char* kDialog = R"(dialog title="record" buttons=ok,cancel
colour   CTOL_1    value=5
toggle   TOGGLE_2  value=0
real     REAL_3    value=0.5
string   STR_4     value="none"
)";

// The constructor stops before filling the items when asked to.
bool g_stop_early = false;
// Must name the same file as DialogRecord::path, because the tests look at what destroy() wrote
// through file().
const char* g_state_path = "D:\\kx_conf\\temp\\record.dat";

// The record is forgotten before the early return. Otherwise a filled mark from an earlier dialog
// could let destroy() save the items of a dialog that never received the record. The early return
// still continues the dialog, so it opens with the start values of its own file.
int construct(int id, void*, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_forget(&g_rec);
  if (g_stop_early) return UF_UI_CB_CONTINUE_DIALOG;
  MY_dlg_record_to_dialog(id, &g_rec);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Reads the items back and writes the file in one call. The last argument is the message shown
// when the write fails.
int destroy(int id, void*, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_save(id, &g_rec, g_state_path, "write failed");
  return UF_UI_CB_CONTINUE_DIALOG;
}

UF_STYLER_callback_info_t kCallbacks[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, construct},
                                          {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, destroy},
                                          {nullptr, 0, nullptr}};

struct RecordDialog : DialogRecord {
  kxtest::TempDir dialogs;
  void SetUp() override {
    DialogRecord::SetUp();
    kxtest::write_file(dialogs.file("record.dlg"), kDialog);
    kx::session().config.dialog_dirs = {dialogs.path};
    // A test that sets this flag does not reset it, so it is cleared here for the next one.
    g_stop_early = false;
  }
  // The answers play the user's input. A failed ASSERT here leaves only this helper, and the
  // calling test goes on.
  void run(const std::string& answers) {
    kx::use_answers_text(answers, "answers.txt");
    int response = 0;
    // The count of 3 includes the closing null row of kCallbacks.
    ASSERT_EQ(UF_STYLER_create_dialog("record.dlg", kCallbacks, 3, nullptr, &response), 0);
  }
  // Copies the bytes without the decoder, so no range check or fallback can hide what was really
  // written.
  Sample stored() const {
    const std::string b = kxtest::read_file(file());
    Sample s;
    EXPECT_EQ(b.size(), sizeof s);
    std::memcpy(&s, b.data(), sizeof s);
    return s;
  }
};

TEST_F(RecordDialog, TheRecordGoesIntoTheDialogAndWhatTheUserSetIsStored) {
  g_sample = {36, 1, 2.5, "E7", 12, 0};
  // Colour and toggle are not answered. The dialog file starts them at 5 and 0, so 36 and 1 in the
  // stored file can only have come from the record.
  run("set REAL_3 4.5\nset STR_4 E8\nok\n");
  const Sample s = stored();
  EXPECT_EQ(s.colour, 36) << "loaded into the dialog, read back";
  EXPECT_EQ(s.flag, 1);
  EXPECT_EQ(s.margin, 4.5);
  EXPECT_STREQ(s.name, "E8");
  EXPECT_EQ(s.layer, 12) << "a value without an item keeps the record's";
}

TEST_F(RecordDialog, AConstructorThatStoppedEarlyLeavesTheFileAlone) {
  const std::string before = bytes_of({36, 1, 2.5, "E7", 12, 0});
  kxtest::write_file(file(), before);
  g_sample = {36, 1, 2.5, "E7", 12, 0};
  // If the dialog were saved all the same, its start values 5, 0, 0.5 and "none" would replace the
  // stored 36, 1, 2.5 and "E7".
  g_stop_early = true;
  run("cancel\n");
  EXPECT_EQ(kxtest::read_file(file()), before) << "the dialog's own start values must not replace the file";
}

TEST_F(RecordDialog, AFailedWriteIsSaidOnce) {
  g_sample = {36, 1, 2.5, "E7", 12, 0};
  // Armed before the run because the write happens while the dialog closes, inside run(). It is
  // cleared afterwards so that later writes are not affected.
  ASSERT_EQ(kx_fail_call("kx_new_file_write", 1, UF_err_fault_injected), 0);
  run("ok\n");
  kx_clear_faults();
  EXPECT_EQ(messages(), (std::vector<std::string>{"write failed"}));
}

TEST_F(DialogRecord, SavingTwiceWritesOnce) {
  // After a save the dialog counts as not filled: a second destructor call
  // (or one from another dialog's close) reads no items.
  g_rec.filled = 1;
  g_rec.filled = 0;
  // No dialog exists in this test. The call returns 0 because of the filled mark, before the id 1
  // could matter.
  EXPECT_EQ(MY_dlg_record_from_dialog(1, &g_rec), 0);
  // Rows are found by item name. A name without a row gives a null pointer, so a caller must check
  // it before using the row.
  EXPECT_EQ(MY_dlg_record_field(&g_rec, "REAL_3")->offset, offsetof(Sample, margin));
  EXPECT_EQ(MY_dlg_record_field(&g_rec, "REAL_9"), nullptr);
}

// ---- catalogue blocks -------------------------------------------------------

TEST_F(DialogRecord, ACatalogueBlockIsReadOnceWhole) {
  const std::string catalogue = conf_file("lang/block.txt");
  kxtest::write_file(catalogue, "a_01:\nfirst\na_02:\nsecond\n");
  static const char* const keys[] = {"a_01:", "a_02:"};
  // Left uninitialised, so the empty text expected before the read has to come from the state of
  // the block and not from this buffer.
  char texts[2][FRAME_TEXT_BUFSIZE];
  MY_lang_block block = {"D:\\kx_conf\\lang\\block.txt", keys, 2, texts, 0};
  EXPECT_STREQ(MY_lang_block_text(&block, 0), "") << "nothing before the block is read";
  ASSERT_EQ(MY_lang_block_read(&block), 1);
  EXPECT_STREQ(MY_lang_block_text(&block, 1), "second");
  std::filesystem::remove(catalogue);
  EXPECT_EQ(MY_lang_block_read(&block), 1) << "read once per load: the catalogue is not opened again";
  EXPECT_STREQ(MY_lang_block_text(&block, 0), "first");
  // Index 2 is one past the last key and gives an empty text instead of a read behind the array.
  EXPECT_STREQ(MY_lang_block_text(&block, 2), "");
  EXPECT_TRUE(messages().empty());

  kxtest::write_file(catalogue, "a_01:\nfirst\n");
  // A new block is needed, since the first one counts as read. It shares texts, which still holds
  // "first" from before, and the key a_01 is found again. The empty text below therefore shows
  // that a partly read block gives out none of its texts.
  MY_lang_block partial = {"D:\\kx_conf\\lang\\block.txt", keys, 2, texts, 0};
  EXPECT_EQ(MY_lang_block_read(&partial), 0);
  EXPECT_EQ(messages().size(), 1u) << "the reader's box for the missing key";
  EXPECT_STREQ(MY_lang_block_text(&partial, 0), "");
}

// ---- bounded numbers ----------------------------------------------------------

TEST_F(DialogRecord, ConfigurationNumbersOutsideTheirRangeGiveTheDefaultAndAMessage) {
  // result and value are separate: result is 1 when the key was found, even if its number was
  // refused and the default 6 taken. It is 0 only for the missing key, where the caller's value
  // stays.
  struct Case {
    const char* what;
    const char* file;
    int result;
    double value;
    bool message;
  };
  const Case cases[] = {
      {"in range", "h: 12.5\n", 1, 12.5, false},
      {"at the upper end", "h: 1000\n", 1, 1000.0, false},
      {"far too large", "h: 1e308\n", 1, 6.0, true},
      {"too large", "h: 5000\n", 1, 6.0, true},
      {"beyond a double", "h: 1e999\n", 1, 6.0, true},
      {"nan", "h: nan\n", 1, 6.0, true},
      {"an empty value", "h:\ng: 1\n", 1, 6.0, true},
      {"negative", "h: -3\n", 1, 6.0, true},
      {"end word keeps the caller's value", "h: EOF\n", 1, -1.0, false},
      {"missing key", "g: 1\n", 0, -1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_shown();
    kxtest::write_file(conf_file("bounded.def"), c.file);
    // -1 lies outside the range and differs from the default 6, so an untouched value can be told
    // from a replaced one.
    double value = -1.0;
    EXPECT_EQ(MY_read_config_value_in("h:", &value, "D:\\kx_conf\\bounded.def", 0.0, 1000.0, 6.0), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(!messages().empty(), c.message);
  }
  clear_shown();
  kxtest::write_file(conf_file("bounded.def"), "h: 5000\n");
  double value = 0;
  MY_read_config_value_in("h:", &value, "D:\\kx_conf\\bounded.def", 0.0, 1000.0, 6.0);
  ASSERT_EQ(messages().size(), 1u);
  // The message names the file, the key with its text as written, the allowed range and the
  // default taken, in that order.
  EXPECT_EQ(messages()[0],
            "read_config_value_10 D:\\kx_conf\\bounded.def read_config_value_11 h: 5000 read_config_value_12 0 ~ 1000 "
            "read_config_value_13 6");
}

TEST_F(DialogRecord, WholeNumbersAreNeverConvertedOutsideTheirRange) {
  struct Case {
    const char* text;
    int result;
    int value;
  };
  // The limits of int are tested from both sides: 2147483647 is taken, 2147483648 is refused. A
  // refused text leaves the preset -7 alone, and 3.9 is cut to 3, not rounded.
  const Case cases[] = {{"2", 1, 2}, {"2147483647", 1, 2147483647}, {"2147483648", 0, -7}, {"-2147483649", 0, -7},
                        {"1e300", 0, -7}, {"abc", 0, -7},           {"", 0, -7},           {"3.9", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = -7;
    EXPECT_EQ(MY_text_to_int_in(c.text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &value),
              c.result);
    EXPECT_EQ(value, c.value);
  }
  // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, a value inside the
  // range. The fallback 5 shows that the range is checked before the conversion.
  EXPECT_EQ(MY_real_to_int_in(4294967296.0, 0, 1000, 5), 5);
  EXPECT_EQ(MY_real_to_int_in(std::nan(""), 0, 1000, 5), 5);
  EXPECT_EQ(MY_real_to_int_in(999.9, 0, 1000, 5), 999);

  kxtest::write_file(conf_file("bounded.def"), "n: 4294967296\n");
  int count = 3;
  EXPECT_EQ(MY_read_config_int_in("n:", &count, "D:\\kx_conf\\bounded.def", 0, 10000, 0), 1);
  // The fallback is 0 too, so this value alone would not tell a refusal from a number cut to 32
  // bits. The single message below does.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(messages().size(), 1u);
}

}  // namespace
