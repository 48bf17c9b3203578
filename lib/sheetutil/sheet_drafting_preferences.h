/* The drafting preferences the sheet commands' drawings are made with. */
#ifndef KX_SHEETUTIL_SHEET_DRAFTING_PREFERENCES_H
#define KX_SHEETUTIL_SHEET_DRAFTING_PREFERENCES_H

#include "uf_defs.h"

KX_BEGIN_C

/* The work part's dimension and text preferences of the sheets: arrow
   length 3.175 and arrow angle factor 1.2 where they are below 0.01, the
   lettering's character spacing 0.1. Host failures are reported. */
void set_sheet_drafting_preferences(void);

KX_END_C

#endif
