// The path generators' entry: the operation's subtype chooses the generator.
#include "../cam.hpp"
#include "core/error.hpp"
#include "uf_errors.h"

namespace kx::cam {

std::shared_ptr<ToolPath> generate_path(tag_t oper) {
  operation_of(oper);
  fail(UF_err_cam_path_not_generated);
}

bool path_gouges(tag_t, const ToolPath&) { return false; }

}  // namespace kx::cam
