/* The area faces of the operation rows: collected from the electrodes'
   machining areas and angle classes by each row's operation kind. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <vector>

#include "planner_build.h"
#include "planner_core.h"

#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_ui.h"

// Fills each operation row with the faces its cutter works on, chosen by substrings of the
// operation name. The collectors walk the linked electrode list and its area records and return
// plain tag vectors, and store_row_faces alone puts such a vector into a row.
// assign_row_area_faces does this for the whole table from the name kinds and the face angle
// classes; reassign_row_angle_area_faces repeats it later only for the kinds that depend on
// machining areas. The remaining functions find the largest area tool, untick reference-tool rows
// that are not wanted, and rebuild the areas from faces the user picked.
typedef std::vector<tag_t> faces_t;

// The match is a case-sensitive substring, so a name may carry text before or after the kind. The
// digits matter: "ZLE_A_0_90" is not found in "ZLE_A_00_90", which is why the two can be tested
// separately.
static int has(const char *name, const char *kind) { return strstr(name, kind) != NULL; }

static void add_array(faces_t &out, const tag_t *faces, int n)
{
  for (int i = 0; i < n; i++) out.push_back(faces[i]);
}

/* Every face of every area of the non-flat lists. */
static faces_t assigned_area_fac(const elec_cam_data *list)
{
  faces_t out;
  for (const elec_cam_data *e = list; e; e = e->next)
    for (const area_record *a = e->non_flat_area_list; a; a = a->next)
      for (const face_record *f = a->area_faces; f; f = f->next) out.push_back(f->face_tag);
  return out;
}

/* 1: the 0-45 faces, 2: the 45-90 faces, 3: per area both, 0-45 first. */
static faces_t assigned_area_face_by_angle(const elec_cam_data *list, int which)
{
  faces_t out;
  for (const elec_cam_data *e = list; e; e = e->next)
    for (const area_record *a = e->non_flat_area_list; a; a = a->next) {
      // The argument works as two bits: 1 takes the first class, 2 the second, and 3 passes both
      // tests. An area with two 0-45 faces and three 45-90 faces gives five tags for 3, before the
      // next area is read.
      if (which & 1) add_array(out, a->ang_0_45_face_p, a->ang_0_45_face_count);
      if (which & 2) add_array(out, a->ang_45_90_face_p, a->ang_45_90_face_count);
    }
  return out;
}

/* The flat faces of each electrode's first non-flat area. */
static faces_t assigned_face_a_all_fac(const elec_cam_data *list)
{
  faces_t out;
  // Only the head of the area list is read, so flat faces recorded on later areas of the same
  // electrode do not reach the row.
  for (const elec_cam_data *e = list; e; e = e->next)
    if (e->non_flat_area_list) add_array(out, e->non_flat_area_list->ang_0_face_p, e->non_flat_area_list->ang_0_face_count);
  return out;
}

// Searches the pair areas of all electrodes, not just the one the face came from. A face of one
// electrode therefore also counts when another electrode's pair area lists it.
static int in_pair_areas(const elec_cam_data *list, tag_t face)
{
  for (const elec_cam_data *e = list; e; e = e->next)
    for (const area_record *a = e->pair_area_list; a; a = a->next)
      for (const face_record *f = a->area_faces; f; f = f->next)
        if (f->face_tag == face) return 1;
  return 0;
}

/* The flat class's faces that lie in some pair area, in class order. */
static faces_t assigned_face_qj_fac(const elec_cam_data *list, const tag_t *flat, int n)
{
  faces_t out;
  for (int i = 0; i < n; i++)
    if (in_pair_areas(list, flat[i])) out.push_back(flat[i]);
  return out;
}

/* The pair-area faces next to the flat faces of the pair areas, once each. */
static faces_t assigned_area_face_0_adjac_zle_fac(const elec_cam_data *list)
{
  faces_t out;
  for (const elec_cam_data *e = list; e; e = e->next)
    for (const area_record *a = e->pair_area_list; a; a = a->next)
      for (int i = 0; i < a->ang_0_face_count; i++) {
        // The host hands out a new list for each flat face, so it has to be deleted inside the
        // loop, also when reading its count or one of its items failed.
        uf_list_p_t l = NULL;
        if (UF_CALL(UF_MODL_ask_adjac_faces(a->ang_0_face_p[i], &l)) != 0) continue;
        // reported: the Apply is taken back (a face left out of the row
        // would go unmachined under a finished Apply)
        int n = 0;
        // If the count cannot be read, n stays 0: no neighbour is taken, but the list is still
        // deleted below.
        UF_CALL(UF_MODL_ask_list_count(l, &n));
        for (int k = 0; k < n; k++) {
          tag_t g = NULL_TAG;
          if (UF_CALL(UF_MODL_ask_list_item(l, k, &g)) != 0) continue;
          // A neighbour outside the pair areas, such as an outer wall beside the flat face, does
          // not belong to this kind of operation.
          if (!in_pair_areas(list, g)) continue;
          // A wall between two flat faces is a neighbour of both and comes up twice; the search
          // through what was already collected keeps one entry and the order of first finding.
          int seen = 0;
          for (tag_t t : out) seen |= t == g;
          if (!seen) out.push_back(g);
        }
        UF_MODL_delete_list(&l);
      }
  return out;
}

/* Mode 0: the EDM faces of electrodes with a base; 1: their base faces. */
static faces_t assigned_edm_or_bot_fac(const elec_cam_data *list, int mode)
{
  faces_t out;
  for (const elec_cam_data *e = list; e; e = e->next) {
    // A tag of 0 means the electrode has no such face, and an electrode marked whole_solid is left
    // out of mode 0 even if it has one. Mode 1 does not look at whole_solid.
    if (mode == 0 && !e->elec_data.whole_solid && e->elec_data.elec_edm_face) out.push_back(e->elec_data.elec_edm_face);
    if (mode == 1 && e->elec_data.elec_top_face) out.push_back(e->elec_data.elec_top_face);
  }
  return out;
}

/* The row takes the faces as its new set (the old one freed); a set of no
   faces leaves the row without any. */
static void store_row_faces(operation_row *row, const faces_t &faces)
{
  // The old array goes before the new one is built, so the faces passed in must not point into the
  // row. The vector holds its own copy, which makes that sure. Pointer and count are reset
  // together, so the append starts from an empty array.
  UF_free(row->area_face_p);
  row->area_face_p = NULL;
  row->area_face_count = 0;
  if (faces.empty()) return;
  if (!plan_append_tags(&row->area_face_p, &row->area_face_count, faces.data(), (int)faces.size()))
    MY_show_catalogue_text("assigned_area_fac_01:", PLAN_CATALOGUE);
}

/* The first group of kinds, by the row's operation name; 0 when none holds. */
static int first_group_faces(const char *n, const elec_cam_data *list, const face_angle_record *cls, faces_t *out)
{
  if (has(n, "CAV_A_ALL")) return *out = assigned_area_fac(list), 1;
  if (has(n, "ZLE_A_45_90")) return *out = assigned_area_face_by_angle(list, 2), 1;
  if (has(n, "ZLE_A_0_90")) return *out = assigned_area_face_by_angle(list, 3), 1;
  if (has(n, "ZLE_A_00_90")) return *out = assigned_area_fac(list), 1;
  if (has(n, "FIX_A_0_45")) return *out = assigned_area_face_by_angle(list, 1), 1;
  if (has(n, "FIX_A_0_90")) return *out = assigned_area_face_by_angle(list, 3), 1;
  if (has(n, "FIX_A_00_90")) return *out = assigned_area_fac(list), 1;
  if (has(n, "ZLE_QJ")) return *out = assigned_area_face_0_adjac_zle_fac(list), 1;
  // Without a class record, or with an empty flat class, this test fails and the search goes on to
  // the kinds below.
  if (has(n, "FIX_FLOW")) return *out = assigned_area_fac(list), 1;
  if (has(n, "FACE_QJ") && cls && cls->count[ANG_0_FACE] > 0)
    return *out = assigned_face_qj_fac(list, cls->faces[ANG_0_FACE], cls->count[ANG_0_FACE]), 1;
  if (has(n, "FACE_A_ALL")) return *out = assigned_face_a_all_fac(list), 1;
  return 0;
}

// Works in three stages per row: the area kinds first, then the electrode's EDM or base faces,
// then the angle classes. A later stage that matches replaces what an earlier one stored. The
// result is always 1, so a row left without faces must be noticed by its count.
int assign_row_area_faces(static_tool_path *table, const elec_cam_data *list, const face_angle_record *cls)
{
  static const struct {
    const char *kind;
    int cls;
  } kClassKinds[] = {{"ZLE_45_90", ANG_45_90_FACE}, {"ZLE_0_90", ANG_0_90_FACE},   {"ZLE_DEF_ANG", ANG_ZLE_DEF_FACE},
                     {"FIX_0_45", ANG_0_45_FACE},   {"FIX_00_45", ANG_00_45_FACE}, {"FIX_0_60", ANG_0_60_FACE},
                     {"FIX_00_60", ANG_00_60_FACE}, {"FIX_0_90", ANG_0_90_FACE},   {"FIX_00_90", ANG_00_90_FACE},
                     {"FIX_DEF_ANG", ANG_FIX_DEF_FACE}, {"FACE_ALL", ANG_0_FACE}};
  for (int i = 0; i < table->count; i++) {
    operation_row *row = &table->rows[i];
    const char *n = row->oper.oper_name;
    faces_t faces;
    // Storing the empty vector first clears faces from an earlier assignment, so a row whose name
    // matches nothing ends with none instead of stale ones.
    store_row_faces(row, faces);
    if (first_group_faces(n, list, cls, &faces)) store_row_faces(row, faces);
    // These kinds take one face per electrode and need no angle classes, so they are settled
    // before the test for a null cls.
    if (has(n, "FACE_EDM") || has(n, "FACE_E_BOT") || has(n, "PLAN_EDM") || has(n, "PLAN_E_BOT") || has(n, "PLAN_E_MC")) {
      store_row_faces(row, assigned_edm_or_bot_fac(list, 0));
      continue;
    }
    if (has(n, "FACE_BOT") || has(n, "PLA_EDM_TO_BOT") || has(n, "PLA_M_E_TO_BOT") || has(n, "PLA_TOP_TO_BOT")) {
      store_row_faces(row, assigned_edm_or_bot_fac(list, 1));
      continue;
    }
    if (cls == NULL) continue;
    for (size_t k = 0; k < sizeof kClassKinds / sizeof kClassKinds[0]; k++) {
      // An empty class does not end the search: the row keeps what it has and the next kind in the
      // table is tried. The first kind that both matches and has faces wins.
      if (!has(n, kClassKinds[k].kind) || cls->count[kClassKinds[k].cls] == 0) continue;
      faces_t c(cls->faces[kClassKinds[k].cls], cls->faces[kClassKinds[k].cls] + cls->count[kClassKinds[k].cls]);
      store_row_faces(row, c);
      break;
    }
  }
  return 1;
}

// Looks at the name of the row's source operation, not the row's own. Unlike the full assignment
// it clears nothing beforehand: rows of other kinds, and rows without a source operation, keep the
// faces they have.
int reassign_row_angle_area_faces(static_tool_path *table, const elec_cam_data *list)
{
  for (int i = 0; i < table->count; i++) {
    operation_row *row = &table->rows[i];
    const char *n = row->source_oper ? row->source_oper->oper_name : "";
    if (has(n, "CAV_A_ALL") || has(n, "ZLE_A_00_90") || has(n, "FIX_A_00_90") || has(n, "FIX_FLOW"))
      store_row_faces(row, assigned_area_fac(list));
    else if (has(n, "ZLE_A_45_90")) store_row_faces(row, assigned_area_face_by_angle(list, 2));
    else if (has(n, "ZLE_A_0_90") || has(n, "FIX_A_0_90")) store_row_faces(row, assigned_area_face_by_angle(list, 3));
    else if (has(n, "FIX_A_0_45")) store_row_faces(row, assigned_area_face_by_angle(list, 1));
  }
  return 1;
}

// Gives the largest diameter among the scheme's area-face operations. Tools that cannot be looked
// up are skipped; with a null scheme or no usable tool *dia stays 0 and the result is still 1, so
// callers have to test the diameter.
int get_call_area_di(const template_def *scheme, const tool_libref_rec *tools, double *dia)
{
  *dia = 0;
  for (const template_oper *o = scheme ? scheme->template_oper_head : NULL; o; o = o->next) {
    if (!is_area_face_oper(o->oper_name)) continue;
    double d = 0, r = 0;
    if (ask_tool_dia_r_by_name(o->tool_name, tools, &d, &r) && d > *dia) *dia = d;
  }
  return 1;
}

// Unticks reference-tool rows when no electrode has a non-flat area and the first ticked row's
// tool fits between the raised features. Every doubtful case, such as the switch being off, an
// unknown tool or a zero diameter, returns with the rows unchanged.
void re_not_area_face_cav_two_kc_stat(int dialog_id, static_tool_path *table, const elec_cam_data *list,
                                      const tool_libref_rec *tools)
{
  // a switch that is off when it cannot be read (a value that is no number: said)
  double state = 0;
  if (!MY_read_config_value_in("not_area_face_cav_kc_state:", &state, PLAN_CONFIG, -1e9, 1e9, 0) || state == 0 ||
      table->count == 0)
    return;
  int gw = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, OPERATION_ROW_PLANNER_TOGGLE_27);
  // The toggle decides which of two dialog fields holds the stock that is taken off both sides of
  // the gap further down.
  double stock = gw ? MY_dlg_ask_real(PLAN_SOURCE, dialog_id, OPERATION_ROW_PLANNER_REAL_29) : MY_dlg_ask_real(PLAN_SOURCE, dialog_id, OPERATION_ROW_PLANNER_REAL_15);
  for (const elec_cam_data *e = list; e; e = e->next)
    if (e->non_flat_area_list) return;
  operation_row *first = NULL;
  // The first ticked row stands for the roughing tool whose diameter is compared; later rows'
  // tools are not looked at.
  for (int i = 0; i < table->count && !first; i++)
    if (table->rows[i].oper.state) first = &table->rows[i];
  if (first == NULL) return;
  double dia = 0, r = 0;
  if (!ask_tool_dia_r_by_name(first->oper.tool_name, tools, &dia, &r)) {
    char a[256], b[256], msg[700];
    if (read_lang_text("re_not_area_face_cav_two_kc_stat_01:", a, PLAN_CATALOGUE) &&
        read_lang_text("re_not_area_face_cav_two_kc_stat_02:", b, PLAN_CATALOGUE)) {
      snprintf(msg, sizeof msg, "%s %s %s", a, first->oper.tool_name, b);
      uc1601(msg, 1);
    }
    return;
  }
  if (dia == 0) return;
  /* The narrowest gap between raised features over all electrodes. */
  double gap = -1;
  for (const elec_cam_data *e = list; e; e = e->next)
    for (const face_loop_record *l = e->edm_face_loops; l; l = l->next)
      for (int k = 0; k < l->boss_count; k++)
        if (gap < 0 || l->boss_gaps[k] < gap) gap = l->boss_gaps[k];
  // With a gap of 10 and a stock of 0.1 the limit is 10 - 0.2 - 0.2 = 9.6: a tool of 10 leaves the
  // rows ticked, a tool of 8 gets between the features and the rows go.
  if (gap >= 0 && dia >= gap - 2 * stock - 0.2) return;
  static const char *const kKinds[] = {"CAV_BOT", "CAV_FK_BOT", "CAV_EDM", "CAV_MAX_EDM", "CAV_A_ALL"};
  for (int i = 0; i < table->count; i++) {
    template_oper *o = &table->rows[i].oper;
    // A reference tool name of "none" in any case, or exactly "N", means the row has no reference
    // tool; such rows stay ticked.
    if (!o->state || strcasecmp(o->ref_tool_name, "none") == 0 || strcmp(o->ref_tool_name, "N") == 0) continue;
    for (size_t k = 0; k < sizeof kKinds / sizeof kKinds[0]; k++)
      if (has(o->oper_name, kKinds[k])) {
        o->state = 0;
        break;
      }
  }
}

// Replaces all non-flat areas by one built from the picked faces. Records the areas already hold
// are moved, not made anew; picked faces without a record get one measured along the viewing
// direction. An empty result is no error and returns 1 with no areas.
int re_set_area_face_with_sel_fac(int dialog_id, elec_cam_data *list, const tag_t *faces, int count)
{
  /* The picked faces the areas held stay, in walk order; the rest goes. */
  face_record *kept = NULL, **tail = &kept;
  for (elec_cam_data *e = list; e; e = e->next) {
    for (area_record *a = e->non_flat_area_list; a; a = a->next)
      for (face_record **f = &a->area_faces; *f;) {
        // Unlinking through the pointer to the pointer lets the first record of an area go like
        // any other. After a take, f is not advanced, because *f is already the next record.
        int picked = 0;
        for (int i = 0; i < count && !picked; i++) picked = faces[i] == (*f)->face_tag;
        if (!picked) {
          f = &(*f)->next;
          continue;
        }
        face_record *take = *f;
        *f = take->next;
        take->next = NULL;
        *tail = take;
        tail = &take->next;
      }
    // This must follow the unlinking: by now the areas hold only unpicked records, so freeing them
    // leaves the kept ones alone.
    free_area_list(&e->non_flat_area_list);
  }
  int direction = 0;
  double along[3];
  if (!get_current_vie(dialog_id, list, &direction) || !elec_direction_vector(list, direction, along)) {
    // The kept records no longer belong to any area, so this exit has to free them itself. The
    // next pointer is read before its record is freed.
    for (face_record *f = kept; f;) {
      face_record *n = f->next;
      free(f);
      f = n;
    }
    return 0;
  }
  for (int i = 0; i < count; i++) {
    int there = 0;
    for (face_record *f = kept; f && !there; f = f->next) there = f->face_tag == faces[i];
    if (there) continue;
    face_record rec;
    memset(&rec, 0, sizeof rec);
    rec.face_tag = faces[i];
    // A face whose radius data cannot be had is dropped without a message, and the other picked
    // faces go on.
    if (!ask_face_radius_record_along(along, &rec)) continue;
    copy_to_face_strcu(&kept, &rec);
  }
  if (kept == NULL || list == NULL) return 1;
  // All faces go to the first electrode's list, also those that came from areas of other
  // electrodes.
  add_face_data_to_area_strcu(&list->non_flat_area_list, kept);
  if (list->non_flat_area_list == NULL) {
    MY_show_catalogue_text("re_set_area_face_with_sel_fac_03:", PLAN_CATALOGUE);
    return 0;
  }
  /* A face whose normal cannot be had stays in the area but in no class. */
  classify_area_faces_along(list->non_flat_area_list, along);
  return 1;
}
