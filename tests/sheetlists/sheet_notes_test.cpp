// The electrode notes of a sheet on a drawing: spark gaps and counts with
// their sheet-note attributes, the defaults, the second-electrode values,
// the attribute notes, and the name, size and sphere notes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "sheet_notes.h"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_view.h"


namespace {
// Collects each electrode that the stub below is handed. SetUp empties it, so a test can check
// both that the builder asked for the bar codes exactly once and, when the settings are
// incomplete, that it never got that far.
std::vector<tag_t> g_codebar_calls;
}
// The sheet template's builder fills the bar codes; here it is only counted.
int sheet_fill_count_codebars(tag_t elec) {
  g_codebar_calls.push_back(elec);
  return 1;
}
// The template's electrode-name bar code and the run's point lookup: the
// scenarios see them; here there is no template and no EDM point.
tag_t sheet_elec_name_barcode(void) { return NULL_TAG; }
// The tag is cleared as well as 0 returned, so a caller that looks only at the output also sees no
// point instead of an uninitialised tag.
int sheet_ask_layer_point_disp(int layer, const double point[3], tag_t *point_tag) {
  (void)layer, (void)point;
  *point_tag = NULL_TAG;
  return 0;
}

namespace {

// A note as read back from the part: its first line converted to UTF-8, its origin on the drawing,
// and the tag through which the tests read its attributes. Further lines of a longer note are not
// kept.
struct Note {
  std::string text;
  double x, y;
  tag_t tag;
};

// Each test runs on its own temporary settings directory, a fresh part and an open A4 drawing. The
// usual course is to write settings, make a block with attributes, call one builder, then read the
// notes back from the part as text and position. The builders keep their loaded settings between
// calls, so a test that changes them after a successful load must also call sheet_notes_reset().
class SheetNotes : public ::testing::Test {
 protected:
  kxtest::TempDir conf;
  tag_t part = NULL_TAG;

  void SetUp() override {
    // The sheet context and the call list outlive a single test, so both are emptied before
    // anything else. A base point or a default left by an earlier test would otherwise change the
    // notes of this one.
    sheet_context_reset(sheet_ctx());
    g_codebar_calls.clear();
    std::string repo = kxtest::source_dir() + "/conf";
    part = kxtest::fresh_session("notes.prt", conf.path);
    // The *.txt stands outside the single quotes so that the shell expands it, while the quotes
    // keep paths with spaces in one piece.
    std::string cmd = "mkdir -p '" + conf.path + "/lang' '" + conf.path + "/temp' && cp '" + repo +
                      "/lang/'*.txt '" + conf.path + "/lang/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    configure({});
    sheet_notes_reset();
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_METRIC_SIZE;
    info.size.metric_size_code = UF_DRAW_A4;
    info.drawing_scale = 1.0;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_drawing("E001", &info, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    // Defaults are held as text. They are chosen to differ from the values the tests put on
    // electrodes, so a note reading -0.3 or -0.08 can only have come from here.
    spark_gap_descr &d = sheet_ctx()->spark_defaults;
    std::strcpy(d.rough_space, "-0.3");
    std::strcpy(d.finish_space, "-0.08");
    std::strcpy(d.rough_number, "1");
    std::strcpy(d.finish_number, "2");
  }

  // The shipped settings with some keys given first (the reader takes the
  // first one found).
  void configure(const std::map<std::string, std::string> &changes, const char *file = "config_edm_sheet.def") {
    // The changed keys go in front of the whole shipped text, whose own entry for the same key
    // stays further down and is passed over. The map keys carry their colon:
    // {"require_jk_text_note:", "1"} becomes the line "require_jk_text_note: 1".
    std::string shipped = kxtest::read_file(kxtest::source_dir() + "/conf/" + file);
    std::string out;
    for (const auto &c : changes) out += c.first + " " + c.second + "\n";
    kxtest::write_file(conf.path + "/" + file, out + shipped);
    // Writing the main file also puts the shipped automation file back, which undoes an earlier
    // change to it. The reverse does not hold: changing the automation file leaves the main one as
    // it stands.
    if (std::string(file) == "config_edm_sheet.def") {
      std::string other = kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet_auto.def");
      kxtest::write_file(conf.path + "/config_edm_sheet_auto.def", other);
    }
  }

  // Makes a 30 x 50 x 20 block with its corner at the origin and hangs the given attributes on its
  // body. The three sizes differ so that a mixed-up axis shows in the size note. Texts are given
  // in UTF-8 and stored as GBK.
  tag_t electrode(const std::vector<std::pair<const char *, double>> &reals,
                  const std::vector<std::pair<const char *, int>> &ints,
                  const std::vector<std::pair<const char *, const char *>> &texts = {}) {
    double origin[3] = {0, 0, 0};
    char *sizes[3] = {const_cast<char *>("30"), const_cast<char *>("50"), const_cast<char *>("20")};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, origin, sizes, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    // The attribute setters report success as 1, while the UF calls above report it as 0.
    for (const auto &r : reals) EXPECT_EQ(set_obj_real_attr(body, r.first, r.second), 1);
    for (const auto &i : ints) EXPECT_EQ(MY_set_obj_int_attr(body, i.first, i.second), 1);
    for (const auto &t : texts) EXPECT_EQ(set_obj_string_att(body, t.first, kxtest::gbk(t.second).c_str()), 1);
    return body;
  }

  // Gathers the notes into a list of its own before returning. The tests delete notes while
  // looping over that list, so the deletion does not disturb the cycle through the part.
  std::vector<Note> notes() {
    std::vector<Note> out;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
      int n = 0;
      char **lines = nullptr;
      // The cycle returns every drafting object; one that cannot give a note text is skipped.
      if (UF_DRF_ask_note_text(o, &n, &lines) != 0) continue;
      double origin[3];
      UF_DRF_ask_note_origin(o, origin, nullptr);
      // The text is copied out here because the string array is freed on the next line. A note
      // without lines is recorded with an empty text.
      out.push_back({n > 0 ? kx::cp936_to_utf8(lines[0]) : "", origin[0], origin[1], o});
      UF_free_string_array(n, lines);
    }
    return out;
  }
  // "text@x,y" of every note, in the order made.
  std::string placed() {
    // %g drops trailing zeros, so a note at 215.0, 170.0 reads "@215,170". A note with an empty
    // text shows as its position alone, such as "@276,45".
    std::string out;
    for (const Note &n : notes()) {
      char at[64];
      std::snprintf(at, sizeof at, "@%g,%g", n.x, n.y);
      out += (out.empty() ? "" : " | ") + n.text + at;
    }
    return out;
  }
  // Returns the first note with exactly this text, or nullptr. The pointer leads into a static
  // list that the next call to find() replaces, so it must be used before then; notes() and
  // placed() leave it valid.
  const Note *find(const std::string &text) {
    static std::vector<Note> kept;
    kept = notes();
    for (const Note &n : kept)
      if (n.text == text) return &n;
    return nullptr;
  }
  std::string messages() { return kx::session().transcript.text_of("message"); }
  int count_lines() {
    int n = 0;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o))
      ++n;
    return n;
  }
};

// The notes form a grid: rough values at x 215 and finish values at x 255, gaps on y 170 and
// counts on y 164. The expected string also fixes the order in which they are made.
TEST_F(SheetNotes, GapAndCountNotesCarryTheirSheetAttributes) {
  tag_t e = electrode({{"ELEC_ROUGH_SPACE", -0.25}, {"ELEC_FINISH_SPACE", -0.1}},
                      {{"elec_rough_number", 2}, {"elec_finish_number", 1}});
  ASSERT_EQ(sheet_note_edm_space_and_number(e), 1) << messages();
  EXPECT_EQ(placed(), "-0.25@215,170 | -0.1@255,170 | 2@215,164 | 1@255,164");
  // Gaps are stored as real attributes and counts as integers, so the flag picks the matching
  // reader. One double is enough for both because small whole numbers are exact in it.
  struct Attr { const char *text; const char *title; bool real; double value; };
  const Attr attrs[] = {{"-0.25", "SHEET_NOTE_R_SPARK_GAP", true, -0.25},
                        {"-0.1", "SHEET_NOTE_F_SPARK_GAP", true, -0.1},
                        {"2", "SHEET_NOTE_R_COUNT", false, 2},
                        {"1", "SHEET_NOTE_F_COUNT", false, 1}};
  for (const Attr &a : attrs) {
    const Note *n = find(a.text);
    ASSERT_NE(n, nullptr) << a.text;
    double real = 0;
    int whole = 0;
    if (a.real) {
      ASSERT_EQ(read_obj_real_att(n->tag, a.title, &real), 1) << a.title;
      EXPECT_DOUBLE_EQ(real, a.value);
    } else {
      ASSERT_EQ(read_obj_int_att(n->tag, a.title, &whole), 1) << a.title;
      EXPECT_EQ(whole, a.value);
    }
  }
  EXPECT_EQ(g_codebar_calls, std::vector<tag_t>{e});
}

// With a rough count of 0 and the switch at 0, the rough gap goes together with the rough count,
// and only the finish pair at x 255 remains. With the switch at 1 both rough notes stay, the count
// reading 0.
TEST_F(SheetNotes, ZeroCountsAreLeftOutUnlessAskedFor) {
  struct Case { const char *require; const char *expected; };
  const Case cases[] = {{"0", "-0.1@255,170 | 1@255,164"},
                        {"1", "-0.25@215,170 | -0.1@255,170 | 0@215,164 | 1@255,164"}};
  for (const Case &c : cases) {
    // The reset makes the next builder call read the file written below. The old notes must go
    // too, since placed() lists every note in the part and not just those of this case.
    sheet_notes_reset();
    for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
    configure({{"require_note_not_rf_count:", c.require}});
    tag_t e = electrode({{"ELEC_ROUGH_SPACE", -0.25}, {"ELEC_FINISH_SPACE", -0.1}},
                        {{"elec_rough_number", 0}, {"elec_finish_number", 1}});
    ASSERT_EQ(sheet_note_edm_space_and_number(e), 1);
    EXPECT_EQ(placed(), c.expected) << "require_note_not_rf_count " << c.require;
  }
}

TEST_F(SheetNotes, ElectrodeWithoutSparkDataGetsTheDefaults) {
  tag_t e = electrode({}, {});
  ASSERT_EQ(sheet_note_edm_space_and_number(e), 1);
  EXPECT_EQ(placed(), "-0.3@215,170 | -0.08@255,170 | 1@215,164 | 2@255,164");
  int count = 0;
  // The default count is the text "2" in the context, yet the note must carry it as an integer
  // attribute like a count read from an electrode.
  ASSERT_EQ(read_obj_int_att(find("2")->tag, "SHEET_NOTE_F_COUNT", &count), 1);
  EXPECT_EQ(count, 2);
}

TEST_F(SheetNotes, SecondElectrodeValuesStackAndReplaceTheDefaults) {
  // Only a second finish count: its one note, no defaults.
  tag_t only = electrode({}, {{"t_elec_finish_number", 3}});
  // The finish count is the last of the three possible lines, but standing alone it takes the top
  // place, y 136. The lines close up and leave no gap for missing values.
  ASSERT_EQ(sheet_note_edm_space_and_number(only), 1);
  EXPECT_EQ(placed(), " 二精数量:  3    @205,136");
  for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
  // Three values stack at y, y - 5 and y - 10.
  tag_t three = electrode({{"T_ELEC_ROUGH_SPACE", -0.35}, {"ELEC_ROUGH_SPACE", -0.2}},
                          {{"t_elec_rough_number", 1}, {"t_elec_finish_number", 2}, {"elec_rough_number", 1}});
  ASSERT_EQ(sheet_note_edm_space_and_number(three), 1);
  // This electrode has a rough gap and a rough count of its own but no finish values, and no
  // finish default is filled in. The spaces around the second-electrode counts belong to the note
  // text and are compared too.
  EXPECT_EQ(
      placed(),
      "-0.2@215,170 | 1@215,164 | 二粗火花位:-0.35@205,136 |  二粗数量:  1    @205,131 |  二精数量:  2    @205,126");
}

// The presence of an attribute and its value count differently from note to note: an empty
// ELEC_ADD_INLAY_CHAR still brings its fixed text, and a value of 2 brings the JK note but not the
// avoid note.
TEST_F(SheetNotes, AttributeNotesFollowTheirSwitchesAndValues) {
  configure({{"require_edm_add_inlay_note:", "1"}, {"require_jk_text_note:", "1"}, {"require_avoid_text_note:", "1"}});
  tag_t e = electrode({}, {{"elec_rough_number", 1}, {"REQUIRE_JK", 2}, {"REQUIRE_AVOID", 2}, {"require_wcut", 1}},
                      {{"ELEC_ADD_INLAY_CHAR", ""}, {"ELEC_NOTE", ""}});
  ASSERT_EQ(sheet_note_edm_space_and_number(e), 1);
  std::string shown = placed();
  EXPECT_NE(shown.find("装镶件放电@205,112"), std::string::npos) << shown;
  EXPECT_NE(shown.find("需要JK@270,112"), std::string::npos) << shown;
  EXPECT_NE(shown.find("需要线切割@270,118"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("需要避空"), std::string::npos) << shown;        // REQUIRE_AVOID 2 is no avoid
  // The separator directly before the @ shows that the text is empty. The match needs another note
  // ahead of it in the list, which the notes made earlier provide.
  EXPECT_NE(shown.find(" | @205,118"), std::string::npos) << shown;     // an empty remark still stands
  // Absent attributes make no notes.
  for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
  tag_t plain = electrode({}, {{"elec_rough_number", 1}});
  ASSERT_EQ(sheet_note_edm_space_and_number(plain), 1);
  EXPECT_EQ(placed().find("装镶件"), std::string::npos);
  EXPECT_EQ(placed().find("@205,118"), std::string::npos);
}

// The whole file is replaced by a single key, so the load fails. The builder must stop before it
// draws a note or asks for bar codes, and must leave a message.
TEST_F(SheetNotes, MissingSettingMakesNoNotesAndIsReadAgainLater) {
  kxtest::write_file(conf.path + "/config_edm_sheet.def", "list_note_space: 5\n");
  tag_t e = electrode({}, {{"elec_rough_number", 1}});
  EXPECT_EQ(sheet_note_edm_space_and_number(e), 0);
  EXPECT_TRUE(notes().empty());
  EXPECT_FALSE(messages().empty());
  EXPECT_TRUE(g_codebar_calls.empty());
  // There is deliberately no sheet_notes_reset() here: the next call succeeds only if the failed
  // load was not remembered.
  configure({});
  EXPECT_EQ(sheet_note_edm_space_and_number(e), 1);
  EXPECT_FALSE(notes().empty());
}

// The builders share the session's drafting preferences with whatever is drawn next, so a size or
// alignment left behind would change later notes. The comparison is byte for byte, without
// tolerance, because the values are to be put back and not recomputed.
TEST_F(SheetNotes, DraftingPreferencesAreGivenBack) {
  int before_i[UF_DRF_NUM_INT_PREFS], after_i[UF_DRF_NUM_INT_PREFS];
  double before_r[UF_DRF_NUM_REAL_PREFS], after_r[UF_DRF_NUM_REAL_PREFS];
  ASSERT_EQ(UF_DRF_ask_preferences(before_i, before_r, nullptr, nullptr), 0);
  tag_t e = electrode({{"ELEC_FZ_SPHERE_DIA", 10}}, {{"elec_rough_number", 1}, {"require_wcut", 1}});
  sheet_note_edm_space_and_number(e);
  sheet_create_elec_fz_sphere_dia_note(e);
  ASSERT_EQ(UF_DRF_ask_preferences(after_i, after_r, nullptr, nullptr), 0);
  EXPECT_EQ(0, std::memcmp(before_i, after_i, sizeof before_i));
  EXPECT_EQ(0, std::memcmp(before_r, after_r, sizeof before_r));
}

// The burn axis gives the last number, and the larger of the other two sides comes first.
// Direction 2 burns along Y, so 50 is the height and X 30 and Z 20 give "30x20x50". With 0.5 extra
// and rounding on, 50 and 30 rise to the next multiple of five, 55 and 35; without the extra they
// already are multiples and stay. The height is not changed.
TEST_F(SheetNotes, SizeNoteAlongTheDirectionWithExtrasAndRoundUps) {
  struct Case { int dir; const char *extra; const char *round; const char *expected; };
  // The box is 30 x 50 x 20 (X, Y, Z).
  const Case cases[] = {
      {1, "0", "0", "50x30x20"},  {-1, "0.5", "1", "55x35x20"}, {2, "0", "0", "30x20x50"},
      {-3, "0", "0", "50x20x30"}, {1, "0", "1", "50x30x20"},
  };
  for (const Case &c : cases) {
    sheet_notes_reset();
    for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
    configure({{"elec_len_width_extra_add:", c.extra}, {"require_elec_len_width_int:", c.round}});
    elec_edm_record r;
    // Zeroing the record also puts the box minimum at the origin, which makes the box maximum set
    // below equal to the box's size.
    std::memset(&r, 0, sizeof r);
    r.elec_tag = electrode({}, {});
    r.elec_dir = c.dir;
    const double box_max[3] = {30, 50, 20};
    std::memcpy(r.elec_box_max, box_max, sizeof box_max);
    sheet_create_len_width_high_dat(&r);
    EXPECT_EQ(placed(), std::string(c.expected) + "@205,130") << c.dir << " extra " << c.extra;
  }
  // Emptying the transcript first ensures that the message found below comes from the refused
  // direction 4, as the valid codes are 1 to 3 and their negatives.
  kx::session().transcript.clear();
  elec_edm_record bad;
  std::memset(&bad, 0, sizeof bad);
  bad.elec_dir = 4;
  sheet_create_len_width_high_dat(&bad);
  EXPECT_NE(messages().find("不能写电极尺寸"), std::string::npos) << messages();
}

// The entered blank size read with each look-up and value read failing in
// turn: the sheet carries the size the workflow was given, or no size note
// and the failed call in the listing; never 0x0x0 or the box's size.
TEST_F(SheetNotes, EnteredSizeReadFailingInTurnWritesNoOtherSize) {
  for (const char *call : {"UF_ATTR_find_attribute", "UF_ATTR_read_value"}) {
    elec_edm_record r;
    std::memset(&r, 0, sizeof r);
    // The entered size 40 x 25 x 15 shares no number with the 30 x 50 x 20 box in the same place,
    // so falling back to the box after a failed read would be seen at once.
    r.elec_tag = electrode({{"INPUT_KL_SIZE_LEN", 40}, {"INPUT_KL_SIZE_WIDTH", 25}, {"INPUT_KL_SIZE_HEIGHT", 15}},
                           {{"USE_INPUT_KL_SIZE", 1}, {"INPUT_KL_SIZE_LWH_EXTRA_ADD", 1}});
    r.elec_dir = 1;
    const double box_max[3] = {30, 50, 20};
    std::memcpy(r.elec_box_max, box_max, sizeof box_max);
    auto clear_notes = [&] {
      for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
    };
    sheet_create_len_width_high_dat(&r);  // the settings are read once
    clear_notes();
    // Asking for failure number 0 lets every call through, so this run only counts how many calls
    // the builder makes. That count is the upper end of the loop below.
    ASSERT_EQ(kx_fail_call(call, 0, 0), 0);
    sheet_create_len_width_high_dat(&r);
    const int calls = kx_fault_calls_seen(call);
    kx_clear_faults();
    ASSERT_EQ(placed(), "40x25x15@205,130");
    // With a count of zero the loop would check nothing and the test would pass without a single
    // failure tried.
    ASSERT_GE(calls, 1) << call;
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
      clear_notes();
      kx::session().transcript.clear();
      ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
      sheet_create_len_width_high_dat(&r);
      kx_clear_faults();
      const std::string sheet = placed();
      // Either outcome is accepted, since a failed read may or may not matter to the result: an
      // empty sheet must come with the call's name in the listing, and a note must show the full
      // entered size.
      if (sheet.empty())
        EXPECT_NE(kx::session().transcript.text_of("listing").find(call), std::string::npos);
      else
        EXPECT_EQ(sheet, "40x25x15@205,130");
    }
    clear_notes();
  }
}

TEST_F(SheetNotes, SphereAndNameNotes) {
  // No reset is needed after this change, because SetUp has just reset the notes and no builder
  // has read the settings since.
  configure({{"require_elec_fz_sphere_dia_note:", "1"}}, "config_edm_sheet_auto.def");
  struct Case { double dia; const char *text; };
  // The diameter is written with one decimal even when whole, so 10 becomes "10.0".
  const Case cases[] = {{10, "用10.0分中球"}, {9.5, "用9.5分中球"}};
  for (const Case &c : cases) {
    tag_t e = electrode({{"ELEC_FZ_SPHERE_DIA", c.dia}}, {});
    sheet_create_elec_fz_sphere_dia_note(e);
    EXPECT_NE(find(c.text), nullptr) << placed();
  }
  tag_t unnamed = electrode({}, {});
  sheet_note_elec_name_and_shar(unnamed, 1, 0);
  const Note *n = find("无名称");
  ASSERT_NE(n, nullptr) << placed();
  char value[FRAME_ATTR_TEXT_BUFSIZE] = "";
  ASSERT_EQ(read_obj_string_att(n->tag, "SHEET_NOTE_ELEC_NAME", value), 1);
  EXPECT_EQ(kx::cp936_to_utf8(value), "无名称");
  tag_t named = electrode({}, {});
  ASSERT_EQ(UF_OBJ_set_name(named, "E12"), 0);
  // The two numbers appear in the note in reverse order: the last argument, 2, is the number
  // sharing, and the one before it, 3, is the sheet's number.
  sheet_note_elec_name_and_shar(named, 3, 2);
  EXPECT_NE(find("E12"), nullptr);
  EXPECT_NE(find("共用 2 个, 第 3 张"), nullptr) << placed();
}

}  // namespace

namespace {

// Kinds with the same material are joined under one heading, and a single material for all kinds
// is written without any heading. In the second case rough and finish both take the general name
// and middle has its own, giving "粗精：紫铜;中：石墨". A kind's own name is used where one is given.
TEST_F(SheetNotes, MaterialNoteGroupsTheKindsByMaterialAndCarriesItsAttribute) {
  struct Case {
    const char *name;
    std::vector<std::pair<const char *, int>> counts;
    std::vector<std::pair<const char *, const char *>> materials;
    const char *text;
  };
  // case          counts (rough, middle, finish)                          materials text
  const Case cases[] = {
      {"one material", {{"elec_rough_number", 2}, {"elec_finish_number", 1}}, {{"ELEC_MAT_NAME", "CU"}}, "CU"},
      {"two materials", {{"elec_rough_number", 1}, {"ELEC_MIDDLE_NUMBER", 1}, {"elec_finish_number", 2}},
       {{"ELEC_MAT_NAME", "紫铜"}, {"ELEC_M_MAT_NAME", "石墨"}}, "粗精：紫铜;中：石墨"},
      {"finish only its own", {{"elec_rough_number", 1}, {"elec_finish_number", 1}},
       {{"ELEC_R_MAT_NAME", "CU"}, {"ELEC_F_MAT_NAME", "GR"}}, "粗：CU;精：GR"},
      {"no material: the default", {{"elec_rough_number", 1}}, {}, "红铜"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
    tag_t e = electrode({}, c.counts, c.materials);
    ASSERT_EQ(sheet_create_elec_info_not(e), 1) << messages();
    const Note *n = find(c.text);
    ASSERT_NE(n, nullptr) << placed();
    EXPECT_EQ(n->x, 276);   // right of its caption in the title block's last cell
    EXPECT_EQ(n->y, 45);
    char value[FRAME_ATTR_TEXT_BUFSIZE] = "";
    ASSERT_EQ(read_obj_string_att(n->tag, "SHEET_NOTE_MAT", value), 1);
    EXPECT_EQ(kx::cp936_to_utf8(value), c.text);
  }
  // A default code none of 1 to 6: an empty material note; the layer note;
  // a wire-cut electrode gets its tick mark.
  configure({{"elec_default_material:", "7"}, {"require_elec_layer_note:", "1"}});
  // The cases above have already loaded the settings, so the changed ones take effect only after
  // this reset.
  sheet_notes_reset();
  for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
  tag_t e = electrode({}, {{"require_wcut", 1}});
  UF_OBJ_set_layer(e, 12);
  // Counted after the electrode is made and just before the builder runs, so any increase comes
  // from the tick mark.
  const int lines_before = count_lines();
  ASSERT_EQ(sheet_create_elec_info_not(e), 1) << messages();
  EXPECT_EQ(placed(), "@276,45 | 12@272,25");
  EXPECT_GT(count_lines(), lines_before);
  // A missing setting: no note, 0.
  kxtest::write_file(conf.path + "/config_edm_sheet.def", "EOF\n");
  sheet_notes_reset();
  for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
  EXPECT_EQ(sheet_create_elec_info_not(e), 0);
  EXPECT_TRUE(notes().empty());
}

// Both switches must be on for the note to appear. A switched-off note is still a success and
// returns 1; 0 is kept for settings that cannot be used.
TEST_F(SheetNotes, RotatedElectrodeNoteStandsInTheTopCViewsPlace) {
  struct Case { const char *view; const char *note; int notes; };
  const Case cases[] = {{"1", "1", 1}, {"0", "1", 0}, {"1", "0", 0}};
  for (const Case &c : cases) {
    sheet_notes_reset();
    for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
    configure({{"require_elec_top_c_view:", c.view}, {"require_rotate_elec_not_draw_text_note:", c.note}});
    EXPECT_EQ(sheet_create_elec_rote_not(), 1);
    EXPECT_EQ(static_cast<int>(notes().size()), c.notes) << c.view << c.note;
    if (c.notes) {
      EXPECT_EQ(placed(), "本图电极的倒角方向不同, 请按各电极的倒角位置放电!@240,189");
    }
  }
  // A missing place turns the note off for the load.
  sheet_notes_reset();
  std::string shipped = kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet.def");
  size_t at = shipped.find("elec_top_c_view_point_y:");
  // Everything from the Y position's key onwards is cut away, so the X position may still be read
  // but the place is incomplete.
  kxtest::write_file(conf.path + "/config_edm_sheet.def", shipped.substr(0, at));
  EXPECT_EQ(sheet_create_elec_rote_not(), 0);
  // Unlike the gap and count notes, a failed load is remembered here: even with the full file
  // back, the call returns 0 until sheet_notes_reset(). As a switched-off note would return 1, the
  // 0 cannot be explained by the shipped switches.
  configure({});
  EXPECT_EQ(sheet_create_elec_rote_not(), 0);
}

}  // namespace

namespace {

// Each note needs its switch on and a text that is not empty. R_ELEC_SMOOTH has a value but its
// switch is not turned on here, and TECHNOLOGY_TYPE is switched on but empty, so neither appears.
// The area 123.456 is rounded to two decimals.
TEST_F(SheetNotes, AutomationNotesFollowTheirSwitches) {
  configure({{"require_edm_area_note:", "1"}, {"require_elec_shape_note:", "1"}, {"require_technology_type_note:", "1"},
             {"require_share_mr_note:", "1"}, {"share_m_no_mr_note_size:", "2.5"}},
            "config_edm_sheet_auto.def");
  tag_t e = electrode({{"ELEC_EDM_AREA", 123.456}}, {}, {{"ELEC_SHAPE", "方形"}, {"TECHNOLOGY_TYPE", ""},
                                                         {"ELEC_SHARE_MR", "CAV-2"}, {"R_ELEC_SMOOTH", "VDI 18"}});
  sheet_create_automation_notes(e);
  // The switched-off smoothness, an empty technology: no notes.
  EXPECT_EQ(placed(), "方形@230,70 | 123.46@205,64 | CAV-2@270,64");
  const Note *shared = find("CAV-2");
  ASSERT_NE(shared, nullptr);
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  // The size is read from the note itself and not from the session, as this note has a text size
  // setting of its own.
  ASSERT_EQ(UF_DRF_ask_object_preferences(shared->tag, mpi, mpr, nullptr, nullptr), 0);
  EXPECT_DOUBLE_EQ(mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE], 2.5);
}

TEST_F(SheetNotes, InsertBaseMarkStandsOnTheBasePointsSide) {
  tag_t top = NULL_TAG, view = NULL_TAG, drawing = NULL_TAG;
  ASSERT_EQ(UF_DRAW_ask_current_drawing(&drawing), 0);
  ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
  UF_DRAW_view_info_t info{};
  // At scale 1 with the view placed at (100, 100), a model point is drawn at its own X and Y plus
  // 100, which makes the expected places easy to work out.
  info.view_scale = 1;
  double ref[2] = {100, 100};
  ASSERT_EQ(UF_DRAW_import_view(drawing, top, ref, &info, &view), 0);
  // The view shows the box (-40, -20)..(40, 20): drawn (60, 80)..(140, 120).
  const double lo[3] = {-40, -20, 0}, hi[3] = {40, 20, 10};
  // The mark stands beyond the view's edge by the distance plus half the text size, 3 + 5 / 2 =
  // 5.5, so on the right at 140 + 5.5 = 145.5. The side follows the base point's position about
  // the view's middle. The last two cases fix the tie: with Y on the middle line the mark goes to
  // the lower right, even for X = -10, which lies to the left.
  struct Case { double x, y; double mx, my; };
  // size 5, distance 3: right 145.5, left 54.5, up 125.5, down 74.5
  const Case cases[] = {{10, 10, 145.5, 125.5}, {10, -10, 145.5, 74.5}, {-10, 10, 54.5, 125.5},
                        {-10, -10, 54.5, 74.5}, {0, 0, 145.5, 74.5},     {-10, 0, 145.5, 74.5}};
  sheet_context *run = sheet_ctx();
  sheet_create_mr_base_word_note(view, lo, hi);
  EXPECT_TRUE(notes().empty());   // no base point: no mark
  // The coordinates count only while this flag is set; the call above ran without it and had to
  // draw nothing.
  run->have_base_point = 1;
  for (const Case &c : cases) {
    for (const Note &n : notes()) UF_OBJ_delete_object(n.tag);
    run->base_point[0] = c.x, run->base_point[1] = c.y, run->base_point[2] = 0;
    sheet_create_mr_base_word_note(view, lo, hi);
    char at[64];
    std::snprintf(at, sizeof at, "基@%g,%g", c.mx, c.my);
    EXPECT_EQ(placed(), at) << c.x << "," << c.y;
  }
}

}  // namespace
