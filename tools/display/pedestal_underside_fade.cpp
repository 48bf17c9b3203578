/* Makes the base bottom face of each picked electrode fully transparent, so
   the burning side shows through the base.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file; its texts are fixed. */
#define UF_CALL_SOURCE "pedestal_underside_fade"

#include <stdio.h>

#include "display.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"

#define FULLY_TRANSPARENT 100

/* The base bottom face of the electrode by the three box methods in turn;
   1 when an analysis succeeded (the face may still be NULL_TAG). */
static int find_base_bottom_face(tag_t solid, tag_t *face) {
  for (int method = 1; method <= 3; ++method) {
    elec_simple_record rec;
    if (MY_analy_elec_data_simple(solid, &rec, method)) {
      *face = rec.bottom_face;
      return 1;
    }
  }
  return 0;
}

static void fade_base_bottom(tag_t solid) {
  tag_t face = NULL_TAG;
  if (!find_base_bottom_face(solid, &face)) {
    char name[31], line[256];
    if (!display_object_name(solid, name)) snprintf(name, sizeof name, "%s", "无");
    snprintf(line, sizeof line, "\n第 %d 层中(名称为: %s)的电极, 找不到基准台底面,不能设定透明!",
             display_object_layer(UF_CALL_SOURCE, solid), name);
    MY_write_listing_window(line);
    return;
  }
  if (face != NULL_TAG) UF_CALL(UF_OBJ_set_translucency(face, FULLY_TRANSPARENT));
}

static void run(void) {
  if (!display_part_or_say("目前没有零件打开,请打开零件后再用此功能!")) return;
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择电极.")) return;
  for (int i = 0; i < count; ++i) fade_base_bottom(solids[i]);
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
