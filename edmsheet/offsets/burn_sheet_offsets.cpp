/* burn_sheet_offsets: the EDM sheets of the ordinate-offset edition. It
   shares the composer's dialog, state file, catalogue, configuration and
   templates and runs the sheet library's run with its own hooks: the work
   coordinate system turned to absolute axes for the run, a sheet per
   direction block of a layer (a change of burn direction closes a sheet)
   and the block note "k/n" on every sheet.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads and writes what burn_sheet_composer does, and the direction-block
   note's keys of config_edm_sheet.def. */
#define UF_CALL_SOURCE "burn_sheet_offsets"


#include "kx_win.h"
#include "offsets_edition.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"

namespace {

/* What the edition changes in the session for a run and gives back after
   it: the work coordinate system, the view-update suppression and the
   display parameter the sheets are drawn with. */
struct SessionKept {
  tag_t wcs = NULL_TAG;
  tag_t run_wcs = NULL_TAG;   // the temporary one the run measures in
  sheet_drawn_display drawn = {};
};
SessionKept s_kept;

/* The run measures in absolute axes: a temporary WCS at the user's origin. */
bool turn_wcs_to_absolute(void) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG, axes = NULL_TAG, csys = NULL_TAG;
  double origin[3] = {0, 0, 0};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_create_matrix(identity, &axes)) != 0 ||
      UF_CALL(UF_CSYS_create_temp_csys(origin, axes, &csys)) != 0 || UF_CALL(UF_CSYS_set_wcs(csys)) != 0)
    return false;
  s_kept.wcs = wcs;
  s_kept.run_wcs = csys;
  return true;
}

int prepare_session(void) {
  s_kept = SessionKept();
  if (!turn_wcs_to_absolute()) return 0;
  sheet_keep_drawn_display(&s_kept.drawn);
  return 1;
}

void give_back_session(void) {
  sheet_give_back_drawn_display(&s_kept.drawn);
  // The user's WCS again; the run's own is then of no use and would stay
  // in the part (unless a run that stopped before its first sheet was taken
  // back to its mark, which stands before the run's WCS was made).
  if (s_kept.wcs != NULL_TAG && UF_CALL(UF_CSYS_set_wcs(s_kept.wcs)) == 0 && s_kept.run_wcs != NULL_TAG &&
      UF_OBJ_ask_status(s_kept.run_wcs) == UF_OBJ_ALIVE)
    UF_CALL(UF_OBJ_delete_object(s_kept.run_wcs));
  s_kept = SessionKept();
}

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  sheet_run_command(offsets_edition(prepare_session, give_back_session));
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
