// The blank lists' sheet templates, drawn in sheet millimetres at z 0:
// the border, the title block with the labels of the notes the run writes
// (client, part and mould number, date, page, requisition) and the heading
// row of the list's table over the columns the shipped configuration turns
// on. Entries (run by kxrun on a new part):
//   ufusr         kl_single_A4.prt: the single-electrode list, A4 landscape
//   ufusr_group   kl_group_A4.prt: the strip list, A4 landscape
//   ufusr_part    part\part_kl_single_A4.prt: the mould-part list
// stock/template/make-templates.sh runs them.
#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_ui.h"

#include "template_drawing.hpp"

const char template_drawing::kGenerator[] = "make_kl_sheet_template";

namespace {

using namespace template_drawing;

const double kWidth = 297, kHeight = 210, kMargin = 5;

struct Column {
  double left, right;
  const char* title;
};

/* Border, title block (its labels left of the places the run fills) and
   the heading row of the table, whose first row the run draws below y. */
void draw_template(const char* title, const Column* columns, int count, double heading_top) {
  if (UF_initialize() != 0) return;
  rectangle(kMargin, kMargin, kWidth - kMargin, kHeight - kMargin);
  rectangle(kMargin + 5, kMargin + 2, kWidth - kMargin - 2, kMargin + 24);
  line(kMargin + 5, kMargin + 13, kWidth - kMargin - 2, kMargin + 13);
  // Each text centred where it is put, at a size its cell holds: the
  // heading's narrow columns take three characters of 2.5, the title
  // block's labels stand at the middle of their rows.
  lettering(3.5, 5);
  note(kWidth / 2, kHeight - kMargin - 8, title);
  struct Label { double x, y; const char* text; };
  const Label labels[] = {{112, 23.5, "客户"}, {112, 12.5, "工件编号"}, {172, 23.5, "模具编号"},
                          {172, 12.5, "日期"}, {232, 23.5, "申请人"},  {232, 12.5, "页码"}};
  lettering(3.5, 4);
  for (const Label& l : labels) note(l.x, l.y, l.text);
  lettering(2.5, 5);
  for (int i = 0; i < count; ++i) {
    rectangle(columns[i].left, heading_top, columns[i].right, heading_top - 8);
    note((columns[i].left + columns[i].right) / 2, heading_top - 4, columns[i].title);
  }
  if (failed) uc1601("make_kl_sheet_template: the template is incomplete (see the listing)", 1);
  UF_terminate();
}

}  // namespace

/* The columns turned on in conf/config_kl_single_sheet.def. */
extern "C" KX_EXPORT void ufusr(char*, int*, int) {
  const Column columns[] = {{10, 20, "序号"},   {20, 50, "电极名称"}, {50, 90, "开料尺寸"}, {90, 130, "实际尺寸"},
                            {130, 145, "数量"}, {145, 157, "粗数量"}, {157, 169, "精数量"},  {169, 194, "材料"},
                            {194, 214, "重量"}, {214, 287, "备注"}};
  draw_template("电极备料单", columns, 10, 188);
}

/* The columns turned on in conf/config_kl_group_sheet.def. */
extern "C" KX_EXPORT void ufusr_group(char*, int*, int) {
  const Column columns[] = {{10, 20, "序号"},     {20, 50, "名称"},     {50, 90, "电极"},   {90, 140, "开料尺寸"},
                            {140, 175, "实际尺寸"}, {175, 195, "数量"}, {195, 220, "重量"}, {220, 287, "备注"}};
  draw_template("电极排料单", columns, 8, 188);
}

/* The columns turned on in conf/part/config_part.def. */
extern "C" KX_EXPORT void ufusr_part(char*, int*, int) {
  const Column columns[] = {{10, 20, "序号"},  {20, 70, "零件名称"}, {70, 120, "开料尺寸"}, {120, 170, "实际尺寸"},
                            {170, 185, "数量"}, {185, 215, "材料"},  {215, 287, "备注"}};
  draw_template("模具零件备料单", columns, 7, 188);
}
