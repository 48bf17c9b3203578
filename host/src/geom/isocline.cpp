// Isocline curves: where a face's outward normal makes a given draft angle
// with a direction (angle 0: where the normal is square to it, the face's
// silhouette seen along the direction).
//
// The face is sampled on a grid of its parameters; every grid segment where
// the sign of (n . d - sin(angle)) changes is refined by bisection, and the
// crossings of neighbouring cells are chained into polylines, each made a
// curve (a spline through its points, or a line for two points).
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <cstdlib>
#include <map>

#include "geom.hpp"
#include "uf_modl.h"
#include "uf_object_types.h"

using namespace kx;
using namespace kx::geom;

namespace {

constexpr int kGrid = 48;

struct Sampler {
  BRepAdaptor_Surface surf;
  bool reversed;
  gp_Vec dir;
  double level;
  Sampler(const TopoDS_Face& f, const gp_Vec& d, double lv)
      : surf(f), reversed(f.Orientation() == TopAbs_REVERSED), dir(d), level(lv) {}
  // NaN where the normal is undefined.
  double g(double u, double v) const {
    BRepLProp_SLProps p(surf, u, v, 1, 1e-9);
    if (!p.IsNormalDefined()) return NAN;
    gp_Vec n(p.Normal());
    if (reversed) n.Reverse();
    return n.Dot(dir) - level;
  }
};

using Key = std::pair<int, int>;   // grid segment: 2*(i*(N+1)+j) + (0 along u, 1 along v)

}  // namespace

int UF_MODL_create_isocline_curves(tag_t face, double dir[3], double angle, double, tag_t** curves,
                                   int* num_curves) {
  return gapi("UF_MODL_create_isocline_curves", [&] {
    if (!dir) fail(UF_err_bad_parameter_number_2);
    if (!curves || !num_curves) fail(UF_err_bad_parameter_number_5);
    *curves = nullptr;
    *num_curves = 0;
    gp_Vec d(dir[0], dir[1], dir[2]);
    if (d.Magnitude() < 1e-12) fail(UF_err_bad_parameter_number_2, "zero direction");
    d.Normalize();
    TopoDS_Face f = face_shape(face);
    Sampler s(f, d, std::sin(angle * M_PI / 180.0));
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    const int N = kGrid;
    auto U = [&](int i) { return u0 + (u1 - u0) * i / N; };
    auto V = [&](int j) { return v0 + (v1 - v0) * j / N; };
    std::vector<double> g((N + 1) * (N + 1));
    std::vector<char> in((N + 1) * (N + 1));
    for (int i = 0; i <= N; ++i)
      for (int j = 0; j <= N; ++j) {
        g[i * (N + 1) + j] = s.g(U(i), V(j));
        BRepClass_FaceClassifier c(f, gp_Pnt2d(U(i), V(j)), 1e-7);
        in[i * (N + 1) + j] = c.State() != TopAbs_OUT;
      }
    // Crossing on the segment from grid point a to b, refined by bisection.
    std::map<Key, gp_Pnt> cross;
    auto crossing = [&](int i, int j, int di, int dj) -> const gp_Pnt* {
      int a = i * (N + 1) + j, b = (i + di) * (N + 1) + (j + dj);
      Key k{a, di ? 0 : 1};
      auto it = cross.find(k);
      if (it != cross.end()) return &it->second;
      double ga = g[a], gb = g[b];
      if (std::isnan(ga) || std::isnan(gb) || !in[a] || !in[b]) return nullptr;
      if ((ga > 0) == (gb > 0)) return nullptr;
      double ta = 0, tb = 1;
      for (int it2 = 0; it2 < 30; ++it2) {
        double tm = (ta + tb) / 2;
        double gm = s.g(U(i) + (U(i + di) - U(i)) * tm, V(j) + (V(j + dj) - V(j)) * tm);
        if (std::isnan(gm)) break;
        if ((gm > 0) == (ga > 0)) ta = tm;
        else tb = tm;
      }
      double t = (ta + tb) / 2;
      gp_Pnt p = s.surf.Value(U(i) + (U(i + di) - U(i)) * t, V(j) + (V(j + dj) - V(j)) * t);
      return &cross.emplace(k, p).first->second;
    };
    // Segments inside each cell, between crossings of its sides.
    std::vector<std::pair<Key, Key>> segs;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        std::vector<Key> ks;
        Key sides[4] = {{i * (N + 1) + j, 0}, {i * (N + 1) + j + 1, 0}, {i * (N + 1) + j, 1}, {(i + 1) * (N + 1) + j, 1}};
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
    // Chain segments into polylines.
    std::multimap<Key, size_t> at;
    for (size_t k = 0; k < segs.size(); ++k) {
      at.emplace(segs[k].first, k);
      at.emplace(segs[k].second, k);
    }
    std::vector<bool> used(segs.size(), false);
    std::vector<std::vector<gp_Pnt>> lines;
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
      if (pts.size() >= 2) lines.push_back(pts);
    }
    Part& part = session().require_work_part();
    std::vector<std::shared_ptr<CurvePayload>> made;
    for (auto& pts : lines) {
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
