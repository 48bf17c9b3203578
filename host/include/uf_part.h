/* Parts: new, open, save, close, the display and work part, import and export. */
#ifndef KX_UF_PART_H
#define KX_UF_PART_H

#include "uf_defs.h"

#define UF_PART_METRIC 1
#define UF_PART_ENGLISH 2

/* UF_PART_close scope and mode */
#define UF_PART_close_all_parts 0   /* scope 0: the part and what it loaded */
#define UF_PART_close_only_part 1   /* scope 1 */
#define UF_PART_close_mode_unload 0 /* mode: close even when modified */
#define UF_PART_close_mode_quiet 1
#define UF_PART_close_mode_disallow_modified 2

typedef struct UF_PART_load_status_s {
  logical failed;
  int user_abort;
  int n_parts;
  char **file_names;   /* host memory */
  int *statuses;
} UF_PART_load_status_t, *UF_PART_load_status_p_t;

typedef struct UF_import_part_modes_s {
  int layer_mode;       /* 0: the work layer, 1: keep the objects' layers */
  int group_mode;       /* 1: put the imported objects in a group */
  int csys_mode;
  int plist_mode;
  int view_mode;
  logical cam_mode;
  logical use_search_dirs;
} UF_import_part_modes_t, *UF_import_part_modes_p_t;

typedef struct UF_PART_export_options_s {
  logical new_part;
  int params_mode;      /* 0: keep parameters, 1: remove */
  int expression_mode;
} UF_PART_export_options_t, *UF_PART_export_options_p_t;

KX_HOST_API int UF_PART_new(const char *part_name, int units, tag_t *part);
KX_HOST_API int UF_PART_open(const char *part_name, tag_t *part, UF_PART_load_status_t *status);
KX_HOST_API int UF_PART_open_quiet(const char *part_name, tag_t *part, UF_PART_load_status_t *status);
KX_HOST_API void UF_PART_free_load_status(UF_PART_load_status_t *status);
KX_HOST_API int UF_PART_save(void);                  /* the work part */
KX_HOST_API int UF_PART_save_work_only(void);
KX_HOST_API int UF_PART_save_as(const char *new_name); /* the work part, renamed */
KX_HOST_API int UF_PART_save_all(int *count, tag_t **parts, int **errors);
KX_HOST_API int UF_PART_close(tag_t part, int scope, int mode);
KX_HOST_API int UF_PART_close_all(void);
KX_HOST_API int UF_PART_cleanup(int options);

KX_HOST_API tag_t UF_PART_ask_display_part(void);
KX_HOST_API int UF_PART_set_display_part(tag_t part);
KX_HOST_API tag_t UF_ASSEM_ask_work_part(void);
KX_HOST_API int UF_ASSEM_set_work_part(tag_t part);
KX_HOST_API int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_SIZE + 1]);
KX_HOST_API int UF_PART_rename(tag_t part, const char *new_name);
KX_HOST_API int UF_PART_ask_units(tag_t part, int *units);
/* 0 not loaded, 1 fully loaded, 2 partially loaded */
KX_HOST_API int UF_PART_is_loaded(const char *part_name);
KX_HOST_API logical UF_PART_is_modified(tag_t part);
KX_HOST_API int UF_PART_ask_num_parts(void);
KX_HOST_API tag_t UF_PART_ask_nth_part(int index);
KX_HOST_API tag_t UF_PART_ask_part_tag(const char *part_name);

/* Copies the objects of another part file into the work part. */
KX_HOST_API int UF_PART_import(const char *file_name, UF_import_part_modes_t *modes,
                               double dest_csys[6], double dest_point[3], double scale, tag_t *group);
/* Writes the objects into a new part file. */
KX_HOST_API int UF_PART_export(const char *new_part_name, int n_objects, tag_t *objects);
KX_HOST_API int UF_PART_export_with_options(const char *new_part_name, int n_objects, tag_t *objects,
                                            UF_PART_export_options_t *options);

#endif
