/* The drafting defaults the layout and label commands put in force before
   they write notes. */
#ifndef KX_DRF_DEFAULTS_H
#define KX_DRF_DEFAULTS_H

#include "uf_defs.h"

KX_BEGIN_C

/* Sets the note preferences the shop's sheets use (fixed integer settings,
   sizes that were left unset, lettering spacing) and writes them back; they
   are not restored. 1; 0 when the preferences cannot be read or written
   (reported). */
int set_default_drf_preferences(void);

KX_END_C

#endif
