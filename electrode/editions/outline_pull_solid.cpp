/* outline_pull_solid: the workflow's face extrusion as a command. The user
   picks faces of solids; each is extruded by one height along its own
   direction or the nearest principal axis, live in a small dialog; OK keeps
   the extrusions (united with the bodies of their faces when asked), Back
   and Cancel take them away. A face NX cannot extrude goes through the
   region-extrude component.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\outline_pull_solid.txt,
   temp\outline_pull_solid.dat (24 bytes, shared with the workflow). */
#define UF_CALL_SOURCE "outline_pull_solid"

#include "elec_base_module.h"
#include "kx_win.h"
#include "uf.h"

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  run_extrude_command();
  UF_terminate();
}
