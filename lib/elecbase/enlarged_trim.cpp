/* The face box's trim by a picked curved face. The host trims a body only by
   a face that reaches across it, and a picked face is usually smaller than the
   block: the face itself is tried first, then ever larger extensions of it,
   trimming with a thin solid whose one face is the exact picked surface. */
#define UF_CALL_SOURCE WF_SOURCE_FACE_BOX

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "elec_base_module.h"
#include "call_report.h"

#define FIRST_EXTENSION 50
#define LATER_EXTENSION 30
#define MAX_EXTENSIONS 9

/* The measure of the face's centre; a failed host call is reported under
   source when there is one. */
static int face_centre_props(const char *source, tag_t face, double normal[3], double point[3]) {
  double uv[4], param[2], u1[3], v1[3], u2[3], v2[3], radii[2];
  int code = UF_MODL_ask_face_uv_minmax(face, uv);
  if (code != 0) {
    if (source != NULL) report_uf_call_error(source, __LINE__, "UF_MODL_ask_face_uv_minmax(face, uv)", code);
    return 0;
  }
  param[0] = (uv[0] + uv[1]) / 2.0;
  param[1] = (uv[2] + uv[3]) / 2.0;
  code = UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii);
  if (code != 0 && source != NULL)
    report_uf_call_error(source, __LINE__, "UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)",
                         code);
  return code == 0;
}

// A face whose centre cannot be read is an error, not a face facing nowhere:
// the failure is reported (and counted with the run's) under this module.
int ask_face_centre_point_normal(tag_t face, double normal[3], double point[3]) {
  return face_centre_props(UF_CALL_SOURCE, face, normal, point);
}

int report_face_centre_normal(const char *source, tag_t face, double normal[3]) {
  double point[3];
  return face_centre_props(source, face, normal, point);
}

int ask_face_centre_normal(tag_t face, double normal[3]) {
  double point[3];
  return ask_face_centre_point_normal(face, normal, point);
}

static int face_of_body(tag_t face, tag_t body) {
  tag_t owner = NULL_TAG;
  return UF_MODL_ask_face_body(face, &owner) == 0 && owner == body;
}

void delete_unfound_feature(tag_t feature) {
  uf_list_p_t features = NULL;
  if (UF_CALL(UF_MODL_create_list(&features)) != 0) return;
  if (UF_CALL(UF_MODL_put_list_item(features, feature)) == 0) UF_CALL(UF_MODL_delete_feature(features));
  UF_MODL_delete_list(&features);
}

/* A thin solid on the extended sheet whose face at the picked face's centre
   is replaced by the picked face. 1 with both, 0 with nothing left behind. */
int make_thin_trim_tool(tag_t face, tag_t sheet, tag_t *thin, tag_t *tool_face) {
  double t = 0.3, tolerance = 0;
  if (UF_CALL(UF_MODL_ask_distance_tolerance(&tolerance)) == 0 && tolerance > 0.3) t = tolerance + 0.05;
  int type = 0;
  double point[3], dir[3], radius = 0, rad_data = 0;
  UF_CALL(wf_ask_face_direction(face, &type, point, dir, &radius, &rad_data));
  if ((type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_SPHERICAL_FACE) && fabs(radius) > t) t = -t;
  else if (type == UF_MODL_CONICAL_FACE) t = -t;
  else if (type == UF_MODL_TOROIDAL_FACE && fabs(radius) > fabs(t) && fabs(rad_data) > fabs(t)) t = -t;
  double normal[3], centre[3];
  if (!ask_face_centre_point_normal(face, normal, centre)) return 0;
  char second[64];
  snprintf(second, sizeof second, "%f", t);
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_thicken_sheet(sheet, (char *)"0.0", second, UF_NULLSIGN, &feature)) != 0) return 0;
  *thin = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, thin)) != 0 || *thin == NULL_TAG) {
    *thin = NULL_TAG;
    delete_unfound_feature(feature);   // a tool never found is never deleted with the others
    return 0;
  }
  UF_CALL(UF_OBJ_set_blank_status(*thin, UF_OBJ_BLANKED));
  uf_list_p_t faces = NULL;
  int count = 0;
  UF_CALL(UF_MODL_ask_body_faces(*thin, &faces));
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t candidate = NULL_TAG;
    double parm[2], near[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &candidate));
    if (UF_CALL(UF_MODL_ask_face_parm(candidate, centre, parm, near)) != 0) continue;
    if (!(MY_equal_in_tol(near[0], centre[0], 0.01) && MY_equal_in_tol(near[1], centre[1], 0.01) &&
          MY_equal_in_tol(near[2], centre[2], 0.01)))
      continue;
    UF_MODL_delete_list(&faces);
    tag_t replaced = NULL_TAG;
    if (UF_CALL(UF_MODL_create_replace_face(&candidate, 1, NULL, 0, face, FALSE, &replaced)) != 0) {
      uc1601("面处理失败.", 1);
      UF_OBJ_delete_object(*thin);
      *thin = NULL_TAG;
      return 0;
    }
    *tool_face = candidate;
    return 1;
  }
  UF_MODL_delete_list(&faces);
  UF_OBJ_delete_object(*thin);
  *thin = NULL_TAG;
  return 0;
}

static void show_with_highlight(tag_t face, const char *message) {
  UF_DISP_set_highlight(face, 1);
  uc1601(message, 1);
  UF_DISP_set_highlight(face, 0);
  UF_DISP_refresh();
}

/* An enlarged sheet of the face by percent on all four sides; the sheet body
   or null. */
static tag_t enlarge(tag_t face, int percent) {
  char text[32];
  snprintf(text, sizeof text, "%d", percent);
  char *sizes[4] = {text, text, text, text};
  tag_t feature = NULL_TAG, sheet = NULL_TAG;
  if (UF_CALL(UF_MODL_create_enlarge(face, 1, sizes, 0.005, &feature)) != 0) return NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &sheet)) == 0 && sheet != NULL_TAG) return sheet;
  // A sheet that cannot be found is never among the sheets the trim deletes
  // at its end: its feature goes now, or it would stay in the part.
  delete_unfound_feature(feature);
  return NULL_TAG;
}

static tag_t first_face_of(tag_t body) {
  uf_list_p_t faces = NULL;
  tag_t face = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) == 0) {
    UF_CALL(UF_MODL_ask_list_item(faces, 0, &face));
    UF_MODL_delete_list(&faces);
  }
  return face;
}

int trim_body_by_enlarged_sheets(tag_t block, tag_t face) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t sheets[MAX_EXTENSIONS + 2];
  int sheet_count = 0;
  int outside = !face_of_body(face, block);
  tag_t feature = NULL_TAG, thin = NULL_TAG, last_face = NULL_TAG;
  int trimmed = UF_MODL_trim_body(block, face, outside ? 1 : 0, &feature) == 0;
  int percent = FIRST_EXTENSION, first = 1, grow_last = 1, extensions = 0;
  while (!trimmed) {
    if (extensions > 8) {
      uc1601("面扩展后仍然不能修剪, 可能是修剪后存在多个实体, 请用岚拓电极模块中的以面分割功能.", 1);
      UF_DISP_refresh();
      break;
    }
    tag_t sheet = NULL_TAG;
    if (first) {
      sheet = enlarge(face, FIRST_EXTENSION);
      if (sheet == NULL_TAG) {
        percent = 40;
        first = 0;
        grow_last = 0;
        continue;
      }
      first = 0;
    } else if (grow_last) {
      sheet = enlarge(last_face, percent);
      if (sheet == NULL_TAG) {
        show_with_highlight(face, "高亮显示的面无法扩展.");
        break;
      }
      ++extensions;
    } else {
      sheet = enlarge(face, percent);
      if (sheet == NULL_TAG) {
        percent -= 10;
        if (percent < 0) {
          uc1601("不能扩展修剪!", 1);
          break;
        }
        continue;
      }
      ++extensions;
    }
    last_face = first_face_of(sheet);
    if (sheet_count < (int)(sizeof sheets / sizeof sheets[0])) sheets[sheet_count++] = sheet;
    tag_t tool_face = NULL_TAG;
    if (make_thin_trim_tool(face, sheet, &thin, &tool_face)) {
      double n1[3], n2[3];
      int reverse = ask_face_centre_normal(face, n1) && ask_face_centre_normal(tool_face, n2) &&
                    n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] < 0;
      if (UF_MODL_trim_body(block, tool_face, outside ^ reverse, &feature) == 0) {
        trimmed = 1;
        break;
      }
      UF_OBJ_delete_object(thin);
      thin = NULL_TAG;
    }
    percent = grow_last ? LATER_EXTENSION : percent - 10;
    if (percent < 0) {
      show_with_highlight(face, "高亮显示的面无法修剪.");
      break;
    }
  }
  uf_list_p_t bodies = NULL;
  UF_CALL(UF_MODL_create_list(&bodies));
  UF_CALL(UF_MODL_put_list_item(bodies, block));
  int parms_kept = UF_MODL_delete_body_parms(bodies) != 0;
  UF_MODL_delete_list(&bodies);
  for (int i = 0; i < sheet_count; ++i) {
    if (parms_kept && trimmed) {
      UF_OBJ_set_layer(sheets[i], 255);
      UF_OBJ_set_blank_status(sheets[i], UF_OBJ_BLANKED);
    }
    UF_OBJ_delete_object(sheets[i]);
  }
  if (thin != NULL_TAG) {
    if (parms_kept && trimmed) {
      UF_OBJ_set_layer(thin, 255);
      UF_OBJ_set_blank_status(thin, UF_OBJ_BLANKED);
    } else {
      UF_OBJ_delete_object(thin);
    }
  }
  UF_DISP_refresh();
  return trimmed;
}
