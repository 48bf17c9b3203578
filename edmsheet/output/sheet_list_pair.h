/* The pair of sheet lists on the print and export dialogs: the available
   sheets (left) and the chosen ones (right, in the order they are handled),
   moved between the lists, moved up and down in blocks, and sorted by name
   or by head and trailing number. Each command embeds one pair with its own
   name width and catalogue. */
#ifndef KX_SHEET_LIST_PAIR_H
#define KX_SHEET_LIST_PAIR_H

#include "uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The widest sheet name any command keeps (the print command's). */
#define SHEET_NAME_MAX 383
/* Name widths of the two commands. */
#define SHEET_NAME_WIDTH_PRINT 383
#define SHEET_NAME_WIDTH_EXPORT 127

typedef struct {
  tag_t drawing;
  char name[SHEET_NAME_MAX + 1];
  char head[SHEET_NAME_MAX + 1];   /* the name before its trailing number */
  int number;                      /* the trailing number, 0 when none */
} sheet_entry;

typedef struct {
  sheet_entry *items;
  int count;
  int capacity;
} sheet_list;

/* ---- list operations (no dialog) ---- */

/* Appends a sheet; its head and number from the workflow's name split. 0
   when the name is longer than name_width bytes (nothing added) or memory
   runs out. */
int sheet_list_append(sheet_list *list, tag_t drawing, const char *name, int name_width);
/* Frees the entries; the list is then empty. */
void sheet_list_free(sheet_list *list);
/* Moves, for each text in turn, the first entry of `from` whose name equals
   it without regard to case to the end of `to`. Answers how many texts had
   no entry. */
int sheet_list_move_named(sheet_list *from, sheet_list *to, const char *const *texts, int count);
/* Sorts stably: by_number 0 by name (bytes unsigned, case significant),
   else by head, then by number. 0 when memory runs out (list unchanged). */
int sheet_list_sort(sheet_list *list, int by_number);

/* Results of sheet_list_shift. */
enum {
  SHEET_SHIFT_MOVED = 0,
  SHEET_SHIFT_ALL_SELECTED = -1, /* nothing to do, nothing to say */
  SHEET_SHIFT_SPLIT_REFUSED = 1, /* holds the first and the last entry but is no split block */
  SHEET_SHIFT_TOP_REFUSED = 2,   /* holds the first entry but is no top block */
  SHEET_SHIFT_BOTTOM_REFUSED = 3,/* holds the last entry but is no bottom block */
  SHEET_SHIFT_MIDDLE_REFUSED = 4 /* not one run of entries */
};
/* Moves the block of the selected texts (each taken as the first entry not
   yet taken whose name equals it without regard to case) one place up
   (up 1) or down (up 0), as the dialog's arrows do. */
int sheet_list_shift(sheet_list *list, const char *const *selected, int count, int up);

/* ---- the pair on a dialog ---- */

typedef struct {
  sheet_list available;   /* MULTI_LIST_0 */
  sheet_list chosen;      /* MULTI_LIST_1 */
  int name_width;         /* SHEET_NAME_WIDTH_PRINT or _EXPORT */
  const char *source;     /* the command's name, for call reports */
  const char *catalogue;  /* the command's catalogue file */
} sheet_list_pair;

/* Fills the pair from the work part's drawings, sorted by sort_key
   (RADIO_16: 0 by name), all chosen, and shows both lists. On a failure
   the catalogue text for it is shown and both lists stay empty. A name
   longer than the width is left out and named in a message. */
void sheet_list_pair_fill(sheet_list_pair *pair, int dialog_id, int sort_key);
/* The action of the list button `item` (ACTION_1 .. ACTION_10); 0 when
   item is no list button. */
int sheet_list_pair_button(sheet_list_pair *pair, int dialog_id, const char *item);
/* The icons of the ten list buttons (ACTION_1 .. ACTION_10). */
void sheet_list_pair_set_icons(const sheet_list_pair *pair, int dialog_id);
/* Frees both lists. */
void sheet_list_pair_free(sheet_list_pair *pair);

#ifdef __cplusplus
}
#endif

#endif
