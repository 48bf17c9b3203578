// The action menus of the information commands: set, view, delete and the
// like, shown again after each action until the user leaves.
#include <cstring>

#include "my_func.h"
#include "uf_ui.h"

int MY_action_menu_next(const char *title, const char *const *texts, int count, int *chosen) {
  enum { MENU_ITEMS_MAX = 14 };
  if (count < 1 || count > MENU_ITEMS_MAX) return 0;
  char items[MENU_ITEMS_MAX][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < count; ++i) MY_copy_text(items[i], sizeof items[i], texts[i]);
  int shown = *chosen >= 1 && *chosen <= count ? *chosen : 1;
  int answer = uc1603(title, shown, items, count);
  if (answer < UF_UI_MENU_ITEM_1 || answer > UF_UI_MENU_ITEM_1 + count - 1) return 0;
  *chosen = answer - UF_UI_MENU_ITEM_1 + 1;
  return *chosen;
}
