// Readers of the configuration files: a loose sequence of words in which a key
// word ending in a colon is followed by its value word. Every call scans the
// file's text from its start; the text is read once per file and kept while
// the file stays as it was (its stamp), since a command asks for many keys.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "my_func.h"
#include "config_refusal.h"
#include "frame_text.hpp"
#include "kx_fault.h"
#include "kx_win.h"

namespace {

bool is_separator(int ch) { return ch == ' ' || ch == ',' || ch == '\n'; }

enum class Scan { found, end_word, no_key, no_value };

// A configuration file's text as last read, with the stamp the file had,
// and the first line the reader refuses (0: none) with why.
struct ConfigText {
  std::string path;
  bool stamped;
  kx_file_stamp_t stamp;
  std::string text;
  int refused_line;
  const char *why_key;   // the catalogue text that says what is wrong with it
  bool told;             // the refusal was shown in this run
};

// The first line that is longer than the reader takes or holds a byte that
// is no character of code page 936: a damaged or foreign file, whose words
// would be read as something nobody wrote. 0 when every line is sound.
int first_refused_line(const std::string &text, const char **why_key) {
  int line = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end - start > FRAME_CONFIG_LINE_MAX) {
      *why_key = "read_config_value_18:";
      return line;
    }
    if (frame::first_stray_cp936(text.data() + start, end - start) != std::string::npos) {
      *why_key = "read_config_value_17:";
      return line;
    }
    start = end + 1;
    ++line;
  }
  return 0;
}

bool same_stamp(const kx_file_stamp_t &a, const kx_file_stamp_t &b) {
  return a.device == b.device && a.file == b.file && a.size == b.size && a.changed_ns == b.changed_ns &&
         a.modified_ns == b.modified_ns;
}

// The text of the file at path as read in text mode, or nullptr when it
// cannot be opened. A file read before whose stamp has not changed since is
// not read again.
ConfigText *config_file(const char *path) {
  static std::vector<ConfigText> files;
  kx_file_stamp_t stamp{};
  bool stamped = kx_file_stamp(path, &stamp) == 0;
  ConfigText *known = nullptr;
  for (ConfigText &c : files)
    if (c.path == path) known = &c;
  if (known && stamped && known->stamped && same_stamp(known->stamp, stamp)) return known;
  if (!known) {
    files.push_back(ConfigText{path, false, {}, {}, 0, nullptr, false});
    known = &files.back();
  }
  known->stamped = false;
  known->text.clear();
  known->refused_line = 0;
  known->told = false;
  FILE *f = kx_fopen(path, "r");
  if (!f) return nullptr;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) known->text.append(chunk, n);
  std::fclose(f);
  known->stamped = stamped;
  known->stamp = stamp;
  known->refused_line = first_refused_line(known->text, &known->why_key);
  return known;
}

// Finds the key as a whole word from its first byte, then reads its value:
// separators before it are skipped, the first separator after it ends it, and
// a full value ends with the next byte (dropped). A value must be followed by
// something: the text's end inside a value means there is none.
// With stop_at_end_word, a value that reads "EOF" ends the scan at once.
Scan scan_text(const std::string &text, const char *key, size_t value_max, bool stop_at_end_word,
               std::string &value) {
  char word[FRAME_WORD_MAX + 1];
  size_t len = 0;
  // The word read so far is the key when, as a C string (to its first NUL
  // byte), it is as long as the key and its bytes the key's: compared only
  // then, not at every byte, since a command asks for hundreds of keys and
  // each scan walks the whole file.
  const size_t key_len = std::strlen(key);
  size_t c_len = 0;   // the word's length as a C string
  bool found = false;
  size_t at = 0;
  const size_t end = text.size();
  while (!found && at < end) {
    char ch = text[at++];
    if (is_separator(static_cast<unsigned char>(ch))) {
      len = 0;
    } else if (len < FRAME_WORD_MAX) {
      word[len++] = ch;
    } else {
      len = 0;
    }
    if (len <= 1) c_len = len == 1 && ch != '\0' ? 1 : 0;
    else if (c_len == len - 1 && ch != '\0') c_len = len;
    found = c_len == key_len && std::memcmp(word, key, key_len) == 0;
  }
  if (!found) return Scan::no_key;

  value.clear();
  while (at < end) {
    char ch = text[at++];
    if (is_separator(static_cast<unsigned char>(ch))) {
      if (value.empty()) continue;
      return Scan::found;
    }
    if (value.size() == value_max) return Scan::found;
    value.push_back(ch);
    if (stop_at_end_word && value == "EOF") return Scan::end_word;
  }
  return Scan::no_value;
}

// The number at the front of a word: sign, digits with an optional point, an
// optional exponent; false when the word does not start with one. length
// (when given) is how many bytes of the word the number takes.
bool leading_number(const std::string &w, double *number, size_t *length = nullptr) {
  size_t i = 0, n = w.size();
  if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  if (i < n && w[i] == '.') {
    ++i;
    while (i < n && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (w[i] == 'e' || w[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (w[j] == '+' || w[j] == '-')) ++j;
    if (j < n && w[j] >= '0' && w[j] <= '9') {
      while (j < n && w[j] >= '0' && w[j] <= '9') ++j;
      i = j;
    }
  }
  *number = std::strtod(w.substr(0, i).c_str(), nullptr);
  if (length) *length = i;
  return true;
}

// One box of catalogue texts and the given words joined by single blanks:
// items naming a key ("...:") are read from my_func.txt, the others stand as
// they are. Nothing is shown when a text cannot be read.
void show_joined(std::initializer_list<std::pair<bool, const char *>> items) {
  std::string message;
  char text[FRAME_TEXT_BUFSIZE];
  for (const auto &p : items) {
    const char *item = p.second;
    if (p.first) {
      if (!read_lang_text(p.second, text, MY_FUNC_CATALOGUE)) return;
      item = text;
    }
    if (!message.empty()) message += ' ';
    message += item;
  }
  MY_show_message(message.c_str());
}

constexpr bool K = true;    // a catalogue key
constexpr bool W = false;   // a word as it stands

bool key_has_colon(const char *key) {
  if (std::strchr(key, ':')) return true;
  MY_show_message(frame::format("标题 %s 没有分号, 请报错给岚拓自动化科技!", key).c_str());
  return false;
}

// The file's text, or nullptr: when it cannot be opened (opened is then
// false, the caller's message follows), or when a line of it is refused
// (said once a run, with the file and the line).
const std::string *config_text(const char *path, bool *opened) {
  ConfigText *c = config_file(path);
  *opened = c != nullptr;
  if (!c) return nullptr;
  if (c->refused_line == 0) return &c->text;
  if (!c->told) {
    c->told = true;
    show_joined({{K, "read_config_value_10:"}, {W, path}, {K, "read_config_value_16:"},
                 {W, std::to_string(c->refused_line).c_str()}, {K, c->why_key}});
  }
  return nullptr;
}

// A text value that reads wholly as a number is a number its caller
// converts: the runner's configuration sweep may give a hostile value in
// its place, as it does for the number reader's.
void sweep_text_number(const char *path, const char *key, std::string &word) {
  double number = 0.0;
  size_t length = 0;
  if (!leading_number(word, &number, &length) || length != word.size()) return;
  char swept[FRAME_TEXT_VALUE_MAX + 1];
  std::snprintf(swept, sizeof swept, "%s", word.c_str());
  if (kx_config_number_swept(path, key, swept, sizeof swept)) word = swept;
}

int read_text_value(const char *key, char value[FRAME_TEXT_BUFSIZE], const char *path, bool quiet) {
  if (!key) key = "";
  if (!path) path = "";
  if (!key_has_colon(key)) return 0;
  bool opened = false;
  const std::string *text = config_text(path, &opened);
  if (!text) {
    if (!opened) show_joined({{K, "read_config_value_char_01:"}, {W, path}, {K, "read_config_value_char_02:"}});
    return 0;
  }
  std::string word;
  Scan r = scan_text(*text, key, FRAME_TEXT_VALUE_MAX, false, word);
  if (r == Scan::no_key) {
    if (!quiet)
      show_joined({{K, "read_config_value_char_03:"}, {W, path}, {K, "read_config_value_char_04:"}, {W, key},
                   {K, "read_config_value_char_05:"}});
    return 0;
  }
  if (r == Scan::no_value) {
    if (!quiet)
      show_joined({{K, "read_config_value_char_06:"}, {W, path}, {K, "read_config_value_char_07:"}, {W, key},
                   {K, "read_config_value_char_08:"}, {W, key}, {K, "read_config_value_char_09:"}});
    return 0;
  }
  sweep_text_number(path, key, word);
  if (value) std::memcpy(value, word.c_str(), word.size() + 1);
  return 1;
}

}  // namespace

namespace {

// read_config_value, and a value word that is no usable number handed back
// in refused (its own message left to the caller) when refused is given.
struct Refused {
  bool any = false;   // a value word was refused (it may be empty: an empty value)
  std::string word;
};

int read_number(const char *key, double *value, const char *path, Refused *refused) {
  if (!key) key = "";
  if (!path) path = "";
  if (!key_has_colon(key)) return 0;
  bool opened = false;
  const std::string *text = config_text(path, &opened);
  if (!text) {
    if (!opened) show_joined({{K, "read_config_value_01:"}, {W, path}, {K, "read_config_value_02:"}});
    return 0;
  }
  std::string word;
  Scan r = scan_text(*text, key, FRAME_NUMBER_VALUE_MAX, true, word);
  switch (r) {
    case Scan::end_word:
      return 1;
    case Scan::no_key:
      show_joined({{K, "read_config_value_03:"}, {W, path}, {K, "read_config_value_04:"}, {W, key},
                   {K, "read_config_value_05:"}, {W, key}, {K, "read_config_value_06:"}});
      return 0;
    case Scan::no_value:
      show_joined({{K, "read_config_value_07:"}, {W, path}, {K, "read_config_value_08:"}, {W, key},
                   {K, "read_config_value_09:"}});
      return 0;
    case Scan::found:
      break;
  }
  // the runner's configuration sweep may give a hostile value in its place
  char swept[FRAME_NUMBER_VALUE_MAX + 1];
  std::snprintf(swept, sizeof swept, "%s", word.c_str());
  if (kx_config_number_swept(path, key, swept, sizeof swept)) word = swept;
  // A word with no number in front (an empty value, where the next key is
  // taken for it, a text, "nan") or one that is no finite number ("inf",
  // 1e999) would stand for 0 or infinity without a word: refused. A finite
  // number is the caller's to bound (MY_read_config_*_in, _strict).
  double number = 0.0;
  if (!leading_number(word, &number) || !std::isfinite(number)) {
    if (refused) {
      refused->any = true;
      refused->word = word;
      return 0;
    }
    show_joined({{K, "read_config_value_10:"}, {W, path}, {K, "read_config_value_11:"}, {W, key}, {W, word.c_str()},
                 {K, "read_config_value_14:"}});
    frame::report_refused_setting(path, key, word.c_str());
    return 0;
  }
  if (value) *value = number;
  return 1;
}

}  // namespace

// The tests' configuration sweep learns which numbers a run reads: with
// KX_TRACE_CONFIG_NUMBERS naming a file, every number key asked is added to
// it as "PATH KEY" (nothing is written otherwise).
static void trace_number_key(const char *key, const char *path) {
  static const char *trace = std::getenv("KX_TRACE_CONFIG_NUMBERS");
  if (!trace || !*trace || !key || !path) return;
  if (FILE *f = std::fopen(trace, "a")) {
    std::fprintf(f, "%s %s\n", path, key);
    std::fclose(f);
  }
}

int read_config_value(const char *key, double *value, const char *path) {
  trace_number_key(key, path);
  return read_number(key, value, path, nullptr);
}

int read_config_value_char(const char *key, char value[FRAME_TEXT_BUFSIZE], const char *path) {
  return read_text_value(key, value, path, false);
}

int read_config_value_char_quiet(const char *key, char value[FRAME_TEXT_BUFSIZE], const char *path) {
  return read_text_value(key, value, path, true);
}

namespace {

enum class Bounded { missing, end_word, in_range, out_of_range };

// read_config_value, then the range: an out-of-range value (or one too large
// to be a number at all) is said once, naming the file, the key, the value,
// the range and the default the command goes on with.
Bounded read_bounded(const char *key, double *read, const char *path, double lo, double hi, double fallback) {
  // The end word leaves the value as it was: a NaN tells it from a number.
  *read = std::nan("");
  Refused refused;
  trace_number_key(key, path);
  if (!read_number(key, read, path, &refused)) {
    if (!refused.any) return Bounded::missing;
    // no number at all is outside every range: the default stands in, said
    // (an overflowing number as the number it gives, "inf")
    double overflowed = 0.0;
    std::string shown =
        leading_number(refused.word, &overflowed) ? frame::format("%g", overflowed) : refused.word;
    MY_show_config_range_message(path, key, shown.c_str(), lo, hi, fallback);
    return Bounded::out_of_range;
  }
  if (std::isnan(*read)) return Bounded::end_word;
  if (*read >= lo && *read <= hi) return Bounded::in_range;
  MY_show_config_range_message(path, key, frame::format("%g", *read).c_str(), lo, hi, fallback);
  return Bounded::out_of_range;
}

}  // namespace

void MY_show_config_range_message(const char *path, const char *key, const char *value, double lo, double hi,
                                  double fallback) {
  show_joined({{K, "read_config_value_10:"}, {W, path ? path : ""}, {K, "read_config_value_11:"},
               {W, key ? key : ""}, {W, value ? value : ""}, {K, "read_config_value_12:"},
               {W, frame::format("%.15g ~ %.15g", lo, hi).c_str()}, {K, "read_config_value_13:"},
               {W, frame::format("%g", fallback).c_str()}});
}

int MY_read_config_value_in(const char *key, double *value, const char *path, double lo, double hi,
                            double fallback) {
  double read;
  switch (read_bounded(key, &read, path, lo, hi, fallback)) {
    case Bounded::missing: return 0;
    case Bounded::end_word: return 1;
    case Bounded::in_range: *value = read; return 1;
    case Bounded::out_of_range: *value = fallback; return 1;
  }
  return 0;
}

int MY_read_config_int_in(const char *key, int *value, const char *path, int lo, int hi, int fallback) {
  double read;
  switch (read_bounded(key, &read, path, lo, hi, fallback)) {
    case Bounded::missing: return 0;
    case Bounded::end_word: return 1;
    case Bounded::in_range: *value = static_cast<int>(read); return 1;
    case Bounded::out_of_range: *value = fallback; return 1;
  }
  return 0;
}

int MY_read_config_code(const char *key, int *value, const char *path, int lo, int hi, int fallback) {
  double read;
  switch (read_bounded(key, &read, path, lo, hi, fallback)) {
    case Bounded::missing: return 0;
    case Bounded::end_word: return 1;
    case Bounded::in_range:
      // 1.5 is no code: truncating it would pick a neighbour without a word
      if (read != std::floor(read)) {
        // all its digits: 2.999999 shown as "3" would look like a code
        MY_show_config_range_message(path, key, frame::format("%.15g", read).c_str(), lo, hi, fallback);
        *value = fallback;
      } else {
        *value = static_cast<int>(read);
      }
      return 1;
    case Bounded::out_of_range: *value = fallback; return 1;
  }
  return 0;
}

namespace {

// read_config_value, then the range, with no default to fall back on: a
// value outside it is refused with the file, the key, the value and the
// range. The end word counts as missing here, since nothing stands in.
bool read_strict(const char *key, double *read, const char *path, double lo, double hi) {
  *read = std::nan("");
  trace_number_key(key, path);
  if (!read_number(key, read, path, nullptr)) return false;
  if (std::isnan(*read)) {
    show_joined({{K, "read_config_value_10:"}, {W, path ? path : ""}, {K, "read_config_value_11:"},
                 {W, key ? key : ""}, {W, "EOF"}, {K, "read_config_value_14:"}});
    frame::report_refused_setting(path, key, "EOF");
    return false;
  }
  if (*read >= lo && *read <= hi) return true;
  MY_refuse_config_range(path, key, frame::format("%g", *read).c_str(), lo, hi);
  return false;
}

}  // namespace

void MY_refuse_config_range(const char *path, const char *key, const char *value, double lo, double hi) {
  show_joined({{K, "read_config_value_10:"}, {W, path ? path : ""}, {K, "read_config_value_11:"}, {W, key ? key : ""},
               {W, value ? value : ""}, {K, "read_config_value_12:"},
               {W, frame::format("%.15g ~ %.15g", lo, hi).c_str()}, {K, "read_config_value_15:"}});
  frame::report_refused_setting(path, key, value ? value : "");
}

int MY_read_config_value_strict(const char *key, double *value, const char *path, double lo, double hi) {
  double read;
  if (!read_strict(key, &read, path, lo, hi)) return 0;
  if (value) *value = read;
  return 1;
}

int MY_read_config_int_strict(const char *key, int *value, const char *path, int lo, int hi) {
  double read;
  if (!read_strict(key, &read, path, lo, hi)) return 0;
  if (value) *value = static_cast<int>(std::lround(read));
  return 1;
}

int MY_read_config_code_strict(const char *key, int *value, const char *path, int lo, int hi) {
  double read;
  if (!read_strict(key, &read, path, lo, hi)) return 0;
  // 1.5 is no code: rounding it would pick a neighbour without a word
  if (read != std::floor(read)) {
    const std::string shown = frame::format("%.15g", read);
    show_joined({{K, "read_config_value_10:"}, {W, path ? path : ""}, {K, "read_config_value_11:"},
                 {W, key ? key : ""}, {W, shown.c_str()}, {K, "read_config_value_12:"},
                 {W, frame::format("%d ~ %d", lo, hi).c_str()}, {K, "read_config_value_15:"}});
    frame::report_refused_setting(path, key, shown.c_str());
    return 0;
  }
  if (value) *value = static_cast<int>(read);
  return 1;
}

int MY_read_config_nonzero(const char *key, int *on, const char *path) {
  // nan: the end word left the value as it was
  double read = std::nan("");
  if (!read_config_value(key, &read, path)) return 0;
  // the whole part in floating point: 1e308 is on and 0.9 is off, where a
  // conversion to int would give neither
  if (!std::isnan(read) && on) *on = std::trunc(read) != 0.0;
  return 1;
}

int MY_read_config_choice(const char *key, int *choice, const char *path, int lo, int hi, int other) {
  double read = std::nan("");
  if (!read_config_value(key, &read, path)) return 0;
  if (std::isnan(read) || !choice) return 1;
  // the whole part in floating point, so that 1e308 is "any other" and
  // never an int it cannot be
  const double whole = std::trunc(read);
  *choice = whole >= lo && whole <= hi ? static_cast<int>(whole) : other;
  return 1;
}

int MY_read_config_switch_quiet(const char *key, const char *path) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char_quiet(key, text, path)) return 0;
  double number = 0.0;
  if (!leading_number(text, &number) || !std::isfinite(number) ||
      std::fabs(number) > FRAME_CONFIG_NUMBER_LIMIT) {
    MY_show_config_range_message(path, key, text, 0, 1, 0);
    return 0;
  }
  return number != 0;
}

void MY_refuse_config_value(const char *path, const char *key, const char *value) {
  if (!path) path = "";
  if (!key) key = "";
  if (!value) value = "";
  show_joined({{K, "read_config_value_10:"}, {W, path}, {K, "read_config_value_11:"}, {W, key}, {W, value},
               {K, "read_config_value_14:"}});
  frame::report_refused_setting(path, key, value);
}
