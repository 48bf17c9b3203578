// The stock and cut-depth reset: operations the run has already made get
// their stocks, bottom cut levels and cutting data computed again from the
// dialog's current stocks, by the rules of the keyword in their name, so that
// they match what generation would give with the new values.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cmath>
#include <cstring>

#include "geomlib.h"
#include "call_report.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "planbuild.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "uf_cam.h"
#include "uf_param.h"
#include "uf_undo.h"

namespace {

enum Rule {
  kCavTop, kCavFkTop, kBottom, kEdm, kMaxEdm, kZlevelAngle, kFixed, kFaceAll, kFaceEdm, kFaceBot, kPlanEdm,
  kPlanToBottom, kPlanLineTop, kNoRule
};

// First keyword of the table found in the name; the order matters.
Rule rule_of(const char *name) {
  static const struct {
    const char *key;
    Rule rule;
  } table[] = {
      {"CAV_TOP", kCavTop},        {"CAV_FK_TOP", kCavFkTop},      {"CAV_BOT", kBottom},
      {"ZLE_BOT", kBottom},        {"CAV_EDM", kEdm},              {"ZLE_EDM", kEdm},
      {"CAV_MAX_EDM", kMaxEdm},    {"ZLE_MAX_EDM", kMaxEdm},       {"ZLE_45_90", kZlevelAngle},
      {"ZLE_0_90", kZlevelAngle},  {"ZLE_DEF_ANG", kZlevelAngle},  {"FIX_0_45", kFixed},
      {"FIX_00_45", kFixed},       {"FIX_0_60", kFixed},           {"FIX_00_60", kFixed},
      {"FIX_0_90", kFixed},        {"FIX_00_90", kFixed},          {"FIX_DEF_ANG", kFixed},
      {"FIX_SEL_SUR", kFixed},     {"FACE_ALL", kFaceAll},         {"FACE_EDM", kFaceEdm},
      {"FACE_BOT", kFaceBot},      {"PLAN_EDM", kPlanEdm},         {"PLA_EDM_TO_BOT", kPlanToBottom},
      {"PLA_TOP_TO_BOT", kPlanToBottom}, {"PLA_M_E_TO_BOT", kPlanToBottom}, {"PLAN_LINE_TOP", kPlanLineTop},
  };
  for (const auto &row : table)
    if (std::strstr(name, row.key)) return row.rule;
  return kNoRule;
}

struct Reset {
  template_run *run;
  template_prog_group_node *prog;
  template_group_node *group;
  template_oper_node *node;
  tag_t oper;
  bool suffix;       // the name holds "-S"
  double n;          // the number after "-S"
  bool has_dialog;   // the dialog gives a stock for the operation's kind
  double s;          // that stock
};

double floor_of(tag_t oper) {
  double f = 0;
  UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, &f));
  return f;
}

void tool_offset(tag_t oper, int on, double value) {
  UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_Z_OFFSET_TOG, on));
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_TL_Z_OFFSET, value));
}

// The plain template rule: the template's stocks plus the "-S" number. A
// template stock is set again even for a zero number, so that a reset
// after a reset gives the same stocks.
void plain_template(const Reset &r) {
  set_oper_part_floor_stock(r.oper, r.node->part_stock + r.n, r.node->floor_stock + r.n);
}

// Part stock s and the given floor, or the template's stocks when the
// dialog has no stock for the operation's kind (what generation leaves).
void dialog_part(const Reset &r, double floor_stock) {
  if (r.has_dialog) set_oper_part_floor_stock(r.oper, r.s, floor_stock);
  else set_oper_part_floor_stock(r.oper, r.node->part_stock, r.node->floor_stock);
}

// The number after "-Z", 0 when the name has none.
bool z_number(const Reset &r, double *z) {
  *z = 0;
  return std::strstr(r.node->name, "-Z") && ask_oper_key_number(r.node->name, "-Z", z) && *z != 0;
}

// "-Z" on the floor stock of a face or planar operation; a negative floor
// goes to the tool's Z offset when allowed, else stops at 0.
void z_on_floor(const Reset &r, bool negative_to_offset, bool clamp) {
  double z = 0;
  if (!z_number(r, &z)) return;
  double f = floor_of(r.oper) + z;
  if (f < 0 && negative_to_offset) tool_offset(r.oper, 1, f), f = 0;
  if (f < 0 && clamp) f = 0;
  UF_CALL(UF_PARAM_set_double_value(r.oper, UF_PARAM_STOCK_FLOOR, f));
}

// The electrode record of the node's first body, or null.
const elec_cam_data *first_body_record(const Reset &r) {
  const elec_cam_data *e = nullptr;
  if (r.node->body_count > 0) find_elec_cam_data(r.run->elec_list, r.node->bodies[0], &e);
  return e;
}

// The bottom level "-Z" away from where a setter of this reset put it;
// false after the setter's message.
bool z_on_levels(const Reset &r) {
  double z = 0;
  return !z_number(r, &z) || set_cut_depth_offset_valu(r.oper, z);
}

// The floor kind of an EDM-level face or planar operation: its own kind,
// else its group's; 3 when neither says.
int floor_kind(const Reset &r) {
  if (r.node->kind >= TPL_ROUGH && r.node->kind <= TPL_FINISH) return r.node->kind;
  return r.group->kind;
}

// CAV_TOP and CAV_FK_TOP: stocks, the tool Z offset for a negative stock,
// then the bottom level at the electrodes' top (or the node's bodies' top).
bool cavity_top(const Reset &r, bool own_bodies) {
  double depth_stock = 0, offset = 0;
  bool has_offset = false;
  tool_offset(r.oper, 0, 0.0);
  if (r.suffix) {
    double p = std::fmax(r.node->part_stock, 0.0), f = r.node->floor_stock;
    if (f < 0) offset = f, has_offset = true, f = 0;
    set_oper_part_floor_stock(r.oper, p + r.n, f + r.n);
    depth_stock = p;
  } else if (r.has_dialog && r.s < 0) {
    set_oper_part_floor_stock(r.oper, 0, 0);
    offset = r.s, has_offset = true;
  } else if (r.has_dialog) {
    set_oper_part_floor_stock(r.oper, r.s, r.s);
    depth_stock = r.s;
  } else {
    set_oper_part_floor_stock(r.oper, r.node->part_stock, r.node->floor_stock);
  }
  if (has_offset) tool_offset(r.oper, 1, offset), depth_stock = 0;
  if (!own_bodies) {
    if (!set_cut_depth_cav_to(r.oper, depth_stock + 0.001, r.run->workpiece, r.run->elec_list)) return false;
  } else {
    // The union box of the node's bodies; a body not analysed is measured.
    elec_cam_data box;
    std::memset(&box, 0, sizeof box);
    if (!ask_oper_bodies_box(r.run->elec_list, r.node, box.elec_data.elec_box_min, box.elec_data.elec_box_max))
      return false;
    if (r.node->body_count > 0 && !set_cut_depth_cav_top_f(&box, r.oper, depth_stock + 0.001, r.run->workpiece))
      return false;
  }
  return z_on_levels(r);
}

// Bottom level above one electrode's EDM base: its base height plus the
// larger of the floor stock and 0.1, plus 0.001.
bool edm_level(const Reset &r) {
  const elec_cam_data *e = first_body_record(r);
  if (!e) {
    tpl_message("reset_oper_stock_and_cut_dept_03:");
    return false;
  }
  if (!check_dir_code_axis(r.run->mcs_code, e->elec_data.elec_dir) || e->elec_data.whole_solid) return true;
  elec_cam_data one = *e;
  one.next = nullptr;
  return set_cut_max_depth_ed(r.oper, r.run->workpiece, &one, 0, 0) && z_on_levels(r);
}

bool any_with_base(const elec_cam_data *list) {
  for (const elec_cam_data *e = list; e; e = e->next)
    if (!e->elec_data.whole_solid) return true;
  return false;
}

bool apply_rule(const Reset &r) {
  switch (rule_of(r.node->name)) {
    case kCavTop:
    case kCavFkTop:
      return cavity_top(r, rule_of(r.node->name) == kCavFkTop);
    case kBottom:
      // The levels stay the template's as generation left them: "-Z" was
      // applied then, and applying it again would move them each time.
      r.suffix ? plain_template(r) : dialog_part(r, r.s);
      return true;
    case kEdm:
      r.suffix ? plain_template(r) : dialog_part(r, r.s);
      return edm_level(r);
    case kMaxEdm:
      r.suffix ? plain_template(r) : dialog_part(r, r.s);
      return !any_with_base(r.run->elec_list) ||
             (set_cut_max_depth_ed(r.oper, r.run->workpiece, r.run->elec_list, 0, 0) && z_on_levels(r));
    case kZlevelAngle: {
      r.suffix ? plain_template(r) : dialog_part(r, r.s);
      // The tool-radius and "-Z" moves are relative to the levels: they
      // were made at generation and are not made twice.
      const elec_cam_data *e = r.node->body_count > 0 ? first_body_record(r) : r.run->elec_list;
      if (e && !check_elec_edm_z_dept(e, r.oper, r.run->mcs_code)) return false;
      return true;
    }
    case kFixed:
      r.suffix ? plain_template(r) : dialog_part(r, r.s);
      return true;
    case kFaceAll: {
      if (r.suffix) {
        plain_template(r);
        return true;
      }
      tool_offset(r.oper, 0, 0.0);
      double z = 0;
      bool has_z = z_number(r, &z);
      if (r.has_dialog && r.s < 0) {
        double d = r.s;
        tool_offset(r.oper, 1, d);
        set_oper_part_floor_stock(r.oper, d, 0);
        if (has_z && (z < 0 || z < -d)) {
          UF_CALL(UF_PARAM_set_double_value(r.oper, UF_PARAM_TL_Z_OFFSET, d + z));
        } else if (has_z) {
          tool_offset(r.oper, 0, 0.0);
          UF_CALL(UF_PARAM_set_double_value(r.oper, UF_PARAM_STOCK_FLOOR, d + z));
        }
      } else {
        dialog_part(r, r.s);
        z_on_floor(r, true, false);
      }
      return true;
    }
    case kFaceEdm: {
      if (r.suffix) {
        plain_template(r);
        return true;
      }
      tool_offset(r.oper, 0, 0.0);
      int kind = floor_kind(r);
      dialog_part(r, kind == TPL_FINISH ? 0.0 : kind == TPL_OTHER ? r.s : 0.1);
      z_on_floor(r, true, false);
      return true;
    }
    case kFaceBot:
      if (r.suffix) return plain_template(r), true;
      dialog_part(r, 0);
      z_on_floor(r, false, true);
      return true;
    case kPlanEdm:
      if (r.suffix) return plain_template(r), true;
      dialog_part(r, floor_kind(r) == TPL_FINISH ? 0.0 : 0.1);
      z_on_floor(r, false, false);
      return true;
    case kPlanToBottom:
      if (r.suffix) return plain_template(r), true;
      dialog_part(r, 0);
      z_on_floor(r, false, false);
      return true;
    case kPlanLineTop:
      if (r.suffix) return plain_template(r), true;
      dialog_part(r, r.s);
      z_on_floor(r, false, false);
      return true;
    case kNoRule:
      return true;
  }
  return true;
}

}  // namespace

int reset_oper_stock_and_cut_dept(template_run *run, template_oper_node *node) {
  if (!node || node->tag == NULL_TAG) return 0;
  template_oper_node *found = nullptr;
  template_group_node *group = nullptr;
  template_prog_group_node *prog = nullptr;
  if (!find_oper_by_name(run->tree, node->name, &found, &group, &prog)) return 0;
  if (run->mcs == NULL_TAG) {
    tpl_message("reset_oper_stock_and_cut_dept_01:");
    return node->levels_refused = 1, 0;
  }
  if (run->mcs_code == 0) {
    tpl_message("reset_oper_stock_and_cut_dept_02:");
    return node->levels_refused = 1, 0;
  }
  Reset r{run, prog, group, node, node->tag, false, 0, false, 0};
  r.suffix = std::strstr(node->name, "-S") != nullptr;
  if (r.suffix) ask_oper_key_number(node->name, "-S", &r.n);
  r.has_dialog = ask_oper_stock_value(&run->settings, group, node, prog->kind, &r.s) != 0;
  // A reset that stops is taken back whole (stocks, cutting data, levels):
  // the operation keeps what it had before, marked so that the next build
  // names it, never passes it as done.
  UF_UNDO_mark_id_t mark = 0;
  bool marked = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, nullptr, &mark)) == 0;
  // The cutting data first, as generation sets them: they rewrite every
  // level's depth per cut, which would move the bottom level set below.
  if (run->settings.toggle_29) {
    tag_t tool = NULL_TAG;
    if (UF_OPER_ask_cutter_group(node->tag, &tool) == 0 && tool != NULL_TAG)
      MY_set_oper_cut_data_by_libref(node->tag, tool, run->tools);
  }
  node->levels_refused = !apply_rule(r);
  if (marked && node->levels_refused) UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr));
  if (marked) UF_CALL(UF_UNDO_delete_mark(mark, nullptr));
  return node->levels_refused ? 0 : 1;
}

int reset_all_oper_stock_and_cut_depth(template_run *run) {
  for (template_prog_group_node *p = run->tree; p; p = p->next)
    for (template_group_node *g = p->groups; g; g = g->next)
      for (template_oper_node *o = g->opers; o; o = o->next) {
        if (o->tag == NULL_TAG) continue;
        reset_oper_stock_and_cut_dept(run, o);
        o->changed = 1;
      }
  return 1;
}
