/* The tool library manager's table: fixed-width rows of the chosen
   library's (or the part's) tools, and the library choice. */
#define UF_CALL_SOURCE "cutter_catalog_manager"
#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "camutil.h"
#include "cutter_catalog_manager_dlg_kx_items.h"
#include "dialog_runner.h"
#include "holder_library.h"
#include "kx_win.h"
#include "my_func.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "cutter_catalog_manager_parts.h"

namespace cutter_catalog {

/* ---- the table ---- */

/* The cell rule (camutil_align_cell) closed by '|'; 0 after the catalogue
   message for a text over 2000 bytes. */
int left_center_right_align_cha(std::string &text, int align, int width, int lead) {
  char cell[CAMUTIL_CELL_BUFSIZE];
  if (!camutil_align_cell(text.c_str(), align, width, lead, cell, sizeof cell)) {
    show("left_center_right_align_cha_01:");
    return 0;
  }
  text = cell;
  text += '|';
  return 1;
}

static std::string real_text(double v) {
  char out[FRAME_NUMBER_TEXT_BUFSIZE];
  return MY_format_decimals_trim(v, 3, out);
}

static std::string int_text(unsigned int v) {
  char out[16];
  snprintf(out, sizeof out, "%d", (int)v);
  return out;
}

/* The texts of a record's 22 cells in column order. */
std::vector<std::string> cell_texts(const tool_libref_rec *r) {
  return {int_text(r->row_no),       r->tool_name,
          r->tool_type,              real_text(r->tool_dia),
          real_text(r->tool_r),      int_text(r->tool_number),
          real_text(r->tool_len),    real_text(r->tool_flute),
          int_text(r->flute_number), real_text(r->taper_angle),
          real_text(r->tip_angle),   real_text(r->speed),
          real_text(r->per_cut_depth), real_text(r->step_dis),
          real_text(r->approach_feed), real_text(r->engage_feed),
          real_text(r->first_cut_feed), real_text(r->cut_feed),
          real_text(r->traversal_feed), real_text(r->retract_feed),
          r->holder_name,            r->tool_descr};
}

static const char *const kHeaderRow =
    "序号| 刀具名称 |刀具类型| 直径 | R角 |刀号|长度|刃长|刃数|侧边斜度|刀尖角度|主轴转速|每刀下刀量|步进距离|逼近速度|进刀速度|"
    "第一刀速度|切削速度|横越速度|退刀速度|刀头号码|  备  注  |";

/* Table cells: alignment | width | lead, in column order. */
struct cell_layout {
  int align, width, lead;
};
static const cell_layout kTableCells[TOOL_LIBREF_COLUMNS] = {
    {ALIGN_RIGHT, 4, 1}, {ALIGN_LEFT, 10, 2},  {ALIGN_RIGHT, 8, 2}, {ALIGN_RIGHT, 6, 2}, {ALIGN_RIGHT, 5, 1},
    {ALIGN_RIGHT, 4, 1}, {ALIGN_RIGHT, 4, 1},  {ALIGN_RIGHT, 4, 1}, {ALIGN_RIGHT, 4, 1}, {ALIGN_RIGHT, 8, 2},
    {ALIGN_RIGHT, 8, 2}, {ALIGN_RIGHT, 8, 1},  {ALIGN_RIGHT, 10, 2}, {ALIGN_RIGHT, 8, 1}, {ALIGN_RIGHT, 8, 1},
    {ALIGN_RIGHT, 8, 1}, {ALIGN_RIGHT, 10, 2}, {ALIGN_RIGHT, 8, 1}, {ALIGN_RIGHT, 8, 1}, {ALIGN_RIGHT, 8, 1},
    {ALIGN_LEFT, 8, 1},  {ALIGN_LEFT, 10, 1},
};

/* A record as a table row; 0 when a cell cannot be built. */
int table_row(const tool_libref_rec *r, std::string &row) {
  std::vector<std::string> cells = cell_texts(r);
  row.clear();
  for (int i = 0; i < TOOL_LIBREF_COLUMNS; ++i) {
    if (!left_center_right_align_cha(cells[(size_t)i], kTableCells[i].align, kTableCells[i].width, kTableCells[i].lead))
      return 0;
    row += cells[(size_t)i];
  }
  return 1;
}

/* The list in table order: ascending by diameter and stable when sorting. */
std::vector<const tool_libref_rec *> table_order(const tool_libref_rec *list, int sort) {
  std::vector<const tool_libref_rec *> out;
  for (const tool_libref_rec *p = list; p; p = p->next) {
    size_t at = out.size();
    if (sort)
      for (size_t i = 0; i < out.size(); ++i)
        if (out[i]->tool_dia > p->tool_dia) {
          at = i;
          break;
        }
    out.insert(out.begin() + (long)at, p);
  }
  return out;
}

void fill_tool_table_list(int dialog_id) {
  double filter = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_2));
  int sort = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_5));
  std::vector<std::string> rows{kHeaderRow};
  for (const tool_libref_rec *r : table_order(manager_run_state().tools, sort)) {
    if (filter > 0 && r->tool_dia != filter) continue;
    std::string row;
    if (!table_row(r, row)) break;
    rows.push_back(row);
  }
  std::vector<const char *> entries;
  for (const std::string &r : rows) entries.push_back(r.c_str());
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(LIST_0), entries.data(), (int)entries.size());
}

/* ---- library choice ---- */

/* The chosen entry's library number, 0 for the part's tools or none. */
int chosen_library(int dialog_id) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  int count = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  if (entry < 0 || entry >= count || entry == count - 1) return 0;
  char text[FRAME_TEXT_BUFSIZE];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entry, text, sizeof text);
  return camutil_library_of_entry(manager_run_state().names, text);
}

int part_tools_chosen(int dialog_id) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  return manager_run_state().have_entries && entry == MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(OPTION_0)) - 1;
}

/* The tool list of the chosen entry; a reader that fails keeps the list. */
void read_chosen_tools(int dialog_id) {
  if (part_tools_chosen(dialog_id)) {
    MY_read_current_part_too(&manager_run_state().tools);
    return;
  }
  char key[40];
  if (MY_tool_libref_section_key(chosen_library(dialog_id), key, sizeof key))
    MY_read_tool_libref_ne(key, &manager_run_state().tools, TOOL_LIBREF_PATH);
}

}  // namespace cutter_catalog
