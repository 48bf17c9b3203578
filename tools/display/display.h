/* Routines the display, layer and measurement commands share: picks, layer
   steps and categories, attribute copies, name labels and the session
   frame. Each returns 1 for success and 0 for failure unless it says
   otherwise. */
#ifndef KX_DISPLAY_H
#define KX_DISPLAY_H

#include "uf_defs.h"

KX_BEGIN_C

/* ---- Session ------------------------------------------------------------ */

/* Runs body between initialize and terminate, both reported under source;
   a failed start skips the body. */
void display_run_in_session(const char *source, void (*body)(void));
/* 1 when a part is displayed; else the message box with text, 0. */
int display_part_or_say(const char *text);

/* ---- Picks -------------------------------------------------------------- */

/* One point, curve or solid picked with the prompt, unhighlighted; 0 with
   the tag 0 on Back, Cancel or no pick. */
int MY_select_single_object(tag_t *object, const char *prompt);

/* ---- Objects ------------------------------------------------------------ */

/* The object's layer; 0 when the host cannot tell. */
int display_object_layer(const char *source, tag_t object);
/* 1 and the name in name (31 bytes) when the object has one; else "" and 0. */
int display_object_name(tag_t object, char name[31]);
/* The same telling a failed read from none: -1 (reported) when the host
   fails for another reason than a missing name. */
int display_read_object_name(tag_t object, char name[31]);
/* 1 when the object is a solid body (type 70, subtype 0, body type solid). */
int display_is_solid_body(tag_t object);
/* The same, -1 (reported) when the host cannot tell. */
int display_solid_body_state(tag_t object);
/* Every string, integer and real attribute of from set on to under the same
   title; other types are skipped. 1 unless a write failed. */
int display_copy_attributes(const char *source, tag_t from, tag_t to);
/* Names of the solid bodies among objects shown as temporary text above
   the middle of their boxes in the view "top"; every object unhighlighted. */
void MY_disp_solid_name_temp_text(tag_t *objects, int count);

/* ---- Measures ----------------------------------------------------------- */

/* The axis direction of a direction menu's item 1 to 6: +Z, -Z, -Y, +Y, +X,
   -X; 0 for another item. */
int display_axis_of_item(int item, double direction[3]);
/* The host's menu of the six direction items under the title, the item
   proposed first; 1 and the chosen item (1 to 6), 0 on Back or Cancel. */
int display_ask_axis_item(const char *title, const char *const items[6], int proposed, int *item);
/* The unit normal of the face at the middle of its parameter box; 0 after
   the fixed message of the call that failed ("uv ask err",
   "UF_MODL_ask_face_props"). */
int display_face_mid_normal(tag_t face, double normal[3]);
/* The smaller angle between two vectors in degrees, rounded to 3 decimals
   (0 to 180); 0 when the host cannot measure it. */
int display_angle_degrees(const double a[3], const double b[3], double *degrees);

/* The axis code of a face's normal for diagonals: 1 / -1 Z, 3 / -3 X,
   2 / -2 Y, tested in that order against DISPLAY_AXIS_THRESHOLD; a normal
   with no such component, or a face that is not planar, gives 1. */
int display_face_direction_code(tag_t face);
/* Draws the diagonal of the face's exact box, level on the axis of its
   normal (at a vertex of the face where it has one), on the face's layer;
   1 when the line was made. Failures are reported under source. */
int display_draw_face_diagonal(const char *source, tag_t face);

/* ---- Layers and categories ---------------------------------------------- */

/* The category of that name, or NULL_TAG. */
tag_t display_category_named(const char *source, const char *name);
/* Sets (on 1) or clears (on 0) the layer in the category's mask. */
int display_category_mark_layer(const char *source, tag_t category, int layer, int on);
/* The category of that name gains the layer; a new category holding only
   the layer is made when none exists. */
int display_category_add_layer(const char *source, const char *name, int layer);
/* Makes the layer next to the work layer (step +1 or -1) the work layer
   and the old one invisible; 0 without a change when the step would leave
   first..last. */
int display_step_work_layer(const char *source, int step, int first, int last);

/* Blanks (blank 1) or unblanks (0) the mould inserts (string attribute
   MR_NUMBER) and parts (integer attribute PART_COUNT) among the solids;
   other solids are left. */
void display_blank_inserts_and_parts(tag_t *solids, int count, int blank);
/* The display part's blanked solid bodies on the work layer or a
   selectable one, in host memory the caller frees; 0 after the catalogue
   message when memory runs out. */
int display_collect_blanked_solids(tag_t **solids, int *count);

/* The body of the work-layer step commands: texts[0] (no part displayed)
   and texts[1] (end of the layer range) from the command's block; one undo
   mark, then the step. */
struct MY_lang_block;
void display_layer_step_command(struct MY_lang_block *texts, int step);

KX_END_C

#endif
