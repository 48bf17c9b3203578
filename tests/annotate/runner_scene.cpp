/* A test-only command for the runner milling: a plate PLATE (0..60 x 0..40
   x 0..20) with a half-round runner along X in its top, radius 3 about the
   line y 20, z 20; the runner face is named RUNNER. */
#include <cstdio>
#include <cstring>

#include "fixture_blocks.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  bool failed = false;
  tag_t plate = fixture_block_at(0, 0, 0, 60, 40, 20, "PLATE");
  double origin[3] = {-1, 20, 20}, axis[3] = {1, 0, 0};
  char height[] = "62", diameter[] = "6";
  tag_t feature = NULL_TAG;
  failed = plate == NULL_TAG || UF_MODL_create_cylinder(UF_NEGATIVE, plate, origin, height, diameter, axis, &feature) != 0;
  uf_list_p_t faces = nullptr;
  int count = 0;
  if (!failed && UF_MODL_ask_body_faces(plate, &faces) == 0) {
    UF_MODL_ask_list_count(faces, &count);
    for (int i = 0; i < count; ++i) {
      tag_t face = NULL_TAG;
      int type = 0;
      UF_MODL_ask_list_item(faces, i, &face);
      if (UF_MODL_ask_face_type(face, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE) UF_OBJ_set_name(face, "RUNNER");
    }
    UF_MODL_delete_list(&faces);
  }
  if (failed) uc1601("runner_scene: the plate is incomplete", 1);
  UF_terminate();
}
