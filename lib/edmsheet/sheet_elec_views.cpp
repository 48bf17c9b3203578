/* The electrode's own views on an EDM sheet: its top view along the burn
   direction with a side view projected from it in one configured frame, its
   isometric view in another, and the check dimensions on the top and side
   views; and the electrode top C view in its own frame. Only the electrode
   (and, in the C view, the points at its EDM position) shows: the other
   objects of its layer are erased from the views. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "sheet_elec_view_rules.h"
#include "sheet_elec_views.h"
#include "sheet_context.h"
#include "sheet_steps.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* Margin round the electrode box of the top and side views, and of the top
   C view; the iso view's square grows by the same 5. */
const double kViewMargin = 5;
const double kCViewMargin = 15;
/* The least gap between top and side view that leaves room for the step
   dimensions between them. */
const double kStepGap = 8;

struct body_view_settings {
  bool read = false;
  double bound_x, bound_y, point_x, point_y, space;
  double iso_bound_x, iso_bound_y, iso_point_x, iso_point_y;
  double sheet_high, sheet_width;
  int iso, top_side, check_dim_type, own_solid_hidden;
  char texts[3][FRAME_TEXT_BUFSIZE];
};
body_view_settings s_body;

bool read_body_view_settings(body_view_settings &v) {
  if (v.read && sheet_family_keys("elec_views").loaded) return true;
  double iso = 0, top_side = 0, own = 0;
  struct real_key {
    const char *key;
    double *value;
  } const keys[] = {
      {"elec_top_and_front_view_bound_x:", &v.bound_x},
      {"elec_top_and_front_view_bound_y:", &v.bound_y},
      {"elec_top_and_front_view_point_x:", &v.point_x},
      {"elec_top_and_front_view_point_y:", &v.point_y},
      {"elec_top_and_front_view_space:", &v.space},
      {"elec_iso_view_bound_x:", &v.iso_bound_x},
      {"elec_iso_view_bound_y:", &v.iso_bound_y},
      {"elec_iso_view_point_x:", &v.iso_point_x},
      {"elec_iso_view_point_y:", &v.iso_point_y},
      {"edm_sheet_high:", &v.sheet_high},
      {"edm_sheet_width:", &v.sheet_width},
      {"require_elec_iso_view:", &iso},
      {"require_elec_top_side_check_view:", &top_side},
      {"elec_check_view_hidden_line_disp:", &own},
  };
  for (const real_key &k : keys)
    if (!sheet_read_setting(k.key, k.value, sheet_settings_file())) return false;
  // 0 or any other number (1e308 too), as the run driver reads it
  if (!sheet_read_nonzero("elec_top_check_dim_type:", &v.check_dim_type, sheet_settings_file())) return false;
  const char *text_keys[3] = {"elec_body_view_and_di_01:", "elec_body_view_and_di_02:", "elec_body_view_and_di_03:"};
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(text_keys[i], v.texts[i], sheet_catalogue())) return false;
  v.iso = iso != 0, v.top_side = top_side != 0;
  v.own_solid_hidden = own != 0;
  v.read = sheet_family_keys("elec_views").loaded = true;
  return true;
}

int layer_of(tag_t object) {
  UF_OBJ_disp_props_t p{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &p)) == 0 ? p.layer : 0;
}

/* The shown objects of the electrode's layer that its views leave out:
   points, lines, arcs, splines, coordinate systems, planes and other solid
   bodies; keep(point) spares the points it accepts. false when the list
   cannot grow or the layer cannot be walked (reported). */
template <typename Keep>
bool erase_list(tag_t elec, int layer, Keep keep_point, std::vector<tag_t> *out) {
  tag_t object = NULL_TAG;
  int code = 0;
  while ((code = UF_CALL(UF_LAYER_cycle_by_layer(layer, &object))) == 0 && object != NULL_TAG) {
    if (object == elec) continue;
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    bool kind = type == UF_point_type || type == UF_line_type || type == UF_circle_type || type == UF_spline_type ||
                type == UF_coordinate_system_type || type == UF_plane_type ||
                (type == UF_solid_type && subtype == UF_solid_body_subtype);
    if (!kind) continue;
    // Blanked objects go too: the run blanks the inserts while the quick
    // box stands in for them and shows them again at its end.
    if (type == UF_point_type && keep_point(object)) continue;
    try {
      out->push_back(object);
    } catch (const std::bad_alloc &) {
      return false;
    }
  }
  // a walk the host broke off leaves objects of the layer in the view
  return code == 0;
}

/* Only the electrode's layer shows in the view (so that the layers the run
   gives back at its end stay out of it), and the erase list is taken out of
   it. */
void erase_in_view(tag_t view, int layer, const std::vector<tag_t> &erase) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) != 0) return;
  int visibility[256];
  if (UF_CALL(uc6446(name, visibility)) == 0) {
    for (int i = 0; i < 256; ++i) visibility[i] = i + 1 == layer;
    UF_CALL(uc6447(name, visibility));
  }
  for (tag_t object : erase) UF_CALL(uc6400(name, object));
}

/* The display of an electrode view: hidden lines removed and dashed (or
   invisible), thin lines, edges hidden by the solid itself as asked;
   removal left as the view has it when keep_removal. */
void set_elec_view_display(tag_t view, bool hidden_invisible, bool own_solid, bool keep_removal) {
  UF_DRAW_view_prfs_t d{};
  if (UF_CALL(UF_DRAW_ask_view_display(view, &d)) != 0) return;
  MY_adjust_drf_prefs_by_release(&d);
  if (!keep_removal) d.hidden_line_removal = 1;
  d.hidden_line_font = hidden_invisible ? 0 : 2;
  d.hidden_line_width = 2;
  d.visible_line_font = 1;
  d.visible_line_width = 2;
  d.edges_hidden_by_own_solid = static_cast<char>(own_solid);
  d.smooth_edges = 0, d.silhouettes = 0, d.virtual_intersections = 0;
  UF_CALL(UF_DRAW_set_view_display(view, &d));
}

/* The sheet rectangle of the box corners (all eight) on the view. With a
   matrix the corners are the box's in those axes (an electrode's own box),
   each taken to the model: the two model corners of such a box do not
   span it along the absolute axes, and the rectangle of their absolute box
   would change shape with the electrode's turn. */
void mapped_rect(tag_t view, const double c1[3], const double c2[3], double rect[4],
                 const double *own_matrix = nullptr) {
  rect[0] = rect[1] = 1e300, rect[2] = rect[3] = -1e300;
  const double zero[3] = {0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const double corner[3] = {i & 1 ? c2[0] : c1[0], i & 2 ? c2[1] : c1[1], i & 4 ? c2[2] : c1[2]};
    double p[3], at[2] = {0, 0};
    if (own_matrix)
      MY_map_point_csys_to_abs(zero, own_matrix, corner, p);
    else
      std::memcpy(p, corner, sizeof p);
    UF_CALL(UF_VIEW_map_model_to_drawing(view, p, at));
    rect[0] = std::fmin(rect[0], at[0]), rect[1] = std::fmin(rect[1], at[1]);
    rect[2] = std::fmax(rect[2], at[0]), rect[3] = std::fmax(rect[3], at[1]);
  }
}

/* Bounds the view by the rectangle (fitted by sheet_fit_view_to_solid_box when
   it runs off the sheet) and moves it so that the rectangle's centre, the
   electrode's, stands at the given place. c1, c2: absolute box corners. */
void bound_and_place(tag_t drawing, tag_t view, double scale, double rect[4], const double c1[3], const double c2[3],
                     double sheet_width, double sheet_high, const double centre[2]) {
  const bool fitted = rect[0] <= 0 || rect[1] <= 0 || rect[2] >= sheet_width || rect[3] >= sheet_high;
  if (fitted) {
    sheet_fit_view_to_solid_box(drawing, view, scale, rect[2] - rect[0], rect[3] - rect[1], c1, c2, sheet_width,
                          sheet_high);
  } else {
    UF_CALL(UF_DRAW_define_view_manual_rect(view, rect));
  }
  // The view moves so that the electrode, not what the model view centred
  // on when imported, stands at its place.
  double ref[2] = {0, 0}, mid[3], at[2] = {0, 0};
  UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref));
  for (int k = 0; k < 3; ++k) mid[k] = (c1[k] + c2[k]) / 2;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, mid, at));
  double to[2] = {centre[0] + ref[0] - at[0], centre[1] + ref[1] - at[1]};
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, to));
  double placed[4];
  sheet_moved_border(rect, fitted, at, centre, placed);
  sheet_clip_view_to_sheet(view, sheet_width, sheet_high, placed);
}

/* What one of the three body-view builders hands the shared procedure. */
struct body_view_job {
  tag_t elec;
  tag_t keep_point;              // a point of the layer the views still show (the check ordinates' origin)
  int dir;                       // direction code (the check dimensions')
  tag_t top_model, iso_model;    // model views; null: found by name below
  const char *top_name, *iso_name;
  double w, h, d;                // top view width and height, depth of the side view
  double c1[3], c2[3];           // absolute box corners
  const double *own_matrix;      // set: the rectangles come from own_lo, own_hi in these axes
  double own_lo[3], own_hi[3];
  double gap;
  bool hidden_invisible;         // hidden lines invisible in the views
};

/* The rectangle of the job's electrode box on the view. */
void job_rect(tag_t view, const body_view_job &job, double rect[4]) {
  if (job.own_matrix)
    mapped_rect(view, job.own_lo, job.own_hi, rect, job.own_matrix);
  else
    mapped_rect(view, job.c1, job.c2, rect);
}

enum class body_edition { plain, site, dist };

/* 1 when the edition keeps an electrode view's automatic update on until
   the view was first updated (the top view) or placed (side and iso). */
bool late_auto_update_off() {
  const sheet_edition *edition = sheet_ctx()->edition;
  return edition && edition->elec_views_late_auto_update_off;
}

/* The imported view at the sheet centre with the erase list out of it and
   its display, at the scale. Its automatic update is switched off at once,
   or after its first update with update_then_off (else the caller switches
   it off). */
tag_t import_elec_view(tag_t drawing, tag_t model_view, int layer, const std::vector<tag_t> &erase, double scale,
                       bool hidden_invisible, bool own_solid, bool late_off = false, bool update_then_off = false) {
  const body_view_settings &v = s_body;
  UF_DRAW_view_info_t info{};   // defined even when the host cannot initialise it
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  info.view_scale = 0.01;
  double at[2] = {v.sheet_width / 2, v.sheet_high / 2};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model_view, at, &info, &view)) != 0) return NULL_TAG;
  if (!late_off) UF_CALL(UF_DRAW_set_auto_update(view, false));
  erase_in_view(view, layer, erase);
  set_elec_view_display(view, hidden_invisible, own_solid, false);
  UF_CALL(UF_DRAW_set_view_scale(view, scale));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  if (late_off && update_then_off) UF_CALL(UF_DRAW_set_auto_update(view, false));
  return view;
}

/* The top, side and iso views and the check dimensions; check(drawing,
   top, side, projection) makes the dimensions. 1 when done, 0 after the
   message. */
template <typename Check>
int make_body_views(body_view_job &job, Check check) {
  const body_view_settings &v = s_body;
  if (!v.iso && !v.top_side) return 1;
  tag_t drawing = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) {
    uc1601("没有打开的图纸, 不能生成电极视图!", 1);
    return 0;
  }
  int layer = layer_of(job.elec);
  UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER));
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (layer > 0 && layer != work) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
  std::vector<tag_t> erase;
  if (!erase_list(job.elec, layer, [&job](tag_t point) { return point == job.keep_point; }, &erase)) {
    uc1601(v.texts[0], 1);
    return 0;
  }

  elec_view_layout layout{};
  if (v.top_side) {
    if (!sheet_layout_elec_views(v.bound_x, v.bound_y, v.point_x, v.point_y, job.gap, job.w, job.h, job.d, &layout)) {
      uc1601("电极的尺寸为零, 不能生成电极视图!", 1);
      return 0;
    }
    if (job.top_model == NULL_TAG) job.top_model = sheet_model_view_named(job.top_name);
    if (job.top_model == NULL_TAG) {
      uc1601(v.texts[1], 1);
      return 0;
    }
  }
  double iso_scale = 1;
  if (v.iso) {
    double l = sheet_elec_iso_length(job.w, job.h, job.d);
    iso_scale = l > 0 ? std::fmin(v.iso_bound_x, v.iso_bound_y) / l : 1;
    if (job.iso_model == NULL_TAG) job.iso_model = sheet_model_view_named(job.iso_name);
    if (job.iso_model == NULL_TAG) {
      uc1601(v.texts[2], 1);
      return 0;
    }
  }
  UF_CALL(UF_DRAW_set_border_display(false));

  tag_t top = NULL_TAG, side = NULL_TAG;
  const bool late_off = late_auto_update_off();
  if (v.top_side) {
    top = import_elec_view(drawing, job.top_model, layer, erase, layout.scale, job.hidden_invisible, v.own_solid_hidden,
                           late_off, true);
    if (top != NULL_TAG) {
      double rect[4];
      job_rect(top, job, rect);
      rect[0] -= kViewMargin, rect[1] -= kViewMargin, rect[2] += kViewMargin, rect[3] += kViewMargin;
      bound_and_place(drawing, top, layout.scale, rect, job.c1, job.c2, v.sheet_width, v.sheet_high,
                      layout.top_centre);
      double at[2] = {v.sheet_width / 2, v.sheet_high / 2};
      if (UF_CALL(UF_DRAW_add_orthographic_view(drawing, top, layout.projection, at, &side)) == 0) {
        if (!late_off) UF_CALL(UF_DRAW_set_auto_update(side, false));
        erase_in_view(side, layer, erase);
        set_elec_view_display(side, job.hidden_invisible, v.own_solid_hidden, false);
        UF_CALL(UF_DRAW_update_one_view(drawing, side));
        job_rect(side, job, rect);
        rect[0] -= kViewMargin, rect[1] -= kViewMargin, rect[2] += kViewMargin, rect[3] += kViewMargin;
        bound_and_place(drawing, side, layout.scale, rect, job.c1, job.c2, v.sheet_width, v.sheet_high,
                        layout.side_centre);
        if (late_off) UF_CALL(UF_DRAW_set_auto_update(side, false));
      } else {
        side = NULL_TAG;
      }
    }
  }
  if (v.iso) {
    tag_t iso = import_elec_view(drawing, job.iso_model, layer, erase, iso_scale, job.hidden_invisible, false, late_off);
    if (iso != NULL_TAG) {
      double a[2] = {0, 0}, b[2] = {0, 0};
      UF_CALL(UF_VIEW_map_model_to_drawing(iso, job.c1, a));
      UF_CALL(UF_VIEW_map_model_to_drawing(iso, job.c2, b));
      double cx = (a[0] + b[0]) / 2, cy = (a[1] + b[1]) / 2;
      double r = MY_point_dist(job.c1, job.c2) * iso_scale / 2 + kViewMargin;
      double rect[4] = {cx - r, cy - r, cx + r, cy + r};
      const double centre[2] = {v.iso_point_x, v.iso_point_y};
      bound_and_place(drawing, iso, iso_scale, rect, job.c1, job.c2, v.sheet_width, v.sheet_high, centre);
      if (late_off) UF_CALL(UF_DRAW_set_auto_update(iso, false));
    }
  }
  // The views are made; without both of them no check dimension can stand.
  if (!v.top_side) return 1;
  if (top == NULL_TAG || side == NULL_TAG) {
    uc1601("电极的上视图或侧视图无法生成, 不能标注检查尺寸!", 1);
    return 0;
  }
  return check(drawing, top, side, layout.projection);
}

/* w, h, d of the box corners along the axes of the direction code's row. */
void row_extents(const elec_dir_views *row, const double lo[3], const double hi[3], body_view_job *job) {
  job->w = std::fabs(hi[row->width_axis] - lo[row->width_axis]);
  job->h = std::fabs(hi[row->height_axis] - lo[row->height_axis]);
  job->d = std::fabs(hi[row->depth_axis] - lo[row->depth_axis]);
}

/* The C view's settings: the switch until it is on once, then the frame. */
struct c_view_settings {
  bool on = false, frame_read = false;
  double bound_x, bound_y, point_x, point_y, sheet_high, sheet_width;
  char texts[2][FRAME_TEXT_BUFSIZE];
};
c_view_settings s_c_view;

}  // namespace

int sheet_elec_body_view_and_di(tag_t elec, elec_edm_record *rec) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null", 1);
    return 0;
  }
  if (!read_body_view_settings(s_body)) return 0;
  if (!s_body.iso && !s_body.top_side) return 1;
  const elec_dir_views *row = sheet_elec_dir_views_of(rec->elec_dir);
  if (!row) {
    uc1601("analy elec body dir err", 1);
    return 0;
  }
  const sheet_context *ctx = sheet_ctx();
  body_view_job job{};
  job.elec = elec, job.dir = rec->elec_dir;
  job.top_name = row->top_view, job.iso_name = row->iso_view;
  std::memcpy(job.c1, rec->elec_box_min, sizeof job.c1);
  std::memcpy(job.c2, rec->elec_box_max, sizeof job.c2);
  row_extents(row, job.c1, job.c2, &job);
  job.gap = s_body.space;
  if (ctx->elec_view_check_dims && job.gap < kStepGap) job.gap = kStepGap;
  job.hidden_invisible = ctx->no_hidden_lines != 0;
  elec_edm_record copy = *rec;
  // The check ordinates hang on the EDM point: the views keep it shown.
  tag_t point = NULL_TAG;
  if (s_body.check_dim_type != 0) {
    if (!find_edm_point(&point, &copy, copy.layer_info[0])) return 0;
    job.keep_point = point;
  }
  return make_body_views(job, [&](tag_t drawing, tag_t top, tag_t side, int projection) {
    if (s_body.check_dim_type == 0)
      return sheet_create_elec_check_dim(drawing, top, side, copy.elec_dir, projection, copy.elec_box_min,
                                   copy.elec_box_max, copy);
    if (!sheet_create_elec_chcek_top_or(top, point, &copy)) return 0;
    return projection == ELEC_SIDE_BELOW ? sheet_create_elec_chcek_front_or(side, point, &copy)
                                         : sheet_create_elec_chcek_right_or(side, point, &copy);
  });
}

int sheet_elec_body_view_and_di_side(tag_t elec, elec_edm_record *rec, tag_t elec_top_view, int site_code) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null", 1);
    return 0;
  }
  if (!read_body_view_settings(s_body)) return 0;
  if (!s_body.iso && !s_body.top_side) return 1;
  const elec_dir_views *row = sheet_elec_dir_views_of(rec->elec_dir);
  if (!row) {
    uc1601("analy elec body dir err", 1);
    return 0;
  }
  const sheet_context *ctx = sheet_ctx();
  body_view_job job{};
  job.elec = elec, job.dir = rec->elec_dir;
  job.top_model = elec_top_view;
  job.top_name = "EDM_ELEC_TOP_VIEW", job.iso_name = row->iso_view;
  std::memcpy(job.c1, rec->elec_box_min, sizeof job.c1);
  std::memcpy(job.c2, rec->elec_box_max, sizeof job.c2);
  double a[3], b[3];
  MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, rec->elec_box_min, a);
  MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, rec->elec_box_max, b);
  job.w = std::fabs(b[0] - a[0]), job.h = std::fabs(b[1] - a[1]), job.d = std::fabs(b[2] - a[2]);
  job.gap = s_body.space;
  job.hidden_invisible = false;   // this edition always dashes them
  elec_edm_record copy = *rec;
  return make_body_views(job, [&](tag_t drawing, tag_t top, tag_t side, int projection) {
    if (sheet_check_dir_site_code(site_code, copy.elec_dir))
      return sheet_create_elec_check_dim_csys(drawing, top, side, copy.elec_dir, projection, copy.elec_box_min,
                                        copy.elec_box_max, copy);
    return sheet_create_elec_check_dim(drawing, top, side, copy.elec_dir, projection, copy.elec_box_min,
                                 copy.elec_box_max, copy);
  });
}

int sheet_elec_body_view_and_di_dist(tag_t elec, elec_dist_record *rec) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null", 1);
    return 0;
  }
  if (!read_body_view_settings(s_body)) return 0;
  if (!s_body.iso && !s_body.top_side) return 1;
  const sheet_context *ctx = sheet_ctx();
  body_view_job job{};
  // The run made the electrode's views before its first sheet; they are
  // looked up among the part's model views by their orientation.
  model_view_entry *views = nullptr;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t view = UF_OBJ_cycle_objs_in_part(part, UF_view_type, NULL_TAG); view != NULL_TAG;
       view = UF_OBJ_cycle_objs_in_part(part, UF_view_type, view)) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(view, &type, &subtype)) == 0 && subtype == UF_view_model_subtype)
      sheet_add_modl_view_to_list_tail(&views, view);
  }
  int found = sheet_ask_elec_top_and_iso_view(rec, views, &job.top_model, &job.iso_model);
  sheet_free_model_view_list(&views);
  if (!found) return 0;
  job.elec = elec;
  const double zero[3] = {0, 0, 0};
  MY_map_point_csys_to_abs(zero, rec->box_matrix, rec->elec_box_min, job.c1);
  MY_map_point_csys_to_abs(zero, rec->box_matrix, rec->elec_box_max, job.c2);
  job.own_matrix = rec->box_matrix;
  std::memcpy(job.own_lo, rec->elec_box_min, sizeof job.own_lo);
  std::memcpy(job.own_hi, rec->elec_box_max, sizeof job.own_hi);
  job.w = std::fabs(rec->elec_box_max[0] - rec->elec_box_min[0]);
  job.h = std::fabs(rec->elec_box_max[1] - rec->elec_box_min[1]);
  job.d = std::fabs(rec->elec_box_max[2] - rec->elec_box_min[2]);
  job.gap = s_body.space;
  job.hidden_invisible = ctx->no_hidden_lines != 0;
  elec_dist_record copy = *rec;
  return make_body_views(job, [&](tag_t drawing, tag_t top, tag_t side, int projection) {
    return sheet_create_elec_check_dim_dist(drawing, top, side, projection, copy.elec_box_min, copy.elec_box_max, copy);
  });
}

tag_t sheet_place_elec_view(tag_t drawing, tag_t model_view, tag_t base, int projection, tag_t elec, tag_t keep_point,
                            double scale, const double c1[3], const double c2[3], const double centre[2]) {
  if (!read_body_view_settings(s_body)) return NULL_TAG;
  const int layer = layer_of(elec);
  std::vector<tag_t> erase;
  if (!erase_list(elec, layer, [keep_point](tag_t point) { return point == keep_point; }, &erase)) return NULL_TAG;
  const body_view_settings &v = s_body;
  UF_CALL(UF_DRAW_set_border_display(false));
  tag_t view = NULL_TAG;
  if (base == NULL_TAG) {
    view = import_elec_view(drawing, model_view, layer, erase, scale, false, v.own_solid_hidden);
  } else {
    double at[2] = {v.sheet_width / 2, v.sheet_high / 2};
    if (UF_CALL(UF_DRAW_add_orthographic_view(drawing, base, projection, at, &view)) != 0) return NULL_TAG;
    UF_CALL(UF_DRAW_set_auto_update(view, false));
    erase_in_view(view, layer, erase);
    set_elec_view_display(view, false, v.own_solid_hidden, false);
    UF_CALL(UF_DRAW_update_one_view(drawing, view));
  }
  if (view == NULL_TAG) return NULL_TAG;
  double rect[4];
  mapped_rect(view, c1, c2, rect);
  rect[0] -= kViewMargin, rect[1] -= kViewMargin, rect[2] += kViewMargin, rect[3] += kViewMargin;
  bound_and_place(drawing, view, scale, rect, c1, c2, v.sheet_width, v.sheet_high, centre);
  return view;
}

namespace {

/* The C view's switch and frame: 1 on (read), 0 off, -1 for a missing
   setting or catalogue text. */
int read_c_view_settings(c_view_settings &v) {
  if (!v.on) {
    double on = 0;
    if (!sheet_read_setting("require_elec_top_c_view:", &on, sheet_settings_file())) return -1;
    if (on == 0) return 0;
    v.on = true;
  }
  if (v.frame_read) return 1;
  struct real_key {
    const char *key;
    double *value;
  } const keys[] = {
      {"elec_top_c_view_bound_x:", &v.bound_x}, {"elec_top_c_view_bound_y:", &v.bound_y},
      {"elec_top_c_view_point_x:", &v.point_x}, {"elec_top_c_view_point_y:", &v.point_y},
      {"edm_sheet_high:", &v.sheet_high},       {"edm_sheet_width:", &v.sheet_width},
  };
  for (const real_key &k : keys)
    if (!sheet_read_setting(k.key, k.value, sheet_settings_file())) return -1;
  if (!read_lang_text("create_elec_top_c_vie_01:", v.texts[0], sheet_catalogue()) ||
      !read_lang_text("create_elec_top_c_vie_02:", v.texts[1], sheet_catalogue()))
    return -1;
  v.frame_read = true;
  return 1;
}

/* Only the electrode's layer (and the work layer) active; what the view
   must not show of that layer into erase, the points at the electrode's
   touch point (two decimals) kept. False when the list cannot be made. */
bool c_view_layer_and_erase(tag_t elec, const elec_edm_record *rec, int *layer, std::vector<tag_t> *erase) {
  *layer = layer_of(elec);
  UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER));
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (*layer > 0 && *layer != work) UF_CALL(UF_LAYER_set_status(*layer, UF_LAYER_ACTIVE_LAYER));
  const double *site = rec->have_att_side_pt ? rec->att_side_pt : rec->elec_point;
  auto at_site = [site](tag_t point) {
    double p[3];
    if (UF_CURVE_ask_point_data(point, p) != 0) return false;
    for (int k = 0; k < 3; ++k)
      if (MY_round_to_decimals(p[k], 2) != MY_round_to_decimals(site[k], 2)) return false;
    return true;
  };
  return erase_list(elec, *layer, at_site, erase);
}

/* The C view's model view and scale for the electrode's box a..b in the
   sheet frame: the top view (or the edition's) fitted to the frame along
   its two axes, else the iso view by the box's diagonal. 1; 0 when the
   edition refuses (reported), -1 when it has no view (not yet said). */
int c_view_model_and_scale(const elec_edm_record *rec, const c_view_settings &v, tag_t edm_top_view,
                           tag_t edm_iso_view, int site_code, const double a[3], const double b[3], tag_t *model,
                           double *scale) {
  const double dx = std::fabs(b[0] - a[0]), dy = std::fabs(b[1] - a[1]), dz = std::fabs(b[2] - a[2]);
  bool along_z = sheet_check_dir_site_code(site_code, sheet_box_direction_of_elec(rec)) != 0;
  *model = along_z ? edm_top_view : edm_iso_view;
  double across = dx, up = dy;
  const sheet_edition *edition = sheet_ctx()->edition;
  if (edition && edition->top_c_view) {
    int axes[2] = {0, 1};
    if (!edition->top_c_view(rec, model, axes)) return 0;
    if (*model == NULL_TAG) return -1;
    const double extent[3] = {dx, dy, dz};
    across = extent[axes[0]], up = extent[axes[1]];
    along_z = true;
  }
  double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
  *scale = along_z ? std::fmin(up > 0 ? v.bound_y / up : 1e9, across > 0 ? v.bound_x / across : 1e9)
                   : (diagonal > 0 ? std::fmin(v.bound_x, v.bound_y) / diagonal : 1);
  if (!(*scale > 0) || *scale >= 1e9) *scale = 1;
  return 1;
}

/* The C view's bounds on the sheet and the model points of its box's
   diagonal: in a turned frame the frame box's corners a..b, else the
   record's box along the absolute axes. */
void c_view_bounds(tag_t view, const elec_edm_record *rec, bool in_frame, const double a[3], const double b[3],
                   double rect[4], double c1[3], double c2[3]) {
  if (in_frame) {
    rect[0] = rect[1] = 1e300, rect[2] = rect[3] = -1e300;
    for (int i = 0; i < 8; ++i) {
      const double corner[3] = {i & 1 ? b[0] : a[0], i & 2 ? b[1] : a[1], i & 4 ? b[2] : a[2]};
      double at[2];
      sheet_map_box_point_to_drawing(view, corner, at);
      rect[0] = std::fmin(rect[0], at[0]), rect[1] = std::fmin(rect[1], at[1]);
      rect[2] = std::fmax(rect[2], at[0]), rect[3] = std::fmax(rect[3], at[1]);
    }
    sheet_box_model_point(a, c1);
    sheet_box_model_point(b, c2);
  } else {
    mapped_rect(view, rec->elec_box_min, rec->elec_box_max, rect);
    std::memcpy(c1, rec->elec_box_min, sizeof(double) * 3);
    std::memcpy(c2, rec->elec_box_max, sizeof(double) * 3);
  }
  rect[0] -= kCViewMargin, rect[1] -= kCViewMargin, rect[2] += kCViewMargin, rect[3] += kCViewMargin;
}

}  // namespace

int sheet_create_elec_top_c_vie(tag_t elec, elec_edm_record *rec, tag_t edm_top_view, tag_t edm_iso_view, int site_code) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null", 1);
    return 0;
  }
  c_view_settings &v = s_c_view;
  const int on = read_c_view_settings(v);
  if (on <= 0) return on == 0 ? 1 : 0;
  const sheet_context *ctx = sheet_ctx();
  int layer = 0;
  std::vector<tag_t> erase;
  if (!c_view_layer_and_erase(elec, rec, &layer, &erase)) {
    uc1601(v.texts[0], 1);
    return 0;
  }
  // Sizes in the sheet frame: in a turned frame the electrode's box along
  // its axes (the record's box is the one round it along the absolute axes,
  // which grows and shrinks with the turn).
  const bool in_frame = sheet_boxes_in_frame();
  double a[3], b[3];
  if (in_frame) {
    sheet_box_of_elec(rec, a, b);
  } else {
    MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, rec->elec_box_min, a);
    MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, rec->elec_box_max, b);
  }
  tag_t model = NULL_TAG;
  double scale = 1;
  const int chosen = c_view_model_and_scale(rec, v, edm_top_view, edm_iso_view, site_code, a, b, &model, &scale);
  if (chosen <= 0) {
    if (chosen < 0) uc1601(v.texts[1], 1);
    return 0;
  }

  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  UF_CALL(UF_DRAW_set_border_display(false));
  UF_DRAW_view_info_t info{};   // defined even when the host cannot initialise it
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  info.view_scale = 0.01;
  double centre[2] = {v.sheet_width / 2, v.sheet_high / 2};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model, centre, &info, &view)) != 0) return 1;
  const bool late_off = late_auto_update_off();
  if (!late_off) UF_CALL(UF_DRAW_set_auto_update(view, false));
  erase_in_view(view, layer, erase);
  set_elec_view_display(view, ctx->no_hidden_lines != 0, true, true);
  UF_CALL(UF_DRAW_set_view_scale(view, scale));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  if (late_off) UF_CALL(UF_DRAW_set_auto_update(view, false));
  double rect[4], c1[3], c2[3];
  c_view_bounds(view, rec, in_frame, a, b, rect, c1, c2);
  const double place[2] = {v.point_x, v.point_y};
  bound_and_place(drawing, view, scale, rect, c1, c2, v.sheet_width, v.sheet_high, place);
  return 1;
}
