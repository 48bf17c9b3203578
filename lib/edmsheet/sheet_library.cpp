/* The sheet library's numbers, texts and files, and the reader of the
   default spark gaps of config.def. */
#define UF_CALL_SOURCE "my_func"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config_refusal.h"
#include "kx_fault.h"
#include "kx_sheet_out.h"
#include "kx_win.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_part.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

// Shows a catalogue text; false when it is missing (the reader showed its box).
bool show_text(const char *key, const char *catalogue) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(key, text, catalogue)) return false;
  uc1601(text, 1);
  return true;
}

bool word_end(int c) { return c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t'; }

enum key_scan { KEY_FOUND_VALUE, KEY_MISSING, VALUE_MISSING, VALUE_EOF_WORD };

// From the start of the file: the key as a whole word (colon included), then
// the next word. A word reaching SHEET_CONFIG_WORD_MAX characters is cleared
// while a key is sought and ended when it is the value.
key_scan scan_key(FILE *file, const char *key, char value[SHEET_CONFIG_WORD_MAX + 1]) {
  std::rewind(file);
  char word[SHEET_CONFIG_WORD_MAX + 1];
  size_t n = 0;
  int c;
  bool found = false;
  while (!found && (c = std::fgetc(file)) != EOF) {
    if (word_end(c)) {
      n = 0;
      continue;
    }
    if (n == SHEET_CONFIG_WORD_MAX) n = 0;
    word[n++] = static_cast<char>(c);
    word[n] = '\0';
    found = std::strcmp(word, key) == 0;
  }
  if (!found) return KEY_MISSING;
  while ((c = std::fgetc(file)) != EOF && word_end(c)) {
  }
  n = 0;
  while (c != EOF) {
    if (word_end(c)) break;
    value[n++] = static_cast<char>(c);
    value[n] = '\0';
    if (std::strcmp(value, "EOF") == 0) return VALUE_EOF_WORD;
    if (n == SHEET_CONFIG_WORD_MAX) {
      c = std::fgetc(file);   // the character after a full value ends it and is dropped
      if (c == EOF) return VALUE_MISSING;
      value[n] = '\0';
      return KEY_FOUND_VALUE;
    }
    c = std::fgetc(file);
  }
  // A value must be followed by a blank, comma or line end.
  return c == EOF ? VALUE_MISSING : KEY_FOUND_VALUE;
}

}  // namespace

int read_config_edm_descr(spark_gap_descr *out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  FILE *file = kx_fopen(SHEET_CONFIG_DEF, "r");
  if (!file) {
    show_text("read_config_edm_descr_01:", MY_FUNC1_CATALOGUE);
    return 0;
  }
  struct KeyField {
    const char *key;
    char *field;
  };
  const KeyField kFirstKeys[] = {
      // key                    field
      {"elec_rough_space:", out->rough_space},
      {"elec_finish_space:", out->finish_space},
      {"elec_rough_number:", out->rough_number},
      {"elec_finish_number:", out->finish_number},
  };
  bool end_word[4] = {false, false, false, false};
  for (int k = 0; k < 4; ++k) {
    char value[SHEET_CONFIG_WORD_MAX + 1] = "";
    key_scan status = scan_key(file, kFirstKeys[k].key, value);
    if (status == KEY_MISSING || status == VALUE_MISSING) {
      char message_key[40];
      std::snprintf(message_key, sizeof message_key, "read_config_edm_descr_%02d:",
                    2 + 2 * k + (status == VALUE_MISSING));
      std::fclose(file);
      show_text(message_key, MY_FUNC1_CATALOGUE);
      return 0;
    }
    end_word[k] = status == VALUE_EOF_WORD;
    if (status != KEY_FOUND_VALUE) continue;
    // the runner's configuration sweep may give a hostile word in its place,
    // as the frame's readers let it
    kx_config_number_swept(SHEET_CONFIG_DEF, kFirstKeys[k].key, value, static_cast<int>(sizeof value));
    MY_copy_text(kFirstKeys[k].field, SHEET_SPARK_TEXT_BUFSIZE, value);
  }
  std::fclose(file);
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char("elec_middle_space:", value, SHEET_CONFIG_DEF)) return 0;
  MY_copy_text(out->middle_space, sizeof out->middle_space, value);
  if (!read_config_value_char("elec_middle_number:", value, SHEET_CONFIG_DEF)) return 0;
  MY_copy_text(out->middle_number, sizeof out->middle_number, value);
  /* The gaps and counts are written on sheets and read back as numbers: a
     word that is none (nan, inf, a text, 1e308), a gap past 100 mm or a
     count below 0 or past 1000 is refused, and nothing stands in.
     One of the first four given as the end word stays empty, as a word not
     set; any other empty word is refused. */
  const KeyField kWords[] = {
      // key                    field
      {"elec_rough_space:", out->rough_space},     {"elec_finish_space:", out->finish_space},
      {"elec_middle_space:", out->middle_space},   {"elec_rough_number:", out->rough_number},
      {"elec_finish_number:", out->finish_number}, {"elec_middle_number:", out->middle_number},
  };
  static const int kScanned[6] = {0, 1, -1, 2, 3, -1};   // index of the first four; the middle words: none
  for (int k = 0; k < 6; ++k) {
    double number = 0;
    if (kScanned[k] >= 0 && end_word[kScanned[k]]) continue;
    // a gap within +-100 mm; a count of electrodes 0 to 1000 (below 0 would
    // be taken as none without a word; no electrode has more)
    const double lo = k < 3 ? -100 : 0, hi = k < 3 ? 100 : 1000;
    if (!MY_text_to_real_in(kWords[k].field, -DBL_MAX, DBL_MAX, &number)) {
      MY_refuse_config_value(SHEET_CONFIG_DEF, kWords[k].key, kWords[k].field);
      return 0;
    }
    if (number < lo || number > hi) {
      MY_refuse_config_range(SHEET_CONFIG_DEF, kWords[k].key, kWords[k].field, lo, hi);
      return 0;
    }
  }
  return 1;
}

double MY_abs(double x) { return x < 0 ? -x : x; }

int MY_divide_whole_and_rest(double a, double b, double *whole, double *rest) {
  double w = 0, r = a;
  if (b > a) {
    w = 0;
    r = a;
  } else if (a == b) {
    w = 1;
    r = 0;
  } else {
    char text[FRAME_NUMBER_TEXT_BUFSIZE];
    std::snprintf(text, sizeof text, "%f", a / b);
    char *point = std::strrchr(text, '.');
    double fraction = 0;
    if (point) {
      fraction = std::atof(point);
      *point = '\0';
    }
    w = std::atof(text);
    r = fraction * b;
  }
  if (whole) *whole = w;
  if (rest) *rest = r;
  return 1;
}

int MY_ask_csys_z_dir_code(const double matrix[9]) {
  struct Row {
    int index;      // of the Z row's value
    double value;   // the value it must hold
    int code;
  };
  static const Row kRows[] = {
      // index value code
      {8, 1.0, 1}, {8, -1.0, -1}, {7, 1.0, -2}, {7, -1.0, 2}, {6, 1.0, 3}, {6, -1.0, -3},
  };
  for (const Row &row : kRows)
    if (MY_equal_in_tol(row.value, matrix[row.index], 0.005)) return row.code;
  return 0;
}

int divide_mr_layer_data_char(const char *text, int layers[SHEET_LAYER_LIST_MAX]) {
  for (int i = 0; i < SHEET_LAYER_LIST_MAX; ++i) layers[i] = 0;
  if (!text) return 1;
  int numbers = 0;
  bool in_number = false;
  for (const char *p = text; *p; ++p) {
    bool digit = *p >= '0' && *p <= '9';
    if (!digit && *p != ',') numbers = SHEET_LAYER_LIST_MAX + 1;   // refused below
    if (digit && !in_number) ++numbers;
    in_number = digit;
  }
  if (numbers > SHEET_LAYER_LIST_MAX) {
    show_text("divide_mr_layer_data_char_01:", MY_FUNC_CATALOGUE);
    return 0;
  }
  int count = 0;
  long long value = -1;   // -1: nothing collected
  for (const char *p = text;; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (value < 0) value = 0;
      if (value <= INT_MAX) value = value * 10 + (*p - '0');
      continue;
    }
    if (value >= 0) layers[count++] = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    value = -1;
    if (*p == '\0') break;
  }
  return 1;
}

namespace {

// The copy question; true only for YES. *asked false when a text is missing.
bool user_allows_replacing(const char *target, bool *asked) {
  char first[FRAME_TEXT_BUFSIZE], last[FRAME_TEXT_BUFSIZE];
  *asked = false;
  if (!read_lang_text("copy_file_01:", first, MY_FUNC_CATALOGUE) ||
      !read_lang_text("copy_file_03:", last, MY_FUNC_CATALOGUE))
    return false;
  *asked = true;
  char question[2 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 8];
  std::snprintf(question, sizeof question, "%s %s %s", first, target, last);
  char *lines[1] = {question};
  UF_UI_message_buttons_t buttons;
  std::memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE;
  buttons.label1 = "YES";
  buttons.response1 = 1;
  buttons.button3 = TRUE;
  buttons.label3 = "NO";
  buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &buttons, &response)) != 0)
    return false;
  return response == 1;
}

// Every byte of from into to; false on any read or write error.
bool copy_bytes(FILE *from, FILE *to) {
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, from)) > 0)
    if (std::fwrite(buffer, 1, n, to) != n) return false;
  return !std::ferror(from);
}

}  // namespace

int copy_file(const char *source, const char *target) {
  if (!source || !target) return 0;
  FILE *from = kx_fopen(source, "rb");
  if (!from) {
    char first[FRAME_TEXT_BUFSIZE], second[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("copy_file_01:", first, MY_FUNC_CATALOGUE) &&
        read_lang_text("copy_file_02:", second, MY_FUNC_CATALOGUE)) {
      char message[2 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE + 8];
      std::snprintf(message, sizeof message, "%s %s %s", first, source, second);
      uc1601(message, 1);
    }
    return 0;
  }
  if (MY_file_exists(target)) {
    bool asked = false;
    if (!user_allows_replacing(target, &asked)) {
      std::fclose(from);
      return 0;
    }
    if (kx_remove(target) != 0) {
      std::fclose(from);
      show_text("copy_file_04:", MY_FUNC_CATALOGUE);
      return 0;
    }
  }
  FILE *to = kx_fopen(target, "wb");
  bool copied = to && copy_bytes(from, to);
  std::fclose(from);
  if (to && std::fclose(to) != 0) copied = false;
  if (!copied) {
    // Half a workbook is worse than none: the target goes.
    if (to) kx_remove(target);
    show_text("copy_file_05:", MY_FUNC_CATALOGUE);
    return 0;
  }
  return 1;
}

/* ---- Solids of layers ------------------------------------------------------ */

int sheet_is_solid_body(tag_t object) {
  int type = 0, subtype = 0, body = 0;
  if (object == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
  return UF_CALL(UF_MODL_ask_body_type(object, &body)) == 0 && body == UF_MODL_SOLID_BODY;
}

int sheet_is_visible(tag_t object) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  return UF_CALL(UF_OBJ_ask_display_properties(object, &props)) == 0 && props.blank_status != UF_OBJ_BLANKED;
}

double sheet_box_volume(tag_t object) {
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(object, box)) != 0) return -1.0;
  return (box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]);
}

// A look-up the host refuses is reported: its "not there" would take an
// electrode for another kind of object, or a set mark for none.
int sheet_has_string_attr(tag_t object, const char *title) {
  int type = 0;
  return UF_CALL(UF_ATTR_find_attribute(object, UF_ATTR_string, title, &type)) == 0 && type != 0;
}

int sheet_has_real_attr(tag_t object, const char *title) {
  int type = 0;
  return UF_CALL(UF_ATTR_find_attribute(object, UF_ATTR_real, title, &type)) == 0 && type != 0;
}

int sheet_is_layer_elec_solid(tag_t object) {
  return sheet_is_solid_body(object) && sheet_is_visible(object) && !sheet_has_string_attr(object, "IS_CLAMP") &&
         !sheet_has_string_attr(object, "IS_ELEC_BOT_BLOCK") && sheet_box_volume(object) > 6.0;
}

/* Every object of the type in the displayed part. */
static std::vector<tag_t> part_objects(int type) {
  std::vector<tag_t> out;
  const tag_t part = UF_PART_ask_display_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_objs_in_part(part, type, o))
    out.push_back(o);
  return out;
}

std::vector<tag_t> sheet_drawing_objects(tag_t drawing, int type) {
  int count = 0;
  tag_t *objects = nullptr;
  // A drawing the host cannot answer for (told in the listing) is looked
  // through as a part of one sheet would be: nothing of it is missed.
  if (drawing == NULL_TAG || UF_CALL(KX_SHEET_ask_objects(drawing, &count, &objects)) != 0) return part_objects(type);
  std::vector<tag_t> out;
  for (int i = 0; i < count; ++i) {
    int t = 0, subtype = 0;
    // An object whose kind cannot be read is left out, and said: the sheet
    // then lacks what the caller would have done with it.
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(objects[i], &t, &subtype)) == 0 && t == type) out.push_back(objects[i]);
  }
  UF_free(objects);
  return out;
}

std::vector<tag_t> sheet_shown_objects(int type) {
  tag_t drawing = NULL_TAG;
  if (UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0) drawing = NULL_TAG;
  return sheet_drawing_objects(drawing, type);
}

std::vector<tag_t> sheet_model_wires(void) {
  std::vector<tag_t> on_sheets;
  int drawings = 0;
  tag_t *list = nullptr;
  if (UF_CALL(UF_DRAW_ask_drawings(&drawings, &list)) == 0)
    for (int d = 0; d < drawings; ++d) {
      int count = 0;
      tag_t *objects = nullptr;
      if (UF_CALL(KX_SHEET_ask_objects(list[d], &count, &objects)) != 0) continue;
      on_sheets.insert(on_sheets.end(), objects, objects + count);
      UF_free(objects);
    }
  if (list) UF_free(list);
  std::sort(on_sheets.begin(), on_sheets.end());
  std::vector<tag_t> out;
  const tag_t part = UF_PART_ask_display_part();
  for (int type : {UF_point_type, UF_line_type, UF_circle_type, UF_conic_type, UF_spline_type,
                   UF_coordinate_system_type, UF_plane_type})
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, type, o))
      if (!std::binary_search(on_sheets.begin(), on_sheets.end(), o)) out.push_back(o);
  return out;
}

/* The drawing a view stands on, or the drawing itself (NULL_TAG for none
   or when the host cannot tell). */
static tag_t drawing_of(tag_t own) {
  int type = 0, subtype = 0;
  if (own == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(own, &type, &subtype)) != 0) return NULL_TAG;
  if (type == UF_drawing_type) return own;
  tag_t drawing = NULL_TAG;
  return type == UF_view_type && UF_CALL(UF_DRAW_ask_drawing_of_view(own, &drawing)) == 0 ? drawing : NULL_TAG;
}

void sheet_erase_from_other_sheets(tag_t object, tag_t own) {
  const tag_t own_drawing = drawing_of(own);
  if (object == NULL_TAG || own_drawing == NULL_TAG) return;
  int drawings = 0;
  tag_t *list = nullptr;
  if (UF_CALL(UF_DRAW_ask_drawings(&drawings, &list)) != 0) return;
  for (int d = 0; d < drawings; ++d) {
    int count = 0;
    tag_t *views = nullptr;
    if (list[d] == own_drawing || UF_CALL(UF_DRAW_ask_views(list[d], &count, &views)) != 0) continue;
    for (int v = 0; v < count; ++v) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (UF_CALL(UF_OBJ_ask_name(views[v], name)) == 0 && name[0]) UF_CALL(uc6400(name, object));
    }
    if (views) UF_free(views);
  }
  if (list) UF_free(list);
}

/* The x of the first upright line of the sheet's template right of (x, y)
   that reaches y: the right side of the title-block cell a note starts in;
   limit when there is none. */
static double cell_right_of(double x, double y, double limit) {
  double right = limit;
  // The lines of the drawing shown: another sheet's cells are not this
  // one's, and a walk over every sheet's template grew with the sheets.
  for (tag_t o : sheet_shown_objects(UF_line_type)) {
    UF_CURVE_line_t l;
    if (UF_CALL(UF_CURVE_ask_line_data(o, &l)) != 0) continue;   // told in the listing; the line not counted
    const bool upright = std::fabs(l.start_point[0] - l.end_point[0]) < 1e-6 && std::fabs(l.start_point[2]) < 1e-6 &&
                         std::fabs(l.end_point[2]) < 1e-6;
    const double lo = std::fmin(l.start_point[1], l.end_point[1]), hi = std::fmax(l.start_point[1], l.end_point[1]);
    if (upright && lo <= y && y <= hi && l.start_point[0] > x + 1 && l.start_point[0] < right) right = l.start_point[0];
  }
  return right;
}

/* The path as far as the width takes it at the lettering's size and ratio
   (a character of code page 936 taken as wide as the letters are high
   times the ratio, twice that for a double-byte one): the whole path when
   it fits, else "…" and the path's end from a character's start on, so that
   the file name stays. */
static std::string path_to_fit(const std::string &path, double width, double size, double ratio) {
  auto bytes_wide = [&](size_t from) { return (path.size() - from) * size * ratio; };
  if (bytes_wide(0) <= width) return path;
  const std::string ellipsis = "…";
  const double room = width - 2 * size * ratio;
  size_t at = 0;
  while (at < path.size()) {
    if (bytes_wide(at) <= room) break;
    const unsigned char c = static_cast<unsigned char>(path[at]);
    at += c >= 0x81 && c <= 0xFE && at + 1 < path.size() ? 2 : 1;
  }
  return ellipsis + path.substr(at);
}

void sheet_fit_text_to_cell(const char *text, const double at[2], double size, double ratio, double limit, char *out,
                            size_t out_size) {
  // A millimetre short of the cell's right line.
  const double room = cell_right_of(at[0], at[1], limit) - 1 - at[0];
  const std::string fitted = path_to_fit(text, room, size, ratio);
  std::snprintf(out, out_size, "%s", fitted.c_str());
}

void sheet_remember_layer_statuses(sheet_layer_statuses *kept) {
  for (int l = UF_LAYER_MIN_LAYER; l <= UF_LAYER_MAX_LAYER; ++l)
    // A status that cannot be read (reported) comes back selectable: a
    // layer left hidden hides what stands on it, shown it hides nothing.
    if (UF_CALL(UF_LAYER_ask_status(l, &kept->status[l])) != 0) kept->status[l] = UF_LAYER_ACTIVE_LAYER;
}

void sheet_give_back_layer_statuses(const sheet_layer_statuses *kept) {
  for (int l = UF_LAYER_MIN_LAYER; l <= UF_LAYER_MAX_LAYER; ++l) {
    int now = -1;
    if (kept->status[l] < 0 || UF_CALL(UF_LAYER_ask_status(l, &now)) != 0 || now == UF_LAYER_WORK_LAYER) continue;
    // The work layer the command took over from comes back selectable, as
    // it was shown before.
    const int back = kept->status[l] == UF_LAYER_WORK_LAYER ? UF_LAYER_ACTIVE_LAYER : kept->status[l];
    if (now != back) UF_CALL(UF_LAYER_set_status(l, back));
  }
}
