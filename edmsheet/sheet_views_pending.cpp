/* Builders of the insert views and position dimensions that this build does
   not make yet. Each draws nothing and answers so that the run goes on; a
   routine leaves this file when it is built. */
#include "sheet_builders.h"

int create_mr_front_ord_csys(tag_t front_view, const double view_min[3], const double view_max[3],
                             const mr_box_edges *edges, const mr_compute_rate_points *face_points,
                             const double mr_min[3], const double mr_max[3], edm_dim_side *side, int elec_count,
                             elec_edm_record *const *batch, int site_code) {
  (void)front_view, (void)view_min, (void)view_max, (void)edges, (void)face_points, (void)mr_min, (void)mr_max;
  (void)side, (void)elec_count, (void)batch, (void)site_code;
  return 1;
}


int create_elec_chcek_top_or(tag_t top_view, tag_t edm_point, const elec_edm_record *elec) {
  (void)top_view, (void)edm_point, (void)elec;
  return 1;
}
int create_elec_chcek_front_or(tag_t front_view, tag_t edm_point, const elec_edm_record *elec) {
  (void)front_view, (void)edm_point, (void)elec;
  return 1;
}
int create_elec_chcek_right_or(tag_t side_view, tag_t edm_point, const elec_edm_record *elec) {
  (void)side_view, (void)edm_point, (void)elec;
  return 1;
}
int create_elec_body_offset_dim(tag_t drawing, tag_t top_view, int dir_code, int projection, const double box_min[3],
                                const double box_max[3], elec_edm_record elec, const mr_box_edges *box_edges,
                                const mr_box_edges *body_edges, int shift) {
  (void)drawing, (void)top_view, (void)dir_code, (void)projection, (void)box_min, (void)box_max, (void)elec;
  (void)box_edges, (void)body_edges, (void)shift;
  return 1;
}
int create_elec_body_offset_dim_csys(tag_t drawing, tag_t top_view, int dir_code, int projection,
                                     const double box_min[3], const double box_max[3], elec_edm_record elec,
                                     const mr_box_edges *box_edges, const mr_box_edges *body_edges, int shift) {
  (void)drawing, (void)top_view, (void)dir_code, (void)projection, (void)box_min, (void)box_max, (void)elec;
  (void)box_edges, (void)body_edges, (void)shift;
  return 1;
}
