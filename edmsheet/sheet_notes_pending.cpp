/* Builders of the electrode views, notes, labels and lists that this build
   does not make yet. Each draws nothing and answers so that the run goes
   on; a routine leaves this file when it is built. */
#include "sheet_builders.h"

int create_csys_edm_numbe(tag_t view, elec_edm_record *const *batch, const double view_min[3],
                          const double view_max[3], int view_code) {
  (void)view, (void)batch, (void)view_min, (void)view_max, (void)view_code;
  return 1;
}
int create_mirror_elec_label(tag_t view, elec_edm_record *const *batch, tag_t drawing, const double view_min[3],
                             const double view_max[3]) {
  (void)view, (void)batch, (void)drawing, (void)view_min, (void)view_max;
  return 1;
}
void note_elec_base_chamf_sit(tag_t view, const double view_min[3], const double view_max[3],
                              const elec_edm_record *elec, int view_code, int seq) {
  (void)view, (void)view_min, (void)view_max, (void)elec, (void)view_code, (void)seq;
}
void note_elec_base_chamf_sit_outside(tag_t view, const double view_min[3], const double view_max[3],
                                      const elec_edm_record *elec, int view_code, int seq) {
  (void)view, (void)view_min, (void)view_max, (void)elec, (void)view_code, (void)seq;
}
void create_chamfer_id_symbol(tag_t view, const elec_edm_record *elec, int seq) { (void)view, (void)elec, (void)seq; }
void create_sheet_check_point_notes(tag_t view, elec_edm_record *const *batch, const double view_min[3],
                                    const double view_max[3]) {
  (void)view, (void)batch, (void)view_min, (void)view_max;
}
int create_elec_info_not(tag_t elec) {
  (void)elec;
  return 1;
}
void create_manual_note(tag_t top_view, const int mr_layers[SHEET_LAYER_LIST_MAX]) { (void)top_view, (void)mr_layers; }
void create_group_manual_note(tag_t top_view, int group, const tag_t *solids, int count) {
  (void)top_view, (void)group, (void)solids, (void)count;
}