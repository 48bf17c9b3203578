/* The steps of the sheet run that the driver calls and the builders share:
   the checks on electrodes and inserts, the electrode list, the insert box,
   groups and sheet coordinate system, EDM points and site helpers, clamps,
   insert marks, centring data, the shop-system bridge, and the batching,
   naming and numbering of sheets. All read and write the run's state
   (sheet_run_state()). Results are 1 to go on, 0 to stop (after the step's
   own message) unless stated. */
#ifndef KX_SHEET_RUN_STEPS_H
#define KX_SHEET_RUN_STEPS_H

#include "sheet_builders.h"
#include "sheet_run.h"

/* ---- Solids of layers ------------------------------------------------------ */

/* 1 when the object is a solid body (solid type, body subtype, body type solid). */
int sheet_is_solid_body(tag_t object);
/* 1 when the object is not blanked. */
int sheet_is_visible(tag_t object);
/* The product of the three extents of the object's host box; 0 when unknown. */
double sheet_box_volume(tag_t object);
/* 1 when the object carries the string attribute (any value). */
int sheet_has_string_attr(tag_t object, const char *title);
/* 1 when the object carries a real attribute of that title. */
int sheet_has_real_attr(tag_t object, const char *title);
/* The electrode solids of a layer: visible solid bodies without IS_CLAMP and
   IS_ELEC_BOT_BLOCK whose box volume exceeds 6 (1), else 0. */
int sheet_is_layer_elec_solid(tag_t object);

/* ---- Pre-checks (more in sheet_run.h: those the OK step calls) ------------- */

/* Electrodes without, or with differing, centring sphere diameters are listed
   and asked about; 0 when the user quits. */
int check_elec_fz_sphere_dia(const elec_edm_record *list);
/* Lists the layers of electrodes without the machine Z-axis centring point;
   1 when every electrode has it. */
int check_elec_fz_z_axis_point(const elec_edm_record *list);
/* The insert origin test of the run: 1 when it passes, 0 with the hint in
   hint (room for FRAME_TEXT_BUFSIZE bytes). */
int hint_edm_origin_position(const double box_min[3], const double box_max[3], double tol, char *hint);
/* 1 when the origin's XY lies (within tol) on a corner, an edge middle or the
   centre of the box; mapped into the sheet system when the WCS switch is on. */
int is_point_at_box_corner_xy(const double origin[3], const double box_min[3], const double box_max[3], double tol);
/* 1 when the origin's Z lies (within tol) at the box's bottom or top. */
int is_point_at_box_z_level(const double origin[3], const double box_min[3], const double box_max[3], double tol);
/* Asks the shop system once per run for the order and drawing numbers and
   writes them on the current sheet; 0 only when the user quits after a
   failed request. */
int check_auto_sys_order_and_draw_no(const char *mold_no, const char *part_no);

/* ---- Electrode list -------------------------------------------------------- */

/* The electrodes of the layers first..last, analysed, in layer order (and by
   direction code within a layer); 1 and the list in *head (empty when last <
   first), 0 after a message (nothing given out). */
int check_ele(int first_layer, int last_layer, elec_edm_record **head);
/* The same for picked solids, in layer order then pick order; on 0 *head
   holds what was built (the caller frees it). */
int check_ele_display(const tag_t *solids, int count, elec_edm_record **head);
/* Frees a list built by the two above. */
void free_elec_list(elec_edm_record *head);

/* ---- Mirror check ---------------------------------------------------------- */

/* 0, 90, 180 or 270: the turn from chamfer quadrant a to b. */
int quadrant_turn_angle(int a, int b);
/* The record's two boxes turned about the axis through the origin. */
int rotate_elec_boxes(const elec_edm_record *rec, const double axis[3], double angle,
                      double box_min[3], double box_max[3], double body_min[3], double body_max[3]);
/* 1 when every electrode of one layer (reference first) sits in its box like
   the reference; 0 when one is a mirror image. */
int compare_layer_elec_margins(elec_edm_record *const *recs, int count);
/* Lists the layers holding mirror copies; 0 when any was found. */
int check_layer_mirror_elec(elec_edm_record *head);

/* ---- Clamps ---------------------------------------------------------------- */

/* Appends a clamp (or bottom block) entry of the solid to the list. */
int add_clamp_de_struct_to_lis(tag_t solid, clamp_entry **list, int layer);
/* Checks that each electrode names exactly one clamp of its layer and moves
   EDM points to the clamps when asked; 0 when the run stops. */
int check_elec_de_clamp_and_replace_edm_p(elec_edm_record *head);

/* ---- Insert box, groups, sheet coordinate system --------------------------- */

int mr_layer_min_ma(const int *layers, double box_min[3], double box_max[3], const tag_t *picked, int count);
/* The visible insert solids of the layers in host memory (UF_free). */
int ask_mr_layer_solids(const int *layers, tag_t **solids, int *count);
int mr_group_min_ma(void);
int create_mr_group_ori_points(void);
int apply_sheet_datum_attrs(const int *layers);
int prepare_sheet_wcs(void);
/* The view scale that fits the insert's top and front views; 0 for an
   unknown site code or a missing key. elecs: up to 100, ended by null. */
int get_mr_view_space_and_bound(int use_elecs, elec_edm_record *const *elecs, const double box_min[3],
                                const double box_max[3], int site_code, double *scale);

/* ---- EDM points and site helpers ------------------------------------------- */

int ensure_edm_point(const elec_edm_record *rec, int layer);
int find_edm_point(tag_t *point, const elec_edm_record *rec, int layer);
int ask_layer_point(const double point[3], int layer, tag_t *found);
int ask_layer_point_tol(int layer, const double point[3], double tol, tag_t *found);
int check_dir_site_code(int site_code, int direction_code);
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

/* The line width code for "edm_point_line_width:" / "elec_on_mr_line_disp_width:". */
int edm_point_width_code(int value);
int elec_on_mr_width_code(int value);

/* ---- Insert marks ---------------------------------------------------------- */

void get_mr_base_point(void);
int ask_mr_kt_dim_faces(const tag_t *solids, int count, tag_t **faces, int *face_count);
int collect_face_props_list(const tag_t *faces, int count, mr_dim_face **head, const math_csys_record *csys);
int create_mr_compute_rate_points(const int *layers, const mr_box_edges *top, const mr_box_edges *front,
                                  const tag_t *solids, int count, const double box_min[3], const double box_max[3],
                                  mr_compute_rate_points *out, tag_t csys);
void collect_marked_xd_slope_planes(const tag_t *solids, int count, xd_slope_plane **list);
void find_xd_slope_planes(const tag_t *solids, int count, xd_slope_plane **list);

/* ---- Centring data --------------------------------------------------------- */

/* Fills the centring record from the first insert solid with MR_FZ_TYPE; 0
   when it is missing or incomplete (the run then writes no centring file). */
int get_mr_fz_data(mr_fz_record *record, const double box_min[3], const double box_max[3]);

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

/* ---- Page notes and sheet preferences (sheet_page_note.cpp) -------------- */

/* "first i/n second" on every sheet of the run's sheet list (nothing when a
   text or key is missing); the lettering preferences are given back. */
void create_sheet_page_note(void);
/* Sets integer drafting preferences 79, 82, 85 (set_three) and 88 (set_one). */
int set_drf_pref_values(int set_one, int value_one, int set_three, int value_three);
/* The drafting preferences the sheet contents are drawn with. */
int set_sheet_drf_prefs(void);

#endif
