// The planar setters along an electrode's base and top: the EDM face's
// inner loops (one operation per electrode or per loop), its outer loop,
// and the top face bounded at a plane beyond the base, all bases or the top.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_param.h"

using namespace setters;

namespace {

const char *const kConfig = "D:\\kx_conf\\config_cam.def";

bool among(const std::vector<tag_t> &faces, tag_t f) {
  for (tag_t x : faces)
    if (x == f) return true;
  return false;
}

// The frame checks of the planar setters: an MCS on the workpiece with an
// aligned orientation code.
bool frame_ok(const setter_args &a, const char *no_mcs_key, const char *no_code_key) {
  tag_t csys = NULL_TAG;
  if (UF_PARAM_ask_tag_value(a.workpiece, UF_PARAM_MCS, &csys) != 0 || csys == NULL_TAG) {
    planner_message(no_mcs_key);
    return false;
  }
  const int code = elec_frame_dir_code(csys, a.electrodes);
  if (code == 0) {
    planner_message(no_code_key);
    return false;
  }
  return true;
}

std::vector<std::vector<tag_t>> loop_lists(face_edge_loops *loops) {
  std::vector<std::vector<tag_t>> out;
  for (int i = 0; i < loops->count; ++i) out.emplace_back(loops->edges[i], loops->edges[i] + loops->edge_count[i]);
  free_face_edge_loops(loops);
  return out;
}

// The loops of a type of the EDM face, each as its edges in order.
std::vector<std::vector<tag_t>> edm_loops(const elec_cam_data *e, int type) {
  face_edge_loops loops;
  if (!ask_face_loops_of_type(e->elec_data.elec_edm_face, type, &loops)) return {};
  return loop_lists(&loops);
}

// The head's outline on the EDM face (its inner loops, or the head cut
// just off it where the head meets the face's outer loop), each loop as its
// curves.
std::vector<std::vector<tag_t>> head_outline(const elec_cam_data *e) {
  face_edge_loops loops;
  if (!get_edm_head_outline(e, &loops)) return {};
  return loop_lists(&loops);
}

// Gaps between bosses too narrow for the tool: the electrode is listed and skipped.
bool boss_gaps_fit(const setter_args &a, const RowTools &t, const elec_cam_data *e, const char *k3, const char *k4) {
  const face_loop_record *loops = e->edm_face_loops;
  if (!loops || loops->boss_count < 2 || !loops->boss_gaps) return true;
  double need = 2 * t.stock.part_stock + t.tool->tool_dia + 0.25;
  for (int i = 0; i < loops->boss_count; ++i) {
    if (loops->boss_gaps[i] >= need) continue;
    char a3[FRAME_TEXT_BUFSIZE] = "", a4[FRAME_TEXT_BUFSIZE] = "";
    if (planner_text(k3, a3) && planner_text(k4, a4)) {
      char line[FRAME_TEXT_BUFSIZE * 2 + 64];
      std::snprintf(line, sizeof line, "\n%s(%f)%s", a3, loops->boss_gaps[i], a4);
      MY_write_listing_window(line);
    }
    UF_DISP_set_highlight(e->elec_data.elec_edm_face, 1);
    (void)a;
    return false;
  }
  return true;
}

// The planes of the operation's part boundaries (the first only when asked) and parameter 3007.
void set_planes(tag_t oper, const UF_CAMBND_boundary_data_t &data, tag_t xform, bool first_only) {
  set_part_boundary_planes(oper, &data, xform, first_only ? 1 : 0);
}

// Smart layer depths of a finishing EDM-side operation.
void smart_depth(tag_t oper, const setter_args &a, const elec_cam_data *e) {
  const operation_row &row = a.rows[a.row_index];
  if (!row.oper.smart || !(row.oper.rmf == 3 || row.oper.rmf == 5 || row.oper.rmf == 6)) return;
  int d = std::abs(e->elec_data.elec_dir);
  int axis = d == 1 ? 2 : d == 2 ? 1 : 0;
  double h = std::fabs(e->elec_data.elec_body_max[axis] - e->elec_data.elec_body_min[axis]);
  double depth = row.oper.step_or_depth;
  if (a.settings->is_gw_elec) {
    int method = 0, passes = 0;
    UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_CUT_METHOD, &method));
    UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_CUT_EXTRA_PROFILE_PASSES, &passes));
    if (method == UF_PARAM_cut_method_profile && passes > 0)
      UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_EXTRA_PROFILE_PASSES, 0));
    depth = h + 1.0;
  } else {
    static double w = -100.0;
    if (w == -100.0) {
      w = 18;
      MY_read_config_value_in("smart_path_edm_side_divide_layer_depth:", &w, kConfig, 0, 1e5, 18);
    }
    if (w > 0.001) depth = h < w ? h + 1 : h / (std::floor(h / w) + 1) + 0.5;
  }
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MAX_DEPTH, depth));
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUTLEV_MIN_DEPTH, 0.0));
}

// Common step 6 of the planar setters; false when the row stops.
bool finish(const setter_args &a, tag_t oper, RowTools t, const elec_cam_data *e, bool smart) {
  const operation_row &row = a.rows[a.row_index];
  set_stocks(oper, a, &t, true, false);
  shift_and_name(oper, a, t);
  set_oper_par(&row, oper, t.tool, a.settings, ask_stock_base_class(a.settings), row.oper.rmf);
  if (smart) smart_depth(oper, a, e);
  set_oper_start_point(oper, &row, a.settings->fix_mach_angle);
  return append_oper(a, oper);
}

tag_t loop_operation(const setter_args &a, const RowTools &t, const std::vector<std::vector<tag_t>> &loops,
                     const UF_CAMBND_boundary_data_t &data, tag_t xform) {
  tag_t oper = create_oper(a, t, a.workpiece);
  if (oper == NULL_TAG) return NULL_TAG;
  mark_auto(oper);
  for (const std::vector<tag_t> &loop : loops) {
    std::vector<tag_t> edges = loop;
    UF_CAMBND_boundary_data_t d = data;
    UF_CALL(UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, static_cast<int>(edges.size()), edges.data(), &d,
                                            nullptr));
  }
  set_planes(oper, data, xform, false);
  return oper;
}

// PLAN_EDM and PLAN_E_BOT over the electrodes whose EDM face is an area face.
int edm_loop_setter(const setter_args *a, bool per_electrode, bool stop_without_loops, bool smart, const char *k1,
                    const char *k2, const char *k3, const char *k4, bool xform_1) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, true, 0, false, &t)) return 0;
  if (!frame_ok(*a, k1, k2)) return 0;
  std::vector<tag_t> faces = area_faces(row);
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (e->elec_data.whole_solid || !among(faces, e->elec_data.elec_edm_face)) continue;
    if (!boss_gaps_fit(*a, t, e, k3, k4)) continue;
    std::vector<std::vector<tag_t>> inner = head_outline(e);
    if (inner.empty()) {
      if (stop_without_loops) return 0;
      continue;
    }
    UF_CAMBND_boundary_data_t data;
    tag_t xform = NULL_TAG;
    int ok = xform_1 ? create_top_face_bound_data_and_edm_plane_xform_1(e, a->code, a->workpiece, &data, &xform)
                     : create_top_face_bound_data_and_edm_plane_xfor(e, a->code, a->workpiece, &data, &xform);
    if (!ok) return 0;
    if (per_electrode) {
      tag_t oper = loop_operation(*a, t, inner, data, xform);
      if (oper == NULL_TAG || !finish(*a, oper, t, e, smart)) return 0;
      continue;
    }
    for (const std::vector<tag_t> &loop : inner) {
      tag_t oper = loop_operation(*a, t, {loop}, data, xform);
      if (oper == NULL_TAG || !finish(*a, oper, t, e, smart)) return 0;
    }
  }
  return 1;
}

enum class TopPlane { kBase, kAllBases, kTop };

int top_face_setter(const setter_args *a, TopPlane plane, const char *k1, const char *k2) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, true, 0, false, &t)) return 0;
  if (!frame_ok(*a, k1, k2)) return 0;
  std::vector<tag_t> faces = area_faces(row);
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (e->elec_data.elec_top_face == NULL_TAG || !among(faces, e->elec_data.elec_top_face)) continue;
    if (plane != TopPlane::kTop && plane != TopPlane::kAllBases && e->elec_data.whole_solid) continue;
    if (plane == TopPlane::kAllBases && !check_elec_top_over_bases(a->electrodes, e, a->code)) continue;
    tag_t oper = create_oper(*a, t, a->workpiece);
    if (oper == NULL_TAG) return 0;
    mark_auto(oper);
    UF_CAMBND_boundary_data_t data;
    tag_t xform = NULL_TAG;
    int ok = plane == TopPlane::kBase ? create_base_plane_bound_data(e, a->code, a->workpiece, &data, &xform)
             : plane == TopPlane::kAllBases
                 ? create_all_elec_plane_bound_data(a->electrodes, e, a->code, a->workpiece, &data, &xform)
                 : create_top_plane_bound_data(e, a->code, a->workpiece, &data, &xform);
    if (!ok) return 0;
    UF_CALL(UF_CAMBND_append_bnd_from_face(oper, UF_CAM_part, e->elec_data.elec_top_face, &data));
    set_planes(oper, data, xform, true);
    if (!finish(*a, oper, t, e, false)) return 0;
  }
  return 1;
}

}  // namespace

int PLAN_ED(const setter_args *a) {
  static double per_loop = -100.0;
  if (per_loop == -100.0) {
    per_loop = 0;
    MY_read_config_value_in("require_edm_side_per_loop_machining_step_factory:", &per_loop, kConfig, -1e9, 1e9, 0);
  }
  return edm_loop_setter(a, per_loop == 0, true, true, "PLAN_ED_01", "PLAN_ED_02", "PLAN_ED_03", "PLAN_ED_04", false);
}

int PLAN_E_BO(const setter_args *a) {
  return edm_loop_setter(a, false, false, false, "PLAN_E_BO_01", "PLAN_E_BO_02", "PLAN_E_BO_03", "PLAN_E_BO_04", true);
}

int PLAN_E_M(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, true, 0, false, &t)) return 0;
  if (!frame_ok(*a, "PLAN_E_BO_01", "PLAN_E_BO_02")) return 0;
  std::vector<tag_t> faces = area_faces(row);
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (e->elec_data.whole_solid || !among(faces, e->elec_data.elec_edm_face)) continue;
    UF_CAMBND_boundary_data_t data;
    tag_t xform = NULL_TAG;
    if (!create_top_face_bound_data_and_edm_plane_xform_1(e, a->code, a->workpiece, &data, &xform)) return 0;
    for (const std::vector<tag_t> &loop : edm_loops(e, 1)) {
      tag_t oper = loop_operation(*a, t, {loop}, data, xform);
      if (oper == NULL_TAG) return 0;
      RowTools own = t;
      if (own.stock.part_stock < 0) {
        double overhang = 0;
        ask_box_body_min_dist(e, &overhang);
        own.stock.part_stock = std::max(own.stock.part_stock, -overhang);
      }
      if (!finish(*a, oper, own, e, false)) return 0;
    }
  }
  return 1;
}

int PLA_EDM_TO_BO(const setter_args *a) { return top_face_setter(a, TopPlane::kBase, "PLA_EDM_TO_BO_01", "PLA_EDM_TO_BO_02"); }
int PLA_M_E_TO_BO(const setter_args *a) {
  return top_face_setter(a, TopPlane::kAllBases, "PLA_M_E_TO_BO_01", "PLA_M_E_TO_BO_02");
}
int PLA_TOP_TO_BO(const setter_args *a) { return top_face_setter(a, TopPlane::kTop, "PLA_TOP_TO_BO_01", "PLA_TOP_TO_BO_02"); }

// Lines on the electrodes' tops: single lines each as an open boundary
// (profile), triples of lines each as one boundary (zig-zag).
int PLAN_LINE_TO(const setter_args *a) {
  RowTools t;
  if (!prepare_row(*a, true, 0, false, &t)) return 0;
  if (!frame_ok(*a, "PLAN_LINE_TO_02", "PLAN_LINE_TO_03")) return 0;
  // Member data of each line: only the tool position is meant; the host's
  // records keep the rest not given.
  UF_CAMGEOM_app_data_t member[3];
  set_line_member_app_data(member);
  UF_CAMGEOM_app_data_p_t members[3] = {&member[0], &member[1], &member[2]};
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (e->elec_data.elec_top_face == NULL_TAG) continue;
    top_cut_lines lines;
    if (!create_solid_top_cut_lin(e, a->code, t.tool->tool_dia, t.tool->tool_r, &lines)) return 0;
    std::vector<tag_t> singles(lines.single_lines, lines.single_lines + lines.single_count);
    std::vector<std::vector<tag_t>> triples;
    for (int i = 0; i < lines.triple_count; ++i) triples.emplace_back(lines.triples[i], lines.triples[i] + 3);
    free_top_cut_line_data(&lines);
    auto build = [&](const std::vector<std::vector<tag_t>> &bounds, int method) -> bool {
      tag_t oper = create_oper(*a, t, a->workpiece);
      if (oper == NULL_TAG) return false;
      mark_auto(oper);
      UF_CAMBND_boundary_data_t data;
      tag_t xform = NULL_TAG;
      if (!create_line_bound_data(bounds[0][0], a->workpiece, &data, &xform)) return false;
      for (const std::vector<tag_t> &b : bounds) {
        std::vector<tag_t> curves = b;
        UF_CAMBND_boundary_data_t d = data;
        UF_CALL(UF_CAMBND_append_bnd_from_curve(oper, UF_CAM_part, static_cast<int>(curves.size()), curves.data(), &d,
                                                members));
      }
      set_planes(oper, data, xform, false);
      UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_METHOD, method));
      const operation_row &row = a->rows[a->row_index];
      RowTools own = t;
      set_stocks(oper, *a, &own, true, false);
      shift_and_name(oper, *a, own);
      set_oper_par(&row, oper, t.tool, a->settings, ask_stock_base_class(a->settings), row.oper.rmf);
      return append_oper(*a, oper);
    };
    if (!singles.empty()) {
      std::vector<std::vector<tag_t>> each;
      for (tag_t l : singles) each.push_back({l});
      if (!build(each, UF_PARAM_cut_method_profile)) return 0;
    }
    if (!triples.empty() && !build(triples, UF_PARAM_cut_method_zig_zag)) return 0;
  }
  return 1;
}
