/* The work-frame edition's hook record for the sheet library. */
#ifndef KX_USERFRAME_EDITION_H
#define KX_USERFRAME_EDITION_H

#include "sheet_run.h"

/* The edition's hooks with the entry's own session steps (sheet_run_hooks:
   session_prepared, session_given_back); kept for the load. */
const sheet_edition *userframe_edition(int (*session_prepared)(void), void (*session_given_back)(void));

/* The run's model views for the sheet frame csys, whatever its axes:
   EDM_TOP_VIEW along the frame, EDM_ISO_VIEW and EDM_ELEC_TOP_VIEW from it,
   each an existing view of that orientation when there is one; *site is
   the frame's orientation code, which the insert-view builders work with.
   1, or 0 after the message (a frame without a code among them). */
int userframe_model_views(tag_t csys, tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view, int *site);

#endif
