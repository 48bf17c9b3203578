/* Curves picked with the host's class selection. */
#define UF_CALL_SOURCE "annotate"

#include "annotate.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_ui.h"

int MY_select_curves(const char *prompt, tag_t **curves, int *count) {
  *curves = NULL;
  *count = 0;
  /* lines, arcs, conics, the types 7 and 8, splines: each subtype 0 */
  static const int kTypes[6] = {3, 5, 6, 7, 8, 9};
  UF_UI_mask_t mask[6];
  for (int i = 0; i < 6; ++i) {
    mask[i].object_type = kTypes[i];
    mask[i].object_subtype = 0;
    mask[i].solid_type = 0;
  }
  UF_UI_selection_options_t options = {6, mask, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0, n = 0;
  tag_t *picked = NULL;
  if (UF_CALL(UF_UI_select_by_class(prompt, &options, &response, &n, &picked)) != 0 || response != UF_UI_OK) {
    if (picked != NULL) UF_free(picked);
    return 0;
  }
  for (int i = 0; i < n; ++i) UF_CALL(UF_DISP_set_highlight(picked[i], 0));
  *curves = picked;
  *count = n;
  return 1;
}
