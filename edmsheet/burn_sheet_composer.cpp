/* burn_sheet_composer: the automatic EDM sheets. The user sets the run in
   one dialog (inserts, electrode layers, switches, colours, fonts, the EDM
   list workbook); after OK the run makes the sheets, and after a run that
   went through the command writes the EDM list workbook and the centring
   workbook, starts the EDM list program and removes the quick box. Every
   run restores the drafting and lettering preferences it found.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads: lang\burn_sheet_composer.txt, config.def, config_edm_sheet.def,
   config_edm_sheet_auto.def, other_def\auto_sys.def, edm_list_excel.xls(x),
   edm_mr_fz_data.xls(x). Writes: temp\burn_sheet_composer_<release>.dat,
   temp\burn_sheet_composer.dat (on Cancel), the workbooks of the run. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include "kx_win.h"
#include "sheet_run.h"
#include "uf.h"

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  sheet_run_command(nullptr);
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
