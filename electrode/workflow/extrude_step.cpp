/* Step e of the workflow: the picked faces are extruded by one height, each
   along its own direction or along the coordinate axis chosen from it, in a
   small dialog that rebuilds the extrusions when the height or an option
   changes. OK keeps them (and unites each with the body of its face when
   asked); Back and Cancel take them away. The settings are remembered in
   D:\kx_conf\temp\outline_pull_solid.dat; the texts come from
   D:\kx_conf\lang\outline_pull_solid.txt. */
#define UF_CALL_SOURCE WF_SOURCE_DRIVER

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "outline_pull_solid_dlg_kx_items.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "elec_base_module.h"
#include "call_report.h"

#define EXTRUDE_DIALOG OUTLINE_PULL_SOLID_DIALOG
/* An item of the extrude dialog by its id (a misspelt id does not compile). */
#define EX_ITEM(id) OUTLINE_PULL_SOLID_##id

static tag_t *s_faces = NULL;
static int s_face_count = 0;
/* One entry per picked face: its extrusion feature, or null where it failed. */
static tag_t *s_extrusions = NULL;
static int s_extrusion_count = 0;
static double s_height = 2.0;
static int s_along_axis = 1;
static int s_hide_faces = 1;
static UF_UNDO_mark_id_t s_mark = 0;
/* The extrusion command hides only planar faces along the face's direction. */
static int s_hide_planar_only = 0;
/* The cylindrical electrode's edition: no region-extrude fall-back, and the
   body of the last extrusion (once united, the body of its face) is kept
   for the base face search. */
static int s_rod_edition = 0;
static tag_t s_extrusion_body = NULL_TAG;

static char s_texts[3][WF_TEXT_BUFSIZE];
static const char *const kExtrudeKeys[1] = {"create_extrud_01:"};
static char s_extrude_text[1][WF_TEXT_BUFSIZE];
static MY_lang_block s_extrude_block = {WF_EXTRUDE_CATALOGUE, kExtrudeKeys, 1, s_extrude_text, 0};
static int s_unite_texts_loaded = 0;
static char s_unite_texts[2][WF_TEXT_BUFSIZE];

/* Faces of the feature's body that face along dir become fully translucent
   (planar faces only when planar_only). */
static void hide_faces_along_dir(const double dir[3], tag_t feature, int planar_only) {
  tag_t body = NULL_TAG;
  uf_list_p_t faces = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) return;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double point[3], d[3], radius = 0, rad_data = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(wf_ask_face_direction(face, &type, point, d, &radius, &rad_data)) != 0)
      continue;
    if (planar_only && type != UF_MODL_PLANAR_FACE) continue;
    if (MY_equal_in_tol(d[0], dir[0], 0.01) && MY_equal_in_tol(d[1], dir[1], 0.01) &&
        MY_equal_in_tol(d[2], dir[2], 0.01))
      UF_CALL(UF_OBJ_set_translucency(face, 100));
  }
  UF_MODL_delete_list(&faces);
}

void hide_extrude_faces_along_dir(const double dir[3], tag_t feature) { hide_faces_along_dir(dir, feature, 0); }

static void delete_extrusions(void) {
  for (int i = 0; i < s_extrusion_count; ++i) {
    if (s_extrusions[i] == NULL_TAG) continue;
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, s_extrusions[i]));
    UF_CALL(UF_MODL_delete_feature(list));
    UF_MODL_delete_list(&list);
  }
  s_extrusion_count = 0;
}

/* Extrudes objects along dir from 0 to height; the first feature or null. */
static tag_t extrude_list(uf_list_p_t objects, const char *height, double dir[3]) {
  char *limits[2] = {(char *)"0", (char *)height};
  double point[3] = {0, 0, 0};
  uf_list_p_t features = NULL;
  if (UF_MODL_create_extruded(objects, (char *)"0", limits, point, dir, UF_NULLSIGN, &features) != 0)
    return NULL_TAG;
  tag_t feature = NULL_TAG;
  UF_CALL(UF_MODL_ask_list_item(features, 0, &feature));
  UF_MODL_delete_list(&features);
  return feature;
}

static tag_t extrude_face(tag_t face, const char *height, double dir[3]) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, face));
  tag_t feature = extrude_list(list, height, dir);
  UF_MODL_delete_list(&list);
  if (feature != NULL_TAG) return feature;
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
    feature = extrude_list(edges, height, dir);
    UF_MODL_delete_list(&edges);
  }
  if (feature != NULL_TAG || s_rod_edition) return feature;
  /* What NX's own extrusion refuses goes through the region-extrude
     component. */
  double origin[3] = {0, 0, 0};
  if (!call_region_pull_shim(face, dir, origin, "0", height, &feature)) return NULL_TAG;
  return feature;
}

tag_t extrude_one_face(tag_t face, double height, int along_axis, int hide, int planar_only) {
  char text[64];
  snprintf(text, sizeof text, "%f", height);
  int type = 0;
  double point[3], dir[3] = {0, 0, 1}, radius = 0, rad_data = 0;
  UF_CALL(wf_ask_face_direction(face, &type, point, dir, &radius, &rad_data));
  double along[3] = {dir[0], dir[1], dir[2]};
  if (along_axis == 1) extrude_axis_for_direction(dir, along);
  tag_t feature = extrude_face(face, text, along);
  /* The faces hidden look along the face's own direction, not the axis. */
  if (feature != NULL_TAG && hide) hide_faces_along_dir(dir, feature, planar_only);
  return feature;
}

/* Rebuilds every extrusion with the last-build values. 0 when its message
   text cannot be read. */
int build_face_extrusions(void) {
  if (!MY_lang_block_read(&s_extrude_block))
    return 0;
  delete_extrusions();
  if (s_rod_edition) s_extrusion_body = NULL_TAG;
  for (int i = 0; i < s_face_count; ++i) {
    tag_t feature = extrude_one_face(s_faces[i], s_height, s_along_axis, s_hide_faces, s_hide_planar_only);
    s_extrusions[s_extrusion_count++] = feature;
    if (feature == NULL_TAG) uc1601(s_extrude_text[0], 1);
    else if (s_rod_edition) UF_CALL(UF_MODL_ask_feat_body(feature, &s_extrusion_body));
  }
  return 1;
}

/* Unites each extrusion with the body of its face. 0 when the texts are missing. */
int create_boolean_unit(void) {
  if (!s_unite_texts_loaded) {
    if (!read_lang_text("create_boolean_unit_01:", s_unite_texts[0], WF_EXTRUDE_CATALOGUE) ||
        !read_lang_text("create_boolean_unit_02:", s_unite_texts[1], WF_EXTRUDE_CATALOGUE))
      return 0;
    s_unite_texts_loaded = 1;
  }
  int failed = 0;
  for (int i = 0; i < s_extrusion_count; ++i) {
    if (s_extrusions[i] == NULL_TAG) continue;
    tag_t target = NULL_TAG, tool = NULL_TAG;
    UF_CALL(UF_MODL_ask_face_body(s_faces[i], &target));
    UF_CALL(UF_MODL_ask_feat_body(s_extrusions[i], &tool));
    if (UF_CALL(UF_MODL_unite_bodies(target, tool)) != 0) ++failed;
    else if (s_rod_edition) s_extrusion_body = target;
  }
  if (failed > 0) {
    char message[2 * WF_TEXT_BUFSIZE + 16];
    snprintf(message, sizeof message, "%s %d %s", s_unite_texts[0], failed, s_unite_texts[1]);
    uc1601(message, 1);
  }
  return 1;
}

/* The remembered settings and their table (plinth_records.cpp). */
static extrude_state s_state;
static MY_dlg_record s_record;

/* The dialog's values through the record's table; 0 when the constructor
   never filled the dialog. */
static int read_extrude_items(int dialog_id, extrude_state *state) {
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return 0;
  s_state.reserved = 0;
  *state = s_state;
  return 1;
}

/* Stores the dialog's values as the last-build values; 1 when a rebuild is due. */
static int take_build_values(const extrude_state *state, int with_hide) {
  int changed = state->height != s_height || state->along_axis != s_along_axis ||
                (with_hide && state->hide_end_faces != s_hide_faces);
  s_height = state->height;
  s_along_axis = state->along_axis;
  s_hide_faces = state->hide_end_faces;
  return changed;
}

static int init_extrude_dialog(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  extrude_state_record(&s_state, &s_record);
  if (!MY_dlg_record_read_file(WF_EXTRUDE_STATE_FILE, &s_record)) extrude_state_defaults(&s_state);
  s_state.reserved = 0;
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  s_height = s_state.height;
  s_along_axis = s_state.along_axis;
  s_hide_faces = s_state.hide_end_faces;
  build_face_extrusions();
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.indicator = UF_STYLER_STRING_VALUE;
  cue.value.string = (char *)"设置拉伸高度, 按确定保留拉伸体";
  UF_STYLER_set_value(dialog_id, &cue);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_extrude_ok(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  extrude_state state;
  if (!read_extrude_items(dialog_id, &state) || (take_build_values(&state, 0) && !build_face_extrusions())) {
    UF_terminate();
    return UF_UI_CB_EXIT_DIALOG;
  }
  if (state.unite && s_extrusion_count > 0) create_boolean_unit();
  MY_dlg_record_write_file(WF_EXTRUDE_STATE_FILE, &s_record, WF_STATE_WRITE_FAILED);
  UF_terminate();
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_extrude_cancel(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)client_data;
  (void)cb;
  UF_initialize();
  UF_CALL(UF_UNDO_undo_to_mark(s_mark, NULL));
  s_extrusion_count = 0;
  UF_terminate();
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_extrude_apply(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  extrude_state state;
  if (read_extrude_items(dialog_id, &state) && take_build_values(&state, 1)) build_face_extrusions();
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | routine */
static UF_STYLER_callback_info_t s_extrude_callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, init_extrude_dialog},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, on_extrude_ok},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_BACK_CB, on_extrude_cancel},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, on_extrude_cancel},
    {EX_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_4), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {NULL, 0, NULL},
};

/* The command's table: the step's with the height's own callback and an
   empty destructor.
   item | reason | routine */
static int nothing_on_close(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)client_data;
  (void)cb;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static UF_STYLER_callback_info_t s_extrude_command_callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, init_extrude_dialog},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, nothing_on_close},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, on_extrude_ok},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_BACK_CB, on_extrude_cancel},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, on_extrude_cancel},
    {EX_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_extrude_apply},
    {EX_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_4), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {NULL, 0, NULL},
};

/* The cylindrical electrode's table: the step's with an empty destructor.
   item | reason | routine */
static UF_STYLER_callback_info_t s_extrude_rod_callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, init_extrude_dialog},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, nothing_on_close},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, on_extrude_ok},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_BACK_CB, on_extrude_cancel},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, on_extrude_cancel},
    {EX_ITEM(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_4), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_extrude_apply},
    {NULL, 0, NULL},
};

/* The extrusion dialog over the picked faces, with its undo mark; the
   dialog's response (0 when it could not be opened). */
static int extrude_picked_faces(UF_STYLER_callback_info_t *callbacks, int count) {
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &s_mark));
  int error = 0, response = 0;
  s_extrusions = (tag_t *)UF_allocate_memory((unsigned int)((s_face_count + 1) * sizeof(tag_t)), &error);
  s_extrusion_count = 0;
  if (s_extrusions != NULL) {
    MY_dlg_record_forget(&s_record);
    int code = UF_STYLER_create_dialog(EXTRUDE_DIALOG, callbacks, count, NULL, &response);
    if (code != 0) {
      char message[133] = "";
      UF_get_fail_message(code, message);
      UF_UI_set_status(message);
      printf("%s\n", message);
      response = 0;
    }
    UF_free(s_extrusions);
    s_extrusions = NULL;
  }
  s_extrusion_count = 0;
  if (s_faces != NULL) UF_free(s_faces);
  s_faces = NULL;
  s_face_count = 0;
  return response;
}

int run_rod_extrude_step(tag_t *faces, int count, tag_t *extrusion_body) {
  s_faces = faces;
  s_face_count = count;
  s_rod_edition = 1;
  s_hide_planar_only = 0;
  s_extrusion_body = NULL_TAG;
  int response = extrude_picked_faces(s_extrude_rod_callbacks, 10);
  s_rod_edition = 0;
  *extrusion_body = response == UF_UI_DIALOG_OK ? s_extrusion_body : NULL_TAG;
  return response == UF_UI_DIALOG_OK;
}

void run_extrude_command(void) {
  for (int i = 0; i < 3; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], WF_EXTRUDE_CATALOGUE)) return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[0], 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  s_hide_planar_only = 1;
  if (MY_select_faces(&s_faces, &s_face_count, s_texts[1]) != 1) {
    if (s_faces != NULL) UF_free(s_faces);
    s_faces = NULL;
    s_face_count = 0;
    return;
  }
  extrude_picked_faces(s_extrude_command_callbacks,
                       (int)(sizeof s_extrude_command_callbacks / sizeof s_extrude_command_callbacks[0]));
}

int run_extrude_step(void) {
  for (int i = 0; i < 3; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], WF_EXTRUDE_CATALOGUE)) return 0;
  }
  int pick = MY_select_faces_back(&s_faces, &s_face_count, s_texts[1]);
  if (pick != 1) {
    if (s_faces != NULL) UF_free(s_faces);
    s_faces = NULL;
    return pick < 0 ? 0 : 1;
  }
  extrude_picked_faces(s_extrude_callbacks, 9);
  return 1;
}
