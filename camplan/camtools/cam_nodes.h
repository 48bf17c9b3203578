/* The CAM utilities' view of the operation navigator: what a node is, the
   selection an action works on (the current pick, else the copy taken when
   the command started) and the operations below program groups. */
#ifndef KX_CAM_NODES_H
#define KX_CAM_NODES_H

#include "uf_defs.h"

KX_BEGIN_C

/* The source name the failures of these routines are reported under (the
   command's; default "cam_nodes"). */
void cam_nodes_report_as(const char *source);

/* Program group: type 121, subtype 160. */
int cam_is_program_group(tag_t node);
/* Operation: type 100, any subtype. */
int cam_is_operation(tag_t node);
/* Operation of that subtype. */
int cam_is_operation_of(tag_t node, int subtype);

/* The nodes picked in the navigator when the command started. */
typedef struct cam_start_selection {
  int count;
  tag_t *nodes; /* host memory */
} cam_start_selection;
/* Takes the navigator's pick as the start selection (none on failure). */
void cam_start_selection_take(cam_start_selection *start);
void cam_start_selection_free(cam_start_selection *start);

/* Result of cam_selection_take. */
enum { CAM_SELECTION_NONE = 0, CAM_SELECTION_MADE = 1, CAM_SELECTION_NO_MEMORY = -1 };
/* The nodes an action works on: the navigator's current pick, or a copy of
   the start selection when nothing is picked. *nodes is host memory (free
   with UF_free) when MADE; NONE when both are empty; NO_MEMORY when the copy
   could not be made (the caller shows its text). */
int cam_selection_take(const char *source, const cam_start_selection *start, int *count, tag_t **nodes);

/* cam_selection_take with its messages: the memory text when the copy
   fails, the catalogue's none_key (unless NULL) when nothing is picked.
   1 when there is a selection (free it with UF_free). */
int cam_selection_take_or_say(const char *source, const cam_start_selection *start, const char *none_key,
                              const char *catalogue, int *count, tag_t **nodes);

/* A CAM utility's entry: the host's interface started (a failure shown on
   the status line), failures of these routines reported under source, the
   command's run, the interface ended. */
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

/* The object's name, or "" when it has none (answer 0). */
int cam_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]);

KX_END_C

#endif
