// Cuts by a plane of the work coordinate system through its origin: the
// trim with its outcomes by the host's code, and the split.
#define UF_CALL_SOURCE "trim_split"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_errors.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

const char kSplitFailed[] = "分割实体失败.";
const char kPlaneMisses[] = "坐标系在选择的实体外, 不能修剪!";
const char kTrimFailed[] = "无法修剪实体.";

// Splits by the plane; after a split asks for pieces to delete when told.
void split_by_plane(tag_t solid, tag_t plane, int delete_after_split) {
  if (!split_solid_by(solid, plane, NULL)) {
    uc1601(kSplitFailed, 1);
    return;
  }
  if (!delete_after_split) return;
  tag_t *solids = NULL;
  int count = 0;
  // The array is released on this path too, since the selection can fail or count zero and still
  // have handed one back.
  if (!select_solids_to_delete(&solids, &count) || count == 0) {
    if (solids != NULL) UF_free(solids);
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  // Set only once there are pieces to delete, so undoing the deletion leaves the split itself in
  // place.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_delete_object(solids[i]));
  UF_free(solids);
}

}  // namespace

// Returns 1 only when all three queries succeed. On 0 the outputs may be partly filled: origin is
// already written when the matrix query fails.
int ask_wcs_origin_matrix(double origin[3], double matrix[9]) {
  tag_t wcs = NULL_TAG, matrix_tag = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix_tag, origin)) != 0) return 0;
  return UF_CALL(UF_CSYS_ask_matrix_values(matrix_tag, matrix)) == 0;
}

// row must be 0, 1 or 2, as it is not checked here. A nonzero split goes straight to the split;
// otherwise the trim is tried first and its result code decides what follows.
void wcs_plane_cut(tag_t solid, int row, int split, int delete_after_split) {
  double origin[3], matrix[9];
  if (!ask_wcs_origin_matrix(origin, matrix)) return;
  UF_UNDO_mark_id_t mark = 0;
  // The mark precedes the plane, so one undo takes back the plane together with the cut.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t plane = NULL_TAG;
  // Each matrix row is one axis of the work coordinate system and serves as the plane's normal:
  // row 2 starts at matrix[6], the Z axis, and so cuts along the XY plane.
  if (!make_dplane(origin, matrix + 3 * row, 1, &plane)) return;
  if (split) {
    split_by_plane(solid, plane, delete_after_split);
    UF_CALL(UF_OBJ_delete_object(plane));
    return;
  }
  tag_t feature = NULL_TAG;
  // The code is kept because its nonzero values lead to different outcomes below, not just to one
  // failure.
  int code = UF_MODL_trim_body(solid, plane, 0, &feature);
  if (code == 0) {
    // The plane stays, hidden, while the trim feature still refers to it.
    if (strip_parameters(&solid, 1, 1)) UF_CALL(UF_OBJ_delete_object(plane));
    else UF_CALL(UF_OBJ_set_layer(plane, TRIM_PARK_LAYER));
    return;
  }
  if (code == UF_err_trim_several_bodies) {
    // Declining the split shows no further message and leaves the solid uncut.
    if (ask_split_instead_of_trim()) split_by_plane(solid, plane, delete_after_split);
  } else {
    uc1601(code == UF_err_trim_misses_body ? kPlaneMisses : kTrimFailed, 1);
  }
  // Reached only when the trim failed, so no trim feature needs the plane, whether or not a split
  // followed.
  UF_CALL(UF_OBJ_delete_object(plane));
}

int axis_command_start(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return 0;
  }
  if (!restrict_nx_versio()) return 0;
  MY_check_apple_ug_ve_axis();
  return 1;
}

void strip_history_of_bodies(int shown_only) {
  tag_t part = UF_PART_ask_display_part();
  uf_list_p_t list = NULL;
  UF_UNDO_mark_id_t mark = 0;
  // The full strip makes its list before the mark, the shown-only one after.
  if (!shown_only && UF_CALL(UF_MODL_create_list(&list)) != 0) return;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (shown_only && UF_CALL(UF_MODL_create_list(&list)) != 0) return;
  int count = 0;
  // Bodies are only gathered during the cycle and stripped afterwards, so the walk through the
  // part is not disturbed by its own changes.
  for (tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); body != NULL_TAG;
       body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) {
    int type = 0, subtype = -1;
    // Faces and edges share the solid type with bodies; subtype 0 lets only the bodies through.
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(body, &type, &subtype)) != 0 || subtype != 0) continue;
    if (shown_only) {
      UF_OBJ_disp_props_t props;
      int status = 0;
      if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) != 0) continue;
      if (props.blank_status != UF_OBJ_NOT_BLANKED) continue;
      if (UF_CALL(UF_LAYER_ask_status(props.layer, &status)) != 0) continue;
      // Shown: the work layer too, not only the selectable and visible-only ones.
      if (status == UF_LAYER_INACTIVE_LAYER) continue;
    }
    UF_CALL(UF_MODL_put_list_item(list, body));
    ++count;
  }
  // With no body gathered nothing is stripped, but the list is still freed and the undo mark
  // remains.
  if (count > 0) {
    if (!shown_only) UF_CALL(UF_MODL_delete_object_parms(list));
    UF_CALL(UF_MODL_delete_body_parms(list));
  }
  UF_MODL_delete_list(&list);
}

void axis_plane_clip_command(int row, const char *type_key) {
  const char *config = FRAME_CONF_DIR "\\config.def";
  if (!axis_command_start()) return;
  int delete_after_split = 0;
  // Unlike the mode below, this setting has no fallback: failing to read it ends the command
  // before anything is selected.
  if (!MY_read_config_nonzero("require_split_solid_back_delete:", &delete_after_split, config)) return;
  // a mode that cannot be read trims (its reader has said why)
  int split = 0;
  if (!MY_read_config_nonzero(type_key, &split, config)) split = 0;
  tag_t solid = NULL_TAG;
  if (!select_solid_to_trim(&solid)) return;
  wcs_plane_cut(solid, row, split, delete_after_split);
}

void strip_history_command(struct MY_lang_block *block, int shown_only) {
  if (!MY_lang_block_read(block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
  else if (restrict_nx_versio()) strip_history_of_bodies(shown_only);
}
