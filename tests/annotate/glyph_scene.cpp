/* A test-only command for the centre curves of engraved lettering:
     ufusr: a plate PLATE (0..20 x 0..10 x 0..5) with a straight slot along
       X, 0.8 wide with round ends: the walls y 4.6 and 5.4 from x 5 to 15,
       half circles about (5, 5) and (15, 5), 0.3 deep; its bottom face (at
       z 4.7) is named SLOT_FLOOR;
     ufusr_cross: the same, with a line on layer 2 across the slot from
       (10, 3, 4.7) to (10, 7, 4.7), for the trim tools. */
#include <cmath>
#include <cstdio>
#include <vector>

#include "fixture_blocks.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

bool failed = false;
std::vector<tag_t> profile;

void check(int code, const char *what) {
  if (code == 0) return;
  char line[256];
  std::snprintf(line, sizeof line, "glyph_scene: %s failed (%d)\n", what, code);
  UF_UI_write_listing_window(line);
  failed = true;
}

tag_t block(const double lo[3], const double hi[3]) {
  tag_t body = fixture_block_at(lo[0], lo[1], lo[2], hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], NULL);
  if (body == NULL_TAG) check(1, "block");
  return body;
}

/* The slot's outline at z 4.7 extruded 1.3 up: one body whose bottom is one face. */
tag_t slot_tool() {
  uf_list_p_t curves = nullptr;
  UF_MODL_create_list(&curves);
  UF_CURVE_line_t l1 = {{5, 4.6, 4.7}, {15, 4.6, 4.7}}, l2 = {{15, 5.4, 4.7}, {5, 5.4, 4.7}};
  tag_t t = NULL_TAG;
  check(UF_CURVE_create_line(&l1, &t), "wall");
  UF_MODL_put_list_item(curves, t);
  UF_CURVE_arc_t a{};
  a.radius = 0.4;
  a.arc_center[0] = 15, a.arc_center[1] = 5, a.arc_center[2] = 4.7;
  a.start_angle = -M_PI / 2, a.end_angle = M_PI / 2;
  check(UF_CURVE_create_arc(&a, &t), "end");
  UF_MODL_put_list_item(curves, t);
  check(UF_CURVE_create_line(&l2, &t), "wall");
  UF_MODL_put_list_item(curves, t);
  a.arc_center[0] = 5, a.start_angle = M_PI / 2, a.end_angle = 3 * M_PI / 2;
  check(UF_CURVE_create_arc(&a, &t), "end");
  UF_MODL_put_list_item(curves, t);
  char taper[] = "0", z0[] = "0", z1[] = "1.3";
  char *limits[2] = {z0, z1};
  double point[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
  uf_list_p_t features = nullptr;
  check(UF_MODL_create_extruded(curves, taper, limits, point, dir, UF_NULLSIGN, &features), "extrude");
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_ask_list_item(features, 0, &feature);
  check(UF_MODL_ask_feat_body(feature, &body), "slot body");
  // The profile goes once the slot is cut from it.
  int n = 0;
  UF_MODL_ask_list_count(curves, &n);
  for (int i = 0; i < n; ++i) {
    tag_t c = NULL_TAG;
    UF_MODL_ask_list_item(curves, i, &c);
    profile.push_back(c);
  }
  UF_MODL_delete_list(&curves);
  UF_MODL_delete_list(&features);
  return body;
}

}  // namespace

static void slot_plate(void);

KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  slot_plate();
  if (failed) uc1601("glyph_scene: the slot is incomplete (see the listing)", 1);
  UF_terminate();
}

KX_EXPORT void ufusr_cross(char *, int *, int) {
  if (UF_initialize() != 0) return;
  slot_plate();
  UF_CURVE_line_t l = {{10, 3, 4.7}, {10, 7, 4.7}};
  tag_t line = NULL_TAG;
  check(UF_CURVE_create_line(&l, &line), "cross line");
  check(UF_OBJ_set_layer(line, 2), "cross line layer");
  if (failed) uc1601("glyph_scene: the slot is incomplete (see the listing)", 1);
  UF_terminate();
}

static void slot_plate(void) {
  const double lo[3] = {0, 0, 0}, hi[3] = {20, 10, 5};
  tag_t plate = block(lo, hi);
  check(UF_OBJ_set_name(plate, "PLATE"), "name");
  check(UF_MODL_subtract_bodies(plate, slot_tool()), "slot");
  for (tag_t c : profile) check(UF_OBJ_delete_object(c), "profile");
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, plate);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  uf_list_p_t faces = nullptr;
  int count = 0;
  check(UF_MODL_ask_body_faces(plate, &faces), "faces");
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_bounding_box(face, box) == 0 && box[2] > 4.69 && box[5] < 4.71 && box[0] > 4) UF_OBJ_set_name(face, "SLOT_FLOOR");
  }
  UF_MODL_delete_list(&faces);
}
