// The generators that make one operation per electrode from a template
// operation.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elec_name_note.h"
#include "kx_cam_setup.h"
#include "machprice.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "planbuild.h"
#include "program_folder_titler.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "tree_rows.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "call_report.h"
#include "generators.h"

namespace tplgen {

// The node that programmes the next electrode: the template node for the
// first electrode of the list, else a copy linked after the node used last
// (the dialog's list shows it when it is filled from the tree again).
template_oper_node *node_for_electrode(const GenCall &c, bool use_template_node, template_oper_node **last) {
  if (use_template_node) return *last = c.node;
  // The template node keeps its state: it was offered for calculation
  // already and is not changed by being copied.
  char node_changed = c.node->changed;
  template_oper_node *copy = copy_oper_node(c.run->tree, c.node);
  c.node->changed = node_changed;
  if (!copy) {
    MY_show_message("内存分配错误, 可能是内存不够的原因!");
    return nullptr;
  }
  copy->tag = NULL_TAG;
  link_oper_after(c.group, *last, copy);
  return *last = copy;
}

// The electrode's own workpiece with its automatic block blank; the shared
// one when the run has one electrode. NULL_TAG after the message.
tag_t electrode_workpiece(const GenCall &c, const elec_cam_data *e, const char *with_check_key, const char *plain_key) {
  template_run *run = c.run;
  if (run->electrode_count == 1) return run->workpiece;
  const template_run_settings &s = run->settings;
  tag_t workpiece = NULL_TAG;
  if (s.toggle_35) {
    if (!run->check_blocks_made) {
      double offsets[3] = {s.real_24, s.real_25, s.real_26};
      if (!create_check_bloc(run->elec_list, run->mcs_code, offsets, s.int_34, run->check_blocks)) {
        tpl_message(with_check_key);
        return NULL_TAG;
      }
      run->check_blocks_made = 1;
    }
    if (!create_single_solid_workpiece_add_check_geo(e, run->elec_list, run->check_blocks, &workpiece, run->mcs)) {
      tpl_message(with_check_key);
      return NULL_TAG;
    }
  } else if (!MY_create_single_workpiec(e, &workpiece, run->mcs)) {
    tpl_message(plain_key);
    return NULL_TAG;
  }
  double offsets[6] = {s.real_24, s.real_24, s.real_25, s.real_25, s.real_26, 0};
  UF_CALL(UF_CAM_set_auto_blank(workpiece, UF_CAM_auto_block_type, offsets));
  return workpiece;
}

// CAV_FK_TO (top true) and CAV_ED: one cavity operation per electrode on
// its own workpiece, the bottom level at the electrode's top, or at its EDM
// base level.
int cavity_per_electrode(const GenCall &c, bool top) {
  const char *k01 = top ? "CAV_FK_TO_01:" : "CAV_ED_01:", *k02 = top ? "CAV_FK_TO_02:" : "CAV_ED_02:";
  const char *k06 = top ? "CAV_FK_TO_06:" : "CAV_ED_06:", *k07 = top ? "CAV_FK_TO_07:" : "CAV_ED_07:";
  const char *k17 = top ? "CAV_FK_TO_17:" : "CAV_ED_17:";
  if (!mcs_aligned(c, k01, k02)) return 0;
  template_oper_node *last = c.node;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    GenCall ec = c;
    ec.node = node_for_electrode(c, e == c.run->elec_list, &last);
    if (!ec.node) return 0;
    tag_t workpiece = electrode_workpiece(c, e, k06, k07);
    if (workpiece == NULL_TAG) return 0;
    tag_t tool = NULL_TAG;
    tag_t oper = make_operation(ec, workpiece, &tool, true);
    if (oper == NULL_TAG) return 0;
    // Only the template node carries picks; its copies never do.
    take_pending_faces(ec.node, oper);
    PickedLevel picked = level_at_picked_point(ec.node, oper, workpiece);
    if (picked == kLevelRefused) return 0;
    bool picked_level = picked == kPickedLevelSet;
    // The levels work on this electrode alone.
    elec_cam_data alone = *e;
    alone.next = nullptr;
    if (top) {
      TopStocks t = set_top_stocks(ec, oper);
      apply_cut_data(ec, oper, tool);
      if (!picked_level) {
        if (t.has_offset) set_tool_z_offset(oper, t.tool_offset), t.depth_stock = 0;
        if (!set_cut_depth_cav_top_f(&alone, oper, t.depth_stock + 0.001, workpiece)) return 0;
      }
    } else {
      set_stock_plain(ec, oper);
      apply_cut_data(ec, oper, tool);
      if (!picked_level && check_dir_code_axis(c.run->mcs_code, e->elec_data.elec_dir) && !e->elec_data.whole_solid &&
          !set_cut_max_depth_ed(oper, workpiece, &alone, 0, 0))
        return 0;
    }
    if (!z_offset(ec, oper)) return 0;
    start_points(ec, oper);
    if (!record_and_offer(ec, oper, k17, e->elec_data.elec_tag)) return 0;
  }
  return 1;
}

int CAV_FK_TO(const GenCall &c) { return cavity_per_electrode(c, true); }
int CAV_ED(const GenCall &c) { return cavity_per_electrode(c, false); }

// The stocks of the planar rows: "-S" adds to the template's; else the
// dialog stock as part stock and the floor stock given; "-Z" adds to the
// floor stock without a clamp.
void set_planar_stocks(const GenCall &c, tag_t oper, double floor_without_suffix, bool floor_from_dialog) {
  double s = 0;
  StockSource from = stock_of(c, &s);
  if (from == kTemplate) add_template_stock(c, oper);
  else if (from == kDialog) set_oper_part_floor_stock(oper, s, floor_from_dialog ? s : floor_without_suffix);
  if (name_has(c.node, "-Z")) {
    double f = 0;
    UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f));
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, f + marker_number(c.node, "-Z")));
  }
}

// The end of every planar row: start points, the record of the one
// electrode, cutting data, the calculation list.
bool finish_planar(const GenCall &c, tag_t oper, tag_t tool, const char *allocation_key, tag_t body) {
  start_points(c, oper);
  bool ok = record_and_offer(c, oper, allocation_key, body);
  apply_cut_data(c, oper, tool);
  return ok;
}

// Whether the set-up machines the electrode along its own burn axis. The
// planar rows take their boundary plane and floor from the electrode's base
// and box along the tool axis and bound it by its top face seen down that
// axis: for an electrode that faces another way the top face is seen edge
// on, the boundary falls to a line and the floor to the middle of its head,
// so a profile along it would run through the electrode.
static bool faces_tool_axis(const GenCall &c, const elec_cam_data *e) {
  return check_dir_code_axis(c.run->mcs_code, e->elec_data.elec_dir) != 0;
}

// PLAN_ED: planar milling round the holes and bosses of each electrode's
// EDM face, the floor on the EDM face.
int PLAN_ED(const GenCall &c) {
  if (!mcs_aligned(c, "PLAN_ED_01:", "PLAN_ED_02:")) return 0;
  template_oper_node *last = c.node;
  int kind = c.node->kind >= TPL_ROUGH && c.node->kind <= TPL_FINISH ? c.node->kind : c.group->kind;
  double floor = kind == TPL_FINISH ? 0 : 0.1;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    if (e->elec_data.elec_edm_face == NULL_TAG || !faces_tool_axis(c, e)) continue;
    face_edge_loops loops;
    if (!get_edm_head_outline(e, &loops)) return 0;
    // An EDM face without holes or bosses gives this row nothing to bound:
    // an operation without boundaries could never be calculated.
    if (loops.count == 0) continue;
    GenCall ec = c;
    ec.node = node_for_electrode(c, e == c.run->elec_list, &last);
    if (!ec.node) {
      free_face_edge_loops(&loops);
      return 0;
    }
    tag_t tool = NULL_TAG, xform = NULL_TAG;
    tag_t oper = make_operation(ec, c.run->workpiece, &tool, false);
    UF_CAMBND_boundary_data_t data;
    if (oper == NULL_TAG ||
        !create_top_face_bound_data_and_edm_plane_xfor(e, c.run->mcs_code, c.run->workpiece, &data, &xform)) {
      free_face_edge_loops(&loops);
      return 0;
    }
    for (int i = 0; i < loops.count; i++)
      UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, loops.edge_count[i], loops.edges[i], &data, nullptr);
    free_face_edge_loops(&loops);
    set_part_boundary_planes(oper, &data, xform, 0);
    set_planar_stocks(ec, oper, floor, false);
    if (!finish_planar(ec, oper, tool, "PLAN_ED_12:", e->elec_data.elec_tag)) return 0;
  }
  return 1;
}

// The planar rows down to an electrode's bottom, bounded by its top face:
// from its EDM base level, from the deepest base level of all, or from its top.
enum class DownFrom { kBase, kDeepestBase, kTop };

// The electrodes the set-up machines along their burn axis, copied into a
// list of their own: the deepest base level is theirs alone.
static std::vector<elec_cam_data> along_tool_axis(const GenCall &c) {
  std::vector<elec_cam_data> out;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next)
    if (faces_tool_axis(c, e)) out.push_back(*e);
  for (size_t i = 0; i < out.size(); i++) out[i].next = i + 1 < out.size() ? &out[i + 1] : nullptr;
  return out;
}

int plane_to_bottom(const GenCall &c, DownFrom from, const char *k01, const char *k02, const char *k12) {
  if (!mcs_aligned(c, k01, k02)) return 0;
  const template_run *run = c.run;
  template_oper_node *last = c.node;
  bool node_used = false;
  std::vector<elec_cam_data> aligned = along_tool_axis(c);
  const elec_cam_data *aligned_list = aligned.empty() ? nullptr : &aligned[0];
  for (const elec_cam_data *e = run->elec_list; e; e = e->next) {
    const cam_elec_data &d = e->elec_data;
    bool qualifies = d.elec_top_face != NULL_TAG && faces_tool_axis(c, e) &&
                     (from == DownFrom::kTop || (from == DownFrom::kBase && !d.whole_solid) ||
                      (from == DownFrom::kDeepestBase && elec_reaches_set_extreme(aligned_list, e, run->mcs_code)));
    // The template node programmes the first electrode of the list (the
    // first that qualifies, from the deepest base).
    bool use_node = from == DownFrom::kDeepestBase ? !node_used : e == run->elec_list;
    if (!qualifies) continue;
    UF_CAMBND_boundary_data_t data;
    tag_t xform = NULL_TAG;
    // From the deepest base the boundary comes first: an electrode it
    // cannot be made for gets no operation at all.
    if (from == DownFrom::kDeepestBase &&
        !create_all_elec_plane_bound_data(aligned_list, e, run->mcs_code, run->workpiece, &data, &xform))
      continue;
    GenCall ec = c;
    ec.node = node_for_electrode(c, use_node, &last);
    if (!ec.node) return 0;
    node_used = true;
    tag_t tool = NULL_TAG;
    tag_t oper = make_operation(ec, run->workpiece, &tool, false);
    if (oper == NULL_TAG) return 0;
    if (from == DownFrom::kBase && !create_base_plane_bound_data(e, run->mcs_code, run->workpiece, &data, &xform))
      return 0;
    if (from == DownFrom::kTop && !create_top_plane_bound_data(e, run->mcs_code, run->workpiece, &data, &xform))
      return 0;
    UF_CALL(UF_CAMBND_append_bnd_from_face(oper, UF_CAM_part, d.elec_top_face, &data));
    set_part_boundary_planes(oper, &data, xform, 1);
    set_planar_stocks(ec, oper, 0, false);
    if (!finish_planar(ec, oper, tool, k12, d.elec_tag)) return 0;
  }
  return 1;
}

int PLA_EDM_TO_BO(const GenCall &c) {
  return plane_to_bottom(c, DownFrom::kBase, "PLA_EDM_TO_BO_01:", "PLA_EDM_TO_BO_02:", "PLA_EDM_TO_BO_12:");
}
int PLA_M_E_TO_BO(const GenCall &c) {
  return plane_to_bottom(c, DownFrom::kDeepestBase, "PLA_M_E_TO_BO_01:", "PLA_M_E_TO_BO_02:", "PLA_M_E_TO_BO_12:");
}
int PLA_TOP_TO_BO(const GenCall &c) {
  return plane_to_bottom(c, DownFrom::kTop, "PLA_TOP_TO_BO_01:", "PLA_TOP_TO_BO_02:", "PLA_TOP_TO_BO_12:");
}

// FIX_SEL_SU: the surfaces the template operation carries, the drive stock
// kept just inside the part stock where the tool's corner radius exceeds it.
int FIX_SEL_SU(const GenCall &c) {
  tag_t tool = NULL_TAG;
  tag_t oper = make_operation(c, c.run->workpiece, &tool, false);
  if (oper == NULL_TAG) return 0;
  // Picked faces join the template's surfaces as cut area.
  take_pending_faces(c.node, oper);
  set_stock_plain(c, oper);
  double r = 0, p = 0;
  if (tool != NULL_TAG) UF_CALL(UF_PARAM_ask_double_value(tool, UF_PARAM_TL_COR1_RAD, &r));
  UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_PART, &p));
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_DRIVE, p < r ? p - 0.002 : p));
  bool ok = record_and_offer(c, oper, "FIX_SEL_SU_10:");
  apply_cut_data(c, oper, tool);
  return ok ? 1 : 0;
}

// PLAN_LINE_TO: planar milling along lines on the electrodes' top faces, a
// profile along the single lines of narrow faces and a zig-zag inside the
// three-line boundaries of wide ones. The tables grow with the lines.
int PLAN_LINE_TO(const GenCall &c) {
  if (!c.node->tool) return 1;   // no tool, no lines to cut: nothing to do

  if (!mcs_aligned(c, "PLAN_LINE_TO_01:", "PLAN_LINE_TO_02:")) return 0;
  UF_CAMGEOM_app_data_t member[3];
  set_line_member_app_data(member);
  UF_CAMGEOM_app_data_p_t members[3] = {&member[0], &member[1], &member[2]};
  // Only faces at the top of all electrodes along the MCS axis are cut.
  int code = c.run->mcs_code, axis = code / 100;
  int k = axis <= 2 ? 2 : axis <= 4 ? 1 : 0;
  double level = axis % 2 == 1 ? c.run->all_max[k] : c.run->all_min[k];
  std::vector<std::vector<tag_t>> singles, sets;
  for (const elec_cam_data *e = c.run->elec_list; e; e = e->next) {
    top_cut_lines lines;
    if (!create_solid_top_cut_lin_at_level(e, code, level, c.node->tool->tool_dia, &lines)) return 0;
    for (int i = 0; i < lines.single_count; i++) singles.push_back({lines.single_lines[i]});
    for (int i = 0; i < lines.triple_count; i++) sets.emplace_back(lines.triples[i], lines.triples[i] + 3);
    free_top_cut_line_data(&lines);
  }
  if (singles.empty() && sets.empty()) return 1;
  auto build = [&](const GenCall &bc, std::vector<std::vector<tag_t>> &bounds, int method) -> bool {
    tag_t tool = NULL_TAG, xform = NULL_TAG;
    tag_t oper = make_operation(bc, c.run->workpiece, &tool, false);
    UF_CAMBND_boundary_data_t data;
    if (oper == NULL_TAG || !create_line_bound_data(bounds[0][0], c.run->workpiece, &data, &xform)) return false;
    for (std::vector<tag_t> &curves : bounds) {
      UF_CAMBND_boundary_data_t d = data;
      UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, static_cast<int>(curves.size()), curves.data(), &d, members);
    }
    set_part_boundary_planes(oper, &data, xform, 0);
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_METHOD, method));
    set_planar_stocks(bc, oper, 0, true);
    bc.node->tag = oper;
    apply_cut_data(bc, oper, tool);
    if (c.run->settings.toggle_32) {
      logical complete = false;
      UF_CALL(UF_PARAM_check(oper, &complete));
      if (complete) bc.calc->push_back(oper), bc.node->changed = 0;
    }
    UF_UI_ONT_refresh();
    return true;
  };
  GenCall first = c;
  if (!build(first, singles.empty() ? sets : singles,
             singles.empty() ? UF_PARAM_cut_method_zig_zag : UF_PARAM_cut_method_profile))
    return 0;
  if (singles.empty() || sets.empty()) return 1;
  template_oper_node *last = c.node;
  GenCall second = c;
  second.node = node_for_electrode(c, false, &last);
  if (!second.node) return 0;
  return build(second, sets, UF_PARAM_cut_method_zig_zag) ? 1 : 0;
}

}  // namespace tplgen
