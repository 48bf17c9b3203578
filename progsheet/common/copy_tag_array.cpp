/* A copy of a tag array in host memory. */
#include <string.h>

#include "progsheetlib.h"
#include "uf.h"

int copy_tag_array(const tag_t *source, int count, tag_t **copy, int *copy_count) {
  *copy = NULL;
  *copy_count = 0;
  // Nothing to copy counts as success, so a caller must look at the count or pointer too.
  if (count <= 0 || source == NULL) return 1;
  int error = 0;
  tag_t *made = (tag_t *)UF_allocate_memory((unsigned int)(sizeof(tag_t) * (size_t)count), &error);
  // Both outputs are still empty here, leaving nothing to free.
  if (made == NULL || error != 0) return 0;
  memcpy(made, source, sizeof(tag_t) * (size_t)count);
  *copy = made;
  *copy_count = count;
  return 1;
}
