/* What the second half of the CAM utilities adds to the utilities' shared
   routines (camutil.h): the selection as a three-way answer for commands
   with texts of their own, bounded lists of operations, and the entry. */
#ifndef KX_CAM_NODES_H
#define KX_CAM_NODES_H

#include "camutil.h"
#include "uf_defs.h"

KX_BEGIN_C

/* Result of cam_selection_take. */
enum { CAM_SELECTION_NONE = 0, CAM_SELECTION_MADE = 1, CAM_SELECTION_NO_MEMORY = -1 };
/* The nodes an action works on: the navigator's current pick, or a copy of
   the start selection when nothing is picked. *nodes is host memory (free
   with UF_free) when MADE; NONE when both are empty; NO_MEMORY when the copy
   could not be made (the caller shows its text). */
int cam_selection_take(const char *source, const camutil_selection *start, int *count, tag_t **nodes);

/* A CAM utility's entry: the host's interface started (a failure shown on
   the status line), the command's run, the interface ended. */
void cam_utility_entry(const char *source, void (*run)(void));

/* A growing list of tags, bounded by max (0: no bound). */
typedef struct cam_tag_list {
  int count;
  int capacity;
  int max;
  tag_t *tags;
} cam_tag_list;
/* 1 when added; 0 when the bound is reached or memory fails. */
int cam_tag_list_add(cam_tag_list *list, tag_t tag);
void cam_tag_list_free(cam_tag_list *list);

/* Every operation below the group at any depth, in member order (groups
   before their members). Stops at the list's bound. 0 when the bound was met. */
int cam_collect_group_operations(const char *source, tag_t group, cam_tag_list *ops);
/* The operations of a selection: a program group gives every operation
   below it, an operation itself, other nodes nothing. The same operation
   picked twice comes twice. 0 when the bound was met. */
int cam_collect_selected_operations(const char *source, const tag_t *nodes, int count, cam_tag_list *ops);

KX_END_C

#endif
