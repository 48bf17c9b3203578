/* The planner's operation construction that the template and lettering
   commands share: bridge bindings, tools, holders, boundaries, cut levels,
   path copies and small utilities. */
#ifndef KX_PLANBUILD_H
#define KX_PLANBUILD_H

#include "uf_defs.h"

KX_BEGIN_C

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

/* 1 (whatever the bridge answers); the points become the operation's
   cut-region start points. Releases outside the bands: 1, nothing called. */
int call_cutter_entry_locator(tag_t oper, int count, tag_t *points);
/* The new operation of the template type's subtype under the groups, or 0
   (a release outside the bands, a missing bridge or a refusal). */
tag_t call_machining_step_factory(const char *type, const char *subtype, tag_t program, tag_t tool, tag_t geometry);
/* The copy of the operation in its own programme group, or 0. */
tag_t call_copy_oper(tag_t oper);
/* Non-zero when the operation's path was moved by (x, y, z). */
int call_tran_oper(tag_t oper, double x, double y, double z);
/* Non-zero when the object was made a member of the group. */
int call_move_oper_to_group(tag_t group, tag_t object);
/* 1 when the constant stepover was set, or the release has no such bridge
   from 8.9 on; 0 below 8.9 and when the bridge is missing. */
int call_steady_pass_spacing(tag_t oper, double step, double steep_step);
/* The tool becomes the flow cut's reference tool (from release 8.5). */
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

KX_END_C

#endif
