/* Step e of the workflow: the picked faces are extruded by one height, each
   along its own direction or along the coordinate axis chosen from it, in a
   small dialog that rebuilds the extrusions when the height or an option
   changes. OK keeps them (and unites each with the body of its face when
   asked); Back and Cancel take them away. The settings are remembered in
   D:\kx_conf\temp\outline_pull_solid.dat; the texts come from
   D:\kx_conf\lang\outline_pull_solid.txt.
   The same step serves the extrusion command and the cylindrical electrode;
   the state of a run is one record, s_run, and the dialog goes through the
   frame's runner. */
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
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "call_report.h"

#define EXTRUDE_DIALOG OUTLINE_PULL_SOLID_DIALOG
/* An item of the extrude dialog by its id (a misspelt id does not compile). */
#define EX_ITEM(id) OUTLINE_PULL_SOLID_##id

/* The state of one run of the step, whichever edition runs it. */
typedef struct extrude_run {
  tag_t *faces; /* the picked faces, host memory */
  int face_count;
  /* One entry per picked face: its extrusion feature, or null where it failed. */
  tag_t *extrusions;
  int extrusion_count;
  /* The values of the last build. */
  double height;
  int along_axis;
  int hide_faces;
  UF_UNDO_mark_id_t mark;
  /* A changed value the dialog could not read (reported): the extrusions on
     show are not the dialog's, so OK keeps none until a read succeeds. */
  int values_unread;
  /* The extrusion command hides only planar faces along the face's direction. */
  int hide_planar_only;
  /* The cylindrical electrode's edition: no region-extrude fall-back, and the
     body of the last extrusion (once united, the body of its face) is kept
     for the base face search. */
  int rod_edition;
  tag_t extrusion_body;
  /* The unions of the last OK that failed. */
  int unite_failures;
  /* The remembered settings and their table (plinth_records.cpp). */
  extrude_state state;
  MY_dlg_record record;
  MY_dialog dialog;
} extrude_run;

/* Every build value is set when the dialog opens. */
static extrude_run s_run;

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
  for (int i = 0; i < s_run.extrusion_count; ++i) {
    if (s_run.extrusions[i] == NULL_TAG) continue;
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, s_run.extrusions[i]));
    UF_CALL(UF_MODL_delete_feature(list));
    UF_MODL_delete_list(&list);
  }
  s_run.extrusion_count = 0;
}

tag_t extrude_object_list(uf_list_p_t objects, const char *height, double dir[3]) {
  char *limits[2] = {(char *)"0", (char *)height};
  double point[3] = {0, 0, 0};
  uf_list_p_t features = NULL;
  if (UF_MODL_create_extruded(objects, (char *)"0", limits, point, dir, UF_NULLSIGN, &features) != 0)
    return NULL_TAG;
  tag_t feature = NULL_TAG;
  /* An extrusion that cannot be found could never be united or taken
     back: it goes at once. */
  if (UF_CALL(UF_MODL_ask_list_item(features, 0, &feature)) != 0) {
    feature = NULL_TAG;
    UF_CALL(UF_MODL_delete_feature(features));
  }
  UF_MODL_delete_list(&features);
  return feature;
}

static tag_t extrude_face(tag_t face, const char *height, double dir[3]) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, face));
  tag_t feature = extrude_object_list(list, height, dir);
  UF_MODL_delete_list(&list);
  if (feature != NULL_TAG) return feature;
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
    feature = extrude_object_list(edges, height, dir);
    UF_MODL_delete_list(&edges);
  }
  if (feature != NULL_TAG || s_run.rod_edition) return feature;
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
  if (s_run.rod_edition) s_run.extrusion_body = NULL_TAG;
  for (int i = 0; i < s_run.face_count; ++i) {
    tag_t feature = extrude_one_face(s_run.faces[i], s_run.height, s_run.along_axis, s_run.hide_faces, s_run.hide_planar_only);
    s_run.extrusions[s_run.extrusion_count++] = feature;
    if (feature == NULL_TAG) uc1601(s_extrude_text[0], 1);
    else if (s_run.rod_edition) UF_CALL(UF_MODL_ask_feat_body(feature, &s_run.extrusion_body));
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
  for (int i = 0; i < s_run.extrusion_count; ++i) {
    if (s_run.extrusions[i] == NULL_TAG) continue;
    tag_t target = NULL_TAG, tool = NULL_TAG;
    UF_CALL(UF_MODL_ask_face_body(s_run.faces[i], &target));
    UF_CALL(UF_MODL_ask_feat_body(s_run.extrusions[i], &tool));
    if (UF_CALL(UF_MODL_unite_bodies(target, tool)) != 0) ++failed;
    else if (s_run.rod_edition) s_run.extrusion_body = target;
  }
  if (failed > 0) {
    char message[2 * WF_TEXT_BUFSIZE + 16];
    snprintf(message, sizeof message, "%s %d %s", s_unite_texts[0], failed, s_unite_texts[1]);
    uc1601(message, 1);
  }
  s_run.unite_failures = failed;
  return 1;
}

/* Stores the dialog's values as the last-build values; 1 when a rebuild is due. */
static int take_build_values(const extrude_state *state, int with_hide) {
  int changed = state->height != s_run.height || state->along_axis != s_run.along_axis ||
                (with_hide && state->hide_end_faces != s_run.hide_faces);
  s_run.height = state->height;
  s_run.along_axis = state->along_axis;
  s_run.hide_faces = state->hide_end_faces;
  return changed;
}

static void extrude_defaults(MY_dialog *dialog) {
  (void)dialog;
  extrude_state_defaults(&s_run.state);
}

/* ---- dialog steps ---- */

/* Open: the runner has put the record into the dialog; its values build the
   first extrusions. */
static int open_extrude_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  s_run.state.reserved = 0;
  take_build_values(&s_run.state, 1);
  build_face_extrusions();
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.indicator = UF_STYLER_STRING_VALUE;
  cue.value.string = (char *)"设置拉伸高度, 按确定保留拉伸体";
  UF_STYLER_set_value(dialog_id, &cue);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK: the extrusions as the dialog shows them, united when asked; the
   runner then stores the record. */
static int on_extrude_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id;
  (void)dialog;
  (void)data;
  if (s_run.values_unread) {
    MY_show_dialog_item_failure();
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  s_run.state.reserved = 0;
  if (take_build_values(&s_run.state, 0) && !build_face_extrusions()) return UF_UI_CB_EXIT_DIALOG;
  if (s_run.state.unite && s_run.extrusion_count > 0) create_boolean_unit();
  return UF_UI_CB_EXIT_DIALOG;
}

/* Back and Cancel take the extrusions away. */
static int on_extrude_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id;
  (void)dialog;
  (void)data;
  UF_CALL(UF_UNDO_undo_to_mark(s_run.mark, NULL));
  s_run.extrusion_count = 0;
  return UF_UI_CB_EXIT_DIALOG;
}

/* A changed option or the rebuild button: the dialog's values again. */
static int on_extrude_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  (void)data;
  s_run.values_unread = !MY_dlg_record_from_dialog(dialog_id, &s_run.record);
  if (s_run.values_unread) return MY_show_dialog_item_failure(), UF_UI_CB_CONTINUE_DIALOG;
  s_run.state.reserved = 0;
  if (take_build_values(&s_run.state, 1)) build_face_extrusions();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step; the height's own row serves the extrusion command
   alone (the first row, left out of the others). */
static const MY_dialog_item kExtrudeItems[] = {
    {EX_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_extrude_apply},
    {EX_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
    {EX_ITEM(TOGGLE_4), UF_STYLER_VALUE_CHANGED_CB, on_extrude_apply},
};
enum { EXTRUDE_ITEM_COUNT = (int)(sizeof kExtrudeItems / sizeof kExtrudeItems[0]) };

/* The extrusion dialog over the picked faces, with its undo mark; the
   dialog's response (0 when it could not be opened). The picked faces are
   released. */
static int extrude_picked_faces(int with_height_row) {
  // Cancel, Back and a failed union take the extrusions back to this mark:
  // without it they would stay, so the dialog does not open.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &s_run.mark)) != 0) {
    if (s_run.faces != NULL) UF_free(s_run.faces);
    s_run.faces = NULL;
    s_run.face_count = 0;
    return 0;
  }
  s_run.values_unread = 0;
  int error = 0, response = 0;
  s_run.extrusions = (tag_t *)UF_allocate_memory((unsigned int)((s_run.face_count + 1) * sizeof(tag_t)), &error);
  s_run.extrusion_count = 0;
  if (s_run.extrusions != NULL) {
    extrude_state_record(&s_run.state, &s_run.record);
    MY_dialog *d = &s_run.dialog;
    memset(d, 0, sizeof *d);
    d->source = UF_CALL_SOURCE;
    d->dialog_file = EXTRUDE_DIALOG;
    d->record = &s_run.record;
    d->state_file = WF_EXTRUDE_STATE_FILE;
    d->save_fail_text = WF_STATE_WRITE_FAILED;
    d->defaults = extrude_defaults;
    d->open = open_extrude_dialog;
    d->ok = on_extrude_ok;
    d->back = on_extrude_cancel;
    d->cancel = on_extrude_cancel;
    d->items = with_height_row ? kExtrudeItems : kExtrudeItems + 1;
    d->item_count = with_height_row ? EXTRUDE_ITEM_COUNT : EXTRUDE_ITEM_COUNT - 1;
    d->save_when = MY_DIALOG_SAVE_ON_OK;
    // An OK whose values cannot be read keeps the dialog open: the
    // extrusions on show may not be the height it shows.
    d->flags = MY_DIALOG_OK_NEEDS_RECORD;
    response = MY_dialog_run(d) == 0 ? d->response : 0;
    UF_free(s_run.extrusions);
    s_run.extrusions = NULL;
  }
  s_run.extrusion_count = 0;
  if (s_run.faces != NULL) UF_free(s_run.faces);
  s_run.faces = NULL;
  s_run.face_count = 0;
  return response;
}

int run_rod_extrude_step(tag_t *faces, int count, tag_t *extrusion_body) {
  s_run.faces = faces;
  s_run.face_count = count;
  s_run.rod_edition = 1;
  s_run.hide_planar_only = 0;
  s_run.extrusion_body = NULL_TAG;
  s_run.unite_failures = 0;
  int response = extrude_picked_faces(0);
  s_run.rod_edition = 0;
  /* An extrusion left beside the electrode would take the base on itself:
     after the union's message the extrusions are taken back and the
     command ends with the electrode as the earlier steps made it. */
  if (response == UF_UI_DIALOG_OK && s_run.unite_failures > 0) {
    UF_CALL(UF_UNDO_undo_to_mark(s_run.mark, NULL));
    response = 0;
  }
  *extrusion_body = response == UF_UI_DIALOG_OK ? s_run.extrusion_body : NULL_TAG;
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
  s_run.hide_planar_only = 1;
  if (MY_select_faces(&s_run.faces, &s_run.face_count, s_texts[1]) != 1) {
    if (s_run.faces != NULL) UF_free(s_run.faces);
    s_run.faces = NULL;
    s_run.face_count = 0;
    return;
  }
  extrude_picked_faces(1);
}

int run_extrude_step(void) {
  for (int i = 0; i < 3; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], WF_EXTRUDE_CATALOGUE)) return 0;
  }
  int pick = MY_select_faces_back(&s_run.faces, &s_run.face_count, s_texts[1]);
  if (pick != 1) {
    if (s_run.faces != NULL) UF_free(s_run.faces);
    s_run.faces = NULL;
    return pick < 0 ? 0 : 1;
  }
  extrude_picked_faces(0);
  return 1;
}
