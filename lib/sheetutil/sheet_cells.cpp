#define UF_CALL_SOURCE "my_func"

#include "sheet_cells.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "my_func.h"
#include "kx_sheet_out.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_curve.h"
#include "wide_lines.h"

lettering_guard::lettering_guard() { have = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0; }

lettering_guard::~lettering_guard() {
  if (have) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

int set_note_lettering(double height, double aspect, double spacing, int align) {
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) != 0) return 0;
  l.general_text.size = height;
  l.general_text.aspect_ratio = aspect;
  l.general_text.cspace_factor = spacing;
  l.general_text.line_space_factor = spacing;
  l.align_position = align;
  return UF_CALL(UF_DRF_set_lettering_preferences(&l)) == 0;
}

void set_text_font_preference(int font) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  mpi[UF_DRF_MPI_TEXT_FONT] = font;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

tag_t sheet_note_at(double x, double y, const char *text, int wide) {
  char buffer[FRAME_TEXT_BUFSIZE * 2];
  MY_copy_text(buffer, sizeof buffer, text);
  char *lines[1] = {buffer};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  if (wide) {
    create_wide_note(lines, origin, &note);
    return note;
  }
  if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) != 0) return NULL_TAG;
  return note;
}

/* The width of a note's ink on its drawing; 0 when it cannot be read. */
static double note_ink_width(tag_t note) {
  tag_t drawing = NULL_TAG;
  if (note == NULL_TAG || UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) return 0;
  int count = 0;
  KX_SHEET_item_t *items = nullptr;
  if (UF_CALL(KX_SHEET_ask_items(drawing, note, &count, &items)) != 0) return 0;
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < count; ++i) lo = std::fmin(lo, items[i].box[0]), hi = std::fmax(hi, items[i].box[2]);
  if (items) UF_free(items);
  return hi > lo ? hi - lo : 0;
}

tag_t sheet_note_within(double x, double y, const char *text, int wide, double width) {
  tag_t note = sheet_note_at(x, y, text, wide);
  const double ink = note_ink_width(note);
  if (!(ink > width) || !(width > 0)) return note;
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) != 0) return note;
  lettering_guard keep;
  // The ink box is a twentieth of the height wider all round than the
  // glyphs; a little under the ratio keeps the rewritten ink inside.
  const double size = l.general_text.size * 0.98 * width / ink;
  if (!set_note_lettering(size, l.general_text.aspect_ratio, l.general_text.cspace_factor, l.align_position))
    return note;
  UF_CALL(UF_OBJ_delete_object(note));
  return sheet_note_at(x, y, text, wide);
}

static void wide_line(double x1, double y1, double x2, double y2) {
  UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
  tag_t line = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&l, &line)) == 0) set_obj_wide_line(line);
}

void draw_list_cell(double left, double right, double top, double height, const char *text, int align,
                    double aspect) {
  const double bottom = top - height;
  wide_line(left, top, right, top);
  wide_line(right, top, right, bottom);
  wide_line(right, bottom, left, bottom);
  wide_line(left, bottom, left, top);
  if (!text || !text[0]) return;
  lettering_guard keep;
  // A text reaching below its base line ("_", "g", "y", ...) would cross the
  // row's bottom line at three quarters of the row high: it is set smaller
  // and raised by half its reach, so that its ink stands in the row's middle.
  const bool descends = std::strpbrk(text, "_gjpqy,;") != nullptr;
  if (!set_note_lettering((descends ? 0.62 : 0.75) * height, aspect, 0.1, align)) return;
  const double x = align == 6 ? right - 2 : (left + right) / 2;
  // Centred in the row: half a millimetre lower puts the text on the row's
  // bottom line, its letters being three quarters of the row high.
  sheet_note_at(x, top - height / 2 + (descends ? 0.11 * height : 0), text, 1);
}

namespace {

void append_part(std::string *out, const char *part) {
  if (!out->empty()) *out += "/";
  *out += part;
}

int count_of_text(const char *text) { return std::atoi(text); }

}  // namespace

void elec_spark_note_text(const spark_attr_record *a, const spark_gap_descr *d, char *out, size_t size) {
  std::string text;
  char part[96], gap[40];
  struct grade {
    const char *letter;
    bool has_count;
    int count;
    double gap;
  } grades[3] = {{"R", a->have_rough_number != 0, a->rough_number, a->rough_space},
                 {"M", a->have_middle_number != 0, a->middle_number, a->middle_space},
                 {"F", a->have_finish_number != 0, a->finish_number, a->finish_space}};
  for (const grade &g : grades) {
    if (!g.has_count || g.count <= 0) continue;
    std::snprintf(part, sizeof part, "%s%d%s", g.letter, g.count, MY_format_decimals(g.gap, 3, gap));
    append_part(&text, part);
  }
  if (text.empty() && d) {
    const char *letters[3] = {"R", "M", "F"};
    const char *counts[3] = {d->rough_number, d->middle_number, d->finish_number};
    const char *gaps[3] = {d->rough_space, d->middle_space, d->finish_space};
    for (int i = 0; i < 3; ++i) {
      if (count_of_text(counts[i]) <= 0) continue;
      std::snprintf(part, sizeof part, "%s%s%s", letters[i], counts[i], gaps[i]);
      append_part(&text, part);
    }
  }
  MY_copy_text(out, size, text.c_str());
}

void elec_material_text(const spark_attr_record *a, char *out, size_t size) {
  std::string text;
  if (!a->mat_name[0] && !a->r_mat_name[0] && !a->m_mat_name[0] && !a->f_mat_name[0]) {
    MY_copy_text(out, size, "");
    return;
  }
  if (!a->r_mat_name[0] && !a->m_mat_name[0] && !a->f_mat_name[0]) {
    text = std::string("材料:") + a->mat_name;
  } else {
    const char *heads[3] = {"粗:", "中:", "精:"};
    const char *names[3] = {a->r_mat_name, a->m_mat_name, a->f_mat_name};
    for (int i = 0; i < 3; ++i)
      if (names[i][0]) append_part(&text, (std::string(heads[i]) + names[i]).c_str());
  }
  MY_copy_text(out, size, text.c_str());
}
