// Clearance datasets by name: one dataset is found and deleted while the
// part's other datasets keep their lists, preferences and results.
#include <gtest/gtest.h>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_part.h"
#include "uf_clear.h"
#include "uf_undo.h"

namespace {

using kxfix::block;

// A dataset of the two bodies with the clearance zone, analysed.
tag_t analysed_dataset(const char* name, tag_t a, tag_t b, double zone) {
  tag_t ds = NULL_TAG;
  tag_t objs[2] = {a, b};
  // EXPECT rather than ASSERT throughout: gtest's ASSERT macros return without a value, so they
  // don't compile in a function that returns a tag. After a failure the helper runs on and may
  // hand back NULL_TAG.
  EXPECT_EQ(UF_CLEAR_create_dataset(name, &ds), 0);
  EXPECT_EQ(UF_CLEAR_set_obj_list(ds, 1, UF_CLEAR_FIXED_LIST, 2, objs), 0);
  UF_CLEAR_preferences_t p;
  // Asked first because p starts uninitialised and is written back whole; only the zone differs
  // from what the dataset already had.
  EXPECT_EQ(UF_CLEAR_ask_preferences(ds, &p), 0);
  p.clearance_zone = zone;
  EXPECT_EQ(UF_CLEAR_set_preferences(ds, &p), 0);
  EXPECT_EQ(UF_CLEAR_do_clearance_analysis(ds), 0);
  return ds;
}

TEST(ClearanceSets, OneSetIsDeletedByNameAndTheOthersStay) {
  kxtest::fresh_session();
  // Body a ends at x = 10 and b starts at 10.5, a gap of 0.5: inside the zone of 1.0, so a soft
  // interference for the first dataset, and outside the zone of 0 of the second. Results mixed up
  // between the two would show.
  tag_t a = block(0, 0, 0, 10, 10, 10), b = block(10.5, 0, 0, 10, 10, 10);
  tag_t users = analysed_dataset("user checks", a, b, 1.0);
  tag_t ours = analysed_dataset("kx_elel_interf", a, b, 0.0);

  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("KX_ELEL_INTERF", &found), 0);
  EXPECT_EQ(found, ours) << "names match without regard to case";
  ASSERT_EQ(UF_CLEAR_delete_dataset(found), 0);

  // A name that isn't there is no error: the call returns 0 and writes NULL_TAG. Until then found
  // still holds the deleted tag, so a call that wrote nothing would fail the next check.
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("kx_elel_interf", &found), 0);
  EXPECT_EQ(found, NULL_TAG);
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("user checks", &found), 0);
  EXPECT_EQ(found, users);
  UF_CLEAR_preferences_t p;
  ASSERT_EQ(UF_CLEAR_ask_preferences(users, &p), 0);
  EXPECT_DOUBLE_EQ(p.clearance_zone, 1.0);
  UF_CLEAR_summary_t s;
  ASSERT_EQ(UF_CLEAR_ask_results(users, &s), 0);
  // Nothing is analysed again after the deletion, so this count is the one stored by the helper's
  // analysis.
  EXPECT_EQ(s.n_soft_interferences, 1) << "the user's results survive";

  EXPECT_NE(UF_CLEAR_delete_dataset(ours), 0) << "a deleted set cannot be deleted again";
  EXPECT_NE(UF_CLEAR_ask_preferences(ours, &p), 0);
  tag_t again = NULL_TAG;
  EXPECT_EQ(UF_CLEAR_create_dataset("kx_elel_interf", &again), 0) << "its name is free again";
}

TEST(ClearanceSets, BadArgumentsAreRefused) {
  kxtest::fresh_session();
  // Not NULL_TAG, so the last check can't pass on the starting value.
  tag_t found = 7;
  EXPECT_NE(UF_CLEAR_ask_dataset_by_name("", &found), 0);
  EXPECT_NE(UF_CLEAR_ask_dataset_by_name(nullptr, &found), 0);
  EXPECT_NE(UF_CLEAR_ask_dataset_by_name("x", nullptr), 0);
  EXPECT_NE(UF_CLEAR_delete_dataset(NULL_TAG), 0);
  tag_t body = block(0, 0, 0, 1, 1, 1);
  EXPECT_NE(UF_CLEAR_delete_dataset(body), 0) << "a body is no dataset";
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("none here", &found), 0);
  EXPECT_EQ(found, NULL_TAG);
}

TEST(ClearanceSets, UndoBringsADeletedSetBack) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10), b = block(5, 5, 5, 10, 10, 10);
  tag_t ds = analysed_dataset("kx_elel_interf", a, b, 0.0);
  // The mark comes after the dataset is made and analysed, so the undo takes back the deletion
  // alone; set any earlier, it would take back the dataset's own creation too.
  UF_UNDO_mark_id_t mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark), 0);
  ASSERT_EQ(UF_CLEAR_delete_dataset(ds), 0);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, NULL), 0);
  tag_t found = NULL_TAG;
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("kx_elel_interf", &found), 0);
  // The same tag returns, not just the name, so a tag kept from before the deletion is good again.
  EXPECT_EQ(found, ds);
}

// A part read from its file brings its datasets with their tags; a dataset
// made afterwards never shares a tag with one of them, so deleting it leaves
// them alone.
TEST(ClearanceSets, ADatasetMadeAfterReadingAPartHasATagOfItsOwn) {
  kxtest::TempDir dir;
  kxtest::fresh_session("sets.prt");
  tag_t a = block(0, 0, 0, 10, 10, 10), b = block(20, 0, 0, 10, 10, 10);
  analysed_dataset("user checks", a, b, 1.0);
  ASSERT_EQ(UF_PART_save_as(dir.file("sets.prt").c_str()), 0);

  // A new session with another part, so that the datasets below come from the saved file.
  kxtest::fresh_session("other.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(dir.file("sets.prt").c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  // Lookup and creation by name take no part argument, so the part just read must be made current
  // first.
  ASSERT_EQ(UF_PART_set_display_part(part), 0);
  tag_t users = NULL_TAG;
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("user checks", &users), 0);
  ASSERT_NE(users, NULL_TAG);
  // Many rounds, since a clash might come only some tags after the first one handed out.
  for (int i = 0; i < 40; ++i) {
    tag_t ours = NULL_TAG;
    ASSERT_EQ(UF_CLEAR_create_dataset("kx_elel_interf", &ours), 0);
    // Checked before the deletion, which on a shared tag would remove the user's dataset.
    ASSERT_NE(ours, users);
    ASSERT_EQ(UF_CLEAR_delete_dataset(ours), 0);
    tag_t still = NULL_TAG;
    ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("user checks", &still), 0);
    ASSERT_EQ(still, users) << "after " << i + 1 << " datasets made and deleted";
  }
}

}  // namespace
