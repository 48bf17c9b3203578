// kernel_body_reader: would import a Parasolid text file (.x_t) into the
// work part. This host cannot read Parasolid files: with the right caller
// guard the call says so in the listing window and changes nothing.
#include <stdio.h>

#include "my_func.h"

/* file: the Parasolid file. */
KX_EXPORT void kernel_body_reader(const char *file, int guard) {
  if (guard != KX_CALLER_GUARD) return;
  char line[700];
  snprintf(line, sizeof line, "本系统不能读 Parasolid 文件 (x_t), 没有导入: %.600s\n", file ? file : "");
  MY_write_listing_window(line);
}
