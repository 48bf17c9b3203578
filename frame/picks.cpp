// Picks of solid bodies, the bodies visible on the screen, the yes/no
// question, the grid switch and a temporary point marker.
#define UF_CALL_SOURCE "my_func"
#include <cstring>

#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

// One mask triple: solid bodies.
UF_UI_selection_options_t solid_body_options(UF_UI_mask_t *mask) {
  mask->object_type = UF_solid_type;
  mask->object_subtype = 1;
  mask->solid_type = UF_UI_SEL_FEATURE_SOLID_BODY;
  UF_UI_selection_options_t option;
  option.num_mask_triples = 1;
  // The option holds a pointer to the caller's mask, so the mask must live until the selection
  // call is done.
  option.mask_triples = mask;
  option.scope = UF_UI_SEL_SCOPE_WORK_PART;
  return option;
}

// A body counts as visible on a layer the user works on: the work layer or a
// selectable one.
bool on_visible_working_layer(tag_t body) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) != 0) return false;
  if (props.blank_status != UF_OBJ_NOT_BLANKED) return false;
  if (props.layer < 1 || props.layer > 255) return false;
  int status = -1;
  if (UF_CALL(UF_LAYER_ask_status(props.layer, &status)) != 0) return false;
  return status == UF_LAYER_WORK_LAYER || status == UF_LAYER_ACTIVE_LAYER;
}

// Faces and edges share the solid type with bodies, so the subtype is tested before the body type
// is asked. That second question then tells solid bodies from sheet bodies.
bool is_visible_solid(tag_t object) {
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return false;
  if (type != UF_solid_type || subtype != 0) return false;
  int body_type = 0;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) return false;
  return on_visible_working_layer(object);
}

}  // namespace

// Answers 1 with the picked body in solid_tag, or 0 with NULL_TAG there after back or cancel.
int MY_select_single_solid(tag_t *solid_tag, const char *message) {
  UF_UI_mask_t mask;
  UF_UI_selection_options_t option = solid_body_options(&mask);
  int resp = 0;
  double cursor[3];
  tag_t view = NULL_TAG;
  if (!solid_tag) return 0;
  *solid_tag = NULL_TAG;
  // A failed call is reported but does not return here; the preset NULL_TAG, if left as it was,
  // makes the next test answer 0.
  UF_CALL(UF_UI_select_single( message, &option, &resp, solid_tag, cursor, &view ));
  if (resp == UF_UI_BACK || resp == UF_UI_CANCEL || *solid_tag == NULL_TAG) return 0;
  // The selection leaves the body highlighted, so it is switched off here.
  UF_CALL(UF_DISP_set_highlight( *solid_tag, 0 ));
  return 1;
}

// On 1 the caller owns the array and releases it with UF_free. OK with nothing picked still
// answers 1, so look at count as well.
int MY_select_solids(tag_t **solids, int *count, const char *message) {
  UF_UI_mask_t mask;
  UF_UI_selection_options_t option = solid_body_options(&mask);
  int resp = 0;
  tag_t *solid = nullptr;
  if (solids) *solids = nullptr;
  if (count) *count = 0;
  if (!solids || !count) return 0;
  UF_CALL(UF_UI_select_by_class( message, &option, &resp, count, &solid ));
  if (resp != UF_UI_OK) {
    if (solid) UF_free(solid);   // nothing is handed over: nothing may leak
    *count = 0;
    return 0;
  }
  for (int loop1 = 0; loop1 < *count; ++loop1) UF_CALL(UF_DISP_set_highlight( *( solid + loop1 ), 0 ));
  *solids = solid;
  return 1;
}

// Collects from the displayed part, while the two picks above are scoped to the work part. No
// visible body is still a success: 1 with count 0 and a null array. Otherwise the caller frees the
// array with UF_free.
int MY_select_screen_view_soli(tag_t **solids, int *count) {
  if (solids) *solids = nullptr;
  if (count) *count = 0;
  if (!solids || !count) return 0;
  tag_t *kept = nullptr;
  int n = 0;
  // The host's cycle answers the next object itself rather than a code, so
  // there is no code to report.
  tag_t temp_tag = NULL_TAG;
  // The cycle continues from the tag it last gave, so temp_tag must not be changed in the loop;
  // NULL_TAG both starts and ends it.
  while ((temp_tag = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, temp_tag)) != NULL_TAG) {
    if (!is_visible_solid(temp_tag)) continue;
    int error = 0;
    // Grows by one tag per body; for the first one kept is still null. The result goes into grown
    // so that on failure the old block can still be freed. The outputs are set only after the
    // loop, so a failure leaves them null and 0.
    void *grown = UF_reallocate_memory(kept, static_cast<unsigned int>((n + 1) * sizeof(tag_t)), &error);
    if (!grown || error != 0) {
      if (kept) UF_free(kept);
      MY_show_catalogue_text("MY_select_screen_view_soli_01:", MY_FUNC_CATALOGUE);
      return 0;
    }
    kept = static_cast<tag_t *>(grown);
    kept[n++] = temp_tag;
  }
  *solids = kept;
  *count = n;
  return 1;
}

// Answers 1 only for yes; no and a dialog that fails both answer 0.
int MY_ask_yes_back_no(const char *question) {
  UF_UI_message_buttons_t buttons;
  std::memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = "yes";
  buttons.response1 = 1;
  // The back button is switched off, so the user sees only yes and no.
  buttons.button2 = FALSE;
  buttons.label2 = "back";
  buttons.response2 = 2;
  buttons.button3 = TRUE;
  buttons.label3 = "no";
  buttons.response3 = 3;
  char *lines[1] = {const_cast<char *>(question ? question : "")};
  int response = 0;
  if (UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &buttons, &response) != 0) return 0;
  return response == 1 ? 1 : 0;
}

// Reads the settings, changes the one flag and writes them back, which keeps the rest of the grid
// as it was. Nothing is written when the grid is already off, and a failed read ends quietly.
void MY_set_grid_off(void) {
  UF_DISP_grid_t grid;
  if (UF_DISP_ask_grid_parameters(1, &grid) != 0) return;
  if (!grid.show_grid) return;
  grid.show_grid = FALSE;
  UF_DISP_set_grid_parameters(1, &grid);
}

void MY_disp_temp_point(const double point[3]) {
  tag_t work_tag = NULL_TAG;
  UF_CALL(UF_VIEW_ask_work_view( &work_tag ));
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  props.layer = 1;
  props.color = 1;
  props.blank_status = UF_OBJ_NOT_BLANKED;
  props.line_width = UF_OBJ_WIDTH_NORMAL;
  props.font = UF_OBJ_FONT_SOLID;
  // Local copy, because the point is const here and the host call gets a writable array.
  double p[3] = {point[0], point[1], point[2]};
  UF_CALL(UF_DISP_display_temporary_point(work_tag, UF_DISP_USE_WORK_VIEW, p, &props, UF_DISP_CIRCLE));
}
