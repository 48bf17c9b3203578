/* Builds the stock (blank) body for CAM programming around solids: an
   axis-parallel block around each solid or around all of them, grown by
   offsets that can follow the electrode's burn direction. The blocks are
   translucent, rebuilt while the values change, removed on Cancel and end
   on a layer of the user's choice.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\stock_envelope_builder.dat. */
#define UF_CALL_SOURCE "stock_envelope_builder"

#include <stddef.h>
#include <string.h>

#include <vector>

#include "dialog_runner.h"
#include "geomlib.h"
#include "my_func.h"
#include "stock_envelope_builder_dlg_items.h"
#include "stock_offsets.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\stock_envelope_builder.dat"
#define PICK_PROMPT "请选择实体用于构建加工毛坯体."

/* The remembered dialog values, as stored: 56 bytes. */
typedef struct stock_state {
  double top;          /* REAL_1 */
  double x;            /* REAL_2 */
  double y;            /* REAL_3 */
  double bottom;       /* REAL_4 */
  int translucency;    /* SCALE_INT_5 */
  int layer;           /* INT_6 */
  int on_work_layer;   /* TOGGLE_7 */
  int by_direction;    /* TOGGLE_12 */
  int all_on_screen;   /* TOGGLE_13 */
  int block_per_solid; /* TOGGLE_14 */
} stock_state;
// Four doubles fill bytes 0 to 31 and six ints bytes 32 to 55, so there is no padding. The record
// is stored in this layout, and a member added, moved or resized would make an existing state file
// read wrongly.
static_assert(offsetof(stock_state, translucency) == 32 && offsetof(stock_state, block_per_solid) == 52 &&
                  sizeof(stock_state) == 56,
              "56-byte record");

#define T stock_state
/* item | record, member | range | fallback | flags. The layer is checked
   when the blocks move. */
static const MY_dlg_field kFields[] = {
    MY_REAL_FIELD(STOCK_ENVELOPE_BUILDER_REAL_1, T, top, -1e4, 1e4, 0.5, 0),
    MY_REAL_FIELD(STOCK_ENVELOPE_BUILDER_REAL_2, T, x, -1e4, 1e4, 2.0, 0),
    MY_REAL_FIELD(STOCK_ENVELOPE_BUILDER_REAL_3, T, y, -1e4, 1e4, 2.0, 0),
    MY_REAL_FIELD(STOCK_ENVELOPE_BUILDER_REAL_4, T, bottom, -1e4, 1e4, 0.0, 0),
    MY_INT_FIELD(STOCK_ENVELOPE_BUILDER_SCALE_INT_5, T, translucency, 0, 100, 70, 0),
    MY_INT_FIELD(STOCK_ENVELOPE_BUILDER_INT_6, T, layer, -1e9, 1e9, 200, 0),
    MY_TOGGLE_FIELD(STOCK_ENVELOPE_BUILDER_TOGGLE_7, T, on_work_layer, 1, 0),
    MY_TOGGLE_FIELD(STOCK_ENVELOPE_BUILDER_TOGGLE_12, T, by_direction, 0, 0),
    MY_TOGGLE_FIELD(STOCK_ENVELOPE_BUILDER_TOGGLE_13, T, all_on_screen, 1, 0),
    MY_TOGGLE_FIELD(STOCK_ENVELOPE_BUILDER_TOGGLE_14, T, block_per_solid, 0, 0),
};
#undef T
enum { FIELD_COUNT = (int)(sizeof kFields / sizeof kFields[0]) };
// The dialog record points here, so MY_dlg_record_from_dialog has to run before code that needs
// the current dialog values; the build functions read this struct and never the dialog.
static stock_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, FIELD_COUNT, &s_state, sizeof s_state, 0};

/* One chosen solid. */
struct stock_solid_entry {
  tag_t solid;
  tag_t block; /* its stock block's body; in the one-block mode only the first holds one */
  // Equal corners mean not computed yet; see own_box_unknown.
  double own_min[3], own_max[3];
  int has_record;
  elec_simple_record record;
};
/* What one run holds; run_reset() makes it as a run starts. */
struct envelope_run {
  std::vector<stock_solid_entry> entries{};
};
static envelope_run s_run;

static void run_reset(void) { s_run = envelope_run(); }

// Copies the tags, so the caller may free its array afterwards. The old entries go without their
// blocks being deleted, so delete_blocks has to come first when blocks exist.
static void entries_from(const tag_t *solids, int count) {
  s_run.entries.clear();
  for (int i = 0; i < count; ++i) {
    stock_solid_entry e;
    // Zeroing sets the state the other functions test for: no block, no record and an unknown own
    // box.
    memset(&e, 0, sizeof e);
    e.solid = solids[i];
    s_run.entries.push_back(e);
  }
}

// A real solid has some extent along all three axes, so a zero extent marks a box not yet
// computed. A fresh entry gives 0 - 0 = 0 and answers 1; a box of 10 x 20 x 5 answers 0.
static int own_box_unknown(const stock_solid_entry &e) {
  for (int k = 0; k < 3; ++k)
    if (e.own_max[k] - e.own_min[k] == 0) return 1;
  return 0;
}

/* Every entry without a record gets one from the electrode analysis; a
   solid no method can analyse keeps none. */
static void find_solid_directions(void) {
  for (stock_solid_entry &e : s_run.entries) {
    if (e.has_record) continue;
    // Methods 1, 2 and 3 are tried in turn and the first success ends the loop. If method 2
    // succeeds, method 3 is not called.
    for (int method = 1; method <= 3 && !e.has_record; ++method)
      e.has_record = MY_analy_elec_data_simple(e.solid, &e.record, method);
  }
}

/* Every entry its own box, records dropped; 0 when a box cannot be had. */
static int compute_own_boxes(int only_unknown) {
  for (stock_solid_entry &e : s_run.entries) {
    // The record goes even when the own box is already known and the computation below is skipped,
    // so switching the direction on again analyses the solid anew.
    e.has_record = 0;
    if (only_unknown && !own_box_unknown(e)) continue;
    if (!MY_solid_box_iso(e.solid, e.own_min, e.own_max)) return 0;
  }
  return 1;
}

// By direction this succeeds even if no solid could be analysed, because box_of falls back to the
// solid's own box. Otherwise the boxes are computed afresh, and one failure means nothing should
// be built.
static int prepare_entries(void) {
  if (s_state.by_direction) {
    find_solid_directions();
    return 1;
  }
  return compute_own_boxes(0);
}

// The tags are collected and cleared in the entries before the deletions, so no entry still names
// a deleted body and a second call finds nothing to do.
static void delete_blocks(void) {
  std::vector<tag_t> blocks;
  for (stock_solid_entry &e : s_run.entries) {
    if (e.block != NULL_TAG) blocks.push_back(e.block);
    e.block = NULL_TAG;
  }
  for (tag_t b : blocks) UF_CALL(UF_OBJ_delete_object(b));
}

/* The box a solid contributes; 0 when its own box cannot be had. */
static int box_of(stock_solid_entry &e, int use_record, double min[3], double max[3]) {
  if (use_record && e.has_record) {
    memcpy(min, e.record.box_min, sizeof e.record.box_min);
    memcpy(max, e.record.box_max, sizeof e.record.box_max);
    return 1;
  }
  // Computed on first need and kept in the entry, which covers solids that came in by direction
  // and have no own box yet.
  if (own_box_unknown(e) && !MY_solid_box_iso(e.solid, e.own_min, e.own_max)) return 0;
  // The size is taken from the member array, 24 bytes; min is a pointer here, and its size would
  // be too small.
  memcpy(min, e.own_min, sizeof e.own_min);
  memcpy(max, e.own_max, sizeof e.own_max);
  return 1;
}

/* The block's body between the corners, translucent; NULL_TAG when it
   cannot be made. */
static tag_t make_block(const double min[3], const double max[3]) {
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (!MY_create_box_abs(&feature, min, max)) return NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0 || body == NULL_TAG) return NULL_TAG;
  // At 0 no call is made and the body keeps the translucency it was created with.
  if (s_state.translucency != 0) UF_CALL(UF_OBJ_set_translucency(body, s_state.translucency));
  return body;
}

// Replaces the present blocks by new ones from s_state and the entries. On a failure it returns at
// once; blocks made before that stay recorded in their entries, so the next rebuild or Cancel
// removes them.
static void build_stock_blocks(void) {
  delete_blocks();
  // The order follows the members of stock_offsets: top, x, y, bottom.
  stock_offsets o = {s_state.top, s_state.x, s_state.y, s_state.bottom};
  double min[3], max[3], block_min[3], block_max[3];
  if (s_state.block_per_solid) {
    for (stock_solid_entry &e : s_run.entries) {
      if (!box_of(e, s_state.by_direction, min, max)) return;
      // Without a record the direction is 0, which puts the top offset on +Z.
      int dir = s_state.by_direction && e.has_record ? e.record.dir : 0;
      // With offsets 0.5, 2, 2, 0 and a box from (0,0,0) to (10,20,5), direction 0 gives (-2,-2,0)
      // to (12,22,5.5). Direction 1 has its top on the minimum side and gives (-2,-2,-0.5) to
      // (12,22,5).
      stock_block_corners(dir, min, max, &o, block_min, block_max);
      e.block = make_block(block_min, block_max);
      if (e.block == NULL_TAG) return;
    }
    return;
  }
  // The code below needs a first entry, both to start the common box and to hold the block.
  if (s_run.entries.empty()) return;
  int dir = 0;
  for (size_t i = 0; i < s_run.entries.size(); ++i) {
    double bmin[3], bmax[3];
    // The common box is joined from the solids' own boxes even by direction; the records supply
    // just the direction.
    if (!box_of(s_run.entries[i], 0, bmin, bmax)) return;
    for (int k = 0; k < 3; ++k) {
      // The first box is taken as it is, since min and max hold nothing before it. X ranges 0 to
      // 10 and 5 to 30 join to 0 to 30.
      min[k] = i == 0 || bmin[k] < min[k] ? bmin[k] : min[k];
      max[k] = i == 0 || bmax[k] > max[k] ? bmax[k] : max[k];
    }
    // The first entry with a nonzero direction decides for the whole block; differing directions
    // of later solids have no effect.
    if (s_state.by_direction && dir == 0 && s_run.entries[i].has_record) dir = s_run.entries[i].record.dir;
  }
  stock_block_corners(dir, min, max, &o, block_min, block_max);
  s_run.entries[0].block = make_block(block_min, block_max);
}

static int rebuild(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  build_stock_blocks();
  return UF_UI_CB_CONTINUE_DIALOG;
}

// The entries are kept here because close_stock_dialog finds the blocks to move through them.
static int rebuild_and_close(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  rebuild(dialog_id, dialog, data);
  return UF_UI_CB_EXIT_DIALOG;
}

static int cancel_blocks(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The blocks go before the entries, which hold their tags. With the entries cleared,
  // close_stock_dialog has nothing to move.
  delete_blocks();
  s_run.entries.clear();
  return UF_UI_CB_EXIT_DIALOG;
}

// Recolours the existing bodies without rebuilding them. The value reaches s_state later, when a
// callback reads the whole dialog.
static int drag_translucency(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int value = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, STOCK_ENVELOPE_BUILDER_SCALE_INT_5);
  // As in make_block, 0 sets nothing, so the blocks keep the last value set while dragging.
  if (value == 0) return UF_UI_CB_CONTINUE_DIALOG;
  for (const stock_solid_entry &e : s_run.entries)
    if (e.block != NULL_TAG) UF_CALL(UF_OBJ_set_translucency(e.block, value));
  UF_CALL(UF_DISP_refresh());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int nothing(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static void set_blocks_blank(int blank) {
  for (const stock_solid_entry &e : s_run.entries)
    if (e.block != NULL_TAG) UF_CALL(UF_OBJ_set_blank_status(e.block, blank ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
}

static int pick_anew(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  // The blocks are hidden rather than deleted, so a cancelled or empty pick can show them again
  // with the entries unchanged.
  set_blocks_blank(1);
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, PICK_PROMPT) || count == 0) {
    if (solids != NULL) UF_free(solids);
    set_blocks_blank(0);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // This has to precede entries_from, which drops the tags of the old blocks.
  delete_blocks();
  entries_from(solids, count);
  UF_free(solids);
  if (prepare_entries()) build_stock_blocks();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int direction_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  // The toggle's new value must be in s_state before it is tested below. Switching off computes
  // just the missing own boxes; if one fails, the blocks on screen stay as they were.
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  if (s_state.by_direction)
    find_solid_directions();
  else if (!compute_own_boxes(1))
    return UF_UI_CB_CONTINUE_DIALOG;
  build_stock_blocks();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_stock_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (prepare_entries()) build_stock_blocks();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The blocks move to the chosen layer unless they stay on the work layer;
   the entries go, the blocks stay in the part. */
static int close_stock_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  // The field table lets through values up to 1e9 either way, so the range is tested here. A layer
  // of 300 leaves the blocks where they are, without a message.
  if (!s_state.on_work_layer && s_state.layer >= 1 && s_state.layer <= 255)
    for (const stock_solid_entry &e : s_run.entries)
      if (e.block != NULL_TAG) UF_CALL(UF_OBJ_set_layer(e.block, s_state.layer));
  s_run.entries.clear();
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Used for the dialog's defaults and when the state file cannot be read. The values equal the
// fallbacks in kFields and have to be changed together with them.
static void stock_defaults(MY_dialog *) {
  s_state.top = 0.5;
  s_state.x = 2.0;
  s_state.y = 2.0;
  s_state.bottom = 0.0;
  s_state.translucency = 70;
  s_state.layer = 200;
  s_state.on_work_layer = 1;
  s_state.by_direction = 0;
  s_state.all_on_screen = 1;
  s_state.block_per_solid = 0;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {STOCK_ENVELOPE_BUILDER_REAL_1, UF_STYLER_ACTIVATE_CB, rebuild},
    {STOCK_ENVELOPE_BUILDER_REAL_2, UF_STYLER_ACTIVATE_CB, rebuild},
    {STOCK_ENVELOPE_BUILDER_REAL_3, UF_STYLER_ACTIVATE_CB, rebuild},
    {STOCK_ENVELOPE_BUILDER_REAL_4, UF_STYLER_ACTIVATE_CB, rebuild},
    {STOCK_ENVELOPE_BUILDER_SCALE_INT_5, UF_STYLER_VALUE_CHANGED_CB, nothing},
    {STOCK_ENVELOPE_BUILDER_SCALE_INT_5, UF_STYLER_DRAG_CB, drag_translucency},
    {STOCK_ENVELOPE_BUILDER_TOGGLE_7, UF_STYLER_VALUE_CHANGED_CB, nothing},
    {STOCK_ENVELOPE_BUILDER_ACTION_6, UF_STYLER_ACTIVATE_CB, pick_anew},
    {STOCK_ENVELOPE_BUILDER_TOGGLE_12, UF_STYLER_VALUE_CHANGED_CB, direction_changed},
};

/* The solids to begin with; 0 when there are none (after its message). */
static int first_solids(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (s_state.all_on_screen) {
    if (!MY_select_screen_view_soli(&solids, &count)) return 0;
    if (count == 0) {
      MY_show_message("当前屏幕中没有实体.");
      return 0;
    }
  } else if (!MY_select_solids(&solids, &count, PICK_PROMPT) || count == 0) {
    if (solids != NULL) UF_free(solids);
    return 0;
  }
  entries_from(solids, count);
  UF_free(solids);
  return 1;
}

static void run_stock_builder(void) {
  if (!restrict_nx_versio()) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message("目前没有零件打开,请打开零件后再用此功能!");
    return;
  }
  // The values come before first_solids, which chooses between the screen and a pick by
  // all_on_screen.
  if (!MY_dlg_record_read_file(STATE_FILE, &s_record)) stock_defaults(NULL);
  if (!first_solids()) return;
  UF_UNDO_mark_id_t mark = 0;
  // Set after the solids are known, so a run that ends without any leaves no undo mark, and before
  // the dialog builds its first block.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = STOCK_ENVELOPE_BUILDER_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = stock_defaults;
  dialog.open = open_stock_dialog;
  dialog.apply = rebuild;
  dialog.ok = rebuild_and_close;
  dialog.cancel = cancel_blocks;
  dialog.close = close_stock_dialog;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  // Also covers a dialog that ended without its close step; the blocks themselves are not touched.
  s_run.entries.clear();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  // s_run is static, so entries of an earlier run would still be there if the library had stayed
  // loaded.
  run_reset();
  run_stock_builder();
  show_fail_status(UF_terminate());
}
