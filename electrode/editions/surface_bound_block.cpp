/* surface_bound_block: the face box of the electrode workflow as a command.
   The user picks insert faces; the face box dialog builds, live, a block
   round them with margins, and on OK or Apply keeps it, subtracting the
   insert, blanking it and trimming the block as set. Apply asks for the
   next faces at once, so several blanks are made in one run; Cancel takes
   the pass's preview away. It is the shared face box module with this
   command's record (which also keeps the WCS option).
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\surface_bound_block.txt, config.def,
   temp\surface_bound_block.dat (56 bytes). */
#define UF_CALL_SOURCE "surface_bound_block"

#include "elec_base_module.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_part.h"

#define FACE_BOX_COMMAND_STATE_FILE "D:\\kx_conf\\temp\\surface_bound_block.dat"

static const face_box_params kFaceBoxCommand = {FACE_BOX_COMMAND_STATE_FILE, 1, 0};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  char no_part[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("ufusr_01:", no_part, WF_FACE_BOX_CATALOGUE)) {
    UF_terminate();
    return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(no_part, 1);
  } else if (restrict_nx_versio()) {
    run_face_box_command(&kFaceBoxCommand);
  }
  UF_terminate();
}
