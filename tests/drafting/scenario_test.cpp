// A command on the frame, run by kxrun in drafting on a part whose drawing
// is shown: the note it makes is in the saved part with its text and the
// release's width for code 2, and the drawing is shown again afterwards.
// (The sheet of the sample insert is the scenario case sheet_probe/insert-sheet.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "kxtest.hpp"
#include "uf_draw.h"
#include "uf_modl.h"
#include "uf_object_types.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

// A part saved with its drawing shown.
void save_part_with_drawing_shown(const std::string& file) {
  kxtest::fresh_session("sheet.prt");
  ASSERT_EQ(UF_DRAW_set_display_state(UF_DRAW_DRAWING_DISPLAY), 0);
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
  kx::session().reset();
}

TEST(DraftingScenario, NoteAndViewFamilyOnAShownDrawing) {
  struct Case {
    const char* release;
    int width;   // of the note: code 2 on that release
  } cases[] = {{"NX V12.0.2.9", 5}, {"NX V8.5.3", 5}, {"NX V7.5", UF_OBJ_WIDTH_THICK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    kxtest::TempDir dir;
    save_part_with_drawing_shown(dir.file("in.prt"));
    auto run = kxtest::run_kxrun({"--app", "drafting", "--release", c.release, "--part", dir.file("in.prt"), "--save",
                                  dir.file("out.prt"), "--workdir", dir.file("w"), "drafting_probe"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("[listing] display 2 -> 2, view family 1"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("UF_DRF_create_note"), std::string::npos) << "no failure reported";

    auto dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")});
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    EXPECT_NE(dump.out.find("note \"电极 E1\" / \"放电间隙 0.10\" origin=(120, 80, 0) horizontal"), std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("name=reve_iso"), std::string::npos) << dump.out;

    kxtest::fresh_session("other.prt");
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    ASSERT_EQ(UF_PART_open(dir.file("out.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    ASSERT_EQ(UF_PART_set_display_part(part), 0);
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, UF_DRAW_DRAWING_DISPLAY);
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name("PROBE_NOTE", &note), 0);
    ASSERT_NE(note, NULL_TAG);
    UF_OBJ_disp_props_t props{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(note, &props), 0);
    EXPECT_EQ(props.line_width, c.width);
  }
}

}  // namespace
