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

/* Common to the calls below: an object tag that is null or never made
   fails with UF_err_invalid_tag, a deleted one with UF_err_object_deleted; a
   null pointer argument fails with UF_err_bad_parameter_number_N (N its
   position). A failed call changes nothing, except where said. Changes join
   the undo log and mark the object's part modified. */

/* The object's type and subtype (uf_object_types.h); a part tag answers
   UF_part_type, subtype 0. */
KX_HOST_API int UF_OBJ_ask_type_and_subtype(tag_t object, int *type, int *subtype);
/* UF_OBJ_ALIVE for a live object or a loaded part, else UF_OBJ_DELETED
   (null and never-made tags too); never fails. */
KX_HOST_API int UF_OBJ_ask_status(tag_t object);
KX_HOST_API int UF_OBJ_ask_owning_part(tag_t object, tag_t *owning_part);
/* Whether the object is live and of a displayable type (one that has a
   layer and display properties); false for anything else, never fails. */
KX_HOST_API logical UF_OBJ_is_displayable(tag_t object);

/* Names: 1 to 30 bytes of code page 936 (UF_OBJ_NAME_BUFSIZE with the
   terminator); looked up without regard to case; several objects may bear
   one name. */
/* Names the object (a part tag names the part), replacing its name; an
   empty name takes it away; longer than 30 bytes: UF_err_name_too_long. */
KX_HOST_API int UF_OBJ_set_name(tag_t object, const char *name);
/* The object's name; an object without one fails with UF_err_no_name. */
KX_HOST_API int UF_OBJ_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]);
/* Takes the object's name away (no name already: no change, no failure). */
KX_HOST_API int UF_OBJ_delete_name(tag_t object);
/* Next object of the work part after *object (NULL_TAG: the first) that bears
   the name, in creation order; *object is NULL_TAG at the end, or at once for
   an empty name. No work part: UF_err_no_part. */
KX_HOST_API int UF_OBJ_cycle_by_name(const char *name, tag_t *object);
/* As UF_OBJ_cycle_by_name, in the given part (not loaded:
   UF_err_invalid_tag, or UF_err_object_deleted once closed) and only objects
   of the type; cycle_all is not used. */
KX_HOST_API int UF_OBJ_cycle_by_name_and_type(tag_t part, const char *name, int type,
                                              logical cycle_all, tag_t *object);
/* Next object of the type after object (NULL_TAG: the first), in creation
   order; NULL_TAG at the end or when the part is not loaded. Never fails. */
KX_HOST_API tag_t UF_OBJ_cycle_objs_in_part(tag_t part, int type, tag_t object);
/* Next object of the part of any type, faces and edges included, in creation
   order; NULL_TAG at the end or when the part is not loaded. Never fails. */
KX_HOST_API tag_t UF_OBJ_cycle_all(tag_t part, tag_t object);

/* Deletes the object with what belongs to it (a body's faces, edges and
   features). A face or edge of a live body cannot be deleted alone
   (UF_err_wrong_object_type). */
KX_HOST_API int UF_OBJ_delete_object(tag_t object);
/* UF_OBJ_delete_object for each object in order, each on its own: the ones
   that can go, go; statuses (when given, count entries) gets each one's
   code and the call returns the first failure's code, or 0. count 0 does
   nothing; negative: UF_err_bad_parameter_number_1. */
KX_HOST_API int UF_OBJ_delete_array_of_objects(int count, tag_t *objects, int *statuses);

/* Display properties. A face or edge answers its body's layer and blank
   status and its own colour, width, font and highlight. */
KX_HOST_API int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_t *props);
/* Colour 1..216 (else UF_err_bad_parameter_number_2). */
KX_HOST_API int UF_OBJ_set_color(tag_t object, int color);
/* Layer 1..256 (else UF_err_layer_invalid); faces and edges are on their
   body's layer (UF_err_wrong_object_type). */
KX_HOST_API int UF_OBJ_set_layer(tag_t object, int layer);
/* UF_OBJ_BLANKED or UF_OBJ_NOT_BLANKED (else UF_err_bad_parameter_number_2);
   for a face or edge its body is blanked or shown. */
KX_HOST_API int UF_OBJ_set_blank_status(tag_t object, int blank_status);
/* Width -1..13: the UF_OBJ_WIDTH_* values (else
   UF_err_bad_parameter_number_2). */
KX_HOST_API int UF_OBJ_set_line_width(tag_t object, int width);
/* Font 0..20: the UF_OBJ_FONT_* values and others a drawing may use (else
   UF_err_bad_parameter_number_2). */
KX_HOST_API int UF_OBJ_set_font(tag_t object, int font);
/* Translucency in per cent, 0 (opaque) to 100 (else
   UF_err_bad_parameter_number_2). */
KX_HOST_API int UF_OBJ_set_translucency(tag_t object, int translucency);
KX_HOST_API int UF_OBJ_ask_translucency(tag_t object, int *translucency);

#endif
