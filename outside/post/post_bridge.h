/* The outside postprocessor component, loaded by path (kx\application\ug1953
   below the install folder). Both functions check the caller guard, then
   write the file of the programme group or operation and set *ok to 1, or
   leave the file as it was and set *ok to 0.
   Test switch: the environment variable KX_POST_BRIDGE_REFUSE, a list of
   postprocessor and CLSF format names separated by commas, makes both
   refuse those names (*ok 0, nothing written). */
#ifndef KX_POST_BRIDGE_H
#define KX_POST_BRIDGE_H

#include "uf_defs.h"

KX_BEGIN_C

/* Posts the programme with the named postprocessor into the NC file. */
typedef void (*post_fn)(tag_t program, const char *post_name, const char *nc_file, int *ok, int guard);
/* Writes the programme's CLSF in the named format into the CLS file. */
typedef void (*output_clsf_fn)(tag_t program, const char *clsf_format, const char *cls_file, int *ok, int guard);

KX_END_C

#endif
