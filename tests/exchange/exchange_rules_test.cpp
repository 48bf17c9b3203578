// The export routines' rules as tables: real-number texts, file names that
// stay in their folder and their numbered variants, electrode name order,
// the turning tables, the list file's gap fields and the exports' checks
// before writing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exchange.h"
#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_obj.h"

namespace fs = std::filesystem;

namespace {

TEST(RealTexts, WorkedValues) {
  struct Row {
    double value;
    const char* trim;
    const char* two;
  } rows[] = {
      {0, "0", "0.00"},           {0.1, "0.1", "0.10"},        {0.25, "0.25", "0.25"},
      {0.0004, "0", "0.00"},      {0.0005, "0.001", "0.00"},   {1.23456, "1.235", "1.23"},
      {2.0004, "2", "2.00"},      {12, "12", "12.00"},         {100, "100", "100.00"},
      {-0.0001, "-0", "-0.00"},   {-0.0006, "-0.001", "-0.00"}, {2.0005, "2.001", "2.00"},
      {10, "10", "10.00"},        {0.005, "0.005", "0.01"},    {0.125, "0.125", "0.13"},
  };
  for (const Row& r : rows) {
    char a[256], b[256];
    // Both routines fill the buffer and also return the text, which is what is compared here.
    EXPECT_STREQ(format_real_trim(r.value, a), r.trim) << r.value;
    EXPECT_STREQ(format_real_2dp(r.value, b), r.two) << r.value;
  }
}

// The folder keeps its closing backslash, so a file name can be appended directly. For the
// extension only a point after the last separator counts: E:\a.b\E1 has none, so .igs is appended
// and the point in a.b is left alone.
TEST(FileNames, TheFolderOfAChosenPath) {
  char folder[EXPORT_PATH_BUFSIZE];
  EXPECT_TRUE(MY_folder_of_chosen_path("E:\\out\\1.prt", folder));
  EXPECT_STREQ(folder, "E:\\out\\");
  EXPECT_FALSE(MY_folder_of_chosen_path("1.prt", folder)) << "a name without a folder gives none";
  char out[EXPORT_PATH_BUFSIZE];
  EXPECT_TRUE(MY_replace_extension("E:\\a.b\\E1.prt", "stp", out));
  EXPECT_STREQ(out, "E:\\a.b\\E1.stp");
  EXPECT_TRUE(MY_replace_extension("E:\\a.b\\E1", "igs", out));
  EXPECT_STREQ(out, "E:\\a.b\\E1.igs");
}

// A name is taken if it is on disk or in the list of names written in this run. For prt both E1
// and E1_1 are on disk, so the answer is E1_2 with variant 2. For stp nothing is on disk, but the
// list holds E1.STP, so E1_1 comes out.
TEST(FileNames, ATakenNameGetsTheFirstFreeVariant) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("E1.prt"), "x");
  kxtest::write_file(dir.file("E1_1.prt"), "x");
  written_name_list written;
  // The count is set by hand before the first add; the list is not cleared by anything else here.
  written.count = 0;
  MY_written_names_add(&written, (dir.path + "/E1.STP").c_str());
  struct Row {
    const char* ext;
    const char* want;
    int variant;
  } rows[] = {
      {"prt", "E1_2.prt", 2},   // on disk: E1 and E1_1
      {"stp", "E1_1.stp", 1},   // written in this run, compared without case
      {"stl", "E1.stl", 0},     // free
  };
  for (const Row& r : rows) {
    char out[EXPORT_PATH_BUFSIZE];
    // Starts at -1 so that the 0 of a free name has to come from the routine.
    int variant = -1;
    ASSERT_TRUE(MY_first_free_name((dir.path + "/E1").c_str(), r.ext, &written, out, &variant));
    EXPECT_EQ(std::string(out), dir.path + "/" + r.want);
    EXPECT_EQ(variant, r.variant);
  }
}

TEST(FileNames, AllFilesOfAnItemTakeOneFreeName) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("S_01.stp"), "x");
  kxtest::write_file(dir.file("P.prt"), "x");
  kxtest::write_file(dir.file("P_1.stl"), "x");
  written_name_list written;
  written.count = 0;
  MY_written_names_add(&written, (dir.path + "/W.IGS").c_str());
  // The last row passes prt_stp + 1 with a count of 1, which leaves stp alone; P.prt then no
  // longer matters and P is free.
  const char* const prt_stp[] = {"prt", "stp"};
  const char* const all[] = {"prt", "igs", "stp", "stl"};
  struct Row {
    const char* stem;
    const char* const* exts;
    int ext_count;
    const char* want;
    int variant;
  } rows[] = {
      {"S_01", prt_stp, 2, "S_01_1", 1},   // only the STEP file is taken: the part file moves too
      {"P", all, 4, "P_2", 2},             // P.prt taken, P_1.stl taken
      {"W", all, 4, "W_1", 1},             // written in this run, compared without case
      {"F", all, 4, "F", 0},               // free
      {"P", prt_stp + 1, 1, "P", 0},       // only the formats chosen count
  };
  for (const Row& r : rows) {
    char out[EXPORT_PATH_BUFSIZE];
    int variant = -1;
    ASSERT_TRUE(MY_first_free_stem((dir.path + "/" + r.stem).c_str(), r.exts, r.ext_count, &written, out, &variant))
        << r.stem;
    EXPECT_EQ(std::string(out), dir.path + "/" + r.want);
    EXPECT_EQ(variant, r.variant) << r.stem;
  }
}

// Zeros ahead of the number stay with the text: E007 splits into E00 and 7. A name of digits only
// has an empty text instead, so 010 gives 10. If no digit other than zero follows the text, as in
// E0 or E00, the whole name is text and the number is 0.
TEST(NameOrder, TextPartThenNumber) {
  struct Row {
    const char* name;
    const char* text;
    long number;
  } rows[] = {{"E1", "E", 1}, {"E007", "E00", 7}, {"010", "", 10}, {"A5", "A", 5}, {"ABC", "ABC", 0}, {"E10", "E", 10},
                {"E01", "E0", 1}, {"E00", "E00", 0}, {"E0", "E0", 0}, {"", "", 0}};
  for (const Row& r : rows) {
    char text[64];
    long number = -1;
    split_name_trailing_number(r.name, text, sizeof text, &number);
    EXPECT_STREQ(text, r.text) << r.name;
    EXPECT_EQ(number, r.number) << r.name;
  }
  kxtest::fresh_session();
  // The input is out of order on purpose. E10 stands before E2, as a plain text comparison would
  // also put it, but the numbers have to bring E2 first.
  std::vector<std::string> names = {"E1", "E10", "e3", "E2", "010", "A5"};
  std::vector<tag_t> bodies;
  for (size_t i = 0; i < names.size(); ++i) {
    bodies.push_back(kxfix::block(30.0 * i, 0, 0, 10, 10, 10));
    UF_OBJ_set_name(bodies.back(), names[i].c_str());
  }
  tag_t* sorted = nullptr;
  // The sorted tags come back in an array of their own, which the caller frees with UF_free.
  ASSERT_TRUE(solid_with_name_sor(bodies.data(), int(bodies.size()), &sorted, "D:\\kx_conf\\lang\\spark_solo_files.txt"));
  std::vector<std::string> got;
  for (size_t i = 0; i < bodies.size(); ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    UF_OBJ_ask_name(sorted[i], name);
    got.push_back(name);
  }
  UF_free(sorted);
  // Digits only first (empty text), then A, then E and e (equal without
  // case: first appearance first), each by number.
  EXPECT_EQ(got, (std::vector<std::string>{"010", "A5", "E1", "E2", "E10", "e3"}));
}

// Turns are in degrees, in quarter steps. The sizes are compared after rounding to two decimals:
// 20.001 and 20.004 are both 20.00, so Y does not count as longer and corner 2 gives 0, where X 20
// and Y 50 give 90. Five quarter turns are 450 degrees, which is 90 once the full turn is taken
// off.
TEST(Turning, SecondTurnTables) {
  struct Row {
    const char* what;
    int got;
    int want;
  } rows[] = {
      {"-1, X 50 Y 20, corner 3: half turn", MY_default_second_turn(-1, 50, 20, 3), 180},
      {"-1, X 20 Y 50, corner 1: 270", MY_default_second_turn(-1, 20, 50, 1), 270},
      {"-1, X 20 Y 50, corner 2: 90", MY_default_second_turn(-1, 20, 50, 2), 90},
      {"sizes equal to two decimals count as Y <= X", MY_default_second_turn(-1, 20.001, 20.004, 2), 0},
      {"-1, X 20 Y 10, corner 1: none", MY_default_second_turn(-1, 20, 10, 1), 0},
      {"+Z, Y longer, corner 3: 270", MY_default_second_turn(1, 10, 20, 3), 270},
      {"corner 2 to 2 for -1: 270", MY_corner_second_turn(-1, 2, 2), 270},
      {"corner 3 to 2 for -1: none", MY_corner_second_turn(-1, 3, 2), 0},
      {"fixed corner (3) from 1 for +Z: 90 x 5 mod 4", MY_corner_second_turn(1, 1, 3), 90},
      {"side face +X for +Z: 90", MY_side_face_second_turn(1, 3, 10, 20), 90},
      {"side face -Y for -Y: 0", MY_side_face_second_turn(2, 2, 10, 20), 0},
      {"no side face, Y longer: 90", MY_side_face_second_turn(1, 0, 10, 20), 90},
      {"corner pair 1,2 for +Z: 180", MY_corner_pair_second_turn(1, 1, 2), 180},
      {"corner pair 3,4 for +Z: none", MY_corner_pair_second_turn(1, 3, 4), 0},
      {"corner pair 4,3 for -3: 270", MY_corner_pair_second_turn(-3, 4, 3), 270},
      {"corner pair not in the table: none", MY_corner_pair_second_turn(1, 1, 3), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

// The box is centred on the origin, so it shows only which sizes change places; the sign of the
// turn shows in the reference. For direction 2, +90 about X brings y into z: the Y and Z half
// sizes 10 and 15 swap, and the reference height becomes 2. For -2 the same sizes swap, but the
// height is -2.
TEST(Turning, FirstTurnMovesTheRecordsBoxAndReference) {
  struct Row {
    int dir;
    double axis[3];
    double degrees;
    double min[3], max[3];
    double ref_z;
  } rows[] = {
      // box 10 x 20 x 30 about the centre (0, 0, 0), reference (1, 2, 3)
      {1, {0, 1, 0}, 180, {-5, -10, -15}, {5, 10, 15}, -3},
      {2, {1, 0, 0}, 90, {-5, -15, -10}, {5, 15, 10}, 2},
      {-2, {1, 0, 0}, -90, {-5, -15, -10}, {5, 15, 10}, -2},
      {3, {0, 1, 0}, 90, {-15, -10, -5}, {15, 10, 5}, -1},
      {-3, {0, 1, 0}, -90, {-15, -10, -5}, {15, 10, 5}, 1},
      {-1, {0, 0, 0}, 0, {-5, -10, -15}, {5, 10, 15}, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dir);
    spark_layout_record rec;
    // Fields the test does not set are zero, so the routine works only on the direction, the box
    // and the reference point.
    memset(&rec, 0, sizeof rec);
    rec.elec_dir = r.dir;
    const double min[3] = {-5, -10, -15}, max[3] = {5, 10, 15}, ref[3] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) rec.elec_box_min[k] = min[k], rec.elec_box_max[k] = max[k], rec.elec_point[k] = ref[k];
    double axis[3], degrees = 0;
    ASSERT_TRUE(MY_first_turn_record(&rec, axis, &degrees));
    // Compared exactly, not with a tolerance, so quarter turns must not leave rounding residue in
    // the axis, the box or the reference.
    EXPECT_EQ(degrees, r.degrees);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(axis[k], r.axis[k]);
      EXPECT_EQ(rec.elec_box_min[k], r.min[k]);
      EXPECT_EQ(rec.elec_box_max[k], r.max[k]);
    }
    EXPECT_EQ(rec.elec_point[2], r.ref_z);
  }
  spark_layout_record bad;
  memset(&bad, 0, sizeof bad);
  // Directions run from 1 to 3 with either sign in the table above; 7 is refused. The axis and
  // angle are not read after that, since they are not set here.
  bad.elec_dir = 7;
  double axis[3], degrees;
  EXPECT_FALSE(MY_first_turn_record(&bad, axis, &degrees));
}

TEST(Turning, MappedBoxCornersStayMinimumAndMaximum) {
  // A quarter turn about Z: X becomes Y and Y becomes -X.
  const double m[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  // The corners are changed in place. Mapped one by one, (0, 0, 0) stays and (10, 20, 5) becomes
  // (-20, 10, 5), so the old maximum now has the lower X. Sorting each coordinate again gives
  // (-20, 0, 0) and (0, 10, 5).
  double a[3] = {0, 0, 0}, b[3] = {10, 20, 5};
  map_box_corners(m, a, b);
  const double want_a[3] = {-20, 0, 0}, want_b[3] = {0, 10, 5};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a[k], want_a[k]);
    EXPECT_EQ(b[k], want_b[k]);
  }
}

TEST(ListFiles, GapFields) {
  // Three gaps come first, then the three counts, both in the order rough, middle, finish. The row
  // without counts shows it: 1 with 0.2, nothing for the middle count of 0, and 2 with 0.05.
  char defaults[6][EXPORT_DESCR_BUFSIZE] = {"0.2", "0.1", "0.05", "1", "0", "2"};
  struct Row {
    const char* what;
    bool counts;
    int rough, middle, finish;
    // Count and gap alternate for rough, middle and finish. A count of 0 empties its gap field too
    // but keeps the commas, so there are always five and the later columns do not shift.
    const char* want;
  } rows[] = {
      {"counts 3 and 1, none in the middle", true, 3, 0, 1, "3,0.25,,,1,0.055"},
      {"no counts: the defaults, a count of 0 empty", false, 0, 0, 0, "1,0.2,,,2,0.05"},
      {"all counts", true, 1, 2, 3, "1,0.25,2,0.1,3,0.055"},
      {"no finish", true, 1, 1, 0, "1,0.25,1,0.1,,"},
  };
  for (const Row& r : rows) {
    spark_attr_record a;
    memset(&a, 0, sizeof a);
    a.have_rough_number = r.counts;
    a.rough_number = r.rough, a.middle_number = r.middle, a.finish_number = r.finish;
    // The same gaps are set for every row. Without counts they must be ignored in favour of the
    // defaults, and 0.0549 has to appear rounded to 0.055.
    a.rough_space = 0.25, a.middle_space = 0.1, a.finish_space = 0.0549;
    char out[256];
    MY_list_gap_fields(&a, defaults, out, sizeof out);
    EXPECT_STREQ(out, r.want) << r.what;
  }
}

// The folder is chosen by range, not by an exact release: 9.99 still belongs to ug9, 12 to ug10,
// and both 1926 and 2999 to ug1953. Below 6 and from 3000 on there is no folder and the answer is
// null.
TEST(WriterRelease, TheBuildOfEachRelease) {
  struct Row {
    double release;
    const char* folder;
  } rows[] = {{5.9, nullptr}, {6.0, "ug6"},        {7.5, "ug7"},       {9.99, "ug9"},     {10, "ug10"},
              {12, "ug10"},   {1872, "ug1872"},    {1926, "ug1953"},   {2999, "ug1953"},  {3000, nullptr}};
  for (const Row& r : rows) {
    const char* got = MY_neutral_cad_writer_folder(r.release);
    // Null is replaced by a word on both sides, so a missing folder compares equal to an expected
    // one that is missing and reads clearly in a failure.
    EXPECT_STREQ(got ? got : "(none)", r.folder ? r.folder : "(none)") << r.release;
  }
}

// The distance is measured from the start of the strip, not from the row before. With 0, 3, 6 and
// a tolerance of 3, row 3 still belongs to the strip at 0, but 6 is too far from it and starts
// another. Measured from its neighbour, 6 would have joined the first strip.
TEST(Strips, StartsByYPosition) {
  struct Row {
    const char* what;
    std::vector<double> y;
    double tol;
    std::vector<double> starts;
  } rows[] = {
      {"0, 2.5, 5 within 3: two strips, 2.5 in both", {0, 2.5, 5}, 3, {0, 5}},
      {"ends of the tolerance count as within", {0, 3, 6}, 3, {0, 6}},
      {"one row", {1, 1, 1.5}, 3, {1}},
      {"apart", {0, 10, 20}, 3, {0, 10, 20}},
      {"none", {}, 3, {}},
  };
  for (const Row& r : rows) {
    double starts[8];
    int n = MY_y_strip_starts(r.y.data(), int(r.y.size()), r.tol, starts, 8);
    // Only the first n starts are filled, so the expected vector is compared with just that part;
    // for no rows n is 0 and both are empty.
    EXPECT_EQ(std::vector<double>(starts, starts + n), r.starts) << r.what;
  }
  // Three rows this far apart would give three starts, but the array has room for one. The count
  // returned must be what was stored, since callers read that many.
  double one[1];
  const double many[3] = {0, 10, 20};
  EXPECT_EQ(MY_y_strip_starts(many, 3, 1, one, 1), 1) << "no more starts than room";
}

// The exports' checks before writing: each value refused with its message,
// nothing shown for an accepted one.
TEST(OkChecks, StartNamesFormatsAndListNames) {
  // Placeholder texts, each different, so that a match shows which of them the check picked.
  char texts[4][FRAME_TEXT_BUFSIZE] = {"no start", "no digit", "a point", "no format"};
  // Climbs out of its folder. Both name checks must refuse it, and the message has to mention the
  // name.
  const std::string unsafe = "..\\E1";
  struct Case {
    const char* name;
    // Kept as a function so that the check runs inside the loop, after the new session is opened;
    // run while the table is built, its message would be lost to that session. The lambdas capture
    // by reference, so the texts and long names are declared ahead of the table.
    std::function<int()> check;
    const char* message;   // "": accepted, nothing shown
  };
  // The first lengths refused: a start name may have 31 characters and a list name 399, and the
  // rows just below these limits are accepted.
  const std::string long_name(32, 'A'), long_list(400, 'L');
  const std::vector<Case> cases = {
      {"numbered start", [&] { return MY_export_numbered_start_acceptable("E1", texts); }, ""},
      {"empty start", [&] { return MY_export_numbered_start_acceptable("", texts); }, "no start"},
      {"start without digit", [&] { return MY_export_numbered_start_acceptable("E", texts); }, "no digit"},
      {"start with point", [&] { return MY_export_numbered_start_acceptable("E.1", texts); }, "a point"},
      {"start of 31", [&] { return MY_export_start_name_fits(std::string(31, 'A').c_str()); }, ""},
      {"start of 32", [&] { return MY_export_start_name_fits(long_name.c_str()); }, "起始名称太长"},
      {"no start given", [&] { return MY_export_start_name_fits(""); }, ""},
      {"start leaving its folder", [&] { return MY_export_start_name_fits(unsafe.c_str()); }, "E1"},
      {"part only", [&] { return MY_export_formats_acceptable(1, 0, 0, 0, "none"); }, ""},
      {"no format", [&] { return MY_export_formats_acceptable(0, 0, 0, 0, "none"); }, "none"},
      {"x_t with step", [&] { return MY_export_formats_acceptable(0, 1, 0, 1, "none"); }, "x_t"},
      {"list of 399", [&] { return MY_export_list_name_fits(std::string(399, 'L').c_str()); }, ""},
      {"list of 400", [&] { return MY_export_list_name_fits(long_list.c_str()); }, "列表文件名太长"},
      {"list leaving its folder", [&] { return MY_export_list_name_fits(unsafe.c_str()); }, "E1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::fresh_session();
    const bool accepted = c.message[0] == '\0';
    EXPECT_EQ(c.check(), accepted ? 1 : 0);
    // Read only after the check has run. The session is new for each case, so whatever is shown
    // comes from this check alone.
    const std::string shown = kx::session().transcript.text_of("message");
    if (accepted)
      EXPECT_EQ(shown, "");
    else
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
  }
}

}  // namespace

// The STL writer replaces an older file only once every solid is in the new
// one: a failed solid answers 0 and leaves the older file as it was, with no
// empty or temporary file; a whole write holds the facets of every solid
// (read back from the bytes: a 4-byte count at 80, 50 bytes a facet).
TEST(StlWriter, AnOlderFileGoesOnlyForAWholeNewOne) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  // Works on a copy of the configuration, so the STL files land in the temporary folder. The
  // session maps D:\kx_conf to it, which is why the same file is written under one path and read
  // under the other.
  std::filesystem::copy(kxtest::source_dir() + "/conf", conf, std::filesystem::copy_options::recursive);
  kxtest::fresh_session("stl.prt", conf);
  tag_t solids[2] = {kxfix::block(0, 0, 0, 10, 20, 30), kxfix::block(50, 0, 0, 5, 5, 5)};
  const std::string older = "an older file";
  kxtest::write_file(conf + "/temp/E.stl", older);
  // The second solid fails when the first has already been put in the new file, which is the point
  // where a writer working directly on E.stl would have lost the older one.
  ASSERT_EQ(kx_fail_call("UF_STD_put_solid_in_stl_file", 2, 1), 0);
  EXPECT_EQ(MY_write_stl_file(solids, 2, "D:\\kx_conf\\temp\\E.stl", NULL_TAG), 0);
  EXPECT_EQ(kxtest::read_file(conf + "/temp/E.stl"), older);
  EXPECT_FALSE(std::filesystem::exists(conf + "/temp/E.stl.kxnew"));
  // The next write has to run without a fault, so that its answer of 1 stands for both solids.
  kx_clear_faults();
  ASSERT_EQ(MY_write_stl_file(solids, 2, "D:\\kx_conf\\temp\\E.stl", NULL_TAG), 1);
  std::string bytes = kxtest::read_file(conf + "/temp/E.stl");
  // 80 bytes of header and 4 of count have to be there before the count is copied out.
  ASSERT_GE(bytes.size(), 84u);
  uint32_t facets = 0;
  memcpy(&facets, bytes.data() + 80, 4);
  EXPECT_GE(facets, 24u) << "two boxes: at least 12 triangles each";
  // Ties the count to the real size: with 24 facets the file has 84 + 1200 = 1284 bytes. A count
  // that missed the facets of one solid, or a file cut short, would not fit.
  EXPECT_EQ(bytes.size(), 84u + 50u * facets);
  EXPECT_FALSE(std::filesystem::exists(conf + "/temp/E.stl.kxnew"));
}
