// Isocline curves: where a face's outward normal makes a given draft angle
// with a direction (angle 0: where the normal is square to it, the face's
// silhouette seen along the direction).
//
// The face is sampled on a grid of its parameters; every grid segment where
// the sign of (n . d - sin(angle)) changes and whose ends lie on the face is
// refined by bisection, and the crossings of neighbouring cells are chained
// into polylines, each made a curve (a spline through its points, or a line
// for two points). Telling whether a point lies on the face costs far more
// than its normal, so only the ends of such segments are tested, and the
// grids of the last faces asked (normals and what is known of their
// points' sides) are kept for the next calls, which a face box makes for the
// same face in other directions and a solid box again for its faces.
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Lin2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/modules.hpp"
#include "geom.hpp"
#include "isocline.hpp"
#include "kept_by_shape.hpp"
#include "uf_modl.h"
#include "uf_object_types.h"

namespace kx::geom {
namespace {

constexpr int kGrid = 48;
constexpr int kSide = kGrid + 1;   // grid points along u and along v
constexpr double kClassifyTolerance = 1e-7;

// A face's parameter grid with the outward normal at each point (undefined
// ones flagged), and what is known of each point's side of the boundary.
// Direction-free, so the three directions of a face box share one.
struct FaceGrid {
  TopoDS_Face face;
  BRepAdaptor_Surface surf;
  bool reversed = false;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  std::vector<gp_Vec> normal;          // index i * kSide + j
  std::vector<char> normal_defined;
  std::vector<signed char> inside;     // -1 not yet classified, else 0 or 1
  std::unique_ptr<BRepTopAdaptor_FClass2d> boundary;
  signed char whole_rectangle = -1;    // -1 not yet known, else 0 or 1

  double u(int i) const { return u0 + (u1 - u0) * i / kGrid; }
  double v(int j) const { return v0 + (v1 - v0) * j / kGrid; }
};

// The outward normal at (u, v); false where it is undefined.
bool outward_normal(const FaceGrid& grid, double u, double v, gp_Vec& n) {
  BRepLProp_SLProps p(grid.surf, u, v, 1, 1e-9);
  if (!p.IsNormalDefined()) return false;
  n = gp_Vec(p.Normal());
  if (grid.reversed) n.Reverse();
  return true;
}

// Fills `grid` for face f: bounds, normals, nothing classified yet.
void build_grid(FaceGrid& grid, const TopoDS_Face& f) {
  grid.face = f;
  grid.surf.Initialize(f);
  grid.reversed = f.Orientation() == TopAbs_REVERSED;
  BRepTools::UVBounds(f, grid.u0, grid.u1, grid.v0, grid.v1);
  grid.normal.assign(kSide * kSide, gp_Vec());
  grid.normal_defined.assign(kSide * kSide, 0);
  grid.inside.assign(kSide * kSide, -1);
  grid.boundary.reset();
  grid.whole_rectangle = -1;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j)
      grid.normal_defined[i * kSide + j] = outward_normal(grid, grid.u(i), grid.v(j), grid.normal[i * kSide + j]);
}

// The grids of the faces asked about lately, latest first. A face box asks
// each face in three directions in a row, and a command that boxes a solid
// again (as the electrode layout does, once for each way it measures) comes
// back to all its faces in turn: enough are kept for the curved faces of a
// solid. Emptied with the session, so the faces they hold go with their part.
using KeptGrids = KeptByShape<FaceGrid, 32>;

KeptGrids& kept_grids() {
  static KeptGrids kept;
  return kept;
}

const bool kept_grids_reset = [] {
  register_session_reset([] { kept_grids().clear(); });
  return true;
}();

// The grid of face f: a kept one for the same face (same shape, place and
// orientation), else made anew in place of the one asked longest ago.
FaceGrid& shared_grid(const TopoDS_Face& f) {
  if (FaceGrid* kept = kept_grids().find(f)) return *kept;
  FaceGrid& grid = kept_grids().add(f, std::make_unique<FaceGrid>());
  build_grid(grid, f);
  return grid;
}

// Whether the pcurve of an edge on the face is a straight piece along one of
// the sides of the face's parameter box.
bool on_a_side(const FaceGrid& grid, const TopoDS_Edge& edge) {
  BRepAdaptor_Curve2d c(edge, grid.face);
  if (c.GetType() != GeomAbs_Line) return false;
  const gp_Lin2d line = c.Line();
  const gp_Pnt2d at = line.Location();
  const gp_Dir2d along = line.Direction();
  auto at_bound = [](double x, double lo, double hi) {
    const double tol = Precision::PConfusion() * std::max(1.0, std::max(std::fabs(lo), std::fabs(hi)));
    return std::fabs(x - lo) <= tol || std::fabs(x - hi) <= tol;
  };
  if (std::fabs(along.X()) <= 1e-12) return at_bound(at.X(), grid.u0, grid.u1);
  if (std::fabs(along.Y()) <= 1e-12) return at_bound(at.Y(), grid.v0, grid.v1);
  return false;
}

// Whether the face is the whole box of its parameters: one wire, every
// edge on a side of the box (a cylinder's, cone's or sphere's face cut only
// at constant parameters, seams and poles included). Every grid point of
// such a face lies on it, so none needs the boundary's test: the test that
// costs the most, since a silhouette of such a face often runs along its
// edge, where the polygons cannot tell and the exact classifier is asked.
bool is_whole_rectangle(FaceGrid& grid) {
  if (grid.whole_rectangle < 0) {
    int wires = 0;
    for (TopExp_Explorer w(grid.face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
    bool sides = wires == 1;
    for (TopExp_Explorer e(grid.face, TopAbs_EDGE); sides && e.More(); e.Next())
      sides = on_a_side(grid, TopoDS::Edge(e.Current()));
    grid.whole_rectangle = sides;
  }
  return grid.whole_rectangle != 0;
}

// Whether grid point k lies on the face (inside or on its boundary), tested
// once and remembered.
bool point_on_face(FaceGrid& grid, int k, IsoclineClassify how) {
  if (grid.inside[k] >= 0) return grid.inside[k] != 0;
  gp_Pnt2d uv(grid.u(k / kSide), grid.v(k % kSide));
  TopAbs_State state;
  if (how == IsoclineClassify::every_point) {
    state = BRepClass_FaceClassifier(grid.face, uv, kClassifyTolerance).State();
  } else if (is_whole_rectangle(grid)) {
    state = TopAbs_IN;
  } else {
    // The face's wires as polygons in its parameters, made once a face: a
    // point clear of them by more than their deflection is told in or out
    // by the polygons alone, and one within it (or a face whose wires do
    // not close in its parameters) by the same exact classifier as above,
    // which intersects the boundary's curves and costs far more.
    if (!grid.boundary) grid.boundary = std::make_unique<BRepTopAdaptor_FClass2d>(grid.face, kClassifyTolerance);
    state = grid.boundary->Perform(uv, Standard_False);
  }
  grid.inside[k] = state != TopAbs_OUT;
  return grid.inside[k] != 0;
}

// For every grid point of face f, whether it lies on the face, each tested
// by a classifier of its own. Which points lie on the face does not depend on
// the direction, so the flags of the last face are kept for its next call.
const std::vector<signed char>& every_point_on_face(const TopoDS_Face& f) {
  static FaceGrid last;
  if (last.face.IsNull() || !last.face.IsEqual(f)) {
    build_grid(last, f);
    for (int k = 0; k < kSide * kSide; ++k) point_on_face(last, k, IsoclineClassify::every_point);
  }
  return last.inside;
}

using Key = std::pair<int, int>;   // grid segment: (start point, 0 along u or 1 along v)

// The cells' segments (pairs of the grid segments they join) chained into
// polylines through the crossings on those grid segments; a chain that
// shrinks to one point is dropped.
std::vector<IsoclinePolyline> chained_polylines(const std::vector<std::pair<Key, Key>>& segs,
                                                const std::map<Key, gp_Pnt>& cross) {
  std::multimap<Key, size_t> at;
  for (size_t k = 0; k < segs.size(); ++k) {
    at.emplace(segs[k].first, k);
    at.emplace(segs[k].second, k);
  }
  std::vector<bool> used(segs.size(), false);
  std::vector<IsoclinePolyline> lines;
  auto next_from = [&](const Key& k) -> long {
    auto r = at.equal_range(k);
    for (auto it = r.first; it != r.second; ++it)
      if (!used[it->second]) return static_cast<long>(it->second);
    return -1;
  };
  for (size_t k = 0; k < segs.size(); ++k) {
    if (used[k]) continue;
    used[k] = true;
    std::vector<Key> chain{segs[k].first, segs[k].second};
    for (int dirn = 0; dirn < 2; ++dirn) {
      for (;;) {
        Key end = chain.back();
        long n = next_from(end);
        if (n < 0) break;
        used[n] = true;
        chain.push_back(segs[n].first == end ? segs[n].second : segs[n].first);
      }
      std::reverse(chain.begin(), chain.end());
    }
    std::vector<gp_Pnt> pts;
    for (auto& key : chain) {
      const gp_Pnt& p = cross.at(key);
      if (pts.empty() || pts.back().Distance(p) > 1e-7) pts.push_back(p);
    }
    if (pts.size() < 2) continue;
    IsoclinePolyline line;
    for (const gp_Pnt& p : pts) line.push_back({p.X(), p.Y(), p.Z()});
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::vector<IsoclinePolyline> isocline_polylines(tag_t face, const double dir[3], double angle,
                                                 IsoclineClassify how) {
  gp_Vec d(dir[0], dir[1], dir[2]);
  if (d.Magnitude() < 1e-12) fail(UF_err_bad_parameter_number_2, "zero direction");
  d.Normalize();
  const double level = std::sin(angle * M_PI / 180.0);
  TopoDS_Face f = face_shape(face);
  FaceGrid fresh;
  if (how == IsoclineClassify::every_point) {
    build_grid(fresh, f);
    fresh.inside = every_point_on_face(f);
  }
  FaceGrid& grid = how == IsoclineClassify::every_point ? fresh : shared_grid(f);
  // n . d - level at a point; NaN where the normal is undefined.
  auto level_gap = [&](double u, double v) {
    gp_Vec n;
    return outward_normal(grid, u, v, n) ? n.Dot(d) - level : NAN;
  };
  std::vector<double> g(kSide * kSide);
  for (int k = 0; k < kSide * kSide; ++k) g[k] = grid.normal_defined[k] ? grid.normal[k].Dot(d) - level : NAN;
  auto U = [&](int i) { return grid.u(i); };
  auto V = [&](int j) { return grid.v(j); };
  // Crossing on the segment from grid point a to b, refined by bisection;
  // only a segment whose ends differ in sign needs its ends on the face.
  std::map<Key, gp_Pnt> cross;
  auto crossing = [&](int i, int j, int di, int dj) -> const gp_Pnt* {
    int a = i * kSide + j, b = (i + di) * kSide + (j + dj);
    Key k{a, di ? 0 : 1};
    auto it = cross.find(k);
    if (it != cross.end()) return &it->second;
    double ga = g[a], gb = g[b];
    if (std::isnan(ga) || std::isnan(gb)) return nullptr;
    if ((ga > 0) == (gb > 0)) return nullptr;
    if (!point_on_face(grid, a, how) || !point_on_face(grid, b, how)) return nullptr;
    double ta = 0, tb = 1;
    for (int it2 = 0; it2 < 30; ++it2) {
      double tm = (ta + tb) / 2;
      double gm = level_gap(U(i) + (U(i + di) - U(i)) * tm, V(j) + (V(j + dj) - V(j)) * tm);
      if (std::isnan(gm)) break;
      if ((gm > 0) == (ga > 0)) ta = tm;
      else tb = tm;
    }
    double t = (ta + tb) / 2;
    gp_Pnt p = grid.surf.Value(U(i) + (U(i + di) - U(i)) * t, V(j) + (V(j + dj) - V(j)) * t);
    return &cross.emplace(k, p).first->second;
  };
  const int N = kGrid;
  // Segments inside each cell, between crossings of its sides.
  std::vector<std::pair<Key, Key>> segs;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      std::vector<Key> ks;
      Key sides[4] = {{i * kSide + j, 0}, {i * kSide + j + 1, 0}, {i * kSide + j, 1}, {(i + 1) * kSide + j, 1}};
      const gp_Pnt* c[4] = {crossing(i, j, 1, 0), crossing(i, j + 1, 1, 0), crossing(i, j, 0, 1),
                            crossing(i + 1, j, 0, 1)};
      for (int k = 0; k < 4; ++k)
        if (c[k]) ks.push_back(sides[k]);
      if (ks.size() == 2) segs.push_back({ks[0], ks[1]});
      else if (ks.size() == 4) {
        segs.push_back({ks[0], ks[2]});
        segs.push_back({ks[1], ks[3]});
      }
    }
  return chained_polylines(segs, cross);
}

}  // namespace kx::geom

using namespace kx;
using namespace kx::geom;

int UF_MODL_create_isocline_curves(tag_t face, double dir[3], double angle, double, tag_t** curves,
                                   int* num_curves) {
  return gapi("UF_MODL_create_isocline_curves", [&] {
    if (!dir) fail(UF_err_bad_parameter_number_2);
    if (!curves || !num_curves) fail(UF_err_bad_parameter_number_5);
    *curves = nullptr;
    *num_curves = 0;
    std::vector<IsoclinePolyline> lines = isocline_polylines(face, dir, angle, IsoclineClassify::where_needed);
    Part& part = session().require_work_part();
    std::vector<std::shared_ptr<CurvePayload>> made;
    for (const IsoclinePolyline& line : lines) {
      std::vector<gp_Pnt> pts;
      for (const auto& q : line) pts.emplace_back(q[0], q[1], q[2]);
      auto p = std::make_shared<CurvePayload>();
      try {
        if (pts.size() == 2) {
          p->shape = BRepBuilderAPI_MakeEdge(pts[0], pts[1]).Edge();
        } else {
          TColgp_Array1OfPnt arr(1, static_cast<int>(pts.size()));
          for (size_t i = 0; i < pts.size(); ++i) arr.SetValue(static_cast<int>(i) + 1, pts[i]);
          GeomAPI_PointsToBSpline fit(arr, 1, 3, GeomAbs_C1, 1e-4);
          if (!fit.IsDone()) continue;
          p->shape = BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
        }
      } catch (const Standard_Failure&) {
        continue;
      }
      made.push_back(p);
    }
    if (made.empty()) return;
    auto* mem = static_cast<tag_t*>(std::malloc(made.size() * sizeof(tag_t)));
    if (!mem) fail(UF_err_memory);
    for (size_t i = 0; i < made.size(); ++i) {
      Object o;
      o.type = UF_spline_type;
      o.disp.layer = part.state.work_layer;
      o.payload = made[i];
      mem[i] = session().add(part, std::move(o));
    }
    *curves = mem;
    *num_curves = static_cast<int>(made.size());
  });
}
