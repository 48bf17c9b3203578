// Test command: a command's usual start on the frame (release guard, window
// warning, catalogue and configuration reads), then a pick, an attribute, a
// block between configured corners and a name given through the naming
// bridge. It exports no unload answer of its own: the frame's answers.
// Reads D:\kx_conf\config.def (frame_probe_*: keys) and
// D:\kx_conf\lang\frame_probe.txt.
#define UF_CALL_SOURCE "frame_probe"
#include <stdio.h>

#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"

static int runs_in_this_load = 0;

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 0;
  if (UF_CALL(UF_initialize( )) != 0) return;
  ++runs_in_this_load;
  char line[FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, "run %d of this load\n", runs_in_this_load);
  MY_write_listing_window(line);
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  MY_check_apple_ug_ve();

  const char *catalogue = FRAME_LANG_DIR "\\frame_probe.txt";
  const char *config = FRAME_CONF_DIR "\\config.def";
  char prompt[FRAME_TEXT_BUFSIZE], done[FRAME_TEXT_BUFSIZE], name[FRAME_TEXT_BUFSIZE];
  double number = 0, size = 10;
  if (!read_lang_text("frame_probe_01:", prompt, catalogue) || !read_lang_text("frame_probe_02:", done, catalogue) ||
      !read_config_value("frame_probe_number:", &number, config) ||
      !read_config_value_char("frame_probe_name:", name, config)) {
    UF_terminate();
    return;
  }
  read_config_value("frame_probe_size:", &size, config);   // keeps 10 when missing

  tag_t solid = NULL_TAG;
  if (MY_select_single_solid(&solid, prompt)) {
    MY_set_obj_int_attr(solid, "ELEC_NUMBER", (int)number);
    set_obj_string_att(solid, "ELEC_NAME", name);
    call_history_node_titler(solid, name);
    const double lo[3] = {100, 0, 0}, hi[3] = {100 + size, size, size};
    tag_t block = NULL_TAG, body = NULL_TAG;
    if (MY_create_box_abs(&block, lo, hi) && UF_CALL(UF_MODL_ask_feat_body( block, &body )) == 0)
      UF_OBJ_set_name(body, "PROBE_BLOCK");
    MY_show_message(done);
  }
  UF_terminate();
}
