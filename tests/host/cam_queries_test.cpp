// The generators' point queries: a drop-cutter asked only whether the tool
// stands above a height, and whether points lie in a region of many loops;
// and the path builder's motions the same whatever blocks it holds them in.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax1.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "cam/generate/generate.hpp"
#include "geom/geom.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_modl.h"

namespace gen = kx::cam::gen;

namespace {

// A block with a ball hollow and a round boss: walls, a freeform floor and
// edges in every direction under the tool.
tag_t hollowed_block() {
  tag_t body = kxfix::block(0, 0, 0, 40, 30, 20);
  tag_t ball = NULL_TAG, feature = NULL_TAG;
  double centre[3] = {14, 15, 24};
  char diameter[] = "24";
  EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &ball), 0);
  EXPECT_EQ(UF_MODL_subtract_bodies(body, ball), 0);
  tag_t boss = kxfix::cylinder(31, 15, 20, 8, 6);
  EXPECT_EQ(UF_MODL_unite_bodies(body, boss), 0);
  return body;
}

struct NamedCutter {
  const char* name;
  gen::Cutter cutter;
};

const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// A drop with a stop answers only whether the tool stands above it. That
// answer must be the full drop's, whichever triangle the drops before it
// lifted on: probes a hair apart as a contour point is settled, jumps
// across the part, and two meshes asked in turn.
TEST(DropCutterStop, AnsweringAgainstAStopAgreesWithTheFullDrop) {
  kxtest::fresh_session();
  tag_t body = hollowed_block();
  tag_t other = kxfix::block(60, 0, 0, 10, 10, 15);
  auto part = gen::mesh_of({kx::geom::shape_of(body)}, 0.002);
  auto beside = gen::mesh_of({kx::geom::shape_of(other)}, 0.002);
  ASSERT_GT(gen::triangle_count(*part), gen::triangle_count(*beside));
  const NamedCutter cutters[] = {
      {"flat 6", {3, 0}}, {"ball 6", {3, 3}}, {"bull-nose 10 R1", {5, 1}}, {"tapered", {1.5, 0.5, 0.1, 20}}};
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> x(-8, 48), y(-8, 38), z(-2, 27), step(-0.02, 0.02), jump(0, 1);
  for (const NamedCutter& c : cutters) {
    int above = 0, below = 0;
    double px = 14, py = 15;
    for (int i = 0; i < 4000; ++i) {
      // Mostly small steps, as a settling search makes; now and then a jump.
      if (jump(rng) < 0.1) {
        px = x(rng);
        py = y(rng);
      } else {
        px += step(rng);
        py += step(rng);
      }
      const gen::Mesh& mesh = i % 7 == 3 ? *beside : *part;
      const double floor = -50;
      double full = gen::drop_cutter(mesh, c.cutter, px, py, floor, nullptr, kInf);
      // Stops on either side of the height, near it and far from it.
      for (double stop : {full - 1e-6, full + 1e-6, z(rng)}) {
        if (stop <= floor) continue;
        bool high = gen::drop_cutter(mesh, c.cutter, px, py, floor, nullptr, stop) > stop;
        EXPECT_EQ(high, full > stop) << c.name << " at (" << px << ", " << py << "), full " << full << ", stop "
                                     << stop;
        (high ? above : below) += 1;
      }
    }
    // Both answers were asked often: the check is not one-sided.
    EXPECT_GT(above, 1000) << c.name;
    EXPECT_GT(below, 1000) << c.name;
  }
}

// A clear circle answers the drops inside it without the triangles: each
// must stand where the full drop does, to the last bit. Lines probed as a
// z-level settles a contour point (halving towards the point from either
// side, then stepping out from it), at cut heights through the pocket,
// the ball's hollow and the boss, each line with one circle.
TEST(DropCutterStop, AClearCircleAnswersAsTheFullDrop) {
  kxtest::fresh_session();
  tag_t body = hollowed_block();
  auto part = gen::mesh_of({kx::geom::shape_of(body)}, 0.002);
  const NamedCutter cutters[] = {
      {"flat 6", {3, 0}}, {"ball 6", {3, 3}}, {"bull-nose 10 R1", {5, 1}}, {"tapered", {1.5, 0.5, 0.1, 20}}};
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> x(-8, 48), y(-8, 38), turn(0, 2 * M_PI);
  for (const NamedCutter& c : cutters) {
    int circles = 0;
    for (double level : {0.5, 4.0, 9.5, 15.0, 21.0, 24.5}) {
      for (int line = 0; line < 60; ++line) {
        const double px = x(rng), py = y(rng), a = turn(rng), reach = 6;
        std::vector<double> ts;
        for (double t = reach; t > 5e-4; t /= 2) ts.insert(ts.end(), {t, -t});
        for (double t = 0.01; t < reach; t *= 1.5) ts.push_back(t);
        gen::ClearCircle clear;
        for (double stop : {level + 1e-7, kInf})
          for (double t : ts) {
            const double qx = px + std::cos(a) * t, qy = py + std::sin(a) * t;
            const double full = gen::drop_cutter(*part, c.cutter, qx, qy, level, nullptr, stop);
            const double answered = gen::drop_cutter(*part, c.cutter, qx, qy, level, nullptr, stop, &clear);
            EXPECT_EQ(answered > stop, full > stop) << c.name << " at (" << qx << ", " << qy << ") level " << level;
            if (full <= stop) EXPECT_EQ(answered, full) << c.name << " at (" << qx << ", " << qy << ") level " << level;
          }
        circles += clear.radius > 0;
      }
    }
    // The circles were made (and so answered drops) on every cutter's lines.
    EXPECT_GT(circles, 20) << c.name;
  }
}

// A region of an outer loop with a hole, an island in the hole, a separate
// L-shaped loop (whose box holds points it does not) and two loops over one
// another: each point's answer is known from the drawing.
TEST(RegionTest, PointsAreInsideAsTheLoopsWindRoundThem) {
  auto loop = [](std::vector<gen::Pt2> corners, bool clockwise) {
    gen::Path2 p;
    for (const gen::Pt2& c : corners) p.push_back(gen::to_int(c.x, c.y));
    if (clockwise) std::reverse(p.begin(), p.end());
    return p;
  };
  gen::Paths2 region = {
      loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false),                     // outer
      loop({{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true),                          // its hole
      loop({{4, 4}, {6, 4}, {6, 6}, {4, 6}}, false),                         // an island in the hole
      loop({{20, 0}, {30, 0}, {30, 4}, {24, 4}, {24, 10}, {20, 10}}, false), // an L
      loop({{40, 0}, {44, 0}, {44, 4}, {40, 4}}, false),                     // two squares over one
      loop({{42, 2}, {46, 2}, {46, 6}, {42, 6}}, false),                     // another
  };
  struct Case {
    gen::Pt2 p;
    bool inside;
    const char* what;
  };
  const Case cases[] = {
      {{1, 1}, true, "in the outer loop"},
      {{5, 3.5}, false, "in the hole"},
      {{5, 5}, true, "on the island in the hole"},
      {{3, 5}, true, "on the hole's edge"},
      {{10, 5}, true, "on the outer edge"},
      {{0, 0}, true, "at the outer corner"},
      {{-0.001, 5}, false, "just outside the outer edge"},
      {{15, 5}, false, "between the loops"},
      {{22, 8}, true, "in the L's upright"},
      {{28, 2}, true, "in the L's foot"},
      {{28, 8}, false, "in the L's box, outside it"},
      {{24, 6}, true, "on the L's inner edge"},
      {{43, 3}, true, "where the two squares overlap"},
      {{45, 5}, true, "in the second square alone"},
      {{41, 5}, false, "in neither square"},
      {{100, 100}, false, "far away"},
  };
  gen::RegionTest test(region);
  for (const Case& c : cases) EXPECT_EQ(test.inside(c.p), c.inside) << c.what;
  EXPECT_FALSE(gen::RegionTest(gen::Paths2{}).inside({0, 0})) << "an empty region";
  // A hole alone still winds round its points.
  EXPECT_TRUE(gen::RegionTest(gen::Paths2{region[1]}).inside({5, 5})) << "a lone clockwise loop";
}

// Segments against a comb of a hundred teeth (one loop of 400 points, as a
// ring round many electrodes' islands is) with a hole in its back, the loop
// started at several of its points so that its long stretches break in
// different places: each segment's answer is known from the drawing. A
// segment in one tooth or one gap sees the rest of the comb far off on
// every side; one along the back sees all of it.
TEST(RegionTest, SegmentsStayInsideALongLoopAsItsDrawingSays) {
  gen::Path2 comb;
  for (int k = 0; k < 100; ++k)
    for (auto [x, y] : {std::pair{2.0 * k, 10.0}, {2.0 * k, 20.0}, {2.0 * k + 1, 20.0}, {2.0 * k + 1, 10.0}})
      comb.push_back(gen::to_int(x, y));
  comb.push_back(gen::to_int(199, 0));
  comb.push_back(gen::to_int(0, 0));
  std::reverse(comb.begin(), comb.end());   // counter-clockwise
  const gen::Path2 hole{gen::to_int(50, 3), gen::to_int(50, 7), gen::to_int(60, 7), gen::to_int(60, 3)};
  struct Case {
    gen::Pt2 a, b;
    bool inside;
    const char* what;
  };
  const Case cases[] = {
      {{100.5, 11}, {100.5, 19}, true, "up a tooth in the middle"},
      {{198.5, 19.5}, {198.2, 10.5}, true, "down the last tooth"},
      {{0.5, 1}, {40, 9}, true, "across the back before the hole"},
      {{61, 5}, {198, 5}, true, "along the back after the hole"},
      {{100.5, 2}, {100.5, 19.9}, true, "from the back up a tooth"},
      {{0, 0}, {199, 0}, true, "along the back's edge"},
      {{101, 10}, {101, 20}, true, "along a tooth's side"},
      {{101.5, 12}, {101.5, 18}, false, "down a gap"},
      {{100.5, 15}, {102.5, 15}, false, "from a tooth over a gap to the next"},
      {{40, 5}, {70, 5}, false, "along the back over the hole"},
      {{55, 4}, {55, 6}, false, "in the hole"},
      {{0.5, 1}, {150.5, 19}, false, "from the back's corner to a tooth far off"},
      {{180.5, 15}, {180.5, 20.01}, false, "a tooth and a hundredth past its tip"},
  };
  for (size_t start : {size_t{0}, size_t{1}, size_t{17}, size_t{201}, comb.size() - 1}) {
    gen::Path2 loop(comb.begin() + static_cast<std::ptrdiff_t>(start), comb.end());
    loop.insert(loop.end(), comb.begin(), comb.begin() + static_cast<std::ptrdiff_t>(start));
    const gen::Paths2 region{loop, hole};
    const gen::RegionTest test(region);
    for (const Case& c : cases)
      EXPECT_EQ(test.holds_segment(c.a, c.b), c.inside) << c.what << ", the loop started at its point " << start;
  }
}

// Whether anything is left of a region shrunk by 0.5: a rectangle is left
// exactly when its narrower side passes 1, a ring when its wall does. The
// regions mix pieces that go with pieces that stay, in either order, and
// rings whose hole is what makes them go, so that shrinking a loop without
// its hole, or judging by one piece alone, gives the wrong answer.
TEST(RegionTest, ARegionShrinksAwayWhenEveryPieceIsNarrowerThanTwiceTheAmount) {
  auto rect = [](double x0, double y0, double x1, double y1) {
    return gen::Path2{gen::to_int(x0, y0), gen::to_int(x1, y0), gen::to_int(x1, y1), gen::to_int(x0, y1)};
  };
  auto hole = [&](double x0, double y0, double x1, double y1) {
    gen::Path2 p = rect(x0, y0, x1, y1);
    std::reverse(p.begin(), p.end());
    return p;
  };
  // A 10 by 10 ring whose wall is 0.8.
  const gen::Paths2 ring = {rect(0, 0, 10, 10), hole(0.8, 0.8, 9.2, 9.2)};
  auto with = [](gen::Paths2 r, const gen::Paths2& more) {
    r.insert(r.end(), more.begin(), more.end());
    return r;
  };
  gen::Paths2 strips, strips_then_square;
  for (int k = 0; k < 100; ++k) strips.push_back(rect(20 + 2 * k, 0, 20.8 + 2 * k, 30));
  strips_then_square = with(strips, {rect(300, 0, 303, 3)});
  struct Case {
    gen::Paths2 region;
    bool empty;
    const char* what;
  };
  const Case cases[] = {
      {{}, true, "no loops"},
      {{rect(0, 0, 0.8, 30)}, true, "a strip 0.8 wide"},
      {{rect(0, 0, 1.2, 30)}, false, "a strip 1.2 wide"},
      {strips, true, "a hundred strips 0.8 wide"},
      {strips_then_square, false, "a hundred strips, then a 3 by 3 square"},
      {with({rect(300, 0, 303, 3)}, strips), false, "a square, then a hundred strips"},
      {ring, true, "a ring whose wall is 0.8"},
      {with(ring, {rect(3, 3, 7, 7)}), false, "that ring with a 4 by 4 island in its hole"},
      {with(ring, {rect(3, 3, 3.8, 7)}), true, "that ring with an island 0.8 wide in its hole"},
      {{rect(0, 0, 10, 10), hole(1.5, 1.5, 8.5, 8.5)}, false, "a ring whose wall is 1.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(gen::empty_when_shrunk(c.region, 0.5), c.empty) << c.what;
}

namespace {

// The loops' points in mm.
using MmLoops = std::vector<std::vector<std::pair<double, double>>>;
MmLoops in_mm(const gen::Paths2& loops) {
  MmLoops out;
  for (const gen::Path2& p : loops) {
    out.emplace_back();
    for (const ClipperLib::IntPoint& v : p) out.back().push_back({gen::to_mm(v.X), gen::to_mm(v.Y)});
  }
  return out;
}

// The test's own winding number of the loops round (x, y).
int winding(const MmLoops& loops, double x, double y) {
  int w = 0;
  for (const auto& p : loops)
    for (size_t i = 0; i < p.size(); ++i) {
      const auto [ax, ay] = p[i];
      const auto [bx, by] = p[(i + 1) % p.size()];
      const double side = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
      if (ay <= y && by > y && side > 0) ++w;
      if (ay > y && by <= y && side < 0) --w;
    }
  return w;
}

// The distance from (x, y) to the region the loops bound (0 inside).
double distance_to(const MmLoops& loops, double x, double y) {
  if (winding(loops, x, y) != 0) return 0;
  double best = 1e300;
  for (const auto& p : loops)
    for (size_t i = 0; i < p.size(); ++i) {
      const auto [ax, ay] = p[i];
      const double dx = p[(i + 1) % p.size()].first - ax, dy = p[(i + 1) % p.size()].second - ay;
      const double len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
      const double ex = x - ax - t * dx, ey = y - ay - t * dy;
      best = std::min(best, ex * ex + ey * ey);
    }
  return std::sqrt(best);
}

// A loop of n points at radius r(a) round (cx, cy), turning either way.
gen::Path2 polar_loop(double cx, double cy, int n, double (*r)(double), bool reversed) {
  gen::Path2 p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * (reversed ? n - i : i) / n;
    p.push_back(gen::to_int(cx + r(a) * std::cos(a), cy + r(a) * std::sin(a)));
  }
  return p;
}

}  // namespace

// A region grown only to say where to look may come out a little larger
// than its growth, never smaller, and not by more than its slack: judged by
// the test's own distances to the outlines, at points on both sides of
// the grown outline, on the outlines a freeform section gives (steps of
// micrometres on a wavy wall), a sliver thinner than the slack and a
// wavy hole.
TEST(RegionTest, AGrowthForWhereToLookHoldsTheWholeGrowthAndNoMoreThanItsSlack) {
  auto wavy = [](double a) { return 6 + 0.8 * std::sin(5 * a) + 0.003 * std::sin(900 * a); };
  auto hole = [](double a) { return 3 + 0.4 * std::sin(7 * a) + 0.002 * std::sin(700 * a); };
  auto arc = [](double) { return 8.004; };
  gen::Path2 sliver;  // half a ring 0.004 wide, 8 mm round (30, 0)
  for (int i = 0; i <= 600; ++i) sliver.push_back(gen::to_int(30 + 8 * std::cos(M_PI * i / 600), 8 * std::sin(M_PI * i / 600)));
  for (int i = 600; i >= 0; --i)
    sliver.push_back(gen::to_int(30 + 8.004 * std::cos(M_PI * i / 600), 8.004 * std::sin(M_PI * i / 600)));
  // Each region and where its points are asked: beyond its outline r(a)
  // round (cx, cy) at angles from a0 to a1, about the growth away.
  struct Case {
    const char* what;
    gen::Paths2 region;
    double cx, a0, a1;
    double (*r)(double);
  };
  const Case cases[] = {
      {"a wavy outline of 2,500 points", {polar_loop(0, 0, 2500, wavy, false)}, 0, 0, 2 * M_PI, wavy},
      {"a sliver 0.004 wide", {sliver}, 30, 0.3, M_PI - 0.3, arc},
      {"a wavy outline round a wavy hole",
       {polar_loop(0, 0, 2500, wavy, false), polar_loop(0, 0, 1200, hole, true)}, 0, 0, 2 * M_PI, wavy},
  };
  const double by = 10.6, slack = 0.025;
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    const MmLoops grown = in_mm(gen::grown_within(c.region, by, slack)), region = in_mm(c.region);
    std::uniform_real_distribution<double> turn(c.a0, c.a1), off(-0.02, 0.045);
    int inside = 0, outside = 0;
    for (int k = 0; k < 200; ++k) {
      // Out along the ray at angle a to where the region is about the
      // growth and a little more or less away.
      const double a = turn(rng), want = by + off(rng);
      double d = c.r(a) + want, x = 0, y = 0, dist = 0;
      for (int step = 0; step < 3; ++step, d += want - dist) {
        x = c.cx + d * std::cos(a), y = d * std::sin(a);
        dist = distance_to(region, x, y);
      }
      const bool in = winding(grown, x, y) != 0;
      if (dist < by - 1e-4) {
        ++inside;
        EXPECT_TRUE(in) << c.what << ": (" << x << ", " << y << ") " << dist << " from the region left out";
      } else if (dist > by + slack + 1e-4) {
        ++outside;
        EXPECT_FALSE(in) << c.what << ": (" << x << ", " << y << ") " << dist << " from the region taken in";
      }
    }
    // Both sides were asked.
    EXPECT_GT(inside, 40) << c.what;
    EXPECT_GT(outside, 40) << c.what;
  }
}

namespace {

// Every cut and move a roughing path of `passes` passes makes, into `b`:
// straight runs of many points on one line (thinned to their ends), arcs
// given as their chords (fitted to arcs), wavy runs, stepovers and retracts
// between.
void rough_passes(gen::Builder& b, int passes) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> jitter(-0.0005, 0.0005);
  for (int k = 0; k < passes; ++k) {
    const double z = -0.5 * (k % 9), y0 = 3.0 * k;
    b.enter(0, y0, z + 1, z);
    for (int i = 1; i <= 240; ++i) b.cut(0.25 * i, y0 + jitter(rng), z);
    for (int i = 1; i <= 90; ++i) {
      const double a = M_PI * i / 90;
      b.cut(60 + 1.5 * std::sin(a), y0 + 1.5 - 1.5 * std::cos(a), z);
    }
    // Back along a wavy line: most of its points are kept.
    for (int i = 1; i <= 240; ++i) b.cut(60 - 0.25 * i, y0 + 3 + (i % 3 == 0 ? 0.05 : 0), z);
    if (k % 4 == 3)
      b.leave(1);
    else
      b.stepover(0, y0 + 3.5, z);
  }
}

}  // namespace

TEST(GenerateBuilder, MotionsMovedOutInBlocksAreThoseOfAPathHeldWhole) {
  gen::Setting s;
  s.clearance = 40;
  const int passes = 60;   // some 34,000 moves: the builder thins and seals many times
  gen::Builder whole(s, static_cast<size_t>(-1));
  rough_passes(whole, passes);
  const std::shared_ptr<kx::cam::ToolPath> reference = whole.finish();
  const std::vector<kx::cam::Motion>& want = reference->motions;
  size_t arcs = 0;
  for (const kx::cam::Motion& m : want) arcs += m.arc ? 1 : 0;
  // The straight runs were thinned, the wavy ones mostly kept and the half
  // circles fitted: the blocks' seams fall among all three, and the path
  // is longer than one block of the builder's own size.
  ASSERT_GT(arcs, static_cast<size_t>(passes));
  ASSERT_LT(want.size(), static_cast<size_t>(passes) * 400);
  ASSERT_GT(want.size(), gen::Builder::kSealBatch);
  for (size_t batch : {size_t{1}, size_t{7}, size_t{250}, gen::Builder::kSealBatch}) {
    gen::Builder b(s, batch);
    rough_passes(b, passes);
    const std::shared_ptr<kx::cam::ToolPath> path = b.finish();
    const std::vector<kx::cam::Motion>& got = path->motions;
    ASSERT_EQ(got.size(), want.size()) << "blocks of " << batch;
    EXPECT_EQ(got.capacity(), got.size()) << "blocks of " << batch << ": the path is held at its size";
    for (size_t i = 0; i < got.size(); ++i) {
      const kx::cam::Motion &g = got[i], &w = want[i];
      const bool same = g.kind == w.kind && g.feed == w.feed && g.arc == w.arc && g.radius == w.radius &&
                        std::equal(g.end, g.end + 3, w.end) && std::equal(g.centre, g.centre + 3, w.centre) &&
                        std::equal(g.axis, g.axis + 3, w.axis) && std::equal(g.arc_axis, g.arc_axis + 3, w.arc_axis);
      ASSERT_TRUE(same) << "blocks of " << batch << ": motion " << i << " of " << got.size();
    }
  }
}

namespace {

// A narrow deep bowl's profile (6.5 wide, 18.5 deep, as scene_build draws
// one): from its rim (radius 3.25 at z 0) a cubic B-spline through poles at
// 0.8 of the rim's radius a third and two thirds down, flat to the axis at
// z -18.5 (in the XZ plane).
Handle(Geom_BSplineCurve) narrow_bowl_profile() {
  TColgp_Array1OfPnt poles(1, 5);
  poles(1) = gp_Pnt(3.25, 0, 0);
  poles(2) = gp_Pnt(2.6, 0, -18.5 / 3);
  poles(3) = gp_Pnt(2.6, 0, -18.5 * 2 / 3);
  poles(4) = gp_Pnt(1.3, 0, -18.5);
  poles(5) = gp_Pnt(0, 0, -18.5);
  TColStd_Array1OfReal knots(1, 3);
  TColStd_Array1OfInteger mults(1, 3);
  knots(1) = 0, knots(2) = 1, knots(3) = 2;
  mults(1) = 4, mults(2) = 1, mults(3) = 4;
  return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// The bowl's tool: the profile turned about Z, closed by the rim's
// cylinder up to z 2 and the top.
TopoDS_Shape narrow_bowl(const Handle(Geom_BSplineCurve)& profile) {
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 2), gp_Pnt(3.25, 0, 2)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(3.25, 0, 2), gp_Pnt(3.25, 0, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(profile).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, -18.5), gp_Pnt(0, 0, 2)).Edge());
  TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();
}

}  // namespace

// The triangles the drop-cutter and the sections are made of stand within
// their deflection of a freeform surface between their nodes: a narrow
// bowl's revolved spline, meshed at 0.002, had triangles 0.046 inside it
// (the mesher's own check of the surface let them by), and a z-level
// contour settled on them cut that far into the electrode (0.011 at 0.0005,
// the sections' deflection). Each triangle's
// centre and edges' middles on the bowl's face are measured against the
// profile itself: a point's distance from a surface turned about Z is its
// distance, in its own half-plane, from the profile.
TEST(Triangles, AFreeformSurfacesTrianglesStandWithinTheirDeflectionOfIt) {
  Handle(Geom_BSplineCurve) profile = narrow_bowl_profile();
  TopoDS_Shape bowl = narrow_bowl(profile);
  for (double deflection : {0.002, 0.0005}) {
    SCOPED_TRACE(deflection);
    gen::Triangles t = gen::triangles_of(bowl, deflection, true);
    ASSERT_TRUE(t.whole);
    double worst = 0;
    gp_Pnt where;
    size_t judged = 0;
    for (const auto& c : t.corners) {
      const auto &a = t.nodes[c[0]], &b = t.nodes[c[1]], &d = t.nodes[c[2]];
      // The bowl's own face: below the rim, off the axis.
      // The finer mesh of the sections only about the depth its fault stood at.
      const double top = deflection < 0.001 ? -6.5 : -1e-6, bottom = deflection < 0.001 ? -9.5 : -18.5;
      bool on_bowl = true;
      for (const auto* n : {&a, &b, &d})
        on_bowl = on_bowl && (*n)[2] < top && (*n)[2] > bottom && std::hypot((*n)[0], (*n)[1]) > 1e-6;
      if (!on_bowl) continue;
      const double w[4][3] = {{1 / 3.0, 1 / 3.0, 1 / 3.0}, {0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}};
      for (const auto& k : w) {
        gp_Pnt p(k[0] * a[0] + k[1] * b[0] + k[2] * d[0], k[0] * a[1] + k[1] * b[1] + k[2] * d[1],
                 k[0] * a[2] + k[1] * b[2] + k[2] * d[2]);
        GeomAPI_ProjectPointOnCurve onto(gp_Pnt(std::hypot(p.X(), p.Y()), 0, p.Z()), profile);
        if (onto.NbPoints() == 0) continue;
        ++judged;
        if (onto.LowerDistance() > worst) worst = onto.LowerDistance(), where = p;
      }
    }
    EXPECT_GT(judged, 1000u);
    EXPECT_LE(worst, deflection + 1e-4) << "at " << where.X() << " " << where.Y() << " " << where.Z();
  }
}

