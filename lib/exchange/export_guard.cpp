// What an export changes in the part while it runs, and its restoration on
// every end of the run: the WCS, the work layer, the layer statuses and the
// copies not yet deleted.
#define UF_CALL_SOURCE exchange_call_source()

#include <string.h>

#include "exchange.h"
#include "my_func.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

// The highest tag of the part's matrix objects.
tag_t last_matrix_tag(void) {
  tag_t part = UF_PART_ask_display_part(), object = NULL_TAG, last = NULL_TAG;
  while ((object = UF_OBJ_cycle_objs_in_part(part, UF_matrix_type, object)) != NULL_TAG)
    if (object > last) last = object;
  return last;
}

}  // namespace

int MY_export_guard_begin(export_guard *guard) {
  memset(guard, 0, sizeof *guard);
  guard->begun = 1;
  // Matrix objects appear when the host is asked the matrix of a face or
  // made one for a temporary csys; the ones made during the run are used by
  // nothing that stays, and go at its end.
  guard->last_matrix = last_matrix_tag();
  if (UF_CALL(UF_LAYER_ask_work_layer(&guard->work_layer)) != 0) guard->work_layer = 0;
  if (UF_CALL(UF_CSYS_ask_wcs(&guard->kept_wcs)) != 0) return 0;
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double origin[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(identity, &matrix)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &guard->temp_csys)) != 0) return 0;
  if (UF_CALL(UF_CSYS_set_wcs(guard->temp_csys)) != 0) return 0;
  return 1;
}

void MY_export_guard_keep_layers(export_guard *guard) {
  if (guard->layer_status_kept) return;
  for (int layer = 1; layer <= 256; ++layer)
    if (UF_CALL(UF_LAYER_ask_status(layer, &guard->layer_status[layer])) != 0) guard->layer_status[layer] = -1;
  guard->layer_status_kept = 1;
}

void MY_export_guard_add_copy(export_guard *guard, tag_t copy) {
  if (copy == NULL_TAG || guard->copy_count >= EXPORT_OBJECTS_MAX) return;
  guard->copies[guard->copy_count++] = copy;
}

void MY_export_guard_delete_copies(export_guard *guard) {
  // A copy the host would not delete (reported) stays recorded: the end of
  // the run tries again, so that no second electrode is left in the part.
  int kept = 0;
  for (int i = 0; i < guard->copy_count; ++i)
    if (UF_CALL(UF_OBJ_delete_object(guard->copies[i])) != 0) guard->copies[kept++] = guard->copies[i];
  guard->copy_count = kept;
}

void MY_export_guard_end(export_guard *guard) {
  if (!guard->begun) return;
  guard->begun = 0;
  MY_export_guard_delete_copies(guard);
  if (guard->layer_status_kept) {
    // The work layer first: a layer that was work cannot be set otherwise
    // while it is still the work layer.
    if (guard->work_layer > 0) UF_CALL(UF_LAYER_set_status(guard->work_layer, UF_LAYER_WORK_LAYER));
    for (int layer = 1; layer <= 256; ++layer)
      if (layer != guard->work_layer && guard->layer_status[layer] >= 0)
        UF_CALL(UF_LAYER_set_status(layer, guard->layer_status[layer]));
    guard->layer_status_kept = 0;
  } else if (guard->work_layer > 0) {
    int now = 0;
    if (UF_CALL(UF_LAYER_ask_work_layer(&now)) == 0 && now != guard->work_layer)
      UF_CALL(UF_LAYER_set_status(guard->work_layer, UF_LAYER_WORK_LAYER));
  }
  if (guard->kept_wcs != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(guard->kept_wcs));
  if (guard->temp_csys != NULL_TAG) UF_CALL(UF_OBJ_delete_object(guard->temp_csys));
  tag_t part = UF_PART_ask_display_part(), object = NULL_TAG;
  tag_t made[EXPORT_OBJECTS_MAX];
  int n = 0;
  while ((object = UF_OBJ_cycle_objs_in_part(part, UF_matrix_type, object)) != NULL_TAG && n < EXPORT_OBJECTS_MAX)
    if (object > guard->last_matrix) made[n++] = object;
  for (int i = 0; i < n; ++i) UF_CALL(UF_OBJ_delete_object(made[i]));
  guard->temp_csys = guard->kept_wcs = NULL_TAG;
}
