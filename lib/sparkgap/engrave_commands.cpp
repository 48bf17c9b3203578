/* Command entries of the side engraving (ufusr___) and the top engraving
   (ufusr______), compiled into the deliverable that exports them. */
#include "engrave_module.h"
#include "uf_defs.h"

/* A deliverable without the side engraving entry defines
   KX_TOP_ENGRAVE_ENTRY_ONLY. */
#ifndef KX_TOP_ENGRAVE_ENTRY_ONLY
KX_EXPORT void ufusr___(char *, int *retcode, int) {
  if (retcode) *retcode = 0;
  run_engrave_command(ENGRAVE_SIDE, NULL);
}
#endif

KX_EXPORT void ufusr______(char *, int *retcode, int) {
  if (retcode) *retcode = 0;
  run_engrave_command(ENGRAVE_TOP, NULL);
}
