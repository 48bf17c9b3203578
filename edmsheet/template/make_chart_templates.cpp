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
   the charts centre their values on these rows at x 180 to 187.5). */
struct title_rows {
  double page, time, mould, part;   // 0: no such row
};

/* Border, title block rows with captions, and two bar-code notes. The
   block's row lines lie halfway between the rows, its caption column ends
   at x 165: the widest value (the time note, some 30 mm centred at 181.5)
   starts right of it, and the captions, centred in their cells at a size
   of 2.5, keep off the lines. */
void chart_template(const title_rows &rows, bool barcodes, const char *what) {
  if (UF_initialize() != 0) return;
  const double m = 5, w = 210, h = 297;
  rectangle(m, m, w - m, h - m);
  // (the bar-code notes first: they keep the part's own lettering)
  if (barcodes) {
    UF_ATTR_value_t v;
    std::memset(&v, 0, sizeof v);
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>("1");
    for (int i = 0; i < 2; ++i) {
      // (a sheet draws the code's bars 1 to 7 mm above the note's origin:
      // below the border at 292)
      tag_t t = note(70 + 40 * i, h - m - 8, "**");
      if (t != NULL_TAG) check(UF_ATTR_assign(t, "PART_CODE_BAR_WORD", v), "bar-code mark");
    }
  }
  const double ys[4] = {rows.page, rows.time, rows.mould, rows.part};
  const char *const names[4] = {"页码", "日期", "模具编号", "模仁编号"};
  int n = 0;
  while (n < 4 && ys[n] > 0) ++n;
  const double left = 150, split = 165, top = h - m;
  const double bottom = ys[n - 1] - (n > 1 ? (ys[n - 2] - ys[n - 1]) / 2 : 4);
  rectangle(left, bottom, w - m, top);
  line(split, bottom, split, top);
  lettering(2.5, 5);
  for (int i = 0; i < n; ++i) {
    if (i > 0) line(left, (ys[i - 1] + ys[i]) / 2, w - m, (ys[i - 1] + ys[i]) / 2);
    note((left + split) / 2, ys[i], names[i]);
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
