#include "freeform_electrodes.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_dex_import.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace kxfix {

namespace {

void check(int rc, const char* what) {
  if (rc != 0) throw std::runtime_error(std::string(what) + " failed with " + std::to_string(rc));
}

std::string num(double v) { return std::to_string(v); }

tag_t body_of(tag_t feature) {
  tag_t body = NULL_TAG;
  check(UF_MODL_ask_feat_body(feature, &body), "UF_MODL_ask_feat_body");
  return body;
}

// A cone standing on z0 at (x, y), `height` high, its diameter `bottom`
// there and opening by `draft` degrees a side.
tag_t drafted_boss(double x, double y, double z0, double bottom, double height, double draft) {
  double origin[3] = {x, y, z0}, up[3] = {0, 0, 1};
  std::string h = num(height), d0 = num(bottom), d1 = num(bottom + 2 * height * std::tan(draft * M_PI / 180));
  char* diameters[2] = {d0.data(), d1.data()};
  tag_t feature = NULL_TAG;
  check(UF_MODL_create_cone1(UF_NULLSIGN, origin, h.data(), diameters, up, &feature), "UF_MODL_create_cone1");
  return body_of(feature);
}

// The closed spline through the points, extruded along `dir` by `length`.
tag_t spline_prism(const std::vector<std::array<double, 3>>& points, const double dir[3], double length) {
  std::vector<UF_CURVE_pt_slope_crvatr_t> pts(points.size());
  std::memset(pts.data(), 0, pts.size() * sizeof pts[0]);
  for (size_t i = 0; i < points.size(); ++i) {
    for (int k = 0; k < 3; ++k) pts[i].point[k] = points[i][k];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  tag_t spline = NULL_TAG;
  check(UF_CURVE_create_spline_thru_pts(3, 1, static_cast<int>(pts.size()), pts.data(), nullptr, 0, &spline),
        "UF_CURVE_create_spline_thru_pts");
  uf_list_p_t loop = nullptr, features = nullptr;
  UF_MODL_create_list(&loop);
  UF_MODL_put_list_item(loop, spline);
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
  return body_of(feature);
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
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  tag_t a = NULL_TAG, b = NULL_TAG;
  if (n >= 1) UF_MODL_ask_list_item(faces, 0, &a);
  if (n >= 2) UF_MODL_ask_list_item(faces, 1, &b);
  UF_MODL_delete_list(&faces);
  return n < 2 || a == b;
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

// The head united with its base plate (corner x0, y0 at z0, dx x dy x 8),
// the base's face round the head marked as the electrode's base bottom.
tag_t on_base(tag_t head, double x0, double y0, double z0, double dx, double dy) {
  tag_t base = block(x0, y0, z0, dx, dy, 8);
  check(UF_MODL_unite_bodies(base, head), "UF_MODL_unite_bodies");
  for (tag_t f : faces_of(base)) {
    double box[6];
    if (UF_MODL_ask_bounding_box(f, box) != 0) continue;
    if (std::abs(box[2] - z0) < 1e-6 && std::abs(box[5] - z0) < 1e-6 && box[3] - box[0] > dx - 1e-3)
      mark(f, string_mark("ELEC_BASE_BOTTOM_FACE", "1"));
  }
  return base;
}

}  // namespace

tag_t link_rod_electrode(double x, double y) {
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
  return on_base(big, x - 17, y - 17, parting, 34, 34);
}

namespace {

// A solid of revolution about the line through (x, y, z) along X from x0
// to x1: a cylinder of diameter d0, or a cone from d0 to d1.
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
  return body_of(feature);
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

}  // namespace

tag_t bottle_electrode(double x, double y) {
  const double parting = 12;
  // Body, shoulder and neck on one axis along X at the parting plane.
  tag_t bottle = along_x(x - 20, x + 10, y, parting, 24, 24);
  check(UF_MODL_unite_bodies(bottle, along_x(x + 10, x + 18, y, parting, 24, 10)), "UF_MODL_unite_bodies");
  check(UF_MODL_unite_bodies(bottle, neck(x + 17, x + 26, y, parting)), "UF_MODL_unite_bodies");
  auto round_at = [&](double at) {
    return [at](tag_t e) {
      double box[6];
      return UF_MODL_ask_bounding_box(e, box) == 0 && std::abs(box[0] - at) < 1e-4 && std::abs(box[3] - at) < 1e-4;
    };
  };
  fillet(bottle, 3, round_at(x - 20));
  fillet(bottle, 4, round_at(x + 10));
  // The lower half, as the insert's cavity holds it.
  check(UF_MODL_subtract_bodies(bottle, block(x - 30, y - 20, parting, 70, 40, 20)), "UF_MODL_subtract_bodies");
  return on_base(bottle, x - 27, y - 16, parting, 58, 32);
}

}  // namespace kxfix

namespace kxfix {

namespace {

// The solid the part holds, or NULL_TAG.
tag_t only_solid(tag_t part) {
  for (tag_t t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); t != NULL_TAG;
       t = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, t)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) == 0 && subtype == UF_solid_body_subtype) return t;
  }
  return NULL_TAG;
}

}  // namespace

tag_t cavity_electrode(const std::string& step_file, const std::string& part_file) {
  kx_dex_importer_t importer = nullptr;
  check(kx_dex_create_importer(KX_DEX_STEP214, &importer), "kx_dex_create_importer");
  kx_dex_importer_set_input_file(importer, step_file.c_str());
  kx_dex_importer_set_output_file(importer, part_file.c_str());
  kx_dex_importer_set_solids_only(importer, 1);
  kx_dex_importer_set_open_file(importer, 1);
  int rc = kx_dex_importer_commit(importer);
  kx_dex_importer_destroy(importer);
  check(rc, "kx_dex_importer_commit");
  tag_t insert = only_solid(UF_PART_ask_display_part());
  if (insert == NULL_TAG) throw std::runtime_error(step_file + " holds no solid");
  double box[6];
  check(UF_MODL_ask_bounding_box(insert, box), "UF_MODL_ask_bounding_box");
  // The product lies 20 mm inside the insert's sides and bottom; a block
  // 1 mm larger than that, less the insert, is the cavity's whole space.
  const double steel = 20, top = box[5];
  tag_t head = block(box[0] + steel - 1, box[1] + steel - 1, box[2] + steel - 1, box[3] - box[0] - 2 * steel + 2,
                     box[4] - box[1] - 2 * steel + 2, top - box[2] - steel + 1);
  check(UF_MODL_subtract_bodies(head, insert), "UF_MODL_subtract_bodies");
  const double plate = steel - 6;
  return on_base(head, box[0] + plate, box[1] + plate, top, box[3] - box[0] - 2 * plate, box[4] - box[1] - 2 * plate);
}

}  // namespace kxfix
