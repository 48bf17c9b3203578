/* The font list behind every font option menu: the work part's fonts, each
   name once, with the texts the shops know them by. The commands build
   their menus (the first entry, the chosen one) from it. */
#ifndef KX_FONT_LIST_H
#define KX_FONT_LIST_H

#include "uf_defs.h"

KX_BEGIN_C

enum {
  MY_FONT_LIST_MAX = 499,      /* a menu lists at most this many fonts */
  MY_FONT_TEXT_BUFSIZE = 201,  /* an entry's text: up to 200 bytes */
  MY_FONT_NAME_BUFSIZE = 64    /* the host's font name (UF_UGFONT_NAME_BUFSIZE) */
};

/* What a command's list shows. suffix: appended as it stands to the
   entries named blockfont, Arial Unicode MS, chinesef and chineset (names
   compared without case; NULL or "" for none). From release 8 on:
   add_arial asks the part's table for the standard font Arial Unicode MS
   when no entry has that name, and its entry shows added_arial_text (NULL:
   the name and its suffix); arial_after_blockfont moves the first entry
   whose text holds "Arial Unicode MS" to just behind the first whose text
   holds "blockfont" (both without case). */
typedef struct MY_font_list_rules {
  const char *suffix[4];
  int add_arial;
  const char *added_arial_text;
  int arial_after_blockfont;
} MY_font_list_rules;

typedef struct MY_font_list_entry {
  int font;                         /* its number in the part's font table */
  char name[MY_FONT_NAME_BUFSIZE];  /* as the table has it */
  char text[MY_FONT_TEXT_BUFSIZE];  /* as the menu shows it */
} MY_font_list_entry;

/* The entries of names (names[i] is font i + 1; NULL or "" passed over),
   each name once without regard to case, in table order, with the rules'
   suffixes, at most capacity. The count. */
int MY_font_list_from_names(const char *const *names, int count, const MY_font_list_rules *rules,
                            MY_font_list_entry *out, int capacity);
/* Moves the first entry whose text holds "Arial Unicode MS" to just
   behind the first whose text holds "blockfont" (without case); nothing
   when either is missing. */
void MY_font_list_arial_after_blockfont(MY_font_list_entry *entries, int count);
/* The work part's font list by the rules, at most capacity and
   MY_FONT_LIST_MAX entries, into *entries (malloc'd; the caller frees).
   The count (0 when the table names no font); 0 with *entries NULL when
   the part has no font table or a name of it cannot be read; -1 when memory
   runs out. Host calls are reported under source. */
int MY_font_list_read(const char *source, const MY_font_list_rules *rules, int capacity,
                      MY_font_list_entry **entries);
/* A font option menu filled from the list MY_font_list_read gives by the
   rules: its entries set (the menu is left alone when the list is empty)
   and the entry whose text equals chosen selected, else the first. The
   count and *entries as MY_font_list_read gives them (the caller frees). */
int MY_font_menu_fill(const char *source, int dialog_id, const char *item, const MY_font_list_rules *rules,
                      int capacity, const char *chosen, MY_font_list_entry **entries);

KX_END_C

#endif
