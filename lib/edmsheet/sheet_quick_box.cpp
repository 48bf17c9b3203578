/* The quick box: a plain block of the insert box that stands in for heavy
   insert solids while the sheets' views are made. The inserts are blanked
   and marked, the block marked, so that the next run can repair a part a
   broken run left behind (clean_quick_box_leftovers); delete_quick_box ends
   it. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <vector>

#include "sheet_builders.h"
#include "sheet_context.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace {

const char *const kQuickBoxInsertMark = "QUICK_BOX_DRAW_MR_ATTR";
const char *const kQuickBoxMark = "QUICK_BOX_DRAW_TEMP_BOX";

bool is_visible_solid(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype)
    return false;
  if (UF_MODL_ask_body_type(object, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) return false;
  UF_OBJ_disp_props_t props{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &props)) == 0 && props.blank_status == UF_OBJ_NOT_BLANKED;
}

/* The visible insert solids of the run: the picked ones, else those on the
   insert layers. */
std::vector<tag_t> insert_solids(const sheet_context *ctx) {
  std::vector<tag_t> out;
  if (ctx->picked_inserts.count > 0) {
    for (int i = 0; i < ctx->picked_inserts.count; ++i)
      if (is_visible_solid(ctx->picked_inserts.tags[i])) out.push_back(ctx->picked_inserts.tags[i]);
    return out;
  }
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && ctx->mr_layers[i] != 0; ++i) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(ctx->mr_layers[i], &object) == 0 && object != NULL_TAG)
      if (is_visible_solid(object)) out.push_back(object);
  }
  return out;
}

void set_inserts_blanked(const sheet_context *ctx, int blank_status) {
  for (int i = 0; i < ctx->quick_box_inserts.count; ++i)
    UF_CALL(UF_OBJ_set_blank_status(ctx->quick_box_inserts.tags[i], blank_status));
}

}  // namespace

int sheet_place_quick_box(int first_mr_layer, const double mr_min[3], const double mr_max[3]) {
  sheet_context *ctx = sheet_ctx();
  // Gathered before the block exists: the block lies on an insert layer.
  std::vector<tag_t> inserts = insert_solids(ctx);
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (!MY_create_box_abs(&feature, mr_min, mr_max)) return 0;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0 || body == NULL_TAG) {
    // A block nothing knows of would stay in the part for good: it goes.
    uf_list_p_t features = NULL;
    if (UF_CALL(UF_MODL_create_list(&features)) == 0) {
      UF_CALL(UF_MODL_put_list_item(features, feature));
      UF_CALL(UF_MODL_delete_feature(features));
      UF_MODL_delete_list(&features);
    }
    return 0;
  }
  ctx->quick_box = body;
  set_obj_string_att(body, kQuickBoxMark, "");
  int layer = first_mr_layer;
  if (ctx->picked_inserts.count > 0) {
    UF_OBJ_disp_props_t props{};
    if (UF_CALL(UF_OBJ_ask_display_properties(ctx->picked_inserts.tags[0], &props)) == 0) layer = props.layer;
  }
  UF_CALL(UF_OBJ_set_layer(body, layer));

  if (ctx->quick_box_inserts.tags) UF_free(ctx->quick_box_inserts.tags);
  ctx->quick_box_inserts.tags = nullptr;
  ctx->quick_box_inserts.count = 0;
  if (!inserts.empty()) {
    int error = 0;
    auto *tags = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(inserts.size() * sizeof(tag_t)), &error));
    if (!tags || error != 0) {
      // Without the list the inserts could not be shown again: they stay
      // visible and the block is not used.
      UF_CALL(UF_OBJ_delete_object(body));
      ctx->quick_box = NULL_TAG;
      return 0;
    }
    for (size_t i = 0; i < inserts.size(); ++i) tags[i] = inserts[i];
    ctx->quick_box_inserts.tags = tags;
    ctx->quick_box_inserts.count = static_cast<int>(inserts.size());
  }
  for (tag_t insert : inserts) {
    UF_CALL(UF_OBJ_set_blank_status(insert, UF_OBJ_BLANKED));
    set_obj_string_att(insert, kQuickBoxInsertMark, "");
  }
  return 1;
}

void sheet_show_mr_hide_quick_box(void) {
  sheet_context *ctx = sheet_ctx();
  if (ctx->quick_box == NULL_TAG) return;
  set_inserts_blanked(ctx, UF_OBJ_NOT_BLANKED);
  UF_CALL(UF_OBJ_set_blank_status(ctx->quick_box, UF_OBJ_BLANKED));
  double release = 0;
  MY_ask_nx_release_real(&release);
  // Every listed view shows the inserts again, not only the first sheet's:
  // the user places notes on the current sheet.
  if (release >= 9 && ctx->view_count > 0) call_pane_refresh_shim(ctx->views, ctx->view_count);
}

void sheet_show_quick_box_hide_mr(void) {
  sheet_context *ctx = sheet_ctx();
  if (ctx->quick_box == NULL_TAG) return;
  UF_CALL(UF_OBJ_set_blank_status(ctx->quick_box, UF_OBJ_NOT_BLANKED));
  set_inserts_blanked(ctx, UF_OBJ_BLANKED);
}
