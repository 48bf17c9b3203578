/* Moves picked electrodes in X and Y so that a chosen point of the first
   picked electrode's box lands on an existing point (a site point of a
   layout plate, say); the name notes of the moved electrodes (same
   NOTE_DE_ID) move with them. Pick and move repeat until the dialog is
   cancelled.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\nest_group_snap.dat (the anchor). */
#define UF_CALL_SOURCE "nest_group_snap"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "dialog_runner.h"
#include "geomlib.h"
#include "layout_turns.h"
#include "my_func.h"
#include "nest_group_snap_dlg_items.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_object_types.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_ui.h"

#define STATE_FILE FRAME_TEMP_DIR "\\nest_group_snap.dat"

/* The remembered anchor, as stored: 4 bytes. */
typedef struct group_snap_record {
  int pt_to_pt_alignment_type; /* TOOL_0 */
} group_snap_record;
static_assert(sizeof(group_snap_record) == 4, "4-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(NEST_GROUP_SNAP_TOOL_0, group_snap_record, pt_to_pt_alignment_type, 0, 4, 0, 0),
};
static group_snap_record s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 1, &s_state, sizeof s_state, 0};

/* A note of the part that carries a note number. */
typedef struct id_note {
  int id;
  tag_t note;
} id_note;

static void snap_defaults(MY_dialog *) { s_state.pt_to_pt_alignment_type = 0; }

/* Every drafting note of the display part with NOTE_DE_ID, in part order. */
static void collect_id_notes(std::vector<id_note> &notes) {
  tag_t part = UF_PART_ask_display_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
    int type = 0, subtype = 0, id = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(o, &type, &subtype)) != 0 || subtype != UF_draft_note_subtype) continue;
    if (read_obj_int_att(o, "NOTE_DE_ID", &id)) notes.push_back({id, o});
  }
}

/* The first note of the table for each picked solid that has a number. */
static void find_group_notes(const std::vector<id_note> &notes, const tag_t *solids, int count,
                             std::vector<tag_t> &out) {
  for (int i = 0; i < count; ++i) {
    int id = 0;
    if (!read_obj_int_att(solids[i], "NOTE_DE_ID", &id)) continue;
    for (const id_note &n : notes)
      if (n.id == id) {
        out.push_back(n.note);
        break;
      }
  }
}

/* Picks a group and its target point and moves it; 0 when the pick or the
   point was not given (back to the dialog). */
static int pick_and_move(const std::vector<id_note> &notes, int anchor) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择多个要移动的电极(以第一个选择的电极作为参考位置)!") || count == 0) {
    if (solids != NULL) UF_free(solids);
    return 0;
  }
  int mode = 4;
  double target[3] = {0, 0, 0}, min[3], max[3];
  int moved = uc1616("请选择移到(已存在)的点", &mode, 0, target) == UF_UI_POINT_GIVEN &&
              MY_solid_box_dist_method(solids[0], min, max);
  if (moved) {
    double shift[2];
    site_anchor_shift(anchor, min, max, target, shift);
    std::vector<tag_t> group_notes;
    find_group_notes(notes, solids, count, group_notes);
    MY_remove_parameters(solids, count, MY_PARMS_BODY);  // the host moves only bodies without history
    double vector[3] = {shift[0], shift[1], 0.0}, matrix[12];
    uf5943(vector, matrix);
    int n = count, move = 1, layer = 0, trace = 2, status = 0;
    tag_t group = NULL_TAG;
    uf5947(matrix, solids, &n, &move, &layer, &trace, NULL, &group, &status);
    if (status == UF_TRNS_STATUS_FAILED) {
      MY_show_message("执行平移指令错误!");
      char number[32];
      snprintf(number, sizeof number, "%d", status);
      MY_show_message(number);
    } else {
      /* the host's transform takes bodies; a note moves by its origin */
      for (tag_t note : group_notes) {
        double origin[3];
        if (UF_CALL(UF_DRF_ask_origin(note, origin)) != 0) continue;
        for (int a = 0; a < 2; ++a) origin[a] += vector[a];
        UF_CALL(UF_DRF_set_origin(note, origin));
      }
    }
  }
  UF_free(solids);
  return moved;
}

static void run(void) {
  std::vector<id_note> notes;
  collect_id_notes(notes);
  for (;;) {
    MY_dialog dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.source = UF_CALL_SOURCE;
    dialog.dialog_file = NEST_GROUP_SNAP_DIALOG;
    dialog.record = &s_record;
    dialog.state_file = STATE_FILE;
    dialog.save_fail_text = "写默认值错误!";
    dialog.defaults = snap_defaults;
    if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) return;
    int anchor = s_state.pt_to_pt_alignment_type;
    while (pick_and_move(notes, anchor)) {
    }
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  UF_CALL(UF_terminate());
}
