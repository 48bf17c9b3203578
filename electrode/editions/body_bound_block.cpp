/* body_bound_block: a block around picked solids. The user picks solids;
   the dialog shows, live, their common exact box grown by an offset on all
   six sides, parallel to the absolute axes or to the work coordinate
   system, partly transparent. OK keeps the block; Back and Cancel take it
   away (undo to the mark set before the dialog).
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\body_bound_block.txt,
   temp\body_bound_block.dat (16 bytes). */
#define UF_CALL_SOURCE "body_bound_block"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "body_bound_block_dlg_kx_items.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define BOUND_ITEM(id) BODY_BOUND_BLOCK_##id
#define BOUND_CATALOGUE "D:\\kx_conf\\lang\\body_bound_block.txt"
#define BOUND_STATE_FILE "D:\\kx_conf\\temp\\body_bound_block.dat"

/* The 16 bytes of temp\body_bound_block.dat, laid out as its file. */
typedef struct bound_block_state {
  double offset;       /* REAL_1: added on all six sides */
  int along_wcs;       /* TOGGLE_2: parallel to the WCS, else to the absolute axes */
  int translucency;    /* SCALE_INT_4 */
} bound_block_state;

static_assert(sizeof(bound_block_state) == 16, "body_bound_block.dat is 16 bytes");
static_assert(offsetof(bound_block_state, translucency) == 12, "SCALE_INT_4 at 12");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kBoundFields[] = {
    MY_REAL_FIELD(BOUND_ITEM(REAL_1), bound_block_state, offset, -1000.0, 1000.0, 0.0, 0),
    MY_TOGGLE_FIELD(BOUND_ITEM(TOGGLE_2), bound_block_state, along_wcs, 0, 0),
    MY_INT_FIELD(BOUND_ITEM(SCALE_INT_4), bound_block_state, translucency, 0, 100, 85, 0),
};

/* One run: the picked solids, the block shown, the dialog's record. */
typedef struct bound_block_run {
  tag_t *solids;       /* host memory */
  int solid_count;
  tag_t block;
  bound_block_state state;
  MY_dlg_record record;
} bound_block_run;

static const char *const kTextKeys[2] = {"ufusr_01:", "ufusr_02:"};
static char s_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_text_block = {BOUND_CATALOGUE, kTextKeys, 2, s_texts, 0};

/* The common exact box of the solids, in work coordinates along the WCS or
   in absolute ones; 0 when one cannot be measured. */
static int solids_box(const bound_block_run *run, int along_wcs, double min[3], double max[3]) {
  for (int i = 0; i < run->solid_count; ++i) {
    double bmin[3], bmax[3];
    int measured = along_wcs ? MY_solid_box_dist_method_wcs(run->solids[i], bmin, bmax)
                             : MY_solid_box_dist_method(run->solids[i], bmin, bmax);
    if (!measured) return 0;
    for (int a = 0; a < 3; ++a) {
      if (i == 0 || bmin[a] < min[a]) min[a] = bmin[a];
      if (i == 0 || bmax[a] > max[a]) max[a] = bmax[a];
    }
  }
  return run->solid_count > 0;
}


/* Takes the block away with its features, so that no feature of it stays
   behind in the part. */
static void drop_block(bound_block_run *run) {
  if (run->block == NULL_TAG) return;
  uf_list_p_t features = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_feats(run->block, &features)) == 0) {
    UF_CALL(UF_MODL_ask_list_count(features, &count));
    if (count > 0) UF_CALL(UF_MODL_delete_feature(features));
    UF_MODL_delete_list(&features);
  }
  if (count == 0) UF_OBJ_delete_object(run->block);
  run->block = NULL_TAG;
}

/* Replaces the block by one round the solids with the dialog's values.
   1, or 0 when a solid cannot be measured or the block fails. */
static int build_bodies_bound_block(bound_block_run *run, int dialog_id) {
  double offset = wf_ask_real(dialog_id, BOUND_ITEM(REAL_1));
  int along_wcs = wf_ask_int(dialog_id, BOUND_ITEM(TOGGLE_2));
  int translucency = wf_ask_int(dialog_id, BOUND_ITEM(SCALE_INT_4));
  drop_block(run);
  double min[3], max[3];
  if (!solids_box(run, along_wcs, min, max)) return 0;
  for (int a = 0; a < 3; ++a) {
    min[a] -= offset;
    max[a] += offset;
  }
  tag_t body = NULL_TAG;
  int made = along_wcs ? MY_create_box_by_corners(&body, min, max) : MY_create_box_abs_body(min, max, &body);
  if (!made || body == NULL_TAG) return 0;
  run->block = body;
  if (translucency != 0) UF_CALL(UF_OBJ_set_translucency(body, translucency));
  return 1;
}

/* ---- dialog steps (the run as the dialog's user data) ---- */

static bound_block_run *run_of(MY_dialog *dialog) { return (bound_block_run *)dialog->user; }

static void bound_defaults(MY_dialog *dialog) {
  bound_block_run *run = run_of(dialog);
  run->state.offset = 0.0;
  run->state.along_wcs = 0;
  run->state.translucency = 85;
}

/* The first block is built as the dialog opens. */
static int on_bound_dialog_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  build_bodies_bound_block(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK keeps the block built with the values shown; one that cannot be
   built keeps the dialog open. */
static int on_bound_dialog_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  return build_bodies_bound_block(run_of(dialog), dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int on_bound_value_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  build_bodies_bound_block(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_translucency_drag(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  const bound_block_run *run = run_of(dialog);
  if (run->block != NULL_TAG)
    UF_CALL(UF_OBJ_set_translucency(run->block, wf_ask_int(dialog_id, BOUND_ITEM(SCALE_INT_4))));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kBoundItems[] = {
    {BOUND_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_bound_value_change},
    {BOUND_ITEM(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_bound_value_change},
    {BOUND_ITEM(SCALE_INT_4), UF_STYLER_DRAG_CB, on_translucency_drag},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  if (!MY_lang_block_read(&s_text_block)) {
    UF_terminate();
    return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[0], 1);
    UF_terminate();
    return;
  }
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  /* The dialog is modal: the run outlives it on this stack frame. */
  bound_block_run run;
  memset(&run, 0, sizeof run);
  const MY_dlg_record made = {UF_CALL_SOURCE, kBoundFields, (int)(sizeof kBoundFields / sizeof kBoundFields[0]),
                              &run.state, sizeof run.state, 0};
  run.record = made;
  if (!MY_select_solids(&run.solids, &run.solid_count, s_texts[1])) {
    UF_terminate();
    return;
  }
  // Back and Cancel take the previews back to this mark: without it they would stay
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    if (run.solids != NULL) UF_free(run.solids);
    UF_terminate();
    return;
  }
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_BOUND_BLOCK_DIALOG,
                 &run.record, BOUND_STATE_FILE, WF_STATE_WRITE_FAILED);
  dialog.defaults = bound_defaults;
  dialog.open = on_bound_dialog_open;
  dialog.ok = on_bound_dialog_ok;
  dialog.items = kBoundItems;
  dialog.item_count = (int)(sizeof kBoundItems / sizeof kBoundItems[0]);
  dialog.flags = MY_DIALOG_NO_APPLY;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  if (run.solids != NULL) UF_free(run.solids);
  if (dialog.response == UF_UI_DIALOG_BACK || dialog.response == UF_UI_DIALOG_CANCEL) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  UF_terminate();
}
