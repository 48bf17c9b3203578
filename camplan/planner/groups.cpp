// The grouping after the apply step: class groups and numbered programme
// groups that follow the table's tool changes, each row's operations moved
// into them, a copy per other wanted electrode class adapted to that class,
// then generation and the gouge report. Copies are recorded per source
// operation, so a new grouping or a cleared row deletes them.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "elec_name_note.h"
#include "my_func.h"
#include "planner_build.h"
#include "setter_common.hpp"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_ui.h"

using namespace setters;

namespace {

// The class copies made from each operation of a row.
std::map<tag_t, std::vector<tag_t>> &copies_of() {
  static std::map<tag_t, std::vector<tag_t>> copies;
  return copies;
}

void delete_copies(tag_t source) {
  auto it = copies_of().find(source);
  if (it == copies_of().end()) return;
  for (tag_t c : it->second) UF_CALL(UF_OBJ_delete_object(c));
  copies_of().erase(it);
}

const char kClassLetter[3] = {'R', 'M', 'F'};

// Prefix before the first digit, the zeros right after it, the number of the rest.
void split_prefix_number(const std::string &text, std::string *prefix, int *zeros, long *number) {
  char p[PLAN_SCHEME_NAME_SIZE] = "";
  int z = 0, n = 0;
  split_name_prefix_number(text.c_str(), p, sizeof p, &z, &n);
  *prefix = p;
  *zeros = z;
  *number = n;
}

int digits_of(long n) {
  int d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

std::string pad(const std::string &p, long k, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%0*ld", width, k);
  return p + buf;
}

std::string zeros_number(const std::string &p, int z, long k) { return p + std::string(z, '0') + std::to_string(k); }

std::string separator_of(const std::string &s) { return s.empty() ? "" : s[0] == '-' ? "-" : s[0] == '_' ? "_" : ""; }

// The wanted classes in class order for base class t.
std::vector<int> class_order(const dlg_defa *s, int t) {
  static const int kOrder[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};
  const int wanted[3] = {s->have_r, s->have_m, s->have_f};
  std::vector<int> out;
  for (int c : kOrder[t]) if (wanted[c]) out.push_back(c);
  return out;
}

bool has_operations(const operation_row &r) { return r.oper.state && r.oper_count > 0; }

const char *const kAreaKinds[] = {
    "ZLE_45_90", "ZLE_0_90",  "ZLE_DEF_ANG", "ZLE_QJ",    "ZLE_A_45_90", "ZLE_A_0_90",  "ZLE_A_00_90",
    "CAV_A_ALL", "FIX_0_45",  "FIX_00_45",   "FIX_0_60",  "FIX_00_60",   "FIX_0_90",    "FIX_00_90",
    "FIX_DEF_ANG", "FIX_SEL_SUR", "FIX_FLOW", "FIX_A_0_45", "FIX_A_0_90", "FIX_A_00_90", "FACE_ALL",
    "FACE_EDM",  "FACE_E_BOT", "FACE_BOT",   "FACE_QJ",   "FACE_A_ALL"};

bool area_kind(const char *kind) {
  for (const char *k : kAreaKinds)
    if (std::strstr(kind, k)) return true;
  return false;
}

bool row_tool_chain_new_group(const operation_row *rows, int r) {
  for (int i = r - 1; i >= 0; --i) {
    const operation_row &p = rows[i];
    if (p.oper.state && (p.area_face_count > 0 || !area_kind(p.oper.oper_name))) return false;
    if (std::strcmp(p.oper.tool_name, rows[r].oper.tool_name) != 0) return false;
    if (p.oper.new_group == 1) return true;
  }
  return false;
}

int count_group_sets(const operation_row *rows, int count, std::vector<bool> *starts) {
  int n = 0;
  const char *previous = nullptr;
  starts->assign(count, false);
  for (int i = 0; i < count; ++i) {
    if (!has_operations(rows[i])) continue;
    bool start = !previous || std::strcmp(previous, rows[i].oper.tool_name) != 0 || rows[i].oper.new_group == 1 ||
                 row_tool_chain_new_group(rows, i);
    if (start) ++n;
    (*starts)[i] = start;
    previous = rows[i].oper.tool_name;
  }
  return n;
}

void class_group_names(const dlg_defa *s, const std::vector<int> &order, std::vector<std::string> *names) {
  std::string g = s->group_name, suffix = s->group_suffix;
  std::string p;
  int z = 0;
  long n = 0;
  names->assign(3, "");
  for (size_t i = 0; i < order.size(); ++i) {
    int c = order[i];
    if (suffix.empty()) {
      split_prefix_number(g, &p, &z, &n);
      (*names)[c] = n == 0 ? zeros_number(p, z, static_cast<long>(i) + 1)
                           : pad(p, n + static_cast<long>(i), digits_of(n) + z);
    } else {
      split_prefix_number(suffix, &p, &z, &n);
      if (n == 0) (*names)[c] = g + separator_of(suffix) + "-" + kClassLetter[c];
      else (*names)[c] = g + p + std::string(z, '0') + std::to_string(n + static_cast<long>(i));
    }
  }
}

// Names of the numbered groups: per class, one per group set.
std::vector<std::string> numbered_names(const dlg_defa *s, const std::vector<int> &order, int c, int sets) {
  std::string pn = s->prog_name, ps = s->prog_suffix, p;
  int z = 0;
  long n = 0;
  std::vector<std::string> out;
  auto h_of = [&](long number) { return number == 0 ? 1L : number; };
  if (ps.empty()) {
    split_prefix_number(pn, &p, &z, &n);
    long h = h_of(n);
    int w = digits_of(h) + z;
    size_t pos = 0;
    while (pos < order.size() && order[pos] != c) ++pos;
    // The wanted classes follow each other: a missing middle class leaves no gap.
    long start = h + static_cast<long>(pos) * sets;
    for (int i = 0; i < sets; ++i) out.push_back(pad(p, start + i, w));
    return out;
  }
  std::string p2;
  int z2 = 0;
  long n2 = 0;
  split_prefix_number(ps, &p2, &z2, &n2);
  if (n2 != 0) {
    int w = digits_of(n2) + z2;
    std::string base = pn + p2 + "-" + kClassLetter[c];
    for (int i = 0; i < sets; ++i) out.push_back(pad(base, n2 + i, w));
    return out;
  }
  split_prefix_number(pn, &p, &z, &n);
  long h = h_of(n);
  int w = digits_of(h) + z;
  for (int i = 0; i < sets; ++i) out.push_back(pad(p, h + i, w) + separator_of(ps) + kClassLetter[c]);
  return out;
}

tag_t operation_tool(tag_t oper) {
  tag_t t = NULL_TAG;
  UF_CALL(UF_OPER_ask_cutter_group(oper, &t));
  return t;
}

double attr_shift(tag_t oper, bool *present) {
  double v = 0;
  *present = read_obj_real_att(oper, "KX_AUTO_OPER_TRAN_Z", &v) != 0;
  return v;
}

// A copy of a name text engraves its own class's name: the source's note
// (the base class's name) is taken off, and the note of the next electrode
// along the frame's axis that no earlier copy of this class engraves goes
// on. Electrodes are taken per class, so that every class engraves each
// electrode once. False when an electrode's name or gap could not be read
// (reported): the copy would engrave the next electrode's name instead;
// false too when the engraving's settings are refused (said once).
bool retext_class_copy(tag_t copy, int c, double tool_radius, tag_t workpiece, const elec_cam_data *electrodes,
                       std::vector<const elec_cam_data *> *taken) {
  // The engraving's settings are asked before the source's note goes: one
  // refused stops the grouping with its one message, not one per electrode.
  if (!elec_name_note_settings_usable()) return false;
  int count = 0;
  tag_t *notes = nullptr;
  if (UF_CALL(UF_CAMTEXT_ask_items(copy, &count, &notes)) == 0 && count > 0)
    UF_CALL(UF_CAMTEXT_delete_item(copy, notes[0]));
  if (notes != nullptr) UF_free(notes);
  tag_t csys = NULL_TAG;
  int code = 0;
  if (UF_CALL(UF_PARAM_ask_tag_value(workpiece, UF_PARAM_MCS, &csys)) != 0 || csys == NULL_TAG) return true;
  ask_csys_dir_code(csys, &code);
  set_drf_blockfont();
  for (const elec_cam_data *e = electrodes; e != nullptr; e = e->next) {
    if (std::find(taken->begin(), taken->end(), e) != taken->end()) continue;
    taken->push_back(e);
    if (!check_dir_code_axis(code, e->elec_data.elec_dir)) continue;
    tag_t note = NULL_TAG;
    const int made = create_path_elec_name_not(e, tool_radius, &note, c);
    if (made < 0) return false;
    if (made == 0 || note == NULL_TAG) continue;
    UF_CALL(UF_CAMTEXT_append_items(copy, 1, &note));
    return true;
  }
  return true;
}

// The class's stocks on a copy; false when the face copy's blank stock
// could not be made to cover its new part stock (said or reported).
bool set_class_copy_stocks(tag_t copy, const stock_data &st, bool cavity, bool contour, bool face) {
  UF_CALL(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_PART, st.part_stock));
  if (!contour) UF_CALL(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_FLOOR, st.floor_stock));
  if (cavity && st.part_stock != st.floor_stock) {
    int use = 0;
    UF_CALL(UF_PARAM_ask_int_value(copy, UF_PARAM_STOCK_PART_USE, &use));
    if (use == 1) UF_CALL(UF_PARAM_set_int_value(copy, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is));
  }
  // The copy's own part stock (its class's, not its source's) is what its
  // blank stock must exceed: the source was checked when it was made.
  return !face || check_and_set_face_bland_stoc(copy, 0.2);
}

// The cut levels of a cavity-like class copy by its kind; false after the
// level setter's message (the grouping stops: the copy would keep the
// source's levels, cut for another tool). Kinds that keep the source's
// levels are no shifted kinds unless listed.
bool copy_cut_levels(const operation_row &row, tag_t source, tag_t copy, const stock_data &st, double shift,
                     tag_t workpiece, const elec_cam_data *electrodes, bool *shifted_kind) {
  const char *kind = row.oper.oper_name;
  auto electrode_of = [&]() -> const elec_cam_data * {
    if (count_elec_list(electrodes) == 1) return electrodes;
    const elec_cam_data *e = nullptr;
    return find_oper_part_electrode(source, electrodes, &e) ? e : nullptr;
  };
  if (has(kind, "CAV_TOP")) return row.depth_pt_given || set_cut_depth_cav_to(copy, st.floor_stock, workpiece, electrodes);
  if (has(kind, "CAV_FK_TOP")) {
    const elec_cam_data *e = electrode_of();
    return row.depth_pt_given || !e || set_cut_depth_cav_top_f(e, copy, st.floor_stock + 0.001, workpiece);
  }
  if (has_any(kind, {"CAV_EDM", "ZLE_EDM"})) {
    if (row.depth_pt_given) return set_cut_depth_valu(copy, row.depth_pt, -shift, workpiece);
    const elec_cam_data *e = electrode_of();
    return !e || set_cut_depth_ed(copy, workpiece, e, -shift, 0, row.oper.rmf);
  }
  if (has_any(kind, {"CAV_MAX_EDM", "ZLE_MAX_EDM"})) {
    if (row.depth_pt_given) return set_cut_depth_valu(copy, row.depth_pt, -shift, workpiece);
    return set_cut_max_depth_ed(copy, workpiece, electrodes, -shift, 0);
  }
  if (!has_any(kind, {"CAV_BOT", "ZLE_BOT", "CAV_A_ALL", "CAV_FK_BOT", "ZLE_45_90", "ZLE_DEF_ANG", "ZLE_0_90",
                      "ZLE_A_45_90", "ZLE_A_0_90", "ZLE_A_00_90", "ZLE_QJ"}))
    *shifted_kind = false;
  return true;
}

// Adapts one class copy; false when the grouping stops.
bool adapt_copy(const dlg_defa *s, operation_row &row, tag_t source, tag_t copy, int c, tag_t workpiece,
                const elec_cam_data *electrodes, std::vector<const elec_cam_data *> *texted) {
  int type = 0, subtype = 0;
  UF_OBJ_ask_type_and_subtype(source, &type, &subtype);
  const char *kind = row.oper.oper_name;
  tool_libref_rec *tool = nullptr;
  find_tool_rec_by_name(row.oper.tool_name, &tool);
  set_oper_par(&row, copy, tool, s, c, row.oper.rmf);
  stock_data st{};
  bool cavity = subtype == UF_mach_cavity_mill_subtype || subtype == UF_mach_zlevel_subtype ||
                subtype == UF_mach_plunge_mill_subtype;
  bool contour = subtype == UF_mach_fixed_contour_subtype;
  bool face = subtype == UF_mach_face_mill_subtype, planar = subtype == UF_mach_planar_mill_subtype;
  // The name text: the host makes it a contour text of its own subtype.
  bool text = has(kind, "FIX_TEXT") && (contour || subtype == UF_mach_contour_text_subtype);
  contour = contour || text;
  if (!cavity && !contour && !face && !planar) return true;
  if (planar && s->generate_path && oper_needs_generating(source)) generate_oper_path(source);
  int ok = cavity || contour ? calc_cav_stock_data(&row, s, c, cavity ? 1 : 0, &st)
                             : calc_face_stock_data(&row, s, c, face ? 1 : 0, &st);
  if (!ok) return false;
  bool keep = zero_s(kind);
  double dia = keep ? tool->tool_dia : st.fool_tool_dia, corner = keep ? tool->tool_r : st.fool_tool_r;
  tag_t nx_tool = NULL_TAG;
  if (!create_too(dia, corner, tool, &nx_tool)) return false;
  if (nx_tool != operation_tool(source) && !text) accept_oper_in_group(nx_tool, copy);
  if (!keep && !text && !set_class_copy_stocks(copy, st, cavity, contour, face)) return false;
  double shift = keep || text ? 0 : st.tran_z;
  // The per-electrode kinds keep the other electrodes' check blocks.
  if (cavity && has_any(kind, {"CAV_FK_TOP", "CAV_FK_BOT", "CAV_EDM", "CAV_E_TO_BOT", "ZLE_EDM"}))
    carry_check_clearance(source, copy, tool->tool_dia, dia, shift);
  bool shifted_kind = true;
  if (cavity) {
    if (!copy_cut_levels(row, source, copy, st, shift, workpiece, electrodes, &shifted_kind)) return false;
  } else if (contour) {
    if (has(kind, "FIX_SEL_SUR")) {
      double p = 0, r = 0;
      UF_CALL(UF_PARAM_ask_double_value(copy, UF_PARAM_STOCK_PART, &p));
      UF_CALL(UF_PARAM_ask_double_value(nx_tool, UF_PARAM_TL_COR1_RAD, &r));
      UF_CALL(UF_PARAM_set_double_value(copy, UF_PARAM_STOCK_DRIVE, p < r ? p - 0.002 : p));
    } else if (text) {
      shifted_kind = false;
      if (!retext_class_copy(copy, c, dia / 2, workpiece, electrodes, texted)) return false;
    } else if (!has_any(kind, {"FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60", "FIX_0_90", "FIX_00_90", "FIX_DEF_ANG",
                               "FIX_FLOW", "FIX_A_0_45", "FIX_A_0_90", "FIX_A_00_90"})) {
      shifted_kind = false;
    }
  } else if (face) {
    if (has(kind, "FACE_QJ")) {
      if (s->generate_path && oper_needs_generating(source)) generate_oper_path(source);
    } else if (!has_any(kind, {"FACE_ALL", "FACE_EDM", "FACE_E_BOT", "FACE_BOT", "FACE_A_ALL"})) {
      shifted_kind = false;
    }
  } else if (!has_any(kind, {"PLAN_EDM", "PLAN_E_BOT", "PLAN_E_MC", "PLA_EDM_TO_BOT", "PLA_M_E_TO_BOT",
                             "PLA_TOP_TO_BOT", "PLAN_LINE_TOP"})) {
    shifted_kind = false;
  }
  if (!shifted_kind) return true;
  bool present = false;
  const int failed_before = MY_attribute_call_failures();
  double done = attr_shift(source, &present);
  // a shift that could not be read (reported) is no shift of 0: the copy
  // would be moved by the whole shift once more
  if (MY_attribute_call_failures() != failed_before) return false;
  if (present || shift != 0) {
    // The copy carries its source's path, moved by the source's shift; once
    // its own parameters ask for a new path, that path starts unshifted.
    double move = present ? shift - done : shift;
    if (oper_needs_generating(copy)) move = shift;   // its new path starts unshifted (generated, or waited for)
    if (!tran_tool_path_z(copy, move, 0)) return false;
    set_obj_real_attr(copy, "KX_AUTO_OPER_TRAN_Z", shift);
    name_tool_with_dia(copy, kind, shift);
  } else {
    name_tool_with_c(copy, kind);
  }
  return true;
}

// The programme groups this run's groupings made. A later grouping of the
// same run fills them again; groups of earlier runs hold programmes already
// made (perhaps posted), so a new run never files into them.
std::set<tag_t> &groups_of_run() {
  static std::set<tag_t> groups;
  return groups;
}

// The parent's programme group of that name made by this run, else a new one
// (uniquely named): a new grouping fills the groups of the last one instead
// of adding numbered twins, and a new run leaves earlier runs' groups alone.
bool group_under(const char *name, tag_t parent, tag_t *group) {
  *group = NULL_TAG;
  if (parent != NULL_TAG) {
    int n = 0;
    tag_t *members = nullptr;
    if (UF_NCGROUP_ask_member_list(parent, &n, &members) == 0) {
      for (int i = 0; i < n && *group == NULL_TAG; ++i) {
        int type = 0, subtype = 0;
        char found[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
        MY_read_object_name(members[i], found);
        if (type == UF_machining_task_type && std::strcmp(found, name) == 0 && groups_of_run().count(members[i]))
          *group = members[i];
      }
      UF_free(members);
    }
  }
  if (*group != NULL_TAG) return true;
  int made = create_nc_prog_grou(name, group, parent);
  if (*group != NULL_TAG) groups_of_run().insert(*group);
  return made;
}

}  // namespace

void class_group_name(const dlg_defa *s, int base, int c, char *out, size_t size) {
  std::vector<std::string> names;
  class_group_names(s, class_order(s, base), &names);
  std::snprintf(out, size, "%s", c >= 0 && c < 3 ? names[c].c_str() : "");
}

void numbered_group_name(const dlg_defa *s, int base, int c, int sets, int index, char *out, size_t size) {
  std::vector<int> order = class_order(s, base);
  bool wanted = std::find(order.begin(), order.end(), c) != order.end();
  std::vector<std::string> names = wanted ? numbered_names(s, order, c, sets) : std::vector<std::string>();
  std::snprintf(out, size, "%s", index >= 0 && index < static_cast<int>(names.size()) ? names[index].c_str() : "");
}

void accept_oper_in_group(tag_t group, tag_t object) {
  if (group == NULL_TAG) {
    MY_show_message("传入的父组为空, 无法放入该操作!");
    return;
  }
  logical can = false;
  if (UF_CALL(UF_NCGROUP_can_accept_member(group, object, &can)) != 0 || !can) {
    char g[UF_OBJ_NAME_BUFSIZE] = "", x[UF_OBJ_NAME_BUFSIZE] = "", text[400];
    MY_read_object_name(group, g);
    MY_read_object_name(object, x);
    std::snprintf(text, sizeof text, "%s 组群无法接收一个 %s 的操作!", g, x);
    MY_show_message(text);
    return;
  }
  double release = 0;
  MY_ask_nx_release_int(&release);
  if (release >= 4 && release < 7) UF_CALL(UF_NCGROUP_accept_member(group, object));
  else call_move_oper_to_group(group, object);
  UF_CALL(UF_UI_ONT_refresh());
}

int get_copy_oper_ta(const tag_t *before, int count, tag_t group, tag_t *made) {
  *made = NULL_TAG;
  int n = 0;
  tag_t *members = nullptr;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &n, &members)) != 0) return 0;
  int found = 0;
  for (int i = 0; i < n; ++i) {
    logical is_group = false;
    UF_NCGROUP_is_group(members[i], &is_group);
    if (is_group) continue;
    bool old = false;
    for (int k = 0; k < count; ++k) old = old || before[k] == members[i];
    if (!old) ++found, *made = members[i];
  }
  UF_free(members);
  if (found == 1) return 1;
  *made = NULL_TAG;
  planner_message(found == 0 ? "get_copy_oper_ta_01" : "get_copy_oper_ta_02");
  return 0;
}

int copy_oper_in_group(tag_t oper, tag_t *copy) {
  *copy = NULL_TAG;
  double release = 0;
  MY_ask_nx_release_real(&release);
  if (release >= 6.99) {
    *copy = call_copy_oper(oper);
    return *copy != NULL_TAG;
  }
  tag_t group = NULL_TAG;
  UF_CALL(UF_OPER_ask_program_group(oper, &group));
  int n = 0;
  tag_t *members = nullptr;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &n, &members)) != 0) return 0;
  std::vector<tag_t> before(members, members + n);
  UF_free(members);
  tran_tool_path_z(oper, 0, 1);
  return get_copy_oper_ta(before.data(), static_cast<int>(before.size()), group, copy);
}

int find_oper_part_electrode(tag_t oper, const elec_cam_data *electrodes, const elec_cam_data **found) {
  *found = nullptr;
  int n = 0;
  tag_t *items = nullptr;
  if (UF_CALL(UF_CAMGEOM_ask_items(oper, UF_CAM_part, &n, &items)) != 0) return 0;
  std::vector<tag_t> solids;
  if (n == 1) {
    int m = 0;
    tag_t *objects = nullptr;
    if (UF_CALL(UF_CAMGEOM_ask_collector_items(items[0], &m, &objects)) == 0) {
      solids.assign(objects, objects + m);
      UF_free(objects);
    }
  }
  UF_free(items);
  for (const elec_cam_data *e = electrodes; e; e = e->next)
    for (tag_t s : solids)
      if (s == e->elec_data.elec_tag) {
        *found = e;
        return 1;
      }
  return 0;
}

struct class_copy_record {
  std::map<tag_t, std::vector<tag_t>> copies;
  std::set<tag_t> groups;
};

class_copy_record *save_class_copies(void) { return new class_copy_record{copies_of(), groups_of_run()}; }

void restore_class_copies(class_copy_record *saved) {
  if (!saved) return;
  copies_of() = saved->copies;
  groups_of_run() = saved->groups;
  delete saved;
}

void drop_class_copies(class_copy_record *saved) { delete saved; }

// A delete the host refuses is reported: the operation stays in the part
// (outside every programme group) and the user must know it is there.
void clear_row_tool_path_opers(operation_row *row) {
  for (int i = 0; i < row->oper_count; ++i) {
    delete_copies(row->oper_p[i]);
    UF_CALL(UF_OBJ_delete_object(row->oper_p[i]));
  }
  UF_free(row->oper_p);
  row->oper_p = nullptr;
  row->oper_count = 0;
}

void unhighlight_elec_faces(const elec_cam_data *electrodes) {
  for (const elec_cam_data *e = electrodes; e; e = e->next) {
    if (e->elec_data.whole_solid) {
      uf_list_p_t faces = nullptr;
      if (UF_MODL_ask_body_faces(e->elec_data.elec_tag, &faces) != 0) continue;
      int n = 0;
      UF_MODL_ask_list_count(faces, &n);
      for (int i = 0; i < n; ++i) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(faces, i, &f);
        UF_DISP_set_highlight(f, 0);
      }
      UF_MODL_delete_list(&faces);
    } else {
      for (int i = 0; i < e->elec_data.head_face_count; ++i) UF_DISP_set_highlight(e->elec_data.head_faces[i], 0);
    }
  }
}

// The numbered programme groups of each class, a set of tools each; false
// when one is not made.
static bool make_numbered_groups(const dlg_defa *s, const std::vector<int> &order, int sets, const tag_t class_group[3],
                                 std::vector<std::vector<tag_t>> *numbered) {
  std::vector<std::vector<std::string>> names(3);
  for (int c : order) names[c] = numbered_names(s, order, c, sets);
  for (int i = 0; i < sets && i < PLAN_ROW_MAX; ++i)
    for (int c = 0; c < 3; ++c) {
      if (names[c].empty()) continue;
      tag_t g = NULL_TAG;
      if (!group_under(names[c][i].c_str(), class_group[c], &g)) return false;
      (*numbered)[c].push_back(g);
    }
  return true;
}

int copy_other_tool_pat(const dlg_defa *s, operation_row *rows, int row_count, tag_t workpiece,
                        const elec_cam_data *electrodes) {
  if (workpiece == NULL_TAG || !s) return 0;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup != NULL_TAG) UF_CALL(UF_SETUP_ask_program_root(setup, &root));
  int t = ask_stock_base_class(s);
  std::vector<int> order = class_order(s, t);
  bool any = false;
  for (int i = 0; i < row_count; ++i) any = any || has_operations(rows[i]);
  tag_t class_group[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
  if (any) {
    std::vector<std::string> names;
    class_group_names(s, order, &names);
    for (int c : order) group_under(names[c].c_str(), root, &class_group[c]);
  }
  std::vector<bool> starts;
  int sets = count_group_sets(rows, row_count, &starts);
  std::vector<std::vector<tag_t>> numbered(3);
  if (!s->prog_merge_in_group && any && !make_numbered_groups(s, order, sets, class_group, &numbered)) return 0;
  std::vector<tag_t> to_generate;
  std::string pathless;
  // The electrodes the name-text copies of each class engrave.
  std::vector<const elec_cam_data *> texted[3];
  int set = -1;
  for (int r = 0; r < row_count; ++r) {
    operation_row &row = rows[r];
    if (!row.oper.state) {
      clear_row_tool_path_opers(&row);
      continue;
    }
    if (row.oper_count <= 0) continue;
    if (starts[r]) ++set;
    tool_libref_rec *tool = nullptr;
    for (int k = 0; k < row.oper_count; ++k) {
      tag_t o = row.oper_p[k];
      if (s->generate_path && oper_needs_generating(o)) generate_oper_path(o);
      // An operation left without a path is no part of a programme: it
      // stays where the Apply put it, without copies, and is named.
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (s->generate_path && oper_without_path(o)) {
        delete_copies(o);
        if (MY_read_object_name(o, name) > 0) pathless += std::string("\n  ") + name;
        continue;
      }
      if (!find_tool_rec_by_name(row.oper.tool_name, &tool)) {
        planner_message_around("copy_other_tool_pat_01", row.oper.tool_name, "copy_other_tool_pat_02");
        return 0;
      }
      // A new grouping replaces the copies of the last one.
      delete_copies(o);
      std::vector<std::pair<int, tag_t>> made;
      for (int c = 0; c < 3; ++c) {
        if (!(c == 0 ? s->have_r : c == 1 ? s->have_m : s->have_f)) continue;
        tag_t x = o;
        // A copy not made stops the grouping, which is then taken back.
        if (c != t && !copy_oper_in_group(o, &x)) {
          planner_message("copy_other_tool_pat_03");
          return 0;
        }
        tag_t target = s->prog_merge_in_group || numbered[c].empty() ? class_group[c]
                                                                      : numbered[c][static_cast<size_t>(set)];
        accept_oper_in_group(target, x);
        if (c != t) {
          copies_of()[o].push_back(x);
          made.emplace_back(c, x);
        }
      }
      for (auto &m : made) {
        if (!adapt_copy(s, row, o, m.second, m.first, workpiece, electrodes, &texted[m.first])) return 0;
        // Only a copy the host finds incomplete waits; one it cannot check
        // is generated all the same, the failed check reported (a planner
        // that does not generate would otherwise pass over it).
        logical complete = false;
        if (UF_CALL(UF_PARAM_check(m.second, &complete)) != 0 || complete) to_generate.push_back(m.second);
      }
    }
  }
  if (s->generate_path) {
    for (tag_t o : to_generate) {
      if (oper_needs_generating(o)) generate_oper_path(o);
      if (s->gouge_check && !report_gouge(o, "copy_other_tool_pat_04", "copy_other_tool_pat_05")) return 0;
    }
  }
  if (!pathless.empty()) list_under_heading("copy_other_tool_pat_07", pathless.c_str());
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}
