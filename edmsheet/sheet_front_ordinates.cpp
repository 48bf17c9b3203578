/* The height ordinates of the insert's front view: from the sheet origin,
   the zero lines and the heights of the insert's bottom and top on a margin
   beside the view, on the side the front position dimension left free.
   Texts that would sit on the zero text move clear of it with a dogleg; every
   height ordinate is finished through the dogleg bridge. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>

#include "sheet_run.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

struct front_ord_settings {
  bool read = false;
  int zero = 0, edm = 0, bottom = 0, top = 0, same_edm = 0, decimals = 2;
};

bool read_settings(front_ord_settings &s) {
  if (s.read) return true;
  struct key {
    const char *name;
    int *value;
  } keys[] = {
      {"mr_front_view_ori_dim_y_0:", &s.zero},          {"mr_front_view_ori_dim_y_edm:", &s.edm},
      {"mr_front_view_ori_dim_y_min:", &s.bottom},      {"mr_front_view_ori_dim_y_max:", &s.top},
      {"require_edm_ord_same_disp_edm:", &s.same_edm}, {"edm_number_decimals:", &s.decimals},
  };
  for (const key &k : keys) {
    double v = 0;
    if (!read_config_value(k.name, &v, SHEET_CONFIG_EDM_SHEET)) return false;
    *k.value = static_cast<int>(v);
  }
  s.read = true;
  return true;
}

void set_working_prefs(const sheet_prefs_guard &saved, int decimals) {
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  mpi[3] = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
  mpi[7] = 1, mpi[9] = 3, mpi[16] = 1, mpi[90] = 1;
  mpr[32] = 3.175, mpr[33] = 0.75, mpr[34] = 0.2;
  if (mpr[5] < 0.01) mpr[5] = 3.175;
  if (mpr[28] < 0.01) mpr[28] = 1.2;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr));
}

void to_sheet(tag_t view, const double model[3], double out[2]) {
  out[0] = out[1] = 0;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, model, out));
}

void point_on_sheet(tag_t view, tag_t point, double out[2]) {
  double at[3] = {0, 0, 0};
  UF_CALL(UF_CURVE_ask_point_data(point, at));
  to_sheet(view, at, out);
}

UF_DRF_object_t drf_object(tag_t object, tag_t view, int end) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  o.object_tag = object;
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  o.object_assoc_modifier = end;
  return o;
}

/* An ordinate on the margin; quiet: a refusal is the caller's to handle
   (an edge the view hides cannot carry one). */
tag_t ordinate(tag_t margin, const UF_DRF_object_t &object, double text_y, bool moved, bool quiet = false) {
  char user[] = "a", appended_line[] = "b";
  char *appended[1] = {appended_line};
  UF_DRF_text_t text{user, 1, appended};
  double at[3] = {0, text_y, 0};
  UF_DRF_object_t o = object;
  tag_t dim = NULL_TAG;
  if (quiet)
    UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &o, moved ? 60 : 0, moved ? 3 : 0, &text, 1, at, &dim);
  else
    UF_CALL(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &o, moved ? 60 : 0, moved ? 3 : 0, &text, 1, at,
                                       &dim));
  return dim;
}

/* The end of the edge for the ordinate: of a touching edge (slot 6 or 7)
   the lower (bottom) or upper (top) end, else the end nearer the margin. */
int edge_end(tag_t view, tag_t edge, bool touching, bool bottom, bool margin_left) {
  double a[3], b[3], pa[2], pb[2];
  int n = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) != 0) return UF_DRF_first_end_point;
  to_sheet(view, a, pa);
  to_sheet(view, b, pb);
  for (int k = 0; k < 2; ++k) pa[k] = MY_round_to_decimals(pa[k], 2), pb[k] = MY_round_to_decimals(pb[k], 2);
  bool first;
  if (touching)
    first = bottom ? pa[1] < pb[1] : pa[1] > pb[1];
  else
    first = margin_left ? pa[0] <= pb[0] : pa[0] >= pb[0];
  return first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

}  // namespace

int create_mr_front_ord(tag_t front_view, const double view_min[3], const double view_max[3],
                        const mr_box_edges *edges, const double mr_min[3], const double mr_max[3],
                        const edm_dim_side *side, tag_t edm_point, int dir_code) {
  static front_ord_settings settings;
  if (front_view == NULL_TAG) {
    uc1601("mr view mr_view_tag is null,create_mr_front_ord", 1);
    return 0;
  }
  if (!read_settings(settings)) return 0;
  sheet_prefs_guard saved;
  set_working_prefs(saved, settings.decimals);
  const sheet_run *run = sheet_run_state();

  double o[2], e[2] = {0, 0}, c1[2], c2[2], v1[2], v2[2];
  point_on_sheet(front_view, run->sheet_origin_point, o);
  if (edm_point != NULL_TAG) point_on_sheet(front_view, edm_point, e);
  to_sheet(front_view, mr_min, c1);
  to_sheet(front_view, mr_max, c2);
  to_sheet(front_view, view_min, v1);
  to_sheet(front_view, view_max, v2);
  double low = std::fmin(c1[1], c2[1]), high = std::fmax(c1[1], c2[1]);
  double left = std::fmin(v1[0], v2[0]), right = std::fmax(v1[0], v2[0]);

  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(front_view, &vertical, &horizontal);
  UF_DRF_object_t at_origin = drf_object(run->sheet_origin_point, front_view, UF_DRF_first_end_point);
  tag_t origin = NULL_TAG;
  char no_name[] = "";
  UF_CALL(UF_DRF_create_ordorigin(&at_origin, 1, 1, 2, no_name, &origin));

  const bool margin_left = side && side->flag[0] == 1;
  const double a = std::fabs(o[0] - left) + 6, b = std::fabs(o[0] - right) + 6;
  double zero[3] = {0, 0, 0};
  UF_DRF_object_t on_line = drf_object(vertical, front_view, UF_DRF_first_end_point);
  UF_DRF_object_t *line_object = vertical != NULL_TAG ? &on_line : nullptr;
  tag_t main_margin = NULL_TAG, other_margin = NULL_TAG;
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, line_object, zero, zero, margin_left ? -a : b,
                                  &main_margin));
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, line_object, zero, zero, margin_left ? b : -a,
                                  &other_margin));

  if (settings.zero) {
    if (horizontal != NULL_TAG)
      ordinate(main_margin, drf_object(horizontal, front_view, margin_left ? 1 : 2), 0, false);
    int axis = std::abs(dir_code);
    tag_t other_line = axis == 1 || axis == 2 ? run->top_center_line_x : axis == 3 ? run->top_center_line_y : horizontal;
    if (other_line != NULL_TAG) ordinate(other_margin, drf_object(other_line, front_view, margin_left ? 2 : 1), 0, false);
  }

  const double ro = MY_round_to_decimals(o[1], 2);
  struct height {
    bool wanted;
    double y;
    int slots[4];
    bool bottom;
  } heights[2] = {
      {settings.bottom != 0, low, {0, 2, 4, 6}, true},
      {settings.top != 0, high, {1, 3, 5, 7}, false},
  };
  for (const height &h : heights) {
    if (!h.wanted || (settings.zero && MY_round_to_decimals(h.y, 2) == ro)) continue;
    double text_y = 0;
    bool moved = false;
    if (settings.zero && std::fabs(h.y - o[1]) < 5) {
      if (h.bottom ? h.y >= o[1] : h.y > o[1]) {
        text_y = o[1] + 9, moved = true;
      } else if (!h.bottom || e[1] <= o[1]) {
        text_y = o[1] - 3.5, moved = true;
      }
    }
    // The first outline edge of the side that can carry the ordinate; an
    // edge the view hides (one on the far side) cannot, so the next
    // candidate of the side is taken. None: that ordinate is left out.
    tag_t dim = NULL_TAG;
    for (int slot : h.slots) {
      tag_t edge = edges ? edges->edge[slot] : NULL_TAG;
      if (edge == NULL_TAG) continue;
      int end = edge_end(front_view, edge, slot >= 6, h.bottom, margin_left);
      dim = ordinate(main_margin, drf_object(edge, front_view, end), text_y, moved, true);
      if (dim != NULL_TAG) break;
    }
    if (dim == NULL_TAG) continue;
    call_baseline_dogleg_shift(dim, 0, 2.5, 0);
  }
  return 1;
}
