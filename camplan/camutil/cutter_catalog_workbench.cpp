/* Starts the shop's tool-library editor program from inside the host. The
   editor works on its own: the command passes it nothing, does not wait for
   it and reads nothing back; a missing editor gives no message.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Starts D:\kx_conf\exe\cutter_catalog_workbench.exe. */
#define UF_CALL_SOURCE "cutter_catalog_workbench"

#include "kx_win.h"
#include "my_func.h"
#include "uf.h"

#define EDITOR_PROGRAM FRAME_CONF_DIR "\\exe\\cutter_catalog_workbench.exe"

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (code != 0) {
    if (retcod) *retcod = code;
    return;
  }
  /* the program is opened as the shell opens it, with no command line */
  (void)ShellExecuteA(NULL, "open", EDITOR_PROGRAM, NULL, NULL, SW_SHOWNORMAL);
  code = UF_CALL(UF_terminate());
  if (retcod && code != 0) *retcod = code;
}
