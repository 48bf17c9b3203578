/* body_relocate_copy: moves or copies picked solids and electrodes: a site
   of their box to the origin, by a delta, from a point to one or many
   points, by a rotation, by a mirror plane, and by aligning two picked
   directions with the absolute axes. The user picks the solids first; the
   dialog then stays open as a tool panel whose buttons act at once (its OK
   and Apply do nothing, Back closes it). Each operation has its own undo
   mark (relocate_transforms.cpp).
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\body_relocate_copy.txt; reads and writes
   temp\body_relocate_copy.dat (88 bytes, whenever the dialog closes). */
#define UF_CALL_SOURCE "body_relocate_copy"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "body_relocate_copy_dlg_items.h"
#include "dialog_runner.h"
#include "moves.h"
#include "my_func.h"
#include "relocate_copy.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

// Pastes the short id onto the dialog's prefix: ITEM(RADIO_2) becomes BODY_RELOCATE_COPY_RADIO_2.
// The name must exist in body_relocate_copy_dlg_items.h or the line does not compile.
#define ITEM(id) BODY_RELOCATE_COPY_##id
#define STATE_FILE "D:\\kx_conf\\temp\\body_relocate_copy.dat"

/* The 88 bytes of temp\body_relocate_copy.dat, laid out as its file. */
typedef struct relocate_dialog_state {
  int auto_move_to_xy_site;    /* RADIO_2 */
  int auto_move_to_z_site;     /* RADIO_3 */
  int delta_move_csys;         /* RADIO_15 */
  int delta_move_use_prev;     /* TOGGLE_19 */
  int rotate_move_csys;        /* RADIO_24 */
  int rotate_axis;             /* RADIO_25 */
  int calc_type;               /* RADIO_38 */
  // One member behind two toggles; on_item keeps the toggles equal, so it does not matter which of
  // the two is read last.
  int copy_solid;              /* TOGGLE_41 and TOGGLE_35 */
  int mirror_csys;             /* RADIO_35 */
  int mirror_plane;            /* RADIO_36 */
  double auto_move_to_z_offset; /* REAL_4 */
  double rotate_angle;         /* REAL_26 */
  // The three deltas are the previous move. They reach the dialog only when delta_move_use_prev is
  // set at opening or TOGGLE_19 is switched on.
  double delta_x;              /* REAL_15 */
  double delta_y;              /* REAL_16 */
  double delta_z;              /* REAL_17 */
  double rotate_solid_angle;   /* REAL_26, the one shown when the dialog opens */
} relocate_dialog_state;
// Ten ints take 40 bytes and six doubles 48, with no padding because 40 is a multiple of 8. One
// more int would put 4 bytes of padding before the doubles and make 96, and files already saved
// would no longer match.
static_assert(sizeof(relocate_dialog_state) == 88, "body_relocate_copy.dat is 88 bytes");
static_assert(offsetof(relocate_dialog_state, auto_move_to_z_offset) == 40, "REAL_4 at 40");
static_assert(offsetof(relocate_dialog_state, rotate_solid_angle) == 80, "REAL_26 again at 80");

// Limit of every real field in the table, applied on both sides of zero.
#define BIG 1.0e6
/* item | record, member | range | fallback | flags (rows set in this order;
   REAL_26 shows rotate_solid_angle, the later row) */
static const MY_dlg_field kRelocateFields[] = {
    MY_INT_FIELD(ITEM(RADIO_2), relocate_dialog_state, auto_move_to_xy_site, 0, 8, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_3), relocate_dialog_state, auto_move_to_z_site, 0, 2, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_15), relocate_dialog_state, delta_move_csys, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_19), relocate_dialog_state, delta_move_use_prev, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_24), relocate_dialog_state, rotate_move_csys, 0, 1, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_25), relocate_dialog_state, rotate_axis, 0, 2, 2, 0),
    MY_INT_FIELD(ITEM(RADIO_38), relocate_dialog_state, calc_type, 0, 1, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_4), relocate_dialog_state, auto_move_to_z_offset, -BIG, BIG, 0.0, 0),
    MY_REAL_FIELD(ITEM(REAL_26), relocate_dialog_state, rotate_angle, -BIG, BIG, 90.0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_41), relocate_dialog_state, copy_solid, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_35), relocate_dialog_state, copy_solid, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_35), relocate_dialog_state, mirror_csys, 0, 1, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_36), relocate_dialog_state, mirror_plane, 0, 3, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_15), relocate_dialog_state, delta_x, -BIG, BIG, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(ITEM(REAL_16), relocate_dialog_state, delta_y, -BIG, BIG, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(ITEM(REAL_17), relocate_dialog_state, delta_z, -BIG, BIG, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(ITEM(REAL_26), relocate_dialog_state, rotate_solid_angle, -BIG, BIG, 0.0, 0),
};

// The one copy of the dialog's values: s_record points at it, relocate_defaults fills it, and
// on_open and on_item take the previous deltas from it.
static relocate_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kRelocateFields,
                                 (int)(sizeof kRelocateFields / sizeof kRelocateFields[0]), &s_state,
                                 sizeof s_state, 0};

// Gives 0 when the text cannot be read; callers in this file then drop the step or the message it
// was for. The buffer must hold 256 characters.
int relocate_text(const char *key, char text[256]) { return read_lang_text(key, text, RELOCATE_CATALOGUE); }

// Drops the remembered box. The -1 is what marks it as absent, since 0 is a method in its own
// right (on_item tests for it) and zeroed corners could pass for a real box.
void relocate_forget_box(relocate_run_state *r) {
  memset(r->box_min, 0, sizeof r->box_min);
  memset(r->box_max, 0, sizeof r->box_max);
  r->box_method = -1;
}

/* The run record the dialog's steps work on (set by run()). */
static relocate_run_state *run_of(MY_dialog *dialog) { return (relocate_run_state *)dialog->user; }

// Everything is zero except the two members whose fallback in kRelocateFields is not zero; keep
// these values in step with that table. rotate_solid_angle stays 0, so on defaults REAL_26 opens
// with 0 and not with 90.
static void state_defaults(relocate_dialog_state *s) {
  memset(s, 0, sizeof *s);
  s->rotate_axis = 2;
  s->rotate_angle = 90.0;
}

/* ---- picks ---- */

static void re_sel_solid(relocate_run_state *r) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!relocate_text("re_sel_solid_01:", prompt)) return;
  tag_t *picked = NULL;
  int count = 0;
  // A cancelled pick leaves the earlier selection and its box as they were.
  if (!MY_select_solids_class_dialog(&picked, &count, prompt)) return;
  // The run record owns its list, so the old one is freed before the new one takes its place. A
  // pick confirmed with nothing in it keeps the old selection and frees just the empty list.
  if (count > 0) {
    if (r->selection != NULL) UF_free(r->selection);
    r->selection = picked;
    r->count = count;
  } else if (picked != NULL) {
    UF_free(picked);
  }
  // The box belonged to the objects selected before, so it must not serve the new ones.
  relocate_forget_box(r);
}

/* A point from the point constructor into point; 1 when one was given. */
static int pick_point(const char *key, double point[3]) {
  char cue[FRAME_TEXT_BUFSIZE];
  if (!relocate_text(key, cue)) return 0;
  int mode = 0;
  // The constructor works on a copy, so a cancelled pick leaves the caller's point unchanged.
  // Callers raise their have_ flag on a result of 1 alone, which keeps flag and point in
  // agreement.
  double given[3] = {point[0], point[1], point[2]};
  if (uc1616(cue, &mode, 0, given) != UF_UI_POINT_GIVEN) return 0;
  memcpy(point, given, sizeof given);
  return 1;
}

// A face is picked only while RADIO_36 stands at 3; with another choice a message is shown and
// mirror_face is left alone.
static void pick_mirror_face(relocate_run_state *r, int dialog_id) {
  char text[FRAME_TEXT_BUFSIZE];
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_36)) != 3) {
    if (relocate_text("mirror_sel_plane_c_01:", text)) MY_show_message(text);
    return;
  }
  if (!relocate_text("mirror_sel_plane_c_02:", text)) return;
  tag_t face = NULL_TAG;
  // Asks again until a planar face is picked or the selection is left; leaving keeps the face
  // picked earlier. If the type query fails, type remains 0 and the face is refused like a curved
  // one.
  while (MY_select_single_face(&face, text)) {
    int type = 0;
    UF_CALL(UF_MODL_ask_face_type(face, &type));
    if (type == UF_MODL_PLANAR_FACE) {
      r->mirror_face = face;
      return;
    }
    char refused[FRAME_TEXT_BUFSIZE];
    if (relocate_text("mirror_sel_plane_c_03:", refused)) MY_show_message(refused);
  }
}

/* The direction of a picked line, edge or face; 0 after its message (the
   pick is asked again), -1 when nothing is to be kept. */
static int direction_of(tag_t object, const double cursor[3], double dir[3], double at[3]) {
  int type = 0, subtype = 0;
  char text[FRAME_TEXT_BUFSIZE];
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return -1;
  double a[3], b[3];
  if (type == UF_line_type || (type == UF_solid_type && subtype == UF_solid_edge_subtype)) {
    if (type == UF_line_type) {
      UF_CURVE_line_t line;
      if (UF_CALL(UF_CURVE_ask_line_data(object, &line)) != 0) return -1;
      memcpy(a, line.start_point, sizeof a);
      memcpy(b, line.end_point, sizeof b);
    } else {
      int verts = 0;
      // A closed edge, such as a full circle, has no two distinct ends and is given up here. A
      // curved edge with two ends passes and yields the direction of its chord.
      if (UF_CALL(UF_MODL_ask_edge_verts(object, a, b, &verts)) != 0 || verts != 2) return -1;
    }
    /* From the end farther from the cursor to the nearer one. */
    const double *near_end = MY_point_dist(a, cursor) <= MY_point_dist(b, cursor) ? a : b;
    // The end the user clicks near decides the sense. For a line from (0,0,0) to (10,0,0) picked
    // at (9,1,0), the distances are about 9.06 and 1.41, so the direction is (1,0,0) and the cone
    // head sits at (10,0,0). Picked near the other end it is (-1,0,0). On equal distances the
    // first end counts as the near one.
    const double *far_end = near_end == a ? b : a;
    double v[3] = {near_end[0] - far_end[0], near_end[1] - far_end[1], near_end[2] - far_end[2]}, magnitude = 0;
    // Ends closer together than 1e-7 give no usable direction.
    if (UF_VEC3_unitize(v, 1e-7, &magnitude, dir) != 0) return -1;
    memcpy(at, near_end, sizeof a);
    return 1;
  }
  if (type == UF_solid_type && subtype == UF_solid_face_subtype) {
    int face_type = 0, norm_dir = 0;
    double box[6], radius = 0, rad_data = 0;
    // For a plane dir is the normal; for a cylinder or cone it is the axis, with at a point on it.
    if (UF_CALL(UF_MODL_ask_face_data(object, &face_type, at, dir, box, &radius, &rad_data, &norm_dir)) != 0)
      return -1;
    if (face_type == UF_MODL_PLANAR_FACE || face_type == UF_MODL_CYLINDRICAL_FACE || face_type == UF_MODL_CONICAL_FACE)
      return 1;
    if (relocate_text("reposition_sel_x_axis_05:", text)) MY_show_message(text);
    return 0;
  }
  // The first text is for a solid object that is neither edge nor face, the second for objects of
  // other types.
  if (relocate_text(type == UF_solid_type ? "reposition_sel_x_axis_06:" : "reposition_sel_x_axis_07:", text))
    MY_show_message(text);
  return 0;
}

/* BLO_32 buttons 0 to 2: the direction of the button's slot. */
static void pick_direction(relocate_run_state *r, int slot) {
  static const char *const kRefusals[3] = {"reposition_sel_x_axis_01:", "reposition_sel_x_axis_02:",
                                           "reposition_sel_x_axis_03:"};
  const char *have = r->have_direction;
  int others = 0;
  // Two directions already settle the third, so a slot is refused when both others are held. With
  // slots 0 and 1 held, slot 2 counts two others and is refused, while slot 1 counts one and may
  // be picked again.
  for (int i = 0; i < 3; ++i) others += i != slot && have[i];
  char text[FRAME_TEXT_BUFSIZE];
  if (others >= 2) {
    if (relocate_text(kRefusals[slot], text)) MY_show_message(text);
    return;
  }
  if (!relocate_text("reposition_sel_x_axis_04:", text)) return;
  UF_UI_mask_t masks[3] = {{UF_line_type, 0, 0}, {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_EDGE},
                           {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE}};
  UF_UI_selection_options_t options = {3, masks, UF_UI_SEL_SCOPE_WORK_PART};
  for (;;) {
    int response = 0;
    tag_t object = NULL_TAG, view = NULL_TAG;
    double cursor[3] = {0, 0, 0};
    UF_CALL(UF_UI_select_single(text, &options, &response, &object, cursor, &view));
    // Back, Cancel or another response without an object ends the pick, and the slot keeps what it
    // had.
    if (response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) return;
    // The selection leaves the object highlighted; it is switched off before the object is judged,
    // so refused picks do not stay lit either.
    UF_DISP_set_highlight(object, 0);
    double dir[3], at[3];
    int found = direction_of(object, cursor, dir, at);
    if (found < 0) return;
    if (found == 0) continue;
    UF_DISP_conehead(UF_DISP_USE_ACTIVE_PLUS, at, dir, 0);
    // Direction and flag are written together and only after a successful pick, so a failed one
    // cannot spoil a direction held before.
    memcpy(r->directions[slot], dir, sizeof dir);
    r->have_direction[slot] = 1;
    return;
  }
}

/* ---- dialog steps ---- */

static void apply_z_point_rule(int dialog_id) {
  // ACTION_5, which picks the Z point, is usable only while RADIO_3 is 2. The rule has to run at
  // opening as well as on each change, because the stored choice may already be 2.
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ITEM(ACTION_5),
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_3)) == 2);
}

static void relocate_defaults(MY_dialog *) { state_defaults(&s_state); }

/* After the record is in the dialog: the previous move when asked for, and
   the Z point rule. */
static int on_open(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_state.delta_move_use_prev) {
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_15), s_state.delta_x);
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_16), s_state.delta_y);
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_17), s_state.delta_z);
  }
  apply_z_point_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK leaves the dialog open: every move is made by its own button. */
static int on_stay(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* One step for every item: what it does goes by the item. */
static int on_item(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  const char *item = cb->item_id;
  relocate_run_state *r = run_of(dialog);
  /* Button rows, toggles and radio boxes have a value; action buttons none. */
  int button = strncmp(item, "ACTION_", 7) == 0 ? 0 : MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item);
  // The two copy toggles mirror each other, since both stand for copy_solid.
  if (strcmp(item, ITEM(TOGGLE_41)) == 0) {
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, ITEM(TOGGLE_35), button);
  } else if (strcmp(item, ITEM(TOGGLE_35)) == 0) {
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, ITEM(TOGGLE_41), button);
  } else if (strcmp(item, ITEM(RADIO_38)) == 0) {
    // Changing to 1 discards a box made by method 0, so that it is not reused under the new
    // choice. Changing to 0 keeps the box there is.
    if (button == 1 && r->box_method == 0) relocate_forget_box(r);
  } else if (strcmp(item, ITEM(RADIO_3)) == 0) {
    apply_z_point_rule(dialog_id);
  } else if (strcmp(item, ITEM(TOGGLE_19)) == 0) {
    // Switching the toggle off leaves the three fields as they stand.
    if (button == 1) {
      MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_15), s_state.delta_x);
      MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_16), s_state.delta_y);
      MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_17), s_state.delta_z);
    }
  } else if (strcmp(item, ITEM(ACTION_20)) == 0) {
    // Only the shown fields are zeroed; the previous move stays in s_state and TOGGLE_19 can bring
    // it back.
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_15), 0.0);
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_16), 0.0);
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_17), 0.0);
  } else if (strcmp(item, ITEM(ACTION_5)) == 0) {
    if (pick_point("auto_move_to_sel_z_pt_01:", r->z_point)) r->have_z_point = 1;
  } else if (strcmp(item, ITEM(ACTION_28)) == 0) {
    if (pick_point("rotate_sel_site_pt_01:", r->rotate_centre)) r->have_rotate_centre = 1;
  } else if (strcmp(item, ITEM(ACTION_29)) == 0) {
    // Drops the flag alone; the coordinates remain in rotate_centre.
    r->have_rotate_centre = 0;
  } else if (strcmp(item, ITEM(ACTION_39)) == 0) {
    if (pick_point("mirror_sel_through_point_c_01:", r->mirror_point)) r->have_mirror_point = 1;
  } else if (strcmp(item, ITEM(ACTION_40)) == 0) {
    r->have_mirror_point = 0;
  } else if (strcmp(item, ITEM(ACTION_37)) == 0) {
    pick_mirror_face(r, dialog_id);
  } else if (strcmp(item, ITEM(ACTION_38)) == 0 || strcmp(item, ITEM(ACTION_42)) == 0) {
    re_sel_solid(r);
  } else if (strcmp(item, ITEM(ACTION_6)) == 0 || strcmp(item, ITEM(ACTION_7)) == 0) {
    // The two buttons of a pair share one call and differ in the last argument, which is 1 for the
    // second, copying button.
    relocate_site_markers(r, dialog_id, 1, strcmp(item, ITEM(ACTION_7)) == 0);
  } else if (strcmp(item, ITEM(ACTION_8)) == 0 || strcmp(item, ITEM(ACTION_9)) == 0) {
    relocate_site_markers(r, dialog_id, 2, strcmp(item, ITEM(ACTION_9)) == 0);
  } else if (strcmp(item, ITEM(BLO_5)) == 0) {
    // Buttons 0 and 1 carry the choice of move or copy themselves; button 2 has to take it from
    // the copy toggle.
    if (button == 2)
      relocate_site_markers(r, dialog_id, 0, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(TOGGLE_41)) == 1);
    else
      relocate_auto_site(r, dialog_id, button == 1);
  } else if (strcmp(item, ITEM(BLO_10)) == 0) {
    relocate_point_to_point(r, button == 1);
  } else if (strcmp(item, ITEM(BLO_18)) == 0) {
    relocate_delta(r, dialog_id, button == 1);
  } else if (strcmp(item, ITEM(BLO_27)) == 0) {
    relocate_rotate(r, dialog_id, button == 1);
  } else if (strcmp(item, ITEM(BLO_32)) == 0) {
    // align_origin has no flag: it is the absolute origin from run() until a point is given, so
    // the result of the pick can be ignored. The range test below keeps the slot within the
    // three-element arrays of pick_direction.
    if (button == 3)
      pick_point("reposition_sel_x_axis_08:", r->align_origin);
    else if (button >= 0 && button <= 2)
      pick_direction(r, button);
  } else if (strcmp(item, ITEM(BLO_33)) == 0) {
    relocate_align(r, button == 1);
  } else if (strcmp(item, ITEM(BLO_42)) == 0) {
    relocate_mirror(r, dialog_id, button == 1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kRelocateItems[] = {
    {ITEM(TOGGLE_41), UF_STYLER_VALUE_CHANGED_CB, on_item},
    {ITEM(RADIO_38), UF_STYLER_VALUE_CHANGED_CB, on_item},
    {ITEM(ACTION_6), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_7), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_8), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_9), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(RADIO_3), UF_STYLER_VALUE_CHANGED_CB, on_item},
    {ITEM(ACTION_5), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_5), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_10), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(TOGGLE_19), UF_STYLER_VALUE_CHANGED_CB, on_item},
    {ITEM(ACTION_20), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_18), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_28), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_29), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_27), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_32), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_33), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_38), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(TOGGLE_35), UF_STYLER_VALUE_CHANGED_CB, on_item},
    {ITEM(ACTION_37), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_39), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_40), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(BLO_42), UF_STYLER_ACTIVATE_CB, on_item},
    {ITEM(ACTION_42), UF_STYLER_ACTIVATE_CB, on_item},
};

static void run(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!relocate_text("ufus_01:", prompt) || !restrict_nx_versio()) return;
  relocate_run_state run_state;
  relocate_run_state *r = &run_state;
  // Clears the flags, points and selection. It must come before relocate_forget_box, whose -1 it
  // would otherwise overwrite with 0.
  memset(r, 0, sizeof *r);
  relocate_forget_box(r);
  // Cancelling here ends the run before the dialog opens. An empty selection does not: the dialog
  // still opens, and ACTION_38 or ACTION_42 can pick solids later.
  if (!MY_select_solids_class_dialog(&r->selection, &r->count, prompt)) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_RELOCATE_COPY_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = relocate_defaults;
  dialog.open = on_open;
  dialog.ok = on_stay;
  // The steps reach the run record through this pointer. It lies on the stack of run(), so it must
  // not be used once run() has returned.
  dialog.user = r;
  dialog.items = kRelocateItems;
  dialog.item_count = (int)(sizeof kRelocateItems / sizeof kRelocateItems[0]);
  MY_dialog_run(&dialog);
  // Frees whichever list is current, as re_sel_solid may have replaced the first one and freed it.
  if (r->selection != NULL) UF_free(r->selection);
  r->selection = NULL;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  // Without a successful start there is nothing to terminate. After one, each early return in
  // run() still leads to UF_terminate below, once the selection has been freed.
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}
