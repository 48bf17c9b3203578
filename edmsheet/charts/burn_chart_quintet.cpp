/* burn_chart_quintet: EDM charts of the electrodes of a layer range: five electrodes a sheet in list order, each sheet finished with the insert views and their ordinates.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads: lang\burn_chart_solo.txt, lang\my_func.txt, config_edm_sheet.def,
   config_edm_sheet_more.def, config_edm_sheet_auto.def, config.def, the
   sheet templates. Writes: temp\burn_chart_<release>.dat on OK,
   temp\burn_chart.dat on Cancel. */
#include "chart_run.h"
#include "uf.h"

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  chart_command(&kChartQuintet);
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
