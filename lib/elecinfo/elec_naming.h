/* Electrode names shared by the naming, listing and part-information
   commands: numbered names and their width, the name characters, splitting a
   name into sections and joining them again, which bodies count as
   electrodes, the clash of one name on two layers, the layer category named
   after an electrode, and the temporary text that shows names.
   Routines that call the host take the calling deliverable's name first, so
   a failed call is reported under the command that made it. */
#ifndef KX_ELEC_NAMING_H
#define KX_ELEC_NAMING_H

#include <stddef.h>

#include "dialog_runner.h"
#include "elecinfo_limits.h"
#include "uf_defs.h"

KX_BEGIN_C

/* ---- Numbered names (no host calls) ------------------------------------ */

/* Results of format_numbered_name. */
enum {
  NUMBERED_OK = 1,
  NUMBERED_TOO_WIDE = 2, /* width above 7: written without zeros */
  NUMBERED_NO_ROOM = 0   /* the name does not fit into out; out is empty */
};
/* Writes head, the zeros that bring number to width (widths 2 to 7; none
   for 0 and 1 or when the number has the digits already), then number.
   number may be up to the largest 64-bit value; out holds size bytes. */
int format_numbered_name(const char *head, long long number, int width, char *out, size_t size);

/* The part name after (step +1) or before (step -1) name: the head keeps the
   number's leading zeros (A009 gives A0010) and is cut to 27 bytes. 1 and
   next; 0 when the name does not end in a digit, or the number would fall
   below 1 (next untouched). */
int step_part_name(const char *name, int step, char *next, size_t size);

/* 1 when the name holds a blank. */
int name_has_blank(const char *name);
/* 1 when every byte is an ASCII letter or digit or one of "-", "_", ".". */
int name_chars_allowed(const char *name);

/* ---- Sections of a name (no host calls) --------------------------------- */

typedef struct name_sections {
  int count;                                        /* 0 to 8 */
  char section[ELECINFO_MAX_SECTIONS][ELECINFO_SECTION_BUFSIZE];
} name_sections;

/* Cuts name at every separator: each piece before a separator is a section
   (empty ones too), the piece after the last one only when not empty; at
   most eight, pieces after the eighth dropped. 0 when a section does not fit
   its field (the record is then empty). */
int split_name_sections(const char *name, char separator, name_sections *out);

/* What build_spliced_name is to join. take[i] chooses section i + 1. */
typedef struct splice_rule {
  int all_sections;    /* the whole old name instead of chosen sections */
  int take[ELECINFO_MAX_SECTIONS];
  char separator;
  const char *head;    /* NULL: none */
  const char *tail;    /* NULL: none */
} splice_rule;
/* Results of build_spliced_name. */
enum { SPLICE_OK = 1, SPLICE_MISSING_SECTION = 2, SPLICE_NO_ROOM = 0 };
/* The new name from the old name's sections by the rule. On
   SPLICE_MISSING_SECTION *missing is the 1-based ticked section the name
   lacks. out holds size bytes. */
int build_spliced_name(const char *old_name, const name_sections *sections, const splice_rule *rule, char *out,
                       size_t size, int *missing);

/* Among count names with their layers, the first pair (by the earlier index,
   then the later) with equal names on different layers: 1 and their
   indexes; 0 when there is none. The names are compared as bytes. */
int find_name_on_two_layers(const char *const *names, const int *layers, int count, int *first, int *second);

/* 1 when the three sizes of b equal those of a in one of the six orders,
   each within tol, ends included. */
int sizes_match_any_order(const double a[3], const double b[3], double tol);

/* ---- Electrodes, names and categories (host) ---------------------------- */

/* A solid body (not a sheet), not blanked, without the text attributes
   IS_CLAMP and IS_ELEC_BOT_BLOCK: what the naming commands name. 1, 0, or
   -1 when a marker's look-up failed (reported). */
int is_namable_electrode(const char *source, tag_t object);
/* A solid body (not a sheet), not blanked: what the listings list. */
int is_listed_electrode(const char *source, tag_t object);
/* A solid body whose body type is solid, blanked or not. */
int is_solid_body(const char *source, tag_t object);
/* The object's layer, or -1 when it cannot be asked. */
int object_layer(const char *source, tag_t object);
/* 1 and the name when the object has one; 0 and an empty text when it has
   none; -1 and an empty text when the host fails the read (reported): a
   name that cannot be read is not "none", so a caller that names, lists or
   decides by it stops that step. name holds UF_OBJ_NAME_BUFSIZE bytes. */
int ask_object_name(tag_t object, char *name);
/* Replace the object's text or real attribute of the title; 0 when the host
   refused the removal or the value (reported under source). */
int set_text_attr_reported(const char *source, tag_t object, const char *title, const char *text);
int set_real_attr_reported(const char *source, tag_t object, const char *title, double value);

/* The bodies picked for a run, in host memory the record owns. */
typedef struct solid_pick {
  tag_t *solids;
  int count;
} solid_pick;
/* Frees the pick kept in the record and keeps solids (count of them, host
   memory; NULL and 0 keep none). */
void replace_solid_pick(solid_pick *pick, tag_t *solids, int count);

/* The next solid body of the work part after *cursor (NULL_TAG: from the
   start) that bears the name on a layer other than layer: 1 with *cursor
   and *other_layer set; 0 at the end. */
int next_solid_named_elsewhere(const char *source, const char *name, int layer, tag_t *cursor, int *other_layer);
/* 1 when no solid body of the work part bears the name. */
int solid_name_free(const char *source, const char *name);

/* The layer category named exactly like the electrode gains the layer (one
   is made with that layer alone when missing). An empty name shows the box
   "have not elec name". 1 when the category holds the layer afterwards. */
int set_elec_layer_category(const char *source, const char *name, int layer);
/* Deletes every named layer category of the display part, except "ALL",
   whose layer set holds any layer from first to last; answers how many went.
   At most ELECINFO_MAX_CATEGORIES are looked at. */
int delete_layer_categories_in_range(const char *source, int first, int last);

/* Shows each solid body's name as temporary text in the view "top", lift mm
   above the top of its box, in colour 7 with the first object's display
   properties. Sheet bodies are skipped; an unnamed solid shows nothing. */
void disp_solid_name_temp_text(const char *source, const tag_t *solids, int count, double lift);

/* A warning question with two buttons; 1 only when the first is pressed. */
int ask_warning_two_buttons(const char *question, const char *yes_label, const char *no_label);

/* ---- The set / view / delete menu ------------------------------------- */

/* A command's three-item menu: its texts in the catalogue, the undo mark it
   sets before the menu (NULL: none) and the action of each item. */
typedef struct elecinfo_menu {
  const char *source;        /* failed calls are reported under this name */
  const char *catalogue;
  const char *item_keys[3];
  const char *title_key;
  const char *no_part_key;   /* shown when no part is displayed */
  const char *undo_name;     /* the visible undo mark's name, or NULL */
  void (*actions[3])(void);
} elecinfo_menu;

/* Offers the menu until Back or Cancel, the last chosen item preselected,
   running the chosen item's action each time. */
void elecinfo_offer_menu(const char *title, const char *const entries[3], void (*const actions[3])(void));
/* Reads the item texts and the title (nothing happens when one is missing),
   shows no_part_key without a displayed part, sets the undo mark, checks the
   release, then offers the menu (elecinfo_offer_menu). */
void elecinfo_run_menu(const elecinfo_menu *menu);

/* ---- Steps the commands' dialogs share on the frame's runner ---------- */

/* A command's dialog for the runner: its name for failed calls and its
   dialog file, every step and flag empty. */
void elecinfo_dialog_init(MY_dialog *dialog, const char *source, const char *dialog_file);
/* As elecinfo_dialog_init, with the record remembered in state_file: read
   when the dialog opens, written when it closes (a failed write says so). */
void elecinfo_remembered_dialog_init(MY_dialog *dialog, const char *source, const char *dialog_file,
                                     MY_dlg_record *record, const char *state_file);

/* The dialog closes (Back, Cancel, an OK that only closes). */
int elecinfo_close_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
/* The dialog stays open (an OK or a button with nothing to do). */
int elecinfo_stay_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

KX_END_C

#endif
