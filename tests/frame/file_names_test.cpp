// File names made from object names: the rule every writer holds them to,
// and the mending the sheet writers use. A judge of the test's own, written
// from what Windows refuses, checks every mended name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "kxtest.hpp"
#include "my_func.h"

namespace {

// What Windows refuses in one file name, read byte by byte with the
// double-byte characters of code page 936 taken whole.
bool windows_takes_as_file(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
  // ".." climbs only as a path part; with no separator and no trailing
  // point it cannot stand alone.
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x81 && c <= 0xfe && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7f || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
      return false;
  }
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                         "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                         "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  for (const char* device : kDevices)
    if (stem == device) return false;
  return true;
}

// Folders as a shop types them for NC files and hand-offs: a drive, then
// names each of which Windows takes as a file of a folder.
TEST(FileNames, TypedFoldersAreDrivePathsOnly) {
  struct Row {
    const char* path;
    bool safe;
  } rows[] = {
      {"E:\\NC", true},               {"E:\\NC\\", true},           {"d:\\电极\\NC\\M2026", true},
      {"E:\\", true},                 {"/tmp/nc", false},             {"/", false},
      {"..\\NC", false},              {"E:\\NC\\..\\..\\x", false},  {"E:\\NC\\.\\x", false},
      {"\\\\?\\E:\\NC", false},        {"\\\\host\\share\\NC", false}, {"E:NC", false},
      {"E:/NC", false},               {"E:\\\\NC", false},          {"NC", false},
      {"", false},                    {"1:\\NC", false},            {"E:\\NC\\CON", false},
      {"E:\\N?C", false},             {"E:\\NC \\x", false},        {"E:\\NC\\a\tb", false},
  };
  for (const Row& r : rows) {
    std::string path = kxtest::gbk(r.path);
    EXPECT_EQ(MY_drive_folder_is_safe(path.c_str()) == 1, r.safe) << r.path;
  }
  // a component whose second byte is a backslash stays one component
  const char gbk_backslash[] = {'E', ':', '\\', '\x95', '\x5c', '\0'};
  EXPECT_EQ(MY_drive_folder_is_safe(gbk_backslash), 1);
}

TEST(FileNames, OnlyNamesThatStayInTheFolder) {
  struct Row {
    const char* name;
    bool safe;
  } rows[] = {
      {"E1", true},          {"E-01_JX", true},    {"电极1", true},      {"", false},
      {"..\\E1", false},     {"..", false},        {"a/b", false},       {"a\\b", false},
      {"C:E1", false},       {"E1*", false},       {"E?", false},        {"E\"1", false},
      {"E<1>", false},       {"E|1", false},       {"E1.", false},       {"E1 ", false},
      {" E1", false},        {"E\t1", false},      {"a..b", true},      {"E\x7f" "1", false},
      // Windows device names open the device, with an extension or not.
      {"CON", false},        {"con", false},       {"PRN", false},       {"AUX.stp", false},
      {"nul.prt", false},    {"COM1", false},      {"com9.igs", false},  {"LPT1", false},
      {"Lpt9.x.y", false},   {"CON .txt", false},  {"COM1.png", false},
      // Names that only begin like one are files.
      {"CON1", true},        {"COM0", true},       {"COM10", true},      {"LPT", true},
      {"CONSOLE.prt", true}, {"E_CON", true},      {"AUXE1", true},      {"COM1_.png", true},
  };
  for (const Row& r : rows) {
    std::string name = kxtest::gbk(r.name);
    EXPECT_EQ(MY_file_name_is_safe(name.c_str()) == 1, r.safe) << r.name;
    EXPECT_EQ(windows_takes_as_file(name), r.safe) << "the judge disagrees with the table: " << r.name;
  }
  EXPECT_EQ(MY_file_name_is_safe(nullptr), 0);
  // A double-byte character whose second byte is a backslash is one
  // character, not a separator.
  EXPECT_TRUE(MY_file_name_is_safe("\x81\x5c" "1"));
}

TEST(FileNames, MendedNamesKeepTheRule) {
  struct Case {
    const char* what;
    const char* name;
    const char* file;
    int changed;
  } cases[] = {
      {"a plain name", "E12-3", "E12-3", 0},
      {"up and out", "..\\x", ".._x", 1},
      {"a folder below", "sub/E1", "sub_E1", 1},
      {"a drive", "C:\\Windows\\E1", "C__Windows_E1", 1},
      {"points only", "..", "__", 1},
      {"one point", ".", "_", 1},
      {"what a name cannot hold", "a*b?c\"d<e>f|g", "a_b_c_d_e_f_g", 1},
      {"a control byte", "E\x01" "1", "E_1", 1},
      {"points inside a name stay", "E1..2.5", "E1..2.5", 0},
      {"one point inside stays", "E1.2.5", "E1.2.5", 0},
      {"trailing points and blanks", "E1. .", "E1___", 1},
      {"a leading blank", " E1", "_E1", 1},
      {"an electrode named after a device", "COM1", "COM1_", 1},
      {"a device in lower case", "lpt9", "lpt9_", 1},
      {"a device with an extension", "nul.x", "nul_.x", 1},
      {"a device with blanks before the point", "CON .x", "CON_ .x", 1},
      {"only the start of a device", "COM10", "COM10", 0},
      {"empty", "", "_", 1},
      // 甲 (BC D7), then a character whose second byte is a backslash (B0 5C).
      {"double-byte characters whole", "\xbc\xd7\xb0\x5c" "1", "\xbc\xd7\xb0\x5c" "1", 0},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(MY_make_file_name_safe(c.name, out, sizeof out), c.changed) << c.what;
    EXPECT_STREQ(out, c.file) << c.what;
    EXPECT_TRUE(windows_takes_as_file(out)) << c.what << ": " << out;
  }
}

TEST(FileNames, EveryDeviceSpellingIsMendedEvenInAShortField) {
  const char* const stems[] = {"con", "Prn", "AUX", "nUl", "COM1", "com5", "LPT1", "lpt9"};
  const char* const tails[] = {"", ".png", ".pdf.x", " .txt", "."};
  for (const char* stem : stems)
    for (const char* tail : tails)
      for (size_t size : {size_t(64), std::string(stem).size() + 1}) {
        std::string name = std::string(stem) + tail;
        char out[64];
        MY_make_file_name_safe(name.c_str(), out, size);
        EXPECT_TRUE(windows_takes_as_file(out)) << name << " in " << size << " bytes: " << out;
        EXPECT_TRUE(MY_file_name_is_safe(out)) << name << ": " << out;
      }
}

TEST(FileNames, AShortFieldCutsWholeCharacters) {
  char small[4];
  EXPECT_EQ(MY_make_file_name_safe("A\xbc\xd7\xb0\x5c", small, sizeof small), 0);
  EXPECT_STREQ(small, "A\xbc\xd7");
  char cut[4];
  MY_make_file_name_safe("E1..E2", cut, sizeof cut);
  EXPECT_STREQ(cut, "E1_") << "a name cut before its point keeps no trailing point";
}

}  // namespace
