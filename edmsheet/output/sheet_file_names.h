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

#ifdef __cplusplus
}
#endif

#endif
