/* How the sheet run batches electrodes onto sheets, numbers the sheets and
   names them. Plain rules over the electrode list, without host calls. */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sheet_steps.h"

int sheet_batch_limit(int elecs_per_sheet, int many_elec_dims) {
  int limit = elecs_per_sheet < 1 ? 1 : elecs_per_sheet;
  if (many_elec_dims && limit > 4) limit = 4;
  return limit;
}

int sheet_batch_closes(int batch_size, int layer_count, int is_last_of_layer, int limit) {
  if (batch_size < 1) return 0;
  return batch_size >= layer_count || is_last_of_layer || batch_size >= limit;
}

int number_sheet_pages(elec_edm_record *head, int n) {
  if (!head) return 1;
  if (n < 1) n = 1;
  int sheet = 0, block = 1;
  for (elec_edm_record *e = head; e; e = e->next) {
    int index = e->layer_info[2];
    if (index == 1) {
      ++sheet;
    } else if ((index - 1) / n == block) {
      ++block;
      ++sheet;
    }
    e->sheet_no = sheet;
    if (index == e->layer_info[1]) block = 1;
  }
  for (elec_edm_record *e = head; e; e = e->next) e->sheet_count = sheet;
  return 1;
}

int sheet_pages_for(int n, int limit) {
  if (n < 1 || limit < 1) return 0;
  double pages = static_cast<double>(n) / limit;
  int whole = static_cast<int>(pages);
  return pages - whole > 0.001 ? whole + 1 : whole;
}

int format_sheet_name(char *out, size_t size, int prefix_on, int seq, const char *name, int k) {
  int n;
  // Three digits at least; longer numbers keep all their digits, so sheet
  // 1000 follows 999 instead of wrapping onto an existing name.
  if (prefix_on && k > 0)
    n = std::snprintf(out, size, "E%03d_%s_%d", seq, name, k);
  else if (prefix_on)
    n = std::snprintf(out, size, "E%03d_%s", seq, name);
  else if (k > 0)
    n = std::snprintf(out, size, "%s_%d", name, k);
  else
    n = std::snprintf(out, size, "%s", name);
  return n >= 0 && static_cast<size_t>(n) < size;
}

int sheet_seq_of_name(const char *name, char letter) {
  if (!name || name[0] != letter) return 0;
  size_t digits = 0;
  while (name[1 + digits] >= '0' && name[1 + digits] <= '9') ++digits;
  if (digits < 3 || digits > 9 || name[1 + digits] != '_' || std::strlen(name) <= 5) return 0;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) value = value * 10 + (name[1 + i] - '0');
  return value;
}
