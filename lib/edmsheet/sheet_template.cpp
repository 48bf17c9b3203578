/* The sheet of one batch: a drawing made from the sheet template with its
   frame, title block and bar codes, the title-block notes (date, mould and
   part numbers, part type, client, part path), and the count bar codes
   filled from an electrode's spark counts. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "sheet_code39.h"
#include "kx_win.h"
#include "sheet_context.h"
#include "sheet_library.h"
#include "sheet_drafting_prefs.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"
// The shop system's numbers and the run's drafting defaults (below).
#include "sheet_steps.h"

namespace {

#define SHEET_TEMPLATE FRAME_CONF_DIR "\\my_edm_A4_a.prt"
/* A sheet name keeps 383 bytes (the host's object name width). */
const int kSheetNameMax = 383;
const int kCatalogueCount = 11;

enum barcode_role { kMouldName, kElecName, kRoughCount, kMiddleCount, kFinishCount, kRoleCount };
const char *const kRoleTitles[kRoleCount] = {"M_NAME_CODEBAR", "ELEC_NAME_CODEBAR", "R_COUNT_CODEBAR",
                                             "M_COUNT_CODEBAR", "F_COUNT_CODEBAR"};

/* The title block's settings, read once per run. */
struct title_settings {
  bool read = false;
  double mold_no[2], part_no[2], time[2], client[2], part_type[2], part_path[2];
  int part_path_true = 0, require_codebar = 0;
  double sheet_high = 210, sheet_width = 297;
  double path_size = 2.5, path_ratio = 0.7;
  double client_size = 3.5, mold_no_size = 3.5, part_no_size = 3.5, part_type_size = 3.5;
  char texts[kCatalogueCount][FRAME_TEXT_BUFSIZE];
};

title_settings s_title;         // read once per context
tag_t s_barcodes[kRoleCount];   // of the last imported sheet
bool s_first_sheet_done = false;   // per context: the drawing display is set on its first sheet

/* Ranges of the title block's settings, in sheet millimetres. No sheet and
   no note of a shop lies beyond them; a value outside (nan, 1e308, a size of
   0 or less) would place or size a note nobody sees, so it is refused by
   name and the sheet is not made, as for a missing key. */
const double kSheetSideMin = 1, kSheetSideMax = 10000;
const double kCharSizeMin = 0.01, kCharSizeMax = 1000;
const double kAspectMin = 0.01, kAspectMax = 100;

bool read_ranged(const char *key, double *out, double lo, double hi) {
  return MY_read_config_value_strict(key, out, sheet_settings_file(), lo, hi) != 0;
}

bool read_pair(const char *x_key, const char *y_key, double out[2]) {
  // a note origin is a place on the sheet, as every sheet place is
  return read_ranged(x_key, &out[0], SHEET_PLACE_MIN, SHEET_POINT_LIMIT) &&
         read_ranged(y_key, &out[1], SHEET_PLACE_MIN, SHEET_POINT_LIMIT);
}

/* The sheet's sizes and the notes' character sizes, in reading order. */
bool read_title_sizes(title_settings &t) {
  const struct {
    const char *key;
    double *value, lo, hi;
  } sizes[] = {
      {"edm_sheet_high:", &t.sheet_high, kSheetSideMin, kSheetSideMax},
      {"edm_sheet_width:", &t.sheet_width, kSheetSideMin, kSheetSideMax},
      {"part_path_note_char_size:", &t.path_size, kCharSizeMin, kCharSizeMax},
      {"part_path_note_ratio:", &t.path_ratio, kAspectMin, kAspectMax},
      {"client_no_note_size:", &t.client_size, kCharSizeMin, kCharSizeMax},
      {"mold_no_note_size:", &t.mold_no_size, kCharSizeMin, kCharSizeMax},
      {"part_no_note_size:", &t.part_no_size, kCharSizeMin, kCharSizeMax},
      {"part_type_note_size:", &t.part_type_size, kCharSizeMin, kCharSizeMax},
  };
  for (const auto &s : sizes)
    if (!read_ranged(s.key, s.value, s.lo, s.hi)) return false;
  return true;
}

bool read_title_settings(title_settings &t) {
  if (t.read) return true;
  for (int i = 0; i < kCatalogueCount; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "import_dra_%02d:", i + 1);
    if (!read_lang_text(key, t.texts[i], sheet_catalogue())) return false;
  }
  // The two switches take any number: non-zero (the path note) and 1 (the
  // bar codes) are their only meanings.
  double path_true = 0, codebar = 0;
  bool ok = read_pair("mold_no_note_point_x:", "mold_no_note_point_y:", t.mold_no) &&
            read_pair("part_no_note_point_x:", "part_no_note_point_y:", t.part_no) &&
            read_pair("time_note_point_x:", "time_note_point_y:", t.time) &&
            read_pair("client_note_point_x:", "client_note_point_y:", t.client) &&
            read_pair("part_type_note_point_x:", "part_type_note_point_y:", t.part_type) &&
            read_pair("part_path_note_point_x:", "part_path_note_point_y:", t.part_path) &&
            sheet_read_setting("part_path_true:", &path_true, sheet_settings_file()) &&
            sheet_read_setting("require_codebar:", &codebar, sheet_settings_file()) && read_title_sizes(t);
  if (!ok) return false;
  t.part_path_true = path_true != 0;
  t.require_codebar = codebar == 1;
  t.read = true;
  return true;
}

// A search or look-up the host fails is reported: the sheet that goes on
// as if the name were free or the attribute missing does not end as done.
bool name_taken(const char *name) {
  tag_t object = NULL_TAG;
  return UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG;
}

bool has_string_attr(tag_t object, const char *title) {
  int found = 0;
  return UF_CALL(UF_ATTR_find_attribute(object, UF_ATTR_string, title, &found)) == 0 && found != 0;
}

void set_barcode_text(tag_t note, const char *value) { sheet_set_code39_note(note, value); }

bool is_note(tag_t object) {
  int type = 0, subtype = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_drafting_entity_type &&
         subtype == UF_draft_note_subtype;
}

bool named_code_bar_word(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(object, name) <= 0) return false;
  const char *want = "CODE_BAR_WORD";
  for (size_t i = 0;; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != want[i]) return false;
    if (want[i] == '\0') return true;
  }
}

/* The shop system's part bar codes go into the fields marked for them, in
   import order; fields or codes left over stay as they are. */
void fill_part_barcodes(const tag_t *members, int count, const sheet_context *ctx) {
  int k = 0;
  for (int i = 0; i < count && k < ctx->barcode_count; ++i) {
    if (!has_string_attr(members[i], "PART_CODE_BAR_WORD")) continue;
    UF_CALL(UF_ATTR_delete(members[i], UF_ATTR_string, "PART_CODE_BAR_WORD"));
    set_barcode_text(members[i], ctx->barcodes[k++]);
  }
}

/* The part bar-code fields the shop system left empty on the drawing would
   print their "**" placeholder: they go. */
void remove_unfilled_part_barcodes(tag_t drawing) {
  // Those of the sheet just imported: the earlier sheets' went when they
  // were made, and a walk over every sheet's notes grew with the sheets.
  std::vector<tag_t> unfilled;
  for (tag_t object : sheet_drawing_objects(drawing, UF_drafting_entity_type))
    if (is_note(object) && has_string_attr(object, "PART_CODE_BAR_WORD")) unfilled.push_back(object);
  for (tag_t note : unfilled) UF_CALL(UF_OBJ_delete_object(note));
}

/* With the bar codes switched off the template's bar-code fields are never
   filled and would print their "**" placeholder: the notes that carry a
   bar-code role go with the sheet's import. */
void remove_barcode_fields(tag_t drawing) {
  std::vector<tag_t> fields;
  for (tag_t object : sheet_drawing_objects(drawing, UF_drafting_entity_type)) {
    if (!is_note(object) || !named_code_bar_word(object)) continue;
    for (const char *title : kRoleTitles)
      if (has_string_attr(object, title)) {
        fields.push_back(object);
        break;
      }
  }
  for (tag_t note : fields) UF_CALL(UF_OBJ_delete_object(note));
}

/* The notes of the template that carry a bar-code role become the sheet's
   bar codes (their role attribute goes); its coordinate system goes too. */
void take_barcode_roles(const tag_t *members, int count, const char *mold_no) {
  for (int i = 0; i < count; ++i) {
    if (!is_note(members[i]) || !named_code_bar_word(members[i])) continue;
    for (int r = 0; r < kRoleCount; ++r)
      if (has_string_attr(members[i], kRoleTitles[r])) {
        s_barcodes[r] = members[i];
        UF_CALL(UF_ATTR_delete(members[i], UF_ATTR_string, kRoleTitles[r]));
      }
  }
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype)) == 0 && type == UF_coordinate_system_type) {
      UF_CALL(UF_OBJ_delete_object(members[i]));
      break;
    }
  }
  if (s_barcodes[kMouldName] != NULL_TAG) {
    std::string upper = mold_no;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    set_barcode_text(s_barcodes[kMouldName], upper.c_str());
  }
}

/* One title-block note at (x, y): through the note bridge unless plain. */
tag_t title_note(const char *text, const double at[2], double size, double aspect, int bridge_mode, bool plain,
                 int align, const UF_DRF_lettering_preferences_t &base) {
  UF_DRF_lettering_preferences_t l = base;
  l.general_text.size = size;
  l.general_text.aspect_ratio = aspect;
  l.general_text.cspace_factor = 0.1;
  l.general_text.angle = 0;
  if (align) l.align_position = align;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
  std::string copy = text;
  char *lines[1] = {&copy[0]};
  double origin[3] = {at[0], at[1], 0};
  tag_t note = NULL_TAG;
  if (plain) {
    if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) == 0) MY_set_line_width(note, 2);
  } else {
    call_annotation_shim(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, bridge_mode, &note);
  }
  return note;
}

/* The note attribute later steps find the numbers by; a failure is told in
   the listing window, as those steps will not find the note. */
void mark_note(tag_t note, const char *title, const char *value) {
  if (set_obj_string_att(note, title, value)) return;
  std::string line = std::string("import_dra: ") + title + " cannot be set on its note\n";
  MY_write_listing_window(line.c_str());
}

void write_title_notes(const title_settings &t, const char *mold_no, const char *part_no) {
  const sheet_context *ctx = sheet_ctx();
  sheet_prefs_guard saved;
  if (!saved.have_lettering) return;
  int colour = ctx->colours.other;
  // The session's clock: runs on a fixed clock date their sheets alike.
  time_t now = static_cast<time_t>(kx_time());
  struct tm local {};
  localtime_r(&now, &local);
  char date[32];
  std::snprintf(date, sizeof date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  sheet_colour_if_wanted(title_note(date, t.time, 3.175, 0.7, 0, true, 0, saved.lettering), colour);
  tag_t mold = title_note(mold_no, t.mold_no, t.mold_no_size, 0.8, 0, false, 0, saved.lettering);
  if (mold != NULL_TAG) mark_note(mold, "SHEET_NOTE_M_NO", mold_no);
  sheet_colour_if_wanted(mold, colour);
  tag_t part = title_note(part_no, t.part_no, t.part_no_size, 0.8, 0, false, 0, saved.lettering);
  if (part != NULL_TAG) mark_note(part, "SHEET_NOTE_MR_NO", part_no);
  sheet_colour_if_wanted(part, colour);
  sheet_colour_if_wanted(title_note(ctx->part_type, t.part_type, t.part_type_size, 1.0, 0, false, 0,
                                    saved.lettering),
                         colour);
  sheet_colour_if_wanted(title_note(ctx->client, t.client, t.client_size, 1.0, 0, false, 0, saved.lettering),
                         colour);
  if (t.part_path_true) {
    char dir[256], name[256];
    MY_ask_display_part_dir(dir);
    MY_ask_display_part_short_name(name);
    std::string path = std::string(dir) + name + ".PRT";
    for (char &c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char fitted[512];
    sheet_fit_text_to_cell(path.c_str(), t.part_path, t.path_size, t.path_ratio, t.sheet_width, fitted, sizeof fitted);
    path = fitted;
    sheet_colour_if_wanted(
        title_note(path.c_str(), t.part_path, t.path_size, t.path_ratio, 1, false, 4, saved.lettering),
        ctx->colours.path);
  }
}

}  // namespace

namespace {

/* The shop-system numbers of a run: asked once per context, written on
   every sheet. */
struct OrderNotes {
  int read = 0;               // the keys were read this run
  int order_on = 0, draw_on = 0;
  double order_x = 0, order_y = 0, draw_x = 0, draw_y = 0;
  int asked = 0;
  char order_no[ERP_NUMBER_BUFSIZE] = "";
  char draw_no[ERP_NUMBER_BUFSIZE] = "";
};
OrderNotes s_order;

// The shop-system notes lie on the sheet, as the title block's do.
bool read_order_point(const char *key, double *out, const char *path) {
  return MY_read_config_value_strict(key, out, path, SHEET_PLACE_MIN, SHEET_POINT_LIMIT) != 0;
}

bool read_order_keys(void) {
  const char *path = sheet_automation_file();
  double v = 0;
  if (!sheet_read_setting("require_kx_auto_sys_order_number:", &v, path)) return false;
  s_order.order_on = v != 0;
  if (s_order.order_on && (!read_order_point("kx_auto_sys_order_number_note_point_x:", &s_order.order_x, path) ||
                           !read_order_point("kx_auto_sys_order_number_note_point_y:", &s_order.order_y, path)))
    return false;
  if (!sheet_read_setting("require_kx_auto_sys_draw_no:", &v, path)) return false;
  s_order.draw_on = v != 0;
  if (s_order.draw_on && (!read_order_point("kx_auto_sys_draw_no_note_point_x:", &s_order.draw_x, path) ||
                          !read_order_point("kx_auto_sys_draw_no_note_point_y:", &s_order.draw_y, path)))
    return false;
  s_order.read = 1;
  return true;
}

void place_number_note(const char *text, double x, double y, const UF_DRF_lettering_preferences_t *base) {
  if (!text[0]) return;
  UF_DRF_lettering_preferences_t letter = *base;
  letter.general_text.size = 3.5;
  letter.general_text.cspace_factor = 0.1;
  letter.general_text.angle = 0;
  letter.general_text.aspect_ratio = std::strcmp(text, "无") == 0 ? 1.0 : 0.7;
  UF_CALL(UF_DRF_set_lettering_preferences(&letter));
  char line[ERP_NUMBER_BUFSIZE];
  MY_copy_text(line, sizeof line, text);
  char *lines[1] = {line};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  call_annotation_shim(1, lines, origin, 0, 0, &note);
}

}  // namespace

int sheet_check_auto_sys_order_and_draw_no(const char *mold_no, const char *part_no) {
  sheet_context_record(s_order, "template.order");
  if (!s_order.read && !read_order_keys()) return 0;
  if (!s_order.order_on && !s_order.draw_on) return 1;
  if (!s_order.asked) {
    s_order.asked = 1;
    char error[ERP_ERROR_BUFSIZE] = "";
    if (!query_erp_order_and_draw_no(mold_no, part_no, s_order.order_no, s_order.draw_no, error)) {
      char question[ERP_ERROR_BUFSIZE + 32];
      std::snprintf(question, sizeof question, "%s 是否退出检查?", error);
      if (MY_ask_yes_back_no(question) == 1) return 0;
      s_order.order_on = s_order.draw_on = 0;
      return 1;
    }
  }
  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return 1;
  if (s_order.order_on) place_number_note(s_order.order_no, s_order.order_x, s_order.order_y, &saved);
  if (s_order.draw_on) place_number_note(s_order.draw_no, s_order.draw_x, s_order.draw_y, &saved);
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}

int sheet_set_drf_prefs(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return 0;
  mpi[UF_DRF_MPI_DECIMALS] = mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 2;
  mpi[UF_DRF_MPI_EXTENSION_LINES] = mpi[UF_DRF_MPI_LINEAR_UNITS] = mpi[UF_DRF_MPI_TRAILING_ZEROS] = 1;
  mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 5;
  mpi[UF_DRF_MPI_DIM_LINE_WIDTH] = mpi[UF_DRF_MPI_EXT_LINE_WIDTH] = 3;
  const int threes[] = {43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89};
  for (int i : threes) mpi[i] = 3;
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.175;
  mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = 1.0;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 3.175;
  if (mpr[UF_DRF_MPR_EXT_LINE_GAP] < 0.02) mpr[UF_DRF_MPR_EXT_LINE_GAP] = 3.0;
  if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
  return UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter)) == 0;
}

/* The drawing display of the run's sheets: monochrome in the dialog's
   foreground and background colours, or the colours of the objects. */
static void set_sheet_display_colours(const sheet_context *ctx) {
  UF_DISP_drawing_display_t display;
  if (UF_CALL(UF_DISP_ask_drawing_display(&display)) != 0) return;
  display.monochrome_display = ctx->monochrome_type == 0 ? 1 : 0;
  if (ctx->monochrome_type == 0) {
    display.foreground_color = ctx->mon_foreground_color;
    display.background_color = ctx->mon_background_color;
  }
  display.show_widths = 1;
  UF_CALL(UF_DISP_set_drawing_display(&display));
}

int sheet_import_dra(const char *sheet_name, const char *mold_no, const char *part_no, tag_t *drawing) {
  *drawing = NULL_TAG;
  if (std::strlen(sheet_name) > static_cast<size_t>(kSheetNameMax)) {
    char message[1024];
    std::snprintf(message, sizeof message, "电极名称 %s 字符长度超过了 %d 个字符, 将不能出图纸, 请修改电极名称长度!",
                  sheet_name, kSheetNameMax);
    uc1601(message, 1);
    return 0;
  }
  if (!read_title_settings(sheet_context_record(s_title, "template.title"))) return 0;
  sheet_context *ctx = sheet_ctx();

  char temp_name[UF_OBJ_NAME_BUFSIZE];
  for (int n = 1;; ++n) {
    std::snprintf(temp_name, sizeof temp_name, "ZZZZZZZZZZ%d", n);
    if (!name_taken(temp_name)) break;
  }
  UF_DRAW_info_t info{};
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = s_title.sheet_high;
  info.size.custom_size.width = s_title.sheet_width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  if (UF_CALL(UF_DRAW_create_drawing(temp_name, &info, drawing)) != 0 || *drawing == NULL_TAG) {
    std::string message = std::string(s_title.texts[9]) + sheet_name + s_title.texts[10];
    uc1601(message.c_str(), 1);
    *drawing = NULL_TAG;
    return 0;
  }
  for (tag_t &t : s_barcodes) t = NULL_TAG;
  UF_CALL(UF_DRAW_rename_drawing(*drawing, sheet_name));
  if (ctx->sheet_list_count < SHEET_LIST_MAX) ctx->sheet_list[ctx->sheet_list_count++] = *drawing;

  UF_import_part_modes_t modes{};
  modes.group_mode = s_title.require_codebar || ctx->barcode_count > 0 ? 1 : 0;
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(SHEET_TEMPLATE, &modes, axes, origin, 1.0, &group));
  if (group != NULL_TAG) {
    tag_t *members = nullptr;
    int count = 0;
    UF_CALL(UF_GROUP_ask_group_data(group, &members, &count));
    UF_CALL(UF_GROUP_ungroup_all(group));
    if (ctx->barcode_count > 0) fill_part_barcodes(members, count, ctx);
    if (s_title.require_codebar) take_barcode_roles(members, count, mold_no);
    if (members) UF_free(members);
  }
  remove_unfilled_part_barcodes(*drawing);
  if (!s_title.require_codebar) remove_barcode_fields(*drawing);
  bool &first_sheet_done = sheet_context_record(s_first_sheet_done, "template.first_sheet");
  if (!first_sheet_done) {
    if (ctx->edition && ctx->edition->chart_drafting_preferences)
      set_sheet_drafting_preferences();
    else
      sheet_set_drf_prefs();
    set_sheet_display_colours(ctx);
    first_sheet_done = true;
  }
  write_title_notes(s_title, mold_no, part_no);
  return sheet_check_auto_sys_order_and_draw_no(mold_no, part_no);
}

int sheet_fill_count_codebars(tag_t elec) {
  spark_text_set texts{};
  if (!MY_read_elec_spark_text(elec, &texts)) return 0;
  const sheet_context *ctx = sheet_ctx();
  std::string rough, middle, finish;
  const char *r = texts.text[SPARK_TEXT_ROUGH_NUMBER], *m = texts.text[SPARK_TEXT_MIDDLE_NUMBER],
             *f = texts.text[SPARK_TEXT_FINISH_NUMBER];
  if (*r) rough = r;
  if (*m) middle = m;
  if (*f) finish = f;
  if (!*f && !*r && !*m) {
    rough = ctx->spark_defaults.rough_number;
    finish = ctx->spark_defaults.finish_number;
  }
  if (s_barcodes[kRoughCount] != NULL_TAG) set_barcode_text(s_barcodes[kRoughCount], rough.c_str());
  if (s_barcodes[kMiddleCount] != NULL_TAG) {
    if (middle.empty()) {
      sheet_erase_code39_bars(s_barcodes[kMiddleCount]);
      UF_CALL(UF_OBJ_delete_object(s_barcodes[kMiddleCount]));
      s_barcodes[kMiddleCount] = NULL_TAG;
    } else {
      set_barcode_text(s_barcodes[kMiddleCount], middle.c_str());
    }
  }
  if (s_barcodes[kFinishCount] != NULL_TAG) set_barcode_text(s_barcodes[kFinishCount], finish.c_str());
  return 1;
}

tag_t sheet_elec_name_barcode(void) { return s_barcodes[kElecName]; }

void sheet_remove_unfilled_barcodes(void) {
  for (tag_t &note : s_barcodes) {
    if (note == NULL_TAG || !is_note(note)) continue;
    int lines = 0;
    char **text = nullptr;
    if (UF_CALL(UF_DRF_ask_note_text(note, &lines, &text)) != 0) continue;
    const bool unfilled = lines == 1 && std::strcmp(text[0], "**") == 0;
    UF_free_string_array(lines, text);
    if (unfilled && UF_CALL(UF_OBJ_delete_object(note)) == 0) note = NULL_TAG;
  }
}
