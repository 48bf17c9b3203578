// Files chosen in the multi-file picker: the program's reply file, the
// stand-in's, and replies that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "annotate.h"
#include "core/session.hpp"
#include "kxtest.hpp"
#include "ui/driver.hpp"

namespace {

// One path as the reply file stores it: a fixed-size field filled up with zero bytes. A path of
// the full size or longer would lose its terminating zero here.
std::string record(const std::string& path) {
  std::string r = path;
  r.resize(SEL_MORE_FILE_PATH_BUFSIZE, '\0');
  return r;
}

// The count comes first as four bytes, lowest first, so 2 is 02 00 00 00 and -1 is four ff bytes.
// It is passed apart from the paths so that a reply can announce more files than it holds.
std::string reply(int announced, const std::vector<std::string>& paths) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<unsigned>(announced) >> (8 * i)) & 0xff);
  for (const auto& p : paths) bytes += record(p);
  return bytes;
}

// A configuration folder with the catalogue and a temp folder; with a
// prepared reply, the picker program is a script that leaves it as its
// answer and writes the arguments it got.
struct PickerConf {
  kxtest::TempDir dir;
  explicit PickerConf(const std::string* prepared) {
    mkdir(dir.file("lang").c_str(), 0755);
    mkdir(dir.file("temp").c_str(), 0755);
    kxtest::write_file(dir.file("lang/my_func.txt"),
                       kxtest::read_file(kxtest::source_dir() + "/conf/lang/my_func.txt"));
    if (prepared == nullptr) return;
    mkdir(dir.file("exe").c_str(), 0755);
    kxtest::write_file(dir.file("prepared.dat"), *prepared);
    // The shell's printf repeats its format for each argument and ends each with a bar, so a
    // filter split at its blanks would show as "CGM|Files|..." instead of one piece. The reply is
    // copied into the temp folder when the script runs, not before.
    std::string script = "#!/bin/sh\nprintf '%s|' \"$@\" > '" + dir.file("args.txt") + "'\ncp '" +
                         dir.file("prepared.dat") + "' '" + dir.file("temp/multi_document_chooser.dat") + "'\n";
    kxtest::write_file(dir.file("exe/multi_document_chooser_app.exe"), script);
    chmod(dir.file("exe/multi_document_chooser_app.exe").c_str(), 0755);
  }
};

// The names are released with free, unlike the arrays from the host, which go to UF_free.
void free_all(int count, char* names[]) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
}

TEST(FilePicks, TheProgramsReply) {
  // The short third reply must yield no names at all, not the two that are there. The last one is
  // two bytes long and needs its explicit length, as the string would otherwise end at its zero
  // byte.
  struct Row {
    const char* what;
    std::string reply;
    int result;
    std::vector<std::string> names;
  } rows[] = {
      {"two files", reply(2, {"D:\\cgm\\panel.a.cgm", "D:\\cgm\\b.cgm"}), 1, {"D:\\cgm\\panel.a.cgm", "D:\\cgm\\b.cgm"}},
      {"no file chosen", reply(0, {}), 1, {}},
      {"three announced, two there", reply(3, {"a.cgm", "b.cgm"}), 0, {}},
      {"a negative count", reply(-1, {}), 0, {}},
      {"no count at all", std::string("\1\0", 2), 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PickerConf conf(&r.reply);
    kxtest::fresh_session("test.prt", conf.dir.path);
    kx::session().config.record_programs = false;  // the script is the picker
    int count = -1;
    char* names[SEL_MORE_FILE_MAX];
    EXPECT_EQ(MY_sel_more_file(&count, names, "CGM Files (*.cgm) $ *.cgm"), r.result);
    // Stops on a wrong count, because the entries of names beyond those the routine filled are
    // uninitialised.
    ASSERT_EQ(count, static_cast<int>(r.names.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(std::string(names[i]), r.names[i]);
    free_all(count, names);
    EXPECT_EQ(kxtest::read_file(conf.dir.file("args.txt")), "CGM Files (*.cgm) $ *.cgm|")
        << "the filter is one argument";
    struct stat st;
    // The file must exist exactly when the result is 0; choosing no file is a whole reply, so it
    // is deleted too.
    EXPECT_EQ(stat(conf.dir.file("temp/multi_document_chooser.dat").c_str(), &st) == 0, r.result == 0)
        << "a reply read whole is deleted; one that is not stays";
  }
}

TEST(FilePicks, TheStandInAnswersThroughTheReplyFile) {
  PickerConf conf(nullptr);
  kxtest::fresh_session("test.prt", conf.dir.path);
  // The cancel ends the list of files and does not discard it: the result is still 1, with both
  // names in the order given.
  kx::use_answers_text("file /work/a.cgm\nfile /work/b.cgm\ncancel\n", "answers.txt");
  int count = -1;
  char* names[SEL_MORE_FILE_MAX];
  ASSERT_EQ(MY_sel_more_file(&count, names, "CGM Files (*.cgm) $ *.cgm"), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::string(names[0]), "/work/a.cgm");
  EXPECT_EQ(std::string(names[1]), "/work/b.cgm");
  free_all(count, names);
  struct stat st;
  EXPECT_NE(stat(conf.dir.file("temp/multi_document_chooser.dat").c_str(), &st), 0);
}

}  // namespace
