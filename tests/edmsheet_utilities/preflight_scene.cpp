/* A test-only command for the pre-check before the sheets: on layers 20
   and 21 one named block each (E5 and E6, 20 x 20 x 30, no EDM face), each
   with a line across its top face from corner to corner:
     ufusr: E5's line drawn from the upper corner (20, 20, 30) back to
       (0.003, 0, 30), 0.003 off the box corner; E6's from (0.004, 0, 30),
       0.004 off (E6 then has no touch line, and a plain block has two faces
       that fill whole sides of its box). */
#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

void check(int code, const char *what) {
  if (code == 0) return;
  char line[256];
  std::snprintf(line, sizeof line, "preflight_scene: %s failed (%d)\n", what, code);
  UF_UI_write_listing_window(line);
}

/* A 20 x 20 x 30 block at x0 named on its layer, and the line from start to end. */
void block_with_line(double x0, int layer, const char *name, const double start[3], const double end[3]) {
  char a[32], b[32], c[32];
  std::snprintf(a, sizeof a, "%g", 20.0);
  std::snprintf(b, sizeof b, "%g", 20.0);
  std::snprintf(c, sizeof c, "%g", 30.0);
  char *edges[3] = {a, b, c};
  double corner[3] = {x0, 0, 0};
  tag_t feature = NULL_TAG, body = NULL_TAG, line = NULL_TAG;
  check(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), "block");
  check(UF_MODL_ask_feat_body(feature, &body), "block body");
  check(UF_OBJ_set_name(body, name), "name");
  check(UF_OBJ_set_layer(body, layer), "layer");
  UF_CURVE_line_t l;
  for (int i = 0; i < 3; ++i) {
    l.start_point[i] = start[i];
    l.end_point[i] = end[i];
  }
  l.start_point[0] += x0;
  l.end_point[0] += x0;
  check(UF_CURVE_create_line(&l, &line), "line");
  check(UF_OBJ_set_layer(line, layer), "line layer");
}

}  // namespace

KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const double top[3] = {20, 20, 30}, near_corner[3] = {0.003, 0, 30}, off_corner[3] = {0.004, 0, 30};
  block_with_line(0, 20, "E5", top, near_corner);
  block_with_line(100, 21, "E6", off_corner, top);
  check(UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER), "work layer");
  UF_terminate();
}
