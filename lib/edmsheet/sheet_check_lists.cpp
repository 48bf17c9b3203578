/* The electrode check-number list: beside the electrode's views, one row
   per electrode to be made (or per kind, or one row), with the overall
   sizes, the check sizes corrected by the row's spark gap, the kind and the
   gaps, under a heading row of the columns' captions. Columns are switched
   on and placed by config_edm_sheet.def. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "sheet_context.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_ui.h"
#include "uf_drf.h"

namespace {

enum CheckCell {
  CELL_SEQUENCE, CELL_NAME, CELL_TOTAL_1, CELL_TOTAL_2, CELL_TOTAL_HEIGHT, CELL_CHECK_1, CELL_CHECK_2,
  CELL_CHECK_HEIGHT, CELL_KIND, CELL_ROUGH_GAP, CELL_FINISH_GAP, CELL_ROW_GAP, CELL_EMPTY
};

struct CheckColumn {
  CheckCell cell;
  const char *caption;       // its heading
  const char *prefix;        // of its keys: "require_<prefix>:", "<prefix>_x_start_site:" ...
  const char *start_prefix;  // when the site keys are named otherwise
  const char *minus_key;     // the check size's "minus_space" key, or null
  const char *message_key;
  bool spaced;               // site message joined with blanks
  int alignment;
  bool bridge;
};

// Columns in the order of the row:
//  cell  caption      switch key part               site key part                 minus-space key                                message key                         spaced align bridge
const CheckColumn kColumns[] = {
    {CELL_SEQUENCE, "序号", "elec_check_sequence", "elec_check_sequence", nullptr, "create_elec_check_number_lis_02:", true, SHEET_CELL_CENTRED, false},
    {CELL_NAME, "电极名称", "check_list_elec_name", "check_list_elec_name", nullptr, "create_elec_check_number_lis_03:", false, SHEET_CELL_CENTRED, false},
    {CELL_TOTAL_1, "总长", "check_list_elec_total_len", "check_list_elec_total_len", nullptr, "create_elec_check_number_lis_05:", false, SHEET_CELL_RIGHT, false},
    {CELL_TOTAL_2, "总宽", "check_list_elec_total_width", "check_list_elec_total_width", nullptr, "create_elec_check_number_lis_06:", false, SHEET_CELL_RIGHT, false},
    {CELL_TOTAL_HEIGHT, "总高", "check_list_elec_total_height", "check_list_elec_total_height", nullptr, "create_elec_check_number_lis_07:", false, SHEET_CELL_RIGHT, false},
    {CELL_CHECK_1, "检查长", "check_list_elec_check_len", "check_list_elec_check_len", "check_list_elec_check_len_minus_space:", "create_elec_check_number_lis_08:", false, SHEET_CELL_RIGHT, false},
    {CELL_CHECK_2, "检查宽", "check_list_elec_check_width", "check_list_elec_check_width", "check_list_elec_check_width_minus_space:", "create_elec_check_number_lis_09:", false, SHEET_CELL_RIGHT, false},
    {CELL_CHECK_HEIGHT, "检查高", "check_list_elec_check_height", "check_list_elec_check_height", "check_list_elec_check_height_minus_space:", "create_elec_check_number_lis_10:", false, SHEET_CELL_RIGHT, false},
    {CELL_KIND, "粗精公", "check_list_r_f_note", "check_list_elec_r_f_note", nullptr, "create_elec_check_number_lis_11:", false, SHEET_CELL_CENTRED, true},
    {CELL_ROUGH_GAP, "粗公火花位", "check_list_elec_r_space", "check_list_elec_r_space", nullptr, "create_elec_check_number_lis_12:", false, SHEET_CELL_RIGHT, false},
    {CELL_FINISH_GAP, "精公火花位", "check_list_elec_f_space", "check_list_elec_f_space", nullptr, "create_elec_check_number_lis_13:", false, SHEET_CELL_RIGHT, false},
    {CELL_ROW_GAP, "火花位", "check_list_elec_r_f_space", "check_list_elec_r_f_space", nullptr, "create_elec_check_number_lis_14:", false, SHEET_CELL_RIGHT, false},
    {CELL_EMPTY, "", "check_list_space_1", "check_list_space_1", nullptr, "create_elec_check_number_lis_15:", true, SHEET_CELL_CENTRED, true},
    {CELL_EMPTY, "", "check_list_space_2", "check_list_space_2", nullptr, "create_elec_check_number_lis_16:", true, SHEET_CELL_CENTRED, true},
    {CELL_EMPTY, "", "check_list_space_3", "check_list_space_3", nullptr, "create_elec_check_number_lis_17:", true, SHEET_CELL_CENTRED, true},
    {CELL_EMPTY, "", "check_list_space_4", "check_list_space_4", nullptr, "create_elec_check_number_lis_18:", true, SHEET_CELL_CENTRED, true},
    {CELL_EMPTY, "", "check_list_space_5", "check_list_space_5", nullptr, "create_elec_check_number_lis_19:", true, SHEET_CELL_CENTRED, true},
    {CELL_EMPTY, "", "check_list_space_6", "check_list_space_6", nullptr, "create_elec_check_number_lis_20:", true, SHEET_CELL_CENTRED, true},
};
const int kColumnCount = sizeof kColumns / sizeof kColumns[0];

struct ColumnPlace {
  bool on;
  double left, right;
  bool minus_space;
};

/* What the list reads at its first call of a load. */
struct CheckListConfig {
  bool read;
  int mode;
  double row_height;
  int decimals;
  bool upward;
  double start_y;
  bool reversed;
  ColumnPlace places[sizeof kColumns / sizeof kColumns[0]];
  char kind_notes[5][FRAME_TEXT_BUFSIZE];   // [1..4]
  char bad_direction[FRAME_TEXT_BUFSIZE];
};
CheckListConfig s_config;

bool required_number(const char *key, double *value) {
  return sheet_read_setting(key, value, sheet_settings_file()) == 1;
}

/* The message of a column whose left X is not left of its right X. */
void show_site_message(const CheckColumn &c) {
  char first[FRAME_TEXT_BUFSIZE], column[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("create_elec_check_number_lis_01:", first, sheet_catalogue()) ||
      !read_lang_text(c.message_key, column, sheet_catalogue()))
    return;
  char message[FRAME_TEXT_BUFSIZE * 2 + 64];
  std::snprintf(message, sizeof message, c.spaced ? "%s %s %s" : "%s%s%s", first, sheet_settings_file(), column);
  uc1601(message, 1);
}

bool read_column(const CheckColumn &c, ColumnPlace *place) {
  char key[FRAME_TEXT_BUFSIZE];
  std::snprintf(key, sizeof key, "require_%s:", c.prefix);
  place->on = sheet_optional_number(key, 0) != 0;
  if (!place->on) return true;
  std::snprintf(key, sizeof key, "%s_x_start_site:", c.start_prefix);
  if (!required_number(key, &place->left)) return false;
  std::snprintf(key, sizeof key, "%s_x_end_site:", c.start_prefix);
  if (!required_number(key, &place->right)) return false;
  if (!(place->left < place->right)) {
    show_site_message(c);
    return false;
  }
  if (c.minus_key) place->minus_space = sheet_optional_number(c.minus_key, 0) != 0;
  return true;
}

/* The size columns' decimal places: 2 when the key is missing; a whole
   number 0 .. SHEET_DECIMALS_MAX, any other value said with the 2 the list
   goes on with. */
bool read_decimal_places(int *decimals) {
  static const char kKey[] = "elec_check_list_decimal_places:";
  char text[FRAME_TEXT_BUFSIZE];
  *decimals = 2;
  if (!read_config_value_char_quiet(kKey, text, sheet_settings_file())) return true;
  return MY_read_config_code(kKey, decimals, sheet_settings_file(), 0, static_cast<int>(SHEET_DECIMALS_MAX), 2) != 0;
}

bool read_check_list_config() {
  if (s_config.read) return true;
  CheckListConfig c;
  std::memset(&c, 0, sizeof c);
  for (int k = 1; k <= 4; ++k) {
    char key[48];
    std::snprintf(key, sizeof key, "create_elec_check_number_lis_%02d:", 21 + k);
    if (!read_lang_text(key, c.kind_notes[k], sheet_catalogue())) return false;
  }
  if (!read_lang_text("create_elec_check_number_lis_21:", c.bad_direction, sheet_catalogue())) return false;
  // 1 one row, 2 a row per kind; every other number (3, a fraction) a row
  // per piece, as a missing key
  const double mode = sheet_optional_number("check_list_elec_item_display_number:", 3);
  c.mode = mode == 1 ? 1 : mode == 2 ? 2 : 3;
  if (!required_number("elec_check_list_word_space:", &c.row_height)) return false;
  if (!read_decimal_places(&c.decimals)) return false;
  c.upward = sheet_optional_number("elec_check_list_y_sort:", 0) != 0;
  if (!required_number("elec_check_list_y_start_site:", &c.start_y)) return false;
  // rows going down from the start: the first stands on the sheet
  if (!c.upward &&
      !sheet_list_start_fits("elec_check_list_y_start_site:", c.start_y, c.row_height, 0, sheet_settings_file()))
    return false;
  for (int i = 0; i < kColumnCount; ++i) {
    if (!read_column(kColumns[i], &c.places[i])) return false;
    if (kColumns[i].cell == CELL_ROW_GAP)
      c.reversed = sheet_optional_number("check_list_elec_r_f_display_order:", 0) != 0;
  }
  c.read = true;
  s_config = c;
  return true;
}

/* Counts [1..4] and gaps [1..4] of the row kinds from the electrode's
   record, or the run's defaults when it has none; false (all 0) when the
   record could not be read (reported): a row with gap 0, or the defaults,
   would stand in for the electrode's own. */
bool read_counts(tag_t solid, int counts[5], double gaps[5]) {
  for (int k = 0; k < 5; ++k) counts[k] = 0, gaps[k] = 0;
  spark_attr_record a;
  std::memset(&a, 0, sizeof a);
  if (!MY_read_elec_attr_record(solid, &a)) return false;
  if (a.have_t_rough_number) counts[1] = a.t_rough_number, gaps[1] = a.have_t_rough_space ? a.t_rough_space : 0;
  if (a.have_rough_number) counts[2] = a.rough_number, gaps[2] = a.have_rough_space ? a.rough_space : 0;
  if (a.have_finish_number) counts[3] = a.finish_number, gaps[3] = a.have_finish_space ? a.finish_space : 0;
  if (a.have_t_finish_number) counts[4] = a.t_finish_number, gaps[4] = a.have_t_finish_space ? a.t_finish_space : 0;
  if (counts[1] || counts[2] || counts[3] || counts[4]) return true;
  const spark_gap_descr &d = sheet_ctx()->spark_defaults;
  counts[2] = std::atoi(d.rough_number);
  counts[3] = std::atoi(d.finish_number);
  gaps[2] = std::atof(d.rough_space);
  gaps[3] = std::atof(d.finish_space);
  return true;
}

/* Axis indexes (0 X, 1 Y, 2 Z) of size 1, size 2 and height; false for a
   direction that is none of the six. */
bool size_axes(int direction, int site_code, bool by_site, int axes[3]) {
  bool turned = by_site && (site_code % 10 == 2 || site_code % 10 == 4);
  switch (direction) {
    case 1: case -1:
      axes[0] = turned ? 1 : 0, axes[1] = turned ? 0 : 1, axes[2] = 2;
      return true;
    case 2: case -2:
      axes[0] = turned ? 2 : 0, axes[1] = turned ? 0 : 2, axes[2] = 1;
      return true;
    case 3: case -3:
      if (by_site)
        axes[0] = turned ? 1 : 2, axes[1] = turned ? 2 : 1;
      else
        axes[0] = 1, axes[1] = 2;
      axes[2] = 0;
      return true;
    default:
      return false;
  }
}

/* "__" for no value, else the size with the list's decimals. */
void size_text(double value, bool wanted, char out[64]) {
  if (!wanted) {
    std::strcpy(out, "__");
    return;
  }
  MY_format_decimals(value, static_cast<unsigned>(s_config.decimals), out);
}

void gap_text(double gap, char out[64]) { MY_format_decimals_trim(gap, 3, out); }

/* The captions of the switched-on columns in a row whose top is y: above
   the first row of a list that goes down, above the last of one that goes
   up, so the heading always stands on top of the list. */
int draw_heading_row(double y, double h) {
  int result = 1;
  for (int i = 0; i < kColumnCount && result; ++i) {
    const ColumnPlace &p = s_config.places[i];
    if (p.on) result = sheet_create_space_and_not_check(h, y, p.left, p.right, kColumns[i].caption, SHEET_CELL_CENTRED, 0);
  }
  return result;
}

/* Where a list of `rows` rows starts: the configured site; a list going up
   that would reach into the insert views' area across its columns starts
   lower, its heading right under that area (the sheet's origin mark and
   the view's lower ordinates stand there). */
double list_start(int rows) {
  const double start = s_config.start_y;
  double views[4], left = 1e300, right = -1e300;
  for (int i = 0; i < kColumnCount; ++i)
    if (s_config.places[i].on)
      left = std::min(left, s_config.places[i].left), right = std::max(right, s_config.places[i].right);
  if (!s_config.upward || !sheet_insert_views_block(views) || views[2] <= left || views[0] >= right) return start;
  const double top = start + (rows + 1) * s_config.row_height;
  return top > views[1] ? start - (top - views[1]) : start;
}

int draw_check_list(const elec_edm_record *elec, int site_code, bool by_site) {
  if (!read_check_list_config()) return 0;
  int axes[3];
  if (!size_axes(elec->elec_dir, site_code, by_site, axes)) {
    uc1601(s_config.bad_direction, 1);
    return 0;
  }
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  int counts[5];
  double gaps[5];
  if (!read_counts(elec->elec_tag, counts, gaps)) return 0;
  bool saved = sheet_table_preferences_set(mpi, mpr, radius, diameter);
  int kinds[SHEET_CHECK_LIST_ROWS_MAX];
  int rows = sheet_check_list_row_kinds(s_config.mode, counts, s_config.reversed, kinds, SHEET_CHECK_LIST_ROWS_MAX);
  double box[3], body[3];
  for (int i = 0; i < 3; ++i) {
    box[i] = elec->elec_box_max[axes[i]] - elec->elec_box_min[axes[i]];
    body[i] = elec->elec_body_max[axes[i]] - elec->elec_body_min[axes[i]];
  }
  const double h = s_config.row_height;
  const double start = list_start(rows);
  double y = start + (s_config.upward ? h : 0);
  // A list without rows has nothing to head.
  int result = rows > 0 ? draw_heading_row(s_config.upward ? y + rows * h : y + h, h) : 1;
  for (int r = 0; r < rows && result; ++r) {
    int kind = kinds[r];
    double gap = kind ? gaps[kind] : 0;
    for (int i = 0; i < kColumnCount && result; ++i) {
      const CheckColumn &c = kColumns[i];
      const ColumnPlace &p = s_config.places[i];
      if (!p.on) continue;
      char text[FRAME_TEXT_BUFSIZE] = "";
      switch (c.cell) {
        case CELL_SEQUENCE: std::snprintf(text, sizeof text, "%d", r + 1); break;
        case CELL_NAME: MY_copy_text(text, sizeof text, elec->elec_name); break;
        case CELL_TOTAL_1: size_text(box[0], true, text); break;
        case CELL_TOTAL_2: size_text(box[1], true, text); break;
        case CELL_TOTAL_HEIGHT: size_text(box[2], true, text); break;
        case CELL_CHECK_1: case CELL_CHECK_2: case CELL_CHECK_HEIGHT: {
          int axis = c.cell == CELL_CHECK_1 ? 0 : c.cell == CELL_CHECK_2 ? 1 : 2;
          double factor = axis == 2 ? 1 : 2;
          double value = body[axis] + (p.minus_space && kind ? factor * gap : 0);
          size_text(value, body[axis] > 0, text);
          break;
        }
        case CELL_KIND: MY_copy_text(text, sizeof text, kind ? s_config.kind_notes[kind] : "__"); break;
        case CELL_ROUGH_GAP: kind == 2 ? gap_text(gaps[2], text) : (void)std::strcpy(text, "__"); break;
        case CELL_FINISH_GAP: kind == 3 ? gap_text(gaps[3], text) : (void)std::strcpy(text, "__"); break;
        case CELL_ROW_GAP: kind ? gap_text(gap, text) : (void)std::strcpy(text, "__"); break;
        case CELL_EMPTY: break;
      }
      result = sheet_create_space_and_not_check(h, y, p.left, p.right, text, c.alignment, c.bridge ? 1 : 0);
    }
    y += s_config.upward ? h : -h;
  }
  if (saved) sheet_table_preferences_restore(mpi, mpr, radius, diameter);
  return result;
}

}  // namespace

void sheet_check_lists_forget(void) { s_config.read = false; }

int sheet_check_list_row_kinds(int mode, const int counts[5], int reversed, int kinds[], int max) {
  static const int kForward[4] = {1, 2, 3, 4}, kBackward[4] = {4, 3, 2, 1};
  const int *order = reversed ? kBackward : kForward;
  int n = 0;
  if (mode == 1) {
    if (max > 0) kinds[n++] = 0;
    return n;
  }
  if (mode == 2) {
    for (int i = 0; i < 4 && n < max; ++i)
      if (counts[order[i]] > 0) kinds[n++] = order[i];
    return n;
  }
  for (int i = 0; i < 4; ++i)
    for (int r = 0; r < counts[order[i]] && n < max; ++r) kinds[n++] = order[i];
  return n;
}

int sheet_check_list_band(const elec_edm_record *elecs, double band[4]) {
  if (!read_check_list_config()) return 0;
  int most = 0;
  for (const elec_edm_record *e = elecs; e; e = e->next) {
    int counts[5], kinds[SHEET_CHECK_LIST_ROWS_MAX];
    double gaps[5];
    if (!read_counts(e->elec_tag, counts, gaps)) return 0;
    most = std::max(most, sheet_check_list_row_kinds(s_config.mode, counts, s_config.reversed, kinds,
                                                     SHEET_CHECK_LIST_ROWS_MAX));
  }
  band[0] = 1e300, band[2] = -1e300;
  for (int i = 0; i < kColumnCount; ++i)
    if (s_config.places[i].on)
      band[0] = std::min(band[0], s_config.places[i].left), band[2] = std::max(band[2], s_config.places[i].right);
  if (most == 0 || band[0] >= band[2]) return 0;
  // Its rows and the heading on top of them (draw_check_list).
  const double h = s_config.row_height, start = list_start(most);
  band[1] = s_config.upward ? start : start - most * h;
  band[3] = s_config.upward ? start + (most + 1) * h : start + h;
  return 1;
}

int sheet_check_list_readable(void) { return read_check_list_config() ? 1 : 0; }

int sheet_create_elec_check_number_lis(const elec_edm_record *elec) { return draw_check_list(elec, 0, false); }

int sheet_create_elec_check_number_lis_site(const elec_edm_record *elec, int site_code) {
  return draw_check_list(elec, site_code, true);
}
