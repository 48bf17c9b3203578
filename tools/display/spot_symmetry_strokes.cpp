/* Draws two crossing centre lines through the middle of the box of picked
   faces, in the plane of the first of them; the dialog sets their
   extension, font, width and colour, draws them again, keeps a pair
   (Apply) and picks the faces again.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\spot_symmetry_strokes.txt; reads and writes (on OK)
   D:\kx_conf\temp\spot_symmetry_strokes.dat. */
#define UF_CALL_SOURCE "spot_symmetry_strokes"

#include "centre_lines.h"
#include "display.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "spot_symmetry_strokes_dlg_kx_items.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spot_symmetry_strokes.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\spot_symmetry_strokes.dat"

enum { FACE_PROMPT, NO_PART, NOT_PLANAR, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufus_02:", "ufus_01:", "calcul_dir_and_hig_01:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* Box, direction and plane-face box of freshly picked faces into the pick;
   0 when the pick was left or the faces cannot be used. */
static int pick_faces(centre_line_pick *pick) {
  tag_t *faces = NULL;
  int count = 0;
  if (!MY_select_faces(&faces, &count, MY_lang_block_text(&s_block, FACE_PROMPT))) return 0;
  int code = 1;
  int ok = count > 0 && MY_face_list_box(faces, count, pick->box_min, pick->box_max) &&
           centre_line_face_code(UF_CALL_SOURCE, faces[0], MY_lang_block_text(&s_block, NOT_PLANAR), &code) &&
           MY_face_box_dist_method(faces[0], pick->face_min, pick->face_max);
  UF_free(faces);
  if (ok) pick->code = code;
  return ok;
}

/* BLO_8: the faces again; a pick that is left changes nothing. */
static int repick(centre_line_dialog *d, int) {
  centre_line_pick next = d->pick;
  if (!pick_faces(&next)) return 0;
  d->pick = next;
  return 1;
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(MY_lang_block_text(&s_block, NO_PART))) return;
  if (!restrict_nx_versio()) return;
  centre_line_dialog d = {UF_CALL_SOURCE, STATE_FILE, repick, {}, {NULL_TAG, NULL_TAG}, {}};
  if (!pick_faces(&d.pick)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int response = 0;
  centre_line_run_dialog(&d, SPOT_SYMMETRY_STROKES_DIALOG, &response);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_CALL(UF_terminate()));
}
