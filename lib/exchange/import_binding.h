/* The import bridges bound by path for one call (batch conversion). */
#ifndef KX_IMPORT_BINDING_H
#define KX_IMPORT_BINDING_H

#include "uf_defs.h"

KX_BEGIN_C

/* Release folders below kx\application of the two import bridges, or NULL
   outside their tables. */
const char *MY_iso_exchange_reader_folder(double release);
const char *MY_kernel_body_reader_folder(double release);

/* Translates step_base + ".stp" into step_base + ".prt" through the bridge
   of the running release (or, outside its table, the host's importer in
   this process). 1 when the part file exists afterwards; 0 after a line in
   the listing window when the library or its function is missing or when
   nothing was written. */
int bind_iso_exchange_reader(const char *step_base);

KX_END_C

#endif
