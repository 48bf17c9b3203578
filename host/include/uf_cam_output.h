/* CAM output: CLSF text and NC programmes from the generated paths of a
   programme group or an operation. Positions are written in each
   operation's machine coordinate system. A file is written whole to a
   temporary file beside it and renamed: an existing file is replaced only
   by a complete new one, and a failed call leaves it as it was. */
#ifndef KX_UF_CAM_OUTPUT_H
#define KX_UF_CAM_OUTPUT_H

#include "uf_defs.h"

/* output units */
#define UF_SETUP_OUTPUT_UNITS_PART 0      /* the part's units (millimetres here) */
#define UF_SETUP_OUTPUT_UNITS_METRIC 1    /* mm, mm/min */
#define UF_SETUP_OUTPUT_UNITS_INCH 2      /* in, in/min */

/* Writes the CLSF of `group` (a programme or other CAM group: every
   operation below it, in order) or of one operation to file_name, in the
   format "CLSF_STANDARD", "CLSF_COMPRESSED", "CLSF_ADVANCED" or
   "CLSF_ISO". Failures: UF_err_cam_not_setup, UF_err_cam_not_group (neither
   a group nor an operation), UF_err_cam_unknown_clsf_format,
   UF_err_cam_empty_program (no operation below the group),
   UF_err_cam_path_not_generated (an operation without a path),
   UF_err_bad_parameter_number_5 (units), UF_err_file_access (not written). */
KX_HOST_API int UF_SETUP_generate_clsf(tag_t setup, tag_t group, const char *clsf_format, const char *file_name,
                                       int output_units);
/* Posts `group` (or one operation) with the postprocessor of that name in
   the install's template_post.dat into output_file. Failures as
   UF_SETUP_generate_clsf, and UF_err_cam_unknown_post (not listed),
   UF_err_cam_post_definition (its definition file missing or wrong, or a
   cycle or tool axis the post cannot do), UF_err_cam_bad_value (a path
   that feeds without a spindle speed; a tool change to a tool number or
   length register below 1; no programme number of the definition's range left
   free by the NC files beside output_file). The programme number is one
   no other NC file of that folder holds. */
KX_HOST_API int UF_SETUP_generate_program(tag_t setup, tag_t group, const char *machine_type,
                                          const char *output_file, int output_units);

/* The programme numbers of the post's range (its definition's
   program_numbers) that a run writing the NC files nc_files (file_count
   paths, all in one folder) can still give: the range less the O numbers
   of the other NC files of that folder (every file there that starts with
   an O block), read from them (nc_files themselves are about to be replaced and do not
   count). A run posting more programmes than *free_count into that folder
   would give two of them one number, and is refused before it writes.
   Failures: UF_err_cam_unknown_post, UF_err_cam_post_definition,
   UF_err_bad_parameter_number_N. */
KX_HOST_API int KX_POST_ask_free_program_numbers(const char *machine_type, int file_count,
                                                 const char *const *nc_files, int *free_count);

#endif
