/* A test-only command that builds the scene of the shared-face tint:
     BOSSES (layer 1): an electrode standing up, its base X 0..40, Y 0..40,
       Z 0..5 with five bosses 5 high on its top: B1 X 7..13, Y 8..12 (6 x 4)
       and B2 X 27..33, Y 8..12 the same moved along X; B3 X 8..12,
       Y 27..33 and B4 X 28..32, Y 27..33, both B1 turned a quarter turn;
       ODD X 17..22, Y 17..22 (5 x 5), like none of them. The bosses' tops
       are B1_TOP ... B4_TOP and ODD_TOP.
     CORE (layer 240): an insert block X 5..20, Y 5..18, Z 10..20 whose
       underside (CORE_FLOOR) rests on B1's top only. */
#include "fixture_blocks.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"

/* The face of the body facing +Z at height z whose box holds (x, y). */
static void name_top(tag_t body, double x, double y, double z, const char *name) {
  uf_list_p_t faces = NULL;
  if (UF_MODL_ask_body_faces(body, &faces) != 0) return;
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n; ++i) {
    tag_t face = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_bounding_box(face, box) != 0) continue;
    if (box[2] > z - 1e-6 && box[5] < z + 1e-6 && box[0] <= x && x <= box[3] && box[1] <= y && y <= box[4])
      UF_OBJ_set_name(face, name);
  }
  UF_MODL_delete_list(&faces);
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  tag_t elec = fixture_block_at(0, 0, 0, 40, 40, 5, "BOSSES");
  /* x, y, dx, dy, name of the top */
  static const struct {
    double x, y, dx, dy;
    const char *top;
  } kBosses[] = {
      {7, 8, 6, 4, "B1_TOP"}, {27, 8, 6, 4, "B2_TOP"}, {8, 27, 4, 6, "B3_TOP"},
      {28, 27, 4, 6, "B4_TOP"}, {17, 17, 5, 5, "ODD_TOP"},
  };
  for (const auto &b : kBosses) {
    tag_t boss = fixture_block_at(b.x, b.y, 5, b.dx, b.dy, 5, NULL);
    UF_MODL_unite_bodies(elec, boss);
  }
  for (const auto &b : kBosses) name_top(elec, b.x + b.dx / 2, b.y + b.dy / 2, 10, b.top);
  tag_t core = fixture_block_at(5, 5, 10, 15, 13, 10, "CORE");
  UF_OBJ_set_layer(core, 240);
  uf_list_p_t faces = NULL;
  if (UF_MODL_ask_body_faces(core, &faces) == 0) {
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int i = 0; i < n; ++i) {
      tag_t face = NULL_TAG;
      double box[6];
      UF_MODL_ask_list_item(faces, i, &face);
      if (UF_MODL_ask_bounding_box(face, box) == 0 && box[5] < 10 + 1e-6) UF_OBJ_set_name(face, "CORE_FLOOR");
    }
    UF_MODL_delete_list(&faces);
  }
  UF_terminate();
}
