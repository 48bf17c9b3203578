/* The live preview of the electrode base while its dialog is open, the value
   checks shared with OK, the optional extrusions of the picked faces, and the
   undercut check that highlights faces facing toward the base side. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "elec_base_module.h"
#include "call_report.h"

// Checks the dialog's values and, when they hold, rebuilds the base from them. The dialog items
// carry the data between steps: the size and position routines write them and update_base_preview
// reads them back, so anything that changes the position has to write its items before the preview
// runs. Switching extrusions on or off replaces the extruded bodies first and then refreshes the
// level and the preview. The undercut check stands apart from this path and works on the bodies of
// the picked faces.
static const char *const kDkKeys[2] = {"check_dk_fac_01:", "check_dk_fac_02:"};
// Slot 0 holds the question put when check_dk_fac is asking, slot 1 the notice shown when it is
// not.
static char s_dk_texts[2][WF_TEXT_BUFSIZE];
static MY_lang_block s_dk_block = {WF_BASE_CATALOGUE, kDkKeys, 2, s_dk_texts, 0};

/* base_dlg_05 .. base_dlg_11 of the dialog's texts */
static int check_text(int key) {
  (void)key;
  return base_dialog_texts_read();
}

// Returns 1 when all values hold. Otherwise the number of the failing check also selects the
// message, and 0 is returned. Length and width are checked here but not kept in m.
int plinth_value_checks(elec_base_module *m, int dialog_id, int store_in_state) {
  double length = wf_ask_real(dialog_id, BASE_ITEM(REAL_3));
  double width = wf_ask_real(dialog_id, BASE_ITEM(REAL_4));
  double height = wf_ask_real(dialog_id, BASE_ITEM(REAL_5));
  double radius = wf_ask_real(dialog_id, BASE_ITEM(REAL_7));
  double chamfer = wf_ask_real(dialog_id, BASE_ITEM(REAL_8));
  int failing = plinth_value_check(length, width, height, radius, chamfer);
  /* What passed before the failing check is taken, as the checks go in order. */
  if (failing == 0 || failing > 7) m->run.base_height = height;
  // With failing at 8 the new height is taken, while radius and chamfer keep what the run record
  // held before.
  if (failing == 0 || failing > 8) m->run.corner_radius = radius;
  if (failing == 0 || failing > 9) m->run.chamfer_size = chamfer;
  // The state is filled from the run record, not from the dialog, so a rejected value does not
  // reach it.
  if (store_in_state) {
    m->state.base_height = m->run.base_height;
    m->state.corner_radius = m->run.corner_radius;
    m->state.chamfer_size = m->run.chamfer_size;
  }
  if (failing == 0) return 1;
  if (check_text(failing)) uc1601(base_dialog_text(failing), 1);
  return 0;
}

/* Recomputes the position when TOGGLE_15 or TOGGLE_18 changed since the last
   computation, TOGGLE_15 first. */
static void follow_position_options(elec_base_module *m, int dialog_id) {
  // position_wcs and position_exact hold the options the position was last computed with. While
  // neither changes, the position items are left alone and a position typed by the user survives
  // the preview.
  if (m->run.use_wcs_coords != m->position_wcs) {
    update_base_size_labels(m, dialog_id);
    m->position_wcs = m->run.use_wcs_coords;
  }
  if (m->run.exact_centre != m->position_exact) {
    update_base_size_labels(m, dialog_id);
    m->position_exact = m->run.exact_centre;
  }
}

int update_base_preview(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  // A failed check skips the rebuild, so the base shown before stays as it is.
  if (plinth_value_checks(m, dialog_id, 0)) {
    m->run.chamfer_corner = wf_ask_int(dialog_id, BASE_ITEM(RADIO_9));
    /* The work-frame dialog measures in the WCS throughout: no TOGGLE_15. */
    if (!m->params->on_work_frame) m->run.use_wcs_coords = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_15));
    m->run.translucent_face = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_12));
    m->run.exact_centre = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_18));
    // Has to come before the position is read below, since it may rewrite REAL_0 to REAL_2.
    follow_position_options(m, dialog_id);
    double x = wf_ask_real(dialog_id, BASE_ITEM(REAL_0)), y = wf_ask_real(dialog_id, BASE_ITEM(REAL_1));
    double z = wf_ask_real(dialog_id, BASE_ITEM(REAL_2));
    m->run.base_translucency = wf_ask_int(dialog_id, BASE_ITEM(SCALE_INT_13));
    double length = wf_ask_real(dialog_id, BASE_ITEM(REAL_3)), width = wf_ask_real(dialog_id, BASE_ITEM(REAL_4));
    // The offsets are measured from the new base body, so they are made only once it has been
    // built.
    if (create_bas(m, dialog_id, x, y, z, length, width)) create_append_offse(m);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Takes away the extrusions of the last add-extrusion call. */
static void remove_face_extrusions(elec_base_module *m) {
  for (int i = 0; i < WF_MAX_BASE_FACES && m->append_offset_feat[i] != NULL_TAG; ++i) {
    UF_OBJ_delete_object(m->append_offset_feat[i]);
    m->append_offset_feat[i] = NULL_TAG;
  }
  for (int i = 0; i < m->extrude_top_count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &body) != 0) continue;
    UF_OBJ_delete_object(body);
  }
  // With the count at zero, position_box and create_append_offse go back to the picked faces.
  m->extrude_top_count = 0;
}

int on_add_extrude_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  elec_base_module *m = elec_base_of(dialog);
  int on = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_16));
  wf_set_sensitive(dialog_id, BASE_ITEM(REAL_14), on);
  double distance = wf_ask_real(dialog_id, BASE_ITEM(REAL_14));
  // Done for on and off alike: a repeated call with a new distance replaces the extrusions and
  // does not stack a second set on them.
  remove_face_extrusions(m);
  if (on) add_face_extrusions(m, m->static_sel_face_p, m->sel_face_count, distance);
  if (m->params->after_extrusions != NULL) {
    m->params->after_extrusions(dialog_id, dialog);
  } else {
    // Writes the level along the base axis into its position item, which the preview then reads;
    // in the other order the base would be built at the old level.
    update_base_axis_level(m, dialog_id);
    update_base_preview(dialog_id, dialog, cb);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int dk_text(int index) {
  (void)index;
  return MY_lang_block_read(&s_dk_block);
}

/* Highlights the undercut faces of one picked face's body; 1 when any. The
   normals are taken into the base's frame, where d lies. */
static int highlight_undercuts_of(const elec_base_module *m, tag_t picked, int direction, const double d[3],
                                  double tol) {
  tag_t body = NULL_TAG;
  uf_list_p_t faces = NULL;
  int count = 0, found = 0;
  if (UF_CALL(UF_MODL_ask_face_body(picked, &body)) != 0) return 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double n[3], small = 0, large = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    // Only the face handed in is left out. Of two picks on one body, each is still judged in the
    // other's pass.
    if (face == picked || !ask_face_centre_normal(face, n)) continue;
    // Input and output may be the same array, as the product is formed in a local copy first.
    base_frame_vector_from_work(m, n, n);
    if (UF_CALL(UF_MODL_ask_vector_angle((double *)d, n, &small, &large)) != 0) continue;
    if (undercut_face(direction, n, small, tol)) {
      UF_CALL(UF_DISP_set_highlight(face, 1));
      found = 1;
    }
  }
  UF_MODL_delete_list(&faces);
  return found;
}

// Returns 1 to go on and 0 to stop. Without asking, found undercuts are only announced and the
// result stays 1, unless the notice's text cannot be read.
int check_dk_fac(elec_base_module *m, double tol_degrees, int asking) {
  const plinth_pick_box *box = &m->box;
  double d[3];
  if (!base_direction_vector(box->direction, d)) return 1;
  int found = 0;
  // Each pick is visited even after a hit, so that the undercuts of all the picked bodies light up
  // together.
  for (int i = 0; i < m->sel_face_count; ++i)
    found |= highlight_undercuts_of(m, m->static_sel_face_p[i], box->direction, d, tol_degrees);
  if (!asking) {
    if (found) {
      if (!dk_text(1)) return 0;
      uc1601(s_dk_texts[1], 1);
    }
    return 1;
  }
  if (!found) return 1;
  if (!dk_text(0)) return 0;
  // Only the answer 1 lets the caller go on; any other answer counts as a stop.
  return MY_ask_yes_back_no(s_dk_texts[0]) == 1;
}
