/* A test-only command that gives the displayed part a CAM set-up (from the
   electrode type TT) holding one tool whose name has a blank, D12 LONG
   (made from the tool template's D12): a part tool whose entry in a tool
   menu reads as another name. A failed step is listed and answered with
   return code 1. */
#include <stdio.h>

#include "kx_win.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

static int failed(int code, const char *what) {
  if (code == 0) return 0;
  char message[133] = "", line[300];
  UF_get_fail_message(code, message);
  snprintf(line, sizeof line, "spaced_tool_name: %s: %s\n", what, message);
  UF_UI_open_listing_window();
  UF_UI_write_listing_window(line);
  return 1;
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  tag_t setup = NULL_TAG, root = NULL_TAG, tool = NULL_TAG;
  if (!failed(UF_CAM_init_session(), "CAM session") &&
      !failed(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), "type TT") &&
      !failed(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt"), "tool template") &&
      !failed(UF_SETUP_create(UF_PART_ask_display_part(), "TT"), "set-up") &&
      !failed(UF_SETUP_ask_setup(&setup), "set-up") && !failed(UF_SETUP_ask_mct_root(setup, &root), "tool root") &&
      !failed(UF_CUTTER_create("kx_tool_template", "D12", &tool), "tool") &&
      !failed(UF_NCGROUP_accept_member(root, tool), "tool root") && !failed(UF_OBJ_set_name(tool, "D12 LONG"), "name"))
    *retcode = 0;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
