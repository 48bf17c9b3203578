// The template layout's name notes: the NOTE_DE_ID numbers a run hands out
// continue the part's own counter, whatever an earlier run in the same
// process counted (a library the host keeps loaded serves many runs).
#include <gtest/gtest.h>

#include <cstring>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "layout_turns.h"
#include "my_func.h"
#include "uf_part.h"

namespace {

int int_attr(tag_t object, const char *title) {
  int value = -1;
  if (!read_obj_int_att(object, title, &value)) return -1;
  return value;
}

// One run of the layout on a new part: two electrodes noted in turn.
struct NoteRun {
  const char *what;
  int part_counter;   // MAX_NOTE_DE_ID the part starts with; 0: none
  int first_id;       // what the two notes must carry
};

TEST(LayoutNotes, EachRunNumbersOnFromItsPartsCounter) {
  const NoteRun runs[] = {
      {"a part without a counter starts at 1", 0, 1},
      {"a part whose counter stands at 7 goes on at 8", 7, 8},
      {"again a part without one: 1, not where the last run stopped", 0, 1},
  };
  for (const NoteRun &run : runs) {
    SCOPED_TRACE(run.what);
    kxtest::fresh_session();
    tag_t part = UF_PART_ask_display_part();
    if (run.part_counter > 0) {
      ASSERT_TRUE(MY_set_obj_int_attr(part, "MAX_NOTE_DE_ID", run.part_counter));
    }
    tag_t bodies[2] = {kxfix::block(0, 0, 0, 20, 10, 30), kxfix::block(50, 0, 0, 20, 10, 30)};
    layout_note_settings settings;
    std::memset(&settings, 0, sizeof settings);
    settings.catalogue = FRAME_LANG_DIR "\\spark_nest_template.txt";
    settings.mode = 1;
    settings.template_edition = 1;
    for (tag_t body : bodies) {
      spark_layout_record rec;
      std::memset(&rec, 0, sizeof rec);
      rec.elec_tag = body;
      rec.elec_box_max[0] = 20;
      rec.elec_box_max[1] = 10;
      rec.elec_box_max[2] = 30;
      double at[3] = {0, 0, 0};
      note_elec_name_r(&settings, &rec, body, at, 0);
    }
    EXPECT_EQ(int_attr(bodies[0], "NOTE_DE_ID"), run.first_id);
    EXPECT_EQ(int_attr(bodies[1], "NOTE_DE_ID"), run.first_id + 1);
    EXPECT_EQ(int_attr(part, "MAX_NOTE_DE_ID"), run.first_id + 1);
  }
}

}  // namespace
