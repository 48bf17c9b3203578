/* File names the output commands make from sheet names. */
#ifndef KX_SHEET_FILE_NAMES_H
#define KX_SHEET_FILE_NAMES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sheet names become file names through MY_make_file_name_safe (my_func.h). */

/* The last backslash of a path in code page 936 (never the second byte of
   a double-byte character), or NULL. */
const char *sheet_last_backslash(const char *path);

#ifdef __cplusplus
}
#endif

#endif
