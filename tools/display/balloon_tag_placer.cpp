/* Places drafting ID symbols (balloons) one after another: the symbol
   follows the cursor, a click leaves it there, and its upper and lower
   texts then go on to their next running value (A1, A2, ...; B, C; AZ, BA),
   so that a numbered series is set in one pass. Shape, colour, arrow,
   leader, texts and sizes come from the dialog.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\balloon_tag_placer.txt; reads and writes
   D:\kx_conf\temp\balloon_tag_placer.dat (the dialog's values, whenever
   the dialog closes). */
#define UF_CALL_SOURCE "balloon_tag_placer"

#include <stddef.h>
#include <string.h>

#include "balloon_tag_placer_dlg_items.h"
#include "dialog_runner.h"
#include "display.h"
#include "my_func.h"
#include "running_text.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\balloon_tag_placer.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\balloon_tag_placer.dat"
#define CUE_TEXT "ID符号: 选择位置放置, 每放一个流水号自动加一 (KX 电极设计)"
#define SYMBOL_TEXT_BUFSIZE 80

/* The remembered dialog values, as stored: 192 bytes. */
typedef struct balloon_state {
  int shape;     /* TOOL_0, palette position 0..7 */
  int color;     /* CTOL_7 */
  int arrow;     /* OPTION_9, 0..4 */
  int leader;    /* TOGGLE_5 */
  char upper[SYMBOL_TEXT_BUFSIZE];
  char lower[SYMBOL_TEXT_BUFSIZE];
  double symbol_size;
  double text_size;
} balloon_state;
static_assert(offsetof(balloon_state, upper) == 16 && offsetof(balloon_state, lower) == 96 &&
                  offsetof(balloon_state, symbol_size) == 176 && offsetof(balloon_state, text_size) == 184 &&
                  sizeof(balloon_state) == 192,
              "192-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BALLOON_TAG_PLACER_TOOL_0, balloon_state, shape, 0, 7, 0, 0),
    MY_INT_FIELD(BALLOON_TAG_PLACER_CTOL_7, balloon_state, color, 0, 255, 155, 0),
    MY_INT_FIELD(BALLOON_TAG_PLACER_OPTION_9, balloon_state, arrow, 0, 4, 2, 0),
    MY_TOGGLE_FIELD(BALLOON_TAG_PLACER_TOGGLE_5, balloon_state, leader, 0, 0),
    MY_TEXT_FIELD(BALLOON_TAG_PLACER_STR_1, balloon_state, upper, 0),
    MY_TEXT_FIELD(BALLOON_TAG_PLACER_STR_2, balloon_state, lower, 0),
    MY_REAL_FIELD(BALLOON_TAG_PLACER_REAL_3, balloon_state, symbol_size, 0.001, 1000.0, 5.0, 0),
    MY_REAL_FIELD(BALLOON_TAG_PLACER_REAL_4, balloon_state, text_size, 0.001, 1000.0, 3.5, 0),
};
static balloon_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 8, &s_state, sizeof s_state, 0};

enum { CUE_LEADER_END, CUE_POSITION, TEXT_TOO_WIDE, TEXT_Z_CARRIED, TEXT_LOWER_Z_CARRIED, TEXT_NOT_STEPPABLE,
       TEXT_TOO_LONG, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"create_not_01:", "create_not_02:", "text_ad_01:", "text_ad_02:",
                                              "text_ad_03:",    "text_ad_04:",    "text_ad_05:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* Palette position -> the host's ID symbol type. */
static const int kSymbolTypes[8] = {UF_DRF_sym_circle,      UF_DRF_sym_divided_circle, UF_DRF_sym_triangle_up,
                                    UF_DRF_sym_triangle_down, UF_DRF_sym_square,       UF_DRF_sym_divided_square,
                                    UF_DRF_sym_hexagon,     UF_DRF_sym_divided_hexagon};

/* Arrow type 1..4 -> first and second arrowhead preferences (mpi[UF_DRF_MPI_FIRST_ARROW],
 * mpi[UF_DRF_MPI_SECOND_ARROW]). */
static const int kArrowHeads[5][2] = {{0, 0}, {1, 2}, {1, 1}, {4, 2}, {4, 1}};

/* What one placement works with: the dialog's id, the leader end, the mode. */
typedef struct placement {
  int dialog_id;
  int with_leader;
  int drawing_mode;
  double leader_end[3];  /* as the point dialog gave it */
  tag_t last_symbol;     /* the symbol under the cursor, 0 when none */
} placement;

/* 1 when positions are sheet positions: the drafting application is on and
   a drawing is shown. */
static int drawing_on_screen(void) {
  int module = 0, state = 0;
  if (UF_CALL(UF_ask_application_module(&module)) != 0 || module != UF_APP_DRAFTING) return 0;
  return UF_CALL(UF_DRAW_ask_display_state(&state)) == 0 && state == 2;
}

/* The point in work coordinates (unchanged when the WCS cannot be read). */
static void to_work_coordinates(const double point[3], double out[3]) {
  tag_t wcs = NULL_TAG;
  out[0] = point[0], out[1] = point[1], out[2] = point[2];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) == 0) abs_to_wcsr(wcs, point, out);
}

/* The drafting preferences the symbol is made with: size, colour, arrows
   and the leader's side, set on copies of the saved ones. */
static int set_symbol_preferences(const placement *p, const double position[3]) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return 0;
  int color = s_state.color;
  mpi[UF_DRF_MPI_SYMBOL_WIDTH] = 3;
  mpi[UF_DRF_MPI_SYMBOL_COLOR] = color;
  mpr[UF_DRF_MPR_SYMBOL_SIZE] = s_state.symbol_size;
  mpr[UF_DRF_MPR_ID_SYMBOL_SIZE] = s_state.symbol_size; /* the host's own ID symbol size */
  mpr[UF_DRF_MPR_EXT_LINE_GAP] = 3.0;
  if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
  if (p->with_leader) {
    double end[3];
    if (p->drawing_mode) {
      end[0] = p->leader_end[0], end[1] = p->leader_end[1];
    } else {
      to_work_coordinates(p->leader_end, end);
    }
    end[2] = position[2];
    if (s_state.arrow >= 1 && s_state.arrow <= 4) {
      mpi[UF_DRF_MPI_FIRST_ARROW] = kArrowHeads[s_state.arrow][0];
      mpi[UF_DRF_MPI_SECOND_ARROW] = kArrowHeads[s_state.arrow][1];
    }
    mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] = end[0] > position[0] ? 2 : 1;
    for (int i = 41; i <= 56; i += 3) mpi[i] = color;
  }
  mpi[UF_DRF_MPI_TEXT_COLOR] = color;
  return UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter)) == 0;
}

/* Makes the symbol at the position with the dialog's values, the
   preferences put back afterwards; the tag, or NULL_TAG. */
static tag_t create_symbol_at(placement *p, const double position[3]) {
  if (!MY_dlg_record_from_dialog(p->dialog_id, &s_record)) return NULL_TAG;
  int saved_mpi[UF_DRF_NUM_INT_PREFS];
  double saved_mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t saved_lettering, lettering;
  if (UF_CALL(UF_DRF_ask_preferences(saved_mpi, saved_mpr, radius, diameter)) != 0) return NULL_TAG;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved_lettering)) != 0) return NULL_TAG;
  lettering = saved_lettering;
  lettering.general_text.size = s_state.text_size;
  lettering.general_text.cspace_factor = 0.1;
  lettering.general_text.aspect_ratio = 0.7;
  lettering.dimension_text.angle = 0.0;
  UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  tag_t symbol = NULL_TAG;
  if (set_symbol_preferences(p, position)) {
    UF_DRF_object_t object;
    UF_CALL(UF_DRF_init_object_structure(&object));
    object.object_tag = NULL_TAG;
    object.object_assoc_type = UF_DRF_end_point;
    object.object_assoc_modifier = UF_DRF_first_end_point;
    object.assoc_dwg_pos[0] = object.assoc_dwg_pos[1] = 0.0;
    double origin[3] = {position[0], position[1], position[2]};
    UF_CALL(UF_DRF_create_id_symbol(kSymbolTypes[s_state.shape], s_state.upper, s_state.lower, origin,
                                    p->with_leader ? UF_DRF_with_leader : UF_DRF_without_leader,
                                    UF_DRF_leader_attach_screen, &object, p->leader_end, &symbol));
    if (symbol != NULL_TAG) UF_CALL(UF_OBJ_set_line_width(symbol, UF_OBJ_WIDTH_THICK));
  }
  UF_CALL(UF_DRF_set_lettering_preferences(&saved_lettering));
  UF_CALL(UF_DRF_set_preferences(saved_mpi, saved_mpr, radius, diameter));
  return symbol;
}

/* The cursor came to a position: the symbol moves there (the one of the
   last position is deleted, a new one made). */
static void follow_cursor(double screen_pos[3], UF_UI_motion_cb_data_p_t, void *data) {
  placement *p = (placement *)data;
  double position[3] = {screen_pos[0], screen_pos[1], screen_pos[2]};
  if (!p->drawing_mode) to_work_coordinates(screen_pos, position);
  if (p->last_symbol != NULL_TAG) UF_CALL(UF_OBJ_delete_object(p->last_symbol));
  p->last_symbol = create_symbol_at(p, position);
}

/* One text item goes on to its next running value; 0 after the message
   when it cannot. An empty text stays as it is. */
static int advance_text(int dialog_id, const char *item) {
  char text[SYMBOL_TEXT_BUFSIZE], next[SYMBOL_TEXT_BUFSIZE];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, item, text, sizeof text);
  if (text[0] == '\0') return 1;
  int notice = RUNNING_TEXT_PLAIN;
  int ok = running_text_next(text, next, sizeof next, &notice);
  switch (notice) {
    case RUNNING_TEXT_CARRIED_UPPER: uc1601(MY_lang_block_text(&s_block, TEXT_Z_CARRIED), 1); break;
    case RUNNING_TEXT_CARRIED_LOWER: uc1601(MY_lang_block_text(&s_block, TEXT_LOWER_Z_CARRIED), 1); break;
    case RUNNING_TEXT_TOO_WIDE: uc1601(MY_lang_block_text(&s_block, TEXT_TOO_WIDE), 1); break;
    case RUNNING_TEXT_NOT_STEPPABLE: uc1601(MY_lang_block_text(&s_block, TEXT_NOT_STEPPABLE), 1); break;
    case RUNNING_TEXT_TOO_LONG: uc1601(MY_lang_block_text(&s_block, TEXT_TOO_LONG), 1); break;
    default: break;
  }
  if (!ok) return 0;
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, item, next);
  return 1;
}

/* ---- dialog steps ---- */

static void balloon_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.color = 155;
  s_state.arrow = 2;
  strcpy(s_state.upper, "1");
  s_state.symbol_size = 5.0;
  s_state.text_size = 3.5;
}

static int show_balloon_cue(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UI_set_prompt(CUE_TEXT));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_11: leader end (with a leader), then a position; every click
   leaves a symbol and advances the texts, until a pick is left. */
static int place_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!MY_lang_block_read(&s_block)) return UF_UI_CB_CONTINUE_DIALOG;
  /* the symbols of one placing can be undone together */
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  placement p;
  memset(&p, 0, sizeof p);
  p.dialog_id = dialog_id;
  p.with_leader = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BALLOON_TAG_PLACER_TOGGLE_5) != 0;
  for (;;) {
    if (p.with_leader) {
      int method = 0;
      int response = uc1616(MY_lang_block_text(&s_block, CUE_LEADER_END), &method, 0, p.leader_end);
      if (response != UF_UI_POINT_GIVEN) break;
    }
    p.drawing_mode = drawing_on_screen();
    p.last_symbol = NULL_TAG;
    double position[3] = {0, 0, 0};
    tag_t view = NULL_TAG;
    int response = 0;
    UF_CALL(UF_UI_specify_screen_position(MY_lang_block_text(&s_block, CUE_POSITION), follow_cursor, &p,
                                          position, &view, &response));
    if (response != UF_UI_POINT_GIVEN) {
      if (p.last_symbol != NULL_TAG) UF_CALL(UF_OBJ_delete_object(p.last_symbol));
      break;
    }
    if (!advance_text(dialog_id, BALLOON_TAG_PLACER_STR_1)) break;
    if (!advance_text(dialog_id, BALLOON_TAG_PLACER_STR_2)) break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BALLOON_TAG_PLACER_ACTION_11, UF_STYLER_ACTIVATE_CB, place_cb},
};

static void run(void) {
  if (!restrict_nx_versio()) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BALLOON_TAG_PLACER_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = balloon_defaults;
  dialog.open = show_balloon_cue;
  dialog.items = kItems;
  dialog.item_count = 1;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_CALL(UF_terminate()));
}
