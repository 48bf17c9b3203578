/* axes_reset_global: sets the work coordinate system to the absolute one,
   behind an undo mark so that one undo brings the old one back.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's). Reads and writes
   no file. */
#define UF_CALL_SOURCE "axes_reset_global"

#include "moves.h"
#include "trim_split.h"
#include "my_func.h"
#include "uf.h"
#include "uf_undo.h"

static const double kOrigin[3] = {0.0, 0.0, 0.0};
static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  if (restrict_nx_versio()) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    double origin[3], matrix[9];
    /* An absolute WCS stays as it is: the same axes from a new object
       would change nothing but the part. */
    int absolute = ask_wcs_origin_matrix(origin, matrix);
    for (int i = 0; i < 9 && absolute; ++i) absolute = matrix[i] == kIdentity[i] && (i >= 3 || origin[i] == 0.0);
    if (!absolute) set_wcs_origin_matrix(kOrigin, kIdentity, 1, NULL);
  }
  UF_CALL(UF_terminate());
}
