/* The work coordinate system turned parallel to the absolute axes, as the
   workflow and the base commands do before they measure or build blocks. */
#define UF_CALL_SOURCE WF_SOURCE_DRIVER

#include <string.h>

#include "elec_base_module.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "call_report.h"

static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

/* Turns the WCS parallel to the absolute axes at its origin.
   1 when the WCS is (now) aligned, 0 when it could not be read or set. */
int align_wcs_axes(void) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3] = {0, 0, 0}, values[9];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_matrix_values(matrix, values)) != 0) return 0;
  if (memcmp(values, kIdentity, sizeof values) == 0) return 1;
  tag_t identity = NULL_TAG, temp = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(kIdentity, &identity)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, identity, &temp)) != 0) return 0;
  int set = UF_CALL(UF_CSYS_set_wcs(temp));
  UF_OBJ_delete_object(temp);
  return set == 0;
}

int align_wcs_with_absolute(void) { return align_wcs_axes(); }

/* The WCS the workflow was started in, before it was turned parallel to the
   absolute axes: the part's work frame, along which the face box builds its
   block when asked to (a part turned or tilted with its frame). */
static struct {
  int kept;
  math_csys_record frame;
} s_start_frame;

int wf_keep_start_frame(void) {
  tag_t wcs = NULL_TAG;
  s_start_frame.kept = 0;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !get_wcs_math_csys_dat(wcs, &s_start_frame.frame)) return 0;
  s_start_frame.kept = 1;
  return 1;
}

int wf_start_frame(math_csys_record *frame) {
  if (!s_start_frame.kept) return 0;
  *frame = s_start_frame.frame;
  return 1;
}

/* The WCS is the host's pointer to a csys: the old csys is set back, and
   the temporary one made for the while is deleted then. A frame that is the
   WCS already changes nothing (no csys is made). */
int wf_wcs_push(const math_csys_record *frame, wf_wcs_mark *mark) {
  math_csys_record present;
  tag_t matrix = NULL_TAG;
  mark->old_wcs = mark->temp = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&mark->old_wcs)) != 0 || !get_wcs_math_csys_dat(mark->old_wcs, &present)) return 0;
  if (memcmp(&present, frame, sizeof present) == 0) {
    mark->old_wcs = NULL_TAG;
    return 1;
  }
  if (UF_CALL(UF_CSYS_create_matrix(frame->matrix, &matrix)) != 0 ||
      UF_CALL(UF_CSYS_create_temp_csys(frame->origin, matrix, &mark->temp)) != 0 ||
      UF_CALL(UF_CSYS_set_wcs(mark->temp)) != 0) {
    if (mark->temp != NULL_TAG) UF_OBJ_delete_object(mark->temp);
    mark->old_wcs = mark->temp = NULL_TAG;
    return 0;
  }
  return 1;
}

void wf_wcs_pop(wf_wcs_mark *mark) {
  if (mark->old_wcs == NULL_TAG) return;
  UF_CALL(UF_CSYS_set_wcs(mark->old_wcs));
  UF_OBJ_delete_object(mark->temp);
  mark->old_wcs = mark->temp = NULL_TAG;
}
