// Dialog-state files: a whole record or the defaults, the field checks a
// command applies to a stored record, and writes that fail.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "frame_fixture.hpp"
#include "kx_fault.h"
#include "my_func.h"

namespace {

// A record as a command keeps it: a colour, a height and a name.
struct SampleState {
  int color;
  double height;
  char name[16];
};

const SampleState kDefaults = {186, 10.0, "DEFAULT"};

// What a command does when its dialog opens.
SampleState open_dialog(const char* path) {
  SampleState s = kDefaults;
  if (!MY_read_dialog_state(path, &s, sizeof s)) return kDefaults;
  s.color = MY_state_int_or_default(s.color, 1, 216, kDefaults.color);
  s.height = MY_state_real_or_default(s.height, 0.0, 1000.0, kDefaults.height);
  if (!MY_state_text_is_terminated(s.name, sizeof s.name)) std::strcpy(s.name, kDefaults.name);
  return s;
}

struct DialogState : frametest::FrameTest {
  const std::string path = "D:\\kx_conf\\temp\\sample.dat";
  std::string file() const { return conf_file("temp/sample.dat"); }
};

TEST_F(DialogState, ReadingTrustsOnlyAWholeCheckedRecord) {
  SampleState stored = {36, 25.5, "E1"};
  std::string whole(reinterpret_cast<const char*>(&stored), sizeof stored);
  SampleState bad_color = stored;
  bad_color.color = 999;
  SampleState bad_height = stored;
  bad_height.height = std::nan("");
  SampleState no_end = stored;
  std::memset(no_end.name, 'x', sizeof no_end.name);
  auto bytes = [](const SampleState& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); };

  struct Case { const char* what; std::string content; int color; double height; std::string name; };
  const Case cases[] = {
      {"missing file", "<none>", 186, 10.0, "DEFAULT"},
      {"whole record", whole, 36, 25.5, "E1"},
      {"cut to half", whole.substr(0, sizeof stored / 2), 186, 10.0, "DEFAULT"},
      {"one byte short", whole.substr(0, sizeof stored - 1), 186, 10.0, "DEFAULT"},
      {"empty file", "", 186, 10.0, "DEFAULT"},
      {"longer file: the record at its start", whole + "tail", 36, 25.5, "E1"},
      {"colour out of range", bytes(bad_color), 186, 25.5, "E1"},
      {"height not a number", bytes(bad_height), 36, 10.0, "E1"},
      {"name without terminator", bytes(no_end), 36, 25.5, "DEFAULT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file());
    if (c.content != "<none>") kxtest::write_file(file(), c.content);
    SampleState s = open_dialog(path.c_str());
    EXPECT_EQ(s.color, c.color);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(std::string(s.name), c.name);
  }
}

TEST_F(DialogState, WritingRoundTripsAndReportsAFailedWrite) {
  SampleState s = {12, 3.5, "E7"};
  EXPECT_EQ(MY_write_dialog_state(path.c_str(), &s, sizeof s, kxtest::gbk("写默认值错误!").c_str()), 1);
  EXPECT_EQ(kxtest::read_file(file()).size(), sizeof s);
  SampleState back = open_dialog(path.c_str());
  EXPECT_EQ(back.color, 12);
  EXPECT_STREQ(back.name, "E7");
  EXPECT_TRUE(messages().empty());

  // The folder temp gone (a cleaned-up configuration folder): skipping the
  // write without a word, as was done, lost every dialog's values each run;
  // the folder is made and the values kept.
  std::filesystem::remove_all(std::filesystem::path(file()).parent_path());
  EXPECT_EQ(MY_write_dialog_state(path.c_str(), &s, sizeof s, kxtest::gbk("写默认值错误!").c_str()), 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(kxtest::read_file(file()).size(), sizeof s);
  EXPECT_EQ(open_dialog(path.c_str()).color, 12);

  // A folder that cannot be made (the one above it is missing too): said
  // with the command's text, and no folder made.
  EXPECT_EQ(MY_write_dialog_state("D:\\kx_conf\\no_such_folder\\deeper\\x.dat", &s, sizeof s,
                                  kxtest::gbk("写默认值错误!").c_str()),
            0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "写默认值错误!");
  EXPECT_FALSE(std::filesystem::exists(conf_file("no_such_folder")));
  clear_shown();

  // A device is never written over nor replaced.
  EXPECT_EQ(MY_write_dialog_state("/dev/full", &s, sizeof s, kxtest::gbk("写默认值错误!").c_str()), 0);
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // A write, sync or rename that fails: reported, and the values
  // remembered before stay whole.
  for (const char* call : {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"}) {
    SCOPED_TRACE(call);
    clear_shown();
    SampleState other = {40, 1.0, "E9"};
    ASSERT_EQ(kx_fail_call(call, 1, UF_err_fault_injected), 0);
    EXPECT_EQ(MY_write_dialog_state(path.c_str(), &other, sizeof other, kxtest::gbk("写默认值错误!").c_str()), 0);
    kx_clear_faults();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "写默认值错误!");
    SampleState kept = open_dialog(path.c_str());
    EXPECT_EQ(kept.color, 12);
    EXPECT_STREQ(kept.name, "E7");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(file()).parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no scratch file left";
  }
}

TEST_F(DialogState, PathPerCommandOrPerRelease) {
  kx::session().config.release = "NX V12.0.2.9";
  char out[FRAME_PATH_BUFSIZE];
  EXPECT_STREQ(MY_dialog_state_path("outline_pull_solid", 0, out), "D:\\kx_conf\\temp\\outline_pull_solid.dat");
  EXPECT_STREQ(MY_dialog_state_path("sinker_plinth_setup", 1, out), "D:\\kx_conf\\temp\\sinker_plinth_setup_12.dat");
  EXPECT_EQ(MY_dialog_state_path(std::string(300, 'n').c_str(), 0, out), nullptr);
  EXPECT_STREQ(out, "");
}

}  // namespace
