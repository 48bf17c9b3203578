// The sweep: each motion against the triangles near it, each point of a
// face meant to be finished against the motions near it.
#include "verify.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace ncv {

namespace {

constexpr double kFar = 1e300;

// For each triangle the axis that last kept the tool from it: neighbouring
// motions and places of the tool are mostly kept off by the same one.
using Axes = std::vector<Vec>;

// The box the tool covers along a motion, grown by `by`; the shank is endless.
Box swept_box(const Tool& tool, const Move& m, double by) {
  Box b;
  b.add(m.from);
  b.add(m.to);
  double r = tool_radius(tool) + by;
  b.lo = b.lo - Vec{r, r, by};
  b.hi = b.hi + Vec{r, r, 0};
  b.hi.z = kFar;
  return b;
}

// The stock a motion must keep from a triangle. Floors and walls meet at
// edges where both stocks hold, so a tool riding the floor stock past a wall
// at its top edge is not nearer the wall than meant: the smaller of the two
// holds against the part everywhere (the finishing check keeps them apart).
double stock_of(const Scene& scene, const OperationIntent& intent, const Triangle& t) {
  const MeshFace& f = scene.mesh.faces[t.face];
  if (f.body == "check") return intent.check_stock;
  return std::min(intent.floor_stock, intent.part_stock);
}

// The farthest the tool may come to part or check, by the stocks: a
// motion nearer than this to some triangle of either may be a gouge.
double nearest_allowed(const OperationIntent& intent, const Limits& limits) {
  return std::max(std::min(intent.floor_stock, intent.part_stock), intent.check_stock) - limits.gouge;
}

void keep_worst(std::vector<Finding>& out, Finding f) {
  for (Finding& g : out) {
    if (g.operation == f.operation && g.kind == f.kind && g.body == f.body) {
      if (f.value > g.value) g = f;
      return;
    }
  }
  out.push_back(f);
}

Support box_support(const Box& b) {
  return [b](Vec d) { return Vec{d.x >= 0 ? b.hi.x : b.lo.x, d.y >= 0 ? b.hi.y : b.lo.y, d.z >= 0 ? b.hi.z : b.lo.z}; };
}

// A motion nearer part or check than the stock allows, or a rapid into them
// or the blank.
void check_move(const Move& m, const Tool& tool, const Scene& scene, const OperationIntent& intent,
                const Limits& limits, Axes& axes, std::vector<Finding>& out) {
  bool rapid = m.kind == MoveKind::rapid;
  // Only a triangle nearer than `need` makes a finding, and only there is
  // its distance wanted exactly: one whose box lies farther from the box
  // the tool sweeps is farther from the tool, and the search stops once it
  // has shown a triangle beyond.
  double reach = std::max(rapid ? -limits.rapid : nearest_allowed(intent, limits), 0.0);
  scene.mesh.query(swept_box(tool, m, reach), [&](int ti) {
    const Triangle& t = scene.mesh.triangles[ti];
    const MeshFace& f = scene.mesh.faces[t.face];
    if (f.body == "blank") return;
    double stock = stock_of(scene, intent, t);
    double need = rapid ? -limits.rapid : stock - limits.gouge;
    double d = swept_tool_to_triangle(tool, m.from, m.to, t.v, need, need, &axes[ti]);
    if (rapid) {
      if (d < -limits.rapid) keep_worst(out, {intent.name, "rapid", -d, 0, m.line, m.from, f.body});
    } else if (stock - d > limits.gouge) {
      keep_worst(out, {intent.name, "gouge", stock - d, 0, m.line, m.from, f.body});
    }
  });
  if (rapid && scene.has_blank) {
    double d = swept_tool_to_convex(tool, m.from, m.to, box_support(scene.blank), 1.0);
    if (d < -limits.rapid) keep_worst(out, {intent.name, "rapid", -d, 0, m.line, m.from, "blank"});
  }
}

// The cusp between passes `along` apart on the face, the step as set being
// `set` (the depth per cut, or the side step in plan): a rounded corner
// wider than the passes leaves its arc's sagitta; a sharp corner leaves the
// triangle between the face and the corners of two neighbouring passes,
// as tall across the face as the set step times the cosine of the face to
// that step (h cos, not along cos: the triangle's height over the face).
double cusp_of(double along, double set, double corner, double cos_wall) {
  if (along <= 0) return 0;
  if (corner > 0 && along / 2 <= corner) return corner - std::sqrt(corner * corner - along * along / 4);
  return std::max(corner, set * std::fabs(cos_wall));
}

}  // namespace

double scallop_at(const OperationIntent& intent, const Tool& tool, Vec n) {
  double nz = std::clamp(n.z, -1.0, 1.0), across = std::sqrt(1 - nz * nz);
  double h = 0;
  if (intent.depth_step > 0)
    h = std::max(h, cusp_of(intent.depth_step / std::max(across, 0.05), intent.depth_step, tool.corner, nz));
  if (intent.side_step > 0)
    h = std::max(h, cusp_of(intent.side_step / std::max(nz, 0.05), intent.side_step, tool.corner, across));
  return h;
}

KeptInside::KeptInside(const Scene& scene, const std::vector<int>& tags) {
  if (tags.empty()) return;
  std::map<std::array<long long, 4>, int> uses;
  auto key = [](Vec a, Vec b) {
    auto q = [](double v) { return std::llround(v * 1e5); };
    std::array<long long, 4> k{q(a.x), q(a.y), q(b.x), q(b.y)};
    if (std::make_pair(k[0], k[1]) > std::make_pair(k[2], k[3])) k = {k[2], k[3], k[0], k[1]};
    return k;
  };
  for (const Triangle& t : scene.mesh.triangles) {
    if (std::find(tags.begin(), tags.end(), scene.mesh.faces[t.face].tag) == tags.end()) continue;
    triangles.push_back(&t);
    for (int i = 0; i < 3; ++i) ++uses[key(t.v[i], t.v[(i + 1) % 3])];
  }
  for (const Triangle* t : triangles)
    for (int i = 0; i < 3; ++i)
      if (uses[key(t->v[i], t->v[(i + 1) % 3])] == 1) outline.push_back({t->v[i], t->v[(i + 1) % 3]});
}

bool KeptInside::on_outline(Vec p, double margin) const {
  for (const auto& e : outline)
    if (xy_distance_to_segment(p, e.first, e.second) <= margin) return true;
  return false;
}

bool KeptInside::holds(Vec p, double margin) const {
  bool inside = false;
  for (const Triangle* t : triangles) {
    auto side = [&](Vec a, Vec b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    double s0 = side(t->v[0], t->v[1]), s1 = side(t->v[1], t->v[2]), s2 = side(t->v[2], t->v[0]);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
      inside = true;
      break;
    }
  }
  return inside && !on_outline(p, margin);
}

bool KeptInside::passes_over(Vec p, bool profile, double margin) const {
  if (triangles.empty()) return false;
  return profile ? !on_outline(p, margin) : holds(p, margin);
}

namespace {

bool meant_here(const OperationIntent& intent, const MeshFace& f, int face, Vec n) {
  if (f.body != "part" || n.z < -0.01) return false;
  // A profile goes round its boundaries at its levels: the floors its
  // outline crosses (a neighbouring electrode's EDM face under a base's
  // side) are face milling's, not its.
  if (intent.profile && n.z >= std::cos(M_PI / 6)) return false;
  switch (intent.reach) {
    case OperationIntent::Reach::walls: return n.z < std::cos(M_PI / 6);
    case OperationIntent::Reach::slopes: return n.z > 0.1;
    case OperationIntent::Reach::listed:
      return std::find(intent.listed_faces.begin(), intent.listed_faces.end(), face) != intent.listed_faces.end();
    case OperationIntent::Reach::all: return true;
  }
  return true;
}

struct Sample {
  Vec at, normal;
  double weight;
};

std::vector<Sample> samples_of(const Triangle& t, double step) {
  Vec e1 = t.v[1] - t.v[0], e2 = t.v[2] - t.v[0];
  double longest = std::max({length(e1), length(e2), length(t.v[2] - t.v[1])});
  int n = std::max(1, static_cast<int>(std::ceil(longest / step)));
  double area = length(cross(e1, e2)) / 2;
  std::vector<Sample> out;
  for (int i = 0; i < n; ++i)
    for (int j = 0; i + j < n; ++j) {
      // Centres of the sub-triangles pointing the triangle's way.
      double a = (i + 1.0 / 3) / n, b = (j + 1.0 / 3) / n;
      out.push_back({t.v[0] + a * e1 + b * e2, t.normal, 0});
    }
  for (Sample& s : out) s.weight = area / out.size();
  return out;
}

// Whether the tool with its tip there stays out of part and check.
bool stands_clear(Vec tip, const Tool& tool, const Scene& scene, const OperationIntent& intent, const Limits& limits,
                  Axes& axes) {
  Move probe{MoveKind::feed, tip, tip, 0, 0};
  bool clear = true;
  double slack = limits.gouge + limits.mesh;
  // As for a motion: only triangles nearer than the stock less the slack
  // matter, and the first of them settles it.
  double reach = std::max(nearest_allowed(intent, limits) - limits.mesh, 0.0);
  scene.mesh.query(swept_box(tool, probe, reach), [&](int ti) {
    const Triangle& t = scene.mesh.triangles[ti];
    if (scene.mesh.faces[t.face].body == "blank") return true;
    double need = stock_of(scene, intent, t) - slack;
    if (swept_tool_nearer_than(tool, tip, tip, t.v, need, &axes[ti])) clear = false;
    return clear;
  });
  return clear;
}

// Whether a tool set against the point (touching it along its normal at
// the stock) could stand there without entering part or check. On a floor
// a flat end touches it anywhere across its flat: beside a wall the tool
// stands off to the open side, so sixteen such places are tried too (eight
// missed the open side of a wall running between them: a D6 stood no
// nearer than 0.35 to a wall at 22.5 degrees), first the one that last
// served (`hint`: 0 the touch along the normal, 1 to 16 the sides), since
// neighbouring points mostly share their open side.
bool reachable(const Sample& s, const Tool& tool, const Scene& scene, const OperationIntent& intent, double stock,
               double lowest_tip, const Limits& limits, int& hint, Axes& axes) {
  Vec touch = s.at + stock * s.normal - tool_touch_point(tool, s.normal);
  if (touch.z < lowest_tip - limits.gouge) return false;
  double flat = tool.taper ? tool.tip_diameter / 2 : tool.diameter / 2 - tool.corner;
  int places = s.normal.z >= 0.9999 && flat > 0 ? 17 : 1;
  Vec centre = s.at + stock * s.normal;
  auto place = [&](int k) {
    if (k == 0) return touch;
    double a = (k - 1) * M_PI / 8;
    return centre - Vec{0.95 * flat * std::cos(a), 0.95 * flat * std::sin(a), 0};
  };
  int first = hint < places ? hint : 0;
  if (stands_clear(place(first), tool, scene, intent, limits, axes)) return true;
  for (int k = 0; k < places; ++k) {
    if (k == first || !stands_clear(place(k), tool, scene, intent, limits, axes)) continue;
    hint = k;
    return true;
  }
  return false;
}

void check_finish(const NcProgram& prog, int op, const Tool& tool, const Scene& scene,
                  const OperationIntent& intent, const Limits& limits, Axes& axes, std::vector<Finding>& out) {
  Mesh moves;  // the operation's cutting motions as flat triangles, to find those near a point
  double lowest_tip = kFar;
  Box reach;  // where the tool cuts: the faces beyond it are other operations'
  for (const Move& m : prog.moves) {
    if (m.operation != op || m.kind != MoveKind::feed) continue;
    moves.triangles.push_back({{m.from, m.to, m.to}, static_cast<int>(moves.triangles.size()), {}});
    lowest_tip = std::min({lowest_tip, m.from.z, m.to.z});
    reach.add(m.from);
    reach.add(m.to);
  }
  if (moves.triangles.empty()) return;
  moves.index();
  reach.grow(tool_radius(tool));
  reach.lo.z = -kFar;
  reach.hi.z = kFar;
  std::vector<const Triangle*> meant;
  double meant_area = 0;
  for (const Triangle& t : scene.mesh.triangles) {
    if (!meant_here(intent, scene.mesh.faces[t.face], t.face, t.normal) || !triangle_box(t).meets(reach)) continue;
    meant.push_back(&t);
    meant_area += length(cross(t.v[1] - t.v[0], t.v[2] - t.v[0])) / 2;
  }
  // Big faces are tried more sparsely: some 40,000 points an operation.
  double step = std::max(limits.sample_step, std::sqrt(meant_area / 40000));
  constexpr double kCap = 2.0;  // thicker than this is reported as this
  double total = 0, left_area = 0, worst = 0;
  std::vector<double> thick;
  Vec worst_at;
  int hint = 0;
  int finisher = -1;  // the motion that finished the last point finished
  const KeptInside kept(scene, intent.kept_inside);
  for (const Triangle* tp : meant) {
    const Triangle& t = *tp;
    const MeshFace& f = scene.mesh.faces[t.face];
    double stock = f.planar_floor ? intent.floor_stock : intent.part_stock;
    for (const Sample& s : samples_of(t, step)) {
      if (s.at.x < reach.lo.x || s.at.x > reach.hi.x || s.at.y < reach.lo.y || s.at.y > reach.hi.y) continue;
      if (s.at.z > intent.top_level + std::max(intent.depth_step, limits.left)) continue;
      if (kept.passes_over(s.at, intent.profile, limits.left + limits.mesh)) continue;
      if (!reachable(s, tool, scene, intent, stock, lowest_tip, limits, hint, axes)) continue;
      total += s.weight;
      // Most points are finished: a first look only as far as allowed.
      double allowed = scallop_at(intent, tool, s.normal) + limits.left + limits.mesh;
      // Measured from the surface the stock means (the point moved out by
      // the stock): a negative stock (a spark gap) puts it inside the
      // material, where the tool must reach it.
      const Vec meant_at = s.at + stock * s.normal;
      // The thickness up to `cap`; once a motion comes within `enough` the
      // rest are not asked (the first look only tells finished from not).
      auto thickness_up_to = [&](double cap, double enough) {
        double best = cap;
        // Neighbouring points are mostly finished by the same motion.
        if (finisher >= 0) {
          const Triangle& m = moves.triangles[finisher];
          best = std::min(best, swept_tool_to_point(tool, m.v[0], m.v[1], meant_at, best, -kFar));
          if (best <= enough) return best;
        }
        double r = tool_radius(tool) + cap;
        Box near;
        near.lo = meant_at - Vec{r, r, kFar};
        near.hi = meant_at + Vec{r, r, cap};
        moves.query(near, [&](int mi) {
          const Triangle& m = moves.triangles[mi];
          // The tool lies within its radius of its axis: a motion whose axis
          // passes farther off cannot do better.
          if (xy_distance_to_segment(meant_at, m.v[0], m.v[1]) - tool_radius(tool) >= best) return true;
          best = std::min(best, swept_tool_to_point(tool, m.v[0], m.v[1], meant_at, best, -kFar));
          if (best > enough) return true;
          finisher = mi;
          return false;
        });
        return best;
      };
      if (thickness_up_to(allowed + 1e-6, allowed) <= allowed) continue;
      double best = thickness_up_to(kCap, -kFar);
      if (best <= allowed) continue;
      left_area += s.weight;
      thick.push_back(best);
      if (best > worst) {
        worst = best;
        worst_at = s.at;
      }
    }
  }
  // Specks below a tenth of a square millimetre are the mesh's, not the path's.
  if (left_area < 0.1 || total <= 0) return;
  std::nth_element(thick.begin(), thick.begin() + thick.size() / 2, thick.end());
  out.push_back({intent.name, "unfinished", thick[thick.size() / 2], left_area / total, 0, worst_at, "part"});
}

}  // namespace

bool tools_of(const NcProgram& prog, std::vector<Tool>& tools, std::string& error) {
  tools.clear();
  for (const NcOperation& op : prog.operations) {
    Tool t;
    if (!tool_from_name(op.tool_name, t)) {
      error = "operation " + op.name + ": cannot tell the shape of tool \"" + op.tool_name + "\"";
      return false;
    }
    tools.push_back(t);
  }
  return true;
}

OperationIntent intent_as_cut(const OperationIntent& stated, const Tool& tool) {
  // A tool named for another size a side leaves the walls that much more
  // or less (an electrode's spark gap); floors under its end keep their
  // stock (an electrode's floors are set lower by moving the path, which
  // the NC carries).
  OperationIntent intent = stated;
  if (!intent.sized_by_part) intent.part_stock += tool.allowance;
  // The check stock is the one the path was made with, for the tool it was
  // made for where it was made: the tool that cuts, wider a side, with the
  // path moved along the axis comes nearer the check by at most the length
  // of the two together. It must still stay out of the check.
  double wider = intent.sized_by_part ? intent.undersize : std::max(-tool.allowance, 0.0);
  if (intent.check_stock > 0)
    intent.check_stock = std::max(0.0, intent.check_stock - std::hypot(wider, intent.moved));
  return intent;
}

bool tool_fits(Vec at, Vec n, const Tool& tool, const Scene& scene, const OperationIntent& intent, double stock,
               double lowest_tip, const Limits& limits, FitMemory& memory) {
  if (memory.axes.size() != scene.mesh.triangles.size()) memory.axes.assign(scene.mesh.triangles.size(), Vec{});
  return reachable({at, n, 0}, tool, scene, intent, stock, lowest_tip, limits, memory.hint, memory.axes);
}

std::vector<Finding> verify_operation(const NcProgram& prog, int op, const Tool& tool, const Scene& scene,
                                      const OperationIntent& stated, const Limits& limits) {
  OperationIntent intent = intent_as_cut(stated, tool);
  std::vector<Finding> out;
  Axes axes(scene.mesh.triangles.size());
  for (const Move& m : prog.moves)
    if (m.operation == op) check_move(m, tool, scene, intent, limits, axes, out);
  if (intent.finishing) check_finish(prog, op, tool, scene, intent, limits, axes, out);
  return out;
}

std::vector<Finding> verify_program(const NcProgram& prog, const std::vector<Tool>& tools, const Scene& scene,
                                    const std::vector<OperationIntent>& intents, const Limits& limits) {
  std::vector<Finding> out;
  for (size_t i = 0; i < prog.operations.size(); ++i) {
    OperationIntent intent;
    intent.name = prog.operations[i].name;
    if (i < intents.size()) intent = intents[i];
    std::vector<Finding> f = verify_operation(prog, static_cast<int>(i), tools[i], scene, intent, limits);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

}  // namespace ncv
