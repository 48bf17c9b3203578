// The layout family's helpers: the pick that keeps one body per electrode
// name (with the mirror, axis-face and blank-size rules), and the move or
// copy of bodies by a translation.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kx_fault.h"
#include "elecrecord.h"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "ui/driver.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

// Texts are keyed by function name and a two-digit number. Conf writes them out in GBK, and the
// tests below search the message transcript for 移动失败 and 方式只能是1或2, so a change of wording here has
// to be made there too.
const char kCatalogue[] =
    "remove_same_nam_01:\n内存不足\nelec_pw_tran_more_solid_01:\n方式只能是1或2\n"
    "elec_pw_tran_more_solid_02:\n移动失败\n";

// Every case builds its own Conf, which gives it a new part and message catalogue. The catalogue
// is on disk before the session is opened on that folder.
struct Conf {
  kxtest::TempDir dir;
  Conf() {
    std::filesystem::create_directories(dir.file("lang"));
    kxtest::write_file(dir.file("lang/my_func.txt"), kxtest::gbk(kCatalogue));
    kxtest::fresh_session("helpers.prt", dir.path);
  }
  // Answers are queued outside this object, so they are dropped here; a pick left over would
  // otherwise reach the next case.
  ~Conf() { kx::clear_answers(); }
};

// A 10 mm cube with its lowest corner at (x, 0, 0). Callers step x by 20, which leaves a gap of 10
// between neighbours. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
tag_t block_at(double x) {
  double corner[3] = {x, 0, 0};
  char a[] = "10", b[] = "10", c[] = "10";
  char *len[3] = {a, b, c};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void put_int(tag_t o, const char *title, int v) {
  UF_ATTR_value_t value{};
  value.type = UF_ATTR_integer;
  value.value.integer = v;
  ASSERT_EQ(UF_ATTR_assign(o, title, value), 0);
}

struct Pick {
  const char *name;  // "" for none
  // 0 and -1 differ: 0 writes the attribute with value 0, -1 writes none. The plain repeat case
  // has one body of each kind and expects them to rank alike.
  int mirror, axis_faces, blank_size;  // -1: attribute missing
};

struct SameNameCase {
  const char *label;
  std::vector<Pick> picks;
  // In the first case {2, 1} means that the third body takes over the slot of the first and so
  // stands ahead of E2; it is not appended at the end.
  std::vector<int> kept;  // indexes into picks, in result order
};

TEST(RemoveSameName, OneBodyPerName) {
  const SameNameCase cases[] = {
      {"second E1 with axis faces replaces the first",
       {{"E1", -1, -1, -1}, {"E2", -1, -1, -1}, {"E1", -1, 1, -1}}, {2, 1}},
      {"mirrored E1 is another electrode", {{"E1", -1, -1, -1}, {"E1", 1, -1, -1}}, {0, 1}},
      {"unnamed bodies are all kept", {{"", -1, -1, -1}, {"", -1, -1, -1}}, {0, 1}},
      {"kept one with axis faces stays", {{"E1", -1, 1, -1}, {"E1", -1, 1, 1}}, {0}},
      {"entered blank size wins when neither has axis faces",
       {{"E1", -1, -1, -1}, {"E1", -1, -1, 1}}, {1}},
      {"kept with blank size stays", {{"E1", -1, -1, 1}, {"E1", -1, -1, 1}}, {0}},
      {"plain repeat is dropped", {{"E1", 0, 0, 0}, {"E1", -1, -1, -1}}, {0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Conf conf;
    std::vector<tag_t> bodies;
    // The pick is scripted by tag because the names repeat or are missing, so a name could not
    // single out one body.
    std::string answer = "pick tag";
    for (size_t i = 0; i < c.picks.size(); ++i) {
      tag_t b = block_at(20.0 * i);
      const Pick &p = c.picks[i];
      if (p.name[0]) UF_OBJ_set_name(b, p.name);
      if (p.mirror >= 0) put_int(b, "IS_MIRROR_ELEC", p.mirror);
      if (p.axis_faces >= 0) put_int(b, "HAVE_SET_SOLID_FACE_AXIS", p.axis_faces);
      if (p.blank_size >= 0) put_int(b, "USE_INPUT_KL_SIZE", p.blank_size);
      bodies.push_back(b);
      answer += " " + std::to_string(b);
    }
    kx::use_answers_text(answer + "\n");
    tag_t *kept = nullptr;
    int count = -1;
    // The answer and the count are asserted before the loop, which indexes both arrays by them.
    ASSERT_EQ(remove_same_nam(&kept, &count, "select electrodes"), 1);
    ASSERT_EQ(count, static_cast<int>(c.kept.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(kept[i], bodies[c.kept[i]]) << i;
    UF_free(kept);
    // Dropped bodies are looked at as well as kept ones: none may stay highlighted after the pick.
    for (tag_t b : bodies) {
      UF_OBJ_disp_props_t props{};
      UF_OBJ_ask_display_properties(b, &props);
      EXPECT_FALSE(props.highlight_status);
    }
  }
}

TEST(RemoveSameName, CancelGivesNothing) {
  Conf conf;
  block_at(0);
  kx::use_answers_text("cancel\n");
  // Both outputs start with values the call must overwrite, so a cancel that left them untouched
  // would fail.
  tag_t *kept = reinterpret_cast<tag_t *>(0x1);
  int count = -1;
  EXPECT_EQ(remove_same_nam(&kept, &count, "select"), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(kept, nullptr);
}

using kxfix::feature_count;

double min_x(tag_t body) {
  double box[6];
  EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
  return box[0];
}

TEST(MoveOrCopy, ModesAsTheCommandsUseThem) {
  {
    SCOPED_TRACE("mode 1 moves without parameters");
    Conf conf;
    tag_t b[2] = {block_at(0), block_at(20)};
    const double v[3] = {5, 0, 0};
    ASSERT_EQ(elec_pw_tran_more_solid(b, nullptr, v, 2, 1), 1);
    EXPECT_NEAR(min_x(b[0]), 5, 1e-9);
    EXPECT_NEAR(min_x(b[1]), 25, 1e-9);
    // The block loses its feature in a mode 1 move, whereas the source of a mode 2 copy below
    // still has its one.
    EXPECT_EQ(feature_count(b[0]), 0);
  }
  {
    SCOPED_TRACE("mode 2 copies and leaves the sources");
    Conf conf;
    tag_t b[2] = {block_at(0), block_at(20)};
    tag_t copies[2] = {NULL_TAG, NULL_TAG};
    // The shift is along Y only, so X stays 0 and 20 and shows that copies[i] belongs to b[i].
    const double v[3] = {0, 50, 0};
    ASSERT_EQ(elec_pw_tran_more_solid(b, copies, v, 2, 2), 1);
    EXPECT_NEAR(min_x(b[0]), 0, 1e-9);
    EXPECT_EQ(feature_count(b[0]), 1);
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(copies[i], NULL_TAG);
      double box[6];
      UF_MODL_ask_bounding_box(copies[i], box);
      EXPECT_NEAR(box[0], 20.0 * i, 1e-9);
      EXPECT_NEAR(box[1], 50, 1e-9);
    }
  }
  {
    SCOPED_TRACE("transform status 11 is shown with its number");
    Conf conf;
    tag_t b[1] = {block_at(0)};
    tag_t copies[1] = {NULL_TAG};
    const double v[3] = {5, 0, 0};
    // The first uf5947 call is made to fail. The message has to carry 11, not the 9000 given here.
    kx_fail_call("uf5947", 1, 9000);
    EXPECT_EQ(elec_pw_tran_more_solid(b, copies, v, 1, 2), 0);
    std::string shown = kx::session().transcript.text_of("message");
    EXPECT_NE(shown.find("移动失败"), std::string::npos) << shown;
    EXPECT_NE(shown.find("11"), std::string::npos) << shown;
  }
  {
    SCOPED_TRACE("mode 3 refused");
    Conf conf;
    tag_t b[1] = {block_at(0)};
    const double v[3] = {5, 0, 0};
    EXPECT_EQ(elec_pw_tran_more_solid(b, nullptr, v, 1, 3), 0);
    // A refused mode must leave the body in place and still with its feature, besides showing the
    // text.
    EXPECT_NEAR(min_x(b[0]), 0, 1e-9);
    EXPECT_EQ(feature_count(b[0]), 1);
    EXPECT_NE(kx::session().transcript.text_of("message").find("方式只能是1或2"), std::string::npos);
  }
}

}  // namespace
