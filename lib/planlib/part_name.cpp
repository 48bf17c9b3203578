/* The planner's part name helper. */
#include "part_name.h"

#include <stdio.h>
#include <string.h>

#include "my_func.h"

void MY_divide_part_name(const char *path, char *name, size_t size) {
  if (size > 0) name[0] = '\0';
  const char *slash = strrchr(path, '\\'), *other = strrchr(path, '/');
  if (other != NULL && (slash == NULL || other > slash)) slash = other;
  const char *start = slash != NULL ? slash + 1 : path;
  const char *dot = strrchr(start, '.');
  if (dot == NULL) {
    MY_show_message("MY_divide_part_name, err part path!");
    return;
  }
  snprintf(name, size, "%.*s", (int)(dot - start), start);
}
