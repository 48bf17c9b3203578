/* The preference guard and centre-line helpers of the view and dimension
   builders. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sheet_steps.h"
#include "drafting_prefs.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_errors.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_view.h"

// Holds the shared steps by which sheet builders read settings, prepare drafting preferences,
// convert between box and model coordinates, map to the sheet and create ordinates. Most decisions
// rest on the run's context from sheet_ctx() and its edition, which may be null.
// sheet_boxes_in_frame decides whether box coordinates differ from model ones, and the box,
// direction and mapping helpers all follow it, so they stay consistent while the context is
// unchanged. For an ordinate, a builder keeps a sheet_prefs_guard alive, derives working arrays
// from it with sheet_ordinate_prefs, applies them with sheet_set_prefs and then creates the
// dimension; the guard's end puts the preferences back.
sheet_prefs_guard::sheet_prefs_guard() {
  have_prefs = UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0;
  have_lettering = UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) == 0;
}

// Each group is written back only if its own read succeeded; otherwise the members were never
// filled and setting them would push garbage into the session.
sheet_prefs_guard::~sheet_prefs_guard() {
  if (have_prefs) UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  if (have_lettering) UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
}

void sheet_view_center_lines(tag_t view, tag_t *vertical, tag_t *horizontal) {
  *vertical = *horizontal = NULL_TAG;
  const sheet_context *ctx = sheet_ctx();
  const tag_t lines[3] = {ctx->center_line_x, ctx->center_line_y, ctx->center_line_z};
  for (tag_t line : lines) {
    if (line == NULL_TAG) continue;
    UF_CURVE_line_t data;
    if (UF_CALL(UF_CURVE_ask_line_data(line, &data)) != 0) continue;
    double a[2] = {0, 0}, b[2] = {0, 0};
    UF_CALL(UF_VIEW_map_model_to_drawing(view, data.start_point, a));
    UF_CALL(UF_VIEW_map_model_to_drawing(view, data.end_point, b));
    // Rounding makes the exact comparisons below usable: x values 12.3401 and 12.3399 both become
    // 12.34 and count as vertical. A line seen end-on collapses to one point, and a slanted one
    // differs in both coordinates, so neither is taken.
    for (int k = 0; k < 2; ++k) a[k] = MY_round_to_decimals(a[k], 2), b[k] = MY_round_to_decimals(b[k], 2);
    if (a[0] == b[0] && a[1] != b[1]) *vertical = line;
    else if (a[0] != b[0] && a[1] == b[1]) *horizontal = line;
  }
}

// The field's present value goes in as the fallback, so each field must hold its default before
// the call. Keys ahead of a failing one have already been stored; nothing is rolled back.
bool sheet_read_int_keys(const sheet_int_key *keys, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!MY_read_config_int_in(keys[i].name, keys[i].value, sheet_settings_file(), -SHEET_SETTING_LIMIT,
                               SHEET_SETTING_LIMIT, *keys[i].value))
      return false;
  return true;
}

bool sheet_read_arrow_type(int *kept) {
  if (*kept != SHEET_ARROW_UNREAD) return true;
  // 1 to 4 an arrow kind, any other number 0: the arrows stay as they are
  int arrow = 0;
  if (!MY_read_config_choice("draw_dim_arrow_type:", &arrow, sheet_settings_file(), 1, 4, 0)) return false;
  *kept = arrow;
  return true;
}

bool sheet_family_arrow_type(const char *family, int *arrow) {
  // Taken by reference, so that what is kept below lands in the context's table and the next call
  // finds it.
  sheet_key_table &keys = sheet_family_keys(family);
  if (!keys.loaded) {
    int kept = SHEET_ARROW_UNREAD;
    if (!sheet_read_arrow_type(&kept)) return false;
    keys.keep("draw_dim_arrow_type:", kept);
    // Set only after a successful read; setting it earlier would turn a failed read into a kept
    // answer.
    keys.loaded = true;
  }
  *arrow = static_cast<int>(keys.get("draw_dim_arrow_type:"));
  return true;
}

void sheet_apply_arrow_type(int arrow_type, int mpi[UF_DRF_NUM_INT_PREFS]) {
  static const int arrows[5][2] = {{0, 0}, {1, 2}, {1, 1}, {4, 2}, {4, 1}};
  // Type 0 means leave the arrows alone, so row 0 of the table is never used. Type 3, for
  // instance, writes 4 and 2.
  if (arrow_type < 1 || arrow_type > 4) return;
  mpi[UF_DRF_MPI_FIRST_ARROW] = arrows[arrow_type][0];
  mpi[UF_DRF_MPI_SECOND_ARROW] = arrows[arrow_type][1];
}

void sheet_colour_if_wanted(tag_t object, int colour) {
  if (object != NULL_TAG && sheet_ctx()->use_note_color) UF_CALL(UF_OBJ_set_color(object, colour));
}

void sheet_list_skipped_dimension(const elec_edm_record *elec, const char *what, const char *why) {
  const sheet_edition *edition = sheet_ctx()->edition;
  if (!edition || !edition->lists_skipped_dimensions) return;
  char line[FRAME_TEXT_BUFSIZE + GEOM_ELEC_NAME_SIZE];
  if (elec)
    std::snprintf(line, sizeof line, "\n第 %d 层的电极 %s 没有标注%s: %s", elec->layer_info[0], elec->elec_name, what,
                  why);
  else
    std::snprintf(line, sizeof line, "\n没有标注%s: %s", what, why);
  MY_write_listing_window(line);
}

// Only a frame off the principal directions counts as turned. A quarter turn about Z has just 0, 1
// and -1 in its matrix and gives false; a 30 degree turn has 0.866 and 0.5 and gives true.
bool sheet_frame_turned(const double matrix[9]) {
  for (int i = 0; i < 9; ++i)
    if (!MY_equal_in_tol(matrix[i], 1, 1e-4) && !MY_equal_in_tol(matrix[i], -1, 1e-4) &&
        !MY_equal_in_tol(matrix[i], 0, 1e-4))
      return true;
  return false;
}

bool sheet_elec_views_by_distance(void) {
  const sheet_edition *edition = sheet_ctx()->edition;
  return edition && edition->elec_views_by_distance;
}

bool sheet_boxes_in_frame(void) {
  const sheet_context *ctx = sheet_ctx();
  // The edition is tested first, and callers lean on that: after a true answer they read the
  // edition's members without a null test of their own.
  return ctx->edition && ctx->edition->frame_box && ctx->use_wcs && sheet_frame_turned(ctx->math.matrix);
}

/* A point between box coordinates and the model: through the context's
   frame when the boxes are in it, else as it stands. */
static void map_box_point(const double in[3], double out[3], bool to_model) {
  const sheet_context *ctx = sheet_ctx();
  if (!sheet_boxes_in_frame()) {
    // memmove, unlike memcpy, also allows in and out to be the same array.
    std::memmove(out, in, sizeof(double) * 3);
  } else if (to_model) {
    MY_map_point_csys_to_abs(ctx->math.origin, ctx->math.matrix, in, out);
  } else {
    MY_map_point_abs_to_csys(ctx->math.origin, ctx->math.matrix, in, out);
  }
}

void sheet_box_model_point(const double box_point[3], double model[3]) { map_box_point(box_point, model, true); }

void sheet_box_point_of_model(const double model[3], double box_point[3]) { map_box_point(model, box_point, false); }

// Only ever grows lo and hi, so they must already hold a box or the inverted start values of
// sheet_box_of_model_box.
void sheet_widen_box_by_model_box(double lo[3], double hi[3], const double lo_in[3], const double hi_in[3]) {
  const bool in_frame = sheet_boxes_in_frame();
  // In a turned frame any corner may be the extreme one, so all eight are mapped, the bits of i
  // choosing low or high: 5 is high X, low Y, high Z. Two opposite corners would not do: a unit
  // square turned 45 degrees would lose its whole width across that diagonal. Without a frame the
  // low and high corners suffice.
  for (int i = 0; i < (in_frame ? 8 : 2); ++i) {
    const bool up[3] = {in_frame ? (i & 1) != 0 : i == 1, in_frame ? (i & 2) != 0 : i == 1,
                        in_frame ? (i & 4) != 0 : i == 1};
    double corner[3], p[3];
    for (int k = 0; k < 3; ++k) corner[k] = up[k] ? hi_in[k] : lo_in[k];
    sheet_box_point_of_model(corner, p);
    for (int k = 0; k < 3; ++k) lo[k] = std::fmin(lo[k], p[k]), hi[k] = std::fmax(hi[k], p[k]);
  }
}

void sheet_box_of_model_box(const double lo_in[3], const double hi_in[3], double lo[3], double hi[3]) {
  // An inverted box, which the first mapped corner replaces on every axis.
  for (int k = 0; k < 3; ++k) lo[k] = 1e300, hi[k] = -1e300;
  sheet_widen_box_by_model_box(lo, hi, lo_in, hi_in);
}

bool sheet_elec_frame_box(const elec_edm_record *rec, double lo[3], double hi[3]) {
  const sheet_edition *edition = sheet_ctx()->edition;
  return sheet_boxes_in_frame() && edition->elec_frame_box && edition->elec_frame_box(rec, lo, hi) == 1;
}

void sheet_box_of_elec(const elec_edm_record *rec, double lo[3], double hi[3]) {
  if (!sheet_elec_frame_box(rec, lo, hi)) sheet_box_of_model_box(rec->elec_box_min, rec->elec_box_max, lo, hi);
}

void sheet_box_of_elec_body(const elec_edm_record *rec, double lo[3], double hi[3]) {
  const sheet_edition *edition = sheet_ctx()->edition;
  // Any answer but 1 falls through to the model box, which starts lo and hi afresh, so values left
  // by a refused call do not matter.
  if (sheet_boxes_in_frame() && edition->elec_frame_body_box && edition->elec_frame_body_box(rec, lo, hi) == 1)
    return;
  sheet_box_of_model_box(rec->elec_body_min, rec->elec_body_max, lo, hi);
}

/* The axis (0 X, 1 Y, 2 Z) a burn direction code runs along. */
static int direction_axis(int dir) { return std::abs(dir) == 1 ? 2 : std::abs(dir) == 2 ? 1 : 0; }

int sheet_frame_direction_of_vector(const double v[3]) {
  double zero[3] = {0, 0, 0}, origin_in_box[3], in_box[3];
  // Mapping a point also applies the frame's origin; subtracting the mapped zero point leaves the
  // pure direction.
  sheet_box_point_of_model(zero, origin_in_box);
  sheet_box_point_of_model(v, in_box);
  for (int k = 0; k < 3; ++k) in_box[k] -= origin_in_box[k];
  // A frame turned 45 degrees puts an axis exactly between two: the tie
  // must not be left to rounding.
  int axis = 2;
  // Another axis must win by more than 1e-9, so ties go to Z before Y and Y before X: (0.7071,
  // 0.7071, 0) is taken as Y.
  for (int k = 1; k >= 0; --k)
    if (std::fabs(in_box[k]) > std::fabs(in_box[axis]) + 1e-9) axis = k;
  const bool plus = in_box[axis] > 0;
  // The sign runs the other way on Y: +Z is 1, +Y is -2 and +X is 3.
  return axis == 2 ? (plus ? 1 : -1) : axis == 1 ? (plus ? -2 : 2) : (plus ? 3 : -3);
}

// Turns the code into a model unit vector and finds the box axis nearest it. With a frame turned
// 60 degrees about Z, -2 gives (0, 1, 0), which is (0.866, 0.5, 0) in the frame, hence 3.
int sheet_box_direction(int dir) {
  if (!sheet_boxes_in_frame()) return dir;
  double v[3] = {0, 0, 0};
  const int along = direction_axis(dir);
  v[along] = (along == 1 ? dir < 0 : dir > 0) ? 1 : -1;   // -2 is +Y
  return sheet_frame_direction_of_vector(v);
}

int sheet_box_direction_of_elec(const elec_edm_record *rec) {
  const sheet_edition *edition = sheet_ctx()->edition;
  double v[3];
  // The vector is expected in model coordinates, as it is mapped into the frame next. It can be
  // oblique, which the code in elec_dir cannot express.
  if (sheet_boxes_in_frame() && edition->elec_burn_vector && edition->elec_burn_vector(rec, v) == 1)
    return sheet_frame_direction_of_vector(v);
  return sheet_box_direction(rec->elec_dir);
}

void sheet_map_to_drawing(tag_t view, const double model[3], double out[2]) {
  out[0] = out[1] = 0;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, model, out));
}

void sheet_map_box_point_to_drawing(tag_t view, const double box_point[3], double out[2]) {
  double model[3];
  sheet_box_model_point(box_point, model);
  sheet_map_to_drawing(view, model, out);
}

void sheet_point_on_drawing(tag_t view, tag_t point, double out[2]) {
  double at[3] = {0, 0, 0};
  UF_CALL(UF_CURVE_ask_point_data(point, at));
  sheet_map_to_drawing(view, at, out);
}

bool sheet_edge_ends_on_drawing(tag_t view, tag_t edge, double first[2], double last[2]) {
  double a[3], b[3];
  int n = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) != 0) return false;
  sheet_map_to_drawing(view, a, first);
  sheet_map_to_drawing(view, b, last);
  // The same two decimals as in sheet_view_center_lines, so that ends can be compared exactly.
  for (int k = 0; k < 2; ++k) first[k] = MY_round_to_decimals(first[k], 2), last[k] = MY_round_to_decimals(last[k], 2);
  return true;
}

UF_DRF_object_t sheet_drf_object(tag_t object, tag_t view, int end) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  o.object_tag = object;
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  o.object_assoc_modifier = end;
  return o;
}

tag_t sheet_ordinate(tag_t margin, int dim_type, const UF_DRF_object_t &object, double dogleg_angle,
                     double dogleg_dist, const double text_at[3], const char *appended) {
  char user[] = "a", line[SHEET_APPENDED_TEXT_BUFSIZE];
  // The text record holds writable char pointers, so the constant text is copied into a local
  // buffer that lives until the host call is over.
  MY_copy_text(line, sizeof line, appended);
  char *lines[1] = {line};
  UF_DRF_text_t text{user, 1, lines};
  double at[3] = {text_at[0], text_at[1], text_at[2]};
  UF_DRF_object_t o = object;
  tag_t dim = NULL_TAG;
  if (UF_CALL(UF_DRF_create_orddimension(margin, dim_type, &o, dogleg_angle, dogleg_dist, &text, 1, at, &dim)) != 0)
    return NULL_TAG;
  return dim;
}

namespace {

/* Runs make in the model display and opens the current drawing again. */
template <typename Make>
tag_t in_model_display(Make make, int layer) {
  // Stays null unless a drawing is on display, and so also tells the end of the function whether
  // there is one to reopen.
  tag_t drawing = NULL_TAG;
  int state = 0;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state == UF_DRAW_DRAWING_DISPLAY) {
    UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
    UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  }
  tag_t made = make();
  if (made != NULL_TAG && layer > 0) UF_CALL(UF_OBJ_set_layer(made, layer));
  // An anchor on a layer other sheets' views show (the insert's, the work
  // layer) is this sheet's alone.
  sheet_erase_from_other_sheets(made, drawing);
  // Reached also when make failed, so the user is never left in the model display.
  if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  return made;
}

}  // namespace

tag_t sheet_construction_point(const double at[3], int layer) {
  // The lambda holds only the caller's array pointer; that is enough because it runs before this
  // function returns.
  return in_model_display(
      [at]() {
        double p[3] = {at[0], at[1], at[2]};
        tag_t point = NULL_TAG;
        if (UF_CALL(UF_CURVE_create_point(p, &point)) != 0) return NULL_TAG;
        sheet_show_run_point(point);   // hidden when the run ends
        return point;
      },
      layer);
}

tag_t sheet_construction_line(const double a[3], const double b[3], int layer) {
  return in_model_display(
      [a, b]() {
        UF_CURVE_line_t data = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
        tag_t line = NULL_TAG;
        return UF_CALL(UF_CURVE_create_line(&data, &line)) == 0 ? line : NULL_TAG;
      },
      layer);
}

void sheet_ordinate_prefs(const sheet_prefs_guard &saved, int decimals, double text_size,
                          int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS]) {
  // The size must come from the guard's member: the parameter mpi is a pointer, and its sizeof
  // would copy only a few bytes.
  std::memcpy(mpi, saved.mpi, sizeof saved.mpi);
  std::memcpy(mpr, saved.mpr, sizeof saved.mpr);
  MY_drf_apply_prefs(&MY_drf_sheet_ordinates, mpi, mpr);
  // Written after the fixed ordinate settings so that the caller's values win. Decimals are held
  // to 0..6: -1 becomes 0 and 9 becomes 6.
  mpi[UF_DRF_MPI_DECIMALS] = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = text_size;
}

bool sheet_set_prefs(int mpi[UF_DRF_NUM_INT_PREFS], double mpr[UF_DRF_NUM_REAL_PREFS]) {
  // Changes the session's preferences, so a sheet_prefs_guard must have been made before. The
  // radius and diameter texts are not passed.
  return UF_CALL(UF_DRF_set_preferences(mpi, mpr, nullptr, nullptr)) == 0;
}

tag_t sheet_edge_ordinate(tag_t margin, int dim_type, UF_DRF_object_t *object, double dogleg_angle, double dogleg_dist,
                          UF_DRF_text_t *text, double at[3]) {
  tag_t dim = NULL_TAG;
  // Called without UF_CALL because the code has to be looked at before anything is reported; the
  // wrapper's report is made by hand below for other codes.
  const int code =
      UF_DRF_create_orddimension(margin, dim_type, object, dogleg_angle, dogleg_dist, text, 1, at, &dim);
  if (code == 0) return dim;
  if (code != UF_err_object_not_in_view)
    report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_DRF_create_orddimension(margin, dim_type, object, ...)", code);
  return NULL_TAG;
}
