// The EDM time workbook component (see the header). The condition
// workbook's first sheet holds one condition a row from row 2 on: kind
// (粗, 中 or 精), mould material, electrode material, machining type, gap
// limit, projected-area rate, area rate. The results go one electrode a
// row; the time order is a string of column letters, one per value:
//   1 name, 2 sites, 3 rough, 4 middle, 5 finish, 6 total, 7 clamping,
//   8 area, 9 projected area, A depth.
#include "spark_erosion_workbook.h"

#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kx_win.h"
#include "xlsx_book.h"

static_assert(offsetof(edm_time_condition, gap_limit) == 200 && offsetof(edm_time_condition, next) == 224,
              "condition layout");
static_assert(offsetof(edm_time_result, name) == 8 && offsetof(edm_time_result, depth_sum) == 88 &&
                  offsetof(edm_time_result, next) == 176 && sizeof(edm_time_result) == 184,
              "result layout");
static_assert(offsetof(edm_time_book_header, require_m_on) == 240 &&
                  offsetof(edm_time_book_header, body_start_row) == 276 &&
                  offsetof(edm_time_book_header, time_order) == 284 && offsetof(edm_time_book_header, path) == 540 &&
                  sizeof(edm_time_book_header) == 796,
              "header layout");

namespace {

const char* const kConditionBook = "D:\\kx_conf\\edm_time\\edm_time_1.xlsx";

// The workbook's UTF-8 text in code page 936, as the system compares texts;
// a text that cannot be converted comes back empty.
std::string to_gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == (iconv_t)-1) return "";
  std::string out(utf8.size() * 2 + 4, '\0');
  char* ip = const_cast<char*>(utf8.data());
  size_t il = utf8.size(), ol = out.size();
  char* op = &out[0];
  size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == (size_t)-1) return "";
  out.resize(out.size() - ol);
  return out;
}

void copy_text(char* out, size_t size, const std::string& text) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

void append(edm_time_condition** head, edm_time_condition* row) {
  while (*head) head = &(*head)->next;
  *head = row;
}

}  // namespace

int read_excel_libic_library_data(edm_time_condition** rough, edm_time_condition** middle,
                                  edm_time_condition** finish) {
  if (!rough || !middle || !finish) return 0;
  *rough = *middle = *finish = nullptr;
  char machine[1024];
  if (kx_map_path(kConditionBook, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  for (int row = 2; row < 10000; ++row) {
    std::string kind = book.cell_text(0, row, 1);
    if (kind.empty()) break;
    edm_time_condition** list = kind == "粗" ? rough : kind == "中" ? middle : kind == "精" ? finish : nullptr;
    if (!list) continue;
    auto* c = static_cast<edm_time_condition*>(std::calloc(1, sizeof(edm_time_condition)));
    if (!c) break;
    copy_text(c->text, sizeof c->text, to_gbk(kind));
    copy_text(c->mould_material, sizeof c->mould_material, to_gbk(book.cell_text(0, row, 2)));
    copy_text(c->elec_material, sizeof c->elec_material, to_gbk(book.cell_text(0, row, 3)));
    copy_text(c->mach_type, sizeof c->mach_type, to_gbk(book.cell_text(0, row, 4)));
    c->gap_limit = std::atof(book.cell_text(0, row, 5).c_str());
    c->project_rate = std::atof(book.cell_text(0, row, 6).c_str());
    c->area_rate = std::atof(book.cell_text(0, row, 7).c_str());
    append(list, c);
  }
  return 1;
}

void free_edm_time_conditions(edm_time_condition* list) {
  while (list) {
    edm_time_condition* next = list->next;
    std::free(list);
    list = next;
  }
}

int excel_file(const edm_time_book_header* header, const edm_time_result* results) {
  if (!header) return 0;
  char machine[1024];
  if (kx_map_path(header->path, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  if (header->require_m_on) book.set_text(0, header->m_on_row, header->m_on_column, xlsx::from_gbk(header->m_on));
  if (header->require_mr_on)
    book.set_text(0, header->mr_on_row, header->mr_on_column, xlsx::from_gbk(header->mr_on));
  if (header->require_date) book.set_text(0, header->date_row, header->date_column, xlsx::from_gbk(header->date));
  int style = header->bound_line_size > 0 ? book.bordered_style(header->bound_line_size) : -1;
  int row = header->body_start_row > 0 ? header->body_start_row : 1;
  for (const edm_time_result* r = results; r; r = r->next, ++row) {
    const char* order = header->time_order;
    for (int col = 1; order[col - 1] != '\0'; ++col) {
      char what = order[col - 1];
      double v = 0;
      switch (what) {
        case '1': book.set_text(0, row, col, xlsx::from_gbk(r->name), style); continue;
        case '2': v = r->site_count; break;
        case '3': v = r->rough_time; break;
        case '4': v = r->middle_time; break;
        case '5': v = r->finish_time; break;
        case '6': v = r->total_time; break;
        case '7': v = r->clamping_time; break;
        case '8': v = r->area_sum; break;
        case '9': v = r->project_area_sum; break;
        case 'A': v = r->depth_sum; break;
        default: continue;
      }
      book.set_number(0, row, col, v, style);
    }
  }
  return book.save() ? 1 : 0;
}
