/* Cut rectangles drawn on the screen out of one picked solid, one after the
   other: each rectangle is extruded along the viewing direction right
   through the solid and subtracted from it. The work coordinate system
   follows the screen while positions are asked and is the user's again at
   the end.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. */
#define UF_CALL_SOURCE "fast_box_clip"

#include <string.h>

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define NO_PART "目前没有零件打开,请打开零件后再用此功能!"
#define SOLID_PROMPT "请选择要分割或修剪的实体."
#define VIEW_FAILED "查询当前的视图失败!"
#define POSITION_PROMPT "请选择屏幕上的位置点."

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct box_clip_run {
  outline_state outline;
} box_clip_run;
static box_clip_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* Asks for positions until two are stored; 0 when the user stops. */
static int ask_rectangle(void) {
  s_run.outline.count = 0;
  while (s_run.outline.count < 2) {
    double position[3] = {0, 0, 0};
    tag_t view = NULL_TAG;
    int response = 0;
    UF_CALL(UF_UI_specify_screen_position(POSITION_PROMPT, outline_motion_cb, &s_run.outline, position, &view,
                                          &response));
    if (response != UF_UI_POINT_GIVEN) return 0;
    outline_add_point(&s_run.outline, position);
  }
  return 1;
}

static void cut_rectangles(tag_t solid) {
  while (ask_rectangle()) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t tool = NULL_TAG;
    if (!build_rectangle_tool(&s_run.outline, &tool)) continue;
    if (UF_CALL(UF_MODL_subtract_bodies(solid, tool)) != 0) UF_CALL(UF_OBJ_delete_object(tool));
  }
}

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(NO_PART, 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  tag_t user_wcs = NULL_TAG, solid = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&user_wcs)) != 0) return;
  if (!MY_select_single_body(&solid, SOLID_PROMPT)) return;
  s_run.outline.count = 0;
  s_run.outline.polygon = 0;
  s_run.outline.screen_csys = NULL_TAG;
  outline_solid_box(solid, &s_run.outline);
  if (outline_screen_wcs(&s_run.outline, VIEW_FAILED)) cut_rectangles(solid);
  outline_restore_wcs(&s_run.outline, user_wcs);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  run();
  UF_CALL(UF_terminate());
}
