// The face-milling setters (area faces as blank boundaries) and the
// fixed-axis contour setters (angle classes, selected surfaces, flow cut).
#define UF_CALL_SOURCE "operation_row_planner"
#include <cstring>
#include <vector>

#include "elec_name_note.h"
#include "planlib_limits.h"
#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_param.h"

using namespace setters;

namespace {

// Builds the face-milling and fixed-axis contour operations of a table row; each setter returns 1
// when the row went through and 0 when it stopped. An operation is created and marked, given its
// geometry, parameters and, except for text, its stocks, and appended last, so a stop on the way
// leaves it out of the row. The two face setters share one body and differ mainly in how the blank
// is set. Among the contour setters, angle classes and name texts loop over the electrodes, while
// selected surfaces and flow cut make a single operation under the workpiece.
int face_setter(const setter_args *a, bool corner_clean) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, true, 1, !corner_clean, &t)) return 0;
  tag_t oper = create_oper(*a, t, a->workpiece);
  if (oper == NULL_TAG) return 0;
  mark_auto(oper);
  UF_CAMBND_boundary_data_t data;
  set_bound_matrix_from_mcs(a->workpiece, &data);
  // Each area face becomes a blank boundary of its own. The matrix in data comes from the
  // workpiece's MCS and must be filled before this loop, as every call passes it.
  for (tag_t face : area_faces(row)) UF_CALL(UF_CAMBND_append_bnd_from_face(oper, UF_CAM_blank, face, &data));
  set_stocks(oper, *a, &t, true, false);
  if (corner_clean) {
    double r = 0;
    ask_min_finish_tool_r(a->rows, a->row_count, &r);
    // The blank reaches 0.1 beyond the radius found over all rows of the table, so a radius of 3
    // gives 3.1. With no radius found, the configured default below replaces this sum.
    double dist = r + 0.1;
    if (r <= 0) {
      static double fallback = -100.0;
      // The marker -100.0 lies below the accepted range, which starts at 0, so no configured value
      // can be mistaken for it. The read goes into a separate variable, and after a failed one the
      // next call tries again.
      if (fallback == -100.0) {
        double v = 0;
        if (!MY_read_config_value_strict("zle_and_face_qj_oper_default_tool_r:", &v, PLAN_CONFIG, 0, PLAN_SIZE_MAX))
          return drop_refused_oper(oper);
        fallback = v;
      }
      dist = fallback;
    }
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_BLANK_DIST, dist));
  } else if (!check_and_set_face_bland_stoc(oper, 0.2)) {
    // The blank stock has to exceed the part stock, which is why this check follows set_stocks; an
    // operation that cannot meet it is dropped.
    return drop_refused_oper(oper);
  }
  shift_and_name(oper, *a, t);
  set_oper_par(&row, oper, t.tool, a->settings, ask_stock_base_class(a->settings), row.oper.rmf);
  set_oper_start_point(oper, &row, a->settings->fix_mach_angle);
  // Extra profile passes are taken off only for smart rows on gw electrodes with these two kinds.
  // The values are asked from the operation after set_oper_par, so they include whatever that call
  // has set.
  if (!corner_clean && row.oper.smart && a->settings->is_gw_elec && has_any(row.oper.oper_name, {"FACE_EDM", "FACE_E_BOT"})) {
    int method = 0, passes = 0;
    UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_CUT_METHOD, &method));
    UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_CUT_EXTRA_PROFILE_PASSES, &passes));
    if (method == UF_PARAM_cut_method_profile && passes > 0)
      UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_EXTRA_PROFILE_PASSES, 0));
  }
  return append_oper(*a, oper) ? 1 : 0;
}

// The contour stocks: part stock and the shift unless the zero "-S" key.
void contour_stock(tag_t oper, const setter_args &a, RowTools *t) { set_stocks(oper, a, t, false, false); }

}  // namespace

int FACE_AL(const setter_args *a) { return face_setter(a, false); }
int FACE_Q(const setter_args *a) { return face_setter(a, true); }

// Makes one operation for each electrode that owns some of the row's area faces. Electrodes
// without such faces are passed over, and the row still counts as done.
int FIX_DEF_AN(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, false, 0, false, &t)) return 0;
  std::vector<tag_t> faces = area_faces(row);
  bool alone = count_elec_list(a->electrodes) == 1;
  int base = ask_stock_base_class(a->settings);
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    std::vector<tag_t> own_faces, solids;
    if (!electrode_faces(*a, e, faces, &own_faces, &solids)) return 0;
    if (own_faces.empty()) continue;
    // The workpiece serves as parent only for a lone electrode with a single solid. Otherwise the
    // operation goes under the MCS and has to name its part solids itself.
    bool under_workpiece = alone && solids.size() == 1;
    tag_t oper = create_oper(*a, t, under_workpiece ? a->workpiece : a->mcs);
    if (oper == NULL_TAG) return 0;
    if (!under_workpiece) append_items(oper, UF_CAM_part, solids);
    mark_auto(oper);
    append_items(oper, UF_CAM_cut_area, own_faces);
    // Each electrode works on its own copy, so what the stock step changes in it does not carry
    // over to the next electrode.
    RowTools each = t;
    contour_stock(oper, *a, &each);
    shift_and_name(oper, *a, each);
    set_oper_par(&row, oper, t.tool, a->settings, base, row.oper.rmf);
    double angle = a->settings->fix_mach_angle;
    // The fixed angle of the settings holds unless there are several electrodes, the frame code is
    // 101 and the settings ask for a measured angle.
    if (!alone && a->code == 101 && a->settings->require_fix_mach_angle) {
      double found = 0;
      const int measured = calc_faces_mach_angle(own_faces.data(), static_cast<int>(own_faces.size()), &found);
      if (measured < 0) return 0;   // a face not read (reported): no angle of the others
      // A measured result of 0 writes no cut angle, yet the value in found still goes on to the
      // start point.
      bool boxed = measured != 0;
      angle = found;
      if (boxed && !has_any(row.oper.oper_name, {"FLOW", "TEXT"})) {
        // The cut angle belongs to the user-defined method, so the operation is switched to that
        // method before the angle is written.
        int method = 0;
        UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_CUT_ANGLE_METHOD, &method));
        if (method != UF_PARAM_cut_angle_method_user_defined)
          UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_CUT_ANGLE_METHOD, UF_PARAM_cut_angle_method_user_defined));
        UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_CUT_ANGLE, angle));
      }
    }
    // The cast cuts off the fraction: 44.9 is passed as 44.
    set_oper_start_point(oper, &row, static_cast<int>(angle));
    if (!append_oper(*a, oper)) return 0;
  }
  return 1;
}

int FIX_SEL_SU(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  RowTools t;
  if (!prepare_row(*a, false, 0, false, &t)) return 0;
  tag_t oper = create_oper(*a, t, a->workpiece);
  if (oper == NULL_TAG) return 0;
  mark_auto(oper);
  contour_stock(oper, *a, &t);
  double p = t.stock.part_stock;
  // A part stock below the tool's corner radius gives a drive stock 0.002 smaller: -0.1 with
  // radius 0.5 becomes -0.102. From the radius up both are equal. The class copies in adapt_copy
  // follow the same rule, so change both together.
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_DRIVE, p < t.stock.fool_tool_r ? p - 0.002 : p));
  shift_and_name(oper, *a, t);
  set_oper_par(&row, oper, t.tool, a->settings, ask_stock_base_class(a->settings), row.oper.rmf);
  return append_oper(*a, oper) ? 1 : 0;
}

int FIX_FLO(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  if (row.area_face_count <= 0) return 0;
  RowTools t;
  if (!prepare_row(*a, false, 0, false, &t)) return 0;
  tag_t oper = create_oper(*a, t, a->workpiece);
  if (oper == NULL_TAG) return 0;
  mark_auto(oper);
  append_items(oper, UF_CAM_cut_area, area_faces(row));
  contour_stock(oper, *a, &t);
  if (ref_tool_named(row)) {
    tool_libref_rec *ref = nullptr;
    if (!find_tool_rec_by_name(row.oper.ref_tool_name, &ref)) {
      prompt_tool_lib_not_too(row.oper.ref_tool_name);
      return 0;
    }
    double release = 0;
    MY_ask_nx_release_real(&release);
    // Before release 8.5 the reference tool is given by its diameter alone; from 8.5 on a tool
    // object is created and linked to the operation.
    if (release < 8.5) {
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_TL_DIAMETER, ref->tool_dia));
    } else {
      tag_t nx_ref = NULL_TAG;
      if (!with_tool_struct_data_create_too(ref, &nx_ref)) return 0;
      call_stream_cutter_link(oper, nx_ref);
    }
  }
  shift_and_name(oper, *a, t);
  set_oper_par(&row, oper, t.tool, a->settings, ask_stock_base_class(a->settings), row.oper.rmf);
  return append_oper(*a, oper) ? 1 : 0;
}

// Makes one text operation per electrode, each holding a single note; retext_class_copy relies on
// that when it removes only the first note of a copy. The row does not pass through prepare_row,
// so tool and frame are looked up here.
int FIX_TEX(const setter_args *a) {
  const operation_row &row = a->rows[a->row_index];
  double dia = 0, corner = 0;
  tool_libref_rec *tool = nullptr;
  if (!ask_tool_dia_r_by_name(row.oper.tool_name, planner_tool_list(), &dia, &corner) ||
      !find_tool_rec_by_name(row.oper.tool_name, &tool)) {
    prompt_tool_lib_not_too(row.oper.tool_name);
    return 0;
  }
  if (!a->electrodes) return 0;
  // The engraving's settings are asked once for the row: one refused stops
  // it with its one message, not one per electrode, and before its tool.
  if (!elec_name_note_settings_usable()) return 0;
  tag_t csys = NULL_TAG;
  if (UF_PARAM_ask_tag_value(a->workpiece, UF_PARAM_MCS, &csys) != 0 || csys == NULL_TAG) {
    planner_message("FIX_TEX_01");
    return 0;
  }
  int code = 0;
  ask_csys_dir_code(csys, &code);
  set_drf_blockfont();
  const int base = ask_stock_base_class(a->settings);
  tag_t nx_tool = NULL_TAG;
  if (!create_too(dia, corner, tool, &nx_tool)) return 0;
  // Only the two tool fields are filled. No stocks or shift are set for text, so nothing below may
  // rely on the other fields.
  RowTools t;
  t.tool = tool;
  t.nx_tool = nx_tool;
  // Electrodes standing along another axis than the frame get no text.
  for (const elec_cam_data *e = a->electrodes; e; e = e->next) {
    if (!check_dir_code_axis(code, e->elec_data.elec_dir)) continue;
    tag_t note = NULL_TAG;
    // The note is made for the tool's radius, hence half the diameter. A negative result stops the
    // row, while 0 or a null note only passes over this electrode.
    const int made = create_path_elec_name_not(e, dia / 2, &note, base);
    if (made < 0) return 0;  // reported: the row would lack this electrode's text
    if (made == 0 || note == NULL_TAG) continue;
    tag_t oper = create_oper(*a, t, a->workpiece);
    if (oper == NULL_TAG) return 0;
    mark_auto(oper);
    UF_CALL(UF_CAMTEXT_append_items(oper, 1, &note));
    set_oper_par(&row, oper, tool, a->settings, base, row.oper.rmf);
    if (!append_oper(*a, oper)) return 0;
  }
  return 1;
}
