// The z-level setters of face classes: down to the EDM face, and per
// electrode over the angle-class faces with the EDM face as check geometry.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <vector>

#include "planlib_limits.h"
#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_param.h"

using namespace setters;

namespace {

// 0.12 less the smallest of 0.5 and the spark gaps of the classes made.
double edm_check_stock(const dlg_defa *s) {
  // The 0.5 is both the starting value and a ceiling, so gaps above it have no effect. With
  // r_stock 0.3 and f_stock 0.1 the result is 0.12 - 0.1 = 0.02; with no class made it is 0.12 -
  // 0.5 = -0.38. The result turns negative as soon as the smallest gap exceeds 0.12.
  double m = 0.5;
  if (s->have_r) m = std::min(m, s->r_stock);
  if (s->have_m) m = std::min(m, s->m_stock);
  if (s->have_f) m = std::min(m, s->f_stock);
  return 0.12 - m;
}

}  // namespace

// Fewer than two electrodes give one operation over all the row's faces; otherwise each electrode
// gets its own, with its own solids as part and the other electrodes' blocks as check geometry. A
// 0 part way through the list stops the row, and nothing here takes back the operations already
// appended.
int ZLE_ED(const setter_args *a) {
  RowTools t;
  if (!prepare_row(*a, false, 1, true, &t)) return 0;
  const operation_row &row = a->rows[a->row_index];
  std::vector<tag_t> faces = area_faces(row);
  int base = ask_stock_base_class(a->settings);
  // Both layouts end here, once their geometry is on the operation. frame_group reaches only
  // set_cut_depth_ed; a given depth point goes with a->workpiece in either layout.
  auto finish = [&](tag_t oper, const elec_cam_data *e, tag_t frame_group) {
    mark_auto(oper);
    UF_CALL(UF_OPER_set_ref_cutter(oper, t.nx_ref));
    set_stocks(oper, *a, &t, true, true);
    set_oper_par(&row, oper, t.tool, a->settings, base, row.oper.rmf);
    bool levels = row.depth_pt_given ? set_cut_depth_valu(oper, row.depth_pt, -t.shift, a->workpiece)
                                     : set_cut_depth_ed(oper, frame_group, e, -t.shift, 0, row.oper.rmf);
    if (!levels) return drop_refused_oper(oper);
    shift_and_name(oper, *a, t);
    set_oper_start_point(oper, &row, a->settings->fix_mach_angle);
    return append_oper(*a, oper);
  };
  if (count_elec_list(a->electrodes) < 2) {
    tag_t *bodies = nullptr;
    int n = 0;
    get_sel_face_body_and_shee(a->electrodes, faces.data(), static_cast<int>(faces.size()), &bodies, &n);
    tag_t oper = create_oper(*a, t, a->mcs);
    // The bodies are copied into a vector, so the host array can be freed on the next line whether
    // or not the operation was created. That is why the null test on oper comes after the free.
    if (oper != NULL_TAG) append_items(oper, UF_CAM_part, std::vector<tag_t>(bodies, bodies + n));
    UF_free(bodies);
    if (oper == NULL_TAG) return 0;
    append_items(oper, UF_CAM_cut_area, faces);
    return finish(oper, a->electrodes, a->workpiece) ? 1 : 0;
  }
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (skip_for_reference(row, t, e)) continue;
    std::vector<tag_t> own_faces, solids;
    // A failed face lookup ends the row, while an electrode that merely yields no solids is passed
    // over.
    if (!electrode_faces(*a, e, faces, &own_faces, &solids)) return 0;
    if (solids.empty()) continue;
    tag_t oper = create_oper(*a, t, a->mcs);
    if (oper == NULL_TAG) return 0;
    append_items(oper, UF_CAM_part, solids);
    append_items(oper, UF_CAM_cut_area, own_faces);
    std::vector<tag_t> others;
    tag_t self = NULL_TAG;
    check_blocks_of(*a, e, &others, &self);
    append_check_blocks(oper, t, others);
    if (!finish(oper, e, a->mcs)) return 0;
  }
  return 1;
}

// Makes one operation per electrode that owns some of the row's faces; the others are skipped
// without failing the row.
int ZLE_DEF_AN(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, false, 1, true, &t)) return 0;
  std::vector<tag_t> faces = area_faces(row);
  int base = ask_stock_base_class(a->settings);
  bool alone = count_elec_list(a->electrodes) == 1;
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    std::vector<tag_t> own_faces, solids;
    if (!electrode_faces(*a, e, faces, &own_faces, &solids)) return 0;
    if (own_faces.empty() || solids.empty()) continue;
    // A lone electrode with a single solid goes under the shared workpiece and gets no part
    // geometry of its own. In every other case the operation sits under the MCS and must carry its
    // solids itself.
    bool under_workpiece = alone && solids.size() == 1;
    tag_t oper = create_oper(*a, t, under_workpiece ? a->workpiece : a->mcs);
    if (oper == NULL_TAG) return 0;
    if (!under_workpiece) append_items(oper, UF_CAM_part, solids);
    append_items(oper, UF_CAM_cut_area, own_faces);
    if (e->elec_data.elec_edm_face != NULL_TAG) {
      append_items(oper, UF_CAM_check, {e->elec_data.elec_edm_face});
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_CHECK, edm_check_stock(a->settings)));
    }
    mark_auto(oper);
    UF_CALL(UF_OPER_set_ref_cutter(oper, t.nx_ref));
    set_stocks(oper, *a, &t, true, true);
    set_oper_par(&row, oper, t.tool, a->settings, base, row.oper.rmf);
    // Without a depth point the levels are offset by the negated corner radius, so a corner of 0.5
    // passes -0.5. A corner of 0 sets no levels here and counts as success.
    bool levels = true;
    if (row.depth_pt_given) {
      levels = set_cut_depth_valu(oper, row.depth_pt, -t.shift, a->workpiece);
    } else {
      double dia = 0, corner = 0;
      ask_tool_dia_r_by_name(row.oper.tool_name, planner_tool_list(), &dia, &corner);
      if (corner > 0) levels = set_cut_depth_offset_valu(oper, -corner);
    }
    // The EDM depth check runs only once the levels are accepted, and before the operation is
    // named and appended.
    if (!levels || !check_elec_edm_z_dept(e, oper, a->code)) return drop_refused_oper(oper);
    shift_and_name(oper, *a, t);
    set_oper_start_point(oper, &row, a->settings->fix_mach_angle);
    if (!append_oper(*a, oper)) return 0;
  }
  return 1;
}

namespace {

// One operation of a steep-face range; false when the row stops.
bool steep_operation(const setter_args *a, RowTools &t, const std::vector<tag_t> &faces, const double top[3],
                     const double bottom[3]) {
  const operation_row &row = a->rows[a->row_index];
  tag_t oper = create_oper(*a, t, a->workpiece);
  if (oper == NULL_TAG) return false;
  mark_auto(oper);
  append_items(oper, UF_CAM_cut_area, faces);
  UF_CALL(UF_OPER_set_ref_cutter(oper, t.nx_ref));
  // The EDM faces of all electrodes become check geometry, because the face group passed in does
  // not say which electrode it belongs to.
  std::vector<tag_t> edm;
  for (const elec_cam_data *e = a->electrodes; e; e = e->next)
    if (e->elec_data.elec_edm_face != NULL_TAG) edm.push_back(e->elec_data.elec_edm_face);
  if (!edm.empty()) {
    append_items(oper, UF_CAM_check, edm);
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_CHECK, edm_check_stock(a->settings)));
  }
  set_stocks(oper, *a, &t, true, true);
  set_oper_par(&row, oper, t.tool, a->settings, ask_stock_base_class(a->settings), row.oper.rmf);
  double dia = 0, corner = 0;
  ask_tool_dia_r_by_name(row.oper.tool_name, planner_tool_list(), &dia, &corner);
  if (!set_cut_depth_value_top_and_botto(oper, top, bottom, corner, a->workpiece)) return drop_refused_oper(oper);
  shift_and_name(oper, *a, t);
  return append_oper(*a, oper);
}

}  // namespace

// Splits the row's faces into depth groups, finds a steep range for each from a tool radius, and
// hands it to steep_operation. The first failed operation ends the row.
int ZLE_Q(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, false, 1, true, &t)) return 0;
  // The table is static, so it outlives the call and is shared between calls; only the first n
  // entries belong to the current one.
  static tag_t *groups[PLANNER_DEPTH_GROUPS];
  int counts[PLANNER_DEPTH_GROUPS], n = 0;
  if (!divi_depth_fac(row.area_face_p, row.area_face_count, a->code, a->electrodes, groups, counts, &n)) return 0;
  int result = 1;
  for (int g = 0; g < n && result; ++g) {
    double r = 0;
    ask_min_finish_tool_r_for_face(a->rows, a->row_count, groups[g][0], &r);
    // A finishing radius of 3 gives 3.1. The configured fallback below replaces x whole, without
    // the added 0.1.
    double x = r + 0.1;
    if (r <= 0) {
      // -100.0 marks a value not yet read. After one successful read the number is kept for the
      // life of the process, so later edits to the configuration are not picked up; a failed read
      // leaves the marker and the next call tries again.
      static double fallback = -100.0;
      if (fallback == -100.0) {
        double v = 0;
        if (!MY_read_config_value_strict("zle_and_face_qj_oper_default_tool_r:", &v, PLAN_CONFIG, 0, PLAN_SIZE_MAX)) {
          result = 0;
          // Leaves the loop instead of returning, so the groups are still freed at the end.
          break;
        }
        fallback = v;
      }
      x = fallback;
    }
    // A single face may give several ranges, each its own operation, and a failed range search
    // only skips the group. Several faces share one range and one operation, and there a failed
    // search ends the row.
    if (counts[g] == 1) {
      steep_range *ranges = nullptr;
      if (!get_face_zle_qj_top_bottom_dept(groups[g][0], x, a->code, a->electrodes, &ranges)) {
        free_steep_ranges(&ranges);
        continue;
      }
      for (steep_range *s = ranges; s && result; s = s->next) {
        std::vector<tag_t> faces = {groups[g][0]};
        if (s->face != NULL_TAG) faces.push_back(s->face);
        if (!steep_operation(a, t, faces, s->top, s->bottom)) result = 0;
      }
      free_steep_ranges(&ranges);
    } else {
      steep_range_set set;
      if (!get_face_zle_qj_top_bottom_depth_more_fac(groups[g], counts[g], x, a->code, a->electrodes, &set)) {
        result = 0;
        break;
      }
      std::vector<tag_t> faces(set.faces, set.faces + set.count);
      UF_free(set.faces);
      // An empty face set makes no operation and does not count as a failure.
      if (!faces.empty() && !steep_operation(a, t, faces, set.top, set.bottom)) result = 0;
    }
  }
  for (int g = 0; g < n; ++g) UF_free(groups[g]);
  return result;
}
