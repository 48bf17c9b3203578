// The program sheet's templates, drawn in sheet millimetres at z 0 on an A4
// landscape page (297 x 210, config_prog_sheet_elec_auto.def):
//   ufusr        prog_sheet_elec_auto.prt: page 1: border, the header block
//                with the labels of the notes the run writes (mould number,
//                date, machine, total time, machining direction, page, part
//                path, NC folder), the part-name, mould-number and
//                object-name bar codes (room for their bars above each
//                note), the table's heading row and six
//                program-name bar codes the table moves into place
//   ufusr_insert the editions' insert page 1 (prog_sheet_mr_auto.prt,
//                prog_sheet_mr.prt): page 1 with the labels of the insert
//                number and part type notes
//   ufusr_next   prog_sheet_elec_auto1.prt: pages 2 and up: border, page
//                label, heading row and twelve program-name bar codes
// progsheet/template/make-templates.sh runs them.
#include <initializer_list>

#include "template_drawing.hpp"

const char template_drawing::kGenerator[] = "make_prog_sheet_templates";

using namespace template_drawing;

namespace {

const double kWidth = 297, kHeight = 210, kMargin = 5;

struct Column {
  double left, right;
  const char* title;
};
// The columns the shipped configuration turns on, in sheet order.
const Column kColumns[] = {{5, 35, "程式名"},      {35, 45, "序号"},    {45, 57, "刀号"},
                           {57, 85, "刀具"},       {85, 110, "刀具规格"}, {110, 135, "加工说明"},
                           {135, 152, "侧余量"},   {152, 169, "底余量"}, {169, 187, "深度"},
                           {187, 203, "刀长"},     {203, 219, "时间"},   {219, 237, "转速"},
                           {237, 255, "进给"},     {255, 292, "备注"}};

// The column titles in a smaller lettering than the other labels, so that
// a two-character title fits the narrowest column clear of its lines.
void heading_row(double top) {
  UF_DRF_lettering_preferences_t kept;
  check(UF_DRF_ask_lettering_preferences(&kept), "lettering");
  lettering(2.5, 1);
  for (const Column& c : kColumns) {
    rectangle(c.left, top, c.right, top - 6);
    note(c.left + 1, top - 1.5, c.title);
  }
  check(UF_DRF_set_lettering_preferences(&kept), "lettering");
}

void program_bar_codes(int count, double x, double top) {
  for (int i = 0; i < count; ++i) coded_note(x, top - 5 * i, "PROG_NAME_CODEBAR");
}

}  // namespace

namespace {
void first_page() {
  rectangle(kMargin, kMargin, kWidth - kMargin, kHeight - kMargin);
  // Header block: two rows of four fields, then the NC folder's band with
  // the mould-number and object-name bar codes; each code's bars stand
  // above its note inside its cell.
  rectangle(kMargin, 181, kWidth - kMargin, kHeight - kMargin);
  line(kMargin, 193, kWidth - kMargin, 193);
  line(kMargin, 169, kWidth - kMargin, 169);
  for (double x : {75.0, 145.0, 215.0}) line(x, 181, x, 205);
  struct Label {
    double x, y;
    const char* text;
  } labels[] = {{7, 203, "模具编号"}, {77, 203, "日期"},     {147, 203, "机床"}, {217, 203, "页"},
                {7, 191, "总时间"},   {77, 191, "加工方向"}, {147, 191, "图档"}, {7, 179, "NC 目录"}};
  for (const Label& l : labels) note(l.x, l.y, l.text);
  coded_note(225, 185.5, "PART_NAME_CODEBAR");
  coded_note(190, 173.5, "M_NAME_CODEBAR");
  coded_note(225, 173.5, "OBJ_NAME_CODEBAR");
  heading_row(106);
  program_bar_codes(6, 275, 170);
}
}  // namespace

extern "C" KX_EXPORT void ufusr(char*, int*, int) {
  if (UF_initialize() != 0) return;
  first_page();
  if (failed) uc1601("make_prog_sheet_templates: the template is incomplete (see the listing)", 1);
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_insert(char*, int*, int) {
  if (UF_initialize() != 0) return;
  first_page();
  note(88, 177, "工件编号");
  note(140, 177, "类型");
  if (failed) uc1601("make_prog_sheet_templates: the template is incomplete (see the listing)", 1);
  UF_terminate();
}

extern "C" KX_EXPORT void ufusr_next(char*, int*, int) {
  if (UF_initialize() != 0) return;
  rectangle(kMargin, kMargin, kWidth - kMargin, kHeight - kMargin);
  note(217, 203, "页");
  heading_row(196);
  program_bar_codes(12, 275, 60);
  if (failed) uc1601("make_prog_sheet_templates: the template is incomplete (see the listing)", 1);
  UF_terminate();
}
