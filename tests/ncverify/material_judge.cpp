// The material a programme leaves, judged group by group: after each
// programme group no face may keep more than the least an operation run so
// far leaves where its tool fits (its stock, its scallop, 0.02 and the
// mesh's 0.005), counting only the faces each operation is meant for; after
// the last group any operation whose tool fits counts, so a face that no
// operation was meant for but a tool could reach is found too, and material
// left where no tool fits at all is listed as unreached. Material under the
// part's own overhang along the tool axis is noted as shadowed: no tool of
// any size reaches it from there; so is what no tool fits on the base's
// datum chamfer, whose form nothing uses.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material.hpp"

namespace ncv {

namespace {

constexpr double kFacingDown = -0.01;

// An operation ready to cut: its feed motions in a box tree whose boxes are
// what each motion's tool reaches in plan, at the height of its lowest tip
// (the tool takes everything above its lower surface).
struct Prepared {
  const CuttingOperation* op = nullptr;
  OperationIntent intent;  // as cut
  std::vector<Move> feeds;
  Mesh tree;
  Box reach;               // plan box of the feeds grown by the tool's radius
  double lowest_tip = INFINITY;
  double top = INFINITY;   // points above are other operations' (levels given)
  int hint = -1;           // the motion that cut the last point deepest
  KeptInside kept;         // a profile's boundaries: the walls on their outline are its
  double outline_margin = 0;
  FitMemory fit;
  // By probe: -1 not yet asked, 0 no, 1 yes; with the tip kept above the
  // operation's own lowest cut, and above the programme's.
  std::vector<signed char> fits, fits_anywhere;
};

Prepared prepare(const CuttingOperation& op, const MaterialLimits& limits, size_t probes) {
  Prepared p;
  p.op = &op;
  p.intent = intent_as_cut(op.intent, op.tool);
  double r = tool_radius(op.tool);
  std::vector<Box> boxes;
  for (const Move& m : op.program->moves) {
    if (m.operation != op.index || m.kind != MoveKind::feed) continue;
    p.feeds.push_back(m);
    p.tree.triangles.push_back({{m.from, m.to, m.to}, static_cast<int>(p.tree.triangles.size()), {}});
    Box b;
    b.add(m.from);
    b.add(m.to);
    b.lo = b.lo - Vec{r, r, 0};
    b.hi = b.hi + Vec{r, r, 0};
    b.hi.z = b.lo.z;
    boxes.push_back(b);
    p.reach.add(b.lo);
    p.reach.add(b.hi);
    p.lowest_tip = std::min(p.lowest_tip, b.lo.z);
  }
  p.tree.index(std::move(boxes));
  if (std::isfinite(p.intent.top_level)) p.top = p.intent.top_level + std::max(p.intent.depth_step, limits.base.left);
  if (p.intent.profile && op.scene) p.kept = KeptInside(*op.scene, p.intent.kept_inside);
  p.outline_margin = limits.base.left + limits.base.mesh;
  p.fits.assign(probes, -1);
  p.fits_anywhere.assign(probes, -1);
  return p;
}

struct Local {
  Vec at, n;  // the probe in the operation's frame
};

Local local(const Prepared& p, const Probe& probe) {
  return {p.op->frame.point(probe.at), p.op->frame.direction(probe.normal)};
}

double stock_at(const Prepared& p, const Probe& probe, const Local& l) {
  return probe.planar && l.n.z > 0.99999 ? p.intent.floor_stock : p.intent.part_stock;
}

// Whether the point lies where the operation works: a face it shapes, not
// facing away from its tool, within the plan reach of its cuts, not above
// its top level and not below where its lowest tip could touch it. A stock
// under the face (an electrode's spark gap) stands the whole cut that much
// below the faces it shapes: its top level, at the gapped apex of a tip,
// shapes the apex standing the gap above it.
bool in_region(const Prepared& p, const Local& l, double stock) {
  if (!p.op->shapes_faces || p.feeds.empty() || l.n.z < kFacingDown) return false;
  if (l.at.x < p.reach.lo.x || l.at.x > p.reach.hi.x || l.at.y < p.reach.lo.y || l.at.y > p.reach.hi.y) return false;
  return l.at.z <= p.top + std::max(0.0, -stock) && l.at.z >= p.lowest_tip - 0.01 - std::fabs(stock);
}

bool meant_for(const Prepared& p, const Probe& probe, const Local& l) {
  // A profile goes round its boundaries only, as the path check takes it:
  // a head's wall standing inside a base's outline within the profile's
  // levels is the head's finishing's, however well the profile's tool
  // would fit there.
  if (p.intent.profile && p.kept.passes_over(l.at, true, p.outline_margin)) return false;
  switch (p.intent.reach) {
    // Z-level finishes a curved face whatever its slope, to its levels'
    // stairs: on a rounded tip's shallow band its contours follow one
    // another within the tool's width, and on a spline face, where they
    // stand farther apart, it clears the ground between them. Flats are the
    // face milling's.
    case OperationIntent::Reach::walls: return l.n.z < std::cos(M_PI / 6) || !probe.planar;
    case OperationIntent::Reach::slopes: return l.n.z > 0.1;
    case OperationIntent::Reach::listed:
      return std::find(p.op->meant_faces.begin(), p.op->meant_faces.end(), probe.face) != p.op->meant_faces.end();
    case OperationIntent::Reach::all: return true;
  }
  return true;
}

// The stock, the cusp of the stepping (no higher than a step: the next
// level or pass takes what stands above it) and the slack.
double allowed_at(const Prepared& p, const Local& l, double stock, const MaterialLimits& limits) {
  double cusp = scallop_at(p.intent, p.op->tool, l.n);
  double step = std::max(p.intent.depth_step, p.intent.side_step);
  if (step > 0) cusp = std::min(cusp, step);
  return stock + cusp + limits.base.left + limits.base.mesh;
}

// Whether the operation's tool fits at the point, its tip not below
// `lowest` (the operation's lowest cut, or the programme's).
bool fits_at(Prepared& p, int i, const Probe& probe, const MaterialLimits& limits, double lowest) {
  signed char& known = lowest == p.lowest_tip ? p.fits[i] : p.fits_anywhere[i];
  if (known < 0) {
    Local l = local(p, probe);
    known = tool_fits(l.at, l.n, p.op->tool, *p.op->scene, p.intent, stock_at(p, probe, l), lowest, limits.base, p.fit)
                ? 1
                : 0;
  }
  return known == 1;
}

// The least entry below `best` of the ray into the operation's tools, the
// search ending once it is at most `stop` (`complete` false then).
double deepest_cut(Prepared& p, const Local& l, double s_lo, double best, double stop, bool& complete) {
  complete = true;
  const Tool& tool = p.op->tool;
  auto cut_by = [&](int m) {
    double e = ray_entry(tool, p.feeds[m].from, p.feeds[m].to, l.at, l.n, s_lo, best);
    if (e < best) best = e, p.hint = m;
  };
  if (p.hint >= 0) cut_by(p.hint);
  if (best <= stop) {
    complete = false;
    return best;
  }
  Box ray;
  ray.add(l.at + s_lo * l.n);
  ray.add(l.at + best * l.n);
  ray.lo.z = -1e300;
  p.tree.query(ray, [&](int m) {
    cut_by(m);
    if (best > stop) return true;
    complete = false;
    return false;
  });
  return best;
}

// ---- where the rays end before any cut: the blank's side, another body

double blank_exit(const StartingStock& start, Vec at, Vec n, double cap) {
  if (!start.has_blank) return cap;
  double lo = -INFINITY, hi = INFINITY;
  const double p[3] = {at.x, at.y, at.z}, d[3] = {n.x, n.y, n.z};
  const double bl[3] = {start.blank.lo.x, start.blank.lo.y, start.blank.lo.z};
  const double bh[3] = {start.blank.hi.x, start.blank.hi.y, start.blank.hi.z};
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-15) {
      if (p[k] < bl[k] - 1e-9 || p[k] > bh[k] + 1e-9) return 0;
      continue;
    }
    double a = (bl[k] - p[k]) / d[k], b = (bh[k] - p[k]) / d[k];
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
  }
  // Outside the blank there is nothing to leave.
  if (lo > 1e-9 || hi < 0) return 0;
  return std::min(cap, hi);
}

// The ray's first meeting with a triangle beyond `from` (Möller-Trumbore).
double ray_triangle(Vec o, Vec d, const Triangle& t, double from) {
  Vec e1 = t.v[1] - t.v[0], e2 = t.v[2] - t.v[0], p = cross(d, e2);
  double det = dot(e1, p);
  if (std::fabs(det) < 1e-14) return INFINITY;
  Vec s = o - t.v[0];
  double u = dot(s, p) / det;
  if (u < 0 || u > 1) return INFINITY;
  Vec q = cross(s, e1);
  double v = dot(d, q) / det;
  if (v < 0 || u + v > 1) return INFINITY;
  double h = dot(e2, q) / det;
  return h > from ? h : INFINITY;
}

double bodies_hit(const StartingStock& start, Vec at, Vec n, double cap) {
  if (!start.bodies || start.bodies->triangles.empty()) return cap;
  const double from = 0.02;  // the point's own face and its neighbours' meshes
  Box ray;
  ray.add(at + from * n);
  ray.add(at + cap * n);
  double best = cap;
  start.bodies->query(ray, [&](int i) { best = std::min(best, ray_triangle(at, n, start.bodies->triangles[i], from)); });
  return best;
}

// ---- the part's shadow along the tool axis

// A three-axis tool comes down its axis with an endless shank, so all a
// programme can make is the part's shadow along that axis: the part with
// everything under it seen from the spindle. Material in the shadow but
// outside the part lies under the part's own overhang (a head's corner
// standing out over the base's chamfer, a face turned down): the design's
// undercut, which no tool of any size reaches from there. A ray going up
// from a point outside a closed solid enters it through a face turned
// down, so those faces alone cast the shadow: those the check takes as
// facing away from the spindle (a nearly upright face's facets leaning a
// hair over are judged as faces, and cast none).
struct Shadow {
  const Scene* scene = nullptr;
  Frame frame;
  Mesh down;  // the part's faces turned down, in the axis's frame
};

// ---- the run

struct ProbeState {
  double cap = 0, t = 0;
  bool exact = true;
  double target = INFINITY;  // the least allowed there so far: cuts below it settle nothing
};

struct Run {
  const std::vector<Probe>& probes;
  const StartingStock& start;
  std::vector<Prepared> ops;             // by operation index
  const std::vector<CuttingGroup>& groups;
  const MaterialLimits& limits;
  std::vector<ProbeState> state;
  double s_lo = -0.1;                    // rays start this far inside the faces
  // Where the programme as a whole works: the plan reach of all its cuts,
  // down to its lowest tip. After the last group a face there that a tool
  // of the programme fits at counts, whichever operation it was meant for.
  Box reach;
  double lowest_tip = INFINITY;
  std::vector<Shadow> shadows;           // one a tool axis the operations cut along
  std::vector<MaterialFinding> out;
};

bool same_frame(const Frame& a, const Frame& b) {
  for (int k = 0; k < 12; ++k)
    if (std::fabs(a.m[k] - b.m[k]) > 1e-9) return false;
  return true;
}

Shadow shadow_of(const CuttingOperation& op) {
  Shadow s{op.scene, op.frame, {}};
  for (const Triangle& t : op.scene->mesh.triangles)
    if (t.normal.z < kFacingDown && op.scene->mesh.faces[t.face].body == "part") s.down.triangles.push_back(t);
  s.down.index();
  return s;
}

// One shadow a tool axis the programme cuts along (the operations' frames
// and scenes, each once).
std::vector<Shadow> shadows_of(const std::vector<Prepared>& ops) {
  std::vector<Shadow> out;
  for (const Prepared& p : ops) {
    if (p.feeds.empty() || !p.op->shapes_faces || !p.op->scene) continue;
    bool known = false;
    for (const Shadow& s : out) known = known || (s.scene == p.op->scene && same_frame(s.frame, p.op->frame));
    if (!known) out.push_back(shadow_of(*p.op));
  }
  return out;
}

// Whether the point (the part's frame) lies under the part along every
// axis the programme cuts along: a programme cutting from two sides
// reaches what one side cannot.
bool in_shadow(const Run& run, Vec at) {
  if (run.shadows.empty()) return false;
  for (const Shadow& s : run.shadows) {
    Vec x = s.frame.point(at);
    Box up;
    up.add(x);
    up.add(x + Vec{0, 0, 1e9});
    bool under = false;
    s.down.query(up, [&](int k) {
      under = ray_triangle(x, {0, 0, 1}, s.down.triangles[k], 0) < INFINITY;
      return !under;
    });
    if (!under) return false;
  }
  return true;
}

// The material of a ray (from its face out to t) outside the shadow: its
// thickness, and where a ray from under the overhang leaves the shadow,
// whose wall stands there as a face of the part would.
struct Outside {
  double thickness = 0;
  double from = 0;  // along the ray: 0, or where it first leaves the shadow
};

Outside outside_shadow(const Run& run, size_t i, double t) {
  bool any = false;
  for (const Shadow& s : run.shadows) any = any || !s.down.triangles.empty();
  if (!any || t <= 0) return {t, 0};
  const Probe& p = run.probes[i];
  auto shadowed = [&](double s) { return in_shadow(run, p.at + s * p.normal); };
  // Looked at every 0.05 along the ray, each change of side found to 1e-4.
  // A stretch in the shadow thinner than the mesh's slack is the facets',
  // not an overhang's: it counts as outside.
  const double first = 0.001, step = 0.05, thin = 0.02;
  Outside o;
  double a = std::min(first, t), begun = 0;
  bool in = shadowed(a), first_run = true;
  while (a < t) {
    double b = std::min(a + step, t);
    bool in_b = shadowed(b);
    if (in_b != in) {
      double lo = a, hi = b;
      while (hi - lo > 1e-4) {
        double mid = (lo + hi) / 2;
        (shadowed(mid) == in ? lo : hi) = mid;
      }
      double edge = (lo + hi) / 2;
      if (!in || edge - begun < thin) o.thickness += edge - begun;
      else if (begun == 0 && first_run) o.from = edge;
      first_run = false;
      begun = edge;
      in = in_b;
    }
    a = b;
  }
  if (!in || t - begun < thin) o.thickness += t - begun;
  return o;
}

bool in_programme(const Run& run, const Prepared& p, const Local& l, double stock) {
  if (!p.op->shapes_faces || p.feeds.empty() || l.n.z < kFacingDown) return false;
  if (l.at.x < run.reach.lo.x || l.at.x > run.reach.hi.x || l.at.y < run.reach.lo.y || l.at.y > run.reach.hi.y)
    return false;
  return l.at.z >= run.lowest_tip - 0.01 - std::fabs(stock);
}

void start_rays(Run& run, const StartingStock& start) {
  double least = 0;
  for (const Prepared& p : run.ops) {
    least = std::min({least, p.intent.part_stock, p.intent.floor_stock});
    if (p.feeds.empty() || !p.op->shapes_faces) continue;
    run.reach.add(p.reach.lo);
    run.reach.add(p.reach.hi);
    run.lowest_tip = std::min(run.lowest_tip, p.lowest_tip);
  }
  run.s_lo = least - 0.1;
  run.shadows = shadows_of(run.ops);
  run.state.resize(run.probes.size());
  for (size_t i = 0; i < run.probes.size(); ++i) {
    Vec at = start.frame.point(run.probes[i].at), n = start.frame.direction(run.probes[i].normal);
    double cap = blank_exit(start, at, n, run.limits.cap);
    if (cap > 0) cap = bodies_hit(start, at, n, cap);
    run.state[i].cap = run.state[i].t = cap;
  }
}

void lower_targets(Run& run, const CuttingGroup& g) {
  for (int o : g.operations) {
    Prepared& p = run.ops[o];
    for (size_t i = 0; i < run.probes.size(); ++i) {
      Local l = local(p, run.probes[i]);
      double stock = stock_at(p, run.probes[i], l);
      if (in_region(p, l, stock))
        run.state[i].target = std::min(run.state[i].target, allowed_at(p, l, stock, run.limits));
    }
  }
}

void cut_group(Run& run, const CuttingGroup& g) {
  for (int o : g.operations) {
    Prepared& p = run.ops[o];
    for (size_t i = 0; i < run.probes.size(); ++i) {
      ProbeState& s = run.state[i];
      if (s.t <= run.s_lo) continue;
      if (s.t <= s.target) {
        s.exact = false;
        continue;
      }
      bool complete = true;
      s.t = deepest_cut(p, local(p, run.probes[i]), run.s_lo, s.t, s.target, complete);
      s.exact = s.exact && complete;
    }
  }
}

// The thickness at a point after the groups up to `last`, every cut taken.
void settle(Run& run, size_t i, size_t last) {
  ProbeState& s = run.state[i];
  s.t = s.cap;
  for (size_t g = 0; g <= last; ++g)
    for (int o : run.groups[g].operations) {
      Prepared& p = run.ops[o];
      bool complete;
      s.t = deepest_cut(p, local(p, run.probes[i]), run.s_lo, s.t, -INFINITY, complete);
    }
  s.exact = true;
}

struct Candidate {
  double allowed;
  int op;
  bool own;    // where the operation itself works (its region)
  bool meant;  // and on a face it is meant for
};

// Material of a kind listed by its area (unreached, shadowed, on the datum
// chamfer): where it lies and its thickest.
struct Spots {
  double area = 0, thickest = -INFINITY;
  Vec at;
  std::vector<MaterialFinding::Point> points;
  void add(const Probe& probe, double t) {
    area += probe.weight;
    points.push_back({probe.at, probe.normal, t, "", probe.face});
    if (t > thickest) thickest = t, at = probe.at;
  }
};

struct Tally {
  double judged = 0, left_area = 0;
  std::vector<MaterialFinding::Point> left_points;
  std::vector<double> left;
  // A negative stock (the spark gap) leaves faces under the model: the
  // thickest may lie below 0.
  double thickest = -INFINITY;
  Vec at;
  std::string by;
  Spots unreached, shadowed, datum;
};

// The operations of the groups so far that work where the point lies (after
// the last group: where the programme works), least allowed first.
std::vector<Candidate> candidates_at(Run& run, size_t i, size_t last, bool final_group) {
  std::vector<Candidate> c;
  const Probe& probe = run.probes[i];
  for (size_t g = 0; g <= last; ++g)
    for (int o : run.groups[g].operations) {
      Prepared& p = run.ops[o];
      Local l = local(p, probe);
      double stock = stock_at(p, probe, l);
      bool own = in_region(p, l, stock);
      // Where the operation does not work itself, its spark gap (a stock
      // below the model) sizes nothing: a face no operation was made for
      // is held to what the tool would leave there at its stock, not to
      // the gap that sizes the faces it was made for (a base's sides stand
      // at size under a head finished to its gap).
      if (own || (final_group && in_programme(run, p, l, stock)))
        c.push_back({allowed_at(p, l, own ? stock : std::max(stock, 0.0), run.limits), o, own,
                     own && meant_for(p, probe, l)});
    }
  std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.allowed < b.allowed; });
  return c;
}

// ---- material along another face's stock

// The point of the triangle nearest p (by the regions of its vertices,
// edges and inside).
Vec nearest_on_triangle(Vec p, const Triangle& t) {
  Vec a = t.v[0], b = t.v[1], c = t.v[2];
  Vec ab = b - a, ac = c - a, ap = p - a;
  double d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec bp = p - b;
  double d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
  Vec cp = p - c;
  double d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
  double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
  double den = 1 / (va + vb + vc);
  return a + (vb * den) * ab + (vc * den) * ac;
}

const double kOtherFace = std::cos(M_PI / 6);

// A nearest point on another face's triangle that lies on the triangle's
// boundary, with that triangle's normal and the stock its face may keep.
struct EdgeNear {
  Vec q, normal;
  double may;
};

// Whether x lies in the square corner a flat tool leaves at a convex edge:
// the faces meeting there (two or more, not lying alike) all have their
// nearest point to x at the same edge point, and x lies within each one's
// offset plane. Each face's stock is its own slab, so the corner where the
// slabs meet is theirs, not only the rounded offset round the edge.
bool in_square_corner(Vec x, const std::vector<EdgeNear>& near) {
  const double same = 1e-4;  // the faces' meshes share their edges' points
  for (const EdgeNear& a : near) {
    bool turns = false, outside = false, within = true;
    for (const EdgeNear& b : near) {
      if (length(b.q - a.q) > same) continue;
      double off = dot(x - a.q, b.normal);
      within = within && off <= b.may;
      outside = outside || off > 0;
      turns = turns || dot(a.normal, b.normal) < 0.999;
    }
    if (turns && outside && within) return true;
  }
  return false;
}

// Whether the ray of probe i holds material, beyond what its own face may
// keep (`own`) and up to its thickness t, that lies farther from every
// other face of the bodies than that face's stock (a level floor `floor`, any
// other face `wall`, each with the slack). A ray from a wall's foot runs
// along the floor beside it within the floor's stock, one from a floor
// beside a wall up along the wall's stock: that material is the other
// face's, not left on this one; and past a convex edge it runs through the
// square corner of the two faces' stocks, which is theirs too.
bool beyond_every_stock(const Run& run, size_t i, const Outside& out, double own, double wall, double floor) {
  if (!run.start.bodies || run.start.bodies->triangles.empty()) return true;
  const Mesh& m = *run.start.bodies;
  const Probe& probe = run.probes[i];
  Vec at = run.start.frame.point(probe.at), n = run.start.frame.direction(probe.normal);
  // The corner lies up to the diagonal of three stocks from its edge.
  double most = std::sqrt(3.0) * (std::max({wall, floor, 0.0}) + 0.01);
  std::vector<EdgeNear> edges;
  for (double s = out.from + std::max(own, 0.0) + 0.005; s <= out.from + out.thickness; s += 0.01) {
    Vec x = at + s * n;
    Box near;
    near.add(x);
    near.grow(most);
    bool kept = false;
    edges.clear();
    m.query(near, [&](int k) {
      const Triangle& tri = m.triangles[k];
      double may = tri.normal.z > 0.99999 ? floor : wall;
      Vec q = nearest_on_triangle(x, tri);
      double d = length(x - q);
      // The point's own face (or one lying as it does) keeps its own allowance.
      if (dot(tri.normal, n) <= kOtherFace && d <= may) {
        kept = true;
        return false;
      }
      // Off the triangle's inside (not straight above it): an edge point.
      bool own_face = probe.face != 0 && tri.face >= 0 && m.faces[tri.face].tag == probe.face;
      Vec side = (x - q) - dot(x - q, tri.normal) * tri.normal;
      if (!own_face && length(side) > 1e-7) edges.push_back({q, tri.normal, may});
      return true;
    });
    if (!kept && !in_square_corner(x, edges)) return true;
  }
  return false;
}

// The first candidate (of those meant for the face, or of all) whose tool
// fits there and that allows less than the point keeps; -1 for none.
int offended(Run& run, size_t i, const Probe& where, const std::vector<Candidate>& c, bool meant_only, double t) {
  for (const Candidate& k : c) {
    if (k.allowed >= t || (meant_only && !k.meant)) continue;
    Prepared& p = run.ops[k.op];
    if (fits_at(p, static_cast<int>(i), where, run.limits, k.own ? p.lowest_tip : run.lowest_tip)) return k.op;
  }
  return -1;
}

// Whether an operation of the last group (the programme's finishing) is
// meant for the point and works there, allowing at least `t`: then what it
// leaves stands, and an operation that merely fits there does not judge it.
bool finished_by_last(const Run& run, const std::vector<Candidate>& c, double t = -INFINITY) {
  const std::vector<int>& last = run.groups.back().operations;
  for (const Candidate& k : c)
    if (k.meant && k.allowed >= t && std::find(last.begin(), last.end(), k.op) != last.end()) return true;
  return false;
}

// Whether the material found at probe i lies beyond every face's stock:
// the stocks the last group working there leaves (its operations' part and
// floor stocks, with the slack), as a shop takes a face to keep the stock
// of the last programme that cut it.
bool left_beyond_stocks(Run& run, size_t i, size_t last, double own, const Outside& out) {
  const Probe& probe = run.probes[i];
  double wall = -INFINITY, floor = -INFINITY;
  for (size_t g = last + 1; g-- > 0 && wall == -INFINITY;)
    for (int o : run.groups[g].operations) {
      Prepared& p = run.ops[o];
      Local l = local(p, probe);
      if (!in_region(p, l, stock_at(p, probe, l))) continue;
      wall = std::max(wall, p.intent.part_stock);
      floor = std::max(floor, p.intent.floor_stock);
    }
  if (wall == -INFINITY) return true;
  double slack = run.limits.base.left + run.limits.base.mesh;
  return beyond_every_stock(run, i, out, own, wall + slack, floor + slack);
}

double allowed_here(const std::vector<Candidate>& c, int op) {
  for (const Candidate& k : c)
    if (k.op == op) return k.allowed;
  return 0;
}

// Where the point's material outside the shadow is judged: at the point,
// or for a ray from under the part's overhang where it leaves the shadow,
// whose wall stands there as a face of the part: a tool fits against it
// as against a wall, and in the corner where it meets the face the ray
// started from no more fits than in any inner corner.
Probe judged_at(const Probe& probe, const Outside& out) {
  Probe where = probe;
  where.at = probe.at + out.from * probe.normal;
  return where;
}

void judge_point(Run& run, size_t i, size_t last, bool final_group, Tally& tally) {
  std::vector<Candidate> c = candidates_at(run, i, last, final_group);
  if (c.empty()) return;
  const Probe& probe = run.probes[i];
  ProbeState& s = run.state[i];
  tally.judged += probe.weight;
  if (s.t <= c.front().allowed) return;
  if (!s.exact) settle(run, i, last);
  if (s.t <= c.front().allowed) return;
  const Outside out = outside_shadow(run, i, s.t);
  const double t = out.thickness;
  if (t <= c.front().allowed) {
    // Under the part's own overhang: noted, not the programme's to make.
    if (final_group) tally.shadowed.add(probe, s.t - t);
    return;
  }
  const Probe where = judged_at(probe, out);
  int by = offended(run, i, where, c, true, t);
  if (by < 0 && final_group && !finished_by_last(run, c)) by = offended(run, i, where, c, false, t);
  if (by >= 0 && !left_beyond_stocks(run, i, last, allowed_here(c, by), out)) return;
  if (by >= 0) {
    tally.left_area += probe.weight;
    tally.left.push_back(t);
    tally.left_points.push_back({probe.at, probe.normal, t, run.ops[by].op->name, probe.face});
    if (t > tally.thickest) tally.thickest = t, tally.at = probe.at, tally.by = run.ops[by].op->name;
    return;
  }
  if (!final_group) return;
  // Within what the finishing meant for the face leaves, nothing is left on
  // it, whether or not a tool can be stood there: a wall's finishing with
  // its spark gap works over the base's top at the wall's foot, where the
  // face mill's tool, kept off the wall, stands on no point of the strip.
  if (finished_by_last(run, c, t)) return;
  for (const Candidate& k : c) {
    Prepared& p = run.ops[k.op];
    if (k.allowed >= t && fits_at(p, static_cast<int>(i), where, run.limits, k.own ? p.lowest_tip : run.lowest_tip))
      return;
  }
  // The base's datum chamfer marks the electrode's orientation; nothing
  // burns or measures its form, so what no tool fits there (the round of
  // the tool in the corner where a head's side seen from above meets it)
  // is noted apart. Where a tool fits it is judged as any face: a chamfer
  // left uncut is a mark missing.
  (probe.datum_mark ? tally.datum : tally.unreached).add(probe, t);
}

// A kind listed by its area, after the last group: over the area a finding
// needs, or under it when its points are kept for a look.
void report_spots(Run& run, const CuttingGroup& g, const char* kind, Spots& s, double judged) {
  bool big = s.area >= run.limits.least_area;
  if ((big || run.limits.small_too) && !s.points.empty())
    run.out.push_back({g.file, g.name, kind, s.area, s.area / judged, s.area, s.thickest, s.at, "", std::move(s.points),
                       !big});
}

void report(Run& run, const CuttingGroup& g, Tally& t, bool final_group) {
  bool left = t.left_area >= run.limits.least_area;
  if ((left || run.limits.small_too) && !t.left.empty()) {
    std::nth_element(t.left.begin(), t.left.begin() + t.left.size() / 2, t.left.end());
    run.out.push_back({g.file, g.name, "left", t.left[t.left.size() / 2], t.left_area / t.judged, t.left_area,
                       t.thickest, t.at, t.by, std::move(t.left_points), !left});
  }
  if (!final_group) return;
  report_spots(run, g, "unreached", t.unreached, t.judged);
  report_spots(run, g, "shadowed", t.shadowed, t.judged);
  report_spots(run, g, "datum-chamfer", t.datum, t.judged);
}

// The spark gap a group's electrode is cut to: the size its tools state
// (D10-0.3 cuts an electrode 0.3 under its model); 0 when none states one.
double gap_of(const std::vector<CuttingOperation>& ops, const CuttingGroup& grp) {
  for (int o : grp.operations)
    if (ops[o].tool.allowance != 0) return ops[o].tool.allowance;
  return 0;
}

// A body's groups and their operations, indices renumbered.
struct Piece {
  std::vector<CuttingOperation> ops;
  std::vector<CuttingGroup> groups;
};

// The body's groups by the electrode they make. A rough and a finish
// electrode of one model are two pieces of copper, each cut from its own
// blank by the groups of its gap; run on one blank, the finish electrode's
// groups would find the faces already cut to the rough one's larger gap
// and nothing they leave could show. Groups stating no gap go with every
// piece.
std::vector<Piece> pieces_of(const std::vector<CuttingOperation>& ops, const std::vector<CuttingGroup>& groups) {
  std::vector<double> gaps;
  for (const CuttingGroup& grp : groups) {
    double gap = gap_of(ops, grp);
    if (gap != 0 && std::find(gaps.begin(), gaps.end(), gap) == gaps.end()) gaps.push_back(gap);
  }
  if (gaps.size() < 2) return {{ops, groups}};
  std::vector<Piece> pieces(gaps.size());
  for (size_t k = 0; k < gaps.size(); ++k)
    for (const CuttingGroup& grp : groups) {
      double gap = gap_of(ops, grp);
      if (gap != 0 && gap != gaps[k]) continue;
      CuttingGroup mine{grp.file, grp.name, {}};
      for (int o : grp.operations) {
        mine.operations.push_back(static_cast<int>(pieces[k].ops.size()));
        pieces[k].ops.push_back(ops[o]);
      }
      pieces[k].groups.push_back(mine);
    }
  return pieces;
}

}  // namespace

std::vector<MaterialFinding> judge_material(const std::vector<Probe>& probes, const std::vector<CuttingOperation>& ops,
                                            const std::vector<CuttingGroup>& groups, const StartingStock& start,
                                            const MaterialLimits& limits) {
  Run run{probes, start, {}, groups, limits, {}, -0.1, {}, INFINITY, {}, {}};
  for (const CuttingOperation& op : ops) run.ops.push_back(prepare(op, limits, probes.size()));
  start_rays(run, start);
  for (size_t g = 0; g < groups.size(); ++g) {
    lower_targets(run, groups[g]);
    cut_group(run, groups[g]);
    bool final_group = g + 1 == groups.size();
    Tally tally;
    for (size_t i = 0; i < probes.size(); ++i) judge_point(run, i, g, final_group, tally);
    report(run, groups[g], tally, final_group);
  }
  return run.out;
}


std::vector<MaterialFinding> judge_electrodes(const std::vector<Probe>& probes, const std::vector<CuttingOperation>& ops,
                                              const std::vector<CuttingGroup>& groups, const StartingStock& start,
                                              const MaterialLimits& limits) {
  std::vector<MaterialFinding> out;
  for (const Piece& piece : pieces_of(ops, groups))
    for (MaterialFinding& f : judge_material(probes, piece.ops, piece.groups, start, limits)) out.push_back(std::move(f));
  return out;
}

}  // namespace ncv
