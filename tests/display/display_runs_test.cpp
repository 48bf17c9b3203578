// Runs of the display commands checked on what the scenario files cannot
// show: the clearance datasets the interference report leaves, and the
// drafting preferences the ID symbols are made with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_clear.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// Opens a saved part in a fresh session and shows it.
void open_saved(const std::string& file) {
  // The session starts on another part, so the opened one has to be made the display part below;
  // several checks find their objects through UF_PART_ask_display_part.
  kxtest::fresh_session("other.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  // ASSERT needs a function returning void, and a failure leaves only this helper, not the calling
  // test.
  ASSERT_EQ(UF_PART_open(file.c_str(), &part, &status), 0);
  UF_PART_free_load_status(&status);
  ASSERT_EQ(UF_PART_set_display_part(part), 0);
}

// Writes the answers to a script, runs the command on the part and saves the result as out.prt.
// Repeated calls with one dir use the same file names, so read out.prt before the next run.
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
  // Without this check, finding the dataset after the run would not prove that the command had
  // left it alone.
  ASSERT_NE(start, NULL_TAG) << "the scene has the user's dataset";
  // Two runs of checks (Apply, then OK) replace the report's dataset pair by pair.
  auto run = run_command(dir, dir.file("in.prt"), "set STR_2 240,241\nset INT_4 3\napply\nok\n",
                         "body_clash_report");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  ASSERT_NE(run.out.find("EL_CUT"), std::string::npos) << run.out;

  // The runner's result is only in the saved file, so it is opened afresh and both datasets are
  // looked up again by name.
  open_saved(dir.file("out.prt"));
  tag_t users = NULL_TAG, ours = NULL_TAG;
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("MY_CHECK", &users), 0);
  EXPECT_NE(users, NULL_TAG) << "the user's dataset is left in the part";
  ASSERT_EQ(UF_CLEAR_ask_dataset_by_name("kx_elel_interf", &ours), 0);
  ASSERT_NE(ours, NULL_TAG) << "the last pair's dataset stays";
  UF_CLEAR_preferences_t prefs;
  // These are the preferences stored with the report's own dataset.
  ASSERT_EQ(UF_CLEAR_ask_preferences(ours, &prefs), 0);
  EXPECT_FALSE(prefs.save_interf_geometry);
  EXPECT_EQ(prefs.interf_geometry_layer, 253);
  EXPECT_EQ(prefs.interf_geometry_color_mode, 1);
  EXPECT_EQ(prefs.soft_interf_color, 100);
  EXPECT_EQ(prefs.hard_interf_color, 200);
}

// A snapshot of the drafting preferences, taken before and after a run, and also used to hold
// those of a single symbol.
struct Prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  UF_DRF_lettering_preferences_t lettering;
};

Prefs ask_prefs() {
  Prefs p;
  // Clears every byte, padding included, because the lettering structures are later compared with
  // memcmp and stray padding would make equal settings differ.
  std::memset(&p, 0, sizeof p);
  UF_DRF_ask_preferences(p.mpi, p.mpr, nullptr, nullptr);
  UF_DRF_ask_lettering_preferences(&p.lettering);
  return p;
}

// The command has to change the preferences to make its symbols and put them back before the part
// is saved. Comparing the original part with out.prt shows the second half, and asking a symbol
// for its own values shows the first.
TEST(BalloonTags, PreferencesAreGivenBackAndTheSymbolsKeepTheirOwn) {
  kxtest::TempDir dir;
  const std::string part = kxtest::source_dir() + "/tests/data/export/electrodes.prt";
  open_saved(part);
  const Prefs before = ask_prefs();
  // The 6 and the 9 set here come back below as the three colours and the symbol size.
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

  // Passing NULL_TAG starts the cycle, so this is the first drafting entity in the part.
  tag_t symbol = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_drafting_entity_type, NULL_TAG);
  ASSERT_NE(symbol, NULL_TAG);
  Prefs own;
  ASSERT_EQ(UF_DRF_ask_object_preferences(symbol, own.mpi, own.mpr, nullptr, nullptr), 0);
  EXPECT_EQ(own.mpi[UF_DRF_MPI_SYMBOL_COLOR], 6) << "symbol colour";
  EXPECT_EQ(own.mpi[UF_DRF_MPI_TEXT_COLOR], 6) << "text colour";
  EXPECT_EQ(own.mpi[UF_DRF_MPI_LEADER_COLOR], 6) << "leader colour";
  EXPECT_EQ(own.mpi[UF_DRF_MPI_FIRST_ARROW], 4) << "open first arrowhead";
  EXPECT_EQ(own.mpi[UF_DRF_MPI_SECOND_ARROW], 1);
  // The points given are at X 100 and X 10, so the leader ends at 100 and the symbol sits at 10.
  EXPECT_EQ(own.mpi[UF_DRF_MPI_LABEL_LEADER_SIDE], 2) << "the leader end lies at a greater X";
  EXPECT_DOUBLE_EQ(own.mpr[UF_DRF_MPR_ID_SYMBOL_SIZE], 9.0);
}

// The lines of the display part, made after the part's first "skip" lines.
struct Line {
  double start[3], end[3];
  int font, width, color;
};

// Skipping by count relies on the cycle returning older lines before newer ones. A test counts the
// lines first, runs the command, then passes that count as skip.
std::vector<Line> lines_of_display_part(size_t skip) {
  std::vector<Line> out;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_line_type, t)) {
    UF_CURVE_line_t data;
    UF_OBJ_disp_props_t props;
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(UF_CURVE_ask_line_data(t, &data), 0);
    EXPECT_EQ(UF_OBJ_ask_display_properties(t, &props), 0);
    Line l;
    std::memcpy(l.start, data.start_point, sizeof l.start);
    std::memcpy(l.end, data.end_point, sizeof l.end);
    l.font = props.font;
    l.width = props.line_width;
    l.color = props.color;
    out.push_back(l);
  }
  // With nothing new the result is empty; this also keeps begin() + skip from running past the
  // end.
  if (skip >= out.size()) return {};
  return std::vector<Line>(out.begin() + static_cast<long>(skip), out.end());
}

// The ends are compared in order, so a line drawn from the other end fails.
void expect_line(const Line& l, const double start[3], const double end[3], const std::string& what) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(l.start[k], start[k], 1e-6) << what << " start " << k;
    EXPECT_NEAR(l.end[k], end[k], 1e-6) << what << " end " << k;
  }
}

TEST(CentreLines, LinesOfTheWorkflowElectrodesInTheInsertTopPlane) {
  kxtest::TempDir dir;
  const std::string part = kxtest::source_dir() + "/tests/data/export/electrodes.prt";
  open_saved(part);
  // Counted in the original part before the run, so that lines already there are not taken for new
  // ones.
  const size_t before = lines_of_display_part(0).size();
  // E1's box is 34.5..61.5 x 24..56 x 15..32; the insert's top lies at Z 40.
  auto run = run_command(dir, part,
                         "pick name=E1\npick face of=INSERT max=Z\nset RADIO_1 1\nset REAL_0 10\n"
                         "set RADIO_4 1\nset RADIO_0 0\nset CTOL_CB 6\napply\nok\n",
                         "body_symmetry_strokes");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  open_saved(dir.file("out.prt"));
  std::vector<Line> made = lines_of_display_part(before);
  ASSERT_EQ(made.size(), 4u) << "Apply's pair stays and OK draws its own";
  // The box middle is X (34.5 + 61.5) / 2 = 48 and Y (24 + 56) / 2 = 40. The fixed extension of 10
  // turns X 34.5..61.5 into 24.5..71.5 and Y 24..56 into 14..66; Z is the insert's top, not the
  // electrode's.
  const double s0[3] = {24.5, 40, 40}, e0[3] = {71.5, 40, 40};
  const double s1[3] = {48, 14, 40}, e1[3] = {48, 66, 40};
  for (int pair = 0; pair < 2; ++pair) {
    expect_line(made[2 * pair], s0, e0, "along X");
    expect_line(made[2 * pair + 1], s1, e1, "along Y");
    EXPECT_EQ(made[2 * pair].font, UF_OBJ_FONT_CENTERLINE);
    EXPECT_EQ(made[2 * pair].width, UF_OBJ_WIDTH_THICK);
    EXPECT_EQ(made[2 * pair].color, 6);
  }
}

TEST(CentreLines, LinesOfAFaceNormalToYLieAtItsY) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--new", "m.prt", "--save", dir.file("in.prt"), "--workdir", dir.file("f"),
                                  "display_scene:ufusr_measure"});
  ASSERT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  // The wedge runs y 30..50 over x 0..40, z 0..23.094; its face at y 30
  // faces -Y (code 2, the face's largest Y: 30), the one at y 50 +Y.
  struct Case {
    const char* pick;
    double y;
  } cases[] = {{"pick face of=WEDGE min=Y", 30}, {"pick face of=WEDGE max=Y", 50}};
  // Each run starts again from in.prt, not from the previous out.prt, so exactly two lines are
  // expected each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    auto run = run_command(dir, dir.file("in.prt"), std::string(c.pick) + "\nok\n", "spot_symmetry_strokes");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    open_saved(dir.file("out.prt"));
    std::vector<Line> made = lines_of_display_part(0);
    ASSERT_EQ(made.size(), 2u);
    // The extents in the plane are 40 along X and 23.094 along Z, so the extension is 4 on both
    // lines: X runs -4..44 and Z runs -4..27.094. They cross at X 20 and Z 11.547, half of each
    // extent.
    const double ext = 40 * 0.10;  // 10 % of the larger extent in the plane
    const double s0[3] = {-ext, c.y, 11.547005383792516}, e0[3] = {40 + ext, c.y, 11.547005383792516};
    const double s1[3] = {20, c.y, -ext}, e1[3] = {20, c.y, 23.094010767585 + ext};
    expect_line(made[0], s0, e0, "along X");
    expect_line(made[1], s1, e1, "along Z");
    // The script sets no options, so this font and width are what the command uses by default. The
    // test above expects a thick centreline font from the body command instead.
    EXPECT_EQ(made[0].font, UF_OBJ_FONT_PHANTOM);
    EXPECT_EQ(made[0].width, UF_OBJ_WIDTH_THIN);
  }
}

}  // namespace
