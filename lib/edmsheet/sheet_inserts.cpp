/* What the sheet run needs of the mould insert before any sheet: its solids
   and box, the insert groups with their boxes, origins and coordinate
   systems, the sheet coordinate system (the WCS, moved to a stored datum or
   reset to absolute) and the scale of the insert views. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

/* Solids the datum search looks at. */
const size_t kDatumSolidsMax = 2000;

// The list ends at its first 0 or at SHEET_LAYER_LIST_MAX entries. An empty list passes here; the
// callers report it later, when no solid is found.
bool layers_in_range(const int *layers) {
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0; ++i)
    if (layers[i] < SHEET_LAYER_MIN || layers[i] > SHEET_LAYER_MAX) {
      uc1601("mr layer in  1--256 out!", 1);
      return false;
    }
  return true;
}

// Keeps the order of the layer list and of the host's cycle, and stops at max solids. Duplicates
// stay in: a layer listed twice gives its solids twice.
std::vector<tag_t> solids_of_layers(const int *layers, size_t max) {
  std::vector<tag_t> out;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0 && out.size() < max; ++i) {
    tag_t object = NULL_TAG;
    // The cycle starts from NULL_TAG and gives NULL_TAG again after the layer's last object, so
    // object must be reset for each layer. A failing call ends this layer only; the solids found
    // so far are kept.
    while (out.size() < max && UF_CALL(UF_LAYER_cycle_by_layer(layers[i], &object)) == 0 && object != NULL_TAG)
      if (sheet_is_solid_body(object)) out.push_back(object);
  }
  return out;
}

// The setting serves as a switch: any value other than 0, 0.5 too, gives 1. On false, rate is left
// as it was.
bool read_compute_rate(int *rate) {
  double v = 0;
  if (!sheet_read_setting("mr_compute_rate:", &v, SHEET_CONFIG_EDM_SHEET)) return false;
  *rate = v != 0;
  return true;
}

// With first set, the old contents of lo and hi are not read, so the caller need not initialise
// them. Otherwise the box only grows: 0 to 10 widened by -5 to 3 becomes -5 to 10.
void widen(double lo[3], double hi[3], const double a[3], const double b[3], bool first) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = first ? a[i] : std::min(lo[i], a[i]);
    hi[i] = first ? b[i] : std::max(hi[i], b[i]);
  }
}

// Reading stops at the first missing attribute, so p may be partly filled and counts only when the
// result is true.
bool read_point_attrs(tag_t solid, const char *x, const char *y, const char *z, double p[3]) {
  return read_obj_real_att(solid, x, &p[0]) && read_obj_real_att(solid, y, &p[1]) && read_obj_real_att(solid, z, &p[2]);
}

/* A temporary coordinate system at the origin with the matrix, made the
   WCS; false after the host's report. */
bool set_temp_wcs(const double origin[3], const double matrix[9]) {
  tag_t mtx = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(matrix, &mtx)) != 0) return false;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, mtx, &csys)) != 0) return false;
  return UF_CALL(UF_CSYS_set_wcs(csys)) == 0;
}

bool wcs_matrix(double origin[3], double matrix[9]) {
  tag_t wcs = NULL_TAG, mtx = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &mtx, origin)) != 0) return false;
  return UF_CALL(UF_CSYS_ask_matrix_values(mtx, matrix)) == 0;
}

// Built like the system in set_temp_wcs, but the WCS stays where it is. NULL_TAG tells the caller
// that either step failed.
tag_t temp_csys(const double origin[3], const double matrix[9]) {
  tag_t mtx = NULL_TAG, csys = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(matrix, &mtx)) != 0) return NULL_TAG;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, mtx, &csys)) != 0) return NULL_TAG;
  return csys;
}

/* The edition's boxes_in_frame with the run measuring in the WCS. */
bool edition_boxes_in_frame(const sheet_run *run) {
  return run->ctx.edition && run->ctx.edition->frame_box && run->state.use_wcs;
}

// Falls back to layer 1 when the properties cannot be read, so that a point made from the answer
// still gets a valid layer.
int layer_of(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 1;
  return props.layer;
}

/* The point object at p on the layer: an existing one there, else a new one,
   either shown for the run and hidden at its end. */
tag_t origin_point_on(int layer, const double p[3]) {
  tag_t point = NULL_TAG;
  if (ask_layer_point(p, layer, &point)) return point;
  double at[3] = {p[0], p[1], p[2]};
  if (UF_CALL(UF_CURVE_create_point(at, &point)) != 0) return NULL_TAG;
  // The host creates the point on the work layer, so it has to be moved to the layer where
  // ask_layer_point will look for it next time.
  UF_CALL(UF_OBJ_set_layer(point, layer));
  sheet_show_run_point(point);
  return point;
}

}  // namespace

// Boxes the visible insert solids and records them in the run's context. Picked solids take the
// place of those on the layers, yet the layer list must be valid in both cases. Returns 0 on
// failure, when box and list may be partly filled.
int mr_layer_min_ma(const int *layers, double box_min[3], double box_max[3], const tag_t *picked, int count) {
  char none[FRAME_TEXT_BUFSIZE];
  int rate = 0;
  if (!read_lang_text("mr_layer_min_ma_01:", none, SHEET_CATALOGUE) || !read_compute_rate(&rate)) return 0;
  sheet_run *run = sheet_run_state();
  // Cleared before the layer check, so a return from there on does not leave the solids of an
  // earlier call in the context.
  run->ctx.mr_solid_count = 0;
  if (!layers_in_range(layers)) return 0;
  std::vector<tag_t> solids;
  if (picked && count > 0)
    solids.assign(picked, picked + std::min(count, SHEET_LAYER_LIST_MAX));
  else
    solids = solids_of_layers(layers, SHEET_MR_SOLID_MAX);
  if (solids.empty()) {
    uc1601(none, 1);
    return 0;
  }
  // The loop below skips blanked solids, so a lone blanked insert is shown first or nothing would
  // be left to box. Among several, blanked ones stay out: of three solids with one blanked, two
  // make the box.
  if (solids.size() == 1 && !sheet_is_visible(solids[0])) UF_CALL(UF_OBJ_set_blank_status(solids[0], UF_OBJ_NOT_BLANKED));
  // An edition whose frame may be turned boxes the insert in the work
  // frame the sheets measure in, by the distance method.
  double frame_origin[3] = {0, 0, 0}, frame_matrix[9];
  UF_MTX3_identity(frame_matrix);
  if (edition_boxes_in_frame(run) && !wcs_matrix(frame_origin, frame_matrix)) return 0;
  const bool in_frame = edition_boxes_in_frame(run) && sheet_frame_turned(frame_matrix);
  bool first = true;
  for (tag_t solid : solids) {
    if (!sheet_is_visible(solid)) continue;
    if (run->ctx.mr_solid_count < SHEET_MR_SOLID_MAX) run->ctx.mr_solids[run->ctx.mr_solid_count++] = solid;
    double lo[3], hi[3];
    int ok = in_frame ? run->ctx.edition->frame_box(&solid, 1, frame_origin, frame_matrix, lo, hi)
             : rate   ? MY_solid_box_edge(solid, lo, hi)
                      : MY_solid_box_dist_method(solid, lo, hi);
    if (!ok) return 0;
    // first drops only after a visible solid was boxed, so a blanked solid at the head of the list
    // cannot bring the caller's unset corners into the box.
    widen(box_min, box_max, lo, hi, first);
    first = false;
  }
  if (first) {
    uc1601(none, 1);   // every insert solid blanked: no box to draw from
    return 0;
  }
  return 1;
}

// The caller owns the array and releases it with UF_free. A result of 1 can come with a null array
// and count 0, when several solids were found and all are blanked.
int ask_mr_layer_solids(const int *layers, tag_t **solids, int *count) {
  *solids = nullptr;
  *count = 0;
  char none[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("mr_layer_min_ma_01:", none, SHEET_CATALOGUE)) return 0;
  if (!layers_in_range(layers)) return 0;
  std::vector<tag_t> found = solids_of_layers(layers, SHEET_MR_SOLID_MAX);
  if (found.empty()) {
    uc1601(none, 1);
    return 0;
  }
  if (found.size() == 1 && !sheet_is_visible(found[0])) UF_CALL(UF_OBJ_set_blank_status(found[0], UF_OBJ_NOT_BLANKED));
  for (tag_t solid : found) {
    if (!sheet_is_visible(solid)) continue;
    int error = 0;
    // The result goes to its own variable, so that on failure the block gathered so far can still
    // be reached through *solids and freed.
    void *grown = UF_reallocate_memory(*solids, sizeof(tag_t) * (*count + 1), &error);
    if (!grown || error) {
      MY_show_catalogue_text("mr_layer_min_ma_02:", SHEET_CATALOGUE);
      if (*solids) UF_free(*solids);
      *solids = nullptr;
      *count = 0;
      return 0;
    }
    *solids = static_cast<tag_t *>(grown);
    (*solids)[(*count)++] = solid;
  }
  return 1;
}

// Needs each group's csys_math when frames may be turned, so create_mr_group_ori_points has to run
// before it. A failure stops at that group, with the boxes of earlier groups already replaced.
int mr_group_min_ma(void) {
  int rate = 0;
  if (!read_compute_rate(&rate)) return 0;
  sheet_run *run = sheet_run_state();
  if (run->group_count < 1) {
    MY_show_catalogue_text("mr_group_min_ma_01:", SHEET_CATALOGUE);
    return 0;
  }
  for (int g = 0; g < run->group_count; ++g) {
    mr_group_data *d = &run->group_data[g];
    const sheet_solids *s = &run->groups[g];
    // In the group's own frame (made first, create_mr_group_ori_points) for
    // an edition whose frames may be turned.
    int ok = edition_boxes_in_frame(run) && sheet_frame_turned(d->csys_math.matrix)
                 ? run->ctx.edition->frame_box(s->tags, s->count, d->csys_math.origin, d->csys_math.matrix,
                                               d->box_min, d->box_max)
             : rate ? MY_solid_list_box_edge(s->tags, s->count, d->box_min, d->box_max)
                    : MY_solid_list_box_dist(s->tags, s->count, d->box_min, d->box_max);
    if (!ok) return 0;
  }
  return 1;
}

// A group's origin comes from its first solid with all three origin attributes, else from the WCS
// or absolute zero. The axes are the WCS's when use_wcs is set, else the absolute ones. An origin
// of 10, 20, 0 with use_wcs set thus gives a system at that point, turned like the WCS.
int create_mr_group_ori_points(void) {
  sheet_run *run = sheet_run_state();
  const double zero[3] = {0, 0, 0};
  double identity[9];
  UF_MTX3_identity(identity);
  tag_t shared_abs_origin_csys = NULL_TAG;   // groups without an origin, WCS switch off
  tag_t shared_point = NULL_TAG;             // the point of all groups without an origin
  for (int g = 0; g < run->group_count; ++g) {
    mr_group_data *d = &run->group_data[g];
    const sheet_solids *s = &run->groups[g];
    double origin[3];
    tag_t carrier = NULL_TAG;
    for (int i = 0; i < s->count && carrier == NULL_TAG; ++i)
      if (read_point_attrs(s->tags[i], "MR_EDM_ORI_X", "MR_EDM_ORI_Y", "MR_EDM_ORI_Z", origin)) carrier = s->tags[i];
    double wcs_origin[3], wcs_mtx[9];
    if (!wcs_matrix(wcs_origin, wcs_mtx)) return 0;
    if (run->state.use_wcs) {
      if (carrier != NULL_TAG) {
        d->csys = temp_csys(origin, wcs_mtx);
      } else {
        UF_CALL(UF_CSYS_ask_wcs(&d->csys));
      }
    } else if (carrier != NULL_TAG) {
      d->csys = temp_csys(origin, identity);
    } else {
      if (shared_abs_origin_csys == NULL_TAG) shared_abs_origin_csys = temp_csys(zero, identity);
      d->csys = shared_abs_origin_csys;
    }
    // A temporary system that could not be made is NULL_TAG and ends the step here. The csys_math
    // filled by this call is the frame mr_group_min_ma measures in.
    if (d->csys == NULL_TAG || !get_wcs_math_csys_dat(d->csys, &d->csys_math)) return 0;
    if (carrier != NULL_TAG) {
      run->ctx.group_lines[g].origin_point = origin_point_on(layer_of(carrier), origin);
    } else {
      // The shared point takes the layer of the first solid of the first non-empty group without
      // an origin. While it is still null, the next such group tries again.
      if (shared_point == NULL_TAG && s->count > 0)
        shared_point = origin_point_on(layer_of(s->tags[0]), run->state.use_wcs ? wcs_origin : zero);
      run->ctx.group_lines[g].origin_point = shared_point;
    }
  }
  return 1;
}

// Has to run before prepare_sheet_wcs, which resets the WCS to absolute unless use_wcs is set and
// stores the sheet origin. Returns 1 also when there is no datum or an ambiguous one, leaving the
// WCS alone; 0 means that a datum could not be applied.
int apply_sheet_datum_attrs(const int *layers) {
  sheet_run *run = sheet_run_state();
  std::vector<tag_t> solids;
  if (run->picked_inserts.count > 0)
    solids.assign(run->picked_inserts.tags,
                  run->picked_inserts.tags + std::min<size_t>(run->picked_inserts.count, kDatumSolidsMax));
  else
    solids = solids_of_layers(layers, kDatumSolidsMax);
  if (solids.empty()) return 1;
  int origins = 0, axes = 0;
  double origin[3] = {0, 0, 0}, x_axis[3] = {0, 0, 0}, y_axis[3] = {0, 0, 0};
  for (tag_t solid : solids) {
    double p[3], x[3], y[3];
    if (read_point_attrs(solid, "PART_EDM_SHEET_ORI_POINT_X", "PART_EDM_SHEET_ORI_POINT_Y", "PART_EDM_SHEET_ORI_POINT_Z",
                         p)) {
      ++origins;
      std::memcpy(origin, p, sizeof p);
      MY_disp_temp_point(p);
    }
    if (read_point_attrs(solid, "PART_EDM_SHEET_X_AXIS_DIR_X", "PART_EDM_SHEET_X_AXIS_DIR_Y",
                         "PART_EDM_SHEET_X_AXIS_DIR_Z", x) &&
        read_point_attrs(solid, "PART_EDM_SHEET_Y_AXIS_DIR_X", "PART_EDM_SHEET_Y_AXIS_DIR_Y",
                         "PART_EDM_SHEET_Y_AXIS_DIR_Z", y)) {
      // Axes count only when one solid carries both directions in full. The count is of solids,
      // not of different values, so two solids with the same axes make 2 and switch the datum off.
      ++axes;
      std::memcpy(x_axis, x, sizeof x);
      std::memcpy(y_axis, y, sizeof y);
    }
  }
  char line[FRAME_TEXT_BUFSIZE];
  if (origins >= 2) {
    std::snprintf(line, sizeof line, "当前选择模仁的EDM放电图纸的原点数目为 %d 个, 只能为1个，原点与轴向将不启用!", origins);
    MY_write_listing_window(line);
    return 1;
  }
  if (axes >= 2) {
    std::snprintf(line, sizeof line, "当前选择模仁的EDM放电图纸的轴向坐标系数目为 %d 个, 只能为1个，原点与轴向将不启用!", axes);
    MY_write_listing_window(line);
    return 1;
  }
  if (origins == 0 && axes == 0) return 1;
  double wcs_origin[3], wcs_mtx[9];
  if (!wcs_matrix(wcs_origin, wcs_mtx)) return 0;
  // Origin and axes may come from different solids, and either may be missing: an origin alone
  // keeps the WCS axes, axes alone keep the WCS origin.
  if (origins == 1) {
    if (!set_temp_wcs(origin, wcs_mtx)) return 0;
  } else {
    std::memcpy(origin, wcs_origin, sizeof origin);
  }
  if (axes == 1) {
    double mtx[9];
    // Directions that are parallel or of zero length span no frame and are refused here.
    if (UF_MTX3_initialize(x_axis, y_axis, mtx) != 0) {
      uc1601("放电图纸的轴向设定有错误，请检查!", 1);
      return 0;
    }
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    if (UF_CSYS_create_matrix(mtx, &matrix) != 0) {
      uc1601("放电图纸的轴向设定有错误，不能建立正交矩阵，请检查!", 1);
      return 0;
    }
    if (UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &csys)) != 0 || UF_CALL(UF_CSYS_set_wcs(csys)) != 0) return 0;
  }
  // Read back after both possible moves, so that the context holds the final WCS. The use_wcs
  // flags are set last, only once its data are stored.
  if (UF_CALL(UF_CSYS_ask_wcs(&run->ctx.csys)) != 0) return 0;
  if (!get_wcs_math_csys_dat(run->ctx.csys, &run->ctx.math)) return 0;
  run->state.use_wcs = 1;
  run->ctx.use_wcs = 1;
  return 1;
}

int prepare_sheet_wcs(void) {
  sheet_run *run = sheet_run_state();
  if (!run->state.use_wcs) {
    const double zero[3] = {0, 0, 0};
    double identity[9];
    UF_MTX3_identity(identity);
    if (!set_temp_wcs(zero, identity)) return 0;
  }
  double matrix[9];
  return wcs_matrix(run->sheet_origin, matrix) ? 1 : 0;
}

namespace {
/* The insert views' space and frame, read once per sheet context. */
struct ViewSpace {
  // Set only after all five settings were found, so a failed read is tried again in full at the
  // next call.
  bool read;
  double space, bound_x, bound_y, move_down, add_space;
};
}  // namespace

// Gives the largest scale at which the main view and the view showing its depth, stacked with the
// space between them, fit the bounds. The caller's box is copied before it is widened by
// electrodes and reference point.
int get_mr_view_space_and_bound(int use_elecs, elec_edm_record *const *elecs, const double box_min[3],
                                const double box_max[3], int site_code, double *scale) {
  static ViewSpace s_space;
  ViewSpace &vs = sheet_context_record(s_space, "inserts.view_space");
  if (!vs.read) {
    const char *path = SHEET_CONFIG_EDM_SHEET;
    if (!sheet_read_setting("mr_top_and_front_view_space:", &vs.space, path) ||
        !sheet_read_setting("mr_top_and_front_view_bound_x:", &vs.bound_x, path) ||
        !sheet_read_setting("mr_top_and_front_view_bound_y:", &vs.bound_y, path) ||
        !sheet_read_setting("mr_top_view_have_edm_side_att_move_down_dist:", &vs.move_down, path) ||
        !sheet_read_setting("mr_top_view_have_edm_side_att_add_space:", &vs.add_space, path))
      return 0;
    vs.read = true;
  }
  const double space = vs.space, bound_x = vs.bound_x, bound_y = vs.bound_y, move_down = vs.move_down,
               add_space = vs.add_space;
  const sheet_run *run = sheet_run_state();
  double s = space, bx = bound_x, by = bound_y;
  bool side_notes = false;
  if (run->state.note_single_side && elecs)
    for (int i = 0; i < 100 && elecs[i]; ++i)
      if (elecs[i]->have_att_side_pt) side_notes = true;
  if (side_notes) {
    by -= move_down;
    // Side notes cost height twice. With bound 200, space 20, move down 10 and added space 5, the
    // height left for the views falls from 180 to 165.
    s += add_space;
  }
  double lo[3], hi[3];
  std::memcpy(lo, box_min, sizeof lo);
  std::memcpy(hi, box_max, sizeof hi);
  if (use_elecs && elecs)
    for (int i = 0; i < 100 && elecs[i]; ++i) widen(lo, hi, elecs[i]->elec_box_min, elecs[i]->elec_box_max, false);
  double ref[3] = {0, 0, 0};
  if (run->switches.group_mode || run->state.use_wcs) std::memcpy(ref, run->ctx.math.origin, sizeof ref);
  // The reference point counts as a box without size, so the view reaches to it: X from 50 to 100
  // with the reference at 0 becomes 0 to 100.
  widen(lo, hi, ref, ref, false);
  double ex = hi[0] - lo[0], ey = hi[1] - lo[1], ez = hi[2] - lo[2];
  double width, height, depth;
  // The hundreds choose the pair of axes the view shows, the units its turn; 2 and 4 swap width
  // and height. Code 302 gives 3 and 2: Z across, X up and Y as depth.
  int hundreds = site_code / 100, units = site_code % 100;
  if (hundreds < 1 || hundreds > 6 || units < 1 || units > 4) {
    uc1601("视图错误!", 1);
    return 0;
  }
  bool turned = units == 2 || units == 4;
  if (hundreds <= 2) {
    width = turned ? ey : ex, height = turned ? ex : ey, depth = ez;
  } else if (hundreds <= 4) {
    width = turned ? ez : ex, height = turned ? ex : ez, depth = ey;
  } else {
    width = turned ? ey : ez, height = turned ? ez : ey, depth = ex;
  }
  // For a box 100 wide, 60 high and 30 deep, bounds 300 by 200 and space 20: (200 - 20) / 90 = 2
  // by height, 300 / 100 = 3 by width, so the scale is 2. A box without width is scaled by height
  // alone.
  double by_height = (height + depth) > 0 ? (by - s) / (height + depth) : 0;
  double by_width = width > 0 ? bx / width : by_height;
  *scale = std::min(by_height, by_width);
  return 1;
}
