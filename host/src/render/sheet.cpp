// Drawings as pages in sheet millimetres: each drawing's member views with
// hidden lines removed and clipped to their bounds, their borders, the
// drawing's sheet curves, its annotations (notes, labels, ID symbols,
// dimensions) and its tables, in the styles of the views' display records and of the
// annotations' own preferences.
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "drafting/drafting.hpp"
#include "drafting/tables.hpp"
#include "geom/geom.hpp"
#include "picture.hpp"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "view/view.hpp"

namespace kx::render {

namespace {

// ---- line styles in sheet millimetres

// Line widths by the host's width codes: thin, normal, thick, then the nine
// numbered widths of the ISO series.
double width_mm(int code) {
  static const double numbered[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
  if (code == UF_OBJ_WIDTH_THIN) return 0.18;
  if (code == UF_OBJ_WIDTH_THICK) return 0.7;
  if (code >= UF_OBJ_WIDTH_1 && code <= UF_OBJ_WIDTH_9) return numbered[code - UF_OBJ_WIDTH_1];
  return 0.35;
}

// A display record's width: -1 the object's own, 1 normal, 2 thin, 3 thick.
double view_width_mm(int code, int own) {
  switch (code) {
    case -1: return width_mm(own);
    case 2: return 0.18;
    case 3: return 0.7;
    default: return 0.35;
  }
}

// Dash patterns by line font, in millimetres (solid and unknown fonts: none).
std::vector<double> dashes_mm(int font) {
  switch (font) {
    case UF_OBJ_FONT_DASHED: return {3, 1.5};
    case UF_OBJ_FONT_PHANTOM: return {6, 1.5, 1, 1.5, 1, 1.5};
    case UF_OBJ_FONT_CENTERLINE: return {6, 1.5, 1, 1.5};
    case UF_OBJ_FONT_DOTTED: return {0.5, 1};
    default: return {};
  }
}

// An object's colour on a white sheet: white would vanish, so it prints black.
Rgb sheet_colour(int index) {
  Rgb c = colour_of_index(index);
  return c == Rgb{1, 1, 1} ? Rgb{0, 0, 0} : c;
}

// Whether an object of the sheet (a curve or annotation) is shown: not
// blank, on a layer that is not inactive.
bool shown_on_sheet(Part& part, const Object& o) {
  int layer = o.disp.layer;
  return !o.disp.blank && layer >= 1 && layer <= UF_LAYER_MAX_LAYER &&
         part.state.layer_status[layer] != UF_LAYER_INACTIVE_LAYER;
}

// ---- plane helpers

Pt2 operator+(Pt2 a, Pt2 b) { return {a.x + b.x, a.y + b.y}; }
Pt2 operator-(Pt2 a, Pt2 b) { return {a.x - b.x, a.y - b.y}; }
Pt2 operator*(double k, Pt2 a) { return {k * a.x, k * a.y}; }
double norm(Pt2 a) { return std::hypot(a.x, a.y); }
Pt2 unit(Pt2 a) {
  double n = norm(a);
  return n > 1e-12 ? Pt2{a.x / n, a.y / n} : Pt2{1, 0};
}
Pt2 turned(Pt2 a, double degrees) {
  double r = degrees * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
  return {c * a.x - s * a.y, s * a.x + c * a.y};
}

void add_line(Page& page, std::vector<Pt2> pts, const Stroke& s, bool closed = false) {
  page.lines.push_back({std::move(pts), s, closed, false});
}

// An arrowhead with its tip at `tip`, pointing along `dir`: filled, or open
// (two strokes).
void add_arrow(Page& page, Pt2 tip, Pt2 dir, double length, double angle_factor, bool filled, const Stroke& s) {
  if (length <= 0) return;
  Pt2 d = unit(dir), n{-d.y, d.x};
  double half = length * std::tan(15.0 * M_PI / 180.0) * (angle_factor > 0 ? angle_factor : 1.0);
  Pt2 back = tip - length * d;
  Pt2 a = back + half * n, b = back - half * n;
  if (filled)
    page.lines.push_back({{tip, a, b}, s, true, true});
  else
    add_line(page, {a, tip, b}, s);
}

// ---- clipping to a view's bounds

struct Rect {
  double x0, y0, x1, y1;
};

// The parts of a polyline inside the rectangle (Liang-Barsky on each segment).
std::vector<std::vector<Pt2>> clipped(const std::vector<Pt2>& pts, const Rect& r) {
  std::vector<std::vector<Pt2>> out;
  if (pts.size() == 1) {
    if (pts[0].x >= r.x0 && pts[0].x <= r.x1 && pts[0].y >= r.y0 && pts[0].y <= r.y1) out.push_back(pts);
    return out;
  }
  std::vector<Pt2> run;
  for (size_t i = 1; i < pts.size(); ++i) {
    Pt2 a = pts[i - 1], b = pts[i];
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    bool inside = true;
    auto edge = [&](double p, double q) {
      if (std::fabs(p) < 1e-15) {
        if (q < 0) inside = false;
        return;
      }
      double t = q / p;
      if (p < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
    };
    edge(-dx, a.x - r.x0);
    edge(dx, r.x1 - a.x);
    edge(-dy, a.y - r.y0);
    edge(dy, r.y1 - a.y);
    if (!inside || t0 > t1) {
      if (run.size() >= 2) out.push_back(run);
      run.clear();
      continue;
    }
    Pt2 p{a.x + t0 * dx, a.y + t0 * dy}, q{a.x + t1 * dx, a.y + t1 * dy};
    if (run.empty() || t0 > 0) {
      if (run.size() >= 2) out.push_back(run);
      run = {p};
    }
    run.push_back(q);
    if (t1 < 1) {
      out.push_back(run);
      run.clear();
    }
  }
  if (run.size() >= 2) out.push_back(run);
  return out;
}

// The parts of an arc inside the rectangle, in its own direction: cut
// where the circle crosses the rectangle's sides.
std::vector<CircleArc> clipped_arc(const CircleArc& a, const Rect& r) {
  const double sweep = a.end - a.start;
  std::vector<double> cuts{0, sweep};   // along the arc, degrees from its start
  auto cut_at = [&](double degrees) {
    double t = std::fmod(degrees - a.start, 360.0);
    if (t < 0) t += 360;
    if (t > 1e-9 && t < sweep - 1e-9) cuts.push_back(t);
  };
  auto crossings = [&](double offset, double base) {   // the circle meets a side offset from the centre
    if (std::fabs(offset) >= a.radius) return;
    const double d = std::acos(offset / a.radius) * 180.0 / M_PI;
    cut_at(base + d);
    cut_at(base - d);
  };
  crossings(r.x0 - a.centre.x, 0);
  crossings(r.x1 - a.centre.x, 0);
  crossings(r.y0 - a.centre.y, 90);
  crossings(r.y1 - a.centre.y, 90);
  std::sort(cuts.begin(), cuts.end());
  std::vector<CircleArc> out;
  for (size_t i = 1; i < cuts.size(); ++i) {
    const double mid = (a.start + (cuts[i - 1] + cuts[i]) / 2) * M_PI / 180.0;
    const Pt2 m{a.centre.x + a.radius * std::cos(mid), a.centre.y + a.radius * std::sin(mid)};
    if (m.x < r.x0 || m.x > r.x1 || m.y < r.y0 || m.y > r.y1) continue;
    if (!out.empty() && std::fabs(out.back().end - (a.start + cuts[i - 1])) < 1e-9)
      out.back().end = a.start + cuts[i];
    else
      out.push_back({a.centre, a.radius, a.start + cuts[i - 1], a.start + cuts[i]});
  }
  // A circle cut once or more: its last part runs on into its first.
  if (a.whole() && out.size() > 1 && out.front().start == a.start && out.back().end == a.end) {
    out.back().end = out.front().end + 360;
    out.erase(out.begin());
  }
  return out;
}

// Whether the angle (degrees) lies on the arc.
bool on_arc(double degrees, const CircleArc& a) {
  double t = std::fmod(degrees - a.start, 360.0);
  if (t < 0) t += 360;
  return t <= a.end - a.start;
}

bool inside(const Pt2& p, const Rect& r) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }

// A closed ring turned to start at a point outside the rectangle, so that
// clipping does not part a piece that runs across its start.
std::vector<Pt2> ring_from_outside(const std::vector<Pt2>& pts, const Rect& r) {
  const bool ring = pts.size() > 3 && norm(pts.back() - pts.front()) < 1e-9 * (1 + norm(pts.front()));
  if (!ring || !inside(pts.front(), r)) return pts;
  for (size_t i = 1; i + 1 < pts.size(); ++i)
    if (!inside(pts[i], r)) {
      std::vector<Pt2> turned_ring(pts.begin() + static_cast<long>(i), pts.end());
      turned_ring.insert(turned_ring.end(), pts.begin() + 1, pts.begin() + static_cast<long>(i) + 1);
      return turned_ring;
    }
  return pts;
}

// A line clipped to a view's bounds: its pieces, each with the part of its
// arc it draws. When the pieces and the arc's parts do not pair one to one
// (a chord running out where the curve stays in), the pieces stay lines.
std::vector<PageLine> clipped_line(const PageLine& l, const Rect& r) {
  std::vector<PageLine> out;
  for (std::vector<Pt2>& piece : clipped(l.arc ? ring_from_outside(l.points, r) : l.points, r)) {
    PageLine p;
    p.points = std::move(piece);
    p.stroke = l.stroke;
    out.push_back(std::move(p));
  }
  if (!l.arc) return out;
  const std::vector<CircleArc> parts = clipped_arc(*l.arc, r);
  if (parts.size() != out.size()) return out;
  std::vector<bool> taken(parts.size(), false);
  std::vector<std::optional<CircleArc>> found(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const std::vector<Pt2>& pts = out[i].points;
    const Pt2 mid = pts.size() == 2 ? 0.5 * (pts[0] + pts[1]) : pts[pts.size() / 2];
    const double angle = std::atan2(mid.y - l.arc->centre.y, mid.x - l.arc->centre.x) * 180.0 / M_PI;
    for (size_t k = 0; k < parts.size() && !found[i]; ++k)
      if (!taken[k] && on_arc(angle, parts[k])) taken[k] = true, found[i] = parts[k];
    if (!found[i]) return out;
  }
  for (size_t i = 0; i < out.size(); ++i) out[i].arc = found[i];
  return out;
}

// ---- member views

// How a member view draws an edge, by its display record: visible edges in
// the visible font, width and colour; hidden ones in the hidden settings
// (font 0: left out), or as visible ones when hidden lines are not removed;
// smooth edges only when the record shows them.
std::optional<Stroke> member_style(const UF_DRAW_view_prfs_t& d, const ProjectedEdge& e) {
  const Object* o = session().find(e.source);
  if (!o) return std::nullopt;
  bool hidden = !e.visible && d.hidden_line_removal == 1;
  if (e.kind == EdgeKind::smooth && d.smooth_edges != 1) return std::nullopt;
  int font = hidden ? d.hidden_line_font : e.kind == EdgeKind::smooth ? d.smooth_edge_font : d.visible_line_font;
  if (font == 0) return std::nullopt;
  int width = hidden ? d.hidden_line_width : e.kind == EdgeKind::smooth ? d.smooth_edge_width : d.visible_line_width;
  int colour = hidden ? d.hidden_line_color : d.visible_line_color;
  Stroke s;
  s.width = view_width_mm(width, o->disp.width);
  s.dashes = dashes_mm(font);
  s.colour = sheet_colour(colour > 0 ? colour : o->disp.color);
  s.layer = o->disp.layer;
  return s;
}

// ---- hidden lines by the part's view style

// Distance from p to the polyline.
double distance_to(const Pt2& p, const std::vector<Pt2>& line) {
  double best = 1e300;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Pt2 &a = line[i], &b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  if (line.size() == 1) best = std::hypot(p.x - line[0].x, p.y - line[0].y);
  return best;
}

// Whether the piece lies along the lines: its points and the middles of its
// segments are each within tol of one of them.
bool lies_along(const std::vector<Pt2>& piece, const std::vector<std::vector<Pt2>>& lines, double tol) {
  auto on_a_line = [&](const Pt2& p) {
    for (const std::vector<Pt2>& l : lines)
      if (distance_to(p, l) <= tol) return true;
    return false;
  };
  for (size_t i = 0; i < piece.size(); ++i) {
    if (!on_a_line(piece[i])) return false;
    if (i + 1 < piece.size() && !on_a_line({(piece[i].x + piece[i + 1].x) / 2, (piece[i].y + piece[i + 1].y) / 2}))
      return false;
  }
  return !piece.empty();
}

// How far a projected piece may stand from the line it lies along, in model
// millimetres: the projection's chords are far finer than this.
constexpr double kAlongTolerance = 0.01;

// The model edges annotations measure or point at through this view, as
// view-plane polylines (the projection's coordinates).
std::vector<std::vector<Pt2>> referenced_edges(Part& part, const MemberViewPayload& m, tag_t view) {
  std::vector<tag_t> edges;
  for (const auto& [t, o] : part.state.objects) {
    const AnnotationPayload* a = o->as<AnnotationPayload>();
    if (!a) continue;
    for (const AnnObject* r : {&a->obj1, &a->obj2, &a->leader_object}) {
      const Object* target = session().find(r->object);
      if (r->view == view && target && target->type == UF_solid_type && target->subtype == UF_solid_edge_subtype)
        edges.push_back(r->object);
    }
  }
  std::vector<std::vector<Pt2>> lines;
  for (tag_t e : edges) {
    TopoDS_Shape shape;
    try {
      shape = geom::shape_of(e);
    } catch (const Error&) {
      continue;   // an edge the kernel cannot give draws no hidden line
    }
    if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE || BRep_Tool::Degenerated(TopoDS::Edge(shape))) continue;
    BRepAdaptor_Curve c(TopoDS::Edge(shape));
    const bool straight = c.GetType() == GeomAbs_Line;
    const int n = straight ? 1 : 256;
    std::vector<Pt2> line;
    for (int i = 0; i <= n; ++i) {
      gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / n);
      Vec3 v = mul(m.matrix, Vec3{p.X(), p.Y(), p.Z()});
      line.push_back({v[0], v[1]});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The projection as the part's view style draws it: a hidden piece that lies
// along a visible one is hidden only by that edge, and drawn as visible when
// edges hidden by edges are not hidden; with reference edges only, hidden
// pieces are kept only along edges an annotation of the view references.
Projection styled_projection(const Projection& projection, Part& part, const MemberViewPayload& m, tag_t view) {
  const UF_DRF_view_style_defaults_t style = view_style_of(part);
  if (style.edges_hidden_by_edges && !style.reference_edges_only) return projection;
  // A view that draws no hidden line, or draws every edge as visible, looks
  // the same whichever edges count as hidden.
  if (m.display.hidden_line_removal != 1 || m.display.hidden_line_font == 0) return projection;
  Projection out = projection;
  std::vector<std::vector<Pt2>> visible;
  for (const ProjectedEdge& e : projection.edges)
    if (e.visible) visible.push_back(e.points);
  const std::vector<std::vector<Pt2>> referenced =
      style.reference_edges_only ? referenced_edges(part, m, view) : std::vector<std::vector<Pt2>>{};
  std::vector<ProjectedEdge> kept;
  for (ProjectedEdge& e : out.edges) {
    if (!e.visible && !style.edges_hidden_by_edges && lies_along(e.points, visible, kAlongTolerance)) e.visible = true;
    if (!e.visible && style.reference_edges_only && !lies_along(e.points, referenced, kAlongTolerance)) continue;
    kept.push_back(std::move(e));
  }
  out.edges = std::move(kept);
  return out;
}

void draw_member_view(Page& page, Part& part, tag_t view, bool border) {
  const MemberViewPayload& m = member_view_of(view);
  const std::vector<tag_t> objects = model_objects_in_view(part, view);
  // View coordinates are about the absolute origin: the centre's go to the
  // reference point.
  Vec3 c = mul(m.matrix, m.centre);
  ViewMapping at{m.scale, m.ref[0] - m.scale * c[0], m.ref[1] - m.scale * c[1]};
  Page drawn;
  if (!objects.empty()) {
    auto projection = cached_projection(objects, m.matrix);
    const UF_DRAW_view_prfs_t display = m.display;
    const Projection styled = styled_projection(*projection, part, m, view);
    draw_projection(drawn, styled, at, [&](const ProjectedEdge& e) { return member_style(display, e); });
  }
  auto b = view_bounds(part, view);
  // A hair of slack: automatic bounds are the mapped box of what is shown.
  const double slack = 1e-9 * (1 + std::fabs(b[0]) + std::fabs(b[2]) + std::fabs(b[1]) + std::fabs(b[3]));
  Rect r{b[0] - slack, b[1] - slack, b[2] + slack, b[3] + slack};
  const int number = ++page.views;
  for (const PageLine& l : drawn.lines)
    for (PageLine& piece : clipped_line(l, r)) {
      piece.view = number;
      page.lines.push_back(std::move(piece));
    }
  if (border) {
    Stroke s;
    s.width = 0.18;
    s.colour = {0.5, 0.5, 0.5};
    add_line(page, {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}}, s, true);
  }
}

// Curves and points drawn on the sheet itself, in sheet millimetres.
void draw_sheet_curves(Page& page, Part& part, tag_t drawing) {
  std::vector<tag_t> curves;
  for (tag_t t : objects_on_sheet(part, drawing))
    if (shown_on_sheet(part, session().get(t))) curves.push_back(t);
  if (curves.empty()) return;
  auto projection = cached_projection(curves, kIdentity3);
  draw_projection(page, *projection, ViewMapping{}, [](const ProjectedEdge& e) -> std::optional<Stroke> {
    const Object* o = session().find(e.source);
    if (!o) return std::nullopt;
    Stroke s;
    s.width = width_mm(o->disp.width);
    s.dashes = dashes_mm(o->disp.font);
    s.colour = sheet_colour(o->disp.color);
    s.layer = o->disp.layer;
    return s;
  });
}

// ---- texts

struct TextStyle {
  double height = 3.5;
  double angle = 0;          // degrees
  double line_space = 1.0;   // space between lines, times the height
  double aspect = 1.0;       // the preferences' width / height, 1 the font's own proportions
  std::string family;        // UTF-8
  Rgb colour;
  int layer = 0;             // of the object the text belongs to
};

// The family of a font number of the part's font table (1-based).
std::string family_of(Part& part, int font) {
  const std::vector<std::string>& fonts = settings_of(part).fonts;
  if (font < 1 || font > static_cast<int>(fonts.size())) font = 1;
  return fonts.empty() ? std::string("blockfont") : cp936_to_utf8(fonts[static_cast<size_t>(font - 1)]);
}

// Where a block of text lines stands: its corners in its own frame (u along
// the text, v up, the origin at 0).
struct Block {
  double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Adds lines of text as a block placed by alignment (1 top left .. 9 bottom
// right, row by row) at origin, turned by the style's angle; returns the
// block in its own frame.
Block add_text_block(Page& page, const std::vector<std::string>& cp936_lines, Pt2 origin, int alignment,
                     const TextStyle& style) {
  Block box;
  size_t n = cp936_lines.size();
  if (n == 0) return box;
  double h = style.height, pitch = h * (1 + style.line_space);
  std::vector<PageText> texts;
  double widest = 0;
  for (const std::string& line : cp936_lines) {
    PageText t;
    t.utf8 = with_signs(cp936_to_utf8(line));
    t.height = h;
    t.angle = style.angle;
    t.width_factor = style.aspect > 0 ? style.aspect : 1.0;
    t.family = style.family;
    t.colour = style.colour;
    t.layer = style.layer;
    widest = std::max(widest, text_width(t));
    texts.push_back(std::move(t));
  }
  int a = std::clamp(alignment, 1, 9) - 1, row = a / 3, col = a % 3;
  double height = h + (n - 1) * pitch;
  double top = row == 0 ? 0 : row == 1 ? height / 2 : height;
  double left = col == 0 ? 0 : col == 1 ? -widest / 2 : -widest;
  box = {left, top - height, left + widest, top};
  static const Anchor anchors[] = {Anchor::bottom_left, Anchor::bottom_centre, Anchor::bottom_right};
  for (size_t i = 0; i < n; ++i) {
    PageText& t = texts[i];
    t.anchor = anchors[col];
    t.origin = origin + turned({0, top - h - i * pitch}, style.angle);
    page.texts.push_back(std::move(t));
  }
  return box;
}

Pt2 sheet_point(const Vec3& v) { return {v[0], v[1]}; }

TextStyle general_text(Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  TextStyle s;
  s.height = p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] > 0 ? p.mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] : 3.5;
  s.angle = p.lettering.general_text.angle;
  s.line_space = std::max(
      0.0, p.mpr[UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING]);  // the general text's line spacing, as the preferences keep it
  s.aspect = p.mpr[UF_DRF_MPR_GENERAL_TEXT_ASPECT];
  s.family = family_of(part, p.mpi[UF_DRF_MPI_TEXT_FONT]);
  s.colour = sheet_colour(p.mpi[UF_DRF_MPI_TEXT_COLOR] > 0 ? p.mpi[UF_DRF_MPI_TEXT_COLOR] : o.disp.color);
  // A vertical note reads upwards, turned a quarter as vertical dimension texts are.
  if (a.direction == UF_DRF_NOTE_VERTICAL) s.angle += 90;
  s.layer = o.disp.layer;
  return s;
}

Stroke annotation_stroke(const Object& o, int width_code) {
  Stroke s;
  s.width = width_mm(width_code);
  s.colour = sheet_colour(o.disp.color);
  s.layer = o.disp.layer;
  return s;
}

// ---- notes, labels and ID symbols

void draw_note(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  add_text_block(page, a.lines, sheet_point(a.origin), a.prefs->mpi[UF_DRF_MPI_TEXT_ALIGNMENT],
                 general_text(part, o, a));
}

// A leader along a path from where it leaves the text or symbol to its
// end, with an arrowhead there (none when the last leg has no length).
void add_leader(Page& page, const std::vector<Pt2>& path, const DraftPrefs& p, const Stroke& s) {
  if (path.size() < 2) return;
  add_line(page, path, s);
  Pt2 last = path.back() - path[path.size() - 2];
  if (norm(last) > 1e-9)
    add_arrow(page, path.back(), last, p.mpr[UF_DRF_MPR_ARROW_LENGTH], p.mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR],
              p.mpi[UF_DRF_MPI_FIRST_ARROW] != 4, s);
}

void draw_label(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  TextStyle style = general_text(part, o, a);
  Pt2 origin = sheet_point(a.origin);
  Block b = add_text_block(page, a.lines, origin, p.mpi[UF_DRF_MPI_TEXT_ALIGNMENT], style);
  // The leader leaves the block at the middle of its first line, on the
  // side the preferences give, through a horizontal stub; with the text
  // above the leader the stub runs under the block's last line, across the
  // text and the leader-text gap.
  bool text_right = p.mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] != 2;
  double gap = p.lettering.leader_text_gap;
  const Stroke stroke = annotation_stroke(o, p.mpi[UF_DRF_MPI_TEXT_WIDTH]);
  if (p.text_above_leader) {
    double under = b.v0 - gap / 2;
    Pt2 far_end = origin + turned({text_right ? b.u1 : b.u0, under}, style.angle);
    Pt2 near_end = origin + turned({text_right ? b.u0 - gap : b.u1 + gap, under}, style.angle);
    add_leader(page, {far_end, near_end, sheet_point(a.leader_end)}, p, stroke);
    return;
  }
  double v = b.v1 - style.height / 2;
  Pt2 attach = origin + turned({text_right ? b.u0 - gap : b.u1 + gap, v}, style.angle);
  Pt2 elbow = origin + turned({text_right ? b.u0 - gap - p.mpr[UF_DRF_MPR_LABEL_DOGLEG_LENGTH]
                                          : b.u1 + gap + p.mpr[UF_DRF_MPR_LABEL_DOGLEG_LENGTH],
                               v},
                              style.angle);
  add_leader(page, {attach, elbow, sheet_point(a.leader_end)}, p, stroke);
}

// The outline of an ID symbol of a shape and size about its centre: the
// circle and hexagon through size / 2, the square of side size, the
// triangles in the circle of diameter size.
std::vector<Pt2> symbol_outline(int shape, Pt2 c, double size) {
  std::vector<Pt2> pts;
  double r = size / 2;
  auto polygon = [&](int n, double start) {
    for (int i = 0; i < n; ++i) pts.push_back(c + turned({r, 0}, start + 360.0 * i / n));
  };
  switch (shape) {
    case UF_DRF_sym_circle:
    case UF_DRF_sym_divided_circle: polygon(72, 0); break;
    case UF_DRF_sym_square:
    case UF_DRF_sym_divided_square: pts = {c + Pt2{-r, -r}, c + Pt2{r, -r}, c + Pt2{r, r}, c + Pt2{-r, r}}; break;
    case UF_DRF_sym_hexagon:
    case UF_DRF_sym_divided_hexagon: polygon(6, 0); break;
    case UF_DRF_sym_triangle_up: polygon(3, 90); break;
    default: polygon(3, 270); break;
  }
  return pts;
}

bool divided(int shape) {
  return shape == UF_DRF_sym_divided_circle || shape == UF_DRF_sym_divided_square ||
         shape == UF_DRF_sym_divided_hexagon;
}

void draw_id_symbol(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  double size = a.size > 0 ? a.size : 10.0;
  Pt2 c = sheet_point(a.origin);
  Stroke s = annotation_stroke(o, p.mpi[UF_DRF_MPI_TEXT_WIDTH]);
  std::vector<Pt2> outline = symbol_outline(a.shape, c, size);
  add_line(page, outline, s, true);
  if (a.shape == UF_DRF_sym_circle || a.shape == UF_DRF_sym_divided_circle)
    page.lines.back().arc = CircleArc{c, size / 2, 0, 360};
  TextStyle style = general_text(part, o, a);
  style.angle = 0;
  const std::string upper = a.lines.empty() ? std::string() : a.lines[0];
  const std::string lower = a.lines.size() > 1 ? a.lines[1] : std::string();
  if (divided(a.shape)) {
    // Across the middle: the hexagon has its corners on this line.
    add_line(page, {c + Pt2{-size / 2, 0}, c + Pt2{size / 2, 0}}, s);
    style.height = size * 0.28;
    add_text_block(page, {upper}, c + Pt2{0, size / 4}, 5, style);
    add_text_block(page, {lower}, c + Pt2{0, -size / 4}, 5, style);
  } else {
    bool triangle = a.shape == UF_DRF_sym_triangle_up || a.shape == UF_DRF_sym_triangle_down;
    style.height = size * (triangle ? 0.25 : 0.4);
    add_text_block(page, {upper}, c, 5, style);
  }
  if (a.has_leader) {
    Pt2 end = sheet_point(a.leader_end);
    Pt2 start = c + (size / 2) * unit(end - c);
    add_leader(page, {start, end}, p, s);
  }
}

// ---- dimensions

// Dimension lines and their texts.
constexpr double kExtensionOvershoot = 2.0;   // extension lines run past the dimension line
constexpr double kTextGap = 1.0;              // between a dimension line and its text

// An object record's point on the sheet now: through its view while the
// view is there (a moved view takes its dimensions along), else as measured.
Pt2 record_point(const AnnObject& r) {
  const Object* v = session().find(r.view);
  if (const MemberViewPayload* m = v ? v->as<MemberViewPayload>() : nullptr) {
    auto s = map_to_sheet(*m, r.model);
    return {s[0], s[1]};
  }
  return {r.sheet[0], r.sheet[1]};
}

TextStyle dimension_text(Part& part, const Object& o, const DraftPrefs& p) {
  TextStyle s;
  s.height = p.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] > 0 ? p.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] : 3.5;
  s.aspect = p.mpr[UF_DRF_MPR_DIM_TEXT_ASPECT];
  s.family = family_of(part, p.lettering.dimension_text.font);
  s.colour = sheet_colour(o.disp.color);
  s.layer = o.disp.layer;
  return s;
}

// The value text at a point, along a direction (degrees), standing above a
// line when `above`, else centred on the point; boxed when the preferences
// say so. Returns its length along the text.
double add_dimension_text(Page& page, const std::string& text, Pt2 at, double angle, bool above, const TextStyle& st,
                          const DraftPrefs& p, const Stroke& line) {
  TextStyle s = st;
  s.angle = angle;
  Block b = add_text_block(page, {text}, above ? at + turned({0, kTextGap}, angle) : at, above ? 8 : 5, s);
  if (p.mpi[UF_DRF_MPI_VALUE_FRAME] == 8) {
    Pt2 base = above ? at + turned({0, kTextGap}, angle) : at;
    double g = 0.5;
    std::vector<Pt2> frame;
    for (Pt2 q : {Pt2{b.u0 - g, b.v0 - g}, Pt2{b.u1 + g, b.v0 - g}, Pt2{b.u1 + g, b.v1 + g}, Pt2{b.u0 - g, b.v1 + g}})
      frame.push_back(base + turned(q, angle));
    add_line(page, frame, line, true);
  }
  return b.u1 - b.u0;
}

// The dimension line between two feet along a direction, with arrowheads
// at both ends pointing out to the extension lines; broken round a text
// centred on it, and carried on to a text standing outside.
void add_dimension_line(Page& page, Pt2 a, Pt2 b, Pt2 text_at, double text_length, bool text_on_line,
                        const DraftPrefs& p, const Stroke& s) {
  Pt2 d = unit(b - a);
  double length = norm(b - a), t = (text_at.x - a.x) * d.x + (text_at.y - a.y) * d.y;
  double lo = std::min(0.0, t - text_length / 2), hi = std::max(length, t + text_length / 2);
  if (text_on_line) {
    double g0 = t - text_length / 2 - kTextGap, g1 = t + text_length / 2 + kTextGap;
    if (g0 > lo) add_line(page, {a + lo * d, a + std::min(g0, hi) * d}, s);
    if (g1 < hi) add_line(page, {a + std::max(g1, lo) * d, a + hi * d}, s);
  } else {
    add_line(page, {a + lo * d, a + hi * d}, s);
  }
  // The second arrowhead: 1 as the first, 2 filled.
  bool first_filled = p.mpi[UF_DRF_MPI_FIRST_ARROW] != 4,
       second_filled = p.mpi[UF_DRF_MPI_SECOND_ARROW] == 2 || first_filled;
  add_arrow(page, a, a - b, p.mpr[UF_DRF_MPR_ARROW_LENGTH], p.mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR], first_filled, s);
  add_arrow(page, b, b - a, p.mpr[UF_DRF_MPR_ARROW_LENGTH], p.mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR], second_filled, s);
}

// An extension line from a foot to the dimension line, leaving the gap at
// the foot and running past the line.
void add_extension(Page& page, Pt2 foot, Pt2 on_line, const DraftPrefs& p, const Stroke& s) {
  Pt2 d = on_line - foot;
  double l = norm(d);
  if (l < 1e-9) return;
  Pt2 u = unit(d);
  double gap = std::min(p.mpr[UF_DRF_MPR_EXT_LINE_GAP], l);
  add_line(page, {foot + gap * u, on_line + kExtensionOvershoot * u}, s);
}

void draw_linear(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  bool horizontal = a.ann == AnnKind::horizontal;
  Pt2 f1 = record_point(a.obj1), f2 = record_point(a.obj2), at = sheet_point(a.origin);
  Pt2 d1 = horizontal ? Pt2{f1.x, at.y} : Pt2{at.x, f1.y};
  Pt2 d2 = horizontal ? Pt2{f2.x, at.y} : Pt2{at.x, f2.y};
  Stroke line = annotation_stroke(o, p.mpi[UF_DRF_MPI_DIM_LINE_WIDTH]),
         ext = annotation_stroke(o, p.mpi[UF_DRF_MPI_EXT_LINE_WIDTH]);
  if (p.mpi[UF_DRF_MPI_EXTENSION_LINES] != 0) {
    add_extension(page, f1, d1, p, ext);
    add_extension(page, f2, d2, p, ext);
  }
  // Horizontal texts (1) stand centred on the line; aligned ones (2) too,
  // turned with it; 3 stands above it, turned with it.
  int orient = p.mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION];
  double angle = horizontal || orient == 1 ? 0 : 90;
  bool above = orient == 3;
  TextStyle st = dimension_text(part, o, p);
  double length = add_dimension_text(page, a.text, at, angle, above, st, p, line);
  // A horizontal text across a vertical line breaks it by its height.
  double across = !horizontal && angle == 0 ? st.height : length;
  add_dimension_line(page, d1, d2, at, across, !above, p, line);
}

// The two lines of an angular dimension on the sheet, from its objects'
// geometry through the view; false when an object is gone or not a line.
bool sheet_line(const AnnObject& r, Pt2& a, Pt2& b) {
  const Object* o = session().find(r.object);
  const Object* v = session().find(r.view);
  const MemberViewPayload* m = v ? v->as<MemberViewPayload>() : nullptr;
  if (!o || !m) return false;
  TopoDS_Shape shape = geom::shape_of(o->tag);
  if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE) return false;
  BRepAdaptor_Curve c(TopoDS::Edge(shape));
  if (c.GetType() != GeomAbs_Line) return false;
  gp_Pnt p = c.Value(c.FirstParameter()), q = c.Value(c.LastParameter());
  auto s = map_to_sheet(*m, Vec3{p.X(), p.Y(), p.Z()}), t = map_to_sheet(*m, Vec3{q.X(), q.Y(), q.Z()});
  a = {s[0], s[1]};
  b = {t[0], t[1]};
  return norm(b - a) > 1e-9;
}

void draw_angular(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  Stroke line = annotation_stroke(o, p.mpi[UF_DRF_MPI_DIM_LINE_WIDTH]),
         ext = annotation_stroke(o, p.mpi[UF_DRF_MPI_EXT_LINE_WIDTH]);
  Pt2 at = sheet_point(a.origin);
  TextStyle st = dimension_text(part, o, p);
  Pt2 a1, a2, b1, b2;
  bool lines = false;
  try {
    lines = sheet_line(a.obj1, a1, a2) && sheet_line(a.obj2, b1, b2);
  } catch (const Error&) {
    lines = false;   // geometry gone: the text alone
  }
  double cross = 0;
  Pt2 u = a2 - a1, w = b2 - b1;
  if (lines) cross = u.x * w.y - u.y * w.x;
  if (!lines || std::fabs(cross) < 1e-9 * norm(u) * norm(w)) {
    add_dimension_text(page, a.text, at, 0, false, st, p, line);
    return;
  }
  Pt2 dd = b1 - a1;
  double t = (dd.x * w.y - dd.y * w.x) / cross;
  Pt2 c = a1 + t * u;
  double radius = norm(at - c);
  // The four rays from the crossing; the arc spans the sector of the text
  // (minor), or all but it (major).
  auto deg = [](Pt2 v) { return std::fmod(std::atan2(v.y, v.x) * 180.0 / M_PI + 720.0, 360.0); };
  std::vector<double> rays;
  for (double r : {deg(u), deg(u) + 180, deg(w), deg(w) + 180}) rays.push_back(std::fmod(r, 360.0));
  std::sort(rays.begin(), rays.end());
  double ta = deg(at - c), from = rays[3], to = rays[0] + 360;
  for (size_t i = 0; i + 1 < rays.size(); ++i)
    if (ta >= rays[i] && ta < rays[i + 1]) from = rays[i], to = rays[i + 1];
  if (a.dim_type == UF_DRF_angle_major) {
    double f = to, e = from + 360;
    from = f;
    to = e;
  }
  std::vector<Pt2> arc;
  int steps = std::max(8, static_cast<int>((to - from) / 3));
  for (int i = 0; i <= steps; ++i) arc.push_back(c + turned({radius, 0}, from + (to - from) * i / steps));
  add_line(page, arc, line);
  page.lines.back().arc = CircleArc{c, radius, from, to};
  bool filled = p.mpi[UF_DRF_MPI_FIRST_ARROW] != 4;
  add_arrow(page, arc.front(), turned({0, -1}, from), p.mpr[UF_DRF_MPR_ARROW_LENGTH],
            p.mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR], filled, line);
  add_arrow(page, arc.back(), turned({0, 1}, to), p.mpr[UF_DRF_MPR_ARROW_LENGTH], p.mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR],
            filled, line);
  // Extension lines from the end of a line short of the arc, along its ray.
  for (double ray : {from, to}) {
    Pt2 dir = turned({1, 0}, ray);
    double reach = 0;
    for (Pt2 q : {a1, a2, b1, b2}) {
      Pt2 v = q - c;
      if (std::fabs(v.x * dir.y - v.y * dir.x) < 1e-6 * (1 + norm(v)))
        reach = std::max(reach, v.x * dir.x + v.y * dir.y);
    }
    if (reach + p.mpr[UF_DRF_MPR_EXT_LINE_GAP] < radius)
      add_line(page, {c + (reach + p.mpr[UF_DRF_MPR_EXT_LINE_GAP]) * dir, c + (radius + kExtensionOvershoot) * dir},
               ext);
  }
  add_dimension_text(page, a.text, at, 0, true, st, p, line);
}

void draw_ordinate(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  Stroke ext = annotation_stroke(o, p.mpi[UF_DRF_MPI_EXT_LINE_WIDTH]);
  TextStyle st = dimension_text(part, o, p);
  Pt2 foot = record_point(a.obj1), at = sheet_point(a.origin);
  bool y_kind = a.dim_type == UF_DRF_ordinate_y;   // on a vertical margin: runs along x
  // Feet and text run across to the margin; a dogleg takes the line from
  // the foot's level to the text's.
  Pt2 on_margin = y_kind ? Pt2{at.x, foot.y} : Pt2{foot.x, at.y};
  Pt2 dir = unit(on_margin - foot);
  double length = norm(on_margin - foot);
  std::vector<Pt2> path{foot + std::min(p.mpr[UF_DRF_MPR_EXT_LINE_GAP], length) * dir};
  if (norm(at - on_margin) > 1e-6) {
    double leg = std::min(std::max(a.dogleg_dist, 2.0), length);
    path.push_back(on_margin - leg * dir);
  }
  path.push_back(at);
  if (length > 1e-9 || path.size() > 2) add_line(page, path, ext);
  Pt2 out = length > 1e-9 ? dir : Pt2{1, 0};
  double angle = y_kind ? 0 : 90;
  // The text beyond the margin, reading away from the foot.
  TextStyle s = st;
  s.angle = angle;
  bool forward = y_kind ? out.x >= 0 : out.y >= 0;
  Pt2 text_at = at + kTextGap * out;
  add_text_block(page, {a.text}, text_at, forward ? 4 : 6, s);
}

void draw_ordinate_origin(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  const DraftPrefs& p = *a.prefs;
  Pt2 c = record_point(a.obj1);
  Stroke s = annotation_stroke(o, p.mpi[UF_DRF_MPI_EXT_LINE_WIDTH]);
  if (a.flags[0]) {
    std::vector<Pt2> ring;
    for (int i = 0; i < 36; ++i) ring.push_back(c + turned({1.5, 0}, i * 10.0));
    add_line(page, ring, s, true);
    page.lines.back().arc = CircleArc{c, 1.5, 0, 360};
    add_line(page, {c + Pt2{-3, 0}, c + Pt2{3, 0}}, s);
    add_line(page, {c + Pt2{0, -3}, c + Pt2{0, 3}}, s);
  }
  if (a.flags[1] && !a.lines.empty() && !a.lines[0].empty()) {
    static const int alignment[] = {7, 7, 8, 9};   // left, centred, right: above the origin
    add_text_block(page, {a.lines[0]}, c + Pt2{0, 3.5}, alignment[std::clamp(a.flags[2], 1, 3)],
                   dimension_text(part, o, p));
  }
}

// ---- tables

// A tabular note: each cell's fill, the sides of its frame its preferences
// switch on, and its text lines inside the margins at its justification
// (narrowed to the cell when it asks to fit); then the outer frame.
void draw_table(Page& page, Part& part, const Object& o, const TableNotePayload& t, bool fills) {
  const size_t rows = t.rows.size(), columns = t.columns.size();
  if (rows == 0 || columns == 0 || t.cells.size() != rows * columns) return;
  auto colour = [&](int index) { return sheet_colour(index > 0 ? index : o.disp.color); };
  // Fills go first so that frames and texts lie over them.
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns; ++c) {
      const UF_TABNOT_cell_prefs_t& p = t.cell(r, c).prefs;
      if (!fills || p.fill_color <= 0) continue;
      auto b = table_cell_box(t, r, c);
      Stroke s;
      s.colour = sheet_colour(p.fill_color);
      s.layer = o.disp.layer;
      page.lines.push_back({{{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}}, s, true, true});
    }
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns; ++c) {
      const TableCell& cell = t.cell(r, c);
      const UF_TABNOT_cell_prefs_t& p = cell.prefs;
      auto b = table_cell_box(t, r, c);
      Stroke frame;
      frame.colour = colour(p.border_color);
      frame.width = width_mm(p.border_width);
      frame.dashes = dashes_mm(p.border_font);
      frame.layer = o.disp.layer;
      if (p.border_top) add_line(page, {{b[0], b[3]}, {b[2], b[3]}}, frame);
      if (p.border_bottom) add_line(page, {{b[0], b[1]}, {b[2], b[1]}}, frame);
      if (p.border_left) add_line(page, {{b[0], b[1]}, {b[0], b[3]}}, frame);
      if (p.border_right) add_line(page, {{b[2], b[1]}, {b[2], b[3]}}, frame);
      if (cell.text.empty()) continue;
      std::vector<std::string> lines;
      for (size_t start = 0;;) {
        size_t nl = cell.text.find('\n', start);
        lines.push_back(cell.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
      }
      TextStyle style;
      style.height = p.text_height;
      style.angle = p.text_angle;
      style.line_space = p.line_space_factor;
      style.aspect = p.text_aspect_ratio;
      style.family = family_of(part, p.text_font);
      style.colour = colour(p.text_color);
      style.layer = o.disp.layer;
      int col = std::clamp(p.horiz_just, 1, 3) - 1, row = std::clamp(p.vert_just, 1, 3) - 1;
      double x = col == 0 ? b[0] + p.left_margin : col == 1 ? (b[0] + b[2]) / 2 : b[2] - p.right_margin;
      double y = row == 0 ? b[3] - p.top_margin : row == 1 ? (b[1] + b[3]) / 2 : b[1] + p.bottom_margin;
      if (p.fit_text && style.angle == 0) {
        // Measure first: a text wider than the room between the margins is narrowed.
        Page scratch;
        Block wide = add_text_block(scratch, lines, {x, y}, row * 3 + col + 1, style);
        double room = b[2] - b[0] - p.left_margin - p.right_margin;
        if (wide.u1 - wide.u0 > room && room > 0) style.aspect *= room / (wide.u1 - wide.u0);
      }
      add_text_block(page, lines, {x, y}, row * 3 + col + 1, style);
    }
  // The outer frame.
  auto first = table_cell_box(t, 0, 0), last = table_cell_box(t, rows - 1, columns - 1);
  Stroke outer;
  outer.colour = colour(t.border_color);
  outer.width = width_mm(t.border_width);
  outer.layer = o.disp.layer;
  add_line(page, {{first[0], last[1]}, {last[2], last[1]}, {last[2], first[3]}, {first[0], first[3]}}, outer, true);
}

void draw_annotation(Page& page, Part& part, const Object& o, const AnnotationPayload& a) {
  switch (a.ann) {
    case AnnKind::note: draw_note(page, part, o, a); break;
    case AnnKind::label: draw_label(page, part, o, a); break;
    case AnnKind::id_symbol: draw_id_symbol(page, part, o, a); break;
    case AnnKind::horizontal:
    case AnnKind::vertical: draw_linear(page, part, o, a); break;
    case AnnKind::angular: draw_angular(page, part, o, a); break;
    case AnnKind::ordinate: draw_ordinate(page, part, o, a); break;
    case AnnKind::ord_origin: draw_ordinate_origin(page, part, o, a); break;
    case AnnKind::ord_margin: break;   // a construction line: not drawn
  }
}

// Under monochrome display everything prints in the foreground colour.
void print_monochrome(Page& page, int foreground) {
  const Rgb ink = sheet_colour(foreground);
  for (PageLine& l : page.lines) l.stroke.colour = ink;
  for (PageText& t : page.texts) t.colour = ink;
}

}  // namespace

Page drawing_page(Part& part, tag_t drawing) {
  const DrawingPayload& d = drawing_of(drawing);
  const auto display = drawing_display_of(part);
  const bool monochrome = display && display->monochrome_display;
  Page page;
  page.width = d.width;
  page.height = d.height;
  bool borders = settings_of(part).border_display;
  for (tag_t v : views_on(part, drawing)) draw_member_view(page, part, v, borders);
  draw_sheet_curves(page, part, drawing);
  for (tag_t t : annotations_on(part, drawing)) {
    const Object& o = session().get(t);
    const AnnotationPayload* a = o.as<AnnotationPayload>();
    if (!shown_on_sheet(part, o)) continue;
    // A dimension shows its model as it is now, not as it was at the last view update.
    if (is_dimension(*a))
      draw_annotation(page, part, o, measured_again(part, *a));
    else
      draw_annotation(page, part, o, *a);
  }
  for (tag_t t : tables_on(part, drawing)) {
    const Object& o = session().get(t);
    // Cell fills would print as blocks of ink over their texts.
    if (shown_on_sheet(part, o)) draw_table(page, part, o, *o.as<TableNotePayload>(), !monochrome);
  }
  if (monochrome) print_monochrome(page, display->foreground_color);
  return page;
}

namespace {

// The box of a text's ink as drawn, a twentieth of its height wider all
// round (the PDF's outlines against the font's own extents); none for a
// text of blanks.
void add_text_item(std::vector<KX_SHEET_item_t>& out, const PageText& t, tag_t owner) {
  double ink[4];
  text_ink(t, ink);
  if (ink[2] <= ink[0] || ink[3] <= ink[1]) return;
  double w = text_width(t), h = t.height, m = 0.05 * h;
  int a = static_cast<int>(t.anchor), col = a / 3, row = a % 3;
  double du = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
  double dv = row == 0 ? 0 : row == 1 ? -h / 2 : -h;
  KX_SHEET_item_t item{};
  item.owner = owner;
  item.is_text = 1;
  item.box[0] = item.box[1] = 1e300;
  item.box[2] = item.box[3] = -1e300;
  for (Pt2 c : {Pt2{ink[0] - m, ink[1] - m}, Pt2{ink[2] + m, ink[1] - m}, Pt2{ink[0] - m, ink[3] + m},
                Pt2{ink[2] + m, ink[3] + m}}) {
    Pt2 q = t.origin + turned({c.x + du, c.y + dv}, t.angle);
    item.box[0] = std::min(item.box[0], q.x);
    item.box[1] = std::min(item.box[1], q.y);
    item.box[2] = std::max(item.box[2], q.x);
    item.box[3] = std::max(item.box[3], q.y);
  }
  out.push_back(item);
}

void add_segment_item(std::vector<KX_SHEET_item_t>& out, Pt2 p, Pt2 q, double width, tag_t owner) {
  KX_SHEET_item_t item{};
  item.owner = owner;
  item.p[0] = p.x;
  item.p[1] = p.y;
  item.q[0] = q.x;
  item.q[1] = q.y;
  item.width = width;
  item.box[0] = std::min(p.x, q.x) - width / 2;
  item.box[1] = std::min(p.y, q.y) - width / 2;
  item.box[2] = std::max(p.x, q.x) + width / 2;
  item.box[3] = std::max(p.y, q.y) + width / 2;
  out.push_back(item);
}

// What a page drawn so far holds from `lines` and `texts` on, owned by `owner`.
void take_page_items(std::vector<KX_SHEET_item_t>& out, const Page& page, size_t lines, size_t texts,
                     tag_t owner) {
  for (size_t i = lines; i < page.lines.size(); ++i) {
    const PageLine& l = page.lines[i];
    if (l.points.size() == 1) {
      // A point prints as a dot of the pen's width (at least a printer's point).
      double r = std::max(l.stroke.width, 25.4 / 72);
      KX_SHEET_item_t dot{};
      dot.owner = owner;
      dot.is_text = 2;
      dot.box[0] = l.points[0].x - r;
      dot.box[1] = l.points[0].y - r;
      dot.box[2] = l.points[0].x + r;
      dot.box[3] = l.points[0].y + r;
      out.push_back(dot);
      continue;
    }
    for (size_t k = 1; k < l.points.size(); ++k)
      add_segment_item(out, l.points[k - 1], l.points[k], l.stroke.width, owner);
    if ((l.closed || l.filled) && l.points.size() > 2)
      add_segment_item(out, l.points.back(), l.points.front(), l.stroke.width, owner);
    if (l.filled && l.points.size() > 2) {
      // A filled shape (an arrowhead) also counts by its box, as ink.
      KX_SHEET_item_t area{};
      area.owner = owner;
      area.is_text = 2;
      area.box[0] = area.box[1] = 1e300;
      area.box[2] = area.box[3] = -1e300;
      for (Pt2 q : l.points) {
        area.box[0] = std::min(area.box[0], q.x);
        area.box[1] = std::min(area.box[1], q.y);
        area.box[2] = std::max(area.box[2], q.x);
        area.box[3] = std::max(area.box[3], q.y);
      }
      out.push_back(area);
    }
  }
  for (size_t i = texts; i < page.texts.size(); ++i) add_text_item(out, page.texts[i], owner);
}

void annotation_items(std::vector<KX_SHEET_item_t>& out, Part& part, const Object& o, const AnnotationPayload& a) {
  Page page;
  if (is_dimension(a))
    draw_annotation(page, part, o, measured_again(part, a));
  else
    draw_annotation(page, part, o, a);
  take_page_items(out, page, 0, 0, o.tag);
}

}  // namespace

std::vector<KX_SHEET_item_t> drawn_items(Part& part, tag_t drawing, tag_t only) {
  std::vector<KX_SHEET_item_t> out;
  if (only != NULL_TAG && only != drawing) {
    const Object& o = session().get(only);
    const AnnotationPayload* a = o.as<AnnotationPayload>();
    if (a && a->drawing == drawing && shown_on_sheet(part, o)) annotation_items(out, part, o, *a);
    return out;
  }
  drawing_of(drawing);
  Page page;
  bool borders = settings_of(part).border_display;
  for (tag_t v : only == drawing ? std::vector<tag_t>() : views_on(part, drawing)) {
    size_t lines = page.lines.size(), texts = page.texts.size();
    draw_member_view(page, part, v, borders);
    take_page_items(out, page, lines, texts, v);
  }
  size_t lines = page.lines.size(), texts = page.texts.size();
  draw_sheet_curves(page, part, drawing);
  take_page_items(out, page, lines, texts, NULL_TAG);
  for (tag_t t : annotations_on(part, drawing)) {
    const Object& o = session().get(t);
    if (shown_on_sheet(part, o)) annotation_items(out, part, o, *o.as<AnnotationPayload>());
  }
  for (tag_t t : tables_on(part, drawing)) {
    const Object& o = session().get(t);
    if (!shown_on_sheet(part, o)) continue;
    size_t l0 = page.lines.size(), t0 = page.texts.size();
    draw_table(page, part, o, *o.as<TableNotePayload>(), false);
    take_page_items(out, page, l0, t0, t);
  }
  return out;
}

DrawingPages drawing_pages(Part& part) {
  DrawingPages out;
  tag_t current = settings_of(part).current_drawing;
  for (tag_t d : drawings_of(part)) {
    if (d == current) out.current = static_cast<int>(out.pages.size());
    out.pages.push_back(drawing_page(part, d));
    out.names.push_back(cp936_to_utf8(session().get(d).name));
  }
  return out;
}

}  // namespace kx::render
