#define UF_CALL_SOURCE "copy_tag_array"
#include "my_func.h"
#include "tag_array_release.h"
#include "uf.h"

#include <string.h>

int copy_tag_array(const tag_t *tags, int count, tag_t **out, int *out_count) {
  if (out == NULL || out_count == NULL) return 0;
  *out = NULL;
  *out_count = 0;
  if (count <= 0 || tags == NULL) return 1;
  int code = 0;
  tag_t *copy = (tag_t *)UF_allocate_memory((unsigned int)(sizeof(tag_t) * (size_t)count), &code);
  if (copy == NULL || code != 0) return 0;
  memcpy(copy, tags, sizeof(tag_t) * (size_t)count);
  *out = copy;
  *out_count = count;
  return 1;
}
