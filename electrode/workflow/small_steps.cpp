/* The small modelling steps of the workflow: offset faces (o), replace faces
   (r), trim a body by one of its planar faces (t) and split a body by one (s).
   Each repeats its operation until Back (returns 0: the workflow ends) or
   Cancel (returns 1: the next letter) in any of its picks or inputs. */
#define UF_CALL_SOURCE WF_SOURCE_DRIVER

#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "workflow_module.h"
#include "call_report.h"

/* Texts of the steps, each set read once per load. */
static int s_offset_loaded = 0;
static char s_offset_texts[3][WF_TEXT_BUFSIZE];
static int s_replace_loaded = 0;
static char s_replace_texts[3][WF_TEXT_BUFSIZE];
static int s_trim_loaded = 0;
static char s_trim_texts[2][WF_TEXT_BUFSIZE];
static int s_split_loaded = 0;
static char s_split_texts[2][WF_TEXT_BUFSIZE];

/* The offset proposed next: the last one entered in this run. */
static double s_last_offset = 1.0;

/* Reads the texts prefix_01: .. prefix_0n: once; 1 when all are there. */
static int load_step_texts(const char *prefix, int count, char texts[][WF_TEXT_BUFSIZE], int *loaded) {
  if (*loaded) return 1;
  for (int i = 0; i < count; ++i) {
    char key[64];
    snprintf(key, sizeof key, "%s_%02d:", prefix, i + 1);
    if (!read_lang_text(key, texts[i], WF_DRIVER_CATALOGUE)) return 0;
  }
  *loaded = 1;
  return 1;
}

/* A pick answer as the step's result: -1 Back -> 0, 0 Cancel -> 1. */
static int step_result_of_pick(int pick) { return pick < 0 ? 0 : 1; }

int create_face_offse(void) {
  if (!load_step_texts("create_face_offse", 3, s_offset_texts, &s_offset_loaded)) return 0;
  for (;;) {
    tag_t *faces = NULL;
    int count = 0;
    int pick = MY_select_faces_back(&faces, &count, s_offset_texts[0]);
    if (pick != 1) {
      if (faces != NULL) UF_free(faces);
      return step_result_of_pick(pick);
    }
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_put_list_item(list, faces[i]));
    if (faces != NULL) UF_free(faces);
    char labels[1][UF_UI_ENTRY_LABEL_BUFSIZE] = {" offset ="};
    double values[1] = {s_last_offset};
    int answer = uc1609(s_offset_texts[1], labels, 1, values);
    if (answer == UF_UI_BACK || answer == UF_UI_CANCEL) {
      UF_MODL_delete_list(&list);
      return answer == UF_UI_BACK ? 0 : 1;
    }
    s_last_offset = values[0];
    char distance[64];
    snprintf(distance, sizeof distance, "%f", s_last_offset);
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t feature = NULL_TAG;
    if (UF_CALL(UF_MODL_create_face_offset(distance, list, &feature)) != 0) {
      uc1601(s_offset_texts[2], 1);
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    }
    UF_MODL_delete_list(&list);
  }
}

int create_replac(void) {
  if (!load_step_texts("create_replac", 3, s_replace_texts, &s_replace_loaded)) return 0;
  for (;;) {
    tag_t *faces = NULL;
    int count = 0;
    int pick = MY_select_faces_back(&faces, &count, s_replace_texts[0]);
    if (pick != 1) {
      if (faces != NULL) UF_free(faces);
      return step_result_of_pick(pick);
    }
    tag_t target = NULL_TAG;
    pick = MY_select_single_face_back(&target, s_replace_texts[1]);
    if (pick != 1) {
      if (faces != NULL) UF_free(faces);
      return step_result_of_pick(pick);
    }
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t feature = NULL_TAG;
    if (UF_CALL(UF_MODL_create_replace_face(faces, count, faces, count, target, FALSE, &feature)) != 0) {
      uc1601(s_replace_texts[2], 1);
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    }
    if (faces != NULL) UF_free(faces);
  }
}

/* Picks a face until a planar one (1 with it), or Back/Cancel (the step's
   result in *result, 0 returned). */
static int pick_planar_face(const char texts[][WF_TEXT_BUFSIZE], tag_t *face, int *result) {
  for (;;) {
    int pick = MY_select_single_face_back(face, texts[0]);
    if (pick != 1) {
      *result = step_result_of_pick(pick);
      return 0;
    }
    int type = 0;
    UF_CALL(UF_MODL_ask_face_type(*face, &type));
    if (type == UF_MODL_PLANAR_FACE) return 1;
    uc1601(texts[1], 1);
  }
}

/* The body, a point and the normal of a planar face. */
static int planar_face_frame(tag_t face, tag_t *body, double point[3], double normal[3]) {
  int type = 0;
  double radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_body(face, body)) != 0) return 0;
  return UF_CALL(wf_ask_face_direction(face, &type, point, normal, &radius, &rad_data)) == 0;
}

int trim_solid_via_plan(void) {
  if (!load_step_texts("trim_solid_via_plan", 2, s_trim_texts, &s_trim_loaded)) return 0;
  for (;;) {
    tag_t face = NULL_TAG, body = NULL_TAG;
    int result = 1;
    if (!pick_planar_face(s_trim_texts, &face, &result)) return result;
    double point[3], normal[3];
    if (!planar_face_frame(face, &body, point, normal)) continue;
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t plane = NULL_TAG, feature = NULL_TAG;
    UF_CALL(UF_MODL_create_fixed_dplane(point, normal, &plane));
    UF_MODL_trim_body(body, plane, 0, &feature);
    uf_list_p_t list = NULL;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, body));
    UF_CALL(UF_MODL_delete_object_parms(list));
    UF_MODL_delete_list(&list);
    UF_OBJ_delete_object(plane);
  }
}

int split_solid_via_plan(void) {
  if (!load_step_texts("split_solid_via_plan", 2, s_split_texts, &s_split_loaded)) return 0;
  for (;;) {
    tag_t face = NULL_TAG, body = NULL_TAG;
    int result = 1;
    if (!pick_planar_face(s_split_texts, &face, &result)) return result;
    double point[3], normal[3];
    if (!planar_face_frame(face, &body, point, normal)) continue;
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t plane = NULL_TAG;
    UF_CALL(UF_MODL_create_plane(point, normal, &plane));
    int pieces = 0;
    tag_t *split = NULL;
    UF_CALL(UF_MODL_split_body(1, &body, plane, &pieces, &split));
    if (split != NULL) UF_free(split);
    UF_OBJ_delete_object(plane);
  }
}
