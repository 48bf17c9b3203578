/* The electrodes of a layer range checked before the EDM sheets are made:
   every solid named, the electrodes of one layer alike in name and shape,
   each one analysable (a touch line on a side of its box, an EDM-direction
   face, or one clear base face with a parallel EDM face and its touch line)
   and, with touch values, its touch arc there. Every problem is a line in
   the listing window; a clean range says so in a message box.

   The layer range is the EDM sheet composer's: it is read from and written
   back into the composer's state file, whose other bytes stay as they are.
   Texts: lang\burn_sheet_composer.txt and lang\my_func1.txt.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's). */
#define UF_CALL_SOURCE "burn_sheet_preflight"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_steps.h"
#include "burn_sheet_composer_dlg_kx_items.h"
#include "burn_sheet_preflight_dlg_kx_items.h"
#include "dialog_runner.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_check_elec.h"
#include "sheet_context.h"
#include "sheet_dialog_state.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define I(id) BURN_SHEET_PREFLIGHT_##id

namespace {

const char kComposerCatalogue[] = SHEET_CATALOGUE_DEFAULT;
const char kFunc1Catalogue[] = FRAME_LANG_DIR "\\my_func1.txt";
/* The composer's state file without release number: the one its family shares. */
const char kComposerState[] = "burn_sheet_composer";
/* Corners of a touch line and a box side (or face box) agree within this. */
const double kTouchTol = 0.003;

/* ---- The composer's state file, changed in place --------------------------- */

/* The file's bytes; a missing or short file gives the composer's first-run
   record as its table writes it. */
struct composer_state {
  std::vector<unsigned char> bytes;
  size_t first_at = 0, last_at = 0;  // the two layer fields, from the composer's table
};

size_t field_offset(const MY_dlg_record *rec, const char *item) {
  const MY_dlg_field *f = MY_dlg_record_field(rec, item);
  return f ? f->offset : 0;
}

bool read_whole_file(const char *path, std::vector<unsigned char> *out) {
  FILE *f = kx_fopen(path, "rb");
  if (!f) return false;
  unsigned char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  std::fclose(f);
  return true;
}

void load_composer_state(composer_state *st) {
  static sheet_dialog_state state;
  MY_dlg_record rec;
  sheet_dialog_record(&state, &rec);
  st->first_at = field_offset(&rec, BURN_SHEET_COMPOSER_INT_1);
  st->last_at = field_offset(&rec, BURN_SHEET_COMPOSER_INT_2);
  char path[FRAME_PATH_BUFSIZE];
  st->bytes.clear();
  if (MY_dialog_state_path(kComposerState, 0, path) && read_whole_file(path, &st->bytes) &&
      st->bytes.size() >= rec.size)
    return;
  char short_name[FRAME_TEXT_BUFSIZE];
  init_sheet_dialog_state(&state, MY_ask_display_part_short_name(short_name), 0);
  st->bytes.assign(rec.size, 0);
  MY_dlg_record_encode(&rec, st->bytes.data());
}

int int_at(const composer_state *st, size_t at) {
  const unsigned char *b = &st->bytes[at];
  return (int)((unsigned)b[0] | (unsigned)b[1] << 8 | (unsigned)b[2] << 16 | (unsigned)b[3] << 24);
}

void put_int_at(composer_state *st, size_t at, int value) {
  unsigned u = (unsigned)value;
  for (int i = 0; i < 4; ++i) st->bytes[at + i] = (unsigned char)(u >> (8 * i));
}

/* ---- Texts ------------------------------------------------------------------------ */

enum {
  T_FIRST_RANGE, T_LAST_RANGE, T_ORDER, T_SAVE_FAIL, T_PASSED,
  T_COUNT
};
const char *const kDialogKeys[T_COUNT] = {"draw_dlg_03:", "draw_dlg_04:", "draw_dlg_05:", "draw_dlg_09:",
                                          "burn_sheet_preflight_dlg_01:"};

bool read_text(const char *key, const char *catalogue, char text[FRAME_TEXT_BUFSIZE]) {
  return read_lang_text(key, text, catalogue) != 0;
}

/* Shows the text of the key; false when it could not be read (the reader said so). */
bool show_text(int which) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_text(kDialogKeys[which], kComposerCatalogue, text)) return false;
  uc1601(text, 1);
  return true;
}

/* "\n<a> <layer> <b>" in the listing window from two catalogue texts. */
bool list_layer_line(int layer, const char *key_a, const char *key_b, const char *catalogue) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_text(key_a, catalogue, a) || !read_text(key_b, catalogue, b)) return false;
  char line[3 * FRAME_TEXT_BUFSIZE];
  std::snprintf(line, sizeof line, "\n%s %d %s", a, layer, b);
  MY_write_listing_window(line);
  return true;
}

/* ---- The run -------------------------------------------------------------------------- */

struct preflight_run {
  char pass = 1;
  composer_state state;
  int failures_at_open = 0;   // reported host failures when the dialog opened
};

preflight_run *run_state() {
  static preflight_run run;
  return &run;
}

/* ---- Geometry helpers -------------------------------------------------------------- */

double r3(double v) { return MY_round_to_decimals(v, 3); }

void round_box(double min[3], double max[3]) {
  for (int i = 0; i < 3; ++i) {
    min[i] = r3(min[i]);
    max[i] = r3(max[i]);
  }
}

bool near(double a, double b) { return std::fabs(a - b) <= kTouchTol + 1e-9; }

bool corners_near(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3]) {
  for (int i = 0; i < 3; ++i)
    if (!near(amin[i], bmin[i]) || !near(amax[i], bmax[i])) return false;
  return true;
}

/* The six sides of a box in the order the touch line table tries them:
   direction code, axis fixed, at its maximum. */
const struct {
  int code, axis, at_max;
} kSides[6] = {{1, 2, 1}, {-1, 2, 0}, {2, 1, 0}, {-2, 1, 1}, {3, 0, 1}, {-3, 0, 0}};

void side_corners(int s, const double min[3], const double max[3], double lo[3], double hi[3]) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = min[i];
    hi[i] = max[i];
  }
  const double v = kSides[s].at_max ? max[kSides[s].axis] : min[kSides[s].axis];
  lo[kSides[s].axis] = hi[kSides[s].axis] = v;
}

typedef int (*box_fn)(tag_t, double *, double *);
box_fn solid_box_of(int method) {
  return method == 1 ? MY_solid_box_edge : method == 2 ? MY_solid_box_edge_box : MY_solid_box_iso;
}
box_fn face_box_of(int method) {
  return method == 1 ? MY_face_box_edge : method == 2 ? MY_face_box_edge_box : MY_face_box_iso;
}

/* The lines (type 3, subtype 0) on a layer in its cycling order. */
std::vector<tag_t> layer_lines(int layer) {
  std::vector<tag_t> out;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_line_type &&
        subtype == UF_line_normal_subtype)
      out.push_back(object);
  }
  return out;
}

/* A line's per-axis lower and upper ends, rounded: the direction it was drawn in does not count. */
bool line_corners(tag_t line, double lo[3], double hi[3]) {
  UF_CURVE_line_t data;
  std::memset(&data, 0, sizeof data);
  if (UF_CALL(UF_CURVE_ask_line_data(line, &data)) != 0) return false;
  for (int i = 0; i < 3; ++i) {
    lo[i] = r3(std::fmin(data.start_point[i], data.end_point[i]));
    hi[i] = r3(std::fmax(data.start_point[i], data.end_point[i]));
  }
  return true;
}

std::vector<tag_t> planar_faces(tag_t solid) {
  std::vector<tag_t> out;
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) != 0 || !list) return out;
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(list, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    if (UF_CALL(UF_MODL_ask_list_item(list, i, &face)) == 0 && UF_CALL(UF_MODL_ask_face_type(face, &type)) == 0 &&
        type == UF_MODL_PLANAR_FACE)
      out.push_back(face);
  }
  UF_CALL(UF_MODL_delete_list(&list));
  return out;
}

int object_layer(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.layer;
}

/* A problem of the analysis (box method 3 only): "\n<_01> <layer> <key>"
   in the listing window, the pass flag cleared. */
void list_problem(tag_t solid, const char *key, const char *second_key, char *pass) {
  char head[FRAME_TEXT_BUFSIZE], text[FRAME_TEXT_BUFSIZE], more[FRAME_TEXT_BUFSIZE] = "";
  if (!read_text("analy_elec_data_new_01:", kFunc1Catalogue, head) || !read_text(key, kFunc1Catalogue, text) ||
      (second_key && !read_text(second_key, kFunc1Catalogue, more)))
    return;
  char line[4 * FRAME_TEXT_BUFSIZE];
  if (second_key)
    std::snprintf(line, sizeof line, "\n%s %d %s*%s", head, object_layer(solid), text, more);
  else
    std::snprintf(line, sizeof line, "\n%s %d %s", head, object_layer(solid), text);
  MY_write_listing_window(line);
  *pass = 0;
}

bool is_solid_body(tag_t solid) {
  int type = 0, subtype = 0, body = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    uc1601("err! elec_tag is not solid_body type ", 1);
    return false;
  }
  if (UF_CALL(UF_MODL_ask_body_type(solid, &body)) != 0 || body != UF_MODL_SOLID_BODY) {
    uc1601("err! elec_tag is not MODL_SOLID_BODY type", 1);
    return false;
  }
  return true;
}

void read_touch_values(elec_data *rec) {
  int type = 0;
  if (UF_CALL(UF_ATTR_find_attribute(rec->elec_tag, UF_ATTR_real, "s_x", &type)) != 0 || type == 0) return;
  double v[3] = {0, 0, 0};
  read_obj_real_att(rec->elec_tag, "s_x", &v[0]);
  read_obj_real_att(rec->elec_tag, "s_y", &v[1]);
  read_obj_real_att(rec->elec_tag, "s_z", &v[2]);
  std::memcpy(rec->att_side_pt, v, sizeof v);
  rec->have_att_side_pt = 1;
}

/* The face of the method-1 box side the code names: its coordinate on
   that axis (1 the minimum z, -1 the maximum z, ...). */
bool side_from_faces(tag_t solid, int code, const double min1[3], const double max1[3], double *value) {
  int axis = std::abs(code) == 1 ? 2 : std::abs(code) == 2 ? 1 : 0;
  // The side the tightening looks at lies against the direction code.
  bool take_max = code == -1 || code == 2 || code == -3;
  const double side = take_max ? max1[axis] : min1[axis];
  for (tag_t face : planar_faces(solid)) {
    double fmin[3], fmax[3];
    if (!MY_face_box_edge(face, fmin, fmax)) continue;
    round_box(fmin, fmax);
    if (fmin[axis] == fmax[axis] && near(fmin[axis], side)) {
      *value = take_max ? fmax[axis] : fmin[axis];
      return true;
    }
  }
  return false;
}

/* The box side the direction code names, tightened by the distance method
   or else taken from a face lying flat on the method-1 box. */
void tighten_side(elec_data *rec, const double min1[3], const double max1[3]) {
  const int code = rec->elec_dir;
  if (code == 0 || MY_box_side_min_dist(rec->elec_tag, code, rec->elec_box_min, rec->elec_box_max)) return;
  double v = 0;
  if (!side_from_faces(rec->elec_tag, code, min1, max1, &v)) return;
  int axis = std::abs(code) == 1 ? 2 : std::abs(code) == 2 ? 1 : 0;
  if (code == -1 || code == 2 || code == -3)
    rec->elec_box_max[axis] = v;
  else
    rec->elec_box_min[axis] = v;
}

/* 1 when a face box fills one whole side of the solid box. */
bool fills_side(const double fmin[3], const double fmax[3], const double min[3], const double max[3]) {
  for (int s = 0; s < 6; ++s) {
    double lo[3], hi[3];
    side_corners(s, min, max, lo, hi);
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) same = fmin[i] == lo[i] && fmax[i] == hi[i];
    if (same) return true;
  }
  return false;
}

/* The two axes of the first pair whose ranges agree: x and y, else x and z, else y and z. */
bool same_ranges(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3]) {
  static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto &p : kPairs) {
    bool same = true;
    for (int k = 0; k < 2 && same; ++k) same = amin[p[k]] == bmin[p[k]] && amax[p[k]] == bmax[p[k]];
    if (same) return true;
  }
  return false;
}

struct touch_analysis {
  tag_t solid;
  int method;
  char *pass;
  std::vector<tag_t> lines;
  double min[3], max[3];  // the box of the method, rounded
};

void problem(touch_analysis *an, const char *key, const char *second_key = nullptr) {
  if (an->method == 3) list_problem(an->solid, key, second_key, an->pass);
}

/* The base-face route: 1 with the record filled, 0 after the problem. */
int base_face_route(touch_analysis *an, elec_data *rec) {
  std::vector<tag_t> faces = planar_faces(an->solid);
  std::vector<std::pair<tag_t, std::pair<std::vector<double>, std::vector<double>>>> boxes;
  tag_t base = NULL_TAG;
  double bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  for (tag_t face : faces) {
    double fmin[3], fmax[3];
    if (!face_box_of(an->method)(face, fmin, fmax)) return 0;
    round_box(fmin, fmax);
    boxes.push_back({face, {{fmin, fmin + 3}, {fmax, fmax + 3}}});
    if (!fills_side(fmin, fmax, an->min, an->max)) continue;
    if (base != NULL_TAG) {
      problem(an, "analy_elec_data_new_02:");
      return 0;
    }
    base = face;
    std::memcpy(bmin, fmin, sizeof bmin);
    std::memcpy(bmax, fmax, sizeof bmax);
  }
  if (base == NULL_TAG) {
    problem(an, "analy_elec_data_new_03:");
    return 0;
  }
  tag_t edm = NULL_TAG;
  double emin[3] = {0, 0, 0}, emax[3] = {0, 0, 0};
  for (const auto &b : boxes) {
    if (b.first == base) continue;
    if (same_ranges(b.second.first.data(), b.second.second.data(), bmin, bmax)) {
      edm = b.first;
      std::memcpy(emin, b.second.first.data(), sizeof emin);
      std::memcpy(emax, b.second.second.data(), sizeof emax);
      break;
    }
  }
  if (edm == NULL_TAG) {
    problem(an, "analy_elec_data_new_04:", "analy_elec_data_new_05:");
    return 0;
  }
  for (tag_t line : an->lines) {
    double lo[3], hi[3];
    if (!line_corners(line, lo, hi) || !corners_near(lo, hi, emin, emax)) continue;
    rec->elec_tag = an->solid;
    rec->touch_line_tag = line;
    rec->elec_top_face = base;
    rec->elec_edm_face = edm;
    std::memcpy(rec->elec_box_min, an->min, sizeof an->min);
    std::memcpy(rec->elec_box_max, an->max, sizeof an->max);
    for (int i = 0; i < 3; ++i) rec->elec_point[i] = (lo[i] + hi[i]) / 2;
    read_touch_values(rec);
    return 1;
  }
  problem(an, "analy_elec_data_new_06:");
  return 0;
}

}  // namespace

/* Analyses one solid for the pre-check into rec (layer, count and position
   stored): its box by method 1 (edges), 2 (edge boxes) or 3 (isoclines),
   rounded to 3 decimals; the first line of its layer lying on a side of the
   box within 0.003 (the direction code of that side), else its
   EDM-direction face, else one planar face filling a whole side with a
   face of the same outline and a touch line on it. 1 when analysed; 0
   otherwise, and with method 3 the problem is listed and *pass cleared. */
int check_elec_touch_data(tag_t solid, elec_data *rec, int layer, int count, int position, int method, char *pass) {
  if (solid == NULL_TAG) {
    uc1601("err! elec_tag is null.", 1);
    return 0;
  }
  if (!is_solid_body(solid)) return 0;
  std::memset(rec, 0, sizeof *rec);
  rec->layer_info[0] = layer;
  rec->layer_info[1] = count;
  rec->layer_info[2] = position;
  touch_analysis an;
  an.solid = solid;
  an.method = method;
  an.pass = pass;
  an.lines = layer_lines(object_layer(solid));
  if (!solid_box_of(method)(solid, an.min, an.max)) return 0;
  round_box(an.min, an.max);
  double min1[3], max1[3];
  std::memcpy(min1, an.min, sizeof min1);
  std::memcpy(max1, an.max, sizeof max1);
  if (method != 1) {
    if (!MY_solid_box_edge(solid, min1, max1)) return 0;
    round_box(min1, max1);
  }

  tag_t touch_line = NULL_TAG;
  int code = 0;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < an.lines.size() && touch_line == NULL_TAG; ++i) {
    if (!line_corners(an.lines[i], lo, hi)) continue;
    for (int s = 0; s < 6; ++s) {
      double slo[3], shi[3];
      side_corners(s, an.min, an.max, slo, shi);
      if (corners_near(lo, hi, slo, shi)) {
        touch_line = an.lines[i];
        code = kSides[s].code;
        break;
      }
    }
  }
  tag_t edm_face = NULL_TAG;
  double edm_point[3] = {0, 0, 0};
  if (touch_line == NULL_TAG && !MY_get_elec_edm_dir_face(solid, &edm_face, &code, edm_point)) edm_face = NULL_TAG;
  if (touch_line == NULL_TAG && edm_face == NULL_TAG) return base_face_route(&an, rec);

  rec->elec_tag = solid;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(solid, name) > 0) MY_copy_text(rec->elec_name, sizeof rec->elec_name, name);
  std::memcpy(rec->elec_box_min, an.min, sizeof an.min);
  std::memcpy(rec->elec_box_max, an.max, sizeof an.max);
  rec->elec_dir = code;
  if (touch_line != NULL_TAG) {
    rec->touch_line_tag = touch_line;
    for (int i = 0; i < 3; ++i) rec->elec_point[i] = (lo[i] + hi[i]) / 2;
  } else {
    rec->edm_dir_face = edm_face;
    std::memcpy(rec->elec_point, edm_point, sizeof edm_point);
  }
  read_touch_values(rec);
  tighten_side(rec, min1, max1);
  return 1;
}

namespace {

/* ---- The collection's hooks -------------------------------------------------------- */

int analyse_hook(tag_t solid, elec_data *rec, int layer, int count, int position, int method, void *user) {
  return check_elec_touch_data(solid, rec, layer, count, position, method, &static_cast<preflight_run *>(user)->pass);
}

int touch_arc_hook(const elec_data *rec, void *user) {
  return check_elec_side_have_arc_list(rec->elec_tag, rec, &static_cast<preflight_run *>(user)->pass);
}

void unlike_hook(int layer, int sizes, void *user) {
  preflight_run *run = static_cast<preflight_run *>(user);
  if (sizes ? list_layer_line(layer, "check_ele_04:", "check_ele_05:", kComposerCatalogue)
            : list_layer_line(layer, "check_ele_02:", "check_ele_03:", kComposerCatalogue))
    run->pass = 0;
}

/* Every shown solid body of box volume above 6 on the layers that has no
   name is listed; 0 when its texts cannot be read. */
int check_elec_nam(int first, int last, char *pass) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_text("check_elec_na_is_check_01:", kComposerCatalogue, a) ||
      !read_text("check_elec_na_is_check_02:", kComposerCatalogue, b))
    return 0;
  for (int layer = first; layer <= last; ++layer) {
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
      if (!sheet_is_checked_solid(object)) continue;
      char name[UF_OBJ_NAME_BUFSIZE];
      if (MY_read_object_name(object, name) > 0) continue;
      char line[3 * FRAME_TEXT_BUFSIZE];
      std::snprintf(line, sizeof line, "\n%s %d %s", a, layer, b);
      MY_write_listing_window(line);
      *pass = 0;
    }
  }
  return 1;
}

/* ---- Dialog -------------------------------------------------------------------------------- */

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  preflight_run *run = run_state();
  run->failures_at_open = MY_reported_call_failures();
  load_composer_state(&run->state);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(INT_0), int_at(&run->state, run->state.first_at));
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(INT_1), int_at(&run->state, run->state.last_at));
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_2), 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The range refused: its text (the dialog stays open), or the dialog closes
   when the text cannot be read. */
int refuse(int which) { return show_text(which) ? UF_UI_CB_CONTINUE_DIALOG : UF_UI_CB_EXIT_DIALOG; }

int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  preflight_run *run = run_state();
  composer_state *st = &run->state;
  const int first = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(INT_0));
  if (first < 1 || first > 256) return refuse(T_FIRST_RANGE);
  put_int_at(st, st->first_at, first);
  const int last = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(INT_1));
  if (last < 1 || last > 256) return refuse(T_LAST_RANGE);
  put_int_at(st, st->last_at, last);
  if (last < first) return refuse(T_ORDER);
  const int shape_check = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_2)) != 0;

  char save_fail[FRAME_TEXT_BUFSIZE];
  if (!read_text(kDialogKeys[T_SAVE_FAIL], kComposerCatalogue, save_fail)) return UF_UI_CB_EXIT_DIALOG;
  // The composer's record goes back with the range only when it was read
  // (or made) whole: after a failed host call since the dialog opened
  // (listed) it may hold other values than the composer's, and the file
  // stays as it was.
  const int failures_before = run->failures_at_open;
  char path[FRAME_PATH_BUFSIZE];
  if (MY_reported_call_failures() == failures_before && MY_dialog_state_path(kComposerState, 0, path))
    MY_write_dialog_state(path, st->bytes.data(), st->bytes.size(), save_fail);

  run->pass = 1;
  // A host call that failed since the dialog opened (reported in the
  // listing) leaves the run in doubt or some electrode unchecked: no
  // all-clear then.
  check_elec_nam(first, last, &run->pass);
  char memory_text[FRAME_TEXT_BUFSIZE];
  if (read_text("check_ele_01:", kComposerCatalogue, memory_text)) {
    sheet_elec_check_hooks hooks{};
    hooks.analyse = analyse_hook;
    hooks.touch_arc = touch_arc_hook;
    hooks.unlike = unlike_hook;
    hooks.shape_check = shape_check;
    hooks.user = run;
    sheet_elec_collection edition{};
    edition.memory_text = memory_text;
    edition.hooks = &hooks;
    elec_list_node *head = nullptr;
    if (!sheet_check_ele(&edition, first, last, &head)) run->pass = 0;
    // the EDM points the collection made or found stay for the sheets, out of sight
    sheet_hide_run_points();
    sheet_free_elec_list(&head);
  } else {
    run->pass = 0;
  }
  if (MY_reported_call_failures() != failures_before) run->pass = 0;
  if (run->pass) show_text(T_PASSED);
  return UF_UI_CB_EXIT_DIALOG;
}

int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  int status = UF_initialize();
  if (status != 0) {
    show_fail_status(status);
    return;
  }
  MY_dialog dialog;
  std::memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = BURN_SHEET_PREFLIGHT_DIALOG;
  dialog.open = open_step;
  dialog.ok = ok_step;
  dialog.back = close_step;
  dialog.cancel = close_step;
  MY_dialog_run(&dialog);
  status = UF_terminate();
  if (status != 0) show_fail_status(status);
}
