/* Points that stand for the cavity a block took from the picked faces of an
   insert: each a point of a picked face moved a little along its outward
   normal, where the finished block lies against the face. A trim of the
   block that takes such a point away cuts into the cavity the electrode is
   to burn (the plane of a higher floor through a deeper one, the top of a
   core pin flush with the parting face): the trim is left out instead. */
#define UF_CALL_SOURCE WF_SOURCE_FACE_BOX

#include <stdlib.h>

#include "uf.h"
#include "uf_modl.h"
#include "elec_base_module.h"
#include "call_report.h"

/* Witness points a face (a grid of its parameters) and how far they stand
   off it: well above the modelling tolerance, well below any wall's
   thickness. */
#define WITNESS_GRID 6
#define WITNESS_SHIFT 0.01

static int add_face_witnesses(wf_cavity_witnesses *w, tag_t face, int index, tag_t block) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  for (int i = 0; i < WITNESS_GRID; ++i)
    for (int j = 0; j < WITNESS_GRID; ++j) {
      double param[2] = {uv[0] + (uv[1] - uv[0]) * (i + 0.5) / WITNESS_GRID,
                         uv[2] + (uv[3] - uv[2]) * (j + 0.5) / WITNESS_GRID};
      double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
      int status = 0;
      if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) return 0;
      if (UF_CALL(UF_MODL_ask_point_containment(point, face, &status)) != 0) return 0;
      if (status == UF_MODL_POINT_OUTSIDE) continue;
      double *p = w->points[w->count];
      for (int k = 0; k < 3; ++k) p[k] = point[k] + WITNESS_SHIFT * normal[k];
      /* Only where the block lies against the face (not past a margin of 0,
         nor in another insert) does it hold cavity. */
      if (UF_CALL(UF_MODL_ask_point_containment(p, block, &status)) != 0) return 0;
      if (status == UF_MODL_POINT_INSIDE) w->face_of[w->count++] = index;
    }
  return 1;
}

int wf_cavity_witnesses_make(const tag_t *faces, int count, tag_t block, wf_cavity_witnesses *w) {
  w->count = 0;
  w->points = (double(*)[3])malloc(sizeof *w->points * (size_t)(count > 0 ? count : 1) * WITNESS_GRID * WITNESS_GRID);
  w->face_of = (int *)malloc(sizeof *w->face_of * (size_t)(count > 0 ? count : 1) * WITNESS_GRID * WITNESS_GRID);
  if (w->points == NULL || w->face_of == NULL) {
    wf_cavity_witnesses_free(w);
    return 0;
  }
  for (int i = 0; i < count; ++i)
    if (!add_face_witnesses(w, faces[i], i, block)) {
      wf_cavity_witnesses_free(w);
      return 0;
    }
  return 1;
}

void wf_cavity_witnesses_free(wf_cavity_witnesses *w) {
  free(w->points);
  free(w->face_of);
  w->points = NULL;
  w->face_of = NULL;
  w->count = 0;
}

int wf_plane_takes_cavity(const wf_cavity_witnesses *w, const double point[3], const double normal[3]) {
  for (int i = 0; i < w->count; ++i) {
    double off = 0;
    for (int k = 0; k < 3; ++k) off += (w->points[i][k] - point[k]) * normal[k];
    /* Half the shift: a witness of a face on the plane or meeting it stands
       in front of it. */
    if (off < -WITNESS_SHIFT / 2) return w->face_of[i] + 1;
  }
  return 0;
}

int wf_body_lost_cavity(const wf_cavity_witnesses *w, tag_t body, int skip_face, int *lost) {
  *lost = 0;
  for (int i = 0; i < w->count; ++i) {
    if (w->face_of[i] == skip_face) continue;
    int status = 0;
    if (UF_CALL(UF_MODL_ask_point_containment(w->points[i], body, &status)) != 0) return 0;
    if (status == UF_MODL_POINT_OUTSIDE) {
      *lost = w->face_of[i] + 1;
      return 1;
    }
  }
  return 1;
}
