/* The electrode layout's turning routines and the spark counts of its
   layout record. */
#define UF_CALL_SOURCE "spark_nest_rows"

#include "layout_turns.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_trns.h"

#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"
/* Straight edges of a base face taken into account, and the shortest. */
#define BASE_EDGE_ROOM 50
#define BASE_EDGE_MIN_LENGTH 1.0
#define RADIANS_TO_DEGREES 57.29577951308235
/* A key of config.def not read yet. */
#define NOT_READ -999.0

/* ---- spark counts ---- */

/* config.def key | default, read once per load */
static struct {
  const char *key;
  double value;
} s_defaults[6] = {
    {"elec_rough_number:", NOT_READ}, {"elec_middle_number:", NOT_READ}, {"elec_finish_number:", NOT_READ},
    {"elec_rough_space:", NOT_READ},  {"elec_middle_space:", NOT_READ},  {"elec_finish_space:", NOT_READ},
};

static int read_defaults(void) {
  for (int i = 0; i < 6; ++i) {
    if (s_defaults[i].value != NOT_READ) continue;
    double value = 0.0;
    // Counts are whole numbers 0 or more (a fraction is no count: said, 0);
    // gaps are 0 or negative as the presets enter them (a positive one is
    // taken as it stands).
    int count = 0;
    if (i < 3 ? !MY_read_config_code(s_defaults[i].key, &count, CONFIG_FILE, 0, 1000, 0)
              : !MY_read_config_value_in(s_defaults[i].key, &value, CONFIG_FILE, -100.0, 100.0, 0.0))
      return 0;
    s_defaults[i].value = i < 3 ? count : value;
  }
  return 1;
}

int fill_elec_spark_counts(spark_layout_record *rec) {
  if (!read_defaults()) return 0;
  spark_attr_record attrs;
  // A gap or count that is there but cannot be read is no gap of 0: the
  // record would letter "0" and lay out the wrong number of copies.
  if (!MY_read_elec_attr_record(rec->elec_tag, &attrs)) return 0;
  int counts_present = attrs.have_rough_number || attrs.have_finish_number || attrs.have_middle_number;
  rec->rough_count = rec->middle_count = rec->finish_count = rec->t_rough_count = rec->t_finish_count = 0;
  rec->rough_space = rec->middle_space = rec->finish_space = rec->t_rough_space = rec->t_finish_space = 0.0;
  if (attrs.have_t_rough_number) {
    rec->t_rough_count = attrs.t_rough_number;
    rec->t_rough_space = attrs.t_rough_space;
  }
  if (attrs.have_t_finish_number) {
    rec->t_finish_count = attrs.t_finish_number;
    rec->t_finish_space = attrs.t_finish_space;
  }
  if (counts_present) {
    rec->rough_count = attrs.rough_number;
    rec->middle_count = attrs.middle_number;
    rec->finish_count = attrs.finish_number;
    rec->rough_space = attrs.rough_space;
    rec->middle_space = attrs.middle_space;
    rec->finish_space = attrs.finish_space;
  } else if (!attrs.have_t_rough_number) {
    // whole counts 0..1000, as their reader took them
    rec->rough_count = static_cast<int>(s_defaults[0].value);
    rec->middle_count = static_cast<int>(s_defaults[1].value);
    rec->finish_count = static_cast<int>(s_defaults[2].value);
    rec->rough_space = s_defaults[3].value;
    rec->middle_space = s_defaults[4].value;
    rec->finish_space = s_defaults[5].value;
  }
  return 1;
}

void layout_take_back(UF_UNDO_mark_id_t mark, int failures_before) {
  if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  if (MY_reported_call_failures() > failures_before)
    MY_show_message("电极没有全部分析和转正, 没有排位, 所选电极保持原样, 请查看信息窗口!");
}

/* ---- analysis after a turn ---- */

int reanalyse_turned_elec(const layout_turn_settings *settings, tag_t solid, spark_layout_record *rec) {
  for (int method = 1; method <= 2; ++method) {
    int analysed = settings->compute_type == 0 ? MY_analy_elec_pw_data(solid, rec, method)
                                               : MY_analy_elec_pw_data_dist(solid, rec, method);
    if (analysed) return fill_elec_spark_counts(rec);
  }
  double min[3], max[3];
  int boxed = settings->compute_type == 0 ? MY_solid_box_iso(solid, min, max) : MY_solid_box_dist_method(solid, min, max);
  if (!boxed) return 0;
  MY_init_elec_pw_data(rec);
  rec->elec_tag = solid;
  rec->elec_dir = -1;
  for (int a = 0; a < 3; ++a) {
    rec->elec_box_min[a] = min[a];
    rec->elec_box_max[a] = max[a];
    rec->elec_center[a] = (min[a] + max[a]) / 2.0;
  }
  rec->elec_point[0] = rec->elec_center[0];
  rec->elec_point[1] = rec->elec_center[1];
  rec->elec_point[2] = max[2];
  rec->abnormal_elec = 1;
  return fill_elec_spark_counts(rec);
}

/* ---- transforms ---- */

/* Transforms the solid (or makes a turned copy on copy_layer that takes the
   source's name and electrode attributes); 1 with the resulting body, 0
   with the host's status. */
static int turn_solid(const double matrix[12], tag_t solid, int copy, int copy_layer, tag_t *result, int *status) {
  int n = 1, mode = copy ? 2 : 1, layer = 0, trace = 2;
  tag_t made = NULL_TAG, trace_group = NULL_TAG;
  *status = 0;
  uf5947(matrix, &solid, &n, &mode, &layer, &trace, &made, &trace_group, status);
  if (*status == UF_TRNS_STATUS_FAILED) return 0;
  *result = solid;
  if (!copy) return 1;
  *result = made;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // a name that cannot be read is reported, not taken for none
  if (MY_read_object_name(solid, name) > 0) UF_CALL(UF_OBJ_set_name(made, name));
  // a record read short is not written: it would take the unread titles off
  // the copy (the failed read is reported and counted)
  spark_attr_record attrs;
  if (MY_read_elec_attr_record(solid, &attrs)) MY_write_elec_attr_record(made, &attrs);
  if (copy_layer >= 1 && copy_layer <= 256) UF_CALL(UF_OBJ_set_layer(made, copy_layer));
  return 1;
}

static void show_status(int status) {
  char number[32];
  snprintf(number, sizeof number, "%d", status);
  MY_show_message(number);
}

/* ---- turn by the base face's edges ---- */

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

int base_edges_x_axis(const double (*edges)[2][3], int count, double x_axis[3]) {
  if (count <= 0) return 0;
  int order[BASE_EDGE_ROOM];
  double length[BASE_EDGE_ROOM], unit[BASE_EDGE_ROOM][3];
  if (count > BASE_EDGE_ROOM) count = BASE_EDGE_ROOM;
  for (int i = 0; i < count; ++i) {
    double d[3] = {edges[i][1][0] - edges[i][0][0], edges[i][1][1] - edges[i][0][1], edges[i][1][2] - edges[i][0][2]};
    length[i] = sqrt(dot3(d, d));
    for (int a = 0; a < 3; ++a) unit[i][a] = length[i] > 0 ? d[a] / length[i] : 0.0;
    int at = i;
    while (at > 0 && length[order[at - 1]] < length[i]) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = i;
  }
  int chosen = order[0];
  for (int i = 0; i < count; ++i) {
    int partner = 0;
    for (int j = i + 1; j < count && !partner; ++j) partner = fabs(dot3(unit[order[i]], unit[order[j]])) <= 0.001;
    if (partner) {
      chosen = order[i];
      break;
    }
  }
  memcpy(x_axis, unit[chosen], sizeof unit[chosen]);
  return 1;
}

/* The straight edges of the face longer than 1 (at most 50). */
static int face_straight_edges(tag_t face, double (*edges)[2][3]) {
  uf_list_p_t list = NULL;
  int n = 0, found = 0;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &list)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  for (int i = 0; i < n && found < BASE_EDGE_ROOM; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0, verts = 0;
    UF_CALL(UF_MODL_ask_list_item(list, i, &edge));
    if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) != 0 || type != UF_MODL_LINEAR_EDGE) continue;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, edges[found][0], edges[found][1], &verts)) != 0 || verts != 2) continue;
    if (MY_point_dist(edges[found][0], edges[found][1]) > BASE_EDGE_MIN_LENGTH) ++found;
  }
  UF_MODL_delete_list(&list);
  return found;
}

int align_elec_to_base_edges(const layout_turn_settings *settings, tag_t solid, tag_t face,
                             spark_layout_record *rec, int copy, int copy_layer) {
  double edges[BASE_EDGE_ROOM][2][3], x_axis[3];
  int count = face_straight_edges(face, edges);
  if (!base_edges_x_axis(edges, count, x_axis)) {
    tag_t matrix_tag = NULL_TAG;
    double values[9];
    if (UF_CALL(UF_CSYS_ask_matrix_of_object(face, &matrix_tag)) != 0 ||
        UF_CALL(UF_CSYS_ask_matrix_values(matrix_tag, values)) != 0) {
      MY_show_message("取出元体的矩阵失败!");
      return 0;
    }
    memcpy(x_axis, values, sizeof x_axis);
  }
  double point[3], normal[3], z_axis[3], y_axis[3], rows[9];
  if (!MY_ask_face_mid_point_normal(face, point, normal)) return 0;
  for (int a = 0; a < 3; ++a) z_axis[a] = -normal[a];
  MY_cross_product(z_axis, x_axis, y_axis);
  if (UF_CALL(UF_MTX3_initialize(x_axis, y_axis, rows)) != 0) return 0;
  double matrix[12] = {rows[0], rows[1], rows[2], 0, rows[3], rows[4], rows[5], 0, rows[6], rows[7], rows[8], 0};
  tag_t turned = NULL_TAG;
  int status = 0;
  if (!turn_solid(matrix, solid, copy, copy_layer, &turned, &status)) {
    MY_show_message("执行平移指令错误!");
    return 0;
  }
  return reanalyse_turned_elec(settings, turned, rec);
}

/* ---- turn by the faces marked for the machining axes ---- */

/* attribute title | the face direction is reversed */
static const struct {
  const char *title;
  int reversed;
} kZFaces[4] = {{"INPUT_POS_Z_DIR_CYLINDER_FACE", 0},
                {"INPUT_NEG_Z_DIR_CYLINDER_FACE", 1},
                {"INPUT_POS_Z_DIR_FACE", 0},
                {"INPUT_NEG_Z_DIR_FACE", 1}};

/* The last face of the solid whose integer attribute of the title is 1. */
static tag_t last_marked_face(tag_t solid, const char *title) {
  uf_list_p_t list = NULL;
  int n = 0;
  tag_t found = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) != 0) return NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    int value = 0;
    UF_CALL(UF_MODL_ask_list_item(list, i, &face));
    if (read_obj_int_att(face, title, &value) && value == 1) found = face;
  }
  UF_MODL_delete_list(&list);
  return found;
}

static int face_direction(tag_t face, double dir[3]) {
  int type = 0, norm_dir = 0;
  double point[3], box[6], radius = 0, rad_data = 0;
  return UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) == 0;
}

/* The turn about axis through the origin that brings v onto target:
   axis = target x v; angle = minus the angle from target to v (degrees).
   A v along target gives axis `fallback` and 0 or 180. */
static void turn_onto(const double target[3], const double v[3], const double fallback[3], double axis[3],
                      double *degrees) {
  MY_cross_product(target, v, axis);
  if (MY_equal_in_tol(sqrt(dot3(axis, axis)), 0.0, 1e-5)) {
    memcpy(axis, fallback, 3 * sizeof(double));
    *degrees = dot3(v, target) < 0 ? 180.0 : 0.0;
    return;
  }
  double angle = 0.0;
  UF_CALL(UF_VEC3_angle_between(target, v, axis, &angle));
  *degrees = -angle * RADIANS_TO_DEGREES;
}

/* v turned about axis by degrees. */
static void turn_vector(const double axis[3], double degrees, const double v[3], double out[3]) {
  double m[9];
  if (UF_CALL(UF_MTX3_rotate_about_axis(axis, degrees / RADIANS_TO_DEGREES, m)) != 0) {
    memcpy(out, v, 3 * sizeof(double));
    return;
  }
  UF_MTX3_vec_multiply(v, m, out);
}

/* The second turn about `about` bringing v (turned by the first turn, its
   component along `about` dropped) onto target; 0 when nothing is left. */
static int second_turn(const double about[3], const double target[3], const double turned[3], double *degrees) {
  double flat[3], unit[3];
  double along = dot3(turned, about);
  for (int a = 0; a < 3; ++a) flat[a] = turned[a] - along * about[a];
  double magnitude = 0.0;
  if (UF_VEC3_unitize(flat, 1e-7, &magnitude, unit) != 0) return 0;
  double angle = 0.0;
  UF_CALL(UF_VEC3_angle_between(target, unit, about, &angle));
  *degrees = -angle * RADIANS_TO_DEGREES;
  return 1;
}

int spark_nest_rows_rotate_set_solid_face_axi(const layout_turn_settings *settings, spark_layout_record *rec,
                                              int copy, int copy_layer) {
  return spark_nest_rows_rotate_set_solid_face_axi_with(settings, rec, NULL, 0, copy, copy_layer, NULL);
}

int spark_nest_rows_rotate_set_solid_face_axi_with(const layout_turn_settings *settings, spark_layout_record *rec,
                                                   tag_t *objects, int count, int copy, int copy_layer,
                                                   double matrix_out[12]) {
  tag_t solid = rec->elec_tag;
  int marked = 0;
  // a mark that could not be read (reported) is no unmarked electrode, and a
  // face whose mark could not be read may be the one the turn goes by
  const int failed_before = MY_attribute_call_failures();
  if (!read_obj_int_att(solid, "HAVE_SET_SOLID_FACE_AXIS", &marked) || marked == 0) {
    if (MY_attribute_call_failures() == failed_before)
      MY_show_catalogue_text("spark_nest_rows_rotate_set_solid_face_axi_01:", settings->catalogue);
    return 0;
  }
  static const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};
  double n[3];
  int have_z = 0;
  for (int i = 0; i < 4 && !have_z; ++i) {
    tag_t face = last_marked_face(solid, kZFaces[i].title);
    if (face == NULL_TAG || !face_direction(face, n)) continue;
    if (kZFaces[i].reversed)
      for (int a = 0; a < 3; ++a) n[a] = -n[a];
    have_z = 1;
  }
  tag_t x_face = last_marked_face(solid, "INPUT_POS_X_DIR_FACE");
  tag_t y_face = last_marked_face(solid, "INPUT_POS_Y_DIR_FACE");
  double nx[3], ny[3];
  int have_x = x_face != NULL_TAG && face_direction(x_face, nx);
  int have_y = y_face != NULL_TAG && face_direction(y_face, ny);
  if (MY_attribute_call_failures() != failed_before) return 0;
  double axis1[3], angle1 = 0.0, angle2 = 0.0, turned[3];
  const double *axis2 = kZ;
  int second = 0;
  if (have_z) {
    turn_onto(kZ, n, kX, axis1, &angle1);
    if (have_x || have_y) {
      turn_vector(axis1, angle1, have_x ? nx : ny, turned);
      second = second_turn(kZ, have_x ? kX : kY, turned, &angle2);
    }
  } else {
    if (!have_x || !have_y) return 0;
    turn_onto(kY, ny, kX, axis1, &angle1);
    turn_vector(axis1, angle1, nx, turned);
    axis2 = kY;
    second = second_turn(kY, kX, turned, &angle2);
  }
  double m1[12], m2[12], matrix[12];
  int status = 0;
  uf5945(rec->elec_center, axis1, &angle1, m1, &status);
  if (status == 0 && second) {
    uf5945(rec->elec_center, axis2, &angle2, m2, &status);
    if (status == 0) uf5942(m1, m2, matrix);
  } else {
    memcpy(matrix, m1, sizeof m1);
  }
  if (status != 0) {
    MY_show_catalogue_text("spark_nest_rows_rotate_set_solid_face_axi_02:", settings->catalogue);
    return 0;
  }
  tag_t result = NULL_TAG;
  if (!turn_solid(matrix, solid, copy, copy_layer, &result, &status)) {
    MY_show_catalogue_text("spark_nest_rows_rotate_set_solid_face_axi_03:", settings->catalogue);
    show_status(status);
    return 0;
  }
  /* What travels with the electrode turns with it. */
  for (int i = 1; objects && i < count; ++i) {
    tag_t companion = NULL_TAG;
    if (objects[i] == NULL_TAG) continue;
    if (!turn_solid(matrix, objects[i], copy, copy_layer, &companion, &status)) {
      MY_show_catalogue_text("spark_nest_rows_rotate_set_solid_face_axi_03:", settings->catalogue);
      show_status(status);
      return 0;
    }
    objects[i] = companion;
  }
  if (objects && count > 0) objects[0] = result;
  if (matrix_out) memcpy(matrix_out, matrix, sizeof matrix);
  return reanalyse_turned_elec(settings, result, rec);
}
