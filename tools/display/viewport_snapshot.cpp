/* Starts the screen-capture program of the install folder
   (<install>\kx\application\viewport_snapshot.exe), without arguments and
   without waiting for it.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. The program's path goes to the shell as the one
   program to start, never through a command interpreter. */
#define UF_CALL_SOURCE "viewport_snapshot"

#include <stdio.h>

#include "display.h"
#include "install_root_locator.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"

static void run(void) {
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  if (install[0] == '\0') {
    uc1601("找不到 NX 的安装目录, 不能启动截图程序!", 1);
    return;
  }
  char program[INSTALL_ROOT_PATH_BUFSIZE + 64];
  if (snprintf(program, sizeof program, "%s\\kx\\application\\viewport_snapshot.exe", install) >=
      (int)sizeof program)
    return;
  ShellExecuteA(NULL, "open", program, NULL, NULL, SW_SHOWNORMAL);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
