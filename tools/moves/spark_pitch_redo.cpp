/* spark_pitch_redo: re-spaces a row of electrodes along X with a stored
   gap and lines them up in Y on the one before, left to right by box
   minimum X (ties keep the order of the pick); the first stays. Only the
   electrodes that move lose their feature history. One undo mark.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\spark_pitch_redo.txt; reads and writes
   temp\spark_pitch_redo.dat (one 8-byte gap). */
#define UF_CALL_SOURCE "spark_pitch_redo"

#include <stdlib.h>
#include <string.h>

#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define GAP_FILE "D:\\kx_conf\\temp\\spark_pitch_redo.dat"
/* The gap dialog's cue is cut to 60 bytes. */
#define TITLE_BYTES 61

enum { TEXT_NO_PART, TEXT_TITLE, TEXT_NO_MEMORY, TEXT_ROW, TEXT_GAP_LABEL, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {MOVES_CATALOGUE("spark_pitch_redo"), kKeys, TEXT_COUNT, s_texts, 0};

typedef struct row_entry {
  tag_t solid;
  double min[3];
  double max[3];
} row_entry;

static double r2(double x) { return MY_round_to_decimals(x, 2); }

/* Entries ordered by minimum X, ties in pick order; 0 when a box fails or
   memory runs out (after its message). A box measured while a host call
   failed (reported) would put the electrodes at wrong places: 0 too. */
static int build_row(const tag_t *solids, int count, row_entry **out) {
  row_entry *row = (row_entry *)calloc((size_t)count, sizeof(row_entry));
  if (row == NULL) {
    MY_show_message(s_texts[TEXT_NO_MEMORY]);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    row_entry entry;
    entry.solid = solids[i];
    if (!moves_solid_box(solids[i], entry.min, entry.max)) {
      free(row);
      return 0;
    }
    int at = i;
    while (at > 0 && row[at - 1].min[0] > entry.min[0]) {
      row[at] = row[at - 1];
      --at;
    }
    row[at] = entry;
  }
  *out = row;
  return 1;
}

/* Moves the electrodes into their places; 0 when a move failed (after its
   message). */
static int respace(row_entry *row, int count, double gap) {
  for (int i = 1; i < count; ++i) {
    const row_entry *prev = &row[i - 1];
    row_entry *cur = &row[i];
    double shift[3] = {0.0, 0.0, 0.0};
    if (r2(prev->max[0] + gap) != r2(cur->min[0])) {
      shift[0] = gap + prev->max[0] - cur->min[0];
      cur->min[0] += shift[0];
      cur->max[0] += shift[0];
    }
    double prev_cy = prev->min[1] * 0.5 + prev->max[1] * 0.5, cur_cy = cur->min[1] * 0.5 + cur->max[1] * 0.5;
    if (r2(prev_cy) != r2(cur_cy)) {
      shift[1] = prev_cy - cur_cy;
      cur->min[1] += shift[1];
      cur->max[1] += shift[1];
    }
    if (shift[0] == 0.0 && shift[1] == 0.0) continue;
    strip_solid_history(&cur->solid, 1, 0);
    if (!elec_pw_tran(cur->solid, shift)) return 0;
  }
  return 1;
}

static void run(void) {
  double gap = 13.0;
  if (MY_read_dialog_state(GAP_FILE, &gap, sizeof gap)) gap = MY_state_real_or_default(gap, 0.0, 10000.0, 13.0);
  if (!move_command_start(&s_block, TEXT_NO_PART)) return;
  // a row moved in part could not be taken back: nothing is asked or moved
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  char title[TITLE_BYTES], labels[1][UF_UI_ENTRY_LABEL_BUFSIZE];
  MY_copy_text(title, sizeof title, s_texts[TEXT_TITLE]);
  MY_copy_text(labels[0], sizeof labels[0], s_texts[TEXT_GAP_LABEL]);
  int answer = uc1609(title, labels, 1, &gap);
  if (answer == UF_UI_BACK || answer == UF_UI_CANCEL || answer < 0) return;
  MY_write_dialog_state(GAP_FILE, &gap, sizeof gap, "写默认值错误!");
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择一条要间距重设的铜公.")) return;
  row_entry *row = NULL;
  if (count > 0 && build_row(solids, count, &row)) {
    /* a row moved in part is no row: the moves made are taken back */
    if (!respace(row, count, gap)) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    free(row);
  }
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}
