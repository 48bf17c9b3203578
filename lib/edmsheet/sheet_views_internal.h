/* Helpers shared by the view and dimension builders (not part of their
   interface): the preference guard every dimension builder works under,
   and the centre lines as a view shows them. */
#ifndef KX_SHEET_VIEWS_INTERNAL_H
#define KX_SHEET_VIEWS_INTERNAL_H

#include "sheet_builders.h"
#include "uf_drf.h"

#include <cstddef>
#include <string>

/* The appended line of an ordinate's text: 133 characters. */
#define SHEET_APPENDED_TEXT_BUFSIZE 134

/* Keeps the drafting and lettering preferences as they are when made and
   sets them back when it goes, so that every return of a builder restores
   them (drafting first, then lettering). */
struct sheet_prefs_guard {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t lettering;
  bool have_prefs = false, have_lettering = false;
  sheet_prefs_guard();
  ~sheet_prefs_guard();
  sheet_prefs_guard(const sheet_prefs_guard &) = delete;
  sheet_prefs_guard &operator=(const sheet_prefs_guard &) = delete;
};

/* The run's centre lines that show in the view as a vertical and as a
   horizontal line (mapped ends rounded to two decimals; the last of X, Y, Z
   that qualifies); null where none does. */
void sheet_view_center_lines(tag_t view, tag_t *vertical, tag_t *horizontal);

/* A whole-number setting of the EDM-sheet configuration and the field it is
   read into. */
struct sheet_int_key {
  const char *name;
  int *value;
};
/* Reads each key into its field. A value outside -1000000..1000000 gets the
   reader's message and leaves the field as it was; false at the first key
   that cannot be read (the reader showed why). */
bool sheet_read_int_keys(const sheet_int_key *keys, size_t count);

/* "draw_dim_arrow_type:" not read yet. */
#define SHEET_ARROW_UNREAD (-1000)
/* Reads "draw_dim_arrow_type:" into *kept while it is SHEET_ARROW_UNREAD
   (0 when out of range); false when it cannot be read, so the next call
   tries again. */
bool sheet_read_arrow_type(int *kept);

/* "draw_dim_arrow_type:" of a builder family, read once per run (kept in
   the family's key table of the sheet context); false when it cannot be
   read, so the next call tries again. */
bool sheet_family_arrow_type(const char *family, int *arrow);

/* The arrow pair of "draw_dim_arrow_type:" in the working preferences. */
void sheet_apply_arrow_type(int arrow_type, int mpi[UF_DRF_NUM_INT_PREFS]);

/* Colours the object with the colour when the dialog's note colours are on. */
void sheet_colour_if_wanted(tag_t object, int colour);

/* The note beside the electrode-top height: "h+c=t" with the clamp bottom
   height c, or with the electrode's CLAMP_GENERAL_TYPE (a leading height,
   an optional "_", a name) "name h+c=t", or the name alone when the type
   gives no height. Numbers with up to three decimals, no trailing zeros. */
std::string elec_top_height_note(double height, const char *clamp_type, double clamp_bottom_height);

/* With sheet_edition.lists_skipped_dimensions: a line in the listing
   window that the dimension what of the electrode (may be null) is left
   out, and why. */
void sheet_list_skipped_dimension(const elec_edm_record *elec, const char *what, const char *why);

/* The model point's place on the sheet through the view (0, 0 when the host
   refuses). */
void sheet_map_to_drawing(tag_t view, const double model[3], double out[2]);
/* The same for a point in box coordinates (sheet_box_model_point). */
void sheet_map_box_point_to_drawing(tag_t view, const double box_point[3], double out[2]);
/* The point object's place on the sheet through the view. */
void sheet_point_on_drawing(tag_t view, tag_t point, double out[2]);
/* The two ends of an edge on the sheet, rounded to two decimals; false when
   the edge's vertices cannot be read. */
bool sheet_edge_ends_on_drawing(tag_t view, tag_t edge, double first[2], double last[2]);
/* A drafting object record: the object seen through the view, at the end
   (UF_DRF_first_end_point or UF_DRF_last_end_point). */
UF_DRF_object_t sheet_drf_object(tag_t object, tag_t view, int end);
/* An ordinate dimension on one of several candidate edges: the host's
   "not shown in the view" means the next candidate must carry it and is no
   failure; any other refusal is reported. The dimension, or null. */
tag_t sheet_edge_ordinate(tag_t margin, int dim_type, UF_DRF_object_t *object, double dogleg_angle, double dogleg_dist,
                          UF_DRF_text_t *text, double at[3]);
/* An ordinate dimension of the object on the margin (dim_type matches the
   margin: UF_DRF_ordinate_y on a vertical margin), with the user text "a"
   and one appended line; its text at text_at ((0, 0, 0): at the object),
   with the dogleg given. The new dimension, or null after the report. */
tag_t sheet_ordinate(tag_t margin, int dim_type, const UF_DRF_object_t &object, double dogleg_angle,
                     double dogleg_dist, const double text_at[3], const char *appended);
/* A construction point of the model at the position, on the layer (0: the
   work layer), made in the model display; the current drawing is opened
   again afterwards. Null after the report. */
tag_t sheet_construction_point(const double at[3], int layer);
/* A construction line of the model from a to b on the layer, made like
   sheet_construction_point. */
tag_t sheet_construction_line(const double a[3], const double b[3], int layer);
/* The anchor of an insert box side the view does not show an edge of (a
   blanked insert under the quick box): a point at the middle of the side of
   the box (mr_min, mr_max) that the view maps to the drawing coordinate
   target along drawing axis sheet_axis (0 x, 1 y), on layer 253, found
   again when there. Null when no side lies there. */
tag_t sheet_box_side_anchor(tag_t view, const double mr_min[3], const double mr_max[3], int sheet_axis,
                            double target);
/* The working drafting preferences every ordinate builder starts from: the
   saved ones with the decimals, the text size h and the fixed flags of
   the ordinates (mpi 7, 9, 16 set to 1, 3, 1; mpr 33 0.75, mpr 34 0.2; the
   arrow and text size minimums). */
void sheet_ordinate_prefs(const sheet_prefs_guard &saved, int decimals, double text_size,
                          int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS]);
/* Sets the preferences; false after the report. */
bool sheet_set_prefs(int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS]);

#endif
