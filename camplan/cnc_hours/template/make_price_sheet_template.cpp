// The machining-time price sheet's template, drawn in sheet millimetres at
// z 0: the border, the title block with the labels of the notes the run
// writes (client, part and mould number, date, page, issuer) and the
// heading row over the columns the shipped configuration turns on
// (conf/cnc_time/config_calc_cnc_mach_time.def). Entry ufusr, run by kxrun
// on a new part; camplan/cnc_hours/template/make-templates.sh runs it.
#include "uf.h"
#include "uf_ui.h"

#include "template_drawing.hpp"

const char template_drawing::kGenerator[] = "make_price_sheet_template";

namespace {

using namespace template_drawing;

const double kWidth = 297, kHeight = 210, kMargin = 5;

struct Column {
  double left, right;
  const char* title;
};

}  // namespace

extern "C" KX_EXPORT void ufusr(char*, int*, int) {
  if (UF_initialize() != 0) return;
  rectangle(kMargin, kMargin, kWidth - kMargin, kHeight - kMargin);
  rectangle(kMargin + 5, kMargin + 2, kWidth - kMargin - 2, kMargin + 24);
  line(kMargin + 5, kMargin + 13, kWidth - kMargin - 2, kMargin + 13);
  // Each text centred where it is put, at a size its cell holds: the
  // heading's narrow columns (9 wide) take three narrowed characters of 2.2, the title
  // block's labels stand at the middle of their rows.
  lettering(3.5, 5);
  note(kWidth / 2, kHeight - kMargin - 8, "电极加工价格单");
  struct Label { double x, y; const char* text; };
  const Label labels[] = {{112, 23.5, "客户"}, {112, 12.5, "模仁号"}, {172, 23.5, "模号"},
                          {172, 12.5, "日期"}, {232, 23.5, "开单人"}, {232, 12.5, "页码"}};
  lettering(3.5, 4);
  for (const Label& l : labels) note(l.x, l.y, l.text);
  lettering(2.2, 5, 0.8);
  const Column columns[] = {{10, 18, "序号"},      {18, 36, "电极名称"},   {36, 64, "开料尺寸"},  {64, 78, "数量"},
                            {78, 87, "粗数量"},    {87, 96, "精数量"},     {96, 118, "材料"},     {118, 134, "重量"},
                            {134, 148, "单价"},    {148, 164, "材料金额"}, {164, 182, "单个加工时间"}, {182, 200, "多个加工时间"},
                            {200, 214, "每小时"},  {214, 232, "单个加工费用"}, {232, 250, "多个加工费用"}, {250, 268, "费用合计"},
                            {268, 287, "备注"}};
  const double top = 188;
  for (const Column& c : columns) {
    rectangle(c.left, top, c.right, top - 8);
    note((c.left + c.right) / 2, top - 4, c.title);
  }
  if (failed) uc1601("make_price_sheet_template: the template is incomplete (see the listing)", 1);
  UF_terminate();
}
