#define UF_CALL_SOURCE "my_func"

#include "drawing_names.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"

int MY_names_equal_nocase(const char *a, const char *b) {
  const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
  while (*p && *q) {
    // A two-byte character compares whole: its second byte may look like
    // a Latin letter.
    if (*p >= 0x81 && p[1]) {
      if (p[0] != q[0] || p[1] != q[1]) return 0;
      p += 2;
      q += 2;
      continue;
    }
    if (tolower(*p) != tolower(*q)) return 0;
    ++p;
    ++q;
  }
  return *p == *q;
}

static int name_taken(const char *candidate, const char *const *names, int count) {
  for (int i = 0; i < count; ++i)
    if (names[i] && MY_names_equal_nocase(names[i], candidate)) return 1;
  return 0;
}

void unique_name_among(const char *base, const char *const *names, int count, char *out, size_t size) {
  char candidate[2 * UF_OBJ_NAME_BUFSIZE];
  MY_copy_text(candidate, sizeof candidate, base);
  for (int n = 1; name_taken(candidate, names, count); ++n) snprintf(candidate, sizeof candidate, "%s_%d", base, n);
  MY_copy_text(out, size, candidate);
}

int MY_unique_drawing_name(const char *base, char *out, size_t size) {
  int count = 0;
  tag_t *drawings = NULL;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &drawings)) != 0) count = 0;
  char(*names)[UF_OBJ_NAME_BUFSIZE] = NULL;
  const char **list = NULL;
  if (count > 0) {
    names = (char(*)[UF_OBJ_NAME_BUFSIZE])calloc((size_t)count, sizeof *names);
    list = (const char **)calloc((size_t)count, sizeof *list);
  }
  int listed = 0;
  for (int i = 0; names && list && i < count; ++i)
    if (UF_CALL(UF_OBJ_ask_name(drawings[i], names[listed])) == 0) {
      list[listed] = names[listed];
      ++listed;
    }
  unique_name_among(base, list, listed, out, size);
  free(list);
  free(names);
  if (drawings) UF_free(drawings);
  return 1;
}

int MY_adjust_view_display_by_release(void *record) {
  if (!record) return 10;
  // The frame's edition also clears the thread display (byte 100); this
  // one keeps what the view had there.
  int thread_display;
  memcpy(&thread_display, (char *)record + 100, sizeof thread_display);
  MY_adjust_drf_prefs_by_release(record);
  memcpy((char *)record + 100, &thread_display, sizeof thread_display);
  return 10;
}
