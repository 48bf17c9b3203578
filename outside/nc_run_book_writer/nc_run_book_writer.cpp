// Stand-in for the program sheet's workbook writers: fills the template
// copy the command made at the record's path. Header values go into the
// cells their switches name; the programs are rows from the record's first
// body row, their columns by the list order (one character a column from
// column 1: 1 sequence, 2 program, 3 tool number, 4 tool, 5 diameter and
// corner radius, 6 cut description, 7 side stock, 8 floor stock, 9 depth,
// A tool length, B time, C spindle speed, D feed, E remark, F holder, any
// other character an empty column). The grouped writer puts each group's
// name on a row of its own in the group-name column and closes the group
// with its total time; the plain writer lists the programs only. The
// picture, when asked, spans the record's two picture cells; its bitmap is
// the workbook's own path with ".bmp".
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "kx_win.h"
#include "nc_run_book.h"
#include "xlsx_book.h"

namespace {

std::string trimmed(double value, int decimals) {
  char text[64];
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string minutes_text(long m, bool hours) {
  char text[32];
  if (hours)
    std::snprintf(text, sizeof text, m % 60 < 10 ? "%ld:0%ld" : "%ld:%ld", m / 60, m % 60);
  else
    std::snprintf(text, sizeof text, "%ld", m);
  return text;
}

// Whole minutes of a program as the sheet counts them (-1: no time).
long program_minutes(double t) {
  if (t == PROG_TIME_UNSET) return -1;
  if (t >= 0 && t < 1) return 1;
  return static_cast<long>(t + 0.95);
}

std::string field_of(const prog_sheet_book_record *r, const prog_sheet_book_node *n, char code, int sequence,
                     int with_t) {
  bool measured = n->lowest_z != PROG_TIME_UNSET;
  switch (code) {
    case '1': return std::to_string(sequence);
    case '2': return xlsx::from_gbk(n->prog_name);
    case '3': return (with_t ? "T" : "") + std::to_string(n->tool_number);
    case '4': return xlsx::from_gbk(n->tool_name);
    case '5':
      return "D" + trimmed(n->tool_dia, 3) + (n->tool_r > 0 ? "R" + trimmed(n->tool_r, 3) : std::string());
    case '6': return xlsx::from_gbk(n->cut_descr);
    case '7': return trimmed(n->part_stock, 3);
    case '8': return trimmed(n->floor_stock, 3);
    case '9': return measured ? trimmed(n->lowest_z - r->reference_height, 2) : "-";
    case 'A': return measured ? trimmed(r->reference_height - n->lowest_z + 0.5 + r->tool_len_extra, 0) : "-";
    case 'B': {
      long m = program_minutes(n->mach_time);
      return m < 0 ? "-" : minutes_text(m, r->hours_and_minutes != 0);
    }
    case 'C': return trimmed(n->max_speed, 1);
    case 'D': return trimmed(n->max_feed, 1);
    case 'E': return xlsx::from_gbk(n->remark);
    case 'F': return xlsx::from_gbk(n->holder_no);
    default: return "";
  }
}

void header(xlsx::Book &book, const prog_sheet_book_record *r) {
  const struct {
    const prog_book_cell *cell;
    const char *text;
  } values[] = {
      {&r->mould_no, r->mould_no_text},         {&r->elec_no, r->elec_no_text},
      {&r->date, r->date_text},                 {&r->part_path, r->part_path_text},
      {&r->nc_path, r->nc_path_text},           {&r->mach_category, r->mach_category_text},
      {&r->material_size, r->material_size_text}, {&r->material, r->material_text},
      {&r->note, r->note_text},                 {&r->elec_note, r->elec_note_text},
      {&r->again_mach, r->again_mach_text},     {&r->mach_type, r->mach_type_text},
      {&r->wcut_text, r->wcut_text_text},       {&r->new_or_modify, r->new_or_modify_text},
      {&r->r_space, r->r_space_text},           {&r->f_space, r->f_space_text},
      {&r->m_space, r->m_space_text},           {&r->r_count, r->r_count_text},
      {&r->f_count, r->f_count_text},           {&r->m_count, r->m_count_text},
      {&r->clamp_name, r->clamp_name_text},     {&r->clamp_type, r->clamp_type_text},
      {&r->all_mach_time, r->all_mach_time_text}, {&r->mach_dir_face, r->mach_dir_face_text},
      {&r->part_no, r->part_no_text},           {&r->part_type, r->part_type_text},
  };
  for (const auto &v : values)
    if (v.cell->on == 1 && v.cell->row > 0 && v.cell->column > 0)
      book.set_text(0, v.cell->row, v.cell->column, xlsx::from_gbk(v.text));
}

int write(prog_sheet_book_record *r, prog_sheet_book_node *first, int with_t, bool grouped) {
  char machine[4096];
  if (!r || kx_map_path(r->book_path, machine, sizeof machine) != 0) return 0;
  xlsx::Book book;
  if (!book.open(machine)) return 0;
  header(book, r);
  const int style = book.bordered_style(xlsx::border_weight_or_thin(r->bound_line_size));
  const std::string order = r->list_order;
  int row = r->body_start_row > 0 ? r->body_start_row : 1;
  const int group_column = r->group_name_column > 0 ? r->group_name_column : 2;
  std::string group;
  int sequence = 0;
  long total = 0;
  auto close_group = [&]() {
    if (!grouped || group.empty()) return;
    book.set_text(0, row, group_column, "合计 " + minutes_text(total, r->hours_and_minutes != 0), style);
    ++row;
  };
  for (const prog_sheet_book_node *n = first; n; n = n->next) {
    std::string this_group = grouped ? xlsx::from_gbk(n->parent_name[0] ? n->parent_name : n->prog_name) : "";
    if (grouped && this_group != group) {
      close_group();
      group = this_group;
      sequence = 0;
      total = 0;
      book.set_text(0, row, group_column, group, style);
      ++row;
    }
    ++sequence;
    long m = program_minutes(n->mach_time);
    total = m < 0 ? total : total + m;
    for (size_t c = 0; c < order.size(); ++c)
      book.set_value(0, row, static_cast<int>(c) + 1, field_of(r, n, order[c], sequence, with_t), style);
    ++row;
  }
  close_group();
  if (r->picture == 1) {
    // The picture lies beside the workbook being written, under its name
    // with ".bmp": each run's own, whatever else runs on the configuration.
    char picture[4096];
    std::string beside = std::string(r->book_path, strnlen(r->book_path, sizeof r->book_path)) + ".bmp";
    if (kx_map_path(beside.c_str(), picture, sizeof picture) == 0 && access(picture, 0) == 0)
      book.add_picture(0, picture, r->picture_start_cell, r->picture_end_cell);
  }
  return book.save() ? 1 : 0;
}

}  // namespace

#ifdef NC_RUN_BOOK_GROUPED
int excel_file_auto_2010(prog_sheet_book_record *record, prog_sheet_book_node *first, int with_t) {
  return write(record, first, with_t, true);
}
#else
int excel_file_2010(prog_sheet_book_record *record, prog_sheet_book_node *first, int with_t) {
  return write(record, first, with_t, false);
}
#endif
