/* Face-tag arrays of the angle classes and areas, and the area of a face. */
#define UF_CALL_SOURCE "anay_face"
#include <stdlib.h>
#include <string.h>

#include "planlib.h"

#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"

// Grows host-allocated arrays of face tags, releases a record of such arrays, and measures a face
// through a temporary sheet. An array starts as NULL with count 0, since the new tags are copied
// in at the count.
int plan_append_tags(tag_t **array, int *count, const tag_t *faces, int n)
{
  if (n <= 0) return 1;
  int err = 0;
  tag_t *grown = (tag_t *)(*array ? UF_reallocate_memory(*array, (unsigned)((*count + n) * sizeof(tag_t)), &err)
                                  : UF_allocate_memory((unsigned)(n * sizeof(tag_t)), &err));
  if (grown == NULL || err != 0) return 0;
  memcpy(grown + *count, faces, (size_t)n * sizeof(tag_t));
  *array = grown;
  *count += n;
  return 1;
}

void free_face_class_arrays(face_angle_record **rec)
{
  if (*rec == NULL) return;
  for (int i = 0; i < PLAN_FACE_CLASS_COUNT; i++) UF_free((*rec)->faces[i]);
  free(*rec);
  *rec = NULL;
}

int ask_face_area(tag_t face, double *area)
{
  tag_t sheet = NULL_TAG;
  double cm2 = 0.005;   /* what a face counts when it cannot be measured */
  *area = 0;
  if (UF_CALL(UF_MODL_extract_face(face, 0, &sheet)) == 0 && sheet != NULL_TAG) {
    double acc[11] = {0.03}, props[47], stats[13];
    if (UF_CALL(UF_MODL_ask_mass_props_3d(&sheet, 1, 2, 3, 1.0, 1, acc, props, stats)) == 0) cm2 = props[0];
    // The sheet exists just for the measurement and is deleted whether or not that succeeded, so
    // none stays in the part. The area then goes from square centimetres to square millimetres:
    // the fallback 0.005 becomes 0.5.
    UF_CALL(UF_OBJ_delete_object(sheet));
  }
  *area = cm2 * 100;
  return *area > 0;
}
