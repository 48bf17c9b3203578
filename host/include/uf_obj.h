/* Objects of a part: types, names, display properties, deletion, cycling. */
#ifndef KX_UF_OBJ_H
#define KX_UF_OBJ_H

#include "uf_defs.h"
#include "uf_object_types.h"

/* Object status */
#define UF_OBJ_DELETED 0
#define UF_OBJ_TEMPORARY 1
#define UF_OBJ_CONDEMNED 2
#define UF_OBJ_ALIVE 3

/* Blank status */
#define UF_OBJ_NOT_BLANKED 0
#define UF_OBJ_BLANKED 1

/* Highlight status */
#define UF_OBJ_NOT_HIGHLIGHTED 0
#define UF_OBJ_HIGHLIGHTED 1

/* Colours are 1 to 216; a few named ones */
#define UF_OBJ_MIN_COLOR 1
#define UF_OBJ_MAX_COLOR 216
#define UF_OBJ_GREEN 36
#define UF_OBJ_CYAN 211
#define UF_OBJ_BLUE 211
#define UF_OBJ_RED 186
#define UF_OBJ_YELLOW 6
#define UF_OBJ_WHITE 1

/* Line widths: the older three and the nine of later releases */
#define UF_OBJ_WIDTH_THIN 0
#define UF_OBJ_WIDTH_NORMAL 1
#define UF_OBJ_WIDTH_THICK 2
#define UF_OBJ_WIDTH_1 5
#define UF_OBJ_WIDTH_9 13

/* Fonts */
#define UF_OBJ_FONT_SOLID 1
#define UF_OBJ_FONT_DASHED 2
#define UF_OBJ_FONT_PHANTOM 3
#define UF_OBJ_FONT_CENTERLINE 4
#define UF_OBJ_FONT_DOTTED 5

typedef struct UF_OBJ_disp_props_s {
  int layer;
  int color;
  int blank_status;
  int line_width;
  int font;
  logical highlight_status;
} UF_OBJ_disp_props_t, *UF_OBJ_disp_props_p_t;

KX_HOST_API int UF_OBJ_ask_type_and_subtype(tag_t object, int *type, int *subtype);
KX_HOST_API int UF_OBJ_ask_status(tag_t object);
KX_HOST_API int UF_OBJ_ask_owning_part(tag_t object, tag_t *owning_part);
KX_HOST_API logical UF_OBJ_is_displayable(tag_t object);

/* Names: at most 30 bytes; looked up without regard to case. */
KX_HOST_API int UF_OBJ_set_name(tag_t object, const char *name);
KX_HOST_API int UF_OBJ_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]);
KX_HOST_API int UF_OBJ_delete_name(tag_t object);
/* Next object of the work part after *object (NULL_TAG: the first) that bears
   the name; *object is NULL_TAG at the end. */
KX_HOST_API int UF_OBJ_cycle_by_name(const char *name, tag_t *object);
KX_HOST_API int UF_OBJ_cycle_by_name_and_type(tag_t part, const char *name, int type,
                                              logical cycle_all, tag_t *object);
/* Next object of the type after object (NULL_TAG: the first); NULL_TAG at the end. */
KX_HOST_API tag_t UF_OBJ_cycle_objs_in_part(tag_t part, int type, tag_t object);
KX_HOST_API tag_t UF_OBJ_cycle_all(tag_t part, tag_t object);

KX_HOST_API int UF_OBJ_delete_object(tag_t object);
KX_HOST_API int UF_OBJ_delete_array_of_objects(int count, tag_t *objects, int *statuses);

KX_HOST_API int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_t *props);
KX_HOST_API int UF_OBJ_set_color(tag_t object, int color);
KX_HOST_API int UF_OBJ_set_layer(tag_t object, int layer);
KX_HOST_API int UF_OBJ_set_blank_status(tag_t object, int blank_status);
KX_HOST_API int UF_OBJ_set_line_width(tag_t object, int width);
KX_HOST_API int UF_OBJ_set_font(tag_t object, int font);
KX_HOST_API int UF_OBJ_set_translucency(tag_t object, int translucency);
KX_HOST_API int UF_OBJ_ask_translucency(tag_t object, int *translucency);

#endif
