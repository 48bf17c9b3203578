/* burn_chart_solo: EDM charts of the electrodes of a layer range: one A4 sheet per electrode layer with up to five electrodes in a row of slots, the insert views with their ordinates, a large dimensioned view pair of the last electrode and its spark notes.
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
  chart_command(&kChartSolo);
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
