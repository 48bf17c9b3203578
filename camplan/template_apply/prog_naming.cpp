// Names of the CAM objects the command makes: free names for new objects,
// the programme names counted up from the dialog's start name, and the
// moves into groups that keep the objects in the tree's order.
#define UF_CALL_SOURCE "toolpath_template_apply"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geomlib.h"
#include "my_func.h"
#include "planbuild.h"
#include "template_apply.h"
#include "tpl_texts.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

// 1 with the type and subtype of the first object bearing the name that
// passes the filter, 0 when none does, -1 when the search or a type read
// failed (reported): a name the host could not search is not free.
template <typename F>
int borne_by(const std::string &name, F wanted, int *type_out = nullptr) {
  tag_t t = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name(name.c_str(), &t)) != 0) return -1;
    if (t == NULL_TAG) return 0;
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) != 0) return -1;
    if (wanted(type, subtype)) {
      if (type_out) *type_out = type * 1000 + subtype;
      return 1;
    }
  }
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int start_names(const char *start, int count, char (*names)[TPL_NAME_SIZE], const char **failure) {
  std::string s = start ? start : "";
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  *failure = nullptr;
  if (s.empty() || !(is_digit(s.back()) || is_letter(s.back()))) {
    *failure = "01";
    return 0;
  }
  if (count < 1) return 1;
  if (is_letter(s.back())) {
    if (s.back() + count > 90) {
      *failure = "02";
      return 0;
    }
    for (int i = 0; i < count; i++)
      std::snprintf(names[i], TPL_NAME_SIZE, "%s%c", s.substr(0, s.size() - 1).c_str(), s.back() + i);
    return 1;
  }
  size_t end = s.size();
  while (end > 0 && is_digit(s[end - 1])) end--;
  std::string head = s.substr(0, end), digits = s.substr(end);
  // The digits' width, leading zeros included; a text of digits alone
  // without a leading zero has none.
  int width = head.empty() && digits[0] != '0' ? 0 : static_cast<int>(digits.size());
  if (width > 7 || digits.size() > 7) {
    *failure = "05";
    return 0;
  }
  long first = std::atol(digits.c_str());
  for (int i = 0; i < count; i++) {
    std::string number = std::to_string(first + i);
    std::string zeros = width > 1 && width > static_cast<int>(number.size())
                            ? std::string(static_cast<size_t>(width) - number.size(), '0')
                            : "";
    std::snprintf(names[i], TPL_NAME_SIZE, "%s%s%s", head.c_str(), zeros.c_str(), number.c_str());
  }
  return 1;
}

int check_start_prog_nam(char *start, const template_prog_group_node *tree) {
  for (char *p = start; *p; p++) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  int n = count_template_groups(tree);
  std::vector<char[TPL_NAME_SIZE]> names(static_cast<size_t>(n > 0 ? n : 1));
  const char *failure = nullptr;
  if (!start_names(start, n, names.data(), &failure)) {
    std::string key = std::string("check_start_prog_nam_") + failure + ":";
    tpl_message(key.c_str());
    return 0;
  }
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (n < 1) return 1;
  if (UF_SETUP_ask_setup(&setup) != 0 || setup == NULL_TAG) {
    tpl_message("check_start_prog_nam_03:");
    return 0;
  }
  if (UF_SETUP_ask_program_root(setup, &root) != 0) {
    tpl_message("check_start_prog_nam_04:");
    return 0;
  }
  for (int i = 0; i < n; i++) {
    // Groups of the tree already named so are this run's own (a second Apply).
    bool own = false;
    for (const template_prog_group_node *p = tree; p; p = p->next)
      for (const template_group_node *g = p->groups; g; g = g->next) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (g->tag != NULL_TAG && MY_read_object_name(g->tag, name) > 0 && std::strcmp(name, names[i]) == 0) own = true;
      }
    if (own) continue;
    int found = 0;
    auto group_or_oper = [](int type, int subtype) {
      return (type == UF_machining_task_type && subtype == 160) ||
             (type == UF_machining_operation_type && subtype == 110);
    };
    const int borne = borne_by(names[i], group_or_oper, &found);
    if (borne < 0) return 0;
    if (borne > 0) {
      if (found / 1000 == UF_machining_task_type) tpl_message_around("check_start_prog_nam_06:", names[i], "check_start_prog_nam_07:");
      else tpl_message_around("check_start_prog_nam_08:", names[i], "check_start_prog_nam_09:");
      return 0;
    }
  }
  return 1;
}

int reset_prog_nam(const char *start, const template_prog_group_node *tree) {
  int n = count_template_groups(tree);
  if (n < 1) return 1;
  std::vector<char[TPL_NAME_SIZE]> names(static_cast<size_t>(n));
  const char *failure = nullptr;
  if (!start_names(start, n, names.data(), &failure)) {
    if (failure && std::strcmp(failure, "05") == 0) tpl_message("reset_prog_nam_01:");
    return 0;
  }
  int i = 0;
  for (const template_prog_group_node *p = tree; p; p = p->next)
    for (const template_group_node *g = p->groups; g; g = g->next, i++)
      if (g->tag != NULL_TAG) UF_CALL(UF_OBJ_set_name(g->tag, names[i]));
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

int move_obj_to_ncgrou(tag_t group, tag_t object) {
  logical can = false;
  if (UF_CALL(UF_NCGROUP_can_accept_member(group, object, &can)) != 0 || !can) {
    char g[UF_OBJ_NAME_BUFSIZE] = "", o[UF_OBJ_NAME_BUFSIZE] = "", a[FRAME_TEXT_BUFSIZE] = "", b[FRAME_TEXT_BUFSIZE] = "";
    MY_read_object_name(group, g);
    MY_read_object_name(object, o);
    if (tpl_text("move_obj_to_ncgrou_01:", a) && tpl_text("move_obj_to_ncgrou_02:", b)) {
      char text[4 * FRAME_TEXT_BUFSIZE];
      std::snprintf(text, sizeof text, "%s %s %s %s", g, a, o, b);
      MY_show_message(text);
    }
    return 0;
  }
  double release = 0;
  MY_ask_nx_release_int(&release);
  // A move the host refuses after all is a failed move: the caller undoes.
  if (release >= 4 && release < 7) return UF_CALL(UF_NCGROUP_accept_member(group, object)) == 0;
  return call_move_oper_to_group(group, object) != 0;
}

int order_cam_objects_by_tree(const template_prog_group_node *tree) {
  // a move refused half way takes the order back to this mark: without it
  // the objects keep the order they were built in
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, nullptr, &mark)) return 0;
  tag_t setup = NULL_TAG, root = NULL_TAG, null_group = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  UF_CALL(UF_SETUP_ask_program_root(setup, &root));
  UF_CALL(UF_SETUP_ask_program_null(setup, &null_group));
  // Through program null where it takes the object (operations), so that
  // the object comes last in its group; a group is put last by its own move.
  auto move = [&](tag_t into, tag_t object) {
    logical via_null = false;
    UF_NCGROUP_can_accept_member(null_group, object, &via_null);
    return (!via_null || move_obj_to_ncgrou(null_group, object)) && move_obj_to_ncgrou(into, object);
  };
  bool ok = true;
  for (const template_prog_group_node *p = tree; p && ok; p = p->next) {
    if (p->tag == NULL_TAG) continue;
    ok = move(root, p->tag);
    for (const template_group_node *g = p->groups; g && ok; g = g->next) {
      if (g->tag == NULL_TAG) continue;
      ok = move(p->tag, g->tag);
      for (const template_oper_node *o = g->opers; o && ok; o = o->next)
        if (o->tag != NULL_TAG) ok = move(g->tag, o->tag);
    }
  }
  if (!ok) UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr));
  UF_CALL(UF_UI_ONT_refresh());
  return ok ? 1 : 0;
}

int find_elec_cam_data(const elec_cam_data *list, tag_t body, const elec_cam_data **out) {
  for (const elec_cam_data *e = list; e; e = e->next)
    if (e->elec_data.elec_tag == body) {
      *out = e;
      return 1;
    }
  return 0;
}

int ask_oper_bodies_box(const elec_cam_data *list, const template_oper_node *oper, double min[3], double max[3]) {
  for (int i = 0; i < oper->body_count; i++) {
    double lo[3], hi[3];
    const elec_cam_data *e = nullptr;
    if (find_elec_cam_data(list, oper->bodies[i], &e)) {
      std::memcpy(lo, e->elec_data.elec_box_min, sizeof lo);
      std::memcpy(hi, e->elec_data.elec_box_max, sizeof hi);
    } else if (!MY_solid_box_dist_method(oper->bodies[i], lo, hi)) {
      return 0;
    }
    for (int k = 0; k < 3; k++) {
      min[k] = i == 0 || lo[k] < min[k] ? lo[k] : min[k];
      max[k] = i == 0 || hi[k] > max[k] ? hi[k] : max[k];
    }
  }
  return 1;
}

int elec_reaches_set_extreme(const elec_cam_data *list, const elec_cam_data *electrode, int code) {
  // A code outside the table leaves every electrode in; within it the
  // planlib's test of an electrode's bottom against the electrodes' deepest
  // base decides (no electrode with a base: none reaches it).
  int hundreds = code / 100;
  if (code % 100 < 1 || code % 100 > 4 || hundreds < 1 || hundreds > 6) return 1;
  return check_elec_top_over_bases(list, electrode, code);
}
