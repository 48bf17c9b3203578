/* Folder listing and file-name splitting. Paths are Windows paths. */
#ifndef KX_UF_CFI_H
#define KX_UF_CFI_H

#include "uf_defs.h"

/* Starts a listing of the folder's entries that match the pattern ("*.prt",
   "*" ...). options and kind are accepted as the commands pass them.
   0 on success, a negative value when the folder cannot be read. */
KX_HOST_API int uc4508(const char *folder, int options, int kind, const char *pattern);
/* Moves to the next entry: 0 there is one, 1 the listing has ended,
   2 no listing is open. */
KX_HOST_API int uc4518(void);
/* The current entry's path (folder, a backslash, the entry's name). */
KX_HOST_API int uc4519(char name[MAX_FSPEC_SIZE + 1]);
/* Ends the listing. */
KX_HOST_API int uc4548(void);

/* Splits a file path. option 1: the folder (without a trailing
   separator), 2: the file name without its extension, 3: the file name with
   it, 4: the extension without its point. */
KX_HOST_API int uc4574(const char *file_spec, int option, char *out);

#endif
