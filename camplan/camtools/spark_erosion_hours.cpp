/* Estimates how long the spark erosion of electrodes takes. Each electrode
   body of a layer range, or each picked one, is measured: the area of its
   faces of the EDM colour, that area projected on the burn direction and
   the depth those faces span along it. Bodies of one name are one
   electrode burned at several sites. Per electrode and kind (rough, middle,
   finish) a time condition is found by mould material, electrode material,
   machining type and spark gap in the condition tables of the outside
   workbook component, the time corrected by the three ratio tables, and
   the time per site, the site count and the clamping time written on the
   bodies; on request a workbook receives the results.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\edm_time\ (edm_time.def, the three ratio tables, the
   condition workbook edm_time_1.xlsx and the result template
   edm_time_result.xlsx) and D:\kx_conf\lang\spark_erosion_hours.txt; reads
   and writes D:\kx_conf\temp\spark_erosion_hours.dat. */
#define UF_CALL_SOURCE "spark_erosion_hours"

#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotate.h"
#include "call_report.h"
#include "config_refusal.h"
#include "dialog_runner.h"
#include "edm_faces.h"
#include "edm_ratio_table.h"
#include "exchange.h"
#include "geomlib.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_library.h"
#include "spark_erosion_hours_dlg_items.h"
#include "spark_erosion_workbook.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_erosion_hours.txt"
#define TIME_DIR FRAME_CONF_DIR "\\edm_time"
#define TIME_DEF TIME_DIR "\\edm_time.def"
#define RESULT_TEMPLATE TIME_DIR "\\edm_time_result.xlsx"
#define STATE_FILE FRAME_TEMP_DIR "\\spark_erosion_hours.dat"
#define MAX_NAME_GROUPS 50

/* The remembered dialog values, as stored: 216 bytes. */
typedef struct erosion_state {
  int layer_from;       /* INT_2 */
  int layer_to;         /* INT_3 */
  int edm_colour;       /* CTOL_20 */
  int use_stored_areas; /* TOGGLE_13 */
  int kept_toggle;      /* TOGGLE_14: kept only */
  int mould_material;   /* OPTION_2 index */
  int use_minimum;      /* TOGGLE_5 */
  int use_clamping;     /* TOGGLE_7 */
  int write_book;       /* TOGGLE_24 */
  char m_on[80];        /* STR_0 */
  char mr_on[80];       /* STR_1 */
  char reserved[4];
  double minimum_hours; /* REAL_6 */
  double clamping_hours; /* REAL_8 */
} erosion_state;
static_assert(offsetof(erosion_state, m_on) == 36 && offsetof(erosion_state, mr_on) == 116 &&
                  offsetof(erosion_state, minimum_hours) == 200 && sizeof(erosion_state) == 216,
              "216-byte record");

#define T erosion_state
/* item | record, member | range | fallback | flags. Layers are checked by
   the run; STR_1 and the option are filled by the command. */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(SPARK_EROSION_HOURS_INT_2, T, layer_from, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(SPARK_EROSION_HOURS_INT_3, T, layer_to, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(SPARK_EROSION_HOURS_CTOL_20, T, edm_colour, 0, 216, 106, 0),
    MY_TOGGLE_FIELD(SPARK_EROSION_HOURS_TOGGLE_13, T, use_stored_areas, 1, 0),
    MY_TOGGLE_FIELD(SPARK_EROSION_HOURS_TOGGLE_14, T, kept_toggle, 0, 0),
    MY_INT_FIELD(SPARK_EROSION_HOURS_OPTION_2, T, mould_material, 0, 99, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(SPARK_EROSION_HOURS_TOGGLE_5, T, use_minimum, 0, 0),
    MY_TOGGLE_FIELD(SPARK_EROSION_HOURS_TOGGLE_7, T, use_clamping, 0, 0),
    MY_TOGGLE_FIELD(SPARK_EROSION_HOURS_TOGGLE_24, T, write_book, 1, 0),
    MY_TEXT_FIELD(SPARK_EROSION_HOURS_STR_0, T, m_on, 0),
    MY_TEXT_FIELD(SPARK_EROSION_HOURS_STR_1, T, mr_on, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(SPARK_EROSION_HOURS_REAL_6, T, minimum_hours, 0.0, 1e4, 0.3, 0),
    MY_REAL_FIELD(SPARK_EROSION_HOURS_REAL_8, T, clamping_hours, 0.0, 1e4, 0.1, 0),
};
#undef T
enum { FIELD_COUNT = (int)(sizeof kFields / sizeof kFields[0]) };
static erosion_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, FIELD_COUNT, &s_state, sizeof s_state, 0};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct erosion_hours_run {
  char materials[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int material_count;
  int part_name_lost;   /* the display part's name could not be asked at open */
  int mould_from_name;  /* STR_1 starts as the part's name, not the saved text */
  char opened_book[2 * FRAME_TEXT_BUFSIZE + 32]; /* WIDE_S_17 as the open set it */
} erosion_hours_run;
static erosion_hours_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* One site of an electrode. */
struct edm_site {
  tag_t body;
  int dir;
  double depth, area, projected;
};

/* The sites of one electrode name, with its kinds' counts, gaps and texts. */
struct edm_electrode_group {
  std::string name;
  tag_t first_body;
  std::vector<edm_site> sites;
};

/* ---- measuring */

/* A write the host refuses goes to the listing window; the run goes on. */
static void report_write(const char *title, int written) {
  if (written) return;
  char line[160];
  snprintf(line, sizeof line, "\n%s: %s 写入失败.", UF_CALL_SOURCE, title);
  MY_write_listing_window(line);
}

static void write_or_remove(tag_t body, const char *title, double value) {
  if (value != 0)
    report_write(title, set_obj_real_attr(body, title, value));
  else
    delete_obj_real_att(body, title);
}

/* Measures the bodies in order into groups by name; 0 when the run ends. */
static int measure_edm_faces(const std::vector<tag_t> &bodies, std::vector<edm_electrode_group> &groups) {
  for (tag_t body : bodies) {
    edm_site site = {body, 0, 0, 0, 0};
    int stored = s_state.use_stored_areas && read_obj_real_att(body, "ELEC_EDM_AREA", &site.area) &&
                 read_obj_real_att(body, "ELEC_PROJECT_EDM_AREA", &site.projected) &&
                 read_obj_real_att(body, "ELEC_EDM_DIST", &site.depth);
    if (!stored) {
      site.dir = edm_burn_direction(body);
      if (site.dir == 0) {
        MY_show_message("无法计算放电方向, 您可以用“设定放电方向面”功能设定一个放电方面!");
        return 0;
      }
      edm_face_sums sums;
      if (!sum_edm_faces(UF_CALL_SOURCE, body, s_state.edm_colour, site.dir, &sums)) return 0;
      site.area = sums.area;
      site.projected = sums.projected;
      site.depth = sums.faces > 0 ? edm_depth_along(site.dir, sums.box_min, sums.box_max) : 0;
      write_or_remove(body, "ELEC_EDM_AREA", site.area);
      write_or_remove(body, "ELEC_PROJECT_EDM_AREA", site.projected);
      write_or_remove(body, "ELEC_EDM_DIST", site.depth);
    }
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(body, name) <= 0 || name[0] == '\0') {
      UF_OBJ_disp_props_t props;
      int layer = UF_CALL(UF_OBJ_ask_display_properties(body, &props)) == 0 ? props.layer : 0;
      UF_CALL(UF_DISP_set_highlight(body, 1));
      char message[200];
      snprintf(message, sizeof message, "第 %d 层中的电极(高亮显示)没有命名!", layer);
      MY_show_message(message);
      return 0;
    }
    auto it = std::find_if(groups.begin(), groups.end(), [&](const edm_electrode_group &g) { return g.name == name; });
    if (it == groups.end()) {
      groups.push_back({name, body, {}});
      it = groups.end() - 1;
    }
    it->sites.push_back(site);
  }
  return 1;
}

/* ---- estimating */

/* A kind of electrode: whether present, its gap and its material. */
struct edm_kind {
  int present;
  double gap;
  std::string material;
  const edm_time_condition *conditions;
};

static double text_number(const char *text) { return atof(text); }

static void kinds_of(tag_t body, const spark_gap_descr &defaults, edm_time_condition *lists[3], edm_kind kinds[3]) {
  static const char *const kCount[3] = {"elec_rough_number", "elec_middle_number", "elec_finish_number"};
  static const char *const kGap[3] = {"elec_rough_space", "elec_middle_space", "elec_finish_space"};
  static const char *const kMaterial[3] = {"ELEC_R_MAT_NAME", "ELEC_M_MAT_NAME", "ELEC_F_MAT_NAME"};
  const char *default_counts[3] = {defaults.rough_number, defaults.middle_number, defaults.finish_number};
  const char *default_gaps[3] = {defaults.rough_space, defaults.middle_space, defaults.finish_space};
  int counts[3] = {0, 0, 0}, have[3] = {0, 0, 0}, own = 0;
  for (int k = 0; k < 3; ++k) {
    have[k] = read_obj_int_att(body, kCount[k], &counts[k]);
    if (have[k] && counts[k] > 0) own = 1;
  }
  char elec_material[FRAME_ATTR_TEXT_BUFSIZE] = "";
  int have_material = read_obj_string_att(body, "ELEC_MAT_NAME", elec_material);
  for (int k = 0; k < 3; ++k) {
    kinds[k].present = own ? have[k] && counts[k] >= 1 : text_number(default_counts[k]) >= 1;
    double gap = 0;
    if (own) read_obj_real_att(body, kGap[k], &gap);
    kinds[k].gap = own ? gap : text_number(default_gaps[k]);
    char material[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (read_obj_string_att(body, kMaterial[k], material) && material[0])
      kinds[k].material = material;
    else
      kinds[k].material = have_material && elec_material[0] ? elec_material : "红铜";
    kinds[k].conditions = lists[k];
  }
}

/* The run's tables and answers. */
struct estimate_run {
  edm_ratio_table depth, projected, area;
  std::string mould;
  int asked;  /* the question about a missing condition was asked */
};

static double ratio_or_note(const edm_ratio_table &table, double value, const char *note_format) {
  double ratio = 1.0;
  if (edm_ratio_lookup(&table, value, &ratio)) return ratio;
  char message[400];
  snprintf(message, sizeof message, note_format, value);
  MY_show_message(message);
  return 1.0;
}

/* 0 when the user ends the run over a missing condition. */
static int estimate_group(estimate_run &run, const edm_electrode_group &g, edm_kind kinds[3], edm_time_result *r) {
  char mach_type[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (!read_obj_string_att(g.first_body, "ELEC_MACH_TYPE", mach_type) || !mach_type[0]) strcpy(mach_type, "清角");
  snprintf(r->name, sizeof r->name, "%s", g.name.c_str());
  double *kind_time[3] = {&r->rough_time, &r->middle_time, &r->finish_time};
  int present = 0;
  for (int k = 0; k < 3; ++k) {
    if (!kinds[k].present) continue;
    ++present;
    if (kinds[k].conditions == NULL) continue;
    ++r->kinds;
    /* every site of the electrode counts, whichever kinds found conditions */
    r->site_count = (int)g.sites.size();
    const edm_time_condition *c = kinds[k].conditions;
    for (; c != NULL; c = c->next)
      if (run.mould == c->mould_material && kinds[k].material == c->elec_material && strcmp(mach_type, c->mach_type) == 0 &&
          c->gap_limit > kinds[k].gap)
        break;
    if (c == NULL) {
      static const char *const kKindNames[3] = {"粗公", "中公", "精公"};
      char line[400];
      snprintf(line, sizeof line, "\n%s 的%s没有匹配的放电时间条件, 不计时间.", g.name.c_str(), kKindNames[k]);
      MY_write_listing_window(line);
      if (run.asked) continue;
      char question[400];
      snprintf(question, sizeof question, "名称为 %s 的电极的放电时间条件没有找到匹配, 是否继续?", g.name.c_str());
      run.asked = 1;
      if (!MY_ask_yes_back_no(question)) return 0;
      continue;
    }
    for (const edm_site &s : g.sites) {
      r->depth_sum += s.depth;
      r->area_sum += s.area;
      r->project_area_sum += s.projected;
      double t = 0;
      if (c->project_rate != 0) {
        r->depth_ratio = ratio_or_note(run.depth, s.depth, "放电深度 %f 没有在 D:\\kx_conf\\edm_time\\edm_depth_ratio.def 文件中找到对应的比率。");
        double d = (s.depth < 0.01 ? 1.0 : s.depth) * r->depth_ratio;
        t = s.projected / c->project_rate * d;
        r->project_ratio = ratio_or_note(run.projected, s.projected,
                                         "投影面积 %f 没有在 D:\\kx_conf\\edm_time\\edm_project_area_ratio.def 文件中找到对应的比率。");
        t *= r->project_ratio;
      }
      if (c->area_rate != 0) {
        r->area_ratio = ratio_or_note(run.area, s.area, "面积 %f 没有在 D:\\kx_conf\\edm_time\\edm_area_ratio.def 文件中找到对应的比率。");
        t += s.area * r->area_ratio / c->area_rate;
      }
      *kind_time[k] += t;
      r->total_time += t;
    }
  }
  double clamping_hours = s_state.use_clamping ? s_state.clamping_hours : 0;
  r->clamping_time = present * clamping_hours * 60;
  double minimum = s_state.use_minimum ? s_state.minimum_hours * 60 : 0;
  if (minimum > 0 && r->site_count > 0 && minimum > r->total_time / r->site_count)
    r->total_time = r->site_count * minimum;
  return 1;
}

static void write_edm_time_attrs(const std::vector<edm_electrode_group> &groups, const std::vector<edm_time_result> &results) {
  double clamping_hours = s_state.use_clamping ? s_state.clamping_hours : 0;
  for (size_t i = 0; i < results.size(); ++i)
    for (const edm_site &s : groups[i].sites) {
      delete_obj_real_att(s.body, "EDM_SINGLE_SITE_ESTIMATED_TIME");
      delete_obj_int_att(s.body, "EDM_SITE_COUNT");
      delete_obj_real_att(s.body, "EDM_RMF_CLAMPING_TIME");
      double per_site = results[i].site_count ? results[i].total_time / results[i].site_count : 0;
      report_write("EDM_SINGLE_SITE_ESTIMATED_TIME", set_obj_real_attr(s.body, "EDM_SINGLE_SITE_ESTIMATED_TIME", per_site));
      report_write("EDM_SITE_COUNT", MY_set_obj_int_attr(s.body, "EDM_SITE_COUNT", (int)groups[i].sites.size()));
      if (clamping_hours > 0)
        report_write("EDM_RMF_CLAMPING_TIME",
                     set_obj_real_attr(s.body, "EDM_RMF_CLAMPING_TIME", results[i].clamping_time));
    }
}

/* ---- the workbook */

/* The workbook's layout keys, each read with the range a workbook can take
   (rows and columns of a sheet, switches 0 or 1, the border weights 1 to
   4); a row or column is read only when its switch is on. A value outside
   its range (a row of nan, 0 or 1e308 would write the electrodes over the
   title or nowhere) stops the workbook after its message. */
static const int kBookRows = 1048576, kBookColumns = 16384;

typedef struct edm_book_fill {
  edm_time_book_header *h;
  edm_time_result *first;
} edm_book_fill;

/* The writer, on the scratch copy of the result template. */
static int fill_edm_time_book(const char *scratch, void *data) {
  edm_book_fill *f = (edm_book_fill *)data;
  snprintf(f->h->path, sizeof f->h->path, "%s", scratch);
  return excel_file(f->h, f->first);
}

static int book_cell(const char *on_key, const char *row_key, const char *column_key, int *on, int *row, int *column) {
  if (!MY_read_config_int_strict(on_key, on, TIME_DEF, 0, 1)) return 0;
  if (!*on) return 1;
  return MY_read_config_int_strict(row_key, row, TIME_DEF, 1, kBookRows) &&
         MY_read_config_int_strict(column_key, column, TIME_DEF, 1, kBookColumns);
}

/* The workbook's columns in order, a code each (1 to 9, A): a text with no
   code or another character is no order the workbook can be written by. */
static bool time_order_known(const char *order) {
  if (!order[0]) return false;
  for (const char *c = order; *c; ++c)
    if (!strchr("123456789A", *c)) return false;
  return true;
}

static int write_edm_time_book(int dialog_id, std::vector<edm_time_result> &results) {
  edm_time_book_header h;
  memset(&h, 0, sizeof h);
  char order[FRAME_TEXT_BUFSIZE];
  if (!book_cell("require_m_on:", "m_on_row:", "m_on_column:", &h.require_m_on, &h.m_on_row, &h.m_on_column) ||
      !book_cell("require_mr_on:", "mr_on_row:", "mr_on_column:", &h.require_mr_on, &h.mr_on_row, &h.mr_on_column) ||
      !book_cell("require_date:", "date_row:", "date_column:", &h.require_date, &h.date_row, &h.date_column) ||
      !MY_read_config_int_strict("excel_body_start_row:", &h.body_start_row, TIME_DEF, 1, kBookRows) ||
      !MY_read_config_int_strict("excel_bound_line_size:", &h.bound_line_size, TIME_DEF, 1, 4) ||
      !read_config_value_char("excel_edm_time_order:", order, TIME_DEF))
    return 0;
  if (!time_order_known(order)) {
    MY_refuse_config_value(TIME_DEF, "excel_edm_time_order:", order);
    return 0;
  }
  snprintf(h.time_order, sizeof h.time_order, "%s", order);
  snprintf(h.m_on, sizeof h.m_on, "%s", s_state.m_on);
  snprintf(h.mr_on, sizeof h.mr_on, "%s", s_state.mr_on);
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  snprintf(h.date, sizeof h.date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  char target[sizeof h.path];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, target, sizeof target);
  for (size_t i = 0; i + 1 < results.size(); ++i) results[i].next = &results[i + 1];
  edm_book_fill fill = {&h, results.empty() ? NULL : &results[0]};
  int stage = MY_FILL_NO_TEMPLATE;
  int placed = MY_fill_copy_into_place(RESULT_TEMPLATE, target, fill_edm_time_book, &fill, &stage);
  if (!placed) MY_show_fill_failure(target, RESULT_TEMPLATE, stage);
  return placed;
}

/* ---- the run */

static int layer_run_bodies(std::vector<tag_t> &bodies) {
  if (s_state.layer_from < 1 || s_state.layer_from > 256)
    return MY_show_message("“电极层--从” 的范围只能为 1 到 256, 输入错误!"), 0;
  if (s_state.layer_to < 1 || s_state.layer_to > 256)
    return MY_show_message("“电极层--到” 的范围只能为 1 到 256, 输入错误!"), 0;
  if (s_state.layer_to < s_state.layer_from) return MY_show_message("“电极层--从” 不能大于 “电极层--到”, 输入错误!"), 0;
  tag_t *solids = NULL;
  int count = 0;
  if (!get_elec_layer_soli(s_state.layer_from, s_state.layer_to, &solids, &count)) return 0;
  bodies.assign(solids, solids + count);
  if (solids != NULL) UF_free(solids);
  if (bodies.empty()) return MY_show_message("电极层中没有实体!"), 0;
  return 1;
}

/* The picks ordered by name: groups of one text by number, the groups by
   their first member's name without regard to case. */
static int select_named_electrodes(std::vector<tag_t> &bodies) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择要估算放电时间的电极") || count == 0) {
    if (solids != NULL) UF_free(solids);
    return MY_show_message("没有选到实体!"), 0;
  }
  struct pick {
    tag_t body;
    std::string name, text;
    long number;
  };
  std::vector<pick> picks;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(solids[i], name) <= 0 || !name[0]) {
      UF_CALL(UF_DISP_set_highlight(solids[i], 1));
      UF_free(solids);
      return MY_show_message("高亮显示的铜公未命名,请用铜公命名功能给铜公命名后再用此命令!"), 0;
    }
    char text[UF_OBJ_NAME_BUFSIZE];
    long number = 0;
    split_name_trailing_number(name, text, sizeof text, &number);
    picks.push_back({solids[i], name, text, number});
  }
  UF_free(solids);
  std::vector<std::string> texts;
  for (const pick &p : picks)
    if (std::find(texts.begin(), texts.end(), p.text) == texts.end()) texts.push_back(p.text);
  if (texts.size() > MAX_NAME_GROUPS) return MY_show_message("选择的电极名称太多, 最多 50 种!"), 0;
  std::vector<std::vector<pick>> groups;
  for (const std::string &t : texts) {
    std::vector<pick> g;
    for (const pick &p : picks)
      if (p.text == t) g.push_back(p);
    std::stable_sort(g.begin(), g.end(), [](const pick &a, const pick &b) { return a.number < b.number; });
    groups.push_back(g);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const std::vector<pick> &a, const std::vector<pick> &b) {
    return strcasecmp(a[0].name.c_str(), b[0].name.c_str()) < 0;
  });
  for (const std::vector<pick> &g : groups)
    for (const pick &p : g) bodies.push_back(p.body);
  return 1;
}

/* A run that met a failure (in the listing window): the areas and times it
   wrote go back to the mark and no workbook is written, since either would
   pass for the electrodes' own; 1 when it was taken back (after the
   message). */
static int taken_back(int failures_at_start, UF_UNDO_mark_id_t mark) {
  if (MY_reported_call_failures() == failures_at_start) return 0;
  if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  MY_show_message("运行中有错误(见信息窗口), 放电时间已撤销, 没有写出!");
  return 1;
}

/* The estimate of the chosen electrodes, their areas and times written as
   attributes; 1 with the results, 0 when the run stopped (after its
   message). */
static int estimate(int dialog_id, MY_dialog *dialog, int by_layers, std::vector<edm_time_result> &results) {
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  char book[FRAME_TEXT_BUFSIZE];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, book, sizeof book);
  if (s_state.write_book && MY_file_exists(book)) {
    char question[FRAME_TEXT_BUFSIZE + 64];
    snprintf(question, sizeof question, "%s  文件已经存在, 是否覆盖?", book);
    // the old workbook is replaced only by a whole new one
    if (!MY_ask_yes_back_no(question)) return 0;
  }
  std::vector<tag_t> bodies;
  if (by_layers ? !layer_run_bodies(bodies) : !select_named_electrodes(bodies)) return 0;
  int material = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_OPTION_2);
  estimate_run run;
  run.mould = material >= 0 && material < s_run.material_count ? s_run.materials[material] : "";
  run.asked = 0;
  std::vector<edm_electrode_group> groups;
  if (!measure_edm_faces(bodies, groups)) return 0;
  edm_time_condition *lists[3] = {NULL, NULL, NULL};
  if (!read_excel_libic_library_data(&lists[0], &lists[1], &lists[2])) return 0;
  spark_gap_descr defaults;
  memset(&defaults, 0, sizeof defaults);
  int ok = read_config_edm_descr(&defaults) && read_edm_ratio_table(TIME_DIR "\\edm_depth_ratio.def", &run.depth) &&
           read_edm_ratio_table(TIME_DIR "\\edm_project_area_ratio.def", &run.projected) &&
           read_edm_ratio_table(TIME_DIR "\\edm_area_ratio.def", &run.area);
  for (size_t i = 0; ok && i < groups.size(); ++i) {
    edm_kind kinds[3];
    kinds_of(groups[i].first_body, defaults, lists, kinds);
    edm_time_result r;
    memset(&r, 0, sizeof r);
    ok = estimate_group(run, groups[i], kinds, &r);
    results.push_back(r);
  }
  for (edm_time_condition *l : lists) free_edm_time_conditions(l);
  if (!ok) return 0;
  write_edm_time_attrs(groups, results);
  return 1;
}

/* The workbook's default path: the part's folder and short name. */
static void default_book(const char *folder, const char *short_name, char *book, size_t size) {
  snprintf(book, size, "%s%s_edm_time.xlsx", folder, short_name);
}

/* The display part's name and folder; 0 when asking failed (listed). */
static int ask_part_name(char short_name[FRAME_TEXT_BUFSIZE], char folder[FRAME_TEXT_BUFSIZE]) {
  const int failures_before = MY_reported_call_failures();
  MY_ask_display_part_short_name(short_name);
  MY_ask_display_part_dir(folder);
  return MY_reported_call_failures() == failures_before;
}

/* A part name lost at open left the mould (STR_1) and the workbook path
   without it: the name is asked again and fills the fields that still
   show what the open left; 0 after the refusal's message when it still
   cannot be had, since a workbook or times under an unknown mould would
   pass for the mould's own. */
static int part_name_recovered(int dialog_id) {
  if (!s_run.part_name_lost) return 1;
  char short_name[FRAME_TEXT_BUFSIZE], folder[FRAME_TEXT_BUFSIZE], shown[2 * FRAME_TEXT_BUFSIZE + 32];
  if (!ask_part_name(short_name, folder)) {
    MY_show_message("读不到部件名 (见信息窗口), 模号和 Excel 文件路径无法确定, 没有估算!");
    return 0;
  }
  s_run.part_name_lost = 0;
  if (s_run.mould_from_name) {
    MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_STR_1, shown, sizeof shown);
    if (!shown[0]) MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_STR_1, short_name);
  }
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, shown, sizeof shown);
  if (strcmp(shown, s_run.opened_book) == 0) {
    default_book(folder, short_name, shown, sizeof shown);
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, shown);
  }
  return 1;
}

/* The estimate, then the workbook; a failure or a stop on the way takes
   both back. */
static void run_estimate(int dialog_id, MY_dialog *dialog, int by_layers) {
  if (!part_name_recovered(dialog_id)) return;
  const int failures_at_start = MY_reported_call_failures();
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark)) != 0) return;
  std::vector<edm_time_result> results;
  const int estimated = estimate(dialog_id, dialog, by_layers, results);
  if (taken_back(failures_at_start, mark)) return;
  // a run that stopped after its message leaves no areas of its own either
  if (!estimated) {
    if (mark != 0) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return;
  }
  const int written = !s_state.write_book || write_edm_time_book(dialog_id, results);
  if (taken_back(failures_at_start, mark) || !written) return;
  MY_show_message("完成!");
}

static int run_by_layers(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  run_estimate(dialog_id, dialog, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int run_by_picks(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  run_estimate(dialog_id, dialog, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void follow_toggles(int dialog_id) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_REAL_6,
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_TOGGLE_5));
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_REAL_8,
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_TOGGLE_7));
  int book = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_TOGGLE_24);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, book);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_ACTION_18, book);
}

static int toggle_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggles(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int browse_book(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char current[MAX_FSPEC_SIZE + 1], chosen[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, current, sizeof current);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("请选择一个Excel文件", "导出Excel文件", current, "", chosen, &response)) == 0 &&
      response == UF_UI_DIALOG_OK)
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_erosion_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // a switch: a value that is no number is taken as 0 (the part's name), said
  double source = 0;
  int keep_saved = MY_read_config_value_in("mr_on_default_source:", &source, TIME_DEF, -1e9, 1e9, 0) &&
                   source != 0;
  char short_name[FRAME_TEXT_BUFSIZE], folder[FRAME_TEXT_BUFSIZE];
  s_run.part_name_lost = !ask_part_name(short_name, folder);
  s_run.mould_from_name = !keep_saved;
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_STR_1, keep_saved ? s_state.mr_on : short_name);
  default_book(folder, short_name, s_run.opened_book, sizeof s_run.opened_book);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_WIDE_S_17, s_run.opened_book);
  char list[FRAME_TEXT_BUFSIZE] = "";
  s_run.material_count = 0;
  if (read_config_value_char("dlg_mr_mat_value:", list, TIME_DEF))
    MY_split_semicolon_list(list, s_run.materials, &s_run.material_count);
  const char *entries[FRAME_OPTION_FIELDS];
  for (int i = 0; i < s_run.material_count; ++i) entries[i] = s_run.materials[i];
  if (s_run.material_count > 0) {
    MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_OPTION_2, entries, s_run.material_count);
    if (s_state.mould_material < s_run.material_count)
      MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, SPARK_EROSION_HOURS_OPTION_2, s_state.mould_material);
  }
  follow_toggles(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static void erosion_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.layer_from = s_state.layer_to = 1;
  s_state.edm_colour = 106;
  s_state.use_stored_areas = 1;
  s_state.write_book = 1;
  s_state.minimum_hours = 0.3;
  s_state.clamping_hours = 0.1;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_EROSION_HOURS_TOGGLE_5, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_EROSION_HOURS_TOGGLE_7, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_EROSION_HOURS_TOGGLE_24, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {SPARK_EROSION_HOURS_ACTION_6, UF_STYLER_ACTIVATE_CB, run_by_layers},
    {SPARK_EROSION_HOURS_ACTION_8, UF_STYLER_ACTIVATE_CB, run_by_picks},
    {SPARK_EROSION_HOURS_ACTION_18, UF_STYLER_ACTIVATE_CB, browse_book},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_reset();
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = SPARK_EROSION_HOURS_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = erosion_defaults;
  dialog.open = open_erosion_dialog;
  dialog.apply = keep_open;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  show_fail_status(UF_terminate());
}
