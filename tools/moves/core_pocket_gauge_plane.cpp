/* core_pocket_gauge_plane: marks the faces of mould inserts from which the
   EDM sheets take their dimensions (string MR_KT_DIM_FACE = "1" on each
   face, HAVE_CORE_POCKET_GAUGE_PLANE = "1" on its insert), shows them and
   deletes them. A new selection replaces the marks of the visible inserts;
   the new marks are written before the old ones go, and a selection
   confirmed empty changes nothing (the delete mode clears marks).
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\core_pocket_gauge_plane.txt. */
#define UF_CALL_SOURCE "core_pocket_gauge_plane"

#include <stdlib.h>
#include <string.h>

#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE MOVES_CATALOGUE("core_pocket_gauge_plane")
#define SOLID_MARK "HAVE_CORE_POCKET_GAUGE_PLANE"
#define FACE_MARK "MR_KT_DIM_FACE"
/* Room of the run's list of flagged inserts. */
#define FLAGGED_SOLID_ROOM 1000

enum { TEXT_SET, TEXT_LOOK, TEXT_DELETE, TEXT_COUNT };
static const char *const kKeys[TEXT_COUNT] = {"ufusr_01:", "ufusr_02:", "ufusr_03:"};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The inserts flagged in this run. One run's, reset as it starts. */
typedef struct gauge_plane_run {
  tag_t flagged[FLAGGED_SOLID_ROOM];
  int flagged_count;
} gauge_plane_run;
static gauge_plane_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* 1 when the object carries the mark with exactly the text "1". */
static int is_marked(tag_t object, const char *title) {
  char text[FRAME_ATTR_TEXT_BUFSIZE] = "";
  return read_obj_string_att(object, title, text) && strcmp(text, "1") == 0;
}

/* A growing list of faces (malloc'd). */
typedef struct face_list {
  tag_t *faces;
  int count;
  int room;
} face_list;

static int face_list_add(face_list *list, tag_t face) {
  if (list->count == list->room) {
    int room = list->room == 0 ? 64 : list->room * 2;
    tag_t *grown = (tag_t *)realloc(list->faces, (size_t)room * sizeof(tag_t));
    if (grown == NULL) return 0;
    list->faces = grown;
    list->room = room;
  }
  list->faces[list->count++] = face;
  return 1;
}

static int face_list_has(const face_list *list, tag_t face) {
  for (int i = 0; i < list->count; ++i)
    if (list->faces[i] == face) return 1;
  return 0;
}

/* The marked faces of the marked inserts among the solids; 0 after the
   catalogue message when the list cannot grow. */
static int collect_marked_faces(const tag_t *solids, int count, face_list *out, int highlight) {
  for (int s = 0; s < count; ++s) {
    if (!is_marked(solids[s], SOLID_MARK)) continue;
    tag_t *faces = NULL;
    int face_count = 0;
    if (!body_face_array(solids[s], &faces, &face_count)) continue;
    for (int f = 0; f < face_count; ++f) {
      if (!is_marked(faces[f], FACE_MARK)) continue;
      if (!face_list_add(out, faces[f])) {
        free(faces);
        MY_show_catalogue_text("core_pocket_gauge_plane_att_01:", CATALOGUE);
        return 0;
      }
      UF_DISP_set_highlight(faces[f], highlight);
    }
    free(faces);
  }
  return 1;
}

static int filter_faces(tag_t object, int type[3], void *user_data, UF_UI_selection_p_t select) {
  (void)object;
  (void)user_data;
  (void)select;
  return type[0] == UF_solid_type && type[1] == UF_solid_face_subtype ? UF_UI_SEL_ACCEPT : UF_UI_SEL_REJECT;
}

static int init_face_selection(UF_UI_selection_p_t select, void *user_data) {
  face_list *old_marks = (face_list *)user_data;
  UF_UI_mask_t faces = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  if (UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces)) != 0)
    return UF_UI_SEL_FAILURE;
  if (old_marks->count > 0) UF_CALL(UF_UI_add_to_sel_list(select, old_marks->count, old_marks->faces, TRUE));
  if (UF_CALL(UF_UI_set_sel_procs(select, filter_faces, NULL, NULL)) != 0) return UF_UI_SEL_FAILURE;
  return UF_UI_SEL_SUCCESS;
}

static int is_flagged(tag_t solid) {
  for (int i = 0; i < s_run.flagged_count; ++i)
    if (s_run.flagged[i] == solid) return 1;
  return 0;
}

/* Writes the new marks, then takes the old ones away where the new
   selection does not keep them; 0 at the first write or removal the host
   refuses (reported) or a face list that cannot grow. */
static int write_marks(const tag_t *visible, int visible_count, const face_list *old_marks, const tag_t *picked,
                       int picked_count) {
  face_list kept = {NULL, 0, 0};
  tag_t owners[FLAGGED_SOLID_ROOM];
  int owner_count = 0, whole = 1;
  for (int i = 0; i < picked_count && whole; ++i) {
    whole = set_obj_string_att(picked[i], FACE_MARK, "1") && face_list_add(&kept, picked[i]);
    tag_t solid = NULL_TAG;
    if (!whole || UF_CALL(UF_MODL_ask_face_body(picked[i], &solid)) != 0 || solid == NULL_TAG) continue;
    int known = 0;
    for (int k = 0; k < owner_count; ++k) known |= owners[k] == solid;
    if (!known && owner_count < FLAGGED_SOLID_ROOM) owners[owner_count++] = solid;
    if (!is_flagged(solid) && s_run.flagged_count < FLAGGED_SOLID_ROOM) {
      whole = set_obj_string_att(solid, SOLID_MARK, "1");
      s_run.flagged[s_run.flagged_count++] = solid;
    }
  }
  for (int i = 0; i < old_marks->count && whole; ++i)
    if (!face_list_has(&kept, old_marks->faces[i])) whole = delete_obj_string_att(old_marks->faces[i], FACE_MARK);
  for (int s = 0; s < visible_count && whole; ++s) {
    int owns = 0;
    for (int k = 0; k < owner_count; ++k) owns |= owners[k] == visible[s];
    if (!owns) whole = delete_obj_string_att(visible[s], SOLID_MARK);
  }
  free(kept.faces);
  return whole;
}

/* The new marks whole or none: a refusal takes the set back (and the solids
   it flagged) and says so. */
static void replace_marks(const tag_t *visible, int visible_count, const face_list *old_marks, const tag_t *picked,
                          int picked_count) {
  int mark = 0;
  if (!datum_change_begin(&mark)) return;
  const int flagged_before = s_run.flagged_count;
  if (!datum_change_end(mark, write_marks(visible, visible_count, old_marks, picked, picked_count)))
    s_run.flagged_count = flagged_before;
}

static void set_mode(void) {
  tag_t *visible = NULL;
  int visible_count = 0;
  if (!MY_select_screen_view_soli(&visible, &visible_count)) return;
  face_list old_marks = {NULL, 0, 0};
  char cue[FRAME_TEXT_BUFSIZE], title[FRAME_TEXT_BUFSIZE];
  if (collect_marked_faces(visible, visible_count, &old_marks, 0) &&
      read_lang_text("core_pocket_gauge_plane_att_02:", cue, CATALOGUE) &&
      read_lang_text("core_pocket_gauge_plane_att_03:", title, CATALOGUE)) {
    int response = 0, count = 0;
    tag_t *picked = NULL;
    int code = UF_CALL(UF_UI_select_with_class_dialog(cue, title, UF_UI_SEL_SCOPE_WORK_PART, init_face_selection,
                                                      &old_marks, &response, &count, &picked));
    if (code == 0 && response == UF_UI_OK) {
      for (int i = 0; i < count; ++i) UF_DISP_set_highlight(picked[i], 0);
      if (count > 0) replace_marks(visible, visible_count, &old_marks, picked, count);
    }
    if (picked != NULL) UF_free(picked);
  }
  free(old_marks.faces);
  if (visible != NULL) UF_free(visible);
}

static void look_mode(void) {
  tag_t *visible = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&visible, &count)) return;
  face_list marks = {NULL, 0, 0};
  if (collect_marked_faces(visible, count, &marks, 1) && marks.count == 0)
    MY_show_catalogue_text("look_mr_kt_dim_face_att_01:", CATALOGUE);
  free(marks.faces);
  if (visible != NULL) UF_free(visible);
}

static void delete_mode(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("delete_mr_kt_dim_face_att_01:", prompt, CATALOGUE)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  // The marks go from every picked insert or, at a refused removal or a
  // face list that cannot be read (reported), from none.
  int mark = 0, whole = datum_change_begin(&mark);
  for (int s = 0; s < count && whole; ++s) {
    if (is_marked(solids[s], SOLID_MARK)) {
      tag_t *faces = NULL;
      int face_count = 0;
      whole = body_face_array(solids[s], &faces, &face_count);
      for (int f = 0; f < face_count && whole; ++f)
        if (is_marked(faces[f], FACE_MARK)) {
          UF_DISP_set_highlight(faces[f], 0);
          whole = delete_obj_string_att(faces[f], FACE_MARK);
        }
      free(faces);
    }
    whole = whole && delete_obj_string_att(solids[s], SOLID_MARK);
  }
  if (mark != 0) datum_change_end(mark, whole);
  if (solids != NULL) UF_free(solids);
}

static void run(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!restrict_nx_versio() || !MY_lang_block_read(&s_block)) return;
  const char *const items[3] = {s_texts[TEXT_SET], s_texts[TEXT_LOOK], s_texts[TEXT_DELETE]};
  const datum_mode_fn modes[3] = {set_mode, look_mode, delete_mode};
  run_datum_menu("型芯尺寸基准面", items, modes);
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
  run_reset();
  run();
  show_fail_status(UF_terminate());
}
