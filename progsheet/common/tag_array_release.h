/* Two small services of the program sheets that the CAM utilities share: a
   copy of a tag array in host memory and the host release as a number. */
#ifndef KX_TAG_ARRAY_RELEASE_H
#define KX_TAG_ARRAY_RELEASE_H

#include "uf_defs.h"

KX_BEGIN_C

/* Copies count tags into a new host array (the caller frees it with
   UF_free); count 0 or less gives NULL and 0. 0 when the allocation fails. */
int copy_tag_array(const tag_t *tags, int count, tag_t **out, int *out_count);

/* The first run of digits and points of the release text as a number; 0
   when the text holds no digit, and 0 after "Get UG version err! " when the
   number is 0. */
int ask_nx_release_number(double *release);

KX_END_C

#endif
