/* Model curves from a CLSF file: a line for every linear move and an arc for
   every circular one, in absolute coordinates; drilling cycles draw
   nothing. */
#ifndef KX_CLSF_CURVES_H
#define KX_CLSF_CURVES_H

#include "uf_defs.h"

KX_BEGIN_C

/* Where the curves go: the layer (0: the work layer) and the colours. */
typedef struct clsf_curve_style {
  int layer;
  int line_colour;
  int arc_colour;
} clsf_curve_style;

/* What a conversion made. */
typedef struct clsf_curve_counts {
  int lines;
  int arcs;
} clsf_curve_counts;

/* Reads the file line by line and draws its moves. The frame comes from the
   operation's machine coordinate system mcs when it is not NULL_TAG, else
   from the nine numbers of each MSYS statement. 1 when the whole file was
   read; 0 after its message when the file is missing ("找不到 %s 文件!") or a
   GOTO or CIRCLE statement cannot be read (the curves made so far stay).
   Failures of the host's curve calls go to the listing window under source. */
int clsf_to_curves(const char *source, tag_t mcs, const char *path, const clsf_curve_style *style,
                   clsf_curve_counts *made);

KX_END_C

#endif
