// Draws the EDM list, the notes and the check-number list of the display
// part's electrodes (solids with spark counts) on a new drawing "EDM_LIST"
// over the part's TOP view, then writes the list's record file and workbook
// in the configuration's temp folder and lists what they hold. It stands in
// for the sheet run so that these builders run on electrodes made by the
// workflow; the run's own helpers it needs are given here in their plainest
// form.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kx_win.h"
#include "my_func.h"
#include "sheet_list.h"
#include "sheet_notes.h"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_view.h"

namespace {
}
int sheet_fill_count_codebars(tag_t elec) {
  (void)elec;
  return 1;
}
// The sheet template's routines the notes ask: no template here.
tag_t sheet_elec_name_barcode(void) { return NULL_TAG; }
int sheet_ask_layer_point_disp(int layer, const double point[3], tag_t *point_tag) {
  (void)layer, (void)point;
  *point_tag = NULL_TAG;
  return 0;
}
int sheet_check_dir_site_code(int site_code, int direction_code) {
  return direction_code == 1 && site_code >= 101 && site_code <= 104;
}

namespace {

void listing(const char *format, long a, long b) {
  char line[256];
  std::snprintf(line, sizeof line, format, a, b);
  MY_write_listing_window(line);
}

std::vector<tag_t> electrodes(tag_t part) {
  std::vector<tag_t> out;
  for (tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); body != NULL_TAG;
       body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) {
    int count = 0;
    if (read_obj_int_att(body, "elec_rough_number", &count) == 1) out.push_back(body);
  }
  return out;
}

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  if (UF_initialize() != 0) return;
  tag_t part = UF_PART_ask_display_part();
  std::vector<tag_t> solids = electrodes(part);
  std::vector<elec_edm_record> records(solids.size());
  std::vector<elec_edm_record *> batch;
  for (size_t i = 0; i < solids.size(); ++i) {
    char message[256] = "";
    UF_OBJ_disp_props_t props{};
    UF_OBJ_ask_display_properties(solids[i], &props);
    int layer = props.layer;
    if (!analy_elec_data_new(solids[i], &records[i], layer, static_cast<int>(solids.size()),
                             static_cast<int>(i) + 1, 0, 1, 1, message)) {
      MY_write_listing_window(message);
      continue;
    }
    UF_OBJ_ask_name(solids[i], records[i].elec_name);
    batch.push_back(&records[i]);
  }
  batch.push_back(nullptr);
  listing("electrodes: %ld analysed of %ld\n", static_cast<long>(batch.size() - 1), static_cast<long>(solids.size()));
  sheet_context_scope scope;
  std::strcpy(sheet_ctx()->mold_no, "M-PROBE");
  std::strcpy(sheet_ctx()->mr_no, "CAV-1");
  read_config_edm_descr(&sheet_ctx()->spark_defaults);
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_METRIC_SIZE;
  info.size.metric_size_code = UF_DRAW_A4;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t drawing = NULL_TAG, top = NULL_TAG, view = NULL_TAG;
  if (UF_DRAW_create_drawing("EDM_LIST", &info, &drawing) != 0 || UF_DRAW_open_drawing(drawing) != 0 ||
      UF_VIEW_ask_tag_of_view_name("TOP", &top) != 0) {
    UF_terminate();
    return;
  }
  UF_DRAW_view_info_t view_info{};
  view_info.view_scale = 0.5;
  double ref[2] = {100, 130};
  if (UF_DRAW_import_view(drawing, top, ref, &view_info, &view) != 0) {
    UF_terminate();
    return;
  }
  double mr_min[3] = {0, 0, 0}, mr_max[3] = {0, 0, 0};
  // Each step in its turn: the order of a call's arguments is not fixed.
  long sorted = sheet_elec_dis_site_sor(batch.data(), view);
  listing("sorted %ld, table %ld\n", sorted, sheet_create_edm_lis(batch.data(), 101, view));
  long made = sheet_get_elec_edm_excel_lis(batch.data(), 101, view, mr_min, mr_max);
  listing("rows %ld, count %ld\n", made, sheet_count_edm_list_rows(sheet_ctx()->edm_list));
  if (batch[0]) {
    long notes = sheet_note_edm_space_and_number(batch[0]->elec_tag);
    listing("spark notes %ld, check list %ld\n", notes, sheet_create_elec_check_number_lis(batch[0]));
    sheet_note_elec_name_and_shar(batch[0]->elec_tag, 1, 0);
    sheet_create_len_width_high_dat(batch[0]);
  }
  edm_list_header header;
  std::memset(&header, 0, sizeof header);
  std::strcpy(header.mold_no, "M-PROBE");
  header.require_m_no = 1, header.m_no_row = 2, header.m_no_column = 4;
  header.body_start_row = 5;
  header.border_line_size = 1;
  const char *record_file = "D:\\kx_conf\\temp\\burn_list_exchange.dat";
  const char *workbook = "D:\\kx_conf\\temp\\probe_edm_list.xlsx";
  std::strcpy(header.target_path, workbook);
  long written = sheet_write_excel_dat(&header, sheet_ctx()->edm_list, record_file);
  char machine[512];
  long size = -1;
  if (kx_map_path(record_file, machine, sizeof machine) == 0) {
    if (FILE *f = std::fopen(machine, "rb")) {
      std::fseek(f, 0, SEEK_END);
      size = std::ftell(f);
      std::fclose(f);
    }
  }
  listing("record file %ld, %ld bytes\n", written, size);
  kx_copy_file("D:\\kx_conf\\edm_list_excel.xlsx", workbook, 0);
  listing("workbook %ld, rows %ld\n", sheet_call_excel_file_2010(&header, sheet_ctx()->edm_list, workbook), header.row_count);
  while (sheet_ctx()->edm_list) {
    edm_list_row *next = sheet_ctx()->edm_list->next;
    delete sheet_ctx()->edm_list;
    sheet_ctx()->edm_list = next;
  }
  UF_terminate();
}
