/* Turns the tool paths of operations into model curves: each operation's
   path is written as a standard CLSF file, read back and drawn, a line for
   every linear move and an arc for every circular one, in absolute
   coordinates, with chosen colours and, on request, on a chosen layer.
   Program groups stand for every operation below them.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\route_to_wireframe.def (a raw record)
   and writes D:\kx_conf\temp\<part>.cls for each operation, removed once
   read. */
#define UF_CALL_SOURCE "route_to_wireframe"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "cam_nodes.h"
#include "clsf_curves.h"
#include "dialog_runner.h"
#include "kx_win.h"
#include "my_func.h"
#include "post_bridge.h"
#include "release_bridge.h"
#include "route_to_wireframe_dlg_items.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\route_to_wireframe.def"
#define MAX_OPERATIONS 2000

/* The remembered dialog values, as stored: 16 bytes. */
typedef struct wireframe_state {
  int line_save_layer_type; /* RADIO_0: 0 the work layer, else INT_1 */
  int save_layer;           /* INT_1 */
  int line_color;           /* CTOL_3 */
  int arc_color;            /* CTOL_5 */
} wireframe_state;
static_assert(sizeof(wireframe_state) == 16, "16-byte record");

#define T wireframe_state
/* item | record, member | range | fallback | flags. The layer is checked
   by the run; colours outside 1..216 come back as 1. */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(ROUTE_TO_WIREFRAME_RADIO_0, T, line_save_layer_type, 0, 1, 0, 0),
    MY_INT_FIELD(ROUTE_TO_WIREFRAME_INT_1, T, save_layer, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(ROUTE_TO_WIREFRAME_CTOL_3, T, line_color, 1, 216, 1, 0),
    MY_INT_FIELD(ROUTE_TO_WIREFRAME_CTOL_5, T, arc_color, 1, 216, 1, 0),
};
#undef T
static wireframe_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 4, &s_state, sizeof s_state, 0};

static camutil_selection s_start;

static const release_band kPostBands[] = {{1953.0, 3000.0, "ug1953"}};

/* The CLSF of the operation through the outside post component. */
static void call_post_output_clsf(tag_t oper, const char *path) {
  double release = 0;
  if (!MY_ask_nx_release_real(&release)) return;
  const char *folder = release_band_folder(kPostBands, 1, release);
  if (folder == NULL) return;
  FARPROC proc = NULL;
  HMODULE library = open_release_bridge(folder, "post", "output_clsf", &proc);
  if (library == NULL) return;
  output_clsf_fn output_clsf;
  memcpy(&output_clsf, &proc, sizeof output_clsf);
  int written = 0;
  output_clsf(oper, "CLSF_STANDARD", path, &written, KX_CALLER_GUARD);
  FreeLibrary(library);
}

/* Writes the operation's CLSF to path. 1 when a CAM set-up exists; whether
   a file was written shows when it is read. */
static int write_oper_clsf(tag_t oper, const char *path) {
  kx_remove(path);
  tag_t setup = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0) {
    MY_show_message("cam 环境错误! ug 没有加载cam环境");
    return 0;
  }
  if (setup == NULL_TAG) {
    MY_show_message("setup is null");
    return 0;
  }
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (release < 1953)
    UF_CALL(UF_SETUP_generate_clsf(setup, oper, "CLSF_STANDARD", path, 1));
  else
    call_post_output_clsf(oper, path);
  return 1;
}

/* 1 when the run went through, 0 when it stopped at the selection or a
   path's machine frame could not be read (taken back). */
static int convert_oper_path_to_curves_cb(void) {
  clsf_curve_style style;
  style.layer = s_state.line_save_layer_type && s_state.save_layer >= 1 && s_state.save_layer <= 256 ? s_state.save_layer : 0;
  style.line_colour = s_state.line_color;
  style.arc_colour = s_state.arc_color;
  char short_name[FRAME_TEXT_BUFSIZE], path[FRAME_TEXT_BUFSIZE + 64];
  snprintf(path, sizeof path, FRAME_TEMP_DIR "\\%s.cls", MY_ask_display_part_short_name(short_name));
  int count = 0;
  tag_t *nodes = NULL;
  int taken = cam_selection_take(UF_CALL_SOURCE, &s_start, &count, &nodes);
  if (taken == CAM_SELECTION_NONE) {
    MY_show_message("你倘未选择一个程式名或程式组群,请选择程式名或程式组群后再用此功能!");
    return 0;
  }
  if (taken == CAM_SELECTION_NO_MEMORY) {
    MY_show_message("分配内存失败, 可能是内存不够的原因!");
    return 0;
  }
  cam_tag_list ops;
  memset(&ops, 0, sizeof ops);
  ops.max = MAX_OPERATIONS;
  for (int i = 0; i < count; ++i) {
    logical group = FALSE;
    if (UF_CALL(UF_NCGROUP_is_group(nodes[i], &group)) == 0 && group) {
      if (!cam_collect_group_operations(UF_CALL_SOURCE, nodes[i], &ops)) break;
    } else if (!cam_tag_list_add(&ops, nodes[i])) {
      break;
    }
  }
  UF_free(nodes);
  // a path without its machine frame takes the run back to this mark:
  // without it no path is drawn
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    cam_tag_list_free(&ops);
    return 0;
  }
  int whole = 1;
  for (int i = 0; i < ops.count && whole; ++i) {
    if (!write_oper_clsf(ops.tags[i], path)) continue;
    // Without its machine frame (reported) a path would be drawn about the
    // absolute origin, off the part by the frame's shift and turn: the run
    // is taken back. A path without its file is said and passed over.
    tag_t mcs = NULL_TAG;
    whole = UF_CALL(UF_PARAM_ask_tag_value(ops.tags[i], UF_PARAM_MCS, &mcs)) == 0;
    if (whole) clsf_to_curves(UF_CALL_SOURCE, mcs, path, &style, NULL);
  }
  cam_tag_list_free(&ops);
  kx_remove(path);   // read: a later run must not read this run's paths
  if (!whole) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  return whole;
}

static int wireframe_ok(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return convert_oper_path_to_curves_cb() ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int wireframe_apply(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  convert_oper_path_to_curves_cb();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void follow_radio(int dialog_id) {
  int on_layer = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ROUTE_TO_WIREFRAME_RADIO_0);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ROUTE_TO_WIREFRAME_INT_1, on_layer != 0);
}

static int radio_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_radio(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_wireframe_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_radio(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void wireframe_defaults(MY_dialog *) {
  s_state.line_save_layer_type = 0;
  s_state.save_layer = 1;
  s_state.line_color = 1;
  s_state.arc_color = 1;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {ROUTE_TO_WIREFRAME_RADIO_0, UF_STYLER_VALUE_CHANGED_CB, radio_changed},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  camutil_keep_start_selection(&s_start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = ROUTE_TO_WIREFRAME_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写错误!";
  dialog.defaults = wireframe_defaults;
  dialog.open = open_wireframe_dialog;
  dialog.apply = wireframe_apply;
  dialog.ok = wireframe_ok;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  camutil_free_selection(&s_start);
  UF_CALL(UF_terminate());
}
