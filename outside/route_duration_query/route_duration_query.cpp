// The outside path-time component: the cutting minutes the host gives for
// the stored paths of the operations, summed. An operation without a
// stored path makes the whole answer fail (*ok 0), so the caller keeps its
// own time rather than a part of one.
#include "kx_path.h"
#include "my_func.h"
#include "uf.h"

KX_EXPORT void route_duration_query(const tag_t* opers, int count, double* minutes, int* ok, int guard) {
  if (!ok) return;
  *ok = 0;
  if (!minutes || guard != KX_CALLER_GUARD || !opers || count <= 0) return;
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    KX_PATH_figures_t figures;
    if (KX_PATH_ask_figures(opers[i], &figures) != 0) return;
    sum += figures.minutes;
  }
  *minutes = sum;
  *ok = 1;
}
