/* Opens the folder of the displayed part in the file browser.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. The folder goes to the shell's "open" as the
   one thing to open, never through a command interpreter. */
#define UF_CALL_SOURCE "model_folder_browse"

#include <string.h>

#include "display.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_part.h"

/* The part's folder: its file name cut at the last backslash (or slash,
   for a name in this machine's form); 0 when the name holds neither (a
   part never saved). */
static int part_folder(char folder[FRAME_PATH_BUFSIZE]) {
  char name[MAX_FSPEC_SIZE + 1] = "";
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), name)) != 0) return 0;
  char *cut = strrchr(name, '\\');
  char *slash = strrchr(name, '/');
  if (slash != NULL && (cut == NULL || slash > cut)) cut = slash;
  if (cut == NULL) return 0;
  *cut = '\0';
  return MY_copy_text(folder, FRAME_PATH_BUFSIZE, name);
}

static void run(void) {
  if (!display_part_or_say("目前没有零件打开,请打开零件后再用此功能!")) return;
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  char folder[FRAME_PATH_BUFSIZE];
  if (!part_folder(folder)) return;
  ShellExecuteA(NULL, "open", folder, NULL, NULL, SW_SHOWNORMAL);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
