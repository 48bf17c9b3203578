// Straight cuts thinned to the path's tolerance: a run of straight cuts at
// one feed keeps only the points its chords need to stay within the
// tolerance of every point left out. Sections of freeform faces and their
// offsets come in steps of a few micrometres, which a control cannot feed
// at the cutting feed (it starves between blocks); the chords between the
// kept points carry the same shape within the tolerance.
#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

double off_chord(const double* a, const double* b, const double* p) {
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double t = dd > 0 ? std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd, 0.0, 1.0) : 0;
  return std::sqrt(std::pow(e[0] - t * d[0], 2) + std::pow(e[1] - t * d[1], 2) + std::pow(e[2] - t * d[2], 2));
}

// Marks the points of pts[first..last] the chord first-last needs (the
// farthest from it when beyond the tolerance, then each side again).
void keep_needed(const std::vector<const double*>& pts, size_t first, size_t last, double tolerance,
                 std::vector<bool>& keep) {
  std::vector<std::pair<size_t, size_t>> todo{{first, last}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    double worst = tolerance;
    size_t at = 0;
    for (size_t k = a + 1; k < b; ++k) {
      double d = off_chord(pts[a], pts[b], pts[k]);
      if (d > worst) {
        worst = d;
        at = k;
      }
    }
    if (at == 0) continue;
    keep[at] = true;
    todo.push_back({a, at});
    todo.push_back({at, b});
  }
}

bool straight_cut(const Motion& m) { return m.kind == MotionKind::Cut && !m.arc; }

}  // namespace

size_t thin_straight_cuts(std::vector<Motion>& motions, size_t from, const double start[3], double tolerance,
                          bool to_end) {
  // A run is thinned from where the tool stands before it and by its own
  // points alone, and its last point is kept: the runs before the one the
  // motions end with are thinned the same whether it goes on or not.
  size_t end = motions.size();
  if (!to_end)
    while (end > from && straight_cut(motions[end - 1]) && motions[end - 1].feed == motions.back().feed) --end;
  size_t w = from;   // motions before w are kept, in place
  size_t i = from;
  auto at = [&]() -> const double* { return w > 0 ? motions[w - 1].end : start; };
  while (i < end) {
    size_t j = i;
    while (j < end && straight_cut(motions[j]) && motions[j].feed == motions[i].feed) ++j;
    if (j - i < 2) {
      motions[w++] = motions[i++];
      continue;
    }
    // The run i..j-1 from where the tool stands: points 0 to j - i.
    std::vector<const double*> pts{at()};
    for (size_t k = i; k < j; ++k) pts.push_back(motions[k].end);
    std::vector<bool> keep(pts.size(), false);
    keep.back() = true;
    keep_needed(pts, 0, pts.size() - 1, tolerance, keep);
    // The kept motions move down; none is written over before it is read.
    for (size_t k = 1; k < pts.size(); ++k)
      if (keep[k]) motions[w++] = motions[i + k - 1];
    i = j;
  }
  motions.erase(motions.begin() + static_cast<std::ptrdiff_t>(w), motions.begin() + static_cast<std::ptrdiff_t>(end));
  return w;
}

}  // namespace kx::cam::gen
