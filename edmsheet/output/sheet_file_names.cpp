/* Paths of the files made from sheet names. */
#include <string.h>

#include "sheet_file_names.h"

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
