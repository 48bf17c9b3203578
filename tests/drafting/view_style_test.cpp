// The view display defaults: part data of the work part, checked field by
// field, kept by undo and the part file, shown by the dump once changed.
#include <gtest/gtest.h>

#include "core/describe.hpp"
#include "core/session.hpp"
#include "kxtest.hpp"
#include "uf_drf.h"
#include "uf_part.h"
#include "uf_undo.h"

namespace {

// The struct starts zeroed and the check is EXPECT, since gtest's ASSERT macros cannot be used in
// a function that returns a value. A failed ask is therefore reported while the caller goes on
// with whatever the struct holds.
UF_DRF_view_style_defaults_t asked() {
  UF_DRF_view_style_defaults_t d{};
  EXPECT_EQ(UF_DRF_ask_view_style_defaults(&d), 0);
  return d;
}

// Tests wrap this in EXPECT_TRUE because EXPECT_EQ compares inside gtest's own templates, where
// argument-dependent lookup does not find an operator declared in an unnamed namespace. A field
// left out here goes unnoticed by each test that compares whole styles.
bool operator==(const UF_DRF_view_style_defaults_t& a, const UF_DRF_view_style_defaults_t& b) {
  return a.representation == b.representation && a.quality == b.quality &&
         a.wireframe_color_source == b.wireframe_color_source &&
         a.edges_hidden_by_edges == b.edges_hidden_by_edges && a.reference_edges_only == b.reference_edges_only;
}

// Starting from the current defaults means a part must already be open. Four of the five values
// differ from those of a new part; reference_edges_only is false in both.
UF_DRF_view_style_defaults_t light_style() {
  UF_DRF_view_style_defaults_t d = asked();
  d.representation = UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT;
  d.quality = UF_DRF_VIEW_QUALITY_MEDIUM;
  d.wireframe_color_source = UF_DRF_WIREFRAME_COLOR_FROM_BODY;
  d.edges_hidden_by_edges = false;
  d.reference_edges_only = false;
  return d;
}

std::string dump_now() {
  return kx::dump_part(kx::session().require_work_part());
}

TEST(ViewStyle, ANewPartHasTheHostDefaultsAndTheDumpShowsNothing) {
  kxtest::fresh_session();
  const UF_DRF_view_style_defaults_t d = asked();
  EXPECT_EQ(d.representation, UF_DRF_VIEW_REPRESENTATION_EXACT);
  EXPECT_EQ(d.quality, UF_DRF_VIEW_QUALITY_FINE);
  EXPECT_EQ(d.wireframe_color_source, UF_DRF_WIREFRAME_COLOR_FROM_FACES);
  EXPECT_TRUE(d.edges_hidden_by_edges);
  EXPECT_FALSE(d.reference_edges_only) << "a view that draws hidden lines draws them on every edge";
  EXPECT_EQ(dump_now().find("view-style"), std::string::npos);
}

TEST(ViewStyle, SetDefaultsAreAskedBackAndDumped) {
  kxtest::fresh_session();
  const UF_DRF_view_style_defaults_t light = light_style();
  ASSERT_EQ(UF_DRF_set_view_style_defaults(&light), 0);
  EXPECT_TRUE(asked() == light_style());
  // The trailing newline is part of the match, so the line must end after its fifth value.
  EXPECT_NE(dump_now().find("view-style representation=lightweight quality=medium wireframe-colour=body "
                            "edges-hidden-by-edges=off reference-edges-only=off\n"),
            std::string::npos)
      << dump_now();
}

// One code per case is out of range and the other two are valid, so a refusal can be traced to a
// single field: "quality 3" goes with representation 1 and colour source 0.
TEST(ViewStyle, UnknownCodesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    int representation, quality, colours;
  } cases[] = {
      {"representation 2", 2, 1, 0}, {"representation -1", -1, 1, 0}, {"quality 3", 1, 3, 0},
      {"quality -1", 1, -1, 0},      {"colour source 2", 1, 1, 2},
  };
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    kxtest::fresh_session();
    // Saving first gives the part no pending changes, so the modified flag checked below can only
    // come from the refused call.
    ASSERT_EQ(UF_PART_save_as(dir.file("saved.prt").c_str()), 0);
    const UF_DRF_view_style_defaults_t before = asked();
    // The light style turns edges_hidden_by_edges off where a new part has it on, so a setter that
    // stored some fields before refusing would fail the comparison with before.
    UF_DRF_view_style_defaults_t d = light_style();
    d.representation = c.representation;
    d.quality = c.quality;
    d.wireframe_color_source = c.colours;
    EXPECT_EQ(UF_DRF_set_view_style_defaults(&d), UF_err_bad_parameter_number_1) << c.name;
    EXPECT_TRUE(asked() == before) << c.name;
    EXPECT_FALSE(UF_PART_is_modified(UF_PART_ask_display_part())) << c.name;
  }
  EXPECT_EQ(UF_DRF_set_view_style_defaults(nullptr), UF_err_bad_parameter_number_1);
  EXPECT_EQ(UF_DRF_ask_view_style_defaults(nullptr), UF_err_bad_parameter_number_1);
}

TEST(ViewStyle, SettingWhatIsThereLeavesThePartUnmodified) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  ASSERT_EQ(UF_PART_save_as(dir.file("saved.prt").c_str()), 0);
  const UF_DRF_view_style_defaults_t same = asked();
  ASSERT_EQ(UF_DRF_set_view_style_defaults(&same), 0);
  EXPECT_FALSE(UF_PART_is_modified(UF_PART_ask_display_part()));
}

TEST(ViewStyle, UndoPutsTheDefaultsBack) {
  kxtest::fresh_session();
  const UF_DRF_view_style_defaults_t before = asked();
  UF_UNDO_mark_id_t mark = 0;
  // The mark has to be set before the change, as the undo takes back what was done after it.
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before the style", &mark), 0);
  const UF_DRF_view_style_defaults_t light = light_style();
  ASSERT_EQ(UF_DRF_set_view_style_defaults(&light), 0);
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_TRUE(asked() == before);
  EXPECT_EQ(dump_now().find("view-style"), std::string::npos);
}

TEST(ViewStyle, ThePartFileKeepsThem) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  const UF_DRF_view_style_defaults_t light = light_style();
  ASSERT_EQ(UF_DRF_set_view_style_defaults(&light), 0);
  const std::string file = dir.file("style.prt");
  ASSERT_EQ(UF_PART_save_as(file.c_str()), 0);
  // With every part closed, the open below has to read the style from the file and not from a part
  // still in memory.
  ASSERT_EQ(UF_PART_close_all(), 0);
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(file.c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  EXPECT_TRUE(asked() == light_style());
}

}  // namespace
