// What the operation editor (UF_UI_PARAM_edit_object) shows and changes:
// an object's parameters by index. The CAM module fills it as it loads; without
// it the editor offers only OK and Cancel.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>
#include <vector>

#include "../core/session.hpp"

namespace kx {

struct ParamEditorCalls {
  // One line per parameter the object has: "INDEX NAME = VALUE" (UTF-8).
  std::function<std::vector<std::string>(tag_t object)> list;
  // Sets parameter `index` from its text (a number, a tag "#N", a feed
  // "VALUE unit UNIT", a text); throws kx::Error with the reason.
  std::function<void(tag_t object, int index, const std::string& value)> set;
};

KX_INTERNAL void register_param_editor(const ParamEditorCalls& calls);
KX_INTERNAL const ParamEditorCalls& param_editor();

}  // namespace kx
