/* A folder chosen through the host's file box. */
#ifndef KX_FRAME_SELECT_DIRECTORY_H
#define KX_FRAME_SELECT_DIRECTORY_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* Opens the file box at the start folder (default name "a" in it; "D:\a"
   for an empty start) and answers 1 with the folder of the chosen path (the
   text before its last "\"); 0 with folder untouched when the box is
   cancelled or the answer holds no folder. */
int MY_select_directory(const char *start_folder, char *folder, size_t size);

KX_END_C

#endif
