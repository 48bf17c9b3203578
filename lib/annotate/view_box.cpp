/* The box of what a view shows. */
#define UF_CALL_SOURCE "annotate"

#include "annotate.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_view.h"

/* Lines, arcs, conics, curves of type 7, splines and solid bodies. */
static int counts_for_view_box(tag_t object) {
  int type = 0, subtype = 0;
  if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) return 0;
  return type == UF_line_type || type == UF_circle_type || type == UF_conic_type || type == 7 ||
         type == UF_spline_type || (type == UF_solid_type && subtype == UF_solid_body_subtype);
}

int MY_view_visible_objects_box(tag_t view, double min[3], double max[3]) {
  int found = 0;
  for (tag_t o = NULL_TAG; UF_CALL(UF_VIEW_cycle_objects(view, UF_VIEW_VISIBLE_OBJECTS, &o)) == 0 && o != NULL_TAG;) {
    double box[6];
    if (!counts_for_view_box(o)) continue;
    // an object left out would leave the box short of it: no box then
    if (UF_CALL(UF_MODL_ask_bounding_box(o, box)) != 0) return 0;
    for (int k = 0; k < 3; ++k) {
      if (!found || box[k] < min[k]) min[k] = box[k];
      if (!found || box[k + 3] > max[k]) max[k] = box[k + 3];
    }
    found = 1;
  }
  return found;
}
