/* The faces of a region that grows from a seed face over shared edges. */
#ifndef KX_COLLECT_ADJAC_FACES_H
#define KX_COLLECT_ADJAC_FACES_H

#include "uf_defs.h"

KX_BEGIN_C

/* Appends to *faces (host memory, grown with UF_reallocate_memory; NULL and
   0 to start) every face reached from seed over shared edges, never taking
   base_face or a face already there. Reaching one of the stop faces appends
   it and ends that level at once. 1; 0 after the message
   "无法分配面内存, 可能是内存不够的原因." when the array cannot grow, or
   when a face's neighbours cannot be read (reported): the faces found so far
   are then no whole region. */
int collect_adjac_faces_recursive(tag_t base_face, tag_t seed, const tag_t *stop_faces, int stop_count,
                                  tag_t **faces, int *count);

KX_END_C

#endif
