// Unique program group names.
#define UF_CALL_SOURCE "my_func_cam"

#include "prog_name_unique.h"

#include <stdio.h>
#include <string.h>

#include "uf_obj.h"
#include "uf_object_types.h"

// Only operations and objects of the task type block a name; an object of another type with the
// same name is passed over.
static int taken(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (type == UF_machining_operation_type || type == UF_machining_task_type) return 1;
  }
  return 0;
}

void make_unique_prog_name(const char *base, char *name, size_t size) {
  snprintf(name, size, "%s", base ? base : "");
  if (!taken(name)) return;
  char stem[UF_OBJ_NAME_BUFSIZE * 2];
  snprintf(stem, sizeof stem, "%s", base);
  size_t n = strlen(stem);
  while (n > 0 && stem[n - 1] >= '0' && stem[n - 1] <= '9') stem[--n] = '\0';
  // Trailing digits are dropped and one underscore is ensured before counting: if MILL7 is taken,
  // the stem becomes MILL_ and MILL_1, MILL_2 and so on are tried; MILL_07 gives the same stem.
  if (n == 0 || stem[n - 1] != '_') snprintf(stem + n, sizeof stem - n, "_");
  for (int counter = 1; counter < 1000000; ++counter) {
    snprintf(name, size, "%s%d", stem, counter);
    if (!taken(name)) return;
  }
}
