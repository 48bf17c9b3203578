// The drawing steps the sheet template generators share: lines, frames,
// one-line notes, string attributes and bar-code notes in sheet millimetres
// at z 0. A refused step is written to
// the listing window under the generator's name and marks the template
// incomplete (`template_drawing::failed`), so that the generator can say so
// once at its end. Each generator defines `template_drawing::kGenerator`.
#pragma once

#include <cstdio>
#include <cstring>

#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_defs.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace template_drawing {

// The generator's name, the first word of its messages.
extern const char kGenerator[];

// Set once a step was refused.
inline bool failed = false;

// Writes a refused step with the host's message; nothing for success.
inline void check(int code, const char* what) {
  if (code == 0) return;
  char message[133] = "";
  UF_get_fail_message(code, message);
  char text[256];
  std::snprintf(text, sizeof text, "%s: %s: %s\n", kGenerator, what, message);
  UF_UI_write_listing_window(text);
  failed = true;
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

// The lettering the next notes take: the character size, where the origin
// sits on the text (5 its middle, 4 the middle of its left side) and, when
// not 0, the characters' width against their height.
inline void lettering(double size, int align, double aspect = 0) {
  UF_DRF_lettering_preferences_t l;
  check(UF_DRF_ask_lettering_preferences(&l), "lettering");
  l.general_text.size = size;
  l.align_position = align;
  if (aspect > 0) l.general_text.aspect_ratio = aspect;
  check(UF_DRF_set_lettering_preferences(&l), "lettering");
}

// A one-line horizontal note at (x, y), its text cut at 127 bytes; the
// note's tag, or NULL_TAG when it was refused.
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

// A string attribute on the object.
inline void string_attr(tag_t object, const char* title, const char* value) {
  UF_ATTR_value_t v;
  std::memset(&v, 0, sizeof v);
  v.type = UF_ATTR_string;
  v.value.string = const_cast<char*>(value);
  check(UF_ATTR_assign(object, title, v), title);
}

// A bar-code note a sheet run fills: "**" named CODE_BAR_WORD, its role an
// attribute.
inline tag_t coded_note(double x, double y, const char* role) {
  tag_t t = note(x, y, "**");
  check(UF_OBJ_set_name(t, "CODE_BAR_WORD"), "name");
  string_attr(t, role, "1");
  return t;
}

}  // namespace template_drawing
