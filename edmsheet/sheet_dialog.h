/* Shared by the sheet dialog's sources: item access under the command's
   name, the dialog's catalogue texts, the font list and the sensitivity
   rules that OK and the constructor run too. */
#ifndef KX_SHEET_DIALOG_H
#define KX_SHEET_DIALOG_H

#include "burn_sheet_composer_dlg_kx_items.h"
#include "sheet_font_menu.h"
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

/* The font menus by the library's own list, for the dialogs that keep no
   sheet_font_menu of their own (sheet_font_menu.h): sheet_fill_font_menus,
   sheet_font_menu_number and sheet_font_menu_name over that list, which
   stays until sheet_forget_font_list. */
int sheet_set_font_option_menu(int dialog_id, const char *item1, const char *item2, const char *wanted1,
                               const char *wanted2);
void sheet_forget_font_list(void);
int sheet_font_number_of_item(int item);
const char *sheet_font_name_of_item(int item);

/* The mould number a sheet dialog proposes, by "dlg_mold_no_filling_in_type:"
   of config_path (the rules of sheet_fill_mold_no, from the saved text and
   the display part's name and path); 0 when the key is missing. */
int sheet_fill_dlg_mold_no(const char *config_path, const char *saved, char *out, size_t size);

/* TOGGLE_23 and the other sensitivity rules, as their callbacks run them. */
void sheet_apply_sensitivity(int dialog_id);

#endif
