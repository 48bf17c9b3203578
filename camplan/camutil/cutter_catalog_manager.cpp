/* The tool library manager: shows the tools of one of six shop libraries,
   or of the displayed part, as a fixed-width table; a picked row fills the
   tool fields, which can be written back into the library file as a new row
   or used on the part: create the tool, update picked tools, import the
   whole library, set the cutting data of operations, give operations the
   tool. A button opens the library file in the configuration's text editor.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\cutter_catalog_manager.txt,
   D:\kx_conf\config_holder_libref.def; reads and rewrites
   D:\kx_conf\config_tool_libref.def; reads and writes
   D:\kx_conf\temp\cutter_catalog_manager.dat. Starts D:\kx_conf\wordpad.exe. */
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

#define CATALOGUE FRAME_LANG_DIR "\\cutter_catalog_manager.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\cutter_catalog_manager.dat"
#define EDITOR_PROGRAM FRAME_CONF_DIR "\\wordpad.exe"
#define I(n) CUTTER_CATALOG_MANAGER_##n

/* At most this many tools are gathered from a selection. */
#define TOOLS_MAX 500
/* Library lines are copied in pieces of this size. */
#define LINE_BUFSIZE 1000

static const double kDegree = 3.14159265358979323846 / 180.0;
static const char *const kKindText = "刀具类型只能是“铣刀”或“钻头”";

/* The remembered dialog values, as stored: 40 bytes. */
typedef struct tool_lib_dialog_state {
  int tool_lib_no_data;                               /* OPTION_0 */
  int with_dia_sort_data;                             /* TOGGLE_5 */
  int change_tool_meanwhile_edit_param_data;          /* TOGGLE_32 */
  int edit_param_meanwhile_edit_cut_depth_setp_data;  /* TOGGLE_38 */
  int import_lib_all_tool_delete_current_tool_data;   /* TOGGLE_34 */
  int write_tool_to_lib_current_tail_data;            /* TOGGLE_36 */
  int double_chlick_change_param_data;                /* TOGGLE_37 */
  int unused;
  double diameter_filter;                             /* REAL_2 */
} tool_lib_dialog_state;
static_assert(sizeof(tool_lib_dialog_state) == 40, "40-byte record");
static_assert(offsetof(tool_lib_dialog_state, diameter_filter) == 32, "REAL_2 at 32");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(OPTION_0), tool_lib_dialog_state, tool_lib_no_data, 0, TOOL_LIBREF_COUNT, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_5), tool_lib_dialog_state, with_dia_sort_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_32), tool_lib_dialog_state, change_tool_meanwhile_edit_param_data, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_38), tool_lib_dialog_state, edit_param_meanwhile_edit_cut_depth_setp_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_34), tool_lib_dialog_state, import_lib_all_tool_delete_current_tool_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_36), tool_lib_dialog_state, write_tool_to_lib_current_tail_data, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_37), tool_lib_dialog_state, double_chlick_change_param_data, 0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_2), tool_lib_dialog_state, diameter_filter, -1e9, 1e9, 0, MY_FIELD_SET_BY_COMMAND),
};
static tool_lib_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

/* The run: library names, the shown tools, the holders, the texts of the
   part's-tools entry and of an unused library slot. */
typedef struct manager_run {
  char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE];
  char part_entry[FRAME_TEXT_BUFSIZE];
  char unused_entry[FRAME_TEXT_BUFSIZE];
  int have_entries;
  tool_libref_rec *tools;
  holder_libref_rec *holders;
} manager_run;

static manager_run s_run;

/* ---- catalogue messages ---- */

static int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  text[0] = '\0';
  return read_lang_text(key, text, CATALOGUE);
}

static void show(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* "%s %s %s" of a catalogue text, a value and a catalogue text. */
static void show_around(const char *key1, const char *value, const char *key2) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!text_of(key1, a) || !text_of(key2, b)) return;
  std::string m = std::string(a) + " " + value + " " + b;
  MY_show_message(m.c_str());
}

/* ---- the table ---- */

enum { ALIGN_LEFT = CAMUTIL_ALIGN_LEFT, ALIGN_CENTRE = CAMUTIL_ALIGN_CENTRE, ALIGN_RIGHT = CAMUTIL_ALIGN_RIGHT };

/* The cell rule (camutil_align_cell) closed by '|'; 0 after the catalogue
   message for a text over 2000 bytes. */
static int left_center_right_align_cha(std::string &text, int align, int width, int lead) {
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
static std::vector<std::string> cell_texts(const tool_libref_rec *r) {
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
static int table_row(const tool_libref_rec *r, std::string &row) {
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
static std::vector<const tool_libref_rec *> table_order(const tool_libref_rec *list, int sort) {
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

static void fill_tool_table_list(int dialog_id) {
  double filter = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_2));
  int sort = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_5));
  std::vector<std::string> rows{kHeaderRow};
  for (const tool_libref_rec *r : table_order(s_run.tools, sort)) {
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
static int chosen_library(int dialog_id) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  int count = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  if (entry < 0 || entry >= count || entry == count - 1) return 0;
  char text[FRAME_TEXT_BUFSIZE];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entry, text, sizeof text);
  return camutil_library_of_entry(s_run.names, text);
}

static int part_tools_chosen(int dialog_id) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  return s_run.have_entries && entry == MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(OPTION_0)) - 1;
}

/* The tool list of the chosen entry; a reader that fails keeps the list. */
static void read_chosen_tools(int dialog_id) {
  if (part_tools_chosen(dialog_id)) {
    MY_read_current_part_too(&s_run.tools);
    return;
  }
  char key[40];
  if (MY_tool_libref_section_key(chosen_library(dialog_id), key, sizeof key))
    MY_read_tool_libref_ne(key, &s_run.tools, TOOL_LIBREF_PATH);
}

/* ---- fields and records ---- */

/* Real and integer fields: item | member offset. */
struct real_field {
  const char *item;
  size_t offset;
};
static const real_field kRealFields[] = {
    {I(REAL_6), offsetof(tool_libref_rec, tool_dia)},         {I(REAL_8), offsetof(tool_libref_rec, tool_r)},
    {I(REAL_7), offsetof(tool_libref_rec, tool_len)},         {I(REAL_12), offsetof(tool_libref_rec, tool_flute)},
    {I(REAL_10), offsetof(tool_libref_rec, taper_angle)},     {I(REAL_13), offsetof(tool_libref_rec, tip_angle)},
    {I(REAL_19), offsetof(tool_libref_rec, speed)},           {I(REAL_16), offsetof(tool_libref_rec, per_cut_depth)},
    {I(REAL_18), offsetof(tool_libref_rec, step_dis)},        {I(REAL_21), offsetof(tool_libref_rec, approach_feed)},
    {I(REAL_22), offsetof(tool_libref_rec, engage_feed)},     {I(REAL_23), offsetof(tool_libref_rec, first_cut_feed)},
    {I(REAL_20), offsetof(tool_libref_rec, cut_feed)},        {I(REAL_24), offsetof(tool_libref_rec, traversal_feed)},
    {I(REAL_25), offsetof(tool_libref_rec, retract_feed)},
};
static const real_field kIntFields[] = {
    {I(INT_7), offsetof(tool_libref_rec, tool_number)},
    {I(INT_11), offsetof(tool_libref_rec, flute_number)},
};

static double &real_of(tool_libref_rec *r, size_t offset) { return *(double *)((char *)r + offset); }
static unsigned int &uint_of(tool_libref_rec *r, size_t offset) { return *(unsigned int *)((char *)r + offset); }

static void upper_ascii(char *text) {
  for (unsigned char *p = (unsigned char *)text; *p; ++p) {
    if (*p >= 0x80) {
      if (p[1]) ++p;
      continue;
    }
    *p = (unsigned char)toupper(*p);
  }
}

/* The fields into rec; 0 after a message for an empty or overlong name, a
   kind other than milling cutter or drill, or overlong remarks. */
static int get_tool_param_from_dlg_ite(int dialog_id, tool_libref_rec *rec) {
  MY_clear_tool_libref_rec(rec);
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_6), text, sizeof text);
  if (text[0] == '\0') {
    show("get_tool_param_from_dlg_ite_01:");
    return 0;
  }
  if (strlen(text) > TOOL_LIBREF_NAME_MAX) {
    show("get_tool_param_from_dlg_ite_02:");
    return 0;
  }
  MY_copy_text(rec->tool_name, sizeof rec->tool_name, text);
  upper_ascii(rec->tool_name);
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_9), text, sizeof text);
  if (strcmp(text, TOOL_KIND_MILL) != 0 && strcmp(text, TOOL_KIND_DRILL) != 0) {
    MY_show_message(kKindText);
    return 0;
  }
  MY_copy_text(rec->tool_type, sizeof rec->tool_type, text);
  for (const real_field &f : kRealFields) real_of(rec, f.offset) = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, f.item);
  for (const real_field &f : kIntFields) {
    int v = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, f.item);
    uint_of(rec, f.offset) = v < 0 ? 0u : (unsigned int)v;
  }
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_28), text, sizeof text);
  if (strlen(text) >= sizeof rec->tool_descr) {
    show("get_tool_param_from_dlg_ite_03:");
    return 0;
  }
  MY_copy_text(rec->tool_descr, sizeof rec->tool_descr, text);
  int holder = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14));
  if (holder > 0) MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(OPTION_14), holder, rec->holder_name, sizeof rec->holder_name);
  return 1;
}

static void set_holder_entries(int dialog_id, const char *chosen_name) {
  char none[FRAME_TEXT_BUFSIZE];
  if (!text_of("set_dlg_tool_para_01:", none)) return;
  std::vector<const char *> entries{none};
  int chosen = 0;
  for (const holder_libref_rec *h = s_run.holders; h; h = h->next) {
    entries.push_back(h->holder_name);
    if (chosen_name && strcmp(h->holder_name, chosen_name) == 0) chosen = (int)entries.size() - 1;
  }
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_14), entries.data(), (int)entries.size());
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14), chosen);
}

/* The picked row's text; 0 when no row is picked. */
static int picked_row(int dialog_id, std::string &row, int *index) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = I(LIST_0);
  data.item_attr = UF_STYLER_LIST_INDICES;
  data.subitem_index = -1;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return 0;
  int picked = data.count > 0 && data.value.integers ? data.value.integers[0] : -1;
  UF_STYLER_free_value(&data);
  int count = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(LIST_0));
  if (picked < 0 || picked >= count) return 0;
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(LIST_0), picked, text, sizeof text);
  row = text;
  if (index) *index = picked;
  return 1;
}

static void set_dlg_tool_para(int dialog_id) {
  std::string row;
  if (!picked_row(dialog_id, row, NULL)) return;
  tool_libref_rec rec;
  if (!read_tool_libref(row.c_str(), &rec, 1)) return;
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_6), rec.tool_name);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_9), rec.tool_type);
  for (const real_field &f : kRealFields) MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, f.item, real_of(&rec, f.offset));
  for (const real_field &f : kIntFields) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, f.item, (int)uint_of(&rec, f.offset));
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_28), rec.tool_descr);
  set_holder_entries(dialog_id, rec.holder_name);
}

/* ---- write-back into the library file ---- */

/* A line cut at '|' and line ends into its cells (every byte counted). */
static std::vector<std::string> cells_of_line(const std::string &line) {
  std::vector<std::string> cells;
  std::string cell;
  for (char c : line) {
    if (c == '|' || c == '\n' || c == '\r') {
      cells.push_back(cell);
      cell.clear();
      if (c != '|') break;
    } else {
      cell += c;
    }
  }
  return cells;
}

/* The second cell without blanks and commas. */
static std::string second_cell(const std::string &line) {
  std::vector<std::string> cells = cells_of_line(line);
  std::string out;
  if (cells.size() < 2) return out;
  for (char c : cells[1])
    if (c != ' ' && c != ',' && c != '\t') out += c;
  return out;
}

static int same_ignoring_case(const std::string &a, const char *b) {
  if (a.size() != strlen(b)) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (toupper((unsigned char)a[i]) != toupper((unsigned char)b[i])) return 0;
  return 1;
}

/* Write-back leads of the fields: row number, name, kind, 17 numbers,
   holder, remarks. */
static const int kWriteLeads[TOOL_LIBREF_COLUMNS] = {0, 1, 1, 4, 3, 3, 5, 3, 3, 4, 4, 2, 4, 4, 3, 3, 3, 2, 2, 4, 3, 2};

/* The new row laid out on the widths of the line before it; 0 when a cell
   cannot be built. */
static int library_row(const tool_libref_rec *rec, const std::string &previous, int has_kind, std::string &row) {
  std::vector<std::string> widths = cells_of_line(previous);
  std::vector<std::string> texts = cell_texts(rec);
  row.clear();
  size_t column = 0;
  for (int field = 0; field < TOOL_LIBREF_COLUMNS && column < widths.size(); ++field) {
    if (field == 2 && !has_kind) continue;
    std::string text = texts[(size_t)field];
    if (!left_center_right_align_cha(text, ALIGN_LEFT, (int)widths[column].size(), kWriteLeads[field])) return 0;
    if (field == 1 || field == 2) {
      std::vector<char> buf(text.begin(), text.end());
      buf.push_back('\0');
      upper_ascii(buf.data());
      text = buf.data();
    }
    row += text;
    ++column;
  }
  row += '\n';
  return 1;
}

/* Copies the library into a temporary file with the new row at its place;
   1 when the row was placed and the copy is whole. */
static int copy_library_with_row(FILE *in, FILE *out, const char *key, const tool_libref_rec *rec,
                                 const tool_libref_rec *anchor, int after_selected) {
  std::string line, previous;
  int in_section = 0, section_line = 0, has_kind = 0, header_seen = 0, placed = 0, insert_next = 0;
  char buf[LINE_BUFSIZE];
  while (fgets(buf, sizeof buf, in)) {
    line = buf;
    int insert_here = 0;
    if (in_section && !placed) {
      ++section_line;
      if (insert_next) insert_here = 1;
      if (!after_selected && line.find("EOF") != std::string::npos) insert_here = 1;
      if (after_selected && anchor == NULL && section_line == 2) insert_here = 1;
    }
    if (insert_here) {
      std::string row;
      if (!library_row(rec, previous, has_kind, row)) return 0;
      if (fputs(row.c_str(), out) < 0) return 0;
      placed = 1;
      insert_next = 0;
    }
    if (fputs(buf, out) < 0) return 0;
    if (!in_section && line.find(key) != std::string::npos && !placed) {
      in_section = 1;
      section_line = 0;
    } else if (in_section) {
      if (!header_seen && line.find("序号") != std::string::npos) {
        header_seen = 1;
        has_kind = line.find("刀具类型") != std::string::npos;
      } else if (header_seen && anchor != NULL && !placed && !insert_next) {
        std::string upper = line;
        for (char &c : upper) c = (char)toupper((unsigned char)c);
        if (upper.find(anchor->tool_name) != std::string::npos && same_ignoring_case(second_cell(line), anchor->tool_name))
          insert_next = 1;
      }
      if (line.find("EOF") != std::string::npos) in_section = 0;
    }
    previous = line;
  }
  return placed && !ferror(in);
}

/* A temporary file name of this run beside the library. */
static void temporary_library_path(char *path, size_t size) {
  char token[64] = "0";
  kx_unique_token(token, sizeof token);
  snprintf(path, size, FRAME_CONF_DIR "\\config_tool_libref_%s.tmp", token);
}

static int write_tool_to_lib_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int after_selected = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_36));
  std::string picked;
  int picked_index = -1;
  int has_pick = picked_row(dialog_id, picked, &picked_index);
  tool_libref_rec anchor;
  int use_anchor = after_selected && has_pick;
  if (use_anchor && !read_tool_libref(picked.c_str(), &anchor, 1)) return UF_UI_CB_CONTINUE_DIALOG;
  tool_libref_rec rec;
  if (!get_tool_param_from_dlg_ite(dialog_id, &rec)) return UF_UI_CB_CONTINUE_DIALOG;
  unsigned int largest = 0;
  int count = 0;
  for (const tool_libref_rec *p = s_run.tools; p; p = p->next) {
    if (same_ignoring_case(p->tool_name, rec.tool_name)) {
      show_around("write_tool_to_lib_c_01:", rec.tool_name, "write_tool_to_lib_c_02:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    if (p->row_no > largest) largest = p->row_no;
    ++count;
  }
  rec.row_no = largest + 1;
  if (part_tools_chosen(dialog_id)) {
    show("write_tool_to_lib_c_03:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char key[40];
  if (!MY_tool_libref_section_key(chosen_library(dialog_id), key, sizeof key)) return UF_UI_CB_CONTINUE_DIALOG;
  FILE *in = kx_fopen(TOOL_LIBREF_PATH, "r");
  if (in == NULL) {
    show_around("write_tool_to_lib_c_04:", TOOL_LIBREF_PATH, "write_tool_to_lib_c_05:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char temp[FRAME_PATH_BUFSIZE + 64];
  temporary_library_path(temp, sizeof temp);
  FILE *out = kx_fopen(temp, "w");
  if (out == NULL) {
    fclose(in);
    show("write_tool_to_lib_c_06:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int copied = copy_library_with_row(in, out, key, &rec, use_anchor ? &anchor : NULL, after_selected);
  fclose(in);
  int closed = fclose(out) == 0;
  if (!copied || !closed) {
    kx_remove(temp);
    /* a cell that cannot be built has shown its message; a lost anchor row
       says so, and the library stays as it was */
    if (use_anchor && closed) show("write_tool_to_lib_c_07:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  /* the whole new file replaces the library in one step */
  if (kx_rename(temp, TOOL_LIBREF_PATH) != 0) {
    kx_remove(temp);
    show("write_tool_to_lib_c_08:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  std::string row;
  if (table_row(&rec, row)) {
    int count_rows = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(LIST_0));
    std::vector<std::string> rows;
    for (int i = 0; i < count_rows; ++i) {
      char text[FRAME_DIALOG_TEXT_MAX];
      MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(LIST_0), i, text, sizeof text);
      rows.push_back(text);
    }
    size_t at = !after_selected ? (size_t)count + 1 : !has_pick ? 1 : (size_t)picked_index + 1;
    if (at > rows.size()) at = rows.size();
    rows.insert(rows.begin() + (long)at, row);
    std::vector<const char *> entries;
    for (const std::string &r : rows) entries.push_back(r.c_str());
    MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(LIST_0), entries.data(), (int)entries.size());
  }
  MY_read_tool_libref_ne(key, &s_run.tools, TOOL_LIBREF_PATH);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- tools of the part ---- */

/* 1 and the first machining tool of that name in the part. */
static int find_part_tool_by_name(const char *name, tag_t *tool) {
  for (tag_t t = NULL_TAG;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name(name, &t)) != 0 || t == NULL_TAG) return 0;
    if (camutil_is_tool(t)) {
      *tool = t;
      return 1;
    }
  }
}

/* An attribute replaced: the old one of the title and type removed, the new
   one assigned; a refusal is reported. */
static void set_real_attr(tag_t tool, const char *title, double v) {
  delete_obj_real_att(tool, title);
  UF_ATTR_value_t value;
  value.type = UF_ATTR_real;
  value.value.real = v;
  UF_CALL(UF_ATTR_assign(tool, title, value));
}

static void set_text_attr(tag_t tool, const char *title, const char *text) {
  delete_obj_string_att(tool, title);
  UF_ATTR_value_t value;
  value.type = UF_ATTR_string;
  value.value.string = (char *)text;
  UF_CALL(UF_ATTR_assign(tool, title, value));
}

static void write_tool_attributes(tag_t tool, const tool_libref_rec *r) {
  set_real_attr(tool, "speed", r->speed);
  set_real_attr(tool, "per_cut_depth", r->per_cut_depth);
  set_real_attr(tool, "step_dis", r->step_dis);
  set_real_attr(tool, "approach_feed", r->approach_feed);
  set_real_attr(tool, "engage_feed", r->engage_feed);
  set_real_attr(tool, "first_cut_feed", r->first_cut_feed);
  set_real_attr(tool, "cut_feed", r->cut_feed);
  set_real_attr(tool, "traversal_feed", r->traversal_feed);
  set_real_attr(tool, "retract_feed", r->retract_feed);
  set_text_attr(tool, "holder_name", r->holder_name);
  set_text_attr(tool, "tool_descr", r->tool_descr);
}

static int is_drill(const tool_libref_rec *r) { return strcmp(r->tool_type, TOOL_KIND_DRILL) == 0; }

/* The holder's sections parsed; 1 with the list (maybe empty: no holder or
   no text), 0 after the parser's message (the list freed). */
static int holder_sections_of(const tool_libref_rec *r, holder_section **sections) {
  *sections = NULL;
  const holder_libref_rec *h = find_holder_rec_by_name(s_run.holders, r->holder_name);
  if (h == NULL || h->sections[0] == '\0') return 1;
  if (get_char_holder_section_dat(h->holder_name, h->sections, sections)) return 1;
  free_holder_sections(sections);
  return 0;
}

static void replace_holder_sections(tag_t tool, const holder_section *sections) {
  int n = 0;
  UF_CALL(UF_CUTTER_ask_section_count(tool, &n));
  for (int i = n - 1; i >= 0; --i) UF_CALL(UF_CUTTER_delete_holder_section(tool, i));
  for (const holder_section *s = sections; s; s = s->next)
    UF_CALL(UF_CUTTER_create_holder_section(tool, -1, s->diameter, s->length, s->taper * kDegree, s->corner));
}

/* One parameter set when it differs (angles within 0.001 degree count equal). */
static void update_real(tag_t tool, int index, double v, int angle) {
  double now = 0.0;
  UF_CALL(UF_PARAM_ask_double_value(tool, index, &now));
  if (angle ? !(now / kDegree > v - 0.001 && now / kDegree < v + 0.001) : now != v)
    UF_CALL(UF_PARAM_set_double_value(tool, index, angle ? v * kDegree : v));
}

static void update_int(tag_t tool, int index, int v) {
  int now = 0;
  UF_CALL(UF_PARAM_ask_int_value(tool, index, &now));
  if (now != v) UF_CALL(UF_PARAM_set_int_value(tool, index, v));
}

static void set_tool_parameters(tag_t tool, const tool_libref_rec *r, int only_changed) {
  struct real_param {
    int index;
    double v;
  };
  const real_param reals[] = {{UF_PARAM_TL_DIAMETER, r->tool_dia},
                              {UF_PARAM_TL_COR1_RAD, r->tool_r},
                              {UF_PARAM_TL_HEIGHT, r->tool_len},
                              {UF_PARAM_TL_FLUTE_LN, r->tool_flute}};
  for (const real_param &p : reals)
    if (only_changed)
      update_real(tool, p.index, p.v, 0);
    else
      UF_CALL(UF_PARAM_set_double_value(tool, p.index, p.v));
  const int ints[] = {UF_PARAM_TL_NUMBER, UF_PARAM_TL_ADJ_REG, UF_PARAM_TL_CUTCOM_REG};
  for (int index : ints)
    if (only_changed)
      update_int(tool, index, (int)r->tool_number);
    else
      UF_CALL(UF_PARAM_set_int_value(tool, index, (int)r->tool_number));
  if (only_changed)
    update_int(tool, UF_PARAM_TL_NUM_FLUTES, (int)r->flute_number);
  else
    UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUM_FLUTES, (int)r->flute_number));
  if (!is_drill(r)) {
    if (only_changed) {
      update_real(tool, UF_PARAM_TL_TAPER_ANG, r->taper_angle, 1);
      update_real(tool, UF_PARAM_TL_TIP_ANG, r->tip_angle, 1);
    } else {
      UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TAPER_ANG, r->taper_angle * kDegree));
      UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_TIP_ANG, r->tip_angle * kDegree));
    }
  } else if (only_changed) {
    if (r->tip_angle > 0.01) update_real(tool, UF_PARAM_TL_POINT_ANG, r->tip_angle, 1);
  } else {
    double point = r->tip_angle > 0.01 ? r->tip_angle : 118.0;
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_POINT_ANG, point * kDegree));
  }
}

/* Creates the record's tool from the tool template; 1 and its tag, or 0
   after a message. */
static int with_tool_struct_data_create_too(const tool_libref_rec *r, tag_t *made) {
  if (r->tool_name[0] == '\0') {
    show("with_tool_struct_data_create_too_01:");
    return 0;
  }
  tag_t existing = NULL_TAG;
  if (find_part_tool_by_name(r->tool_name, &existing)) {
    show_around("with_tool_struct_data_create_too_02:", r->tool_name, "with_tool_struct_data_create_too_03:");
    return 0;
  }
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG ||
      UF_CALL(UF_SETUP_ask_mct_root(setup, &root)) != 0)
    return 0;
  if (!camutil_tool_template_loaded()) {
    show("with_tool_struct_data_create_too_04:");
    return 0;
  }
  const char *subtype = strcmp(r->tool_type, TOOL_KIND_MILL) == 0 ? "D12" : is_drill(r) ? "DR6" : NULL;
  if (subtype == NULL) {
    MY_show_message(kKindText);
    return 0;
  }
  tag_t tool = NULL_TAG;
  if (UF_CALL(UF_CUTTER_create(CAMUTIL_TOOL_TEMPLATE_TYPE, subtype, &tool)) != 0 || tool == NULL_TAG) {
    show("with_tool_struct_data_create_too_05:");
    return 0;
  }
  logical accepts = FALSE;
  if (UF_CALL(UF_NCGROUP_can_accept_member(root, tool, &accepts)) == 0 && accepts)
    UF_CALL(UF_NCGROUP_accept_member(root, tool));
  else
    show("with_tool_struct_data_create_too_06:");
  UF_CALL(UF_OBJ_set_name(tool, r->tool_name));
  set_tool_parameters(tool, r, 0);
  holder_section *sections = NULL;
  if (holder_sections_of(r, &sections) && sections != NULL) replace_holder_sections(tool, sections);
  free_holder_sections(&sections);
  write_tool_attributes(tool, r);
  UF_CALL(UF_UI_ONT_refresh());
  *made = tool;
  return 1;
}

static int same_sections(tag_t tool, const holder_section *parsed) {
  int n = 0;
  UF_CALL(UF_CUTTER_ask_section_count(tool, &n));
  int i = 0;
  for (const holder_section *s = parsed; s; s = s->next, ++i) {
    if (i >= n) return 0;
    double d = 0, l = 0, t = 0, c = 0;
    UF_CALL(UF_CUTTER_ask_holder_data(tool, i, &d, &l, &t, &c));
    if (d != s->diameter || l != s->length || t != s->taper * kDegree || c != s->corner) return 0;
  }
  return i == n;
}

static void update_part_tool_from_rec(tag_t tool, const tool_libref_rec *r) {
  set_tool_parameters(tool, r, 1);
  holder_section *sections = NULL;
  holder_sections_of(r, &sections);
  if (!same_sections(tool, sections)) {
    replace_holder_sections(tool, sections);
    /* the tool is rebuilt with its new sections */
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, r->tool_dia + 1));
    UF_CALL(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, r->tool_dia));
  }
  free_holder_sections(&sections);
  write_tool_attributes(tool, r);
  UF_CALL(UF_UI_ONT_refresh());
}

/* ---- selections ---- */

static std::vector<tag_t> tools_of_nodes(const tag_t *nodes, int count) {
  std::vector<tag_t> tools(TOOLS_MAX);
  tools.resize((size_t)camutil_collect_tools(nodes, count, tools.data(), TOOLS_MAX, NULL));
  return tools;
}

/* The navigator's pick; 0 after the message when nothing is picked. */
static int picked_nodes(const char *empty_key, tag_t **nodes, int *count) {
  *nodes = NULL;
  *count = 0;
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(count, nodes)) != 0) *count = 0;
  if (*count > 0) return 1;
  if (*nodes) UF_free(*nodes);
  *nodes = NULL;
  show(empty_key);
  return 0;
}

static int only_operations_and_groups(const tag_t *nodes, int count) {
  for (int i = 0; i < count; ++i)
    if (!camutil_is_operation(nodes[i]) && !camutil_is_program_group(nodes[i])) return 0;
  return 1;
}

static void visible_mark(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "cutter_catalog_manager", &mark));
}

/* ---- cutting data on operations ---- */

typedef struct cut_data_job {
  const tool_libref_rec *rec;
  int with_depth;
  tag_t tool;
  int with_data;
} cut_data_job;

static void set_oper_cut_data(tag_t oper, const tool_libref_rec *r, int with_depth) {
  int subtype = camutil_oper_subtype(oper);
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, r->speed));
  camutil_set_feed_value(oper, UF_PARAM_FEED_CUT, r->cut_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_APPROACH, r->approach_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_ENGAGE, r->engage_feed);
  camutil_set_feed_value(oper, UF_PARAM_FEED_RETRACT, r->retract_feed);
  if (!with_depth || subtype < 110 || subtype > 299) return;
  camutil_set_feed_value(oper, UF_PARAM_FEED_FIRST_CUT, r->first_cut_feed);
  if (subtype != UF_mach_fixed_contour_subtype) camutil_set_feed_value(oper, UF_PARAM_FEED_TRAVERSAL, r->traversal_feed);
  int depth_index = camutil_depth_per_cut_param(subtype);
  if (depth_index) UF_CALL(UF_PARAM_set_double_value(oper, depth_index, r->per_cut_depth));
  if (subtype == UF_mach_fixed_contour_subtype) {
    int type = 0;
    if (UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STEPOVER_TYPE, &type)) == 0 && type == 1)
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, r->step_dis));
  }
}

static int cut_data_visit(tag_t oper, void *user) {
  cut_data_job *job = (cut_data_job *)user;
  set_oper_cut_data(oper, job->rec, job->with_depth);
  return 1;
}

static int change_tool_visit(tag_t oper, void *user) {
  cut_data_job *job = (cut_data_job *)user;
  logical accepts = FALSE;
  if (UF_CALL(UF_NCGROUP_can_accept_member(job->tool, oper, &accepts)) != 0 || !accepts) {
    char name[UF_OBJ_NAME_BUFSIZE];
    camutil_name(oper, name);
    char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE], c[FRAME_TEXT_BUFSIZE];
    if (text_of("oper_change_tool_01:", a) && text_of("oper_change_tool_02:", b) && text_of("oper_change_tool_03:", c)) {
      std::string m = std::string(a) + " " + name + " " + b + " " + job->rec->tool_name + " " + c;
      MY_show_message(m.c_str());
    }
    return 1;
  }
  UF_CALL(UF_NCGROUP_accept_member(job->tool, oper));
  if (job->with_data) set_oper_cut_data(oper, job->rec, job->with_depth);
  return 1;
}

/* ---- button callbacks ---- */

static int create_new_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tool_libref_rec rec;
  if (!get_tool_param_from_dlg_ite(dialog_id, &rec)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t tool = NULL_TAG;
  if (find_part_tool_by_name(rec.tool_name, &tool)) {
    show_around("create_new_tool_c_01:", rec.tool_name, "create_new_tool_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  camutil_action action;
  camutil_action_begin(&action);
  with_tool_struct_data_create_too(&rec, &tool);
  camutil_action_end(&action);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* "YES" (1) or "NO" (3) on the warning with the tools' names. */
static int confirm_many_tools(const std::vector<tag_t> &tools) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!text_of("edit_old_tool_c_03:", a) || !text_of("edit_old_tool_c_04:", b)) return 0;
  std::string names;
  for (size_t i = 0; i < tools.size(); ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    camutil_name(tools[i], name);
    if (i > 0) names += "\n             ";
    names += name;
  }
  std::string text = std::string(a) + "  " + names + "\n\n" + b;
  char *lines[1] = {(char *)text.c_str()};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.button3 = TRUE;
  buttons.label1 = "YES";
  buttons.label3 = "NO";
  buttons.response1 = 1;
  buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &buttons, &response)) != 0) return 0;
  return response == 1;
}

static int edit_old_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tag_t *nodes = NULL;
  int count = 0;
  if (!picked_nodes("edit_old_tool_c_01:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  visible_mark();
  /* a tool lost while gathering would leave the others half updated */
  camutil_action action;
  camutil_action_begin(&action);
  std::vector<tag_t> tools = tools_of_nodes(nodes, count);
  UF_free(nodes);
  tool_libref_rec rec;
  if (tools.empty())
    show("edit_old_tool_c_02:");
  else if ((tools.size() == 1 || confirm_many_tools(tools)) && get_tool_param_from_dlg_ite(dialog_id, &rec))
    for (tag_t t : tools) update_part_tool_from_rec(t, &rec);
  camutil_action_end(&action);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int import_lib_all_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (part_tools_chosen(dialog_id)) {
    show("import_lib_all_tool_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  camutil_action action;
  camutil_action_begin(&action);
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_34))) {
    tag_t setup = NULL_TAG, root = NULL_TAG;
    int n = 0;
    tag_t *members = NULL;
    if (UF_CALL(UF_SETUP_ask_setup(&setup)) == 0 && setup != NULL_TAG &&
        UF_CALL(UF_SETUP_ask_mct_root(setup, &root)) == 0 &&
        UF_CALL(UF_NCGROUP_ask_member_list(root, &n, &members)) == 0) {
      for (int i = 0; i < n; ++i) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_CALL(UF_OBJ_ask_name(members[i], name)) != 0) {
          show("import_lib_all_tool_c_02:");
          continue;
        }
        if (strcmp(name, "NONE") != 0) UF_CALL(UF_OBJ_delete_object(members[i]));
      }
      if (members) UF_free(members);
    }
  }
  int listed = 0;
  char title[FRAME_TEXT_BUFSIZE];
  for (const tool_libref_rec *r : table_order(s_run.tools, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_5)))) {
    tag_t tool = NULL_TAG;
    if (find_part_tool_by_name(r->tool_name, &tool)) {
      if (!listed && text_of("import_lib_all_tool_c_03:", title)) {
        std::string head = std::string("\n") + title;
        MY_write_listing_window(head.c_str());
      }
      listed = 1;
      std::string line = std::string("\n  ") + r->tool_name + " ";
      MY_write_listing_window(line.c_str());
      continue;
    }
    with_tool_struct_data_create_too(r, &tool);
  }
  camutil_action_end(&action);
  UF_CALL(UF_UI_ONT_refresh());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int edit_oper_param_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int with_depth = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_38));
  tag_t *nodes = NULL;
  int count = 0;
  if (!picked_nodes("edit_oper_param_c_01:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!only_operations_and_groups(nodes, count)) {
    show("edit_oper_param_c_01:");
    UF_free(nodes);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  tool_libref_rec rec;
  if (get_tool_param_from_dlg_ite(dialog_id, &rec)) {
    cut_data_job job = {&rec, with_depth, NULL_TAG, 1};
    camutil_action action;
    camutil_action_begin(&action);
    for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], cut_data_visit, &job);
    camutil_action_end(&action);
  }
  UF_free(nodes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int oper_change_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int with_data = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_32));
  int with_depth = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_38));
  tag_t *nodes = NULL;
  int count = 0;
  if (!picked_nodes("oper_change_tool_c_01:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!only_operations_and_groups(nodes, count)) {
    show("oper_change_tool_c_01:");
    UF_free(nodes);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  tool_libref_rec rec;
  if (get_tool_param_from_dlg_ite(dialog_id, &rec)) {
    camutil_action action;
    camutil_action_begin(&action);
    tag_t tool = NULL_TAG;
    if (!find_part_tool_by_name(rec.tool_name, &tool) && !with_tool_struct_data_create_too(&rec, &tool)) {
      show("oper_change_tool_c_02:");
    } else {
      cut_data_job job = {&rec, with_depth, tool, with_data};
      for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], change_tool_visit, &job);
    }
    camutil_action_end(&action);
    UF_CALL(UF_UI_ONT_refresh());
  }
  UF_free(nodes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The library file in the configuration's text editor, waited for; the
   editor gets the path as its one argument, never through a shell. */
static int open_tool_libref_in_editor(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (kx_access(EDITOR_PROGRAM, 0) == 0) {
    const char *args[1] = {TOOL_LIBREF_PATH};
    kx_run_program_args(EDITOR_PROGRAM, args, 1, -1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog steps ---- */

static void manager_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.change_tool_meanwhile_edit_param_data = 1;
  s_state.write_tool_to_lib_current_tail_data = 1;
}

static int TOOL_LIB_constructor_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!text_of("TOOL_LIB_constructor_c_01:", s_run.part_entry) ||
      !text_of("TOOL_LIB_constructor_c_02:", s_run.unused_entry))
    return UF_UI_CB_CONTINUE_DIALOG;
  const char *entries[TOOL_LIBREF_COUNT + 1];
  int n = camutil_library_entries(s_run.names, s_run.unused_entry, entries);
  entries[n++] = s_run.part_entry;
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entries, n);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0), s_state.tool_lib_no_data < n ? s_state.tool_lib_no_data : 0);
  s_run.have_entries = 1;
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_2), 0.0);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_37), 0);
  MY_read_holder_libre(HOLDER_LIBREF_KEY, &s_run.holders, HOLDER_LIBREF_PATH);
  set_holder_entries(dialog_id, NULL);
  read_chosen_tools(dialog_id);
  fill_tool_table_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tool_lib_choice_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_chosen_tools(dialog_id);
  fill_tool_table_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int refresh_tool_table_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_tool_table_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tool_list_click_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_37))) set_dlg_tool_para(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tool_list_double_click_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_37))) set_dlg_tool_para(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int save_tool_lib_dialog_state(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(OPTION_0), UF_STYLER_ACTIVATE_CB, tool_lib_choice_cb},
    {I(REAL_2), UF_STYLER_ACTIVATE_CB, refresh_tool_table_cb},
    {I(ACTION_3), UF_STYLER_ACTIVATE_CB, refresh_tool_table_cb},
    {I(TOGGLE_5), UF_STYLER_VALUE_CHANGED_CB, refresh_tool_table_cb},
    {I(LIST_0), UF_STYLER_ACTIVATE_CB, tool_list_click_cb},
    {I(LIST_0), UF_STYLER_DOUBLE_CLICK_CB, tool_list_double_click_cb},
    {I(ACTION_26), UF_STYLER_ACTIVATE_CB, create_new_tool_c},
    {I(ACTION_27), UF_STYLER_ACTIVATE_CB, edit_old_tool_c},
    {I(ACTION_28), UF_STYLER_ACTIVATE_CB, edit_oper_param_c},
    {I(ACTION_29), UF_STYLER_ACTIVATE_CB, oper_change_tool_c},
    {I(ACTION_31), UF_STYLER_ACTIVATE_CB, write_tool_to_lib_c},
    {I(ACTION_32), UF_STYLER_ACTIVATE_CB, import_lib_all_tool_c},
    {I(ACTION_37), UF_STYLER_ACTIVATE_CB, open_tool_libref_in_editor},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  memset(&s_run, 0, sizeof s_run);
  if (!camutil_read_library_names(s_run.names)) return;
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CUTTER_CATALOG_MANAGER_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "Write err!";
  dialog.defaults = manager_defaults;
  dialog.open = TOOL_LIB_constructor_c;
  dialog.apply = keep_open;
  dialog.ok = keep_open;
  dialog.close = save_tool_lib_dialog_state;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  MY_dialog_run(&dialog);
  MY_free_tool_libref_list(&s_run.tools);
  free_holder_libref_list(&s_run.holders);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
