/* Split a picked solid by the plane through the work coordinate system's
   origin normal to its Y axis.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. */
#define UF_CALL_SOURCE "body_divide_ydir"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"

#define SOLID_PROMPT "请选择要修剪的实体."

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  tag_t solid = NULL_TAG;
  if (axis_command_start() && MY_select_single_body(&solid, SOLID_PROMPT)) wcs_plane_cut(solid, 1, 1, 0);
  UF_CALL(UF_terminate());
}
