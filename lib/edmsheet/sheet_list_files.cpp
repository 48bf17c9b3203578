/* The EDM list rows and chain, the record files burn_list_exchange.dat and
   mr_fz_data.dat, and the hand-over of the list to the workbook writer. The
   files carry the records' own bytes, with the in-memory link cleared so
   that no address of this process lands in a file. */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "burn_list_book_writer.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_list.h"
#include "uf_ui.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record files are little-endian");

namespace {

/* Shows the catalogue texts of keys joined by blanks, with path after the
   first when given; nothing when a text is missing. */
void show_file_message(const char *first_key, const char *path, const char *second_key) {
  char first[FRAME_TEXT_BUFSIZE], second[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text(first_key, first, SHEET_LIST_CATALOGUE)) return;
  if (second_key && !read_lang_text(second_key, second, SHEET_LIST_CATALOGUE)) return;
  char message[FRAME_TEXT_BUFSIZE * 2 + MAX_FSPEC_SIZE + 4];
  if (path)
    std::snprintf(message, sizeof message, "%s %s %s", first, path, second);
  else
    std::snprintf(message, sizeof message, "%s", first);
  uc1601(message, 1);
}

/* A file left by an earlier run may be read-only: make it writable. False
   when it exists and stays read-only. */
bool make_writable(const char *path) {
  if (kx_access(path, 0) != 0) return true;
  if (kx_access(path, 2) == 0) return true;
  char machine[MAX_FSPEC_SIZE * 2];
  if (kx_map_path(path, machine, sizeof machine) != 0) return false;
  struct stat st;
  if (stat(machine, &st) != 0) return false;
  return chmod(machine, st.st_mode | S_IWUSR) == 0 && kx_access(path, 2) == 0;
}

/* The record file being written (one at a time): a new file beside its
   place, which replaces the old one only when whole. */
kx_new_file_t *s_record_file = nullptr;

/* Opens path for binary writing, replacing it; null after the message. */
FILE *create_record_file(const char *path) {
  if (!make_writable(path)) {
    show_file_message("write_excel_dat_01:", path, "write_excel_dat_02:");
    return nullptr;
  }
  FILE *file = kx_new_file_open(path, "wb", &s_record_file);
  if (!file) show_file_message("write_excel_dat_03:", path, nullptr);
  return file;
}

/* Puts the written file in place, every write checked and synced; after a
   failed write the new file is dropped and the old one removed: a stale or
   half-written record file is never left for an outside program. */
int finish_record_file(FILE *file, const char *path, bool written, const char *message_key) {
  (void)file;
  kx_new_file_t *record = s_record_file;
  s_record_file = nullptr;
  if (written && kx_new_file_commit(record) == 0) return 1;
  if (!written) kx_new_file_abandon(record);
  kx_remove(path);
  show_file_message(message_key, nullptr, nullptr);
  return 0;
}

}  // namespace

void sheet_init_edm_list_row(edm_list_row *row, const char *mold_no) {
  std::memset(row, 0, sizeof *row);
  row->always_one = 1;
  char *dashes[] = {row->rough_gap, row->middle_gap, row->finish_gap, row->t_rough_gap,
                    row->t_finish_gap, row->size_text, row->material, row->wire_cut_mark};
  for (char *field : dashes) std::strcpy(field, "-");
  std::strcpy(row->body_offset_x, "0");
  std::strcpy(row->body_offset_y, "0");
  std::strcpy(row->z_dir_text, "+Z");
  MY_copy_text(row->mold_no, sizeof row->mold_no, mold_no);
  row->next = nullptr;
}

void sheet_add_edm_list_row(edm_list_row **head, edm_list_row *row) {
  row->next = nullptr;
  edm_list_row **slot = head;
  while (*slot) slot = &(*slot)->next;
  *slot = row;
}

int sheet_count_edm_list_rows(const edm_list_row *first) {
  int count = 0;
  for (const edm_list_row *row = first; row; row = row->next) ++count;
  return count;
}

int sheet_write_excel_dat(edm_list_header *header, const edm_list_row *rows, const char *path) {
  header->row_count = sheet_count_edm_list_rows(rows);
  FILE *file = create_record_file(path);
  if (!file) return 0;
  if (std::fwrite(header, sizeof *header, 1, file) != 1)
    return finish_record_file(file, path, false, "write_excel_dat_04:");
  for (const edm_list_row *row = rows; row; row = row->next) {
    edm_list_row copy;
    std::memcpy(&copy, row, sizeof copy);
    copy.next = nullptr;
    if (std::fwrite(&copy, sizeof copy, 1, file) != 1)
      return finish_record_file(file, path, false, "write_excel_dat_05:");
  }
  return finish_record_file(file, path, true, "write_excel_dat_05:");
}

int sheet_call_excel_file_2010(edm_list_header *header, const edm_list_row *rows, const char *workbook) {
  header->row_count = sheet_count_edm_list_rows(rows);
  // The writer fills the workbook its header names; the run hands it the
  // copy that replaces the target once complete.
  edm_list_header handed = *header;
  if (!MY_copy_text(handed.target_path, sizeof handed.target_path, workbook)) {
    show_file_message("call_excel_file_2010_01:", workbook, "call_excel_file_2010_02:");
    return 0;
  }
  if (excel_file_2010(&handed, const_cast<edm_list_row *>(rows)) == 1) return 1;
  show_file_message("call_excel_file_2010_01:", header->target_path, "call_excel_file_2010_02:");
  return 0;
}

int sheet_write_mr_fz_dat(const mr_fz_record *record, const char *path) {
  FILE *file = create_record_file(path);
  if (!file) return 0;
  bool written = std::fwrite(record, sizeof *record, 1, file) == 1;
  return finish_record_file(file, path, written, "write_excel_dat_04:");
}
