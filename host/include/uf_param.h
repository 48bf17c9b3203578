/* CAM parameters by integer index, on operations, groups and tools
   (kxhost_cam). Each index has one kind; an object has the indices of its
   class. An operation that has not set an index inherits it from its groups
   (geometry: the MCS and stocks; tool: the tool's data; method: feeds and
   stocks), else the index's default. Lengths mm, angles radians, feeds in
   the unit their record names. */
#ifndef KX_UF_PARAM_H
#define KX_UF_PARAM_H

#include "uf_defs.h"

/* feeds */
#define UF_PARAM_FEED_ENGAGE 11
#define UF_PARAM_FEED_RETRACT 12
#define UF_PARAM_FEED_APPROACH 13
#define UF_PARAM_FEED_TRAVERSAL 16
#define UF_PARAM_FEED_CUT 17
#define UF_PARAM_FEED_FIRST_CUT 18
/* geometry and stocks */
#define UF_PARAM_STOCK_DRIVE 54
#define UF_PARAM_MCS 59
#define UF_PARAM_CLR_HORIZ 88
#define UF_PARAM_BLANK_DIST 400
#define UF_PARAM_STOCK_FLOOR 264
#define UF_PARAM_STOCK_PART 265
#define UF_PARAM_STOCK_BLANK 266
#define UF_PARAM_STOCK_CHECK 267
#define UF_PARAM_STOCK_PART_USE 346
#define UF_PARAM_stock_part_use_as_is 0
#define UF_PARAM_stock_part_use_floor_same 1
/* cutting pattern */
#define UF_PARAM_STEPOVER_TYPE 270
#define UF_PARAM_STEPOVER_DIST 272
#define UF_PARAM_CUT_METHOD 300
#define UF_PARAM_cut_method_zig_zag 1
#define UF_PARAM_cut_method_zig 2
#define UF_PARAM_cut_method_follow_periphery 3
#define UF_PARAM_cut_method_follow_part 4
#define UF_PARAM_cut_method_profile 5
#define UF_PARAM_CUT_ANGLE_METHOD 301
#define UF_PARAM_cut_angle_method_automatic 0
#define UF_PARAM_cut_angle_method_user_defined 1
#define UF_PARAM_CUT_ANGLE 302
#define UF_PARAM_CUT_EXTRA_PROFILE_PASSES 303
#define UF_PARAM_CUTCOM_TYPE 305
/* depths */
#define UF_PARAM_CUTLEV_MAX_DEPTH 312
#define UF_PARAM_CUTLEV_MIN_DEPTH 313
#define UF_PARAM_CUTLEV_DEPTH_PER_CUT 336
#define UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH 342
/* tool */
#define UF_PARAM_TL_DIAMETER 1000
#define UF_PARAM_TL_HEIGHT 1001
#define UF_PARAM_TL_FLUTE_LN 1002
#define UF_PARAM_TL_TAPER_ANG 1003
#define UF_PARAM_TL_TIP_ANG 1004
#define UF_PARAM_TL_COR1_RAD 1005
#define UF_PARAM_TL_NUM_FLUTES 1006
#define UF_PARAM_TL_POINT_ANG 1010
#define UF_PARAM_TL_Z_OFFSET 1034
#define UF_PARAM_TL_NUMBER 1038
#define UF_PARAM_TL_ADJ_REG 1040
#define UF_PARAM_TL_CUTCOM_REG 1041
#define UF_PARAM_TL_HOLDER_OFFSET 1050
#define UF_PARAM_TL_MIN_LENGTH 1060        /* on an operation with a stored path and the usage on: computed */
#define UF_PARAM_TL_MIN_LENGTH_USAGE 1061  /* toggle, on tools and operations: compute the minimum length */
#define UF_PARAM_TL_SHANK_TAPERED 1070   /* toggle: the shank is tapered */
#define UF_PARAM_TL_SHANK_DIA 1071
#define UF_PARAM_TL_SHANK_LENGTH 1072
#define UF_PARAM_TL_SHANK_TAPER_LENGTH 1073
/* A tool made smaller than the shop's tool by a spark gap, whose paths are
   cut by the shop's tool moved down by the gap: how much of the gap its
   corner could not lose (the gap less the shop tool's corner radius, where
   that is more than 0). The generators then keep the shop tool's own
   corner off the part, not a corner rounded by the gap. */
#define UF_PARAM_TL_KX_CORNER_SHORT 1090
#define UF_PARAM_TL_ADJ_REG_TOG 1107
#define UF_PARAM_TL_NUMBER_TOG 1159
#define UF_PARAM_TL_Z_OFFSET_TOG 1160
/* machine, text and floor plane */
#define UF_PARAM_TEXT_DEPTH 3031
#define UF_PARAM_FLOOR_PLANE 3007        /* tag: the transform of the floor plane */
#define UF_PARAM_SPINDLE_RPM 4005
#define UF_PARAM_COOLANT 5708

/* kinds */
#define UF_PARAM_type_int 1
#define UF_PARAM_type_double 2
#define UF_PARAM_type_tag 3
#define UF_PARAM_type_string 4
#define UF_PARAM_type_toggle 5           /* an int that is 0 or 1 */
#define UF_PARAM_type_feed 6             /* UF_PARAM_feedrate_t, a sub-object */

/* feed units */
#define UF_PARAM_feed_none 0
#define UF_PARAM_feed_per_minute 1
#define UF_PARAM_feed_per_revolution 2
#define UF_PARAM_feed_rapid 3
typedef struct UF_PARAM_feedrate_s {
  int unit;
  double value;
} UF_PARAM_feedrate_t;

/* Ask and set by index. Failures: UF_err_cam_param_not_on_object (the object's
   class has no such index, or the index is unknown), UF_err_cam_param_kind
   (the call's kind is not the index's), UF_err_cam_bad_value (a toggle other
   than 0 or 1, a negative length, a tag of the wrong type). Setting marks the
   operations it reaches as needing generating. Integer calls serve toggles. */
KX_HOST_API int UF_PARAM_ask_int_value(tag_t object, int index, int *value);
KX_HOST_API int UF_PARAM_set_int_value(tag_t object, int index, int value);
KX_HOST_API int UF_PARAM_ask_double_value(tag_t object, int index, double *value);
KX_HOST_API int UF_PARAM_set_double_value(tag_t object, int index, double value);
KX_HOST_API int UF_PARAM_ask_tag_value(tag_t object, int index, tag_t *value);
KX_HOST_API int UF_PARAM_set_tag_value(tag_t object, int index, tag_t value);
/* The text in host memory (UF_free). */
KX_HOST_API int UF_PARAM_ask_str_value(tag_t object, int index, char **value);
KX_HOST_API int UF_PARAM_set_str_value(tag_t object, int index, const char *value);
/* Sub-objects: a feed index reads and writes a UF_PARAM_feedrate_t. */
KX_HOST_API int UF_PARAM_ask_subobj_ptr_value(tag_t object, int index, void *value);
KX_HOST_API int UF_PARAM_set_subobj_ptr_value(tag_t object, int index, void *value);
/* Whether the object's own value of the index is set (not inherited). */
KX_HOST_API int UF_PARAM_is_set(tag_t object, int index, logical *is_set);
/* Whether an operation is complete enough to generate: a tool (not the null
   group) and an MCS above it; *complete false otherwise. Failures:
   UF_err_cam_not_operation. */
KX_HOST_API int UF_PARAM_check(tag_t object, logical *complete);
/* Generates the tool path of an operation, or of every operation below a
   group (in tree order), and stores it on the operation: the status's
   UF_OPER_STATUS_REGEN bit is cleared and UF_OPER_STATUS_COMPLETE set. An
   operation that cannot be generated keeps the path it had; the others of a
   group are generated all the same, and the call answers the first
   operation's failure (UF_err_cam_path_not_generated and the generator's
   errors). `generated` (may be NULL): whether every operation got its path.
   Failures also: UF_err_cam_not_group (no CAM object). */
KX_HOST_API int UF_PARAM_generate(tag_t object, logical *generated);
/* Shows the stored path of an operation, or of every operation below a
   group that has one: the motions go to the transcript ("replay", one entry
   per operation: its name and motion count, then a line per motion).
   Failures: UF_err_cam_path_not_generated (an operation without a path),
   UF_err_cam_not_group. */
KX_HOST_API int UF_PARAM_replay_path(tag_t object);

#endif
