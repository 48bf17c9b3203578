// Test command: the planner's programme build on the electrodes E1 and E2 of
// the displayed part (made by the workflow), without the dialog: the scheme
// rows CAV_BOT (D10, rough), ZLE_EDM and FACE_EDM (D6, finish) with their
// area faces, rough and finish electrodes, the set-up, apply and grouping.
// Then every operation of the programme is listed with its group, tool,
// stocks, lowest cut level and path, and checked: its path inside the blank
// box grown by the tool radius and under the clearance plane, gouges, and
// its time against a sum of move length over feed taken here.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "holder_library.h"
#include "kx_path.h"
#include "machprice.h"
#include "my_func.h"
#include "planner_build.h"
#include "planner_core.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

// Runs the planner's build for two electrodes in one pass and prints what came out. ufusr reads
// the electrodes, hands the tool and holder lists to the planner, makes the coordinate system,
// workpiece and start points, gives the three rows their area faces, then applies and groups the
// rows twice. The order is fixed, as later steps take the tags and records that earlier ones fill.
// The programme tree is then walked from its root, with paths, blank and clearance height brought
// into the frame of the coordinate system made here. Findings are mostly printed as words, with
// figures where a check disagrees.
const char* const kSchemeType = "kx_elec_copper";
const char* const kSchemePart = "D:\\kx_conf\\cam_kx\\cam_list\\ug12\\kx_elec_copper.prt";

void say(const std::string& line) { MY_write_listing_window((line + "\n").c_str()); }

// The value is rounded to four decimals before it is formatted, so noise from sums does not reach
// the listing: 0.30000000000000004 goes in as 0.3.
std::string num(double v) {
  char b[32];
  MY_format_decimals_trim(MY_round_to_decimals(v, 4), 4, b);
  return b;
}

// Names are not unique in a part, so the cycle goes on past objects of another type or subtype
// until one matches. It starts from NULL_TAG, and NULL_TAG is also the answer when nothing fits.
tag_t body_named(const char* name) {
  tag_t t = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    if (type == 70 && subtype == 0) return t;
  }
  return NULL_TAG;
}

operation_row row(const char* kind, const char* tool, int rmf, double part, double floor, double step, int feed,
                  int speed) {
  operation_row r;
  // Zeroing makes the fields not set below 0 or null, among them area_face_p and oper_p, which the
  // build fills and ufusr frees.
  std::memset(&r, 0, sizeof r);
  r.oper.state = 1;
  r.oper.rmf = rmf;
  r.oper.feed = feed;
  r.oper.speed = speed;
  r.oper.step_or_depth = step;
  std::snprintf(r.oper.oper_name, sizeof r.oper.oper_name, "%s", kind);
  std::snprintf(r.oper.oper_des, sizeof r.oper.oper_des, "%s", kind);
  std::snprintf(r.oper.tool_name, sizeof r.oper.tool_name, "%s", tool);
  std::snprintf(r.oper.ref_tool_name, sizeof r.oper.ref_tool_name, "N");
  std::snprintf(r.oper.serial_text, sizeof r.oper.serial_text, "%s", kind);
  r.dlg_part_stock = part;
  r.dlg_floor_stock = floor;
  return r;
}

// Gives a feed per minute, as own_minutes divides lengths by it. A feed per revolution is
// multiplied by the spindle speed: 0.1 at 6000 rpm gives 600. An unreadable, zero or negative
// value, or another unit, gives the fallback.
double feed_of(tag_t oper, int index, double fallback) {
  UF_PARAM_feedrate_t f{};
  if (UF_PARAM_ask_subobj_ptr_value(oper, index, &f) != 0 || f.value <= 0) return fallback;
  if (f.unit == UF_PARAM_feed_per_revolution) {
    double rpm = 0;
    UF_PARAM_ask_double_value(oper, UF_PARAM_SPINDLE_RPM, &rpm);
    return f.value * rpm;
  }
  return f.unit == UF_PARAM_feed_per_minute ? f.value : fallback;
}

// The angle comes from atan2 of the cross product's part along the axis and the dot product, so
// arc_axis must have unit length. From (1,0) to (0,-1) about +z, s is -1 and c is 0: the angle is
// -90 degrees, which becomes 270, and with radius 1 the length is 4.712.
double arc_length(const double from[3], const KX_PATH_motion_t& m) {
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) a[i] = from[i] - m.centre[i], b[i] = m.end[i] - m.centre[i];
  double n[3];
  MY_cross_product(a, b, n);
  double s = n[0] * m.arc_axis[0] + n[1] * m.arc_axis[1] + n[2] * m.arc_axis[2];
  double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  double ang = std::atan2(s, c);
  if (ang <= 1e-12) ang += 2 * M_PI;   // counter-clockwise about the axis; ends that meet: a whole turn
  return ang * m.radius;
}

// The path's minutes taken here: each move's length over its feed.
double own_minutes(tag_t oper, const KX_PATH_figures_t& fig) {
  int n = 0;
  KX_PATH_ask_motion_count(oper, &n);
  // A motion holds only its end, so the path's start is asked for once and `at` then carries each
  // end over as the next move's start.
  double at[3];
  KX_PATH_ask_start(oper, at);
  double cut = 0, engage = 0, retract = 0, approach = 0, minutes = 0;
  for (int i = 0; i < n; ++i) {
    KX_PATH_motion_t m;
    KX_PATH_ask_motion(oper, i, &m);
    double len = m.arc ? arc_length(at, m) : MY_point_dist(at, m.end);
    double feed = m.feed;
    // Rapids take the feed from the path's figures, the other kinds the operation's own parameter,
    // with the motion's feed as fallback. Stepovers count at the cutting feed, and kinds not named
    // here at the approach feed.
    switch (m.kind) {
      case KX_PATH_rapid: feed = fig.rapid_feed; break;
      case KX_PATH_cut: case KX_PATH_stepover: feed = cut = feed_of(oper, UF_PARAM_FEED_CUT, m.feed); break;
      case KX_PATH_engage: feed = engage = feed_of(oper, UF_PARAM_FEED_ENGAGE, m.feed); break;
      case KX_PATH_retract: feed = retract = feed_of(oper, UF_PARAM_FEED_RETRACT, m.feed); break;
      default: feed = approach = feed_of(oper, UF_PARAM_FEED_APPROACH, m.feed); break;
    }
    // A move without a feed is left out of the sum, as it would divide by zero, but `at` still
    // advances. A move of 500 at 2500 adds 0.2 minutes.
    if (feed > 0) minutes += len / feed;
    std::memcpy(at, m.end, sizeof at);
  }
  (void)cut, (void)engage, (void)retract, (void)approach;
  return minutes;
}

// Origin and rotation of the coordinate system, in absolute coordinates. Points must pass through
// to_frame before they are compared with the blank box or the clearance height.
struct Frame {
  double origin[3], m[9];
};

void to_frame(const Frame& f, const double p[3], double out[3]) { MY_map_point_abs_to_csys(f.origin, f.m, p, out); }

// Checks one operation's path against the blank box (frame coordinates)
// grown by the tool radius, and the clearance height.
std::string path_checks(tag_t oper, const Frame& f, const double lo[3], const double hi[3], double clearance,
                        double radius) {
  int n = 0;
  KX_PATH_ask_motion_count(oper, &n);
  // Holds the largest overshoot past one limit, not a distance across a corner. It starts at 0, so
  // points within the limits leave it unchanged. With hi x 20 and radius 5, a point at x 25.3
  // gives 0.3.
  double worst = 0;
  auto look = [&](const double p[3]) {
    double q[3];
    to_frame(f, p, q);
    for (int i = 0; i < 2; ++i) {
      worst = std::max(worst, lo[i] - radius - q[i]);
      worst = std::max(worst, q[i] - (hi[i] + radius));
    }
    worst = std::max(worst, lo[2] - radius - q[2]);
    // Upwards the limit is the clearance height and not the blank's top, as moves between cuts
    // rise above the blank.
    worst = std::max(worst, q[2] - clearance);
  };
  double start[3];
  KX_PATH_ask_start(oper, start);
  look(start);
  for (int i = 0; i < n; ++i) {
    KX_PATH_motion_t m;
    KX_PATH_ask_motion(oper, i, &m);
    look(m.end);
  }
  // The 0.001 allows for rounding in the mapping, so a path lying on a limit still counts as
  // inside.
  return worst <= 0.001 ? "inside" : "outside by " + num(worst);
}

// Gives the name of the one group that directly holds the operation, without the groups above it.
std::string group_path(tag_t oper) {
  tag_t g = NULL_TAG;
  UF_OPER_ask_program_group(oper, &g);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_OBJ_ask_name(g, name);
  return name;
}

void list_operations(tag_t group, const Frame& f, const double lo[3], const double hi[3], double clearance) {
  int n = 0;
  tag_t* members = nullptr;
  if (UF_NCGROUP_ask_member_list(group, &n, &members) != 0) return;
  // The member list is copied and the host's array freed at once, so neither the recursion nor the
  // early `continue`s below can leave it behind.
  std::vector<tag_t> list(members, members + n);
  UF_free(members);
  for (tag_t m : list) {
    logical is_group = false;
    UF_NCGROUP_is_group(m, &is_group);
    if (is_group) {
      // Groups are entered to any depth and print no line of their own; they appear only as the
      // name before their operations.
      list_operations(m, f, lo, hi, clearance);
      continue;
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "", tool_name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(m, name);
    tag_t tool = NULL_TAG;
    UF_OPER_ask_cutter_group(m, &tool);
    UF_OBJ_ask_name(tool, tool_name);
    double dia = 0, part = 0, floor = 0, shift = 0;
    UF_PARAM_ask_double_value(tool, UF_PARAM_TL_DIAMETER, &dia);
    UF_PARAM_ask_double_value(m, UF_PARAM_STOCK_PART, &part);
    UF_PARAM_ask_double_value(m, UF_PARAM_STOCK_FLOOR, &floor);
    // Nonzero means found here, the reverse of the UF calls, where 0 is success. The shift is
    // printed only for operations that carry the attribute.
    bool shifted = read_obj_real_att(m, "KX_AUTO_OPER_TRAN_Z", &shift) != 0;
    std::string line = group_path(m) + " / " + name + ": tool " + tool_name + " D" + num(dia) + ", stock " + num(part) +
                       " / " + num(floor) + (shifted ? ", shift " + num(shift) : "");
    UF_CUT_LEVELS_p_t levels = nullptr;
    if (UF_CUT_LEVELS_load(m, &levels) == 0 && levels) {
      // Guards the index num_levels - 1: three levels read cut_levels[2], while none would read
      // before the array. The record is freed in both cases.
      if (levels->num_levels > 0)
        line += ", levels " + std::to_string(levels->num_levels) + " to " +
                num(levels->cut_levels[levels->num_levels - 1].z_level);
      UF_CUT_LEVELS_free(levels);
    }
    say(line);
    KX_PATH_figures_t fig{};
    if (KX_PATH_ask_figures(m, &fig) != 0) {
      say("    no path");
      continue;
    }
    // The host's answer allowing for the shift the copy carries on purpose.
    logical gouged = false;
    // Keeps a gouge check that did not run apart from one that found nothing; `gouged` is false in
    // both.
    const bool checked = oper_path_gouged(m, &gouged) == 0;
    double own = own_minutes(m, fig);
    // The two times may differ by a thousandth of the host's: 0.01 minutes on 10. The floor of
    // 1e-9 keeps the tolerance above zero for a path that takes no time.
    bool same = std::fabs(own - fig.minutes) <= 0.001 * std::max(fig.minutes, 1e-9);
    int motions = 0;
    // The motions of the different kinds are summed only to tell whether there are some. The
    // number is not printed, so the listing does not change with it.
    for (int k = 0; k < KX_PATH_kinds; ++k) motions += fig.count[k];
    say("    path: " + std::string(motions > 0 ? "motions" : "no motions") + ", " +
        path_checks(m, f, lo, hi, clearance, dia / 2) + (!checked ? ", gouge unchecked" : gouged ? ", gouged" : ", no gouge") +
        (same ? ", time as summed" : ", time " + num(fig.minutes) + " against " + num(own)));
  }
}

// E1 and E2 as the planner reads them, chained; false (and said) when one
// is missing.
bool read_electrodes(std::vector<elec_cam_data>& electrodes) {
  const char* names[2] = {"E1", "E2"};
  for (int i = 0; i < 2; ++i) {
    std::memset(&electrodes[i], 0, sizeof electrodes[i]);
    tag_t body = body_named(names[i]);
    if (body == NULL_TAG || !analy_elec_data_cam(body, &electrodes[i], 1)) {
      say(std::string("no electrode ") + names[i]);
      return false;
    }
    // Points into the vector's own storage, so the vector must already hold two elements and must
    // not be resized while the chain is in use. ufusr hands the planner &electrodes[0] as its
    // head.
    electrodes[i].next = i == 0 ? &electrodes[1] : nullptr;
  }
  return true;
}

// The dialog's values the scene plans with: rough and finish stocks, a
// clearance plane 20 up, the blank grown 2.5 at the sides and 0.25 on top,
// paths generated and gouge-checked, programmes P01 in groups PR.
dlg_defa planner_settings() {
  dlg_defa s;
  // Options not named below stay off or empty, as the whole record is zeroed first.
  std::memset(&s, 0, sizeof s);
  s.have_r = s.have_f = 1;
  // Negative stocks put the cut below the body's faces, so the electrodes come out undersize. The
  // rows in ufusr carry the same -0.2.
  s.r_stock = -0.2;
  s.f_stock = -0.05;
  s.clear_plane = 20;
  s.x_add_blank = s.y_add_blank = 2.5;
  s.z_add_blank = 0.25;
  s.generate_path = s.gouge_check = 1;
  std::snprintf(s.prog_name, sizeof s.prog_name, "P");
  std::snprintf(s.prog_suffix, sizeof s.prog_suffix, "01");
  std::snprintf(s.group_name, sizeof s.group_name, "P");
  std::snprintf(s.group_suffix, sizeof s.group_suffix, "R");
  return s;
}

// The rows' area faces: the heads' faces by angle class (in the frame of
// code), the EDM faces. The classes, for the caller to free.
face_angle_record* assign_area_faces(std::vector<operation_row>& rows, std::vector<elec_cam_data>& electrodes,
                                     int code) {
  std::vector<tag_t> heads;
  // The heads of both electrodes go into one list, so a single set of classes serves the rows for
  // E1 and E2 together.
  for (auto& e : electrodes)
    for (int k = 0; k < e.elec_data.head_face_count; ++k) heads.push_back(e.elec_data.head_faces[k]);
  face_angle_record* classes = static_cast<face_angle_record*>(std::calloc(1, sizeof(face_angle_record)));
  MY_class_faces_by_angle(static_cast<int>(heads.size()), heads.data(), code, classes);
  static static_tool_path table;
  // The table is static and keeps its contents between calls, so it is cleared before being
  // filled.
  std::memset(&table, 0, sizeof table);
  table.count = 3;
  for (int k = 0; k < 3; ++k) table.rows[k] = rows[k];
  assign_row_area_faces(&table, &electrodes[0], classes);
  // The faces are assigned to the table's copies of the rows, so they must be copied back or the
  // rows would have none. Only pointers are copied: table and rows then share the same arrays, and
  // ufusr frees them through the rows. `rows` must hold at least three.
  for (int k = 0; k < 3; ++k) rows[k] = table.rows[k];
  return classes;
}

// The blank in the frame: the electrodes' box grown by the offsets.
void blank_in_frame(const std::vector<elec_cam_data>& electrodes, const Frame& f, const dlg_defa& s, double lo[3],
                    double hi[3]) {
  // The limits start inside out, so the first corner replaces them on every axis.
  for (int i = 0; i < 3; ++i) lo[i] = 1e9, hi[i] = -1e9;
  for (auto& e : electrodes)
    for (int c = 0; c < 8; ++c) {
      const double* mn = e.elec_data.elec_box_min;
      const double* mx = e.elec_data.elec_box_max;
      // The three bits of c choose minimum or maximum for x, y and z: c = 5 gives maximum x,
      // minimum y, maximum z. The eight corners are mapped one by one because a turned frame can
      // make the absolute minimum corner the highest.
      double p[3] = {c & 1 ? mx[0] : mn[0], c & 2 ? mx[1] : mn[1], c & 4 ? mx[2] : mn[2]}, q[3];
      to_frame(f, p, q);
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], q[i]), hi[i] = std::max(hi[i], q[i]);
    }
  lo[0] -= s.x_add_blank, hi[0] += s.x_add_blank, lo[1] -= s.y_add_blank, hi[1] += s.y_add_blank;
  // The blank grows upwards only, and its bottom stays at the electrodes' lowest point. With the
  // settings here, x from -10 to 10 becomes -12.5 to 12.5 and a top at 5 becomes 5.25.
  hi[2] += s.z_add_blank;
}

}  // namespace

KX_EXPORT void ufusr(char* param, int* retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  std::vector<elec_cam_data> electrodes(2);
  if (!read_electrodes(electrodes)) {
    UF_terminate();
    return;
  }
  tool_libref_rec* tools = nullptr;
  holder_libref_rec* holders = nullptr;
  MY_read_tool_libref_ne("tool_data_define_start_1:", &tools, TOOL_LIBREF_PATH);
  MY_read_holder_libre(HOLDER_LIBREF_KEY, &holders, HOLDER_LIBREF_PATH);
  // The planner must have its lists before the build begins. They stay owned by this function,
  // which takes them back and frees them at the end.
  set_planner_tool_list(tools);
  set_planner_holder_list(holders);

  dlg_defa s = planner_settings();
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  static start_point_set starts;
  check_block_rec* blocks = nullptr;
  std::vector<operation_row> rows = {row("CAV_BOT", "D10", 1, -0.2, -0.2, 0.5, 2500, 4500),
                                     row("ZLE_EDM", "D6", 3, -0.2, -0.2, 0.1, 2500, 6000),
                                     row("FACE_EDM", "D6", 4, -0.2, -0.2, 3, 1200, 6000)};
  // The chain stops at the first step that fails. The coordinate system comes before the workpiece
  // and the start points because both are given its tag.
  if (initialized_ca(PLANNER_TT_PART) && initialized_ca(kSchemePart) && create_mcs_add_clear_plan(&s, nullptr, &electrodes[0], &mcs) &&
      create_workpiec(&s, &electrodes[0], mcs, &workpiece) &&
      create_from_side_start_poin(&electrodes[0], mcs, &starts)) {
    tag_t csys = NULL_TAG;
    UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys);
    int code = 0;
    // The code tells how the coordinate system is turned; the faces are classed by angle in that
    // frame, so it must be known before the area faces are assigned.
    ask_csys_dir_code(csys, &code);
    face_angle_record* classes = assign_area_faces(rows, electrodes, code);
    say("frame code " + std::to_string(code) + ", area faces " + std::to_string(rows[0].area_face_count) + " " +
        std::to_string(rows[1].area_face_count) + " " + std::to_string(rows[2].area_face_count));
    int built = calc_tool_pat(&s, rows.data(), 3, mcs, workpiece, kSchemeType, tools, &electrodes[0], &blocks, 0);
    int grouped = copy_other_tool_pat(&s, rows.data(), 3, workpiece, &electrodes[0]);
    say("apply " + std::to_string(built) + ", grouping " + std::to_string(grouped));
    // A second apply and grouping add nothing.
    calc_tool_pat(&s, rows.data(), 3, mcs, workpiece, kSchemeType, tools, &electrodes[0], &blocks, 1);
    copy_other_tool_pat(&s, rows.data(), 3, workpiece, &electrodes[0]);
    Frame f;
    tag_t matrix = NULL_TAG;
    UF_CSYS_ask_csys_info(csys, &matrix, f.origin);
    UF_CSYS_ask_matrix_values(matrix, f.m);
    double lo[3], hi[3];
    blank_in_frame(electrodes, f, s, lo, hi);
    double point[3], normal[3], clear_point[3];
    UF_CAM_ask_clear_plane_data(mcs, point, normal);
    // The height is read as z in the frame, the same coordinates as the path points it is compared
    // with in path_checks.
    to_frame(f, point, clear_point);
    tag_t setup = NULL_TAG, root = NULL_TAG;
    UF_SETUP_ask_setup(&setup);
    UF_SETUP_ask_program_root(setup, &root);
    // The walk comes after the second apply and grouping, so an operation they had added would
    // show as an extra line.
    list_operations(root, f, lo, hi, clear_point[2]);
    for (auto& r : rows) UF_free(r.area_face_p), UF_free(r.oper_p);
    free_face_class_arrays(&classes);
  }
  // Outside the block above, because the electrodes were read before it and their face arrays must
  // go back even when the set-up failed.
  for (auto& e : electrodes) UF_free(e.elec_data.head_faces);
  free_check_block_list(&blocks);
  free_start_point_set(&starts);
  // The planner's lists are unset before they are freed, or it would be left holding pointers to
  // freed records.
  set_planner_tool_list(nullptr);
  set_planner_holder_list(nullptr);
  MY_free_tool_libref_list(&tools);
  free_holder_libref_list(&holders);
  UF_terminate();
}
