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

/* Common to the calls below: part names are file names in their Windows
   form (up to MAX_FSPEC_SIZE bytes, code page 936), mapped to the machine
   where the file is opened, and matched against loaded parts without regard
   to case; an empty or null name fails with UF_err_part_name_invalid. A part
   tag that is not a loaded part fails with UF_err_invalid_tag
   (UF_err_object_deleted once closed); a null pointer argument with
   UF_err_bad_parameter_number_N (N its position). A failed call leaves the
   session's parts as they were. Lengths are in the part's units
   (UF_PART_METRIC: millimetres). */

/* A new empty part of those units (UF_PART_METRIC or UF_PART_ENGLISH, else
   UF_err_bad_parameter_number_2), made the display and work part; nothing
   is written. A name already loaded: UF_err_part_already_loaded. */
KX_HOST_API int UF_PART_new(const char *part_name, int units, tag_t *part);
/* Opens a part file, or a STEP (.stp, .step) or IGES (.igs, .iges) model as
   a new part of that name (marked modified), and makes it the display and
   work part. A part already loaded is made so again (a component loaded
   with an assembly becomes fully loaded). A file read whole loads the parts
   of its components, partially; a component part that cannot be read stays
   unloaded. Failures: UF_err_file_not_found, UF_err_part_damaged (not our
   part file, a foreign version, damaged: refused whole),
   UF_err_import_failed; *part is NULL_TAG then. status (may be null) tells
   the failure: n_parts 1 with the name and code, else 0; free it with
   UF_PART_free_load_status. */
KX_HOST_API int UF_PART_open(const char *part_name, tag_t *part, UF_PART_load_status_t *status);
/* The same as UF_PART_open, which shows nothing either. */
KX_HOST_API int UF_PART_open_quiet(const char *part_name, tag_t *part, UF_PART_load_status_t *status);
/* Frees what a load status holds and empties it; null is allowed. */
KX_HOST_API void UF_PART_free_load_status(UF_PART_load_status_t *status);
/* Writes the work part to its file name, atomically (a temporary file, then
   renamed): on failure (UF_err_file_access ...) the old file stays. No work
   part: UF_err_no_part. The part is unmodified after. */
KX_HOST_API int UF_PART_save(void);
/* The same as UF_PART_save: components are saved by their own parts. */
KX_HOST_API int UF_PART_save_work_only(void);
/* Writes the work part under a new name, which it then bears; a name another
   loaded part bears: UF_err_part_already_loaded. On failure the part keeps
   its name. */
KX_HOST_API int UF_PART_save_as(const char *new_name);
/* Saves every loaded part, each on its own. *count is the number that
   failed; with parts and errors given, those parts and their codes in host
   memory (UF_free), else null. Returns 0 even when some failed. */
KX_HOST_API int UF_PART_save_all(int *count, tag_t **parts, int **errors);
/* Closes the part without saving it; scope 0..1 and mode 0..2 are checked
   (else UF_err_bad_parameter_number_2 or _3) but the part alone closes and
   a modified part closes too. The display and work part become the first
   part left, or none. */
KX_HOST_API int UF_PART_close(tag_t part, int scope, int mode);
/* Closes every part without saving; never fails. */
KX_HOST_API int UF_PART_close_all(void);
/* Nothing to clean here; returns 0. */
KX_HOST_API int UF_PART_cleanup(int options);

/* The display part, NULL_TAG when none. */
KX_HOST_API tag_t UF_PART_ask_display_part(void);
/* Makes a loaded part the display part, and the work part too. */
KX_HOST_API int UF_PART_set_display_part(tag_t part);
/* The work part (where objects are made), NULL_TAG when none. */
KX_HOST_API tag_t UF_ASSEM_ask_work_part(void);
/* Makes a loaded part the work part; the display part stays. */
KX_HOST_API int UF_ASSEM_set_work_part(tag_t part);
/* The part's file name as opened, made or last saved as. */
KX_HOST_API int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_SIZE + 1]);
/* Gives the part a new file name; nothing is written. */
KX_HOST_API int UF_PART_rename(tag_t part, const char *new_name);
/* UF_PART_METRIC or UF_PART_ENGLISH. */
KX_HOST_API int UF_PART_ask_units(tag_t part, int *units);
/* 0 not loaded, 1 fully loaded, 2 partially loaded (as a component only);
   a null name is not loaded. Never fails. */
KX_HOST_API int UF_PART_is_loaded(const char *part_name);
/* Whether the part changed since it was opened or saved; false for a tag
   that is not a loaded part. */
KX_HOST_API logical UF_PART_is_modified(tag_t part);
/* The loaded parts, in the order they were loaded: how many, the index-th
   (0-based; NULL_TAG outside), and the one of a name (NULL_TAG: none). */
KX_HOST_API int UF_PART_ask_num_parts(void);
KX_HOST_API tag_t UF_PART_ask_nth_part(int index);
KX_HOST_API tag_t UF_PART_ask_part_tag(const char *part_name);

/* Copies every top-level object of a part file into the work part under
   fresh tags (bodies with their faces and edges). Only an identity placement
   is done: scale 1 and, when given, a zero dest_point and a dest_csys of
   (1,0,0, 0,1,0); anything else fails with UF_err_not_supported. modes
   (may be null): layer_mode 1 keeps the objects' layers, else they go to the
   work layer; group_mode 1 with group given puts them in a new group,
   returned in *group. Annotations of the file land on the drawing shown.
   Failures as UF_PART_open's for a part file, UF_err_bad_parameter_number_1
   for an empty name, UF_err_no_part without a work part; nothing is copied
   then. */
KX_HOST_API int UF_PART_import(const char *file_name, UF_import_part_modes_t *modes,
                               double dest_csys[6], double dest_point[3], double scale, tag_t *group);
/* Writes the objects (with their faces, edges and what they refer to among
   them), all of one part, into a new part file of that part's units,
   atomically; the session is unchanged. n_objects 0 writes an empty part;
   negative or objects null: UF_err_bad_parameter_number_3; objects of
   several parts: UF_err_object_not_in_part; a face or edge:
   UF_err_wrong_object_type. */
KX_HOST_API int UF_PART_export(const char *new_part_name, int n_objects, tag_t *objects);
/* The same as UF_PART_export; the options are not used. */
KX_HOST_API int UF_PART_export_with_options(const char *new_part_name, int n_objects, tag_t *objects,
                                            UF_PART_export_options_t *options);

#endif
