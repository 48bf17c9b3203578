// The gouge check of a path: the tool's envelope swept along every cut,
// engage, stepover and retract motion against the part with its stock and
// the check bodies with the check stock. A motion is proved clear piece by
// piece: the tool grown by half a piece's length, standing at the piece's
// middle, holds every position of the piece inside it; where that grown
// tool touches, the piece is halved until the tool itself touches (a
// gouge) or the pieces are too short to matter.
#include <algorithm>
#include <cmath>

#include <Standard_Failure.hxx>

#include "core/error.hpp"
#include "generate.hpp"
#include "uf_cam.h"
#include "uf_errors.h"
#include "uf_param.h"

namespace kx::cam {

namespace {

// Triangles of the check stay this close to the faces.
constexpr double kCheckDeflection = 0.002;
// A motion gouges when the tool comes nearer the part than its stock less
// this, measured along the surface's normal (on a steep wall a small
// distance is a large height); or less the path's intol and what the
// meshes may lie inside the faces, when that is more.
constexpr double kGougeTolerance = 0.01;
constexpr double kMeshes = 0.005;
// Pieces of a motion this short are judged by the tool at their middle.
constexpr double kFinestPiece = 0.002;
// Arcs are followed by chords this close to them.
constexpr double kArcChord = 0.0005;

bool checked(MotionKind k) {
  return k == MotionKind::Cut || k == MotionKind::Engage || k == MotionKind::Stepover || k == MotionKind::Retract;
}

struct Local {
  double x, y, z;
};

// What the tool must keep from: the part and check meshes with the stocks
// the tool may come down to.
struct Probe {
  const gen::Setting& s;
  const gen::Surfaces& m;
  double part_stock, check_stock;
};

// Whether the cutter grown by `margin` stands clear with its tip at p.
bool clear_at(const Probe& pr, const Local& p, double margin) {
  auto clear_of = [&](const gen::Mesh& mesh, double stock) {
    double lift = 0;
    gen::Cutter g = gen::grown(pr.s.cutter, stock + margin, &lift);
    double tip = p.z - lift;
    return gen::drop_cutter(mesh, g, p.x, p.y, -1e9, nullptr, tip + 1e-9) <= tip + 1e-9;
  };
  if (!clear_of(*pr.m.part, pr.part_stock)) return false;
  return !pr.m.check || gen::triangle_count(*pr.m.check) == 0 || clear_of(*pr.m.check, pr.check_stock);
}

// Whether every position of the straight move from a to b is clear, with
// `extra` more kept (what the move stands for may lie that far from it).
bool piece_clear(const Probe& pr, const Local& a, const Local& b, double extra) {
  Local mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  double half = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)) / 2;
  if (clear_at(pr, mid, half + extra)) return true;
  if (2 * half <= kFinestPiece) return clear_at(pr, mid, extra);
  return piece_clear(pr, a, mid, extra) && piece_clear(pr, mid, b, extra);
}

// A straight move in pieces of at most a millimetre.
bool move_clear(const Probe& pr, const Local& a, const Local& b, double extra) {
  double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
  int n = std::max(1, static_cast<int>(std::ceil(len)));
  Local from = a;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    Local to{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    if (!piece_clear(pr, from, to, extra)) return false;
    from = to;
  }
  return true;
}

// An arc (a helix when its ends differ in height) by chords within
// kArcChord of it, each kept that much more.
bool arc_clear(const Probe& pr, const Local& at, const Local& end, const Local& c, bool counter_clockwise) {
  double a0 = std::atan2(at.y - c.y, at.x - c.x), a1 = std::atan2(end.y - c.y, end.x - c.x);
  double sweep = counter_clockwise ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) sweep += 2 * M_PI;
  double r = std::hypot(at.x - c.x, at.y - c.y);
  double step = r > kArcChord ? 2 * std::acos(std::max(-1.0, 1 - kArcChord / r)) : M_PI / 2;
  int n = std::max(1, static_cast<int>(std::ceil(sweep / std::max(step, 1e-4))));
  Local from = at;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    double a = a0 + (counter_clockwise ? 1 : -1) * sweep * t;
    Local to = i == n ? end : Local{c.x + r * std::cos(a), c.y + r * std::sin(a), at.z + (end.z - at.z) * t};
    if (!move_clear(pr, from, to, kArcChord)) return false;
    from = to;
  }
  return true;
}

// The rectangle seen along the tool axis round the motions checked (an
// arc by its whole circle), in the MCS frame.
gen::Paths2 checked_rect(const gen::Setting& s, const ToolPath& path) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  auto take = [&](double x, double y, double r) {
    lo[0] = std::min(lo[0], x - r), hi[0] = std::max(hi[0], x + r);
    lo[1] = std::min(lo[1], y - r), hi[1] = std::max(hi[1], y + r);
  };
  auto local = [&](const double* v) { return gp_Pnt(v[0], v[1], v[2]).Transformed(s.to_local); };
  gp_Pnt at = local(path.start);
  for (const Motion& mo : path.motions) {
    gp_Pnt end = local(mo.end);
    if (checked(mo.kind)) {
      take(at.X(), at.Y(), 0);
      take(end.X(), end.Y(), 0);
      if (mo.arc) {
        gp_Pnt c = local(mo.centre);
        take(c.X(), c.Y(), std::hypot(end.X() - c.X(), end.Y() - c.Y()));
      }
    }
    at = end;
  }
  if (lo[0] > hi[0]) return {};
  return {gen::Path2{gen::to_int(lo[0], lo[1]), gen::to_int(hi[0], lo[1]), gen::to_int(hi[0], hi[1]),
                     gen::to_int(lo[0], hi[1])}};
}

bool gouges(tag_t oper, const ToolPath& path, double allowance) {
  gen::Setting all = gen::read_setting(oper);
  if (all.part.empty() && all.check.empty()) return false;
  gen::Paths2 rect = checked_rect(all, path);
  if (rect.empty()) return false;
  // The tool grown by half a piece (at most half a millimetre) meets what
  // lies within its reach of the motions: the bodies beyond are neither
  // meshed nor searched, so that a path's check costs what its own
  // electrode does.
  double most = std::max({std::abs(all.part_stock), std::abs(all.floor_stock), std::abs(all.check_stock)});
  double margin = gen::cutter_reach(all.cutter) + most + allowance + std::abs(path.tool.z_offset) + 2.0;
  const gen::Setting s = gen::setting_near(all, rect, margin);
  gen::Surfaces m = gen::surfaces_of(s, kCheckDeflection);
  // Floors keep the floor stock, walls the part stock: the smaller holds everywhere.
  double stock = std::min(s.part_stock, s.floor_stock) - allowance;
  // Text is cut into the surface by design: its letters go the text depth deep.
  if (s.subtype == UF_mach_planar_text_subtype || s.subtype == UF_mach_contour_text_subtype)
    stock -= param_value(oper, UF_PARAM_TEXT_DEPTH).dval;
  double tolerance = std::max(kGougeTolerance, s.intol + kMeshes);
  // A path moved on purpose comes nearer the check bodies by the move as
  // well as the part.
  Probe pr{s, m, stock - tolerance, s.check_stock - allowance - tolerance};
  double lift = path.tool.z_offset;
  auto local = [&](const double* v) {
    gp_Pnt q = gp_Pnt(v[0], v[1], v[2]).Transformed(s.to_local);
    return Local{q.X(), q.Y(), q.Z() - lift};
  };
  Local at = local(path.start);
  for (const Motion& mo : path.motions) {
    Local end = local(mo.end);
    if (mo.kind == MotionKind::Cycle) {
      at = end;
      at.z += mo.cycle_clearance;
      continue;
    }
    if (checked(mo.kind)) {
      bool clear;
      if (mo.arc) {
        gp_Dir axis = gp_Dir(mo.arc_axis[0], mo.arc_axis[1], mo.arc_axis[2]).Transformed(s.to_local);
        clear = arc_clear(pr, at, end, local(mo.centre), axis.Z() >= 0);
      } else {
        clear = move_clear(pr, at, end, 0);
      }
      if (!clear) return true;
    }
    at = end;
  }
  return false;
}

}  // namespace

namespace gen {

bool move_keeps_clear(const Setting& s, const Surfaces& m, double part_stock, double check_stock, const double a[3],
                      const double b[3]) {
  Probe pr{s, m, part_stock, check_stock};
  return move_clear(pr, Local{a[0], a[1], a[2]}, Local{b[0], b[1], b[2]}, 0);
}

}  // namespace gen

bool path_gouges(tag_t oper, const ToolPath& path, double allowance) {
  operation_of(oper);
  try {
    return gouges(oper, path, allowance);
  } catch (const Standard_Failure& e) {
    const char* m = e.GetMessageString();
    fail(UF_err_cam_path_not_generated, std::string("the kernel failed: ") + (m ? m : "no message"));
  }
}

}  // namespace kx::cam
