// Stand-in for the mould-part blank list's workbook writer: fills the
// template copy the command made from its heading and part records (layout
// in the header).
#include "workpiece_bill_book_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "xlsx_book.h"

namespace {

const char *field_of(const workpiece_bill_book_record *r, char code) {
  switch (code) {
    case '1': return r->volume;
    case '2': return r->area;
    case '4': return r->line_number;
    case '5': return r->name;
    case '6': return r->project_no;
    case '8': return r->blank;
    case '9': return r->real_size;
    case 'A': return r->count;
    case 'B': return r->mat_code;
    case 'C': return r->shape;
    case 'D': return r->part_type;
    case 'E': return r->part_mat;
    case 'F': return r->ruled_surface;
    case 'G': return r->again_mach;
    case 'H': return r->standard_part;
    case 'I': return r->quench;
    case 'J': return r->hardness;
    case 'K': return r->unit;
    case 'L': return r->additional_1;
    case 'M': return r->additional_2;
    case 'N': return r->remarks;
    case 'O': return r->client;
    case 'P': return r->requisition;
    case 'Q': return r->date;
    case 'R': return r->blank_volume;
    default: return "";
  }
}

}  // namespace

int export_to_excel_2010(workpiece_bill_book_header *header, workpiece_bill_book_record *first) {
  char machine[4096];
  if (!header || kx_map_path(header->path, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  const struct { const int *cell; const char *text; } heading[] = {
      {header->client_cell, header->client},
      {header->project_no_cell, header->project_no},
      {header->requisition_cell, header->requisition},
      {header->date_cell, header->date},
  };
  for (const auto &h : heading) xlsx::set_heading_text(book, h.cell, h.text);
  const int style = book.bordered_style(xlsx::border_weight_or_thin(header->bound_line_size));
  const std::string order(header->order, strnlen(header->order, sizeof header->order));
  int row = header->body_start_row > 0 ? header->body_start_row : 1;
  for (const workpiece_bill_book_record *r = first; r; r = r->next, ++row)
    xlsx::set_row_in_key_order(book, row, order, style, [r](char key) { return field_of(r, key); }, "37",
                               r->picture_path);
  for (size_t c = 0; c < order.size(); ++c)
    if (order[c] == 'A') book.set_value(0, row, static_cast<int>(c) + 1, xlsx::from_gbk(header->total_count), style);
  return book.save() ? 1 : 0;
}
