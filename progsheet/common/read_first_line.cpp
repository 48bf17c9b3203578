/* The first line of a text file. */
#include <stdio.h>

#include "kx_win.h"
#include "progsheetlib.h"

int read_first_line(const char *path, char *text, size_t size) {
  if (size == 0) return 0;
  text[0] = '\0';
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) return 0;
  int limit = size > 500 ? 500 : (int)size;
  if (fgets(text, limit, f) == NULL) text[0] = '\0';
  fclose(f);
  return 1;
}
