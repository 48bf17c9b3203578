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

namespace {

/* The Code 39 characters that code one character of a value by the full
   ASCII table (a reader in full ASCII mode reads them back as the one
   character): the 39 letters, digits and "-. " stand for themselves, every
   other ASCII character is one of "$%/+" and a letter (the "_" of a
   renamed group "%O", a lower-case "e" "+E", a "*" inside the value "/J",
   the "$%/+" themselves too, so that no pair is read two ways). Empty for
   a character beyond ASCII, which no Code 39 reader can read. */
std::string full_ascii_symbols(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == ' ')
    return std::string(1, static_cast<char>(c));
  if (c == 0) return "%U";
  if (c <= 26) return std::string("$") + static_cast<char>('A' + c - 1);
  if (c <= 31) return std::string("%") + static_cast<char>('A' + c - 27);
  if (c <= 44) return std::string("/") + static_cast<char>('A' + c - 33);   // ! " # $ % & ' ( ) * + ,
  if (c == '/') return "/O";
  if (c == ':') return "/Z";
  if (c >= ';' && c <= '?') return std::string("%") + static_cast<char>('F' + c - ';');
  if (c == '@') return "%V";
  if (c >= '[' && c <= '_') return std::string("%") + static_cast<char>('K' + c - '[');
  if (c == '`') return "%W";
  if (c >= 'a' && c <= 'z') return std::string("+") + static_cast<char>('A' + c - 'a');
  if (c >= '{' && c <= 127) return std::string("%") + static_cast<char>('P' + c - '{');
  return "";
}

}  // namespace

int sheet_code39_symbols(const char *value, std::string *out) {
  out->clear();
  for (const char *c = value; *c; ++c) {
    const std::string symbols = full_ascii_symbols(static_cast<unsigned char>(*c));
    if (symbols.empty()) return 0;
    *out += symbols;
  }
  return 1;
}

int sheet_code39_bars(const char *text, double n, double w, code39_bar *bars, int max, double *length) {
  // The text's own first and last '*' are the start and stop characters;
  // what stands between them is coded by the full ASCII table.
  const size_t size = std::strlen(text);
  const bool framed = size >= 2 && text[0] == '*' && text[size - 1] == '*';
  std::string symbols;
  if (!sheet_code39_symbols(std::string(text + (framed ? 1 : 0), size - (framed ? 2 : 0)).c_str(), &symbols))
    return -1;
  if (framed) symbols = "*" + symbols + "*";
  int count = 0;
  double x = 0;
  for (size_t k = 0; k < symbols.size(); ++k) {
    char elements[10];
    if (!sheet_code39_pattern(symbols[k], elements)) return -1;
    if (k > 0) x += n;   // the gap between characters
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
  std::vector<code39_bar> bars(10 * text.size());
  double length = 0;
  const int count = sheet_code39_bars(text.c_str(), CODE39_NARROW, CODE39_WIDE, bars.data(), static_cast<int>(bars.size()),
                                &length);
  if (count < 0) {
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
