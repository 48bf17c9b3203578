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
   that feeds without a spindle speed). */
KX_HOST_API int UF_SETUP_generate_program(tag_t setup, tag_t group, const char *machine_type,
                                          const char *output_file, int output_units);

#endif
