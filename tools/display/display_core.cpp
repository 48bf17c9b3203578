/* Routines the display, layer and measurement commands share: the session
   frame, picks, object questions, attribute copies, name labels, layer
   categories and the work-layer step. */
#define UF_CALL_SOURCE "display_core"

#include <stdio.h>
#include <string.h>

#include "display.h"
#include "display_limits.h"
#include "geomlib.h"
#include "uf_curve.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_errors.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

void display_run_in_session(const char *source, void (*body)(void)) {
  // A failed start returns before terminate as well, so terminate only ever matches an initialize
  // that succeeded.
  if (UF_CALL_AS(source, UF_initialize()) != 0) return;
  body();
  UF_CALL_AS(source, UF_terminate());
}

int display_part_or_say(const char *text) {
  if (UF_PART_ask_display_part() != NULL_TAG) return 1;
  uc1601(text, 1);
  return 0;
}

int MY_select_single_object(tag_t *object, const char *prompt) {
  /* points, curves (lines, circles, conics, splines, ...) and solids */
  static const int kTypes[8] = {UF_point_type, UF_line_type, UF_circle_type, UF_conic_type, 7, 8,
                                UF_spline_type, UF_solid_type};
  UF_UI_mask_t mask[8];
  for (int i = 0; i < 8; ++i) {
    mask[i].object_type = kTypes[i];
    mask[i].object_subtype = 0;
    mask[i].solid_type = 0;
  }
  // The 8 is the length of mask and of kTypes; all three change together when a type is added.
  UF_UI_selection_options_t options = {8, mask, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0;
  double cursor[3];
  tag_t view = NULL_TAG;
  *object = NULL_TAG;
  UF_CALL(UF_UI_select_single(prompt, &options, &response, object, cursor, &view));
  // The response is tested as well as the tag, so a tag that came back along with Back or Cancel
  // is dropped.
  if (response == UF_UI_BACK || response == UF_UI_CANCEL || *object == NULL_TAG) {
    *object = NULL_TAG;
    return 0;
  }
  UF_CALL(UF_DISP_set_highlight(*object, 0));
  return 1;
}

int display_object_layer(const char *source, tag_t object) {
  UF_OBJ_disp_props_t props;
  // Layers count from 1, so 0 cannot be mistaken for a real layer; display_draw_face_diagonal
  // relies on this with its test for layer >= 1.
  if (UF_CALL_AS(source, UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.layer;
}

int display_read_object_name(tag_t object, char name[31]) {
  char found[UF_OBJ_NAME_BUFSIZE] = "";
  name[0] = '\0';
  /* An object without a name is no failure: that code is not reported. */
  int code = UF_OBJ_ask_name(object, found);
  if (code == UF_err_no_name) return 0;
  // Reported by hand because UF_CALL would also report the missing name let through above; the
  // comma operator reports first and then returns -1.
  if (code != 0) return report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_OBJ_ask_name(object, found)", code), -1;
  if (found[0] == '\0') return 0;
  // Keeps at most 30 bytes and the terminator, whatever the size of the host's own buffer.
  snprintf(name, 31, "%s", found);
  return 1;
}

int display_object_name(tag_t object, char name[31]) {
  // Folds -1 into 0, so a failed read looks like an object without a name; callers that must tell
  // them apart use display_read_object_name.
  return display_read_object_name(object, name) > 0;
}

int display_solid_body_state(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return -1;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0) return -1;
  // Sheet bodies share the type and subtype tested above, so only the body type separates them
  // from solids.
  return body_type == UF_MODL_SOLID_BODY;
}

int display_is_solid_body(tag_t object) {
  return display_solid_body_state(object) > 0;
}

int display_copy_attributes(const char *source, tag_t from, tag_t to) {
  // An index of 0 starts the host's cycle; the host moves it on with each attribute and sets it
  // back to 0 after the last one.
  int index = 0, all_written = 1;
  do {
    char title[UF_ATTR_MAX_TITLE_LEN + 1] = "";
    UF_ATTR_value_t value;
    memset(&value, 0, sizeof value);
    // A failed read ends the copy at once; attributes written in earlier rounds stay on the
    // target.
    if (UF_CALL_AS(source, UF_ATTR_cycle(from, &index, UF_ATTR_any, title, &value)) != 0) return 0;
    if (index == 0) break;
    // Starts at 1 so that a type none of the branches handles counts as skipped, not as a failed
    // write.
    int written = 1;
    if (value.type == UF_ATTR_string) {
      written = set_obj_string_att(to, title, value.value.string != NULL ? value.value.string : "");
      // The cycle hands over string values in host memory, so the text is freed here, after the
      // write has used it.
      if (value.value.string != NULL) UF_free(value.value.string);
    } else if (value.type == UF_ATTR_integer) {
      written = MY_set_obj_int_attr(to, title, value.value.integer);
    } else if (value.type == UF_ATTR_real) {
      written = set_obj_real_attr(to, title, value.value.real);
    }
    // A failed write is listed by title and the loop goes on, so one refused attribute does not
    // keep the rest from being copied.
    if (!written) {
      char line[UF_ATTR_MAX_TITLE_LEN + 64];
      snprintf(line, sizeof line, "\n属性 %s 未能复制到新实体.", title);
      MY_write_listing_window(line);
      all_written = 0;
    }
  } while (index != 0);
  return all_written;
}

void MY_disp_solid_name_temp_text(tag_t *objects, int count) {
  /* All active views: asking for the view "top" by name would make the
     standard views in a part that has none, and this command changes
     nothing in the part. */
  tag_t top_view = NULL_TAG;
  for (int i = 0; i < count; ++i) {
    // Done before the solid test, so objects that get no label lose their highlighting too.
    UF_CALL(UF_DISP_set_highlight(objects[i], 0));
    if (!display_is_solid_body(objects[i])) continue;
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(objects[i], box)) != 0) continue;
    char name[31];
    display_object_name(objects[i], name);
    // The box holds the minimum corner in 0 to 2 and the maximum in 3 to 5. A box from (0, 0, 0)
    // to (40, 20, 10) puts the text at (20, 10, 11), 1.0 above its top.
    double at[3] = {(box[0] + box[3]) / 2.0, (box[1] + box[4]) / 2.0, box[5] + 1.0};
    UF_OBJ_disp_props_t props;
    // Cleared first so that the label call gets defined values even when the properties cannot be
    // read.
    memset(&props, 0, sizeof props);
    UF_CALL(UF_OBJ_ask_display_properties(objects[i], &props));
    // Changes only the local copy: the label takes the body's other display properties, and the
    // body keeps its colour.
    props.color = DISPLAY_LABEL_COLOR;
    UF_CALL(UF_DISP_display_temporary_text(top_view, UF_DISP_USE_ACTIVE_PLUS, name, at, UF_DISP_TOPCENTER, &props,
                                           DISPLAY_LABEL_SIZE, 1));
  }
}

tag_t display_category_named(const char *source, const char *name) {
  tag_t category = NULL_TAG;
  if (name == NULL || name[0] == '\0') return NULL_TAG;
  if (UF_CALL_AS(source, UF_LAYER_ask_category_tag(name, &category)) != 0) return NULL_TAG;
  return category;
}

int display_category_mark_layer(const char *source, tag_t category, int layer, int on) {
  if (layer < 1 || layer > DISPLAY_LAST_LAYER) return 0;
  UF_LAYER_category_info_t info;
  // The edit below writes the whole mask, so the present one is read first; otherwise the category
  // would lose its other layers.
  if (UF_CALL_AS(source, UF_LAYER_ask_category_info(category, &info)) != 0) return 0;
  // Layers count from 1 and the mask from 0: layer 1 is entry 0, layer 256 is entry 255.
  info.layer_mask[layer - 1] = on ? TRUE : FALSE;
  return UF_CALL_AS(source, UF_LAYER_edit_category_layer(category, info.layer_mask)) == 0;
}

int display_category_add_layer(const char *source, const char *name, int layer) {
  tag_t category = display_category_named(source, name);
  if (category != NULL_TAG) return display_category_mark_layer(source, category, layer, 1);
  // The same range check as in display_category_mark_layer, needed again because a new category
  // does not pass through it.
  if (layer < 1 || layer > DISPLAY_LAST_LAYER) return 0;
  UF_LAYER_category_info_t info;
  memset(&info, 0, sizeof info);
  if (!MY_copy_text(info.name, sizeof info.name, name)) return 0;
  info.layer_mask[layer - 1] = TRUE;
  return UF_CALL_AS(source, UF_LAYER_create_category(&info, &category)) == 0;
}

int display_step_work_layer(const char *source, int step, int first, int last) {
  int work = 0;
  if (UF_CALL_AS(source, UF_LAYER_ask_work_layer(&work)) != 0) return 0;
  int next = work + step;
  // Checked before any status is set: from layer 256 a step of +1 gives 257 and returns 0 with the
  // work layer unchanged.
  if (next < first || next > last) return 0;
  // The new work layer comes first: the part has one at a time, and the old layer must give up
  // that role before it can be made invisible.
  if (UF_CALL_AS(source, UF_LAYER_set_status(next, UF_LAYER_WORK_LAYER)) != 0) return 0;
  // The result is not tested; once the work layer has moved, the step counts as done even if the
  // old layer stays visible.
  UF_CALL_AS(source, UF_LAYER_set_status(work, UF_LAYER_INACTIVE_LAYER));
  return 1;
}

void display_layer_step_command(MY_lang_block *texts, int step) {
  // Read first because both messages below take their text from this block.
  if (!MY_lang_block_read(texts)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(MY_lang_block_text(texts, 0), 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  UF_UNDO_mark_id_t mark = 0;
  // Set before the step so that one undo brings back both layer changes.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!display_step_work_layer(UF_CALL_SOURCE, step, 1, DISPLAY_LAST_LAYER)) uc1601(MY_lang_block_text(texts, 1), 1);
}

/* 1 when the solid is a mould insert or a part by its attributes. */
static int is_insert_or_part(tag_t solid) {
  char number[FRAME_ATTR_TEXT_BUFSIZE];
  int parts = 0;
  // Only the success of the read counts; the text in number is not used.
  if (read_obj_string_att(solid, "MR_NUMBER", number)) return 1;
  return read_obj_int_att(solid, "PART_COUNT", &parts);
}

void display_blank_inserts_and_parts(tag_t *solids, int count, int blank) {
  for (int i = 0; i < count; ++i)
    if (is_insert_or_part(solids[i])) UF_CALL(UF_OBJ_set_blank_status(solids[i], blank ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
}

/* 1 when the body is blanked on the work layer or a selectable layer. */
static int is_blanked_on_working_layer(tag_t body) {
  if (!display_is_solid_body(body)) return 0;
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) != 0) return 0;
  if (props.blank_status != UF_OBJ_BLANKED) return 0;
  int status = -1;
  if (UF_CALL(UF_LAYER_ask_status(props.layer, &status)) != 0) return 0;
  // Visible-only and invisible layers fail this test, so their bodies stay out of the collection.
  return status == UF_LAYER_WORK_LAYER || status == UF_LAYER_ACTIVE_LAYER;
}

int display_collect_blanked_solids(tag_t **solids, int *count) {
  *solids = NULL;
  *count = 0;
  tag_t *kept = NULL;
  int n = 0;
  tag_t body = NULL_TAG;
  // The cycle starts from NULL_TAG, takes the previous body to find the next, and gives NULL_TAG
  // again at the end.
  while ((body = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, body)) != NULL_TAG) {
    if (!is_blanked_on_working_layer(body)) continue;
    int error = 0;
    // The result goes into grown, not kept, so that the old array can still be freed when the call
    // fails.
    void *grown = UF_reallocate_memory(kept, (unsigned int)((n + 1) * sizeof(tag_t)), &error);
    if (grown == NULL || error != 0) {
      if (kept != NULL) UF_free(kept);
      MY_show_catalogue_text("MY_select_screen_view_soli_01:", MY_FUNC_CATALOGUE);
      // The outputs still hold NULL and 0 from the start, so the caller has nothing to free.
      return 0;
    }
    kept = (tag_t *)grown;
    kept[n++] = body;
  }
  *solids = kept;
  *count = n;
  // Finding nothing is also a success, with NULL and 0, so callers test the pointer before freeing
  // it.
  return 1;
}

int display_axis_of_item(int item, double direction[3]) {
  /* item | direction */
  static const double kAxes[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
  if (item < 1 || item > 6) return 0;
  // Items count from 1 and rows from 0: item 3 takes row 2, which is -Y. The rows stand in the
  // same order as the choices 0 to 5 of scan_view_direction.
  for (int k = 0; k < 3; ++k) direction[k] = kAxes[item - 1][k];
  return 1;
}

int display_ask_axis_item(const char *title, const char *const items[6], int proposed, int *item) {
  char menu[6][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 6; ++i) MY_copy_text(menu[i], sizeof menu[i], items[i]);
  int answer = uc1603(title, proposed, menu, 6);
  // An answer outside the six consecutive item codes, such as Back or Cancel, leaves *item
  // untouched; one inside becomes 1 to 6, the range display_axis_of_item accepts.
  if (answer < UF_UI_MENU_ITEM_1 || answer > UF_UI_MENU_ITEM_1 + 5) return 0;
  *item = answer - UF_UI_MENU_ITEM_1 + 1;
  return 1;
}

int display_face_mid_normal(tag_t face, double normal[3]) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) {
    uc1601("uv ask err", 1);
    return 0;
  }
  // The box comes as u minimum, u maximum, v minimum, v maximum: 0, 10, 0, 4 gives the middle (5,
  // 2). On a trimmed face this point may lie outside the face itself.
  double param[2] = {(uv[0] + uv[1]) / 2.0, (uv[2] + uv[3]) / 2.0};
  double point[3], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) {
    uc1601("UF_MODL_ask_face_props", 1);
    return 0;
  }
  return 1;
}

int display_angle_degrees(const double a[3], const double b[3], double *degrees) {
  // Local copies, since the parameters are const and the host call takes plain arrays.
  double va[3] = {a[0], a[1], a[2]}, vb[3] = {b[0], b[1], b[2]};
  double small_angle = 0, large_angle = 0;
  if (UF_CALL(UF_MODL_ask_vector_angle(va, vb, &small_angle, &large_angle)) != 0) return 0;
  *degrees = MY_round_to_decimals(small_angle * 180.0 / 3.1415926, 3);
  return 1;
}

/* The axis code of a face's normal: 1 / -1 Z, 3 / -3 X, 2 / -2 Y, tested
   in that order against 0.5; a normal with no such component, or a face
   that is not planar, gives 1. */
int display_face_direction_code(tag_t face) {
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  // A failed read gives 1, the same code as +Z, so callers cannot tell the two apart.
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 1;
  if (type != UF_MODL_PLANAR_FACE) return 1;
  // The first axis to reach the threshold wins, not the largest component: (0, 0.8, -0.6) gives -1
  // although Y is larger.
  if (dir[2] >= DISPLAY_AXIS_THRESHOLD) return 1;
  if (dir[2] <= -DISPLAY_AXIS_THRESHOLD) return -1;
  if (dir[0] >= DISPLAY_AXIS_THRESHOLD) return 3;
  if (dir[0] <= -DISPLAY_AXIS_THRESHOLD) return -3;
  if (dir[1] >= DISPLAY_AXIS_THRESHOLD) return 2;
  if (dir[1] <= -DISPLAY_AXIS_THRESHOLD) return -2;
  // A unit normal does not get this far, since its largest component is at least about 0.577.
  return 1;
}

/* The diagonal of the face's box, level on the axis of its normal; 1 when
   the line was made. */
int display_draw_face_diagonal(const char *source, tag_t face) {
  int code = display_face_direction_code(face);
  // Turns the code into a coordinate index: 1 and -1 to 2 (Z), 2 and -2 to 1 (Y), 3 and -3 to 0
  // (X).
  int axis = code == 1 || code == -1 ? 2 : code == 2 || code == -2 ? 1 : 0;
  UF_CURVE_line_t line;
  if (!MY_face_box_dist_method(face, line.start_point, line.end_point)) return 0;
  double vertex[3];
  double level = code > 0 ? line.end_point[axis] : line.start_point[axis];
  // A vertex of the face replaces the level taken from the box corner, which remains as the
  // fallback.
  if (MY_face_len_edge_one_point(face, vertex)) level = vertex[axis];
  // Giving both ends one level lays the line square to the axis. Corners (0, 0, 0) and (40, 20,
  // 10) with code 1 and no vertex give (0, 0, 10) to (40, 20, 10).
  line.start_point[axis] = line.end_point[axis] = level;
  tag_t made = NULL_TAG;
  if (UF_CALL_AS(source, UF_CURVE_create_line(&line, &made)) != 0) return 0;
  int layer = display_object_layer(source, face);
  // With layer 0, an unreadable one, the line stays on the layer it was made on, and the result is
  // still 1.
  if (layer >= 1) UF_CALL_AS(source, UF_OBJ_set_layer(made, layer));
  return 1;
}
