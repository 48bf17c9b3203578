// CAM text: the tool runs along the glyph outlines of the operation's notes
// at the text depth: below the note's plane (planar text) or below the
// part's surface under the tool (contour text, by the drop-cutter).
// Lines start at the note's origin, one under the other by the lettering's
// size and line spacing, turned by its angle; characters follow each other
// by their outline's width and the character spacing. The letters lie in
// the plane of the machining frame through the note's origin, read along
// its X axis and stand along its Y axis, so that they read right from the
// tool's side whatever way the frame is turned (a note's own plane only
// says how it turns; its angle is read in the machining frame, which the
// commands make the work frame while they lay their notes).
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "drafting/drafting.hpp"
#include "generate.hpp"
#include "glyph_outline_source.h"

namespace kx::cam::gen {

namespace {

constexpr double kTextDeflection = 0.002;

struct Glyphs {
  std::vector<Loop2> loops;   // XY of the machining frame
  double z = 0;               // the note's height along the frame's Z
};

// The bytes of one code page 936 character at `at`.
std::string character_at(const std::string& text, size_t& at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  size_t n = c >= 0x81 && at + 1 < text.size() ? 2 : 1;
  std::string out = text.substr(at, n);
  at += n;
  return out;
}

Glyphs glyphs_of(const AnnotationPayload& note, Part& part, const gp_Trsf& to_local) {
  Glyphs g;
  const UF_DRF_lettering_t* l = note.prefs ? &note.prefs->lettering.general_text : nullptr;
  double size = l && l->size > 0 ? l->size : 3.5;
  double aspect = l && l->aspect_ratio > 0 ? l->aspect_ratio : 1;
  double spacing = l ? l->cspace_factor * size : 0;
  double line_gap = size * (1 + (l ? l->line_space_factor : 1));
  double angle = (l ? l->angle : 0) * M_PI / 180;
  const std::vector<std::string>& fonts = settings_of(part).fonts;
  int font = l ? l->font : 1;
  std::string family = font >= 1 && font <= static_cast<int>(fonts.size()) ? fonts[font - 1] : "chinesef";
  double ca = std::cos(angle), sa = std::sin(angle);
  gp_Pnt origin = gp_Pnt(note.origin[0], note.origin[1], note.origin[2]).Transformed(to_local);
  g.z = origin.Z();
  std::vector<glyph_outline_point> pts(GLYPH_OUTLINE_MAX_POINTS);
  for (size_t line = 0; line < note.lines.size(); ++line) {
    const std::string& text = note.lines[line];
    double x = 0, y = -line_gap * static_cast<double>(line);
    for (size_t at = 0; at < text.size();) {
      std::string ch = character_at(text, at);
      int count = 0;
      if (!glyph_outline_source(ch.c_str(), family.c_str(), size, aspect, pts.data(), &count) || count == 0) {
        x += size * aspect / 2 + spacing;   // a blank, or a character no font has
        continue;
      }
      double width = 0;
      Loop2 loop;
      auto flush = [&] {
        if (loop.size() >= 3) g.loops.push_back(loop);
        loop.clear();
      };
      for (int i = 0; i < count; ++i) {
        if (pts[i].flag == GLYPH_OUTLINE_NEW_CONTOUR) flush();
        double u = x + pts[i].x, v = y + pts[i].y;
        width = std::max(width, pts[i].x);
        loop.push_back({u, v});
      }
      flush();
      x += width + spacing;
    }
  }
  // Place the block by the note's alignment, then turn it about the origin
  // in the machining frame's plane.
  // Left and top keep the first line's start at the origin; the centred and
  // the right or bottom alignments take the outlines' box.
  double lo_u = 0, hi_u = 0, lo_v = 0, hi_v = 0;
  bool any = false;
  for (const Loop2& loop : g.loops)
    for (const Pt2& p : loop) {
      if (!any) lo_u = hi_u = p.x, lo_v = hi_v = p.y, any = true;
      lo_u = std::min(lo_u, p.x), hi_u = std::max(hi_u, p.x), lo_v = std::min(lo_v, p.y), hi_v = std::max(hi_v, p.y);
    }
  int alignment = note.prefs ? std::clamp(note.prefs->mpi[UF_DRF_MPI_TEXT_ALIGNMENT], 1, 9) - 1 : 0;
  int row = alignment / 3, column = alignment % 3;
  double du = column == 0 ? 0 : column == 1 ? -(lo_u + hi_u) / 2 : -hi_u;
  double dv = row == 0 ? 0 : row == 1 ? -(lo_v + hi_v) / 2 : -lo_v;
  for (Loop2& loop : g.loops)
    for (Pt2& p : loop) {
      double u = p.x + du, v = p.y + dv;
      p = {origin.X() + u * ca - v * sa, origin.Y() + u * sa + v * ca};
    }
  return g;
}

// The shapes whose box, widened by `reach`, meets the letters' box in the
// frame's XY.
std::vector<TopoDS_Shape> bodies_under(const std::vector<TopoDS_Shape>& shapes, const std::vector<Glyphs>& all,
                                       double reach) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (const Glyphs& g : all)
    for (const Loop2& loop : g.loops)
      for (const Pt2& p : loop) {
        lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
        hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
      }
  std::vector<TopoDS_Shape> out;
  for (const TopoDS_Shape& shape : shapes) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    if (box.IsVoid()) continue;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    if (x1 + reach >= lo[0] && x0 - reach <= hi[0] && y1 + reach >= lo[1] && y0 - reach <= hi[1]) out.push_back(shape);
  }
  return out;
}

}  // namespace

std::shared_ptr<ToolPath> text_path(const Setting& s) {
  Part& part = session().require_work_part();
  std::vector<Glyphs> all;
  for (tag_t t : operation_of(s.oper).text) {
    if (!session().find(t)) continue;
    const AnnotationPayload& note = annotation_of(t);
    if (note.drawing != NULL_TAG) continue;   // a note on a drawing sheet has no place on the part
    all.push_back(glyphs_of(note, part, s.to_local));
  }
  if (all.empty()) fail(UF_err_cam_no_geometry, "the operation has no CAM text");
  double depth = param_value(s.oper, UF_PARAM_TEXT_DEPTH).dval;
  bool on_surface = s.subtype == UF_mach_contour_text_subtype && !s.part.empty();
  Surfaces m;
  // Only the bodies under the letters are meshed: a workpiece of many
  // electrodes costs each text what its own electrode does.
  Setting near = s;
  if (on_surface) {
    near.part = bodies_under(s.part, all, s.cutter.radius + 1);
    if (near.part.empty()) near.part = s.part;
    m = surfaces_of(near, kTextDeflection);
  }
  Builder b(s);
  for (const Glyphs& g : all) {
    for (const Loop2& loop : g.loops) {
      std::vector<gp_Pnt> pts;
      for (const Pt2& p : loop) {
        double z = on_surface ? safe_height(near, m, s.part_stock, p.x, p.y, s.part_box[2]) : g.z;
        pts.emplace_back(p.x, p.y, z - depth);
      }
      const gp_Pnt& first = pts.front();
      b.enter(first.X(), first.Y(), first.Z() + depth + 1, first.Z());
      for (size_t i = 1; i < pts.size(); ++i) b.cut(pts[i].X(), pts[i].Y(), pts[i].Z());
      b.cut(first.X(), first.Y(), first.Z());
      b.leave(depth + 1);
    }
  }
  return b.finish();
}

}  // namespace kx::cam::gen
