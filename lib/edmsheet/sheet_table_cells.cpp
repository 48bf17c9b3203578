/* The framed cells the sheet's tables are drawn from: four lines and a
   one-line note, or four lines and the chamfer symbol. Each cell sets the
   lettering it needs and gives the caller's lettering back before it
   returns. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstring>

#include "sheet_context.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_ui.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_obj.h"

namespace {

/* Text settings of one kind of cell, read and checked at its first use. */
struct CellText {
  const char *ratio_key;
  const char *high_key;
  const char *ratio_messages[3];
  const char *high_messages[3];
  int checked;   // 0 not read yet, 1 good
  double ratio;
  double high;
};

CellText s_list_cell = {"list_note_ratio:", "list_note_high:",
                        {"create_space_and_not_01:", "create_space_and_not_02:", "create_space_and_not_03:"},
                        {"create_space_and_not_04:", "create_space_and_not_05:", "create_space_and_not_06:"},
                        0, 0, 0};
CellText s_check_cell = {"elec_check_list_word_ratio:", "elec_check_list_word_high:",
                         {"create_space_and_not_01:", "create_space_and_not_02:", "create_space_and_not_03:"},
                         {"create_space_and_not_04:", "create_space_and_not_05:", "create_space_and_not_06:"},
                         0, 0, 0};
int s_symbol_checked = 0;
double s_symbol_high = 0;
bool s_cells_of_context = false;   // the settings above belong to the current context

/* The message of a text setting that is not above 0: the first catalogue
   text, the file's path, the second, the key and the third. */
void show_setting_message(const char *const keys[3], const char *key) {
  char t[3][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(keys[i], t[i], sheet_catalogue())) return;
  char message[FRAME_TEXT_BUFSIZE * 4 + 64];
  std::snprintf(message, sizeof message, "%s %s %s* %s %s", t[0], sheet_settings_file(), t[1], key, t[2]);
  uc1601(message, 1);
}

/* A setting that must be above 0; false after the message. */
bool read_positive(const char *key, const char *const messages[3], double *value) {
  double v = 0;
  if (!sheet_read_setting(key, &v, sheet_settings_file())) return false;
  if (!(v > 0)) {
    show_setting_message(messages, key);
    return false;
  }
  *value = v;
  return true;
}

/* The cells' settings are read from the context's file: a context that did
   not read them yet reads them afresh. */
void forget_cell_settings_of_another_context(void) {
  bool &read_here = sheet_context_record(s_cells_of_context, "table_cells");
  if (read_here) return;
  sheet_tables_reset();
  read_here = true;
}

bool check_cell_text(CellText *cell) {
  forget_cell_settings_of_another_context();
  if (cell->checked) return true;
  if (!read_positive(cell->ratio_key, cell->ratio_messages, &cell->ratio) ||
      !read_positive(cell->high_key, cell->high_messages, &cell->high))
    return false;
  cell->checked = 1;
  return true;
}

/* Colour and width of a table object: the list colours when the dialog asks
   for note colours, width code 2 always. */
void finish_object(tag_t object, bool is_frame) {
  if (object == NULL_TAG) return;
  const sheet_context *ctx = sheet_ctx();
  if (ctx->use_note_color)
    UF_CALL(UF_OBJ_set_color(object, is_frame ? ctx->colours.list_frame : ctx->colours.list_number));
  MY_set_line_width(object, 2);
}

void table_line(double x1, double y1, double x2, double y2, bool is_frame) {
  UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) finish_object(line, is_frame);
}

void cell_frame(double h, double y, double x1, double x2) {
  table_line(x1, y, x2, y, true);
  table_line(x2, y, x2, y - h, true);
  table_line(x2, y - h, x1, y - h, true);
  table_line(x1, y - h, x1, y, true);
}

/* Frame and text of one cell with the given text settings. */
void draw_text_cell(double h, double y, double x1, double x2, const char *text, int alignment, double ratio,
                    double high, bool by_bridge) {
  UF_DRF_lettering_preferences_t saved, working;
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    working = saved;
    working.align_position = alignment >= 1 && alignment <= 9 ? alignment : SHEET_CELL_LEFT;
    working.general_text.size = high;
    working.general_text.cspace_factor = 0.1;
    working.general_text.aspect_ratio = ratio;
    // Table texts run along the row whatever angle the caller left.
    working.general_text.angle = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  cell_frame(h, y, x1, x2);
  if (text && text[0]) {
    double x = alignment == SHEET_CELL_RIGHT ? x2 - 2 : alignment == SHEET_CELL_CENTRED ? (x1 + x2) / 2 : x1 + 5;
    // The text's middle on the row's middle: half a millimetre lower, as the
    // list used to set it, puts Chinese texts, whose glyphs hang lower than
    // figures, on the row's bottom line when the row is 4 high.
    double origin[3] = {x, y - h / 2, 0};
    char line[FRAME_TEXT_BUFSIZE];
    MY_copy_text(line, sizeof line, text);
    char *lines[1] = {line};
    tag_t note = NULL_TAG;
    if (by_bridge)
      call_annotation_shim(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, 0, &note);
    else
      UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note));
    finish_object(note, false);
  }
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

}  // namespace

void sheet_check_lists_forget(void);

void sheet_tables_reset(void) {
  s_list_cell.checked = 0;
  s_check_cell.checked = 0;
  s_symbol_checked = 0;
  sheet_check_lists_forget();
}

bool sheet_table_preferences_set(int mpi[], double mpr[], char *radius, char *diameter) {
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return false;
  int wi[UF_DRF_NUM_INT_PREFS];
  double wr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(wi, mpi, sizeof wi);
  std::memcpy(wr, mpr, sizeof wr);
  // index: value
  const int ints[][2] = {{3, 2}, {7, 1}, {9, 3}, {30, 2}, {90, 0}};
  const struct { int index; double value; } reals[] = {{9, 3.0}, {32, 3.175}, {33, 0.75}, {34, 0.1}, {44, 3.175}};
  for (const auto &i : ints) wi[i[0]] = i[1];
  for (const auto &r : reals) wr[r.index] = r.value;
  if (wr[5] < 0.01) wr[5] = 3.175;
  if (wr[28] < 0.01) wr[28] = 1.2;
  UF_CALL(UF_DRF_set_preferences(wi, wr, radius, diameter));
  return true;
}

void sheet_table_preferences_restore(int mpi[], double mpr[], char *radius, char *diameter) {
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

int sheet_create_space_and_not(double h, double y, double x1, double x2, const char *text, int alignment, int bridge) {
  if (!check_cell_text(&s_list_cell)) return 0;
  draw_text_cell(h, y, x1, x2, text, alignment, bridge ? 0.8 : s_list_cell.ratio, s_list_cell.high, bridge != 0);
  return 1;
}

int sheet_create_space_and_not_check(double h, double y, double x1, double x2, const char *text, int alignment,
                               int bridge) {
  if (!check_cell_text(&s_check_cell)) return 0;
  draw_text_cell(h, y, x1, x2, text, alignment, bridge ? 0.8 : s_check_cell.ratio, s_check_cell.high, false);
  return 1;
}

int sheet_create_chamfer_qua(double h, double y, double x1, double x2, int quadrant) {
  static const char *const kMessages[3] = {"create_chamfer_qua_01:", "create_chamfer_qua_02:",
                                           "create_chamfer_qua_03:"};
  forget_cell_settings_of_another_context();
  if (!s_symbol_checked) {
    if (!read_positive("list_note_high:", kMessages, &s_symbol_high)) return 0;
    s_symbol_checked = 1;
  }
  cell_frame(h, y, x1, x2);
  if (quadrant < 1 || quadrant > 4) return 1;
  const double s = 0.8 * s_symbol_high, f = s / 2;
  const double cx = (x1 + x2) / 2, cy = y - h / 2;
  // The square's corners counter-clockwise from the upper right (quadrant 1)
  // and the signs that take the centre to each.
  const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
  int cut = quadrant - 1;
  // The cut runs from the middle of the side after the corner (going
  // clockwise) to the middle of the side before it.
  double ax = cx + (sx[cut] != sy[cut] ? 0 : sx[cut] * f), ay = cy + (sx[cut] != sy[cut] ? sy[cut] * f : 0);
  double bx = cx + (sx[cut] != sy[cut] ? sx[cut] * f : 0), by = cy + (sx[cut] != sy[cut] ? 0 : sy[cut] * f);
  table_line(ax, ay, bx, by, false);
  // The four sides, the two that meet at the cut corner only up to its middle.
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    double px = cx + sx[i] * f, py = cy + sy[i] * f, qx = cx + sx[j] * f, qy = cy + sy[j] * f;
    double mx = (px + qx) / 2, my = (py + qy) / 2;
    if (i == cut)
      table_line(mx, my, qx, qy, false);
    else if (j == cut)
      table_line(px, py, mx, my, false);
    else
      table_line(px, py, qx, qy, false);
  }
  return 1;
}
