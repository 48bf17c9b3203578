// Stand-in for the strip list's workbook writer: fills the template copy
// the command made from its heading and strip rows (layout in
// stock/strip_bill_records.h).
#include <cstdio>
#include <string>

#include "kx_win.h"
#include "strip_bill_records.h"
#include "xlsx_book.h"

namespace {

const char *field_of(const strip_bill_book_row *r, char code) {
  switch (code) {
    case '1': return r->number;
    case '2': return r->name;
    case '3': return r->blank;
    case '4': return r->real_size;
    case '5': return r->count;
    case '6': return r->weight;
    case '7': return r->names;
    case '8': return r->remark;
    case '9': return r->material;
    default: return "";
  }
}

}  // namespace

int more_export_to_excel_2010(strip_bill_book_header *header, strip_bill_book_row *first) {
  char machine[4096];
  if (!header || kx_map_path(header->path, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  const struct { const int *cell; const char *text; } heading[] = {
      {header->client_cell, header->client},           {header->mould_cell, header->mould_no},
      {header->part_cell, header->part_no},            {header->requisition_cell, header->requisition},
      {header->date_cell, header->date},
  };
  for (const auto &h : heading) xlsx::set_heading_text(book, h.cell, h.text);
  const int style = book.bordered_style(xlsx::border_weight_or_thin(header->bound_line_size));
  const std::string order = header->order;
  int row = header->body_start_row > 0 ? header->body_start_row : 1;
  for (const strip_bill_book_row *r = first; r; r = r->next, ++row)
    xlsx::set_row_in_key_order(book, row, order, style, [r](char key) { return field_of(r, key); }, "", "");
  for (size_t c = 0; c < order.size(); ++c) {
    const char *total = order[c] == '5' ? header->total_count : order[c] == '6' ? header->total_weight : "";
    book.set_value(0, row, static_cast<int>(c) + 1, total, style);
  }
  return book.save() ? 1 : 0;
}
