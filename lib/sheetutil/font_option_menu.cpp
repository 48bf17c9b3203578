/* The font option menu of the label commands. */
#define UF_CALL_SOURCE "sheetutil"

#include "font_option_menu.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "font_list.h"
#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_ui.h"

/* The suffixes of the shops' names for the fonts. */
static const MY_font_list_rules kRules = {{" (中文岚拓)", " (中文岚拓)", " (中文)", " (繁体)"}, 1, NULL, 1};

static int menu_add(font_menu *menu, int font, const char *text) {
  font_menu_entry *grown = (font_menu_entry *)realloc(menu->entries, sizeof *grown * (size_t)(menu->count + 1));
  if (grown == NULL) return 0;
  menu->entries = grown;
  font_menu_entry *e = &grown[menu->count];
  e->position = menu->count;
  e->font = font;
  snprintf(e->text, sizeof e->text, "%s", text);
  ++menu->count;
  return 1;
}

int set_font_option_menu(const char *source, int dialog_id, const char *item, const char *chosen, font_menu *menu) {
  menu->entries = NULL;
  menu->count = 0;
  MY_font_list_entry *list = NULL;
  int count = MY_font_list_read(source, &kRules, MY_FONT_LIST_MAX, &list);
  if (count >= 0 && list == NULL) return 0;  // no font table
  int ok = count >= 0 && menu_add(menu, 0, "空的");
  for (int i = 0; i < count && ok; ++i) ok = menu_add(menu, list[i].font, list[i].text);
  free(list);
  if (!ok) {
    uc1601("无法分配字体内存, 可能是内存不够的原因.", 1);
    font_menu_free(menu);
    return 0;
  }
  const char **texts = (const char **)malloc(sizeof *texts * (size_t)menu->count);
  if (texts == NULL) {
    font_menu_free(menu);
    return 0;
  }
  int selected = 0;
  for (int i = 0; i < menu->count; ++i) {
    texts[i] = menu->entries[i].text;
    if (chosen != NULL && strcmp(texts[i], chosen) == 0) selected = i;
  }
  MY_dlg_set_entries(source, dialog_id, item, texts, menu->count);
  MY_dlg_set_int(source, dialog_id, item, selected);
  free(texts);
  return 1;
}

const font_menu_entry *font_menu_at(const font_menu *menu, int position) {
  if (menu == NULL || position < 0 || position >= menu->count) return NULL;
  return &menu->entries[position];
}

void font_menu_free(font_menu *menu) {
  free(menu->entries);
  menu->entries = NULL;
  menu->count = 0;
}
