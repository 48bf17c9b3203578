// The writer bridge as the exports call it: loaded from its release folder,
// one call with the caller guard, freed again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "kx_win.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

typedef void (*export_fn)(tag_t *, int, const char *, const char *, const char *, int, int, int);
typedef int (*checked_fn)(tag_t *, int, const char *, const char *, const char *, int, int, int, int *);

class WriterBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    library_ = LoadLibraryA((kxtest::build_dir() + "/install/kx/application/ug10/neutral_cad_writer.dll").c_str());
    ASSERT_NE(library_, nullptr);
    FARPROC proc = GetProcAddress(library_, "export_igs_stp_file");
    ASSERT_NE(proc, nullptr);
    std::memcpy(&fn_, &proc, sizeof fn_);
    proc = GetProcAddress(library_, "export_igs_stp_file_checked");
    ASSERT_NE(proc, nullptr);
    std::memcpy(&checked_, &proc, sizeof checked_);
    body_ = kxfix::block(0, 0, 0, 10, 20, 30);
    UF_OBJ_set_name(body_, "E1");
  }
  void TearDown() override {
    if (library_) FreeLibrary(library_);
  }
  void call(const std::string& base, int format, int protocol, int guard = KX_CALLER_GUARD, int count = 1) {
    fn_(&body_, count, base.c_str(), "D:\\insert.PRT", "step214ug\\ugstep214.def", format, protocol, guard);
  }
  HMODULE library_ = nullptr;
  export_fn fn_ = nullptr;
  checked_fn checked_ = nullptr;
  tag_t body_ = NULL_TAG;
  kxtest::TempDir dir_;
};

TEST_F(WriterBridge, WritesTheFormatAskedFor) {
  struct Case {
    const char *name;
    int format, protocol;
    const char *written;
    bool colour;
  } cases[] = {
      {"STEP AP214", 1, 1, "a.stp", true},
      {"STEP AP203", 1, 0, "a.stp", false},
      {"IGES", 0, 0, "a.igs", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_.file(c.written));
    call(dir_.file("a"), c.format, c.protocol);
    ASSERT_TRUE(fs::exists(dir_.file(c.written)));
    std::string text = kxtest::read_file(dir_.file(c.written));
    if (c.format == 1) {
      EXPECT_EQ(text.find("COLOUR_RGB") != std::string::npos, c.colour);
    }
  }
}

TEST_F(WriterBridge, AnOutputBaseEndingInABackslashLosesIt) {
  // The output base names the file; a closing separator is cut, not kept
  // as part of the name.
  call(dir_.file("b") + "\\", 1, 1);
  EXPECT_TRUE(fs::exists(dir_.file("b.stp")));
}

TEST_F(WriterBridge, WritesNothingWhenTheCallIsNotForIt) {
  call(dir_.file("guard"), 1, 1, 12345);
  call(dir_.file("none"), 1, 1, KX_CALLER_GUARD, 0);
  call(dir_.file("kind"), 2, 1);
  EXPECT_TRUE(fs::is_empty(dir_.path));
}

// The count of one entity type in a STEP file, read from its text.
int step_entities(const std::string &text, const std::string &type) {
  int n = 0;
  const std::string entity = " " + type + "(";
  for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) ++n;
  return n;
}

TEST_F(WriterBridge, ARefusedObjectIsShownAndTheOthersWritten) {
  // A face is no body: the translator refuses it, the block is written all
  // the same, and the checked entry tells its caller which one was left out.
  tag_t second = kxfix::block(50, 0, 0, 5, 5, 5);
  struct Case {
    const char *name;
    bool face_first;
    int answer, refused[3];
    int solids;
  } cases[] = {
      {"a face among the bodies", true, 1, {1, 0, 0}, 2},
      {"bodies only", false, 1, {0, 0, 0}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    kx::session().transcript.clear();
    fs::remove(dir_.file("c.stp"));
    tag_t objects[3] = {c.face_first ? kxfix::faces_of(body_)[0] : body_, c.face_first ? body_ : second, second};
    int count = c.face_first ? 3 : 2;
    int refused[3] = {7, 7, 7};
    int answer = checked_(objects, count, dir_.file("c").c_str(), "", "", 1, 1, KX_CALLER_GUARD, refused);
    EXPECT_EQ(answer, c.answer);
    for (int i = 0; i < count; ++i) EXPECT_EQ(refused[i], c.refused[i]) << "object " << i;
    ASSERT_TRUE(fs::exists(dir_.file("c.stp")));
    EXPECT_EQ(step_entities(kxtest::read_file(dir_.file("c.stp")), "MANIFOLD_SOLID_BREP"), c.solids);
    EXPECT_EQ(kx::session().transcript.text_of("message").find("增加实体导出失败") != std::string::npos, c.face_first);
  }
}

TEST_F(WriterBridge, TheCheckedEntryAnswersNothingWrittenWhenNothingIs) {
  // Only faces: nothing the translator takes, no file, and the answer says so;
  // likewise for a call that is not for it.
  tag_t face = kxfix::faces_of(body_)[0];
  int refused[1] = {0};
  EXPECT_EQ(checked_(&face, 1, dir_.file("d").c_str(), "", "", 1, 1, KX_CALLER_GUARD, refused), 0);
  EXPECT_EQ(refused[0], 1);
  EXPECT_EQ(checked_(&body_, 1, dir_.file("e").c_str(), "", "", 1, 1, 12345, refused), 0);
  EXPECT_EQ(checked_(&body_, 1, dir_.file("f").c_str(), "", "", 2, 1, KX_CALLER_GUARD, refused), 0);
  EXPECT_TRUE(fs::is_empty(dir_.path));
}

}  // namespace
