// The templates of the insert overview and the electrode placement drawing,
// drawn in sheet millimetres at z 0: the border, the title fields and the
// heading of the name list. Run by kxrun on a new part:
//   ufusr            cavity_spark_overview.prt (A4 landscape, 297 x 210)
//   ufusr_placement  elec_position_draw.prt (A4 landscape)
// (edmsheet/template/make-template.sh runs them).
#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_ui.h"

namespace {

bool failed = false;

void check(int code, const char *what) {
  if (code == 0) return;
  char message[133] = "";
  UF_get_fail_message(code, message);
  char line[256];
  std::snprintf(line, sizeof line, "make_overview_templates: %s: %s\n", what, message);
  UF_UI_write_listing_window(line);
  failed = true;
}

void line(double x1, double y1, double x2, double y2) {
  UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
  tag_t t = NULL_TAG;
  check(UF_CURVE_create_line(&l, &t), "line");
}

void rectangle(double x1, double y1, double x2, double y2) {
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

void note(double x, double y, const char *text) {
  char buffer[128];
  std::strncpy(buffer, text, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  char *lines[1] = {buffer};
  double origin[3] = {x, y, 0};
  tag_t t = NULL_TAG;
  check(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &t), "note");
}

void finish(const char *what) {
  if (failed) {
    char message[160];
    std::snprintf(message, sizeof message, "make_overview_templates: %s is incomplete (see the listing)", what);
    uc1601(message, 1);
  }
}

}  // namespace

// The overview: the border, and above the name list (x 237 .. 296, top
// 204) its heading row: name, burn sites, electrodes, EDM area (dm2).
extern "C" KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  rectangle(0.5, 0.5, 296.5, 209.5);
  const double top = 209.5, bottom = 204, cols[] = {237, 267, 275, 284, 296.5};
  line(cols[0], bottom, cols[4], bottom);
  for (double x : cols) line(x, bottom, x, top);
  const char *heads[] = {"电极名称", "位数", "数量", "面积"};
  // At a size the narrow columns hold (two characters of 2.5 in 8 to 9),
  // each centred in its cell.
  UF_DRF_lettering_preferences_t lettering;
  check(UF_DRF_ask_lettering_preferences(&lettering), "lettering");
  lettering.general_text.size = 2.5;
  lettering.align_position = 5;
  check(UF_DRF_set_lettering_preferences(&lettering), "lettering");
  for (int i = 0; i < 4; ++i) note((cols[i] + cols[i + 1]) / 2, (top + bottom) / 2, heads[i]);
  finish("cavity_spark_overview.prt");
  UF_terminate();
}

// The placement drawing: the border and, in the top right corner, the
// fields of the plate number (note at 202, 205) and the date (263, 205).
extern "C" KX_EXPORT void ufusr_placement(char *, int *, int) {
  if (UF_initialize() != 0) return;
  rectangle(0.5, 0.5, 296.5, 209.5);
  rectangle(180, 200.5, 296.5, 209.5);
  line(226, 200.5, 226, 209.5);
  note(181, 207, "板号");
  note(227, 207, "日期");
  finish("elec_position_draw.prt");
  UF_terminate();
}
