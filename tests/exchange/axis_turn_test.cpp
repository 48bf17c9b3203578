// The turn by an electrode's machining-axis marks: the marked +Z face ends
// facing +Z; a mark the host refuses to look up or read stops the turn with
// the body where it stood, rather than turning it by the marks read so far
// or calling it unmarked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exchange.h"
#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"

namespace fs = std::filesystem;

namespace {

struct Extents {
  double x, y, z;
};

// The body's box by the host's own measure.
Extents extents_of(tag_t body) {
  double box[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
  return {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
}

TEST(AxisMarkTurn, AFailedMarkLeavesTheBodyWhereItStood) {
  // fault (none when empty), its call number, whether the turn is made
  struct Case {
    const char* what;
    const char* fault;
    int nth;
    bool turned;
  } cases[] = {
      {"marks read whole", "", 0, true},
      {"the body's mark look-up refused", "UF_ATTR_find_attribute", 1, false},
      {"the body's mark read refused", "UF_ATTR_read_value", 1, false},
      {"a face's mark look-up refused", "UF_ATTR_find_attribute", 4, false},
      {"a face's mark read refused", "UF_ATTR_read_value", 2, false},
  };
  kxtest::TempDir conf;
  fs::copy(kxtest::source_dir() + "/conf", conf.path, fs::copy_options::recursive);
  const std::string catalogue = conf.path + "/lang/spark_solo_files.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session("test.prt", conf.path);
    // 10 along X, 20 along Y, 30 along Z; its +X face marked as the +Z axis
    tag_t body = kxfix::block(0, 0, 0, 10, 20, 30);
    kxfix::mark(body, kxfix::int_mark("HAVE_SET_SOLID_FACE_AXIS", 1));
    kxfix::mark(kxfix::face_facing(body, 1, 0, 0), kxfix::int_mark("INPUT_POS_Z_DIR_FACE", 1));
    if (c.fault[0]) kx_fail_call(c.fault, c.nth, 9000);
    double matrix[12];
    const int done = MY_turn_by_face_axis(body, &body, 1, catalogue.c_str(), matrix);
    kx_clear_faults();
    const Extents e = extents_of(body);
    EXPECT_EQ(done != 0, c.turned);
    if (c.turned) {
      EXPECT_NEAR(e.z, 10, 1e-6);
    } else {
      EXPECT_NEAR(e.x, 10, 1e-6);
      EXPECT_NEAR(e.y, 20, 1e-6);
      EXPECT_NEAR(e.z, 30, 1e-6);
    }
  }
}

}  // namespace
