/* Scratch helpers of the planner's library sources: host lists as tag
   vectors. Not part of the library's interface. */
#ifndef KX_PLAN_LISTS_H
#define KX_PLAN_LISTS_H

#include <vector>

#include "uf_defs.h"
#include "uf_modl.h"

/* The tags of a host list; the list is deleted. */
std::vector<tag_t> plan_take_list(uf_list_p_t list);
/* The faces of a body, the edges of a body, the faces of an edge, the edges
   two faces share and the faces next to a face; empty when the host fails. */
std::vector<tag_t> plan_body_faces(tag_t body);
std::vector<tag_t> plan_body_edges(tag_t body);
std::vector<tag_t> plan_edge_faces(tag_t edge);
std::vector<tag_t> plan_shared_edges(tag_t face_1, tag_t face_2);
std::vector<tag_t> plan_adjac_faces(tag_t face);
/* The face's loops: per loop its type and its edges in order. */
struct plan_loop {
  int type;
  std::vector<tag_t> edges;
};
std::vector<plan_loop> plan_face_loops(tag_t face);
/* The face's type, 0 when the host fails. */
int plan_face_type(tag_t face);

#endif
