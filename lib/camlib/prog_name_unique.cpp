// Unique program group names.
#define UF_CALL_SOURCE "my_func_cam"

#include "prog_name_unique.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "uf_obj.h"
#include "uf_object_types.h"

static int taken(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    // reported, so that a name that may be taken twice is not a quiet done
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    if (type == UF_machining_operation_type || type == UF_machining_task_type) return 1;
  }
  return 0;
}

static int is_digit(char c) { return c >= '0' && c <= '9'; }

void make_unique_prog_name(const char *base, char *name, size_t size) {
  const char *wanted = base ? base : "";
  snprintf(name, size, "%s", wanted);
  if (!taken(name)) return;
  // The numbered forms count on from the wanted name's own trailing number:
  // CAV_R gives CAV_R_1, E05 gives E_6, 12 gives 13.
  char stem[UF_OBJ_NAME_BUFSIZE * 2];
  snprintf(stem, sizeof stem, "%s", wanted);
  size_t n = strlen(stem);
  while (n > 0 && is_digit(stem[n - 1])) --n;
  long counter = is_digit(stem[n]) ? atol(stem + n) : 0;
  stem[n] = '\0';
  if (n > 0 && stem[n - 1] != '_') snprintf(stem + n, sizeof stem - n, "_");
  for (long tries = 0; tries < 1000000; ++tries) {
    snprintf(name, size, "%s%ld", stem, ++counter);
    if (!taken(name)) return;
  }
}
