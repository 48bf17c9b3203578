// The blank analysis of an electrode: its burn direction and box, and a
// host read that fails on the way told apart from an electrode the method
// cannot analyse, so that no other method, frame or plain box stands in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blanklib.h"
#include "elec_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"

namespace {

// The fixture's electrode with its base marked, as the base build leaves it:
// its box and direction are the fixture's own, not the analysis's.
TEST(BlankAnalysis, AMarkedElectrodeByEveryMethod) {
  for (int method : {1, 2, 4}) {
    SCOPED_TRACE("method " + std::to_string(method));
    kxtest::fresh_session();
    auto e = geomfix::electrode(1);
    geomfix::mark_base(e);
    elec_kl_record rec;
    std::memset(&rec, 0x55, sizeof rec);
    ASSERT_EQ(analy_elec_kl_data(e.body, &rec, method), 1);
    EXPECT_EQ(rec.dir, 1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(rec.box_min[k], e.box.min[k], 0.01);
      EXPECT_NEAR(rec.box_max[k], e.box.max[k], 0.01);
    }
  }
}

// Each read the analysis makes, failing: -1 with the record cleared, never a
// direction or a box from another road.
TEST(BlankAnalysis, AFailedReadIsNoUnanalysableElectrode) {
  const char* const calls[] = {"UF_MODL_ask_bounding_box", "UF_MODL_ask_face_type", "UF_MODL_ask_body_faces",
                               "UF_ATTR_read_value"};
  for (const char* call : calls)
    for (int method : {1, 4}) {
      SCOPED_TRACE(std::string(call) + " method " + std::to_string(method));
      kxtest::fresh_session();
      auto e = geomfix::electrode(-2);
      geomfix::mark_base(e);
      kx_fail_call(call, 1, 9000);
      elec_kl_record rec;
      std::memset(&rec, 0x55, sizeof rec);
      EXPECT_EQ(analy_elec_kl_data_dist(e.body, &rec, method), -1);
      EXPECT_EQ(rec.dir, 0);
      EXPECT_EQ(rec.ref_face, NULL_TAG);
    }
}

}  // namespace
