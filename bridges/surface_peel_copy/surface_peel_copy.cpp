// surface_peel_copy: extracts one face of a body as a new extracted-face
// feature (a sheet body) in the work part, as one undo step "Extract".
// Loaded by path for one call by the automatic electrode command.
#include "kx_dex_import.h"
#include "my_func.h"
#include "uf_undo.h"

/* face: the face to extract; feature: the new feature, NULL_TAG when the
   extraction failed (left as the caller set it for a wrong guard). */
KX_EXPORT void surface_peel_copy(tag_t face, tag_t *feature, int guard) {
  if (guard != KX_CALLER_GUARD || !feature) return;
  *feature = NULL_TAG;
  UF_UNDO_mark_id_t mark = 0;
  UF_UNDO_set_mark(UF_UNDO_visible, "Extract", &mark);
  tag_t made = NULL_TAG;
  if (kx_modl_create_extracted_face(face, &made) == 0) *feature = made;
}
