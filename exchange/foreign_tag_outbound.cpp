/* Copies the electrode data kept as attributes on the electrode bodies
   (counts and spark gaps of the rough, finish and middle electrodes,
   material, note, wire-cut, engraving and avoid flags, the body's name)
   into the attribute titles of another electrode scheme, on the displayed
   part or on a list of part files (each opened, converted and saved).
   Nothing of this system's attributes is deleted.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads and writes: D:\kx_conf\temp\foreign_tag_inbound.dat (the scheme,
   shared with the reverse command; written when the dialog closes); the
   listed part files. */
#define UF_CALL_SOURCE "foreign_tag_outbound.c"

#include "foreign_tag_outbound_dlg_items.h"
#include "my_func.h"
#include "tag_scheme_frame.h"
#include "tag_schemes.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

static const tag_scheme_command kCommand = {UF_CALL_SOURCE, tags_to_scheme};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (retcode) *retcode = code;
  if (code != 0) return;
  if (restrict_nx_versio()) {
    tag_frame_run_dialog(&kCommand, FOREIGN_TAG_OUTBOUND_DIALOG);
  }
  UF_CALL(UF_terminate());
}
