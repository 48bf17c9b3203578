/* spark_gather_target: places rows of electrodes beside a target
   electrode, a stored gap away on the side of a picked point and centred
   on it in Y, or centred on a picked point when no target is picked; one
   row after another with the same gap until the user cancels. One undo
   mark for the run.
   Entry points: ufusr, ufusr_ask_unload (3: stays loaded; catalogue texts
   read once). Reads lang\spark_gather_target.txt; reads and writes
   temp\spark_gather_target.dat (one 8-byte gap). */
#define UF_CALL_SOURCE "spark_gather_target"

#include "elecrecord.h"
#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define GAP_FILE "D:\\kx_conf\\temp\\spark_gather_target.dat"

enum { TEXT_NO_PART, TEXT_GAP_LABEL, TEXT_GAP_TITLE, TEXT_ROW, TEXT_TARGET, TEXT_POINT, TEXT_SIDE, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:",
                                              "ufusr_05:", "ufusr_06:", "ufusr_07:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {MOVES_CATALOGUE("spark_gather_target"), kKeys, TEXT_COUNT, s_texts, 0};

/* The stored gap: 13 without a file, 3 for a file too short to hold one,
   13 for a stored value that is no sensible gap. */
static double stored_gap(void) {
  double gap = 13.0;
  if (MY_read_dialog_state(GAP_FILE, &gap, sizeof gap)) return MY_state_real_or_default(gap, 0.0, 10000.0, 13.0);
  return MY_file_exists(GAP_FILE) ? 3.0 : 13.0;
}

/* The move of the row: beside the target on the side of the point, or
   centred on the point; 0 when a box or the point is missing. */
static int row_shift(const tag_t *row, int count, double gap, double shift[3]) {
  double rmin[3], rmax[3], point[3] = {0, 0, 0};
  tag_t target = NULL_TAG;
  int has_target = MY_select_single_solid(&target, s_texts[TEXT_TARGET]);
  if (uc1615(has_target ? s_texts[TEXT_SIDE] : s_texts[TEXT_POINT], point) != UF_UI_POINT_GIVEN) return 0;
  if (!MY_solids_bound_box(row, count, rmin, rmax)) return 0;
  double row_cx = rmin[0] * 0.5 + rmax[0] * 0.5, row_cy = rmin[1] * 0.5 + rmax[1] * 0.5;
  if (!has_target) {
    shift[0] = point[0] - row_cx;
    shift[1] = point[1] - row_cy;
  } else {
    double tmin[3], tmax[3];
    if (!moves_solid_box(target, tmin, tmax)) return 0;
    double target_cx = tmin[0] * 0.5 + tmax[0] * 0.5;
    shift[0] = point[0] > target_cx ? tmax[0] + gap - rmin[0] : tmin[0] - gap - rmax[0];
    shift[1] = tmin[1] * 0.5 + tmax[1] * 0.5 - row_cy;
  }
  shift[2] = 0.0;
  return 1;
}

static void run(void) {
  if (!move_command_start(&s_block, TEXT_NO_PART)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  char labels[1][UF_UI_ENTRY_LABEL_BUFSIZE];
  MY_copy_text(labels[0], sizeof labels[0], s_texts[TEXT_GAP_LABEL]);
  double gap = stored_gap();
  int answer = uc1609(s_texts[TEXT_GAP_TITLE], labels, 1, &gap);
  if (answer == UF_UI_BACK || answer == UF_UI_CANCEL || answer < 0) return;
  MY_write_dialog_state(GAP_FILE, &gap, sizeof gap, "写默认值错误!");
  for (;;) {
    tag_t *row = NULL;
    int count = 0;
    if (!MY_select_solids(&row, &count, "请选择要移动的一条铜公.")) return;
    double shift[3];
    int moved = count > 0 && row_shift(row, count, gap, shift) && elec_pw_tran_more_solid(row, NULL, shift, count, 1);
    if (row != NULL) UF_free(row);
    if (!moved) return;
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
