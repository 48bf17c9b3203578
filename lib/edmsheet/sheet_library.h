/* The library routines every sheet command links: the default spark gaps of
   config.def, the user's layer lists, a file copy that asks before it
   replaces, small number and matrix helpers, and the loaders of the drawing
   bridges. Routines answer 1 for success and 0 for failure; a problem the
   user must see is shown at once from the library catalogues (my_func.txt,
   my_func1.txt), and when that text is missing the routine fails quietly. */
#ifndef KX_SHEET_LIBRARY_H
#define KX_SHEET_LIBRARY_H

#include <vector>

#include "my_func.h"
#include "sheet_limits.h"

/* ---- Default spark gaps and counts ------------------------------------- */

/* The system's default gaps and counts as config.def writes them (users
   convert them where they need numbers). */
typedef struct spark_gap_descr {
  char rough_space[SHEET_SPARK_TEXT_BUFSIZE];
  char middle_space[SHEET_SPARK_TEXT_BUFSIZE];
  char finish_space[SHEET_SPARK_TEXT_BUFSIZE];
  char rough_number[SHEET_SPARK_TEXT_BUFSIZE];
  char middle_number[SHEET_SPARK_TEXT_BUFSIZE];
  char finish_number[SHEET_SPARK_TEXT_BUFSIZE];
} spark_gap_descr;

/* The six texts of config.def ("elec_rough_space:" ...); a value "EOF" leaves
   its text empty, a longer value is cut at a character boundary. 1 when every
   key was found; 0 after the message of my_func1.txt (or of the text reader
   for the middle keys) when the file, a key or a value is missing, the texts
   read so far kept. */
int read_config_edm_descr(spark_gap_descr *out);

/* ---- Numbers and matrices ---------------------------------------------- */

/* |x|. */
double MY_abs(double x);
/* a / b as a whole count and the length left over (b > a: 0 and a; a = b: 1
   and 0); the quotient passes through six decimals, so 2.9999999 counts 3.
   Always 1; b must not be 0. */
int MY_divide_whole_and_rest(double a, double b, double *whole, double *rest);
/* The direction code (+1 +Z, -1 -Z, -2 +Y, +2 -Y, +3 +X, -3 -X) of the Z row
   of a matrix (rows X, Y, Z), each value within 0.005; 0 for no main axis. */
int MY_ask_csys_z_dir_code(const double matrix[9]);

/* ---- Texts and files ---------------------------------------------------- */

/* The numbers of a layer text such as "3,5,12" in order, the rest of the 50
   entries 0 (so the first 0 ends the list); an empty text gives 1 and zeros.
   Any character but digits and commas, or more than 50 numbers, shows
   "divide_mr_layer_data_char_01:" and gives 0 with all zeros. A number too
   large for an int is kept as INT_MAX, which no layer range admits. */
int divide_mr_layer_data_char(const char *text, int layers[SHEET_LAYER_LIST_MAX]);

/* Copies source to target byte for byte; 1 when the whole file was copied.
   An existing target is replaced only after the user answers YES; 0 with
   nothing written when the source is missing, the answer is not YES, the old
   target cannot be deleted, or a catalogue text is missing. A copy that
   cannot be completed shows its message and leaves no target behind. */
int copy_file(const char *source, const char *target);

/* ---- Drawing bridges ----------------------------------------------------- */
/* Each loader asks the release and the install folder, loads
   <install>\kx\application\<folder>\<bridge>.dll for one call with the caller
   guard and frees it again. A missing library or export, and a bridge that
   did not leave what it sets (read back after the call), is reported and
   counted with the failed calls; the caller goes on without the effect. */

enum sheet_bridge {
  SHEET_BRIDGE_DOGLEG = 0,   /* baseline_dogleg_shift */
  SHEET_BRIDGE_ANNOTATION,   /* annotation_shim (outside) */
  SHEET_BRIDGE_VIEW_STYLE,   /* pane_render_economy */
  SHEET_BRIDGE_VIEW_REFRESH, /* pane_refresh_shim (outside) */
  SHEET_BRIDGE_HIDDEN_LINE,  /* occluded_edge_setup */
  SHEET_BRIDGE_COUNT
};
/* The release folder of a bridge for a release ("ug10"), or NULL outside its
   table. */
const char *MY_sheet_bridge_folder(enum sheet_bridge bridge, double release);

/* Sets the ordinate dimension's dogleg end offset. 1 for a null tag, outside
   the bridge's releases and after the call; 0 when the bridge is missing. */
int call_baseline_dogleg_shift(tag_t dimension, int unused1, double end_offset, int unused2);
/* A note of the lines at origin (drawing coordinates), width code 2: by the
   bridge when its release has one and it gave a note back, else by the
   host's own note call (orientation: its horizontal or vertical flag). One
   note either way; 1 when a note was made. */
int call_annotation_shim(int line_count, char *lines[], double origin[3], int orientation, int bridge_option,
                         tag_t *note);
/* The drafting view-style preferences of the work part; from release 9 on. */
void call_pane_render_economy(void);
/* Updates the drawing views. 1 after the bridge's call or outside the bridge's
   releases; 0 when the bridge is missing. A view the bridge left out of date
   is reported and counted with the failed calls. */
int call_pane_refresh_shim(tag_t *views, int view_count);
/* The hidden-line view-style preferences of the work part: 1 after the call
   and below release 9; 0 when the bridge is missing or the release lies
   beyond its table. */
int call_occluded_edge_setup(void);

/* ---- Solids of layers ------------------------------------------------------ */

/* 1 when the object is a solid body (solid type, body subtype, body type solid). */
int sheet_is_solid_body(tag_t object);
/* 1 when the object is not blanked. */
int sheet_is_visible(tag_t object);
/* The product of the three extents of the object's host box; -1 when the
   box cannot be had (reported): no crumb to leave out, so a list that
   leaves out bodies under a crumb's volume refuses its build then. */
double sheet_box_volume(tag_t object);
/* 1 when the object carries the string attribute (any value). */
int sheet_has_string_attr(tag_t object, const char *title);
/* 1 when the object carries a real attribute of that title. */
int sheet_has_real_attr(tag_t object, const char *title);
/* The electrode solids of a layer, as every sheet family's electrode
   collection and name check count them: visible solid bodies without
   IS_CLAMP and IS_ELEC_BOT_BLOCK whose box volume exceeds 6 (1), else 0. */
int sheet_is_layer_elec_solid(tag_t object);

/* A path note starting at (at) in a title-block cell, mid-left, of the
   lettering size and ratio: the whole path when it fits before the cell's
   right line (the template's first upright line right of the point, or
   limit), else "…" and the path's end from a character's start on. */
void sheet_fit_text_to_cell(const char *text, const double at[2], double size, double ratio, double limit, char *out,
                            size_t out_size);

/* The objects of an object type that stand on the drawing (its own
   curves, its notes and dimensions, ...), in creation order; with no
   drawing, or one the host cannot answer for, every object of the type in
   the displayed part. Failed host calls are reported. */
std::vector<tag_t> sheet_drawing_objects(tag_t drawing, int type);

/* The same for the drawing shown (none: every object of the type). */
std::vector<tag_t> sheet_shown_objects(int type);

/* The model's points, curves, frames and planes (an EDM sheet's centre
   lines and EDM points, a sketch of the part): whatever stands on none of
   the part's drawings. A view that shows solids alone erases these: its
   place and scale come from the solids' box, and curves beside them would
   run past its frame and the page. */
std::vector<tag_t> sheet_model_wires(void);

/* A model curve or point made for one sheet (a centre line, an ordinate's
   anchor on the insert's layer, a machining frame's axis line) erased from
   the member views of the part's other drawings: those views show the
   layer, and their sheets were laid out before it was made, so it would
   run through their texts. `own` is the sheet that uses it (a drawing, or
   one of its member views); with none (NULL_TAG) nothing is erased, as
   nothing tells which views need it.
   Failed host calls are reported. */
void sheet_erase_from_other_sheets(tag_t object, tag_t own);

/* The exports of the bridges. */
/* The statuses of every layer as a sheet command found them. A command
   whose views show only some layers switches the others off; the user's
   layers come back when it ends (the work layer as the command leaves
   it), so that the lines and notes of sheets made before on those layers
   (a blank list's, a strip list's) are not left hidden. */
struct sheet_layer_statuses {
  int status[257];   // by layer number, 1 to 256
};
void sheet_remember_layer_statuses(sheet_layer_statuses *kept);
void sheet_give_back_layer_statuses(const sheet_layer_statuses *kept);

typedef void (*baseline_dogleg_shift_fn)(tag_t dimension, int mode, double end_offset, int guard);
typedef void (*annotation_shim_fn)(int line_count, char **lines, double origin[3], int option, tag_t *note,
                                   int guard);
typedef void (*pane_render_economy_fn)(int guard);
typedef void (*pane_refresh_shim_fn)(tag_t *views, int view_count, int guard);
typedef void (*occluded_edge_setup_fn)(int guard);
typedef void (*pane_grid_builder_fn)(const char *layout_name, const char *view_names, int rows, int layout_type,
                                     int guard, int *success);

#endif
