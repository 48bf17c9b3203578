/* The ordinate-offset edition's hook record for the sheet library. */
#ifndef KX_OFFSETS_EDITION_H
#define KX_OFFSETS_EDITION_H

#include "sheet_run.h"

/* The edition's hooks with the entry's own session steps (sheet_run_hooks:
   session_prepared, session_given_back); kept for the load. */
const sheet_edition *offsets_edition(int (*session_prepared)(void), void (*session_given_back)(void));

/* The sheet's direction-block note "k/n" at the configured point and size
   (require_elec_edm_mach_dir_note and its three keys, read once per run);
   1 when made or switched off, 0 when a key is missing. */
int create_elec_edm_mach_dir_note(int block, int blocks);

#endif
