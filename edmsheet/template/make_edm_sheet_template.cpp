// The EDM sheet template my_edm_A4_a.prt: an A4 sheet (297 x 210, landscape)
// in sheet millimetres at z 0 with its border, the title block, the labels of
// its fields, the coded bar-code notes the sheet run fills (named
// CODE_BAR_WORD with their role attribute, and the shop system's part
// bar-code fields marked PART_CODE_BAR_WORD) and the coordinate system the
// run deletes after the import. Run by kxrun on a new part:
//   kxrun --commands build/test-commands --new my_edm_A4_a.prt --save conf/my_edm_A4_a.prt make_edm_sheet_template
#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_ui.h"

#include "template_drawing.hpp"

const char template_drawing::kGenerator[] = "make_edm_sheet_template";

namespace {

using namespace template_drawing;

const double kWidth = 297, kHeight = 210, kMargin = 10;
// The title block: the lower right corner, 180 wide and 40 high, in rows
// of 10 and columns at these x.
const double kBlockLeft = kWidth - kMargin - 180, kBlockTop = kMargin + 40;
const double kColumns[] = {kBlockLeft + 25, kBlockLeft + 75, kBlockLeft + 100, kBlockLeft + 150};

// Writes the following notes with their origin at the text's middle, in
// the given size and aspect ratio, as the sheet run sets its table texts.
void centred_lettering(double size, double ratio) {
  UF_DRF_lettering_preferences_t lettering;
  check(UF_DRF_ask_lettering_preferences(&lettering), "lettering");
  lettering.align_position = 5;
  lettering.general_text.size = size;
  lettering.general_text.aspect_ratio = ratio;
  lettering.general_text.cspace_factor = 0.1;
  lettering.general_text.angle = 0;
  check(UF_DRF_set_lettering_preferences(&lettering), "lettering");
}

// The heading row of the EDM list: the run draws the list's rows from
// y 50 down at a pitch of 4 (config_edm_sheet.def) in these columns.
void edm_list_heading() {
  struct Column { double left, right; const char* text; };
  const Column columns[] = {{12, 19, "序号"}, {19, 41, "电极"}, {41, 56, "X"},  {56, 71, "Y"},
                            {71, 86, "Z"},    {86, 94, "C角"},  {94, 105, "转向"}};
  const double bottom = kBlockTop, top = kBlockTop + 5;
  for (const Column& c : columns) {
    rectangle(c.left, bottom, c.right, top);
    note((c.left + c.right) / 2, (bottom + top) / 2 - 0.5, c.text);
  }
}

// Captions of the spark-gap and count notes the run writes at fixed
// points (config_edm_sheet.def): kinds above, gap and count at the left.
void spark_captions() {
  const double columns[] = {215, 235, 255};
  const char* kinds[] = {"粗", "中", "精"};
  for (int i = 0; i < 3; ++i) note(columns[i], 175, kinds[i]);
  note(195, 170, "火花位");
  note(195, 164, "数量");
}

}  // namespace

extern "C" KX_EXPORT void ufusr(char*, int*, int) {
  if (UF_initialize() != 0) return;
  rectangle(kMargin, kMargin, kWidth - kMargin, kHeight - kMargin);
  // Title block: four rows, five columns.
  rectangle(kBlockLeft, kMargin, kWidth - kMargin, kBlockTop);
  for (int row = 1; row < 4; ++row) line(kBlockLeft, kMargin + 10 * row, kWidth - kMargin, kMargin + 10 * row);
  for (double x : kColumns) line(x, kMargin, x, kBlockTop);
  // Field labels (the run writes the values at the configured points, the
  // middles of the cells right of them). A label hangs from its origin, so
  // it sits 3 below its row's top line to stay inside the row.
  struct Label { double x, y; const char* text; };
  const double kRowTop[] = {kMargin + 40, kMargin + 30, kMargin + 20, kMargin + 10};
  const Label labels[] = {
      {kBlockLeft + 2, kRowTop[0] - 3, "模具编号"}, {kColumns[1] + 2, kRowTop[0] - 3, "模仁编号"},
      {kBlockLeft + 2, kRowTop[1] - 3, "零件类型"}, {kColumns[1] + 2, kRowTop[1] - 3, "客户"},
      {kBlockLeft + 2, kRowTop[2] - 3, "日期"},     {kColumns[1] + 2, kRowTop[2] - 3, "电极"},
      {kBlockLeft + 2, kRowTop[3] - 3, "部件"},
  };
  for (const Label& l : labels) {
    note(l.x, l.y, l.text);
  }
  // The material note of the run sits right in the last cell of the top
  // row; its caption on the cell's left.
  note(kColumns[3] + 2, kRowTop[0] - 3, "材料");
  UF_DRF_lettering_preferences_t hanging;
  check(UF_DRF_ask_lettering_preferences(&hanging), "lettering");
  centred_lettering(2.5, 0.7);
  edm_list_heading();
  centred_lettering(3, 0.8);
  spark_captions();
  check(UF_DRF_set_lettering_preferences(&hanging), "lettering");
  // The bar codes of the run: mould number, electrode name and the three
  // electrode counts, above the title block.
  coded_note(kBlockLeft, kBlockTop + 22, "M_NAME_CODEBAR");
  coded_note(kBlockLeft + 90, kBlockTop + 22, "ELEC_NAME_CODEBAR");
  coded_note(kBlockLeft, kBlockTop + 8, "R_COUNT_CODEBAR");
  coded_note(kBlockLeft + 60, kBlockTop + 8, "M_COUNT_CODEBAR");
  coded_note(kBlockLeft + 120, kBlockTop + 8, "F_COUNT_CODEBAR");
  // The shop system's part bar codes, filled in this order.
  for (int i = 0; i < 3; ++i) string_attr(note(kMargin + 5 + 60 * i, kHeight - kMargin - 8, "**"), "PART_CODE_BAR_WORD", "1");
  // The coordinate system the run deletes once the roles are read.
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double origin[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  check(UF_CSYS_create_matrix(identity, &matrix), "matrix");
  check(UF_CSYS_create_csys(origin, matrix, &csys), "csys");
  if (failed) uc1601("make_edm_sheet_template: the template is incomplete (see the listing)", 1);
  UF_terminate();
}
