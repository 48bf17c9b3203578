/* The tool library manager's write-back: the tool fields as a new or
   replaced row of the library file. */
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

/* How the copy of the library went. */
enum copy_result {
  COPY_PLACED,     /* the row is in, the copy whole */
  COPY_FAILED,     /* a cell or a write failed (a cell has shown its message) */
  COPY_NO_ANCHOR,  /* the picked row is not in the section */
  COPY_NO_SECTION, /* the section key is not in the file */
  COPY_DAMAGED     /* the section runs into the next key or the file's end: no "EOF" */
};

/* Copies the library into a temporary file with the new row at its place.
   The section ends at its "EOF"; a section that meets the next section's
   key or the end of the file first has lost its end, and nothing is
   placed, so that a row never lands in another library. */
static copy_result copy_library_with_row(FILE *in, FILE *out, const char *key, const tool_libref_rec *rec,
                                         const tool_libref_rec *anchor, int after_selected) {
  std::string line, previous;
  int in_section = 0, section_line = 0, has_kind = 0, header_seen = 0, placed = 0, insert_next = 0, found = 0;
  int closed = 0;
  char buf[LINE_BUFSIZE];
  while (fgets(buf, sizeof buf, in)) {
    line = buf;
    if (in_section && MY_libref_section_key_line(buf)) return COPY_DAMAGED;
    int insert_here = 0;
    if (in_section && !placed) {
      ++section_line;
      if (insert_next) insert_here = 1;
      if (!after_selected && line.find("EOF") != std::string::npos) insert_here = 1;
      if (after_selected && anchor == NULL && section_line == 2) insert_here = 1;
    }
    if (insert_here) {
      std::string row;
      if (!library_row(rec, previous, has_kind, row)) return COPY_FAILED;
      if (fputs(row.c_str(), out) < 0) return COPY_FAILED;
      placed = 1;
      insert_next = 0;
    }
    if (fputs(buf, out) < 0) return COPY_FAILED;
    if (!in_section && !found && line.find(key) != std::string::npos) {
      in_section = found = 1;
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
      if (line.find("EOF") != std::string::npos) {
        in_section = 0;
        closed = 1;
      }
    }
    previous = line;
  }
  if (ferror(in)) return COPY_FAILED;
  if (!found) return COPY_NO_SECTION;
  if (!closed) return COPY_DAMAGED;
  return placed ? COPY_PLACED : COPY_NO_ANCHOR;
}

int write_tool_to_lib_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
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
  for (const tool_libref_rec *p = manager_run_state().tools; p; p = p->next) {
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
  kx_new_file_t *temp = NULL;
  FILE *out = kx_new_file_open(TOOL_LIBREF_PATH, "w", &temp);
  if (out == NULL) {
    fclose(in);
    show("write_tool_to_lib_c_06:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  copy_result copied = copy_library_with_row(in, out, key, &rec, use_anchor ? &anchor : NULL, after_selected);
  fclose(in);
  /* the whole new file, every write checked and synced, replaces the
     library in one step */
  int closed = 0;
  if (copied == COPY_PLACED)
    closed = kx_new_file_commit(temp) == 0;
  else
    kx_new_file_abandon(temp);
  if (copied != COPY_PLACED || !closed) {
    /* a cell that cannot be built has shown its message; the others say
       why, and the library stays as it was */
    if (copied == COPY_NO_ANCHOR) show("write_tool_to_lib_c_07:");
    if (copied == COPY_NO_SECTION) show("write_tool_to_lib_c_10:");
    if (copied == COPY_DAMAGED) show("write_tool_to_lib_c_09:");
    if (copied == COPY_PLACED) show("write_tool_to_lib_c_08:");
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
  MY_read_tool_libref_ne(key, &manager_run_state().tools, TOOL_LIBREF_PATH);
  return UF_UI_CB_CONTINUE_DIALOG;
}

}  // namespace cutter_catalog
