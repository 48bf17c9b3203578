// Milling tools as the NC names them, and their distance to triangles and
// points along a straight motion of the tool tip.
//
// A tool here is a convex solid of revolution about the +Z axis from its
// tip up, with an endless shank: a "core" (a stack of circles on the axis,
// their convex hull) grown by the corner radius. Flat: a solid cylinder
// core of the full radius; bull nose: a cylinder core of radius R - r
// grown by r; ball: the axis ray from the centre grown by R; taper: a cone
// from the tip diameter to the shank diameter, then the shank.
#pragma once

#include <string>
#include <vector>

#include "convex.hpp"

namespace ncv {

struct Tool {
  std::string name;
  double diameter = 0;       // of the shank / flute
  double corner = 0;         // corner radius (ball: diameter / 2)
  double tip_diameter = 0;   // taper only: at the tip
  double half_angle = 0;     // taper only: radians
  bool taper = false;
  // The size the name states beyond the tool's own: D10-0.2 is a D10 the
  // programme was made for as if 0.2 a side smaller (an electrode cut 0.2
  // under its model, the spark gap), D10_0.1 as if 0.1 larger. The tool
  // on the spindle is the D10, so it leaves the operation's stock plus
  // this.
  double allowance = 0;
};

// The shape from a tool name as the posts write it: D10R0.5 (bull nose),
// D6 (flat), B4 (ball of diameter 4), R2 or ENGRAVE_R0.5 (ball of radius 2,
// 0.5), and tapered
// engraving tools T<tip>A<degrees> or T<tip>A<degrees>D<shank>; any of them
// with a stated size (-0.2 smaller, _0.1 larger a side) and a copy's number
// (_1). False when the name says nothing the reader knows.
bool tool_from_name(const std::string& name, Tool& out);

// Signed distance from the tool, swept with its tip along p0->p1, to a
// triangle: positive when clear, negative by the depth the triangle
// reaches into the tool.
// Past `enough` the answer is only a bound above it (saves work far away);
// above `need` a depth is only known to lie above it.
// `axis`, when given, is a direction from the triangle towards the tool
// that separated them the last time (zero for none), tried first and left
// where this search ended: a hint only, the answer does not depend on it.
double swept_tool_to_triangle(const Tool& tool, Vec p0, Vec p1, const Vec tri[3], double enough = INFINITY,
                              double need = INFINITY, Vec* axis = nullptr);
// Whether the tool swept so comes nearer the triangle than `need` (minus
// a depth when negative): what swept_tool_to_triangle would say, without
// the figure.
bool swept_tool_nearer_than(const Tool& tool, Vec p0, Vec p1, const Vec tri[3], double need, Vec* axis = nullptr);
// The same to any convex set (the blank's box).
double swept_tool_to_convex(const Tool& tool, Vec p0, Vec p1, const Support& other, double enough = INFINITY,
                            double need = INFINITY);
// The same to a single point, from the tool's section in closed form; a
// point inside the tool gives minus its depth below the tool's end or
// sides (a cut meant to go past the face, an electrode's gap). Beyond
// `enough` only a bound above it.
double swept_tool_to_point(const Tool& tool, Vec p0, Vec p1, Vec q, double enough = INFINITY, double need = INFINITY);
// The tool's surface point nearest along -n from its tip frame: where it
// touches a surface with outward normal n (n points away from the part,
// towards the tool). Relative to the tip.
Vec tool_touch_point(const Tool& tool, Vec n);
// Radius of the tool at its widest: the reach of a query around the axis.
inline double tool_radius(const Tool& t) { return t.diameter / 2; }

}  // namespace ncv
