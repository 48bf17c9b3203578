// Edits of the operations and groups selected in the operation list:
// their kind suffix and the markers -S and -P (OPTION_13), their tool or
// reference tool (BLO_19 values 0 and 3), and their cut-area faces, start
// points or depth point (BLO_20). An operation already made is changed in
// the part at once and marked changed, so that the next calculation takes
// it; one not yet made keeps what was picked in its node for its generator.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "call_report.h"
#include "elec_base_module.h"
#include "my_func.h"
#include "planbuild.h"
#include "toolpath_template_apply_dlg_items.h"
#include "tpl_texts.h"
#include "tree_rows.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_curve.h"
#include "uf_errors.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_ui.h"

namespace {

#define OPER_PLACEHOLDER "aaaaaaaaaa"
#define GROUP_PLACEHOLDER "aaaaaaaaaaaaaa"
#define CUT_BEFORE_SUFFIX 28

// Takes out the first occurrence of the marker (nothing when absent).
void remove_first(std::string *name, const char *marker) {
  size_t at = name->find(marker);
  if (at != std::string::npos) name->erase(at, std::strlen(marker));
}

// The unique form of the wanted name in the tree, the node's own name put
// aside meanwhile so that it does not collide with itself; false after the
// message when it would be longer than the edits allow.
bool unique_edit_name(template_run *run, char *own_name, const char *placeholder, const std::string &wanted,
                      const char *key1, const char *key2, std::string *out) {
  char old[TPL_NAME_SIZE];
  std::snprintf(old, sizeof old, "%s", own_name);
  std::snprintf(own_name, TPL_NAME_SIZE, "%s", placeholder);
  char unique[TPL_NAME_SIZE * 2];
  make_unique_tree_name(run->tree, wanted.c_str(), unique, sizeof unique);
  std::snprintf(own_name, TPL_NAME_SIZE, "%s", old);
  if (std::strlen(unique) > TPL_EDIT_NAME_MAX) {
    tpl_message_around(key1, unique, key2);
    return false;
  }
  *out = unique;
  return true;
}

// The node's row taken out and put back at the same place, selected; false
// when the row is not shown.
void redraw_oper_row(template_run *run, int dialog_id, template_oper_node *o, const char *old_name) {
  int row = -1, last = -1;
  if (!get_dlg_item_site_and_sub_ite(run, dialog_id, old_name, TPL_ROW_OPER, &row, &last)) return;
  delete_dlg_one_ite(run, dialog_id, old_name, TPL_ROW_OPER);
  insert_oper_rows(run, dialog_id, row, o);
  select_list_row(dialog_id, row);
}

void restock_made(template_run *run, template_oper_node *o) {
  if (o->tag == NULL_TAG) return;
  reset_oper_stock_and_cut_dept(run, o);
  o->changed = 1;
}

// The kind suffixes: -R, -M, -F or none on the selected operations and
// groups; a group's made operations are restocked (their names stay).
int set_kind(template_run *run, int dialog_id, int kind) {
  static const char *const kSuffix[4] = {"-R", "-M", "-F", ""};
  tpl_group_ref *groups = nullptr;
  tpl_oper_ref *opers = nullptr;
  if (!get_dlg_list_sel_prog_group_and_ope(run, dialog_id, &groups, &opers) || (!groups && !opers)) {
    free_sel_group_list(&groups);
    free_sel_oper_list(&opers);
    tpl_message("KX_CAM_set_r_m_f_other_c_01:");
    return 0;
  }
  auto renamed = [&](const char *name) {
    std::string n = name;
    remove_first(&n, "-R");
    remove_first(&n, "-M");
    remove_first(&n, "-F");
    return n.substr(0, CUT_BEFORE_SUFFIX) + kSuffix[kind];
  };
  int ok = 1;
  for (tpl_oper_ref *r = opers; r && ok; r = r->next) {
    template_oper_node *o = r->node;
    int row = -1, last = -1;
    if (!get_dlg_item_site_and_sub_ite(run, dialog_id, o->name, TPL_ROW_OPER, &row, &last)) continue;
    std::string name;
    if (!unique_edit_name(run, o->name, OPER_PLACEHOLDER, renamed(o->name), "KX_CAM_set_r_m_f_other_c_02:",
                          "KX_CAM_set_r_m_f_other_c_03:", &name)) {
      ok = 0;
      break;
    }
    char old[TPL_NAME_SIZE];
    std::snprintf(old, sizeof old, "%s", o->name);
    o->kind = kind;
    std::snprintf(o->name, sizeof o->name, "%s", name.c_str());
    delete_dlg_one_ite(run, dialog_id, old, TPL_ROW_OPER);
    insert_oper_rows(run, dialog_id, row, o);
    select_list_row(dialog_id, row);
    restock_made(run, o);
  }
  for (tpl_group_ref *r = groups; r && ok; r = r->next) {
    template_group_node *g = r->node;
    int row = -1, last = -1;
    if (!get_dlg_item_site_and_sub_ite(run, dialog_id, g->name, TPL_ROW_GROUP, &row, &last)) continue;
    std::string name;
    if (!unique_edit_name(run, g->name, GROUP_PLACEHOLDER, renamed(g->name), "KX_CAM_set_r_m_f_other_c_04:",
                          "KX_CAM_set_r_m_f_other_c_05:", &name)) {
      ok = 0;
      break;
    }
    delete_group_rows(run, dialog_id, g);
    g->kind = kind;
    std::snprintf(g->name, sizeof g->name, "%s", name.c_str());
    insert_group_rows(run, dialog_id, row, g);
    select_list_row(dialog_id, row);
    for (template_oper_node *o = g->opers; o; o = o->next) restock_made(run, o);
  }
  free_sel_group_list(&groups);
  free_sel_oper_list(&opers);
  return ok;
}

void replace_start_points(tag_t oper, std::vector<UF_CAMGEOM_custom_point_t> &points) {
  UF_CALL(UF_CAMGEOM_delete_custom_points(oper, UF_CAMGEOM_cut_region_start_type));
  if (!points.empty())
    UF_CALL(UF_CAMGEOM_append_custom_points(oper, UF_CAMGEOM_cut_region_start_type, static_cast<int>(points.size()),
                                            points.data()));
}

// The markers -S (stock from the name) and -P (side start points), added
// or removed.
int set_marker(template_run *run, int dialog_id, const char *marker, bool add) {
  tpl_oper_ref *opers = nullptr;
  if (!get_dlg_list_sel_ope(run, dialog_id, &opers)) return 0;
  if (!create_static_mcs_and_workpiec(run) || !create_from_side_start_point_objects(run)) {
    free_sel_oper_list(&opers);
    return 0;
  }
  bool stock = std::strcmp(marker, "-S") == 0;
  int ok = 1;
  for (tpl_oper_ref *r = opers; r; r = r->next) {
    template_oper_node *o = r->node;
    std::string n = o->name;
    bool holds = n.find(marker) != std::string::npos;
    if (holds == add) continue;
    if (add) n = n.substr(0, CUT_BEFORE_SUFFIX) + marker;
    else remove_first(&n, marker), n = n.substr(0, CUT_BEFORE_SUFFIX);
    std::string name;
    if (!unique_edit_name(run, o->name, OPER_PLACEHOLDER, n, "KX_CAM_set_r_m_f_other_c_06:",
                          "KX_CAM_set_r_m_f_other_c_07:", &name)) {
      ok = 0;
      break;
    }
    if (stock) o->has_stock_suffix = add ? 1 : 0, o->stock_suffix = o->part_stock;
    char old[TPL_NAME_SIZE];
    std::snprintf(old, sizeof old, "%s", o->name);
    std::snprintf(o->name, sizeof o->name, "%s", name.c_str());
    redraw_oper_row(run, dialog_id, o, old);
    if (o->tag == NULL_TAG) continue;
    if (stock) {
      restock_made(run, o);
    } else if (release_4(run)) {
      std::vector<UF_CAMGEOM_custom_point_t> points = add ? custom_points(run->side_points, run->side_count)
                                                          : custom_points(run->front_points, run->front_count);
      replace_start_points(o->tag, points);
      o->changed = 1;
    }
  }
  free_sel_oper_list(&opers);
  return ok;
}

// The tool or reference tool of a made operation; false when the tool
// neither exists in the part nor can be made from its record.
bool tool_in_part(const tool_libref_rec *tool, tag_t *tag) {
  *tag = ask_tool_tag_by_name(tool->tool_name);
  return *tag != NULL_TAG || (with_tool_struct_data_create_too(tool, tag) && *tag != NULL_TAG);
}

void show_refusal(tag_t tool, const template_oper_node *o) {
  char tool_name[UF_OBJ_NAME_BUFSIZE] = "", a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE], c[FRAME_TEXT_BUFSIZE];
  MY_read_object_name(tool, tool_name);
  if (!tpl_text("KX_CAM_change_tool_c_01:", a) || !tpl_text("KX_CAM_change_tool_c_02:", b) ||
      !tpl_text("KX_CAM_change_tool_c_03:", c))
    return;
  char text[FRAME_TEXT_BUFSIZE * 4];
  std::snprintf(text, sizeof text, "%s: %s %s: %s %s", a, tool_name, b, o->name, c);
  MY_show_message(text);
  char reason[133] = "";
  UF_get_fail_message(UF_err_cam_cannot_accept, reason);
  MY_show_message(reason);
}

tool_libref_rec *copy_record(const tool_libref_rec *t) {
  tool_libref_rec *c = static_cast<tool_libref_rec *>(std::malloc(sizeof *c));
  if (c) *c = *t, c->next = c->prev = nullptr;
  return c;
}

}  // namespace

bool release_4(const template_run *run) { return run->release >= 4 && run->release < 5; }

// The points' coordinates, for the run's start points (side or front).
std::vector<UF_CAMGEOM_custom_point_t> custom_points(const tag_t *tags, int count) {
  std::vector<UF_CAMGEOM_custom_point_t> out;
  for (int i = 0; i < count; i++) {
    UF_CAMGEOM_custom_point_t p;
    std::memset(&p, 0, sizeof p);
    if (UF_CALL(UF_CURVE_ask_point_data(tags[i], p.point)) == 0) out.push_back(p);
  }
  return out;
}

int set_r_m_f_other(template_run *run, int dialog_id, int value) {
  switch (value) {
    case 1: return set_kind(run, dialog_id, TPL_ROUGH);
    case 2: return set_kind(run, dialog_id, TPL_MIDDLE);
    case 3: return set_kind(run, dialog_id, TPL_FINISH);
    case 6: return set_kind(run, dialog_id, TPL_OTHER);
    case 4: return set_marker(run, dialog_id, "-S", true);
    case 5: return set_marker(run, dialog_id, "-P", true);
    case 7: return set_marker(run, dialog_id, "-S", false);
    case 8: return set_marker(run, dialog_id, "-P", false);
    default: return 1;
  }
}

int change_tool(template_run *run, int dialog_id, int reference) {
  tpl_oper_ref *opers = nullptr;
  if (!get_dlg_list_sel_ope(run, dialog_id, &opers)) return 0;
  const tool_libref_rec *chosen = nullptr;
  if (!get_dlg_sel_too(run, dialog_id, &chosen)) {
    free_sel_oper_list(&opers);
    return 0;
  }
  int ok = 1;
  for (tpl_oper_ref *r = opers; r && ok; r = r->next) {
    template_oper_node *o = r->node;
    char *name = reference ? o->ref_tool_name : o->tool_name;
    tool_libref_rec **record = reference ? &o->ref_tool : &o->tool;
    tag_t tool = NULL_TAG;
    if (chosen && o->tag != NULL_TAG && !tool_in_part(chosen, &tool)) {
      ok = 0;
      break;
    }
    std::free(*record);
    *record = chosen ? copy_record(chosen) : nullptr;
    std::snprintf(name, TPL_NAME_SIZE, "%s", chosen ? chosen->tool_name : "");
    if (o->tag != NULL_TAG) {
      if (!chosen && !reference) {
        tag_t setup = NULL_TAG;
        UF_CALL(UF_SETUP_ask_setup(&setup));
        if (setup != NULL_TAG) UF_CALL(UF_SETUP_ask_mct_null(setup, &tool));
      }
      if (reference) {
        UF_CALL(UF_OPER_set_ref_cutter(o->tag, chosen ? tool : NULL_TAG));
      } else if (tool != NULL_TAG) {
        logical can = false;
        if (UF_CALL(UF_NCGROUP_can_accept_member(tool, o->tag, &can)) == 0 && can)
          UF_CALL(UF_NCGROUP_accept_member(tool, o->tag));
        else
          show_refusal(tool, o);
      }
    }
    o->changed = 1;
  }
  free_sel_oper_list(&opers);
  replace_dlg_list_ite(run, dialog_id);
  return ok;
}

/* Picked faces become the cut area of the made operations and wait on the
   others' nodes for their generation; 0 when nothing was picked or a copy
   cannot be kept. */
static int pick_cut_area_faces(tpl_oper_ref *opers) {
  char cue[FRAME_TEXT_BUFSIZE];
  tag_t *faces = nullptr;
  int count = 0;
  if (!tpl_text("KX_CAM_sel_cam_face_c_01:", cue) || !MY_select_faces(&faces, &count, cue) || count == 0) {
    if (faces) UF_free(faces);
    return 0;
  }
  int ok = 1;
  for (tpl_oper_ref *r = opers; r && ok; r = r->next) {
    template_oper_node *o = r->node;
    if (o->tag != NULL_TAG) {
      int n = 0;
      tag_t *items = nullptr;
      if (UF_CALL(UF_CAMGEOM_ask_items(o->tag, UF_CAM_cut_area, &n, &items)) == 0)
        for (int i = n - 1; i >= 0; i--) UF_CALL(UF_CAMGEOM_delete_item(o->tag, UF_CAM_cut_area, items[i]));
      if (items) UF_free(items);
      UF_CALL(UF_CAMGEOM_append_items(o->tag, UF_CAM_cut_area, count, faces, nullptr));
      o->changed = 1;
      continue;
    }
    int code = 0;
    tag_t *copy = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(count) * sizeof(tag_t), &code));
    if (code != 0 || !copy) {
      tpl_message("KX_CAM_sel_cam_face_c_02:");
      ok = 0;
      break;
    }
    std::memcpy(copy, faces, static_cast<size_t>(count) * sizeof(tag_t));
    if (o->pending_faces) UF_free(o->pending_faces);
    o->pending_faces = copy, o->pending_face_count = count;
  }
  UF_free(faces);
  return ok;
}

/* The node's start points as a list of its own; 0 after the message when
   a point cannot be kept. */
static int keep_start_points(template_oper_node *o, const std::vector<UF_CAMGEOM_custom_point_t> &points) {
  tpl_point_node **tail = &o->start_points;
  for (const UF_CAMGEOM_custom_point_t &p : points) {
    tpl_point_node *n = static_cast<tpl_point_node *>(std::calloc(1, sizeof *n));
    if (!n) {
      tpl_message("KX_CAM_sel_cam_face_c_07:");
      return 0;
    }
    std::memcpy(n->point, p.point, sizeof n->point);
    *tail = n, tail = &n->next;
  }
  return 1;
}

/* Up to 200 picked points replace the start points of the made operations
   (from release 4) and of the others' nodes; 0 when the cue is missing or a
   point cannot be kept. */
static int pick_start_points(template_run *run, tpl_oper_ref *opers) {
  char cue[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("KX_CAM_sel_cam_face_c_06:", cue)) return 0;
  std::vector<UF_CAMGEOM_custom_point_t> points;
  while (points.size() < 200) {
    int mode = 0;
    UF_CAMGEOM_custom_point_t p;
    std::memset(&p, 0, sizeof p);
    if (uc1616(cue, &mode, 0, p.point) != UF_UI_POINT_GIVEN) break;
    points.push_back(p);
  }
  for (tpl_oper_ref *r = opers; r && !points.empty(); r = r->next) {
    template_oper_node *o = r->node;
    free_point_list(o->start_points);
    o->start_points = nullptr;
    if (o->tag != NULL_TAG) {
      if (release_4(run)) {
        replace_start_points(o->tag, points);
        o->changed = 1;
      }
      continue;
    }
    if (!keep_start_points(o, points)) return 0;
  }
  return 1;
}

/* A picked point gives the cut depth of the made cavity and Z-level
   operations (with their "-Z" offset) and the region point of the others'
   nodes; 0 when no point was given. */
static int pick_depth_point(template_run *run, tpl_oper_ref *opers) {
  char cue[FRAME_TEXT_BUFSIZE];
  double point[3] = {0, 0, 0};
  int mode = 0;
  if (!tpl_text("KX_CAM_sel_cam_face_c_08:", cue) || uc1616(cue, &mode, 0, point) != UF_UI_POINT_GIVEN) return 0;
  for (tpl_oper_ref *r = opers; r; r = r->next) {
    template_oper_node *o = r->node;
    o->has_region = 0;
    if (o->tag == NULL_TAG) {
      o->has_region = 1;
      std::memcpy(o->region_point, point, sizeof point);
      continue;
    }
    if (o->subtype != 260 && o->subtype != 263 && o->subtype != 265) continue;
    bool set = set_cut_depth_valu(o->tag, point, 0, run->workpiece);
    double offset = 0;
    if (set && std::strstr(o->name, "-Z")) {
      ask_oper_key_number(o->name, "-Z", &offset);
      set = set_cut_depth_offset_valu(o->tag, offset);
    }
    o->levels_refused = !set;
    o->changed = 1;
  }
  return 1;
}

int sel_cam_face(template_run *run, int dialog_id, int value) {
  if (!create_static_mcs_and_workpiec(run)) return 0;
  tpl_oper_ref *opers = nullptr;
  if (!get_dlg_list_sel_ope(run, dialog_id, &opers)) return 0;
  int ok = 1;
  if (value == 0)
    ok = pick_cut_area_faces(opers);
  else if (value == 1)
    ok = pick_start_points(run, opers);
  else if (value == 2)
    ok = pick_depth_point(run, opers);
  free_sel_oper_list(&opers);
  return ok;
}
