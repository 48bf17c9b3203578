// The graphics window as a page: the work view's hidden-line projection in
// the objects' display properties, the temporary marks over it; or the
// current drawing. Pictures and sheet files made of it.
#include "picture.hpp"

#include <algorithm>
#include <cmath>

#include "drafting/drafting.hpp"
#include "ui/display.hpp"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_view.h"
#include "view/view.hpp"

namespace kx::render {

namespace {

constexpr double kWindowWidth = UF_DISP_WINDOW_WIDTH;
constexpr double kWindowHeight = UF_DISP_WINDOW_HEIGHT;
// Screen millimetres of the view area to window pixels.
constexpr double kPixelsPerScreenMm = kWindowWidth / UF_VIEW_AREA_WIDTH;

// Line width on the screen, in pixels, by the width of the display record.
double screen_width(int width) {
  if (width == UF_OBJ_WIDTH_THIN) return 1.0;
  if (width == UF_OBJ_WIDTH_THICK) return 2.5;
  if (width >= UF_OBJ_WIDTH_1 && width <= UF_OBJ_WIDTH_9) return 1.0 + (width - UF_OBJ_WIDTH_1) * 0.4;
  return 1.5;
}

// Dash pattern on the screen, in pixels, by the line font.
std::vector<double> screen_dashes(int font) {
  switch (font) {
    case UF_OBJ_FONT_DASHED: return {8, 4};
    case UF_OBJ_FONT_PHANTOM: return {16, 4, 3, 4, 3, 4};
    case UF_OBJ_FONT_CENTERLINE: return {16, 4, 3, 4};
    case UF_OBJ_FONT_DOTTED: return {2, 3};
    default: return {};
  }
}

// How the window draws an edge: visible edges in the object's colour, width
// and font (highlighted objects in the highlight colour, a line wider);
// hidden edges of solids faint and dashed; a translucent object's edges as
// transparent as it is.
std::optional<Stroke> window_style(const ProjectedEdge& e) {
  const Object* o = session().find(e.source);
  if (!o) return std::nullopt;
  Stroke s;
  s.colour = o->disp.highlight ? kHighlight : colour_of_index(o->disp.color);
  s.width = screen_width(o->disp.width) + (o->disp.highlight ? 1.0 : 0.0);
  s.dashes = screen_dashes(o->disp.font);
  s.alpha = 1.0 - std::clamp(o->disp.translucency, 0, 85) / 100.0;
  if (!e.visible) {
    s.width = 1.0;
    s.dashes = {5, 4};
    s.alpha *= 0.35;
  }
  return s;
}

// Temporary marks go over the model as the window shows them.
void draw_marks(Page& page, const Mat3& view, const ViewMapping& at) {
  auto place = [&](const double p[3]) {
    Vec3 v = mul(view, Vec3{p[0], p[1], p[2]});
    return Pt2{at.x0 + at.k * v[0], at.y0 + at.k * v[1]};
  };
  for (const ui::TemporaryMark& m : ui::display().marks) {
    Stroke s;
    s.colour = colour_of_index(m.color ? m.color : 1);
    s.width = 1.5;
    if (m.kind == "text") {
      PageText t;
      t.utf8 = cp936_to_utf8(m.text);
      t.origin = place(m.at);
      t.height = 10;
      t.colour = s.colour;
      page.texts.push_back(t);
    } else if (m.kind == "line" || m.kind == "overlay") {
      page.lines.push_back({{place(m.at), place(m.to)}, s, false, false});
    } else if (m.kind == "point") {
      Pt2 c = place(m.at);
      page.lines.push_back({{{c.x - 4, c.y}, {c.x + 4, c.y}}, s, false, false});
      page.lines.push_back({{{c.x, c.y - 4}, {c.x, c.y + 4}}, s, false, false});
    } else if (m.kind == "arrow") {
      double tip[3] = {m.at[0] + m.to[0], m.at[1] + m.to[1], m.at[2] + m.to[2]};
      page.lines.push_back({{place(m.at), place(tip)}, s, false, false});
    }
  }
}

// Lines other modules keep shown (generated tool paths) over the model.
void draw_overlays(Page& page, const std::vector<ui::OverlayLine>& lines, const Mat3& view, const ViewMapping& at) {
  auto place = [&](const double p[3]) {
    Vec3 v = mul(view, Vec3{p[0], p[1], p[2]});
    return Pt2{at.x0 + at.k * v[0], at.y0 + at.k * v[1]};
  };
  for (const ui::OverlayLine& l : lines) {
    Stroke s;
    s.colour = colour_of_index(l.color);
    s.width = 1;
    if (l.dashed) s.dashes = {4, 3};
    page.lines.push_back({{place(l.from), place(l.to)}, s, false, false});
  }
}

// The work view and what it shows. A part that has no views yet (one made
// outside a session) shows the default view, as a new part would: a
// picture never adds the standard views to the part.
ViewState shown_view(Part& part, tag_t& view) {
  if (session().next_of_type(part, UF_layout_type, NULL_TAG) != NULL_TAG) {
    view = work_view(part);
    return view_state(part, view);
  }
  view = NULL_TAG;
  ViewState st;
  for (const StandardView& sv : standard_views())
    if (std::string(sv.name) == "TFR-TRI") st.matrix = sv.matrix;
  return st;
}

// The model objects the view shows: sheet curves stand on their drawing.
std::vector<tag_t> model_objects(Part& part, tag_t view) {
  std::vector<tag_t> out;
  for (tag_t t : visible_in_view(part, view))
    if (sheet_of_object(part, t) == NULL_TAG) out.push_back(t);
  return out;
}

// The work view as the window shows it; `fitted`: as it shows after the
// user fits it (what it shows filling 90 % of the window), leaving the view
// itself as it is.
Page model_window(Part& part, bool white, bool fitted) {
  Page page;
  page.width = kWindowWidth;
  page.height = kWindowHeight;
  page.background = white ? Rgb{1, 1, 1} : kWindowBackground;
  tag_t view = NULL_TAG;
  ViewState st = shown_view(part, view);
  auto projection = cached_projection(model_objects(part, view), st.matrix);
  Vec3 c = mul(st.matrix, st.centre);
  ViewMapping at;
  at.k = st.scale * kPixelsPerScreenMm;
  at.x0 = kWindowWidth / 2 - at.k * c[0];
  at.y0 = kWindowHeight / 2 - at.k * c[1];
  std::vector<ui::OverlayLine> overlays = ui::overlay_lines(part);
  Pt2 lo, hi;
  bool bounded = projection->bounds(lo, hi);
  // What is drawn over the model is fitted with it.
  for (const ui::OverlayLine& l : overlays)
    for (const double* p : {l.from, l.to}) {
      Vec3 v = mul(st.matrix, Vec3{p[0], p[1], p[2]});
      if (!bounded) {
        lo = hi = Pt2{v[0], v[1]};
        bounded = true;
      }
      lo = {std::min(lo.x, v[0]), std::min(lo.y, v[1])};
      hi = {std::max(hi.x, v[0]), std::max(hi.y, v[1])};
    }
  if (fitted && bounded) {
    double w = hi.x - lo.x, h = hi.y - lo.y;
    double k = std::min(w > 1e-9 ? kWindowWidth / w : HUGE_VAL, h > 1e-9 ? kWindowHeight / h : HUGE_VAL);
    if (std::isfinite(k)) {
      at.k = 0.9 * k;
      at.x0 = kWindowWidth / 2 - at.k * (lo.x + hi.x) / 2;
      at.y0 = kWindowHeight / 2 - at.k * (lo.y + hi.y) / 2;
    }
  }
  draw_projection(page, *projection, at, window_style);
  draw_overlays(page, overlays, st.matrix, at);
  draw_marks(page, st.matrix, at);
  return page;
}

// The current drawing fitted into the window, on the drawing background.
Page drawing_window(Part& part, bool white) {
  Page page;
  page.width = kWindowWidth;
  page.height = kWindowHeight;
  page.background = white ? Rgb{1, 1, 1} : colour_of_index(ui::display().drawing.background_color);
  // The drawing shown without a current drawing: nothing is on it.
  tag_t current = sheet_for_new_objects(part);
  if (current == NULL_TAG) return page;
  const Page sheet = drawing_page(part, current);
  double k = 0.95 * std::min(kWindowWidth / sheet.width, kWindowHeight / sheet.height);
  double x0 = (kWindowWidth - sheet.width * k) / 2, y0 = (kWindowHeight - sheet.height * k) / 2;
  auto place = [&](Pt2 p) { return Pt2{x0 + k * p.x, y0 + k * p.y}; };
  for (PageLine l : sheet.lines) {
    for (Pt2& p : l.points) p = place(p);
    if (l.arc) {
      l.arc->centre = place(l.arc->centre);
      l.arc->radius *= k;
    }
    l.stroke.width *= k;
    for (double& d : l.stroke.dashes) d *= k;
    page.lines.push_back(std::move(l));
  }
  for (PageText t : sheet.texts) {
    t.origin = place(t.origin);
    t.height *= k;
    page.texts.push_back(std::move(t));
  }
  return page;
}

// A drawing to print must show something: a view, or notes and lines of its
// own; an empty one is refused.
void check_has_views(Part& part, tag_t drawing) {
  if (!drawing_shows_something(part, drawing))
    fail(UF_err_bad_parameter_number_1,
         "the drawing \"" + cp936_to_utf8(session().get(drawing).name) + "\" has no views");
}

Part& displayed_part() {
  Part* part = session().find_part(session().display_part);
  if (!part) fail(UF_err_no_part, "no part is displayed");
  return *part;
}

}  // namespace

bool drawing_shows_something(Part& part, tag_t drawing) {
  if (!views_on(part, drawing).empty()) return true;
  Page page = drawing_page(part, drawing);
  return !page.lines.empty() || !page.texts.empty();
}

Rgb colour_of_index(int n) {
  if (n < 1 || n > 216) return {0, 0, 0};
  int k = n - 1;
  return {(k / 36) * 0.2, ((k / 6) % 6) * 0.2, (k % 6) * 0.2};
}

void draw_projection(Page& page, const Projection& projection, const ViewMapping& at, const EdgeStyle& style) {
  // Hidden edges first, so that visible ones lie over them.
  for (int pass = 0; pass < 2; ++pass)
    for (const ProjectedEdge& e : projection.edges) {
      if (e.visible != (pass == 1)) continue;
      std::optional<Stroke> s = style(e);
      if (!s) continue;
      PageLine l;
      l.stroke = *s;
      l.points.reserve(e.points.size());
      for (const Pt2& p : e.points) l.points.push_back({at.x0 + at.k * p.x, at.y0 + at.k * p.y});
      if (e.arc && at.k > 0) {
        CircleArc a = *e.arc;
        a.centre = {at.x0 + at.k * a.centre.x, at.y0 + at.k * a.centre.y};
        a.radius *= at.k;
        l.arc = a;
      }
      page.lines.push_back(std::move(l));
    }
}

Page window_page(bool white_background) {
  Part& part = displayed_part();
  if (display_state_of(part) == UF_DRAW_DRAWING_DISPLAY) return drawing_window(part, white_background);
  return model_window(part, white_background, false);
}

void write_window_picture(const std::string& machine_path, FileKind kind, bool white_background, int x, int y,
                          int width, int height) {
  Page window = window_page(white_background);
  // The frame becomes the page: shift everything so that its lower left
  // corner is the origin (y counts up from the window's bottom).
  double dx = -x, dy = -(kWindowHeight - y - height);
  Page frame = window;
  frame.width = width;
  frame.height = height;
  for (PageLine& l : frame.lines)
    for (Pt2& p : l.points) p = {p.x + dx, p.y + dy};
  for (PageText& t : frame.texts) t.origin = {t.origin.x + dx, t.origin.y + dy};
  write_picture(machine_path, kind, frame, width, height);
}

void write_window_file(const std::string& machine_path) {
  FileKind kind = kind_of_file(machine_path);
  if (kind == FileKind::unknown)
    fail(UF_err_bad_parameter_number_1,
         "unknown picture format (use .pdf, .svg, .bmp, .png, .jpg, .tif or .gif): " + machine_path);
  Part& part = displayed_part();
  Page page;
  if (display_state_of(part) == UF_DRAW_DRAWING_DISPLAY) {
    if (tag_t shown = sheet_for_new_objects(part)) check_has_views(part, shown);
    page = drawing_window(part, false);
  } else {
    page = model_window(part, false, true);
  }
  if (kind == FileKind::svg) return write_svg(machine_path, page, false);
  if (kind != FileKind::pdf) return write_picture(machine_path, kind, page, page.width, page.height);
  // PDF pages are in millimetres: 96 pixels to the inch.
  const double mm = 25.4 / 96;
  page.width *= mm;
  page.height *= mm;
  for (PageLine& l : page.lines) {
    for (Pt2& p : l.points) p = {p.x * mm, p.y * mm};
    l.stroke.width *= mm;
    for (double& d : l.stroke.dashes) d *= mm;
  }
  for (PageText& t : page.texts) {
    t.origin = {t.origin.x * mm, t.origin.y * mm};
    t.height *= mm;
  }
  write_pdf(machine_path, {page});
}

void check_output_path(const std::string& machine_path, bool sheets) {
  FileKind kind = kind_of_file(machine_path);
  if (sheets && kind != FileKind::pdf)
    fail(UF_err_bad_parameter_number_1, "sheets are written as PDF (.pdf): " + machine_path);
  if (kind == FileKind::unknown)
    fail(UF_err_bad_parameter_number_1,
         "unknown picture format (use .pdf, .svg, .bmp, .png, .jpg, .tif or .gif): " + machine_path);
  check_target(machine_path);
}

void write_sheets_pdf(Part& part, const std::string& machine_path) {
  check_output_path(machine_path, true);
  std::vector<tag_t> drawings = drawings_of(part);
  if (drawings.empty()) fail(UF_err_bad_parameter_number_1, "the part has no drawing");
  for (tag_t d : drawings) check_has_views(part, d);
  write_pdf(machine_path, drawing_pages(part).pages);
}

}  // namespace kx::render
