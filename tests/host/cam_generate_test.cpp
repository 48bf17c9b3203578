// Tool paths generated on small solids whose right answers are known:
// every check works the answer out from the solid's dimensions, never from
// the generators' own routines.
#include <gtest/gtest.h>

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <functional>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cam/cam.hpp"
#include "cam/toolpath.hpp"
#include "freeform_electrodes.hpp"
#include "geom/geom.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "material.hpp"
#include "path_checks.hpp"
#include "tool.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_trns.h"

#include <sys/stat.h>

using kx::cam::Motion;
using kx::cam::MotionKind;
using kx::cam::ToolPath;

namespace {

const char* const kTT = "D:\\kx_conf\\cam_kx\\TT.prt";
const char* const kTools = "D:\\kx_conf\\temp\\kx_tool_template.prt";

// A part with a set-up, an MCS at the origin and a workpiece holding `part`.
struct Shop {
  tag_t part = NULL_TAG, setup = NULL_TAG, mct_root = NULL_TAG, geom_root = NULL_TAG;
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  // The MCS's origin and axes (rows X, Y, Z); the identity by default.
  explicit Shop(const double* mcs_origin = nullptr, const double* mcs_axes = nullptr) {
    part = kxtest::fresh_session();
    EXPECT_EQ(UF_CAM_init_session(), 0);
    EXPECT_EQ(UF_CAM_opt_add_type(kTT), 0);
    EXPECT_EQ(UF_CAM_opt_add_type(kTools), 0);
    EXPECT_EQ(UF_SETUP_create(part, "TT"), 0);
    EXPECT_EQ(UF_SETUP_ask_setup(&setup), 0);
    UF_SETUP_ask_mct_root(setup, &mct_root);
    UF_SETUP_ask_geom_root(setup, &geom_root);
    mcs = make(UF_NCGEOM_create, "TT", "MCS", geom_root);
    double origin[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (mcs_origin) std::copy(mcs_origin, mcs_origin + 3, origin);
    if (mcs_axes) std::copy(mcs_axes, mcs_axes + 9, m);
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    EXPECT_EQ(UF_CSYS_create_temp_csys(origin, matrix, &csys), 0);
    EXPECT_EQ(UF_PARAM_set_tag_value(mcs, UF_PARAM_MCS, csys), 0);
    double point[3] = {0, 0, 50}, normal[3] = {0, 0, 1};
    EXPECT_EQ(UF_CAM_set_clear_plane_data(mcs, point, normal), 0);
    workpiece = make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", mcs);
  }
  tag_t make(int (*create)(const char*, const char*, tag_t*), const char* type, const char* subtype, tag_t parent) {
    tag_t t = NULL_TAG;
    EXPECT_EQ(create(type, subtype, &t), 0) << subtype;
    if (parent != NULL_TAG) {
      EXPECT_EQ(UF_NCGROUP_accept_member(parent, t), 0) << subtype;
    }
    return t;
  }
  void add_part(tag_t body) { EXPECT_EQ(UF_CAMGEOM_append_items(workpiece, UF_CAM_part, 1, &body, nullptr), 0); }
  // The automatic block blank, `offset` out round the part's sides.
  void auto_blank(double offset) {
    double offsets[6] = {offset, offset, offset, offset, 0, 0};
    EXPECT_EQ(UF_CAM_set_auto_blank(workpiece, UF_CAM_auto_block_type, offsets), 0);
  }
  // A tool of a template subtype, its diameter and corner radius set.
  tag_t tool(const char* subtype, double diameter, double corner) {
    tag_t t = make(UF_CUTTER_create, "kx_tool_template", subtype, mct_root);
    EXPECT_EQ(UF_PARAM_set_double_value(t, UF_PARAM_TL_DIAMETER, diameter), 0);
    EXPECT_EQ(UF_PARAM_set_double_value(t, UF_PARAM_TL_COR1_RAD, corner), 0);
    return t;
  }
  tag_t operation(const char* subtype, tag_t tool) {
    tag_t op = make(UF_OPER_create, "TT", subtype, workpiece);
    EXPECT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
    return op;
  }
};

void set_d(tag_t op, int index, double v) { ASSERT_EQ(UF_PARAM_set_double_value(op, index, v), 0) << index; }
void set_i(tag_t op, int index, int v) { ASSERT_EQ(UF_PARAM_set_int_value(op, index, v), 0) << index; }

std::vector<Motion> of_kind(const ToolPath& p, MotionKind kind) {
  std::vector<Motion> out;
  for (const Motion& m : p.motions)
    if (m.kind == kind) out.push_back(m);
  return out;
}

// The distinct heights of the cut motions, from the top down.
std::vector<double> cut_levels(const ToolPath& p) {
  std::vector<double> zs;
  for (const Motion& m : of_kind(p, MotionKind::Cut)) zs.push_back(m.end[2]);
  std::sort(zs.begin(), zs.end(), std::greater<double>());
  std::vector<double> out;
  for (double z : zs)
    if (out.empty() || out.back() - z > 1e-6) out.push_back(z);
  return out;
}

// The positions of the tool's tip along the path's motions of the kinds
// asked for, every `step` mm (arcs along the arc, helices along their
// screw line in plan).
std::vector<std::array<double, 3>> tip_positions(const ToolPath& path, double step,
                                                 const std::set<MotionKind>& kinds) {
  std::vector<std::array<double, 3>> out;
  const double* from = path.start;
  for (const Motion& m : path.motions) {
    if (kinds.count(m.kind)) {
      if (m.arc) {
        double cx = m.centre[0], cy = m.centre[1], r = std::hypot(from[0] - cx, from[1] - cy);
        double a0 = std::atan2(from[1] - cy, from[0] - cx), a1 = std::atan2(m.end[1] - cy, m.end[0] - cx);
        double sweep = m.arc_axis[2] >= 0 ? a1 - a0 : a0 - a1;
        while (sweep <= 1e-12) sweep += 2 * M_PI;
        int n = std::max(1, static_cast<int>(std::ceil(sweep * r / step)));
        for (int i = 0; i <= n; ++i) {
          double a = a0 + (m.arc_axis[2] >= 0 ? 1 : -1) * sweep * i / n;
          out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), from[2] + (m.end[2] - from[2]) * i / n});
        }
      } else {
        double len = std::sqrt(std::pow(m.end[0] - from[0], 2) + std::pow(m.end[1] - from[1], 2) +
                               std::pow(m.end[2] - from[2], 2));
        int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int i = 0; i <= n; ++i) {
          double t = static_cast<double>(i) / n;
          out.push_back({from[0] + (m.end[0] - from[0]) * t, from[1] + (m.end[1] - from[1]) * t,
                         from[2] + (m.end[2] - from[2]) * t});
        }
      }
    }
    from = m.end;
  }
  return out;
}

const std::set<MotionKind> kFeedKinds = {MotionKind::Cut, MotionKind::Stepover, MotionKind::Engage,
                                         MotionKind::Retract};

// ---- cavity roughing

// A cavity roughing with a flat mill (10 mm unless told), floors at the part stock.
tag_t flat_roughing(Shop& shop, double stock, double depth_per_cut, double diameter = 10) {
  tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", diameter, 0));
  set_d(op, UF_PARAM_STOCK_PART, stock);
  set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_floor_same);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, depth_per_cut);
  return op;
}

// A 60 x 50 x 20 block with a 40 x 30 x 10 pocket from (10, 10) at its top.
tag_t pocket_block() {
  kxfix::InsertSpec spec;
  spec.size[0] = 60;
  spec.size[1] = 50;
  spec.size[2] = 20;
  spec.pockets.push_back(kxfix::Pocket{10, 10, 40, 30, 10});
  return kxfix::mould_insert(spec);
}

// The distance of a point inside the pocket from its nearest wall.
double from_walls(double x, double y) { return std::min({x - 10, 50 - x, y - 10, 40 - y}); }

// The distance of a point from an axis-aligned rectangle (0 inside it).
double from_rect(double x, double y, double x0, double y0, double x1, double y1) {
  return std::hypot(std::max({x0 - x, x - x1, 0.0}), std::max({y0 - y, y - y1, 0.0}));
}

TEST(GenerateCavity, APocketIsRoughedLevelByLevelClearOfItsWalls) {
  struct Row {
    const char* name;
    double part_stock, floor_stock;
    bool turned_mcs;
  };
  // The floor is reached at its stock; the walls keep the radius plus the
  // part stock, an undersize electrode's negative stock included, which
  // takes the block's own sides (the blank's) too, down to its bottom; an
  // MCS turned and moved in its XY plane changes nothing in absolute terms.
  const Row rows[] = {
      {"stock", 0.5, 0.2, false}, {"no stock", 0, 0, false}, {"undersize", -0.2, -0.1, false}, {"turned MCS", 0.5, 0.2, true}};
  const double origin[3] = {7, -3, 0}, turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop(r.turned_mcs ? origin : nullptr, r.turned_mcs ? turned : nullptr);
    shop.add_part(pocket_block());
    tag_t tool = shop.tool("D12", 10, 0);
    tag_t op = shop.operation("CAVITY_MILL", tool);
    set_d(op, UF_PARAM_STOCK_PART, r.part_stock);
    set_d(op, UF_PARAM_STOCK_FLOOR, r.floor_stock);
    set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is);
    set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2);
    set_i(op, UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_periphery);
    set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
    set_d(op, UF_PARAM_STEPOVER_DIST, 4);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    // From the block's top at 20 down to its bottom at 0 by 2: the levels in
    // the pocket, then its floor raised by the floor stock.
    std::vector<double> expected = {18, 16, 14, 12, 10 + r.floor_stock};
    if (r.part_stock < 0) expected = {18, 16, 14, 12, 10, 10 + r.floor_stock, 8, 6, 4, 2, 0};
    std::vector<double> got = cut_levels(*path);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
    double closest = 1e9;
    for (const Motion& m : path->motions) {
      if (m.kind != MotionKind::Cut && m.kind != MotionKind::Stepover && m.kind != MotionKind::Engage) continue;
      bool in_pocket = from_walls(m.end[0], m.end[1]) > 0;
      closest = std::min(closest, in_pocket ? from_walls(m.end[0], m.end[1]) : from_rect(m.end[0], m.end[1], 0, 0, 60, 50));
      if (in_pocket) EXPECT_GE(m.end[2], 10 + r.floor_stock - 1e-6);
    }
    // Every point keeps the radius plus the stock, and the walls are reached.
    EXPECT_GE(closest, 5 + r.part_stock - 1e-6);
    EXPECT_LE(closest, 5 + r.part_stock + 0.01);
    // Moves between the levels leave over the clearance plane.
    EXPECT_FALSE(of_kind(*path, MotionKind::Engage).empty());
    for (const Motion& m : of_kind(*path, MotionKind::Rapid)) EXPECT_NEAR(m.end[2], 50, 1e-9);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// A frustum leaning 17 degrees, 20 high, from diameter 30 to 18: its
// sections are ellipses, which no arc fits, so passes round it stay chains
// of straight cuts.
// A cone from the origin along `axis`, its height and diameters as the
// modelling call takes them (texts).
tag_t cone_along(double axis[3], const char* height, const char* bottom, const char* top) {
  double origin[3] = {0, 0, 0};
  std::string h = height, b = bottom, t = top;
  char* diameters[2] = {b.data(), t.data()};
  tag_t feature = NULL_TAG, cone = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, h.data(), diameters, axis, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &cone), 0);
  return cone;
}

tag_t leaning_frustum() {
  double lean[3] = {std::sin(17 * M_PI / 180), 0, std::cos(17 * M_PI / 180)};
  return cone_along(lean, "20", "30", "18");
}

TEST(GenerateCavity, RoughingAroundAFreeformWallIsWrittenNoFinerThanItsTolerance) {
  Shop shop;
  shop.add_part(leaning_frustum());
  shop.auto_blank(8);
  tag_t op = flat_roughing(shop, 0.25, 2);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  const double tolerance = 0.005;   // the default when the part names none
  auto [straight, needless] = kxtest::needless_straight_cuts(*path, tolerance);
  EXPECT_GT(straight, 100u);
  EXPECT_EQ(needless, 0u) << "of " << straight << " straight cuts";
}

// The leaning frustum's base is square to its axis, so on the side it
// leans from, the base's rim stands 15 sin 17 = 4.4 mm up and overhangs:
// the material above a roughing level reaches out farther than the
// level's section, most where the rim lies between two levels. The
// frustum is the convex hull of its two end circles: the path check's
// swept tool against that hull gives the true distance of every motion,
// sharing nothing with the roughing.
TEST(GenerateCavity, RoughingKeepsItsStockUnderALeaningFrustumsRim) {
  struct Row {
    double stock, depth_per_cut;
  };
  const Row rows[] = {{0.25, 2}, {0.25, 1.5}, {0, 2}, {0.25, 1}, {0, 3}};
  const double lean = 17 * M_PI / 180;
  // The axis and two directions square to it.
  const ncv::Vec axis{std::sin(lean), 0, std::cos(lean)}, u{std::cos(lean), 0, -std::sin(lean)}, v{0, 1, 0};
  // A circle of the frustum: centre on the axis, radius, square to it (the
  // direction taken in its own plane's axes, so that a direction nearly
  // along the axis still gives a point of the circle).
  auto circle_support = [&](ncv::Vec centre, double radius, ncv::Vec d) {
    double a = ncv::dot(d, u), b = ncv::dot(d, v), l = std::hypot(a, b);
    return l < 1e-300 ? centre : centre + (radius * a / l) * u + (radius * b / l) * v;
  };
  auto frustum = [&](ncv::Vec d) {
    ncv::Vec a = circle_support({0, 0, 0}, 15, d), b = circle_support(20 * axis, 9, d);
    return ncv::dot(a, d) >= ncv::dot(b, d) ? a : b;
  };
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  for (const Row& r : rows) {
    SCOPED_TRACE("stock " + std::to_string(r.stock) + " depth " + std::to_string(r.depth_per_cut));
    Shop shop;
    shop.add_part(leaning_frustum());
    shop.auto_blank(8);
    tag_t op = flat_roughing(shop, r.stock, r.depth_per_cut);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    double nearest = 1e9;
    std::array<double, 3> worst{}, wfrom{};
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.5, kFeedKinds);
    for (size_t i = 1; i < tips.size(); ++i) {
      ncv::Vec a{tips[i - 1][0], tips[i - 1][1], tips[i - 1][2]}, b{tips[i][0], tips[i][1], tips[i][2]};
      if (ncv::length(b - a) > 0.6) continue;   // the jump from one motion's end to the next feed motion
      double d = ncv::swept_tool_to_convex(d10, a, b, frustum, nearest);
      if (d < nearest) {
        nearest = d;
        worst = tips[i];
        wfrom = tips[i - 1];
      }
    }
    // Levels reach down past the rim, where the overhang is.
    std::vector<double> levels = cut_levels(*path);
    ASSERT_FALSE(levels.empty());
    EXPECT_LT(levels.back(), 4.4 * std::cos(lean) - 2);
    EXPECT_GE(nearest, r.stock - 0.01) << "from " << wfrom[0] << " " << wfrom[1] << " " << wfrom[2] << " to "
                                       << worst[0] << " " << worst[1] << " " << worst[2];
    EXPECT_LE(nearest, r.stock + 0.05);
  }
}

// An upright cone 10 high, diameter 40 at z 0 to 20 at its flat top: its
// wall slopes at 45 degrees.
tag_t cone_at_45() {
  double up[3] = {0, 0, 1};
  return cone_along(up, "10", "40", "20");
}

// A frustum whose wall slopes 45 degrees, from radius 20 at z 0 to 10 at
// z 10: roughing with a 10 mm flat mill keeps its 0.25 stock from the
// sloping wall along the wall's normal, not only across. In the plane
// through the frustum's axis and the tool's, the tool's nearest point is
// its bottom edge on the axis side: its distance from the frustum's
// section (a trapezoid) is the tool's distance from the frustum.
TEST(GenerateCavity, RoughingKeepsItsStockAlongASlopingWallsNormal) {
  Shop shop;
  shop.add_part(cone_at_45());
  shop.auto_blank(10);
  tag_t op = flat_roughing(shop, 0.25, 1);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  // The trapezoid (r, z): (0, 0), (20, 0), (10, 10), (0, 10).
  auto from_section = [](double r, double z) {
    auto seg = [](double px, double py, double ax, double ay, double bx, double by) {
      double ex = bx - ax, ey = by - ay, t = std::clamp(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
      return std::hypot(px - ax - t * ex, py - ay - t * ey);
    };
    bool inside = z >= 0 && z <= 10 && r <= 20 - z;
    if (inside) return 0.0;
    return std::min({seg(r, z, 0, 0, 20, 0), seg(r, z, 20, 0, 10, 10), seg(r, z, 10, 10, 0, 10)});
  };
  double nearest = 1e9;
  size_t on_slope = 0;
  for (auto [x, y, z] : tip_positions(*path, 0.05, kFeedKinds)) {
    double rho = std::hypot(x, y);
    double d = from_section(std::max(rho - 5, 0.0), z);
    if (z > 0 && z < 10 && rho - 5 < 20 - z + 1) ++on_slope;
    nearest = std::min(nearest, d);
  }
  EXPECT_GT(on_slope, 100u);
  EXPECT_GE(nearest, 0.25 - 0.01);
  EXPECT_LE(nearest, 0.25 + 0.02);
}

TEST(GenerateCavity, ATaperedFlankKeepsItsWidthFromThePocketWalls) {
  // A 10 mm flat mill whose flank leans out 6 degrees over 8 mm of flutes:
  // at each level the flank below the pocket's top (z 20) stands wider
  // than the tip, so the tip keeps further from the walls the deeper it is.
  const double taper = 6 * M_PI / 180, flutes = 8;
  Shop shop;
  shop.add_part(pocket_block());
  tag_t tool = shop.tool("D12", 10, 0);
  set_d(tool, UF_PARAM_TL_TAPER_ANG, taper);
  set_d(tool, UF_PARAM_TL_FLUTE_LN, flutes);
  tag_t op = shop.operation("CAVITY_MILL", tool);
  set_d(op, UF_PARAM_STOCK_PART, 0.2);
  set_d(op, UF_PARAM_STOCK_FLOOR, 0);
  set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2);
  set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
  set_d(op, UF_PARAM_STEPOVER_DIST, 4);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  // The flank's reach at the walls' top above a tip at z, with the stock
  // kept along the flank's normal.
  auto keep = [&](double z) { return 5 + std::min(flutes, 20 - z) * std::tan(taper) + 0.2 / std::cos(taper); };
  std::map<long, double> closest;   // by level (z in hundredths)
  for (const Motion& m : path->motions) {
    if (m.kind != MotionKind::Cut && m.kind != MotionKind::Stepover) continue;
    long level = std::lround(m.end[2] * 100);
    double d = from_walls(m.end[0], m.end[1]);
    closest[level] = closest.count(level) ? std::min(closest[level], d) : d;
  }
  ASSERT_FALSE(closest.empty());
  for (auto [level, d] : closest) {
    double z = level / 100.0;
    SCOPED_TRACE("level " + std::to_string(z));
    EXPECT_GE(d, keep(z) - 0.02);   // sections every 2 mm up the flank
    EXPECT_LE(d, keep(z) + 0.05);
  }
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// The least distance from the point to the tool swept along the tips'
// positions (a path's feed motions, arcs in chords of 0.2 mm, well inside
// their tolerance on the radii here): what the path leaves on the face the
// point lies on.
double left_at(const ncv::Tool& tool, const std::vector<std::array<double, 3>>& tips, ncv::Vec q) {
  double nearest = 1e9;
  for (size_t i = 1; i < tips.size(); ++i) {
    // A piece whose plan box lies farther from the point than the tool's
    // radius and the nearest so far cannot come nearer (the swept distance
    // passes it by for the same reason): most of a path, tested for the
    // price of four comparisons.
    const double reach = tool.diameter / 2 + nearest;
    const auto &ta = tips[i - 1], &tb = tips[i];
    if (q.x < std::min(ta[0], tb[0]) - reach || q.x > std::max(ta[0], tb[0]) + reach ||
        q.y < std::min(ta[1], tb[1]) - reach || q.y > std::max(ta[1], tb[1]) + reach)
      continue;
    ncv::Vec a{ta[0], ta[1], ta[2]}, b{tb[0], tb[1], tb[2]};
    if (ncv::length(b - a) > 0.3) continue;   // the jump from one motion's end to the next feed motion
    nearest = std::min(nearest, ncv::swept_tool_to_point(tool, a, b, q, nearest));
  }
  return nearest;
}

// A bull nose roughing a 45-degree cone (diameter 40 at z 0 to 20 at its
// flat top, z 10) at 0.25 stock, 0.5 a level: its corner reaches the slope
// at the stock, where a sharp end would stand r (sqrt 2 - 1), 0.21 more,
// off; between the levels no more than the corner's cusp on the slope
// (0.146) stays over it. The cone's convex top edge is a floor a little
// above a level: passed round no nearer than the stock. The points'
// distance to the tool swept along the path shares nothing with the
// roughing; a ball's round takes the slope the same way, a little more
// coarsely.
TEST(GenerateCavity, ABullNosesCornerTakesASlopeToItsStock) {
  struct Row {
    const char* name;
    double diameter, corner, cusp, slack;
  };
  // A ball's round is sectioned more coarsely (64 sections for 3.25 mm of
  // round): up to 0.06 more stays on the slope.
  const Row rows[] = {{"D10R0.5", 10, 0.5, 0.146, 0.05}, {"D10R1", 10, 1, 0.077, 0.05}, {"B6", 6, 3, 0.022, 0.09}};
  const double stock = 0.25;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    shop.add_part(cone_at_45());
    shop.auto_blank(8);
    tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", r.diameter, r.corner));
    set_d(op, UF_PARAM_STOCK_PART, stock);
    set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_floor_same);
    set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    ncv::Tool tool;
    ASSERT_TRUE(ncv::tool_from_name(r.corner * 2 >= r.diameter ? "B6" : r.name, tool));
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
    double least = 1e9, most = 0;
    ncv::Vec thickest{};
    for (double z = 1; z <= 9; z += 0.125)
      for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + z, rad = 20 - z;
        ncv::Vec q{rad * std::cos(a), rad * std::sin(a), z};
        double left = left_at(tool, tips, q);
        least = std::min(least, left);
        if (left > most) most = left, thickest = q;
      }
    // The top edge, a floor 0.25 above the level at 9.75.
    for (int k = 0; k < 16; ++k)
      least = std::min(least, left_at(tool, tips, {10 * std::cos(k * M_PI / 8), 10 * std::sin(k * M_PI / 8), 10}));
    EXPECT_GE(least, stock - 0.01);
    EXPECT_LE(most, stock + r.cusp + r.slack) << "at " << thickest.x << " " << thickest.y << " " << thickest.z;
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// Walls near the automatic blank's side: the blank 1 mm out (the template
// programming's default) or less, a D10 stepping 5, so that the wall lies
// well within the half step the outer pass overlaps the blank's edge by.
// Every wall point between the levels' heights keeps the 0.25 stock and
// no more than that and the tolerance: a flat mill's flank leaves no
// scallop on a vertical wall. The points' distance to the swept tool
// shares nothing with the roughing. A round part in a blank whose sides
// come nearer it than the tool's width took the region apart in four
// corners, each entered from above at every level; along its wall it is
// one region, entered once a level.
TEST(GenerateCavity, WallsNearTheBlanksSideArePassedAlongAtTheirStock) {
  struct Row {
    const char* name;
    bool round;
    double offsets[4];   // X-, X+, Y-, Y+
  };
  const Row rows[] = {{"box, 1 round", false, {1, 1, 1, 1}},
                      {"box, 1 on one side", false, {1, 6, 6, 6}},
                      {"box, 0.4 round", false, {0.4, 0.4, 0.4, 0.4}},
                      {"round, 1 round", true, {1, 1, 1, 1}}};
  const double stock = 0.25;
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    // A 30 x 20 block or a cylinder of diameter 20, 12 high from z 0.
    shop.add_part(r.round ? kxfix::cylinder(0, 0, 0, 20, 12) : kxfix::block(-15, -10, 0, 30, 20, 12));
    double offsets[6] = {r.offsets[0], r.offsets[1], r.offsets[2], r.offsets[3], 0, 0};
    ASSERT_EQ(UF_CAM_set_auto_blank(shop.workpiece, UF_CAM_auto_block_type, offsets), 0);
    tag_t op = flat_roughing(shop, stock, 3);
    set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
    set_d(op, UF_PARAM_STEPOVER_DIST, 5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
    std::vector<ncv::Vec> wall;
    for (double z = 0.5; z < 12; z += 1.5)
      if (r.round) {
        for (int k = 0; k < 24; ++k) wall.push_back({10 * std::cos(k * M_PI / 12), 10 * std::sin(k * M_PI / 12), z});
      } else {
        for (double t = -13; t <= 13; t += 2) wall.push_back({t, -10, z}), wall.push_back({t, 10, z});
        for (double t = -8; t <= 8; t += 2) wall.push_back({-15, t, z}), wall.push_back({15, t, z});
      }
    double least = 1e9, most = 0;
    ncv::Vec thickest{};
    for (const ncv::Vec& q : wall) {
      double left = left_at(d10, tips, q);
      least = std::min(least, left);
      if (left > most) most = left, thickest = q;
    }
    EXPECT_GE(least, stock - 0.01);
    EXPECT_LE(most, stock + 0.01) << "at " << thickest.x << " " << thickest.y << " " << thickest.z;
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
    if (r.round) {
      EXPECT_EQ(of_kind(*path, MotionKind::Engage).size(), cut_levels(*path).size());
    }
  }
}

// A blank half a millimetre over the top of a 20 x 20 x 6 block and
// levels half a millimetre apart: one level lies at the block's top face.
// The section just above it holds nothing; the walls just below it keep
// the part stock, not only what the sections round the tool's bottom edge
// keep (0.185 of a 0.2 stock).
TEST(GenerateCavity, ALevelAtATopFaceKeepsThePartStockFromTheWallsBelowIt) {
  Shop shop;
  shop.add_part(kxfix::block(0, 0, 0, 20, 20, 6));
  double offsets[6] = {8, 8, 8, 8, 0.5, 0};
  ASSERT_EQ(UF_CAM_set_auto_blank(shop.workpiece, UF_CAM_auto_block_type, offsets), 0);
  tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", 12, 0));
  set_d(op, UF_PARAM_STOCK_PART, 0.2);
  set_d(op, UF_PARAM_STOCK_FLOOR, 0.1);
  set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  std::vector<double> levels = cut_levels(*path);
  ASSERT_NE(std::find_if(levels.begin(), levels.end(), [](double z) { return std::abs(z - 6) < 1e-6; }), levels.end());
  double nearest = 1e9;
  for (const Motion& m : path->motions)
    if (m.kind == MotionKind::Cut && m.end[2] < 6 + 1e-6) nearest = std::min(nearest, from_rect(m.end[0], m.end[1], 0, 0, 20, 20));
  EXPECT_GE(nearest, 6 + 0.2 - 1e-3);
}

// A blank that stands just the floor stock over the block's top (the
// planner's automatic blank over an electrode's tip), the path then moved
// down by a spark gap as the planner moves it: the top face keeps the
// floor stock less the gap, not the blank's whole offset. Before the
// move the level at the blank's top cuts nothing, so it is passed over the
// face all the same. Judged by the face's points against the D10 swept
// along the moved path.
// The feed positions of a D10 roughing of the body, 0.5 a level, its blank
// `stock` over its top, moved down by `gap` as the spark-gap method moves
// it (none when the path is not made).
std::vector<std::array<double, 3>> roughed_and_moved(Shop& shop, tag_t body, double stock, double gap, tag_t* op) {
  shop.add_part(body);
  double offsets[6] = {8, 8, 8, 8, stock, 0};
  EXPECT_EQ(UF_CAM_set_auto_blank(shop.workpiece, UF_CAM_auto_block_type, offsets), 0);
  *op = flat_roughing(shop, stock, 0.5);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(*op);
  if (!path) return {};
  EXPECT_FALSE(kx::cam::path_gouges(*op, *path));
  std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
  for (auto& t : tips) t[2] -= gap;
  return tips;
}

TEST(GenerateCavity, AFlatUnderABlankJustItsFloorStockThickIsPassedOverAtThatLevel) {
  const double stock = 0.25, gap = 0.05;
  Shop shop;
  tag_t op = NULL_TAG;
  std::vector<std::array<double, 3>> tips = roughed_and_moved(shop, kxfix::block(0, 0, 0, 20, 20, 6), stock, gap, &op);
  ASSERT_FALSE(tips.empty());
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  double most = 0;
  for (double x = 1; x < 20; x += 3)
    for (double y = 1; y < 20; y += 3) most = std::max(most, left_at(d10, tips, ncv::Vec{x, y, 6}));
  EXPECT_NEAR(most, stock - gap, 0.01);
}

// The same with tops that are not planar, the blank their stock over them:
// a 20 x 20 block whose top is a sphere of radius 400 over its middle (0.25
// lower at the corners, a freeform electrode's tip as the roughing sees
// it), and a dome (a sphere of radius 10 standing 6 over its base). Neither
// has a flat for a level, and the first level under the top held the tool
// off the whole section: the moved path left the blank on them (the stock,
// the gap and the rise). Now a level at the top passes over them, so that
// the moved path leaves each point within a level's depth of the top the
// level's height less the gap over it. Judged by the face's points against
// the D10 swept along the moved path.
TEST(GenerateCavity, AFreeformTopUnderABlankJustItsStockThickIsPassedOverAtItsTop) {
  struct Row {
    const char* name;
    double radius, step;  // the sphere's, the points' spacing
  };
  const Row rows[] = {{"nearly level top", 400, 3}, {"dome", 10, 1}};
  const double stock = 0.25, gap = 0.05, top = 6, depth = 0.5;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto surface = [&](double x, double y) {
      return top - r.radius + std::sqrt(r.radius * r.radius - std::pow(x - 10, 2) - std::pow(y - 10, 2));
    };
    Shop shop;
    double centre[3] = {10, 10, top - r.radius};
    std::string diameter = std::to_string(2 * r.radius);
    tag_t feature = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter.data(), &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    ASSERT_EQ(UF_MODL_intersect_bodies(body, kxfix::block(0, 0, 0, 20, 20, 10)), 0);
    tag_t op = NULL_TAG;
    std::vector<std::array<double, 3>> tips = roughed_and_moved(shop, body, stock, gap, &op);
    ASSERT_FALSE(tips.empty());
    ncv::Tool d10;
    ASSERT_TRUE(ncv::tool_from_name("D10", d10));
    int judged = 0;
    for (double x = 1; x < 20; x += r.step)
      for (double y = 1; y < 20; y += r.step) {
        double z = std::pow(x - 10, 2) + std::pow(y - 10, 2) < r.radius * r.radius ? surface(x, y) : -1;
        if (z < top - depth + stock) continue;
        ++judged;
        EXPECT_NEAR(left_at(d10, tips, ncv::Vec{x, y, z}), top + stock - gap - z, 0.01) << x << " " << y;
      }
    EXPECT_GT(judged, 0);
  }
}

// Cavity roughing with a D10 of the part body in an automatic block 12 mm
// beyond it all round, from its top down, keeping `part_stock`.
tag_t roughing_in_block(Shop& shop, tag_t body, double part_stock) {
  shop.add_part(body);
  double offsets[6] = {12, 12, 12, 12, 0, 0};
  EXPECT_EQ(UF_CAM_set_auto_blank(shop.workpiece, UF_CAM_auto_block_type, offsets), 0);
  tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", 10, 0));
  EXPECT_EQ(UF_PARAM_set_double_value(op, UF_PARAM_STOCK_PART, part_stock), 0);
  return op;
}

TEST(GenerateOverhang, APartOverhangingALevelKeepsTheToolOutBelowIt) {
  // A 10 x 10 stem from z 0 to 15 under a 30 x 30 cap up to z 20, both about
  // (30, 30): below the cap the tool's shank would strike it, so no level
  // under z 15 cuts within the radius and stock of the cap's outline.
  Shop shop;
  tag_t stem = kxfix::block(25, 25, 0, 10, 10, 15);
  tag_t cap = kxfix::block(15, 15, 15, 30, 30, 5);
  ASSERT_EQ(UF_MODL_unite_bodies(stem, cap), 0);
  tag_t op = roughing_in_block(shop, stem, 0.3);
  set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_floor_same);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 3);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  auto outside_cap = [](double x, double y) {
    double dx = std::max(std::abs(x - 30) - 15, 0.0), dy = std::max(std::abs(y - 30) - 15, 0.0);
    return std::hypot(dx, dy);
  };
  size_t below = 0;
  for (const Motion& m : path->motions) {
    if (m.kind != MotionKind::Cut && m.kind != MotionKind::Stepover) continue;
    if (m.end[2] >= 15) continue;
    ++below;
    EXPECT_GE(outside_cap(m.end[0], m.end[1]), 5 + 0.3 - 1e-6) << m.end[0] << " " << m.end[1] << " " << m.end[2];
  }
  EXPECT_GT(below, 0u);   // the blank round the cap is still roughed down to the bottom
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));

  // Z-level finishing: the cap's walls are finished, but under the cap the
  // stem cannot be reached and nothing else is there to finish, so no
  // contour runs below it (neither round the stem nor, in the air, round
  // the cap's outline).
  tag_t finish = shop.operation("ZLEVEL_PROFILE", shop.tool("D12", 10, 0));
  set_d(finish, UF_PARAM_STOCK_PART, 0);
  set_d(finish, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 3);
  std::shared_ptr<ToolPath> contours = kx::cam::generate_path(finish);
  ASSERT_TRUE(contours);
  size_t on_cap = 0;
  for (const Motion& m : contours->motions) {
    if (m.kind != MotionKind::Cut) continue;
    EXPECT_GE(m.end[2], 15 - 1e-6) << m.end[0] << " " << m.end[1] << " " << m.end[2];
    if (m.end[2] >= 15) ++on_cap;
  }
  EXPECT_GT(on_cap, 0u);
  EXPECT_FALSE(kx::cam::path_gouges(finish, *contours));
}

TEST(GenerateCavity, AStepInAWallChangesTheSectionExactlyAtTheStep) {
  // A boss in two tiers, its walls running through both: up to z 10 the
  // lower tier, above it the upper one. A level above 10 is roughed to
  // the radius and stock from the upper tier, one below from the lower;
  // levels of one tier are the same, the tiers never mixed.
  struct Row {
    const char* name;
    bool round;
  };
  const Row rows[] = {{"blocks", false}, {"cylinders", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t lower = r.round ? kxfix::cylinder(20, 15, 0, 30, 10) : kxfix::block(0, 0, 0, 40, 30, 10);
    tag_t upper = r.round ? kxfix::cylinder(20, 15, 10, 14, 10) : kxfix::block(0, 0, 10, 20, 30, 10);
    ASSERT_EQ(UF_MODL_unite_bodies(lower, upper), 0);
    tag_t op = roughing_in_block(shop, lower, 0.3);
    set_d(op, UF_PARAM_STOCK_FLOOR, 0);
    set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is);
    set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2.5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    // The distance of the tool's axis from the tier it meets at tip height z
    // (a tip on the step stands above the lower tier).
    auto from_tier = [&](double x, double y, double z) {
      bool up = z >= 10 - 1e-6;
      if (r.round) return std::hypot(x - 20, y - 15) - (up ? 7 : 15);
      return from_rect(x, y, 0, 0, up ? 20 : 40, 30);
    };
    std::map<long, double> closest;   // by level, in micrometres
    for (const Motion& m : of_kind(*path, MotionKind::Cut)) {
      long level = std::lround(m.end[2] * 1000);
      double d = from_tier(m.end[0], m.end[1], m.end[2]);
      closest[level] = closest.count(level) ? std::min(closest[level], d) : d;
    }
    ASSERT_GE(closest.size(), 7u);
    for (const auto& [level, d] : closest) {
      SCOPED_TRACE(level);
      EXPECT_GE(d, 5.3 - 1e-6);
      EXPECT_LE(d, 5.3 + 0.01);
    }
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

TEST(GenerateCavity, ACheckBodyIsAvoidedByItsCheckStock) {
  Shop shop;
  shop.add_part(pocket_block());
  tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", 10, 0));
  set_d(op, UF_PARAM_STOCK_PART, 0);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 5);
  std::shared_ptr<ToolPath> through = kx::cam::generate_path(op);
  // A clamp standing in the pocket, from its floor up above the block.
  tag_t clamp = kxfix::block(25, 20, 10, 10, 10, 15);
  ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_check, 1, &clamp, nullptr), 0);
  ASSERT_EQ(UF_CAMGEOM_set_check_stock(op, 1), 0);
  std::shared_ptr<ToolPath> around = kx::cam::generate_path(op);
  ASSERT_TRUE(through && around);
  double closest = 1e9;
  for (const Motion& m : of_kind(*around, MotionKind::Cut)) {
    double dx = std::max({25 - m.end[0], 0.0, m.end[0] - 35}), dy = std::max({20 - m.end[1], 0.0, m.end[1] - 30});
    closest = std::min(closest, std::hypot(dx, dy));
  }
  EXPECT_GE(closest, 5 + 1 - 1e-6);
  EXPECT_LE(closest, 5 + 1 + 0.01);
  EXPECT_FALSE(kx::cam::path_gouges(op, *around));
  EXPECT_TRUE(kx::cam::path_gouges(op, *through));   // the path made before the clamp runs through it
  // Moved 0.5 toward the clamp (and a pocket wall) on purpose: allowed that
  // much, it comes no nearer the clamp than its check stock less the move.
  ToolPath moved = *around;
  moved.start[0] += 0.5;
  for (Motion& m : moved.motions) {
    m.end[0] += 0.5;
    m.centre[0] += 0.5;
  }
  EXPECT_TRUE(kx::cam::path_gouges(op, moved, 0));
  EXPECT_TRUE(kx::cam::path_gouges(op, moved, 0.4));
  EXPECT_FALSE(kx::cam::path_gouges(op, moved, 0.6));
}

// ---- fixed contour

// A hemisphere of radius 20 standing on z = 0.
tag_t hemisphere() {
  double centre[3] = {0, 0, 0};
  char diameter[] = "40";
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  EXPECT_EQ(UF_MODL_subtract_bodies(body, kxfix::block(-30, -30, -30, 60, 60, 30)), 0);
  return body;
}

TEST(GenerateContour, ABallFollowsTheOffsetOfAHemisphere) {
  struct Row {
    const char* name;
    double stock, angle_deg;
  };
  const Row rows[] = {{"on the surface", 0, 0}, {"with stock, lines at 45 degrees", 0.5, 45}, {"undersize", -0.2, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    shop.add_part(hemisphere());
    tag_t op = shop.operation("FIXED_CONTOUR", shop.tool("R5", 6, 3));
    set_d(op, UF_PARAM_STOCK_PART, r.stock);
    set_d(op, UF_PARAM_STEPOVER_DIST, 1.5);
    set_i(op, UF_PARAM_CUT_ANGLE_METHOD, UF_PARAM_cut_angle_method_user_defined);
    set_d(op, UF_PARAM_CUT_ANGLE, r.angle_deg);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    // The ball's centre on the sphere's offset by the ball's radius and the
    // stock, or its tip on the part's bottom where the sphere is out of
    // reach. Measured along the surface's normal: on the steep flanks a
    // height differs by that error over the slope's cosine.
    auto error = [&](double x, double y, double z) {
      double reach = 23 + r.stock, rho = std::hypot(x, y);
      double on_sphere = rho < reach ? std::sqrt(reach * reach - rho * rho) - 3 : -1;
      if (on_sphere <= 0) return std::abs(z);
      return std::abs(std::hypot(rho, z + 3) - reach);
    };
    std::vector<Motion> cuts = of_kind(*path, MotionKind::Cut);
    ASSERT_GT(cuts.size(), 100u);
    double worst = 0, top = 0;
    const double* prev = path->start;
    double c = std::cos(r.angle_deg * M_PI / 180), s = std::sin(r.angle_deg * M_PI / 180);
    for (const Motion& m : path->motions) {
      if (m.kind == MotionKind::Cut || m.kind == MotionKind::Stepover) {
        worst = std::max(worst, error(m.end[0], m.end[1], m.end[2]));
        top = std::max(top, m.end[2]);
      }
      if (m.kind == MotionKind::Cut) {
        // Cuts run along the lines at the cut angle.
        double dx = m.end[0] - prev[0], dy = m.end[1] - prev[1];
        EXPECT_NEAR(dx * s - dy * c, 0, 1e-6);
      }
      prev = m.end;
    }
    EXPECT_LE(worst, 0.001);
    EXPECT_GT(top, 20 + r.stock - 0.1);   // the lines cross the top
  }
}

// ---- z-level

// A Z-level profile with the tool, its stock and depth per cut, on a
// workpiece whose automatic blank stands `offset` out round the part.
// The closed loop of curves extruded along +Y by `length`; its body.
tag_t extruded_along_y(const std::vector<tag_t>& curves, double length) {
  uf_list_p_t loop = nullptr, features = nullptr;
  UF_MODL_create_list(&loop);
  for (tag_t c : curves) UF_MODL_put_list_item(loop, c);
  std::string high = std::to_string(length);
  char taper[] = "0", low[] = "0";
  char* limits[2] = {low, high.data()};
  double origin[3] = {0, 0, 0}, along[3] = {0, 1, 0};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (UF_MODL_create_extruded(loop, taper, limits, origin, along, UF_NULLSIGN, &features) == 0 &&
      UF_MODL_ask_list_item(features, 0, &feature) == 0)
    UF_MODL_ask_feat_body(feature, &body);
  UF_MODL_delete_list(&loop);
  UF_MODL_delete_list(&features);
  return body;
}

// The straight lines from each corner to the next (the last to the first
// when `closed`).
std::vector<tag_t> lines_through(const std::vector<std::array<double, 3>>& corners, bool closed) {
  std::vector<tag_t> out;
  for (size_t k = 0; k + (closed ? 0 : 1) < corners.size(); ++k) {
    UF_CURVE_line_t line;
    std::copy(corners[k].begin(), corners[k].end(), line.start_point);
    const auto& next = corners[(k + 1) % corners.size()];
    std::copy(next.begin(), next.end(), line.end_point);
    tag_t made = NULL_TAG;
    if (UF_CURVE_create_line(&line, &made) == 0) out.push_back(made);
  }
  return out;
}

tag_t zlevel_with_blank(Shop& shop, double offset, tag_t tool, double stock, double depth_per_cut) {
  shop.auto_blank(offset);
  tag_t op = shop.operation("ZLEVEL_PROFILE", tool);
  set_d(op, UF_PARAM_STOCK_PART, stock);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, depth_per_cut);
  return op;
}

// A block from z 0 up to a B-spline through the (x, z) points, its ends
// upright at the first and last x, extruded along +Y by `length`; its body
// (NULL_TAG when the kernel refuses it).
tag_t under_spline(const std::vector<std::array<double, 2>>& top, double length) {
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(top.size());
  std::memset(pts.data(), 0, pts.size() * sizeof pts[0]);
  for (size_t i = 0; i < top.size(); ++i) {
    pts[i].point[0] = top[i][0];
    pts[i].point[2] = top[i][1];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  const auto &first = top.front(), &last = top.back();
  tag_t spline = NULL_TAG;
  std::vector<tag_t> profile =
      lines_through({{last[0], 0, last[1]}, {last[0], 0, 0}, {first[0], 0, 0}, {first[0], 0, first[1]}}, false);
  if (UF_CURVE_create_spline_thru_pts(3, 0, static_cast<int>(pts.size()), pts.data(), nullptr, 0, &spline) != 0 ||
      profile.size() != 3)
    return NULL_TAG;
  profile.insert(profile.begin(), spline);
  return extruded_along_y(profile, length);
}

// A block 40 x 20 whose top is a B-spline falling away to both ends along
// X (z 7.4 at x 0, 8.4 at the crown, 5.6 at x 40, extruded along Y),
// finished by fixed-axis contour with a bull nose D4R0.5 along X, 0.3
// apart, its cut area the top alone. On a slope the tool touches the
// surface off its axis, uphill: with its centre held inside the top's
// outline the band at each falling end was touched by no cut, only passed
// over by the tool's flat, up to its width times the slope higher (0.3 at
// x 40). Judged by points on the top's own surface against the bull nose
// swept along the path, the tool's shape read from its name as the NC
// verifier reads it: every point keeps the stock and no more than it, the
// corner's cusp between the lines (0.023 at 0.3 on the steepest part) and
// the tolerance.
TEST(GenerateContour, ABullNoseFinishesAFreeformTopToTheEdgesItFallsTo) {
  const double stocks[] = {0, 0.15};
  for (double stock : stocks) {
    SCOPED_TRACE(stock);
    Shop shop;
    tag_t body = under_spline({{0, 7.4}, {10, 8.3}, {20, 8.4}, {30, 7.5}, {40, 5.6}}, 20);
    ASSERT_NE(body, NULL_TAG);
    shop.add_part(body);
    tag_t face = NULL_TAG;
    double lowest = -1;
    for (tag_t f : kxfix::faces_of(body)) {
      double box[6];
      if (UF_MODL_ask_bounding_box(f, box) == 0 && box[2] > lowest) lowest = box[2], face = f;
    }
    ASSERT_GT(lowest, 5);   // the top: the one face lying wholly above the ends' lowest corner
    tag_t op = shop.operation("FIXED_CONTOUR", shop.tool("D12", 4, 0.5));
    ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_cut_area, 1, &face, nullptr), 0);
    set_d(op, UF_PARAM_STOCK_PART, stock);
    set_d(op, UF_PARAM_STEPOVER_DIST, 0.3);
    set_i(op, UF_PARAM_CUT_ANGLE_METHOD, UF_PARAM_cut_angle_method_user_defined);
    set_d(op, UF_PARAM_CUT_ANGLE, 0);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    ncv::Tool tool;
    ASSERT_TRUE(ncv::tool_from_name("D4R0.5", tool));
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
    double least = 1e9, most = 0;
    ncv::Vec thickest{};
    double uv[4];
    ASSERT_EQ(UF_MODL_ask_face_uv_minmax(face, uv), 0);
    for (int i = 0; i <= 160; ++i)
      for (int j = 0; j <= 4; ++j) {
        double param[2] = {uv[0] + (uv[1] - uv[0]) * i / 160, uv[2] + (uv[3] - uv[2]) * j / 4};
        double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
        ASSERT_EQ(UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, radii), 0);
        double left = left_at(tool, tips, {p[0], p[1], p[2]});
        least = std::min(least, left);
        if (left > most) most = left, thickest = {p[0], p[1], p[2]};
      }
    EXPECT_GE(least, stock - 0.01);
    EXPECT_LE(most, stock + 0.023 + 0.01) << "at " << thickest.x << " " << thickest.y << " " << thickest.z;
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// Points on the body's faces whose boxes lie below `below`, on a grid of
// each face's parameters, those the face holds (its own nearest point).
std::vector<std::array<double, 3>> points_on_faces(tag_t body, double below, int per_side) {
  std::vector<std::array<double, 3>> out;
  for (tag_t face : kxfix::faces_of(body)) {
    double box[6], uv[4];
    if (UF_MODL_ask_bounding_box(face, box) != 0 || box[5] > below || UF_MODL_ask_face_uv_minmax(face, uv) != 0) continue;
    for (int i = 0; i <= per_side; ++i)
      for (int j = 0; j <= per_side; ++j) {
        double param[2] = {uv[0] + (uv[1] - uv[0]) * i / per_side, uv[2] + (uv[3] - uv[2]) * j / per_side};
        double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2], parm[2], on[3];
        if (UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, radii) != 0) continue;
        if (UF_MODL_ask_face_parm(face, p, parm, on) != 0) continue;
        if (std::hypot(on[0] - p[0], on[1] - p[1], on[2] - p[2]) < 1e-4) out.push_back({p[0], p[1], p[2]});
      }
  }
  return out;
}

// The tool's tip positions turned into its own frame (MCS rows X, Y, Z
// about the origin), where it stands along +Z.
std::vector<ncv::Vec> in_tool_frame(const std::vector<std::array<double, 3>>& points, const double* axes) {
  std::vector<ncv::Vec> out;
  for (const auto& p : points)
    out.push_back({axes[0] * p[0] + axes[1] * p[1] + axes[2] * p[2], axes[3] * p[0] + axes[4] * p[1] + axes[5] * p[2],
                   axes[6] * p[0] + axes[7] * p[1] + axes[8] * p[2]});
  return out;
}

// The link rod's head standing down from its base, finished by z-level
// with a flat mill from below (the MCS's Z down): its drafted bosses, the
// splined web and the blends between them. Points on the head's faces,
// from the faces' own surfaces, are measured against the tool swept along
// the path in its frame: none lies nearer the tool than the stock less
// the tolerance. The drop-cutter's triangles of a spline blend, unchecked
// against its surface, stood 0.16 inside it, and the contours followed
// them 0.2 into the web.
TEST(GenerateZLevel, AFreeformHeadIsFinishedClearOfItsOwnFaces) {
  const double origin[3] = {0, 0, 0}, down[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  Shop shop(origin, down);
  tag_t body = kxfix::link_rod_electrode(0, 0);
  shop.add_part(body);
  tag_t op = zlevel_with_blank(shop, 1, shop.tool("D12", 6, 0), 0, 1.2);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  std::vector<ncv::Vec> tips = in_tool_frame(tip_positions(*path, 0.2, kFeedKinds), down);
  std::vector<ncv::Vec> faces = in_tool_frame(points_on_faces(body, 14 - 1e-3, 14), down);
  ASSERT_GT(faces.size(), 2000u);
  // The moves binned by where they pass, 1 mm cells grown by the tool.
  std::map<std::pair<int, int>, std::vector<size_t>> cells;
  auto cell = [](double v) { return static_cast<int>(std::floor(v)); };
  for (size_t i = 1; i < tips.size(); ++i) {
    if (ncv::length(tips[i] - tips[i - 1]) > 0.3) continue;   // from one motion's end to the next feed motion
    for (int x = cell(std::min(tips[i].x, tips[i - 1].x) - 3); x <= cell(std::max(tips[i].x, tips[i - 1].x) + 3); ++x)
      for (int y = cell(std::min(tips[i].y, tips[i - 1].y) - 3); y <= cell(std::max(tips[i].y, tips[i - 1].y) + 3); ++y)
        cells[{x, y}].push_back(i);
  }
  double nearest = 1e9;
  ncv::Vec worst{};
  for (const ncv::Vec& q : faces) {
    auto at = cells.find({cell(q.x), cell(q.y)});
    if (at == cells.end()) continue;
    for (size_t i : at->second) {
      double d = ncv::swept_tool_to_point(d6, tips[i - 1], tips[i], q, nearest);
      if (d < nearest) nearest = d, worst = q;
    }
  }
  EXPECT_GE(nearest, -0.01) << "at " << worst.x << " " << worst.y << " " << worst.z << " (tool frame)";
  EXPECT_LT(nearest, 0.05);   // the walls are reached
}

// A ball of 20 standing on its own in a blank 2 mm larger, finished by
// z-level with a flat D10 at 0.5 a level. The dome's section at the first
// level (r 3.1) is smaller than the tool's end: going round it only, the
// tool left a pin of that radius standing up to the blank's top. Judged
// by the material model: from points on the dome's top, rays along its
// normal to where they enter the tool swept along the path (endless shank):
// none keeps more than a level's step and the slack, and no point lies
// inside the swept tool.
TEST(GenerateZLevel, ADomesTopIsCutDownToItsLevelsStep) {
  Shop shop;
  double centre[3] = {0, 0, 0};
  char diameter[] = "20";
  tag_t feature = NULL_TAG, body = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  shop.add_part(body);
  const double step = 0.5;
  tag_t op = zlevel_with_blank(shop, 2, shop.tool("D12", 10, 0), 0, step);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  std::vector<std::array<double, 3>> at = tip_positions(*path, 0.2, kFeedKinds);
  std::vector<ncv::Vec> tips;
  for (const auto& p : at) tips.push_back({p[0], p[1], p[2]});
  // The top within 8 mm of the axis, every 0.25 mm along rays from it.
  std::vector<ncv::Vec> faces;
  for (double r = 0; r <= 8; r += 0.25)
    for (int k = 0; k < (r > 0 ? 24 : 1); ++k) {
      double a = 2 * M_PI * k / 24;
      faces.push_back({r * std::cos(a), r * std::sin(a), std::sqrt(100 - r * r)});
    }
  double thickest = 0, deepest = 1e9;
  ncv::Vec worst{};
  for (const ncv::Vec& q : faces) {
    ncv::Vec n = (1.0 / 10) * q;
    double left = 5;
    for (size_t i = 1; i < tips.size(); ++i) {
      if (ncv::length(tips[i] - tips[i - 1]) > 0.3) continue;   // from one motion's end to the next
      left = std::min(left, ncv::ray_entry(d10, tips[i - 1], tips[i], q, n, 0, left));
      deepest = std::min(deepest, ncv::swept_tool_to_point(d10, tips[i - 1], tips[i], q, deepest));
    }
    if (left > thickest) thickest = left, worst = q;
  }
  EXPECT_LE(thickest, step + 0.02) << "at " << worst.x << " " << worst.y << " " << worst.z;
  EXPECT_GE(deepest, -0.01);
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// The arch of the test below on its own in a shop, with its z-level: a
// blank `over` above the crown, the levels from the crown down.
struct ShallowArch {
  static constexpr double kStep = 0.3;
  Shop shop;
  tag_t body = NULL_TAG, op = NULL_TAG;

  explicit ShallowArch(double over) {
    body = under_spline({{0, 5}, {10, 5.45}, {20, 5.6}, {30, 5.45}, {40, 5}}, 30);
    if (body == NULL_TAG) return;
    shop.add_part(body);
    op = zlevel_with_blank(shop, over, shop.tool("D12", 4, 0), 0, kStep);
    if (over > 0) UF_CUT_LEVELS_edit_top_using_z(op, 0, 5.6, kStep);
  }

  // Points on the arch on a grid of its parameters, with its normal (up).
  std::vector<std::pair<ncv::Vec, ncv::Vec>> points() const {
    std::vector<std::pair<ncv::Vec, ncv::Vec>> out;
    for (tag_t face : kxfix::faces_of(body)) {
      double box[6], uv[4];
      if (UF_MODL_ask_bounding_box(face, box) != 0 || box[5] < 5.5 || UF_MODL_ask_face_uv_minmax(face, uv) != 0) continue;
      for (int i = 0; i <= 80; ++i)
        for (int j = 0; j <= 30; ++j) {
          double param[2] = {uv[0] + (uv[1] - uv[0]) * i / 80, uv[2] + (uv[3] - uv[2]) * j / 30};
          double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
          if (UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, radii) != 0) continue;
          if (std::abs(n[2]) < 0.9) continue;   // the ends' planes, standing
          double up = n[2] < 0 ? -1 : 1;
          out.push_back({{p[0], p[1], p[2]}, {up * n[0], up * n[1], up * n[2]}});
        }
    }
    return out;
  }
};

// A block 40 x 30 whose top is a B-spline arch across X (from z 5 at its
// sides to 5.6 at x 20, extruded along Y), finished by z-level with a flat
// D4 at 0.3 a level from the arch's crown down. The level at 5.3 meets the
// arch 5.86 in from its sides, the next (5.0) only its walls: between the
// two contours a strip of the shallow ground 1.86 wide lay out of the
// tool's reach, and kept the blank's top (0.6 over the arch's foot with
// the blank at the crown). With the blank 1 mm over the crown (what a
// roughing leaves there) the crown above the first level kept it all too.
// Judged by the material model: from points on the arch, rays along its
// normal to where they enter the tool swept along the path or leave the
// blank: none keeps more than a level's step and the slack, none lies
// inside the tool.
TEST(GenerateZLevel, ShallowFreeformGroundBetweenTwoLevelsIsClearedToTheStep) {
  for (double over : {0.0, 1.0}) {
    SCOPED_TRACE(over > 0 ? "the blank 1 over the crown" : "the blank at the crown");
    ShallowArch arch(over);
    ASSERT_NE(arch.op, NULL_TAG);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(arch.op);
    ASSERT_TRUE(path);
    ncv::Tool d4;
    ASSERT_TRUE(ncv::tool_from_name("D4", d4));
    std::vector<ncv::Vec> tips;
    for (const auto& p : tip_positions(*path, 0.2, kFeedKinds)) tips.push_back({p[0], p[1], p[2]});
    double thickest = 0, deepest = 1e9;
    ncv::Vec worst{};
    const std::vector<std::pair<ncv::Vec, ncv::Vec>> on_arch = arch.points();
    ASSERT_GT(on_arch.size(), 1000u);
    for (const auto& [q, n] : on_arch) {
      double left = (5.6 + over - q.z) / n.z;
      for (size_t i = 1; i < tips.size(); ++i) {
        if (ncv::length(tips[i] - tips[i - 1]) > 0.3) continue;   // from one motion's end to the next
        left = std::min(left, ncv::ray_entry(d4, tips[i - 1], tips[i], q, n, 0, left));
        deepest = std::min(deepest, ncv::swept_tool_to_point(d4, tips[i - 1], tips[i], q, deepest));
      }
      if (left > thickest) thickest = left, worst = q;
    }
    EXPECT_LE(thickest, ShallowArch::kStep + 0.02) << "at " << worst.x << " " << worst.y << " " << worst.z;
    EXPECT_GE(deepest, -0.01);
    EXPECT_FALSE(kx::cam::path_gouges(arch.op, *path));
  }
}

const double kDraft = 5 * M_PI / 180;

// A frustum from diameter 40 at z = 0 to its top at z = 20, its wall drafted 5 degrees.
tag_t drafted_boss() {
  double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  char height[] = "20";
  std::string top = std::to_string(40 - 2 * 20 * std::tan(kDraft));
  char base[] = "40";
  char* diameters[2] = {base, const_cast<char*>(top.c_str())};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, height, diameters, up, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

double wall_radius(double z) { return 20 - z * std::tan(kDraft); }

TEST(GenerateZLevel, ContoursOfADraftedWallFollowTheToolsRealEnd) {
  struct Row {
    const char* subtype;
    double diameter, corner, stock;
  };
  // Flat, ball and bull-nose ends touch the drafted wall at different
  // heights: each contour's radius is worked out for its end.
  const Row rows[] = {{"D12", 10, 0, 0}, {"D12", 10, 0, 0.3}, {"R5", 6, 3, 0}, {"R5", 6, 3, -0.2}, {"D10R1", 10, 1, 0.3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.subtype) + " stock " + std::to_string(r.stock));
    Shop shop;
    shop.add_part(drafted_boss());
    tag_t op = zlevel_with_blank(shop, 15, shop.tool(r.subtype, r.diameter, r.corner), r.stock, 4);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    double R = r.diameter / 2, rc = r.corner;
    auto expected = [&](double z) { return R - rc + wall_radius(z + rc) + (rc + r.stock) / std::cos(kDraft); };
    std::vector<double> levels = cut_levels(*path);
    EXPECT_EQ(levels, (std::vector<double>{16, 12, 8, 4, 0}));
    double worst = 0;
    for (const Motion& m : of_kind(*path, MotionKind::Cut))
      worst = std::max(worst, std::abs(std::hypot(m.end[0], m.end[1]) - expected(m.end[2])));
    EXPECT_LE(worst, 0.003);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// A tool of the template by its subtype, diameter and corner radius.
struct ToolRow {
  const char* subtype;
  double diameter, corner;
};

// Level after level round the drafted boss, the next contour starts about
// under the last one's end: the tool steps down there at the engage feed
// instead of leaving for the clearance plane and plunging back a
// millimetre, and the steps down keep the tool as far from the wall as
// the contours do (the contour radius worked out for the tool's end).
TEST(GenerateZLevel, LevelsFollowOneAnotherDownTheWallWithoutLeaving) {
  const ToolRow rows[] = {{"D12", 10, 0}, {"R5", 6, 3}};
  for (const ToolRow& r : rows) {
    SCOPED_TRACE(r.subtype);
    Shop shop;
    shop.add_part(drafted_boss());
    tag_t op = zlevel_with_blank(shop, 15, shop.tool(r.subtype, r.diameter, r.corner), 0, 0.5);
    UF_PARAM_feedrate_t engage = {};
    engage.unit = UF_PARAM_feed_per_minute;
    engage.value = 300;
    ASSERT_EQ(UF_PARAM_set_subobj_ptr_value(op, UF_PARAM_FEED_ENGAGE, &engage), 0);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<double> levels = cut_levels(*path);
    ASSERT_EQ(levels.size(), 40u);
    // Entered from above once, left once at the end.
    EXPECT_EQ(of_kind(*path, MotionKind::Approach).size(), 1u);
    EXPECT_EQ(of_kind(*path, MotionKind::Departure).size(), 1u);
    // Every later level is entered from the one above, down by one step at
    // the engage feed.
    std::vector<Motion> engages = of_kind(*path, MotionKind::Engage);
    ASSERT_EQ(engages.size(), levels.size());
    const double* from = path->start;
    for (const Motion& m : path->motions) {
      if (m.kind == MotionKind::Engage && m.end[2] < levels.front() - 1e-6) {
        EXPECT_NEAR(from[2] - m.end[2], 0.5, 1e-6);
        EXPECT_NEAR(m.feed, 300, 1e-9);
      }
      from = m.end;
    }
    double R = r.diameter / 2, rc = r.corner;
    auto expected = [&](double z) { return R - rc + wall_radius(z + rc) + rc / std::cos(kDraft); };
    // Along every feed motion, steps down and chords included, the tool
    // stands no nearer the wall than the path's tolerance (0.005).
    double worst = 1e9;
    for (auto [x, y, z] : tip_positions(*path, 0.01, kFeedKinds))
      if (z < 20 - rc) worst = std::min(worst, std::hypot(x, y) - expected(z));
    EXPECT_GE(worst, -0.005);
  }
}

// Z-level contours round the leaning frustum, with a ball and with a flat
// mill, are written no finer than the tolerance either: the points settled
// onto the exact contour and those put between them are thinned as the
// roughing's are.
TEST(GenerateZLevel, ContoursOfAFreeformWallAreWrittenNoFinerThanTheirTolerance) {
  const ToolRow rows[] = {{"R5", 6, 3}, {"D12", 10, 0}};
  for (const ToolRow& r : rows) {
    SCOPED_TRACE(r.subtype);
    Shop shop;
    shop.add_part(leaning_frustum());
    tag_t op = zlevel_with_blank(shop, 8, shop.tool(r.subtype, r.diameter, r.corner), 0, 1);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    auto [straight, needless] = kxtest::needless_straight_cuts(*path, 0.005);
    EXPECT_GT(straight, 100u);
    EXPECT_EQ(needless, 0u) << "of " << straight << " straight cuts";
  }
}

// ---- swept closed forms: a convex prism (a convex outline, counter-
// clockwise, between two heights) and how near a ball's centre comes to it.

struct Prism {
  std::vector<std::pair<double, double>> outline;
  double z0, z1;
};

double distance_to(const Prism& p, double x, double y, double z) {
  bool inside = true;
  double plan = 1e9;
  size_t n = p.outline.size();
  for (size_t i = 0; i < n; ++i) {
    auto [ax, ay] = p.outline[i];
    auto [bx, by] = p.outline[(i + 1) % n];
    double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
    if (ex * (y - ay) - ey * (x - ax) < 0) inside = false;
    double t = std::clamp(((x - ax) * ex + (y - ay) * ey) / len2, 0.0, 1.0);
    plan = std::min(plan, std::hypot(x - ax - t * ex, y - ay - t * ey));
  }
  double dz = std::max({p.z0 - z, z - p.z1, 0.0});
  return std::hypot(inside ? 0.0 : plan, dz);
}

tag_t prism_body(const Prism& p) {
  uf_list_p_t outline = nullptr;
  EXPECT_EQ(UF_MODL_create_list(&outline), 0);
  for (size_t i = 0; i < p.outline.size(); ++i) {
    auto [ax, ay] = p.outline[i];
    auto [bx, by] = p.outline[(i + 1) % p.outline.size()];
    UF_CURVE_line_t l = {{ax, ay, p.z0}, {bx, by, p.z0}};
    tag_t line = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
    UF_MODL_put_list_item(outline, line);
  }
  std::string height = std::to_string(p.z1 - p.z0);
  char taper[] = "0", start[] = "0";
  char* limit[2] = {start, const_cast<char*>(height.c_str())};
  double point[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  uf_list_p_t features = nullptr;
  EXPECT_EQ(UF_MODL_create_extruded(outline, taper, limit, point, up, UF_NULLSIGN, &features), 0);
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_ask_list_item(features, 0, &feature);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  UF_MODL_delete_list(&features);
  UF_MODL_delete_list(&outline);
  return body;
}

// The nearest a ball of radius `radius` comes to the prisms along every
// feed motion of the path: its centre followed every 0.002 mm.
double nearest_ball_pass(const ToolPath& path, double radius, const std::vector<Prism>& prisms) {
  double nearest = 1e9;
  for (auto [x, y, z] : tip_positions(path, 0.002, kFeedKinds))
    for (const Prism& p : prisms) nearest = std::min(nearest, distance_to(p, x, y, z + radius));
  return nearest;
}

// A neighbour across the gap from the wall at x = 0: its profile (x,
// height) stood up and run from y -10 to 10, from the floor at 0 to 15.
tag_t standing_profile(const Prism& profile) {
  tag_t body = prism_body(profile);
  kxfix::rotate(body, 1, 0, 0, 90);
  double box[6];
  EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
  EXPECT_NEAR(box[2], 0, 1e-6);
  EXPECT_NEAR(box[5], 15, 1e-6);
  return body;
}

// The roughing of the shop's part and the neighbour: a flat D10, levels
// 2 apart, the blank 6 round the side.
tag_t roughing_beside(Shop& shop, tag_t beside, double stock) {
  shop.add_part(beside);
  shop.auto_blank(6);
  return flat_roughing(shop, stock, 2);
}

// The wall at x = 0 (a flat D10's, from y -4 to 4) keeps its stock and no
// more from `band` above where the tool fits (fits_from(y)) up to the
// part's top at 20. It is judged by the motions whose tool reaches it,
// each kept with the position before it (so that no move is made up
// between two the path does not join).
void expect_wall_at_its_stock(const ncv::Tool& tool, const std::vector<std::array<double, 3>>& tips,
                              const std::function<double(double)>& fits_from, double band, double stock) {
  const double radius = 5;
  std::vector<std::array<double, 3>> by_wall;
  for (size_t i = 1; i < tips.size(); ++i)
    if (std::min(tips[i - 1][0], tips[i][0]) < radius + 1) {
      by_wall.push_back(tips[i - 1]);
      by_wall.push_back(tips[i]);
      by_wall.push_back({1e6, 1e6, 1e6});   // a jump left_at skips
    }
  double most = 0;
  ncv::Vec thickest{};
  int judged = 0;
  for (double y = -4; y <= 4; y += 2)
    for (double z = fits_from(y) + band + 0.02; z < 19.9; z += 0.05) {
      ncv::Vec q{0, y, z};
      double left = left_at(tool, by_wall, q);
      EXPECT_GE(left, stock - 0.01) << y << " " << z;
      if (left > most) most = left, thickest = q;
      ++judged;
    }
  EXPECT_GT(judged, 150);
  EXPECT_LE(most, stock + 0.01) << "at " << thickest.y << " " << thickest.z << " (fits from "
                                << fits_from(thickest.y) << ")";
}

// A wall with a neighbour 9 mm off, less than a D10's width, whose top
// rises away from the gap from z 10 at its near edge to its flat at 15:
// the tool fits beside the wall only above the height where its corner
// meets the slope, its stock off (closed form below), and that height lies
// between two levels 2 mm apart; turned a little about Z, the neighbour's
// edge runs askew to the wall and the height changes along it. Every point
// of the wall where the tool fits a little lower still keeps the stock and
// no more: a flat mill's flank leaves no scallop on an upright wall. The
// old roughing left the band between the level above and that height
// whole, the tool no longer passing along the wall at the level below.
// The points' distance to the tool swept along the path shares nothing
// with the roughing.
TEST(GenerateCavity, AWallANeighboursRisingTopClosesOffIsRoughedDownToWhereTheToolStopsFitting) {
  struct Row {
    const char* name;
    double rise;    // of the neighbour's top per mm away from the gap
    double turn;    // of the neighbour about Z, degrees
  };
  const Row rows[] = {{"45-degree top", 1.0, 0}, {"gentle top", 0.3, 0}, {"45-degree top askew", 1.0, 5}};
  const double stock = 0.25, radius = 5, band = 0.1;
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    shop.add_part(kxfix::block(-20, -10, 0, 20, 20, 20));
    // The neighbour's profile across the gap (x, height), run 20 along Y.
    const double flat_at = 9 + 5 / r.rise, turn = r.turn * M_PI / 180;
    tag_t beside = standing_profile(Prism{{{9, 0}, {29, 0}, {29, 15}, {flat_at, 15}, {9, 10}}, -10, 10});
    if (r.turn != 0) kxfix::rotate(beside, 0, 0, 1, r.turn);
    tag_t op = roughing_beside(shop, beside, stock);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
    // The tool's centre its radius and stock off the wall; its corner
    // farthest into the slope stands the stock off it along its normal.
    auto fits_from = [&](double y) {
      double into = (radius + stock) * std::cos(turn) + y * std::sin(turn) - 9 + radius;
      return 10 + r.rise * into + stock * std::sqrt(1 + r.rise * r.rise);
    };
    expect_wall_at_its_stock(d10, tips, fits_from, band, stock);
    // The slope and the neighbour's flat keep their stock.
    double least = 1e9;
    for (double x = 9; x <= 28; x += 0.5)
      for (double y = -8; y <= 8; y += 4) {
        ncv::Vec q{x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn),
                   std::min(10 + r.rise * (x - 9), 15.0)};
        least = std::min(least, left_at(d10, tips, q));
      }
    EXPECT_GE(least, stock - 0.01);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// A neighbour's ridge 8 from a wall, at or just under a level (10 with
// levels 2 apart from the top at 20), the ridge part of a body standing
// higher farther off: at that level the tool's bottom, kept its floor
// stock above the ridge, cannot pass between the ridge and the wall,
// though at the level above it passed along the wall and the sections
// its side passes along are the same at both (the ridge is under them).
// The wall is roughed to its stock down to where the tool still fits:
// the ridge lies under the tool's bottom there (8 < 2 x 5 + 0.25), so
// from the ridge's height and the floor stock up. The old roughing left
// the band between the two levels whole. Judged, as above, by the tool
// swept along the path against closed-form heights.
TEST(GenerateCavity, AWallANeighboursRidgeJustUnderALevelClosesOffIsRoughedDownToWhereTheToolStopsFitting) {
  const double ridges[] = {10.0, 9.9};
  const double stock = 0.25, band = 0.1;
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  for (double ridge : ridges) {
    SCOPED_TRACE(ridge);
    Shop shop;
    shop.add_part(kxfix::block(-20, -10, 0, 20, 20, 20));
    // Across the gap (x, height), run 20 along Y: a steep face at 4, the
    // ridge at 8, a valley at 6 and a block up to 15 beyond it.
    tag_t beside =
        standing_profile(Prism{{{4, 0}, {40, 0}, {40, 15}, {22, 15}, {22, 6}, {12, 6}, {8, ridge}, {4, ridge - 4}}, -10, 10});
    tag_t op = roughing_beside(shop, beside, stock);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
    expect_wall_at_its_stock(d10, tips, [&](double) { return ridge + stock; }, band, stock);
    // The ridge and its slopes keep their stock.
    double least = 1e9;
    for (double x = 4.5; x <= 12; x += 0.25)
      for (double y = -8; y <= 8; y += 4) {
        double z = x <= 8 ? ridge - (8 - x) : ridge - (x - 8) * (ridge - 6) / 4;
        least = std::min(least, left_at(d10, tips, ncv::Vec{x, y, z}));
      }
    EXPECT_GE(least, stock - 0.01);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// An electrode seen from its base: a 22 x 22 base from z 6 to 12 whose
// corner at the origin is chamfered 3 x 3, on a 20 x 20 head from z 0 to 6
// inset by 1, whose corner at (1, 1) stands out past the chamfer. A ball of
// radius 2 whose centre passes between the heights of a Z-level's sections
// reaches the head's top edge there; every pass, corners and the moves
// between contour points alike, keeps the ball's radius from both.
TEST(GenerateZLevel, ACornerStandingOutPastAChamferAboveIsKeptClearOf) {
  const Prism base{{{3, 0}, {22, 0}, {22, 22}, {0, 22}, {0, 3}}, 6, 12};
  const Prism head{{{1, 1}, {21, 1}, {21, 21}, {1, 21}}, 0, 6};
  Shop shop;
  tag_t body = prism_body(base);
  ASSERT_EQ(UF_MODL_unite_bodies(body, prism_body(head)), 0);
  shop.add_part(body);
  tag_t op = zlevel_with_blank(shop, 5, shop.tool("R5", 4, 2), 0, 0.25);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  // Levels down the head's wall were cut: the ball reaches it.
  std::vector<double> levels = cut_levels(*path);
  ASSERT_FALSE(levels.empty());
  EXPECT_LT(levels.back(), 3);
  EXPECT_GE(nearest_ball_pass(*path, 2, {base, head}), 2 - 0.01);
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// Two pins of radius 1 (twelve-sided), 7 apart, on a base, finished by
// z-level with a flat D6: the tool's contours round them, 4 from their
// axes, cross in a narrow notch between them. A contour point refined
// where the chord's normal runs over the notch to the other pin was
// settled on that pin's far side, and the moves to it and back cut
// through the pin (0.025 into it). Judged by the pins' own outlines: the
// tool's edge never comes nearer them than the tolerance.
TEST(GenerateZLevel, AContourNearTheNotchBetweenTwoPinsStaysOnItsOwnSide) {
  auto pin = [](double cx) {
    Prism p{{}, 0, 5};
    for (int k = 0; k < 12; ++k) p.outline.push_back({cx + std::cos(M_PI / 6 * k), std::sin(M_PI / 6 * k)});
    return p;
  };
  const Prism left = pin(0), right = pin(7), base{{{-6, -6}, {13, -6}, {13, 6}, {-6, 6}}, -3, 0};
  Shop shop;
  tag_t body = prism_body(base);
  ASSERT_EQ(UF_MODL_unite_bodies(body, prism_body(left)), 0);
  ASSERT_EQ(UF_MODL_unite_bodies(body, prism_body(right)), 0);
  shop.add_part(body);
  tag_t op = zlevel_with_blank(shop, 2, shop.tool("D12", 6, 0), 0, 0.5);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  ASSERT_FALSE(cut_levels(*path).empty());
  double nearest = 1e9;
  size_t beside = 0;
  for (auto [x, y, z] : tip_positions(*path, 0.002, kFeedKinds)) {
    if (z < 0.01 || z > 5) continue;
    ++beside;
    for (const Prism& p : {left, right}) nearest = std::min(nearest, distance_to(p, x, y, z + 0.001));
  }
  EXPECT_GT(beside, 100u);
  EXPECT_GE(nearest, 3 - 0.01);
}

// The path of a z-level with a flat D6 at most `depth` a level, the blank 1
// out, on the two prisms united into one part.
std::shared_ptr<ToolPath> flat_zlevel_on(Shop& shop, const Prism& a, const Prism& b, double depth, tag_t* op) {
  tag_t body = prism_body(a);
  EXPECT_EQ(UF_MODL_unite_bodies(body, prism_body(b)), 0);
  shop.add_part(body);
  *op = zlevel_with_blank(shop, 1, shop.tool("D12", 6, 0), 0, depth);
  return kx::cam::generate_path(*op);
}

// A head (x, y 5..15, z 4..10) on a ledge (x, y 0..20, up to z 4) with a
// flat D6 at most 0.3 a level from z 10 to 0 (34 levels 0.294 apart): the
// levels fall at 4.118 and 3.824, and the lower runs round the ledge's
// walls, 5 out. Without a level at the ledge's own height the head's foot,
// z 4 to 4.118, is never touched: a wall point is finished when a tip at
// or below it stands the tool's radius from it in plan.
TEST(GenerateZLevel, AFlatBetweenTwoLevelsGetsALevelOfItsOwn) {
  const Prism ledge{{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 0, 4};
  const Prism head{{{5, 5}, {15, 5}, {15, 15}, {5, 15}}, 4, 10};
  Shop shop;
  tag_t op = NULL_TAG;
  std::shared_ptr<ToolPath> path = flat_zlevel_on(shop, ledge, head, 0.3, &op);
  ASSERT_TRUE(path);
  std::vector<double> levels = cut_levels(*path);
  EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](double z) { return std::abs(z - 4) < 1e-6; }));
  std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.05, kFeedKinds);
  double worst = 0;
  for (double z = 4.01; z < 4.11; z += 0.02)
    for (double y = 6; y <= 14; y += 0.5) {
      double best = 1e9;
      for (auto [tx, ty, tz] : tips)
        if (tz <= z + 1e-6) best = std::min(best, std::abs(std::hypot(tx - 5, ty - y) - 3));
      worst = std::max(worst, best);
    }
  EXPECT_LE(worst, 0.02);
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// The least distance from each point to the tool swept along the tips,
// each piece of the path measured only against the points in the 1 mm
// cells its tool could come within `reach` of (plan and height); 1e9 for
// a point no piece comes that near.
std::vector<double> nearest_each(const ncv::Tool& tool, const std::vector<std::array<double, 3>>& tips,
                                 const std::vector<ncv::Vec>& points, double radius, double reach) {
  std::vector<double> nearest(points.size(), 1e9);
  if (points.empty()) return nearest;
  // The cells as one array over the points' plan (a tip looks at a square of
  // cells round it: a lookup each must cost no more than an index).
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const ncv::Vec& p : points) {
    const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y));
    x0 = std::min(x0, ix), y0 = std::min(y0, iy), x1 = std::max(x1, ix), y1 = std::max(y1, iy);
  }
  const int nx = x1 - x0 + 1, ny = y1 - y0 + 1;
  std::vector<std::vector<size_t>> cells(static_cast<size_t>(nx) * static_cast<size_t>(ny));
  for (size_t k = 0; k < points.size(); ++k)
    cells[static_cast<size_t>(static_cast<int>(std::floor(points[k].x)) - x0) * ny +
          static_cast<size_t>(static_cast<int>(std::floor(points[k].y)) - y0)]
        .push_back(k);
  const int span = static_cast<int>(std::ceil(radius + reach)) + 1;
  for (size_t i = 1; i < tips.size(); ++i) {
    const auto &a = tips[i - 1], &b = tips[i];
    if (std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]) > 0.3) continue;   // a jump between motions
    int cx = static_cast<int>(std::floor(a[0])), cy = static_cast<int>(std::floor(a[1]));
    for (int ix = std::max(cx - span, x0); ix <= std::min(cx + span, x1); ++ix)
      for (int iy = std::max(cy - span, y0); iy <= std::min(cy + span, y1); ++iy) {
        for (size_t k : cells[static_cast<size_t>(ix - x0) * ny + static_cast<size_t>(iy - y0)]) {
          const ncv::Vec& q = points[k];
          if (std::min(a[2], b[2]) > q.z + reach || std::hypot(a[0] - q.x, a[1] - q.y) > radius + reach) continue;
          nearest[k] = std::min(nearest[k], ncv::swept_tool_to_point(tool, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, q,
                                                                     nearest[k]));
        }
      }
  }
  return nearest;
}

// A side electrode's head seen across its burn axis: a block (x, y 0..20,
// z 5..10) over a narrower one (y 4..16, z 0..5) that shares its walls at
// x 0 and 20, finished by a flat D6 at most 1.5 a level from z 10 (levels
// 1.43 apart). Below z 5 the block above overhangs, and only the runs along
// the level's own walls are cut: the shared walls' contour there is one
// straight move whose ends, round the block above, lie outside the narrow
// block's walls, and it was dropped whole, leaving x = 0 and 20 below z 5
// uncut. The block's walls at y 0 and 20 end at its underside, z 5, which
// the level above (5.71) does not reach down to. Every point of those walls
// (the flat's corner may leave nothing on a vertical wall) is measured
// against the tool swept along the path: each within 0.03 of it, none
// nearer than the tolerance.
TEST(GenerateZLevel, WallsUnderAndAboveAnOverhangAreFinishedToItsEdge) {
  const Prism over{{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 5, 10};
  const Prism under{{{0, 4}, {20, 4}, {20, 16}, {0, 16}}, 0, 5};
  Shop shop;
  tag_t op = NULL_TAG;
  std::shared_ptr<ToolPath> path = flat_zlevel_on(shop, over, under, 1.5, &op);
  ASSERT_TRUE(path);
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  struct Wall {
    const char* name;
    std::vector<ncv::Vec> points;
  };
  std::vector<Wall> walls(4);
  walls[0].name = "x 0 under the overhang";
  walls[1].name = "x 20 under the overhang";
  walls[2].name = "y 0 down to the underside";
  walls[3].name = "y 20 down to the underside";
  for (double z = 0.1; z < 4.95; z += 0.2)
    for (double y = 5; y <= 15; y += 0.5) {
      walls[0].points.push_back({0, y, z});
      walls[1].points.push_back({20, y, z});
    }
  for (double z = 5.02; z < 9.9; z += 0.1)
    for (double x = 4; x <= 16; x += 0.5) {
      walls[2].points.push_back({x, 0, z});
      walls[3].points.push_back({x, 20, z});
    }
  std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
  for (const Wall& w : walls) {
    std::vector<double> each = nearest_each(d6, tips, w.points, 3, 0.5);
    double worst = -1e9, nearest = 1e9;
    ncv::Vec worst_at{}, nearest_at{};
    for (size_t k = 0; k < each.size(); ++k) {
      if (each[k] > worst) worst = each[k], worst_at = w.points[k];
      if (each[k] < nearest) nearest = each[k], nearest_at = w.points[k];
    }
    EXPECT_LE(worst, 0.03) << w.name << " at " << worst_at.x << " " << worst_at.y << " " << worst_at.z;
    EXPECT_GE(nearest, -0.01) << w.name << " at " << nearest_at.x << " " << nearest_at.y << " " << nearest_at.z;
  }
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// A long block (40 x 10 x 10) whose blank covers only the middle of its
// long walls (x 15 to 25): the contour along each long wall is one
// straight move whose ends, round the block's corners, lie past the
// blank's sides. Judged against the tool swept along the path, the walls
// within the blank are finished to the radius and never cut into; kept
// point by point, the moves were dropped whole and no level ran there.
TEST(GenerateZLevel, AWallWhoseMoveEndsPastTheBlanksSidesIsFinishedWithinIt) {
  Shop shop;
  shop.add_part(prism_body(Prism{{{0, 0}, {40, 0}, {40, 10}, {0, 10}}, 0, 10}));
  tag_t blank = prism_body(Prism{{{15, -5}, {25, -5}, {25, 15}, {15, 15}}, 0, 11});
  ASSERT_EQ(UF_CAMGEOM_append_items(shop.workpiece, UF_CAM_blank, 1, &blank, nullptr), 0);
  tag_t op = shop.operation("ZLEVEL_PROFILE", shop.tool("D12", 6, 0));
  set_d(op, UF_PARAM_STOCK_PART, 0);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 1);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  for (double wall_y : {0.0, 10.0}) {
    std::vector<ncv::Vec> points;
    for (double z = 0.5; z < 9.6; z += 0.25)
      for (double x = 15; x <= 25; x += 0.5) points.push_back({x, wall_y, z});
    std::vector<double> each = nearest_each(d6, tip_positions(*path, 0.2, kFeedKinds), points, 3, 0.5);
    double worst = -1e9, nearest = 1e9;
    for (double e : each) worst = std::max(worst, e), nearest = std::min(nearest, e);
    EXPECT_LE(worst, 0.03) << "wall y " << wall_y;
    EXPECT_GE(nearest, -0.01) << "wall y " << wall_y;
  }
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// A 20 x 20 boss with a block beside it 3 mm away as check geometry: the
// Z-level round the boss keeps the check stock from the block, where a
// ball of radius 2 on the boss would run 1 mm into it.
TEST(GenerateZLevel, ACheckBodyBesideTheWallIsKeptClearOfByItsStock) {
  struct Row {
    const char* name;
    double check_stock;
  };
  const Row rows[] = {{"check stock 0", 0}, {"check stock 0.5", 0.5}};
  const Prism boss{{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 0, 10};
  const Prism beside{{{23, -5}, {30, -5}, {30, 25}, {23, 25}}, 0, 12};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    shop.add_part(prism_body(boss));
    tag_t op = zlevel_with_blank(shop, 5, shop.tool("R5", 4, 2), 0, 2);
    tag_t check = prism_body(beside);
    ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_check, 1, &check, nullptr), 0);
    ASSERT_EQ(UF_CAMGEOM_set_check_stock(op, r.check_stock), 0);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    ASSERT_GT(of_kind(*path, MotionKind::Cut).size(), 10u);
    EXPECT_GE(nearest_ball_pass(*path, 2, {boss}), 2 - 0.01);
    EXPECT_GE(nearest_ball_pass(*path, 2 + r.check_stock, {beside}), 2 - 0.01);
    // The other three walls are still finished at the ball's radius.
    double on_far_wall = 1e9;
    for (const Motion& m : of_kind(*path, MotionKind::Cut))
      if (m.end[0] < -1) on_far_wall = std::min(on_far_wall, std::abs(-m.end[0] - 2));
    EXPECT_LE(on_far_wall, 0.01);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// A 20 x 20 boss and, as check geometry, a block 7 mm beside it (a
// neighbour's stock block), within the blank's reach: a 6 mm flat mill
// fits between them, so the contour round the block is a loop of its own
// whose side facing the boss lies in the blank. Running along the block
// the tool stands a millimetre off the boss's wall and finishes nothing:
// every cut keeps the tool's radius from the boss, and the levels follow
// one another down the boss's wall in one entry.
TEST(GenerateZLevel, ARunAlongACheckBlockThatFinishesNothingIsNotCut) {
  Shop shop;
  shop.add_part(kxfix::block(0, 0, 0, 20, 20, 10));
  tag_t op = zlevel_with_blank(shop, 5, shop.tool("D12", 6, 0), 0, 1);
  tag_t check = prism_body(Prism{{{27, -5}, {35, -5}, {35, 25}, {27, 25}}, 0, 12});
  ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_check, 1, &check, nullptr), 0);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  ASSERT_GT(cut_levels(*path).size(), 5u);
  double off_boss = 0, nearest_block = 1e9;
  for (auto [x, y, z] : tip_positions(*path, 0.01, {MotionKind::Cut})) {
    off_boss = std::max(off_boss, std::abs(from_rect(x, y, 0, 0, 20, 20) - 3));
    nearest_block = std::min(nearest_block, from_rect(x, y, 27, -5, 35, 25));
  }
  EXPECT_LE(off_boss, 0.01);
  EXPECT_GE(nearest_block, 3 - 0.01);
  EXPECT_EQ(of_kind(*path, MotionKind::Approach).size(), 1u);
  EXPECT_EQ(of_kind(*path, MotionKind::Departure).size(), 1u);
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// A round pocket of many planes (a 60 x 60 x 10 block, the pocket from
// z 2 up, its outline a regular polygon of circumradius 15): its contour
// points lie on a circle, but between them the path is the straight
// offset of a plane, so an arc through them bulges into the wall by its
// sagitta (0.026 mm for 48 planes). Z-level and roughing with a 6 mm flat
// mill keep the tool's radius and their stock from every plane, within the
// path's tolerance (0.005), along every feed motion.
TEST(GenerateArcs, ArcsKeepTheToleranceOfAPocketOfManyPlanes) {
  struct Row {
    const char* kind;
    double stock;
  };
  const Row rows[] = {{"ZLEVEL_PROFILE", 0}, {"CAVITY_MILL", 0.25}};
  for (int n : {24, 48, 64}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::to_string(n) + " planes, " + r.kind);
      Shop shop;
      tag_t block = kxfix::block(0, 0, 0, 60, 60, 10);
      std::vector<std::pair<double, double>> outline;
      for (int i = 0; i < n; ++i)
        outline.push_back({30 + 15 * std::cos(2 * M_PI * i / n), 30 + 15 * std::sin(2 * M_PI * i / n)});
      ASSERT_EQ(UF_MODL_subtract_bodies(block, prism_body(Prism{outline, 2, 12})), 0);
      shop.add_part(block);
      tag_t op = std::string(r.kind) == "CAVITY_MILL" ? flat_roughing(shop, r.stock, 2, 6)
                                                     : zlevel_with_blank(shop, 0, shop.tool("D12", 6, 0), r.stock, 2);
      std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
      ASSERT_TRUE(path);
      // The squares of the distances, the root taken of the least alone:
      // a tip every 2 um of the path against up to 64 sides.
      double nearest2 = 1e18;
      for (auto [x, y, z] : tip_positions(*path, 0.002, kFeedKinds)) {
        if (z < 2) continue;
        for (size_t i = 0; i < outline.size(); ++i) {
          const double ax = outline[i].first, ay = outline[i].second;
          const double ex = outline[(i + 1) % outline.size()].first - ax;
          const double ey = outline[(i + 1) % outline.size()].second - ay;
          double t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
          double dx = x - ax - t * ex, dy = y - ay - t * ey;
          nearest2 = std::min(nearest2, dx * dx + dy * dy);
        }
      }
      EXPECT_GE(std::sqrt(nearest2), 3 + r.stock - 0.005);
    }
  }
}

// Two electrodes programmed on one MCS, each on its own workpiece (the
// template programming's rows per electrode without check blocks): a
// 20 x 20 x 10 block, and its twin 7.5 mm beside it in X standing on the
// machine with it. The Z-level of the first with a 10 mm flat mill keeps
// the tool's radius from the twin's wall, where its contour round the own
// wall would run 2.5 mm into it; the walls away from the twin are still
// finished at the radius. A body that overlaps the electrode (the insert it
// was designed in, programmed on the same MCS) is no neighbour of it.
TEST(GenerateZLevel, AnElectrodeBesideItOnTheSameMcsIsKeptClearOf) {
  struct Row {
    const char* name;
    bool twin, insert;
  };
  const Row rows[] = {{"alone", false, false}, {"twin beside it", true, false}, {"twin and insert", true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    shop.add_part(kxfix::block(0, 0, 0, 20, 20, 10));
    tag_t other = shop.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", shop.mcs);
    if (r.twin) {
      tag_t twin = kxfix::block(27.5, 0, 0, 20, 20, 10);
      ASSERT_EQ(UF_CAMGEOM_append_items(other, UF_CAM_part, 1, &twin, nullptr), 0);
    }
    if (r.insert) {
      tag_t insert = kxfix::block(-30, -30, -20, 110, 80, 25);
      ASSERT_EQ(UF_CAMGEOM_append_items(other, UF_CAM_part, 1, &insert, nullptr), 0);
    }
    tag_t op = zlevel_with_blank(shop, 2, shop.tool("D12", 10, 0), 0, 2.5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    ASSERT_GT(of_kind(*path, MotionKind::Cut).size(), 10u);
    double nearest_twin = 1e9, far_wall = 1e9;
    for (auto [x, y, z] : tip_positions(*path, 0.01, kFeedKinds)) {
      if (z < 10) nearest_twin = std::min(nearest_twin, from_rect(x, y, 27.5, 0, 47.5, 20));
      if (x < -1) far_wall = std::min(far_wall, std::abs(-x - 5));
    }
    if (r.twin) {
      EXPECT_GE(nearest_twin, 5 - 0.01);
    }
    EXPECT_LE(far_wall, 0.01);
    EXPECT_EQ(cut_levels(*path).back(), 0);
  }
}

// A 60 x 30 x 5 plate with two square bosses 10 wide: A from (10, 10) up to
// z 15, B from (40, 10) up to z 12. With the walls of one boss as cut area
// a Z-level profile finishes only them, at the levels they span; without a
// cut area it finishes every wall of the part.
TEST(GenerateZLevel, CutAreaFacesNarrowTheContoursToThoseWalls) {
  struct Boss {
    double x0, y0, x1, y1, top;
  };
  const Boss a{10, 10, 20, 20, 15}, b{40, 10, 50, 20, 12};
  struct Row {
    const char* name;
    const Boss* area;   // whose walls are the cut area; none: the whole part
  };
  const Row rows[] = {{"whole part", nullptr}, {"boss A's walls", &a}, {"boss B's walls", &b}};
  std::vector<double> whole_levels;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t body = kxfix::block(0, 0, 0, 60, 30, 5);
    for (const Boss* boss : {&a, &b})
      ASSERT_EQ(UF_MODL_unite_bodies(body, kxfix::block(boss->x0, boss->y0, 5, boss->x1 - boss->x0,
                                                        boss->y1 - boss->y0, boss->top - 5)),
                0);
    shop.add_part(body);
    tag_t op = zlevel_with_blank(shop, 5, shop.tool("D12", 6, 0), 0.1, 2);
    if (r.area) {
      std::vector<tag_t> walls;
      for (tag_t f : kxfix::faces_of(body)) {
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(f, box), 0);
        bool vertical = box[5] - box[2] > 1e-6;
        if (vertical && box[0] >= r.area->x0 - 1e-6 && box[3] <= r.area->x1 + 1e-6 && box[1] >= r.area->y0 - 1e-6 &&
            box[4] <= r.area->y1 + 1e-6)
          walls.push_back(f);
      }
      ASSERT_EQ(walls.size(), 4u);
      ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_cut_area, static_cast<int>(walls.size()), walls.data(), nullptr), 0);
    }
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<double> levels = cut_levels(*path);
    if (!r.area) {
      whole_levels = levels;
      // the contours round both bosses and round the plate
      size_t by_a = 0, by_b = 0, by_plate = 0;
      for (const Motion& m : of_kind(*path, MotionKind::Cut)) {
        by_a += from_rect(m.end[0], m.end[1], a.x0, a.y0, a.x1, a.y1) < 3.2;
        by_b += from_rect(m.end[0], m.end[1], b.x0, b.y0, b.x1, b.y1) < 3.2;
        by_plate += m.end[2] < 5 - 1e-6;
      }
      EXPECT_GT(by_a, 0u);
      EXPECT_GT(by_b, 0u);
      EXPECT_GT(by_plate, 0u);
      continue;
    }
    // The levels of the whole part that lie along the boss's walls.
    std::vector<double> along;
    for (double z : whole_levels)
      if (z > 5 + 1e-6 && z < r.area->top - 1e-6) along.push_back(z);
    ASSERT_FALSE(along.empty());
    ASSERT_EQ(levels.size(), along.size());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], along[i], 1e-6);
    // Every cut runs the tool's radius and stock from the boss's walls.
    for (const Motion& m : of_kind(*path, MotionKind::Cut))
      EXPECT_NEAR(from_rect(m.end[0], m.end[1], r.area->x0, r.area->y0, r.area->x1, r.area->y1), 3.1, 0.01)
          << m.end[0] << " " << m.end[1] << " " << m.end[2];
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

TEST(GenerateZLevel, ATaperedFlankTouchesADraftedWallWhereItLeansOutMore) {
  struct Row {
    const char* name;
    double diameter, corner, taper_degrees, flutes;
  };
  // A flank leaning out less than the 5-degree draft leaves the tip's edge
  // or corner to touch the wall; one leaning out more touches with its top
  // (or the boss's top edge when the flutes reach over it).
  const Row rows[] = {{"flat, 3 degrees", 10, 0, 3, 8},
                      {"flat, 10 degrees", 10, 0, 10, 8},
                      {"bull-nose, 10 degrees", 10, 1, 10, 6},
                      {"flat, 10 degrees, long flutes", 8, 0, 10, 30}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    shop.add_part(drafted_boss());
    shop.auto_blank(15);
    const double taper = r.taper_degrees * M_PI / 180;
    tag_t tool = shop.tool("D12", r.diameter, r.corner);
    set_d(tool, UF_PARAM_TL_TAPER_ANG, taper);
    set_d(tool, UF_PARAM_TL_FLUTE_LN, r.flutes);
    tag_t op = shop.operation("ZLEVEL_PROFILE", tool);
    set_d(op, UF_PARAM_STOCK_PART, 0);
    set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 4);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    // The tool's radius u above its tip: the flat, the corner (tangent to
    // the tip's plane and to the flank) and the flank, carried down to the
    // tip's plane at half the diameter.
    const double R = r.diameter / 2, rc = r.corner;
    const double centre = R + rc * std::tan(taper) - rc / std::cos(taper);
    const double h1 = rc * (1 - std::sin(taper)), d1 = centre + rc * std::cos(taper);
    auto radius_at = [&](double u) {
      if (u >= h1) return d1 + (u - h1) * std::tan(taper);
      return centre + std::sqrt(std::max(0.0, rc * rc - (rc - u) * (rc - u)));
    };
    // Both are round about parallel axes: the axis stands at the largest
    // sum of the tool's and the boss's radii over the heights both reach.
    std::map<long, double> by_level;
    auto expected = [&](double z) {
      double& best = by_level[std::lround(z * 1e4)];
      if (best > 0) return best;
      for (double u = 0; u <= std::min(r.flutes, 20 - z) + 1e-12; u += 0.0005)
        best = std::max(best, radius_at(u) + wall_radius(z + u));
      return best;
    };
    double worst = 0;
    size_t cuts = 0;
    for (const Motion& m : of_kind(*path, MotionKind::Cut)) {
      worst = std::max(worst, std::abs(std::hypot(m.end[0], m.end[1]) - expected(m.end[2])));
      ++cuts;
    }
    EXPECT_GT(cuts, 0u);
    EXPECT_LE(worst, 0.003);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

TEST(GenerateArcs, ARoundWallIsCutInArcsAboutItsAxisAndStraightWallsInLines) {
  // The drafted boss's contours are circles about its axis: each level is
  // cut once round, nearly all of it in arcs (no more than half a turn
  // each; a short run left over stays straight), every point along them on
  // the contour.
  {
    Shop shop;
    shop.add_part(drafted_boss());
    tag_t op = zlevel_with_blank(shop, 15, shop.tool("D12", 10, 0), 0, 4);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::map<long, double> swept, straight;
    const double* at = path->start;
    for (const Motion& m : path->motions) {
      if (m.kind == MotionKind::Cut && !m.arc) {
        double turn = std::atan2(at[0] * m.end[1] - at[1] * m.end[0], at[0] * m.end[0] + at[1] * m.end[1]);
        straight[std::lround(m.end[2] * 100)] += std::abs(turn);
      } else if (m.kind == MotionKind::Cut) {
        double a0 = std::atan2(at[1] - m.centre[1], at[0] - m.centre[0]);
        double a1 = std::atan2(m.end[1] - m.centre[1], m.end[0] - m.centre[0]);
        double sweep = m.arc_axis[2] > 0 ? a1 - a0 : a0 - a1;
        while (sweep <= 0) sweep += 2 * M_PI;
        EXPECT_LE(sweep, M_PI + 1e-9);
        // Both ends on the circle, as the machine checks them.
        EXPECT_NEAR(std::hypot(at[0] - m.centre[0], at[1] - m.centre[1]), m.radius, 1e-9);
        EXPECT_NEAR(std::hypot(m.end[0] - m.centre[0], m.end[1] - m.centre[1]), m.radius, 1e-9);
        double turn = m.arc_axis[2] > 0 ? 1 : -1, worst = 0;
        for (int k = 0; k <= 10; ++k) {
          double a = a0 + turn * sweep * k / 10;
          double x = m.centre[0] + m.radius * std::cos(a), y = m.centre[1] + m.radius * std::sin(a);
          worst = std::max(worst, std::abs(std::hypot(x, y) - (5 + wall_radius(m.end[2]))));
        }
        EXPECT_LE(worst, 0.003) << "an arc off the contour at z " << m.end[2];
        // About the boss's centre when it is long enough to tell.
        if (sweep > M_PI / 2) {
          EXPECT_LT(std::hypot(m.centre[0], m.centre[1]), 0.01);
        }
        swept[std::lround(m.end[2] * 100)] += sweep;
      }
      at = m.end;
    }
    EXPECT_EQ(swept.size(), 5u);
    for (auto [level, arcs] : swept) {
      SCOPED_TRACE("level " + std::to_string(level / 100.0));
      EXPECT_NEAR(arcs + straight[level], 2 * M_PI, 0.05);
      EXPECT_GT(arcs, 0.9 * 2 * M_PI);
    }
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
  // A pocket's offsets are rectangles: nothing to round.
  {
    Shop shop;
    shop.add_part(pocket_block());
    tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", 10, 0));
    set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    for (const Motion& m : path->motions) EXPECT_FALSE(m.arc) << m.end[0] << " " << m.end[1] << " " << m.end[2];
  }
}

// ---- drilling

TEST(GenerateDrilling, EachHoleTheDrillFitsGetsOneCycleAtItsTopAndDepth) {
  Shop shop;
  tag_t body = kxfix::block(0, 0, 0, 60, 40, 20);
  struct Hole {
    double x, y, diameter, depth;
  };
  const Hole holes[] = {{10, 10, 6, 20}, {30, 20, 8, 5}, {50, 30, 6, 12}, {50, 10, 4, 10}};
  for (const Hole& h : holes) {
    double bottom = 20 - h.depth - (h.depth >= 20 ? 1 : 0);
    ASSERT_EQ(UF_MODL_subtract_bodies(body, kxfix::cylinder(h.x, h.y, bottom, h.diameter, 20 + 1 - bottom)), 0);
  }
  shop.add_part(body);
  tag_t op = shop.operation("DRILLING", shop.make(UF_CUTTER_create, "kx_tool_template", "DR6", shop.mct_root));
  set_d(op, UF_PARAM_CUTLEV_DEPTH_PER_CUT, 6);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  std::vector<Motion> cycles = of_kind(*path, MotionKind::Cycle);
  struct Expect {
    double x, y, depth;
    int cycle;
  };
  // The 4 mm hole is too small for the 6 mm drill; deeper than a step pecks.
  const Expect expect[] = {{10, 10, 20, kx::cam::kCyclePeck}, {30, 20, 5, kx::cam::kCycleDrill}, {50, 30, 12, kx::cam::kCyclePeck}};
  ASSERT_EQ(cycles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(cycles[i].end[0], expect[i].x, 1e-6) << i;
    EXPECT_NEAR(cycles[i].end[1], expect[i].y, 1e-6) << i;
    EXPECT_NEAR(cycles[i].end[2], 20, 1e-6) << i;
    EXPECT_NEAR(cycles[i].cycle_depth, expect[i].depth, 1e-6) << i;
    EXPECT_EQ(cycles[i].cycle, expect[i].cycle) << i;
    EXPECT_NEAR(cycles[i].cycle_step, expect[i].cycle == kx::cam::kCyclePeck ? 6 : 0, 1e-9) << i;
  }
}

// ---- the gouge check

TEST(GenerateGouge, APathMovedIntoThePartIsGouged) {
  Shop shop;
  shop.add_part(pocket_block());
  tag_t op = flat_roughing(shop, 0.3, 5);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  struct Row {
    const char* name;
    double dx, dy, dz;
    bool gouged;
  };
  // Into the stock by more than the tolerance gouges; away from it does not.
  const Row rows[] = {{"as generated", 0, 0, 0, false},
                      {"toward a wall", 0.5, 0, 0, true},
                      {"toward the other wall", 0, -0.5, 0, true},
                      {"into the floor", 0, 0, -0.2, true},
                      {"within the tolerance", 0, 0, -0.005, false},
                      {"lifted", 0, 0, 0.5, false}};
  for (const Row& r : rows) {
    ToolPath moved = *path;
    for (Motion& m : moved.motions) {
      m.end[0] += r.dx;
      m.end[1] += r.dy;
      m.end[2] += r.dz;
    }
    moved.start[0] += r.dx;
    moved.start[1] += r.dy;
    moved.start[2] += r.dz;
    EXPECT_EQ(kx::cam::path_gouges(op, moved), r.gouged) << r.name;
  }
}

// A straight move whose ends both touch a block's top edge, the ball's
// centre on the circle of its radius about the edge, 15 degrees of that
// circle apart: each end is clear, the chord between them dips into the
// edge by 2 (1 - cos 7.5 deg) = 0.017, shorter than the ball's radius apart
// so that points along it miss the dip. Against the part or against a check
// body standing where the part was.
TEST(GenerateGouge, AShortChordAcrossAnEdgeGougesWhereItsEndsDoNot) {
  struct Row {
    const char* name;
    bool as_check;
    double out;   // the ball's centre this much further out from the edge
    bool gouged;
  };
  const Row rows[] = {{"part, the chord dips 0.017", false, 0, true},
                      {"part, 0.01 further out: dips 0.007", false, 0.01, false},
                      {"check body, the chord dips 0.017", true, 0, true},
                      {"check body, 0.01 further out", true, 0.01, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    // The block x in [-20, 0], z in [-20, 0]: its edge along Y at x = z = 0.
    tag_t edge_block = kxfix::block(-20, -10, -20, 20, 20, 20);
    tag_t far_block = kxfix::block(-60, -10, -20, 10, 20, 20);
    shop.add_part(r.as_check ? far_block : edge_block);
    tag_t op = shop.operation("FIXED_CONTOUR", shop.tool("R5", 4, 2));
    set_d(op, UF_PARAM_STOCK_PART, 0);
    set_d(op, UF_PARAM_STOCK_FLOOR, 0);
    if (r.as_check) {
      ASSERT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_check, 1, &edge_block, nullptr), 0);
      ASSERT_EQ(UF_CAMGEOM_set_check_stock(op, 0), 0);
    }
    ToolPath path;
    auto tip = [&](double phi_deg, double* v) {
      double phi = phi_deg * M_PI / 180;
      v[0] = (2 + r.out) * std::sin(phi);
      v[1] = 0;
      v[2] = (2 + r.out) * std::cos(phi) - 2;
    };
    tip(45 - 7.5, path.start);
    Motion m;
    m.kind = MotionKind::Cut;
    m.feed = 500;
    tip(45 + 7.5, m.end);
    m.axis[2] = 1;
    path.motions.push_back(m);
    ASSERT_LT(std::hypot(m.end[0] - path.start[0], m.end[2] - path.start[2]), 0.53);
    EXPECT_EQ(kx::cam::path_gouges(op, path), r.gouged);
  }
}

// ---- face milling, plunge milling, CAM text

TEST(GenerateFace, TheFaceIsClearedAtItsFloorStockFromTheBlankDistanceDown) {
  struct Row {
    const char* name;
    double floor_stock, blank_distance, depth, z_offset;
    std::vector<double> levels;
    int boundary_kind = UF_CAM_part;
  };
  // The tool's Z offset moves every position along the axis; a face named
  // as a blank boundary is milled as one named as a part boundary.
  const Row rows[] = {{"one pass", 0.1, 0, 0, 0, {10.1}},
                      {"three passes", 0, 2.4, 1, 0, {12.4 - 0.8, 12.4 - 1.6, 10}},
                      {"Z offset", 0.1, 0, 0, -0.3, {9.8}},
                      {"blank boundary", 0.1, 0, 0, 0, {10.1}, UF_CAM_blank}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t body = kxfix::block(0, 0, 0, 40, 30, 10);
    shop.add_part(body);
    tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 10, 0));
    tag_t top = kxfix::face_facing(body, 0, 0, 1);
    ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, r.boundary_kind, top, nullptr), 0);
    set_d(op, UF_PARAM_STOCK_FLOOR, r.floor_stock);
    set_d(op, UF_PARAM_BLANK_DIST, r.blank_distance);
    set_d(op, UF_PARAM_CUTLEV_DEPTH_PER_CUT, r.depth);
    if (r.z_offset != 0) {
      set_i(op, UF_PARAM_TL_Z_OFFSET_TOG, 1);
      set_d(op, UF_PARAM_TL_Z_OFFSET, r.z_offset);
    }
    set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
    set_d(op, UF_PARAM_STEPOVER_DIST, 5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<double> got = cut_levels(*path);
    ASSERT_EQ(got.size(), r.levels.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], r.levels[i], 1e-6);
    // The tool overhangs the face's open edges by half its width less half the stepover.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Motion& m : of_kind(*path, MotionKind::Cut)) {
      x0 = std::min(x0, m.end[0]);
      x1 = std::max(x1, m.end[0]);
      y0 = std::min(y0, m.end[1]);
      y1 = std::max(y1, m.end[1]);
    }
    EXPECT_NEAR(x0, -2.5, 0.01);
    EXPECT_NEAR(x1, 42.5, 0.01);
    EXPECT_NEAR(y0, -2.5, 0.01);
    EXPECT_NEAR(y1, 32.5, 0.01);
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// The face's points are each left no more than the gap (and a hair) by the
// shop's D6 swept along the path, and the path gouges nothing.
void expect_face_milled_to_gap(tag_t op, const ToolPath& path, const std::vector<ncv::Vec>& points, double gap) {
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  std::vector<double> each = nearest_each(d6, tip_positions(path, 0.2, kFeedKinds), points, 3, 0.5);
  double worst = -1e9;
  ncv::Vec at{};
  for (size_t k = 0; k < each.size(); ++k)
    if (each[k] > worst) worst = each[k], at = points[k];
  EXPECT_LE(worst, gap + 0.02) << "left at " << at.x << " " << at.y;
  EXPECT_FALSE(kx::cam::path_gouges(op, path));
}

// A head 27 x 8.5 with corners of radius 2 standing 3 up from z 0, its
// walls drafted 2 degrees in to its top face: the corners are cones that
// look up. Face milling the top at a spark gap's floor stock (-0.05) with a
// D6: the corner cones' facets were taken for overhangs (their lean under
// the slack a cone's facets are given), and their shadow, grown by the
// shank, kept the tool off the top face's corners (0.07 left there). Points
// on the top face, its corners too, must each lie the gap deep in the tool
// swept along the path, measured by the tool's own shape.
TEST(GenerateFace, ATopFaceIsMilledIntoItsCornersBesideDraftedWalls) {
  const double hx = 13.5, hy = 4.25, r = 2, height = 3, draft = 2;
  Shop shop;
  uf_list_p_t outline = nullptr;
  ASSERT_EQ(UF_MODL_create_list(&outline), 0);
  auto line = [&](double x0, double y0, double x1, double y1) {
    UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    UF_MODL_put_list_item(outline, t);
  };
  auto corner = [&](double cx, double cy, double from) {
    UF_CURVE_arc_t a;
    a.matrix_tag = NULL_TAG;
    a.start_angle = from;
    a.end_angle = from + M_PI / 2;
    a.arc_center[0] = cx, a.arc_center[1] = cy, a.arc_center[2] = 0;
    a.radius = r;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
    UF_MODL_put_list_item(outline, t);
  };
  line(-hx + r, -hy, hx - r, -hy);
  corner(hx - r, -hy + r, -M_PI / 2);
  line(hx, -hy + r, hx, hy - r);
  corner(hx - r, hy - r, 0);
  line(hx - r, hy, -hx + r, hy);
  corner(-hx + r, hy - r, M_PI / 2);
  line(-hx, hy - r, -hx, -hy + r);
  corner(-hx + r, -hy + r, M_PI);
  std::string taper = std::to_string(draft), top = std::to_string(height);
  char start[] = "0";
  char* limit[2] = {start, const_cast<char*>(top.c_str())};
  double point[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  uf_list_p_t features = nullptr;
  ASSERT_EQ(UF_MODL_create_extruded(outline, const_cast<char*>(taper.c_str()), limit, point, up, UF_NULLSIGN, &features),
            0);
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_ask_list_item(features, 0, &feature);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  UF_MODL_delete_list(&features);
  UF_MODL_delete_list(&outline);
  // The top face, drafted in: the outline shrunk by the draft over the height.
  const double in = height * std::tan(draft * M_PI / 180);
  tag_t top_face = kxfix::face_facing(body, 0, 0, 1);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(top_face, box), 0);
  ASSERT_NEAR(box[3], hx - in, 1e-3) << "the walls lean in to the top";
  shop.add_part(body);
  tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 6, 0));
  ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_blank, top_face, nullptr), 0);
  const double gap = -0.05;
  set_d(op, UF_PARAM_STOCK_FLOOR, gap);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  // Points on the top face, a hair inside its edges, its round corners too.
  const double ex = hx - in - 0.02, ey = hy - in - 0.02, er = r - in - 0.02;
  std::vector<ncv::Vec> points;
  for (double x = -ex; x <= ex + 1e-9; x += 0.1)
    for (double y = -ey; y <= ey + 1e-9; y += 0.1) {
      double cx = std::clamp(x, -ex + er, ex - er), cy = std::clamp(y, -ey + er, ey - er);
      if (std::hypot(x - cx, y - cy) <= er) points.push_back({x, y, height});
    }
  expect_face_milled_to_gap(op, *path, points, gap);
}

TEST(GenerateFace, AFaceOnAWorkpieceOfManyBodiesKeepsClearOfThoseBesideIt) {
  // The face of a 40 x 30 x 10 block, milled as the block's neighbours
  // stand: a pillar 6 mm past its edge at x = 40 and 20 high (past the
  // reach of the tool's centre over the edge, within its radius of it),
  // and blocks far off that the tool never comes near.
  struct Row {
    const char* name;
    bool pillar;
    int far_blocks;
  };
  const Row rows[] = {{"alone", false, 0}, {"pillar beside it", true, 0}, {"pillar and far blocks", true, 12}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t body = kxfix::block(0, 0, 0, 40, 30, 10);
    shop.add_part(body);
    if (r.pillar) shop.add_part(kxfix::block(46, 0, 0, 6, 30, 20));
    for (int k = 0; k < r.far_blocks; ++k) shop.add_part(kxfix::block(150 + 60 * (k % 4), 60 * (k / 4), 0, 40, 30, 25));
    tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 10, 0));
    ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_part, kxfix::face_facing(body, 0, 0, 1), nullptr), 0);
    set_d(op, UF_PARAM_STOCK_PART, 0.3);
    set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is);
    set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
    set_d(op, UF_PARAM_STEPOVER_DIST, 5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<Motion> cuts = of_kind(*path, MotionKind::Cut);
    ASSERT_FALSE(cuts.empty());
    double x0 = 1e9, x1 = -1e9, closest = 1e9;
    for (const Motion& m : cuts) {
      x0 = std::min(x0, m.end[0]);
      x1 = std::max(x1, m.end[0]);
      EXPECT_NEAR(m.end[2], 10, 1e-6);
      closest = std::min(closest, from_rect(m.end[0], m.end[1], 46, 0, 52, 30));
    }
    // The open edges are overhung by half the width less half the stepover;
    // the tool's axis keeps its radius and the part stock from the pillar,
    // and goes that near it.
    EXPECT_NEAR(x0, -2.5, 0.01);
    if (r.pillar) {
      EXPECT_GE(closest, 5.3 - 1e-6);
      EXPECT_LE(closest, 5.3 + 0.01);
    } else {
      EXPECT_NEAR(x1, 42.5, 0.01);
    }
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
  }
}

// The plan positions of a path's feed motions at height z, every 0.01 mm.
std::vector<std::pair<double, double>> feed_positions_at(const ToolPath& p, double z) {
  std::vector<std::pair<double, double>> out;
  for (auto [x, y, at] : tip_positions(p, 0.01, kFeedKinds))
    if (std::abs(at - z) < 1e-6) out.push_back({x, y});
  return out;
}

// A 40 x 40 base whose top carries a head 26 x 36 from (12, 2): the rim is
// 12 wide on one side and 2 on the other three, narrower than the 10 mm
// tool can reach from inside. Face milling the rim covers all of it, the
// narrow sides from further out over their open edges, and keeps the
// tool's radius from the head.
TEST(GenerateFace, ARimNarrowerThanTheToolIsCoveredToItsEdgesOnEverySide) {
  Shop shop;
  // The head a body of its own standing on the base: the base's top face
  // is then the face to mill, the head the wall beside it.
  tag_t base = kxfix::block(0, 0, 0, 40, 40, 5);
  shop.add_part(base);
  shop.add_part(kxfix::block(12, 2, 5, 26, 36, 10));
  tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 10, 0));
  tag_t rim = kxfix::face_facing(base, 0, 0, 1);
  ASSERT_NE(rim, NULL_TAG);
  ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_blank, rim, nullptr), 0);
  set_d(op, UF_PARAM_STOCK_FLOOR, 0);
  set_d(op, UF_PARAM_STOCK_PART, 0);
  set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
  set_d(op, UF_PARAM_STEPOVER_DIST, 5);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  std::vector<std::pair<double, double>> at_floor = feed_positions_at(*path, 5);
  ASSERT_FALSE(at_floor.empty());
  // Every point of the rim lies under the tool at some position.
  size_t points = 0, left = 0;
  for (double x = 0.05; x < 40; x += 0.4)
    for (double y = 0.05; y < 40; y += 0.4) {
      if (x > 12 - 0.02 && x < 38 + 0.02 && y > 2 - 0.02 && y < 38 + 0.02) continue;   // the head
      ++points;
      bool under = false;
      for (auto [px, py] : at_floor)
        if (std::hypot(px - x, py - y) <= 5 + 1e-3) {
          under = true;
          break;
        }
      if (!under) ++left;
    }
  EXPECT_EQ(left, 0u) << "of " << points << " rim points";
  // Nowhere nearer the head than the tool's radius.
  double nearest = 1e9;
  for (auto [px, py] : at_floor) nearest = std::min(nearest, from_rect(px, py, 12, 2, 38, 38));
  EXPECT_GE(nearest, 5 - 0.01);
}

// The top of a 40 x 30 x 10 block milled with a ledge of another body
// hanging over it from z = 15 (its underside above the face, so that no
// section at the face's height shows it): the 10 mm tool's shank keeps its
// radius from the ledge's plan, so the face is milled only up to where the
// tool reaches from beside the ledge, and not at all when the ledge covers
// the whole face.
TEST(GenerateFace, AFaceUnderALedgeIsMilledOnlyWhereTheToolStandsClearOfIt) {
  struct Row {
    const char* name;
    double ledge_x0;   // the ledge spans x from here to 60, y and z as below
  };
  const Row rows[] = {{"ledge over the face's far half", 20}, {"ledge over all of it", -10}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t body = kxfix::block(0, 0, 0, 40, 30, 10);
    shop.add_part(body);
    shop.add_part(kxfix::block(r.ledge_x0, -10, 15, 60 - r.ledge_x0, 50, 5));
    tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 10, 0));
    ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_blank, kxfix::face_facing(body, 0, 0, 1), nullptr), 0);
    set_d(op, UF_PARAM_STOCK_FLOOR, 0);
    set_d(op, UF_PARAM_STOCK_PART, 0);
    set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
    set_d(op, UF_PARAM_STEPOVER_DIST, 5);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    // Below the ledge's underside the tool's axis keeps 5 mm from its plan.
    double farthest = -1e9;
    for (auto [x, y, z] : tip_positions(*path, 0.01, kFeedKinds))
      if (z < 15) farthest = std::max(farthest, x);
    EXPECT_LE(farthest, r.ledge_x0 - 5 + 1e-3);
    if (r.ledge_x0 <= 0) continue;
    // Where the tool can stand clear of it, the face is covered right up to
    // the ledge's edge.
    std::vector<std::pair<double, double>> at_floor = feed_positions_at(*path, 10);
    size_t left = 0;
    for (double x = 0.05; x < r.ledge_x0 - 0.05; x += 0.4)
      for (double y = 0.05; y < 30; y += 0.4) {
        bool under = false;
        for (auto [px, py] : at_floor) under = under || std::hypot(px - x, py - y) <= 5 + 1e-3;
        if (!under) ++left;
      }
    EXPECT_EQ(left, 0u);
  }
}

TEST(GeneratePlanar, AnOpenBoundaryIsFollowedWithTheToolOnItDownToTheFloorPlane) {
  Shop shop;
  shop.add_part(kxfix::block(0, 0, 0, 40, 30, 10));
  tag_t op = shop.operation("PLANAR_MILL", shop.tool("D12", 6, 3));
  UF_CURVE_line_t l = {{5, 15, 8}, {35, 15, 8}};
  tag_t line = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
  UF_CAMBND_boundary_data_t bnd{};
  bnd.boundary_type = 1;
  bnd.material_side = 2;
  ASSERT_EQ(UF_CAMBND_append_bnd_from_curve(op, UF_CAM_part, 1, &line, &bnd, nullptr), 0);
  int count = 0;
  tag_t *bounds = nullptr;
  ASSERT_EQ(UF_CAMBND_ask_boundaries(op, UF_CAM_part, &count, &bounds), 0);
  ASSERT_EQ(count, 1);
  // The boundary plane 3 above the line, the floor plane at it.
  double plane[3] = {20, 15, 11}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_EQ(UF_CAMBND_set_boundary_plane(bounds[0], plane, m), 0);
  UF_free(bounds);
  double at[3] = {20, 15, 8}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  tag_t xform = NULL_TAG;
  ASSERT_EQ(UF_SO_create_xform_doubles(line, UF_SO_update_within_modeling, at, x, y, 1.0, &xform), 0);
  ASSERT_EQ(UF_PARAM_set_tag_value(op, UF_PARAM_FLOOR_PLANE, xform), 0);
  set_d(op, UF_PARAM_CUTLEV_MAX_DEPTH, 1);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  const std::vector<double> levels = cut_levels(*path);
  ASSERT_EQ(levels.size(), 3u) << "from the boundary plane at 11 down to the line at 8 by 1";
  EXPECT_NEAR(levels.front(), 10, 1e-6);
  EXPECT_NEAR(levels.back(), 8, 1e-6);
  for (const Motion &c : of_kind(*path, MotionKind::Cut)) {
    EXPECT_NEAR(c.end[1], 15, 1e-6) << "along the line";
    EXPECT_GE(c.end[0], 5 - 1e-6);
    EXPECT_LE(c.end[0], 35 + 1e-6);
  }
}

// An electrode turned head up: a 40 x 30 x 5 base from z 0 with its corner
// at (0, 30) notched 4 x 4, under a 36 x 26 head from z 5 to 15 whose own
// corner stands out over the notch; and the 60 x 50 block's 40 x 30 pocket
// 10 deep. Planar milling (the boundary a face, or its edges as one loop of
// curves) goes from the boundary plane down to the floor plane by the
// depth; round the base (material inside its bottom face) the tool keeps
// its radius and stock from the base and from the head where it stands
// out; inside the pocket (material outside) from the pocket's walls.
TEST(GeneratePlanar, AClosedBoundaryIsCutFromItsPlaneDownToTheFloorPlaneOnItsMaterialSide) {
  struct Row {
    const char* name;
    bool pocket;
    int method;
    bool planes;   // a boundary plane and a floor plane
    std::vector<double> levels;
    bool from_edges = false;   // the face's edges as one boundary of curves
  };
  const Row rows[] = {
      {"round the base, profile", false, UF_PARAM_cut_method_profile, true, {11.475, 7.65, 3.825, 0}},
      {"round the base, cleared", false, UF_PARAM_cut_method_follow_periphery, true, {11.475, 7.65, 3.825, 0}},
      // without planes the boundary is the floor, cut from the part's top
      {"round the base, no planes", false, UF_PARAM_cut_method_profile, false, {11.25, 7.5, 3.75, 0}},
      {"round the base, its edges", false, UF_PARAM_cut_method_profile, true, {11.475, 7.65, 3.825, 0}, true},
      {"inside the pocket", true, UF_PARAM_cut_method_follow_periphery, true, {16.6667, 13.3333, 10}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t body = NULL_TAG, face = NULL_TAG;
    double plane_z = 0, floor_z = 0;
    if (r.pocket) {
      body = pocket_block();
      for (tag_t f : kxfix::faces_of(body)) {
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(f, box), 0);
        if (std::abs(box[2] - 10) < 1e-6 && std::abs(box[5] - 10) < 1e-6) face = f;
      }
      plane_z = 20;
      floor_z = 10;
    } else {
      body = kxfix::block(0, 0, 0, 40, 30, 5);
      ASSERT_EQ(UF_MODL_subtract_bodies(body, kxfix::block(0, 26, 0, 4, 4, 5)), 0);
      ASSERT_EQ(UF_MODL_unite_bodies(body, kxfix::block(2, 2, 5, 36, 26, 10)), 0);
      face = kxfix::face_facing(body, 0, 0, -1);
      plane_z = 15.3;
    }
    ASSERT_NE(face, NULL_TAG);
    shop.add_part(body);
    tag_t op = shop.operation("PLANAR_MILL", shop.tool("D12", 6, 0));
    UF_CAMBND_boundary_data_t bnd{};
    bnd.material_side = r.pocket ? 2 : 1;
    if (r.from_edges) {
      uf_list_p_t list = nullptr;
      ASSERT_EQ(UF_MODL_ask_face_edges(face, &list), 0);
      int n = 0;
      UF_MODL_ask_list_count(list, &n);
      std::vector<tag_t> edges(n);
      for (int i = 0; i < n; ++i) UF_MODL_ask_list_item(list, i, &edges[i]);
      UF_MODL_delete_list(&list);
      ASSERT_EQ(UF_CAMBND_append_bnd_from_curve(op, UF_CAM_part, n, edges.data(), &bnd, nullptr), 0);
    } else {
      ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_part, face, &bnd), 0);
    }
    int count = 0;
    tag_t* bounds = nullptr;
    ASSERT_EQ(UF_CAMBND_ask_boundaries(op, UF_CAM_part, &count, &bounds), 0);
    ASSERT_EQ(count, 1);
    double plane[3] = {20, 15, plane_z}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (r.planes) {
      ASSERT_EQ(UF_CAMBND_set_boundary_plane(bounds[0], plane, m), 0);
    }
    UF_free(bounds);
    if (r.planes) {
      double at[3] = {20, 15, floor_z}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
      tag_t xform = NULL_TAG;
      ASSERT_EQ(UF_SO_create_xform_doubles(face, UF_SO_update_within_modeling, at, x, y, 1.0, &xform), 0);
      ASSERT_EQ(UF_PARAM_set_tag_value(op, UF_PARAM_FLOOR_PLANE, xform), 0);
    }
    set_d(op, UF_PARAM_STOCK_PART, 0.1);
    set_d(op, UF_PARAM_CUTLEV_MAX_DEPTH, 4);
    set_i(op, UF_PARAM_CUT_METHOD, r.method);
    set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
    set_d(op, UF_PARAM_STEPOVER_DIST, 2);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    const std::vector<double> levels = cut_levels(*path);
    ASSERT_EQ(levels.size(), r.levels.size());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], r.levels[i], 1e-3);
    const double keep = 3 + 0.1;
    double nearest = 1e9;
    for (const Motion& c : of_kind(*path, MotionKind::Cut)) {
      double x = c.end[0], y = c.end[1];
      if (r.pocket) {
        EXPECT_GE(from_walls(x, y), keep - 1e-3) << x << " " << y << " " << c.end[2];
        nearest = std::min(nearest, from_walls(x, y));
        continue;
      }
      // Outside the base's bottom face (the notch is open) and the head.
      double base = std::min(from_rect(x, y, 4, 0, 40, 30), from_rect(x, y, 0, 0, 40, 26));
      EXPECT_GE(base, keep - 1e-3) << x << " " << y << " " << c.end[2];
      EXPECT_GE(from_rect(x, y, 2, 2, 38, 28), keep - 1e-3) << x << " " << y << " " << c.end[2];
      nearest = std::min(nearest, base);
    }
    EXPECT_NEAR(nearest, keep, 0.02) << "the tool runs along the boundary";
    EXPECT_FALSE(kx::cam::path_gouges(op, *path));
    if (r.pocket || r.method != UF_PARAM_cut_method_profile) continue;
    // Each level is entered out beside the wall, not down on it into the
    // stock a roughing left along it, and from one level to the next the
    // tool goes down out there: it leaves for the clearance plane once.
    for (const Motion& e : of_kind(*path, MotionKind::Engage)) {
      double x = e.end[0], y = e.end[1];
      double base = std::min(from_rect(x, y, 4, 0, 40, 30), from_rect(x, y, 0, 0, 40, 26));
      EXPECT_GE(std::min(base, from_rect(x, y, 2, 2, 38, 28)), keep + 0.5) << x << " " << y << " " << e.end[2];
    }
    EXPECT_EQ(of_kind(*path, MotionKind::Retract).size(), 1u);
  }
}

// A D6's profile round the base, bounded by its bottom face, at no stock,
// cut from the top down by 1.25.
std::shared_ptr<ToolPath> base_profile(Shop& shop, tag_t base) {
  tag_t op = shop.operation("PLANAR_MILL", shop.tool("D12", 6, 0));
  UF_CAMBND_boundary_data_t bnd{};
  bnd.material_side = 1;
  if (UF_CAMBND_append_bnd_from_face(op, UF_CAM_part, kxfix::face_facing(base, 0, 0, -1), &bnd) != 0) return nullptr;
  set_d(op, UF_PARAM_STOCK_PART, 0);
  set_d(op, UF_PARAM_CUTLEV_MAX_DEPTH, 1.25);
  set_i(op, UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile);
  return kx::cam::generate_path(op);
}

// Two bases side by side on one workpiece, 20 x 20 x 5 each, the second
// the gap along X from the first; a D6's profile round the first at no
// stock, bounded by its bottom face, cut from the top down by 1.25. Where the gap is the tool's width
// exactly, the offsets of the two meet, and a loop round both left the
// first base's wall facing the second uncut; the tool fits there, touching
// both. Judged by the tool swept along the tips, sharing nothing with the
// generator: the facing wall is passed along, the other base not entered.
TEST(GeneratePlanar, AProfileRunsBetweenBasesTheToolsWidthApart) {
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  for (double gap : {6.0, 6.002, 7.0}) {
    SCOPED_TRACE(gap);
    Shop shop;
    tag_t first = kxfix::block(0, 0, 0, 20, 20, 5), second = kxfix::block(20 + gap, 0, 0, 20, 20, 5);
    shop.add_part(first);
    shop.add_part(second);
    std::shared_ptr<ToolPath> path = base_profile(shop, first);
    ASSERT_TRUE(path);
    std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
    double facing = 0, other = 1e9;
    for (double z = 0.5; z < 5; z += 1)
      for (double y = 1; y < 20; y += 2) {
        facing = std::max(facing, left_at(d6, tips, {20, y, z}));
        other = std::min(other, left_at(d6, tips, {20 + gap, y, z}));
      }
    EXPECT_LE(facing, 0.01) << "the wall facing the second base is left";
    EXPECT_EQ(cut_levels(*path).size(), 4u);
    EXPECT_GE(other, -0.01) << "the second base is entered";
  }
}

// Copies of one electrode at neighbouring burn places whose bases cross:
// three 20 x 20 x 5 bases in a row on one workpiece, each overlapping the
// next by 1 mm, a D6's profile round the first bounded by its bottom face.
// The loop goes round the bases the first's material joins; it once saw
// only the bodies near the first, went round the second's far side and
// ran through the third. Judged by the tool swept along the tips: no point
// of any base's outer walls is entered.
TEST(GeneratePlanar, AProfileRoundCrossingBasesEntersNoneOfThem) {
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  Shop shop;
  const double at[] = {0, 19, 38};
  tag_t first = NULL_TAG;
  for (double x : at) {
    tag_t base = kxfix::block(x, 0, 0, 20, 20, 5);
    if (first == NULL_TAG) first = base;
    shop.add_part(base);
  }
  std::shared_ptr<ToolPath> path = base_profile(shop, first);
  ASSERT_TRUE(path);
  std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.2, kFeedKinds);
  ASSERT_FALSE(tips.empty());
  // Points on the outer walls of the row (x 0 to 58, y 0 to 20), none of
  // them inside another base.
  double least = 1e9;
  ncv::Vec worst{};
  auto judge = [&](ncv::Vec q) {
    double left = left_at(d6, tips, q);
    if (left < least) least = left, worst = q;
  };
  for (double z = 0.5; z < 5; z += 1) {
    for (double x = 1; x < 58; x += 2) {
      judge({x, 0, z});
      judge({x, 20, z});
    }
    for (double y = 1; y < 20; y += 2) {
      judge({0, y, z});
      judge({58, y, z});
    }
  }
  EXPECT_GE(least, -0.01) << "a base entered at " << worst.x << " " << worst.y << " " << worst.z;
}

TEST(GeneratePlunge, PlungesReachThePocketFloorClearOfItsWalls) {
  Shop shop;
  shop.add_part(pocket_block());
  tag_t op = shop.operation("PLUNGE_MILLING", shop.tool("D12", 10, 0));
  set_d(op, UF_PARAM_STOCK_PART, 0.3);
  set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_floor_same);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 5);
  set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
  set_d(op, UF_PARAM_STEPOVER_DIST, 4);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  std::vector<Motion> cuts = of_kind(*path, MotionKind::Cut);
  ASSERT_FALSE(cuts.empty());
  for (const Motion& m : cuts) {
    EXPECT_NEAR(m.end[2], 10.3, 1e-6);   // the floor and its stock
    EXPECT_GE(from_walls(m.end[0], m.end[1]), 5.3 - 1e-6);
  }
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

TEST(GenerateText, TheToolFollowsTheLettersAtTheTextDepth) {
  struct Row {
    const char* subtype;
    double note_z, depth, floor;   // the floor: the surface under the letters less the depth
  };
  // Planar text cuts below the note; contour text below the part's top.
  const Row rows[] = {{"PL_TEXT", 10, 0.2, 9.8}, {"FIX_TEXT", 0, 0.1, 9.9}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.subtype);
    Shop shop;
    ASSERT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\other_template\\mr_kz_template.prt"), 0);
    shop.add_part(kxfix::block(0, 0, 0, 60, 30, 10));
    tag_t tool = shop.make(UF_CUTTER_create, "mr_kz_template", "ENGRAVE_R0.5", shop.mct_root);
    tag_t op = shop.make(UF_OPER_create, "mr_kz_template", r.subtype, shop.workpiece);
    ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
    set_d(op, UF_PARAM_TEXT_DEPTH, r.depth);
    char text[] = "E1";
    char* lines[] = {text};
    double origin[3] = {10, 10, r.note_z};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
    ASSERT_EQ(UF_CAMTEXT_append_items(op, 1, &note), 0);
    std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
    ASSERT_TRUE(path);
    std::vector<Motion> cuts = of_kind(*path, MotionKind::Cut);
    ASSERT_GT(cuts.size(), 8u);   // the loops of two letters
    for (const Motion& m : cuts) {
      EXPECT_NEAR(m.end[2], r.floor, 1e-6);
      // The letters stand right of the origin, on its baseline, no wider than they are high each.
      EXPECT_GE(m.end[0], 10 - 0.5);
      EXPECT_LE(m.end[0], 10 + 30);
      EXPECT_GE(m.end[1], 10 - 1);
      EXPECT_LE(m.end[1], 10 + 15);
    }
    EXPECT_GE(of_kind(*path, MotionKind::Engage).size(), 2u);
  }
}

// A note made centred on its point and then turned about Z by uf5947: the
// letters lie round the point, along the turned direction.
TEST(GenerateText, LettersFollowTheNotesAlignmentAndTurn) {
  Shop shop;
  ASSERT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\other_template\\mr_kz_template.prt"), 0);
  shop.add_part(kxfix::block(0, 0, 0, 60, 60, 10));
  tag_t tool = shop.make(UF_CUTTER_create, "mr_kz_template", "ENGRAVE_R0.5", shop.mct_root);
  tag_t op = shop.make(UF_OPER_create, "mr_kz_template", "PL_TEXT", shop.workpiece);
  ASSERT_EQ(UF_NCGROUP_accept_member(tool, op), 0);
  set_d(op, UF_PARAM_TEXT_DEPTH, 0.2);
  UF_DRF_lettering_preferences_t l;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&l), 0);
  l.align_position = 5;
  l.general_text.size = 4;
  ASSERT_EQ(UF_DRF_set_lettering_preferences(&l), 0);
  char text[] = "EEEE";
  char* lines[] = {text};
  double origin[3] = {30, 30, 10};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
  double matrix[12], axis[3] = {0, 0, 1}, degrees = 90;
  int status = 1, one = 1, move = 1, keep = 0, none = 2;
  uf5945(origin, axis, &degrees, matrix, &status);
  ASSERT_EQ(status, 0);
  tag_t trace = NULL_TAG;
  uf5947(matrix, &note, &one, &move, &keep, &none, nullptr, &trace, &status);
  ASSERT_EQ(status, 0);
  double moved[3];
  ASSERT_EQ(UF_DRF_ask_note_origin(note, moved, nullptr), 0);
  EXPECT_NEAR(moved[0], 30, 1e-9);
  EXPECT_NEAR(moved[1], 30, 1e-9);
  ASSERT_EQ(UF_CAMTEXT_append_items(op, 1, &note), 0);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (const Motion& m : of_kind(*path, MotionKind::Cut))
    for (int i = 0; i < 2; ++i) lo[i] = std::min(lo[i], m.end[i]), hi[i] = std::max(hi[i], m.end[i]);
  // Four letters of size 4 run along Y now, centred on the point both ways.
  EXPECT_NEAR((lo[0] + hi[0]) / 2, 30, 0.05);
  EXPECT_NEAR((lo[1] + hi[1]) / 2, 30, 0.05);
  EXPECT_GT(hi[1] - lo[1], 2 * (hi[0] - lo[0]));
}

// Notes on a drawing sheet have no place in the model: uf5947 refuses them.
TEST(GenerateText, ANoteOnASheetIsNotMoved) {
  kxtest::fresh_session();
  tag_t drawing = NULL_TAG;
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_METRIC_SIZE;
  info.size.metric_size_code = UF_DRAW_A4;
  info.drawing_scale = 1;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_FIRST_ANGLE_PROJECTION;
  ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &info, &drawing), 0);
  char text[] = "A";
  char* lines[] = {text};
  double origin[3] = {20, 20, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, origin, 0, &note), 0);
  double matrix[12], move_by[3] = {5, 0, 0};
  uf5943(move_by, matrix);
  int status = 0, one = 1, move = 1, keep = 0, none = 2;
  tag_t trace = NULL_TAG;
  uf5947(matrix, &note, &one, &move, &keep, &none, nullptr, &trace, &status);
  EXPECT_EQ(status, UF_TRNS_STATUS_FAILED);
  double after[3];
  ASSERT_EQ(UF_DRF_ask_note_origin(note, after, nullptr), 0);
  EXPECT_NEAR(after[0], 20, 1e-9);
}

}  // namespace

// ---- the spark-gap method

// The least distance from the points to the tool swept along the tips.
double nearest_to_points(const ncv::Tool& tool, const std::vector<std::array<double, 3>>& tips,
                         const std::vector<ncv::Vec>& points, double radius, double reach, ncv::Vec* where) {
  std::vector<double> each = nearest_each(tool, tips, points, radius, reach);
  double nearest = 1e9;
  for (size_t k = 0; k < each.size(); ++k)
    if (each[k] < nearest) nearest = each[k], *where = points[k];
  return nearest;
}

// A flat mill of the diameter taken 2 gap smaller, its corner short by
// `corner_short`, roughing or finishing the shop's part at the stock (floors
// the same) and depth per cut; the tip positions of its feed motions moved
// down by the gap, where the shop's tool cuts them.
std::vector<std::array<double, 3>> spark_gap_tips(Shop& shop, const char* subtype, double diameter, double gap,
                                                  double corner_short, double stock, double depth) {
  tag_t tool = shop.tool("D12", diameter - 2 * gap, 0);
  if (corner_short > 0) set_d(tool, UF_PARAM_TL_KX_CORNER_SHORT, corner_short);
  tag_t op = shop.operation(subtype, tool);
  set_d(op, UF_PARAM_STOCK_PART, stock);
  set_i(op, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_floor_same);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, depth);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  EXPECT_TRUE(path);
  if (!path) return {};
  std::vector<std::array<double, 3>> tips = tip_positions(*path, 0.1, kFeedKinds);
  for (auto& t : tips) t[2] -= gap;
  return tips;
}

// Points along a block's top edges and down its walls, and on its top just
// inside the edges.
void edge_points(double half_x, double half_y, double top, std::vector<ncv::Vec>* points) {
  for (double z : {top, top - 0.1, top - 0.5})
    for (double t = -1; t <= 1.0001; t += 0.01) {
      points->push_back({t * half_x, -half_y, z}), points->push_back({t * half_x, half_y, z});
      points->push_back({-half_x, t * half_y, z}), points->push_back({half_x, t * half_y, z});
    }
  for (double in : {0.1, 0.5})
    for (double t = -1; t <= 1.0001; t += 0.05) {
      points->push_back({t * (half_x - in), -half_y + in, top});
      points->push_back({-half_x + in, t * (half_y - in), top});
    }
}

// A stepped electrode (three blocks 2 mm apart in plan: convex edges at
// three heights) roughed and finished by the spark-gap method: a D6 flat
// mill taken 0.2 smaller a side (5.6, as the planner makes it for a 0.2
// gap), the path made at 0.25 and cut by the D6 moved down 0.2, so that it
// keeps 0.05. The tops stand 0.17 under levels of the roughing (its blank
// 0.17 over the top, 13 levels evenly down to the bottom: 8.4254 and
// 4.6808) and of the z-level (1 mm a cut from the top), where the smaller tool's corner rolls round the edge 0.25 away and
// the D6's sharp corner, the gap out and down, came 0.07 into it. Every
// point of the edges, the walls and the tops is measured against the D6
// swept along the moved path (the path check's tool, which shares nothing
// with the generators). The same path made without the corner's shortfall
// shows that the fixture's levels reach the edges.
TEST(GenerateSparkGap, AFlatToolTakenSmallerKeepsTheShopToolsCornerOffConvexEdges) {
  const double gap = 0.2, stock = 0.25, meant = stock - gap;
  ncv::Tool d6;
  ASSERT_TRUE(ncv::tool_from_name("D6", d6));
  struct Row {
    const char* name;
    const char* subtype;
    double blank_top, low_tops[2];
  };
  const Row rows[] = {{"cavity roughing", "CAVITY_MILL", 0.17, {4.5108, 8.2554}}, {"z-level", "ZLEVEL_PROFILE", 0, {3.83, 7.83}}};
  for (const Row& r : rows) {
    std::vector<ncv::Vec> points;
    edge_points(12, 10, r.low_tops[0], &points);
    edge_points(10, 8, r.low_tops[1], &points);
    edge_points(8, 6, 12, &points);
    for (double corner_short : {gap, 0.0}) {
      SCOPED_TRACE(std::string(r.name) + (corner_short > 0 ? "" : ", without the corner's shortfall"));
      Shop shop;
      tag_t body = kxfix::block(-12, -10, 0, 24, 20, r.low_tops[0]);
      ASSERT_EQ(UF_MODL_unite_bodies(body, kxfix::block(-10, -8, 0, 20, 16, r.low_tops[1])), 0);
      ASSERT_EQ(UF_MODL_unite_bodies(body, kxfix::block(-8, -6, 0, 16, 12, 12)), 0);
      shop.add_part(body);
      double offsets[6] = {4, 4, 4, 4, r.blank_top, 0};
      ASSERT_EQ(UF_CAM_set_auto_blank(shop.workpiece, UF_CAM_auto_block_type, offsets), 0);
      std::vector<std::array<double, 3>> tips = spark_gap_tips(shop, r.subtype, 6, gap, corner_short, stock, 1);
      ASSERT_FALSE(tips.empty());
      ncv::Vec where{};
      double nearest = nearest_to_points(d6, tips, points, 3, 0.5, &where);
      if (corner_short > 0) {
        EXPECT_GE(nearest, meant - 0.01) << "at " << where.x << " " << where.y << " " << where.z;
      } else {
        EXPECT_LT(nearest, meant - 0.02) << "the fixture's levels no longer reach the edges";
      }
    }
  }
}

// A block 20 x 16 whose top slopes from z 10 at x -10 to z 11 at x 10
// (2.9 degrees): along its sides at y -8 and 8 the top edge rises through
// every height, so that at every level of a roughing some of it stands
// between two of the sections the stock's round at the tool's corner is
// taken at. Roughed at 0.25 with a flat D10, and by the spark-gap method
// with a D9.7 cut by the D10 moved down 0.15; the edge stood 0.026 nearer
// than the stock where the lower section's narrower width was kept. Points
// along both edges and just inside them are measured against the shop's
// tool swept along the path (the path check's tool).
TEST(GenerateCavity, AnEdgeStandingBetweenTheStocksSectionsKeepsTheStock) {
  const double stock = 0.25;
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  for (double gap : {0.0, 0.15}) {
    SCOPED_TRACE(gap > 0 ? "the spark-gap method" : "the tool as it is");
    Shop shop;
    std::vector<tag_t> outline = lines_through({{-10, -8, 0}, {10, -8, 0}, {10, -8, 11}, {-10, -8, 10}}, true);
    ASSERT_EQ(outline.size(), 4u);
    tag_t body = extruded_along_y(outline, 16);
    ASSERT_NE(body, NULL_TAG);
    shop.add_part(body);
    double offsets[6] = {4, 4, 4, 4, 0.5, 0};
    ASSERT_EQ(UF_CAM_set_auto_blank(shop.workpiece, UF_CAM_auto_block_type, offsets), 0);
    std::vector<std::array<double, 3>> tips = spark_gap_tips(shop, "CAVITY_MILL", 10, gap, gap, stock, 0.3);
    ASSERT_FALSE(tips.empty());
    std::vector<ncv::Vec> points;
    for (double x = -10; x <= 10.0001; x += 0.02)
      for (double y : {-8.0, 8.0})
        for (double in : {0.0, 0.05}) points.push_back({x, y - (y > 0 ? in : -in), 10.5 + x / 20});
    ncv::Vec where{};
    double nearest = nearest_to_points(d10, tips, points, 5, 0.5, &where);
    EXPECT_GE(nearest, stock - gap - 0.01) << "at " << where.x << " " << where.y << " " << where.z;
    EXPECT_LT(nearest, stock - gap + 0.1) << "the edges are passed near their stock";
  }
}

// ---- parts tilted against their machining frame

// The rotation by `degrees` about the axis through the origin, row-major:
// its columns are the turned X, Y and Z axes.
std::array<double, 9> rotation_about(const double axis[3], double degrees) {
  double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  double u[3] = {axis[0] / n, axis[1] / n, axis[2] / n}, a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  return {c + u[0] * u[0] * (1 - c),        u[0] * u[1] * (1 - c) - u[2] * s, u[0] * u[2] * (1 - c) + u[1] * s,
          u[1] * u[0] * (1 - c) + u[2] * s, c + u[1] * u[1] * (1 - c),        u[1] * u[2] * (1 - c) - u[0] * s,
          u[2] * u[0] * (1 - c) - u[1] * s, u[2] * u[1] * (1 - c) + u[0] * s, c + u[2] * u[2] * (1 - c)};
}

// The pocket block turned 30 degrees about (1, 1, 0), its MCS turned with
// it (a part turned with its work frame): in the MCS it is the upright
// block, so the tip positions turned back by formula keep the radius plus
// the stock from its walls, reach them, and stop at the floor's stock.
TEST(GenerateCavity, APocketTurnedWithItsFrameIsRoughedAsTheUprightOne) {
  const double axis[3] = {1, 1, 0}, origin[3] = {0, 0, 0}, stock = 0.3;
  std::array<double, 9> r = rotation_about(axis, 30);
  const double axes[9] = {r[0], r[3], r[6], r[1], r[4], r[7], r[2], r[5], r[8]};
  Shop shop(origin, axes);
  tag_t block = pocket_block();
  kxfix::rotate(block, axis[0], axis[1], axis[2], 30);
  shop.add_part(block);
  tag_t op = flat_roughing(shop, stock, 1);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  double closest = 1e9, deepest = 1e9, at[3] = {0, 0, 0};
  for (const auto& t : tip_positions(*path, 0.05, kFeedKinds)) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = r[i] * t[0] + r[3 + i] * t[1] + r[6 + i] * t[2];
    if (p[2] > 20 - 1e-6) continue;   // over the block's top
    bool in_pocket = from_walls(p[0], p[1]) > 0;
    double d = in_pocket ? from_walls(p[0], p[1]) : from_rect(p[0], p[1], 0, 0, 60, 50);
    if (d < closest) closest = d, std::copy(p, p + 3, at);
    if (in_pocket) deepest = std::min(deepest, p[2]);
  }
  EXPECT_GE(closest, 5 + stock - 1e-3) << "at " << at[0] << " " << at[1] << " " << at[2];
  EXPECT_LE(closest, 5 + stock + 0.01);
  EXPECT_NEAR(deepest, 10 + stock, 1e-3);
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// An electrode standing head up, turned 30 degrees about (1, 1, 0) with its
// MCS (a tilted electrode in its own frame), roughed over a 2.5 mm automatic
// blank at levels its range sets. In the frame it is the upright electrode:
// its range runs from the base's underside to the head's top, and the last
// level passes along the base's walls at their foot. The range was taken
// from the corners of the turned body's absolute box: it began and ended
// millimetres past the body, the levels stood off the upright ones, and the
// lowest that met the blank passed 0.34 over the base's foot, leaving the
// blank's whole width on a strip round it.
TEST(GenerateCavity, AnElectrodeTurnedWithItsFrameIsRoughedDownToItsBasesFoot) {
  const double axis[3] = {1, 1, 0}, origin[3] = {0, 0, 0}, stock = 0.25;
  std::array<double, 9> r = rotation_about(axis, 30);
  const double axes[9] = {r[0], r[3], r[6], r[1], r[4], r[7], r[2], r[5], r[8]};
  Shop shop(origin, axes);
  kxfix::ElectrodeSpec spec;
  spec.head[0] = 10, spec.head[1] = 6, spec.head[2] = 4.3;
  spec.base[0] = 17, spec.base[1] = 12, spec.base[2] = 5.4;
  tag_t body = kxfix::electrode(spec).body;
  // Head up: the base's underside at z = -9.7, the head's top at 0.
  kxfix::rotate(body, 1, 0, 0, 180);
  kxfix::rotate(body, axis[0], axis[1], axis[2], 30);
  shop.add_part(body);
  shop.auto_blank(2.5);
  tag_t op = flat_roughing(shop, stock, 0.5);
  UF_CUT_LEVELS_p_t levels = nullptr;
  ASSERT_EQ(UF_CUT_LEVELS_load(op, &levels), 0);
  ASSERT_EQ(levels->num_levels, 1);
  EXPECT_NEAR(levels->top_z, 0, 1e-6);
  EXPECT_NEAR(levels->cut_levels[0].z_level, -9.7, 1e-6);
  UF_CUT_LEVELS_free(levels);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  // The path turned back into the frame by the rotation's formula, arcs
  // and all, so that its arcs lie level where they are followed.
  ToolPath upright = *path;
  auto turn_back = [&](double* v) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = r[i] * v[0] + r[3 + i] * v[1] + r[6 + i] * v[2];
    std::copy(p, p + 3, v);
  };
  turn_back(upright.start);
  for (Motion& m : upright.motions) turn_back(m.end), turn_back(m.centre), turn_back(m.arc_axis);
  // The base in the frame: x 3.5 wide either side of the head, y turned over.
  const double x0 = -3.5, x1 = 13.5, y0 = -9, y1 = 3;
  double lowest = 1e9, closest = 1e9, at[3] = {0, 0, 0};
  for (const auto& p : tip_positions(upright, 0.05, kFeedKinds)) {
    double d = from_rect(p[0], p[1], x0, y0, x1, y1);
    if (p[2] < -4.3 - 1e-6 && d < closest) closest = d, std::copy(p.begin(), p.end(), at);
    if (d < 5 + stock + 1) lowest = std::min(lowest, p[2]);
  }
  EXPECT_NEAR(lowest, -9.7, 1e-3) << "the base's walls are passed at their foot";
  EXPECT_GE(closest, 5 + stock - 1e-3) << "at " << at[0] << " " << at[1] << " " << at[2];
  EXPECT_LE(closest, 5 + stock + 0.01);
  EXPECT_FALSE(kx::cam::path_gouges(op, *path));
}

// An electrode turned 30 degrees about (1, 1, 0) in an upright frame (the
// planner's frame along the nearest absolute axis), roughed from above by
// the spark-gap method: its base's rims stand out over the levels just
// below them, its sides leaning in under them. Points on its faces, from
// the faces' own surfaces, keep the stock less the gap from the shop's
// tool swept along the path. The rims' shadow, standing a hundredth past
// the level's section, was taken for the mesh's margin and dropped: the
// shank came 0.088 from a rim.
TEST(GenerateCavity, AnElectrodeTurnedInAnUprightFrameKeepsItsStockUnderItsRims) {
  const double stock = 0.25, gap = 0.15;
  ncv::Tool d10;
  ASSERT_TRUE(ncv::tool_from_name("D10", d10));
  Shop shop;
  kxfix::ElectrodeSpec spec;
  spec.head[0] = 15.5, spec.head[1] = 16, spec.head[2] = 6;
  spec.base[0] = 20, spec.base[1] = 20, spec.base[2] = 8;
  tag_t body = kxfix::electrode(spec).body;
  kxfix::rotate(body, 1, 1, 0, 30);
  shop.add_part(body);
  shop.auto_blank(2.5);
  std::vector<std::array<double, 3>> tips = spark_gap_tips(shop, "CAVITY_MILL", 10, gap, gap, stock, 0.5);
  ASSERT_FALSE(tips.empty());
  std::vector<ncv::Vec> points;
  for (const auto& p : points_on_faces(body, 1e9, 60)) points.push_back({p[0], p[1], p[2]});
  ncv::Vec where{};
  double nearest = nearest_to_points(d10, tips, points, 5, 0.5, &where);
  EXPECT_GE(nearest, stock - gap - 0.01) << "at " << where.x << " " << where.y << " " << where.z;
  EXPECT_LT(nearest, stock - gap + 0.05) << "the rims are passed near their stock";
}

// A block standing on a wider one, the pair leaning 0.02 degrees about X
// (a tilted electrode in its own frame, as its frame's rounding leaves
// it, a little more): the lower block's side at y = -8 leans out down by
// 3.5 micrometres over its height. The shoulder round the upper block is face milled with
// a negative floor stock (the spark-gap method): the level stands 0.05
// under the shoulder, and the side between them was taken for material
// overhanging the level, its shank offset shutting the tool out of the
// shoulder's strip along that side. Points on the shoulder, a hair inside
// its edges, are judged against the shop's D6 swept along the path (the
// old shadow left points along that side that no pass came near).
TEST(GenerateFace, AShoulderOverASideLeaningByTheFramesRoundingIsMilledToItsEdge) {
  const double kLean = 0.02;
  Shop shop;
  tag_t lower = kxfix::block(-10, -8, 0, 20, 16, 10);
  ASSERT_EQ(UF_MODL_unite_bodies(lower, kxfix::block(-6, -4.5, 10, 12, 9, 10)), 0);
  kxfix::rotate(lower, 1, 0, 0, kLean);
  shop.add_part(lower);
  tag_t shoulder = NULL_TAG;
  for (tag_t f : kxfix::faces_of(lower)) {
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(f, box), 0);
    if (box[5] - box[2] < 0.01 && std::abs(box[2] - 10) < 0.01) shoulder = f;
  }
  ASSERT_NE(shoulder, NULL_TAG);
  tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 6, 0));
  ASSERT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_blank, shoulder, nullptr), 0);
  const double gap = -0.05;
  set_d(op, UF_PARAM_STOCK_FLOOR, gap);
  std::shared_ptr<ToolPath> path = kx::cam::generate_path(op);
  ASSERT_TRUE(path);
  std::vector<ncv::Vec> points;
  for (double x = -9.98; x <= 9.98 + 1e-9; x += 0.1)
    for (double y = -7.98; y <= 7.98 + 1e-9; y += 0.1)
      if (std::abs(x) > 6.02 || std::abs(y) > 4.52) points.push_back({x, y, 10 + y * std::sin(kLean * M_PI / 180)});
  expect_face_milled_to_gap(op, *path, points, gap);
}

namespace {

// ---- what generating leaves of the part

// Every tolerance of the body's vertices, edges and faces, in the kernel's
// order of them.
std::vector<double> tolerances_of(tag_t body) {
  std::vector<double> out;
  const TopoDS_Shape shape = kx::geom::shape_of(body);
  for (TopExp_Explorer x(shape, TopAbs_VERTEX); x.More(); x.Next()) out.push_back(BRep_Tool::Tolerance(TopoDS::Vertex(x.Current())));
  for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) out.push_back(BRep_Tool::Tolerance(TopoDS::Edge(x.Current())));
  for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) out.push_back(BRep_Tool::Tolerance(TopoDS::Face(x.Current())));
  return out;
}

// The body's vertices and edges at 0.1 micrometre, as a body a boolean or
// an import made carries them: a section taken just above a floor (by
// less than that) meets them within their tolerance.
void loosen(tag_t body) {
  const TopoDS_Shape shape = kx::geom::shape_of(body);
  BRep_Builder b;
  for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) b.UpdateEdge(TopoDS::Edge(x.Current()), 1e-4);
  for (TopExp_Explorer x(shape, TopAbs_VERTEX); x.More(); x.Next()) b.UpdateVertex(TopoDS::Vertex(x.Current()), 1e-4);
}

// A planar milling of a 40 x 30 x 10 block along a line across it at
// height z, the part's material on its left; `line_out` gets the line.
tag_t planar_along_line_at(Shop& shop, tag_t block, double y, double z, tag_t* line_out) {
  shop.add_part(block);
  tag_t op = shop.operation("PLANAR_MILL", shop.tool("D12", 6, 3));
  UF_CURVE_line_t l = {{5, y, z}, {35, y, z}};
  *line_out = NULL_TAG;
  EXPECT_EQ(UF_CURVE_create_line(&l, line_out), 0);
  UF_CAMBND_boundary_data_t bnd{};
  bnd.boundary_type = 1;
  bnd.material_side = 2;
  EXPECT_EQ(UF_CAMBND_append_bnd_from_curve(op, UF_CAM_part, 1, line_out, &bnd, nullptr), 0);
  return op;
}

// Generating reads the part's bodies and must leave them as they were: a
// section that grew a vertex's tolerance changed the part the user saves,
// and what the next operation generated from it. Levels every 0.7 mm meet
// the pocket's floor, the frustum's and the boss's edges near their
// vertices.
TEST(GenerateSideEffects, GeneratingLeavesThePartsTolerancesAsTheyWere) {
  struct Row {
    const char* name;
    tag_t (*body)();
    const char* subtype;
  };
  const Row rows[] = {{"roughing a pocket", pocket_block, "CAVITY_MILL"},
                      {"z-level round a drafted boss", drafted_boss, "ZLEVEL_PROFILE"},
                      {"roughing round a leaning frustum", leaning_frustum, "CAVITY_MILL"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    tag_t body = r.body();
    loosen(body);
    shop.add_part(body);
    shop.auto_blank(3);
    tag_t op = shop.operation(r.subtype, shop.tool("D12", 6, 1));
    set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 1);
    const std::vector<double> before = tolerances_of(body);
    ASSERT_TRUE(kx::cam::generate_path(op));
    EXPECT_EQ(tolerances_of(body), before);
  }
  // Planar milling sections the block at each level down to the line.
  Shop shop;
  tag_t block = kxfix::block(0, 0, 0, 40, 30, 10), line = NULL_TAG;
  loosen(block);
  tag_t op = planar_along_line_at(shop, block, 15, 0, &line);
  set_d(op, UF_PARAM_CUTLEV_MAX_DEPTH, 0.5);
  const std::vector<double> before = tolerances_of(block);
  ASSERT_TRUE(kx::cam::generate_path(op));
  EXPECT_EQ(tolerances_of(block), before) << "planar milling";
}

// The object's shape as a saved part writes it: every flag the kernel keeps
// on a shape (free, closed, ...) is in the text, tolerances and geometry too.
std::string written(tag_t object) {
  std::ostringstream os;
  os.precision(17);
  BRepTools::Write(kx::geom::shape_of(object), os, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
  return os.str();
}

// Each kind of operation set up on its part; `read` gets the objects the
// generation reads (bodies, a boundary's curve), which it must not change.
tag_t roughed_block(Shop& shop, std::vector<tag_t>& read) {
  read = {kxfix::block(0, 0, 0, 30, 20, 10), kxfix::block(40, 0, 0, 10, 10, 10)};
  shop.add_part(read[0]);
  shop.auto_blank(3);
  tag_t op = shop.operation("CAVITY_MILL", shop.tool("D12", 6, 1));
  EXPECT_EQ(UF_CAMGEOM_append_items(op, UF_CAM_check, 1, &read[1], nullptr), 0);
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2);
  return op;
}

tag_t zlevel_boss(Shop& shop, std::vector<tag_t>& read) {
  read = {drafted_boss()};
  shop.add_part(read[0]);
  tag_t op = shop.operation("ZLEVEL_PROFILE", shop.tool("D12", 6, 1));
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2);
  return op;
}

tag_t contoured_block(Shop& shop, std::vector<tag_t>& read) {
  read = {kxfix::block(0, 0, 0, 30, 20, 10)};
  shop.add_part(read[0]);
  tag_t op = shop.operation("FIXED_CONTOUR", shop.tool("R5", 6, 3));
  set_d(op, UF_PARAM_STEPOVER_DIST, 3);
  return op;
}

tag_t faced_block(Shop& shop, std::vector<tag_t>& read) {
  read = {kxfix::block(0, 0, 0, 40, 30, 10)};
  shop.add_part(read[0]);
  tag_t op = shop.operation("FACE_MILLING", shop.tool("D12", 10, 0));
  EXPECT_EQ(UF_CAMBND_append_bnd_from_face(op, UF_CAM_blank, kxfix::face_facing(read[0], 0, 0, 1), nullptr), 0);
  set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
  set_d(op, UF_PARAM_STEPOVER_DIST, 5);
  return op;
}

tag_t planar_along_line(Shop& shop, std::vector<tag_t>& read) {
  tag_t block = kxfix::block(0, 0, 0, 40, 30, 10), line = NULL_TAG;
  tag_t op = planar_along_line_at(shop, block, 15, 0, &line);
  set_d(op, UF_PARAM_CUTLEV_MAX_DEPTH, 2);
  read = {block, line};
  return op;
}

tag_t drilled_block(Shop& shop, std::vector<tag_t>& read) {
  tag_t body = kxfix::block(0, 0, 0, 30, 20, 10);
  EXPECT_EQ(UF_MODL_subtract_bodies(body, kxfix::cylinder(15, 10, 4, 8, 7)), 0);
  read = {body};
  shop.add_part(body);
  tag_t op = shop.operation("DRILLING", shop.make(UF_CUTTER_create, "kx_tool_template", "DR6", shop.mct_root));
  set_d(op, UF_PARAM_CUTLEV_DEPTH_PER_CUT, 6);
  return op;
}

tag_t plunged_pocket(Shop& shop, std::vector<tag_t>& read) {
  read = {pocket_block()};
  shop.add_part(read[0]);
  tag_t op = shop.operation("PLUNGE_MILLING", shop.tool("D12", 10, 0));
  set_d(op, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 5);
  set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
  set_d(op, UF_PARAM_STEPOVER_DIST, 4);
  return op;
}

// A body written after generating must read as it did before: building the
// operation's compound of its part once marked the user's bodies as no
// longer free, and a boundary's curve with them.
TEST(GenerateSideEffects, GeneratingLeavesThePartsBodiesAsWritten) {
  struct Row {
    const char* name;
    tag_t (*arrange)(Shop&, std::vector<tag_t>&);
  };
  const Row rows[] = {{"cavity roughing with a check body", roughed_block}, {"z-level", zlevel_boss},
                      {"fixed contour", contoured_block},  {"face milling", faced_block},
                      {"planar milling along a curve", planar_along_line}, {"drilling", drilled_block},
                      {"plunge milling", plunged_pocket}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Shop shop;
    std::vector<tag_t> read;
    tag_t op = r.arrange(shop, read);
    std::vector<std::string> before;
    for (tag_t t : read) before.push_back(written(t));
    ASSERT_TRUE(kx::cam::generate_path(op));
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(written(read[i]), before[i]) << "object " << i;
  }
}

// ---- the store a sweep's copies share

// Every field of every motion, exactly: a stored path stands for a
// generated one only when nothing in it differs.
void expect_same_path(const ToolPath& got, const ToolPath& want) {
  EXPECT_EQ(got.tool.name, want.tool.name);
  EXPECT_EQ(got.tool.diameter, want.tool.diameter);
  EXPECT_EQ(got.spindle_rpm, want.spindle_rpm);
  EXPECT_EQ(got.rapid_feed, want.rapid_feed);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(got.start[k], want.start[k]);
    EXPECT_EQ(got.clearance_point[k], want.clearance_point[k]);
  }
  ASSERT_EQ(got.motions.size(), want.motions.size());
  for (size_t i = 0; i < got.motions.size(); ++i) {
    const Motion &a = got.motions[i], &b = want.motions[i];
    bool same = a.kind == b.kind && a.feed == b.feed && a.arc == b.arc && a.radius == b.radius &&
                a.cycle == b.cycle && a.cycle_depth == b.cycle_depth && a.cycle_clearance == b.cycle_clearance &&
                a.cycle_step == b.cycle_step && a.cycle_dwell == b.cycle_dwell;
    for (int k = 0; k < 3; ++k)
      same = same && a.end[k] == b.end[k] && a.axis[k] == b.axis[k] && a.centre[k] == b.centre[k] &&
             a.arc_axis[k] == b.arc_axis[k];
    ASSERT_TRUE(same) << "motion " << i;
  }
}

// The files a store folder holds, by name, with the inode each has: a file
// written again (renamed over) gets another.
std::map<std::string, ino_t> store_files(const std::string& dir) {
  std::map<std::string, ino_t> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    if (::stat(e.path().c_str(), &st) == 0) out[e.path().filename().string()] = st.st_ino;
  }
  return out;
}

// What a change asks for, on a pocket roughed by profile passes; the first
// row changes nothing.
struct StoreRow {
  const char* name;
  double size_x, stock;
  int extra_passes;   // read by the generator from the operation, not its setting
  int bodies_before;   // made first (beside no workpiece), so that the operation and its tool get other tags
};

// The shop's roughing of the row, generated with the store as the session
// has it.
std::shared_ptr<ToolPath> store_row_path(const StoreRow& r, tag_t* tool_out = nullptr) {
  Shop shop;
  for (int i = 0; i < r.bodies_before; ++i) kxfix::block(200 + 10 * i, 0, 0, 5, 5, 5);
  kxfix::InsertSpec spec;
  spec.size[0] = r.size_x;
  spec.size[1] = 50;
  spec.size[2] = 20;
  spec.pockets.push_back(kxfix::Pocket{10, 10, 40, 30, 10});
  shop.add_part(kxfix::mould_insert(spec));
  tag_t op = flat_roughing(shop, r.stock, 4);
  set_i(op, UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile);
  set_i(op, UF_PARAM_CUT_EXTRA_PROFILE_PASSES, r.extra_passes);
  set_i(op, UF_PARAM_STEPOVER_TYPE, 1);
  set_d(op, UF_PARAM_STEPOVER_DIST, 3);
  if (tool_out) UF_OPER_ask_cutter_group(op, tool_out);
  return kx::cam::generate_path(op);
}

// Each row is generated without a store (what is right), then with the
// store after the unchanged row was stored: the same motions every time; an
// input alike but for tags takes the stored file as it is, any other change
// of geometry, stock or parameter leaves it and keeps a path of its own.
TEST(GenerateStore, AStoredPathIsTakenOnlyForTheVeryInputItWasMadeFrom) {
  const StoreRow rows[] = {{"the stored input", 60, 0.5, 0, 0},
                           {"alike but for tags", 60, 0.5, 0, 3},
                           {"a block a micrometre wider", 60.001, 0.5, 0, 0},
                           {"another stock", 60, 0.4, 0, 0},
                           {"an extra profile pass", 60, 0.5, 1, 0}};
  std::vector<std::shared_ptr<ToolPath>> plain;
  for (const StoreRow& r : rows) plain.push_back(store_row_path(r));
  char dir[] = "/tmp/kx-path-store-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  kx::session().path_store = dir;
  ASSERT_TRUE(store_row_path(rows[0]));
  const std::map<std::string, ino_t> first = store_files(dir);
  ASSERT_EQ(first.size(), 1u);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    tag_t tool = NULL_TAG;
    std::shared_ptr<ToolPath> stored = store_row_path(rows[i], &tool);
    ASSERT_TRUE(stored && plain[i]);
    expect_same_path(*stored, *plain[i]);
    EXPECT_EQ(stored->tool.tool, tool);
    std::map<std::string, ino_t> now = store_files(dir);
    EXPECT_EQ(now.at(first.begin()->first), first.begin()->second) << "the stored file was written again";
    EXPECT_EQ(now.size(), i < 2 ? 1u : 2u);
    for (const auto& [name, inode] : now)
      if (!first.count(name)) std::filesystem::remove(std::filesystem::path(dir) / name);
  }
  // A file cut short (a run stopped while writing it) is no path: the
  // generation runs again and keeps it whole.
  const std::filesystem::path file = std::filesystem::path(dir) / first.begin()->first;
  const auto whole = std::filesystem::file_size(file);
  std::filesystem::resize_file(file, whole / 2);
  std::shared_ptr<ToolPath> again = store_row_path(rows[0]);
  ASSERT_TRUE(again);
  expect_same_path(*again, *plain[0]);
  EXPECT_EQ(std::filesystem::file_size(file), whole);
  kx::session().path_store.clear();
  std::filesystem::remove_all(dir);
}

// A planar milling along an open boundary (a line at y), its boundary plane
// at plane_z and its floor plane at floor_z: the last an input only through
// the tag the parameter holds.
std::shared_ptr<ToolPath> planar_store_path(double line_y, double plane_z, double floor_z) {
  Shop shop;
  tag_t line = NULL_TAG;
  tag_t op = planar_along_line_at(shop, kxfix::block(0, 0, 0, 40, 30, 10), line_y, 8, &line);
  int count = 0;
  tag_t* bounds = nullptr;
  EXPECT_EQ(UF_CAMBND_ask_boundaries(op, UF_CAM_part, &count, &bounds), 0);
  double plane[3] = {20, 15, plane_z}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (count == 1) EXPECT_EQ(UF_CAMBND_set_boundary_plane(bounds[0], plane, m), 0);
  UF_free(bounds);
  double at[3] = {20, 15, floor_z}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  tag_t xform = NULL_TAG;
  EXPECT_EQ(UF_SO_create_xform_doubles(line, UF_SO_update_within_modeling, at, x, y, 1.0, &xform), 0);
  EXPECT_EQ(UF_PARAM_set_tag_value(op, UF_PARAM_FLOOR_PLANE, xform), 0);
  set_d(op, UF_PARAM_CUTLEV_MAX_DEPTH, 1);
  return kx::cam::generate_path(op);
}

// Planar milling reads its boundaries and its floor plane, which are no
// part of the setting: each is another input.
TEST(GenerateStore, APlanarMillingsBoundariesAndFloorPlaneArePartOfItsInput) {
  struct Row {
    const char* name;
    double line_y, plane_z, floor_z;
  };
  const Row rows[] = {{"the stored input", 15, 11, 8},
                      {"the line moved", 16, 11, 8},
                      {"the boundary plane raised", 15, 12, 8},
                      {"the floor plane raised", 15, 11, 9}};
  std::vector<std::shared_ptr<ToolPath>> plain;
  for (const Row& r : rows) plain.push_back(planar_store_path(r.line_y, r.plane_z, r.floor_z));
  char dir[] = "/tmp/kx-path-store-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  kx::session().path_store = dir;
  ASSERT_TRUE(planar_store_path(rows[0].line_y, rows[0].plane_z, rows[0].floor_z));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    std::shared_ptr<ToolPath> stored = planar_store_path(rows[i].line_y, rows[i].plane_z, rows[i].floor_z);
    ASSERT_TRUE(stored && plain[i]);
    expect_same_path(*stored, *plain[i]);
    EXPECT_EQ(store_files(dir).size(), i + 1);
  }
  kx::session().path_store.clear();
  std::filesystem::remove_all(dir);
}

// Z-level reads the bodies beside its workpiece on the machine, which are
// no geometry of its own: another body there is another input.
TEST(GenerateStore, ABodyBesideAZLevelsWorkpieceIsPartOfItsInput) {
  char dir[] = "/tmp/kx-path-store-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::shared_ptr<ToolPath> with_store[2], without[2];
  for (int twin = 0; twin < 2; ++twin)
    for (bool stored : {false, true}) {
      kx::session().path_store = stored ? dir : "";
      Shop shop;
      shop.add_part(kxfix::block(0, 0, 0, 20, 20, 10));
      if (twin) {
        tag_t other = shop.make(UF_NCGEOM_create, "TT", "WORKPIECE_KX", shop.mcs);
        tag_t body = kxfix::block(27.5, 0, 0, 20, 20, 10);
        ASSERT_EQ(UF_CAMGEOM_append_items(other, UF_CAM_part, 1, &body, nullptr), 0);
      }
      tag_t op = zlevel_with_blank(shop, 2, shop.tool("D12", 10, 0), 0, 2.5);
      (stored ? with_store : without)[twin] = kx::cam::generate_path(op);
      ASSERT_TRUE((stored ? with_store : without)[twin]);
    }
  kx::session().path_store.clear();
  EXPECT_EQ(store_files(dir).size(), 2u);
  expect_same_path(*with_store[1], *without[1]);
  expect_same_path(*with_store[0], *without[0]);
  std::filesystem::remove_all(dir);
}

}  // namespace
