/* The annotation utilities' shared vector routines: a point mapped into a
   local frame, 2D points compared within a tolerance, a line crossed with a
   plane and a vector made unit without a message (plain functions on
   arrays of reals, no state, no host calls); and the solids of layers. */
#ifndef KX_ANNOTATE_H
#define KX_ANNOTATE_H

#include "uf_defs.h"

KX_BEGIN_C

/* q = m·(p − origin), m's rows being the frame's unit X, Y and Z axes in
   absolute coordinates. Always 1. */
int point_abs_to_local(const double origin[3], const double m[9], const double p[3], double q[3]);

/* 1 when a and b differ by at most tol in x and in y (bounds included). */
int MY_same_point_2d_in_tol(const double a[2], const double b[2], double tol);

/* 1 with x the crossing of the line through p along d and the plane
   through q with normal n; 0 (x unset) when |d·n| <= 0.005 on the raw dot
   product (callers pass unit vectors). */
int line_plane_cross_point(const double p[3], const double d[3], const double q[3], const double n[3],
                           double x[3]);

/* 1 with u = v/|v| (u may be v); 0 and u unchanged when |v| < 0.001. */
int unit_vector_quiet(const double v[3], double u[3]);

/* ---- Solids by layer ---- */

/* Layer lists end at their first 0 and hold at most this many entries. */
#define ANNOTATE_LAYER_LIST_MAX 50

/* The unblanked solid bodies (sheets left out) of layers first..last, in
   layer order and within a layer in the host's cycle order, in host memory
   the caller frees with UF_free (none when *count is 0). 1; 0 after the
   catalogue text get_elec_layer_soli_01 of contact_patch_tint.txt when the
   array cannot be had. */
int get_elec_layer_soli(int first, int last, tag_t **solids, int *count);
/* The same over a list of layers ending at its first 0 (at most 50 read);
   get_mr_layer_soli_01 when the array cannot be had. */
int get_mr_layer_soli(const int *layers, tag_t **solids, int *count);

/* ---- Picks ---- */

/* Lines, arcs, conics, splines (curve types 3, 5 to 9, subtype 0) of the
   work part picked with the class selection and the prompt; 1 on OK with
   the picks unhighlighted, in host memory the caller frees (UF_free); 0
   and count 0 otherwise. */
int MY_select_curves(const char *prompt, tag_t **curves, int *count);

/* ---- Files ---- */

#define SEL_MORE_FILE_MAX 400          /* files one pick returns at most */
#define SEL_MORE_FILE_PATH_BUFSIZE 500 /* a chosen path with its end */

/* Files chosen in the multi-file picker with the filter "Label $ pattern".
   1 with *count full paths in names[0..count-1], each a 500-byte block the
   caller frees; 0 after the catalogue text MY_sel_more_file_01 when the
   picker's reply is missing or short (nothing left to free). Until names
   are read *count is 0 and names[0] NULL. The reply file is deleted once
   read. */
int MY_sel_more_file(int *count, char *names[SEL_MORE_FILE_MAX], const char *filter);

/* ---- Views ---- */

/* 1 with the union of the absolute boxes of the lines, arcs, conics,
   splines and solid bodies the view shows; 0 when it shows none, or when
   the box of one cannot be had (reported). */
int MY_view_visible_objects_box(tag_t view, double min[3], double max[3]);

KX_END_C

#endif
