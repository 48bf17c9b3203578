// A command on the frame, run by kxrun in drafting on a part whose drawing
// is shown: the note it makes is in the saved part with its text and the
// release's width for code 2, and the drawing is shown again afterwards.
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

namespace {

// The sample insert's first solid and its box, read in this process.
std::array<double, 6> sample_box() {
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  EXPECT_EQ(UF_PART_open((kxtest::source_dir() + "/samples/insert.prt").c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  std::array<double, 6> box{};
  tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG);
  EXPECT_EQ(UF_MODL_ask_bounding_box(body, box.data()), 0);
  kx::session().reset();
  return box;
}

std::string two_decimals_trimmed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// A command builds a small sheet of the sample insert through kxrun; the
// saved part's dump shows the drawing, its views at their scale and place,
// the dimensions with the values measured from the insert, the note and the
// label, and the preferences came back.
TEST(DraftingScenario, SheetOfTheSampleInsertThroughKxrun) {
  const std::array<double, 6> box = sample_box();
  const double dx = box[3] - box[0], dz = box[5] - box[2];
  kxtest::TempDir dir;
  auto run = kxtest::run_kxrun({"--app", "drafting", "--part", kxtest::source_dir() + "/samples/insert.prt", "--save",
                                dir.file("out.prt"), "--workdir", dir.file("w"), "sheet_probe"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("failed"), std::string::npos) << run.out;
  char line[128];
  std::snprintf(line, sizeof line, "length %.3f \"%s\"", dx, two_decimals_trimmed(dx).c_str());
  EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  std::snprintf(line, sizeof line, "height %.3f \"%s\"", dz, two_decimals_trimmed(dz).c_str());
  EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  std::snprintf(line, sizeof line, "ordinate %.3f", dz);
  EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_NE(run.out.find("preferences restored"), std::string::npos) << run.out;

  auto dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  const std::string& d = dump.out;
  // The top view is centred on the insert at (150, 200): its bounds are the
  // insert's box at scale 1 round that point.
  std::snprintf(line, sizeof line, "view TOP@1 of TOP scale 1 ref (150, 200) bounds (%g, %g, %g, %g)", 150 - dx / 2,
                200 - (box[4] - box[1]) / 2, 150 + dx / 2, 200 + (box[4] - box[1]) / 2);
  EXPECT_NE(d.find("drawing \"E001\" 420 x 297 scale 1 metric current"), std::string::npos) << d;
  EXPECT_NE(d.find(line), std::string::npos) << line << "\n" << d;
  EXPECT_NE(d.find("view FRONT@2 of FRONT scale 1 ref (150, 90)"), std::string::npos) << d;
  std::snprintf(line, sizeof line, "horizontal dimension value=%g text=\"%s\" origin=(150, 160, 0) view TOP@1", dx,
                two_decimals_trimmed(dx).c_str());
  EXPECT_NE(d.find(line), std::string::npos) << line << "\n" << d;
  std::snprintf(line, sizeof line, "vertical dimension value=%g", dz);
  EXPECT_NE(d.find(line), std::string::npos) << line << "\n" << d;
  EXPECT_NE(d.find("ordinate margin vertical"), std::string::npos) << d;
  std::snprintf(line, sizeof line, "note \"%gx%gx%g\" origin=(330, 40, 0) horizontal size 5 align 5 on E001", dx,
                box[4] - box[1], dz);
  EXPECT_NE(d.find(line), std::string::npos) << line << "\n" << d;
  // The label's leader ends at the top corner seen in the top view.
  std::snprintf(line, sizeof line, "label \"TOP CORNER\" origin=(300, 250, 0) leader to (%g, %g, 0)", 150 + dx / 2,
                200 + (box[4] - box[1]) / 2);
  EXPECT_NE(d.find(line), std::string::npos) << line << "\n" << d;
}

}  // namespace
