/* burn_sheet_userframe: the EDM sheets of the work-frame edition. It
   shares the composer's dialog, state file, catalogue, configuration and
   templates and runs the sheet library's run with its own hooks: the run
   measures in the user's work coordinate system, left as it is, and the
   model views follow its axes.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads and writes what burn_sheet_composer does. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include <cstdio>
#include <cstring>

#include "kx_win.h"
#include "uf.h"
#include "userframe_edition.h"

namespace {

/* The view-update suppression and the display parameter the sheets are
   drawn with, given back after the run. */
sheet_drawn_display s_kept;

/* The spark gaps and counts of config.def the sheets show for electrodes
   without their own: false, after a message naming it, when one is longer
   than its place in the sheet's records (it would be cut). */
bool spark_texts_fit(void) {
  const char *const keys[] = {"elec_rough_space:",  "elec_middle_space:",  "elec_finish_space:",
                              "elec_rough_number:", "elec_middle_number:", "elec_finish_number:"};
  for (const char *key : keys) {
    char value[FRAME_TEXT_BUFSIZE] = "";
    if (!read_config_value_char_quiet(key, value, SHEET_CONFIG_DEF)) continue;   // the run's reader reports it
    if (std::strlen(value) < SHEET_SPARK_TEXT_BUFSIZE) continue;
    char message[2 * FRAME_TEXT_BUFSIZE];
    const int name_length = static_cast<int>(std::strlen(key)) - 1;   // without the colon
    std::snprintf(message, sizeof message, "config.def 中 %.*s 的值 \"%s\" 超过 %d 个字符, 请修改后再出图!", name_length, key,
                  value, SHEET_SPARK_TEXT_BUFSIZE - 1);
    uc1601(message, 1);
    return false;
  }
  return true;
}

int prepare_session(void) {
  if (!spark_texts_fit()) return 0;
  sheet_keep_drawn_display(&s_kept);
  return 1;
}

void give_back_session(void) { sheet_give_back_drawn_display(&s_kept); }

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  sheet_run_command(userframe_edition(prepare_session, give_back_session));
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
