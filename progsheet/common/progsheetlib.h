/* The program sheets' shared routines. Routines answer 1 for success and
   0 for failure. */
#ifndef KX_PROGSHEETLIB_H
#define KX_PROGSHEETLIB_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* A one-row, one-column tabular note on the current drawing, its top left
   corner at (left, top), the given row height and right - left wide, its
   cell empty. 0 after the my_func.txt text of the refused step. */
int create_single_tabular(double row_height, double top, double left, double right);

/* The part number a dialog proposes, by dlg_part_no_filling_in_type: of the
   configuration file: 0 the given text, 1 the display part's short name,
   2 the text after its first "-", 3 after its first "_" (the whole name
   when there is none), 4 empty. 0 with an empty text when the key is
   missing. */
int fill_dlg_part_no(const char *config_path, const char *given, char *out, size_t size);

KX_END_C

#endif
