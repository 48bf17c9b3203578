/* The naming rules that ask the host: which bodies are electrodes, names on
   other layers, the layer category of an electrode, the deletion of old
   categories, the temporary name text and the two-button question. */
#include <stdio.h>
#include <string.h>

#define UF_CALL_SOURCE "elec_naming"

#include "elec_naming.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

int is_solid_body(const char *source, tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (object == NULL_TAG) return 0;
  if (UF_CALL_AS(source, UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  if (UF_CALL_AS(source, UF_MODL_ask_body_type(object, &body_type)) != 0) return 0;
  return body_type == UF_MODL_SOLID_BODY;
}

static int is_blanked(const char *source, tag_t object) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL_AS(source, UF_OBJ_ask_display_properties(object, &props)) != 0) return 1;
  return props.blank_status == UF_OBJ_BLANKED;
}

int is_listed_electrode(const char *source, tag_t object) {
  return is_solid_body(source, object) && !is_blanked(source, object);
}

int is_namable_electrode(const char *source, tag_t object) {
  if (!is_listed_electrode(source, object)) return 0;
  // a marker whose look-up the host refused (reported) may be there: the
  // clamp would be named as an electrode
  const int clamp = MY_obj_att_found(object, UF_ATTR_string, "IS_CLAMP");
  if (clamp != 0) return clamp < 0 ? -1 : 0;
  const int block = MY_obj_att_found(object, UF_ATTR_string, "IS_ELEC_BOT_BLOCK");
  return block < 0 ? -1 : block ? 0 : 1;
}

int object_layer(const char *source, tag_t object) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL_AS(source, UF_OBJ_ask_display_properties(object, &props)) != 0) return -1;
  return props.layer;
}

int ask_object_name(tag_t object, char *name) {
  /* A body without a name answers a code of its own: that is the answer,
     not a failure; any other failure is (reported by the read). */
  const int read = MY_read_object_name(object, name);
  if (read <= 0) name[0] = '\0';
  return read;
}

void replace_solid_pick(solid_pick *pick, tag_t *solids, int count) {
  if (pick->solids != NULL) UF_free(pick->solids);
  pick->solids = solids;
  pick->count = count;
}

/* 1 when the object is of the host's solid type (bodies, faces, edges). */
static int is_solid_type(const char *source, tag_t object) {
  int type = 0, subtype = 0;
  if (UF_CALL_AS(source, UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  return type == UF_solid_type;
}

int next_solid_named_elsewhere(const char *source, const char *name, int layer, tag_t *cursor, int *other_layer) {
  for (;;) {
    if (UF_CALL_AS(source, UF_OBJ_cycle_by_name(name, cursor)) != 0) *cursor = NULL_TAG;
    if (*cursor == NULL_TAG) return 0;
    if (!is_solid_type(source, *cursor)) continue;
    int found_layer = object_layer(source, *cursor);
    if (found_layer != layer) {
      *other_layer = found_layer;
      return 1;
    }
  }
}

int solid_name_free(const char *source, const char *name) {
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL_AS(source, UF_OBJ_cycle_by_name(name, &object)) != 0) return 1;
    if (object == NULL_TAG) return 1;
    int type = 0, subtype = 0;
    if (UF_CALL_AS(source, UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    if (type == UF_solid_type && subtype == UF_solid_body_subtype) return 0;
  }
}

int set_elec_layer_category(const char *source, const char *name, int layer) {
  if (name == NULL || name[0] == '\0') {
    MY_show_message("have not elec name");
    return 0;
  }
  if (layer < UF_LAYER_MIN_LAYER || layer > UF_LAYER_MAX_LAYER) return 0;
  tag_t category = NULL_TAG;
  UF_LAYER_category_info_t info;
  memset(&info, 0, sizeof info);
  if (UF_CALL_AS(source, UF_LAYER_ask_category_tag(name, &category)) != 0) return 0;
  if (category != NULL_TAG) {
    if (UF_CALL_AS(source, UF_LAYER_ask_category_info(category, &info)) != 0) return 0;
    info.layer_mask[layer - 1] = TRUE;
    return UF_CALL_AS(source, UF_LAYER_edit_category_layer(category, info.layer_mask)) == 0;
  }
  snprintf(info.name, sizeof info.name, "%s", name);
  info.layer_mask[layer - 1] = TRUE;
  return UF_CALL_AS(source, UF_LAYER_create_category(&info, &category)) == 0;
}

int delete_layer_categories_in_range(const char *source, int first, int last) {
  /* Found first, deleted after the scan: deleting while cycling would lose
     the cycle's place. */
  tag_t doomed[ELECINFO_MAX_CATEGORIES];
  int count = 0;
  tag_t part = UF_PART_ask_display_part();
  tag_t category = NULL_TAG;
  int looked_at = 0;
  while ((category = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, category)) != NULL_TAG &&
         looked_at < ELECINFO_MAX_CATEGORIES) {
    ++looked_at;
    UF_LAYER_category_info_t info;
    if (UF_CALL_AS(source, UF_LAYER_ask_category_info(category, &info)) != 0) continue;
    if (info.name[0] == '\0' || strcmp(info.name, "ALL") == 0) continue;
    int holds = 0;
    for (int layer = first; layer <= last && !holds; ++layer)
      if (layer >= UF_LAYER_MIN_LAYER && layer <= UF_LAYER_MAX_LAYER && info.layer_mask[layer - 1]) holds = 1;
    if (holds) doomed[count++] = category;
  }
  int deleted = 0;
  for (int i = 0; i < count; ++i)
    if (UF_CALL_AS(source, UF_OBJ_delete_object(doomed[i])) == 0) ++deleted;
  return deleted;
}

void disp_solid_name_temp_text(const char *source, const tag_t *solids, int count, double lift) {
  if (count < 1) return;
  tag_t top_view = NULL_TAG;
  UF_CALL_AS(source, UF_VIEW_ask_tag_of_view_name("top", &top_view));
  UF_OBJ_disp_props_t props;
  if (UF_CALL_AS(source, UF_OBJ_ask_display_properties(solids[0], &props)) != 0) return;
  props.color = 7;
  for (int i = 0; i < count; ++i) {
    if (!is_solid_body(source, solids[i])) continue;
    char name[UF_OBJ_NAME_BUFSIZE];
    if (ask_object_name(solids[i], name) <= 0) continue;
    double box[6];
    if (UF_CALL_AS(source, UF_MODL_ask_bounding_box(solids[i], box)) != 0) continue;
    double point[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, box[5] + lift};
    UF_CALL_AS(source, UF_DISP_display_temporary_text(top_view, UF_DISP_USE_ACTIVE_PLUS, name, point,
                                                      UF_DISP_TOPCENTER, &props, 5.0, 1));
  }
}

int ask_warning_two_buttons(const char *question, const char *yes_label, const char *no_label) {
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = yes_label;
  buttons.response1 = 1;
  buttons.button3 = TRUE;
  buttons.label3 = no_label;
  buttons.response3 = 3;
  char *lines[1] = {const_cast<char *>(question)};
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &buttons, &response)) != 0) return 0;
  return response == 1;
}

void elecinfo_offer_menu(const char *title, const char *const entries[3], void (*const actions[3])(void)) {
  for (int chosen = 1; MY_action_menu_next(title, entries, 3, &chosen);) actions[chosen - 1]();
}

void elecinfo_run_menu(const elecinfo_menu *menu) {
  char title[FRAME_TEXT_BUFSIZE], texts[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(menu->item_keys[i], texts[i], menu->catalogue)) return;
  if (!read_lang_text(menu->title_key, title, menu->catalogue)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_catalogue_text(menu->no_part_key, menu->catalogue);
    return;
  }
  if (menu->undo_name != NULL) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL_AS(menu->source, UF_UNDO_set_mark(UF_UNDO_visible, menu->undo_name, &mark));
  }
  if (!restrict_nx_versio()) return;
  const char *const entries[3] = {texts[0], texts[1], texts[2]};
  elecinfo_offer_menu(title, entries, menu->actions);
}

void elecinfo_dialog_init(MY_dialog *dialog, const char *source, const char *dialog_file) {
  memset(dialog, 0, sizeof *dialog);
  dialog->source = source;
  dialog->dialog_file = dialog_file;
}

void elecinfo_remembered_dialog_init(MY_dialog *dialog, const char *source, const char *dialog_file,
                                     MY_dlg_record *record, const char *state_file) {
  elecinfo_dialog_init(dialog, source, dialog_file);
  dialog->record = record;
  dialog->state_file = state_file;
  dialog->save_fail_text = "写默认值错误!";
  dialog->save_when = MY_DIALOG_SAVE_ON_CLOSE;
}

int elecinfo_close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

int elecinfo_stay_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* Removes the title's attribute of the type when there is one, then assigns
   the value. */
static int replace_attr(const char *source, tag_t object, const char *title, UF_ATTR_value_t value) {
  int found = 0;
  UF_CALL_AS(source, UF_ATTR_find_attribute(object, value.type, title, &found));
  if (found != 0 && UF_CALL_AS(source, UF_ATTR_delete(object, value.type, title)) != 0) return 0;
  return UF_CALL_AS(source, UF_ATTR_assign(object, title, value)) == 0;
}

int set_text_attr_reported(const char *source, tag_t object, const char *title, const char *text) {
  UF_ATTR_value_t value;
  memset(&value, 0, sizeof value);
  value.type = UF_ATTR_string;
  value.value.string = const_cast<char *>(text != NULL ? text : "");
  return replace_attr(source, object, title, value);
}

int set_real_attr_reported(const char *source, tag_t object, const char *title, double value) {
  UF_ATTR_value_t v;
  memset(&v, 0, sizeof v);
  v.type = UF_ATTR_real;
  v.value.real = value;
  return replace_attr(source, object, title, v);
}
