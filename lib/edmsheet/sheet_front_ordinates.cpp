/* The height ordinates of the insert's front view: from the sheet origin,
   the zero lines and the heights of the insert's bottom and top on a margin
   beside the view, on the side the front position dimension left free; and
   the heights of the EDM point and of the electrode's top on a margin of
   their own at the same place.
   Texts that would sit on the zero text move clear of it with a dogleg, and
   the electrode's texts step along the margin with a dogleg past the
   insert's texts they would touch; every height ordinate is finished
   through the dogleg bridge. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>
#include <vector>

#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_modl.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

struct front_ord_settings {
  bool read = false;
  int zero = 0, edm = 0, bottom = 0, top = 0, same_edm = 0, decimals = 2;
};

bool read_settings(front_ord_settings &s) {
  if (s.read && sheet_family_keys("front_ordinates").loaded) return true;
  const sheet_int_key keys[] = {
      {"mr_front_view_ori_dim_y_0:", &s.zero},          {"mr_front_view_ori_dim_y_edm:", &s.edm},
      {"mr_front_view_ori_dim_y_min:", &s.bottom},      {"mr_front_view_ori_dim_y_max:", &s.top},
      {"require_edm_ord_same_disp_edm:", &s.same_edm}, {"edm_number_decimals:", &s.decimals},
  };
  if (!sheet_read_int_keys(keys, sizeof keys / sizeof keys[0])) return false;
  s.read = sheet_family_keys("front_ordinates").loaded = true;
  return true;
}

void set_working_prefs(const sheet_prefs_guard &saved, int decimals) {
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  sheet_ordinate_prefs(saved, decimals, 3.175, mpi, mpr);
  mpi[UF_DRF_MPI_TRAILING_ZEROS] = 1;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr));
}

/* The heights of the texts already on the front view's height margin (the
   insert's, then the electrode's as they come), so that a later text of
   the same margin steps clear of them. Kept for the view last dimensioned. */
struct margin_texts {
  tag_t view = NULL_TAG;
  std::vector<double> ys;
};

margin_texts &front_margin_texts() {
  static margin_texts texts;
  return sheet_context_record(texts, "front_ordinates.margin_texts");
}

// Two texts of one margin need this much between their heights: the text
// size with a gap.
const double kMarginTextStep = 3.175 + 1.5;

/* The height for a text that would stand at y on the margin: y when it is
   clear of the texts there, else pushed along the margin, away from the
   first text it touches, until clear; pushed tells which. */
double clear_of_margin_texts(const std::vector<double> &ys, double y, bool *pushed) {
  *pushed = false;
  int direction = 0;
  for (size_t round = 0; round <= ys.size(); ++round) {
    bool touched = false;
    for (double t : ys) {
      if (std::fabs(y - t) >= kMarginTextStep - 1e-9) continue;
      if (direction == 0) direction = y >= t ? 1 : -1;
      y = t + direction * kMarginTextStep;
      touched = *pushed = true;
    }
    if (!touched) break;
  }
  return y;
}

/* clear_of_margin_texts, or the edition's own stacking. */
double margin_text_at(const std::vector<double> &ys, double y, bool *pushed) {
  *pushed = false;
  if (sheet_layout()->front_margin_text_at)
    return sheet_layout()->front_margin_text_at(ys.data(), static_cast<int>(ys.size()), y, pushed);
  return clear_of_margin_texts(ys, y, pushed);
}

/* y, or pushed up the margin past every text there it would touch. */
double clear_upwards(const std::vector<double> &ys, double y) {
  for (size_t round = 0; round <= ys.size(); ++round) {
    bool touched = false;
    for (double t : ys)
      if (std::fabs(y - t) < kMarginTextStep - 1e-9) y = t + kMarginTextStep, touched = true;
    if (!touched) break;
  }
  return y;
}

/* Where the electrode's EDM height and its top face's (its lowest outline)
   texts stand on the margin: y each, and whether it stands off its own
   height (then with a dogleg). */
struct elec_margin_plan {
  double edm_y = 0, top_y = 0;
  bool edm_moved = false, top_moved = false;
};

/* The top face's text: beside the zero text when within 5 of it, then
   clear of the texts taken. */
void plan_top_face_text(const std::vector<double> &taken, double elec_low, double o, elec_margin_plan *p) {
  double text_y = elec_low;
  bool moved = false;
  if (elec_low > o && elec_low - o < 5) text_y = o + 7.5, moved = true;
  else if (elec_low <= o && o - elec_low < 5) text_y = o - 2.5, moved = true;
  bool pushed = false;
  const double clear_y = margin_text_at(taken, text_y, &pushed);
  if (pushed) text_y = clear_y, moved = true;
  p->top_y = text_y, p->top_moved = moved;
}

/* Both texts in the order of their heights, so that their doglegs do not
   cross: the EDM text placed first, the top face's after it; when that
   puts the lower height's text above the EDM text (a top face just over
   the zero text stands over it), the top face's text is placed first and
   the EDM text above it. */
elec_margin_plan plan_elec_margin_texts(const std::vector<double> &ys, bool edm, double edm_at, bool top,
                                        double elec_low, double o) {
  elec_margin_plan p;
  std::vector<double> taken = ys;
  if (edm) {
    p.edm_y = margin_text_at(taken, edm_at, &p.edm_moved);
    taken.push_back(p.edm_y);
  }
  if (!top) return p;
  plan_top_face_text(taken, elec_low, o, &p);
  if (!edm || elec_low >= edm_at || p.top_y < p.edm_y) return p;
  plan_top_face_text(ys, elec_low, o, &p);
  taken = ys;
  taken.push_back(p.top_y);
  p.edm_y = clear_upwards(taken, std::fmax(edm_at, p.top_y + kMarginTextStep));
  p.edm_moved = p.edm_y != edm_at;
  return p;
}

void to_sheet(tag_t view, const double model[3], double out[2]) {
  out[0] = out[1] = 0;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, model, out));
}

/* The same for a point in box coordinates (sheet_box_model_point). */
void box_to_sheet(tag_t view, const double box_point[3], double out[2]) {
  double model[3];
  sheet_box_model_point(box_point, model);
  to_sheet(view, model, out);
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

/* An ordinate on the margin; quiet: one of several candidate edges, which
   the view may hide (the caller takes the next), any other refusal said. */
tag_t ordinate(tag_t margin, const UF_DRF_object_t &object, double text_y, bool moved, bool quiet = false) {
  char user[] = "a", appended_line[] = "b";
  char *appended[1] = {appended_line};
  UF_DRF_text_t text{user, 1, appended};
  double at[3] = {0, text_y, 0};
  UF_DRF_object_t o = object;
  if (quiet) return sheet_edge_ordinate(margin, UF_DRF_ordinate_y, &o, moved ? 60 : 0, moved ? 3 : 0, &text, at);
  tag_t dim = NULL_TAG;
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

int sheet_create_mr_front_ord(tag_t front_view, const double view_min[3], const double view_max[3],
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
  const sheet_context *ctx = sheet_ctx();

  double o[2], e[2] = {0, 0}, c1[2], c2[2], v1[2], v2[2];
  point_on_sheet(front_view, ctx->origin_point, o);
  if (edm_point != NULL_TAG) point_on_sheet(front_view, edm_point, e);
  box_to_sheet(front_view, mr_min, c1);
  box_to_sheet(front_view, mr_max, c2);
  box_to_sheet(front_view, view_min, v1);
  box_to_sheet(front_view, view_max, v2);
  double low = std::fmin(c1[1], c2[1]), high = std::fmax(c1[1], c2[1]);
  double left = std::fmin(v1[0], v2[0]), right = std::fmax(v1[0], v2[0]);

  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(front_view, &vertical, &horizontal);
  UF_DRF_object_t at_origin = drf_object(ctx->origin_point, front_view, UF_DRF_first_end_point);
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

  margin_texts &texts = front_margin_texts();
  texts.view = front_view;
  texts.ys.clear();
  if (settings.zero) {
    if (horizontal != NULL_TAG &&
        ordinate(main_margin, drf_object(horizontal, front_view, margin_left ? 1 : 2), 0, false) != NULL_TAG)
      texts.ys.push_back(o[1]);
    int axis = std::abs(dir_code);
    tag_t other_line = axis == 1 || axis == 2 ? ctx->center_line_x : axis == 3 ? ctx->center_line_y : horizontal;
    if (other_line != NULL_TAG)
      ordinate(other_margin, drf_object(other_line, front_view, margin_left ? 2 : 1), 0, false);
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
    // edge the view hides (one on the far side, or all of a blanked insert
    // under the quick box) cannot, so the next candidate of the side is
    // taken, and last an anchor point at the middle of the box's side.
    tag_t dim = NULL_TAG;
    for (int slot : h.slots) {
      tag_t edge = edges ? edges->edge[slot] : NULL_TAG;
      if (edge == NULL_TAG) continue;
      int end = edge_end(front_view, edge, slot >= 6, h.bottom, margin_left);
      dim = ordinate(main_margin, drf_object(edge, front_view, end), text_y, moved, true);
      if (dim != NULL_TAG) break;
    }
    if (dim == NULL_TAG) {
      tag_t anchor = sheet_box_side_anchor(front_view, mr_min, mr_max, 1, h.y);
      if (anchor != NULL_TAG)
        dim = ordinate(main_margin, drf_object(anchor, front_view, UF_DRF_first_end_point), text_y, moved);
    }
    if (dim == NULL_TAG) continue;
    texts.ys.push_back(moved ? text_y : h.y);
    sheet_ordinate_dogleg(dim, 2.5);
  }
  return 1;
}

namespace {

struct top_line_settings {
  bool read = false;
  int edm = 0, top_face = 0, decimals = 2;
};

bool read_top_line_settings(top_line_settings &s) {
  if (s.read && sheet_family_keys("front_ordinates.elec_top").loaded) return true;
  double edm = 0, top = 0;
  if (!sheet_read_setting("mr_front_view_ori_dim_y_edm:", &edm, sheet_settings_file()) ||
      !sheet_read_setting("mr_front_view_ori_elec_top_face:", &top, sheet_settings_file()) ||
      !sheet_read_decimals("edm_number_decimals:", &s.decimals, sheet_settings_file()))
    return false;
  s.edm = edm != 0, s.top_face = top != 0;
  s.read = sheet_family_keys("front_ordinates.elec_top").loaded = true;
  return true;
}

bool dir_fits_site_code(int dir, int site_code) {
  static const int by_hundreds[7] = {0, 1, -1, -2, 2, 3, -3};
  int hundreds = site_code / 100, units = site_code % 100;
  return hundreds >= 1 && hundreds <= 6 && units >= 1 && units <= 4 && by_hundreds[hundreds] == dir;
}

/* A point at the middle of the electrode's box bottom in the sheet frame,
   on layer 253 (made with the drawing's display off, and the drawing opened
   again); NULL_TAG when not made. */
tag_t box_bottom_point(const sheet_context *ctx, const elec_edm_record *elec) {
  double lo_f[3], hi_f[3], bottom_f[3], bottom[3];
  if (sheet_boxes_in_frame()) {
    sheet_box_of_elec(elec, lo_f, hi_f);   // box coordinates are the frame's there
  } else {
    MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, elec->elec_box_min, lo_f);
    MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, elec->elec_box_max, hi_f);
  }
  bottom_f[0] = (lo_f[0] + hi_f[0]) / 2, bottom_f[1] = (lo_f[1] + hi_f[1]) / 2;
  bottom_f[2] = std::fmin(lo_f[2], hi_f[2]);
  MY_map_point_csys_to_abs(ctx->math.origin, ctx->math.matrix, bottom_f, bottom);
  tag_t drawing = NULL_TAG, object = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  UF_CALL(UF_DRAW_set_display_state(1));
  if (UF_CALL(UF_CURVE_create_point(bottom, &object)) == 0) UF_CALL(UF_OBJ_set_layer(object, 253));
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  return object;
}

/* What the electrode's top-face ordinate measures to, and which end: its
   lowest outline edge in the sheet frame (the end toward the margin, or the
   upper one of a vertical edge), else a point at the middle of its box
   bottom. 0 when the outline cannot be had. */
int top_face_object(tag_t front_view, const sheet_context *ctx, const elec_edm_record *elec, bool margin_left,
                    tag_t *object, int *end) {
  mr_box_edges edges;
  double lo[3], hi[3];
  sheet_box_of_elec(elec, lo, hi);
  if (!sheet_ask_mr_box_edges_front(&elec->elec_tag, 1, lo, hi, &edges, &ctx->math)) return 0;
  *object = NULL_TAG;
  *end = UF_DRF_first_end_point;
  int slot = -1;
  for (int s : {0, 2, 4, 6})
    if (edges.edge[s] != NULL_TAG) {
      *object = edges.edge[s], slot = s;
      break;
    }
  if (*object == NULL_TAG) {
    *object = box_bottom_point(ctx, elec);
    return 1;
  }
  double a[3], b[3], pa[2], pb[2];
  int n = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(*object, a, b, &n)) == 0) {
    to_sheet(front_view, a, pa);
    to_sheet(front_view, b, pb);
    for (int k = 0; k < 2; ++k) pa[k] = MY_round_to_decimals(pa[k], 2), pb[k] = MY_round_to_decimals(pb[k], 2);
    bool first;
    if (slot == 6)
      first = pb[1] > pa[1];
    else
      first = margin_left ? pa[0] > pb[0] : pb[0] > pa[0];
    *end = first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
  }
  return 1;
}

}  // namespace

int sheet_create_mr_front_elec_top_line_ord(tag_t front_view, const double view_min[3], const double view_max[3],
                                      edm_dim_side *side, tag_t edm_point, int dir_code,
                                      const elec_edm_record *elec, int site_code) {
  static top_line_settings settings;
  if (!dir_fits_site_code(dir_code, site_code)) {
    sheet_list_skipped_dimension(elec, "电极顶面的纵坐标", "电极的轴向不是出图坐标系的轴向");
    return 1;
  }
  if (!read_top_line_settings(settings)) return 0;
  if (!settings.edm && !settings.top_face) return 1;
  if (front_view == NULL_TAG) {
    uc1601("mr view mr_view_tag is null,create_mr_front_elec_top_line_ord", 1);
    return 0;
  }
  sheet_prefs_guard saved;
  if (saved.have_prefs) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    sheet_ordinate_prefs(saved, settings.decimals, 3.175, mpi, mpr);
    mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr));
  }
  const sheet_context *ctx = sheet_ctx();
  double o[2], v1[2], v2[2], e1[2], e2[2];
  point_on_sheet(front_view, ctx->origin_point, o);
  box_to_sheet(front_view, view_min, v1);
  box_to_sheet(front_view, view_max, v2);
  double elec_lo[3], elec_hi[3];
  sheet_box_of_elec(elec, elec_lo, elec_hi);
  box_to_sheet(front_view, elec_lo, e1);
  box_to_sheet(front_view, elec_hi, e2);
  const double left = std::fmin(v1[0], v2[0]), right = std::fmax(v1[0], v2[0]);
  const double elec_low = std::fmin(e1[1], e2[1]);

  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(front_view, &vertical, &horizontal);
  UF_DRF_object_t at_origin = drf_object(ctx->origin_point, front_view, UF_DRF_first_end_point);
  tag_t origin = NULL_TAG;
  char no_name[] = "";
  UF_CALL(UF_DRF_create_ordorigin(&at_origin, 1, 1, 2, no_name, &origin));
  const bool margin_left = side && side->flag[0] == 1;
  double zero[3] = {0, 0, 0};
  UF_DRF_object_t on_line = drf_object(vertical, front_view, UF_DRF_first_end_point);
  tag_t margin = NULL_TAG;
  double offset = margin_left ? -(std::fabs(o[0] - left) + 6) : std::fabs(o[0] - right) + 6;
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, vertical != NULL_TAG ? &on_line : nullptr, zero,
                                  zero, offset, &margin));

  // This margin stands where the insert's height margin of the view does.
  margin_texts &texts = front_margin_texts();
  if (texts.view != front_view) texts.view = front_view, texts.ys.clear();
  const bool edm = settings.edm && edm_point != NULL_TAG;
  double e[2] = {0, 0};
  if (edm) point_on_sheet(front_view, edm_point, e);
  const elec_margin_plan plan = plan_elec_margin_texts(texts.ys, edm, e[1], settings.top_face != 0, elec_low, o[1]);
  if (edm) {
    tag_t dim = ordinate(margin, drf_object(edm_point, front_view, UF_DRF_first_end_point),
                         plan.edm_moved ? plan.edm_y : 0, plan.edm_moved);
    sheet_colour_if_wanted(dim, ctx->colours.edm);
    if (dim != NULL_TAG) texts.ys.push_back(plan.edm_y);
  }
  if (settings.top_face) {
    tag_t object = NULL_TAG;
    int end = UF_DRF_first_end_point;
    if (!top_face_object(front_view, ctx, elec, margin_left, &object, &end)) return 0;
    tag_t dim = ordinate(margin, drf_object(object, front_view, end), plan.top_moved ? plan.top_y : 0,
                         plan.top_moved);
    if (dim != NULL_TAG) texts.ys.push_back(plan.top_y);
    sheet_colour_if_wanted(dim, ctx->colours.elec_top);
    sheet_ordinate_dogleg(dim, 2.5);
  }
  return 1;
}
