/* The view, dimension, note and list builders that the sheet run calls on
   each sheet, with the records they share with the run. A builder works on
   the current drawing, reads and writes the sheet context (sheet_ctx(),
   sheet_context.h), reads its settings through the context's key tables
   and keeps its catalogue texts for one load of the library.
   Builders that make dimensions or notes leave the drafting and lettering
   preferences as they found them. Unless a contract says otherwise a builder
   answers 1 when done (or when it has nothing to do) and 0 when the run is to
   stop, after its own message.

   A sheet's electrodes are handed over as an array of at most
   SHEET_BATCH_MAX record pointers ended by a null pointer ("batch"). */
#ifndef KX_SHEET_BUILDERS_H
#define KX_SHEET_BUILDERS_H

#include <vector>

#include "geomlib.h"
#include "sheet_context.h"
#include "sheet_library.h"

/* Electrodes on one sheet: the run never batches more than the dialog's
   per-sheet value, which the dialog keeps below this. */
#define SHEET_BATCH_MAX 100
/* site_code / dir_code arguments are the sheet's orientation code: 100 x
   axis code + quarter turn, 101..604; 0 when not axis-aligned. */

/* ---- Records shared by the run and the builders ------------------------ */

/* The straight edges at the four sides of the insert box as one view sees
   them (16 slots; layout in geomlib.h, view_edge_extremes). */
typedef view_edge_extremes mr_box_edges;

/* Which side of an insert view the position dimensions took. Top view:
   flag[0] 1 = the vertical dimension stands right of the view, flag[1] 1 =
   the horizontal one stands above it. Front view: flag[0] 1 = the right side
   is taken, flag[1] 1 = the sheet has more than one electrode. */
typedef struct edm_dim_side {
  char flag[2];
} edm_dim_side;

/* Fallback anchors at the centres of the insert box's faces, for the
   ordinates of a side with no straight outline edge: X-min, X-max, Y-min,
   Y-max, Z-min, Z-max; null where no point was needed. */
typedef struct mr_compute_rate_points {
  tag_t point[6];
} mr_compute_rate_points;

/* One face of the insert marked for dimensions: its box in model
   coordinates, its unit normal, the straight edges at its sides, and the
   next record (one chain per group, freed by the run). */
typedef struct mr_dim_face {
  tag_t face;
  double box_min[3], box_max[3];
  double normal[3];
  mr_box_edges edges;
  struct mr_dim_face *next;
} mr_dim_face;

/* One model view of the display part: its name, tag and orientation (rows
   X, Y, Z of the view in absolute coordinates). */
typedef struct model_view_entry {
  char name[80];
  tag_t view;
  double matrix[9];
  struct model_view_entry *next;
} model_view_entry;

/* ---- Sheet and insert views (sheet_template.cpp, sheet_insert_views.cpp) -- */

/* Makes the drawing named name from the sheet template, with its title block
   (mould number, part number, date, client, part type and path) and bar
   codes; adds it to the run's sheet list. 1 when the sheet exists and the
   run may go on; 0 when the name is too long, the drawing cannot be made, a
   setting or text is missing, or the shop-system check stops the run. */
int sheet_import_dra(const char *sheet_name, const char *mold_no, const char *part_no, tag_t *drawing);
/* Fills the rough, middle and finish count bar codes of the last imported
   sheet from the electrode's counts (the defaults when it has none); 0,
   the codes left as they were, when its counts could not be read (reported:
   the defaults in their place would be a wrong count). */
int sheet_fill_count_codebars(tag_t elec);

/* The electrode-name bar code of the last imported sheet, or null. */
tag_t sheet_elec_name_barcode(void);
/* The bar codes of the last imported sheet left empty (a count the
   electrode lacks, or a run stopped before filling them) would print their
   "**" placeholder: they go. */
void sheet_remove_unfilled_barcodes(void);

/* Puts the shop system's order and drawing numbers on the current sheet;
   0 only when the user chose to end the run. */
int sheet_check_auto_sys_order_and_draw_no(const char *mold_no, const char *part_no);
/* Sets the drafting and lettering preferences the sheet contents use; 1. */
int sheet_set_drf_prefs(void);

/* Makes (or finds again) the sheet's model views EDM_TOP_VIEW, EDM_ISO_VIEW
   and EDM_ELEC_TOP_VIEW for the coordinate system csys, and its orientation
   code; 1 when all three exist, 0 after the message otherwise. */
int sheet_create_edm_model_views(tag_t csys, tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view, int *dir_code);
/* As sheet_create_edm_model_views for a frame of any axes (rows X, Y, Z): the
   first listed model view of each orientation (within 0.005 a component),
   else one made and named from its base with "_n"; TOP keeps its
   orientation. 1 when all three exist, 0 after the message otherwise. */
int sheet_create_frame_model_views(const double frame[9], tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view);
/* The first model view (type 60, subtype 7) of the display part with that
   name, or the null tag. */
tag_t sheet_model_view_named(const char *name);
/* The electrode's record along its own axes (MY_analy_elec_edm_data_dist
   with the frame: origin, then axes rows X, Y, Z), analysed once per sheet
   context for each electrode and reference axes: 1 with *rec filled, 0
   after the analysis's messages when the electrode has no axes of its own
   to read, -1 when a host call failed inside the analysis (listed; the run
   cannot tell what the electrode is). A failed analysis is tried again. An
   electrode found along a frame of its own (along_own_frame) is read along
   its own axes, whatever the frame's. */
int sheet_elec_own_axes(const elec_edm_record *e, const double frame[12], elec_dist_record *rec);
/* Makes or finds the model views of the tilted electrodes of the list (the
   chain of records); *views gets every model view of the display part, in a
   list the caller frees with sheet_free_model_view_list. 1, or 0 after a message. */
int sheet_create_elec_model_views(elec_edm_record *elecs, model_view_entry **views);
/* The model view of that orientation named base followed by a number: one
   an earlier run made, else a new one (the model shown while it is made,
   the current drawing opened again after). 1 with *view set; 0 after the
   message the failed step names (orient, save or find). */
int sheet_model_view_along(const char *base, const double matrix[9], const char *const texts[3], tag_t *view);
/* Lists a model view at the tail with its name and orientation; a tag that
   is no model view, or whose name or orientation cannot be read, is shown
   as a message and not listed. */
void sheet_add_modl_view_to_list_tail(model_view_entry **views, tag_t view);
/* The listed top and isometric views looking down the electrode's axes; 1
   when both are listed, 0 after the message. */
int sheet_ask_elec_top_and_iso_view(const elec_dist_record *elec, const model_view_entry *views, tag_t *top_view,
                              tag_t *iso_view);
/* The orientation code of a coordinate system's matrix (rows X, Y, Z), its
   values rounded to two decimals; 0 when it is not axis-aligned. */
int sheet_edm_dir_code_of_matrix(const double matrix[9]);
/* Frees a model-view list and sets the head to null. */
void sheet_free_model_view_list(model_view_entry **views);
/* Puts a member view's reference point at the area's centre with the given
   scale and a border of the given size round the shown box (the caller
   then moves the view to its place); always 1 (host failures are
   reported). */
int sheet_fit_view_to_solid_box(tag_t drawing, tag_t view, double view_scale, double border_width, double border_height,
                          const double box_min[3], const double box_max[3], double area_width, double area_height);
/* The view's border cut to the sheet (0..width, 0..height) when it reaches
   past an edge: a border larger than its slot, once the view stands there,
   would hold the view's area off the page. Nothing shown is lost: the
   body stands inside the sheet. placed: the border the caller gave the
   view, where it stands now, cut in its stead when the host cannot tell
   the view's bounds (NULL: then nothing is cut; the failure is reported
   either way). */
void sheet_clip_view_to_sheet(tag_t view, double sheet_width, double sheet_height,
                              const double placed[4] = nullptr);
/* Where the border a view was given stands once the view has moved so that
   the body's middle, drawn at `from`, stands at `to`: the manual rectangle
   moved with it, or a fitted one (sheet_fit_view_to_solid_box: a border of
   the rectangle's size round the body's middle) of that size about `to`. */
void sheet_moved_border(const double rect[4], bool fitted, const double from[2], const double to[2], double out[4]);

/* The insert views of one sheet as sheet_import_mr_view's passes hand them on:
   the request, then the frame (view box, insert box, scales, centres), the
   objects the views keep and leave out, and the views placed. */
struct insert_view_plan {
  tag_t drawing = NULL_TAG;
  const int *mr_layers = nullptr;
  int elec_switch = 0;                       /* the electrodes show (and widen the box) */
  elec_edm_record *const *batch = nullptr;
  int elec_count = 0;
  tag_t edm_top_view = NULL_TAG, edm_iso_view = NULL_TAG;
  int dir_code = 0, group = 0;
  double view_min[3] = {0, 0, 0}, view_max[3] = {0, 0, 0};   /* the box the views show */
  double mr_min[3] = {0, 0, 0}, mr_max[3] = {0, 0, 0};       /* the insert box with the sheet origin */
  double scale = 1, iso_scale = 1;
  double top_centre[2] = {0, 0}, front_centre[2] = {0, 0};   /* sheet places of the views' boxes */
  std::vector<tag_t> inserts;                /* the group's or picked insert solids */
  std::vector<tag_t> keep;                   /* objects of the walked layers that stay (clamps) */
  std::vector<tag_t> erase;                  /* objects the views leave out */
  tag_t top_view = NULL_TAG, front_view = NULL_TAG;
};

/* The passes of sheet_import_mr_view, each 1 to go on and 0 to stop after its
   message: the frame (box, scale and centres), the centre lines, the
   layers shown and the objects left out, and the views made and placed. */
struct sheet_insert_view_passes {
  int (*frame)(insert_view_plan *plan);
  int (*center_lines)(insert_view_plan *plan);
  int (*hidden_objects)(insert_view_plan *plan);
  int (*place)(insert_view_plan *plan);
};
/* The EDM sheet's passes, for an edition that replaces only some. */
int sheet_insert_view_frame(insert_view_plan *plan);
int sheet_insert_view_center_lines(insert_view_plan *plan);
int sheet_insert_view_hidden_objects(insert_view_plan *plan);
int sheet_insert_view_place(insert_view_plan *plan);
extern const sheet_insert_view_passes kSheetInsertViewPasses;

/* What an edition of the sheet changes in the builders it shares with the
   EDM sheet: the passes it draws with (null: the EDM sheet's). Set in the
   context (sheet_context.edition). */
struct sheet_run_hooks;
struct sheet_edition {
  const sheet_insert_view_passes *insert_views;
  const struct sheet_run_hooks *run;   /* the run's hooks (sheet_run.h; null: none) */
  const char *check_dim_appended;      /* the line appended to every check dimension (null: empty) */
  /* The position the EDM list table and rows give for an electrode of
     direction dir, from its point in the sheet frame (null: that point). */
  void (*listed_point)(int dir, const double in[3], double out[3]);
  /* 1: the electrode views and the top C view keep automatic update on
     until the (top) view's first update and the side and iso views' placing
     (0: off at once). */
  int elec_views_late_auto_update_off;
  /* The model view of the top C view of rec and the axes (0 X, 1 Y, 2 Z)
     its extents across and up are measured along; NULL_TAG when the part
     has no such view; 0 stops it after the hook's message (null: the
     sheet's top view, or its iso view for an electrode off the sheet's
     direction, across and up the sheet frame's X and Y). */
  int (*top_c_view)(const elec_edm_record *rec, tag_t *model, int axes[2]);
  /* How the top-view ordinates take a marked face of the given unit normal
     on a sheet whose first electrode burns in direction dir: 1 measured up
     the view, 0 across it, -1 not at all (null: by the normal's angle in the
     sheet frame, never -1). */
  int (*face_side_class)(int dir, const double normal[3]);
  /* The box of the solids in the frame (origin, matrix rows X, Y, Z): 1, or
     0 after its message. Given, the sheet frame may be turned about its Z
     axis, which stands along the absolute +Z: with the sheet frame in use
     (sheet_context.use_wcs) and turned (sheet_frame_turned) the run boxes
     the insert and its groups with it in the current frame
     (sheet_context.math), and the builders take box points to the model
     through sheet_box_model_point and measure along the frame's axes
     (null, or a frame along the absolute axes: boxes along the absolute
     axes). */
  int (*frame_box)(const tag_t *solids, int count, const double origin[3], const double matrix[9], double lo[3],
                   double hi[3]);
  /* The dimension text size of the top-view ordinates (0: 3.175). */
  double top_ordinate_text_size;
  /* Which of the insert's face-centre points (mr_compute_rate_points:
     0 X-min ... 5 Z-max) anchors the top-view ordinate of the view's lower
     or upper extreme across (sheet_axis 0) or up (1) the view when no
     outline edge can, for a sheet whose first electrode burns in direction
     dir; -1 for none (null: X-min, X-max across, Y-min, Y-max up). */
  int (*extreme_fallback_point)(int dir, int sheet_axis, int upper);
  /* Text stacking on the front margin, doglegs and list rows (null: the
     EDM sheet's; sheet_layout_hooks). */
  const struct sheet_layout_hooks *layout;
  /* 1: a dimension a builder leaves out is named in the listing window: an
     electrode's heights and top-line ordinates when it burns along another
     axis than the sheet's, an EDM-position dimension when the view shows
     no centre line to measure from (which is then not attempted) (0:
     silently). */
  int lists_skipped_dimensions;
  /* The box of an electrode in the frame's coordinates when the edition
     measured it there itself (its own axes are the frame's): 1, else 0 and
     the builders take the record's box along the absolute axes (null:
     always 0). */
  int (*elec_frame_box)(const elec_edm_record *rec, double lo[3], double hi[3]);
  /* 1: the first sheet gets the charts' drafting preferences
     (set_sheet_drafting_preferences of sheet_drafting_prefs.h; 0:
     sheet_set_drf_prefs). */
  int chart_drafting_preferences;
  /* 1: every electrode gets its own top and iso model views, and each
     sheet's first electrode is drawn and measured along its own axes
     (MY_analy_elec_edm_data_dist, sheet_elec_body_view_and_di_dist) whenever
     that analysis answers (0: only tilted electrodes). */
  int elec_views_by_distance;
  /* The box of an electrode's body (its head, as elec_body_min, elec_body_max)
     in the frame's coordinates, as elec_frame_box gives the electrode's
     (null: always 0). */
  int (*elec_frame_body_box)(const elec_edm_record *rec, double lo[3], double hi[3]);
  /* The burn direction of an electrode the edition analysed along its own
     axes, as a vector along the absolute axes: 1, or 0 when it has none
     (null: always 0). The record's code is that vector rounded to an
     absolute axis, which a frame turned about 45 degrees cannot be matched
     from. */
  int (*elec_burn_vector)(const elec_edm_record *rec, double v[3]);
  /* 1: the EDM list rows carry no placement matrix of the electrode on the
     sheet, so an electrode turned in the frame by other than quarter turns
     is listed all the same (0: the matrix, and a row refused when it is not
     made of quarter turns). */
  int rows_without_placement_matrix;
};

/* The current edition's elec_views_by_distance (0 without an edition). */
bool sheet_elec_views_by_distance(void);

/* The layout an edition chooses where the EDM sheet has one rule; every
   field may be null (the EDM sheet's rule). */
struct sheet_layout_hooks {
  /* The height of a text that would stand at y on the front view's height
     margin, given the heights of the texts already on it: y when clear,
     else a height along the margin with *pushed set (null: one text height
     and a gap from each, pushed away from the first text it touches). */
  double (*front_margin_text_at)(const double *taken, int count, double y, bool *pushed);
  /* Finishes an ordinate dimension of the insert and electrode views with
     its dogleg (null: the dogleg bridge with end_offset). */
  void (*ordinate_dogleg)(tag_t dimension, double end_offset);
  /* Whether an electrode of the sheet's batch gets its row in the EDM list
     table and the list's workbook rows (null: every one); the rows shown
     are numbered in their order. */
  int (*list_row_shown)(const elec_edm_record *elec);
};

/* The current edition's layout hooks; never null (the EDM sheet's: all
   null). */
const sheet_layout_hooks *sheet_layout(void);
/* Finishes an ordinate dimension with its dogleg: the edition's hook, else
   the dogleg bridge with end_offset (nothing for the null tag). */
void sheet_ordinate_dogleg(tag_t dimension, double end_offset);

/* True when the matrix (rows X, Y, Z) is not along the absolute axes
   (a component off 0, 1 and -1 by more than 0.0001). */
bool sheet_frame_turned(const double matrix[9]);
/* True when the current context's boxes are in its frame's coordinates
   (sheet_edition.frame_box with the sheet frame in use and turned). */
bool sheet_boxes_in_frame(void);
/* The model (absolute) point of a point given in box coordinates: the
   point itself unless sheet_boxes_in_frame. */
void sheet_box_model_point(const double box_point[3], double model[3]);
/* The box coordinates of a model point: the point itself unless
   sheet_boxes_in_frame. */
void sheet_box_point_of_model(const double model[3], double box_point[3]);
/* Widens lo, hi (box coordinates) by the box lo_in, hi_in given along the
   absolute axes: by its eight corners when sheet_boxes_in_frame. */
void sheet_widen_box_by_model_box(double lo[3], double hi[3], const double lo_in[3], const double hi_in[3]);
/* The box in box coordinates of the box lo_in, hi_in given along the
   absolute axes (the same box unless sheet_boxes_in_frame). */
void sheet_box_of_model_box(const double lo_in[3], const double hi_in[3], double lo[3], double hi[3]);
/* The electrode's box in box coordinates: the one the edition measured in
   the frame (sheet_edition.elec_frame_box) when sheet_boxes_in_frame and it
   has one, else sheet_box_of_model_box of the record's box. */
void sheet_box_of_elec(const elec_edm_record *rec, double lo[3], double hi[3]);
/* The electrode's box as the edition measured it in the frame, when
   sheet_boxes_in_frame and it has one; false otherwise. */
bool sheet_elec_frame_box(const elec_edm_record *rec, double lo[3], double hi[3]);
/* The electrode's body box in box coordinates, as sheet_box_of_elec gives
   its box (sheet_edition.elec_frame_body_box, else the record's body box
   taken round). */
void sheet_box_of_elec_body(const elec_edm_record *rec, double lo[3], double hi[3]);
/* The burn direction code (1 +Z, -1 -Z, -2 +Y, 2 -Y, 3 +X, -3 -X) along
   the box axes of the record's code along the absolute axes: the code
   itself unless sheet_boxes_in_frame, else the code of the frame axis
   nearest it (sheet_frame_direction_of_vector). */
int sheet_box_direction(int dir);
/* The code of the frame axis a direction along the absolute axes lies
   closest to. Between axes equally close (within 1e-9) Z goes before Y and
   Y before X, the order the direction codes of faces are read in. */
int sheet_frame_direction_of_vector(const double v[3]);
/* The burn direction code of rec's electrode along the box axes: from the
   edition's burn vector (sheet_edition.elec_burn_vector) when it has one,
   else sheet_box_direction of the record's code. */
int sheet_box_direction_of_elec(const elec_edm_record *rec);

/* Places the insert's top, front (and iso) views on the drawing at one
   scale, shows the insert and electrode layers, erases foreign objects of
   them and draws the centre lines when missing. Out: the two view tags and
   the model box the views show. view_set must be 5. 1 when placed, 0 after
   the message (nothing placed). */
int sheet_import_mr_view(tag_t drawing, tag_t *top_view, tag_t *front_view, const int mr_layers[SHEET_LAYER_LIST_MAX],
                   int elec_switch, elec_edm_record *const *batch, double view_min[3], double view_max[3],
                   int view_set, const double mr_min[3], const double mr_max[3], tag_t edm_top_view,
                   tag_t edm_iso_view, int dir_code, int group);

/* Moves the sheet's insert iso view (sheet_insert_view_place keeps it in
   the context) the least way within the room its settings give it that
   keeps the outline it draws the insert's box in off the dimensions'
   texts drawn since (an electrode's dimension stack reaching up into its
   room, whose texts the view would stand on); it stays where it is when
   it meets none or finds no clear place (host failures reported). */
void sheet_keep_mr_iso_view_clear(tag_t drawing);

/* ---- Centre lines and quick box (sheet_center_lines.cpp, sheet_quick_box.cpp) */

/* Makes, or finds again on mr_layer, the insert's three centre lines through
   the sheet origin and the origin point; the sheet context holds their tags. */
int sheet_create_mr_center_lines(const double box_min[3], const double box_max[3], tag_t drawing, double view_scale,
                           int mr_layer);
/* As sheet_create_mr_center_lines for one insert group (0..99), through the
   group's origin; the group's three line tags are kept in the sheet context. */
int sheet_create_mr_group_center_lines(const double box_min[3], const double box_max[3], tag_t drawing, double view_scale,
                                 int mr_layer, int group);
/* The first point object of the layer at point (each coordinate within
   0.005); 1 and its tag, or 0 and the null tag. */
int sheet_ask_layer_point_disp(int layer, const double point[3], tag_t *point_tag);

/* Stands a block of the insert box in for the insert solids (blanked and
   marked); 1 when the block was made, 0 stops the run. */
/* Lists the drawing view for the update after the run while the context's
   quick box is wanted (at most 2000). */
void sheet_list_view_for_refresh(sheet_context *ctx, tag_t view);
int sheet_place_quick_box(int first_mr_layer, const double mr_min[3], const double mr_max[3]);
/* Shows the insert solids and blanks the quick box (nothing without one). */
void sheet_show_mr_hide_quick_box(void);
/* Shows the quick box and blanks the insert solids (nothing without one). */
void sheet_show_quick_box_hide_mr(void);

/* ---- Edge finders (sheet_box_edges.cpp) --------------------------------- */

/* The outline edges of the solids at the limits of the box corner1-corner2,
   seen in the frame csys: top view (X, Y; depth side z min), front view
   (X, Z; y max), side view (Y, Z; x min). 1 with *out filled; 0 when count
   is below 1. The layer forms gather the solids from the list when given
   (count > 0), else from the layers; 0 when none was gathered. */
int sheet_ask_mr_box_edges(const tag_t *solids, int count, const double corner1[3], const double corner2[3],
                     mr_box_edges *out, const math_csys_record *csys);
int sheet_ask_mr_box_edges_front(const tag_t *solids, int count, const double corner1[3], const double corner2[3],
                           mr_box_edges *out, const math_csys_record *csys);
int sheet_ask_mr_box_edges_side(const tag_t *solids, int count, const double corner1[3], const double corner2[3],
                          mr_box_edges *out, const math_csys_record *csys);
int sheet_ask_mr_layer_box_edges(const int layers[SHEET_LAYER_LIST_MAX], const double corner1[3], const double corner2[3],
                           mr_box_edges *out, const tag_t *solids, int count, const math_csys_record *csys);
int sheet_ask_mr_layer_box_edges_front(const int layers[SHEET_LAYER_LIST_MAX], const double corner1[3],
                                 const double corner2[3], mr_box_edges *out, const tag_t *solids, int count,
                                 const math_csys_record *csys);
/* As sheet_ask_mr_box_edges with the edges of the given faces; _front and _side
   as the front and side views see them. */
int sheet_ask_mr_face_box_edges(const tag_t *faces, int count, const double corner1[3], const double corner2[3],
                             mr_box_edges *out, const math_csys_record *csys);
int sheet_ask_mr_face_box_edges_front(const tag_t *faces, int count, const double corner1[3], const double corner2[3],
                                   mr_box_edges *out, const math_csys_record *csys);
int sheet_ask_mr_face_box_edges_side(const tag_t *faces, int count, const double corner1[3], const double corner2[3],
                                  mr_box_edges *out, const math_csys_record *csys);

/* ---- EDM-position dimensions (sheet_edm_dims.cpp) ----------------------- */

/* The two dimensions from the insert's centre lines to the EDM point on the
   top view, on the sides dir_code chooses; *side gets the sides. */
int sheet_create_mr_top_edm_dim(tag_t top_view, const double mr_min[3], const double mr_max[3], tag_t edm_point,
                          edm_dim_side *side, int dir_code);
/* As sheet_create_mr_top_edm_dim for one electrode of a several-electrode sheet. */
int sheet_create_mr_top_dim_j(tag_t top_view, const double mr_min[3], const double mr_max[3], const elec_edm_record *elec,
                        tag_t edm_point, edm_dim_side *side, int dir_code);
/* The front view's Z dimension to the EDM point; writes side->flag[0]. */
int sheet_create_mr_front_edm_dim(tag_t front_view, const double mr_min[3], const double mr_max[3],
                            const elec_edm_record *elec, tag_t edm_point, edm_dim_side *side, int dir_code);
/* The sides sheet_create_mr_top_edm_dim would take, nothing drawn; 0 for a
   dir_code outside the table. */
int sheet_ask_mr_top_edm_dim_side(tag_t top_view, const double mr_min[3], const double mr_max[3], tag_t edm_point,
                            edm_dim_side *side, int dir_code);
/* The side sheet_create_mr_front_edm_dim would take, nothing drawn. */
int sheet_ask_mr_front_edm_dim_side(tag_t front_view, const double mr_min[3], const double mr_max[3],
                              const elec_edm_record *elec, tag_t edm_point, edm_dim_side *side, int dir_code);
/* 1 when b - tol < a < b + tol. */
int sheet_is_value_near(double a, double b, double tol);

/* ---- Ordinates of the insert views (sheet_ordinates*.cpp) --------------- */

/* The top view's ordinates from the sheet origin: zero lines, electrode
   positions, insert extremes and marked faces, on four margins. side (may
   be null) is read for the sides when no electrode positions are made, and
   written: (0, 1) for a layer of two or more electrodes, and with electrode
   positions the pair sheet_top_side_choice_of_quadrants gives. */
int sheet_create_mr_top_ord(tag_t top_view, const double view_min[3], const double view_max[3], const mr_box_edges *edges,
                      const mr_compute_rate_points *face_points, const double mr_min[3], const double mr_max[3],
                      edm_dim_side *side, int elec_count, elec_edm_record *const *batch,
                      mr_dim_face *faces, const math_csys_record *csys);
/* The side pair the top view's ordinates leave for later sheets when they
   make electrode positions, by which quadrants around the origin hold
   electrodes (occupied[0] Q1 right and up ... occupied[3] Q4 right and
   down): Q1 alone or with Q4 (1, 1), Q2 alone or with Q3 (0, 1), Q3 alone
   or with Q4 (0, 0), Q4 alone (1, 0), any other set (0, 1). */
void sheet_top_side_choice_of_quadrants(const bool occupied[4], char flag[2]);
/* The front view's height ordinates (insert bottom and top, EDM heights). */
int sheet_create_mr_front_ord(tag_t front_view, const double view_min[3], const double view_max[3],
                        const mr_box_edges *edges, const double mr_min[3], const double mr_max[3],
                        const edm_dim_side *side, tag_t edm_point, int dir_code);
/* The front view's ordinates measured from the electrode origin; writes the
   front side flags. */
int sheet_create_mr_front_ord_csys(tag_t front_view, const double view_min[3], const double view_max[3],
                             const mr_box_edges *edges, const mr_compute_rate_points *face_points,
                             const double mr_min[3], const double mr_max[3], edm_dim_side *side, int elec_count,
                             elec_edm_record *const *batch, int site_code);
/* Ordinates to the electrode's top line on the front view. */
int sheet_create_mr_front_elec_top_line_ord(tag_t front_view, const double view_min[3], const double view_max[3],
                                      edm_dim_side *side, tag_t edm_point, int dir_code,
                                      const elec_edm_record *elec, int site_code);
/* Height dimensions of the electrode base top on the front view. */
int sheet_create_mr_front_height_dim(tag_t front_view, const double view_min[3], const double view_max[3],
                               const elec_edm_record *elec, edm_dim_side *side, int site_code);
/* The lifter slope angle of the group's (or the sheet's) inserts on the
   front view; draws at most one angle. */
void sheet_create_xd_angle_dim(tag_t front_view, const double mr_min[3], const double mr_max[3], int group);

/* ---- Check ordinates of the electrode views (called by the electrode
   view builders) ------------------------------------------------------- */

/* Ordinates of the EDM point on the electrode's top view, on a side view
   below it (front) or to its right (right); edm_point is the point object
   at the record's EDM point. 1 when done, 0 on failure. */
int sheet_create_elec_chcek_top_or(tag_t top_view, tag_t edm_point, const elec_edm_record *elec);
int sheet_create_elec_chcek_front_or(tag_t front_view, tag_t edm_point, const elec_edm_record *elec);
int sheet_create_elec_chcek_right_or(tag_t side_view, tag_t edm_point, const elec_edm_record *elec);
/* The same for views that look along an electrode's own axes (rows X, Y, Z
   from the absolute origin): the record's boxes and its direction code are
   given along those axes. */
int sheet_create_elec_chcek_top_or_along(tag_t top_view, tag_t edm_point, const elec_edm_record *elec,
                                         const double *axes);
int sheet_create_elec_chcek_front_or_along(tag_t front_view, tag_t edm_point, const elec_edm_record *elec,
                                           const double *axes);
/* Two dimensions between the electrode box and its body box on the top
   view (edge tables of both, sheet-frame edition _csys). 1, or 0 when
   "draw_dim_arrow_type:" cannot be read. */
int sheet_create_elec_body_offset_dim(tag_t drawing, tag_t top_view, int dir_code, int projection, const double box_min[3],
                                const double box_max[3], elec_edm_record elec, const mr_box_edges *box_edges,
                                const mr_box_edges *body_edges, int shift);
int sheet_create_elec_body_offset_dim_csys(tag_t drawing, tag_t top_view, int dir_code, int projection,
                                     const double box_min[3], const double box_max[3], elec_edm_record elec,
                                     const mr_box_edges *box_edges, const mr_box_edges *body_edges, int shift);

/* ---- Site quadrants (sheet_quadrants.cpp) -------------------------------- */

/* One electrode site of a sheet: the electrode, its EDM point (side point
   when it has one) in the top view's drawing coordinates, and the flags that
   send its row (x_dim_across) or column (y_dim_across) dimension across the
   X or Y axis to the neighbouring quadrant's margin. */
typedef struct quadrant_entry {
  elec_edm_record *elec;
  double map_edm_point[2];
  char x_dim_across;
  char y_dim_across;
} quadrant_entry;

/* Sorts the batch's sites (at most SHEET_BATCH_MAX) into the four quadrants
   around the origin point on the top view: 1 x > o.x, y >= o.y; 2 x <= o.x,
   y >= o.y; 3 x <= o.x, y < o.y; 4 x > o.x, y < o.y; lists null-ended, the
   entries the caller's to free (sheet_free_quadrant_lists). Then flags crowded
   sites. 0 with a message for a null origin, an empty batch or no memory. */
int sheet_elec_site_view_distinguish_quadran(elec_edm_record *const *batch, tag_t view, tag_t origin,
                                       quadrant_entry *q1[SHEET_BATCH_MAX + 1],
                                       quadrant_entry *q2[SHEET_BATCH_MAX + 1],
                                       quadrant_entry *q3[SHEET_BATCH_MAX + 1],
                                       quadrant_entry *q4[SHEET_BATCH_MAX + 1]);
/* Flags the sites of quadrant q (1..4) that lie within 2 mm of another site
   of it along the test axis (y_test 1: y, column dimensions; 0: x, rows) and
   whose neighbour quadrant across the axis has room. 0 with a message for a
   quadrant outside 1..4. */
int sheet_flag_crowded_quadrant_sites(quadrant_entry **list, int q, int y_test, quadrant_entry **q1, quadrant_entry **q2,
                                quadrant_entry **q3, quadrant_entry **q4);
/* 1 when a site of the list lies strictly within tol of the point along the
   axis (0 x, otherwise y). */
int sheet_quadrant_has_site_near(quadrant_entry *const *list, const double point[2], int axis, double tol);
/* Frees the entries of four quadrant lists and nulls them. */
void sheet_free_quadrant_lists(quadrant_entry *q1[], quadrant_entry *q2[], quadrant_entry *q3[], quadrant_entry *q4[]);
/* Whether the electrode's side point lies on its box outline in the top
   view, in x and in y (within 0.015); both 0 without a side point. 1. */
int sheet_ask_elec_site_draw_points(const elec_edm_record *elec, tag_t top_view, char *on_x_side, char *on_y_side);
/* The batch's electrode whose site lies rightmost (or leftmost) on the view,
   the earlier on a tie; 0 with a message for a null origin or empty batch. */
int sheet_get_note_top_diam_ele(elec_edm_record *const *batch, tag_t view, tag_t origin, int rightmost,
                          elec_edm_record **out);

/* ---- Electrode views, notes, labels and lists (sheetnotes' files) -------- */

/* The insert base point's note on the view. */
void sheet_create_mr_base_word_note(tag_t view, const double view_min[3], const double view_max[3]);
/* EDM coordinate labels of the batch. */
int sheet_create_csys_edm_numbe(tag_t view, elec_edm_record *const *batch, const double view_min[3],
                          const double view_max[3], int view_code);
/* Labels of the mirror electrodes of the batch. */
int sheet_create_mirror_elec_label(tag_t view, elec_edm_record *const *batch, tag_t drawing, const double view_min[3],
                             const double view_max[3]);
/* The EDM list table of the batch. */
int sheet_create_edm_lis(elec_edm_record *const *batch, int site_code, tag_t view);
/* The rows the EDM list table has room for and the insert views' area
   (sheet_tables.h). */
int sheet_edm_list_rows_fit(const double (*blocks)[4], int count);
int sheet_insert_views_block(double block[4]);
/* Appends the batch's rows to the run's EDM list; 0 when a value, text,
   attribute or step failed (rows made stay). */
int sheet_get_elec_edm_excel_lis(elec_edm_record *const *batch, int site_code, tag_t view, const double mr_min[3],
                           const double mr_max[3]);
/* Sorts the batch by the drawing position of the EDM sites and renumbers it. */
int sheet_elec_dis_site_sor(elec_edm_record **batch, tag_t view);
/* The chamfer label of one electrode inside (or outside) the insert view. */
void sheet_note_elec_base_chamf_sit(tag_t view, const double view_min[3], const double view_max[3],
                              const elec_edm_record *elec, int view_code, int seq);
void sheet_note_elec_base_chamf_sit_outside(tag_t view, const double view_min[3], const double view_max[3],
                                      const elec_edm_record *elec, int view_code, int seq);
/* The ID symbol with the electrode's sequence number on the view. */
void sheet_create_chamfer_id_symbol(tag_t view, const elec_edm_record *elec, int seq);
/* The electrode name note with sheet number and share count. */
void sheet_note_elec_name_and_shar(tag_t elec, int sheet_no, int share_count);
/* The centring sphere diameter note. */
void sheet_create_elec_fz_sphere_dia_note(tag_t elec);
/* The electrode's own views with their check dimensions. */
int sheet_elec_body_view_and_di(tag_t elec, elec_edm_record *rec);
int sheet_elec_body_view_and_di_side(tag_t elec, elec_edm_record *rec, tag_t elec_top_view, int site_code);
int sheet_elec_body_view_and_di_dist(tag_t elec, elec_dist_record *rec);
/* The electrode's check-number list (plain and by site). */
int sheet_create_elec_check_number_lis(const elec_edm_record *elec);
int sheet_check_list_band(const elec_edm_record *elecs, double band[4]);
/* Whether the check list's settings can be read: 1, or 0 once their
   refusal is said (a list then cannot be drawn). */
int sheet_check_list_readable(void);
int sheet_create_elec_check_number_lis_site(const elec_edm_record *elec, int site_code);
/* The electrode top C view. */
int sheet_create_elec_top_c_vie(tag_t elec, elec_edm_record *rec, tag_t edm_top_view, tag_t edm_iso_view, int site_code);
/* The rotated-electrode note. */
int sheet_create_elec_rote_not(void);
/* Check-point notes of the batch. */
void sheet_create_check_point_notes(tag_t view, elec_edm_record *const *batch, const double view_min[3],
                                    const double view_max[3]);
/* The spark gap and count notes (and count bar codes) of the electrode. */
int sheet_note_edm_space_and_number(tag_t elec);
/* Automation and electrode information notes. */
void sheet_create_automation_notes(tag_t elec);
int sheet_create_elec_info_not(tag_t elec);
/* Manual insert notes (by layer list, or of one group). */
void sheet_create_manual_note(tag_t top_view, const int mr_layers[SHEET_LAYER_LIST_MAX]);
void sheet_create_group_manual_note(tag_t top_view, int group, const tag_t *solids, int count);
/* Length, width and height data of the electrode. */
void sheet_create_len_width_high_dat(const elec_edm_record *elec);

#endif
