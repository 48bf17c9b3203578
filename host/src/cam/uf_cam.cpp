// The CAM module's session: whether CAM runs. Its state is session-wide and
// set back with the session, which the module arranges as its library loads.
#include "core/modules.hpp"
#include "core/session.hpp"
#include "uf_cam.h"

using namespace kx;

namespace {

struct CamSession {
  bool running = false;
};

CamSession& cam_session() {
  static CamSession state;
  return state;
}

const bool registered = [] {
  register_session_reset([] { cam_session() = CamSession(); });
  return true;
}();

}  // namespace

int UF_CAM_init_session(void) {
  return api("UF_CAM_init_session", [] { cam_session().running = true; });
}

int UF_CAM_is_session_initialized(logical* is_initialized) {
  return api("UF_CAM_is_session_initialized", [&] {
    if (!is_initialized) fail(UF_err_bad_parameter_number_1);
    *is_initialized = cam_session().running ? true : false;
  });
}
