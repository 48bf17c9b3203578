// The outside extrusion component: extrudes one face between two limits along
// a direction and reports the feature. The electrode base calls it when the
// host's procedural extrusion of a face and of its edges both failed; here it
// tries the face again and then a sheet copied from it, whose boundary the
// host extrudes as a closed loop.
#include <cstring>

#include "my_func.h"
#include "uf_defs.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {

tag_t first_feature(uf_list_p_t features) {
  tag_t feature = NULL_TAG;
  if (features != nullptr) {
    UF_MODL_ask_list_item(features, 0, &feature);
    UF_MODL_delete_list(&features);
  }
  return feature;
}

tag_t extrude(uf_list_p_t objects, char* limits[2], double point[3], double direction[3]) {
  uf_list_p_t features = nullptr;
  if (UF_MODL_create_extruded(objects, const_cast<char*>("0"), limits, point, direction, UF_NULLSIGN,
                              &features) != 0)
    return NULL_TAG;
  return first_feature(features);
}

tag_t extrude_one(tag_t object, char* limits[2], double point[3], double direction[3]) {
  uf_list_p_t list = nullptr;
  if (UF_MODL_create_list(&list) != 0) return NULL_TAG;
  UF_MODL_put_list_item(list, object);
  tag_t feature = extrude(list, limits, point, direction);
  UF_MODL_delete_list(&list);
  return feature;
}

// The sheet copy's outer loop, extruded as a closed chain of edges.
tag_t extrude_sheet_boundary(tag_t face, char* limits[2], double point[3], double direction[3]) {
  tag_t sheet = NULL_TAG;
  if (UF_MODL_extract_face(face, 0, &sheet) != 0 || sheet == NULL_TAG) return NULL_TAG;
  tag_t feature = NULL_TAG;
  uf_list_p_t faces = nullptr;
  if (UF_MODL_ask_body_faces(sheet, &faces) == 0) {
    tag_t sheet_face = NULL_TAG;
    UF_MODL_ask_list_item(faces, 0, &sheet_face);
    UF_MODL_delete_list(&faces);
    feature = extrude_one(sheet_face, limits, point, direction);
    uf_loop_p_t loops = nullptr;
    if (feature == NULL_TAG && UF_MODL_ask_face_loops(sheet_face, &loops) == 0) {
      int type = 0;
      uf_list_p_t edges = nullptr;
      if (UF_MODL_ask_loop_list_item(loops, 0, &type, &edges) == 0) feature = extrude(edges, limits, point, direction);
      UF_MODL_delete_loop_list(&loops);
    }
  }
  UF_OBJ_delete_object(sheet);
  return feature;
}

}  // namespace

// success is non-zero exactly when the feature was made and written to *feature.
KX_EXPORT void region_pull_shim(tag_t face, double direction[3], double ref_point[3], const char* start_limit,
                                const char* end_limit, tag_t* feature, int guard, int* success) {
  if (success == nullptr) return;
  *success = 0;
  if (guard != KX_CALLER_GUARD || face == NULL_TAG || feature == nullptr || direction == nullptr ||
      ref_point == nullptr || start_limit == nullptr || end_limit == nullptr)
    return;
  char start[64], end[64];
  std::strncpy(start, start_limit, sizeof start - 1);
  start[sizeof start - 1] = '\0';
  std::strncpy(end, end_limit, sizeof end - 1);
  end[sizeof end - 1] = '\0';
  char* limits[2] = {start, end};
  tag_t made = extrude_one(face, limits, ref_point, direction);
  if (made == NULL_TAG) made = extrude_sheet_boundary(face, limits, ref_point, direction);
  if (made == NULL_TAG) return;
  *feature = made;
  *success = 1;
}
