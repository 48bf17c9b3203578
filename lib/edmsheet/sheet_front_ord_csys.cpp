/* The heights on the insert's front view when electrodes are measured from
   the sheet origin: the EDM point of every electrode of the sheet, the
   insert's bottom and top and the top of the electrode that burns in the
   sheet's direction, as ordinates on two margins beside the view. The
   electrodes are split into quadrants round the origin; heights above the
   origin stack upwards, those below downwards, each on the margin of its
   side, and a text that would touch the one before is pushed on with a
   dogleg. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sheet_context.h"
#include "sheet_steps.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_ui.h"

namespace {

const int kRowMax = 100;
const double kSameHeight = 0.0005;
const double kClearance = 0.9;
const int kAnchorLayer = 253;

struct front_csys_settings {
  bool read = false;
  int zero, edm, bottom, top, positions, elec_top, decimals, same_disp_edm, edm_z, same_quad_one, tail_zero;
};

front_csys_settings s_settings;

bool read_settings(front_csys_settings &s) {
  if (s.read && sheet_family_keys("front_ord_csys").loaded) return true;
  const sheet_int_key keys[] = {
      // key                                  value
      {"mr_front_view_ori_dim_y_0:", &s.zero},
      {"mr_front_view_ori_dim_y_edm:", &s.edm},
      {"mr_front_view_ori_dim_y_min:", &s.bottom},
      {"mr_front_view_ori_dim_y_max:", &s.top},
      {"elec_ori_csys_edm_xyz:", &s.positions},
      {"mr_front_view_ori_elec_top_face:", &s.elec_top},
      {"edm_number_decimals:", &s.decimals},
      {"require_edm_ord_same_disp_edm:", &s.same_disp_edm},
      {"require_elec_ori_csys_edm_z:", &s.edm_z},
      {"elec_ori_csys_edm_same_quad_is_one:", &s.same_quad_one},
      {"require_dim_mr_out_remove_tail_zero:", &s.tail_zero},
  };
  if (!sheet_read_int_keys(keys, sizeof keys / sizeof keys[0])) return false;
  s.read = sheet_family_keys("front_ord_csys").loaded = true;
  return true;
}

enum row_kind { kSite = 0, kInsertBottom = 1, kInsertTop = 2, kElecTop = 5 };

struct height_row {
  quadrant_entry *site;
  double value;
  int kind;
};

/* One block of rows: the own quadrant's entries without the other-side
   flag and the neighbour's with it, on one margin, stacked one way. */
struct block_rule {
  int own, neighbour;
  bool right, upward;
};

const block_rule kBlocks[4] = {
    // own neighbour right  upward
    {1, 2, true, true},     // upper right
    {2, 1, false, true},    // upper left
    {3, 4, false, false},   // lower left
    {4, 3, true, false},    // lower right
};

struct quadrants {
  quadrant_entry *q[4][SHEET_BATCH_MAX + 1];
  quadrants() { std::memset(q, 0, sizeof q); }
  ~quadrants() { sheet_free_quadrant_lists(q[0], q[1], q[2], q[3]); }
  int count(int n) const {
    int c = 0;
    while (c < SHEET_BATCH_MAX && q[n - 1][c]) ++c;
    return c;
  }
};

/* The electrode top's place by burn direction (mid of the box elsewhere), in
   box coordinates: along a turned frame's axes by the frame's direction. */
bool elec_top_box_point(const elec_edm_record *e, double out[3]) {
  double lo[3], hi[3];
  sheet_box_of_elec(e, lo, hi);
  for (int k = 0; k < 3; ++k) out[k] = (lo[k] + hi[k]) / 2;
  switch (sheet_box_direction_of_elec(e)) {
    case 1: out[2] = std::fmin(lo[2], hi[2]); break;
    case -1: out[2] = std::fmax(lo[2], hi[2]); break;
    case 2: out[1] = std::fmax(lo[1], hi[1]); break;
    case -2: out[1] = std::fmin(lo[1], hi[1]); break;
    case 3: out[0] = std::fmin(lo[0], hi[0]); break;
    case -3: out[0] = std::fmax(lo[0], hi[0]); break;
    default: return false;
  }
  return true;
}

/* The same in the model. */
bool elec_top_point(const elec_edm_record *e, double out[3]) {
  double p[3];
  if (!elec_top_box_point(e, p)) return false;
  sheet_box_model_point(p, out);
  return true;
}

/* The top coordinate the electrodes of one height share. */
double elec_top_coordinate(const elec_edm_record *e) {
  double p[3];
  elec_top_box_point(e, p);
  const int dir = sheet_box_direction_of_elec(e);
  int axis = std::abs(dir) == 1 ? 2 : std::abs(dir) == 2 ? 1 : 0;
  return p[axis];
}

/* The end of an edge towards the margin (first three candidates) or, of
   an edge touching the side, its lower (bottom) or upper end. */
int end_towards(tag_t view, tag_t edge, int candidate, bool margin_right, bool upper) {
  double a[2], b[2];
  if (!sheet_edge_ends_on_drawing(view, edge, a, b)) return UF_DRF_first_end_point;
  bool first;
  if (candidate < 3)
    first = margin_right ? a[0] > b[0] : b[0] > a[0];
  else
    first = upper ? a[1] > b[1] : b[1] > a[1];
  return first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

/* The ordinate of the insert's bottom or top on the margin: on the first
   outline edge of the side that the view shows (an edge the view does not
   show cannot carry one), else on the face-centre anchor, else on a point
   made at the middle of the box's side on layer 253. Null when none. */
tag_t insert_side_ordinate(tag_t view, tag_t margin, const mr_box_edges *edges, const mr_compute_rate_points *points,
                           const double mr_min[3], const double mr_max[3], double side_y, bool top, bool margin_right,
                           double dogleg_angle, double dogleg_dist, const double text_at[3]) {
  char user[] = "a", appended[] = "b";
  char *lines[1] = {appended};
  UF_DRF_text_t text{user, 1, lines};
  for (int c = 0; c < 4 && edges; ++c) {
    tag_t edge = edges->edge[(top ? 1 : 0) + 2 * c];
    if (edge == NULL_TAG) continue;
    UF_DRF_object_t o = sheet_drf_object(edge, view, end_towards(view, edge, c, margin_right, top));
    double at[3] = {text_at[0], text_at[1], text_at[2]};
    const tag_t dim = sheet_edge_ordinate(margin, UF_DRF_ordinate_y, &o, dogleg_angle, dogleg_dist, &text, at);
    if (dim != NULL_TAG) return dim;
  }
  tag_t anchor = points ? points->point[top ? 5 : 4] : NULL_TAG;
  if (anchor == NULL_TAG) anchor = sheet_box_side_anchor(view, mr_min, mr_max, 1, side_y);
  if (anchor == NULL_TAG) return NULL_TAG;
  return sheet_ordinate(margin, UF_DRF_ordinate_y, sheet_drf_object(anchor, view, UF_DRF_first_end_point), dogleg_angle,
                        dogleg_dist, text_at, "b");
}

/* ---- Passes of the front view's ordinates: collect the sites and the
   electrode top, order each block's rows, place them stacked. ---- */

/* The sheet's sites by quadrant around the origin, and the sides the insert
   rows and the electrodes take. */
struct front_sites {
  quadrants qs;
  int counts[4] = {0, 0, 0, 0};
  bool insert_right = false, elecs_right = false;
};

bool collect_front_sites(tag_t front_view, elec_edm_record *const *batch, tag_t origin_point, front_sites *out) {
  quadrants &qs = out->qs;
  if (!sheet_elec_site_view_distinguish_quadran(batch, front_view, origin_point, qs.q[0], qs.q[1], qs.q[2], qs.q[3]))
    return false;
  for (int k = 0; k < 4; ++k) out->counts[k] = qs.count(k + 1);
  const int n1 = out->counts[0], n2 = out->counts[1], n3 = out->counts[2], n4 = out->counts[3];
  const int occupied = (n1 > 0) + (n2 > 0) + (n3 > 0) + (n4 > 0);
  // Which blocks take the insert's rows, and whether the electrodes stand
  // right of the origin (the side the next front builders keep free).
  if (occupied == 1) {
    out->insert_right = out->elecs_right = n1 > 0 || n4 > 0;
  } else if (occupied == 2) {
    if (n1 && n4) out->elecs_right = true;
    else if (n2 && n3) out->insert_right = true;
  }
  return true;
}

/* The top of the electrode that burns in the sheet's direction: what its
   ordinate measures (null object: none), the block it stands in (-1: none)
   and its height. collect_elec_top fills it when the electrodes of the
   sheet's direction share one top height. */
struct elec_top_mark {
  UF_DRF_object_t object;
  int block = -1;
  double y = 0;
};

bool collect_elec_top(tag_t front_view, elec_edm_record *const *batch, int site_code, const front_sites &sites,
                      elec_top_mark *top) {
  const sheet_context *ctx = sheet_ctx();
  std::vector<elec_edm_record *> fitting;
  for (int i = 0; i < SHEET_BATCH_MAX && batch && batch[i]; ++i)
    if (sheet_check_dir_site_code(site_code, sheet_box_direction_of_elec(batch[i]))) fitting.push_back(batch[i]);
  bool shared = !fitting.empty();
  for (const elec_edm_record *e : fitting)
    shared = shared && MY_equal_in_tol(elec_top_coordinate(e), elec_top_coordinate(fitting[0]), 0.01);
  if (!shared) return true;
  const int *n = sites.counts;
  const bool more_right = n[0] + n[3] > n[1] + n[2];
  elec_edm_record *chosen = fitting[0];
  if (fitting.size() > 1) {
    fitting.push_back(nullptr);
    if (!sheet_get_note_top_diam_ele(fitting.data(), front_view, ctx->origin_point, more_right ? 0 : 1, &chosen))
      return false;
  }
  double p[3];
  if (!elec_top_point(chosen, p)) {
    uc1601("电极方向错误!", 1);
    return false;
  }
  double o[2], at[2];
  sheet_point_on_drawing(front_view, ctx->origin_point, o);
  sheet_map_to_drawing(front_view, p, at);
  top->y = at[1];
  top->block = more_right ? (at[1] >= o[1] ? 1 : 2) : (at[1] >= o[1] ? 0 : 3);
  const bool margin_right = kBlocks[top->block].right;
  mr_box_edges elec_edges;
  double chosen_lo[3], chosen_hi[3];
  sheet_box_of_elec(chosen, chosen_lo, chosen_hi);
  if (!sheet_ask_mr_box_edges_front(&chosen->elec_tag, 1, chosen_lo, chosen_hi, &elec_edges, &ctx->math)) return false;
  for (int c = 0; c < 4 && top->object.object_tag == NULL_TAG; ++c) {
    tag_t edge = elec_edges.edge[2 * c];
    if (edge != NULL_TAG)
      top->object = sheet_drf_object(edge, front_view, end_towards(front_view, edge, c, margin_right, false));
  }
  if (top->object.object_tag == NULL_TAG) {
    tag_t point = NULL_TAG;
    if (!ask_layer_point(p, kAnchorLayer, &point)) point = sheet_construction_point(p, kAnchorLayer);
    top->object = sheet_drf_object(point, front_view, UF_DRF_first_end_point);
  }
  return true;
}

/* Whether p comes before q in the block's stacking direction. */
bool before_in_block(const block_rule &blk, double p, double q) { return blk.upward ? p < q : p > q; }

/* Electrodes of one height: the one nearest the origin across stays. */
void keep_one_per_height(const block_rule &blk, std::vector<quadrant_entry *> &entries) {
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i + 1 < entries.size() && !changed; ++i) {
      size_t end = i + 1;
      while (end < entries.size() &&
             std::fabs(entries[end]->map_edm_point[1] - entries[i]->map_edm_point[1]) < kSameHeight)
        ++end;
      if (end - i < 2) continue;
      size_t keep = i;
      for (size_t k = i + 1; k < end; ++k)
        if (blk.right ? entries[k]->map_edm_point[0] < entries[keep]->map_edm_point[0]
                      : entries[k]->map_edm_point[0] > entries[keep]->map_edm_point[0])
          keep = k;
      quadrant_entry *kept = entries[keep];
      entries.erase(entries.begin() + static_cast<long>(i), entries.begin() + static_cast<long>(end));
      entries.insert(entries.begin() + static_cast<long>(i), kept);
      changed = true;
    }
  }
}

/* The rows of block bi in stacking order: its sites, the insert's bottom
   and top on the insert's side, the electrode top in its block (at most
   kRowMax). origin_y and the insert's extremes are sheet heights. */
std::vector<height_row> order_block_rows(int bi, const front_sites &sites, const front_csys_settings &s,
                                         const elec_top_mark &top, double origin_y, double mr_lo_y, double mr_hi_y) {
  const block_rule &blk = kBlocks[bi];
  const quadrants &qs = sites.qs;
  std::vector<quadrant_entry *> entries;
  for (int i = 0; i < SHEET_BATCH_MAX && qs.q[blk.own - 1][i]; ++i)
    if (!qs.q[blk.own - 1][i]->y_dim_across) entries.push_back(qs.q[blk.own - 1][i]);
  for (int i = 0; i < SHEET_BATCH_MAX && qs.q[blk.neighbour - 1][i]; ++i)
    if (qs.q[blk.neighbour - 1][i]->y_dim_across) entries.push_back(qs.q[blk.neighbour - 1][i]);
  std::stable_sort(entries.begin(), entries.end(), [&blk](const quadrant_entry *p, const quadrant_entry *q) {
    return before_in_block(blk, p->map_edm_point[1], q->map_edm_point[1]);
  });
  if (s.same_quad_one) keep_one_per_height(blk, entries);
  std::vector<height_row> rows;
  for (quadrant_entry *e : entries)
    if (rows.size() < kRowMax) rows.push_back({e, e->map_edm_point[1], kSite});
  auto on_block_side = [&blk, origin_y](double y) { return blk.upward ? y > origin_y : y < origin_y; };
  auto entry_at = [&entries](double y) {
    for (const quadrant_entry *e : entries)
      if (MY_round_to_decimals(e->map_edm_point[1], 2) == MY_round_to_decimals(y, 2)) return true;
    return false;
  };
  if (blk.right == sites.insert_right) {
    if (rows.size() < kRowMax && s.bottom && on_block_side(mr_lo_y) && !entry_at(mr_lo_y))
      rows.push_back({nullptr, mr_lo_y, kInsertBottom});
    if (rows.size() < kRowMax && s.top && on_block_side(mr_hi_y) && !entry_at(mr_hi_y))
      rows.push_back({nullptr, mr_hi_y, kInsertTop});
  }
  if (rows.size() < kRowMax && top.block == bi) rows.push_back({nullptr, top.y, kElecTop});
  std::stable_sort(rows.begin(), rows.end(),
                   [&blk](const height_row &p, const height_row &q) { return before_in_block(blk, p.value, q.value); });
  return rows;
}

/* What placing a block's rows works with: the view, its margins and sheet
   places, the working preferences and the text height and frame gap. */
struct front_row_place {
  tag_t view;
  tag_t margin;
  double origin[2];
  double view_hi_x;
  const mr_box_edges *edges;
  const mr_compute_rate_points *face_points;
  const double *mr_min, *mr_max;
  const sheet_prefs_guard *saved;
  int *mpi;
  double *mpr;
  double h, g;
};

/* Places one block's rows on its margin, each text stacked after the one
   before when it has no room at its own height (then on a dogleg); false
   when an EDM point cannot be found. */
bool place_block_rows(int bi, const std::vector<height_row> &rows, const front_csys_settings &s,
                      const elec_top_mark &top, const front_row_place &at) {
  const sheet_context *ctx = sheet_ctx();
  const block_rule &blk = kBlocks[bi];
  const double h = at.h, g = at.g;
  const double ro = MY_round_to_decimals(at.origin[1], 2);
  double previous = at.origin[1] + g + h / 2;
  bool bordered_before = false;
  for (const height_row &row : rows) {
    const double y = row.value;
    UF_DRF_object_t object;
    int colour = 0;
    bool bordered = false;
    if (row.kind == kSite) {
      if (!s.same_disp_edm && s.zero && MY_round_to_decimals(y, 2) == ro) continue;
      const elec_edm_record *e = row.site->elec;
      tag_t point = NULL_TAG;
      if (!find_edm_point(&point, e, e->layer_info[0])) return false;
      object = sheet_drf_object(point, at.view, UF_DRF_first_end_point);
      bordered = ctx->edm_number_border != 0;
      at.mpi[UF_DRF_MPI_VALUE_FRAME] = bordered ? 8 : 1, at.mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0;
      colour = ctx->colours.edm;
    } else if (row.kind == kElecTop) {
      if (top.object.object_tag == NULL_TAG) continue;
      object = top.object;
      at.mpi[UF_DRF_MPI_VALUE_FRAME] = 1, at.mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0;
      colour = ctx->colours.elec_top;
    } else {
      if (MY_round_to_decimals(y, 2) == ro) continue;
      object = sheet_drf_object(NULL_TAG, at.view, UF_DRF_first_end_point);
      at.mpi[UF_DRF_MPI_VALUE_FRAME] = 1, at.mpi[UF_DRF_MPI_TRAILING_ZEROS] = s.tail_zero == 1;
      colour = ctx->colours.mr_side;
    }
    if (at.saved->have_prefs) sheet_set_prefs(at.mpi, at.mpr);

    // Free place and push of the text by kind and direction.
    const bool site = row.kind == kSite;
    double free_when, free_at, pushed_at;
    if (blk.upward) {
      free_when = site && !bordered ? h / 2 + kClearance : (bordered_before ? h : h / 2) + kClearance;
      free_at = y + g + (site && bordered ? h : h / 2);
      pushed_at = !site ? previous + g + kClearance + (bordered_before ? 1.5 * h : h)
                  : bordered ? previous + g + kClearance + (bordered_before ? 2 * h : 1.5 * h)
                             : previous + g + h + kClearance;
    } else {
      free_when = !site ? 2 * g + (bordered_before ? 2 * h : 1.5 * h) + kClearance
                  : bordered ? 2 * g + (bordered_before ? 3 * h : 2.5 * h) + kClearance
                             : 2 * g + 1.5 * h + kClearance;
      free_at = y + g + (site && bordered ? h : h / 2);
      pushed_at = !site ? previous - g - kClearance - (bordered_before ? 1.5 * h : h)
                  : bordered ? previous - g - kClearance - (bordered_before ? 2 * h : 1.5 * h)
                             : previous - g - h - kClearance;
    }
    const bool is_free = blk.upward ? y - previous > free_when : previous - y > free_when;
    const double text_y = is_free ? free_at : pushed_at;
    const double text_at[3] = {bi == 0 ? at.view_hi_x + 20 : at.view_hi_x - 20, text_y, 0};
    const double dogleg_angle = is_free ? 0 : 60, dogleg_dist = is_free ? 0 : 3;
    tag_t dim = row.kind == kInsertBottom || row.kind == kInsertTop
                    ? insert_side_ordinate(at.view, at.margin, at.edges, at.face_points, at.mr_min, at.mr_max, y,
                                           row.kind == kInsertTop, blk.right, dogleg_angle, dogleg_dist, text_at)
                    : sheet_ordinate(at.margin, UF_DRF_ordinate_y, object, dogleg_angle, dogleg_dist, text_at, "b");
    previous = text_y;
    bordered_before = site && bordered;
    if (dim == NULL_TAG) continue;
    sheet_colour_if_wanted(dim, colour);
    sheet_ordinate_dogleg(dim, 2.5);
  }
  return true;
}

}  // namespace

int sheet_create_mr_front_ord_csys(tag_t front_view, const double view_min[3], const double view_max[3],
                             const mr_box_edges *edges, const mr_compute_rate_points *face_points,
                             const double mr_min[3], const double mr_max[3], edm_dim_side *side, int elec_count,
                             elec_edm_record *const *batch, int site_code) {
  if (front_view == NULL_TAG) {
    uc1601("mr view mr_view_tag is null,create_mr_front_ord", 1);
    return 0;
  }
  front_csys_settings &s = s_settings;
  if (!read_settings(s) || !s.positions) return 0;
  sheet_context *ctx = sheet_ctx();
  if (elec_count > 1 && side) side->flag[0] = 0, side->flag[1] = 1;

  front_sites sites;
  if (!collect_front_sites(front_view, batch, ctx->origin_point, &sites)) return 0;
  if (side) side->flag[0] = sites.elecs_right ? 1 : 0;
  elec_top_mark top;
  top.object = sheet_drf_object(NULL_TAG, front_view, UF_DRF_first_end_point);
  if (s.elec_top && !collect_elec_top(front_view, batch, site_code, sites, &top)) return 0;

  sheet_prefs_guard saved;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  if (saved.have_prefs) {
    sheet_ordinate_prefs(saved, s.decimals, 3.175, mpi, mpr);
    mpi[UF_DRF_MPI_VALUE_FRAME] = 1;
    mpi[UF_DRF_MPI_TRAILING_ZEROS] = s.tail_zero == 1;
    sheet_set_prefs(mpi, mpr);
  } else {
    std::memset(mpi, 0, sizeof mpi), std::memset(mpr, 0, sizeof mpr);
    mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.175;
  }
  double o[2], a[2], b[2], view_lo[2], view_hi[2], mr_lo[2], mr_hi[2];
  sheet_point_on_drawing(front_view, ctx->origin_point, o);
  sheet_map_box_point_to_drawing(front_view, view_min, a);
  sheet_map_box_point_to_drawing(front_view, view_max, b);
  for (int k = 0; k < 2; ++k) view_lo[k] = std::fmin(a[k], b[k]), view_hi[k] = std::fmax(a[k], b[k]);
  sheet_map_box_point_to_drawing(front_view, mr_min, a);
  sheet_map_box_point_to_drawing(front_view, mr_max, b);
  for (int k = 0; k < 2; ++k) mr_lo[k] = std::fmin(a[k], b[k]), mr_hi[k] = std::fmax(a[k], b[k]);

  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(front_view, &vertical, &horizontal);
  UF_DRF_object_t at_origin = sheet_drf_object(ctx->origin_point, front_view, UF_DRF_first_end_point);
  tag_t origin = NULL_TAG;
  char no_name[] = "";
  UF_CALL(UF_DRF_create_ordorigin(&at_origin, 1, 1, 2, no_name, &origin));
  double zero[3] = {0, 0, 0};
  UF_DRF_object_t on_line = sheet_drf_object(vertical, front_view, UF_DRF_first_end_point);
  UF_DRF_object_t *line = vertical != NULL_TAG ? &on_line : nullptr;
  tag_t left = NULL_TAG, right = NULL_TAG;
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, line, zero, zero, -(std::fabs(o[0] - view_lo[0]) + 6),
                                  &left));
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, line, zero, zero, std::fabs(o[0] - view_hi[0]) + 6,
                                  &right));
  if (s.zero && horizontal != NULL_TAG) {
    UF_DRF_object_t zero_line = sheet_drf_object(horizontal, front_view, UF_DRF_last_end_point);
    for (tag_t margin : {right, left})
      sheet_colour_if_wanted(sheet_ordinate(margin, UF_DRF_ordinate_y, zero_line, 0, 0, zero, "b"),
                             ctx->colours.ori);
  }

  UF_DRF_lettering_preferences_t lettering{};
  double factor = 0;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) == 0) factor = lettering.general_text_frame_gap;
  front_row_place at{};
  at.view = front_view;
  at.origin[0] = o[0], at.origin[1] = o[1];
  at.view_hi_x = view_hi[0];
  at.edges = edges, at.face_points = face_points, at.mr_min = mr_min, at.mr_max = mr_max;
  at.saved = &saved, at.mpi = mpi, at.mpr = mpr;
  at.h = mpr[UF_DRF_MPR_DIM_TEXT_SIZE] > 0 ? mpr[UF_DRF_MPR_DIM_TEXT_SIZE] : 3.175;
  at.g = at.h * factor;
  for (int bi = 0; bi < 4; ++bi) {
    at.margin = kBlocks[bi].right ? right : left;
    std::vector<height_row> rows = order_block_rows(bi, sites, s, top, o[1], mr_lo[1], mr_hi[1]);
    if (!place_block_rows(bi, rows, s, top, at)) return 0;
  }
  return 1;
}
