// The assembly builder through kxrun on the mould part
// (tests/data/assembly/mould.prt), looked at from the side the scenario
// cases cannot see: the mould part itself after the build (the originals
// removed only where their part file was written), the remembered dialog
// record, and the top part's default name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"

namespace fs = std::filesystem;

namespace {

std::string mould() { return kxtest::source_dir() + "/tests/data/assembly/mould.prt"; }

struct Build {
  kxtest::RunResult result;
  std::string conf;
  std::string dump;   // of the mould part after the run
};

// Runs the builder, then shows the mould part again and saves it.
Build run_build(const kxtest::TempDir& dir, const std::string& answers, const std::vector<std::string>& extra = {},
                const std::string& part = mould()) {
  Build b;
  b.conf = dir.file("conf");
  if (!fs::exists(b.conf)) fs::copy(kxtest::source_dir() + "/conf", b.conf, fs::copy_options::recursive);
  std::string commands = dir.file("commands");
  fs::create_directories(commands);
  for (const char* c : {"commands/cavity_component_tree.so", "test-commands/show_first_part.so"}) {
    fs::path target = kxtest::build_dir() + "/" + c;
    fs::path link = fs::path(commands) / target.filename();
    if (!fs::exists(link)) fs::create_symlink(target, link);
  }
  kxtest::write_file(dir.file("answers.txt"), answers);
  std::string saved = dir.file("mould-after.prt");
  fs::remove(saved);
  std::vector<std::string> args = {"--commands", commands, "--conf", b.conf, "--part", part,
                                   "--answers", dir.file("answers.txt"), "--save", saved};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("cavity_component_tree");
  args.push_back("show_first_part");
  b.result = kxtest::run_kxrun(args);
  if (fs::exists(saved)) b.dump = kxtest::run_kxrun({"--dump", saved}).out;
  return b;
}

bool holds_named(const std::string& dump, const std::string& name) {
  return dump.find(" name=" + name + " layer=") != std::string::npos;
}

const char* kRemoving =
    "set STR_0 D:\\kx_conf\\temp\\MOULD_TOP.prt\n"
    "set STR_1 MOULD_INSERT\n"
    "set STR_6 240,241\n"
    "set INT_2 1\n"
    "set INT_3 3\n"
    "set TOGGLE_10 on\n"
    "set TOGGLE_11 on\n"
    "apply\n";

TEST(AssemblyBuilder, RemovesTheOriginalsOfWrittenPartsOnly) {
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    std::vector<const char*> gone, kept;
  } cases[] = {
      {"every part file written", {}, {"INSERT", "INSERT_B", "E1", "E2"}, {}},
      {"E2's part file not written", {"--fail", "UF_PART_export_with_options:2"}, {"INSERT", "E1"}, {"E2"}},
      {"the insert's part file not written", {"--fail", "UF_PART_export_with_options:1"}, {}, {"INSERT", "E1", "E2"}},
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    Build b = run_build(dir, kRemoving, c.extra);
    ASSERT_EQ(b.result.exit_code, 0) << c.what << "\n" << b.result.out << b.result.err;
    for (const char* name : c.gone) EXPECT_FALSE(holds_named(b.dump, name)) << c.what << ": " << name;
    for (const char* name : c.kept) EXPECT_TRUE(holds_named(b.dump, name)) << c.what << ": " << name;
    // E2's line and reference point (layer 2) go with E2 or stay with it.
    bool e2_kept = holds_named(b.dump, "E2");
    EXPECT_EQ(b.dump.find("type=2/0 layer=2") != std::string::npos, e2_kept) << c.what << "\n" << b.dump;
    EXPECT_EQ(b.dump.find("type=3/0 layer=2") != std::string::npos, e2_kept) << c.what;
  }
}

TEST(AssemblyBuilder, ApplyRemembersTheWholeRecord) {
  kxtest::TempDir dir;
  Build b = run_build(dir, kRemoving);
  ASSERT_EQ(b.result.exit_code, 0) << b.result.out << b.result.err;
  std::string rec = kxtest::read_file(b.conf + "/temp/cavity_component_tree.dat");
  ASSERT_EQ(rec.size(), 1032u);
  EXPECT_STREQ(rec.c_str(), "D:\\kx_conf\\temp\\MOULD_TOP.prt");
  EXPECT_STREQ(rec.c_str() + 500, "MOULD_INSERT");
  EXPECT_STREQ(rec.c_str() + 756, "240,241");
  int ints[5];
  std::memcpy(ints, rec.data() + 1012, sizeof ints);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(ints[1], 3);
  EXPECT_EQ(ints[2], 1) << "reverse order keeps its default";
  EXPECT_EQ(ints[3], 1);
  EXPECT_EQ(ints[4], 1) << "the spare toggle is stored";

  // The next dialog starts from it, but for the top part, which the part
  // shown names.
  Build again = run_build(dir, "set STR_0 D:\\kx_conf\\temp\\AGAIN_TOP.prt\napply\n");
  EXPECT_NE(again.result.out.find("装配树生成完成"), std::string::npos) << again.result.out;
  EXPECT_NE(again.result.out.find("D:\\kx_conf\\temp\\MOULD_INSERT.prt"), std::string::npos) << again.result.out;
  EXPECT_NE(again.result.out.find("电极组件:  E1"), std::string::npos) << again.result.out;
  EXPECT_FALSE(holds_named(again.dump, "E1")) << "removed again";
}

TEST(AssemblyBuilder, TopPartNameIsCutInTheFileNameOnly) {
  // A folder whose name holds a point: the default is beside the part, not
  // in the folder above it.
  kxtest::TempDir dir;
  fs::create_directories(dir.file("mould.v2"));
  std::string part = dir.file("mould.v2/insert.prt");
  fs::copy_file(mould(), part);
  Build b = run_build(dir, "set INT_2 1\nset INT_3 3\nset STR_1 M\napply\n", {}, part);
  EXPECT_EQ(b.result.exit_code, 0) << b.result.out << b.result.err;
  EXPECT_NE(b.result.out.find("没有文件夹"), std::string::npos) << "a path without a backslash is refused";
  std::string rec = kxtest::read_file(b.conf + "/temp/cavity_component_tree.dat");
  ASSERT_EQ(rec.size(), 1032u) << b.result.out;
  EXPECT_EQ(std::string(rec.c_str()), dir.file("mould.v2/insert_TOP.prt"));
}

}  // namespace
