/* The sheet context the builders draw in, and the per-run key tables of the
   builder families. */
#include "sheet_context.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config_refusal.h"
#include "sheet_limits.h"
#include "sheet_list_records.h"
#include "uf.h"

namespace {

sheet_context *s_current = nullptr;

/* The context of a library whose caller installed none: empty, with the
   default settings files, so that a builder never reads through null. */
sheet_context *library_context() {
  static sheet_context *own = [] {
    sheet_context *ctx = new sheet_context();
    sheet_context_reset(ctx);
    return ctx;
  }();
  return own;
}

void free_edm_list(edm_list_row **head) {
  while (*head) {
    edm_list_row *next = (*head)->next;
    delete *head;
    *head = next;
  }
}

}  // namespace

bool sheet_key_table::read(const char *key) {
  double v = 0;
  if (sheet_read_setting(key, &v, file.c_str()) != 1) return false;
  values[key] = v;
  return true;
}

bool sheet_key_table::read_switched(const char *key, const char *const dependents[]) {
  if (!read(key)) return false;
  if (get(key) == 0) return true;
  for (int i = 0; dependents[i]; ++i)
    if (!read(dependents[i])) return false;
  return true;
}

namespace {

bool key_ends_with(const std::string &key, const char *tail) {
  const size_t n = std::strlen(tail);
  return key.size() >= n && key.compare(key.size() - n, n, tail) == 0;
}

}  // namespace

bool sheet_setting_range(const char *key, double *lo, double *hi) {
  std::string k = key ? key : "";
  if (!k.empty() && k.back() == ':') k.pop_back();
  // A place (a note's, a view's, a list's rows and columns) is a point on
  // the drawing sheet, whose corner is its origin: one left of or below the
  // corner draws off the sheet, so it is refused as one past 10 m is.
  const struct {
    const char *tail;
    double lo, hi;
  } kinds[] = {
      {"_sheet_high", SHEET_SIDE_MIN, SHEET_POINT_LIMIT}, {"_sheet_width", SHEET_SIDE_MIN, SHEET_POINT_LIMIT},
      {"_bound_x", SHEET_BOX_MIN, SHEET_POINT_LIMIT},     {"_bound_y", SHEET_BOX_MIN, SHEET_POINT_LIMIT},
      {"_point_x", SHEET_PLACE_MIN, SHEET_POINT_LIMIT}, {"_point_y", SHEET_PLACE_MIN, SHEET_POINT_LIMIT},
      {"_site", SHEET_PLACE_MIN, SHEET_POINT_LIMIT},    {"_dist", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},
      {"_space", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},   {"_gap", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},
      {"_height", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},  {"_size", SHEET_CHAR_SIZE_MIN, SHEET_CHAR_SIZE_MAX},
      {"_decimals", 0, SHEET_DECIMALS_MAX},               {"_decimal_places", 0, SHEET_DECIMALS_MAX},
      {"_note_high", SHEET_CHAR_SIZE_MIN, SHEET_CHAR_SIZE_MAX}, {"_note_ratio", SHEET_ASPECT_MIN, SHEET_ASPECT_MAX},
      {"_space_high", SHEET_BOX_MIN, SHEET_POINT_LIMIT},  {"_min_len", 0, SHEET_POINT_LIMIT},
      {"_int_modl", 0, SHEET_POINT_LIMIT},                {"_stock", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},
      {"_dis", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},    {"_width_ratio", SHEET_ASPECT_MIN, SHEET_ASPECT_MAX},
      {"_note_x", SHEET_PLACE_MIN, SHEET_POINT_LIMIT}, {"_note_y", SHEET_PLACE_MIN, SHEET_POINT_LIMIT},
      {"_extend_len", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT}, {"_add_x", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},
      {"_add_y", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},  {"_add_z", -SHEET_POINT_LIMIT, SHEET_POINT_LIMIT},
      {"_word_high", SHEET_CHAR_SIZE_MIN, SHEET_CHAR_SIZE_MAX}, {"_word_ratio", SHEET_ASPECT_MIN, SHEET_ASPECT_MAX},
      {"_decimal", 0, SHEET_DECIMALS_MAX},
  };
  // The lists' row heights, the set-up sheet's bar-code band and the
  // length its axes run past the box end as gaps and places do, but each is
  // a length above 0: at 0 (or below) their lines have no length, the
  // kernel refuses them one by one and the sheet comes out without them.
  for (const char *length : {"list_note_space", "elec_check_list_word_space", "prog_sheet_note_space",
                             "prog_name_code_bar_space", "nc_prog_elec_view_aix_extend_len"})
    if (k == length) {
      *lo = SHEET_BOX_MIN, *hi = SHEET_POINT_LIMIT;
      return true;
    }
  // The gap between two views of a sheet (the top view and the one
  // projected from it) is a gap as the set-up sheet's is: 0 puts them side
  // by side, one below 0 lays one view over the other.
  if (key_ends_with(k, "_view_space")) {
    *lo = 0, *hi = SHEET_POINT_LIMIT;
    return true;
  }
  // a switch ("require_...") is any number, whatever its name ends with
  const bool is_switch = k.compare(0, 8, "require_") == 0;
  for (const auto &kind : kinds)
    if (!is_switch && key_ends_with(k, kind.tail)) {
      *lo = kind.lo, *hi = kind.hi;
      return true;
    }
  *lo = -SHEET_SETTING_LIMIT, *hi = SHEET_SETTING_LIMIT;
  return false;
}

namespace {

// Codes whose every other number has one meaning of its own, read by
// their whole part: the arrow kinds 1 to 4, any other number leaving the
// arrows as they are (0); the default material codes 1 to 6, any other
// naming no material (0).
bool sheet_setting_choice(const char *key, int *lo, int *hi, int *other) {
  static const struct {
    const char *key;
    int lo, hi, other;
  } kChoices[] = {{"draw_dim_arrow_type:", 1, 4, 0},
                  {"draw_chamf_arrow_type:", 1, 4, 0},
                  {"elec_default_material:", 1, 6, 0}};
  for (const auto &c : kChoices)
    if (key && std::strcmp(key, c.key) == 0) {
      *lo = c.lo, *hi = c.hi, *other = c.other;
      return true;
    }
  return false;
}

}  // namespace

int sheet_read_setting(const char *key, double *value, const char *file) {
  int code_lo = 0, code_hi = 0, other = 0;
  if (sheet_setting_choice(key, &code_lo, &code_hi, &other)) {
    // the end word leaves the caller's value as it was
    int choice = INT_MIN;
    if (!MY_read_config_choice(key, &choice, file, code_lo, code_hi, other)) return 0;
    if (value && choice != INT_MIN) *value = choice;
    return 1;
  }
  double lo = 0, hi = 0;
  // A switch is any number and its caller reads it by its whole part.
  if (!sheet_setting_range(key, &lo, &hi)) return read_config_value(key, value, file);
  return MY_read_config_value_strict(key, value, file, lo, hi);
}

int sheet_read_flag(const char *key, int *flag, const char *file) {
  return MY_read_config_code_strict(key, flag, file, 0, 1);
}

int sheet_read_nonzero(const char *key, int *on, const char *file) {
  *on = 0;
  return MY_read_config_nonzero(key, on, file);
}

int sheet_read_whole(const char *key, int *value, const char *file) {
  return MY_read_config_code_strict(key, value, file, -SHEET_SETTING_LIMIT, SHEET_SETTING_LIMIT);
}

int sheet_read_decimals(const char *key, int *decimals, const char *file) {
  return MY_read_config_code_strict(key, decimals, file, 0, static_cast<int>(SHEET_DECIMALS_MAX));
}

int sheet_list_start_fits(const char *key, double start, double row_height, double end, const char *file) {
  const double lowest = end + row_height;
  if (start >= lowest - 1e-9) return 1;
  char value[64];
  std::snprintf(value, sizeof value, "%g", start);
  MY_refuse_config_range(file, key, value, lowest, SHEET_POINT_LIMIT);
  return 0;
}

int sheet_read_list_band(const char *file, double *row_height, double *note_height, double *y_start, double *y_end) {
  return sheet_read_setting("kl_sheet_space_high:", row_height, file) &&
         sheet_read_setting("kl_sheet_note_high:", note_height, file) &&
         sheet_read_setting("page_space_y_start_site:", y_start, file) &&
         sheet_read_setting("page_space_y_end_site:", y_end, file) &&
         sheet_list_start_fits("page_space_y_start_site:", *y_start, *row_height, *y_end, file);
}

double sheet_optional_number(const char *key, double fallback) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet(key, text, sheet_settings_file())) return fallback;
  // a place, a size or a row height within what it is, as a required one
  double lo = 0, hi = 0, value = 0;
  sheet_setting_range(key, &lo, &hi);
  if (MY_text_to_real_in(text, lo, hi, &value)) return value;
  if (std::isnan(fallback))
    MY_refuse_config_value(sheet_settings_file(), key, text);
  else
    MY_show_config_range_message(sheet_settings_file(), key, text, lo, hi, fallback);
  return fallback;
}

double sheet_key_table::get(const std::string &key) const {
  auto found = values.find(key);
  return found == values.end() ? 0 : found->second;
}

void sheet_key_table::point(const std::string &prefix, double *x, double *y) const {
  *x = get(prefix + "_x:");
  *y = get(prefix + "_y:");
}

void sheet_free_clamps(clamp_entry **head) {
  while (*head) {
    clamp_entry *next = (*head)->next;
    std::free(*head);
    *head = next;
  }
}

void sheet_context_reset(sheet_context *ctx) {
  if (ctx->quick_box_inserts.tags) UF_free(ctx->quick_box_inserts.tags);
  delete[] ctx->views;
  sheet_free_clamps(&ctx->clamps);
  sheet_free_clamps(&ctx->bottom_blocks);
  while (ctx->slope_planes) {
    xd_slope_plane *next = ctx->slope_planes->next;
    std::free(ctx->slope_planes);
    ctx->slope_planes = next;
  }
  free_edm_list(&ctx->edm_list);
  delete ctx->keys;
  std::memset(static_cast<void *>(ctx), 0, sizeof *ctx);
  MY_copy_text(ctx->settings.edm_sheet, sizeof ctx->settings.edm_sheet, SHEET_CONFIG_EDM_SHEET);
  MY_copy_text(ctx->settings.automation, sizeof ctx->settings.automation, SHEET_CONFIG_EDM_SHEET_AUTO);
  MY_copy_text(ctx->settings.catalogue, sizeof ctx->settings.catalogue, SHEET_CATALOGUE_DEFAULT);
}

void sheet_context_use(sheet_context *ctx) { s_current = ctx; }

sheet_context *sheet_ctx(void) { return s_current ? s_current : library_context(); }

const char *sheet_settings_file(void) { return sheet_ctx()->settings.edm_sheet; }
const char *sheet_automation_file(void) { return sheet_ctx()->settings.automation; }
const char *sheet_catalogue(void) { return sheet_ctx()->settings.catalogue; }

sheet_key_table &sheet_family_keys(const char *family, const char *file) {
  sheet_context *ctx = sheet_ctx();
  if (!ctx->keys) ctx->keys = new std::map<std::string, sheet_key_table>();
  sheet_key_table &table = (*ctx->keys)[family];
  // Until it is loaded a table follows the file the context names now.
  if (!table.loaded) table.file = file ? file : ctx->settings.edm_sheet;
  return table;
}
