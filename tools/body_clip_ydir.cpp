/* Cut a picked solid by the work coordinate system's XZ plane (normal to its Y axis)
   through its origin: trimmed (the side the axis points to goes) or split,
   as the configuration says. A trim that would leave several bodies may
   become a split; after a split the configuration may have the user delete
   unwanted pieces.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\config.def (require_split_solid_back_delete:,
   body_clip_ydir_type:). Writes no file. */
#define UF_CALL_SOURCE "body_clip_ydir"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"

#define CONFIG FRAME_CONF_DIR "\\config.def"

static int run(void) {
  if (!axis_command_start()) return 0;
  double value = 0;
  if (!read_config_value("require_split_solid_back_delete:", &value, CONFIG)) return 0;
  int delete_after_split = MY_real_to_int_in(value, -1000000, 1000000, 0) != 0;
  double mode = 0;
  if (!read_config_value("body_clip_ydir_type:", &mode, CONFIG)) mode = 0;
  int split = MY_real_to_int_in(mode, -1000000, 1000000, 0) != 0;
  tag_t solid = NULL_TAG;
  if (!select_solid_to_trim(&solid)) return 0;
  wcs_plane_cut(solid, 1, split, delete_after_split);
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
