/* body_shift_face_crossing: moves the picked objects so that the point
   where three picked planes meet (a face and a parallel partner counting as
   the plane midway between them) goes to the absolute origin.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's). Reads and writes
   no file. */
#define UF_CALL_SOURCE "body_shift_face_crossing"

#include "elecrecord.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_undo.h"

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  tag_t *objects = NULL;
  int count = 0;
  if (restrict_nx_versio() && MY_select_solids_class_dialog(&objects, &count, "请选择要移动的元体.")) {
    double crossing[3];
    if (count > 0 && select_sheet_origin_faces(crossing)) {
      UF_UNDO_mark_id_t mark = 0;
      UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
      double shift[3] = {-crossing[0], -crossing[1], -crossing[2]};
      elec_pw_tran_more_solid(objects, NULL, shift, count, 1);
    }
    if (objects != NULL) UF_free(objects);
  }
  UF_CALL(UF_terminate());
}
