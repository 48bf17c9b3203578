/* The run state of burn_sheet_composer, the quick box that stands for the
   inserts while views are made, and the entries of the run's later steps. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "kx_win.h"
#include "sheet_run.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

sheet_run s_run;   // one run per load of the library

const char *const kQuickBoxInsertMark = "QUICK_BOX_DRAW_MR_ATTR";
const char *const kQuickBoxMark = "QUICK_BOX_DRAW_TEMP_BOX";

void free_solids(sheet_solids *solids) {
  if (solids->tags) UF_free(solids->tags);
  solids->tags = nullptr;
  solids->count = 0;
}

bool is_solid_body(tag_t object) {
  int type = 0, subtype = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_solid_type &&
         subtype == UF_solid_body_subtype;
}

bool has_string_attr(tag_t object, const char *title) {
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  return read_obj_string_att(object, title, value) == 1;
}

void free_clamps(clamp_entry **head) {
  while (*head) {
    clamp_entry *next = (*head)->next;
    std::free(*head);
    *head = next;
  }
}

void free_dim_faces(mr_dim_face **head) {
  while (*head) {
    mr_dim_face *next = (*head)->next;
    std::free(*head);
    *head = next;
  }
}

}  // namespace

sheet_run *sheet_run_state(void) { return &s_run; }

void sheet_run_free_lists(sheet_run *run) {
  free_solids(&run->picked_inserts);
  free_solids(&run->picked_elecs);
  for (int i = 0; i < SHEET_GROUP_MAX; ++i) free_solids(&run->groups[i]);
  run->group_count = 0;
  while (run->edm_list) {
    edm_list_row *next = run->edm_list->next;
    delete run->edm_list;
    run->edm_list = next;
  }
  free_solids(&run->quick_box_inserts);
  delete[] run->listed_views;
  run->listed_views = nullptr;
  run->listed_view_count = 0;
  while (run->elecs) {
    elec_edm_record *next = run->elecs->next;
    std::free(run->elecs);
    run->elecs = next;
  }
  free_clamps(&run->clamps);
  free_clamps(&run->bottom_blocks);
  while (run->slope_planes) {
    xd_slope_plane *next = run->slope_planes->next;
    std::free(run->slope_planes);
    run->slope_planes = next;
  }
  for (int i = 0; i < SHEET_GROUP_MAX; ++i) free_dim_faces(&run->group_data[i].dim_faces);
  free_dim_faces(&run->single.dim_faces);
}

int compose_edm_sheets(int first_unused, int second_unused, int first_layer, int last_layer, int use_wcs,
                       const char *mold_no, const char *mr_no, const int mr_layers[SHEET_LAYER_LIST_MAX],
                       int last_value) {
  (void)first_unused, (void)second_unused, (void)first_layer, (void)last_layer, (void)use_wcs;
  (void)mold_no, (void)mr_no, (void)mr_layers, (void)last_value;
  // This build does not make the sheets yet: the user is told so, and the
  // run ends as a run that stopped, so nothing after it reports success.
  MY_show_catalogue_text("compose_edm_sheets_01:", SHEET_CATALOGUE);
  return 0;
}

/* The checks before a run come with the run itself; until then the dialog's
   own checks are all there is, and the run that follows makes nothing. */
int check_mr_have_soli(const int mr_layers[SHEET_LAYER_LIST_MAX]) {
  (void)mr_layers;
  return 1;
}
int check_elec_layer_have_soli(int first_layer, int last_layer) {
  (void)first_layer, (void)last_layer;
  return 1;
}
int check_layer_elec_edm_dir_face_touch(int first_layer, int last_layer) {
  (void)first_layer, (void)last_layer;
  return 1;
}
int check_elec_edm_dir_face_touch(const tag_t *elecs, int count) {
  (void)elecs, (void)count;
  return 1;
}
int check_elec_nam(int first_layer, int last_layer) {
  (void)first_layer, (void)last_layer;
  return 1;
}
int check_sel_elec_nam(const tag_t *elecs, int count) {
  (void)elecs, (void)count;
  return 1;
}

/* The list files are written with the list the run makes; without a run
   there is nothing to write, and nothing is claimed. */
int write_excel_dat(const edm_list_header *header, const edm_list_row *rows, const char *path) {
  (void)header, (void)rows, (void)path;
  return 0;
}
int call_excel_file_2010(const edm_list_header *header, const edm_list_row *rows, const char *workbook) {
  (void)header, (void)rows, (void)workbook;
  return 0;
}
int write_mr_fz_dat(const mr_fz_record *record, const char *path) {
  (void)record, (void)path;
  return 0;
}

void clean_quick_box_leftovers(void) {
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return;
  std::vector<tag_t> boxes;
  for (tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); body != NULL_TAG;
       body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) {
    if (!is_solid_body(body)) continue;
    if (has_string_attr(body, kQuickBoxInsertMark)) {
      UF_CALL(UF_OBJ_set_blank_status(body, UF_OBJ_NOT_BLANKED));
      delete_obj_string_att(body, kQuickBoxInsertMark);
    }
    if (has_string_attr(body, kQuickBoxMark)) boxes.push_back(body);
  }
  // Every box a broken run left goes, not only the last one found.
  for (tag_t box : boxes) UF_CALL(UF_OBJ_delete_object(box));
}

void delete_quick_box(void) {
  sheet_run *run = &s_run;
  if (run->quick_box == NULL_TAG) return;
  UF_CALL(UF_OBJ_delete_object(run->quick_box));
  run->quick_box = NULL_TAG;
  for (int i = 0; i < run->quick_box_inserts.count; ++i) {
    tag_t insert = run->quick_box_inserts.tags[i];
    UF_CALL(UF_OBJ_set_blank_status(insert, UF_OBJ_NOT_BLANKED));
    delete_obj_string_att(insert, kQuickBoxInsertMark);
  }
  free_solids(&run->quick_box_inserts);
}

void update_listed_views(void) {
  sheet_run *run = &s_run;
  if (run->listed_view_count < 1) return;
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (release < 7) {
    for (int i = 0; i < run->listed_view_count; ++i) {
      tag_t drawing = NULL_TAG;
      if (UF_CALL(UF_DRAW_ask_drawing_of_view(run->listed_views[i], &drawing)) != 0) continue;
      UF_CALL(UF_DRAW_update_one_view(drawing, run->listed_views[i]));
    }
    return;
  }
  call_pane_refresh_shim(run->listed_views, run->listed_view_count);
}
