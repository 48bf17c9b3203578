// Test command: builds a small sheet of the part's first solid the way the
// sheet commands do. A drawing "E001" with the top view and the front view
// projected below it, the body's length and height dimensioned between
// corner points, an ordinate of the height, a note with the size, a label
// pointing at the top corner, the right view fitted into a frame, an empty
// framed cell and a small electrode list as tabular notes; the drafting
// preferences are saved first and restored at the end. The listing tells the
// measured values, every failed call, and whether the preferences came back.
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_tabnot.h"
#include "uf_ui.h"
#include "uf_view.h"

/* Writes a failed call to the listing; returns 1 when the call failed. */
static int failed(int rc, const char *call) {
  if (rc == 0) return 0;
  char line[256];
  snprintf(line, sizeof line, "%s failed: %d\n", call, rc);
  UF_UI_write_listing_window(line);
  return 1;
}

/* A point made in the model while the drawing is shown, as the sheet code
   makes its construction points. */
static tag_t model_point(double x, double y, double z, tag_t drawing) {
  double c[3] = {x, y, z};
  tag_t p = NULL_TAG;
  if (failed(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY), "UF_DRAW_set_display_state")) return NULL_TAG;
  failed(UF_CURVE_create_point(c, &p), "UF_CURVE_create_point");
  failed(UF_DRAW_open_drawing(drawing), "UF_DRAW_open_drawing");
  return p;
}

static void init_record(UF_DRF_object_t *r, tag_t object, tag_t view) {
  failed(UF_DRF_init_object_structure(r), "UF_DRF_init_object_structure");
  r->object_tag = object;
  r->object_view_tag = view;
}

static void report_dim(const char *what, tag_t dim) {
  double value = 0;
  char text[UF_DRF_MAX_TEXT_BUFSIZE], line[512];
  if (failed(UF_DRF_ask_dim_value(dim, &value, text), "UF_DRF_ask_dim_value")) return;
  snprintf(line, sizeof line, "%s %.3f \"%s\"\n", what, value, text);
  UF_UI_write_listing_window(line);
}

/* The right view in a 60 x 60 frame at (360, 200), fitted to 90 % of it;
   the listing tells the scale it took. */
static void fit_right_view(tag_t drawing, UF_DRAW_view_info_t *view_info) {
  tag_t model = NULL_TAG, view = NULL_TAG;
  double ref[2] = {360, 200}, frame[4] = {330, 170, 390, 230}, scale = 0;
  if (failed(UF_VIEW_ask_tag_of_view_name("RIGHT", &model), "UF_VIEW_ask_tag_of_view_name")) return;
  if (failed(UF_DRAW_import_view(drawing, model, ref, view_info, &view), "UF_DRAW_import_view")) return;
  if (failed(UF_DRAW_define_view_manual_rect(view, frame), "UF_DRAW_define_view_manual_rect")) return;
  if (failed(UF_VIEW_fit_view(view, 0.9), "UF_VIEW_fit_view")) return;
  if (failed(UF_DRAW_ask_view_scale(view, &scale), "UF_DRAW_ask_view_scale")) return;
  char line[64];
  snprintf(line, sizeof line, "right view fitted at scale %.4f\n", scale);
  UF_UI_write_listing_window(line);
}

/* An empty framed cell h high from x0 to x1 below y, made as the sheet
   commands make theirs: a table of the default sections cut down to one
   cell, the default cell preferences set by their place in the record. */
static void framed_cell(double h, double y, double x0, double x1) {
  UF_TABNOT_section_prefs_t section;
  UF_TABNOT_cell_prefs_t cell;
  if (failed(UF_TABNOT_ask_default_section_prefs(&section), "UF_TABNOT_ask_default_section_prefs")) return;
  if (failed(UF_TABNOT_ask_default_cell_prefs(&cell), "UF_TABNOT_ask_default_cell_prefs")) return;
  char *bytes = (char *)&cell;
  int one = 1;
  double ratio = 0.8, space = 0.2;
  memcpy(bytes + 0, &one, sizeof one);
  memcpy(bytes + 32, &ratio, sizeof ratio);
  memcpy(bytes + 48, &one, sizeof one);
  memcpy(bytes + 88, &space, sizeof space);
  memcpy(bytes + 132, &one, sizeof one);
  memcpy(bytes + 136, &one, sizeof one);
  if (failed(UF_TABNOT_set_default_cell_prefs(&cell), "UF_TABNOT_set_default_cell_prefs")) return;
  double origin[3] = {x0, y, 0};
  tag_t table = NULL_TAG, row = NULL_TAG, column = NULL_TAG;
  int rows = 0, columns = 0;
  if (failed(UF_TABNOT_create(&section, origin, &table), "UF_TABNOT_create")) return;
  if (failed(UF_TABNOT_ask_nm_rows(table, &rows), "UF_TABNOT_ask_nm_rows")) return;
  for (int i = rows - 1; i >= 1; --i)
    if (failed(UF_TABNOT_ask_nth_row(table, i, &row), "UF_TABNOT_ask_nth_row") ||
        failed(UF_TABNOT_remove_row(row), "UF_TABNOT_remove_row"))
      return;
  if (failed(UF_TABNOT_ask_nm_columns(table, &columns), "UF_TABNOT_ask_nm_columns")) return;
  for (int i = columns - 1; i >= 1; --i)
    if (failed(UF_TABNOT_ask_nth_column(table, i, &column), "UF_TABNOT_ask_nth_column") ||
        failed(UF_TABNOT_remove_column(column), "UF_TABNOT_remove_column"))
      return;
  if (failed(UF_TABNOT_ask_nth_row(table, 0, &row), "UF_TABNOT_ask_nth_row") ||
      failed(UF_TABNOT_set_row_height(row, h), "UF_TABNOT_set_row_height"))
    return;
  if (failed(UF_TABNOT_ask_nth_column(table, 0, &column), "UF_TABNOT_ask_nth_column") ||
      failed(UF_TABNOT_set_column_width(column, x1 - x0), "UF_TABNOT_set_column_width"))
    return;
}

/* A two-row electrode list (heading and one electrode) with its texts,
   read back into the listing. */
static void electrode_list(double edm_x) {
  UF_TABNOT_section_prefs_t section;
  if (failed(UF_TABNOT_ask_default_section_prefs(&section), "UF_TABNOT_ask_default_section_prefs")) return;
  section.num_rows = 2;
  section.num_columns = 3;
  section.row_height = 5;
  section.column_width = 20;
  double origin[3] = {300, 30, 0};
  tag_t table = NULL_TAG;
  if (failed(UF_TABNOT_create(&section, origin, &table), "UF_TABNOT_create")) return;
  char x_text[32];
  snprintf(x_text, sizeof x_text, "%.3f", edm_x);
  const char *texts[2][3] = {{"序号", "电极名", "EDM X"}, {"1", "E1-1", x_text}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      tag_t row = NULL_TAG, column = NULL_TAG;
      if (failed(UF_TABNOT_ask_nth_row(table, r, &row), "UF_TABNOT_ask_nth_row") ||
          failed(UF_TABNOT_ask_nth_column(table, c, &column), "UF_TABNOT_ask_nth_column") ||
          failed(UF_TABNOT_set_cell_text(row, column, texts[r][c]), "UF_TABNOT_set_cell_text"))
        return;
    }
  tag_t row = NULL_TAG, column = NULL_TAG;
  char *back = NULL;
  if (failed(UF_TABNOT_ask_nth_row(table, 0, &row), "UF_TABNOT_ask_nth_row") ||
      failed(UF_TABNOT_ask_nth_column(table, 1, &column), "UF_TABNOT_ask_nth_column") ||
      failed(UF_TABNOT_ask_cell_text(row, column, &back), "UF_TABNOT_ask_cell_text"))
    return;
  char line[128];
  snprintf(line, sizeof line, "list heading %s\n", back);
  UF_UI_write_listing_window(line);
  UF_free(back);
}

static void build_sheet(tag_t body) {
  double box[6];
  if (failed(UF_MODL_ask_bounding_box(body, box), "UF_MODL_ask_bounding_box")) return;

  int mpi[UF_DRF_NUM_INT_PREFS], work_mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS], work_mpr[UF_DRF_NUM_REAL_PREFS];
  if (failed(UF_DRF_ask_preferences(mpi, mpr, NULL, NULL), "UF_DRF_ask_preferences")) return;
  memcpy(work_mpi, mpi, sizeof mpi);
  memcpy(work_mpr, mpr, sizeof mpr);
  work_mpi[3] = 2;
  work_mpi[90] = 1;
  work_mpr[32] = 3.175;
  work_mpr[44] = 5.0;
  work_mpi[30] = 5;
  failed(UF_DRF_set_preferences(work_mpi, work_mpr, NULL, NULL), "UF_DRF_set_preferences");

  UF_DRAW_info_t info;
  memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = 297;
  info.size.custom_size.width = 420;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
  tag_t drawing = NULL_TAG, top_model = NULL_TAG, top = NULL_TAG, front = NULL_TAG;
  if (failed(UF_DRAW_create_drawing("E001", &info, &drawing), "UF_DRAW_create_drawing")) return;
  failed(UF_DRAW_set_border_display(0), "UF_DRAW_set_border_display");
  UF_DRAW_view_info_t view_info;
  if (failed(UF_DRAW_initialize_view_info(&view_info), "UF_DRAW_initialize_view_info")) return;
  view_info.view_scale = 1.0;
  double top_ref[2] = {150, 200}, front_ref[2] = {150, 90};
  if (failed(UF_VIEW_ask_tag_of_view_name("TOP", &top_model), "UF_VIEW_ask_tag_of_view_name")) return;
  if (failed(UF_DRAW_import_view(drawing, top_model, top_ref, &view_info, &top), "UF_DRAW_import_view")) return;
  failed(UF_DRAW_set_auto_update(top, 0), "UF_DRAW_set_auto_update");
  if (failed(UF_DRAW_add_orthographic_view(drawing, top, UF_DRAW_project_below, front_ref, &front),
             "UF_DRAW_add_orthographic_view"))
    return;
  failed(UF_DRAW_update_one_view(drawing, front), "UF_DRAW_update_one_view");

  tag_t low = model_point(box[0], box[1], box[2], drawing);
  tag_t high = model_point(box[3], box[4], box[5], drawing);
  UF_DRF_object_t a, b;
  init_record(&a, low, top);
  init_record(&b, high, top);
  // the length 10 below the top view's lower edge (y 160): set on the edge,
  // its line would run along the outline
  double below_top[3] = {150, 150, 0};
  char no_name[] = "";
  tag_t length = NULL_TAG, height = NULL_TAG, origin = NULL_TAG, margin = NULL_TAG, ordinate = NULL_TAG;
  if (!failed(UF_DRF_create_horizontal_dim(&a, &b, NULL, below_top, &length), "UF_DRF_create_horizontal_dim"))
    report_dim("length", length);
  init_record(&a, low, front);
  init_record(&b, high, front);
  double right_of_front[3] = {260, 90, 0};
  if (!failed(UF_DRF_create_vertical_dim(&a, &b, NULL, right_of_front, &height), "UF_DRF_create_vertical_dim"))
    report_dim("height", height);
  if (!failed(UF_DRF_create_ordorigin(&a, 1, 1, 2, no_name, &origin), "UF_DRF_create_ordorigin") &&
      !failed(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin, NULL, NULL, NULL, -6.0, &margin),
              "UF_DRF_create_ordmargin")) {
    double text_at[3] = {0, 0, 0};
    if (!failed(UF_DRF_create_orddimension(margin, UF_DRF_ordinate_y, &b, 0, 0, NULL, 1, text_at, &ordinate),
                "UF_DRF_create_orddimension"))
      report_dim("ordinate", ordinate);
  }

  char size_text[64];
  snprintf(size_text, sizeof size_text, "%gx%gx%g", box[3] - box[0], box[4] - box[1], box[5] - box[2]);
  char *lines[] = {size_text};
  double note_at[3] = {330, 40, 0};
  tag_t note = NULL_TAG, label = NULL_TAG;
  failed(UF_DRF_create_note(1, lines, note_at, UF_DRF_NOTE_HORIZONTAL, &note), "UF_DRF_create_note");
  char corner[] = "TOP CORNER";
  char *label_lines[] = {corner};
  double label_at[3] = {300, 250, 0};
  double corner_model[3] = {box[3], box[4], box[5]};
  UF_DRF_object_t leader;
  init_record(&leader, NULL_TAG, top);
  failed(UF_DRF_create_label(1, label_lines, label_at, UF_DRF_leader_attach_screen, &leader, corner_model, &label),
         "UF_DRF_create_label");

  fit_right_view(drawing, &view_info);
  framed_cell(6, 60, 300, 345.5);
  electrode_list(box[0]);

  failed(UF_DRF_set_preferences(mpi, mpr, NULL, NULL), "UF_DRF_set_preferences");
  int after[UF_DRF_NUM_INT_PREFS];
  double after_r[UF_DRF_NUM_REAL_PREFS];
  if (failed(UF_DRF_ask_preferences(after, after_r, NULL, NULL), "UF_DRF_ask_preferences")) return;
  UF_UI_write_listing_window(memcmp(after, mpi, sizeof mpi) == 0 && memcmp(after_r, mpr, sizeof mpr) == 0
                                 ? "preferences restored\n"
                                 : "preferences changed\n");
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  tag_t part = UF_PART_ask_display_part();
  tag_t body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG);
  if (body == NULL_TAG)
    UF_UI_write_listing_window("no solid\n");
  else
    build_sheet(body);
  UF_terminate();
}
