// The drawing display state: part state of the displayed part, kept by undo
// and the part file, refusing values it does not know.
#include <gtest/gtest.h>

#include "kxtest.hpp"
#include "uf_draw.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

// Starts at -1, which is neither of the two display states, so a failed call cannot look like a
// real answer.
int state_now() {
  int state = -1;
  EXPECT_EQ(UF_DRAW_ask_display_state(&state), 0);
  return state;
}

TEST(DisplayState, ANewPartShowsTheModelAndTheStateFollowsWhatIsSet) {
  kxtest::fresh_session();
  EXPECT_EQ(state_now(), UF_DRAW_MODEL_DISPLAY);
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
  EXPECT_EQ(state_now(), UF_DRAW_DRAWING_DISPLAY);
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), 0);
  EXPECT_EQ(state_now(), UF_DRAW_MODEL_DISPLAY);
}

// Refused values are tried with each state in force, so a call that fell back to the model display
// would be caught.
TEST(DisplayState, UnknownStatesAreRefusedAndChangeNothing) {
  struct Case {
    int shown;
    int asked;
  } cases[] = {{UF_DRAW_MODEL_DISPLAY, 0}, {UF_DRAW_DRAWING_DISPLAY, 0}, {UF_DRAW_DRAWING_DISPLAY, 3},
               {UF_DRAW_MODEL_DISPLAY, -1}};
  for (const Case& c : cases) {
    kxtest::fresh_session();
    ASSERT_EQ(UF_DRAW_set_display_state(c.shown), 0);
    EXPECT_EQ(UF_DRAW_set_display_state(c.asked), UF_err_bad_parameter_number_1) << c.asked;
    EXPECT_EQ(state_now(), c.shown) << c.asked;
  }
  EXPECT_EQ(UF_DRAW_ask_display_state(nullptr), UF_err_bad_parameter_number_1);
}

// The state belongs to the displayed part: with every part closed, asking and setting both answer
// that there is none.
TEST(DisplayState, NeedsADisplayedPart) {
  kxtest::fresh_session();
  ASSERT_EQ(UF_PART_close_all(), 0);
  int state = -1;
  EXPECT_EQ(UF_DRAW_ask_display_state(&state), UF_err_no_part);
  EXPECT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), UF_err_no_part);
}

TEST(DisplayState, UndoPutsTheStateBack) {
  kxtest::fresh_session();
  UF_UNDO_mark_id_t mark = 0;
  // The mark is set while the model is still shown, so the undo has to bring that state back.
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "model shown", &mark), 0);
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_EQ(state_now(), UF_DRAW_MODEL_DISPLAY);
}

TEST(DisplayState, ThePartFileKeepsIt) {
  kxtest::TempDir dir;
  for (int state : {UF_DRAW_DRAWING_DISPLAY, UF_DRAW_MODEL_DISPLAY}) {
    kxtest::fresh_session();
    // The drawing display is set first in both rounds. In the model round the saved state has
    // therefore been changed and changed back, and is not merely the default of a new part.
    ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
    ASSERT_EQ(UF_DRAW_set_display_state(state), 0);
    const std::string file = dir.file("state" + std::to_string(state) + ".prt");
    ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
    // Closing everything forces the state to come from the file when the part is opened again.
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    ASSERT_EQ(UF_PART_open(file.c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    EXPECT_EQ(state_now(), state);
  }
}

}  // namespace
