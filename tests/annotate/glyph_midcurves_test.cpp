// The centre curves of engraved lettering, checked on the saved part: a
// straight slot gives one line on its middle, and every curve made in the
// slots of engraved letters runs equally far from the two walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "glyph_midcurves.h"
#include "kxtest.hpp"
#include "letter_floors.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

using namespace letterfloor;

TEST(GlyphMidcurves, AStraightSlotGivesOneLineOnItsMiddleEndingAtTheEndArcsCentres) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--new", "scene.prt", "--save", dir.file("in.prt"), "glyph_scene"});
  ASSERT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  for (const char *retract : {"off", "on"}) {
    tag_t part = traced_part(dir, dir.file("in.prt"),
                             std::string("set TOGGLE_4 ") + retract + "\npress TOOL_4 1\npick name=SLOT_FLOOR\ncancel\n");
    const auto curves = centre_curves(part);
    ASSERT_EQ(curves.size(), 1u) << retract;
    double lo = 1e9, hi = -1e9;
    for (const P &p : curves[0]) {
      EXPECT_NEAR(p[1], 5.0, 0.02) << "0.4 from each wall";
      EXPECT_NEAR(p[2], 4.7, 1e-6) << "on the slot floor";
      lo = std::fmin(lo, p[0]), hi = std::fmax(hi, p[0]);
    }
    // The end arcs reach x 4.6 and 15.4: the line stops half the width short.
    EXPECT_NEAR(lo, 5.0, 0.03) << retract;
    EXPECT_NEAR(hi, 15.0, 0.03) << retract;
  }
}

// The outline of the letter floors (planar faces facing +Z below the top of
// the body) as segments.
std::vector<std::array<P, 2>> floor_outline(tag_t body, double top) {
  std::vector<std::array<P, 2>> segs;
  for (tag_t f : kxfix::faces_of(body)) {
    int type = 0, flag = 0;
    double p[3], d[3], box[6], r = 0, rd = 0;
    if (UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &flag) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (d[2] < 0.999 || box[5] > top - 0.05) continue;
    for (const auto &seg : floor_outline_of_face(f)) segs.push_back(seg);
  }
  return segs;
}

// The distance from p along the direction (x, y) to the nearest outline segment.
double ray_to_outline(const std::vector<std::array<P, 2>> &segs, const P &p, double dx, double dy) {
  double best = 1e9;
  for (const auto &s : segs) {
    const double ex = s[1][0] - s[0][0], ey = s[1][1] - s[0][1];
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) < 1e-12) continue;
    const double qx = s[0][0] - p[0], qy = s[0][1] - p[1];
    const double t = (qx * ey - qy * ex) / den, u = (qx * dy - qy * dx) / den;
    if (t > 1e-9 && u >= -1e-9 && u <= 1 + 1e-9) best = std::fmin(best, t);
  }
  return best;
}

TEST(GlyphMidcurves, EveryCurveInEngravedLettersRunsEquallyFarFromBothWalls) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("engrave.txt"), "pick name=E1\nset TOGGLE_1 off\nset TOGGLE_2 off\nok\n");
  auto engrave = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part",
                                    kxtest::source_dir() + "/tests/data/export/electrodes.prt", "--answers",
                                    dir.file("engrave.txt"), "--save", dir.file("in.prt"), "sinker_crown_engrave"});
  ASSERT_EQ(engrave.exit_code, 0) << engrave.out << engrave.err;
  // The workflow's touch lines have the curves' colour too: only new ones count.
  const auto before = centre_curves(open_part(dir.file("in.prt")));
  tag_t part = traced_part(dir, dir.file("in.prt"), "set REAL_0 0.15\npress TOOL_4 0\npick type face\ncancel\n");
  tag_t e1 = NULL_TAG;
  UF_OBJ_cycle_by_name_and_type(part, "E1", UF_solid_type, FALSE, &e1);
  ASSERT_NE(e1, NULL_TAG);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(e1, box), 0);
  const auto segs = floor_outline(e1, box[5]);
  ASSERT_FALSE(segs.empty());
  std::vector<std::vector<P>> curves;
  for (const auto &c : centre_curves(part))
    if (std::find(before.begin(), before.end(), c) == before.end()) curves.push_back(c);
  ASSERT_GE(curves.size(), 3u) << "the strokes of E and 1";
  int checked = 0;
  for (const auto &c : curves) {
    double total = 0;
    for (size_t i = 1; i < c.size(); ++i) total += std::hypot(c[i][0] - c[i - 1][0], c[i][1] - c[i - 1][1]);
    // Samples along the curve: each inside its slot (walls on both sides);
    // across a stroke (most samples of a curve longer than 2, the rest
    // crossing where other strokes join it) equally far from both walls.
    std::vector<double> gaps;
    for (int k = 1; k < 20; ++k) {
      const double at = total * k / 20;
      double run = 0;
      for (size_t i = 1; i < c.size(); ++i) {
        const double tx = c[i][0] - c[i - 1][0], ty = c[i][1] - c[i - 1][1], len = std::hypot(tx, ty);
        if (len < 1e-9 || run + len < at) {
          run += len;
          continue;
        }
        const double f = (at - run) / len;
        const P p = {c[i - 1][0] + f * tx, c[i - 1][1] + f * ty, c[i - 1][2]};
        const double a = ray_to_outline(segs, p, -ty / len, tx / len), b = ray_to_outline(segs, p, ty / len, -tx / len);
        EXPECT_LT(a, 1e8) << "inside its slot at (" << p[0] << ", " << p[1] << ")";
        EXPECT_LT(b, 1e8) << "inside its slot at (" << p[0] << ", " << p[1] << ")";
        gaps.push_back(std::fabs(a - b));
        break;
      }
    }
    if (total <= 2 || gaps.empty()) continue;
    std::sort(gaps.begin(), gaps.end());
    // 0.03: the flag of the 1 narrows along its length, and its centre line
    // keeps half the width measured from one wall (0.027 off at its middle).
    EXPECT_LE(gaps[gaps.size() / 2], 0.03) << "a curve of length " << total << " from (" << c.front()[0] << ", "
                                           << c.front()[1] << ")";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// ---- Strokes covered end to end -------------------------------------------------
//
// Judged on the letter floors as the kernel gives them, not on the glyph
// outlines the lettering was built from: each floor is sampled on a grid
// and every sample's distance to the floor's outline measured. The middle
// of the strokes is the ridge of those distances (samples no neighbour
// stands further from the walls than), the distance there the stroke's
// half-width. A tool as wide as the stroke following the centre curves
// must reach every middle sample, to the strokes' ends, and every point of
// a curve must stand at least the thinnest stroke's half-width (less a
// quarter of it) from the walls, so that the tool cuts no wall. A neck
// the curves must pass to join their lines (where an arch narrows into its
// stem) is part of the strokes: the thinnest stroke is no wider than it.

// How far a curve may stray towards a wall, as a share of the thinnest
// stroke's half-width, and how far beyond the tool's reach a middle sample
// may lie, in mm.
const double kWallShare = 0.25, kReachTolerance = 0.02;

double seg_dist(const Q &p, const Q &a, const Q &b) {
  const double ex = b[0] - a[0], ey = b[1] - a[1], len2 = ex * ex + ey * ey;
  double t = len2 > 0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p[0] - a[0] - t * ex, p[1] - a[1] - t * ey);
}

// Inside the outline (even-odd over every loop) and how far from it.
bool inside(const Floor &f, const Q &p, double *d) {
  bool in = false;
  *d = 1e9;
  for (const auto &s : f.outline) {
    *d = std::fmin(*d, seg_dist(p, s[0], s[1]));
    const Q &a = s[0], &b = s[1];
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) in = !in;
  }
  return in;
}

struct StrokeFindings {
  double half_width = 0, nearest_wall = 1e9;   // R, and the curves' least distance to a wall
  std::vector<Q> unreached;    // samples a tool of radius R could cut but the curves do not reach
  std::vector<Q> off_centre;   // curve points nearer a wall than the tool's radius allows
  std::vector<Q> small_loops;  // a point of each closed ring of curves a tool of radius R sweeps whole
};

// The ridge of the floor, the middle of every stroke (and the forks into
// its corners, where the distance falls off): the samples no neighbour
// stands further from the walls than. They find a slanted stroke's middle
// only here and there, so that the upright strokes outweigh it.
std::vector<std::pair<Q, double>> ridge_of(const RoomGrid &g) {
  std::vector<std::pair<Q, double>> ridge;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i < g.nx; ++i) {
      const double d = g.at(i, j);
      bool top = d > 0;
      for (int dj = -1; dj <= 1 && top; ++dj)
        for (int di = -1; di <= 1 && top; ++di) top = g.at(i + di, j + dj) <= d;
      if (top) ridge.push_back({g.point(i, j), d + g.step / 2});
    }
  return ridge;
}

// The middle of the strokes: the ridge where it stands at least 0.7 of the
// typical half-width from the walls (the forks into square corners fall
// below that).
std::vector<std::pair<Q, double>> middle_of(const std::vector<std::pair<Q, double>> &ridge) {
  std::vector<double> widths;
  for (const auto &r : ridge) widths.push_back(r.second);
  std::sort(widths.begin(), widths.end());
  std::vector<std::pair<Q, double>> middle;
  for (const auto &r : ridge)
    if (r.second >= 0.7 * widths[widths.size() / 2]) middle.push_back(r);
  return middle;
}

// The curves cut where another curve's end meets them between their own
// ends (within 0.03), so that a ring closed through such a junction shows
// as arcs between ends.
std::vector<std::vector<Q>> arcs_at_junctions(const std::vector<std::vector<P>> &curves) {
  std::vector<Q> ends;
  for (const auto &c : curves)
    if (c.size() >= 2) ends.push_back(Q{c.front()[0], c.front()[1]}), ends.push_back(Q{c.back()[0], c.back()[1]});
  std::vector<std::vector<Q>> arcs;
  for (const auto &c : curves) {
    if (c.size() < 2) continue;
    std::vector<Q> arc = {Q{c[0][0], c[0][1]}};
    for (size_t i = 1; i < c.size(); ++i) {
      const Q a{c[i - 1][0], c[i - 1][1]}, b{c[i][0], c[i][1]};
      // The ends met on this segment, in order along it.
      std::vector<std::pair<double, Q>> met;
      const double ex = b[0] - a[0], ey = b[1] - a[1], len2 = ex * ex + ey * ey;
      for (const Q &e : ends) {
        if (len2 <= 0 || seg_dist(e, a, b) > 0.03) continue;
        const double t = ((e[0] - a[0]) * ex + (e[1] - a[1]) * ey) / len2;
        const Q foot{a[0] + t * ex, a[1] + t * ey};
        if (std::hypot(foot[0] - arc.front()[0], foot[1] - arc.front()[1]) > 0.03 &&
            std::hypot(foot[0] - c.back()[0], foot[1] - c.back()[1]) > 0.03 && t > 0 && t < 1)
          met.push_back({t, foot});
      }
      std::sort(met.begin(), met.end(), [](const std::pair<double, Q> &x, const std::pair<double, Q> &y) {
        return x.first < y.first;
      });
      for (const auto &m : met) {
        if (std::hypot(m.second[0] - arc.back()[0], m.second[1] - arc.back()[1]) <= 0.03) continue;
        arc.push_back(m.second);
        arcs.push_back(arc);
        arc = {m.second};
      }
      arc.push_back(b);
    }
    arcs.push_back(arc);
  }
  return arcs;
}

// The closed rings the curves make (ends within 0.03 of each other taken
// for one node, curves cut where others end on them) that a tool of
// radius r sweeps whole: no point inside the ring stands r or more from
// it, so running round it cuts nothing the tool would not cut passing
// once. One point of each such ring. Arcs shorter than 0.1 (the last
// steps of a line into a junction) close no ring.
std::vector<Q> rings_swept_whole(const std::vector<std::vector<P>> &curves, double r) {
  std::vector<Q> nodes;
  auto node_of = [&](const Q &p) {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (std::hypot(nodes[i][0] - p[0], nodes[i][1] - p[1]) <= 0.03) return static_cast<int>(i);
    nodes.push_back(p);
    return static_cast<int>(nodes.size() - 1);
  };
  struct Arc { int a, b; std::vector<Q> points; };
  std::vector<Arc> arcs;
  for (const auto &c : arcs_at_junctions(curves)) {
    double length = 0;
    for (size_t i = 1; i < c.size(); ++i) length += std::hypot(c[i][0] - c[i - 1][0], c[i][1] - c[i - 1][1]);
    if (length >= 0.1) arcs.push_back({node_of(c.front()), node_of(c.back()), c});
  }
  std::vector<Q> found;
  for (size_t k = 0; k < arcs.size(); ++k) {
    // A ring through arc k: the shortest way back from its end to its
    // start over the other arcs (breadth first), with the arc itself.
    std::vector<int> from(nodes.size(), -2), by(nodes.size(), -1);
    std::vector<int> queue = {arcs[k].b};
    from[arcs[k].b] = -1;
    for (size_t q = 0; q < queue.size() && from[arcs[k].a] == -2; ++q)
      for (size_t j = 0; j < arcs.size(); ++j) {
        if (j == k) continue;
        const int u = queue[q], v = arcs[j].a == u ? arcs[j].b : arcs[j].b == u ? arcs[j].a : -1;
        if (v < 0 || from[v] != -2) continue;
        from[v] = u, by[v] = static_cast<int>(j);
        queue.push_back(v);
      }
    if (arcs[k].a != arcs[k].b && from[arcs[k].a] == -2) continue;
    Floor ring;
    auto add_arc = [&](const Arc &arc) {
      for (size_t i = 1; i < arc.points.size(); ++i) ring.outline.push_back({arc.points[i - 1], arc.points[i]});
    };
    add_arc(arcs[k]);
    for (int v = arcs[k].a; arcs[k].a != arcs[k].b && from[v] != -1; v = from[v]) add_arc(arcs[by[v]]);
    // The deepest point inside it (even-odd over the ring's segments, on a
    // grid of a tenth of r).
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (const auto &s : ring.outline)
      for (const Q &p : s)
        for (int c = 0; c < 2; ++c) lo[c] = std::fmin(lo[c], p[c]), hi[c] = std::fmax(hi[c], p[c]);
    double deepest = 0, d = 0;
    for (double y = lo[1]; y <= hi[1]; y += r / 10)
      for (double x = lo[0]; x <= hi[0]; x += r / 10)
        if (inside(ring, Q{x, y}, &d)) deepest = std::fmax(deepest, d);
    if (deepest < r) found.push_back(nodes[arcs[k].a]);
  }
  return found;
}

StrokeFindings judge_strokes(const Floor &f, const std::vector<std::vector<P>> &curves) {
  StrokeFindings out;
  // The floor's grid, measured once: for the ridge and for the necks.
  const OutlineIndex ix = index_outline(f);
  const RoomGrid g = room_grid(f, ix, 0.02);
  const std::vector<std::pair<Q, double>> ridge = ridge_of(g);
  if (ridge.empty()) return out;
  // The samples a tool must reach: the middle of the strokes by the peaks.
  const std::vector<std::pair<Q, double>> middle = middle_of(ridge);
  const double thinnest = thinnest_with_necks(g, wall_discs(f, ix, 0.02));
  out.half_width = thinnest;
  std::vector<std::array<Q, 2>> segs;
  for (const auto &c : curves)
    for (size_t i = 1; i < c.size(); ++i) {
      const Q a{c[i - 1][0], c[i - 1][1]}, b{c[i][0], c[i][1]};
      double d = 0;
      if (!inside(f, a, &d) && !inside(f, b, &d)) continue;
      segs.push_back({a, b});
      for (int k = 0; k <= 10; ++k) {
        const Q m{a[0] + (b[0] - a[0]) * k / 10, a[1] + (b[1] - a[1]) * k / 10};
        const bool in = inside(f, m, &d);
        out.nearest_wall = std::fmin(out.nearest_wall, in ? d : 0);
        if (!in || d < (1 - kWallShare) * thinnest) out.off_centre.push_back(m);
      }
    }
  // A tool as wide as the stroke at a middle sample, following the curves,
  // cuts that sample when a curve passes within its radius.
  for (const auto &m : middle) {
    double best = 1e9;
    for (const auto &s : segs) best = std::fmin(best, seg_dist(m.first, s[0], s[1]));
    if (best > m.second + kReachTolerance) out.unreached.push_back(m.first);
  }
  std::vector<std::vector<P>> on_floor;
  for (const auto &c : curves) {
    double d = 0;
    if (!c.empty() && (inside(f, Q{c.front()[0], c.front()[1]}, &d) || inside(f, Q{c.back()[0], c.back()[1]}, &d)))
      on_floor.push_back(c);
  }
  out.small_loops = rings_swept_whole(on_floor, thinnest);
  return out;
}

// The lines of colour 212 as (start, end) pairs.
std::vector<std::array<P, 2>> made_lines(tag_t part) {
  std::vector<std::array<P, 2>> out;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
    UF_OBJ_disp_props_t props;
    UF_CURVE_line_t l;
    if (UF_OBJ_ask_display_properties(o, &props) != 0 || props.color != 212 || UF_CURVE_ask_line_data(o, &l) != 0)
      continue;
    out.push_back({P{l.start_point[0], l.start_point[1], l.start_point[2]},
                   P{l.end_point[0], l.end_point[1], l.end_point[2]}});
  }
  return out;
}

struct ToolCase {
  const char *what;
  const char *answers;   // after the build on the slot floor
  std::vector<std::array<double, 4>> lines;   // x0, y0, x1, y1 of each line made, in order
};

TEST(GlyphMidcurves, TheCurveToolsExtendShortenOffsetAndDrawLines) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--new", "scene.prt", "--save", dir.file("in.prt"), "glyph_scene"});
  ASSERT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  const ToolCase cases[] = {
      {"extend the end nearer the pick by 0.2", "press TOOL_7 1\npick type line at 14 5 4.7\n", {{4.98, 5, 15.2, 5}}},
      {"shorten the start by 1", "set REAL_8 -1\npress TOOL_7 1\npick type line at 6 5 4.7\n", {{5.98, 5, 15, 5}}},
      {"0.005 is too short to extend", "set REAL_8 0.005\npress TOOL_7 1\npick type line at 14 5 4.7\n",
       {{4.98, 5, 15, 5}}},
      {"shortening beyond the length is refused", "set REAL_8 -10.1\npress TOOL_7 1\npick type line at 14 5 4.7\n",
       {{4.98, 5, 15, 5}}},
      {"offset 0.2 towards the picked side, the line replaced",
       "press TOOL_7 2\npick type line\npoint 10 7 4.7\ncancel\n", {{4.98, 5.2, 15, 5.2}}},
      {"offset kept beside its source", "set TOGGLE_10 on\npress TOOL_7 2\npick type line\npoint 10 3 4.7\ncancel\n",
       {{4.98, 5, 15, 5}, {4.98, 4.8, 15, 4.8}}},
      {"a line through two points", "press TOOL_7 0\npoint 1 1 0\npoint 3 2 0\ncancel\n",
       {{4.98, 5, 15, 5}, {1, 1, 3, 2}}},
  };
  for (const ToolCase &c : cases) {
    tag_t part = traced_part(dir, dir.file("in.prt"),
                             std::string("press TOOL_4 1\npick name=SLOT_FLOOR\n") + c.answers + "cancel\n");
    const auto lines = made_lines(part);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(lines[i][0][0], c.lines[i][0], 0.03) << c.what;
      EXPECT_NEAR(lines[i][0][1], c.lines[i][1], 0.03) << c.what;
      EXPECT_NEAR(lines[i][1][0], c.lines[i][2], 0.03) << c.what;
      EXPECT_NEAR(lines[i][1][1], c.lines[i][3], 0.03) << c.what;
    }
  }
}

TEST(GlyphMidcurves, TheTrimToolsCutAtTheCrossingOnThePickedSides) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--new", "scene.prt", "--save", dir.file("in.prt"), "glyph_scene:ufusr_cross"});
  ASSERT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  // The centre line (the work layer's first line) is picked right of the
  // cross line on layer 2, the cross line above the slot's middle.
  const struct {
    const char *what, *tool;
    std::array<double, 4> centre, cross;
  } cases[] = {
      {"the first curve only", "3", {10, 5, 15, 5}, {10, 3, 10, 7}},
      {"both curves", "4", {10, 5, 15, 5}, {10, 5, 10, 7}},
  };
  for (const auto &c : cases) {
    tag_t part = traced_part(dir, dir.file("in.prt"),
                             std::string("press TOOL_4 1\npick name=SLOT_FLOOR\npress TOOL_7 ") + c.tool +
                                 "\npick layer 1 at 12 5 4.7\npick layer 2 at 10 6 4.7\ncancel\n");
    std::vector<std::array<P, 2>> all;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
      UF_CURVE_line_t l;
      if (UF_CURVE_ask_line_data(o, &l) != 0) continue;
      all.push_back({P{l.start_point[0], l.start_point[1], l.start_point[2]},
                     P{l.end_point[0], l.end_point[1], l.end_point[2]}});
    }
    ASSERT_EQ(all.size(), 2u) << c.what;
    for (const auto &l : all) {
      const bool is_centre = std::fabs(l[0][1] - l[1][1]) < 0.05;
      const std::array<double, 4> &want = is_centre ? c.centre : c.cross;
      const double lo_x = std::fmin(l[0][0], l[1][0]), hi_x = std::fmax(l[0][0], l[1][0]);
      const double lo_y = std::fmin(l[0][1], l[1][1]), hi_y = std::fmax(l[0][1], l[1][1]);
      EXPECT_NEAR(lo_x, want[0], 0.03) << c.what << (is_centre ? " centre" : " cross");
      EXPECT_NEAR(lo_y, want[1], 0.03) << c.what << (is_centre ? " centre" : " cross");
      EXPECT_NEAR(hi_x, want[2], 0.03) << c.what << (is_centre ? " centre" : " cross");
      EXPECT_NEAR(hi_y, want[3], 0.03) << c.what << (is_centre ? " centre" : " cross");
    }
  }
}

TEST(GlyphMidcurves, TheTypicalWidthAndTheSegmentCrossing) {
  EXPECT_DOUBLE_EQ(typical_width({1, 2, 3, 4}), 2);
  EXPECT_DOUBLE_EQ(typical_width({3, 1, 2}), 1);
  EXPECT_DOUBLE_EQ(typical_width({0.8}), 0.8);
  EXPECT_DOUBLE_EQ(typical_width({}), 0);
  glyph_v3 x{};
  EXPECT_EQ(segment_cross_point({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, &x), 1);
  EXPECT_NEAR(x[0], 1, 1e-9);
  EXPECT_EQ(segment_cross_point({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, &x), 0) << "parallel";
  EXPECT_EQ(segment_cross_point({0, 0, 0}, {0.5, 0, 0}, {1, -1, 0}, {1, 1, 0}, &x), 0) << "short of it";
  EXPECT_EQ(segment_cross_point({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 2, 0}, &x), 0) << "behind the start";
  EXPECT_EQ(segment_cross_point({0, 0, 0}, {2, 0, 0}, {0, -1, 0}, {0, 1, 0}, &x), 0) << "at the start: not ahead";
}

// The judge's thinnest stroke on floors of closed-form walls: two blocks a
// unit wide joined by a bar 0.3 wide, whose middle a curve from one block
// to the other must pass (half-width 0.15), and the blocks' own width
// without the bar's narrowing (a slot 1 wide); and the grid the judge
// measures off the floor by blocks, against the room node by node.
TEST(GlyphMidcurves, TheJudgesThinnestStrokeIsTheNeckBetweenTwoWideStrokes) {
  auto floor_of = [](const std::vector<Q> &corners) {
    Floor f;
    for (size_t i = 0; i < corners.size(); ++i) f.outline.push_back({corners[i], corners[(i + 1) % corners.size()]});
    f.box[0] = f.box[1] = 1e9, f.box[3] = f.box[4] = -1e9, f.box[2] = f.box[5] = 0;
    for (const Q &c : corners)
      f.box[0] = std::fmin(f.box[0], c[0]), f.box[1] = std::fmin(f.box[1], c[1]),
      f.box[3] = std::fmax(f.box[3], c[0]), f.box[4] = std::fmax(f.box[4], c[1]);
    return f;
  };
  const Floor dumbbell = floor_of({{0, 0}, {1, 0}, {1, 0.35}, {1.5, 0.35}, {1.5, 0}, {2.5, 0}, {2.5, 1}, {1.5, 1},
                                   {1.5, 0.65}, {1, 0.65}, {1, 1}, {0, 1}});
  EXPECT_NEAR(floor_thinnest_half_width(dumbbell), 0.15, 0.015);
  // The grid measured off the floor by blocks holds the room measured node
  // by node: no block left out reaches onto the floor.
  const OutlineIndex ix = index_outline(dumbbell);
  const RoomGrid g = room_grid(dumbbell, ix, 0.02);
  int differing = 0;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i < g.nx; ++i) {
      const Q p = g.point(i, j);
      const double r = on_floor(ix, p) ? room(ix, p) : -1;
      differing += std::fabs(g.at(i, j) - r) > 1e-12;
    }
  EXPECT_EQ(differing, 0);
  const Floor slot = floor_of({{0, 0}, {2.5, 0}, {2.5, 1}, {0, 1}});
  EXPECT_NEAR(floor_thinnest_half_width(slot), 0.5, 0.02);
}

struct LetteringCase {
  const char *what;
  const char *text;   // sunk into the sample insert; null: the electrode E1's name engraved on its top
  int font;           // the lettering's font entry: 0 the sans-serif, 1 the serif
};

// Letters sunk 0.2 into the sample insert's top at height 5, or E1's name
// engraved on it, traced with the ends pulled back by half the stroke width
// (so a tool of that radius stops at the ends' walls instead of cutting
// into them), straight strokes and curved ones meeting at junctions.
TEST(GlyphMidcurves, CentreCurvesCoverEveryStrokeToItsEndsAndStayInsideIt) {
  const LetteringCase cases[] = {
      {"E1 engraved", nullptr, 0}, {"a one", "1", 0}, {"a seven", "7", 0}, {"an L", "L", 0},
      {"a T", "T", 0},             {"an E", "E", 0},  {"an H", "H", 0},
      // Curved junctions: the 8's waist, the B's and R's bowls at their
      // bars, the S's turns, the 3's notch, the 5's, 6's and 9's bowls
      // meeting their strokes; the A's pointed top and the Z's sharp
      // corners.
      {"an eight", "8", 0}, {"a B", "B", 0}, {"an R", "R", 0}, {"an S", "S", 0}, {"a three", "3", 0},
      {"a five", "5", 0},   {"a six", "6", 0}, {"a nine", "9", 0}, {"an A", "A", 0}, {"a Z", "Z", 0},
      // Slanted strokes beside an upright one (the K's arms are thinner
      // than its stem), a small letter's bowl on its stem and a tail
      // tapering to its end.
      {"a K", "K", 0}, {"a small k", "k", 0}, {"a small a", "a", 0}, {"a small g", "g", 0},
      // The serif letters: thin hairlines beside thick stems, serifs at
      // the strokes' ends.
      {"a serif K", "K", 1}, {"a serif a", "a", 1}, {"a serif g", "g", 1}, {"a serif B", "B", 1},
      // The rest of the digits: the 0's ring, the 2's curve into its foot,
      // the 4's crossing strokes.
      {"a nought", "0", 0}, {"a two", "2", 0}, {"a four", "4", 0},
      // A stem running on past the bowl that breaks its other wall, and a
      // dot hardly wider than the tool.
      {"a small d", "d", 0}, {"a small i", "i", 0},
      // Arches narrowing into their stems: the neck at the shoulder is
      // thinner than any stroke, and the lines pass its middle.
      {"a small n", "n", 0}, {"a small m", "m", 0}, {"a small u", "u", 0}, {"a small h", "h", 2},
      {"an eight of the third font", "8", 2}, {"a small q of the third font", "q", 2},
      // A stem merging into its bowl beside the neck, where the curves
      // branch towards the walls a tool as narrow as the neck reaches.
      {"a small b", "b", 0}, {"a small g of the third font", "g", 2},
  };
  for (const LetteringCase &c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::TempDir dir;
    const std::string part_in = c.text ? kxtest::source_dir() + "/samples/insert.prt"
                                       : kxtest::source_dir() + "/tests/data/export/electrodes.prt";
    kxtest::write_file(dir.file("letter.txt"),
                       c.text ? std::string("set RADIO_1 4\nset STR_0 ") + c.text +
                                    "\nset REAL_1 5\nset OPTION_13 " + std::to_string(c.font) +
                                    "\nhover face of=INSERT max=Z at 60 7.5 40\n"
                                    "pick face of=INSERT max=Z at 60 7.5 40\napply\ncancel\n"
                              : std::string("pick name=E1\nset TOGGLE_1 off\nset TOGGLE_2 off\nok\n"));
    auto letter = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", part_in, "--answers",
                                     dir.file("letter.txt"), "--save", dir.file("in.prt"),
                                     c.text ? "insert_lettering_body" : "sinker_crown_engrave"});
    ASSERT_EQ(letter.exit_code, 0) << letter.out << letter.err;
    // The workflow's touch lines of E1 have the curves' colour too: only
    // new ones count.
    const auto before = centre_curves(open_part(dir.file("in.prt")));
    tag_t part = traced_part(dir, dir.file("in.prt"),
                             std::string("set TOGGLE_4 on\nset REAL_0 ") + (c.text ? "0.25" : "0.15") +
                                 "\npress TOOL_4 0\npick type face\ncancel\n");
    tag_t body = NULL_TAG;
    UF_OBJ_cycle_by_name_and_type(part, c.text ? "INSERT" : "E1", UF_solid_type, FALSE, &body);
    ASSERT_NE(body, NULL_TAG);
    const auto floors = letter_floors(body, c.text ? 0.25 : 0.15);
    ASSERT_FALSE(floors.empty()) << "the letters' floors";
    std::vector<std::vector<P>> curves;
    for (const auto &curve : centre_curves(part))
      if (std::find(before.begin(), before.end(), curve) == before.end()) curves.push_back(curve);
    for (const Floor &f : floors) {
      StrokeFindings found = judge_strokes(f, curves);
      std::string where;
      for (size_t i = 0; i < found.unreached.size() && i < 8; ++i)
        where += " (" + std::to_string(found.unreached[i][0]) + ", " + std::to_string(found.unreached[i][1]) + ")";
      EXPECT_TRUE(found.unreached.empty()) << found.unreached.size() << " samples out of the tool's reach (R "
                                           << found.half_width << "):" << where;
      where.clear();
      for (size_t i = 0; i < found.off_centre.size() && i < 8; ++i)
        where += " (" + std::to_string(found.off_centre[i][0]) + ", " + std::to_string(found.off_centre[i][1]) + ")";
      EXPECT_TRUE(found.off_centre.empty()) << found.off_centre.size() << " curve points too near a wall (nearest "
                                            << found.nearest_wall << ", R " << found.half_width << "):" << where;
      where.clear();
      for (size_t i = 0; i < found.small_loops.size() && i < 8; ++i)
        where += " (" + std::to_string(found.small_loops[i][0]) + ", " + std::to_string(found.small_loops[i][1]) + ")";
      EXPECT_TRUE(found.small_loops.empty()) << found.small_loops.size() << " rings of curves a tool of radius "
                                             << found.half_width << " sweeps whole, at:" << where;
    }
  }
}


}  // namespace
