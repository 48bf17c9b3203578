/* The sheet dialogs' two font menus over the work part's font table. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "font_list.h"
#include "frame_limits.h"
#include "my_func.h"
#include "sheet_context.h"
#include "sheet_dialog_fill.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_ui.h"

namespace {

// Fills one or two dialog menus with a leading non-font entry and the fonts read from the font
// table, then turns a chosen item number back into a font number or name. The lookups use the list
// kept by the last fill, so a fill must come first. Callers either pass their own menu or share
// s_library_menu through the wrappers at the end.
const char *const kSource = UF_CALL_SOURCE;

using FontEntry = sheet_font_entry;

/* The menus of the dialogs that still fill them by the library's own list
   (sheet_set_font_option_menu). */
sheet_font_menu s_library_menu;

void set_entries(int dialog_id, const char *item, const std::vector<std::string> &entries) {
  std::vector<const char *> texts;
  for (const std::string &e : entries) texts.push_back(e.c_str());
  MY_dlg_set_entries(kSource, dialog_id, item, texts.data(), static_cast<int>(texts.size()));
}

}  // namespace

// Returns 0 when a text or the font list cannot be read. A missing text leaves the earlier list
// intact, while a failed list read leaves it empty; neither touches the dialog.
int sheet_fill_font_menus(sheet_font_menu *font_menu, int dialog_id, const char *item1, const char *item2,
                          const char *wanted1, const char *wanted2) {
  std::vector<FontEntry> &fonts = font_menu->fonts;
  char texts[4][FRAME_TEXT_BUFSIZE];
  static const char *const keys[4] = {"set_font_option_menu_01:", "set_font_option_menu_02:",
                                      "set_font_option_menu_03:", "set_font_option_menu_04:"};
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(keys[i], texts[i], SHEET_CATALOGUE_DEFAULT)) return 0;
  fonts.clear();
  // These strings must outlive the list read, because rules holds only pointers into them.
  const std::string marks[3] = {std::string(" ") + texts[0], std::string(" ") + texts[1],
                                std::string(" ") + texts[2]};
  const MY_font_list_rules rules = {{marks[0].c_str(), marks[0].c_str(), marks[1].c_str(), marks[2].c_str()},
                                    1, "Arial Unicode MS (中文岚拓)", 1};
  MY_font_list_entry *list = NULL;
  int count = MY_font_list_read(kSource, &rules, MY_FONT_LIST_MAX, &list);
  if (count < 0 || list == NULL) return 0;
  for (int i = 0; i < count; ++i) fonts.push_back({list[i].font, list[i].text});
  free(list);
  // Entry 0 is no font, so fonts[i] stands at item i + 1: fonts[2] is item 3.
  std::vector<std::string> menu = {texts[3]};
  for (const FontEntry &e : fonts) menu.push_back(e.name);
  const char *items[2] = {item1, item2};
  const char *wanted[2] = {wanted1, wanted2};
  for (int m = 0; m < 2; ++m) {
    if (!items[m]) continue;
    set_entries(dialog_id, items[m], menu);
    // Stays 0, the leading entry, when the wanted name is null or not in the list.
    int chosen = 0;
    for (size_t i = 0; i < fonts.size() && wanted[m]; ++i)
      if (fonts[i].name == wanted[m]) {
        chosen = static_cast<int>(i) + 1;
        break;
      }
    MY_dlg_set_int(kSource, dialog_id, items[m], chosen);
  }
  return 1;
}

int sheet_font_menu_number(const sheet_font_menu *menu, int item) {
  // Testing item >= 1 first keeps a negative number from becoming a huge size_t.
  return item >= 1 && static_cast<size_t>(item) <= menu->fonts.size() ? menu->fonts[item - 1].font : 0;
}

// The pointer goes into the menu's list, so it is valid only until the next fill or clear.
const char *sheet_font_menu_name(const sheet_font_menu *menu, int item) {
  return item >= 1 && static_cast<size_t>(item) <= menu->fonts.size() ? menu->fonts[item - 1].name.c_str() : "";
}

int sheet_set_font_option_menu(int dialog_id, const char *item1, const char *item2, const char *wanted1,
                               const char *wanted2) {
  return sheet_fill_font_menus(&s_library_menu, dialog_id, item1, item2, wanted1, wanted2);
}

int sheet_font_number_of_item(int item) { return sheet_font_menu_number(&s_library_menu, item); }

const char *sheet_font_name_of_item(int item) { return sheet_font_menu_name(&s_library_menu, item); }

// Until the next fill, each item then gives font 0 and an empty name.
void sheet_forget_font_list(void) { s_library_menu.fonts.clear(); }
