/* Puts picked solids (as a rule electrodes) on layers automatically, from a
   start layer upwards, one layer per group: solids of the same shape or of
   the same name can share a layer, and the groups are ordered by pick, box
   volume or name; a fourth mode takes each solid's layer from the number
   that ends its name. Each electrode takes along its diagonal marker line
   and (except in the name-number mode) its touch-off circle. A report goes
   to the listing window; one undo mark covers the change.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\body_level_distributor.txt; reads and writes
   D:\kx_conf\temp\body_level_distributor.dat (the dialog's values). */
#define UF_CALL_SOURCE "body_level_distributor"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "body_level_distributor_dlg_items.h"
#include "dialog_runner.h"
#include "display.h"
#include "display_limits.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "layer_groups.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_level_distributor.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\body_level_distributor.dat"
#define LINE_TOL 0.02

/* The remembered dialog values, as stored: 24 bytes. */
typedef struct layer_assign_state {
  int start_layer;      /* INT_0 */
  int assign_type;      /* RADIO_1: LAYER_BY_... */
  int same_shape_share; /* TOGGLE_2 */
  int occupied_warning; /* TOGGLE_3 */
  int check_sizes;      /* TOGGLE_4 */
  int spaced;           /* TOGGLE_5: an empty layer between groups */
} layer_assign_state;
static_assert(offsetof(layer_assign_state, spaced) == 20 && sizeof(layer_assign_state) == 24, "24-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BODY_LEVEL_DISTRIBUTOR_INT_0, layer_assign_state, start_layer, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(BODY_LEVEL_DISTRIBUTOR_RADIO_1, layer_assign_state, assign_type, 0, 3, 0, 0),
    MY_TOGGLE_FIELD(BODY_LEVEL_DISTRIBUTOR_TOGGLE_2, layer_assign_state, same_shape_share, 1, 0),
    MY_TOGGLE_FIELD(BODY_LEVEL_DISTRIBUTOR_TOGGLE_3, layer_assign_state, occupied_warning, 1, 0),
    MY_TOGGLE_FIELD(BODY_LEVEL_DISTRIBUTOR_TOGGLE_4, layer_assign_state, check_sizes, 0, 0),
    MY_TOGGLE_FIELD(BODY_LEVEL_DISTRIBUTOR_TOGGLE_5, layer_assign_state, spaced, 0, 0),
};
static layer_assign_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 6, &s_state, sizeof s_state, 0};

enum {
  T_NO_PART, T_PICK, T_START_RANGE, T_TOO_MANY_1, T_TOO_MANY_2, T_TOO_MANY_3, T_TOO_MANY_4, T_REPORT_1,
  T_REPORT_2, T_REPORT_3, T_REPORT_4, T_REPORT_5, T_REPORT_6, T_OCCUPIED_1, T_OCCUPIED_2, T_MEMBER_MEMORY,
  T_GROUP_MEMORY, T_COUNT
};
static const char *const kKeys[T_COUNT] = {
    "ufusr_01:", "ufusr_02:", "ok_cb_01:", "ok_cb_03:", "ok_cb_04:", "ok_cb_05:", "ok_cb_06:", "ok_cb_07:",
    "ok_cb_08:", "ok_cb_09:", "ok_cb_10:", "ok_cb_11:", "ok_cb_12:", "check_assign_layer_have_soli_01:",
    "check_assign_layer_have_soli_02:", "solid_analy_dat_01:", "solid_analy_dat_02:"};
static char s_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, T_COUNT, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* The picked solids, from the start of the command to its end. One run's, reset as it starts. */
typedef struct body_level_distributor_run {
  tag_t *solids;
  int count;
} body_level_distributor_run;
static body_level_distributor_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* ---- measuring a solid ---- */

static int list_count(uf_list_p_t list) {
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  return n;
}

/* Face and edge counts of the body. */
static void count_faces_edges(tag_t solid, int *faces, int *edges) {
  uf_list_p_t list = NULL;
  *faces = *edges = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) == 0) {
    *faces = list_count(list);
    UF_CALL(UF_MODL_delete_list(&list));
  }
  if (UF_CALL(UF_MODL_ask_body_edges(solid, &list)) == 0) {
    *edges = list_count(list);
    UF_CALL(UF_MODL_delete_list(&list));
  }
}

/* Volume in mm3; 0 when it cannot be measured or is not positive. */
static double solid_volume(tag_t solid) {
  double acc[11] = {0.03}, props[47], stats[13];
  if (UF_CALL(UF_MODL_ask_mass_props_3d(&solid, 1, 1, 3, 1.0, 1, acc, props, stats)) != 0) return 0.0;
  return props[1] > 0.0 ? props[1] * 1000.0 : 0.0;
}

/* The absolute centre of an arc. */
static int arc_centre(tag_t arc, double centre[3]) {
  UF_CURVE_arc_t data;
  if (UF_CALL(UF_CURVE_ask_arc_data(arc, &data)) != 0) return 0;
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (data.matrix_tag != NULL_TAG && UF_CALL(UF_CSYS_ask_matrix_values(data.matrix_tag, m)) != 0) return 0;
  for (int k = 0; k < 3; ++k)
    centre[k] = data.arc_center[0] * m[k] + data.arc_center[1] * m[3 + k] + data.arc_center[2] * m[6 + k];
  return 1;
}

/* The first shown circle centred at the solid's touch-off point (S_X,
   S_Y, S_Z), compared at 3 decimals; NULL_TAG when none. */
static tag_t touch_off_circle(tag_t solid) {
  double s[3];
  if (!read_obj_real_att(solid, "S_X", &s[0]) || !read_obj_real_att(solid, "S_Y", &s[1]) ||
      !read_obj_real_att(solid, "S_Z", &s[2]))
    return NULL_TAG;
  tag_t arc = NULL_TAG;
  while ((arc = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_circle_type, arc)) != NULL_TAG) {
    UF_OBJ_disp_props_t props;
    if (!UF_OBJ_is_displayable(arc) || UF_CALL(UF_OBJ_ask_display_properties(arc, &props)) != 0) continue;
    if (props.blank_status == UF_OBJ_BLANKED) continue;
    double c[3];
    if (!arc_centre(arc, c)) continue;
    int same = 1;
    for (int k = 0; k < 3 && same; ++k) same = MY_round_to_decimals(c[k], 3) == MY_round_to_decimals(s[k], 3);
    if (same) return arc;
  }
  return NULL_TAG;
}

/* ---- building the groups ---- */

/* 1 when every picked solid has a name; else the first unnamed one is
   highlighted while the message shows. */
static int all_named(const char *message) {
  for (int i = 0; i < s_run.count; ++i) {
    char name[31];
    if (display_object_name(s_run.solids[i], name)) continue;
    UF_CALL(UF_DISP_set_highlight(s_run.solids[i], 1));
    uc1601(message, 1);
    UF_CALL(UF_DISP_set_highlight(s_run.solids[i], 0));
    return 0;
  }
  return 1;
}

/* Adds one solid to the groups; 0 on a failed box or memory. */
static int add_solid(solid_shape_group **groups, tag_t solid, int mode) {
  solid_dj_line *member = (solid_dj_line *)calloc(1, sizeof *member);
  if (member == NULL) {
    uc1601(text(T_MEMBER_MEMORY), 1);
    return 0;
  }
  member->solid_tag = solid;
  if (!MY_solid_box_edge_box(solid, member->box_min, member->box_max)) {
    free(member);
    return 0;
  }
  solid_shape_facts facts;
  memset(&facts, 0, sizeof facts);
  count_faces_edges(solid, &facts.face_count, &facts.edge_count);
  for (int k = 0; k < 3; ++k) facts.size[k] = member->box_max[k] - member->box_min[k];
  facts.volume = solid_volume(solid);
  member->arc_tag = touch_off_circle(solid);
  if (mode == LAYER_BY_NAME) {
    char name[31], prefix[31];
    display_object_name(solid, name);
    if (divide_elec_name_keep_zeros(name, prefix, &facts.number)) MY_copy_text(facts.prefix, sizeof facts.prefix, prefix);
  }
  solid_shape_group *group = layer_find_group(*groups, &facts, mode, s_state.same_shape_share, s_state.check_sizes);
  if (group == NULL) {
    group = (solid_shape_group *)calloc(1, sizeof *group);
    if (group == NULL) {
      free(member);
      uc1601(text(T_GROUP_MEMORY), 1);
      return 0;
    }
    group->first = facts;
    layer_sort_key(facts.prefix, facts.number, group->sort_key, sizeof group->sort_key);
    layer_insert_group(groups, group, mode);
  }
  solid_dj_line **tail = &group->members;
  while (*tail != NULL) tail = &(*tail)->next;
  *tail = member;
  return 1;
}

/* 1 when the line's extents span the box in two axes and lie inside it in
   the third, within LINE_TOL. */
static int line_fits_box(const double lo[3], const double hi[3], const solid_dj_line *m) {
  int spans[3], inside[3];
  for (int k = 0; k < 3; ++k) {
    spans[k] = MY_equal_in_tol(lo[k], m->box_min[k], LINE_TOL) && MY_equal_in_tol(hi[k], m->box_max[k], LINE_TOL);
    inside[k] = lo[k] >= m->box_min[k] - LINE_TOL && hi[k] <= m->box_max[k] + LINE_TOL;
  }
  return (spans[0] && spans[1] && inside[2]) || (spans[1] && spans[2] && inside[0]) ||
         (spans[0] && spans[2] && inside[1]);
}

/* 1 when the line lies across the candidate's base face, level at the
   face's lowest coordinate along the burning direction. */
static int line_on_base_face(const double lo[3], const double hi[3], tag_t solid) {
  elec_simple_record rec;
  int ok = 0;
  for (int method = 1; method <= 3 && !ok; ++method) ok = MY_analy_elec_data_simple(solid, &rec, method);
  if (!ok || rec.bottom_face == NULL_TAG) return 0;
  double fmin[3], fmax[3];
  if (!MY_face_box_edge_box(rec.bottom_face, fmin, fmax)) return 0;
  int along = rec.dir == 1 || rec.dir == -1 ? 2 : rec.dir == 2 || rec.dir == -2 ? 1 : 0;
  for (int k = 0; k < 3; ++k) {
    if (k == along) {
      if (!MY_equal_in_tol(lo[k], fmin[k], LINE_TOL) || !MY_equal_in_tol(hi[k], fmin[k], LINE_TOL)) return 0;
    } else if (!MY_equal_in_tol(lo[k], fmin[k], LINE_TOL) || !MY_equal_in_tol(hi[k], fmax[k], LINE_TOL)) {
      return 0;
    }
  }
  return 1;
}

/* 1 when the line is one the user sees and works on. */
static int is_working_line(tag_t line) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(line, &props)) != 0) return 0;
  if (props.blank_status == UF_OBJ_BLANKED || props.layer < 1 || props.layer > DISPLAY_LAST_USER_LAYER) return 0;
  int status = -1;
  if (UF_CALL(UF_LAYER_ask_status(props.layer, &status)) != 0) return 0;
  return status == UF_LAYER_WORK_LAYER || status == UF_LAYER_ACTIVE_LAYER;
}

/* Gives each member the diagonal marker line that lies across its box. */
static void match_diagonal_lines(solid_shape_group *groups) {
  tag_t line = NULL_TAG;
  while ((line = UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, line)) != NULL_TAG) {
    if (!is_working_line(line)) continue;
    UF_CURVE_line_t ends;
    if (UF_CALL(UF_CURVE_ask_line_data(line, &ends)) != 0) continue;
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = ends.start_point[k] < ends.end_point[k] ? ends.start_point[k] : ends.end_point[k];
      hi[k] = ends.start_point[k] < ends.end_point[k] ? ends.end_point[k] : ends.start_point[k];
    }
    solid_dj_line *first = NULL, *chosen = NULL;
    int candidates = 0;
    for (solid_shape_group *g = groups; g != NULL; g = g->next)
      for (solid_dj_line *m = g->members; m != NULL; m = m->next)
        if (line_fits_box(lo, hi, m) && candidates++ == 0) first = m;
    if (candidates == 1) chosen = first;
    for (solid_shape_group *g = groups; g != NULL && candidates > 1 && chosen == NULL; g = g->next)
      for (solid_dj_line *m = g->members; m != NULL && chosen == NULL; m = m->next)
        if (line_fits_box(lo, hi, m) && line_on_base_face(lo, hi, m->solid_tag)) chosen = m;
    if (chosen != NULL) chosen->dj_line_tag = line;
  }
}

/* The groups of the picked solids; NULL after the message of a failure. */
static int build_groups(solid_shape_group **groups, int mode) {
  *groups = NULL;
  if ((mode == LAYER_BY_NAME || mode == LAYER_BY_NAME_NUMBER) &&
      !all_named("高亮显示的实体没有命名!当以名称排序或以名称后面的数字对应层时, 实体必须命名!"))
    return 0;
  for (int i = 0; i < s_run.count; ++i) {
    if (!add_solid(groups, s_run.solids[i], mode)) {
      layer_free_groups(*groups);
      *groups = NULL;
      return 0;
    }
  }
  match_diagonal_lines(*groups);
  return 1;
}

/* ---- assignment ---- */

static int is_member(const solid_shape_group *groups, tag_t solid) {
  for (; groups != NULL; groups = groups->next)
    for (const solid_dj_line *m = groups->members; m != NULL; m = m->next)
      if (m->solid_tag == solid) return 1;
  return 0;
}

/* 1 when the layer holds a shown solid body that is not one of the
   groups' members. */
static int layer_has_other_solid(const solid_shape_group *groups, int layer) {
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) return 0;
    if (!display_is_solid_body(object) || is_member(groups, object)) continue;
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) == 0 && props.blank_status != UF_OBJ_BLANKED) return 1;
  }
}

/* 0 when the host refused the move (reported). */
static int set_layer(tag_t object, int layer) {
  return object == NULL_TAG || UF_CALL(UF_OBJ_set_layer(object, layer)) == 0;
}

static void write_report_line(const char *line) { MY_write_listing_window(line); }

/* Modes 0 to 2: 1 when done (the dialog closes). */
static int assign_groups(solid_shape_group *groups) {
  int g = layer_group_count(groups);
  int step = s_state.spaced ? 2 : 1;
  int last = layer_last_layer(s_state.start_layer, g, s_state.spaced);
  char line[FRAME_TEXT_BUFSIZE * 4 + 64];
  if (last > DISPLAY_LAST_LAYER) {
    snprintf(line, sizeof line, "%s %d %s %d %s %d %s", text(T_TOO_MANY_1), g, text(T_TOO_MANY_2),
             s_state.start_layer, text(T_TOO_MANY_3), last, text(T_TOO_MANY_4));
    uc1601(line, 1);
    return 0;
  }
  if (s_state.occupied_warning) {
    for (int layer = s_state.start_layer; layer <= last; layer += step) {
      if (!layer_has_other_solid(groups, layer)) continue;
      snprintf(line, sizeof line, "%s %d %s", text(T_OCCUPIED_1), layer, text(T_OCCUPIED_2));
      uc1601(line, 1);
      return 0;
    }
  }
  // a distribution left half done is taken back: without the mark none starts
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return 0;
  int layer = s_state.start_layer, moved = 1;
  for (solid_shape_group *grp = groups; grp != NULL && moved; grp = grp->next, layer += step)
    for (solid_dj_line *m = grp->members; m != NULL && moved; m = m->next)
      moved = set_layer(m->solid_tag, layer) && set_layer(m->dj_line_tag, layer) && set_layer(m->arc_tag, layer);
  /* an electrode left behind would be missing from its layer's group: the
     distribution is taken back (the dialog stays) */
  if (!moved) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return 0;
  }
  snprintf(line, sizeof line, "\n%d %s %d %s %d %s", g, text(T_REPORT_1), s_state.start_layer, text(T_REPORT_2), last,
           text(T_REPORT_3));
  write_report_line(line);
  layer = s_state.start_layer;
  for (solid_shape_group *grp = groups; grp != NULL; grp = grp->next, layer += step) {
    snprintf(line, sizeof line, "\n第 %d 层中分配到 %d 个实体.", layer, layer_member_count(grp));
    for (solid_dj_line *m = grp->members; m != NULL; m = m->next) {
      char name[31];
      if (!display_object_name(m->solid_tag, name)) continue;
      size_t used = strlen(line);
      snprintf(line + used, sizeof line - used, " ( %s ) ", name);
      break;
    }
    write_report_line(line);
  }
  return 1;
}

/* The layer a member's name gives; 0 after the message (highlighted). */
static int name_number_layer(const solid_shape_group *groups, tag_t solid) {
  char name[31], message[256];
  if (!display_object_name(solid, name)) {
    UF_CALL(UF_DISP_set_highlight(solid, 1));
    uc1601("高亮显示的实体没有命名, 不能以名称中的后部份的数字分配层!", 1);
    return 0;
  }
  long value = 0;
  if (!layer_trailing_number(name, &value)) {
    UF_CALL(UF_DISP_set_highlight(solid, 1));
    snprintf(message, sizeof message, "高亮显示的电极的名称(%s)末尾没有数字，不能以电极名称分层!", name);
    uc1601(message, 1);
    return 0;
  }
  if (value < 1 || value > DISPLAY_LAST_USER_LAYER) {
    UF_CALL(UF_DISP_set_highlight(solid, 1));
    snprintf(message, sizeof message, "高亮显示的电极的名称(%s)末尾的数字不是 1 到 255的数字，不能以电极名称分层!",
             name);
    uc1601(message, 1);
    return 0;
  }
  if (s_state.occupied_warning && layer_has_other_solid(groups, (int)value)) {
    snprintf(message, sizeof message, "第 %d 层中有别的实体, 最好不要分配到此层中.", (int)value);
    uc1601(message, 1);
    return 0;
  }
  return (int)value;
}

static int compare_ints(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }

/* Warns about solids of different shapes on one layer, then reports each
   layer's solids. */
static void report_name_number_layers(const solid_shape_group *groups, const int *layers, int count) {
  int warned = 0;
  char line[256];
  for (int i = 0; i < count; ++i) {
    solid_shape_facts previous;
    int have_previous = 0;
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG) {
      if (!display_is_solid_body(object) || !is_member(groups, object)) continue;
      solid_shape_facts facts;
      memset(&facts, 0, sizeof facts);
      double lo[3], hi[3];
      if (!MY_solid_box_edge_box(object, lo, hi)) continue;
      count_faces_edges(object, &facts.face_count, &facts.edge_count);
      for (int k = 0; k < 3; ++k) facts.size[k] = hi[k] - lo[k];
      if (have_previous && (facts.face_count != previous.face_count || facts.edge_count != previous.edge_count ||
                            !layer_sizes_match_any_order(facts.size, previous.size, LAYER_GROUP_SIZE_TOL))) {
        snprintf(line, sizeof line, "\n第 %d 层中有外形不同的实体, 请留意检查!.", layers[i]);
        write_report_line(line);
        warned = 1;
        break;
      }
      previous = facts;
      have_previous = 1;
    }
  }
  if (warned) write_report_line("\n\n\n");
  for (int i = 0; i < count; ++i) {
    int shown = 0;
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG) {
      if (!display_is_solid_body(object)) continue;
      UF_OBJ_disp_props_t props;
      if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0 || props.blank_status == UF_OBJ_BLANKED) continue;
      char name[31];
      int named = display_object_name(object, name);
      if (named && shown == 0)
        snprintf(line, sizeof line, "\n第 %d 层分配: %s", layers[i], name);
      else if (named)
        snprintf(line, sizeof line, "\n            : %s", name);
      if (named) write_report_line(line);
      ++shown;
    }
  }
}

/* Mode 3: every member checked first; then moved with its line. */
static void assign_by_name_numbers(const solid_shape_group *groups) {
  int layers[DISPLAY_LAST_LAYER], count = 0;
  int total = 0;
  for (const solid_shape_group *g = groups; g != NULL; g = g->next) total += layer_member_count(g);
  int *targets = (int *)calloc((size_t)(total > 0 ? total : 1), sizeof(int));
  if (targets == NULL) {
    uc1601(text(T_MEMBER_MEMORY), 1);
    return;
  }
  int i = 0;
  for (const solid_shape_group *g = groups; g != NULL; g = g->next)
    for (const solid_dj_line *m = g->members; m != NULL; m = m->next, ++i)
      if ((targets[i] = name_number_layer(groups, m->solid_tag)) == 0) {
        free(targets);
        return;
      }
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    free(targets);
    return;
  }
  i = 0;
  for (const solid_shape_group *g = groups; g != NULL; g = g->next)
    for (const solid_dj_line *m = g->members; m != NULL; m = m->next, ++i) {
      /* as in the group distribution: one left behind takes it all back */
      if (!set_layer(m->solid_tag, targets[i]) || !set_layer(m->dj_line_tag, targets[i])) {
        UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
        free(targets);
        return;
      }
      int known = 0;
      for (int k = 0; k < count && !known; ++k) known = layers[k] == targets[i];
      if (!known && count < DISPLAY_LAST_LAYER) layers[count++] = targets[i];
    }
  free(targets);
  qsort(layers, (size_t)count, sizeof layers[0], compare_ints);
  report_name_number_layers(groups, layers, count);
}

/* ---- dialog steps ---- */

static void apply_sensitivity(int dialog_id, int mode) {
  int sensitive = mode != LAYER_BY_NAME_NUMBER;
  static const char *const kItems[4] = {BODY_LEVEL_DISTRIBUTOR_INT_0, BODY_LEVEL_DISTRIBUTOR_TOGGLE_2,
                                        BODY_LEVEL_DISTRIBUTOR_TOGGLE_4, BODY_LEVEL_DISTRIBUTOR_TOGGLE_5};
  for (int i = 0; i < 4; ++i) MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, kItems[i], sensitive);
}

static void distributor_defaults(MY_dialog *) {
  layer_assign_state defaults = {1, 0, 1, 1, 0, 0};
  s_state = defaults;
}

static int open_distributor(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_sensitivity(dialog_id, s_state.assign_type);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK (the record read from the dialog): the layers assigned; a refused
   start layer or a failed assignment keeps the dialog open. */
static int assign_layers(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_state.assign_type != LAYER_BY_NAME_NUMBER &&
      (s_state.start_layer < 1 || s_state.start_layer > DISPLAY_LAST_LAYER)) {
    uc1601(text(T_START_RANGE), 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  solid_shape_group *groups = NULL;
  if (!build_groups(&groups, s_state.assign_type)) return UF_UI_CB_CONTINUE_DIALOG;
  int close = 1;
  if (s_state.assign_type == LAYER_BY_NAME_NUMBER)
    assign_by_name_numbers(groups);
  else
    close = assign_groups(groups);
  layer_free_groups(groups);
  return close ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int mode_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  apply_sensitivity(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kDistributorItems[] = {
    {BODY_LEVEL_DISTRIBUTOR_RADIO_1, UF_STYLER_VALUE_CHANGED_CB, mode_cb},
};

static void run(void) {
  run_reset();
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(text(T_NO_PART))) return;
  if (!restrict_nx_versio()) return;
  if (!MY_select_solids(&s_run.solids, &s_run.count, text(T_PICK))) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_LEVEL_DISTRIBUTOR_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = distributor_defaults;
  dialog.open = open_distributor;
  dialog.ok = assign_layers;
  dialog.items = kDistributorItems;
  dialog.item_count = 1;
  dialog.flags = MY_DIALOG_OK_NEEDS_RECORD | MY_DIALOG_NO_APPLY;
  MY_dialog_run(&dialog);
  if (s_run.solids != NULL) UF_free(s_run.solids);
  s_run.solids = NULL;
  s_run.count = 0;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
