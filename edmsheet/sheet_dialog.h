/* Shared by the sheet dialog's sources: item access under the command's
   name, the dialog's catalogue texts, the font list and the sensitivity
   rules that OK and the constructor run too. */
#ifndef KX_SHEET_DIALOG_H
#define KX_SHEET_DIALOG_H

#include "burn_sheet_composer_dlg_kx_items.h"
#include "sheet_run.h"

#define SHEET_ITEM(name) BURN_SHEET_COMPOSER_##name

/* The texts "draw_dlg_01:" .. "draw_dlg_12:", read by the constructor. */
const char *sheet_dialog_text(int number);

int sheet_ask_int(int dialog_id, const char *item);
double sheet_ask_real(int dialog_id, const char *item);
void sheet_ask_text(int dialog_id, const char *item, char *text, size_t size);
void sheet_set_int(int dialog_id, const char *item, int value);
void sheet_set_text(int dialog_id, const char *item, const char *text);
void sheet_set_sensitive(int dialog_id, const char *item, int sensitive);

/* A catalogue text of the command into text; 0 when it is missing (the
   reader has shown its box). */
int sheet_text(const char *key, char text[FRAME_TEXT_BUFSIZE]);
/* Shows a catalogue text of the command; 0 when it is missing. */
int sheet_show(const char *key);

/* Fills the font menus item1 and item2 (either may be null) from the work
   part's font table, "set_font_option_menu_01:" .. "_04:" of the sheet
   catalogue naming the Chinese fonts and the heading, and chooses the
   wanted names (none found: the heading). 0 when a text or the font table
   is missing. The list stays until sheet_forget_font_list. */
int sheet_set_font_option_menu(int dialog_id, const char *item1, const char *item2, const char *wanted1,
                               const char *wanted2);
/* Empties the font list the menus were filled from. */
void sheet_forget_font_list(void);

/* The host font number of menu item (0 is the menu's heading: 0). */
int sheet_font_number_of_item(int item);
/* The shown name of menu item, "" for the heading and outside the list. */
const char *sheet_font_name_of_item(int item);

/* The mould number a sheet dialog proposes, by "dlg_mold_no_filling_in_type:"
   of config_path (the rules of sheet_fill_mold_no, from the saved text and
   the display part's name and path); 0 when the key is missing. */
int sheet_fill_dlg_mold_no(const char *config_path, const char *saved, char *out, size_t size);

/* TOGGLE_23 and the other sensitivity rules, as their callbacks run them. */
void sheet_apply_sensitivity(int dialog_id);

#endif
