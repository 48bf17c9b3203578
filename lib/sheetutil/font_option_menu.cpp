/* The font option menu of the label commands. */
#define UF_CALL_SOURCE "sheetutil"

#include "font_option_menu.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_ui.h"

#define ARIAL_UNICODE "Arial Unicode MS"

/* The name's suffix in the menu. */
static const char *font_suffix(const char *name) {
  /* font | suffix */
  static const char *const kSuffixes[][2] = {
      {"blockfont", " (中文岚拓)"}, {ARIAL_UNICODE, " (中文岚拓)"}, {"chinesef", " (中文)"}, {"chineset", " (繁体)"}};
  for (size_t i = 0; i < sizeof kSuffixes / sizeof kSuffixes[0]; ++i)
    if (strcasecmp(name, kSuffixes[i][0]) == 0) return kSuffixes[i][1];
  return "";
}

static int menu_add(font_menu *menu, int font, const char *name) {
  font_menu_entry *grown = (font_menu_entry *)realloc(menu->entries, sizeof *grown * (size_t)(menu->count + 1));
  if (grown == NULL) return 0;
  menu->entries = grown;
  font_menu_entry *e = &grown[menu->count];
  e->position = menu->count;
  e->font = font;
  snprintf(e->text, sizeof e->text, "%s%s", name, font_suffix(name));
  ++menu->count;
  return 1;
}

static int menu_has_name(const font_menu *menu, const char *name, const char *const *names) {
  for (int i = 1; i < menu->count; ++i)
    if (strcasecmp(names[i], name) == 0) return 1;
  return 0;
}

/* Moves the entry at from to just behind position to (from > to). */
static void menu_move(font_menu *menu, int from, int to) {
  font_menu_entry kept = menu->entries[from];
  memmove(&menu->entries[to + 1], &menu->entries[to], sizeof kept * (size_t)(from - to));
  menu->entries[to] = kept;
  for (int i = 0; i < menu->count; ++i) menu->entries[i].position = i;
}

int set_font_option_menu(const char *source, int dialog_id, const char *item, const char *chosen, font_menu *menu) {
  menu->entries = NULL;
  menu->count = 0;
  int count = 0;
  if (UF_CALL_AS(source, UF_UGFONT_ask_font_count(&count)) != 0 || count < 1) return 0;
  char(*names)[UF_UGFONT_NAME_BUFSIZE] = (char(*)[UF_UGFONT_NAME_BUFSIZE])calloc((size_t)count + 2, sizeof *names);
  const char **name_of = (const char **)calloc((size_t)count + 2, sizeof *name_of);
  int ok = names != NULL && name_of != NULL && menu_add(menu, 0, "空的");
  if (ok) name_of[0] = "";
  int blockfont = -1, arial = -1;
  for (int f = 1; f <= count && ok; ++f) {
    char *name = names[f];
    if (UF_CALL_AS(source, UF_UGFONT_ask_font_name(f, name)) != 0 || name[0] == '\0') continue;
    if (menu_has_name(menu, name, name_of)) continue;
    name_of[menu->count] = name;
    if (strcasecmp(name, "blockfont") == 0) blockfont = menu->count;
    if (strcasecmp(name, ARIAL_UNICODE) == 0) arial = menu->count;
    ok = menu_add(menu, f, name);
  }
  double release = 0.0;
  if (ok && MY_ask_nx_release_int(&release) && release >= 8.0) {
    if (arial < 0) {
      int font = 0;
      if (UF_CALL_AS(source, UF_UGFONT_add_standard_font(ARIAL_UNICODE, &font)) == 0) {
        name_of[menu->count] = ARIAL_UNICODE;
        arial = menu->count;
        ok = menu_add(menu, font, ARIAL_UNICODE);
      }
    }
    if (ok && blockfont >= 0 && arial > blockfont + 1) menu_move(menu, arial, blockfont + 1);
  }
  free(names);
  free(name_of);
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
