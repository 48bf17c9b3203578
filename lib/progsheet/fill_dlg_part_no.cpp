/* The part number a dialog proposes. */
#include "my_func.h"
#include "progsheetlib.h"
#include "sheet_rules.h"

int fill_dlg_part_no(const char *config_path, const char *given, char *out, size_t size) {
  out[0] = '\0';
  char word[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet("dlg_part_no_filling_in_type:", word, config_path)) return 0;
  int type = 4;
  if (!MY_text_to_int_in(word, 0, 4, &type)) {
    MY_show_config_range_message(config_path, "dlg_part_no_filling_in_type:", word, 0, 4, 4);
    type = 4;
  }
  char name[FRAME_PATH_BUFSIZE] = "";
  MY_ask_display_part_short_name(name);
  /* The program sheets know no layer category: type 4 stays empty. */
  sheet_fill_part_no(type, given, name, "", out, size);
  return 1;
}
