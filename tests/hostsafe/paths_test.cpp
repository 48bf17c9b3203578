// Windows paths from commands and configuration: where they land on this
// machine, and which names are refused before any file is touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "kx_win.h"
#include "kxtest.hpp"
#include "win/paths.hpp"

namespace fs = std::filesystem;

namespace {

struct PathsFixture : ::testing::Test {
  kxtest::TempDir conf, install, drives;
  void SetUp() override {
    kxtest::fresh_session("t.prt", conf.path);
    kx::session().config.install_dir = install.path;
    kx::session().config.drive_root = drives.path;
    fs::create_directories(conf.path + "/temp");
    fs::create_directories(drives.path + "/e/NC");
  }
};

// ".." resolves as Windows resolves it: against the folders named before it,
// and at a drive's root it stays at that root. Nothing lands outside the
// drives' folder, whatever the number of steps up.
TEST_F(PathsFixture, StepsUpStopAtTheDriveRoot) {
  struct Case { std::string win, machine; };
  const Case cases[] = {
      {"D:\\kx_conf\\temp\\..\\..\\..\\X.xls", drives.path + "/d/X.xls"},
      {"D:\\kx_conf\\temp\\..\\..\\..\\..\\..\\..\\etc\\X.xls", drives.path + "/d/etc/X.xls"},
      {"E:\\NC\\..\\..\\x", drives.path + "/e/x"},
      {"E:\\..\\..", drives.path + "/e"},
      {"e:/NC/../../../../tmp/y.nc", drives.path + "/e/tmp/y.nc"},
      // Inside the configuration folder ".." is just a step back.
      {"D:\\kx_conf\\temp\\..\\temp\\a.dat", conf.path + "/temp/a.dat"},
      {"D:\\kx_conf\\.\\temp\\\\b.dat", conf.path + "/temp/b.dat"},
      // Leaving the configuration folder by ".." and naming it again comes back in.
      {"D:\\kx_conf\\..\\KX_CONF\\temp\\c.dat", conf.path + "/temp/c.dat"},
      // A step out of the configuration folder is on drive D, not in it.
      {"D:\\kx_conf\\..\\d.dat", drives.path + "/d/d.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::map_path(c.win), c.machine) << c.win;
}

// The drives' folder holds whatever a step-up path writes: the file a
// command opens through it is there and nowhere above.
TEST_F(PathsFixture, AFileWrittenThroughStepsUpStaysOnTheDrive) {
  const std::string name = "escaped-" + fs::path(drives.path).filename().string() + ".txt";
  FILE* f = kx_fopen(("E:\\NC\\..\\..\\..\\" + name).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(drives.path + "/e/" + name));
  EXPECT_FALSE(fs::exists(fs::path(drives.path).parent_path() / name));
}

// In code page 936 the trail byte of a double-byte character may be 0x5C,
// the backslash: such a character is one name, not a folder and a name.
TEST_F(PathsFixture, DoubleByteCharactersWithABackslashTrailStayWhole) {
  const std::string shu = "\xCA\x5C";    // a character whose trail byte is 0x5C
  const std::string biao = "\xB1\xED";   // an ordinary one
  struct Case { std::string win, machine; };
  const Case cases[] = {
      {"E:\\NC\\" + shu + ".nc", drives.path + "/e/NC/" + shu + ".nc"},
      {"E:\\NC\\" + biao + shu + "\\a.nc", drives.path + "/e/NC/" + biao + shu + "/a.nc"},
      // The trail byte before ".." is no separator: the points belong to the
      // name, which keeps its folder or, ending in a point, is refused.
      {"E:\\NC\\" + shu + "..b\\x", drives.path + "/e/NC/" + shu + "..b/x"},
      {"E:\\NC\\" + shu + "..\\x", ""},
      {"D:\\kx_conf\\temp\\" + shu + "\\b.dat", conf.path + "/temp/" + shu + "/b.dat"},
      // UTF-8 "\xE4\xB8\xAD" ends in a byte that could lead a double-byte
      // character, but no trail byte is a slash: the ".." after it is one.
      {"E:\\NC\\\xE4\xB8\xAD/..\\x.nc", drives.path + "/e/NC/x.nc"},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::map_path(c.win), c.machine) << c.win;

  // Written and read back under the same single name.
  FILE* f = kx_fopen(("E:\\NC\\" + shu + ".nc").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(drives.path + "/e/NC/" + shu + ".nc"));
  EXPECT_EQ(std::distance(fs::directory_iterator(drives.path + "/e/NC"), fs::directory_iterator()), 1);
}

// Case folding leaves the bytes of a double-byte character alone: two names
// that differ only in a trail byte that happens to be a letter are two names.
TEST_F(PathsFixture, CaseFoldingDoesNotTouchTrailBytes) {
  const std::string upper = "\xB0\x41", lower = "\xB0\x61";   // trail bytes 'A' and 'a'
  kxtest::write_file(drives.path + "/e/NC/" + upper + ".txt", "upper");
  EXPECT_EQ(kx::map_path("E:\\nc\\" + lower + ".txt"), drives.path + "/e/NC/" + lower + ".txt");
  EXPECT_EQ(kx::map_path("E:\\nc\\" + upper + ".TXT"), drives.path + "/e/NC/" + upper + ".txt");
}

// Names Windows will not give a file or folder are refused before any file
// call: the mapping is empty, opening and making fail, nothing appears.
TEST_F(PathsFixture, DeviceNamesAndTrailingDotsAndBlanksAreRefused) {
  const char* const refused[] = {
      "E:\\NC\\CON\\", "E:\\NC\\con", "E:\\NC\\Con.txt", "E:\\NC\\nul.tar.gz", "E:\\NC\\PRN\\a.nc",
      "E:\\NC\\aux", "E:\\NC\\COM1", "E:\\NC\\com9.nc", "E:\\NC\\LPT1\\x", "E:\\NC\\lpt5.xlsx",
      "E:\\NC\\CON .txt", "D:\\kx_conf\\temp\\nul", "E:\\NC\\name.", "E:\\NC\\name \\a.nc",
      "E:\\NC\\folder.\\a.nc", "E:\\NC\\a.nc ", "E:\\NC\\...", "CON", "list\\aux.xls",
      // A refused name is refused even when a later ".." would step over it.
      "E:\\NC\\CON\\..\\a.nc",
  };
  for (const char* p : refused) {
    EXPECT_EQ(kx::map_path(p), "") << p;
    char out[512];
    EXPECT_EQ(kx_map_path(p, out, sizeof out), -1) << p;
    EXPECT_EQ(kx_fopen(p, "wb"), nullptr) << p;
    EXPECT_NE(kx_mkdir(p), 0) << p;
  }
  // Nothing was made under the drives.
  EXPECT_EQ(std::distance(fs::directory_iterator(drives.path + "/e/NC"), fs::directory_iterator()), 0);
  EXPECT_THROW(kx::write_file_atomic(kx::map_path("E:\\NC\\CON"), "x"), kx::Error);
}

// Names that only look like device names, or have points inside, are ordinary.
TEST_F(PathsFixture, NamesThatOnlyResembleDeviceNamesPass) {
  struct Case { std::string win, machine; };
  const Case cases[] = {
      {"E:\\NC\\E_list_CON.xlsx", drives.path + "/e/NC/E_list_CON.xlsx"},
      {"E:\\NC\\CONSOLE.nc", drives.path + "/e/NC/CONSOLE.nc"},
      {"E:\\NC\\COM10", drives.path + "/e/NC/COM10"},
      {"E:\\NC\\COM0", drives.path + "/e/NC/COM0"},
      {"E:\\NC\\LPT", drives.path + "/e/NC/LPT"},
      {"E:\\NC\\a.b.c", drives.path + "/e/NC/a.b.c"},
      {"E:\\NC\\.hidden", drives.path + "/e/NC/.hidden"},
      {"E:\\NC\\ lead", drives.path + "/e/NC/ lead"},
      {"E:\\NC\\", drives.path + "/e/NC"},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::map_path(c.win), c.machine) << c.win;
}

}  // namespace
