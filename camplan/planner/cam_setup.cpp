// The CAM set-up of a planner run: the session and set-up, the machining
// frame MCS_KX_n with its clearance plane, the workpiece WORKPIECE_KX with
// the electrodes and an automatic blank, and named programme groups. A set-up
// of an earlier run is taken over only when its workpiece holds exactly the
// electrodes picked now; otherwise the run makes its own, so earlier
// programmes keep machining what they were made for.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app_data.h"
#include "kx_mcs_frame.h"
#include "my_func.h"
#include "part_name.h"
#include "planner_build.h"
#include "program_folder_titler.h"
#include "planlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

std::vector<std::string> loaded_types() {
  std::vector<std::string> out;
  int n = 0;
  char **types = nullptr;
  if (UF_CALL(UF_CAM_opt_ask_types(&n, &types)) == 0) {
    out.assign(types, types + n);
    UF_free_string_array(n, types);
  }
  return out;
}

bool has_type(const std::vector<std::string> &types, const std::string &name) {
  for (const std::string &t : types)
    if (t == name) return true;
  return false;
}

bool session_started() {
  logical running = false;
  UF_CALL(UF_CAM_is_session_initialized(&running));
  return running || UF_CALL(UF_CAM_init_session()) == 0;
}

tag_t current_setup() {
  tag_t setup = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  return setup;
}

// The bytes of a code page 936 text that fit max, never half a character.
std::string cut_at_character(const char *text, size_t max) {
  std::string out;
  for (size_t i = 0; text[i] && i < max;) {
    size_t width = static_cast<unsigned char>(text[i]) >= 0x81 && text[i + 1] ? 2 : 1;
    if (i + width > max) break;
    out.append(text + i, width);
    i += width;
  }
  return out;
}

bool valid_direction(int d) { return d == 1 || d == -1 || d == 2 || d == -2 || d == 3 || d == -3; }

// The frame of option 0 from the electrodes' direction and box (rows X, Y, Z).
void frame_from_direction(int e, const double min[3], const double max[3], int z0_site, double move, double m[9],
                          double origin[3]) {
  double d[3], c[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = max[i] - min[i];
    c[i] = (max[i] + min[i]) / 2;
  }
  auto set = [&](double x0, double x1, double x2, double y0, double y1, double y2, double z0, double z1, double z2) {
    const double v[9] = {x0, x1, x2, y0, y1, y2, z0, z1, z2};
    std::memcpy(m, v, sizeof v);
  };
  // h: the near extreme (0), absolute zero (1) or the far extreme (2).
  auto pick = [&](double near_v, double far_v) { return z0_site == 1 ? 0.0 : z0_site == 2 ? far_v : near_v; };
  switch (e) {
    case 1:
      if (d[0] < d[1]) set(0, 1, 0, 1, 0, 0, 0, 0, -1); else set(1, 0, 0, 0, -1, 0, 0, 0, -1);
      origin[0] = c[0], origin[1] = c[1], origin[2] = pick(min[2], max[2]) - move;
      break;
    case -1:
      if (d[0] < d[1]) set(0, 1, 0, -1, 0, 0, 0, 0, 1); else set(1, 0, 0, 0, 1, 0, 0, 0, 1);
      origin[0] = c[0], origin[1] = c[1], origin[2] = pick(max[2], min[2]) + move;
      break;
    case 2:
      if (d[0] < d[2]) set(0, 0, -1, -1, 0, 0, 0, 1, 0); else set(1, 0, 0, 0, 0, -1, 0, 1, 0);
      origin[0] = c[0], origin[1] = pick(max[1], min[1]) + move, origin[2] = c[2];
      break;
    case -2:
      if (d[0] < d[2]) set(0, 0, -1, 1, 0, 0, 0, -1, 0); else set(1, 0, 0, 0, 0, 1, 0, -1, 0);
      origin[0] = c[0], origin[1] = pick(min[1], max[1]) - move, origin[2] = c[2];
      break;
    case 3:
      if (d[1] < d[2]) set(0, 0, 1, 0, 1, 0, -1, 0, 0); else set(0, 1, 0, 0, 0, -1, -1, 0, 0);
      origin[0] = pick(min[0], max[0]) - move, origin[1] = c[1], origin[2] = c[2];
      break;
    default:   // -3; other directions are refused before
      if (d[1] < d[2]) set(0, 0, -1, 0, 1, 0, 1, 0, 0); else set(0, 1, 0, 0, 0, 1, 1, 0, 0);
      origin[0] = pick(max[0], min[0]) + move, origin[1] = c[1], origin[2] = c[2];
      break;
  }
}

// The clearance plane c beyond the electrodes' top along the frame's Z.
void clearance_plane(int code, const double min[3], const double max[3], double c, double point[3], double normal[3]) {
  for (int i = 0; i < 3; ++i) point[i] = normal[i] = 0;
  switch (code / 100) {
    case 1: normal[2] = 1, point[2] = max[2] + c; break;
    case 2: normal[2] = -1, point[2] = min[2] - c; break;
    case 3: normal[1] = 1, point[1] = max[1] + c; break;
    case 4: normal[1] = -1, point[1] = min[1] - c; break;
    case 5: normal[0] = 1, point[0] = max[0] + c; break;
    case 6: normal[0] = -1, point[0] = min[0] - c; break;
    default: break;
  }
}

// The electrodes' direction for a frame made from them; 0 after a message
// when one has no valid direction or they face different ways.
int electrodes_direction(const elec_cam_data *electrodes) {
  int e = 0;
  for (const elec_cam_data *p = electrodes; p; p = p->next) {
    int d = p->elec_data.elec_dir;
    if (!valid_direction(d)) {
      planner_message("create_mcs_add_clear_plan_04");
      return 0;
    }
    if (e == 0) e = d;
    if (d != e) {
      planner_message("create_mcs_add_clear_plan_05");
      return 0;
    }
  }
  return e;
}

// The own frame the electrodes share (rows X, Y, Z); false when one is read
// along the absolute axes. Electrodes of one frame stand along one another
// (axes within 0.001); one apart is refused as facing another way.
bool shared_own_frame(const elec_cam_data *electrodes, double axes[9], bool *refused) {
  *refused = false;
  const elec_cam_data *first = nullptr;
  for (const elec_cam_data *p = electrodes; p && !first; p = p->next)
    if (p->elec_data.own_frame) first = p;
  if (!first) return false;
  std::memcpy(axes, first->elec_data.frame_axes, 9 * sizeof(double));
  for (const elec_cam_data *p = electrodes; p; p = p->next)
    for (int i = 0; i < 9; ++i)
      if (!p->elec_data.own_frame || std::fabs(p->elec_data.frame_axes[i] - axes[i]) > 0.001) {
        planner_message("create_mcs_add_clear_plan_05");
        *refused = true;
        return false;
      }
  return true;
}

// The machining frame of electrodes read in their own frame: the one an
// upright electrode of their boxes gets (their boxes are in that frame),
// carried into the absolute axes, with its clearance plane.
void frame_in_own_axes(const double own[9], const double min[3], const double max[3], const dlg_defa *settings,
                       kx_mcs_frame *frame) {
  frame_from_direction(1, min, max, settings->mcs_z0_site, settings->mcs_z_move, frame->axes, frame->origin);
  clearance_plane(matrix_dir_code(frame->axes), min, max, settings->clear_plane, frame->clear_point, frame->clear_normal);
  kx_mcs_frame_to_absolute(own, frame);
}

tag_t mcs_group_named(const char *name) {
  tag_t t = NULL_TAG;
  while (name && UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    if (type == UF_machining_geometry_grp_type && subtype == UF_mach_geom_mcs_subtype) return t;
  }
  return NULL_TAG;
}

// The solids a workpiece group holds as part geometry, sorted.
std::vector<tag_t> part_solids_of(tag_t workpiece) {
  std::vector<tag_t> out;
  int n = 0;
  tag_t *items = nullptr;
  if (UF_CALL(UF_CAMGEOM_ask_items(workpiece, UF_CAM_part, &n, &items)) != 0) return out;
  for (int i = 0; i < n; ++i) {
    int m = 0;
    tag_t *objects = nullptr;
    if (UF_CALL(UF_CAMGEOM_ask_collector_items(items[i], &m, &objects)) != 0) continue;
    out.insert(out.end(), objects, objects + m);
    UF_free(objects);
  }
  UF_free(items);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<tag_t> picked_solids(const elec_cam_data *electrodes) {
  std::vector<tag_t> out;
  for (const elec_cam_data *p = electrodes; p; p = p->next) out.push_back(p->elec_data.elec_tag);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The automatic blank the settings give a workpiece: offsets x, x, y, y, z, 0.
void blank_offsets(const dlg_defa *settings, double offsets[6]) {
  const double o[6] = {settings->x_add_blank, settings->x_add_blank, settings->y_add_blank,
                       settings->y_add_blank, settings->z_add_blank, 0};
  std::memcpy(offsets, o, sizeof o);
}

// 1 when the workpiece's automatic blank is the one the settings give.
bool blank_as_set(tag_t workpiece, const dlg_defa *settings) {
  int type = 0;
  double held[6], wanted[6];
  if (UF_CAM_ask_auto_blank(workpiece, &type, held) != 0 || type != UF_CAM_auto_block_type) return false;
  blank_offsets(settings, wanted);
  for (int i = 0; i < 6; ++i)
    if (std::fabs(held[i] - wanted[i]) > 1e-6) return false;
  return true;
}

// The MCS group's first WORKPIECE_KX group whose part geometry is exactly
// the picked electrodes with the blank the settings give: only such a
// set-up may take this run's operations, since they machine whatever their
// workpiece holds and rough the blank it has (template programming's
// workpiece of the same electrodes has a blank of its own).
tag_t workpiece_of_picked(tag_t mcs, const elec_cam_data *electrodes, const dlg_defa *settings) {
  int n = 0;
  tag_t *members = nullptr;
  if (mcs == NULL_TAG || UF_CALL(UF_NCGROUP_ask_member_list(mcs, &n, &members)) != 0) return NULL_TAG;
  const std::vector<tag_t> picked = picked_solids(electrodes);
  tag_t found = NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    int type = 0, subtype = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
    MY_read_object_name(members[i], name);
    if (type == UF_machining_geometry_grp_type && subtype == UF_mach_geom_workpiece_subtype &&
        std::strstr(name, "WORKPIECE_KX") && part_solids_of(members[i]) == picked && blank_as_set(members[i], settings))
      found = members[i];
  }
  UF_free(members);
  return found;
}

// A frame group of the part (MCS_KX_0, MCS_KX_1, ...) holding the very
// frame built now and a workpiece of exactly the picked electrodes, so a
// re-run on the same electrodes fills its own earlier set-up instead of
// adding a twin, while another command's frame (the lettering's, whose Z
// runs up from the insert) or one over other electrodes is left to its own
// programmes. NULL_TAG when none fits: the run makes its own frame.
tag_t reusable_frame(const elec_cam_data *electrodes, const dlg_defa *settings, const kx_mcs_frame *frame) {
  tag_t setup = current_setup(), root = NULL_TAG, found = NULL_TAG;
  int n = 0;
  tag_t *members = nullptr;
  if (setup == NULL_TAG || UF_CALL(UF_SETUP_ask_geom_root(setup, &root)) != 0 || root == NULL_TAG ||
      UF_CALL(UF_NCGROUP_ask_member_list(root, &n, &members)) != 0)
    return NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; ++i) {
    kx_mcs_frame held;
    if (kx_mcs_is_frame_group(members[i]) && kx_mcs_frame_of(members[i], &held) && kx_mcs_frames_match(&held, frame) &&
        workpiece_of_picked(members[i], electrodes, settings) != NULL_TAG)
      found = members[i];
  }
  UF_free(members);
  return found;
}

// The base name when no object but self bears it, else "<base>_1", "_2" ...
std::string name_free_but(tag_t self, const char *base) {
  std::string name = base;
  for (int n = 1;; ++n) {
    bool taken = false;
    tag_t t = NULL_TAG;
    while (!taken && UF_OBJ_cycle_by_name(name.c_str(), &t) == 0 && t != NULL_TAG) taken = t != self;
    if (!taken) return name;
    name = std::string(base) + "_" + std::to_string(n);
  }
}

}  // namespace

int initialized_ca(const char *template_part) {
  if (!session_started()) {
    planner_message("initialized_ca_01");
    return 0;
  }
  std::vector<std::string> types = loaded_types();
  if (types.empty()) {
    planner_message("initialized_ca_02");
    return 0;
  }
  if (current_setup() == NULL_TAG)
    UF_CALL(UF_SETUP_create(UF_PART_ask_display_part(), has_type(types, "TT") ? "TT" : types.front().c_str()));
  char bare[256] = "";
  MY_divide_part_name(template_part ? template_part : "", bare, sizeof bare);
  if (bare[0] && !has_type(types, bare) && UF_CALL(UF_CAM_opt_add_type(template_part)) != 0)
    MY_show_message("Open template file err!");
  if (current_setup() == NULL_TAG) {
    planner_message("initialized_ca_03");
    return 0;
  }
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

int create_mcs_add_clear_plan(const dlg_defa *settings, const char *mcs_entry, const elec_cam_data *electrodes,
                              tag_t *mcs) {
  *mcs = NULL_TAG;
  if (!electrodes || !settings) return 0;
  int option = settings->mcs_csys;
  if (option >= 3) {
    tag_t found = mcs_group_named(mcs_entry);
    if (found == NULL_TAG) {
      planner_message_around("create_mcs_add_clear_plan_01", mcs_entry ? mcs_entry : "", "create_mcs_add_clear_plan_02");
      return 0;
    }
    *mcs = found;
    return 1;
  }
  double min[3], max[3];
  if (!get_all_solid_min_ma(electrodes, min, max)) return 0;
  tag_t csys = NULL_TAG;
  bool own = false;
  double own_axes[9];
  kx_mcs_frame frame;
  std::memset(&frame, 0, sizeof frame);
  if (option == 2) {
    UF_CALL(UF_CSYS_ask_wcs(&csys));
  } else {
    static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(frame.axes, kIdentity, sizeof kIdentity);
    frame.origin[2] = settings->mcs_z_move;
    if (option == 0) {
      bool refused = false;
      own = shared_own_frame(electrodes, own_axes, &refused);
      if (refused) return 0;
      int e = own ? 1 : electrodes_direction(electrodes);
      if (e == 0) return 0;
      if (own) {
        frame_in_own_axes(own_axes, min, max, settings, &frame);
      } else {
        frame_from_direction(e, min, max, settings->mcs_z0_site, settings->mcs_z_move, frame.axes, frame.origin);
        clearance_plane(matrix_dir_code(frame.axes), min, max, settings->clear_plane, frame.clear_point,
                        frame.clear_normal);
      }
      *mcs = reusable_frame(electrodes, settings, &frame);
      if (*mcs != NULL_TAG) return 1;
    }
    tag_t matrix = NULL_TAG;
    UF_CALL(UF_CSYS_create_matrix(frame.axes, &matrix));
    UF_CALL(UF_CSYS_create_temp_csys(frame.origin, matrix, &csys));
  }
  tag_t root = NULL_TAG, group = NULL_TAG;
  UF_CALL(UF_SETUP_ask_geom_root(current_setup(), &root));
  UF_CALL(UF_NCGEOM_create("TT", "MCS", &group));
  logical can = false;
  if (group == NULL_TAG || UF_CALL(UF_NCGROUP_can_accept_member(root, group, &can)) != 0 || !can) {
    planner_message("create_mcs_add_clear_plan_03");
    return 0;
  }
  UF_CALL(UF_NCGROUP_accept_member(root, group));
  UF_CALL(UF_PARAM_set_tag_value(group, UF_PARAM_MCS, csys));
  UF_CALL(UF_CSYS_set_wcs(csys));
  char name[UF_OBJ_NAME_BUFSIZE];
  free_kx_mcs_name(name, sizeof name);
  UF_CALL(UF_OBJ_set_name(group, name));
  int code = 0;
  ask_csys_dir_code(csys, &code);
  double point[3], normal[3];
  clearance_plane(code, min, max, settings->clear_plane, point, normal);
  // A frame along no absolute axis has no direction code: its plane is the
  // one found with it in the electrodes' own axes.
  if (own) std::memcpy(point, frame.clear_point, sizeof point), std::memcpy(normal, frame.clear_normal, sizeof normal);
  UF_CALL(UF_CAM_set_clear_plane_data(group, point, normal));
  UF_CALL(UF_UI_ONT_refresh());
  *mcs = group;
  return 1;
}

int create_workpiec(const dlg_defa *settings, const elec_cam_data *electrodes, tag_t mcs, tag_t *workpiece) {
  *workpiece = NULL_TAG;
  logical is_group = false;
  if (mcs == NULL_TAG || UF_NCGROUP_is_group(mcs, &is_group) != 0 || !is_group) {
    planner_message("create_workpiec_01");
    return 0;
  }
  *workpiece = workpiece_of_picked(mcs, electrodes, settings);
  if (*workpiece != NULL_TAG) return 1;
  tag_t group = NULL_TAG;
  UF_CALL(UF_NCGEOM_create("TT", "WORKPIECE_KX", &group));
  logical can = false;
  if (group == NULL_TAG || UF_CALL(UF_NCGROUP_can_accept_member(mcs, group, &can)) != 0 || !can) {
    planner_message("create_workpiec_02");
    return 0;
  }
  UF_CALL(UF_NCGROUP_accept_member(mcs, group));
  UF_CALL(UF_OBJ_set_name(group, name_free_but(group, "WORKPIECE_KX").c_str()));
  std::vector<tag_t> solids;
  for (const elec_cam_data *p = electrodes; p; p = p->next) solids.push_back(p->elec_data.elec_tag);
  if (!solids.empty()) {
    UF_CAMGEOM_app_data_p_t *app = nullptr;
    if (!MY_init_app_dat(static_cast<int>(solids.size()), &app)) {
      planner_message("create_workpiec_04");
      return 0;
    }
    UF_CALL(UF_CAMGEOM_append_items(group, UF_CAM_part, static_cast<int>(solids.size()), solids.data(), app));
    MY_free_app_dat(static_cast<int>(solids.size()), app);
  }
  double offsets[6];
  blank_offsets(settings, offsets);
  UF_CALL(UF_CAM_set_auto_blank(group, UF_CAM_auto_block_type, offsets));
  UF_CALL(UF_UI_ONT_refresh());
  *workpiece = group;
  return 1;
}

void make_unique_nc_group_name(const char *name, char *out, size_t size) {
  const std::string requested = name ? name : "";
  std::string current = requested;
  for (int counter = 1;;) {
    bool taken = false;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_by_name(current.c_str(), &t) == 0 && t != NULL_TAG) {
      int type = 0, subtype = 0;
      UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
      if (type == UF_machining_task_type || type == UF_machining_operation_type) {
        taken = true;
        break;
      }
    }
    if (!taken) break;
    current = requested + "_" + std::to_string(counter++);
  }
  std::snprintf(out, size, "%s", current.c_str());
}

int create_nc_prog_grou(const char *name, tag_t *group, tag_t parent) {
  *group = NULL_TAG;
  if (!name || !name[0]) {
    planner_message("create_nc_prog_grou_01");
    return 0;
  }
  std::string requested = cut_at_character(name, PLANNER_GROUP_NAME_MAX);
  if (!session_started()) {
    planner_message("create_nc_prog_grou_02");
    return 0;
  }
  std::vector<std::string> types = loaded_types();
  if (types.empty()) {
    planner_message("create_nc_prog_grou_03");
    return 0;
  }
  if (current_setup() == NULL_TAG) {
    bool had_tt = has_type(types, "TT");
    if (!had_tt && UF_CALL(UF_CAM_opt_add_type(PLANNER_TT_PART)) != 0 &&
        !planner_message_around("create_nc_prog_grou_04", PLANNER_TT_PART, "create_nc_prog_grou_05"))
      return 0;
    UF_CALL(UF_SETUP_create(UF_PART_ask_display_part(), had_tt ? "TT" : types.front().c_str()));
  }
  char unique[UF_OBJ_NAME_BUFSIZE];
  make_unique_nc_group_name(requested.c_str(), unique, sizeof unique);
  std::string final_name = cut_at_character(unique, PLANNER_GROUP_NAME_MAX);
  tag_t made = NULL_TAG;
  if (UF_CALL(UF_NCPROG_create("TT", "PROGRAM", &made)) != 0 || made == NULL_TAG) return 0;
  if (!call_program_folder_titler(made, final_name.c_str()) && !planner_message("create_nc_prog_grou_06")) return 0;
  *group = made;
  if (parent == NULL_TAG) {
    planner_message("create_nc_prog_grou_09");
    return 0;
  }
  logical can = false;
  if (UF_CALL(UF_NCGROUP_can_accept_member(parent, made, &can)) == 0 && can) {
    UF_CALL(UF_NCGROUP_accept_member(parent, made));
    UF_CALL(UF_UI_ONT_refresh());
    return 1;
  }
  char parent_name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(parent, parent_name);
  char a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
  if (planner_text("create_nc_prog_grou_07", a) && planner_text("create_nc_prog_grou_08", b)) {
    std::string text = std::string(parent_name) + " " + a + " " + final_name + " " + b;
    uc1601(text.c_str(), 1);
  }
  return 0;
}

int dir_code_axes(int code, double x[3], double y[3], double z[3]) {
  int a = code / 100, b = code % 100;
  if (a < 1 || a > 6 || b < 1 || b > 4) return 0;
  static const double kZ[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  for (int i = 0; i < 3; ++i) z[i] = kZ[a - 1][i];
  // The second digit names X (or Y for a tool axis along X) by its first or
  // second free component, plus then minus.
  double v[3] = {0, 0, 0};
  int first = a <= 4 ? 0 : 1, second = a <= 2 ? 1 : 2;
  v[b == 1 || b == 3 ? first : second] = b <= 2 ? 1 : -1;
  if (a <= 4) {
    for (int i = 0; i < 3; ++i) x[i] = v[i];
    MY_cross_product(z, x, y);
  } else {
    for (int i = 0; i < 3; ++i) y[i] = v[i];
    MY_cross_product(y, z, x);
  }
  return 1;
}
