// The material library reader: words of a line, comments, short lines,
// long words, a missing file; and the library the installation ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "elecrecord.h"
#include "kxtest.hpp"

namespace {

// Holds its own strings, so the list nodes can be freed before anything is compared. Words a line
// lacks are expected as an empty text or 0.
struct Entry {
  std::string name;
  double density;
  std::string third;
  double fourth, fifth;
};

// Takes over the list: each node is copied, its successor read, and only then is it freed. The
// caller's head is dangling afterwards. A null head gives an empty vector.
std::vector<Entry> entries_of(material_entry *head) {
  std::vector<Entry> out;
  while (head) {
    out.push_back({head->name, head->density, head->third, head->fourth, head->fifth});
    material_entry *next = head->next;
    free(head);
    head = next;
  }
  return out;
}

// A configuration folder with the library catalogue and, when given, the
// material file.
struct Conf {
  kxtest::TempDir dir;
  // Null means no material file at all, which differs from a file without entries: the first makes
  // the reader answer 0, the second 1 with an empty list.
  explicit Conf(const std::string *material_bytes) {
    std::filesystem::create_directories(dir.file("lang"));
    std::filesystem::create_directories(dir.file("other_def"));
    kxtest::write_file(dir.file("lang/my_func.txt"),
                       kxtest::gbk("read_mat_densit_01:\n找不到材料库文件\nread_mat_densit_02:\n, 请检查!\n"
                                   "read_mat_densit_03:\n内存不足!\n"));
    if (material_bytes) kxtest::write_file(dir.file("other_def/material_lib.def"), *material_bytes);
    kxtest::fresh_session("test.prt", dir.path);
  }
};

struct MaterialCase {
  const char *name;
  std::string file;
  std::vector<Entry> expected;
};

// Odd lines are dropped or read leniently, never refused: a comment or a single character drops
// the line, while Cu abc stays with density 0. The CR must not end up in the third word.
TEST(MaterialLibrary, ReadsLinesAsTheyStand) {
  const std::string long_name(100, 'N');
  const MaterialCase cases[] = {
      {"five words", "Copper 8.9 Cu 1 2\n", {{"Copper", 8.9, "Cu", 1, 2}}},
      {"two words", "Graphite 1.8\n", {{"Graphite", 1.8, "", 0, 0}}},
      {"further words ignored", "A 1 b 2 3 4 5\n", {{"A", 1, "b", 2, 3}}},
      {"comment anywhere drops the line", "Copper 8.9 # red\nGraphite 1.8\n", {{"Graphite", 1.8, "", 0, 0}}},
      {"one character dropped", "x\nCu 8.9\n", {{"Cu", 8.9, "", 0, 0}}},
      {"blanks, CR and empty lines", "\n   Cu   8.9  c \r\n\r\n", {{"Cu", 8.9, "c", 0, 0}}},
      {"number that is no number", "Cu abc\n", {{"Cu", 0, "", 0, 0}}},
      {"last line without line end", "Cu 8.9\nGr 1.7", {{"Cu", 8.9, "", 0, 0}, {"Gr", 1.7, "", 0, 0}}},
      {"long name keeps 79 bytes", long_name + " 2\n", {{std::string(79, 'N'), 2, "", 0, 0}}},
      {"file order kept", "B 2\nA 1\n", {{"B", 2, "", 0, 0}, {"A", 1, "", 0, 0}}},
      {"only comments", "# nothing\n", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Conf conf(&c.file);
    // Not null on purpose. For the file with only comments the reader has to set the head to null
    // itself, or entries_of would follow this address.
    material_entry *head = reinterpret_cast<material_entry *>(0x1);
    ASSERT_EQ(read_mat_densit(&head), 1);
    auto got = entries_of(head);
    // Asserted because the loop indexes both vectors by the size of the first.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expected[i].name);
      EXPECT_DOUBLE_EQ(got[i].density, c.expected[i].density);
      EXPECT_EQ(got[i].third, c.expected[i].third);
      EXPECT_DOUBLE_EQ(got[i].fourth, c.expected[i].fourth);
      EXPECT_DOUBLE_EQ(got[i].fifth, c.expected[i].fifth);
    }
  }
}

// Each character takes two bytes in GBK. The 79 bytes kept of a long name would hold 39 characters
// and half of the 40th, so the cut falls back to 78.
TEST(MaterialLibrary, LongChineseNameIsCutOnACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 50; ++i) name += kxtest::gbk("铜");  // 100 bytes
  std::string file = name + " 8.9\n";
  Conf conf(&file);
  material_entry *head = nullptr;
  ASSERT_EQ(read_mat_densit(&head), 1);
  auto got = entries_of(head);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, name.substr(0, 78));  // 39 whole characters
}

TEST(MaterialLibrary, MissingFileIsReportedWithItsPath) {
  Conf conf(nullptr);
  material_entry *head = reinterpret_cast<material_entry *>(0x1);
  EXPECT_EQ(read_mat_densit(&head), 0);
  EXPECT_EQ(head, nullptr);
  std::string shown = kx::session().transcript.text_of("message");
  // The line is text 01, the path and text 02 in one message. The path is the D: one the host
  // uses, not that of the temporary folder.
  EXPECT_NE(shown.find("找不到材料库文件 D:\\kx_conf\\other_def\\material_lib.def , 请检查!"), std::string::npos)
      << shown;
}

TEST(MaterialLibrary, ShippedLibraryHasCopperAndGraphiteGrades) {
  kxtest::fresh_session();
  material_entry *head = nullptr;
  ASSERT_EQ(read_mat_densit(&head), 1);
  auto got = entries_of(head);
  ASSERT_GE(got.size(), 4u);
  // Names keep the bytes of the file, hence the GBK conversion here; the transcript above is
  // compared with a plain literal.
  EXPECT_EQ(got[0].name, kxtest::gbk("紫铜"));
  EXPECT_NEAR(got[0].density, 8.96, 1e-9);
  int graphites = 0;
  for (const auto &e : got) {
    // Wide bounds, but they catch a density that was not read as a number, since that comes out as
    // 0.
    EXPECT_GT(e.density, 1.0) << e.name;
    EXPECT_LT(e.density, 20.0) << e.name;
    if (e.third == kxtest::gbk("石墨")) {
      ++graphites;
      EXPECT_GT(e.density, 1.6);
      EXPECT_LT(e.density, 2.0);
    }
  }
  // Without this count the graphite bounds above could pass by never being reached.
  EXPECT_GE(graphites, 3);
}

}  // namespace
