#include "product_shapes.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "solid_basics.hpp"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"

namespace kxshape {

namespace {

using kxbasic::block;
using kxbasic::body_of_feature;
using kxbasic::check;
using kxbasic::edges_of;
using kxbasic::num;

// A cylinder standing up from (x, y, z0).
tag_t pin(double x, double y, double z0, double diameter, double height) {
  double origin[3] = {x, y, z0}, up[3] = {0, 0, 1};
  std::string h = num(height), d = num(diameter);
  tag_t feature = NULL_TAG;
  check(UF_MODL_create_cyl1(UF_NULLSIGN, origin, h.data(), d.data(), up, &feature), "UF_MODL_create_cyl1");
  return body_of_feature(feature);
}

// A cone standing on z0 at (x, y), `height` high, its diameter `bottom`
// there and opening by `draft` degrees a side.
tag_t drafted_boss(double x, double y, double z0, double bottom, double height, double draft) {
  double origin[3] = {x, y, z0}, up[3] = {0, 0, 1};
  std::string h = num(height), d0 = num(bottom), d1 = num(bottom + 2 * height * std::tan(draft * M_PI / 180));
  char* diameters[2] = {d0.data(), d1.data()};
  tag_t feature = NULL_TAG;
  check(UF_MODL_create_cone1(UF_NULLSIGN, origin, h.data(), diameters, up, &feature), "UF_MODL_create_cone1");
  return body_of_feature(feature);
}

// The curves (a closed loop) extruded along `dir` by `length`; its body.
tag_t extruded(const std::vector<tag_t>& curves, const double dir[3], double length) {
  uf_list_p_t loop = nullptr, features = nullptr;
  UF_MODL_create_list(&loop);
  for (tag_t c : curves) UF_MODL_put_list_item(loop, c);
  std::string top = num(length);
  char taper[] = "0", low[] = "0";
  char* limits[2] = {low, top.data()};
  double origin[3] = {0, 0, 0}, along[3] = {dir[0], dir[1], dir[2]};
  int rc = UF_MODL_create_extruded(loop, taper, limits, origin, along, UF_NULLSIGN, &features);
  UF_MODL_delete_list(&loop);
  check(rc, "UF_MODL_create_extruded");
  tag_t feature = NULL_TAG;
  check(UF_MODL_ask_list_item(features, 0, &feature), "UF_MODL_ask_list_item");
  UF_MODL_delete_list(&features);
  return body_of_feature(feature);
}

// The spline through the points (closed when asked).
tag_t spline_through(const std::vector<std::array<double, 3>>& points, bool closed) {
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(points.size());
  std::memset(pts.data(), 0, pts.size() * sizeof pts[0]);
  for (size_t i = 0; i < points.size(); ++i) {
    for (int k = 0; k < 3; ++k) pts[i].point[k] = points[i][k];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  tag_t spline = NULL_TAG;
  check(UF_CURVE_create_spline_thru_pts(3, closed ? 1 : 0, static_cast<int>(pts.size()), pts.data(), nullptr, 0,
                                        &spline),
        "UF_CURVE_create_spline_thru_pts");
  return spline;
}

tag_t line(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  UF_CURVE_line_t coords;
  for (int k = 0; k < 3; ++k) {
    coords.start_point[k] = a[k];
    coords.end_point[k] = b[k];
  }
  tag_t made = NULL_TAG;
  check(UF_CURVE_create_line(&coords, &made), "UF_CURVE_create_line");
  return made;
}

// The closed spline through the points, extruded along `dir` by `length`.
tag_t spline_prism(const std::vector<std::array<double, 3>>& points, const double dir[3], double length) {
  return extruded({spline_through(points, true)}, dir, length);
}

// Whether the edge lies wholly at height z.
bool edge_at(tag_t edge, double z) {
  double box[6];
  return UF_MODL_ask_bounding_box(edge, box) == 0 && std::abs(box[2] - z) < 1e-4 && std::abs(box[5] - z) < 1e-4;
}

// Whether the edge has one face on both sides (a seam of a round face).
bool seam(tag_t edge) {
  uf_list_p_t faces = nullptr;
  if (UF_MODL_ask_edge_faces(edge, &faces) != 0) return true;
  std::vector<tag_t> f = kxbasic::tags_of_list(faces);
  return f.size() < 2 || f[0] == f[1];
}

// Fillets the edges of the body the test picks, all at one radius.
template <class Pick>
void fillet(tag_t body, double radius, Pick pick) {
  uf_list_p_t chosen = nullptr;
  UF_MODL_create_list(&chosen);
  int n = 0;
  for (tag_t e : edges_of(body))
    if (pick(e)) {
      UF_MODL_put_list_item(chosen, e);
      ++n;
    }
  std::string r = num(radius);
  tag_t feature = NULL_TAG;
  int rc = n > 0 ? UF_MODL_create_blend(r.data(), chosen, 0, 0, 0, 0.001, &feature) : 0;
  UF_MODL_delete_list(&chosen);
  check(rc, "UF_MODL_create_blend");
}

// Takes away what lies above the parting plane.
void halve(tag_t body, const double box[6], double parting) {
  check(UF_MODL_subtract_bodies(body, block(box[0] - 10, box[1] - 10, parting, box[3] - box[0] + 20,
                                            box[4] - box[1] + 20, box[5] - parting + 10)),
        "UF_MODL_subtract_bodies");
}

void translate(tag_t body, double dx, double dy, double dz) {
  double by[3] = {dx, dy, dz}, matrix[12];
  uf5943(by, matrix);
  int status = 0, n = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5947(matrix, &body, &n, &move, &layer, &trace, nullptr, &group, &status);
  check(status, "uf5947");
}

// A solid of revolution about the line through (y, z) along X from x0 to
// x1: a cylinder of diameter d0, or a cone from d0 to d1.
tag_t along_x(double x0, double x1, double y, double z, double d0, double d1) {
  double origin[3] = {x0, y, z}, dir[3] = {1, 0, 0};
  std::string h = num(x1 - x0), a = num(d0), b = num(d1);
  tag_t feature = NULL_TAG;
  if (d0 == d1) {
    check(UF_MODL_create_cyl1(UF_NULLSIGN, origin, h.data(), a.data(), dir, &feature), "UF_MODL_create_cyl1");
  } else {
    char* diameters[2] = {a.data(), b.data()};
    check(UF_MODL_create_cone1(UF_NULLSIGN, origin, h.data(), diameters, dir, &feature), "UF_MODL_create_cone1");
  }
  return body_of_feature(feature);
}

// A bottle's neck along X from x0 to x1, its axis through (y, z): the
// closed spline through twelve points between radius 4.6 and 5.4 round it
// (a neck moulded with flats and ribs), extruded.
tag_t neck(double x0, double x1, double y, double z) {
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6, r = i % 2 ? 4.6 : 5.4;
    points.push_back({x0, y + r * std::cos(a), z + r * std::sin(a)});
  }
  const double along[3] = {1, 0, 0};
  return spline_prism(points, along, x1 - x0);
}

// Edges lying in the plane x = at.
auto at_x(double at) {
  return [at](tag_t e) {
    double box[6];
    return UF_MODL_ask_bounding_box(e, box) == 0 && std::abs(box[0] - at) < 1e-4 && std::abs(box[3] - at) < 1e-4;
  };
}

}  // namespace

tag_t link_rod_head(double x, double y) {
  const double draft = 3, parting = 14;
  tag_t big = drafted_boss(x - 9, y, 0, 14, parting, draft);
  tag_t small = drafted_boss(x + 10, y, 3, 9, parting - 3, draft);
  const double web[10][2] = {{-9, 4}, {-3, 3}, {3, 2.6}, {10, 3.2}, {12, 0}, {10, -3.2}, {3, -2.6}, {-3, -3}, {-9, -4}, {-11, 0}};
  std::vector<std::array<double, 3>> outline;
  for (const auto& p : web) outline.push_back({x + p[0], y + p[1], 6});
  const double up[3] = {0, 0, 1};
  tag_t rod = spline_prism(outline, up, parting - 6);
  check(UF_MODL_unite_bodies(big, rod), "UF_MODL_unite_bodies");
  check(UF_MODL_unite_bodies(big, small), "UF_MODL_unite_bodies");
  // The bosses' bottom rims, then the web's bottom edge with its joins to
  // the bosses (every edge from below the parting plane up to it, but the
  // cones' seams), together so that their corners blend.
  fillet(big, 1.5, [&](tag_t e) { return edge_at(e, 0) || edge_at(e, 3); });
  fillet(big, 1, [&](tag_t e) {
    double box[6];
    bool join = UF_MODL_ask_bounding_box(e, box) == 0 && box[5] - box[2] > 1 && box[5] > parting - 1e-3 &&
                box[2] > 1 && !seam(e);
    return join || edge_at(e, 6);
  });
  return big;
}

tag_t link_head(double x, double y) {
  tag_t rod = link_rod_head(x, y);
  // The slot between the fillets of the web's joins: a stadium of radius
  // 1.2 round the centres x + 1.2 and x + 2.8, through the web.
  tag_t slot = block(x + 1.2, y - 1.2, 4, 1.6, 2.4, 12);
  check(UF_MODL_unite_bodies(slot, pin(x + 1.2, y, 4, 2.4, 12)), "UF_MODL_unite_bodies");
  check(UF_MODL_unite_bodies(slot, pin(x + 2.8, y, 4, 2.4, 12)), "UF_MODL_unite_bodies");
  check(UF_MODL_subtract_bodies(rod, slot), "UF_MODL_subtract_bodies");
  return rod;
}

tag_t bottle_head(double x, double y, bool groove) {
  const double parting = 12;
  // Body, shoulder and neck on one axis along X at the parting plane.
  tag_t bottle = along_x(x - 20, x + 10, y, parting, 24, 24);
  check(UF_MODL_unite_bodies(bottle, along_x(x + 10, x + 18, y, parting, 24, 10)), "UF_MODL_unite_bodies");
  check(UF_MODL_unite_bodies(bottle, neck(x + 17, x + 26, y, parting)), "UF_MODL_unite_bodies");
  fillet(bottle, 3, at_x(x - 20));
  fillet(bottle, 4, at_x(x + 10));
  if (groove) {
    double centre[3] = {x - 5, y, parting}, axis[3] = {1, 0, 0};
    char major[] = "12", minor[] = "1.5";
    tag_t feature = NULL_TAG;
    check(UF_MODL_create_torus(UF_NULLSIGN, centre, axis, major, minor, &feature), "UF_MODL_create_torus");
    check(UF_MODL_subtract_bodies(bottle, body_of_feature(feature)), "UF_MODL_subtract_bodies");
  }
  // The lower half, as the insert's cavity holds it.
  check(UF_MODL_subtract_bodies(bottle, block(x - 30, y - 20, parting, 70, 40, 20)), "UF_MODL_subtract_bodies");
  return bottle;
}

namespace {

// The crank arm's web: its side profile (a B-spline bottom rising from z
// 2.5 under the big boss to 6.5 under the small one, closed above the
// parting plane) swept across Y, cut to its plan, a closed spline from 8
// either side at the big boss to 5 at the small one.
tag_t crank_web(double x, double y, double parting) {
  std::vector<std::array<double, 3>> bottom = {
      {x - 22, y - 9, 2.5}, {x - 8, y - 9, 4}, {x + 8, y - 9, 5.5}, {x + 22, y - 9, 6.5}};
  std::vector<tag_t> profile = {spline_through(bottom, false)};
  const std::array<double, 3> top_right = {x + 22, y - 9, parting + 1}, top_left = {x - 22, y - 9, parting + 1};
  profile.push_back(line(bottom.back(), top_right));
  profile.push_back(line(top_right, top_left));
  profile.push_back(line(top_left, bottom.front()));
  const double across[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  tag_t web = extruded(profile, across, 18);
  const double plan[10][2] = {{-22, 8}, {-10, 6.5}, {0, 5.6}, {12, 5.2}, {22, 5}, {22, -5}, {12, -5.2}, {0, -5.6}, {-10, -6.5}, {-22, -8}};
  std::vector<std::array<double, 3>> outline;
  for (const auto& p : plan) outline.push_back({x + p[0], y + p[1], 0});
  tag_t side = spline_prism(outline, up, parting + 1);
  check(UF_MODL_intersect_bodies(web, side), "UF_MODL_intersect_bodies");
  return web;
}

}  // namespace

tag_t crank_arm_head(double x, double y) {
  const double draft = 2, parting = 14;
  tag_t big = drafted_boss(x - 22, y, 0, 26, parting + 1, draft);
  tag_t small = drafted_boss(x + 22, y, 4, 14, parting - 3, draft);
  check(UF_MODL_unite_bodies(big, crank_web(x, y, parting)), "UF_MODL_unite_bodies");
  check(UF_MODL_unite_bodies(big, small), "UF_MODL_unite_bodies");
  double box[6];
  check(UF_MODL_ask_bounding_box(big, box), "UF_MODL_ask_bounding_box");
  halve(big, box, parting);
  fillet(big, 1.5, [&](tag_t e) { return edge_at(e, 0) || edge_at(e, 4); });
  // The web's joins to the bosses: the edges that run up to the parting
  // plane from below, but the cones' seams.
  fillet(big, 2, [&](tag_t e) {
    double b[6];
    return UF_MODL_ask_bounding_box(e, b) == 0 && b[5] - b[2] > 1 && b[5] > parting - 1e-3 && b[2] > 1 && !seam(e);
  });
  check(UF_MODL_subtract_bodies(big, pin(x - 22, y, -1, 10, parting + 2)), "UF_MODL_subtract_bodies");
  return big;
}

tag_t cover_head(double x, double y) {
  const double parting = 12;
  tag_t cover = block(x - 35, y - 25, 0, 70, 50, 20);
  // The corners, then the dome and its roll into the sides.
  fillet(cover, 8, [&](tag_t e) {
    double b[6];
    return UF_MODL_ask_bounding_box(e, b) == 0 && b[5] - b[2] > 19;
  });
  double centre[3] = {x, y, 151};
  char diameter[] = "300";
  tag_t feature = NULL_TAG;
  check(UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, &feature), "UF_MODL_create_sphere1");
  check(UF_MODL_intersect_bodies(cover, body_of_feature(feature)), "UF_MODL_intersect_bodies");
  fillet(cover, 3, [&](tag_t e) {
    double b[6];
    return UF_MODL_ask_bounding_box(e, b) == 0 && b[5] < 10;
  });
  for (double at : {-12.0, 0.0, 12.0})
    check(UF_MODL_unite_bodies(cover, block(x - 25, y + at - 1, -4, 50, 2, 12)), "UF_MODL_unite_bodies");
  double box[6];
  check(UF_MODL_ask_bounding_box(cover, box), "UF_MODL_ask_bounding_box");
  halve(cover, box, parting);
  for (double sx : {-27.0, 27.0})
    for (double sy : {-17.0, 17.0})
      check(UF_MODL_subtract_bodies(cover, pin(x + sx, y + sy, -1, 5, parting + 2)), "UF_MODL_subtract_bodies");
  return cover;
}

namespace {

tag_t bottle_with_groove(double x, double y) { return bottle_head(x, y, true); }

}  // namespace

const Product kProducts[] = {
    {"bottle", 12, bottle_with_groove},
    {"crank_arm", 14, crank_arm_head},
    {"link", 14, link_head},
    {"cover", 12, cover_head},
    {"link_rod", 14, link_rod_head},
};
const int kProductCount = sizeof kProducts / sizeof kProducts[0];

const Product* product_named(const char* name) {
  for (const Product& p : kProducts)
    if (name != nullptr && std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

tag_t cavity_insert(tag_t head, double parting, const char* body_name) {
  double box[6];
  check(UF_MODL_ask_bounding_box(head, box), "UF_MODL_ask_bounding_box");
  const double steel = 20;
  tag_t insert = block(box[0] - steel, box[1] - steel, box[2] - steel, box[3] - box[0] + 2 * steel,
                       box[4] - box[1] + 2 * steel, parting - box[2] + steel);
  check(UF_MODL_subtract_bodies(insert, head), "UF_MODL_subtract_bodies");
  translate(insert, steel - box[0], steel - box[1], steel - box[2]);
  if (body_name != nullptr) check(UF_OBJ_set_name(insert, body_name), "UF_OBJ_set_name");
  return insert;
}

}  // namespace kxshape
