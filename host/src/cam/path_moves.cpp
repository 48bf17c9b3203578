// The GRIP programmes that move and turn stored paths (kx_grip_1,
// kx_grip_2): natives of the host, registered by name for UF_call_grip.
// Their arguments come from commands: every one is checked before anything
// changes.
#include <cmath>

#include "cam.hpp"
#include "csys/csys.hpp"
#include "uf_errors.h"

using namespace kx;
using namespace kx::cam;

namespace {

void bad_arguments(const std::string& why) { fail(UF_err_bad_parameter_number_2, why); }

std::string text_arg(const UF_args_t& a) {
  if (a.type != UF_TYPE_CHAR || !a.address) bad_arguments("the first argument is the operation's name");
  return static_cast<const char*>(a.address);
}

double number_arg(const UF_args_t& a) {
  if (a.type != UF_TYPE_DOUBLE || !a.address) bad_arguments("a number argument expected");
  double v = *static_cast<const double*>(a.address);
  if (!std::isfinite(v)) bad_arguments("a number argument is not finite");
  return v;
}

// The count, the kinds and the guard, before anything else is read.
void check_call(int count, UF_args_p_t args, int expected) {
  if (count != expected || !args) bad_arguments("the programme takes " + std::to_string(expected) + " arguments");
  if (number_arg(args[expected - 1]) != KX_GRIP_GUARD) bad_arguments("the guard argument does not match");
}

// The work part's operation of that name (names compare without case).
tag_t operation_named(const std::string& name) {
  Part& part = session().require_work_part();
  for (const auto& [tag, o] : part.state.objects) {
    const CamPayload* p = o->as<CamPayload>();
    if (p && p->role == kOperation && iequals(o->name, name)) return tag;
  }
  fail(UF_err_cam_not_operation, "no operation named " + cp936_to_utf8(name));
}

// The operation whose path is to move: itself, or a new copy of it when
// `copy` is not 0 (the copy placed after it in its programme group).
tag_t moved_operation(tag_t oper, double copy) {
  require_path(oper);
  if (copy == 0) return oper;
  tag_t made = NULL_TAG;
  if (int code = UF_OPER_copy(oper, NULL_TAG, &made)) fail(code);
  return made;
}

int translate_programme(int count, UF_args_p_t args) {
  check_call(count, args, 6);
  std::string name = text_arg(args[0]);
  Vec3 local{number_arg(args[1]), number_arg(args[2]), number_arg(args[3])};
  double copy = number_arg(args[4]);
  tag_t oper = operation_named(name);
  Frame wcs = wcs_frame(session().require_work_part());
  Vec3 delta = mul_t(wcs.axes, local);
  translate_path(moved_operation(oper, copy), delta.data());
  return 0;
}

int rotate_programme(int count, UF_args_p_t args) {
  check_call(count, args, 5);
  std::string name = text_arg(args[0]);
  double axis_index = number_arg(args[1]);
  double degrees = number_arg(args[2]);
  double copy = number_arg(args[3]);
  if (axis_index != 0 && axis_index != 1 && axis_index != 2) bad_arguments("the axis is 0, 1 or 2 (X, Y, Z)");
  tag_t oper = operation_named(name);
  Frame wcs = wcs_frame(session().require_work_part());
  Vec3 axis = row(wcs.axes, static_cast<int>(axis_index));
  rotate_path(moved_operation(oper, copy), wcs.origin.data(), axis.data(), degrees * M_PI / 180);
  return 0;
}

const bool registered = [] {
  register_grip_handler("kx_grip_1", translate_programme);
  register_grip_handler("kx_grip_2", rotate_programme);
  return true;
}();

}  // namespace
