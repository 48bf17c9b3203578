/* Binary CGM files read back: the subset the host's CGM export writes
   (lines, filled outlines, circular arcs, texts in code page 936 with font,
   height, angle and alignment, direct colours, absolute widths, in
   millimetres with y up from the lower left corner). Elements outside it
   are passed over; a damaged or truncated file is refused whole. */
#ifndef KX_CGM_READ_H
#define KX_CGM_READ_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KX_CGM_line_s {
  int point_count;             /* at least 2 */
  double *points;              /* x, y pairs; a filled outline ends on its first point */
  unsigned char colour[3];     /* red, green, blue */
  double width;                /* millimetres */
  int filled;                  /* 1: a closed outline filled with its colour */
} KX_CGM_line_t;

typedef struct KX_CGM_arc_s {
  double centre[2];
  double radius;
  double start_angle, end_angle; /* degrees, counter-clockwise from start to end */
  unsigned char colour[3];
  double width;
} KX_CGM_arc_t;

typedef struct KX_CGM_text_s {
  char *text;                  /* code page 936 */
  char *font;                  /* the family named in the file ("" when none) */
  double origin[2];
  double height;               /* capital height, millimetres */
  double angle;                /* degrees */
  double width_factor;
  unsigned char colour[3];
  int horizontal;              /* where the origin sits: 0 left, 1 centre, 2 right */
  int vertical;                /* 0 base line, 1 half height, 2 capital top */
} KX_CGM_text_t;

typedef struct KX_CGM_picture_s {
  char *name;                  /* the metafile's name, code page 936 */
  double width, height;        /* the picture's extent, millimetres */
  int line_count;
  KX_CGM_line_t *lines;
  int arc_count;
  KX_CGM_arc_t *arcs;
  int text_count;
  KX_CGM_text_t *texts;
} KX_CGM_picture_t;

/* Reads the file (Windows path); *picture is freed by KX_CGM_free_picture.
   Errors: no such file, not a CGM of the subset, damaged or truncated
   (*picture is then NULL). */
KX_HOST_API int KX_CGM_read_file(const char *path, KX_CGM_picture_t **picture);
/* Frees a picture (a null one is no error). */
KX_HOST_API void KX_CGM_free_picture(KX_CGM_picture_t *picture);

#ifdef __cplusplus
}
#endif

#endif
