/* Reads the electrode data that another electrode or EDM program left on
   the solid bodies under the attribute titles of its scheme and writes it
   as this system's electrode attributes (counts and spark gaps, material,
   note, wire-cut, engraving and avoid flags, the body's name), on the
   displayed part or on a list of part files (each opened, converted and
   saved). Nothing is deleted or cleared.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads and writes: D:\kx_conf\temp\foreign_tag_inbound.dat (the scheme,
   shared with the outbound command; written when the dialog closes); the
   listed part files. */
#define UF_CALL_SOURCE "foreign_tag_inbound.c"

#include "foreign_tag_inbound_dlg_items.h"
#include "my_func.h"
#include "tag_scheme_frame.h"
#include "tag_schemes.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

static const tag_scheme_command kCommand = {UF_CALL_SOURCE, tags_from_scheme};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (retcode) *retcode = code;
  if (code != 0) return;
  if (restrict_nx_versio()) {
    tag_frame_run_dialog(&kCommand, FOREIGN_TAG_INBOUND_DIALOG);
  }
  UF_CALL(UF_terminate());
}
