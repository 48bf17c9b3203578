// The template trees: programme groups, groups and operations read from a
// CAM template part, their kinds and stocks from their names, and the
// look-ups by name that tie the dialog's rows to them.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "call_report.h"
#include "my_func.h"
#include "part_name.h"
#include "planbuild.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_assem.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

bool equal_nocase(const char *a, const char *b) {
  for (; *a && *b; a++, b++)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

std::string upper(const char *s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool one_of_nocase(const char *name, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (equal_nocase(name, n)) return true;
  return false;
}

std::string object_name(tag_t t) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_read_object_name(t, name);
  return name;
}

// 1 for a group, 0 for none, -1 when the host cannot tell (reported): the
// tree is then not read, since a group taken for an operation (or left out)
// would build another programme than the template's.
int group_test(tag_t t) {
  logical group = false;
  if (UF_CALL(UF_NCGROUP_is_group(t, &group)) != 0) return -1;
  return group ? 1 : 0;
}

std::vector<tag_t> members_of(tag_t group) {
  int n = 0;
  tag_t *m = nullptr;
  std::vector<tag_t> out;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &n, &m)) == 0 && m) out.assign(m, m + n);
  if (m) UF_free(m);
  return out;
}

std::vector<std::string> loaded_types() {
  std::vector<std::string> out;
  int n = 0;
  char **types = nullptr;
  if (UF_CALL(UF_CAM_opt_ask_types(&n, &types)) == 0 && types) {
    out.assign(types, types + n);
    UF_free_string_array(n, types);
  }
  return out;
}

void copy_name(char *dst, const std::string &src) { std::snprintf(dst, TPL_NAME_SIZE, "%s", src.c_str()); }

// The tool's record, none when the reader could not read the tool whole;
// its cutting data, holder and description are attributes whose absence
// means none, so a look-up the host refused is named here with the tool:
// the tree read then stops rather than build a tool without the data it has.
tool_libref_rec *tool_record(tag_t tool) {
  if (tool == NULL_TAG || equal_nocase(object_name(tool).c_str(), "NONE")) return nullptr;
  tool_libref_rec *rec = static_cast<tool_libref_rec *>(std::calloc(1, sizeof *rec));
  const int refused = MY_attribute_call_failures();
  if (rec && MY_read_tool_data_from_too(tool, rec)) return rec;
  std::free(rec);
  if (MY_attribute_call_failures() != refused) {
    char text[FRAME_TEXT_BUFSIZE] = "";
    if (!tpl_text("tool_record_01:", text)) text[0] = '\0';
    MY_report_failure((std::string("\n") + text + " " + object_name(tool)).c_str());
  }
  return nullptr;
}

template_oper_node *read_oper(tag_t oper, const char *template_part, bool edit_mode) {
  template_oper_node *n = static_cast<template_oper_node *>(std::calloc(1, sizeof *n));
  if (!n) return nullptr;
  std::string name = object_name(oper);
  copy_name(n->name, name);
  copy_name(n->source_name, name);
  UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &n->type, &n->subtype));
  n->kind = tpl_name_kind(n->name);
  tag_t tool = NULL_TAG, ref = NULL_TAG;
  // A tool that cannot be asked is a failed call, not an operation without
  // a tool: the tree read past it stops.
  UF_CALL(UF_OPER_ask_cutter_group(oper, &tool));
  if ((n->tool = tool_record(tool)) != nullptr) copy_name(n->tool_name, object_name(tool));
  UF_CALL(UF_OPER_ask_ref_cutter(oper, &ref));
  if ((n->ref_tool = tool_record(ref)) != nullptr) copy_name(n->ref_tool_name, object_name(ref));
  ask_oper_part_floor_stock(oper, &n->part_stock, &n->floor_stock);
  double value = 0;
  bool plain = !(n->type == UF_machining_operation_type && n->subtype == 10);
  if (plain && tpl_name_stock(n->name, n->part_stock, &value)) n->has_stock_suffix = 1, n->stock_suffix = value;
  else n->has_stock_suffix = 0, n->stock_suffix = 999.0;
  copy_name(n->template_part, template_part);
  n->tag = edit_mode ? oper : NULL_TAG;
  n->changed = edit_mode ? 0 : 1;
  return n;
}

void free_oper(template_oper_node *o) {
  if (o->bodies) UF_free(o->bodies);
  if (o->pending_faces) UF_free(o->pending_faces);
  free_point_list(o->start_points);
  std::free(o->tool);
  std::free(o->ref_tool);
  std::free(o);
}

// The tree below the programme root of the displayed part's set-up.
bool read_tree(int pass, const char *template_part, bool edit_mode, template_prog_group_node **out) {
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_SETUP_ask_setup(&setup) != 0 || setup == NULL_TAG) {
    tpl_message("get_template_group_and_ope_03:");
    return false;
  }
  UF_CALL(UF_SETUP_ask_program_root(setup, &root));
  template_prog_group_node **ptail = out;
  template_prog_group_node *pprev = nullptr;
  for (tag_t p : members_of(root)) {
    std::string pname = object_name(p);
    const int p_group = group_test(p);
    if (p_group < 0) return false;
    if (p_group == 0 || one_of_nocase(pname.c_str(), {"NONE", "PROGRAM", "BAK", "R_BAK", "M_BAK", "F_BAK"})) continue;
    auto *pg = static_cast<template_prog_group_node *>(std::calloc(1, sizeof(template_prog_group_node)));
    if (!pg) return false;
    pg->kind = tpl_prog_group_kind(pname.c_str());
    copy_name(pg->name, pname);
    copy_name(pg->source_name, pname);
    pg->tag = edit_mode ? p : NULL_TAG;
    pg->expanded = 1;
    pg->prev = pprev;
    *ptail = pg, ptail = &pg->next, pprev = pg;
    template_group_node **gtail = &pg->groups, *gprev = nullptr;
    for (tag_t g : members_of(p)) {
      std::string gname = object_name(g);
      const int g_group = group_test(g);
      if (g_group < 0) return false;
      if (g_group == 0 || one_of_nocase(gname.c_str(), {"NONE", "R_BAK", "M_BAK", "F_BAK"})) continue;
      auto *gn = static_cast<template_group_node *>(std::calloc(1, sizeof(template_group_node)));
      if (!gn) return false;
      gn->kind = tpl_name_kind(gname.c_str());
      copy_name(gn->name, gname);
      copy_name(gn->source_name, gname);
      gn->tag = edit_mode ? g : NULL_TAG;
      gn->expanded = pass == 0 ? 0 : 1;
      gn->prev = gprev;
      *gtail = gn, gtail = &gn->next, gprev = gn;
      template_oper_node **otail = &gn->opers, *oprev = nullptr;
      for (tag_t o : members_of(g)) {
        const int o_group = group_test(o);
        if (o_group < 0) return false;
        if (o_group > 0) continue;   // deeper groups are not read
        template_oper_node *on = read_oper(o, template_part, edit_mode);
        if (!on) return false;
        on->prev = oprev;
        *otail = on, otail = &on->next, oprev = on;
      }
    }
  }
  return true;
}

// A name that a row cannot carry or that another node bears already:
// rows are read back by name, so the tree would resolve a row to the wrong
// node. The message names the object.
bool check_tree_names(const template_prog_group_node *tree) {
  std::set<std::string> seen;
  auto check = [&](const char *name, bool is_oper) {
    std::string key = upper(name);
    if (!tpl_name_is_usable(name, is_oper ? 1 : 0)) {
      tpl_message_around("get_template_group_and_ope_04:", name, "get_template_group_and_ope_05:");
      return false;
    }
    if (!seen.insert(key).second) {
      tpl_message_around("get_template_group_and_ope_06:", name, "get_template_group_and_ope_07:");
      return false;
    }
    return true;
  };
  for (const template_prog_group_node *p = tree; p; p = p->next) {
    if (!check(p->name, false)) return false;
    for (const template_group_node *g = p->groups; g; g = g->next) {
      if (!check(g->name, false)) return false;
      for (const template_oper_node *o = g->opers; o; o = o->next)
        if (!check(o->name, true)) return false;
    }
  }
  return true;
}

}  // namespace

int tpl_prog_group_kind(const char *name) {
  if (equal_nocase(name, "R")) return TPL_ROUGH;
  if (equal_nocase(name, "M")) return TPL_MIDDLE;
  if (equal_nocase(name, "F")) return TPL_FINISH;
  return TPL_OTHER;
}

int tpl_name_kind(const char *name) {
  if (std::strstr(name, "-R") || std::strstr(name, "-r")) return TPL_ROUGH;
  if (std::strstr(name, "-M") || std::strstr(name, "-m")) return TPL_MIDDLE;
  if (std::strstr(name, "-F") || std::strstr(name, "-f")) return TPL_FINISH;
  return TPL_OTHER;
}

int tpl_name_stock(const char *name, double part_stock, double *value) {
  *value = 0;
  const char *s = name ? std::strstr(name, "-S") : nullptr;
  if (!s) return 0;
  std::string digits;
  for (const char *p = s + 2; *p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.'); p++)
    digits += *p;
  *value = digits.empty() || digits == "-" ? part_stock : part_stock + std::atof(digits.c_str());
  return 1;
}

int tpl_name_is_usable(const char *name, int is_oper) {
  if (!name || !name[0] || std::strchr(name, ' ')) return 0;
  return !(is_oper && std::strchr(name, '+'));
}

void ensure_cam_setup(tag_t part) {
  tag_t setup = NULL_TAG;
  // a set-up that cannot be asked is not "none": no second one is made
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup != NULL_TAG) return;
  std::vector<std::string> types = loaded_types();
  if (types.empty()) return;
  bool tt = false;
  for (const std::string &t : types) tt = tt || t == "TT";
  UF_CALL(UF_SETUP_create(part, tt ? "TT" : types.front().c_str()));
}

int get_template_group_and_ope(const char *template_file, int edit_mode, template_prog_group_node **tree,
                               template_prog_group_node **insert_groups, template_prog_group_node **insert_opers,
                               tag_t read_parts[3]) {
  *tree = *insert_groups = *insert_opers = nullptr;
  // parts an earlier pass opened and that are still loaded stay listed
  for (int i = 0; i < 3; i++) {
    char name[MAX_FSPEC_SIZE + 1] = "";
    if (read_parts[i] != NULL_TAG && UF_PART_ask_part_name(read_parts[i], name) != 0) read_parts[i] = NULL_TAG;
  }
  tag_t shown = UF_PART_ask_display_part();
  int failures = MY_reported_call_failures();
  logical running = false;
  UF_CALL(UF_CAM_is_session_initialized(&running));
  if (!running && UF_CALL(UF_CAM_init_session()) != 0) {
    tpl_message("get_template_group_and_ope_01:");
    return 0;
  }
  std::vector<std::string> types = loaded_types();
  // The set-up objects are made from the electrode programming type "TT":
  // added as create_nc_prog_grou adds it when the session lacks it.
  bool have_tt = false;
  for (const std::string &t : types) have_tt = have_tt || t == "TT";
  if (!have_tt && UF_CALL(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt")) == 0) types = loaded_types();
  if (types.empty()) {
    tpl_message("get_template_group_and_ope_02:");
    return 0;
  }
  ensure_cam_setup(shown);
  template_prog_group_node **outs[3] = {tree, insert_groups, insert_opers};
  bool ok = true;
  for (int pass = 0; pass < 3 && ok; pass++) {
    std::string path = pass == 0   ? std::string(TPL_TEMPLATE_DIR) + "\\" + template_file
                       : pass == 1 ? std::string(TPL_INSERT_DIR) + "\\insert_group_template.prt"
                                   : std::string(TPL_INSERT_DIR) + "\\insert_oper_template.prt";
    bool edit = pass == 0 && edit_mode;
    char bare[256] = "";
    if (edit) {
      char full[MAX_FSPEC_SIZE + 1] = "";
      // a name not read is counted, and the tree read past it is refused below
      UF_CALL(UF_PART_ask_part_name(shown, full));
      MY_divide_part_name(full, bare, sizeof bare);
    } else {
      MY_divide_part_name(path.c_str(), bare, sizeof bare);
      bool known = false;
      for (const std::string &t : loaded_types()) known = known || t == bare;
      if (!known && UF_CALL(UF_CAM_opt_add_type(path.c_str())) != 0) MY_show_message("Open template file err!");
      tag_t part = UF_PART_ask_part_tag(path.c_str());
      UF_PART_load_status_t status{};
      if (part == NULL_TAG) {
        if (UF_PART_open_quiet(path.c_str(), &part, &status) != 0) part = NULL_TAG;
        read_parts[pass] = part;
      }
      if (part == NULL_TAG) {
        MY_show_message("open cam_template_file err");
        ok = false;
        break;
      }
      UF_CALL(UF_PART_set_display_part(part));
      UF_CALL(UF_ASSEM_set_work_part(part));
    }
    ok = read_tree(pass, bare, edit, outs[pass]);
    if (ok && pass == 0) ok = check_tree_names(*tree);
  }
  if (UF_PART_ask_display_part() != shown) {
    UF_CALL(UF_PART_set_display_part(shown));
    UF_CALL(UF_ASSEM_set_work_part(shown));
  }
  UF_CALL(UF_UI_ONT_refresh());
  // A tree read past a failed call would build from a tool or stock it
  // never got.
  if (ok && MY_reported_call_failures() != failures) {
    tpl_message("get_template_group_and_ope_08:");
    ok = false;
  }
  if (!ok) {
    for (auto **t : outs) free_template_tree(t);
    return 0;
  }
  return 1;
}

void free_template_tree(template_prog_group_node **tree) {
  while (*tree) {
    template_prog_group_node *p = *tree;
    *tree = p->next;
    while (p->groups) {
      template_group_node *g = p->groups;
      p->groups = g->next;
      while (g->opers) {
        template_oper_node *o = g->opers;
        g->opers = o->next;
        free_oper(o);
      }
      std::free(g);
    }
    std::free(p);
  }
}

int find_prog_group_by_name(template_prog_group_node *tree, const char *name, template_prog_group_node **out) {
  *out = nullptr;
  for (template_prog_group_node *p = tree; p; p = p->next)
    if (equal_nocase(p->name, name)) {
      *out = p;
      return 1;
    }
  return 0;
}

int find_oper_by_name(template_prog_group_node *tree, const char *name, template_oper_node **oper,
                      template_group_node **group, template_prog_group_node **prog) {
  *oper = nullptr, *group = nullptr, *prog = nullptr;
  for (template_prog_group_node *p = tree; p; p = p->next)
    for (template_group_node *g = p->groups; g; g = g->next)
      for (template_oper_node *o = g->opers; o; o = o->next)
        if (equal_nocase(o->name, name)) {
          *oper = o, *group = g, *prog = p;
          return 1;
        }
  return 0;
}

tag_t ask_tool_tag_by_name(const char *name) {
  tag_t t = NULL_TAG;
  while (name && name[0] && UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) {
    int type = 0, subtype = 0;
    // reported and counted: a tool not recognised would be made again
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) != 0) continue;
    if (type == UF_machining_tool_type && subtype == 0) return t;
  }
  return NULL_TAG;
}

static bool has_floor(int subtype) {
  return subtype == 110 || subtype == 260 || subtype == 261 || subtype == 263 || subtype == 265;
}

int set_oper_part_floor_stock(tag_t oper, double part, double floor_stock) {
  int type = 0, subtype = 0;
  // a type not read would leave the floor's stock as the template had it;
  // reported and counted, the build is taken back
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &type, &subtype)) != 0) return 0;
  if (type == UF_machining_operation_type && subtype == 10) return 1;
  UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_PART, part));
  if (has_floor(subtype)) UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, floor_stock));
  return 1;
}

int ask_oper_part_floor_stock(tag_t oper, double *part, double *floor_stock) {
  int type = 0, subtype = 0;
  *part = *floor_stock = 0;
  // a type not read would give the part's stock for the floor's (counted)
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &type, &subtype)) != 0) return 0;
  if (type == UF_machining_operation_type && subtype == 10) return 1;
  UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_PART, part));
  *floor_stock = *part;
  if (has_floor(subtype)) UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_STOCK_FLOOR, floor_stock));
  return 1;
}

int count_template_groups(const template_prog_group_node *tree) {
  int n = 0;
  for (const template_prog_group_node *p = tree; p; p = p->next)
    for (const template_group_node *g = p->groups; g; g = g->next) n++;
  return n;
}

namespace {

bool tree_has_name(const template_prog_group_node *tree, const char *name) {
  for (const template_prog_group_node *p = tree; p; p = p->next) {
    if (equal_nocase(p->name, name)) return true;
    for (const template_group_node *g = p->groups; g; g = g->next) {
      if (equal_nocase(g->name, name)) return true;
      for (const template_oper_node *o = g->opers; o; o = o->next)
        if (equal_nocase(o->name, name)) return true;
    }
  }
  return false;
}

tool_libref_rec *copy_tool_record(const tool_libref_rec *rec) {
  if (!rec) return nullptr;
  tool_libref_rec *copy = static_cast<tool_libref_rec *>(std::malloc(sizeof *copy));
  if (!copy) return nullptr;
  std::memcpy(copy, rec, sizeof *copy);
  copy->next = nullptr;
  return copy;
}

}  // namespace

int has_stock_or_depth_suffix(const char *name) {
  size_t i = std::strlen(name);
  while (i > 0 && (std::isdigit(static_cast<unsigned char>(name[i - 1])) || name[i - 1] == '-' || name[i - 1] == '.')) i--;
  if (i == 0) return 0;
  char c = name[i - 1];
  return c == 'S' || c == 'Z' || c == 's' || c == 'z';
}

int make_unique_tree_name(const template_prog_group_node *tree, const char *wanted, char *name, size_t size) {
  // Base and start number: a name whose trailing digits are part of its
  // meaning (an angle keyword, a stock or depth suffix) keeps them and
  // counts after "_"; other trailing digits count on.
  std::string w(wanted), base;
  long number = 0;
  size_t digits = w.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(w[digits - 1]))) digits--;
  bool keyword = one_of_nocase(wanted, {"ZLE_45_90", "ZLE_0_90", "FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60",
                                        "FIX_0_90", "FIX_00_90"});
  if (digits == 0) {
    number = w.empty() ? 0 : std::strtol(wanted, nullptr, 10);
  } else if (digits == w.size()) {
    base = w.back() == '_' ? w : w + "_";
  } else if (keyword || has_stock_or_depth_suffix(wanted)) {
    base = w + "_";
  } else {
    base = w.substr(0, digits);
    if (base.back() != '_') base += "_";
    number = std::strtol(wanted + digits, nullptr, 10);
  }
  std::string candidate = w;
  for (int tries = 0; tree_has_name(tree, candidate.c_str()); tries++) {
    if (tries > 100000) return 0;
    candidate = base + std::to_string(++number);
  }
  return std::snprintf(name, size, "%s", candidate.c_str()) < static_cast<int>(size);
}

template_oper_node *copy_oper_node(const template_prog_group_node *tree, template_oper_node *source) {
  template_oper_node *n = static_cast<template_oper_node *>(std::calloc(1, sizeof *n));
  if (!n) return nullptr;
  n->kind = source->kind;
  n->type = source->type;
  n->subtype = source->subtype;
  std::memcpy(n->source_name, source->source_name, sizeof n->source_name);
  std::memcpy(n->tool_name, source->tool_name, sizeof n->tool_name);
  std::memcpy(n->ref_tool_name, source->ref_tool_name, sizeof n->ref_tool_name);
  std::memcpy(n->template_part, source->template_part, sizeof n->template_part);
  // Named after the row as it shows (a renamed row's copy follows the new
  // name); a node never shown takes its template name.
  const char *base = source->name[0] ? source->name : source->source_name;
  if (!make_unique_tree_name(tree, base, n->name, sizeof n->name)) std::memcpy(n->name, source->name, sizeof n->name);
  n->tag = source->tag;
  n->has_stock_suffix = source->has_stock_suffix;
  n->stock_suffix = source->stock_suffix;
  n->part_stock = source->part_stock;
  n->floor_stock = source->floor_stock;
  // Each node owns its tool records (they are freed with it), so the copy
  // gets its own of the same content.
  n->tool = copy_tool_record(source->tool);
  n->ref_tool = copy_tool_record(source->ref_tool);
  if ((source->tool && !n->tool) || (source->ref_tool && !n->ref_tool)) {
    free_oper(n);
    return nullptr;
  }
  if (source->body_count > 0) {
    int err = 0;
    n->bodies = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(source->body_count * sizeof(tag_t)), &err));
    if (n->bodies) {
      std::memcpy(n->bodies, source->bodies, source->body_count * sizeof(tag_t));
      n->body_count = source->body_count;
    } else {
      MY_show_message("无法分配复制数据内存, 可能是内存不够的原因!");
    }
  }
  n->changed = 1;
  source->changed = 1;
  return n;
}

void link_oper_after(template_group_node *group, template_oper_node *after, template_oper_node *node) {
  node->prev = after;
  node->next = after ? after->next : group->opers;
  if (node->next) node->next->prev = node;
  if (after) after->next = node;
  else group->opers = node;
}

void unlink_and_free_oper(template_group_node *group, template_oper_node *node) {
  if (node->prev) node->prev->next = node->next;
  else group->opers = node->next;
  if (node->next) node->next->prev = node->prev;
  free_oper(node);
}
