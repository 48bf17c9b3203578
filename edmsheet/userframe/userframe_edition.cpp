/* The work-frame edition's hooks in the sheet run: the run measures in the
   user's work coordinate system as it stands, and the model views follow
   its axes. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include "userframe_edition.h"

#include "uf.h"
#include "userframe_analysis.h"
#include "userframe_checks.h"
#include "userframe_frames.h"
#include "uf_csys.h"

namespace {

sheet_run_hooks s_hooks = {};
// Boxes in the work frame, which may be turned about +Z; electrodes turned
// with it keep their boxes in it.
const sheet_edition s_edition = {nullptr, &s_hooks, nullptr, nullptr, 0, nullptr, nullptr,
                                 MY_solid_list_box_dist_wcs_math, 0 /* text size 3.175 */,
                                 nullptr /* the sheet frame's fallback points */, nullptr /* the sheet's layout */,
                                 1 /* dimensions left out are named in the listing */,
                                 userframe_elec_frame_box, 1 /* the charts' drafting preferences */,
                                 1 /* electrode views along the electrodes' own axes */,
                                 userframe_elec_frame_body_box, userframe_elec_burn_vector,
                                 1 /* the list rows carry no placement matrix */};

}  // namespace

int userframe_model_views(tag_t csys, tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view, int *site) {
  *top_view = *iso_view = *elec_top_view = NULL_TAG;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix_tag = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_matrix_of_object(csys, &matrix_tag)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix_tag, matrix)) != 0) {
    uc1601("查询工作坐标系矩阵错误!", 1);
    return 0;
  }
  *site = userframe_site_code(matrix);
  return sheet_create_frame_model_views(matrix, top_view, iso_view, elec_top_view);
}

const sheet_edition *userframe_edition(int (*session_prepared)(void), void (*session_given_back)(void)) {
  s_hooks.session_prepared = session_prepared;
  s_hooks.session_given_back = session_given_back;
  s_hooks.keeps_work_frame = 1;
  s_hooks.edm_model_views = userframe_model_views;
  s_hooks.electrodes_checked = check_elec_z_axis_to_wcs;
  s_hooks.stops_on_unboxed_clamp = 1;
  s_hooks.analyses_refused_elec = userframe_analyse_refused_elec;
  userframe_forget_frame_boxes();
  return &s_edition;
}
