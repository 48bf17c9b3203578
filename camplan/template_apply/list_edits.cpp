// The list edits of the main dialog (BLO_19): insert a programme group or
// group from the insert-group tree, insert an operation from the
// insert-operation tree, delete the selected rows with their CAM objects,
// move the selected row down, and redraw the selected rows after a tool
// change. Copies of nodes get names no node of the tree bears, since the
// rows are read back by name.
#define UF_CALL_SOURCE "toolpath_template_apply"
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
#include "uf.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

namespace {

// Taken from the macro at the top of the file, so the label handed to the dialog helpers cannot
// drift away from it.
const char *const kSource = UF_CALL_SOURCE;

// The loop stops at the first end of either text, so only texts that end together are equal: "AB"
// against "ABC" leaves the loop with 0 and 'C' and gives false. The cast to unsigned char keeps
// toupper defined for bytes above 127.
bool equal_nocase(const char *a, const char *b) {
  for (; *a && *b; a++, b++)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// The record is copied field by field, so its list links would still point into the source's list;
// they are cleared to make the copy stand alone. Null comes back for a null tool and also when
// memory runs out, so a caller must accept a node without a tool record.
tool_libref_rec *copy_tool(const tool_libref_rec *t) {
  if (!t) return nullptr;
  tool_libref_rec *c = static_cast<tool_libref_rec *>(std::malloc(sizeof *c));
  if (c) *c = *t, c->next = c->prev = nullptr;
  return c;
}

// The marker text of a list edit; 0 after the reader's message.
bool marker_of(const char *key, char marker[FRAME_TEXT_BUFSIZE]) { return tpl_text(key, marker) != 0; }

// Gives the chosen entry's text up to its first blank, which is the name the trees are searched
// for: "ROUGH_1 D16" gives "ROUGH_1". Without a blank, find returns npos and substr keeps the
// whole text.
std::string selected_text(int dialog_id, const char *item) {
  int entry = MY_dlg_ask_int(kSource, dialog_id, item);
  char text[FRAME_TEXT_BUFSIZE * 2];
  MY_dlg_entry_text(kSource, dialog_id, item, entry, text, sizeof text);
  std::string s = text;
  return s.substr(0, s.find(' '));
}

// The tag is cleared whatever the delete returned, so a second call on the same node does nothing.
void delete_object(tag_t *tag) {
  if (*tag == NULL_TAG) return;
  UF_CALL(UF_OBJ_delete_object(*tag));
  *tag = NULL_TAG;
}

// A node without a predecessor is the head, so the group's own pointer moves on instead. The node
// must really be in this group's list, or the wrong head is changed.
void unlink_oper(template_group_node *g, template_oper_node *o) {
  if (o->prev) o->prev->next = o->next;
  else g->opers = o->next;
  if (o->next) o->next->prev = o->prev;
  // Cleared links let the node be linked in again or freed without dragging its former neighbours
  // along.
  o->next = o->prev = nullptr;
}

// A null position means "append". Callers must then pass a typed null pointer, because a bare
// nullptr gives the template nothing to deduce Node from. The node's own links are overwritten, so
// it has to be out of any list before the call.
template <typename Node>
void link_after(Node **head, Node *at, Node *node) {
  if (!at) {   // at the end
    // The tail is a pointer to the link that is still null, so an empty list (the head itself) and
    // a filled one (the last node's next) are closed by the same assignment.
    Node **tail = head;
    Node *prev = nullptr;
    while (*tail) prev = *tail, tail = &(*tail)->next;
    node->prev = prev, node->next = nullptr;
    *tail = node;
    return;
  }
  node->prev = at, node->next = at->next;
  if (at->next) at->next->prev = node;
  at->next = node;
}

// Works for an empty list too: next becomes null and there is no old head to point back.
template <typename Node>
void link_first(Node **head, Node *node) {
  node->prev = nullptr, node->next = *head;
  if (*head) (*head)->prev = node;
  *head = node;
}

template <typename Node>
void unlink(Node **head, Node *node) {
  if (node->prev) node->prev->next = node->next;
  else *head = node->next;
  if (node->next) node->next->prev = node->prev;
  node->next = node->prev = nullptr;
}

// Frees a node taken out of its tree, with its records and arrays, through
// the tree's own release (a holder of one programme group and group).
void free_oper_node(template_oper_node *o) {
  template_prog_group_node *holder = static_cast<template_prog_group_node *>(std::calloc(1, sizeof *holder));
  template_group_node *group = static_cast<template_group_node *>(std::calloc(1, sizeof *group));
  if (!holder || !group) {
    std::free(holder), std::free(group);
    return;
  }
  // The links must be null before the release, which is handed a whole tree: siblings still
  // hanging on the node would belong to it as well.
  o->next = o->prev = nullptr;
  group->opers = o;
  holder->groups = group;
  free_template_tree(&holder);
}

// The operations still under the group are part of the tree handed over, so a copy that was never
// linked in can be dropped whole with this one call.
void free_group_node(template_group_node *g) {
  template_prog_group_node *holder = static_cast<template_prog_group_node *>(std::calloc(1, sizeof *holder));
  if (!holder) return;
  g->next = g->prev = nullptr;
  holder->groups = g;
  free_template_tree(&holder);
}

// The order matters: the row is looked up by the node's name, so it goes while the node still
// exists, and the node leaves its list before it is freed, or its neighbours would point at
// released memory.
void delete_oper_node(template_run *run, int dialog_id, template_group_node *g, template_oper_node *o) {
  delete_object(&o->tag);
  delete_dlg_one_ite(run, dialog_id, o->name, TPL_ROW_OPER);
  unlink_oper(g, o);
  free_oper_node(o);
}

// The operations go first, each taking itself off the head of the list, which is what ends the
// loop. Only then do the group's own object, row and node follow.
void delete_group_node(template_run *run, int dialog_id, template_prog_group_node *p, template_group_node *g) {
  while (g->opers) delete_oper_node(run, dialog_id, g, g->opers);
  delete_object(&g->tag);
  delete_dlg_one_ite(run, dialog_id, g->name, TPL_ROW_GROUP);
  unlink(&p->groups, g);
  free_group_node(g);
}

void delete_prog_node(template_run *run, int dialog_id, template_prog_group_node *p) {
  while (p->groups) delete_group_node(run, dialog_id, p, p->groups);
  delete_object(&p->tag);
  delete_dlg_one_ite(run, dialog_id, p->name, TPL_ROW_PROG);
  unlink(&run->tree, p);
  // Its groups were released one by one above, so the programme group is freed directly and not
  // through a holder.
  std::free(p);
}

}  // namespace

// The copy is not linked into the tree; the caller does that or frees it. Names are made unique
// against the tree as it stands, so a caller making several copies must link each one before it
// makes the next.
template_group_node *copy_group_node(template_prog_group_node *tree, const template_group_node *source) {
  template_group_node *c = static_cast<template_group_node *>(std::calloc(1, sizeof *c));
  if (!c) return nullptr;
  *c = *source;
  // The assignment copied the source's pointers too. Without these resets the copy would share the
  // source's operations, and freeing one would ruin the other.
  c->next = c->prev = nullptr;
  c->opers = nullptr;
  make_unique_tree_name(tree, source->name, c->name, sizeof c->name);
  for (template_oper_node *o = source->opers; o; o = o->next) {
    template_oper_node *oc = copy_oper_node(tree, o);
    // Appending keeps the source's order. An operation that could not be copied is left out and
    // the rest of the group still comes over.
    if (oc) link_after(&c->opers, static_cast<template_oper_node *>(nullptr), oc);
  }
  return c;
}

// Same scheme as for a group, one level higher: links and child list are reset, then each group is
// copied with its operations and appended in order.
template_prog_group_node *copy_prog_group_node(template_prog_group_node *tree, const template_prog_group_node *source) {
  template_prog_group_node *c = static_cast<template_prog_group_node *>(std::calloc(1, sizeof *c));
  if (!c) return nullptr;
  *c = *source;
  c->next = c->prev = nullptr;
  c->groups = nullptr;
  make_unique_tree_name(tree, source->name, c->name, sizeof c->name);
  for (const template_group_node *g = source->groups; g; g = g->next) {
    template_group_node *gc = copy_group_node(tree, g);
    if (gc) link_after(&c->groups, static_cast<template_group_node *>(nullptr), gc);
  }
  return c;
}

// Takes the rows of the selected nodes out and builds them again from the nodes at the same place;
// the tree itself is not changed. With nothing selected both loops are skipped and the result is
// 1.
int replace_dlg_list_ite(template_run *run, int dialog_id) {
  char marker[FRAME_TEXT_BUFSIZE];
  if (!marker_of("replace_dlg_list_ite_01:", marker)) return 0;
  tpl_group_ref *groups = nullptr;
  tpl_oper_ref *opers = nullptr;
  get_dlg_list_sel_prog_group_and_ope(run, dialog_id, &groups, &opers);
  int ok = 1;
  for (tpl_group_ref *r = groups; r && ok; r = r->next) {
    int row = -1, last = -1;
    if (!get_dlg_item_site_and_sub_ite(run, dialog_id, r->node->name, TPL_ROW_GROUP, &row, &last)) {
      tpl_message("replace_dlg_list_ite_02:");
      ok = 0;
      break;
    }
    // The position was asked before this deletion because the rows are found by name, and
    // afterwards there is no row left to find. It stays valid for the insertion, since the rows
    // above it do not move.
    delete_group_rows(run, dialog_id, r->node);
    insert_group_rows(run, dialog_id, row, r->node);
    select_list_row(dialog_id, row);
  }
  for (tpl_oper_ref *r = opers; r && ok; r = r->next) {
    int row = -1, last = -1;
    if (!get_dlg_item_site_and_sub_ite(run, dialog_id, r->node->name, TPL_ROW_OPER, &row, &last)) {
      tpl_message("replace_dlg_list_ite_03:");
      ok = 0;
      break;
    }
    delete_oper_row(run, dialog_id, r->node);
    insert_oper_rows(run, dialog_id, row, r->node);
    select_list_row(dialog_id, row);
  }
  free_sel_group_list(&groups);
  free_sel_oper_list(&opers);
  return ok;
}

// A copy goes behind each selected operation and at the end of each selected group. A template
// name that is not found in the insert tree ends the call with 1 and nothing inserted.
int insert_ope(template_run *run, int dialog_id) {
  tpl_group_ref *groups = nullptr;
  tpl_oper_ref *opers = nullptr;
  if (!get_dlg_list_sel_prog_group_and_ope(run, dialog_id, &groups, &opers) || (!groups && !opers)) {
    free_sel_group_list(&groups);
    free_sel_oper_list(&opers);
    tpl_message("insert_ope_01:");
    return 0;
  }
  std::string name = selected_text(dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_18);
  template_oper_node *source = nullptr;
  template_group_node *sg = nullptr;
  template_prog_group_node *sp = nullptr;
  if (!find_oper_by_name(run->insert_opers, name.c_str(), &source, &sg, &sp)) {
    free_sel_group_list(&groups);
    free_sel_oper_list(&opers);
    return 1;
  }
  for (tpl_oper_ref *r = opers; r; r = r->next) {
    template_oper_node *s = r->node, *c = copy_oper_node(run->tree, source);
    template_oper_node *found = nullptr;
    template_group_node *g = nullptr;
    template_prog_group_node *p = nullptr;
    if (!c) continue;
    // The search goes by name, so it may hit another node of the same name. Its group would then
    // be the wrong owner for the link, and the copy is dropped.
    if (!find_oper_by_name(run->tree, s->name, &found, &g, &p) || found != s) {
      free_oper_node(c);
      continue;
    }
    // The copy takes the tool of the operation it follows.
    std::free(c->tool);
    // A record of its own is needed, not the pointer: each node releases its tool separately, as
    // the free just above does.
    c->tool = copy_tool(s->tool);
    std::snprintf(c->tool_name, sizeof c->tool_name, "%s", s->tool_name);
    link_after(&g->opers, s, c);
    int row = -1, last = -1;
    if (get_dlg_item_site_and_sub_ite(run, dialog_id, s->name, TPL_ROW_OPER, &row, &last))
      insert_oper_rows(run, dialog_id, row + 1, c);
  }
  for (tpl_group_ref *r = groups; r; r = r->next) {
    template_group_node *g = r->node;
    // The last operation is noted before the append; afterwards the copy itself would be the last,
    // and it has no row to search for.
    template_oper_node *former_last = g->opers;
    while (former_last && former_last->next) former_last = former_last->next;
    template_oper_node *c = copy_oper_node(run->tree, source);
    if (!c) continue;
    link_after(&g->opers, static_cast<template_oper_node *>(nullptr), c);
    // A collapsed group shows no operations, so the copy lives in the tree only.
    if (!g->expanded) continue;
    int row = -1, last = -1;
    // In a group that was empty the copy's row comes directly below the group's row, otherwise
    // below the former last operation.
    const char *after = former_last ? former_last->name : g->name;
    if (get_dlg_item_site_and_sub_ite(run, dialog_id, after, former_last ? TPL_ROW_OPER : TPL_ROW_GROUP, &row, &last))
      insert_oper_rows(run, dialog_id, row + 1, c);
  }
  free_sel_group_list(&groups);
  free_sel_oper_list(&opers);
  return 1;
}

int insert_grou(template_run *run, int dialog_id) {
  tpl_prog_ref *progs = nullptr;
  tpl_group_ref *groups = nullptr;
  if (!get_dlg_list_sel_group_and_prog_grou(run, dialog_id, &progs, &groups) || (!progs && !groups)) {
    free_sel_prog_list(&progs);
    free_sel_group_list(&groups);
    tpl_message("insert_grou_01:");
    return 0;
  }
  std::string name = selected_text(dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_17);
  const template_prog_group_node *source_prog = nullptr;
  const template_group_node *source_group = nullptr;
  // The search runs through to the end, so the last match counts. A programme group of that name
  // takes precedence over a group, and is then inserted only after selected programme groups, not
  // after selected groups.
  for (const template_prog_group_node *p = run->insert_groups; p; p = p->next) {
    if (equal_nocase(p->name, name.c_str())) source_prog = p;
    for (const template_group_node *g = p->groups; g; g = g->next)
      if (equal_nocase(g->name, name.c_str())) source_group = g;
  }
  int row = -1, last = -1;
  if (source_prog) {
    for (tpl_prog_ref *r = progs; r; r = r->next) {
      template_prog_group_node *c = copy_prog_group_node(run->tree, source_prog);
      if (!c) continue;
      bool found = get_dlg_item_site_and_sub_ite(run, dialog_id, r->node->name, TPL_ROW_PROG, &row, &last) != 0;
      link_after(&run->tree, r->node, c);
      // The new block starts below the whole block of the selected one: with its rows at 2 to 5,
      // the copy begins at row 6. The rows are asked for anew in each pass, because earlier
      // insertions shift those below.
      if (found) insert_prog_group_rows(run, dialog_id, last + 1, c);
    }
  } else if (source_group) {
    for (tpl_group_ref *r = groups; r; r = r->next) {
      template_group_node *c = copy_group_node(run->tree, source_group);
      template_group_node *g = nullptr;
      template_prog_group_node *p = nullptr;
      if (!c) continue;
      if (!with_prog_group_name_ask_prog_grou(run->tree, r->node->name, &g, &p)) {
        // Without the owning programme group there is no list to link into, so the copy is
        // released with its operations.
        free_group_node(c);
        continue;
      }
      bool found = get_dlg_item_site_and_sub_ite(run, dialog_id, r->node->name, TPL_ROW_GROUP, &row, &last) != 0;
      link_after(&p->groups, r->node, c);
      if (found) insert_group_rows(run, dialog_id, last + 1, c);
    }
    for (tpl_prog_ref *r = progs; r; r = r->next) {
      template_prog_group_node *p = r->node;
      template_group_node *former_last = p->groups;
      while (former_last && former_last->next) former_last = former_last->next;
      template_group_node *c = copy_group_node(run->tree, source_group);
      if (!c) continue;
      link_after(&p->groups, static_cast<template_group_node *>(nullptr), c);
      if (!p->expanded) continue;
      bool found = former_last
                       ? get_dlg_item_site_and_sub_ite(run, dialog_id, former_last->name, TPL_ROW_GROUP, &row, &last) != 0
                       : get_dlg_item_site_and_sub_ite(run, dialog_id, p->name, TPL_ROW_PROG, &row, &last) != 0;
      // After a former last group the copy goes below that group's last row; in an empty programme
      // group it goes right below the programme group's own row.
      if (found) insert_group_rows(run, dialog_id, (former_last ? last : row) + 1, c);
    }
  }
  free_sel_prog_list(&progs);
  free_sel_group_list(&groups);
  return 1;
}

// Works from the row texts: each gives a kind and a name, and the nodes of that name are deleted
// with what lies below them. If a group and one of its operations are both selected, the operation
// may already be gone when its row is reached; the search then finds nothing and the loop goes on.
int delete_sel_ite(template_run *run, int dialog_id) {
  char marker[FRAME_TEXT_BUFSIZE];
  if (!marker_of("delete_sel_ite_02:", marker)) return 0;
  int entry_count = MY_dlg_entry_count(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_14);
  std::vector<std::string> rows;
  {
    UF_STYLER_item_value_type_t v;
    std::memset(&v, 0, sizeof v);
    v.item_id = TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_14;
    v.item_attr = UF_STYLER_VALUE;
    if (entry_count > 0 && UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) == 0) {
      // The texts are copied because the dialog's strings are freed just below and the deletions
      // change the list itself.
      for (int i = 0; i < v.count; i++) rows.push_back(v.value.strings[i]);
      UF_STYLER_free_value(&v);
    }
  }
  if (rows.empty()) {
    tpl_message("delete_sel_ite_01:");
    return 0;
  }
  for (const std::string &row : rows) {
    char name[TPL_ROW_SIZE];
    int kind = tpl_row_kind_and_name(row.c_str(), marker, name, sizeof name);
    if (kind == TPL_ROW_PROG) {
      template_prog_group_node *p = nullptr;
      while (find_prog_group_by_name(run->tree, name, &p)) delete_prog_node(run, dialog_id, p);
    } else if (kind == TPL_ROW_GROUP) {
      for (template_prog_group_node *p = run->tree; p; p = p->next)
        for (template_group_node *g = p->groups, *next = nullptr; g; g = next) {
          // Saved first, since the deletion frees g.
          next = g->next;
          if (equal_nocase(g->name, name)) delete_group_node(run, dialog_id, p, g);
        }
    } else {
      template_oper_node *o = nullptr;
      template_group_node *g = nullptr;
      // The search starts again after each deletion, because the pointers it returned belong to a
      // node that has been freed.
      template_prog_group_node *p = nullptr;
      while (find_oper_by_name(run->tree, name, &o, &g, &p)) delete_oper_node(run, dialog_id, g, o);
    }
  }
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

// Moves one row with its block below the next sibling; the last sibling wraps round to the first
// place. An operation stays in its group and a group in its programme group. The rows are moved
// first, then the tree is changed to match.
int move_down_ro(template_run *run, int dialog_id) {
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_14;
  v.item_attr = UF_STYLER_VALUE;
  std::string row;
  int count = 0;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) == 0) {
    count = v.count;
    if (count > 0) row = v.value.strings[0];
    UF_STYLER_free_value(&v);
  }
  // A failed read of the selection leaves the count at 0 and gets the same message as an empty
  // one.
  if (count == 0) return tpl_message("move_down_ro_01:"), 0;
  if (count > 1) return tpl_message("move_down_ro_02:"), 0;
  char marker[FRAME_TEXT_BUFSIZE];
  if (!marker_of("move_down_ro_03:", marker)) return 0;
  char name[TPL_ROW_SIZE];
  int kind = tpl_row_kind_and_name(row.c_str(), marker, name, sizeof name);
  int at = -1, last = -1;
  if (kind == TPL_ROW_PROG) {
    template_prog_group_node *p = nullptr;
    if (!find_prog_group_by_name(run->tree, name, &p)) return tpl_message("move_down_ro_04:"), 0;
    // The successor is taken now, because unlinking clears p->next.
    template_prog_group_node *n = p->next;
    delete_prog_group_rows(run, dialog_id, p);
    int first = 0;
    if (n) {
      if (!get_dlg_item_site_and_sub_ite(run, dialog_id, n->name, TPL_ROW_PROG, &at, &last))
        return tpl_message("move_down_ro_06:"), 0;
      // Its rows are already out, so the successor's position is counted without them. With p at
      // rows 0 to 2 and the successor at 3 to 5, the successor is now found at 0 to 2 and p goes
      // in at 3.
      first = last + 1;
    }
    insert_prog_group_rows(run, dialog_id, first, p);
    select_list_row(dialog_id, first);
    // Unlinking comes before linking, since both link functions overwrite the node's pointers. For
    // the only programme group the head becomes null in between, and link_first puts it back.
    unlink(&run->tree, p);
    if (n) link_after(&run->tree, n, p);
    else link_first(&run->tree, p);
    return 1;
  }
  if (kind == TPL_ROW_GROUP) {
    template_group_node *g = nullptr;
    template_prog_group_node *p = nullptr;
    if (!with_prog_group_name_ask_prog_grou(run->tree, name, &g, &p)) return 0;
    template_group_node *n = g->next;
    delete_group_rows(run, dialog_id, g);
    int first = 0;
    if (n) {
      if (!get_dlg_item_site_and_sub_ite(run, dialog_id, n->name, TPL_ROW_GROUP, &at, &last))
        return tpl_message("move_down_ro_09:"), 0;
      first = last + 1;
    } else {
      template_prog_group_node *owner = nullptr;
      if (!find_prog_group_by_name(run->tree, p->name, &owner)) return tpl_message("move_down_ro_07:"), 0;
      if (!get_dlg_item_site_and_sub_ite(run, dialog_id, p->name, TPL_ROW_PROG, &at, &last))
        return tpl_message("move_down_ro_08:"), 0;
      // The last group wraps to the place just below its programme group's row, not to row 0 as a
      // programme group does.
      first = at + 1;
    }
    insert_group_rows(run, dialog_id, first, g);
    select_list_row(dialog_id, first);
    unlink(&p->groups, g);
    if (n) link_after(&p->groups, n, g);
    else link_first(&p->groups, g);
    return 1;
  }
  // Any row that is neither a programme group nor a group is treated as an operation.
  template_oper_node *o = nullptr;
  template_group_node *g = nullptr;
  template_prog_group_node *p = nullptr;
  if (!find_oper_by_name(run->tree, name, &o, &g, &p)) return tpl_message("move_down_ro_05:"), 0;
  template_oper_node *n = o->next;
  delete_oper_row(run, dialog_id, o);
  int first = 0;
  if (n) {
    if (!get_dlg_item_site_and_sub_ite(run, dialog_id, n->name, TPL_ROW_OPER, &at, &last))
      return tpl_message("move_down_ro_12:"), 0;
    // With the operation at row 4 and its successor at 5, the successor moves up to 4 once the row
    // is out, and the operation goes in at 5.
    first = at + 1;
  } else {
    template_oper_node *again = nullptr;
    template_group_node *owner = nullptr;
    template_prog_group_node *prog = nullptr;
    if (!find_oper_by_name(run->tree, o->name, &again, &owner, &prog)) return tpl_message("move_down_ro_10:"), 0;
    if (!get_dlg_item_site_and_sub_ite(run, dialog_id, g->name, TPL_ROW_GROUP, &at, &last))
      return tpl_message("move_down_ro_11:"), 0;
    // The last operation wraps to the first place below its group's row, matching link_first
    // further down.
    first = at + 1;
  }
  insert_oper_rows(run, dialog_id, first, o);
  select_list_row(dialog_id, first);
  unlink(&g->opers, o);
  if (n) link_after(&g->opers, n, o);
  else link_first(&g->opers, o);
  return 1;
}
