// The planner's bridge bindings: release bands, answers outside them, the
// stand-in bridges doing their work through the host, and missing
// libraries or exports reported in the listing.
#include <dlfcn.h>

#include <filesystem>
#include <functional>

#include "planbuild.h"
#include "planbuild_fixture.hpp"
#include "program_folder_titler.h"
#include "kx_fault.h"
#include "my_func.h"
#include "uf_curve.h"
#include "uf_param.h"

namespace fs = std::filesystem;

namespace {

// Pins the table of bridge folders by release, then drives the planner's bridge calls and reads
// their effect back from the host. The fixture makes one geometry chain and one cutter; a test
// sets the session's release, makes operations through the factory call and checks the answers,
// the listing, the libraries' own output and the count of reported failures. The listing is often
// compared whole, so shown text is cleared before the call under test. The failure count is not
// reset, so tests read it before a call and compare the difference.
TEST(PlannerBridgeBands, FolderByRelease) {
  struct Case {
    double release;
    const char *locator, *factory, *cloner, *steady, *stream, *titler;
  };
  // nullptr stands for no bridge at that release. The rows sit inside and at the edges of the
  // bands: 3000 still has its folders while 3000.5 has none, and 8.95 keeps ug8.5 for the locator
  // but has no steady folder.
  const Case cases[] = {
      {3.9, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {6, nullptr, "ug4", nullptr, nullptr, nullptr, nullptr},
      {7.5, "ug7", "ug7.5", "ug7", nullptr, nullptr, nullptr},
      {8.5, "ug8.5", "ug8.5", "ug8.5", nullptr, "ug8.5", "ug8.5"},
      {8.95, "ug8.5", "ug8.5", "ug8.5", nullptr, "ug8.5", "ug8.5"},
      {12, "ug10", "ug12", "ug12", "ug12", "ug11", "ug11"},
      {1847, "ug10", "ug12", "ug12", "ug12", "ug11", "ug1847"},
      {3000, "ug10", "ug12", "ug12", "ug12", "ug11", "ug1847"},
      {3000.5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
    // rows without a folder need no branch of their own.
    EXPECT_STREQ(planner_bridge_folder(PLANNER_BRIDGE_CUTTER_ENTRY_LOCATOR, c.release), c.locator);
    EXPECT_STREQ(planner_bridge_folder(PLANNER_BRIDGE_MACHINING_STEP_FACTORY, c.release), c.factory);
    EXPECT_STREQ(planner_bridge_folder(PLANNER_BRIDGE_MACHINING_STEP_CLONER, c.release), c.cloner);
    EXPECT_STREQ(planner_bridge_folder(PLANNER_BRIDGE_STEADY_PASS_SPACING, c.release), c.steady);
    EXPECT_STREQ(planner_bridge_folder(PLANNER_BRIDGE_STREAM_CUTTER_LINK, c.release), c.stream);
    EXPECT_STREQ(program_folder_titler_folder(c.release), c.titler);
  }
}

struct Bindings : plantest::CamScene {
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG, cutter = NULL_TAG;
  void SetUp() override {
    // The base set-up goes first: the groups below hang under geom_root, which this fixture does
    // not set itself.
    plantest::CamScene::SetUp();
    mcs = group(UF_NCGEOM_create, "MCS", geom_root);
    workpiece = group(UF_NCGEOM_create, "WORKPIECE_KX", mcs);
    cutter = tool();
  }
  tag_t make_oper(const char* subtype = "CAVITY_MILL") {
    // Operations come from the planner's own factory call, not straight from the host, so the
    // result depends on the release set at that moment: NULL_TAG where the factory has no build,
    // as at 3001.
    return call_machining_step_factory("TT", subtype, program_root, cutter, workpiece);
  }
  tag_t point(double x, double y, double z) {
    double at[3] = {x, y, z};
    tag_t p = NULL_TAG;
    UF_CURVE_create_point(at, &p);
    return p;
  }
};

TEST_F(Bindings, StandInsWorkThroughTheHostOnEveryBandTheyServe) {
  // By the folder table, 8.5 takes its bridges from ug8.5 and has none for the steady spacing,
  // while 12 and 1847 differ in the titler's folder alone (ug11 against ug1847).
  for (const char* release : {"NX V8.5", "NX V12.0.2.9", "NX 1847"}) {
    SCOPED_TRACE(release);
    kx::session().config.release = release;
    clear_shown();
    tag_t op = make_oper();
    ASSERT_NE(op, NULL_TAG);
    // The tags start as NULL_TAG and the queries' return codes are not looked at: a query that
    // fails to answer shows up as a mismatch in the comparisons below.
    tag_t t = NULL_TAG, g = NULL_TAG, p = NULL_TAG;
    UF_OPER_ask_cutter_group(op, &t);
    UF_OPER_ask_geom_group(op, &g);
    UF_OPER_ask_program_group(op, &p);
    EXPECT_EQ(t, cutter);
    EXPECT_EQ(g, workpiece);
    EXPECT_EQ(p, program_root);

    tag_t copy = call_copy_oper(op);
    ASSERT_NE(copy, NULL_TAG);
    UF_OPER_ask_program_group(copy, &p);
    EXPECT_EQ(p, program_root);
    tag_t sub = group(UF_NCPROG_create, "PROGRAM", program_root);
    // The group is the first argument and the operation the second. The group is new in this pass,
    // so its member list must be exactly the one copy.
    EXPECT_NE(call_move_oper_to_group(sub, copy), 0);
    EXPECT_EQ(members(sub), std::vector<tag_t>{copy});

    tag_t pts[2] = {point(1, 2, 3), point(4, 5, 6)};
    EXPECT_EQ(call_cutter_entry_locator(op, 2, pts), 1);
    int n = 0;
    UF_CAMGEOM_custom_point_t* got = nullptr;
    ASSERT_EQ(UF_CAMGEOM_ask_custom_points(op, UF_CAMGEOM_cut_region_start_type, &n, &got), 0);
    // The count is asserted before got[1] is read, as a shorter list would be indexed past its
    // end. The array belongs to the caller and goes back through UF_free.
    ASSERT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(got[1].point[2], 6);
    UF_free(got);

    tag_t contour = make_oper("FIXED_CONTOUR");
    bool old = release == std::string("NX V8.5");   // no constant stepover below 8.9
    // At 8.5 the call answers 0 and the operation keeps the 0.1 it was made with; at 12 and 1847
    // it answers 1 and the 0.15 given is read back. The refusal at 8.5 is silent, as the empty
    // listing checked further down shows.
    EXPECT_EQ(call_steady_pass_spacing(contour, 0.15, 0.09), old ? 0 : 1);
    double step = 0;
    UF_PARAM_ask_double_value(contour, UF_PARAM_STEPOVER_DIST, &step);
    EXPECT_EQ(step, old ? 0.1 : 0.15);

    tag_t ref = tool("D10R1");
    // This call returns nothing, so its effect can be seen only by asking the operation for its
    // reference tool.
    call_stream_cutter_link(contour, ref);
    tag_t got_ref = NULL_TAG;
    UF_OPER_ask_ref_cutter(contour, &got_ref);
    EXPECT_EQ(got_ref, ref);

    EXPECT_EQ(call_program_folder_titler(sub, "CORE-R01"), 1);
    EXPECT_EQ(name_of(sub), "CORE-R01");
    EXPECT_EQ(listing(), "");
    // These lines come from the libraries themselves and prove that the bridges did the work. The
    // results alone would not: the titling, for one, also succeeds at releases that have no titler
    // bridge.
    EXPECT_NE(outside().find("machining_step_cloner: copy_oper"), std::string::npos);
    EXPECT_NE(outside().find("cutter_entry_locator: "), std::string::npos);
    EXPECT_NE(outside().find("program_folder_titler: "), std::string::npos);
    // Nothing to move is refused, and the refusal is said and counted for the run's end.
    int refused_before = MY_reported_call_failures();
    EXPECT_EQ(call_move_oper_to_group(sub, NULL_TAG), 0);
    EXPECT_EQ(listing(), "\n 未能移入组 CORE-R01, 仍在原来的组中!\n");
    EXPECT_EQ(MY_reported_call_failures(), refused_before + 1);
    // A point that cannot be read sets none of them, and the operation is named.
    clear_shown();
    // Read again because the refused move above has already raised the count by one.
    int before = MY_reported_call_failures();
    // A good point stands before the unreadable one, so a call that set points one by one would
    // leave a partial result. The two points from the first call must still be there instead.
    tag_t some[2] = {point(7, 8, 9), NULL_TAG};
    EXPECT_EQ(call_cutter_entry_locator(op, 2, some), 0);
    EXPECT_EQ(MY_reported_call_failures(), before + 1) << "kept host start counted for the run's end";
    int n2 = 0;
    UF_CAMGEOM_custom_point_t* got2 = nullptr;
    ASSERT_EQ(UF_CAMGEOM_ask_custom_points(op, UF_CAMGEOM_cut_region_start_type, &n2, &got2), 0);
    EXPECT_EQ(n2, 2) << "the points set before stay as they were";
    UF_free(got2);
    EXPECT_NE(listing().find("下刀点未能设定"), std::string::npos) << listing();
  }
}

TEST_F(Bindings, ReleasesOutsideTheBandsCallNothingAndAnswerAsTheTableSays) {
  // Made once before the loop, because at 3001 the factory makes nothing and the other calls still
  // need an operation to work on.
  tag_t op = make_oper();   // release 12
  ASSERT_NE(op, NULL_TAG);
  tag_t pts[1] = {point(0, 0, 0)};
  // `factory` is a yes or no, not a tag to compare. An answer of 1 does not prove that a bridge
  // ran: the locator has no folder at 6 or 3001 and still answers 1, and the steady call without a
  // bridge answers 0 at 6 and 7.5 but 1 at 8.95 and 3001.
  struct Case { const char* release; tag_t factory; int locator, steady; bool titled; };
  const Case cases[] = {
      {"NX V6.0", 1, 1, 0, true},      // the factory has a ug4 build for 4 to 7
      {"NX V7.5", 1, 1, 0, true},      // titled directly below 8
      {"NX V8.95", 1, 1, 1, true},     // no steady bridge from 8.9 to 9: answered 1
      {"NX 3001", 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    kx::session().config.release = c.release;
    clear_shown();
    EXPECT_EQ(make_oper() != NULL_TAG, c.factory != 0);
    EXPECT_EQ(call_cutter_entry_locator(op, 1, pts), c.locator);
    EXPECT_EQ(call_steady_pass_spacing(op, 0.1, 0.06), c.steady);
    tag_t sub = group(UF_NCPROG_create, "PROGRAM", program_root);
    EXPECT_EQ(call_program_folder_titler(sub, "P-F01"), c.titled ? 1 : 0);
    EXPECT_EQ(name_of(sub) == "P-F01", c.titled);
    // A release without a bridge is not an installation fault, so nothing may be listed, unlike
    // the missing library of the last test.
    EXPECT_EQ(listing(), "");
  }
  // Release 6 cannot copy or move an operation through the cloner.
  kx::session().config.release = "NX V6.0";
  // Cleared so that the empty outside() at the end shows that none of the three calls reached a
  // library.
  clear_shown();
  EXPECT_EQ(call_copy_oper(op), NULL_TAG);
  EXPECT_EQ(call_tran_oper(op, 0, 0, 1), 0);
  EXPECT_EQ(call_move_oper_to_group(program_root, op), 0);
  EXPECT_EQ(outside(), "");
}

TEST_F(Bindings, AFactoryFailureLeavesNoOperationBehind) {
  // A tool or a programme group cannot be the geometry parent.
  int before = 0;
  // The cycle starts from NULL_TAG and ends by giving it back, so t is ready for the second count
  // without being reset.
  tag_t t = NULL_TAG;
  while ((t = UF_OBJ_cycle_objs_in_part(part, UF_machining_operation_type, t)) != NULL_TAG) ++before;
  EXPECT_EQ(call_machining_step_factory("TT", "CAVITY_MILL", program_root, cutter, cutter), NULL_TAG);
  EXPECT_EQ(call_machining_step_factory("TT", "CAVITY_MILL", program_root, cutter, program_root), NULL_TAG);
  EXPECT_EQ(call_machining_step_factory("TT", "NO_SUCH_KIND", program_root, cutter, workpiece), NULL_TAG);
  EXPECT_EQ(call_machining_step_factory(nullptr, "CAVITY_MILL", program_root, cutter, workpiece), NULL_TAG);
  int after = 0;
  while ((t = UF_OBJ_cycle_objs_in_part(part, UF_machining_operation_type, t)) != NULL_TAG) ++after;
  // A returned NULL_TAG alone would not show a half-made operation left in the part; the equal
  // counts do.
  EXPECT_EQ(after, before);
}

TEST_F(Bindings, StandInsRefuseAWrongGuard) {
  // The libraries are loaded straight from their folders, past the planner, because only a direct
  // call can hand them a guard other than KX_CALLER_GUARD.
  std::string app = kxtest::build_dir() + "/install/kx/application/";
  tag_t op = make_oper();
  tag_t pts[1] = {point(1, 1, 1)};
  void* locator = dlopen((app + "ug10/cutter_entry_locator.so").c_str(), RTLD_NOW);
  void* steady = dlopen((app + "ug12/steady_pass_spacing.so").c_str(), RTLD_NOW);
  void* stream = dlopen((app + "ug11/stream_cutter_link.so").c_str(), RTLD_NOW);
  void* titler = dlopen((app + "ug1847/program_folder_titler.so").c_str(), RTLD_NOW);
  ASSERT_TRUE(locator && steady && stream && titler) << dlerror();
  // dlsym gives an untyped address, so the function types from the headers must match the exports
  // exactly; nothing checks them at run time.
  auto locate = reinterpret_cast<cutter_entry_locator_fn>(dlsym(locator, "cutter_entry_locator"));
  auto space = reinterpret_cast<steady_pass_spacing_fn>(dlsym(steady, "steady_pass_spacing"));
  auto link = reinterpret_cast<stream_cutter_link_fn>(dlsym(stream, "stream_cutter_link"));
  auto title = reinterpret_cast<program_folder_titler_fn>(dlsym(titler, "program_folder_titler"));
  EXPECT_EQ(locate(op, 1, pts, KX_CALLER_GUARD + 1), 0);
  int n = 0;
  UF_CAMGEOM_custom_point_t* got = nullptr;
  UF_CAMGEOM_ask_custom_points(op, UF_CAMGEOM_cut_region_start_type, &n, &got);
  UF_free(got);
  EXPECT_EQ(n, 0);
  tag_t contour = make_oper("FIXED_CONTOUR");
  EXPECT_EQ(space(contour, 0.3, 0.2, 0), 0);
  double step = 0;
  UF_PARAM_ask_double_value(contour, UF_PARAM_STEPOVER_DIST, &step);
  EXPECT_EQ(step, 0.1);
  tag_t ref = tool("D10R1"), got_ref = NULL_TAG;
  link(contour, ref, 0);
  UF_OPER_ask_ref_cutter(contour, &got_ref);
  EXPECT_EQ(got_ref, NULL_TAG);
  // Starts at a value that is neither answer, so the 0 expected after the wrong guard can only
  // have been written by the library.
  int named = 7;
  title(program_root, "X", &named, 0);
  EXPECT_EQ(named, 0);
  title(cutter, "X", &named, KX_CALLER_GUARD);   // not a programme group
  EXPECT_EQ(named, 0);
  EXPECT_NE(name_of(cutter), "X");
  // Closed after the last call through the function pointers, which lead nowhere once their
  // library is unloaded.
  for (void* lib : {locator, steady, stream, titler}) dlclose(lib);
  EXPECT_NE(outside().find("wrong guard"), std::string::npos);
}

// The reference-tool bridge answers nothing: a tool the host refuses it is
// found on the operation afterwards and counted, and the operation keeps no
// reference tool; a sound call on the same operation counts nothing.
TEST_F(Bindings, AReferenceToolTheHostRefusesIsCounted) {
  kx::session().config.release = "NX V12.0.2.9";
  tag_t contour = make_oper("FIXED_CONTOUR");
  ASSERT_NE(contour, NULL_TAG);
  tag_t ref = tool("D10R1");
  clear_shown();
  int before = MY_reported_call_failures();
  // Makes the host call that sets the reference tool fail. The fault is cleared straight after the
  // link call, so the queries and the second link below meet a working host.
  ASSERT_EQ(kx_fail_call("UF_OPER_set_ref_cutter", 1, 1), 0);
  call_stream_cutter_link(contour, ref);
  kx_clear_faults();
  tag_t got = NULL_TAG;
  ASSERT_EQ(UF_OPER_ask_ref_cutter(contour, &got), 0);
  EXPECT_EQ(got, NULL_TAG);
  EXPECT_EQ(MY_reported_call_failures(), before + 1);
  EXPECT_NE(listing().find("stream_cutter_link.dll 未能完成"), std::string::npos) << listing();
  clear_shown();
  before = MY_reported_call_failures();
  call_stream_cutter_link(contour, ref);
  ASSERT_EQ(UF_OPER_ask_ref_cutter(contour, &got), 0);
  EXPECT_EQ(got, ref);
  EXPECT_EQ(MY_reported_call_failures(), before);
  EXPECT_EQ(listing(), "");
}

TEST_F(Bindings, MissingLibrariesAndExportsAreReportedInTheListing) {
  kxtest::TempDir install;
  // Points the planner at an empty folder, so a library can be found only after `place` has put
  // one there.
  kx::session().config.install_dir = install.path;
  auto place = [&](const std::string& folder, const std::string& file) {
    fs::create_directories(install.path + "/kx/application/" + folder);
    // The copied library loads but lacks the wanted functions. Under the expected name it turns
    // the first shortfall, no library, into the second, no export.
    fs::copy_file(kxtest::build_dir() + "/test-bridges/no_bridge_function.so",
                  install.path + "/kx/application/" + folder + "/" + file + ".so", fs::copy_options::overwrite_existing);
  };
  tag_t pts[1] = {point(0, 0, 0)};
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* library;
    const char* export_name;
  };
  // Stays NULL_TAG throughout. The library is looked for before the operation is used, so the
  // listing names the missing library and not the bad tag.
  tag_t op = NULL_TAG;
  const Case cases[] = {
      {"locator", [&] { EXPECT_EQ(call_cutter_entry_locator(op, 1, pts), 0); }, "cutter_entry_locator", "cutter_entry_locator"},
      {"factory", [&] { EXPECT_EQ(make_oper(), NULL_TAG); }, "machining_step_factory", "machining_step_factory"},
      {"copy", [&] { EXPECT_EQ(call_copy_oper(op), NULL_TAG); }, "machining_step_cloner", "copy_oper"},
      {"tran", [&] { EXPECT_EQ(call_tran_oper(op, 0, 0, 1), 0); }, "machining_step_cloner", "tran_oper"},
      {"move", [&] { EXPECT_EQ(call_move_oper_to_group(program_root, op), 0); }, "machining_step_cloner", "move_oper_to_group"},
      {"steady", [&] { EXPECT_EQ(call_steady_pass_spacing(op, 0.1, 0.1), 0); }, "steady_pass_spacing", "steady_pass_spacing"},
      {"stream", [&] { call_stream_cutter_link(op, cutter); }, "stream_cutter_link", "stream_cutter_link"},
      {"titler", [&] { EXPECT_EQ(call_program_folder_titler(program_root, "A"), 0); }, "program_folder_titler", "program_folder_titler"},
  };
  kx::session().config.release = "NX V12.0.2.9";
  // Matched to the cases by position, one entry for each, with the cloner's folder three times. A
  // case added or moved needs the same change here.
  const char* folder_of[] = {"ug10", "ug12", "ug12", "ug12", "ug12", "ug12", "ug11", "ug11"};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy, tran and move cases share one library, so the file placed for one would otherwise
    // be found by the next, and its check for a missing library would fail.
    fs::remove_all(install.path + "/kx");
    clear_shown();
    // Each shortfall is one failure for the run's end, which must not say done.
    int before = MY_reported_call_failures();
    c.call();
    EXPECT_EQ(listing(), std::string("\n找不到库文件 ") + c.library + ".dll, 请检查系统的安装!");
    EXPECT_EQ(MY_reported_call_failures(), before + 1);
    place(folder_of[i++], c.library);
    clear_shown();
    before = MY_reported_call_failures();
    // The same call again: the planner must look for the library anew and not remember that it was
    // missing.
    c.call();
    EXPECT_EQ(listing(), std::string("\n在 ") + c.library + ".dll 库中找不到 " + c.export_name + " 函数!");
    EXPECT_EQ(MY_reported_call_failures(), before + 1);
    EXPECT_TRUE(messages().empty());
  }
}

}  // namespace
