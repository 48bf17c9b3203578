/* The electrode modules that several commands link: the face box, the face
   extrusions and the electrode base with its dialog, checks and unions, and
   the picks and work-frame boxes they share. The base module keeps the whole
   state of one run in an elec_base_module record that the caller owns and
   every routine receives by pointer; a command differs from another by its
   elec_base_params, never by a copy of the code.
   Every routine answers 1 for success and 0 for failure unless it says
   otherwise; "shows" means a message box the user closes. */
#ifndef KX_ELEC_BASE_MODULE_H
#define KX_ELEC_BASE_MODULE_H

#include <stddef.h>

#include "def_rows.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "plinth_records.h"
#include "sinker_plinth_setup_dlg_kx_items.h"
#include "uf_defs.h"
#include "uf_modl.h"
#include "uf_styler.h"
#include "workflow_limits.h"

/* Catalogues, configuration and dialog-state files of the modules. */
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

/* An item of the base dialog by its id: BASE_ITEM(REAL_5) is "REAL_5", and
   an id the dialog file does not define does not compile. */
#define BASE_ITEM(id) SINKER_PLINTH_SETUP_##id

/* Tip level of an electrode that was not measured (no total-height label). */
#define WF_TIP_NOT_MEASURED (-5000.0)

/* ================= the face box ================= */

/* What a command changes in the face box: the file its 48-byte settings
   record is remembered in. */
typedef struct face_box_params {
  const char *state_file;
  /* The face box command: its record is the 56-byte one with the WCS option
     TOGGLE_18 (colours outside 1..216 become 78), OPTION_9 and TOGGLE_18
     rebuild the preview, and Apply builds and closes the dialog so that the
     next faces can be picked. */
  int command_edition;
  /* The cylindrical electrode: the box of the picked faces along the
     absolute axes, measured once at the pick; the insert (the first face's
     body) is subtracted only when the block touches it; only the picked
     planes trim the block, no face of it turns transparent by axis; Cancel
     takes the block away; the picked faces stay with the caller. */
  int rod_edition;
} face_box_params;

/* The workflow's face box: its own state file. */
extern const face_box_params kWorkflowFaceBox;

typedef struct face_box_result {
  tag_t block;   /* the last block built, null when none */
} face_box_result;

/* Picks faces (Back allowed), opens the face box dialog and builds the block
   around them. 0 when the user went Back in the pick or the texts are
   missing; else 1 with the block of the last build in result. */
int run_face_box_step(const face_box_params *params, face_box_result *result);

typedef struct rod_face_box_result {
  tag_t *faces;   /* the picked faces, host memory the caller frees; NULL when none */
  int face_count;
  tag_t block;    /* the finished block, null when none was built or Cancel took it */
} rod_face_box_result;

/* The cylindrical electrode's face box: picks faces (no Back), measures them
   and opens the dialog. 0 ends the command (texts missing, pick cancelled or
   empty); else 1 with the faces (none when they could not be measured) and
   the block in result. */
int run_rod_face_box_step(const face_box_params *params, rod_face_box_result *result);

/* Subtracts the solid from the block keeping the solid (a copy of it on
   layer 254 when that fails); the faces the cut made get cut_face_color
   (none when it is negative); pieces of a block cut apart go to the work
   layer with a message. 0 after create_box_03: when nothing could cut. */
int subtract_kept_solid(tag_t block, tag_t solid, int cut_face_color);

/* The face box command's pick loop: faces, the dialog, and again after each
   Apply; each pass has its own undo mark. Ends at a cancelled pick. */
void run_face_box_command(const face_box_params *params);

/* Box of the edges that two of the faces share, each edge once, in work
   coordinates when along_wcs. 1; 2 when no edge is shared; 0 for an empty
   list or no memory (after its message). */
int ask_face_set_edge_box_wcs(const tag_t *faces, int count, double min[3], double max[3], int along_wcs);

/* Sets translucency 100 on the block face chosen by option (1 +Z, 2 -Z,
   3 +Y, 4 -Y, 5 +X, 6 -X; along the WCS axes when along_wcs). */
void set_axis_face_translucent(tag_t block, int along_wcs, int option);

/* Trims the block by the face's surface grown into sheets until they cross
   the block: 1 when trimmed; 0, the block untrimmed, after showing why no
   sheet can trim it. */
int trim_body_by_enlarged_sheets(tag_t block, tag_t face);
/* A thin solid from the sheet made of face, for trimming with, and its face
   on the sheet's side; 0 when it cannot be made (nothing left behind). */
int make_thin_trim_tool(tag_t face, tag_t sheet, tag_t *thin, tag_t *tool_face);
/* After an electrode's OK: the layer above the work layer made the work
   layer, for the next electrode; at 255 a message and no step, nor when
   the work layer cannot be read (listed). */
void advance_work_layer(void);
/* Deletes a feature by itself: one whose body could not be read (a
   clean-up that knows only the bodies it found would leave it in the part),
   or one that must not stay once a step after it failed. */
void delete_unfound_feature(tag_t feature);
/* Picks faces together with edges, points and lines for the face box: the
   faces and the other objects in host memory the caller frees. 0 unless OK. */
int select_box_faces_and_edges(tag_t **faces, int *face_count, tag_t **others, int *other_count,
                               const char *prompt);

/* ================= the face extrusions ================= */

/* Picks faces (Back allowed) and opens the extrusion dialog; OK keeps the
   extrusions, Back and Cancel undo them. 0 for Back in the pick or missing
   texts, else 1. */
int run_extrude_step(void);

/* The cylindrical electrode's extrusion of the given faces (host memory,
   freed here): no region-extrude fall-back, every face of an extrusion
   along its face's direction may be hidden. 1 when the dialog closed with
   OK, with the body of the last extrusion, or of its face once united, in
   extrusion_body (null when none was made); else 0 (Back and Cancel undo,
   and so does an OK whose union with the electrode failed). */
int run_rod_extrude_step(tag_t *faces, int count, tag_t *extrusion_body);

/* Extrudes one face by height along its own direction, or (along_axis 1)
   the principal axis nearest it; a face NX refuses is extruded by its edges,
   then by the region-extrude component. With hide, the faces of the
   extrusion looking along the face's direction (planar ones only when
   planar_only) become transparent. The feature, or null (no message). */
tag_t extrude_one_face(tag_t face, double height, int along_axis, int hide, int planar_only);
/* Extrudes objects along dir from 0 to height: the first feature, or null
   with nothing left behind (one the host made but will not hand back is
   deleted at once, as it could never be united or taken back). */
tag_t extrude_object_list(uf_list_p_t objects, const char *height, double dir[3]);
/* The extrusion command: its texts, the part and release checks, the face
   pick (a cancelled pick ends it) and the dialog; only planar faces along a
   face's direction are hidden. */
void run_extrude_command(void);

/* Every face of the feature's body whose face-data direction equals dir
   within 0.01 per component gets translucency 100. */
void hide_extrude_faces_along_dir(const double dir[3], tag_t feature);
/* (Re)builds the extrusions of the picked faces with the dialog's values;
   0 when one failed. */
int build_face_extrusions(void);
/* Unites each extrusion with the body of its face; a failure count is shown.
   0 when the texts cannot be loaded, else 1. */
int create_boolean_unit(void);

/* ================= picks (Back: -1, Cancel or nothing: 0, picked: 1) ================= */

/* One face, unhighlighted. */
int MY_select_single_face_back(tag_t *face, const char *prompt);
/* Faces in host memory that the caller frees; count 0 unless 1 is returned. */
int MY_select_faces(tag_t **faces, int *count, const char *prompt);
int MY_select_faces_back(tag_t **faces, int *count, const char *prompt);
/* One solid body, unhighlighted. */
int MY_select_single_solid_back(tag_t *solid, const char *prompt);
/* Solid bodies without clamps and base blocks (IS_CLAMP, IS_ELEC_BOT_BLOCK),
   in host memory the caller frees; 1 on OK, else 0 (also when a body's
   mark could not be looked up, reported). */
int MY_select_solids_skip_clamps(tag_t **solids, int *count, const char *prompt);

/* ================= boxes in the work frame ================= */

/* Box of the face's edges sampled by chord, in work coordinates; a null
   face shows its message and gives 0. */
int MY_face_box_edge_chord(tag_t face, double min[3], double max[3]);
/* Common absolute box of the faces; 0 after a message for a null tag or a
   non-face. */
int MY_face_list_box(const tag_t *faces, int count, double min[3], double max[3]);
/* Common absolute box of the solids; 0 after a message for a non-solid. */
int MY_solid_list_box(const tag_t *solids, int count, double min[3], double max[3]);
/* Exact box of one solid or face in work coordinates; 0 for a null tag or
   a failed measurement. */
int MY_solid_box_dist_method_wcs(tag_t solid, double min[3], double max[3]);
int MY_face_box_dist_method_wcs(tag_t face, double min[3], double max[3]);
/* Box in work coordinates over all faces; count 0 leaves min and max as
   they are; 0 when a face fails. */
int MY_face_list_box_wcs(const tag_t *faces, int count, double min[3], double max[3]);
/* A block from two corners in work coordinates (lines extruded, then
   deleted); the body has no parameters. 0 after a message. */
int MY_create_box_by_corners(tag_t *body, const double min[3], const double max[3]);
/* A block between absolute corners along the absolute axes, also under a
   turned WCS (the WCS is the same afterwards); 1 with its body. A block
   whose body cannot be found is taken back. */
int MY_create_box_abs_body(const double min[3], const double max[3], tag_t *body);

/* Outward normal at the middle of the face's parameters (and the point
   there); 0 when the face cannot be evaluated (the failed read reported). */
int ask_face_centre_normal(tag_t face, double normal[3]);
int ask_face_centre_point_normal(tag_t face, double normal[3], double point[3]);
/* The same, a failed host call reported under source. */
int report_face_centre_normal(const char *source, tag_t face, double normal[3]);

/* UF_MODL_ask_face_data without the box and the flag (a plane's dir is its
   outward normal); the host's code. */
int wf_ask_face_direction(tag_t face, int *type, double point[3], double dir[3], double *radius,
                          double *rad_data);

/* Turns the WCS parallel to the absolute axes at its origin (a temporary
   csys); 1 when it is (now) aligned, 0 when the WCS could not be read or
   set. The caller sets its old WCS back. */
int align_wcs_axes(void);
int align_wcs_with_absolute(void);
/* The workflow keeps its starting WCS (the part's work frame) before it
   aligns it; 0 when it could not be read (nothing kept). */
int wf_keep_start_frame(void);
/* The kept starting frame: 0 when none was kept (another command). */
int wf_start_frame(math_csys_record *frame);
/* Makes the frame the WCS for a while; wf_wcs_pop sets the WCS of before
   back. 0 when it could not be set (the WCS unchanged). */
typedef struct wf_wcs_mark {
  tag_t old_wcs; /* null when nothing was changed */
  tag_t temp;
} wf_wcs_mark;
int wf_wcs_push(const math_csys_record *frame, wf_wcs_mark *mark);
void wf_wcs_pop(wf_wcs_mark *mark);

/* ================= names, numbers and texts ================= */

/* Prefix and trailing number of name with its leading zeros kept in the
   prefix; prefix must hold the whole name. 0 after a message. */
int divide_elec_name_keep_zeros(const char *name, char *prefix, int *number);
/* Whole quotient and remainder of a / b; a < b shows its message, 0. */
int MY_split_quotient(double a, double b, double *whole, double *remainder);
/* The 5 mm grid rule on both sizes; 0 after the quotient's message. */
int round_base_size_to_grid_shown(double *length, double *width, double margin);
/* Copies text into out (size bytes), cut at a character boundary of code
   page 936 when it does not fit: a cut never leaves half a character. */
void wf_copy_text(char *out, size_t size, const char *text);

/* Dialog items read and set under the base module's source name; a failed
   read gives 0. */
int wf_ask_int(int dialog_id, const char *item);
double wf_ask_real(int dialog_id, const char *item);
void wf_set_int(int dialog_id, const char *item, int value);
void wf_set_real(int dialog_id, const char *item, double value);
void wf_set_label(int dialog_id, const char *item, const char *label);
void wf_set_sensitive(int dialog_id, const char *item, int on);
void wf_set_string(int dialog_id, const char *item, const char *text);

/* ================= definition files ================= */

/* Rows of a text file ('#' lines skipped, blanks cut) into head; the caller
   frees them with MY_free_def_file_rows. */
void MY_read_def_file_ro(def_file_row **head, const char *path);
void MY_free_def_file_rows(def_file_row **head);
/* Default spark set 1 to 4 of config.def as six texts; 0 after a message
   when a key is missing. */
int read_config_edm_descr(char fields[6][WF_SPARK_TEXT_BUFSIZE], int set);
/* Descriptions of the CAM templates of folder; 0 after a message. */
int MY_read_kx_cam_template_de(cam_template_entry **head, const char *folder, const char *description_file);

/* ================= the electrode base ================= */

/* What a command changes in the base module. */
typedef struct elec_base_params {
  const char *state_file;   /* the 400-byte settings record */
  /* TOGGLE_36 reads the margin REAL_31 afresh; else it takes the margin last
     entered in REAL_31 or set by the constructor. */
  int grid_reads_margin;
  /* After OK the side and top engravings may follow (TOGGLE_42, TOGGLE_43). */
  int engrave_after_ok;
  /* The edition of the spark-gap dialog opened after OK (TOGGLE_19). */
  const struct spark_edition *spark_edition;
  /* Run after TOGGLE_16 or REAL_14 made the extrusions again: the command's
     own level labels and preview (the dialog's user data: the module record). Null:
     the block base's (update_base_axis_level, then update_base_preview). */
  void (*after_extrusions)(int dialog_id, MY_dialog *dialog);
  /* The base on the work coordinate system as the user set it: the WCS is
     neither turned nor changed, the pick box, positions and checks are in
     WCS coordinates, the base grows along WCS +Z and is marked with the _WCS
     face markers and IS_WCS_BASE_ELEC. Its dialog has no TOGGLE_15, big
     radius, two-angle, engraving or interference-distance items, and
     TOGGLE_29 draws the diagonal line. */
  int on_work_frame;
  /* The dialog file and its item steps (NULL: the base dialog's), and
     the record table over the state (NULL: plinth_state_record). */
  const char *dialog_file;
  const MY_dialog_item *items;
  int item_count;
  void (*state_record)(plinth_dialog_state *state, struct MY_dlg_record *rec);
} elec_base_params;

/* The workflow's base step: the shared state file, the stored margin, engraving. */
extern const elec_base_params kWorkflowElecBase;

/* The last interference check of a previewed base and what it found, so that
   OK does not repeat the analysis when neither the base nor its
   surroundings changed since the preview. */
typedef struct base_clearance_memo {
  int valid;
  double key[16];                       /* the base's box, corners and the distances */
  tag_t solids[WF_MAX_INTERFERENCE_BODIES];    /* the bodies checked, in order */
  int solid_count;
  tag_t found[WF_MAX_INTERFERENCE_BODIES];     /* what interfered */
  int found_count;
} base_clearance_memo;

/* One run of the base module: what the step picked and measured, the
   dialog's record and run values, the preview's objects and the extrusions.
   The command owns it for the dialog's life and passes it as the dialog's
   user data (a command's own run record starts with it). */
typedef struct elec_base_module {
  const elec_base_params *params;
  plinth_pick_box box;                  /* direction and box of the picked faces */
  double pick_face_normal[3];           /* outward normal of the first picked face */
  double start_wcs_origin[3];           /* the WCS the user had */
  double start_wcs_matrix[9];
  /* The base is measured and built along start_wcs (the work-frame edition,
     or a block base started in a frame turned against the absolute axes):
     every box, position and direction code of the base is then in that
     frame's coordinates. */
  int framed;
  tag_t *static_sel_face_p;             /* host memory, freed by the step */
  int sel_face_count;
  tag_t extrude_top_face[WF_MAX_BASE_FACES];
  int extrude_top_count;
  tag_t append_offset_feat[WF_MAX_BASE_FACES];
  double elec_tip_level;                /* WF_TIP_NOT_MEASURED: no label */
  plinth_dialog_state state;            /* the remembered settings */
  plinth_run_values run;                /* the values of this run and its objects */
  double side_allowance;                /* REAL_31 as last entered */
  double side_allowance_y;
  int position_wcs;                     /* TOGGLE_15, TOGGLE_18 of the last position */
  int position_exact;
  MY_dlg_record record;                  /* state and its table; filled once the
                                           constructor set the items */
  char remembered_name[WF_STATE_NAME_BUFSIZE];
  int menu_index;                       /* OPTION_21 while TOGGLE_22 is off; -1 unset */
  cam_scheme_node *schemes;             /* the CAM template titles, once listed */
  base_clearance_memo clearance;
  int failures_at_open;                 /* reported host failures when the dialog
                                           opened: one more by its close, and the
                                           state file is left as it was */
} elec_base_module;

/* Clears the record for a new run of the command with these parameters. */
void elec_base_module_init(elec_base_module *m, const elec_base_params *params);

/* The workflow's base step: pick, dialog, unions, spark gaps, engravings and
   layers, all on the caller's record. 0 when it cannot start, else 1. */
int run_elec_base_step_with(elec_base_module *m);
/* The base step on the one face given instead of a pick (the cylindrical
   electrode's base face): the base sits on that face's box; a null face
   ends the step with the face measure's message. */
int run_elec_base_step_on_face(elec_base_module *m, tag_t face);
/* The same with the workflow's parameters on a record of its own. */
int run_elec_base_step(void);

/* The base dialog's texts base_dlg_01: to base_dlg_12:, read together on
   first use: 1 when they are there (else 0 after the catalogue's box). */
int base_dialog_texts_read(void);
/* The text of base_dlg_NN: for number NN; "" before they were read. */
const char *base_dialog_text(int number);

/* The work-frame edition's WCS at the start of the run, into the record:
   1, or 0 when the WCS is not a coordinate system. */
int read_start_work_frame(elec_base_module *m);
/* A point of the base's frame (WCS coordinates on the work frame, else work
   coordinates) in work coordinates, and a work direction into the frame. */
void base_frame_point_to_work(const elec_base_module *m, const double in[3], double out[3]);
void base_frame_vector_from_work(const elec_base_module *m, const double in[3], double out[3]);
/* The base frame's +Z axis in work coordinates. */
void base_frame_z_axis(const elec_base_module *m, double z[3]);
/* A direction of the base's frame in work coordinates. */
void base_frame_vector_to_work(const elec_base_module *m, const double in[3], double out[3]);
/* The unit vector of a base direction code in work coordinates (the axis
   of the base's frame with the code's sign); 0 for an unknown code. */
int base_direction_in_work(const elec_base_module *m, int direction, double v[3]);
/* The block base's frame: the WCS the workflow started in (kept before it
   turned the WCS to the absolute axes), else the WCS the base step found
   (start_wcs). The record is framed when the axis of that frame nearest
   the first face's normal is no absolute axis. 0 when that face cannot be
   read (reported). */
int base_frame_from_start(elec_base_module *m, tag_t first_face);
/* Exact boxes of a face and of faces in the base's frame (absolute ones
   when the base is not framed). */
int base_frame_face_box(const elec_base_module *m, tag_t face, double min[3], double max[3]);
int base_frame_face_list_box(const elec_base_module *m, const tag_t *faces, int count, double min[3],
                             double max[3]);
/* Whether the base's positions are taken as WCS coordinates (TOGGLE_15):
   never on a framed base, whose coordinates are its frame's already. */
int base_position_in_wcs(const elec_base_module *m);
/* The tip level of the picked faces' bodies along the framed base's axis
   of the direction code, in frame coordinates, for the total-height label
   when config.def asks for it. 0 when a body or its distance cannot be had
   (reported): the command stops rather than label another body's tip. */
int calc_elec_disp_height_in_frame(elec_base_module *m, const tag_t *faces, int count, int direction);
/* Work-frame edition: ELEC_BASE_BOTTOM_FACE_WCS and ELEC_BASE_EDM_FACE_WCS on
   the one planar face along and against WCS +Z, IS_WCS_BASE_ELEC on the
   body; the bodies of the picked faces lose these markers. 0 when a
   marker could not be written or removed (reported). */
int mark_wcs_base_faces(elec_base_module *m, tag_t body);
/* Work-frame edition: the lowest point of the picked faces' bodies along WCS
   Z for the total-height label, when config.def asks for it; 0 as above. */
int calc_elec_disp_height_wcs(elec_base_module *m, const tag_t *faces, int count);

/* The module record of a base dialog: its user data. */
static inline elec_base_module *elec_base_of(MY_dialog *dialog) { return (elec_base_module *)dialog->user; }

/* The base dialog's item steps. */
extern const MY_dialog_item g_plinth_items[];
extern const int g_plinth_item_count;

/* The dialog's steps by name, for commands that build a dialog of their
   own; each takes the module record as the dialog's user data. Constructor
   (the open step): the remembered record (or the configured defaults), start
   size, proposed name, items and first preview. Destructor (the close step):
   the items into the record and its file, once the constructor set them.
   OK: the name rules, size checks and final build; Back and Cancel delete
   the preview (Cancel also puts back the remembered name). */
int elec_base_dlg_constructor(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int elec_base_dlg_destructor(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int elec_base_ok_cb(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_base_dlg_back(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_base_dlg_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* REAL_0..REAL_2, REAL_5: the total-height label, then the preview.
   REAL_6, REAL_9: the position, then the preview. */
int on_base_level_or_height_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_base_offset_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* ACTION_2: STR_0 becomes the display part's short name. */
int on_part_name_action(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* Sensitivity followers: TOGGLE_27 or TOGGLE_29 (CTOL_30, then the preview), TOGGLE_44
   (CTOL_40, TOGGLE_53), TOGGLE_46 (CTOL_44), TOGGLE_42 (TOGGLE_45),
   TOGGLE_43 (TOGGLE_47), TOGGLE_17 (INT_18, TOGGLE_20, TOGGLE_21). */
int on_diag_line_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_base_colour_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_edm_face_colour_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_side_kz_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_top_kz_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_elec_save_layer_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* TOGGLE_22: on fills OPTION_21 with the remembered index, off remembers it. */
int on_cam_template_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* OPTION_21 gets "空的" and the CAM template titles (listed once per run into
   the record), then the wanted index when the menu has it. */
void fill_cam_template_option_menu(elec_base_module *m, int dialog_id, int wanted);
/* Titles of the *.template files of the CAM list folder in byte order
   (the first 100 files); 1, 0 when the folder cannot be scanned. */
int list_cam_list_templates(cam_scheme_node **head);
/* The name with its trailing number raised by one, its digits kept
   (leading zeros); 0 after a message for more than 7 digits or no room. */
int next_elec_name(const char *name, char *proposal, size_t size);

/* Shows "%s layer %s" of determine_layer_have_soli_01/_02 when the layer
   holds a solid body; the caller goes on. */
void determine_layer_have_soli(int layer);

/* The same-name question of OK for each solid body named name on another
   layer than the work layer: 1 goes on, 0 the user said no, -1 the texts
   ok_cb_02:/ok_cb_03: are missing. */
int same_name_bodies_accepted(const char *name);
/* The layer goes into the category of that name (made with that layer alone
   when missing; the host keeps 30 bytes of the name). */
void add_layer_to_category(const char *category, int layer);

/* ---- size, position and labels ---- */
/* Start size (extent + 2 margins, at least REAL_32, on the grid with
   TOGGLE_36) from the record, labels of REAL_3 and REAL_4. 0 on a bad
   direction or a failed grid rule. */
int plinth_start_size(elec_base_module *m, int dialog_id, double *length, double *width);
/* Writes the base centre and level into REAL_0..REAL_2 with their labels. */
int update_base_size_labels(elec_base_module *m, int dialog_id);
/* Writes the level item and its label from the extrusion tops or the picks. */
int update_base_axis_level(elec_base_module *m, int dialog_id);
/* The total-height label of REAL_5 when the tip level was measured. */
void update_base_height_label(elec_base_module *m, int dialog_id);
/* TOGGLE_36 and REAL_37: sizes from the pick box and the margin, on the grid
   when on, then the preview. */
int on_base_size_grid_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* REAL_31: sizes and centre from the new margin, then the preview. */
int on_side_allowance_entered(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
int on_base_margin_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* The level item from the extrusion tops (update_base_axis_level). */
int update_base_level_from_extrusions(elec_base_module *m, int dialog_id);

/* ---- preview and checks ---- */
/* The size checks of REAL_3, REAL_4, REAL_5, REAL_7, REAL_8 in order; what
   passed goes into the run values (and the record when store_in_state).
   0 after the first failing check's message. */
int plinth_value_checks(elec_base_module *m, int dialog_id, int store_in_state);
/* The size checks, then a new preview base and its offsets (when TOGGLE_15
   or TOGGLE_18 changed, the position first). */
int update_base_preview(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* TOGGLE_16 and REAL_14: the extrusions of the picked faces made again (or
   taken away), then the level and the preview. */
int on_add_extrude_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb);
/* Highlights the undercut faces of the picked faces' bodies. Asking: 1 when
   none or the user says yes; warning: shows and gives 1. */
int check_dk_fac(elec_base_module *m, double tol_degrees, int asking);

/* ---- build ---- */
/* Direction code of the face (+1 for a non-planar face, after a message)
   and its edge box in work coordinates; the normal is kept in the record. */
int calcul_dir_and_hig(elec_base_module *m, tag_t face, int *direction, double min[3], double max[3]);
/* Replaces the preview base and line by a new build at (px, py, pz) of the
   given sizes with the dialog's options; 0 after its messages. */
int create_bas(elec_base_module *m, int dialog_id, double px, double py, double pz, double length, double width);
/* The rotated block of a two-angle base, or 0 with body null after a message. */
int create_base_two_angl(elec_base_module *m, int dialog_id, const double point[3], tag_t *body);
/* ELEC_BASE_BOTTOM_FACE and ELEC_BASE_EDM_FACE on the one planar face
   facing along and against the direction; none when not exactly one. 0
   when a marker could not be written (reported). */
int mark_base_faces(int direction, tag_t body);
/* The box of an OK whose base markers (the base faces', the round-base
   and programming-scheme markers, the old markers' removal) could not be
   written whole: the refusal itself is in the listing window, the box
   tells the user why OK built nothing. Answers 0, for the failed step. */
int base_markers_refused(void);
/* The same along a direction in work coordinates (a framed base's). */
int mark_base_faces_along(const double direction[3], tag_t body);
/* The planar face whose normal lies nearest -v; 0 when there is none. */
int find_block_face_facing_dir(tag_t body, const double v[3], tag_t *face);

/* ---- checks and unions ---- */
/* Clearance analysis of two bodies: 1 when clear, 0 on any hard, touching
   or containing interference or a null tag. */
int count_body_interference(tag_t body1, tag_t body2);
/* A blanked copy of the base grown by the side and depth distances (its
   faces told by the base's direction, a unit vector in work coordinates);
   null after a message. The caller deletes it. */
tag_t make_inter_base(const double direction[3], tag_t base, double depth, double side);
/* Highlights and reports the shown solids that interfere with the base
   (grown by REAL_66, REAL_67); the picked electrodes are not counted. A
   check of an unchanged base among unchanged bodies reuses the last result. */
int check_base_interference(elec_base_module *m, int dialog_id, int direction, tag_t base);
/* Highlights and reports the shown solids that interfere with the electrode. */
int check_elec_interference(tag_t body);
int report_elec_interference(tag_t base);
/* 1 for a body that may be united into an electrode: not a mould insert,
   clamp, base block, probe or other marked auxiliary body, nor another
   electrode (by their attributes). */
int body_may_join_electrode(tag_t body);
/* Unites the picked bodies (and, unless TOGGLE_51, the other shown solids of
   the work layer that may join) with the base, nearest first. 0 when the
   base is not one with the electrode's own bodies (texts or memory missing,
   or one of them failed to unite); the message is shown. */
int auto_boolea(elec_base_module *m);
/* Unites the solids the user picks with the base. 0 when a pick failed to
   unite (or the texts are missing); the pick cancelled unites nothing and
   gives 1. */
int manual_boolea(elec_base_module *m);
/* Tells that the step was taken back because the base and the electrode
   did not become one body. */
void report_unite_stopped(const char *elec_name);
/* Samples the face on a grid of nu x nv points of its parameters (cell
   middles): inside counts those on the face that, moved shift along the
   face's outward normal, lie inside the other body. No body is made. 0
   when a host call failed (reported). */
int wf_face_samples(tag_t face, int nu, int nv, double shift, tag_t other, int *inside);
/* Points just off the picked insert faces, on the side the finished block
   lies against them: what of the block is the cavity the electrode burns.
   face_of holds each point's index in the picked faces. */
typedef struct wf_cavity_witnesses {
  double (*points)[3];
  int *face_of;
  int count;
} wf_cavity_witnesses;
/* Samples the faces (a grid of each face's parameters), keeping the points
   inside the block (the insert subtracted from it). 0 when a host call
   failed (reported) or memory ran out; nothing is kept then. */
int wf_cavity_witnesses_make(const tag_t *faces, int count, tag_t block, wf_cavity_witnesses *w);
void wf_cavity_witnesses_free(wf_cavity_witnesses *w);
/* Whether a trim keeping the side the normal points to would take a part of
   the cavity: 1 + the index of the first picked face it would cut from,
   else 0. Geometry only, nothing asked of the host. */
int wf_plane_takes_cavity(const wf_cavity_witnesses *w, const double point[3], const double normal[3]);
/* After a trim of the body: *lost is 1 + the index of the first picked face
   (other than skip_face) whose cavity is no longer in the body, else 0.
   0 when a host call failed (reported). */
int wf_body_lost_cavity(const wf_cavity_witnesses *w, tag_t body, int skip_face, int *lost);
/* Writes to the listing window, for the finished electrode, every shown
   solid other than an electrode that it runs into (a base sunk into the
   insert), with the solid's name and what to change. The number of solids
   listed. */
int list_elec_overlaps(tag_t electrode, const char *elec_name);
/* The insert the base lies in: the first shown solid whose box holds the
   electrode's head (the bodies of the picked faces and the extrusions) and
   inside which a point just inside one of the base's faces lies; not the
   electrode's own bodies, its two-angle block or electrodes made before.
   NULL_TAG when none. Nothing is made. */
tag_t base_lies_in_insert(const elec_base_module *m, tag_t base);
/* Says that the overlap checks could not be made whole (a call failed,
   reported): the step is taken back. */
void report_overlap_check_failed(const char *elec_name);
/* The message that the base of the named electrode lies in the insert and
   that the step was taken back. */
void report_base_in_solid(const char *elec_name, tag_t solid);
/* With elec_set_name_remove_para: on, removes the body's parameters and
   names its features after the electrode. */
void remove_elec_body_parms(tag_t body, const char *name);

/* ---- extrusions and offsets toward the base ---- */
/* Extrudes each face along the picked face's normal by distance and records
   the extrusions' top faces. */
int add_face_extrusions(elec_base_module *m, const tag_t *faces, int count, double distance);
/* The face of the body whose normal lies nearest v; 0 when none, or when
   one of its faces cannot be read (reported). */
int find_ext_top_face(tag_t body, const double v[3], tag_t *face);
/* Offsets the extrusion tops (or picked faces) into the base, replacing the
   offsets of the previous call. */
void create_append_offse(elec_base_module *m);
/* Measures the electrode's far level for the total-height label when
   config.def asks for it; 0 when a body, their box or a distance cannot be
   had (reported). */
int calc_elec_disp_height(elec_base_module *m, const tag_t *faces, int count, int direction);

#endif
