/* What every sheet dialog fills the same way (library burn_sheet_core): the
   mould-number proposal and the two font menus. The fonts a dialog's menus
   list are kept by the dialog that fills them (its run record), so that what
   one dialog listed never answers for another. */
#ifndef KX_SHEET_DIALOG_FILL_H
#define KX_SHEET_DIALOG_FILL_H

#include <cstddef>
#include <string>
#include <vector>

/* One font of the menus: the host font number and the name shown. */
struct sheet_font_entry {
  int font = 0;
  std::string name;
};

/* Menu item i (1-based; 0 is the heading) is fonts[i - 1]. */
struct sheet_font_menu {
  std::vector<sheet_font_entry> fonts;
};

/* Fills the font menus item1 and item2 (either may be null) of the dialog
   from the work part's font table, "set_font_option_menu_01:" .. "_04:" of
   the sheet catalogue naming the Chinese fonts and the heading, chooses the
   wanted names (none found: the heading) and keeps the list in menu. 0 when
   a text or the font table is missing. */
int sheet_fill_font_menus(sheet_font_menu *menu, int dialog_id, const char *item1, const char *item2,
                          const char *wanted1, const char *wanted2);
/* The host font number of a menu item (the heading and items outside the
   list: 0). */
int sheet_font_menu_number(const sheet_font_menu *menu, int item);
/* The shown name of a menu item, "" for the heading and outside the list. */
const char *sheet_font_menu_name(const sheet_font_menu *menu, int item);

/* The font menus by the library's own list, for the dialogs that keep no
   sheet_font_menu of their own: sheet_fill_font_menus, sheet_font_menu_number
   and sheet_font_menu_name over that list, which stays until
   sheet_forget_font_list. */
int sheet_set_font_option_menu(int dialog_id, const char *item1, const char *item2, const char *wanted1,
                               const char *wanted2);
void sheet_forget_font_list(void);
int sheet_font_number_of_item(int item);
const char *sheet_font_name_of_item(int item);

/* The mould number a sheet dialog proposes, by "dlg_mold_no_filling_in_type:"
   of config_path (the rules of sheet_fill_mold_no, from the saved text and
   the display part's name and path); 0 when the key is missing. */
int sheet_fill_dlg_mold_no(const char *config_path, const char *saved, char *out, size_t size);

#endif
