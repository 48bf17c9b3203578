/* Tilted touch-off faces: records which three to five axis-parallel plane
   faces of a tilted electrode define its touch-off datum (face markers and a
   body flag), with a point at the datum; shows the datum of every marked
   electrode on the screen; removes the marks. A menu offers the three
   actions and comes back after each until Back or Cancel.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\slanted_touch_plane.txt,
   D:\kx_conf\config_edm_sheet.def. Writes no file. */
#define UF_CALL_SOURCE "slanted_touch_plane"

#include <stdio.h>
#include <string.h>

#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "touch_datum.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\slanted_touch_plane.txt"
#define SHEET_CONFIG FRAME_CONF_DIR "\\config_edm_sheet.def"
#define FACE_MARK "TILT_ELEC_EDM_FACE"
#define BODY_MARK "HAVE_SLANTED_TOUCH_PLANE"
#define NONE_ON_SCREEN_TEXT "当前屏幕显示的实体没有设定EDM碰数面!"

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
enum { TEXT_NO_PART = 3, TEXT_MENU_TITLE = 4, TEXT_COUNT = 5 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

static highlight_register s_highlights;

/* The width code the datum point gets for edm_point_line_width: (0: keep
   the host's default, -1). */
static int point_width_code(int setting) {
  switch (setting) {
    case 0: return -1;
    case 1: return 2;
    case 2: return 0;
    case 3: return 1;
    default: return 0;
  }
}

/* Removes the face markers from every face of the body, and its flag. */
static void clear_marks(tag_t body) {
  tag_t *faces = NULL;
  int count = 0;
  if (ask_body_face_array(SOURCE, body, &faces, &count)) {
    for (int i = 0; i < count; ++i) delete_obj_int_att(faces[i], FACE_MARK);
    if (faces != NULL) UF_free(faces);
  }
  delete_obj_int_att(body, BODY_MARK);
}

/* A body already marked is marked again only after a yes; its old marks
   go when the new ones are set. */
static int confirm_replacing_marks(const char *source, const char *catalogue, tag_t body) {
  (void)source;
  int flag = 0;
  if (!read_obj_int_att(body, BODY_MARK, &flag) || flag != 1) return 1;
  char question[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("slanted_touch_plan_05:", question, catalogue)) return 0;
  return MY_ask_yes_back_no(question);
}

/* The point at the datum, on the body's layer, with the configured width. */
static void make_datum_point(tag_t body, const double datum[3]) {
  // 0 to 3 by the whole part; every other number (4 stands for them) thin;
  // the end word leaves 0, the host's own width
  int setting = 0;
  if (!MY_read_config_choice("edm_point_line_width:", &setting, SHEET_CONFIG, 0, 3, 4)) return;
  tag_t point = NULL_TAG;
  double at[3] = {datum[0], datum[1], datum[2]};
  if (UF_CALL(UF_CURVE_create_point(at, &point)) != 0) return;
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(body, &props)) == 0) UF_CALL(UF_OBJ_set_layer(point, props.layer));
  int code = point_width_code(setting);
  if (code >= 0) UF_CALL(UF_OBJ_set_line_width(point, code));
}

static void set_marks(void) {
  touch_faces picked;
  if (!pick_touch_faces(SOURCE, CATALOGUE, confirm_replacing_marks, &picked)) return;
  double datum[3];
  if (!get_tilt_elec_edm_poin(SOURCE, CATALOGUE, picked.faces, picked.count, datum)) return;
  MY_disp_temp_point(datum);
  /* the new marks replace the old whole: a mark the host refuses (reported)
     takes the change back, so the body keeps its earlier marks */
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return;
  clear_marks(picked.body);
  int marked = 1;
  for (int i = 0; i < picked.count && marked; ++i) marked = MY_set_obj_int_attr(picked.faces[i], FACE_MARK, 1);
  if (!marked || !MY_set_obj_int_attr(picked.body, BODY_MARK, 1)) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return;
  }
  make_datum_point(picked.body, datum);
}

/* Highlights a marked body's faces (up to five) and shows its datum; 1 when
   it gave one. */
static int view_one(tag_t body, int flag, const char *no_datum_text) {
  tag_t marked[TOUCH_MAX_FACES];
  int count = 0;
  if (flag != 0) {
    tag_t *faces = NULL;
    int face_count = 0;
    if (ask_body_face_array(SOURCE, body, &faces, &face_count)) {
      for (int i = 0; i < face_count && count < TOUCH_MAX_FACES; ++i) {
        int value = 0;
        if (!read_obj_int_att(faces[i], FACE_MARK, &value) || value != 1) continue;
        marked[count++] = faces[i];
        highlight_register_add(SOURCE, &s_highlights, faces[i]);
      }
      if (faces != NULL) UF_free(faces);
    }
  }
  double datum[3];
  if (get_tilt_elec_edm_poin(SOURCE, CATALOGUE, marked, count, datum)) {
    MY_disp_temp_point(datum);
    return 1;
  }
  MY_show_message(no_datum_text);
  highlight_register_add(SOURCE, &s_highlights, body);
  return 0;
}

static void view_marks(void) {
  char no_datum[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("look_tilt_elec_edm_fac_01:", no_datum, CATALOGUE)) return;
  UF_CALL(UF_DISP_refresh());
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    int flag = 0;
    if (read_obj_int_att(solids[i], BODY_MARK, &flag)) shown += view_one(solids[i], flag, no_datum);
  }
  if (shown == 0) MY_show_message(NONE_ON_SCREEN_TEXT);
  if (solids != NULL) UF_free(solids);
}

static void delete_marks(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delete_tilt_elec_edm_fac_01:", prompt, CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  for (int i = 0; i < count; ++i) {
    int flag = 0;
    if (read_obj_int_att(solids[i], BODY_MARK, &flag)) clear_marks(solids[i]);
  }
  highlight_register_clear(SOURCE, &s_highlights);
  UF_CALL(UF_DISP_refresh());
  if (solids != NULL) UF_free(solids);
}

/* menu item, its action */
static void (*const kActions[3])(void) = {set_marks, view_marks, delete_marks};

static void run(void) {
  if (!restrict_nx_versio()) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(s_texts[TEXT_NO_PART]);
    return;
  }
  const char *const entries[3] = {s_texts[0], s_texts[1], s_texts[2]};
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "slanted_touch_plane", &mark));
  elecinfo_offer_menu(s_texts[TEXT_MENU_TITLE], entries, kActions);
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
  if (MY_lang_block_read(&s_lang)) run();
  show_fail_status(UF_terminate());
}
