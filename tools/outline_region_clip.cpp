/* Cut a solid by a rectangle or polygon drawn on the screen: the outline is
   extruded along the viewing direction right through the solid, and the
   region is cut away, kept alone, or the solid is divided into the parts
   outside and inside it. The dialog chooses the outline and the result;
   then solids are asked for until a pick is cancelled.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\outline_region_clip.txt; reads and writes
   D:\kx_conf\temp\outline_region_clip.dat (the dialog's values). */
#define UF_CALL_SOURCE "outline_region_clip"

#include <string.h>
#include <stddef.h>

#include "dialog_runner.h"
#include "elecrecord.h"
#include "my_func.h"
#include "outline_region_clip_dlg_items.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\outline_region_clip.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\outline_region_clip.dat"
#define POSITION_PROMPT "请选择屏幕上的位置点."

/* 01 the solid's prompt, 02 the view cannot be read, 03 (read, not shown). */
static const char *const kKeys[] = {"ufus_01:", "ufus_02:", "ufus_03:"};
enum { TEXT_SOLID_PROMPT, TEXT_VIEW_FAILED, TEXT_COUNT = 3 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The remembered dialog values, as stored: 8 bytes. */
typedef struct region_clip_state {
  int outline; /* RADIO_0: 0 rectangle, 1 polygon */
  int result;  /* RADIO_1: 0 cut the region away, 1 divide, 2 keep only the region */
} region_clip_state;
static_assert(offsetof(region_clip_state, result) == 4 && sizeof(region_clip_state) == 8, "8-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(OUTLINE_REGION_CLIP_RADIO_0, region_clip_state, outline, 0, 1, 0, 0),
    MY_INT_FIELD(OUTLINE_REGION_CLIP_RADIO_1, region_clip_state, result, 0, 2, 0, 0),
};
static region_clip_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};

/* The run modes taken at OK. One run's, reset as it starts. */
typedef struct region_clip_run {
  region_clip_state modes;
  outline_state outline;
} region_clip_run;
static region_clip_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* When the dialog goes: the modes the run goes on with, as OK read them
   (the stored ones when OK could not read the dialog). */
static int keep_modes_for_run(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.modes = s_state;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Asks for positions: two for a rectangle (its tool built behind a mark at
   once), any number for a polygon until the user stops. The tool or null. */
static tag_t ask_outline_tool(void) {
  s_run.outline.count = 0;
  s_run.outline.polygon = s_run.modes.outline;
  tag_t tool = NULL_TAG;
  for (;;) {
    double position[3] = {0, 0, 0};
    tag_t view = NULL_TAG;
    int response = 0;
    UF_CALL(UF_UI_specify_screen_position(POSITION_PROMPT, outline_motion_cb, &s_run.outline, position, &view,
                                          &response));
    if (response != UF_UI_POINT_GIVEN) break;
    if (!outline_add_point(&s_run.outline, position)) break;
    if (!s_run.outline.polygon && s_run.outline.count == 2) {
      UF_UNDO_mark_id_t mark = 0;
      UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
      build_rectangle_tool(&s_run.outline, &tool);
      break;
    }
  }
  return tool;
}

/* Every body to the layer. */
static void put_on_layer(const tag_t *bodies, int count, int layer) {
  for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_set_layer(bodies[i], layer));
}

/* The solid minus the tool and, of copies of both, the common part; every
   piece on the solid's layer. */
static void divide_by_tool(tag_t solid, tag_t tool) {
  UF_OBJ_disp_props_t props;
  int layer = 1;
  if (UF_CALL(UF_OBJ_ask_display_properties(solid, &props)) == 0) layer = props.layer;
  tag_t originals[2] = {solid, tool}, copies[2] = {NULL_TAG, NULL_TAG};
  double none[3] = {0, 0, 0};
  elec_pw_tran_more_solid(originals, copies, none, 2, 2);
  if (UF_CALL(UF_MODL_subtract_bodies(solid, tool)) != 0) UF_CALL(UF_OBJ_delete_object(tool));
  put_on_layer(&solid, 1, layer);
  if (copies[0] == NULL_TAG || copies[1] == NULL_TAG) {
    for (int i = 0; i < 2; ++i)
      if (copies[i] != NULL_TAG) UF_CALL(UF_OBJ_delete_object(copies[i]));
    return;
  }
  if (UF_CALL(UF_MODL_intersect_bodies(copies[0], copies[1])) != 0) {
    UF_CALL(UF_OBJ_delete_object(copies[0]));
    UF_CALL(UF_OBJ_delete_object(copies[1]));
    return;
  }
  put_on_layer(&copies[0], 1, layer);
}

static void clip_one(tag_t solid) {
  outline_solid_box(solid, &s_run.outline);
  tag_t user_wcs = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&user_wcs)) != 0) return;
  s_run.outline.screen_csys = NULL_TAG;
  if (!outline_screen_wcs(&s_run.outline, s_texts[TEXT_VIEW_FAILED])) return;
  tag_t tool = ask_outline_tool();
  outline_restore_wcs(&s_run.outline, user_wcs);
  if (s_run.modes.outline == 1 && s_run.outline.count > 2) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    build_polygon_tool(&s_run.outline, &tool);
  }
  if (tool == NULL_TAG) return;
  if (s_run.modes.result == 0) {
    if (UF_CALL(UF_MODL_subtract_bodies(solid, tool)) != 0) UF_CALL(UF_OBJ_delete_object(tool));
  } else if (s_run.modes.result == 2) {
    if (UF_CALL(UF_MODL_intersect_bodies(solid, tool)) != 0) UF_CALL(UF_OBJ_delete_object(tool));
  } else {
    divide_by_tool(solid, tool);
  }
}

static void run(void) {
  run_reset();
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, OUTLINE_REGION_CLIP_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = MY_dialog_zero_record;
  dialog.close = keep_modes_for_run;
  dialog.flags = MY_DIALOG_NO_APPLY;
  if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) return;
  tag_t solid = NULL_TAG;
  while (MY_select_single_body(&solid, s_texts[TEXT_SOLID_PROMPT])) clip_one(solid);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
