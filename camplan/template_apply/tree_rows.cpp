// The rows of the operation list MULTI_LIST_14: row texts in columns, the
// rows of a node's block inserted and deleted, the whole list rebuilt, a
// node's row found again, the selected rows read back as tree nodes, the
// tool of OPTION_16 and the insert menus OPTION_17 and OPTION_18. Rows are
// read back by name, so every reader recognises a row the same way
// (tpl_row_kind_and_name); each reads its own catalogue key for the
// programme-group marker, as every reader of the list does.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "call_report.h"
#include "my_func.h"
#include "toolpath_template_apply_dlg_items.h"
#include "tpl_texts.h"
#include "tree_rows.h"
#include "uf_styler.h"

namespace {

const char *const kSource = UF_CALL_SOURCE;
const char *const kList = TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_14;

bool equal_nocase(const char *a, const char *b) {
  for (; *a && *b; a++, b++)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

std::string format3(double value) {
  char text[64];
  MY_format_decimals_trim(value, 3, text);
  return text;
}

// The stock of a programme group's kind as the dialog holds it.
double kind_stock(const template_run_settings &s, int kind) {
  switch (kind) {
    case TPL_ROUGH: return s.real_5;
    case TPL_MIDDLE: return s.real_7;
    case TPL_FINISH: return s.real_9;
    default: return s.real_11;
  }
}

bool kind_shown(const template_run_settings &s, int kind) {
  switch (kind) {
    case TPL_ROUGH: return s.toggle_4 != 0;
    case TPL_MIDDLE: return s.toggle_6 != 0;
    case TPL_FINISH: return s.toggle_8 != 0;
    default: return s.toggle_10 != 0;
  }
}

// The label of a kind from keys PREFIX_01 .. (kind 3 of groups and
// operations has none: empty, and true).
bool kind_label(const char *prefix, int kind, int labelled_kinds, char *label) {
  label[0] = '\0';
  if (kind < 0 || kind >= labelled_kinds) return true;
  char key[80];
  std::snprintf(key, sizeof key, "%s_%02d:", prefix, kind + 1);
  return tpl_text(key, label) != 0;
}

// A row whose texts end at their columns: below release 7 fixed columns
// (first text, then each text ending at its column), from 7 on the scaled
// fill of blanks.
std::string columns_row(double release, const std::string &first, const std::vector<std::string> &texts,
                        const int *fixed_ends, const int *scaled_widths, int first_width) {
  char row[TPL_ROW_SIZE];
  std::snprintf(row, sizeof row, "%s", first.c_str());
  if (release < 7) {
    for (size_t i = 0; i < texts.size(); i++) {
      char joined[TPL_ROW_SIZE];
      pad_join_columns(row, texts[i].c_str(), joined, sizeof joined, fixed_ends[i]);
      std::snprintf(row, sizeof row, "%s", joined);
    }
    return row;
  }
  pad_column_scaled(row, sizeof row, first_width);
  for (size_t i = 0; i < texts.size(); i++) {
    char joined[TPL_ROW_SIZE];
    pad_join_columns_scaled(row, texts[i].c_str(), joined, sizeof joined, scaled_widths[i]);
    std::snprintf(row, sizeof row, "%s", joined);
  }
  return row;
}

int insert_row_text(int dialog_id, int index, const std::string &text) {
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = kList;
  v.item_attr = UF_STYLER_LIST_INSERT;
  v.indicator = UF_STYLER_STRING_VALUE;
  v.subitem_index = index;
  std::string cut = text.substr(0, TPL_ROW_SIZE - 1);
  v.value.string = const_cast<char *>(cut.c_str());
  return UF_CALL(UF_STYLER_set_value(dialog_id, &v)) == 0;
}

void delete_row_at(int dialog_id, int index) {
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = kList;
  v.item_attr = UF_STYLER_LIST_DELETE;
  v.indicator = UF_STYLER_INTEGER_VALUE;
  v.subitem_index = index;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

std::vector<std::string> all_rows(int dialog_id) {
  std::vector<std::string> rows;
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = kList;
  v.item_attr = UF_STYLER_SUBITEM_VALUES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return rows;
  for (int i = 0; i < v.count; i++) rows.push_back(v.value.strings && v.value.strings[i] ? v.value.strings[i] : "");
  UF_STYLER_free_value(&v);
  return rows;
}

// The selected rows' texts in row order.
std::vector<std::string> selected_rows(int dialog_id) {
  std::vector<std::string> rows = all_rows(dialog_id), out;
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = kList;
  v.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return out;
  std::vector<int> at;
  for (int i = 0; i < v.count; i++)
    if (v.value.integers) at.push_back(v.value.integers[i]);
  UF_STYLER_free_value(&v);
  std::sort(at.begin(), at.end());
  for (int i : at)
    if (i >= 0 && i < static_cast<int>(rows.size())) out.push_back(rows[static_cast<size_t>(i)]);
  return out;
}

int group_block_rows(const template_group_node *g) {
  int n = 1;
  if (g->expanded)
    for (const template_oper_node *o = g->opers; o; o = o->next) n++;
  return n;
}

int prog_block_rows(const template_prog_group_node *p) {
  int n = 1;
  if (p->expanded)
    for (const template_group_node *g = p->groups; g; g = g->next) n += group_block_rows(g);
  return n;
}

template <typename Ref, typename Node>
bool push_ref(Ref **list, Node *node, bool once) {
  Ref **tail = list;
  for (; *tail; tail = &(*tail)->next)
    if (once && (*tail)->node == node) return true;
  Ref *r = static_cast<Ref *>(std::calloc(1, sizeof(Ref)));
  if (!r) return false;
  r->node = node;
  *tail = r;
  return true;
}

template <typename Ref>
void free_refs(Ref **list) {
  while (*list) {
    Ref *next = (*list)->next;
    std::free(*list);
    *list = next;
  }
}

bool oper_name_listed(const tpl_oper_ref *list, const char *name) {
  for (; list; list = list->next)
    if (equal_nocase(list->node->name, name)) return true;
  return false;
}

// Operations of the selected rows: groups' operations too unless
// only_opers; an operation whose name is listed already is not added again.
int selected_opers(template_run *run, int dialog_id, const char *marker_key, const char *empty_key, bool only_opers,
                   tpl_oper_ref **opers) {
  *opers = nullptr;
  char marker[FRAME_TEXT_BUFSIZE];
  if (!tpl_text(marker_key, marker)) return 0;
  std::vector<std::string> rows = selected_rows(dialog_id);
  if (rows.empty()) {
    tpl_message(empty_key);
    return 0;
  }
  auto add = [&](template_oper_node *o) {
    if (!oper_name_listed(*opers, o->name)) push_ref(opers, o, true);
  };
  for (const std::string &row : rows) {
    char name[TPL_ROW_SIZE];
    int kind = tpl_row_kind_and_name(row.c_str(), marker, name, sizeof name);
    for (template_prog_group_node *p = run->tree; p; p = p->next)
      for (template_group_node *g = p->groups; g; g = g->next) {
        if (kind == TPL_ROW_GROUP && !only_opers && equal_nocase(g->name, name))
          for (template_oper_node *o = g->opers; o; o = o->next) add(o);
        if (kind == TPL_ROW_OPER)
          for (template_oper_node *o = g->opers; o; o = o->next)
            if (equal_nocase(o->name, name)) add(o);
      }
  }
  return 1;
}

}  // namespace

void free_sel_oper_list(tpl_oper_ref **list) { free_refs(list); }
void free_sel_group_list(tpl_group_ref **list) { free_refs(list); }
void free_sel_prog_list(tpl_prog_ref **list) { free_refs(list); }

/* ---- row texts ------------------------------------------------------ */

void pad_column_scaled(char *text, size_t size, int width) {
  int length = static_cast<int>(std::strlen(text));
  int blanks = length > width - 2 ? 1 : static_cast<int>((width - length) * 1.7);
  size_t at = std::strlen(text);
  for (int i = 0; i < blanks && at + 1 < size; i++) text[at++] = ' ';
  text[at < size ? at : size - 1] = '\0';
}

void pad_join_columns_scaled(const char *first, const char *second, char *out, size_t size, int width) {
  int blanks = static_cast<int>((width - static_cast<int>(std::strlen(second))) * 1.7);
  if (blanks < 0) blanks = 0;
  std::string text = std::string(first) + "  " + second + std::string(static_cast<size_t>(blanks), ' ');
  std::snprintf(out, size, "%s", text.c_str());
}

int tpl_row_kind_and_name(const char *row, const char *marker, char *name, size_t size) {
  std::string r = row;
  std::string n;
  int kind;
  if (marker[0] && r.find(marker) != std::string::npos) {
    kind = TPL_ROW_PROG;
    n = r.substr(0, r.find(' '));
  } else {
    size_t start = 0;
    kind = TPL_ROW_OPER;
    size_t plus = r.find('+');
    if (plus != std::string::npos) kind = TPL_ROW_GROUP, start = plus + 1;
    start = r.find_first_not_of(' ', start);
    if (start != std::string::npos) n = r.substr(start, r.find(' ', start) == std::string::npos ? std::string::npos
                                                                                                 : r.find(' ', start) - start);
  }
  std::snprintf(name, size, "%s", n.c_str());
  return kind;
}

void ask_group_tool_texts(const template_group_node *group, char *tool, char *ref_tool, size_t size) {
  tool[0] = ref_tool[0] = '\0';
  const template_oper_node *first = group->opers;
  if (!first) return;
  bool differs = false;
  const char *shown = "";
  for (const template_oper_node *o = first; o; o = o->next) {
    if (std::strcmp(o->tool_name, first->tool_name) != 0) differs = true;
    if (!shown[0] && o->tool_name[0]) shown = o->tool_name;
    if (!ref_tool[0] && o->ref_tool_name[0]) std::snprintf(ref_tool, size, "%s", o->ref_tool_name);
  }
  std::snprintf(tool, size, "%s%s", differs ? "!" : "", shown);
}

int with_prog_group_name_ask_prog_grou(template_prog_group_node *tree, const char *name, template_group_node **group,
                                       template_prog_group_node **prog) {
  *group = nullptr, *prog = nullptr;
  for (template_prog_group_node *p = tree; p; p = p->next)
    for (template_group_node *g = p->groups; g; g = g->next)
      if (equal_nocase(g->name, name)) {
        *group = g, *prog = p;
        return 1;
      }
  tpl_message("with_prog_group_name_ask_prog_grou_01:");
  return 0;
}

/* ---- rows of the list ----------------------------------------------- */

int insert_dlg_single_group_ite(const template_run *run, int dialog_id, int index, const template_prog_group_node *p,
                                int *inserted) {
  *inserted = 0;
  char label[FRAME_TEXT_BUFSIZE];
  if (!kind_label("insert_dlg_single_group_ite", p->kind, 4, label)) return 0;
  static const int fixed[] = {33}, scaled[] = {15};
  std::string row = columns_row(run->release, p->name, {label}, fixed, scaled, 15);
  *inserted = insert_row_text(dialog_id, index, row);
  return *inserted;
}

// The reference tool text of a row: the family's word, ":" and the name.
static bool ref_tool_text(const char *key, const char *ref_name, std::string *out) {
  out->clear();
  if (!ref_name[0]) return true;
  char word[FRAME_TEXT_BUFSIZE];
  if (!tpl_text(key, word)) return false;
  *out = std::string(word) + ":" + ref_name;
  return true;
}

int insert_dlg_single_prog_group_ite(const template_run *run, int dialog_id, int index, const template_group_node *g,
                                     int *inserted) {
  *inserted = 0;
  template_group_node *found = nullptr;
  template_prog_group_node *prog = nullptr;
  if (!with_prog_group_name_ask_prog_grou(run->tree, g->name, &found, &prog)) return 0;
  char label[FRAME_TEXT_BUFSIZE];
  if (!kind_label("insert_dlg_single_prog_group_ite", g->kind, 3, label)) return 0;
  std::string stock;
  if (g->kind != TPL_OTHER) {
    double extra = g->kind == TPL_ROUGH ? run->settings.real_35 : g->kind == TPL_MIDDLE ? run->settings.real_36 : 0;
    stock = format3(kind_stock(run->settings, prog->kind) + extra);
  }
  std::vector<std::string> texts = {label, stock};
  if (!g->expanded) {
    char tool[TPL_NAME_SIZE + 1], ref[TPL_NAME_SIZE];
    ask_group_tool_texts(g, tool, ref, sizeof ref);
    std::string ref_text;
    if (!ref_tool_text("insert_dlg_single_prog_group_ite_04:", ref, &ref_text)) return 0;
    texts.push_back(tool);
    texts.push_back(ref_text);
  }
  static const int fixed[] = {29, 36, 39, 55}, scaled[] = {10, 7, 10, 12};
  std::string row = columns_row(run->release, std::string("  + ") + g->name, texts, fixed, scaled, 18);
  *inserted = insert_row_text(dialog_id, index, row);
  return *inserted;
}

int insert_dlg_single_oper_ite(const template_run *run, int dialog_id, int index, const template_oper_node *o,
                               int *inserted) {
  *inserted = 0;
  char label[FRAME_TEXT_BUFSIZE];
  if (!kind_label("insert_dlg_single_oper_ite", o->kind, 3, label)) return 0;
  std::string ref_text;
  if (!ref_tool_text("insert_dlg_single_oper_ite_04:", o->ref_tool_name, &ref_text)) return 0;
  std::string stock = o->has_stock_suffix ? format3(o->stock_suffix) : "";
  static const int fixed[] = {29, 36, 39, 55}, scaled[] = {10, 7, 10, 12};
  std::string row =
      columns_row(run->release, std::string("      ") + o->name, {label, stock, o->tool_name, ref_text}, fixed, scaled, 18);
  *inserted = insert_row_text(dialog_id, index, row);
  return *inserted;
}

int insert_oper_rows(const template_run *run, int dialog_id, int index, const template_oper_node *o) {
  int inserted = 0;
  insert_dlg_single_oper_ite(run, dialog_id, index, o, &inserted);
  return inserted;
}

int insert_group_rows(const template_run *run, int dialog_id, int index, const template_group_node *g) {
  int inserted = 0;
  insert_dlg_single_prog_group_ite(run, dialog_id, index, g, &inserted);
  int n = inserted;
  if (g->expanded)
    for (const template_oper_node *o = g->opers; o; o = o->next) n += insert_oper_rows(run, dialog_id, index + n, o);
  return n;
}

int insert_prog_group_rows(const template_run *run, int dialog_id, int index, const template_prog_group_node *p) {
  int inserted = 0;
  insert_dlg_single_group_ite(run, dialog_id, index, p, &inserted);
  int n = inserted;
  if (p->expanded)
    for (const template_group_node *g = p->groups; g; g = g->next) n += insert_group_rows(run, dialog_id, index + n, g);
  return n;
}

int delete_dlg_one_ite(const template_run *run, int dialog_id, const char *name, int kind) {
  (void)run;
  char marker[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("delete_dlg_one_ite_01:", marker)) return 0;
  std::vector<std::string> rows = all_rows(dialog_id);
  for (size_t i = 0; i < rows.size(); i++) {
    char row_name[TPL_ROW_SIZE];
    if (tpl_row_kind_and_name(rows[i].c_str(), marker, row_name, sizeof row_name) == kind &&
        equal_nocase(row_name, name)) {
      delete_row_at(dialog_id, static_cast<int>(i));
      return 1;
    }
  }
  return 1;
}

void delete_oper_row(const template_run *run, int dialog_id, const template_oper_node *o) {
  delete_dlg_one_ite(run, dialog_id, o->name, TPL_ROW_OPER);
}

void delete_group_rows(const template_run *run, int dialog_id, const template_group_node *g) {
  delete_dlg_one_ite(run, dialog_id, g->name, TPL_ROW_GROUP);
  for (const template_oper_node *o = g->opers; o; o = o->next) delete_oper_row(run, dialog_id, o);
}

void delete_prog_group_rows(const template_run *run, int dialog_id, const template_prog_group_node *p) {
  delete_dlg_one_ite(run, dialog_id, p->name, TPL_ROW_PROG);
  for (const template_group_node *g = p->groups; g; g = g->next) delete_group_rows(run, dialog_id, g);
}

void select_list_row(int dialog_id, int index) { MY_dlg_set_int(kSource, dialog_id, kList, index); }

int get_dlg_item_site_and_sub_ite(template_run *run, int dialog_id, const char *name, int kind, int *row, int *last) {
  *row = *last = -1;
  char marker[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("get_dlg_item_site_and_sub_ite_01:", marker)) return 0;
  std::vector<std::string> rows = all_rows(dialog_id);
  int at = -1;
  for (size_t i = 0; i < rows.size() && at < 0; i++) {
    char row_name[TPL_ROW_SIZE];
    if (tpl_row_kind_and_name(rows[i].c_str(), marker, row_name, sizeof row_name) == kind && equal_nocase(row_name, name))
      at = static_cast<int>(i);
  }
  if (at < 0) return 0;
  *row = *last = at;
  if (kind == TPL_ROW_PROG) {
    template_prog_group_node *p = nullptr;
    if (!find_prog_group_by_name(run->tree, name, &p)) {
      tpl_message("get_dlg_item_site_and_sub_ite_02:");
      return 0;
    }
    *last = at + prog_block_rows(p) - 1;
  } else if (kind == TPL_ROW_GROUP) {
    template_group_node *g = nullptr;
    template_prog_group_node *p = nullptr;
    if (!with_prog_group_name_ask_prog_grou(run->tree, name, &g, &p)) {
      tpl_message("get_dlg_item_site_and_sub_ite_03:");
      return 0;
    }
    *last = at + group_block_rows(g) - 1;
  }
  return 1;
}

void refresh_template_oper_rows(template_run *run, int dialog_id) {
  tpl_prog_ref *progs = nullptr;
  tpl_group_ref *groups = nullptr;
  get_dlg_list_sel_group_and_prog_grou(run, dialog_id, &progs, &groups);
  delete_row_at(dialog_id, -1);
  int index = 0;
  for (const template_prog_group_node *p = run->tree; p; p = p->next)
    if (kind_shown(run->settings, p->kind)) index += insert_prog_group_rows(run, dialog_id, index, p);
  int row = -1, last = -1;
  for (tpl_prog_ref *r = progs; r; r = r->next)
    if (get_dlg_item_site_and_sub_ite(run, dialog_id, r->node->name, TPL_ROW_PROG, &row, &last)) select_list_row(dialog_id, row);
  for (tpl_group_ref *r = groups; r; r = r->next)
    if (get_dlg_item_site_and_sub_ite(run, dialog_id, r->node->name, TPL_ROW_GROUP, &row, &last))
      select_list_row(dialog_id, row);
  free_sel_prog_list(&progs);
  free_sel_group_list(&groups);
}

/* ---- selected rows -------------------------------------------------- */

int get_dlg_list_sel_ope(template_run *run, int dialog_id, tpl_oper_ref **opers) {
  return selected_opers(run, dialog_id, "get_dlg_list_sel_ope_02:", "get_dlg_list_sel_ope_01:", false, opers);
}

int get_dlg_list_only_sel_ope(template_run *run, int dialog_id, tpl_oper_ref **opers) {
  return selected_opers(run, dialog_id, "get_dlg_list_only_sel_ope_02:", "get_dlg_list_only_sel_ope_01:", true, opers);
}

int get_dlg_list_sel_group_and_prog_grou(template_run *run, int dialog_id, tpl_prog_ref **progs,
                                         tpl_group_ref **groups) {
  *progs = nullptr, *groups = nullptr;
  char marker[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("get_dlg_list_sel_group_and_prog_grou_02:", marker)) return 0;
  std::vector<std::string> rows = selected_rows(dialog_id);
  if (rows.empty()) return 0;
  for (const std::string &row : rows) {
    char name[TPL_ROW_SIZE];
    int kind = tpl_row_kind_and_name(row.c_str(), marker, name, sizeof name);
    if (kind == TPL_ROW_PROG) {
      template_prog_group_node *p = nullptr;
      if (find_prog_group_by_name(run->tree, name, &p)) push_ref(progs, p, false);
    } else if (kind == TPL_ROW_GROUP) {
      for (template_prog_group_node *p = run->tree; p; p = p->next)
        for (template_group_node *g = p->groups; g; g = g->next)
          if (equal_nocase(g->name, name)) {
            push_ref(groups, g, false);
            break;
          }
    }
  }
  return 1;
}

int get_dlg_list_sel_prog_group_and_ope(template_run *run, int dialog_id, tpl_group_ref **groups,
                                        tpl_oper_ref **opers) {
  *groups = nullptr, *opers = nullptr;
  char marker[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("get_dlg_list_sel_prog_group_and_ope_01:", marker)) return 0;
  std::vector<std::string> rows = selected_rows(dialog_id);
  if (rows.empty()) return 0;
  for (const std::string &row : rows) {
    char name[TPL_ROW_SIZE];
    int kind = tpl_row_kind_and_name(row.c_str(), marker, name, sizeof name);
    for (template_prog_group_node *p = run->tree; p; p = p->next) {
      for (template_group_node *g = p->groups; g; g = g->next) {
        if (kind == TPL_ROW_GROUP && equal_nocase(g->name, name)) {
          push_ref(groups, g, false);
          break;
        }
        if (kind == TPL_ROW_OPER)
          for (template_oper_node *o = g->opers; o; o = o->next)
            if (equal_nocase(o->name, name)) push_ref(opers, o, false);
      }
    }
  }
  return 1;
}

int get_dlg_sel_too(template_run *run, int dialog_id, const tool_libref_rec **tool) {
  *tool = nullptr;
  int entry = MY_dlg_ask_int(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_16);
  char text[FRAME_TEXT_BUFSIZE * 2];
  MY_dlg_entry_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_16, entry, text, sizeof text);
  char *blank = std::strchr(text, ' ');
  if (blank) *blank = '\0';
  if (equal_nocase(text, "NONE")) return 1;
  for (const tool_libref_rec *t = run->tools; t; t = t->next)
    if (std::strcmp(t->tool_name, text) == 0) {
      *tool = t;
      return 1;
    }
  tpl_message("get_dlg_sel_too_01:");
  return 0;
}

void fill_tool_option_list(template_run *run, int dialog_id) {
  std::vector<const tool_libref_rec *> sorted;
  for (const tool_libref_rec *t = run->tools; t; t = t->next) sorted.push_back(t);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const tool_libref_rec *a, const tool_libref_rec *b) { return a->tool_dia < b->tool_dia; });
  double filter = MY_dlg_ask_real(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_REAL_21);
  std::vector<std::string> texts;
  for (const tool_libref_rec *t : sorted) {
    if (texts.size() >= TPL_MENU_MAX) break;
    if (filter > 0 && t->tool_dia != filter) continue;
    texts.push_back(t->tool_descr[0] ? std::string(t->tool_name) + "  (" + t->tool_descr + ")" : t->tool_name);
  }
  texts.push_back("NONE");
  std::vector<const char *> entries;
  for (const std::string &s : texts) entries.push_back(s.c_str());
  MY_dlg_set_entries(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_16, entries.data(), static_cast<int>(entries.size()));
}

/* ---- insert menus --------------------------------------------------- */

// The entry of a node: its source name, the kind label and the
// descriptions of the definition list that name it.
static std::string menu_entry(const char *source_name, const char *label, const oper_des_entry *des) {
  std::string text = std::string(source_name) + label;
  for (; des; des = des->next)
    if (equal_nocase(des->oper_name, source_name)) text += std::string(" ") + des->oper_des;
  return text.substr(0, FRAME_TEXT_BUFSIZE - 1);
}

static void set_menu(int dialog_id, const char *item, const std::vector<std::string> &texts) {
  std::vector<const char *> entries;
  for (size_t i = 0; i < texts.size() && i < TPL_MENU_MAX; i++) entries.push_back(texts[i].c_str());
  MY_dlg_set_entries(kSource, dialog_id, item, entries.data(), static_cast<int>(entries.size()));
}

int set_dlg_insert_prog_group_menu_valu(template_run *run, int dialog_id, const oper_des_entry *group_des,
                                        const oper_des_entry *oper_des) {
  const char *prefix = "set_dlg_insert_prog_group_menu_valu";
  char label[FRAME_TEXT_BUFSIZE];
  std::vector<std::string> groups;
  for (const template_prog_group_node *p = run->insert_groups; p; p = p->next) {
    char key[80];
    std::snprintf(key, sizeof key, "%s_%02d:", prefix, p->kind + 1);
    if (!tpl_text(key, label)) return 0;
    groups.push_back(menu_entry(p->source_name, label, group_des));
    for (const template_group_node *g = p->groups; g; g = g->next) {
      label[0] = '\0';
      if (g->kind != TPL_OTHER) {
        std::snprintf(key, sizeof key, "%s_%02d:", prefix, g->kind + 5);
        if (!tpl_text(key, label)) return 0;
      }
      groups.push_back(menu_entry(g->source_name, label, group_des));
    }
  }
  set_menu(dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_17, groups);
  std::vector<std::string> opers;
  for (const template_prog_group_node *p = run->insert_opers; p; p = p->next)
    for (const template_group_node *g = p->groups; g; g = g->next)
      for (const template_oper_node *o = g->opers; o; o = o->next) {
        label[0] = '\0';
        if (o->kind != TPL_OTHER) {
          char key[80];
          std::snprintf(key, sizeof key, "%s_%02d:", prefix, o->kind + 8);
          if (!tpl_text(key, label)) return 0;
        }
        opers.push_back(menu_entry(o->source_name, label, oper_des));
      }
  set_menu(dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_18, opers);
  return 1;
}
