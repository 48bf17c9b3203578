// The electrode-name engraving note: the text from the electrode's name and
// settings, the side of the base with room for it, its size and place, and
// the note itself, turned to read along that side.
#define UF_CALL_SOURCE "my_func_cam"
#include "elec_name_note.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "geomlib.h"
#include "my_func.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"

namespace {

const char *const kCatalogue = "D:\\kx_conf\\lang\\my_func_cam.txt";
const char *const kCamConfig = "D:\\kx_conf\\config_cam.def";
const char *const kConfig = "D:\\kx_conf\\config.def";

// Margin kept from each end of a side without a chamfer.
const double kEndMargin = 0.8;

// The settings read on the first call that could read them all, kept while
// the library is loaded.
elec_text_settings g_settings;
bool g_settings_read = false;

/* Ranges of the name note's settings (millimetres, a ratio, a switch): no
   electrode's note lies beyond them. A value outside is refused by name and
   the note not made, as for a missing key; a switch past any int cannot
   be made one. The two edge distances are clearances the text keeps from
   the ends of its stretch and from the edges beside it: below 0 it would
   run past them, over the chamfer or the EDM part's edge, so 0 is the
   least. */
const double kDistLimit = 1000, kSizeMin = 0.01, kSizeMax = 1000, kRatioMin = 0.01, kRatioMax = 100;
const double kGapLimit = 100;
const int kSwitchLimit = 1000000;

bool read_number(const char *key, double *value, const char *path, double lo, double hi) {
  return MY_read_config_value_strict(key, value, path, lo, hi) != 0;
}

bool read_int(const char *key, int *value, const char *path) {
  return MY_read_config_int_strict(key, value, path, -kSwitchLimit, kSwitchLimit) != 0;
}

bool read_settings(elec_text_settings *s) {
  static const char *const place_keys[3] = {"require_r_path_elec_add_text:", "require_m_path_elec_add_text:",
                                            "require_f_path_elec_add_text:"};
  static const char *const text_keys[3] = {"r_path_elec_add_text_is:", "m_path_elec_add_text_is:",
                                           "f_path_elec_add_text_is:"};
  static const char *const space_keys[3] = {"elec_rough_space:", "elec_middle_space:", "elec_finish_space:"};
  std::memset(s, 0, sizeof *s);
  if (!read_number("path_elec_text_oper_edge_dis:", &s->oper_edge_dis, kCamConfig, 0, kDistLimit) ||
      !read_number("path_elec_text_close_edge_dis:", &s->close_edge_dis, kCamConfig, 0, kDistLimit) ||
      !read_number("path_elec_text_min_value:", &s->min_size, kCamConfig, kSizeMin, kSizeMax) ||
      !read_number("path_elec_text_max_value:", &s->max_size, kCamConfig, kSizeMin, kSizeMax))
    return false;
  for (int k = 0; k < 3; k++) {
    if (!read_int(place_keys[k], &s->add_text_place[k], kCamConfig)) return false;
    if (s->add_text_place[k] == 0) continue;
    char text[FRAME_TEXT_BUFSIZE] = "";
    if (!read_config_value_char(text_keys[k], text, kCamConfig)) return false;
    std::snprintf(s->add_text[k], sizeof s->add_text[k], "%s", text);
  }
  if (!read_int("require_elec_space:", &s->require_space, kCamConfig) ||
      !read_number("path_elec_text_ratio:", &s->ratio, kCamConfig, kRatioMin, kRatioMax) ||
      !read_number("elec_text_compensate_value:", &s->compensate, kCamConfig, kRatioMin, kRatioMax))
    return false;
  for (int k = 0; k < 3; k++)
    if (!read_number(space_keys[k], &s->default_space[k], kConfig, -kGapLimit, kGapLimit)) return false;
  return true;
}

bool show_catalogue(const char *key) {
  char text[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text(key, text, kCatalogue)) return false;
  MY_show_message(text);
  return true;
}

// How the engraved text came out: the electrode has no name (told by the
// catalogue's text), or a read of its name or gaps failed (already reported:
// the configured default gap in its place would engrave a wrong size).
enum ComposeResult { kComposed, kNoName, kReadFailed };

// The engraved text: the name with the kind's add text before or after it,
// then the spark gap when asked for.
ComposeResult compose_text(const elec_cam_data *rec, int kind, const elec_text_settings *s, std::string *text) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  int named = MY_read_object_name(rec->elec_data.elec_tag, name);
  if (named < 0) return kReadFailed;
  if (named == 0 || name[0] == 0) return kNoName;
  bool known_kind = kind >= 0 && kind <= 2;
  *text = name;
  if (known_kind && s->add_text_place[kind] == 1) *text = s->add_text[kind] + *text;
  if (known_kind && s->add_text_place[kind] == 2) *text += s->add_text[kind];
  if (!known_kind || s->require_space == 0) return kComposed;
  spark_attr_record attrs;
  std::memset(&attrs, 0, sizeof attrs);
  if (!MY_read_elec_attr_record(rec->elec_data.elec_tag, &attrs)) return kReadFailed;
  const char have[3] = {attrs.have_rough_space, attrs.have_middle_space, attrs.have_finish_space};
  const double given[3] = {attrs.rough_space, attrs.middle_space, attrs.finish_space};
  double gap = 0;
  if (!have[0] && !have[1] && !have[2]) gap = s->default_space[kind];
  else if (have[kind]) gap = given[kind];
  else return kComposed;
  char formatted[64];
  *text += MY_format_decimals_trim(gap, 3, formatted);
  return kComposed;
}

// A point taken to the WCS; false (reported) when the host cannot map it:
// the absolute point in its place would put the text beside the electrode.
bool map_to_wcs(const double in[3], double out[3]) {
  return UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, in, UF_CSYS_ROOT_WCS_COORDS, out)) == 0;
}

// A box of the record given by two corners, taken to the WCS: per axis the
// smaller value is the minimum. The corners of a record read in its own
// frame lie in that frame's axes and are carried out first (the WCS is the
// frame turned with the electrode, so the box stays a box). False
// (reported) when a corner cannot be mapped.
bool box_in_wcs(const elec_cam_data *rec, const double a[3], const double b[3], double mn[3], double mx[3]) {
  double p[3], q[3], a_abs[3], b_abs[3];
  elec_point_to_absolute(rec, a, a_abs);
  elec_point_to_absolute(rec, b, b_abs);
  if (!map_to_wcs(a_abs, p) || !map_to_wcs(b_abs, q)) return false;
  for (int i = 0; i < 3; i++) mn[i] = std::min(p[i], q[i]), mx[i] = std::max(p[i], q[i]);
  return true;
}

bool near(double a, double b) { return std::fabs(a - b) <= 0.0011; }

// The first 45-degree edge of the base face that cuts a corner of the box,
// one end on each of the corner's sides: the corner (1..4) and the size.
void find_chamfer(tag_t face, const double mn[3], const double mx[3], int *corner, double *size) {
  *corner = 0, *size = 0;
  uf_list_p_t edges = nullptr;
  if (face == NULL_TAG || UF_MODL_ask_face_edges(face, &edges) != 0) return;
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  // Corners as (x side, y side): the X value the one end sits on, the Y value the other.
  const double cx[4] = {mx[0], mn[0], mn[0], mx[0]}, cy[4] = {mx[1], mx[1], mn[1], mn[1]};
  for (int i = 0; i < count && *corner == 0; i++) {
    tag_t edge = NULL_TAG;
    int type = 0, verts = 0;
    double a[3], b[3], p[3], q[3];
    if (UF_MODL_ask_list_item(edges, i, &edge) != 0 || UF_MODL_ask_edge_type(edge, &type) != 0 ||
        type != UF_MODL_LINEAR_EDGE || UF_MODL_ask_edge_verts(edge, a, b, &verts) != 0 || verts < 2)
      continue;
    if (!map_to_wcs(a, p) || !map_to_wcs(b, q)) continue;
    for (int k = 0; k < 3; k++) p[k] = MY_round_to_decimals(p[k], 3), q[k] = MY_round_to_decimals(q[k], 3);
    double dx = std::fabs(p[0] - q[0]), dy = std::fabs(p[1] - q[1]);
    if (dx < 0.001 || dy < 0.001) continue;   // along X or Y
    if (std::fabs(dx - dy) > 0.02) continue;
    for (int c = 0; c < 4; c++) {
      bool p_on_x = near(p[0], cx[c]), p_on_y = near(p[1], cy[c]);
      bool q_on_x = near(q[0], cx[c]), q_on_y = near(q[1], cy[c]);
      if ((p_on_x && q_on_y) || (p_on_y && q_on_x)) {
        *corner = c + 1, *size = dx;
        break;
      }
    }
  }
  UF_MODL_delete_list(&edges);
}

// Sets the general text's lettering for the note; false when the host
// refuses it (reported).
bool set_note_lettering(const UF_DRF_lettering_preferences_t *saved, double size, double ratio) {
  UF_DRF_lettering_preferences_t l = *saved;
  l.general_text.size = size;
  l.general_text.cspace_factor = 0.5;
  l.general_text.aspect_ratio = ratio;
  l.general_text.angle = 0;
  l.align_position = 5;   // the text point is the text's centre
  return UF_CALL(UF_DRF_set_lettering_preferences(&l)) == 0;
}

double side_angle(int side) {
  switch (side) {
    case ELEC_TEXT_SIDE_TOP: return 180;
    case ELEC_TEXT_SIDE_RIGHT: return 90;
    case ELEC_TEXT_SIDE_LEFT: return 270;
    default: return 0;
  }
}

// Turns the note about the WCS Z axis through its point.
bool turn_note(tag_t note, const double wcs_point[3], double degrees) {
  double origin[3], tip[3], above[3] = {wcs_point[0], wcs_point[1], wcs_point[2] + 1};
  if (UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, wcs_point, UF_CSYS_WORK_COORDS, origin)) != 0 ||
      UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, above, UF_CSYS_WORK_COORDS, tip)) != 0)
    return false;
  double axis[3] = {tip[0] - origin[0], tip[1] - origin[1], tip[2] - origin[2]};
  double matrix[12];
  int status = 0;
  uf5945(origin, axis, &degrees, matrix, &status);
  if (status != 0) {
    show_catalogue("create_path_elec_name_not_05:");
    return false;
  }
  int one = 1, move = 1, keep_layer = 0, no_trace = 2;
  tag_t trace = NULL_TAG;
  uf5947(matrix, &note, &one, &move, &keep_layer, &no_trace, nullptr, &trace, &status);
  if (status != 0) {
    show_catalogue("create_path_elec_name_not_06:");
    return false;
  }
  return true;
}

}  // namespace

int elec_text_choose_side(int dir, double top, double bottom, double right, double left) {
  if (dir >= 1 && dir <= 4) return dir;
  if (dir != 0) return 0;
  int vertical = top > bottom ? ELEC_TEXT_SIDE_TOP : ELEC_TEXT_SIDE_BOTTOM;
  int horizontal = right > left ? ELEC_TEXT_SIDE_RIGHT : ELEC_TEXT_SIDE_LEFT;
  double v = std::max(top, bottom), h = std::max(right, left);
  return v > h ? vertical : horizontal;
}

void elec_text_stretch(int side, const double box_min[3], const double box_max[3], int chamfer_corner,
                       double chamfer_size, double *from, double *to) {
  bool along_x = side == ELEC_TEXT_SIDE_TOP || side == ELEC_TEXT_SIDE_BOTTOM;
  int axis = along_x ? 0 : 1;
  // The corners at the low and the high end of the side.
  int low_corner = 0, high_corner = 0;
  switch (side) {
    case ELEC_TEXT_SIDE_TOP: low_corner = 2, high_corner = 1; break;
    case ELEC_TEXT_SIDE_BOTTOM: low_corner = 3, high_corner = 4; break;
    case ELEC_TEXT_SIDE_RIGHT: low_corner = 4, high_corner = 1; break;
    case ELEC_TEXT_SIDE_LEFT: low_corner = 3, high_corner = 2; break;
    default: break;
  }
  double low_cut = chamfer_corner != 0 && chamfer_corner == low_corner ? chamfer_size : kEndMargin;
  double high_cut = chamfer_corner != 0 && chamfer_corner == high_corner ? chamfer_size : kEndMargin;
  *from = box_min[axis] + low_cut;
  *to = box_max[axis] - high_cut;
}

void elec_text_place_on_side(int side, const double box_min[3], const double box_max[3], const double body_min[3],
                             const double body_max[3], double from, double to, double tool_radius, int kind,
                             const elec_text_settings *s, elec_text_place *place) {
  double shift = tool_radius + s->close_edge_dis - s->oper_edge_dis;
  double lost = tool_radius + s->close_edge_dis + s->oper_edge_dis;
  double along = (from + to) / 2, across = 0, margin = 0;
  switch (side) {
    case ELEC_TEXT_SIDE_TOP:
      margin = box_max[1] - body_max[1], across = (box_max[1] + body_max[1]) / 2 + shift;
      break;
    case ELEC_TEXT_SIDE_BOTTOM:
      margin = body_min[1] - box_min[1], across = (box_min[1] + body_min[1]) / 2 - shift;
      break;
    case ELEC_TEXT_SIDE_RIGHT:
      margin = box_max[0] - body_max[0], across = (box_max[0] + body_max[0]) / 2 + shift;
      break;
    default:
      margin = body_min[0] - box_min[0], across = (box_min[0] + body_min[0]) / 2 - shift;
      break;
  }
  bool along_x = side == ELEC_TEXT_SIDE_TOP || side == ELEC_TEXT_SIDE_BOTTOM;
  place->point[0] = along_x ? along : across;
  place->point[1] = along_x ? across : along;
  double z = MY_round_to_decimals(box_min[2], 3);
  if (kind == 0) z += 1;
  else if (kind == 2) z -= 1;
  place->point[2] = z;
  place->length = (to - from) - 2 * s->oper_edge_dis;
  place->height = margin - lost;
}

double elec_text_size(const elec_text_place *place, int text_bytes, const elec_text_settings *s) {
  double by_length = place->length / (text_bytes * s->ratio * 1.5);
  return place->height >= by_length ? by_length * s->compensate : place->height;
}

namespace {

// The side setting (read afresh each time, as the shop may change it
// between runs) and the settings kept once read: 0 when one is refused
// (said), or when the side setting chooses no side, which no electrode can
// then be engraved on.
int usable_settings(int *dir) {
  // 0 automatic, 1 to 4 a side by the whole part; any other number (-1
  // stands for them) is the chooser's error
  *dir = 0;
  if (!MY_read_config_choice("path_elec_text_dir:", dir, kCamConfig, 0, 4, -1)) return 0;
  if (!g_settings_read) g_settings_read = read_settings(&g_settings);
  if (!g_settings_read) return 0;
  if (*dir < 0) {
    MY_show_message("text dir err!");
    return 0;
  }
  return 1;
}

}  // namespace

int elec_name_note_settings_usable(void) {
  int dir = 0;
  return usable_settings(&dir);
}

int create_path_elec_name_not(const elec_cam_data *rec, double tool_radius, tag_t *note, int kind) {
  *note = NULL_TAG;
  if (rec == nullptr || rec->elec_data.whole_solid) return 0;
  int dir = 0;
  if (!usable_settings(&dir)) return 0;
  const elec_text_settings *s = &g_settings;

  std::string text;
  ComposeResult composed = compose_text(rec, kind, s, &text);
  if (composed == kReadFailed) return -1;
  if (composed == kNoName) {
    show_catalogue("create_path_elec_name_not_01:");
    return 0;
  }

  const cam_elec_data *d = &rec->elec_data;
  double box_min[3], box_max[3], body_min[3], body_max[3];
  if (!box_in_wcs(rec, d->elec_box_min, d->elec_box_max, box_min, box_max) ||
      !box_in_wcs(rec, d->elec_body_min, d->elec_body_max, body_min, body_max))
    return 0;
  for (int i = 0; i < 3; i++)
    box_min[i] = MY_round_to_decimals(box_min[i], 3), box_max[i] = MY_round_to_decimals(box_max[i], 3);

  int corner = 0;
  double chamfer = 0;
  find_chamfer(d->elec_top_face, box_min, box_max, &corner, &chamfer);

  const int side = elec_text_choose_side(dir, box_max[1] - body_max[1], body_min[1] - box_min[1],
                                         box_max[0] - body_max[0], body_min[0] - box_min[0]);
  double from = 0, to = 0;
  elec_text_stretch(side, box_min, box_max, corner, chamfer, &from, &to);
  elec_text_place place;
  elec_text_place_on_side(side, box_min, box_max, body_min, body_max, from, to, tool_radius, kind, s, &place);
  double size = elec_text_size(&place, static_cast<int>(text.size()), s);
  if (size < s->min_size) {
    char before[FRAME_TEXT_BUFSIZE] = "", after[FRAME_TEXT_BUFSIZE] = "";
    if (!read_lang_text("create_path_elec_name_not_02:", before, kCatalogue) ||
        !read_lang_text("create_path_elec_name_not_03:", after, kCatalogue))
      return 0;
    char message[3 * FRAME_TEXT_BUFSIZE];
    std::snprintf(message, sizeof message, "%s %f, %s", before, s->min_size, after);
    MY_show_message(message);
    return 0;
  }
  if (size < 0.05) {
    show_catalogue("create_path_elec_name_not_04:");
    return 0;
  }

  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return 0;
  if (!set_note_lettering(&saved, std::min(size, s->max_size), s->ratio)) {
    UF_CALL(UF_DRF_set_lettering_preferences(&saved));
    return 0;
  }
  double origin[3];
  // a point that cannot be mapped would place the note at an unknown spot
  if (UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, place.point, UF_CSYS_WORK_COORDS, origin)) != 0) {
    UF_CALL(UF_DRF_set_lettering_preferences(&saved));
    return 0;
  }
  char *lines[1] = {&text[0]};
  int rc = UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, note));
  // A lettering not set back (reported) would letter the shop's next notes.
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  if (rc != 0) {
    *note = NULL_TAG;
    return 0;
  }
  double angle = side_angle(side);
  if (angle != 0 && !turn_note(*note, place.point, angle)) return 0;
  return 1;
}
