/* Annotations and drafting preferences.

   Annotations are objects of the work part: notes and labels
   (UF_drafting_entity_type, subtypes note and label), ID symbols, ordinate
   origins and margins (UF_drafting_entity_type) and dimensions
   (UF_dimension_type). One made while the drawing is shown stands on the
   current drawing and its positions are sheet millimetres; one made in the
   modelling display stands in the model (absolute coordinates). Each keeps
   the drafting preferences in force when it was made (its object
   preferences): text sizes, alignment, font, decimals. They belong to the
   part's state: the part file and undo keep them, and the usual object calls
   (names, display properties, attributes, delete) work on them. Texts are
   code page 936, kept as given.

   Dimensions are measured by the host from the model geometry through the
   member view named in their object records: both ends are mapped to the
   sheet and the distance there is divided by the view's scale, so the value
   is in model millimetres (angles in degrees). The shown text is the value
   written by the preferences in force (decimals mpi[3], trailing zeros
   mpi[90], angles in decimal degrees with the degree sign), followed by the
   appended lines when mpi[7] is 2. A value within 1e-9 below a half rounds
   as the half (away from zero), so that the sheet mapping's last-bit errors
   do not turn 47.345 into 47.34. The object records' user text and appended lines are kept
   with the dimension.

   Dimensions follow the model: UF_DRF_ask_dim_value and the dump measure
   again from the objects as they are now, and a view update, a change of
   the view (scale, place, bounds, fit) or opening a drawing whose views
   update automatically stores the new values. A dimension whose object or
   view is gone keeps its last text and is "detached": UF_DRF_ask_dim_value
   answers UF_err_dimension_detached for it.

   Failures return a code and change nothing: UF_err_invalid_tag or
   UF_err_object_deleted for a bad tag, UF_err_wrong_object_type for an
   object of the wrong kind, UF_err_not_a_member_view when an object record
   names no member view (or a model view) where one is needed,
   UF_err_object_not_in_view for an object erased from (or blanked in) the
   view, UF_err_geometry_invalid for geometry that cannot be measured
   (parallel lines of an angle). Every create call clears its result tag
   first. */
#ifndef KX_UF_DRF_H
#define KX_UF_DRF_H

#include "uf_defs.h"
#include "uf_object_types.h"

/* ---- preferences

   The drafting preferences are two arrays addressed by index from 0,
   UF_DRF_NUM_INT_PREFS integers (mpi) and UF_DRF_NUM_REAL_PREFS reals (mpr),
   plus the radius and diameter symbol texts. They are kept per part and
   saved in the part file; each annotation copies them when made. The
   meanings this host gives (and the renderer draws by):

   mpi[1]   leader side of labels: 1 text right of the leader end, 2 left
   mpi[3]   decimal places of measured values (lengths and angles), 0..6
   mpi[6]   value frame: 1 plain, 8 boxed
   mpi[7]   appended text: 1 kept but not shown, 2 shown after the value
   mpi[9]   dimension text orientation: 1 horizontal, 2 aligned, 3 above the line
   mpi[13]  extension lines: 1 both shown
   mpi[15]  angle format: 1 decimal degrees (the one this host writes;
            other values are kept)
   mpi[16]  linear units: 1 millimetres
   mpi[27], mpi[28]  dimension and extension line widths (width codes)
   mpi[29]  first arrowhead: 1 filled, 4 open
   mpi[30]  text alignment of notes and labels: 1 top left .. 9 bottom right
            (row by row; 4 middle left, 5 middle centre, 6 middle right)
   mpi[39]  second arrowhead: 1 as the first, 2 filled
   mpi[41] .. mpi[89]  colour, font and width of the parts of annotations,
            in threes (41 colour, 42 font, 43 width; 44 colour ...; 87 colour,
            88 font, 89 width of note and label text): colour numbers, font
            numbers of the part's font table, width codes
   mpi[90]  trailing zeros: 0 shown, 1 suppressed (and a trailing point)
   mpr[5]   arrowhead length
   mpr[9]   extension line gap
   mpr[27]  dogleg length of labels
   mpr[28]  arrowhead included angle factor
   mpr[32]  dimension text character size
   mpr[33]  dimension text aspect ratio (width/height)
   mpr[34]  dimension text character spacing factor
   mpr[40]  ID symbol size
   mpr[44]  general (note and label) text character size
   mpr[45]  general text aspect ratio
   mpr[46]  general text character spacing factor
   mpr[47]  general text line spacing factor (space between lines, times
            the size)

   Other indices keep what is set. The lettering record below shows the same
   values where it holds them: align_position is mpi[30], general_text size
   and aspect ratio are mpr[44] and mpr[45], its spacing and line spacing
   mpr[46] and mpr[47], general_text font is mpi[88],
   dimension_text size, aspect ratio and spacing are mpr[32], mpr[33] and
   mpr[34]. */

#define UF_DRF_NUM_INT_PREFS 100
#define UF_DRF_NUM_REAL_PREFS 70

/* The slots of the integer preferences (mpi) the commands set, by the
   meanings above; the values are the indices. */
enum UF_DRF_int_pref_slot {
  UF_DRF_MPI_LABEL_LEADER_SIDE = 1,
  UF_DRF_MPI_DECIMALS = 3,
  UF_DRF_MPI_VALUE_FRAME = 6,
  UF_DRF_MPI_APPENDED_TEXT = 7,
  UF_DRF_MPI_DIM_TEXT_ORIENTATION = 9,
  UF_DRF_MPI_EXTENSION_LINES = 13,
  UF_DRF_MPI_ANGLE_FORMAT = 15,
  UF_DRF_MPI_LINEAR_UNITS = 16,
  UF_DRF_MPI_DIM_LINE_WIDTH = 27,
  UF_DRF_MPI_EXT_LINE_WIDTH = 28,
  UF_DRF_MPI_FIRST_ARROW = 29,
  UF_DRF_MPI_TEXT_ALIGNMENT = 30,
  UF_DRF_MPI_SECOND_ARROW = 39,
  UF_DRF_MPI_LEADER_COLOR = 41,
  UF_DRF_MPI_LEADER_WIDTH = 43,
  UF_DRF_MPI_SYMBOL_COLOR = 59,
  UF_DRF_MPI_SYMBOL_WIDTH = 61,
  /* The fonts of three annotation parts that the sheet sets together. */
  UF_DRF_MPI_PART_FONT_1 = 79,
  UF_DRF_MPI_PART_FONT_2 = 82,
  UF_DRF_MPI_PART_FONT_3 = 85,
  UF_DRF_MPI_TEXT_COLOR = 87,
  UF_DRF_MPI_TEXT_FONT = 88,
  UF_DRF_MPI_TEXT_WIDTH = 89,
  UF_DRF_MPI_TRAILING_ZEROS = 90
};

/* The slots of the real preferences (mpr) the commands set. */
enum UF_DRF_real_pref_slot {
  UF_DRF_MPR_ARROW_LENGTH = 5,
  UF_DRF_MPR_EXT_LINE_GAP = 9,
  UF_DRF_MPR_SYMBOL_SIZE = 10,
  UF_DRF_MPR_LABEL_DOGLEG_LENGTH = 27,
  UF_DRF_MPR_ARROW_ANGLE_FACTOR = 28,
  UF_DRF_MPR_DIM_TEXT_SIZE = 32,
  UF_DRF_MPR_DIM_TEXT_ASPECT = 33,
  UF_DRF_MPR_DIM_TEXT_SPACING = 34,
  UF_DRF_MPR_ID_SYMBOL_SIZE = 40,
  UF_DRF_MPR_GENERAL_TEXT_SIZE = 44,
  UF_DRF_MPR_GENERAL_TEXT_ASPECT = 45,
  UF_DRF_MPR_GENERAL_TEXT_SPACING = 46,
  UF_DRF_MPR_GENERAL_TEXT_LINE_SPACING = 47
};
#define UF_DRF_SYMBOL_TEXT_BUFSIZE 27   /* radius and diameter symbol texts */

/* The arrays and the two texts (radius_val and diameter_val hold
   UF_DRF_SYMBOL_TEXT_BUFSIZE bytes; either may be NULL). */
KX_HOST_API int UF_DRF_ask_preferences(int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS],
                                       char *radius_val, char *diameter_val);
/* Checks every value first: decimals 0..6, alignment 1..9, sizes > 0
   (mpr[5], mpr[32], mpr[44] may be 0: not set) , texts shorter than the buffer. */
KX_HOST_API int UF_DRF_set_preferences(int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS],
                                       char *radius_val, char *diameter_val);
/* The preferences an annotation was made with (or last set on it). */
KX_HOST_API int UF_DRF_ask_object_preferences(tag_t annotation, int mpi[UF_DRF_NUM_INT_PREFS],
                                              double mpr[UF_DRF_NUM_REAL_PREFS], char *radius_val,
                                              char *diameter_val);
/* Sets an annotation's preferences; a dimension's text is written again. */
KX_HOST_API int UF_DRF_set_object_preferences(tag_t annotation, int mpi[UF_DRF_NUM_INT_PREFS],
                                              double mpr[UF_DRF_NUM_REAL_PREFS], char *radius_val,
                                              char *diameter_val);

/* One text group of the lettering preferences. */
typedef struct UF_DRF_lettering_s {
  double size;                  /* character size, > 0 */
  double cspace_factor;         /* character spacing, times the size */
  double aspect_ratio;          /* width / height, > 0 */
  double line_space_factor;     /* space between lines, times the size */
  double angle;                 /* text angle in degrees */
  int font;                     /* number in the part's font table */
} UF_DRF_lettering_t;

typedef struct UF_DRF_lettering_preferences_s {
  int align_position;           /* 1 top left .. 9 bottom right (mpi[30]) */
  double leader_text_gap;       /* gap between a leader's end and its text */
  double stub_gap;              /* gap between stacked texts */
  UF_DRF_lettering_t dimension_text;
  UF_DRF_lettering_t appended_text;
  UF_DRF_lettering_t tolerance_text;
  UF_DRF_lettering_t general_text;
  double general_text_frame_gap;   /* the space round a framed general text */
} UF_DRF_lettering_preferences_t;

KX_HOST_API int UF_DRF_ask_lettering_preferences(UF_DRF_lettering_preferences_t *lettering);
/* Checks first: alignment 1..9, sizes and aspect ratios > 0, fonts in the
   font table. */
KX_HOST_API int UF_DRF_set_lettering_preferences(const UF_DRF_lettering_preferences_t *lettering);

/* Where the labels made from now on put their text: 0 beside the leader's
   stub (the host's default), 1 standing on the stub, which runs under the
   text's last line. Part-wide and stored; each label keeps the value it was
   made with. Another value is refused with UF_err_bad_parameter_number_1. */
KX_HOST_API int UF_DRF_ask_text_above_leader(int *above);
KX_HOST_API int UF_DRF_set_text_above_leader(int above);

/* Whether drawing view updates are suppressed (part-wide, stored). */
KX_HOST_API int UF_DRF_set_suppress_view_update(logical suppress);
KX_HOST_API int UF_DRF_ask_suppress_view_update(logical *suppress);

/* ---- view display defaults

   The part-wide view style that drawing views of the work part take: how
   views are represented and drawn, and how hidden edges are decided. They
   are kept per part (part file, undo) and `kxrun --dump` shows them once they
   differ from the host's defaults, which the comments give. The sheets
   (`kxrun --sheets`, the plot and export calls) draw the hidden lines of
   every member view by the two hidden-line settings. */

#define UF_DRF_VIEW_REPRESENTATION_EXACT 0         /* default */
#define UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT 1
#define UF_DRF_VIEW_QUALITY_COARSE 0
#define UF_DRF_VIEW_QUALITY_MEDIUM 1
#define UF_DRF_VIEW_QUALITY_FINE 2                 /* default */
#define UF_DRF_WIREFRAME_COLOR_FROM_BODY 0
#define UF_DRF_WIREFRAME_COLOR_FROM_FACES 1        /* default */

typedef struct UF_DRF_view_style_defaults_s {
  int representation;             /* UF_DRF_VIEW_REPRESENTATION_* */
  int quality;                    /* UF_DRF_VIEW_QUALITY_* */
  int wireframe_color_source;     /* UF_DRF_WIREFRAME_COLOR_* */
  logical edges_hidden_by_edges;  /* an edge behind another edge is hidden (false: drawn as
                                     visible); default true */
  logical reference_edges_only;   /* hidden lines only on edges an annotation of the view
                                     references; default false */
} UF_DRF_view_style_defaults_t;

/* The work part's view display defaults. */
KX_HOST_API int UF_DRF_ask_view_style_defaults(UF_DRF_view_style_defaults_t *defaults);
/* Sets them after checking every field (a code outside its list is refused
   with UF_err_bad_parameter_number_1 and nothing changes); setting what is
   there leaves the part unmodified. */
KX_HOST_API int UF_DRF_set_view_style_defaults(const UF_DRF_view_style_defaults_t *defaults);

/* ---- object records of dimensions, labels and symbols */

/* Association types */
#define UF_DRF_end_point 1      /* a point, or the end of a curve or edge chosen by the modifier */
#define UF_DRF_arc_center 2     /* the centre of a circular curve or edge */

/* Modifiers of UF_DRF_end_point on a curve or edge */
#define UF_DRF_first_end_point 1
#define UF_DRF_last_end_point 2

typedef struct UF_DRF_object_s {
  tag_t object_tag;             /* a point, line, arc or edge of the model; NULL_TAG: none */
  tag_t object_view_tag;        /* the member view it is seen through */
  int object_assoc_type;        /* UF_DRF_end_point or UF_DRF_arc_center */
  int object_assoc_modifier;    /* UF_DRF_first_end_point or UF_DRF_last_end_point */
  tag_t object2_tag;            /* kept */
  double assoc_dwg_pos[2];      /* kept */
} UF_DRF_object_t;

/* Clears the record: no object, no view, an end point, the first end. */
KX_HOST_API int UF_DRF_init_object_structure(UF_DRF_object_t *object);

/* What the caller gives of a dimension's text. */
typedef struct UF_DRF_text_s {
  char *user_dim_text;          /* kept with the dimension; NULL: none */
  int lines_app_text;           /* number of appended lines, 0..10 */
  char **appended_text;         /* the appended lines; read only when lines_app_text > 0 */
} UF_DRF_text_t;

/* ---- notes */

/* Reading direction of a note */
#define UF_DRF_NOTE_HORIZONTAL 0
#define UF_DRF_NOTE_VERTICAL 1

#define UF_DRF_MAX_TEXT_BUFSIZE 397     /* one line read back in a fixed buffer */

/* num_lines_text >= 1 lines, none of them null; origin_3d 3 reals;
   h_or_v UF_DRF_NOTE_HORIZONTAL or UF_DRF_NOTE_VERTICAL. The note takes the
   lettering in force (size mpr[44], font mpi[88], alignment mpi[30], angle). */
KX_HOST_API int UF_DRF_create_note(int num_lines_text, char *text_string[], double origin_3d[3], int h_or_v,
                                   tag_t *note_tag);
/* The note's (or label's) lines in host memory (free with UF_free_string_array). */
KX_HOST_API int UF_DRF_ask_note_text(tag_t note_tag, int *num_lines_text, char ***text_string);
/* The note's origin and reading direction; h_or_v may be null. */
KX_HOST_API int UF_DRF_ask_note_origin(tag_t note_tag, double origin_3d[3], int *h_or_v);
/* Replaces the text of a note or label: it gets num_lines lines, the old
   ones kept up to that count (empty ones added) and line line_no (1-based)
   becoming text. Returns 0 or an error code. */
KX_HOST_API int uc5566(tag_t note, int line_no, int num_lines, const char *text);
/* The origin of any annotation: a note's or label's origin, a symbol's
   centre, a dimension's text position. */
KX_HOST_API int UF_DRF_ask_origin(tag_t annotation, double origin[3]);
/* Moves an annotation's origin (a label's leader end stays). */
KX_HOST_API int UF_DRF_set_origin(tag_t annotation, double origin[3]);

/* Annotation data, read in two steps: UF_DRF_ask_ann_data fills ann_data
   for an annotation, and uc5574 reads a text segment out of it.
   ann_data[0] names the annotation (its tag), [1] its kind (UF_DRF_KIND_
   below), [2] its number of text segments, [3] its reading direction, [4]
   its alignment, [5] its font; the others are 0. Text segments: a note's or
   label's lines, an ID symbol's upper and lower text, a dimension's shown
   text; ordinate origins and margins have none. */
#define UF_DRF_KIND_NOTE 1
#define UF_DRF_KIND_LABEL 2
#define UF_DRF_KIND_ID_SYMBOL 3
#define UF_DRF_KIND_DIMENSION 4
#define UF_DRF_KIND_ORD_ORIGIN 5
#define UF_DRF_KIND_ORD_MARGIN 6
/* ann_data as above; ann_data_type (the kind), num_segments and origin (as
   UF_DRF_ask_origin) may each be NULL. */
KX_HOST_API int UF_DRF_ask_ann_data(tag_t annotation, int ann_data[10], int *ann_data_type, int *num_segments,
                                    double origin[3]);
/* Text segment `segment` (1-based) of the annotation that ann_data (from
   UF_DRF_ask_ann_data) names, into text (UF_DRF_MAX_TEXT_BUFSIZE bytes;
   longer texts are cut at a character boundary). An annotation deleted
   since gives UF_err_object_deleted. */
KX_HOST_API int uc5574(int segment, const int ann_data[10], char text[UF_DRF_MAX_TEXT_BUFSIZE]);

/* ---- labels and ID symbols */

/* Leader attachment */
#define UF_DRF_leader_attach_object 1   /* to the object of the record, at a point on it */
#define UF_DRF_leader_attach_screen 2   /* to a position */

/* A label: text lines with a leader. Its leader ends at leader_pos: with
   UF_DRF_leader_attach_object the record names the object, and leader_pos
   is a model point mapped through the record's view (no view: the point as
   given, a sheet point on a drawing); with UF_DRF_leader_attach_screen the
   position is a model point mapped through the record's view when the
   record names a member view, else a sheet point. */
KX_HOST_API int UF_DRF_create_label(int num_lines_text, char *text_string[], double origin_3d[3],
                                    int leader_attach_type, UF_DRF_object_t *object, double leader_pos[3],
                                    tag_t *label_tag);

typedef struct UF_DRF_label_info_s {
  double origin[3];
  int num_lines;
  char **lines;                 /* num_lines texts */
  int font;                     /* of the text (mpi[88] when made) */
  double size;                  /* of the text (mpr[44] when made) */
  double leader_end[3];         /* the last point of its leader */
} UF_DRF_label_info_t;

/* The label's data in host memory; free with UF_DRF_free_label_info. */
KX_HOST_API int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t **info);
KX_HOST_API void UF_DRF_free_label_info(UF_DRF_label_info_t *info);

/* Shapes of ID symbols */
#define UF_DRF_sym_circle 1
#define UF_DRF_sym_divided_circle 2
#define UF_DRF_sym_square 3
#define UF_DRF_sym_divided_square 4
#define UF_DRF_sym_hexagon 5
#define UF_DRF_sym_divided_hexagon 6
#define UF_DRF_sym_triangle_up 7
#define UF_DRF_sym_triangle_down 8

/* Leader modes of ID symbols */
#define UF_DRF_without_leader 1
#define UF_DRF_with_leader 2

/* An ID symbol of a shape with its upper and lower text (divided shapes
   show both, the others the upper one), its centre at origin, its size
   mpr[40]; a leader as for labels when leader_mode is UF_DRF_with_leader
   (the attachment is then kept but not drawn otherwise). */
KX_HOST_API int UF_DRF_create_id_symbol(int id_symbol_type, char *upper_text, char *lower_text,
                                        double origin_3d[3], int leader_mode, int leader_attach_type,
                                        UF_DRF_object_t *object, double leader_pos[3], tag_t *symbol_tag);

/* ---- dimensions

   Horizontal and vertical dimensions measure the sheet x (y) distance of
   their two objects' points divided by the view's scale. Ordinate
   dimensions measure from their origin: a margin of type
   UF_DRF_margin_horizontal carries dimensions of type UF_DRF_ordinate_x (the
   x distance to the origin), one of type UF_DRF_margin_vertical those of type
   UF_DRF_ordinate_y. Ordinate values are distances (never negative). */

#define UF_DRF_margin_horizontal 1
#define UF_DRF_margin_vertical 2
#define UF_DRF_ordinate_x 1
#define UF_DRF_ordinate_y 2

/* Angular dimensions: which angle of two lines */
#define UF_DRF_angle_minor 1    /* the angle facing the text position */
#define UF_DRF_angle_major 2    /* 360 degrees less that */

KX_HOST_API int UF_DRF_create_horizontal_dim(UF_DRF_object_t *object1, UF_DRF_object_t *object2,
                                             UF_DRF_text_t *drf_text, double dimension_3d[3], tag_t *dimension_tag);
KX_HOST_API int UF_DRF_create_vertical_dim(UF_DRF_object_t *object1, UF_DRF_object_t *object2,
                                           UF_DRF_text_t *drf_text, double dimension_3d[3], tag_t *dimension_tag);
/* The angle between two lines (lines or linear edges) in the view: each
   taken from their crossing towards the side of dimension_3d. */
KX_HOST_API int UF_DRF_create_angular_dim(int angle_type, UF_DRF_object_t *object1, UF_DRF_object_t *object2,
                                          UF_DRF_text_t *drf_text, double dimension_3d[3], tag_t *dimension_tag);

/* The origin of ordinate dimensions at the object's point in its view.
   symbol_display (1 shown, 0 hidden), name_display (1 shown) and
   text_alignment (1 left, 2 centred, 3 right) are kept for drawing it;
   origin_name may be NULL or empty. */
KX_HOST_API int UF_DRF_create_ordorigin(UF_DRF_object_t *object, int symbol_display, int name_display,
                                        int text_alignment, char *origin_name, tag_t *ordorigin_tag);
/* A margin of an ordinate origin: a line on the sheet through the object's
   point (or, with no object, through margin_pnt, or through the origin when
   margin_pnt is 0), horizontal for UF_DRF_margin_horizontal, vertical for
   UF_DRF_margin_vertical, moved by offset across itself (y, resp. x).
   margin_dir is kept. */
KX_HOST_API int UF_DRF_create_ordmargin(int margin_type, tag_t ordorigin, UF_DRF_object_t *object,
                                        double margin_pnt[3], double margin_dir[3], double offset, tag_t *margin);
/* An ordinate dimension on a margin of the type that carries it. Its text
   stands on the margin; along the measured axis at text_origin's coordinate
   on that axis, or at the object's own coordinate when text_origin_flag is
   0 or text_origin is (0, 0, 0). The dogleg (degrees, sheet millimetres) is
   kept for drawing. */
KX_HOST_API int UF_DRF_create_orddimension(tag_t margin, int dim_type, UF_DRF_object_t *object,
                                           double dogleg_angle, double dogleg_dist, UF_DRF_text_t *drf_text,
                                           int text_origin_flag, double text_origin[3], tag_t *dimension);

/* An ordinate dimension's dogleg: its angle (degrees) and its end offset,
   the length of the leg next to the margin (sheet millimetres). The set call
   changes only the dogleg; refused for anything but an ordinate dimension,
   and for a value that is not finite. */
KX_HOST_API int UF_DRF_ask_ord_dogleg(tag_t dimension, double *dogleg_angle, double *end_offset);
KX_HOST_API int UF_DRF_set_ord_dogleg(tag_t dimension, double dogleg_angle, double end_offset);

/* A dimension's value measured now (model millimetres or degrees) and its
   shown text (UF_DRF_MAX_TEXT_BUFSIZE bytes); UF_err_dimension_detached when
   its object or view is gone. */
KX_HOST_API int UF_DRF_ask_dim_value(tag_t dimension, double *value, char text[UF_DRF_MAX_TEXT_BUFSIZE]);

/* ---- the part's font table */

#define UF_UGFONT_NAME_BUFSIZE 64
/* The number of fonts in the work part's table (numbered from 1). A new
   part's table holds "blockfont", "chinesef" and "chineset". */
KX_HOST_API int UF_UGFONT_ask_font_count(int *count);
KX_HOST_API int UF_UGFONT_ask_font_name(int font, char name[UF_UGFONT_NAME_BUFSIZE]);
/* Adds a font to the table (its number when already there). */
KX_HOST_API int UF_UGFONT_add_standard_font(const char *font_name, int *font);

/* ---- groups */

/* Dissolves a group made by UF_PART_import: the group goes, its members stay. */
KX_HOST_API int UF_GROUP_ungroup_all(tag_t group);
/* The members of a group in host memory (UF_free); NULL when none. */
KX_HOST_API int UF_GROUP_ask_group_data(tag_t group, tag_t **members, int *count);

#endif
