/* Deletes every object of the chosen kinds (points, lines, arcs, sheet
   bodies, solid bodies) on a range of layers, after one undo mark.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\level_contents_purge.dat (the dialog's
   values). Its texts are fixed. */
#define UF_CALL_SOURCE "level_contents_purge"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "display_limits.h"
#include "level_contents_purge_dlg_kx_items.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\level_contents_purge.dat"
#define BANNER "删除层中的点, 线, 圆弧, 片体或实体 (KX 电极设计)"

/* The remembered dialog values, as stored: 28 bytes. */
typedef struct purge_state {
  int from_layer;
  int to_layer;
  int points;  /* type 2 */
  int lines;   /* type 3 */
  int arcs;    /* type 5 */
  int sheets;  /* bodies of body type sheet */
  int solids;  /* bodies of body type solid */
} purge_state;
static_assert(offsetof(purge_state, solids) == 24 && sizeof(purge_state) == 28, "28-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(LEVEL_CONTENTS_PURGE_INT_0, purge_state, from_layer, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(LEVEL_CONTENTS_PURGE_INT_1, purge_state, to_layer, -1e9, 1e9, 1, 0),
    MY_TOGGLE_FIELD(LEVEL_CONTENTS_PURGE_TOGGLE_3, purge_state, points, 1, 0),
    MY_TOGGLE_FIELD(LEVEL_CONTENTS_PURGE_TOGGLE_4, purge_state, lines, 1, 0),
    MY_TOGGLE_FIELD(LEVEL_CONTENTS_PURGE_TOGGLE_5, purge_state, arcs, 1, 0),
    MY_TOGGLE_FIELD(LEVEL_CONTENTS_PURGE_TOGGLE_6, purge_state, sheets, 1, 0),
    MY_TOGGLE_FIELD(LEVEL_CONTENTS_PURGE_TOGGLE_7, purge_state, solids, 1, 0),
};
static purge_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 7, &s_state, sizeof s_state, 0};

/* 1 when the object is of a kind the record ticks. Faces, edges and other
   types never are. */
static int is_ticked_kind(const purge_state *st, tag_t object) {
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type == UF_point_type) return st->points;
  if (type == UF_line_type) return st->lines;
  if (type == UF_circle_type) return st->arcs;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  int body_type = 0;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0) return 0;
  if (body_type == UF_MODL_SHEET_BODY) return st->sheets;
  if (body_type == UF_MODL_SOLID_BODY) return st->solids;
  return 0;
}

/* 1 when the range is one the purge may work on; else its message. */
static int purge_range_is_valid(const purge_state *st) {
  if (st->from_layer < 1 || st->from_layer > DISPLAY_LAST_LAYER) {
    uc1601("“从层” 的范围只能为 1 到 256, 输入错误!", 1);
    return 0;
  }
  if (st->to_layer < 1 || st->to_layer > DISPLAY_LAST_LAYER) {
    uc1601("“到层” 的范围只能为 1 到 256, 输入错误!", 1);
    return 0;
  }
  if (st->from_layer > st->to_layer) {
    uc1601("“从层” 不能大于 “到层”, 输入错误!", 1);
    return 0;
  }
  return 1;
}

/* Collects the ticked objects of the layer range into the list. The whole
   list is gathered before anything is deleted, so the cycles stay valid. */
static void collect_ticked_objects(const purge_state *st, uf_list_p_t list) {
  for (int layer = st->from_layer; layer <= st->to_layer; ++layer) {
    tag_t object = NULL_TAG;
    for (;;) {
      if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) break;
      if (is_ticked_kind(st, object)) UF_CALL(UF_MODL_put_list_item(list, object));
    }
  }
}

/* The purge as the dialog says: undo mark, range check, delete. */
static void purge_layers(int dialog_id) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return;
  if (!purge_range_is_valid(&s_state)) return;
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return;
  collect_ticked_objects(&s_state, list);
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &count));
  if (count == 0) {
    uc1601("层中已没有需要删除的元体!", 1);
  } else {
    UF_CALL(UF_MODL_delete_object_parms(list));
    for (int i = 0; i < count; ++i) {
      tag_t object = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(list, i, &object)) == 0) UF_CALL(UF_OBJ_delete_object(object));
    }
  }
  UF_CALL(UF_MODL_delete_list(&list));
}

/* ---- dialog steps ---- */

static void purge_defaults(MY_dialog *) {
  purge_state defaults = {1, 1, 1, 1, 1, 1, 1};
  s_state = defaults;
}

static int show_purge_banner(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UI_set_prompt(BANNER));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int purge_and_close(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  purge_layers(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

static int purge(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  purge_layers(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void run(void) {
  if (!restrict_nx_versio()) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, LEVEL_CONTENTS_PURGE_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = purge_defaults;
  dialog.open = show_purge_banner;
  dialog.apply = purge;
  dialog.ok = purge_and_close;
  int rc = MY_dialog_run(&dialog);
  if (rc != 0) printf("%s: the dialog could not be opened (%d)\n", UF_CALL_SOURCE, rc);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
