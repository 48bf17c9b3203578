/* Trim by picked faces: each picked face trims the body it belongs to, on
   the side its surface turns away from, without a question: a plane for a
   planar face, a large body of the face's kind for cylinders, cones, spheres
   and tori, enlarged copies of the face for every other surface.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_clip_by_face.txt. Writes no file. */
#define UF_CALL_SOURCE "body_clip_by_face"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_part.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_clip_by_face.txt"

/* ufusr_01: no part, ufusr_04: the face prompt; 02 and 03 are not shown. */
static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:"};
enum { TEXT_NO_PART = 0, TEXT_FACE_PROMPT = 3, TEXT_COUNT = 4 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

static const enlarged_road_texts kEnlargeTexts = {CATALOGUE, "enlarge_tri_01:", "enlarge_tri_02:", "enlarge_tri_03:",
                                                  "enlarge_tri_04:"};

/* The large-body road's keys: _01 replacement failed, _02 trim failed. */
static curved_road_texts curved_texts(trim_face_kind kind) {
  switch (kind) {
    case TRIM_FACE_CONE: return {CATALOGUE, "cone_tri_01:", "cone_tri_02:", "cone_tri_02:"};
    case TRIM_FACE_SPHERE: return {CATALOGUE, "sphere_tri_01:", "sphere_tri_02:", "sphere_tri_02:"};
    case TRIM_FACE_TORUS: return {CATALOGUE, "torus_tri_01:", "torus_tri_02:", "torus_tri_02:"};
    default: return {CATALOGUE, "cylinder_tri_01:", "cylinder_tri_02:", "cylinder_tri_02:"};
  }
}

static void trim_own_body(tag_t face) {
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0 || body == NULL_TAG) return;
  trim_face_kind kind = ask_trim_face_kind(face);
  if (kind == TRIM_FACE_PLANE) {
    plane_tool_trim(body, face, CATALOGUE, "ufusr_05:", NULL);
  } else if (kind == TRIM_FACE_OTHER) {
    enlarged_sheet_trim(body, face, &kEnlargeTexts, NULL, 0);
  } else {
    curved_road_texts texts = curved_texts(kind);
    curved_tool_trim(body, face, kind, &texts, NULL);
  }
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[TEXT_NO_PART], 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, s_texts[TEXT_FACE_PROMPT])) trim_own_body(face);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
