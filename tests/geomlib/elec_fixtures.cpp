/*
 * Builds small solids in the current session through the host's modelling calls and finds their
 * faces and edges again by geometry. Electrodes are laid out in local coordinates, turned into
 * absolute boxes by direction code, united from two blocks, and searched for their two base faces.
 * The finders skip entities they cannot read and return NULL_TAG when nothing matches, so callers
 * test the tag before using it. Objects and messages collect in the session, so a test starts a
 * fresh one before building.
 */
#include "elec_fixtures.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "kxtest.hpp"
#include "solid_basics.hpp"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace geomfix {

namespace {

using kxbasic::check;

// An absolute tolerance, used both for components of unit normals and for coordinates.
bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace

tag_t block(const Vec& min, const Vec& max) {
  return kxbasic::block(min[0], min[1], min[2], max[0] - min[0], max[1] - min[1], max[2] - min[2]);
}

tag_t cylinder(const Vec& origin, double height, double diameter, const Vec& direction) {
  // The host takes height and diameter as text. "%f" writes six decimals, so 12 is passed as
  // "12.000000" and finer digits are dropped.
  char h[64], d[64];
  std::snprintf(h, sizeof h, "%f", height);
  std::snprintf(d, sizeof d, "%f", diameter);
  double o[3] = {origin[0], origin[1], origin[2]}, dir[3] = {direction[0], direction[1], direction[2]};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  check(UF_MODL_create_cyl1(UF_NULLSIGN, o, h, d, dir, &feature), "cylinder");
  check(UF_MODL_ask_feat_body(feature, &body), "feature body");
  return body;
}

tag_t unite(tag_t target, tag_t tool) {
  check(UF_MODL_unite_bodies(target, tool), "unite");
  return target;
}

tag_t subtract(tag_t target, tag_t tool) {
  check(UF_MODL_subtract_bodies(target, tool), "subtract");
  return target;
}

std::vector<tag_t> faces(tag_t body) { return kxbasic::faces_of(body); }

std::vector<tag_t> edges(tag_t body) { return kxbasic::edges_of(body); }

tag_t planar_face(tag_t body, const Vec& normal, double level) {
  for (tag_t f : faces(body)) {
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], r, rd;
    if (UF_MODL_ask_face_data(f, &type, point, dir, box, &r, &rd, &norm_dir) != 0 || type != 22) continue;
    const double* n = dir;   // a plane's outward normal
    if (!near(n[0], normal[0]) || !near(n[1], normal[1]) || !near(n[2], normal[2])) continue;
    // Both sides carry the normal's sign. For normal (0, 0, -1) at level 25, a point with Z 25
    // gives -25, and so does 25 * -1. The sum of the components equals that sign just for unit
    // normals along an axis, so slanted normals do not work here.
    double along = point[0] * normal[0] + point[1] * normal[1] + point[2] * normal[2];
    double want = level * (normal[0] + normal[1] + normal[2]);
    if (near(along, want)) return f;
  }
  return NULL_TAG;
}

tag_t edge_between(tag_t body, const Vec& p, const Vec& q) {
  for (tag_t e : edges(body)) {
    double a[3], b[3];
    int count = 0;
    // Edges without two vertices are skipped, such as the closed circles of a cylinder.
    if (UF_MODL_ask_edge_verts(e, a, b, &count) != 0 || count != 2) continue;
    auto same = [](const double* x, const Vec& y) { return near(x[0], y[0]) && near(x[1], y[1]) && near(x[2], y[2]); };
    if ((same(a, p) && same(b, q)) || (same(a, q) && same(b, p))) return e;
  }
  return NULL_TAG;
}

void set_int(tag_t object, const char* title, int value) {
  // The type tag and the union member must agree, as the type tells the host which member to read.
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = value;
  check(UF_ATTR_assign(object, title, v), title);
}

void set_real(tag_t object, const char* title, double value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = value;
  check(UF_ATTR_assign(object, title, v), title);
}

void set_string(tag_t object, const char* title, const char* value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_string;
  v.value.string = const_cast<char*>(value);
  check(UF_ATTR_assign(object, title, v), title);
}

void set_layer(tag_t object, int layer) { check(UF_OBJ_set_layer(object, layer), "layer"); }
void set_name(tag_t object, const char* name) { check(UF_OBJ_set_name(object, name), "name"); }

tag_t line(const Vec& p, const Vec& q, int layer) {
  UF_CURVE_line_t data;
  for (int i = 0; i < 3; i++) {
    data.start_point[i] = p[i];
    data.end_point[i] = q[i];
  }
  tag_t t = NULL_TAG;
  check(UF_CURVE_create_line(&data, &t), "line");
  set_layer(t, layer);
  return t;
}

namespace {
// Axis of the code's direction, its sign, and the two cross axes.
void code_frame(int dir, int& axis, int& sign, int& a, int& b) {
  // Y runs against the pattern of the other axes: code 2 is -Y and -2 is +Y, while 1 is +Z and 3
  // is +X. Anything not listed is handled as -3.
  switch (dir) {
    case 1: axis = 2; sign = 1; a = 0; b = 1; break;
    case -1: axis = 2; sign = -1; a = 0; b = 1; break;
    case 2: axis = 1; sign = -1; a = 0; b = 2; break;
    case -2: axis = 1; sign = 1; a = 0; b = 2; break;
    case 3: axis = 0; sign = 1; a = 1; b = 2; break;
    default: axis = 0; sign = -1; a = 1; b = 2; break;
  }
}
}  // namespace

// Code 2 with (a, b, h) = (1, 2, 3) gives (1, -3, 2): a goes to X, b to Z, and h to Y with its
// sign turned.
Vec along_code(int dir, double a, double b, double h) {
  int axis, sign, ia, ib;
  code_frame(dir, axis, sign, ia, ib);
  Vec v{};
  v[ia] = a;
  v[ib] = b;
  v[axis] = sign * h;
  return v;
}

Box box_along_code(int dir, double a0, double a1, double b0, double b1, double h0, double h1) {
  Vec p = along_code(dir, a0, b0, h0), q = along_code(dir, a1, b1, h1);
  Box box;
  for (int i = 0; i < 3; i++) {
    // For a negative axis the corners change order: heights 25 and 35 become -25 and -35, so each
    // coordinate has to be sorted again.
    box.min[i] = std::min(p[i], q[i]);
    box.max[i] = std::max(p[i], q[i]);
  }
  return box;
}

Electrode electrode(int dir, const Vec& offset) {
  Electrode e;
  Box base = box_along_code(dir, -20, 20, -15, 15, 25, 35);
  Box body = box_along_code(dir, -10, 10, -5, 5, 0, 25);
  for (int i = 0; i < 3; i++) {
    base.min[i] += offset[i];
    base.max[i] += offset[i];
    body.min[i] += offset[i];
    body.max[i] += offset[i];
  }
  // Base and body meet at height 25, where the union joins them. The base is the target, so its
  // tag stands for the whole electrode.
  e.body = unite(block(base.min, base.max), block(body.min, body.max));
  Vec n = along_code(dir, 0, 0, 1);
  Vec top = along_code(dir, 0, 0, 35), edm = along_code(dir, 0, 0, 25);
  int axis = dir == 1 || dir == -1 ? 2 : dir == 2 || dir == -2 ? 1 : 0;
  // Levels are absolute coordinates with their sign: for code -1 without offset the bottom lies at
  // Z -35. The offset is added on that axis alone, since planar_face compares nothing across it.
  e.base_bottom = planar_face(e.body, n, top[axis] + offset[axis]);
  // The normal is reversed because this face looks toward the body. The body's free end has the
  // same normal, but lies at height 0, so the level tells them apart.
  e.base_edm = planar_face(e.body, Vec{-n[0], -n[1], -n[2]}, edm[axis] + offset[axis]);
  e.box = box_along_code(dir, -20, 20, -15, 15, 0, 35);
  e.body_box = box_along_code(dir, -10, 10, -5, 5, 0, 25);
  for (int i = 0; i < 3; i++) {
    e.box.min[i] += offset[i];
    e.box.max[i] += offset[i];
    e.body_box.min[i] += offset[i];
    e.body_box.max[i] += offset[i];
  }
  return e;
}

void mark_base(const Electrode& e) {
  set_string(e.base_edm, "ELEC_BASE_EDM_FACE", "1");
  set_string(e.base_bottom, "ELEC_BASE_BOTTOM_FACE", "1");
}

std::string messages() { return kx::session().transcript.text_of("message"); }

}  // namespace geomfix
