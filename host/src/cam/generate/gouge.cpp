// The gouge check of a path: the tool's envelope along every cut, engage,
// stepover and retract motion against the part with its stock and the
// check bodies with the check stock, by the drop-cutter at points along
// each motion.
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
// distance is a large height).
constexpr double kGougeTolerance = 0.01;

bool checked(MotionKind k) {
  return k == MotionKind::Cut || k == MotionKind::Engage || k == MotionKind::Stepover || k == MotionKind::Retract;
}

struct Local {
  double x, y, z;
};

}  // namespace

namespace {

bool gouges(tag_t oper, const ToolPath& path, double allowance) {
  gen::Setting s = gen::read_setting(oper);
  if (s.part.empty() && s.check.empty()) return false;
  gen::Surfaces m = gen::surfaces_of(s, kCheckDeflection);
  // Floors keep the floor stock, walls the part stock: the smaller holds everywhere.
  double stock = std::min(s.part_stock, s.floor_stock) - allowance;
  // Text is cut into the surface by design: its letters go the text depth deep.
  if (s.subtype == UF_mach_planar_text_subtype || s.subtype == UF_mach_contour_text_subtype)
    stock -= param_value(oper, UF_PARAM_TEXT_DEPTH).dval;
  double lift = path.tool.z_offset;
  auto local = [&](const double* v) {
    gp_Pnt q = gp_Pnt(v[0], v[1], v[2]).Transformed(s.to_local);
    return Local{q.X(), q.Y(), q.Z() - lift};
  };
  double step = std::clamp(s.cutter.radius / 4, 0.01, 0.25);
  auto gouges_at = [&](double x, double y, double z) {
    return gen::safe_height(s, m, stock - kGougeTolerance, x, y, -1e9, nullptr, z + 1e-9) > z + 1e-9;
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
      if (mo.arc) {
        Local c = local(mo.centre);
        double a0 = std::atan2(at.y - c.y, at.x - c.x), a1 = std::atan2(end.y - c.y, end.x - c.x);
        gp_Dir axis = gp_Dir(mo.arc_axis[0], mo.arc_axis[1], mo.arc_axis[2]).Transformed(s.to_local);
        double sweep = axis.Z() >= 0 ? a1 - a0 : a0 - a1;
        while (sweep <= 1e-12) sweep += 2 * M_PI;
        double r = std::hypot(at.x - c.x, at.y - c.y);
        // Along the screw line: a helix that drops steeply is sampled by its length, not its plan.
        int n = std::max(1, static_cast<int>(std::ceil(std::hypot(sweep * r, end.z - at.z) / step)));
        for (int i = 0; i <= n; ++i) {
          double t = static_cast<double>(i) / n;
          double a = a0 + (axis.Z() >= 0 ? 1 : -1) * sweep * t;
          if (gouges_at(c.x + r * std::cos(a), c.y + r * std::sin(a), at.z + (end.z - at.z) * t)) return true;
        }
      } else {
        // The motion's own length: a steep cut short in plan still sweeps the tool
        // past everything between its ends.
        double len = std::sqrt((end.x - at.x) * (end.x - at.x) + (end.y - at.y) * (end.y - at.y) +
                               (end.z - at.z) * (end.z - at.z));
        int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int i = 0; i <= n; ++i) {
          double t = static_cast<double>(i) / n;
          if (gouges_at(at.x + (end.x - at.x) * t, at.y + (end.y - at.y) * t, at.z + (end.z - at.z) * t)) return true;
        }
      }
    }
    at = end;
  }
  return false;
}

}  // namespace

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
