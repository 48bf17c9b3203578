/* What the CAM utilities share: the manufacturing-application check, the
   operation navigator's nodes (the pick now, else the pick the command
   started with), the walk from program groups down to their operations,
   the six tool libraries as an option menu, feeds and holder sections. */
#ifndef KX_CAMUTIL_H
#define KX_CAMUTIL_H

#include <stddef.h>

#include "frame_limits.h"
#include "tool_libref.h"
#include "uf_defs.h"

KX_BEGIN_C

/* The fixed text of a failed allocation of the chosen nodes. */
#define CAMUTIL_NO_MEMORY_TEXT "分配内存失败, 可能是内存不够的原因!"

/* 1 in the manufacturing application with the CAM session running (started
   when it is not); else shows the catalogue's "ufusr_01:" and answers 0. */
int camutil_in_manufacturing(const char *catalogue);

/* 1 with the CAM session running, started when it is not (reported when
   it cannot be). */
int camutil_start_cam_session(void);

/* The navigator's nodes picked when the command started (host memory). */
typedef struct camutil_selection {
  tag_t *nodes;
  int count;
} camutil_selection;
/* Takes the navigator's pick into sel (none on Cancel). */
void camutil_keep_start_selection(camutil_selection *sel);
void camutil_free_selection(camutil_selection *sel);

/* The nodes of an action: the navigator's pick now, else a copy of the start
   selection. 1 with *nodes (UF_free) and *count > 0; 0 after the catalogue
   text empty_key when there is none, or the no-memory text. */
int camutil_choose_nodes(const camutil_selection *start, const char *empty_key, const char *catalogue, tag_t **nodes,
                         int *count);
/* The members of the set-up's program root (host memory); 0 after the
   catalogue text no_setup_key when the part has no set-up. */
int camutil_program_root_members(const char *no_setup_key, const char *catalogue, tag_t **nodes, int *count);

/* Object classes as the utilities test them. */
int camutil_is_operation(tag_t object);
int camutil_is_program_group(tag_t object);
/* The operation's subtype, -1 for an object that is no operation. */
int camutil_oper_subtype(tag_t oper);
/* The parameter that holds an operation's depth per cut, by its subtype:
   planar milling UF_PARAM_CUTLEV_MAX_DEPTH, cavity and z-level milling
   UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, face milling
   UF_PARAM_CUTLEV_DEPTH_PER_CUT; 0 for every other subtype (they have no
   depth per cut the utilities set or list). */
int camutil_depth_per_cut_param(int subtype);
/* The object's name; "" (reported) when it cannot be read. */
void camutil_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]);
/* The operation's tool; NULL_TAG when it has none (the null group). */
tag_t camutil_oper_tool(tag_t oper);
/* Holder sections of the tool (0 for no tool). */
int camutil_tool_section_count(tag_t tool);

/* Calls visit for every operation below node (node itself when it is one);
   groups are entered in member order, recursively. visit answers 0 to stop
   the walk; the walk answers 0 then, else 1. */
typedef int (*camutil_visit_fn)(tag_t oper, void *user);
int camutil_walk_operations(tag_t node, camutil_visit_fn visit, void *user);

/* Whether the object is a machining tool (type 109, subtype 0). */
int camutil_is_tool(tag_t object);
/* The tools of picked nodes, each once, at most capacity: a tool gives
   itself, an operation its tool, a program group the tools of every
   operation below it; other nodes give nothing. The count; *first_oper (may
   be NULL) the first operation found under the last node that holds one. */
int camutil_collect_tools(const tag_t *nodes, int count, tag_t *tools, int capacity, tag_t *first_oper);
/* The tool template's type: milling cutters are made from its subtype D12,
   drills from DR6. */
#define CAMUTIL_TOOL_TEMPLATE_TYPE "kx_tool_template"
/* 1 when the tool template type kx_tool_template is loaded, added from
   D:\kx_conf\temp\kx_tool_template.prt when it is not. */
int camutil_tool_template_loaded(void);

/* Replaces the value of a feed sub-object, its unit kept, except that a
   value above 0 for a feed held without a unit becomes a feed per minute:
   the value of a feed without a unit is never used (the cut feed or the
   rapid stands for it), so the value given would not reach the NC. A rapid
   stays rapid. The host's code. */
int camutil_set_feed_value(tag_t oper, int index, double value);
/* The value of a feed, 0 when it cannot be read. */
double camutil_feed_value(tag_t oper, int index);

/* The six library names tool_libref_N_name: of the tool library; 0 when one
   is missing (the reader has shown its message). */
int camutil_read_library_names(char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE]);
/* The option entries: the names that differ from unused (NULL: all), in
   order; the count. entries point into names. */
int camutil_library_entries(char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE], const char *unused,
                            const char *entries[TOOL_LIBREF_COUNT]);
/* The library number (1..6) of an entry text: the first name equal to it; 0
   when none is. */
int camutil_library_of_entry(char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE], const char *entry);

/* Whether operations of the subtype take part in the tool length checks at
   release r: 3 <= r < 7.5 only cavity milling; 7.5 <= r <= 9.5 fixed
   contour, cavity milling and z-level; any other release all subtypes. */
int camutil_release_takes_subtype(double r, int subtype);

/* The tool length that gives the stick-out s (a negative s counts 0.5):
   the minimum when it exceeds s, else s plus the allowance, plus the holder
   offset h. */
double camutil_reach_tool_length(double s, double allowance, double minimum, double holder_offset);

/* The steps of a stock series from start down to end by decrement: the
   whole part of (start - end) / decrement, one more when its rest exceeds
   0.001, and one more for the end itself. 0 when end is not below start or
   the decrement is not positive. */
int camutil_series_step_count(double start, double decrement, double end);

/* One change of the part that is kept whole or not at all: begin takes an
   invisible undo mark and the count of reported host failures; end answers
   1 when none was reported meanwhile, else undoes to the mark, shows
   CAMUTIL_UNDONE_TEXT and answers 0. */
#define CAMUTIL_UNDONE_TEXT "有 NX 调用失败 (见信息窗口), 本次修改已全部撤销!"
typedef struct camutil_action {
  int mark;
  int failures;
  int marked;
} camutil_action;
void camutil_action_begin(camutil_action *action);
/* The action stopped by a refusal of its own (its message shown): the part
   goes back to the mark now; the end that follows answers as usual. */
void camutil_action_abandon(camutil_action *action);
int camutil_action_end(camutil_action *action);

/* The cell rule of the utilities' tables and listings. A text shorter
   than width bytes is padded to width with lead blanks on its aligned side
   (none when the room left is less than lead): left: the lead, the text,
   the rest; right: the rest, the text, the lead; centred: an empty cell. A
   text of width bytes or more stays whole. Into out (size bytes); 0 for a
   text over CAMUTIL_CELL_TEXT_MAX bytes (the caller shows its catalogue
   text) or a cell out cannot hold. */
enum { CAMUTIL_ALIGN_LEFT = 1, CAMUTIL_ALIGN_CENTRE = 2, CAMUTIL_ALIGN_RIGHT = 3 };
enum {
  CAMUTIL_CELL_TEXT_MAX = 2000,                      /* longer texts are refused */
  CAMUTIL_CELL_BUFSIZE = CAMUTIL_CELL_TEXT_MAX + 512 /* the text and the widest field */
};
int camutil_align_cell(const char *text, int align, int width, int lead, char *out, size_t size);
/* Text cell of a fixed width: right-aligned, one blank after the text, the
   field width bytes long; a text as wide as width - 1 or wider written
   whole followed by the blank (the listings' columns stay apart). Into out
   (size bytes). */
char *camutil_right_cell(const char *text, int width, char *out, size_t size);

KX_END_C

#endif
