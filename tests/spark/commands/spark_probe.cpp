// Test command: builds electrodes and opens the spark-gap and engraving
// modules on them as the electrode base step does.
//   spark_probe:ufusr_build   three electrodes E1, E2 on layer 1 and E3 on layer 2
//   spark_probe               the spark-gap dialog on the work layer's electrodes
//   spark_probe:ufusr_first   the spark-gap dialog on the first of them only
//   spark_probe:ufusr_side    the side engraving dialog on them
// The engraving command entries ufusr___ and ufusr______ are exported too
// (the top engraving runs through them; the workflow's cases run both
// engravings with their stored settings).
#include <stdio.h>
#include <string.h>

#include "engrave_module.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

static tag_t block(double x0, double y0, double z0, double x1, double y1, double z1) {
  char l[3][64];
  char *len[3];
  const double size[3] = {x1 - x0, y1 - y0, z1 - z0};
  for (int i = 0; i < 3; i++) {
    snprintf(l[i], sizeof l[i], "%f", size[i]);
    len[i] = l[i];
  }
  double corner[3] = {x0, y0, z0};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

/* A base 40 x 30 x 10 over a head 20 x 15 x 20, burning down, at x0. */
static tag_t electrode(const char *name, int layer, double x0) {
  tag_t base = block(x0 - 20, -15, 20, x0 + 20, 15, 30);
  tag_t head = block(x0 - 10, -7.5, 0, x0 + 10, 7.5, 20);
  UF_MODL_unite_bodies(base, head);
  UF_OBJ_set_name(base, name);
  UF_OBJ_set_layer(base, layer);
  return base;
}

static int work_layer_electrodes(tag_t *out, int max) {
  int layer = 1, n = 0;
  UF_LAYER_ask_work_layer(&layer);
  tag_t obj = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &obj) == 0 && obj != NULL_TAG && n < max) {
    int type = 0, sub = 0;
    UF_OBJ_ask_type_and_subtype(obj, &type, &sub);
    if (type == UF_solid_type && sub == UF_solid_body_subtype) out[n++] = obj;
  }
  return n;
}

/* Colours the faces of the body whose outward normal is the direction. */
static void colour_faces_facing(tag_t body, const double dir[3], int colour) {
  uf_list_p_t faces = NULL;
  UF_MODL_ask_body_faces(body, &faces);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n; i++) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &f);
    double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], nrm[3], radii[2];
    UF_MODL_ask_face_uv_minmax(f, uv);
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    UF_MODL_ask_face_props(f, param, p, u1, v1, u2, v2, nrm, radii);
    /* the head's faces only: below the base */
    if (p[2] < 20 - 1e-6 && nrm[0] * dir[0] + nrm[1] * dir[1] + nrm[2] * dir[2] > 0.999) UF_OBJ_set_color(f, colour);
  }
  UF_MODL_delete_list(&faces);
}

KX_EXPORT void ufusr_build(char *, int *rc, int) {
  UF_initialize();
  tag_t e1 = electrode("E1", 1, 0);
  /* the EDM faces of E1: the head's bottom (20 x 15) and its +X side (15 x 20) */
  const double down[3] = {0, 0, -1}, plus_x[3] = {1, 0, 0};
  colour_faces_facing(e1, down, 106);
  colour_faces_facing(e1, plus_x, 106);
  electrode("E2", 1, 100);
  electrode("E3", 2, 200);
  UF_LAYER_set_status(2, UF_LAYER_ACTIVE_LAYER);
  UF_terminate();
  *rc = 0;
}

KX_EXPORT void ufusr(char *, int *rc, int) {
  UF_initialize();
  tag_t e[16];
  int n = work_layer_electrodes(e, 16);
  run_spark_gap_module(e, n);
  UF_terminate();
  *rc = 0;
}

KX_EXPORT void ufusr_first(char *, int *rc, int) {
  UF_initialize();
  tag_t e[16];
  int n = work_layer_electrodes(e, 16);
  run_spark_gap_module(e, n > 0 ? 1 : 0);
  UF_terminate();
  *rc = 0;
}

KX_EXPORT void ufusr_side(char *, int *rc, int) {
  UF_initialize();
  tag_t e[16];
  int n = work_layer_electrodes(e, 16);
  run_side_engrave_module(e, n, 1);
  UF_terminate();
  *rc = 0;
}
