// Files and the display part's name.
#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "kx_win.h"
#include "uf_part.h"

int MY_file_exists(const char *path) {
  if (!path) return 0;
  FILE *f = kx_fopen(path, "r");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

char *MY_ask_display_part_short_name(char *out) {
  if (!out) return out;
  out[0] = '\0';
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return out;
  char name[MAX_FSPEC_SIZE + 1] = "";
  if (UF_PART_ask_part_name(part, name) != 0) return out;
  // The host names parts in Windows form; a name given in machine form (a
  // part opened by the runner from a POSIX path) has forward slashes.
  const char *slash = std::strrchr(name, '\\');
  const char *fwd = std::strrchr(name, '/');
  if (fwd && (!slash || fwd > slash)) slash = fwd;
  if (!slash) {
    // A part of a managed database: its name is kept in an attribute.
    read_obj_string_att_sized(part, "DB_PART_NAME", out, FRAME_TEXT_BUFSIZE);
    return out;
  }
  const char *start = slash + 1;
  const char *dot = std::strrchr(start, '.');
  size_t len = dot ? static_cast<size_t>(dot - start) : std::strlen(start);
  if (len > FRAME_TEXT_BUFSIZE - 1) len = FRAME_TEXT_BUFSIZE - 1;
  std::memcpy(out, start, len);
  out[len] = '\0';
  return out;
}
