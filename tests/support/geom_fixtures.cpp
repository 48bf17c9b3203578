/*
 * Builds simple solids in the open part through the UF calls and measures bodies so that tests can
 * compare figures. The larger fixtures are put together from blocks, cylinders and cones by
 * boolean operations, and get their layer and marks once the shape is final. Faces are found
 * afterwards by the direction they look in, not by the order of creation. Most building calls pass
 * their return code to check with the call's name, while several measuring functions skip an
 * object or return a set value when a call fails. A part has to be open first, as the queries go
 * through the display or work part.
 */
#include "geom_fixtures.hpp"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "kx_dex.h"
#include "solid_basics.hpp"
#include "uf.h"
#include "uf_assem.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "kxtest.hpp"

namespace kxfix {

using kxbasic::body_of_feature;
using kxbasic::check;
using kxbasic::num;
using kxbasic::tags_of_list;

// Cuts a blind hole with a 118 degree drill point. The depth runs from top to the shoulder, and
// the point lies below it: diameter 10 adds 5 / tan 59, about 3.0. The bore starts 1 above top so
// that the cut breaks cleanly through the surface.
tag_t drill_hole(tag_t body, double x, double y, double top, double diameter, double depth, bool halves) {
  const double r = diameter / 2, point = r / std::tan(59 * M_PI / 180);
  tag_t bore = cylinder(x, y, top - depth, diameter, depth + 1);
  double apex[3] = {x, y, top - depth - point}, up[3] = {0, 0, 1};
  std::string h = num(point), d = num(diameter);
  char zero[] = "0";
  // The cone starts at its apex with diameter 0 and widens upwards, reaching the full diameter
  // exactly where the bore begins.
  char* diameters[2] = {zero, d.data()};
  tag_t feat = NULL_TAG;
  check(UF_MODL_create_cone1(UF_NULLSIGN, apex, h.data(), diameters, up, &feat), "UF_MODL_create_cone1");
  tag_t tip = body_of_feature(feat);
  std::vector<tag_t> tools = {bore};
  if (halves) {
    // The bore in two, on each side of the XZ plane through the axis: the
    // wall the two leave is two faces.
    double origin[3] = {x, y, top}, normal[3] = {0, 1, 0};
    tag_t plane = NULL_TAG, one[1] = {bore}, *pieces = nullptr;
    int count = 0;
    check(UF_MODL_create_plane(origin, normal, &plane), "UF_MODL_create_plane");
    check(UF_MODL_split_body(1, one, plane, &count, &pieces), "UF_MODL_split_body");
    // The split may give new tags, so the tool list is rebuilt from the pieces before their array
    // is freed.
    tools.assign(pieces, pieces + count);
    UF_free(pieces);
    UF_OBJ_delete_object(plane);
  }
  // The whole tip joins the first tool only. With halves, the first subtraction therefore cuts the
  // complete point and one side of the bore, the second just the other side.
  check(UF_MODL_unite_bodies(tools[0], tip), "UF_MODL_unite_bodies");
  for (tag_t tool : tools) check(UF_MODL_subtract_bodies(body, tool), "UF_MODL_subtract_bodies");
  return body;
}

// Returns the first nonzero code, or 0 once the file is committed. A failure skips the remaining
// steps, but the creator is still destroyed.
int write_step(const std::vector<tag_t>& bodies, const std::string& path) {
  kx_dex_creator_t c = nullptr;
  int rc = kx_dex_create_creator(KX_DEX_STEP214, &c);
  if (rc == 0) rc = kx_dex_set_output_file(c, path.c_str());
  for (tag_t b : bodies) {
    int added = 0;
    if (rc == 0) rc = kx_dex_add_object(c, b, &added);
  }
  if (rc == 0) rc = kx_dex_commit(c);
  kx_dex_destroy(c);
  return rc;
}

// The axis runs through the origin, not through the body, so a body standing away from it also
// changes place.
void rotate(tag_t body, double ax, double ay, double az, double degrees) {
  double origin[3] = {0, 0, 0}, axis[3] = {ax, ay, az}, turn[12];
  int status = 0, n = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5945(origin, axis, &degrees, turn, &status);
  check(status, "uf5945");
  uf5947(turn, &body, &n, &move, &layer, &trace, nullptr, &group, &status);
  check(status, "uf5947");
}

// The sign of dz decides which way the cylinder grows from z: height 4 from z 10 covers 10 to 14
// with dz 1 and 6 to 10 with dz -1.
tag_t cylinder(double x, double y, double z, double diameter, double height, double dz) {
  double origin[3] = {x, y, z}, dir[3] = {0, 0, dz};
  std::string h = num(height), d = num(diameter);
  tag_t feat;
  check(UF_MODL_create_cylinder(UF_NULLSIGN, NULL_TAG, origin, h.data(), d.data(), dir, &feat),
        "UF_MODL_create_cylinder");
  return body_of_feature(feat);
}

tag_t extruded_up(tag_t curve, double height) {
  uf_list_p_t objs = nullptr;
  UF_MODL_create_list(&objs);
  UF_MODL_put_list_item(objs, curve);
  std::string top = num(height);
  char bottom[] = "0", taper[] = "0";
  char* limits[2] = {bottom, top.data()};
  double point[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
  uf_list_p_t feats = nullptr;
  check(UF_MODL_create_extruded(objs, taper, limits, point, dir, UF_NULLSIGN, &feats), "UF_MODL_create_extruded");
  tag_t feat = NULL_TAG;
  UF_MODL_ask_list_item(feats, 0, &feat);
  UF_MODL_delete_list(&objs);
  UF_MODL_delete_list(&feats);
  return body_of_feature(feat);
}

void mark(tag_t object, const Mark& m) {
  UF_ATTR_value_t v;
  if (m.is_int) {
    v.type = UF_ATTR_integer;
    v.value.integer = m.ivalue;
  } else {
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char*>(m.svalue.c_str());
  }
  check(UF_ATTR_assign(object, m.title.c_str(), v), "UF_ATTR_assign");
}

tag_t mould_insert(const InsertSpec& s) {
  tag_t body = block(0, 0, 0, s.size[0], s.size[1], s.size[2]);
  for (const Step& st : s.steps) {
    // A step runs the full length in Y, so its tool sticks out 1 at both ends and above the top.
    // With height 40 and depth 10 it spans z 30 to 41.
    tag_t tool = block(st.x0, -1, s.size[2] - st.depth, st.x1 - st.x0, s.size[1] + 2, st.depth + 1);
    check(UF_MODL_subtract_bodies(body, tool), "step");
  }
  for (const Pocket& p : s.pockets) {
    tag_t tool = block(p.x, p.y, s.size[2] - p.depth, p.width, p.length, p.depth + 1);
    check(UF_MODL_subtract_bodies(body, tool), "pocket");
  }
  check(UF_OBJ_set_layer(body, s.layer), "UF_OBJ_set_layer");
  for (const Mark& m : s.marks) mark(body, m);
  return body;
}

Electrode electrode(const ElectrodeSpec& s) {
  Electrode e;
  e.body = block(s.x, s.y, 0, s.head[0], s.head[1], s.head[2]);
  // Centres the base over the head: x 0, head 20 and base 30 give 0 + 10 - 15 = -5.
  double bx = s.x + s.head[0] / 2 - s.base[0] / 2, by = s.y + s.head[1] / 2 - s.base[1] / 2;
  tag_t base = block(bx, by, s.head[2], s.base[0], s.base[1], s.base[2]);
  check(UF_MODL_unite_bodies(e.body, base), "unite base");
  check(UF_OBJ_set_layer(e.body, s.layer), "UF_OBJ_set_layer");
  if (!s.name.empty()) check(UF_OBJ_set_name(e.body, s.name.c_str()), "UF_OBJ_set_name");
  // Looked up after the unite, on the finished body. Of the two downward faces the tip at z 0 lies
  // furthest along -Z, so face_facing picks it over the base's underside.
  e.tip = face_facing(e.body, 0, 0, -1);
  e.base_top = face_facing(e.body, 0, 0, 1);
  // The base's downward face is the other downward face.
  for (tag_t f : faces_of(e.body)) {
    if (f == e.tip) continue;
    double uv[4], param[2], pt[3], n[3];
    UF_MODL_ask_face_uv_minmax(f, uv);
    // The middle of the underside's range can fall where the head joins it; that does no harm,
    // since a plane has the same normal everywhere.
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    UF_MODL_ask_face_props(f, param, pt, nullptr, nullptr, nullptr, nullptr, n, nullptr);
    if (n[2] < -0.999) e.base_bottom = f;
  }
  for (const Mark& m : s.body_marks) mark(e.body, m);
  for (const Mark& m : s.tip_marks) mark(e.tip, m);
  for (const Mark& m : s.base_bottom_marks) mark(e.base_bottom, m);
  return e;
}

bool open_as_display_part(const std::string& path) { return kxtest::open_in_fresh_session(path) != NULL_TAG; }

std::vector<tag_t> objects_of_display_part(int type) {
  std::vector<tag_t> out;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, type, o))
    out.push_back(o);
  return out;
}

// The subtype test is needed because faces and edges share UF_solid_type. Sheet bodies pass it
// too.
std::vector<tag_t> solid_bodies_of_display_part() {
  std::vector<tag_t> out;
  for (tag_t o : objects_of_display_part(UF_solid_type)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    if (subtype == UF_solid_body_subtype) out.push_back(o);
  }
  return out;
}

tag_t face_facing(tag_t body, double dx, double dy, double dz) {
  tag_t best = NULL_TAG;
  double best_level = -1e300;
  double len = std::sqrt(dx * dx + dy * dy + dz * dz);
  for (tag_t f : faces_of(body)) {
    double uv[4], param[2], pt[3], n[3];
    if (UF_MODL_ask_face_uv_minmax(f, uv) != 0) continue;
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    if (UF_MODL_ask_face_props(f, param, pt, nullptr, nullptr, nullptr, nullptr, n, nullptr) != 0) continue;
    // The direction may have any length but zero. A cosine of 0.9999 allows a tilt of about 0.8
    // degrees; of the faces left, the furthest along the direction wins, and NULL_TAG means there
    // was none.
    if ((n[0] * dx + n[1] * dy + n[2] * dz) / len < 0.9999) continue;
    double level = (pt[0] * dx + pt[1] * dy + pt[2] * dz) / len;
    if (level > best_level + 1e-9) {
      best_level = level;
      best = f;
    }
  }
  return best;
}

double volume_of(tag_t body) {
  double props[47], stats[13], acc[11] = {0.99};
  check(UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats), "UF_MODL_ask_mass_props_3d");
  return props[1] * 1000.0;   // cm3 to mm3
}

size_t body_count() {
  size_t n = 0;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) {
    int type = 0, subtype = -1;
    if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) == 0 && subtype == 0) ++n;
  }
  return n;
}

// Intersects the two while keeping both, then finds the result as the bodies that were not in the
// work part before. These are measured and deleted, so the part ends up with the bodies it had. A
// failed intersection counts as 0.
double common_volume(tag_t body, tag_t other) {
  tag_t part = UF_ASSEM_ask_work_part();
  std::vector<tag_t> before;
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b))
    before.push_back(b);
  tag_t feature = NULL_TAG;
  if (UF_MODL_intersect_bodies_with_retained_options(body, other, TRUE, TRUE, &feature) != 0) return 0;
  double v = 0;
  std::vector<tag_t> pieces;
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(b, &type, &subtype);
    if (subtype == UF_solid_body_subtype && std::find(before.begin(), before.end(), b) == before.end())
      pieces.push_back(b);
  }
  // Pieces are collected first and deleted here, because the cycle above continues from the last
  // tag and must not lose it.
  for (tag_t piece : pieces) {
    v += volume_of(piece);
    UF_OBJ_delete_object(piece);
  }
  return v;
}

BodyFigures measure_bodies(tag_t part) {
  BodyFigures f;
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    int type = 0, subtype = 0, body_type = 0;
    UF_OBJ_ask_type_and_subtype(b, &type, &subtype);
    if (subtype != UF_solid_body_subtype || UF_MODL_ask_body_type(b, &body_type) != 0) continue;
    f.faces += static_cast<int>(faces_of(b).size());
    double box[6];
    if (UF_MODL_ask_bounding_box(b, box) != 0) f.within_model = false;
    for (double v : box)
      if (!std::isfinite(v) || std::fabs(v) > 500000.0) f.within_model = false;
    // Sheets count towards the faces and the box check, but not towards solids or volume.
    if (body_type != UF_MODL_SOLID_BODY) continue;
    ++f.solids;
    double v = volume_of(b);
    f.volume += v;
    // Written as a negation so that a volume that is not a number fails as well.
    if (!(v > 0)) f.solids_sound = false;
  }
  return f;
}

// Returns -1 when the query fails, which keeps that apart from a body with 0 features.
int feature_count(tag_t body) {
  uf_list_p_t features = nullptr;
  if (UF_MODL_ask_body_feats(body, &features) != 0) return -1;
  int count = 0;
  UF_MODL_ask_list_count(features, &count);
  UF_MODL_delete_list(&features);
  return count;
}

}  // namespace kxfix
