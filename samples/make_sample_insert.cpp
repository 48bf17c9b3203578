// The sample mould insert: a block 120 x 80 x 40 with a cavity in its top: a
// main pocket 15 deep with rounded corners, and in its floor two deeper
// pockets of their own depths with smaller fillets. The faces of each inner
// pocket carry its name (POCKET_A, POCKET_B) so that scripts can pick them;
// the body is named INSERT and carries the mould-insert marker IS_MR. Run by
// kxrun on a new part:
//   kxrun --commands build/test-commands --new insert.prt --save samples/insert.prt make_sample_insert
#include <cmath>
#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_attr.h"
#include "uf_defs.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

struct Box {
  double min[3];
  double max[3];
};

// insert | main pocket | pocket A | pocket B, with the fillet radius of each pocket's corners
const Box kInsert = {{0, 0, 0}, {120, 80, 40}};
const Box kMainPocket = {{20, 15, 25}, {100, 65, 41}};
const Box kPocketA = {{35, 25, 15}, {60, 55, 25.5}};
const Box kPocketB = {{70, 30, 18}, {90, 50, 25.5}};
const double kMainRadius = 4.0;
const double kInnerRadius = 2.0;

tag_t block(const Box& b) {
  char sizes[3][32];
  char* edges[3];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(sizes[i], sizeof sizes[i], "%f", b.max[i] - b.min[i]);
    edges[i] = sizes[i];
  }
  double corner[3] = {b.min[0], b.min[1], b.min[2]};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  if (UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature) != 0) return NULL_TAG;
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

bool inside(const double p[3], const Box& b, double tol) {
  for (int i = 0; i < 3; ++i)
    if (p[i] < b.min[i] - tol || p[i] > b.max[i] + tol) return false;
  return true;
}

// Rounds the vertical edges of the body that stand in the pocket's corners.
int round_pocket_corners(tag_t body, const Box& pocket, double radius) {
  uf_list_p_t edges = nullptr, chosen = nullptr;
  int count = 0;
  UF_MODL_ask_body_edges(body, &edges);
  UF_MODL_ask_list_count(edges, &count);
  UF_MODL_create_list(&chosen);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    tag_t edge = NULL_TAG;
    double p1[3], p2[3];
    int vertices = 0, type = 0;
    UF_MODL_ask_list_item(edges, i, &edge);
    if (UF_MODL_ask_edge_type(edge, &type) != 0 || type != UF_MODL_LINEAR_EDGE) continue;
    if (UF_MODL_ask_edge_verts(edge, p1, p2, &vertices) != 0 || vertices != 2) continue;
    bool vertical = std::fabs(p1[0] - p2[0]) < 1e-6 && std::fabs(p1[1] - p2[1]) < 1e-6;
    bool at_corner = (std::fabs(p1[0] - pocket.min[0]) < 1e-6 || std::fabs(p1[0] - pocket.max[0]) < 1e-6) &&
                     (std::fabs(p1[1] - pocket.min[1]) < 1e-6 || std::fabs(p1[1] - pocket.max[1]) < 1e-6);
    if (vertical && at_corner && inside(p1, pocket, 1e-6) && inside(p2, pocket, 1e-6)) {
      UF_MODL_put_list_item(chosen, edge);
      ++n;
    }
  }
  int code = 0;
  if (n > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", radius);
    tag_t feature = NULL_TAG;
    code = UF_MODL_create_blend(text, chosen, 0, 0, 0, 0.01, &feature);
  }
  UF_MODL_delete_list(&chosen);
  UF_MODL_delete_list(&edges);
  return code;
}

// Names every face of the body that lies within the pocket (floor, walls and
// fillets, not the main pocket's floor around it).
void name_pocket_faces(tag_t body, const Box& pocket, const char* name) {
  uf_list_p_t faces = nullptr;
  int count = 0;
  UF_MODL_ask_body_faces(body, &faces);
  UF_MODL_ask_list_count(faces, &count);
  Box below = pocket;
  below.max[2] = pocket.max[2] - 0.5;  // the pocket's own faces end at the main floor
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    double box[6];
    UF_MODL_ask_list_item(faces, i, &face);
    if (UF_MODL_ask_bounding_box(face, box) != 0) continue;
    Box within = below;
    within.max[2] = pocket.max[2];
    if (inside(box, within, 1e-4) && inside(box + 3, within, 1e-4) && box[2] < below.max[2])
      UF_OBJ_set_name(face, name);
  }
  UF_MODL_delete_list(&faces);
}

int make_insert() {
  tag_t insert = block(kInsert);
  if (insert == NULL_TAG) return 1;
  const Box* pockets[3] = {&kMainPocket, &kPocketA, &kPocketB};
  for (const Box* p : pockets) {
    tag_t tool = block(*p);
    if (tool == NULL_TAG || UF_MODL_subtract_bodies(insert, tool) != 0) return 2;
  }
  if (round_pocket_corners(insert, kMainPocket, kMainRadius) != 0) return 3;
  if (round_pocket_corners(insert, kPocketA, kInnerRadius) != 0) return 4;
  if (round_pocket_corners(insert, kPocketB, kInnerRadius) != 0) return 5;
  uf_list_p_t bodies = nullptr;
  UF_MODL_create_list(&bodies);
  UF_MODL_put_list_item(bodies, insert);
  UF_MODL_delete_body_parms(bodies);
  UF_MODL_delete_list(&bodies);
  UF_OBJ_set_name(insert, "INSERT");
  UF_OBJ_set_color(insert, 87);
  // The mould-insert marker a shop's insert carries: the electrode commands
  // never take such a body for part of an electrode.
  UF_ATTR_value_t marker;
  marker.type = UF_ATTR_string;
  marker.value.string = (char *)"1";
  if (UF_ATTR_assign(insert, "IS_MR", marker) != 0) return 6;
  name_pocket_faces(insert, kPocketA, "POCKET_A");
  name_pocket_faces(insert, kPocketB, "POCKET_B");
  return 0;
}

}  // namespace

KX_EXPORT void ufusr(char* param, int* retcod, int param_len) {
  (void)param;
  (void)param_len;
  if (UF_initialize() != 0) return;
  int step = make_insert();
  if (step != 0) {
    char message[64];
    std::snprintf(message, sizeof message, "the sample insert failed at step %d", step);
    uc1601(message, 1);
  }
  if (retcod) *retcod = step;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
