/* File names made from the names of a part's objects: the one rule every
   writer holds them to, and the mending that makes a name keep it. */
#include <string.h>
#include <strings.h>

#include "my_func.h"

namespace {

/* The lead byte of a double-byte character of code page 936 with its second
   byte; the second byte may be a backslash and belongs to the character. */
bool is_double_byte(const unsigned char *p) {
  return p[0] >= 0x81 && p[0] <= 0xfe && p[1] >= 0x40 && p[1] <= 0xfe && p[1] != 0x7f;
}

bool is_forbidden_byte(unsigned char c) { return c < 0x20 || c == 0x7f || strchr("\\/:*?\"<>|", c) != NULL; }

/* The length of the name's stem as Windows reads it for device names: up to
   the first point, blanks before it dropped ("CON .txt" is CON). */
size_t device_stem_length(const char *name) {
  size_t n = strcspn(name, ".");
  while (n > 0 && name[n - 1] == ' ') --n;
  return n;
}

/* 1 when the stem names a device: such a file name opens the device, not a
   file in the folder. */
bool is_device_name(const char *name) {
  static const char *const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  size_t n = device_stem_length(name);
  for (const char *device : kDevices)
    if (n == 3 && strncasecmp(name, device, 3) == 0) return true;
  return n == 4 && (strncasecmp(name, "COM", 3) == 0 || strncasecmp(name, "LPT", 3) == 0) && name[3] >= '1' &&
         name[3] <= '9';
}

/* Copies the name into out, whole characters only, each byte a file name
   cannot hold as "_". */
int copy_replacing_forbidden(const char *name, char *out, size_t size) {
  int changed = 0;
  size_t n = 0;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(name);
  while (*p && n + 1 < size) {
    if (is_double_byte(p)) {
      if (n + 2 >= size) break;
      out[n++] = static_cast<char>(*p++);
      out[n++] = static_cast<char>(*p++);
      continue;
    }
    const bool bad = is_forbidden_byte(*p);
    out[n++] = bad ? '_' : static_cast<char>(*p);
    changed |= bad;
    ++p;
  }
  out[n] = '\0';
  return changed;  // a name cut to the field is not a changed one
}

/* A point or a blank is never the second byte of a double-byte character,
   so bytes can be read one by one here. A name of points only becomes
   underscores (it names a folder); otherwise a leading blank becomes "_",
   and so do trailing blanks and points. */
int mend_points_and_blanks(char *out) {
  size_t n = strlen(out);
  if (strspn(out, ".") == n) {
    memset(out, '_', n);
    return 1;
  }
  int changed = 0;
  if (out[0] == ' ') out[0] = '_', changed = 1;
  for (size_t i = n; i > 0 && (out[i - 1] == ' ' || out[i - 1] == '.'); --i) out[i - 1] = '_', changed = 1;
  return changed;
}

/* "_" after a device name's stem; without room the stem's last letter
   gives way. */
int mend_device_name(char *out, size_t size) {
  if (!is_device_name(out)) return 0;
  size_t stem = device_stem_length(out), n = strlen(out);
  if (n + 1 < size) {
    memmove(out + stem + 1, out + stem, n - stem + 1);
    out[stem] = '_';
  } else {
    out[stem - 1] = '_';
  }
  return 1;
}

}  // namespace

int MY_file_name_is_safe(const char *name) {
  if (!name || !*name) return 0;
  // ".." climbs only as a name of its own: separators are refused below and
  // a trailing point as well, so points inside a name ("E1..2") stay.
  if (is_device_name(name)) return 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
    if (is_forbidden_byte(*p)) return 0;
    if (is_double_byte(p)) ++p;
  }
  size_t n = strlen(name);
  return !(name[n - 1] == ' ' || name[n - 1] == '.' || name[0] == ' ');
}

int MY_make_file_name_safe(const char *name, char *out, size_t size) {
  if (size < 2) {
    if (size == 1) out[0] = '\0';
    return 1;
  }
  int changed = copy_replacing_forbidden(name ? name : "", out, size);
  if (out[0] == '\0') {
    out[0] = '_';
    out[1] = '\0';
    return 1;
  }
  changed |= mend_points_and_blanks(out);
  changed |= mend_device_name(out, size);
  return changed;
}

int MY_drive_folder_is_safe(const char *path) {
  if (!path) return 0;
  // "X:\" first: a drive letter, its colon and the root's backslash.
  const bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
  if (!letter || path[1] != ':' || path[2] != '\\') return 0;
  const char *at = path + 3;
  while (*at) {
    // One component up to the next backslash that is not a character's
    // second byte; an empty one ("E:\\NC") is refused.
    char component[FRAME_PATH_BUFSIZE];
    size_t n = 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(at);
    while (*p && *p != '\\') {
      size_t step = is_double_byte(p) ? 2 : 1;
      if (n + step >= sizeof component) return 0;
      for (size_t i = 0; i < step; ++i) component[n++] = static_cast<char>(*p++);
    }
    component[n] = '\0';
    if (!MY_file_name_is_safe(component)) return 0;   // "..", ".", "?", ":" and the like
    at = reinterpret_cast<const char *>(p);
    if (*at == '\\') ++at;
  }
  return 1;
}
