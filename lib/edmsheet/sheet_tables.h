/* The tables of an EDM sheet: the framed cells they are drawn from, the
   electrode check-number list, and the sorts that put a sheet's electrodes
   into the order the sheet numbers them. Cells and lists take their places
   and texts from config_edm_sheet.def and burn_sheet_composer.txt (read at
   the first call of a load) and their colours from the run's dialog record. */
#ifndef KX_SHEET_TABLES_H
#define KX_SHEET_TABLES_H

#include "geomlib.h"
#include "uf_defs.h"

/* Cell text alignments: centred, set right; any other value sets it left. */
#define SHEET_CELL_CENTRED 5
#define SHEET_CELL_RIGHT 6
#define SHEET_CELL_LEFT 4
/* Electrodes a sheet sorts or lists at most. */
#define SHEET_TABLE_ELEC_MAX 100
/* Rows of one electrode's check-number list at most (a count beyond it
   would run the list off the sheet). */
#define SHEET_CHECK_LIST_ROWS_MAX 100

/* Forgets every setting and text read, as a new load of the library does. */
void sheet_tables_reset(void);

/* Saves the drafting preferences into the caller's arrays and sets the
   values every table is drawn with; false (nothing changed) when they could
   not be read. The restore sets the saved values again. */
bool sheet_table_preferences_set(int mpi[], double mpr[], char *radius, char *diameter);
void sheet_table_preferences_restore(int mpi[], double mpr[], char *radius, char *diameter);

/* One framed cell of the EDM list: lines from (x1, y) to (x2, y - h) and the
   text as a one-line note in the middle row (by the annotation bridge when
   bridge is set). 1, or 0 after its message when "list_note_ratio:" or
   "list_note_high:" is not above 0. */
int sheet_create_space_and_not(double h, double y, double x1, double x2, const char *text, int alignment, int bridge);
/* The same cell for the check-number list, with the text settings of
   "elec_check_list_word_ratio:" and "elec_check_list_word_high:" and always
   a plain note; bridge only sets the aspect ratio to 0.8. */
int sheet_create_space_and_not_check(double h, double y, double x1, double x2, const char *text, int alignment,
                               int bridge);
/* A framed cell with the chamfer symbol of quadrant 1 to 4 (a square with
   that corner cut; none for other values). 1, or 0 after its message when
   "list_note_high:" is not above 0. */
int sheet_create_chamfer_qua(double h, double y, double x1, double x2, int quadrant);

/* Row kinds of a check-number list: 1 second rough, 2 rough, 3 finish,
   4 second finish, 0 none. counts[1..4] are the counts of the kinds
   (counts[0] unused); mode 1 gives one row of no kind, 2 one row per kind
   with a count, any other one row per electrode; reversed orders the kinds
   4, 3, 2, 1. Fills kinds[0..n-1] and returns n (at most max). */
int sheet_check_list_row_kinds(int mode, const int counts[5], int reversed, int kinds[], int max);
/* The check-number list of one electrode beside its views; the sizes in
   the order of its direction. 1, or 0 on a configuration, catalogue or cell
   failure or a direction that is none of +-1, +-2, +-3 (after its message). */
int sheet_create_elec_check_number_lis(const elec_edm_record *elec);
/* The band (x0, y0, x1, y1) the check-number list of the electrodes
   (linked by next) takes on a sheet: its columns, its heading and the most
   rows one of them lists; 0 when its settings cannot be read or it would
   list nothing. */
int sheet_check_list_band(const elec_edm_record *elecs, double band[4]);
/* Where something stacking down across x0..x1 from `top` meets what is
   below it on the current drawing: the sheet's own level lines (frame,
   title block, the EDM list's heading) and the check list of the
   electrodes from `first` on (drawn later, from its settings, when it is
   switched on). -1e300 when nothing is. */
double sheet_floor_below(const elec_edm_record *first, double x0, double x1, double top);
/* The same with the sizes ordered by the sheet's view site code (which must
   fit the electrode's direction). */
int sheet_create_elec_check_number_lis_site(const elec_edm_record *elec, int site_code);

/* Reorder a sheet's electrodes (an array ended by a null entry, at most 100
   are sorted) by their drawn points in view and renumber their index on the
   layer (layer_info[2]) from the first one's: by chamfer quadrant groups
   (0 and 1, then 2, 3, 4), each by drawn X ascending and then drawn Y
   descending; or by X only, or by Y only. 1, or 0 (array unchanged) after
   the message when memory cannot be had. */
int sheet_elec_dis_site_sor(elec_edm_record *elecs[], tag_t view);
int sheet_elec_data_left_to_right_sor(elec_edm_record *elecs[], tag_t view);
int sheet_elec_data_top_to_bottom_sor(elec_edm_record *elecs[], tag_t view);

/* ---- The EDM list table and rows -------------------------------------- */

/* The EDM list table of a sheet's electrodes (a batch ended by a null entry,
   at most 100 rows) at the configured columns: sequence, name, position,
   depth, touch mark, chamfer quadrant, site and symbol, turn and empty
   columns. 1, or 0 after its message when a setting, text or cell fails
   (rows drawn stay). */
int sheet_create_edm_lis(elec_edm_record *const *batch, int site_code, tag_t view);
/* How many rows of the EDM list table stand between its first row and
   what stops it: the sheet's frame (10 mm inside the sheet's edge:
   "sheet_high:", 210 when unset, for a table growing upwards) or the
   nearest of the blocks (x0, y0, x1, y1: another table, the insert views'
   area) across its columns on the side it grows to; 0 when the table's
   settings cannot be read. A sheet holds no more electrodes than its list
   has rows: the rest continue on the next sheet. A table growing upwards
   starts one row above the heading row the template keeps at its start. */
int sheet_edm_list_rows_fit(const double (*blocks)[4], int count);
/* The area the insert's top and front views take (its frame in the
   settings: the point its top edge is centred on, its width and height)
   with the 10 mm below it where the origin's centre lines and the lower
   ordinates stand; 0 when the settings name none (read quietly). */
int sheet_insert_views_block(double block[4]);
/* Appends one EDM list row per electrode of the batch (at most 100) to the
   run's list; 0 after its message when a setting, text, attribute or step
   fails (rows made before stay). A mirror electrode's turn text is the
   mirror text in the table and in the rows alike. */
int sheet_get_elec_edm_excel_lis(elec_edm_record *const *batch, int site_code, tag_t view, const double mr_min[3],
                           const double mr_max[3]);
/* Forgets the list settings and texts read. */
void sheet_list_rows_reset(void);

/* The turned orientation of the electrode on the sheet for its direction
   and chamfer quadrant (quadrant 4 assumed, with a listing line, when it has
   none): out = S x in. 0 for a direction outside the table. */
int sheet_orient_elec_view_by_chamfer(const elec_edm_record *elec, const double in[9], double out[9]);
/* "C上" or "C下" (1) for where the chamfer of an electrode that does not fit
   the site lies; 0 and an empty text when it has no chamfer edge or the
   view looks along its direction. out: at least 8 bytes. */
int sheet_ask_chamfer_up_down_text(int site_code, const elec_edm_record *elec, char *out);
/* 1 when the site code belongs to the direction code (the run's helper). */
int sheet_check_dir_site_code(int site_code, int direction_code);

#endif
