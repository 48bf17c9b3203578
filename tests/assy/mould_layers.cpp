/* A test-only command that sorts a part made by the electrode workflow
   (the sample insert with electrodes E1 and E2) into the layers of a mould:
     layer 240: the insert INSERT;
     layer 241: a second insert INSERT_B, a block 60 x 40 x 30 beside it;
     layer 1:   E1 with the line drawn after it;
     layer 2:   E2 with its line and a reference point;
     layer 3:   nothing.
   Entry ufusr_unnamed instead leaves E2 without its name. */
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

static void sort_layers(int keep_e2_name) {
  UF_initialize();
  tag_t part = UF_PART_ask_display_part();
  tag_t e2 = NULL_TAG;
  UF_OBJ_cycle_by_name_and_type(part, "E2", UF_solid_type, FALSE, &e2);
  // In creation order: an electrode's box lines follow it.
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    if (subtype != UF_solid_body_subtype) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(o, name);
    if (strcmp(name, "INSERT") == 0) UF_OBJ_set_layer(o, 240);
    if (strcmp(name, "E2") == 0) {
      UF_OBJ_set_layer(o, 2);
      if (!keep_e2_name) UF_OBJ_delete_name(o);
    }
  }
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
    UF_OBJ_set_layer(o, e2 != NULL_TAG && o > e2 ? 2 : 1);
  }
  double at[3] = {0, 0, 50};
  tag_t point = NULL_TAG;
  UF_CURVE_create_point(at, &point);
  UF_OBJ_set_layer(point, 2);
  char x[] = "60", y[] = "40", z[] = "30";
  char *edges[3] = {x, y, z};
  double corner[3] = {200, 0, -30};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  UF_OBJ_set_layer(body, 241);
  UF_OBJ_set_name(body, "INSERT_B");
  UF_terminate();
}

KX_EXPORT void ufusr(char *, int *, int) { sort_layers(1); }
KX_EXPORT void ufusr_unnamed(char *, int *, int) { sort_layers(0); }
