/* Host lists of the face analysis as tag vectors. */
#define UF_CALL_SOURCE "anay_face"
#include "plan_lists.h"

#include "my_func.h"

std::vector<tag_t> plan_take_list(uf_list_p_t list)
{
  std::vector<tag_t> out;
  int n = 0;
  if (list == NULL) return out;
  // Each read is reported: a list read short is a face or edge the analysis
  // does not see, and the build that follows is taken back on the report.
  UF_CALL(UF_MODL_ask_list_count(list, &n));
  out.reserve(n > 0 ? (size_t)n : 0);
  for (int i = 0; i < n; i++) {
    tag_t t = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(list, i, &t)) == 0) out.push_back(t);
  }
  UF_MODL_delete_list(&list);
  return out;
}

std::vector<tag_t> plan_body_faces(tag_t body)
{
  uf_list_p_t l = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &l)) != 0) return {};
  return plan_take_list(l);
}

std::vector<tag_t> plan_body_edges(tag_t body)
{
  uf_list_p_t l = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(body, &l)) != 0) return {};
  return plan_take_list(l);
}

std::vector<tag_t> plan_edge_faces(tag_t edge)
{
  uf_list_p_t l = NULL;
  if (UF_CALL(UF_MODL_ask_edge_faces(edge, &l)) != 0) return {};
  return plan_take_list(l);
}

std::vector<tag_t> plan_shared_edges(tag_t face_1, tag_t face_2)
{
  uf_list_p_t l = NULL;
  if (UF_CALL(UF_MODL_ask_shared_edges(face_1, face_2, &l)) != 0) return {};
  return plan_take_list(l);
}

std::vector<tag_t> plan_adjac_faces(tag_t face)
{
  uf_list_p_t l = NULL;
  if (UF_CALL(UF_MODL_ask_adjac_faces(face, &l)) != 0) return {};
  return plan_take_list(l);
}

std::vector<plan_loop> plan_face_loops(tag_t face)
{
  std::vector<plan_loop> out;
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return out;
  // Each read is reported: a loop or edge left out is a face the analysis
  // sees wrongly, and the build that follows is taken back on the report.
  int n = 0;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &n));
  for (int i = 0; i < n; i++) {
    plan_loop lp;
    uf_list_p_t edges = NULL;
    lp.type = 0;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &lp.type, &edges)) != 0) continue;
    /* The loop list owns its edge lists: copy, do not delete. */
    int m = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &m));
    for (int k = 0; k < m; k++) {
      tag_t e = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(edges, k, &e)) == 0) lp.edges.push_back(e);
    }
    out.push_back(lp);
  }
  UF_MODL_delete_loop_list(&loops);
  return out;
}

int plan_face_type(tag_t face)
{
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) return 0;
  return type;
}
