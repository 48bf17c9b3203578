// The host's folder listing and file moves, as the batch queue and the NC
// folder opener use them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "kx_win.h"
#include "kxtest.hpp"

namespace {

// Checks the host's Windows-style file search and file move against files made in a temporary
// folder. The list helper gathers each hit's name and attributes in the order the search returns
// them, and the first test compares that order as well as the contents.
struct Listed {
  std::string name;
  DWORD attributes;
};

std::vector<Listed> list(const std::string& pattern) {
  std::vector<Listed> out;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  // A missing folder and a pattern without hits both end here as an empty list, with no handle to
  // close.
  if (search == INVALID_HANDLE_VALUE) return out;
  // The opening call has already delivered the first hit, so it is stored before the next is asked
  // for.
  do out.push_back({found.cFileName, found.dwFileAttributes});
  while (FindNextFileA(search, &found));
  FindClose(search);
  return out;
}

TEST(FolderListing, PatternsAttributesAndPlainPaths) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("a.prt"), "x");
  kxtest::write_file(dir.file("B.PRT"), "x");
  kxtest::write_file(dir.file(".hidden.prt"), "x");
  kxtest::write_file(dir.file("locked.prt"), "x");
  ::chmod(dir.file("locked.prt").c_str(), 0444);
  ::mkdir(dir.file("ok").c_str(), 0755);
  struct Row {
    const char* name;
    DWORD attributes;
  } rows[] = {
      {".hidden.prt", FILE_ATTRIBUTE_HIDDEN},
      {"B.PRT", FILE_ATTRIBUTE_ARCHIVE},
      {"a.prt", FILE_ATTRIBUTE_ARCHIVE},
      {"locked.prt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
  };
  // The pattern ignores case and so finds B.PRT, and the hits come in byte order: dot, capitals,
  // small letters.
  std::vector<Listed> got = list(dir.path + "/*.prt");
  ASSERT_EQ(got.size(), sizeof rows / sizeof rows[0]);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, rows[i].name);
    EXPECT_EQ(got[i].attributes, rows[i].attributes) << rows[i].name;
  }
  std::vector<Listed> all = list(dir.path + "/*.*");
  EXPECT_EQ(all.size(), 7u);  // ".", ".." and the five entries
  // Without a wildcard the search returns the folder's own entry, not what it holds.
  std::vector<Listed> folder = list(dir.path + "/ok");
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(folder[0].attributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(list(dir.path + "/missing").empty());
  EXPECT_TRUE(list(dir.path + "/*.temp").empty());
  ::chmod(dir.file("locked.prt").c_str(), 0644);
}

// Each move works on what the one before left behind; a non-zero result means the file was moved.
TEST(FolderListing, MovesNeverReplaceUnasked) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("from.prt"), "new");
  kxtest::write_file(dir.file("to.prt"), "old");
  EXPECT_EQ(kx_move_file(dir.file("from.prt").c_str(), dir.file("to.prt").c_str(), 0), 0);
  EXPECT_EQ(kxtest::read_file(dir.file("to.prt")), "old");
  EXPECT_EQ(kxtest::read_file(dir.file("from.prt")), "new");
  EXPECT_NE(kx_move_file(dir.file("from.prt").c_str(), dir.file("to.prt").c_str(), 1), 0);
  EXPECT_EQ(kxtest::read_file(dir.file("to.prt")), "new");
  EXPECT_NE(kx_move_file(dir.file("to.prt").c_str(), dir.file("moved.prt").c_str(), 0), 0);
  EXPECT_EQ(kxtest::read_file(dir.file("moved.prt")), "new");
}

}  // namespace
