// Turning exported copies into their machining position: the first turn by
// the direction code brings the burn direction onto -Z, the second turns
// about +Z by the corner rules; copies marked with machining-axis faces or
// placed by their bottom face are turned by those faces. Every turn acts on
// the whole export list at once.
#define UF_CALL_SOURCE exchange_call_source()

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "exchange.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"

namespace {

const double kDegrees = 57.29577951308235;

// Index of a direction code in the rule tables, -1 outside them.
int dir_row(int dir) {
  static const int kCodes[] = {1, 2, 3, -3, -2, -1};
  for (int i = 0; i < 6; ++i)
    if (kCodes[i] == dir) return i;
  return -1;
}

void show_key(const char *key, const char *catalogue) {
  if (catalogue) MY_show_catalogue_text(key, catalogue);
}

void apply12(const double m[12], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
}

void rotate_vector(const double m[12], const double v[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * v[0] + m[4 * i + 1] * v[1] + m[4 * i + 2] * v[2];
}

// A rotation matrix about the line through the point; 0 when the host
// refuses it.
int rotation(const double point[3], const double axis[3], double degrees, double m[12]) {
  int status = 0;
  uf5945(point, axis, &degrees, m, &status);
  return status == 0;
}

// Transforms the objects by the matrix, on their layers, without trace
// curves; the host's status.
int transform(const double m[12], tag_t *objects, int count) {
  int move = 1, layer = 0, trace = 2, status = 0;
  uf5947(m, objects, &count, &move, &layer, &trace, nullptr, nullptr, &status);
  return status;
}

// The record's box ranges swapped in X and Y about its centre.
void swap_xy(spark_layout_record *rec) {
  double hx = (rec->elec_box_max[0] - rec->elec_box_min[0]) / 2;
  double hy = (rec->elec_box_max[1] - rec->elec_box_min[1]) / 2;
  const double *c = rec->elec_center;
  rec->elec_box_min[0] = c[0] - hy;
  rec->elec_box_max[0] = c[0] + hy;
  rec->elec_box_min[1] = c[1] - hx;
  rec->elec_box_max[1] = c[1] + hx;
}

// The face of each machining-axis mark on the solid (last one wins).
struct AxisFaces {
  tag_t pos_z_cyl, neg_z_cyl, pos_z, neg_z, pos_x, pos_y;
};

// False when the face list cannot be read (reported): a face left out may
// be the one the turn goes by.
bool find_axis_faces(tag_t solid, AxisFaces *faces) {
  memset(faces, 0, sizeof *faces);
  uf_list_p_t list = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) != 0) return false;
  int count = 0;
  bool whole = UF_CALL(UF_MODL_ask_list_count(list, &count)) == 0;
  struct Mark {
    const char *title;
    tag_t *slot;
  } marks[] = {{"INPUT_POS_Z_DIR_CYLINDER_FACE", &faces->pos_z_cyl}, {"INPUT_NEG_Z_DIR_CYLINDER_FACE", &faces->neg_z_cyl},
               {"INPUT_POS_Z_DIR_FACE", &faces->pos_z},              {"INPUT_NEG_Z_DIR_FACE", &faces->neg_z},
               {"INPUT_POS_X_DIR_FACE", &faces->pos_x},              {"INPUT_POS_Y_DIR_FACE", &faces->pos_y}};
  for (int i = 0; whole && i < count; ++i) {
    tag_t face = NULL_TAG;
    whole = UF_CALL(UF_MODL_ask_list_item(list, i, &face)) == 0;
    for (Mark &m : marks) {
      int value = 0;
      if (whole && read_obj_int_att(face, m.title, &value) && value == 1) *m.slot = face;
    }
  }
  UF_MODL_delete_list(&list);
  return whole;
}

int face_direction(tag_t face, double dir[3]) {
  int type = 0, norm_dir = 0;
  double point[3], box[6], radius = 0, rad_data = 0;
  return UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) == 0;
}

// The signed angle from a to b about the axis, in degrees.
double angle_about(const double a[3], const double b[3], const double axis[3]) {
  double c[3];
  MY_cross_product(a, b, c);
  double s = c[0] * axis[0] + c[1] * axis[1] + c[2] * axis[2];
  double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return atan2(s, d) * kDegrees;
}

// The rotation about the line through the point that brings from onto to;
// `fallback_axis` when they are parallel (180 degrees when opposite).
int rotation_onto(const double point[3], const double from[3], const double to[3], const double fallback_axis[3],
                  double m[12]) {
  double axis[3];
  MY_cross_product(to, from, axis);
  double len = sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (len < 1e-5) {
    double dot = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
    return rotation(point, fallback_axis, dot < 0 ? 180.0 : 0.0, m);
  }
  for (double &a : axis) a /= len;
  return rotation(point, axis, -angle_about(to, from, axis), m);
}

// Analysis of a turned copy by the methods in order; a record from the box
// when none answers.
}  // namespace

int MY_analyse_turned_copy(tag_t copy, spark_layout_record *rec, int compute_type, int last_method) {
  spark_layout_record *next = rec->next;
  for (int method = 1; method <= last_method; ++method) {
    int ok = compute_type ? MY_analy_elec_pw_data_dist(copy, rec, method) : MY_analy_elec_pw_data(copy, rec, method);
    if (ok) {
      rec->next = next;
      return 1;
    }
  }
  double min[3], max[3];
  if (!MY_solid_box_dist_method(copy, min, max)) return 0;
  MY_init_elec_pw_data(rec);
  rec->next = next;
  rec->elec_tag = copy;
  rec->elec_dir = -1;
  for (int k = 0; k < 3; ++k) {
    rec->elec_box_min[k] = min[k];
    rec->elec_box_max[k] = max[k];
    rec->elec_center[k] = rec->elec_point[k] = (min[k] + max[k]) / 2;
  }
  rec->elec_point[2] = max[2];
  return 1;
}

int MY_first_turn_record(spark_layout_record *rec, double axis[3], double *degrees) {
  int axis_index = -1;
  axis[0] = axis[1] = axis[2] = 0;
  *degrees = 0;
  if (rec->elec_dir == 0 || !layout_first_turn(rec->elec_dir, &axis_index, degrees)) return 0;
  if (axis_index >= 0) axis[axis_index] = 1;
  return layout_first_turn_record(rec);
}

int MY_default_second_turn(int dir, double x_size, double y_size, int corner) {
  return layout_second_turn(LAYOUT_RULE_CHAMFER_CORNER, dir, x_size, y_size, corner, 0);
}

int MY_corner_second_turn(int dir, int q, int r) {
  int k = 0;
  if (dir == 1 || dir == -2) k = 1;
  else if (dir == 2 || dir == -1) k = -1;
  else if (dir == 3) k = -2;
  return 90 * (((q + r + k) % 4 + 4) % 4);
}

int MY_side_face_second_turn(int dir, int face, double x_size, double y_size) {
  return layout_second_turn(LAYOUT_RULE_SIDE_FACE, dir, x_size, y_size, 0, face);
}

int MY_corner_pair_second_turn(int dir, int q, int m) {
  // pairs (q, m): 1,2  1,4  2,1  2,3  3,2  3,4  4,1  4,3; -1 for "none"
  static const int kPairs[8][2] = {{1, 2}, {1, 4}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 1}, {4, 3}};
  static const int kTurns[4][8] = {
      {180, 90, 180, 270, 270, -1, 90, -1},   // 1 and -2
      {-1, 270, -1, 90, 90, 180, 270, 180},   // 2 and -1
      {270, 180, 270, -1, -1, 90, 180, 90},   // 3
      {90, -1, 90, 180, 180, 270, -1, 270},   // -3
  };
  int row = (dir == 1 || dir == -2) ? 0 : (dir == 2 || dir == -1) ? 1 : dir == 3 ? 2 : dir == -3 ? 3 : -1;
  if (row < 0) return 0;
  for (int col = 0; col < 8; ++col)
    if (kPairs[col][0] == q && kPairs[col][1] == m) return kTurns[row][col] < 0 ? 0 : kTurns[row][col];
  return 0;
}

void map_box_corners(const double matrix[12], double a[3], double b[3]) {
  double pa[3], pb[3];
  apply12(matrix, a, pa);
  apply12(matrix, b, pb);
  for (int k = 0; k < 3; ++k) {
    a[k] = pa[k] < pb[k] ? pa[k] : pb[k];
    b[k] = pa[k] < pb[k] ? pb[k] : pa[k];
  }
}

int MY_turn_by_face_axis(tag_t solid, tag_t *objects, int count, const char *catalogue, double matrix_out[12]) {
  int marked = 0;
  // a mark that could not be read (reported) is no unmarked electrode, and a
  // face whose mark could not be read may be the one the turn goes by
  const int failed_before = MY_attribute_call_failures();
  if (!read_obj_int_att(solid, "HAVE_SET_SOLID_FACE_AXIS", &marked) || marked == 0) {
    if (MY_attribute_call_failures() == failed_before)
      show_key("spark_nest_rows_rotate_set_solid_face_axi_01:", catalogue);
    return 0;
  }
  AxisFaces faces;
  if (!find_axis_faces(solid, &faces) || MY_attribute_call_failures() != failed_before) return 0;
  double v[3];
  bool have_z = false;
  struct ZSource {
    tag_t face;
    double sign;
  } sources[] = {{faces.pos_z_cyl, 1}, {faces.neg_z_cyl, -1}, {faces.pos_z, 1}, {faces.neg_z, -1}};
  for (const ZSource &s : sources)
    if (!have_z && s.face != NULL_TAG && face_direction(s.face, v)) {
      for (double &x : v) x *= s.sign;
      have_z = true;
    }
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(solid, box)) != 0) return 0;
  const double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  const double x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0}, z_axis[3] = {0, 0, 1};
  double first[12], second[12], combined[12];
  bool two = false;
  if (have_z) {
    if (!MY_unit_vector(v, v) || !rotation_onto(centre, v, z_axis, x_axis, first)) {
      show_key("spark_nest_rows_rotate_set_solid_face_axi_02:", catalogue);
      return 0;
    }
    tag_t side = faces.pos_x != NULL_TAG ? faces.pos_x : faces.pos_y;
    double d[3];
    if (side != NULL_TAG && face_direction(side, d)) {
      double turned[3];
      rotate_vector(first, d, turned);
      turned[2] = 0;   // about +Z only the part across it counts
      if (MY_unit_vector(turned, turned)) {
        const double *target = faces.pos_x != NULL_TAG ? x_axis : y_axis;
        if (!rotation(centre, z_axis, -angle_about(target, turned, z_axis), second)) {
          show_key("spark_nest_rows_rotate_set_solid_face_axi_02:", catalogue);
          return 0;
        }
        two = true;
      }
    }
  } else {
    double dx[3], dy[3];
    if (faces.pos_x == NULL_TAG || faces.pos_y == NULL_TAG || !face_direction(faces.pos_x, dx) ||
        !face_direction(faces.pos_y, dy))
      return 0;   // not enough marks: refused without a message
    if (!MY_unit_vector(dy, dy) || !rotation_onto(centre, dy, y_axis, z_axis, first)) {
      show_key("spark_nest_rows_rotate_set_solid_face_axi_02:", catalogue);
      return 0;
    }
    double turned[3];
    rotate_vector(first, dx, turned);
    turned[1] = 0;
    if (MY_unit_vector(turned, turned)) {
      if (!rotation(centre, y_axis, -angle_about(x_axis, turned, y_axis), second)) {
        show_key("spark_nest_rows_rotate_set_solid_face_axi_02:", catalogue);
        return 0;
      }
      two = true;
    }
  }
  if (two)
    uf5942(first, second, combined);
  else
    memcpy(combined, first, sizeof combined);
  int status = transform(combined, objects, count);
  if (status == UF_TRNS_STATUS_FAILED) {
    show_key("spark_nest_rows_rotate_set_solid_face_axi_03:", catalogue);
    char text[32];
    snprintf(text, sizeof text, "%d", status);
    MY_show_message(text);
    return 0;
  }
  if (status != 0) return 0;
  if (matrix_out) memcpy(matrix_out, combined, sizeof combined);
  return 1;
}

int MY_turn_by_bottom_face(tag_t solid, tag_t bottom_face, tag_t *objects, int count) {
  if (solid == NULL_TAG) {
    MY_show_message("传入的实体为空的, (elec_pw_rotate_bot_face_elec_and_clamp_any)");
    return 0;
  }
  if (bottom_face == NULL_TAG) {
    MY_show_message("传入的电极底面为空的, (elec_pw_rotate_bot_face_elec_and_clamp_any)");
    return 0;
  }
  double frame[9];
  if (!MY_get_elec_bot_face_matrix(solid, bottom_face, frame)) {
    MY_show_message("取出电极的矩阵失败!");
    return 0;
  }
  // Rows X, -Y, -Z: the frame's X and its reversed Y and Z become the
  // absolute axes.
  double m[12] = {frame[0],  frame[1],  frame[2],  0, -frame[3], -frame[4],
                  -frame[5], 0,         -frame[6], -frame[7],  -frame[8], 0};
  if (transform(m, objects, count) != 0) {
    MY_show_message("执行平移指令错误!");
    return 0;
  }
  return 1;
}

/* The axis code of the copy's side-chamfer face (ELEC_SIDE_KZ_FACE), 0
   without one; -1 when the faces cannot be listed (reported): an electrode
   whose chamfer face was not read is not one without a chamfer. */
static int side_chamfer_face_code(tag_t copy) {
  int side_face = 0;
  tag_t face = NULL_TAG;
  uf_list_p_t list = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(copy, &list)) != 0) return -1;
  int n = 0;
  bool whole = UF_CALL(UF_MODL_ask_list_count(list, &n)) == 0;
  for (int i = 0; whole && i < n && face == NULL_TAG; ++i) {
    tag_t f = NULL_TAG;
    char text[FRAME_ATTR_TEXT_BUFSIZE];
    int value = 0;
    whole = UF_CALL(UF_MODL_ask_list_item(list, i, &f)) == 0;
    if (whole &&
        (read_obj_int_att(f, "ELEC_SIDE_KZ_FACE", &value) || read_obj_string_att(f, "ELEC_SIDE_KZ_FACE", text)))
      face = f;
  }
  UF_MODL_delete_list(&list);
  if (!whole) return -1;
  if (face != NULL_TAG && !ask_face_axis_code(face, &side_face)) side_face = 0;
  return side_face;
}

/* An electrode without a chamfer corner is named in the listing (its layer
   and name); it is then turned as one with its chamfer in corner 4. */
static void note_missing_chamfer_corner(const turn_settings *settings, tag_t copy) {
  char t[4][FRAME_TEXT_BUFSIZE];
  static const char *const kKeys[] = {"spark_nest_rows_rotat_04:", "spark_nest_rows_rotat_05:",
                                      "spark_nest_rows_rotat_06:", "spark_nest_rows_rotat_07:"};
  bool read = true;
  for (int i = 0; i < 4; ++i) read = read && read_lang_text(kKeys[i], t[i], settings->catalogue);
  if (!read) return;
  char name[FRAME_TEXT_BUFSIZE] = "";
  UF_OBJ_disp_props_t props;
  props.layer = 0;
  tag_t named = settings->electrode != NULL_TAG ? settings->electrode : copy;
  // the line names layer 0 for a layer not read: the failure is listed
  UF_CALL(UF_OBJ_ask_display_properties(named, &props));
  if (MY_read_object_name(named, name) <= 0 || !name[0]) snprintf(name, sizeof name, "%s", t[0]);
  char line[5 * FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, "\n%s %d %s %s %s", t[1], props.layer, t[2], name, t[3]);
  MY_write_listing_window(line);
}

/* The second turn, about Z, in degrees (0 to 359), for the direction the
   electrode had before its first turn: by the corner pair, the chamfer
   position's rule or the default rule. */
static int second_turn_degrees(const spark_layout_record *rec, int dir, const turn_settings *settings, tag_t copy,
                               bool pair, int side_face) {
  double x = rec->elec_box_max[0] - rec->elec_box_min[0];
  double y = rec->elec_box_max[1] - rec->elec_box_min[1];
  int second = 0;
  int q = rec->chamfer_corner;
  if (pair) {
    second = MY_corner_pair_second_turn(dir, q, rec->arc_corner);
  } else if (settings->flip) {
    second = 0;
  } else if (settings->chamfer_position == 1 || (settings->chamfer_position >= 3 && settings->chamfer_position <= 6)) {
    int r = settings->chamfer_position == 1 ? 3 : settings->chamfer_position - 2;
    if (q == 0) {
      note_missing_chamfer_corner(settings, copy);
      q = 4;
    }
    second = MY_corner_second_turn(dir, q, r);
  } else if (settings->chamfer_position == 2) {
    second = MY_side_face_second_turn(dir, side_face, x, y);
  } else {
    second = MY_default_second_turn(dir, x, y, q);
  }
  return second % 360;
}

static void show_turn_fault(bool pair, const char *pair_text, const char *key, const char *catalogue) {
  if (pair)
    MY_show_message(pair_text);
  else
    show_key(key, catalogue);
}

/* The first turn (about the record's axis) and the second (about Z) made
   into one and applied to the objects; 0 after the message when a matrix
   or the move fails. */
static int apply_turns(spark_layout_record *rec, tag_t *objects, int count, const turn_settings *settings,
                       clamp_frame *frame, bool pair, const double axis[3], double first_degrees, int second) {
  const char *catalogue = settings->catalogue;
  double m1[12], m2[12], m[12];
  bool has_first = first_degrees != 0;
  if (has_first && !rotation(rec->elec_center, axis, first_degrees, m1)) {
    show_turn_fault(pair, "计算旋转阵矩错误", "spark_nest_rows_rotat_01:", catalogue);
    return 0;
  }
  const double z_axis[3] = {0, 0, 1};
  if (second != 0 && !rotation(rec->elec_center, z_axis, second, m2)) {
    show_turn_fault(pair, "计算旋转阵矩错误", "spark_nest_rows_rotat_01:", catalogue);
    return 0;
  }
  if (!has_first && second == 0) return 1;
  if (has_first && second != 0)
    uf5942(m1, m2, m);
  else
    memcpy(m, has_first ? m1 : m2, sizeof m);
  int status = transform(m, objects, count);
  if (status != 0) {
    show_turn_fault(pair, "执行旋转指令错误!", "spark_nest_rows_rotat_02:", catalogue);
    if (has_first && second != 0) {
      char text[32];
      snprintf(text, sizeof text, "%d", status);
      MY_show_message(text);
    }
    return 0;
  }
  if (second == 90 || second == 270) swap_xy(rec);
  if (frame->used) map_box_corners(m, frame->min, frame->max);
  return 1;
}

int MY_turn_export_list(spark_layout_record *rec, tag_t *objects, int count, const turn_settings *settings,
                        clamp_frame *frame) {
  const char *catalogue = settings->catalogue;
  tag_t copy = objects[0];
  int marked = 0;
  // a mark or side face that could not be read (reported) would turn the
  // electrode by another road
  const int failed_before = MY_attribute_call_failures();
  const int have_marks = read_obj_int_att(copy, "HAVE_SET_SOLID_FACE_AXIS", &marked);
  if (MY_attribute_call_failures() != failed_before) return 0;
  if (have_marks && marked != 0) {
    double m[12];
    if (!MY_turn_by_face_axis(copy, objects, count, catalogue, m)) return 0;
    if (!MY_analyse_turned_copy(copy, rec, settings->compute_type, 3)) return 0;
    if (frame->used) map_box_corners(m, frame->min, frame->max);
    return 1;
  }
  bool pair = settings->corner_pair && rec->arc_corner != 0;
  if (rec->elec_dir == 0) rec->elec_dir = 1;
  if (settings->flip && !pair) {
    // The half turn about Y for every electrode: its direction counts as +Z.
    rec->elec_dir = 1;
  }
  if (dir_row(rec->elec_dir) < 0) {
    show_turn_fault(pair, "错误!铜公摆向与轴不垂直!", "spark_nest_rows_rotat_03:", catalogue);
    return 0;
  }
  int side_face = 0;
  if (!pair && !settings->flip && settings->chamfer_position == 2) side_face = side_chamfer_face_code(copy);
  if (side_face < 0 || MY_attribute_call_failures() != failed_before) return 0;
  int dir = rec->elec_dir;
  double axis[3], first_degrees = 0;
  MY_first_turn_record(rec, axis, &first_degrees);
  int second = second_turn_degrees(rec, dir, settings, copy, pair, side_face);
  return apply_turns(rec, objects, count, settings, frame, pair, axis, first_degrees, second);
}

int MY_move_objects(tag_t *objects, int count, const double translation[3]) {
  double t[3] = {translation[0], translation[1], translation[2]};
  return elec_pw_tran_more_solid(objects, nullptr, t, count, 1);
}
