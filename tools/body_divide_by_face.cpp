/* Split the body of a picked face along the face's surface: by
   the face's plane, by a large body of the face's kind (cylinder, cone,
   sphere, torus), or by enlarged copies of the face. After each split the
   configuration may have the user delete unwanted pieces. Repeats until a
   pick is cancelled.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_divide_by_face.txt, D:\kx_conf\config.def
   (require_split_solid_back_delete:). Writes no file. */
#define UF_CALL_SOURCE "body_divide_by_face"

#include <string.h>

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_divide_by_face.txt"
#define CONFIG FRAME_CONF_DIR "\\config.def"

/* ufusr_01: the face's prompt, read at start; 02 (no part) and 03 (the plane
   split failed) are read when they are needed. */
static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

static const enlarged_road_texts kEnlargeTexts = {CATALOGUE, "enlarge_spli_01:", "enlarge_spli_02:",
                                                  "enlarge_spli_03:", "enlarge_spli_03:"};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct divide_run {
  int delete_after_split;
} divide_run;
static divide_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* Lets the user delete pieces when the configuration asks for it. */
static void delete_split_pieces(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!s_run.delete_after_split) return;
  if (!read_lang_text("delete_soli_01:", prompt, CATALOGUE)) return;
  delete_picked_pieces(prompt, 0);
}

/* Splits by a plane through the face's point with its normal. */
static void plane_split_solid(tag_t solid, tag_t face) {
  int split = split_solid_by_face_plane(solid, face);
  if (split == 0) MY_show_catalogue_text("ufusr_03:", CATALOGUE);
  if (split == 1) delete_split_pieces();
}

static void split_by_face(tag_t solid, tag_t face) {
  trim_face_kind kind = ask_trim_face_kind(face);
  if (kind == TRIM_FACE_PLANE) {
    plane_split_solid(solid, face);
    return;
  }
  if (split_along_curved_face(solid, face, kind, CATALOGUE, &kEnlargeTexts)) delete_split_pieces();
}

static void run(void) {
  run_reset();
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_catalogue_text("ufusr_02:", CATALOGUE);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  s_run.delete_after_split = 0;
  if (!MY_read_config_nonzero("require_split_solid_back_delete:", &s_run.delete_after_split, CONFIG)) return;
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, s_texts[0])) {
    tag_t solid = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(face, &solid)) == 0 && solid != NULL_TAG) split_by_face(solid, face);
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
