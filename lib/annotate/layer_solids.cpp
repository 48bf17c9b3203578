/* The visible solid bodies of a range or a list of layers, for the
   commands that work layer by layer (shared-face tint, EDM areas). */
#define UF_CALL_SOURCE "annotate"

#include <stdlib.h>

#include "annotate.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

#define LAYER_SOLIDS_CATALOGUE FRAME_LANG_DIR "\\contact_patch_tint.txt"

/* A solid body (not a sheet) that is not blanked. */
static int is_visible_solid(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) return 0;
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.blank_status == 0;
}

/* Walks the layers twice: counting, then filling the array of exactly that
   size (no array for none). A walk or a query that fails is reported in the
   listing window (the body is left out), so that the caller can tell the
   bodies it got from all the layers hold. 0 after the catalogue text when it cannot be
   had. */
static int collect_layer_solids(const int *layers, int layer_count, const char *memory_key, tag_t **solids,
                                int *count) {
  *solids = NULL;
  *count = 0;
  int total = 0;
  for (int i = 0; i < layer_count; ++i)
    for (tag_t o = NULL_TAG; UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &o)) == 0 && o != NULL_TAG;)
      if (is_visible_solid(o)) ++total;
  if (total == 0) return 1;
  int error = 0;
  tag_t *array = (tag_t *)UF_allocate_memory((unsigned int)(sizeof(tag_t) * (size_t)total), &error);
  if (array == NULL || error != 0) {
    MY_show_catalogue_text(memory_key, LAYER_SOLIDS_CATALOGUE);
    return 0;
  }
  int n = 0;
  for (int i = 0; i < layer_count && n < total; ++i)
    for (tag_t o = NULL_TAG; n < total && UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &o)) == 0 && o != NULL_TAG;)
      if (is_visible_solid(o)) array[n++] = o;
  *solids = array;
  *count = n;
  return 1;
}

int get_elec_layer_soli(int first, int last, tag_t **solids, int *count) {
  int layers[256];
  int n = 0;
  for (int layer = first < 1 ? 1 : first; layer <= last && layer <= 256; ++layer) layers[n++] = layer;
  return collect_layer_solids(layers, n, "get_elec_layer_soli_01:", solids, count);
}

int get_mr_layer_soli(const int *layers, tag_t **solids, int *count) {
  int n = 0;
  while (n < ANNOTATE_LAYER_LIST_MAX && layers[n] != 0) ++n;
  return collect_layer_solids(layers, n, "get_mr_layer_soli_01:", solids, count);
}
