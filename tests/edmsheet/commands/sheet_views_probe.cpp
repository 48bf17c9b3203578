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

int probe(void) {
  sheet_context_scope scope;
  sheet_context &ctx = scope.ctx;
  tag_t part = UF_PART_ask_display_part();
  tag_t insert = NULL_TAG;
  std::vector<tag_t> elecs;
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    if (!visible_solid(b)) continue;
    char mark[FRAME_ATTR_TEXT_BUFSIZE];
    if (read_obj_string_att(b, "IS_MR", mark) == 1) insert = b;
    else elecs.push_back(b);
  }
  if (insert == NULL_TAG || elecs.empty()) {
    say("sheet_views_probe: no insert or no electrode\n");
    return 0;
  }
  std::vector<elec_edm_record> recs(elecs.size());
  std::vector<elec_edm_record *> batch;
  for (size_t i = 0; i < elecs.size(); ++i) {
    char msg[256] = "";
    if (analy_elec_data_new(elecs[i], &recs[i], layer_of(elecs[i]), static_cast<int>(elecs.size()),
                            static_cast<int>(i) + 1, 1, 1, 1, msg) != 1) {
      say("sheet_views_probe: an electrode cannot be analysed\n");
      return 0;
    }
    batch.push_back(&recs[i]);
  }
  batch.push_back(nullptr);

  double mr_min[3], mr_max[3];
  if (MY_obj_box(insert, mr_min, mr_max) != 1) return 0;
  tag_t wcs = NULL_TAG;
  UF_CSYS_ask_wcs(&wcs);
  get_wcs_math_csys_dat(wcs, &ctx.math);
  ctx.mr_layers[0] = layer_of(insert);
  // The insert as the run boxes it (the sample keeps it on the electrodes' layer).
  ctx.mr_solids[0] = insert;
  ctx.mr_solid_count = 1;
  ctx.use_note_color = 1;
  init_sheet_note_colours(&ctx.colours);
  read_config_edm_descr(&ctx.spark_defaults);

  tag_t edm_top = NULL_TAG, edm_iso = NULL_TAG, elec_top = NULL_TAG;
  int dir_code = 0;
  if (!sheet_create_edm_model_views(wcs, &edm_top, &edm_iso, &elec_top, &dir_code)) return 0;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_OBJ_ask_name(elecs[0], name) != 0) {
    say("sheet_views_probe: the electrode's name cannot be asked\n");
    return 0;
  }
  tag_t drawing = NULL_TAG;
  if (!sheet_import_dra(name, "M-01", "INSERT", &drawing)) return 0;
  tag_t top = NULL_TAG, front = NULL_TAG;
  double vmin[3], vmax[3];
  if (!sheet_import_mr_view(drawing, &top, &front, ctx.mr_layers, 1, batch.data(), vmin, vmax, 5, mr_min, mr_max,
                      edm_top, edm_iso, dir_code, 0))
    return 0;
  // The EDM points the run would make on the electrode layers.
  std::vector<tag_t> points;
  for (size_t i = 0; i < elecs.size(); ++i) {
    tag_t p = NULL_TAG;
    UF_CURVE_create_point(recs[i].elec_point, &p);
    UF_OBJ_set_layer(p, recs[i].layer_info[0]);
    points.push_back(p);
  }
  sheet_fill_count_codebars(elecs[0]);
  edm_dim_side side{};
  if (!sheet_create_mr_top_edm_dim(top, mr_min, mr_max, points[0], &side, dir_code)) return 0;
  edm_dim_side front_side{};
  if (!sheet_create_mr_front_edm_dim(front, mr_min, mr_max, batch[0], points[0], &front_side, dir_code)) return 0;
  mr_box_edges front_edges;
  if (!sheet_ask_mr_layer_box_edges_front(ctx.mr_layers, mr_min, mr_max, &front_edges, &insert, 1, &ctx.math))
    return 0;
  if (!sheet_create_mr_front_ord(front, vmin, vmax, &front_edges, mr_min, mr_max, &front_side, points[0],
                           recs[0].elec_dir))
    return 0;
  if (!sheet_create_mr_front_elec_top_line_ord(front, vmin, vmax, &front_side, points[0], recs[0].elec_dir, batch[0],
                                         dir_code))
    return 0;
  // The top view's ordinates from the sheet origin.
  mr_box_edges top_edges;
  if (!sheet_ask_mr_layer_box_edges(ctx.mr_layers, mr_min, mr_max, &top_edges, &insert, 1, &ctx.math))
    return 0;
  mr_compute_rate_points no_points{};
  if (!sheet_create_mr_top_ord(top, vmin, vmax, &top_edges, &no_points, mr_min, mr_max, &side,
                         static_cast<int>(elecs.size()), batch.data(), nullptr, &ctx.math))
    return 0;
  // The front view's heights measured from the sheet origin, as the run
  // makes them when electrodes are measured from the origin.
  edm_dim_side csys_side{};
  mr_compute_rate_points no_anchors{};
  if (!sheet_create_mr_front_ord_csys(front, vmin, vmax, &front_edges, &no_anchors, mr_min, mr_max, &csys_side,
                                static_cast<int>(elecs.size()), batch.data(), dir_code))
    return 0;
  // The first electrode's own views: its top view with a front view below
  // and a side view beside it, checked from its EDM point, and the body's
  // offsets from its box on the top view.
  tag_t elec_views[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
  if (!place_elec_views(drawing, &recs[0], points[0], elec_views)) {
    say("sheet_views_probe: the electrode's views cannot be placed\n");
    return 0;
  }
  const tag_t elec_view = elec_views[0], elec_front = elec_views[1], elec_side = elec_views[2];
  if (!sheet_create_elec_chcek_top_or(elec_view, points[0], &recs[0]) ||
      !sheet_create_elec_chcek_front_or(elec_front, points[0], &recs[0]) ||
      !sheet_create_elec_chcek_right_or(elec_side, points[0], &recs[0]))
    return 0;
  mr_box_edges box_edges, body_edges;
  if (!analy_elec_top(&recs[0].elec_tag, 1, recs[0].elec_box_min, recs[0].elec_box_max, &box_edges) ||
      !analy_elec_top(&recs[0].elec_tag, 1, recs[0].elec_body_min, recs[0].elec_body_max, &body_edges))
    return 0;
  if (!sheet_create_elec_body_offset_dim(drawing, elec_view, recs[0].elec_dir, 3, recs[0].elec_box_min,
                                   recs[0].elec_box_max, recs[0], &box_edges, &body_edges, 0))
    return 0;
  // The sheet laid out as the run lays out its sheets at the end, the
  // insert's views carrying its notes.
  const tag_t note_views[2] = {top, front};
  sheet_remove_unfilled_barcodes();
  sheet_layout_pass(drawing, note_views, 2);
  char line[256];
  std::snprintf(line, sizeof line, "orientation %d, top sides %d %d, front side %d, EDM point (%.3f, %.3f, %.3f)\n",
                dir_code, side.flag[0], side.flag[1], front_side.flag[0], recs[0].elec_point[0], recs[0].elec_point[1],
                recs[0].elec_point[2]);
  say(line);
  return 1;
}

}  // namespace

extern "C" KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  if (!probe()) say("sheet_views_probe: stopped\n");
  UF_terminate();
}
