/* Builders of the electrode views, notes, labels and lists that this build
   does not make yet. Each draws nothing and answers so that the run goes
   on; a routine leaves this file when it is built. */
#include "sheet_builders.h"

int elec_body_view_and_di(tag_t elec, elec_edm_record *rec) {
  (void)elec, (void)rec;
  return 1;
}
int elec_body_view_and_di_side(tag_t elec, elec_edm_record *rec, tag_t elec_top_view, int site_code) {
  (void)elec, (void)rec, (void)elec_top_view, (void)site_code;
  return 1;
}
int elec_body_view_and_di_dist(tag_t elec, elec_dist_record *rec) {
  (void)elec, (void)rec;
  return 1;
}
int create_elec_top_c_vie(tag_t elec, elec_edm_record *rec, tag_t edm_top_view, tag_t edm_iso_view, int site_code) {
  (void)elec, (void)rec, (void)edm_top_view, (void)edm_iso_view, (void)site_code;
  return 1;
}
