/* File names made from sheet names. */
#include <string.h>

#include "sheet_file_names.h"

/* A file name that stays in its folder: every separator, drive colon and
   other character a Windows file name cannot hold becomes "_", and so do
   names of only points ("..") and control bytes; the second byte of a
   double-byte character is kept whatever it is. 1 when something changed. */
int sheet_safe_file_name(const char *name, char *out, size_t size) {
  int changed = 0;
  size_t n = 0;
  for (size_t i = 0; name[i] != '\0' && n + 1 < size; ++i) {
    unsigned char c = (unsigned char)name[i];
    if (c >= 0x81 && name[i + 1] != '\0') {
      if (n + 2 >= size) break;
      out[n++] = name[i++];
      out[n++] = name[i];
      continue;
    }
    if (c < 0x20 || strchr("\\/:*?\"<>|", c) != NULL) {
      out[n++] = '_';
      changed = 1;
    } else {
      out[n++] = (char)c;
    }
  }
  out[n] = '\0';
  /* "." and ".." (and any name of points only) name folders, not files. */
  if (n > 0 && strspn(out, ".") == n) {
    memset(out, '_', n);
    changed = 1;
  }
  return changed;
}


const char *sheet_last_backslash(const char *path) {
  const char *last = NULL;
  for (const char *p = path; *p != '\0'; ++p) {
    if ((unsigned char)*p >= 0x81 && p[1] != '\0') {
      ++p;   /* the second byte of a double-byte character */
      continue;
    }
    if (*p == '\\') last = p;
  }
  return last;
}
