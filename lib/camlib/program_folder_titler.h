/* Naming a programme group through the release's naming bridge. */
#ifndef KX_CAMLIB_PROGRAM_FOLDER_TITLER_H
#define KX_CAMLIB_PROGRAM_FOLDER_TITLER_H

#include "uf_defs.h"

KX_BEGIN_C

/* The release folder of the naming bridge below kx\application ("ug8", ...),
   NULL below 8 (named directly) and above 3000 (not named). */
const char *program_folder_titler_folder(double release);

/* 1 when the group got the name: below release 8 directly, else through the
   bridge of the release (a missing library or export is written to the
   listing window); 0 otherwise. */
int call_program_folder_titler(tag_t group, const char *name);

/* What the naming bridge exports. */
typedef void (*program_folder_titler_fn)(tag_t group, const char *name, int *named, int guard);

KX_END_C

#endif
