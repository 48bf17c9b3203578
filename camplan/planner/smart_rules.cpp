// The building blocks of the smart schemes: rows taken from the scheme by
// kind, class and tool size, rows made from library tools, and the rule
// families that add whole groups of rows.
#include "smart_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "my_func.h"
#include "planner_core.h"

namespace {

const double kSize = 0.001;   // tool sizes compare within this

bool same(double a, double b) { return std::fabs(a - b) <= kSize; }
// A kind matches when the key stands anywhere inside it. The area kinds stay apart from the plain
// ones because "FIX_A_0_45" does not contain "FIX_0_45". A null text or key matches nothing.
bool holds(const char *text, const char *key) { return text && key && std::strstr(text, key) != nullptr; }
bool no_tool(const char *name) { return !name[0] || !strcasecmp(name, "none") || !strcasecmp(name, "N"); }

// A catalogue text; false (the reader has shown its box) when missing.
bool text_of(const char *key, std::string &out)
{
  char buf[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(key, buf, PLAN_CATALOGUE)) return false;
  out = buf;
  return true;
}

// "%s %s %s" of the two texts around the name.
void prompt_around(const char *key_1, const char *key_2, const char *name) { planner_message_around(key_1, name, key_2); }

const tool_libref_rec *tool_of(const smart_lists *l, const char *name) { return find_tool_in_list(name, l->tools); }

// The tool of a scheme row; false when the row names none or the library
// lacks it.
bool row_tool(const smart_lists *l, const template_oper *o, double *dia, double *r)
{
  // On false neither *dia nor *r is written, so callers test the result before they read the
  // sizes, mostly by putting this call ahead of the comparisons in one && or || chain.
  const tool_libref_rec *t = no_tool(o->tool_name) ? nullptr : tool_of(l, o->tool_name);
  if (!t) return false;
  *dia = t->tool_dia;
  *r = t->tool_r;
  return true;
}

// Three places can hold a description: the scheme's rows, the known descriptions and the table.
// The table has to be searched too, because a row there may carry a suffix that its scheme row
// does not have.
bool des_taken(const smart_lists *l, const char *des)
{
  for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next)
    if (!std::strcmp(o->oper_des, des)) return true;
  for (const oper_des_entry *e = l->descriptions; e; e = e->next)
    if (!std::strcmp(e->oper_des, des)) return true;
  for (int i = 0; i < l->table->count; i++)
    if (!std::strcmp(l->table->rows[i].oper.oper_des, des)) return true;
  return false;
}

// The prefix with the first number no description holds. The search goes on
// past 100 so that a number is never used twice.
void free_description(const smart_lists *l, const char *prefix, char out[PLAN_OPER_DES_SIZE])
{
  for (int n = 1; n < 100000; n++) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", n);
    // The prefix gives way to the number: the room offered to the copy shrinks by the digits, two
    // bytes for "12", so a long prefix is cut and the strcat still fits in out.
    MY_copy_text(out, PLAN_OPER_DES_SIZE - std::strlen(number), prefix);
    std::strcat(out, number);
    if (!des_taken(l, out)) return;
  }
}

void copy_text(char *dst, size_t size, const char *src) { MY_copy_text(dst, size, src ? src : ""); }

// Made rows go to the end, so the scheme's own rows keep their precedence in the searches that
// take the first match. The link is cleared first because the row becomes the new tail.
void append_scheme_row(template_def *scheme, template_oper *row)
{
  row->next = nullptr;
  template_oper **p = &scheme->template_oper_head;
  while (*p) p = &(*p)->next;
  *p = row;
}

// A new scheme row made from a library tool, added to the scheme's rows.
template_oper *make_scheme_row(const smart_lists *l, const tool_libref_rec *t, int rmf, int take_step,
                               const char *prefix, const char *kind, const char *ref_tool)
{
  // calloc leaves every field not set below at zero or empty text. Once appended, the row belongs
  // to the scheme's list, and the callers hold only a pointer into it.
  template_oper *o = (template_oper *)std::calloc(1, sizeof *o);
  if (!o) return nullptr;
  o->state = 1;
  o->rmf = rmf;
  o->feed = (int)t->cut_feed;
  o->speed = (int)t->speed;
  o->step_or_depth = take_step ? t->step_dis : t->per_cut_depth;
  o->part_stock = PLAN_NO_STOCK;
  o->floor_stock = PLAN_NO_STOCK;
  copy_text(o->serial_text, sizeof o->serial_text, "1");
  // Rows made one after another under one prefix get different numbers, because each is linked
  // into the scheme before the next is named: prefix P gives P1, then P2 when both are free.
  free_description(l, prefix, o->oper_des);
  copy_text(o->oper_name, sizeof o->oper_name, kind);
  copy_text(o->tool_name, sizeof o->tool_name, t->tool_name);
  copy_text(o->ref_tool_name, sizeof o->ref_tool_name, ref_tool);
  append_scheme_row(l->scheme, o);
  return o;
}

bool finishing_name(const char *name) { return std::strchr(name, 'F') || std::strchr(name, 'f'); }

// The library tool of a size for a class: rough and middle rows want a
// name without "F", the others one with it; then the feed decides.
const tool_libref_rec *pick_library_tool(const tool_libref_rec *tools, double dia, double r, int rmf, int larger_feed)
{
  // The name outranks the feed. For class 3 with larger_feed set, a tool "D6F" at feed 800 beats
  // "D6" at feed 1000; between two names that fit equally the feed decides, and on equal feeds the
  // earlier library tool stays. If no name fits, a tool of the right size is still returned, so
  // null means that the size itself is missing.
  const bool want_f = rmf != 1 && rmf != 2;
  const tool_libref_rec *best = nullptr;
  for (const tool_libref_rec *t = tools; t; t = t->next) {
    if (!same(t->tool_dia, dia) || !same(t->tool_r, r)) continue;
    if (!best) {
      best = t;
      continue;
    }
    const bool t_ok = finishing_name(t->tool_name) == want_f, b_ok = finishing_name(best->tool_name) == want_f;
    if (t_ok != b_ok) {
      if (t_ok) best = t;
      continue;
    }
    if (larger_feed ? t->cut_feed > best->cut_feed : t->cut_feed < best->cut_feed) best = t;
  }
  return best;
}

void size_message(double dia, double r)
{
  std::string a, b, c;
  // The chain stops at the first missing text, so the user sees one box about that text and not
  // the size message as well.
  if (!text_of("with_dia_r_and_rmf_get_oper_dat_03:", a) || !text_of("with_dia_r_and_rmf_get_oper_dat_04:", b) ||
      !text_of("with_dia_r_and_rmf_get_oper_dat_05:", c))
    return;
  char line[FRAME_TEXT_BUFSIZE * 4];
  std::snprintf(line, sizeof line, "%s: %.3f, %s: %.3f %s", a.c_str(), dia, b.c_str(), r, c.c_str());
  MY_show_message(line);
}

// The keyword orders of the finishing rules.
const char *const kFixKeys[] = {"FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60", "FIX_0_90", "FIX_00_90", nullptr};
const char *const kZleKeys[] = {"ZLE_45_90", "ZLE_0_90", nullptr};
// In these lists the order is the priority, and the closing nullptr is what ends the keyword loops
// of largest_row and matching_row.
const char *const kFixAreaKeys[] = {"FIX_A_0_45", "FIX_A_0_90", "FIX_A_00_90", nullptr};
const char *const kZleAreaKeys[] = {"ZLE_A_45_90", "ZLE_A_0_90", "ZLE_A_00_90", nullptr};

// Over the keywords in order, the row of the class whose tool is the largest
// (first of equals), no larger than limit when limit > 0.
const template_oper *largest_row(const smart_lists *l, const char *const *keys, int rmf, double limit)
{
  // An earlier keyword wins over a larger tool: with a 4 mm row of FIX_0_45 and a 6 mm row of
  // FIX_0_60 the 4 mm row is returned. Size is compared only among the rows of one keyword. Rows
  // whose tool is absent from the library are passed over without a message.
  for (; *keys; keys++) {
    const template_oper *best = nullptr;
    double best_dia = 0;
    for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
      double d, r;
      if (o->rmf != rmf || !holds(o->oper_name, *keys) || !row_tool(l, o, &d, &r)) continue;
      // A limit of 6 still admits a 6 mm tool stored with a small rounding error; a limit of 0
      // switches the check off.
      if (limit > 0 && d > limit + kSize) continue;
      if (!best || d > best_dia) best = o, best_dia = d;
    }
    if (best) return best;
  }
  return nullptr;
}

// Over the keywords in order, the first row of the class whose tool has
// diameter dia and the wanted shape, else the first of that diameter.
const template_oper *matching_row(const smart_lists *l, const char *const *keys, int rmf, double dia, int bull)
{
  // The fallback on shape is settled within each keyword before the next is tried. For a 6 mm
  // bull-nose, a 6 mm ball row of the first keyword is returned even if the second keyword has a
  // true bull-nose row.
  for (; *keys; keys++) {
    const template_oper *any = nullptr;
    for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
      double d, r;
      if (o->rmf != rmf || !holds(o->oper_name, *keys) || !row_tool(l, o, &d, &r) || !same(d, dia)) continue;
      if (bull ? smart_is_bull(d, r) : smart_is_ball(d, r)) return o;
      if (!any) any = o;
    }
    if (any) return any;
  }
  return nullptr;
}

bool append(const smart_lists *l, const template_oper *o, int new_group)
{
  // A full table is counted here and not treated as an error, so most rules run on to their end
  // and the caller can report the number of refused rows.
  if (init_row_from_scheme_row(l->table, o, new_group)) return true;
  if (l->refused_rows) ++*l->refused_rows;
  return false;
}

operation_row *last_row(const smart_lists *l) { return l->table->count ? &l->table->rows[l->table->count - 1] : nullptr; }

// The radius of a made row of diameter dia after a template row.
double radius_after(const smart_lists *l, const template_oper *templ, double dia)
{
  // The made tool keeps the template's shape. A ball template gives dia / 2, so 6 mm gets 3; a
  // bull-nose or flat one offers its own radius to choose_tool_r_for_dia, which may settle on
  // another. A template without a usable tool, or of neither shape, gives 0.
  double d, r;
  if (!row_tool(l, templ, &d, &r)) return 0;
  if (smart_is_bull(d, r)) return choose_tool_r_for_dia(l->tools, dia, r);
  if (smart_is_ball(d, r)) return dia / 2;
  return 0;
}

}  // namespace

// The two tests are not opposites. At 6 mm a radius of about 2.995 to 3.005 is a ball and one
// below 2.95 a bull-nose, while 2.97 is neither, so code that needs one shape must ask for that
// shape.
int smart_is_ball(double dia, double r) { return std::fabs(dia - 2 * r) <= 0.01; }
int smart_is_bull(double dia, double r) { return dia / 2 > r + 0.05; }

int init_row_from_scheme_row(static_tool_path *table, const template_oper *scheme_row, int new_group)
{
  if (table->count >= PLAN_ROW_MAX) return 0;
  operation_row *row = &table->rows[table->count];
  clear_operation_row(row);
  // The row is a copy, so later changes to its tool, depth or state leave the scheme's template as
  // it was. The copied link is cleared because it would lead into the scheme's list.
  row->oper = *scheme_row;
  row->oper.next = nullptr;
  row->source_oper = (template_oper *)scheme_row;
  // The flag is only ever raised here. With new_group 0 the row keeps whatever group flag the
  // scheme row carried.
  if (new_group) row->oper.new_group = 1;
  /* The same scheme row may be appended twice (selected-surface rows): the
     table's descriptions must stay apart for its menus and a saved scheme. */
  char des[PLAN_OPER_DES_SIZE];
  make_unique_row_des(table, row->oper.oper_des, des);
  copy_text(row->oper.oper_des, sizeof row->oper.oper_des, des);
  table->count++;
  return 1;
}

int find_scheme_row_by_kind(const template_def *scheme, const char *kind, int rmf, const template_oper **out)
{
  // Text rows are accepted from any class, which is why smart_gw_call can pass 0 as the class when
  // it looks for them.
  const bool any_class = holds(kind, "FIX_TEXT");
  for (const template_oper *o = scheme->template_oper_head; o; o = o->next)
    if ((any_class || o->rmf == rmf) && holds(o->oper_name, kind)) {
      *out = o;
      return 1;
    }
  *out = nullptr;
  return 0;
}

int with_dia_r_and_rmf_get_oper_data_only_ge(double dia, double r, int rmf, const char *kind, const smart_lists *l,
                                             const template_oper **out)
{
  // Rows without a usable tool are skipped quietly, and nothing is made, so a caller can probe
  // several classes in turn without raising messages.
  for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
    double d, rr;
    if (o->rmf == rmf && holds(o->oper_name, kind) && row_tool(l, o, &d, &rr) && same(d, dia) && same(rr, r)) {
      *out = o;
      return 1;
    }
  }
  *out = nullptr;
  return 0;
}

int with_dia_r_and_rmf_get_oper_dat(double dia, double r, int rmf, int take_step, int larger_feed, const char *prefix,
                                    const char *kind, const char *ref_tool, const smart_lists *l,
                                    const template_oper **out)
{
  *out = nullptr;
  // A row of the class that names a tool the library lacks ends the search with a message, even
  // when its kind is not the one wanted, since the tool is looked up before the kind is compared.
  // Rows that name no tool are passed over.
  for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
    if (o->rmf != rmf || no_tool(o->tool_name)) continue;
    double d, rr;
    if (!row_tool(l, o, &d, &rr)) {
      prompt_around("with_dia_r_and_rmf_get_oper_dat_01:", "with_dia_r_and_rmf_get_oper_dat_02:", o->tool_name);
      return 0;
    }
    if (same(d, dia) && same(rr, r) && holds(o->oper_name, kind)) {
      *out = o;
      return 1;
    }
  }
  // The made row joins the scheme, so a later call for the same size, class and kind finds it in
  // the loop above and does not make a second one.
  const tool_libref_rec *t = pick_library_tool(l->tools, dia, r, rmf, larger_feed);
  if (!t) {
    size_message(dia, r);
    return 0;
  }
  template_oper *made = make_scheme_row(l, t, rmf, take_step, prefix, kind, ref_tool);
  if (!made) {
    MY_show_catalogue_text("with_dia_r_and_rmf_get_oper_dat_06:", PLAN_CATALOGUE);
    return 0;
  }
  *out = made;
  return 1;
}

double ask_tool_r_extreme_for_dia(const tool_libref_rec *tools, int smallest, double dia)
{
  // The flag is needed because 0 is a real radius, that of a flat tool, and so cannot mark
  // "nothing seen yet". For the same reason a result of 0 can mean either a flat tool or no tool
  // at all.
  bool found = false;
  double best = 0;
  for (const tool_libref_rec *t = tools; t; t = t->next) {
    if (!same(t->tool_dia, dia) || smart_is_ball(t->tool_dia, t->tool_r)) continue;
    if (!found || (smallest ? t->tool_r < best : t->tool_r > best)) best = t->tool_r;
    found = true;
  }
  return best;
}

static bool library_has(const tool_libref_rec *tools, double dia, double r)
{
  for (const tool_libref_rec *t = tools; t; t = t->next)
    if (same(t->tool_dia, dia) && same(t->tool_r, r)) return true;
  return false;
}

double choose_tool_r_for_dia(const tool_libref_rec *tools, double dia, double r)
{
  // For 10 mm and a wanted radius of 2 that the library lacks, the answer is 1.0 if a 10 mm tool
  // with that radius exists; for 3 mm it is 1.5 straight away. The dia / 2 results are not checked
  // against the library, so a missing ball tool shows up only when a row is made from it.
  if (library_has(tools, dia, r)) return r;
  if (dia < 4) return dia / 2;
  if (library_has(tools, dia, 1.0)) return 1.0;
  if (library_has(tools, dia, 0.5)) return 0.5;
  return dia / 2;
}


int smart_gw_call(const smart_lists *l, const face_angle_record *classes, int bull)
{
  bool finish_fix = false;
  if (classes && classes->count[ANG_0_60_FACE] > 0) {
    // The middle row is optional and is never made. The finishing row is required: without one of
    // at most 6 mm, a 4 mm ball row of radius 2 is made, and failing that the rule stops.
    const template_oper *mid = largest_row(l, kFixKeys, 2, 6);
    if (mid) append(l, mid, 1);
    const template_oper *fin = largest_row(l, kFixKeys, 3, 6);
    std::string prefix;
    if (!fin && (!text_of("smart_gw_call_03:", prefix) ||
                 !with_dia_r_and_rmf_get_oper_dat(4, 2, 3, 1, 1, prefix.c_str(), "FIX_0_60", "none", l, &fin)))
      return 0;
    append(l, fin, 1);
    finish_fix = true;
  }
  const template_oper *edm = nullptr;
  // Starting below zero lets even a tool of diameter 0 be chosen; the strict comparison keeps the
  // first of equal diameters.
  double best = -1;
  for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
    double d, r;
    if (o->rmf == 3 && holds(o->oper_name, "ZLE_EDM") && row_tool(l, o, &d, &r) && d > best) edm = o, best = d;
  }
  std::string prefix;
  if (!edm && (!text_of("smart_gw_call_04:", prefix) ||
               !with_dia_r_and_rmf_get_oper_dat(6, bull ? 0.5 : 0, 3, 0, 1, prefix.c_str(), "ZLE_EDM", "none", l, &edm)))
    return 0;
  // The EDM row joins the group opened by the finishing row above, and opens its own only when
  // there were no such faces to finish.
  append(l, edm, !finish_fix);
  const template_oper *text = nullptr;
  if (find_scheme_row_by_kind(l->scheme, "FIX_TEXT", 0, &text)) append(l, text, 1);
  return 1;
}

int add_face_a_all_ope(const smart_lists *l, double dia, double r, int rmf, const template_oper **out)
{
  // This routine only picks a row; appending it is left to the caller. An exact size ends the
  // search at once, next comes the smallest radius of the wanted diameter, then the largest tool
  // of any diameter. Asked for 10 with radius 1, rows of 12/0, 10/2 and 10/0.5 give 10/0.5, so the
  // caller must not assume it got the size it asked for.
  const template_oper *largest = nullptr, *of_dia = nullptr;
  double largest_dia = 0, smallest_r = 0;
  *out = nullptr;
  for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
    if (o->rmf != rmf || !holds(o->oper_name, "FACE_A_ALL")) continue;
    double d, rr;
    if (!row_tool(l, o, &d, &rr)) {
      prompt_around("add_face_a_all_ope_01:", "add_face_a_all_ope_02:", o->tool_name);
      return 0;
    }
    if (!largest || d > largest_dia) largest = o, largest_dia = d;
    if (same(d, dia) && (!of_dia || rr < smallest_r)) {
      of_dia = o, smallest_r = rr;
      if (same(rr, r)) {
        *out = o;
        return 1;
      }
    }
  }
  *out = of_dia ? of_dia : largest;
  return *out != nullptr;
}

namespace {

double largest_electrode_height(const elec_cam_data *list)
{
  double h = 0;
  for (const elec_cam_data *e = list; e; e = e->next) {
    // Electrodes flagged elec_no_base and directions outside 1 to 3 do not count. The sign of the
    // direction is dropped, as the extent along an axis is the same both ways. If nothing counts,
    // the height is 0.
    if (e->elec_data.elec_no_base) continue;
    int axis = std::abs(e->elec_data.elec_dir);
    if (axis < 1 || axis > 3) continue;
    int k = 3 - axis;   // 1 -> z, 2 -> y, 3 -> x
    h = std::fmax(h, e->elec_data.elec_box_max[k] - e->elec_data.elec_box_min[k]);
  }
  return h;
}

// A setting the rules have a default for (a missing key gives it quietly,
// a value that is no number or lies outside lo..hi gives it with a word).
double config_or(const char *key, double lo, double hi, double fallback)
{
  double value = fallback;
  plan_optional_setting(key, &value, lo, hi, fallback);
  return value;
}

// Appends under the rule's group flag: the first row of a rule gets a new
// group unless one was set before.
void append_grouped(const smart_lists *l, const template_oper *o, int *group_set)
{
  append(l, o, !*group_set);
  *group_set = 1;
}

}  // namespace

int add_edm_bottom_and_side_ope(const smart_lists *l, const elec_cam_data *electrodes, int gw, double width,
                                double dia, int *group_set)
{
  std::string prefix;
  if (!text_of("add_edm_bottom_and_side_ope_01:", prefix)) return 1;
  const double L = config_or("smart_path_edm_side_divide_layer_depth:", 0.0, 1e5, 18.0);
  const double h = largest_electrode_height(electrodes);
  bool bottom = false, bottom_side_class = false;
  // PLAN_E_BOT is tried only for a negative width, and before FACE_E_BOT. The first kind that
  // yields a row ends the search, but within that kind a row of each matching class is taken.
  const char *kinds[2] = {width < 0 ? "PLAN_E_BOT" : nullptr, "FACE_E_BOT"};
  for (int k = 0; k < 2 && !bottom; k++) {
    if (!kinds[k]) continue;
    for (int rmf = 4; rmf <= 6; rmf++) {
      // Classes 5 and 6 are considered only while the tallest electrode stays below the layer
      // limit L; from L upwards only class 4 may supply the bottom row.
      if (rmf > 4 && h >= L) continue;
      const template_oper *o;
      if (!with_dia_r_and_rmf_get_oper_data_only_ge(dia, 0, rmf, kinds[k], l, &o)) continue;
      append_grouped(l, o, group_set);
      bottom = true;
      if (rmf > 4) bottom_side_class = true;
    }
  }
  if (!bottom) {
    const template_oper *o;
    if (!with_dia_r_and_rmf_get_oper_dat(dia, 0, 4, 0, 0, prefix.c_str(), "FACE_E_BOT", "none", l, &o)) return 0;
    append_grouped(l, o, group_set);
    if (operation_row *row = last_row(l)) row->oper.state = 0, row->oper.smart = 1;
  }
  // A bottom row of class 5 or 6 on a low electrode ends the rule here, so no side row follows it.
  if (bottom_side_class && h < L) return 1;
  const bool whole = h < L || gw;
  const char *kind = whole ? "FACE_EDM" : "PLAN_EDM";
  // The height is split into equal layers, each share below L, and 0.5 is added to the share. With
  // L 18 and h 40, floor(40 / 18) + 1 is 3 layers, so the depth is 13.333 + 0.5 = 13.833. At h 18
  // exactly there are already 2 layers of 9.5.
  const double layer = whole ? 0 : h / (std::floor(h / L) + 1) + 0.5;
  bool side = false;
  // Each of these classes that has a fitting flat-tool row contributes one; a class 6 row is made
  // from the library only when none of them does.
  for (int rmf : {3, 5, 6}) {
    const template_oper *o;
    if (!with_dia_r_and_rmf_get_oper_data_only_ge(dia, 0, rmf, kind, l, &o)) continue;
    append_grouped(l, o, group_set);
    if (!whole) last_row(l)->oper.step_or_depth = layer;
    side = true;
  }
  if (!side) {
    const template_oper *o;
    if (!with_dia_r_and_rmf_get_oper_dat(dia, 0, 6, 0, 0, prefix.c_str(), kind, "none", l, &o)) return 0;
    append_grouped(l, o, group_set);
    operation_row *row = last_row(l);
    row->oper.smart = 1;
    if (!whole) row->oper.step_or_depth = layer;
  }
  return 1;
}

int add_fix_sur_ope(const smart_lists *l, const char *tool_name)
{
  // The setting is cut to a whole number, so 2.7 asks for 2 rows. A missing key gives 0, which
  // leaves the rule unused.
  int n = (int)config_or("smart_path_master_f_insert_sur_oper_type:", -1e6, 1e6, 0);
  /* No selected-surface rows wanted is not a failure of the rebuild. */
  if (n <= 0) return 1;
  if (n > 5) n = 5;
  const tool_libref_rec *t = tool_of(l, tool_name);
  if (!t) {
    prompt_tool_lib_not_too(tool_name);
    return 0;
  }
  const template_oper *largest = nullptr, *of_dia = nullptr;
  double largest_dia = 0;
  for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
    if (!holds(o->oper_name, "FIX_SEL_SUR")) continue;
    double d, r;
    if (!row_tool(l, o, &d, &r)) {
      prompt_tool_lib_not_too(o->tool_name);
      return 0;
    }
    if (!largest || d > largest_dia) largest = o, largest_dia = d;
    // The last row of the diameter is kept, unless a row naming the very same tool turns up: that
    // one ends the search, so no later row can replace it.
    if (same(d, t->tool_dia)) of_dia = o;
    if (!strcasecmp(o->tool_name, t->tool_name)) break;
  }
  // A scheme with no FIX_SEL_SUR row does not use this rule, which counts as success. Beyond that
  // test the largest row has no further use here.
  if (!largest) return 1;
  std::string prefix;
  if (!of_dia && !text_of("add_fix_sur_ope_01:", prefix)) return 0;
  // A scheme row of the diameter is appended n times, and init_row_from_scheme_row keeps the
  // descriptions apart. Without one, each round makes a new scheme row, so asking for 3 adds 3
  // rows to the scheme as well as to the table.
  for (int i = 0; i < n; i++) {
    const template_oper *o = of_dia;
    if (!o) {
      o = make_scheme_row(l, t, 3, 1, prefix.c_str(), "FIX_SEL_SUR", "none");
      if (!o) {
        MY_show_catalogue_text("add_fix_sur_ope_02:", PLAN_CATALOGUE);
        return 0;
      }
    }
    if (!append(l, o, 0)) return 1;
    // The scheme row may name another tool of the same diameter, so the table's copy is set to the
    // tool the caller asked for.
    copy_text(last_row(l)->oper.tool_name, PLAN_TOOL_NAME_SIZE, t->tool_name);
  }
  return 1;
}

int add_qj_ope(const smart_lists *l, int switched_off, int wanted, double c, int mode)
{
  std::string prefix;
  if (!text_of("add_qj_ope_01:", prefix)) return 0;
  if (!wanted) return 1;
  const char *const keys[] = {"ZLE_QJ", "FACE_QJ"};
  const template_oper *largest = nullptr, *near = nullptr;
  double largest_dia = 0;
  for (const char *key : keys) {
    const template_oper *pick = nullptr;
    double pick_dia = 0;
    for (const template_oper *o = l->scheme->template_oper_head; o; o = o->next) {
      if (o->rmf != 3 || !holds(o->oper_name, key)) continue;
      double d, r;
      if (!row_tool(l, o, &d, &r)) {
        prompt_tool_lib_not_too(o->tool_name);
        return 0;
      }
      if (!largest || d > largest_dia) largest = o, largest_dia = d;
      // Rows larger than c are no candidates for near, but they have already been weighed for
      // largest, which serves as the model when nothing near is usable.
      if (near || d > c + kSize) continue;
      if (same(d, c)) near = o;
      else if (!pick || d < pick_dia) pick = o, pick_dia = d;
    }
    if (!near) near = pick;
    if (near) break;
  }
  bool appended = false;
  if (near) {
    double d, r;
    row_tool(l, near, &d, &r);
    // Take c = 5 and a single scheme row of 4 mm. Modes 0 and 1 append that row; mode 2 turns it
    // down and goes on below to make a 5 mm row after it.
    if (mode != 2 || same(d, c)) appended = append(l, near, 0);
  }
  const template_oper *made = nullptr;
  if (!appended && largest) {
    // With only an 8 mm row and c = 5, mode 0 accepts the 8 mm row as it is. The other modes make
    // a 5 mm row of radius 0 with that row's kind, using its description as the prefix for the new
    // one.
    if (mode == 0) {
      appended = append(l, largest, 0);
    } else {
      if (!with_dia_r_and_rmf_get_oper_dat(c, 0, 3, 0, 1, largest->oper_des, largest->oper_name, "none", l, &made))
        return 0;
      appended = append(l, made, 0);
    }
  } else if (!appended && !switched_off) {
    // Reached when the scheme has no such row at all. A rule that is switched off makes nothing
    // here, whereas an existing row is still appended and then given state 0 below.
    if (!with_dia_r_and_rmf_get_oper_dat(c, 0, 3, 0, 1, prefix.c_str(), "ZLE_QJ", "none", l, &made)) return 0;
    appended = append(l, made, 0);
  }
  if (appended && switched_off) last_row(l)->oper.state = 0;
  return 1;
}

namespace {

// The FIX and ZLE area rows for a diameter and shape; tool_name given: that
// tool's sizes for made rows and its name in every appended row.
int area_rows(const smart_lists *l, int bull, int rmf, double dia, double r_given, const char *tool_name,
              const char *ref_tool, char *out_tool)
{
  auto finish_row = [&](const template_oper *o, int new_group) {
    // After a refusal the last row of the table is an older one, so the tool name is written only
    // when the append succeeded.
    if (!append(l, o, new_group)) return;
    if (tool_name) copy_text(last_row(l)->oper.tool_name, PLAN_TOOL_NAME_SIZE, tool_name);
  };
  // With a named tool the radius is that tool's own, which ensures that the library search for a
  // made row can find the size. Otherwise it follows the template's shape, or the wanted shape
  // when there is no template.
  auto made_r = [&](const template_oper *templ) { return tool_name ? r_given : radius_after(l, templ, dia); };
  auto own_r = [&]() { return tool_name ? r_given : bull ? choose_tool_r_for_dia(l->tools, dia, 1.0) : dia / 2; };
  bool fix = false;
  const template_oper *o = matching_row(l, kFixAreaKeys, rmf, dia, bull);
  if (o) {
    finish_row(o, 1);
    // Filled only when a scheme row matched. For a made row, or none, the caller's buffer keeps
    // what it held, so it needs a defined value before the call.
    if (out_tool) copy_text(out_tool, PLAN_TOOL_NAME_SIZE, last_row(l)->oper.tool_name);
    fix = true;
  } else {
    // No row has the diameter, so the largest area row of the class, with no size limit, lends its
    // kind and description to a made one. Without such a row only class 3 makes one from defaults;
    // other classes go on without a FIX row and still succeed.
    const template_oper *templ = largest_row(l, kFixAreaKeys, rmf, 0);
    const template_oper *made = nullptr;
    std::string prefix;
    if (templ) {
      if (!with_dia_r_and_rmf_get_oper_dat(dia, made_r(templ), rmf, 1, 1, templ->oper_des, templ->oper_name, "none",
                                           l, &made))
        return 0;
    } else if (rmf == 3) {
      if (!text_of("add_area_fix_and_zl_01:", prefix) ||
          !with_dia_r_and_rmf_get_oper_dat(dia, own_r(), rmf, 1, 1, prefix.c_str(), "FIX_0_45", "none", l, &made))
        return 0;
    }
    if (made) finish_row(made, 1), fix = true;
  }
  o = matching_row(l, kZleAreaKeys, rmf, dia, bull);
  if (o) {
    // The ZLE row shares the group of the FIX row and opens a new group only when no FIX row was
    // found or made.
    finish_row(o, !fix);
    // The caller's reference tool replaces an existing one only. A scheme row that has none stays
    // without it, since the test reads the scheme row and not the table's copy.
    if (o->ref_tool_name[0]) copy_text(last_row(l)->oper.ref_tool_name, PLAN_REF_TOOL_NAME_SIZE, ref_tool);
    return 1;
  }
  const template_oper *templ = largest_row(l, kZleAreaKeys, rmf, 0);
  const template_oper *made = nullptr;
  std::string prefix;
  if (templ) {
    if (!with_dia_r_and_rmf_get_oper_dat(dia, made_r(templ), rmf, 1, 1, templ->oper_des, templ->oper_name, "none", l,
                                         &made))
      return 0;
  } else if (rmf == 3) {
    if (!text_of("add_area_fix_and_zl_02:", prefix) ||
        !with_dia_r_and_rmf_get_oper_dat(dia, own_r(), rmf, 0, 1, prefix.c_str(), "ZLE_45_90", ref_tool, l, &made))
      return 0;
  }
  if (made) finish_row(made, !fix);
  return 1;
}

}  // namespace

int add_area_fix_and_zl(const smart_lists *l, int bull, int rmf, double dia, const char *ref_tool, char *out_tool)
{
  // The null tool name makes area_rows work out the radius itself and keep each row's own tool, so
  // the 0 passed as radius is never read.
  return area_rows(l, bull, rmf, dia, 0, nullptr, ref_tool, out_tool);
}

int add_area_fix_and_zle_use_tool_nam(const smart_lists *l, int bull, int rmf, const char *tool_name,
                                      const char *ref_tool, char *out_tool)
{
  const tool_libref_rec *t = tool_of(l, tool_name);
  if (!t) {
    prompt_tool_lib_not_too(tool_name);
    return 0;
  }
  // Both sizes and the name come from the library record, so made rows and the names written into
  // the table agree with the library's own spelling.
  return area_rows(l, bull, rmf, t->tool_dia, t->tool_r, t->tool_name, ref_tool, out_tool);
}
