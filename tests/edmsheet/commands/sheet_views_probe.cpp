// sheet_views_probe: one EDM sheet of the displayed part's insert (the solid
// marked IS_MR) and each other visible solid as its electrode, made by the
// sheet's view and dimension builders in the run's order: the model views,
// the sheet from the template, the insert views with their centre lines, the
// EDM points, the position dimensions of the first electrode and the front
// view's height ordinates of the insert and of the electrode, the top
// view's ordinates, and the electrode's own top, front and side views (in
// the sheet's frame for them, showing the electrode alone, as the sheet
// does) with their check ordinates and body offsets. What the
// builders hand back goes to the listing window. For the scenarios of the
// builders until the run drives them itself; the sheet then gets the run's
// layout pass.
#include <cmath>
#include <cstdio>
#include <vector>

#include "check_sheet_views.h"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_dialog_state.h"
#include "sheet_elec_view_rules.h"
#include "sheet_elec_views.h"
#include "sheet_place.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

void say(const char *text) {
  UF_UI_open_listing_window();
  UF_UI_write_listing_window(text);
}

bool visible_solid(tag_t body) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0 || subtype != UF_solid_body_subtype) return false;
  if (UF_MODL_ask_body_type(body, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) return false;
  UF_OBJ_disp_props_t p{};
  return UF_OBJ_ask_display_properties(body, &p) == 0 && p.blank_status == UF_OBJ_NOT_BLANKED;
}

int layer_of(tag_t object) {
  UF_OBJ_disp_props_t p{};
  UF_OBJ_ask_display_properties(object, &p);
  return p.layer;
}

/* The EDM sheet's frame of an electrode's own views: its size, centre and
   the gap between the views, from the sheet's settings. */
struct elec_frame {
  double bound_x = 0, bound_y = 0, point_x = 0, point_y = 0, space = 0;
};

bool read_elec_frame(elec_frame *f) {
  const struct {
    const char *key;
    double *value;
  } keys[] = {
      {"elec_top_and_front_view_bound_x:", &f->bound_x}, {"elec_top_and_front_view_bound_y:", &f->bound_y},
      {"elec_top_and_front_view_point_x:", &f->point_x}, {"elec_top_and_front_view_point_y:", &f->point_y},
      {"elec_top_and_front_view_space:", &f->space},
  };
  for (const auto &k : keys)
    if (!read_config_value(k.key, k.value, sheet_settings_file())) return false;
  return true;
}

/* The electrode's top view (the model view the EDM sheet takes for its
   burn direction), the front view below it and the side view to its
   right, in the frame the EDM sheet gives its electrode views: one scale
   for the three that fills the frame with its gap between them, each view
   showing the electrode alone (and the EDM point its check ordinates start
   from) and bounded round its box, as the sheet shows them. views: top,
   front, side. false when one cannot be made. */
bool place_elec_views(tag_t drawing, const elec_edm_record *rec, tag_t point, tag_t views[3]) {
  elec_frame f;
  const elec_dir_views *row = sheet_elec_dir_views_of(rec->elec_dir);
  if (!read_elec_frame(&f) || !row) return false;
  const tag_t top_model = sheet_model_view_named(row->top_view);
  if (top_model == NULL_TAG) return false;
  const double *lo = rec->elec_box_min, *hi = rec->elec_box_max;
  const double w = std::fabs(hi[row->width_axis] - lo[row->width_axis]);
  const double h = std::fabs(hi[row->height_axis] - lo[row->height_axis]);
  const double d = std::fabs(hi[row->depth_axis] - lo[row->depth_axis]);
  const double s = check_view_scale(f.bound_x, f.bound_y, f.space, w, h, d);
  if (!(s > 0)) return false;
  const double across = (w + d) * s + f.space, up = (h + d) * s + f.space;
  const double top_at[2] = {f.point_x - across / 2 + w * s / 2, f.point_y + up / 2 - h * s / 2};
  const double below_at[2] = {top_at[0], f.point_y - up / 2 + d * s / 2};
  const double beside_at[2] = {f.point_x + across / 2 - d * s / 2, top_at[1]};
  views[0] = sheet_place_elec_view(drawing, top_model, NULL_TAG, 0, rec->elec_tag, point, s, lo, hi, top_at);
  if (views[0] == NULL_TAG) return false;
  views[1] = sheet_place_elec_view(drawing, NULL_TAG, views[0], UF_DRAW_project_below, rec->elec_tag, point, s, lo,
                                   hi, below_at);
  views[2] = sheet_place_elec_view(drawing, NULL_TAG, views[0], UF_DRAW_project_right, rec->elec_tag, point, s, lo,
                                   hi, beside_at);
  return views[1] != NULL_TAG && views[2] != NULL_TAG;
}

/* What the probe's steps share: the scene's insert and electrodes, their
   records, the insert's box, and the drawing and views made on it. */
struct probe_state {
  tag_t insert = NULL_TAG;
  std::vector<tag_t> elecs;
  std::vector<elec_edm_record> recs;
  std::vector<elec_edm_record *> batch;   // the records, closed by nullptr
  double mr_min[3], mr_max[3];
  int dir_code = 0;
  tag_t drawing = NULL_TAG, top = NULL_TAG, front = NULL_TAG;
  double vmin[3], vmax[3];
  std::vector<tag_t> points;   // the EDM point of each electrode
  edm_dim_side side{}, front_side{};
};

/* The insert (marked IS_MR) and the other visible solids, the electrodes,
   each analysed as the run analyses it. */
bool find_scene(probe_state &p) {
  tag_t part = UF_PART_ask_display_part();
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    if (!visible_solid(b)) continue;
    char mark[FRAME_ATTR_TEXT_BUFSIZE];
    if (read_obj_string_att(b, "IS_MR", mark) == 1) p.insert = b;
    else p.elecs.push_back(b);
  }
  if (p.insert == NULL_TAG || p.elecs.empty()) {
    say("sheet_views_probe: no insert or no electrode\n");
    return false;
  }
  p.recs.resize(p.elecs.size());
  for (size_t i = 0; i < p.elecs.size(); ++i) {
    char msg[256] = "";
    if (analy_elec_data_new(p.elecs[i], &p.recs[i], layer_of(p.elecs[i]), static_cast<int>(p.elecs.size()),
                            static_cast<int>(i) + 1, 1, 1, 1, msg) != 1) {
      say("sheet_views_probe: an electrode cannot be analysed\n");
      return false;
    }
    p.batch.push_back(&p.recs[i]);
  }
  p.batch.push_back(nullptr);
  return true;
}

/* The sheet context as the run sets it for one insert in the WCS; the
   insert's box. The WCS. */
bool set_up_context(probe_state &p, sheet_context &ctx, tag_t *wcs) {
  if (MY_obj_box(p.insert, p.mr_min, p.mr_max) != 1) return false;
  UF_CSYS_ask_wcs(wcs);
  // A frame that cannot be read (reported) would measure every ordinate
  // from nothing: the run stops, as the sheet run does.
  if (!get_wcs_math_csys_dat(*wcs, &ctx.math)) {
    say("sheet_views_probe: the WCS's frame cannot be read\n");
    return false;
  }
  ctx.mr_layers[0] = layer_of(p.insert);
  // The insert as the run boxes it (the sample keeps it on the electrodes' layer).
  ctx.mr_solids[0] = p.insert;
  ctx.mr_solid_count = 1;
  ctx.use_note_color = 1;
  init_sheet_note_colours(&ctx.colours);
  read_config_edm_descr(&ctx.spark_defaults);
  return true;
}

/* The drawing named after the first electrode with the insert's top and
   front views, and the EDM points the run would make on the electrode
   layers. */
bool insert_drawing(probe_state &p, sheet_context &ctx, tag_t wcs) {
  tag_t edm_top = NULL_TAG, edm_iso = NULL_TAG, elec_top = NULL_TAG;
  if (!sheet_create_edm_model_views(wcs, &edm_top, &edm_iso, &elec_top, &p.dir_code)) return false;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_OBJ_ask_name(p.elecs[0], name) != 0) {
    say("sheet_views_probe: the electrode's name cannot be asked\n");
    return false;
  }
  if (!sheet_import_dra(name, "M-01", "INSERT", &p.drawing)) return false;
  if (!sheet_import_mr_view(p.drawing, &p.top, &p.front, ctx.mr_layers, 1, p.batch.data(), p.vmin, p.vmax, 5,
                            p.mr_min, p.mr_max, edm_top, edm_iso, p.dir_code, 0))
    return false;
  for (size_t i = 0; i < p.elecs.size(); ++i) {
    tag_t point = NULL_TAG;
    UF_CURVE_create_point(p.recs[i].elec_point, &point);
    UF_OBJ_set_layer(point, p.recs[i].layer_info[0]);
    p.points.push_back(point);
  }
  return true;
}

/* The insert views' EDM dimensions and ordinates: the front view's, the
   top view's from the sheet origin, and the front view's heights measured
   from the sheet origin, as the run makes them when electrodes are
   measured from the origin. */
bool insert_dimensions(probe_state &p, sheet_context &ctx) {
  if (!sheet_fill_count_codebars(p.elecs[0])) return false;
  if (!sheet_create_mr_top_edm_dim(p.top, p.mr_min, p.mr_max, p.points[0], &p.side, p.dir_code)) return false;
  if (!sheet_create_mr_front_edm_dim(p.front, p.mr_min, p.mr_max, p.batch[0], p.points[0], &p.front_side,
                                     p.dir_code))
    return false;
  mr_box_edges front_edges;
  if (!sheet_ask_mr_layer_box_edges_front(ctx.mr_layers, p.mr_min, p.mr_max, &front_edges, &p.insert, 1, &ctx.math))
    return false;
  if (!sheet_create_mr_front_ord(p.front, p.vmin, p.vmax, &front_edges, p.mr_min, p.mr_max, &p.front_side,
                                 p.points[0], p.recs[0].elec_dir))
    return false;
  if (!sheet_create_mr_front_elec_top_line_ord(p.front, p.vmin, p.vmax, &p.front_side, p.points[0],
                                               p.recs[0].elec_dir, p.batch[0], p.dir_code))
    return false;
  mr_box_edges top_edges;
  if (!sheet_ask_mr_layer_box_edges(ctx.mr_layers, p.mr_min, p.mr_max, &top_edges, &p.insert, 1, &ctx.math))
    return false;
  mr_compute_rate_points no_points{};
  const int count = static_cast<int>(p.elecs.size());
  if (!sheet_create_mr_top_ord(p.top, p.vmin, p.vmax, &top_edges, &no_points, p.mr_min, p.mr_max, &p.side, count,
                               p.batch.data(), nullptr, &ctx.math))
    return false;
  edm_dim_side csys_side{};
  mr_compute_rate_points no_anchors{};
  return sheet_create_mr_front_ord_csys(p.front, p.vmin, p.vmax, &front_edges, &no_anchors, p.mr_min, p.mr_max,
                                        &csys_side, count, p.batch.data(), p.dir_code);
}

/* The first electrode's own views: its top view with a front view below
   and a side view beside it, checked from its EDM point, and the body's
   offsets from its box on the top view. */
bool first_electrode_views(probe_state &p) {
  tag_t elec_views[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
  elec_edm_record &rec = p.recs[0];
  if (!place_elec_views(p.drawing, &rec, p.points[0], elec_views)) {
    say("sheet_views_probe: the electrode's views cannot be placed\n");
    return false;
  }
  const tag_t elec_view = elec_views[0], elec_front = elec_views[1], elec_side = elec_views[2];
  if (!sheet_create_elec_chcek_top_or(elec_view, p.points[0], &rec) ||
      !sheet_create_elec_chcek_front_or(elec_front, p.points[0], &rec) ||
      !sheet_create_elec_chcek_right_or(elec_side, p.points[0], &rec))
    return false;
  mr_box_edges box_edges, body_edges;
  if (!analy_elec_top(&rec.elec_tag, 1, rec.elec_box_min, rec.elec_box_max, &box_edges) ||
      !analy_elec_top(&rec.elec_tag, 1, rec.elec_body_min, rec.elec_body_max, &body_edges))
    return false;
  return sheet_create_elec_body_offset_dim(p.drawing, elec_view, rec.elec_dir, 3, rec.elec_box_min, rec.elec_box_max,
                                           rec, &box_edges, &body_edges, 0);
}

int probe(void) {
  sheet_context_scope scope;
  sheet_context &ctx = scope.ctx;
  probe_state p;
  tag_t wcs = NULL_TAG;
  if (!find_scene(p) || !set_up_context(p, ctx, &wcs) || !insert_drawing(p, ctx, wcs) || !insert_dimensions(p, ctx) ||
      !first_electrode_views(p))
    return 0;
  // The sheet laid out as the run lays out its sheets at the end, the
  // insert's views carrying its notes.
  const tag_t note_views[2] = {p.top, p.front};
  sheet_remove_unfilled_barcodes();
  sheet_layout_pass(p.drawing, note_views, 2);
  char line[256];
  std::snprintf(line, sizeof line, "orientation %d, top sides %d %d, front side %d, EDM point (%.3f, %.3f, %.3f)\n",
                p.dir_code, p.side.flag[0], p.side.flag[1], p.front_side.flag[0], p.recs[0].elec_point[0],
                p.recs[0].elec_point[1], p.recs[0].elec_point[2]);
  say(line);
  return 1;
}

}  // namespace

extern "C" KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  if (!probe()) say("sheet_views_probe: stopped\n");
  UF_terminate();
}
