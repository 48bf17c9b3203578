// Notes: what is made, what is refused, and that the part file and undo keep
// a note's text, origin and direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kx_fault.h"
#include "drafting/drafting.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

// Each test starts on a fresh part, makes notes and reads them back through the drafting calls.
// make_note gives the tag, text_of and UF_DRF_ask_note_origin return what was stored, and
// objects() counts the part's contents to show that a refused call left nothing behind. objects()
// walks whatever part holds, so a test that closes the part and opens another must reassign part
// before walking it.
struct Notes : ::testing::Test {
  tag_t part = NULL_TAG;
  void SetUp() override { part = kxtest::fresh_session("notes.prt"); }

  // Objects of the part, in creation order.
  std::vector<tag_t> objects() const {
    std::vector<tag_t> out;
    // NULL_TAG both starts the walk and ends it, so a part without objects gives an empty vector.
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) out.push_back(t);
    return out;
  }
  static std::vector<std::string> text_of(tag_t note) {
    int n = -1;
    char** lines = nullptr;
    EXPECT_EQ(UF_DRF_ask_note_text(note, &n, &lines), 0);
    // A count of zero or below gives an empty range, so a null array is never read when the call
    // fails or finds no lines.
    std::vector<std::string> out(lines, lines + (n > 0 ? n : 0));
    // The strings were copied into out above; the array belongs to the caller and is released
    // here.
    UF_free_string_array(n, lines);
    return out;
  }
};

tag_t make_note(std::vector<std::string> texts, double x, double y, double z, int h_or_v) {
  std::vector<char*> lines;
  // The call wants writable char pointers. The loop takes references, so they point into the
  // by-value parameter and stay valid until make_note returns.
  for (std::string& t : texts) lines.push_back(&t[0]);
  double origin[3] = {x, y, z};
  tag_t note = 12345;
  EXPECT_EQ(UF_DRF_create_note(static_cast<int>(lines.size()), lines.data(), origin, h_or_v, &note), 0);
  return note;
}

TEST_F(Notes, KeepsItsLinesOriginAndDirection) {
  const std::vector<std::string> texts = {kxtest::gbk("电极 E1"), "", kxtest::gbk("放电间隙 0.10")};
  tag_t note = make_note(texts, 10.5, -20, 0, UF_DRF_NOTE_VERTICAL);
  ASSERT_NE(note, NULL_TAG);

  int type = 0, subtype = 0;
  ASSERT_EQ(UF_OBJ_ask_type_and_subtype(note, &type, &subtype), 0);
  EXPECT_EQ(type, UF_drafting_entity_type);
  EXPECT_EQ(subtype, UF_draft_note_subtype);
  EXPECT_EQ(text_of(note), texts);   // the empty middle line is kept
  double origin[3];
  int direction = -1;
  ASSERT_EQ(UF_DRF_ask_note_origin(note, origin, &direction), 0);
  // Exact comparison is possible because 10.5, -20 and 0 have exact binary forms and are expected
  // back unchanged.
  EXPECT_EQ(origin[0], 10.5);
  EXPECT_EQ(origin[1], -20);
  EXPECT_EQ(origin[2], 0);
  EXPECT_EQ(direction, UF_DRF_NOTE_VERTICAL);
}

TEST_F(Notes, RefusedArgumentsMakeNothingAndLeaveNoTag) {
  std::string a = "A", b = "B";
  char* two[] = {&a[0], &b[0]};
  // With a count of 2 the null entry lies inside the counted range and must be refused; the array
  // named first below has the same shape, but a count of 1 stops before it.
  char* second_null[] = {&a[0], nullptr};
  double origin[3] = {1, 2, 3};
  double not_a_number[3] = {1, std::nan(""), 3};
  struct Case {
    const char* name;
    int count;
    char** lines;
    double* origin;
    int h_or_v;
    int code;
  } cases[] = {
      {"no lines", 0, two, origin, 0, UF_err_bad_parameter_number_1},
      {"negative count", -1, two, origin, 0, UF_err_bad_parameter_number_1},
      {"null array", 2, nullptr, origin, 0, UF_err_bad_parameter_number_2},
      {"a null line within the count", 2, second_null, origin, 0, UF_err_bad_parameter_number_2},
      {"null origin", 2, two, nullptr, 0, UF_err_bad_parameter_number_3},
      {"origin not a number", 2, two, not_a_number, 0, UF_err_bad_parameter_number_3},
      {"direction 2", 2, two, origin, 2, UF_err_bad_parameter_number_4},
      {"direction -1", 2, two, origin, -1, UF_err_bad_parameter_number_4},
  };
  const size_t before = objects().size();
  for (const Case& c : cases) {
    tag_t note = 777;   // a stale tag from an earlier call must not survive
    EXPECT_EQ(UF_DRF_create_note(c.count, c.lines, c.origin, c.h_or_v, &note), c.code) << c.name;
    EXPECT_EQ(note, NULL_TAG) << c.name;
  }
  // The null output pointer stands outside the table because the loop passes &note every time.
  EXPECT_EQ(UF_DRF_create_note(2, two, origin, 0, nullptr), UF_err_bad_parameter_number_5);
  EXPECT_EQ(objects().size(), before);
  // One line of a longer array is taken when the count says one.
  std::string only = "only";
  char* first[] = {&only[0], nullptr};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, first, origin, 0, &note), 0);
  EXPECT_EQ(text_of(note), std::vector<std::string>{"only"});
}

TEST_F(Notes, InjectedFaultClearsTheTagAndMakesNothing) {
  // The fault is armed for the single UF_DRF_create_note call of this test. make_note would not do
  // here, since it expects the call to return 0.
  kx_fail_call("UF_DRF_create_note", 1, UF_err_fault_injected);
  const size_t before = objects().size();
  std::string a = "A";
  char* lines[] = {&a[0]};
  double origin[3] = {0, 0, 0};
  tag_t note = 99;
  EXPECT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), UF_err_fault_injected);
  EXPECT_EQ(note, NULL_TAG);
  EXPECT_EQ(objects().size(), before);
}

TEST_F(Notes, ReadingBackRefusesWhatIsNotANote) {
  kx::Object point;
  point.type = UF_point_type;
  tag_t not_a_note = kx::session().add(kx::session().require_work_part(), point);
  tag_t note = make_note({"x"}, 0, 0, 0, 0);
  // Deleting the note leaves a tag that once was good, which must be told apart from a null tag
  // and from a tag of another type.
  ASSERT_EQ(UF_OBJ_delete_object(note), 0);
  struct Case {
    const char* name;
    tag_t tag;
    int code;
  } cases[] = {
      {"null tag", NULL_TAG, UF_err_invalid_tag},
      {"a point", not_a_note, UF_err_wrong_object_type},
      {"a deleted note", note, UF_err_object_deleted},
  };
  for (const Case& c : cases) {
    int n = -1;
    char** lines = nullptr;
    double origin[3];
    EXPECT_EQ(UF_DRF_ask_note_text(c.tag, &n, &lines), c.code) << c.name;
    EXPECT_EQ(lines, nullptr) << c.name;
    EXPECT_EQ(UF_DRF_ask_note_origin(c.tag, origin, nullptr), c.code) << c.name;
  }
  // A live note gets past the tag check, so the codes below speak of the output pointers. With
  // both pointers null the earlier parameter is the one reported.
  tag_t live = make_note({"x"}, 0, 0, 0, 0);
  int n = 0;
  EXPECT_EQ(UF_DRF_ask_note_text(live, nullptr, nullptr), UF_err_bad_parameter_number_2);
  EXPECT_EQ(UF_DRF_ask_note_text(live, &n, nullptr), UF_err_bad_parameter_number_3);
  EXPECT_EQ(UF_DRF_ask_note_origin(live, nullptr, nullptr), UF_err_bad_parameter_number_2);
}

TEST_F(Notes, UndoRemovesANoteMadeAfterTheMark) {
  tag_t kept = make_note({"kept"}, 0, 0, 0, 0);
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);
  tag_t made = make_note({"made"}, 1, 1, 0, 0);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_EQ(text_of(kept), std::vector<std::string>{"kept"});
  int n = 0;
  char** lines = nullptr;
  // Any failure will do here; the test asks only that the tag no longer reads as a note.
  EXPECT_NE(UF_DRF_ask_note_text(made, &n, &lines), 0);
}

TEST_F(Notes, ThePartFileKeepsNotes) {
  kxtest::TempDir dir;
  const std::vector<std::string> texts = {kxtest::gbk("型腔 A"), "R0.5"};
  make_note(texts, 3, 4, 5, UF_DRF_NOTE_HORIZONTAL);
  ASSERT_EQ(UF_PART_save_as(dir.file("notes.prt").c_str()), 0);
  // Closing everything before the reopen makes the notes come from the file and not from the part
  // still in memory.
  ASSERT_EQ(UF_PART_close_all(), 0);

  tag_t reopened = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(dir.file("notes.prt").c_str(), &reopened, &status), 0);
  UF_PART_free_load_status(&status);
  // objects() would otherwise walk the tag of the closed part.
  part = reopened;
  std::vector<tag_t> notes;
  for (tag_t t : objects()) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    // Tags from before the save are of no use now, so the note is found by its type and subtype.
    if (type == UF_drafting_entity_type && subtype == UF_draft_note_subtype) notes.push_back(t);
  }
  // This has to be an ASSERT: notes[0] below would be out of bounds on an empty vector.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(text_of(notes[0]), texts);
  double origin[3];
  int direction = -1;
  ASSERT_EQ(UF_DRF_ask_note_origin(notes[0], origin, &direction), 0);
  EXPECT_EQ(origin[0], 3);
  EXPECT_EQ(origin[1], 4);
  EXPECT_EQ(origin[2], 5);
  EXPECT_EQ(direction, UF_DRF_NOTE_HORIZONTAL);
}

}  // namespace
