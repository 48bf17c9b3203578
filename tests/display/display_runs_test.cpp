// Runs of the display commands checked on what the scenario files cannot
// show: the clearance datasets the interference report leaves, and the
// drafting preferences the ID symbols are made with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_clear.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// Opens a saved part in a fresh session and shows it.
void open_saved(const std::string& file) {
  kxtest::fresh_session("other.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(file.c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_PART_set_display_part(part), 0);
}

kxtest::RunResult run_command(const kxtest::TempDir& dir, const std::string& part, const std::string& answers,
                              const std::string& command) {
  kxtest::write_file(dir.file("answers"), answers);
  return kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", part, "--answers",
                            dir.file("answers"), "--save", dir.file("out.prt"), "--workdir", dir.file("w"),
                            command});
}

TEST(ClashReport, TheUsersDatasetStaysAndOnlyItsOwnIsReplaced) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--new", "clash.prt", "--save", dir.file("in.prt"), "--workdir",
                                  dir.file("f"), "display_scene:ufusr_clash"});
  ASSERT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  open_saved(dir.file("in.prt"));
  tag_t start = NULL_TAG;
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("MY_CHECK", &start), 0);
  ASSERT_NE(start, NULL_TAG) << "the scene has the user's dataset";
  // Two runs of checks (Apply, then OK) replace the report's dataset pair by pair.
  auto run = run_command(dir, dir.file("in.prt"), "set STR_2 240,241\nset INT_4 3\napply\nok\n",
                         "body_clash_report");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  ASSERT_NE(run.out.find("EL_CUT"), std::string::npos) << run.out;

  open_saved(dir.file("out.prt"));
  tag_t users = NULL_TAG, ours = NULL_TAG;
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("MY_CHECK", &users), 0);
  EXPECT_NE(users, NULL_TAG) << "the user's dataset is left in the part";
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("kx_elel_interf", &ours), 0);
  ASSERT_NE(ours, NULL_TAG) << "the last pair's dataset stays";
  UF_CLEAR_preferences_t prefs;
  ASSERT_EQ(UF_CLEAR_ask_preferences(ours, &prefs), 0);
  EXPECT_FALSE(prefs.save_interf_geometry);
  EXPECT_EQ(prefs.interf_geometry_layer, 253);
  EXPECT_EQ(prefs.interf_geometry_color_mode, 1);
  EXPECT_EQ(prefs.soft_interf_color, 100);
  EXPECT_EQ(prefs.hard_interf_color, 200);
}

struct Prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  UF_DRF_lettering_preferences_t lettering;
};

Prefs ask_prefs() {
  Prefs p;
  std::memset(&p, 0, sizeof p);
  UF_DRF_ask_preferences(p.mpi, p.mpr, nullptr, nullptr);
  UF_DRF_ask_lettering_preferences(&p.lettering);
  return p;
}

TEST(BalloonTags, PreferencesAreGivenBackAndTheSymbolsKeepTheirOwn) {
  kxtest::TempDir dir;
  const std::string part = kxtest::source_dir() + "/tests/data/export/electrodes.prt";
  open_saved(part);
  const Prefs before = ask_prefs();
  auto run = run_command(dir, part,
                         "set CTOL_7 6\nset REAL_3 9\nset REAL_4 4.5\nset TOGGLE_5 on\nset OPTION_9 4\n"
                         "press ACTION_11\npoint 100 0 40\npoint 10 10 40\ncancel\nok\n",
                         "balloon_tag_placer");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  open_saved(dir.file("out.prt"));
  const Prefs after = ask_prefs();
  for (int i = 0; i < UF_DRF_NUM_INT_PREFS; i++) EXPECT_EQ(after.mpi[i], before.mpi[i]) << "mpi " << i;
  for (int i = 0; i < UF_DRF_NUM_REAL_PREFS; i++) EXPECT_EQ(after.mpr[i], before.mpr[i]) << "mpr " << i;
  EXPECT_EQ(0, std::memcmp(&after.lettering, &before.lettering, sizeof after.lettering));

  tag_t symbol = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_drafting_entity_type, NULL_TAG);
  ASSERT_NE(symbol, NULL_TAG);
  Prefs own;
  ASSERT_EQ(UF_DRF_ask_object_preferences(symbol, own.mpi, own.mpr, nullptr, nullptr), 0);
  EXPECT_EQ(own.mpi[59], 6) << "symbol colour";
  EXPECT_EQ(own.mpi[87], 6) << "text colour";
  EXPECT_EQ(own.mpi[41], 6) << "leader colour";
  EXPECT_EQ(own.mpi[29], 4) << "open first arrowhead";
  EXPECT_EQ(own.mpi[39], 1);
  EXPECT_EQ(own.mpi[1], 2) << "the leader end lies at a greater X";
  EXPECT_DOUBLE_EQ(own.mpr[40], 9.0);
}

}  // namespace
