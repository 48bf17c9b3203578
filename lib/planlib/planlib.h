/* The electrode CAM planner's shared records and analyses: face geometry
   primitives, face pairs and loops, machining areas by edges, the electrode
   CAM data list, the orientation code of a machining frame, and the records
   of schemes, the operation table and the dialog settings that the planner's
   two halves and the CAM commands share.

   Routines answer 1 for success and 0 for failure unless stated. Direction
   codes (+-1, +-2, +-3) stand for the unit vectors 1 (0,0,1), -1 (0,0,-1),
   2 (0,-1,0), -2 (0,1,0), 3 (1,0,0), -3 (-1,0,0): the Y pair runs against its
   sign. Lists are singly linked; the routine that makes a list says who
   frees it. Face-tag arrays of the records are host memory (UF_free). */
#ifndef KX_PLANLIB_H
#define KX_PLANLIB_H

#include <stddef.h>

#include "uf_defs.h"
#include "planlib_limits.h"
#include "cam_records.h"

KX_BEGIN_C

/* ---- Angle classes ---------------------------------------------------- */

/* Class indexes of face_angle_record: all counts first, then all arrays. */
enum {
  ANG_0_FACE = 0,         /* planes at 0 */
  ANG_0_60_FACE,          /* 0 < v < 60, non-planes at 0 */
  ANG_00_60_FACE,         /* 0 <= v < 60 */
  ANG_90_FACE,            /* v = 90 */
  ANG_0_45_FACE,          /* 0 < v <= 45, non-planes at 0 */
  ANG_00_45_FACE,         /* 0 <= v <= 45 */
  ANG_45_90_FACE,         /* 45 < v < 90 */
  ANG_0_90_FACE,          /* 0 < v < 90, non-planes at 0 */
  ANG_00_90_FACE,         /* 0 <= v < 90 */
  ANG_UNDERCUT_FACE,      /* turning away from the axis; in no other class */
  ANG_FIX_DEF_FACE,       /* the configured fixed-axis range */
  ANG_ZLE_DEF_FACE        /* the configured Z-level range */
};

/* Faces of the electrodes sorted by angle to the machining axis; arrays are
   host memory, freed with free_face_class_arrays. */
typedef struct face_angle_record {
  int count[PLAN_FACE_CLASS_COUNT];
  tag_t *faces[PLAN_FACE_CLASS_COUNT];
} face_angle_record;
typedef face_angle_record face_angle_data;

/* ---- Schemes and the operation table ---------------------------------- */

/* One operation row of a scheme; also the first member of a table row, so
   that a scheme row is copied into the table as a whole. */
typedef struct template_oper {
  int state;              /* 0 unticked, 1 ticked */
  int rmf;                /* 1 rough, 2 middle, 3 finish, 4 floor, 5 side, 6 floor+side */
  int fool_tool;          /* 0 automatic, 1 fool tool, 2 none */
  int feed;
  int speed;
  int start_pt;           /* 0 automatic, 1..8 fixed sites, 9 picked points */
  int new_group;          /* 1 forces a new program group */
  int smart;              /* carried, reserved */
  double step_or_depth;
  double part_stock;      /* PLAN_NO_STOCK: none given */
  double floor_stock;     /* PLAN_NO_STOCK: none given */
  char serial_text[PLAN_SERIAL_SIZE];
  char oper_des[PLAN_OPER_DES_SIZE];
  char oper_name[PLAN_OPER_NAME_SIZE];
  char tool_name[PLAN_TOOL_NAME_SIZE];
  char ref_tool_name[PLAN_REF_TOOL_NAME_SIZE];   /* "none" or "N": none */
  struct template_oper *next;
} template_oper;

/* One scheme file in memory, in a list sorted by template_name (bytes). */
typedef struct template_def {
  char template_file_name[PLAN_SCHEME_PATH_SIZE];
  char template_name[PLAN_SCHEME_NAME_SIZE];
  char ug_template_file_name[PLAN_TEMPLATE_PART_SIZE];   /* completed path */
  char ug_template_file_text[PLAN_TEMPLATE_PART_SIZE];   /* as written */
  char template_category_name[PLAN_CATEGORY_SIZE];
  template_oper *template_oper_head;
  struct template_def *next;
} template_def;

/* A custom start point of a row. */
typedef struct start_pt_node {
  double x, y, z;
  struct start_pt_node *next;
} start_pt_node;

/* One row of the planner's operation table. */
typedef struct operation_row {
  template_oper oper;             /* the scheme row's values; next always NULL */
  template_oper *source_oper;     /* the scheme row it was copied from, or NULL */
  double dlg_part_stock;          /* the stocks shown in the row's items */
  double dlg_floor_stock;
  int depth_pt_given;
  double depth_pt[3];
  int oper_count;                 /* generated operations (host memory) */
  tag_t *oper_p;
  int area_face_count;            /* the row's area faces (host memory) */
  tag_t *area_face_p;
  start_pt_node *start_pt_list;   /* used when start_pt is 9 */
} operation_row;

/* The table: rows 0..count-1 in use; sel_tool_path_item the row last shown
   (-1 before any). */
typedef struct static_tool_path {
  operation_row rows[PLAN_ROW_MAX];
  int count;
  int sel_tool_path_item;
} static_tool_path;

/* ---- The settings record and state file (1,864 bytes, little-endian) --- */

typedef struct dlg_defa {
  int mcs_csys;                   /*   0 OPTION_3: 0 MCS_KX_0, 1 absolute, 2 WCS, 3+ MCS groups */
  int mcs_z0_site;                /*   4 OPTION_4 */
  int tool_libref;                /*   8 OPTION_7 */
  int use_tool_lib_para;          /*  12 TOGGLE_11 */
  int require_fix_mach_angle;     /*  16 TOGGLE_45 */
  int fix_mach_angle;             /*  20 INT_10 */
  int tried_not_use_fool_tool;    /*  24 TRIED_NOT_USE_FOOL_TOOL */
  int have_r;                     /*  28 TOGGLE_8 */
  int have_m;                     /*  32 TOGGLE_10 */
  int have_f;                     /*  36 TOGGLE_12 */
  int is_gw_elec;                 /*  40 TOGGLE_27 */
  int generate_path;              /*  44 TOGGLE_38 */
  int gouge_check;                /*  48 TOGGLE_39 */
  int save_part;                  /*  52 TOGGLE_40 */
  int shad_mach_face;             /*  56 TOGGLE_43 */
  int para_follow_group;          /*  60 TOGGLE_41 */
  int blank_not_use_item;         /*  64 TOGGLE_42 */
  int tool_template;              /*  68 LIST_28 */
  int template_category;          /*  72 OPTION_59 */
  int prog_name_sourec;           /*  76 RADIO_187 */
  int auto_sel_solid;             /*  80 TOGGLE_13 */
  int auto_sel_cam_template;      /*  84 TOGGLE_531 */
  int calc_r_or_f;                /*  88 RADIO_190 */
  int use_def_file_stock;         /*  92 TOGGLE_527 */
  int edm_side_add_spark;         /*  96 TOGGLE_529 */
  int assist_solid_layer;         /* 100 INT_24 */
  int disp_face_and_disp_tool_path; /* 104 TOGGLE_533 */
  int prog_merge_in_group;        /* 108 TOGGLE_573 */
  int disp_ref_tool;              /* 112 TOGGLE_534 */
  int disp_fool_tool;             /* 116 TOGGLE_535 */
  int disp_step_or_depth;         /* 120 TOGGLE_536 */
  int disp_feed;                  /* 124 TOGGLE_537 */
  int disp_speed;                 /* 128 TOGGLE_538 */
  int disp_start_pt;              /* 132 TOGGLE_539 */
  int disp_cut_depth;             /* 136 TOGGLE_540 */
  int disp_edit_oper;             /* 140 TOGGLE_541 */
  int not_base_use_edm_color_face; /* 144 TOGGLE_565 */
  int not_base_edm_face_color;    /* 148 CTOL_566 */
  int color_0;                    /* 152 CTOL_552 */
  int color_90;                   /* 156 CTOL_558 */
  int color_0_45;                 /* 160 CTOL_554 */
  int color_45_90;                /* 164 CTOL_556 */
  int color_edm_face;             /* 168 CTOL_560 */
  int color_edm_side;             /* 172 CTOL_562 */
  int color_fs;                   /* 176 CTOL_564 */
  int pad_180;
  double mcs_z_move;              /* 184 REAL_5 */
  double clear_plane;             /* 192 REAL_4 */
  double r_stock;                 /* 200 REAL_9 */
  double m_stock;                 /* 208 REAL_11 */
  double f_stock;                 /* 216 REAL_13 */
  double r_than_stock_big;        /* 224 REAL_15 */
  double r_than_stock_floor_big;  /* 232 REAL_23 */
  double m_than_stock_big;        /* 240 REAL_17 */
  double m_than_stock_floor_big;  /* 248 REAL_25 */
  double gw_kc_part_stock;        /* 256 REAL_29 */
  double gw_zc_part_stock;        /* 264 REAL_30 */
  double x_add_blank;             /* 272 REAL_33 */
  double y_add_blank;             /* 280 REAL_34 */
  double z_add_blank;             /* 288 REAL_35 */
  double face_z_axis_tran_dist;   /* 296 REAL_543 */
  char prog_name[100];            /* 304 STR_28 */
  char prog_suffix[31];           /* 404 STR_30 */
  char group_name[100];           /* 435 STR_29 */
  char group_suffix[32];          /* 535 STR_31 */
  char pad_567;
  int all_batch_template_category;              /* 568 OPTION_592 */
  int all_batch_calc_cycle;                     /* 572 TOGGLE_593 */
  int all_batch_require_clac_complete_back_path; /* 576 TOGGLE_625 */
  int all_batch_require_clac_complete_path;     /* 580 TOGGLE_626 */
  char all_batch_calc_dir[512];                 /* 584 STR_594 */
  char all_batch_defa_template[256];            /* 1096 OPTION_623 entry text */
  char all_batch_clac_complete_path[512];       /* 1352 STR_627 */
} dlg_defa;

#ifdef __cplusplus
static_assert(sizeof(dlg_defa) == PLAN_DLG_DEFA_SIZE, "dlg_defa is the state file's record");
static_assert(offsetof(dlg_defa, assist_solid_layer) == 100, "dlg_defa layout");
static_assert(offsetof(dlg_defa, prog_merge_in_group) == 108, "dlg_defa layout");
static_assert(offsetof(dlg_defa, color_fs) == 176, "dlg_defa layout");
static_assert(offsetof(dlg_defa, mcs_z_move) == 184, "dlg_defa layout");
static_assert(offsetof(dlg_defa, face_z_axis_tran_dist) == 296, "dlg_defa layout");
static_assert(offsetof(dlg_defa, prog_name) == 304, "dlg_defa layout");
static_assert(offsetof(dlg_defa, prog_suffix) == 404, "dlg_defa layout");
static_assert(offsetof(dlg_defa, group_name) == 435, "dlg_defa layout");
static_assert(offsetof(dlg_defa, group_suffix) == 535, "dlg_defa layout");
static_assert(offsetof(dlg_defa, all_batch_template_category) == 568, "dlg_defa layout");
static_assert(offsetof(dlg_defa, all_batch_calc_dir) == 584, "dlg_defa layout");
static_assert(offsetof(dlg_defa, all_batch_defa_template) == 1096, "dlg_defa layout");
static_assert(offsetof(dlg_defa, all_batch_clac_complete_path) == 1352, "dlg_defa layout");
#endif

/* ---- Orientation codes (dir_code) ------------------------------------- */

/* The unit vector of a direction code; 0 (vector untouched) for any other. */
int direction_code_vector(int direction, double vector[3]);
/* The machining direction of a dir_code's hundreds: 1xx 1, 2xx -1, 3xx -2,
   4xx 2, 5xx 3, 6xx -3; anything else (0 included) 1. */
int dir_code_direction(int dir_code);
/* The unit tool axis of a dir_code's hundreds (1xx +Z ... 6xx -X); 0 for
   any other code (axis untouched). */
int dir_code_axis(int dir_code, double axis[3]);
/* The dir_code of nine matrix values (rows X, Y, Z axis), each rounded to
   two decimals first; 0 when the axes are not aligned with absolute. */
int matrix_dir_code(const double matrix[9]);
/* Always 1: the dir_code of a coordinate system; 0 when not aligned or its
   matrix cannot be asked. */
int ask_csys_dir_code(tag_t csys, int *dir_code);
/* The dir_code of a coordinate system as the electrodes' records see it:
   for electrodes read in their own frame (one frame for all of them) in
   their own axes, where their machining frame stands along their boxes;
   else ask_csys_dir_code's. 0 when not aligned or unread. */
int elec_frame_dir_code(tag_t csys, const elec_cam_data *electrodes);
/* 1 when the code's tool axis lies on the direction code (-1 with 1xx,
   1 with 2xx, 2 with 3xx, -2 with 4xx, -3 with 5xx, 3 with 6xx). */
int check_dir_code_axis(int dir_code, int direction);

/* ---- Face geometry primitives ----------------------------------------- */

/* The input's length; out = input / length (out may be the input; no zero
   test: a zero vector gives non-finite values). */
double unitize_vec3(const double in[3], double out[3]);
/* 1 with the unit normal and the smaller and larger absolute principal radii
   at the face point nearest to the point; 0 (face highlighted) when the
   point cannot be placed on the face. */
int ask_face_radii_at_point(tag_t face, const double point[3], double normal[3], double *r_min, double *r_max);
/* 1 and the face point nearest to the point. */
int project_point_to_face(tag_t face, const double point[3], double face_point[3]);
/* The centre of a face (middle of its parameter box) and its unit normal. */
int ask_face_centre_normal(tag_t face, double point[3], double normal[3]);
/* 1 when the centre normal turns away from the direction (dot <= -0.001). */
int face_against_dir(tag_t face, int direction);
/* Against flag (dot <= -0.001) and, for a plane, flat flag (angle to the
   direction rounds to 0.00 degrees). Both 0 on any failure. */
void ask_face_dir_state(tag_t face, int direction, char *against, char *flat);
/* The same for a unit direction vector (a tilted electrode's direction). */
void ask_face_state_along(tag_t face, const double direction[3], char *against, char *flat);
/* 1 for a torus whose axis lies along the direction (0.01 degree) or a
   cylinder across it (90 within 0.01 degree). */
int is_aligned_fillet_face(int face_type, const double axis[3], int direction);
/* The same for a unit direction vector. */
int is_fillet_aligned_along(int face_type, const double axis[3], const double direction[3]);
/* 1 and the face's first minimum radius; 0 when none. */
int ask_face_min_radius(tag_t face, double *radius);
/* 1 and the angle (0..180) between the face direction of the face data and
   the direction; a bad code shows with_view_calc_face_angl_01 and gives 0. */
int with_view_calc_face_angl(int direction, tag_t face, double *angle);
/* The same for a unit direction vector; always 1. */
int face_angle_along(const double direction[3], tag_t face, double *angle);
/* 1 convex or flat, -1 concave (failures answer 1). */
int ask_face_bulge_sign(tag_t face);

/* ---- Face pairs, edges and loops -------------------------------------- */

/* The reference tool radius for the caller's radius, by the configuration
   (calc_area_face_ref_tool_dia_type, calc_area_face_fixed_ref_tool_dia, read
   once per load); 0 when they cannot be read. */
int plan_ref_tool_radius(double caller_radius, double *radius);
/* Kind (0 tangent, 1 inside, 2 outside, -1 none) and angle of two faces at a
   point of their common edge with their unit normals there; 0 when no probe
   could be placed. */
int calc_face_pair_edge_angle(tag_t face_1, tag_t face_2, const double point[3], const double n1[3],
                              const double n2[3], int *kind, double *angle);
/* Relation of two faces over their shared edges (at most 200); 0 when the
   configuration cannot be read, a tangent transition is harmless or no angle
   could be taken. */
int anay_face_pair_relation(tag_t face_1, tag_t face_2, double tool_radius, int direction, face_pair_record *pair,
                            int *relation, double *angle);
/* The same for one given edge. */
int anay_edge_face_pair_relation(tag_t face_1, tag_t face_2, double tool_radius, int direction, face_pair_record *pair,
                                 int *relation, double *angle, tag_t edge);
/* Both for a unit direction vector (a tilted electrode's direction); NULL
   stands for no direction (no face aligned to it). */
int anay_face_pair_relation_along(tag_t face_1, tag_t face_2, double tool_radius, const double *direction,
                                  face_pair_record *pair, int *relation, double *angle);
int anay_edge_face_pair_relation_along(tag_t face_1, tag_t face_2, double tool_radius, const double *direction,
                                       face_pair_record *pair, int *relation, double *angle, tag_t edge);
/* Fills bulge, radius, major_radius and aligned of a record whose face_tag
   is set. */
int ask_face_radius_record(int direction, face_record *rec);
/* The same for a unit direction vector (NULL: none, nothing aligned). */
int ask_face_radius_record_along(const double *direction, face_record *rec);
/* Smallest point distance of two edges (vertices of straight edges, chord
   points at 0.015 of others); 0 when memory runs out. */
int get_two_edge_min_dist_with_curve_poin(tag_t edge_1, tag_t edge_2, double *dist);
/* Smallest distance between two edge lists; 10000 when either is empty. */
int ask_edge_lists_min_dist(const tag_t *edges_1, int count_1, const tag_t *edges_2, int count_2, double *dist);
/* 1 when the loop (edges in order) bounds a raised feature of the face. */
int confirm_is_tu_loo(tag_t face, const tag_t *loop_edges, int count);
/* The face's raised-loop gaps: 1 with a record (malloc'd) when at least two
   inner loops are raised; 1 without one when the face has at most one inner
   loop; 0 when fewer than two are raised or memory fails. */
int analysis_face_loo(tag_t face, face_loop_record **rec);
/* Frees a loop record list and clears the head. */
void free_face_loop_list(face_loop_record **head);

/* ---- Machining areas by edges ----------------------------------------- */

/* 1 when the edge takes part in the area analysis (not in the root band of
   the head for a machining direction opposite to the electrode's; the code
   and the band as the record sees them). */
char edge_outside_root_band(const elec_cam_data *rec, int direction, tag_t edge);
/* Appends a copy of the record to the list's end. */
void copy_to_face_strcu(face_record **head, const face_record *rec);
/* Appends a new area holding the face list (taken over); nothing for none. */
void add_face_data_to_area_strcu(area_record **head, face_record *faces);
/* The pair area list and the non-flat area list of one electrode, the
   direction code as its record sees it (elec_direction_vector); 0 on a bad
   direction code or memory shortage (both lists then empty). */
int analysis_elec_mach_area_with_edg(const elec_cam_data *rec, int direction, area_record **pair_list,
                                     area_record **non_flat_list, double area_tool_dia);
/* Sorts every area's faces into its flat, 0-45 and 45-90.001 arrays. */
int classify_area_faces(area_record *areas, int direction);
/* The same for a unit direction vector. */
int classify_area_faces_along(area_record *areas, const double direction[3]);
/* Frees an area list with its face records and arrays; clears the head. */
void free_area_list(area_record **head);
/* Non-planar faces facing the direction (the code as each record sees it)
   with their smallest radii. */
int anay_elec_face_min_radii(const elec_cam_data *list, int direction, min_radius_record **out);
/* Frees a min_radius_record list and clears the head. */
void free_simple_list(min_radius_record **head);

/* ---- Electrode CAM data list ------------------------------------------ */

/* The EDM face's loop record and the loop records of the examined planar
   faces not facing against the direction (a code as the record sees it,
   elec_direction_vector). Always 1. */
int anay_elec_plane_face_loops(const elec_cam_data *rec, int direction, face_loop_record **edm_face_loops,
                               face_loop_record **plane_face_loops);
/* The geometric gw test: on when at least one electrode of the list has a
   thin root loop; 0 when auto_determ_gw_width cannot be read. */
int anay_edm_loop_gw_width(const elec_cam_data *list, char *gw);
/* Inserts the record by its EDM-face centre: Y ascending, within 0.03 in Y
   by X ascending, equal keys in input order. */
void insert_elec_cam_data_sorted(elec_cam_data **head, elec_cam_data *rec);
/* Releases the list with everything its records own; clears the head. */
void free_elec_anay_list(elec_cam_data **head);

/* ---- Machining frame -------------------------------------------------- */

/* 1 with the MCS group named MCS_KX_0 (CAM session started when needed). */
int get_mcs_kx(tag_t *mcs);
/* The coordinate system of an MCS group, or 0. */
tag_t ask_mcs_group_csys(tag_t mcs_group);
/* The first MCS group (type 105, subtype 30) bearing the name, or 0. */
tag_t find_mcs_group_by_name(const char *name);
/* 1 with the angle (0..359, whole degrees) of the largest face's centre
   normal from +Y counter-clockwise about +Z; 0 with 0 when there is no face;
   -1 with 0 when a face could not be read (reported). */
int calc_faces_mach_angle(const tag_t *faces, int count, double *angle);
/* The box over all records; an empty list shows get_all_solid_min_ma_01
   and gives 0 with both corners 0. */
int get_all_solid_min_ma(const elec_cam_data *list, double min[3], double max[3]);
/* The other way: an absolute point in the axes the record's boxes lie in.
   A NULL record stands for one read along the absolute axes in both. */
void absolute_point_to_elec(const elec_cam_data *e, const double p[3], double out[3]);
/* The unit vector of a direction code as the record sees it (along its own
   axes when it was read in its own frame) in the absolute axes; 0 (vector
   untouched) for a code outside +-1..3. */
int elec_direction_vector(const elec_cam_data *e, int direction, double v[3]);
/* A face's box in the record's axes: by the distance method along its own
   frame when it was read in one (a box along the absolute axes lies flat in
   no level of it), else (NULL too) by its edges. 0 when it cannot be had. */
int elec_face_box(const elec_cam_data *e, tag_t face, double lo[3], double hi[3]);

/* ---- Face area and class arrays --------------------------------------- */

/* 1 and the face's area in mm2 (from its extracted sheet); 0 when not
   positive. A failed measure counts 0.5 mm2. */
int ask_face_area(tag_t face, double *area);
/* Appends count faces to a host-memory tag array; 0 when memory fails. */
int plan_append_tags(tag_t **array, int *count, const tag_t *faces, int n);
/* Frees the twelve arrays and the record (calloc'd), clears the pointer. */
void free_face_class_arrays(face_angle_record **rec);

KX_END_C

#endif
