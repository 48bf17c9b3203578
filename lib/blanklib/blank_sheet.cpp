/* The list sheets of the blank lists: a sheet from its template with the
   title notes, one framed table cell, and the shown objects that the
   picture step hides. */
#define UF_CALL_SOURCE "blanklib"
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "blanklib.h"
#include "call_report.h"
#include "sheet_setting.h"
#include "kx_sheet_out.h"
#include "kx_win.h"
#include "my_func.h"
#include "sheet_library.h"
#include "sheet_place.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

enum { NOTE_TIME, NOTE_PAGE, NOTE_CLIENT, NOTE_PART, NOTE_MOULD, NOTE_REQUISITION, NOTE_COUNT };

/* Note places in the order the configuration file is read. */
const char *const kPointKeys[NOTE_COUNT][2] = {
    {"kl_time_note_point_x:", "kl_time_note_point_y:"},
    {"kl_page_note_point_x:", "kl_page_note_point_y:"},
    {"client_note_point_x:", "client_note_point_y:"},
    {"mr_no_note_point_x:", "mr_no_note_point_y:"},
    {"kl_mold_no_note_point_x:", "kl_mold_no_note_point_y:"},
    {"requisition_name_note_point_x:", "requisition_name_note_point_y:"},
};

bool read_sheet_settings(const char *config_path, int *portrait, double points[NOTE_COUNT][3]) {
  // 0 (0.9 too) is landscape, any other number portrait
  *portrait = 0;
  if (!MY_read_config_nonzero("kl_sheet_orientation:", portrait, config_path)) return false;
  /* The file lists the mould number's place first. */
  static const int read_order[NOTE_COUNT] = {NOTE_MOULD, NOTE_PAGE, NOTE_TIME, NOTE_CLIENT, NOTE_PART,
                                             NOTE_REQUISITION};
  for (int k = 0; k < NOTE_COUNT; ++k) {
    int i = read_order[k];
    points[i][2] = 0;
    if (!sheet_read_setting(kPointKeys[i][0], &points[i][0], config_path) ||
        !sheet_read_setting(kPointKeys[i][1], &points[i][1], config_path))
      return false;
  }
  return true;
}

}  // namespace

namespace {

tag_t make_title_note(const char *text, double point[3], bool shim) {
  char line[FRAME_TEXT_BUFSIZE];
  MY_copy_text(line, sizeof line, text ? text : "");
  char *lines[1] = {line};
  tag_t note = NULL_TAG;
  if (shim)
    call_annotation_shim(1, lines, point, 0, 0, &note);
  else if (UF_CALL(UF_DRF_create_note(1, lines, point, 0, &note)) == 0)
    MY_set_line_width(note, 2);
  return note;
}

/* Where the note's texts' ink lies on the drawing. */
bool note_box(tag_t drawing, tag_t note, double box[4]) {
  int count = 0;
  KX_SHEET_item_t *items = nullptr;
  if (note == NULL_TAG || UF_CALL(KX_SHEET_ask_items(drawing, note, &count, &items)) != 0) return false;
  box[0] = box[1] = 1e300, box[2] = box[3] = -1e300;
  for (int i = 0; i < count; ++i)
    if (items[i].is_text == 1)
      box[0] = std::min(box[0], items[i].box[0]), box[1] = std::min(box[1], items[i].box[1]),
      box[2] = std::max(box[2], items[i].box[2]), box[3] = std::max(box[3], items[i].box[3]);
  UF_free(items);
  return box[0] < box[2];
}

/* The note written again, narrower and then smaller by `fit` (its width
   over the room's). */
tag_t rewritten_narrower(tag_t note, const char *text, double point[3], bool shim, double fit) {
  UF_DRF_lettering_preferences_t saved, working;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return note;
  const double kNarrowest = 0.5;   // of the lettering's own width, before it is made smaller
  working = saved;
  const double narrower = std::max(kNarrowest, fit);
  working.general_text.aspect_ratio *= narrower;
  working.general_text.size *= std::min(1.0, fit / narrower);
  UF_CALL(UF_DRF_set_lettering_preferences(&working));
  UF_CALL(UF_OBJ_delete_object(note));
  tag_t again = make_title_note(text, point, shim);
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return again;
}

}  // namespace

void kl_sheet_title_note(const char *text, double point[3], int shim) {
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  double span[2];
  // The room is read before the note is made, so that it holds the caption alone.
  const bool in_cell = drawing != NULL_TAG && sheet_cell_free_span(drawing, point[0], point[1], span) == 1;
  tag_t note = make_title_note(text, point, shim != 0);
  const double kOff = 1;   // the value keeps this far from its caption and the cell's line
  const double room = span[1] - span[0] - 2 * kOff;
  double box[4];
  if (!in_cell || room <= 0 || !note_box(drawing, note, box)) return;
  // A little under the room: the ink of the note written again scales with its lettering.
  if (box[2] - box[0] > room) {
    note = rewritten_narrower(note, text, point, shim != 0, 0.98 * room / (box[2] - box[0]));
    if (!note_box(drawing, note, box)) return;
  }
  if (box[0] >= span[0] + kOff && box[2] <= span[1] - kOff) return;
  double origin[3];
  if (UF_CALL(UF_DRF_ask_origin(note, origin)) != 0) return;
  origin[0] += (span[0] + span[1]) / 2 - (box[0] + box[2]) / 2;
  UF_CALL(UF_DRF_set_origin(note, origin));
}

void kl_sheet_shim_note(const char *text, double point[3]) { kl_sheet_title_note(text, point, 1); }

int kl_sheet_page_number(const char *sheet_name, size_t first) {
  return strlen(sheet_name) > first ? atoi(sheet_name + first) : 0;
}

void kl_date_hour_text(char *out, size_t size) {
  /* The session's clock, so that runs on a fixed clock draw alike. */
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  snprintf(out, size, "%d\\%d\\%d h:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour);
}

namespace {

/* Whether what the template put on the sheet (its lines and texts as the
   page draws them) reaches past the page of width x height; reach gets the
   farthest x and y it reaches. */
bool template_past_sheet(tag_t sheet, double width, double height, double reach[2]) {
  const double kSlack = 0.5;   // millimetres a line's pen may pass the edge
  int count = 0;
  KX_SHEET_item_t *items = nullptr;
  if (UF_CALL(KX_SHEET_ask_items(sheet, sheet, &count, &items)) != 0) return false;
  bool past = false;
  reach[0] = reach[1] = 0;
  for (int i = 0; i < count; ++i) {
    const double *b = items[i].box;
    reach[0] = std::max(reach[0], b[2]), reach[1] = std::max(reach[1], b[3]);
    past = past || b[0] < -kSlack || b[1] < -kSlack || b[2] > width + kSlack || b[3] > height + kSlack;
  }
  UF_free(items);
  return past;
}

}  // namespace

int kl_sheet_from_template(const char *sheet_name, double height, double width, const char *template_part,
                           const char *refused_before, const char *refused_after, tag_t *sheet) {
  UF_DRAW_info_t info;
  memset(&info, 0, sizeof info);
  info.size_state = UF_DRAW_CUSTOM_SIZE;
  info.size.custom_size.height = height;
  info.size.custom_size.width = width;
  info.drawing_scale = 1.0;
  info.units = UF_DRAW_METRIC;
  info.projection_angle = 1;
  if (UF_CALL(UF_DRAW_create_drawing(sheet_name, &info, sheet)) != 0 || *sheet == NULL_TAG) {
    char message[3 * FRAME_TEXT_BUFSIZE];
    snprintf(message, sizeof message, "%s %s %s", refused_before, sheet_name, refused_after);
    MY_show_message(message);
    *sheet = NULL_TAG;
    return 0;
  }
  UF_import_part_modes_t modes;
  memset(&modes, 0, sizeof modes);
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(template_part, &modes, axes, origin, 1.0, &group));
  double reach[2];
  if (!template_past_sheet(*sheet, width, height, reach)) return 1;
  // A template drawn for the other orientation (the shipped one is
  // landscape) would put its frame and the list past the page: nothing
  // is drawn, and the user is told what to change.
  UF_CALL(UF_DRAW_delete_drawing(*sheet));
  if (group != NULL_TAG && UF_OBJ_ask_status(group) == UF_OBJ_ALIVE) UF_CALL(UF_OBJ_delete_object(group));
  *sheet = NULL_TAG;
  char message[FRAME_PATH_BUFSIZE + 200];
  snprintf(message, sizeof message,
           "图纸模板 %s 画到 x %.1f, y %.1f, 超出了 %.0f x %.0f 的图纸, 没有画表! 请换用合这个图纸方向的模板或改 "
           "kl_sheet_orientation.",
           template_part, reach[0], reach[1], width, height);
  MY_show_message(message);
  return 0;
}

int import_single_kl_dra(const char *sheet_name, const kl_sheet_titles *titles, const kl_sheet_source *source,
                         tag_t *sheet) {
  *sheet = NULL_TAG;
  const char *config_path = source->config_path;
  char texts[6][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 6; ++i) {
    char key[64];
    snprintf(key, sizeof key, "%s_%02d:", source->key_prefix, i + 1);
    if (!read_lang_text(key, texts[i], source->catalogue)) return 0;
  }
  int app = 0;
  UF_CALL(UF_ask_application_module(&app));
  if (app != UF_APP_DRAFTING && app != UF_APP_MODELING) {
    MY_show_message(texts[0]);
    return 0;
  }
  int portrait = 0;
  double points[NOTE_COUNT][3];
  if (!read_sheet_settings(config_path, &portrait, points)) return 0;

  char date[64], page[2 * FRAME_TEXT_BUFSIZE + 16];
  kl_date_hour_text(date, sizeof date);
  const size_t page_from = source->page_from ? source->page_from : 15;
  snprintf(page, sizeof page, "%s %d %s", texts[1], kl_sheet_page_number(sheet_name, page_from), texts[2]);
  if (!kl_sheet_from_template(sheet_name, portrait ? 297 : 210, portrait ? 210 : 297, source->template_part,
                              texts[4], texts[5], sheet))
    return 0;

  UF_DRF_lettering_preferences_t saved, working;
  int have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    working = saved;
    working.general_text.angle = 0;
    working.general_text.cspace_factor = 1.0;
    working.general_text.aspect_ratio = 0.8;
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  kl_sheet_title_note(date, points[NOTE_TIME], 0);
  kl_sheet_shim_note(page, points[NOTE_PAGE]);
  kl_sheet_shim_note(titles->client, points[NOTE_CLIENT]);
  kl_sheet_shim_note(titles->part_no, points[NOTE_PART]);
  kl_sheet_shim_note(titles->mould_no, points[NOTE_MOULD]);
  if (have_saved) {
    working.general_text.size = 4.0;
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  kl_sheet_shim_note(titles->requisition, points[NOTE_REQUISITION]);
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}

/* The lettering of a cell's text narrowed, then made smaller, until the
   text stands between the cell's lines (room wide): a name too long for
   its cell stays whole and readable in it instead of running over the
   next cells. A character of code page 936 is taken as wide as the letters
   are high times the ratio, a double-byte one twice that (more than any
   font draws them). */
static void fit_cell_lettering(const char *text, double room, UF_DRF_lettering_preferences_t *l) {
  const double bytes = text ? static_cast<double>(strlen(text)) : 0;
  const double wide = bytes * l->general_text.size * l->general_text.aspect_ratio;
  if (wide <= room || room <= 0) return;
  const double kNarrowest = 0.5;
  const double ratio = std::max(kNarrowest, l->general_text.aspect_ratio * room / wide);
  l->general_text.size *= std::min(1.0, room / (bytes * l->general_text.size * ratio));
  l->general_text.aspect_ratio = ratio;
}

int draw_kl_table_cell(double height, double top, double left, double right, const char *text, int alignment) {
  UF_DRF_lettering_preferences_t saved, working;
  int have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    working = saved;
    working.align_position = alignment;
    working.general_text.angle = 0;
    working.general_text.cspace_factor = 0.2;
    working.general_text.aspect_ratio = 0.8;
    // The text starts 2 mm inside the right line (5 inside the left) and
    // keeps 1 mm from the other; centred, 1 mm from both.
    const double room = alignment == 6 ? right - left - 3 : alignment == 5 ? right - left - 2 : right - left - 6;
    fit_cell_lettering(text, room, &working);
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  const double bottom = top - height;
  const double corners[5][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  for (int i = 0; i < 4; ++i) {
    UF_CURVE_line_t data = {{corners[i][0], corners[i][1], 0}, {corners[i + 1][0], corners[i + 1][1], 0}};
    tag_t line = NULL_TAG;
    UF_CALL(UF_CURVE_create_line(&data, &line));
  }
  double x = alignment == 6 ? right - 2 : alignment == 5 ? (left + right) / 2 : left + 5;
  double point[3] = {x, top - height / 2, 0};
  char buffer[FRAME_DIALOG_TEXT_MAX];
  MY_copy_text(buffer, sizeof buffer, text ? text : "");
  char *lines[1] = {buffer};
  tag_t note = NULL_TAG;
  call_annotation_shim(1, lines, point, 0, alignment == 4 ? 1 : alignment == 6 ? 2 : 0, &note);
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}

int collect_visible_objects(tag_t **objects, int *count) {
  *objects = NULL, *count = 0;
  static const int kinds[] = {1, 2, 3, 5, 6, 7, 9, 16, 17, 18, 70};
  tag_t part = UF_PART_ask_display_part();
  int capacity = 0;
  for (tag_t object = UF_OBJ_cycle_all(part, NULL_TAG); object != NULL_TAG; object = UF_OBJ_cycle_all(part, object)) {
    int type = 0, subtype = 0;
    // an object whose type cannot be read would be missing from the picture:
    // reported, so the run that takes the picture is not done
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    bool wanted = false;
    for (int k : kinds) wanted = wanted || k == type;
    if (!wanted || (type == 70 && subtype != 0)) continue;
    UF_OBJ_disp_props_t props;
    if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0 || props.blank_status != UF_OBJ_NOT_BLANKED)
      continue;
    int status = 0;
    if (UF_CALL(UF_LAYER_ask_status(props.layer, &status)) != 0 || status > 2) continue;
    if (*count == capacity) {
      capacity = capacity ? 2 * capacity : 64;
      tag_t *grown = (tag_t *)realloc(*objects, sizeof(tag_t) * capacity);
      if (!grown) {
        free(*objects);
        *objects = NULL, *count = 0;
        MY_show_message("内存不够，无法分配!");
        return 0;
      }
      *objects = grown;
    }
    (*objects)[(*count)++] = object;
  }
  return 1;
}

static int kl_name_taken(const char *name) {
  tag_t object = NULL_TAG;
  UF_CALL(UF_OBJ_cycle_by_name(name, &object));
  return object != NULL_TAG;
}

char kl_sheet_free_letter(const char *prefix) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char name[80];
    snprintf(name, sizeof name, "%.60s%c1", prefix, letter);
    if (!kl_name_taken(name)) return letter;
  }
  return 0;
}

void kl_sheet_next_name(const char *prefix, char letter, int *number, const char *taken_text, char *out,
                        size_t size) {
  for (;;) {
    snprintf(out, size, "%.60s%c%d", prefix, letter, ++*number);
    if (!kl_name_taken(out)) return;
    MY_show_message(taken_text);
  }
}

void kl_drawing_display_off(void) {
  UF_DISP_drawing_display_t display;
  if (UF_CALL(UF_DISP_ask_drawing_display(&display)) != 0) return;
  ((unsigned char *)&display)[20] = 0;
  UF_CALL(UF_DISP_set_drawing_display(&display));
}
