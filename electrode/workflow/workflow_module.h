/* Internal interface of the workflow command: the steps the driver calls,
   the routines the steps share, and the base module's state. Every routine
   answers 1 for success and 0 for failure unless it says otherwise. */
#ifndef KX_WORKFLOW_MODULE_H
#define KX_WORKFLOW_MODULE_H

#include <stddef.h>

#include "plinth_records.h"
#include "uf_defs.h"
#include "uf_modl.h"
#include "uf_styler.h"
#include "workflow_limits.h"

/* Catalogues of the command's steps. */
#define WF_DRIVER_CATALOGUE "D:\\kx_conf\\lang\\workflow_step_driver.txt"
#define WF_FACE_BOX_CATALOGUE "D:\\kx_conf\\lang\\surface_bound_block.txt"
#define WF_EXTRUDE_CATALOGUE "D:\\kx_conf\\lang\\outline_pull_solid.txt"
#define WF_BASE_CATALOGUE "D:\\kx_conf\\lang\\sinker_plinth_setup.txt"
#define WF_CONFIG_FILE "D:\\kx_conf\\config.def"
#define WF_FACE_BOX_STATE_FILE "D:\\kx_conf\\temp\\surface_bound_block_workflow_step_driver.dat"
#define WF_EXTRUDE_STATE_FILE "D:\\kx_conf\\temp\\outline_pull_solid.dat"
#define WF_BASE_STATE_FILE "D:\\kx_conf\\temp\\sinker_plinth_setup.dat"
#define WF_CAM_LIST_FOLDER "D:\\kx_conf\\cam_kx\\cam_list"

/* Source names in the call error report. */
#define WF_SOURCE_DRIVER "workflow_step_driver"
#define WF_SOURCE_FACE_BOX "call\\surface_bound_block_call"
#define WF_SOURCE_BASE "call\\sinker_plinth_setup_call"

/* The fixed text shown when a dialog-state record cannot be written whole. */
#define WF_STATE_WRITE_FAILED "写默认值错误!"

/* ---- driver (workflow_step_driver.cpp) */
int align_wcs_axes(void);
int read_order_cha(char order[WF_STEP_ORDER_BUFSIZE]);

/* ---- steps: 0 ends the workflow, 1 goes on */
typedef struct face_box_result {
  tag_t block;
} face_box_result;
int run_face_box_step(face_box_result *result);
int run_extrude_step(void);
int run_elec_base_step(void);
int create_face_offse(void);
int create_replac(void);
int trim_solid_via_plan(void);
int split_solid_via_plan(void);
int trim_solid_via_plane_poin(void);

/* ---- picks with Back: -1 Back, 0 Cancel, 1 picked */
int MY_select_single_face_back(tag_t *face, const char *prompt);
int MY_select_faces(tag_t **faces, int *count, const char *prompt);
int MY_select_faces_back(tag_t **faces, int *count, const char *prompt);
int MY_select_single_solid_back(tag_t *solid, const char *prompt);
int MY_select_solids_skip_clamps(tag_t **solids, int *count, const char *prompt);

/* ---- work-frame extents and the block by corners */
int MY_face_box_edge_chord(tag_t face, double min[3], double max[3]);
int MY_face_list_box(const tag_t *faces, int count, double min[3], double max[3]);
int MY_solid_list_box(const tag_t *solids, int count, double min[3], double max[3]);
int MY_solid_box_dist_method_wcs(tag_t solid, double min[3], double max[3]);
int MY_face_box_dist_method_wcs(tag_t face, double min[3], double max[3]);
int MY_face_list_box_wcs(const tag_t *faces, int count, double min[3], double max[3]);
int MY_create_box_by_corners(tag_t *body, const double min[3], const double max[3]);

/* ---- name split and quotient with their messages */
int divide_elec_name_keep_zeros(const char *name, char *prefix, int *number);
int MY_split_quotient(double a, double b, double *whole, double *remainder);

/* ---- the face box's trim by a non-planar face */
void trim_body_by_enlarged_sheets(tag_t block, tag_t face);
int ask_face_centre_normal(tag_t face, double normal[3]);
int ask_face_centre_point_normal(tag_t face, double normal[3], double point[3]);

/* ---- electrode base module */
typedef struct base_module_state {
  double pick_face_normal[3];
  double start_wcs_origin[3];
  double start_wcs_matrix[9];
  tag_t *static_sel_face_p;   /* host memory, freed by the step */
  int sel_face_count;
  tag_t extrude_top_face[WF_MAX_BASE_FACES];
  int extrude_top_count;
  tag_t append_offset_feat[WF_MAX_BASE_FACES];
  double elec_tip_level;      /* -5000: not measured */
} base_module_state;

extern base_module_state g_base;
extern plinth_run_values g_run;
extern plinth_dialog_state g_state;
/* The position last computed for these values of TOGGLE_15 and TOGGLE_18. */
extern int g_position_wcs;
extern int g_position_exact;

#define WF_TIP_NOT_MEASURED (-5000.0)

/* dialog (plinth_dialog.cpp) */
extern UF_STYLER_callback_info_t g_plinth_callbacks[];
#define WF_PLINTH_CALLBACK_COUNT 47

/* size, position and labels (plinth_size.cpp) */
int round_base_size_to_grid_shown(double *length, double *width, double margin);
int plinth_start_size(int dialog_id, const plinth_pick_box *box, double *length, double *width);
int update_base_size_labels(int dialog_id, const plinth_pick_box *box);
int update_base_axis_level(int dialog_id, const plinth_pick_box *box);
void update_base_height_label(int dialog_id, const plinth_pick_box *box);
int on_base_size_grid_toggle(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb);
int on_side_allowance_entered(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb);
extern double g_side_allowance;
extern double g_side_allowance_y;

/* preview and checks (plinth_preview.cpp) */
int plinth_value_checks(int dialog_id, int store_in_state);
int update_base_preview(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb);
int on_add_extrude_toggle(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t cb);
int check_dk_fac(const plinth_pick_box *box, double tol_degrees, int asking);

/* build (plinth_build.cpp) */
int calcul_dir_and_hig(tag_t face, int *direction, double min[3], double max[3]);
int create_bas(int dialog_id, double px, double py, double pz, double length, double width,
               const plinth_pick_box *box);
int create_base_two_angl(int dialog_id, const double point[3], const plinth_pick_box *box,
                         tag_t *body);
void mark_base_faces(int direction, tag_t body);
int find_block_face_facing_dir(tag_t body, const double v[3], tag_t *face);

/* checks and uniting (plinth_checks.cpp) */
int count_body_interference(tag_t body1, tag_t body2);
tag_t make_inter_base(int direction, tag_t base, double depth, double side);
int check_base_interference(int dialog_id, int direction, tag_t base);
int check_elec_interference(tag_t body);
int auto_boolea(void);
int manual_boolea(void);
void remove_elec_body_parms(tag_t body, const char *name);

/* extrusions and offsets toward the base (plinth_extrude.cpp) */
int add_face_extrusions(const tag_t *faces, int count, double distance);
int find_ext_top_face(tag_t body, const double v[3], tag_t *face);
void create_append_offse(void);
void calc_elec_disp_height(const tag_t *faces, int count, int direction);

/* small dialog helpers (plinth_dialog.cpp) */
int wf_ask_int(int dialog_id, const char *item);
double wf_ask_real(int dialog_id, const char *item);
void wf_set_int(int dialog_id, const char *item, int value);
void wf_set_real(int dialog_id, const char *item, double value);
void wf_set_label(int dialog_id, const char *item, const char *label);
void wf_set_sensitive(int dialog_id, const char *item, int on);
void wf_set_string(int dialog_id, const char *item, const char *text);

/* UF_MODL_ask_face_data with the outward normal of a planar face in dir;
   the host's code. */
int wf_ask_face_direction(tag_t face, int *type, double point[3], double dir[3], double *radius,
                          double *rad_data);

/* Copies text into out (size bytes), cut at a character boundary of code
   page 936 when it does not fit: a cut never leaves half a character. */
void wf_copy_text(char *out, size_t size, const char *text);

/* Reads a catalogue text once per load: loaded is the caller's flag array
   entry. 1 when the text is there. */
int wf_lang_text_once(const char *key, char text[WF_TEXT_BUFSIZE], int *loaded, const char *catalogue);

#endif
