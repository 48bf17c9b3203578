// What the graphics display of the session holds: temporary marks until the
// next refresh, and the display settings. Tests read it here.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>
#include <vector>

#include "../core/session.hpp"
#include "kx_cgm_read.h"
#include "kx_sheet_out.h"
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

// Lines that a module above this one keeps shown over the model, such as
// the CAM module's generated paths: pictures draw them in absolute
// coordinates with their colour index, over the model.
struct OverlayLine {
  double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
  int color = 1;
  bool dashed = false;
};
using OverlaySource = std::function<std::vector<OverlayLine>(Part& part)>;
KX_INTERNAL void register_overlay_source(OverlaySource source);
// Every registered source's lines for the part, in registration order.
KX_INTERNAL std::vector<OverlayLine> overlay_lines(Part& part);
// A fresh display (the driver's clear_answers calls it with the rest).
KX_INTERNAL void reset_display();

// What the renderer, a library above this module, draws for the display and
// the runner; it registers these as it loads. Each throws kx::Error with a
// message and writes nothing then.
struct RenderCalls {
  // The frame of the window from (x, y) (pixels, from the upper left),
  // width x height pixels, as a picture of the kind of `extension` ("png").
  void (*write_window_picture)(const std::string& machine_path, const std::string& extension,
                               bool white_background, int x, int y, int width, int height) = nullptr;
  // The whole window, of the kind of the path's extension (kxrun --picture).
  void (*write_window_file)(const std::string& machine_path) = nullptr;
  // Every drawing of the part, a page each, to one PDF (kxrun --sheets).
  void (*write_sheets_pdf)(Part& part, const std::string& machine_path) = nullptr;
  // Refuses an output path before anything is drawn (kxrun).
  void (*check_output_path)(const std::string& machine_path, bool sheets) = nullptr;
  // Sheet files for outside components (include/kx_sheet_out.h, uf_cgm.h).
  void (*write_named_sheets_pdf)(Part& part, const std::vector<std::string>& cp936_names,
                                 const std::string& machine_path) = nullptr;
  void (*write_sheet_dxf)(Part& part, const std::string& cp936_name, const std::string& machine_path,
                          bool r2000) = nullptr;
  void (*write_drawing_cgm)(tag_t drawing, const std::string& machine_path) = nullptr;
  // A CGM file read back (include/kx_cgm_read.h); the picture in malloc'd memory.
  KX_CGM_picture_t* (*read_cgm_file)(const std::string& machine_path) = nullptr;
  // What a drawing's page shows, item by item (include/kx_sheet_out.h).
  std::vector<KX_SHEET_item_t> (*drawn_items)(Part& part, tag_t drawing, tag_t only) = nullptr;
};
KX_INTERNAL void register_render_calls(const RenderCalls& calls);
// The renderer's calls, its library loaded the first time; throws
// kx::Error(UF_err_not_supported) when it cannot be loaded.
KX_INTERNAL const RenderCalls& render_calls();

}  // namespace ui
}  // namespace kx
