// Turns the solid named E1 of the work part by 20 degrees about the X axis
// through the centre of its box and gives it a touch block on its base's
// top: the EDM sheet then sees a tilted electrode. The block's -Y and +Z
// faces and the base's +X side are marked as its touch faces
// (TILT_ELEC_EDM_FACE), all normal to an axis, and the body as having them
// (HAVE_SLANTED_TOUCH_PLANE). Lists what it did.
#include <cmath>
#include <cstdio>

#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_trns.h"

namespace {

const double kTurnDegrees = 20;
const double kTouchBlock = 8;

tag_t solid_named(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_solid_type &&
        subtype == UF_solid_body_subtype)
      return object;
  }
  return NULL_TAG;
}

tag_t cube(const double centre[3], double size) {
  char edge[32];
  std::snprintf(edge, sizeof edge, "%g", size);
  char *edges[3] = {edge, edge, edge};
  double corner[3] = {centre[0] - size / 2, centre[1] - size / 2, centre[2] - size / 2};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature) == 0) UF_MODL_ask_feat_body(feature, &body);
  return body;
}

/* Marks the planar face of the body facing exactly along n that lies
   furthest along n; 1 when one was marked. */
int mark_outer_face(tag_t body, const double n[3]) {
  uf_list_p_t faces = nullptr;
  int count = 0;
  if (UF_MODL_ask_body_faces(body, &faces) != 0) return 0;
  UF_MODL_ask_list_count(faces, &count);
  tag_t best = NULL_TAG;
  double best_level = -1e300;
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    int type = 0, norm_dir = 0;
    double p[3], d[3], box[6], r = 0, rd = 0;
    UF_MODL_ask_list_item(faces, i, &f);
    if (UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &norm_dir) != 0 || type != UF_MODL_PLANAR_FACE) continue;
    if (std::fabs(d[0] - n[0]) > 1e-9 || std::fabs(d[1] - n[1]) > 1e-9 || std::fabs(d[2] - n[2]) > 1e-9) continue;
    double level = p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
    if (level > best_level) best = f, best_level = level;
  }
  UF_MODL_delete_list(&faces);
  if (best == NULL_TAG) return 0;
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = 1;
  return UF_ATTR_assign(best, "TILT_ELEC_EDM_FACE", v) == 0;
}

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  tag_t body = solid_named("E1");
  double box[6];
  if (body == NULL_TAG || UF_MODL_ask_bounding_box(body, box) != 0) {
    MY_write_listing_window("tilt_elec_scene: no solid E1\n");
    UF_terminate();
    return;
  }
  double origin[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  double axis[3] = {1, 0, 0}, degrees = kTurnDegrees, matrix[12];
  int status = 0, count = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5945(origin, axis, &degrees, matrix, &status);
  if (status == 0) uf5947(matrix, &body, &count, &move, &layer, &trace, nullptr, &group, &status);
  // The middle of the base's top, turned with it.
  double half = (box[5] - box[2]) / 2, a = kTurnDegrees * M_PI / 180;
  double top[3] = {origin[0], origin[1] - half * std::sin(a), origin[2] + half * std::cos(a)};
  tag_t block = cube(top, kTouchBlock);
  int united = block != NULL_TAG && UF_MODL_unite_bodies(body, block) == 0;
  const double px[3] = {1, 0, 0}, ny[3] = {0, -1, 0}, pz[3] = {0, 0, 1};
  int marked = mark_outer_face(body, px) + mark_outer_face(body, ny) + mark_outer_face(body, pz);
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = 1;
  UF_ATTR_assign(body, "HAVE_SLANTED_TOUCH_PLANE", v);
  char line[200];
  std::snprintf(line, sizeof line,
                "tilt_elec_scene: E1 turned %g degrees about X through (%g, %g, %g): %s; touch block %s; %d faces "
                "marked\n",
                kTurnDegrees, origin[0], origin[1], origin[2], status == 0 ? "done" : "failed",
                united ? "united" : "not united", marked);
  MY_write_listing_window(line);
  UF_terminate();
}
