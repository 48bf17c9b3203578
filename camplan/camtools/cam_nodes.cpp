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

static const char *s_source = "cam_nodes";

void cam_nodes_report_as(const char *source) { s_source = source; }

static int type_of(tag_t node, int *type, int *subtype) {
  *type = *subtype = -1;
  return node != NULL_TAG && UF_CALL_AS(s_source, UF_OBJ_ask_type_and_subtype(node, type, subtype)) == 0;
}

int cam_is_program_group(tag_t node) {
  int type, subtype;
  return type_of(node, &type, &subtype) && type == UF_machining_task_type && subtype == UF_mach_order_task_subtype;
}

int cam_is_operation(tag_t node) {
  int type, subtype;
  return type_of(node, &type, &subtype) && type == UF_machining_operation_type;
}

int cam_is_operation_of(tag_t node, int wanted) {
  int type, subtype;
  return type_of(node, &type, &subtype) && type == UF_machining_operation_type && subtype == wanted;
}

void cam_start_selection_take(cam_start_selection *start) {
  start->count = 0;
  start->nodes = NULL;
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(&start->count, &start->nodes)) != 0) {
    start->count = 0;
    start->nodes = NULL;
  }
}

void cam_start_selection_free(cam_start_selection *start) {
  if (start->nodes != NULL) UF_free(start->nodes);
  start->nodes = NULL;
  start->count = 0;
}

int cam_selection_take(const char *source, const cam_start_selection *start, int *count, tag_t **nodes) {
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

int cam_selection_take_or_say(const char *source, const cam_start_selection *start, const char *none_key,
                              const char *catalogue, int *count, tag_t **nodes) {
  int taken = cam_selection_take(source, start, count, nodes);
  if (taken == CAM_SELECTION_NO_MEMORY) MY_show_message("分配内存失败, 可能是内存不够的原因!");
  if (taken == CAM_SELECTION_NONE && none_key != NULL) MY_show_catalogue_text(none_key, catalogue);
  return taken == CAM_SELECTION_MADE;
}

void cam_utility_entry(const char *source, void (*run)(void)) {
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  cam_nodes_report_as(source);
  run();
  show_fail_status(UF_terminate());
}

int cam_tag_list_add(cam_tag_list *list, tag_t tag) {
  if (list->max > 0 && list->count >= list->max) return 0;
  if (list->count == list->capacity) {
    int capacity = list->capacity > 0 ? list->capacity * 2 : 64;
    tag_t *grown = new (std::nothrow) tag_t[capacity];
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

int cam_collect_group_operations(const char *source, tag_t group, cam_tag_list *ops) {
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL_AS(source, UF_NCGROUP_ask_member_list(group, &count, &members)) != 0) return 1;
  int room = 1;
  for (int i = 0; i < count && room; ++i) {
    if (cam_is_program_group(members[i]))
      room = cam_collect_group_operations(source, members[i], ops);
    else if (cam_is_operation(members[i]))
      room = cam_tag_list_add(ops, members[i]);
  }
  if (members != NULL) UF_free(members);
  return room;
}

int cam_collect_selected_operations(const char *source, const tag_t *nodes, int count, cam_tag_list *ops) {
  for (int i = 0; i < count; ++i) {
    if (cam_is_program_group(nodes[i])) {
      if (!cam_collect_group_operations(source, nodes[i], ops)) return 0;
    } else if (cam_is_operation(nodes[i])) {
      if (!cam_tag_list_add(ops, nodes[i])) return 0;
    }
  }
  return 1;
}

int cam_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]) {
  name[0] = '\0';
  if (object == NULL_TAG) return 0;
  int code = UF_OBJ_ask_name(object, name);
  if (code == 0) return 1;
  /* an object without a name is no failure */
  if (code != UF_err_no_name) report_uf_call_error(s_source, __LINE__, "UF_OBJ_ask_name(object, name)", code);
  name[0] = '\0';
  return 0;
}
