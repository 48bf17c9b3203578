// The gouge answer for a path moved toward the part on purpose (a copy
// shifted by the spark gap): the tool may come nearer by the shift.
#include "cam.hpp"
#include "kx_path.h"
#include "uf_errors.h"

using namespace kx;
using namespace kx::cam;

int KX_PATH_is_gouged_allowing(tag_t oper, double allowance, logical* gouged) {
  return api("KX_PATH_is_gouged_allowing", [&] {
    if (!gouged) fail(UF_err_bad_parameter_number_3);
    if (!(allowance >= 0)) fail(UF_err_bad_parameter_number_2);
    *gouged = path_gouges(oper, require_path(oper), allowance) ? true : false;
  });
}
