/* Layers 1 to 256, their status, the work layer and layer categories. */
#ifndef KX_UF_LAYER_H
#define KX_UF_LAYER_H

#include "uf_defs.h"

#define UF_LAYER_MIN_LAYER 1
#define UF_LAYER_MAX_LAYER 256
#define UF_LAYER_MAX_CATEGORY_NAME 30
#define UF_LAYER_MAX_DESCRIPTION 80

/* Layer status */
#define UF_LAYER_WORK_LAYER 0
#define UF_LAYER_ACTIVE_LAYER 1      /* selectable */
#define UF_LAYER_REFERENCE_LAYER 2   /* visible only */
#define UF_LAYER_INACTIVE_LAYER 3    /* invisible */

typedef struct UF_LAYER_category_info_s {
  char name[UF_LAYER_MAX_CATEGORY_NAME + 1];
  char descr[UF_LAYER_MAX_DESCRIPTION + 1];
  logical layer_mask[UF_LAYER_MAX_LAYER];
} UF_LAYER_category_info_t, *UF_LAYER_category_info_p_t;

typedef struct UF_LAYER_status_info_s {
  int layer;
  int status;
} UF_LAYER_status_info_t;

KX_HOST_API int UF_LAYER_ask_status(int layer, int *status);
KX_HOST_API int UF_LAYER_set_status(int layer, int status);
KX_HOST_API int UF_LAYER_ask_work_layer(int *layer);
KX_HOST_API int UF_LAYER_set_all_but_work(int status);
KX_HOST_API int UF_LAYER_set_many_layers_status(int count, const UF_LAYER_status_info_t *layers);
/* Next object on the layer after *object (NULL_TAG: the first); NULL_TAG at the end. */
KX_HOST_API int UF_LAYER_cycle_by_layer(int layer, tag_t *object);

KX_HOST_API int UF_LAYER_create_category(const UF_LAYER_category_info_t *info, tag_t *category);
KX_HOST_API int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_t *info);
KX_HOST_API int UF_LAYER_ask_category_tag(const char *name, tag_t *category);
KX_HOST_API int UF_LAYER_edit_category_layer(tag_t category, const logical layer_mask[UF_LAYER_MAX_LAYER]);
KX_HOST_API int UF_LAYER_edit_category_name(tag_t category, const char *name);

#endif
