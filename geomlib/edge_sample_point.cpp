/* A representative point of an edge, which the face analyses, the trims and
   the machining-time analysis take to relate faces meeting at the edge. */
#define UF_CALL_SOURCE "anay_face"
#include "geomlib.h"

#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"

/* A straight edge gives the midpoint of its vertices as its sample: face
   pairs meeting only at straight edges are related like any other. */
int ask_edge_sample_point(tag_t edge, double point[3])
{
  int type = 0;
  if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) == 0 && type == UF_MODL_LINEAR_EDGE) {
    double a[3], b[3];
    int n = 0;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) == 0 && n == 2) {
      for (int i = 0; i < 3; i++) point[i] = (a[i] + b[i]) / 2;
      return 1;
    }
  }
  static const double kTolerances[] = {0.85, 0.65, 0.45, 0.25, 0.05, 0.01};
  for (size_t t = 0; t < sizeof kTolerances / sizeof kTolerances[0]; t++) {
    int last = kTolerances[t] == 0.01;
    int n = 0;
    double *pts = NULL;
    if (UF_MODL_ask_curve_points(edge, kTolerances[t], 0, 0, &n, &pts) != 0) continue;
    if (n < 3 && !(last && n > 0)) {
      UF_free(pts);
      continue;
    }
    int pick = 1;                       /* counting from 1 */
    if (!last) pick = n <= 2 ? 1 : n == 3 ? 2 : n / 2;
    for (int i = 0; i < 3; i++) point[i] = pts[3 * (pick - 1) + i];
    UF_free(pts);
    return 1;
  }
  return 0;
}

int ask_edge_mid_point(tag_t edge, double point[3]) { return ask_edge_sample_point(edge, point); }
