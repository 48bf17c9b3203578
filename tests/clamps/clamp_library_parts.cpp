/* A test-only command that builds one holder of the clamp library in a new
   part, seated at the part origin as the loader expects: the holder lies on
   the side of negative Z (its Z axis points into the electrode), the face
   that sits on the blank at Z 0, and the part holds a coordinate system at
   the origin (the loader deletes it). It then draws the holder's picture.
   The holder comes from the environment (the generator script sets it):
     KX_CLAMP_SHAPE   "square A B" (slot A x B), "groove W L C" (groove W
                      wide in a body L x C), "plate L W", "round D", "tee L W"
     KX_CLAMP_PART    the part file's path
     KX_CLAMP_PICTURE the picture's path (a BMP of 200 x 150 pixels). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fixture_blocks.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_part.h"
#include "uf_view.h"

static tag_t block_centred(double lx, double ly, double z0, double z1) {
  return fixture_block_at(-lx / 2, -ly / 2, z0, lx, ly, z1 - z0, NULL);
}

static tag_t cylinder_down(double diameter, double z0, double z1) {
  char height[32], diam[32];
  snprintf(height, sizeof height, "%f", z1 - z0);
  snprintf(diam, sizeof diam, "%f", diameter);
  double origin[3] = {0, 0, z0}, up[3] = {0, 0, 1};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diam, up, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

static void unite(tag_t target, tag_t tool) {
  if (target != NULL_TAG && tool != NULL_TAG) UF_MODL_unite_bodies(target, tool);
}

/* The holder of a shape; the spindle shank always stands on its top. */
static tag_t build_holder(const char *shape) {
  char kind[16] = "";
  double a = 0, b = 0, c = 0;
  if (sscanf(shape, "%15s %lf %lf %lf", kind, &a, &b, &c) < 2) return NULL_TAG;
  tag_t body = NULL_TAG;
  if (strcmp(kind, "square") == 0) {
    /* A plate around the slot. */
    body = block_centred(a + 20, b + 20, -10, 0);
  } else if (strcmp(kind, "groove") == 0) {
    body = block_centred(b, c, -12, 0);
    tag_t groove = block_centred(b + 2, a, -4, 0.5);
    if (body != NULL_TAG && groove != NULL_TAG) UF_MODL_subtract_bodies(body, groove);
  } else if (strcmp(kind, "plate") == 0) {
    body = block_centred(a, b, -8, 0);
  } else if (strcmp(kind, "round") == 0) {
    body = cylinder_down(a, -15, 0);
  } else if (strcmp(kind, "tee") == 0) {
    body = block_centred(a, b, -8, 0);
    unite(body, block_centred(b, b, -20, -8));
  }
  unite(body, cylinder_down(20, -40, body != NULL_TAG ? -5 : 0));
  return body;
}

static void draw_picture(const char *path) {
  tag_t view = NULL_TAG;
  if (path == NULL || UF_VIEW_ask_work_view(&view) != 0) return;
  /* Isometric, the holder small in the middle of the window, then the middle framed. */
  const double iso[9] = {0.7071068, -0.7071068, 0, 0.4082483, 0.4082483, 0.8164966, -0.5773503, -0.5773503, 0.5773503};
  UF_VIEW_set_view_matrix(view, iso);
  UF_VIEW_fit_view(view, 0.18);
  int corner[2] = {412, 309};
  UF_DISP_create_framed_image(path, UF_DISP_BMP, UF_DISP_WHITE, corner, 200, 150);
}

KX_EXPORT void ufusr(char *, int *retcode, int) {
  UF_initialize();
  const char *shape = getenv("KX_CLAMP_SHAPE");
  tag_t body = shape != NULL ? build_holder(shape) : NULL_TAG;
  if (body != NULL_TAG) {
    uf_list_p_t bodies = NULL;
    UF_MODL_create_list(&bodies);
    UF_MODL_put_list_item(bodies, body);
    UF_MODL_delete_body_parms(bodies);
    UF_MODL_delete_list(&bodies);
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    UF_CSYS_create_matrix(axes, &matrix);
    UF_CSYS_create_csys(origin, matrix, &csys);
    tag_t objects[2] = {body, csys};
    const char *part = getenv("KX_CLAMP_PART");
    if (part == NULL || UF_PART_export(part, 2, objects) != 0) body = NULL_TAG;
    draw_picture(getenv("KX_CLAMP_PICTURE"));
  }
  *retcode = body != NULL_TAG ? 0 : 1;
  UF_terminate();
}
