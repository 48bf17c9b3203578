/* The host side of the move commands' shared routines: picks, marker
   spheres, transforms, boxes, the work coordinate system and the crossing
   of picked planes. */
#define UF_CALL_SOURCE "moves"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_object_types.h"
#include "uf_trns.h"
#include "uf_ui.h"

/* ---- Picks ---------------------------------------------------------------- */

int MY_select_solids_class_dialog(tag_t **tags, int *count, const char *prompt) {
  int response = 0, n = 0;
  tag_t *picked = NULL;
  UF_CALL(UF_UI_select_with_class_dialog(prompt, NULL, UF_UI_SEL_SCOPE_WORK_PART, NULL, NULL, &response, &n,
                                         &picked));
  // Any answer other than OK frees a returned list here and leaves *tags unwritten, so the caller
  // has nothing to release.
  if (response != UF_UI_OK) {
    if (picked != NULL) UF_free(picked);
    *count = 0;
    return 0;
  }
  for (int i = 0; i < n; ++i) UF_DISP_set_highlight(picked[i], 0);
  *tags = picked;
  *count = n;
  // The picked array now belongs to the caller, who must release it with UF_free.
  return 1;
}

/* The marker spheres of one site pick: their bodies; the selection filter
   accepts only them. */
typedef struct marker_sphere_list {
  // The three arrays run in parallel, and 27 is the most sites that box_sites can return.
  tag_t features[27];
  tag_t bodies[27];
  double centres[27][3];
  int count;
} marker_sphere_list;

// NX calls this for a candidate object during the dialog; user_data is the list that
// marker_sphere_sel_init registered, so that list must outlive the dialog.
static int is_marker_sphere(tag_t object, int type[3], void *user_data, UF_UI_selection_p_t select) {
  (void)type;
  (void)select;
  const marker_sphere_list *list = (const marker_sphere_list *)user_data;
  for (int i = 0; i < list->count; ++i)
    if (list->bodies[i] == object) return UF_UI_SEL_ACCEPT;
  return UF_UI_SEL_REJECT;
}

static int marker_sphere_sel_init(UF_UI_selection_p_t select, void *user_data) {
  UF_UI_mask_t solids = {UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  // The mask narrows the pick to solid bodies, and the filter procedure then narrows it to the
  // spheres.
  if (UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &solids)) != 0 ||
      UF_CALL(UF_UI_set_sel_procs(select, is_marker_sphere, NULL, user_data)) != 0)
    return UF_UI_SEL_FAILURE;
  return UF_UI_SEL_SUCCESS;
}

// Puts a sphere on each distinct box site, lets the user pick one and copies its stored centre to
// site, then removes the spheres whether or not a pick was made. With no pick it returns 0 and
// site keeps its old value.
int set_sphere_site_move_to_ori_poin(const char *catalogue, const char *prompt_key, const double box_min[3],
                                     const double box_max[3], double site[3]) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(prompt_key, prompt, catalogue)) return 0;
  marker_sphere_list list;
  memset(&list, 0, sizeof list);
  double sites[27][3];
  int site_count = box_sites(box_min, box_max, sites);
  char diameter[64];
  snprintf(diameter, sizeof diameter, "%f", marker_sphere_diameter(box_min, box_max));
  for (int i = 0; i < site_count; ++i) {
    tag_t feature = NULL_TAG, body = NULL_TAG;
    if (UF_CALL(UF_MODL_create_sphere1(UF_NULLSIGN, sites[i], diameter, &feature)) != 0) continue;
    if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0 || body == NULL_TAG) continue;
    UF_CALL(UF_OBJ_set_color(body, 186));
    list.features[list.count] = feature;
    list.bodies[list.count] = body;
    // The centre is stored beside its body because a sphere that could not be made is skipped,
    // after which i and list.count no longer agree.
    memcpy(list.centres[list.count], sites[i], sizeof sites[i]);
    list.count++;
  }
  int response = 0, found = 0;
  tag_t picked = NULL_TAG, view = NULL_TAG;
  double cursor[3];
  // Without spheres there is nothing to pick, so the dialog is skipped and found stays 0.
  if (list.count > 0)
    UF_CALL(UF_UI_select_with_single_dialog(prompt, "select", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY,
                                            marker_sphere_sel_init, &list, &response, &picked, cursor, &view));
  if (response == UF_UI_OBJECT_SELECTED || response == UF_UI_OBJECT_SELECTED_BY_NAME)
    for (int i = 0; i < list.count && !found; ++i)
      if (list.bodies[i] == picked) {
        memcpy(site, list.centres[i], sizeof list.centres[i]);
        found = 1;
      }
  /* The spheres go with their features, so that nothing of them stays. */
  uf_list_p_t features = NULL;
  if (list.count > 0 && UF_CALL(UF_MODL_create_list(&features)) == 0) {
    for (int i = 0; i < list.count; ++i) UF_CALL(UF_MODL_put_list_item(features, list.features[i]));
    // When the features cannot be deleted together, the bodies are deleted one by one instead.
    if (UF_CALL(UF_MODL_delete_feature(features)) != 0)
      for (int i = 0; i < list.count; ++i) UF_CALL(UF_OBJ_delete_object(list.bodies[i]));
    UF_MODL_delete_list(&features);
  }
  return found;
}

/* ---- Transforms ------------------------------------------------------------- */

int copy_room_fits(int count, int room) {
  if (count <= room) return 1;
  char text[FRAME_TEXT_BUFSIZE];
  snprintf(text, sizeof text, "选择的元体有 %d 个, 一次最多只能处理 %d 个, 请分批处理!", count, room);
  MY_show_message(text);
  return 0;
}

void transform_objects(const double matrix[12], const tag_t *objects, int count, int copy_flag, tag_t *copies,
                       int *status) {
  int layer = 0, trace = 2;
  tag_t trace_group = NULL_TAG;
  *status = 0;
  // uf5947 takes its scalars by address; count and copy_flag are this function's own copies, so
  // the caller's variables are out of its reach. The outcome comes back through status alone,
  // which the caller has to check.
  uf5947(matrix, objects, &count, &copy_flag, &layer, &trace, copies, &trace_group, status);
}

static int is_solid_type(tag_t object) {
  int type = 0, subtype = 0;
  // The null test comes first, so an empty tag answers 0 without a failed host call being
  // reported.
  if (object == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  return type == UF_solid_type && subtype == UF_solid_body_subtype;
}

// Objects that are not solid or sheet bodies are left out, and with no body in the list nothing is
// stripped.
void strip_solid_history(const tag_t *objects, int count, int body_parms_too) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return;
  int bodies = 0;
  for (int i = 0; i < count; ++i)
    if (is_solid_type(objects[i])) {
      UF_CALL(UF_MODL_put_list_item(list, objects[i]));
      ++bodies;
    }
  if (bodies > 0) {
    UF_CALL(UF_MODL_delete_object_parms(list));
    if (body_parms_too) UF_CALL(UF_MODL_delete_body_parms(list));
  }
  // This frees the list itself; the bodies named in it stay.
  UF_MODL_delete_list(&list);
}

int elec_pw_tran(tag_t object, const double vector[3]) {
  double matrix[12];
  uf5943(vector, matrix);
  int status = 0;
  // One object is passed with copy flag 1 and no array for copies, so the object itself is moved
  // by the vector.
  transform_objects(matrix, &object, 1, 1, NULL, &status);
  if (status != UF_TRNS_STATUS_FAILED) return 1;
  MY_show_catalogue_text("elec_pw_tran_01:", MY_FUNC_CATALOGUE);
  char number[32];
  snprintf(number, sizeof number, "%d", status);
  MY_show_message(number);
  return 0;
}

/* ---- Boxes -------------------------------------------------------------------- */

static int solid_tag_ok(tag_t solid) {
  int type = 0, subtype = 0, body_type = 0;
  if (solid == NULL_TAG) {
    MY_show_message("you post solid is null ");
    return 0;
  }
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    MY_show_message("you post solid is not body_type ");
    return 0;
  }
  // A sheet body has the same type and subtype as a solid, so the body type has to be asked as
  // well.
  if (UF_CALL(UF_MODL_ask_body_type(solid, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) {
    MY_show_message("you post solid is not MODL_SOLID ");
    return 0;
  }
  return 1;
}

// With first set, lo and hi are taken as they are, so min and max need no starting value.
static void widen(int first, const double lo[3], const double hi[3], double min[3], double max[3]) {
  for (int a = 0; a < 3; ++a) {
    if (first || lo[a] < min[a]) min[a] = lo[a];
    if (first || hi[a] > max[a]) max[a] = hi[a];
  }
}

// A box counts only if no host call was reported as failed while it was measured; comparing the
// counter before and after catches a failure that the return value does not show.
int moves_solid_box(tag_t solid, double min[3], double max[3]) {
  const int failed_before = MY_reported_call_failures();
  return MY_solid_box_iso(solid, min, max) && MY_reported_call_failures() == failed_before;
}

int MY_solids_bound_box(const tag_t *solids, int count, double min[3], double max[3]) {
  if (count <= 0) return 0;
  // The tags are checked in a pass of their own, so a bad one is reported before any box is
  // measured.
  for (int i = 0; i < count; ++i)
    if (!solid_tag_ok(solids[i])) return 0;
  for (int i = 0; i < count; ++i) {
    double lo[3], hi[3];
    if (!moves_solid_box(solids[i], lo, hi)) return 0;
    widen(i == 0, lo, hi, min, max);
  }
  return 1;
}

int MY_faces_bound_box(const tag_t *faces, int count, double min[3], double max[3]) {
  if (count <= 0) return 0;
  // Here checking and measuring share one loop, so a bad face late in the list returns 0 with min
  // and max already widened by the faces before it.
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0;
    if (faces[i] == NULL_TAG) {
      MY_show_message("you post face is null ");
      return 0;
    }
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(faces[i], &type, &subtype)) != 0 || type != UF_solid_type ||
        subtype != UF_solid_face_subtype) {
      MY_show_message("you post face is not body_type ");
      return 0;
    }
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(faces[i], box)) != 0) return 0;
    // The host's box holds the minimum corner in its first three values and the maximum corner in
    // the last three.
    widen(i == 0, box, box + 3, min, max);
  }
  return 1;
}

/* ---- Work coordinate system ----------------------------------------------------- */

int set_wcs_origin_matrix(const double origin[3], const double matrix[9], int delete_after, tag_t *made) {
  tag_t matrix_tag = NULL_TAG, csys = NULL_TAG;
  double o[3] = {origin[0], origin[1], origin[2]};
  if (UF_CALL(UF_CSYS_create_matrix(matrix, &matrix_tag)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(o, matrix_tag, &csys)) != 0) return 0;
  // The result is kept while the temporary system is dealt with, so that it is deleted, or handed
  // to the caller, even when it could not be made the work system.
  int set = UF_CALL(UF_CSYS_set_wcs(csys)) == 0;
  if (delete_after)
    UF_CALL(UF_OBJ_delete_object(csys));
  else if (made != NULL)
    *made = csys;
  return set;
}

/* ---- Planes ----------------------------------------------------------------------- */

static int face_mid_plane(tag_t face, double point[3], double normal[3]) {
  double uv[4], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  // uv holds the U range and then the V range: 0 to 10 and 2 to 6 give the parameter 5, 4. The
  // middle is used for both the point and the normal.
  double param[2] = {(uv[0] + uv[1]) / 2.0, (uv[2] + uv[3]) / 2.0};
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) == 0;
}

// Reduces the faces to three planes and crosses them. A face with a parallel partner stands for
// the plane midway between the two, a single face for its own plane. Faces at x = 0, x = 100, y =
// 0, y = 40 and z = 0 therefore give 50, 20, 0.
int ask_planes_cross_point(const tag_t *faces, int count, double point[3]) {
  if (count < 3) return 0;
  int partners[6], partner_count = 0, planes = 0;
  double n[3][3], q[3][3];
  for (int i = 0; i < count && planes < 3; ++i) {
    int used = 0;
    // A face already merged as a partner must not start a plane again, or one direction would be
    // counted twice.
    for (int k = 0; k < partner_count; ++k) used |= partners[k] == i;
    if (used) continue;
    double pi[3], ni[3];
    if (!face_mid_plane(faces[i], pi, ni)) {
      MY_show_message("查询面的属性错误!");
      return 0;
    }
    double plane_point[3] = {pi[0], pi[1], pi[2]};
    for (int j = i + 1; j < count; ++j) {
      double pj[3], nj[3];
      if (!face_mid_plane(faces[j], pj, nj)) {
        MY_show_message("查询面的属性错误!");
        return 0;
      }
      int parallel = 0;
      UF_CALL(UF_VEC3_is_parallel(ni, nj, 0.0001, &parallel));
      if (parallel) {
        if (partner_count < 6) partners[partner_count++] = j;
        // The two points may lie anywhere on their faces: their mean is still on the middle plane,
        // which is all that the crossing needs.
        for (int a = 0; a < 3; ++a) plane_point[a] = (pi[a] + pj[a]) / 2.0;
        // The first parallel face ends the search, so a third one would form a plane of its own;
        // select_sheet_origin_faces refuses such a pick beforehand.
        break;
      }
    }
    memcpy(n[planes], ni, sizeof ni);
    memcpy(q[planes], plane_point, sizeof plane_point);
    ++planes;
  }
  // Four faces in two parallel pairs pass the count test above but make just two planes, and end
  // here.
  if (planes < 3) return 0;
  return three_planes_cross(n, q, point);
}

/* The face's plane normal; 0 when the face is not planar. */
static int planar_face_normal(tag_t face, double normal[3]) {
  int type = 0, norm_dir = 0;
  double point[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, normal, box, &radius, &rad_data, &norm_dir)) != 0)
    return 0;
  return type == UF_MODL_PLANAR_FACE;
}

// Collects up to six planar faces, at most two to a direction and three directions in all, then
// returns their crossing point. The normals are kept beside the faces so that a new pick can be
// judged against those already held.
int select_sheet_origin_faces(double point[3]) {
  tag_t faces[6];
  double normals[6][3];
  int count = 0, result = 0, ended = 0;
  while (count < 6 && !ended) {
    char cue[FRAME_TEXT_BUFSIZE];
    snprintf(cue, sizeof cue,
             "请选择第 %d 面, 最少要选3个面(单边), 最多可以选6个面(分中), 按“取消”键退出选择.", count + 1);
    UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
    UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
    int response = 0;
    tag_t face = NULL_TAG, view = NULL_TAG;
    double cursor[3];
    UF_CALL(UF_UI_select_single(cue, &options, &response, &face, cursor, &view));
    // With two or more faces held, Back drops the last one and asks for it again; with fewer it
    // falls through to the leaving branch below.
    if (response == UF_UI_BACK && count >= 2) {
      UF_DISP_set_highlight(faces[--count], 0);
      continue;
    }
    if (response != UF_UI_OBJECT_SELECTED && response != UF_UI_OBJECT_SELECTED_BY_NAME) {
      // Leaving before the first face is a quiet cancel; leaving later goes on to the count test,
      // which reports fewer than three.
      if (count == 0) return 0;
      ended = 1;
      continue;
    }
    // The light is put out before the tests, so a refused face does not stay lit; an accepted one
    // is lit again below.
    UF_DISP_set_highlight(face, 0);
    double normal[3];
    if (!planar_face_normal(face, normal)) {
      MY_show_message("只能选择平面, 您目前所选的不是一个平面, 请选择一个平面类型的面!");
      continue;
    }
    // same_direction counts the held faces parallel to the new one. directions counts the
    // different directions held, a normal being counted when no earlier one is parallel to it: X,
    // X, Y gives 1 and 2 for a new X pick at same_direction 2 and directions 2.
    int same_direction = 0, directions = 0;
    for (int i = 0; i < count; ++i) {
      int parallel = 0;
      UF_CALL(UF_VEC3_is_parallel(normals[i], normal, 0.0001, &parallel));
      same_direction += parallel;
      int new_direction = 1;
      for (int j = 0; j < i; ++j) {
        int p = 0;
        UF_CALL(UF_VEC3_is_parallel(normals[i], normals[j], 0.0001, &p));
        if (p) new_direction = 0;
      }
      directions += new_direction;
    }
    if (same_direction >= 2) {
      MY_show_message("选择相互平行的面的数目最多只能是两个, 目前大于了两个, 请重新选面.");
      continue;
    }
    // A fourth direction is refused, but a partner for one of the three held directions still
    // passes.
    if (same_direction == 0 && directions >= 3) {
      MY_show_message("选择的轴向面太多,请重选择.");
      continue;
    }
    faces[count] = face;
    memcpy(normals[count], normal, sizeof normal);
    ++count;
    UF_DISP_set_highlight(face, 1);
    double preview[3];
    // The point is worked out again after each accepted face from the third on, since a partner
    // moves its plane to the middle: x = 0 joined by x = 100 shifts the preview to x = 50.
    if (count >= 3 && ask_planes_cross_point(faces, count, preview)) MY_disp_temp_point(preview);
  }
  // Faces accepted so far are unlit before the count test, so the early return leaves none of them
  // lit.
  for (int i = 0; i < count; ++i) UF_DISP_set_highlight(faces[i], 0);
  if (count < 3) {
    MY_show_message("选择的面的数量小于3, 无法确定交点。");
    return 0;
  }
  result = ask_planes_cross_point(faces, count, point);
  if (!result) MY_show_message("平面没有交点。");
  return result;
}

/* ---- Command start ----------------------------------------------------------- */

int move_command_start(MY_lang_block *block, int no_part_index) {
  // The texts must be read before the part test, whose message comes from the same block. A NULL
  // block skips the reading, and a negative no_part_index skips the part test.
  if (block != NULL && !MY_lang_block_read(block)) return 0;
  if (no_part_index >= 0 && UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(MY_lang_block_text(block, no_part_index));
    return 0;
  }
  return restrict_nx_versio();
}
