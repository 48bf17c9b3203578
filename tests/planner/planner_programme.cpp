/*
 * Builds an electrode machining programme from a list of bodies and planner rows, without the
 * dialog. Bodies are first analysed into a linked list, which build_programme then takes together
 * with the rows. It loads the tool and holder lists, creates the coordinate system, workpiece and
 * start points, calculates the rows' operations and collects their tags. The analysed list stays
 * the caller's and is released through free_analysed afterwards.
 */
#include "planner_programme.hpp"

#include <cstdio>
#include <cstring>

#include "machprice.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace planprog {

// Zeroing comes first, so every field not set here, the pointers included, starts as 0; names too
// long for their buffers are cut short.
operation_row row(const char* kind, const char* tool, int rmf, double step) {
  operation_row r;
  std::memset(&r, 0, sizeof r);
  r.oper.state = 1;
  r.oper.rmf = rmf;
  r.oper.feed = 2000;
  r.oper.speed = 6000;
  r.oper.step_or_depth = step;
  std::snprintf(r.oper.oper_name, sizeof r.oper.oper_name, "%s", kind);
  std::snprintf(r.oper.oper_des, sizeof r.oper.oper_des, "%s", kind);
  std::snprintf(r.oper.tool_name, sizeof r.oper.tool_name, "%s", tool);
  std::snprintf(r.oper.ref_tool_name, sizeof r.oper.ref_tool_name, "N");
  r.dlg_part_stock = r.dlg_floor_stock = -0.2;
  return r;
}

// Order matters: build_programme gives the electrodes' EDM faces to the third row, index 2.
std::vector<operation_row> copper_rows() {
  return {row("CAV_BOT", "D10", 1, 0.5), row("ZLE_EDM", "D6", 3, 0.1), row("FACE_EDM", "D6", 4, 3),
          row("FACE_ALL", "D6", 4, 3)};
}

std::vector<elec_cam_data> analysed(const std::vector<tag_t>& bodies) {
  std::vector<elec_cam_data> list(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    std::memset(&list[i], 0, sizeof list[i]);
    analy_elec_data_cam(bodies[i], &list[i], 1);
    // The links point into the vector's own storage, so the list must not be resized or copied
    // while they are in use.
    list[i].next = i + 1 < bodies.size() ? &list[i + 1] : nullptr;
  }
  return list;
}

// Clearing the list makes a second call harmless, as no entry is left to free.
void free_analysed(std::vector<elec_cam_data>& list) {
  for (auto& e : list) UF_free(e.elec_data.head_faces);
  list.clear();
}

namespace {

dlg_defa settings(bool generate) {
  dlg_defa d;
  std::memset(&d, 0, sizeof d);
  d.have_r = d.have_f = 1;
  d.r_stock = -0.2;
  d.f_stock = -0.05;
  d.clear_plane = 20;
  d.x_add_blank = d.y_add_blank = 2.5;
  d.z_add_blank = 0.25;
  d.generate_path = generate ? 1 : 0;
  std::snprintf(d.prog_name, sizeof d.prog_name, "P");
  std::snprintf(d.prog_suffix, sizeof d.prog_suffix, "01");
  std::snprintf(d.group_name, sizeof d.group_name, "P");
  std::snprintf(d.group_suffix, sizeof d.group_suffix, "R");
  return d;
}

// The operations under the workpiece group and below it.
void operations_below(tag_t group, std::vector<tag_t>& out) {
  int n = 0;
  tag_t* members = nullptr;
  // A group that can't be read adds nothing, and the walk goes on with its siblings.
  if (UF_NCGROUP_ask_member_list(group, &n, &members) != 0) return;
  for (int i = 0; i < n; ++i) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
    if (type == UF_machining_operation_type) out.push_back(members[i]);
    else operations_below(members[i], out);
  }
  UF_free(members);
}

}  // namespace

Built build_programme(std::vector<elec_cam_data>& list, std::vector<operation_row> rows, bool generate) {
  Built out;
  if (list.empty()) return out;
  tool_libref_rec* tools = nullptr;
  holder_libref_rec* holders = nullptr;
  MY_read_tool_libref_ne("tool_data_define_start_1:", &tools, TOOL_LIBREF_PATH);
  MY_read_holder_libre(HOLDER_LIBREF_KEY, &holders, HOLDER_LIBREF_PATH);
  set_planner_tool_list(tools);
  set_planner_holder_list(holders);
  dlg_defa d = settings(generate);
  std::vector<tag_t> edm;
  for (auto& e : list)
    if (e.elec_data.elec_edm_face) edm.push_back(e.elec_data.elec_edm_face);
  // The row only borrows edm's storage, which lasts until this function returns. Two electrodes
  // with an EDM face give a count of 2.
  if (rows.size() > 2) {
    rows[2].area_face_count = static_cast<int>(edm.size());
    rows[2].area_face_p = edm.data();
  }
  const int row_count = static_cast<int>(rows.size());
  static start_point_set starts;
  check_block_rec* blocks = nullptr;
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  // Each step needs the tags made before it, so the first failure skips the rest but still reaches
  // the cleanup.
  if (initialized_ca(PLANNER_TT_PART) && initialized_ca("D:\\kx_conf\\cam_kx\\cam_list\\ug12\\kx_elec_copper.prt") &&
      create_mcs_add_clear_plan(&d, nullptr, &list[0], &mcs) && create_workpiec(&d, &list[0], mcs, &workpiece) &&
      create_from_side_start_poin(&list[0], mcs, &starts)) {
    out.built = calc_tool_pat(&d, rows.data(), row_count, mcs, workpiece, "kx_elec_copper", tools, &list[0], &blocks, 1) &&
                copy_other_tool_pat(&d, rows.data(), row_count, workpiece, &list[0]);
    // Runs even when the calculation fails, so operations may be filled while built is false.
    operations_below(mcs, out.operations);
  }
  for (auto& r : rows) UF_free(r.oper_p);
  free_check_block_list(&blocks);
  free_start_point_set(&starts);
  // The planner lets go of both lists before they are freed, so it keeps no dangling pointers.
  set_planner_tool_list(nullptr);
  set_planner_holder_list(nullptr);
  MY_free_tool_libref_list(&tools);
  free_holder_libref_list(&holders);
  return out;
}

}  // namespace planprog
