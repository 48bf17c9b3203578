/* The program sheet's workbook record, filled from the configuration and
   the run, and the program nodes handed to the workbook writers. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "call_report.h"
#include "sheet_setting.h"
#include "kx_win.h"
#include "my_func.h"
#include "prog_sheet_book.h"
#include "uf.h"
#include "uf_part.h"

namespace {

// A whole number the workbook record holds as it stands: a fraction or a
// value no int holds is refused, never cut.
bool whole(const prog_sheet_run *run, const char *key, int *out) {
  return sheet_read_whole(key, out, run->config_path) != 0;
}

// Rows count from 1, so a 0 in the configuration is refused like a row above FRAME_SHEET_ROWS_MAX,
// and the whole read of the record fails with it.
bool row_of(const prog_sheet_run *run, const char *key, int *out) {
  return MY_read_config_int_strict(key, out, run->config_path, 1, FRAME_SHEET_ROWS_MAX) != 0;
}

bool column_of(const prog_sheet_run *run, const char *key, int *out) {
  return MY_read_config_int_strict(key, out, run->config_path, 1, FRAME_SHEET_COLUMNS_MAX) != 0;
}

// A switch (0 or 1) and, when it is on, its row and column.
bool cell(const prog_sheet_run *run, const char *on_key, const char *row_key, const char *column_key,
          prog_book_cell *c) {
  // The switch is read first because it decides whether the position matters. When it is off the
  // row and column keys are not looked up, so a configuration may leave them out, and the cell
  // keeps the position it had before.
  if (!sheet_read_flag(on_key, &c->on, run->config_path)) return false;
  if (c->on != 1) return true;
  return row_of(run, row_key, &c->row) && column_of(run, column_key, &c->column);
}

// Stops at the first key that cannot be read and answers false, leaving the record partly filled.
// It relies on before_first_fill having run, since the cells and texts it skips are not reset
// here.
bool read_configuration(const prog_sheet_run *run, prog_sheet_book_record *r) {
  char order[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char("excel_list_order:", order, run->config_path)) return false;
  MY_copy_text(r->list_order, sizeof r->list_order, order);
  struct Row {
    const char *on, *row, *column;
    prog_book_cell *c;
  } rows[] = {
      {"require_m_on:", "m_on_row:", "m_on_column:", &r->mould_no},
      {"require_elec_on:", "elec_on_row:", "elec_on_column:", &r->elec_no},
      {"require_prog_date:", "prog_date_row:", "prog_date_column:", &r->date},
      {"require_part_path:", "part_path_row:", "part_path_column:", &r->part_path},
      {"require_nc_path:", "nc_path_row:", "nc_path_column:", &r->nc_path},
      {"require_mach_category:", "mach_category_row:", "mach_category_column:", &r->mach_category},
      {"require_mater_size:", "material_size_row:", "material_size_column:", &r->material_size},
      {"require_material:", "material_row:", "material_column:", &r->material},
      {"require_excel_note:", "excel_note_row:", "excel_note_column:", &r->note},
      {"require_excel_elec_note:", "elec_note_row:", "elec_note_column:", &r->elec_note},
      {"require_excel_elec_again_mach:", "elec_again_mach_row:", "elec_again_mach_column:", &r->again_mach},
      {"require_excel_elec_mach_type:", "elec_mach_type_row:", "elec_mach_type_column:", &r->mach_type},
      {"require_excel_wcut_text:", "wcut_text_type_row:", "wcut_text_type_column:", &r->wcut_text},
      {"require_elec_r_space:", "elec_r_space_row:", "elec_r_space_column:", &r->r_space},
      {"require_elec_f_space:", "elec_f_space_row:", "elec_f_space_column:", &r->f_space},
      {"require_elec_m_space:", "elec_m_space_row:", "elec_m_space_column:", &r->m_space},
      {"require_elec_r_count:", "elec_r_count_row:", "elec_r_count_column:", &r->r_count},
      {"require_elec_f_count:", "elec_f_count_row:", "elec_f_count_column:", &r->f_count},
      {"require_elec_m_count:", "elec_m_count_row:", "elec_m_count_column:", &r->m_count},
      {"require_new_or_modify_modl:", "new_or_modify_modl_row:", "new_or_modify_modl_column:", &r->new_or_modify},
  };
  // The insert editions have the insert's cells instead of the electrode's.
  static const char *const kElectrodeOnly[] = {"require_elec_on:", "require_excel_elec_note:",
                                               "require_excel_elec_again_mach:", "require_excel_elec_mach_type:",
                                               "require_excel_wcut_text:", "require_elec_r_space:",
                                               "require_elec_f_space:", "require_elec_m_space:",
                                               "require_elec_r_count:", "require_elec_f_count:",
                                               "require_elec_m_count:", "require_new_or_modify_modl:"};
  // Each row ties three keys to one cell of the record. A row whose switch key is also in
  // kElectrodeOnly is passed over for the insert edition, so that cell stays zeroed, which means
  // off, and its keys need not exist in the configuration.
  for (const Row &row : rows) {
    bool electrode_only = false;
    for (const char *key : kElectrodeOnly) electrode_only = electrode_only || strcmp(key, row.on) == 0;
    if (run->insert_edition && electrode_only) continue;
    if (!cell(run, row.on, row.row, row.column, row.c)) return false;
  }
  if (run->insert_edition &&
      (!cell(run, "require_part_no:", "part_no_row:", "part_no_column:", &r->part_no) ||
       !cell(run, "require_part_type:", "part_type_row:", "part_type_column:", &r->part_type)))
    return false;
  // The three lengths go into locals and reach the record only after the whole chain has
  // succeeded. The chain ends at its first failure, so the later keys are then not read at all.
  double extra = 0, ug = 0, holder = 0;
  if (!whole(run, "excel_bound_line_size:", &r->bound_line_size) ||
      !row_of(run, "excel_body_start_row:", &r->body_start_row) ||
      !column_of(run, "group_name_column:", &r->group_name_column) ||
      !sheet_read_setting("tool_len_than_max_depth_size:", &extra, run->config_path) ||
      !sheet_read_setting("ug_holder_nip_tool_extra_add_value:", &ug, run->config_path) ||
      !sheet_read_setting("holder_nip_tool_extra_add_value:", &holder, run->config_path) ||
      !whole(run, "require_excel_picture:", &r->picture))
    return false;
  r->tool_len_extra = extra;
  r->ug_holder_extra = ug;
  r->holder_extra = holder;
  // The corner cells are needed only with the picture switched on. For another value the defaults
  // from before_first_fill stay in the record.
  if (r->picture == 1) {
    char from[FRAME_TEXT_BUFSIZE], to[FRAME_TEXT_BUFSIZE];
    if (!read_config_value_char("excel_picture_start_cell:", from, run->config_path) ||
        !read_config_value_char("excel_picture_end_cell:", to, run->config_path))
      return false;
    MY_copy_text(r->picture_start_cell, sizeof r->picture_start_cell, from);
    MY_copy_text(r->picture_end_cell, sizeof r->picture_end_cell, to);
  }
  return cell(run, "require_excel_clamp_name:", "clamp_name_row:", "clamp_name_column:", &r->clamp_name) &&
         cell(run, "require_excel_clamp_type:", "clamp_type_row:", "clamp_type_column:", &r->clamp_type) &&
         cell(run, "require_excel_all_mach_time:", "excel_all_mach_time_row:", "excel_all_mach_time_column:",
              &r->all_mach_time) &&
         cell(run, "require_excel_mach_dir_face:", "excel_mach_dir_face_row:", "excel_mach_dir_face_column:",
              &r->mach_dir_face) &&
         whole(run, "is_excel_picture_disp_left_bottom_axis:", &r->picture_left_bottom_axis);
}

// The zeroing must come first, as the defaults below would be lost under it. It also puts every
// switch at off and every text at empty. The defaults cover what read_configuration may leave
// untouched, such as the picture's corners A7 and M22.
void before_first_fill(prog_sheet_book_record *r) {
  memset(r, 0, sizeof *r);
  r->picture = 1;
  r->all_mach_time.row = r->all_mach_time.column = 1;
  r->mach_dir_face.row = r->mach_dir_face.column = 1;
  r->group_name_column = 2;
  r->picture_left_bottom_axis = 1;
  strcpy(r->picture_start_cell, "A7");
  strcpy(r->picture_end_cell, "M22");
}

// Copies the programs of all groups into one chain, group after group in list order, hands it to
// the given writer and frees it again. The writer gets the run's records only as copies, and must
// not free the nodes or keep pointers to them.
int write_with(const prog_sheet_run *run, const prog_group_list *list, prog_sheet_book_record *record,
               int (*writer)(prog_sheet_book_record *, prog_sheet_book_node *, int)) {
  double with_t = 0;
  if (!prog_sheet_setting(run, "tool_number_prev_add_t:", &with_t)) return 0;
  // tail points at the link to be filled next, at first the head itself, so appending needs no
  // special case for the first node and keeps the order.
  prog_sheet_book_node *first = NULL, **tail = &first;
  int count = 0, ok = 1;
  // The break below leaves only the inner loop; testing ok here ends the outer one too. A group
  // with no head adds nothing.
  for (int g = 0; ok && g < list->group_count && g < PROG_GROUPS_MAX; ++g)
    for (const prog_info_record *r = list->heads[g]; r; r = r->next) {
      prog_sheet_book_node *node = (prog_sheet_book_node *)malloc(sizeof *node);
      if (!node) {
        MY_show_message("分配内存失败, 可能是内存不够的原因!");
        ok = 0;
        break;
      }
      // Takes the leading sizeof *node bytes of the run's record, so prog_info_record must begin
      // with the same layout as prog_sheet_book_node. A field added or moved in one has to be
      // changed in the other as well.
      memcpy(node, r, sizeof *node);
      // The copied bytes may bring a link into the run's own list. Without this reset, an
      // allocation failing in the middle of a group would leave the last copy pointing at a run
      // record, and the loop at the end would free that too.
      node->next = NULL;
      *tail = node;
      tail = &node->next;
      ++count;
    }
  record->node_count = count;
  // the writer's own answer: a workbook it could not fill must not take
  // the old one's place
  if (ok) ok = writer(record, first, with_t != 0 ? 1 : 0) != 0;
  // Reached on failure as well, so the nodes made before a failed allocation are released. The
  // next link is saved before its node is freed.
  while (first) {
    prog_sheet_book_node *next = first->next;
    free(first);
    first = next;
  }
  return ok;
}

}  // namespace

// Sets book_read only when both the configuration and the writer's key were read. The mark lives
// in the run, not in the record, so the record filled here must be the one later given to
// fill_prog_sheet_book_record.
int prog_sheet_book_read(prog_sheet_run *run, prog_sheet_book_record *r) {
  static const prog_early_key kWriter[] = {{"tool_number_prev_add_t:", NULL}};
  before_first_fill(r);
  if (!read_configuration(run, r) || !prog_sheet_read_early(run, kWriter, 1)) return 0;
  run->early.book_read = 1;
  return 1;
}

// With book_read set, the record is taken as it stands and only the run's values are added;
// otherwise the configuration is read now. An answer of 0 can leave some texts already filled in.
int fill_prog_sheet_book_record(prog_sheet_run *run, prog_sheet_book_record *r, double reference_height) {
  if (!run->early.book_read && !prog_sheet_book_read(run, r)) return 0;
  r->hours_and_minutes = run->state.mach_time_use_hour_and_minute;
  MY_copy_text(r->mould_no_text, sizeof r->mould_no_text, run->state.mould_no);
  MY_copy_text(r->part_no_text, sizeof r->part_no_text, run->insert_edition ? run->state.insert_no : "");
  MY_copy_text(r->part_type_text, sizeof r->part_type_text, run->insert_edition ? run->part_type_text : "");
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 give "2024.3.5", without leading
  // zeros.
  snprintf(r->date_text, sizeof r->date_text, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  char path[MAX_FSPEC_SIZE + 1] = "";
  // the book's row names the part it was made from: no row without it
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), path)) != 0) return 0;
  // Only bytes below 0x80 are raised to capitals; higher ones, as in non-ASCII folder names, are
  // left as they are.
  for (char *c = path; *c; ++c)
    if ((unsigned char)*c < 0x80) *c = (char)toupper((unsigned char)*c);
  MY_copy_text(r->part_path_text, sizeof r->part_path_text, path);
  MY_copy_text(r->nc_path_text, sizeof r->nc_path_text, run->nc_folder);
  MY_copy_text(r->mach_category_text, sizeof r->mach_category_text, run->first_post);
  MY_copy_text(r->material_size_text, sizeof r->material_size_text, run->solid_kl_size);
  MY_copy_text(r->elec_no_text, sizeof r->elec_no_text, run->elec_no);
  MY_copy_text(r->material_text, sizeof r->material_text, run->elec_material);
  MY_copy_text(r->elec_note_text, sizeof r->elec_note_text, run->elec_note);
  MY_copy_text(r->again_mach_text, sizeof r->again_mach_text, run->again_mach);
  MY_copy_text(r->mach_type_text, sizeof r->mach_type_text, run->mach_type);
  MY_copy_text(r->wcut_text_text, sizeof r->wcut_text_text, run->wcut_text);
  MY_copy_text(r->new_or_modify_text, sizeof r->new_or_modify_text, run->new_or_modify);
  MY_copy_text(r->clamp_name_text, sizeof r->clamp_name_text, run->clamp_name);
  MY_copy_text(r->clamp_type_text, sizeof r->clamp_type_text, run->clamp_type);
  // Both arrays follow the index order of spark_space and spark_count: r, m, f. The cell table in
  // read_configuration lists r, f, m, so the two orders must not be mixed.
  char *spaces[3] = {r->r_space_text, r->m_space_text, r->f_space_text};
  char *counts[3] = {r->r_count_text, r->m_count_text, r->f_count_text};
  for (int k = 0; k < 3; ++k) {
    // The sizes are written out because sizeof on these pointers would give the pointer's size.
    // They must not exceed the record's fields.
    MY_copy_text(spaces[k], 80, run->spark_space[k]);
    // The test below wants a count made of zeros alone: "0" and "00" clear both texts, while "0.5"
    // also parses as 0 but has other characters and stays. An empty count leaves its gap text in
    // place.
    MY_copy_text(counts[k], 30, run->spark_count[k]);
    // A count of 0 has neither count nor gap.
    if (counts[k][0] && strtol(counts[k], NULL, 10) == 0 && strspn(counts[k], "0") == strlen(counts[k]))
      counts[k][0] = spaces[k][0] = '\0';
  }
  MY_copy_text(r->note_text, sizeof r->note_text, run->elec_desc_text);
  r->reference_height = reference_height;
  return 1;
}

// Differs from write_prog_sheet_book only in the writer it passes; both flatten the groups into
// the same chain.
int write_prog_sheet_book_grouped(const prog_sheet_run *run, const prog_group_list *list,
                                  prog_sheet_book_record *record) {
  return write_with(run, list, record, excel_file_auto_2010);
}

int write_prog_sheet_book(const prog_sheet_run *run, const prog_group_list *list, prog_sheet_book_record *record) {
  return write_with(run, list, record, excel_file_2010);
}
