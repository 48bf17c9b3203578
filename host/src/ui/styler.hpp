// What the rest of the interaction layer asks of the UIStyler dialogs.
#pragma once

#include "module_guard.hpp"

#include "../core/session.hpp"

namespace kx {
namespace ui {

// True while a UIStyler dialog runs (its callbacks included).
KX_INTERNAL bool dialog_running();

}  // namespace ui
}  // namespace kx
