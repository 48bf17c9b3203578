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

/* Common to the calls below: layers are 1..UF_LAYER_MAX_LAYER (else
   UF_err_layer_invalid); statuses are the UF_LAYER_* values above (else
   UF_err_layer_status); the calls work on the work part (none:
   UF_err_no_part); a null pointer argument fails with
   UF_err_bad_parameter_number_N (N its position); a category tag that is
   null or never made fails with UF_err_invalid_tag, a deleted one with
   UF_err_object_deleted, another object with UF_err_wrong_object_type. A
   failed call changes nothing, except where said. Changes join the undo log
   and mark the part modified. */

/* The layer's status: UF_LAYER_WORK_LAYER for the one work layer, else
   active, reference or inactive. */
KX_HOST_API int UF_LAYER_ask_status(int layer, int *status);
/* Sets the layer's status. UF_LAYER_WORK_LAYER makes it the work layer and
   the former work layer active. The work layer's own status changes only by
   making another layer the work layer (UF_err_layer_status). */
KX_HOST_API int UF_LAYER_set_status(int layer, int status);
/* The work layer, 1..256. */
KX_HOST_API int UF_LAYER_ask_work_layer(int *layer);
/* Every layer but the work layer takes the status: active, reference or
   inactive (UF_LAYER_WORK_LAYER: UF_err_layer_status). */
KX_HOST_API int UF_LAYER_set_all_but_work(int status);
/* UF_LAYER_set_status for each entry in order; count 0 does nothing
   (negative: UF_err_bad_parameter_number_1). Every layer and status is
   checked first; an entry refused only in turn (a work layer made other than
   work) fails the call with the entries before it already set. */
KX_HOST_API int UF_LAYER_set_many_layers_status(int count, const UF_LAYER_status_info_t *layers);
/* Next object on the layer after *object (NULL_TAG: the first); NULL_TAG at
   the end. The objects are the work part's displayable objects that have no
   parent (bodies, curves, points, annotations ...; faces and edges go with
   their body), in creation order. Layer 0 walks those of every layer;
   0..256, else UF_err_layer_invalid. */
KX_HOST_API int UF_LAYER_cycle_by_layer(int layer, tag_t *object);

/* A category of the work part: a name (1..UF_LAYER_MAX_CATEGORY_NAME bytes,
   unique in the part without regard to case), a description (up to
   UF_LAYER_MAX_DESCRIPTION bytes) and its layers (layer_mask[i] for layer
   i + 1). Texts are code page 936. */

/* Makes a category from info (name and description read up to their
   buffers' ends when unterminated). An empty name:
   UF_err_bad_parameter_number_1; a name the part has: UF_err_category_exists. */
KX_HOST_API int UF_LAYER_create_category(const UF_LAYER_category_info_t *info, tag_t *category);
/* The category's name, description and layers, texts cut to the buffers. */
KX_HOST_API int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_t *info);
/* The work part's category of that name (without regard to case);
   NULL_TAG, and no failure, when it has none. */
KX_HOST_API int UF_LAYER_ask_category_tag(const char *name, tag_t *category);
/* Replaces the category's layers. */
KX_HOST_API int UF_LAYER_edit_category_layer(tag_t category, const logical layer_mask[UF_LAYER_MAX_LAYER]);
/* Renames the category: 1..UF_LAYER_MAX_CATEGORY_NAME bytes (else
   UF_err_bad_parameter_number_2); a name another category of its part has:
   UF_err_category_exists. */
KX_HOST_API int UF_LAYER_edit_category_name(tag_t category, const char *name);

#endif
