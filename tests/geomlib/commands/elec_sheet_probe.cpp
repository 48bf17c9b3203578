/* Test command: analyses electrodes layer by layer as the EDM sheets do.
   ufusr_build makes a part with electrodes on layers 11 to 13: E1 with
   marked base faces and a touch line on its EDM face, E2 and E4 sharing a
   layer (E2 with a touch line on its top side, E4 with stored touch-off
   values), and E3, a plain block that no route places. ufusr walks the
   layers, tries box methods 1, 2 and 3 for each solid, chains the records
   it keeps and lists them, then lists the messages of the electrodes it
   could not analyse. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"

static tag_t block(double x0, double y0, double z0, double x1, double y1, double z1)
{
  double corner[3] = {x0, y0, z0};
  char a[32], b[32], c[32];
  snprintf(a, sizeof a, "%f", x1 - x0);
  snprintf(b, sizeof b, "%f", y1 - y0);
  snprintf(c, sizeof c, "%f", z1 - z0);
  char *len[3] = {a, b, c};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

static void line(double x0, double y0, double z0, double x1, double y1, double z1, int layer)
{
  UF_CURVE_line_t data = {{x0, y0, z0}, {x1, y1, z1}};
  tag_t t = NULL_TAG;
  UF_CURVE_create_line(&data, &t);
  UF_OBJ_set_layer(t, layer);
}

/* The face of the body whose box is flat at z. */
static tag_t face_at_z(tag_t body, double z, double xmin)
{
  uf_list_p_t faces = NULL;
  int n = 0;
  tag_t found = NULL_TAG;
  UF_MODL_ask_body_faces(body, &faces);
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n && found == NULL_TAG; i++) {
    tag_t f = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(faces, i, &f);
    UF_MODL_ask_bounding_box(f, box);
    if (box[2] == z && box[5] == z && box[0] == xmin) found = f;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

/* Base (40 x 30 x 10) on top of a body (20 x 10 x 25), centred at x. */
static tag_t electrode(double x, const char *name, int layer)
{
  tag_t base = block(x - 20, -15, 25, x + 20, 15, 35);
  UF_MODL_unite_bodies(base, block(x - 10, -5, 0, x + 10, 5, 25));
  UF_OBJ_set_name(base, name);
  UF_OBJ_set_layer(base, layer);
  return base;
}

KX_EXPORT void ufusr_build(char *param, int *retcode, int param_len)
{
  (void)param;
  (void)param_len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  tag_t e1 = electrode(0, "E1", 11);
  set_obj_string_att(face_at_z(e1, 35, -20), "ELEC_BASE_BOTTOM_FACE", "1");
  set_obj_string_att(face_at_z(e1, 25, -20), "ELEC_BASE_EDM_FACE", "1");
  set_obj_string_att(e1, "ELEC_BELONG_M_NO", "M100");
  line(-20, -15, 25, 20, 15, 25, 11);
  electrode(100, "E2", 12);
  line(80, -15, 35, 120, 15, 35, 12);
  tag_t e4 = electrode(200, "E4", 12);
  set_obj_real_attr(e4, "s_x", 200);
  set_obj_real_attr(e4, "s_y", 0);
  set_obj_real_attr(e4, "s_z", 12);
  tag_t e3 = block(300, 0, 0, 320, 30, 50);
  UF_OBJ_set_name(e3, "E3");
  UF_OBJ_set_layer(e3, 13);
  UF_terminate();
}

/* The solid bodies on a layer, in the layer's order (at most max). */
static int layer_solids(int layer, tag_t *solids, int max)
{
  tag_t object = NULL_TAG;
  int n = 0;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0, body_type = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (type != UF_solid_type || subtype != 0) continue;
    if (UF_MODL_ask_body_type(object, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) continue;
    if (n < max) solids[n++] = object;
  }
  return n;
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len)
{
  (void)param;
  (void)param_len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  elec_data_record *head = NULL, **tail = &head;
  char problems[4096] = "";
  for (int layer = 1; layer <= 256; layer++) {
    tag_t solids[16];
    int count = layer_solids(layer, solids, 16);
    for (int i = 0; i < count; i++) {
      elec_data_record *rec = (elec_data_record *)calloc(1, sizeof *rec);
      char msg[256] = "";
      int ok = 0;
      for (int method = 1; method <= 3 && !ok; method++)
        ok = analy_elec_data_new(solids[i], rec, layer, count, i + 1, 0, 1, method, msg);
      if (!ok) {
        strncat(problems, msg, sizeof problems - strlen(problems) - 2);
        strcat(problems, "\n");
        free(rec);
        continue;
      }
      *tail = rec;
      tail = &rec->next;
    }
  }
  for (elec_data_record *r = head; r != NULL; r = r->next) {
    char text[1024];
    snprintf(text, sizeof text,
             "%s layer %d %d/%d dir %d point %.3f %.3f %.3f box %.3f %.3f %.3f %.3f %.3f %.3f line %s side %d "
             "abnormal %d owner [%s]\n",
             r->elec_name, r->layer_info[0], r->layer_info[2], r->layer_info[1], r->elec_dir, r->elec_point[0],
             r->elec_point[1], r->elec_point[2], r->elec_box_min[0], r->elec_box_min[1], r->elec_box_min[2],
             r->elec_box_max[0], r->elec_box_max[1], r->elec_box_max[2], r->touch_line_tag ? "yes" : "no",
             r->have_att_side_pt, r->abnormal_elec, r->elec_belong_m_no);
    MY_write_listing_window(text);
  }
  if (problems[0] != '\0') MY_write_listing_window(problems);
  while (head != NULL) {
    elec_data_record *next = head->next;
    free(head);
    head = next;
  }
  UF_terminate();
}
