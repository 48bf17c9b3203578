// Insert lettering with solid letters and its PL_TEXT path, measured on the
// part the run saved: the letters are what the test's own boolean takes out
// of a block over the site (the block less the lettered insert); they stand
// as high as asked, and the path lies on them, centred where they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

struct Box2 {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

// The path's extents in the dump's "path extents=(x,y,z)-(x,y,z)" line.
bool path_box(const std::string &dump, Box2 *b) {
  size_t at = dump.find("path extents=(");
  if (at == std::string::npos) return false;
  double z0 = 0, z1 = 0;
  return std::sscanf(dump.c_str() + at, "path extents=(%lf,%lf,%lf)-(%lf,%lf,%lf)", &b->x0, &b->y0, &z0, &b->x1,
                     &b->y1, &z1) == 6;
}

TEST(InsertLetters, LettersStandAsHighAsAskedAndThePathLiesOnThem) {
  const double heights[] = {3.0, 5.0};
  for (double h : heights) {
    SCOPED_TRACE(h);
    kxtest::TempDir dir;
    char height[64];
    std::snprintf(height, sizeof height, "set REAL_1 %g\n", h);
    kxtest::write_file(dir.file("answers"), std::string("point 60 7.5 40\nset RADIO_1 4\nset STR_0 A-1\n") + height +
                                                "set REAL_2 0.5\nset TOGGLE_15 on\nset RADIO_23 0\nset TOGGLE_23 on\n"
                                                "set STR_24 LETTER\napply\ncancel\n");
    kxtest::RunResult run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--app", "cam",
                                               "--part", kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                               dir.file("answers"), "--save", dir.file("out.prt"),
                                               "insert_lettering_toolpath"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    std::string dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")}).out;
    Box2 path;
    ASSERT_TRUE(path_box(dump, &path)) << dump;
    ASSERT_TRUE(kxfix::open_as_display_part(dir.file("out.prt")));
    tag_t insert = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name("INSERT", &insert), 0);
    ASSERT_NE(insert, NULL_TAG);
    // The letters: a block over the site, 2 deep, less the insert.
    tag_t block = kxfix::block(30, 0.5, 38, 60, 14, 2);
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_subtract_bodies_with_retained_options(block, insert, FALSE, TRUE, &feature), 0);
    Box2 letters;
    for (tag_t body : kxfix::solid_bodies_of_display_part()) {
      if (body == insert) continue;
      double box[6];
      ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
      letters.x0 = std::min(letters.x0, box[0]), letters.y0 = std::min(letters.y0, box[1]);
      letters.x1 = std::max(letters.x1, box[3]), letters.y1 = std::max(letters.y1, box[4]);
    }
    EXPECT_NEAR(letters.y1 - letters.y0, h, 0.02 * h) << "the letters' height, measured";
    EXPECT_NEAR((letters.y0 + letters.y1) / 2, 7.5, 0.01 * h) << "centred on the site across the line";
    EXPECT_NEAR((letters.x0 + letters.x1) / 2, 60, 0.1 * h) << "and along it";
    EXPECT_NEAR(path.y1 - path.y0, h, 0.02 * h) << "the path's height";
    EXPECT_NEAR((path.y0 + path.y1) / 2, (letters.y0 + letters.y1) / 2, 0.01 * h) << "the path on the letters";
    EXPECT_NEAR((path.x0 + path.x1) / 2, (letters.x0 + letters.x1) / 2, 0.1 * h);
    EXPECT_GE(path.x0, letters.x0 - 1e-6);
    EXPECT_LE(path.x1, letters.x1 + 1e-6);
  }
}

}  // namespace
