/* burn_sheet_userframe: the EDM sheets of the work-frame edition. It
   shares the composer's dialog, state file, catalogue, configuration and
   templates and runs the sheet library's run with its own hooks: the run
   measures in the user's work coordinate system, left as it is, and the
   model views follow its axes.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads and writes what burn_sheet_composer does. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include <cstring>

#include "kx_win.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_drf.h"
#include "userframe_edition.h"

namespace {

/* What the edition changes in the session for a run and gives back after
   it: the view-update suppression and the display parameter the sheets
   are drawn with. */
struct SessionKept {
  bool suppress_kept = false;
  logical suppressed = FALSE;
  bool display_kept = false;
  int display_value = 0;
};
SessionKept s_kept;

const int kDrawnDisplayParam = 19;   // the twentieth system display parameter
const int kDrawnDisplayValue = 2;

int prepare_session(void) {
  s_kept = SessionKept();
  s_kept.suppress_kept = UF_CALL(UF_DRF_ask_suppress_view_update(&s_kept.suppressed)) == 0;
  UF_DISP_system_params_t params;
  std::memset(&params, 0, sizeof params);
  if (UF_CALL(UF_DISP_ask_system_parameters(&params)) == 0) {
    s_kept.display_value = params.value[kDrawnDisplayParam];
    params.value[kDrawnDisplayParam] = kDrawnDisplayValue;
    s_kept.display_kept = UF_CALL(UF_DISP_set_system_parameters(&params)) == 0;
  }
  return 1;
}

void give_back_session(void) {
  if (s_kept.display_kept) {
    UF_DISP_system_params_t params;
    if (UF_CALL(UF_DISP_ask_system_parameters(&params)) == 0) {
      params.value[kDrawnDisplayParam] = s_kept.display_value;
      UF_CALL(UF_DISP_set_system_parameters(&params));
    }
  }
  if (s_kept.suppress_kept) UF_CALL(UF_DRF_set_suppress_view_update(s_kept.suppressed));
  s_kept = SessionKept();
}

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  sheet_run_command(userframe_edition(prepare_session, give_back_session));
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
