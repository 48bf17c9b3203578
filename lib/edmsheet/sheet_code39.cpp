/* Code 39 bar codes of the sheet's coded notes: the pattern table, the bar
   layout and the bars drawn as lines on the current drawing. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include "sheet_code39.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_drf.h"
#include "uf_obj.h"

namespace {

/* character  elements: bar space bar space bar space bar space bar */
const struct { char c; const char *elements; } kPatterns[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
    {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
    {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
    {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
    {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
    {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"},
    {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"},
};

/* The bars drawn for each coded note in this load of the library. */
std::map<tag_t, std::vector<tag_t>> s_bars;

}  // namespace

int sheet_code39_pattern(char c, char out[10]) {
  out[0] = '\0';
  for (const auto &p : kPatterns)
    if (p.c == c) {
      std::memcpy(out, p.elements, 10);
      return 1;
    }
  return 0;
}

int sheet_code39_bars(const char *text, double n, double w, code39_bar *bars, int max, double *length) {
  int count = 0;
  double x = 0;
  for (const char *c = text; *c; ++c) {
    char elements[10];
    if (!sheet_code39_pattern(*c, elements)) return -1;
    if (c != text) x += n;   // the gap between characters
    for (int i = 0; i < 9; ++i) {
      const double width = elements[i] == 'w' ? w : n;
      if (i % 2 == 0 && count < max) bars[count++] = {x, width};
      x += width;
    }
  }
  if (length) *length = x;
  return count;
}

void sheet_erase_code39_bars(tag_t note) {
  auto found = s_bars.find(note);
  if (found == s_bars.end()) return;
  for (tag_t bar : found->second) UF_CALL(UF_OBJ_delete_object(bar));
  s_bars.erase(found);
}

void sheet_set_code39_note(tag_t note, const char *value) {
  const std::string text = "*" + std::string(value) + "*";
  UF_CALL(uc5566(note, 1, 1, text.c_str()));
  sheet_erase_code39_bars(note);
  if (!value[0]) return;   // nothing to code: the empty field keeps no bars
  std::vector<code39_bar> bars(5 * text.size());
  double length = 0;
  const int count = sheet_code39_bars(text.c_str(), CODE39_NARROW, CODE39_WIDE, bars.data(), static_cast<int>(bars.size()),
                                &length);
  // A '*' inside the value would end the code early: refused like any
  // character without a pattern.
  if (count < 0 || std::strchr(value, '*')) {
    char line[300];
    std::snprintf(line, sizeof line, "\n条码 %s 中有 Code 39 不能编码的字符, 没有画条码.\n", text.c_str());
    MY_write_listing_window(line);
    return;
  }
  double origin[3];
  if (UF_CALL(UF_DRF_ask_origin(note, origin)) != 0) return;
  std::vector<tag_t> &made = s_bars[note];
  const double bottom = origin[1] + 1, top = bottom + CODE39_HEIGHT;
  for (int i = 0; i < count; ++i) {
    const double x = origin[0] + bars[i].x + bars[i].width / 2;
    UF_CURVE_line_t l = {{x, bottom, 0}, {x, top, 0}};
    tag_t line = NULL_TAG;
    if (UF_CALL(UF_CURVE_create_line(&l, &line)) != 0) {
      // a code short of a bar may scan as another code: none rather than that
      sheet_erase_code39_bars(note);
      return;
    }
    made.push_back(line);
    // Width codes of the numbered widths 0.25 and 0.7 mm; a wide bar left
    // narrow is another code too.
    if (UF_CALL(UF_OBJ_set_line_width(line, bars[i].width > CODE39_NARROW ? UF_OBJ_WIDTH_1 + 5 : UF_OBJ_WIDTH_1 + 2)) != 0) {
      sheet_erase_code39_bars(note);
      return;
    }
  }
}
