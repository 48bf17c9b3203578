/* A test-only command that builds the electrodes of the engraving
   scenarios into the work part, on layer 1, each with its spark record
   (rough 1 at 0.2, finish 2 at 0.05):
     E001: a block electrode 40 x 20 x 15 at x 0..40, y 0..20, z 30..45;
     E3: a round electrode, diameter 18.4, axis (70, 10), z 30..45, its
       lower rim rounded by 2, so that only its top face covers a side of
       its box and that face has no straight edge;
     E4: a block electrode 30 x 8 x 12 at x 0..30, y 40..48, z 30..42,
       on layer 5.
   Entry ufusr_pin builds instead PIN, a thin block electrode 6 x 4 x 12 at
   x 100..106, y 0..4, z 30..42, named with 30 characters
   (E0123456789ABCDEFGHIJKLMNOPQRS), the most a name holds, and NEEDLE, a
   block electrode 1 x 1 x 12 at x 110..111, y 0..1, z 30..42: no face of
   it is long enough for a letter. */
#include <stdio.h>

#include "fixture_blocks.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"

static void spark_record(tag_t body) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = 1;
  UF_ATTR_assign(body, (char *)"elec_rough_number", v);
  v.value.integer = 2;
  UF_ATTR_assign(body, (char *)"elec_finish_number", v);
  v.type = UF_ATTR_real;
  v.value.real = 0.2;
  UF_ATTR_assign(body, (char *)"elec_rough_space", v);
  v.value.real = 0.05;
  UF_ATTR_assign(body, (char *)"elec_finish_space", v);
}

/* A named block carrying the spark record of an electrode. */
static tag_t electrode_block_at(double x, double y, double z, double dx, double dy, double dz, const char *name) {
  tag_t body = fixture_block_at(x, y, z, dx, dy, dz, name);
  spark_record(body);
  return body;
}

/* The round electrode with its lower circular edge rounded. */
static void rounded_rod(void) {
  double origin[3] = {70, 10, 30}, axis[3] = {0, 0, 1};
  char height[] = "15", diameter[] = "18.4", radius[] = "2";
  tag_t feature = NULL_TAG, rod = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &feature);
  UF_MODL_ask_feat_body(feature, &rod);
  uf_list_p_t edges = NULL, lower = NULL;
  UF_MODL_ask_body_edges(rod, &edges);
  UF_MODL_create_list(&lower);
  int n = 0;
  UF_MODL_ask_list_count(edges, &n);
  for (int i = 0; i < n; i++) {
    tag_t edge = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(edges, i, &edge);
    if (UF_MODL_ask_bounding_box(edge, box) == 0 && box[5] < 30.5) UF_MODL_put_list_item(lower, edge);
  }
  tag_t blend = NULL_TAG;
  UF_MODL_create_blend(radius, lower, 0, 0, 0, 0.0, &blend);
  UF_MODL_delete_list(&edges);
  UF_MODL_delete_list(&lower);
  UF_OBJ_set_name(rod, "E3");
  spark_record(rod);
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  electrode_block_at(0, 0, 30, 40, 20, 15, "E001");
  rounded_rod();
  tag_t e4 = electrode_block_at(0, 40, 30, 30, 8, 12, "E4");
  UF_OBJ_set_layer(e4, 5);
  UF_terminate();
}

KX_EXPORT void ufusr_pin(char *, int *, int) {
  UF_initialize();
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  electrode_block_at(100, 0, 30, 6, 4, 12, "E0123456789ABCDEFGHIJKLMNOPQRS");
  electrode_block_at(110, 0, 30, 1, 1, 12, "NEEDLE");
  UF_terminate();
}
