/* File names the output commands make from sheet names. */
#ifndef KX_SHEET_FILE_NAMES_H
#define KX_SHEET_FILE_NAMES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The name as a file name that stays in its folder (code page 936, out of
   size bytes): separators, the drive colon, the other characters a file
   name cannot hold and control bytes become "_", a name of points only
   becomes underscores; both bytes of a double-byte character are kept. 1
   when the name changed. */
int sheet_safe_file_name(const char *name, char *out, size_t size);

/* The last backslash of a path in code page 936 (never the second byte of
   a double-byte character), or NULL. */
const char *sheet_last_backslash(const char *path);

#ifdef __cplusplus
}
#endif

#endif
