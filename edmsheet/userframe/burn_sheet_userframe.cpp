/* burn_sheet_userframe: the EDM sheets of the work-frame edition. It
   shares the composer's dialog, state file, catalogue, configuration and
   templates and runs the sheet library's run with its own hooks: the run
   measures in the user's work coordinate system, left as it is, and the
   model views follow its axes.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads and writes what burn_sheet_composer does. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include "kx_win.h"
#include "uf.h"
#include "userframe_edition.h"

namespace {

/* The view-update suppression and the display parameter the sheets are
   drawn with, given back after the run. */
sheet_drawn_display s_kept;

int prepare_session(void) {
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
