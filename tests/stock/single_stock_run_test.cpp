// The single-electrode blank list on a model from outside: the blank sizes
// it writes back are the kernel's box along the burn direction the run
// names, plus the allowances, with the chosen decimals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf_modl.h"

namespace {

std::string attr_text(tag_t body, const char* title) {
  char text[256] = "";
  read_obj_string_att(body, title, text);
  return text;
}

std::string trimmed(double v) {
  char text[400];
  MY_format_decimals_trim(v, 2, text);
  return text;
}

TEST(SingleStockRun, RealModelBlankIsTheKernelBoxPlusAllowances) {
  kxtest::TempDir dir;
  std::string answers = dir.file("answers");
  // By size (the body has no name), sheet only, allowances 2, 2, 1 from the
  // shipped configuration, two decimals.
  kxtest::write_file(answers, "set TOGGLE_8 off\nset RADIO_7 1\nset RADIO_5 2\nok\npick body newest\n");
  std::string saved = dir.file("out.prt");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                           kxtest::source_dir() + "/tests/data/models/screw.step", "--answers",
                                           answers, "--save", saved, "spark_stock_bill"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The model has no base: the run says it takes the top view, so Z runs
  // along the burn and the longer side across it is the length.
  ASSERT_NE(r.out.find("放电方向将设为上视图"), std::string::npos) << r.out;
  kxtest::fresh_session();
  ASSERT_TRUE(kxfix::open_as_display_part(saved));
  std::vector<tag_t> bodies = kxfix::solid_bodies_of_display_part();
  ASSERT_EQ(bodies.size(), 1u);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(bodies[0], box), 0);
  double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  double len = std::max(dx, dy), width = std::min(dx, dy);
  EXPECT_EQ(attr_text(bodies[0], "KL_SIZE_LEN"), trimmed(len + 4));
  EXPECT_EQ(attr_text(bodies[0], "KL_SIZE_WIDTH"), trimmed(width + 4));
  EXPECT_EQ(attr_text(bodies[0], "KL_SIZE_HEIGHT"), trimmed(dz + 1));
  EXPECT_EQ(attr_text(bodies[0], "KL_SIZE_LEN_WIDTH_HEIGHT"),
            trimmed(len + 4) + "x" + trimmed(width + 4) + "x" + trimmed(dz + 1));
}

}  // namespace
