// Test command: offsets the faces the user picks by 2 mm and lists the body's
// volume and face count before and after; Cancel or Back leaves the part.
#include <stdio.h>

#include "uf.h"
#include "uf_modl.h"
#include "uf_ui.h"

// Lists the volume and face count of a body, offsets the picked faces and lists both again, so
// that a test can compare the two lines. The body is that of the first picked face, even if other
// picks lie elsewhere. All host calls stand between UF_initialize() and UF_terminate().
static double body_volume(tag_t body) {
  double props[47], stats[13], acc[11] = {0.99};
  if (UF_MODL_ask_mass_props_3d(&body, 1, 1, 3, 1.0, 1, acc, props, stats) != 0) return -1;
  // Unit code 3 measures in grams and centimetres, so the factor 1000 turns cubic centimetres into
  // cubic millimetres: a 10 mm cube gives 1.0, listed as 1000.
  return props[1] * 1000.0;
}

static int face_count(tag_t body) {
  uf_list_p_t faces = NULL;
  int n = 0;
  if (UF_MODL_ask_body_faces(body, &faces) == 0) UF_MODL_ask_list_count(faces, &n);
  UF_MODL_delete_list(&faces);
  return n;
}

static void list_body(const char *when, tag_t body) {
  char line[160];
  snprintf(line, sizeof line, "%s: volume %.3f faces %d\n", when, body_volume(body), face_count(body));
  UF_UI_write_listing_window(line);
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_mask_t mask = {70, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  UF_UI_selection_options_t opts = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0, count = 0;
  tag_t *faces = NULL;
  if (UF_UI_select_by_class("faces to offset", &opts, &response, &count, &faces) == 0 && response == UF_UI_OK &&
      count > 0) {
    tag_t body = NULL_TAG;
    UF_MODL_ask_face_body(faces[0], &body);
    UF_UI_open_listing_window();
    list_body("before", body);
    uf_list_p_t list = NULL;
    UF_MODL_create_list(&list);
    for (int i = 0; i < count; ++i) UF_MODL_put_list_item(list, faces[i]);
    char distance[] = "2.0";
    tag_t feature = NULL_TAG;
    int rc = UF_MODL_create_face_offset(distance, list, &feature);
    UF_MODL_delete_list(&list);
    // A failed offset lists its message, and the "after" line still follows.
    if (rc != 0) {
      char msg[133] = "";
      UF_get_fail_message(rc, msg);
      UF_UI_write_listing_window(msg);
      UF_UI_write_listing_window("\n");
    }
    list_body("after", body);
  }
  // Also reached after Cancel or Back.
  UF_free(faces);
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
