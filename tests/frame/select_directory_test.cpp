// A folder chosen through the file box: the folder of the chosen name, the
// default name in the start folder, a cancelled box.
#include <gtest/gtest.h>

#include <string>

#include "kxtest.hpp"
#include "select_directory.h"
#include "ui/driver.hpp"

namespace {

TEST(SelectDirectory, TheChosenNamesFolderIsTakenCancelLeavesTheOutput) {
  struct Case {
    const char *start, *answers;
    int result;
    const char *folder;
  } cases[] = {
      {"D:\\nc", "file D:\\nc\\queue\\any.prt\n", 1, "D:\\nc\\queue"},
      {"D:\\nc\\", "ok\n", 1, "D:\\nc"},   // the default name "a" in the start folder
      {"", "ok\n", 1, "D:"},               // no start: D:\a
      {"D:\\nc", "cancel\n", 0, "untouched"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answers);
    kxtest::fresh_session();
    kx::use_answers_text(c.answers, "answers.txt");
    char folder[260] = "untouched";
    EXPECT_EQ(MY_select_directory(c.start, folder, sizeof folder), c.result);
    EXPECT_STREQ(folder, c.folder);
  }
}

}  // namespace
