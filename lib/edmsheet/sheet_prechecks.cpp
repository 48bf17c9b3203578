/* The checks before and at the start of a sheet run: inserts and electrodes
   present on their layers, electrodes named, EDM-direction faces with their
   touch points, centring sphere diameters and Z points, the insert origin,
   and the shop system's order and drawing numbers. Findings go to the
   listing window first; then the check stops, asks or goes on. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

/* Unnamed electrodes listed at most; more still make the check fail. */
const size_t kNameListMax = 500;
/* Lines of each sphere-diameter list. */
const size_t kDiameterLinesMax = 256;

/* The solids (objects of solid type) on a layer, in the layer's order. */
std::vector<tag_t> layer_solid_objects(int layer) {
  std::vector<tag_t> out;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_solid_type) out.push_back(object);
  }
  return out;
}

bool read_texts(const char *const *keys, int count, char texts[][FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < count; ++i)
    if (!read_lang_text(keys[i], texts[i], SHEET_CATALOGUE)) return false;
  return true;
}

void write_line(const char *format, int a) {
  char line[FRAME_TEXT_BUFSIZE];
  std::snprintf(line, sizeof line, format, a);
  MY_write_listing_window(line);
}

/* A body as the user can find it: its name, or, without one, its tag and
   the corners of its box. */
std::string body_label(tag_t body) {
  char name[UF_OBJ_NAME_BUFSIZE];
  if (MY_read_object_name(body, name) > 0 && name[0] != '\0') return std::string("\"") + name + "\"";
  char text[160];
  double box[6];
  if (UF_MODL_ask_bounding_box(body, box) == 0)
    std::snprintf(text, sizeof text, "#%u, 从 (%.3f, %.3f, %.3f) 到 (%.3f, %.3f, %.3f)", (unsigned)body, box[0], box[1],
                  box[2], box[3], box[4], box[5]);
  else
    std::snprintf(text, sizeof text, "#%u", (unsigned)body);
  return text;
}

/* The inserts the user picked are the run's inserts, never electrodes, even
   when they share a layer with them and carry no name or marker. */
bool is_picked_insert(tag_t solid) {
  const sheet_solids *inserts = &sheet_run_state()->picked_inserts;
  for (int i = 0; i < inserts->count; ++i)
    if (inserts->tags[i] == solid) return true;
  return false;
}

/* An electrode that declares an EDM-direction face needs a touch point or
   tilted touch faces. */
bool lacks_touch_point(tag_t solid) {
  // (a refused look-up is reported: the run's end then says it failed)
  int type = 0;
  if (UF_CALL(UF_ATTR_find_attribute(solid, UF_ATTR_integer, "SOLID_HAVE_EDM_DIR_FACE", &type)) != 0 || type == 0)
    return false;
  if (UF_CALL(UF_ATTR_find_attribute(solid, UF_ATTR_integer, "HAVE_SLANTED_TOUCH_PLANE", &type)) == 0 && type != 0)
    return false;
  return !sheet_has_real_attr(solid, "s_x") || !sheet_has_real_attr(solid, "s_y") || !sheet_has_real_attr(solid, "s_z");
}

int ask_quit_for_touch_points(const std::vector<std::pair<tag_t, int>> &solids) {
  bool found = false;
  for (const auto &entry : solids) {
    if (!lacks_touch_point(entry.first)) continue;
    char line[FRAME_TEXT_BUFSIZE + UF_OBJ_NAME_BUFSIZE + 160];
    std::snprintf(line, sizeof line,
                  "\n第 %d 层中有电极 (%s) 设定了 “放电方向面” 但没有没定 “单边碰数点”或“电极的EDM碰数面”, 请检查是否安全!",
                  entry.second, body_label(entry.first).c_str());
    MY_write_listing_window(line);
    found = true;
  }
  if (found &&
      MY_ask_yes_back_no("有电极设定了 “放电方向面” 但没有没定 “单边碰数点”或“电极的EDM碰数面”, 有安全隐患，是否退出?") == 1)
    return 0;
  return 1;
}

int object_layer(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.layer;
}

bool has_name(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE];
  return MY_read_object_name(object, name) > 0;
}

bool s_name_texts_read = false;

/* The name check's texts are read once per sheet context. */
bool read_name_check_texts(void) {
  bool &read = sheet_context_record(s_name_texts_read, "prechecks.name_texts");
  if (read) return true;
  const char *const keys[] = {"check_elec_nam_01:", "check_elec_nam_02:", "check_elec_nam_03:"};
  char texts[3][FRAME_TEXT_BUFSIZE];
  if (!read_texts(keys, 3, texts)) return false;
  read = true;
  return true;
}

/* One unnamed solid: its layer and how to find it. */
struct unnamed_solid {
  int layer;
  tag_t body;
};

int report_unnamed(std::vector<unnamed_solid> solids, size_t unnamed) {
  if (unnamed == 0) return 1;
  std::stable_sort(solids.begin(), solids.end(),
                   [](const unnamed_solid &a, const unnamed_solid &b) { return a.layer < b.layer; });
  for (const unnamed_solid &s : solids) {
    char line[FRAME_TEXT_BUFSIZE + UF_OBJ_NAME_BUFSIZE + 160];
    std::snprintf(line, sizeof line, "\n第 %d 层中的实体 %s 没有命名.", s.layer, body_label(s.body).c_str());
    MY_write_listing_window(line);
  }
  uc1601("有实体没有命名, 请查看窗口信息.", 1);
  return 0;
}

void add_unique_line(std::vector<std::string> *lines, const char *line) {
  if (lines->size() >= kDiameterLinesMax) return;
  if (std::find(lines->begin(), lines->end(), line) == lines->end()) lines->push_back(line);
}

bool origin_of_run(double origin[3]) {
  const sheet_run *run = sheet_run_state();
  if (run->state.use_wcs) {
    std::memcpy(origin, run->ctx.math.origin, sizeof(double) * 3);
  } else {
    origin[0] = origin[1] = origin[2] = 0.0;
  }
  return true;
}

/* The origin and box in the sheet system when the WCS switch is on, the box
   re-sorted; false when a mapping fails. */
bool origin_and_box_in_sheet(const double origin[3], const double box_min[3], const double box_max[3], double o[3],
                             double lo[3], double hi[3]) {
  const sheet_run *run = sheet_run_state();
  if (!run->state.use_wcs) {
    std::memcpy(o, origin, sizeof(double) * 3);
    std::memcpy(lo, box_min, sizeof(double) * 3);
    std::memcpy(hi, box_max, sizeof(double) * 3);
    return true;
  }
  double a[3], b[3];
  const math_csys_record *m = &run->ctx.math;
  if (!MY_map_point_abs_to_csys(m->origin, m->matrix, origin, o) || !MY_map_point_abs_to_csys(m->origin, m->matrix, box_min, a) ||
      !MY_map_point_abs_to_csys(m->origin, m->matrix, box_max, b))
    return false;
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(a[i], b[i]);
    hi[i] = std::max(a[i], b[i]);
  }
  return true;
}

const char *const kXyHint = "提示: EDM的原点的XY不在模仁实体的顶点、边的中点或实体的中心上";
const char *const kZHint = "提示: EDM的原点的Z不在模仁实体的最高或最低位置上";

/* The XY test, then the Z test, each only when switched on; the hint of the
   first that fails. */
bool origin_passes(const double origin[3], const double box_min[3], const double box_max[3], double tol, char *hint) {
  const sheet_run *run = sheet_run_state();
  if (run->state.check_edm_ori_xy && !is_point_at_box_corner_xy(origin, box_min, box_max, tol)) {
    MY_copy_text(hint, FRAME_TEXT_BUFSIZE, kXyHint);
    return false;
  }
  if (run->state.check_edm_ori_z && !is_point_at_box_z_level(origin, box_min, box_max, tol)) {
    MY_copy_text(hint, FRAME_TEXT_BUFSIZE, kZHint);
    return false;
  }
  return true;
}

}  // namespace

/* ---- Checks of the OK step ------------------------------------------------- */

int check_mr_have_soli(const int mr_layers[SHEET_LAYER_LIST_MAX]) {
  const char *const keys[] = {"check_mr_have_soli_01:", "check_mr_have_soli_02:"};
  char texts[2][FRAME_TEXT_BUFSIZE];
  if (!read_texts(keys, 2, texts)) return 0;
  const sheet_run *run = sheet_run_state();
  int found = 0, visible = 0;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && mr_layers[i] != 0; ++i) {
    for (tag_t solid : layer_solid_objects(mr_layers[i])) {
      ++found;
      MY_set_line_width(solid, 2);
      if (run->state.change_mr_solid_color) UF_CALL(UF_OBJ_set_color(solid, run->state.mr_solid_color));
      if (sheet_is_visible(solid)) visible = 1;
    }
  }
  if (visible) return 1;
  uc1601(found ? texts[1] : texts[0], 1);
  return 0;
}

int check_elec_layer_have_soli(int first_layer, int last_layer) {
  const char *const keys[] = {"check_elec_layer_have_soli_01:", "check_elec_layer_have_soli_02:"};
  char texts[2][FRAME_TEXT_BUFSIZE];
  if (!read_texts(keys, 2, texts)) return 0;
  if (last_layer < first_layer) {
    uc1601(texts[0], 1);
    return 0;
  }
  int found = 0;
  for (int layer = first_layer; layer <= last_layer; ++layer) {
    bool seen = false;
    for (tag_t solid : layer_solid_objects(layer)) {
      ++found;
      if (sheet_is_visible(solid)) seen = true;
    }
    if (seen) return 1;
  }
  uc1601(found ? texts[1] : texts[0], 1);
  return 0;
}

int check_layer_elec_edm_dir_face_touch(int first_layer, int last_layer) {
  std::vector<std::pair<tag_t, int>> solids;
  for (int layer = first_layer; layer <= last_layer; ++layer)
    for (tag_t solid : layer_solid_objects(layer))
      if (sheet_is_layer_elec_solid(solid) && !is_picked_insert(solid)) solids.push_back({solid, layer});
  return ask_quit_for_touch_points(solids);
}

int check_elec_edm_dir_face_touch(const tag_t *elecs, int count) {
  std::vector<std::pair<tag_t, int>> solids;
  for (int i = 0; i < count; ++i)
    if (elecs[i] != NULL_TAG) solids.push_back({elecs[i], object_layer(elecs[i])});
  return ask_quit_for_touch_points(solids);
}

int check_elec_nam(int first_layer, int last_layer) {
  if (!read_name_check_texts()) return 0;
  if (last_layer < first_layer) return 1;
  std::vector<unnamed_solid> solids;
  size_t unnamed = 0;
  for (int layer = first_layer; layer <= last_layer; ++layer)
    for (tag_t solid : layer_solid_objects(layer)) {
      if (!sheet_is_layer_elec_solid(solid) || is_picked_insert(solid) || has_name(solid)) continue;
      if (solids.size() < kNameListMax) solids.push_back({layer, solid});
      ++unnamed;
    }
  return report_unnamed(solids, unnamed);
}

int check_sel_elec_nam(const tag_t *elecs, int count) {
  if (!read_name_check_texts()) return 0;
  std::vector<unnamed_solid> solids;
  size_t unnamed = 0;
  for (int i = 0; i < count; ++i) {
    tag_t solid = elecs[i];
    if (solid == NULL_TAG || !sheet_is_solid_body(solid) || !sheet_is_visible(solid)) continue;
    const double volume = sheet_box_volume(solid);
    if (volume < 0) return 0;   // not measured (listed): no crumb the check may pass over
    if (volume <= 6.0 || is_picked_insert(solid) || has_name(solid)) continue;
    if (solids.size() < kNameListMax) solids.push_back({object_layer(solid), solid});
    ++unnamed;
  }
  return report_unnamed(solids, unnamed);
}

/* ---- Checks of the run ----------------------------------------------------- */

int check_elec_fz_sphere_dia(const elec_edm_record *list) {
  double on = 0;
  if (!sheet_read_setting("require_elec_fz_sphere_dia_note:", &on, SHEET_CONFIG_EDM_SHEET_AUTO)) return 0;
  if (on == 0) return 1;
  std::vector<std::string> missing, different;
  bool have_ref = false;
  int ref_layer = 0;
  double ref_dia = 0;
  char line[FRAME_TEXT_BUFSIZE];
  for (const elec_edm_record *e = list; e; e = e->next) {
    double dia = 0;
    int layer = e->layer_info[0];
    if (!read_obj_real_att(e->elec_tag, "ELEC_FZ_SPHERE_DIA", &dia)) {
      std::snprintf(line, sizeof line, "\n第 %d 层中的电极没有设定分中球直径属性", layer);
      add_unique_line(&missing, line);
    } else if (!have_ref) {
      have_ref = true;
      ref_layer = layer;
      ref_dia = dia;
    } else if (dia != ref_dia) {
      std::snprintf(line, sizeof line, "\n第 %d 层中的电极分中球直径(%f)与第 %d 层中的分中球直径(%f)不同", ref_layer, ref_dia,
                    layer, dia);
      add_unique_line(&different, line);
    }
  }
  for (const std::string &l : missing) MY_write_listing_window(l.c_str());
  for (const std::string &l : different) MY_write_listing_window(l.c_str());
  if (!missing.empty() && MY_ask_yes_back_no("所选到的电极没有设定EDM分中球直径, 是否退出检查?") == 1) return 0;
  if (!different.empty() && MY_ask_yes_back_no("所选到的电极有不同的EDM分中球直径, 是否退出检查?") == 1) return 0;
  return 1;
}

int check_elec_fz_z_axis_point(const elec_edm_record *list) {
  int all = 1;
  for (const elec_edm_record *e = list; e; e = e->next) {
    if (sheet_has_real_attr(e->elec_tag, "ELEC_FZ_Z_AXIS_PT_X")) continue;
    write_line("\n第 %d 层没有火花机Z轴分中点", e->layer_info[0]);
    all = 0;
  }
  return all;
}

int is_point_at_box_corner_xy(const double origin[3], const double box_min[3], const double box_max[3], double tol) {
  double o[3], lo[3], hi[3];
  if (!origin_and_box_in_sheet(origin, box_min, box_max, o, lo, hi)) return 0;
  double xs[3] = {lo[0], (lo[0] + hi[0]) / 2, hi[0]};
  double ys[3] = {lo[1], (lo[1] + hi[1]) / 2, hi[1]};
  // The nine points: four corners, four edge middles and the centre.
  for (double x : xs)
    for (double y : ys)
      if (MY_equal_in_tol(o[0], x, tol) && MY_equal_in_tol(o[1], y, tol)) return 1;
  return 0;
}

int is_point_at_box_z_level(const double origin[3], const double box_min[3], const double box_max[3], double tol) {
  double o[3], lo[3], hi[3];
  if (!origin_and_box_in_sheet(origin, box_min, box_max, o, lo, hi)) return 0;
  return MY_equal_in_tol(o[2], hi[2], tol) || MY_equal_in_tol(o[2], lo[2], tol);
}

int hint_edm_origin_position(const double box_min[3], const double box_max[3], double tol, char *hint) {
  hint[0] = '\0';
  const sheet_run *run = sheet_run_state();
  if (run->switches.group_mode) {
    // Each group's origin against the group's own box; the first failing
    // test of the first failing group gives the hint.
    for (int g = 0; g < run->group_count; ++g) {
      const mr_group_data *group = &run->group_data[g];
      if (!origin_passes(group->csys_math.origin, group->box_min, group->box_max, tol, hint)) return 0;
    }
    return 1;
  }
  double origin[3];
  origin_of_run(origin);
  return origin_passes(origin, box_min, box_max, tol, hint) ? 1 : 0;
}
