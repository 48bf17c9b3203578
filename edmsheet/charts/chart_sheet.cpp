/* The chart sheet: the drawing with its template, barcodes and title notes,
   the chart's drafting preferences, and the centring-sphere check and note. */
#define UF_CALL_SOURCE chart_source()

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "chart_run.h"
#include "check_sheet_common.h"
#include "sheet_code39.h"
#include "sheet_drafting_prefs.h"
#include "kx_win.h"
#include "drafting_prefs.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

/* The catalogue's four texts, read once per run. */
struct dra_texts {
  bool read = false;
  char page[2][FRAME_TEXT_BUFSIZE], fail[2][FRAME_TEXT_BUFSIZE];
};
dra_texts s_texts;

bool read_dra_texts(void) {
  if (s_texts.read) return true;
  s_texts.read = read_lang_text("import_dra_01:", s_texts.page[0], CHART_CATALOGUE) &&
                 read_lang_text("import_dra_02:", s_texts.page[1], CHART_CATALOGUE) &&
                 read_lang_text("import_dra_03:", s_texts.fail[0], CHART_CATALOGUE) &&
                 read_lang_text("import_dra_04:", s_texts.fail[1], CHART_CATALOGUE);
  return s_texts.read;
}

/* The template's barcode notes, in import order, get "*<code>*" and its
   bars; those left over go. */
void write_barcodes(tag_t group) {
  sheet_context *ctx = chart_run_state()->ctx;
  tag_t *members = NULL;
  int count = 0;
  if (UF_CALL(UF_GROUP_ask_group_data(group, &members, &count)) != 0) return;
  UF_CALL(UF_GROUP_ungroup_all(group));
  int used = 0;
  for (int i = 0; i < count; ++i) {
    int found = 0;
    // a refused look-up is reported: the code it would fill stays "**"
    if (UF_CALL(UF_ATTR_find_attribute(members[i], UF_ATTR_string, "PART_CODE_BAR_WORD", &found)) != 0 || !found)
      continue;
    if (used < ctx->barcode_count) {
      delete_obj_string_att(members[i], "PART_CODE_BAR_WORD");
      // "*<code>*" with its bars above it, as the EDM sheet draws its codes.
      sheet_set_code39_note(members[i], ctx->barcodes[used++]);
    } else {
      // A field the shop system left without a code would print its "**".
      UF_CALL(UF_OBJ_delete_object(members[i]));
    }
  }
  if (members) UF_free(members);
}

/* The sphere note's keys of the run (1 read, -1 off), read by
   chart_read_sphere_settings at the run's start. */
int s_sphere_state = -1;
double s_sphere_at[2], s_sphere_size;

/* The sphere note's configured point lies above the slots of a sheet of
   one row (y 100, the rows 92 high from 0); the charts of two rows fill
   the sheet up to 184 with their slots, and there the note stands under
   the title block, centred in its width, 1 mm below it. */
void sphere_note_clear_of_slots(double at[2]) {
  const chart_edition *ed = chart_run_state()->edition;
  const double rows_top = 92.0 * (ed->insert_layout == 10 ? 2 : 1), half_height = 2;
  if (at[1] - half_height >= rows_top + 4) return;
  const double block_bottom = ed->part_at[1] - (ed->mold_at[1] - ed->part_at[1]) / 2;
  at[0] = (150.0 + 205.0) / 2;
  at[1] = block_bottom - 1 - half_height - 1;
}

void create_elec_fz_sphere_dia_note(const char *text) {
  if (!text[0] || s_sphere_state < 0) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  int wmpi[UF_DRF_NUM_INT_PREFS];
  double wmpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(wmpi, mpi, sizeof wmpi);
  std::memcpy(wmpr, mpr, sizeof wmpr);
  MY_drf_apply_prefs(&MY_drf_chart_sphere_note, wmpi, wmpr);
  wmpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = s_sphere_size;
  UF_CALL(UF_DRF_set_preferences(wmpi, wmpr, radius, diameter));
  char line[256];
  MY_copy_text(line, sizeof line, text);
  char *lines[1] = {line};
  double origin[3] = {s_sphere_at[0], s_sphere_at[1], 0};
  sphere_note_clear_of_slots(origin);
  tag_t note = NULL_TAG;
  call_annotation_shim(1, lines, origin, 0, 0, &note);
  if (note != NULL_TAG) MY_set_line_width(note, 0);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

/* The name the page note of a drawing carries, so that a later run that
   continues the drawing's series finds it again. */
bool page_note_name(const char *drawing_name, char out[UF_OBJ_NAME_BUFSIZE]) {
  const int n = std::snprintf(out, UF_OBJ_NAME_BUFSIZE, "%s_PAGE", drawing_name);
  return n > 0 && n < UF_OBJ_NAME_BUFSIZE;
}

void page_note_text(int sheet_no, int sheet_count, char *out, size_t size) {
  std::snprintf(out, size, "%s %d/%d %s", s_texts.page[0], sheet_no, sheet_count, s_texts.page[1]);
}

/* The title notes at the edition's points (the fifteen edition's later
   sheets: the page and time notes only, at their own points). */
void write_title_notes(const char *name, const char *mold_no, const char *part_no, int sheet_count, int sheet_no,
                       bool later) {
  const chart_edition *ed = chart_run_state()->edition;
  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return;
  UF_DRF_lettering_preferences_t l = saved;
  l.general_text.cspace_factor = 1.0;
  l.general_text.aspect_ratio = 0.8;
  l.stub_gap = 0;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
  const time_t now = static_cast<time_t>(kx_time());
  struct tm t {};
  localtime_r(&now, &t);
  char time_text[64], page[2 * FRAME_TEXT_BUFSIZE + 32];
  std::snprintf(time_text, sizeof time_text, "%d\\%d\\%d h:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour);
  page_note_text(sheet_no, sheet_count, page, sizeof page);
  const double later_page[2] = {180.0, 286.0}, later_time[2] = {181.5, 280.0};
  const tag_t page_note = check_sheet_note(page, later ? later_page : ed->page_at, 1, 0);
  char note_name[UF_OBJ_NAME_BUFSIZE];
  if (page_note != NULL_TAG && page_note_name(name, note_name)) UF_CALL(UF_OBJ_set_name(page_note, note_name));
  check_sheet_note(time_text, later ? later_time : ed->time_at, 0, 0);
  if (!later) {
    char value[2 * FRAME_TEXT_BUFSIZE];
    chart_title_value(mold_no, value, sizeof value);
    check_sheet_note(value, ed->mold_at, 0, 0);
    chart_title_value(part_no, value, sizeof value);
    check_sheet_note(value, ed->part_at, 0, 0);
  }
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

}  // namespace

int chart_import_dra(const char *name, const char *mold_no, const char *part_no, tag_t *drawing, int sheet_count,
                     int sheet_no) {
  chart_run *run = chart_run_state();
  const chart_edition *ed = run->edition;
  *drawing = NULL_TAG;
  if (!read_dra_texts()) return 0;
  const bool later = ed->later_template && run->title_block_done;
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = 297;
  info.size.custom_size.width = 210;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  if (UF_CALL(UF_DRAW_create_drawing(name, &info, drawing)) != 0 || *drawing == NULL_TAG) {
    *drawing = NULL_TAG;
    std::string text = std::string(s_texts.fail[0]) + name + s_texts.fail[1];
    uc1601(text.c_str(), 1);
    return 0;
  }
  ++run->sheets_made;
  // The template comes as a group (dissolved at once) so that its bar-code
  // fields are found: filled with the shop system's codes, or removed.
  const bool with_codes = !later;
  UF_import_part_modes_t modes{};
  modes.group_mode = with_codes ? 1 : 0;
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(later ? ed->later_template : ed->first_template, &modes, axes, origin, 1.0, &group));
  if (with_codes && group != NULL_TAG) write_barcodes(group);
  if (!later) {
    create_elec_fz_sphere_dia_note(run->sphere_text);
    if (!run->first_sheet_done) {
      set_sheet_drafting_preferences();
      check_sheet_set_fonts(run->font_1, run->font_2);
      run->first_sheet_done = 1;
    }
  }
  write_title_notes(name, mold_no, part_no, sheet_count, sheet_no, later);
  run->title_block_done = 1;
  return 1;
}

void chart_number_series_pages(char letter) {
  if (!read_dra_texts()) return;
  tag_t *drawings = NULL;
  int count = 0;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &drawings)) != 0) return;
  struct series_sheet {
    int counter;
    tag_t drawing;
    char name[UF_OBJ_NAME_BUFSIZE];
  };
  std::vector<series_sheet> series;
  for (int i = 0; i < count; ++i) {
    series_sheet s{0, drawings[i], ""};
    char l = 0;
    if (MY_read_object_name(drawings[i], s.name) > 0 && chart_parse_sheet_name(s.name, &l, &s.counter) && l == letter)
      series.push_back(s);
  }
  if (drawings) UF_free(drawings);
  std::stable_sort(series.begin(), series.end(),
                   [](const series_sheet &a, const series_sheet &b) { return a.counter < b.counter; });
  const int total = static_cast<int>(series.size());
  for (int i = 0; i < total; ++i) {
    char note_name[UF_OBJ_NAME_BUFSIZE], text[2 * FRAME_TEXT_BUFSIZE + 32];
    tag_t note = NULL_TAG;
    // (a sheet drawn before its page note was named keeps its note)
    if (!page_note_name(series[i].name, note_name) || UF_CALL(UF_OBJ_cycle_by_name(note_name, &note)) != 0 ||
        note == NULL_TAG)
      continue;
    page_note_text(i + 1, total, text, sizeof text);
    UF_CALL(uc5566(note, 1, 1, text));
  }
}

int chart_read_sphere_settings(void) {
  s_sphere_state = -1;
  double on = 0;
  if (!sheet_read_setting("require_elec_fz_sphere_dia_note:", &on, CHART_MORE_SETTINGS)) return 0;
  if (on == 0) return 1;
  if (!sheet_read_setting("elec_fz_sphere_dia_note_x:", &s_sphere_at[0], CHART_MORE_SETTINGS) ||
      !sheet_read_setting("elec_fz_sphere_dia_note_y:", &s_sphere_at[1], CHART_MORE_SETTINGS) ||
      !sheet_read_setting("elec_fz_sphere_dia_note_size:", &s_sphere_size, CHART_MORE_SETTINGS))
    return 0;
  s_sphere_state = 1;
  return 1;
}

int chart_check_elec_fz_sphere_dia(const elec_list_node *list, char text[256]) {
  text[0] = '\0';
  double on = 0;
  if (!sheet_read_setting("require_elec_fz_sphere_dia_note:", &on, CHART_MORE_SETTINGS)) return 0;
  if (on == 0) return 1;
  std::vector<std::string> missing, differs;
  auto add = [](std::vector<std::string> &lines, const char *line) {
    if (lines.size() >= 256) return;
    for (const std::string &l : lines)
      if (l == line) return;
    lines.push_back(line);
  };
  bool have_ref = false;
  int ref_layer = 0;
  double ref = 0;
  for (const elec_list_node *e = list; e; e = e->next) {
    double d = 0;
    char line[256];
    if (!read_obj_real_att(e->elec_tag, "ELEC_FZ_SPHERE_DIA", &d)) {
      std::snprintf(line, sizeof line, "\n第 %d 层中的电极没有设定分中球直径属性", e->layer_info[0]);
      add(missing, line);
    } else if (!have_ref) {
      have_ref = true, ref = d, ref_layer = e->layer_info[0];
    } else if (d != ref) {
      std::snprintf(line, sizeof line, "\n第 %d 层中的电极分中球直径(%f)与第 %d 层中的分中球直径(%f)不同", ref_layer,
                    ref, e->layer_info[0], d);
      add(differs, line);
    }
  }
  for (const std::string &l : missing) MY_write_listing_window(l.c_str());
  for (const std::string &l : differs) MY_write_listing_window(l.c_str());
  if (!missing.empty() && MY_ask_yes_back_no("所选到的电极没有设定EDM分中球直径, 是否退出检查?") == 1) return 0;
  if (!differs.empty() && MY_ask_yes_back_no("所选到的电极有不同的EDM分中球直径, 是否退出检查?") == 1) return 0;
  if (!missing.empty() || !differs.empty() || !have_ref) return 1;
  chart_sphere_note_text(ref, text, 256);
  return 1;
}
