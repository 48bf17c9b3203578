/* The planner's programme build: the CAM set-up (frame, workpiece, programme
   groups), start points and check blocks, stocks by electrode class, the
   operation setters by kind, the apply step and the grouping with the copies
   for the other electrode classes. The dialog reads its settings record
   (ask_dlg_cam_options) and the rows' ticks (ask_row_states) before it calls
   these; they take the record rather than the dialog. */
#ifndef KX_PLANNER_BUILD_H
#define KX_PLANNER_BUILD_H

#include <stddef.h>

#include <string>

#include "planbuild.h"
#include "planlib.h"
#include "planner_core.h"
#include "tool_libref.h"
#include "uf_cam.h"
#include "uf_defs.h"

KX_BEGIN_C

#define PLANNER_TT_PART "D:\\kx_conf\\cam_kx\\TT.prt"
#define PLANNER_GROUP_NAME_MAX 30

/* ---- CAM set-up */

/* 1 when the part has a set-up afterwards: the CAM session started, a
   set-up made from "TT" (else the first type), the template part added as
   a type when its bare name is not loaded yet. 0 after a message. */
int initialized_ca(const char *template_part);
/* The machining frame by the settings' mcs_csys: 0 the planner's own,
   built from the electrodes (Z against their direction, X along the longer
   extent, Z-zero by mcs_z0_site, moved by mcs_z_move, the clearance plane
   clear_plane beyond their top), kept from the part only when a frame group
   MCS_KX_n holds that very frame and a workpiece of exactly these
   electrodes with the settings' blank (a part's MCS_KX_0 may be another
   command's frame, the lettering's, whose Z runs up from the insert),
   1 absolute axes, 2 the WCS, 3 and above the MCS group named mcs_entry
   (the option's entry text). A new group is named MCS_KX_<first free n>,
   gets the clearance plane clear_plane beyond the electrodes' top and
   becomes the WCS. Electrodes whose direction is not one of +-1..3, or that
   face different ways when the frame comes from them, are refused with a
   message before any CAM call. 0 after a message. */
int create_mcs_add_clear_plan(const dlg_defa *settings, const char *mcs_entry, const elec_cam_data *electrodes,
                              tag_t *mcs);
/* The MCS group's WORKPIECE_KX whose part geometry is exactly the electrode
   solids with the settings' blank (kept), else a new one under it (named WORKPIECE_KX, made unique
   with "_1", "_2" ...) with every electrode solid as part geometry and the
   automatic blank of offsets x, x, y, y, z, 0 from the settings. 0 after a
   message. */
int create_workpiec(const dlg_defa *settings, const elec_cam_data *electrodes, tag_t mcs, tag_t *workpiece);
/* A programme group named after the request (cut to 30 bytes at a character
   boundary, made unique with "_1", "_2" ... among programme groups and
   operations) under the parent. 1 when made and placed; 0 after a message
   (without a parent the group stays unparented). */
int create_nc_prog_grou(const char *name, tag_t *group, tag_t parent);
/* The first name that no programme group or operation bears: the request,
   else "<request>_1", "<request>_2" ... */
void make_unique_nc_group_name(const char *name, char *out, size_t size);
/* The frame axes of an orientation code (101..604); 0 for another code. */
int dir_code_axes(int code, double x[3], double y[3], double z[3]);

/* ---- start points and check blocks */

#define START_SET_COUNT 9
#define START_SET0_MAX 1000
#define START_SET_MAX 100

/* Nine sets of start points: set 0 along the heads' outlines on the base
   (frames aligned with absolute only), sets 1..8 the places around each
   electrode (front middle, front right, front left, left middle, right
   middle, back middle, back right, back left). On release 4 the entries are
   custom-point records (host memory), on others hidden point objects. */
typedef struct start_point_set {
  int counts[START_SET_COUNT];
  UF_CAMGEOM_custom_point_t *set0_records[START_SET0_MAX];
  tag_t set0_points[START_SET0_MAX];
  UF_CAMGEOM_custom_point_t *records[START_SET_COUNT - 1][START_SET_MAX];
  tag_t points[START_SET_COUNT - 1][START_SET_MAX];
} start_point_set;

/* One electrode with its check block. */
typedef struct check_block_rec {
  tag_t elec_tag;
  tag_t check_solid_tag;
  struct check_block_rec *next;
} check_block_rec;

/* Fills the set for the electrodes (the first 100) in the frame of the MCS
   group and makes it the set the setters use. 0 after a message. */
int create_from_side_start_poin(const elec_cam_data *electrodes, tag_t mcs, start_point_set *set);
/* The set create_from_side_start_poin filled last (NULL before). */
const start_point_set *planner_start_points(void);
void planner_forget_start_points(void);
/* Frees the custom-point records of the set and clears its counts. */
void free_start_point_set(start_point_set *set);
/* Set 0's points of one electrode (at most max): one per hole loop of its
   EDM face, beside the head's front or back edge; 0 when a loop or edge
   cannot be read (reported). */
int find_edm_edge_start_points(const elec_cam_data *electrode, double (*points)[3], int max, int *count);
/* The chord's angle to the X axis in degrees, 0..90. */
void edge_chord_x_angle(const double a[3], const double b[3], double *angle);
/* The centre of the points' box (0, 0, 0 for none). */
void points_box_centre(const double (*points)[3], int count, double centre[3]);
/* One block per electrode: its box grown by x_add_blank and y_add_blank on
   both sides across the frame's Z and by z_add_blank on the +Z side, found
   again in the part within 0.03 or made on layer 252, blanked. 0 after a
   message; the list holds what was made before. */
int create_check_bloc(int code, const elec_cam_data *electrodes, const dlg_defa *settings, check_block_rec **list);
void free_check_block_list(check_block_rec **list);
/* 1 when every coordinate differs by at most tol. */
int is_same_point_tol(const double a[3], const double b[3], double tol);
/* Reads ROW_1_STATE_TOGGLE .. of the first count rows (at most 25). */
void ask_row_states(int dialog_id, operation_row *rows, int count);

/* ---- stocks and fool tools by electrode class (0 rough, 1 middle, 2 finish) */

typedef struct stock_data {
  double fool_tool_dia;
  double fool_tool_r;
  double part_stock;
  double floor_stock;
  double tran_z;
} stock_data;

/* The class whose operations the apply step builds. */
int ask_stock_base_class(const dlg_defa *settings);
/* The cavity rule (cavity, z-level, contour kinds): 1 with the tool size,
   stocks and path shift of the row for the class; 0 after a message for a
   tool not in the library or a class outside 0..2. */
int calc_cav_stock_data(const operation_row *row, const dlg_defa *settings, int elec_class, int floor_flag,
                        stock_data *out);
/* The face rule (face-milling and planar kinds). */
int calc_face_stock_data(const operation_row *row, const dlg_defa *settings, int elec_class, int floor_flag,
                         stock_data *out);

/* ---- operation setters */

/* What every kind setter gets. */
typedef struct setter_args {
  operation_row *rows;
  int row_count;
  int row_index;
  const elec_cam_data *electrodes;
  const dlg_defa *settings;
  tag_t mcs;
  tag_t workpiece;
  tag_t program_parent;
  const char *template_type;
  const char *oper_name;
  const check_block_rec *check_blocks;
  int code;
} setter_args;

/* The kind setter of a row's kind (first key of the kind table), NULL for a
   kind no key matches or a row without area faces whose kind machines a face
   class of the analysis (CAV_A_ALL, the Z-level and fixed-axis angle classes,
   ZLE_QJ, FACE_ALL, FACE_QJ, FACE_A_ALL). */
typedef int (*kind_setter)(const setter_args *args);
kind_setter kind_setter_of(const operation_row *row);
/* The parameters every operation of a row gets: depths by the step (scaled
   for finishing rows of other classes), spindle and feeds, library feeds
   when asked, the cut angle and OPER_RMF_DES. 0 when nothing could be set. */
int set_oper_par(const operation_row *row, tag_t oper, const tool_libref_rec *tool, const dlg_defa *settings,
                 int elec_class, int row_class);
/* The cut-region start points of the row's start-point choice. */
void set_oper_start_point(tag_t oper, const operation_row *row, int angle);
/* A gouged path of the operation (allowing for the shift it carries) named
   in the listing window between the two catalogue texts; 0 when a text
   cannot be read, when the check fails or when a gouging operation's name
   cannot be read (the failure reported): the caller's step stops. */
int report_gouge(tag_t oper, const char *key1, const char *key2);
/* The side start-point set a fixed machining angle (degrees) machines from:
   1 front for 135..225, 5 right above 225 up to 315, 6 back above 315 and
   up to 45, 4 left between; -1 outside 0..360. The build and the angle's
   re-set both choose by it. */
int start_set_of_angle(int angle);
/* A fixed-contour operation of the row (start choice not 9, no FLOW or TEXT
   kind) set to the angle: its cut-region start points replaced by the
   angle's side set, its cut angle user-defined at the angle. 1 when the
   operation was set, 0 when it is not one to set (nothing changed). */
int reset_fix_angle_oper(tag_t oper, const operation_row *row, int angle);
int count_elec_list(const elec_cam_data *electrodes);
/* The electrode solids, then the bodies of the faces not yet listed
   (host memory). */
int get_sel_face_body_and_shee(const elec_cam_data *electrodes, const tag_t *faces, int count, tag_t **bodies,
                               int *body_count);
/* The area faces on one electrode and the bodies to machine with them. 1;
   0 (both lists empty) after a message, or when a face's body or box or the
   electrode's faces cannot be read (reported): noted as a step failure. */
int get_solid_and_list_face_same_fac(const elec_cam_data *electrodes, const elec_cam_data *electrode,
                                     const tag_t *faces, int count, int code, tag_t **out_faces, int *face_count,
                                     tag_t **bodies, int *body_count);
/* The base's overhang beyond the head across the electrode's direction. */
int ask_box_body_min_dist(const elec_cam_data *electrode, double *dist);
/* Forgets the configuration and texts the setters read once (tests). */
void reset_setter_settings(void);

/* ---- apply and grouping */

/* The apply step: checks every ticked row (description, tool in the list,
   operation in the template type) before anything is made, then builds the
   rows without operations through their kind setters for the base class,
   generates and reports gouges when asked. Rows whose setter stopped are
   named in the listing and the apply answers 0 without its "done". */
int calc_tool_pat(const dlg_defa *settings, operation_row *rows, int row_count, tag_t mcs, tag_t workpiece,
                  const char *template_type, const tool_libref_rec *tools, const elec_cam_data *electrodes,
                  check_block_rec **check_blocks, int quiet);
/* The grouping: class groups and numbered programme groups, each ticked
   row's operations moved into them with a copy per other wanted class
   (stocks, tool, cut levels, shift, name); unticked rows lose their
   operations and their copies. Copies are recorded with their row (see
   row_class_copies) so a new grouping replaces them. */
int copy_other_tool_pat(const dlg_defa *settings, operation_row *rows, int row_count, tag_t workpiece,
                        const elec_cam_data *electrodes);
/* The record of class copies taken aside before a step that may be undone:
   restore_class_copies puts it back after the undo (the copies it names are
   back in the part then), drop_class_copies forgets it; both free it. */
typedef struct class_copy_record class_copy_record;
class_copy_record *save_class_copies(void);
void restore_class_copies(class_copy_record *saved);
void drop_class_copies(class_copy_record *saved);
/* Deletes the row's operations and class copies and empties its lists. */
void clear_row_tool_path_opers(operation_row *row);
/* The class group name of class c (0 rough, 1 middle, 2 finish) for the
   base class: from group_name and group_suffix; "" for a class not wanted. */
void class_group_name(const dlg_defa *settings, int base, int c, char *out, size_t size);
/* The index-th numbered group of class c among `sets` group sets: from
   prog_name and prog_suffix; "" for a class not wanted. */
void numbered_group_name(const dlg_defa *settings, int base, int c, int sets, int index, char *out, size_t size);
/* Moves the object into the group (directly on releases 4 to below 7, else
   through the copier); a null group or a refusal is shown. */
void accept_oper_in_group(tag_t group, tag_t object);
/* The copy of an operation in its own programme group; 0 when none. */
int copy_oper_in_group(tag_t oper, tag_t *copy);
/* 1 when exactly one member of the group that is no group is not among
   the members before; 0 after a message otherwise. */
int get_copy_oper_ta(const tag_t *before, int count, tag_t group, tag_t *made);
/* The electrode whose solid is the operation's single part item. */
int find_oper_part_electrode(tag_t oper, const elec_cam_data *electrodes, const elec_cam_data **found);
/* Face highlights of the electrodes' heads (whole solids: every face) off. */
void unhighlight_elec_faces(const elec_cam_data *electrodes);
/* Walks a group (or one operation) generating what asks for it. The
   operations whose generation failed (the host's report is in the listing)
   or left no path are named in *failed ("\n    <name>" each) and noted as
   failed steps; their count. */
int generate_group_opers(tag_t object, std::string *failed);
/* The catalogue text of the key, then the lines (each "\n  ..."), to the
   listing window. */
void list_under_heading(const char *key, const char *lines);
/* The same, skipping an object named "NONE"; found and generated flags
   (generated: one generated with its path). */
int generate_unsuppressed_opers(tag_t object, int *found, int *generated, std::string *failed);
/* 1 when the programme root holds an operation; saves the part when one
   was generated. -1 when a host call or a generation failed on the way
   (reported, the operations without a path named): the part is not saved. */
int save_part_after_calc(void);
/* Whether the folder batch runs (no completion message). */
void set_folder_batch_quiet_flag(int quiet);

KX_END_C


#endif
