/* The font option menu of the label commands: the part's fonts with the
   names shops know them by. */
#ifndef KX_FONT_OPTION_MENU_H
#define KX_FONT_OPTION_MENU_H

#include "uf_defs.h"

KX_BEGIN_C

#define FONT_MENU_TEXT_BUFSIZE 96

/* One entry of the menu: its position (0 is the empty entry), the font's
   number in the part's table (0 for the empty entry) and its text. */
typedef struct font_menu_entry {
  int position;
  int font;
  char text[FONT_MENU_TEXT_BUFSIZE];
} font_menu_entry;

typedef struct font_menu {
  font_menu_entry *entries; /* malloc'd; font_menu_free */
  int count;
} font_menu;

/* Fills the option item with "空的" and the work part's fonts (each name
   once, compared without regard to case, in table order; blockfont and
   Arial Unicode MS marked " (中文岚拓)", chinesef " (中文)", chineset
   " (繁体)"); from release 8 on Arial Unicode MS is added to the table when
   missing and listed right behind blockfont. Selects the entry whose text
   is chosen (the empty entry when none is). 1 with the menu kept in *menu
   for the caller; 0 when the part has no font table or memory runs out. */
int set_font_option_menu(const char *source, int dialog_id, const char *item, const char *chosen, font_menu *menu);

/* The entry at a menu position, or NULL. */
const font_menu_entry *font_menu_at(const font_menu *menu, int position);

void font_menu_free(font_menu *menu);

KX_END_C

#endif
