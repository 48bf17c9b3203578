/* The model views the EDM sheets import: the insert's top, isometric and
   electrode-side views of the sheet coordinate system with its orientation
   code, the views along tilted electrodes, and the fall-back fit of a drawing
   view. Views made by an earlier run with the same orientation are found
   again and used, so repeated runs do not pile up views. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "sheet_builders.h"
#include "sheet_context.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

/* How a sheet orientation is shown: the standard view turned into place. */
struct view_orientation {
  int dir_code;
  const char *standard_view;
  char top_axis;        // 'X', 'Y' or 'Z': absolute axis of the top view's turn
  double top_angle;     // degrees
  char iso_axis1;
  double iso_angle1;
  char iso_axis2;
  double iso_angle2;
  char turn_over_axis;  // the electrode-side view: the top view turned by 180 degrees about it
};

const view_orientation kOrientations[] = {
    // code  standard   top        iso first   iso second  turn-over
    {101, "TOP", 'Z', 0, 'Z', 0, 'Z', 0, 'Y'},
    {102, "TOP", 'Z', -90, 'Z', -90, 'Z', 0, 'X'},
    {103, "TOP", 'Z', -180, 'Z', -180, 'Z', 0, 'Y'},
    {104, "TOP", 'Z', -270, 'Z', -270, 'Z', 0, 'X'},
    {201, "BOTTOM", 'Z', 0, 'Y', 180, 'Z', 180, 'Y'},
    {202, "BOTTOM", 'Z', -90, 'Y', -180, 'Z', -270, 'X'},
    {203, "BOTTOM", 'Z', -180, 'Y', -180, 'Z', 0, 'Y'},
    {204, "BOTTOM", 'Z', -270, 'Y', -180, 'Z', -90, 'X'},
    {301, "BACK", 'Y', 180, 'X', 90, 'Y', 0, 'Z'},
    {302, "BACK", 'Y', 270, 'X', 90, 'Y', 90, 'X'},
    {303, "BACK", 'Y', 0, 'X', 90, 'Y', 180, 'Z'},
    {304, "BACK", 'Y', 90, 'X', 90, 'Y', 270, 'X'},
    {401, "FRONT", 'Y', 0, 'X', 270, 'Y', 0, 'Z'},
    {402, "FRONT", 'Y', 90, 'X', 270, 'Y', 90, 'X'},
    {403, "FRONT", 'Y', 180, 'X', 270, 'Y', 180, 'Z'},
    {404, "FRONT", 'Y', 270, 'X', 270, 'Y', 270, 'X'},
    {501, "RIGHT", 'X', 90, 'Y', 270, 'X', 0, 'Y'},
    {502, "RIGHT", 'X', 0, 'Y', 270, 'X', -90, 'Z'},
    {503, "RIGHT", 'X', 270, 'Y', 270, 'X', -180, 'Y'},
    {504, "RIGHT", 'X', 180, 'Y', 270, 'X', -270, 'Z'},
    {601, "LEFT", 'X', 90, 'Y', 90, 'X', 0, 'Y'},
    {602, "LEFT", 'X', 0, 'Y', 90, 'X', -90, 'Z'},
    {603, "LEFT", 'X', 270, 'Y', 90, 'X', -180, 'Y'},
    {604, "LEFT", 'X', 180, 'Y', 90, 'X', -270, 'Z'},
};

/* Two orientations are one view when every value agrees within 0.005. */
const double kSameViewTol = 0.005;

const view_orientation *orientation_of(int dir_code) {
  for (const view_orientation &o : kOrientations)
    if (o.dir_code == dir_code) return &o;
  return nullptr;
}

void axis_vector(char axis, double out[3]) {
  out[0] = axis == 'X', out[1] = axis == 'Y', out[2] = axis == 'Z';
}

bool same_matrix(const double a[9], const double b[9]) {
  for (int i = 0; i < 9; ++i)
    if (std::fabs(a[i] - b[i]) > kSameViewTol) return false;
  return true;
}

bool is_model_view(tag_t object) {
  int type = 0, subtype = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_view_type &&
         subtype == UF_view_model_subtype;
}

/* The first model view of that name, or the null tag; a search the host
   fails is reported, so the sheet made without the view does not end as
   done. */
tag_t model_view_named(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG)
    if (is_model_view(object)) return object;
  return NULL_TAG;
}

/* Whether any object of the display part bears the name (a failed search,
   reported, answers no). */
bool name_taken(const char *name) {
  tag_t object = NULL_TAG;
  return UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG;
}

/* base + n with the smallest n >= 1 for which no view (views_only) or no
   object at all bears the name. */
void free_view_name(const char *base, const char *format, bool views_only, char name[UF_OBJ_NAME_BUFSIZE]) {
  for (int n = 1;; ++n) {
    std::snprintf(name, UF_OBJ_NAME_BUFSIZE, format, base, n);
    if (views_only ? model_view_named(name) == NULL_TAG : !name_taken(name)) return;
  }
}

/* A model view named base followed by digits (after an optional "_") whose
   orientation is matrix: one an earlier run made for this orientation. */
tag_t earlier_view_like(const char *base, const double matrix[9]) {
  tag_t part = UF_PART_ask_display_part();
  size_t length = std::strlen(base);
  for (tag_t v = UF_OBJ_cycle_objs_in_part(part, UF_view_type, NULL_TAG); v != NULL_TAG;
       v = UF_OBJ_cycle_objs_in_part(part, UF_view_type, v)) {
    if (!is_model_view(v)) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(v, name) <= 0 || std::strncmp(name, base, length) != 0) continue;
    const char *digits = name + length;
    if (*digits == '_') ++digits;
    if (*digits == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits)) continue;
    double m[9];
    if (uc6433(name, m) == 0 && same_matrix(m, matrix)) return v;
  }
  return NULL_TAG;
}

struct turn {
  char axis;
  double angle;
};

/* Puts the standard view in the work view, turns it and saves it under a
   free name of base; a view of base with the resulting orientation that
   already exists is taken instead, and the standard view is given back its
   orientation. 1 with *view set; 0 after the message. */
int save_turned_view(const char *standard_view, const turn *turns, int turn_count, const char *base,
                     const char *save_error, const char *find_error, tag_t *view) {
  double standard[9];
  UF_CALL(uc6464("", "", standard_view));
  bool have_standard = UF_CALL(uc6433(standard_view, standard)) == 0;
  const double origin[3] = {0, 0, 0};
  for (int i = 0; i < turn_count; ++i) {
    double axis[3];
    axis_vector(turns[i].axis, axis);
    UF_CALL(UF_VIEW_rotate_view_abs_csys(NULL_TAG, origin, axis, turns[i].angle, 1));
  }
  double turned[9];
  if (UF_CALL(UF_VIEW_ask_rotation(NULL_TAG, turned)) == 0) {
    tag_t earlier = earlier_view_like(base, turned);
    if (earlier != NULL_TAG) {
      if (have_standard) UF_CALL(uc6434(standard_view, UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, standard));
      *view = earlier;
      return 1;
    }
  }
  char name[UF_OBJ_NAME_BUFSIZE];
  free_view_name(base, "%s%d", true, name);
  if (UF_CALL(uc6450("", name, 0, 0)) != 0) {
    uc1601(save_error, 1);
    return 0;
  }
  *view = model_view_named(name);
  if (*view == NULL_TAG) {
    uc1601(find_error, 1);
    return 0;
  }
  return 1;
}

void show_model_display(void) {
  int state = 0;
  if (UF_CALL(UF_DRAW_ask_display_state(&state)) == 0 && state == 2) UF_CALL(UF_DRAW_set_display_state(1));
}

/* The view orientation that looks down a tilted electrode: X reversed, Y
   kept, from the rows of its box matrix. False after a failed call
   (reported): the matrix is then no orientation to look a view up by. */
bool elec_top_matrix(const double box_matrix[9], double out[9]) {
  const double x[3] = {-box_matrix[0], -box_matrix[1], -box_matrix[2]};
  return UF_CALL(UF_MTX3_initialize(x, box_matrix + 3, out)) == 0;
}

/* The isometric orientation made from a top orientation: 45 degrees about
   its Z axis, then 58 degrees about the top view's diagonal. False after a
   failed call (reported). */
bool elec_iso_matrix(const double top[9], double out[9]) {
  double diagonal[3] = {top[0] + top[3], top[1] + top[4], top[2] + top[5]};
  MY_unit_vector(diagonal, diagonal);
  double r1[9], r2[9], x1[3], y1[3], x2[3], y2[3];
  if (UF_CALL(UF_MTX3_rotate_about_axis(top + 6, 0.7853981633974477, r1)) != 0) return false;
  UF_MTX3_vec_multiply(top, r1, x1);
  UF_MTX3_vec_multiply(top + 3, r1, y1);
  if (UF_CALL(UF_MTX3_rotate_about_axis(diagonal, 1.0122909661567103, r2)) != 0) return false;
  UF_MTX3_vec_multiply(x1, r2, x2);
  UF_MTX3_vec_multiply(y1, r2, y2);
  return UF_CALL(UF_MTX3_initialize(x2, y2, out)) == 0;
}

const model_view_entry *listed_view_like(const model_view_entry *list, const double matrix[9]) {
  for (const model_view_entry *e = list; e; e = e->next)
    if (same_matrix(e->matrix, matrix)) return e;
  return nullptr;
}

/* Orients TOP by the matrix in the work view, saves it under a free name of
   base and lists the new view. 1, or 0 after the step's message. */
int make_listed_view(const char *base, const double matrix[9], model_view_entry **list, const char *orient_error,
                     const char *save_error, const char *find_error) {
  char name[UF_OBJ_NAME_BUFSIZE];
  free_view_name(base, "%s_%d", false, name);
  UF_CALL(uc6464("", "", "TOP"));
  double top[9];
  bool have_top = UF_CALL(uc6433("TOP", top)) == 0;
  if (UF_CALL(uc6434("TOP", UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, matrix)) != 0) {
    uc1601(orient_error, 1);
    return 0;
  }
  int saved = UF_CALL(uc6450("", name, 0, 0));
  // TOP itself stays the standard view whatever happened.
  if (have_top) UF_CALL(uc6434("TOP", UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, top));
  if (saved != 0) {
    uc1601(save_error, 1);
    return 0;
  }
  tag_t view = model_view_named(name);
  if (view == NULL_TAG) {
    uc1601(find_error, 1);
    return 0;
  }
  sheet_add_modl_view_to_list_tail(list, view);
  return 1;
}

}  // namespace

int sheet_edm_dir_code_of_matrix(const double matrix[9]) {
  double m[9];
  for (int i = 0; i < 9; ++i) m[i] = MY_round_to_decimals(matrix[i], 2) + 0.0;   // -0 compares as 0
  struct z_class {
    double z[3];
    int hundreds;
    int first, second;   // the matrix values whose 1 / -1 give the sub-code
  };
  const z_class classes[] = {
      {{0, 0, 1}, 100, 0, 1}, {{0, 0, -1}, 200, 0, 1}, {{0, 1, 0}, 300, 0, 2},
      {{0, -1, 0}, 400, 0, 2}, {{1, 0, 0}, 500, 4, 5}, {{-1, 0, 0}, 600, 4, 5},
  };
  for (const z_class &c : classes) {
    if (m[6] != c.z[0] || m[7] != c.z[1] || m[8] != c.z[2]) continue;
    if (m[c.first] == 1) return c.hundreds + 1;
    if (m[c.second] == 1) return c.hundreds + 2;
    if (m[c.first] == -1) return c.hundreds + 3;
    if (m[c.second] == -1) return c.hundreds + 4;
    return 0;
  }
  return 0;
}

tag_t sheet_model_view_named(const char *name) { return model_view_named(name); }

int sheet_create_edm_model_views(tag_t csys, tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view, int *dir_code) {
  show_model_display();
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix_tag = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_matrix_of_object(csys, &matrix_tag)) == 0) UF_CALL(UF_CSYS_ask_matrix_values(matrix_tag, matrix));
  *dir_code = sheet_edm_dir_code_of_matrix(matrix);
  *top_view = *iso_view = NULL_TAG;
  *elec_top_view = NULL_TAG;
  const view_orientation *o = orientation_of(*dir_code);
  if (!o) {
    uc1601("坐标系不垂直视图,将不能在图形区中出图!", 1);
    return 0;
  }
  const turn top_turns[] = {{o->top_axis, o->top_angle}};
  if (!save_turned_view(o->standard_view, top_turns, 1, "EDM_TOP_VIEW", "Save modl_view_name View err",
                        "查找 modl_view 视图错误", top_view))
    return 0;
  const turn iso_turns[] = {{o->iso_axis1, o->iso_angle1}, {o->iso_axis2, o->iso_angle2}};
  if (!save_turned_view("tfr-iso", iso_turns, 2, "EDM_ISO_VIEW", "Save modl_view_name ISO View err",
                        "查找 modl_iso_view 视图错误", iso_view))
    return 0;
  const turn elec_turns[] = {{o->top_axis, o->top_angle}, {o->turn_over_axis, 180}};
  if (!save_turned_view(o->standard_view, elec_turns, 2, "EDM_ELEC_TOP_VIEW", "Save elec_modl_view_name View err",
                        "查找 elec_modl_view 视图错误", elec_top_view))
    return 0;
  UF_CALL(uc6464("", "", "tfr-iso"));
  return 1;
}

void sheet_add_modl_view_to_list_tail(model_view_entry **list, tag_t view) {
  if (!is_model_view(view)) {
    uc1601("“add_modl_view_to_list_tail” 中传入的参数不是 3D视图类型，请报错给岚拓自动化科技!", 1);
    return;
  }
  model_view_entry entry{};
  if (UF_CALL(UF_OBJ_ask_name(view, entry.name)) != 0) {
    uc1601("查询视图名称失败!", 1);
    return;
  }
  if (UF_CALL(uc6433(entry.name, entry.matrix)) != 0) {
    uc1601("查询视图矩阵错误!", 1);
    return;
  }
  entry.view = view;
  model_view_entry *made = new (std::nothrow) model_view_entry(entry);
  if (!made) {
    uc1601("无法分配 3D 视图内存, 可能是内存不够的原因!", 1);
    return;
  }
  model_view_entry **tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = made;
}

void sheet_free_model_view_list(model_view_entry **views) {
  while (*views) {
    model_view_entry *next = (*views)->next;
    delete *views;
    *views = next;
  }
}

namespace {

/* Every model view of the display part with its orientation, in part
   order (a view without orientation is left out); 0 after the message, with
   nothing listed. */
int list_model_views(model_view_entry **out) {
  *out = nullptr;
  if (model_view_named("TOP") == NULL_TAG) {
    uc1601("查找 top_view_tag 视图错误", 1);
    return 0;
  }
  model_view_entry *list = nullptr;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t v = UF_OBJ_cycle_objs_in_part(part, UF_view_type, NULL_TAG); v != NULL_TAG;
       v = UF_OBJ_cycle_objs_in_part(part, UF_view_type, v)) {
    if (!is_model_view(v)) continue;
    model_view_entry entry{};
    if (UF_CALL(UF_OBJ_ask_name(v, entry.name)) != 0) {
      uc1601("查询视图名称失败!", 1);
      sheet_free_model_view_list(&list);
      return 0;
    }
    if (UF_CALL(uc6433(entry.name, entry.matrix)) != 0) continue;   // a view without orientation is left out
    entry.view = v;
    model_view_entry *made = new (std::nothrow) model_view_entry(entry);
    if (!made) {
      uc1601("无法分配 3D 视图内存, 可能是内存不够的原因!", 1);
      sheet_free_model_view_list(&list);
      return 0;
    }
    model_view_entry **tail = &list;
    while (*tail) tail = &(*tail)->next;
    *tail = made;
  }
  *out = list;
  return 1;
}

/* The listed view of that orientation, made (named from base) when none
   is listed; 1 with its tag, or 0 after the step's message. */
int view_of_matrix(const char *base, const double matrix[9], model_view_entry **list, const char *orient_error,
                   const char *save_error, const char *find_error, tag_t *view) {
  const model_view_entry *found = listed_view_like(*list, matrix);
  if (!found) {
    if (!make_listed_view(base, matrix, list, orient_error, save_error, find_error)) return 0;
    found = *list;
    while (found->next) found = found->next;
  }
  *view = found->view;
  return 1;
}

}  // namespace

int sheet_create_frame_model_views(const double frame[9], tag_t *top_view, tag_t *iso_view, tag_t *elec_top_view) {
  *top_view = *iso_view = *elec_top_view = NULL_TAG;
  show_model_display();
  model_view_entry *list = nullptr;
  if (!list_model_views(&list)) return 0;
  double top[9], iso[9], elec_top[9];
  if (UF_CALL(UF_MTX3_initialize(frame, frame + 3, top)) != 0) {
    sheet_free_model_view_list(&list);
    uc1601("构建模仁的上视图失败!", 1);
    return 0;
  }
  // The electrode looks up at the insert: the frame turned over about its Y.
  if (!elec_iso_matrix(top, iso) || !elec_top_matrix(top, elec_top)) {
    sheet_free_model_view_list(&list);
    uc1601("构建模仁的等角视图失败!", 1);
    return 0;
  }
  int ok = view_of_matrix("EDM_TOP_VIEW", top, &list, "构建模仁的上视图失败!", "保存模仁上角视图失败!",
                          "查找模仁的上视图失败!", top_view) &&
           view_of_matrix("EDM_ISO_VIEW", iso, &list, "构建模仁的等角视图失败!", "保存等角视图失败!",
                          "查找模仁的等角视图失败!", iso_view) &&
           view_of_matrix("EDM_ELEC_TOP_VIEW", elec_top, &list, "构建电极的上视图失败!", "保存电极上视图失败!",
                          "查找电极的上视图失败!", elec_top_view);
  sheet_free_model_view_list(&list);
  return ok ? 1 : 0;
}

namespace {

/* The own-axes analyses of the current sheet context that answered 1, by
   electrode, layer data and reference axes: the run makes the electrodes'
   views from them and draws each sheet's first electrode from them again,
   and the electrodes do not change in between. */
struct own_axes_entry {
  tag_t elec;
  int layer_info[3];
  double axes[9];
  elec_dist_record rec;
};
struct own_axes_cache {
  std::vector<own_axes_entry> entries;
};
own_axes_cache s_own_axes;

}  // namespace

int sheet_elec_own_axes(const elec_edm_record *e, const double given[12], elec_dist_record *rec) {
  // An electrode the layer analysis found along a frame of its own (its base
  // turned or tilted) is read along that frame: the analysis takes the
  // reference's axes for a back face facing the reference's Z, so a base
  // turned about its burn axis would be read along the run's frame.
  double own[12];
  const double *frame = given;
  if (e->along_own_frame) {
    std::memcpy(own, given, 3 * sizeof(double));
    std::memcpy(own + 3, e->own_axes, sizeof e->own_axes);
    frame = own;
  }
  own_axes_cache &cache = sheet_context_record(s_own_axes, "model_views.own_axes");
  for (const own_axes_entry &k : cache.entries)
    if (k.elec == e->elec_tag && std::memcmp(k.layer_info, e->layer_info, sizeof k.layer_info) == 0 &&
        std::memcmp(k.axes, frame + 3, sizeof k.axes) == 0) {
      *rec = k.rec;
      return 1;
    }
  std::memset(rec, 0, sizeof *rec);
  // A host call that failed inside the analysis (listed) is no electrode
  // without axes of its own: the callers must not draw it by another road
  // and leave out its own views.
  const int failures_before = MY_reported_call_failures();
  if (MY_analy_elec_edm_data_dist(e->elec_tag, rec, e->layer_info[0], e->layer_info[1], e->layer_info[2], frame) !=
      1)
    return MY_reported_call_failures() != failures_before ? -1 : 0;
  own_axes_entry k;
  k.elec = e->elec_tag;
  std::memcpy(k.layer_info, e->layer_info, sizeof k.layer_info);
  std::memcpy(k.axes, frame + 3, sizeof k.axes);
  k.rec = *rec;
  cache.entries.push_back(k);
  return 1;
}

int sheet_model_view_along(const char *base, const double matrix[9], const char *const texts[3], tag_t *view) {
  *view = earlier_view_like(base, matrix);
  if (*view != NULL_TAG) return 1;
  int state = UF_DRAW_MODEL_DISPLAY;
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  show_model_display();
  model_view_entry *list = nullptr;
  const int made = make_listed_view(base, matrix, &list, texts[0], texts[1], texts[2]);
  if (made && list) *view = list->view;
  sheet_free_model_view_list(&list);
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  return made && *view != NULL_TAG ? 1 : 0;
}

int sheet_create_elec_model_views(elec_edm_record *elecs, model_view_entry **views) {
  *views = nullptr;
  show_model_display();
  model_view_entry *list = nullptr;
  if (!list_model_views(&list)) return 0;
  // The run's work frame is the WCS the run settled before it makes views.
  double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t wcs = NULL_TAG;
  math_csys_record wcs_record;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) == 0 && get_wcs_math_csys_dat(wcs, &wcs_record) == 1) {
    std::memcpy(frame, wcs_record.origin, sizeof wcs_record.origin);
    std::memcpy(frame + 3, wcs_record.matrix, sizeof wcs_record.matrix);
  }
  const bool every_elec = sheet_elec_views_by_distance();
  for (elec_edm_record *e = elecs; e; e = e->next) {
    if (!e->is_tilt_elec && !every_elec) continue;
    elec_dist_record dist{};
    // An electrode whose analysis a failed call (listed) cut short gets no
    // views: its sheet then stops on the missing views with its message
    // rather than draw it along another frame.
    const int analysed = sheet_elec_own_axes(e, frame, &dist);
    if (analysed < 0) {
      sheet_free_model_view_list(&list);
      return 0;
    }
    if (analysed == 0) continue;
    double top[9], iso[9];
    if (!elec_top_matrix(dist.box_matrix, top) || !elec_iso_matrix(top, iso)) {
      sheet_free_model_view_list(&list);
      uc1601("构建电极的等角视图失败!", 1);
      return 0;
    }
    if (!listed_view_like(list, top) &&
        !make_listed_view("EDM_ELEC_TOP_VIEW", top, &list, "构建电极的上视图失败!", "保存电极上视图失败!",
                          "查找电极的上视图失败!")) {
      sheet_free_model_view_list(&list);
      return 0;
    }
    if (!listed_view_like(list, iso) &&
        !make_listed_view("EDM_ELEC_ISO_VIEW", iso, &list, "构建电极的等角视图失败!", "保存电极等角视图失败!",
                          "查找电极的等角视图失败!")) {
      sheet_free_model_view_list(&list);
      return 0;
    }
  }
  *views = list;
  return 1;
}

int sheet_ask_elec_top_and_iso_view(const elec_dist_record *elec, const model_view_entry *views, tag_t *top_view,
                              tag_t *iso_view) {
  *top_view = *iso_view = NULL_TAG;
  double top[9], iso[9];
  const model_view_entry *t = elec_top_matrix(elec->box_matrix, top) ? listed_view_like(views, top) : nullptr;
  if (!t) {
    uc1601("取出电极的上视图失败!", 1);
    return 0;
  }
  *top_view = t->view;
  const model_view_entry *i = elec_iso_matrix(top, iso) ? listed_view_like(views, iso) : nullptr;
  if (!i) {
    uc1601("取出电极的等角视图失败!", 1);
    return 0;
  }
  *iso_view = i->view;
  return 1;
}

int sheet_fit_view_to_solid_box(tag_t drawing, tag_t view, double view_scale, double border_width, double border_height,
                          const double box_min[3], const double box_max[3], double area_width, double area_height) {
  double ref[2] = {area_width * 0.5, area_height * 0.5};
  double scale = 1, rect[4] = {0, 0, 0, 0};
  UF_CALL(UF_DRAW_ask_view_scale(view, &scale));
  if (UF_CALL(UF_DRAW_ask_view_bounds(view, rect)) == 0 && rect[2] > rect[0] && rect[3] > rect[1]) {
    double ratio = std::fmin(area_width / (rect[2] - rect[0]), area_height / (rect[3] - rect[1]));
    UF_CALL(UF_DRAW_set_view_scale(view, ratio * scale * 0.8));
    UF_CALL(UF_DRAW_update_one_view(drawing, view));
  }
  double a[2] = {0, 0}, b[2] = {0, 0};
  UF_CALL(UF_VIEW_map_model_to_drawing(view, box_min, a));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, box_max, b));
  double mapped[4] = {std::fmin(a[0], b[0]) - 1.5, std::fmin(a[1], b[1]) - 1.5, std::fmax(a[0], b[0]) + 1.5,
                      std::fmax(a[1], b[1]) + 1.5};
  UF_CALL(UF_DRAW_define_view_manual_rect(view, mapped));
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, ref));
  UF_CALL(UF_DRAW_set_view_scale(view, view_scale));
  // A member view's reference point is where its model view's centre
  // stands, which is not the body's: a border centred on it would leave
  // the body outside (an empty view once the caller moves the body to its
  // place). The border of the caller's size goes round the body's box.
  double mid[3], at[2] = {ref[0], ref[1]};
  for (int k = 0; k < 3; ++k) mid[k] = (box_min[k] + box_max[k]) / 2;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, mid, at));
  double border[4] = {at[0] - border_width / 2, at[1] - border_height / 2, at[0] + border_width / 2,
                      at[1] + border_height / 2};
  UF_CALL(UF_DRAW_define_view_manual_rect(view, border));
  return 1;
}

void sheet_moved_border(const double rect[4], bool fitted, const double from[2], const double to[2], double out[4]) {
  for (int k = 0; k < 2; ++k) {
    const double half = (rect[k + 2] - rect[k]) / 2;
    const double mid = fitted ? to[k] : (rect[k] + rect[k + 2]) / 2 + to[k] - from[k];
    out[k] = mid - half, out[k + 2] = mid + half;
  }
}

void sheet_clip_view_to_sheet(tag_t view, double sheet_width, double sheet_height, const double placed[4]) {
  double rect[4] = {0, 0, 0, 0};
  // Bounds the host cannot tell (reported) are those the caller gave the
  // view: its border, once moved to its place, is still cut to the page.
  if (UF_CALL(UF_DRAW_ask_view_bounds(view, rect)) != 0) {
    if (placed == nullptr) return;
    std::memcpy(rect, placed, sizeof rect);
  }
  if (rect[0] >= 0 && rect[1] >= 0 && rect[2] <= sheet_width && rect[3] <= sheet_height) return;
  double clipped[4] = {std::fmax(rect[0], 0.0), std::fmax(rect[1], 0.0), std::fmin(rect[2], sheet_width),
                       std::fmin(rect[3], sheet_height)};
  // A view wholly off the sheet keeps its border: nothing of it is shown
  // either way, and the host refuses an empty one.
  if (clipped[0] < clipped[2] && clipped[1] < clipped[3]) UF_CALL(UF_DRAW_define_view_manual_rect(view, clipped));
}
