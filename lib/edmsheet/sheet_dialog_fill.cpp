/* The sheet dialogs' proposals filled from the display part. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstddef>

#include "frame_limits.h"
#include "my_func.h"
#include "sheet_dialog_fill.h"
#include "sheet_rules.h"
#include "uf.h"
#include "uf_part.h"

int sheet_fill_dlg_mold_no(const char *config_path, const char *saved, char *out, size_t size) {
  char value[FRAME_TEXT_BUFSIZE];
  int type = 0;
  if (!read_config_value_char_quiet("dlg_mold_no_filling_in_type:", value, config_path)) return 0;
  // The fill types are 0 to 6 (6 leaves the number empty), as the blank
  // lists read them: any other value, or no whole number, is said with the
  // set, and type 0 (the text as it was) used.
  if (!MY_text_to_int_in(value, 0, 6, &type)) {
    MY_show_config_range_message(config_path, "dlg_mold_no_filling_in_type:", value, 0, 6, 0);
    type = 0;
  }
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  char path[MAX_FSPEC_SIZE + 1] = "";
  tag_t part = UF_PART_ask_display_part();
  if (part != NULL_TAG) UF_CALL(UF_PART_ask_part_name(part, path));
  sheet_fill_mold_no(type, saved, short_name, path, out, size);
  return 1;
}
