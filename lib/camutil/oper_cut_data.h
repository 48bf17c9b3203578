/* Cutting data of a tool library record put on an operation and its tool;
   contour operations on newer releases get their fixed cut distances
   through the planner's steady_pass_spacing binding. */
#ifndef KX_OPER_CUT_DATA_H
#define KX_OPER_CUT_DATA_H

#include "tool_libref.h"
#include "uf_defs.h"

KX_BEGIN_C

/* From the first record of list named exactly like the tool (the walk ends
   at a record with an empty name): spindle speed, depth per cut by subtype,
   stepover (contour), the six feeds (traversal not for contour), and tool
   number and adjust register on the tool. 1 also when no record matches
   (nothing changed); 0 for a null tag or an object that is no operation or
   is a drilling operation. */
int MY_set_oper_cut_data_by_libref(tag_t oper, tag_t tool, const tool_libref_rec *list);

KX_END_C

#endif
