/* The planner's operation construction that the template and lettering
   commands share: bridge bindings, tools, holders, boundaries, cut levels,
   path copies and small utilities. */
#ifndef KX_PLANBUILD_H
#define KX_PLANBUILD_H

#include <stddef.h>

#include "frame_limits.h"
#include "holder_library.h"
#include "geomlib.h"
#include "planlib.h"
#include "tool_libref.h"
#include "uf_cam.h"
#include "uf_defs.h"

KX_BEGIN_C

/* ---- messages of the planner catalogue, shown in the host's message box */

#define PLANNER_CATALOGUE "D:\\kx_conf\\lang\\operation_row_planner.txt"
/* 1 and the text of the key; 0 after the catalogue reader's message. */
int planner_text(const char *key, char text[FRAME_TEXT_BUFSIZE]);
/* Shows the key's text; 0 (nothing shown) when it cannot be read. */
int planner_message(const char *key);
/* Shows "<text 1> <middle> <text 2>"; 0 when a text cannot be read. */
int planner_message_around(const char *key1, const char *middle, const char *key2);
/* While on (an unattended batch run), planner_message and
   planner_message_around write to the listing window instead of showing a
   box that waits for the user. */
void set_planner_messages_to_listing(int on);
int planner_messages_to_listing(void);
/* A build step that failed after its message (a path not moved, a copy not
   made, a tool without its attributes) notes it here; a caller that
   compares the count before and after a build takes the build back. */
void planner_note_step_failure(void);
int planner_step_failures(void);
/* 1 when a configuration value was refused (listed, nothing to stand in)
   since the run began: the electrodes' analysis, the face classes and the
   reference tool are read before any build, so a build then is not done. */
int planner_settings_refused(void);
/* A new run of a command that uses these routines: no tool or holder list,
   messages in boxes, no step failures. Called as the run starts. */
void planlib_reset_run(void);
/* The tool is not in the tool library (the name between two texts). */
void prompt_tool_lib_not_too(const char *tool_name);
/* Memory is short. */
void prompt_allocate_memory_er(void);

/* ---- bridge bindings: each loads its library of the running release for
   one call; a missing library or export is written to the listing window. */

/* The planner's bridges, for the release tables. */
typedef enum planner_bridge {
  PLANNER_BRIDGE_CUTTER_ENTRY_LOCATOR,
  PLANNER_BRIDGE_MACHINING_STEP_FACTORY,
  PLANNER_BRIDGE_MACHINING_STEP_CLONER,
  PLANNER_BRIDGE_STEADY_PASS_SPACING,
  PLANNER_BRIDGE_STREAM_CUTTER_LINK
} planner_bridge;

/* The release folder of the bridge ("ug8.5", ...), NULL outside its bands. */
const char *planner_bridge_folder(planner_bridge bridge, double release);

/* The points become the operation's cut-region start points: 1 when set;
   0 after a listing line naming the operation when the bridge refused them
   or is missing, counted with the failed calls. Releases outside the bands:
   1, nothing called. */
int call_cutter_entry_locator(tag_t oper, int count, tag_t *points);
/* The new operation of the template type's subtype under the groups, or 0
   (a release outside the bands, a missing bridge or a refusal). */
tag_t call_machining_step_factory(const char *type, const char *subtype, tag_t program, tag_t tool, tag_t geometry);
/* The copy of the operation in its own programme group, or 0. */
tag_t call_copy_oper(tag_t oper);
/* Non-zero when the operation's path was moved by (x, y, z). */
int call_tran_oper(tag_t oper, double x, double y, double z);
/* Non-zero when the object was made a member of the group; a move the
   bridge ran and the host refused is reported and counted. */
int call_move_oper_to_group(tag_t group, tag_t object);
/* 1 when the constant stepover was set, or the release has no such bridge
   from 8.9 on; 0 below 8.9 and when the bridge is missing. */
int call_steady_pass_spacing(tag_t oper, double step, double steep_step);
/* The tool becomes the flow cut's reference tool (from release 8.5); an
   operation the bridge left without it is reported and counted. */
void call_stream_cutter_link(tag_t oper, tag_t ref_tool);

/* What the bridges export. */
typedef int (*cutter_entry_locator_fn)(tag_t oper, int count, tag_t *points, int guard);
typedef tag_t (*machining_step_factory_fn)(const char *type, const char *subtype, tag_t program, tag_t tool,
                                           tag_t geometry);
typedef tag_t (*copy_oper_fn)(tag_t oper);
typedef int (*tran_oper_fn)(tag_t oper, double x, double y, double z);
typedef int (*move_oper_to_group_fn)(tag_t group, tag_t object);
typedef int (*steady_pass_spacing_fn)(tag_t oper, double step, double steep_step, int guard);
typedef void (*stream_cutter_link_fn)(tag_t oper, tag_t ref_tool, int guard);

/* ---- tools from the library */

/* The planner's current tool list and holder list, owned by the dialog;
   the routines below search them. */
void set_planner_tool_list(tool_libref_rec *head);
tool_libref_rec *planner_tool_list(void);
void set_planner_holder_list(const holder_libref_rec *head);
/* 1 and the first record of the tool list named so (any case); 0, NULL. */
int find_tool_rec_by_name(const char *name, tool_libref_rec **rec);
/* 1 and the part's first machining tool of that name; 0 and NULL_TAG. */
int find_part_tool_by_name(const char *name, tag_t *tool);
/* 1 and the cutter named like the library tool: the part's, or made from
   the tool template at the library size with holder and cutting data. */
int with_tool_struct_data_create_too(const tool_libref_rec *rec, tag_t *tool);
/* 1 and a cutter of the library tool at the wanted diameter and corner
   radius: found by name, size and tool number (D10, D10_0.05, D10-0.05,
   then "_1", "_2" ... for other tools of that name), or made with
   ORI_TOOL_NAME, ORI_TOOL_DIA, ORI_TOOL_R; 0 after a message, or when a
   tool of the name could not be read (reported, a step failure). */
int create_too(double dia, double corner, const tool_libref_rec *rec, tag_t *tool);
/* The smallest corner radius above 0 of ticked finishing rows' tools with
   bottom kinds, or face kinds holding the face among their area faces;
   0 when none. Always 1. */
int ask_min_finish_tool_r_for_face(const operation_row *rows, int count, tag_t face, double *radius);
/* The same without the face test. */
int ask_min_finish_tool_r(const operation_row *rows, int count, double *radius);
/* The reference tool of a flow row from the finishing rows before it (name
   empty, sizes 0 when none); 0 after the tool prompt when the flow row's
   tool is not in the library. */
int get_flow_ref_tool(const operation_row *rows, int count, int flow_index, double *dia, double *corner, char *name,
                      size_t name_size);

/* ---- cut levels of cavity, plunge and z-level operations. Heights run
   along the machining frame's Z axis from its origin (the MCS of the group
   passed, or of the operation); a level written gets the global cut depth
   less 0.001 as its depth per cut. The bottom rule: the last level down to
   the height when below it, else the first level below it up to it and the
   levels after it deleted. Each answers 1 when done or nothing had to
   change; 0 after its "_01" (frame not aligned) or "_02" (no levels)
   message. */

/* Bottom level at offset + the point's height. */
int set_cut_depth_valu(tag_t oper, const double point[3], double offset, tag_t group);
/* Top level at offset + the top point's height, then the bottom rule with
   the bottom point. */
int set_cut_depth_value_top_and_botto(tag_t oper, const double top[3], const double bottom[3], double offset,
                                      tag_t group);
/* The bottom level moved by the offset (a positive offset raises it and
   drops the levels below). */
int set_cut_depth_offset_valu(tag_t oper, double offset);
/* Bottom level at offset + the top of the box over all electrodes. */
int set_cut_depth_cav_to(tag_t oper, double offset, tag_t workpiece, const elec_cam_data *electrodes);
/* Bottom level at offset + the top of the electrode's box. */
int set_cut_depth_cav_top_f(const elec_cam_data *electrode, tag_t oper, double offset, tag_t workpiece);
/* Range type user-defined and the top level at offset + 0.2 above the
   electrode's EDM face centre. */
int set_cut_depth_cav_top_f_range(const elec_cam_data *electrode, tag_t oper, double offset, tag_t workpiece);
/* Bottom level just above the EDM face: offset + the larger of the base
   distance (r_mach_to_base_dist for row classes 1 and 2, else
   f_mach_to_base_dist) and floor stock + extra + 0.001. Nothing for an
   electrode machined whole; 0 when a distance cannot be read. */
int set_cut_depth_ed(tag_t oper, tag_t group, const elec_cam_data *electrode, double offset, double extra,
                     int row_class);
/* Bottom level above the deepest EDM face of the list: the smallest of
   offset + max(floor stock, 0.1) + extra + 0.001 over electrodes with a base. */
int set_cut_max_depth_ed(tag_t oper, tag_t workpiece, const elec_cam_data *electrodes, double offset, double extra);
/* Keeps every level at least f_mach_to_base_dist above the electrode's EDM
   face; names the operation in the listing when levels were raised. */
int check_elec_edm_z_dept(const elec_cam_data *electrode, tag_t oper, int code);
/* Blank stock at least part stock + extra on a machining operation; 0 after
   the message for another object, or when a stock cannot be read or set. */
int check_and_set_face_bland_stoc(tag_t oper, double extra);
/* Forgets the configuration distances read (tests; a new load reads them). */
void reset_cut_level_settings(void);

/* ---- boundary records and plane transforms. The record's matrix is that
   of the group's MCS; heights run along the code's tool axis (101..604; 0:
   the group's own frame); "beyond" is 0.3 further along it. The plane
   transform is made on the face or line, with the MCS X and Y axes. Each
   answers 1 with the record (and transform), 0 when it cannot be made. */

/* Type 0, automatic plane, origin 0, the MCS matrix, side 0. */
int set_bound_matrix_from_mcs(tag_t group, UF_CAMBND_boundary_data_t *data);
/* Closed, side 1, origin beyond the electrode's box top (_xfor) or beyond
   its EDM face (_xform_1), centred across; the plane on the EDM face at its
   centre. An electrode without a base is refused with a message. */
int create_top_face_bound_data_and_edm_plane_xfor(const elec_cam_data *e, int code, tag_t group,
                                                  UF_CAMBND_boundary_data_t *data, tag_t *xform);
int create_top_face_bound_data_and_edm_plane_xform_1(const elec_cam_data *e, int code, tag_t group,
                                                     UF_CAMBND_boundary_data_t *data, tag_t *xform);
/* Origin beyond the EDM face level; the plane on the top face at the box bottom. */
int create_base_plane_bound_data(const elec_cam_data *e, int code, tag_t group, UF_CAMBND_boundary_data_t *data,
                                 tag_t *xform);
/* Origin beyond the lowest EDM face level of the list; the plane on the top
   face at the box bottom. 0 when no electrode of the list has a base. */
int create_all_elec_plane_bound_data(const elec_cam_data *list, const elec_cam_data *e, int code, tag_t group,
                                     UF_CAMBND_boundary_data_t *data, tag_t *xform);
/* Origin beyond the box top; the plane on the top face at the box bottom. */
int create_top_plane_bound_data(const elec_cam_data *e, int code, tag_t group, UF_CAMBND_boundary_data_t *data,
                                tag_t *xform);
/* Lines of the planar line cut on an electrode's top: single lines (host
   memory) and triples of lines (each host memory). */
#define PLAN_TOP_CUT_MAX 100
typedef struct top_cut_lines {
  int single_count;
  tag_t *single_lines;
  int triple_count;
  tag_t *triples[PLAN_TOP_CUT_MAX];
} top_cut_lines;
/* 1 and the first shown line of the display part from a to b (either way,
   0.005 per coordinate); 0 when none (a message when there is no display
   part). */
int fine_disp_same_lin(const double a[3], const double b[3], tag_t *line);
/* The lines on the planar faces at the electrode's top along its direction
   (in its own frame when it was read in one, the lines drawn in the absolute
   axes): a centre line along a face narrower than the tool diameter less 3,
   else three sides of the face's box (open on one side; shown equal lines
   are reused); at most 100 of each. 0 when a face box
   cannot be had or memory fails. */
int create_solid_top_cut_lin(const elec_cam_data *rec, int code, double tool_dia, double tool_r, top_cut_lines *out);
/* The same on the faces lying flat at the level on the axis of the MCS
   orientation code (101..604), the level an absolute coordinate on it. */
int create_solid_top_cut_lin_at_level(const elec_cam_data *rec, int code, double level, double tool_dia,
                                      top_cut_lines *out);
void free_top_cut_line_data(top_cut_lines *lines);
/* "blockfont" becomes the drafting text font when the part's font table
   has it; 1 when the part has a font table. */
int set_drf_blockfont(void);
/* Open, side 2, origin and plane at the line's start. */
int create_line_bound_data(tag_t line, tag_t group, UF_CAMBND_boundary_data_t *data, tag_t *xform);
/* 1 when the electrode's box bottom lies at or below the lowest EDM face
   level of the list's electrodes with a base. */
int check_elec_top_over_bases(const elec_cam_data *list, const elec_cam_data *e, int code);

/* Edge loops of a face, each an array of its edges in connected order
   (host memory): at most 100. */
#define PLAN_FACE_LOOP_MAX 100
typedef struct face_edge_loops {
  int count;
  tag_t *edges[PLAN_FACE_LOOP_MAX];
  int edge_count[PLAN_FACE_LOOP_MAX];
} face_edge_loops;
/* The face's loops of the host's loop type (1 outer, 2 inner), in the
   face's order; 0 after the report or the memory prompt, nothing held. */
int ask_face_loops_of_type(tag_t face, int type, face_edge_loops *out);
/* The inner loops of a planar face (an EDM face's holes and bosses). */
int get_edm_body_boun(tag_t face, face_edge_loops *out);
/* The outline of an electrode's head on its EDM face: the face's inner
   loops; when it has none because the head meets the face's outer loop (a
   head's corner standing out past the base's datum chamfer), the head cut
   just off the face, as one loop of curves kept in the part, blanked.
   Nothing when the head does not stand on the face; 0 after a report. */
int get_edm_head_outline(const elec_cam_data *e, face_edge_loops *out);
void free_face_edge_loops(face_edge_loops *loops);
/* Every part boundary of the operation (only the first when asked) gets
   the record's plane; the transform, when given, becomes the floor plane. */
void set_part_boundary_planes(tag_t oper, const UF_CAMBND_boundary_data_t *data, tag_t xform, int first_only);
/* The member data of the curves of a line boundary: tolerances 0.01 and
   feed 1000 of unit 1, every other field zero. */
void set_line_member_app_data(UF_CAMGEOM_app_data_t members[3]);

/* ---- path copies, names and start points */

#define PLANNER_START_POINT_MAX 100
/* Runs the host's GRIP path programme kx_grip_1 on the named operation. 1. */
int call_grip_move_oper(const char *name, double x, double y, double z, int copy);
/* Moves the path by the shift along the tool axis, on a copy when asked
   (in the operation's own programme group); the operation moved gets
   KX_AUTO_OPER_TRAN_Z = shift. An operation without its path yet is not
   generated for the move: the shift waits for the path, which
   generate_oper_path makes and moves. A move toward the part leaves no
   motion below the part's floor (keep_moved_path_on_floor).
   Below 6.99 through GRIP: a copy gets no attribute. 0 after a message when
   the copy or the move fails. */
int tran_tool_path_z(tag_t oper, double shift, int copy);
/* Generates the operation's path and moves it by the shift the operation
   carries (KX_AUTO_OPER_TRAN_Z); 0 after
   the report when the generation or the move fails. */
int generate_oper_path(tag_t oper);
/* The lowest height of the operation's part (its own part bodies, else its
   geometry group's) along its MCS Z from the MCS origin, with that origin
   and axis (absolute): the base's underside, the blank's bottom; *found 0
   when it has no part. 0 after the host's report when the part, the frame
   or a box cannot be read. */
int oper_part_floor(tag_t oper, double origin[3], double axis[3], double *floor, int *found);
/* A path moved toward the part (a negative shift along the tool axis)
   keeps off what lies under the part's floor (the holder): whatever the
   move took below the floor comes up to it. 1 when done or nothing to do
   (a shift of 0 or more, no part), 0 after the host's report (the floor
   not read, the path not raised). */
int keep_moved_path_on_floor(tag_t oper, double shift);
/* Whether the operation's status asks for its path to be generated. */
int oper_needs_generating(tag_t oper);
/* After its generation: whether the operation has nothing to cut, as its
   generation failed (it still asks for one) or made no motion. */
int oper_without_path(tag_t oper);
/* Moves a path just generated by the shift its operation carries
   (KX_AUTO_OPER_TRAN_Z), for whoever generates an operation the planner
   built, and keeps it off what lies under the part's floor
   (keep_moved_path_on_floor): 1 when moved or when it carries none, 0 when
   the move failed (no message of the planner's; the host's report of a
   floor not read or a path not raised in the listing). */
int move_path_by_recorded_shift(tag_t oper);
/* The host's gouge answer for the operation's path, allowing for a move
   toward the part that KX_AUTO_OPER_TRAN_Z records (the path is meant to
   lie that much deeper). The host's failure code (reported and counted),
   -1 when the shift could not be looked up (reported), 0 with *gouged;
   *gouged is false unless the check ran (an operation without a path is
   0, not gouged: it has nothing to judge). */
int oper_path_gouged(tag_t oper, logical *gouged);
/* Names the operation "<kind>_T<shift>" (3 decimals, trailing zeros
   dropped), "_1", "_2" ... appended while an operation bears the name. */
void name_tool_with_dia(tag_t oper, const char *kind, double shift);
/* Names the operation "<kind>_C", then "<kind>_C1", "_C2" ... while taken. */
void name_tool_with_c(tag_t oper, const char *kind);
/* A point on layer 253, blanked; NULL_TAG when it cannot be made. */
tag_t create_hidden_point(const double point[3]);
/* The row's custom start points, at most 100: on release 4 custom-point
   records in host memory (records[i]), else hidden points (points[i]); the
   other array's entry is cleared. Always 1 with the count handled. */
int create_start_poin(const start_pt_node *list, UF_CAMGEOM_custom_point_t **records, tag_t *points, int *count);

/* ---- steep faces: depth groups and the segments that bound their cut.
   Heights run along the code's tool axis (101..604). */

#define PLANNER_DEPTH_GROUPS 100
#define PLANNER_DEPTH_GROUP_FACES 200

/* One neighbour met along a level edge: its face (NULL_TAG for a flat face
   facing the height direction) and the segment top to bottom. */
typedef struct steep_range {
  tag_t face;
  double top[3];
  double bottom[3];
  struct steep_range *next;
} steep_range;
/* The faces of a group with one segment. faces: host memory. */
typedef struct steep_range_set {
  int count;
  tag_t *faces;
  double top[3];
  double bottom[3];
} steep_range_set;

/* One range per neighbour of the face meeting it at 5 to 180 degrees along
   level edges: a flat neighbour from its edge up by x, another from the
   edge's upper end up by x/2 to its lower end down by x/2. 0 on failure.
   Here and below the code, the levels and the boxes are taken as the
   electrodes' records see them (frame: the list, NULL for the absolute
   axes; electrodes read in their own frame share it), the ends given in
   the absolute axes. */
int get_face_zle_qj_top_bottom_dept(tag_t face, double x, int code, const elec_cam_data *frame, steep_range **ranges);
void free_steep_ranges(steep_range **ranges);
/* One segment for a group: the first neighbour met along a face's bottom;
   the faces without repeats, then the neighbours kept. 0 when a face or a
   neighbour cannot be read (reported). */
int get_face_zle_qj_top_bottom_depth_more_fac(const tag_t *faces, int count, double x, int code,
                                              const elec_cam_data *frame, steep_range_set *out);
/* Faces joined by adjacency, split by the level of their lowest point
   (within 0.05): at most 100 groups (host-memory arrays) of at most 200.
   0 after a message for a code not aligned or a failed allocation, or when
   a face cannot be boxed (reported). */
int divi_depth_fac(const tag_t *faces, int count, int code, const elec_cam_data *frame, tag_t **groups,
                   int *group_counts, int *group_count);

/* ---- utilities */

/* 1 when the key is in the text, with the number right after it (digits,
   point, minus; 0 when none follows); 0 for an empty or absent key. */
int ask_oper_key_number(const char *text, const char *key, double *number);
/* 1 when the key is in the text and no number or the number 0 follows. */
int check_oper_key_zero(const char *text, const char *key);
/* 1 when every coordinate of a lies strictly within tol of b's. */
int MY_is_same_point(const double a[3], const double b[3], double tol);
/* Moves the object by the translation; 0 after two messages when the host
   cannot move it. */
int elec_pw_tran(tag_t object, const double translation[3]);

/* What becomes of a feed's unit when its value is replaced: kept as the
   operation has it; a feed without a unit (which the host would not read
   as a feed) given per minute; a feed without a unit or at rapid given
   per minute. */
typedef enum { FEED_UNIT_KEPT, FEED_UNITLESS_PER_MINUTE, FEED_UNITLESS_OR_RAPID_PER_MINUTE } feed_unit_rule;
/* The operation's feed of that parameter asked, its value replaced, its
   unit by the rule, and written back; host calls reported under source.
   0, or the code of the host call that failed (then nothing is written). */
int set_oper_feed_value(const char *source, tag_t oper, int index, double value, feed_unit_rule rule);

KX_END_C

#endif
