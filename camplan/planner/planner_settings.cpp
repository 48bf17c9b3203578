/* The planner's settings record: its table of dialog items, its defaults,
   its state file, the MCS group names and the feeds by tool diameter. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "planner_core.h"

#include "geomlib.h"
#include "config_refusal.h"
#include "my_func.h"
#include "sheet_library.h"
#include "operation_row_planner_dlg_items.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_part.h"

// The argument is pasted on as written: P(REAL_9) becomes OPERATION_ROW_PLANNER_REAL_9.
#define P(x) OPERATION_ROW_PLANNER_##x
// T, I, R and S are for plain fields, with a last argument of 0. An entry that needs
// MY_FIELD_SET_BY_COMMAND, or has no dialog item, is written out with the long macro.
#define T(item, member, fb) MY_TOGGLE_FIELD(P(item), dlg_defa, member, fb, 0)
#define I(item, member, lo, hi, fb) MY_INT_FIELD(P(item), dlg_defa, member, lo, hi, fb, 0)
#define R(item, member, lo, hi, fb) MY_REAL_FIELD(P(item), dlg_defa, member, lo, hi, fb, 0)
// Text fields carry no fallback; dlg_defa_defaults leaves them empty unless it fills them by name.
#define S(item, member) MY_TEXT_FIELD(P(item), dlg_defa, member, 0)

/* item | member | range | fallback: what a stored file may bring in. */
static const MY_dlg_field kSettings[] = {
    MY_INT_FIELD(P(OPTION_3), dlg_defa, mcs_csys, 0, 99, 0, MY_FIELD_SET_BY_COMMAND),
    I(OPTION_4, mcs_z0_site, 0, 2, 0),
    I(OPTION_7, tool_libref, 0, 6, 0),
    T(TOGGLE_11, use_tool_lib_para, 0),
    T(TOGGLE_45, require_fix_mach_angle, 1),
    I(INT_10, fix_mach_angle, 0, 359, 0),
    T(TRIED_NOT_USE_FOOL_TOOL, tried_not_use_fool_tool, 0),
    T(TOGGLE_8, have_r, 0),
    T(TOGGLE_10, have_m, 0),
    T(TOGGLE_12, have_f, 0),
    T(TOGGLE_27, is_gw_elec, 0),
    T(TOGGLE_38, generate_path, 1),
    T(TOGGLE_39, gouge_check, 0),
    T(TOGGLE_40, save_part, 0),
    T(TOGGLE_43, shad_mach_face, 1),
    T(TOGGLE_41, para_follow_group, 0),
    T(TOGGLE_42, blank_not_use_item, 0),
    /* LIST_28's chosen line is asked by its index, moved by hand. */
    MY_INT_FIELD(NULL, dlg_defa, tool_template, -1, PLAN_SCHEME_MAX, 0, 0),
    MY_INT_FIELD(P(OPTION_59), dlg_defa, template_category, 0, PLAN_OPTION_MAX, 0, MY_FIELD_SET_BY_COMMAND),
    I(RADIO_187, prog_name_sourec, 0, 2, 0),
    T(TOGGLE_13, auto_sel_solid, 1),
    T(TOGGLE_531, auto_sel_cam_template, 0),
    I(RADIO_190, calc_r_or_f, 0, 1, 0),
    T(TOGGLE_527, use_def_file_stock, 0),
    T(TOGGLE_529, edm_side_add_spark, 0),
    I(INT_24, assist_solid_layer, 1, 255, 245),
    T(TOGGLE_533, disp_face_and_disp_tool_path, 1),
    T(TOGGLE_573, prog_merge_in_group, 0),
    T(TOGGLE_534, disp_ref_tool, 1),
    T(TOGGLE_535, disp_fool_tool, 0),
    T(TOGGLE_536, disp_step_or_depth, 1),
    T(TOGGLE_537, disp_feed, 1),
    T(TOGGLE_538, disp_speed, 0),
    T(TOGGLE_539, disp_start_pt, 0),
    T(TOGGLE_540, disp_cut_depth, 0),
    T(TOGGLE_541, disp_edit_oper, 1),
    T(TOGGLE_565, not_base_use_edm_color_face, 1),
    I(CTOL_566, not_base_edm_face_color, 0, 216, 134),
    I(CTOL_552, color_0, 0, 216, 175),
    I(CTOL_558, color_90, 0, 216, 1),
    I(CTOL_554, color_0_45, 0, 216, 75),
    I(CTOL_556, color_45_90, 0, 216, 29),
    I(CTOL_560, color_edm_face, 0, 216, 134),
    I(CTOL_562, color_edm_side, 0, 216, 125),
    I(CTOL_564, color_fs, 0, 216, 6),
    R(REAL_5, mcs_z_move, -10000, 10000, 0),
    R(REAL_4, clear_plane, -10000, 10000, 15),
    R(REAL_9, r_stock, -100, 100, 0),
    R(REAL_11, m_stock, -100, 100, 0),
    R(REAL_13, f_stock, -100, 100, 0),
    R(REAL_15, r_than_stock_big, -100, 100, 0.25),
    R(REAL_23, r_than_stock_floor_big, -100, 100, 0.25),
    R(REAL_17, m_than_stock_big, -100, 100, 0.05),
    R(REAL_25, m_than_stock_floor_big, -100, 100, 0.05),
    R(REAL_29, gw_kc_part_stock, -100, 100, 0.8),
    R(REAL_30, gw_zc_part_stock, -100, 100, 0.9),
    R(REAL_33, x_add_blank, -1000, 1000, 2.5),
    R(REAL_34, y_add_blank, -1000, 1000, 2.5),
    R(REAL_35, z_add_blank, -1000, 1000, 0.25),
    R(REAL_543, face_z_axis_tran_dist, -1000, 1000, 0.05),
    S(STR_28, prog_name),
    S(STR_30, prog_suffix),
    S(STR_29, group_name),
    S(STR_31, group_suffix),
    MY_INT_FIELD(P(OPTION_592), dlg_defa, all_batch_template_category, 0, PLAN_OPTION_MAX, 0,
                 MY_FIELD_SET_BY_COMMAND),
    T(TOGGLE_593, all_batch_calc_cycle, 0),
    T(TOGGLE_625, all_batch_require_clac_complete_back_path, 0),
    T(TOGGLE_626, all_batch_require_clac_complete_path, 0),
    S(STR_594, all_batch_calc_dir),
    /* OPTION_623 holds the text of its chosen entry, moved by hand below. */
    MY_TEXT_FIELD(NULL, dlg_defa, all_batch_defa_template, 0),
    S(STR_627, all_batch_clac_complete_path),
};

// Ties the field table to one caller's settings. Only the pointer to rec is kept, so whatever is
// read through the record lands in *rec, and rec must outlive it.
static MY_dlg_record settings_record(dlg_defa *rec)
{
  MY_dlg_record r = {PLAN_SOURCE, kSettings, (int)(sizeof kSettings / sizeof kSettings[0]), rec, sizeof *rec, 1};
  return r;
}

// The returned address is the same static record at each call. A second call redirects it to
// another rec, so a caller must be done with the first one by then.
MY_dlg_record *plan_settings_record(dlg_defa *rec)
{
  static MY_dlg_record s_rec;
  s_rec = settings_record(rec);
  s_rec.filled = 0;
  return &s_rec;
}

void dlg_defa_defaults(dlg_defa *rec, const char *part_short_name)
{
  // The merge switch survives a reset: it is saved before the memset and put back after the loop
  // has set its fallback of 0. For that reason rec must already hold a defined value on entry.
  int merge = rec->prog_merge_in_group;
  /* A name of 28 bytes or more keeps its first 26, never half a character. */
  char name[100];
  // The size passed includes the terminator, so 27 leaves 26 bytes of text. A name of 27 bytes is
  // still copied whole, one of 30 is cut.
  MY_copy_text(name, strlen(part_short_name) >= 28 ? 27 : sizeof name, part_short_name);
  memset(rec, 0, sizeof *rec);
  for (size_t i = 0; i < sizeof kSettings / sizeof kSettings[0]; i++) {
    const MY_dlg_field *f = &kSettings[i];
    // Fallbacks are held as reals and converted for whole-number fields. The offset reaches the
    // member, so a new line in kSettings gets its default with no change here. Text fields match
    // neither kind and stay empty from the memset.
    if (f->kind == MY_FIELD_INT) *(int *)((char *)rec + f->offset) = (int)f->fallback;
    if (f->kind == MY_FIELD_REAL) *(double *)((char *)rec + f->offset) = f->fallback;
  }
  rec->prog_merge_in_group = merge;
  MY_copy_text(rec->prog_name, sizeof rec->prog_name, name);
  MY_copy_text(rec->group_name, sizeof rec->group_name, name);
  MY_copy_text(rec->prog_suffix, sizeof rec->prog_suffix, "01");
  MY_copy_text(rec->group_suffix, sizeof rec->group_suffix, "R");
  MY_copy_text(rec->all_batch_defa_template, sizeof rec->all_batch_defa_template, "智能_圆鼻刀");
  MY_copy_text(rec->all_batch_clac_complete_path, sizeof rec->all_batch_clac_complete_path, "OK");
}

// Returns 1 whether the settings came from the file or from the defaults, so a caller cannot tell
// which.
int read_row_planner_dlg_state(dlg_defa *rec)
{
  MY_dlg_record r = settings_record(rec);
  /* Only a whole record is taken; values outside their ranges fall back. */
  if (MY_dlg_record_read_file(PLAN_STATE_FILE, &r)) return 1;
  char name[256];
  MY_ask_display_part_short_name(name);
  // The defaults keep rec's merge switch, so a caller clears or fills rec beforehand, as
  // on_name_source does.
  dlg_defa_defaults(rec, name);
  return 1;
}

int write_row_planner_dlg_state(const dlg_defa *rec)
{
  // The cast is needed because the record type holds a plain pointer, shared with the reading
  // side.
  MY_dlg_record r = settings_record((dlg_defa *)rec);
  return MY_dlg_record_write_file(PLAN_STATE_FILE, &r, "写默认值错误!");
}

void ask_dlg_cam_options(int dialog_id, dlg_defa *rec)
{
  MY_dlg_record r = settings_record(rec);
  MY_dlg_record_from_dialog(dialog_id, &r);
  // The record transfer covers the fields that name a dialog item. The list line and the batch
  // template have NULL there and are fetched separately.
  rec->tool_template = plan_list_index(dialog_id, P(LIST_28));
  int i = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_623));
  char text[256];
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(OPTION_623), i, text, sizeof text);
  // An empty entry text leaves the template name already in rec, so a menu with nothing chosen
  // does not wipe it.
  if (text[0]) MY_copy_text(rec->all_batch_defa_template, sizeof rec->all_batch_defa_template, text);
}

void set_dlg_cam_options(int dialog_id, const dlg_defa *rec)
{
  // The two fields without a dialog item, tool_template and all_batch_defa_template, cannot be
  // placed through the record.
  MY_dlg_record r = settings_record((dlg_defa *)rec);
  MY_dlg_record_to_dialog(dialog_id, &r);
}

// Walks the display part's objects of type 105 and keeps the names of those with subtype 30.
// Unnamed objects are passed over, and the walk ends early once PLAN_MCS_GROUP_MAX names are
// stored. The result is 1 even when none is found; *count tells.
int list_mcs_group_names(char names[PLAN_MCS_GROUP_MAX][PLAN_MCS_GROUP_NAME_SIZE], int *count)
{
  *count = 0;
  tag_t part = UF_PART_ask_display_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, 105, NULL_TAG); o != NULL_TAG && *count < PLAN_MCS_GROUP_MAX;
       o = UF_OBJ_cycle_objs_in_part(part, 105, o)) {
    int type = 0, subtype = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(o, &type, &subtype)) != 0 || subtype != 30) continue;
    if (MY_read_object_name(o, name) <= 0 || !name[0]) continue;
    MY_copy_text(names[(*count)++], PLAN_MCS_GROUP_NAME_SIZE, name);
  }
  return 1;
}

// Reads pairs such as "6=800; 10=1200" into a table with the largest diameter first. An empty text
// is valid and gives a count of 0.
int parse_diam_feed_text(const char *text, diam_feed_table *t)
{
  // The copy drops the blanks and also gives strtok_r a text it may cut up, since the caller's
  // text is const.
  std::string flat;
  for (const char *p = text; *p; p++)
    if (*p != ' ') flat += *p;
  t->count = 0;
  char *save = NULL;
  for (char *e = strtok_r(&flat[0], ";", &save); e && t->count < PLAN_DIAM_FEED_MAX; e = strtok_r(NULL, ";", &save)) {
    char *eq = strchr(e, '=');
    // An entry without "=" is only skipped, whereas a bad number below rejects the whole text. In
    // "10=1200;abc;6=0" the middle entry is passed over, then the feed of 0 falls below 1 and the
    // call fails.
    if (eq == NULL) continue;
    *eq = '\0';
    // a tool of 0.01 to 1000 mm at a feed of 1 to 100000 mm/min: a pair
    // beyond (1e308, nan, a word) would set a feed no machine runs
    if (!MY_text_to_real_in(e, PLAN_TOOL_DIA_MIN, PLAN_SIZE_MAX, &t->diameter[t->count]) ||
        !MY_text_to_real_in(eq + 1, 1, 100000, &t->feed[t->count])) {
      // The pairs accepted before the bad one are dropped too, so no caller works with half a
      // table.
      t->count = 0;
      return 0;
    }
    t->count++;
  }
  for (int i = 0; i < t->count; i++)
    for (int j = i + 1; j < t->count; j++)
      if (t->diameter[j] > t->diameter[i]) {
        // Diameter and feed are exchanged together, or a tool would get another's feed: 6/800 and
        // 10/1200 become 10/1200 and 6/800.
        double d = t->diameter[i], f = t->feed[i];
        t->diameter[i] = t->diameter[j], t->feed[i] = t->feed[j];
        t->diameter[j] = d, t->feed[j] = f;
      }
  return 1;
}

// A missing key and a refused text both return 0 with *count at 0, but only the refused text is
// reported. A return of 1 can still come with no pairs.
int read_plane_f_path_diam_feed(diam_feed_table *table, int *count)
{
  char text[FRAME_TEXT_BUFSIZE];
  table->count = 0;
  *count = 0;
  if (!read_config_value_char_quiet("plane_f_path_diam_match_feed:", text, PLAN_CONFIG)) return 0;
  if (!parse_diam_feed_text(text, table)) {
    MY_refuse_config_value(PLAN_CONFIG, "plane_f_path_diam_match_feed:", text);
    return 0;
  }
  *count = table->count;
  return 1;
}

// There are three outcomes. Without the key it returns 0 and *value stays untouched, so the caller
// sets its default beforehand. A number in range returns 1. Anything else is reported, and returns
// 1 with the fallback in *value.
int plan_optional_setting(const char *key, double *value, double lo, double hi, double fallback)
{
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet(key, text, PLAN_CONFIG)) return 0;
  if (MY_text_to_real_in(text, lo, hi, value)) return 1;
  MY_show_config_range_message(PLAN_CONFIG, key, text, lo, hi, fallback);
  *value = fallback;
  return 1;
}

// Sets the three stage switches and their gaps from the first electrode that carries a rough
// number, or else from the configured defaults. The dialog is written only at the end, so a failed
// read returns 0 with its items unchanged.
int set_dlg_rmf_and_spar(int dialog_id, const tag_t *solids, int count, spark_gap_descr **defaults)
{
  static int s_read = 0;
  static double s_fix_zero = 0;
  // The setting is read once and kept while the module stays loaded; a later change to the
  // configuration is not seen here.
  if (!s_read) {
    plan_optional_setting("require_list_cam_spark_fix_zero:", &s_fix_zero, -1e9, 1e9, 0);
    s_read = 1;
  }
  int want[3] = {0, 0, 0};
  double gap[3] = {0, 0, 0};
  int decided = 0;
  for (int i = 0; i < count && !decided; i++) {
    spark_attr_record a;
    if (!MY_read_elec_attr_record(solids[i], &a)) return 0;
    // Solids without the number are passed over. The first one with it decides for all, and those
    // after it are not read.
    if (!a.have_rough_number) continue;
    decided = 1;
    // A stage with no electrodes gets a gap of 0 whatever its attribute says: 1 piece at 0.3 gives
    // on and 0.3, 0 pieces at 0.3 gives off and 0.
    want[0] = a.rough_number > 0, gap[0] = want[0] ? a.rough_space : 0;
    want[1] = a.middle_number > 0, gap[1] = want[1] ? a.middle_space : 0;
    want[2] = a.finish_number > 0, gap[2] = want[2] ? a.finish_space : 0;
  }
  if (!decided) {
    // The defaults are allocated at the first need and handed back through the pointer, so the
    // caller holds them and later calls use them again.
    if (*defaults == NULL) {
      *defaults = (spark_gap_descr *)calloc(1, sizeof **defaults);
      if (*defaults == NULL) {
        char a[256], b[256], msg[600];
        if (read_lang_text("set_dlg_rmf_and_spar_01:", a, PLAN_CATALOGUE) &&
            read_lang_text("set_dlg_rmf_and_spar_02:", b, PLAN_CATALOGUE)) {
          snprintf(msg, sizeof msg, "%s **%s", a, b);
          MY_show_message(msg);
        }
        return 0;
      }
      if (!read_config_edm_descr(*defaults)) return 0;
    }
    const spark_gap_descr *d = *defaults;
    const char *numbers[3] = {d->rough_number, d->middle_number, d->finish_number};
    const char *spaces[3] = {d->rough_space, d->middle_space, d->finish_space};
    for (int k = 0; k < 3; k++) {
      // The defaults are texts, and atof turns one without a leading number into 0, which switches
      // that stage off.
      want[k] = atof(numbers[k]) > 0;
      gap[k] = want[k] ? atof(spaces[k]) : 0;
    }
  }
  // Only the gaps are cleared; the stage switches keep what was decided above.
  if (s_fix_zero != 0) gap[0] = gap[1] = gap[2] = 0;
  const char *toggles[3] = {P(TOGGLE_8), P(TOGGLE_10), P(TOGGLE_12)};
  const char *reals[3] = {P(REAL_9), P(REAL_11), P(REAL_13)};
  for (int k = 0; k < 3; k++) {
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, toggles[k], want[k]);
    MY_dlg_set_real(PLAN_SOURCE, dialog_id, reals[k], gap[k]);
  }
  return 1;
}

// Chooses between the FACE_EDM and PLAN_EDM rows and writes the ticks into the table. The dialog
// is only asked for one switch; showing the new ticks is left to the caller.
void set_edm_side_divide_rows(int dialog_id, static_tool_path *table, const elec_cam_data *list)
{
  int face_rows = 0, plan_rows = 0, ticked_in_scheme = 0;
  for (int i = 0; i < table->count; i++) {
    const operation_row *r = &table->rows[i];
    int face = strstr(r->oper.oper_name, "FACE_EDM") != NULL, plan = strstr(r->oper.oper_name, "PLAN_EDM") != NULL;
    face_rows += face, plan_rows += plan;
    // The tick is taken from source_oper, because the row's own tick is overwritten at the end of
    // this function and would not show the first wish at a second call.
    if ((face || plan) && r->source_oper && r->source_oper->state) ticked_in_scheme = 1;
  }
  if (!ticked_in_scheme) return;
  // With only one of the two kinds in the table there is nothing to choose, so all its rows are
  // ticked.
  int tick_face = 1, tick_plan = 1;
  if (face_rows && plan_rows) {
    static int s_read = 0;
    static double s_depth = 18;
    if (!s_read) {
      MY_read_config_value_in("smart_path_edm_side_divide_layer_depth:", &s_depth, PLAN_CONFIG, 0, 1e5, 18);
      s_read = 1;
    }
    int gw = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_27));
    double height = 0;
    for (const elec_cam_data *e = list; e; e = e->next) {
      const cam_elec_data *d = &e->elec_data;
      if (d->whole_solid) continue;
      // Picks the axis of the electrode's direction: 1 or -1 gives index 2, 2 or -2 gives index 1,
      // any other value index 0. The height is the body's extent along it, and the tallest
      // electrode counts.
      int axis = abs(d->elec_dir) == 1 ? 2 : abs(d->elec_dir) == 2 ? 1 : 0;
      double h = d->elec_body_max[axis] - d->elec_body_min[axis];
      if (h > height) height = h;
    }
    // With a depth of 18, a height of 12 ticks the face rows, while exactly 18 ticks the plan
    // rows. TOGGLE_27 forces the face rows at any height.
    tick_face = gw || height < s_depth;
    tick_plan = !tick_face;
  }
  for (int i = 0; i < table->count; i++) {
    template_oper *o = &table->rows[i].oper;
    if (strstr(o->oper_name, "FACE_EDM")) o->state = tick_face;
    else if (strstr(o->oper_name, "PLAN_EDM")) o->state = tick_plan;
  }
}

// Both arguments are pointers to pointers because a failed measurement drops the analysis and the
// classes. A caller must not use copies of them taken before the call, and on_frame_changed reads
// them afresh from plan_run.
void set_fix_mach_angle_value(int dialog_id, elec_cam_data **list, face_angle_record **classes)
{
  static int s_read = 0;
  static double s_type = 0;
  if (!s_read) {
    // s_read is set only after a good read, so a setting that could not be read is tried again at
    // the next call.
    if (!MY_read_config_value_strict("fix_mach_angle_type:", &s_type, PLAN_CONFIG, -PLAN_CODE_LIMIT, PLAN_CODE_LIMIT))
      return;
    s_read = 1;
  }
  const face_angle_record *c = *classes;
  if (s_type != 1 || c == NULL || c->count[ANG_0_45_FACE] == 0) return;
  int code = 0;
  if (!get_current_mcs_rotat_de(dialog_id, *list, &code) || code != 101) return;
  double angle = 0;
  const int measured = calc_faces_mach_angle(c->faces[ANG_0_45_FACE], c->count[ANG_0_45_FACE], &angle);
  if (measured < 0) {
    // A face not read (reported) leaves no angle to offer: the analysis is
    // dropped, so no Apply builds on the dialog's old angle.
    MY_show_catalogue_text("anay_solid_angle_fac_03:", PLAN_CATALOGUE);
    free_face_class_arrays(classes);
    free_elec_anay_list(list);
    return;
  }
  // Nothing measured is no failure: the angle in the dialog stays as it is.
  if (measured == 0) return;
  // The fraction is cut off and a full turn becomes 0, which fits the item's range of 0 to 359:
  // 359.7 gives 359, 360 gives 0.
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(INT_10), (int)angle % 360);
}

void step_name_number(const char *name, char *out, size_t size)
{
  char prefix[256];
  int zeros = 0, number = 0;
  split_name_prefix_number(name, prefix, sizeof prefix, &zeros, &number);
  /* No number to step (AB0, ABC, or digits followed by more text): the
     name stays whole rather than losing its tail. */
  if (number == 0) {
    snprintf(out, size, "%s", name);
    return;
  }
  /* 9 -> 10 takes one more digit: one leading zero gives way. */
  int next = number + 1;
  // The width is kept while a zero is left to give: AB009 splits into AB, two zeros and 9, and
  // becomes AB010. AB099 becomes AB100. Without a leading zero the name grows, from AB9 to AB10.
  if (zeros > 0 && (number == 9 || number == 99 || number == 999 || number == 9999 || number == 99999 || number == 999999))
    zeros--;
  // The precision takes as many characters of the zero string as there are zeros left to print.
  snprintf(out, size, "%s%.*s%d", prefix, zeros, "0000000000000000", next);
}

// Source 0 builds the names from the part, 2 steps the last run's names on, and any other value
// repeats them. The order in out is programme name, programme suffix, group name, group suffix;
// on_name_source fills its items in the same order.
void program_names_from_source(int source, const char *part_name, const dlg_defa *last, char out[4][100])
{
  const char *s28 = last->prog_name, *s30 = last->prog_suffix, *s29 = last->group_name, *s31 = last->group_suffix;
  if (source == 0) {
    size_t l28 = strlen(s28), l29 = strlen(s29);
    // A separator that ended the last name is carried over to the new one: after "ABC-", part P7
    // gives "P7-". The character has no terminator of its own, so it is printed with a precision
    // of 1, or 0 for none.
    char end28 = l28 && (s28[l28 - 1] == '-' || s28[l28 - 1] == '_') ? s28[l28 - 1] : 0;
    char end29 = l29 && (s29[l29 - 1] == '-' || s29[l29 - 1] == '_') ? s29[l29 - 1] : 0;
    snprintf(out[0], 100, "%s%.*s", part_name, end28 ? 1 : 0, &end28);
    // The numbering starts again but keeps the last style: "-05" gives "-01", "_05" gives "_01",
    // and an empty suffix stays empty.
    snprintf(out[1], 100, "%s", !s30[0] ? "" : s30[0] == '-' ? "-01" : s30[0] == '_' ? "_01" : "01");
    snprintf(out[2], 100, "%s%.*s", part_name, end29 ? 1 : 0, &end29);
    snprintf(out[3], 100, "%s", !s31[0] ? "" : s31[0] == '-' ? "-R" : s31[0] == '_' ? "_R" : "R");
  } else if (source == 2) {
    // Only the two names are stepped; the suffixes are repeated. AB09 with "01" becomes AB10 with
    // "01".
    step_name_number(s28, out[0], 100);
    snprintf(out[1], 100, "%s", s30);
    step_name_number(s29, out[2], 100);
    snprintf(out[3], 100, "%s", s31);
  } else {
    snprintf(out[0], 100, "%s", s28);
    snprintf(out[1], 100, "%s", s30);
    snprintf(out[2], 100, "%s", s29);
    snprintf(out[3], 100, "%s", s31);
  }
}
