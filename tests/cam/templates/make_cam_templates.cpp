// The CAM template parts: writes every template part the CAM commands load,
// each a part with a bare set-up holding its subtypes. Run by kxrun with the
// repository's configuration folder and the install tree's CAM folder:
//   tests/cam/templates/make-templates.sh
//
// What each template holds (groups marked "placed" stand in the template's
// tree and are made again in every set-up created from the type):
//   install template_part\mill_general.prt   the session's default type:
//       PROGRAM, MCS, WORKPIECE, MILL_ROUGH/MILL_FINISH (placed), tool MILL,
//       CAVITY_MILL, ZLEVEL_PROFILE, FACE_MILLING, PLANAR_MILL, FIXED_CONTOUR, DRILLING
//   cam_kx\TT.prt    the electrode programming type: PROGRAM, MCS, WORKPIECE,
//       WORKPIECE_KX, methods MILL_ROUGH, MILL_SEMI_FINISH, MILL_FINISH
//       (placed), tool MILL, the cavity, plunge, z-level, face, planar,
//       contour and drilling operations with the shop's stocks and depths
//   temp\kx_tool_template.prt   tools D12, D10R1, R5 (ball), DR6 (drill),
//       TAPER_D6 (tapered mill), T_CUTTER, each with one holder section
//   cam_kx\other_template\mr_kz_template.prt   CAM text: FIX_TEXT (contour
//       text), PL_TEXT (planar text, depth 0.2), both also standing in the
//       programme root under the engraving tool ENGRAVE_R0.5, which the
//       lettering commands read as the template tools; every text
//       operation of every template carries its speed and feeds
//   cam_kx\other_template\ld_line_template.prt   the runner milling
//       LD_LINE (planar milling along its boundary, profile, 0.2 a level)
//   cam_kx\insert_template\insert_oper_template.prt   insert operations,
//       CAV_BOT-R, ZLE_0_90-F and FACE_ALL also in the programme view (INS, INS_OPS)
//   cam_kx\insert_template\insert_group_template.prt  insert programme groups ROUGH, SEMI,
//       FINISH (placed), M with its group SEMI-M, FINISH's group REST-F
//   cam_kx\cam_template\kx_cam_{rough,finish}_{copper,graphite}.prt   the
//       planner's schemes: operations with the scheme's stocks and depths
//   cam_kx\cam_template\kx_tpl_rough_finish.prt and kx_tpl_finish.prt   the
//       template programming's templates: programme groups R and F (and F
//       alone) in the programme view, a group in each, operations named by
//       their kind keywords with their tools D10R0.5 (T1) and D6 (T3), the text's
//       ENGRAVE_R0.2; F finishes the heads' walls and floors, the bases'
//       EDM faces and sides
//   cam_kx\cam_template\kx_tpl_generators.prt   the per-electrode cavity
//       rows, the planar rows and a fixed-axis row on the template's surfaces
//   cam_kx\cam_template\kx_tpl_long_names.prt   names at the edits' length
//       limit: programme group R, group CAV-R, CAV_TOP_LONG_NAMES_EDGE_ABC
//       with -R and with -F and with XY (29 characters each), tool D10R0.5;
//       in no template set, a case lists it
//   cam_kx\cam_template\kx_tpl_face_rows.prt   the face-class and face
//       milling rows in one finish group FACE-F (ZLE_0_90-F, FIX_0_90-F,
//       FACE_ALL-F, FACE_EDM-F, FACE_BOT-F, tool D6); in no template set,
//       the cases of picks on these rows list it
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kx_cam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

bool failed = false;

#define kLongName "CAV_TOP_LONG_NAMES_EDGE_ABC" /* 27 characters */

void check(int code, const std::string& what) {
  if (code == 0) return;
  char message[133] = "";
  UF_get_fail_message(code, message);
  std::string line = "make_cam_templates: " + what + ": " + message + "\n";
  UF_UI_write_listing_window(line.c_str());
  failed = true;
}

const double kDeg = M_PI / 180;

// One parameter value of a template object.
struct Param {
  int index;
  double value;   // ints and toggles as whole numbers
  bool is_int;
  bool is_feed = false;   // a feed in mm/min
};

// One object of a template part.
struct Entry {
  int cls;              // UF_CAM_OPT_STYPE_CLS_*
  int subtype;          // the object's subtype
  const char* name;     // the subtype's name
  bool placed;          // groups: stands under its root
  std::vector<Param> params;
  int cutter_type = 0, cutter_subtype = 0;
  std::vector<double> holder;   // tools: diameter, length, taper (deg), corner
  const char* tool = nullptr;   // placed operations: the tool they stand under
};

Param dbl(int index, double v) { return {index, v, false}; }
Param num(int index, int v) { return {index, static_cast<double>(v), true}; }
Param feed(int index, double mm_per_minute) { return {index, mm_per_minute, false, true}; }

Entry group(int cls, int subtype, const char* name, bool placed, std::vector<Param> params = {}) {
  return Entry{cls, subtype, name, placed, std::move(params), 0, 0, {}};
}

Entry oper(int subtype, const char* name, std::vector<Param> params = {}) {
  return Entry{UF_CAM_OPT_STYPE_CLS_OPER, subtype, name, false, std::move(params), 0, 0, {}};
}

// A text operation as a shop keeps it in its template: the engraving
// tool's speed and feeds go with it (traversal stays at rapid), so that an
// operation made from it can be posted when the tool library has no row
// for its tool.
Entry text_oper(int subtype, const char* name, double depth) {
  return oper(subtype, name,
              {dbl(UF_PARAM_TEXT_DEPTH, depth), dbl(UF_PARAM_SPINDLE_RPM, 16000), feed(UF_PARAM_FEED_APPROACH, 1500),
               feed(UF_PARAM_FEED_ENGAGE, 300), feed(UF_PARAM_FEED_FIRST_CUT, 500), feed(UF_PARAM_FEED_CUT, 800),
               feed(UF_PARAM_FEED_RETRACT, 3000)});
}

Entry tool(const char* name, int type, int subtype, std::vector<Param> params, std::vector<double> holder) {
  Entry e{UF_CAM_OPT_STYPE_CLS_TOOL, UF_mach_tool_subtype, name, false, std::move(params), 0, 0, {}};
  e.cutter_type = type;
  e.cutter_subtype = subtype;
  e.holder = std::move(holder);
  return e;
}

Entry mill(const char* name, double d, double r) {
  return tool(name, UF_CUTTER_TYPE_MILL, r >= d / 2 ? UF_CUTTER_SUBTYPE_MILL_BALL : UF_CUTTER_SUBTYPE_MILL_5,
              {dbl(UF_PARAM_TL_DIAMETER, d), dbl(UF_PARAM_TL_COR1_RAD, r), dbl(UF_PARAM_TL_HEIGHT, 75),
               dbl(UF_PARAM_TL_FLUTE_LN, 3 * d), num(UF_PARAM_TL_NUM_FLUTES, 2)},
              {d + 20, 40, 0, 0});
}

// A template's tool with the number and length register it is set up
// under: its operations are posted with it when no tool library row gives
// them (a machine changes to T1 and up only, and a tool called with H0
// would run without its length).
Entry numbered_mill(const char* name, double d, double r, int number) {
  Entry e = mill(name, d, r);
  e.params.push_back(num(UF_PARAM_TL_NUMBER, number));
  e.params.push_back(num(UF_PARAM_TL_ADJ_REG, number));
  return e;
}

Entry engraving_tool(const char* name, double d, double r, int number) { return numbered_mill(name, d, r, number); }

// The template programming's tools, numbered as the shop's copper library
// numbers them (D6 is its T3; D10R0.5 stands in no shipped library).
Entry template_d10r05() { return numbered_mill("D10R0.5", 10, 0.5, 1); }
Entry template_d6() { return numbered_mill("D6", 6, 0, 3); }

// The entry standing in its root (tools under the machine-tool root,
// operations in the programme root and under the tool named).
Entry placed(Entry e, const char* tool = nullptr) {
  e.placed = true;
  e.tool = tool;
  return e;
}

// The operations the programming types offer, with a rough stock s and depth per cut z.
std::vector<Entry> milling_operations(double s, double z) {
  return {
      oper(UF_mach_cavity_mill_subtype, "CAVITY_MILL",
           {dbl(UF_PARAM_STOCK_PART, s), dbl(UF_PARAM_STOCK_FLOOR, s), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, z),
            num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      oper(UF_mach_plunge_mill_subtype, "PLUNGE_MILLING", {dbl(UF_PARAM_STOCK_PART, s), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, z)}),
      oper(UF_mach_zlevel_subtype, "ZLEVEL_PROFILE", {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, z / 2)}),
      oper(UF_mach_face_mill_subtype, "FACE_MILLING", {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_zig_zag)}),
      oper(UF_mach_planar_mill_subtype, "PLANAR_MILL", {dbl(UF_PARAM_CUTLEV_MAX_DEPTH, z), num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile)}),
      oper(UF_mach_fixed_contour_subtype, "FIXED_CONTOUR", {dbl(UF_PARAM_STEPOVER_DIST, 0.1)}),
      oper(UF_mach_drill_subtype, "DRILLING"),
  };
}

// The electrode planner's scheme template: operations named by the kinds
// its setters recognise, each kind the smart rules make rows of among them
// (FACE_E_BOT for the EDM bottom, FIX_0_60 and CAV_A_ALL for the rounded
// heads): a row whose kind the template lacks undoes the whole Apply.
std::vector<Entry> electrode_operations() {
  auto cavity = [](const char* name, double depth) {
    return oper(UF_mach_cavity_mill_subtype, name,
                {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.3),
                 dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, depth), num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)});
  };
  auto zlevel = [](const char* name) {
    return oper(UF_mach_zlevel_subtype, name, {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.2)});
  };
  auto face = [](const char* name) {
    return oper(UF_mach_face_mill_subtype, name, {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)});
  };
  auto contour = [](const char* name) { return oper(UF_mach_fixed_contour_subtype, name, {dbl(UF_PARAM_STEPOVER_DIST, 0.15)}); };
  auto planar = [](const char* name) {
    return oper(UF_mach_planar_mill_subtype, name, {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile)});
  };
  return {cavity("CAV_BOT", 0.5),  cavity("CAV_TOP", 0.5),  cavity("CAV_EDM", 0.3),  cavity("CAV_MAX_EDM", 0.3),
          zlevel("ZLE_BOT"),       zlevel("ZLE_EDM"),       zlevel("ZLE_0_90"),      zlevel("ZLE_45_90"),     zlevel("ZLE_QJ"),
          face("FACE_EDM"),        face("FACE_ALL"),        face("FACE_BOT"),        contour("FIX_0_90"),
          contour("FIX_0_45"),     contour("FIX_SEL_SUR"),  contour("FIX_FLOW"),
          planar("PLAN_EDM"),      planar("PLAN_E_BOT"),    planar("PLAN_E_MC"),     planar("PLA_EDM_TO_BOT"),
          planar("PLA_M_E_TO_BOT"), planar("PLA_TOP_TO_BOT"), planar("PLAN_LINE_TOP"),
          text_oper(UF_mach_contour_text_subtype, "FIX_TEXT", 0.1),
          // Last, so the kinds above keep their places in the kind lists.
          face("FACE_E_BOT"),      contour("FIX_0_60"),     cavity("CAV_A_ALL", 0.3)};
}

std::vector<Entry> with(std::vector<Entry> a, const std::vector<Entry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const int P = UF_CAM_OPT_STYPE_CLS_PROG, G = UF_CAM_OPT_STYPE_CLS_GEOM, M = UF_CAM_OPT_STYPE_CLS_MTHD;

std::vector<Entry> programming_groups(bool with_kx_workpiece) {
  std::vector<Entry> e = {
      group(P, UF_mach_order_task_subtype, "PROGRAM", false),
      group(G, UF_mach_geom_mcs_subtype, "MCS", false),
      group(G, UF_mach_geom_workpiece_subtype, "WORKPIECE", false),
      group(M, UF_mach_mthd_task_subtype, "MILL_ROUGH", true, {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.2)}),
      group(M, UF_mach_mthd_task_subtype, "MILL_FINISH", true),
      mill("MILL", 10, 0),
  };
  if (with_kx_workpiece) {
    e.insert(e.begin() + 3, group(G, UF_mach_geom_workpiece_subtype, "WORKPIECE_KX", false));
    e.insert(e.begin() + 5, group(M, UF_mach_mthd_task_subtype, "MILL_SEMI_FINISH", true, {dbl(UF_PARAM_STOCK_PART, 0.1)}));
  }
  return e;
}

// Where an object of a template part stands in its programme view: under
// the programme root (parent empty) or under a group, with its tool.
struct Placement {
  const char* name;
  const char* parent;
  const char* tool;
};

// One template part: where it goes and what it holds.
struct TemplatePart {
  const char* path;
  std::vector<Entry> entries;
  std::vector<Placement> tree = {};
};

// The template programming's operations, named by their kind keywords.
std::vector<Entry> programming_template(bool with_rough) {
  std::vector<Entry> e = {
      group(P, UF_mach_order_task_subtype, "F", false),
      group(P, UF_mach_order_task_subtype, "FIN-F", false),
      oper(UF_mach_zlevel_subtype, "ZLE_EDM-F", {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.2)}),
      oper(UF_mach_face_mill_subtype, "FACE_ALL-F", {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      // The bases: their EDM faces (the ring round the head, the level the
      // EDM is set by) faced, and their sides by a profile round each base
      // from just above its EDM base level down to its back, a level at
      // most 3 deep.
      oper(UF_mach_face_mill_subtype, "FACE_EDM-F", {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      oper(UF_mach_planar_mill_subtype, "PLA_EDM_TO_BOT-F",
           {dbl(UF_PARAM_CUTLEV_MAX_DEPTH, 3), num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile)}),
      text_oper(UF_mach_contour_text_subtype, "FIX_TEXT", 0.1),
      template_d6(),
      engraving_tool("ENGRAVE_R0.2", 0.4, 0.2, 12),
  };
  if (!with_rough) {
    // The finish-only template also mills the bases' top.
    e.insert(e.begin() + 5, oper(UF_mach_face_mill_subtype, "FACE_BOT-F-Z-0.5",
                                 {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}));
  }
  if (with_rough) {
    std::vector<Entry> rough = {
        group(P, UF_mach_order_task_subtype, "R", false),
        group(P, UF_mach_order_task_subtype, "CAV-R", false),
        oper(UF_mach_cavity_mill_subtype, "CAV_TOP-R",
             {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.3), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5),
              num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
        oper(UF_mach_cavity_mill_subtype, "CAV_BOT-R",
             {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.3), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5),
              num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
        template_d10r05(),
    };
    e.insert(e.begin(), rough.begin(), rough.end());
  }
  return e;
}

std::vector<Placement> programming_tree(bool with_rough) {
  std::vector<Placement> t;
  if (with_rough)
    t = {{"R", "", ""}, {"CAV-R", "R", ""}, {"CAV_TOP-R", "CAV-R", "D10R0.5"}, {"CAV_BOT-R", "CAV-R", "D10R0.5"}};
  std::vector<Placement> finish = {{"F", "", ""},
                                   {"FIN-F", "F", ""},
                                   {"ZLE_EDM-F", "FIN-F", "D6"},
                                   {"FACE_ALL-F", "FIN-F", "D6"},
                                   {"FACE_EDM-F", "FIN-F", "D6"},
                                   {"PLA_EDM_TO_BOT-F", "FIN-F", "D6"},
                                   {"FIX_TEXT", "FIN-F", "ENGRAVE_R0.2"}};
  if (!with_rough) finish.insert(finish.begin() + 5, {"FACE_BOT-F-Z-0.5", "FIN-F", "D6"});
  t.insert(t.end(), finish.begin(), finish.end());
  return t;
}

// Operations whose names are one character short of the edits' limit of 30.
std::vector<Entry> long_names_template() {
  auto cavity = [](const char* name) {
    return oper(UF_mach_cavity_mill_subtype, name,
                {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.3), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5),
                 num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)});
  };
  return {group(P, UF_mach_order_task_subtype, "R", false), group(P, UF_mach_order_task_subtype, "CAV-R", false),
          cavity(kLongName "-R"), cavity(kLongName "-F"), cavity(kLongName "XY"), template_d10r05()};
}

std::vector<Placement> long_names_tree() {
  return {{"R", "", ""},
          {"CAV-R", "R", ""},
          {kLongName "-R", "CAV-R", "D10R0.5"},
          {kLongName "-F", "CAV-R", "D10R0.5"},
          {kLongName "XY", "CAV-R", "D10R0.5"}};
}

// The insert templates of the template programming: operations to insert
// (under one programme group and group) and programme groups with their
// groups, operations and tools.
std::vector<Entry> insert_operations() {
  std::vector<Entry> e = milling_operations(0.2, 0.3);
  std::vector<Entry> tree = {
      group(P, UF_mach_order_task_subtype, "INS", false),
      group(P, UF_mach_order_task_subtype, "INS_OPS", false),
      oper(UF_mach_cavity_mill_subtype, "CAV_BOT-R",
           {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.3), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5),
            num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      oper(UF_mach_zlevel_subtype, "ZLE_0_90-F", {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.2)}),
      oper(UF_mach_face_mill_subtype, "FACE_ALL", {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      template_d10r05(),
      template_d6(),
  };
  e.insert(e.end(), tree.begin(), tree.end());
  return e;
}

std::vector<Entry> insert_groups() {
  return {
      group(P, UF_mach_order_task_subtype, "ROUGH", true), group(P, UF_mach_order_task_subtype, "SEMI", true),
      group(P, UF_mach_order_task_subtype, "FINISH", true), group(P, UF_mach_order_task_subtype, "M", false),
      group(P, UF_mach_order_task_subtype, "SEMI-M", false),
      oper(UF_mach_zlevel_subtype, "ZLE_0_90-M", {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.3)}),
      group(P, UF_mach_order_task_subtype, "REST-F", false),
      oper(UF_mach_face_mill_subtype, "FACE_ALL-F", {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      template_d6(),
  };
}

std::vector<Placement> insert_operation_tree() {
  return {{"INS", "", ""},
          {"INS_OPS", "INS", ""},
          {"CAV_BOT-R", "INS_OPS", "D10R0.5"},
          {"ZLE_0_90-F", "INS_OPS", "D6"},
          {"FACE_ALL", "INS_OPS", "D6"}};
}

std::vector<Placement> insert_group_tree() {
  return {{"M", "", ""},
          {"SEMI-M", "M", ""},
          {"ZLE_0_90-M", "SEMI-M", "D6"},
          {"REST-F", "FINISH", ""},
          {"FACE_ALL-F", "REST-F", "D6"}};
}

// The per-electrode, planar and surface rows of template programming: one
// rough group of per-electrode cavity rows and one finish group of planar
// rows and a fixed-axis row on the template's own surfaces.
std::vector<Entry> generator_template() {
  auto planar = [](const char* name) {
    return oper(UF_mach_planar_mill_subtype, name,
                {dbl(UF_PARAM_CUTLEV_MAX_DEPTH, 3), num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile)});
  };
  return {
      group(P, UF_mach_order_task_subtype, "R", false),
      group(P, UF_mach_order_task_subtype, "GEN-R", false),
      oper(UF_mach_cavity_mill_subtype, "CAV_FK_TOP-R",
           {dbl(UF_PARAM_STOCK_PART, 0.3), dbl(UF_PARAM_STOCK_FLOOR, 0.3), dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2),
            num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)}),
      oper(UF_mach_zlevel_subtype, "ZLE_EDM-R", {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2)}),
      group(P, UF_mach_order_task_subtype, "F", false),
      group(P, UF_mach_order_task_subtype, "GEN-F", false),
      planar("PLAN_EDM-F"),
      planar("PLA_EDM_TO_BOT-F"),
      planar("PLA_M_E_TO_BOT-F"),
      planar("PLA_TOP_TO_BOT-F-Z-0.2"),
      oper(UF_mach_planar_mill_subtype, "PLAN_LINE_TOP-F", {dbl(UF_PARAM_CUTLEV_MAX_DEPTH, 3)}),
      oper(UF_mach_fixed_contour_subtype, "FIX_SEL_SUR-F", {dbl(UF_PARAM_STOCK_PART, 0.3)}),
      template_d10r05(),
      template_d6(),
  };
}

std::vector<Placement> generator_tree() {
  return {{"R", "", ""},
          {"GEN-R", "R", ""},
          {"CAV_FK_TOP-R", "GEN-R", "D10R0.5"},
          {"ZLE_EDM-R", "GEN-R", "D10R0.5"},
          {"F", "", ""},
          {"GEN-F", "F", ""},
          {"PLAN_EDM-F", "GEN-F", "D6"},
          {"PLA_EDM_TO_BOT-F", "GEN-F", "D6"},
          {"PLA_M_E_TO_BOT-F", "GEN-F", "D6"},
          {"PLA_TOP_TO_BOT-F-Z-0.2", "GEN-F", "D6"},
          {"PLAN_LINE_TOP-F", "GEN-F", "D6"},
          {"FIX_SEL_SUR-F", "GEN-F", "D10R0.5"}};
}

// The rows that take faces from a face class (ZLE_0_90, FIX_0_90,
// FACE_ALL) or mill the EDM faces and the bases' tops, in one finish group.
std::vector<Entry> face_rows_template() {
  auto face_mill = [](const char* name) {
    return oper(UF_mach_face_mill_subtype, name, {num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_follow_part)});
  };
  return {group(P, UF_mach_order_task_subtype, "F", false),
          group(P, UF_mach_order_task_subtype, "FACE-F", false),
          oper(UF_mach_zlevel_subtype, "ZLE_0_90-F", {dbl(UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.2)}),
          oper(UF_mach_fixed_contour_subtype, "FIX_0_90-F", {}),
          face_mill("FACE_ALL-F"),
          face_mill("FACE_EDM-F"),
          face_mill("FACE_BOT-F"),
          template_d6()};
}

std::vector<Placement> face_rows_tree() {
  return {{"F", "", ""},
          {"FACE-F", "F", ""},
          {"ZLE_0_90-F", "FACE-F", "D6"},
          {"FIX_0_90-F", "FACE-F", "D6"},
          {"FACE_ALL-F", "FACE-F", "D6"},
          {"FACE_EDM-F", "FACE-F", "D6"},
          {"FACE_BOT-F", "FACE-F", "D6"}};
}

std::vector<TemplatePart> template_parts() {
  return {
      {"C:\\Program Files\\KX NX\\MACH\\resource\\template_part\\mill_general.prt",
       with(programming_groups(false), milling_operations(0.5, 1.0))},
      {"D:\\kx_conf\\cam_kx\\TT.prt", with(programming_groups(true), milling_operations(0.15, 0.5))},
      {"D:\\kx_conf\\temp\\kx_tool_template.prt",
       {mill("D12", 12, 0), mill("D10R1", 10, 1), mill("R5", 10, 5),
        tool("DR6", UF_CUTTER_TYPE_DRILL, UF_CUTTER_SUBTYPE_DRILL_STD,
             {dbl(UF_PARAM_TL_DIAMETER, 6), dbl(UF_PARAM_TL_POINT_ANG, 118 * kDeg), dbl(UF_PARAM_TL_HEIGHT, 66),
              dbl(UF_PARAM_TL_FLUTE_LN, 28)},
             {26, 40, 0, 0}),
        tool("TAPER_D6", UF_CUTTER_TYPE_MILL, UF_CUTTER_SUBTYPE_MILL_TAPERED,
             {dbl(UF_PARAM_TL_DIAMETER, 6), dbl(UF_PARAM_TL_TAPER_ANG, 3 * kDeg), num(UF_PARAM_TL_SHANK_TAPERED, 1),
              dbl(UF_PARAM_TL_SHANK_DIA, 8), dbl(UF_PARAM_TL_SHANK_LENGTH, 20), dbl(UF_PARAM_TL_SHANK_TAPER_LENGTH, 5)},
             {28, 40, 0, 0}),
        tool("T_CUTTER", UF_CUTTER_TYPE_T, 0, {dbl(UF_PARAM_TL_DIAMETER, 20), dbl(UF_PARAM_TL_FLUTE_LN, 4)}, {40, 40, 0, 0})}},
      {"D:\\kx_conf\\cam_kx\\other_template\\mr_kz_template.prt",
       {placed(engraving_tool("ENGRAVE_R0.5", 1, 0.5, 13)),
        placed(text_oper(UF_mach_contour_text_subtype, "FIX_TEXT", 0.1), "ENGRAVE_R0.5"),
        placed(text_oper(UF_mach_planar_text_subtype, "PL_TEXT", 0.2), "ENGRAVE_R0.5")}},
      {"D:\\kx_conf\\cam_kx\\other_template\\ld_line_template.prt",
       {oper(UF_mach_planar_mill_subtype, "LD_LINE",
             {dbl(UF_PARAM_CUTLEV_MAX_DEPTH, 0.2), num(UF_PARAM_CUT_METHOD, UF_PARAM_cut_method_profile)})}},
      {"D:\\kx_conf\\cam_kx\\insert_template\\insert_oper_template.prt", insert_operations(), insert_operation_tree()},
      {"D:\\kx_conf\\cam_kx\\insert_template\\insert_group_template.prt", insert_groups(), insert_group_tree()},
      {"D:\\kx_conf\\cam_kx\\cam_list\\ug12\\kx_elec_copper.prt", electrode_operations()},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_cam_rough_copper.prt", milling_operations(0.15, 0.3)},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_cam_finish_copper.prt", milling_operations(0, 0.1)},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_cam_rough_graphite.prt", milling_operations(0.2, 0.5)},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_cam_finish_graphite.prt", milling_operations(0, 0.15)},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_tpl_rough_finish.prt", programming_template(true),
       programming_tree(true)},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_tpl_finish.prt", programming_template(false), programming_tree(false)},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_tpl_generators.prt", generator_template(), generator_tree()},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_tpl_long_names.prt", long_names_template(), long_names_tree()},
      {"D:\\kx_conf\\cam_kx\\cam_template\\kx_tpl_face_rows.prt", face_rows_template(), face_rows_tree()},
  };
}

void set_param(tag_t object, const Param& p, const std::string& where) {
  if (p.is_feed) {
    UF_PARAM_feedrate_t f = {UF_PARAM_feed_per_minute, p.value};
    check(UF_PARAM_set_subobj_ptr_value(object, p.index, &f), where);
  } else if (p.is_int)
    check(UF_PARAM_set_int_value(object, p.index, static_cast<int>(p.value)), where);
  else
    check(UF_PARAM_set_double_value(object, p.index, p.value), where);
}

void make_entry(tag_t setup, const Entry& e) {
  tag_t object = NULL_TAG;
  std::string where = e.name;
  check(KX_CAM_create_template_object(e.cls, e.subtype, e.name, &object), where);
  if (object == NULL_TAG) return;
  for (const Param& p : e.params) set_param(object, p, where + " parameter " + std::to_string(p.index));
  if (e.cls == UF_CAM_OPT_STYPE_CLS_TOOL) {
    check(KX_CAM_set_cutter_type(object, e.cutter_type, e.cutter_subtype), where);
    if (e.holder.size() == 4)
      check(UF_CUTTER_create_holder_section(object, -1, e.holder[0], e.holder[1], e.holder[2] * kDeg, e.holder[3]), where);
  }
  if (!e.placed) return;
  tag_t root = NULL_TAG;
  if (e.cls == UF_CAM_OPT_STYPE_CLS_PROG) check(UF_SETUP_ask_program_root(setup, &root), where);
  if (e.cls == UF_CAM_OPT_STYPE_CLS_GEOM) check(UF_SETUP_ask_geom_root(setup, &root), where);
  if (e.cls == UF_CAM_OPT_STYPE_CLS_MTHD) check(UF_SETUP_ask_mthd_root(setup, &root), where);
  if (e.cls == UF_CAM_OPT_STYPE_CLS_TOOL) check(UF_SETUP_ask_mct_root(setup, &root), where);
  if (e.cls == UF_CAM_OPT_STYPE_CLS_OPER) check(UF_SETUP_ask_program_root(setup, &root), where);
  check(UF_NCGROUP_accept_member(root, object), where);
  if (e.tool != nullptr) {
    tag_t tool = NULL_TAG;
    check(UF_OBJ_cycle_by_name(e.tool, &tool), where);
    if (tool != NULL_TAG) check(UF_NCGROUP_accept_member(tool, object), where);
  }
}

tag_t named(const char* name) {
  tag_t t = NULL_TAG;
  UF_OBJ_cycle_by_name(name, &t);
  return t;
}

// The object into its place of the programme view, and its tool.
void place(tag_t setup, const Placement& p, const std::string& where) {
  tag_t object = named(p.name), parent = NULL_TAG;
  if (p.parent[0]) parent = named(p.parent);
  else check(UF_SETUP_ask_program_root(setup, &parent), where);
  check(UF_NCGROUP_accept_member(parent, object), where + " " + p.name);
  if (p.tool[0]) check(UF_NCGROUP_accept_member(named(p.tool), object), where + " tool of " + p.name);
}

void make_template(const TemplatePart& t) {
  tag_t part = NULL_TAG;
  check(UF_PART_new(t.path, 1, &part), t.path);
  if (part == NULL_TAG) return;
  check(UF_PART_set_display_part(part), t.path);
  check(UF_ASSEM_set_work_part(part), t.path);
  check(UF_SETUP_create(part, nullptr), t.path);
  tag_t setup = NULL_TAG;
  check(UF_SETUP_ask_setup(&setup), t.path);
  for (const Entry& e : t.entries) make_entry(setup, e);
  for (const Placement& p : t.tree) place(setup, p, t.path);
  check(UF_PART_save(), t.path);
  UF_UI_write_listing_window((std::string("saved ") + t.path + "\n").c_str());
}

}  // namespace

KX_EXPORT void ufusr(char*, int* retcode, int) {
  *retcode = 0;
  if (UF_initialize() != 0) return;
  UF_UI_open_listing_window();
  check(UF_CAM_init_session(), "CAM session");
  tag_t start = UF_PART_ask_display_part();
  for (const TemplatePart& t : template_parts()) make_template(t);
  if (start != NULL_TAG) {
    UF_PART_set_display_part(start);
    UF_ASSEM_set_work_part(start);
  }
  if (failed) *retcode = 1;
  UF_terminate();
}

KX_EXPORT int ufusr_ask_unload(void) { return 2; }
