// The CAM module's session: started by UF_CAM_init_session, set back with
// the session, and nothing changed by a failed call.
#include <gtest/gtest.h>

#include "kxtest.hpp"
#include "uf_cam.h"
#include "uf_errors.h"

namespace {

bool cam_running() {
  logical running = 7;   // neither answer, so that a call that writes nothing shows
  EXPECT_EQ(UF_CAM_is_session_initialized(&running), 0);
  EXPECT_TRUE(running == 0 || running == 1) << running;
  return running == 1;
}

TEST(HostCam, TheSessionRunsFromItsStartUntilTheSessionIsReset) {
  kxtest::fresh_session();
  EXPECT_FALSE(cam_running());
  ASSERT_EQ(UF_CAM_init_session(), 0);
  EXPECT_TRUE(cam_running());
  ASSERT_EQ(UF_CAM_init_session(), 0);   // again while it runs: still running
  EXPECT_TRUE(cam_running());
  kxtest::fresh_session();
  EXPECT_FALSE(cam_running());
}

TEST(HostCam, FailedCallsChangeNothing) {
  kxtest::fresh_session();
  EXPECT_EQ(UF_CAM_is_session_initialized(nullptr), UF_err_bad_parameter_number_1);
  kx::Fault fault;
  fault.call = "UF_CAM_init_session";
  kx::session().faults.push_back(fault);
  EXPECT_EQ(UF_CAM_init_session(), fault.code);
  EXPECT_FALSE(cam_running());
}

}  // namespace
