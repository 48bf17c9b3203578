/* Interference checks of the electrode base and its uniting with the
   electrode: the clearance test of two bodies, the check of the base while it
   is previewed (optionally grown by the two interference distances), the
   check of the finished electrode, the automatic unite (nearest bodies
   first) and the unite by pick, and the removal of the finished electrode's
   parameters with its features named after it. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "elecrecord.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_clear.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "elec_base_module.h"
#include "call_report.h"

static const char *const kUniteKeys[6] = {"auto_boolea_01:", "auto_boolea_02:", "auto_boolea_03:",
                                          "manual_boolea_01:", "manual_boolea_02:", "manual_boolea_03:"};
static char s_unite_texts[6][WF_TEXT_BUFSIZE];
static MY_lang_block s_unite_block = {WF_BASE_CATALOGUE, kUniteKeys, 6, s_unite_texts, 0};
/* elec_set_name_remove_para: of config.def; -999 until read. */
static int s_remove_parms = -999;

static int unite_text(int index) {
  (void)index;
  return MY_lang_block_read(&s_unite_block);
}

int count_body_interference(tag_t body1, tag_t body2) {
  if (body1 == NULL_TAG || body2 == NULL_TAG) return 0;
  tag_t dataset = NULL_TAG;
  tag_t bodies[2] = {body1, body2};
  UF_CALL(UF_CLEAR_delete_all());
  if (UF_CALL(UF_CLEAR_create_dataset("kx_elel_interf", &dataset)) != 0) return 0;
  UF_CALL(UF_CLEAR_set_obj_list(dataset, 1, UF_CLEAR_FIXED_LIST, 2, bodies));
  UF_CALL(UF_CLEAR_set_analysis_mode(dataset, UF_CLEAR_SOLID));
  UF_CLEAR_preferences_t prefs;
  memset(&prefs, 0, sizeof prefs);
  UF_CALL(UF_CLEAR_ask_preferences(dataset, &prefs));
  prefs.save_interf_geometry = FALSE;
  prefs.interf_geometry_layer = 253;
  prefs.interf_geometry_color_mode = 1;
  prefs.soft_interf_color = 100;
  prefs.hard_interf_color = 200;
  UF_CALL(UF_CLEAR_set_preferences(dataset, &prefs));
  UF_CLEAR_summary_t summary;
  memset(&summary, 0, sizeof summary);
  if (UF_CALL(UF_CLEAR_do_clearance_analysis(dataset)) != 0) return 0;
  if (UF_CALL(UF_CLEAR_ask_results(dataset, &summary)) != 0) return 0;
  return summary.n_soft_interferences <= 0 && summary.n_hard_interferences <= 0 &&
         summary.n_touch_interferences == 0;
}

static void offset_faces(uf_list_p_t faces, double distance, int *failed) {
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  if (count == 0 || *failed) return;
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_face_offset(text, faces, &feature)) != 0) *failed = 1;
}

tag_t make_inter_base(const double direction[3], tag_t base, double depth, double side) {
  tag_t copy = NULL_TAG;
  const double zero[3] = {0, 0, 0};
  if (!elec_pw_tran_more_solid(&base, &copy, zero, 1, 2) || copy == NULL_TAG) {
    uc1601("平移实体失败!", 1);
    return NULL_TAG;
  }
  UF_CALL(UF_OBJ_set_blank_status(copy, UF_OBJ_BLANKED));
  uf_list_p_t faces = NULL;
  int count = 0, edm_count = 0;
  tag_t back = NULL_TAG, edm = NULL_TAG;
  UF_CALL(UF_MODL_ask_body_faces(copy, &faces));
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double n[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_MODL_ask_face_type(face, &type) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (!ask_face_centre_normal(face, n)) continue;
    double component = n[0] * direction[0] + n[1] * direction[1] + n[2] * direction[2];
    if (MY_equal_in_tol(component, 1.0, 0.001)) back = face;
    else if (MY_equal_in_tol(component, -1.0, 0.001)) {
      edm = face;
      ++edm_count;
    }
  }
  if (edm_count != 1) {
    UF_MODL_delete_list(&faces);
    uc1601("没有找到基准台碰数面,不能做干涉检查!", 1);
    UF_OBJ_delete_object(copy);
    return NULL_TAG;
  }
  int failed = 0;
  if (side > 0.005) {
    uf_list_p_t sides = NULL;
    UF_CALL(UF_MODL_create_list(&sides));
    for (int i = 0; i < count; ++i) {
      tag_t face = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
      if (face != edm && face != back) UF_CALL(UF_MODL_put_list_item(sides, face));
    }
    offset_faces(sides, side, &failed);
    UF_MODL_delete_list(&sides);
  }
  if (depth > 0.005 && !failed) {
    uf_list_p_t one = NULL;
    UF_CALL(UF_MODL_create_list(&one));
    UF_CALL(UF_MODL_put_list_item(one, edm));
    offset_faces(one, depth, &failed);
    UF_MODL_delete_list(&one);
  }
  UF_MODL_delete_list(&faces);
  if (failed) {
    uc1601("构建偏置失败!", 1);
    UF_OBJ_delete_object(copy);
    return NULL_TAG;
  }
  return copy;
}

static int in_list(const tag_t *tags, int count, tag_t tag) {
  for (int i = 0; i < count; ++i)
    if (tags[i] == tag) return 1;
  return 0;
}

/* The shown solids that a check of body looks at: all but the skipped,
   the body and the excluded ones, in order. */
static int check_candidates(const tag_t *solids, int count, const tag_t *excluded, int excluded_count, tag_t skip,
                            tag_t body, tag_t *out, int room) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (solids[i] == skip || solids[i] == body || in_list(excluded, excluded_count, solids[i])) continue;
    if (n == room) return -1;
    out[n++] = solids[i];
  }
  return n;
}

/* Highlights and counts (200 at most) the candidates that interfere with
   body; the highlighted ones are returned for the caller to clear. */
static int highlight_interfering(const tag_t *candidates, int count, tag_t body,
                                 tag_t found[WF_MAX_INTERFERENCE_BODIES]) {
  int n = 0;
  for (int i = 0; i < count && n < WF_MAX_INTERFERENCE_BODIES; ++i) {
    if (count_body_interference(body, candidates[i]) == 0) {
      UF_CALL(UF_DISP_set_highlight(candidates[i], 1));
      found[n++] = candidates[i];
    }
  }
  return n;
}

/* What decides the base's clearance besides the bodies around it: its box
   (place, size, height and direction), its corners and the two distances. */
static int base_check_key(const elec_base_module *m, int dialog_id, tag_t base, double depth, double side,
                          double key[16]) {
  double box[6];
  if (UF_MODL_ask_bounding_box(base, box) != 0) return 0;
  for (int i = 0; i < 6; ++i) key[i] = box[i];
  key[6] = m->box.direction;
  key[7] = m->run.chamfer_size;
  key[8] = m->run.corner_radius;
  key[9] = m->run.chamfer_corner;
  /* The work-frame dialog has no big-radius corner. */
  int big = !m->params->on_work_frame;
  key[10] = big ? wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_24)) : 0;
  key[11] = big ? wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_25)) : 0;
  key[12] = big ? wf_ask_real(dialog_id, BASE_ITEM(REAL_20)) : 0;
  key[13] = depth;
  key[14] = side;
  key[15] = 0;
  return 1;
}

/* 1 when the memo holds the result for this key and these candidates. */
static int memo_answers(const base_clearance_memo *memo, const double key[16], const tag_t *candidates, int count) {
  return memo->valid && memcmp(memo->key, key, sizeof memo->key) == 0 && memo->solid_count == count &&
         memcmp(memo->solids, candidates, (size_t)count * sizeof(tag_t)) == 0;
}

static void remember_check(base_clearance_memo *memo, const double key[16], const tag_t *candidates, int count,
                           const tag_t *found, int found_count) {
  memcpy(memo->key, key, sizeof memo->key);
  memcpy(memo->solids, candidates, (size_t)count * sizeof(tag_t));
  memo->solid_count = count;
  memcpy(memo->found, found, (size_t)found_count * sizeof(tag_t));
  memo->found_count = found_count;
  memo->valid = 1;
}

static void report_base_interference(int n, int grown, double depth, double side) {
  if (n <= 0) return;
  char message[256];
  if (grown)
    snprintf(message, sizeof message, "高亮显示的实体(%d个)与基准台(深度:%.2f,侧边:%0.2f的距离内)有干涉!", n, depth,
             side);
  else
    snprintf(message, sizeof message, "高亮显示的实体(%d个)与基准台有干涉!", n);
  uc1601(message, 1);
}

int check_base_interference(elec_base_module *m, int dialog_id, int direction, tag_t base) {
  tag_t *solids = NULL;
  int count = 0;
  MY_select_screen_view_soli(&solids, &count);
  /* The work-frame edition checks the base itself: no grown copy. */
  double depth = m->params->on_work_frame ? 0.0 : wf_ask_real(dialog_id, BASE_ITEM(REAL_66));
  double side = m->params->on_work_frame ? 0.0 : wf_ask_real(dialog_id, BASE_ITEM(REAL_67));
  int grown = depth > 0.005 || side > 0.005;
  tag_t excluded[WF_MAX_INTERFERENCE_BODIES + 1];
  int excluded_count = 0;
  for (int i = 0; i < m->sel_face_count && excluded_count < WF_MAX_INTERFERENCE_BODIES; ++i)
    if (UF_MODL_ask_face_body(m->static_sel_face_p[i], &excluded[excluded_count]) == 0) ++excluded_count;
  for (int i = 0; i < m->extrude_top_count && excluded_count < WF_MAX_INTERFERENCE_BODIES; ++i)
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &excluded[excluded_count]) == 0) ++excluded_count;
  if (m->run.static_two_angle_base_body != NULL_TAG) excluded[excluded_count++] = m->run.static_two_angle_base_body;
  tag_t *candidates = count > 0 ? (tag_t *)malloc((size_t)count * sizeof(tag_t)) : NULL;
  int candidate_count =
      candidates != NULL ? check_candidates(solids, count, excluded, excluded_count, base, NULL_TAG, candidates, count)
                         : 0;
  if (solids != NULL) UF_free(solids);
  double key[16];
  int keyed = candidate_count <= WF_MAX_INTERFERENCE_BODIES && base_check_key(m, dialog_id, base, depth, side, key);
  tag_t found[WF_MAX_INTERFERENCE_BODIES];
  int n = 0;
  if (keyed && memo_answers(&m->clearance, key, candidates, candidate_count)) {
    /* Neither the base nor the bodies around it changed since the last
       check: its result stands, and is shown again as the check shows it. */
    n = m->clearance.found_count;
    memcpy(found, m->clearance.found, (size_t)n * sizeof(tag_t));
    for (int i = 0; i < n; ++i) UF_CALL(UF_DISP_set_highlight(found[i], 1));
  } else {
    m->clearance.valid = 0;
    tag_t test = base, copy = NULL_TAG;
    if (grown) {
      double along[3] = {0, 0, 1};
      base_direction_in_work(m, direction, along);
      copy = make_inter_base(along, base, depth, side);
      if (copy == NULL_TAG) {
        uc1601("建立干涉距离的条件失败, 没有做干涉检查!", 1);
        free(candidates);
        return 1;
      }
      test = copy;
    }
    n = highlight_interfering(candidates, candidate_count, test, found);
    if (copy != NULL_TAG) UF_OBJ_delete_object(copy);
    if (keyed) remember_check(&m->clearance, key, candidates, candidate_count, found, n);
  }
  report_base_interference(n, grown, depth, side);
  for (int i = 0; i < n; ++i) UF_DISP_set_highlight(found[i], 0);
  free(candidates);
  return 1;
}

int check_elec_interference(tag_t body) {
  tag_t *solids = NULL;
  int count = 0;
  MY_select_screen_view_soli(&solids, &count);
  tag_t *candidates = count > 0 ? (tag_t *)malloc((size_t)count * sizeof(tag_t)) : NULL;
  int candidate_count = candidates != NULL ? check_candidates(solids, count, NULL, 0, body, body, candidates, count) : 0;
  tag_t found[WF_MAX_INTERFERENCE_BODIES];
  int n = highlight_interfering(candidates, candidate_count, body, found);
  free(candidates);
  if (n > 0) {
    char message[128];
    snprintf(message, sizeof message, "高亮显示的实体(%d个)与电极有干涉, 请注意安全!", n);
    uc1601(message, 1);
  }
  for (int i = 0; i < n; ++i) UF_DISP_set_highlight(found[i], 0);
  if (solids != NULL) UF_free(solids);
  return 1;
}

int report_elec_interference(tag_t base) { return check_elec_interference(base); }

typedef struct unite_node {
  tag_t body;
  double distance;
  struct unite_node *next;
} unite_node;

static int add_distinct(tag_t **bodies, int *count, int *room, tag_t base, tag_t body) {
  if (body == NULL_TAG || body == base || in_list(*bodies, *count, body)) return 1;
  if (*count == *room) {
    int grown = *room == 0 ? 16 : *room * 2;
    tag_t *bigger = (tag_t *)realloc(*bodies, grown * sizeof(tag_t));
    if (bigger == NULL) return 0;
    *bodies = bigger;
    *room = grown;
  }
  (*bodies)[(*count)++] = body;
  return 1;
}

static int is_shown_solid_body(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  if (UF_MODL_ask_body_type(object, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) return 0;
  UF_OBJ_disp_props_t props;
  return UF_OBJ_ask_display_properties(object, &props) == 0 && props.blank_status == UF_OBJ_NOT_BLANKED;
}

/* Markers that make a body something other than part of a new electrode:
   mould inserts, clamps and their bottom blocks, and electrodes already made
   (a base of either kind, a mirror or gear electrode, spark data, axis
   faces). Any type of attribute counts; its value does not matter. */
static const char *const kForeignBodyMarkers[] = {
    "IS_MR",            "IS_CLAMP",          "IS_ELEC_BOT_BLOCK",  "IS_WCS_BASE_ELEC",
    "IS_MIRROR_ELEC",   "IS_MORE_GEAR_ELEC", "CYLINDERELEC_ELEC_BASE", "HAVE_SET_SOLID_FACE_AXIS",
    "elec_rough_number", "elec_finish_number", "t_elec_rough_number", "elec_rough_space",
    "elec_finish_space"};
/* Face markers that only an electrode's base carries. */
static const char *const kElectrodeFaceMarkers[] = {"ELEC_BASE_BOTTOM_FACE", "ELEC_BASE_EDM_FACE",
                                                    "ELEC_BASE_BOTTOM_FACE_WCS", "ELEC_BASE_EDM_FACE_WCS"};

/* 1 when the object carries one of the titles, 0 when none, -1 when a
   look-up was refused (reported and counted): a marker that could not be
   read is no missing marker. */
static int has_any_attribute(tag_t object, const char *const *titles, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int found = MY_obj_att_found(object, UF_ATTR_any, titles[i]);
    if (found != 0) return found;
  }
  return 0;
}

/* A body whose markers or faces cannot be read (reported) does not join:
   it may be a clamp or another electrode. */
int body_may_join_electrode(tag_t body) {
  if (has_any_attribute(body, kForeignBodyMarkers, sizeof kForeignBodyMarkers / sizeof kForeignBodyMarkers[0]) != 0)
    return 0;
  uf_list_p_t faces = NULL;
  int count = 0, joins = 1;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  if (UF_CALL(UF_MODL_ask_list_count(faces, &count)) != 0) joins = 0;
  for (int i = 0; i < count && joins; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0 ||
        has_any_attribute(face, kElectrodeFaceMarkers, sizeof kElectrodeFaceMarkers / sizeof kElectrodeFaceMarkers[0]) != 0)
      joins = 0;
  }
  UF_MODL_delete_list(&faces);
  return joins;
}

static void free_unite_list(unite_node *head) {
  while (head != NULL) {
    unite_node *next = head->next;
    free(head);
    head = next;
  }
}

/* Unites the base with the bodies in order; at the first failure one message
   with the number of bodies left over. The index of the body that failed,
   or count when all are one with the base. */
static int unite_in_order(tag_t base, const tag_t *bodies, int count, int first_text) {
  for (int i = 0; i < count; ++i) {
    if (UF_CALL(UF_MODL_unite_bodies(base, bodies[i])) != 0) {
      char message[2 * WF_TEXT_BUFSIZE + 16];
      snprintf(message, sizeof message, "%s %d %s", s_unite_texts[first_text], count - i,
               s_unite_texts[first_text + 1]);
      uc1601(message, 1);
      return i;
    }
  }
  return count;
}

static void remove_parms_if_named(tag_t base) {
  char name[UF_OBJ_NAME_BUFSIZE];
  if (MY_read_object_name(base, name) > 0) remove_elec_body_parms(base, name);
}

/* The bodies of the picked faces and of the extrusions' tops: the
   electrode's own, which must become one with the base. */
static int collect_own_bodies(const elec_base_module *m, tag_t **bodies, int *count, int *room) {
  for (int i = 0; i < m->extrude_top_count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &body) == 0 &&
        !add_distinct(bodies, count, room, m->run.base_tag, body))
      return 0;
  }
  for (int i = 0; i < m->sel_face_count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_face_body(m->static_sel_face_p[i], &body) == 0 &&
        !add_distinct(bodies, count, room, m->run.base_tag, body))
      return 0;
  }
  return 1;
}

static int collect_work_layer_bodies(const elec_base_module *m, tag_t **bodies, int *count, int *room) {
  int layer = 0;
  // Unread, the layer would be walked as one with nothing on it: the
  // electrode would be finished without the bodies it meets there.
  if (UF_CALL(UF_LAYER_ask_work_layer(&layer)) != 0) return 0;
  tag_t object = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG)
    if (is_shown_solid_body(object) && body_may_join_electrode(object) &&
        !add_distinct(bodies, count, room, m->run.base_tag, object))
      return 0;
  return 1;
}

/* The bodies by ascending distance to the base, equal distances in the
   order collected; a body whose distance cannot be asked is left out (reported).
   0 when memory runs out. */
static int sort_by_distance(tag_t base, const tag_t *bodies, int count, unite_node **head) {
  for (int i = 0; i < count; ++i) {
    double distance = 0, p1[3], p2[3], accuracy = 0;
    if (UF_CALL(UF_MODL_ask_minimum_dist_2(bodies[i], base, 0, NULL, 0, NULL, &distance, p1, p2, &accuracy)) != 0)
      continue;
    unite_node *node = (unite_node *)malloc(sizeof *node);
    if (node == NULL) return 0;
    node->body = bodies[i];
    node->distance = distance;
    unite_node **place = head;
    while (*place != NULL && (*place)->distance <= distance) place = &(*place)->next;
    node->next = *place;
    *place = node;
  }
  return 1;
}

int auto_boolea(elec_base_module *m) {
  for (int i = 0; i < 3; ++i)
    if (!unite_text(i)) return 0;
  tag_t *bodies = NULL;
  int count = 0, room = 0;
  int ok = collect_own_bodies(m, &bodies, &count, &room);
  int own = count;
  if (ok && !m->run.auto_merge_only_sel_face_solid) ok = collect_work_layer_bodies(m, &bodies, &count, &room);
  unite_node *head = NULL;
  if (ok) ok = sort_by_distance(m->run.base_tag, bodies, count, &head);
  tag_t *order = ok && count > 0 ? (tag_t *)malloc((size_t)count * sizeof(tag_t)) : NULL;
  if (!ok || (count > 0 && order == NULL)) {
    uc1601(s_unite_texts[0], 1);
    free_unite_list(head);
    free(bodies);
    return 0;
  }
  int n = 0;
  for (unite_node *node = head; node != NULL; node = node->next) order[n++] = node->body;
  int failed = unite_in_order(m->run.base_tag, order, n, 1);
  /* Other bodies of the work layer may be left over; one of the electrode's
     own left apart (its unite failed, or its distance could not be asked)
     means the base is not the electrode. */
  int joined = 1;
  for (int i = 0; i < own && joined; ++i)
    if (!in_list(order, failed, bodies[i])) joined = 0;
  if (joined) remove_parms_if_named(m->run.base_tag);
  free_unite_list(head);
  free(order);
  free(bodies);
  return joined;
}

int manual_boolea(elec_base_module *m) {
  for (int i = 3; i < 6; ++i)
    if (!unite_text(i)) return 0;
  UF_CALL(UF_PART_cleanup(1));
  UF_CALL(UF_DISP_set_highlight(m->run.base_tag, 1));
  tag_t *solids = NULL;
  int count = 0;
  int confirmed = MY_select_solids(&solids, &count, s_unite_texts[5]);
  UF_CALL(UF_DISP_set_highlight(m->run.base_tag, 0));
  if (!confirmed) {
    /* The user chose to unite nothing: the base stands as it is. */
    if (solids != NULL) UF_free(solids);
    return 1;
  }
  /* The base itself among the picks would be united with itself. */
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (solids[i] != m->run.base_tag) solids[kept++] = solids[i];
  int joined = unite_in_order(m->run.base_tag, solids, kept, 3) == kept;
  if (solids != NULL) UF_free(solids);
  if (joined) remove_parms_if_named(m->run.base_tag);
  return joined;
}

/* The message after a unite that left the electrode apart from its base:
   it names the electrode and says that the step was taken back. */
void report_unite_stopped(const char *elec_name) {
  char message[UF_OBJ_NAME_BUFSIZE + 256];
  snprintf(message, sizeof message,
           "电极 %s 的基准台没有与电极合并成一个实体: 这一步已撤销, 没有做放电间隙。"
           "请检查基准台是否贴着电极的头部。",
           elec_name != NULL && elec_name[0] != '\0' ? elec_name : "(未命名)");
  uc1601(message, 1);
}

/* Whether p lies within the box grown by margin. */
static int in_box(const double p[3], const double box[6], double margin) {
  for (int k = 0; k < 3; ++k)
    if (p[k] < box[k] - margin || p[k] > box[k + 3] + margin) return 0;
  return 1;
}

int wf_face_samples(tag_t face, int nu, int nv, double shift, tag_t other, int *inside) {
  *inside = 0;
  double uv[4], other_box[6];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  if (UF_CALL(UF_MODL_ask_bounding_box(other, other_box)) != 0) return 0;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      double param[2] = {uv[0] + (uv[1] - uv[0]) * (i + 0.5) / nu, uv[2] + (uv[3] - uv[2]) * (j + 0.5) / nv};
      double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
      int status = 0;
      if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) return 0;
      double moved[3] = {point[0] + shift * normal[0], point[1] + shift * normal[1], point[2] + shift * normal[2]};
      /* A point outside the other's box is not inside it: the kernel is
         not asked about it. The other body is asked first: most samples
         lie outside it, and the face's own edges (a distance search over
         the face) then need not be. */
      if (!in_box(moved, other_box, 0.001)) continue;
      if (UF_CALL(UF_MODL_ask_point_containment(moved, other, &status)) != 0) return 0;
      if (status != UF_MODL_POINT_INSIDE) continue;
      if (UF_CALL(UF_MODL_ask_point_containment(point, face, &status)) != 0) return 0;
      if (status != UF_MODL_POINT_OUTSIDE) ++*inside;
    }
  return 1;
}

/* Whether an electrode made before: a face carries a base's marker. */
static int is_made_electrode(tag_t body) {
  uf_list_p_t faces = NULL;
  int count = 0, found = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && !found; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    /* a refused look-up (reported) leaves the body among those checked */
    found = has_any_attribute(face, kElectrodeFaceMarkers, sizeof kElectrodeFaceMarkers / sizeof kElectrodeFaceMarkers[0]) > 0;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

/* Whether the electrode runs into the other body: a point just inside one
   of its faces (8 x 8 a face) lies inside the other. No body is made, so
   the part is left as it was. */
static int runs_into(tag_t electrode, tag_t other) {
  double box_a[6], box_b[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(electrode, box_a)) != 0 || UF_CALL(UF_MODL_ask_bounding_box(other, box_b)) != 0)
    return 0;
  for (int k = 0; k < 3; ++k)
    if (box_a[k] >= box_b[k + 3] || box_b[k] >= box_a[k + 3]) return 0;
  uf_list_p_t faces = NULL;
  int count = 0, inside = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(electrode, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && inside == 0; ++i) {
    tag_t face = NULL_TAG;
    double face_box[6];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    /* A face whose box (grown by the samples' step inwards) misses the
       other's box has no sample inside it. */
    if (UF_CALL(UF_MODL_ask_bounding_box(face, face_box)) != 0) break;
    int apart = 0;
    for (int k = 0; k < 3; ++k)
      apart = apart || face_box[k] - 0.02 > box_b[k + 3] || box_b[k] > face_box[k + 3] + 0.02;
    if (apart) continue;
    if (!wf_face_samples(face, 8, 8, -0.01, other, &inside)) break;
  }
  UF_MODL_delete_list(&faces);
  return inside > 0;
}

int list_elec_overlaps(tag_t electrode, const char *elec_name) {
  tag_t *solids = NULL;
  int count = 0, listed = 0;
  MY_select_screen_view_soli(&solids, &count);
  for (int i = 0; i < count; ++i) {
    if (solids[i] == electrode || is_made_electrode(solids[i]) || !runs_into(electrode, solids[i])) continue;
    char other[UF_OBJ_NAME_BUFSIZE] = "", line[2 * UF_OBJ_NAME_BUFSIZE + 256];
    if (MY_read_object_name(solids[i], other) <= 0 || other[0] == '\0')
      snprintf(other, sizeof other, "(未命名, #%u)", (unsigned)solids[i]);
    snprintf(line, sizeof line, "电极 %s 伸进实体 %s (基准台或电极头在它里面): 请改变基准台的大小或位置后重做电极。\n",
             elec_name != NULL && elec_name[0] != '\0' ? elec_name : "(未命名)", other);
    MY_write_listing_window(line);
    ++listed;
  }
  if (solids != NULL) UF_free(solids);
  return listed;
}

/* Whether the solid's box holds the box: the insert holds the head that
   burns its cavity. */
static int box_holds(tag_t solid, const double box[6]) {
  double outer[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(solid, outer)) != 0) return 0;
  for (int a = 0; a < 3; ++a)
    if (box[a] < outer[a] - 0.01 || box[a + 3] > outer[a + 3] + 0.01) return 0;
  return 1;
}

tag_t base_lies_in_insert(const elec_base_module *m, tag_t base) {
  tag_t own[WF_MAX_INTERFERENCE_BODIES + 1];
  int own_count = 0;
  for (int i = 0; i < m->sel_face_count && own_count < WF_MAX_INTERFERENCE_BODIES; ++i)
    if (UF_MODL_ask_face_body(m->static_sel_face_p[i], &own[own_count]) == 0) ++own_count;
  for (int i = 0; i < m->extrude_top_count && own_count < WF_MAX_INTERFERENCE_BODIES; ++i)
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &own[own_count]) == 0) ++own_count;
  double head[6] = {0, 0, 0, 0, 0, 0};
  int heads = 0;
  for (int i = 0; i < own_count; ++i) {
    double b[6];
    if (own[i] == base || UF_CALL(UF_MODL_ask_bounding_box(own[i], b)) != 0) continue;
    for (int a = 0; a < 3; ++a) {
      head[a] = heads == 0 || b[a] < head[a] ? b[a] : head[a];
      head[a + 3] = heads == 0 || b[a + 3] > head[a + 3] ? b[a + 3] : head[a + 3];
    }
    ++heads;
  }
  if (m->run.static_two_angle_base_body != NULL_TAG) own[own_count++] = m->run.static_two_angle_base_body;
  if (heads == 0) return NULL_TAG;
  tag_t *solids = NULL;
  int count = 0;
  MY_select_screen_view_soli(&solids, &count);
  tag_t found = NULL_TAG;
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    if (solids[i] == base || in_list(own, own_count, solids[i]) || is_made_electrode(solids[i])) continue;
    if (box_holds(solids[i], head) && runs_into(base, solids[i])) found = solids[i];
  }
  if (solids != NULL) UF_free(solids);
  return found;
}

void report_overlap_check_failed(const char *elec_name) {
  char message[UF_OBJ_NAME_BUFSIZE + 256];
  snprintf(message, sizeof message,
           "电极 %s 的干涉检查中有调用失败 (见信息窗口), 不能确定它是否伸进别的实体: 这一步已撤销, 没有建立电极。",
           elec_name != NULL && elec_name[0] != '\0' ? elec_name : "(未命名)");
  uc1601(message, 1);
}

void report_base_in_solid(const char *elec_name, tag_t solid) {
  char other[UF_OBJ_NAME_BUFSIZE] = "", message[2 * UF_OBJ_NAME_BUFSIZE + 256];
  if (MY_read_object_name(solid, other) <= 0) snprintf(other, sizeof other, "(未命名, #%u)", (unsigned)solid);
  snprintf(message, sizeof message,
           "电极 %s 的基准台伸进实体 %s: 这一步已撤销, 没有建立电极。请改变基准台的大小或位置 (或加大电极的毛坯, "
           "使基准台在镶件之外) 后重做电极。",
           elec_name != NULL && elec_name[0] != '\0' ? elec_name : "(未命名)", other);
  uc1601(message, 1);
}

void remove_elec_body_parms(tag_t body, const char *name) {
  if (s_remove_parms == -999) {
    /* a whole number: one beyond int gives the reader's message and 0 */
    int value = 0;
    if (!MY_read_config_int_in("elec_set_name_remove_para:", &value, WF_CONFIG_FILE, INT_MIN, INT_MAX, 0)) return;
    s_remove_parms = value;
  }
  if (s_remove_parms == 0) return;
  uf_list_p_t features = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_feats(body, &features)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(features, &count));
  if (count > 1) {
    UF_MODL_delete_list(&features);
    uf_list_p_t bodies = NULL;
    UF_CALL(UF_MODL_create_list(&bodies));
    UF_CALL(UF_MODL_put_list_item(bodies, body));
    UF_CALL(UF_MODL_delete_body_parms(bodies));
    UF_MODL_delete_list(&bodies);
    if (UF_CALL(UF_MODL_ask_body_feats(body, &features)) != 0) return;
    UF_CALL(UF_MODL_ask_list_count(features, &count));
  }
  for (int i = 0; i < count; ++i) {
    tag_t feature = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(features, i, &feature));
    call_history_node_titler(feature, name);
  }
  UF_MODL_delete_list(&features);
}
