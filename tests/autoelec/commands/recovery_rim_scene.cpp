/* A test-only command: an insert INSERT 100 x 100 x 40 with a hexagonal
   pocket 15 deep in its top (corners 20 from (50, 50), interior corners of
   120 degrees). The pocket's floor is named POCKET_HEX and its walls
   WALL_1 .. WALL_6 counter-clockwise from the wall facing +X; a face set of
   the floor and four walls leaves the floor two open rim edges meeting at
   a 120-degree corner, the floor a recovery face. */
#include <math.h>
#include <stdio.h>

#include "fixture_blocks.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

static int name_pocket_faces(tag_t body) {
  uf_list_p_t faces = NULL;
  if (UF_MODL_ask_body_faces(body, &faces) != 0) return 0;
  int n = 0, named = 0;
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &face);
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius, rad_data;
    if (UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir) != 0) continue;
    double cx = (box[0] + box[3]) / 2 - 50, cy = (box[1] + box[4]) / 2 - 50;
    if (fabs(box[2] - 25) < 1e-6 && fabs(box[5] - 25) < 1e-6) {
      UF_OBJ_set_name(face, "POCKET_HEX");
      ++named;
    } else if (box[2] > 24.9 && box[5] < 40.1 && hypot(cx, cy) < 19 && hypot(cx, cy) > 1) {
      /* a wall: numbered by the direction of its middle from the axis */
      double a = atan2(cy, cx) * 180 / M_PI;
      if (a < -15) a += 360;
      int k = (int)floor((a + 15) / 60) % 6;
      char name[16];
      snprintf(name, sizeof name, "WALL_%d", k + 1);
      UF_OBJ_set_name(face, name);
      ++named;
    }
  }
  UF_MODL_delete_list(&faces);
  return named == 7;
}

static int make_scene(void) {
  tag_t insert = fixture_block_at(0, 0, 0, 100, 100, 40, "INSERT");
  if (insert == NULL_TAG) return 1;
  uf_list_p_t outline = NULL;
  UF_MODL_create_list(&outline);
  for (int i = 0; i < 6; ++i) {
    /* corners at 30 + 60 i degrees, so that wall k faces 60 (k - 1) degrees */
    double a0 = (30 + 60 * i) * M_PI / 180, a1 = (30 + 60 * (i + 1)) * M_PI / 180;
    UF_CURVE_line_t l = {{50 + 20 * cos(a0), 50 + 20 * sin(a0), 25}, {50 + 20 * cos(a1), 50 + 20 * sin(a1), 25}};
    tag_t line = NULL_TAG;
    if (UF_CURVE_create_line(&l, &line) != 0) return 2;
    UF_MODL_put_list_item(outline, line);
  }
  char taper[] = "0", start[] = "0", end[] = "20";
  char *limit[2] = {start, end};
  double point[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  uf_list_p_t features = NULL;
  if (UF_MODL_create_extruded(outline, taper, limit, point, up, UF_NULLSIGN, &features) != 0) return 3;
  tag_t feature = NULL_TAG, prism = NULL_TAG;
  UF_MODL_ask_list_item(features, 0, &feature);
  UF_MODL_delete_list(&features);
  if (UF_MODL_ask_feat_body(feature, &prism) != 0 || UF_MODL_subtract_bodies(insert, prism) != 0) return 5;
  for (int i = 0, n = 0; UF_MODL_ask_list_count(outline, &n) == 0 && i < n; ++i) {
    tag_t line = NULL_TAG;
    UF_MODL_ask_list_item(outline, i, &line);
    UF_OBJ_delete_object(line);
  }
  UF_MODL_delete_list(&outline);
  return name_pocket_faces(insert) ? 0 : 4;
}

KX_EXPORT void ufusr(char *, int *retcod, int) {
  if (UF_initialize() != 0) return;
  int step = make_scene();
  if (step != 0) {
    char message[64];
    snprintf(message, sizeof message, "the recovery rim scene failed at step %d", step);
    uc1601(message, 1);
  }
  if (retcod) *retcod = step;
  UF_terminate();
}
