/* half_turn_flip: copies of the picked objects turned half a turn about
   the Z axis of the work coordinate system through its origin; the
   originals stay. One undo mark.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's). Reads and writes
   no file. */
#define UF_CALL_SOURCE "half_turn_flip"

#include <stdlib.h>

#include "moves.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_trns.h"
#include "uf_undo.h"

static void flip_copies(const tag_t *objects, int count) {
  if (!copy_room_fits(count, MOVES_COPY_ROOM_LARGE)) return;
  double origin[3], matrix[9];
  if (!ask_wcs_origin_matrix(origin, matrix)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  double angle = 180.0, turn[12];
  int status = 0;
  uf5945(origin, matrix + 6, &angle, turn, &status);
  if (status != 0) {
    MY_show_message("计算旋转矩阵错误!");
    return;
  }
  tag_t *copies = (tag_t *)calloc((size_t)count, sizeof(tag_t));
  if (copies == NULL) return;
  transform_objects(turn, objects, count, 2, copies, &status);
  if (status != 0) MY_show_message("执行实体旋转指令错误!");
  free(copies);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  tag_t *objects = NULL;
  int count = 0;
  if (restrict_nx_versio() && MY_select_solids_class_dialog(&objects, &count, "请选择要旋转180度的元体")) {
    if (count > 0) flip_copies(objects, count);
    if (objects != NULL) UF_free(objects);
  }
  UF_CALL(UF_terminate());
}
