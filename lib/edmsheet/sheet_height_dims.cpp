/* The height of the electrode's top above the sheet origin on the insert's
   front view: a vertical dimension from the electrode's high point to the
   origin's horizontal line beside the view, and a vertical note that adds
   the clamp's bottom height (height + clamp = total, with the clamp type's
   name when the electrode names one). */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drafting_prefs.h"
#include "sheet_context.h"
#include "sheet_place.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_view.h"

namespace {

const double kStackLane = 8;   // between two stacked dimensions, sheet millimetres
const double kNoteClearance = 1.0;  // paper between the height note and its dimension

struct height_settings {
  bool read = false;
  int decimals = 2, arrow_type = 0;
  double clamp_bottom = 0, char_size = 3.5;
};

bool read_settings(height_settings &s) {
  if (s.read && sheet_family_keys("height_dims").loaded) return true;
  int decimals = 0;
  int arrow = SHEET_ARROW_UNREAD;
  if (!sheet_read_decimals("edm_number_decimals:", &decimals, sheet_settings_file()) ||
      !sheet_read_setting("clamp_bottom_height:", &s.clamp_bottom, sheet_settings_file()) ||
      !sheet_read_setting("elec_top_add_height_char_size:", &s.char_size, sheet_settings_file()) ||
      !sheet_read_arrow_type(&arrow))
    return false;
  s.decimals = decimals;
  s.arrow_type = arrow;
  s.read = sheet_family_keys("height_dims").loaded = true;
  return true;
}

/* Whether the electrode's direction fits the sheet's orientation code. */
bool dir_fits_site(int dir, int site_code) {
  static const int by_hundreds[7] = {0, 1, -1, -2, 2, 3, -3};
  int hundreds = site_code / 100, units = site_code % 100;
  return hundreds >= 1 && hundreds <= 6 && units >= 1 && units <= 4 && by_hundreds[hundreds] == dir;
}

std::string trimmed(double value) {
  char text[64];
  return MY_format_decimals_trim(value, 3, text);
}

/* The working drafting and lettering preferences of the height dimension:
   text angle 0, the frame gap, the table's values, decimals, the value
   frame when EDM numbers are boxed, the arrows. */
void set_working_prefs(const height_settings &settings, const sheet_prefs_guard &saved,
                       UF_DRF_lettering_preferences_t *working) {
  if (saved.have_lettering) {
    working->general_text.angle = 0;
    working->general_text_frame_gap = 0.5;
    UF_CALL(UF_DRF_set_lettering_preferences(working));
  }
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  MY_drf_apply_prefs(&MY_drf_sheet_height_dims, mpi, mpr);
  mpi[UF_DRF_MPI_DECIMALS] = settings.decimals;
  if (sheet_ctx()->edm_number_border) mpi[UF_DRF_MPI_VALUE_FRAME] = 8;
  sheet_apply_arrow_type(settings.arrow_type, mpi);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr));
}

/* The electrode's top edge in the sheet frame (the first of the front
   edges 1, 3, 5), else a point at the high point on layer 253, made with
   the model shown; false when the edges cannot be found. */
bool top_edge_or_point(const elec_edm_record *elec, const double high[3], tag_t *first) {
  mr_box_edges edges;
  double box_lo[3], box_hi[3];
  sheet_box_of_elec(elec, box_lo, box_hi);
  if (!sheet_ask_mr_box_edges_front(&elec->elec_tag, 1, box_lo, box_hi, &edges, &sheet_ctx()->math)) return false;
  *first = NULL_TAG;
  for (int slot : {1, 3, 5})
    if (edges.edge[slot] != NULL_TAG) {
      *first = edges.edge[slot];
      return true;
    }
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  UF_CALL(UF_DRAW_set_display_state(1));
  double at[3] = {high[0], high[1], high[2]};
  if (UF_CALL(UF_CURVE_create_point(at, first)) == 0) UF_CALL(UF_OBJ_set_layer(*first, 253));
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  return true;
}

/* Where the height note goes: beside the dimension's text position (x, y),
   on the side away from the electrode's top (+1 right, -1 left). */
struct height_note_place {
  double x, y;
  int away;
};

/* The rotated note height + clamp = total beside the height dimension;
   working: the lettering to set it in (null: as it stands). */
void make_height_note(const elec_edm_record *elec, double h, const height_settings &settings,
                      const height_note_place &at, tag_t dim, UF_DRF_lettering_preferences_t *working) {
  char clamp_type[FRAME_ATTR_TEXT_BUFSIZE];
  bool has_type = read_obj_string_att(elec->elec_tag, "CLAMP_GENERAL_TYPE", clamp_type) == 1;
  std::string note_text = elec_top_height_note(h, has_type ? clamp_type : nullptr, settings.clamp_bottom);
  const double k = settings.char_size;
  double note_at[3] = {at.away > 0 ? at.x + 10 + k / 2 : at.x - 5 - k / 2, at.y, 0};
  if (working) {
    working->general_text.size = k;
    working->general_text.angle = 90;
    UF_CALL(UF_DRF_set_lettering_preferences(working));
  }
  char *lines[1] = {&note_text[0]};
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(1, lines, note_at, UF_DRF_NOTE_HORIZONTAL, &note)) != 0) return;
  MY_set_line_width(note, 2);
  sheet_colour_if_wanted(note, sheet_ctx()->colours.elec_top);
  // The note stands 5 + s/2 beside the dimension's text position, which
  // leaves room for a text centred there; the host draws the dimension's
  // text and box beside its line, so the note goes out as far as it takes
  // to stand clear of them.
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  if (drawing != NULL_TAG && dim != NULL_TAG) sheet_keep_clear_of(drawing, note, dim, at.away, kNoteClearance);
}

}  // namespace

std::string elec_top_height_note(double height, const char *clamp_type, double clamp_bottom_height) {
  if (!clamp_type)
    return trimmed(height) + "+" + trimmed(clamp_bottom_height) + "=" + trimmed(height + clamp_bottom_height);
  size_t digits = std::strspn(clamp_type, "0123456789.");
  double clamp = digits ? std::atof(std::string(clamp_type, digits).c_str()) : 0;
  const char *name = clamp_type + digits;
  if (*name == '_') ++name;
  if (clamp == 0) return name;
  return std::string(name) + " " + trimmed(height) + "+" + trimmed(clamp) + "=" + trimmed(height + clamp);
}

int sheet_create_mr_front_height_dim(tag_t front_view, const double view_min[3], const double view_max[3],
                               const elec_edm_record *elec, edm_dim_side *side, int site_code) {
  static height_settings settings;
  const int dir = sheet_box_direction_of_elec(elec);
  if (!dir_fits_site(dir, site_code)) {
    sheet_list_skipped_dimension(elec, "电极的高度", "电极的轴向不是出图坐标系的轴向");
    return 1;
  }
  if (!read_settings(settings)) return 0;
  sheet_context *ctx = sheet_ctx();
  sheet_prefs_guard saved;
  UF_DRF_lettering_preferences_t working = saved.lettering;
  set_working_prefs(settings, saved, &working);

  // The high point: the electrode's end opposite its burning end, in box
  // coordinates (along a turned frame's axes), then in the model.
  double lo[3], hi[3];
  sheet_box_of_elec(elec, lo, hi);
  double high_box[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  int axis = dir == 1 || dir == -1 ? 2 : dir == 2 || dir == -2 ? 1 : 0;
  bool to_max = dir == 1 || dir == -2 || dir == 3;
  high_box[axis] = to_max ? hi[axis] : lo[axis];
  double high[3], origin_box[3];
  sheet_box_model_point(high_box, high);
  sheet_box_point_of_model(ctx->math.origin, origin_box);
  tag_t height_line = dir == 3 || dir == -3 ? ctx->center_line_y : ctx->center_line_x;
  UF_CURVE_line_t line{};
  if (height_line != NULL_TAG) UF_CALL(UF_CURVE_ask_line_data(height_line, &line));
  double high_sheet[2] = {0, 0}, high_frame[3], line_frame[3];
  UF_CALL(UF_VIEW_map_model_to_drawing(front_view, high, high_sheet));
  MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, high, high_frame);
  MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, line.start_point, line_frame);
  double h = high_frame[2] - line_frame[2];

  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(front_view, &vertical, &horizontal);
  double scale = 1, v1[2] = {0, 0}, v2[2] = {0, 0};
  UF_CALL(UF_DRAW_ask_view_scale(front_view, &scale));
  sheet_map_box_point_to_drawing(front_view, view_min, v1);
  sheet_map_box_point_to_drawing(front_view, view_max, v2);
  double left = std::fmin(v1[0], v2[0]), right = std::fmax(v1[0], v2[0]);

  tag_t first = NULL_TAG;
  if (!top_edge_or_point(elec, high, &first)) return 0;
  int site_axis = site_code / 100 <= 2 ? 2 : site_code / 100 <= 4 ? 1 : 0;
  double height_value = std::fabs(origin_box[site_axis] - high_box[site_axis]);

  double ls[2] = {0, 0};
  if (horizontal != NULL_TAG) {
    UF_CURVE_line_t hl;
    if (UF_CALL(UF_CURVE_ask_line_data(horizontal, &hl)) == 0)
      UF_CALL(UF_VIEW_map_model_to_drawing(front_view, hl.start_point, ls));
  }
  double y = (ls[1] + high_sheet[1]) / 2, x;
  if (high_sheet[0] < (left + right) / 2) {
    x = left - 11;
    side->flag[0] = 0;
  } else {
    x = right + 4;
    side->flag[0] = 1;
  }
  // Beside the EDM Z dimension of the same view and side (both measure up
  // from the origin's line), the height stands a lane further out, as a
  // draughtsman stacks the longer of two dimensions outside the shorter.
  if (ctx->front_edm_dim_view == front_view && ctx->front_edm_dim_side == side->flag[0])
    x += side->flag[0] ? kStackLane : -kStackLane;
  char text2[64];
  double w = 3.175 * static_cast<double>(std::strlen(MY_format_decimals(height_value, 2, text2)));
  if (std::fabs(height_value * scale) < w)
    y = high_sheet[1] < ls[1] ? high_sheet[1] - w / 2 - 4 : high_sheet[1] + w / 2 + 4;

  UF_DRF_object_t o1, o2;
  UF_CALL(UF_DRF_init_object_structure(&o1));
  UF_CALL(UF_DRF_init_object_structure(&o2));
  o1.object_tag = first, o1.object_view_tag = front_view;
  o2.object_tag = horizontal, o2.object_view_tag = front_view;
  char user[] = "h", empty[] = "";
  char *appended[1] = {empty};
  UF_DRF_text_t text{user, 1, appended};
  double at[3] = {x, y, 0};
  tag_t dim = NULL_TAG;
  UF_CALL(UF_DRF_create_vertical_dim(&o1, &o2, &text, at, &dim));
  sheet_colour_if_wanted(dim, ctx->colours.elec_top);

  const height_note_place place = {x, y, x > high_sheet[0] ? 1 : -1};
  make_height_note(elec, h, settings, place, dim, saved.have_lettering ? &working : nullptr);
  return 1;
}
