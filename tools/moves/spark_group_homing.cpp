/* spark_group_homing: brings a group of electrodes to the origin in one
   move: the centre of the group's box in X and Y onto the Z axis, its top
   to Z 0. One undo mark.
   Entry point: ufusr (the frame's unload answer 1).
   Reads lang\spark_group_homing.txt. */
#define UF_CALL_SOURCE "spark_group_homing"

#include <stdio.h>

#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_trns.h"
#include "uf_undo.h"

static const char *const kKeys[2] = {"ufusr_01:", "ufusr_02:"};
static char s_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {MOVES_CATALOGUE("spark_group_homing"), kKeys, 2, s_texts, 0};

static void home_group(const tag_t *solids, int count) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  double min[3], max[3];
  for (int i = 0; i < count; ++i) {
    double lo[3], hi[3];
    if (!moves_solid_box(solids[i], lo, hi)) return;
    for (int a = 0; a < 3; ++a) {
      if (i == 0 || lo[a] < min[a]) min[a] = lo[a];
      if (i == 0 || hi[a] > max[a]) max[a] = hi[a];
    }
  }
  strip_solid_history(solids, count, 0);
  double shift[3] = {-(min[0] * 0.5 + max[0] * 0.5), -(min[1] * 0.5 + max[1] * 0.5), -max[2]};
  double matrix[12];
  uf5943(shift, matrix);
  int status = 0;
  transform_objects(matrix, solids, count, 1, NULL, &status);
  if (status == UF_TRNS_STATUS_FAILED) {
    char number[32];
    MY_show_message("执行平移指令错误!");
    snprintf(number, sizeof number, "%d", status);
    MY_show_message(number);
  }
}

static void run(void) {
  if (!move_command_start(&s_block, 0)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择一组要移到原点的铜公.")) return;
  if (count > 0) home_group(solids, count);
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
