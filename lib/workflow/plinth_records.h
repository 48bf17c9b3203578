/* Records of the electrode workflow: the remembered settings of the face box,
   extrude and base dialogs (stored byte for byte as their dialog-state files,
   little-endian), and the records the base dialog, build and step share. */
#ifndef KX_PLINTH_RECORDS_H
#define KX_PLINTH_RECORDS_H

#include <stddef.h>

#include "uf_defs.h"
#include "workflow_limits.h"

/* ---- face box dialog: D:\kx_conf\temp\surface_bound_block_workflow_step_driver.dat */
typedef struct face_box_state {
  double margin;               /* REAL_1: copied into all six extents */
  int subtract_insert;         /* TOGGLE_2 */
  int blank_insert;            /* TOGGLE_3 */
  int box_from_shared_edges;   /* TOGGLE_24 */
  int trim_by_planes;          /* TOGGLE_4 */
  int trim_by_curved_faces;    /* TOGGLE_26 */
  int translucency;            /* SCALE_INT_2: 0..100 */
  int block_color;             /* CTOL_20 */
  int cut_face_color;          /* CTOL_22 */
  int hide_free_faces;         /* TOGGLE_8 */
  int translucent_axis_face;   /* OPTION_9: 0 none, 1 +Z, 2 -Z, 3 +Y, 4 -Y, 5 +X, 6 -X */
} face_box_state;

#define FACE_BOX_STATE_SIZE 48
#define FACE_BOX_DEFAULT_BLOCK_COLOR 78
#define FACE_BOX_DEFAULT_CUT_FACE_COLOR 106

/* The frame's dialog records (my_func.h). */
struct MY_dlg_record;

/* The face box record as a dialog record over state (its table: items,
   offsets and the ranges a stored value must lie in; not filled). */
void face_box_state_record(face_box_state *state, struct MY_dlg_record *rec);

/* Defaults for a missing or short file; the colours come from config.def
   when the keys were read (have_* not 0), else the built-in ones. */
void face_box_state_defaults(face_box_state *state, int have_block_color, int block_color,
                             int have_cut_face_color, int cut_face_color);
/* Range rules applied after every load (the table's): a margin outside 0 to
   100 (the extents' scale) becomes 1.0, a colour outside 0 to 255 78 or 106,
   TOGGLE_8 outside 0 to 100 becomes 0, a translucency outside 0 to 100
   becomes 85, an axis face outside 0 to 6 becomes 0, other toggles outside
   0..1 their defaults. */
void face_box_state_clamp(face_box_state *state);

/* ---- face box command: D:\kx_conf\temp\surface_bound_block.dat, the face
   box record with the WCS option TOGGLE_18 kept as well */
typedef struct face_box_wcs_state {
  double margin;               /* REAL_1 */
  int subtract_insert;         /* TOGGLE_2 */
  int blank_insert;            /* TOGGLE_3 */
  int box_from_shared_edges;   /* TOGGLE_24 */
  int trim_by_planes;          /* TOGGLE_4 */
  int trim_by_curved_faces;    /* TOGGLE_26 */
  int translucency;            /* SCALE_INT_2 */
  int block_color;             /* CTOL_20 */
  int cut_face_color;          /* CTOL_22 */
  int along_wcs;               /* TOGGLE_18 */
  int hide_free_faces;         /* TOGGLE_8 */
  int translucent_axis_face;   /* OPTION_9 */
  int reserved;                /* written as 0 */
} face_box_wcs_state;

#define FACE_BOX_WCS_STATE_SIZE 56
/* The command's record as a dialog record over state (ranges of the face
   box record; not filled). */
void face_box_wcs_state_record(face_box_wcs_state *state, struct MY_dlg_record *rec);
/* The face box defaults with the WCS option off. */
void face_box_wcs_state_defaults(face_box_wcs_state *state, int have_block_color, int block_color,
                                 int have_cut_face_color, int cut_face_color);
/* The record's values as the face box works with them, and back. */
void face_box_state_from_wcs(face_box_state *state, const face_box_wcs_state *with_wcs);

/* ---- extrude dialog: D:\kx_conf\temp\outline_pull_solid.dat */
typedef struct extrude_state {
  int along_axis;      /* TOGGLE_2 */
  int unite;           /* TOGGLE_3 */
  int hide_end_faces;  /* TOGGLE_4 */
  int reserved;        /* written as 0, ignored when read */
  double height;       /* REAL_1 */
} extrude_state;

#define EXTRUDE_STATE_SIZE 24
void extrude_state_defaults(extrude_state *state);
/* The extrude record as a dialog record over state (height within 1000 mm
   either way, else 2.0; toggles 0..1, else 1; not filled). */
void extrude_state_record(extrude_state *state, struct MY_dlg_record *rec);

/* ---- base dialog: D:\kx_conf\temp\sinker_plinth_setup.dat */
typedef struct plinth_dialog_state {
  double base_height;              /* REAL_5 */
  double corner_radius;            /* REAL_7 */
  double chamfer_size;             /* REAL_8 */
  double grid_margin;              /* REAL_37 */
  double dk_face_tol;              /* REAL_41 */
  double centre_offset_1;          /* REAL_6 */
  double centre_offset_2;          /* REAL_9 */
  double single_add_number;        /* REAL_31 */
  double single_add_number_y;      /* REAL_39 */
  double base_min_width;           /* REAL_32 */
  double extrude_dist;             /* REAL_14 */
  double base_big_radius;          /* REAL_20 */
  double interference_depth_dist;  /* REAL_66 */
  double interference_side_dist;   /* REAL_67 */
  int chamfer_corner;              /* RADIO_9 */
  int unite_mode;                  /* RADIO_11: 1 manual, 2 automatic, else none */
  int use_wcs_coords;              /* TOGGLE_15 */
  int translucent_face;            /* TOGGLE_12 */
  int size_layer_category;         /* TOGGLE_13 */
  int name_layer_category;         /* TOGGLE_14 */
  int exact_centre;                /* TOGGLE_18 */
  int create_dj_line;              /* TOGGLE_27 */
  int dj_line_color;               /* CTOL_30 */
  int run_spark_gap;               /* TOGGLE_19 */
  int base_translucency;           /* SCALE_INT_13 */
  int two_preview_unite;           /* TOGGLE_32 */
  int round_size_to_grid;          /* TOGGLE_36 */
  char elec_name[WF_STATE_NAME_BUFSIZE]; /* STR_0, zero-terminated */
  int work_layer;                  /* the work layer at the last OK */
  int work_layer_not_same_elec_name_add_1; /* TOGGLE_56 */
  int dk_face_warning;             /* TOGGLE_40 */
  int elec_side_kz;                /* TOGGLE_42 */
  int elec_top_kz;                 /* TOGGLE_43 */
  int require_base_color;          /* TOGGLE_44 */
  int base_color;                  /* CTOL_40 */
  int base_with_face_shading;      /* TOGGLE_53 */
  int side_kz_disp_dlg;            /* TOGGLE_45 */
  int top_kz_disp_dlg;             /* TOGGLE_47 */
  int check_elec_name;             /* TOGGLE_50 */
  int set_next_layer_work_layer;   /* TOGGLE_52 */
  int auto_merge_only_sel_face_solid; /* TOGGLE_51 */
  int use_elec_save_layer;         /* TOGGLE_17 */
  int elec_save_layer;             /* INT_18 */
  int elec_save_layer_auto_add_1;  /* TOGGLE_20 */
  int elec_save_layer_off;         /* TOGGLE_21 */
  int require_edm_face_color;      /* TOGGLE_46 */
  int edm_face_color;              /* CTOL_44 */
  int elec_mr_interference;        /* TOGGLE_66 */
  int base_mr_interference;        /* TOGGLE_48 */
  int add_extrude;                 /* TOGGLE_16 */
  int set_list_cam_template;       /* TOGGLE_22 */
  int list_cam_template_item;      /* OPTION_21 index */
  int base_add_big_radius;         /* TOGGLE_24 */
  int base_big_radius_in_len_side; /* TOGGLE_25 */
  int padding;                     /* written as 0 (kept by the work-frame table) */
} plinth_dialog_state;

#define PLINTH_DIALOG_STATE_SIZE 400
#define PLINTH_DEFAULT_HEIGHT 6.0
#define PLINTH_DEFAULT_BASE_COLOR 78
#define PLINTH_DEFAULT_EDM_FACE_COLOR 134
#define PLINTH_DEFAULT_LINE_COLOR 212

/* Defaults for a missing or short file. The height and colour come from
   config.def when read (have_* not 0); the side allowance is required. */
void plinth_state_defaults(plinth_dialog_state *state, int have_height, double height,
                           double side_allowance, int have_color, int base_color);
/* The base record as a dialog record over state (its table: items, offsets
   and ranges; the name and the CAM menu index are set by the constructor;
   not filled). */
void plinth_state_record(plinth_dialog_state *state, struct MY_dlg_record *rec);
/* The same record for the work-frame base dialog: its own items (TOGGLE_29
   is the diagonal line), and the words it does not show kept as read. */
void plinth_wcs_state_record(plinth_dialog_state *state, struct MY_dlg_record *rec);
/* The table's range rules on a record: colours outside 1..216 take their
   defaults, sizes beyond a metre, toggles outside 0..1 and the like take
   theirs, a name without its terminator is cut. */
void plinth_state_clamp(plinth_dialog_state *state);
int clamp_translucency(int value);

/* Reads one whole record from bytes (the file's content): 1 when there were
   enough bytes, else 0 and the record untouched. */
int face_box_state_from_bytes(face_box_state *state, const void *bytes, size_t size);
int extrude_state_from_bytes(extrude_state *state, const void *bytes, size_t size);
int plinth_state_from_bytes(plinth_dialog_state *state, const void *bytes, size_t size);

/* ---- shared by the base dialog, build and step ---- */

/* Client data of the base dialog: base direction code and the pick box. */
typedef struct plinth_pick_box {
  int direction;   /* +1/-1 +Z/-Z, +2/-2 +Y/-Y, +3/-3 +X/-X: from the electrode into the base */
  double min[3];
  double max[3];
} plinth_pick_box;

typedef struct plinth_run_values {
  double base_height;
  double corner_radius;
  double chamfer_size;
  int chamfer_corner;
  int translucent_face;
  int base_translucency;
  int use_wcs_coords;
  int exact_centre;
  int unite_mode;
  int size_layer_category;
  int name_layer_category;
  int base_color;
  int run_spark_gap;
  int elec_side_kz;
  int elec_top_kz;
  int side_kz_disp_dlg;
  int top_kz_disp_dlg;
  int set_next_layer_work_layer;
  int auto_merge_only_sel_face_solid;
  int use_elec_save_layer;
  int elec_save_layer;
  int elec_save_layer_off;
  char elec_name[WF_RUN_NAME_BUFSIZE];
  int ok_done;
  tag_t base_tag;
  tag_t line_tag;
  tag_t static_two_angle_base_body;
} plinth_run_values;

/* Seeds the run values from the remembered record (constructor of the dialog). */
void plinth_run_values_seed(plinth_run_values *run, const plinth_dialog_state *state);

#endif
