/* Unblanks every blanked clamp solid and bottom block of the displayed part
   that lies on a shown layer (work or selectable); those on other layers
   stay blanked. A failure takes the part back to where it was.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's). */
#define UF_CALL_SOURCE "fixture_reveal"

#include "clamptools.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_undo.h"

/* 1 and *show set for a blanked clamp solid or bottom block on a work or
   selectable layer; 0 (reported) when the body cannot be asked. */
static int ask_hidden_clamp_on_shown_layer(tag_t body, int *show) {
  int body_type = 0, layer_status = 0, is_clamp = 0, is_block = 0;
  UF_OBJ_disp_props_t props;
  *show = 0;
  if (UF_CALL(UF_MODL_ask_body_type(body, &body_type)) != 0) return 0;
  if (body_type != UF_MODL_SOLID_BODY) return 1;
  if (!clamp_ask_markers(body, &is_clamp, &is_block)) return 0;
  if (!is_clamp && !is_block) return 1;
  if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) != 0) return 0;
  if (props.blank_status != UF_OBJ_BLANKED) return 1;
  if (UF_CALL(UF_LAYER_ask_status(props.layer, &layer_status)) != 0) return 0;
  *show = layer_status == UF_LAYER_WORK_LAYER || layer_status == UF_LAYER_ACTIVE_LAYER;
  return 1;
}

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return;
  // a failed pass goes back to the mark: without it nothing is shown
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  int failed = 0;
  for (tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); body != NULL_TAG && !failed;
       body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) {
    int type = 0, subtype = 0, show = 0;
    failed = UF_CALL(UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0;
    if (failed || subtype != 0) continue;
    failed = !ask_hidden_clamp_on_shown_layer(body, &show);
    if (!failed && show) failed = UF_CALL(UF_OBJ_set_blank_status(body, UF_OBJ_NOT_BLANKED)) != 0;
  }
  if (failed) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
