/*
 * Wraps host modelling calls so that a nonzero return code becomes an exception through check,
 * with block and the face and edge readers built on the smaller helpers.
 */
#include "solid_basics.hpp"

#include <cstdio>
#include <stdexcept>

namespace kxbasic {

void check(int rc, const char* what) {
  if (rc != 0) throw std::runtime_error(std::string(what) + " failed with " + std::to_string(rc));
}

// Six decimals are kept, so 2.4 becomes "2.400000" and 0.0000004 becomes "0.000000".
std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

tag_t body_of_feature(tag_t feature) {
  tag_t body = NULL_TAG;
  check(UF_MODL_ask_feat_body(feature, &body), "UF_MODL_ask_feat_body");
  return body;
}

// The first failing call ends the loop, and its code is thrown only after the list is deleted,
// since an earlier throw would leak it.
std::vector<tag_t> tags_of_list(uf_list_p_t list) {
  std::vector<tag_t> out;
  int n = 0;
  int rc = UF_MODL_ask_list_count(list, &n);
  for (int i = 0; rc == 0 && i < n; ++i) {
    tag_t t = NULL_TAG;
    rc = UF_MODL_ask_list_item(list, i, &t);
    out.push_back(t);
  }
  UF_MODL_delete_list(&list);
  check(rc, "reading a list");
  return out;
}

// The three strings must outlive the create call, because sizes only points into their buffers.
tag_t block(double x, double y, double z, double dx, double dy, double dz) {
  double corner[3] = {x, y, z};
  std::string a = num(dx), b = num(dy), c = num(dz);
  char* sizes[3] = {a.data(), b.data(), c.data()};
  tag_t feature = NULL_TAG;
  check(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature), "UF_MODL_create_block1");
  return body_of_feature(feature);
}

std::vector<tag_t> faces_of(tag_t body) {
  uf_list_p_t list = nullptr;
  check(UF_MODL_ask_body_faces(body, &list), "UF_MODL_ask_body_faces");
  return tags_of_list(list);
}

std::vector<tag_t> edges_of(tag_t body) {
  uf_list_p_t list = nullptr;
  check(UF_MODL_ask_body_edges(body, &list), "UF_MODL_ask_body_edges");
  return tags_of_list(list);
}

}  // namespace kxbasic
