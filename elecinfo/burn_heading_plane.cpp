/* Burn-direction face: marks on each electrode the face whose normal is its
   burn (EDM) direction, shows the marked faces, and removes the marks. A
   menu offers the three actions and comes back after each until Back or
   Cancel.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\burn_heading_plane.txt. Writes no file. */
#define UF_CALL_SOURCE "burn_heading_plane"

#include <stdio.h>
#include <string.h>

#include "elec_base_module.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "touch_datum.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\burn_heading_plane.txt"
#define MENU_TITLE "电极放电方向面"
#define FACE_MARK "ELEC_EDM_DIR_FACE"
#define BODY_MARK "SOLID_HAVE_EDM_DIR_FACE"

static const char *const kMenuKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:"};
static char s_menu_texts[3][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_menu_lang = {CATALOGUE, kMenuKeys, 3, s_menu_texts, 0};

/* set: prompt, one face a body, question before clearing, body not found */
static const char *const kSetKeys[] = {"burn_heading_plane_att_01:", "burn_heading_plane_att_03:",
                                       "burn_heading_plane_att_04:", "burn_heading_plane_att_05:"};
enum { SET_PROMPT, SET_ONE_FACE, SET_QUESTION, SET_NO_BODY };
static char s_set_texts[4][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_set_lang = {CATALOGUE, kSetKeys, 4, s_set_texts, 0};

/* view: read (not shown), nothing marked on the screen */
static const char *const kViewKeys[] = {"look_elec_edm_dir_face_attr_01:", "look_elec_edm_dir_face_attr_02:"};
static char s_view_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_view_lang = {CATALOGUE, kViewKeys, 2, s_view_texts, 0};

static const char *const kDeleteKeys[] = {"delete_elec_edm_dir_face_att_01:"};
static char s_delete_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_delete_lang = {CATALOGUE, kDeleteKeys, 1, s_delete_texts, 0};

static highlight_register s_highlights;

static tag_t body_of_face(tag_t face) {
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0) return NULL_TAG;
  return body;
}

/* Asks before each marked face of the body is cleared; 1 when all went, 0 at
   the first answer other than yes (nothing cleared from then on), -1 when a
   mark could not be removed (reported): a new mark beside it would give the
   body two. The caller takes the clearing back on either. */
static int clear_old_marks(tag_t body) {
  tag_t *faces = NULL;
  int count = 0;
  if (!ask_body_face_array(SOURCE, body, &faces, &count)) return 1;
  int go_on = 1;
  for (int i = 0; i < count && go_on == 1; ++i) {
    int value = 0;
    if (!read_obj_int_att(faces[i], FACE_MARK, &value)) continue;
    UF_CALL(UF_DISP_set_highlight(faces[i], 1));
    go_on = MY_ask_yes_back_no(s_set_texts[SET_QUESTION]);
    UF_CALL(UF_DISP_set_highlight(faces[i], 0));
    if (go_on && !delete_obj_int_att(faces[i], FACE_MARK)) go_on = -1;
  }
  if (faces != NULL) UF_free(faces);
  return go_on;
}

static void set_marks(void) {
  if (!MY_lang_block_read(&s_set_lang)) return;
  tag_t *picked = NULL;
  int count = 0;
  if (!MY_select_faces(&picked, &count, s_set_texts[SET_PROMPT]) || count == 0) {
    if (picked != NULL) UF_free(picked);
    return;
  }
  /* the first face of each body, in pick order */
  int taken = 0, dropped = 0;
  for (int i = 0; i < count; ++i) {
    tag_t body = body_of_face(picked[i]);
    if (body == NULL_TAG) continue;
    int seen = 0;
    for (int k = 0; k < taken && !seen; ++k) seen = body_of_face(picked[k]) == body;
    if (seen) {
      dropped = 1;
      continue;
    }
    picked[taken++] = picked[i];
  }
  if (dropped) MY_show_message(s_set_texts[SET_ONE_FACE]);
  // Every picked face marked and its old marks gone, or (a refused write or
  // removal, reported) every electrode as it was, and a box that says so.
  UF_UNDO_mark_id_t mark = 0;
  int go_on = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) == 0 && mark != 0;
  int refused = 0;   // the user kept an old mark: nothing is set, nothing said
  for (int i = 0; i < taken && go_on; ++i) {
    const int cleared = clear_old_marks(body_of_face(picked[i]));
    refused = cleared == 0;
    go_on = cleared == 1;
  }
  for (int i = 0; i < taken && go_on; ++i) {
    go_on = MY_set_obj_int_attr(picked[i], FACE_MARK, 1);
    tag_t body = body_of_face(picked[i]);
    if (body == NULL_TAG)
      MY_show_message(s_set_texts[SET_NO_BODY]);
    else if (go_on)
      go_on = MY_set_obj_int_attr(body, BODY_MARK, 1);
  }
  if (!go_on && mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  if (!go_on && !refused) MY_show_message("电极信息没有写全, 所选电极保持原样, 请查看信息窗口!");
  UF_free(picked);
}

static void view_marks(void) {
  if (!MY_lang_block_read(&s_view_lang)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    tag_t *faces = NULL;
    int face_count = 0;
    if (!ask_body_face_array(SOURCE, solids[i], &faces, &face_count)) continue;
    for (int k = 0; k < face_count; ++k) {
      int value = 0;
      if (!read_obj_int_att(faces[k], FACE_MARK, &value)) continue;
      found = 1;
      highlight_register_add(SOURCE, &s_highlights, faces[k]);
    }
    if (faces != NULL) UF_free(faces);
  }
  if (!found) MY_show_message(s_view_texts[1]);
  if (solids != NULL) UF_free(solids);
}

static void delete_marks(void) {
  if (!MY_lang_block_read(&s_delete_lang)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, s_delete_texts[0])) return;
  // The marks go from every picked electrode or, at a refused removal
  // (reported), from none.
  UF_UNDO_mark_id_t mark = 0;
  int whole = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) == 0 && mark != 0;
  for (int i = 0; i < count && whole; ++i) {
    tag_t *faces = NULL;
    int face_count = 0;
    if (ask_body_face_array(SOURCE, solids[i], &faces, &face_count)) {
      for (int k = 0; k < face_count && whole; ++k) {
        whole = delete_obj_int_att(faces[k], FACE_MARK);
        UF_CALL(UF_DISP_set_highlight(faces[k], 0));
      }
      if (faces != NULL) UF_free(faces);
    }
    whole = whole && delete_obj_int_att(solids[i], BODY_MARK);
  }
  if (!whole) {
    if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    MY_show_message("电极属性没有全部删除, 所选电极保持原样, 请查看信息窗口!");
  }
  highlight_register_clear(SOURCE, &s_highlights);
  if (solids != NULL) UF_free(solids);
}

/* menu item, its action */
static void (*const kActions[3])(void) = {set_marks, view_marks, delete_marks};

static void run_menu(void) {
  const char *const texts[3] = {s_menu_texts[0], s_menu_texts[1], s_menu_texts[2]};
  elecinfo_offer_menu(MENU_TITLE, texts, kActions);
  highlight_register_clear(SOURCE, &s_highlights);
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
  s_highlights.count = 0;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "burn_heading_plane", &mark));
  if (restrict_nx_versio() && MY_lang_block_read(&s_menu_lang)) run_menu();
  show_fail_status(UF_terminate());
}
