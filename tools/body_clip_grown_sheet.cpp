/* Trim a solid by picked faces: a planar face by its plane, every other face
   by itself or by enlarged copies of it, grown (or shrunk) until a trim
   stands. A menu after each trim keeps the side or reverses it; backing out
   of the plane's menu takes that trim back and ends the command.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_clip_grown_sheet.txt. Writes no file. */
#define UF_CALL_SOURCE "body_clip_grown_sheet"

#include "elec_base_module.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_clip_grown_sheet.txt"
#define MENU_TITLE "Select menu.    (KX Electrode)"

/* 01 keep and 02 reverse of the plane's menu, 03 the solid's prompt, 04 a face's. */
static const char *const kKeys[] = {"enlarge_tri_01:", "enlarge_tri_02:", "enlarge_tri_03:", "enlarge_tri_04:"};
enum { TEXT_KEEP, TEXT_REVERSE, TEXT_SOLID_PROMPT, TEXT_FACE_PROMPT, TEXT_COUNT };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

static const enlarged_road_texts kEnlargeTexts = {CATALOGUE, "enlarge_tri_06:", "enlarge_tri_07:", "enlarge_tri_08:",
                                                  "enlarge_tri_07:"};

/* Keep or reverse after a trim by an enlarged sheet, its items read at every
   call; a missing item keeps the trim without a menu. Back and Cancel keep. */
static int sel_accep_or_reverse_di(void) {
  char keep[FRAME_TEXT_BUFSIZE], reverse[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_accep_or_reverse_di_01:", keep, CATALOGUE) ||
      !read_lang_text("sel_accep_or_reverse_di_02:", reverse, CATALOGUE))
    return 1;
  return ask_keep_or_reverse(MENU_TITLE, keep, reverse) != 0;
}

/* Trims by the plane of the face's middle; 0 when the user backs out of the
   menu (the trim is taken back, the command ends). */
static int plane_trim(tag_t solid, tag_t face, UF_UNDO_mark_id_t face_mark) {
  double normal[3], point[3];
  if (!ask_face_centre_point_normal(face, normal, point)) return 1;
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  if (!make_dplane(point, normal, 0, &plane)) return 1;
  int flag = plane_trim_side(face_is_on_body(face, solid));
  if (UF_MODL_trim_body(solid, plane, flag, &feature) != 0) {
    UF_CALL(UF_OBJ_delete_object(plane));
    MY_show_catalogue_text("enlarge_tri_05:", CATALOGUE);
    return 1;
  }
  int answer = ask_keep_or_reverse(MENU_TITLE, s_texts[TEXT_KEEP], s_texts[TEXT_REVERSE]);
  if (answer < 0) {
    UF_CALL(UF_UNDO_undo_to_mark(face_mark, NULL));
    return 0;
  }
  if (answer == 0) {
    uf_list_p_t features = NULL;
    UF_CALL(UF_MODL_create_list(&features));
    UF_CALL(UF_MODL_put_list_item(features, feature));
    int gone = UF_CALL(UF_MODL_delete_feature(features)) == 0;
    UF_MODL_delete_list(&features);
    if (gone && UF_MODL_trim_body(solid, plane, 1 - flag, &feature) != 0) {
      UF_CALL(UF_OBJ_delete_object(plane));
      MY_show_catalogue_text("enlarge_tri_05:", CATALOGUE);
      return 1;
    }
  }
  if (strip_parameters(&solid, 1, 0)) UF_CALL(UF_OBJ_delete_object(plane));
  else park_on_layer_255(plane);
  return 1;
}

static void enlarge_tri(void) {
  if (!MY_lang_block_read(&s_block)) return;
  tag_t solid = NULL_TAG, face = NULL_TAG;
  if (!MY_select_single_body(&solid, s_texts[TEXT_SOLID_PROMPT])) return;
  /* A cancelled trim goes back to its face's mark, a failed road to the
     run's start: without them nothing is trimmed. */
  UF_UNDO_mark_id_t start = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &start)) return;
  for (;;) {
    UF_CALL(UF_DISP_refresh());
    if (!MY_select_single_face(&face, s_texts[TEXT_FACE_PROMPT])) return;
    UF_UNDO_mark_id_t face_mark = 0;
    if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &face_mark)) return;
    if (ask_trim_face_kind(face) == TRIM_FACE_PLANE) {
      if (!plane_trim(solid, face, face_mark)) return;
    } else {
      enlarged_sheet_trim(solid, face, &kEnlargeTexts, sel_accep_or_reverse_di, start);
    }
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
  } else if (restrict_nx_versio()) {
    MY_check_apple_ug_ve();
    enlarge_tri();
  }
  show_fail_status(UF_terminate());
}
