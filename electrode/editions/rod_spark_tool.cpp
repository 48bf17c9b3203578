/* rod_spark_tool: the electrode of a round (cylindrical or conical) cavity in
   one run. The user picks the cavity faces; a block (the face box) is built
   round them; every picked cylinder or cone gives a long tool body on the
   picked face's own surface, and the block is intersected with the tools so
   that only the round shape inside the block is left. The electrode's end
   face is extruded, and the electrode base, spark-gap and engraving steps of
   the workflow follow on the planar face that looks along the cavity's axis.
   Entries: ufusr; ufusr___ and ufusr______ (side and top engraving of picked
   electrodes); ufusr_ask_unload (unload at once).
   Reads and writes: lang\surface_bound_block.txt, lang\outline_pull_solid.txt,
   config.def, temp\surface_bound_block_rod_spark_tool.dat (48 bytes),
   temp\outline_pull_solid.dat, and the base step's files. */
#define UF_CALL_SOURCE "rod_spark_tool"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "elec_base_module.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "surface_bound_block_dlg_kx_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define ROD_FACE_BOX_STATE_FILE "D:\\kx_conf\\temp\\surface_bound_block_rod_spark_tool.dat"
/* Tools the electrode is made of: one per picked cylinder or cone. A pick
   with more is cut to this many with a message. */
#define ROD_MAX_TOOLS 52
/* Tools reach this far behind the picked face's axis point. */
#define ROD_TOOL_BACK 1000.0
#define ROD_CYLINDER_LENGTH 2500.0
/* Block and insert farther apart than this do not touch. */
#define ROD_TOUCH_DISTANCE 0.00005

#define FB_ITEM(id) SURFACE_BOUND_BLOCK_##id

/* Extent items: +X, -X, +Y, -Y, +Z, -Z. */
static const char *const kExtentItems[6] = {FB_ITEM(SCALE_REAL_3), FB_ITEM(SCALE_REAL_5), FB_ITEM(SCALE_REAL_7),
                                            FB_ITEM(SCALE_REAL_9), FB_ITEM(SCALE_REAL_11), FB_ITEM(SCALE_REAL_13)};

/* The state of one run, cleared when ufusr starts. */
typedef struct rod_run_state {
  tag_t *faces;              /* picked faces, host memory */
  int face_count;
  double box_min[3], box_max[3];   /* the faces' box, measured at the pick */
  tag_t block;               /* the face box block: the electrode to be */
  tag_t insert;              /* the body of the first picked face */
  tag_t tools[ROD_MAX_TOOLS];
  int tool_count;
  int cone_seen, cylinder_seen;
  double base_face_dir[3];   /* the planar face looking this way takes the base */
  tag_t extrusion_body;
  tag_t base_face;
} rod_run_state;

static rod_run_state s_run;

/* Catalogue texts, read once per load. */
static const char *const kStepKeys[2] = {"ufusr_01:", "ufusr_02_sel_face:"};
static char s_step_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_step_block = {WF_FACE_BOX_CATALOGUE, kStepKeys, 2, s_step_texts, 0};

enum { TEXT_CUE, TEXT_NO_FACES, TEXT_NOT_TOUCHING, TEXT_NOT_SUBTRACTED, TEXT_PIECES_BEFORE, TEXT_PIECES_AFTER };
static const char *const kDialogKeys[6] = {"face_box_dlg_01:", "create_box_01:", "create_box_02:",
                                           "create_box_03:",   "create_box_05:", "create_box_06:"};
static char s_dialog_texts[6][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {WF_FACE_BOX_CATALOGUE, kDialogKeys, 6, s_dialog_texts, 0};

static const char *const kExtrudeKeys[3] = {"ufusr_01:", "ufusr_02:", "ufusr_03:"};
static char s_extrude_texts[3][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_extrude_block = {WF_EXTRUDE_CATALOGUE, kExtrudeKeys, 3, s_extrude_texts, 0};

/* The remembered face box settings and their table (the module's 48-byte
   layout, in this command's own file). */
static face_box_state s_state;
static MY_dlg_record s_record;

/* The base step as this command runs it: the workflow's base dialog with
   the stored margin, engraving after OK, the module's spark-gap dialog. */
static const elec_base_params kRodBase = {WF_BASE_STATE_FILE, 0, 1, &kWorkflowSparkEdition, NULL, 0, NULL, NULL, 0, NULL};

static void show_dialog_text(int index) {
  if (MY_lang_block_read(&s_dialog_block)) uc1601(MY_lang_block_text(&s_dialog_block, index), 1);
}

static void release_faces(void) {
  if (s_run.faces != NULL) UF_free(s_run.faces);
  s_run.faces = NULL;
  s_run.face_count = 0;
}

static void delete_block(void) {
  if (s_run.block != NULL_TAG) UF_OBJ_delete_object(s_run.block);
  s_run.block = NULL_TAG;
}

/* A list of one object for the list-taking calls; the caller deletes it. */
static uf_list_p_t list_of_one(tag_t object) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, object));
  return list;
}

static void delete_feature(tag_t feature) {
  uf_list_p_t list = list_of_one(feature);
  UF_CALL(UF_MODL_delete_feature(list));
  UF_MODL_delete_list(&list);
}

static void remove_body_parms(tag_t body) {
  uf_list_p_t list = list_of_one(body);
  UF_CALL(UF_MODL_delete_object_parms(list));
  UF_MODL_delete_list(&list);
}

/* ================= the face box ================= */

/* A colour key of config.def: 1 with the value read, 0 when missing (the
   defaults then replace a value outside 0..255 by the built-in colour). */
static int config_colour(const char *key, int *colour) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet(key, text, WF_CONFIG_FILE)) return 0;
  return MY_text_to_int_in(text, -2147483647, 2147483647, colour);
}

/* Solid bodies of the work part, counted to tell the pieces of a cut. */
static int count_solid_bodies(void) {
  int count = 0;
  tag_t part = UF_ASSEM_ask_work_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && subtype == UF_solid_body_subtype) ++count;
  }
  return count;
}

/* The subtraction's faces get the cut colour; with hide_free_faces every
   other block face becomes fully transparent. */
static void colour_cut_faces(tag_t feature, const face_box_state *s) {
  uf_list_p_t cut = NULL, all = NULL;
  int cut_count = 0, all_count = 0;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &cut)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(cut, &cut_count));
  for (int i = 0; i < cut_count; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(cut, i, &face));
    UF_CALL(UF_OBJ_set_color(face, s->cut_face_color));
  }
  if (s->hide_free_faces == 1 && UF_CALL(UF_MODL_ask_body_faces(s_run.block, &all)) == 0) {
    UF_CALL(UF_MODL_ask_list_count(all, &all_count));
    for (int i = 0; i < all_count; ++i) {
      tag_t face = NULL_TAG;
      int is_cut = 0;
      UF_CALL(UF_MODL_ask_list_item(all, i, &face));
      for (int k = 0; k < cut_count && !is_cut; ++k) {
        tag_t c = NULL_TAG;
        UF_CALL(UF_MODL_ask_list_item(cut, k, &c));
        is_cut = c == face;
      }
      if (!is_cut) UF_CALL(UF_OBJ_set_translucency(face, 100));
    }
    UF_MODL_delete_list(&all);
  }
  UF_MODL_delete_list(&cut);
}

/* The insert out of the block, keeping the insert; a copy of it on layer
   254 when that fails. 0 after create_box_03: when nothing could cut. */
static int subtract_insert(const face_box_state *s) {
  tag_t feature = NULL_TAG;
  if (UF_MODL_subtract_bodies_with_retained_options(s_run.block, s_run.insert, FALSE, TRUE, &feature) == 0) {
    if (feature != NULL_TAG) colour_cut_faces(feature, s);
    return 1;
  }
  tag_t copy = NULL_TAG, insert = s_run.insert;
  const double zero[3] = {0, 0, 0};
  if (!elec_pw_tran_more_solid(&insert, &copy, zero, 1, 2) || copy == NULL_TAG) {
    show_dialog_text(TEXT_NOT_SUBTRACTED);
    return 0;
  }
  UF_CALL(UF_OBJ_set_layer(copy, 254));
  int before = count_solid_bodies();
  if (UF_CALL(UF_MODL_subtract_bodies(s_run.block, copy)) != 0) {
    UF_OBJ_delete_object(copy);
    show_dialog_text(TEXT_NOT_SUBTRACTED);
    return 0;
  }
  /* The copy is used up: each body more than before minus one is a piece. */
  int pieces = count_solid_bodies() - before + 2;
  if (pieces > 1 && MY_lang_block_read(&s_dialog_block)) {
    char message[2 * FRAME_TEXT_BUFSIZE + 16];
    snprintf(message, sizeof message, "%s %d %s", s_dialog_texts[TEXT_PIECES_BEFORE], pieces,
             s_dialog_texts[TEXT_PIECES_AFTER]);
    uc1601(message, 1);
  }
  return 1;
}

/* The block trimmed back to the plane of every picked planar face. */
static void trim_block_by_picked_planes(void) {
  for (int i = 0; i < s_run.face_count; ++i) {
    int type = 0;
    double point[3], dir[3], radius = 0, rad_data = 0;
    if (UF_CALL(wf_ask_face_direction(s_run.faces[i], &type, point, dir, &radius, &rad_data)) != 0 ||
        type != UF_MODL_PLANAR_FACE)
      continue;
    tag_t plane = NULL_TAG, feature = NULL_TAG;
    if (UF_CALL(UF_MODL_create_fixed_dplane(point, dir, &plane)) != 0) continue;
    UF_CALL(UF_MODL_trim_body(s_run.block, plane, 1, &feature));
    remove_body_parms(s_run.block);
    UF_OBJ_delete_object(plane);
  }
}

/* Builds the block from the dialog's margins round the faces' box picked
   at the start, always along the absolute axes; with apply the insert is
   subtracted, blanked and the block trimmed as set. 1, or 0 after its
   message. */
static int create_box(int dialog_id, int apply) {
  if (s_run.face_count <= 0) {
    show_dialog_text(TEXT_NO_FACES);
    return 0;
  }
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return 0;
  const face_box_state *s = &s_state;
  double min[3], max[3];
  for (int a = 0; a < 3; ++a) {
    min[a] = s_run.box_min[a] - wf_ask_real(dialog_id, kExtentItems[2 * a + 1]);
    max[a] = s_run.box_max[a] + wf_ask_real(dialog_id, kExtentItems[2 * a]);
  }
  delete_block();
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t feature = NULL_TAG;
  if (!MY_create_box_abs(&feature, min, max) || UF_CALL(UF_MODL_ask_feat_body(feature, &s_run.block)) != 0) {
    s_run.block = NULL_TAG;
    return 0;
  }
  if (s->translucency != 0) UF_CALL(UF_OBJ_set_translucency(s_run.block, s->translucency));
  UF_CALL(UF_OBJ_set_color(s_run.block, s->block_color));
  if (!apply) return 1;

  if (s->subtract_insert) {
    double distance = 0, guess[3] = {0, 0, 0}, on_block[3], on_insert[3], accuracy = 0;
    if (UF_CALL(UF_MODL_ask_minimum_dist_2(s_run.block, s_run.insert, 0, guess, 0, guess, &distance, on_block,
                                           on_insert, &accuracy)) != 0)
      return 0;
    if (distance > ROD_TOUCH_DISTANCE) {
      show_dialog_text(TEXT_NOT_TOUCHING);
      return 1;
    }
    if (!subtract_insert(s)) return 0;
  }
  if (s->blank_insert) {
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(s_run.insert, &props)) == 0 && props.blank_status == UF_OBJ_NOT_BLANKED)
      UF_CALL(UF_OBJ_set_blank_status(s_run.insert, UF_OBJ_BLANKED));
  }
  if (s->trim_by_planes) trim_block_by_picked_planes();
  return 1;
}

static void copy_margin_to_extents(int dialog_id) {
  double margin = wf_ask_real(dialog_id, FB_ITEM(REAL_1));
  for (int i = 0; i < 6; ++i) wf_set_real(dialog_id, kExtentItems[i], margin);
}

static int on_offset_entered(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  copy_margin_to_extents(dialog_id);
  create_box(dialog_id, 0);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Constructor: the remembered record (or the defaults with the configured
   colours) into the dialog, then the margin into the extents and a preview.
   Without the dialog's texts the dialog closes as it opens. */
static int init_face_box_dialog(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  UF_initialize();
  face_box_state_record(&s_state, &s_record);
  if (!MY_lang_block_read(&s_dialog_block)) {
    UF_terminate();
    return UF_UI_CB_EXIT_DIALOG;
  }
  if (!MY_dlg_record_read_file(ROD_FACE_BOX_STATE_FILE, &s_record)) {
    int block = 0, cut = 0;
    int have_block = config_colour("surface_bound_block_color:", &block);
    int have_cut = config_colour("face_box_elec_body_inter_color:", &cut);
    face_box_state_defaults(&s_state, have_block, block, have_cut, cut);
  }
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  on_offset_entered(dialog_id, client_data, cb);
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.indicator = UF_STYLER_STRING_VALUE;
  cue.value.string = s_dialog_texts[TEXT_CUE];
  UF_STYLER_set_value(dialog_id, &cue);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Destructor: the eleven items to the file, once the constructor set them. */
static int write_face_box_state(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  MY_dlg_record_save(dialog_id, &s_record, ROD_FACE_BOX_STATE_FILE, WF_STATE_WRITE_FAILED);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_face_box_ok(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  create_box(dialog_id, 1);
  UF_terminate();
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_face_box_apply(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  create_box(dialog_id, 1);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Cancel takes the preview away: the run goes on without a block. */
static int on_face_box_cancel(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)client_data;
  (void)cb;
  UF_initialize();
  delete_block();
  UF_terminate();
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_extent_drag(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  create_box(dialog_id, 0);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_translucency_drag(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  (void)cb;
  UF_initialize();
  int value = wf_ask_int(dialog_id, FB_ITEM(SCALE_INT_2));
  if (value != 0 && s_run.block != NULL_TAG) UF_CALL(UF_OBJ_set_translucency(s_run.block, value));
  UF_DISP_refresh();
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_18: the first button picks the faces again (box measured at once),
   the second previews. */
static int on_face_box_repick(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)client_data;
  UF_initialize();
  copy_margin_to_extents(dialog_id);
  if (cb != NULL && cb->value.integer == 0) {
    delete_block();
    release_faces();
    if (MY_select_faces(&s_run.faces, &s_run.face_count, "请选择曲面--用于构建box.") != 1 ||
        s_run.face_count <= 0 || !MY_face_list_box(s_run.faces, s_run.face_count, s_run.box_min, s_run.box_max)) {
      release_faces();
      UF_terminate();
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    UF_CALL(UF_MODL_ask_face_body(s_run.faces[0], &s_run.insert));
  }
  if (s_run.face_count > 0) create_box(dialog_id, 0);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int nothing_to_do(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)client_data;
  (void)cb;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | routine */
static UF_STYLER_callback_info_t s_face_box_callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, init_face_box_dialog},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, write_face_box_state},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, on_face_box_ok},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, on_face_box_apply},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, on_face_box_cancel},
    {FB_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_offset_entered},
    {FB_ITEM(SCALE_REAL_3), UF_STYLER_DRAG_CB, on_extent_drag},
    {FB_ITEM(SCALE_REAL_5), UF_STYLER_DRAG_CB, on_extent_drag},
    {FB_ITEM(SCALE_REAL_7), UF_STYLER_DRAG_CB, on_extent_drag},
    {FB_ITEM(SCALE_REAL_9), UF_STYLER_DRAG_CB, on_extent_drag},
    {FB_ITEM(SCALE_REAL_11), UF_STYLER_DRAG_CB, on_extent_drag},
    {FB_ITEM(SCALE_REAL_13), UF_STYLER_DRAG_CB, on_extent_drag},
    {FB_ITEM(SCALE_INT_2), UF_STYLER_DRAG_CB, on_translucency_drag},
    {FB_ITEM(BLO_18), UF_STYLER_ACTIVATE_CB, on_face_box_repick},
    {FB_ITEM(TOGGLE_24), UF_STYLER_VALUE_CHANGED_CB, nothing_to_do},
    {NULL, 0, NULL},
};

/* Picks the cavity faces, measures their box and opens the face box dialog.
   0 ends the command (texts missing, pick cancelled or empty); else 1 with
   the faces, their box and the block (null when none was built) kept. */
static int run_cylinder_face_box_step(void) {
  if (!MY_lang_block_read(&s_step_block)) return 0;
  if (MY_select_faces(&s_run.faces, &s_run.face_count, s_step_texts[1]) != 1 || s_run.face_count <= 0) {
    release_faces();
    return 0;
  }
  /* Faces that cannot be measured leave the run without faces: the tool
     step then says that there is no round face. */
  if (!MY_face_list_box(s_run.faces, s_run.face_count, s_run.box_min, s_run.box_max)) {
    release_faces();
    return 1;
  }
  UF_CALL(UF_MODL_ask_face_body(s_run.faces[0], &s_run.insert));
  int response = 0;
  MY_dlg_record_forget(&s_record);
  int code = UF_STYLER_create_dialog(SURFACE_BOUND_BLOCK_DIALOG, s_face_box_callbacks,
                                     (int)(sizeof s_face_box_callbacks / sizeof s_face_box_callbacks[0]), NULL,
                                     &response);
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    UF_UI_set_status(message);
    printf("%s\n", message);
  }
  return 1;
}

/* ================= the round tools ================= */

/* The first face of the body of one of the two types (type_b may repeat
   type_a); null when there is none. */
static tag_t first_face_of_type(tag_t body, int type_a, int type_b) {
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t found = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(UF_MODL_ask_face_type(face, &type)) == 0 && (type == type_a || type == type_b)) found = face;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

/* A long cylinder along the picked cylinder's axis with its radius: from
   1000 behind the axis point to 1500 beyond it. The feature or null. */
static tag_t make_cylinder_tool(const double point[3], const double axis[3], double radius) {
  double origin[3];
  for (int a = 0; a < 3; ++a) origin[a] = point[a] - ROD_TOOL_BACK * axis[a];
  char height[64], diameter[64];
  snprintf(height, sizeof height, "%f", ROD_CYLINDER_LENGTH);
  snprintf(diameter, sizeof diameter, "%f", 2.0 * radius);
  double dir[3] = {axis[0], axis[1], axis[2]};
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_cylinder(UF_NULLSIGN, NULL_TAG, origin, height, diameter, dir, &feature)) != 0)
    return NULL_TAG;
  return feature;
}

/* The cone of the picked conical face from 1000 behind its axis point up
   to its apex; to_apex points along the axis towards the apex and slope is
   the radius change per unit length. The feature or null. */
static tag_t make_cone_tool(const double point[3], const double to_apex[3], double radius, double slope) {
  double origin[3];
  for (int a = 0; a < 3; ++a) origin[a] = point[a] - ROD_TOOL_BACK * to_apex[a];
  char height[64], base[64], top[64];
  snprintf(height, sizeof height, "%f", radius / slope + ROD_TOOL_BACK);
  snprintf(base, sizeof base, "%f", 2.0 * radius + 2.0 * ROD_TOOL_BACK * slope);
  snprintf(top, sizeof top, "%f", 0.0);
  char *diameters[2] = {base, top};
  double dir[3] = {to_apex[0], to_apex[1], to_apex[2]};
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_cone1(UF_NULLSIGN, origin, height, diameters, dir, &feature)) != 0) return NULL_TAG;
  return feature;
}

/* Makes the tool of one picked round face: its side face replaced by the
   picked face, blanked and added to the table. 1 when made or skipped, 0
   after "面处理失败." when the replacement failed. */
static int make_face_tool(tag_t picked, int type, const double point[3], const double dir[3], double radius,
                          double half_angle) {
  tag_t feature = NULL_TAG;
  if (type == UF_MODL_CYLINDRICAL_FACE) {
    s_run.cylinder_seen = 1;
    if (!s_run.cone_seen)
      for (int a = 0; a < 3; ++a) s_run.base_face_dir[a] = -dir[a];
    feature = make_cylinder_tool(point, dir, radius);
  } else {
    /* The kernel's cone axis may run either way: the radius grows along it
       when the half angle is positive. The tool runs towards the apex. */
    double to_apex[3];
    for (int a = 0; a < 3; ++a) to_apex[a] = half_angle > 0 ? -dir[a] : dir[a];
    if (!s_run.cone_seen) {
      s_run.cone_seen = 1;
      for (int a = 0; a < 3; ++a) s_run.base_face_dir[a] = -to_apex[a];
    }
    double slope = tan(fabs(half_angle));
    if (slope > 1e-9) feature = make_cone_tool(point, to_apex, radius, slope);
  }
  if (feature == NULL_TAG) return 1;
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) {
    delete_feature(feature);
    return 1;
  }
  tag_t side = type == UF_MODL_CYLINDRICAL_FACE ? first_face_of_type(body, UF_MODL_CYLINDRICAL_FACE, UF_MODL_CYLINDRICAL_FACE)
                                                : first_face_of_type(body, UF_MODL_CYLINDRICAL_FACE, UF_MODL_CONICAL_FACE);
  if (side != NULL_TAG) {
    tag_t replaced = NULL_TAG;
    if (UF_CALL(UF_MODL_create_replace_face(&side, 1, NULL, 0, picked, FALSE, &replaced)) != 0) {
      delete_feature(feature);
      uc1601("面处理失败.", 1);
      return 0;
    }
  }
  UF_CALL(UF_OBJ_set_blank_status(body, UF_OBJ_BLANKED));
  s_run.tools[s_run.tool_count++] = body;
  return 1;
}

/* One tool per picked cylinder or cone, united, then the block intersected
   with them. 1 when the block is now the electrode, else 0 after a message. */
static int build_cylinder_cone_tools(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  s_run.cone_seen = 0;
  int over = 0;
  for (int i = 0; i < s_run.face_count; ++i) {
    int type = 0;
    double point[3], dir[3], radius = 0, half_angle = 0;
    if (UF_CALL(wf_ask_face_direction(s_run.faces[i], &type, point, dir, &radius, &half_angle)) != 0) continue;
    if (type != UF_MODL_CYLINDRICAL_FACE && type != UF_MODL_CONICAL_FACE) continue;
    if (s_run.tool_count == ROD_MAX_TOOLS) {
      if (!over) uc1601("选择的圆柱与圆锥面超过 52 个, 只用前 52 个构建电极.", 1);
      over = 1;
      continue;
    }
    if (!make_face_tool(s_run.faces[i], type, point, dir, radius, half_angle)) return 0;
  }
  if (s_run.tool_count == 0) {
    uc1601("你选择的曲面中没有圆锥或圆柱面, 将不能构建圆柱电极!", 1);
    return 0;
  }
  for (int i = 1; i < s_run.tool_count; ++i) {
    if (UF_CALL(UF_MODL_unite_bodies(s_run.tools[0], s_run.tools[i])) == 0) continue;
    uc1601("你选择的多个面的相距的距太近, 将只构建其中的一个或多个圆柱与圆锥!", 1);
    for (int k = i; k < s_run.tool_count; ++k) UF_OBJ_delete_object(s_run.tools[k]);
    s_run.tool_count = i;
    break;
  }
  if (s_run.block == NULL_TAG || UF_CALL(UF_MODL_intersect_bodies(s_run.block, s_run.tools[0])) != 0) {
    uc1601("intersect err!", 1);
    return 0;
  }
  return 1;
}

/* ================= extrusion and base ================= */

/* The first planar face of the body whose normal, rounded to 3 decimals,
   equals dir rounded so, and only when that is an axis direction; out is
   written only when one is found. Always 1. */
static int check_cylinder_body_faces(tag_t body, const double dir[3], tag_t *out) {
  double d[3];
  for (int a = 0; a < 3; ++a) d[a] = MY_round_to_decimals(dir[a], 3);
  int along_axis = fabs(d[2]) == 1.0 || fabs(d[1]) == 1.0 || fabs(d[0]) == 1.0;
  uf_list_p_t faces = NULL;
  int count = 0;
  if (!along_axis || body == NULL_TAG || UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 1;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double point[3], n[3], radius = 0, rad_data = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(wf_ask_face_direction(face, &type, point, n, &radius, &rad_data)) != 0 ||
        type != UF_MODL_PLANAR_FACE)
      continue;
    if (MY_round_to_decimals(n[0], 3) == d[0] && MY_round_to_decimals(n[1], 3) == d[1] &&
        MY_round_to_decimals(n[2], 3) == d[2]) {
      *out = face;
      break;
    }
  }
  UF_MODL_delete_list(&faces);
  return 1;
}

/* The electrode's end face extruded: found without a pick for cones alone,
   else picked (a cylinder's base direction follows the first picked face).
   1 when the extrusion dialog closed with OK. */
static int run_rod_extrude(void) {
  if (!MY_lang_block_read(&s_extrude_block)) return 0;
  tag_t *faces = NULL;
  int count = 0;
  if (s_run.cone_seen && !s_run.cylinder_seen) {
    tag_t face = NULL_TAG;
    check_cylinder_body_faces(s_run.block, s_run.base_face_dir, &face);
    int error = 0;
    if (face != NULL_TAG && (faces = (tag_t *)UF_allocate_memory((unsigned int)sizeof(tag_t), &error)) != NULL) {
      faces[0] = face;
      count = 1;
    }
  }
  if (count == 0) {
    if (MY_select_faces(&faces, &count, s_extrude_texts[1]) != 1 || count <= 0) {
      if (faces != NULL) UF_free(faces);
      return 0;
    }
    double normal[3];
    if (s_run.cylinder_seen && ask_face_centre_normal(faces[0], normal) &&
        normal[0] * s_run.base_face_dir[0] + normal[1] * s_run.base_face_dir[1] + normal[2] * s_run.base_face_dir[2] < 0)
      for (int a = 0; a < 3; ++a) s_run.base_face_dir[a] = -s_run.base_face_dir[a];
  }
  return run_rod_extrude_step(faces, count, &s_run.extrusion_body);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    UF_UI_set_status(message);
    return;
  }
  memset(&s_run, 0, sizeof s_run);
  if (restrict_nx_versio() && run_cylinder_face_box_step()) {
    build_cylinder_cone_tools();
    if (run_rod_extrude()) {
      check_cylinder_body_faces(s_run.extrusion_body, s_run.base_face_dir, &s_run.base_face);
      /* The dialog is modal: the record outlives it on this stack frame. */
      elec_base_module module;
      elec_base_module_init(&module, &kRodBase);
      run_elec_base_step_on_face(&module, s_run.base_face);
    }
  }
  release_faces();
  code = UF_terminate();
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    UF_UI_set_status(message);
  }
}
