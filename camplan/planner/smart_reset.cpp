// The smart re-set of the operation table: the scheme's leading rough rows,
// then a second rough tool when the narrowest gap or the smallest fillet
// asks for one, and the middle, finishing, EDM, corner-cleaning and flow
// rows sized to it, taken from the scheme or made from the tool library.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "planner_core.h"
#include "smart_rules.h"

namespace {

bool holds(const char *text, const char *key) { return std::strstr(text, key) != nullptr; }
bool same(double a, double b) { return std::fabs(a - b) <= 0.001; }
void copy_text(char *dst, size_t size, const char *src) { MY_copy_text(dst, size, src); }
// An empty name, "none" and "N" in either case stand for a row without a tool; such rows are left
// out of the searches by diameter.
bool no_tool(const char *name) { return !name[0] || !strcasecmp(name, "none") || !strcasecmp(name, "N"); }

// The order is a ranking: largest and matching go on to the next keyword when the earlier one gave
// no row. The closing nullptr ends their loops.
const char *const kFixKeys[] = {"FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60", "FIX_0_90", "FIX_00_90", nullptr};
const char *const kZleKeys[] = {"ZLE_45_90", "ZLE_0_90", nullptr};

// Adds a value to an ascending list of distinct values (within 0.02).
void add_distinct(double v, double *list, int *count)
{
  for (int i = 0; i < *count; i++)
    if (std::fabs(list[i] - v) <= 0.02) return;
  // Once the list is full, further values are dropped.
  if (*count >= PLAN_SMART_VALUE_MAX) return;
  list[(*count)++] = v;
  // Sorting after each insertion keeps the smallest value at index 0, which the callers read as
  // the narrowest gap or smallest fillet.
  std::sort(list, list + *count);
}

// The first of the sizes not above the limit; 0 when none.
double first_size_not_above(double limit, const double *sizes, int n)
{
  // The sizes must be in descending order, so that the first that fits is the largest that fits. A
  // limit of 3.7 gives 3 from kRoughSizes; 1.8 gives 0 there but 1.5 from kSmallSizes.
  for (int i = 0; i < n; i++)
    if (limit >= sizes[i]) return sizes[i];
  return 0;
}

const double kRoughSizes[] = {6, 4, 3, 2};
const double kSmallSizes[] = {6, 4, 3, 2, 1.5};

// One run of the rebuild: its lists and the values worked out.
struct Run {
  const smart_lists *l;
  const smart_inputs *in;
  const elec_cam_data *electrodes;
  const face_angle_record *classes;
  smart_measures m;
  std::string prefix[13];   // with_smart_template_re_set_tool_pat_01.._12 (09 unused)
  // min_dia is the smallest diameter for middle and finishing work, 4 unless a setting replaces
  // it. d0 is the first tool's diameter, o the second rough tool's (0 means none), and f the
  // narrowest gap less the side stock on both sides and 0.2.
  double min_dia = 4, d0 = 0, side = 0, o = 0, f = 0;
  // narrow says the first tool does not fit the narrowest gap; bull picks bull-nose over ball
  // shapes. group_set is on once a face or EDM row has opened a group that later rows join,
  // qj_done once common_rows has added corner cleaning.
  int narrow = 0, bull = 0, has_edge_areas = 0, has_second = 0, qj_done = 0, group_set = 0;
  // Names of the first, second and third rough tools. Later cavity rows take them as their
  // reference tool.
  std::string first_tool, t2, t3;

  // A refused row is counted but does not stop the rebuild. Callers that go on to change last()
  // must check the result first, since the last row would otherwise be an earlier one.
  bool append(const template_oper *row, int new_group)
  {
    if (init_row_from_scheme_row(l->table, row, new_group)) return true;
    if (l->refused_rows) ++*l->refused_rows;
    return false;
  }
  operation_row *last() { return &l->table->rows[l->table->count - 1]; }
  const char *last_tool() { return l->table->count ? last()->oper.tool_name : ""; }
  bool tool(const template_oper *row, double *d, double *r) const
  {
    return !no_tool(row->tool_name) && ask_tool_dia_r_by_name(row->tool_name, l->tools, d, r);
  }
  // A false result makes the callers give up the rebuild, unlike a refused append.
  bool get(double dia, double r, int rmf, int step, const char *prefix_text, const char *kind, const char *ref,
           const template_oper **out) const
  {
    return with_dia_r_and_rmf_get_oper_dat(dia, r, rmf, step, 1, prefix_text, kind, ref, l, out) != 0;
  }
  // Over the keywords in order, the row of the class with the largest tool
  // (first of equals), not above limit when limit > 0.
  const template_oper *largest(const char *const *keys, int rmf, double limit, double *dia_out = nullptr) const
  {
    // A keyword earlier in the list wins even if a later one has a larger tool: a diameter 4 row
    // of FIX_0_45 is taken before a diameter 6 row of FIX_0_60.
    for (; *keys; keys++) {
      const template_oper *best = nullptr;
      double best_dia = 0;
      for (const template_oper *row = l->scheme->template_oper_head; row; row = row->next) {
        double d, r;
        // tool() stands last because it fills d and r, which the lines below read; rows without a
        // known tool drop out here.
        if (row->rmf != rmf || !holds(row->oper_name, *keys) || !tool(row, &d, &r)) continue;
        if (limit > 0 && d > limit + 0.001) continue;
        if (!best || d > best_dia) best = row, best_dia = d;
      }
      if (best) {
        if (dia_out) *dia_out = best_dia;
        return best;
      }
    }
    return nullptr;
  }
  // Over the keywords in order: the first row of the class with tool
  // diameter dia and the shape BULL asks, else the first of that diameter.
  const template_oper *matching(const char *const *keys, int rmf, double dia) const
  {
    for (; *keys; keys++) {
      const template_oper *any = nullptr;
      for (const template_oper *row = l->scheme->template_oper_head; row; row = row->next) {
        double d, r;
        if (row->rmf != rmf || !holds(row->oper_name, *keys) || !tool(row, &d, &r) || !same(d, dia)) continue;
        if (bull ? smart_is_bull(d, r) : smart_is_ball(d, r)) return row;
        if (!any) any = row;
      }
      if (any) return any;
    }
    return nullptr;
  }
  // Corner radius for a tool of diameter dia shaped like the template's. A ball tool gives half of
  // dia, so 4 gives 2; a bull-nose one asks the library for a radius based on its own; other
  // shapes give 0.
  double radius_after(const template_oper *templ, double dia) const
  {
    double d, r;
    if (!tool(templ, &d, &r)) return 0;
    if (smart_is_bull(d, r)) return choose_tool_r_for_dia(l->tools, dia, r);
    return smart_is_ball(d, r) ? dia / 2 : 0;
  }
  // The text row is optional: a scheme without one, or a refused row, still counts as success.
  // That lets callers end with this call as their result.
  bool fix_text_row()
  {
    const template_oper *row;
    if (find_scheme_row_by_kind(l->scheme, "FIX_TEXT", 0, &row)) append(row, 1);
    return true;
  }
};

bool read_prefixes(Run &run)
{
  for (int i = 1; i <= 12; i++) {
    // Text 09 is a notice that graphite_rows reads itself when it has to show it, so a run does
    // not depend on it here.
    if (i == 9) continue;
    char key[64], text[FRAME_TEXT_BUFSIZE];
    std::snprintf(key, sizeof key, "with_smart_template_re_set_tool_pat_%02d:", i);
    if (!read_lang_text(key, text, PLAN_CATALOGUE)) return false;
    run.prefix[i] = text;
  }
  return true;
}

bool text_of(const char *key, std::string &out)
{
  char buf[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(key, buf, PLAN_CATALOGUE)) return false;
  out = buf;
  return true;
}

// Middle or finishing rows of one family (FIX or ZLE) for diameter a: the
// matching row, else one made after the family's largest row when that is
// not below MIN, else (made_prefix given, no row of the family at all) a
// row of the family's own kind. Answers -1 on failure, else whether a row
// was appended.
int family_rows(Run &run, const char *const *keys, int rmf, double a, int step, int new_group, const char *made_prefix,
                const char *made_kind, double made_r, bool check_min)
{
  const template_oper *row = run.matching(keys, rmf, a);
  if (!row) {
    double big = 0;
    const template_oper *templ = run.largest(keys, rmf, 0, &big);
    if (templ) {
      // The family exists but its largest tool is below the minimum diameter, so no row is made
      // and the run goes on. The made_prefix branch is for schemes with no row of the family.
      if (check_min && big < run.min_dia - 0.01) return 0;
      // The new row takes over the description and kind of the family's largest row, with diameter
      // a and a radius of the same shape. After a ball tool of 6, an a of 4 asks for radius 2.
      if (!run.get(a, run.radius_after(templ, a), rmf, step, templ->oper_des, templ->oper_name, "none", &row))
        return -1;
    } else if (made_prefix) {
      if (!run.get(a, made_r, rmf, step, made_prefix, made_kind, "none", &row)) return -1;
    } else {
      return 0;
    }
  }
  // A refused row answers 0 like a missing one, so the caller lets the next row open the group
  // instead.
  return run.append(row, new_group) ? 1 : 0;
}

int smart_call_1(Run &run)
{
  // Used when no second rough tool is needed. The rows keep the sizes the scheme has, and a
  // diameter 6 tool is asked for where a finishing or corner row is missing.
  std::string t1, t2, t3, t4, t5;
  if (!text_of("smart_call_1_03:", t3) || !text_of("smart_call_1_04:", t4) || !text_of("smart_call_1_05:", t5))
    return 0;
  const template_oper *row = run.largest(kFixKeys, 2, 0);
  bool mid_fix = row && run.append(row, 1);
  // The ZLE row opens a group of its own only if no FIX row was appended before it to open one.
  if ((row = run.largest(kZleKeys, 2, 0))) run.append(row, !mid_fix);
  bool made = false;
  // Finishing FIX tools above diameter 6 are passed over; if none is left, a row with diameter 6
  // and radius 3 is asked for.
  row = run.largest(kFixKeys, 3, 6);
  if (!row) {
    if (!run.get(6, 3, 3, 1, t3.c_str(), "FIX_0_60", "none", &row)) return 0;
    made = true;
  }
  run.append(row, 1);
  row = run.largest(kZleKeys, 3, 0);
  if (row) {
    // The ZLE row joins the group of a FIX row found in the scheme, but opens a new one after a
    // FIX row that had to be made.
    run.append(row, made);
  } else {
    if (!run.get(6, 3, 3, 0, t4.c_str(), "ZLE_45_90", "none", &row)) return 0;
    run.append(row, 0);
  }
  // row is now the ZLE finishing row, found or made, so its tool is the one passed on.
  if (!add_fix_sur_ope(run.l, row->tool_name)) return 0;
  if (run.has_edge_areas) {
    const template_oper *qj = nullptr;
    for (const char *key : {"ZLE_QJ", "FACE_QJ"}) {
      double best = 0;
      for (const template_oper *o = run.l->scheme->template_oper_head; o; o = o->next) {
        double d, r;
        if (o->rmf != 3 || !holds(o->oper_name, key) || !run.tool(o, &d, &r)) continue;
        // The choice turns with qj_done: after corner cleaning with the first tool the smallest
        // tool is wanted, otherwise the largest. ZLE_QJ rows rank before FACE_QJ rows.
        if (!qj || (run.qj_done ? d < best : d > best)) qj = o, best = d;
      }
      if (qj) break;
    }
    if (qj) {
      // When common_rows already added a corner row, this further one gets state 0. The test of
      // append comes first, so that last() is the row just added.
      if (run.append(qj, 1) && run.qj_done) run.last()->oper.state = 0;
    } else if (!run.qj_done) {
      if (!run.get(6, 0, 3, 0, t5.c_str(), "ZLE_QJ", "none", &qj)) return 0;
      run.append(qj, 1);
    }
  }
  return run.fix_text_row();
}

int smart_call_2(Run &run)
{
  std::string t3, t4;
  if (!text_of("smart_call_2_03:", t3) || !text_of("smart_call_2_04:", t4)) return 0;
  // Used when the second rough tool is the last one needed: middle, finishing and corner rows are
  // all asked for in its diameter.
  const double o = run.o;
  int mid_fix = family_rows(run, kFixKeys, 2, o, 1, 1, nullptr, nullptr, 0, false);
  if (mid_fix < 0) return 0;
  if (family_rows(run, kZleKeys, 2, o, 0, !mid_fix, nullptr, nullptr, 0, false) < 0) return 0;
  // Radius for finishing rows made without a template: one from the library based on 1.0 for
  // bull-nose tools, otherwise a ball, so o = 4 gives 2.
  const double own_r = run.bull ? choose_tool_r_for_dia(run.l->tools, o, 1.0) : o / 2;
  if (family_rows(run, kFixKeys, 3, o, 1, 1, t3.c_str(), "FIX_0_45", own_r, false) < 0) return 0;
  int zle = family_rows(run, kZleKeys, 3, o, 0, 0, t4.c_str(), "ZLE_45_90", own_r, false);
  if (zle < 0) return 0;
  // A zle of 1 means that row was the last one appended, so last_tool() is its tool.
  if (zle && !add_fix_sur_ope(run.l, run.last_tool())) return 0;
  if (!add_qj_ope(run.l, run.qj_done, run.has_edge_areas, o, 1)) return 0;
  return run.fix_text_row();
}

// n is the third rough diameter, a the diameter the finishing rows were made for, and t4 the tool
// of the last of them, empty if there was none.
int smart_call_3(Run &run, double n, double a, const std::string &t4)
{
  std::string t1, t2;
  if (!text_of("smart_call_3_01:", t1) || !text_of("smart_call_3_02:", t2)) return 0;
  char out[PLAN_TOOL_NAME_SIZE] = "";
  // other_rows makes a larger than n when n is below the minimum diameter. With a minimum of 4, o
  // = 6 and n = 3, finishing ran with 6, and the areas it left get middle and finishing rows with
  // 3.
  if (n < a) {
    if (!add_area_fix_and_zl(run.l, run.bull, 2, n, t4.c_str(), out)) return 0;
    if (run.l->table->count) run.last()->oper.new_group = 1;
    if (!add_area_fix_and_zl(run.l, run.bull, 3, n, t4.c_str(), out)) return 0;
  }
  // out stays empty when the area rows were not asked for or named no tool; the finishing tool is
  // then the reference.
  const std::string ref = out[0] ? out : t4;
  double h = 0;
  if (run.m.radius_count > 0) {
    // radii[0] is the smallest fillet. The tests overlap and the first wins, so 1.49 gives a tool
    // of 3 and 1.2 one of 2. Other radii leave h at 0 and get no flow row.
    const double v = run.m.radii[0];
    if (v > 1.48 && v < 2) h = 3;
    else if (v > 0.98 && v < 1.5) h = 2;
  }
  const template_oper *row;
  bool flow = false;
  // With n above h, the fillet tool first clears what the larger tool left, then the flow row
  // follows. With n equal to h that size has already run, so the flow row alone is added; a
  // smaller n adds neither.
  if (h > 0 && n > h) {
    if (!run.get(h, h / 2, 2, 0, t1.c_str(), "CAV_A_ALL", ref.c_str(), &row)) return 0;
    run.append(row, 1);
    char unused[PLAN_TOOL_NAME_SIZE] = "";
    if (!add_area_fix_and_zle_use_tool_nam(run.l, run.bull, 3, row->tool_name, ref.c_str(), unused)) return 0;
    flow = true;
  } else if (h > 0 && same(n, h)) {
    flow = true;
  }
  if (flow) {
    if (!run.get(h, h / 2, 3, 1, t2.c_str(), "FIX_FLOW", "none", &row)) return 0;
    run.append(row, 0);
  }
  return run.fix_text_row();
}

// Steps for graphite electrodes with a second rough tool.
int graphite_rows(Run &run)
{
  // k is the third rough diameter, 0 for none. It is needed when the second tool is still wider
  // than the narrowest gap: o = 6 and f = 3.4 give k = 3.
  double k = 0;
  if (run.narrow && run.o > run.f) k = first_size_not_above(run.f, kSmallSizes, 5);
  const template_oper *row;
  if (k > 0) {
    if (!run.get(k, 0, 1, 0, run.prefix[4].c_str(), "CAV_EDM", run.t2.c_str(), &row)) return 0;
    run.append(row, 0);
    run.t3 = row->tool_name;
  }
  if (run.classes && run.classes->count[ANG_0_60_FACE] > 0) {
    if (run.m.radius_count == 0) {
      if ((row = run.largest(kFixKeys, 2, 6))) run.append(row, 0);
      if (!(row = run.largest(kFixKeys, 3, 6)) &&
          !run.get(4, 2, 3, 1, run.prefix[5].c_str(), "FIX_0_60", "none", &row))
        return 0;
      run.append(row, 0);
    } else {
      const double v = run.m.radii[0];
      double w;
      // The last rough tool already fits the smallest fillet, so its diameter serves for the
      // middle and finishing rows and no further cavity row is needed.
      if ((k > 0 && v >= k / 2) || (k == 0 && v >= run.o / 2)) {
        w = k > 0 ? k : run.o;
      } else {
        // Largest size whose radius does not exceed the fillet, with 2 as the floor. For o = 6, no
        // k and a fillet of 2.5, the test above fails (2.5 < 3) and w becomes 4.
        w = v >= 3 ? 6 : v >= 2 ? 4 : v >= 1.5 ? 3 : 2;
        // Below 1 even the diameter 2 tool is too large for the fillet. The user gets a notice in
        // the listing window and the run goes on with 2.
        if (v < 1) {
          std::string notice;
          if (text_of("with_smart_template_re_set_tool_pat_09:", notice)) {
            MY_write_listing_window("\n\n");
            MY_write_listing_window(notice.c_str());
          }
        }
        const std::string &ref = k > 0 ? run.t3 : run.t2;
        if (!run.get(w, w / 2, 1, 0, run.prefix[6].c_str(), "CAV_A_ALL", ref.c_str(), &row)) return 0;
        run.append(row, 0);
      }
      for (int rmf : {2, 3}) {
        const template_oper *pick = nullptr;
        bool exact = false;
        // The first keyword with a usable row decides. Within it a ball tool of diameter w ends
        // the search; otherwise the smallest tool up to 6 remains as the pattern for a new row.
        for (const char *const *key = kFixKeys; *key && !pick; key++) {
          double best = 0;
          for (const template_oper *o = run.l->scheme->template_oper_head; o; o = o->next) {
            double d, r;
            if (o->rmf != rmf || !holds(o->oper_name, *key) || !run.tool(o, &d, &r) || d > 6.001) continue;
            if (same(d, w) && same(r, w / 2)) {
              pick = o, exact = true;
              break;
            }
            if (!pick || d < best) pick = o, best = d;
          }
        }
        if (pick && !exact) {
          // pick is both pattern and result: its texts are passed in, then the pointer is replaced
          // by the new row.
          if (!run.get(w, w / 2, rmf, 1, pick->oper_des, pick->oper_name, "none", &pick)) return 0;
        } else if (!pick) {
          if (!run.get(w, w / 2, rmf, 1, run.prefix[10].c_str(), "FIX_0_60", "none", &pick)) return 0;
        }
        run.append(pick, 0);
      }
    }
  }
  double z;
  // Diameter for the ZLE_EDM row, from the last rough tool. k = 3 stays 3 and o = 8 is held to 6,
  // while k = 1.5 is kept as it is and fails the test for 2 below, so it gets no row.
  if (k > 0) z = k >= 1.5 && k < 2 ? k : first_size_not_above(k, kRoughSizes, 4);
  else z = run.o <= 0 || run.o >= 6 ? 6 : first_size_not_above(run.o, kRoughSizes, 4);
  const double zr = run.bull ? ask_tool_r_extreme_for_dia(run.l->tools, 1, z) : 0;
  if (z >= 2) {
    if (!run.get(z, zr, 3, 0, run.prefix[7].c_str(), "ZLE_EDM", "none", &row)) return 0;
    run.append(row, 0);
  }
  return run.fix_text_row();
}

// Steps for other electrodes with a second rough tool.
int other_rows(Run &run)
{
  const smart_measures &m = run.m;
  double n = 0;
  // The lower bound of 1.5 is the smallest entry of kSmallSizes, so n cannot come out as 0 here.
  if (run.narrow && run.o > run.f && run.f >= 1.5) {
    n = first_size_not_above(run.f, kSmallSizes, 5);
  } else {
    if (m.radius_count == 0) return smart_call_2(run);
    // The largest fillet class with a tool at least 0.1 smaller than the second one. With o = 4,
    // fillets of class c4 are passed over and c3 gives n = 3; if no class fits, the second tool
    // does the rest.
    if (m.c6 > 0 && run.o >= 6.1) n = 6;
    else if (m.c4 > 0 && run.o >= 4.1) n = 4;
    else if (m.c3 > 0 && run.o >= 3.1) n = 3;
    else if (m.c2 > 0 && run.o >= 2.1) n = 2;
    else return smart_call_2(run);
  }
  const template_oper *row;
  if (run.o > n) {
    if (!run.get(n, 0, 1, 0, run.prefix[8].c_str(), "CAV_EDM", run.t2.c_str(), &row)) return 0;
    // The tool name is taken from row and not from the table, so t3 is set even if the append is
    // refused.
    run.append(row, 0);
    run.t3 = row->tool_name;
    const template_oper *fa;
    if (run.has_second && add_face_a_all_ope(run.l, n, 0, 1, &fa)) {
      double d, r;
      run.tool(fa, &d, &r);
      // A face row of another diameter serves as pattern for one of diameter n and radius 0. If
      // the diameter fits but the tool has a corner radius, the row is used with the cavity row's
      // tool in its place.
      if (!same(d, n)) {
        if (!run.get(n, 0, 1, 0, fa->oper_des, fa->oper_name, "none", &row)) return 0;
        run.append(row, 0);
      } else if (run.append(fa, 0) && !same(r, 0)) {
        // The name is changed in the table's copy; the scheme's own row keeps its tool.
        copy_text(run.last()->oper.tool_name, PLAN_TOOL_NAME_SIZE, run.t3.c_str());
      }
    }
  }
  // Tools below the minimum diameter do not finish whole electrodes: with a minimum of 4, n = 3
  // falls back to o, and smart_call_3 then uses n for the remaining areas.
  const double a = n < run.min_dia ? run.o : n;
  int mid_fix = family_rows(run, kFixKeys, 2, a, 1, 1, nullptr, nullptr, 0, true);
  if (mid_fix < 0) return 0;
  if (family_rows(run, kZleKeys, 2, a, 0, !mid_fix, nullptr, nullptr, 0, true) < 0) return 0;
  const double own_r = run.bull ? choose_tool_r_for_dia(run.l->tools, a, 1.0) : a / 2;
  std::string t4;
  int fin_fix = family_rows(run, kFixKeys, 3, a, 1, 1, run.prefix[11].c_str(), "FIX_0_45", own_r, true);
  if (fin_fix < 0) return 0;
  // t4 ends as the tool of the last finishing row appended: ZLE if there is one, else FIX, else
  // empty, in which case add_fix_sur_ope is not called.
  if (fin_fix) t4 = run.last_tool();
  int fin_zle = family_rows(run, kZleKeys, 3, a, 0, !fin_fix, run.prefix[12].c_str(), "ZLE_45_90", own_r, true);
  if (fin_zle < 0) return 0;
  if (fin_zle) t4 = run.last_tool();
  if (!t4.empty() && !add_fix_sur_ope(run.l, t4.c_str())) return 0;
  if (!add_qj_ope(run.l, run.qj_done, run.has_edge_areas, a, 2)) return 0;
  return smart_call_3(run, n, a, t4);
}

// The rows every smart table holds after its rough rows: the second rough
// tool's cavity row, face milling, EDM bottom and side, base floor and the
// corner cleaning with the first tool.
int common_rows(Run &run)
{
  const template_oper *row;
  // Without a second rough tool this block is skipped and t2 stays empty; the paths that use t2
  // run only when o is not 0.
  if (run.o != 0) {
    if (!run.get(run.o, 0, 1, 0, run.prefix[1].c_str(), "CAV_EDM", run.first_tool.c_str(), &row)) return 0;
    run.append(row, 1);
    run.t2 = row->tool_name;
    const template_oper *fa;
    if (run.has_second && add_face_a_all_ope(run.l, run.o, 0, 1, &fa)) {
      double d, r;
      run.tool(fa, &d, &r);
      if (!same(d, run.o)) {
        // Unlike the face row made in other_rows, this one names the first tool as its reference.
        if (!run.get(run.o, 0, 1, 0, fa->oper_des, fa->oper_name, run.first_tool.c_str(), &row)) return 0;
        run.append(row, 0);
      } else if (run.append(fa, 0) && !same(r, 0)) {
        copy_text(run.last()->oper.tool_name, PLAN_TOOL_NAME_SIZE, run.t2.c_str());
      }
    }
  }
  if (run.classes && run.classes->count[ANG_0_FACE] > 0) {
    bool class_6 = false;
    // Classes 4, 5 and 6 each add the scheme's row if it has one, and each opens a group. Class 6
    // is required: failing that, a class 3 row is taken, and failing that one is made.
    for (int rmf : {4, 5, 6})
      if (with_dia_r_and_rmf_get_oper_data_only_ge(run.d0, 0, rmf, "FACE_ALL", run.l, &row)) {
        if (run.append(row, 1)) run.group_set = 1;
        if (rmf == 6) class_6 = true;
      }
    if (!class_6) {
      if (!with_dia_r_and_rmf_get_oper_data_only_ge(run.d0, 0, 3, "FACE_ALL", run.l, &row) &&
          !with_dia_r_and_rmf_get_oper_dat(run.d0, 0, 6, 0, 0, run.prefix[2].c_str(), "FACE_ALL", "none", run.l,
                                           &row))
        return 0;
      if (run.append(row, 1)) run.group_set = 1;
    }
  }
  // A gap of 0 is passed when none was measured, since widths[0] has a meaning only with
  // width_count above 0.
  if (!add_edm_bottom_and_side_ope(run.l, run.electrodes, run.in->gw_elec, run.m.width_count ? run.m.widths[0] : 0,
                                   run.d0, &run.group_set))
    return 0;
  bool bottom = false;
  for (int rmf : {3, 5, 6})
    if (with_dia_r_and_rmf_get_oper_data_only_ge(run.d0, 0, rmf, "FACE_BOT", run.l, &row)) {
      // The bottom row opens a group only if nothing before it did. Setting group_set right after
      // makes the following rows join that group.
      run.append(row, !run.group_set);
      run.group_set = 1;
      bottom = true;
    }
  if (!bottom) {
    if (!with_dia_r_and_rmf_get_oper_dat(run.d0, 0, 6, 0, 0, run.prefix[3].c_str(), "FACE_BOT", "none", run.l, &row))
      return 0;
    run.append(row, !run.group_set);
    run.group_set = 1;
  }
  if (run.has_edge_areas) {
    // The || tries FACE_QJ only if the scheme has no fitting ZLE_QJ row. Without either nothing is
    // made here; qj_done stays 0 and the later steps see to the corners.
    if (with_dia_r_and_rmf_get_oper_data_only_ge(run.d0, 0, 3, "ZLE_QJ", run.l, &row) ||
        with_dia_r_and_rmf_get_oper_data_only_ge(run.d0, 0, 3, "FACE_QJ", run.l, &row)) {
      run.append(row, !run.group_set);
      run.group_set = 1;
      run.qj_done = 1;
    }
  }
  return 1;
}

}  // namespace

// Gaps come from the first electrode's loop record, fillets from the whole list. Fillets count
// when their radius is below half of d0, as the first tool reaches the others: for d0 = 10 a
// radius of 5 is left out.
void smart_measure_electrodes(const elec_cam_data *electrodes, double d0, smart_measures *m)
{
  std::memset(m, 0, sizeof *m);
  const face_loop_record *loops = electrodes ? electrodes->edm_face_loops : nullptr;
  if (loops && loops->boss_count > 1 && loops->boss_gaps)
    for (int i = 0; i < loops->boss_count; i++) add_distinct(loops->boss_gaps[i], m->widths, &m->width_count);
  for (const elec_cam_data *e = electrodes; e; e = e->next)
    for (const area_record *a = e->pair_area_list; a; a = a->next)
      for (const face_record *f = a->area_faces; f; f = f->next)
        if (f->bulge == -1 && f->major_radius == 0 && f->radius != 0 && f->radius < d0 / 2)
          add_distinct(f->radius, m->radii, &m->radius_count);
  // A radius is counted once, in the class of the largest tool that fits it, with 0.01 of play:
  // 2.995 goes to c6. Below 0.99 it stays in radii without a class.
  for (int i = 0; i < m->radius_count; i++) {
    const double r = m->radii[i];
    if (r >= 2.99) m->c6++;
    else if (r >= 1.99) m->c4++;
    else if (r >= 1.49) m->c3++;
    else if (r >= 0.99) m->c2++;
  }
}

double smart_second_rough_dia(const smart_measures *m, double d0, double side_stock, double min_dia, int *narrow)
{
  double o = 0;
  *narrow = 0;
  if (m->width_count > 0) {
    // Room for a tool in the narrowest gap: a gap of 5 with a side stock of 0.2 leaves 4.4. A
    // first tool of 10 is then too wide, and with a single gap o becomes 4.
    const double f = m->widths[0] - 2 * side_stock - 0.2;
    if (d0 > f) {
      *narrow = 1;
      if (m->width_count == 1) {
        o = first_size_not_above(f, kRoughSizes, 4);
      } else if (f >= 6) {
        o = 6;
      } else if (f >= 4) {
        o = 4;
      } else {
        // With several gaps and the narrowest under 4, the largest size that enters at least one
        // gap is taken. Gaps of 3.4 and 7 with stock 0.2 leave 2.8 and 6.4, so o is 6; the narrow
        // gap is left to a third tool.
        for (double size : kRoughSizes) {
          for (int i = 0; i < m->width_count && o == 0; i++)
            if (m->widths[i] - 2 * side_stock - 0.2 >= size) o = size;
          if (o != 0) break;
        }
      }
    }
  }
  // Reached when the gaps gave no size. The fillets then decide, but not below min_dia: radius 1.5
  // alone asks for 3, which a minimum of 4 raises to 4.
  if (o == 0 && m->radius_count >= 1) {
    o = m->c6 > 0 ? 6 : m->c4 > 0 ? 4 : m->c3 > 0 ? 3 : m->c2 > 0 ? 2 : 0;
    if (o < min_dia) o = min_dia;
  }
  return o;
}

int smart_re_set_table(const smart_lists *lists, const smart_inputs *in, const elec_cam_data *electrodes,
                       const face_angle_record *classes)
{
  const template_oper *first = lists->scheme ? lists->scheme->template_oper_head : nullptr;
  if (!first) return 0;
  Run run;
  run.l = lists;
  run.in = in;
  run.electrodes = electrodes;
  run.classes = classes;
  // An empty scheme, a missing text or a tool the library lacks ends the run before the table is
  // cleared, so the user keeps the old rows. Checks of this kind belong above the clearing loop.
  if (!read_prefixes(run)) return 0;
  plan_optional_setting("smart_path_master_f_min_dia:", &run.min_dia, 0.0, 1e5, run.min_dia);
  for (const elec_cam_data *e = electrodes; e; e = e->next) {
    if (e->pair_area_list && e->pair_area_list->area_faces) run.has_edge_areas = 1;
    if (e->non_flat_area_list) run.has_second = 1;
  }
  run.side = in->gw_elec ? in->gw_rough_side_stock : in->rough_side_stock;
  for (const template_oper *o = first; o; o = o->next) {
    if (no_tool(o->tool_name)) continue;
    double d, r;
    if (!ask_tool_dia_r_by_name(o->tool_name, lists->tools, &d, &r)) {
      prompt_tool_lib_not_too(o->tool_name);
      return 0;
    }
    // One finishing ZLE row with a rounded tool that is no ball is enough to make the whole run
    // prefer bull-nose tools.
    if (o->rmf == 3 && holds(o->oper_name, "ZLE_") && r > 0 && !smart_is_ball(d, r)) run.bull = 1;
  }
  double r0;
  // d0 has to be known before the measuring below, which uses it as the limit for fillets.
  ask_tool_dia_r_by_name(first->tool_name, lists->tools, &run.d0, &r0);
  run.first_tool = first->tool_name;
  smart_measure_electrodes(electrodes, run.d0, &run.m);

  static_tool_path *table = lists->table;
  for (int i = 0; i < PLAN_ROW_MAX; i++) clear_operation_row(&table->rows[i]);
  table->count = 0;
  table->sel_tool_path_item = -1;
  run.append(first, 0);
  // Copies the leading rows that share the first row's tool and stops at the first change of tool;
  // the rest of the scheme serves as a source for the later steps.
  for (const template_oper *o = first->next, *prev = first; o && table->count < PLAN_ROW_MAX; prev = o, o = o->next) {
    if (std::strcmp(o->tool_name, prev->tool_name)) break;
    run.append(o, 0);
  }
  run.o = smart_second_rough_dia(&run.m, run.d0, run.side, run.min_dia, &run.narrow);
  // Same formula as in smart_second_rough_dia; the two must stay alike, because narrow was decided
  // there and is combined with f later. Without gaps f stays 0.
  if (run.m.width_count > 0) run.f = run.m.widths[0] - 2 * run.side - 0.2;
  if (!common_rows(run)) return 0;
  // common_rows has run for both kinds by now. The switch and the presence of a second rough tool
  // then choose one of four endings.
  if (in->gw_elec) {
    if (run.o == 0) return smart_gw_call(lists, classes, run.bull);
    return graphite_rows(run);
  }
  if (run.o == 0) return smart_call_1(run);
  return other_rows(run);
}

int with_smart_template_re_set_tool_pat(int dialog_id, static_tool_path *table, const elec_cam_data *electrodes,
                                        const face_angle_record *classes, const tool_libref_rec *tools,
                                        template_def *scheme, const oper_des_entry *descriptions)
{
  smart_inputs in;
  in.gw_elec = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, OPERATION_ROW_PLANNER_TOGGLE_27);
  in.rough_side_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, OPERATION_ROW_PLANNER_REAL_15);
  in.gw_rough_side_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, OPERATION_ROW_PLANNER_REAL_29);
  int refused = 0;
  // The lists carry the address of refused, so rows refused in the rebuild are counted here and
  // reported once at the end, also when the rebuild itself failed.
  smart_lists lists = {table, tools, scheme, descriptions, &refused};
  int ok = smart_re_set_table(&lists, &in, electrodes, classes);
  if (refused > 0) {
    char msg[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("with_smart_template_re_set_tool_pat_13:", msg, PLAN_CATALOGUE))
      MY_show_message((std::string(msg) + " " + std::to_string(refused)).c_str());
  }
  return ok;
}
