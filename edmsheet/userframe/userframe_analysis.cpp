/* The work-frame edition's analysis of electrodes the sheet library's
   analysis refuses because they do not stand along the absolute axes. A
   part turned as a whole with its work frame keeps its electrodes along the
   frame, so they are analysed along their own axes and boxed in the frame;
   the builders take the frame box for positions and sizes, and the
   absolute boxes of the record only contain the electrode. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include "userframe_analysis.h"

#include <cstring>
#include <map>

#include "my_func.h"
#include "sheet_context.h"
#include "sheet_run.h"

namespace {

/* An electrode's box along the frame's axes, measured from the absolute
   origin: any frame of those axes (the work frame or a group's) takes it
   by its own origin. */
struct FrameBox {
  double axes[9];
  double lo[3];
  double hi[3];
  double body_lo[3];   // the body's (head's) box, likewise
  double body_hi[3];
  double burn[3];   // the burn direction along the absolute axes (the electrode's Z)
};

std::map<tag_t, FrameBox> s_frame_boxes;

const double kZero[3] = {0, 0, 0};

/* The box along to_axes (null: the absolute axes) round a box given along
   axes (rows X, Y, Z; both from the absolute origin): the box of its eight
   corners. */
void box_round(const double axes[9], const double lo[3], const double hi[3], const double *to_axes,
               double out_lo[3], double out_hi[3]) {
  for (int k = 0; k < 3; ++k) out_lo[k] = 1e300, out_hi[k] = -1e300;
  for (int i = 0; i < 8; ++i) {
    const double corner[3] = {(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
    double p[3], q[3];
    MY_map_point_csys_to_abs(kZero, axes, corner, p);
    if (to_axes) MY_map_point_abs_to_csys(kZero, to_axes, p, q);
    const double *r = to_axes ? q : p;
    for (int k = 0; k < 3; ++k) out_lo[k] = r[k] < out_lo[k] ? r[k] : out_lo[k], out_hi[k] = r[k] > out_hi[k] ? r[k] : out_hi[k];
  }
}

void absolute_box_round(const double axes[9], const double lo[3], const double hi[3], double out_lo[3],
                        double out_hi[3]) {
  box_round(axes, lo, hi, nullptr, out_lo, out_hi);
}

/* The kept box of rec's electrode (its whole box, or its body's) in the
   current sheet frame's coordinates: 1, or 0 when none is kept or the
   sheet frame has other axes. */
int kept_frame_box(const elec_edm_record *rec, bool body, double lo[3], double hi[3]) {
  auto found = s_frame_boxes.find(rec->elec_tag);
  if (found == s_frame_boxes.end()) return 0;
  const FrameBox &box = found->second;
  const math_csys_record &frame = sheet_ctx()->math;
  for (int k = 0; k < 9; ++k)
    if (!MY_equal_in_tol(box.axes[k], frame.matrix[k], 1e-9)) return 0;
  // A point's frame coordinates are its coordinates along the axes less the
  // frame origin's.
  double shift[3];
  MY_map_point_abs_to_csys(kZero, frame.matrix, frame.origin, shift);
  const double *from_lo = body ? box.body_lo : box.lo, *from_hi = body ? box.body_hi : box.hi;
  for (int k = 0; k < 3; ++k) lo[k] = from_lo[k] - shift[k], hi[k] = from_hi[k] - shift[k];
  return 1;
}

/* The record the sheet library works with, from the analysis along the
   electrode's own axes. */
void fill_record(const elec_axes_data_record &a, elec_edm_record *rec) {
  const int sheet_count = rec->sheet_count, sheet_no = rec->sheet_no;
  elec_edm_record *next = rec->next;
  std::memset(rec, 0, sizeof *rec);
  rec->sheet_count = sheet_count, rec->sheet_no = sheet_no, rec->next = next;
  rec->elec_tag = a.elec_tag;
  rec->touch_line_tag = a.touch_line_tag;
  rec->elec_dir = userframe_direction_code(a.elec_axes + 6);
  std::memcpy(rec->elec_point, a.elec_point, sizeof rec->elec_point);
  std::memcpy(rec->att_side_pt, a.att_side_pt, sizeof rec->att_side_pt);
  rec->have_att_side_pt = a.have_att_side_pt;
  rec->abnormal_elec = a.abnormal_elec;
  rec->elec_top_face = a.elec_top_face;
  rec->elec_edm_face = a.elec_edm_face;
  rec->edm_dir_face = a.edm_dir_face;
  absolute_box_round(a.elec_axes, a.elec_box_min, a.elec_box_max, rec->elec_box_min, rec->elec_box_max);
  absolute_box_round(a.elec_axes, a.elec_body_min, a.elec_body_max, rec->elec_body_min, rec->elec_body_max);
  std::memcpy(rec->elec_name, a.elec_name, sizeof rec->elec_name);
  std::memcpy(rec->elec_belong_m_no, a.elec_belong_m_no, sizeof rec->elec_belong_m_no);
  std::memcpy(rec->elec_belong_mr_no, a.elec_belong_mr_no, sizeof rec->elec_belong_mr_no);
  std::memcpy(rec->layer_info, a.layer_info, sizeof rec->layer_info);
  rec->chamfer_corner = a.chamfer_corner;
  rec->chamfer_edge_tag = a.chamfer_edge_tag;
  rec->is_tilt_elec = a.is_tilt_elec;
  std::memcpy(rec->tilt_edm_faces, a.tilt_edm_faces, sizeof rec->tilt_edm_faces);
}

}  // namespace

int userframe_direction_code(const double v[3]) {
  if (v[2] >= 0.5) return 1;
  if (v[2] <= -0.5) return -1;
  if (v[1] >= 0.5) return -2;
  if (v[1] <= -0.5) return 2;
  if (v[0] >= 0.5) return 3;
  if (v[0] <= -0.5) return -3;
  return 1;
}

int userframe_analyse_elec_in_frame(tag_t solid, elec_edm_record *rec, int layer, int layer_count, int index,
                                    const double origin[3], const double matrix[9]) {
  elec_axes_data_record a;
  double reference[12];
  std::memcpy(reference, origin, sizeof(double) * 3);
  std::memcpy(reference + 3, matrix, sizeof(double) * 9);
  // Through the sheet's own-axes analysis of the electrode, which the
  // electrode views take again for the same electrode and frame.
  elec_edm_record key;
  std::memset(&key, 0, sizeof key);
  key.elec_tag = solid;
  key.layer_info[0] = layer, key.layer_info[1] = layer_count, key.layer_info[2] = index;
  if (sheet_elec_own_axes(&key, reference, &a) != 1) return 0;
  FrameBox box;
  std::memcpy(box.axes, matrix, sizeof box.axes);
  // An electrode along the frame was boxed along it by the analysis.
  if (std::memcmp(a.elec_axes, matrix, sizeof a.elec_axes) == 0) {
    std::memcpy(box.lo, a.elec_box_min, sizeof box.lo);
    std::memcpy(box.hi, a.elec_box_max, sizeof box.hi);
  } else if (!MY_solid_box_dist_method_wcs_math(solid, kZero, matrix, box.lo, box.hi)) {
    return 0;
  }
  box_round(a.elec_axes, a.elec_body_min, a.elec_body_max, matrix, box.body_lo, box.body_hi);
  std::memcpy(box.burn, a.elec_axes + 6, sizeof box.burn);
  fill_record(a, rec);
  s_frame_boxes[solid] = box;
  return 1;
}

int userframe_analyse_refused_elec(tag_t solid, elec_edm_record *rec, int layer, int layer_count, int index) {
  const math_csys_record &frame = sheet_run_state()->ctx.math;
  return userframe_analyse_elec_in_frame(solid, rec, layer, layer_count, index, frame.origin, frame.matrix);
}

int userframe_elec_frame_box(const elec_edm_record *rec, double lo[3], double hi[3]) {
  return kept_frame_box(rec, false, lo, hi);
}

int userframe_elec_frame_body_box(const elec_edm_record *rec, double lo[3], double hi[3]) {
  return kept_frame_box(rec, true, lo, hi);
}

int userframe_elec_burn_vector(const elec_edm_record *rec, double v[3]) {
  auto found = s_frame_boxes.find(rec->elec_tag);
  if (found == s_frame_boxes.end()) return 0;
  std::memcpy(v, found->second.burn, sizeof found->second.burn);
  return 1;
}

void userframe_forget_frame_boxes(void) { s_frame_boxes.clear(); }
