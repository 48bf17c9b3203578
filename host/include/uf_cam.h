/* CAM: the programming set-up of a part. Only commands that program milling
   (and their tests) link its library, kxhost_cam.

   A part enters CAM by creating its set-up from a template type. The set-up
   holds four views, each a tree under a root group with a null group
   ("NONE"): programmes (type 121, subtype 160), geometry (105: MCS 30,
   workpiece 10, plain 0), machine tools (109) and methods (121, subtype 161).
   An operation (type 100) stands in one group of each view. Every object is
   a store object: names, attributes, undo and the part file carry it.
   Lengths are millimetres, angles radians, unless a call says otherwise.
   Lists handed out are host memory (UF_free; texts UF_free_string_array). */
#ifndef KX_UF_CAM_H
#define KX_UF_CAM_H

#include "uf_defs.h"
#include "uf_object_types.h"

/* ---- object subtypes */
#define UF_mach_mthd_task_subtype 161       /* method group (type 121) */
#define UF_mach_geom_plain_subtype 0        /* geometry group (type 105) */
#define UF_mach_geom_workpiece_subtype 10
#define UF_mach_geom_mcs_subtype 30
#define UF_mach_tool_subtype 0              /* a cutter (type 109) */
#define UF_mach_mct_root_subtype 1          /* the machine-tool root (type 109) */
/* operation subtypes (type 100) */
#define UF_mach_drill_subtype 10            /* point-to-point drilling */
#define UF_mach_planar_mill_subtype 110
#define UF_mach_planar_text_subtype 120     /* CAM text on a plane */
#define UF_mach_fixed_contour_subtype 210
#define UF_mach_contour_text_subtype 220    /* CAM text along a surface */
#define UF_mach_cavity_mill_subtype 260
#define UF_mach_face_mill_subtype 261
#define UF_mach_zlevel_subtype 263
#define UF_mach_plunge_mill_subtype 265

/* the subtype classes of a template type (UF_CAM_opt_ask_subtypes) */
#define UF_CAM_OPT_STYPE_CLS_PROG 1
#define UF_CAM_OPT_STYPE_CLS_GEOM 2
#define UF_CAM_OPT_STYPE_CLS_TOOL 3
#define UF_CAM_OPT_STYPE_CLS_MTHD 4
#define UF_CAM_OPT_STYPE_CLS_OPER 5

/* ---- session */

/* Starts the CAM session; calling it again while it runs does nothing. It
   runs until the session is reset (a new run). */
KX_HOST_API int UF_CAM_init_session(void);
/* Whether the CAM session runs: *is_initialized true or false.
   Failures: UF_err_bad_parameter_number_1 for a null pointer. */
KX_HOST_API int UF_CAM_is_session_initialized(logical *is_initialized);

/* ---- template types */

/* The loaded template types, in the order they were added (the install's
   template set first). Failures: UF_err_cam_not_initialized. */
KX_HOST_API int UF_CAM_opt_ask_types(int *count, char ***types);
/* The subtype names of a loaded type in one class (UF_CAM_OPT_STYPE_CLS_*),
   in the template part's order. Failures: UF_err_cam_unknown_type. */
KX_HOST_API int UF_CAM_opt_ask_subtypes(const char *type, int subtype_class, int *count, char ***subtypes);
/* Loads a template part (a path as the system writes it) as the type named
   by its bare file name; a type of that name already loaded is replaced.
   Failures: the part file's (not found, damaged), UF_err_cam_not_a_template
   for a part without a set-up. */
KX_HOST_API int UF_CAM_opt_add_type(const char *template_part);
/* The postprocessor names of the install's template_post.dat, in file order
   (the name before the first comma of each line; '#' lines and empty lines
   skipped). Failures: UF_err_file_not_found. */
KX_HOST_API int UF_CAM_opt_ask_post_names(int *count, char ***names);

/* ---- set-up */

/* Makes the part's set-up from a loaded template type: the four roots with
   their null groups, and the type's template groups placed as in the template.
   NULL or "" makes a bare set-up (roots and null groups only, for authoring
   templates). Failures: UF_err_cam_not_initialized, UF_err_cam_unknown_type,
   UF_err_cam_setup_exists. */
KX_HOST_API int UF_SETUP_create(tag_t part, const char *template_type);
/* The work part's set-up; NULL_TAG when it has none. Failures: UF_err_no_part. */
KX_HOST_API int UF_SETUP_ask_setup(tag_t *setup);
/* The roots and null groups of a set-up. Failures: UF_err_cam_not_setup. */
KX_HOST_API int UF_SETUP_ask_program_root(tag_t setup, tag_t *root);
KX_HOST_API int UF_SETUP_ask_geom_root(tag_t setup, tag_t *root);
KX_HOST_API int UF_SETUP_ask_mct_root(tag_t setup, tag_t *root);
KX_HOST_API int UF_SETUP_ask_mthd_root(tag_t setup, tag_t *root);
KX_HOST_API int UF_SETUP_ask_program_null(tag_t setup, tag_t *null_group);
KX_HOST_API int UF_SETUP_ask_geom_null(tag_t setup, tag_t *null_group);
KX_HOST_API int UF_SETUP_ask_mct_null(tag_t setup, tag_t *null_group);
KX_HOST_API int UF_SETUP_ask_mthd_null(tag_t setup, tag_t *null_group);

/* ---- groups (made from a loaded type's subtype of the matching class,
   with its parameters; they stand in no group until accepted) */

/* Failures: UF_err_cam_no_setup, UF_err_cam_unknown_type,
   UF_err_cam_unknown_subtype (also a subtype of another class). */
KX_HOST_API int UF_NCPROG_create(const char *type, const char *subtype, tag_t *group);
KX_HOST_API int UF_NCGEOM_create(const char *type, const char *subtype, tag_t *group);
KX_HOST_API int UF_NCMTHD_create(const char *type, const char *subtype, tag_t *group);
/* Whether the object is a group: programme, geometry and method groups,
   tools (they hold operations) and the roots; false for operations and
   objects that are not CAM objects. */
KX_HOST_API int UF_NCGROUP_is_group(tag_t object, logical *answer);
/* Whether `group` can take `member`: a group of the same view (a tool only
   under the machine-tool root), or an operation; never a root, a null group,
   the group itself or one of its ancestors. Null groups take operations only.
   Failures: UF_err_cam_not_group for a group that is none. */
KX_HOST_API int UF_NCGROUP_can_accept_member(tag_t group, tag_t member, logical *answer);
/* Moves `member` into `group` (last), out of its earlier group of that view.
   Marks the operations below it as needing generating. Failures:
   UF_err_cam_not_group, UF_err_cam_cannot_accept (with the reason's text). */
KX_HOST_API int UF_NCGROUP_accept_member(tag_t group, tag_t member);
/* The direct members of a group, in order. */
KX_HOST_API int UF_NCGROUP_ask_member_list(tag_t group, int *count, tag_t **members);

/* ---- tools */

/* A cutter of a type's tool-class subtype, with the template's parameters
   and holder sections, standing nowhere until accepted by the machine-tool
   root. Failures as UF_NCPROG_create. */
KX_HOST_API int UF_CUTTER_create(const char *type, const char *subtype, tag_t *tool);
/* cutter type and subtype, as the tool's template set them */
#define UF_CUTTER_TYPE_MILL 1
#define UF_CUTTER_TYPE_DRILL 2
#define UF_CUTTER_TYPE_T 3
#define UF_CUTTER_TYPE_BARREL 4
#define UF_CUTTER_SUBTYPE_MILL_5 0          /* five-parameter mill: flat or bull-nose */
#define UF_CUTTER_SUBTYPE_MILL_BALL 1
#define UF_CUTTER_SUBTYPE_MILL_TAPERED 2
#define UF_CUTTER_SUBTYPE_DRILL_STD 10
/* Failures: UF_err_cam_not_tool. */
KX_HOST_API int UF_CUTTER_ask_type_and_subtype(tag_t tool, int *type, int *subtype);
/* Adds a holder section at `index` (0: at the tool; -1 or the count: last):
   diameter and length mm, taper angle radians, corner radius mm.
   Failures: UF_err_cam_not_tool, UF_err_bad_parameter_number_2 (index),
   UF_err_cam_bad_value (negative or non-finite sizes). */
KX_HOST_API int UF_CUTTER_create_holder_section(tag_t tool, int index, double diameter, double length,
                                                double taper, double corner);
/* Deletes the section at index. Failures: as above. */
KX_HOST_API int UF_CUTTER_delete_holder_section(tag_t tool, int index);
KX_HOST_API int UF_CUTTER_ask_section_count(tag_t tool, int *count);
/* The section at index, from the tool upwards. */
KX_HOST_API int UF_CUTTER_ask_holder_data(tag_t tool, int index, double *diameter, double *length,
                                          double *taper, double *corner);

/* ---- operations */

/* An operation of a type's operation-class subtype with the template's
   parameters and geometry, in the null group of each view. Status: needs
   generating. Failures as UF_NCPROG_create. */
KX_HOST_API int UF_OPER_create(const char *type, const char *subtype, tag_t *oper);
/* A copy of an operation (parameters, geometry, text, reference tool and
   stored path), in the same method, geometry and tool groups and in
   `program_group` (NULL_TAG: the source's, just after it), named as the
   source with "_COPY" (made unique). Failures: UF_err_cam_not_operation,
   UF_err_cam_cannot_accept. */
KX_HOST_API int UF_OPER_copy(tag_t oper, tag_t program_group, tag_t *copy);
/* The operation's group in each view (NULL_TAG never: at least the null group). */
KX_HOST_API int UF_OPER_ask_cutter_group(tag_t oper, tag_t *tool);
KX_HOST_API int UF_OPER_ask_program_group(tag_t oper, tag_t *group);
KX_HOST_API int UF_OPER_ask_geom_group(tag_t oper, tag_t *group);
KX_HOST_API int UF_OPER_ask_method_group(tag_t oper, tag_t *group);
/* The reference tool (rest machining); NULL_TAG when none. Setting NULL_TAG
   clears it. Failures: UF_err_cam_not_operation, UF_err_cam_not_tool. */
KX_HOST_API int UF_OPER_set_ref_cutter(tag_t oper, tag_t tool);
KX_HOST_API int UF_OPER_ask_ref_cutter(tag_t oper, tag_t *tool);
#define UF_OPER_STATUS_REGEN 1              /* bit 1: the path needs generating */
#define UF_OPER_STATUS_COMPLETE 2           /* the path is generated and current */
/* Status bits. Every edit of the operation's parameters, geometry or groups
   sets UF_OPER_STATUS_REGEN. */
KX_HOST_API int UF_OPER_ask_status(tag_t oper, int *status);
/* Whether the stored path gouges the part or check geometry (with their
   stocks), as it is now (a moved path is checked where it lies). Failures:
   UF_err_cam_path_not_generated while the operation has no path. */
KX_HOST_API int UF_OPER_is_path_gouged(tag_t oper, logical *gouged);

/* ---- workpiece and MCS groups */

/* The clearance plane of an MCS group: a point and a normal (made unit).
   Failures: UF_err_cam_not_mcs, UF_err_cam_bad_value (zero normal). */
KX_HOST_API int UF_CAM_set_clear_plane_data(tag_t mcs_group, double point[3], double normal[3]);
KX_HOST_API int UF_CAM_ask_clear_plane_data(tag_t mcs_group, double point[3], double normal[3]);
/* automatic blank types */
#define UF_CAM_auto_block_type 3            /* the part's box grown by six offsets */
/* Sets the automatic blank of a workpiece group: type and six offsets in the
   order x-, x+, y-, y+, z+ (top), z- (bottom), mm. Failures:
   UF_err_cam_not_workpiece, UF_err_cam_bad_value (type or negative offset). */
KX_HOST_API int UF_CAM_set_auto_blank(tag_t workpiece, int type, double offsets[6]);
/* Type 0 when none is set. */
KX_HOST_API int UF_CAM_ask_auto_blank(tag_t workpiece, int *type, double offsets[6]);

/* ---- CAM geometry of groups and operations */
#define UF_CAM_part 1
#define UF_CAM_blank 2
#define UF_CAM_check 3
#define UF_CAM_cut_area 4
#define UF_CAM_trim 5

/* What a geometry item carries beside its objects; the flags say which
   values are set. */
typedef struct UF_CAMGEOM_app_data_s {
  int has_stock;
  double stock;
  int has_cut_stock;
  double cut_stock[3];      /* part, floor, wall */
  int has_tolerances;
  double tolerances[2];     /* intol, outtol */
  int has_feed;
  int feed_unit;            /* UF_PARAM_feed_* */
  double feed_value;
  int has_offset;
  double offset;
} UF_CAMGEOM_app_data_t, *UF_CAMGEOM_app_data_p_t;

/* Appends one item of the kind holding `count` objects (bodies, faces, curves
   of the part); app_data NULL or one record per object (the first is kept).
   Failures: UF_err_cam_no_geometry (the object holds no such kind: check on
   a tool, blank on an operation), UF_err_bad_parameter_number_3 (count),
   UF_err_invalid_tag (an object not in the part). */
KX_HOST_API int UF_CAMGEOM_append_items(tag_t object, int kind, int count, tag_t *entities,
                                        UF_CAMGEOM_app_data_p_t *app_data);
/* The object's items of the kind, in order (item handles). */
KX_HOST_API int UF_CAMGEOM_ask_items(tag_t object, int kind, int *count, tag_t **items);
/* The objects of an item, in order. Failures: UF_err_cam_not_item. */
KX_HOST_API int UF_CAMGEOM_ask_collector_items(tag_t item, int *count, tag_t **entities);
/* Removes one item from the object. Failures: UF_err_cam_not_item. */
KX_HOST_API int UF_CAMGEOM_delete_item(tag_t object, int kind, tag_t item);
/* The check stock of an operation's check geometry (mm, >= 0). */
KX_HOST_API int UF_CAMGEOM_set_check_stock(tag_t oper, double stock);

#define UF_CAMGEOM_cut_region_start_type 1
#define UF_CAMGEOM_predrill_type 2
typedef struct UF_CAMGEOM_custom_point_s {
  double point[3];
  double depth;             /* pre-drill points: how deep; else 0 */
} UF_CAMGEOM_custom_point_t;
/* Appends custom points of a type to an operation. Failures:
   UF_err_cam_not_operation, UF_err_bad_parameter_number_2 (type). */
KX_HOST_API int UF_CAMGEOM_append_custom_points(tag_t oper, int type, int count, UF_CAMGEOM_custom_point_t *points);
/* Deletes every custom point of the type. */
KX_HOST_API int UF_CAMGEOM_delete_custom_points(tag_t oper, int type);
KX_HOST_API int UF_CAMGEOM_ask_custom_points(tag_t oper, int type, int *count, UF_CAMGEOM_custom_point_t **points);

/* ---- boundaries */
typedef struct UF_CAMBND_boundary_data_s {
  int boundary_type;        /* 1 closed, 2 open */
  int plane_type;           /* 1 automatic, 2 user defined (origin and matrix) */
  double origin[3];
  double matrix[9];         /* rows: X, Y, Z of the boundary plane */
  int material_side;        /* 1 inside, 2 outside */
  int ignore_holes;
  int ignore_islands;
  int ignore_chamfers;
  int app_data_flag;
} UF_CAMBND_boundary_data_t, *UF_CAMBND_boundary_data_p_t;

/* A boundary of the kind (UF_CAM_part, UF_CAM_blank, UF_CAM_check, UF_CAM_trim)
   from a planar face's outer loop, its edges in loop order. Failures:
   UF_err_cam_no_geometry, UF_err_invalid_tag (not a face of the part). */
KX_HOST_API int UF_CAMBND_append_bnd_from_face(tag_t object, int kind, tag_t face, UF_CAMBND_boundary_data_p_t data);
/* A boundary from curves or edges in the order given. app_data NULL or one per curve. */
KX_HOST_API int UF_CAMBND_append_bnd_from_curve(tag_t object, int kind, int count, tag_t *curves,
                                                UF_CAMBND_boundary_data_p_t data, UF_CAMGEOM_app_data_p_t *app_data);
/* The boundaries of the kind, in order (boundary handles). */
KX_HOST_API int UF_CAMBND_ask_boundaries(tag_t object, int kind, int *count, tag_t **boundaries);
/* The plane of one boundary: origin and matrix rows. Failures: UF_err_cam_not_item. */
KX_HOST_API int UF_CAMBND_set_boundary_plane(tag_t boundary, double origin[3], double matrix[9]);
KX_HOST_API int UF_CAMBND_ask_boundary_plane(tag_t boundary, double origin[3], double matrix[9]);
/* The curves or edges of a boundary, in order. */
KX_HOST_API int UF_CAMBND_ask_boundary_curves(tag_t boundary, int *count, tag_t **curves);
KX_HOST_API int UF_CAMBND_delete_boundaries(tag_t object, int kind);

/* ---- CAM text of text operations (notes of the part) */
/* Failures: UF_err_cam_not_operation, UF_err_invalid_tag (not a note). */
KX_HOST_API int UF_CAMTEXT_append_items(tag_t oper, int count, tag_t *notes);
KX_HOST_API int UF_CAMTEXT_ask_items(tag_t oper, int *count, tag_t **notes);
/* Failures: UF_err_cam_not_item when the note is not the operation's text. */
KX_HOST_API int UF_CAMTEXT_delete_item(tag_t oper, tag_t note);

/* ---- cut levels of cavity, plunge and z-level operations */
#define UF_CUT_LEVELS_RANGE_AUTO 1
#define UF_CUT_LEVELS_RANGE_USER 2
#define UF_CUT_LEVELS_RANGE_SINGLE 3
typedef struct UF_CUT_LEVELS_single_level_s {
  double z_level;           /* bottom of the range, MCS Z */
  double depth_per_cut;
  int range_type;           /* the range's own type */
} UF_CUT_LEVELS_single_level_t;
typedef struct UF_CUT_LEVELS_s {
  int num_levels;
  int range_type;
  double top_z;             /* top of the first range */
  UF_CUT_LEVELS_single_level_t *cut_levels;   /* from the top (0) down */
} UF_CUT_LEVELS_t, *UF_CUT_LEVELS_p_t;
/* The operation's levels: those set, else the default range from the top of
   its blank to the floor of its part (along the MCS Z) with the global depth
   per cut; no levels when it has no part geometry. Free with UF_CUT_LEVELS_free.
   Failures: UF_err_cam_no_cut_levels (not a cavity, plunge or z-level
   operation). */
KX_HOST_API int UF_CUT_LEVELS_load(tag_t oper, UF_CUT_LEVELS_p_t *levels);
KX_HOST_API void UF_CUT_LEVELS_free(UF_CUT_LEVELS_p_t levels);
/* Moves level `index` to z with the depth per cut; the levels stay ordered
   top down (a level moved past a neighbour fails with UF_err_cam_bad_value).
   Failures: UF_err_bad_parameter_number_2 (index). */
KX_HOST_API int UF_CUT_LEVELS_edit_level_using_z(tag_t oper, int index, double z, double depth_per_cut);
/* Moves the top of range `index` to z with the range's depth per cut: the
   top of the levels for range 0; below it a range starts where the range
   above ends, so that range's bottom (level index - 1) moves. The top stays
   at or above the range's own bottom and at or below the top of the range
   above it (else UF_err_cam_bad_value). Failures: UF_err_bad_parameter_number_2 (index). */
KX_HOST_API int UF_CUT_LEVELS_edit_top_using_z(tag_t oper, int index, double z, double depth_per_cut);
/* Deletes level `index` (the last one stays: UF_err_cam_bad_value). */
KX_HOST_API int UF_CUT_LEVELS_delete_level(tag_t oper, int index);
/* Sets the range type of every level (1, 2 or 3). */
KX_HOST_API int UF_CUT_LEVELS_set_range_type(tag_t oper, int range_type);

/* The operation navigator's calls (UF_UI_ONT_*) are in uf_ui.h. */

/* ---- smart objects made for CAM */
#define UF_SO_update_within_modeling 1
#define UF_SO_update_after_modeling 2
/* A transform smart object: origin, X and Y directions, scale, made for
   `parent`. Failures: UF_err_cam_bad_value (parallel directions). */
KX_HOST_API int UF_SO_create_xform_doubles(tag_t parent, int update, double origin[3], double x_dir[3],
                                           double y_dir[3], double scale, tag_t *xform);
/* Keeps the smart object as it is when its parents change. */
KX_HOST_API int UF_SO_dont_update(tag_t smart_object);

/* ---- GRIP programmes */
/* Runs a GRIP programme by name with its arguments. Programmes are native
   handlers registered in the host; another name fails with
   UF_err_grip_not_found. */
#define UF_TYPE_DOUBLE 1          /* address: a double */
#define UF_TYPE_CHAR 9            /* address: a text (code page 936) */
typedef struct UF_args_s {
  int type;                 /* UF_TYPE_DOUBLE, UF_TYPE_TAG_T, ... */
  int length;
  void *address;
} UF_args_t, *UF_args_p_t;
KX_HOST_API int UF_call_grip(char *grip_executable, int count, UF_args_p_t args);
/* The host's path programmes, each refusing a last argument other than
   KX_GRIP_GUARD with UF_err_bad_parameter_number_2 and changing nothing:
     kx_grip_1 (name, dx, dy, dz, copy, guard): moves the stored path of the
       work part's operation of that name by (dx, dy, dz) taken along the
       WCS axes; copy not 0: a copy of the operation after it in its
       programme group gets the moved path, the operation keeps its own;
     kx_grip_2 (name, axis, degrees, copy, guard): turns it right-handed about
       the WCS's X, Y or Z axis (0, 1, 2) through the WCS origin.
   A moved path is not generated again: the status stays. Failures as
   UF_OPER_copy, UF_err_cam_path_not_generated, UF_err_cam_not_operation (no
   operation of that name), UF_err_bad_parameter_number_2 (argument kinds). */
#define KX_GRIP_GUARD 7340.125

#endif
