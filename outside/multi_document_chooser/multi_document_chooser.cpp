/* Stand-in for the outside multi-file picker. The host's file box is asked
   again and again, one file a time, until the user cancels it (or the slots
   are full): an answers file gives "file PATH" lines and a closing
   "cancel". The first pattern of the filter is the box's filter. */
#include "multi_document_chooser.h"

#include <string.h>

#include "uf_ui.h"

/* The pattern of the filter's first pair ("*.prt"), or "" when it has none. */
static void first_pattern(const char *filter, char *out, size_t size) {
  out[0] = '\0';
  if (!filter) return;
  const char *bar = strchr(filter, '|');
  if (!bar) return;
  const char *start = bar + 1;
  const char *end = strchr(start, '|');
  size_t len = end ? (size_t)(end - start) : strlen(start);
  if (len >= size) return;
  memcpy(out, start, len);
  out[len] = '\0';
}

int multi_document_chooser(int *count, char paths[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE],
                           const char *filter) {
  if (!count) return 0;
  *count = 0;
  if (!paths) return 0;
  char pattern[MULTI_DOCUMENT_PATH_BUFSIZE];
  first_pattern(filter, pattern, sizeof pattern);
  while (*count < MULTI_DOCUMENT_SLOTS) {
    char chosen[MAX_FSPEC_SIZE + 1] = "";
    int response = 0;
    if (UF_UI_create_filebox("选择一个文件, 选完按取消", "选择多个文件", pattern, "", chosen, &response) != 0 ||
        response != UF_UI_DIALOG_OK)
      break;
    size_t len = strlen(chosen);
    if (len == 0 || len >= MULTI_DOCUMENT_PATH_BUFSIZE) continue;
    memcpy(paths[*count], chosen, len + 1);
    ++*count;
  }
  return *count > 0;
}
