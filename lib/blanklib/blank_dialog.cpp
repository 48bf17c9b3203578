/* What the blank lists' dialogs propose: the mould number by the shop's fill
   type, the drafting font menu, and the client, mould and part numbers
   carried by the part's shown solids. */
#define UF_CALL_SOURCE "blanklib"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "blanklib.h"
#include "call_report.h"
#include "font_list.h"
#include "my_func.h"
#include "sheet_rules.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"

int fill_dlg_mold_no(const char *config_path, const char *given, char *out, size_t size) {
  out[0] = '\0';
  char word[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet("dlg_mold_no_filling_in_type:", word, config_path)) return 0;
  int type = 6;
  if (!MY_text_to_int_in(word, 0, 6, &type)) {
    MY_show_config_range_message(config_path, "dlg_mold_no_filling_in_type:", word, 0, 6, 6);
    type = 6;
  }
  char short_name[FRAME_PATH_BUFSIZE] = "", path[MAX_FSPEC_SIZE + 1] = "";
  MY_ask_display_part_short_name(short_name);
  tag_t part = UF_PART_ask_display_part();
  if (part != NULL_TAG) UF_CALL(UF_PART_ask_part_name(part, path));
  sheet_fill_mold_no(type, given, short_name, path, out, size);
  return 1;
}

int blank_set_font_option_menu(int dialog_id, const char *source, const char *item, const char *wanted,
                               const char *catalogue, blank_font_menu *menu) {
  char texts[4][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 4; ++i) {
    char key[40];
    snprintf(key, sizeof key, "set_font_option_menu_%02d:", i + 1);
    if (!read_lang_text(key, texts[i], catalogue)) return 0;
  }
  menu->count = 0;
  char marks[3][FRAME_TEXT_BUFSIZE + 1];
  for (int i = 0; i < 3; ++i) snprintf(marks[i], sizeof marks[i], " %.*s", FRAME_TEXT_BUFSIZE - 1, texts[i]);
  const MY_font_list_rules rules = {{marks[0], marks[0], marks[1], marks[2]}, 1, NULL, 0};
  MY_font_list_entry *list = NULL;
  int count = MY_font_list_read(source, &rules, BLANK_FONT_MAX, &list);
  for (int i = 0; i < count; ++i) {
    MY_copy_text(menu->base[i], sizeof menu->base[0], list[i].name);
    MY_copy_text(menu->shown[i], sizeof menu->shown[0], list[i].text);
    menu->font[i] = list[i].font;
  }
  menu->count = count > 0 ? count : 0;
  free(list);
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (menu->arial_first && release >= 8) {
    int at = 0;
    while (at < menu->count && !strstr(menu->base[at], "Arial Unicode MS")) ++at;
    for (; at > 0 && at < menu->count; --at) {
      char base[sizeof menu->base[0]], shown[sizeof menu->shown[0]];
      memcpy(base, menu->base[at], sizeof base);
      memcpy(menu->base[at], menu->base[at - 1], sizeof base);
      memcpy(menu->base[at - 1], base, sizeof base);
      memcpy(shown, menu->shown[at], sizeof shown);
      memcpy(menu->shown[at], menu->shown[at - 1], sizeof shown);
      memcpy(menu->shown[at - 1], shown, sizeof shown);
      int font = menu->font[at];
      menu->font[at] = menu->font[at - 1];
      menu->font[at - 1] = font;
    }
  }
  const char *entries[BLANK_FONT_MAX + 1];
  entries[0] = texts[3];
  int chosen = 0;
  for (int i = 0; i < menu->count; ++i) {
    entries[i + 1] = menu->shown[i];
    if (!chosen && wanted && strcmp(menu->shown[i], wanted) == 0) chosen = i + 1;
  }
  MY_dlg_set_entries(source, dialog_id, item, entries, menu->count + 1);
  MY_dlg_set_int(source, dialog_id, item, chosen);
  return 1;
}

void fill_dlg_from_part_attrs(int dialog_id, const char *source, const char *client_item, const char *mould_item,
                              const char *part_item) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att_sized(solids[i], "MR_NUMBER", text, sizeof text)) continue;
    MY_dlg_set_text(source, dialog_id, part_item, text);
    if (read_obj_string_att_sized(solids[i], "CLIENT", text, sizeof text) && text[0])
      MY_dlg_set_text(source, dialog_id, client_item, text);
    if (read_obj_string_att_sized(solids[i], "MODEL_NUMBER", text, sizeof text) && text[0])
      MY_dlg_set_text(source, dialog_id, mould_item, text);
    break;
  }
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att_sized(solids[i], "PART_PROJECT_NO", text, sizeof text)) continue;
    if (text[0]) MY_dlg_set_text(source, dialog_id, mould_item, text);
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(solids[i], name) > 0 && name[0]) MY_dlg_set_text(source, dialog_id, part_item, name);
    break;
  }
  if (solids) UF_free(solids);
}
