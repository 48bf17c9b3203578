// Bridge binding: the release tables, loading the real naming bridge from the
// install folder, and a missing library or function reported in the listing.
#include <dlfcn.h>

#include <cstring>

#include "frame_fixture.hpp"
#include "install_root_locator.h"
#include "kx_fault.h"
#include "my_func.h"
#include "uf_obj.h"

namespace fs = std::filesystem;

namespace {

TEST(BridgeTables, FolderAndFileByRelease) {
  struct Case { double release; const char* region; const char* titler; };
  const Case cases[] = {
      {3.9, nullptr, nullptr},
      {4.0, "ug4", nullptr},
      {5.5, "ug5", nullptr},
      {6.0, "ug6", "ug6\\history_node_titler.dll"},
      {7.0, "ug7", "ug7\\history_node_titler_old.dll"},
      {7.2, "ug7", "ug7\\history_node_titler_old.dll"},
      {7.5, "ug7.5", "ug7\\history_node_titler.dll"},
      {8.0, "ug8", "ug7\\history_node_titler.dll"},
      {11.0, "ug8", "ug10\\history_node_titler.dll"},
      {12.0, "ug12", "ug10\\history_node_titler.dll"},
      {1847.0, "ug1847", "ug10\\history_node_titler.dll"},
      {2999.9, "ug1847", "ug10\\history_node_titler.dll"},
      {3000.0, nullptr, "ug10\\history_node_titler.dll"},
      {3000.5, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const char* region = MY_region_pull_shim_folder(c.release);
    const char* titler = MY_history_node_titler_file(c.release);
    EXPECT_STREQ(region, c.region) << c.release;
    EXPECT_STREQ(titler, c.titler) << c.release;
  }
}

TEST(BridgeTables, TheAutomaticElectrodesFaceCopyAndSheetGrowingFolders) {
  struct Case { double release; const char* peel; const char* grow; };
  const Case cases[] = {
      {3.9, nullptr, nullptr},   {4.0, "ug4", "ug4"},           {7.9, "ug7", "ug7"},
      {8.4, "ug8", "ug8"},       {8.5, "ug8.5", "ug8.5"},       {11.5, "ug11", "ug11"},
      {12.0, "ug12", "ug12"},    {1846.9, "ug12", "ug12"},      {1847.0, "ug12", "ug1847"},
      {3000.0, "ug12", "ug1847"}, {3000.5, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(MY_surface_peel_copy_folder(c.release), c.peel) << c.release;
    EXPECT_STREQ(MY_sheet_grow_shim_folder(c.release), c.grow) << c.release;
  }
}

const std::string kTitlerMissingLibrary = "\n找不到库文件 history_node_titler.dll, 请与岚拓自动化科技联系!";
const std::string kTitlerMissingFunction = "\n在 history_node_titler.dll 库中找不到 history_node_titler 函数!";
const std::string kShimMissingLibrary = "\n找不到库文件 region_pull_shim.dll, 请与岚拓自动化科技联系!";
const std::string kShimMissingFunction = "\n在 region_pull_shim.dll 库中找不到 region_pull_shim 函数!";

struct Binding : frametest::FrameTest {
  kxtest::TempDir install;
  std::string name_of(tag_t obj) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(obj, name);
    return name;
  }
  // Puts a built library at <install>/kx/application/<folder>/<file>.so.
  void place(const std::string& built, const std::string& folder, const std::string& file) {
    fs::create_directories(install.path + "/kx/application/" + folder);
    fs::copy_file(built, install.path + "/kx/application/" + folder + "/" + file + ".so",
                  fs::copy_options::overwrite_existing);
  }
  std::string test_bridge(const std::string& name) { return kxtest::build_dir() + "/test-bridges/" + name + ".so"; }
};

TEST_F(Binding, InstallFolderHasNoTrailingSeparator) {
  struct Case { std::string configured, answered; };
  const Case cases[] = {{"C:\\Program Files\\KX NX", "C:\\Program Files\\KX NX"},
                        {"C:\\Program Files\\KX NX\\", "C:\\Program Files\\KX NX"},
                        {"C:\\", "C:"},
                        {std::string(300, 'p'), ""}};
  for (const Case& c : cases) {
    kx::session().config.install_win = c.configured;
    char path[INSTALL_ROOT_PATH_BUFSIZE];
    get_ug_path(path);
    EXPECT_EQ(std::string(path), c.answered);
  }
}

TEST_F(Binding, NamingBridgeOfTheReleaseNamesTheObject) {
  // The build's own install folder with the real bridges.
  struct Case { const char* release; bool named; };
  const Case cases[] = {{"NX V12.0.2", true}, {"NX V7.2", true}, {"NX V7.5", true}, {"NX V6.0", true},
                        {"NX 3000", true},     {"NX V5.0", false}, {"NX 3001", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    clear_shown();
    kx::session().config.release = c.release;
    tag_t obj = add_object();
    call_history_node_titler(obj, "ELEC_01");
    EXPECT_EQ(name_of(obj), c.named ? "ELEC_01" : "");
    EXPECT_EQ(listing(), "");
  }
}

TEST_F(Binding, NamingBridgeIgnoresWrongGuardNullTagAndEmptyName) {
  void* lib = dlopen((kxtest::build_dir() + "/install/kx/application/ug10/history_node_titler.so").c_str(), RTLD_NOW);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto titler = reinterpret_cast<history_node_titler_fn>(dlsym(lib, "history_node_titler"));
  ASSERT_NE(titler, nullptr);
  tag_t obj = add_object();
  UF_OBJ_set_name(obj, "OLD");
  titler(obj, "NEW", KX_CALLER_GUARD + 1);
  EXPECT_EQ(name_of(obj), "OLD");
  titler(obj, "", KX_CALLER_GUARD);
  EXPECT_EQ(name_of(obj), "OLD");
  titler(NULL_TAG, "NEW", KX_CALLER_GUARD);
  tag_t gone = add_object();
  UF_OBJ_delete_object(gone);
  titler(gone, "NEW", KX_CALLER_GUARD);   // no longer exists: ignored
  titler(obj, "NEW", KX_CALLER_GUARD);
  EXPECT_EQ(name_of(obj), "NEW");
  dlclose(lib);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Binding, MissingLibraryOrFunctionIsReportedInTheListing) {
  kx::session().config.install_dir = install.path;
  tag_t obj = add_object();
  const double dir[3] = {0, 0, 1}, pt[3] = {0, 0, 0};
  struct Case {
    const char* what;
    const char* release;
    std::function<void()> setup;
    std::string titler_listing;
    std::string shim_listing;
  };
  const Case cases[] = {
      {"nothing installed", "NX V12.0", [] {}, kTitlerMissingLibrary, kShimMissingLibrary},
      {"the old build missing", "NX V7.2", [] {}, kTitlerMissingLibrary, kShimMissingLibrary},
      {"libraries without the functions", "NX V12.0",
       [&] {
         place(test_bridge("no_bridge_function"), "ug10", "history_node_titler");
         place(test_bridge("no_bridge_function"), "ug12", "region_pull_shim");
       },
       kTitlerMissingFunction, kShimMissingFunction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(install.path + "/kx");
    c.setup();
    kx::session().config.release = c.release;
    clear_shown();
    // Each missing bridge is a failure of the run, counted as a failed call
    // is: a run that goes on without it must not end with "done".
    int before = MY_reported_call_failures();
    call_history_node_titler(obj, "X");
    EXPECT_EQ(listing(), c.titler_listing);
    EXPECT_EQ(MY_reported_call_failures(), before + 1);
    clear_shown();
    before = MY_reported_call_failures();
    tag_t feature = 77;
    EXPECT_EQ(call_region_pull_shim(obj, dir, pt, "0", "10", &feature), 0);
    EXPECT_EQ(feature, 77u);
    EXPECT_EQ(listing(), c.shim_listing);
    EXPECT_EQ(MY_reported_call_failures(), before + 1);
    EXPECT_TRUE(messages().empty());
  }
}

// An install folder the host cannot name (its variable's read fails) finds no
// library: said in the listing and counted with the failed calls, so the
// run that goes on without the bridge does not end with "done".
TEST_F(Binding, UnknownInstallFolderIsAFailureTheRunCounts) {
  kx::session().config.install_dir = install.path;
  kx::session().config.release = "NX V12.0";
  place(test_bridge("fake_region_pull_shim"), "ug12", "region_pull_shim");
  tag_t obj = add_object();
  const double dir[3] = {0, 0, 1}, pt[3] = {0, 0, 0};
  const std::string unknown = "\n找不到 NX 安装目录 (UGII_ROOT_DIR), 扩展库无法加载!";
  clear_shown();
  const int before = MY_reported_call_failures();
  ASSERT_EQ(kx_fail_call("UF_translate_variable", 1, UF_err_fault_injected), 0);
  tag_t feature = 77;
  EXPECT_EQ(call_region_pull_shim(obj, dir, pt, "0", "10", &feature), 0);
  kx_clear_faults();
  EXPECT_EQ(feature, 77u);
  EXPECT_EQ(listing(), unknown + kShimMissingLibrary);
  EXPECT_EQ(MY_reported_call_failures(), before + 1);
  // the same library found once the folder is known: nothing counted
  clear_shown();
  call_region_pull_shim(obj, dir, pt, "0", "10", &feature);
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(MY_reported_call_failures(), before + 1);
}

TEST_F(Binding, ExtrusionBridgeFromTheReleaseFolder) {
  kx::session().config.install_dir = install.path;
  place(test_bridge("fake_region_pull_shim"), "ug7.5", "region_pull_shim");
  place(test_bridge("fake_region_pull_shim"), "ug8", "region_pull_shim");
  const double dir[3] = {0, 0, 1}, pt[3] = {0, 0, 0};
  struct Case { const char* release; int result; bool called; };
  const Case cases[] = {{"NX V7.5", 1, true}, {"NX V11.0", 1, true}, {"NX 3000", 0, false}, {"NX V3.0", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    kx::session().config.release = c.release;
    clear_shown();
    tag_t face = add_object(UF_face_type), feature = NULL_TAG;
    EXPECT_EQ(call_region_pull_shim(face, dir, pt, "LIMIT_A", "20", &feature), c.result);
    EXPECT_EQ(feature, c.called ? face + 1000 : NULL_TAG);
    EXPECT_EQ(name_of(face), c.called ? "LIMIT_A" : "");
    EXPECT_EQ(listing(), "");
  }
  // Without a place for the feature the extrusion is made but not answered as done.
  kx::session().config.release = "NX V7.5";
  tag_t face = add_object(UF_face_type);
  EXPECT_EQ(call_region_pull_shim(face, dir, pt, "LIMIT_B", "20", nullptr), 0);
  EXPECT_EQ(name_of(face), "LIMIT_B");
}

TEST_F(Binding, SheetBridgesMissingOrOutsideTheTable) {
  kx::session().config.install_dir = install.path;
  tag_t obj = add_object();
  struct Case {
    const char* what;
    const char* release;
    bool with_functionless_libraries;
    int grown;
    std::string listing;
  };
  const Case cases[] = {
      {"nothing installed", "NX V12.0", false, 0,
       "\n找不到库文件 surface_peel_copy.dll, 请检查安装目录中的扩展库!"
       "\n找不到库文件 sheet_grow_shim.dll, 请检查安装目录中的扩展库!"},
      {"libraries without the functions", "NX V12.0", true, 0,
       "\n在 surface_peel_copy.dll 库中找不到 surface_peel_copy 函数!"
       "\n在 sheet_grow_shim.dll 库中找不到 sheet_grow_shim 函数!"},
      {"a release beyond the table: no copy, nothing to grow", "NX 3001", false, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(install.path + "/kx");
    if (c.with_functionless_libraries) {
      place(test_bridge("no_bridge_function"), "ug12", "surface_peel_copy");
      place(test_bridge("no_bridge_function"), "ug12", "sheet_grow_shim");
    }
    kx::session().config.release = c.release;
    clear_shown();
    const int before = MY_reported_call_failures();
    tag_t feature = 77;
    EXPECT_EQ(call_surface_peel_copy(obj, &feature), 0);
    EXPECT_EQ(feature, NULL_TAG);
    tag_t edges[1] = {obj};
    EXPECT_EQ(call_sheet_grow_shim(edges, 1, 5.0), c.grown);
    EXPECT_EQ(listing(), c.listing);
    // one failure counted per bridge listed missing, none for a release
    // that has no bridge to load
    EXPECT_EQ(MY_reported_call_failures(), before + (c.listing.empty() ? 0 : 2));
    EXPECT_TRUE(messages().empty());
  }
}

}  // namespace
