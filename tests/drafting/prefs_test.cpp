// Drafting preferences by index, the lettering record that shares some of
// them, how measured values are written, and notes taking what is in force.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/describe.hpp"
#include "drafting/drafting.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

// Checks drafting preferences as whole snapshots: asked() reads both arrays and both symbol texts,
// a test changes some indices, and set() hands everything back, so untouched entries return as
// they were read. The lettering record is a second view of some of the same values, so tests write
// through one and read through the other. Later tests follow the values in force into new notes,
// read annotation texts in two steps, and extend the font table. The measured-value test needs no
// part and works on a plain kx::DraftPrefs.
struct Prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  char diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  static Prefs asked() {
    // Zeroing first gives the record defined contents even when the ask fails; EXPECT lets the
    // function still return it.
    Prefs p{};
    EXPECT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.radius, p.diameter), 0);
    return p;
  }
  // The code is returned unchecked so that the refusal test can compare it.
  int set() { return UF_DRF_set_preferences(mpi, mpr, radius, diameter); }
  bool operator==(const Prefs& o) const {
    // Numbers are compared bit for bit, so a restored value has to be the very same double. The
    // texts are compared up to their terminator, and bytes behind it do not count.
    return std::memcmp(mpi, o.mpi, sizeof mpi) == 0 && std::memcmp(mpr, o.mpr, sizeof mpr) == 0 &&
           std::strcmp(radius, o.radius) == 0 && std::strcmp(diameter, o.diameter) == 0;
  }
};

struct PrefsTest : ::testing::Test {
  tag_t part = NULL_TAG;
  void SetUp() override { part = kxtest::fresh_session("prefs.prt"); }
};

// A dimension builder's round: save, set working values by index, restore.
TEST_F(PrefsTest, SaveChangeAndRestoreByIndex) {
  const Prefs saved = Prefs::asked();
  // Saving first gives a clean starting point for the modified flag, which is asked at the end of
  // the test.
  ASSERT_EQ(UF_PART_save(), 0);
  Prefs work = saved;
  struct Entry {
    int index;
    int value;
  } ints[] = {{3, 4}, {6, 8}, {7, 2}, {9, 3}, {16, 1}, {29, 4}, {30, 5}, {39, 2}, {90, 1}, {79, 2}, {99, 17}};
  struct Real {
    int index;
    double value;
  } reals[] = {{5, 3.175}, {28, 1.2}, {32, 2.8}, {33, 0.75}, {34, 0.3}, {44, 3.5}, {45, 0.7}, {69, -2.5}};
  for (const Entry& e : ints) work.mpi[e.index] = e.value;
  for (const Real& r : reals) work.mpr[r.index] = r.value;
  ASSERT_EQ(work.set(), 0);
  // Reading into a new record checks what the session holds; work would only repeat what was
  // written to it.
  Prefs now = Prefs::asked();
  for (const Entry& e : ints) EXPECT_EQ(now.mpi[e.index], e.value) << "mpi[" << e.index << "]";
  for (const Real& r : reals) EXPECT_EQ(now.mpr[r.index], r.value) << "mpr[" << r.index << "]";

  UF_DRF_lettering_preferences_t l;
  // The record is asked while the working values are in force. The 5 put at mpi[30] must come out
  // as the alignment, 2.8 at mpr[32] as the dimension text size, and 3.5 and 0.7 at mpr[44] and
  // mpr[45] as the general size and aspect.
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
  EXPECT_EQ(l.align_position, 5) << "mpi[UF_DRF_MPI_TEXT_ALIGNMENT] is the alignment";
  EXPECT_EQ(l.general_text.size, 3.5) << "mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE]";
  EXPECT_EQ(l.general_text.aspect_ratio, 0.7) << "mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT]";
  EXPECT_EQ(l.dimension_text.size, 2.8) << "mpr[UF_DRF_MPR_DIM_TEXT_SIZE]";

  Prefs restore = saved;
  ASSERT_EQ(restore.set(), 0);
  EXPECT_TRUE(Prefs::asked() == saved);
  // Putting the old values back does not take the flag back: two real changes happened since the
  // save, even though the end state equals the start.
  EXPECT_EQ(UF_PART_is_modified(part), 1) << "the change itself was made";
}

TEST_F(PrefsTest, SettingWhatIsThereLeavesThePartUnmodified) {
  ASSERT_EQ(UF_PART_save(), 0);
  Prefs p = Prefs::asked();
  ASSERT_EQ(p.set(), 0);
  UF_DRF_lettering_preferences_t l;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
  ASSERT_EQ(UF_DRF_set_lettering_preferences(&l), 0);
  // Both routes wrote values equal to those in force, so neither may count as a change. A command
  // that asks and sets without altering anything leaves the part unmodified.
  EXPECT_EQ(UF_PART_is_modified(part), 0);
}

TEST_F(PrefsTest, LetteringWritesTheSharedIndices) {
  UF_DRF_lettering_preferences_t l;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
  // The changes go onto a record that was just asked, so the fields not named here are written
  // back with their current values.
  l.align_position = 4;
  l.general_text.size = 2.8;
  l.general_text.cspace_factor = 0.1;
  l.general_text.aspect_ratio = 0.7;
  l.general_text.angle = 90;
  l.general_text_frame_gap = 0.1;
  l.dimension_text.line_space_factor = 0.4;
  ASSERT_EQ(UF_DRF_set_lettering_preferences(&l), 0);
  Prefs p = Prefs::asked();
  EXPECT_EQ(p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT], 4);
  EXPECT_EQ(p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE], 2.8);
  EXPECT_EQ(p.mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT], 0.7);
  // Angle, frame gap and line spacing are checked through the record itself, not through the index
  // arrays.
  UF_DRF_lettering_preferences_t back;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&back), 0);
  EXPECT_EQ(back.general_text.angle, 90);
  EXPECT_EQ(back.general_text_frame_gap, 0.1);
  EXPECT_EQ(back.dimension_text.line_space_factor, 0.4);
}

TEST_F(PrefsTest, RefusedValuesChangeNothing) {
  const Prefs saved = Prefs::asked();
  // Each code names the array at fault: 1 for the integers, 2 for the reals. The last case puts
  // infinity at a plain index, so the check for finite numbers reaches past the entries that have
  // named constants here.
  struct Case {
    const char* name;
    void (*spoil)(Prefs&);
    int code;
  } cases[] = {
      {"decimals 7", [](Prefs& p) { p.mpi[UF_DRF_MPI_DECIMALS] = 7; }, UF_err_bad_parameter_number_1},
      {"alignment 0", [](Prefs& p) { p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 0; }, UF_err_bad_parameter_number_1},
      {"font 9 of 3", [](Prefs& p) { p.mpi[UF_DRF_MPI_TEXT_FONT] = 9; }, UF_err_bad_parameter_number_1},
      {"dimension text size 0", [](Prefs& p) { p.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 0; }, UF_err_bad_parameter_number_2},
      {"note size not a number", [](Prefs& p) { p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = std::nan(""); },
       UF_err_bad_parameter_number_2},
      {"stray not a number", [](Prefs& p) { p.mpr[60] = INFINITY; }, UF_err_bad_parameter_number_2},
  };
  for (const Case& c : cases) {
    Prefs p = saved;
    p.mpi[UF_DRF_MPI_DECIMALS] = 4;   // a good change that must not get through either
    // In the first case the spoiler overwrites the 4 with 7 at the same index. In the others the
    // good 4 travels with a bad value elsewhere, so a set that stored entries while still checking
    // them would show up in the comparison below.
    c.spoil(p);
    EXPECT_EQ(p.set(), c.code) << c.name;
    EXPECT_TRUE(Prefs::asked() == saved) << c.name;
  }
  UF_DRF_lettering_preferences_t l;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
  l.general_text.size = -1;
  // The record is the sole parameter of this call, so a bad size is reported as parameter 1, while
  // the same kind of error in the real array above gives 2.
  EXPECT_EQ(UF_DRF_set_lettering_preferences(&l), UF_err_bad_parameter_number_1);
  EXPECT_TRUE(Prefs::asked() == saved);
}

// Written as the sheets show measured values: halves away from zero, then
// trailing zeros and a bare point dropped when mpi[UF_DRF_MPI_TRAILING_ZEROS] is 1.
TEST(MeasuredText, DecimalsAndZeroSuppression) {
  // 0.125 has an exact binary form, so it is a true half: away from zero gives 0.13 where rounding
  // to even would give 0.12. -0.001 rounds to zero and loses its sign, 99.995 carries into a new
  // digit, and 100 with suppression keeps the zeros before the point.
  struct Case {
    double value;
    int decimals;
    int suppress;
    const char* text;
  } cases[] = {
      {12.5, 2, 0, "12.50"},  {12.5, 2, 1, "12.5"},    {12.0, 2, 1, "12"},     {12.0, 0, 0, "12"},
      {0.125, 2, 0, "0.13"},  {-0.125, 2, 0, "-0.13"}, {-0.001, 2, 0, "0.00"}, {-0.001, 2, 1, "0"},
      {99.995, 2, 0, "100.00"}, {100, 3, 1, "100"},    {3.14159, 4, 0, "3.1416"}, {1.10, 1, 1, "1.1"},
  };
  for (const Case& c : cases) {
    kx::DraftPrefs p;
    p.mpi[UF_DRF_MPI_DECIMALS] = c.decimals;
    p.mpi[UF_DRF_MPI_TRAILING_ZEROS] = c.suppress;
    EXPECT_EQ(kx::format_value(c.value, p, false), c.text) << c.value << " " << c.decimals << " " << c.suppress;
  }
  kx::DraftPrefs p;
  // The trailing-zero entry keeps its initial value here, and the zero of 30.0 is written; the
  // third argument is what adds the sign after the number.
  p.mpi[UF_DRF_MPI_DECIMALS] = 1;
  EXPECT_EQ(kx::format_value(30, p, true), "30.0\xa1\xe3") << "angles carry the degree sign";
}

TEST_F(PrefsTest, NotesKeepTheLetteringInForceAndLandOnTheShownSheet) {
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size = {297, 420};
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  tag_t sheet = NULL_TAG;
  // No separate call opens the sheet, yet the first note below is expected on A.
  ASSERT_EQ(UF_DRAW_create_drawing("A", &info, &sheet), 0);
  Prefs p = Prefs::asked();
  p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 5.0;
  p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 5;
  ASSERT_EQ(p.set(), 0);
  std::string text = kxtest::gbk("电极");
  char* lines[] = {&text[0]};
  double at[3] = {100, 50, 0};
  tag_t on_sheet = NULL_TAG, in_model = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &on_sheet), 0);
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  // p still carries alignment 5, so just the size differs between the two notes.
  p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 2.5;
  ASSERT_EQ(p.set(), 0);
  ASSERT_EQ(UF_DRF_create_note(1, lines, at, UF_DRF_NOTE_HORIZONTAL, &in_model), 0);

  Prefs own{};
  // Asked after the part's size went down to 2.5, so the 5.0 shows that the note kept the values
  // in force when it was made.
  ASSERT_EQ(UF_DRF_ask_object_preferences(on_sheet, own.mpi, own.mpr, own.radius, own.diameter), 0);
  EXPECT_EQ(own.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE], 5.0);
  EXPECT_EQ(own.mpi[UF_DRF_MPI_TEXT_ALIGNMENT], 5);
  std::string dump = kx::dump_part(kx::session().require_work_part());
  EXPECT_NE(dump.find("note \"电极\" origin=(100, 50, 0) horizontal size 5 align 5 on A"), std::string::npos) << dump;
  EXPECT_NE(dump.find("size 2.5 align 5 in model"), std::string::npos) << dump;

  // Edited, moved and read back through the annotation calls.
  ASSERT_EQ(uc5566(on_sheet, 2, 2, "B"), 0);
  int data[10];
  char seg[UF_DRF_MAX_TEXT_BUFSIZE];
  ASSERT_EQ(UF_DRF_ask_ann_data(on_sheet, data, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(uc5574(1, data, seg), 0);
  EXPECT_EQ(std::string(seg), text);
  ASSERT_EQ(uc5574(2, data, seg), 0);
  EXPECT_EQ(std::string(seg), "B");
  EXPECT_EQ(uc5566(on_sheet, 3, 2, "C"), UF_err_bad_parameter_number_2);
  double to[3] = {120, 40, 0}, back[3];
  ASSERT_EQ(UF_DRF_set_origin(on_sheet, to), 0);
  ASSERT_EQ(UF_DRF_ask_origin(on_sheet, back), 0);
  EXPECT_EQ(back[0], 120);
}

// A note's text read the way the note copy does it: its annotation data
// first, then a numbered text segment out of them; other annotations give
// the texts they show.
TEST_F(PrefsTest, TextSegmentsAreReadThroughTheAnnotationData) {
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
  std::string first = kxtest::gbk("电极 E1"), second = "B";
  char* lines[] = {&first[0], &second[0]};
  double at[3] = {100, 50, 0};
  tag_t note = NULL_TAG, symbol = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(2, lines, at, UF_DRF_NOTE_VERTICAL, &note), 0);
  // &down[0] on an empty string points at its terminator, so the symbol gets an empty lower text,
  // not a null one. That text still counts as a segment.
  std::string up = "3", down = "";
  ASSERT_EQ(UF_DRF_create_id_symbol(UF_DRF_sym_divided_circle, &up[0], &down[0], at, UF_DRF_without_leader,
                                    UF_DRF_leader_attach_screen, nullptr, at, &symbol),
            0);
  struct Case {
    tag_t annotation;
    int kind;
    std::vector<std::string> segments;
  } cases[] = {{note, UF_DRF_KIND_NOTE, {first, second}}, {symbol, UF_DRF_KIND_ID_SYMBOL, {up, down}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int data[10], kind = 0, count = -1;
    double origin[3];
    ASSERT_EQ(UF_DRF_ask_ann_data(c.annotation, data, &kind, &count, origin), 0);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(count, static_cast<int>(c.segments.size()));
    EXPECT_EQ(origin[0], 100);
    for (int i = 0; i < count; ++i) {
      // The "?" makes the empty segment a real check: if the call left the buffer alone, the
      // symbol's lower text would read "?" and not "".
      char seg[UF_DRF_MAX_TEXT_BUFSIZE] = "?";
      ASSERT_EQ(uc5574(i + 1, data, seg), 0);
      EXPECT_EQ(std::string(seg), c.segments[static_cast<size_t>(i)]);
    }
    char seg[UF_DRF_MAX_TEXT_BUFSIZE];
    // Segments are numbered from 1 to count, so both neighbours of that range, 0 and count + 1,
    // are refused.
    EXPECT_EQ(uc5574(count + 1, data, seg), UF_err_bad_parameter_number_1);
    EXPECT_EQ(uc5574(0, data, seg), UF_err_bad_parameter_number_1);
  }
  int data[10];
  ASSERT_EQ(UF_DRF_ask_ann_data(note, data, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(data[3], UF_DRF_NOTE_VERTICAL);
  ASSERT_EQ(UF_OBJ_delete_object(note), 0);
  char seg[UF_DRF_MAX_TEXT_BUFSIZE];
  // data was filled before the deletion, yet the read fails: it refers to the note and does not
  // carry the text itself.
  EXPECT_EQ(uc5574(1, data, seg), UF_err_object_deleted);
}

TEST_F(PrefsTest, FontTableAddsOnceAndChecksNumbers) {
  int count = 0, font = 0;
  ASSERT_EQ(UF_UGFONT_ask_font_count(&count), 0);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(UF_UGFONT_add_standard_font("Arial Unicode MS", &font), 0);
  EXPECT_EQ(font, 4);
  // The name differs from the added one in case alone and must lead to the same number.
  ASSERT_EQ(UF_UGFONT_add_standard_font("arial unicode ms", &font), 0);
  EXPECT_EQ(font, 4) << "an existing font is found, not added again";
  char name[UF_UGFONT_NAME_BUFSIZE];
  ASSERT_EQ(UF_UGFONT_ask_font_name(1, name), 0);
  EXPECT_STREQ(name, "blockfont");
  EXPECT_EQ(UF_UGFONT_ask_font_name(5, name), UF_err_bad_parameter_number_1);
  Prefs p = Prefs::asked();
  // The highest font number allowed follows the table: 4 is accepted now that a fourth font
  // exists.
  p.mpi[UF_DRF_MPI_TEXT_FONT] = 4;
  EXPECT_EQ(p.set(), 0) << "the added font can be used";
}

}  // namespace
