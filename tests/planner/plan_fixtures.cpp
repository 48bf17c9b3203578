/*
 * Builds small test solids in the current session and finds their faces again by type and by where
 * they face, so a test needs no knowledge of the host's tags or face order. The builders start
 * from one 40 x 40 x 10 plate and add or cut cylinders. The blend uses the finders itself: it
 * looks up the floor and the boss side, then rounds the edges they share. A session must be open
 * before any of this is called.
 */
#include "plan_fixtures.hpp"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "geom_fixtures.hpp"
#include "solid_basics.hpp"
#include "uf_modl.h"

namespace planfix {

namespace {
using kxbasic::check;
using kxbasic::num;
using kxbasic::tags_of_list;
// Evaluates the face at the middle of its parameter range. On a plane the normal is the same
// everywhere, so it holds even if that point falls in a hole.
bool centre_normal(tag_t f, double p[3], double n[3]) {
  double uv[4], parm[2], u1[3], v1[3], u2[3], v2[3], r[2];
  if (UF_MODL_ask_face_uv_minmax(f, uv) != 0) return false;
  parm[0] = (uv[0] + uv[1]) / 2, parm[1] = (uv[2] + uv[3]) / 2;
  return UF_MODL_ask_face_props(f, parm, p, u1, v1, u2, v2, n, r) == 0;
}
}  // namespace

tag_t plate_with_bosses(const std::vector<Boss>& bosses, double height) {
  tag_t body = kxfix::block(0, 0, 0, 40, 40, 10);
  for (const Boss& b : bosses) {
    double origin[3] = {b.x, b.y, 10}, dir[3] = {0, 0, 1};
    std::string h = num(height), d = num(b.diameter);
    tag_t feat = NULL_TAG;
    check(UF_MODL_create_cylinder(UF_POSITIVE, body, origin, h.data(), d.data(), dir, &feat), "boss");
  }
  return body;
}

tag_t plate_with_pocket() {
  tag_t body = kxfix::block(0, 0, 0, 40, 40, 10);
  // Starting at z 5 with height 6, the cutter ends at 11, one above the plate's top, which opens
  // the pocket and leaves it 5 deep.
  double origin[3] = {20, 20, 5}, dir[3] = {0, 0, 1};
  std::string h = num(6), d = num(10);
  tag_t feat = NULL_TAG;
  check(UF_MODL_create_cylinder(UF_NEGATIVE, body, origin, h.data(), d.data(), dir, &feat), "pocket");
  return body;
}

tag_t blend_boss_root(tag_t body, double radius) {
  tag_t top = plane_facing(body, 0, 0, 1);
  // The plate's top is the lower of the two upward planes.
  tag_t floor = NULL_TAG;
  for (tag_t f : faces_of_type(body, UF_MODL_PLANAR_FACE)) {
    double p[3], n[3];
    if (centre_normal(f, p, n) && n[2] > 0.999 && f != top) floor = f;
  }
  std::vector<tag_t> cyl = faces_of_type(body, UF_MODL_CYLINDRICAL_FACE);
  if (floor == NULL_TAG || cyl.empty()) return NULL_TAG;
  std::vector<tag_t> edges = shared_edges(floor, cyl[0]);
  uf_list_p_t l = nullptr;
  UF_MODL_create_list(&l);
  for (tag_t e : edges) UF_MODL_put_list_item(l, e);
  std::string r = num(radius);
  tag_t feat = NULL_TAG;
  int rc = UF_MODL_create_blend(r.data(), l, 0, 0, 0, 0.01, &feat);
  UF_MODL_delete_list(&l);
  return rc == 0 ? feat : NULL_TAG;
}

std::vector<tag_t> faces_of_type(tag_t body, int type) {
  std::vector<tag_t> out;
  for (tag_t f : kxfix::faces_of(body)) {
    int t = 0;
    if (UF_MODL_ask_face_type(f, &t) == 0 && t == type) out.push_back(f);
  }
  return out;
}

tag_t plane_facing(tag_t body, double nx, double ny, double nz) {
  tag_t best = NULL_TAG;
  // Starts below any real level, so planes at negative heights can win too. On equal levels the
  // first face found is kept.
  double level = -1e300;
  for (tag_t f : faces_of_type(body, UF_MODL_PLANAR_FACE)) {
    double p[3], n[3];
    if (!centre_normal(f, p, n)) continue;
    if (n[0] * nx + n[1] * ny + n[2] * nz < 0.999) continue;
    double l = p[0] * nx + p[1] * ny + p[2] * nz;
    if (l > level) level = l, best = f;
  }
  return best;
}

std::vector<tag_t> shared_edges(tag_t f1, tag_t f2) {
  uf_list_p_t l = nullptr;
  if (UF_MODL_ask_shared_edges(f1, f2, &l) != 0) return {};
  return tags_of_list(l);
}

elec_cam_data whole_solid_record(tag_t body) {
  elec_cam_data rec;
  // Zeroing leaves every list and count empty, so only the three fields set below carry
  // information.
  std::memset(&rec, 0, sizeof rec);
  rec.elec_data.elec_tag = body;
  rec.elec_data.whole_solid = 1;
  rec.elec_data.elec_dir = -1;
  return rec;
}

}  // namespace planfix
