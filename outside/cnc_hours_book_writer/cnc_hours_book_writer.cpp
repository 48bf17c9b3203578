// Stand-in for the machining-time command's price workbook writer: fills the
// template copy the command made from its heading and line records (the
// column letters in the header).
#include "cnc_hours_book_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "xlsx_book.h"

namespace {

// Turns a heading record and a linked list of line records into the cells of a workbook. The
// exported function places the heading texts, then walks the list once, writing each line's row
// through field_of while summing numbers parsed back from the same text fields. The sums feed an
// optional row below, whose columns are picked by the same order string, so a total lands under
// its own column. Times are summed as minutes through minutes_of and turned back into text by
// hms_of.
const char *field_of(const price_excel_body *b, char code) {
  switch (code) {
    case '1': return b->sequence;
    case '2': return b->name;
    case '3': return b->blank;
    case '4': return b->real_size;
    case '5': return b->count;
    case '6': return b->material;
    case '7': return b->weight;
    case '8': return b->rough_space;
    case '9': return b->finish_space;
    case 'A': return b->rough_number;
    case 'B': return b->finish_number;
    case 'C': return b->middle_space;
    case 'D': return b->middle_number;
    case 'E': return b->blank_len;
    case 'F': return b->blank_width;
    case 'G': return b->blank_height;
    case 'H': return b->blank_volume;
    case 'I': return b->unit_price;
    case 'J': return b->material_price;
    case 'K': return b->single_time;
    case 'L': return b->more_time;
    case 'M': return b->cnc_unit_price;
    case 'N': return b->single_price;
    case 'O': return b->more_price;
    case 'P': return b->total_cost;
    case 'Q': return b->mould_no;
    case 'R': return b->mr_no;
    case 'S': return b->client;
    case 'T': return b->requisition_name;
    case 'U': return b->date;
    default: return "";
  }
}

// Needs all three parts to parse; an empty time, which a line carries when it is 0, counts as 0
// minutes. "01:30:30" gives 60 + 30 + 0.5 = 90.5.
double minutes_of(const char *hms) {
  int h = 0, m = 0, s = 0;
  return std::sscanf(hms, "%d:%d:%d", &h, &m, &s) == 3 ? h * 60.0 + m + s / 60.0 : 0;
}

// Rounds to the nearest whole second before splitting, so seconds never show as 60: 90.5 minutes
// is 5430 s, "01:30:30". Hours are not wrapped at 24, and from 100 on they take more than two
// digits.
std::string hms_of(double minutes) {
  long seconds = static_cast<long>(minutes * 60 + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace

int export_to_excel(price_excel_head *head, price_excel_body *first, int graphite_by_volume,
                    const char *graphite_names) {
  char machine[4096];
  if (!head || kx_map_path(head->path, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  const struct { int on, row, column; const char *text; } heading[] = {
      {head->require_client, head->client_row, head->client_column, head->client},
      {head->require_m_on, head->m_on_row, head->m_on_column, head->mould_no},
      {head->require_mr_on, head->mr_on_row, head->mr_on_column, head->mr_no},
      {head->require_requisition_name, head->requisition_name_row, head->requisition_name_column,
       head->requisition_name},
      {head->require_requisition_date, head->requisition_date_row, head->requisition_date_column, head->date},
  };
  for (const auto &h : heading)
    if (h.on == 1 && h.row > 0 && h.column > 0) book.set_text(0, h.row, h.column, xlsx::from_gbk(h.text));
  const int style = book.bordered_style(xlsx::border_weight_or_thin(head->bound_line_size));
  // Bounded by the field size, so an order that fills its field without a terminator is not read
  // past its end.
  std::string order(head->order, strnlen(head->order, sizeof head->order));
  int row = head->body_start_row > 0 ? head->body_start_row : 1;
  int count = 0;
  double weights = 0, volumes = 0, material = 0, more_minutes = 0, more_price = 0, cost = 0;
  for (const price_excel_body *b = first; b; b = b->next, ++row) {
    xlsx::set_row_in_key_order(book, row, order, style, [b](char key) { return field_of(b, key); }, "v",
                               b->elec_bitmap_path);
    count += std::atoi(b->count);
    // Volumes are kept apart from weights because the same text field holds cm3 for these lines
    // and kg for the others.
    if (graphite_by_volume && xlsx::text_has_listed_name(b->material, graphite_names))
      volumes += std::atof(b->weight);
    else
      weights += std::atof(b->weight);
    material += std::atof(b->material_price);
    more_minutes += minutes_of(b->more_time);
    more_price += std::atof(b->more_price);
    cost += std::atof(b->total_cost);
  }
  // The loop has left row just past the last line, or at the start row when the list is empty.
  if (head->require_total_all == 1) {
    for (size_t c = 0; c < order.size(); ++c) {
      const int column = static_cast<int>(c) + 1;
      char text[64] = "";
      switch (order[c]) {
        case '5': std::snprintf(text, sizeof text, "%d", count); break;
        // Without any volume the shorter format is used and the extra argument is ignored: 12.5
        // alone gives "12.500", with 30 cm3 "12.500 / 30.00".
        case '7': std::snprintf(text, sizeof text, volumes > 0 ? "%.3f / %.2f" : "%.3f", weights, volumes); break;
        case 'J': std::snprintf(text, sizeof text, "%.2f", material); break;
        case 'L': std::snprintf(text, sizeof text, "%s", hms_of(more_minutes).c_str()); break;
        case 'O': std::snprintf(text, sizeof text, "%.2f", more_price); break;
        case 'P': std::snprintf(text, sizeof text, "%.2f", cost); break;
        default: break;
      }
      // Columns without a total are written too, with empty text, so the style is passed for the
      // whole row.
      book.set_value(0, row, column, text, style);
    }
  }
  return book.save() ? 1 : 0;
}
