// Part boundaries shared by the planar builds of the planner and of template
// programming: the edge loops of an electrode's EDM face, the plane of each
// part boundary with the floor plane, and the member data of line boundaries.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cstring>

#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_param.h"

int ask_face_loops_of_type(tag_t face, int type, face_edge_loops *out) {
  std::memset(out, 0, sizeof *out);
  uf_loop_p_t loops = nullptr;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 0;
  int n = 0, ok = 1;
  // Each read is reported (the build is then taken back): a loop read short
  // is a boundary that leaves an edge out.
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &n));
  for (int i = 0; i < n && out->count < PLAN_FACE_LOOP_MAX && ok; ++i) {
    int t = 0;
    uf_list_p_t edges = nullptr;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &t, &edges)) != 0 || t != type) continue;
    int m = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &m));
    if (m <= 0) continue;
    int err = 0;
    tag_t *loop = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(m * sizeof(tag_t)), &err));
    if (!loop) {
      prompt_allocate_memory_er();
      ok = 0;
      break;
    }
    // only the edges read stand in the loop: no null tag among them
    int read = 0;
    for (int k = 0; k < m; ++k)
      if (UF_CALL(UF_MODL_ask_list_item(edges, k, &loop[read])) == 0) ++read;
    out->edges[out->count] = loop;
    out->edge_count[out->count++] = read;
  }
  UF_MODL_delete_loop_list(&loops);
  if (!ok) free_face_edge_loops(out);
  return ok;
}

int get_edm_body_boun(tag_t face, face_edge_loops *out) { return ask_face_loops_of_type(face, 2, out); }

void free_face_edge_loops(face_edge_loops *loops) {
  for (int i = 0; i < loops->count; ++i)
    if (loops->edges[i]) UF_free(loops->edges[i]);
  std::memset(loops, 0, sizeof *loops);
}

void set_part_boundary_planes(tag_t oper, const UF_CAMBND_boundary_data_t *data, tag_t xform, int first_only) {
  int n = 0;
  tag_t *boundaries = nullptr;
  if (UF_CALL(UF_CAMBND_ask_boundaries(oper, UF_CAM_part, &n, &boundaries)) == 0) {
    double origin[3] = {data->origin[0], data->origin[1], data->origin[2]}, matrix[9];
    std::memcpy(matrix, data->matrix, sizeof matrix);
    for (int i = 0; i < n && (!first_only || i == 0); ++i)
      UF_CALL(UF_CAMBND_set_boundary_plane(boundaries[i], origin, matrix));
    if (boundaries) UF_free(boundaries);
  }
  if (xform != NULL_TAG) UF_CALL(UF_PARAM_set_tag_value(oper, UF_PARAM_FLOOR_PLANE, xform));
}

void set_line_member_app_data(UF_CAMGEOM_app_data_t members[3]) {
  // Only the tolerances and the feed are meant; every other field is zeroed
  // so that the host reads no stock or offset left over from the stack.
  std::memset(members, 0, 3 * sizeof members[0]);
  for (int i = 0; i < 3; ++i) {
    members[i].tolerances[0] = members[i].tolerances[1] = 0.01;
    members[i].feed_unit = 1;
    members[i].feed_value = 1000;
  }
}
