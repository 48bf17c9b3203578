// Small solids for the geometry library's tests, made through the host's
// modelling interface: blocks, cylinders, electrodes with a base in any of
// the six directions, marker attributes and touch lines on layers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "uf_defs.h"

namespace geomfix {

using Vec = std::array<double, 3>;

struct Box {
  Vec min;
  Vec max;
};

tag_t block(const Vec& min, const Vec& max);
tag_t cylinder(const Vec& origin, double height, double diameter, const Vec& direction);
// Unites tool into target; target keeps its tag.
tag_t unite(tag_t target, tag_t tool);
tag_t subtract(tag_t target, tag_t tool);

std::vector<tag_t> faces(tag_t body);
std::vector<tag_t> edges(tag_t body);
// The planar face whose outward normal is normal and whose plane lies at
// level along that normal's axis (0 when none).
tag_t planar_face(tag_t body, const Vec& normal, double level);
// The straight edge from p to q (either way round), 0 when none.
tag_t edge_between(tag_t body, const Vec& p, const Vec& q);

void set_int(tag_t object, const char* title, int value);
void set_real(tag_t object, const char* title, double value);
void set_string(tag_t object, const char* title, const char* value);
void set_layer(tag_t object, int layer);
void set_name(tag_t object, const char* name);

tag_t line(const Vec& p, const Vec& q, int layer);

// Maps local (a, b, h) to absolute for a direction code: h runs along the
// code's direction, a and b along the two cross axes (x,y / x,z / y,z).
Vec along_code(int dir, double a, double b, double h);
// The axis-aligned box of the local box (a0..a1, b0..b1, h0..h1).
Box box_along_code(int dir, double a0, double a1, double b0, double b1, double h0, double h1);

// An electrode whose base (40 x 30 x 10) faces the code's direction and
// whose body (20 x 10 x 25) rises from it against that direction.
struct Electrode {
  tag_t body = NULL_TAG;
  tag_t base_bottom = NULL_TAG;   // the base's outer face (normal = code)
  tag_t base_edm = NULL_TAG;      // the base face the body rises from
  Box box;                        // the whole electrode
  Box body_box;                   // the body below the base
};
Electrode electrode(int dir, const Vec& offset = {0, 0, 0});
// Marks the base faces as the base build does.
void mark_base(const Electrode& e);

// The message boxes shown so far (UTF-8), joined by new lines.
std::string messages();

}  // namespace geomfix
