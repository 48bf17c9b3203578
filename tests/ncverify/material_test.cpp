// The material model on fixtures of its own: rays against single motions
// whose entry is known in closed form, and an electrode (a 20 x 20 head 10
// high on a 30 x 30 base 5 high, in a blank 2 wider a side and 0.5 above)
// roughed with a D10 at 0.3 and finished with a D6, from hand-written NC:
// the sound programme passes, each planted fault is found where it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "material.hpp"

namespace {

using ncv::Vec;

// ---- single motions

struct EntryCase {
  const char* what;
  const char* tool;
  Vec from, to;     // the tip's motion
  Vec at, dir;      // the ray
  double expected;  // INFINITY: it misses
};

TEST(Material, RaysEnterSweptToolsWhereTheirShapesSay) {
  const double r3 = std::sqrt(0.75);
  const EntryCase cases[] = {
      {"a level ray at a flat end's side", "D10", {0, 0, 0}, {10, 0, 0}, {5, 8, 1}, {0, -1, 0}, 3},
      {"the same ray below the tip misses", "D10", {0, 0, 0}, {10, 0, 0}, {5, 8, -0.1}, {0, -1, 0}, INFINITY},
      {"a level ray at a bull nose's corner, 0.5 over the tip", "D10R1", {0, 0, 0}, {10, 0, 0}, {5, 8, 0.5}, {0, -1, 0},
       8 - (4 + r3)},
      {"a ray up under a ball, 2 off its path", "B6", {0, 0, 0}, {10, 0, 0}, {5, 2, -5}, {0, 0, 1}, 5 + 3 - std::sqrt(5.0)},
      {"a ray up under a flat end, past its radius", "D6", {0, 0, 0}, {10, 0, 0}, {5, 3.2, -5}, {0, 0, 1}, INFINITY},
      {"a ray past the end of the motion, at the end's disk", "D4", {0, 0, 0}, {10, 0, 0}, {15, 1, 2}, {-1, 0, 0},
       5 - std::sqrt(3.0)},
      // The ball's centre climbs from (0,0,3) to (10,0,8): the swept ball's
      // lower side over x = 5 lies where the centre line is 3 away.
      {"a ray up under a climbing ball", "B6", {0, 0, 0}, {10, 0, 5}, {5, 0, -5}, {0, 0, 1},
       5.5 - 1.5 * std::sqrt(5.0) + 5},
      {"a plunge takes the tool at its lowest", "D6", {2, 2, 10}, {2, 2, 1}, {2, 2, -3}, {0, 0, 1}, 4},
      // A slanted ray through a bull nose's corner: found numerically.
      {"a slanted ray at a bull nose", "D10R2", {0, 0, 0}, {10, 0, 0}, {5, 10, 0}, {0, -std::sqrt(0.5), std::sqrt(0.5)},
       NAN},
  };
  for (const EntryCase& c : cases) {
    ncv::Tool t;
    ASSERT_TRUE(ncv::tool_from_name(c.tool, t)) << c.tool;
    double got = ncv::ray_entry(t, c.from, c.to, c.at, c.dir, -1, 20);
    if (std::isnan(c.expected)) {
      // Judged by the section: the entry point lies on the tool's surface,
      // the point just before it outside.
      ASSERT_TRUE(std::isfinite(got)) << c.what;
      auto inside = [&](double s) {
        Vec p = c.at + s * c.dir;
        double d = std::fabs(p.y), u = p.z, R = 5, r = 2;
        double rho = u >= r ? R : R - r + std::sqrt(std::max(0.0, r * r - (r - u) * (r - u)));
        return u >= 0 && d <= rho;
      };
      EXPECT_TRUE(inside(got + 1e-4)) << c.what;
      EXPECT_FALSE(inside(got - 1e-4)) << c.what;
    } else if (std::isinf(c.expected)) {
      EXPECT_TRUE(std::isinf(got)) << c.what << ": " << got;
    } else {
      EXPECT_NEAR(got, c.expected, 3e-4) << c.what;
    }
  }
}

// ---- the electrode

void add_quad(ncv::Mesh& m, Vec a, Vec b, Vec c, Vec d, Vec n, int face) {
  m.triangles.push_back({{a, b, c}, face, n});
  m.triangles.push_back({{a, c, d}, face, n});
}

int new_face(ncv::Mesh& m) {
  ncv::MeshFace f;
  f.body = "part";
  f.planar = true;
  f.tag = static_cast<int>(m.faces.size()) + 1;
  m.faces.push_back(f);
  return static_cast<int>(m.faces.size()) - 1;
}

// The four sides of the box lo..hi as faces of their own.
void add_sides(ncv::Mesh& m, Vec lo, Vec hi) {
  add_quad(m, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0}, new_face(m));
  add_quad(m, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0}, new_face(m));
  add_quad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0}, new_face(m));
  add_quad(m, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0}, new_face(m));
}

void add_level(ncv::Mesh& m, double x0, double y0, double x1, double y1, double z, Vec n, int face) {
  add_quad(m, {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, n, face);
}

// A head whose top rises `rise` across X to hi.z, as one curved face (a
// shallow B-spline crown, drawn as the plane through its edges), its sides
// up to it.
void add_ramped_head(ncv::Mesh& m, Vec lo, Vec hi, double rise) {
  double low = hi.z - rise;
  add_quad(m, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, low}, {lo.x, lo.y, low}, {-1, 0, 0}, new_face(m));
  add_quad(m, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0}, new_face(m));
  add_quad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, low}, {0, -1, 0}, new_face(m));
  add_quad(m, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, low}, {0, 1, 0}, new_face(m));
  Vec n{-rise, 0, hi.x - lo.x};
  n = (1.0 / ncv::length(n)) * n;
  int top = new_face(m);
  m.faces[top].planar = false;
  add_quad(m, {lo.x, lo.y, low}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, low}, n, top);
}

// Heads (lo..hi boxes standing on the base's top at z -10) on the base
// x, y -15..15, z -15..-10; the base's top is the ring around them. With
// `rise`, the heads' tops are ramps rising that much across X.
struct Electrode {
  ncv::Scene scene;
  std::vector<ncv::Probe> probes;
  ncv::StartingStock start;
  int ring_tag = 0;

  explicit Electrode(const std::vector<std::pair<Vec, Vec>>& heads, double rise = 0) {
    ncv::Mesh& m = scene.mesh;
    for (const auto& h : heads) {
      if (rise > 0) {
        add_ramped_head(m, h.first, h.second, rise);
        continue;
      }
      add_sides(m, h.first, h.second);
      add_level(m, h.first.x, h.first.y, h.second.x, h.second.y, h.second.z, {0, 0, 1}, new_face(m));
    }
    add_sides(m, {-15, -15, -15}, {15, 15, -10});
    add_level(m, -15, -15, 15, 15, -15, {0, 0, -1}, new_face(m));
    // The base's top around the heads, in strips between their x spans.
    int ring = new_face(m);
    ring_tag = m.faces[ring].tag;
    std::vector<double> xs{-15};
    for (const auto& h : heads) xs.push_back(h.first.x), xs.push_back(h.second.x);
    xs.push_back(15);
    for (size_t i = 0; i + 1 < xs.size(); i += 2) add_level(m, xs[i], -15, xs[i + 1], 15, -10, {0, 0, 1}, ring);
    for (const auto& h : heads) {
      add_level(m, h.first.x, -15, h.second.x, h.first.y, -10, {0, 0, 1}, ring);
      add_level(m, h.first.x, h.second.y, h.second.x, 15, -10, {0, 0, 1}, ring);
    }
    m.index();
    probes = ncv::probes_of(m);
    probes.erase(std::remove_if(probes.begin(), probes.end(), [](const ncv::Probe& p) { return p.normal.z < -0.5; }),
                 probes.end());
    start.has_blank = true;
    start.blank.add({-17, -17, -15});
    start.blank.add({17, 17, 0.5});
    start.bodies = &scene.mesh;
  }
};

const Electrode& sample() {
  static const Electrode e({{{-10, -10, -10}, {10, 10, 0}}});
  return e;
}

// ---- NC text

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}

// A square path of half-width h about the origin at tip height z (moved
// by dx), entered from outside.
std::string square(double h, double z, double dx = 0) {
  return "G00 X" + num(-h + dx) + " Y" + num(-h) + "\nG01 Z" + num(z) + " F500\nX" + num(h + dx) + "\nY" + num(h) +
         "\nX" + num(-h + dx) + "\nY" + num(-h) + "\nG00 Z5.\n";
}

std::string squares(double h, std::vector<double> levels, double dx = 0) {
  std::string s;
  for (double z : levels) s += square(h, z, dx);
  return s;
}

// Passes along X over y -12..12 every `step` at tip height z.
std::string facing(double z, double step, double half, double dx = 0) {
  std::string s;
  for (double y = -12; y <= 12 + 1e-9; y += step)
    s += "G00 X" + num(-half + dx) + " Y" + num(y) + "\nG01 Z" + num(z) + " F500\nX" + num(half + dx) + "\nG00 Z5.\n";
  return s;
}

std::vector<double> range(double from, double to) {
  std::vector<double> v;
  for (double z = from; z >= to - 1e-9; z -= 1) v.push_back(z);
  return v;
}

struct Op {
  std::string name, tool, moves;
  double stock, depth_step = 0, side_step = 0;
  bool finishing = false;
  ncv::OperationIntent::Reach reach = ncv::OperationIntent::Reach::all;
  double floor_stock = NAN;  // the stock when not given
  std::vector<int> faces{};  // the face tags of Reach::listed
  double top_level = INFINITY;  // the first level's tip height, where stated
  std::vector<int> kept_inside{};  // planar milling's boundary faces (tags)
  bool profile = false;
};

std::string program(const std::string& name, const std::vector<Op>& ops) {
  std::string s = "%\nO0001 (" + name + ")\nG17 G40 G49 G80 G90 G21\n";
  int n = 0;
  for (const Op& o : ops) {
    std::string t = std::to_string(++n);
    s += "(" + o.name + ")\nG91 G28 Z0\nT" + t + " M06 (" + o.tool + ")\nG00 G90 X30. Y30.\nG43 Z5. H" + t + "\n" + o.moves;
  }
  return s + "G91 G28 Z0\nM30\n%\n";
}

std::vector<Op> roughing(double dx = 0, double base_half = 20.3) {
  return {{"R_TOP", "D10", facing(0.3, 6, 22, dx), 0.3, 0, 6},
          {"R_HEAD", "D10", squares(15.3, {-1, -2, -3, -4, -5, -6, -7, -8, -9, -9.7}, dx), 0.3, 1},
          {"R_BASE", "D10", squares(base_half, range(-11, -15), dx), 0.3, 1}};
}

std::vector<Op> finishing(double last_half = 13, double last_level = -10) {
  std::vector<double> head = range(-1, -9);
  std::string walls = squares(13, head) + square(last_half, last_level) + squares(18, range(-11, -15));
  return {{"F_WALLS", "D6", walls, 0, 1, 0, true, ncv::OperationIntent::Reach::walls},
          {"F_TOP", "D6", facing(0, 4, 16), 0, 0, 4, true}};
}

// Runs the groups (R then F) on the electrode and returns what the model finds.
std::vector<ncv::MaterialFinding> judge(const Electrode& e, const std::vector<std::pair<std::string, std::vector<Op>>>& files,
                                        const ncv::MaterialLimits& limits = {}) {
  static std::vector<ncv::NcProgram> programs;  // the operations point into them
  programs.assign(files.size(), {});
  std::vector<ncv::CuttingOperation> ops;
  std::vector<ncv::CuttingGroup> groups;
  for (size_t f = 0; f < files.size(); ++f) {
    std::string error;
    EXPECT_TRUE(ncv::read_nc(program(files[f].first, files[f].second), programs[f], error)) << error;
    std::vector<ncv::Tool> tools;
    EXPECT_TRUE(ncv::tools_of(programs[f], tools, error)) << error;
    ncv::CuttingGroup g{files[f].first + ".nc", files[f].first, {}};
    for (size_t i = 0; i < files[f].second.size() && i < tools.size(); ++i) {
      const Op& o = files[f].second[i];
      ncv::CuttingOperation c;
      c.name = o.name;
      c.program = &programs[f];
      c.index = static_cast<int>(i);
      c.tool = tools[i];
      c.intent.name = o.name;
      c.intent.part_stock = c.intent.floor_stock = o.stock;
      if (!std::isnan(o.floor_stock)) c.intent.floor_stock = o.floor_stock;
      c.intent.depth_step = o.depth_step;
      c.intent.side_step = o.side_step;
      c.intent.finishing = o.finishing;
      c.intent.reach = o.reach;
      c.intent.top_level = o.top_level;
      c.intent.kept_inside = o.kept_inside;
      c.intent.profile = o.profile;
      c.meant_faces = o.faces;
      c.scene = &e.scene;
      g.operations.push_back(static_cast<int>(ops.size()));
      ops.push_back(c);
    }
    groups.push_back(g);
  }
  return ncv::judge_electrodes(e.probes, ops, groups, e.start, limits);
}

const ncv::MaterialFinding* find(const std::vector<ncv::MaterialFinding>& f, const std::string& group,
                                 const std::string& kind) {
  for (const auto& x : f)
    if (x.group == group && x.kind == kind) return &x;
  return nullptr;
}

std::string listed(const std::vector<ncv::MaterialFinding>& f) {
  std::string s;
  for (const auto& x : f)
    s += x.group + " " + x.kind + " " + std::to_string(x.value) + " (" + std::to_string(x.area) + " mm2 at " +
         num(x.at.x) + " " + num(x.at.y) + " " + num(x.at.z) + ")\n";
  return s;
}

TEST(Material, ASoundProgrammeLeavesEveryFaceWithinItsStock) {
  std::vector<ncv::MaterialFinding> f = judge(sample(), {{"R", roughing()}, {"F", finishing()}});
  EXPECT_TRUE(f.empty()) << listed(f);
}

TEST(Material, AFinishingGroupTakenOutOfTheProgrammeLeavesTheWalls) {
  std::vector<Op> f = finishing();
  f.erase(f.begin());  // the walls' finishing: the face milling stays
  std::vector<ncv::MaterialFinding> found = judge(sample(), {{"R", roughing()}, {"F", f}});
  const ncv::MaterialFinding* left = find(found, "F", "left");
  ASSERT_NE(left, nullptr) << listed(found);
  // The roughing's 0.3 stays on the walls, where the face mill's D6 fits.
  EXPECT_NEAR(left->value, 0.3, 0.01);
  EXPECT_EQ(left->by, "F_TOP");
  EXPECT_EQ(find(found, "R", "left"), nullptr) << listed(found);
}

TEST(Material, AWallPassLiftedLeavesItsBand) {
  // The last head level 0.05 off the walls: the band below the level above keeps 0.05.
  std::vector<ncv::MaterialFinding> off = judge(sample(), {{"R", roughing()}, {"F", finishing(13.05, -10)}});
  const ncv::MaterialFinding* left = find(off, "F", "left");
  ASSERT_NE(left, nullptr) << listed(off);
  EXPECT_NEAR(left->value, 0.05, 0.005);
  EXPECT_GT(left->at.z, -10);
  EXPECT_LT(left->at.z, -9);
  // The same level 0.05 up: the walls' foot keeps what the roughing could not reach.
  std::vector<ncv::MaterialFinding> up = judge(sample(), {{"R", roughing()}, {"F", finishing(13, -9.95)}});
  left = find(up, "F", "left");
  ASSERT_NE(left, nullptr) << listed(up);
  EXPECT_LT(left->at.z, -9.95);
}

// A profile round the base, bounded by the base's back, whose levels start
// above the base's top, next to a head finished to a shop's 0.1 stock: the
// head's foot lies inside the profile's outline, where its tool would fit
// but never goes. What the head's own finishing leaves stands.
TEST(Material, AProfileRoundTheBaseIsNotHeldToTheHeadInsideItsOutline) {
  const Electrode& e = sample();
  int back = 0;
  for (const ncv::Triangle& t : e.scene.mesh.triangles)
    if (t.normal.z < -0.5) back = e.scene.mesh.faces[t.face].tag;
  ASSERT_NE(back, 0);
  std::vector<double> head = range(-1, -10);
  std::vector<double> base = {-9.5, -10.5, -11.5, -12.5, -13.5, -14.5, -15};
  std::vector<Op> f = {{"F_HEAD", "D6", squares(13.1, head), 0.1, 1, 0, true, ncv::OperationIntent::Reach::walls, 0},
                       {"F_BASE", "D6", squares(18, base), 0, 1, 0, true, ncv::OperationIntent::Reach::walls},
                       {"F_TOP", "D6", facing(0, 4, 16), 0, 0, 4, true}};
  f[1].kept_inside = {back};
  f[1].profile = true;
  f[1].top_level = base.front();
  std::vector<ncv::MaterialFinding> found = judge(e, {{"R", roughing()}, {"F", f}});
  EXPECT_EQ(find(found, "F", "left"), nullptr) << listed(found);
  // The profile taken 0.1 off the base's sides: there it is judged.
  f[1].moves = squares(18.1, base);
  found = judge(e, {{"R", roughing()}, {"F", f}});
  const ncv::MaterialFinding* left = find(found, "F", "left");
  ASSERT_NE(left, nullptr) << listed(found);
  EXPECT_EQ(left->by, "F_BASE");
  EXPECT_NEAR(left->value, 0.1, 0.01);
  EXPECT_LT(left->at.z, -10);
}

TEST(Material, ABandTooSmallToReportKeepsItsPointsForALook) {
  // The lifted band of above, its area under a threshold set past it.
  std::vector<std::pair<std::string, std::vector<Op>>> files = {{"R", roughing()}, {"F", finishing(13.05, -10)}};
  std::vector<ncv::MaterialFinding> found = judge(sample(), files);
  const ncv::MaterialFinding* reported = find(found, "F", "left");
  ASSERT_NE(reported, nullptr);
  ncv::MaterialLimits limits;
  limits.least_area = reported->area * 2;
  EXPECT_TRUE(judge(sample(), files, limits).empty());
  limits.small_too = true;
  std::vector<ncv::MaterialFinding> all = judge(sample(), files, limits);
  for (const ncv::MaterialFinding& f : all) EXPECT_TRUE(f.small) << listed(all);
  const ncv::MaterialFinding* kept = find(all, "F", "left");
  ASSERT_NE(kept, nullptr) << listed(all);
  // The same points as the finding reported, the band below the level above.
  EXPECT_EQ(kept->points.size(), reported->points.size());
  EXPECT_NEAR(kept->value, 0.05, 0.005);
  for (const ncv::MaterialFinding::Point& p : kept->points) {
    EXPECT_GT(p.at.z, -10.01);
    EXPECT_LT(p.at.z, -8.99);
  }
  EXPECT_FALSE(reported->small);
}

TEST(Material, ARoughingShiftedIntoThePartLeavesTheOtherSideThick) {
  std::vector<ncv::MaterialFinding> f = judge(sample(), {{"R", roughing(0.3)}, {"F", finishing()}});
  const ncv::MaterialFinding* left = find(f, "R", "left");
  ASSERT_NE(left, nullptr) << listed(f);
  EXPECT_NEAR(left->value, 0.6, 0.01);
  EXPECT_GT(left->at.x, 9.99);  // beside the +X walls
  // The -X walls it cuts into are the sweep's: a gouge of the 0.3 shift.
  ncv::NcProgram prog;
  std::string error;
  ASSERT_TRUE(ncv::read_nc(program("R", roughing(0.3)), prog, error)) << error;
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  ncv::OperationIntent intent;
  intent.part_stock = intent.floor_stock = 0.3;
  double worst = 0;
  for (size_t op = 0; op < prog.operations.size(); ++op)
    for (const ncv::Finding& g : ncv::verify_operation(prog, static_cast<int>(op), d10, sample().scene, intent))
      if (g.kind == "gouge") worst = std::max(worst, g.value);
  EXPECT_NEAR(worst, 0.3, 0.01);
}

TEST(Material, ARoughingThatStopsShortOfTheBlanksSideIsFoundThoughTheFinishingCutsIt) {
  // The base's levels pass outside the blank: its 2 mm beside the base stay for the D6.
  std::vector<ncv::MaterialFinding> f = judge(sample(), {{"R", roughing(0, 22.3)}, {"F", finishing()}});
  const ncv::MaterialFinding* left = find(f, "R", "left");
  ASSERT_NE(left, nullptr) << listed(f);
  EXPECT_NEAR(left->value, 2.0, 0.01);
  EXPECT_LT(left->at.z, -10);
  EXPECT_EQ(find(f, "F", "left"), nullptr) << listed(f);
}

// A roughing at 0.1 on the walls and 0.3 on the floors, its head levels
// `off` from the head's walls: the base's ring keeps 0.3, and a ray from
// the walls' foot runs along that stock out over the ring, one from the
// ring beside the wall up along the wall's 0.1.
std::vector<Op> roughing_floor_thicker(double off) {
  std::vector<double> head = range(-1, -9);
  head.push_back(-9.7);
  return {{"R_TOP", "D10", facing(0.3, 6, 22), 0.3, 0, 6},
          {"R_HEAD", "D10", squares(15 + off, head), 0.1, 1, 0, false, ncv::OperationIntent::Reach::all, 0.3},
          {"R_BASE", "D10", squares(20.1, range(-11, -15)), 0.1, 1}};
}

TEST(Material, MaterialWithinAnotherFacesStockIsNotLeftOnThisOne) {
  std::vector<ncv::MaterialFinding> f = judge(sample(), {{"R", roughing_floor_thicker(0.1)}, {"F", finishing()}});
  EXPECT_TRUE(f.empty()) << listed(f);
  // The head's levels 0.2 farther off: the walls keep 0.3 where 0.1 is meant.
  f = judge(sample(), {{"R", roughing_floor_thicker(0.3)}, {"F", finishing()}});
  const ncv::MaterialFinding* left = find(f, "R", "left");
  ASSERT_NE(left, nullptr) << listed(f);
  EXPECT_NEAR(left->value, 0.3, 0.01);
  EXPECT_EQ(find(f, "F", "left"), nullptr) << listed(f);
}

// A 24 x 24 head on the sample's base (its top a ring 3 wide) roughed with
// a flat D10 to a floor stock f and a wall stock w (`more_floor` and
// `more_wall` added on the base's top and sides): its last head level rides
// f over the ring, its base levels w off the base's sides, so at the base's
// convex top edge the D10 leaves the square corner of both stocks,
// [15, 15 + w] x [-10, -10 + f]. With `lump` the last level lifts 0.1 over
// y -8..8 on +X, past the tool's reach from the ends, so the ring and the
// corner there stand 0.1 higher.
std::vector<Op> roughing_to_edge(double f, double w, double more_floor, double more_wall, bool lump) {
  double h = 17 + w, z = -10 + f + more_floor;
  std::string last = square(h, z);
  if (lump) {
    last = "G00 X" + num(-h) + " Y" + num(-h) + "\nG01 Z" + num(z) + " F500\nX" + num(h) + "\nY-8.\nZ" + num(z + 0.1) +
           "\nY8.\nZ" + num(z) + "\nY" + num(h) + "\nX" + num(-h) + "\nY" + num(-h) + "\nG00 Z5.\n";
  }
  Op top{"R_TOP", "D10", facing(f, 6, 22), f, 0, 6};
  // No cusp to allow: the walls stand square and the floors lie level.
  Op head{"R_HEAD", "D10", squares(h, range(-1, -9)) + last, w, 0, 0, false, ncv::OperationIntent::Reach::all, f};
  Op base{"R_BASE", "D10", squares(20 + w + more_wall, range(-11, -15)), w, 0, 0, false,
          ncv::OperationIntent::Reach::all, f};
  return {top, head, base};
}

// That electrode with points on its +X head wall just under the ring's
// floor stock f (where a tool riding f over the ring still fits): their
// rays run the 3 across the ring and out through the corner at its edge.
Electrode foot_points(double f) {
  Electrode e({{{-12, -12, -10}, {12, 12, 0}}});
  int wall = 0;
  for (const ncv::Triangle& t : e.scene.mesh.triangles)
    if (t.normal.x > 0.99 && std::fabs(t.v[0].x - 12) < 1e-9) wall = e.scene.mesh.faces[t.face].tag;
  for (double under : {0.002, 0.01})
    for (double y = -11; y <= 11; y += 0.25) e.probes.push_back({{12, y, -10 + f - under}, {1, 0, 0}, 0.002, wall, true});
  return e;
}

TEST(Material, TheSquareCornerOfTwoStocksAtAConvexEdgeIsTheirs) {
  struct Case {
    const char* what;
    double floor, wall, more_floor, more_wall;
    bool lump;
    double left;  // the median found, 0 for none
  };
  const Case cases[] = {
      {"floor and wall alike", 0.1, 0.1, 0, 0, false, 0},
      {"the wall's stock thicker", 0.1, 0.3, 0, 0, false, 0},
      {"0.05 more on the base's top", 0.1, 0.1, 0.05, 0, false, 0.15},
      {"0.05 more on the base's top, thicker wall", 0.1, 0.3, 0.05, 0, false, 0.15},
      {"0.05 more on the base's sides", 0.1, 0.1, 0, 0.05, false, 0.15},
      {"0.05 more on the base's sides, thicker wall", 0.1, 0.3, 0, 0.05, false, 0.35},
      {"a lump over the edge", 0.1, 0.1, 0, 0, true, 0.2},
      {"a lump over the edge, thicker wall", 0.1, 0.3, 0, 0, true, 0.2},
  };
  for (const Case& c : cases) {
    // Every point kept, however small its band: the corner is a thin strip.
    ncv::MaterialLimits limits;
    limits.small_too = true;
    // The roughing judged as a shop runs it, before a finishing (here of
    // the head's top alone): what it leaves is held to its own stocks.
    std::vector<Op> top = {{"F_TOP", "D6", facing(0, 4, 16), 0, 0, 4, true}};
    Electrode e = foot_points(c.floor);
    e.start.bodies = &e.scene.mesh;
    std::vector<ncv::MaterialFinding> f = judge(
        e, {{"R", roughing_to_edge(c.floor, c.wall, c.more_floor, c.more_wall, c.lump)}, {"F", top}}, limits);
    const ncv::MaterialFinding* left = find(f, "R", "left");
    if (c.left == 0) {
      EXPECT_EQ(left, nullptr) << c.what << "\n" << listed(f);
      continue;
    }
    ASSERT_NE(left, nullptr) << c.what << "\n" << listed(f);
    EXPECT_FALSE(left->small) << c.what;
    EXPECT_NEAR(left->value, c.left, 0.01) << c.what;
  }
}

TEST(Material, AGapSizesOnlyTheFacesItsOperationWorks) {
  // The head's walls finished 0.2 under the model (a D6 path made for a
  // tool 0.2 smaller a side, its levels down to the base's top); the
  // base's sides roughed at size, below every level of that finishing,
  // whose D6 fits there too: the gap is not theirs.
  std::vector<double> head = range(-1, -10);
  std::vector<Op> f = {{"F_WALLS", "D6-0.2", squares(12.8, head), 0, 1, 0, true, ncv::OperationIntent::Reach::walls},
                       {"F_TOP", "D6", facing(0, 4, 16), 0, 0, 4, true}};
  std::vector<Op> r = roughing();
  r[2] = {"R_BASE", "D10", squares(20, range(-11, -15)), 0, 1};
  std::vector<ncv::MaterialFinding> found = judge(sample(), {{"R", r}, {"F", f}});
  EXPECT_EQ(find(found, "F", "left"), nullptr) << listed(found);
  // Roughed at 0.3 they keep it, and the D6 that fits there finds it.
  found = judge(sample(), {{"R", roughing()}, {"F", f}});
  const ncv::MaterialFinding* left = find(found, "F", "left");
  ASSERT_NE(left, nullptr) << listed(found);
  EXPECT_NEAR(left->value, 0.3, 0.01);
  EXPECT_LT(left->at.z, -10);
}

// An electrode cut `gap` under its model (tools named for it, D10-0.3):
// the roughing's paths as for the model at size, its stock the 0.3 they
// leave plus the gap; the walls' finishing `gap` farther in.
std::vector<Op> gapped_roughing(double gap) {
  std::vector<Op> r = roughing();
  for (Op& o : r) o.tool += "-" + num(gap), o.floor_stock = o.stock, o.stock += gap;
  return r;
}

std::vector<Op> gapped_finishing(double gap, bool walls = true) {
  std::string tool = "D6-" + num(gap);
  std::string moves = squares(13 - gap, range(-1, -10)) + squares(18 - gap, range(-11, -15));
  std::vector<Op> f = {{"F_TOP", tool, facing(0, 4, 16), 0, 0, 4, true}};
  if (walls) f.insert(f.begin(), {"F_WALLS", tool, moves, 0, 1, 0, true, ncv::OperationIntent::Reach::walls});
  return f;
}

TEST(Material, ARoughAndAFinishElectrodeAreEachCutFromTheirOwnBlank) {
  // The rough electrode cut whole 0.3 under its model; the finish one, 0.07
  // under, roughed but its walls never finished: the roughing's 0.3 stays
  // on them where the face mill's D6 fits. Run on one blank after the rough
  // electrode's walls, nothing would show.
  std::vector<ncv::MaterialFinding> f =
      judge(sample(), {{"R1", gapped_roughing(0.3)}, {"R2", gapped_finishing(0.3)}, {"F1", gapped_roughing(0.07)},
                       {"F2", gapped_finishing(0.07, false)}});
  const ncv::MaterialFinding* left = find(f, "F2", "left");
  ASSERT_NE(left, nullptr) << listed(f);
  EXPECT_NEAR(left->value, 0.3, 0.01);
  EXPECT_EQ(left->by, "F_TOP");
  EXPECT_EQ(find(f, "R2", "left"), nullptr) << listed(f);
  EXPECT_EQ(find(f, "F1", "left"), nullptr) << listed(f);
  // Both finished: each electrode keeps its own gap, nothing is left.
  f = judge(sample(), {{"R1", gapped_roughing(0.3)}, {"R2", gapped_finishing(0.3)}, {"F1", gapped_roughing(0.07)},
                       {"F2", gapped_finishing(0.07)}});
  EXPECT_TRUE(f.empty()) << listed(f);
}

TEST(Material, TheBaseTopAtAWallsFootStandsAtWhatItsFaceMillLeaves) {
  // The head's walls finished 0.2 under the model by a z-level whose floors
  // keep that gap too (as the planner states it), 0.1 apart, its last level
  // 0.1 above the base's top, which a face mill then takes at size. At the
  // walls' feet its D6, kept off the walls at size, stands on no point of
  // the strips 0.02 and 0.04 from them: the walls' gap does not make what
  // lies there unreached.
  auto finishing_round = [](double ring_half) {
    std::string walls = squares(12.8, range(-1, -9)) + square(12.8, -9.9) + squares(17.8, range(-11, -15));
    std::vector<Op> f = {{"F_WALLS", "D6-0.2", walls, 0, 0.1, 0, true, ncv::OperationIntent::Reach::walls, -0.2},
                         {"F_TOP", "D6", facing(0, 4, 16), 0, 0, 4, true},
                         {"F_RING", "D6", square(ring_half, -10), 0, 0, 0, true}};
    return f;
  };
  std::vector<ncv::MaterialFinding> f = judge(sample(), {{"R", roughing()}, {"F", finishing_round(13)}});
  EXPECT_TRUE(f.empty()) << listed(f);
  // The face mill's pass 0.5 farther out: the ring keeps the z-level's 0.1
  // on the 0.5 round the head's feet (rays from the walls' feet run 0.5
  // through it). Where the D6 stands it is left; next to the walls, where
  // no tool of the programme fits, it is more than the face mill leaves,
  // and listed: on the ring, within 0.15 of the walls (the D6 stands at
  // most 0.95 of its radius off a point).
  f = judge(sample(), {{"R", roughing()}, {"F", finishing_round(13.5)}});
  const ncv::MaterialFinding* left = find(f, "F", "left");
  ASSERT_NE(left, nullptr) << listed(f);
  int on_ring = 0;
  for (const auto& p : left->points) {
    if (std::fabs(p.at.z + 10) > 1e-6) continue;
    ++on_ring;
    EXPECT_NEAR(p.thickness, 0.1, 0.01);
  }
  EXPECT_GT(on_ring, 0) << listed(f);
  const ncv::MaterialFinding* unreached = find(f, "F", "unreached");
  ASSERT_NE(unreached, nullptr) << listed(f);
  EXPECT_NEAR(unreached->thickest, 0.1, 0.01);
  for (const auto& p : unreached->points) {
    EXPECT_NEAR(p.at.z, -10, 1e-6);
    EXPECT_NEAR(std::max(std::fabs(p.at.x), std::fabs(p.at.y)), 10, 0.15) << num(p.at.x) << " " << num(p.at.y);
  }
}

// A base's 45-degree datum chamfer of 4 at its corner (15, 15) under a head
// standing 1.5 in from the base's sides: the head's corner (13.5, 13.5)
// stands h = (4 - 3) / sqrt 2 out over the chamfer, its underside over the
// triangle between the corner and the chamfer turned down. Seen along the
// axis, the chamfer's wedge within h - |d - dq| of it (d along the chamfer,
// dq the corner's place) lies under the head. A D6 profile of the base at
// size, rolled round the head's corner where it meets it, is the nearest
// any D6 comes: from the tangent points s = sqrt(9 - (3 - h)^2) either side
// of the corner the chamfer keeps 3 - sqrt(9 - (s - |d - dq|)^2) along its
// normal.
struct ChamferUnderAHead {
  static constexpr double kChamfer = 4, kHalf = 13.5;
  Electrode e{{}};
  int chamfer_tag = 0, mark = 0;
  std::vector<int> head_walls;  // the head's sides at x and y kHalf, over the chamfer's corner
  Vec a{15 - kChamfer, 15, 0}, u{M_SQRT1_2, -M_SQRT1_2, 0}, n{M_SQRT1_2, M_SQRT1_2, 0};
  double h = 0, dq = 0, s = 0;

  std::vector<int> step_walls;  // the head's sides reaching `step` below the base's top past the chamfer

  // Points on the chamfer, and on the head's two sides over its corner when
  // `with_head_walls`; those the check takes for the base's datum chamfer
  // and its corner (from the mesh alone) marked so. With a `step`, the
  // head's corner reaches that far below the base's top past the chamfer,
  // a step round the head's foot; then only its walls there keep points.
  explicit ChamferUnderAHead(bool with_head_walls = false, double step = 0) {
    ncv::Mesh& m = e.scene.mesh;
    m = {};
    add_sides(m, {-10, -10, -10}, {kHalf, kHalf, 0});
    head_walls = {m.faces[1].tag, m.faces[3].tag};
    add_level(m, -10, -10, kHalf, kHalf, 0, {0, 0, 1}, new_face(m));
    const double lo = -15, hi = -10, c = 15 - kChamfer;
    add_quad(m, {-15, -15, lo}, {-15, 15, lo}, {-15, 15, hi}, {-15, -15, hi}, {-1, 0, 0}, new_face(m));
    add_quad(m, {-15, -15, lo}, {15, -15, lo}, {15, -15, hi}, {-15, -15, hi}, {0, -1, 0}, new_face(m));
    add_quad(m, {15, -15, lo}, {15, c, lo}, {15, c, hi}, {15, -15, hi}, {1, 0, 0}, new_face(m));
    add_quad(m, {-15, 15, lo}, {c, 15, lo}, {c, 15, hi}, {-15, 15, hi}, {0, 1, 0}, new_face(m));
    int chamfer = new_face(m);
    chamfer_tag = m.faces[chamfer].tag;
    add_quad(m, {c, 15, lo}, {15, c, lo}, {15, c, hi}, {c, 15, hi}, n, chamfer);
    // The head's underside where its corner stands out past the chamfer.
    const double cross = 15 + c - kHalf, foot = hi - step;
    if (step > 0) {
      int wx = new_face(m), wy = new_face(m);
      step_walls = {m.faces[wx].tag, m.faces[wy].tag};
      add_quad(m, {kHalf, cross, foot}, {kHalf, kHalf, foot}, {kHalf, kHalf, hi}, {kHalf, cross, hi}, {1, 0, 0}, wx);
      add_quad(m, {cross, kHalf, foot}, {kHalf, kHalf, foot}, {kHalf, kHalf, hi}, {cross, kHalf, hi}, {0, 1, 0}, wy);
    }
    m.triangles.push_back({{{kHalf, cross, foot}, {cross, kHalf, foot}, {kHalf, kHalf, foot}}, new_face(m), {0, 0, -1}});
    m.index();
    mark = ncv::datum_chamfer_face(m, {});
    e.probes = ncv::probes_of(m);
    e.probes.erase(std::remove_if(e.probes.begin(), e.probes.end(),
                                  [&](const ncv::Probe& p) {
                                    if (step > 0) return std::count(step_walls.begin(), step_walls.end(), p.face) == 0;
                                    bool wall = std::count(head_walls.begin(), head_walls.end(), p.face) > 0;
                                    return p.face != chamfer_tag && !(with_head_walls && wall);
                                  }),
                   e.probes.end());
    ncv::mark_datum_chamfer(m, {}, e.probes);
    e.start.bodies = &m;
    Vec q{kHalf, kHalf, 0};
    dq = dot(q - a, u);
    h = dot(q - a, n);
    s = std::sqrt(9 - (3 - h) * (3 - h));
  }
  // The head's walls finished by a D6 `off` out from their size, level by
  // level down to the head's foot.
  std::string head_walls_at(double off) const {
    const double lo = -10 - 3 - off, hi = kHalf + 3 + off;
    std::string moves;
    for (double z : range(-1, -10))
      moves += "G00 X" + num(lo) + " Y" + num(lo) + "\nG01 Z" + num(z) + " F500\nX" + num(hi) + "\nY" + num(hi) +
               "\nX" + num(lo) + "\nY" + num(lo) + "\nG00 Z5.\n";
    return moves;
  }
  // The tool's centre `out` off the chamfer at `d` along it, as NC words.
  std::string at(double d, double out) const {
    Vec p = a + d * u + out * n;
    return "X" + num(p.x) + " Y" + num(p.y);
  }
  // The profile along the chamfer `off` out from its size at each level,
  // rolled round the head's corner (centre at it, radius 3) when `rolled`.
  std::string profile(double off, bool rolled) const {
    std::string moves;
    const double t = std::sqrt(9 - (3 + off - h) * (3 + off - h));  // the tangent points at that offset
    for (double z : range(-11, -15)) {
      moves += "G00 " + at(-2, 3 + off) + "\nG01 Z" + num(z) + " F500\n";
      if (rolled) {
        Vec start = a + (dq - t) * u + (3 + off) * n, q{kHalf, kHalf, 0};
        moves += at(dq - t, 3 + off) + "\nG02 " + at(dq + t, 3 + off) + " I" + num(q.x - start.x) + " J" +
                 num(q.y - start.y) + "\n";
      }
      moves += "G01 " + at(kChamfer * M_SQRT2 + 2, 3 + off) + "\nG00 Z5.\n";
    }
    return moves;
  }
  // Along the chamfer's normal at `d`: the part of the ray under the head,
  // and what the rolled profile at size leaves.
  double under_head(double d) const { return std::max(0.0, h - std::fabs(d - dq)); }
  double rolled_leaves(double d) const {
    double x = s - std::fabs(d - dq);
    return x > 0 ? 3 - std::sqrt(9 - x * x) : 0;
  }
  double along(Vec p) const { return dot(p - a, u); }
};

// The wedge under the head's corner is the design's: noted as shadowed with
// what lies under the head. Outside it the chamfer keeps the D6's round in
// the corners between the chamfer and the head's sides seen from above,
// where the D6 fits no more than in any inner corner: on the base's datum
// chamfer, whose form nothing uses, that is noted apart (datum-chamfer),
// measured beyond the head's side, not listed as unreached. A profile 0.3
// off the chamfer where the D6 fits is left there, under the head or not:
// a chamfer left uncut is a mark missing.
TEST(Material, ADatumChamferUnderTheHeadsCornerKeepsWhatTheToolsRoundLeaves) {
  ChamferUnderAHead c;
  ASSERT_FALSE(c.e.probes.empty());
  ASSERT_EQ(c.mark, c.chamfer_tag);
  ASSERT_NEAR(c.h, M_SQRT1_2, 1e-9);
  const double allowed = 0.025;
  // The areas over the 5 mm of the base's side, by the closed form.
  double shadowed_area = 0, unreached_area = 0, thickest = 0;
  for (double d = 0.0005; d < c.kChamfer * M_SQRT2; d += 0.001) {
    double beyond = c.rolled_leaves(d) - c.under_head(d);
    if (beyond > allowed) unreached_area += 0.005, thickest = std::max(thickest, beyond);
    else if (c.rolled_leaves(d) > allowed) shadowed_area += 0.005;
  }
  std::vector<Op> f = {{"F_BASE", "D6", c.profile(0, true), 0, 1, 0, true}};
  std::vector<ncv::MaterialFinding> found = judge(c.e, {{"F", f}});
  EXPECT_EQ(find(found, "F", "left"), nullptr) << listed(found);
  const ncv::MaterialFinding* shadowed = find(found, "F", "shadowed");
  ASSERT_NE(shadowed, nullptr) << listed(found);
  EXPECT_NEAR(shadowed->thickest, c.h, 0.01);
  EXPECT_NEAR(c.along(shadowed->at), c.dq, 0.2);
  EXPECT_NEAR(shadowed->area, shadowed_area, 0.5);
  for (const auto& p : shadowed->points) {
    ASSERT_GT(c.under_head(c.along(p.at)), 0) << num(p.at.x) << " " << num(p.at.y);
    EXPECT_NEAR(p.thickness, c.under_head(c.along(p.at)), 0.005) << num(p.at.x) << " " << num(p.at.y);
  }
  EXPECT_EQ(find(found, "F", "unreached"), nullptr) << listed(found);
  const ncv::MaterialFinding* unreached = find(found, "F", "datum-chamfer");
  ASSERT_NE(unreached, nullptr) << listed(found);
  // The thickest beside the wedge's edge, no thicker than the closed form's.
  EXPECT_LE(unreached->thickest, thickest + 0.005);
  EXPECT_NEAR(std::fabs(c.along(unreached->at) - c.dq), c.h, 0.3);
  EXPECT_NEAR(unreached->area, unreached_area, 0.5);
  for (const auto& p : unreached->points) {
    double d = c.along(p.at);
    EXPECT_NEAR(p.thickness, c.rolled_leaves(d) - c.under_head(d), 0.005) << num(p.at.x) << " " << num(p.at.y);
  }
  // Run straight, it leaves the wedge's middle (within h - 0.3 of the
  // corner's place) under the head; rolled, the band beyond the head's
  // sides reaches within 0.06 of it (under the area noted).
  struct Row {
    const char* what;
    bool rolled;
  } rows[] = {{"the profile 0.3 off all along", false}, {"the profile 0.3 off, rolled round the head's corner", true}};
  for (const Row& r : rows) {
    f[0].moves = c.profile(0.3, r.rolled);
    found = judge(c.e, {{"F", f}});
    const ncv::MaterialFinding* left = find(found, "F", "left");
    ASSERT_NE(left, nullptr) << r.what << "\n" << listed(found);
    EXPECT_NEAR(left->value, 0.3, 0.01) << r.what;
    EXPECT_EQ(left->by, "F_BASE") << r.what;
    if (!r.rolled) {
      EXPECT_NE(find(found, "F", "shadowed"), nullptr) << r.what << "\n" << listed(found);
    }
  }
}

// The same electrode with the head's two sides over the chamfer's corner
// judged too, finished by a D6 level by level: at size the head's walls keep
// nothing and the chamfer's round is a note; finished 0.2 off, the 0.2 on
// the head's walls beside the chamfer is found as left (the head burns),
// and nothing of it is taken for the chamfer's.
TEST(Material, TheHeadsWallBesideTheDatumChamferIsJudgedAsAnyWall) {
  ChamferUnderAHead c(true);
  ASSERT_EQ(c.mark, c.chamfer_tag);
  for (double off : {0.0, 0.2}) {
    std::vector<Op> f = {{"F_HEAD", "D6", c.head_walls_at(off), 0, 1, 0, true, ncv::OperationIntent::Reach::walls},
                         {"F_BASE", "D6", c.profile(0, true), 0, 1, 0, true}};
    std::vector<ncv::MaterialFinding> found = judge(c.e, {{"F", f}});
    EXPECT_EQ(find(found, "F", "unreached"), nullptr) << off << "\n" << listed(found);
    EXPECT_NE(find(found, "F", "datum-chamfer"), nullptr) << off << "\n" << listed(found);
    const ncv::MaterialFinding* left = find(found, "F", "left");
    if (off == 0) {
      EXPECT_EQ(left, nullptr) << listed(found);
      continue;
    }
    ASSERT_NE(left, nullptr) << listed(found);
    EXPECT_NEAR(left->value, off, 0.01);
    // Both sides, 10 high, over their 23.5; within 3 of the head's corner
    // the base's profile, rolled round it, takes some of it with its side.
    EXPECT_GT(left->area, 2 * 20.5 * 10) << listed(found);
    EXPECT_LT(left->area, 2 * 23.5 * 10 + 5) << listed(found);
    for (const auto& p : left->points) {
      ASSERT_GT(std::count(c.head_walls.begin(), c.head_walls.end(), p.face), 0) << num(p.at.x) << " " << num(p.at.y);
      EXPECT_LE(p.thickness, off + 0.005) << num(p.at.x) << " " << num(p.at.y) << " " << num(p.at.z);
      if (std::min(p.at.x, p.at.y) < c.kHalf - 3) {
        EXPECT_NEAR(p.thickness, off, 0.005) << num(p.at.x) << " " << num(p.at.y) << " " << num(p.at.z);
      }
    }
  }
}

// The head's corner reaching 1 below the base's top past the chamfer (a
// step round the head's foot): the D6's profile of the base at size, rolled
// round that corner, leaves its round in the corners between the step's two
// walls and the chamfer, where a D6 fits no more than in any inner corner.
// Those walls stand beside the base, over none of the head's burning face:
// the round is the chamfer's corner, noted with it (datum-chamfer), not
// listed as unreached. Along a wall at t from the head's corner the nearest
// disc is the one at the roll's end, centred (cx, cy) off the corner, which
// leaves cx - sqrt(9 - (t + cy)^2) along the wall's normal.
TEST(Material, AHeadsStepPastTheDatumChamferKeepsTheToolsRoundAsTheChamfersCorner) {
  const double step = 1;
  ChamferUnderAHead c(false, step);
  ASSERT_EQ(c.mark, c.chamfer_tag);
  ASSERT_FALSE(c.e.probes.empty());
  for (const ncv::Probe& p : c.e.probes) ASSERT_TRUE(p.datum_mark) << num(p.at.x) << " " << num(p.at.y);
  const double cx = (c.s + 3 - c.h) / M_SQRT2, cy = (3 - c.h - c.s) / M_SQRT2;
  auto leaves = [&](double t) { return cx - std::sqrt(9 - (t + cy) * (t + cy)); };
  const double allowed = 0.025, wall = 15 + (15 - c.kChamfer) - c.kHalf;  // each wall's plan end
  auto along_wall = [&](const Vec& at) { return c.kHalf - std::min(at.x, at.y); };
  // The area the points stand for where the closed form leaves more than
  // allowed, those within 0.005 of it either way.
  double least = 0, most = 0;
  for (const ncv::Probe& p : c.e.probes) {
    double t = leaves(along_wall(p.at));
    if (t > allowed + 0.005) least += p.weight;
    if (t > allowed - 0.005) most += p.weight;
  }
  ASSERT_GT(least, 1.0);
  std::vector<Op> f = {{"F_BASE", "D6", c.profile(0, true), 0, 1, 0, true}};
  std::vector<ncv::MaterialFinding> found = judge(c.e, {{"F", f}});
  EXPECT_EQ(find(found, "F", "unreached"), nullptr) << listed(found);
  EXPECT_EQ(find(found, "F", "left"), nullptr) << listed(found);
  const ncv::MaterialFinding* noted = find(found, "F", "datum-chamfer");
  ASSERT_NE(noted, nullptr) << listed(found);
  EXPECT_LE(noted->thickest, leaves(c.kHalf - wall) + 0.005);
  EXPECT_GT(noted->thickest, leaves(c.kHalf - wall - 0.05));
  EXPECT_GE(noted->area, least - 1e-9);
  EXPECT_LE(noted->area, most + 1e-9);
  for (const auto& p : noted->points)
    EXPECT_NEAR(p.thickness, leaves(along_wall(p.at)), 0.005) << num(p.at.x) << " " << num(p.at.y) << " " << num(p.at.z);
  // Without the mark (the same walls, the chamfer not taken for one) the
  // same round is unreached, as in any inner corner.
  const double noted_area = noted->area;
  for (ncv::Probe& p : c.e.probes) p.datum_mark = false;
  found = judge(c.e, {{"F", f}});
  const ncv::MaterialFinding* unreached = find(found, "F", "unreached");
  ASSERT_NE(unreached, nullptr) << listed(found);
  EXPECT_NEAR(unreached->area, noted_area, 1e-9);
  EXPECT_EQ(find(found, "F", "datum-chamfer"), nullptr) << listed(found);
}

// An upright prism over the plan polygon (counter-clockwise) from z0 to z1,
// a face a side.
void add_prism(ncv::Mesh& m, const std::vector<Vec>& plan, double z0, double z1) {
  for (size_t i = 0; i < plan.size(); ++i) {
    Vec p = plan[i], q = plan[(i + 1) % plan.size()];
    Vec n{q.y - p.y, p.x - q.x, 0};
    n = (1 / ncv::length(n)) * n;
    add_quad(m, {p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}, {p.x, p.y, z1}, n, new_face(m));
  }
}

// The square -w..w with the corners listed (0 at -w -w, counter-clockwise)
// cut `cut` along X and `cut * slant` along Y (slant 1: at 45 degrees).
std::vector<Vec> cut_square(double w, const std::vector<int>& corners, double cut, double slant = 1) {
  const Vec square[4] = {{-w, -w, 0}, {w, -w, 0}, {w, w, 0}, {-w, w, 0}};
  auto leg = [&](Vec d) { return ((std::fabs(d.x) > 0 ? cut : cut * slant) / (2 * w)) * d; };
  std::vector<Vec> out;
  for (int k = 0; k < 4; ++k) {
    Vec corner = square[k];
    if (std::find(corners.begin(), corners.end(), k) == corners.end()) {
      out.push_back(corner);
      continue;
    }
    out.push_back(corner + leg(square[(k + 3) % 4] - corner));
    out.push_back(corner + leg(square[(k + 1) % 4] - corner));
  }
  return out;
}

// Which face the check takes for the base's datum chamfer is read from the
// mesh alone: the one plane face cutting a corner of the base at 45 degrees
// from the body's lowest level up; a head's cut corner, a corner cut at
// another angle and a base with every corner cut have none. Turned with its
// frame, the electrode keeps its mark.
TEST(Material, TheDatumChamferIsTheBasesOneCornerCutAt45Degrees) {
  struct Row {
    const char* what;
    std::vector<int> base_cuts, head_cuts;
    double slant;
    bool marked;  // the first cut of the base is the mark
  } rows[] = {
      {"one corner of the base cut", {2}, {}, 1, true},
      {"another corner, a head's corner cut too", {0}, {1}, 1, true},
      {"only the head's corner cut", {}, {2}, 1, false},
      {"every corner of the base cut", {0, 1, 2, 3}, {}, 1, false},
      {"two corners of the base cut", {0, 2}, {}, 1, false},
      {"a corner cut at another angle", {2}, {}, 2, false},
  };
  for (const Row& r : rows)
    for (double turn : {0.0, 30.0}) {
      ncv::Mesh m;
      add_prism(m, cut_square(15, r.base_cuts, 3, r.slant), -15, -10);
      add_prism(m, cut_square(10, r.head_cuts, 3), -10, 0);
      add_level(m, -10, -10, 10, 10, 0, {0, 0, 1}, new_face(m));
      // The base's cut face: its faces come first, a side each.
      int expected = 0;
      if (r.marked) {
        std::vector<Vec> plan = cut_square(15, r.base_cuts, 3, r.slant);
        for (size_t i = 0; i < plan.size(); ++i) {
          Vec d = plan[(i + 1) % plan.size()] - plan[i];
          if (std::fabs(std::fabs(d.x) - std::fabs(d.y)) < 1e-9) expected = m.faces[i].tag;
        }
      }
      // The part turned about Z, its frame with it: the same electrode in
      // the tool axis's frame.
      const double t = turn * M_PI / 180, c = std::cos(t), sn = std::sin(t);
      for (ncv::Triangle& tri : m.triangles) {
        for (Vec& v : tri.v) v = {c * v.x - sn * v.y, sn * v.x + c * v.y, v.z};
        tri.normal = {c * tri.normal.x - sn * tri.normal.y, sn * tri.normal.x + c * tri.normal.y, tri.normal.z};
      }
      ncv::Frame frame;
      double axes[12] = {0, 0, 0, c, sn, 0, -sn, c, 0, 0, 0, 1};
      std::copy(axes, axes + 12, frame.m);
      EXPECT_EQ(ncv::datum_chamfer_face(m, frame), expected) << r.what << ", turned " << turn;
    }
}

// A head whose upper 4 (x, y -10..10) stands 3 out over its lower 6 on the
// +x side (x -10..7): the face under it turned down, the undercut wall at
// x 7 and the base's top under it seen from above under the part. The
// sound programme's D6 runs round the head at size: the undercut is noted,
// nothing found. The head's walls finished 0.3 off are left, and so is the
// 0.3 beyond the overhang's edge that the undercut wall's rays measure: a
// D6 stands against the overhang's edge there as against a wall.
struct OverhungHead {
  Electrode e{{}};
  OverhungHead() {
    ncv::Mesh& m = e.scene.mesh;
    m = {};
    add_quad(m, {-10, -10, -10}, {-10, 10, -10}, {-10, 10, 0}, {-10, -10, 0}, {-1, 0, 0}, new_face(m));
    add_quad(m, {10, -10, -4}, {10, 10, -4}, {10, 10, 0}, {10, -10, 0}, {1, 0, 0}, new_face(m));
    add_quad(m, {7, -10, -10}, {7, 10, -10}, {7, 10, -4}, {7, -10, -4}, {1, 0, 0}, new_face(m));
    for (double y : {-10.0, 10.0}) {
      int side = new_face(m);
      add_quad(m, {-10, y, -4}, {10, y, -4}, {10, y, 0}, {-10, y, 0}, {0, y / 10, 0}, side);
      add_quad(m, {-10, y, -10}, {7, y, -10}, {7, y, -4}, {-10, y, -4}, {0, y / 10, 0}, side);
    }
    add_level(m, -10, -10, 10, 10, 0, {0, 0, 1}, new_face(m));
    add_level(m, 7, -10, 10, 10, -4, {0, 0, -1}, new_face(m));
    add_sides(m, {-15, -15, -15}, {15, 15, -10});
    add_level(m, -15, -15, 15, 15, -15, {0, 0, -1}, new_face(m));
    int ring = new_face(m);
    add_level(m, -15, -15, -10, 15, -10, {0, 0, 1}, ring);
    add_level(m, 7, -15, 15, 15, -10, {0, 0, 1}, ring);
    add_level(m, -10, -15, 7, -10, -10, {0, 0, 1}, ring);
    add_level(m, -10, 10, 7, 15, -10, {0, 0, 1}, ring);
    m.index();
    e.probes = ncv::probes_of(m);
    e.probes.erase(std::remove_if(e.probes.begin(), e.probes.end(), [](const ncv::Probe& p) { return p.normal.z < -0.5; }),
                   e.probes.end());
    e.start.has_blank = true;
    e.start.blank.add({-17, -17, -15});
    e.start.blank.add({17, 17, 0.5});
    e.start.bodies = &m;
  }
};

TEST(Material, AFaceTurnedDownShadowsWhatLiesUnderItButNotWhatIsLeftBesideIt) {
  OverhungHead o;
  std::vector<ncv::MaterialFinding> found = judge(o.e, {{"R", roughing()}, {"F", finishing()}});
  EXPECT_EQ(find(found, "F", "left"), nullptr) << listed(found);
  EXPECT_EQ(find(found, "F", "unreached"), nullptr) << listed(found);
  const ncv::MaterialFinding* shadowed = find(found, "F", "shadowed");
  ASSERT_NE(shadowed, nullptr) << listed(found);
  // The undercut wall, 20 by 6, and the base's top under the overhang, 3 by 20.
  EXPECT_NEAR(shadowed->area, 120 + 60, 3) << listed(found);
  for (const auto& p : shadowed->points) ASSERT_GE(p.at.x, 7 - 1e-6) << num(p.at.x) << " " << num(p.at.z);

  std::vector<Op> off = finishing();
  off[0].moves = squares(13.3, range(-1, -10)) + squares(18, range(-11, -15));
  found = judge(o.e, {{"R", roughing()}, {"F", off}});
  const ncv::MaterialFinding* left = find(found, "F", "left");
  ASSERT_NE(left, nullptr) << listed(found);
  EXPECT_NEAR(left->value, 0.3, 0.01);
  double on_undercut = 0;
  for (const auto& p : left->points)
    if (std::fabs(p.at.x - 7) < 1e-6) {
      on_undercut += 1;
      EXPECT_NEAR(p.thickness, 0.3, 0.005) << num(p.at.y) << " " << num(p.at.z);
      EXPECT_EQ(p.by, "F_WALLS") << num(p.at.y) << " " << num(p.at.z);
    }
  EXPECT_GT(on_undercut, 0) << listed(found);
  shadowed = find(found, "F", "shadowed");
  ASSERT_NE(shadowed, nullptr) << listed(found);
  EXPECT_NEAR(shadowed->area, 60, 3) << listed(found);
}

TEST(Material, FacesNoToolFitsAreListed) {
  // Two heads 1 mm apart: neither tool goes between them.
  Electrode twin({{{-10, -10, -10}, {-0.5, 10, 0}}, {{0.5, -10, -10}, {10, 10, 0}}});
  std::vector<ncv::MaterialFinding> f = judge(twin, {{"R", roughing()}, {"F", finishing()}});
  const ncv::MaterialFinding* unreached = find(f, "F", "unreached");
  ASSERT_NE(unreached, nullptr) << listed(f);
  // The two inner walls, 20 by 10 each, 1 mm of material between them, and
  // the base's top between them under the blank's 10.5 (rays end at 5).
  EXPECT_NEAR(unreached->area, 420, 20);
  EXPECT_NEAR(unreached->thickest, 5.0, 1e-6);
  EXPECT_EQ(find(f, "F", "left"), nullptr) << listed(f);
}

// A head whose top is a shallow spline crown (0.4 across its 20), finished
// by z-level at 0.2 a level with the ground between its levels cleared at
// them, beside a face milling of the base's ring whose flat tool fits on
// the crown too. The crown is the z-level's: its stairs, up to a level's
// step, stand; the face milling, never near it and meant for the ring,
// does not judge it at its own stock. With the level at -0.2 left out, the
// crown's lower half keeps the roughing's 0.3 to 0.5 over it, and that is
// found, after the z-level.
TEST(Material, AZLevelFinishesASplineCrownToItsStep) {
  Electrode crowned({{{-10, -10, -10}, {10, 10, 0}}}, 0.4);
  std::vector<double> head = range(-1, -9);
  std::string walls = squares(13, head) + square(13, -10) + squares(18, range(-11, -15));
  const std::string upper = facing(0, 4, 7, 6), lower = facing(-0.2, 4, 5, -8);
  struct Row {
    const char* what;
    std::string crown;
    bool found;
  } rows[] = {{"both levels' ground cleared", upper + lower, false}, {"the lower level's ground left", upper, true}};
  for (const Row& r : rows) {
    std::vector<Op> f = {{"F_WALLS", "D6", walls + r.crown, 0, 0.2, 0, true, ncv::OperationIntent::Reach::walls},
                         {"F_RING", "D6", square(13, -10) + square(17, -10), 0, 0, 0, true,
                          ncv::OperationIntent::Reach::listed, NAN, {crowned.ring_tag}}};
    std::vector<ncv::MaterialFinding> found = judge(crowned, {{"R", roughing()}, {"F", f}});
    const ncv::MaterialFinding* left = find(found, "F", "left");
    if (!r.found) {
      EXPECT_EQ(left, nullptr) << r.what << "\n" << listed(found);
      continue;
    }
    ASSERT_NE(left, nullptr) << r.what << "\n" << listed(found);
    EXPECT_EQ(left->by, "F_WALLS") << r.what;
    EXPECT_LT(left->at.x, -2.9) << r.what;   // the crown's lower half
    EXPECT_GT(left->thickest, 0.29) << r.what;
  }
}

// The same crown on an electrode cut 0.3 under its model, by a tool named
// for the gap, the path moved down by it (its floors and its top level
// with it, as the planner states them): the z-level's first level, at the
// gapped apex (-0.3), stands more than a level's step below the model's
// crown there. Its ground, cleared at that level, keeps the crown at its
// gap. Cleared at the model's apex instead (the level not moved with the
// path), it leaves the gap and up to a step on the crown's whole upper half;
// left out, the roughing's stock stays there: either way the whole strip
// between the lower level's reach (x 0) and the head's edge (x 10), across
// the head's 20, is found, its upper part too, though it stands more than a
// step over the level that shapes it.
TEST(Material, AGappedZLevelsTopLevelShapesTheCrownItsGapStandsOver) {
  const double gap = 0.3;
  Electrode crowned({{{-10, -10, -10}, {10, 10, 0}}}, 0.4);
  std::string walls = squares(13 - gap, range(-1, -10)) + squares(18 - gap, range(-11, -15));
  const std::string lower = facing(-gap - 0.2, 4, 5, -8);
  struct Row {
    const char* what;
    std::string crown;
    bool found;
  } rows[] = {{"both levels' ground cleared", facing(-gap, 4, 7, 6) + lower, false},
              {"the top level's ground cleared unmoved", facing(0, 4, 7, 6) + lower, true},
              {"the top level's ground left", lower, true}};
  for (const Row& r : rows) {
    Op zlevel{"F_WALLS", "D6-" + num(gap), walls + r.crown, 0, 0.2, 0, true, ncv::OperationIntent::Reach::walls, -gap};
    zlevel.top_level = -gap;
    Op ring{"F_RING", "D6-" + num(gap), square(13, -10) + square(17, -10), 0, 0, 0, true,
            ncv::OperationIntent::Reach::listed, NAN, {crowned.ring_tag}};
    ring.top_level = -10;
    std::vector<ncv::MaterialFinding> found = judge(crowned, {{"R", gapped_roughing(gap)}, {"F", {zlevel, ring}}});
    const ncv::MaterialFinding* left = find(found, "F", "left");
    EXPECT_EQ(find(found, "F", "unreached"), nullptr) << r.what << "\n" << listed(found);
    if (!r.found) {
      EXPECT_EQ(left, nullptr) << r.what << "\n" << listed(found);
      continue;
    }
    ASSERT_NE(left, nullptr) << r.what << "\n" << listed(found);
    EXPECT_EQ(left->by, "F_WALLS") << r.what;
    EXPECT_NEAR(left->area, 200, 10) << r.what << "\n" << listed(found);
  }
}

}  // namespace
