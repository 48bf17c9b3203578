// The outside note component: makes a note of the given lines at a drawing
// point in the newer note style. Here the host's note call makes it,
// horizontal; the option (the caller's style choice) selects nothing more.
#include "my_func.h"
#include "uf_drf.h"

KX_EXPORT void annotation_shim(int line_count, char **lines, double origin[3], int option, tag_t *note, int guard) {
  (void)option;
  if (!note) return;
  *note = NULL_TAG;
  if (guard != KX_CALLER_GUARD || line_count < 1 || !lines || !origin) return;
  tag_t made = NULL_TAG;
  if (UF_DRF_create_note(line_count, lines, origin, UF_DRF_NOTE_HORIZONTAL, &made) == 0) *note = made;
}
