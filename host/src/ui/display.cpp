// The display: highlight, temporary marks, refresh, settings, pictures.
#include "display.hpp"
#include "pick_query.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "../win/paths.hpp"
#include "selection.hpp"
#include "drafting/drafting.hpp"
#include "core/modules.hpp"

using namespace kx;

namespace kx {
namespace ui {

namespace {

DisplayState initial_display() {
  DisplayState d;
  d.grids[1].show_grid = TRUE;   // the work-plane grid of a new session
  d.grids[1].spacing_x = d.grids[1].spacing_y = 10.0;
  d.drawing.monochrome_display = 1;
  d.drawing.foreground_color = 1;
  d.drawing.background_color = 216;
  d.drawing.show_widths = 1;
  return d;
}

}  // namespace

DisplayState& display() {
  static DisplayState d = initial_display();
  return d;
}

void reset_display() { display() = initial_display(); }

static std::vector<OverlaySource>& overlay_sources() {
  static std::vector<OverlaySource> sources;
  return sources;
}

void register_overlay_source(OverlaySource source) { overlay_sources().push_back(std::move(source)); }

std::vector<OverlayLine> overlay_lines(Part& part) {
  std::vector<OverlayLine> out;
  for (const OverlaySource& s : overlay_sources()) {
    std::vector<OverlayLine> more = s(part);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

static RenderCalls& registered_render_calls() {
  static RenderCalls calls;
  return calls;
}

void register_render_calls(const RenderCalls& calls) { registered_render_calls() = calls; }

const RenderCalls& render_calls() {
  if (!registered_render_calls().write_window_file) load_host_library("kxhost_render");
  return registered_render_calls();
}

}  // namespace ui
}  // namespace kx

namespace {

std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 5e-10 ? 0.0 : v);
  return buf;
}

std::string point_text(const double p[3]) { return "(" + num(p[0]) + ", " + num(p[1]) + ", " + num(p[2]) + ")"; }

int color_of(const UF_OBJ_disp_props_t* props) { return props ? props->color : 0; }

void add_mark(ui::TemporaryMark m, const std::string& shown) {
  ui::display().marks.push_back(std::move(m));
  if (!shown.empty()) session().transcript.add_utf8("display", shown);
}

bool finite3(const double* p) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

int UF_DISP_set_highlight(tag_t object, int is_on) {
  return api("UF_DISP_set_highlight", [&] {
    // An object occurrence (a pick in an assembly) lights the object it stands for.
    tag_t shown = picked_object(object) != NULL_TAG ? picked_object(object) : object;
    const Object& o = session().get(shown);
    bool was = o.disp.highlight != 0;
    ui::set_highlight(object, is_on != 0);
    if (is_on && !was) session().transcript.add_utf8("display", "highlight " + ui::object_label(object));
  });
}

int UF_DISP_refresh(void) {
  return api("UF_DISP_refresh", [] {
    ui::DisplayState& d = ui::display();
    ++d.refreshes;
    if (!d.marks.empty())
      session().transcript.add_utf8("display", "refresh: " + std::to_string(d.marks.size()) + " temporary mark(s) cleared");
    d.marks.clear();
  });
}

int UF_DISP_display_temporary_point(tag_t /*view*/, UF_DISP_view_type_t /*which_views*/, double point[3],
                                    UF_OBJ_disp_props_p_t props, UF_DISP_poly_marker_t marker) {
  return api("UF_DISP_display_temporary_point", [&] {
    if (!finite3(point)) fail(UF_err_bad_parameter_number_3);
    ui::TemporaryMark m;
    m.kind = "point";
    std::copy(point, point + 3, m.at);
    m.color = color_of(props);
    m.marker = static_cast<int>(marker);
    add_mark(m, "temporary point " + point_text(point));
  });
}

int UF_DISP_display_temporary_line(tag_t /*view*/, UF_DISP_view_type_t /*which_views*/, double start[3],
                                   double end[3], UF_OBJ_disp_props_p_t props) {
  return api("UF_DISP_display_temporary_line", [&] {
    if (!finite3(start)) fail(UF_err_bad_parameter_number_3);
    if (!finite3(end)) fail(UF_err_bad_parameter_number_4);
    ui::TemporaryMark m;
    m.kind = "line";
    std::copy(start, start + 3, m.at);
    std::copy(end, end + 3, m.to);
    m.color = color_of(props);
    add_mark(m, "temporary line " + point_text(start) + " to " + point_text(end));
  });
}

int UF_DISP_display_temporary_text(tag_t /*view*/, UF_DISP_view_type_t /*which_views*/, const char* text,
                                   double point[3], UF_DISP_text_ref_t /*ref*/, UF_OBJ_disp_props_p_t props,
                                   double char_size, int /*font*/) {
  return api("UF_DISP_display_temporary_text", [&] {
    if (!text) fail(UF_err_bad_parameter_number_3);
    if (!finite3(point)) fail(UF_err_bad_parameter_number_4);
    if (!(char_size > 0)) fail(UF_err_bad_parameter_number_7);
    ui::TemporaryMark m;
    m.kind = "text";
    m.text = text;
    std::copy(point, point + 3, m.at);
    m.color = color_of(props);
    add_mark(m, "temporary text \"" + cp936_to_utf8(text) + "\" at " + point_text(point));
  });
}

void UF_DISP_conehead(int /*view_code*/, double origin[3], double direction[3], int /*flag*/) {
  api("UF_DISP_conehead", [&] {
    if (!finite3(origin) || !finite3(direction)) fail(UF_err_bad_parameter_number_2);
    ui::TemporaryMark m;
    m.kind = "arrow";
    std::copy(origin, origin + 3, m.at);
    std::copy(direction, direction + 3, m.to);
    add_mark(m, "arrow at " + point_text(origin) + " along " + point_text(direction));
  });
}

int UF_DISP_display_ogp_line(tag_t /*view*/, double start[3], double end[3]) {
  return api("UF_DISP_display_ogp_line", [&] {
    if (!finite3(start) || !finite3(end)) fail(UF_err_bad_parameter_number_2);
    ui::TemporaryMark m;
    m.kind = "overlay";
    std::copy(start, start + 3, m.at);
    std::copy(end, end + 3, m.to);
    add_mark(m, "");
  });
}

int UF_DISP_display_ogp_polyline(tag_t /*view*/, double points[][3], int count) {
  return api("UF_DISP_display_ogp_polyline", [&] {
    if (!points || count < 2) fail(UF_err_bad_parameter_number_2);
    ui::TemporaryMark m;
    m.kind = "overlay";
    std::copy(points[0], points[0] + 3, m.at);
    std::copy(points[count - 1], points[count - 1] + 3, m.to);
    add_mark(m, "");
  });
}

int UF_DISP_display_ogp_circle(tag_t /*view*/, double /*matrix*/[9], double center[3], double radius) {
  return api("UF_DISP_display_ogp_circle", [&] {
    if (!finite3(center) || !(radius > 0)) fail(UF_err_bad_parameter_number_3);
    ui::TemporaryMark m;
    m.kind = "overlay";
    std::copy(center, center + 3, m.at);
    m.to[0] = radius;
    add_mark(m, "");
  });
}

int UF_DISP_ask_grid_parameters(int grid_type, UF_DISP_grid_p_t grid) {
  return api("UF_DISP_ask_grid_parameters", [&] {
    if (grid_type < 0 || grid_type > 3) fail(UF_err_bad_parameter_number_1);
    if (!grid) fail(UF_err_bad_parameter_number_2);
    *grid = ui::display().grids[grid_type];
  });
}

int UF_DISP_set_grid_parameters(int grid_type, const UF_DISP_grid_t* grid) {
  return api("UF_DISP_set_grid_parameters", [&] {
    if (grid_type < 0 || grid_type > 3) fail(UF_err_bad_parameter_number_1);
    if (!grid) fail(UF_err_bad_parameter_number_2);
    UF_DISP_grid_t& g = ui::display().grids[grid_type];
    if ((g.show_grid != 0) != (grid->show_grid != 0))
      session().transcript.add_utf8("display", std::string("grid ") + (grid->show_grid ? "on" : "off"));
    g = *grid;
  });
}

int UF_DISP_ask_name_display_status(int* status) {
  return api("UF_DISP_ask_name_display_status", [&] {
    if (!status) fail(UF_err_bad_parameter_number_1);
    *status = ui::display().name_display;
  });
}

int UF_DISP_set_name_display_status(int status) {
  return api("UF_DISP_set_name_display_status", [&] {
    if (status != UF_DISP_NAME_DISPLAY_ON && status != UF_DISP_NAME_DISPLAY_OFF) fail(UF_err_bad_parameter_number_1);
    int& cur = ui::display().name_display;
    if (cur != status)
      session().transcript.add_utf8("display", status ? "object names shown" : "object names hidden");
    cur = status;
  });
}

// The displayed part keeps the settings once set (its sheets print by
// them); the session's stand until then and without a part.
int UF_DISP_ask_drawing_display(UF_DISP_drawing_display_t* settings) {
  return api("UF_DISP_ask_drawing_display", [&] {
    if (!settings) fail(UF_err_bad_parameter_number_1);
    Part* part = session().find_part(session().display_part);
    auto kept = part ? drawing_display_of(*part) : std::nullopt;
    *settings = kept ? *kept : ui::display().drawing;
  });
}

int UF_DISP_set_drawing_display(const UF_DISP_drawing_display_t* settings) {
  return api("UF_DISP_set_drawing_display", [&] {
    if (!settings) fail(UF_err_bad_parameter_number_1);
    if (Part* part = session().find_part(session().display_part)) set_drawing_display(*part, *settings);
    ui::display().drawing = *settings;
  });
}

int UF_DISP_ask_system_parameters(UF_DISP_system_params_t* params) {
  return api("UF_DISP_ask_system_parameters", [&] {
    if (!params) fail(UF_err_bad_parameter_number_1);
    *params = ui::display().system;
  });
}

int UF_DISP_set_system_parameters(const UF_DISP_system_params_t* params) {
  return api("UF_DISP_set_system_parameters", [&] {
    if (!params) fail(UF_err_bad_parameter_number_1);
    ui::display().system = *params;
  });
}

int UF_DISP_create_framed_image(const char* file_name, UF_DISP_image_format_t format,
                                UF_DISP_background_color_t background, int upper_left[2], int width, int height) {
  return api("UF_DISP_create_framed_image", [&] {
    if (!file_name || !*file_name) fail(UF_err_bad_parameter_number_1);
    const char* kind = format == UF_DISP_BMP    ? "bmp"
                       : format == UF_DISP_PNG  ? "png"
                       : format == UF_DISP_JPEG ? "jpg"
                       : format == UF_DISP_TIFF ? "tif"
                       : format == UF_DISP_GIF  ? "gif"
                                                : nullptr;
    if (!kind) fail(UF_err_bad_parameter_number_2, "unknown image format");
    if (background != UF_DISP_ORIGINAL && background != UF_DISP_WHITE) fail(UF_err_bad_parameter_number_3);
    int x = upper_left ? upper_left[0] : 0, y = upper_left ? upper_left[1] : 0;
    if (x < 0 || y < 0 || x >= UF_DISP_WINDOW_WIDTH || y >= UF_DISP_WINDOW_HEIGHT) fail(UF_err_bad_parameter_number_4);
    if (width < 0) fail(UF_err_bad_parameter_number_5);
    if (height < 0) fail(UF_err_bad_parameter_number_6);
    // 0, or a frame reaching past the window, ends at the window's edge.
    int w = width == 0 || x + width > UF_DISP_WINDOW_WIDTH ? UF_DISP_WINDOW_WIDTH - x : width;
    int h = height == 0 || y + height > UF_DISP_WINDOW_HEIGHT ? UF_DISP_WINDOW_HEIGHT - y : height;
    ui::render_calls().write_window_picture(map_path(file_name), kind, background == UF_DISP_WHITE, x, y, w, h);
    session().transcript.add_utf8("display", "picture " + std::to_string(w) + "x" + std::to_string(h) + " saved to " +
                                                 cp936_to_utf8(file_name));
  });
}
