// Hidden-line projection of model objects onto a view plane, on the kernel's
// hidden-line removal.
//
// Bodies go through the exact algorithm while the model has at most
// kExactFaceLimit faces, and through the polygonal one (on a mesh of copies
// of the bodies) above it, where the exact algorithm's time grows too fast
// for a picture. Curves and points are drawn whole: nothing hides them.
// Coordinates of the result are view coordinates in model millimetres: x to
// the screen's right, y up, about the absolute origin.
#pragma once

#include "module_guard.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "../csys/csys.hpp"
#include "../core/session.hpp"

namespace kx::render {

// Above this many faces in one projection, the polygonal algorithm is used.
// Measured on the benchmark inserts, the exact algorithm is still the faster
// at 1500 planar faces (0.2 s against 1.1 s); the polygonal one is kept for
// the very large imported models, where the exact one's pairwise face work
// grows out of reach.
inline constexpr int kExactFaceLimit = 4000;

enum class Algorithm { by_face_count, exact, polygonal };

struct Pt2 {
  double x = 0, y = 0;
};

enum class EdgeKind { sharp, smooth, outline, wire };

// A circle or circular arc in the plane: degrees counter-clockwise from
// start to end; a whole circle spans 360.
struct CircleArc {
  Pt2 centre;
  double radius = 0;
  double start = 0, end = 360;
  bool whole() const { return end - start >= 360 - 1e-9; }
};

struct ProjectedEdge {
  tag_t source = NULL_TAG;   // the body, curve or point drawn
  EdgeKind kind = EdgeKind::sharp;
  bool visible = true;
  std::vector<Pt2> points;   // a polyline; one point for a point object
  // The circle or arc the points follow, when the edge is one in the view
  // (a circle seen square on): sheet files keep it as a curve.
  std::optional<CircleArc> arc{};
};

struct KX_INTERNAL Projection {
  std::vector<ProjectedEdge> edges;
  bool exact = true;         // which algorithm ran
  int faces = 0;             // faces of the bodies projected
  int visible_count() const;
  int hidden_count() const;
  // Extents of everything projected (lo, hi); false when empty.
  bool bounds(Pt2& lo, Pt2& hi) const;
};

// Projects the objects (bodies, curves and points; others are left out)
// along the view whose rows are screen right, screen up and towards the
// viewer. A translucent body hides nothing behind it, though it is hidden
// itself. Throws kx::Error when the kernel fails.
KX_INTERNAL Projection project_objects(const std::vector<tag_t>& objects, const Mat3& view,
                                       Algorithm algorithm = Algorithm::by_face_count);

// The projection of a part's objects in a view, kept until one of the inputs
// (their shape or translucency) or the view's orientation changes. The
// session holds a few such projections.
KX_INTERNAL std::shared_ptr<const Projection> cached_projection(const std::vector<tag_t>& objects, const Mat3& view);

// Counters of the projection cache, for tests and the benchmark.
struct CacheCounters {
  int hits = 0;
  int misses = 0;
};
KX_INTERNAL CacheCounters& projection_cache_counters();
KX_INTERNAL void clear_projection_cache();

}  // namespace kx::render
