// The EDM charts' upright A4 templates (210 x 297), drawn in sheet
// millimetres at z 0: the border, the title block with the captions of the
// notes the charts write into it, and (but for the later sheets of the
// fifteen-per-sheet chart) the shop system's bar-code notes marked
// PART_CODE_BAR_WORD. Run by kxrun on a new part:
//   ufusr_a4_1    my_edm_A4_1.prt   one sheet per layer
//   ufusr_a4_5    my_edm_A4_5.prt   three or five a sheet
//   ufusr_a4      my_edm_A4.prt     ten a sheet, the fifteen chart's first sheet
//   ufusr_a4_15   my_edm_A4_15.prt  the fifteen chart's later sheets
// (edmsheet/template/make-template.sh runs them all).
#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_ui.h"

#include "template_drawing.hpp"

const char template_drawing::kGenerator[] = "make_chart_templates";

namespace {

using namespace template_drawing;

void finish(const char *what) {
  if (!failed) return;
  char message[160];
  std::snprintf(message, sizeof message, "make_chart_templates: %s is incomplete (see the listing)", what);
  uc1601(message, 1);
}

/* Where a template's title notes stand (page, time, mould, part; y only:
   the notes start at x 180 to 187.5, their captions at x 152). */
struct title_rows {
  double page, time, mould, part;   // 0: no such row
};

/* Border, title block rows with captions, and two bar-code notes. */
void chart_template(const title_rows &rows, bool barcodes, const char *what) {
  if (UF_initialize() != 0) return;
  const double m = 5, w = 210, h = 297;
  rectangle(m, m, w - m, h - m);
  const double left = 150, bottom = (rows.part > 0 ? rows.part : rows.time) - 4;
  rectangle(left, bottom, w - m, h - m);
  line(left + 25, bottom, left + 25, h - m);
  const struct {
    double y;
    const char *caption;
  } captions[] = {{rows.page, "页码"}, {rows.time, "日期"}, {rows.mould, "模具编号"}, {rows.part, "模仁编号"}};
  for (const auto &c : captions) {
    if (c.y <= 0) continue;
    line(left, c.y - 4, w - m, c.y - 4);
    note(left + 12, c.y, c.caption);
  }
  if (barcodes) {
    UF_ATTR_value_t v;
    std::memset(&v, 0, sizeof v);
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>("1");
    for (int i = 0; i < 2; ++i) {
      tag_t t = note(70 + 40 * i, h - m - 6, "**");
      if (t != NULL_TAG) check(UF_ATTR_assign(t, "PART_CODE_BAR_WORD", v), "bar-code mark");
    }
  }
  finish(what);
  UF_terminate();
}

}  // namespace

extern "C" KX_EXPORT void ufusr_a4_1(char *, int *, int) {
  chart_template({289.0, 282.0, 272.5, 266.0}, true, "my_edm_A4_1.prt");
}
extern "C" KX_EXPORT void ufusr_a4_5(char *, int *, int) {
  chart_template({284.0, 274.0, 262.5, 256.0}, true, "my_edm_A4_5.prt");
}
extern "C" KX_EXPORT void ufusr_a4(char *, int *, int) {
  chart_template({284.0, 274.0, 262.5, 256.0}, true, "my_edm_A4.prt");
}
extern "C" KX_EXPORT void ufusr_a4_15(char *, int *, int) {
  chart_template({286.0, 280.0, 0, 0}, false, "my_edm_A4_15.prt");
}

extern "C" KX_EXPORT int ufusr_ask_unload(void) { return 1; }
