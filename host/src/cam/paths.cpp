// The path store: an operation's generated path lives in its payload, so
// that undo, copies and the part file carry it with the operation.
#include "cam.hpp"
#include "uf_errors.h"

namespace kx::cam {

std::shared_ptr<const ToolPath> stored_path(tag_t oper) {
  const CamPayload* p = find_cam(oper);
  if (!p || p->role != kOperation) return nullptr;
  return p->path;
}

void store_path(tag_t oper, std::shared_ptr<const ToolPath> path) {
  operation_of(oper);
  auto p = cam_copy(oper);
  p->path = std::move(path);
  p->status = (p->status & ~UF_OPER_STATUS_REGEN) | UF_OPER_STATUS_COMPLETE;
  set_cam(oper, p, false);
}

}  // namespace kx::cam
