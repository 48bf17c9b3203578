/* Undo marks. Undoing to a mark restores everything a command can change:
   objects, geometry, attributes, names, display, layers, the WCS. */
#ifndef KX_UF_UNDO_H
#define KX_UF_UNDO_H

#include "uf_defs.h"

typedef int UF_UNDO_mark_id_t;
typedef enum { UF_UNDO_visible = 0, UF_UNDO_invisible = 1 } UF_UNDO_mark_visibility_t;

KX_HOST_API int UF_UNDO_set_mark(UF_UNDO_mark_visibility_t visibility, const char *name, UF_UNDO_mark_id_t *mark_id);
KX_HOST_API int UF_UNDO_undo_to_mark(UF_UNDO_mark_id_t mark_id, const char *name);
/* Back to the most recent mark, which stays. */
KX_HOST_API int UF_UNDO_undo_to_last_mark(void);
/* Back to the most recent visible mark, which stays. */
KX_HOST_API int UF_UNDO_undo_to_next_vis_mark(void);
KX_HOST_API int UF_UNDO_delete_mark(UF_UNDO_mark_id_t mark_id, const char *name);
KX_HOST_API int UF_UNDO_delete_all_marks(void);
KX_HOST_API int UF_UNDO_ask_mark_exist(UF_UNDO_mark_id_t mark_id, const char *name, logical *exists);

#endif
