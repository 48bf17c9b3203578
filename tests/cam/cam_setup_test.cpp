#include <gtest/gtest.h>

#include "kx_cam.h"
#include "kxtest.hpp"
#include "part/partfile.hpp"
#include "uf_cam.h"
#include "uf_param.h"

TEST(CamDebug, Encode) {
  tag_t part = kxtest::fresh_session();
  ASSERT_EQ(UF_CAM_init_session(), 0);
  ASSERT_EQ(UF_SETUP_create(part, nullptr), 0);
  tag_t op = NULL_TAG;
  ASSERT_EQ(KX_CAM_create_template_object(UF_CAM_OPT_STYPE_CLS_OPER, 260, "CAVITY_MILL", &op), 0);
  ASSERT_EQ(UF_PARAM_set_int_value(op, UF_PARAM_CUT_METHOD, 4), 0);
  try {
    kx::encode_part(kx::session().part(part));
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
}
