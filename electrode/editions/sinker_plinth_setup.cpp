/* sinker_plinth_setup: the electrode base as a command of its own. The user
   picks the faces under which the base is to sit (the first one gives its
   direction), sets the base in the base dialog with a live preview and, on
   OK, gets the base united with the electrode, named, coloured, marked and
   filed on its layer; the spark-gap dialog and the side and top engraving of
   the electrode number may follow. Back and Cancel undo everything the
   command made. It is the workflow's base step with this command's
   parameters: the grid toggle reads the margin REAL_31 afresh, and the
   spark-gap dialog's remark menu says that its first entry empties the note.
   Entries: ufusr; ufusr___ and ufusr______ (side and top engraving of picked
   electrodes); ufusr_ask_unload (unload at once).
   Reads and writes: lang\sinker_plinth_setup.txt, config.def,
   temp\sinker_plinth_setup.dat (shared with the workflow's base step),
   temp\spark_gap_count_editor.dat. */
#define UF_CALL_SOURCE "sinker_plinth_setup"

#include "elec_base_module.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "uf.h"

/* The spark-gap dialog of this edition: "空的(清空)" heads the remark menu. */
static const spark_edition kBaseSparkEdition = {"空的(清空)", 0, 0, 0};

/* The base module as this command runs it. */
static const elec_base_params kBaseCommand = {WF_BASE_STATE_FILE, 1, 1, &kBaseSparkEdition, NULL, 0, NULL, NULL, 0, NULL};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  /* The dialog is modal: the record outlives it on this stack frame. */
  elec_base_module module;
  elec_base_module_init(&module, &kBaseCommand);
  run_elec_base_step_with(&module);
  UF_terminate();
}
