/* The quadrants of the insert top view around the sheet origin in which the
   electrodes' EDM sites lie, for the ordinate builders that set the sites'
   dimensions out on the margins of their side; sites that would crowd
   their column or row are flagged to go across to the neighbour quadrant. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdlib>

#include "sheet_builders.h"
#include "sheet_context.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* Sites closer than this along an axis would put their texts on top of each
   other; closer than kSamePlace they are one place. */
const double kCrowdDistance = 2.0;
const double kSamePlace = 0.005;
// Two crowded sites must also lie more than this apart along the other axis before one is sent
// across. These limits are compared with mapped drawing coordinates, so they are distances on the
// sheet, not on the part.
const double kCrossApart = 0.5;
const double kOnOutlineTol = 0.015;

void show_catalogue(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, sheet_catalogue())) uc1601(text, 1);
}

/* The electrode's EDM site: its side touch point when it has one. */
const double *edm_site(const elec_edm_record *elec) {
  return elec->have_att_side_pt ? elec->att_side_pt : elec->elec_point;
}

// out is zeroed first so that it is defined even when the host call fails; callers get no status
// back.
void map_to_drawing(tag_t view, const double model[3], double out[2]) {
  out[0] = out[1] = 0;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, model, out));
}

// The batch ends at its first null or at SHEET_BATCH_MAX, whichever comes first; a null batch
// counts as empty.
int batch_count(elec_edm_record *const *batch) {
  int n = 0;
  while (batch && n < SHEET_BATCH_MAX && batch[n]) ++n;
  return n;
}

// Writes the terminator again after the new entry, so a list of n entries needs n + 2 slots. A
// batch holds at most SHEET_BATCH_MAX electrodes, so arrays of SHEET_BATCH_MAX + 1 suffice even if
// all fall in one quadrant.
void append(quadrant_entry **list, quadrant_entry *entry) {
  int n = 0;
  while (list[n]) ++n;
  list[n] = entry;
  list[n + 1] = nullptr;
}

/* The quadrant across the test's axis. */
int across(int q, int y_test) {
  // Quadrants run counter-clockwise from the upper right. The Y test swaps left and right (1 with
  // 2, 3 with 4), the X test swaps upper and lower (1 with 4, 2 with 3); slot 0 only lets q index
  // directly.
  static const int across_y[5] = {0, 2, 1, 4, 3};
  static const int across_x[5] = {0, 4, 3, 2, 1};
  return y_test ? across_y[q] : across_x[q];
}

}  // namespace

// Compares one coordinate only, so a site far off along the other axis still counts as near. An
// empty list gives 0.
int sheet_quadrant_has_site_near(quadrant_entry *const *list, const double point[2], int axis, double tol) {
  int k = axis == 0 ? 0 : 1;
  for (int i = 0; i < SHEET_BATCH_MAX && list[i]; ++i)
    if (std::fabs(list[i]->map_edm_point[k] - point[k]) < tol) return 1;
  return 0;
}

// Compares the sites of quadrant q pairwise and flags one of a crowded pair; no entry changes
// lists. Example with y_test in quadrant 1: sites (10, 20) and (30, 21) differ by 1 in Y and 20 in
// X, so they crowd. The one at X 10 is nearer the vertical axis and gets y_dim_across, unless
// quadrant 2 has a site with Y between 18 and 22.
int sheet_flag_crowded_quadrant_sites(quadrant_entry **list, int q, int y_test, quadrant_entry **q1, quadrant_entry **q2,
                                quadrant_entry **q3, quadrant_entry **q4) {
  if (q < 1 || q > 4) {
    uc1601("象限错误!", 1);
    return 0;
  }
  quadrant_entry **quadrants[5] = {nullptr, q1, q2, q3, q4};
  const int main_axis = y_test ? 1 : 0, cross_axis = 1 - main_axis;
  // Returns a reference, so the same helper reads and sets the flag. The Y and X flags are
  // separate, and a site may carry both.
  auto flag_of = [y_test](quadrant_entry *e) -> char & { return y_test ? e->y_dim_across : e->x_dim_across; };
  int n = 0;
  while (n < SHEET_BATCH_MAX && list[n]) ++n;
  for (int i = 0; i < n - 1; ++i) {
    if (flag_of(list[i])) continue;
    for (int j = i + 1; j < n; ++j) {
      if (flag_of(list[j])) continue;
      const double *pi = list[i]->map_edm_point, *pj = list[j]->map_edm_point;
      double d = std::fabs(pi[main_axis] - pj[main_axis]);
      if (!(d < kCrowdDistance && d > kSamePlace && std::fabs(pi[cross_axis] - pj[cross_axis]) > kCrossApart))
        continue;
      // The site nearer the axis its dimension would cross goes (j on a tie).
      bool pick_j;
      // Right of the origin (quadrants 1 and 4) the smaller X is nearer the vertical axis, left of
      // it the larger; the X test does the same with Y above and below.
      if (y_test)
        pick_j = (q == 1 || q == 4) ? pj[0] <= pi[0] : pj[0] >= pi[0];
      else
        pick_j = (q == 1 || q == 2) ? pj[1] <= pi[1] : pj[1] >= pi[1];
      quadrant_entry *candidate = pick_j ? list[j] : list[i];
      // A site goes across only if it would not crowd a site over there; otherwise it stays
      // unflagged in its own quadrant.
      if (!sheet_quadrant_has_site_near(quadrants[across(q, y_test)], candidate->map_edm_point, main_axis,
                                  kCrowdDistance))
        flag_of(candidate) = 1;
    }
  }
  return 1;
}

int sheet_elec_site_view_distinguish_quadran(elec_edm_record *const *batch, tag_t view, tag_t origin,
                                       quadrant_entry *q1[SHEET_BATCH_MAX + 1],
                                       quadrant_entry *q2[SHEET_BATCH_MAX + 1],
                                       quadrant_entry *q3[SHEET_BATCH_MAX + 1],
                                       quadrant_entry *q4[SHEET_BATCH_MAX + 1]) {
  if (origin == NULL_TAG) {
    uc1601("ori_point_tag is null", 1);
    return 0;
  }
  // Cleared through the terminator slot before the batch is looked at, so an empty batch or a
  // failed allocation still leaves lists that can be walked and freed.
  quadrant_entry **lists[4] = {q1, q2, q3, q4};
  for (quadrant_entry **list : lists)
    for (int i = 0; i <= SHEET_BATCH_MAX; ++i) list[i] = nullptr;
  int n = batch_count(batch);
  if (n == 0) {
    show_catalogue("elec_site_view_distinguish_quadran_01:");
    return 0;
  }
  double origin_model[3] = {0, 0, 0}, o[2];
  UF_CALL(UF_CURVE_ask_point_data(origin, origin_model));
  map_to_drawing(view, origin_model, o);
  for (int i = 0; i < n; ++i) {
    // calloc leaves both across flags at 0, which the crowding test takes as not yet sent across.
    // The caller releases the entries with sheet_free_quadrant_lists.
    auto *entry = static_cast<quadrant_entry *>(std::calloc(1, sizeof(quadrant_entry)));
    if (!entry) {
      show_catalogue("elec_site_view_distinguish_quadran_02:");
      return 0;
    }
    entry->elec = batch[i];
    map_to_drawing(view, edm_site(batch[i]), entry->map_edm_point);
    double x = entry->map_edm_point[0], y = entry->map_edm_point[1];
    // Sites on the axes have a fixed place: level with the origin counts as upper, straight above
    // or below it as left. A site exactly on the origin lands in quadrant 2.
    int q = y >= o[1] ? (x > o[0] ? 1 : 2) : (x > o[0] ? 4 : 3);
    append(lists[q - 1], entry);
  }
  // Runs only once all four lists are filled, because each test also searches the neighbour
  // quadrant's list.
  for (int q = 1; q <= 4; ++q) {
    sheet_flag_crowded_quadrant_sites(lists[q - 1], q, 1, q1, q2, q3, q4);
    sheet_flag_crowded_quadrant_sites(lists[q - 1], q, 0, q1, q2, q3, q4);
  }
  return 1;
}

// Frees the entries but not the electrode records they point to. Each slot is nulled, so a second
// call finds nothing to free.
void sheet_free_quadrant_lists(quadrant_entry *q1[], quadrant_entry *q2[], quadrant_entry *q3[], quadrant_entry *q4[]) {
  quadrant_entry **lists[4] = {q1, q2, q3, q4};
  for (quadrant_entry **list : lists)
    for (int i = 0; i < SHEET_BATCH_MAX && list[i]; ++i) {
      std::free(list[i]);
      list[i] = nullptr;
    }
}

int sheet_ask_elec_site_draw_points(const elec_edm_record *elec, tag_t top_view, char *on_x_side, char *on_y_side) {
  *on_x_side = *on_y_side = 0;
  if (!elec->have_att_side_pt) return 1;
  double side[2], hi[2], lo[2];
  map_to_drawing(top_view, elec->att_side_pt, side);
  map_to_drawing(top_view, elec->elec_box_max, hi);
  map_to_drawing(top_view, elec->elec_box_min, lo);
  for (int k = 0; k < 2; ++k) {
    // The view can turn the box so that its maximum corner maps to the smaller coordinate, hence
    // fmin and fmax. A box mapped from 40 to 10 still has its outline at 10 and 40, and a touch
    // point at 10.01 counts as on it.
    bool on = MY_equal_in_tol(side[k], std::fmin(lo[k], hi[k]), kOnOutlineTol) ||
              MY_equal_in_tol(side[k], std::fmax(lo[k], hi[k]), kOnOutlineTol);
    (k == 0 ? *on_x_side : *on_y_side) = on ? 1 : 0;
  }
  return 1;
}

int sheet_get_note_top_diam_ele(elec_edm_record *const *batch, tag_t view, tag_t origin, int rightmost,
                          elec_edm_record **out) {
  *out = nullptr;
  if (origin == NULL_TAG) {
    uc1601("ori_point_tag is null", 1);
    return 0;
  }
  int n = batch_count(batch);
  if (n == 0) {
    show_catalogue("get_note_top_diam_ele_01:");
    return 0;
  }
  double held_x = 0;
  for (int i = 0; i < n; ++i) {
    double p[2];
    map_to_drawing(view, edm_site(batch[i]), p);
    // The first site seeds held_x, so its starting 0 is never compared. The comparison is strict:
    // among sites of equal X the earliest in the batch stays.
    if (i == 0 || (rightmost ? p[0] > held_x : p[0] < held_x)) {
      *out = batch[i];
      held_x = p[0];
    }
  }
  return 1;
}
