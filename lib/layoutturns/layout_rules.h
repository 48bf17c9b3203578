/* The electrode layout's rules without host calls: the turn tables, the
   standard blank widths, the row names, the row walk's breaks and the
   template plate's site test. The layout commands, the homing command and
   the exports read the same tables from here.
   Routines answer 1 for success and 0 for failure unless said otherwise. */
#ifndef KX_LAYOUT_RULES_H
#define KX_LAYOUT_RULES_H

#include <stddef.h>
#include <stdio.h>

#include "elecrecord.h"
#include "uf_defs.h"

KX_BEGIN_C

/* ---- turn tables ---- */

/* The direction code of a unit vector: Z, then X, then Y (+Y gives -2),
   else 1. */
int layout_vector_axis_code(const double dir[3]);

/* The first turn of a direction code (0 counts as 1): axis 0 X, 1 Y, -1
   none, and its angle in degrees; 0 for a code outside the table. */
int layout_first_turn(int dir, int *axis, double *degrees);

/* The record's box and reference point after the first turn of its
   direction code about the box centre (0 counts as 1); 0 for a code outside
   the table, the record unchanged. */
int layout_first_turn_record(spark_layout_record *rec);

/* Chamfer rules of the second turn. */
enum { LAYOUT_RULE_LONG_SIDE = 0, LAYOUT_RULE_CHAMFER_CORNER = 1, LAYOUT_RULE_SIDE_FACE = 2 };

/* The chamfer-corner rule's quadrants of a direction code: a quadrant of
   half_turn[] turns 180, and when X is the shorter extent one of
   quarter_270[] turns 270 (others 90). 0 for a code outside the table. */
int layout_corner_quadrants(int dir, int half_turn[2], int quarter_270[2]);

/* The second turn about Z in degrees (0, 90, 180 or 270) after the first
   turn: x and y the extents then (compared at 2 decimals), quadrant the
   chamfer corner (0 none), side_code the side face's direction code (0
   none). Rules 1 and 2 without their corner or face fall back to the long
   side rule: 90 when X is below Y. */
int layout_second_turn(int rule, int dir, double x, double y, int quadrant, int side_code);

/* The record's X and Y extents exchanged about its box centre (a quarter
   turn about Z). */
void layout_swap_xy(spark_layout_record *rec);

/* ---- standard blank widths ---- */

/* Why a width list was refused (the catalogue key read_elec_materia_0N). */
enum {
  WIDTHS_OK = 0,
  WIDTHS_NO_FILE = 1,
  WIDTHS_NO_KEY = 2,
  WIDTHS_NO_END = 3,
  WIDTHS_NO_MEMORY = 4,
  WIDTHS_FIRST_NOT_POSITIVE = 5,
  WIDTHS_NOT_ASCENDING = 6
};

/* Reads the widths after "pw_elec_material:" up to "EOF" from an open
   config.def (words end at a blank, comma or line end; words over 78
   bytes are dropped), rounded to 2 decimals, into a new array (malloc; one
   slot more than *count, for the caller's catch-all width). WIDTHS_OK with
   the array, or the reason and *widths NULL. */
int layout_parse_widths(FILE *file, double **widths, int *count);

/* The index of the first width W with round2(y_extent) <= W - 2 side; an
   electrode wider than every width takes the last one. count above 0. */
int layout_width_class(const double *widths, int count, double y_extent, double side);

/* ---- row names ---- */

/* prefix, then the number with leading zeros to digit_width digits; 0 for a
   width outside 0..7 (out empty). */
int get_number_merge_nam(const char *prefix, int number, int digit_width, char *out, size_t size);

/* The naming of the rows: numbered (prefix, number, digit width) or
   lettered (prefix and the letter code; after Z the prefix gains a Z and
   the letters start again at A). */
typedef struct row_naming {
  int lettered;
  char prefix[96];
  int number;
  int digit_width;
} row_naming;

/* The naming from a start name: a last digit numbers the rows, a last
   letter letters them; 0 for anything else (or an empty name). */
int row_naming_start(const char *start_name, row_naming *naming);

/* The next row's name; 0 (out empty) when the digit width cannot be
   written. */
int row_naming_next(row_naming *naming, char *out, size_t size);

/* The group name as stored: its last max_bytes bytes, starting at a
   character boundary of code page 936. */
void layout_cut_group_name(const char *name, size_t max_bytes, char *out, size_t size);

/* ---- row walk ---- */

/* The row settings of the walk (the dialog's lengths and switches). */
typedef struct row_rules {
  double spacing;       /* REAL_1: between pieces along X */
  double row_gap;       /* REAL_2: between rows along Y */
  double max_length;    /* REAL_3 */
  double max_rise;      /* REAL_5: height over the row's first piece */
  double long_length;   /* REAL_7: a piece this long stands alone */
  int keep_copies;      /* TOGGLE_42: the copies of one electrode stay in one row */
  int add_50;           /* TOGGLE_51: 50 more between width classes */
} row_rules;

/* Where the walk stands. Start from all zeros with first_sublist 1. */
typedef struct row_cursor {
  double x;             /* where the last placed piece ends (row length) */
  double centre_y;      /* the current row's centre line */
  double max_y, max_z;  /* largest extents of the row's pieces */
  double first_z;       /* Z extent of the row's first piece */
  int first_sublist;    /* no row laid yet */
  int row_open;
  int rows;             /* rows started */
} row_cursor;

/* What placing one piece asks of the caller. */
typedef struct row_step {
  int close_before;     /* the current row ends before the piece (cursor values of that row) */
  int new_row;          /* the piece starts a row */
  double left;          /* X where the piece's box starts */
  double centre_y;      /* its row's centre line */
} row_step;

/* Starts a sub-list of width class width (prev_width that of the rows laid
   before); the next piece starts a row. */
void row_walk_start_sublist(row_cursor *cursor, const row_rules *rules, double prev_width, double width);

/* Decides where a piece of extents ext goes: later is the number of pieces
   of the same solid that follow it, width its width class. Fills step,
   then advances the cursor past the piece. Call row_walk_close after the
   last piece of a sub-list. */
void row_walk_place(row_cursor *cursor, const row_rules *rules, double width, const double ext[3], int later,
                    int first_of_sublist, row_step *step);

/* The row's size text "LxWxH" (2 decimals, trimmed) with " (label)" when
   the label is not empty. */
void row_size_text(const row_cursor *cursor, const char *label, char *out, size_t size);

/* The group label "R%d+M%d+F%d" of the counts above 0. */
void row_group_label(int rough, int middle, int finish, char *out, size_t size);

/* The order of a count group: the fixed triples first (their rank), then
   every other triple (100). */
int row_group_rank(int rough, int middle, int finish);

/* ---- footprints ---- */

/* The X and Y shift that brings the anchor point of the box onto the
   target: 0 the middle, 1 least X and Y, 2 greatest X least Y, 3 least X
   greatest Y, 4 (and any other code) greatest X and Y. */
void site_anchor_shift(int anchor, const double box_min[3], const double box_max[3], const double target[3],
                       double shift[2]);

/* ---- template plate sites ---- */

/* One site of a plate; free while occupied_w is below 0.01. */
typedef struct site_node {
  double x, y, z;
  double occupied_w, occupied_l;
} site_node;

/* What the site engine takes from the template layout's settings. */
typedef struct site_rules {
  double x_space, y_space;   /* least spacing between footprints */
  double exceed_percentage;  /* largest overhang over the plate, in percent of the footprint */
  int keep_copies_together;
  int anchor;                /* the footprint point on the site (site_anchor_shift's codes) */
  int has_plate;             /* 0: no plate box, the overhang rule does not apply */
  double plate_min[2], plate_max[2];
} site_rules;

/* 1 when a's greatest X exceeds b's least X, b's greatest X exceeds a's
   least X, and likewise in Y (touching rectangles do not overlap). */
int rects_overlap(const double a_min[2], const double a_max[2], const double b_min[2], const double b_max[2]);

/* The rectangle a footprint w x l covers at the site by the anchor. */
void site_footprint_rect(const site_node *site, double w, double l, int anchor, double min[2], double max[2]);

/* 1 when the footprint at sites[at], widened by half the spacing on each
   side, overlaps the widened footprint of another occupied site. */
int site_footprint_collides(const site_rules *rules, const site_node *sites, int count, int at, double w,
                            double l);

/* 1 when the overhang rule accepts the footprint at the site; always 1
   without a plate box. */
int footprint_within_plate(const site_rules *rules, const site_node *site, double w, double l);

/* Chooses up to n sites for the copies of one footprint on a copy of the
   plate's sites (the plate's own are not changed): their indexes, in
   taking order, into chosen (room for n); the count taken (below n when
   the sites run out). */
int place_copies_on_plate(const site_rules *rules, const site_node *sites, int count, double w, double l, int n,
                          int *chosen);

/* ---- export names ---- */

/* The prefix and trailing number of an export name: digits alone give no
   prefix; otherwise the trailing digits less their leading zeros are the
   number (the zeros stay in the prefix; all zeros: number 0, the whole
   name the prefix). 0 when the name does not end in a digit. */
int divide_part_nam(const char *name, char *prefix, size_t size, long *number);

KX_END_C

#endif
