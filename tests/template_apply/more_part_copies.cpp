/* A test-only command that writes the displayed part (the workflow's insert
   with electrodes E1 and E2) as three further part files E:\more\p2.prt,
   p3.prt and p4.prt, for a run that programs several part files in turn.
   The displayed part then bears the last name; the runner saves it where it
   is told. A failed write is listed and answered with return code 1. */
#include <stdio.h>

#include "kx_win.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  kx_mkdir("E:\\");
  kx_mkdir("E:\\more");
  int failed = 0;
  const char *copies[] = {"E:\\more\\p2.prt", "E:\\more\\p3.prt", "E:\\more\\p4.prt"};
  for (const char *path : copies) {
    int code = UF_PART_save_as(path);
    if (code == 0) continue;
    char message[133] = "", line[400];
    UF_get_fail_message(code, message);
    snprintf(line, sizeof line, "more_part_copies: %s: %s\n", path, message);
    UF_UI_open_listing_window();
    UF_UI_write_listing_window(line);
    failed = 1;
  }
  *retcode = failed;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
