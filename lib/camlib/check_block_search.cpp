/* The search for an electrode's check block among the part's box solids. */
#define UF_CALL_SOURCE "my_func_cam"
#include "check_block_search.h"

#include <cmath>

#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"
#include "uf_object_types.h"

namespace {

// Each of the six coordinates is held to the tolerance by itself, so a box off by 0.04 on one axis
// alone does not match.
bool box_matches(const double mn[3], const double mx[3], const double want_min[3], const double want_max[3]) {
  for (int k = 0; k < 3; k++)
    if (std::fabs(mn[k] - want_min[k]) > 0.03 || std::fabs(mx[k] - want_max[k]) > 0.03) return false;
  return true;
}

// The body's face count; -1 when it cannot be read (reported).
int face_count_of(tag_t body) {
  uf_list_p_t faces = nullptr;
  int n = 0;
  const bool counted = UF_CALL(UF_MODL_ask_body_faces(body, &faces)) == 0 && UF_CALL(UF_MODL_ask_list_count(faces, &n)) == 0;
  // The list is the caller's to delete, so it goes even when counting its faces failed.
  if (faces) UF_MODL_delete_list(&faces);
  return counted ? n : -1;
}

}  // namespace

// True also comes back for a body that could not be read, so callers must look at the unreadable
// flag before they use the corners. False means the body was read and is no solid of six faces.
// The flag is only ever set here, so `out` should come in fresh.
bool cam_read_box_solid(tag_t b, cam_box_solid *out, const double *axes) {
  static const double kOrigin[3] = {0, 0, 0};
  out->body = b;
  int type = 0;
  if (UF_CALL(UF_MODL_ask_body_type(b, &type)) != 0) return out->unreadable = true;
  if (type != UF_MODL_SOLID_BODY) return false;
  const int faces = face_count_of(b);
  if (faces < 0) return out->unreadable = true;
  if (faces != 6) return false;
  const bool boxed = axes ? MY_solid_box_dist_method_wcs_math(b, kOrigin, axes, out->mn, out->mx)
                          : MY_solid_box_edge(b, out->mn, out->mx);
  if (!boxed) return out->unreadable = true;
  return true;
}

std::vector<cam_box_solid> cam_box_solids(tag_t part, const double *axes) {
  std::vector<cam_box_solid> out;
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(b, &type, &subtype)) != 0) {
      // The body keeps its place in the list, as cam_existing_block depends on meeting it in
      // order.
      cam_box_solid unread;
      unread.body = b;
      unread.unreadable = true;
      out.push_back(unread);
      continue;
    }
    if (subtype != UF_solid_body_subtype) continue;
    cam_box_solid box;
    if (cam_read_box_solid(b, &box, axes) || box.unreadable) out.push_back(box);
  }
  return out;
}

// NULL_TAG alone does not mean that the block is absent: only with `*failed` false may a new one
// be made. A match that stands before an unreadable body still wins, and an empty list is a plain
// "not found".
tag_t cam_existing_block(const std::vector<cam_box_solid> &boxes, const double want_min[3], const double want_max[3],
                         bool *failed) {
  *failed = false;
  for (const cam_box_solid &b : boxes) {
    if (b.unreadable) {
      *failed = true;
      return NULL_TAG;
    }
    if (box_matches(b.mn, b.mx, want_min, want_max)) return b.body;
  }
  return NULL_TAG;
}

namespace {

// Moves the body by the transformation; the transform's status (0 done).
int turn_body(const double turn[12], tag_t body) {
  int n = 1, move = 1, layer = 0, trace = 2, status = 0;
  tag_t group = NULL_TAG;
  uf5947(turn, &body, &n, &move, &layer, &trace, nullptr, &group, &status);
  return status;
}

}  // namespace

// The corners are coordinates in the frame of the axes. The box is first built as if they were
// absolute, and the turn about the origin then brings it to its real place.
tag_t cam_new_check_block(const double min[3], const double max[3], const double *axes, int layer) {
  tag_t feature = NULL_TAG, block = NULL_TAG;
  if (!MY_create_box_abs(&feature, min, max)) return NULL_TAG;
  UF_CALL(UF_MODL_ask_feat_body(feature, &block));
  if (block == NULL_TAG) return NULL_TAG;
  if (axes) {
    double turn[12] = {0};
    // The matrix has three rows of four, the fourth number being the shift, left at 0. The rows of
    // axes become its columns: axes[3], the X part of the frame's Y direction, goes to turn[1].
    // Without this swap the block would turn the opposite way.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) turn[4 * r + c] = axes[3 * c + r];
    // A failed turn is a failed call (listed, the build taken back).
    if (UF_CALL(turn_body(turn, block)) != 0) {
      UF_CALL(UF_OBJ_delete_object(block));
      return NULL_TAG;
    }
  }
  UF_CALL(UF_OBJ_set_layer(block, layer));
  UF_CALL(UF_OBJ_set_blank_status(block, UF_OBJ_BLANKED));
  return block;
}
