/* The insert's views on a sheet: its top view and the front view projected
   from it at one scale in their configured frame, stacked by the projection
   type, and its isometric view in its own frame. Only the insert and
   electrode layers show; other objects of those layers are erased from the
   views; each view gets its hidden-line and line-width display. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "drafting_prefs.h"
#include "kx_sheet_out.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* Views listed for one refresh at the end of a quick-box run. */
const int kListedViewMax = 2000;

/* The template's border stands this far in from the sheet's edge. */
const double kBorderInset = 10;
/* What the left margin of the views needs beside them: the ordinate
   margins stand 6 beyond the view box, their texts start past the margin
   and keep clear of the border line (together 3), each character of a
   value's text (lettering 3.175) about 1.9 wide. */
const double kOrdinateMarginOffset = 6, kOrdinateTextClear = 3, kOrdinateCharWidth = 1.9;

struct view_settings {
  bool read = false;
  double bound_x, bound_y, point_x, point_y, space;
  double side_move_down, side_add_space;
  double iso_bound_x, iso_bound_y, iso_point_x, iso_point_y;
  int isometric;
  int top_width, front_width, front_hidden, iso_width, iso_hidden;
  double sheet_width, sheet_high;
  int project_type;
  int top_self_hidden, front_self_hidden;
  int show_reference_lines;
  char texts[4][FRAME_TEXT_BUFSIZE];
};

view_settings s_views;

bool read_view_settings(view_settings &v) {
  if (v.read && sheet_family_keys("insert_views").loaded) return true;
  struct real_key {
    const char *key;
    double *value;
  };
  double isometric = 0, top_width = 0, front_width = 0, iso_width = 0, top_self = 0, front_self = 0,
         reference_lines = 0;
  const real_key keys[] = {
      {"mr_top_and_front_view_bound_x:", &v.bound_x},
      {"mr_top_and_front_view_bound_y:", &v.bound_y},
      {"mr_top_and_front_view_point_x:", &v.point_x},
      {"mr_top_and_front_view_point_y:", &v.point_y},
      {"mr_top_and_front_view_space:", &v.space},
      {"mr_top_view_have_edm_side_att_move_down_dist:", &v.side_move_down},
      {"mr_top_view_have_edm_side_att_add_space:", &v.side_add_space},
      {"mr_iso_view_bound_x:", &v.iso_bound_x},
      {"mr_iso_view_bound_y:", &v.iso_bound_y},
      {"mr_iso_view_point_x:", &v.iso_point_x},
      {"mr_iso_view_point_y:", &v.iso_point_y},
      {"mr_isometric_view:", &isometric},
      {"elec_on_mr_line_disp_width:", &top_width},
      {"elec_on_mr_f_line_disp_width:", &front_width},
      {"elec_on_mr_iso_line_disp_width:", &iso_width},
      {"edm_sheet_width:", &v.sheet_width},
      {"edm_sheet_high:", &v.sheet_high},
      {"elec_on_mr_hidden_line_self_disp:", &top_self},
      {"elec_on_mr_f_hidden_line_self_disp:", &front_self},
      {"mr_top_view_disp_dj_line:", &reference_lines},
  };
  for (const real_key &k : keys)
    if (!sheet_read_setting(k.key, k.value, sheet_settings_file())) return false;
  const sheet_int_key codes[] = {
      {"elec_on_mr_f_hidden_line_disp:", &v.front_hidden},
      {"mr_iso_lhidden_line_disp:", &v.iso_hidden},
      {"project_type:", &v.project_type},
  };
  v.front_hidden = v.iso_hidden = v.project_type = 0;
  if (!sheet_read_int_keys(codes, sizeof codes / sizeof codes[0])) return false;
  for (int i = 0; i < 4; ++i) {
    char key[32] = "import_mr_vie_0";
    key[15] = static_cast<char>('1' + i);
    std::strcat(key, ":");
    if (!read_lang_text(key, v.texts[i], sheet_catalogue())) return false;
  }
  v.isometric = isometric != 0;
  v.top_width = top_width != 0, v.front_width = front_width != 0, v.iso_width = iso_width != 0;
  v.top_self_hidden = top_self != 0, v.front_self_hidden = front_self != 0;
  v.show_reference_lines = reference_lines != 0;
  v.read = sheet_family_keys("insert_views").loaded = true;
  return true;
}

void widen(double lo[3], double hi[3], const double a[3], const double b[3]) {
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::fmin(lo[k], std::fmin(a[k], b[k]));
    hi[k] = std::fmax(hi[k], std::fmax(a[k], b[k]));
  }
}

int batch_count(elec_edm_record *const *batch) {
  int n = 0;
  while (batch && n < SHEET_BATCH_MAX && batch[n]) ++n;
  return n;
}

const double *edm_site(const elec_edm_record *e) { return e->have_att_side_pt ? e->att_side_pt : e->elec_point; }

/* The extents W (view width), D (top view depth) and H (height) for the
   orientation code; false for a code outside the table. */
bool extents(int dir_code, const double lo[3], const double hi[3], double *w, double *d, double *h) {
  int hundreds = dir_code / 100, units = dir_code % 100;
  if (hundreds < 1 || hundreds > 6 || units < 1 || units > 4) return false;
  double x = hi[0] - lo[0], y = hi[1] - lo[1], z = hi[2] - lo[2];
  bool turned = units % 2 == 0;
  switch (hundreds) {
    case 1: case 2: *w = turned ? y : x, *d = turned ? x : y, *h = z; break;
    case 3: case 4: *w = turned ? z : x, *d = turned ? x : z, *h = y; break;
    default: *w = turned ? y : z, *d = turned ? z : y, *h = x; break;
  }
  return true;
}

/* The characters of the widest ordinate text of the box measured from the
   origin (two decimals, a sign below zero). */
int widest_value_chars(const double lo[3], const double hi[3], const double origin[3]) {
  int widest = 1;
  for (int k = 0; k < 3; ++k)
    for (double v : {lo[k] - origin[k], hi[k] - origin[k]}) {
      char text[64];
      std::snprintf(text, sizeof text, "%.2f", v);
      widest = std::max(widest, static_cast<int>(std::strlen(text)));
    }
  return widest;
}

/* The centre x and scale of the stacked views (w wide at scale s about x)
   that leave the left margin's ordinates inside the border, as a
   draughtsman moves a view that crowds the border: first to the right, as
   far as the views' frame reaches (its right side at frame_right), then
   smaller. */
void keep_left_margin_inside(double room, double frame_right, double w, double *x, double *s) {
  const double limit = kBorderInset + room;
  const double left = *x - *s * w / 2, right = *x + *s * w / 2;
  if (left >= limit || !(w > 0)) return;
  const double shift = std::fmin(limit - left, std::fmax(0.0, frame_right - right));
  *x += shift;
  if (*x - *s * w / 2 >= limit - 1e-9) return;
  const double width = std::fmax(frame_right, right) - limit;
  if (!(width > 0)) return;
  *s = width / w;
  *x = limit + width / 2;
}

/* The top of the stacked views and their scale (w wide, the stack's
   height stack at scale 1 plus the fixed space between the views) that
   leave the upper margin's ordinates, room above the views' top, below
   the border: first lower, as far as the views' frame reaches down (its
   bottom at frame_bottom), then smaller. */
void keep_upper_margin_inside(double room, double frame_top, double frame_bottom, double stack, double space,
                              double *upper, double *s) {
  const double limit = frame_top - room;
  if (*upper <= limit || !(stack > 0)) return;
  *upper = limit;
  if (limit - *s * stack - space >= frame_bottom - 1e-9) return;
  const double height = limit - frame_bottom - space;
  if (height > 0) *s = std::fmin(*s, height / stack);
}

/* The insert solids the views keep: the group's, else the picked ones. */
std::vector<tag_t> kept_inserts(const sheet_context *ctx, int group) {
  std::vector<tag_t> out;
  const sheet_solids *s = ctx->group_mode && group >= 0 && group < SHEET_GROUP_MAX ? &ctx->groups[group]
                                                                                           : &ctx->picked_inserts;
  for (int i = 0; i < s->count; ++i) out.push_back(s->tags[i]);
  return out;
}

// A layer that cannot be read (said) is none: the views then lack it.
int layer_of(tag_t object) {
  UF_OBJ_disp_props_t p{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &p)) == 0 ? p.layer : 0;
}

/* The insert layers to show: of the group's or picked solids (distinct, at
   most 100), else the listed layers; walked says whether the erase list
   walks them. */
std::vector<int> insert_layers(const std::vector<tag_t> &inserts, const int mr_layers[SHEET_LAYER_LIST_MAX],
                               bool *walked) {
  std::vector<int> out;
  *walked = !inserts.empty();
  if (!inserts.empty()) {
    for (tag_t t : inserts) {
      int layer = layer_of(t);
      if (layer > 0 && std::find(out.begin(), out.end(), layer) == out.end() && out.size() < 100) out.push_back(layer);
    }
    return out;
  }
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && mr_layers[i] != 0; ++i) out.push_back(mr_layers[i]);
  return out;
}

bool is_candidate(tag_t object) {
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return false;
  bool kind = type == UF_point_type || type == UF_line_type || type == UF_circle_type || type == UF_spline_type ||
              type == UF_plane_type || (type == UF_solid_type && subtype == UF_solid_body_subtype);
  if (!kind) return false;
  UF_OBJ_disp_props_t p{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &p)) == 0 && p.blank_status == UF_OBJ_NOT_BLANKED;
}

bool same_site_2dp(const double a[3], const double b[3]) {
  for (int k = 0; k < 3; ++k)
    if (MY_round_to_decimals(a[k], 2) != MY_round_to_decimals(b[k], 2)) return false;
  return true;
}

/* What stays shown in the views of the layers walked. */
struct keep_rules {
  std::vector<tag_t> keep;                 // electrodes, inserts, centre lines, clamps
  std::vector<const elec_edm_record *> elecs;
  bool show_reference_lines = false;
};

bool kept(const keep_rules &r, tag_t object) {
  if (std::find(r.keep.begin(), r.keep.end(), object) != r.keep.end()) return true;
  int type = 0, subtype = 0;
  UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype));
  for (const elec_edm_record *e : r.elecs) {
    if (r.show_reference_lines && e->touch_line_tag == object) return true;
    if (type == UF_point_type) {
      double at[3];
      if (UF_CURVE_ask_point_data(object, at) == 0 && same_site_2dp(at, edm_site(e))) return true;
    }
  }
  return false;
}

/* The clamps and bottom blocks of the sheet's electrodes, found on the first
   electrode's layer by their CLAMP_DE_ID; they widen the view box. */
void sheet_clamps(const sheet_context *ctx, elec_edm_record *const *batch, int n, double lo[3], double hi[3],
                  std::vector<tag_t> *keep) {
  if (!ctx->clamp_in_draw || n == 0) return;
  std::vector<int> ids;
  for (int i = 0; i < n; ++i) {
    int id = 0;
    if (read_obj_int_att(batch[i]->elec_tag, "CLAMP_DE_ID", &id) == 1) ids.push_back(id);
  }
  int layer = batch[0]->layer_info[0];
  tag_t object = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
    int id = 0;
    if (!is_candidate(object) || read_obj_int_att(object, "CLAMP_DE_ID", &id) != 1) continue;
    char flag[FRAME_ATTR_TEXT_BUFSIZE];
    const clamp_entry *list = nullptr;
    if (read_obj_string_att(object, "IS_CLAMP", flag) == 1) list = ctx->clamps;
    else if (read_obj_string_att(object, "IS_ELEC_BOT_BLOCK", flag) == 1) list = ctx->bottom_blocks;
    else continue;
    for (const clamp_entry *c = list; c; c = c->next)
      if (c->clamp_id == id && c->layer == layer && std::find(ids.begin(), ids.end(), id) != ids.end()) {
        widen(lo, hi, c->box_min, c->box_max);
        keep->push_back(object);
        break;
      }
  }
}


int hidden_font(int selector, bool none) {
  if (none) return 0;
  return selector == 0 ? 0 : selector == 1 ? 2 : 1;
}

void set_view_display(tag_t view, int hidden_selector, int hidden_width, int visible_width, int own_solid) {
  const sheet_context *ctx = sheet_ctx();
  UF_DRAW_view_prfs_t d{};
  if (UF_CALL(UF_DRAW_ask_view_display(view, &d)) != 0) return;
  MY_adjust_drf_prefs_by_release(&d);
  d.hidden_line_removal = 1;
  d.hidden_line_font = hidden_font(hidden_selector, ctx->no_hidden_lines);
  d.hidden_line_width = hidden_width;
  d.visible_line_font = 1;
  d.visible_line_width = visible_width;
  d.edges_hidden_by_own_solid = static_cast<char>(own_solid);
  d.smooth_edges = 0, d.silhouettes = 0, d.virtual_intersections = 0;
  UF_CALL(UF_DRAW_set_view_display(view, &d));
}

/* The view's layers: the work layer hidden in it, the others as the part's. */
void hide_work_layer(const char *view_name) {
  int visibility[256];
  if (UF_CALL(uc6446(view_name, visibility)) != 0) return;
  int work = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (work >= 1 && work <= 256) visibility[work - 1] = 0;
  UF_CALL(uc6447(view_name, visibility));
}

void erase_in_view(tag_t view, const std::vector<tag_t> &erase) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) != 0) return;
  hide_work_layer(name);
  for (tag_t object : erase) UF_CALL(uc6400(name, object));
}

/* Bounds the view round the mapped box when its reference point lies off
   the box's centre, or always in a turned frame, then moves it so that the
   box's centre stands at the given sheet point. In a turned frame the
   view's automatic bounds would be the mapped boxes of the bodies along the
   absolute axes, which grow and shrink with the turn; the box in the frame
   does not. */
void place_view(tag_t drawing, tag_t view, const double lo[3], const double hi[3], double tol, double margin,
                const double centre[2]) {
  double corners[8][2];
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  for (int i = 0; i < 8; ++i) {
    const double p[3] = {i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]};
    double model[3];
    sheet_box_model_point(p, model);
    UF_CALL(UF_VIEW_map_model_to_drawing(view, model, corners[i]));
    xmin = std::fmin(xmin, corners[i][0]), xmax = std::fmax(xmax, corners[i][0]);
    ymin = std::fmin(ymin, corners[i][1]), ymax = std::fmax(ymax, corners[i][1]);
  }
  double ref[2] = {0, 0};
  UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref));
  if (sheet_boxes_in_frame() || std::fabs(ref[0] - (xmin + xmax) / 2) > tol ||
      std::fabs(ref[1] - (ymin + ymax) / 2) > tol) {
    double rect[4] = {xmin - margin, ymin - margin, xmax + margin, ymax + margin};
    UF_CALL(UF_DRAW_define_view_manual_rect(view, rect));
  }
  // The view moves so that the box it shows, not the model view's own
  // centre, stands at the place configured for it.
  double to[2] = {centre[0] + ref[0] - (xmin + xmax) / 2, centre[1] + ref[1] - (ymin + ymax) / 2};
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, to));
}

}  // namespace

void sheet_list_view_for_refresh(sheet_context *ctx, tag_t view) {
  if (!ctx->quick_box_wanted) return;
  if (!ctx->views) {
    ctx->views = new (std::nothrow) tag_t[kListedViewMax];
    ctx->view_count = 0;
  }
  if (ctx->views && ctx->view_count < kListedViewMax) ctx->views[ctx->view_count++] = view;
}

/* ---- sheet_import_mr_view's passes ---------------------------------------------- */

int sheet_insert_view_frame(insert_view_plan *plan) {
  const view_settings &v = s_views;
  const sheet_context *ctx = sheet_ctx();
  elec_edm_record *const *batch = plan->batch;
  const int n = plan->elec_count;

  // The frame, lowered for single-side touch values.
  double bound_y = v.bound_y, upper = v.point_y, space = v.space;
  if (ctx->note_single_side)
    for (int i = 0; i < n; ++i)
      if (batch[i]->have_att_side_pt) {
        upper -= v.side_move_down, bound_y -= v.side_move_down, space += v.side_add_space;
        break;
      }

  // The view box: insert, electrodes, clamps and the datum origin.
  double *lo = plan->view_min, *hi = plan->view_max, *mr_lo = plan->mr_min, *mr_hi = plan->mr_max;
  if (plan->elec_switch)
    for (int i = 0; i < n; ++i) {
      double e_lo[3], e_hi[3];
      sheet_box_of_elec(batch[i], e_lo, e_hi);
      for (int k = 0; k < 3; ++k) lo[k] = std::fmin(lo[k], e_lo[k]), hi[k] = std::fmax(hi[k], e_hi[k]);
    }
  sheet_clamps(ctx, batch, n, lo, hi, &plan->keep);
  double origin[3] = {0, 0, 0};
  if ((ctx->group_mode || ctx->use_wcs) && !sheet_boxes_in_frame())   // in the frame the origin is its zero
    for (int k = 0; k < 3; ++k) origin[k] = ctx->math.origin[k];
  widen(lo, hi, origin, origin);
  widen(mr_lo, mr_hi, origin, origin);

  double w = 0, d = 0, h = 0;
  if (!extents(plan->dir_code, lo, hi, &w, &d, &h)) {
    uc1601("视图错误!", 1);
    return 0;
  }
  // One scale for the stacked top and front views; the iso view in its frame.
  double s = std::fmin(w > 0 ? v.bound_x / w : 1e9, d + h > 0 ? (bound_y - space) / (d + h) : 1e9);
  if (!(s > 0) || s >= 1e9) s = 1;
  double l = h > w && h > d ? std::sqrt(w * w + h * h) : std::sqrt(w * w + d * d);
  double x = v.point_x;
  const double room = kOrdinateMarginOffset + kOrdinateTextClear +
                      kOrdinateCharWidth * widest_value_chars(lo, hi, origin);
  keep_left_margin_inside(room, v.point_x + v.bound_x / 2, w, &x, &s);
  // With the top view uppermost its upper margin's X ordinates stand
  // above it, their texts read upwards from the margin.
  if (v.project_type != 0) keep_upper_margin_inside(room, v.sheet_high - kBorderInset, v.point_y - v.bound_y, d + h,
                                                    space, &upper, &s);
  plan->scale = s;
  plan->iso_scale = l > 0 ? std::fmin(v.iso_bound_x, v.iso_bound_y) / l : 1;
  plan->top_centre[0] = plan->front_centre[0] = x;
  if (v.project_type == 0) {
    plan->front_centre[1] = upper - s * h / 2;
    plan->top_centre[1] = plan->front_centre[1] - s * h / 2 - space - s * d / 2;
  } else {
    plan->top_centre[1] = upper - s * d / 2;
    plan->front_centre[1] = plan->top_centre[1] - s * d / 2 - space - s * h / 2;
  }
  return 1;
}

int sheet_insert_view_center_lines(insert_view_plan *plan) {
  sheet_context *ctx = sheet_ctx();
  const int *mr_layers = plan->mr_layers;
  const std::vector<tag_t> &inserts = plan->inserts;
  if (!ctx->group_mode) {
    if (!ctx->center_line_x || !ctx->center_line_y || !ctx->center_line_z) {
      int layer = ctx->picked_inserts.count > 0 ? layer_of(ctx->picked_inserts.tags[0]) : mr_layers[0];
      if (!sheet_create_mr_center_lines(plan->mr_min, plan->mr_max, plan->drawing, plan->scale, layer)) return 0;
    }
    return 1;
  }
  if (ctx->group_count < 1) {
    uc1601(s_views.texts[3], 1);
    return 0;
  }
  sheet_group_lines *g = &ctx->group_lines[plan->group];
  if (!g->center_line_x || !g->center_line_y || !g->center_line_z) {
    int layer = inserts.empty() ? mr_layers[0] : layer_of(inserts[0]);
    if (!sheet_create_mr_group_center_lines(plan->mr_min, plan->mr_max, plan->drawing, plan->scale, layer, plan->group))
      return 0;
  }
  ctx->center_line_x = g->center_line_x;
  ctx->center_line_y = g->center_line_y;
  ctx->center_line_z = g->center_line_z;
  return 1;
}

int sheet_insert_view_hidden_objects(insert_view_plan *plan) {
  const sheet_context *ctx = sheet_ctx();
  elec_edm_record *const *batch = plan->batch;
  const int n = plan->elec_count;
  const std::vector<tag_t> &inserts = plan->inserts;

  // Layers: the insert's and the electrodes' shown, the others not.
  bool walk_inserts = false;
  std::vector<int> layers = insert_layers(inserts, plan->mr_layers, &walk_inserts);
  int work_layer = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work_layer));
  UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER));
  std::vector<int> shown = layers;
  if (plan->elec_switch)
    for (int i = 0; i < n; ++i) shown.push_back(batch[i]->layer_info[0]);
  for (int layer : shown)   // the work layer is shown already
    if (layer != work_layer) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));

  // Objects of the walked layers that the views do not show.
  if (!plan->elec_switch) return 1;
  keep_rules rules;
  rules.keep = plan->keep;
  for (int i = 0; i < n; ++i) {
    rules.keep.push_back(batch[i]->elec_tag);
    rules.elecs.push_back(batch[i]);
  }
  rules.keep.insert(rules.keep.end(), inserts.begin(), inserts.end());
  // The insert solids the run boxed stay too, also when the inserts were
  // given by layers that an electrode layer shares.
  rules.keep.insert(rules.keep.end(), ctx->mr_solids,
                    ctx->mr_solids + std::min(ctx->mr_solid_count, SHEET_MR_SOLID_MAX));
  rules.keep.push_back(ctx->center_line_x);
  rules.keep.push_back(ctx->center_line_y);
  rules.keep.push_back(ctx->center_line_z);
  // The sheet origin anchors the ordinates: it stays shown.
  rules.keep.push_back(ctx->origin_point);
  rules.show_reference_lines = s_views.show_reference_lines;
  std::vector<int> walked;
  if (walk_inserts) walked = layers;
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    int layer = batch[i]->layer_info[0];
    if (layer != previous && std::find(walked.begin(), walked.end(), layer) == walked.end()) walked.push_back(layer);
    previous = layer;
  }
  std::vector<tag_t> &erase = plan->erase;
  for (int layer : walked) {
    tag_t object = NULL_TAG;
    while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG)
      if (is_candidate(object) && !kept(rules, object) && std::find(erase.begin(), erase.end(), object) == erase.end())
        erase.push_back(object);
  }
  return 1;
}

int sheet_insert_view_place(insert_view_plan *plan) {
  const view_settings &v = s_views;
  sheet_context *ctx = sheet_ctx();
  const tag_t drawing = plan->drawing;
  const std::vector<tag_t> &erase = plan->erase;
  const double *lo = plan->view_min, *hi = plan->view_max;
  ctx->mr_iso_view = NULL_TAG;

  // The views, under the import's own preferences.
  sheet_prefs_guard saved;
  UF_CALL(UF_DRAW_set_border_display(false));
  if (saved.have_lettering) {
    UF_DRF_lettering_preferences_t lettering = saved.lettering;
    lettering.general_text.size = 2.8, lettering.general_text.cspace_factor = 0.1;
    lettering.general_text.aspect_ratio = 0.7;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
  if (saved.have_prefs) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    std::memcpy(mpi, saved.mpi, sizeof mpi);
    std::memcpy(mpr, saved.mpr, sizeof mpr);
    MY_drf_apply_prefs(&MY_drf_sheet_insert_labels, mpi, mpr);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr));
  }
  UF_DRAW_view_info_t info{};   // defined even when the host cannot initialise it
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  info.view_scale = 0.01;
  double sheet_centre[2] = {v.sheet_width / 2, v.sheet_high / 2};

  tag_t *top_view = &plan->top_view, *front_view = &plan->front_view;
  if (UF_CALL(UF_DRAW_import_view(drawing, plan->edm_top_view, sheet_centre, &info, top_view)) != 0) return 0;
  sheet_list_view_for_refresh(ctx, *top_view);
  UF_CALL(UF_DRAW_set_auto_update(*top_view, false));
  erase_in_view(*top_view, erase);
  set_view_display(*top_view, ctx->mr_top_view_elec_hide_line, 2, v.top_width ? -1 : 2, v.top_self_hidden);
  UF_CALL(UF_DRAW_set_view_scale(*top_view, plan->scale));
  UF_CALL(UF_DRAW_update_one_view(drawing, *top_view));

  if (UF_CALL(UF_DRAW_add_orthographic_view(drawing, *top_view, UF_DRAW_project_below, sheet_centre, front_view)) ==
      0) {
    sheet_list_view_for_refresh(ctx, *front_view);
    UF_CALL(UF_DRAW_set_auto_update(*front_view, false));
    erase_in_view(*front_view, erase);
    set_view_display(*front_view, v.front_hidden, v.front_width ? -1 : 2, v.front_width ? -1 : 2, v.front_self_hidden);
    UF_CALL(UF_DRAW_update_one_view(drawing, *front_view));
  }

  tag_t iso = NULL_TAG;
  if (v.isometric && UF_CALL(UF_DRAW_import_view(drawing, plan->edm_iso_view, sheet_centre, &info, &iso)) == 0) {
    sheet_list_view_for_refresh(ctx, iso);
    UF_CALL(UF_DRAW_set_auto_update(iso, false));
    std::vector<tag_t> iso_erase = erase;
    if (ctx->iso_view_without_elecs)
      for (int i = 0; i < plan->elec_count; ++i)
        if (std::find(iso_erase.begin(), iso_erase.end(), plan->batch[i]->elec_tag) == iso_erase.end())
          iso_erase.push_back(plan->batch[i]->elec_tag);
    erase_in_view(iso, iso_erase);
    set_view_display(iso, v.iso_hidden, 2, v.iso_width ? -1 : 2, v.iso_hidden != 0);
    UF_CALL(UF_DRAW_set_view_scale(iso, plan->iso_scale));
    UF_CALL(UF_DRAW_update_one_view(drawing, iso));
  }

  place_view(drawing, *top_view, lo, hi, 5, 10, plan->top_centre);
  if (*front_view) place_view(drawing, *front_view, lo, hi, 5, 10, plan->front_centre);
  const double iso_centre[2] = {v.iso_point_x, v.iso_point_y};
  if (iso) place_view(drawing, iso, lo, hi, 10, 30, iso_centre);
  ctx->mr_iso_view = iso;
  const double frame[4] = {v.iso_point_x - v.iso_bound_x / 2, v.iso_point_y - v.iso_bound_y / 2,
                           v.iso_point_x + v.iso_bound_x / 2, v.iso_point_y + v.iso_bound_y / 2};
  std::memcpy(ctx->mr_iso_frame, frame, sizeof frame);
  for (int i = 0; i < 3; ++i) ctx->mr_iso_box[i] = lo[i], ctx->mr_iso_box[i + 3] = hi[i];
  return 1;
}

namespace {

typedef std::array<double, 2> pt2;

/* What the insert's iso view keeps off on its drawing: the dimensions'
   texts (their boxes, as convex outlines), which stand where their views
   put them, and which the view must not be drawn through. Their lines may
   cross it, as an extension line crosses a view; notes the layout pass
   moves, and the sheet's own texts are where the settings put them, as is
   the view. */
std::vector<std::vector<pt2>> read_obstacles(tag_t drawing, bool *ok) {
  std::vector<std::vector<pt2>> out;
  *ok = false;
  int n = 0;
  KX_SHEET_item_t *items = nullptr;
  if (UF_CALL(KX_SHEET_ask_items(drawing, drawing, &n, &items)) != 0) return out;
  auto box_outline = [](const double b[4]) {
    return std::vector<pt2>{{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}};
  };
  for (int i = 0; i < n; ++i) {
    const KX_SHEET_item_t &it = items[i];
    int type = 0, subtype = 0;
    if (it.owner == NULL_TAG || it.is_text != 1 || UF_CALL(UF_OBJ_ask_type_and_subtype(it.owner, &type, &subtype)) != 0 ||
        type != UF_dimension_type)
      continue;
    out.push_back(box_outline(it.box));
  }
  UF_free(items);
  *ok = true;
  return out;
}

/* Whether the projections of two convex outlines (a point, a segment or a
   polygon each) on the normal of every edge of either overlap: then they
   meet (by more than a touch). */
bool outlines_meet(const std::vector<pt2> &a, const std::vector<pt2> &b) {
  // Outlines that share less than half a millimetre touch (a text box holds
  // some room round its ink; a view drawn so near a text is left to the
  // layout pass, which moves the text).
  const double kTouch = 0.5;
  for (const std::vector<pt2> *shape : {&a, &b})
    for (size_t i = 0; i < shape->size(); ++i) {
      const pt2 &p = (*shape)[i], &q = (*shape)[(i + 1) % shape->size()];
      const double nx = q[1] - p[1], ny = p[0] - q[0], len = std::hypot(nx, ny);
      if (len < 1e-12) continue;
      double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
      for (int k = 0; k < 2; ++k)
        for (const pt2 &v : k ? b : a) {
          const double d = (v[0] * nx + v[1] * ny) / len;
          lo[k] = std::fmin(lo[k], d), hi[k] = std::fmax(hi[k], d);
        }
      if (hi[0] <= lo[1] + kTouch || hi[1] <= lo[0] + kTouch) return false;
    }
  return true;
}

bool meets_obstacle(const std::vector<std::vector<pt2>> &obstacles, const std::vector<pt2> &outline) {
  for (const std::vector<pt2> &o : obstacles)
    if (outlines_meet(o, outline)) return true;
  return false;
}

/* The convex hull of the points (counter-clockwise). */
std::vector<pt2> convex_hull(std::vector<pt2> p) {
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  std::vector<pt2> h(2 * p.size());
  size_t k = 0;
  auto cross = [](const pt2 &o, const pt2 &a, const pt2 &b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  };
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

/* The outline the view draws the box in (the hull of its mapped corners),
   at scale k of what it is now about its reference point moved to `at`. */
std::vector<pt2> outline_at(const std::vector<pt2> &now, const double ref[2], double k, const double at[2]) {
  std::vector<pt2> out;
  for (const pt2 &p : now) out.push_back({at[0] + k * (p[0] - ref[0]), at[1] + k * (p[1] - ref[1])});
  return out;
}

/* The nearest place in the frame, in steps of kIsoStep, at which the view
   at scale k meets nothing; false when there is none. */
const double kIsoStep = 0.5;
bool clear_place(const std::vector<std::vector<pt2>> &obstacles, const std::vector<pt2> &now, const double ref[2],
                 double k, const double frame[4], double at[2]) {
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  for (const pt2 &p : now)
    box[0] = std::fmin(box[0], p[0]), box[1] = std::fmin(box[1], p[1]), box[2] = std::fmax(box[2], p[0]),
    box[3] = std::fmax(box[3], p[1]);
  const int nx = static_cast<int>((frame[2] - frame[0] - k * (box[2] - box[0])) / kIsoStep);
  const int ny = static_cast<int>((frame[3] - frame[1] - k * (box[3] - box[1])) / kIsoStep);
  if (nx < 0 || ny < 0) return false;
  double best = 1e300;
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j) {
      // The reference point that puts the outline's lower left at this step.
      const double trial[2] = {frame[0] + i * kIsoStep - k * (box[0] - ref[0]),
                               frame[1] + j * kIsoStep - k * (box[1] - ref[1])};
      const double d = std::hypot(trial[0] - ref[0], trial[1] - ref[1]);
      if (d >= best || meets_obstacle(obstacles, outline_at(now, ref, k, trial))) continue;
      best = d, at[0] = trial[0], at[1] = trial[1];
    }
  return best < 1e300;
}

}  // namespace

void sheet_keep_mr_iso_view_clear(tag_t drawing) {
  sheet_context *ctx = sheet_ctx();
  const tag_t view = ctx->mr_iso_view;
  if (view == NULL_TAG) return;
  double ref[2];
  if (UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref)) != 0) return;
  std::vector<pt2> corners;
  const double *b = ctx->mr_iso_box;
  for (int i = 0; i < 8; ++i) {
    const double p[3] = {b[i & 1 ? 3 : 0], b[i & 2 ? 4 : 1], b[i & 4 ? 5 : 2]};
    double model[3], at[2];
    sheet_box_model_point(p, model);
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, model, at)) != 0) return;
    corners.push_back({at[0], at[1]});
  }
  const std::vector<pt2> now = convex_hull(corners);
  bool read = false;
  const std::vector<std::vector<pt2>> obstacles = read_obstacles(drawing, &read);
  if (!read || !meets_obstacle(obstacles, now)) return;
  // The frame holds the view as it stands, when the view was set larger.
  double frame[4];
  std::memcpy(frame, ctx->mr_iso_frame, sizeof frame);
  for (const pt2 &p : now)
    frame[0] = std::fmin(frame[0], p[0]), frame[1] = std::fmin(frame[1], p[1]), frame[2] = std::fmax(frame[2], p[0]),
    frame[3] = std::fmax(frame[3], p[1]);
  // Moved at its size (its settings give its scale).
  double at[2];
  if (!clear_place(obstacles, now, ref, 1, frame, at)) return;
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, at));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
}

const sheet_insert_view_passes kSheetInsertViewPasses = {sheet_insert_view_frame, sheet_insert_view_center_lines,
                                                         sheet_insert_view_hidden_objects, sheet_insert_view_place};

int sheet_import_mr_view(tag_t drawing, tag_t *top_view, tag_t *front_view, const int mr_layers[SHEET_LAYER_LIST_MAX],
                   int elec_switch, elec_edm_record *const *batch, double view_min[3], double view_max[3],
                   int view_set, const double mr_min[3], const double mr_max[3], tag_t edm_top_view,
                   tag_t edm_iso_view, int dir_code, int group) {
  *top_view = *front_view = NULL_TAG;
  sheet_ctx()->have_drawn_box = 0;
  sheet_ctx()->mr_front_view = NULL_TAG;
  if (!read_view_settings(s_views)) return 0;
  if (drawing == NULL_TAG) {
    uc1601("import_mr_view draw_tag is unll,err!", 1);
    return 0;
  }
  if (view_set != 5) {
    uc1601(" 位置错误--number_modl ", 1);
    return 0;
  }
  insert_view_plan plan;
  plan.drawing = drawing;
  plan.mr_layers = mr_layers;
  plan.elec_switch = elec_switch;
  plan.batch = batch;
  plan.elec_count = batch_count(batch);
  plan.edm_top_view = edm_top_view, plan.edm_iso_view = edm_iso_view;
  plan.dir_code = dir_code, plan.group = group;
  for (int k = 0; k < 3; ++k) {
    plan.view_min[k] = plan.mr_min[k] = std::fmin(mr_min[k], mr_max[k]);
    plan.view_max[k] = plan.mr_max[k] = std::fmax(mr_min[k], mr_max[k]);
  }
  const sheet_edition *edition = sheet_ctx()->edition;
  const sheet_insert_view_passes &passes =
      edition && edition->insert_views ? *edition->insert_views : kSheetInsertViewPasses;
  if (!passes.frame(&plan)) return 0;
  plan.inserts = kept_inserts(sheet_ctx(), group);
  if (!passes.center_lines(&plan) || !passes.hidden_objects(&plan)) return 0;
  const int placed = passes.place(&plan);
  *top_view = plan.top_view, *front_view = plan.front_view;
  if (!placed) return 0;
  sheet_context *ctx = sheet_ctx();
  for (int k = 0; k < 3; ++k) {
    view_min[k] = ctx->drawn_min[k] = plan.view_min[k];
    view_max[k] = ctx->drawn_max[k] = plan.view_max[k];
  }
  ctx->have_drawn_box = 1;
  ctx->mr_front_view = plan.front_view;
  return 1;
}
