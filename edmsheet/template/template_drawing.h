// Drawing helpers of the sheet-template generators: lines, rectangles,
// notes and string attributes in sheet millimetres at z 0. A failed call is
// written to the listing window and marks the template incomplete.
#pragma once

#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace template_drawing {

inline bool& failed() {
  static bool f = false;
  return f;
}

inline void check(int code, const char* what) {
  if (code == 0) return;
  char message[133] = "";
  UF_get_fail_message(code, message);
  char line[256];
  std::snprintf(line, sizeof line, "template: %s: %s\n", what, message);
  UF_UI_write_listing_window(line);
  failed() = true;
}

inline void line(double x1, double y1, double x2, double y2) {
  UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
  tag_t t = NULL_TAG;
  check(UF_CURVE_create_line(&l, &t), "line");
}

inline void rectangle(double x1, double y1, double x2, double y2) {
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

inline tag_t note(double x, double y, const char* text) {
  char buffer[128];
  std::strncpy(buffer, text, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  char* lines[1] = {buffer};
  double origin[3] = {x, y, 0};
  tag_t t = NULL_TAG;
  check(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &t), "note");
  return t;
}

inline void string_attr(tag_t object, const char* title, const char* value) {
  UF_ATTR_value_t v;
  std::memset(&v, 0, sizeof v);
  v.type = UF_ATTR_string;
  v.value.string = const_cast<char*>(value);
  check(UF_ATTR_assign(object, title, v), title);
}

// A bar-code note of a sheet run: "**" named CODE_BAR_WORD, its role in an
// attribute.
inline tag_t coded_note(double x, double y, const char* role) {
  tag_t t = note(x, y, "**");
  check(UF_OBJ_set_name(t, "CODE_BAR_WORD"), "name");
  string_attr(t, role, "1");
  return t;
}

}  // namespace template_drawing
