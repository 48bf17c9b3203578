/* Draws two crossing centre lines through the middle of the box of picked
   solids, in the plane of a picked face; the dialog sets their extension,
   font, width and colour, draws them again, keeps a pair (Apply) and picks
   the solids or the face again.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\spot_symmetry_strokes.txt; reads and writes (on OK)
   D:\kx_conf\temp\body_symmetry_strokes.dat. */
#define UF_CALL_SOURCE "body_symmetry_strokes"

#include "body_symmetry_strokes_dlg_items.h"
#include "centre_lines.h"
#include "display.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spot_symmetry_strokes.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\body_symmetry_strokes.dat"

enum { SOLID_PROMPT, FACE_PROMPT, NO_PART, NOT_PLANAR, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufus_solid_01:", "ufus_solid_02:", "ufus_01:",
                                              "calcul_dir_and_hig_01:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The box of freshly picked solids into the pick; 0 when the pick was left
   or the box cannot be had. */
static int pick_solids(centre_line_pick *pick) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, MY_lang_block_text(&s_block, SOLID_PROMPT))) return 0;
  int ok = MY_solid_list_box_dist(solids, count, pick->box_min, pick->box_max);
  UF_free(solids);
  return ok;
}

/* The plane face's direction and box into the pick; 0 when the pick was
   left or the face cannot be used. */
static int pick_plane_face(centre_line_pick *pick) {
  tag_t face = NULL_TAG;
  if (!MY_select_single_face(&face, MY_lang_block_text(&s_block, FACE_PROMPT))) return 0;
  int code = 1;
  if (!centre_line_face_code(UF_CALL_SOURCE, face, MY_lang_block_text(&s_block, NOT_PLANAR), &code)) return 0;
  if (!MY_face_box_edge_chord(face, pick->face_min, pick->face_max)) return 0;
  pick->code = code;
  return 1;
}

/* BLO_8: button 0 picks the solids again, another the face; a pick that is
   left changes nothing. */
static int repick(centre_line_dialog *d, int button) {
  centre_line_pick next = d->pick;
  if (!(button == 0 ? pick_solids(&next) : pick_plane_face(&next))) return 0;
  d->pick = next;
  return 1;
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(MY_lang_block_text(&s_block, NO_PART))) return;
  if (!restrict_nx_versio()) return;
  centre_line_dialog d = {UF_CALL_SOURCE, STATE_FILE, repick, {}, {NULL_TAG, NULL_TAG}, {}};
  if (!pick_solids(&d.pick)) return;
  if (!pick_plane_face(&d.pick)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int response = 0;
  centre_line_run_dialog(&d, BODY_SYMMETRY_STROKES_DIALOG, &response);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_CALL(UF_terminate()));
}
