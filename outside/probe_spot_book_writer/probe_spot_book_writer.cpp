/* The inspection-point workbook writer. The template has one sheet; the
   writer puts the part name, the date and the probe diameter where the
   header's switches and cells say, and one point a row from the body's first
   row on, its name and X, Y, Z in the column order of the header's point
   order text (letters N, X, Y, Z; "NXYZ" when it holds none of them), each
   body cell with a border of the header's weight. Points past the body's
   last row go on below it: no point is left out. */
#include "probe_spot_book_writer.h"

#include <cstring>
#include <string>

#include "kx_win.h"

#if KX_HAVE_XLSX_BOOK
#include "xlsx_book.h"

namespace {

/* Where the command leaves the picture for the workbook. */
const char *const kPicture = "D:\\kx_conf\\temp\\probe_inspect_spots_pictrue.bmp";

/* A header text field as a C string (the field may fill its size). */
std::string field_text(const char *field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string text_of(const char *field, size_t size) {
  return xlsx::from_gbk(std::string(field, strnlen(field, size)).c_str());
}

bool put_header_cell(xlsx::Book &book, int wanted, int row, int column, const char *field, size_t size) {
  if (!wanted || row < 1 || column < 1) return true;
  return book.set_text(0, row, column, text_of(field, size));
}

/* The column (from 1) of each of name, X, Y, Z. */
void column_order(const char *order, size_t size, int columns[4]) {
  static const char kLetters[4] = {'N', 'X', 'Y', 'Z'};
  int next = 1;
  for (int i = 0; i < 4; ++i) columns[i] = 0;
  for (size_t k = 0; k < size && order[k] != '\0'; ++k)
    for (int i = 0; i < 4; ++i)
      if ((order[k] == kLetters[i] || order[k] == kLetters[i] + 32) && columns[i] == 0) columns[i] = next++;
  if (next == 1)
    for (int i = 0; i < 4; ++i) columns[i] = i + 1;
  for (int i = 0; i < 4; ++i)
    if (columns[i] == 0) columns[i] = next++;
}

}  // namespace

extern "C" int excel_file(const check_point_book_header *header, const check_point_book_row *first) {
  if (header == nullptr) return 0;
  char target[sizeof header->workbook_path];
  std::memcpy(target, header->workbook_path, sizeof target);
  target[sizeof target - 1] = '\0';
  char machine[sizeof target * 4];
  if (kx_map_path(target, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  if (!put_header_cell(book, header->require_part_name, header->part_name_row, header->part_name_column,
                       header->part_name, sizeof header->part_name) ||
      !put_header_cell(book, header->require_date, header->date_row, header->date_column, header->date,
                       sizeof header->date) ||
      !put_header_cell(book, header->require_probe_diameter, header->probe_diameter_row,
                       header->probe_diameter_column, header->probe_diameter, sizeof header->probe_diameter))
    return 0;
  int columns[4];
  column_order(header->point_order, sizeof header->point_order, columns);
  int row = header->body_start_row > 0 ? header->body_start_row : 1;
  for (const check_point_book_row *p = first; p != nullptr; p = p->next, ++row) {
    const char *fields[4] = {p->name, p->x, p->y, p->z};
    for (int i = 0; i < 4; ++i) {
      int style = book.bordered_style(header->border_width, book.cell_style(0, row, columns[i]));
      if (!book.set_value(0, row, columns[i], text_of(fields[i], 80), style)) return 0;
    }
  }
  char picture[sizeof target * 4];
  if (kx_map_path(kPicture, picture, sizeof picture) != 0 ||
      !book.add_picture(0, picture, field_text(header->picture_start_cell, sizeof header->picture_start_cell),
                        field_text(header->picture_end_cell, sizeof header->picture_end_cell)))
    return 0;
  return book.save() ? 1 : 0;
}

#else

/* Without the workbook-editing library nothing can be written. */
extern "C" int excel_file(const check_point_book_header *, const check_point_book_row *) { return 0; }

#endif
