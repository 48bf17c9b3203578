// Solids for tests, made through the host's C interface in a few lines:
// blocks, a mould insert with pockets and steps, an electrode with its base
// and marked faces, and picking a face by the way it faces.
#pragma once

#include <string>
#include <vector>

#include "solid_basics.hpp"
#include "uf_defs.h"

namespace kxfix {

// An attribute to put on a body or face: integer when is_int, else string.
struct Mark {
  std::string title;
  int ivalue = 1;
  std::string svalue;
  bool is_int = true;
};
inline Mark int_mark(const std::string& title, int value) { return Mark{title, value, "", true}; }
inline Mark string_mark(const std::string& title, const std::string& value) { return Mark{title, 0, value, false}; }

// An axis-aligned block from corner (x, y, z) with sizes (dx, dy, dz); its body.
using kxbasic::block;
tag_t cylinder(double x, double y, double z, double diameter, double height, double dz = 1.0);
// The curve extruded from z 0 up by `height` along +Z; its body (a sheet
// for an open curve).
tag_t extruded_up(tag_t curve, double height);

// A rectangular pocket sunk from the top of an insert: its corner on the top
// face (x, y), its size and depth.
struct Pocket {
  double x, y, width, length, depth;
};
// A step cut along the whole width (Y) of the insert, from x0 to x1 in X,
// down by depth from the top.
struct Step {
  double x0, x1, depth;
};
struct InsertSpec {
  double size[3] = {100, 80, 40};   // from the origin
  std::vector<Pocket> pockets;
  std::vector<Step> steps;
  int layer = 1;
  std::vector<Mark> marks;          // on the body
};
tag_t mould_insert(const InsertSpec& spec);

// An electrode: a head standing down from a base plate. The head spans
// head[0] x head[1] from (x, y), from z = 0 up to head[2]; the base plate is
// centred over it, base[0] x base[1], base[2] thick, on top of the head.
struct ElectrodeSpec {
  double x = 0, y = 0;
  double head[3] = {10, 8, 12};
  double base[3] = {30, 30, 8};
  int layer = 1;
  std::string name = "ELEC_1";
  std::vector<Mark> body_marks;
  std::vector<Mark> tip_marks;          // on the head's bottom face (EDM face)
  std::vector<Mark> base_bottom_marks;  // on the base plate's face toward the head
};
struct Electrode {
  tag_t body = NULL_TAG;
  tag_t tip = NULL_TAG;          // the head's bottom face
  tag_t base_bottom = NULL_TAG;  // the base's face around the head, facing down
  tag_t base_top = NULL_TAG;
};
Electrode electrode(const ElectrodeSpec& spec);

void mark(tag_t object, const Mark& m);

// The face of the body whose outward normal (at the middle of its
// parameters) is dir and that lies furthest along dir; NULL_TAG when none.
tag_t face_facing(tag_t body, double dx, double dy, double dz);
// All faces, or all edges, of the body, in body order.
using kxbasic::edges_of;
using kxbasic::faces_of;
double volume_of(tag_t body);
// Bodies (solid and sheet) of the display part, faces and edges aside.
size_t body_count();
// mm3 the two bodies have in common, from an intersection of copies whose
// pieces (one for each place they meet) are measured and deleted, so both
// bodies stay as they are; 0 when they do not meet.
double common_volume(tag_t body, tag_t other);
// The bodies of a part as a read left them, measured through the host's
// calls: solids and faces of every body (sheets too), the solids' volume,
// and whether every solid has volume and every box lies finite within
// +-500000 mm (the model's size).
struct BodyFigures {
  int solids = 0, faces = 0;
  double volume = 0;
  bool solids_sound = true, within_model = true;
};
BodyFigures measure_bodies(tag_t part);
// The features of the body's history (0 once its parameters are removed); -1 unread.
int feature_count(tag_t body);
// A drilled hole subtracted from the body: a bore of the diameter from z
// top down to z top - depth about (x, y), ending in a 118 degree point. With
// halves the bore's wall is two half-cylinder faces (split in the XZ plane
// through the axis), as holes come from other systems' STEP files; else one.
// The body.
tag_t drill_hole(tag_t body, double x, double y, double top, double diameter, double depth, bool halves);
// The bodies written to a STEP (AP214) file by the host's exchange, as the
// suite's export writes them; 0, or the code of the failure.
int write_step(const std::vector<tag_t>& bodies, const std::string& path);
// Turns the body in place by degrees about the axis through the origin.
void rotate(tag_t body, double ax, double ay, double az, double degrees);

// A part file opened as the display part of a fresh session; false when it
// cannot be opened.
bool open_as_display_part(const std::string& path);
// The solid bodies of the display part, in tag order.
std::vector<tag_t> solid_bodies_of_display_part();
// Every object of a type in the display part, in tag order.
std::vector<tag_t> objects_of_display_part(int type);

}  // namespace kxfix
