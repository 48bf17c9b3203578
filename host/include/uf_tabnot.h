/* Tabular notes: tables of framed cells on a drawing.

   A tabular note (UF_tabular_note_type, UF_tabular_note_subtype) stands on
   the current drawing; it is made while the drawing is shown, and its origin
   is the top left corner of its first cell in sheet millimetres. Rows run
   down from the origin and columns to the right, each with its own height
   or width. Rows and columns are objects of their own (subtypes
   UF_tabular_note_row_subtype and UF_tabular_note_column_subtype) that
   belong to the note: they are addressed by tag, go when the note goes
   (UF_OBJ_delete_object on the note), and are removed singly only through
   UF_TABNOT_remove_row and UF_TABNOT_remove_column. A cell is addressed by
   its row and its column; it holds a text (code page 936, kept as given,
   empty when new) and its cell preferences (lettering and border).

   The default cell preferences are kept per part, saved in the part file
   and restored by undo; every cell made takes the defaults in force then.
   The default section preferences are the host's own and say what a new
   tabular note is: its number of rows and columns and their sizes.

   Every call returns 0 or an error code and changes nothing when it fails:
   UF_err_invalid_tag / UF_err_object_deleted for a bad tag,
   UF_err_wrong_object_type for a tag of another kind (or a row and a column
   of two different notes), UF_err_no_drawing when no drawing is shown at
   creation, UF_err_last_table_section for removing the last row or column,
   UF_err_bad_parameter_number_N for a bad value. */
#ifndef KX_UF_TABNOT_H
#define KX_UF_TABNOT_H

#include "uf_defs.h"

#define UF_TABNOT_MAX_ROWS 1000
#define UF_TABNOT_MAX_COLUMNS 200

/* Horizontal and vertical placement of a cell's text */
#define UF_TABNOT_just_left 1
#define UF_TABNOT_just_center 2
#define UF_TABNOT_just_right 3
#define UF_TABNOT_just_top 1
#define UF_TABNOT_just_middle 2
#define UF_TABNOT_just_bottom 3

/* What a new tabular note is made of. */
typedef struct UF_TABNOT_section_prefs_s {
  int num_rows;                 /* 1..UF_TABNOT_MAX_ROWS */
  int num_columns;              /* 1..UF_TABNOT_MAX_COLUMNS */
  double row_height;            /* of every row, sheet mm, > 0 */
  double column_width;          /* of every column, sheet mm, > 0 */
  int border_width;             /* width code of the outer frame */
  int border_color;             /* colour of the outer frame; 0: the note's colour */
} UF_TABNOT_section_prefs_t;

/* Lettering and border of a cell. The byte layout is fixed (commands set
   members by their place in the record): horiz_just at 0, text_aspect_ratio
   at 32, fit_text at 48, char_space_factor at 88, border_font at 132,
   border_width at 136; 144 bytes in all. */
typedef struct UF_TABNOT_cell_prefs_s {
  int horiz_just;               /*   0  UF_TABNOT_just_left .. _right */
  int vert_just;                /*   4  UF_TABNOT_just_top .. _bottom */
  double text_height;           /*   8  character size, sheet mm, > 0 */
  double text_angle;            /*  16  degrees */
  double line_space_factor;     /*  24  space between lines, times the size, >= 0 */
  double text_aspect_ratio;     /*  32  width / height, > 0 */
  int text_font;                /*  40  number in the part's font table */
  int text_color;               /*  44  colour number; 0: the note's colour */
  int fit_text;                 /*  48  1: a text wider than its cell is narrowed to fit; 0: it runs over */
  int text_width;               /*  52  width code of the text */
  double left_margin;           /*  56  space between the frame and the text, sheet mm, >= 0 */
  double right_margin;          /*  64 */
  double top_margin;            /*  72 */
  double bottom_margin;         /*  80 */
  double char_space_factor;     /*  88  space between characters, times the size, >= 0 */
  int border_top;               /*  96  1: that side of the frame is drawn, 0: not */
  int border_bottom;            /* 100 */
  int border_left;              /* 104 */
  int border_right;             /* 108 */
  int border_color;             /* 112  0: the note's colour */
  int fill_color;               /* 116  0: not filled */
  int reserved[3];              /* 120  kept as set */
  int border_font;              /* 132  UF_OBJ_FONT_ of the frame */
  int border_width;             /* 136  width code of the frame */
  int reserved2;                /* 140  kept as set */
} UF_TABNOT_cell_prefs_t;

/* The host's section preferences: 5 rows of 8 mm, 5 columns of 30 mm. */
KX_HOST_API int UF_TABNOT_ask_default_section_prefs(UF_TABNOT_section_prefs_t *prefs);
/* The work part's default cell preferences. */
KX_HOST_API int UF_TABNOT_ask_default_cell_prefs(UF_TABNOT_cell_prefs_t *prefs);
/* Sets them after checking every member (justifications 1..3, sizes and
   aspect ratio > 0, margins and factors >= 0, 0/1 switches, a font of the
   font table, a frame font 1..7 and a width code); cells made later take
   them, cells made before keep theirs. */
KX_HOST_API int UF_TABNOT_set_default_cell_prefs(const UF_TABNOT_cell_prefs_t *prefs);

/* A tabular note of prefs->num_rows rows and prefs->num_columns columns on
   the current drawing, its top left corner at origin (sheet mm), its cells
   empty with the default cell preferences; it takes the work layer. */
KX_HOST_API int UF_TABNOT_create(const UF_TABNOT_section_prefs_t *prefs, const double origin[3],
                                 tag_t *tabular_note);
/* The note's top left corner (sheet mm). */
KX_HOST_API int UF_TABNOT_ask_origin(tag_t tabular_note, double origin[3]);

KX_HOST_API int UF_TABNOT_ask_nm_rows(tag_t tabular_note, int *rows);
KX_HOST_API int UF_TABNOT_ask_nm_columns(tag_t tabular_note, int *columns);
/* The row (column) at index n, counted from 0 at the top (left). */
KX_HOST_API int UF_TABNOT_ask_nth_row(tag_t tabular_note, int n, tag_t *row);
KX_HOST_API int UF_TABNOT_ask_nth_column(tag_t tabular_note, int n, tag_t *column);
/* The tabular note a row or column belongs to. */
KX_HOST_API int UF_TABNOT_ask_tabular_note_of_section(tag_t section, tag_t *tabular_note);

/* Removes a row (column) with its cells; the rows below (columns to the
   right) move up (left). The last row or column is refused. */
KX_HOST_API int UF_TABNOT_remove_row(tag_t row);
KX_HOST_API int UF_TABNOT_remove_column(tag_t column);

/* Sizes of rows and columns, sheet mm, > 0. */
KX_HOST_API int UF_TABNOT_ask_row_height(tag_t row, double *height);
KX_HOST_API int UF_TABNOT_set_row_height(tag_t row, double height);
KX_HOST_API int UF_TABNOT_ask_column_width(tag_t column, double *width);
KX_HOST_API int UF_TABNOT_set_column_width(tag_t column, double width);

/* The text of the cell of a row and a column of one note, in host memory
   (free with UF_free); empty when never set. */
KX_HOST_API int UF_TABNOT_ask_cell_text(tag_t row, tag_t column, char **text);
/* Replaces the cell's text (several lines are separated by '\n'). */
KX_HOST_API int UF_TABNOT_set_cell_text(tag_t row, tag_t column, const char *text);
/* The preferences of one cell, and setting them (checked as the defaults). */
KX_HOST_API int UF_TABNOT_ask_cell_prefs(tag_t row, tag_t column, UF_TABNOT_cell_prefs_t *prefs);
KX_HOST_API int UF_TABNOT_set_cell_prefs(tag_t row, tag_t column, const UF_TABNOT_cell_prefs_t *prefs);

#endif
