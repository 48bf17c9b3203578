// The CAM set-up of template programming: electrode records by the
// burn-direction face, MCS_KX_0 with its clearance plane, the workpieces and
// the start points beside the electrodes.
#define UF_CALL_SOURCE "my_func_cam"
#include "kx_cam_setup.h"
#include "check_block_search.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app_data.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

const char *const kCatalogue = "D:\\kx_conf\\lang\\my_func_cam.txt";

void show_catalogue(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (read_lang_text(key, text, kCatalogue)) MY_show_message(text);
}

double round2(double v) { return MY_round_to_decimals(v, 2); }

// The absolute axis (0, 1, 2) and sign of a unit vector along one, else -1.
int aligned_axis(const double v[3], int *sign) {
  for (int i = 0; i < 3; i++) {
    double a = round2(v[i]);
    if (std::fabs(std::fabs(a) - 1) < 1e-9) {
      *sign = a > 0 ? 1 : -1;
      return i;
    }
  }
  return -1;
}

bool same_box(const double a[3], const double b[3], const double c[3], const double d[3], int skip_min, int skip_max) {
  // Faces compare with the box on every value but the two given (-1: none).
  for (int i = 0; i < 3; i++) {
    if (i != skip_min && a[i] != c[i]) return false;
    if (i != skip_max && b[i] != d[i]) return false;
  }
  return true;
}

// The first planar face that is one whole side of the box: top, bottom,
// minimum Y, maximum Y, maximum X, minimum X; false when a face cannot be
// listed or its type read (reported): a face passed over may be that side.
bool whole_side_face(tag_t body, const double mn[3], const double mx[3], tag_t *side) {
  *side = NULL_TAG;
  uf_list_p_t faces = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return false;
  int count = 0;
  bool whole = UF_CALL(UF_MODL_ask_list_count(faces, &count)) == 0;
  tag_t found = NULL_TAG;
  for (int i = 0; whole && i < count && found == NULL_TAG; i++) {
    tag_t f = NULL_TAG;
    int type = 0;
    whole = UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) == 0 && UF_CALL(UF_MODL_ask_face_type(f, &type)) == 0;
    if (!whole || type != UF_MODL_PLANAR_FACE) continue;
    double a[3], b[3];
    if (!MY_face_box_iso(f, a, b)) continue;
    for (int k = 0; k < 3; k++) a[k] = MY_round_to_decimals(a[k], 3), b[k] = MY_round_to_decimals(b[k], 3);
    // Each side: the face's flat value on the box's side, the other five equal.
    bool top = a[2] == mx[2] && same_box(a, b, mn, mx, 2, -1);
    bool bottom = b[2] == mn[2] && same_box(a, b, mn, mx, -1, 2);
    bool min_y = b[1] == mn[1] && same_box(a, b, mn, mx, -1, 1);
    bool max_y = a[1] == mx[1] && same_box(a, b, mn, mx, 1, -1);
    bool max_x = a[0] == mx[0] && same_box(a, b, mn, mx, 0, -1);
    bool min_x = b[0] == mn[0] && same_box(a, b, mn, mx, -1, 0);
    if (top || bottom || min_y || max_y || max_x || min_x) found = f;
  }
  UF_MODL_delete_list(&faces);
  *side = found;
  return whole;
}

tag_t current_setup() {
  tag_t setup = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  return setup;
}

void union_box(const elec_cam_data *list, double mn[3], double mx[3]) {
  for (int i = 0; i < 3; i++) mn[i] = mx[i] = 0;
  for (const elec_cam_data *p = list; p; p = p->next)
    for (int i = 0; i < 3; i++) {
      bool first = p == list;
      mn[i] = first ? p->elec_data.elec_box_min[i] : std::fmin(mn[i], p->elec_data.elec_box_min[i]);
      mx[i] = first ? p->elec_data.elec_box_max[i] : std::fmax(mx[i], p->elec_data.elec_box_max[i]);
    }
}

// A workpiece under the MCS with the solids as part geometry; the keys are
// the routine's messages: not accepted, memory, app data.
int make_workpiece(const std::vector<tag_t> &solids, tag_t mcs, tag_t *workpiece, const char *refused,
                   const char *memory, const char *app_data) {
  *workpiece = NULL_TAG;
  (void)memory;   // the tags are kept in a vector here: no allocation of its own can fail silently
  if (current_setup() == NULL_TAG) return 0;
  tag_t group = NULL_TAG;
  logical can = false;
  if (UF_CALL(UF_NCGEOM_create("TT", KX_WORKPIECE_NAME, &group)) != 0 || group == NULL_TAG ||
      UF_CALL(UF_NCGROUP_can_accept_member(mcs, group, &can)) != 0 || !can) {
    show_catalogue(refused);
    return 0;
  }
  UF_CALL(UF_NCGROUP_accept_member(mcs, group));
  if (!solids.empty()) {
    UF_CAMGEOM_app_data_p_t *app = nullptr;
    int n = static_cast<int>(solids.size());
    if (!MY_init_app_dat(n, &app)) {
      show_catalogue(app_data);
      return 0;
    }
    std::vector<tag_t> items(solids);
    UF_CALL(UF_CAMGEOM_append_items(group, UF_CAM_part, n, items.data(), app));
    MY_free_app_dat(n, app);
  }
  UF_CALL(UF_UI_ONT_refresh());
  *workpiece = group;
  return 1;
}

}  // namespace

int analy_elec_data_edm_face(tag_t elec_tag, elec_cam_data *rec) {
  int type = 0, subtype = 0, body_type = 0;
  if (elec_tag == NULL_TAG) {
    MY_write_listing_window("err! elec_tag is null.");
    return 0;
  }
  if (UF_OBJ_ask_type_and_subtype(elec_tag, &type, &subtype) != 0 || type != UF_solid_type || subtype != 0) {
    MY_write_listing_window("err! elec_tag is not solid_body type!");
    return 0;
  }
  if (UF_MODL_ask_body_type(elec_tag, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) {
    MY_write_listing_window("err! elec_tag is not MODL_SOLID_BODY type!");
    return 0;
  }
  elec_cam_data *next = rec->next;
  std::memset(rec, 0, sizeof *rec);
  rec->next = next;
  cam_elec_data *d = &rec->elec_data;
  double mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
  MY_solid_box_iso(elec_tag, mn, mx);
  tag_t dir_face = NULL_TAG;
  int dir = 0;
  double point[3];
  if (MY_get_elec_edm_dir_face(elec_tag, &dir_face, &dir, point)) {
    double a[3], b[3];
    if (MY_face_box_iso(dir_face, a, b))
      for (int i = 0; i < 3; i++) point[i] = (a[i] + b[i]) / 2;
  } else {
    dir = -1;
    for (int i = 0; i < 3; i++) point[i] = (mn[i] + mx[i]) / 2;
  }
  d->elec_tag = elec_tag;
  d->elec_dir = dir;
  std::memcpy(d->elec_box_min, mn, sizeof mn);
  std::memcpy(d->elec_box_max, mx, sizeof mx);
  std::memcpy(d->edm_face_centre, point, sizeof point);
  d->whole_solid = 1;
  if (!whole_side_face(elec_tag, mn, mx, &d->elec_top_face)) return 0;
  MY_box_side_min_dist(elec_tag, dir, d->elec_box_min, d->elec_box_max);
  return 1;
}

int mcs_frame_from_electrodes(int direction, const double mn[3], const double mx[3], const double base[3],
                              int level, double m[9], double origin[3]) {
  double d[3], c[3];
  for (int i = 0; i < 3; i++) d[i] = mx[i] - mn[i], c[i] = (mn[i] + mx[i]) / 2;
  auto set = [&](double x0, double x1, double x2, double y0, double y1, double y2, double z0, double z1, double z2) {
    const double v[9] = {x0, x1, x2, y0, y1, y2, z0, z1, z2};
    std::memcpy(m, v, sizeof v);
  };
  // near, base or far along the axis by the level
  auto along = [&](double near_v, int axis, double far_v) {
    return level == 1 ? base[axis] : level == 2 ? far_v : near_v;
  };
  origin[0] = c[0], origin[1] = c[1], origin[2] = c[2];
  switch (direction) {
    case 1:
      if (d[0] >= d[1]) set(1, 0, 0, 0, -1, 0, 0, 0, -1); else set(0, 1, 0, 1, 0, 0, 0, 0, -1);
      origin[2] = along(mn[2], 2, mx[2]);
      return 1;
    case -1:
      if (d[0] >= d[1]) set(1, 0, 0, 0, 1, 0, 0, 0, 1); else set(0, 1, 0, -1, 0, 0, 0, 0, 1);
      origin[2] = along(mx[2], 2, mn[2]);
      return 1;
    case 2:
      if (d[0] >= d[2]) set(1, 0, 0, 0, 0, -1, 0, 1, 0); else set(0, 0, -1, -1, 0, 0, 0, 1, 0);
      origin[1] = along(mx[1], 1, mn[1]);
      return 1;
    case -2:
      if (d[0] >= d[2]) set(1, 0, 0, 0, 0, 1, 0, -1, 0); else set(0, 0, -1, 1, 0, 0, 0, -1, 0);
      origin[1] = along(mn[1], 1, mx[1]);
      return 1;
    case 3:
      if (d[1] >= d[2]) set(0, 1, 0, 0, 0, -1, -1, 0, 0); else set(0, 0, 1, 0, 1, 0, -1, 0, 0);
      origin[0] = along(mn[0], 0, mx[0]);
      return 1;
    case -3:
      if (d[1] >= d[2]) set(0, 1, 0, 0, 0, 1, 1, 0, 0); else set(0, 0, -1, 0, 1, 0, 1, 0, 0);
      origin[0] = along(mx[0], 0, mn[0]);
      return 1;
    default:
      return 0;
  }
}

int mcs_clearance_plane(const double axes[9], const double mn[3], const double mx[3], double clearance,
                         double point[3], double normal[3]) {
  double r[9];
  for (int i = 0; i < 9; i++) r[i] = round2(axes[i]);
  for (int i = 0; i < 3; i++) point[i] = normal[i] = 0;
  const double *x = r, *y = r + 3, *z = r + 6;
  auto unit = [](double v) { return v == 1 || v == -1; };
  auto is = [](const double *v, double a, double b, double c) { return v[0] == a && v[1] == b && v[2] == c; };
  if (is(z, 0, 0, 1) && (unit(x[0]) || unit(x[1]))) normal[2] = 1, point[2] = mx[2] + clearance;
  else if (is(z, 0, 0, -1) && (unit(x[0]) || unit(x[1]))) normal[2] = -1, point[2] = mn[2] - clearance;
  else if (is(z, 0, 1, 0) && (unit(x[0]) || unit(x[2]))) normal[1] = 1, point[1] = mx[1] + clearance;
  else if (is(z, 0, -1, 0) && (unit(x[0]) || unit(x[2]))) normal[1] = -1, point[1] = mn[1] - clearance;
  else if (is(z, 1, 0, 0) && (unit(y[1]) || unit(y[2]))) normal[0] = 1, point[0] = mx[0] + clearance;
  else if (is(z, -1, 0, 0) && (unit(y[1]) || unit(y[2]))) normal[0] = -1, point[0] = mn[0] - clearance;
  else return 0;
  return 1;
}

namespace {

// The frame the orientation gives over the electrodes' union box: axes and
// origin, and the clearance plane beyond the box along its Z axis. 0 for an
// orientation without a frame.
int frame_of_orientation(const elec_cam_data *list, int orientation, int origin_level, double clearance,
                         kx_mcs_frame *frame) {
  std::memset(frame, 0, sizeof *frame);
  double mn[3], mx[3];
  union_box(list, mn, mx);
  int direction = -1;
  double base[3] = {0, 0, 0};
  for (const elec_cam_data *p = list; p; p = p->next)
    if (p->elec_data.elec_dir != 0) {
      direction = p->elec_data.elec_dir;
      std::memcpy(base, p->elec_data.edm_face_centre, sizeof base);
      break;
    }
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(frame->axes, kIdentity, sizeof kIdentity);
  if (orientation == 1) {
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, frame->origin)) != 0 ||
        UF_CALL(UF_CSYS_ask_matrix_values(matrix, frame->axes)) != 0)
      return 0;
  } else if (orientation == 2) {
    if (!mcs_frame_from_electrodes(direction, mn, mx, base, origin_level, frame->axes, frame->origin))
      mcs_frame_from_electrodes(-1, mn, mx, base, origin_level, frame->axes, frame->origin);
  } else if (orientation != 0) {
    return 0;
  }
  mcs_clearance_plane(frame->axes, mn, mx, clearance, frame->clear_point, frame->clear_normal);
  // Electrodes read in their own frame (one shared, tilted with their part)
  // have their boxes and base there: the frame an upright electrode gets in
  // those axes, carried out with its clearance plane.
  if (orientation == 2 && list && list->elec_data.own_frame) kx_mcs_frame_to_absolute(list->elec_data.frame_axes, frame);
  return 1;
}

}  // namespace

int create_camgeom_mcs_add_clear_plane(const elec_cam_data *list, tag_t *mcs, int orientation, int origin_level,
                                       double clearance) {
  *mcs = NULL_TAG;
  kx_mcs_frame frame;
  int framed = frame_of_orientation(list, orientation, origin_level, clearance, &frame);
  if (framed) {
    *mcs = find_kx_mcs_of_frame(&frame);
    if (*mcs != NULL_TAG) return 1;
  }
  tag_t root = NULL_TAG, group = NULL_TAG;
  logical can = false;
  UF_CALL(UF_SETUP_ask_geom_root(current_setup(), &root));
  if (UF_CALL(UF_NCGEOM_create("TT", "MCS", &group)) != 0 || group == NULL_TAG ||
      UF_CALL(UF_NCGROUP_can_accept_member(root, group, &can)) != 0 || !can) {
    show_catalogue("create_camgeom_mcs_add_clear_plane_01:");
    return 0;
  }
  UF_CALL(UF_NCGROUP_accept_member(root, group));
  char name[UF_OBJ_NAME_BUFSIZE];
  free_kx_mcs_name(name, sizeof name);
  UF_CALL(UF_OBJ_set_name(group, name));
  tag_t csys = NULL_TAG;
  if (orientation == 1) {
    UF_CALL(UF_CSYS_ask_wcs(&csys));
  } else if (framed) {
    tag_t matrix = NULL_TAG;
    UF_CALL(UF_CSYS_create_matrix(frame.axes, &matrix));
    if (orientation == 0) UF_CALL(UF_CSYS_create_csys(frame.origin, matrix, &csys));
    else UF_CALL(UF_CSYS_create_temp_csys(frame.origin, matrix, &csys));
  }
  if (csys != NULL_TAG) {
    UF_CALL(UF_PARAM_set_tag_value(group, UF_PARAM_MCS, csys));
    UF_CALL(UF_CSYS_set_wcs(csys));
  }
  UF_CALL(UF_CAM_set_clear_plane_data(group, frame.clear_point, frame.clear_normal));
  UF_CALL(UF_UI_ONT_refresh());
  *mcs = group;
  return 1;
}

int MY_create_workpiec(const elec_cam_data *list, tag_t *workpiece, tag_t mcs) {
  std::vector<tag_t> solids;
  for (const elec_cam_data *p = list; p; p = p->next) solids.push_back(p->elec_data.elec_tag);
  return make_workpiece(solids, mcs, workpiece, "MY_create_workpiec_01:", "MY_create_workpiec_02:",
                        "MY_create_workpiec_03:");
}

int MY_create_single_workpiec(const elec_cam_data *rec, tag_t *workpiece, tag_t mcs) {
  std::vector<tag_t> solids;
  if (rec) solids.push_back(rec->elec_data.elec_tag);
  return make_workpiece(solids, mcs, workpiece, "MY_create_workpiec_01:", "MY_create_workpiec_02:",
                        "MY_create_workpiec_03:");
}

void front_and_side_start_points(const double mn[3], const double mx[3], const double axes[9], double front[3],
                                 double side[3], int *aligned) {
  int xs = 0, ys = 0;
  int xa = aligned_axis(axes, &xs), ya = aligned_axis(axes + 3, &ys);
  *aligned = xa >= 0 && ya >= 0 && xa != ya;
  if (!*aligned) return;
  for (int i = 0; i < 3; i++) front[i] = side[i] = (mn[i] + mx[i]) / 2;
  double beyond = ys > 0 ? mn[ya] - 10 : mx[ya] + 10;   // the side facing the MCS's minus Y
  front[ya] = side[ya] = beyond;
  side[xa] = xs > 0 ? mx[xa] : mn[xa];
}

namespace {

int start_point(const elec_cam_data *rec, tag_t mcs, double point[3], bool front_point) {
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  double origin[3], axes[9];
  // A frame that cannot be read leaves the point, reported.
  if (rec == nullptr || UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys)) != 0 ||
      UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, axes)) != 0)
    return 1;
  // A record read in its own frame has its box there: the frame's axes are
  // taken in those axes (where the frame turned with it lies along them)
  // and the point found carried out again.
  const cam_elec_data &d = rec->elec_data;
  double local[9];
  for (int r = 0; r < 3 && d.own_frame; r++)
    for (int i = 0; i < 3; i++)
      local[3 * r + i] = axes[3 * r] * d.frame_axes[3 * i] + axes[3 * r + 1] * d.frame_axes[3 * i + 1] +
                         axes[3 * r + 2] * d.frame_axes[3 * i + 2];
  double front[3], side[3];
  int aligned = 0;
  front_and_side_start_points(d.elec_box_min, d.elec_box_max, d.own_frame ? local : axes, front, side, &aligned);
  if (aligned) elec_point_to_absolute(rec, front_point ? front : side, point);
  return 1;
}

}  // namespace

int ask_front_start_point(const elec_cam_data *rec, tag_t mcs, double point[3]) {
  return start_point(rec, mcs, point, true);
}

int ask_side_start_point(const elec_cam_data *rec, tag_t mcs, double point[3]) {
  return start_point(rec, mcs, point, false);
}

namespace {

// The blank offsets of the MCS axes on the absolute axes for the code; false
// for a code outside the table.
bool allowance_on_absolute_axes(int code, const double o[3], double a[3]) {
  const double x = o[0], y = o[1], z = o[2];
  int axis = code / 100, ref = code % 100;
  if (axis < 1 || axis > 6 || ref < 1 || ref > 4) return false;
  bool odd = ref % 2 == 1;
  if (axis <= 2) a[0] = odd ? x : y, a[1] = odd ? y : x, a[2] = z;
  else if (axis <= 4) a[0] = odd ? x : y, a[1] = z, a[2] = odd ? y : x;
  else a[0] = z, a[1] = odd ? y : x, a[2] = odd ? x : y;
  return true;
}

}  // namespace

int create_check_bloc(const elec_cam_data *list, int code, const double offsets[3], int layer, tag_t *blocks) {
  double grow[3];
  if (!allowance_on_absolute_axes(code, offsets, grow)) return 0;
  if (layer < 1 || layer > 256) {
    show_catalogue("create_check_bloc_02:");
    layer = 230;
  }
  int i = 0;
  // Electrodes read in their own frame (one for all of them) have their
  // boxes, the code and so their blocks along it.
  const double *axes = list && list->elec_data.own_frame ? list->elec_data.frame_axes : nullptr;
  std::vector<cam_box_solid> boxes = cam_box_solids(UF_PART_ask_display_part(), axes);
  for (const elec_cam_data *e = list; e; e = e->next, i++) {
    double mn[3], mx[3];
    for (int k = 0; k < 3; k++)
      mn[k] = e->elec_data.elec_box_min[k] - grow[k], mx[k] = e->elec_data.elec_box_max[k] + grow[k];
    bool failed = false;
    tag_t body = cam_existing_block(boxes, mn, mx, &failed);
    if (failed) return 0;
    if (body == NULL_TAG) {
      body = cam_new_check_block(mn, mx, axes, layer);
      if (body == NULL_TAG) return 0;
      // A later electrode wanting the same block finds this one, as a walk
      // of the part after it was made would.
      cam_box_solid made;
      if (cam_read_box_solid(body, &made, axes) || made.unreadable) boxes.push_back(made);
    }
    blocks[i] = body;
  }
  return 1;
}

int create_single_solid_workpiece_add_check_geo(const elec_cam_data *rec, const elec_cam_data *list,
                                                const tag_t *blocks, tag_t *workpiece, tag_t mcs) {
  std::vector<tag_t> solids, checks;
  if (rec) solids.push_back(rec->elec_data.elec_tag);
  if (!make_workpiece(solids, mcs, workpiece, "create_single_solid_workpiece_add_check_geo_01:",
                      "create_single_solid_workpiece_add_check_geo_02:",
                      "create_single_solid_workpiece_add_check_geo_03:"))
    return 0;
  int i = 0;
  for (const elec_cam_data *e = list; e; e = e->next, i++)
    if (e != rec && blocks[i] != NULL_TAG) checks.push_back(blocks[i]);
  if (!checks.empty()) {
    int n = static_cast<int>(checks.size());
    UF_CAMGEOM_app_data_p_t *app = nullptr;
    if (!MY_init_app_dat(n, &app)) {
      show_catalogue("create_single_solid_workpiece_add_check_geo_06:");
      return 0;
    }
    int failed = UF_CALL(UF_CAMGEOM_append_items(*workpiece, UF_CAM_check, n, checks.data(), app));
    MY_free_app_dat(n, app);
    if (failed) {
      show_catalogue("create_single_solid_workpiece_add_check_geo_06:");
      return 0;
    }
  }
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}
