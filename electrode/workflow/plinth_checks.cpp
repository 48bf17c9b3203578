/* Interference checks of the electrode base and its uniting with the
   electrode: the clearance test of two bodies, the check of the base while it
   is previewed (optionally grown by the two interference distances), the
   check of the finished electrode, the automatic unite (nearest bodies
   first) and the unite by pick, and the removal of the finished electrode's
   parameters with its features named after it. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "elecrecord.h"
#include "my_func.h"
#include "uf.h"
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

// Compares a base or an electrode pairwise with the solids that MY_select_screen_view_soli
// returns, highlights those in conflict until the user has answered a message, and then clears the
// highlights. While the base is previewed, the comparison can run on a hidden, enlarged copy that
// is deleted afterwards. Uniting gathers the other bodies by itself or by pick, joins them one
// after another into the base held in the module's run data, and finishes by treating the
// parameters of a named base. Message texts and the parameter setting are read on demand and kept
// between calls.
static const char *const kUniteKeys[6] = {"auto_boolea_01:", "auto_boolea_02:", "auto_boolea_03:",
                                          "manual_boolea_01:", "manual_boolea_02:", "manual_boolea_03:"};
// One flag per text: the automatic unite asks for texts 0 to 2 and the unite by pick for 3 to 5,
// so neither depends on the other's having been read.
static int s_unite_loaded[6];
static char s_unite_texts[6][WF_TEXT_BUFSIZE];
/* elec_set_name_remove_para: of config.def; -999 until read. */
static int s_remove_parms = -999;

static int unite_text(int index) {
  return wf_lang_text_once(kUniteKeys[index], s_unite_texts[index], &s_unite_loaded[index], WF_BASE_CATALOGUE);
}

// Despite the name the result is no count: 1 means the two bodies are clear of each other, 0 means
// interference. A null body or a failed analysis also gives 0, so callers treat an undecided pair
// as interfering.
int count_body_interference(tag_t body1, tag_t body2) {
  if (body1 == NULL_TAG || body2 == NULL_TAG) return 0;
  tag_t dataset = NULL_TAG;
  tag_t bodies[2] = {body1, body2};
  // The dataset name is the same on every call and the dataset is not deleted at the end, so what
  // an earlier call left is cleared before the name is used again.
  UF_CALL(UF_CLEAR_delete_all());
  if (UF_CALL(UF_CLEAR_create_dataset("kx_elel_interf", &dataset)) != 0) return 0;
  UF_CALL(UF_CLEAR_set_obj_list(dataset, 1, UF_CLEAR_FIXED_LIST, 2, bodies));
  UF_CALL(UF_CLEAR_set_analysis_mode(dataset, UF_CLEAR_SOLID));
  UF_CLEAR_preferences_t prefs;
  memset(&prefs, 0, sizeof prefs);
  // The preferences are read first and written back with a few fields changed, so the remaining
  // ones keep the dataset's own values.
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
  // Mere contact counts too: a body that only touches the other, with no overlap, still gives 0.
  return summary.n_soft_interferences <= 0 && summary.n_hard_interferences <= 0 &&
         summary.n_touch_interferences == 0;
}

// Offsets all listed faces in one feature. An empty list is no failure, and once *failed is set
// later calls do nothing, so a caller can chain offsets and test the flag once.
static void offset_faces(uf_list_p_t faces, double distance, int *failed) {
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  if (count == 0 || *failed) return;
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_face_offset(text, faces, &feature)) != 0) *failed = 1;
}

// The offsets are applied to a copy, so base keeps its shape. The caller owns the returned body
// and must delete it; when a later step fails, the copy is deleted here and null is returned after
// a message.
tag_t make_inter_base(int direction, tag_t base, double depth, double side) {
  tag_t copy = NULL_TAG;
  const double zero[3] = {0, 0, 0};
  if (!elec_pw_tran_more_solid(&base, &copy, zero, 1, 2) || copy == NULL_TAG) {
    uc1601("平移实体失败!", 1);
    return NULL_TAG;
  }
  UF_CALL(UF_OBJ_set_blank_status(copy, UF_OBJ_BLANKED));
  // The size of direction picks the axis (1 is Z, 2 is Y, anything else X) and its sign the side.
  // For -2, axis is 1 and sign is -1: the planar face whose normal has Y = -1 becomes back, the
  // one with Y = +1 becomes edm.
  int axis = direction == 1 || direction == -1 ? 2 : (direction == 2 || direction == -2 ? 1 : 0);
  double sign = direction > 0 ? 1.0 : -1.0;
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
    if (MY_equal_in_tol(n[axis], sign, 0.001)) back = face;
    else if (MY_equal_in_tol(n[axis], -sign, 0.001)) {
      edm = face;
      ++edm_count;
    }
  }
  // The depth offset needs one unambiguous face, so none or several planar faces on that side end
  // the attempt.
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
    // Runs over the whole face list again, so curved and slanted faces that the search above
    // passed over are offset as sides too.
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

/* Highlights and counts (200 at most) the solids that interfere with body;
   the highlighted ones are returned for the caller to clear. */
static int highlight_interfering(const tag_t *solids, int count, const tag_t *excluded, int excluded_count,
                                 tag_t skip, tag_t body, tag_t found[WF_MAX_INTERFERENCE_BODIES]) {
  int n = 0;
  for (int i = 0; i < count && n < WF_MAX_INTERFERENCE_BODIES; ++i) {
    if (solids[i] == skip || solids[i] == body || in_list(excluded, excluded_count, solids[i])) continue;
    // Each test is a full clearance analysis, so the cheap exclusions above come first.
    if (count_body_interference(body, solids[i]) == 0) {
      UF_CALL(UF_DISP_set_highlight(solids[i], 1));
      found[n++] = solids[i];
    }
  }
  return n;
}

int check_base_interference(elec_base_module *m, int dialog_id, int direction, tag_t base) {
  tag_t *solids = NULL;
  int count = 0;
  // The solids are collected before the enlarged copy exists, so the copy cannot turn up among
  // them.
  MY_select_screen_view_soli(&solids, &count);
  double depth = wf_ask_real(dialog_id, "REAL_66");
  double side = wf_ask_real(dialog_id, "REAL_67");
  tag_t test = base, copy = NULL_TAG;
  // Same limit as in make_inter_base: a copy is made only if at least one offset will be applied.
  // With depth 0.004 and side 0 the base itself is tested.
  if (depth > 0.005 || side > 0.005) {
    copy = make_inter_base(direction, base, depth, side);
    if (copy == NULL_TAG) {
      uc1601("建立干涉距离的条件失败, 没有做干涉检查!", 1);
      if (solids != NULL) UF_free(solids);
      return 1;
    }
    test = copy;
  }
  tag_t excluded[WF_MAX_INTERFERENCE_BODIES + 1];
  int excluded_count = 0;
  // Bodies that carry the picked or extruded faces are the ones auto_boolea joins to the base, so
  // contact with them must not be reported. A failed query leaves its slot to the next face.
  for (int i = 0; i < m->sel_face_count && excluded_count < WF_MAX_INTERFERENCE_BODIES; ++i)
    if (UF_MODL_ask_face_body(m->static_sel_face_p[i], &excluded[excluded_count]) == 0) ++excluded_count;
  for (int i = 0; i < m->extrude_top_count && excluded_count < WF_MAX_INTERFERENCE_BODIES; ++i)
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &excluded[excluded_count]) == 0) ++excluded_count;
  // Both loops stop one short of the array's end, so this entry has room even when they have
  // filled their share.
  if (m->run.static_two_angle_base_body != NULL_TAG) excluded[excluded_count++] = m->run.static_two_angle_base_body;
  tag_t found[WF_MAX_INTERFERENCE_BODIES];
  // The base is skipped as well as the tested body, because an enlarged copy overlaps the base it
  // was made from.
  int n = highlight_interfering(solids, count, excluded, excluded_count, base, test, found);
  if (n > 0) {
    char message[256];
    if (copy != NULL_TAG)
      snprintf(message, sizeof message, "高亮显示的实体(%d个)与基准台(深度:%.2f,侧边:%0.2f的距离内)有干涉!", n,
               depth, side);
    else
      snprintf(message, sizeof message, "高亮显示的实体(%d个)与基准台有干涉!", n);
    uc1601(message, 1);
  }
  if (copy != NULL_TAG) UF_OBJ_delete_object(copy);
  // Cleared only after the message, so the user can see the highlighted bodies while reading it.
  for (int i = 0; i < n; ++i) UF_DISP_set_highlight(found[i], 0);
  if (solids != NULL) UF_free(solids);
  return 1;
}

// Returns 1 whether or not something interferes; the user learns the outcome from the message
// alone.
int check_elec_interference(tag_t body) {
  tag_t *solids = NULL;
  int count = 0;
  MY_select_screen_view_soli(&solids, &count);
  tag_t found[WF_MAX_INTERFERENCE_BODIES];
  int n = highlight_interfering(solids, count, NULL, 0, body, body, found);
  if (n > 0) {
    char message[128];
    snprintf(message, sizeof message, "高亮显示的实体(%d个)与电极有干涉, 请注意安全!", n);
    uc1601(message, 1);
  }
  for (int i = 0; i < n; ++i) UF_DISP_set_highlight(found[i], 0);
  if (solids != NULL) UF_free(solids);
  return 1;
}

typedef struct unite_node {
  tag_t body;
  double distance;
  struct unite_node *next;
} unite_node;

// Returns 0 only when memory runs out. Null, the base and duplicates are skipped and count as
// success, so callers can pass whatever they find. Room grows 16, 32, 64, and the old array stays
// valid if growing fails.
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

static void free_unite_list(unite_node *head) {
  while (head != NULL) {
    unite_node *next = head->next;
    free(head);
    head = next;
  }
}

/* Unites the base with the bodies in order; at the first failure one message
   with the number of bodies left over. */
static void unite_in_order(tag_t base, const tag_t *bodies, int count, int first_text) {
  // base is the target each time, so it survives and absorbs the others. Unites made before a
  // failure stay: if the third of five bodies fails, i is 2 and the message reports 3.
  for (int i = 0; i < count; ++i) {
    if (UF_CALL(UF_MODL_unite_bodies(base, bodies[i])) != 0) {
      char message[2 * WF_TEXT_BUFSIZE + 16];
      snprintf(message, sizeof message, "%s %d %s", s_unite_texts[first_text], count - i,
               s_unite_texts[first_text + 1]);
      uc1601(message, 1);
      return;
    }
  }
}

static void remove_parms_if_named(tag_t base) {
  char name[UF_OBJ_NAME_BUFSIZE];
  if (UF_OBJ_ask_name(base, name) == 0) remove_elec_body_parms(base, name);
}

int auto_boolea(elec_base_module *m) {
  for (int i = 0; i < 3; ++i)
    if (!unite_text(i)) return 0;
  tag_t *bodies = NULL;
  int count = 0, room = 0, ok = 1;
  for (int i = 0; i < m->extrude_top_count && ok; ++i) {
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_face_body(m->extrude_top_face[i], &body) == 0) ok = add_distinct(&bodies, &count, &room, m->run.base_tag, body);
  }
  for (int i = 0; i < m->sel_face_count && ok; ++i) {
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_face_body(m->static_sel_face_p[i], &body) == 0) ok = add_distinct(&bodies, &count, &room, m->run.base_tag, body);
  }
  // Unless only the bodies of the faces are wanted, the visible solids on the work layer join the
  // candidates; add_distinct drops those already listed.
  if (ok && !m->run.auto_merge_only_sel_face_solid) {
    int layer = 0;
    UF_CALL(UF_LAYER_ask_work_layer(&layer));
    tag_t object = NULL_TAG;
    while (ok && UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG)
      if (is_shown_solid_body(object)) ok = add_distinct(&bodies, &count, &room, m->run.base_tag, object);
  }
  unite_node *head = NULL;
  // Insertion sort by distance to the base. The <= places a body after those equally far, so
  // distances 3, 0, 3 give the second body, then the first, then the third. A body whose distance
  // cannot be measured is left out of the unite.
  for (int i = 0; i < count && ok; ++i) {
    double distance = 0, p1[3], p2[3], accuracy = 0;
    if (UF_MODL_ask_minimum_dist_2(bodies[i], m->run.base_tag, 0, NULL, 0, NULL, &distance, p1, p2, &accuracy) != 0)
      continue;
    unite_node *node = (unite_node *)malloc(sizeof *node);
    if (node == NULL) {
      ok = 0;
      break;
    }
    node->body = bodies[i];
    node->distance = distance;
    unite_node **place = &head;
    while (*place != NULL && (*place)->distance <= distance) place = &(*place)->next;
    node->next = *place;
    *place = node;
  }
  // Running out of memory ends here before anything has been united, so the model is unchanged.
  if (!ok) {
    uc1601(s_unite_texts[0], 1);
    free_unite_list(head);
    free(bodies);
    return 0;
  }
  int n = 0;
  // The sorted order is written back into the same array; the list never holds more nodes than the
  // array had bodies.
  for (unite_node *node = head; node != NULL; node = node->next) bodies[n++] = node->body;
  unite_in_order(m->run.base_tag, bodies, n, 1);
  remove_parms_if_named(m->run.base_tag);
  free_unite_list(head);
  free(bodies);
  return 1;
}

int manual_boolea(elec_base_module *m) {
  for (int i = 3; i < 6; ++i)
    if (!unite_text(i)) return 0;
  UF_CALL(UF_PART_cleanup(1));
  UF_CALL(UF_DISP_set_highlight(m->run.base_tag, 1));
  tag_t *solids = NULL;
  int count = 0;
  int confirmed = MY_select_solids(&solids, &count, s_unite_texts[5]);
  // Switched off before the answer is tested, so a cancelled pick leaves no highlight behind.
  UF_CALL(UF_DISP_set_highlight(m->run.base_tag, 0));
  if (!confirmed) {
    if (solids != NULL) UF_free(solids);
    return 0;
  }
  /* The base itself among the picks would be united with itself. */
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (solids[i] != m->run.base_tag) solids[kept++] = solids[i];
  unite_in_order(m->run.base_tag, solids, kept, 3);
  if (solids != NULL) UF_free(solids);
  remove_parms_if_named(m->run.base_tag);
  return 1;
}

void remove_elec_body_parms(tag_t body, const char *name) {
  // The setting is kept after the first successful read. If reading fails, the value stays -999
  // and the next call tries again.
  if (s_remove_parms == -999) {
    double value = 0;
    if (!read_config_value("elec_set_name_remove_para:", &value, WF_CONFIG_FILE)) return;
    s_remove_parms = (int)value;
  }
  if (s_remove_parms == 0) return;
  uf_list_p_t features = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_feats(body, &features)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(features, &count));
  // A body with a single feature skips the removal and is only titled.
  if (count > 1) {
    UF_MODL_delete_list(&features);
    uf_list_p_t bodies = NULL;
    UF_CALL(UF_MODL_create_list(&bodies));
    UF_CALL(UF_MODL_put_list_item(bodies, body));
    UF_CALL(UF_MODL_delete_body_parms(bodies));
    UF_MODL_delete_list(&bodies);
    // Removing the parameters replaces the body's features, so the list is fetched anew before the
    // titles are set.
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
