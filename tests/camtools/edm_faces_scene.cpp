/* A test-only command run after the workflow made E1: the faces of E1 that
   bear the default colour 87 (its head below the base, the burning faces)
   take the EDM colour 106, and E1 goes to layer 5 so that layer ranges
   can miss it. Writes the number of faces coloured and their area by the
   kernel's face measure to the listing window. */
#include <stdio.h>

#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

KX_EXPORT void ufusr(char *param, int *retcode, int len) {
  (void)param;
  (void)len;
  *retcode = 1;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  tag_t elec = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &elec);
  uf_list_p_t faces = NULL;
  if (elec == NULL_TAG || UF_MODL_ask_body_faces(elec, &faces) != 0) {
    UF_UI_write_listing_window("no electrode\n");
    UF_terminate();
    return;
  }
  int count = 0, coloured = 0;
  double area = 0;
  UF_MODL_ask_list_count(faces, &count);
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_OBJ_disp_props_t props;
    if (UF_MODL_ask_list_item(faces, i, &face) != 0 || UF_OBJ_ask_display_properties(face, &props) != 0) continue;
    if (props.color != 87) continue;
    UF_OBJ_set_color(face, 106);
    double acc[11] = {0.001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, p[47] = {0}, s[13] = {0};
    if (UF_MODL_ask_mass_props_3d(&face, 1, 2, 3, 1.0, 1, acc, p, s) == 0) area += p[0] * 100.0;
    ++coloured;
  }
  UF_MODL_delete_list(&faces);
  UF_OBJ_set_layer(elec, 5);
  char line[128];
  snprintf(line, sizeof line, "%d faces coloured 106, %.3f mm2\n", coloured, area);
  UF_UI_write_listing_window(line);
  *retcode = 0;
  UF_terminate();
}
