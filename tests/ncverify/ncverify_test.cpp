// The path check on fixtures of its own: a box, hand-written NC files whose
// faults are known in closed form, and tools touching planes at distances
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "verify.hpp"

namespace {

using ncv::Finding;
using ncv::Vec;

// Two boxes as the part, each from its lower corner to its upper: a head or
// a step on a base.
ncv::Scene two_box_scene(Vec base_lo, Vec base_hi, Vec top_lo, Vec top_hi) {
  ncv::Scene s;
  ncv::Box base, top;
  base.add(base_lo);
  base.add(base_hi);
  top.add(top_lo);
  top.add(top_hi);
  ncv::add_box(s.mesh, base, "part");
  ncv::add_box(s.mesh, top, "part");
  s.mesh.index();
  return s;
}

// The box x 0..20, y 0..20, z -10..0 as the part, with a blank 1 larger
// across and 0.5 above when asked for.
ncv::Scene box_scene(bool blank = false) {
  ncv::Scene s;
  ncv::Box b;
  b.add({0, 0, -10});
  b.add({20, 20, 0});
  ncv::add_box(s.mesh, b, "part");
  s.mesh.faces[0].planar_floor = false;
  if (blank) {
    s.has_blank = true;
    s.blank = b;
    s.blank.lo = s.blank.lo - Vec{1, 1, 0};
    s.blank.hi = s.blank.hi + Vec{1, 1, 0.5};
  }
  s.mesh.index();
  return s;
}

// Reads the NC text and checks it against the scene, one intent for every
// operation.
std::vector<Finding> run(const std::string& nc, const ncv::Scene& scene, ncv::OperationIntent intent = {}) {
  ncv::NcProgram prog;
  std::string error;
  EXPECT_TRUE(ncv::read_nc(nc, prog, error)) << error;
  std::vector<ncv::Tool> tools;
  EXPECT_TRUE(ncv::tools_of(prog, tools, error)) << error;
  if (tools.size() != prog.operations.size()) return {};
  std::vector<ncv::OperationIntent> intents(prog.operations.size(), intent);
  return ncv::verify_program(prog, tools, scene, intents);
}

const Finding* find(const std::vector<Finding>& f, const std::string& kind, const std::string& body = "") {
  for (const Finding& x : f)
    if (x.kind == kind && (body.empty() || x.body == body)) return &x;
  return nullptr;
}
// The finding points into the list: a list about to go is no place for it
// (whether a kind is found at all is asked by `none_of`).
const Finding* find(std::vector<Finding>&&, const std::string&, const std::string& = "") = delete;
bool none_of(const std::vector<Finding>& f, const std::string& kind, const std::string& body = "") {
  return find(f, kind, body) == nullptr;
}

std::string program(const std::string& tool, const std::string& body) {
  return "%\nO0001 (TEST)\nN10 G17 G40 G49 G80 G90 G21\n(OP1)\nG91 G28 Z0\nT1 M06 (" + tool +
         ")\nS8000 M03\n" + body + "G91 G28 Z0\nM30\n%\n";
}

struct GougeCase {
  const char* what;
  const char* tool;
  const char* moves;
  double stock;
  double depth;  // expected gouge beyond the stock, 0 for none
};

// A cut across the top, or along a side, with the depth known: the report
// must give it within 0.005 and call a pass 0.1 clear clean.
TEST(NcVerify, GougesAreMeasuredByTheirDepth) {
  const GougeCase cases[] = {
      {"flat tip 0.3 below the top", "D10", "G00 G90 X-8. Y10.\nG43 Z5. H1\nG01 Z-0.3 F500\nX28.\nZ5.\n", 0, 0.3},
      {"ball tip 0.15 below the top", "B6", "G00 G90 X-8. Y10.\nG43 Z5. H1\nG01 Z-0.15 F500\nX28.\nZ5.\n", 0, 0.15},
      {"bull nose 0.1 above the top: clear", "D10R1", "G00 G90 X-8. Y10.\nG43 Z5. H1\nG01 Z0.1 F500\nX28.\nZ5.\n", 0, 0},
      {"flat along a side 0.2 into it", "D6", "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX-2.8\nY28.\nZ5.\n", 0, 0.2},
      {"side 0.1 off with stock 0.3: 0.2 too near", "D6", "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX-3.1\nY28.\nZ5.\n",
       0.3, 0.2},
      {"side 0.1 off with no stock: clear", "D6", "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX-3.1\nY28.\nZ5.\n", 0, 0},
      {"incremental moves, 0.25 into the top", "D4",
       "G00 G90 X-5. Y5.\nG43 Z5. H1\nG91 G01 Z-5.25 F500\nX30.\nG90 Z5.\n", 0, 0.25},
      {"a drilling cycle 1 deep", "D6", "G00 G90 X10. Y10.\nG43 Z5. H1\nG98 G81 X10. Y10. Z-1. R2. F100\nG80\n", 0, 1.0},
      // An electrode cut 0.2 under its model: programmed for a D5.6 with
      // stock 0.25, the D6 on the spindle leaves 0.05, as its name says.
      {"D6-0.2 leaving 0.05 of stock 0.25: as meant", "D6-0.2",
       "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX-3.05\nY28.\nZ5.\n", 0.25, 0},
      {"the same pass named D6: 0.2 too near", "D6", "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX-3.05\nY28.\nZ5.\n",
       0.25, 0.2},
      {"D6-0.2 0.1 nearer than its gap", "D6-0.2", "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX-2.95\nY28.\nZ5.\n",
       0.25, 0.1},
  };
  ncv::Scene scene = box_scene();
  for (const GougeCase& c : cases) {
    ncv::OperationIntent intent;
    intent.part_stock = intent.floor_stock = c.stock;
    std::vector<Finding> f = run(program(c.tool, c.moves), scene, intent);
    const Finding* g = find(f, "gouge");
    if (c.depth == 0) {
      EXPECT_EQ(g, nullptr) << c.what << ": reported " << (g ? g->value : 0);
    } else {
      ASSERT_NE(g, nullptr) << c.what;
      EXPECT_NEAR(g->value, c.depth, 0.005) << c.what;
    }
  }
}

// Rapids: one dropping through the blank's top onto the part, one crossing
// the blank beside the part; a rapid above both is no finding.
TEST(NcVerify, RapidsIntoPartOrBlankAreReported) {
  ncv::Scene scene = box_scene(true);
  std::vector<Finding> through = run(program("D6", "G00 G90 X10. Y10.\nG43 Z5. H1\nZ-2.\nG01 Z5. F500\n"), scene);
  const Finding* part = find(through, "rapid", "part");
  ASSERT_NE(part, nullptr);
  EXPECT_NEAR(part->value, 2.0, 0.005);  // the flat D6's end 2 below the top
  ASSERT_NE(find(through, "rapid", "blank"), nullptr);

  std::vector<Finding> beside = run(program("D2", "G00 G90 X-5. Y-1.05\nG43 Z5. H1\nG01 Z-3. F500\nG00 X25.\nG01 Z5.\n"), scene);
  EXPECT_EQ(find(beside, "rapid", "part"), nullptr);
  const Finding* blank = find(beside, "rapid", "blank");
  ASSERT_NE(blank, nullptr);
  // The D2's side 0.95 into the blank's 1 mm margin, 0.05 off the part.
  EXPECT_NEAR(blank->value, 0.95, 0.005);

  EXPECT_TRUE(run(program("D6", "G00 G90 X-10. Y10.\nG43 Z5. H1\nX30. Y30.\n"), scene).empty());
}

// Arcs: in G17 an arc whose chord is clear bulges 0.3 into the side x = 0;
// the same ends the other way round (G02) stay clear. In G18 an arc dips
// 0.3 below the top between two clear ends.
TEST(NcVerify, ArcsCutAlongTheArcNotTheChord) {
  ncv::Scene scene = box_scene();
  // Centre 20 left of the ends, radius hypot(20, 10): the apex 0.3 into the side with the D4's radius.
  double r = std::hypot(20.0, 10.0), x0 = 0.3 - 2 + 20 - r;
  char start[96];
  std::snprintf(start, sizeof start, "G00 G90 X%.6f Y0.\nG43 Z5. H1\nG01 Z-5. F500\n", x0);
  std::string ccw = std::string(start) + "G17 G03 X" + std::to_string(x0) + " Y20. I-20. J10.\nG01 Z5.\n";
  std::string cw = std::string(start) + "G17 G02 X" + std::to_string(x0) + " Y20. I-20. J10.\nG01 Z5.\n";
  std::vector<Finding> round = run(program("D4", ccw), scene);  // kept: the finding points into it
  const Finding* g = find(round, "gouge");
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->value, 0.3, 0.005);
  EXPECT_TRUE(none_of(run(program("D4", cw), scene), "gouge"));

  // ZX plane: ends at tip z 0.5, x 2 and 18; centre at z 40.1 gives the bottom at -0.3.
  std::string zx = "G00 G90 X2. Y10.\nG43 Z5. H1\nG01 Z0.5 F500\nG18 G02 X18. Z0.5 I8. K39.6\nG01 Z5.\n";
  std::vector<Finding> f = run(program("B4", zx), scene);
  g = find(f, "gouge");
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->value, 0.3, 0.005);
  std::string zx_up = "G00 G90 X2. Y10.\nG43 Z5. H1\nG01 Z0.5 F500\nG18 G03 X18. Z0.5 I8. K39.6\nG01 Z5.\n";
  EXPECT_TRUE(none_of(run(program("B4", zx_up), scene), "gouge"));
}

struct ShapeCase {
  const char* tool;
  double tilt_degrees;  // the plane's normal from +Z towards +X
  double expected;      // distance for a tip at the origin, plane through (0,0,-1) offset below
};

// Each tool's distance to a plane through (5, 0, -1) tilted about Y, from the
// tool's closed form: the nearest point of its core circle to the plane, less
// the corner radius.
TEST(NcVerify, ToolShapesTouchSlantedFacesAtTheirClosedFormDistance) {
  auto closed_form = [](const ncv::Tool& t, double tilt) {
    double s = std::sin(tilt), c = std::cos(tilt);
    double a = t.diameter / 2 - t.corner;  // core circle radius, at height `corner` above the tip
    // Plane: n . p = n . (5, 0, -1), n = (-s, 0, c): the face looks up and towards -X.
    double offset = -s * 5 + c * -1;
    double nearest = -s * a + c * t.corner;  // the circle's point farthest along -n lies at +X
    return nearest - offset - t.corner;
  };
  const char* tools[] = {"B6", "D10", "D10R2", "D8R0.5"};
  for (double tilt_deg : {0.0, 20.0, 45.0, 70.0}) {
    for (const char* name : tools) {
      ncv::Tool t;
      ASSERT_TRUE(ncv::tool_from_name(name, t)) << name;
      double tilt = tilt_deg * M_PI / 180;
      Vec n{-std::sin(tilt), 0, std::cos(tilt)}, p0{5, 0, -1};
      Vec u{0, 1, 0}, w = ncv::cross(n, u);
      Vec tri[3] = {p0 + 40.0 * u, p0 - 40.0 * u + 40.0 * w, p0 - 40.0 * u - 40.0 * w};
      double got = ncv::swept_tool_to_triangle(t, {0, 0, 0}, {0, 0, 0}, tri);
      EXPECT_NEAR(got, closed_form(t, tilt), 1e-6) << name << " at " << tilt_deg;
    }
  }
  // A ball set 0.2 off a 30-degree face along its normal.
  ncv::Tool ball;
  ASSERT_TRUE(ncv::tool_from_name("B6", ball));
  double tilt = M_PI / 6;
  Vec n{-std::sin(tilt), 0, std::cos(tilt)}, q{0, 0, 0}, u{0, 1, 0}, w = ncv::cross(n, u);
  Vec tri[3] = {q + 30.0 * u, q - 30.0 * u + 30.0 * w, q - 30.0 * u - 30.0 * w};
  Vec centre = 3.2 * n, tip = centre - Vec{0, 0, 3};
  EXPECT_NEAR(ncv::swept_tool_to_triangle(ball, tip, tip, tri), 0.2, 1e-6);
  // and pushed 0.4 into it
  Vec deep = 2.6 * n - Vec{0, 0, 3};
  EXPECT_NEAR(ncv::swept_tool_to_triangle(ball, deep, deep, tri), -0.4, 1e-5);
}

// The distance to a point comes from the tool's section in closed form;
// the distance to a triangle from GJK. A triangle shrunk to the point must
// give the same, for each shape, along a slanted motion.
TEST(NcVerify, PointAndTriangleDistancesAgree) {
  const char* tools[] = {"B6", "D10", "D10R2", "T0.2A30D6"};
  const Vec points[] = {{3, 1, -0.5}, {12, -4, 2}, {0, 9, 7}, {6, 2, 30}, {-4, -4, -3}, {8, 3, 1.5}};
  for (const char* name : tools) {
    ncv::Tool t;
    ASSERT_TRUE(ncv::tool_from_name(name, t)) << name;
    for (const Vec& q : points) {
      Vec tri[3] = {q, q, q};
      double by_section = ncv::swept_tool_to_point(t, {0, 0, 0}, {10, 5, 2}, q);
      double by_gjk = ncv::swept_tool_to_triangle(t, {0, 0, 0}, {10, 5, 2}, tri);
      if (by_gjk < 0) {
        EXPECT_LE(by_section, 0) << name << " at " << q.x << "," << q.y << "," << q.z;
      } else {
        EXPECT_NEAR(by_section, by_gjk, 1e-6) << name << " at " << q.x << "," << q.y << "," << q.z;
      }
    }
  }
}

// A point the tool passes through lies inside it by its depth below the
// tool's sides or end: what a cut meant to go past the face (an
// electrode's spark gap) is judged by.
TEST(NcVerify, PointsInsideTheToolGiveTheirDepth) {
  struct Row {
    const char* tool;
    Vec q;
    double distance;
  } rows[] = {{"D6", {5, 2.8, 1}, -0.2},   {"D6", {5, 0, 0.1}, -0.1}, {"B4", {5, 1.9, 2}, -0.1},
              {"D6R1", {5, 2.9, 3}, -0.1}, {"D6", {5, 3.3, 1}, 0.3}};
  for (const Row& r : rows) {
    ncv::Tool t;
    ASSERT_TRUE(ncv::tool_from_name(r.tool, t)) << r.tool;
    EXPECT_NEAR(ncv::swept_tool_to_point(t, {0, 0, 0}, {10, 0, 0}, r.q), r.distance, 1e-6) << r.tool;
  }
}

TEST(NcVerify, ToolNamesGiveTheirShapes) {
  struct Row {
    const char* name;
    bool known;
    double diameter, corner, allowance;
  } rows[] = {{"D10R0.5", true, 10, 0.5, 0},      {"D6", true, 6, 0, 0},          {"B4", true, 4, 2, 0},
              {"R2", true, 4, 2, 0},              {"D4R3", false, 0, 0, 0},       {"WHAT", false, 0, 0, 0},
              {"", false, 0, 0, 0},               {"D10-0.2", true, 10, 0, -0.2}, {"D6-0.05_1", true, 6, 0, -0.05},
              {"D10R0.5_0.1", true, 10, 0.5, 0.1}, {"D10_1", true, 10, 0, 0},      {"B4-0.05", true, 4, 2, -0.05},
              {"ENGRAVE_R0.5", true, 1, 0.5, 0}};
  for (const Row& r : rows) {
    ncv::Tool t;
    EXPECT_EQ(ncv::tool_from_name(r.name, t), r.known) << r.name;
    if (!r.known) continue;
    EXPECT_DOUBLE_EQ(t.diameter, r.diameter) << r.name;
    EXPECT_DOUBLE_EQ(t.corner, r.corner) << r.name;
    EXPECT_DOUBLE_EQ(t.allowance, r.allowance) << r.name;
  }
}

// The cusp two neighbouring passes of a sharp-cornered tool leave on a
// slope, measured in the section: the slope a line through the origin, the
// corners of the two passes on it a step apart (in Z for a z-level, in
// plan for a side step), the cusp the height of the corner where the upper
// pass's bottom meets the lower pass's side, taken from the slope's line.
double sharp_cusp(double slope_degrees, double step, bool in_z) {
  double a = slope_degrees * M_PI / 180;
  Vec up{-std::cos(a), 0, std::sin(a)};   // along the slope, climbing to -X
  Vec upper = (in_z ? step / std::sin(a) : step / std::cos(a)) * up;
  Vec corner{0, 0, upper.z};              // the lower pass's side at the upper pass's level
  Vec normal{std::sin(a), 0, std::cos(a)};
  return std::fabs(ncv::dot(corner, normal));
}

TEST(NcVerify, TheStepsCuspIsTheHeightOfTheTriangleBetweenTwoPasses) {
  struct Row {
    const char* what;
    const char* tool;
    double slope, depth_step, side_step, expected;
  } rows[] = {
      {"a flat end's z-level on a 53 degree bowl", "D6", 53, 0.5, 0, sharp_cusp(53, 0.5, true)},
      {"a flat end's z-level on a 30 degree slope", "D6", 30, 0.3, 0, sharp_cusp(30, 0.3, true)},
      {"a flat end's z-level on a steep wall", "D6", 85, 0.2, 0, sharp_cusp(85, 0.2, true)},
      {"a flat end stepping over on a 20 degree slope", "D6", 20, 0, 0.6, sharp_cusp(20, 0.6, false)},
      // A ball's passes 0.5 apart in plan on 45 degrees stand 0.5 / cos 45
      // apart on the face: the arc's sagitta between them.
      {"a ball stepping over on 45 degrees", "B6", 45, 0, 0.5, 3 - std::sqrt(9 - std::pow(0.5 / std::sqrt(0.5), 2) / 4)},
  };
  for (const Row& r : rows) {
    ncv::Tool tool;
    ASSERT_TRUE(ncv::tool_from_name(r.tool, tool)) << r.what;
    ncv::OperationIntent intent;
    intent.depth_step = r.depth_step;
    intent.side_step = r.side_step;
    double a = r.slope * M_PI / 180;
    EXPECT_NEAR(ncv::scallop_at(intent, tool, {std::sin(a), 0, std::cos(a)}), r.expected, 1e-9) << r.what;
  }
}

// Z-level loops round the box's four sides with a B4 every 0.25 from tip
// z -1 to -6 finish the sides down to z -4; leaving out the side x = 20
// below tip z -2 leaves a strip 2 high along it.
std::string loops(bool skip_side) {
  std::string nc = "G00 G90 X-2. Y-2.\nG43 Z5. H1\n";
  for (int i = 0; i <= 20; ++i) {
    std::string z = std::to_string(-1 - 0.25 * i);
    nc += "G01 Z" + z + " F500\nX22.\n";
    if (skip_side && i > 4) nc += "G00 Z5.\nY22.\nG01 Z" + z + "\n";
    else nc += "Y22.\n";
    nc += "X-2.\nY-2.\n";
  }
  return nc + "G01 Z5.\n";
}

TEST(NcVerify, FinishingThatMissesAStripOfAFaceIsReported) {
  ncv::Scene scene = box_scene();
  ncv::OperationIntent intent;
  intent.finishing = true;
  intent.reach = ncv::OperationIntent::Reach::walls;
  intent.depth_step = 0.25;
  std::vector<Finding> whole = run(program("B4", loops(false)), scene, intent);
  EXPECT_EQ(find(whole, "unfinished"), nullptr) << (find(whole, "unfinished") ? find(whole, "unfinished")->share : 0);
  EXPECT_EQ(find(whole, "gouge"), nullptr);

  std::vector<Finding> strip = run(program("B4", loops(true)), scene, intent);
  const Finding* f = find(strip, "unfinished");
  ASSERT_NE(f, nullptr);
  // Meant: the four sides from z 0 down to -4, where the ball's lowest
  // pass reaches. Left: the side x = 20 below the last pass along it (ball
  // centre at z 0), which leaves more than 0.02 below about z -0.6: some
  // 85 % of that side, a fifth of the whole.
  EXPECT_GT(f->share, 0.18);
  EXPECT_LT(f->share, 0.25);
  EXPECT_NEAR(f->at.x, 20.0, 1e-6);
  EXPECT_GT(f->value, 0.5);
}

}  // namespace

namespace {

// A z-level given levels from z -3 down (a cleaning of the walls' feet)
// is not meant to finish the walls above them: loops from tip z -3 to -6
// round the base (x, y 0..20, up to z -3) leave the walls of the step on
// it (x, y 4..16, up to z 0) to other operations, unless no top level is
// known.
TEST(NcVerify, WallsAboveTheTopLevelAreOtherOperations) {
  ncv::Scene scene = two_box_scene({0, 0, -10}, {20, 20, -3}, {4, 4, -3}, {16, 16, 0});
  ncv::OperationIntent intent;
  intent.finishing = true;
  intent.reach = ncv::OperationIntent::Reach::walls;
  intent.depth_step = 0.25;
  std::string nc = "G00 G90 X-2. Y-2.\nG43 Z5. H1\n";
  for (int i = 0; i <= 12; ++i)
    nc += "G01 Z" + std::to_string(-3 - 0.25 * i) + " F500\nX22.\nY22.\nX-2.\nY-2.\n";
  nc += "G01 Z5.\n";
  EXPECT_FALSE(none_of(run(program("B4", nc), scene, intent), "unfinished"));
  intent.top_level = -3;
  const std::vector<Finding> f = run(program("B4", nc), scene, intent);
  EXPECT_EQ(find(f, "unfinished"), nullptr) << (find(f, "unfinished") ? find(f, "unfinished")->share : 0);
}

// Face milling of a base's top round a head standing on it (x 8..12): a
// D6 flat finishes the floor beside the head wall only standing off to
// the open side, which the check must try, or the floor there never
// counts. Passes at x 1, 4 (the tool's side to x 7), 10 on the head top,
// 15 and 18; leaving out x 5 leaves the strip x 7..8 by the wall.
TEST(NcVerify, FloorBesideAWallLeftByAFlatEndIsReported) {
  ncv::Scene scene = two_box_scene({0, 0, -10}, {20, 20, 0}, {8, 0, 0}, {12, 20, 5});
  ncv::OperationIntent intent;
  intent.finishing = true;
  intent.reach = ncv::OperationIntent::Reach::slopes;
  auto passes = [](bool strip) {
    std::string nc = "G00 G90 X1. Y-4.\nG43 Z10. H1\n";
    for (double x : {1.0, 4.0, 5.0, 10.0, 15.0, 18.0}) {
      if (strip && x == 5.0) continue;
      std::string z = x == 10.0 ? "5." : "0.";
      nc += "G00 X" + std::to_string(x) + " Y-4.\nG01 Z" + z + " F500\nY24.\nG00 Z10.\n";
    }
    return nc;
  };
  std::vector<Finding> whole = run(program("D6", passes(false)), scene, intent);
  EXPECT_EQ(find(whole, "unfinished"), nullptr) << (find(whole, "unfinished") ? find(whole, "unfinished")->share : 0);
  std::vector<Finding> strip = run(program("D6", passes(true)), scene, intent);
  const Finding* f = find(strip, "unfinished");
  ASSERT_NE(f, nullptr);
  // The strip x 7..8 (20 long) of the 400 meant, less its last 0.2 by the
  // wall where even the tool standing off would touch it.
  EXPECT_GT(f->share, 0.03);
  EXPECT_LT(f->share, 0.06);
  EXPECT_GT(f->at.x, 7.0);
  EXPECT_LT(f->at.x, 8.0);
}

}  // namespace

namespace {

// A flat end made for a tool `gap` a side smaller at stock `s`, then moved
// down by the gap (an electrode's spark gap: the D6-0.2): a pass over the
// box's top towards the side x = 0, the tool's corner rolling round the top
// edge at `s` from it, down the side, then round the side's vertical edge
// at x = y = 0 at the made radius.
std::string rolled_over_edge(double made_radius, double s, double gap) {
  char buf[96];
  std::string nc = "G00 G90 X10. Y10.\nG43 Z5. H1\n";
  auto at = [&](double x, double z) {
    std::snprintf(buf, sizeof buf, "G01 X%.5f Z%.5f F500\n", x, z - gap);
    nc += buf;
  };
  at(10, s);
  for (int i = 0; i <= 90; ++i) {
    double t = i * M_PI / 180;
    at(-s * std::sin(t) - made_radius, s * std::cos(t));
  }
  at(-(made_radius + s), -5);
  nc += "G01 Y0.\n";
  for (int i = 1; i <= 90; ++i) {
    double t = i * M_PI / 180;
    std::snprintf(buf, sizeof buf, "G01 X%.5f Y%.5f\n", -(made_radius + s) * std::cos(t),
                  -(made_radius + s) * std::sin(t));
    nc += buf;
  }
  return nc + "G01 Z5.\n";
}

// The tool on the spindle is the gap wider a side and stands the gap lower:
// beside the side and over the top it leaves s - gap, as meant, and round
// the vertical edge too; but where its corner rolls over the top edge it is
// moved the gap both ways, towards the edge, and its corner comes nearer
// than s - gap by s (1 - 1/sqrt 2) while it stays inside the box, by
// gap (sqrt 2 - 1) once the stock holds it outside. With no stock it
// comes to the edge at the gap both ways, as meant.
TEST(NcVerify, AFlatEndStandsOnAFloorBesideAWallWhicheverWayTheWallRuns) {
  // A floor at z 0 and a wall standing on it through the origin, facing
  // (cos a, sin a) for a from 0 to 90 degrees: a D6 flat end whose centre
  // stands 2.85 (0.95 of its flat) straight out from a floor point 0.25
  // off the wall keeps 3.1 from the wall and covers the point, so it fits
  // there whichever way the wall runs (the places tried round the point
  // must come near enough to the wall's own outward direction).
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  for (double deg = 0; deg <= 90 + 1e-9; deg += 7.5) {
    double a = deg * M_PI / 180;
    Vec n{std::cos(a), std::sin(a), 0}, along{-std::sin(a), std::cos(a), 0};
    ncv::Scene scene;
    ncv::Mesh& m = scene.mesh;
    for (int k = 0; k < 2; ++k) {
      ncv::MeshFace f;
      f.body = "part";
      f.planar = true;
      f.planar_floor = k == 0;
      f.tag = k + 1;
      m.faces.push_back(f);
    }
    Vec f0{-20, -20, 0}, f1{20, -20, 0}, f2{20, 20, 0}, f3{-20, 20, 0};
    m.triangles.push_back({{f0, f1, f2}, 0, {0, 0, 1}});
    m.triangles.push_back({{f0, f2, f3}, 0, {0, 0, 1}});
    Vec w0 = -15 * along, w1 = 15 * along, up{0, 0, 10};
    m.triangles.push_back({{w0, w1, w1 + up}, 1, n});
    m.triangles.push_back({{w0, w1 + up, w0 + up}, 1, n});
    m.index();
    ncv::FitMemory memory;
    EXPECT_TRUE(ncv::tool_fits(0.25 * n, {0, 0, 1}, d6, scene, ncv::OperationIntent{}, 0, -1, ncv::Limits{}, memory))
        << deg << " degrees";
  }
}

TEST(NcVerify, AFlatEndMovedByTheGapOverAConvexEdgeIsJudgedByItsCorner) {
  struct Row {
    double s, gap;
  } rows[] = {{0.25, 0.2}, {0.1, 0.2}, {0, 0.2}, {0.1, 0.05}, {0.35, 0.2}};
  ncv::Scene scene = box_scene();
  for (const Row& r : rows) {
    char tool[16];
    std::snprintf(tool, sizeof tool, "D6-%g", r.gap);
    ncv::OperationIntent intent;
    intent.part_stock = r.s;  // the name's gap comes off it
    intent.floor_stock = r.s - r.gap;
    intent.moved = -r.gap;
    double expected = r.s < r.gap * M_SQRT2 ? r.s * (1 - M_SQRT1_2) : r.gap * (M_SQRT2 - 1);
    std::vector<Finding> found = run(program(tool, rolled_over_edge(3 - r.gap, r.s, r.gap)), scene, intent);
    const Finding* g = find(found, "gouge");
    if (expected <= 0.01) {
      EXPECT_EQ(g, nullptr) << "stock " << r.s << " gap " << r.gap << ": " << (g ? g->value : 0);
      continue;
    }
    ASSERT_NE(g, nullptr) << "stock " << r.s << " gap " << r.gap;
    EXPECT_NEAR(g->value, expected, 0.002) << "stock " << r.s << " gap " << r.gap;
    EXPECT_NEAR(g->at.y, 10, 1e-9) << "the roll over the top edge, not the vertical edge";
  }
}

}  // namespace

namespace {

// A motion nearer the part than its stock less 0.01 is a gouge, one just
// farther is not, whatever shortcut the sweep takes to learn so: the boxes
// it culls by, the plane of a face it rides, the search it stops once the
// triangle is shown beyond the threshold, the look into a face a cut is
// meant to go into. Each planted 0.002 past the threshold and 0.002 short
// of it, face on, over an edge, against the check, and with the part's
// stock below its floor stock or below zero.
struct ThresholdCase {
  const char* what;
  const char* tool;
  const char* moves;  // printf format of the motions, given the offset
  double stock, floor_stock, check_stock;
  bool box_is_check;  // the box is the check body, not the part
  double offset;      // placed this far from the box (negative: into it)
  double expected;    // gouge beyond the stock, 0 for none
  const char* kind;
};

TEST(NcVerify, GougesJustPastTheThresholdAreFoundAndJustShortOfItAreNot) {
  const char* side = "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX%.6f\nY28.\nZ5.\n";  // D6 along x = 0
  const char* top = "G00 G90 X-8. Y10.\nG43 Z5. H1\nG01 Z%.6f F500\nX28.\nZ5.\n";       // flat end across the top
  const char* edge = "G00 G90 X%.6f Y-8.\nG43 Z5. H1\nG01 Z%.6f F500\nY28.\nZ5.\n";       // B6 along the top edge at x = 0
  const char* rapid = "G00 G90 X-5. Y-8.\nG43 Z5. H1\nG01 Z-5. F500\nX%.6f\nG00 Y28.\nG01 Z5.\n";
  const ThresholdCase cases[] = {
      {"side past", "D6", side, 0.3, 0.3, 0, false, 0.288, 0.012, "gouge"},
      {"side short", "D6", side, 0.3, 0.3, 0, false, 0.292, 0, "gouge"},
      {"top past", "D10", top, 0.3, 0.3, 0, false, 0.288, 0.012, "gouge"},
      {"top short", "D10", top, 0.3, 0.3, 0, false, 0.292, 0, "gouge"},
      {"bull nose top past", "D10R2", top, 0.3, 0.3, 0, false, 0.288, 0.012, "gouge"},
      {"bull nose top short", "D10R2", top, 0.3, 0.3, 0, false, 0.292, 0, "gouge"},
      {"ball over the edge past", "B6", edge, 0.3, 0.3, 0, false, 0.288, 0.012, "gouge"},
      {"ball over the edge short", "B6", edge, 0.3, 0.3, 0, false, 0.292, 0, "gouge"},
      {"floor stock holds past", "D6", side, 0.3, 0.1, 0, false, 0.088, 0.012, "gouge"},
      {"floor stock holds short", "D6", side, 0.3, 0.1, 0, false, 0.092, 0, "gouge"},
      {"check stock past", "D6", side, 0, 0, 0.3, true, 0.288, 0.012, "gouge"},
      {"check stock short", "D6", side, 0, 0, 0.3, true, 0.292, 0, "gouge"},
      {"meant 0.2 in, 0.212 in", "D6", side, -0.2, -0.2, 0, false, -0.212, 0.012, "gouge"},
      {"meant 0.2 in, 0.208 in", "D6", side, -0.2, -0.2, 0, false, -0.208, 0, "gouge"},
      {"rapid 0.003 in", "D6", rapid, 0, 0, 0, false, -0.003, 0.003, "rapid"},
      {"rapid 0.0005 in", "D6", rapid, 0, 0, 0, false, -0.0005, 0, "rapid"},
  };
  for (const ThresholdCase& c : cases) {
    ncv::Scene scene = box_scene();
    if (c.box_is_check) scene.mesh.faces[0].body = "check";
    ncv::OperationIntent intent;
    intent.part_stock = c.stock;
    intent.floor_stock = c.floor_stock;
    intent.check_stock = c.check_stock;
    char moves[256];
    if (c.moves == edge) {
      // The ball's centre c.offset + 3 from the edge, on the bisector of its faces.
      double a = (3 + c.offset) / std::sqrt(2.0);
      std::snprintf(moves, sizeof moves, c.moves, -a, a - 3);
    } else {
      double at = c.moves == top ? c.offset : -(3 + c.offset);
      std::snprintf(moves, sizeof moves, c.moves, at);
    }
    std::vector<Finding> found = run(program(c.tool, moves), scene, intent);
    const Finding* g = find(found, c.kind);
    if (c.expected == 0) {
      EXPECT_EQ(g, nullptr) << c.what << ": reported " << (g ? g->value : 0);
    } else {
      ASSERT_NE(g, nullptr) << c.what;
      EXPECT_NEAR(g->value, c.expected, 0.0005) << c.what;
      EXPECT_EQ(g->body, c.box_is_check ? "check" : "part") << c.what;
    }
  }
}

// The tool's distance to a triangle asked only whether it is nearer than
// `need`: below it the figure exactly, above it any bound above `need`.
// Face on (the triangle's plane settles it), edge on (the plane cuts the
// tool, the search decides) and reaching into the tool, for each shape,
// planted 0.002 each side of the threshold, and far off it either side
// (which a standing tool settles by bounds without the search). The axis
// each search leaves is handed to the next, as the sweep does along a
// file: one that kept the tool off a triangle 0.004 farther must not speak
// for it now.
TEST(NcVerify, DistancesAskedAgainstAThresholdDecideItAndAreExactBelowIt) {
  struct Row {
    const char* what;
    const char* tool;
    int shape;  // 0 face on under the tip, 1 an edge beside the flute at mid height, 2 a side face
    double gap, need;
  } rows[] = {
      {"floor short", "D10R2", 0, 0.292, 0.29}, {"floor past", "D10R2", 0, 0.288, 0.29},
      {"ball floor short", "B6", 0, 0.292, 0.29}, {"ball floor past", "B6", 0, 0.288, 0.29},
      {"taper floor short", "T0.2A30D6", 0, 0.292, 0.29}, {"taper floor past", "T0.2A30D6", 0, 0.288, 0.29},
      {"edge short", "D10", 1, 0.292, 0.29}, {"edge past", "D10", 1, 0.288, 0.29},
      {"ball edge short", "B6", 1, 0.292, 0.29}, {"ball edge past", "B6", 1, 0.288, 0.29},
      {"into the side short", "D6", 2, -0.208, -0.21}, {"into the side past", "D6", 2, -0.212, -0.21},
      {"ball into the side short", "B6", 2, -0.208, -0.21}, {"ball into the side past", "B6", 2, -0.212, -0.21},
      // a spark gap deeper than the corner: the end in the floor, the core drawn in
      {"into the floor short", "D6", 0, -0.208, -0.21}, {"into the floor past", "D6", 0, -0.212, -0.21},
      {"bull into the floor short", "D10R0.1", 0, -0.208, -0.21},
      {"bull into the floor past", "D10R0.1", 0, -0.212, -0.21},
      // well off and well into the tool: settled without a search
      {"floor far", "D10R2", 0, 3.5, 0.29}, {"side far", "D6", 2, 4.0, 0.29},
      {"floor deep", "D6", 0, -1.5, -0.21}, {"side deep", "D10R0.1", 2, -2.0, -0.21},
  };
  Vec axis{};
  for (const Row& r : rows) {
    ncv::Tool t;
    ASSERT_TRUE(ncv::tool_from_name(r.tool, t)) << r.tool;
    double R = t.diameter / 2;
    Vec tri[3];
    if (r.shape == 0) {  // the plane z = -gap under the tip at the origin
      tri[0] = {-30, -30, -r.gap}, tri[1] = {30, -30, -r.gap}, tri[2] = {0, 40, -r.gap};
    } else if (r.shape == 1) {  // level at the ball's centre height, its edge x = R + gap
      double z = t.corner > 0 ? t.corner : 1.0;
      tri[0] = {R + r.gap, -10, z}, tri[1] = {R + r.gap, 10, z}, tri[2] = {20, 0, z};
    } else {  // the plane x = R + gap beside the flute, above the corner
      double x = R + r.gap, z = t.corner + 1;
      tri[0] = {x, -10, z}, tri[1] = {x, 10, z}, tri[2] = {x, 0, z + 10};
    }
    double got = ncv::swept_tool_to_triangle(t, {0, 0, 0}, {0, 0, 0}, tri, r.need, r.need, &axis);
    if (r.gap < r.need) {
      EXPECT_NEAR(got, r.gap, 1e-5) << r.what;
    } else {
      EXPECT_GE(got, r.need) << r.what;
    }
    EXPECT_EQ(ncv::swept_tool_nearer_than(t, {0, 0, 0}, {0, 0, 0}, tri, r.need, &axis), r.gap < r.need) << r.what;
    // Moving along the edge or across the floor gives the same.
    Vec from{0, -5, 0}, to{0, 5, 0};
    double moving = ncv::swept_tool_to_triangle(t, from, to, tri, r.need, r.need, &axis);
    if (r.gap < r.need) {
      EXPECT_NEAR(moving, r.gap, 1e-5) << r.what << " moving";
    } else {
      EXPECT_GE(moving, r.need) << r.what << " moving";
    }
    EXPECT_EQ(ncv::swept_tool_nearer_than(t, from, to, tri, r.need, &axis), r.gap < r.need) << r.what << " moving";
  }
}

}  // namespace

namespace {

// Z-level loops of a D6 round a head (x 8..12, y 4..16, up to z 5) on a
// base at stock 0.3 on walls and floor, meant to finish the head's walls:
// the tool set against a wall point lower than 0.285 (the stock less the
// check's slack) stands too near the floor to count, so the lowest loop at
// tip z 0.3 finishes every wall point the tool can reach. Raised 0.2 it
// leaves the feet it could reach. A cut off the part at z -5 keeps the
// feet above the operation's lowest cut.
TEST(NcVerify, WallFeetTooNearTheFloorAreNotMeantThoseAboveAre) {
  ncv::Scene scene = two_box_scene({0, 0, -10}, {20, 20, 0}, {8, 4, 0}, {12, 16, 5});
  ncv::OperationIntent intent;
  intent.finishing = true;
  intent.reach = ncv::OperationIntent::Reach::listed;
  intent.listed_faces = {1};  // the head's faces; its top is above the top level
  intent.top_level = 4.7;
  intent.part_stock = intent.floor_stock = 0.3;
  intent.depth_step = 0.25;
  struct Row {
    double lowest;
    bool left;
  } rows[] = {{0.3, false}, {0.5, true}};
  for (const Row& r : rows) {
    std::string nc = "G00 G90 X-5. Y-5.\nG43 Z10. H1\nG01 Z-5. F500\nY-4.\nG00 Z10.\nX4.7 Y0.7\n";
    for (double z = r.lowest; z < 5.1; z += 0.25)
      nc += "G01 Z" + std::to_string(z) + " F500\nX15.3\nY19.3\nX4.7\nY0.7\n";
    nc += "G01 Z10.\n";
    std::vector<Finding> f = run(program("D6", nc), scene, intent);
    EXPECT_EQ(find(f, "gouge"), nullptr) << "lowest " << r.lowest;
    const Finding* u = find(f, "unfinished");
    EXPECT_EQ(u != nullptr, r.left) << "lowest " << r.lowest << ": " << (u ? u->share : 0);
  }
}

}  // namespace

namespace {

// Planar milling's profile round a base (x, y 0..20, z -10..-3) bounded
// by the base's far face, with a head on it (x, y 4..16, up to 0): it is
// meant for the base's sides below its boundary plane (z -2.7), not for
// the ring round the head nor the head's foot inside the boundary, which
// the loops of a D6 at tip z -3.5 to -10 never touch. Told nothing of its
// boundary it is held to them; told, it passes, unless a side is left out
// below z -6.
TEST(NcVerify, PlanarProfilesAreMeantForTheWallsOnTheirBoundary) {
  ncv::Scene scene = two_box_scene({0, 0, -10}, {20, 20, -3}, {4, 4, -3}, {16, 16, 0});
  // The base's far face (its first two triangles) as a face of its own.
  ncv::MeshFace far_face = scene.mesh.faces[0];
  far_face.tag = 7;
  scene.mesh.faces.push_back(far_face);
  scene.mesh.triangles[0].face = scene.mesh.triangles[1].face = static_cast<int>(scene.mesh.faces.size()) - 1;
  auto profile = [](bool skip_side) {
    std::string nc = "G00 G90 X-3. Y-3.\nG43 Z5. H1\n";
    for (int i = 1; i <= 13; ++i) {
      std::string z = std::to_string(-3 - 0.5 * i);
      nc += "G01 Z" + z + " F500\nX23.\n";
      if (skip_side && i > 6) nc += "G00 Z5.\nY23.\nG01 Z" + z + "\n";
      else nc += "Y23.\n";
      nc += "X-3.\nY-3.\nG00 Z5.\nX-3. Y-3.\n";
    }
    return nc;
  };
  struct Row {
    const char* what;
    bool told, skip_side, left;
  } rows[] = {{"boundary not told", false, false, true},
              {"boundary told", true, false, false},
              {"boundary told, a side left out", true, true, true}};
  for (const Row& r : rows) {
    ncv::OperationIntent intent;
    intent.finishing = true;
    intent.top_level = -2.7;
    if (r.told) {
      intent.kept_inside = {7};
      intent.profile = true;
    }
    std::vector<Finding> f = run(program("D6", profile(r.skip_side)), scene, intent);
    EXPECT_EQ(find(f, "gouge"), nullptr) << r.what;
    const Finding* u = find(f, "unfinished");
    EXPECT_EQ(u != nullptr, r.left) << r.what << ": " << (u ? u->share : 0);
    if (u && r.skip_side) EXPECT_NEAR(u->at.x, 20.0, 1e-6) << r.what;
  }
}

// A floor facing the spindle at height z, x0..x1 by y0..y1, as a face of
// its own: a strip of it where a face meets an outline, meshed as finely
// as the kernel meshes it along an edge.
void add_floor(ncv::Mesh& mesh, double x0, double x1, double y0, double y1, double z) {
  ncv::MeshFace f;
  f.body = "part";
  f.planar_floor = true;
  mesh.faces.push_back(f);
  int face = static_cast<int>(mesh.faces.size()) - 1;
  Vec a{x0, y0, z}, b{x1, y0, z}, c{x1, y1, z}, d{x0, y1, z};
  mesh.triangles.push_back({{a, b, c}, face, {0, 0, 1}});
  mesh.triangles.push_back({{a, c, d}, face, {0, 0, 1}});
}

// The same profile where the boundary's outline crosses floors: the
// base's own rim round the head (walls left at a stock, floors at none)
// and the EDM face of a copy of the base overlapping it (x 15..35), the
// two profiled as one. The floors are face milling's, not the profile's:
// none is left, while a side left out still is.
TEST(NcVerify, PlanarProfilesLeaveTheFloorsTheirOutlineCrosses) {
  ncv::Scene scene = two_box_scene({0, 0, -10}, {20, 20, -3}, {4, 4, -3}, {16, 16, 0});
  ncv::MeshFace far_face = scene.mesh.faces[0];
  far_face.tag = 7;
  scene.mesh.faces.push_back(far_face);
  scene.mesh.triangles[0].face = scene.mesh.triangles[1].face = static_cast<int>(scene.mesh.faces.size()) - 1;
  ncv::Box copy;
  copy.add({15, 0, -10});
  copy.add({35, 20, -3});
  struct Row {
    const char* what;
    bool copy, skip_side, left;
    double stock;
  } rows[] = {{"the rim, walls at 0.2", false, false, false, 0.2},
              {"a copy's EDM face under the outline", true, false, false, 0.0},
              {"a copy beside, a side left out", true, true, true, 0.0}};
  for (const Row& r : rows) {
    ncv::Scene here = scene;
    if (r.copy) {
      ncv::add_box(here.mesh, copy, "part");
      add_floor(here.mesh, 20, 20.02, 2, 18, -3);
    } else {
      add_floor(here.mesh, 0, 0.02, 2, 18, -3);
    }
    here.mesh.index();
    double off = 3 + r.stock, x1 = (r.copy ? 35 : 20) + off;
    auto f3 = [](double v) { return std::to_string(v); };
    std::string nc = "G00 G90 X" + f3(-off) + " Y" + f3(-off) + "\nG43 Z5. H1\n";
    for (int i = 1; i <= 13; ++i) {
      std::string z = f3(-3 - 0.5 * i);
      nc += "G01 Z" + z + " F500\nX" + f3(x1) + "\nY" + f3(20 + off) + "\nX" + f3(-off) + "\n";
      if (!r.skip_side || i <= 6) nc += "Y" + f3(-off) + "\n";
      nc += "G00 Z5.\nX" + f3(-off) + " Y" + f3(-off) + "\n";
    }
    ncv::OperationIntent intent;
    intent.finishing = true;
    intent.top_level = -2.7;
    intent.part_stock = r.stock;
    intent.kept_inside = {7};
    intent.profile = true;
    std::vector<Finding> f = run(program("D6", nc), here, intent);
    EXPECT_EQ(find(f, "gouge"), nullptr) << r.what;
    const Finding* u = find(f, "unfinished");
    EXPECT_EQ(u != nullptr, r.left) << r.what << ": " << (u ? u->share : 0) << " at " << (u ? u->at.x : 0) << ","
                                    << (u ? u->at.y : 0) << "," << (u ? u->at.z : 0);
    if (u && r.skip_side) EXPECT_NEAR(u->at.x, 0.0, 1e-6) << r.what;
  }
}

}  // namespace
