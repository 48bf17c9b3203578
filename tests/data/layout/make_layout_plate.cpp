/* The generator of the template layout's plate part template_pw_1.prt:
   a plate 250 x 200 x 20 with its top at Z 0 (X 0..250, Y 0..200), and 12
   site points on its top, four along X (35, 95, 155, 215) in three rows
   along Y (40, 100, 160). */
#include <stdio.h>

#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  char sizes[3][16] = {"250", "200", "20"};
  char *edges[3] = {sizes[0], sizes[1], sizes[2]};
  double corner[3] = {0, 0, -20};
  tag_t feature = NULL_TAG, plate = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature);
  UF_MODL_ask_feat_body(feature, &plate);
  UF_OBJ_set_name(plate, "PLATE");
  const double xs[4] = {35, 95, 155, 215}, ys[3] = {40, 100, 160};
  for (double y : ys)
    for (double x : xs) {
      double at[3] = {x, y, 0};
      tag_t point = NULL_TAG;
      UF_CURVE_create_point(at, &point);
    }
  UF_terminate();
}
