/* What the insert lettering commands share: the text's letters upper-cased,
   the angle of a rotation type, the next text after an apply, the pick of a
   component's solid and the bare names of parts. */
#ifndef KX_INSERT_LETTERING_TEXT_H
#define KX_INSERT_LETTERING_TEXT_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

#define LETTERING_TEXT_BUFSIZE 256

/* The ASCII letters of the text upper-cased (two-byte characters kept). */
void lettering_upper_ascii(char *text);
/* The angle of rotation types 0 to 3 (0, 90, 180, 270); type 4 and any
   other keep the current angle. */
double rotation_type_angle(int type, double current);

/* How the next text came out. */
enum {
  NEXT_TEXT_MADE = 1,        /* text holds the next one */
  NEXT_TEXT_KEPT = 0,        /* ends in no letter a..y or digit: unchanged */
  NEXT_TEXT_AFTER_Z = -1,    /* ends in z or Z: unchanged (kz_text_add_1_02:) */
  NEXT_TEXT_TOO_LONG = -2    /* ends in more than 7 digits (kz_text_add_1_01:) */
};
/* The text after an apply: a last letter a..y/A..Y becomes the next letter;
   a trailing number goes up by one and keeps its digit count with leading
   zeros (A9 A10, A009 A010, A99 A100); text is changed only when made (a
   number that would no longer fit the buffer is refused as too long). */
int kz_text_next(char *text, size_t size);

/* One solid body picked with selection scope 4 (solids of components too),
   unhighlighted; 0 on Back, Cancel or no pick. A component's solid picked
   through its occurrence gives the solid, and that occurrence places it
   (lettering_solid_occurrence); an occurrence whose solid cannot be asked
   is shown with the catalogue's "ufusr_07:" and counts as no pick. */
int select_component_solid(tag_t *solid, const char *prompt, const char *catalogue);
/* Forgets the occurrence of the last pick: a command's run starts with none. */
void lettering_forget_pick(void);
/* 1 when the last select_component_solid had a pick that named no solid of
   a component (after its message), 0 when it gave a solid or was left. */
int lettering_pick_unusable(void);
/* The bare name (no folder, no extension) of the part; "" for none. */
void lettering_part_bare_name(tag_t part, char *name, size_t size);
/* The bare name of the part file of a component solid's first occurrence
   (its part occurrence's component data); "" when the solid has no
   occurrence in the displayed assembly (a solid of the displayed part). */
void lettering_component_part_name(tag_t solid, char *name, size_t size);

/* Component mode. A component solid is an object of its component's part,
   in that part's coordinates; its first occurrence in the displayed
   assembly places it. Sites are kept in the assembly's coordinates, and
   what is made in the component's part is carried back into the part's. */

/* The occurrence of the solid that places it: the one picked when the
   component pick named the solid through an occurrence, else its first;
   NULL_TAG when the solid has none. */
tag_t lettering_solid_occurrence(tag_t solid);
/* The part occurrence of that occurrence; NULL_TAG when the solid has none. */
tag_t lettering_component_occurrence(tag_t solid);
/* The transform (twelve values, uf_trns.h) that carries the component
   part's coordinates into the assembly's; 0 and the identity when the
   solid has no occurrence. */
int lettering_component_placement(tag_t solid, double placement[12]);
/* component_transform_to_part: the placement transform composed with the
   inverse of the component's (the inverse acts after it), so that it
   places objects in the component part's own coordinates; left as it is
   when the solid has no occurrence. */
void component_transform_to_part(tag_t solid, double transform[12]);
/* A point (with the translation) or a direction (without) by a transform. */
void lettering_map_point(const double transform[12], const double point[3], double out[3]);
void lettering_map_direction(const double transform[12], const double direction[3], double out[3]);
/* The inverse of a rigid transform (rotation and translation). */
void lettering_invert_rigid(const double transform[12], double inverse[12]);
/* Makes the first occurrence of the solid the work occurrence, the work
   part before it in *work; 0 (nothing changed) when the solid has no
   occurrence or the host refuses. */
int lettering_enter_component(tag_t solid, tag_t *work);
/* The work part remembered by lettering_enter_component made the work part
   again (nothing when it already is). */
void lettering_leave_component(tag_t work);

KX_END_C

#endif
