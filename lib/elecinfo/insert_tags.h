/* Shared and owning insert tags: one design in two editions. Each edition
   writes a pair of text attributes on electrode bodies, the mould number
   and the insert number an electrode serves, typed or taken from an insert
   that carries MODEL_NUMBER and MR_NUMBER; a menu offers set (dialog), view
   (listing window) and delete. The editions differ in their titles, files
   and where their texts come from, all held in one record. */
#ifndef KX_INSERT_TAGS_H
#define KX_INSERT_TAGS_H

#include "uf_defs.h"

KX_BEGIN_C

/* The edition's texts, by use. */
enum {
  TAG_TEXT_MENU_SET, TAG_TEXT_MENU_VIEW, TAG_TEXT_MENU_DELETE, TAG_TEXT_MENU_TITLE, TAG_TEXT_NO_PART,
  TAG_TEXT_SET_PROMPT, TAG_TEXT_INSERT_PROMPT, TAG_TEXT_INSERT_NEITHER, TAG_TEXT_INSERT_NO_MOULD,
  TAG_TEXT_INSERT_NO_NUMBER, TAG_TEXT_MOULD_EMPTY, TAG_TEXT_NUMBER_EMPTY,
  TAG_TEXT_ASK_MOULD_BEFORE, TAG_TEXT_ASK_MOULD_AFTER, TAG_TEXT_ASK_NUMBER_BEFORE, TAG_TEXT_ASK_NUMBER_AFTER,
  TAG_TEXT_VIEW_PROMPT, TAG_TEXT_VIEW_NAME, TAG_TEXT_VIEW_NO_NAME, TAG_TEXT_VIEW_MOULD, TAG_TEXT_VIEW_NO_MOULD,
  TAG_TEXT_VIEW_NUMBER, TAG_TEXT_VIEW_NO_NUMBER, TAG_TEXT_DELETE_PROMPT, TAG_TEXT_DELETE_QUESTION,
  TAG_TEXT_COUNT
};

/* One edition. texts: a catalogue key per use when catalogue is not NULL,
   else the fixed text itself. */
typedef struct insert_tag_edition {
  const char *source;          /* the deliverable: failures are reported under it */
  const char *mould_title;     /* M */
  const char *number_title;    /* R */
  const char *state_name;      /* the state file's name in the folder temp */
  const char *dialog;          /* the dialog file */
  const char *item_mould;      /* STR_0, STR_1, ACTION_2 of the edition's dialog */
  const char *item_number;
  const char *item_take;
  const char *catalogue;       /* NULL: texts are fixed */
  const char *texts[TAG_TEXT_COUNT];
  int report_init_failure;     /* 1: a failed initialisation goes to the call report */
} insert_tag_edition;

/* The command's whole run: initialise, check the part, undo mark, release
   guard, then the menu until Back or Cancel. */
void run_insert_tag_command(const insert_tag_edition *edition);

/* The three-button question (yes, back, no): 1, 2 or 3; 0 when the box
   could not be shown. */
int ask_yes_back_no_answer(const char *source, const char *question);

KX_END_C

#endif
