/* Trim a solid by picked faces, one after another, each by the surface of
   its own kind: a plane for a planar face, a large body of the face's kind
   for cylinders, cones, spheres and tori, enlarged copies of the face for
   every other surface. After each trim a menu keeps the side or reverses it;
   the solid ends without feature parameters.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_clip_chosen_side.txt. Writes no file. */
#define UF_CALL_SOURCE "body_clip_chosen_side"

#include <string.h>

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_clip_chosen_side.txt"
#define MENU_TITLE "Select menu.    (KX Electrode)"

/* ufusr_01: .. ufusr_09:; 03 no part, 08 the solid's prompt, 09 a face's. */
static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:",
                                    "ufusr_06:", "ufusr_07:", "ufusr_08:", "ufusr_09:"};
enum { TEXT_NO_PART = 2, TEXT_SOLID_PROMPT = 7, TEXT_FACE_PROMPT = 8, TEXT_COUNT = 9 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The keep and reverse items, read at the first menu: 1 read, -1 missing. */
static const char *const kMenuKeys[] = {"sel_accep_or_reverse_di_01:", "sel_accep_or_reverse_di_02:"};
static char s_menu_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_menu_block = {CATALOGUE, kMenuKeys, 2, s_menu_texts, 0};
/* What one run holds; run_reset() makes it as a run starts. */
typedef struct clip_side_run {
  int menu_state;
} clip_side_run;
static clip_side_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* 1 keeps the trim, 0 reverses it. Back and Cancel keep. A missing menu text
   keeps the trim without asking: a catalogue fault never turns a side. */
static int sel_accep_or_reverse_di(void) {
  if (s_run.menu_state == 0) s_run.menu_state = MY_lang_block_read(&s_menu_block) ? 1 : -1;
  if (s_run.menu_state < 0) return 1;
  return ask_keep_or_reverse(MENU_TITLE, s_menu_texts[0], s_menu_texts[1]) != 0;
}

/* The large-body road's keys for the face kind. */
static curved_road_texts curved_texts(trim_face_kind kind) {
  switch (kind) {
    case TRIM_FACE_CONE:
      return {CATALOGUE, "cone_trim_sel_di_01:", "cone_trim_sel_di_02:", "cone_trim_sel_di_03:"};
    case TRIM_FACE_SPHERE:
      return {CATALOGUE, "sphere_trim_sel_di_01:", "sphere_trim_sel_di_02:", "sphere_trim_sel_di_03:"};
    case TRIM_FACE_TORUS:
      return {CATALOGUE, "torus_trim_sel_di_01:", "torus_trim_sel_di_02:", "torus_trim_sel_di_03:"};
    default:
      return {CATALOGUE, "cylinder_trim_sel_di_01:", "cylinder_trim_sel_di_02:", "cylinder_trim_sel_di_03:"};
  }
}

static const enlarged_road_texts kEnlargeTexts = {CATALOGUE, "enlarge_trim_sel_di_01:", "enlarge_trim_sel_di_02:",
                                                  "enlarge_trim_sel_di_03:", "enlarge_trim_sel_di_04:"};

/* Trims the solid by the face on the road of its kind. */
static void trim_by_face(tag_t solid, tag_t face) {
  trim_face_kind kind = ask_trim_face_kind(face);
  if (kind == TRIM_FACE_PLANE) {
    plane_tool_trim(solid, face, CATALOGUE, "plane_trim_sel_di_01:", sel_accep_or_reverse_di);
  } else if (kind == TRIM_FACE_OTHER) {
    enlarged_sheet_trim(solid, face, &kEnlargeTexts, sel_accep_or_reverse_di, 0);
  } else {
    curved_road_texts texts = curved_texts(kind);
    curved_tool_trim(solid, face, kind, &texts, sel_accep_or_reverse_di);
  }
}

static void run(void) {
  run_reset();
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[TEXT_NO_PART], 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  tag_t solid = NULL_TAG;
  if (!MY_select_single_body(&solid, s_texts[TEXT_SOLID_PROMPT])) return;
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, s_texts[TEXT_FACE_PROMPT])) trim_by_face(solid, face);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
