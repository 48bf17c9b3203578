// What the UIStyler dialogs ask of the modeless windows and keyboard taps
// (kx_window.h): the answers a waiting dialog passes on to them.
#pragma once

#include "module_guard.hpp"

#include <string>
#include <vector>

#include "driver.hpp"

namespace kx {
namespace ui {

// The answer keywords the windows and taps take now ("window" while one is
// shown, "key" while a tap is set).
KX_INTERNAL std::vector<std::string> window_keywords();
// What the shown window holds, for the person at the terminal: its lists'
// rows, edits, check boxes and buttons, a line each; "" when none is shown.
KX_INTERNAL std::string window_details();
// Works one such answer; false when it is of another keyword. again as in
// the dialogs: the person at the terminal is to answer anew.
KX_INTERNAL bool answer_window(const Answer& answer, bool& again);

}  // namespace ui
}  // namespace kx
