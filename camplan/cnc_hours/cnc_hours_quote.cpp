/* Machining time and price of electrodes: estimates the CNC milling minutes
   of each electrode from an analysis of its faces, the machining-time tool
   library and virtual tool paths, writes the time, the hourly price and the
   clamping time on the electrode (CNC_MACH_ESTIMATED_TIME,
   CNC_MACH_UNIT_PRICE, CNC_CLAMPING_TIME), lists each time, and on request
   lays the electrodes out on a price sheet and in price workbooks.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\cnc_time\config_calc_cnc_mach_time.def,
   cnc_time\calc_cnc_mach_time_tool_lib.def, config.def, config_cam.def,
   other_def\material_lib.def and lang\cnc_hours_quote.txt; reads and
   writes the dialog's state file temp\cnc_hours_quote.dat. The button row
   BLO_2 runs on a layer range, on picked electrodes, on picked part files,
   or deletes the computed attributes of picked solids. */
#define UF_CALL_SOURCE "cnc_hours_quote"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "sheet_setting.h"
#include "blanklib.h"
#include "call_report.h"
#include "cnc_hours.h"
#include "cnc_hours_quote_dlg_items.h"
#include "dialog_runner.h"
#include "exchange.h"
#include "kx_win.h"
#include "machprice.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_errors.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CONFIG_FILE FRAME_CONF_DIR "\\cnc_time\\config_calc_cnc_mach_time.def"
#define TOOL_LIB_FILE FRAME_CONF_DIR "\\cnc_time\\calc_cnc_mach_time_tool_lib.def"
#define COPPER_XLS FRAME_CONF_DIR "\\cnc_time\\cnc_mach_price_sheet_copper.xls"
#define CATALOGUE FRAME_LANG_DIR "\\cnc_hours_quote.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\cnc_hours_quote.dat"
#define DEFAULT_FONT "blockfont (中文岚拓)"
#define NO_MEMORY_TEXT "无法分配内存,这可能是您的计算机内存不够的原因,程式将无法执行!"
#define I(id) CNC_HOURS_QUOTE_##id

/* ---- The remembered settings ------------------------------------------ */

#define S cnc_hours_quote_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(INT_0), S, layer_from, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_1), S, layer_to, -1000000, 1000000, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_3), S, already_calc_not_calc, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_2), S, require_calc_mach_price, 1, 0),
    MY_INT_FIELD(I(OPTION_3), S, tool_lib, 0, 5, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), S, use_add_sub_feed, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_18), S, kz_path_add_fix_mach, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_19), S, add_m_path, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_8), S, limit_minimum_mach_time, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), S, add_clamping_time, 0, 0),
    MY_REAL_FIELD(I(REAL_3), S, unit_price, -1e9, 1e9, 100.0, 0),
    MY_REAL_FIELD(I(REAL_17), S, kz_max_tool_dia, -1e6, 1e6, 10.0, 0),
    MY_REAL_FIELD(I(REAL_13), S, blank_top_stock, -1e6, 1e6, 0.4, 0),
    MY_REAL_FIELD(I(REAL_14), S, flat_tool_step_dis, -1e6, 1e6, 0.04, 0),
    MY_REAL_FIELD(I(REAL_16), S, flat_tool_cut_feed, -1e9, 1e9, 600.0, 0),
    MY_REAL_FIELD(I(REAL_15), S, add_sub_feed_len, -1e6, 1e6, 3.0, 0),
    MY_REAL_FIELD(I(REAL_9), S, minimum_mach_time, -1e6, 1e6, 0.3, 0),
    MY_REAL_FIELD(I(REAL_11), S, clamping_time, -1e6, 1e6, 0.1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), S, require_cnc_mach_price_sheet, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_20), S, x_with_5_int, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_21), S, y_with_5_int, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_22), S, z_with_5_int, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_12), S, require_excel_cnc_mach_price_sheet, 1, 0),
    MY_INT_FIELD(I(RADIO_39), S, keep_decimal, 0, 2, 1, 0),
    MY_INT_FIELD(I(RADIO_40), S, excel_mat_more_file, 0, 1, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_41), S, graphite_with_cubic_centimeter_calc, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_51), S, use_fixture_library_mount_blank_lwh, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_52), S, fixture_library_mount_blank_h_with_5_int, 0, 0),
    MY_TEXT_FIELD(I(STR_14), S, mould_no, 0),
    MY_TEXT_FIELD(I(STR_15), S, mr_no, 0),
    MY_TEXT_FIELD(I(STR_16), S, price_man, 0),
    MY_TEXT_FIELD(I(WIDE_S_22), S, excel_file_path, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_18), S, client1, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, S, font_text, 0),
    MY_REAL_FIELD(I(REAL_19), S, x_than_read_len, -1e6, 1e6, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_20), S, y_than_read_len, -1e6, 1e6, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_21), S, z_than_read_len, -1e6, 1e6, 0.0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_52), S, fixture_library_mount_blank_h_extra_add, -1e6, 1e6, 0.0, MY_FIELD_SET_BY_COMMAND),
};
#undef S
#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))

static cnc_hours_quote_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, COUNT(kFields), &s_state, sizeof s_state, 0};

/* What one run of the command keeps besides the record. */
typedef struct quote_run {
  char libraries[6][FRAME_TEXT_BUFSIZE];
  double stock[3];             /* kl_x_stock:, kl_y_stock:, kl_z_stock: */
  blank_font_menu fonts;
} quote_run;

static quote_run *s_run;

/* ---- Small helpers ----------------------------------------------------- */

static void show(const char *text) { MY_show_message(text); }

/* 1 with the object's name; 0 for none (a refused question is reported). */
static int object_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]) {
  name[0] = '\0';
  const int code = UF_OBJ_ask_name(object, name);
  if (code != 0 && code != UF_err_no_name) UF_CALL(code);
  return code == 0 && name[0];
}

/* The settings as the dialog shows them now. */
static int read_dialog(int dialog_id) { return MY_dlg_record_from_dialog(dialog_id, &s_record); }

static int has_string_attr(tag_t object, const char *title) {
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  return read_obj_string_att_sized(object, title, text, sizeof text);
}

static int is_clamp_or_block(tag_t solid) {
  return has_string_attr(solid, "IS_CLAMP") || has_string_attr(solid, "IS_ELEC_BOT_BLOCK");
}

/* A solid body, shown, no clamp or bottom block, whose box holds more than
   6 mm3. */
static int is_candidate_solid(tag_t object) {
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype)
    return 0;
  if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) return 0;
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0 || props.blank_status != UF_OBJ_NOT_BLANKED) return 0;
  if (is_clamp_or_block(object)) return 0;
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(object, box)) != 0) return 0;
  return (box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]) > 6.0;
}

/* A growing array of tags; 0 after the run's memory message. */
typedef struct tag_array {
  tag_t *tags;
  int count, capacity;
} tag_array;

static int tag_array_add(tag_array *a, tag_t tag) {
  if (a->count == a->capacity) {
    int capacity = a->capacity ? 2 * a->capacity : 16;
    tag_t *grown = (tag_t *)realloc(a->tags, sizeof(tag_t) * (size_t)capacity);
    if (!grown) {
      show(NO_MEMORY_TEXT);
      return 0;
    }
    a->tags = grown;
    a->capacity = capacity;
  }
  a->tags[a->count++] = tag;
  return 1;
}

/* Candidates of one layer (layer > 0) or of the whole work part (0). */
static int collect_candidates(int layer, tag_array *out) {
  out->count = 0;
  if (layer > 0) {
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG)
      if (is_candidate_solid(object) && !tag_array_add(out, object)) return 0;
    return 1;
  }
  tag_t part = UF_ASSEM_ask_work_part();
  for (tag_t object = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); object != NULL_TAG;
       object = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, object))
    if (is_candidate_solid(object) && !tag_array_add(out, object)) return 0;
  return 1;
}

/* ---- The run's setup ----------------------------------------------------- */

/* What a button's run works with. */
typedef struct run_setup {
  cnc_hours_quote_state d;
  mach_time_settings model;
  mach_time_tool *tools;
  price_sheet_row *rows, *last_row;
  int kind;
  /* MY_reported_call_failures() and the undo mark when the run began: a
     run that met a failure takes back what it wrote into the session. */
  int failures_at_start;
  UF_UNDO_mark_id_t mark;
} run_setup;

static int check_layers(const cnc_hours_quote_state *d) {
  const struct { int bad; const char *text; } checks[] = {
      {d->layer_from < 1, "“电极层从”只能是大于或等于1的整数，请重新输入!"},
      {d->layer_from > 254, "“电极层从”只能是小于或等于254的整数，请重新输入!"},
      {d->layer_to < 1, "“电极层到”只能是大于或等于1的整数，请重新输入!"},
      {d->layer_to > 254, "“电极层到”只能是小于或等于254的整数，请重新输入!"},
      {d->layer_from > d->layer_to, "“电极层从”只能是小于或等于“电极层到”的整数!"},
  };
  for (const auto &c : checks)
    if (c.bad) {
      show(c.text);
      return 0;
    }
  return 1;
}

/* The checks every run makes before it reads anything of the part. */
static int prepare_run(int dialog_id, int kind, run_setup *r) {
  memset(r, 0, sizeof *r);
  r->kind = kind;
  r->failures_at_start = MY_reported_call_failures();
  // without its mark a run could not take back what a failure leaves
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &r->mark)) != 0) return 0;
  if (!read_dialog(dialog_id)) return 0;
  r->d = s_state;
  const cnc_hours_quote_state *d = &r->d;
  if (kind != PRICE_RUN_PICKS && !check_layers(d)) return 0;
  if (!(d->kz_max_tool_dia > 0)) {
    show("“开粗刀具直径”必须大于0.0!");
    return 0;
  }
  if (d->require_calc_mach_price && !(d->unit_price > 0)) {
    show("计算加工价格时，每小时价格不可以小于0");
    return 0;
  }
  mach_time_settings *m = &r->model;
  m->rough_dia = d->kz_max_tool_dia;
  m->top_stock = d->blank_top_stock;
  m->corner_step = d->flat_tool_step_dis;
  m->corner_feed = d->flat_tool_cut_feed;
  m->accel = d->use_add_sub_feed;
  m->accel_len = d->add_sub_feed_len;
  m->fix_pass = d->kz_path_add_fix_mach;
  m->middle_pass = d->add_m_path;
  m->limit_minimum = d->limit_minimum_mach_time;
  m->minimum_hours = d->minimum_mach_time;
  return kind == PRICE_RUN_FILES || read_mach_time_tool_lib(TOOL_LIB_FILE, mach_time_tool_key(d->tool_lib), &r->tools);
}

static void free_rows(run_setup *r) {
  price_sheet_row *row = r->rows;
  while (row) {
    price_sheet_row *next = row->next;
    free(row);
    row = next;
  }
  r->rows = r->last_row = NULL;
}

/* A run that met a failure (in the listing window): the times, attributes
   and sheet it wrote into the displayed part go back to the run's mark
   (part files it saved stay as their own messages say), and the message
   says so instead of "完成!"; 1 when it was taken back. */
static int taken_back(const run_setup *r) {
  if (MY_reported_call_failures() == r->failures_at_start) return 0;
  if (r->mark != 0 && r->kind != PRICE_RUN_FILES) UF_CALL(UF_UNDO_undo_to_mark(r->mark, NULL));
  show(r->kind != PRICE_RUN_FILES ? "运行中有错误(见信息窗口), 加工时间已撤销!" : "运行中有错误(见信息窗口)!");
  return 1;
}

/* The end of a run that reached it: the price sheet, then "完成!"; a run
   that met a failure draws no sheet and is taken back. */
static int finish_run(run_setup *r) {
  free_mach_time_tools(&r->tools);
  if (taken_back(r)) {
    free_rows(r);
    return 0;
  }
  if (r->d.require_cnc_mach_price_sheet) {
    price_sheet_setup setup;
    memset(&setup, 0, sizeof setup);
    setup.dialog = r->d;
    MY_copy_text(setup.book_path, sizeof setup.book_path, r->d.excel_file_path);
    // a sheet or workbook that stopped has said why: no "done" after it,
    // and what a failed host call left of the run goes back to the mark
    if (!draw_price_sheet(&setup, r->rows, r->kind)) {
      free_rows(r);
      taken_back(r);
      return 0;
    }
  }
  free_rows(r);
  // A host call that failed in the sheet (in the listing window) left the
  // sheet or its workbooks short: not "done".
  if (taken_back(r)) return 0;
  show("完成!");
  return 1;
}

/* A run that stopped after its message; what it wrote after a failure goes
   back to the mark as well. */
static int stop_run(run_setup *r) {
  free_mach_time_tools(&r->tools);
  free_rows(r);
  if (MY_reported_call_failures() != r->failures_at_start && r->mark != 0 && r->kind != PRICE_RUN_FILES)
    UF_CALL(UF_UNDO_undo_to_mark(r->mark, NULL));
  return 0;
}

/* ---- Attributes and the listing ------------------------------------------- */

/* A real attribute written, or the failure told in the listing window. */
static void put_real_attr(tag_t solid, const char *title, double value) {
  if (set_obj_real_attr(solid, title, value)) return;
  char line[160];
  snprintf(line, sizeof line, "\n写属性 %s 失败!", title);
  MY_write_listing_window(line);
}

/* A real attribute removed when the solid has it; a refused removal is
   reported. */
static void drop_real_attr(tag_t solid, const char *title) {
  double value = 0;
  if (read_obj_real_att(solid, title, &value)) UF_CALL(UF_ATTR_delete(solid, UF_ATTR_real, title));
}

static void prepare_attributes(const run_setup *r, tag_t solid, int with_price) {
  if (with_price && r->d.require_calc_mach_price) put_real_attr(solid, "CNC_MACH_UNIT_PRICE", r->d.unit_price);
  drop_real_attr(solid, "CNC_CLAMPING_TIME");
  if (r->d.add_clamping_time && r->d.clamping_time > 0) put_real_attr(solid, "CNC_CLAMPING_TIME", r->d.clamping_time * 60);
}

/* The time already on the electrode when the run keeps such times. */
static int kept_time(const run_setup *r, tag_t solid, double *minutes) {
  *minutes = 0;
  return r->d.already_calc_not_calc && read_obj_real_att(solid, "CNC_MACH_ESTIMATED_TIME", minutes) && *minutes > 0;
}

/* "电极名称: NAME, 加工时间: hh:mm:ss" and, with the price, the price of the
   machining of one piece alone: the clamping time, the other pieces of the
   line and the material are left out (the price sheet's single-piece fee
   column adds the clamping; its line total adds the pieces and material). */
static void listing_line(const run_setup *r, const char *name, double minutes) {
  char hms[32];
  format_minutes_hms(minutes, hms, sizeof hms);
  char line[2 * UF_OBJ_NAME_BUFSIZE + 96];
  if (r->d.require_calc_mach_price)
    snprintf(line, sizeof line, "\n电极名称: %s, 加工时间: %s,   价格: %.2f", name, hms, minutes / 60 * r->d.unit_price);
  else
    snprintf(line, sizeof line, "\n电极名称: %s, 加工时间: %s", name, hms);
  MY_write_listing_window(line);
}

/* ---- Rows ----------------------------------------------------------------- */

/* What a row needs of the electrode's analysis. */
typedef struct elec_summary {
  tag_t tag;
  int dir;
  double box_min[3], box_max[3];
} elec_summary;

/* The electrode's blank analysis for a row that comes without one; 0 when
   not even its box can be measured. */
static int summary_of(tag_t solid, const char *name, elec_summary *s) {
  memset(s, 0, sizeof *s);
  s->tag = solid;
  elec_kl_record rec;
  static const int modes[3] = {1, 2, 4};
  // an analysis that met a failed read (reported) ends the row: the next
  // mode or the face frame would price the electrode by another box
  for (int mode : modes) {
    const int found = analy_elec_kl_data(solid, &rec, mode);
    if (found < 0) return 0;
    if (found) {
      s->dir = rec.dir;
      memcpy(s->box_min, rec.box_min, sizeof s->box_min);
      memcpy(s->box_max, rec.box_max, sizeof s->box_max);
      return 1;
    }
  }
  if (!MY_solid_box_dist_method(solid, s->box_min, s->box_max)) return 0;
  const int framed = analy_elec_kl_data_face_csys(solid, &rec);
  if (framed < 0) return 0;
  if (framed) {
    s->dir = rec.dir;
    memcpy(s->box_min, rec.box_min, sizeof s->box_min);
    memcpy(s->box_max, rec.box_max, sizeof s->box_max);
    return 1;
  }
  s->dir = 1;
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL(UF_OBJ_ask_display_properties(solid, &props));
  char line[UF_OBJ_NAME_BUFSIZE + 160];
  snprintf(line, sizeof line,
           "\n第 %d 层中(名称为: %s)的电极, 找不到基准台底面, 放电方向将设为上视图. 开料数据可能不正确，请注意!",
           props.layer, name);
  MY_write_listing_window(line);
  return 1;
}

static void read_input_kl_size_of(price_sheet_row *row) {
  row->use_input = 0;
  row->input_extra_add = 0;
  memset(row->input_size, 0, sizeof row->input_size);
  memset(row->input_real_size, 0, sizeof row->input_real_size);
  int use = 0;
  if (row->elec_tag == NULL_TAG || !read_obj_int_att(row->elec_tag, "USE_INPUT_KL_SIZE", &use) || use != 1) return;
  row->use_input = 1;
  read_obj_int_att(row->elec_tag, "INPUT_KL_SIZE_LWH_EXTRA_ADD", &row->input_extra_add);
  static const char *const sizes[3] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT"};
  static const char *const reals[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH",
                                       "INPUT_KL_REAL_SIZE_HEIGHT"};
  for (int i = 0; i < 3; ++i) {
    read_obj_real_att(row->elec_tag, sizes[i], &row->input_size[i]);
    read_obj_real_att(row->elec_tag, reals[i], &row->input_real_size[i]);
  }
}

/* Adds the electrode's row unless one of its name (letter case aside) is
   there; with the picture flag (part files) the row has no tag and takes
   its picture now. 0 when no row could be made. */
static int add_price_sheet_row(run_setup *r, tag_t solid, const char *name, double minutes,
                               const elec_summary *given, int picture) {
  if (!r->d.require_cnc_mach_price_sheet) return 1;
  for (const price_sheet_row *row = r->rows; row; row = row->next)
    if (strcasecmp(row->name, name) == 0) return 1;
  elec_summary own;
  if (!given) {
    if (!summary_of(solid, name, &own)) return 0;
    given = &own;
  }
  price_sheet_row *row = (price_sheet_row *)calloc(1, sizeof *row);
  if (!row) {
    show(NO_MEMORY_TEXT);
    return 0;
  }
  double clamping = 0;
  read_obj_real_att(solid, "CNC_CLAMPING_TIME", &clamping);
  row->elec_tag = picture ? NULL_TAG : solid;
  row->time = minutes + clamping;
  row->unit_price = r->d.unit_price;
  MY_copy_text(row->name, sizeof row->name, name);
  row->dir = given->dir;
  read_input_kl_size_of(row);
  order_blank_len_width(given->dir, given->box_min, given->box_max, row->blank_min, row->blank_max);
  if (!MY_read_elec_attr_record(solid, &row->attrs)) {
    free(row);
    return 0;
  }
  if (picture) {
    int number = 1;
    for (const price_sheet_row *p = r->rows; p; p = p->next) ++number;
    make_elec_kl_bitmap(solid, row->name, row->dir, number, row->picture, sizeof row->picture);
  }
  if (r->last_row)
    r->last_row->next = row;
  else
    r->rows = row;
  r->last_row = row;
  return 1;
}

/* ---- Timing one electrode ------------------------------------------------- */

enum { TIMED = 1, NOT_TIMED = 0, RUN_ENDS = -1 };

/* The engine on one electrode: its analysis, face classes and time. With a
   time, the attributes, the row and the listing line. RUN_ENDS when the
   analysis fails. */
static int compute_time(run_setup *r, tag_t solid, const char *name, int picture, double *minutes) {
  *minutes = 0;
  elec_cam_data *rec = NULL;
  face_angle_data *classes = NULL;
  int direction = 0;
  anay_elec_mach_time_dat(&solid, &rec, &direction, r->model.rough_dia);
  if (!rec) return RUN_ENDS;
  if (!anay_elec_angle_fac(rec, &classes)) {
    free_elec_anay_list(&rec);
    return RUN_ENDS;
  }
  int result = NOT_TIMED;
  if (calc_elec_mach_time(&r->model, rec, classes, r->tools, minutes)) {
    put_real_attr(solid, "CNC_MACH_ESTIMATED_TIME", *minutes);
    put_real_attr(solid, "CNC_MACH_UNIT_PRICE", r->d.unit_price);
    const cam_elec_data *e = &rec->elec_data;
    elec_summary s;
    s.tag = solid;
    s.dir = e->elec_dir;
    memcpy(s.box_min, e->elec_box_min, sizeof s.box_min);
    memcpy(s.box_max, e->elec_box_max, sizeof s.box_max);
    add_price_sheet_row(r, solid, name, *minutes, &s, picture);
    listing_line(r, name, *minutes);
    result = TIMED;
  }
  free_elec_anay_list(&rec);
  free_face_class_arrays(&classes);
  return result;
}

/* ---- Run by layers ---------------------------------------------------------- */

/* One layer: its first named electrode is timed (kept or computed) and its
   time goes onto the layer's other named electrodes. 0 when the run ends. */
static int time_layer(run_setup *r, int layer, tag_array *solids) {
  if (!collect_candidates(layer, solids)) return 0;
  int unnamed = 0, timed_one = 0;
  double layer_time = 0;
  for (int k = 0; k < solids->count; ++k) {
    const tag_t solid = solids->tags[k];
    char name[UF_OBJ_NAME_BUFSIZE];
    if (!object_name(solid, name)) {
      ++unnamed;
      continue;
    }
    prepare_attributes(r, solid, 1);
    if (timed_one) {
      if (layer_time > 0) put_real_attr(solid, "CNC_MACH_ESTIMATED_TIME", layer_time);
      continue;
    }
    timed_one = 1;
    if (kept_time(r, solid, &layer_time)) {
      add_price_sheet_row(r, solid, name, layer_time, NULL, 0);
      listing_line(r, name, layer_time);
      continue;
    }
    if (compute_time(r, solid, name, 0, &layer_time) == RUN_ENDS) return 0;
  }
  if (unnamed) {
    char line[128];
    snprintf(line, sizeof line, "\n第 %d 层有 %d 个实体没有命名, 将不参与计算加工时间!", layer, unnamed);
    MY_write_listing_window(line);
  }
  return 1;
}

static int mach_time_by_layers(int dialog_id) {
  run_setup r;
  if (!prepare_run(dialog_id, PRICE_RUN_LAYERS, &r)) return stop_run(&r);
  tag_array solids = {NULL, 0, 0};
  int ok = 1;
  for (int layer = r.d.layer_from; ok && layer <= r.d.layer_to; ++layer) ok = time_layer(&r, layer, &solids);
  free(solids.tags);
  return ok ? finish_run(&r) : stop_run(&r);
}

/* ---- Run by picks ------------------------------------------------------------ */

typedef struct named_solid {
  tag_t solid;
  char text[UF_OBJ_NAME_BUFSIZE];
  long number;
  int order;
} named_solid;

static int compare_named(const void *a, const void *b) {
  const named_solid *x = (const named_solid *)a, *y = (const named_solid *)b;
  int c = strcmp(x->text, y->text);
  if (c) return c;
  if (x->number != y->number) return x->number < y->number ? -1 : 1;
  return x->order - y->order;
}

/* The solids that carry neither IS_CLAMP nor IS_ELEC_BOT_BLOCK, in input
   order (host memory, UF_free); 0 after separate_clam_01 when there is no
   memory. */
static int separate_clam(const tag_t *solids, int count, tag_t **kept, int *kept_count) {
  *kept = NULL, *kept_count = 0;
  int error = 0;
  tag_t *out = (tag_t *)UF_allocate_memory((unsigned int)(sizeof(tag_t) * (size_t)(count > 0 ? count : 1)), &error);
  if (!out || error) {
    MY_show_catalogue_text("separate_clam_01:", FRAME_LANG_DIR "\\my_func.txt");
    return 0;
  }
  for (int i = 0; i < count; ++i)
    if (!is_clamp_or_block(solids[i])) out[(*kept_count)++] = solids[i];
  *kept = out;
  return 1;
}

/* The picked electrodes (clamps and bottom blocks dropped) ordered by name:
   text part, then number. 0 when the pick is cancelled or a solid has no
   name; picked keeps the pick order. */
static int sort_picked_elecs_by_name(tag_t **sorted, int *count, tag_t **picked) {
  *sorted = NULL, *picked = NULL, *count = 0;
  tag_t *solids = NULL;
  int n = 0;
  if (!MY_select_solids(&solids, &n, "请选择电极!  (岚拓自动化科技)")) return 0;
  tag_t *kept = NULL;
  int kept_count = 0;
  int ok = separate_clam(solids, n, &kept, &kept_count);
  UF_free(solids);
  if (!ok) return 0;
  named_solid *items = (named_solid *)calloc((size_t)(kept_count > 0 ? kept_count : 1), sizeof *items);
  if (!items) {
    UF_free(kept);
    show(NO_MEMORY_TEXT);
    return 0;
  }
  for (int i = 0; i < kept_count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (!object_name(kept[i], name)) {
      UF_CALL(UF_DISP_set_highlight(kept[i], 1));
      show("高亮显示的铜公未命名,请用铜公命名功能给铜公命名后再用此命令!");
      free(items);
      UF_free(kept);
      return 0;
    }
    items[i].solid = kept[i];
    items[i].order = i;
    split_name_trailing_number(name, items[i].text, sizeof items[i].text, &items[i].number);
  }
  qsort(items, (size_t)kept_count, sizeof *items, compare_named);
  tag_t *out = (tag_t *)malloc(sizeof(tag_t) * (size_t)(kept_count > 0 ? kept_count : 1));
  if (!out) {
    free(items);
    UF_free(kept);
    show(NO_MEMORY_TEXT);
    return 0;
  }
  for (int i = 0; i < kept_count; ++i) out[i] = items[i].solid;
  free(items);
  *sorted = out;
  *picked = kept;
  *count = kept_count;
  return 1;
}

/* The time of another picked electrode of exactly this name, or 0. */
static double same_name_time(const tag_t *picked, int count, tag_t self, const char *name) {
  for (int i = 0; i < count; ++i) {
    char other[UF_OBJ_NAME_BUFSIZE];
    double t = 0;
    if (picked[i] == self || !object_name(picked[i], other) || strcmp(other, name) != 0) continue;
    if (read_obj_real_att(picked[i], "CNC_MACH_ESTIMATED_TIME", &t) && t > 0) return t;
  }
  return 0;
}

static int mach_time_by_selection(int dialog_id) {
  run_setup r;
  if (!prepare_run(dialog_id, PRICE_RUN_PICKS, &r)) return stop_run(&r);
  tag_t *sorted = NULL, *picked = NULL;
  int count = 0;
  if (!sort_picked_elecs_by_name(&sorted, &count, &picked) || count == 0) {
    free(sorted);
    if (picked) UF_free(picked);
    return stop_run(&r);
  }
  int ok = 1;
  for (int q = 0; ok && q < count; ++q) {
    const tag_t solid = sorted[q];
    char name[UF_OBJ_NAME_BUFSIZE];
    if (!object_name(solid, name)) {
      show("有实体没有命名!");
      ok = 0;
      break;
    }
    prepare_attributes(&r, solid, 1);
    double t = 0;
    if (kept_time(&r, solid, &t)) {
      add_price_sheet_row(&r, solid, name, t, NULL, 0);
      listing_line(&r, name, t);
      continue;
    }
    if ((t = same_name_time(picked, count, solid, name)) > 0) {
      put_real_attr(solid, "CNC_MACH_ESTIMATED_TIME", t);
      add_price_sheet_row(&r, solid, name, t, NULL, 0);
      continue;
    }
    if (compute_time(&r, solid, name, 0, &t) == RUN_ENDS) ok = 0;
  }
  free(sorted);
  UF_free(picked);
  return ok ? finish_run(&r) : stop_run(&r);
}

/* ---- Run over part files --------------------------------------------------- */

typedef struct part_file {
  char name[MULTI_DOCUMENT_PATH_BUFSIZE];
  char path[MULTI_DOCUMENT_PATH_BUFSIZE];
} part_file;

/* The picked .prt files ordered by name (letter case aside, equal names in
   pick order). 0 when the chooser gives nothing. */
static int pick_part_files(part_file **files, int *count) {
  *files = NULL, *count = 0;
  static char paths[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE];
  int n = 0;
  if (!multi_document_chooser(&n, paths, "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||")) return 0;
  part_file *list = (part_file *)calloc((size_t)(n > 0 ? n : 1), sizeof *list);
  if (!list) {
    show(NO_MEMORY_TEXT);
    return 0;
  }
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const char *path = paths[i];
    const char *dot = strrchr(path, '.');
    if (!dot || strcasecmp(dot, ".prt") != 0) continue;
    const char *slash = strrchr(path, '\\');
    if (!slash) slash = strrchr(path, '/');
    if (!slash) {
      char message[MULTI_DOCUMENT_PATH_BUFSIZE + 32];
      snprintf(message, sizeof message, "选择的 %.*s 错误!", MULTI_DOCUMENT_PATH_BUFSIZE - 1, path);
      show(message);
      continue;
    }
    part_file f;
    snprintf(f.name, sizeof f.name, "%.*s", (int)(dot - slash - 1), slash + 1);
    MY_copy_text(f.path, sizeof f.path, path);
    int at = kept;
    while (at > 0 && strcasecmp(list[at - 1].name, f.name) > 0) --at;
    memmove(&list[at + 1], &list[at], sizeof *list * (size_t)(kept - at));
    list[at] = f;
    ++kept;
  }
  *files = list;
  *count = kept;
  return 1;
}

/* The first electrode of the part that the engine can analyse settles the
   file; its row takes the file's name and its picture. */
static int time_part_file(run_setup *r, const char *file_name, tag_array *solids) {
  if (!collect_candidates(0, solids)) return 0;
  for (int k = 0; k < solids->count; ++k) {
    const tag_t solid = solids->tags[k];
    prepare_attributes(r, solid, 0);
    double t = 0;
    if (kept_time(r, solid, &t)) {
      add_price_sheet_row(r, solid, file_name, t, NULL, 1);
      return 1;
    }
    elec_simple_record simple;
    int recognised = 0;
    for (int method = 1; method <= 3 && !recognised; ++method)
      recognised = MY_analy_elec_data_simple(solid, &simple, method) == 1;
    if (recognised && compute_time(r, solid, file_name, 1, &t) != RUN_ENDS) return 1;
  }
  return 1;
}

/* Opens the file's part or takes it when loaded; *opened tells which. */
static tag_t open_part_file(const char *path, int *opened) {
  *opened = 0;
  tag_t part = UF_PART_ask_part_tag(path);
  if (part != NULL_TAG) return part;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  int code = UF_CALL(UF_PART_open(path, &part, &status));
  UF_PART_free_load_status(&status);
  if (code != 0 || part == NULL_TAG) return NULL_TAG;
  *opened = 1;
  return part;
}

static void show_part(tag_t part) {
  UF_CALL(UF_PART_set_display_part(part));
  UF_CALL(UF_ASSEM_set_work_part(part));
}

static int mach_time_by_part_files(int dialog_id) {
  run_setup r;
  if (!prepare_run(dialog_id, PRICE_RUN_FILES, &r)) return stop_run(&r);
  part_file *files = NULL;
  int count = 0;
  if (!pick_part_files(&files, &count)) return stop_run(&r);
  if (!read_mach_time_tool_lib(TOOL_LIB_FILE, mach_time_tool_key(r.d.tool_lib), &r.tools)) {
    free(files);
    return stop_run(&r);
  }
  const tag_t start = UF_PART_ask_display_part();
  tag_array solids = {NULL, 0, 0};
  int ok = 1;
  for (int i = 0; ok && i < count; ++i) {
    int opened = 0;
    const tag_t part = open_part_file(files[i].path, &opened);
    if (part == NULL_TAG) continue;
    show_part(part);
    ok = time_part_file(&r, files[i].name, &solids);
    /* Only a part this run opened is closed again; one the user had loaded
       stays as it is. */
    show_part(start);
    if (opened && part != start) UF_CALL(UF_PART_close(part, 0, 1));
  }
  show_part(start);
  free(solids.tags);
  free(files);
  return ok ? finish_run(&r) : stop_run(&r);
}

/* ---- Deleting the computed attributes ---------------------------------------- */

static void delete_computed_attributes(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择要删除已计算时间的实体!  (岚拓自动化科技)")) return;
  for (int i = 0; i < count; ++i) {
    drop_real_attr(solids[i], "CNC_MACH_ESTIMATED_TIME");
    drop_real_attr(solids[i], "CNC_MACH_UNIT_PRICE");
    drop_real_attr(solids[i], "CNC_CLAMPING_TIME");
  }
  UF_free(solids);
}

/* ---- Dialog --------------------------------------------------------------------- */

static void state_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  cnc_hours_quote_state *d = &s_state;
  d->layer_from = d->layer_to = 1;
  d->already_calc_not_calc = 1;
  d->require_calc_mach_price = 1;
  d->kz_path_add_fix_mach = 1;
  d->unit_price = 100.0;
  d->kz_max_tool_dia = 10.0;
  d->blank_top_stock = 0.4;
  d->flat_tool_step_dis = 0.04;
  d->flat_tool_cut_feed = 600.0;
  d->add_sub_feed_len = 3.0;
  d->minimum_mach_time = 0.3;
  d->clamping_time = 0.1;
  d->require_cnc_mach_price_sheet = 1;
  d->require_excel_cnc_mach_price_sheet = 1;
  d->keep_decimal = 1;
  d->excel_mat_more_file = 1;
  d->graphite_with_cubic_centimeter_calc = 1;
  MY_copy_text(d->font_text, sizeof d->font_text, DEFAULT_FONT);
  for (int i = 0; i < 3; ++i) (&d->x_than_read_len)[i] = s_run->stock[i];
}

static void set_sensitive(int dialog_id, const char *item, int on) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, item, on);
}

static int toggle_value(int dialog_id, const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item); }

/* The items the price-sheet toggle gates. */
static void price_sheet_sensitivity(int dialog_id) {
  const int v = toggle_value(dialog_id, I(TOGGLE_11));
  static const char *const gated[] = {I(TOGGLE_20), I(TOGGLE_21), I(TOGGLE_22), I(TOGGLE_12), I(RADIO_39),
                                      I(RADIO_40),  I(TOGGLE_41), I(TOGGLE_51), I(STR_14),    I(STR_15),
                                      I(STR_16),    I(STR_18),    I(OPTION_20), I(REAL_19),   I(REAL_20),
                                      I(REAL_21)};
  for (const char *item : gated) set_sensitive(dialog_id, item, v);
  const int clamp = v && toggle_value(dialog_id, I(TOGGLE_51));
  set_sensitive(dialog_id, I(TOGGLE_52), clamp);
  set_sensitive(dialog_id, I(REAL_52), clamp);
  const int book = v && toggle_value(dialog_id, I(TOGGLE_12));
  set_sensitive(dialog_id, I(WIDE_S_22), book);
  set_sensitive(dialog_id, I(ACTION_22), book);
}

static void follow_toggle(int dialog_id, const char *toggle, const char *item) {
  set_sensitive(dialog_id, item, toggle_value(dialog_id, toggle));
}

static int mach_time_dlg_constructor(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[FRAME_TEXT_BUFSIZE];
  cnc_hours_quote_state *d = &s_state;
  if (fill_dlg_mold_no(CONFIG_FILE, d->mould_no, text, sizeof text)) MY_copy_text(d->mould_no, sizeof d->mould_no, text);
  if (fill_dlg_part_no(CONFIG_FILE, d->mr_no, text, sizeof text)) MY_copy_text(d->mr_no, sizeof d->mr_no, text);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_14), d->mould_no);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_15), d->mr_no);
  const char *entries[6];
  for (int i = 0; i < 6; ++i) entries[i] = s_run->libraries[i];
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_3), entries, 6);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_3), d->tool_lib);
  /* The workbook always follows the displayed part. */
  char folder[MAX_FSPEC_SIZE + 1] = "", name[MAX_FSPEC_SIZE + 1] = "", path[3 * MAX_FSPEC_SIZE];
  MY_ask_display_part_dir(folder);
  MY_ask_display_part_short_name(name);
  snprintf(path, sizeof path, "%s%s_price_sheet%s", folder, name, MY_file_exists(COPPER_XLS) ? ".xls" : ".xlsx");
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_22), path);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_18), d->client1);
  char clients_word[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char("client_option_value:", clients_word, CONFIG_FILE)) return UF_UI_CB_CONTINUE_DIALOG;
  static char clients[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int client_count = 0;
  MY_split_semicolon_list(clients_word, clients, &client_count);
  if (client_count > 0) {
    const char *menu[FRAME_OPTION_FIELDS + 1];
    menu[0] = "空的";
    for (int i = 0; i < client_count; ++i) menu[i + 1] = clients[i];
    MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_20), menu, client_count + 1);
  }
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_19), d->x_than_read_len);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_20), d->y_than_read_len);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_21), d->z_than_read_len);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_52), d->fixture_library_mount_blank_h_extra_add);
  blank_set_font_option_menu(dialog_id, UF_CALL_SOURCE, I(OPTION_14), d->font_text, CATALOGUE, &s_run->fonts);
  follow_toggle(dialog_id, I(TOGGLE_2), I(REAL_3));
  follow_toggle(dialog_id, I(TOGGLE_14), I(REAL_15));
  price_sheet_sensitivity(dialog_id);
  follow_toggle(dialog_id, I(TOGGLE_8), I(REAL_9));
  follow_toggle(dialog_id, I(TOGGLE_10), I(REAL_11));
  UF_UI_set_prompt("估算电极的CNC加工时间与价格: 选择计算方式");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The font menu's choice is stored by its shown name; entry 0 keeps the
   stored one. */
static int save_mach_time_dlg_state(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!s_record.filled) return UF_UI_CB_CONTINUE_DIALOG;
  const int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14));
  if (entry >= 1 && entry <= s_run->fonts.count)
    MY_copy_text(s_state.font_text, sizeof s_state.font_text, s_run->fonts.shown[entry - 1]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int unit_price_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggle(dialog_id, I(TOGGLE_2), I(REAL_3));
  return UF_UI_CB_CONTINUE_DIALOG;
}
static int minimum_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggle(dialog_id, I(TOGGLE_8), I(REAL_9));
  return UF_UI_CB_CONTINUE_DIALOG;
}
static int clamping_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggle(dialog_id, I(TOGGLE_10), I(REAL_11));
  return UF_UI_CB_CONTINUE_DIALOG;
}
static int accel_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggle(dialog_id, I(TOGGLE_14), I(REAL_15));
  return UF_UI_CB_CONTINUE_DIALOG;
}
static int price_sheet_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  price_sheet_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}
static int workbook_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggle(dialog_id, I(TOGGLE_12), I(WIDE_S_22));
  follow_toggle(dialog_id, I(TOGGLE_12), I(ACTION_22));
  return UF_UI_CB_CONTINUE_DIALOG;
}
static int clamp_size_toggle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggle(dialog_id, I(TOGGLE_51), I(TOGGLE_52));
  follow_toggle(dialog_id, I(TOGGLE_51), I(REAL_52));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int client_choice_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const int entry = data->value.integer;
  char text[FRAME_OPTION_FIELD_BUFSIZE] = "";
  if (entry > 0) MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(OPTION_20), entry, text, sizeof text);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_18), text);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int workbook_file_box_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char filter[MAX_FSPEC_SIZE + 1] = "", chosen[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_22), filter, sizeof filter);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("请选择一个Excel文件", "导出Excel文件", filter, "", chosen, &response)) == 0 &&
      response == UF_UI_OK)
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_22), chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int mach_time_blo_2_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const int position = data->value.integer;
  if (position == 0 || position == 1) {
    const int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14));
    const int in_menu = entry >= 1 && entry <= s_run->fonts.count;
    set_drf_text_font(in_menu ? entry : 0, in_menu ? s_run->fonts.font[entry - 1] : 0);
  }
  switch (position) {
    case 0: mach_time_by_layers(dialog_id); break;
    case 1: mach_time_by_selection(dialog_id); break;
    case 2: mach_time_by_part_files(dialog_id); break;
    case 3: delete_computed_attributes(); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, unit_price_toggle_cb},
    {I(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, minimum_toggle_cb},
    {I(TOGGLE_10), UF_STYLER_VALUE_CHANGED_CB, clamping_toggle_cb},
    {I(TOGGLE_14), UF_STYLER_VALUE_CHANGED_CB, accel_toggle_cb},
    {I(BLO_2), UF_STYLER_ACTIVATE_CB, mach_time_blo_2_cb},
    {I(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, price_sheet_toggle_cb},
    {I(OPTION_20), UF_STYLER_ACTIVATE_CB, client_choice_cb},
    {I(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, workbook_toggle_cb},
    {I(ACTION_22), UF_STYLER_ACTIVATE_CB, workbook_file_box_cb},
    {I(TOGGLE_51), UF_STYLER_VALUE_CHANGED_CB, clamp_size_toggle_cb},
};

/* The library names and the stocks, then the dialog. */
static void run_command(void) {
  for (int i = 0; i < 6; ++i) {
    char key[32];
    snprintf(key, sizeof key, "tool_libref_%d_name:", i + 1);
    if (!read_config_value_char(key, s_run->libraries[i], TOOL_LIB_FILE)) return;
  }
  static const char *const stock_keys[3] = {"kl_x_stock:", "kl_y_stock:", "kl_z_stock:"};
  for (int i = 0; i < 3; ++i)
    if (!sheet_read_setting(stock_keys[i], &s_run->stock[i], CONFIG_FILE)) return;
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CNC_HOURS_QUOTE_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = state_defaults;
  dialog.open = mach_time_dlg_constructor;
  dialog.apply = keep_open;
  dialog.ok = keep_open;
  dialog.close = save_mach_time_dlg_state;
  dialog.items = kItems;
  dialog.item_count = COUNT(kItems);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.missing_texts_answer = UF_UI_CB_EXIT_DIALOG;
  dialog.user = s_run;
  int code = MY_dialog_run(&dialog);
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    printf("%s\n", message);
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  int app = 0;
  UF_CALL(UF_ask_application_module(&app));
  if (app != UF_APP_MODELING) {
    show("请转换到 MODELING 模块后再用此功能!");
    UF_terminate();
    return;
  }
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  quote_run *run = (quote_run *)calloc(1, sizeof *run);
  if (run) {
    s_run = run;
    run_command();
    s_run = NULL;
    free(run);
  }
  UF_terminate();
}
