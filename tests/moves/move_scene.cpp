/* A test-only command that builds the scene of the move and datum
   commands in the work part, on layer 1:
     INSERT: a block 0..100 x 0..80 x 0..40 with a pocket 20..60 x 20..60
       from the top down to z 20; the pocket's walls WALL_L (x 20, facing
       +X) and WALL_R (x 60, facing -X), its floor FLOOR, the top TOP;
     LIFTER: a block 150..170 x 0..20 x 0..60, its face LIFTER_SIDE at
       x 170 and LIFTER_TOP;
     ROD: a cylinder of diameter 10 at (200, 10, 0), 30 high, its round face
       ROD_FACE;
     ELEC_T: a block -50..-40 x -50..-40 x 0..10 carrying electrode counts
       and the touch-off point s_x, s_y, s_z = (-45, -45, 10).
   Entry ufusr_hidden puts LIFTER on layer 20, made invisible. */
#include <math.h>
#include <stdio.h>

#include "fixture_blocks.h"
#include "kx_win.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

static tag_t body_of(tag_t feature) {
  tag_t body = NULL_TAG;
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

/* Names the planar face of the body facing n whose point lies at level c
   along the axis of n. */
static void name_face(tag_t body, const double n[3], double c, const char *name) {
  for (const fixture_face &f : fixture_faces_of(body)) {
    const double *d = f.dir, *p = f.point;
    if (f.type != UF_MODL_PLANAR_FACE || fabs(d[0] - n[0]) > 1e-6 || fabs(d[1] - n[1]) > 1e-6 ||
        fabs(d[2] - n[2]) > 1e-6)
      continue;
    double level = p[0] * fabs(n[0]) + p[1] * fabs(n[1]) + p[2] * fabs(n[2]);
    if (fabs(level - c) < 1e-6) UF_OBJ_set_name(f.face, name);
  }
}

static void build_scene(void) {
  static const double px[3] = {1, 0, 0}, nx[3] = {-1, 0, 0}, pz[3] = {0, 0, 1};
  tag_t insert = fixture_block_at(0, 0, 0, 100, 80, 40, "INSERT");
  UF_MODL_subtract_bodies(insert, fixture_block_at(20, 20, 20, 40, 40, 30, "POCKET_TOOL"));
  name_face(insert, px, 20, "WALL_L");
  name_face(insert, nx, 60, "WALL_R");
  name_face(insert, pz, 20, "FLOOR");
  name_face(insert, pz, 40, "TOP");

  tag_t lifter = fixture_block_at(150, 0, 0, 20, 20, 60, "LIFTER");
  name_face(lifter, px, 170, "LIFTER_SIDE");
  name_face(lifter, pz, 60, "LIFTER_TOP");

  double origin[3] = {200, 10, 0}, up[3] = {0, 0, 1};
  char height[] = "30", diameter[] = "10";
  tag_t feature = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, up, &feature);
  tag_t rod = body_of(feature);
  UF_OBJ_set_name(rod, "ROD");
  fixture_name_faces_of_type(rod, UF_MODL_CYLINDRICAL_FACE, "ROD_FACE");

  tag_t elec = fixture_block_at(-50, -50, 0, 10, 10, 10, "ELEC_T");
  UF_ATTR_value_t value;
  value.type = UF_ATTR_integer;
  value.value.integer = 1;
  UF_ATTR_assign(elec, "elec_rough_number", value);
  static const char *const titles[3] = {"s_x", "s_y", "s_z"};
  static const double touch[3] = {-45, -45, 10};
  for (int i = 0; i < 3; ++i) {
    value.type = UF_ATTR_real;
    value.value.real = touch[i];
    UF_ATTR_assign(elec, titles[i], value);
  }
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  build_scene();
  UF_terminate();
}

KX_EXPORT void ufusr_hidden(char *, int *, int) {
  UF_initialize();
  build_scene();
  tag_t lifter = NULL_TAG;
  UF_OBJ_cycle_by_name("LIFTER", &lifter);
  UF_OBJ_set_layer(lifter, 20);
  UF_LAYER_set_status(20, UF_LAYER_INACTIVE_LAYER);
  UF_terminate();
}
