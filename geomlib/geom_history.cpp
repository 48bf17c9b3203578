// The feature history of bodies about to be moved, copied or trimmed.
#include "geom_internal.h"

void MY_remove_parameters(const tag_t *objects, int count, int which) {
  if (count <= 0) return;
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return;
  for (int i = 0; i < count; ++i)
    if (objects[i] != NULL_TAG) UF_CALL(UF_MODL_put_list_item(list, objects[i]));
  if (which & MY_PARMS_OBJECT) UF_CALL(UF_MODL_delete_object_parms(list));
  if (which & MY_PARMS_BODY) UF_CALL(UF_MODL_delete_body_parms(list));
  UF_CALL(UF_MODL_delete_list(&list));
}
