/* The electrode views of the program sheet and what is drawn on them: the
   model views in the machining system, the body and wireframe analyses of
   the electrodes, the axis triad, the name notes, the ordinate and size
   dimensions. Routines answer 1 for success and 0 for failure. */
#ifndef KX_PROG_ELEC_VIEWS_H
#define KX_PROG_ELEC_VIEWS_H

#include "progsheetlib.h"

KX_BEGIN_C

/* ---- Model views in the machining system */

/* How the machining system lies against the absolute axes: 100 k + j
   (k 1..6 for a Z axis of +Z, -Z, +Y, -Y, +X, -X; j 1..4 for the in-plane
   axis along +, other +, -, other -), or 0 for a skewed system. The nine
   values (rows X, Y, Z) are rounded to 2 decimals first. */
int mcs_view_code_of_matrix(const double matrix[9]);
/* The model views KX_WCS_VIEW<n> (the machining orientation) and
   KX_WCS_ISO_VIEW<n> (turned -45 degrees about Z, then X), each with the
   lowest free number; both tags 0 first; the layout and work view as they
   were. 1; 0 after a message. */
int create_wcs_model_views(tag_t mcs, tag_t *top_view, tag_t *iso_view);
/* The view code of the machining system (a warning for a skewed one) and
   the two views above; the model shown. 1; 0 after a message. */
int create_modl_vie(const prog_sheet_run *run, tag_t mcs, tag_t *top_view, tag_t *iso_view, int *view_code);
/* A point at the machining origin on layer 255. 1; 0 after a message. */
int create_mcs_ori_poin(const prog_sheet_run *run, tag_t mcs, tag_t *point);
/* The names of the views create_wcs_model_views made last since the
   command was loaded; empty before. */
const char *prog_current_top_view_name(void);
const char *prog_current_iso_view_name(void);

/* ---- Electrode body analysis: base face, EDM face and the head's box */

typedef struct elec_body_data {
  tag_t elec_tag;
  tag_t base_face;
  tag_t edm_face;
  int dir_code;               /* 0 when not set */
  double elec_body_min[3];    /* the head's box, absolute */
  double elec_body_max[3];
} elec_body_data;

int init_elec_body_data(elec_body_data *data);
/* Base face (the one planar face lying on a whole side of the body's box),
   EDM face (the planar face against it) and the box of the faces beyond
   the EDM face; isocline boxes (_dist: the distance method). 1 when the
   record was filled; 0 after a message. */
int MY_analy_elec_body_data(tag_t electrode, elec_body_data *data);
int MY_analy_elec_body_data_dist(tag_t electrode, elec_body_data *data);
/* The box of the solids' edge vertices (chord points of edges without
   vertices) in the coordinate system csys. 1 (count 0: outputs untouched);
   0 after a message for a null tag or a non-solid. */
int MY_solids_box_edge(const tag_t *solids, tag_t csys, int count, double box_min[3], double box_max[3]);
/* The body analysis the sheet made of its first electrode (elec_tag 0
   when none was made). */
elec_body_data *prog_sheet_body_data(void);

/* ---- Wireframe analysis: the straight edges standing for each side */

/* Sixteen edges per view (slots: see analy_elec_top_wc). */
typedef struct side_edge_set {
  tag_t slot[16];
} side_edge_set;

/* For the sides of the box (WCS corners) as the view shows them (top:
   h X, v Y, depth Z at its minimum; front: h X, v Z, depth Y at its
   maximum; right: h Y, v Z, depth X at its minimum), in slots 0/1 (v min/
   max) and 8/9 (h min/max) an edge across the whole side on the depth
   plane, 2/3 and 10/11 one across the whole side at any depth, 4/5 and
   12/13 the longest edge on the side, 6/7 and 14/15 an edge touching it;
   values rounded to 3 decimals. 1; 0 (result untouched) without solids. */
/* Reads the three views' analysis texts (once a load), for a run
   to read before it posts; 0 when one cannot be read (said). */
int prog_sheet_analysis_texts_read(void);
int analy_elec_top_wc(const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                      side_edge_set *result);
int analy_elec_front_wc(const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                        side_edge_set *result);
int analy_elec_right_wc(const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                        side_edge_set *result);

/* ---- Axis triad and electrode names */

/* The machining axes as model lines with arrowheads and letters, sized for
   the top view's scale, running "nc_prog_elec_view_aix_extend_len:" beyond
   the box (absolute corners; machining corners for code 0); arrangement 2
   side by side, 3 stacked. 0 when a key is missing. */
int create_mcs_axis_lines(const prog_sheet_run *run, int view_code, int arrangement, double scale,
                          const double box_min[3], const double box_max[3]);
/* The run's axis lines are forgotten (at the start of a run), or erased
   from the named view when they draw another machining system than mcs. */
void prog_forget_axis_lines(void);
void prog_erase_foreign_axis_lines(const char *view_name, tag_t mcs);
/* Every view named to prog_erase_foreign_axis_lines since the run's start
   has the other systems' axis lines erased again: those drawn after it. */
void prog_erase_later_axis_lines(void);
/* The name of every named solid beside it in the view, left to right,
   above it, below it when the name is wider than the body and the one
   before went above. 1; 0 after a message. */
int disp_draw_elec_nam(prog_sheet_run *run, tag_t view, const tag_t *solids, int count);
/* Where a name note stands (sheet millimetres) for the body's mapped box
   x1..x2, y1..y2 and the mapped origin's x; the flag alternates. */
void prog_name_note_place(double x1, double x2, double y1, double y2, double origin_x, int name_bytes,
                          double lift, int *above_flag, double *x, double *y);

/* ---- Dimensions */

/* The text origin a front or side ordinate takes: the rule value t when it
   gets a dogleg (1), none (0). member: 0 front, 1 front alt, 2 side, 3 side
   alt; which: 0 body, 1 bottom, 2 top; positions along the dimension axis;
   with_d and e: whether the body dimension got a dogleg and its text. */
int prog_side_ord_rule(int member, int which, int body_valid, double m, double bot, double top, double b, int with_d,
                       double e, double *t);
/* The same for the hand-made insert sheet's height ordinates (bottom and
   top only, which 1 or 2; lo and hi the low and high ends of the box along
   the dimension axis, whichever the bottom is). */
int prog_height_dim_rule(int member, int which, double o, double lo, double hi, double *t);
/* The ordinates of the top view from the MCS point: base, Y sides, X
   sides, a dogleg for a side within 4.3 of the origin; the view's edges
   into edges. 1; 0 for a null view or a failed analysis. */
int create_top_view_ord_dims(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                             const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                             side_edge_set *edges);
/* The Z ordinates of the front (WCS Z up; _alt: down) and side (Z to the
   left; _alt: to the right) views: base, body bottom (one electrode with a
   valid body), bottom and top. As above. */
int create_front_view_ord_dims(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                               const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                               side_edge_set *edges);
int create_front_view_ord_dims_alt(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                                   const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                                   side_edge_set *edges);
int create_side_view_ord_dims(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                              const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                              side_edge_set *edges);
int create_side_view_ord_dims_alt(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                                  const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                                  side_edge_set *edges);
/* Size dimensions of the head (body) and of the electrodes' box (dist):
   X and Y in the top view, Z in the side or front view. 1; 0 when the
   extension key or an analysis fails (the body switch goes off when the
   body cannot be analysed). */
int create_top_view_body_dims(prog_sheet_run *run, tag_t view, tag_t electrode);
int create_side_view_body_dim(prog_sheet_run *run, tag_t view, tag_t electrode);
int create_front_view_body_dim(prog_sheet_run *run, tag_t view, tag_t electrode);
int create_top_view_dist_dims(const prog_sheet_run *run, tag_t view, const double box_min[3],
                              const double box_max[3], const tag_t *solids, int count, const side_edge_set *edges);
int create_side_view_dist_dim(const prog_sheet_run *run, tag_t view, const double box_min[3],
                              const double box_max[3], const tag_t *solids, int count, const side_edge_set *edges);
int create_front_view_dist_dim(const prog_sheet_run *run, tag_t view, const double box_min[3],
                               const double box_max[3], const tag_t *solids, int count, const side_edge_set *edges);
/* The top view's head size texts made since the last call (the run's
   size_texts), each at the first of its places where it lies free now that
   the view's other dimensions are made (else where it stood); the record
   emptied. */
void prog_place_size_texts_again(prog_sheet_run *run);
/* The text of a size dimension goes outside when the drawn extent is
   shorter than 2.5 per character of the value (2 decimals, zeros cut). */
int prog_size_text_fits(double extent, double scale);

/* ---- The view layout of page 1 and of the picture drawing */

/* Sizes of the first view (w1 x h1) and of the second (h2 stacked, w2 side
   by side) for the box extents and the view code; the oblique view's
   diagonal. */
void prog_view_layout_sizes(int view_code, double dx, double dy, double dz, double *w1, double *h1, double *second,
                            double *diagonal);
/* The electrode views of a drawing in the machining system (run->mcs):
   the top view and the one beside it ("<prefix>_prog_elec_view_select:" 0)
   or under it, scaled together into "<prefix>_prog_elec_top_and_front_
   view_bound_x/_y:" with the gap "..._space:", the oblique view into its
   own bound; the axis triad, the ordinate, body and distance dimensions by
   the dialog, and the names of two or more electrodes. The electrode
   reference height (the box's top in the machining system) into reference
   (may be NULL). Without run->mcs the part's TOP and TFR-ISO views, as
   before. 1 (also without bodies); 0 after a message. */
int import_vie(prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count, const char *prefix,
               tag_t *iso_view, double *reference);

KX_END_C

#endif
