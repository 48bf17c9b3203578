/* One empty framed cell as a tabular note. */
#define UF_CALL_SOURCE "progsheetlib"
#include "call_report.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf_tabnot.h"

// Starts from the default section preferences, so whatever is not overwritten here keeps its
// default, and places the cell's origin at (left, top). The width comes from the two edges: left
// 20 and right 65 give 45.
int create_single_tabular(double row_height, double top, double left, double right) {
  UF_TABNOT_section_prefs_t prefs;
  if (UF_CALL(UF_TABNOT_ask_default_section_prefs(&prefs)) != 0) {
    MY_show_catalogue_text("create_single_tabular_01:", MY_FUNC_CATALOGUE);
    return 0;
  }
  prefs.num_rows = 1;
  prefs.num_columns = 1;
  prefs.row_height = row_height;
  prefs.column_width = right - left;
  double origin[3] = {left, top, 0};
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_TABNOT_create(&prefs, origin, &note)) != 0) {
    MY_show_catalogue_text("create_single_tabular_02:", MY_FUNC_CATALOGUE);
    return 0;
  }
  return 1;
}
