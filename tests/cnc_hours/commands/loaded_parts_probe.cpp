/* A test-only command that writes the session's loaded parts and the
   displayed one to the listing window, one line each ("loaded NAME",
   "display NAME"), names without their folders. */
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"

static const char *base_name(const char *path) {
  const char *slash = strrchr(path, '/');
  const char *back = strrchr(path, '\\');
  if (back && (!slash || back > slash)) slash = back;
  return slash ? slash + 1 : path;
}

static void write_part(const char *what, tag_t part) {
  char name[MAX_FSPEC_SIZE + 1] = "";
  if (part != NULL_TAG) UF_PART_ask_part_name(part, name);
  char line[MAX_FSPEC_SIZE + 32];
  snprintf(line, sizeof line, "%s %s\n", what, base_name(name));
  UF_UI_open_listing_window();
  UF_UI_write_listing_window(line);
}

KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const int count = UF_PART_ask_num_parts();
  for (int i = 0; i < count; ++i) write_part("loaded", UF_PART_ask_nth_part(i));
  write_part("display", UF_PART_ask_display_part());
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
