// Cut levels of cavity, plunge and z-level operations: the top of the first
// range or the bottom level moved to a height along the machining frame's tool axis. Heights are
// taken from the frame's origin along its Z axis, as the host's cut levels
// are; the frame comes from the MCS of the group passed (or the operation).
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <cstdio>
#include <string>

#include "planlib_limits.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_ui.h"
#include "cut_level_rules.hpp"

namespace cutlev {


FrameRead read_frame(tag_t object, Frame *f) {
  tag_t csys = NULL_TAG;
  if (object == NULL_TAG) return kNoFrame;
  // Every read goes through the call report: a failed one is listed with
  // the host's own text and counted, so the build that asked is not done.
  if (UF_CALL(UF_PARAM_ask_tag_value(object, UF_PARAM_MCS, &csys)) != 0) return kFrameUnread;
  if (csys == NULL_TAG) return kNoFrame;
  // The code reads the frame's matrix: a failed read leaves code 0, which
  // is no frame along no axis.
  const int failures = MY_reported_call_failures();
  ask_csys_dir_code(csys, &f->code);
  if (MY_reported_call_failures() != failures) return kFrameUnread;
  tag_t matrix = NULL_TAG;
  double m[9];
  if (UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, f->origin)) != 0) return kFrameUnread;
  // Only a frame along no absolute axis counts heights along its Z itself.
  if (f->code == 0 && UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0) return kFrameUnread;
  if (f->code == 0)
    for (int i = 0; i < 3; ++i) f->z[i] = m[6 + i];
  switch (f->code / 100) {
    case 1: f->axis = 2; f->sign = 1; break;
    case 2: f->axis = 2; f->sign = -1; break;
    case 3: f->axis = 1; f->sign = 1; break;
    case 4: f->axis = 1; f->sign = -1; break;
    case 5: f->axis = 0; f->sign = 1; break;
    case 6: f->axis = 0; f->sign = -1; break;
    default: f->code = 0; break;
  }
  return kFrameRead;
}

bool frame_of(tag_t object, Frame *f) { return read_frame(object, f) == kFrameRead; }

bool level_frame(tag_t object, Frame *f) {
  switch (read_frame(object, f)) {
    case kFrameRead: return true;
    case kFrameUnread: return false;   // the call report said why
    case kNoFrame: break;
  }
  planner_message("cut_level_frame_01");
  return false;
}

bool counts_record(const Frame &f, const elec_cam_data *e) { return f.code != 0 || (e && e->elec_data.own_frame); }

double height(const Frame &f, const double p[3]) {
  if (f.code == 0)
    return (p[0] - f.origin[0]) * f.z[0] + (p[1] - f.origin[1]) * f.z[1] + (p[2] - f.origin[2]) * f.z[2];
  return f.sign * (p[f.axis] - f.origin[f.axis]);
}

// The highest corner along the frame's Z axis of a box given in the axes of
// e's record (absolute without e).
static double corners_top(const Frame &f, const elec_cam_data *e, const double min[3], const double max[3]) {
  double top = -1e300;
  for (int k = 0; k < 8; ++k) {
    const double c[3] = {k & 1 ? max[0] : min[0], k & 2 ? max[1] : min[1], k & 4 ? max[2] : min[2]};
    double a[3] = {c[0], c[1], c[2]};
    if (e) elec_point_to_absolute(e, c, a);
    top = std::max(top, height(f, a));
  }
  return top;
}

// The highest corner of a box along the frame's Z axis: of two opposite
// corners along an absolute axis, of all eight along another.
double box_top(const Frame &f, const double min[3], const double max[3]) {
  if (f.code != 0) return std::max(height(f, min), height(f, max));
  return corners_top(f, nullptr, min, max);
}

double record_box_top(const Frame &f, const elec_cam_data *e, const double min[3], const double max[3]) {
  return e->elec_data.own_frame ? corners_top(f, e, min, max) : box_top(f, min, max);
}

double level_depth(tag_t oper) {
  double global = 0.5;
  if (UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, &global)) != 0) global = 0.5;
  return global - 0.001;
}

// Levels loaded, or the routine's "_02" message and NULL.
UF_CUT_LEVELS_p_t load_levels(tag_t oper, const char *no_levels_key) {
  UF_CUT_LEVELS_p_t levels = nullptr;
  if (UF_CALL(UF_CUT_LEVELS_load(oper, &levels)) != 0 || !levels || levels->num_levels < 1) {
    if (levels) UF_CUT_LEVELS_free(levels);
    if (no_levels_key) planner_message(no_levels_key);
    return nullptr;
  }
  return levels;
}

// The bottom rule: the last level down to z when z lies below it; else the
// first level below z moves up to it and the levels after it go. A bottom
// at or above the top of the range (a top cut over a blank that stands less
// than the floor stock above the electrodes) leaves nothing to cut: the
// range closes at its top. Left as it was, the operation would cut down to
// the part's floor; a level above the top is refused by the host.
int bottom_to(tag_t oper, double z, const char *no_levels_key) {
  UF_CUT_LEVELS_p_t levels = load_levels(oper, no_levels_key);
  if (!levels) return 0;
  int n = levels->num_levels;
  double depth = level_depth(oper);
  if (z >= levels->top_z) {
    for (int k = n - 1; k > 0; --k) UF_CALL(UF_CUT_LEVELS_delete_level(oper, k));
    UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, 0, levels->top_z, depth));
  } else if (z < levels->cut_levels[n - 1].z_level) {
    UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, n - 1, z, depth));
  } else {
    for (int i = 0; i < n; ++i) {
      if (levels->cut_levels[i].z_level >= z) continue;
      for (int k = n - 1; k > i; --k) UF_CALL(UF_CUT_LEVELS_delete_level(oper, k));
      UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, i, z, depth));
      break;
    }
  }
  UF_CUT_LEVELS_free(levels);
  return 1;
}

// The top rule: the cut starts at z. Ranges that end at or above z have
// nothing left to cut and go; when every range does, the last one left
// closes at z (nothing to cut, as a bottom above the top gives), so that a
// bottom set after the top still finds its range.
int top_to(tag_t oper, double z, const char *no_levels_key) {
  UF_CUT_LEVELS_p_t levels = load_levels(oper, no_levels_key);
  if (!levels) return 0;
  int n = levels->num_levels, first = 0;
  double depth = level_depth(oper);
  while (first < n && levels->cut_levels[first].z_level >= z) ++first;
  if (first == n) {
    for (int k = n - 1; k > 0; --k) UF_CALL(UF_CUT_LEVELS_delete_level(oper, k));
    UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, 0, z, depth));
  } else {
    for (int k = 0; k < first; ++k) UF_CALL(UF_CUT_LEVELS_delete_level(oper, 0));
  }
  UF_CALL(UF_CUT_LEVELS_edit_top_using_z(oper, 0, z, depth));
  UF_CUT_LEVELS_free(levels);
  return 1;
}

}  // namespace cutlev

namespace {

using namespace cutlev;

const char *const kConfig = "D:\\kx_conf\\config_cam.def";
double g_rough_base_dist = -100.0, g_finish_base_dist = -100.0;   // -100: not read
double g_check_finish_dist = -100.0;

bool read_base_distances() {
  if (g_rough_base_dist == -100.0) {
    double v = 0;
    if (!MY_read_config_value_strict("r_mach_to_base_dist:", &v, kConfig, -PLAN_LENGTH_LIMIT, PLAN_LENGTH_LIMIT))
      return false;
    g_rough_base_dist = v;
  }
  if (g_finish_base_dist == -100.0) {
    double v = 0;
    if (!MY_read_config_value_strict("f_mach_to_base_dist:", &v, kConfig, -PLAN_LENGTH_LIMIT, PLAN_LENGTH_LIMIT))
      return false;
    g_finish_base_dist = v;
  }
  return true;
}

double floor_stock(tag_t oper) {
  double v = 0;
  UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &v));
  return v;
}

bool has_base(const elec_cam_data *e) { return e && !e->elec_data.whole_solid; }

// For an electrode read in its own frame, whether the operation's frame (f,
// along no absolute axis) has its Z against the base bottom's normal: the
// frame machines it from its head, along its own axis.
bool against_own_axis(const elec_cam_data *e, const Frame &f) {
  const double *own_z = e->elec_data.frame_axes + 6;
  return f.code == 0 && f.z[0] * own_z[0] + f.z[1] * own_z[1] + f.z[2] * own_z[2] < -0.999999;
}

}  // namespace

void reset_cut_level_settings(void) { g_rough_base_dist = g_finish_base_dist = g_check_finish_dist = -100.0; }

int set_cut_depth_valu(tag_t oper, const double point[3], double offset, tag_t group) {
  Frame f;
  if (!level_frame(group != NULL_TAG ? group : oper, &f)) return 0;
  return bottom_to(oper, offset + height(f, point), "set_cut_depth_valu_02");
}

int set_cut_depth_value_top_and_botto(tag_t oper, const double top[3], const double bottom[3], double offset,
                                      tag_t group) {
  Frame f;
  if (!level_frame(group != NULL_TAG ? group : oper, &f)) return 0;
  if (!top_to(oper, offset + height(f, top), "set_cut_depth_value_top_and_botto_02")) return 0;
  return bottom_to(oper, offset + height(f, bottom), "set_cut_depth_value_top_and_botto_02");
}

int set_cut_depth_offset_valu(tag_t oper, double offset) {
  UF_CUT_LEVELS_p_t levels = load_levels(oper, "set_cut_depth_offset_valu_01");
  if (!levels) return 0;
  int n = levels->num_levels;
  double target = levels->cut_levels[n - 1].z_level + offset;
  UF_CUT_LEVELS_free(levels);
  if (offset < 0) {
    UF_CALL(UF_CUT_LEVELS_edit_level_using_z(oper, n - 1, target, level_depth(oper)));
    return 1;
  }
  return bottom_to(oper, target, nullptr);
}

int set_cut_depth_cav_top_f(const elec_cam_data *electrode, tag_t oper, double offset, tag_t workpiece) {
  Frame f;
  if (electrode && !level_frame(workpiece, &f)) return 0;
  if (!electrode || !counts_record(f, electrode)) {
    planner_message("set_cut_depth_cav_top_f_01");
    return 0;
  }
  return bottom_to(oper,
                   offset + record_box_top(f, electrode, electrode->elec_data.elec_box_min, electrode->elec_data.elec_box_max),
                   "set_cut_depth_cav_top_f_02");
}

int set_cut_depth_cav_top_f_range(const elec_cam_data *electrode, tag_t oper, double offset, tag_t workpiece) {
  Frame f;
  if (electrode && !level_frame(workpiece, &f)) return 0;
  if (!electrode || !counts_record(f, electrode)) {
    planner_message("set_cut_depth_cav_top_f_01");
    return 0;
  }
  UF_CALL(UF_CUT_LEVELS_set_range_type(oper, UF_CUT_LEVELS_RANGE_USER));
  double p[3] = {electrode->elec_data.edm_face_centre[0], electrode->elec_data.edm_face_centre[1],
                 electrode->elec_data.edm_face_centre[2]}, a[3];
  // 0.2 along the frame's axis; in an electrode's own frame along its own
  // Z, as an upright electrode's frame (Z down) takes it.
  p[electrode->elec_data.own_frame ? 2 : f.axis] += 0.2;
  elec_point_to_absolute(electrode, p, a);
  return top_to(oper, offset + height(f, a), "set_cut_depth_cav_top_f_02");
}

int set_cut_depth_ed(tag_t oper, tag_t group, const elec_cam_data *electrode, double offset, double extra,
                     int row_class) {
  if (!has_base(electrode)) return 1;
  Frame f;
  if (!level_frame(group, &f)) return 0;
  if (!counts_record(f, electrode)) {
    planner_message("set_cut_depth_ed_01");
    return 0;
  }
  if (!read_base_distances()) return 0;
  double keep = row_class == 1 || row_class == 2 ? g_rough_base_dist : g_finish_base_dist, edm[3];
  elec_point_to_absolute(electrode, electrode->elec_data.edm_face_centre, edm);
  double z = offset + std::max(keep, floor_stock(oper) + extra + 0.001) + height(f, edm);
  return bottom_to(oper, z, "set_cut_depth_ed_02");
}

int set_cut_max_depth_ed(tag_t oper, tag_t workpiece, const elec_cam_data *electrodes, double offset, double extra) {
  Frame f;
  if (!level_frame(workpiece, &f)) return 0;
  if (!counts_record(f, electrodes)) {
    planner_message("set_cut_max_depth_ed_01");
    return 0;
  }
  bool any = false;
  double lowest = 0;
  for (const elec_cam_data *e = electrodes; e; e = e->next) {
    if (!has_base(e)) continue;
    double edm[3];
    elec_point_to_absolute(e, e->elec_data.edm_face_centre, edm);
    double z = offset + std::max(floor_stock(oper), 0.1) + extra + 0.001 + height(f, edm);
    if (!any || z < lowest) lowest = z;
    any = true;
  }
  if (!any) return 1;
  return bottom_to(oper, lowest, "set_cut_max_depth_ed_02");
}

int check_elec_edm_z_dept(const elec_cam_data *electrode, tag_t oper, int code) {
  if (g_check_finish_dist == -100.0) {
    g_check_finish_dist = 0.1;
    MY_read_config_value_in("f_mach_to_base_dist:", &g_check_finish_dist, kConfig, -1000, 1000, 0.1);
  }
  if (!electrode) {
    planner_message("check_elec_edm_z_dept_01");
    return 0;
  }
  // The frame's code (as the record sees it: in its own axes for an
  // electrode read in its own frame) on the electrode's direction.
  if (!check_dir_code_axis(code, electrode->elec_data.elec_dir) || !has_base(electrode)) return 1;
  Frame f;
  if (!frame_of(oper, &f)) return 1;
  if (electrode->elec_data.own_frame ? !against_own_axis(electrode, f) : f.code == 0) return 1;
  UF_CUT_LEVELS_p_t levels = load_levels(oper, "check_elec_edm_z_dept_04");
  if (!levels) return 0;
  double edm[3];
  elec_point_to_absolute(electrode, electrode->elec_data.edm_face_centre, edm);
  double limit = height(f, edm) + g_check_finish_dist;
  int n = levels->num_levels;
  bool above = levels->cut_levels[n - 1].z_level >= limit;
  UF_CUT_LEVELS_free(levels);
  if (above) return 1;
  bottom_to(oper, limit, nullptr);
  char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
  if (!planner_text("check_elec_edm_z_dept_02", a) || !planner_text("check_elec_edm_z_dept_03", b)) return 0;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(oper, name);
  std::string line = std::string("\n") + a + " " + name + " " + b + "\n";
  MY_write_listing_window(line.c_str());
  return 1;
}

int check_and_set_face_bland_stoc(tag_t oper, double extra) {
  int type = 0, subtype = 0;
  UF_OBJ_ask_type_and_subtype(oper, &type, &subtype);
  if (type != UF_machining_operation_type && subtype != UF_mach_face_mill_subtype) {
    planner_message("check_and_set_face_bland_stoc_01");
    return 0;
  }
  // A stock that cannot be read is no stock of 0: the blank stock would be
  // set from a part stock it does not have, or lowered under the one it has.
  double part = 0, blank = 0;
  if (UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_PART, &part)) != 0 ||
      UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_BLANK, &blank)) != 0)
    return 0;
  if (blank < part + extra && UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_BLANK, part + extra)) != 0)
    return 0;
  return 1;
}
