/* A test-only command that completes the export scene on a part whose
   electrodes E1 and E2 the electrode workflow made on the sample insert:
     a clamp CLAMP_1 (IS_CLAMP) and a base block BLOCK_1 (IS_ELEC_BOT_BLOCK)
     over E1, both with CLAMP_NAME KX-C1 and CLAMP_DE_ID 1, as E1 has;
     E2 in graphite (ELEC_MAT_NAME), with its burn-direction face marked: the
     face of its EDM end (ELEC_EDM_DIR_FACE on the face, SOLID_HAVE_EDM_DIR_FACE
     on the body);
     the insert INSERT with part information (PART_ attributes) and its
     machining axis marked: +Z on its outer face towards -Y, +X on its top
     face (HAVE_SET_SOLID_FACE_AXIS on the body). */
#include <stdio.h>
#include <string.h>

#include "fixture_blocks.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

static tag_t body_named(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (type == UF_solid_type && subtype == UF_solid_body_subtype) return object;
  }
  return NULL_TAG;
}

/* The planar face of the body facing along the axis direction (0 X, 1 Y,
   2 Z; sign +1 or -1) that lies furthest that way. */
static tag_t outer_face(tag_t body, int axis, double sign) {
  uf_list_p_t faces = NULL;
  UF_MODL_ask_body_faces(body, &faces);
  int count = 0;
  UF_MODL_ask_list_count(faces, &count);
  tag_t best = NULL_TAG;
  double best_at = -1e30;
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &face);
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], r1 = 0, r2 = 0;
    if (UF_MODL_ask_face_data(face, &type, point, dir, box, &r1, &r2, &norm_dir) != 0) continue;
    if (type != UF_MODL_PLANAR_FACE || dir[axis] * sign < 0.99) continue;
    double at = sign > 0 ? box[axis + 3] : -box[axis];
    if (at > best_at) {
      best_at = at;
      best = face;
    }
  }
  UF_MODL_delete_list(&faces);
  return best;
}

/* The planar face of the body whose normal is nearest -Z and lowest. */
static tag_t lowest_down_face(tag_t body) {
  uf_list_p_t faces = NULL;
  UF_MODL_ask_body_faces(body, &faces);
  int count = 0;
  UF_MODL_ask_list_count(faces, &count);
  tag_t best = NULL_TAG;
  double best_z = 1e30;
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &face);
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], r1 = 0, r2 = 0;
    if (UF_MODL_ask_face_data(face, &type, point, dir, box, &r1, &r2, &norm_dir) != 0) continue;
    if (type != UF_MODL_PLANAR_FACE || dir[2] > -0.99) continue;
    if (box[2] < best_z) {
      best_z = box[2];
      best = face;
    }
  }
  UF_MODL_delete_list(&faces);
  return best;
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  tag_t e1 = body_named("E1"), e2 = body_named("E2");
  if (e1 != NULL_TAG) {
    double box[6];
    UF_MODL_ask_bounding_box(e1, box);
    const double clamp_corner[3] = {box[0] - 5, box[1] - 5, box[5] + 30};
    const double block_corner[3] = {box[0] - 2, box[1] - 2, box[5] + 10};
    tag_t clamp = fixture_block_at(clamp_corner[0], clamp_corner[1], clamp_corner[2], box[3] - box[0] + 10, box[4] - box[1] + 10, 20, "CLAMP_1");
    tag_t block = fixture_block_at(block_corner[0], block_corner[1], block_corner[2], box[3] - box[0] + 4, box[4] - box[1] + 4, 20, "BLOCK_1");
    set_obj_string_att(clamp, "IS_CLAMP", "1");
    set_obj_string_att(block, "IS_ELEC_BOT_BLOCK", "1");
    const tag_t carriers[3] = {clamp, block, e1};
    for (tag_t t : carriers) {
      set_obj_string_att(t, "CLAMP_NAME", "KX-C1");
      MY_set_obj_int_attr(t, "CLAMP_DE_ID", 1);
    }
  }
  if (e2 != NULL_TAG) {
    set_obj_string_att(e2, "ELEC_MAT_NAME", "石墨-细颗粒");
    tag_t face = lowest_down_face(e2);
    if (face != NULL_TAG) {
      MY_set_obj_int_attr(face, "ELEC_EDM_DIR_FACE", 1);
      MY_set_obj_int_attr(e2, "SOLID_HAVE_EDM_DIR_FACE", 1);
    }
  }
  tag_t insert = body_named("INSERT");
  if (insert != NULL_TAG) {
    set_obj_string_att(insert, "PART_PROJECT_NO", "P-2024-17");
    set_obj_string_att(insert, "PART_MAT_CODE", "M-718");
    set_obj_string_att(insert, "PART_PART_MAT", "718H");
    set_obj_string_att(insert, "MAT_HARDNESS", "HRC33");
    MY_set_obj_int_attr(insert, "PART_COUNT", 2);
    set_obj_real_attr(insert, "PART_LEN", 120.0);
    tag_t side = outer_face(insert, 1, -1.0), top = outer_face(insert, 2, 1.0);
    if (side != NULL_TAG && top != NULL_TAG) {
      MY_set_obj_int_attr(side, "INPUT_POS_Z_DIR_FACE", 1);
      MY_set_obj_int_attr(top, "INPUT_POS_X_DIR_FACE", 1);
      MY_set_obj_int_attr(insert, "HAVE_SET_SOLID_FACE_AXIS", 1);
    }
  }
  UF_terminate();
}
