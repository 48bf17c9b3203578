/* The planner's operation table: its rows in memory and in the dialog,
   tool choices, the stocks of every row by class and kind, cutting data
   from the tool library and the rows' generated operations. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "planner_build.h"
#include "planner_core.h"

#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_ui.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_styler.h"

// P(TOGGLE_8) becomes OPERATION_ROW_PLANNER_TOGGLE_8. The macro takes an argument, so it expands
// only where a parenthesis follows; that is why calc_row_stocks can have a local variable named P.
// Writing that variable directly before a parenthesis would break it.
#define P(x) OPERATION_ROW_PLANNER_##x

/* The name of item `what` of row n ("ROW_3_TOOL_OPTION"). */
static const char *row_item(int n, const char *what, char buf[64])
{
  // The result is the caller's buffer, so it holds only until the next call with the same buffer.
  // Two item names needed at once need two buffers. Rows are numbered from 1 here, while the table
  // counts from 0.
  snprintf(buf, 64, "ROW_%d_%s", n, what);
  return buf;
}

// A match anywhere in the name counts, so prefixes and suffixes around the kind do not matter. It
// also means that short keys catch several kinds: "PLA" is found in names with PLAN_EDM as well as
// PLA_EDM_TO_BOT.
static int has(const char *name, const char *kind) { return strstr(name, kind) != NULL; }

int is_area_face_oper(const char *n)
{
  // Both the single and the double zero spellings are listed because neither contains the other:
  // "FIX_0_45" is not a part of "FIX_00_45".
  static const char *const kKinds[] = {"ZLE_45_90", "ZLE_0_90", "ZLE_DEF_ANG", "ZLE_QJ", "ZLE_A_45_90", "ZLE_A_0_90",
                                       "ZLE_A_00_90", "CAV_A_ALL", "FIX_0_45", "FIX_00_45", "FIX_0_60", "FIX_00_60",
                                       "FIX_0_90", "FIX_00_90", "FIX_DEF_ANG", "FIX_SEL_SUR", "FIX_FLOW", "FIX_A_0_45",
                                       "FIX_A_0_90", "FIX_A_00_90", "FACE_ALL", "FACE_EDM", "FACE_E_BOT", "FACE_BOT",
                                       "FACE_QJ", "FACE_A_ALL"};
  for (size_t i = 0; i < sizeof kKinds / sizeof kKinds[0]; i++)
    if (has(n, kKinds[i])) return 1;
  return 0;
}

int find_tool_index_by_name(const char *name, const tool_libref_rec *tools, int *index)
{
  int i = 0;
  for (const tool_libref_rec *t = tools; t; t = t->next, i++)
    if (strcasecmp(t->tool_name, name) == 0) {
      *index = i;
      return 1;
    }
  // "none" gives the index just past the last tool. That is where set_row_tool_options puts its
  // "N" entry, as long as the list fits into PLAN_OPTION_MAX. With five tools the index is 5.
  if (strcasecmp(name, "none") == 0) {
    *index = i;
    return 1;
  }
  *index = -1;
  return 0;
}

/* The first tool of the list with the name (any case), or NULL. */
const tool_libref_rec *find_tool_in_list(const char *name, const tool_libref_rec *tools)
{
  for (const tool_libref_rec *t = tools; t; t = t->next)
    if (strcasecmp(t->tool_name, name) == 0) return t;
  return NULL;
}

int ask_tool_dia_r_by_name(const char *name, const tool_libref_rec *tools, double *dia, double *r)
{
  // An unknown name sets both sizes to 0 as well as returning 0, so the outputs are defined in
  // either case.
  const tool_libref_rec *t = find_tool_in_list(name, tools);
  *dia = t ? t->tool_dia : 0;
  *r = t ? t->tool_r : 0;
  return t != NULL;
}

void split_name_prefix_number(const char *name, char *prefix, size_t prefix_size, int *zeros, int *number)
{
  size_t i = 0;
  *zeros = 0, *number = 0;
  if (prefix_size) prefix[0] = 0;
  while (name[i] && !(name[i] >= '0' && name[i] <= '9')) i++;
  // The prefix ends at the first digit, then leading zeros are counted apart so that the name can
  // be put together again. "D010" gives "D", one zero and 10. The number stays 0 when anything but
  // digits follows, so "D10R5" gives "D", no zeros and 0.
  snprintf(prefix, prefix_size, "%.*s", (int)i, name);
  while (name[i] == '0') (*zeros)++, i++;
  const char *rest = name + i;
  if (*rest && strspn(rest, "0123456789") == strlen(rest)) *number = atoi(rest);
}

/* ---- Stocks ----------------------------------------------------------- */

void calc_row_stocks(const row_stock_inputs *in, const template_oper *row, double *part, double *floor)
{
  const char *n = row->oper_name;
  // The spark gap of the base class. The order of choice is the same as in ask_stock_base_class,
  // and the two must stay alike, since the stock calculation per class shifts the row's stocks
  // starting from that base.
  double S = in->have_r ? (in->have_f && in->calc_r_or_f ? in->f_stock : in->r_stock)
                        : (in->have_f ? in->f_stock : in->have_m ? in->m_stock : in->r_stock);
  // Groups of kinds whose floor or side follows its own rule below. They are worked out once from
  // the name, because several classes test them in different combinations.
  int EF = has(n, "FACE_EDM") || has(n, "FACE_E_BOT");
  int EP = has(n, "PLAN_EDM") || has(n, "PLAN_E_BOT");
  int B4 = has(n, "FACE_BOT") || has(n, "PLA_EDM_TO_BOT") || has(n, "PLA_M_E_TO_BOT") || has(n, "PLA_TOP_TO_BOT");
  int AA = has(n, "FACE_A_ALL") && in->face_a_all_z_depth_type == 1;
  int gw = in->gw, side_spark = in->side_spark;
  // Used only when gw is set: gz, but at least 0.1 more than gk. With gk = 0.2 and gz = 0.25 the
  // result is 0.3.
  double gmax = in->gz > in->gk + 0.1 ? in->gz : in->gk + 0.1;
  double P = S, F = S;
  switch (row->rmf) {
    // The class decides the first values and the rules after the switch may replace them. Within a
    // case the order counts too, since a later line overrides an earlier one for a name that fits
    // both.
    case 2:
      P = S + in->mb;
      F = S + in->mfb;
      if (EF) F = in->mfb;
      if (EP) F = 0.1;
      if (AA) F = S + in->face_a_all_z_depth_offset;
      break;
    case 3:
    case 6:
      P = S;
      // Class 6 shares the rest of this case but not this side stock, hence the second test of
      // rmf.
      if (row->rmf == 3 && gw && (EF || EP)) P = gmax;
      F = (EF || EP) ? 0 : S;
      if (!side_spark && B4) P = 0;
      break;
    case 4:
      // Without gw the side gets 0.1 more than S + rb: S = -0.3 and rb = 0.5 give 0.3. With gw the
      // named face kinds keep gmax clear, and other kinds go down to S.
      P = !gw ? S + in->rb + 0.1 : (EF || EP || has(n, "FACE_ALL")) ? gmax : S;
      F = (EF || EP) ? 0 : S;
      break;
    case 5:
      P = S;
      F = (EF || EP) ? in->rfb + 0.1 : S + in->rfb + 0.1;
      if (!side_spark && B4) P = 0;
      break;
    default:   /* 1, and any class outside 2..6, as rough */
      // With S = -0.3, rb = 0.5, rfb = 0.3 and gw off, P is 0.2 and F is 0. With gw on, P no
      // longer depends on rb: it is gk, or S plus the configured side stock for the B4 kinds.
      P = !gw ? S + in->rb : B4 ? S + in->base_side_kz_stock : in->gk;
      F = S + in->rfb;
      if (EF || EP) F = in->base_edm_face_z_axis_kz_stock;
      if (AA) F = S + in->mfb + in->face_a_all_z_depth_offset;
      if (!side_spark && B4) P = in->base_side_kz_stock;
      break;
  }
  // From here on the kind overrides what the class gave, so these floors are the same for every
  // rmf.
  if (!in->use_def_file_stock && has(n, "FACE_BOT")) F = 0.05;
  if (has(n, "PLA_EDM_TO_BOT") || has(n, "PLA_M_E_TO_BOT") || has(n, "PLA_TOP_TO_BOT")) F = 0;
  if (has(n, "PLAN_E_MC")) {
    // PLAN_NO_STOCK marks a stock the scheme leaves open. The side then becomes -1, and the floor
    // 0.2 for classes 1 and 2 or 0 for the others.
    P = row->part_stock == PLAN_NO_STOCK ? -1 : row->part_stock;
    F = row->floor_stock != PLAN_NO_STOCK ? row->floor_stock : (row->rmf == 1 || row->rmf == 2) ? 0.2 : 0;
  }
  if (has(n, "FIX_TEXT")) P = 0, F = 0;
  // Comes last so that a stock given in the definition file wins over the class and kind rules.
  // Each of the two values is replaced only if the file has it.
  if (in->use_def_file_stock) {
    if (row->part_stock != PLAN_NO_STOCK) P = row->part_stock;
    if (row->floor_stock != PLAN_NO_STOCK) F = row->floor_stock;
  }
  *part = P;
  *floor = F;
}

/* The configuration of the stock rule, read together once per load. */
static void read_stock_config(row_stock_inputs *in)
{
  // The values are kept in statics after the first call, so a change to the configuration file has
  // no effect until the module is loaded again. The dialog's values, in contrast, are asked afresh
  // by ask_stock_inputs each time.
  static int s_read = 0;
  static double s_type = 1, s_offset = 0, s_edm = 0.1, s_side = 0.15;
  if (!s_read) {
    // each has its default: a value that is no number or lies outside what
    // the key takes gives it, said
    MY_read_config_value_in("face_a_all_z_depth_type:", &s_type, PLAN_CONFIG, -1e9, 1e9, 1);
    MY_read_config_value_in("face_a_all_z_depth_offset:", &s_offset, PLAN_CONFIG, -1000, 1000, 0);
    MY_read_config_value_in("base_edm_face_z_axis_kz_stock:", &s_edm, PLAN_CONFIG, -1000, 1000, 0.1);
    MY_read_config_value_in("base_side_kz_stock:", &s_side, PLAN_CONFIG, -1000, 1000, 0.15);
    s_read = 1;
  }
  in->face_a_all_z_depth_type = s_type;
  in->face_a_all_z_depth_offset = s_offset;
  in->base_edm_face_z_axis_kz_stock = s_edm;
  in->base_side_kz_stock = s_side;
}

/* The stock rule's inputs from the dialog; the checks warn. 0 when a
   warning's text is missing. */
static int ask_stock_inputs(int dialog_id, row_stock_inputs &in)
{
  // Clearing first matters for gk and gz, which are read only when gw is on. They stay 0
  // otherwise, and calc_row_stocks uses them only behind a test of gw.
  memset(&in, 0, sizeof in);
  read_stock_config(&in);
  in.have_r = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_8));
  in.have_m = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_10));
  in.have_f = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_12));
  in.calc_r_or_f = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(RADIO_190));
  in.r_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_9));
  in.m_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_11));
  in.f_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_13));
  in.rb = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_15));
  in.rfb = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_23));
  in.mb = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_17));
  in.mfb = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_25));
  in.gw = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_27));
  if (in.gw) {
    in.gk = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_29));
    in.gz = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_30));
  }
  in.use_def_file_stock = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_527));
  in.side_spark = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_529));
  /* The checks warn and go on; a missing text ends the routine. */
  const struct {
    // The last two conditions include equality: rb = 0.2 with mb = 0.2 warns, since roughing would
    // leave nothing more than the next class.
    int bad;
    const char *key;
  } checks[] = {{in.rb < 0, "re_set_dlg_part_and_floor_stoc_01:"},   {in.rfb < 0, "re_set_dlg_part_and_floor_stoc_02:"},
                {in.mb < 0, "re_set_dlg_part_and_floor_stoc_03:"},   {in.mfb < 0, "re_set_dlg_part_and_floor_stoc_04:"},
                {in.rb <= in.mb, "re_set_dlg_part_and_floor_stoc_05:"}, {in.rfb <= in.mfb, "re_set_dlg_part_and_floor_stoc_06:"}};
  for (size_t i = 0; i < sizeof checks / sizeof checks[0]; i++)
    if (checks[i].bad && !MY_show_catalogue_text(checks[i].key, PLAN_CATALOGUE)) return 0;
  return 1;
}

/* Stocks of rows first..last worked out and shown. */
static int set_rows_stocks(int dialog_id, static_tool_path *table, int first, int last)
{
  row_stock_inputs in;
  // The inputs are asked once for the whole range, before any row changes, so a return of 0 leaves
  // the stocks in the table and in the dialog as they were.
  if (!ask_stock_inputs(dialog_id, in)) return 0;
  char buf[64];
  for (int i = first; i <= last && i < table->count; i++) {
    operation_row *row = &table->rows[i];
    calc_row_stocks(&in, &row->oper, &row->dlg_part_stock, &row->dlg_floor_stock);
    MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(i + 1, "PART_STOCK_REAL", buf), row->dlg_part_stock);
    MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(i + 1, "FLOOR_STOCK_REAL", buf), row->dlg_floor_stock);
  }
  return 1;
}

int re_set_dlg_part_and_floor_stoc(int dialog_id, static_tool_path *table)
{
  // An empty table gives last = -1, and the loop then does nothing.
  return set_rows_stocks(dialog_id, table, 0, table->count - 1);
}

int set_inserted_rows_stock(int dialog_id, static_tool_path *table, int first, int last)
{
  // The range is inclusive and counts from 0, in the form insert_scheme_rows returns it in first
  // and last.
  return set_rows_stocks(dialog_id, table, first, last);
}

/* ---- Rows and the dialog ---------------------------------------------- */

/* The selected entry's text of an option item. */
static void selected_entry(int dialog_id, const char *item, char *text, size_t size)
{
  int i = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, item);
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, item, i, text, size);
}

/* Selects the option entry with the text; the first entry when none has it. */
static void select_entry(int dialog_id, const char *item, const char *text)
{
  int n = MY_dlg_entry_count(PLAN_SOURCE, dialog_id, item);
  char e[256];
  for (int i = 0; i < n; i++) {
    MY_dlg_entry_text(PLAN_SOURCE, dialog_id, item, i, e, sizeof e);
    // The tool lists show "N" for no tool while the rows say "none", so the two are treated as
    // equal here.
    if (strcmp(e, text) == 0 || (strcasecmp(text, "none") == 0 && strcmp(e, "N") == 0)) {
      MY_dlg_set_int(PLAN_SOURCE, dialog_id, item, i);
      return;
    }
  }
}

void ask_dlg_rows(int dialog_id, static_tool_path *table)
{
  char b[64];
  // Copies back what the user can edit in a row. The operation name, faces, start points and
  // generated operations are not touched, so a changed OPER_OPTION alters the description only.
  for (int i = 0; i < table->count; i++) {
    operation_row *row = &table->rows[i];
    int n = i + 1;
    row->oper.state = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "STATE_TOGGLE", b));
    selected_entry(dialog_id, row_item(n, "OPER_OPTION", b), row->oper.oper_des, sizeof row->oper.oper_des);
    selected_entry(dialog_id, row_item(n, "TOOL_OPTION", b), row->oper.tool_name, sizeof row->oper.tool_name);
    selected_entry(dialog_id, row_item(n, "REF_TOOL_OPTION", b), row->oper.ref_tool_name, sizeof row->oper.ref_tool_name);
    row->dlg_part_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, row_item(n, "PART_STOCK_REAL", b));
    row->dlg_floor_stock = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, row_item(n, "FLOOR_STOCK_REAL", b));
    row->oper.step_or_depth = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, row_item(n, "STEP_OR_DEPTH_REAL", b));
    row->oper.feed = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "FEED_INT", b));
    row->oper.speed = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "SPEED_INT", b));
    row->oper.start_pt = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "START_PT_OPTION", b));
  }
}

void set_dlg_row_values(int dialog_id, const operation_row *row, int n)
{
  // The counterpart of ask_dlg_rows, with the same items; an item added to one belongs in the
  // other, or its value is lost on the way. The option lists must be filled before this runs,
  // because entries are selected by their text.
  char b[64];
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(n, "STATE_TOGGLE", b), row->oper.state);
  select_entry(dialog_id, row_item(n, "OPER_OPTION", b), row->oper.oper_des);
  select_entry(dialog_id, row_item(n, "TOOL_OPTION", b), row->oper.tool_name);
  select_entry(dialog_id, row_item(n, "REF_TOOL_OPTION", b), row->oper.ref_tool_name);
  MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(n, "PART_STOCK_REAL", b), row->dlg_part_stock);
  MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(n, "FLOOR_STOCK_REAL", b), row->dlg_floor_stock);
  MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(n, "STEP_OR_DEPTH_REAL", b), row->oper.step_or_depth);
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(n, "FEED_INT", b), row->oper.feed);
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(n, "SPEED_INT", b), row->oper.speed);
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(n, "START_PT_OPTION", b), row->oper.start_pt);
}

void set_row_tool_options(int dialog_id, const tool_libref_rec *tools)
{
  // One place more than PLAN_OPTION_MAX, kept for "N", which is therefore present even when the
  // tool list is cut short. The array holds pointers to the names inside the tool records and not
  // copies of them.
  const char *names[PLAN_OPTION_MAX + 1];
  int n = 0;
  for (const tool_libref_rec *t = tools; t && n < PLAN_OPTION_MAX; t = t->next) names[n++] = t->tool_name;
  names[n++] = "N";
  char b[64];
  // Fills the lists of all dialog rows and not just those in use, so a row added later already has
  // its choices.
  for (int r = 1; r <= PLAN_ROW_MAX; r++) {
    MY_dlg_set_entries(PLAN_SOURCE, dialog_id, row_item(r, "TOOL_OPTION", b), names, n);
    MY_dlg_set_entries(PLAN_SOURCE, dialog_id, row_item(r, "REF_TOOL_OPTION", b), names, n);
  }
}

/* The items of a row in order, with the display toggle of their optional
   column (NULL: always shown). */
static const struct {
  const char *what;
  const char *toggle;
} kRowItems[] = {
    {"SEQ_START_LABEL", NULL},         {"STATE_TOGGLE", NULL},          {"OPER_OPTION", NULL},
    {"TOOL_OPTION", NULL},             {"REF_TOOL_OPTION", P(TOGGLE_534)}, {"DISP_AREA_ACTION", NULL},
    {"SEL_FACE_ACTION", NULL},         {"PART_STOCK_REAL", NULL},       {"FLOOR_STOCK_REAL", NULL},
    {"STEP_OR_DEPTH_REAL", P(TOGGLE_536)}, {"FEED_INT", P(TOGGLE_537)}, {"SPEED_INT", P(TOGGLE_538)},
    {"START_PT_OPTION", P(TOGGLE_539)}, {"CUT_DEPTH_ACTION", P(TOGGLE_540)}, {"EDIT_OPER_ACTION", P(TOGGLE_541)},
    {"SEQ_END_LABEL", NULL},
};

static void set_visible(int dialog_id, const char *item, int visible)
{
  UF_STYLER_item_value_type_t v;
  // Fields that are not set below must not hold stack garbage when the structure is passed to NX.
  memset(&v, 0, sizeof v);
  v.item_attr = UF_STYLER_VISIBILITY;
  v.item_id = item;
  v.indicator = UF_STYLER_INTEGER_VALUE;
  v.value.integer = visible;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

void show_dlg_row_columns(int dialog_id, int n, int shown, int visible)
{
  if (n < 1 || n > PLAN_ROW_MAX) return;
  char b[64];
  for (size_t i = 0; i < sizeof kRowItems / sizeof kRowItems[0]; i++) {
    const char *item = row_item(n, kRowItems[i].what, b);
    int column_on = kRowItems[i].toggle == NULL || MY_dlg_ask_int(PLAN_SOURCE, dialog_id, kRowItems[i].toggle);
    // A column switched off is hidden whatever the state of the row, so the toggle takes
    // precedence over shown and visible.
    if (!column_on) {
      set_visible(dialog_id, item, 0);
      continue;
    }
    // With shown 0 the argument visible shows or hides the items; otherwise it makes them
    // sensitive or greys them. The state toggle is left out of greying, since the user needs it to
    // switch the row on again.
    if (shown == 0) set_visible(dialog_id, item, visible);
    else if (strcmp(kRowItems[i].what, "STATE_TOGGLE") != 0) MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, item, visible);
  }
}

void set_row_edit_action(int dialog_id, int n)
{
  if (n < 1 || n > PLAN_ROW_MAX) return;
  char b[64];
  const char *items[] = {"SEQ_START_LABEL", "EDIT_OPER_ACTION"};
  for (const char *what : items) {
    const char *item = row_item(n, what, b);
    // The two items are shown but cannot be used, whatever the column toggles say.
    set_visible(dialog_id, item, 1);
    MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, item, 0);
  }
}

void set_row_state_items(int dialog_id, operation_row *row, int n)
{
  char b[64];
  int hide_unused = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_42));
  row->oper.state = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "STATE_TOGGLE", b));
  // A used row is made sensitive. An unused row is greyed, or hidden completely when the dialog is
  // set to hide unused rows.
  if (row->oper.state) show_dlg_row_columns(dialog_id, n, 1, 1);
  else if (!hide_unused) show_dlg_row_columns(dialog_id, n, 1, 0);
  else show_dlg_row_columns(dialog_id, n, 0, 0);
}

void set_dlg_column_labels(int dialog_id)
{
  const struct {
    const char *label, *toggle;
  } heads[] = {{P(LABEL_9), P(TOGGLE_534)},  {P(LABEL_10), P(TOGGLE_536)}, {P(LABEL_11), P(TOGGLE_537)},
               {P(LABEL_12), P(TOGGLE_538)}, {P(LABEL_16), P(TOGGLE_539)}, {P(LABEL_15), P(TOGGLE_540)},
               {P(LABEL_18), P(TOGGLE_541)}};
  for (size_t i = 0; i < sizeof heads / sizeof heads[0]; i++)
    set_visible(dialog_id, heads[i].label, MY_dlg_ask_int(PLAN_SOURCE, dialog_id, heads[i].toggle));
}

void set_row_seq_labels(int dialog_id, const operation_row *row, int n)
{
  // For unused rows and kinds without area faces the labels keep the state they had. For the rest
  // they are sensitive only while the row has faces.
  if (!row->oper.state || !is_area_face_oper(row->oper.oper_name)) return;
  char b[64];
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, row_item(n, "SEQ_START_LABEL", b), row->area_face_count > 0);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, row_item(n, "SEQ_END_LABEL", b), row->area_face_count > 0);
}

void set_all_row_seq_labels(int dialog_id, const static_tool_path *table)
{
  for (int i = 0; i < table->count; i++) set_row_seq_labels(dialog_id, &table->rows[i], i + 1);
}

/* The row's class copies go with its operations, so that no copy of an
   operation the row no longer has is posted. */
void delete_row_tool_path_opers(operation_row *row) { clear_row_tool_path_opers(row); }

void clear_operation_row(operation_row *row)
{
  // Frees the row's memory only. The operations themselves stay in the part, and their tags are
  // lost here, so delete_row_tool_path_opers has to come first when they should go too.
  // source_oper points into a scheme and is not freed.
  UF_free(row->oper_p);
  UF_free(row->area_face_p);
  for (start_pt_node *p = row->start_pt_list; p;) {
    start_pt_node *next = p->next;
    free(p);
    p = next;
  }
  // Leaves an empty row without old pointers, ready to be filled again.
  memset(row, 0, sizeof *row);
}

void init_static_tool_path(static_tool_path *table)
{
  // Overwrites the table without freeing anything, so it is meant for a table that owns no memory
  // yet or has just been cleared, as in free_static_tool_path.
  memset(table, 0, sizeof *table);
  table->sel_tool_path_item = -1;
}

void free_static_tool_path(static_tool_path *table)
{
  // Goes over every slot and not just the first count, so slots beyond count must be zeroed.
  // delete_table_row takes care of that for the slot it empties.
  for (int i = 0; i < PLAN_ROW_MAX; i++) clear_operation_row(&table->rows[i]);
  init_static_tool_path(table);
}

void copy_scheme_rows_to_table(const template_def *scheme, static_tool_path *table)
{
  for (int i = 0; i < PLAN_ROW_MAX; i++) clear_operation_row(&table->rows[i]);
  table->count = 0;
  // A null scheme leaves an empty table, and operations beyond PLAN_ROW_MAX are dropped.
  for (const template_oper *o = scheme ? scheme->template_oper_head : NULL; o && table->count < PLAN_ROW_MAX;
       o = o->next) {
    operation_row *row = &table->rows[table->count++];
    row->oper = *o;
    // The copy must not stay linked into the scheme's list. source_oper still points at the
    // scheme's own record, so the scheme has to outlive the rows made from it.
    row->oper.next = NULL;
    row->source_oper = (template_oper *)o;
  }
}

void set_row_oper_feed_speed(int dialog_id, operation_row *row, int n, int which)
{
  if (row->oper_count <= 0) return;
  char b[64];
  if (which == 0) {
    int feed = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "FEED_INT", b));
    for (int i = 0; i < row->oper_count; i++) {
      UF_PARAM_feedrate_t f;
      // The feed is read, changed and written back, so that the other fields of the structure,
      // such as its unit, stay as they are. An operation whose feed cannot be read is skipped and
      // the next one is tried.
      if (UF_CALL(UF_PARAM_ask_subobj_ptr_value(row->oper_p[i], UF_PARAM_FEED_CUT, &f)) != 0) continue;
      f.value = feed;
      UF_CALL(UF_PARAM_set_subobj_ptr_value(row->oper_p[i], UF_PARAM_FEED_CUT, &f));
    }
  } else {
    int speed = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, row_item(n, "SPEED_INT", b));
    for (int i = 0; i < row->oper_count; i++)
      UF_CALL(UF_PARAM_set_double_value(row->oper_p[i], UF_PARAM_SPINDLE_RPM, (double)speed));
  }
}

/* Configuration of the cutting-data rules, read once per load. */
static double s_qj_depth = 0, s_use_def_feed = 1;
static diam_feed_table s_feeds;
static void read_cutting_config(void)
{
  static int s_read = 0;
  if (s_read) return;
  MY_read_config_value_in("face_qj_and_zle_qj_per_depth_type:", &s_qj_depth, PLAN_CONFIG, 0, 1000, 0);
  MY_read_config_value_in("plane_f_path_use_def_feed:", &s_use_def_feed, PLAN_CONFIG, -1e9, 1e9, 1);
  int count = 0;
  // Without the default feeds the table is not read. Being static it then has a count of 0.
  if (s_use_def_feed != 0) read_plane_f_path_diam_feed(&s_feeds, &count);
  s_read = 1;
}

/* Feed, speed and step of a row from a tool, with the plane-finish feed
   table applied. */
static void row_cutting_data(const template_oper *o, const tool_libref_rec *t, int *feed, int *speed, double *step)
{
  // Without a tool the three values are left alone, so callers fill them with the row's own values
  // first.
  if (t) {
    *feed = (int)t->cut_feed;
    *speed = (int)t->speed;
    // Pure FIX operations take the step distance of the tool, all others its depth per cut. A name
    // that also contains one of the other families counts as a depth operation.
    int fix_only = has(o->oper_name, "FIX") && !has(o->oper_name, "CAV") && !has(o->oper_name, "ZLE") &&
                   !has(o->oper_name, "FACE") && !has(o->oper_name, "PLA");
    *step = fix_only ? t->step_dis : t->per_cut_depth;
  }
  if (s_use_def_feed != 0 && o->rmf >= 3 && o->rmf <= 6 && (has(o->oper_name, "FACE") || has(o->oper_name, "PLA")) &&
      !has(o->oper_name, "FACE_QJ") && t && s_feeds.count > 0) {
    // The first entry not larger than the tool wins, so the order of the table matters. With
    // diameters 20, 10 and 6, a tool of 12 gets the feed for 10; in rising order it would get the
    // one for 6. A tool smaller than every entry keeps its feed.
    for (int i = 0; i < s_feeds.count; i++)
      if (s_feeds.diameter[i] <= t->tool_dia) {
        *feed = (int)s_feeds.feed[i];
        break;
      }
  }
}

void set_row_tool_lib_para(int dialog_id, operation_row *row, int n, const tool_libref_rec *tools)
{
  read_cutting_config();
  // Done before the early returns below, so the row loses its generated operations even when no
  // cutting data changes.
  delete_row_tool_path_opers(row);
  int use_lib = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_11));
  if (!use_lib && s_use_def_feed == 0) return;
  char b[64], name[256];
  selected_entry(dialog_id, row_item(n, "TOOL_OPTION", b), name, sizeof name);
  // An entry that is no tool of the list, such as "N", ends the update here with the row's values
  // unchanged.
  const tool_libref_rec *t = find_tool_in_list(name, tools);
  if (t == NULL) return;
  int feed = row->oper.feed, speed = row->oper.speed;
  double step = row->oper.step_or_depth;
  row_cutting_data(&row->oper, t, &feed, &speed, &step);
  if (use_lib) {
    // A configured depth other than 0 replaces the tool's depth for these two kinds. It has to
    // come after row_cutting_data, which would overwrite it.
    if ((has(row->oper.oper_name, "FACE_QJ") || has(row->oper.oper_name, "ZLE_QJ")) && s_qj_depth != 0) step = s_qj_depth;
    row->oper.step_or_depth = step;
    row->oper.speed = speed;
    MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(n, "STEP_OR_DEPTH_REAL", b), step);
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(n, "SPEED_INT", b), speed);
  }
  row->oper.feed = feed;
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(n, "FEED_INT", b), feed);
}

void set_all_rows_tool_lib_para(int dialog_id, static_tool_path *table, const tool_libref_rec *tools)
{
  set_inserted_rows_cut_data(dialog_id, table, tools, 0, table->count - 1);
}

void set_inserted_rows_cut_data(int dialog_id, static_tool_path *table, const tool_libref_rec *tools, int first,
                                int last)
{
  // Has to run before the first use of s_use_def_feed and s_qj_depth, which hold their starting
  // values until then.
  read_cutting_config();
  int use_lib = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_11));
  char b[64];
  for (int i = first; i <= last && i < table->count; i++) {
    template_oper *o = &table->rows[i].oper;
    const tool_libref_rec *t = find_tool_in_list(o->tool_name, tools);
    int feed = o->feed, speed = o->speed;
    double step = o->step_or_depth;
    // Passing NULL while the library is switched off keeps the row's own feed, speed and step.
    row_cutting_data(o, use_lib ? t : NULL, &feed, &speed, &step);
    if (!use_lib && t && s_use_def_feed != 0) {
      /* The feed table still applies to the row's own values. */
      int f2 = feed, s2 = speed;
      double st2 = step;
      row_cutting_data(o, t, &f2, &s2, &st2);
      if (o->rmf >= 3 && (has(o->oper_name, "FACE") || has(o->oper_name, "PLA")) && !has(o->oper_name, "FACE_QJ"))
        feed = f2;
    }
    if ((has(o->oper_name, "FACE_QJ") || has(o->oper_name, "ZLE_QJ")) && s_qj_depth != 0) step = s_qj_depth;
    o->feed = feed, o->speed = speed, o->step_or_depth = step;
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(i + 1, "FEED_INT", b), feed);
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, row_item(i + 1, "SPEED_INT", b), speed);
    MY_dlg_set_real(PLAN_SOURCE, dialog_id, row_item(i + 1, "STEP_OR_DEPTH_REAL", b), step);
  }
}

int set_flow_row_ref_tool(int dialog_id, static_tool_path *table, const tool_libref_rec *tools)
{
  (void)dialog_id;
  static int s_read = 0;
  static double s_larger = 0;
  for (int i = 0; i < table->count; i++) {
    template_oper *o = &table->rows[i].oper;
    // A reference tool that is already set is kept.
    if (!has(o->oper_name, "FIX_FLOW") || strcasecmp(o->ref_tool_name, "none") != 0) continue;
    /* An earlier row's larger tool is the natural reference. */
    const char *found = NULL;
    const tool_libref_rec *own = find_tool_in_list(o->tool_name, tools);
    // Walks back from the row, so the nearest earlier row with a larger tool is chosen and not the
    // one with the largest tool. A row whose own tool is not in the list finds nothing and stays
    // as it is.
    for (int k = i - 1; k >= 0 && own && !found; k--) {
      const tool_libref_rec *t = find_tool_in_list(table->rows[k].oper.tool_name, tools);
      if (t && t->tool_dia > own->tool_dia) found = t->tool_name;
    }
    if (!found) {
      // The setting is read when a row first needs it. A failed read is not remembered, so the
      // next call tries again; rows before this one keep what they were given.
      if (!s_read) {
        if (!MY_read_config_value_strict("flow_oper_tool_dia_than_large:", &s_larger, PLAN_CONFIG, -PLAN_LENGTH_LIMIT,
                                         PLAN_LENGTH_LIMIT))
          return 0;
        s_read = 1;
      }
      const tool_libref_rec *best = NULL;
      for (const tool_libref_rec *t = tools; t && own; t = t->next)
        if (t->tool_r > 0 && t->tool_dia >= own->tool_dia + s_larger && (!best || t->tool_dia < best->tool_dia)) best = t;
      if (best) found = best->tool_name;
    }
    if (found) MY_copy_text(o->ref_tool_name, sizeof o->ref_tool_name, found);
  }
  return 1;
}

/* ---- Row editing ------------------------------------------------------ */

/* 1 when a row of the table holds the description. */
static int des_in_table(const static_tool_path *table, const char *des)
{
  for (int i = 0; i < table->count; i++)
    if (strcmp(table->rows[i].oper.oper_des, des) == 0) return 1;
  return 0;
}

void make_unique_row_des(const static_tool_path *table, const char *des, char out[PLAN_OPER_DES_SIZE])
{
  MY_copy_text(out, PLAN_OPER_DES_SIZE, des);
  // Numbers are added to the original text and not to the last try: with "Rough" and "Rough_1" in
  // the table the result is "Rough_2", not "Rough_1_1".
  for (int k = 1; des_in_table(table, out) && k < 10000; k++) {
    char t[PLAN_OPER_DES_SIZE + 16];
    snprintf(t, sizeof t, "%s_%d", des, k);
    MY_copy_text(out, PLAN_OPER_DES_SIZE, t);
  }
}

int copy_table_row(static_tool_path *table, int p)
{
  if (table->count >= PLAN_ROW_MAX || p < 0 || p >= table->count) return 0;
  const operation_row *src = &table->rows[p];
  operation_row copy = *src;
  // After the plain structure copy these pointers still belong to the source row. They are reset
  // before anything can fail, because clear_operation_row on the copy would otherwise free the
  // source's memory.
  copy.oper_p = NULL, copy.oper_count = 0;
  copy.area_face_p = NULL, copy.area_face_count = 0;
  copy.start_pt_list = NULL;
  /* Descriptions stay unique: a scheme saved from the table must read back. */
  make_unique_row_des(table, src->oper.oper_des, copy.oper.oper_des);
  /* Everything the copy owns is made before any row moves, so that a
     failure leaves the table as it was. */
  if (!plan_append_tags(&copy.area_face_p, &copy.area_face_count, src->area_face_p, src->area_face_count)) {
    uc1601("分配内存错误! 可能是内存不够的原因.", 1);
    return 0;
  }
  // tail points at the link to fill next, which keeps the nodes in their order without a special
  // case for the first one.
  start_pt_node **tail = &copy.start_pt_list;
  for (const start_pt_node *n = src->start_pt_list; n; n = n->next) {
    start_pt_node *c = (start_pt_node *)malloc(sizeof *c);
    if (c == NULL) {
      clear_operation_row(&copy);
      uc1601("分配内存错误! 可能是内存不够的原因.", 1);
      return 0;
    }
    *c = *n;
    c->next = NULL;
    *tail = c;
    tail = &c->next;
  }
  for (int i = 0; i < src->oper_count; i++) {
    tag_t made = NULL_TAG;
    if (!copy_oper_in_group(src->oper_p[i], &made) || made == NULL_TAG) {
      /* A copy that holds only some of the row's operations would be taken
         as built and never be made whole: it holds none then, so that the
         next Apply builds it, and the user is told. */
      char name[UF_OBJ_NAME_BUFSIZE] = "", msg[400];
      UF_CALL(UF_OBJ_ask_name(src->oper_p[i], name));
      snprintf(msg, sizeof msg, "复制操作 %s 失败, 复制的刀路行没有操作, 应用时重新计算.", name);
      uc1601(msg, 1);
      for (int k = 0; k < copy.oper_count; k++) UF_CALL(UF_OBJ_delete_object(copy.oper_p[k]));
      UF_free(copy.oper_p);
      copy.oper_p = NULL, copy.oper_count = 0;
      // Leaves the loop but not the function: the row is still inserted, with its faces and start
      // points but no operations.
      break;
    }
    if (!plan_append_tags(&copy.oper_p, &copy.oper_count, &made, 1)) {
      // This operation is not in copy.oper_p yet, so the loop below would miss it. The operations
      // are deleted before clear_operation_row frees the array that holds their tags.
      UF_CALL(UF_OBJ_delete_object(made));
      for (int k = 0; k < copy.oper_count; k++) UF_CALL(UF_OBJ_delete_object(copy.oper_p[k]));
      clear_operation_row(&copy);
      uc1601("分配复制操作内存错误! 可能是内存不够的原因.", 1);
      return 0;
    }
  }
  // Moves from the end so that no row is overwritten before it has been moved. Row p itself stays
  // in place.
  for (int i = table->count; i > p + 1; i--) table->rows[i] = table->rows[i - 1];
  // The table now owns the memory the copy points to, so the copy must not be cleared after this.
  table->rows[p + 1] = copy;
  table->count++;
  return 1;
}

void swap_table_rows(static_tool_path *table, int a, int b)
{
  if (a < 0 || b < 0 || a >= table->count || b >= table->count || a == b) return;
  // The whole structures are exchanged, so each row's memory and operations move with it and
  // nothing is allocated or freed. The dialog still shows the old order.
  operation_row t = table->rows[a];
  table->rows[a] = table->rows[b];
  table->rows[b] = t;
}

void delete_table_row(static_tool_path *table, int p)
{
  if (p < 0 || p >= table->count) return;
  operation_row *row = &table->rows[p];
  // The highlight has to go while the face tags are still known, and the operations while their
  // tags are; clear_operation_row drops both arrays.
  for (int k = 0; k < row->area_face_count; k++) UF_DISP_set_highlight(row->area_face_p[k], 0);
  delete_row_tool_path_opers(row);
  clear_operation_row(row);
  for (int i = p; i + 1 < table->count; i++) table->rows[i] = table->rows[i + 1];
  table->count--;
  // After the shift the last slot still holds the same pointers as the row before it. Without
  // zeroing, free_static_tool_path, which clears every slot, would free that memory twice.
  // Deleting row 1 of 4 moves rows 2 and 3 down and empties slot 3.
  memset(&table->rows[table->count], 0, sizeof table->rows[table->count]);
}

int insert_scheme_rows(static_tool_path *table, int p, const insert_pick *pick, int *first, int *last)
{
  int n = pick->count;
  // Either all picked rows fit or none is inserted.
  if (n <= 0 || table->count + n > PLAN_ROW_MAX) return 0;
  // From here on p is the row to insert after. Inserting before row 0 makes it -1, and the new
  // rows then start at index 0.
  if (pick->before) p--;
  operation_row fresh[PLAN_ROW_MAX];
  for (int i = 0; i < n; i++) {
    operation_row *r = &fresh[i];
    memset(r, 0, sizeof *r);
    r->oper = *pick->rows[i];
    r->oper.next = NULL;
    // Inserted rows start switched on, whatever state the scheme gives them.
    r->oper.state = 1;
    r->source_oper = (template_oper *)pick->rows[i];
    /* Unique among the rows in use and the other picked rows. */
    char des[PLAN_OPER_DES_SIZE];
    MY_copy_text(des, sizeof des, pick->rows[i]->oper_des);
    for (int k = 1; k < 10000; k++) {
      int taken = 0;
      for (int j = 0; j < table->count && !taken; j++) taken = strcmp(table->rows[j].oper.oper_des, des) == 0;
      // The unchanged descriptions of the other picked rows are reserved as well. With "A" in the
      // table and "A" and "A_1" picked, the first becomes "A_2" and the second can keep "A_1".
      for (int j = 0; j < n && !taken; j++) taken = j != i && strcmp(pick->rows[j]->oper_des, des) == 0;
      for (int j = 0; j < i && !taken; j++) taken = strcmp(fresh[j].oper.oper_des, des) == 0;
      if (!taken) break;
      char t[PLAN_OPER_DES_SIZE + 16];
      snprintf(t, sizeof t, "%s_%d", pick->rows[i]->oper_des, k);
      MY_copy_text(des, sizeof des, t);
    }
    MY_copy_text(r->oper.oper_des, sizeof r->oper.oper_des, des);
  }
  // Opens a gap of n rows, starting from the end so that nothing is overwritten too early. With 5
  // rows, p = 1 and n = 2, rows 4, 3 and 2 go to 6, 5 and 4, the new ones to 2 and 3, and first
  // and last become 2 and 3.
  for (int i = table->count - 1; i > p; i--) table->rows[i + n] = table->rows[i];
  for (int i = 0; i < n; i++) table->rows[p + 1 + i] = fresh[i];
  table->count += n;
  *first = p + 1;
  *last = p + n;
  return 1;
}
