// The templates of the electrode check sheet and the wire-cut sheet, drawn in
// sheet millimetres at z 0 with their border and title block and the labels
// of the fields the commands fill. Run by kxrun on a new part:
//   ufusr           spark_inspection_sheet.prt (A4 landscape, 297 x 210)
//   ufusr_wcut_a4 .. ufusr_wcut_a0   template_file/elec_wcut_sheet_a4.prt .. _a0.prt
// (edmsheet/template/make-template.sh runs them all).
#include "template_drawing.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "uf.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_ui.h"

namespace {

using namespace template_drawing;


struct Label {
  double x, y;
  const char *text;
};

/* A block of rows 10 high from (left, bottom), with a column line at split;
   each row's label hangs 3 below the row's top line. */
void labelled_block(double left, double bottom, double right, double split, const Label *labels, int rows) {
  rectangle(left, bottom, right, bottom + 10 * rows);
  for (int r = 1; r < rows; ++r) line(left, bottom + 10 * r, right, bottom + 10 * r);
  line(split, bottom, split, bottom + 10 * rows);
  for (int r = 0; r < rows; ++r) note(left + 2, bottom + 10 * (rows - r) - 3, labels[r].text);
}

void finish(const char *what) {
  if (failed()) {
    char message[160];
    std::snprintf(message, sizeof message, "make_check_sheet_templates: %s is incomplete (see the listing)", what);
    uc1601(message, 1);
  }
}

/* The wire-cut sheet of the size: border, title block of mould and insert
   numbers, and the spark block whose values the sheet notes fill. */
void wcut_sheet(double width, double height, const char *what) {
  if (UF_initialize() != 0) return;
  const double m = 10;
  rectangle(m, m, width - m, height - m);
  const double left = width - m - 120;
  const Label title[] = {{0, 0, "模具编号"}, {0, 0, "模仁编号"}};
  labelled_block(left, m, width - m, left + 30, title, 2);
  const Label spark[] = {{0, 0, "粗公火花位"}, {0, 0, "幼公火花位"}, {0, 0, "粗公数量"},
                         {0, 0, "幼公数量"},   {0, 0, "电极名称"},   {0, 0, "电极层"}};
  labelled_block(left, m + 20, width - m, left + 30, spark, 6);
  finish(what);
  UF_terminate();
}

}  // namespace

extern "C" KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  const double w = 297, h = 210, m = 10;
  rectangle(m, m, w - m, h - m);
  // Title block in the lower right: client, mould and insert numbers, date,
  // page, electrode name and type, the wire-cut tick.
  const double left = w - m - 170;
  rectangle(left, m, w - m, m + 40);
  for (int r = 1; r < 4; ++r) line(left, m + 10 * r, w - m, m + 10 * r);
  for (double x : {left + 25, left + 85, left + 110}) line(x, m, x, m + 40);
  const double mid = left + 85;
  const Label labels[] = {{left + 2, m + 37, "客户"},     {mid + 2, m + 37, "模具编号"},
                          {left + 2, m + 27, "模仁编号"}, {mid + 2, m + 27, "日期"},
                          {left + 2, m + 17, "电极名称"}, {mid + 2, m + 17, "电极类型"},
                          {left + 2, m + 7, "页码"},      {mid + 2, m + 7, "线割"}};
  for (const Label &l : labels) note(l.x, l.y, l.text);
  // The spark block above the title block's right half.
  const Label spark[] = {{0, 0, "粗公火花位"}, {0, 0, "幼公火花位"}, {0, 0, "粗公数量"}, {0, 0, "幼公数量"}};
  labelled_block(mid, m + 40, w - m, mid + 30, spark, 4);
  finish("spark_inspection_sheet.prt");
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_wcut_a4(char *, int *, int) { wcut_sheet(297, 210, "elec_wcut_sheet_a4.prt"); }
extern "C" KX_EXPORT void ufusr_wcut_a3(char *, int *, int) { wcut_sheet(420, 297, "elec_wcut_sheet_a3.prt"); }
extern "C" KX_EXPORT void ufusr_wcut_a2(char *, int *, int) { wcut_sheet(594, 420, "elec_wcut_sheet_a2.prt"); }
extern "C" KX_EXPORT void ufusr_wcut_a1(char *, int *, int) { wcut_sheet(841, 594, "elec_wcut_sheet_a1.prt"); }
extern "C" KX_EXPORT void ufusr_wcut_a0(char *, int *, int) { wcut_sheet(1189, 841, "elec_wcut_sheet_a0.prt"); }
