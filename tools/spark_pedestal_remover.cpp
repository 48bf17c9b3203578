/* Take the base off finished electrodes: each picked electrode is cut at
   the plane of its base EDM face and keeps its working part; the marker
   curves drawn on the base (the diagonal lines, the touch-off circle) and
   the attributes of the base, blank, clamp and touch-off point go. An
   electrode whose EDM face holds several working parts is split, and the
   base piece deleted. One undo mark covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. */
#define UF_CALL_SOURCE "spark_pedestal_remover"

#include <math.h>

#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define NO_PART "目前没有零件打开,请打开零件后再用此功能!"
#define PICK_PROMPT "请选择电极, 可以一次选多个."
#define TRIM_FAILED "无法修剪面, 可能是修剪后存在多个实体, 请用岚拓电极模块中的以面分割功能."
#define SPLIT_FAILED "分割实体失败."
/* Every marker comparison. */
#define MARKER_TOL 0.03

/* The base attributes, in the order they are cleared. */
enum attr_kind { ATTR_REAL, ATTR_INT, ATTR_STRING };
// The kind picks which of the three typed delete helpers clear_base_attributes calls, so a title
// has to be listed with the type it was stored under.
typedef struct base_attribute {
  const char *title;
  enum attr_kind kind;
} base_attribute;
/* title | kind */
static const base_attribute kBaseAttributes[] = {
    {"s_x", ATTR_REAL},
    {"s_y", ATTR_REAL},
    {"s_z", ATTR_REAL},
    {"USE_INPUT_KL_SIZE", ATTR_INT},
    {"INPUT_KL_SIZE_LWH_EXTRA_ADD", ATTR_INT},
    {"INPUT_KL_SIZE_LEN", ATTR_REAL},
    {"INPUT_KL_SIZE_WIDTH", ATTR_REAL},
    {"INPUT_KL_SIZE_HEIGHT", ATTR_REAL},
    {"INPUT_KL_REAL_SIZE_LEN", ATTR_REAL},
    {"INPUT_KL_REAL_SIZE_WIDTH", ATTR_REAL},
    {"INPUT_KL_REAL_SIZE_HEIGHT", ATTR_REAL},
    {"CLAMP_TYPE", ATTR_STRING},
    {"CLAMP_NAME", ATTR_STRING},
    {"KL_Z_BLANK", ATTR_REAL},
    {"CLAMP_CALC_ELEC_KL_LEN", ATTR_REAL},
    {"CLAMP_CALC_ELEC_KL_WIDTH", ATTR_REAL},
    {"CLAMP_CALC_ELEC_KL_HEIGHT", ATTR_REAL},
    {"X_OFFSET", ATTR_REAL},
    {"Y_OFFSET", ATTR_REAL},
};

/* The face's hole loops; 1. */
static int count_hole_loops(tag_t face, int *count) {
  uf_loop_p_t loops = NULL;
  *count = 0;
  // A failed query leaves the count at 0, which remove_base handles as the trim case.
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 1;
  // The outer boundary is not counted. A base face with two separate working parts standing inside
  // its outline has one outer loop and two hole loops, giving 2.
  for (uf_loop_p_t l = loops; l != NULL; l = l->next)
    if (l->type == UF_MODL_LOOP_HOLE) ++*count;
  UF_CALL(UF_MODL_delete_loop_list(&loops));
  return 1;
}

// Run this after collect_base_marker_curves: it deletes s_x, s_y and s_z, which that function
// needs to find the touch-off circles.
static void clear_base_attributes(tag_t solid) {
  for (size_t i = 0; i < sizeof kBaseAttributes / sizeof kBaseAttributes[0]; ++i) {
    const base_attribute *a = &kBaseAttributes[i];
    if (a->kind == ATTR_REAL) delete_obj_real_att(solid, a->title);
    else if (a->kind == ATTR_INT) delete_obj_int_att(solid, a->title);
    else delete_obj_string_att(solid, a->title);
  }
}

/* 1 when lo/hi of the line are the base diagonal in the EDM face's plane. */
static int is_base_diagonal(const elec_simple_record *rec, const double p[3], const double lo[3],
                            const double hi[3]) {
  // Since lo and hi are sorted per axis, both diagonals of the rectangle pass. With dir 1, a box
  // of 0..40 by 0..30 and the face at z 5, a line from (40,0,5) to (0,30,5) gives lo (0,0,5) and
  // hi (40,30,5), a match.
  const double *mn = rec->box_min, *mx = rec->box_max;
  // The sign of dir is dropped because the test is the same for both directions along an axis: 1
  // is a face across Z, 2 across Y, 3 across X. The box supplies the two in-plane axes, p the
  // remaining one.
  switch (abs(rec->dir)) {
    case 1:
      return MY_equal_in_tol(lo[0], mn[0], MARKER_TOL) && MY_equal_in_tol(lo[1], mn[1], MARKER_TOL) &&
             MY_equal_in_tol(lo[2], p[2], MARKER_TOL) && MY_equal_in_tol(hi[0], mx[0], MARKER_TOL) &&
             MY_equal_in_tol(hi[1], mx[1], MARKER_TOL) && MY_equal_in_tol(hi[2], p[2], MARKER_TOL);
    case 2:
      return MY_equal_in_tol(lo[0], mn[0], MARKER_TOL) && MY_equal_in_tol(lo[1], p[1], MARKER_TOL) &&
             MY_equal_in_tol(lo[2], mn[2], MARKER_TOL) && MY_equal_in_tol(hi[0], mx[0], MARKER_TOL) &&
             MY_equal_in_tol(hi[1], p[1], MARKER_TOL) && MY_equal_in_tol(hi[2], mx[2], MARKER_TOL);
    case 3:
      return MY_equal_in_tol(lo[0], p[0], MARKER_TOL) && MY_equal_in_tol(lo[1], mn[1], MARKER_TOL) &&
             MY_equal_in_tol(lo[2], mn[2], MARKER_TOL) && MY_equal_in_tol(hi[0], p[0], MARKER_TOL) &&
             MY_equal_in_tol(hi[1], mx[1], MARKER_TOL) && MY_equal_in_tol(hi[2], mx[2], MARKER_TOL);
    default:
      return 0;
  }
}

/* Appends to the list the base's diagonal lines on the electrode's layer
   and, when the touch-off point is known, the circles centred on it. */
static void collect_base_marker_curves(const elec_simple_record *rec, uf_list_p_t list) {
  double p[3];
  UF_OBJ_disp_props_t props;
  // Only this point's coordinate along the base axis is used later. Without the point neither
  // lines nor circles are collected.
  if (!MY_face_len_edge_one_point(rec->edm_face, p)) return;
  if (UF_CALL(UF_OBJ_ask_display_properties(rec->solid, &props)) != 0) return;
  tag_t object = NULL_TAG;
  // The cycle finds its next object from the one passed in, so matches are only listed here;
  // deleting them inside the loop would break the walk. It also lets the curves survive a cut that
  // fails.
  while (UF_CALL(UF_LAYER_cycle_by_layer(props.layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    if (type != UF_line_type || subtype != 0) continue;
    UF_CURVE_line_t line;
    if (UF_CALL(UF_CURVE_ask_line_data(object, &line)) != 0) continue;
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = fmin(line.start_point[k], line.end_point[k]);
      hi[k] = fmax(line.start_point[k], line.end_point[k]);
    }
    if (is_base_diagonal(rec, p, lo, hi)) UF_CALL(UF_MODL_put_list_item(list, object));
  }
  double touch[3];
  // All three coordinates are needed; if one is missing, the list keeps just the diagonals found
  // above.
  if (!read_obj_real_att(rec->solid, "s_x", &touch[0]) || !read_obj_real_att(rec->solid, "s_y", &touch[1]) ||
      !read_obj_real_att(rec->solid, "s_z", &touch[2]))
    return;
  // A null tag starts the layer again from its first object.
  object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(props.layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_circle_type) continue;
    UF_CURVE_arc_t arc;
    double matrix[9], origin[3] = {0, 0, 0}, centre[3];
    if (UF_CALL(UF_CURVE_ask_arc_data(object, &arc)) != 0) continue;
    if (UF_CALL(UF_CSYS_ask_matrix_values(arc.matrix_tag, matrix)) != 0) continue;
    // An arc's centre is stored in the coordinates of its own matrix, so it must be turned into
    // absolute ones before it is compared with the touch-off point. The origin is zero because the
    // matrix holds a rotation alone. Radius and sweep are not tested.
    MY_map_point_csys_to_abs(origin, matrix, arc.arc_center, centre);
    if (MY_same_point_in_tol(touch, centre, MARKER_TOL)) UF_CALL(UF_MODL_put_list_item(list, object));
  }
}

// Deletes the objects but not the list, which remove_base frees. Both callers get here only after
// their cut has succeeded.
static void delete_listed(uf_list_p_t list) {
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &count));
  for (int i = 0; i < count; ++i) {
    tag_t t = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(list, i, &t));
    UF_CALL(UF_OBJ_delete_object(t));
  }
}

/* 1 when the body has a planar face on the EDM face's plane facing its way. */
static int is_base_piece(tag_t body, const double point[3], const double normal[3]) {
  uf_list_p_t faces = NULL;
  int count = 0, found = 0;
  // A body whose faces cannot be read counts as a working part and is therefore kept.
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && !found; ++i) {
    tag_t f = NULL_TAG;
    int type = 0, nd = 0;
    double p[3], d[3], box[6], r = 0, rd = 0;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &f));
    if (UF_CALL(UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &nd)) != 0 || type != UF_MODL_PLANAR_FACE)
      continue;
    // The directions must agree in sign as well. If the base's face looks along (0,0,1), the cut
    // face of a working part lies on the same plane but looks along (0,0,-1), and is passed over.
    if (!MY_same_point_in_tol(normal, d, 0.01)) continue;
    // The plane's offset along each axis of the normal.
    found = 1;
    // For normal (0,0,1) and point (10,20,5), a face through (3,4,5) gives products 0, 0, 5 on
    // both sides and matches; one through (3,4,8) gives 8 against 5 and does not.
    for (int k = 0; k < 3 && found; ++k)
      if (!MY_equal_in_tol(normal[k] * point[k], normal[k] * p[k], 0.01)) found = 0;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

// Takes over the plane and deletes it whether or not the split succeeds; the marker list stays the
// caller's.
static void split_off_base(tag_t solid, tag_t plane, const double point[3], const double normal[3],
                           uf_list_p_t markers) {
  int count = 0;
  tag_t *bodies = NULL, one[1] = {solid};
  if (UF_CALL(UF_MODL_split_body(1, one, plane, &count, &bodies)) != 0) {
    UF_CALL(UF_OBJ_delete_object(plane));
    uc1601(SPLIT_FAILED, 1);
    return;
  }
  UF_CALL(UF_OBJ_delete_object(plane));
  for (int i = 0; i < count; ++i) {
    // What is not recognised as base is a working part, and each one has its attributes cleared
    // separately.
    if (is_base_piece(bodies[i], point, normal)) UF_CALL(UF_OBJ_delete_object(bodies[i]));
    else clear_base_attributes(bodies[i]);
  }
  if (bodies != NULL) UF_free(bodies);
  delete_listed(markers);
}

static void trim_off_base(tag_t solid, tag_t plane, uf_list_p_t markers) {
  tag_t feature = NULL_TAG;
  if (UF_MODL_trim_body(solid, plane, 1, &feature) != 0) {
    UF_CALL(UF_OBJ_delete_object(plane));
    uc1601(TRIM_FAILED, 1);
    return;
  }
  // While the trim feature exists it refers to the plane, so the plane is deleted only once the
  // parameters are gone; otherwise it is kept and moved out of the way.
  if (strip_parameters(&solid, 1, 1)) UF_CALL(UF_OBJ_delete_object(plane));
  else park_on_layer_255(plane);
  clear_base_attributes(solid);
  delete_listed(markers);
}

static void remove_base(tag_t solid) {
  elec_simple_record rec;
  // The second analysis mode is tried only when the first fails. A solid that neither accepts is
  // skipped without a message.
  if (!MY_analy_elec_data_simple(solid, &rec, 1) && !MY_analy_elec_data_simple(solid, &rec, 2)) return;
  if (rec.edm_face == NULL_TAG) return;
  int holes = 0;
  count_hole_loops(rec.edm_face, &holes);
  uf_list_p_t markers = NULL;
  if (UF_CALL(UF_MODL_create_list(&markers)) != 0) return;
  // The markers are collected before the cut, while the EDM face and the attributes they are
  // matched against still exist.
  collect_base_marker_curves(&rec, markers);
  int type = 0, nd = 0;
  double point[3], normal[3], box[6], r = 0, rd = 0;
  tag_t plane = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_face_data(rec.edm_face, &type, point, normal, box, &r, &rd, &nd)) == 0 &&
      make_dplane(point, normal, 0, &plane)) {
    // Two or more hole loops mean several working parts, which a split can separate into bodies; 0
    // or 1 goes to the plain trim. Either branch disposes of the plane.
    if (holes > 1) split_off_base(solid, plane, point, normal, markers);
    else trim_off_base(solid, plane, markers);
  }
  UF_MODL_delete_list(&markers);
}

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(NO_PART, 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, PICK_PROMPT) || count == 0) {
    if (solids != NULL) UF_free(solids);
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  // Set after the selection, so a cancelled pick leaves no undo mark behind.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  // remove_base reports no status, so an electrode that cannot be cut does not stop the ones after
  // it.
  for (int i = 0; i < count; ++i) remove_base(solids[i]);
  UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  // The early returns sit inside run, so UF_terminate is reached on all of its paths.
  run();
  UF_CALL(UF_terminate());
}
