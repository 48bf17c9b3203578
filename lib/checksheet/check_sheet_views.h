/* The electrode's four views on a check drawing or a wire-cut drawing (base
   view toward its burning side, the views projected below and to the right,
   an isometric view), their dimensions, the labels of its round holes and
   of its check points. Shared by the check sheet and the wire-cut sheet; the
   settings come from the current sheet context's file. */
#ifndef KX_CHECK_SHEET_VIEWS_H
#define KX_CHECK_SHEET_VIEWS_H

#include "geomlib.h"

/* What an edition of the layout draws. */
typedef struct check_view_edition {
  int wire_cut;             /* 1: the wire-cut sheet's fixed-scale layout */
  double sheet_width;       /* wire-cut: the chosen sheet; check sheet: read from the file */
  double sheet_height;
  int with_iso;             /* wire-cut: the isometric view (the check sheet always has it) */
  int with_dims;            /* wire-cut: dimensions; the check sheet always has them */
  int label_points;         /* check sheet: label the check points */
  int four_line_labels;     /* ... in four lines */
  double label_size;        /* ... of this character size */
  double label_distance;    /* ... this far from the view box */
  double note_size;         /* character size of the hole labels */
  int keep_off_block;       /* check sheet: its views keep off block (the check list's box) */
  double block[4];          /* ... x min, y min, x max, y max on the sheet */
} check_view_edition;

/* The views and dimensions of the electrode on the current drawing. 1 when
   done, 0 after a message box. The settings are read once per load. */
int create_elec_check_view_and_di(tag_t elec, elec_data *rec, const check_view_edition *edition);

/* The record as these sheets measure the electrode: itself when it stands
   along the absolute axes; when its base stands along a turned or tilted
   frame, a copy whose boxes, body box and direction code are along its own
   axes (rec->own_axes), where it stands as an electrode burning down its
   Z (code 1). Sizes taken of the copy are the electrode's own. */
void check_sheet_measured_record(const elec_data *rec, elec_data *out);

/* The axes the measured record is given along (rows X, Y, Z from the
   absolute origin), NULL for the absolute axes. */
const double *check_sheet_measure_axes(const elec_data *rec);

/* The wire-cut views' distances from the sheet's edge as the layout uses
   them: the configured left and bottom ones, grown to the room the views'
   dimensions need inside the border (10 from the edge) when they carry
   dimensions. The sheet's size is chosen with the same distances. */
void check_sheet_wcut_distances(int with_dims, double *left, double *bottom);

/* Where the text of an overall size stands along its dimension line: at
   the middle of the extent (its length on the sheet), unless the extent is
   shorter than 4 mm for each character of the value (2 decimals, trailing
   zeros cut): then beyond its end, 4 mm past the text's half length
   (2 mm a character). */
double check_size_text_along(double middle, double extent, double value);

/* The scale of the three orthographic views that fills the area bound_x x
   bound_y with gap space between them: min((bx - s) / (w + d), (by - s) /
   (h + d)); 0 when an extent sum is not positive. */
double check_view_scale(double bound_x, double bound_y, double space, double w, double h, double d);

/* The extents of the base view (width, height) and the depth of the other
   two by direction code; 0 for a code outside +-1..3. */
int check_view_extents(int dir, const double box_min[3], const double box_max[3], double *w, double *h, double *d);

/* 1 when one of the solid's real attribute titles is a check point's X;
   0 also when the host refuses to step through them (reported). */
int solid_has_check_point(tag_t solid);

/* The point in the electrode's own axes from its reference point; 0 for a
   code outside +-1..3. */
int map_point_to_elec_frame(const double point[3], double out[3], int dir, const double ref[3]);

/* The label text of check point number n with its local coordinates (four
   lines "NO:%02d", "X:..", "Y:..", "Z:.." or one line). Returns the line
   count; lines: 4 buffers of 128 bytes. */
int check_point_label_text(int n, const double local[3], int four_lines, char lines[4][128]);


#ifdef __cplusplus
#include <vector>

#include "uf_draw.h"

/* The layout's steps, for the other sheets that place an electrode's views
   (the charts):
   - the model view of that name (type view, model subtype), or null;
   - the layer's points, curves, coordinate systems, planes and solid bodies
     but the electrode and kept (0 when the list cannot grow);
   - the check views' display values (hidden lines removed, edges first,
     objects' colours, no smooth edges or virtual intersections);
   - the drawing box the view maps the model box c1..c2 to;
   - the view's border rect (fitted to the sheet when sheet_test is set and
     it leaves the sheet) and the box centre placed at at;
   - a view imported at centre (scale 0.01 first), the work layer hidden in
     it, the erase list out of it, the display (or none), then the scale;
   - a view projected from base the same way. */
tag_t check_sheet_model_view(const char *name);
int check_sheet_erase_list(int layer, tag_t elec, tag_t kept, std::vector<tag_t> *out);
void check_sheet_view_display(UF_DRAW_view_prfs_t *display);
void check_sheet_mapped_rect(tag_t view, const double c1[3], const double c2[3], double rect[4]);
void check_sheet_bound_and_place(tag_t drawing, tag_t view, double scale, double rect[4], const double c1[3],
                                 const double c2[3], double sheet_w, double sheet_h, int sheet_test,
                                 const double at[2]);
tag_t check_sheet_import_view(tag_t drawing, tag_t model_view, const double centre[2], int work_layer,
                              const std::vector<tag_t> &erase, const UF_DRAW_view_prfs_t *display, double scale);
tag_t check_sheet_projected_view(tag_t drawing, tag_t base, int where, const double centre[2], int work_layer,
                                 const std::vector<tag_t> &erase, const UF_DRAW_view_prfs_t *display);
#endif

#endif
