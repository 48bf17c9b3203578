/* Steps of the sheet library that the run and the builders share: EDM
   points and site helpers, inspection points, the mirror check, the
   shop-system bridge, and the batching, naming and numbering of sheets.
   They read the sheet context (sheet_context.h) and no command's record.
   Results are 1 to go on, 0 to stop (after the step's own message) unless
   stated. */
#ifndef KX_SHEET_STEPS_H
#define KX_SHEET_STEPS_H

#include <stddef.h>

#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_run_points.h"

/* ---- Mirror check ---------------------------------------------------------- */

/* 0, 90, 180 or 270: the turn from chamfer quadrant a to b. */
int quadrant_turn_angle(int a, int b);
/* The record's two boxes in box coordinates (sheet_box_of_elec,
   sheet_box_of_elec_body; along its own axes for an electrode along a
   turned frame) turned about the axis through the origin. */
int rotate_elec_boxes(const elec_edm_record *rec, const double axis[3], double angle,
                      double box_min[3], double box_max[3], double body_min[3], double body_max[3]);
/* 1 when every electrode of one layer (reference first) sits in its box like
   the reference; 0 when one is a mirror image. */
int compare_layer_elec_margins(elec_edm_record *const *recs, int count);
/* Lists the layers holding mirror copies; 0 when any was found. */
int check_layer_mirror_elec(elec_edm_record *head);

/* ---- EDM points and site helpers ------------------------------------------- */

int ensure_edm_point(const elec_edm_record *rec, int layer);
int find_edm_point(tag_t *point, const elec_edm_record *rec, int layer);
int ask_layer_point(const double point[3], int layer, tag_t *found);
int ask_layer_point_tol(int layer, const double point[3], double tol, tag_t *found);
int sheet_check_dir_site_code(int site_code, int direction_code);
/* 1 when the electrode (body box, burn direction, base face or null) belongs
   to the group box. */
int is_elec_in_mr_group(const double gmin[3], const double gmax[3], const double emin[3], const double emax[3],
                        int direction_code, tag_t face);
/* One material of an electrode's information note and the counts of the
   kinds (rough, middle, finish) made of it. */
typedef struct sheet_material_entry {
  char text[100];
  int rough_count;
  int middle_count;
  int finish_count;
} sheet_material_entry;
/* The electrode's materials by kind, one entry per distinct text, in the
   order rough, middle, finish; kinds with a count of 0 take no part. Returns
   the number of entries (0 to 3), also in *count. */
int pick_info_note_texts(const spark_attr_record *rec, sheet_material_entry entries[3], int *count);
/* 1 when the direction, seen in the sheet system when the WCS switch is on
   and flattened onto its XY plane, lies within 45 degrees of the Y axis. */
int is_dir_near_y_axis(const double direction[3], const math_csys_record *csys);

#define SHEET_CHECK_POINT_NAME_SIZE 56   /* a point name, up to 55 bytes */
#define SHEET_CHECK_POINT_MISSING -9999.0
/* An inspection point stored on a solid. */
typedef struct sheet_check_point {
  char name[SHEET_CHECK_POINT_NAME_SIZE];
  double point[3];
  int complete;                          /* 1 when X, Y and Z were all read */
  struct sheet_check_point *next;
} sheet_check_point;
/* The solid's inspection points sorted by name (a missing coordinate reads
   SHEET_CHECK_POINT_MISSING after a message naming it); 1 and the list
   (possibly empty; free it with free_check_point_list), 0 and no list when a
   catalogue text is missing. */
int get_solid_check_point_dat(tag_t solid, sheet_check_point **head);
void free_check_point_list(sheet_check_point *head);
/* The number of points of the list, also in *count. */
int count_list_nodes(const sheet_check_point *head, int *count);

/* The box of one loop of a face. */
typedef struct sheet_loop_box {
  double min[3], max[3];
  struct sheet_loop_box *next;
} sheet_loop_box;
/* The boxes of the face's loops other than its peripheral one, in loop order,
   over their edges' boxes (in the csys when in_csys is set); 1 and the list
   (free it with free_loop_box_list), 0 and no list when an edge box fails or
   memory runs out. */
int ask_face_loop_edges(tag_t face, sheet_loop_box **head, int in_csys, const math_csys_record *csys);
void free_loop_box_list(sheet_loop_box *head);

/* The line width code for "edm_point_line_width:" / "elec_on_mr_line_disp_width:"
   as read (any finite number, by its whole part; a value the codes pass on
   unchanged is held to -1000 .. 1000, where the host's width translation
   treats every further one alike). */
int edm_point_width_code(double value);
int elec_on_mr_width_code(double value);

/* ---- Shop-system bridge ---------------------------------------------------- */

/* Room for a failure text: a whole reply line. */
#define ERP_ERROR_BUFSIZE 2000
#define ERP_NUMBER_BUFSIZE 256
int query_erp_part_barcode(const char *mold_no, const char *part_no, int create_flag, const char *user_code,
                           char barcodes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE], int *count, char *error);
int query_erp_order_and_draw_no(const char *mold_no, const char *part_no, char *order_no, char *draw_no,
                                char *error);

/* ---- Batching, names and numbers (sheet_numbering.cpp) --------------------- */

/* The electrodes a sheet may hold: INT_10, and at most 4 when several
   electrodes of a sheet are dimensioned. */
int sheet_batch_limit(int elecs_per_sheet, int many_elec_dims);
/* 1 when the batch closes after adding an electrode. */
int sheet_batch_closes(int batch_size, int layer_count, int is_last_of_layer, int limit);
/* Numbers the list's sheets by n electrodes per sheet (sheet_no, sheet_count). */
int number_sheet_pages(elec_edm_record *head, int n);
/* Sheets for n electrodes at `limit` per sheet. */
int sheet_pages_for(int n, int limit);
/* "E%03d_%s" (more digits beyond 999) or the name alone; with k > 0 "_%d"
   appended. 0 when it does not fit. */
int format_sheet_name(char *out, size_t size, int prefix_on, int seq, const char *name, int k);
/* The largest sequence number of the drawings named letter, three digits
   and "_"; 1 always. */
int find_last_sheet_seq_no(char letter, int *out);
/* The sequence number of a drawing name (letter, at least three digits, "_"),
   0 when it is none. */
int sheet_seq_of_name(const char *name, char letter);

#endif
