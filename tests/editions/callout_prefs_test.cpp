// The information note sets its lettering, the text font and two drafting
// values for its labels and gives the part back its preferences at the end,
// whichever way the dialog closes; the notes keep the lettering they were
// made with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

// One snapshot of a part's drafting preferences, taken before and after the run and compared entry
// by entry.
struct Prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  UF_DRF_lettering_preferences_t lettering;
};

// Zeroing first keeps entries that neither call writes equal between two snapshots.
Prefs ask_prefs() {
  Prefs p;
  std::memset(&p, 0, sizeof p);
  UF_DRF_ask_preferences(p.mpi, p.mpr, nullptr, nullptr);
  UF_DRF_ask_lettering_preferences(&p.lettering);
  return p;
}

// A part with a named block electrode, its general text at 5 mm, font 2,
// alignment 7, and drafting value 28 not set.
void save_start_part(const std::string& file) {
  // The ASSERT checks need a void function; a failing one leaves only this helper, and the caller
  // continues.
  kxtest::fresh_session("callout.prt");
  double corner[3] = {0, 0, 0};
  char a[] = "40", b[] = "20", c[] = "15";
  char* edges[3] = {a, b, c};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), 0);
  UF_MODL_ask_feat_body(feature, &body);
  // The answers pick the body by this name, and the dump is searched for a note with the same
  // text.
  UF_OBJ_set_name(body, "E5");
  Prefs p = ask_prefs();
  // These values differ from what the run uses (font 3 in the answers, size 3.5 and alignment 5 in
  // the note), so a preference that is not given back shows up.
  p.lettering.general_text.size = 5.0;
  p.lettering.general_text.font = 2;
  p.lettering.align_position = 7;
  ASSERT_EQ(UF_DRF_set_lettering_preferences(&p.lettering), 0);
  // Asked again so that the arrays written below already reflect the lettering just set, not the
  // state before it.
  p = ask_prefs();
  p.mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 0.0;
  ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, nullptr, nullptr), 0);
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
}

Prefs prefs_of_saved(const std::string& file) {
  kxtest::fresh_session("other.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  EXPECT_EQ(UF_PART_open(file.c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  // ask_prefs names no part, so the opened one must be made the displayed part before asking.
  UF_PART_set_display_part(part);
  return ask_prefs();
}

TEST(InformationNote, PreferencesAreGivenBackAfterTheRun) {
  struct Case {
    const char* what;
    const char* answers;
    int notes;
  } cases[] = {
      {"notes in the third font, kept by OK", "pick name=E5\nset RADIO_4 0\nset OPTION_0 3\nok\n", 1},
      {"notes previewed, then Cancel", "pick name=E5\nset RADIO_4 0\nset OPTION_0 3\ncancel\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    save_start_part(dir.file("in.prt"));
    // The baseline is read back from the saved input, so both snapshots have been through a save
    // and an open.
    const Prefs before = prefs_of_saved(dir.file("in.prt"));
    kxtest::write_file(dir.file("answers"), c.answers);
    auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", dir.file("in.prt"),
                                  "--answers", dir.file("answers"), "--save", dir.file("out.prt"), "--workdir",
                                  dir.file("w"), "sinker_spec_callout"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const Prefs after = prefs_of_saved(dir.file("out.prt"));
    for (int i = 0; i < UF_DRF_NUM_INT_PREFS; i++) EXPECT_EQ(after.mpi[i], before.mpi[i]) << "mpi " << i;
    for (int i = 0; i < UF_DRF_NUM_REAL_PREFS; i++) EXPECT_EQ(after.mpr[i], before.mpr[i]) << "mpr " << i;
    // Fixed numbers here also catch a setup that never took effect, which comparing after with
    // before would miss.
    EXPECT_EQ(after.lettering.general_text.font, 2);
    EXPECT_EQ(after.lettering.general_text.size, 5.0);
    EXPECT_EQ(after.lettering.align_position, 7);
    EXPECT_EQ(after.lettering.general_text.cspace_factor, before.lettering.general_text.cspace_factor);

    auto dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")});
    const bool noted = dump.out.find("note \"E5\"") != std::string::npos;
    // Checked in both directions: OK must leave the note, and Cancel must leave none although it
    // was previewed.
    EXPECT_EQ(noted, c.notes == 1) << dump.out;
    if (noted) {
      // The part is back at size 5 and alignment 7 by now, so finding 3.5 and 5 shows that giving
      // the preferences back did not restyle the note.
      EXPECT_NE(dump.out.find("size 3.5 align 5"), std::string::npos) << "the note keeps its own lettering";
    }
  }
}

}  // namespace
