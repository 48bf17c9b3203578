/* The operation navigator's nodes as the CAM utilities use them. */
#define UF_CALL_SOURCE "cam_nodes"
#include "cam_nodes.h"

#include <string.h>

#include <new>

#include "my_func.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_errors.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

// Gathers the operations a command is to work on and brackets its run with the start and end of
// the host's interface. cam_selection_take supplies the nodes, cam_collect_selected_operations
// sorts them, and groups are walked with add_operation as the callback, so operations of both
// kinds end in cam_tag_list_add, where the bound is kept. The caller frees the node array and the
// list separately.
int cam_selection_take(const char *source, const camutil_selection *start, int *count, tag_t **nodes) {
  *count = 0;
  *nodes = NULL;
  if (UF_CALL_AS(source, UF_UI_ONT_ask_selected_nodes(count, nodes)) != 0) {
    *count = 0;
    *nodes = NULL;
  }
  if (*count > 0) return CAM_SELECTION_MADE;
  if (*nodes != NULL) UF_free(*nodes);
  *nodes = NULL;
  *count = 0;
  if (start->count <= 0) return CAM_SELECTION_NONE;
  if (!copy_tag_array(start->nodes, start->count, nodes, count)) return CAM_SELECTION_NO_MEMORY;
  return CAM_SELECTION_MADE;
}

void cam_utility_entry(const char *source, void (*run)(void)) {
  int code = UF_initialize();
  // When the start fails, neither the command nor UF_terminate is reached.
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  (void)source;
  run();
  show_fail_status(UF_terminate());
}

// The list must start zeroed apart from max, since tags and capacity are read on the first add.
int cam_tag_list_add(cam_tag_list *list, tag_t tag) {
  if (list->max > 0 && list->count >= list->max) return 0;
  if (list->count == list->capacity) {
    int capacity = list->capacity > 0 ? list->capacity * 2 : 64;
    tag_t *grown = new (std::nothrow) tag_t[capacity];
    // The old array is released only after the copy, so a failed allocation leaves the list as it
    // was.
    if (grown == NULL) return 0;
    if (list->count > 0) memcpy(grown, list->tags, sizeof(tag_t) * (size_t)list->count);
    delete[] list->tags;
    list->tags = grown;
    list->capacity = capacity;
  }
  list->tags[list->count++] = tag;
  return 1;
}

void cam_tag_list_free(cam_tag_list *list) {
  delete[] list->tags;
  list->tags = NULL;
  list->count = list->capacity = 0;
}

static int add_operation(tag_t oper, void *user) { return cam_tag_list_add((cam_tag_list *)user, oper); }

int cam_collect_group_operations(const char *source, tag_t group, cam_tag_list *ops) {
  (void)source;
  return camutil_walk_operations(group, add_operation, ops);
}

int cam_collect_selected_operations(const char *source, const tag_t *nodes, int count, cam_tag_list *ops) {
  // A refused add ends the loop at once; operations gathered before it stay in the list.
  for (int i = 0; i < count; ++i) {
    if (camutil_is_program_group(nodes[i])) {
      if (!cam_collect_group_operations(source, nodes[i], ops)) return 0;
    } else if (camutil_is_operation(nodes[i])) {
      if (!cam_tag_list_add(ops, nodes[i])) return 0;
    }
  }
  return 1;
}

