// The renderer's registration with the display: what the graphics window,
// the picture calls and the runner draw goes through these once the render
// library is loaded.
#include "page.hpp"
#include "picture.hpp"
#include "render.hpp"
#include "sheet_files.hpp"
#include "ui/display.hpp"

namespace kx::render {

namespace {

void write_window_picture_of_kind(const std::string& machine_path, const std::string& extension, bool white,
                                  int x, int y, int width, int height) {
  write_window_picture(machine_path, kind_of_file("picture." + extension), white, x, y, width, height);
}

const bool registered = [] {
  ui::RenderCalls calls;
  calls.write_window_picture = write_window_picture_of_kind;
  calls.write_window_file = write_window_file;
  calls.write_sheets_pdf = write_sheets_pdf;
  calls.check_output_path = check_output_path;
  calls.write_named_sheets_pdf = write_named_sheets_pdf;
  calls.write_sheet_dxf = write_sheet_dxf;
  calls.write_drawing_cgm = write_drawing_cgm;
  calls.read_cgm_file = read_cgm_file;
  calls.drawn_items = drawn_items;
  ui::register_render_calls(calls);
  return true;
}();

}  // namespace

}  // namespace kx::render
