/* A test-only command that changes the electrodes part of the clamp
   scenarios (tests/data/clamps/electrodes.prt, made by
   tests/data/clamps/make-electrodes.sh):
     ufusr_copy_e2: E2, a copy of E1 moved 60 along X and turned 90 degrees
       about Z through its own centre (its chamfer corner turns with it);
     ufusr_obstacle: OBSTACLE, a block X 42..48, Y 12..28, Z 10..39.5 beside
       E1 that reaches into E1's bottom block and clamp. */
#include <stdio.h>

#include "fixture_blocks.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"

KX_EXPORT void ufusr_copy_e2(char *, int *retcode, int) {
  UF_initialize();
  tag_t e1 = NULL_TAG, e2 = NULL_TAG, group = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &e1);
  double shift[3] = {60, 0, 0}, centre[3] = {90, 20, 0}, z[3] = {0, 0, 1}, degrees = 90;
  double move[12], turn[12], both[12];
  int status = 0, one = 1, copy = 2, layer = 0, trace = 2;
  uf5943(shift, move);
  uf5945(centre, z, &degrees, turn, &status);
  uf5942(move, turn, both);
  uf5947(both, &e1, &one, &copy, &layer, &trace, &e2, &group, &status);
  if (e2 != NULL_TAG) UF_OBJ_set_name(e2, "E2");
  *retcode = e2 != NULL_TAG ? 0 : 1;
  UF_terminate();
}

KX_EXPORT void ufusr_obstacle(char *, int *retcode, int) {
  UF_initialize();
  *retcode = fixture_block_at(42, 12, 10, 6, 16, 29.5, "OBSTACLE") != NULL_TAG ? 0 : 1;
  UF_terminate();
}

/* Names and marks every face of the body lying flat at z facing along sign. */
static void mark_flat_faces(tag_t body, double z, double sign, const char *name, const char *marker) {
  uf_list_p_t faces = NULL;
  int count = 0;
  UF_MODL_ask_body_faces(body, &faces);
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double box[6], point[3], normal[3];
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_bounding_box(face, box) != 0 || box[2] < z - 1e-6 || box[5] > z + 1e-6) continue;
    if (!MY_ask_face_mid_point_normal(face, point, normal) || normal[2] * sign < 0.5) continue;
    UF_OBJ_set_name(face, name);
    UF_ATTR_value_t v;
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>("1");
    UF_ATTR_assign(face, marker, v);
  }
  UF_MODL_delete_list(&faces);
}

/* ufusr_probe: in a new part, E1: a body X 0..20, Y 0..20, Z 0..10 under a
   base X -5..25, Y -5..25, Z 10..16 (5 wider on each side); the base's
   underside at Z 10 is its EDM face (BASE_EDM), its top the bottom face
   (BASE_TOP), marked as the workflow marks them. */
KX_EXPORT void ufusr_probe(char *, int *retcode, int) {
  UF_initialize();
  tag_t body = fixture_block_at(0, 0, 0, 20, 20, 10, "E1");
  tag_t base = fixture_block_at(-5, -5, 10, 30, 30, 6, NULL);
  UF_MODL_unite_bodies(body, base);
  uf_list_p_t bodies = NULL;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, body);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  mark_flat_faces(body, 10, -1, "BASE_EDM", "ELEC_BASE_EDM_FACE");
  mark_flat_faces(body, 16, 1, "BASE_TOP", "ELEC_BASE_BOTTOM_FACE");
  *retcode = 0;
  UF_terminate();
}

/* ufusr_probe_block: BLOCK, a plain block X 40..50, Y 0..10, Z 0..10 beside
   E1 that no electrode analysis recognises. */
KX_EXPORT void ufusr_probe_block(char *, int *retcode, int) {
  UF_initialize();
  *retcode = fixture_block_at(40, 0, 0, 10, 10, 10, "BLOCK") != NULL_TAG ? 0 : 1;
  UF_terminate();
}

/* Names every cylindrical face of the body. */
static void name_cylinder_faces(tag_t body, const char *name) {
  uf_list_p_t faces = NULL;
  int count = 0;
  UF_MODL_ask_body_faces(body, &faces);
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_face_type(face, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE) UF_OBJ_set_name(face, name);
  }
  UF_MODL_delete_list(&faces);
}

static tag_t cylinder_z(double x, double y, double z0, double z1, double diameter) {
  char height[32], diam[32];
  snprintf(height, sizeof height, "%f", z1 - z0);
  snprintf(diam, sizeof diam, "%f", diameter);
  double origin[3] = {x, y, z0}, up[3] = {0, 0, 1};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diam, up, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

/* ufusr_plate: PLATE X 0..100, Y 0..40, Z -20..0 with through holes of 3, 4,
   6 and 7 at X 10, 30, 50, 70 and a blind hole of 4, 8 deep, at X 90 (all
   at Y 20); the holes' faces are HOLE. */
KX_EXPORT void ufusr_plate(char *, int *retcode, int) {
  UF_initialize();
  tag_t plate = fixture_block_at(0, 0, -20, 100, 40, 20, "PLATE");
  const double holes[4][2] = {{10, 3}, {30, 4}, {50, 6}, {70, 7}};
  for (const auto &h : holes) UF_MODL_subtract_bodies(plate, cylinder_z(h[0], 20, -21, 1, h[1]));
  UF_MODL_subtract_bodies(plate, cylinder_z(90, 20, -8, 1, 4));
  uf_list_p_t bodies = NULL;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, plate);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  name_cylinder_faces(plate, "HOLE");
  *retcode = 0;
  UF_terminate();
}

/* ufusr_plate_both_ways: PLATE X 0..80, Y 0..40, Z -20..0 with two through
   holes of 4 at Y 20: at X 20 cut upwards (the tool's axis +Z), at X 60
   downwards (-Z); their faces are HOLE. */
KX_EXPORT void ufusr_plate_both_ways(char *, int *retcode, int) {
  UF_initialize();
  tag_t plate = fixture_block_at(0, 0, -20, 80, 40, 20, "PLATE");
  UF_MODL_subtract_bodies(plate, cylinder_z(20, 20, -21, 1, 4));
  char height[] = "22.000000", diam[] = "4.000000";
  double origin[3] = {60, 20, 1}, down[3] = {0, 0, -1};
  tag_t feature = NULL_TAG, tool = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diam, down, &feature);
  UF_MODL_ask_feat_body(feature, &tool);
  UF_MODL_subtract_bodies(plate, tool);
  name_cylinder_faces(plate, "HOLE");
  *retcode = 0;
  UF_terminate();
}

/* ufusr_cone_plate: CONE_PLATE X 0..40, Y 0..40, Z -10..0 with a conical hole
   about (20, 20): 12 across at Z 0 narrowing to 6 at Z -10; its face is CONE. */
KX_EXPORT void ufusr_cone_plate(char *, int *retcode, int) {
  UF_initialize();
  tag_t plate = fixture_block_at(0, 0, -10, 40, 40, 10, "CONE_PLATE");
  char height[] = "12.000000", bottom[] = "5.400000", top[] = "12.600000";
  char *diam[2] = {bottom, top};
  double origin[3] = {20, 20, -11}, up[3] = {0, 0, 1};
  tag_t feature = NULL_TAG, cone = NULL_TAG;
  UF_MODL_create_cone1(UF_NULLSIGN, origin, height, diam, up, &feature);
  UF_MODL_ask_feat_body(feature, &cone);
  UF_MODL_subtract_bodies(plate, cone);
  uf_list_p_t faces = NULL;
  int count = 0;
  UF_MODL_ask_body_faces(plate, &faces);
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_face_type(face, &type) == 0 && type == UF_MODL_CONICAL_FACE) UF_OBJ_set_name(face, "CONE");
  }
  UF_MODL_delete_list(&faces);
  *retcode = 0;
  UF_terminate();
}
