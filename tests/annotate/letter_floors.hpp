// Letter floors of a saved part for the centre-curve tests: the part as the
// trace command saved it, the curves it made, the floors of the letters as
// the kernel gives them, and their walls measured by discs: the nearest
// wall, the largest disc on the floor touching a wall, and the thinnest
// stroke. All of it the tests' own, sharing nothing with the command.
#ifndef KX_TESTS_LETTER_FLOORS_HPP
#define KX_TESTS_LETTER_FLOORS_HPP

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace letterfloor {

typedef std::array<double, 3> P;

inline tag_t open_part(const std::string &path) {
  tag_t part = kxtest::open_in_fresh_session(path);
  EXPECT_NE(part, NULL_TAG);
  return part;
}

// Runs the command with the answers on the part and opens what it saved.
inline tag_t traced_part(const kxtest::TempDir &dir, const std::string &in, const std::string &answers) {
  kxtest::write_file(dir.file("answers.txt"), answers);
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", in, "--answers",
                                dir.file("answers.txt"), "--save", dir.file("out.prt"), "glyph_midcurve_trace"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  return open_part(dir.file("out.prt"));
}

// The lines and splines the command made (colour 212), as point lists.
inline std::vector<std::vector<P>> centre_curves(tag_t part) {
  std::vector<std::vector<P>> out;
  for (int type : {UF_line_type, UF_spline_type})
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, type, o)) {
      UF_OBJ_disp_props_t props;
      if (UF_OBJ_ask_display_properties(o, &props) != 0 || props.color != 212) continue;
      int n = 0;
      double *pts = nullptr;
      if (UF_MODL_ask_curve_points(o, 0.01, 0, 0, &n, &pts) != 0) continue;
      std::vector<P> c;
      for (int i = 0; i < n; ++i) c.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
      UF_free(pts);
      out.push_back(c);
    }
  return out;
}

// The edges of a face as segments.
inline std::vector<std::array<P, 2>> floor_outline_of_face(tag_t f) {
  std::vector<std::array<P, 2>> segs;
  uf_list_p_t edges = nullptr;
  UF_MODL_ask_face_edges(f, &edges);
  int n = 0;
  UF_MODL_ask_list_count(edges, &n);
  for (int i = 0; i < n; ++i) {
    tag_t e = NULL_TAG;
    UF_MODL_ask_list_item(edges, i, &e);
    int np = 0;
    double *pts = nullptr;
    if (UF_MODL_ask_curve_points(e, 0.005, 0, 0, &np, &pts) != 0) continue;
    for (int k = 1; k < np; ++k)
      segs.push_back({P{pts[3 * k - 3], pts[3 * k - 2], pts[3 * k - 1]}, P{pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]}});
    UF_free(pts);
  }
  UF_MODL_delete_list(&edges);
  return segs;
}

typedef std::array<double, 2> Q;


struct Floor {
  std::vector<std::array<Q, 2>> outline;
  double box[6];
};

// The letter floors of the body: planar faces facing +Z lying between the
// body's top and depth below it.
inline std::vector<Floor> letter_floors(tag_t body, double depth) {
  double body_box[6];
  UF_MODL_ask_bounding_box(body, body_box);
  std::vector<Floor> out;
  for (tag_t f : kxfix::faces_of(body)) {
    int type = 0, flag = 0;
    double p[3], d[3], box[6], r = 0, rd = 0;
    if (UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &flag) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (d[2] < 0.999 || box[5] > body_box[5] - 0.05 || box[5] < body_box[5] - depth) continue;
    Floor fl;
    std::copy(box, box + 6, fl.box);
    for (const auto &s : floor_outline_of_face(f)) fl.outline.push_back({Q{s[0][0], s[0][1]}, Q{s[1][0], s[1][1]}});
    out.push_back(fl);
  }
  return out;
}

// The length of (x, y): the judge asks it many times, and std::hypot's
// care for overflow costs more than the sums here need.
inline double norm2d(double x, double y) { return std::sqrt(x * x + y * y); }

// The floor's outline segments bucketed by square cells (for the nearest
// wall) and by rows (for the even-odd crossings), so that the many
// distance and inside queries of the wall samples stay cheap.
struct OutlineIndex {
  const std::vector<std::array<Q, 2>> *segs = nullptr;
  double x0 = 0, y0 = 0, cell = 0.1;
  int nx = 0, ny = 0;
  std::vector<std::vector<int>> cells, rows;
};

inline OutlineIndex index_outline(const Floor &f) {
  OutlineIndex ix;
  ix.segs = &f.outline;
  ix.x0 = f.box[0] - ix.cell, ix.y0 = f.box[1] - ix.cell;
  ix.nx = static_cast<int>((f.box[3] - f.box[0]) / ix.cell) + 3;
  ix.ny = static_cast<int>((f.box[4] - f.box[1]) / ix.cell) + 3;
  ix.cells.resize(static_cast<size_t>(ix.nx) * ix.ny);
  ix.rows.resize(ix.ny);
  auto clamp = [](int v, int n) { return std::max(0, std::min(n - 1, v)); };
  for (size_t k = 0; k < f.outline.size(); ++k) {
    const Q &a = f.outline[k][0], &b = f.outline[k][1];
    const int i0 = clamp(static_cast<int>((std::fmin(a[0], b[0]) - ix.x0) / ix.cell), ix.nx);
    const int i1 = clamp(static_cast<int>((std::fmax(a[0], b[0]) - ix.x0) / ix.cell), ix.nx);
    const int j0 = clamp(static_cast<int>((std::fmin(a[1], b[1]) - ix.y0) / ix.cell), ix.ny);
    const int j1 = clamp(static_cast<int>((std::fmax(a[1], b[1]) - ix.y0) / ix.cell), ix.ny);
    for (int j = j0; j <= j1; ++j) {
      ix.rows[j].push_back(static_cast<int>(k));
      for (int i = i0; i <= i1; ++i) ix.cells[static_cast<size_t>(j) * ix.nx + i].push_back(static_cast<int>(k));
    }
  }
  return ix;
}

// The distance from p to the outline and its nearest point there: the
// cells in rings about p's cell until no farther ring can hold a nearer one.
inline double nearest_wall(const OutlineIndex &ix, const Q &p, Q *at) {
  const int ci = static_cast<int>(std::floor((p[0] - ix.x0) / ix.cell));
  const int cj = static_cast<int>(std::floor((p[1] - ix.y0) / ix.cell));
  const int last = ix.nx + ix.ny + std::abs(ci) + std::abs(cj);
  double best = 1e18;
  for (int ring = 0; ring <= last && best > (ring - 1) * ix.cell; ++ring)
    for (int j = cj - ring; j <= cj + ring; ++j)
      for (int i = ci - ring; i <= ci + ring; ++i) {
        if (std::max(std::abs(i - ci), std::abs(j - cj)) != ring || i < 0 || j < 0 || i >= ix.nx || j >= ix.ny)
          continue;
        for (int k : ix.cells[static_cast<size_t>(j) * ix.nx + i]) {
          const Q &a = (*ix.segs)[k][0], &b = (*ix.segs)[k][1];
          const double ex = b[0] - a[0], ey = b[1] - a[1], len2 = ex * ex + ey * ey;
          const double t = len2 > 0 ? std::fmax(0, std::fmin(1, ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / len2)) : 0;
          const Q q{a[0] + t * ex, a[1] + t * ey};
          const double d = norm2d(p[0] - q[0], p[1] - q[1]);
          if (d < best) best = d, *at = q;
        }
      }
  return best;
}

inline bool on_floor(const OutlineIndex &ix, const Q &p) {
  const int j = static_cast<int>(std::floor((p[1] - ix.y0) / ix.cell));
  if (j < 0 || j >= ix.ny) return false;
  bool in = false;
  for (int k : ix.rows[j]) {
    const Q &a = (*ix.segs)[k][0], &b = (*ix.segs)[k][1];
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) in = !in;
  }
  return in;
}

// The room a tool has at p: its distance to the walls on the floor, 0 off it.
inline double room(const OutlineIndex &ix, const Q &p) {
  Q at{};
  return on_floor(ix, p) ? nearest_wall(ix, p, &at) : 0;
}

struct WallDisc {
  Q wall, centre;
  double r = 0;
  bool across = false;   // held by the wall straight across (within 30 degrees): the stroke's middle
};

// The largest disc on the floor touching the wall at w from the side n
// points to (the discs touching there nest, so it is found by halving),
// and whether the wall it meets besides lies straight across.
inline WallDisc disc_at_wall(const OutlineIndex &ix, const Q &w, const Q &n, double most) {
  WallDisc out;
  out.wall = w;
  double lo = 0, hi = most;
  while (hi - lo > 5e-4) {
    const double t = (lo + hi) / 2;
    const Q c{w[0] + n[0] * t, w[1] + n[1] * t};
    Q at{};
    if (on_floor(ix, c) && nearest_wall(ix, c, &at) >= t - 1e-4) lo = t;
    else hi = t;
  }
  out.r = lo;
  out.centre = Q{w[0] + n[0] * lo, w[1] + n[1] * lo};
  const Q beyond{w[0] + n[0] * (hi + 2e-3), w[1] + n[1] * (hi + 2e-3)};
  Q other{};
  nearest_wall(ix, beyond, &other);
  const double ux = other[0] - out.centre[0], uy = other[1] - out.centre[1], len = norm2d(ux, uy);
  const double facing = len > 1e-9 ? -(ux * n[0] + uy * n[1]) / len : 1;
  out.across = lo > 0 && facing <= std::cos(5 * M_PI / 6);
  return out;
}

// The floor's walls sampled every step, each with its largest disc.
inline std::vector<WallDisc> wall_discs(const Floor &f, const OutlineIndex &ix, double step) {
  const double most = norm2d(f.box[3] - f.box[0], f.box[4] - f.box[1]);
  std::vector<WallDisc> out;
  for (const auto &s : f.outline) {
    const double ex = s[1][0] - s[0][0], ey = s[1][1] - s[0][1], len = norm2d(ex, ey);
    if (len < 1e-9) continue;
    const int steps = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int i = 0; i < steps; ++i) {
      const Q w{s[0][0] + ex * (i + 0.5) / steps, s[0][1] + ey * (i + 0.5) / steps};
      Q n{-ey / len, ex / len};
      if (!on_floor(ix, Q{w[0] + 0.01 * n[0], w[1] + 0.01 * n[1]})) n = Q{-n[0], -n[1]};
      if (!on_floor(ix, Q{w[0] + 0.01 * n[0], w[1] + 0.01 * n[1]})) continue;
      out.push_back(disc_at_wall(ix, w, n, most));
    }
  }
  return out;
}

// Half the width of the thinnest stroke, from the walls alone: the disc
// radius below which a tenth of the walls held straight across (within
// 30 degrees) lie. The tips strokes taper into and the necks into
// junctions are left out here (neck_between measures the necks): a
// stretch of wall held thinner than 0.7 of the median that runs on for
// less than one and a half median stroke widths.
// A hairline (a serif letter's bar or arm) runs on much further and
// stays; a stretch between a neck and a hairline is taken for a stroke,
// so that the tool judged is never wider than the one the curves may be
// made for.
inline double thinnest_by_discs(const std::vector<WallDisc> &discs, double step) {
  std::vector<double> radii;
  for (const WallDisc &d : discs)
    if (d.across) radii.push_back(d.r);
  if (radii.empty()) return 0;
  std::sort(radii.begin(), radii.end());
  const double median = radii[radii.size() / 2];
  // The thin samples joined into stretches by their neighbours along the
  // wall (the outline's edges come in no particular order or direction).
  std::vector<size_t> thin;
  for (size_t i = 0; i < discs.size(); ++i)
    if (discs[i].across && discs[i].r < 0.7 * median) thin.push_back(i);
  std::vector<size_t> root(thin.size());
  for (size_t i = 0; i < root.size(); ++i) root[i] = i;
  std::function<size_t(size_t)> find = [&](size_t i) { return root[i] == i ? i : root[i] = find(root[i]); };
  for (size_t i = 0; i < thin.size(); ++i)
    for (size_t j = i + 1; j < thin.size(); ++j) {
      const Q &p = discs[thin[i]].wall, &q = discs[thin[j]].wall;
      if (norm2d(p[0] - q[0], p[1] - q[1]) <= 1.5 * step) root[find(i)] = find(j);
    }
  std::vector<int> members(thin.size(), 0);
  for (size_t i = 0; i < thin.size(); ++i) ++members[find(i)];
  std::vector<double> kept;
  for (const WallDisc &d : discs)
    if (d.across && d.r >= 0.7 * median) kept.push_back(d.r);
  for (size_t i = 0; i < thin.size(); ++i)
    if (members[find(i)] * step >= 3 * median) kept.push_back(discs[thin[i]].r);
  std::sort(kept.begin(), kept.end());
  return kept.empty() ? 0 : kept[kept.size() / 10];
}

// The room on a grid of the floor, row by row: nodes step apart from half
// a step inside the box's corner, -1 off the floor. Off the floor the
// grid is first measured by blocks of eight by eight nodes at their
// middle: the room changes no faster than the way from one place to
// another, so a block whose middle stands off the floor farther than its
// corners lie from it is off the floor whole (the counters and the box
// round the letter).
struct RoomGrid {
  double x0 = 0, y0 = 0, step = 0;
  int nx = 0, ny = 0;
  std::vector<double> d;
  double at(int i, int j) const { return i < 0 || j < 0 || i >= nx || j >= ny ? -1 : d[j * nx + i]; }
  Q point(double i, double j) const { return Q{x0 + i * step, y0 + j * step}; }
};

inline RoomGrid room_grid(const Floor &f, const OutlineIndex &ix, double step) {
  RoomGrid g;
  g.x0 = f.box[0] + step / 2, g.y0 = f.box[1] + step / 2, g.step = step;
  g.nx = static_cast<int>((f.box[3] - f.box[0]) / step) + 1;
  g.ny = static_cast<int>((f.box[4] - f.box[1]) / step) + 1;
  g.d.assign(static_cast<size_t>(g.nx) * g.ny, -1);
  const int block = 8;
  const double spread = std::sqrt(2.0) * (block - 1) / 2 * step;
  for (int bj = 0; bj < g.ny; bj += block)
    for (int bi = 0; bi < g.nx; bi += block) {
      const Q mid = g.point(bi + (block - 1) / 2.0, bj + (block - 1) / 2.0);
      Q at{};
      if (!on_floor(ix, mid) && nearest_wall(ix, mid, &at) > spread) continue;
      for (int j = bj; j < std::min(bj + block, g.ny); ++j)
        for (int i = bi; i < std::min(bi + block, g.nx); ++i)
          if (on_floor(ix, g.point(i, j))) g.d[static_cast<size_t>(j) * g.nx + i] = nearest_wall(ix, g.point(i, j), &at);
    }
  return g;
}

// The narrowest place on the way between the places where a disc of
// radius r fits whole: the neck where an arch narrows into its stem, which
// a curve must pass to join the arch's line to the stem's. Measured on the
// grid of the floor: the largest radius, found by halving, at which the
// nodes standing that far from the walls still join all of those places
// into one piece (neighbours side by side or corner to corner). r itself
// when no neck is narrower.
inline double neck_between(const RoomGrid &g, double r) {
  const std::vector<double> &d = g.d;
  const int nx = g.nx, ny = g.ny;
  auto one_piece = [&](double level) {
    std::vector<char> seen(d.size(), 0);
    std::vector<size_t> todo;
    for (size_t k = 0; k < d.size() && todo.empty(); ++k)
      if (d[k] >= r) todo.push_back(k), seen[k] = 1;
    while (!todo.empty()) {
      const size_t k = todo.back();
      todo.pop_back();
      const int i = static_cast<int>(k % nx), j = static_cast<int>(k / nx);
      for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) {
          if (i + di < 0 || j + dj < 0 || i + di >= nx || j + dj >= ny) continue;
          const size_t n = static_cast<size_t>(j + dj) * nx + i + di;
          if (!seen[n] && d[n] >= level) seen[n] = 1, todo.push_back(n);
        }
    }
    for (size_t k = 0; k < d.size(); ++k)
      if (d[k] >= r && !seen[k]) return false;
    return true;
  };
  if (one_piece(r)) return r;
  double lo = 0, hi = r;
  while (hi - lo > 1e-3) (one_piece((lo + hi) / 2) ? lo : hi) = (lo + hi) / 2;
  return lo;
}

// The thinnest stroke's half-width with the necks the curves must pass,
// on the floor's grid (step 0.02).
inline double thinnest_with_necks(const RoomGrid &g, const std::vector<WallDisc> &discs) {
  const double stroke = thinnest_by_discs(discs, 0.02);
  const double neck = stroke > 0 ? neck_between(g, stroke) : 0;
  return neck < 0.9 * stroke ? neck : stroke;
}

inline double floor_thinnest_half_width(const Floor &f) {
  const OutlineIndex ix = index_outline(f);
  return thinnest_with_necks(room_grid(f, ix, 0.02), wall_discs(f, ix, 0.02));
}

}  // namespace letterfloor

#endif
