// The z-level setters of face classes: down to the EDM face, and per
// electrode over the angle-class faces with the EDM face as check geometry.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <vector>

#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_param.h"

using namespace setters;

namespace {

// 0.12 less the smallest of 0.5 and the spark gaps of the classes made.
double edm_check_stock(const dlg_defa *s) {
  double m = 0.5;
  if (s->have_r) m = std::min(m, s->r_stock);
  if (s->have_m) m = std::min(m, s->m_stock);
  if (s->have_f) m = std::min(m, s->f_stock);
  return 0.12 - m;
}

}  // namespace

int ZLE_ED(const setter_args *a) {
  RowTools t;
  if (!prepare_row(*a, false, 1, true, &t)) return 0;
  const operation_row &row = a->rows[a->row_index];
  std::vector<tag_t> faces = area_faces(row);
  int base = ask_stock_base_class(a->settings);
  auto finish = [&](tag_t oper, const elec_cam_data *e, tag_t frame_group) {
    mark_auto(oper);
    UF_CALL(UF_OPER_set_ref_cutter(oper, t.nx_ref));
    set_stocks(oper, *a, &t, true, true);
    set_oper_par(&row, oper, t.tool, a->settings, base, row.oper.rmf);
    if (row.depth_pt_given)
      set_cut_depth_valu(oper, row.depth_pt, -t.shift, a->workpiece);
    else
      set_cut_depth_ed(oper, frame_group, e, -t.shift, 0, row.oper.rmf);
    shift_and_name(oper, *a, t);
    set_oper_start_point(oper, &row, a->settings->fix_mach_angle);
    return append_oper(*a, oper);
  };
  if (count_elec_list(a->electrodes) < 2) {
    tag_t *bodies = nullptr;
    int n = 0;
    get_sel_face_body_and_shee(a->electrodes, faces.data(), static_cast<int>(faces.size()), &bodies, &n);
    tag_t oper = create_oper(*a, t, a->mcs);
    if (oper != NULL_TAG) append_items(oper, UF_CAM_part, std::vector<tag_t>(bodies, bodies + n));
    UF_free(bodies);
    if (oper == NULL_TAG) return 0;
    append_items(oper, UF_CAM_cut_area, faces);
    return finish(oper, a->electrodes, a->workpiece) ? 1 : 0;
  }
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (skip_for_reference(row, t, e)) continue;
    tag_t *own = nullptr, *bodies = nullptr;
    int nf = 0, nb = 0;
    get_solid_and_list_face_same_fac(a->electrodes, e, faces.data(), static_cast<int>(faces.size()), a->code, &own,
                                     &nf, &bodies, &nb);
    std::vector<tag_t> own_faces(own, own + nf), solids(bodies, bodies + nb);
    UF_free(own);
    UF_free(bodies);
    if (solids.empty()) continue;
    tag_t oper = create_oper(*a, t, a->mcs);
    if (oper == NULL_TAG) return 0;
    append_items(oper, UF_CAM_part, solids);
    append_items(oper, UF_CAM_cut_area, own_faces);
    std::vector<tag_t> others;
    tag_t self = NULL_TAG;
    check_blocks_of(*a, e, &others, &self);
    append_items(oper, UF_CAM_check, others);
    if (!finish(oper, e, a->mcs)) return 0;
  }
  return 1;
}

int ZLE_DEF_AN(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, false, 1, true, &t)) return 0;
  std::vector<tag_t> faces = area_faces(row);
  int base = ask_stock_base_class(a->settings);
  bool alone = count_elec_list(a->electrodes) == 1;
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    tag_t *own = nullptr, *bodies = nullptr;
    int nf = 0, nb = 0;
    get_solid_and_list_face_same_fac(a->electrodes, e, faces.data(), static_cast<int>(faces.size()), a->code, &own,
                                     &nf, &bodies, &nb);
    std::vector<tag_t> own_faces(own, own + nf), solids(bodies, bodies + nb);
    UF_free(own);
    UF_free(bodies);
    if (own_faces.empty() || solids.empty()) continue;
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
    if (row.depth_pt_given) {
      set_cut_depth_valu(oper, row.depth_pt, -t.shift, a->workpiece);
    } else {
      double dia = 0, corner = 0;
      ask_tool_dia_r_by_name(row.oper.tool_name, planner_tool_list(), &dia, &corner);
      if (corner > 0) set_cut_depth_offset_valu(oper, -corner);
    }
    if (!check_elec_edm_z_dept(e, oper, a->code)) return 0;
    shift_and_name(oper, *a, t);
    set_oper_start_point(oper, &row, a->settings->fix_mach_angle);
    if (!append_oper(*a, oper)) return 0;
  }
  return 1;
}
