/* Attributes of objects: integer, real and string values under a title of up
   to 150 bytes, matched without regard to case. */
#ifndef KX_UF_ATTR_H
#define KX_UF_ATTR_H

#include "uf_defs.h"

#define UF_ATTR_MAX_TITLE_LEN 150
#define UF_ATTR_MAX_STRING_LEN 132

/* Attribute types */
#define UF_ATTR_bool 1
#define UF_ATTR_integer 2
#define UF_ATTR_real 3
#define UF_ATTR_time 4
#define UF_ATTR_null 5
#define UF_ATTR_string 6
#define UF_ATTR_any 7
#define UF_ATTR_reference 8

typedef struct UF_ATTR_value_s {
  int type;
  union {
    int integer;
    double real;
    char *string; /* assign: caller's text; read: host memory, free with UF_free */
  } value;
} UF_ATTR_value_t, *UF_ATTR_value_p_t;

KX_HOST_API int UF_ATTR_assign(tag_t object, const char *title, UF_ATTR_value_t value);
/* value->type is 0 when there is no such attribute (of the type asked). */
KX_HOST_API int UF_ATTR_read_value(tag_t object, const char *title, int type, UF_ATTR_value_t *value);
/* *type_found is 0 when none is found; type may be UF_ATTR_any. */
KX_HOST_API int UF_ATTR_find_attribute(tag_t object, int type, const char *title, int *type_found);
KX_HOST_API int UF_ATTR_delete(tag_t object, int type, const char *title);
KX_HOST_API int UF_ATTR_delete_all(tag_t object, int type);
KX_HOST_API int UF_ATTR_count_attributes(tag_t object, int type, int *count);
/* Walks the attributes of the type: *indx starts at 0 and is 0 again after the last. */
KX_HOST_API int UF_ATTR_cycle(tag_t object, int *indx, int type, char title[UF_ATTR_MAX_TITLE_LEN + 1],
                              UF_ATTR_value_t *value);

#endif
