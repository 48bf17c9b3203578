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


