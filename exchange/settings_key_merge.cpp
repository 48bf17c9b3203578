/* Brings the configuration files up to date after a newer edition is
   installed: every block of the update files whose key a configuration file
   lacks is added to it; a user's own lines and values stay as they are.
   No dialog, no picks, no part needed.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\settings_key_merge.txt, D:\kx_conf\lang\my_func.txt,
   the update files in D:\kx_conf\updata\. Writes: the configuration files
   that receive blocks. */
#define UF_CALL_SOURCE "settings_key_merge"

#include "config_merge.h"
#include "my_func.h"
#include "uf.h"

#define CATALOGUE FRAME_LANG_DIR "\\settings_key_merge.txt"

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  if (retcode) *retcode = 0;
  int status = UF_CALL(UF_initialize());
  if (status != 0) {
    show_fail_status(status);
    return;
  }
  if (restrict_nx_versio() && updata_all_config_file()) {
    char text[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("ufusr_01:", text, CATALOGUE)) MY_show_message(text);
  }
  show_fail_status(UF_CALL(UF_terminate()));
}
