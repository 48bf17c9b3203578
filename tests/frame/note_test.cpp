// The note wrapper: the note made with the caller's lines, the release's
// width for code 2, and a failed creation reported with the call's text.
#include <string>
#include <vector>

#include "kx_fault.h"
#include "frame_fixture.hpp"
#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"

namespace {

// Runs the note wrapper against a simulated session and reads the result back through the UF
// queries: text, origin, direction and line width. One test goes through several releases, the
// other makes the creation call fail. The wrapper is expected to return 1 in both, so success
// shows in the tag and the listing, not in the return value.
struct NoteWrapper : frametest::FrameTest {
  tag_t note(std::vector<std::string> texts, int h_or_v = UF_DRF_NOTE_HORIZONTAL) {
    // The pointers lead into this function's own copy of the texts, which outlives the call, and
    // the caller's strings stay untouched for the later comparison.
    std::vector<char *> lines;
    for (std::string &t : texts) lines.push_back(&t[0]);
    double origin[3] = {50, 25, 0};
    tag_t made = 4242;
    EXPECT_EQ(MY_create_note(static_cast<int>(lines.size()), lines.data(), origin, h_or_v, &made), 1);
    return made;
  }
  static int width_of(tag_t object) {
    UF_OBJ_disp_props_t props{};
    EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
    return props.line_width;
  }
};

TEST_F(NoteWrapper, MakesTheNoteWithTheReleasesWidthForCodeTwo) {
  // The expected width changes between V8.0 and V8.5.3. Names with and without the V are both
  // listed, since the release has to be recognised in either form.
  struct Case {
    const char *release;
    int width;
  } cases[] = {{"NX V12.0.2.9", 5}, {"NX 1847", 5}, {"NX V8.5.3", 5}, {"NX V8.0", UF_OBJ_WIDTH_THICK},
               {"NX V7.5", UF_OBJ_WIDTH_THICK}};
  for (const Case &c : cases) {
    kx::session().config.release = c.release;
    const std::vector<std::string> texts = {kxtest::gbk("电极 E2"), kxtest::gbk("放电间隙 0.15")};
    tag_t made = note(texts, UF_DRF_NOTE_VERTICAL);
    ASSERT_NE(made, NULL_TAG) << c.release;
    int n = 0;
    char **lines = nullptr;
    ASSERT_EQ(UF_DRF_ask_note_text(made, &n, &lines), 0);
    EXPECT_EQ(std::vector<std::string>(lines, lines + n), texts) << c.release;
    UF_free_string_array(n, lines);
    double origin[3];
    int direction = -1;
    ASSERT_EQ(UF_DRF_ask_note_origin(made, origin, &direction), 0);
    EXPECT_EQ(origin[0], 50);
    EXPECT_EQ(origin[1], 25);
    EXPECT_EQ(direction, UF_DRF_NOTE_VERTICAL);
    EXPECT_EQ(width_of(made), c.width) << c.release;
  }
  // Checked after the loop, so a failure reported for any of the releases would show.
  EXPECT_EQ(listing(), "");
}

TEST_F(NoteWrapper, FailedCreationIsReportedAndTouchesNoOtherObject) {
  // An object the caller's stale tag happens to name keeps its width.
  tag_t other = add_object();
  ASSERT_EQ(UF_OBJ_set_line_width(other, UF_OBJ_WIDTH_THIN), 0);
  kx_fail_call("UF_DRF_create_note", 1, UF_err_fault_injected);
  std::string text = "A";
  char *lines[] = {&text[0]};
  double origin[3] = {0, 0, 0};
  // The tag starts out naming a real object. If the wrapper went on to set a width after the
  // failed creation without clearing the tag, this object would lose its thin width.
  tag_t made = other;
  // The count is compared as a difference, so failures reported earlier in the same process do not
  // matter.
  const int failures_before = MY_reported_call_failures();
  EXPECT_EQ(MY_create_note(1, lines, origin, 0, &made), 1);
  EXPECT_EQ(MY_reported_call_failures() - failures_before, 1);   // the note's, not a width's too
  EXPECT_EQ(made, NULL_TAG);
  EXPECT_EQ(width_of(other), UF_OBJ_WIDTH_THIN);
  const std::string shown = listing();
  EXPECT_NE(shown.find("my_func_nxlib, line "), std::string::npos) << shown;
  // The call is matched with its argument names and blanks, so the wording of the report is part
  // of what this test holds fixed.
  EXPECT_NE(shown.find("UF_DRF_create_note( num_lines_text, text_string, origin_3d, h_or_v, note_tag )"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("error 9000"), std::string::npos) << shown;
}

}  // namespace
