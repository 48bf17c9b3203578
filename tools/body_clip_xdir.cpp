/* Cut a picked solid by the work coordinate system's YZ plane (normal to its X axis)
   through its origin: trimmed (the side the axis points to goes) or split,
   as the configuration says. A trim that would leave several bodies may
   become a split; after a split the configuration may have the user delete
   unwanted pieces.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\config.def (require_split_solid_back_delete:,
   body_clip_xdir_type:). Writes no file. */
#define UF_CALL_SOURCE "body_clip_xdir"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"

static int run(void) {
  axis_plane_clip_command(0, "body_clip_xdir_type:");
  return 0;
}

KX_EXPORT int ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (code != 0) return code;
  run();
  return UF_CALL(UF_terminate());
}
