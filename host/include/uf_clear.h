/* Clearance analysis between solids: interference counts and points. */
#ifndef KX_UF_CLEAR_H
#define KX_UF_CLEAR_H

#include "uf_defs.h"

typedef enum { UF_CLEAR_FIXED_LIST = 1, UF_CLEAR_DYNAMIC_LIST = 2 } UF_CLEAR_list_type_t;
typedef enum { UF_CLEAR_SOLID = 1, UF_CLEAR_FACETED = 2 } UF_CLEAR_analysis_mode_t;

/* Interference kinds of a pair. */
#define UF_CLEAR_SOFT_INTERFERENCE 1      /* closer than the clearance zone */
#define UF_CLEAR_TOUCH_INTERFERENCE 2     /* touching */
#define UF_CLEAR_HARD_INTERFERENCE 3      /* overlapping volumes */

/* Settings of a dataset, in this order. */
typedef struct UF_CLEAR_preferences_s {
  int reserved;                  /* kept as it is */
  logical save_interf_geometry;  /* keep interference solids in the part */
  int interf_geometry_layer;
  int interf_geometry_color_mode;
  int soft_interf_color;
  int hard_interf_color;
  double clearance_zone;         /* pairs closer than this are soft interferences */
} UF_CLEAR_preferences_t;

/* Results of the last analysis: pairs checked and interferences by kind
   (a containment counts as hard). */
typedef struct UF_CLEAR_summary_s {
  int n_pairs_checked;
  int n_soft_interferences;
  int n_touch_interferences;
  int n_hard_interferences;
} UF_CLEAR_summary_t;

typedef struct UF_CLEAR_interf_data_s {
  int type;                 /* UF_CLEAR_*_INTERFERENCE, 0 when none */
  double distance;
  double point1[3];         /* on object 1 */
  double point2[3];         /* on object 2 */
  double volume;            /* of a hard interference */
} UF_CLEAR_interf_data_t;

KX_HOST_API int UF_CLEAR_delete_all(void);
KX_HOST_API int UF_CLEAR_create_dataset(const char *name, tag_t *dataset);
/* The display part's dataset of that name (matched without regard to case);
   *dataset NULL_TAG when it has none. */
KX_HOST_API int UF_CLEAR_ask_dataset_by_name(const char *name, tag_t *dataset);
/* Deletes that one dataset with its lists and results; the part's other
   datasets stay. */
KX_HOST_API int UF_CLEAR_delete_dataset(tag_t dataset);
/* list_num 1 or 2; a dataset with list 1 only checks its objects pairwise. */
KX_HOST_API int UF_CLEAR_set_obj_list(tag_t dataset, int list_num, UF_CLEAR_list_type_t type, int n_objects,
                                      tag_t *objects);
KX_HOST_API int UF_CLEAR_set_analysis_mode(tag_t dataset, UF_CLEAR_analysis_mode_t mode);
KX_HOST_API int UF_CLEAR_ask_preferences(tag_t dataset, UF_CLEAR_preferences_t *prefs);
KX_HOST_API int UF_CLEAR_set_preferences(tag_t dataset, const UF_CLEAR_preferences_t *prefs);
KX_HOST_API int UF_CLEAR_do_clearance_analysis(tag_t dataset);
KX_HOST_API int UF_CLEAR_ask_results(tag_t dataset, UF_CLEAR_summary_t *summary);
KX_HOST_API int UF_CLEAR_ask_interf_data(tag_t dataset, tag_t object1, tag_t object2,
                                         UF_CLEAR_interf_data_t *data);

#endif
