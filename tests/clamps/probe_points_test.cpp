// An electrode's touch points read back: both points as written, none on an
// electrode without them, and a read the host refuses is no "none" (the
// placement would give the points up with nothing to put back).
#include <gtest/gtest.h>

#include <string>

#include "clamptools.h"
#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_attr.h"

namespace {

void put_real(tag_t object, const std::string& title, double value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = value;
  ASSERT_EQ(UF_ATTR_assign(object, title.c_str(), v), 0);
}

// Both points through the host's own calls: the first at (1, 2, 3) facing
// +Z with a ball of 4, the second at (5, 6, 7) facing -X.
void put_points(tag_t body) {
  const char* axes = "XYZ";
  for (int k = 0; k < 3; ++k) {
    put_real(body, std::string("ELEC_FZ_Z_AXIS_PT_") + axes[k], 1 + k);
    put_real(body, std::string("ELEC_FZ_Z_AXIS_PT_NORM_") + axes[k], k == 2 ? 1 : 0);
    put_real(body, std::string("ELEC_FZ_Z_AXIS_TWO_PT_") + axes[k], 5 + k);
    put_real(body, std::string("ELEC_FZ_Z_AXIS_TWO_PT_NORM_") + axes[k], k == 0 ? -1 : 0);
  }
  put_real(body, "ELEC_FZ_SPHERE_DIA", 4);
}

TEST(TouchPoints, AReadThatFailsIsNoElectrodeWithoutPoints) {
  // whether the body carries points, fault (none when empty) and its call,
  // the answer
  struct Case {
    const char* what;
    bool carries;
    const char* fault;
    int nth;
    int answer;
  } cases[] = {
      {"both points read", true, "", 0, 1},
      {"no points", false, "", 0, 0},
      {"a first point's look-up refused", true, "UF_ATTR_find_attribute", 2, -1},
      {"a first point's read refused", true, "UF_ATTR_read_value", 3, -1},
      {"a second point's read refused", true, "UF_ATTR_read_value", 9, -1},
      {"the look-up on a body without points refused", false, "UF_ATTR_find_attribute", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t body = kxfix::block(0, 0, 0, 10, 10, 10);
    if (c.carries) put_points(body);
    if (c.fault[0]) kx_fail_call(c.fault, c.nth, 9000);
    fz_points p;
    const int answer = fz_read_points(body, &p);
    kx_clear_faults();
    EXPECT_EQ(answer, c.answer);
    if (answer == 1) {
      EXPECT_TRUE(p.has_first && p.has_second);
      EXPECT_DOUBLE_EQ(p.point[2], 3);
      EXPECT_DOUBLE_EQ(p.normal[2], 1);
      EXPECT_DOUBLE_EQ(p.diameter, 4);
      EXPECT_DOUBLE_EQ(p.point2[0], 5);
      EXPECT_DOUBLE_EQ(p.normal2[0], -1);
    } else {
      EXPECT_FALSE(p.has_first || p.has_second);
    }
  }
}

}  // namespace
