/* The EDM faces of an electrode (see the header). */
#include "edm_faces.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "my_func.h"
#include "uf_modl.h"
#include "uf_obj.h"

int edm_vector_of(int dir, double v[3]) {
  v[0] = v[1] = v[2] = 0;
  switch (dir) {
    case 1: v[2] = -1; return 1;
    case -1: v[2] = 1; return 1;
    case 2: v[1] = 1; return 1;
    case -2: v[1] = -1; return 1;
    case 3: v[0] = -1; return 1;
    case -3: v[0] = 1; return 1;
    default: return 0;
  }
}

static int axis_of(int dir) { return dir == 1 || dir == -1 ? 2 : dir == 2 || dir == -2 ? 1 : 0; }

double edm_depth_along(int dir, const double box_min[3], const double box_max[3]) {
  int a = axis_of(dir);
  return box_max[a] - box_min[a];
}

int edm_burn_direction(tag_t solid) {
  for (int method = 1; method <= 3; ++method) {
    elec_simple_record rec;
    memset(&rec, 0, sizeof rec);
    if (MY_analy_elec_data_simple(solid, &rec, method)) return rec.dir;
  }
  return 0;
}

/* The face's area by its copy's mass properties, 0 when they cannot be had
   (reported). */
static double edm_face_area(tag_t face) {
  double area = 0;
  if (MY_ask_face_area(face, &area)) return area;
  return 0;
}

/* The face's area projected across the burn direction `v`: the parts of
   it that face the burn, by their real projection (a curved face is not
   one cosine). */
static double projected_part(const char *source, tag_t face, double area, const double v[3]) {
  double projected = 0;
  if (!MY_ask_face_projected_area(face, v, area, &projected)) {
    char line[160];
    snprintf(line, sizeof line, "\n%s: 无法计算面的法向, 该面不计入投影面积.", source);
    MY_write_listing_window(line);
    return 0;
  }
  return projected;
}

static void widen_box(edm_face_sums *sums, tag_t face) {
  double min[3], max[3];
  if (!MY_face_box_edge_box(face, min, max)) return;
  for (int k = 0; k < 3; ++k) {
    if (sums->faces == 1 || min[k] < sums->box_min[k]) sums->box_min[k] = min[k];
    if (sums->faces == 1 || max[k] > sums->box_max[k]) sums->box_max[k] = max[k];
  }
}

int sum_edm_faces(const char *source, tag_t solid, int colour, int dir, edm_face_sums *sums) {
  memset(sums, 0, sizeof *sums);
  uf_list_p_t faces = NULL;
  if (UF_CALL_AS(source, UF_MODL_ask_body_faces(solid, &faces)) != 0) return 1;
  double v[3];
  int have_dir = edm_vector_of(dir, v);
  int count = 0, ok = 1;
  UF_CALL_AS(source, UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && ok; ++i) {
    tag_t face = NULL_TAG;
    if (UF_CALL_AS(source, UF_MODL_ask_list_item(faces, i, &face)) != 0) continue;
    UF_OBJ_disp_props_t props;
    if (UF_CALL_AS(source, UF_OBJ_ask_display_properties(face, &props)) != 0 || props.color != colour) continue;
    double area = edm_face_area(face);
    if (!(area > 0)) {
      ok = 0;
      break;
    }
    ++sums->faces;
    sums->area += area;
    if (!have_dir) continue;
    sums->projected += projected_part(source, face, area, v);
    widen_box(sums, face);
  }
  UF_MODL_delete_list(&faces);
  return ok;
}
