// The drop-cutter: the lowest height at which a flat, ball, bull-nose or
// tapered cutter standing on its axis at (x, y) touches no triangle of a
// mesh. Each
// triangle is tested for contact on its face, its edges and its corners;
// the kernel's bounding-volume hierarchy limits the triangles tested to
// those under the cutter that could lift it higher than found so far.
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BVH_BinnedBuilder.hxx>
#include <BVH_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Dir.hxx>

#include <algorithm>
#include <atomic>
#include <deque>
#include <cmath>
#include <limits>

#include "generate.hpp"
#include "geom/geom.hpp"

namespace kx::cam::gen {

namespace {

// An edge's run seen from above, from corner k to the next, worked out
// once: every drop near it asks the same.
struct EdgeRun {
  double len;        // its length seen from above
  double ex, ey;     // its direction seen from above, unit (when len > 0)
  double m;          // its rise per unit of len
  double root;       // sqrt(1 + m * m)
};

// A line seen from above that the triangle's shadow lies wholly behind:
// n.q <= c for every point q of it (n unit).
struct Side {
  double nx, ny, c;
};

struct Tri {
  double p[3][3];
  double n[3];   // unit, pointing up (n[2] >= 0)
  double top;    // the highest corner
  double lo[2], hi[2];   // its shadow's box
  double nxy;            // the normal's length seen from above
  double ux, uy;         // the normal seen from above, unit (when nxy > 1e-12)
  double np;             // the plane's offset along the normal
  EdgeRun e[3];
  // Each edge's line, facing away from the third corner, and the longest
  // edge's facing towards it: a wall's triangle is a sliver seen from
  // above, whose third corner lies on the line, and is ruled out on
  // either side of it so.
  Side sides[4];
  int side_count;
};

inline double norm2(double x, double y) { return std::sqrt(x * x + y * y); }

// The side of edge k's line facing `turn` times its left, moved out to the
// farthest corner, so that the whole shadow lies behind it whatever the
// rounding.
Side side_of(const Tri& t, int k, double turn) {
  const EdgeRun& e = t.e[k];
  Side out{turn * -e.ey, turn * e.ex, -std::numeric_limits<double>::infinity()};
  for (const double* q : t.p) out.c = std::max(out.c, out.nx * q[0] + out.ny * q[1]);
  return out;
}

void fill_sides(Tri& t) {
  t.side_count = 0;
  int longest = -1;
  double longest_turn = 1;
  for (int k = 0; k < 3; ++k) {
    const EdgeRun& e = t.e[k];
    if (e.len < 1e-12) continue;
    // Its left faces the third corner when the corner lies to its left.
    const double* a = t.p[k];
    const double* third = t.p[(k + 2) % 3];
    double turn = e.ex * (third[1] - a[1]) - e.ey * (third[0] - a[0]) > 0 ? -1 : 1;
    t.sides[t.side_count++] = side_of(t, k, turn);
    if (longest < 0 || e.len > t.e[longest].len) longest = k, longest_turn = turn;
  }
  if (longest >= 0) t.sides[t.side_count++] = side_of(t, longest, -longest_turn);
}

// What the contact tests of a triangle take from its corners alone, each
// worked out by the expression the tests used to evaluate at every drop,
// so that the heights found stay the same to the last bit.
void fill_constants(Tri& t) {
  for (int k = 0; k < 2; ++k) {
    t.lo[k] = std::min({t.p[0][k], t.p[1][k], t.p[2][k]});
    t.hi[k] = std::max({t.p[0][k], t.p[1][k], t.p[2][k]});
  }
  const double* n = t.n;
  t.nxy = norm2(n[0], n[1]);
  t.ux = t.nxy > 1e-12 ? n[0] / t.nxy : 0;
  t.uy = t.nxy > 1e-12 ? n[1] / t.nxy : 0;
  t.np = n[0] * t.p[0][0] + n[1] * t.p[0][1] + n[2] * t.p[0][2];
  for (int k = 0; k < 3; ++k) {
    const double* a = t.p[k];
    const double* b = t.p[(k + 1) % 3];
    double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    EdgeRun& e = t.e[k];
    e.len = norm2(dx, dy);
    e.ex = e.len < 1e-12 ? 0 : dx / e.len;
    e.ey = e.len < 1e-12 ? 0 : dy / e.len;
    e.m = e.len < 1e-12 ? 0 : dz / e.len;
    e.root = std::sqrt(1 + e.m * e.m);
  }
  fill_sides(t);
}

}  // namespace

// What a drop asks of a triangle before anything else: its highest corner
// and its shadow's box, side by side for the triangles of a leaf, where
// most are ruled out by them. (Outside the unnamed namespace, as members
// of the mesh.)
struct TriBox {
  double top;
  double lo[2], hi[2];
};

// A node of the hierarchy: its box, and its children or (a leaf) its
// triangles, first to last. One record a node, so that a drop reads one
// place for each node it passes.
struct MeshNode {
  double lo[3], hi[3];
  int a, b;   // the children, or the first and last triangle
  bool leaf;
};

class Mesh {
 public:
  std::vector<Tri> tris;        // in the hierarchy's order
  std::vector<TriBox> boxes;    // the triangles' tops and boxes, in that order
  std::vector<MeshNode> nodes;  // the hierarchy's, the root first
  // The triangle that last lifted the tool past a drop's stop. A z-level
  // settles each contour point by a dozen drops a hair apart, and the
  // triangle that lifted one mostly lifts the next: tried first, it ends
  // the search before the tree is walked. Which triangle ends it changes
  // no answer: a drop with a stop only tells whether it lies above it.
  mutable std::atomic<size_t> lifted_last{0};
};

size_t triangle_count(const Mesh& m) { return m.tris.size(); }

namespace {

// A shape's triangles at one deflection, in the frame the shape is placed in.
struct ShapeTriangles {
  TopoDS_Shape shape;   // held, so that the key stays this shape
  double deflection = 0;
  std::vector<BVH_Vec3d> vertices;
  std::vector<BVH_Vec4i> elements;
};

// The shape's triangles at the deflection. Analytic faces are split by the
// deflection already, and checking every triangle against the surface again
// costs most of the time; a freeform face is not: unchecked, a spline
// blend's triangles stood 0.16 mm inside it at 0.002, and a tool finishing
// to them cut that far into the part.
ShapeTriangles triangles_at(const TopoDS_Shape& shape, double deflection) {
  ShapeTriangles out;
  out.shape = shape;
  out.deflection = deflection;
  Triangles t = triangles_of(shape, deflection, has_freeform_face(shape));
  out.vertices.reserve(t.nodes.size());
  for (const auto& p : t.nodes) out.vertices.push_back(BVH_Vec3d(p[0], p[1], p[2]));
  out.elements.reserve(t.corners.size());
  for (const auto& c : t.corners) out.elements.push_back(BVH_Vec4i(c[0], c[1], c[2], 0));
  return out;
}

// The triangles of the shapes meshed lately: the operations of one
// workpiece mesh the same bodies in the same frame, each once.
const ShapeTriangles& cached_triangles(const TopoDS_Shape& shape, double deflection) {
  static std::deque<ShapeTriangles> kept;
  constexpr size_t kKept = 256;
  for (const ShapeTriangles& k : kept)
    if (k.deflection == deflection && same_placed(k.shape, shape)) return k;
  if (kept.size() >= kKept) kept.pop_front();
  kept.push_back(triangles_at(shape, deflection));
  return kept.back();
}

}  // namespace

std::shared_ptr<const Mesh> mesh_of(const std::vector<TopoDS_Shape>& shapes, double deflection) {
  // Leaves of up to eight triangles: a triangle is ruled out by its own box
  // about as cheaply as a node, and the z-level's many drops then visit
  // fewer nodes. The heights do not depend on the leaves: no test
  // passes over a contact that could lift the tool higher than found.
  opencascade::handle<BVH_Triangulation<double, 3>> bvh =
      new BVH_Triangulation<double, 3>(new BVH_BinnedBuilder<double, 3>(8, 32));
  for (const TopoDS_Shape& shape : shapes) {
    if (shape.IsNull()) continue;
    const ShapeTriangles& t = cached_triangles(shape, deflection);
    int base = static_cast<int>(bvh->Vertices.size());
    bvh->Vertices.insert(bvh->Vertices.end(), t.vertices.begin(), t.vertices.end());
    for (BVH_Vec4i el : t.elements) {
      el.x() += base;
      el.y() += base;
      el.z() += base;
      bvh->Elements.push_back(el);
    }
  }
  auto mesh = std::make_shared<Mesh>();
  if (bvh->Elements.empty()) return mesh;
  bvh->MarkDirty();
  const opencascade::handle<BVH_Tree<double, 3>>& tree = bvh->BVH();
  mesh->nodes.reserve(static_cast<size_t>(tree->Length()));
  for (int i = 0; i < tree->Length(); ++i) {
    const BVH_Vec3d &lo = tree->MinPoint(i), &hi = tree->MaxPoint(i);
    const bool leaf = tree->IsOuter(i);
    mesh->nodes.push_back({{lo.x(), lo.y(), lo.z()},
                           {hi.x(), hi.y(), hi.z()},
                           leaf ? tree->BegPrimitive(i) : tree->Child<0>(i),
                           leaf ? tree->EndPrimitive(i) : tree->Child<1>(i),
                           leaf});
  }
  for (const BVH_Vec4i& el : bvh->Elements) {
    Tri t;
    for (int k = 0; k < 3; ++k) {
      const BVH_Vec3d& v = bvh->Vertices[el[k]];
      t.p[k][0] = v.x();
      t.p[k][1] = v.y();
      t.p[k][2] = v.z();
    }
    double u[3], w[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = t.p[1][k] - t.p[0][k];
      w[k] = t.p[2][k] - t.p[0][k];
    }
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    double sign = n[2] < 0 ? -1 : 1;
    for (int k = 0; k < 3; ++k) t.n[k] = len > 0 ? sign * n[k] / len : 0;
    t.top = std::max({t.p[0][2], t.p[1][2], t.p[2][2]});
    fill_constants(t);
    mesh->tris.push_back(t);
    mesh->boxes.push_back({t.top, {t.lo[0], t.lo[1]}, {t.hi[0], t.hi[1]}});
  }
  return mesh;
}

namespace {

// A cone's facet whose normal leans less than this (its Z over its length,
// about three degrees) above the horizontal counts as looking down: it
// leans from the face's own normals by up to half the angle its chord
// spans (0.07 rad on a radius of 15 at 0.01), and a wall overhanging by
// less than that would be taken for one that does not.
constexpr double kFacetLean = 0.05;

// Whether any of the face may look down, or stand so near upright that
// its facets may: not a plane facing up or standing upright, a wall round
// or along the Z axis, nor a cone about it that looks up however little (a
// head's drafted corner: each facet spans two of its rulings and looks up
// as they do; taken for an overhang, its shadow kept the tool's shank off
// the corners of the face beside it).
bool may_face_down(const TopoDS_Face& f) {
  BRepAdaptor_Surface surf(f, Standard_False);
  const double turn = f.Orientation() == TopAbs_REVERSED ? -1 : 1;
  switch (surf.GetType()) {
    case GeomAbs_Plane:
      return turn * surf.Plane().Axis().Direction().Z() < -1e-9;
    case GeomAbs_Cylinder:
      return std::abs(surf.Cylinder().Axis().Direction().Z()) < 1 - 1e-12;
    case GeomAbs_SurfaceOfExtrusion:
      return std::abs(surf.Direction().Z()) < 1 - 1e-12;
    case GeomAbs_Cone: {
      // The outward normal of a cone about Z leans from it by its
      // semi-angle everywhere: its Z is minus the semi-angle's sine along
      // the axis (an indirect frame turns the surface's normal over).
      const gp_Cone c = surf.Cone();
      if (std::abs(c.Axis().Direction().Z()) < 1 - 1e-12) return true;
      const double hand = c.Position().Direct() ? 1 : -1;
      return -turn * hand * std::sin(c.SemiAngle()) * c.Axis().Direction().Z() < 1e-9;
    }
    default:
      return true;
  }
}

}  // namespace

namespace {

// The facets of the faces' triangles that look down, or lean less than
// `lean` above the horizontal.
void add_facets_looking_down(const TopoDS_Shape& faces, double deflection, double lean, std::vector<Facet>& out) {
  ShapeTriangles t = triangles_at(faces, deflection);
  for (const BVH_Vec4i& el : t.elements) {
    Facet f;
    for (int k = 0; k < 3; ++k) {
      const BVH_Vec3d& v = t.vertices[el[k]];
      f.p[k][0] = v.x();
      f.p[k][1] = v.y();
      f.p[k][2] = v.z();
    }
    double u[3], w[3];
    for (int k = 0; k < 3; ++k) u[k] = f.p[1][k] - f.p[0][k], w[k] = f.p[2][k] - f.p[0][k];
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double area2 = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (area2 < 1e-24 || n[2] >= lean * area2) continue;
    f.lo = std::min({f.p[0][2], f.p[1][2], f.p[2][2]});
    f.hi = std::max({f.p[0][2], f.p[1][2], f.p[2][2]});
    out.push_back(f);
  }
}

}  // namespace

std::vector<Facet> downward_facets(const std::vector<TopoDS_Shape>& shapes, double deflection) {
  // Only the faces that may look down are meshed, and not kept: most
  // bodies have few, and roughing needs no other triangles. A cone's
  // facets run the length of its rulings, which lean from one another: one
  // may look up all along a ruling that overhangs. Other faces' facets are
  // taken as they look: one that looks up where the face looks down lies
  // within the deflection of where the face turns, which the shadow's
  // margin covers. Each body's faces are meshed on their own: the mesher's
  // working model of a whole workpiece's faces at once was the largest
  // thing a roughing held (25 MB of a hundred electrodes), and faces of
  // two bodies share no edge, so their triangles are the same.
  std::vector<Facet> found[2];   // cones, the others
  for (const TopoDS_Shape& shape : shapes) {
    if (shape.IsNull()) continue;
    TopoDS_Compound faces[2];
    BRep_Builder builder;
    bool any[2] = {false, false};
    for (TopoDS_Compound& c : faces) builder.MakeCompound(c);
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face& f = TopoDS::Face(e.Current());
      if (!may_face_down(f)) continue;
      int k = BRepAdaptor_Surface(f, Standard_False).GetType() == GeomAbs_Cone ? 0 : 1;
      kx::geom::add_for_reading(faces[k], f);
      any[k] = true;
    }
    if (any[0]) add_facets_looking_down(faces[0], deflection, kFacetLean, found[0]);
    if (any[1]) add_facets_looking_down(faces[1], deflection, 0, found[1]);
  }
  std::vector<Facet> out = std::move(found[0]);
  out.insert(out.end(), found[1].begin(), found[1].end());
  return out;
}

namespace {

// The flank's slope: how far it leans out per unit of height, and how much
// nearer the axis its virtual corner lies than a straight cutter's would.
inline double lean(const Cutter& c) { return std::tan(c.taper); }
inline double corner_shift(const Cutter& c) { return 1 / std::cos(c.taper) - std::tan(c.taper); }

// Where the corner meets the flank: distance from the axis and height.
void flank_start(const Cutter& c, double* d1, double* h1) {
  *d1 = flat_radius(c) + c.corner * std::cos(c.taper);
  *h1 = c.corner * (1 - std::sin(c.taper));
}

}  // namespace

Cutter grown(const Cutter& c, double stock, double* lift) {
  Cutter g;
  if (c.taper <= 0) {
    g.radius = std::max(c.radius + stock, 1e-6);
    g.corner = std::min(std::max(c.corner + stock - c.corner_short, 0.0), g.radius);
  } else {
    // The flank moves out along its normal: its virtual corner by the stock
    // times the corner shift; the corner keeps its centre.
    g.taper = c.taper;
    g.radius = std::max(c.radius + stock * corner_shift(c), 1e-6);
    g.corner = std::max(c.corner + stock, 0.0);
    g.height = std::max(c.height + stock, 0.0);
  }
  if (lift) *lift = stock;
  return g;
}

double flat_radius(const Cutter& c) {
  if (c.taper <= 0) return c.radius - c.corner;
  return std::max(c.radius - c.corner * corner_shift(c), 0.0);
}

double cutter_reach(const Cutter& c) {
  if (c.taper <= 0) return c.radius;
  double d1, h1;
  flank_start(c, &d1, &h1);
  return d1 + std::max(c.height - h1, 0.0) * lean(c);
}

namespace {

// What a bound must stand below the height found to rule a contact out:
// the rounding of the contact tests, far below any tolerance.
constexpr double kBoundMargin = 1e-9;
// How far beyond the reach a side must leave the axis to rule its
// triangle out (the rounding of a side's offset is some 1e-14 here).
constexpr double kSideMargin = 1e-7;

// The largest s whose square root is at most r: sqrt(s) <= r exactly when
// s <= it, so that a distance's square answers what its root was asked
// (the root is taken only where the profile's height needs it).
double largest_square_within(double r) {
  if (r < 0) return -1;
  double s = r * r;
  while (s > 0 && std::sqrt(s) > r) s = std::nextafter(s, 0.0);
  for (;;) {
    double up = std::nextafter(s, std::numeric_limits<double>::infinity());
    if (std::sqrt(up) > r) return s;
    s = up;
  }
}

// A cutter's shape worked out once for the many contact tests of a drop.
struct Profile {
  double corner, flat, reach;
  bool tapered;
  double d1 = 0, h1 = 0, rise = 0;   // the flank's start and its height per unit of width
  double cos_taper = 1;
  double flat2, reach2;   // the largest squares within flat and reach
  double beyond2;         // a square whose root lies past the reach by more than the margin
  // The profile's height at its reach, no lower than at any distance within
  // it (a straight cutter's height never falls outward); a tapered one's
  // is not used.
  double highest = 0;
  explicit Profile(const Cutter& c)
      : corner(c.corner), flat(flat_radius(c)), reach(cutter_reach(c)), tapered(c.taper > 0) {
    if (tapered) {
      flank_start(c, &d1, &h1);
      rise = 1 / lean(c);
      cos_taper = std::cos(c.taper);
    }
    flat2 = largest_square_within(flat);
    reach2 = largest_square_within(reach);
    beyond2 = (reach + 2 * kBoundMargin) * (reach + 2 * kBoundMargin);
    if (!tapered) highest = std::max(height(reach), 0.0);
  }
  double height(double d) const {
    if (d <= flat) return 0;
    if (tapered && d > d1) return h1 + (d - d1) * rise;
    double e = std::min(d - flat, corner);
    return corner - std::sqrt(std::max(corner * corner - e * e, 0.0));
  }
  // height(sqrt(d2)), the root taken only off the flat.
  double height_sq(double d2) const { return d2 <= flat2 ? 0 : height(std::sqrt(d2)); }
  // Whether something at most `top` high, its nearest point d2's root from
  // the axis (within reach), can lift the tip above `best`.
  bool may_lift(double top, double d2, double best) const {
    if (d2 <= flat2 || (!tapered && d2 <= reach2 && top - highest > best)) return top > best;
    return top - height(std::sqrt(d2)) > best;
  }
  // Whether a triangle at most `top` high whose shadow comes d2's root
  // near the axis may lift the tip above `best`: no contact of its face,
  // edges or corners lies nearer, none higher (kept by the margin from
  // what the tests' rounding may find).
  bool shadow_may_lift(double top, double d2, double best) const {
    if (d2 <= flat2) return top > best;
    if (d2 > beyond2) return false;
    double d = std::sqrt(d2) - kBoundMargin;
    if (d > reach) return false;
    return top + kBoundMargin - height(std::max(d, 0.0)) > best;
  }
};

// The profiles of the cutters the last drops stood: a path drops one cutter
// many thousand times, and the squares within its flat and reach are each a
// search of their own. A safe height drops the cutter grown by the part
// stock and then by the check stock, and a z-level's contour asks within
// the tolerance too, turn about: one kept profile was made again at nearly
// every drop, so a few are kept, the latest first. A session generates on
// one thread. (Not thread_local: this library is opened at run time, with
// the CAM application, and the leak checker crashes reading the thread
// storage of a library opened so.)
bool same_cutter(const Cutter& a, const Cutter& b) {
  return a.radius == b.radius && a.corner == b.corner && a.taper == b.taper && a.height == b.height;
}

const Profile& profile_of(const Cutter& cutter) {
  constexpr int kKept = 4;
  struct Kept {
    Cutter cutter{-1, -1, -1, -1};
    Profile profile{Cutter{}};
  };
  static Kept kept[kKept];
  int at = 0;
  while (at < kKept - 1 && !same_cutter(kept[at].cutter, cutter)) ++at;
  if (!same_cutter(kept[at].cutter, cutter)) kept[at] = Kept{cutter, Profile(cutter)};
  // Moved to the front, so that the one asked longest ago goes first.
  std::rotate(kept, kept + at, kept + at + 1);
  return kept[0].profile;
}

}  // namespace

double profile_height(const Cutter& c, double d) { return Profile(c).height(d); }

double cutter_width(const Cutter& c, double h) {
  double flat = flat_radius(c);
  if (h <= 0) return flat;
  if (c.taper > 0) {
    double d1, h1;
    flank_start(c, &d1, &h1);
    if (h >= h1) return d1 + (std::min(h, std::max(c.height, h1)) - h1) * lean(c);
  }
  double e = std::min(h, c.corner);
  return flat + std::sqrt(std::max(0.0, c.corner * c.corner - (c.corner - e) * (c.corner - e)));
}

std::vector<std::pair<double, double>> flank_widths(const Cutter& c) {
  std::vector<std::pair<double, double>> out;
  if (c.taper <= 0) return out;
  double d1, h1;
  flank_start(c, &d1, &h1);
  if (c.height <= h1) return out;
  // Every 2 mm up the flank and at its top: a wall's nearest approach to
  // a straight flank lies at one of the ends, and the sections between keep
  // curved walls close.
  int steps = std::clamp(static_cast<int>(std::ceil((c.height - h1) / 2)), 1, 8);
  for (int k = 0; k <= steps; ++k) {
    double h = h1 + (c.height - h1) * k / steps;
    out.push_back({h, d1 + (h - h1) * lean(c)});
  }
  return out;
}

namespace {

// Whether (x, y) lies in the triangle's shadow on the XY plane.
bool in_shadow(const Tri& t, double x, double y) {
  double d1 = (t.p[1][0] - t.p[0][0]) * (y - t.p[0][1]) - (t.p[1][1] - t.p[0][1]) * (x - t.p[0][0]);
  double d2 = (t.p[2][0] - t.p[1][0]) * (y - t.p[1][1]) - (t.p[2][1] - t.p[1][1]) * (x - t.p[1][0]);
  double d3 = (t.p[0][0] - t.p[2][0]) * (y - t.p[2][1]) - (t.p[0][1] - t.p[2][1]) * (x - t.p[2][0]);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// The squared distance from (x, y) to the triangle's shadow, 0 within it.
double shadow_distance2(const Tri& t, double x, double y) {
  if (in_shadow(t, x, y)) return 0;
  double out = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k) {
    const EdgeRun& e = t.e[k];
    double px = x - t.p[k][0], py = y - t.p[k][1];
    double along = std::clamp(px * e.ex + py * e.ey, 0.0, e.len);
    double dx = px - along * e.ex, dy = py - along * e.ey;
    out = std::min(out, dx * dx + dy * dy);
  }
  return out;
}

// The face's contact: the cutter's point whose normal is the face's. A
// face steeper than a tapered cutter's flank meets it at the flutes' top.
void facet(const Tri& t, const Profile& c, double x, double y, double& best) {
  const double* n = t.n;
  if (n[2] < 1e-12) return;   // vertical: its edges carry it
  const double nxy = t.nxy, np = t.np;
  double flat = c.flat;
  if (c.tapered && nxy > c.cos_taper) {
    double ux = n[0] / nxy, uy = n[1] / nxy;
    double rx = x - c.reach * ux, ry = y - c.reach * uy;
    double rim = (np - n[0] * rx - n[1] * ry) / n[2];
    // The height first: most faces under the tool cannot lift it further.
    if (rim - c.height(c.reach) <= best || !in_shadow(t, rx, ry)) return;
    best = rim - c.height(c.reach);
    return;
  }
  double z = (np - n[0] * x - n[1] * y + flat * nxy + c.corner - n[2] * c.corner) / n[2];
  if (z <= best) return;
  double cx = x, cy = y;
  if (nxy > 1e-12) {
    cx = x - flat * t.ux - c.corner * n[0];
    cy = y - flat * t.uy - c.corner * n[1];
  }
  if (in_shadow(t, cx, cy)) best = z;
}

void vertex(const double* p, const Profile& c, double x, double y, double& best) {
  if (p[2] <= best) return;
  double dx = p[0] - x, dy = p[1] - y;
  double d2 = dx * dx + dy * dy;
  if (d2 > c.reach2) return;
  best = std::max(best, p[2] - c.height_sq(d2));
}

// Contact with the edge a-b inside the vertices: the highest tip over the
// chord of the cutter's shadow along the edge. The tip that touches the
// edge's point at t is concave in t, so the largest is found by a golden
// section search (analytic for a ball and for the flat part of the end).
// The search ends once the tip is found above `stop`, or once no point of
// the bracket left can lift it above `best`.
void edge(const double* a, const double* b, const EdgeRun& e, const Profile& c, double x, double y, double stop,
          double& best) {
  if (a[2] <= best && b[2] <= best) return;
  const double len = e.len;
  if (len < 1e-12) return;
  const double ex = e.ex, ey = e.ey;
  double tc = (x - a[0]) * ex + (y - a[1]) * ey;          // the axis's foot along the edge
  double d = std::abs(-(x - a[0]) * ey + (y - a[1]) * ex); // its distance from the edge's shadow
  double reach = c.reach;
  if (d > reach) return;
  // No point of the edge is nearer the axis than d, nor higher than its
  // higher end (but for rounding, which the margin covers).
  if (std::max(a[2], b[2]) + kBoundMargin - c.height(d) <= best) return;
  const double m = e.m;
  auto z_at = [&](double t) { return a[2] + m * t; };
  if (!c.tapered && c.flat <= 1e-12) {
    // A ball: its centre's height over the edge is analytic.
    double rho = std::sqrt(reach * reach - d * d);
    const double root = e.root;
    double t = tc + rho * m / root;
    if (t < 0 || t > len) return;
    best = std::max(best, z_at(tc) + rho * root - reach);
    return;
  }
  double w = std::sqrt(reach * reach - d * d);
  double lo = std::max(tc - w, 0.0), hi = std::min(tc + w, len);
  if (lo > hi) return;
  // No point of the chord is nearer the axis than d: the tip stays below this.
  if (std::max(z_at(lo), z_at(hi)) - c.height(d) <= best) return;
  auto f = [&](double t) { return z_at(t) - c.height_sq(d * d + (t - tc) * (t - tc)); };
  // The highest the tip can stand over the bracket: the edge's higher end
  // less the profile at the bracket's point nearest the axis (the search's
  // points all lie in its bracket).
  auto bracket_bound = [&](double from, double to) {
    double near = std::clamp(tc, from, to) - tc;
    return std::max(z_at(from), z_at(to)) - c.height_sq(d * d + near * near);
  };
  // The flat part of the end touches the edge where its shadow chord ends.
  double flat = c.flat;
  if (d <= flat) {
    double wf = std::sqrt(flat * flat - d * d);
    for (double t : {tc - wf, tc + wf})
      if (t >= 0 && t <= len) best = std::max(best, z_at(t));
  }
  if (c.corner <= 0 && !c.tapered) {
    for (double t : {lo, hi}) best = std::max(best, f(t));
    return;
  }
  const double g = (std::sqrt(5.0) - 1) / 2;
  double p = hi - g * (hi - lo), q = lo + g * (hi - lo);
  double fp = f(p), fq = f(q);
  for (int i = 0; i < 60 && hi - lo > 1e-7; ++i) {
    if (fp < fq) {
      lo = p;
      p = q;
      fp = fq;
      q = lo + g * (hi - lo);
      fq = f(q);
    } else {
      hi = q;
      q = p;
      fq = fp;
      p = hi - g * (hi - lo);
      fp = f(p);
    }
    if (std::max(fp, fq) > stop) break;
    if ((i & 3) == 3 && bracket_bound(lo, hi) + kBoundMargin <= best) return;
  }
  best = std::max(best, std::max(fp, fq));
}

}  // namespace

namespace {

// One drop: the cutter's profile at (x, y), the height found so far, and
// the tests that rule a box or a triangle out by it.
struct Drop {
  const Mesh& m;
  const Profile c;   // a copy: `best` may not alias it
  double x, y, best, stop;
  size_t* tests;
  double r2, beyond;
  // For the clear circle: the least squared distance of a box above the
  // floor passed over as beyond the reach; of one passed over as too low
  // for the profile there, with the highest top of those; and whether
  // anything above the floor was let by (or passed over unseen).
  double nearest2 = std::numeric_limits<double>::infinity();
  double low_near2 = std::numeric_limits<double>::infinity(), low_top = -std::numeric_limits<double>::infinity();
  bool within = false;
  Drop(const Mesh& mesh, const Cutter& cutter, double px, double py, double floor, double stop_at, size_t* count)
      : m(mesh), c(profile_of(cutter)), x(px), y(py), best(floor), stop(stop_at), tests(count), r2(c.reach * c.reach),
        beyond(c.reach + kSideMargin) {}
  // Whether something above the floor at squared distance d2 lies beyond
  // the reach; noted for the clear circle either way.
  bool beyond_reach(double d2) {
    if (d2 > r2) {
      nearest2 = std::min(nearest2, d2);
      return true;
    }
    return false;
  }
  // Whether something above the floor at most `top` high, at squared
  // distance d2 within the reach, can lift the tip; what is passed over is
  // noted for the clear circle, what is let by marks the drop as within.
  bool lets_by(double top, double d2) {
    if (c.may_lift(top, d2, best)) {
      within = true;
      return true;
    }
    low_near2 = std::min(low_near2, d2);
    low_top = std::max(low_top, top);
    return false;
  }
  // How far the axis may move from here before a box noted can lift the
  // tip; not above 0 when the drop gives no such circle.
  double clear_radius() const {
    if (within) return -1;
    double radius = std::sqrt(nearest2) - c.reach;
    if (low_near2 == std::numeric_limits<double>::infinity()) return radius;
    // A ball or bull-nose passes over what stands H above the tip beyond
    // the width its corner has at H; a box no nearer than that (by the
    // rounding) and no higher than the highest noted is passed over too,
    // as the profile's test itself confirms (it falls with distance and
    // rises with height).
    const double h = low_top - best;
    if (c.tapered || c.corner <= 0 || h > c.highest) return -1;
    const double e = c.corner - h;
    const double d = c.flat + std::sqrt(std::max(c.corner * c.corner - e * e, 0.0)) + kBoundMargin;
    if (c.may_lift(low_top, d * d, best)) return -1;
    return std::min(radius, std::sqrt(low_near2) - d);
  }
  // Nothing at XY distance d or more from the axis and at most `top` high
  // can lift the tip above top - height(d): boxes and triangles below that
  // are passed over (what keeps a tall tapered flank cheap).
  // (A node let by is not noted: its children and triangles are.)
  bool reaches(const MeshNode& n) {
    if (n.hi[2] <= best) return false;
    double gx = std::max(std::max(n.lo[0] - x, 0.0), x - n.hi[0]);
    double gy = std::max(std::max(n.lo[1] - y, 0.0), y - n.hi[1]);
    double d2 = gx * gx + gy * gy;
    if (beyond_reach(d2)) return false;
    if (c.may_lift(n.hi[2], d2, best)) return true;   // its children and triangles are noted
    low_near2 = std::min(low_near2, d2);
    low_top = std::max(low_top, n.hi[2]);
    return false;
  }
  bool may_lift(const TriBox& t) {
    double gx = std::max(std::max(t.lo[0] - x, 0.0), x - t.hi[0]);
    double gy = std::max(std::max(t.lo[1] - y, 0.0), y - t.hi[1]);
    double d2 = gx * gx + gy * gy;
    return !beyond_reach(d2) && lets_by(t.top, d2);
  }
  // Whether the axis stands farther than the reach beyond one of the lines
  // the shadow lies behind: no point of the triangle is then within reach,
  // as the shadow's own distance would tell at several times the cost (the
  // margin stands far above the rounding of either).
  bool beyond_a_side(const Tri& t) const {
    for (int k = 0; k < t.side_count; ++k) {
      const Side& h = t.sides[k];
      if (h.nx * x + h.ny * y - h.c > beyond) return true;
    }
    return false;
  }
  // Whether triangle i lifts the tip above `stop`, `best` raised by it.
  bool lifts(size_t i) {
    const TriBox& box = m.boxes[i];
    if (box.top <= best || !may_lift(box)) return false;
    const Tri& t = m.tris[i];
    // The shadow's own distance rules out most triangles the box
    // lets by (a wall running across the axis's quarter).
    if (beyond_a_side(t) || !c.shadow_may_lift(t.top, shadow_distance2(t, x, y), best)) return false;
    if (tests) ++*tests;
    // Faces and corners first: they raise the height cheaply, so that
    // more edges are ruled out by it.
    facet(t, c, x, y, best);
    for (int k = 0; k < 3; ++k) vertex(t.p[k], c, x, y, best);
    if (best > stop) return true;
    for (int k = 0; k < 3; ++k) {
      edge(t.p[k], t.p[(k + 1) % 3], t.e[k], c, x, y, stop, best);
      if (best > stop) return true;
    }
    return false;
  }
  // Whether the triangle that ended the last drop against a stop lifts
  // the tip above this one's.
  bool lifted_as_last() {
    if (stop == std::numeric_limits<double>::infinity()) return false;
    size_t last = m.lifted_last.load(std::memory_order_relaxed);
    return last < m.tris.size() && lifts(last);
  }
  // Whether triangle i lifts the tip above `stop`; it is then the one the
  // next drop tries first.
  bool ended_by(int i) {
    if (!lifts(static_cast<size_t>(i))) return false;
    m.lifted_last.store(static_cast<size_t>(i), std::memory_order_relaxed);
    return true;
  }
  // The height, walking down the tree from its root.
  double walk_tree() {
    const std::vector<MeshNode>& nodes = m.nodes;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const MeshNode& node = nodes[static_cast<size_t>(stack[--top])];
      if (!reaches(node)) continue;
      if (node.leaf) {
        for (int i = node.a; i <= node.b; ++i)
          if (ended_by(i)) return best;
      } else if (top + 2 > 128) {
        within = true;   // its children go unseen
      } else {
        // The higher child last, so that it is taken first.
        int a = node.a, b = node.b;
        if (nodes[static_cast<size_t>(a)].hi[2] > nodes[static_cast<size_t>(b)].hi[2]) std::swap(a, b);
        stack[top++] = a;
        stack[top++] = b;
      }
    }
    return best;
  }
};

}  // namespace

namespace {

// Whether the clear circle answers a drop at (x, y): the axis stands
// inside it by more than the rounding of any distance here. Each box above
// the floor then lies farther from the axis than the reach (a box's
// distance changes by no more than the axis moves), so that the walk would
// pass over every one and stand at the floor. The squares are compared
// (the library's hypot was a sixth of a z-level's probing): they differ
// from the distances' test by a rounding far inside the margin, and a drop
// either way stands at the floor there.
bool inside_clear(const ClearCircle& clear, const Cutter& cutter, double x, double y, double floor) {
  if (!(clear.radius > kSideMargin) || clear.floor != floor || !same_cutter(clear.cutter, cutter)) return false;
  const double dx = x - clear.x, dy = y - clear.y, within = clear.radius - kSideMargin;
  return dx * dx + dy * dy < within * within;
}

}  // namespace

double drop_cutter(const Mesh& m, const Cutter& cutter, double x, double y, double floor, size_t* tests, double stop,
                   ClearCircle* clear) {
  if (m.nodes.empty() || m.tris.empty()) return floor;
  if (clear && inside_clear(*clear, cutter, x, y, floor)) return floor;
  Drop d(m, cutter, x, y, floor, stop, tests);
  if (d.lifted_as_last()) return d.best;
  double h = d.walk_tree();
  if (clear && h == floor) {
    const double radius = d.clear_radius();
    if (radius > kSideMargin) *clear = {cutter, floor, x, y, radius};
  }
  return h;
}

}  // namespace kx::cam::gen
