/* The single-electrode blank list's configuration: the list's settings,
   its columns and the blank settings from config_kl_single_sheet.def. */
#define UF_CALL_SOURCE KX_EDITION_SOURCE
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include "sheet_setting.h"
#include "blanklib.h"
#include "call_report.h"
#include "catalog_stock_height_loose_dlg_items.h"
#include "catalog_stock_length_loose_dlg_items.h"
#include "dialog_runner.h"
#include "elecrecord.h"
#include "exchange.h"
#include "kx_win.h"
#include "machprice.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "sheet_library.h"
#include "single_stock_books.h"
#include "spark_stock_bill_dlg_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"
#include "single_stock_bill_parts.h"

namespace single_stock {

/* ---- Configuration ------------------------------------------------------- */

int read_number(const char *key, double *value) { return sheet_read_setting(key, value, CONFIG_FILE); }

static int read_flag(const char *key, int *flag) { return sheet_read_flag(key, flag, CONFIG_FILE); }

/* A column's switch: 0 is off, any other number on. */
static int read_column_switch(const char *key, int *on) { return sheet_read_nonzero(key, on, CONFIG_FILE); }

static int read_whole(const char *key, int *value) { return sheet_read_whole(key, value, CONFIG_FILE); }

// No buffer size is passed on, so text must have room for whatever value the configuration holds.
int read_word(const char *key, char *text) { return read_config_value_char(key, text, CONFIG_FILE); }

/* One column: its switch and, when on, its sites and their check. 0 when
   the run ends (a key is missing, or the sites are misplaced in a column
   whose misplacement ends the run). */
static int read_column(int id) {
  // The id indexes both the fixed definitions and the run's column states, so the two arrays must
  // keep the same order.
  const column_def *c = &kColumns[id];
  column_state *s = &list_run_state()->columns[id];
  char key[96];
  // The three keys are built from the stem: a stem of abc gives require_abc:, then
  // abc_x_start_site: and abc_x_end_site:.
  snprintf(key, sizeof key, "require_%s:", c->stem);
  if (!read_column_switch(key, &s->on)) return 0;
  // A column that is off succeeds here, so its site keys may be absent and its start and end are
  // left untouched.
  if (!s->on) return 1;
  snprintf(key, sizeof key, "%s_x_start_site:", c->stem);
  if (!read_number(key, &s->start)) return 0;
  snprintf(key, sizeof key, "%s_x_end_site:", c->stem);
  if (!read_number(key, &s->end)) return 0;
  // The start must lie strictly left of the end: 10 and 25 pass, while 10 and 10 go on to the
  // message.
  if (s->start < s->end) return 1;
  char message[4 * FRAME_TEXT_BUFSIZE + 64];
  // cnc_text serves as the format itself and gets one string argument, so it may hold at most one
  // %s and no other conversion.
  if (c->cnc_text)
    snprintf(message, sizeof message, c->cnc_text, CONFIG_FILE);
  else
    snprintf(message, sizeof message, "%s %s %s\n%s", text_of(3), CONFIG_FILE, text_of(c->first_text),
             text_of(c->second_text));
  MY_show_message(message);
  // The message is shown in every case; this only decides whether the run goes on. GOES_ON
  // continues, ENDS_STRICT continues unless the edition has strict_layout, and any other value
  // ends the run. When it continues, the column stays on with its misplaced sites.
  return c->ends == GOES_ON || (c->ends == ENDS_STRICT && !kEdition->strict_layout);
}

// Reads the ids from first to last, both included, and stops at the first failure. The ranges
// passed in therefore depend on the order of the column ids.
static int read_columns(int first, int last) {
  for (int id = first; id <= last; ++id) {
    // With weight_late set, read_list_config reads this column itself after COL_CLAMP_TYPE;
    // without the skip it would be read twice.
    if (id == COL_WEIGHT && kEdition->weight_late) continue;
    if (!read_column(id)) return 0;
  }
  return 1;
}

/* Every key of the list in the order the run reads them; 0 ends the run. */
int read_list_config(void) {
  // The dialog values in settings must be filled in before this call, because they decide whether
  // the workbook layout and the rounding steps are read.
  list_config *c = &list_run_state()->config;
  const run_settings *rs = &list_run_state()->settings;
  if (!sheet_read_list_band(CONFIG_FILE, &c->row_height, &c->note_height, &c->y_start, &c->y_end))
    return 0;
  if (!read_columns(COL_SEQUENCE, COL_COUNT) || !read_flag("require_total_elec:", &c->total_elec)) return 0;
  if (!read_columns(COL_ROUGH_SPACE, COL_REMARK)) return 0;
  if (!read_flag("require_in_remark_add_elec_material:", &c->remark_material) ||
      !read_flag("require_in_remark_add_wcut:", &c->remark_wcut) ||
      !read_flag("require_in_remark_add_jk:", &c->remark_jk) ||
      !read_flag("require_in_remark_add_avoid:", &c->remark_avoid) ||
      !read_flag("require_in_remark_add_elec_note:", &c->remark_note))
    return 0;
  if (!read_columns(COL_WEIGHT, COL_CLAMP_TYPE)) return 0;
  if (kEdition->weight_late && !read_column(COL_WEIGHT)) return 0;
  // The minimum lengths and rounding steps go straight into the blank settings;
  // fill_blank_settings does not set them.
  single_blank_settings *b = &list_run_state()->blank;
  if (!read_flag("have_mirror_attr_count_double:", &c->mirror_double) || !read_word("excel_kl_order:", c->kl_order) ||
      !read_word("excel_erp_interface_order:", c->erp_order))
    return 0;
  if (kEdition->read_edition &&
      (!read_number("read_kl_x_min_len:", &b->min_len[0]) || !read_number("read_kl_y_min_len:", &b->min_len[1]) ||
       !read_number("read_kl_z_min_len:", &b->min_len[2])))
    return 0;
  if (!read_flag("require_disp_null_default_mat:", &c->default_material_shown) ||
      !read_flag("require_weight_null_use_default_mat:", &c->default_material_weighed) ||
      !read_flag("require_elec_count_zero_disp_count:", &c->zero_count_shown) ||
      !read_flag("require_elec_count_zero_disp_spark:", &c->zero_count_gap_shown) ||
      !read_flag("require_elec_space_add_elec_count:", &c->gap_with_count) ||
      !read_flag("require_elec_count_add_elec_space:", &c->count_with_gap))
    return 0;
  if (!read_columns(COL_NULL_1, COL_TOTAL_COST)) return 0;
  // run_desk is the one value here taken from AUTO_SYS_FILE instead of CONFIG_FILE.
  if (!read_flag("require_total_all:", &c->total_all) ||
      !MY_read_config_code_strict("require_elec_kl_run_exe:", &c->run_desk, AUTO_SYS_FILE, 0, 1) ||
      !read_flag("require_cylinder_with_rectangle_kl:", &c->round_with_rectangle) ||
      !read_flag("use_elec_belong_m_mr_no:", &c->use_belong_numbers))
    return 0;
  if ((rs->dialog.blank_book || rs->dialog.erp_book) && !stock_book_read_layout(CONFIG_FILE, &c->book)) return 0;
  static const char *const step_keys[3] = {"read_kl_x_int_modl:", "read_kl_y_int_modl:", "read_kl_z_int_modl:"};
  for (int i = 0; i < 3; ++i) {
    // The step is set to 1 before the test below, so an axis without rounding still has a usable
    // step.
    b->step[i] = 1;
    if (!kEdition->read_edition || !rs->dialog.round_step[i]) continue;
    if (!read_number(step_keys[i], &b->step[i])) return 0;
    // The negated test also catches a NaN: 0, -5 and NaN become 1, while 0.5 is kept.
    if (!(b->step[i] > 0)) b->step[i] = 1;
  }
  if (!read_whole("excel_bound_line_size:", &c->bound_line_size)) return 0;
  // Sizes 1 to 4 are accepted; 0 or 5 shows a message and ends the run.
  if (c->bound_line_size < 1 || c->bound_line_size > 4) {
    MY_show_message(text_of(59));
    return 0;
  }
  return read_flag("require_calc_pure_weight_add_base_bottom:", &c->net_weight_with_base) &&
         read_whole("requisition_erp_excel_head:", &c->erp_head) &&
         read_word("len_width_height_space_char:", c->separator);
}

/* The blank rule's settings from the dialog and the configuration. */
void fill_blank_settings(void) {
  // Call this after read_list_config, since the separator and round_with_rectangle are copied from
  // the configuration read there.
  single_blank_settings *b = &list_run_state()->blank;
  const single_kl_dialog_state *d = &list_run_state()->settings.dialog;
  for (int i = 0; i < 3; ++i) {
    b->allowance[i] = d->allowance[i];
    // This is the same condition under which read_list_config reads a step, so a flag that is on
    // goes with a configured step, or with 1 if that was not positive.
    b->round_step[i] = kEdition->read_edition && d->round_step[i];
  }
  b->decimals = d->decimals;
  // Outside a read_edition the dialog's clamp size choice counts as off, as do round_step and
  // smallest_first; the other dialog values are copied whatever the edition.
  b->use_clamp_size = kEdition->read_edition && d->clamp_size;
  b->clamp_round_height = d->clamp_round;
  b->clamp_extra = d->clamp_extra;
  b->smallest_first = kEdition->read_edition && d->smallest_first;
  b->round_diam_add = d->round_diam_add;
  b->round_len_add = d->round_len_add;
  b->round_diam_5 = d->round_diam_5;
  b->round_len_5 = d->round_len_5;
  b->round_with_rectangle = list_run_state()->config.round_with_rectangle;
  MY_copy_text(b->separator, sizeof b->separator, list_run_state()->config.separator);
  b->fit = kEdition->fit;
  // Only the address is stored, so later changes to the run's table are seen through the blank
  // settings too.
  b->table = &list_run_state()->table;
}

}  // namespace single_stock
