// The feature history of bodies: which calls drop it, and what is left when
// one of them fails.
#include <gtest/gtest.h>

#include <string>

#include "geom_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"

namespace {

using kxfix::feature_count;

TEST(FeatureHistory, TheCallsAskedForDropIt) {
  struct Case {
    const char* what;
    int which;
    const char* failing;  // the host call made to fail, or nullptr
    bool history_left;
  } cases[] = {
      {"object parameters", MY_PARMS_OBJECT, nullptr, false},
      {"body parameters", MY_PARMS_BODY, nullptr, false},
      {"both", MY_PARMS_OBJECT | MY_PARMS_BODY, nullptr, false},
      {"object parameters, failing", MY_PARMS_OBJECT, "UF_MODL_delete_object_parms", true},
      {"body parameters, failing", MY_PARMS_BODY, "UF_MODL_delete_body_parms", true},
      {"both, the first failing", MY_PARMS_OBJECT | MY_PARMS_BODY, "UF_MODL_delete_object_parms", false},
      {"both, the second failing", MY_PARMS_OBJECT | MY_PARMS_BODY, "UF_MODL_delete_body_parms", false},
      {"only the body's call asked: the object's failing does not matter", MY_PARMS_BODY,
       "UF_MODL_delete_object_parms", false},
      {"no list", MY_PARMS_OBJECT | MY_PARMS_BODY, "UF_MODL_create_list", true},
  };
  for (const Case& c : cases) {
    kxtest::fresh_session();
    tag_t bodies[3] = {kxfix::block(0, 0, 0, 10, 10, 10), NULL_TAG, kxfix::block(20, 0, 0, 5, 5, 5)};
    ASSERT_GT(feature_count(bodies[0]), 0) << c.what;
    if (c.failing) kx::session().faults.push_back(kx::Fault{c.failing, 1});
    MY_remove_parameters(bodies, 3, c.which);
    for (tag_t body : {bodies[0], bodies[2]})
      EXPECT_EQ(feature_count(body) > 0, c.history_left) << c.what;
  }
}

}  // namespace
