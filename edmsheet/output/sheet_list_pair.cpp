/* The sheet lists on a dialog: filled from the work part's drawings, shown
   in MULTI_LIST_0 (available) and MULTI_LIST_1 (chosen), and worked by the
   ten list buttons, with the messages of the command's catalogue. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "my_func.h"
#include "sheet_list_pair.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_styler.h"

#define AVAILABLE_ITEM "MULTI_LIST_0"
#define CHOSEN_ITEM "MULTI_LIST_1"
#define SORT_ITEM "RADIO_16"

/* Shows a list's names in its item, in list order. */
static void show_list(const sheet_list_pair *pair, int dialog_id, const char *item, const sheet_list *list) {
  const char **rows = (const char **)malloc((size_t)(list->count > 0 ? list->count : 1) * sizeof *rows);
  if (rows == NULL) return;
  for (int i = 0; i < list->count; ++i) rows[i] = list->items[i].name;
  MY_dlg_set_entries(pair->source, dialog_id, item, rows, list->count);
  free(rows);
}

static void show_both(const sheet_list_pair *pair, int dialog_id) {
  show_list(pair, dialog_id, AVAILABLE_ITEM, &pair->available);
  show_list(pair, dialog_id, CHOSEN_ITEM, &pair->chosen);
}

void sheet_list_pair_free(sheet_list_pair *pair) {
  sheet_list_free(&pair->available);
  sheet_list_free(&pair->chosen);
}

/* A catalogue text followed by a name, in a message box. */
static void show_text_and_name(const sheet_list_pair *pair, const char *key, const char *name) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(key, text, pair->catalogue)) return;
  char message[FRAME_TEXT_BUFSIZE + SHEET_NAME_MAX + 8];
  snprintf(message, sizeof message, "%s\n%s", text, name);
  MY_show_message(message);
}

void sheet_list_pair_fill(sheet_list_pair *pair, int dialog_id, int sort_key) {
  sheet_list_pair_free(pair);
  int count = 0;
  tag_t *drawings = NULL;
  if (UF_CALL_AS(pair->source, UF_DRAW_ask_drawings(&count, &drawings)) != 0) count = 0;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (UF_CALL_AS(pair->source, UF_OBJ_ask_name(drawings[i], name)) != 0) {
      MY_show_catalogue_text("get_existent_shee_01:", pair->catalogue);
      sheet_list_pair_free(pair);
      break;
    }
    /* A name wider than the command keeps is left out, never cut: a cut
       name would print or export another sheet, or none. */
    if ((int)strlen(name) > pair->name_width) {
      show_text_and_name(pair, "get_existent_shee_04:", name);
      continue;
    }
    if (!sheet_list_append(&pair->chosen, drawings[i], name, pair->name_width)) {
      MY_show_catalogue_text("get_existent_shee_02:", pair->catalogue);
      sheet_list_pair_free(pair);
      break;
    }
  }
  if (drawings != NULL) UF_free(drawings);
  if (!sheet_list_sort(&pair->chosen, sort_key != 0))
    MY_show_catalogue_text(sort_key != 0 ? "sheet_number_sor_01:" : "sheet_name_sor_01:", pair->catalogue);
  show_both(pair, dialog_id);
}

/* The selected texts of a list item, in list order; *count 0 when none.
   Free with UF_STYLER_free_value when answered 1. */
static int ask_selected(const sheet_list_pair *pair, int dialog_id, const char *item, UF_STYLER_item_value_type_t *data) {
  memset(data, 0, sizeof *data);
  data->item_id = (char *)item;
  data->item_attr = UF_STYLER_VALUE;
  return UF_CALL_AS(pair->source, UF_STYLER_ask_value(dialog_id, data)) == 0;
}

/* Selects again every row whose text equals a text selected before the move. */
static void select_again(const sheet_list_pair *pair, int dialog_id, const char *item, const sheet_list *list,
                         char **texts, int count) {
  for (int i = 0; i < list->count; ++i)
    for (int t = 0; t < count; ++t)
      if (strcasecmp(list->items[i].name, texts[t]) == 0) {
        UF_STYLER_item_value_type_t data;
        memset(&data, 0, sizeof data);
        data.item_id = (char *)item;
        data.item_attr = UF_STYLER_VALUE;
        data.value.integer = i;
        if (UF_CALL_AS(pair->source, UF_STYLER_set_value(dialog_id, &data)) != 0)
          MY_show_catalogue_text("set_sel_ite_01:", pair->catalogue);
        break;
      }
}

/* ACTION_1 .. ACTION_4: the selected or all names of one list to the other. */
static void move_between(sheet_list_pair *pair, int dialog_id, int to_chosen, int all, const char *first_key,
                         const char *second_key) {
  sheet_list *from = to_chosen ? &pair->available : &pair->chosen;
  sheet_list *to = to_chosen ? &pair->chosen : &pair->available;
  const char *item = to_chosen ? AVAILABLE_ITEM : CHOSEN_ITEM;
  int missing = 0;
  if (all) {
    if (from->count == 0) {
      MY_show_catalogue_text(first_key, pair->catalogue);
      return;
    }
    /* Every name of the list, taken before the first one moves. */
    int n = from->count;
    char(*names)[SHEET_NAME_MAX + 1] = (char(*)[SHEET_NAME_MAX + 1])malloc((size_t)n * sizeof *names);
    const char **texts = (const char **)malloc((size_t)n * sizeof *texts);
    if (names == NULL || texts == NULL) {
      free(names);
      free((void *)texts);
      return;
    }
    for (int i = 0; i < n; ++i) {
      strcpy(names[i], from->items[i].name);
      texts[i] = names[i];
    }
    missing = sheet_list_move_named(from, to, texts, n);
    free(names);
    free((void *)texts);
  } else {
    UF_STYLER_item_value_type_t data;
    if (!ask_selected(pair, dialog_id, item, &data)) return;
    if (data.count <= 0) {
      UF_STYLER_free_value(&data);
      MY_show_catalogue_text(first_key, pair->catalogue);
      return;
    }
    missing = sheet_list_move_named(from, to, (const char *const *)data.value.strings, data.count);
    UF_STYLER_free_value(&data);
  }
  if (missing > 0) MY_show_catalogue_text(second_key, pair->catalogue);
  show_both(pair, dialog_id);
}

/* ACTION_5, 6, 8, 9: the selected block of one list up or down. */
static void shift_block(sheet_list_pair *pair, int dialog_id, int chosen_list, int up) {
  sheet_list *list = chosen_list ? &pair->chosen : &pair->available;
  const char *item = chosen_list ? CHOSEN_ITEM : AVAILABLE_ITEM;
  UF_STYLER_item_value_type_t data;
  if (!ask_selected(pair, dialog_id, item, &data)) {
    MY_show_catalogue_text("get_sel_ite_02:", pair->catalogue);
    return;
  }
  if (data.count <= 0) {
    UF_STYLER_free_value(&data);
    MY_show_catalogue_text("get_sel_ite_01:", pair->catalogue);
    return;
  }
  int result = sheet_list_shift(list, (const char *const *)data.value.strings, data.count, up);
  static const char *const kUpRefusals[] = {"", "sel_item_in_list_u_01:", "sel_item_in_list_u_02:",
                                            "sel_item_in_list_u_03:", "sel_item_in_list_u_04:"};
  if (result == SHEET_SHIFT_MOVED) {
    show_both(pair, dialog_id);
    select_again(pair, dialog_id, item, list, data.value.strings, data.count);
  } else if (result > 0) {
    MY_show_catalogue_text(up ? kUpRefusals[result] : "sel_item_in_list_dow_01:", pair->catalogue);
  }
  UF_STYLER_free_value(&data);
}

/* ACTION_7, ACTION_10: one list sorted by the key of RADIO_16. */
static void sort_list(sheet_list_pair *pair, int dialog_id, int chosen_list) {
  int by_number = MY_dlg_ask_int(pair->source, dialog_id, SORT_ITEM) != 0;
  if (!sheet_list_sort(chosen_list ? &pair->chosen : &pair->available, by_number))
    MY_show_catalogue_text(by_number ? "sheet_number_sor_01:" : "sheet_name_sor_01:", pair->catalogue);
  show_both(pair, dialog_id);
}

int sheet_list_pair_button(sheet_list_pair *pair, int dialog_id, const char *item) {
  /* button | what it does */
  if (strcmp(item, "ACTION_1") == 0) move_between(pair, dialog_id, 1, 0, "sel_to_right_01:", "sel_to_right_02:");
  else if (strcmp(item, "ACTION_2") == 0) move_between(pair, dialog_id, 0, 0, "sel_to_left_01:", "sel_to_left_02:");
  else if (strcmp(item, "ACTION_3") == 0) move_between(pair, dialog_id, 1, 1, "all_to_right_01:", "all_to_right_02:");
  else if (strcmp(item, "ACTION_4") == 0) move_between(pair, dialog_id, 0, 1, "all_to_left_01:", "all_to_left_02:");
  else if (strcmp(item, "ACTION_5") == 0) shift_block(pair, dialog_id, 0, 1);
  else if (strcmp(item, "ACTION_6") == 0) shift_block(pair, dialog_id, 0, 0);
  else if (strcmp(item, "ACTION_7") == 0) sort_list(pair, dialog_id, 0);
  else if (strcmp(item, "ACTION_8") == 0) shift_block(pair, dialog_id, 1, 1);
  else if (strcmp(item, "ACTION_9") == 0) shift_block(pair, dialog_id, 1, 0);
  else if (strcmp(item, "ACTION_10") == 0) sort_list(pair, dialog_id, 1);
  else return 0;
  return 1;
}

void sheet_list_pair_set_icons(const sheet_list_pair *pair, int dialog_id) {
  /* button | icon */
  static const char *const kIcons[][2] = {
      {"ACTION_1", "print_sel_right1.bmp"}, {"ACTION_2", "print_sel_left1.bmp"},
      {"ACTION_3", "print_all_right1.bmp"}, {"ACTION_4", "print_all_left1.bmp"},
      {"ACTION_5", "print_sel_up1.bmp"},    {"ACTION_6", "print_sel_down1.bmp"},
      {"ACTION_7", "print_sort1.bmp"},      {"ACTION_8", "print_sel_up1.bmp"},
      {"ACTION_9", "print_sel_down1.bmp"},  {"ACTION_10", "print_sort1.bmp"},
  };
  for (const auto &icon : kIcons) MY_dlg_set_button_icon(pair->source, dialog_id, icon[0], icon[1]);
}
