// A stand-in extrusion bridge for the binding tests: it leaves a trace in the
// part (the face's name becomes the start limit) and answers success only for
// the agreed guard.
#include "my_func.h"
#include "uf_obj.h"

KX_EXPORT void region_pull_shim(tag_t face, double *, double *, const char *start_limit, const char *,
                                tag_t *feature, int guard, int *success) {
  *success = 0;
  if (guard != KX_CALLER_GUARD) return;
  UF_OBJ_set_name(face, start_limit);
  *feature = face + 1000;
  *success = 1;
}
