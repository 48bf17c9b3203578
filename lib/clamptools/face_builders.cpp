/* Sheet, face and block builders of the auxiliary-body commands: a bounded
   plane inside a curve, a face moved onto another face's surface, and a
   block drawn up from a rectangle on a frame. */
#define UF_CALL_SOURCE "clamptools"

#include <stdio.h>
#include <string.h>

#include "clamptools.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

/* The first face a feature made; NULL_TAG when it lists none. */
static tag_t first_feature_face(tag_t feature) {
  uf_list_p_t faces = NULL;
  tag_t face = NULL_TAG;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return NULL_TAG;
  if (UF_CALL(UF_MODL_ask_list_count(faces, &count)) == 0 && count > 0) UF_CALL(UF_MODL_ask_list_item(faces, 0, &face));
  UF_MODL_delete_list(&faces);
  return face;
}

int create_bplane_face(tag_t curve, tag_t *sheet, tag_t *face) {
  int one = 1, dir = 1;
  tag_t id = curve;
  UF_STRING_t boundary = {1, &one, &dir, &id};
  double tol[3] = {0.001, 0.5, 0.5};
  tag_t feature = NULL_TAG;
  *sheet = NULL_TAG;
  *face = NULL_TAG;
  if (UF_CALL(UF_MODL_create_bplane(&boundary, tol, &feature)) != 0) feature = NULL_TAG;
  if (feature == NULL_TAG || UF_CALL(UF_MODL_ask_feat_body(feature, sheet)) != 0 ||
      (*face = first_face_of_body(*sheet)) == NULL_TAG) {
    /* A sheet made but not usable goes: the caller gets none to tidy. */
    if (feature != NULL_TAG) {
      uf_list_p_t features = NULL;
      if (UF_CALL(UF_MODL_create_list(&features)) == 0) {
        UF_CALL(UF_MODL_put_list_item(features, feature));
        UF_CALL(UF_MODL_delete_feature(features));
        UF_MODL_delete_list(&features);
      }
    }
    *sheet = *face = NULL_TAG;
    uc1601("create bounded plane err!", 1);
    return 0;
  }
  return 1;
}

int create_replace_face_get(tag_t face, tag_t replacement, tag_t *result, const char *catalogue) {
  return create_replace_faces_get(&face, 1, replacement, result, catalogue);
}

int create_replace_faces_get(const tag_t *faces, int count, tag_t replacement, tag_t *result, const char *catalogue) {
  tag_t feature = NULL_TAG;
  if (UF_MODL_create_replace_face(const_cast<tag_t *>(faces), count, NULL, 0, replacement, FALSE, &feature) != 0) {
    MY_show_catalogue_text("create_replac_01:", catalogue);
    return 0;
  }
  *result = first_feature_face(feature);
  return 1;
}

int with_line_create_bloc(double a, double b, double h, const double origin[3], const double matrix[9],
                          double corners[4][3], tag_t *block, const char *catalogue) {
  const double local[4][3] = {{a / 2, b / 2, 0}, {-a / 2, b / 2, 0}, {-a / 2, -b / 2, 0}, {a / 2, -b / 2, 0}};
  for (int i = 0; i < 4; ++i) MY_map_point_csys_to_abs(origin, matrix, local[i], corners[i]);
  uf_list_p_t lines = NULL;
  tag_t made[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
  UF_CALL(UF_MODL_create_list(&lines));
  for (int i = 0; i < 4; ++i) {
    UF_CURVE_line_t line;
    memcpy(line.start_point, corners[i], sizeof line.start_point);
    memcpy(line.end_point, corners[(i + 1) % 4], sizeof line.end_point);
    if (UF_CALL(UF_CURVE_create_line(&line, &made[i])) == 0) UF_CALL(UF_MODL_put_list_item(lines, made[i]));
  }
  char top[64];
  snprintf(top, sizeof top, "%f", h);
  char *limits[2] = {(char *)"0", top};
  double ref[3] = {origin[0], origin[1], origin[2]};
  double up[3] = {matrix[6], matrix[7], matrix[8]};
  uf_list_p_t features = NULL;
  *block = NULL_TAG;
  int code = UF_CALL(UF_MODL_create_extruded(lines, (char *)"0.0", limits, ref, up, UF_NULLSIGN, &features));
  if (code == 0) {
    tag_t feature = NULL_TAG;
    // An extrusion without a block that can be read is no block: it goes
    // again rather than stay in the part beside the clamp built without it.
    if (UF_CALL(UF_MODL_ask_list_item(features, 0, &feature)) != 0 || feature == NULL_TAG ||
        UF_CALL(UF_MODL_ask_feat_body(feature, block)) != 0 || *block == NULL_TAG) {
      *block = NULL_TAG;
      UF_CALL(UF_MODL_delete_feature(features));
      MY_show_catalogue_text("with_line_create_bloc_01:", catalogue);
    } else {
      strip_parameters(block, 1, 0);
    }
    UF_MODL_delete_list(&features);
  }
  UF_MODL_delete_list(&lines);
  for (int i = 0; i < 4; ++i)
    if (made[i] != NULL_TAG) UF_CALL(UF_OBJ_delete_object(made[i]));
  return *block != NULL_TAG;
}
