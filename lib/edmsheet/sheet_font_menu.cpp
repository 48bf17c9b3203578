/* The sheet dialogs' two font menus over the work part's font table. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "frame_limits.h"
#include "my_func.h"
#include "sheet_context.h"
#include "sheet_dialog_fill.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_ui.h"

namespace {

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

bool contains_nocase(const std::string &text, const char *part) {
  std::string a = text, b = part;
  for (char &c : a) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  for (char &c : b) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return a.find(b) != std::string::npos;
}

}  // namespace

int sheet_fill_font_menus(sheet_font_menu *font_menu, int dialog_id, const char *item1, const char *item2,
                          const char *wanted1, const char *wanted2) {
  std::vector<FontEntry> &fonts = font_menu->fonts;
  char texts[4][FRAME_TEXT_BUFSIZE];
  static const char *const keys[4] = {"set_font_option_menu_01:", "set_font_option_menu_02:",
                                      "set_font_option_menu_03:", "set_font_option_menu_04:"};
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(keys[i], texts[i], SHEET_CATALOGUE_DEFAULT)) return 0;
  fonts.clear();
  int count = 0;
  if (UF_CALL(UF_UGFONT_ask_font_count(&count)) != 0 || count < 1) return 0;
  bool has_arial = false;
  for (int f = 1; f <= count; ++f) {
    char name[UF_UGFONT_NAME_BUFSIZE] = "";
    if (UF_CALL(UF_UGFONT_ask_font_name(f, name)) != 0 || !name[0]) continue;
    bool listed = false;
    for (const FontEntry &e : fonts) listed = listed || strcasecmp(e.name.c_str(), name) == 0;
    if (listed) continue;
    has_arial = has_arial || strcasecmp(name, "Arial Unicode MS") == 0;
    fonts.push_back({f, name});
  }
  for (FontEntry &e : fonts) {
    if (strcasecmp(e.name.c_str(), "blockfont") == 0 || strcasecmp(e.name.c_str(), "Arial Unicode MS") == 0)
      e.name += std::string(" ") + texts[0];
    else if (strcasecmp(e.name.c_str(), "chinesef") == 0)
      e.name += std::string(" ") + texts[1];
    else if (strcasecmp(e.name.c_str(), "chineset") == 0)
      e.name += std::string(" ") + texts[2];
  }
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (release >= 8 && !has_arial) {
    int added = 0;
    if (UF_CALL(UF_UGFONT_add_standard_font("Arial Unicode MS", &added)) == 0) {
      fonts.push_back({added, "Arial Unicode MS (中文岚拓)"});
      has_arial = true;
    }
  }
  if (release >= 8 && has_arial) {
    size_t arial = fonts.size(), block = fonts.size();
    for (size_t i = 0; i < fonts.size(); ++i) {
      if (arial == fonts.size() && contains_nocase(fonts[i].name, "Arial Unicode MS")) arial = i;
      if (block == fonts.size() && contains_nocase(fonts[i].name, "blockfont")) block = i;
    }
    if (arial < fonts.size() && block < fonts.size() && arial != block + 1) {
      FontEntry moved = fonts[arial];
      fonts.erase(fonts.begin() + static_cast<long>(arial));
      if (arial < block) --block;
      fonts.insert(fonts.begin() + static_cast<long>(block) + 1, moved);
    }
  }
  if (fonts.size() > 499) fonts.resize(499);
  std::vector<std::string> menu = {texts[3]};
  for (const FontEntry &e : fonts) menu.push_back(e.name);
  const char *items[2] = {item1, item2};
  const char *wanted[2] = {wanted1, wanted2};
  for (int m = 0; m < 2; ++m) {
    if (!items[m]) continue;
    set_entries(dialog_id, items[m], menu);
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
  return item >= 1 && static_cast<size_t>(item) <= menu->fonts.size() ? menu->fonts[item - 1].font : 0;
}

const char *sheet_font_menu_name(const sheet_font_menu *menu, int item) {
  return item >= 1 && static_cast<size_t>(item) <= menu->fonts.size() ? menu->fonts[item - 1].name.c_str() : "";
}

int sheet_set_font_option_menu(int dialog_id, const char *item1, const char *item2, const char *wanted1,
                               const char *wanted2) {
  return sheet_fill_font_menus(&s_library_menu, dialog_id, item1, item2, wanted1, wanted2);
}

int sheet_font_number_of_item(int item) { return sheet_font_menu_number(&s_library_menu, item); }

const char *sheet_font_name_of_item(int item) { return sheet_font_menu_name(&s_library_menu, item); }

void sheet_forget_font_list(void) { s_library_menu.fonts.clear(); }
