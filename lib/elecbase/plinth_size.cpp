/* Size, position and labels of the electrode base dialog: the start size
   from the pick box, the recomputations when the side allowance or the grid
   option changes, the base position with its offsets and whole-millimetre
   rounding, the level after extrusions, and the total-height label. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_styler.h"
#include "elec_base_module.h"
#include "call_report.h"

// Turns the pick box, or the extrusion tops, into the size and position numbers of the dialog.
// Results go into the dialog items and not into a record of their own: the two change handlers
// write the items first and then call the preview, which builds from what it reads there. The side
// allowance is the value kept in the module between calls, so that a later grid change can use it.
// Sizes come from the pick box; the position routines that follow extrusions go through
// position_box.
static const char *const kPositionItems[3] = {BASE_ITEM(REAL_0), BASE_ITEM(REAL_1), BASE_ITEM(REAL_2)};
// Indexed like kPositionItems, by the coordinate axis 0 to 2 that base_axes also gives.
static const char kAxisLetters[3] = {'x', 'y', 'z'};

/* base_dlg_01: (position) and base_dlg_02: (size) of the dialog's texts. */
static int label_text(int index) {
  (void)index;
  // The texts are read together, so the index makes no difference here; 0 means that no label can
  // be written.
  return base_dialog_texts_read();
}

/* The pick box, mapped corner by corner into WCS coordinates when asked. */
static void pick_box_in(const plinth_pick_box *box, int to_wcs, double min[3], double max[3]) {
  memcpy(min, box->min, 3 * sizeof(double));
  memcpy(max, box->max, 3 * sizeof(double));
  if (!to_wcs) return;
  // Two corners describe the box only while the WCS axes run parallel to the box's. With the WCS
  // origin at x = 10, a box from 30 to 50 becomes 20 to 40 and its extent stays 20.
  UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, box->min, UF_CSYS_ROOT_WCS_COORDS, min));
  UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, box->max, UF_CSYS_ROOT_WCS_COORDS, max));
}

/* The box the position is taken from: the extrusion tops when there are
   any (falling back to the pick box when one fails), else the pick box. */
static void position_box(const elec_base_module *m, double min[3], double max[3]) {
  const plinth_pick_box *box = &m->box;
  memcpy(min, box->min, 3 * sizeof(double));
  memcpy(max, box->max, 3 * sizeof(double));
  // The union is gathered apart from min and max, so that a top that cannot be measured leaves the
  // pick box in them untouched.
  if (m->extrude_top_count > 0) {
    double umin[3], umax[3];
    int ok = 1;
    for (int i = 0; i < m->extrude_top_count && ok; ++i) {
      double fmin[3], fmax[3];
      // Measured in the base's own frame, the same one the mapping test further down goes by.
      ok = base_frame_face_box(m, m->extrude_top_face[i], fmin, fmax);
      for (int a = 0; a < 3 && ok; ++a) {
        if (i == 0 || fmin[a] < umin[a]) umin[a] = fmin[a];
        if (i == 0 || fmax[a] > umax[a]) umax[a] = fmax[a];
      }
    }
    if (ok) {
      memcpy(min, umin, sizeof umin);
      memcpy(max, umax, sizeof umax);
    }
  }
  // False for a framed base: its boxes are already in frame coordinates, and mapping them again
  // would shift them. The corners go through a and b, so no array is both input and output of the
  // mapping.
  if (base_position_in_wcs(m)) {
    double a[3], b[3];
    UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, min, UF_CSYS_ROOT_WCS_COORDS, a));
    UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, max, UF_CSYS_ROOT_WCS_COORDS, b));
    memcpy(min, a, sizeof a);
    memcpy(max, b, sizeof b);
  }
}

// Gives the size the dialog opens with. 0 means that there is no usable size: an unknown
// direction, a failed start size or a failed grid rounding.
int plinth_start_size(elec_base_module *m, int dialog_id, double *length, double *width) {
  const plinth_pick_box *box = &m->box;
  double min[3], max[3];
  pick_box_in(box, base_position_in_wcs(m), min, max);
  int first, second, axis;
  if (!base_axes(box->direction, &first, &second, &axis)) return 0;
  double e1 = max[first] - min[first], e2 = max[second] - min[second];
  if (!base_start_size(e1, e2, m->state.single_add_number, m->state.single_add_number_y, m->state.base_min_width, 0,
                       0, length, width))
    return 0;
  if (m->state.round_size_to_grid && !round_base_size_to_grid_shown(length, width, m->state.grid_margin)) return 0;
  // Length and width are already set at this point, so unreadable texts cost only the labels and
  // the result is still 1.
  if (!label_text(1)) return 1;
  // The 96 spare characters cover the extent, at most 63 from its buffer, and the 10 fixed
  // characters around it; snprintf cuts anything longer.
  char extent[64], label[WF_TEXT_BUFSIZE + 96];
  // Shows the measured extent without allowance or grid rounding, so the user can compare it with
  // the size in the field. The letters x and y stand for the first and second direction of the
  // base, whichever coordinate axes those are.
  snprintf(label, sizeof label, "x %s    ( %s )", base_dialog_text(2), wf_format_decimals(e1, 1, extent, sizeof extent));
  wf_set_label(dialog_id, BASE_ITEM(REAL_3), label);
  snprintf(label, sizeof label, "y %s    ( %s )", base_dialog_text(2), wf_format_decimals(e2, 1, extent, sizeof extent));
  wf_set_label(dialog_id, BASE_ITEM(REAL_4), label);
  return 1;
}

/* L and W from the box's extents and the current side allowance, on the
   grid when asked. 0 when the grid rounding failed. */
static int recomputed_size(const double min[3], const double max[3], int direction, double allowance, int grid,
                           double margin, double *length, double *width) {
  // The allowance counts on both sides: a rounded extent of 20 with an allowance of 3 gives 26
  // before the grid.
  int first, second, axis;
  if (!base_axes(direction, &first, &second, &axis)) return 0;
  *length = wf_round_measured(max[first] - min[first]) + 2.0 * allowance;
  *width = wf_round_measured(max[second] - min[second]) + 2.0 * allowance;
  // Without the grid the rounding is not called and margin has no effect.
  return !grid || round_base_size_to_grid_shown(length, width, margin);
}

int on_base_size_grid_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  const plinth_pick_box *box = &m->box;
  // Depending on the dialog's parameters, the allowance is read fresh from its field or taken as
  // last stored in m. The fresh value is used for this size only and is not stored.
  double allowance = m->params->grid_reads_margin ? wf_ask_real(dialog_id, BASE_ITEM(REAL_31)) : m->side_allowance;
  int grid = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_36));
  double margin = wf_ask_real(dialog_id, BASE_ITEM(REAL_37));
  wf_set_sensitive(dialog_id, BASE_ITEM(REAL_37), grid);
  double length = 0, width = 0;
  // Only extents matter here, so the box is used unmapped and the position items stay as they are.
  // If the rounding fails, the fields and the preview keep their old values.
  if (recomputed_size(box->min, box->max, box->direction, allowance, grid, margin, &length, &width)) {
    wf_set_real(dialog_id, BASE_ITEM(REAL_3), length);
    wf_set_real(dialog_id, BASE_ITEM(REAL_4), width);
    update_base_preview(dialog_id, dialog, NULL);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void set_position_items(int dialog_id, const double position[3]) {
  for (int i = 0; i < 3; ++i) wf_set_real(dialog_id, kPositionItems[i], position[i]);
}

// values is indexed by coordinate axis. With only_axis at 0 or more, just that entry is read and
// just that label changes; a negative value writes all three.
static void set_position_labels(int dialog_id, const double values[3], int only_axis) {
  if (!label_text(0)) return;
  for (int i = 0; i < 3; ++i) {
    if (only_axis >= 0 && i != only_axis) continue;
    char number[64], label[WF_TEXT_BUFSIZE + 96];
    snprintf(label, sizeof label, "%s %c  ( %s )", base_dialog_text(1), kAxisLetters[i],
             wf_format_decimals(values[i], 2, number, sizeof number));
    wf_set_label(dialog_id, kPositionItems[i], label);
  }
}

// Recomputes size and position together, since a new allowance changes both, and rebuilds the
// preview last from the written fields.
int on_side_allowance_entered(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  const plinth_pick_box *box = &m->box;
  base_position_input in;
  memset(&in, 0, sizeof in);
  in.offset_first = wf_ask_real(dialog_id, BASE_ITEM(REAL_6));
  in.offset_second = wf_ask_real(dialog_id, BASE_ITEM(REAL_9));
  m->side_allowance = wf_ask_real(dialog_id, BASE_ITEM(REAL_31));
  int grid = wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_36));
  double margin = wf_ask_real(dialog_id, BASE_ITEM(REAL_37));
  // The box is taken in the coordinates the position fields are given in, because the position is
  // derived from it as well as the size.
  pick_box_in(box, base_position_in_wcs(m), in.min, in.max);
  double length = 0, width = 0;
  if (recomputed_size(in.min, in.max, box->direction, m->side_allowance, grid, margin, &length, &width)) {
    in.direction = box->direction;
    in.length = length;
    in.width = width;
    in.allowance = m->side_allowance;
    in.exact_centre = m->run.exact_centre;
    in.snap_closed = 1;
    double position[3], labels[3];
    // The label values are an output of base_position that is not shown here. If no position comes
    // out, the new size is still written and previewed.
    if (base_position(&in, position, labels)) set_position_items(dialog_id, position);
    wf_set_real(dialog_id, BASE_ITEM(REAL_3), length);
    wf_set_real(dialog_id, BASE_ITEM(REAL_4), width);
    update_base_preview(dialog_id, dialog, NULL);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Recomputes the position for the length and width now in the dialog, which it leaves unchanged.
// The WCS and exact-centre options come from m->run, so the caller has to refresh them there
// first. The result is 1 even when no position could be computed.
int update_base_size_labels(elec_base_module *m, int dialog_id) {
  const plinth_pick_box *box = &m->box;
  base_position_input in;
  memset(&in, 0, sizeof in);
  in.direction = box->direction;
  in.offset_first = wf_ask_real(dialog_id, BASE_ITEM(REAL_6));
  in.offset_second = wf_ask_real(dialog_id, BASE_ITEM(REAL_9));
  in.length = wf_ask_real(dialog_id, BASE_ITEM(REAL_3));
  in.width = wf_ask_real(dialog_id, BASE_ITEM(REAL_4));
  m->side_allowance = wf_ask_real(dialog_id, BASE_ITEM(REAL_31));
  in.allowance = m->side_allowance;
  in.exact_centre = m->run.exact_centre;
  position_box(m, in.min, in.max);
  double position[3], labels[3];
  if (!base_position(&in, position, labels)) return 1;
  for (int i = 0; i < 3; ++i) {
    // The label and the field get different outputs of base_position: labels[i] goes in the
    // brackets, position[i] into the field the preview reads.
    set_position_labels(dialog_id, labels, i);
    wf_set_real(dialog_id, kPositionItems[i], position[i]);
  }
  return 1;
}

// Touches only the coordinate along the base axis, so the other two position fields keep what the
// user entered.
int update_base_axis_level(elec_base_module *m, int dialog_id) {
  const plinth_pick_box *box = &m->box;
  double min[3], max[3], level = 0, bound = 0;
  position_box(m, min, max);
  int first, second, axis;
  if (!base_axes(box->direction, &first, &second, &axis)) return 1;
  base_level(box->direction, min, max, &level, &bound);
  double values[3] = {0, 0, 0};
  // The other two entries stay 0 and are never shown, as only this axis is passed on for
  // labelling.
  values[axis] = bound;
  set_position_labels(dialog_id, values, axis);
  wf_set_real(dialog_id, kPositionItems[axis], level);
  return 1;
}

// Reads height and position from the dialog, so it has to run after those fields are written.
void update_base_height_label(elec_base_module *m, int dialog_id) {
  const plinth_pick_box *box = &m->box;
  // Also the case when the configuration switch for this label is off: the label then keeps its
  // text.
  if (m->elec_tip_level == WF_TIP_NOT_MEASURED) return;
  int first, second, axis;
  if (!base_axes(box->direction, &first, &second, &axis)) return;
  double height = wf_ask_real(dialog_id, BASE_ITEM(REAL_5));
  double position = wf_ask_real(dialog_id, kPositionItems[axis]);
  double total = 0;
  if (!base_total_height(box->direction, position, height, m->elec_tip_level, &total)) return;
  char number[64], label[128];
  snprintf(label, sizeof label, "基准台高  (总高:%s)", wf_format_decimals_trim(total, 2, number, sizeof number));
  wf_set_label(dialog_id, BASE_ITEM(REAL_5), label);
}

// The shared handler reads the margin field as well as the allowance, so a change of either takes
// the same path.
int on_base_margin_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  return on_side_allowance_entered(dialog_id, dialog, cb);
}

int update_base_level_from_extrusions(elec_base_module *m, int dialog_id) { return update_base_axis_level(m, dialog_id); }
