/* The work part's font list for the font option menus. */
#include "font_list.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "my_func.h"
#include "uf_drf.h"

namespace {

const char *const kArial = "Arial Unicode MS";

/* blockfont | Arial Unicode MS | chinesef | chineset: the rules' suffix. */
const char *suffix_of(const MY_font_list_rules *rules, const char *name) {
  static const char *const kMarked[4] = {"blockfont", kArial, "chinesef", "chineset"};
  for (int k = 0; k < 4; ++k)
    if (strcasecmp(name, kMarked[k]) == 0) return rules->suffix[k] ? rules->suffix[k] : "";
  return "";
}

bool contains_nocase(const char *text, const char *part) {
  size_t n = strlen(part);
  for (const char *p = text; *p; ++p)
    if (strncasecmp(p, part, n) == 0) return true;
  return false;
}

int find_text(const MY_font_list_entry *entries, int count, const char *part) {
  for (int i = 0; i < count; ++i)
    if (contains_nocase(entries[i].text, part)) return i;
  return -1;
}

void fill_entry(MY_font_list_entry *e, int font, const char *name, const char *text_or_null,
                const MY_font_list_rules *rules) {
  e->font = font;
  snprintf(e->name, sizeof e->name, "%s", name);
  if (text_or_null)
    snprintf(e->text, sizeof e->text, "%s", text_or_null);
  else
    snprintf(e->text, sizeof e->text, "%s%s", name, suffix_of(rules, name));
}

bool has_name(const MY_font_list_entry *entries, int count, const char *name) {
  for (int i = 0; i < count; ++i)
    if (strcasecmp(entries[i].name, name) == 0) return true;
  return false;
}

/* The table's names, names[i] for font i + 1; *unread set when the host
   could not give one (reported). */
char (*read_names(const char *source, int count, int *unread))[MY_FONT_NAME_BUFSIZE] {
  *unread = 0;
  char(*names)[MY_FONT_NAME_BUFSIZE] = (char(*)[MY_FONT_NAME_BUFSIZE])calloc((size_t)count, sizeof *names);
  if (names == NULL) return NULL;
  for (int f = 0; f < count && !*unread; ++f)
    if (UF_CALL_AS(source, UF_UGFONT_ask_font_name(f + 1, names[f])) != 0) *unread = 1;
  return names;
}

}  // namespace

int MY_font_list_from_names(const char *const *names, int count, const MY_font_list_rules *rules,
                            MY_font_list_entry *out, int capacity) {
  int n = 0;
  for (int f = 0; f < count && n < capacity; ++f) {
    const char *name = names[f];
    if (name == NULL || name[0] == '\0' || has_name(out, n, name)) continue;
    fill_entry(&out[n++], f + 1, name, NULL, rules);
  }
  return n;
}

void MY_font_list_arial_after_blockfont(MY_font_list_entry *entries, int count) {
  int arial = find_text(entries, count, kArial), block = find_text(entries, count, "blockfont");
  if (arial < 0 || block < 0 || arial == block + 1 || arial == block) return;
  MY_font_list_entry moved = entries[arial];
  if (arial > block) {
    memmove(&entries[block + 2], &entries[block + 1], sizeof moved * (size_t)(arial - block - 1));
    entries[block + 1] = moved;
  } else {
    memmove(&entries[arial], &entries[arial + 1], sizeof moved * (size_t)(block - arial));
    entries[block] = moved;  // the blockfont entry moved up by one
  }
}

int MY_font_list_read(const char *source, const MY_font_list_rules *rules, int capacity,
                      MY_font_list_entry **entries) {
  *entries = NULL;
  int count = 0;
  if (UF_CALL_AS(source, UF_UGFONT_ask_font_count(&count)) != 0 || count < 1) return 0;
  int unread = 0;
  char(*names)[MY_FONT_NAME_BUFSIZE] = read_names(source, count, &unread);
  if (names != NULL && unread) {
    // A table read in part would show fonts at other places than they are:
    // as no table, so that the fonts chosen before stay chosen.
    free(names);
    return 0;
  }
  const char **name_of = (const char **)calloc((size_t)count, sizeof *name_of);
  // One more for the Arial font the rules may add; the cut to capacity
  // comes after the move, as the menu lists them.
  MY_font_list_entry *list = (MY_font_list_entry *)calloc((size_t)count + 1, sizeof *list);
  if (names == NULL || name_of == NULL || list == NULL) {
    free(names), free(name_of), free(list);
    return -1;
  }
  for (int f = 0; f < count; ++f) name_of[f] = names[f];
  int n = MY_font_list_from_names(name_of, count, rules, list, count);
  free(names), free(name_of);
  double release = 0.0;
  if ((rules->add_arial || rules->arial_after_blockfont) && MY_ask_nx_release_real(&release) && release >= 8.0) {
    int font = 0;
    if (rules->add_arial && !has_name(list, n, kArial) &&
        UF_CALL_AS(source, UF_UGFONT_add_standard_font(kArial, &font)) == 0)
      fill_entry(&list[n++], font, kArial, rules->added_arial_text, rules);
    if (rules->arial_after_blockfont) MY_font_list_arial_after_blockfont(list, n);
  }
  if (n > capacity) n = capacity;
  if (n > MY_FONT_LIST_MAX) n = MY_FONT_LIST_MAX;
  *entries = list;
  return n;
}

int MY_font_menu_fill(const char *source, int dialog_id, const char *item, const MY_font_list_rules *rules,
                      int capacity, const char *chosen, MY_font_list_entry **entries) {
  int count = MY_font_list_read(source, rules, capacity, entries);
  if (count <= 0) return count;
  const char **texts = (const char **)calloc((size_t)count, sizeof *texts);
  if (texts == NULL) {
    free(*entries);
    *entries = NULL;
    return -1;
  }
  int selected = 0;
  for (int i = count - 1; i >= 0; --i) {
    texts[i] = (*entries)[i].text;
    if (chosen != NULL && strcmp(texts[i], chosen) == 0) selected = i;
  }
  MY_dlg_set_entries(source, dialog_id, item, texts, count);
  MY_dlg_set_int(source, dialog_id, item, selected);
  free(texts);
  return count;
}
