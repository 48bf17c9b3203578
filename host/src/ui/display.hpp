// What the graphics display of the session holds: temporary marks until the
// next refresh, and the display settings. Tests read it here.
#pragma once

#include <string>
#include <vector>

#include "../core/session.hpp"
#include "uf_disp.h"

namespace kx {
namespace ui {

struct TemporaryMark {
  std::string kind;     // "point", "line", "text", "arrow", "overlay"
  double at[3] = {0, 0, 0};
  double to[3] = {0, 0, 0};   // line end, arrow direction
  std::string text;     // texts, code page 936
  int color = 0;
  int marker = 0;
};

struct DisplayState {
  std::vector<TemporaryMark> marks;    // since the last refresh
  int refreshes = 0;
  UF_DISP_grid_t grids[4] = {};        // by grid type 0..3
  int name_display = UF_DISP_NAME_DISPLAY_ON;
  UF_DISP_drawing_display_t drawing{};
  UF_DISP_system_params_t system{};
};

KX_INTERNAL DisplayState& display();
// A fresh display (the driver's clear_answers calls it with the rest).
KX_INTERNAL void reset_display();

}  // namespace ui
}  // namespace kx
