// Path copies along the tool axis: below release 6.99 the host's GRIP
// programme moves (or copies and moves) the path of an operation by name;
// later releases copy and move through the operation copier. The operation
// moved carries its shift in KX_AUTO_OPER_TRAN_Z; one without its path yet
// carries the shift its path gets when it is generated. Also the names of shifted
// and copied operations and the custom start points of a row.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geomlib.h"
#include "install_root_locator.h"
#include "kx_path.h"
#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_errors.h"
#include "uf_param.h"

namespace {

bool name_taken(const std::string &name) {
  tag_t t = NULL_TAG;
  return UF_OBJ_cycle_by_name(name.c_str(), &t) == 0 && t != NULL_TAG;
}

// Whether an operation or a cavity-type object bears the name.
bool operation_bears(const std::string &name) {
  tag_t t = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name.c_str(), &t) == 0 && t != NULL_TAG) {
    int type = 0, subtype = 0;
    // an object not read is reported (the build is taken back) rather than
    // passed as free; taken for free, so that a name is still found
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) != 0) continue;
    if (type == UF_machining_operation_type || subtype == UF_mach_cavity_mill_subtype) return true;
  }
  return false;
}

// A name of 21 bytes or more becomes its first 17, numbered when taken.
std::string grip_name(tag_t oper) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(UF_OBJ_ask_name(oper, name));
  std::string current = name;
  if (current.size() < 21) return current;
  std::string base = current.substr(0, 17), candidate = base;
  for (int k = 1; name_taken(candidate); ++k) candidate = base + "_" + std::to_string(k);
  UF_CALL(UF_OBJ_set_name(oper, candidate.c_str()));
  return candidate;
}

// The solids of an object's items of the kind; false after the host's
// report when they cannot be read.
bool item_objects(tag_t object, int kind, std::vector<tag_t> *out) {
  int n = 0;
  tag_t *items = nullptr;
  if (UF_CALL(UF_CAMGEOM_ask_items(object, kind, &n, &items)) != 0) return false;
  bool read = true;
  for (int i = 0; i < n && read; ++i) {
    int m = 0;
    tag_t *objects = nullptr;
    read = UF_CALL(UF_CAMGEOM_ask_collector_items(items[i], &m, &objects)) == 0;
    if (read) out->insert(out->end(), objects, objects + m);
    if (objects) UF_free(objects);
  }
  if (items) UF_free(items);
  return read;
}

// The GRIP programme and the copier take their move in the WCS's axes, but
// the shift runs along the operation's tool axis. The two agree only while
// the WCS is the planner's frame (it sets it when it makes one); a reused
// frame under a WCS another command left elsewhere would take the path
// sideways and off its depth on a tilted electrode. False (reported) when a
// frame cannot be read.
bool shift_in_wcs(tag_t oper, double shift, double move[3]) {
  move[0] = move[1] = 0, move[2] = shift;
  tag_t mcs = NULL_TAG, wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3], m[9], w[9];
  if (UF_CALL(UF_PARAM_ask_tag_value(oper, UF_PARAM_MCS, &mcs)) != 0 || mcs == NULL_TAG ||
      UF_CALL(UF_CSYS_ask_csys_info(mcs, &matrix, origin)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return false;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, w)) != 0)
    return false;
  // The same axis is taken as it stands, so that the move is the plain one.
  if (m[6] == w[6] && m[7] == w[7] && m[8] == w[8]) return true;
  for (int i = 0; i < 3; ++i) move[i] = shift * (w[3 * i] * m[6] + w[3 * i + 1] * m[7] + w[3 * i + 2] * m[8]);
  return true;
}

// The path moved (or copied and moved) by the shift along its tool axis, by
// the GRIP programme below release 6.99, else by the copier.
bool move_along_tool_axis(tag_t oper, const char *name, double shift, int copy) {
  double move[3];
  if (!shift_in_wcs(oper, shift, move)) return false;
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (release < 6.99) return call_grip_move_oper(name, move[0], move[1], move[2], copy) != 0;
  return call_tran_oper(oper, move[0], move[1], move[2]) != 0;
}

}  // namespace

int oper_part_floor(tag_t oper, double origin[3], double axis[3], double *floor, int *found) {
  *found = 0;
  std::vector<tag_t> bodies;
  if (!item_objects(oper, UF_CAM_part, &bodies)) return 0;
  if (bodies.empty()) {
    tag_t group = NULL_TAG;
    if (UF_CALL(UF_OPER_ask_geom_group(oper, &group)) != 0) return 0;
    if (group != NULL_TAG && !item_objects(group, UF_CAM_part, &bodies)) return 0;
  }
  if (bodies.empty()) return 1;
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  double m[9] = {0};
  if (UF_CALL(UF_PARAM_ask_tag_value(oper, UF_PARAM_MCS, &csys)) != 0 || csys == NULL_TAG ||
      UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return 0;
  for (int i = 0; i < 3; ++i) axis[i] = m[6 + i];
  // Along a frame on no absolute axis (an electrode tilted with its part)
  // the corners of the body's absolute box reach past the body along Z:
  // the floor is the body's own extent along the frame.
  const bool tilted = matrix_dir_code(m) == 0;
  for (tag_t body : bodies) {
    if (tilted) {
      double mn[3], mx[3];
      if (!MY_solid_box_dist_method_wcs_math(body, origin, m, mn, mx)) return 0;
      if (!*found || mn[2] < *floor) *floor = mn[2];
      *found = 1;
      continue;
    }
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(body, box)) != 0) return 0;
    for (int corner = 0; corner < 8; ++corner) {
      double h = 0;
      for (int i = 0; i < 3; ++i) h += axis[i] * (((corner >> i & 1) ? box[i + 3] : box[i]) - origin[i]);
      if (!*found || h < *floor) *floor = h;
      *found = 1;
    }
  }
  return 1;
}

int keep_moved_path_on_floor(tag_t oper, double shift) {
  if (shift >= 0) return 1;
  double origin[3], axis[3], floor = 0;
  int found = 0;
  // A floor that cannot be read is no floor: the path might lie under it.
  if (!oper_part_floor(oper, origin, axis, &floor, &found)) return 0;
  return !found || UF_CALL(KX_PATH_raise_to(oper, origin, axis, floor)) == 0;
}

int oper_needs_generating(tag_t oper) {
  int status = 0;
  return UF_OPER_ask_status(oper, &status) == 0 && (status & UF_OPER_STATUS_REGEN);
}

int oper_without_path(tag_t oper) {
  int motions = 0;
  return oper_needs_generating(oper) || KX_PATH_ask_motion_count(oper, &motions) != 0 || motions == 0;
}

int move_path_by_recorded_shift(tag_t oper) {
  // A shift that cannot be looked up is no shift of 0: the path would lie
  // where the planner did not mean it.
  int found = 0;
  if (UF_CALL(UF_ATTR_find_attribute(oper, UF_ATTR_real, "KX_AUTO_OPER_TRAN_Z", &found)) != 0) return 0;
  double shift = 0;
  if (!found) return 1;
  if (!read_obj_real_att(oper, "KX_AUTO_OPER_TRAN_Z", &shift)) return 0;
  if (shift == 0) return 1;
  double release = 0;
  MY_ask_nx_release_real(&release);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (release < 6.99 && MY_read_object_name(oper, name) <= 0) return 0;
  return move_along_tool_axis(oper, name, shift, 0) && keep_moved_path_on_floor(oper, shift);
}

int generate_oper_path(tag_t oper) {
  if (UF_CALL(UF_PARAM_generate(oper, nullptr)) != 0) return 0;
  // A new path lies where the parameters put it, without the shift the
  // operation carries: the shift is made on every path generated, whether
  // it waited for the path or was made on a path that a later parameter
  // sent back for generation.
  if (!move_path_by_recorded_shift(oper)) {
    planner_message("tran_tool_path_z_01");
    planner_note_step_failure();
    return 0;
  }
  return 1;
}

int call_grip_move_oper(const char *name, double x, double y, double z, int copy) {
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char program[INSTALL_ROOT_PATH_BUFSIZE + 32];
  std::snprintf(program, sizeof program, "%s\\kx\\application\\kx_grip_1.grx", install);
  char text[UF_OBJ_NAME_BUFSIZE];
  std::snprintf(text, sizeof text, "%s", name ? name : "");
  double dx = x, dy = y, dz = z, flag = copy ? 1 : 0, guard = KX_GRIP_GUARD;
  UF_args_t args[6] = {{UF_TYPE_CHAR, 0, text},   {UF_TYPE_DOUBLE, 0, &dx},   {UF_TYPE_DOUBLE, 0, &dy},
                       {UF_TYPE_DOUBLE, 0, &dz},  {UF_TYPE_DOUBLE, 0, &flag}, {UF_TYPE_DOUBLE, 0, &guard}};
  UF_CALL(UF_call_grip(program, 6, args));
  return 1;
}

int tran_tool_path_z(tag_t oper, double shift, int copy) {
  double release = 0;
  MY_ask_nx_release_real(&release);
  tag_t worked = oper;
  // An operation still waiting for its path is not generated for the move:
  // its start points and clearance, set after the move, would send it back
  // for generation anyway. Its shift waits for the one generation at the end
  // (generate_oper_path), which makes the path and moves it.
  if (release < 6.99) {
    std::string name = grip_name(oper);
    if (shift != 0 && !copy && oper_needs_generating(oper)) {
      set_obj_real_attr(worked, "KX_AUTO_OPER_TRAN_Z", shift);
      return 1;
    }
    // The programme copies the path the operation has: it is made (and moved
    // by the shift it waits for) first.
    if (shift != 0 && copy && oper_needs_generating(oper) && !generate_oper_path(oper)) return 0;
    if (shift == 0) return call_grip_move_oper(name.c_str(), 0, 0, 0, copy);
    if (!move_along_tool_axis(oper, name.c_str(), shift, copy)) {
      planner_message("tran_tool_path_z_01");
      planner_note_step_failure();
      return 0;
    }
    if (copy) return 1;
    keep_moved_path_on_floor(worked, shift);
  } else {
    if (copy) {
      worked = call_copy_oper(oper);
      if (worked == NULL_TAG) {
        planner_message("tran_tool_path_z_02");
        planner_note_step_failure();
        return 0;
      }
    }
    if (shift == 0) return 1;
    if (oper_needs_generating(worked)) {
      set_obj_real_attr(worked, "KX_AUTO_OPER_TRAN_Z", shift);
      return 1;
    }
    if (!move_along_tool_axis(worked, nullptr, shift, 0) || !keep_moved_path_on_floor(worked, shift)) {
      planner_message("tran_tool_path_z_01");
      planner_note_step_failure();
      return 0;
    }
  }
  set_obj_real_attr(worked, "KX_AUTO_OPER_TRAN_Z", shift);
  return 1;
}

void name_tool_with_dia(tag_t oper, const char *kind, double shift) {
  char number[64];
  MY_format_decimals_trim(shift, 3, number);
  std::string base = std::string(kind ? kind : "") + "_T" + number, candidate = base;
  for (int k = 1; operation_bears(candidate); ++k) candidate = base + "_" + std::to_string(k);
  UF_CALL(UF_OBJ_set_name(oper, candidate.c_str()));
}

void name_tool_with_c(tag_t oper, const char *kind) {
  std::string base = std::string(kind ? kind : "") + "_C", candidate = base;
  for (int k = 1; operation_bears(candidate); ++k) candidate = base + std::to_string(k);
  UF_CALL(UF_OBJ_set_name(oper, candidate.c_str()));
}

int create_start_poin(const start_pt_node *list, UF_CAMGEOM_custom_point_t **records, tag_t *points, int *count) {
  *count = 0;
  double release = 0;
  MY_ask_nx_release_int(&release);
  bool records_wanted = release >= 4 && release < 5;
  for (const start_pt_node *p = list; p && *count < PLANNER_START_POINT_MAX; p = p->next) {
    double at[3] = {p->x, p->y, p->z};
    if (records_wanted) {
      int error = 0;
      auto *rec = static_cast<UF_CAMGEOM_custom_point_t *>(UF_allocate_memory(sizeof(UF_CAMGEOM_custom_point_t), &error));
      if (!rec || error) {
        planner_message("create_start_poin_01");
        break;
      }
      std::memset(rec, 0, sizeof *rec);
      std::memcpy(rec->point, at, sizeof at);
      records[*count] = rec;
      points[*count] = NULL_TAG;
    } else {
      records[*count] = nullptr;
      points[*count] = create_hidden_point(at);
    }
    ++*count;
  }
  return 1;
}

tag_t create_hidden_point(const double point[3]) {
  tag_t made = NULL_TAG;
  double at[3] = {point[0], point[1], point[2]};
  if (UF_CALL(UF_CURVE_create_point(at, &made)) != 0) return NULL_TAG;
  UF_CALL(UF_OBJ_set_layer(made, 253));
  UF_CALL(UF_OBJ_set_blank_status(made, UF_OBJ_BLANKED));
  return made;
}

int oper_path_gouged(tag_t oper, logical *gouged) {
  // A shift the host would not look up (reported) is no shift of 0: the
  // path would be judged against a depth it was not meant to lie at.
  const int refused_before = MY_attribute_call_failures();
  double shift = 0;
  if (!read_obj_real_att(oper, "KX_AUTO_OPER_TRAN_Z", &shift) && MY_attribute_call_failures() != refused_before) {
    *gouged = false;
    return -1;
  }
  // A check the host could not finish is reported and counted here: read as
  // "not gouged" it would pass a path nobody has judged. An operation with
  // no path has nothing to judge: it is listed among those without a path.
  *gouged = false;
  const double allowance = shift < 0 ? -shift : 0;
  const int code = KX_PATH_is_gouged_allowing(oper, allowance, gouged);
  if (code == UF_err_cam_path_not_generated) return 0;
  return report_uf_call_error(UF_CALL_SOURCE, __LINE__, "KX_PATH_is_gouged_allowing(oper, allowance, gouged)", code);
}
