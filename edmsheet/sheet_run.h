/* The run of burn_sheet_composer: the values its dialog keeps for the run,
   the picks and insert groups, the list and centring headers, and the run's
   steps that the entry and the dialog call. Everything here lives for one
   load of the command library (it is unloaded after every run). */
#ifndef KX_SHEET_RUN_H
#define KX_SHEET_RUN_H

#include "geomlib.h"
#include "sheet_dialog_state.h"
#include "sheet_library.h"
#include "uf_styler.h"

#define SHEET_COMMAND "burn_sheet_composer"
#define SHEET_CATALOGUE FRAME_LANG_DIR "\\burn_sheet_composer.txt"
/* Texts kept for the run: 79 characters of the mould and insert numbers,
   143 of the client; the list header keeps 49 of each. */
#define SHEET_KEPT_TEXT_BUFSIZE 80
#define SHEET_CLIENT_TEXT_BUFSIZE 144
#define SHEET_HEADER_TEXT_BUFSIZE 50
#define SHEET_GROUP_MAX 100
/* The insert solids the run boxes and the views show (the insert list). */
#define SHEET_MR_SOLID_MAX 100
/* The sheets of a run that the page note numbers; further sheets are made
   but not numbered. */
#define SHEET_LIST_MAX 500
/* The shop system's part bar codes: 100 slots of 29 characters. */
#define SHEET_BARCODE_MAX 100
#define SHEET_BARCODE_BUFSIZE 30
/* A clamp's name as its attribute holds it. */
#define SHEET_CLAMP_NAME_BUFSIZE 80
#define SHEET_FONT_NAME_BUFSIZE 200

/* What the OK step hands to the driver. */
typedef struct sheet_run_values {
  int handed_over;   /* 1 once OK handed the values over; the driver runs only then */
  int first_unused;
  int second_unused;
  int first_elec_layer;
  int last_elec_layer;
  int use_wcs;
  char mold_no[SHEET_KEPT_TEXT_BUFSIZE];
  char mr_no[SHEET_KEPT_TEXT_BUFSIZE];
  int mr_layers[SHEET_LAYER_LIST_MAX];
  int last_value;
} sheet_run_values;

/* Copies of the dialog's switches and texts that the run reads. */
typedef struct sheet_run_switches {
  char client[SHEET_CLIENT_TEXT_BUFSIZE];
  char mold_no[SHEET_KEPT_TEXT_BUFSIZE];
  char mr_no[SHEET_KEPT_TEXT_BUFSIZE];
  char part_type[FRAME_TEXT_BUFSIZE];        /* the chosen OPTION_9 entry, "" for the first */
  char manual_note_prefix[FRAME_TEXT_BUFSIZE];
  char single_side_text[81];
  int font_1, font_2;                        /* host font numbers of OPTION_12 and OPTION_13 */
  int quick_box;                             /* TOGGLE_17, cleared in group mode */
  int group_mode;                            /* TOGGLE_30 */
  int chamfer_label;                         /* TOGGLE_12 */
  int same_shape_check;                      /* TOGGLE_13 */
  int write_edm_list;                        /* TOGGLE_19 */
  int no_hidden_lines;                       /* TOGGLE_88 */
  int iso_view_without_elecs;                /* TOGGLE_89 */
} sheet_run_switches;

/* The EDM list workbook's header as the OK step fills it. */
typedef struct edm_list_header {
  char client[SHEET_HEADER_TEXT_BUFSIZE];
  char mold_no[SHEET_HEADER_TEXT_BUFSIZE];
  char mr_no[SHEET_HEADER_TEXT_BUFSIZE];
  char date[32];
  int require_client, client_row, client_column;
  int require_m_no, m_no_row, m_no_column;
  int require_mr_no, mr_no_row, mr_no_column;
  int require_date, date_row, date_column;
  char target_path[MAX_FSPEC_SIZE];
  char elec_list_order[FRAME_TEXT_BUFSIZE];
  char auto_list_order[FRAME_TEXT_BUFSIZE];
  int body_start_row;
  int border_line_size;
} edm_list_header;

/* The centring record: the numbers and its workbook. */
typedef struct mr_fz_record {
  char mold_no[SHEET_KEPT_TEXT_BUFSIZE];
  char mr_no[SHEET_KEPT_TEXT_BUFSIZE];
  char workbook_path[MAX_FSPEC_SIZE];
} mr_fz_record;

/* One row of the EDM list (filled by the driver; made with new, freed with
   delete by sheet_run_free_lists). */
typedef struct edm_list_row {
  struct edm_list_row *next;
} edm_list_row;

/* The straight insert edges at the limits of a box in one view: 16 slots,
   0-7 along the view's horizontal axis (even: low side, odd: high), 8-15
   along its vertical axis; 0 where none qualified. */
typedef view_edge_extremes mr_box_edges;

/* Where the EDM-position dimensions of an insert view stand: flag[0] 1 when
   the vertical dimension is right of the view, flag[1] 1 when the horizontal
   one is above it. The ordinate builders read it. */
typedef struct edm_dim_side {
  char flag[2];
} edm_dim_side;

/* Auxiliary points at the middles of the insert box's sides (x min, x max,
   y min, y max, z min, z max) for the ordinates; null when not needed. */
typedef struct mr_compute_rate_points {
  tag_t point[6];
} mr_compute_rate_points;

/* A face of the insert marked for dimensions, with its box, normal and
   edges at its limits (one chain per group; freed by the run). */
typedef struct mr_dim_face {
  tag_t face;
  double box_min[3], box_max[3];
  double normal[3];
  mr_box_edges edges;
  struct mr_dim_face *next;
} mr_dim_face;

/* A lifter slope face of an insert solid (the run's slope plane list). */
typedef struct xd_slope_plane {
  tag_t solid;
  tag_t face;
  double normal[3];
  struct xd_slope_plane *next;
} xd_slope_plane;

/* A clamp or an electrode's bottom block on an electrode layer. */
typedef struct clamp_entry {
  int clamp_id;                              /* CLAMP_DE_ID, 0 without */
  int layer;
  char name[SHEET_CLAMP_NAME_BUFSIZE];       /* CLAMP_NAME, "" without */
  double box_min[3], box_max[3];
  tag_t solid;
  struct clamp_entry *next;
} clamp_entry;

/* What the run knows of one insert group (or, as the run's `single`, of the
   whole insert without group mode). */
typedef struct mr_group_data {
  double box_min[3], box_max[3];
  tag_t csys;                                /* the group's sheet coordinate system */
  tag_t origin_point;
  math_csys_record csys_math;
  tag_t center_line_x, center_line_y, center_line_z;   /* non-zero once made */
  mr_box_edges top_edges, front_edges;
  mr_dim_face *dim_faces;
  mr_compute_rate_points rate_points;
} mr_group_data;

/* A list of solids in host memory. */
typedef struct sheet_solids {
  tag_t *tags;
  int count;
} sheet_solids;

/* The run's state: one record for the load. */
typedef struct sheet_run {
  sheet_dialog_state state;
  MY_dlg_record record;
  sheet_run_values values;
  sheet_run_switches switches;
  edm_list_header header;
  mr_fz_record centring;
  spark_gap_descr spark_defaults;
  char workbook_template[MAX_FSPEC_SIZE];
  int centring_output;                       /* "require_output_edm_mr_fz_data:" */
  int edm_number_border;
  sheet_solids picked_inserts;
  sheet_solids picked_elecs;
  sheet_solids groups[SHEET_GROUP_MAX];
  int group_count;
  edm_list_row *edm_list;
  int sheet_count;
  /* The quick box that stands for the inserts while views are made. */
  tag_t quick_box;
  sheet_solids quick_box_inserts;
  tag_t *listed_views;
  int listed_view_count;

  /* ---- State of the sheet run (written by the driver, read by the
     builders) ---- */
  elec_edm_record *elecs;                    /* the electrode list, by layer */
  clamp_entry *clamps;                       /* clamps of the electrode layers */
  clamp_entry *bottom_blocks;                /* electrodes' bottom blocks */
  tag_t mr_solids[SHEET_MR_SOLID_MAX];       /* the visible insert solids boxed */
  int mr_solid_count;
  double mr_box_min[3], mr_box_max[3];       /* the insert's (or current group's) box */
  tag_t sheet_csys;                          /* the sheet coordinate system */
  tag_t sheet_origin_point;
  math_csys_record sheet_math;
  double sheet_origin[3];                    /* the WCS origin at the run's start */
  mr_group_data group_data[SHEET_GROUP_MAX]; /* per insert group, beside groups[] */
  mr_group_data single;                      /* the whole insert without group mode */
  tag_t top_center_line_x, top_center_line_y, top_center_line_z;
  edm_dim_side top_side, front_side;
  xd_slope_plane *slope_planes;
  int have_base_point;
  double base_point[3];
  tag_t edm_top_view, edm_iso_view, edm_elec_top_view;   /* the run's model views */
  int view_site_code;                        /* dir_code of the insert views */
  char part_barcodes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE];
  int part_barcode_count;
  tag_t sheet_list[SHEET_LIST_MAX];
  int sheet_list_count;
} sheet_run;

/* The run of this load. */
sheet_run *sheet_run_state(void);
/* Frees the picks, the groups, the EDM list, the electrode, clamp, slope
   plane and dimension-face lists (all allocated with malloc). */
void sheet_run_free_lists(sheet_run *run);

/* ---- The dialog ---------------------------------------------------------- */

/* The callback table of burn_sheet_composer_dlg_kx.dlg (22 callbacks and the
   closing row). */
#define SHEET_DIALOG_CALLBACK_COUNT 23
extern UF_STYLER_callback_info_t g_sheet_dialog_callbacks[SHEET_DIALOG_CALLBACK_COUNT];

/* ---- Steps of the run ------------------------------------------------------ */

/* Makes the EDM sheets from the values the OK step handed over; 1 when the
   run went through, 0 when it stopped (after its message). */
int compose_edm_sheets(int first_unused, int second_unused, int first_layer, int last_layer, int use_wcs,
                       const char *mold_no, const char *mr_no, const int mr_layers[SHEET_LAYER_LIST_MAX],
                       int last_value);

/* Checks before the run (the OK step stops at the first that fails, after its
   own messages). 1 when the run may go on. */
int check_mr_have_soli(const int mr_layers[SHEET_LAYER_LIST_MAX]);
int check_elec_layer_have_soli(int first_layer, int last_layer);
int check_layer_elec_edm_dir_face_touch(int first_layer, int last_layer);
int check_elec_edm_dir_face_touch(const tag_t *elecs, int count);
int check_elec_nam(int first_layer, int last_layer);
int check_sel_elec_nam(const tag_t *elecs, int count);

/* The EDM list and centring record files and their hand-over. 1 when the file
   was written (or the hand-over done). */
int write_excel_dat(const edm_list_header *header, const edm_list_row *rows, const char *path);
int call_excel_file_2010(const edm_list_header *header, const edm_list_row *rows, const char *workbook);
int write_mr_fz_dat(const mr_fz_record *record, const char *path);

/* Shows again the solids an earlier, broken run left blanked and marked for
   the quick box, and deletes every quick box it left behind. */
void clean_quick_box_leftovers(void);
/* Deletes the run's quick box and shows its inserts again. */
void delete_quick_box(void);
/* Brings the run's listed drawing views up to date. */
void update_listed_views(void);

#endif
