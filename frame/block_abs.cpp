// A block between two absolute corners, its edges along the absolute axes
// whatever the work coordinate system.
#define UF_CALL_SOURCE "my_func"
#include <cstdio>

#include "my_func.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"

int MY_create_box_abs(tag_t *block_feature, const double min_corner[3], const double max_corner[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!(min_corner[i] < max_corner[i])) {
      MY_show_catalogue_text("create_box_01:", MY_FUNC_CATALOGUE);
      return 0;
    }
  }
  // The block is made along the WCS: for the call the WCS is a temporary
  // system with the absolute axes at the old origin.
  tag_t old_wcs = NULL_TAG, old_matrix = NULL_TAG, abs_matrix = NULL_TAG, temp_csys = NULL_TAG;
  double origin[3] = {0, 0, 0};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // A WCS that cannot be read could not be put back: make nothing then.
  if (UF_CALL(UF_CSYS_ask_wcs( &old_wcs )) != 0 || UF_CALL(UF_CSYS_ask_csys_info( old_wcs, &old_matrix, origin )) != 0 ||
      UF_CALL(UF_CSYS_create_matrix( identity, &abs_matrix )) != 0 ||
      UF_CALL(UF_CSYS_create_temp_csys( origin, abs_matrix, &temp_csys )) != 0 ||
      UF_CALL(UF_CSYS_set_wcs( temp_csys )) != 0) {
    if (temp_csys != NULL_TAG) UF_OBJ_delete_object( temp_csys );
    MY_show_catalogue_text("create_box_02:", MY_FUNC_CATALOGUE);
    return 0;
  }

  char lengths[3][64];
  char *edge_len[3];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(lengths[i], sizeof lengths[i], "%f", max_corner[i] - min_corner[i]);
    edge_len[i] = lengths[i];
  }
  double corner[3] = {min_corner[0], min_corner[1], min_corner[2]};
  tag_t feature = NULL_TAG;
  int failed = UF_MODL_create_block1(UF_NULLSIGN, corner, edge_len, &feature);

  UF_CALL(UF_CSYS_set_wcs( old_wcs ));
  // The temporary system was the WCS for this call only: nothing may keep it.
  if (temp_csys != NULL_TAG) UF_CALL(UF_OBJ_delete_object( temp_csys ));
  if (failed) {
    MY_show_catalogue_text("create_box_02:", MY_FUNC_CATALOGUE);
    return 0;
  }
  if (block_feature) *block_feature = feature;
  return 1;
}
