// The path generators' entry: the operation's subtype chooses the generator.
#include "generate.hpp"
#include "core/error.hpp"
#include "uf_errors.h"

#include <Standard_Failure.hxx>

namespace kx::cam {

namespace {

// Turns an operation's tag into its tool path. The set-up is read once and gives a key; a path
// stored under that key is returned at once, otherwise the subtype picks a generator and its
// result is kept for later runs. Kernel exceptions are reported as a cam error.
std::shared_ptr<ToolPath> generate_kind(const gen::Setting& s) {
  switch (s.subtype) {
    case UF_mach_cavity_mill_subtype: return gen::cavity_path(s);
    case UF_mach_zlevel_subtype: return gen::zlevel_path(s);
    case UF_mach_planar_mill_subtype:
    case UF_mach_face_mill_subtype: return gen::planar_path(s);
    case UF_mach_fixed_contour_subtype: return gen::contour_path(s);
    case UF_mach_drill_subtype: return gen::drill_path(s);
    case UF_mach_planar_text_subtype:
    case UF_mach_contour_text_subtype: return gen::text_path(s);
    case UF_mach_plunge_mill_subtype: return gen::plunge_path(s);
    default: fail(UF_err_cam_path_not_generated, "no generator for the operation's kind");
  }
}

}  // namespace

std::shared_ptr<ToolPath> generate_path(tag_t oper) {
  operation_of(oper);
  // Declared outside the try so that region results last through set-up and generation alike.
  gen::KeptRegions kept;
  try {
    gen::Setting s = gen::read_setting(oper);
    // A sweep's copy takes what an earlier run generated from the same input.
    const std::string key = gen::generation_key(s);
    if (std::shared_ptr<ToolPath> stored = gen::stored_generation(s, key)) return stored;
    std::shared_ptr<ToolPath> path = generate_kind(s);
    // An empty key keeps nothing, so kinds that cannot be shared need no branch here.
    gen::keep_generation(key, *path);
    return path;
  } catch (const Standard_Failure& e) {
    const char* m = e.GetMessageString();
    // A std::string must not be built from a null pointer, hence the substitute text.
    fail(UF_err_cam_path_not_generated, std::string("the kernel failed: ") + (m ? m : "no message"));
  }
}

}  // namespace kx::cam
