/* The EDM list workbook writer. The list template has one sheet: title,
   header cells and a row of column titles above the first body row. The
   writer puts the header texts where the header's switches and cells say,
   and each list row below, one cell per column of the table, every body
   cell with a border of the header's weight. */
#include "burn_list_book_writer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kx_win.h"
#include "xlsx_book.h"

namespace {

enum class Kind { sequence, text, count };

struct Column {
  Kind kind;
  size_t offset;   // of the field in edm_list_row (texts and counts)
  size_t size;
};

#define TEXT_FIELD(f) {Kind::text, offsetof(edm_list_row, f), sizeof(edm_list_row::f)}
#define COUNT_FIELD(f) {Kind::count, offsetof(edm_list_row, f), sizeof(int32_t)}

// Columns of the shipped template, left to right:
//   kind             field
const Column kColumns[] = {
    {Kind::sequence, 0, 0},        // 序号
    TEXT_FIELD(name),              // 电极名称
    COUNT_FIELD(rough_count),      // 粗公数量
    COUNT_FIELD(middle_count),     // 中公数量
    COUNT_FIELD(finish_count),     // 精公数量
    TEXT_FIELD(rough_gap),         // 粗公火花位
    TEXT_FIELD(middle_gap),        // 中公火花位
    TEXT_FIELD(finish_gap),        // 精公火花位
    TEXT_FIELD(edm_x),             // X
    TEXT_FIELD(edm_y),             // Y
    TEXT_FIELD(edm_z),             // Z
    TEXT_FIELD(material),          // 材料
    TEXT_FIELD(note),              // 备注
};

/* A text field of a row as far as its terminator, never past the field. */
std::string field_text(const edm_list_row *row, size_t offset, size_t size) {
  const char *field = reinterpret_cast<const char *>(row) + offset;
  return xlsx::from_gbk(std::string(field, strnlen(field, size)).c_str());
}

bool put_header_cell(xlsx::Book &book, int wanted, int row, int column, const char *text) {
  if (!wanted || row < 1 || column < 1) return true;
  return book.set_text(0, row, column, xlsx::from_gbk(std::string(text, strnlen(text, EDM_LIST_HEADER_TEXT)).c_str()));
}

std::vector<const edm_list_row *> rows_in_order(const edm_list_header *header, const edm_list_row *first) {
  std::vector<const edm_list_row *> rows;
  for (const edm_list_row *row = first; row; row = row->next) rows.push_back(row);
  if (std::strncmp(header->elec_list_order, "name", sizeof header->elec_list_order) == 0)
    std::stable_sort(rows.begin(), rows.end(), [](const edm_list_row *a, const edm_list_row *b) {
      return std::strncmp(a->name, b->name, sizeof a->name) < 0;
    });
  return rows;
}

}  // namespace

extern "C" int excel_file_2010(edm_list_header *header, edm_list_row *first) {
  if (!header) return 0;
  char machine[EDM_LIST_PATH_TEXT * 4];
  char target[EDM_LIST_PATH_TEXT];
  std::memcpy(target, header->target_path, sizeof target);
  target[sizeof target - 1] = '\0';
  if (kx_map_path(target, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  if (!put_header_cell(book, header->require_client, header->client_row, header->client_column, header->client) ||
      !put_header_cell(book, header->require_m_no, header->m_no_row, header->m_no_column, header->mold_no) ||
      !put_header_cell(book, header->require_mr_no, header->mr_no_row, header->mr_no_column, header->mr_no) ||
      !put_header_cell(book, header->require_date, header->date_row, header->date_column, header->date))
    return 0;
  int weight = header->border_line_size >= 1 && header->border_line_size <= 4 ? header->border_line_size : 1;
  int style = book.bordered_style(weight);
  int line = header->body_start_row >= 1 ? header->body_start_row : 1;
  int sequence = 0;
  for (const edm_list_row *row : rows_in_order(header, first)) {
    ++sequence;
    int column = 0;
    for (const Column &c : kColumns) {
      ++column;
      bool done = true;
      switch (c.kind) {
        case Kind::sequence:
          done = book.set_number(0, line, column, sequence, style);
          break;
        case Kind::count: {
          int32_t value;
          std::memcpy(&value, reinterpret_cast<const char *>(row) + c.offset, sizeof value);
          done = book.set_number(0, line, column, value, style);
          break;
        }
        case Kind::text:
          done = book.set_value(0, line, column, field_text(row, c.offset, c.size), style);
          break;
      }
      if (!done) return 0;
    }
    ++line;
  }
  return book.save() ? 1 : 0;
}
