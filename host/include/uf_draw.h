/* The drawing display state of the displayed part: whether the modelling
   view or a drawing is shown. It belongs to the part's state (kept by the
   part file and by undo); a new part shows the modelling view. */
#ifndef KX_UF_DRAW_H
#define KX_UF_DRAW_H

#include "uf_defs.h"

#define UF_DRAW_MODEL_DISPLAY 1     /* the modelling view is shown */
#define UF_DRAW_DRAWING_DISPLAY 2   /* a drawing is shown */

KX_HOST_API int UF_DRAW_ask_display_state(int *draw_state);
/* draw_state UF_DRAW_MODEL_DISPLAY or UF_DRAW_DRAWING_DISPLAY. */
KX_HOST_API int UF_DRAW_set_display_state(int draw_state);

#endif
