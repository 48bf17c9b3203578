// The configuration key merge on temporary copies of the configuration
// folder: which blocks go in, where, and what the files look like after one
// and two runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "config_merge.h"
#include "kx_fileattr.h"
#include "core/session.hpp"
#include "kxtest.hpp"
#include "my_func.h"

namespace fs = std::filesystem;

namespace {

// A configuration folder with the repository's catalogues and nothing else.
struct MergeConf {
  kxtest::TempDir dir;
  std::string conf;
  // The folders and catalogues must be in place before the session starts on conf. From then on
  // D:\kx_conf in a machine path means this folder.
  MergeConf() {
    conf = dir.file("conf");
    fs::create_directories(conf + "/updata");
    fs::create_directories(conf + "/temp");
    fs::copy(kxtest::source_dir() + "/conf/lang", conf + "/lang", fs::copy_options::recursive);
    kxtest::fresh_session("merge.prt", conf);
  }
  // Writes the text as GBK, the encoding the configuration files are compared in, and makes
  // missing parent folders, so rel may name a subfolder.
  void put(const std::string& rel, const std::string& utf8) {
    fs::create_directories(fs::path(conf + "/" + rel).parent_path());
    kxtest::write_file(conf + "/" + rel, kxtest::gbk(utf8));
  }
  // Returns the raw bytes without converting them, so expected text with Chinese characters must
  // go through gbk first.
  std::string get(const std::string& rel) { return kxtest::read_file(conf + "/" + rel); }
  // config_rel becomes part of a machine path and needs backslashes (sub\my.def), while put and
  // get take the same file with a slash.
  int merge(const std::string& config_rel, const std::string& update_name) {
    std::string config = "D:\\kx_conf\\" + config_rel;
    std::string update = "D:\\kx_conf\\updata\\" + update_name;
    return MY_merge_update_file(config.c_str(), update.c_str());
  }
  // The text of all message boxes since the session began; empty means that no box was shown.
  std::string messages() { return kx::session().transcript.text_of("message"); }
};

// The line before a brace names the key to look for. Only the lines between the braces are
// written, so the key is repeated inside, and the comment on the first line never reaches the
// configuration file.
const char* kTwoBlocks =
    "# new keys of this edition\n"
    "old_key:\n"
    "{\n"
    "old_key:\n"
    "1\n"
    "}\n"
    "new_key:\n"
    "{\n"
    "new_key:\n"
    "5\n"
    "# 新配置项\n"
    "}\n";

// The rows also fix the spacing. Text ending in a line end gets two empty lines before the first
// added block, text without one gets one: "a: 1" becomes "a: 1", an empty line, "c:", "3". Two
// added blocks are one empty line apart. In the rows that write a block, its key stands alone on a
// line inside the braces, because that is the line the second run looks for.
TEST(KeyMerge, BlocksGoInWhereTheirKeyLineIsMissing) {
  struct Case {
    const char* name;
    const char* config;
    const char* update;
    const char* after;
  } cases[] = {
      {"one key missing: its block after an empty line", "old_key:\n1\n", kTwoBlocks,
       "old_key:\n1\n\n\nnew_key:\n5\n# 新配置项\n"},
      {"two blocks: one empty line before the first only", "x:\n1\n", kTwoBlocks,
       "x:\n1\n\n\nold_key:\n1\n\nnew_key:\n5\n# 新配置项\n"},
      {"key and value on one line is not the key line", "new_key: 3\n", "new_key:\n{\nnew_key:\n4\n}\n",
       "new_key: 3\n\n\nnew_key:\n4\n"},
      {"blanks before and CR after a key line still match", "a:\r\n1\r\n", "   a:  \r\n{\r\na:\r\n2\r\n}\r\n",
       "a:\r\n1\r\n"},
      {"lines between a key line and its brace are not written", "z:\n1\n",
       "k:\nother:\n{\nk:\n2\n}\n", "z:\n1\n\n\nk:\n2\n"},
      {"a block without a key is passed over", "z:\n1\n", "{\nq: 2\n}\n", "z:\n1\n"},
      {"an empty block writes nothing", "z:\n1\n", "e:\n{\n}\n", "z:\n1\n"},
      {"a block left open at the end is not written", "z:\n1\n", "k:\n{\nk: 2\n", "z:\n1\n"},
      {"a file ending in the end word keeps it last", "a: 1\nb: 2\n\nEOF\n", "c:\n{\nc:\n3\n}\n",
       "a: 1\nb: 2\n\n\nc:\n3\nEOF\n"},
      {"a CRLF file gets CRLF lines", "a: 1\r\n", "c:\n{\nc:\n3\n}\n", "a: 1\r\n\r\n\r\nc:\r\n3\r\n"},
      {"a file without a last line end is ended first", "a: 1", "c:\n{\nc:\n3\n}\n", "a: 1\n\nc:\n3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder and session for each row, so neither files nor messages carry over.
    MergeConf m;
    m.put("my.def", c.config);
    m.put("updata/my.updata", c.update);
    // The result is 1 even for rows where nothing is written; only the file's text tells the two
    // apart.
    EXPECT_EQ(m.merge("my.def", "my.updata"), 1);
    EXPECT_EQ(m.get("my.def"), kxtest::gbk(c.after));
    // A second run finds every key its first run added.
    EXPECT_EQ(m.merge("my.def", "my.updata"), 1);
    EXPECT_EQ(m.get("my.def"), kxtest::gbk(c.after));
    EXPECT_EQ(m.messages(), "");
  }
}

TEST(KeyMerge, KeysBehindTheEndWordAreRead) {
  MergeConf m;
  m.put("config.def", "a: 1\nEOF\n");
  m.put("updata/config.updata", "late_key:\n{\nlate_key: 7\n}\n");
  ASSERT_EQ(m.merge("config.def", "config.updata"), 1);
  double value = 0;
  // Reading stops at the end word, so this finds the key only if the block went in before EOF.
  // value starts at 0, so the 7 must come from the file.
  EXPECT_EQ(read_config_value("late_key:", &value, "D:\\kx_conf\\config.def"), 1);
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(m.get("config.def").substr(m.get("config.def").size() - 4), "EOF\n");
}

TEST(KeyMerge, MisplacedBraceEndsThatFileWithoutWritingTheBlock) {
  MergeConf m;
  m.put("my.def", "z:\n1\n");
  // The second opening brace comes while the block of k is still open. The block of j after it is
  // well formed, yet it must not be merged either.
  m.put("updata/my.updata", "k:\n{\nk: 1\n{\nk: 2\n}\nj:\n{\nj: 1\n}\n");
  // The broken update file still gives 1; the message box is the only sign of it.
  EXPECT_EQ(m.merge("my.def", "my.updata"), 1);
  EXPECT_EQ(m.get("my.def"), "z:\n1\n");
  std::string box = m.messages();
  EXPECT_NE(box.find("k:"), std::string::npos) << box;
  EXPECT_NE(box.find("之后的内容没有合并"), std::string::npos) << box;
}

TEST(KeyMerge, ReadOnlyFileIsMadeWritableOnlyWhenItReceivesABlock) {
  MergeConf m;
  m.put("lacks.def", "a:\n1\n");
  m.put("full.def", "k:\n1\n");
  // One update file serves both configuration files: lacks.def has no line k: and receives the
  // block, full.def has one and does not.
  m.put("updata/k.updata", "k:\n{\nk:\n2\n}\n");
  SetFileAttributesA("D:\\kx_conf\\lacks.def", FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA("D:\\kx_conf\\full.def", FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(m.merge("lacks.def", "k.updata"), 1);
  EXPECT_EQ(m.merge("full.def", "k.updata"), 1);
  EXPECT_EQ(m.get("lacks.def"), "a:\n1\n\n\nk:\n2\n");
  EXPECT_EQ(GetFileAttributesA("D:\\kx_conf\\lacks.def"), (unsigned)FILE_ATTRIBUTE_NORMAL);
  // Still read-only, so the attribute may be cleared only once it is known that a block will be
  // written.
  EXPECT_EQ(GetFileAttributesA("D:\\kx_conf\\full.def"), (unsigned)FILE_ATTRIBUTE_READONLY);
}

TEST(KeyMerge, FileThatCannotBeReplacedIsKeptAndReported) {
  // The new file's write, sync or rename failing in turn: the file stays as
  // it was, nothing is left beside it, and the merge says so.
  for (const char* call : {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"}) {
    SCOPED_TRACE(call);
    MergeConf m;
    // Kept in a subfolder of its own, so that the listing below shows my.def and any leftover of
    // the replacement, but not the update file.
    m.put("sub/my.def", "a:\n1\n");
    m.put("updata/my.updata", "k:\n{\nk: 2\n}\n");
    // Set after the put calls and cleared before the checks, so that the fault meets the merge
    // alone.
    kx::session().faults.push_back(kx::Fault{call, 1, 9000, 0});
    // A failed replacement also returns 1 and is reported by the message box only.
    EXPECT_EQ(m.merge("sub\\my.def", "my.updata"), 1);
    kx::session().faults.clear();
    EXPECT_EQ(m.get("sub/my.def"), "a:\n1\n");
    EXPECT_NE(m.messages().find("不能写配置文件"), std::string::npos) << m.messages();
    for (const auto& e : fs::directory_iterator(m.conf + "/sub")) EXPECT_EQ(e.path().filename(), "my.def");
  }
}

TEST(KeyMerge, AllPairsEachWithItsOwnUpdateFile) {
  MergeConf m;
  m.put("config.def", "a: 1\nEOF\n");
  m.put("updata/config.updata", "b:\n{\nb: 2\n}\n");
  m.put("config_tool_libref.def", "tool: 1\n");
  m.put("updata/config_tool_libref.updata", "holder:\n{\nholder: 3\n}\n");
  m.put("part/config_part.def", "p: 1\n");
  m.put("updata/config_part.updata", "part_key:\n{\npart_key: 4\n}\n");
  // other_def\auto_sys.def has no update file: its box, and the merge goes on.
  m.put("other_def/auto_sys.def", "s: 1\n");
  // Missing files do not change the result: the two boxes checked below appear and it is still 1.
  EXPECT_EQ(updata_all_config_file(), 1);
  // One empty line here, because the block goes in before EOF; the files without an end word get
  // two.
  EXPECT_EQ(m.get("config.def"), "a: 1\n\nb: 2\nEOF\n");
  EXPECT_EQ(m.get("config_tool_libref.def"), "tool: 1\n\n\nholder: 3\n");
  EXPECT_EQ(m.get("part/config_part.def"), "p: 1\n\n\npart_key: 4\n");
  EXPECT_EQ(m.get("other_def/auto_sys.def"), "s: 1\n");
  std::string boxes = m.messages();
  EXPECT_NE(boxes.find("auto_sys.updata"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("config_cam.def"), std::string::npos) << boxes;
}

TEST(KeyMerge, MissingCatalogueTextStopsTheMerge) {
  MergeConf m;
  // Replaces the whole catalogue with a single entry, so the text for the missing-file box cannot
  // be found.
  kxtest::write_file(m.conf + "/lang/my_func.txt", "read_config_value_01:x\n");
  m.put("updata/config.updata", "b:\n{\nb: 2\n}\n");
  m.put("config_cam.def", "c: 1\n");
  // This pair is complete and could be merged, so an unchanged config_cam.def shows that the run
  // stopped before it.
  m.put("updata/config_cam.updata", "d:\n{\nd: 2\n}\n");
  // config.def is missing and its box cannot be built: nothing further is merged.
  EXPECT_EQ(updata_all_config_file(), 0);
  EXPECT_EQ(m.get("config_cam.def"), "c: 1\n");
}

}  // namespace
