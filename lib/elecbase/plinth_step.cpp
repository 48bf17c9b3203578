/* Step c of the workflow: the electrode base. The user picks the faces at
   which the base is to sit (the first one gives its direction); the base
   dialog shows and builds the base; after OK the step intersects a two-angle
   block, unites the base with the electrode, checks the result against the
   other solids, hands the new electrode to the spark-gap and engraving
   modules and files it on its layer. Back and Cancel in the dialog undo
   everything the step made. The work coordinate system is set back as it was
   on every way out. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <stdio.h>
#include <string.h>

#include "engrave_module.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "elec_base_module.h"
#include "call_report.h"

#define BASE_DIALOG "sinker_plinth_setup_dlg_kx.dlg"

static char s_step_texts[3][WF_TEXT_BUFSIZE];

void determine_layer_have_soli(int layer) {
  tag_t object = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) continue;
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) continue;
    char first[WF_TEXT_BUFSIZE], last[WF_TEXT_BUFSIZE];
    if (read_lang_text("determine_layer_have_soli_01:", first, WF_BASE_CATALOGUE) &&
        read_lang_text("determine_layer_have_soli_02:", last, WF_BASE_CATALOGUE)) {
      char message[2 * WF_TEXT_BUFSIZE + 16];
      snprintf(message, sizeof message, "%s %d %s", first, layer, last);
      uc1601(message, 1);
    }
    return;
  }
}

/* The pick box: the box of all faces, with the electrode-side bound of the
   base axis taken from the first face's own box. */
static void build_pick_box(int direction, const double all_min[3], const double all_max[3],
                           const double first_min[3], const double first_max[3], plinth_pick_box *box) {
  box->direction = direction;
  memcpy(box->min, all_min, sizeof box->min);
  memcpy(box->max, all_max, sizeof box->max);
  int axis = direction == 1 || direction == -1 ? 2 : (direction == 2 || direction == -2 ? 1 : 0);
  if (direction > 0) box->min[axis] = first_min[axis];
  else box->max[axis] = first_max[axis];
}

static void restore_wcs(tag_t wcs) {
  if (wcs != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(wcs));
}

static void free_picked_faces(elec_base_module *m) {
  if (m->static_sel_face_p != NULL) UF_free(m->static_sel_face_p);
  m->static_sel_face_p = NULL;
  m->sel_face_count = 0;
}

static void run_modules_after_ok(elec_base_module *m) {
  tag_t electrodes[1] = {m->run.base_tag};
  if (m->run.run_spark_gap) run_spark_gap_module_as(electrodes, 1, m->params->spark_edition);
  if (!m->params->engrave_after_ok || m->run.elec_name[0] == '\0') return;
  if (m->run.elec_side_kz)
    run_side_engrave_module(electrodes, 1, m->run.side_kz_disp_dlg);
  if (m->run.elec_top_kz)
    run_top_engrave_module(electrodes, 1, m->run.top_kz_disp_dlg);
}

void advance_work_layer(void) {
  int layer = 0;
  // Read as 0 the layer would step to layer 1, and the next electrode
  // would go in among the first ones: the layer stays (the read listed).
  if (UF_CALL(UF_LAYER_ask_work_layer(&layer)) != 0 || layer < 1) return;
  if (layer >= 255) {
    MY_show_catalogue_text("ufusr_03:", WF_BASE_CATALOGUE);
    return;
  }
  UF_CALL(UF_LAYER_set_status(layer + 1, UF_LAYER_WORK_LAYER));
  UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
}

static void file_on_save_layer(const elec_base_module *m) {
  int layer = m->run.elec_save_layer;
  if (layer >= 1 && layer <= 255) {
    determine_layer_have_soli(layer);
    UF_CALL(UF_OBJ_set_layer(m->run.base_tag, layer));
    if (m->run.line_tag != NULL_TAG) UF_CALL(UF_OBJ_set_layer(m->run.line_tag, layer));
  }
  int status = 0;
  if (layer < 1 || layer > 255 || UF_CALL(UF_LAYER_ask_status(layer, &status)) != 0) return;
  if (m->run.elec_save_layer_off && status == UF_LAYER_ACTIVE_LAYER)
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  else if (!m->run.elec_save_layer_off && status == UF_LAYER_INACTIVE_LAYER)
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
}

/* The block base: the WCS turned parallel to the absolute axes, the
   direction from the first face's normal, the pick box in the base's
   frame (start_wcs, read with the box). 0 when the command cannot go on. */
static int start_on_turned_wcs(elec_base_module *m, const double all_min[3], const double all_max[3]) {
  if (!align_wcs_axes()) return 0;
  int direction = 1;
  double first_min[3], first_max[3];
  if (!calcul_dir_and_hig(m, m->static_sel_face_p[0], &direction, first_min, first_max)) return 0;
  build_pick_box(direction, all_min, all_max, first_min, first_max, &m->box);
  if (m->framed) return calc_elec_disp_height_in_frame(m, m->static_sel_face_p, m->sel_face_count, direction);
  return calc_elec_disp_height(m, m->static_sel_face_p, m->sel_face_count, direction);
}

/* The box of the picked faces in the base's frame: the WCS the command
   found (or the workflow started in) when it is turned, else absolute. */
static int box_picked_faces(elec_base_module *m, double all_min[3], double all_max[3]) {
  if (m->params->on_work_frame)
    return MY_face_list_box_wcs(m->static_sel_face_p, m->sel_face_count, all_min, all_max);
  if (!read_start_work_frame(m)) return 0;
  if (!base_frame_from_start(m, m->static_sel_face_p[0])) return 0;
  return base_frame_face_list_box(m, m->static_sel_face_p, m->sel_face_count, all_min, all_max);
}

/* The work-frame edition: the WCS as it is, the pick box in its
   coordinates with the level from the first face's lowest point, the base
   along WCS +Z. 0 when the command cannot go on. */
static int start_on_work_frame(elec_base_module *m, const double all_min[3], const double all_max[3]) {
  if (!read_start_work_frame(m)) return 0;
  m->framed = 1;
  double point[3], first_min[3], first_max[3];
  if (!ask_face_centre_point_normal(m->static_sel_face_p[0], m->pick_face_normal, point)) return 0;
  if (!MY_face_box_dist_method_wcs(m->static_sel_face_p[0], first_min, first_max)) return 0;
  build_pick_box(1, all_min, all_max, first_min, first_max, &m->box);
  return calc_elec_disp_height_wcs(m, m->static_sel_face_p, m->sel_face_count);
}

/* A base in the insert would burn the steel it lies in: after OK such a
   base is taken back with everything the step made, and the workflow stops
   there with the electrode's name, whatever the base dialog's check showed
   before. Other solids it runs into (a neighbour the user may unite) stay
   in the listing, as before. 1 when stopped. */
static int stopped_for_base_in_insert(elec_base_module *m, int response, UF_UNDO_mark_id_t mark) {
  if (!m->run.ok_done || response == UF_UI_DIALOG_BACK || response == UF_UI_DIALOG_CANCEL) return 0;
  const int failed_before = MY_reported_call_failures();
  tag_t insert = base_lies_in_insert(m, m->run.base_tag);
  const bool unchecked = MY_reported_call_failures() != failed_before;
  if (insert == NULL_TAG && !unchecked) return 0;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  if (insert != NULL_TAG) report_base_in_solid(m->run.elec_name, insert);
  else report_overlap_check_failed(m->run.elec_name);
  m->run.ok_done = 0;
  return 1;
}

/* Lists the finished electrode's overlaps; a listing a failed call left
   unfinished (reported) takes the step back, as a base in the insert does:
   an overlap not listed would pass for none. 1 when taken back. */
static int overlaps_unlisted(elec_base_module *m, UF_UNDO_mark_id_t mark) {
  const int failed_before = MY_reported_call_failures();
  list_elec_overlaps(m->run.base_tag, m->run.elec_name);
  if (MY_reported_call_failures() == failed_before) return 0;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  report_overlap_check_failed(m->run.elec_name);
  m->run.ok_done = 0;
  return 1;
}

/* The step: faces picked, or the one given face when use_given. */
/* Cancel, a base that cannot be built or joined, and a base that lies in
   the insert go back to the step's mark: without it they would leave the
   base in the part, so the step stops before it starts (the report says
   why, the picked faces are let go). */
static int set_step_mark(elec_base_module *m, UF_UNDO_mark_id_t *mark) {
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, mark)) == 0) return 1;
  free_picked_faces(m);
  return 0;
}

static int run_base_step(elec_base_module *m, int use_given, tag_t given_face) {
  for (int i = 0; i < 3; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_step_texts[i], WF_BASE_CATALOGUE)) return 0;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_step_texts[0], 1);
    return 0;
  }
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return 0;
  elec_base_module_init(m, m->params);
  if (use_given) {
    int error = 0;
    m->static_sel_face_p = (tag_t *)UF_allocate_memory((unsigned int)sizeof(tag_t), &error);
    if (m->static_sel_face_p == NULL) return 0;
    m->static_sel_face_p[0] = given_face;
    m->sel_face_count = 1;
  } else if (MY_select_faces(&m->static_sel_face_p, &m->sel_face_count, s_step_texts[1]) != 1 ||
             m->sel_face_count <= 0) {
    free_picked_faces(m);
    return 0;
  }
  double all_min[3], all_max[3];
  if (!box_picked_faces(m, all_min, all_max)) {
    free_picked_faces(m);
    return 0;
  }
  /* Every picked face sizes the base; past that the extrusion and offset
     tables hold 500 faces, and the rest is not used. */
  if (m->sel_face_count > WF_MAX_BASE_FACES) m->sel_face_count = WF_MAX_BASE_FACES;
  UF_UNDO_mark_id_t mark = 0;
  if (!set_step_mark(m, &mark)) return 0;
  /* The work-frame edition never changes the WCS: nothing to set back. */
  tag_t wcs = NULL_TAG;
  if (!m->params->on_work_frame) UF_CALL(UF_CSYS_ask_wcs(&wcs));
  int started = m->params->on_work_frame ? start_on_work_frame(m, all_min, all_max)
                                         : start_on_turned_wcs(m, all_min, all_max);
  if (!started) {
    restore_wcs(wcs);
    free_picked_faces(m);
    return 0;
  }
  m->run.ok_done = 0;
  /* The module keeps its own record (read by the constructor, written by
     the destructor): the runner brackets the steps. */
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, m->params->dialog_file != NULL ? m->params->dialog_file : BASE_DIALOG,
                 NULL, NULL, NULL);
  dialog.open = elec_base_dlg_constructor;
  dialog.ok = elec_base_ok_cb;
  dialog.back = on_base_dlg_back;
  dialog.cancel = on_base_dlg_cancel;
  dialog.close = elec_base_dlg_destructor;
  dialog.items = m->params->items != NULL ? m->params->items : g_plinth_items;
  dialog.item_count = m->params->items != NULL ? m->params->item_count : g_plinth_item_count;
  dialog.flags = MY_DIALOG_NO_APPLY;
  dialog.user = m;
  MY_dialog_run(&dialog);
  int response = dialog.response;
  restore_wcs(wcs);
  if (m->run.ok_done && m->run.static_two_angle_base_body != NULL_TAG) {
    UF_CALL(UF_MODL_operations(m->run.base_tag, m->run.static_two_angle_base_body, UF_UNSIGNED));
    m->run.static_two_angle_base_body = NULL_TAG;
  }
  if (stopped_for_base_in_insert(m, response, mark)) {
    free_picked_faces(m);
    return 1;
  }
  int joined = 1;
  if (m->run.ok_done) {
    if (m->run.unite_mode == 1) joined = manual_boolea(m);
    else if (m->run.unite_mode == 2) joined = auto_boolea(m);
    if (joined && m->state.elec_mr_interference) check_elec_interference(m->run.base_tag);
  }
  if (response == UF_UI_DIALOG_BACK || response == UF_UI_DIALOG_CANCEL || !m->run.ok_done) {
    /* An OK that could not build the base whole (said where it failed)
       leaves nothing of it, as Cancel does. */
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  } else if (!joined) {
    /* A base apart from its head is no electrode: named, gapped and filed
       it would pass for one on the sheets and blank lists. */
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    report_unite_stopped(m->run.elec_name);
    m->run.ok_done = 0;
  } else if (m->run.ok_done) {
    /* The base dialog's warning of a base inside the insert goes when the
       dialog closes: the finished electrode's overlaps stay in the listing.
       Only a base that OK finished goes to the modules: a failed build
       would hand them a half-made electrode. */
    if (!overlaps_unlisted(m, mark)) run_modules_after_ok(m);
  }
  if (m->run.set_next_layer_work_layer && m->run.ok_done) advance_work_layer();
  if (m->run.use_elec_save_layer && m->run.ok_done) file_on_save_layer(m);
  free_picked_faces(m);
  return 1;
}

int run_elec_base_step_with(elec_base_module *m) { return run_base_step(m, 0, NULL_TAG); }

int run_elec_base_step_on_face(elec_base_module *m, tag_t face) { return run_base_step(m, 1, face); }

const elec_base_params kWorkflowElecBase = {WF_BASE_STATE_FILE, 0, 1, &kWorkflowSparkEdition, NULL, 0, NULL, NULL, 0, NULL};

void elec_base_module_init(elec_base_module *m, const elec_base_params *params) {
  memset(m, 0, sizeof *m);
  m->params = params;
  m->elec_tip_level = WF_TIP_NOT_MEASURED;
  m->menu_index = -1;
}

int run_elec_base_step(void) {
  /* The dialog is modal: the record outlives it on this stack frame. */
  elec_base_module module;
  elec_base_module_init(&module, &kWorkflowElecBase);
  return run_elec_base_step_with(&module);
}
