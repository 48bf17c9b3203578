// Stand-in for the blank list's workbook writer: fills the template copy
// the command made from its heading and line records (layout in the header).
#include "stock_bill_book_writer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "xlsx_book.h"

namespace {

const char *field_of(const stock_bill_book_record *r, char code) {
  switch (code) {
    case '1': return r->line_number;
    case '2': return r->name;
    case '3': return r->blank;
    case '4': return r->real_size;
    case '5': return r->count;
    case '6': return r->material;
    case '8': return r->area;
    case '9': return r->net_weight;
    case '*': return r->blank_volume;
    case 'A': return r->rough_space;
    case 'B': return r->finish_space;
    case 'C': return r->rough_number;
    case 'D': return r->finish_number;
    case 'E': return r->remark;
    case 'F': return r->weight;
    case 'G': return r->mould_no;
    case 'H': return r->part_no;
    case 'I': return r->unit_price;
    case 'J': return r->line_price;
    case 'K': return r->note;
    case 'L': return r->clamp_name;
    case 'M': return r->middle_space;
    case 'N': return r->middle_number;
    default: return "";
  }
}

}  // namespace

int export_to_excel_2010(stock_bill_book_header *header, stock_bill_book_record *first, int graphite_volume,
                         const char *graphite_names) {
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
  int count = 0;
  double weights = 0, volumes = 0;
  for (const stock_bill_book_record *r = first; r; r = r->next, ++row) {
    xlsx::set_row_in_key_order(book, row, order, style, [r](char key) { return field_of(r, key); }, "7",
                               r->elec_bitmap_path);
    count += std::atoi(r->count);
    if (graphite_volume && xlsx::text_has_listed_name(r->material, graphite_names))
      volumes += std::atof(r->weight);
    else
      weights += std::atof(r->weight);
  }
  if (header->total_all) {
    for (size_t c = 0; c < order.size(); ++c) {
      const int column = static_cast<int>(c) + 1;
      char text[64] = "";
      if (order[c] == '5') std::snprintf(text, sizeof text, "%d", count);
      if (order[c] == 'F') std::snprintf(text, sizeof text, volumes > 0 ? "%.3f / %.2f" : "%.3f", weights, volumes);
      book.set_value(0, row, column, text, style);
    }
  }
  return book.save() ? 1 : 0;
}
