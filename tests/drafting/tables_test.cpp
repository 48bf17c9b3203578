// Tabular notes: a table made on the shown drawing, cut down to one framed
// cell the way the sheet commands make their empty cells, cell texts in both
// scripts, what is refused, and that the part file, undo, a deleted drawing
// and the dump treat the table as a whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/describe.hpp"
#include "drafting/tables.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_tabnot.h"
#include "uf_undo.h"

namespace {

// Builds tabular notes on a shown A3 drawing and checks their cells, sizes, refusals and lifetime.
// A table is a note object with row and column objects under it; a cell has no tag of its own and
// is addressed by a row tag and a column tag. The helpers therefore look sections up by zero-based
// position each time, since positions shift when a section is removed. dump() gives the whole work
// part as text, which lets tests compare the state before and after a call. SetUp is also called
// in the middle of tests to start again on a fresh part.
struct Tables : ::testing::Test {
  tag_t part = NULL_TAG, drawing = NULL_TAG;
  void SetUp() override {
    part = kxtest::fresh_session("tables.prt");
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_METRIC_SIZE;
    info.size.metric_size_code = UF_DRAW_A3;
    info.drawing_scale = 1.0;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    ASSERT_EQ(UF_DRAW_create_drawing("E001", &info, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  }

  static tag_t make(int rows, int columns, double x, double y) {
    // Starting from the default section preferences leaves height, width and the rest as they are;
    // only the counts are replaced.
    UF_TABNOT_section_prefs_t s{};
    EXPECT_EQ(UF_TABNOT_ask_default_section_prefs(&s), 0);
    s.num_rows = rows;
    s.num_columns = columns;
    double origin[3] = {x, y, 0};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_TABNOT_create(&s, origin, &t), 0);
    return t;
  }
  static tag_t row(tag_t t, int n) {
    tag_t r = NULL_TAG;
    EXPECT_EQ(UF_TABNOT_ask_nth_row(t, n, &r), 0);
    return r;
  }
  static tag_t column(tag_t t, int n) {
    tag_t c = NULL_TAG;
    EXPECT_EQ(UF_TABNOT_ask_nth_column(t, n, &c), 0);
    return c;
  }
  static std::string text(tag_t r, tag_t c) {
    char* s = nullptr;
    EXPECT_EQ(UF_TABNOT_ask_cell_text(r, c, &s), 0);
    // A null result becomes "<null>", so a text that was not delivered cannot pass for an empty
    // cell. The copy is made before the buffer is freed.
    std::string out = s ? s : "<null>";
    UF_free(s);
    return out;
  }
  static std::string dump() { return kx::dump_part(kx::session().require_work_part()); }
};

// What the sheet commands do for an empty framed cell: set the default cell
// preferences by place in the record, make a table with the default section
// preferences, remove rows and columns from the last down to the second,
// size the one cell left.
tag_t single_cell(double h, double y, double x0, double x1) {
  UF_TABNOT_section_prefs_t section{};
  UF_TABNOT_cell_prefs_t cell{};
  if (UF_TABNOT_ask_default_section_prefs(&section) || UF_TABNOT_ask_default_cell_prefs(&cell)) return NULL_TAG;
  // The fields are written by byte offset, so this function depends on the record's exact layout:
  // a field that is moved or resized would send these values elsewhere. The test below reads them
  // back by field name, 0.8 as the aspect ratio and 0.2 as the character spacing.
  char* bytes = reinterpret_cast<char*>(&cell);
  *reinterpret_cast<int*>(bytes + 0) = 1;
  *reinterpret_cast<double*>(bytes + 32) = 0.8;
  *reinterpret_cast<double*>(bytes + 88) = 0.2;
  *reinterpret_cast<int*>(bytes + 48) = 1;
  *reinterpret_cast<int*>(bytes + 132) = 1;
  *reinterpret_cast<int*>(bytes + 136) = 1;
  // This has to come before the create call, because the new cells take the defaults in force at
  // that moment.
  if (UF_TABNOT_set_default_cell_prefs(&cell)) return NULL_TAG;
  double origin[3] = {x0, y, 0};
  tag_t t = NULL_TAG;
  if (UF_TABNOT_create(&section, origin, &t)) return NULL_TAG;
  int rows = 0, columns = 0;
  UF_TABNOT_ask_nm_rows(t, &rows);
  // Counting down keeps the indices right, since a removal shifts the sections behind it forward.
  // With three rows, row 2 goes and then row 1. Row 0 is left alone, as the last row of a table
  // cannot be removed.
  for (int i = rows - 1; i >= 1; --i) {
    tag_t r = NULL_TAG;
    if (UF_TABNOT_ask_nth_row(t, i, &r) || UF_TABNOT_remove_row(r)) return NULL_TAG;
  }
  UF_TABNOT_ask_nm_columns(t, &columns);
  for (int i = columns - 1; i >= 1; --i) {
    tag_t c = NULL_TAG;
    if (UF_TABNOT_ask_nth_column(t, i, &c) || UF_TABNOT_remove_column(c)) return NULL_TAG;
  }
  tag_t r = NULL_TAG, c = NULL_TAG;
  if (UF_TABNOT_ask_nth_row(t, 0, &r) || UF_TABNOT_set_row_height(r, h)) return NULL_TAG;
  // The width is the distance between the two edges: from 30 to 75.5 it is 45.5.
  if (UF_TABNOT_ask_nth_column(t, 0, &c) || UF_TABNOT_set_column_width(c, x1 - x0)) return NULL_TAG;
  return t;
}

TEST_F(Tables, AnEmptyFramedCellIsOneCellOfTheGivenSizeAtItsCorner) {
  tag_t t = single_cell(6, 200, 30, 75.5);
  ASSERT_NE(t, NULL_TAG);
  int rows = 0, columns = 0;
  ASSERT_EQ(UF_TABNOT_ask_nm_rows(t, &rows), 0);
  ASSERT_EQ(UF_TABNOT_ask_nm_columns(t, &columns), 0);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 1);
  const auto& payload = *kx::session().get(t).as<kx::TableNotePayload>();
  // The box reads left, bottom, right, top. The origin (30, 200) is the upper left corner and the
  // table grows downwards, so a height of 6 puts the bottom at 194.
  auto box = kx::table_cell_box(payload, 0, 0);
  EXPECT_DOUBLE_EQ(box[0], 30);
  EXPECT_DOUBLE_EQ(box[1], 194);
  EXPECT_DOUBLE_EQ(box[2], 75.5);
  EXPECT_DOUBLE_EQ(box[3], 200);
  EXPECT_EQ(text(row(t, 0), column(t, 0)), "");
  // The removed sections are gone as objects; only one row and one column stand under the note.
  int sections = 0;
  for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    // Rows and columns share the note's type and differ in subtype, so whatever is not the note
    // itself is a section.
    if (type == UF_tabular_note_type && subtype != UF_tabular_note_subtype) ++sections;
  }
  EXPECT_EQ(sections, 2);
  // The cell took the defaults set by place, and they stay the part's defaults.
  UF_TABNOT_cell_prefs_t p{}, d{};
  ASSERT_EQ(UF_TABNOT_ask_cell_prefs(row(t, 0), column(t, 0), &p), 0);
  EXPECT_EQ(p.horiz_just, UF_TABNOT_just_left);
  EXPECT_DOUBLE_EQ(p.text_aspect_ratio, 0.8);
  EXPECT_DOUBLE_EQ(p.char_space_factor, 0.2);
  EXPECT_EQ(p.fit_text, 1);
  EXPECT_EQ(p.border_font, 1);
  EXPECT_EQ(p.border_width, 1);
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&d), 0);
  // Comparing the whole record also covers the fields not named above.
  EXPECT_EQ(std::memcmp(&d, &p, sizeof p), 0);
}

// Rows and columns removed from the middle take their cells with them; the
// rest keep their texts and move up and left.
TEST_F(Tables, RemovingASectionKeepsTheOtherCellsWithTheirTexts) {
  tag_t t = make(3, 3, 10, 100);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Each text holds its cell's original place counted from 1, so row 0, column 1 gets "12".
      // After the removals the texts tell where each cell came from.
      std::string s = std::to_string(r + 1) + std::to_string(c + 1);
      ASSERT_EQ(UF_TABNOT_set_cell_text(row(t, r), column(t, c), s.c_str()), 0);
    }
  ASSERT_EQ(UF_TABNOT_set_row_height(row(t, 2), 12), 0);
  // Taking out the second row and the first column leaves "12" and "13" above "32" and "33".
  ASSERT_EQ(UF_TABNOT_remove_row(row(t, 1)), 0);
  ASSERT_EQ(UF_TABNOT_remove_column(column(t, 0)), 0);
  EXPECT_EQ(text(row(t, 0), column(t, 0)), "12");
  EXPECT_EQ(text(row(t, 0), column(t, 1)), "13");
  EXPECT_EQ(text(row(t, 1), column(t, 0)), "32");
  EXPECT_EQ(text(row(t, 1), column(t, 1)), "33");
  double h = 0;
  ASSERT_EQ(UF_TABNOT_ask_row_height(row(t, 1), &h), 0);
  EXPECT_EQ(h, 12) << "the third row moved up with its height";
  const auto& payload = *kx::session().get(t).as<kx::TableNotePayload>();
  auto box = kx::table_cell_box(payload, 1, 1);
  // One default column of 30 lies to the left of this cell, so it starts at 10 + 30 = 40. Its
  // bottom is below the first row of 8 and the moved row of 12, at 80.
  EXPECT_DOUBLE_EQ(box[0], 40);
  EXPECT_DOUBLE_EQ(box[1], 100 - 8 - 12);
}

TEST_F(Tables, CellTextsInBothScriptsAreKeptAsGivenAndShownInTheDump) {
  tag_t t = make(2, 2, 20, 280);
  const std::string chinese = kxtest::gbk("电极 E1 放电间隙 0.10");
  ASSERT_EQ(UF_TABNOT_set_cell_text(row(t, 0), column(t, 0), chinese.c_str()), 0);
  // The line break is part of the cell's text and must come back in place.
  ASSERT_EQ(UF_TABNOT_set_cell_text(row(t, 1), column(t, 1), "EDM X\n-12.500"), 0);
  EXPECT_EQ(text(row(t, 0), column(t, 0)), chinese);
  EXPECT_EQ(text(row(t, 1), column(t, 1)), "EDM X\n-12.500");
  ASSERT_EQ(UF_TABNOT_set_cell_text(row(t, 1), column(t, 1), ""), 0);
  EXPECT_EQ(text(row(t, 1), column(t, 1)), "");
  const std::string d = dump();
  // The position is the given origin, and the heights of 8 and widths of 30 come from the default
  // section preferences. The dump counts cells from 1, so cell 1,1 is row 0, column 0 here.
  EXPECT_NE(d.find("tabular note 2 x 2 at (20, 280, 0) on E001"), std::string::npos) << d;
  EXPECT_NE(d.find("row heights 8 8"), std::string::npos) << d;
  EXPECT_NE(d.find("column widths 30 30"), std::string::npos) << d;
  EXPECT_NE(d.find("cell 1,1 \"电极 E1 放电间隙 0.10\" size 3.5 just 2"), std::string::npos) << d;
  EXPECT_EQ(d.find("cell 2,2"), std::string::npos) << "an emptied cell is not listed\n" << d;
}

TEST_F(Tables, RefusedCallsChangeNothing) {
  tag_t t = make(2, 2, 0, 100);
  // A second table supplies a column that is valid in itself but does not belong to the first
  // table's row.
  tag_t other = make(2, 2, 100, 100);
  tag_t r0 = row(t, 0), c0 = column(t, 0);
  UF_TABNOT_section_prefs_t s{};
  ASSERT_EQ(UF_TABNOT_ask_default_section_prefs(&s), 0);
  double origin[3] = {0, 0, 0};
  tag_t made = 77;

  // The calls run while this array is being filled, in the order listed; the loop below only
  // compares the codes they returned.
  struct Case {
    const char* name;
    int got;
    int code;
  } cases[] = {
      {"cell of a row and another note's column", UF_TABNOT_set_cell_text(r0, column(other, 0), "x"),
       UF_err_wrong_object_type},
      {"a column given as a row", UF_TABNOT_set_row_height(c0, 5), UF_err_wrong_object_type},
      {"the note given as a row", UF_TABNOT_remove_row(t), UF_err_wrong_object_type},
      {"zero row height", UF_TABNOT_set_row_height(r0, 0), UF_err_bad_parameter_number_2},
      {"not-a-number column width", UF_TABNOT_set_column_width(c0, std::nan("")), UF_err_bad_parameter_number_2},
      {"row past the end", UF_TABNOT_ask_nth_row(t, 2, &made), UF_err_bad_parameter_number_2},
      {"negative column", UF_TABNOT_ask_nth_column(t, -1, &made), UF_err_bad_parameter_number_2},
      {"null text", UF_TABNOT_set_cell_text(r0, c0, nullptr), UF_err_bad_parameter_number_3},
      {"null tag", UF_TABNOT_ask_nm_rows(NULL_TAG, &s.num_rows), UF_err_invalid_tag},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.code) << c.name;
  // made started at 77, and the two lookups with an index out of range were given its address.
  EXPECT_EQ(made, NULL_TAG) << "a failed ask clears its result";

  struct PrefsCase {
    const char* name;
    void (*spoil)(UF_TABNOT_cell_prefs_t&);
  } prefs_cases[] = {
      {"justification 4", [](UF_TABNOT_cell_prefs_t& p) { p.horiz_just = 4; }},
      {"text height 0", [](UF_TABNOT_cell_prefs_t& p) { p.text_height = 0; }},
      {"aspect ratio below 0", [](UF_TABNOT_cell_prefs_t& p) { p.text_aspect_ratio = -0.8; }},
      {"negative margin", [](UF_TABNOT_cell_prefs_t& p) { p.left_margin = -1; }},
      {"font not in the table", [](UF_TABNOT_cell_prefs_t& p) { p.text_font = 9; }},
      {"frame switch 2", [](UF_TABNOT_cell_prefs_t& p) { p.border_left = 2; }},
      {"width code 4", [](UF_TABNOT_cell_prefs_t& p) { p.border_width = 4; }},
  };
  UF_TABNOT_cell_prefs_t before{};
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&before), 0);
  for (const PrefsCase& c : prefs_cases) {
    // Each case starts again from the untouched defaults, so one spoiled field is the sole reason
    // for a refusal.
    UF_TABNOT_cell_prefs_t p = before;
    c.spoil(p);
    EXPECT_EQ(UF_TABNOT_set_default_cell_prefs(&p), UF_err_bad_parameter_number_1) << c.name;
    // The same bad record is refused by both calls, but the code follows its position: first
    // parameter there, third here.
    EXPECT_EQ(UF_TABNOT_set_cell_prefs(r0, c0, &p), UF_err_bad_parameter_number_3) << c.name;
  }

  UF_TABNOT_section_prefs_t bad = s;
  bad.num_rows = 0;
  EXPECT_EQ(UF_TABNOT_create(&bad, origin, &made), UF_err_bad_parameter_number_1);
  bad = s;
  bad.column_width = -30;
  EXPECT_EQ(UF_TABNOT_create(&bad, origin, &made), UF_err_bad_parameter_number_1);
  EXPECT_EQ(made, NULL_TAG);

  const std::string after_refusals = dump();
  // The last row and the last column stay.
  tag_t single = make(1, 1, 0, 0);
  // The dump is taken after the 1 x 1 table exists, so it is the state that the two refused
  // removals and the refused deletion must leave unchanged.
  const std::string with_single = dump();
  EXPECT_EQ(UF_TABNOT_remove_row(row(single, 0)), UF_err_last_table_section);
  EXPECT_EQ(UF_TABNOT_remove_column(column(single, 0)), UF_err_last_table_section);
  // Rows go only with their note or through the remove call.
  EXPECT_NE(UF_OBJ_delete_object(row(single, 0)), 0);
  EXPECT_EQ(dump(), with_single);
  UF_TABNOT_cell_prefs_t now{};
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&now), 0);
  EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0);
  EXPECT_NE(after_refusals.find("tabular note 2 x 2 at (0, 100, 0)"), std::string::npos);

  // In the modelling display there is no sheet to stand on.
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  EXPECT_EQ(UF_TABNOT_create(&s, origin, &made), UF_err_no_drawing);
  EXPECT_EQ(made, NULL_TAG);
}

TEST_F(Tables, DeletingTheNoteOrItsDrawingTakesItsRowsAndColumns) {
  tag_t t = make(2, 3, 0, 100);
  // The tags are taken while the table still exists; once it is deleted they could not be looked
  // up through it.
  tag_t r = row(t, 1), c = column(t, 2);
  ASSERT_EQ(UF_OBJ_delete_object(t), 0);
  EXPECT_EQ(UF_OBJ_ask_status(r), UF_OBJ_DELETED);
  EXPECT_EQ(UF_OBJ_ask_status(c), UF_OBJ_DELETED);
  char* s = nullptr;
  // The old tags are reported as deleted, not as being of the wrong type.
  EXPECT_EQ(UF_TABNOT_ask_cell_text(r, c, &s), UF_err_object_deleted);

  tag_t t2 = make(2, 2, 0, 100);
  tag_t r2 = row(t2, 0);
  // The deletion passes down two levels: the drawing takes the table, and the table takes its
  // rows.
  ASSERT_EQ(UF_DRAW_delete_drawing(drawing), 0);
  EXPECT_EQ(UF_OBJ_ask_status(t2), UF_OBJ_DELETED);
  EXPECT_EQ(UF_OBJ_ask_status(r2), UF_OBJ_DELETED);
}

TEST_F(Tables, ThePartFileAndUndoKeepTablesAndTheDefaultCellPreferences) {
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);
  tag_t one = single_cell(5, 150, 20, 60);
  ASSERT_NE(one, NULL_TAG);
  tag_t t = make(3, 2, 100, 250);
  ASSERT_EQ(UF_TABNOT_set_cell_text(row(t, 2), column(t, 1), kxtest::gbk("在上面").c_str()), 0);
  ASSERT_EQ(UF_TABNOT_set_column_width(column(t, 0), 17.5), 0);
  // The text and the default preferences are captured before saving, as the session that holds
  // them is replaced before the reopen.
  const std::string built = dump();
  UF_TABNOT_cell_prefs_t defaults{};
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&defaults), 0);

  kxtest::TempDir dir;
  ASSERT_EQ(UF_PART_save_as(dir.file("tables.prt").c_str()), 0);
  // A new session stands between saving and opening, so what is read afterwards can only come from
  // the file.
  kxtest::fresh_session("other.prt");
  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(dir.file("tables.prt").c_str(), &reopened, &status), 0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_PART_set_display_part(reopened), 0);
  std::string again = dump();
  // Tags are given afresh on loading; compare what the tables are.
  auto tables_only = [](const std::string& d) {
    std::string out;
    // Each piece runs from a "tabular" line to the next line that starts with #. For a table at
    // the very end that search gives npos, and substr then simply takes the rest of the text.
    for (size_t at = d.find("    tabular"); at != std::string::npos; at = d.find("    tabular", at + 1))
      out += d.substr(at, d.find("\n#", at) - at);
    return out;
  };
  EXPECT_EQ(tables_only(again), tables_only(built));
  EXPECT_NE(tables_only(built).find("cell 3,2 \"在上面\""), std::string::npos) << built;
  UF_TABNOT_cell_prefs_t loaded{};
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&loaded), 0);
  // The default cell preferences set by single_cell travel with the part file, not just the tables
  // made from them.
  EXPECT_EQ(std::memcmp(&loaded, &defaults, sizeof loaded), 0);
  // The loaded rows still answer for their note.
  tag_t note = UF_OBJ_cycle_objs_in_part(reopened, UF_tabular_note_type, NULL_TAG);
  tag_t first = row(note, 0), back = NULL_TAG;
  // The link is followed both ways: from the note down to its first row, and from that row back to
  // the note.
  ASSERT_EQ(UF_TABNOT_ask_tabular_note_of_section(first, &back), 0);
  EXPECT_EQ(back, note);

  SetUp();   // a fresh part with its drawing shown
  // A new mark is needed, since the one at the top was set before the session was replaced.
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);
  const std::string before = dump();
  UF_TABNOT_cell_prefs_t host_defaults{};
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&host_defaults), 0);
  ASSERT_NE(single_cell(5, 150, 20, 60), NULL_TAG);
  // single_cell both changes the default cell preferences and makes a table, so the undo has two
  // things to take back. The dump and the record comparison check them separately.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_EQ(dump(), before);
  ASSERT_EQ(UF_TABNOT_ask_default_cell_prefs(&loaded), 0);
  EXPECT_EQ(std::memcmp(&loaded, &host_defaults, sizeof loaded), 0);
}

// A template's table comes onto the shown sheet with its rows, columns and
// texts when the template is imported, and answers for its new rows.
TEST_F(Tables, ATemplateTableLandsOnTheShownSheet) {
  kxtest::TempDir dir;
  tag_t t = make(2, 2, 10, 50);
  ASSERT_EQ(UF_TABNOT_set_cell_text(row(t, 1), column(t, 0), kxtest::gbk("模号").c_str()), 0);
  ASSERT_EQ(UF_PART_save_as(dir.file("template.prt").c_str()), 0);

  SetUp();
  // SetUp names its drawing E001, as it did in the template. The new name lets the dump show that
  // the table landed on this part's sheet.
  ASSERT_EQ(UF_DRAW_rename_drawing(drawing, "E002"), 0);
  UF_import_part_modes_t modes{};
  modes.group_mode = 1;
  // Unturned axes, a zero origin and a scale of 1.0 mean that the table should stay at the
  // template's (10, 50).
  double csys[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  ASSERT_EQ(UF_PART_import(dir.file("template.prt").c_str(), &modes, csys, origin, 1.0, &group), 0);
  // The import hands back a group tag, not the table's, so the table is found by type in the
  // receiving part.
  tag_t table = UF_OBJ_cycle_objs_in_part(part, UF_tabular_note_type, NULL_TAG);
  ASSERT_NE(table, NULL_TAG);
  const std::string d = dump();
  EXPECT_NE(d.find("tabular note 2 x 2 at (10, 50, 0) on E002"), std::string::npos) << d;
  EXPECT_EQ(text(row(table, 1), column(table, 0)), kxtest::gbk("模号"));
  tag_t back = NULL_TAG;
  // The column asked about is one of those made by the import, and it must name the new table as
  // its note.
  ASSERT_EQ(UF_TABNOT_ask_tabular_note_of_section(column(table, 1), &back), 0);
  EXPECT_EQ(back, table);
}

}  // namespace
