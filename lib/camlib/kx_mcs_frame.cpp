// The machining frames the CAM commands make: the frame a group holds, the
// match of two frames, the group of a frame and the next free name.
#define UF_CALL_SOURCE "my_func_cam"
#include "kx_mcs_frame.h"
#include "cam_records.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"

namespace {

// A name of the machining frames the commands make: MCS_KX_ and digits.
bool is_kx_mcs_name(const char *name) {
  const size_t n = std::strlen("MCS_KX_");
  if (strncasecmp(name, "MCS_KX_", n) != 0 || name[n] == '\0') return false;
  for (const char *c = name + n; *c; c++)
    if (*c < '0' || *c > '9') return false;
  return true;
}

tag_t current_setup() {
  tag_t setup = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  return setup;
}

}  // namespace

int kx_mcs_frame_of(tag_t mcs, kx_mcs_frame *frame) {
  std::memset(frame, 0, sizeof *frame);
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  if (mcs == NULL_TAG || UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys) != 0 || csys == NULL_TAG ||
      UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, frame->origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, frame->axes)) != 0)
    return 0;
  UF_CALL(UF_CAM_ask_clear_plane_data(mcs, frame->clear_point, frame->clear_normal));
  return 1;
}

void kx_mcs_frame_to_absolute(const double own[9], kx_mcs_frame *frame) {
  for (int r = 0; r < 3; r++) frame_point_to_absolute(own, frame->axes + 3 * r, frame->axes + 3 * r);
  frame_point_to_absolute(own, frame->origin, frame->origin);
  frame_point_to_absolute(own, frame->clear_point, frame->clear_point);
  frame_point_to_absolute(own, frame->clear_normal, frame->clear_normal);
}

int kx_mcs_frames_match(const kx_mcs_frame *a, const kx_mcs_frame *b) {
  for (int i = 0; i < 9; i++)
    if (std::fabs(a->axes[i] - b->axes[i]) > 1e-6) return 0;
  double level_a = 0, level_b = 0;
  for (int i = 0; i < 3; i++) {
    if (std::fabs(a->origin[i] - b->origin[i]) > 1e-3) return 0;
    if (std::fabs(a->clear_normal[i] - b->clear_normal[i]) > 1e-6) return 0;
    level_a += a->clear_point[i] * a->clear_normal[i];
    level_b += b->clear_point[i] * b->clear_normal[i];
  }
  return std::fabs(level_a - level_b) <= 1e-3;
}

int kx_mcs_is_frame_group(tag_t group) {
  int type = 0, subtype = 0;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (group == NULL_TAG || UF_OBJ_ask_type_and_subtype(group, &type, &subtype) != 0 ||
      type != UF_machining_geometry_grp_type || subtype != UF_mach_geom_mcs_subtype)
    return 0;
  // A name the host would not give is reported and counted: the caller's
  // build is taken back rather than making a second frame beside this one.
  if (MY_read_object_name(group, name) < 0) return 0;
  return is_kx_mcs_name(name);
}

tag_t find_kx_mcs_of_frame(const kx_mcs_frame *frame) {
  tag_t root = NULL_TAG, setup = current_setup(), found = NULL_TAG;
  int n = 0;
  tag_t *members = nullptr;
  if (setup == NULL_TAG || UF_CALL(UF_SETUP_ask_geom_root(setup, &root)) != 0 || root == NULL_TAG ||
      UF_CALL(UF_NCGROUP_ask_member_list(root, &n, &members)) != 0)
    return NULL_TAG;
  for (int i = 0; i < n && found == NULL_TAG; i++) {
    kx_mcs_frame held;
    if (kx_mcs_is_frame_group(members[i]) && kx_mcs_frame_of(members[i], &held) && kx_mcs_frames_match(&held, frame))
      found = members[i];
  }
  if (members) UF_free(members);
  return found;
}

void free_kx_mcs_name(char *name, size_t size) {
  for (int n = 0;; n++) {
    std::snprintf(name, size, "MCS_KX_%d", n);
    tag_t t = NULL_TAG;
    if (UF_OBJ_cycle_by_name(name, &t) != 0 || t == NULL_TAG) return;
  }
}

