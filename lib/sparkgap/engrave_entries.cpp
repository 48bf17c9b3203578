/* The engraving module's routines under the names that other commands call:
   each is the shared routine of the module with its kind. */
#include "engrave_module.h"
#include "uf_attr.h"
#include "my_func.h"
#include "uf_modl.h"

int analyse_top_engrave_target(tag_t electrode, engrave_target *target) {
  return analy_elec_text_dat(ENGRAVE_TOP, electrode, target);
}

int analyse_side_engrave_target(tag_t electrode, engrave_target *target) {
  return analy_elec_text_dat(ENGRAVE_SIDE, electrode, target);
}

int mark_elec_top_kz_face(tag_t solid, tag_t face) { return mark_elec_kz_face(ENGRAVE_TOP, solid, face); }

int mark_elec_side_kz_face(tag_t solid, tag_t face) { return mark_elec_kz_face(ENGRAVE_SIDE, solid, face); }

tag_t find_elec_side_kz_face(tag_t solid) {
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t found = NULL_TAG;
  if (UF_MODL_ask_body_faces(solid, &faces) != 0) return NULL_TAG;
  // reported reads: a face not read may be the marked one
  UF_CALL_AS(engrave_call_source(ENGRAVE_SIDE), UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    if (UF_CALL_AS(engrave_call_source(ENGRAVE_SIDE), UF_MODL_ask_list_item(faces, i, &face)) == 0 &&
        UF_ATTR_find_attribute(face, UF_ATTR_string, "ELEC_SIDE_KZ_FACE", &type) == 0 && type != 0)
      found = face;
  }
  UF_MODL_delete_list(&faces);
  return found;
}

int load_side_engrave_inputs(void) { return engrave_with_stored_settings(ENGRAVE_SIDE); }

int load_top_engrave_inputs(void) { return engrave_with_stored_settings(ENGRAVE_TOP); }

// The edge search serves both engraving commands: its reports name the module.
#define ENGRAVE_EDGE_SOURCE "engrave_module"

int engrave_longest_straight_edge(tag_t face, double *length, double first[3], double second[3]) {
  uf_list_p_t edges = NULL;
  int count = 0, found = 0;
  if (UF_MODL_ask_face_edges(face, &edges) != 0) return 0;
  // reported reads: an edge not read may be the longest, and the letters
  // would run along another
  UF_CALL_AS(ENGRAVE_EDGE_SOURCE, UF_MODL_ask_list_count(edges, &count));
  for (int i = 0; i < count; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0, vertices = 0;
    double a[3], b[3];
    if (UF_CALL_AS(ENGRAVE_EDGE_SOURCE, UF_MODL_ask_list_item(edges, i, &edge)) != 0 || UF_MODL_ask_edge_type(edge, &type) != 0 ||
        type != UF_MODL_LINEAR_EDGE || UF_MODL_ask_edge_verts(edge, a, b, &vertices) != 0 || vertices != 2)
      continue;
    double d = MY_point_dist(a, b);
    if (d <= *length) continue;
    *length = d;
    for (int k = 0; k < 3; ++k) {
      first[k] = a[k];
      second[k] = b[k];
    }
    found = 1;
  }
  UF_MODL_delete_list(&edges);
  return found;
}
